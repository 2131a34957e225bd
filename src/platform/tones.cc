#include "platform/tones.h"

#include <time.h>
#include <unistd.h>

#include "platform/system_call.h"
#include "platform/terminal.h"

namespace {

constexpr int kWarningTicks = 8;

void sleep_steadily_until(ToneClock::TimePoint deadline) {
  using std::chrono::steady_clock;
  for (auto current = steady_clock::now(); current < deadline; current = steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - current);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec duration{};
    duration.tv_sec = static_cast<time_t>(seconds.count());
    duration.tv_nsec = static_cast<long>((left - seconds).count());
    nanosleep(&duration, nullptr);  // interrupted or not, the loop sleeps what is left
  }
}

}  // namespace

ToneClock steady_tone_clock() {
  return {[] { return std::chrono::steady_clock::now(); }, sleep_steadily_until};
}

BellTones::BellTones(int fd, bool on_terminal, ToneClock clock)
    : fd_(fd), on_terminal_(on_terminal), clock_(std::move(clock)) {}

void BellTones::warning_beep() {
  if (!on_terminal_) return;
  const ToneClock::TimePoint began = clock_.now();
  ring();
  clock_.sleep_until(began + kWarningTicks * ToneClock::kTick);
}

void BellTones::start_completion_tone() {
  if (!on_terminal_) return;
  silent_from_ = clock_.now() + ToneClock::kTick;
  ring();
}

void BellTones::wait_until_silent() {
  if (silent_from_) clock_.sleep_until(*silent_from_);
}

void BellTones::ring() {
  const char bell = '\a';
  repeat_if_interrupted(nullptr, [&] { return ::write(fd_, &bell, 1); });
}

std::unique_ptr<Tones> make_standard_tones() {
  return std::make_unique<BellTones>(STDOUT_FILENO, is_terminal(STDOUT_FILENO));
}
