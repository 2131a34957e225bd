// The terminal console through a real terminal: a child process reads its answers
// on a pseudo-terminal while the test types the keys.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "console/standard_console.h"
#include "platform/process_signals.h"
#include "testing/console_test_support.h"
#include "testing/pty_test_support.h"

namespace {

constexpr int kBrokeOff = 3;
constexpr int kFailed = 4;

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string result;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    result += digits[code >> 4];
    result += digits[code & 15];
  }
  return result;
}

// The child: asks `prompts` questions "Q1> ", "Q2> ", ... on the standard console
// and reports each answer in hex on `report_fd`, one a line, then "BREAK",
// "TERMINATED" or "FAILURE" if a console operation ended that way.
int ask(int report_fd, int prompts) {
  const ProcessSignals signals;
  auto console = make_standard_console(signals);
  const auto report = [report_fd](const std::string& text) {
    const std::string line = text + "\n";
    if (write(report_fd, line.data(), line.size()) < 0) _exit(98);
  };
  try {
    for (int i = 1; i <= prompts; ++i) {
      report(hex(console->read_line_after("Q" + std::to_string(i) + "> ")));
    }
    show_line(*console, "DONE");
  } catch (const OperatorBreak&) {
    report("BREAK");
    return kBrokeOff;
  } catch (const Terminated&) {
    report("TERMINATED");
    console.reset();
    signals.end_by_termination_signal();
  } catch (const Failure&) {
    report("FAILURE");
    return kFailed;
  }
  return 0;
}

std::string answers(const std::vector<std::string>& lines) {
  std::string result;
  for (const std::string& line : lines) result += hex(line) + "\n";
  return result;
}

class TerminalConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!terminal_.unavailable().empty()) GTEST_SKIP() << terminal_.unavailable();
    cooked_modes_ = terminal_.modes();
  }

  // Starts the child asking `prompts` questions.
  void start(int prompts) {
    child_ =
        start_on_terminal(terminal_, [this, prompts] { return ask(report_.write_fd(), prompts); });
    report_.close_writer();
  }
  // Waits for the prompt "Q<number>> " and checks that the terminal is in raw
  // mode while it waits.
  void await_prompt(int number) {
    ASSERT_TRUE(terminal_.screen().wait_for("Q" + std::to_string(number) + "> "))
        << "no prompt " << number << "; the screen shows: " << terminal_.screen().drain();
    EXPECT_TRUE(in_raw_mode(terminal_.modes())) << "at prompt " << number;
  }
  // The child's end: its wait status, with the terminal's modes checked to be the
  // ones it had before the child began.
  int end() {
    const int status = wait_for_end(child_);
    EXPECT_TRUE(same_modes(terminal_.modes(), cooked_modes_))
        << "the terminal's modes are not back";
    return status;
  }

  PseudoTerminal terminal_;
  TestPipe report_;
  termios cooked_modes_{};
  pid_t child_ = -1;
};

TEST_F(TerminalConsoleTest, EditsLinesThroughARealTerminal) {
  start(3);
  await_prompt(1);
  terminal_.type("abc\177d\x1b[De\x1b[A\x1bOP\x1b[15~\001\032\034f\r");
  await_prompt(2);
  EXPECT_EQ(terminal_.screen().came_before(), "abc\b \bd\b \bef\r\n");  // "\n" as CR LF
  // Tab and bytes from 128 up are characters; CR LF is one Enter.
  terminal_.type("\t\xe9\xff\r\n");
  await_prompt(3);
  terminal_.type("\r");
  ASSERT_TRUE(terminal_.screen().wait_for("DONE"));
  const int status = end();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(report_.read_all(), answers({"abef", "\t\xe9\xff", ""}));
}

TEST_F(TerminalConsoleTest, EscAloneRemovesTheWholeLine) {
  start(1);
  await_prompt(1);
  terminal_.type("xyz");
  ASSERT_TRUE(terminal_.screen().wait_for("xyz"));
  terminal_.type("\x1b");
  ASSERT_TRUE(terminal_.screen().wait_for("\b \b\b \b\b \b"));
  terminal_.type("ok\r");
  ASSERT_TRUE(terminal_.screen().wait_for("DONE"));
  end();
  EXPECT_EQ(report_.read_all(), answers({"ok"}));
}

TEST_F(TerminalConsoleTest, KeepsAtMost255BytesAndEchoesNoDroppedKey) {
  start(1);
  await_prompt(1);
  terminal_.type(std::string(300, 'k') + "\x7fq\r");
  ASSERT_TRUE(terminal_.screen().wait_for("DONE"));
  end();
  EXPECT_EQ(report_.read_all(), answers({std::string(254, 'k') + "q"}));
  const std::string shown = terminal_.screen().drain();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 'k'), 255);
}

