/*
 * Words a batch's progress and keeps it on one terminal line. show() limits how often the line is
 * drawn and remembers the width of its text, which the next show() or clear() uses to blank what
 * was there.
 */
#include "batch/progress_line.h"

#include <cmath>
#include <utility>

namespace quillmap {

namespace {

// "0:46", "12:05", "1:02:03".
std::string duration_text(double seconds) {
  // Rounded up, so a remainder under a second still shows as 0:01: with 3880 objects left at 85 a
  // second, 45.6 seconds reads "0:46".
  const auto whole = static_cast<long long>(std::ceil(seconds));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(rest);
  return std::to_string(minutes) + ":" + two(rest);
}

}  // namespace

std::string progress_text(const BatchProgress& progress) {
  std::string text = std::to_string(progress.done) + " of " + std::to_string(progress.total) +
                     (progress.all_read ? "" : "+") + " objects, " +
                     std::to_string(progress.written) +
                     (progress.written == 1 ? " catalog" : " catalogs");
  // Both must be above zero, as each ends up in a divisor: the seconds in the rate, and the rate
  // in the time left.
  if (progress.seconds > 0 && progress.done > 0) {
    const double rate = static_cast<double>(progress.done) / progress.seconds;
    text += ", " + std::to_string(static_cast<long long>(std::llround(rate))) + "/s";
    if (progress.all_read) {
      text += ", " + duration_text(static_cast<double>(progress.total - progress.done) / rate) +
              " left";
    }
  }
  return text;
}

ProgressLine::ProgressLine(std::function<void(const std::string&)> write, Clock clock)
    : write_(std::move(write)), clock_(std::move(clock)) {}

void ProgressLine::show(const BatchProgress& progress, bool force) {
  const auto now = clock_();
  // The first drawing is never held back, as `last_` means nothing until then.
  if (drawn_ && !force && now - last_ < kRedrawInterval) return;
  const std::string text = "quillmap: " + progress_text(progress);
  std::string line = "\r" + text;
  // When a text of 60 characters gives way to one of 55, five blanks cover the old tail.
  if (text.size() < width_) line.append(width_ - text.size(), ' ');
  width_ = text.size();
  write_(line);
  last_ = now;
  drawn_ = true;
}

void ProgressLine::clear() {
  if (!drawn_ || width_ == 0) return;
  write_("\r" + std::string(width_, ' ') + "\r");
  // A second clear() now writes nothing, and the next show() adds no padding. `last_` stays, so an
  // unforced show() soon after is still held back.
  width_ = 0;
}

}  // namespace quillmap
