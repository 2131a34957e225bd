// The break and the termination signals reaching the built program while it converts.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/process_signals.h"
#include "testing/console_texts.h"
#include "testing/program_test_support.h"
#include "testing/pty_test_support.h"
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
  for (int signal_number : ProcessSignals::kTerminationSignals) {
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
    EXPECT_EQ(dir.read("PIPE.VXC").size(), 3 * 102u) << "signal " << signal_number;
    EXPECT_FALSE(result.output.ends_with(console_text::kComplete + "\n")) << result.output;
  }
}

std::string dated_line(int hour) {
  char date[32];
  std::snprintf(date, sizeof date, "2024 03 15 %02d", hour % 24);
  return listing_line(date, "  6.0000", " +22.8333") + "\r\n";
}

// SIGINT is the operator's break: the loop goes on to the end of the listing and
// the program then ends quietly, without "CONVERSION COMPLETE", by SIGINT.
TEST(ProgramSignals, TheBreakDuringTheLoopConvertsTheRestOfTheListing) {
  ScratchDirectory dir;
  const ProgramOnAPipe run(dir);
  ASSERT_TRUE(run.hand_over(dated_line(6)));
  EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 102));
  ::kill(run.program.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(run.hand_over(dated_line(7)));
  ::close(run.writer);
  const ProgramResult result = wait_for(run.program);
  EXPECT_EQ(result.signal_number, SIGINT);
  EXPECT_EQ(dir.read("PIPE.VXC").size(), 2 * 102u);
  EXPECT_TRUE(result.output.ends_with(console_text::kWorking + "\n")) << result.output;
}

// A second break while the first is pending stops the run at once while it waits
// for the listing: the program ends by SIGINT with the records written so far.
TEST(ProgramSignals, ASecondBreakStopsTheRunWhileItWaitsForTheListing) {
  ScratchDirectory dir;
  const ProgramOnAPipe run(dir);
  ASSERT_TRUE(run.hand_over(dated_line(6)));
  EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 102));
  ::kill(run.program.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(run.program.pid, SIGINT);
  const int status = wait_for_end(run.program.pid);
  ::close(run.writer);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  EXPECT_EQ(dir.read("PIPE.VXC").size(), 102u);
  EXPECT_TRUE(dir.read(".stdout").ends_with(console_text::kWorking + "\n")) << dir.read(".stdout");
}

// The same while the listing is still being opened (a named pipe nobody writes
// to yet): the catalog is never created.
TEST(ProgramSignals, ASecondBreakStopsTheRunWhileTheListingIsOpened) {
  ScratchDirectory dir;
  const std::filesystem::path fifo = dir / "PIPE.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const StartedProgram program = start_program(dir, "PIPE\nC\n");
  for (int i = 0; i < 1000 && !dir.read(".stdout").ends_with("> PIPE\n"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(program.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(program.pid, SIGINT);
  const int status = wait_for_end(program.pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  EXPECT_FALSE(dir.exists("PIPE.VXC"));
}

// A listing that never ends, fed as fast as the program takes it: a second break,
// SIGQUIT (Ctrl+\\ while the loop runs) or SIGTERM stops the loop at a record
// boundary, so the catalog holds whole records only, and the program ends by the
// signal.
TEST(ProgramSignals, AStopDuringALongLoopKeepsWholeRecordsOnly) {
  struct Case {
    std::vector<int> signals;
    int ends_by;
  };
  const Case cases[] = {{{SIGINT, SIGINT}, SIGINT}, {{SIGQUIT}, SIGQUIT}, {{SIGTERM}, SIGTERM}};
  for (const Case& stop : cases) {
    ScratchDirectory dir;
    const ProgramOnAPipe run(dir);
    std::string block;
    for (int hour = 0; hour < 200; ++hour) block += dated_line(hour);
    std::thread feeder([&run, &block] {
      while (run.hand_over(block)) {
      }
    });
    EXPECT_TRUE(wait_for_size(dir / "PIPE.VXC", 100 * 102));
    for (const int signal_number : stop.signals) {
      ::kill(run.program.pid, signal_number);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const int status = wait_for_end(run.program.pid);
    feeder.join();  // its writes fail once the program has ended
    ::close(run.writer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.ends_by)
        << "ends by " << stop.ends_by << ": status " << status;
    const std::uintmax_t size = dir.size("PIPE.VXC");
    EXPECT_GE(size, 100 * 102u);
    EXPECT_EQ(size % 102, 0u) << "ends by " << stop.ends_by << ": " << size << " bytes";
    EXPECT_TRUE(dir.read(".stdout").ends_with(console_text::kWorking + "\n"))
        << dir.read(".stdout");
  }
}

}  // namespace
