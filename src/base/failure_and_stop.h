#ifndef QUILLMAP_BASE_FAILURE_AND_STOP_H_
#define QUILLMAP_BASE_FAILURE_AND_STOP_H_

#include <stdexcept>
#include <string>

// A failed operation: a file that cannot be opened, read or written, a line too
// long to read, a number too large to store. Nothing is retried: the run turns a
// Failure into the handler of the failure region in force.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

// The operator pressed the break key (Ctrl+C). It takes effect at the next
// console operation and ends the program quietly, like the finish, and then by
// SIGINT.
struct OperatorBreak {};

// A termination signal (SIGTERM, SIGHUP, SIGQUIT, ...; SIGINT for a second break)
// arrived: the run stops at the next safe point, closes its files and lets the
// signal end the process.
struct Terminated {
  int signal_number;
};

#endif  // QUILLMAP_BASE_FAILURE_AND_STOP_H_
