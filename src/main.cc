// Quillmap: converts an ephemeris listing NAME.TXT into the Vexol transient catalog
// NAME.VXC, naming the constellation of every position. The operator answers two
// prompts, or gives the answers as operands; the exit status tells how the run ended
// (see ExitStatus). The break and the termination signals end the process by their
// signal once its files are closed and the terminal restored.

#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "base/failure_and_stop.h"
#include "batch/batch_run.h"
#include "batch/progress_line.h"
#include "console/standard_console.h"
#include "platform/descriptor_io.h"
#include "platform/posix_file_system.h"
#include "platform/process_signals.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "platform/tones.h"
#include "run/command_line.h"
#include "run/conversion_run.h"
#include "run/reason_line.h"

using namespace quillmap;

namespace {

// Shows the text of --help or --version; a text that cannot be written all is a
// failure, as a run's console write is.
int show_on_standard_output(std::string_view text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  write_reason_line(std::cerr, "cannot write to standard output");
  return static_cast<int>(ExitStatus::kUntrappedFailure);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int error = open_null_on_closed_standard_streams()) {
    write_reason_line(std::cerr, "/dev/null", std::strerror(error));
    return static_cast<int>(ExitStatus::kUntrappedFailure);
  }
  const CommandLine command_line = parse_command_line({argv + 1, argv + argc});
  switch (command_line.action) {
    case CommandLine::Action::kShowHelp:
      return show_on_standard_output(help_text());
    case CommandLine::Action::kShowVersion:
      return show_on_standard_output(version_text());
    case CommandLine::Action::kUsageError:
      write_reason_line(std::cerr, command_line.usage_error);
      std::cerr << "Try 'quillmap --help'.\n";
      return static_cast<int>(ExitStatus::kUsageError);
    case CommandLine::Action::kConvert:
      break;
  }

  ProcessSignals signals;
  if (command_line.batch) {
    try {
      PosixFileSystem files(signals);
      std::optional<ProgressLine> progress;
      if (!command_line.batch->quiet && is_terminal(STDERR_FILENO)) {
        // The line is only a view of the work: a write that fails is passed over.
        progress.emplace(
            [&signals](const std::string& bytes) {
              try {
                (void)write_all(STDERR_FILENO, bytes, signals, "standard error");
              } catch (const Failure&) {
              } catch (const Terminated&) {
              }
            },
            [] { return std::chrono::steady_clock::now(); });
      }
      return static_cast<int>(
          BatchRun({files, signals, std::cerr, std::cout, progress ? &*progress : nullptr},
                   command_line.run_options, *command_line.batch)
              .run());
    } catch (const OperatorBreak&) {
      signals.end_by_break();
    } catch (const Terminated&) {
      signals.end_by_termination_signal();
    } catch (const std::exception& failure) {
      write_reason_line(std::cerr, failure.what());
    }
    return static_cast<int>(ExitStatus::kUntrappedFailure);
  }
  try {
    PosixFileSystem files(signals);
    const auto tones = make_standard_tones();
    auto console = make_standard_console(signals, command_line.answers);
    try {
      return static_cast<int>(
          ConversionRun({*console, *tones, files, signals, std::cerr}, command_line.run_options)
              .run());
    } catch (const OperatorBreak&) {
      console.reset();  // gives the terminal its modes back before the signal ends us
      signals.end_by_break();
    } catch (const Terminated&) {
      console.reset();
      signals.end_by_termination_signal();
    }
  } catch (const std::exception& failure) {
    write_reason_line(std::cerr, failure.what());
  }
  return static_cast<int>(ExitStatus::kUntrappedFailure);
}
