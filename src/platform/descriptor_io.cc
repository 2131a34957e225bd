#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "base/failure_and_stop.h"
#include "platform/input_wait.h"
#include "platform/system_call.h"
#include "platform/terminal.h"

bool write_all(int fd, std::string_view bytes, const StopRequests& stops, std::string_view what) {
  while (!bytes.empty()) {
    const ssize_t written =
        repeat_if_interrupted(stops, [&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (written < 0) {
      const int error = errno;
      throw_if_terminated(stops);
      if (failed_by_hangup(fd, error)) return false;
      throw Failure("cannot write to " + std::string(what) + ": " + std::strerror(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// EAGAIN (a descriptor that does not block) waits again.
bool read_byte(int fd, char& byte, const StopRequests& stops, std::string_view what) {
  for (;;) {
    wait_until_readable(fd, stops);
    const ssize_t count = repeat_if_interrupted(stops, [&] { return ::read(fd, &byte, 1); });
    if (count >= 0) return count == 1;
    if (errno != EAGAIN) {
      throw Failure("cannot read " + std::string(what) + ": " + std::strerror(errno));
    }
  }
}
