#include "platform/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/failure_and_stop.h"
#include "platform/input_wait.h"
#include "platform/system_call.h"

namespace {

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

bool is_terminal(int fd) { return isatty(fd) != 0; }

Terminal::Terminal(int fd, const StopRequests& stops) : fd_(fd), stops_(stops) {}

Terminal::~Terminal() { leave_raw_mode(); }

void Terminal::enter_raw_mode() {
  termios modes{};
  if (tcgetattr(fd_, &modes) != 0) fail("cannot read the terminal's modes");
  const termios raw = raw_modes(modes);
  if (repeat_if_interrupted(stops_, [&] { return tcsetattr(fd_, TCSANOW, &raw); }) != 0) {
    fail("cannot put the terminal into raw mode");
  }
  saved_modes_ = modes;
}

void Terminal::leave_raw_mode() noexcept {
  if (!saved_modes_) return;
  const termios& saved = *saved_modes_;
  repeat_if_interrupted(nullptr, [&] { return tcsetattr(fd_, TCSANOW, &saved); });
  saved_modes_.reset();
}

// A hangup shows as the end of the input (read gives 0) or as EIO. EAGAIN (a
// descriptor that does not block) waits again.
Terminal::Read Terminal::read_key(std::optional<std::chrono::milliseconds> timeout,
                                  unsigned char& key) {
  for (;;) {
    if (!wait_until_readable(fd_, stops_, timeout)) return Read::kTimeout;
    const ssize_t count = repeat_if_interrupted(stops_, [&] { return ::read(fd_, &key, 1); });
    if (count == 1) return Read::kKey;
    if (count == 0 || errno == EIO) return Read::kEnd;
    if (errno != EAGAIN) fail("cannot read the terminal");
  }
}
