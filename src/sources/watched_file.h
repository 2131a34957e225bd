#ifndef QUILLMAP_SOURCES_WATCHED_FILE_H_
#define QUILLMAP_SOURCES_WATCHED_FILE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/listing_reader.h"
#include "listing/numbered_lines.h"
#include "listing/table_reader.h"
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
  // The number of the last line given; 0 before the first.
  std::uint64_t lines_cut() const { return number_; }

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
  while (at_start_ && !bytes.empty()) {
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
  }
  if (ended_ || bytes.empty()) return;
  // Byte 26 ends the data.
  const void* const end_of_data = std::memchr(bytes.data(), '\x1a', bytes.size());
  const std::string_view data =
      end_of_data ? bytes.substr(0, static_cast<const char*>(end_of_data) - bytes.data()) : bytes;
  std::size_t at = 0;
  if (after_cr_ && !data.empty()) {
    after_cr_ = false;
    if (data.front() == '\n') at = 1;
  }
  // The next CR and the next LF at or after `at`, each looked for once it is passed:
  // a file of LF alone is scanned for CR once a read, one of CR LF once a line.
  std::size_t next_cr = 0;
  std::size_t next_lf = 0;
  bool looked = false;
  const auto next_of = [&data](char byte, std::size_t from) {
    const void* const found = std::memchr(data.data() + from, byte, data.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data.data())
                 : data.size();
  };
  while (at < data.size()) {
    if (!looked || next_cr < at) next_cr = next_of('\r', at);
    if (!looked || next_lf < at) next_lf = next_of('\n', at);
    looked = true;
    const std::size_t end = std::min(next_cr, next_lf);
    const std::string_view piece = data.substr(at, end - at);
    if (end == data.size()) {
      if (line_.size() < ListingReader::kMaxLineBytes) {
        line_.append(piece.substr(0, ListingReader::kMaxLineBytes - line_.size()));
      }
      line_bytes_ += piece.size();
      break;
    }
    if (line_bytes_ == 0) {
      // The usual line, whole in the bytes given: not copied.
      line(piece.substr(0, ListingReader::kMaxLineBytes), ++number_);
    } else {
      if (line_.size() < ListingReader::kMaxLineBytes) {
        line_.append(piece.substr(0, ListingReader::kMaxLineBytes - line_.size()));
      }
      line(std::string_view(line_), ++number_);
      line_.clear();
      line_bytes_ = 0;
    }
    at = end + 1;
    if (data[end] == '\r') {
      if (at == data.size()) {
        after_cr_ = true;
      } else if (data[at] == '\n') {
        ++at;
      }
    }
  }
  if (end_of_data) {
    finish(line);
  }
}

template <class LineFunction>
void LineCutter::finish(LineFunction&& line) {
  if (ended_) return;
  if (at_start_) {
    at_start_ = false;
    const std::string held = std::exchange(line_, std::string());
    cut(held, line);
    if (ended_) return;
  }
  if (line_bytes_ != 0) line(std::string_view(line_), ++number_);
  line_.clear();
  line_bytes_ = 0;
  ended_ = true;
}

// A file read through this one is also watched, line by line, for a table of another
// format than the one being read, which that format's reader would skip without a
// word: every line from the first, those read before the format was told included
// (their bytes are kept from keep_from() until then and cut here), then each line as the
// reader's own NumberedLines cuts it, is given to every other table format's rule, its
// typographic signs folded, unless it is a row of the format read (its own rule asked
// first, of the line as it stands) or a line within the reader's own table
// (TableReader::in_own_table), or one that a reader telling its rows' lines read as its
// row (TableReader::row_line), which no rule is asked of; the first signature or row of
// another is kept. Watching is for a format read line by line; a document format or the
// listing is not watched, and its bytes pass as they are.
class WatchedFile final : public InputFile, private LineWatcher {
 public:
  explicit WatchedFile(InputFile& file) : file_(file) {}
  ~WatchedFile();

  FileIdentity identity() const override { return file_.identity(); }
  std::size_t read(char* buffer, std::size_t capacity) override;
  void close() override { file_.close(); }

  // From now on the bytes that pass are kept, after `first_bytes`, the file's bytes
  // read before this one was read through; until then they only pass.
  void keep_from(std::string_view first_bytes);
  // From now on the lines are watched for any table format but `format` (an index in
  // table_formats()) and those it refines or that refine it, from the file's first line:
  // those the bytes kept hold, then the rest of `lines` (whose bytes were read through
  // this one) as they are cut. This one outlives `lines` or lets them go.
  void watch_for_all_but(std::size_t format, NumberedLines& lines);
  // `reader` reads the lines watched: a line cut while reader.in_own_table() is its own;
  // when the reader tells its rows' lines, each line is kept until it has read it.
  void follow(const TableReader& reader);
  // Once the reader gave its row from line `line`, or failed at the line after it: the
  // last line it cut, when it was passed as one within its own table and lies after
  // `line`, is watched now, while still in view. So neither rows held ahead nor a failure
  // kept until they are given let a line of another table pass unwatched.
  void watch_lines_after(std::uint64_t line) {
    if ((last_in_own_table_ && last_number_ > line) || held_line_) [[unlikely]] {
      watch_last_line();
    }
  }
  // Nothing is watched: the bytes kept are freed and every later read passes through.
  void stop_watching();

  // Reads the lines watched on to their end, watching them; a line too long to read ends
  // the watch there. Throws Failure when the file cannot be read.
  void read_to_end();

  // The first line of another table format seen so far.
  struct OtherTable {
    std::size_t format;  // index in table_formats(), or kListing
    std::uint64_t line;
  };
  // The format of an OtherTable that is a fixed-column listing's data line.
  static constexpr std::size_t kListing = static_cast<std::size_t>(-1);
  const std::optional<OtherTable>& other_table() const { return other_table_; }
  // The format watched for all but.
  std::size_t format() const { return format_; }

 private:
  // kKeeping: the bytes are kept; kLines: the lines are watched as they are cut.
  enum class State { kKeeping, kLines, kPassing };
  void look_at(std::string_view line, std::uint64_t number) override;
  void lines_gone() override;
  void look_at_line(std::string_view line, std::uint64_t number);
  void watch_last_line();
  void watch_held_line();
  // Out of line, so that look_at() stays small enough to be inlined where it is called.
  [[gnu::noinline]] void hold_line(std::string_view line, std::uint64_t number);

  InputFile& file_;
  State state_ = State::kPassing;
  std::string kept_;  // the bytes read while the format was being told
  std::size_t format_ = 0;
  std::vector<unsigned> memories_;  // each format's rule's, as FormatRecognition keeps them
  LineCutter cutter_;
  NumberedLines* lines_ = nullptr;       // the reader's, while they remain
  const TableReader* reader_ = nullptr;  // the reader, once follow() names it
  std::uint64_t watched_through_ = 0;    // the last line the kept bytes gave
  std::string_view last_line_;           // the last line the reader cut ...
  std::uint64_t last_number_ = 0;        // ... its number
  bool last_in_own_table_ = false;       // ... and whether it was passed as its own
  bool tells_row_lines_ = false;         // reader_ does (TableReader::tells_row_lines)
  bool held_line_ = false;               // the last line cut, kept until the reader read it
  std::string held_text_;                // ... its text
  std::string folded_;
  std::optional<OtherTable> other_table_;
};

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_WATCHED_FILE_H_
