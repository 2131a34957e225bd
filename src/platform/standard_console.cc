#include "platform/standard_console.h"

#include <unistd.h>

#include "platform/piped_console.h"
#include "platform/terminal_console.h"

std::unique_ptr<Console> make_standard_console(const StopRequests& stops) {
  if (isatty(STDIN_FILENO)) {
    return std::make_unique<TerminalConsole>(STDIN_FILENO, STDOUT_FILENO, stops);
  }
  return std::make_unique<PipedConsole>(STDIN_FILENO, STDOUT_FILENO, stops);
}
