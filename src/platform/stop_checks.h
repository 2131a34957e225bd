#ifndef QUILLMAP_PLATFORM_STOP_CHECKS_H_
#define QUILLMAP_PLATFORM_STOP_CHECKS_H_

#include "platform/stop_requests.h"

// Throws Terminated when a termination signal has arrived, else OperatorBreak when
// the break key has been pressed; returns when neither is pending. A termination
// wins over a break: it must end the process by its signal.
void throw_if_stop_requested(const StopRequests& stops);

#endif  // QUILLMAP_PLATFORM_STOP_CHECKS_H_
