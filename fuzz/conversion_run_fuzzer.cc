// Runs the whole conversion over an arbitrary listing, with files in memory and a
// scripted console: whatever the listing holds, the run must end through one of its
// regions, with every file closed, a catalog of whole records only, and one line of
// reason on standard error exactly when it failed (or, completed, the warning of an
// empty catalog exactly when it is empty).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "run/conversion_run.h"
#include "testing/memory_file_system.h"
#include "testing/run_test_support.h"

using namespace quillmap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 200'000) return 0;
  const std::string listing(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool comet = data[0] & 1;

  MemoryFileSystem files(1 + data[0] * 16);
  files.add_file("FUZZ.TXT", listing);
  RunLog log;
  FakeStopRequests stops;
  ScriptedConsole console(log, stops, {"fuzz", comet ? "c" : "a"});
  LoggedTones tones(log);
  std::ostringstream errors;
  const ExitStatus status = ConversionRun({console, tones, files, stops, errors}).run();

  // A file of orbital elements, which the run is given no window of rows for, is a usage
  // error once its format is told.
  if (status != ExitStatus::kCompleted && status != ExitStatus::kReadFailure &&
      status != ExitStatus::kWriteFailure && status != ExitStatus::kUsageError) {
    __builtin_trap();
  }
  if (files.open_file_count() != 0) __builtin_trap();
  // Every line on standard error is a reason or a warning about the listing: the
  // failure's reason, or a warning (an equinox a header names, rows left out, an empty
  // catalog).
  std::string reasons = errors.str();
  if (status == ExitStatus::kUsageError) {
    // Its reason, then the hint of every usage error; and no catalog touched.
    constexpr std::string_view kHint = "Try 'quillmap --help'.\n";
    if (!reasons.ends_with(kHint) || files.exists("FUZZ.VXC")) __builtin_trap();
    reasons.resize(reasons.size() - kHint.size());
  }
  if (!reasons.empty() && !reasons.ends_with('\n')) __builtin_trap();
  std::size_t reason_lines = 0;
  for (std::size_t at = 0; at < reasons.size(); at = reasons.find('\n', at) + 1) {
    if (reasons.compare(at, 15, "quillmap: FUZZ.") != 0) __builtin_trap();
    ++reason_lines;
  }
  const std::string catalog = files.contents("FUZZ.VXC");
  // A completed run warns of an empty catalog exactly when its catalog is empty, saying
  // why (no line dated, or every row left out); a failed one gives its reason.
  const bool warned_empty =
      reasons.find("quillmap: FUZZ.TXT: no line dated 2000 to 2199; the catalog is empty\n") !=
          std::string::npos ||
      reasons.find("quillmap: FUZZ.TXT: no row left to write; the catalog is empty\n") !=
          std::string::npos;
  if (status == ExitStatus::kCompleted) {
    if (catalog.empty() != warned_empty) __builtin_trap();
  } else if (reason_lines == 0) {
    __builtin_trap();
  }
  if (catalog.size() % CatalogFile::kBytesPerRecord != 0) __builtin_trap();
  for (std::size_t at = 0; at < catalog.size(); at += CatalogFile::kBytesPerRecord) {
    if (catalog.compare(at + 100, 2, "\r\n") != 0) __builtin_trap();
    if (catalog.compare(at + 96, 4, "2000") != 0 || catalog[at + 87] != 'T') __builtin_trap();
    if (catalog.compare(at + 12, 12, "fuzz        ") != 0) __builtin_trap();
  }
  return 0;
}
