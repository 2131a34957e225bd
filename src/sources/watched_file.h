#ifndef QUILLMAP_SOURCES_WATCHED_FILE_H_
#define QUILLMAP_SOURCES_WATCHED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/listing_reader.h"
#include "platform/file_system.h"

namespace quillmap {

// The lines of bytes handed in piece by piece, cut by ListingReader's rules (a CR, a
// LF or a CR LF ends a line, a UTF-8 byte-order mark at the start is skipped, byte 26
// ends the data, the last line needs no end) and numbered from 1 as it numbers them.
// A line longer than ListingReader::kMaxLineBytes is given cut to that length: the
// listing reader fails there.
class LineCutter {
 public:
  // Cuts the lines that `bytes` ends, giving each to `line(text, number)`.
  template <class LineFunction>
  void cut(std::string_view bytes, LineFunction&& line);
  // At the end of the bytes: gives the last line, when one is left without its end.
  template <class LineFunction>
  void finish(LineFunction&& line);

 private:
  std::string line_;  // the line begun
  std::size_t line_bytes_ = 0;
  std::uint64_t number_ = 0;
  bool at_start_ = true;   // a byte-order mark may still come
  bool after_cr_ = false;  // the last line ended with a CR: a LF now is part of its end
  bool ended_ = false;     // byte 26 came
};

template <class LineFunction>
void LineCutter::cut(std::string_view bytes, LineFunction&& line) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  while (!bytes.empty() && !ended_) {
    if (at_start_) {
      // The mark's bytes are held in the line until they make it or cannot.
      line_ += bytes.front();
      bytes.remove_prefix(1);
      if (line_ == kByteOrderMark) {
        line_.clear();
        at_start_ = false;
      } else if (!kByteOrderMark.starts_with(line_)) {
        at_start_ = false;
        const std::string held = std::exchange(line_, std::string());
        cut(held, line);
      }
      continue;
    }
    if (after_cr_) {
      after_cr_ = false;
      if (bytes.front() == '\n') {
        bytes.remove_prefix(1);
        continue;
      }
    }
    const std::size_t end = bytes.find_first_of(std::string_view("\r\n\x1a", 3));
    const std::string_view piece = bytes.substr(0, end);
    if (line_.size() < ListingReader::kMaxLineBytes) {
      line_.append(piece.substr(0, ListingReader::kMaxLineBytes - line_.size()));
    }
    line_bytes_ += piece.size();
    if (end == std::string_view::npos) return;
    const char terminator = bytes[end];
    bytes.remove_prefix(end + 1);
    if (terminator == '\x1a') {
      finish(line);
      ended_ = true;
      return;
    }
    line(std::string_view(line_), ++number_);
    line_.clear();
    line_bytes_ = 0;
    after_cr_ = terminator == '\r';
  }
}

template <class LineFunction>
void LineCutter::finish(LineFunction&& line) {
  if (ended_) return;
  if (at_start_) {
    at_start_ = false;
    const std::string held = std::exchange(line_, std::string());
    cut(held, line);
  }
  if (line_bytes_ != 0) line(std::string_view(line_), ++number_);
  line_.clear();
  line_bytes_ = 0;
  ended_ = true;
}

// A file read through this one is also watched, line by line, for a table of another
// format than the one being read, which that format's reader would skip without a
// word: every line that passes, those read before the format was told included (they
// are kept until then), is given to every other table format's rule, its typographic
// signs folded; the first signature or row of one is kept. Watching is for a format
// read line by line; a document format or the listing is not watched, and its bytes
// pass as they are.
class WatchedFile final : public InputFile {
 public:
  explicit WatchedFile(InputFile& file) : file_(file) {}

  FileIdentity identity() const override { return file_.identity(); }
  std::size_t read(char* buffer, std::size_t capacity) override;
  void close() override { file_.close(); }

  // From now on the lines are watched for any table format but `format` (an index in
  // table_formats()) and those it refines or that refine it, from the file's first line.
  void watch_for_all_but(std::size_t format);
  // Nothing is watched: the bytes kept are freed and every later read passes through.
  void stop_watching();

  // Reads the file on to its end, watching what has not passed yet, and the last line.
  // Throws Failure when the file cannot be read.
  void read_to_end();

  // The first line of another table format seen so far.
  struct OtherTable {
    std::size_t format;  // index in table_formats()
    std::uint64_t line;
  };
  const std::optional<OtherTable>& other_table() const { return other_table_; }
  // The format watched for all but.
  std::size_t format() const { return format_; }

 private:
  enum class State { kKeeping, kWatching, kPassing };
  void look_at(std::string_view line, std::uint64_t number);

  InputFile& file_;
  State state_ = State::kKeeping;
  std::string kept_;  // the bytes read while the format was being told
  std::size_t format_ = 0;
  std::vector<unsigned> memories_;  // each format's rule's, as FormatRecognition keeps them
  LineCutter cutter_;
  std::string folded_;
  std::optional<OtherTable> other_table_;
};

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_WATCHED_FILE_H_
