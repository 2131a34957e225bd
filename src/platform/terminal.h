#ifndef QUILLMAP_PLATFORM_TERMINAL_H_
#define QUILLMAP_PLATFORM_TERMINAL_H_

#include <termios.h>

#include <chrono>
#include <optional>

#include "base/stop_requests.h"

// True when `fd` is a terminal.
bool is_terminal(int fd);

// The keys of a terminal, read one byte at a time in raw mode: no line
// discipline, no echo, no signal keys, so Ctrl+C arrives as a key, and Ctrl+Z and
// Ctrl+\ are keys too. The terminal's own modes are back after leave_raw_mode(),
// and at the latest when the object is destroyed.
class Terminal {
 public:
  // Reads the terminal `fd`, which stays owned by the caller.
  Terminal(int fd, const StopRequests& stops);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Throws Failure when the modes cannot be read or set, and Terminated when a
  // termination signal is pending while setting them is cut short.
  void enter_raw_mode();
  // Gives the terminal back the modes it had before enter_raw_mode(); nothing
  // when it is not in raw mode.
  void leave_raw_mode() noexcept;

  // Reads the next key into `key`, waiting at most `timeout` (none: no limit).
  // A stop request cuts the wait short (wait_until_readable). A hangup shows as
  // the end of the input. Throws Failure when the terminal cannot be read.
  enum class Read { kKey, kTimeout, kEnd };
  Read read_key(std::optional<std::chrono::milliseconds> timeout, unsigned char& key);

 private:
  int fd_;
  const StopRequests& stops_;
  std::optional<termios> saved_modes_;  // set while in raw mode
};

#endif  // QUILLMAP_PLATFORM_TERMINAL_H_
