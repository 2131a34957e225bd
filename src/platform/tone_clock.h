#ifndef QUILLMAP_PLATFORM_TONE_CLOCK_H_
#define QUILLMAP_PLATFORM_TONE_CLOCK_H_

#include <chrono>

// The clock the tones are timed by, behind an interface so their timing can be
// tested without sleeping.
class ToneClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // One tick of the 18.2 Hz system clock the tones are measured in.
  static constexpr std::chrono::nanoseconds kTick{54'945'055};

  virtual ~ToneClock() = default;
  virtual TimePoint now() const = 0;
  // Returns once now() has reached `deadline`; at once when it already has.
  virtual void sleep_until(TimePoint deadline) = 0;
};

// std::chrono::steady_clock, sleeping with nanosleep(2); a sleep cut short by a
// signal sleeps the rest.
class SteadyToneClock : public ToneClock {
 public:
  TimePoint now() const override;
  void sleep_until(TimePoint deadline) override;
};

#endif  // QUILLMAP_PLATFORM_TONE_CLOCK_H_
