#include "platform/tone_clock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

namespace {

extern "C" void ignore_alarm(int) {}

// A signal cuts nanosleep short; the sleep must still last until its deadline.
TEST(SteadyToneClock, SleepsUntilTheDeadlineThroughSignals) {
  struct sigaction action {};
  action.sa_handler = ignore_alarm;
  struct sigaction previous {};
  sigaction(SIGALRM, &action, &previous);
  itimerval every_millisecond{{0, 1000}, {0, 1000}};
  setitimer(ITIMER_REAL, &every_millisecond, nullptr);

  SteadyToneClock clock;
  const ToneClock::TimePoint deadline = clock.now() + 2 * ToneClock::kTick;
  clock.sleep_until(deadline);
  const ToneClock::TimePoint woke = clock.now();

  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_GE(woke, deadline);
}

TEST(SteadyToneClock, APassedDeadlineNeedsNoSleep) {
  SteadyToneClock clock;
  const ToneClock::TimePoint before = clock.now();
  clock.sleep_until(before - std::chrono::seconds(1));
  EXPECT_GE(clock.now(), before);
}

}  // namespace
