#include "platform/bell_tones.h"

#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kWarningTicks = 8;

}  // namespace

BellTones::BellTones(int fd, bool ring, ToneClock& clock) : fd_(fd), ring_(ring), clock_(clock) {}

void BellTones::warning_beep() {
  const ToneClock::TimePoint began = clock_.now();
  ring();
  clock_.sleep_until(began + kWarningTicks * ToneClock::kTick);
}

void BellTones::start_completion_tone() {
  silent_from_ = clock_.now() + ToneClock::kTick;
  ring();
}

void BellTones::wait_until_silent() {
  if (silent_from_) clock_.sleep_until(*silent_from_);
}

void BellTones::ring() {
  if (!ring_) return;
  const char bell = '\a';
  while (::write(fd_, &bell, 1) < 0 && errno == EINTR) {
  }
}

std::unique_ptr<Tones> make_standard_tones() {
  static SteadyToneClock clock;
  return std::make_unique<BellTones>(STDOUT_FILENO, isatty(STDOUT_FILENO) != 0, clock);
}
