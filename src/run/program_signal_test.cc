// Termination signals reaching the built program while it converts.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "testing/program_test_support.h"
#include "testing/run_test_support.h"

namespace {

// Waits, a bounded time, until `path` holds at least `bytes` bytes.
bool wait_for_size(const std::filesystem::path& path, std::uintmax_t bytes) {
  for (int i = 0; i < 1000; ++i) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) >= bytes && !error) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The program started on a listing PIPE.TXT that is a named pipe, and the pipe's
// writing end, through which the test hands it lines when it chooses.
struct ProgramOnAPipe {
  explicit ProgramOnAPipe(const ScratchDirectory& dir) {
    ::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path fifo = dir / "PIPE.TXT";
    if (::mkfifo(fifo.c_str(), 0600) != 0) std::abort();
    program = start_program(dir, "PIPE\nC\n");
    writer = ::open(fifo.c_str(), O_WRONLY);
  }
  bool hand_over(const std::string& lines) const {
    return ::write(writer, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  }

  StartedProgram program;
  int writer = -1;
};

// The listing is a pipe that delivers three lines and then nothing more: the
// program waits inside the loop when the signal arrives. It must end by that
// signal, with the three records in the catalog and nothing partial.
TEST(ProgramSignals, ATerminationSignalDuringTheLoopEndsTheProgramCleanly) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    ScratchDirectory dir;
    const ProgramOnAPipe run(dir);
    std::string lines;
    for (int i = 0; i < 3; ++i) {
      lines += listing_line("2024 03 15 0" + std::to_string(i), "  6.0000", " +22.8333") + "\r\n";
    }
    ASSERT_TRUE(run.hand_over(lines));
    EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 3 * 102));
    ::kill(run.program.pid, signal_number);
    const ProgramResult result = wait_for(run.program);
    ::close(run.writer);
    EXPECT_EQ(result.signal_number, signal_number);
    EXPECT_EQ(dir.read("PIPE.VXC").size(), 3 * 102u);
    EXPECT_FALSE(result.output.ends_with("CONVERSION COMPLETE\n")) << result.output;
  }
}

// SIGINT is the operator's break: the loop goes on to the end of the listing and
// the program then ends quietly, with status 0 and without "CONVERSION COMPLETE".
TEST(ProgramSignals, TheBreakDuringTheLoopConvertsTheRestOfTheListing) {
  ScratchDirectory dir;
  const ProgramOnAPipe run(dir);
  const std::string line = listing_line("2024 03 15 06", "  6.0000", " +22.8333") + "\r\n";
  ASSERT_TRUE(run.hand_over(line));
  EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 102));
  ::kill(run.program.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(run.hand_over(line));
  ::close(run.writer);
  const ProgramResult result = wait_for(run.program);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read("PIPE.VXC").size(), 2 * 102u);
  EXPECT_TRUE(result.output.ends_with("Working......\n")) << result.output;
}

}  // namespace
