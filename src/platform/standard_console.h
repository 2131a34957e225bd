#ifndef QUILLMAP_PLATFORM_STANDARD_CONSOLE_H_
#define QUILLMAP_PLATFORM_STANDARD_CONSOLE_H_

#include <memory>

#include "base/stop_requests.h"
#include "platform/console.h"

// The console on standard input and standard output: a TerminalConsole (raw mode,
// own line editor) when standard input is a terminal, a PipedConsole otherwise.
// `stops` must outlive the console.
std::unique_ptr<Console> make_standard_console(const StopRequests& stops);

#endif  // QUILLMAP_PLATFORM_STANDARD_CONSOLE_H_
