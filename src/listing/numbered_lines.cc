#include "listing/numbered_lines.h"

#include <algorithm>
#include <utility>

namespace quillmap {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads up to `chunk_bytes` (at most 4 KiB) more of `file` onto the end of `bytes`;
// false at the end. The bytes go through a buffer of their own, so a file that hands
// out a few bytes a read costs those bytes, not the chunk made room for each time.
bool append_read(InputFile& file, std::string& bytes, std::size_t chunk_bytes) {
  char buffer[4096];
  const std::size_t count = file.read(buffer, std::min(chunk_bytes, sizeof buffer));
  bytes.append(buffer, count);
  return count != 0;
}

// A file whose first bytes were read already: it hands those out first, then reads
// on from the file itself.
class PeekedInputFile : public InputFile {
 public:
  PeekedInputFile(InputFile& file, std::string peeked) : file_(file), peeked_(std::move(peeked)) {}

  FileIdentity identity() const override { return file_.identity(); }

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (position_ < peeked_.size()) {
      const std::size_t count = std::min(capacity, peeked_.size() - position_);
      std::copy_n(peeked_.data() + position_, count, buffer);
      position_ += count;
      if (position_ == peeked_.size()) std::string().swap(peeked_), position_ = 0;
      return count;
    }
    return file_.read(buffer, capacity);
  }

  void close() override { file_.close(); }

 private:
  InputFile& file_;
  std::string peeked_;
  std::size_t position_ = 0;
};

// A text held in blocks, read as a file; each block is freed once it is read.
class TextBlocksFile : public InputFile {
 public:
  explicit TextBlocksFile(std::vector<std::string> blocks) : blocks_(std::move(blocks)) {}

  FileIdentity identity() const override { return FileIdentity{}; }

  std::size_t read(char* buffer, std::size_t capacity) override {
    while (next_ < blocks_.size()) {
      std::string& block = blocks_[next_];
      if (position_ < block.size()) {
        const std::size_t count = std::min(capacity, block.size() - position_);
        std::copy_n(block.data() + position_, count, buffer);
        position_ += count;
        return count;
      }
      std::string().swap(block);
      ++next_;
      position_ = 0;
    }
    return 0;
  }

  void close() override {}

 private:
  std::vector<std::string> blocks_;
  std::size_t next_ = 0;      // the block being read
  std::size_t position_ = 0;  // in it
};

}  // namespace

NumberedLines::NumberedLines(InputFile& file, std::string peeked)
    : input_(std::make_unique<PeekedInputFile>(file, std::move(peeked))),
      reader_(std::make_unique<ListingReader>(*input_)) {}

NumberedLines::NumberedLines(std::string text)
    : NumberedLines(std::vector<std::string>{std::move(text)}) {}

NumberedLines::NumberedLines(std::vector<std::string> blocks)
    : input_(std::make_unique<TextBlocksFile>(std::move(blocks))),
      reader_(std::make_unique<ListingReader>(*input_)) {}

NumberedLines::~NumberedLines() {
  if (watcher_) watcher_->lines_gone();
}

std::optional<std::string_view> NumberedLines::next() {
  if (replayed_ < held_count_) {
    ++number_;
    const std::size_t first = replay_offset_;
    const std::size_t end = held_text_.find('\n', first);
    replay_offset_ = end + 1;
    ++replayed_;
    line_ended_ = replayed_ < held_count_ || held_last_ended_;
    return std::string_view(held_text_).substr(first, end - first);
  }
  if (held_count_ != 0 && !holding_) {
    std::string().swap(held_text_);
    held_count_ = 0;
    replayed_ = 0;
    replay_offset_ = 0;
    note_straight();
  }
  if (failed_read_) {
    ++number_;
    try {
      const std::exception_ptr failed = std::exchange(failed_read_, nullptr);
      note_straight();
      std::rethrow_exception(failed);
    } catch (const LineFailure& failure) {
      throw NumberedLineFailure(failure.what(), number_);
    }
  }
  if (reader_->at_end()) return std::nullopt;
  ++number_;  // the line that failed, when the read throws
  ++lines_cut_;
  std::string_view line;
  try {
    line = reader_->read_line();
  } catch (const LineFailure& failure) {
    throw NumberedLineFailure(failure.what(), number_);
  }
  line_ended_ = reader_->last_line_ended();
  if (watcher_) watcher_->look_at(line, number_);
  if (holding_) {
    held_last_ended_ = line_ended_;
    held_text_.append(line);
    held_text_ += '\n';
    replayed_ = ++held_count_;
    replay_offset_ = held_text_.size();
    return std::string_view(held_text_).substr(held_text_.size() - 1 - line.size(), line.size());
  }
  return line;
}

void NumberedLines::start_holding() {
  holding_ = true;
  note_straight();
}

void NumberedLines::replay_held() {
  holding_ = false;
  replayed_ = 0;
  replay_offset_ = 0;
  number_ = 0;
  note_straight();
}

void NumberedLines::replay_held_then(std::exception_ptr failed_read) {
  replay_held();
  failed_read_ = std::move(failed_read);
  note_straight();
}

std::string read_up_to_first_mark(InputFile& file, std::size_t max_bytes, std::size_t min_bytes) {
  constexpr std::size_t kChunkBytes = 4096;
  std::string bytes;
  while ((first_mark(bytes) == 0 || bytes.size() < min_bytes) && bytes.size() < max_bytes) {
    if (!append_read(file, bytes, kChunkBytes)) break;
  }
  return bytes;
}

char first_mark(std::string_view peeked) {
  // A mark cut short by the read may still become a byte-order mark.
  if (peeked.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(peeked)) return 0;
  if (peeked.starts_with(kByteOrderMark)) peeked.remove_prefix(kByteOrderMark.size());
  for (const char c : peeked) {
    if (!is_white(c)) return c;
  }
  return 0;
}

void read_up_to_size(InputFile& file, std::string& bytes, std::size_t size) {
  while (bytes.size() < size && append_read(file, bytes, size - bytes.size())) {
  }
}

}  // namespace quillmap
