#include "platform/process_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "testing/console_test_support.h"

namespace {

class ProcessSignalsTest : public testing::Test {
 protected:
  void SetUp() override { use_default_stop_signal_actions(); }
};
using ProcessSignalsDeathTest = ProcessSignalsTest;

TEST_F(ProcessSignalsTest, NotesTheBreakAndTheFirstTerminationSignal) {
  const ProcessSignals signals;
  EXPECT_FALSE(signals.break_requested());
  EXPECT_EQ(signals.termination_signal(), 0);
  raise(SIGINT);
  EXPECT_TRUE(signals.break_requested());
  EXPECT_EQ(signals.termination_signal(), 0);
  raise(SIGHUP);
  raise(SIGTERM);
  EXPECT_EQ(signals.termination_signal(), SIGHUP);
}

TEST_F(ProcessSignalsTest, StartsWithoutTheNotesOfAnEarlierObject) {
  {
    const ProcessSignals earlier;
    raise(SIGINT);
    raise(SIGTERM);
  }
  const ProcessSignals signals;
  EXPECT_FALSE(signals.break_requested());
  EXPECT_EQ(signals.termination_signal(), 0);
}

TEST_F(ProcessSignalsTest, PutsBackTheActionsItReplaced) {
  signal(SIGTERM, SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  { const ProcessSignals signals; }
  struct sigaction action {};
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
  sigaction(SIGPIPE, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(ProcessSignalsTest, LeavesIgnoredTheBreakAndHangupThatTheProcessWasStartedWith) {
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  {
    const ProcessSignals signals;
    raise(SIGINT);
    raise(SIGHUP);
    EXPECT_FALSE(signals.break_requested());
    EXPECT_EQ(signals.termination_signal(), 0);
  }
  struct sigaction action {};
  sigaction(SIGHUP, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_IGN);
  use_default_stop_signal_actions();
}

TEST_F(ProcessSignalsTest, AWriteToAClosedPipeFailsInsteadOfEndingTheProcess) {
  const ProcessSignals signals;
  TestPipe pipe;
  pipe.close_reader();
  EXPECT_EQ(write(pipe.write_fd(), "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
}

// Without SA_RESTART a read blocked on an empty pipe returns EINTR, so the
// program gets to check the signal.
TEST_F(ProcessSignalsTest, ASignalWakesABlockedRead) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    const ProcessSignals signals;
    TestPipe pipe;
    char byte;
    ssize_t result;
    int error;
    {
      const RepeatedSignal repeated(signal_number);
      result = read(pipe.read_fd(), &byte, 1);
      error = errno;
    }
    EXPECT_EQ(result, -1) << "signal " << signal_number;
    EXPECT_EQ(error, EINTR) << "signal " << signal_number;
  }
}

TEST_F(ProcessSignalsDeathTest, EndsTheProcessByTheSignalThatArrived) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          const ProcessSignals signals;
          raise(signal_number);
          raise(SIGINT);
          signals.end_by_termination_signal();
        },
        testing::KilledBySignal(signal_number), "")
        << "signal " << signal_number;
  }
}

}  // namespace
