#include "platform/tone_clock.h"

#include <time.h>

ToneClock::TimePoint SteadyToneClock::now() const { return std::chrono::steady_clock::now(); }

void SteadyToneClock::sleep_until(TimePoint deadline) {
  for (TimePoint current = now(); current < deadline; current = now()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - current);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec duration{};
    duration.tv_sec = static_cast<time_t>(seconds.count());
    duration.tv_nsec = static_cast<long>((left - seconds).count());
    nanosleep(&duration, nullptr);  // interrupted or not, the loop sleeps what is left
  }
}
