#ifndef QUILLMAP_PLATFORM_TONES_H_
#define QUILLMAP_PLATFORM_TONES_H_

// The two sounds of a run. Tones play in the background; the program does not end
// before a started tone has finished.
class Tones {
 public:
  virtual ~Tones() = default;
  // Sounds the warning beep and returns once 8 ticks of the 18.2 Hz clock have
  // passed since it began (about 0.44 s).
  virtual void warning_beep() = 0;
  // Starts the completion tone, one tick of the 18.2 Hz clock long, and returns.
  virtual void start_completion_tone() = 0;
  // Returns once no started tone is still sounding.
  virtual void wait_until_silent() = 0;
};

#endif  // QUILLMAP_PLATFORM_TONES_H_
