// Quillmap: converts an ephemeris listing NAME.TXT into the Vexol transient catalog
// NAME.VXC, naming the constellation of every position. The operator answers two
// prompts; the exit status tells how the run ended (see ExitStatus). The break and
// the termination signals end the process by their signal once its files are closed
// and the terminal restored.

#include <exception>
#include <iostream>

#include "base/failure_and_stop.h"
#include "console/standard_console.h"
#include "platform/posix_file_system.h"
#include "platform/process_signals.h"
#include "platform/tones.h"
#include "run/conversion_run.h"

int main() {
  ProcessSignals signals;
  try {
    PosixFileSystem files(signals);
    const auto tones = make_standard_tones();
    auto console = make_standard_console(signals);
    try {
      return static_cast<int>(ConversionRun({*console, *tones, files, signals, std::cerr}).run());
    } catch (const OperatorBreak&) {
      console.reset();  // gives the terminal its modes back before the signal ends us
      signals.end_by_break();
    } catch (const Terminated&) {
      console.reset();
      signals.end_by_termination_signal();
    }
  } catch (const std::exception& failure) {
    std::cerr << "quillmap: " << failure.what() << '\n';
  }
  return static_cast<int>(ExitStatus::kUntrappedFailure);
}
