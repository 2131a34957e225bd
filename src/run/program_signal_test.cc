// Termination signals reaching the built program while it converts.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "run/program_test_support.h"
#include "run/run_test_support.h"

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

// The listing is a pipe that delivers three lines and then nothing more: the
// program waits inside the loop when the signal arrives. It must end by that
// signal, with the three records in the catalog and nothing partial.
TEST(ProgramSignals, ATerminationSignalDuringTheLoopEndsTheProgramCleanly) {
  ::signal(SIGPIPE, SIG_IGN);
  for (int signal_number : {SIGTERM, SIGHUP}) {
    ScratchDirectory dir;
    const std::filesystem::path fifo = dir / "PIPE.TXT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const StartedProgram program = start_program(dir, "PIPE\nC\n");
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::string lines;
    for (int i = 0; i < 3; ++i) {
      lines += listing_line("2024 03 15 0" + std::to_string(i), "  6.0000", " +22.8333") + "\r\n";
    }
    ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 3 * 102));
    ::kill(program.pid, signal_number);
    const ProgramResult result = wait_for(program);
    ::close(fd);
    EXPECT_EQ(result.signal_number, signal_number);
    EXPECT_EQ(dir.read("PIPE.VXC").size(), 3 * 102u);
    EXPECT_FALSE(result.output.ends_with("CONVERSION COMPLETE\n")) << result.output;
  }
}

// SIGINT is the operator's break: the loop goes on to the end of the listing and
// the program then ends quietly, with status 0 and without "CONVERSION COMPLETE".
TEST(ProgramSignals, TheBreakDuringTheLoopConvertsTheRestOfTheListing) {
  ::signal(SIGPIPE, SIG_IGN);
  ScratchDirectory dir;
  const std::filesystem::path fifo = dir / "PIPE.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const StartedProgram program = start_program(dir, "PIPE\nC\n");
  const int fd = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string line = listing_line("2024 03 15 06", "  6.0000", " +22.8333") + "\r\n";
  ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 102));
  ::kill(program.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(fd);
  const ProgramResult result = wait_for(program);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read("PIPE.VXC").size(), 2 * 102u);
  EXPECT_TRUE(result.output.ends_with("Working......\n")) << result.output;
}

}  // namespace
