#include "platform/terminal_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure_and_stop.h"
#include "base/stop_requests.h"
#include "platform/input_wait.h"

namespace {

// Repeats tcsetattr(2) until it is not interrupted by a signal.
int set_modes(int fd, const termios& modes) {
  int result;
  do {
    result = tcsetattr(fd, TCSANOW, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Raw mode for reading keys: no line editing, echo or signal keys, no flow
// control, CR passed as CR; one byte is enough for a read. Output processing stays
// on, so "\n" still starts a new row.
termios raw_modes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

[[noreturn]] void fail(const char* what) {
  throw Failure(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

TerminalConsole::TerminalConsole(int input_fd, int output_fd, const StopRequests& stops)
    : input_fd_(input_fd), stops_(stops), screen_(output_fd, stops) {}

TerminalConsole::~TerminalConsole() { leave_raw_mode(); }

void TerminalConsole::show(std::string_view text) {
  throw_if_stop_requested(stops_);
  screen_.show(text);
}

void TerminalConsole::end_row() {
  throw_if_stop_requested(stops_);
  screen_.end_row();
}

// Raw mode begins before the prompt appears, so that no key typed once it is
// visible reaches the terminal's own line editing. Once the input has ended the
// terminal is left alone: it may have hung up.
std::string TerminalConsole::read_line_after(std::string_view prompt) {
  throw_if_stop_requested(stops_);
  if (at_end_) {
    screen_.show(prompt);
    screen_.end_row();
    return {};
  }
  struct RawModeScope {
    explicit RawModeScope(TerminalConsole& owner) : console(owner) { console.enter_raw_mode(); }
    ~RawModeScope() { console.leave_raw_mode(); }
    TerminalConsole& console;
  } raw_mode(*this);
  screen_.show(prompt);
  std::string line;
  try {
    line = edit_line();
  } catch (const OperatorBreak&) {
    screen_.end_started_row_quietly();
    throw;
  }
  screen_.end_row();
  return line;
}

std::string TerminalConsole::edit_line() {
  LineEditor editor;
  unsigned char key = 0;
  while (!editor.finished()) {
    std::optional<std::chrono::milliseconds> timeout;
    if (editor.in_escape_sequence()) timeout = kEscapeWait;
    switch (read_key(timeout, key)) {
      case Read::kKey:
        screen_.echo(editor.take(key));
        if (editor.break_pressed()) throw OperatorBreak{};
        break;
      case Read::kTimeout:
        screen_.echo(editor.pause());
        break;
      case Read::kEnd:
        editor.end_input();
        at_end_ = true;
        break;
    }
  }
  if (key == '\r' && !at_end_) take_waiting_line_feed();
  return editor.line();
}

// A hangup shows as the end of the input (read gives 0) or as EIO.
TerminalConsole::Read TerminalConsole::read_key(std::optional<std::chrono::milliseconds> timeout,
                                                unsigned char& key) {
  if (pending_key_) {
    throw_if_stop_requested(stops_);
    key = *pending_key_;
    pending_key_.reset();
    return Read::kKey;
  }
  for (;;) {
    if (!wait_until_readable(input_fd_, stops_, timeout)) return Read::kTimeout;
    const ssize_t count = ::read(input_fd_, &key, 1);
    if (count == 1) return Read::kKey;
    if (count == 0 || errno == EIO) return Read::kEnd;
    if (errno != EINTR && errno != EAGAIN) fail("cannot read the terminal");
  }
}

void TerminalConsole::take_waiting_line_feed() {
  unsigned char key = 0;
  if (read_key(std::chrono::milliseconds(0), key) != Read::kKey) return;
  if (key != '\n') pending_key_ = key;
}

void TerminalConsole::enter_raw_mode() {
  termios modes{};
  if (tcgetattr(input_fd_, &modes) != 0) fail("cannot read the terminal's modes");
  const termios raw = raw_modes(modes);
  if (set_modes(input_fd_, raw) != 0) fail("cannot put the terminal into raw mode");
  saved_modes_ = modes;
}

void TerminalConsole::leave_raw_mode() noexcept {
  if (!saved_modes_) return;
  set_modes(input_fd_, *saved_modes_);
  saved_modes_.reset();
}
