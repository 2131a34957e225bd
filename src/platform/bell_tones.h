#ifndef QUILLMAP_PLATFORM_BELL_TONES_H_
#define QUILLMAP_PLATFORM_BELL_TONES_H_

#include <memory>
#include <optional>

#include "platform/tone_clock.h"
#include "platform/tones.h"

// The tones on a console without a tone generator: each one rings the terminal
// bell (byte 7) when the output is a terminal, and keeps the timing of the tone it
// stands for either way. A bell that cannot be written is not a failure: the tone
// is only a sound, and the console's next write reports a broken output.
class BellTones : public Tones {
 public:
  // Rings on `fd` (owned by the caller) when `ring` is true; times by `clock`,
  // which must outlive this object.
  BellTones(int fd, bool ring, ToneClock& clock);

  // Rings, then returns once 8 ticks have passed since the ring began.
  void warning_beep() override;
  // Rings and returns at once; the tone lasts one tick.
  void start_completion_tone() override;
  // Returns once one tick has passed since the last completion tone began; at once
  // when none was started.
  void wait_until_silent() override;

 private:
  void ring();

  int fd_;
  bool ring_;
  ToneClock& clock_;
  std::optional<ToneClock::TimePoint> silent_from_;
};

// The tones of this process: the bell on standard output when it is a terminal,
// no byte 7 otherwise, timed by the steady clock.
std::unique_ptr<Tones> make_standard_tones();

#endif  // QUILLMAP_PLATFORM_BELL_TONES_H_
