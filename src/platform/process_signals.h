#ifndef QUILLMAP_PLATFORM_PROCESS_SIGNALS_H_
#define QUILLMAP_PLATFORM_PROCESS_SIGNALS_H_

#include <signal.h>

#include "base/stop_requests.h"

// The stop requests of this process, taken from its signals: SIGINT is the break
// key, SIGTERM and SIGHUP are termination signals. The handlers only note the
// signal; the program acts on it at its next console operation or record. There is
// one object per process; it is not copyable.
class ProcessSignals : public StopRequests {
 public:
  // Installs the handlers for SIGINT, SIGTERM and SIGHUP, without SA_RESTART, so
  // that a blocked system call returns EINTR, and ignores SIGPIPE and SIGXFSZ so
  // that writing to a closed pipe or past the file size limit is a failed write.
  // SIGINT or SIGHUP ignored when the process started (a background job, nohup)
  // stays ignored. Clears the notes of earlier signals.
  ProcessSignals();
  // Puts back the actions that were in force before the constructor.
  ~ProcessSignals() override;
  ProcessSignals(const ProcessSignals&) = delete;
  ProcessSignals& operator=(const ProcessSignals&) = delete;

  bool break_requested() const override;
  // The first termination signal that arrived, or 0.
  int termination_signal() const override;
  // Ends the process by the termination signal that arrived (SIGTERM when none
  // has), as if it had not been handled: restores its default action, unblocks
  // it and raises it again, so the parent sees the process killed by it.
  [[noreturn]] void end_by_termination_signal() const;

 private:
  struct sigaction previous_break_;
  struct sigaction previous_terminate_;
  struct sigaction previous_hangup_;
  struct sigaction previous_pipe_;
  struct sigaction previous_file_size_;
};

#endif  // QUILLMAP_PLATFORM_PROCESS_SIGNALS_H_
