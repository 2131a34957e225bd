#ifndef QUILLMAP_PLATFORM_STOP_REQUESTS_H_
#define QUILLMAP_PLATFORM_STOP_REQUESTS_H_

// Requests to stop that reach the program from outside while it works: the
// operator's break key and the termination signals.
class StopRequests {
 public:
  virtual ~StopRequests() = default;
  // True once the operator has pressed the break key (SIGINT).
  virtual bool break_requested() const = 0;
  // The number of the termination signal that arrived (SIGTERM, SIGHUP), or 0.
  virtual int termination_signal() const = 0;
};

#endif  // QUILLMAP_PLATFORM_STOP_REQUESTS_H_
