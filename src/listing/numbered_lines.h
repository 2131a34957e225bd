#ifndef QUILLMAP_LISTING_NUMBERED_LINES_H_
#define QUILLMAP_LISTING_NUMBERED_LINES_H_

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure_and_stop.h"
#include "listing/listing_reader.h"
#include "platform/file_system.h"

namespace quillmap {

// A line that cannot be read (longer than the listing reader takes), with its number:
// thrown by NumberedLines::next(), so that whoever reads the lines through another
// reader can still name the line when that reader is gone.
class NumberedLineFailure : public LineFailure {
 public:
  NumberedLineFailure(const std::string& reason, std::uint64_t line)
      : LineFailure(reason), line_(line) {}
  std::uint64_t line() const { return line_; }

 private:
  std::uint64_t line_;
};

// Told of every line NumberedLines cuts from its file, as it cuts it (not of a held
// line given again), with its number; and once, when those lines are gone.
class LineWatcher {
 public:
  virtual void look_at(std::string_view line, std::uint64_t number) = 0;
  virtual void lines_gone() = 0;

 protected:
  ~LineWatcher() = default;
};

// The lines of a listing (cut by ListingReader's rules), numbered from 1. Lines read
// while telling the listing's format can be held and then given again, so whoever
// reads the listing after that sees it from its first line.
class NumberedLines {
 public:
  // The lines of `file`, which the caller keeps open, whose first bytes `peeked` have
  // already been read from it.
  NumberedLines(InputFile& file, std::string peeked);
  // The lines of `text` alone.
  explicit NumberedLines(std::string text);
  // The lines of the text that `blocks` hold one after another; each block is freed
  // once it is read.
  explicit NumberedLines(std::vector<std::string> blocks);
  ~NumberedLines();

  // The next line, without its terminator, or nothing at the end; valid until the
  // next call. Throws as ListingReader::read_line does, a line too long as a
  // NumberedLineFailure.
  std::optional<std::string_view> next();

  // The same lines for a reader that asks first whether one remains, as a listing's
  // source does for every line. at_end(): true when none remains; read_line(): the
  // next line, as next() gives it, to be called only after at_end() returned false.
  // Once the held lines are given, each line comes straight from the listing reader.
  bool at_end() {
    return (straight_ || (replayed_ == held_count_ && !failed_read_)) && reader_->at_end();
  }
  std::string_view read_line() {
    if (straight_) {
      ++number_;  // the line that failed, when the read throws
      ++lines_cut_;
      const std::string_view line = reader_->read_line();
      line_ended_ = reader_->last_line_ended();
      return line;
    }
    return *next();
  }

  // From now on `watcher` (or none, for nullptr) is told of each line cut, until these
  // lines are gone; it outlives them or is taken off first.
  void watch(LineWatcher* watcher) {
    watcher_ = watcher;
    note_straight();
  }
  // How many lines have been cut from the file so far, those held included.
  std::uint64_t lines_cut() const { return lines_cut_; }

  // True when the line last given ended with a line end (ListingReader::last_line_ended),
  // false for a last line that the end of the file cut off.
  bool last_line_ended() const { return line_ended_; }

  // The number of the line last given; 0 before the first.
  std::uint64_t number() const { return number_; }

  // From now on every line given is also held, until replay_held().
  void start_holding();
  // The bytes of the lines held so far, each line counted with one byte for its end,
  // so that blank lines count too.
  std::size_t held_bytes() const { return held_text_.size(); }
  // Starts again: the held lines are given again, numbered from 1, then the rest.
  void replay_held();
  // Like replay_held(), for a read that failed while holding: after the held lines
  // the failure `failed_read` is thrown again, as the listing reader threw it.
  void replay_held_then(std::exception_ptr failed_read);

 private:
  std::unique_ptr<InputFile> input_;
  std::unique_ptr<ListingReader> reader_;
  // The lines held, one after another, each followed by a line feed, which no line
  // holds (it ends a line). One buffer and no index, so a held line costs its bytes
  // and one: a million blank lines, one megabyte.
  std::string held_text_;
  std::size_t held_count_ = 0;
  std::size_t replayed_ = 0;       // how many of the held lines have been given again
  std::size_t replay_offset_ = 0;  // where in held_text_ the next of them begins
  bool holding_ = false;
  bool held_last_ended_ = true;  // the last of held_ had its line end
  bool line_ended_ = true;
  std::uint64_t number_ = 0;
  std::exception_ptr failed_read_;
  LineWatcher* watcher_ = nullptr;
  // Whether each line comes straight from the reader, told to no watcher: nothing held,
  // no failure to throw again, no watcher. One flag, for a listing's every line.
  bool straight_ = true;
  void note_straight() {
    straight_ = held_count_ == 0 && !failed_read_ && !holding_ && watcher_ == nullptr;
  }
  std::uint64_t lines_cut_ = 0;
};

// Reads `file` up to its first byte that is not a blank, tab, carriage return or line
// feed (after a UTF-8 byte-order mark) and at least `min_bytes`, or up to its end or
// `max_bytes`, and returns every byte read. Throws Failure when the file cannot be read.
std::string read_up_to_first_mark(InputFile& file, std::size_t max_bytes,
                                  std::size_t min_bytes = 0);

// The first byte of `peeked` (as read_up_to_first_mark gives it) that is not a
// blank, tab, carriage return or line feed, after a byte-order mark; 0 for none.
char first_mark(std::string_view peeked);

// Reads on from `file` onto the end of `bytes` until it holds `size` bytes or the file
// ends. Throws Failure when the file cannot be read.
void read_up_to_size(InputFile& file, std::string& bytes, std::size_t size);

}  // namespace quillmap

#endif  // QUILLMAP_LISTING_NUMBERED_LINES_H_
