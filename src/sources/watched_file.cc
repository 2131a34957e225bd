#include "sources/watched_file.h"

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
  const std::string_view bytes(buffer, count);
  if (state_ == State::kKeeping) {
    kept_.append(bytes);
  } else if (state_ == State::kWatching && !other_table_) {
    if (count == 0) {
      cutter_.finish([this](std::string_view line, std::uint64_t n) { look_at(line, n); });
    } else {
      cutter_.cut(bytes, [this](std::string_view line, std::uint64_t n) { look_at(line, n); });
    }
  }
  return count;
}

void WatchedFile::keep_from(std::string_view first_bytes) {
  kept_ = first_bytes;
  state_ = State::kKeeping;
}

void WatchedFile::watch_for_all_but(std::size_t format) {
  format_ = format;
  memories_.assign(table_formats().size(), 0);
  state_ = State::kWatching;
  const std::string kept = std::exchange(kept_, std::string());
  cutter_.cut(kept, [this](std::string_view line, std::uint64_t n) { look_at(line, n); });
}

void WatchedFile::stop_watching() {
  state_ = State::kPassing;
  std::string().swap(kept_);
}

void WatchedFile::read_to_end() {
  if (state_ != State::kWatching) return;
  char buffer[4096];
  while (!other_table_ && read(buffer, sizeof buffer) != 0) {
  }
}

void WatchedFile::look_at(std::string_view line, std::uint64_t number) {
  if (other_table_) return;
  const std::span<const TableFormat> formats = table_formats();
  if (formats[format_].recognise_line(line, memories_[format_]) == Recognition::kRow) return;
  std::string_view folded = line;
  if (has_typographic_signs(line)) {
    folded_ = fold_typographic_signs(line);
    folded = folded_;
  }
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (!watched(format_, i)) continue;
    const Recognition recognition = formats[i].recognise_line(folded, memories_[i]);
    if (recognition == Recognition::kSignature || recognition == Recognition::kRow) {
      other_table_ = OtherTable{i, number};
      return;
    }
  }
}

}  // namespace quillmap