// SIGSTOP cannot be caught: the terminal stays raw while the child is stopped, and
// a shell may set its own modes meanwhile. On SIGCONT raw mode is set again, and
// the prompt and the answer typed so far are shown again on a new row.
TEST_F(TerminalConsoleTest, OnSigcontThePromptAndTheAnswerAreShownAgain) {
  start(1);
  await_prompt(1);
  terminal_.type("ab");
  ASSERT_TRUE(terminal_.screen().wait_for("ab"));
  kill(child_, SIGSTOP);
  int status = 0;
  waitpid(child_, &status, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  tcsetattr(terminal_.terminal(), TCSANOW, &cooked_modes_);
  kill(child_, SIGCONT);
  ASSERT_TRUE(terminal_.screen().wait_for("\r\nQ1> ab")) << terminal_.screen().drain();
  EXPECT_TRUE(in_raw_mode(terminal_.modes()));
  terminal_.type(
      "\x7f"
      "c\r");
  ASSERT_TRUE(terminal_.screen().wait_for("DONE"));
  end();
  EXPECT_EQ(report_.read_all(), answers({"ac"}));
}

// Starts a child asking two questions on `terminal` and brings it to question
// `prompt` (1 or 2), answering "first" to question 1 on the way. Returns the
// child, or -1 when the prompt did not show.
pid_t start_at_prompt(PseudoTerminal& terminal, TestPipe& report, int prompt) {
  const pid_t child = start_on_terminal(terminal, [&] { return ask(report.write_fd(), 2); });
  report.close_writer();
  if (prompt == 2) {
    if (!terminal.screen().wait_for("Q1> ")) return -1;
    terminal.type("first\r");
  }
  return terminal.screen().wait_for("Q" + std::to_string(prompt) + "> ") ? child : -1;
}

TEST_F(TerminalConsoleTest, CtrlCAtEachPromptBreaksOffAndEndsTheRow) {
  for (const int prompt : {1, 2}) {
    PseudoTerminal terminal;
    TestPipe report;
    const termios before = terminal.modes();
    const pid_t child = start_at_prompt(terminal, report, prompt);
    ASSERT_GT(child, 0) << "at prompt " << prompt;
    terminal.type("ab\x03");
    ASSERT_TRUE(terminal.screen().wait_for("ab\r\n")) << "at prompt " << prompt;
    const int status = wait_for_end(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kBrokeOff) << "at prompt " << prompt;
    EXPECT_TRUE(same_modes(terminal.modes(), before)) << "at prompt " << prompt;
    EXPECT_EQ(report.read_all(), (prompt == 2 ? answers({"first"}) : "") + "BREAK\n");
  }
}

TEST_F(TerminalConsoleTest, ATerminationSignalAtEachPromptEndsTheChildByIt) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    for (const int prompt : {1, 2}) {
      PseudoTerminal terminal;
      TestPipe report;
      const termios before = terminal.modes();
      const pid_t child = start_at_prompt(terminal, report, prompt);
      ASSERT_GT(child, 0) << "at prompt " << prompt;
      terminal.type("partly typed");
      ASSERT_TRUE(terminal.screen().wait_for("partly typed"));
      kill(child, signal_number);
      const int status = wait_for_end(child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
          << "signal " << signal_number << " at prompt " << prompt << ": status " << status;
      EXPECT_TRUE(same_modes(terminal.modes(), before))
          << "signal " << signal_number << " at prompt " << prompt;
      EXPECT_EQ(report.read_all(), (prompt == 2 ? answers({"first"}) : "") + "TERMINATED\n");
    }
  }
}

// With the hangup signal ignored (as under nohup) and the output elsewhere, a
// terminal that hangs up ends the line typed so far, and later lines are empty.
TEST_F(TerminalConsoleTest, AHangupEndsTheLineTypedSoFar) {
  TestPipe shown;
  child_ = start_on_terminal(
      terminal_,
      [this] {
        signal(SIGHUP, SIG_IGN);
        return ask(report_.write_fd(), 2);
      },
      shown.write_fd());
  report_.close_writer();
  shown.close_writer();
  ChildOutput screen(shown.read_fd());
  ASSERT_TRUE(screen.wait_for("Q1> "));
  terminal_.type("par");
  ASSERT_TRUE(screen.wait_for("par"));
  terminal_.hang_up();
  const int status = wait_for_end(child_);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(report_.read_all(), answers({"par", ""}));
  EXPECT_EQ(screen.drain(), "Q1> par\nQ2> \nDONE\n");
}

}  // namespace
