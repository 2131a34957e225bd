#ifndef QUILLMAP_PLATFORM_TERMINAL_CONSOLE_H_
#define QUILLMAP_PLATFORM_TERMINAL_CONSOLE_H_

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/stop_requests.h"
#include "platform/console.h"
#include "platform/line_editor.h"
#include "platform/screen.h"

// The console when the answers are typed on a terminal. While a line is read, the
// terminal is in raw mode (no line discipline, no echo, no signal keys) and the
// LineEditor does the editing, so Ctrl+C arrives as a key and is the break key,
// and Ctrl+Z and Ctrl+\ are ignored keys. The terminal's own modes are back on
// every way out of a read, and at the latest when the console is destroyed.
// A hangup or end of input ends the line typed so far; after it every line is
// empty.
class TerminalConsole : public Console {
 public:
  // How long an Esc waits for the rest of an escape sequence before it counts as
  // the Esc key alone: long enough for an arrow key's bytes to arrive over a slow
  // remote link, short enough that the Esc key still feels immediate.
  static constexpr std::chrono::milliseconds kEscapeWait{250};

  // Reads the terminal `input_fd` and shows on `output_fd`; both stay owned by the
  // caller.
  TerminalConsole(int input_fd, int output_fd, const StopRequests& stops);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void show(std::string_view text) override;
  void end_row() override;
  // Throws OperatorBreak also when Ctrl+C is typed, and Failure when the terminal
  // cannot be read or put into raw mode.
  std::string read_line_after(std::string_view prompt) override;

 private:
  std::string edit_line();
  // Reads the next key into `key`, waiting at most `timeout` (none: no limit).
  enum class Read { kKey, kTimeout, kEnd };
  Read read_key(std::optional<std::chrono::milliseconds> timeout, unsigned char& key);
  // After a line ended by CR: reads a LF that is already waiting, the other half
  // of an Enter sent as CR LF, and keeps any other byte for the next line.
  void take_waiting_line_feed();
  void enter_raw_mode();
  void leave_raw_mode() noexcept;

  int input_fd_;
  const StopRequests& stops_;
  Screen screen_;
  std::optional<termios> saved_modes_;  // set while in raw mode
  bool at_end_ = false;
  std::optional<unsigned char> pending_key_;
};

#endif  // QUILLMAP_PLATFORM_TERMINAL_CONSOLE_H_
