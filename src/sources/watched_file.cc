#include "sources/watched_file.h"

#include "listing/listing_recognition.h"
#include "sources/table_formats.h"
#include "text/typographic_signs.h"

namespace quillmap {

namespace {

// Whether the rule of `other` may claim lines of a file in `format`: not when one
// refines the other, whose files look alike by their header.
bool watched(std::size_t format, std::size_t other) {
  const std::span<const TableFormat> formats = table_formats();
  return other != format && formats[other].refines != formats[format].format &&
         formats[format].refines != formats[other].format;
}

}  // namespace

std::size_t WatchedFile::read(char* buffer, std::size_t capacity) {
  const std::size_t count = file_.read(buffer, capacity);
  if (state_ == State::kKeeping) kept_.append(buffer, count);
  return count;
}

void WatchedFile::keep_from(std::string_view first_bytes) {
  kept_ = first_bytes;
  state_ = State::kKeeping;
}

WatchedFile::~WatchedFile() {
  if (lines_) lines_->watch(nullptr);
}

void WatchedFile::watch_for_all_but(std::size_t format, NumberedLines& lines) {
  format_ = format;
  memories_.assign(table_formats().size(), 0);
  const std::string kept = std::exchange(kept_, std::string());
  const auto look = [this](std::string_view line, std::uint64_t n) { look_at_line(line, n); };
  cutter_.cut(kept, look);
  // The kept bytes are all the lines have read: a last line they cut without its end
  // is the file's last.
  if (cutter_.lines_cut() < lines.lines_cut()) cutter_.finish(look);
  state_ = State::kLines;
  watched_through_ = cutter_.lines_cut();
  lines_ = &lines;
  lines.watch(this);
}

void WatchedFile::follow(const TableReader& reader) {
  reader_ = &reader;
  tells_row_lines_ = reader.tells_row_lines();
}

void WatchedFile::watch_held_line() {
  held_line_ = false;
  if (reader_->row_line() != last_number_) look_at_line(held_text_, last_number_);
}

void WatchedFile::watch_last_line() {
  if (held_line_) watch_held_line();
  if (last_in_own_table_) {
    last_in_own_table_ = false;
    look_at_line(last_line_, last_number_);
  }
}

void WatchedFile::lines_gone() {
  lines_ = nullptr;
  last_in_own_table_ = false;
  held_line_ = false;  // the reader is going too
  // What the reader did not read of them is not watched.
  if (state_ == State::kLines) state_ = State::kPassing;
}

void WatchedFile::stop_watching() {
  state_ = State::kPassing;
  std::string().swap(kept_);
}

void WatchedFile::read_to_end() {
  if (state_ != State::kLines) return;
  // The rest of the lines; a line too long for them ends the watch there.
  try {
    while (!other_table_ && lines_ && lines_->next()) {
    }
  } catch (const LineFailure&) {
    state_ = State::kPassing;
  }
  if (held_line_) watch_held_line();
}

void WatchedFile::look_at(std::string_view line, std::uint64_t number) {
  if (number <= watched_through_ || state_ != State::kLines) return;
  if (tells_row_lines_) return hold_line(line, number);
  last_in_own_table_ = reader_ && reader_->in_own_table();
  if (last_in_own_table_) {
    last_line_ = line;
    last_number_ = number;
    return;
  }
  look_at_line(line, number);
}

void WatchedFile::hold_line(std::string_view line, std::uint64_t number) {
  // The line before has been read now: watched unless it was the reader's row.
  if (held_line_) watch_held_line();
  held_text_.assign(line);
  last_number_ = number;
  held_line_ = true;
}

void WatchedFile::look_at_line(std::string_view line, std::uint64_t number) {
  if (other_table_) return;
  const std::span<const TableFormat> formats = table_formats();
  if (formats[format_].recognise_line(line, memories_[format_]) == Recognition::kRow) return;
  const std::string_view folded = with_typographic_signs_folded(line, folded_);
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (!watched(format_, i)) continue;
    const Recognition recognition = formats[i].recognise_line(folded, memories_[i]);
    if (recognition == Recognition::kSignature || recognition == Recognition::kRow) {
      other_table_ = OtherTable{i, number};
      return;
    }
  }
  // A fixed-column listing after a table is a second table too.
  std::string unlike;
  if (listing_line(line, unlike) == ListingLine::kRow) other_table_ = OtherTable{kListing, number};
}

}  // namespace quillmap
