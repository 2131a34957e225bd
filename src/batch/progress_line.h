#ifndef QUILLMAP_BATCH_PROGRESS_LINE_H_
#define QUILLMAP_BATCH_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace quillmap {

// How far a batch has come.
struct BatchProgress {
  std::uint64_t done = 0;     // objects finished, written or not
  std::uint64_t total = 0;    // objects read from the file so far
  bool all_read = false;      // the file read to its end: `total` is all of them
  std::uint64_t written = 0;  // catalogs written
  double seconds = 0;         // since the batch began
};

// The text of the progress line: "120 of 4000 objects, 7 catalogs, 85/s, 0:46 left";
// while the file is still read, "of 4000+" and no time left.
std::string progress_text(const BatchProgress& progress);

// The progress line on a terminal: one line, redrawn in place (carriage return, the
// text, blanks over the rest of the last one), at most once per kRedrawInterval unless
// forced. `write` hands bytes to the terminal (standard error); a failed write is no
// failure of the batch.
class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  ProgressLine(std::function<void(const std::string&)> write, Clock clock);

  // Redraws when kRedrawInterval has passed since the last drawing, or `force`.
  void show(const BatchProgress& progress, bool force = false);
  // Blanks the line and puts the cursor at its start, so that lines can be written.
  void clear();

  static constexpr std::chrono::milliseconds kRedrawInterval{100};

 private:
  std::function<void(const std::string&)> write_;
  Clock clock_;
  std::chrono::steady_clock::time_point last_{};
  bool drawn_ = false;
  std::size_t width_ = 0;  // of the text on the line
};

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_PROGRESS_LINE_H_
