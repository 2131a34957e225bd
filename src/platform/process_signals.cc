#include "platform/process_signals.h"

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t break_noted = 0;
volatile std::sig_atomic_t termination_noted = 0;

extern "C" void note_break(int) { break_noted = 1; }

extern "C" void note_termination(int signal_number) {
  if (termination_noted == 0) termination_noted = signal_number;
}

// Installs `handler` for `signal_number`, with the other stop signals blocked while
// it runs, and keeps the action it replaces in `previous`. With `unless_ignored`, a
// signal the program was started with ignored stays ignored, as nohup and a shell
// starting a background job ask.
void install(int signal_number, void (*handler)(int), struct sigaction& previous,
             bool unless_ignored = false) {
  sigaction(signal_number, nullptr, &previous);
  if (unless_ignored && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must wake up
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

ProcessSignals::ProcessSignals() {
  break_noted = 0;
  termination_noted = 0;
  install(SIGINT, note_break, previous_break_, /*unless_ignored=*/true);
  install(SIGTERM, note_termination, previous_terminate_);
  install(SIGHUP, note_termination, previous_hangup_, /*unless_ignored=*/true);
  // A closed pipe and a file size limit then fail the write that meets them, and
  // the run reports that write, instead of a signal ending the program silently.
  install(SIGPIPE, SIG_IGN, previous_pipe_);
  install(SIGXFSZ, SIG_IGN, previous_file_size_);
}

ProcessSignals::~ProcessSignals() {
  sigaction(SIGINT, &previous_break_, nullptr);
  sigaction(SIGTERM, &previous_terminate_, nullptr);
  sigaction(SIGHUP, &previous_hangup_, nullptr);
  sigaction(SIGPIPE, &previous_pipe_, nullptr);
  sigaction(SIGXFSZ, &previous_file_size_, nullptr);
}

bool ProcessSignals::break_requested() const { return break_noted != 0; }

int ProcessSignals::termination_signal() const { return termination_noted; }

void ProcessSignals::end_by_termination_signal() const {
  const int signal_number = termination_noted != 0 ? termination_noted : SIGTERM;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only_this;
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &only_this, nullptr);
  raise(signal_number);
  // Not reached: the default action of SIGTERM and SIGHUP ends the process.
  std::_Exit(128 + signal_number);
}
