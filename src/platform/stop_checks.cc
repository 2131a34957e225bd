#include "platform/stop_checks.h"

#include "platform/failure.h"

void throw_if_stop_requested(const StopRequests& stops) {
  if (const int signal_number = stops.termination_signal()) throw Terminated{signal_number};
  if (stops.break_requested()) throw OperatorBreak{};
}
