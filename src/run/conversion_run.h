#ifndef QUILLMAP_RUN_CONVERSION_RUN_H_
#define QUILLMAP_RUN_CONVERSION_RUN_H_

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "astronomy/equinox.h"
#include "astronomy/precession.h"
#include "base/failure_and_stop.h"
#include "base/stop_requests.h"
#include "catalog/catalog_file.h"
#include "console/console.h"
#include "constellation/boundary_table.h"
#include "platform/file_system.h"
#include "platform/tones.h"

// How a run ended, as the program's exit status.
enum class ExitStatus {
  kCompleted = 0,         // "CONVERSION COMPLETE"
  kOpenFailure = 1,       // "UNABLE TO OPEN "
  kWriteFailure = 2,      // "UNABLE TO WRITE TO CATALOG "
  kReadFailure = 3,       // "ERROR READING "
  kUntrappedFailure = 4,  // a failure outside every region
  kUsageError = 64,       // arguments that cannot be read (EX_USAGE): nothing ran
};

// What a run works with; owned by the caller and outliving the run.
struct RunPlatform {
  Console& console;
  Tones& tones;
  FileSystem& files;
  const StopRequests& stops;
  std::ostream& error_report;
};

// One whole run of the program: the banner, the dialogue, the listing converted
// line by line into the catalog, and the common finish. Any failure inside one of
// the three failure regions ends the run through that region's handler, which
// shows its message and then gives the reason in one line on `error_report`:
// "quillmap: FILE: REASON". A failure outside every region gives only that line.
class ConversionRun {
 public:
  // Looks the positions up as referred to `equinox`: precessed to the table's
  // B1875.0 unless they already are.
  explicit ConversionRun(const RunPlatform& platform, const Equinox& equinox = kTableEquinox);
  ~ConversionRun();

  // Carries out the run and tells how it ended. With every file closed, throws
  // Terminated when a termination signal stopped it, and OperatorBreak when the
  // operator's break ended it (except inside a failure handler: the failure's
  // status is returned).
  ExitStatus run();

 private:
  // The region in force decides what a failure does.
  enum class Region { kNone, kOpen, kWrite, kRead };

  void run_within_regions();
  void converse_and_convert();
  void open_catalog();
  void convert_lines();
  void warn_of_stated_equinox(std::string_view equinox);
  void handle_failure_of_region(const Failure& failure);
  void show_failure(std::string_view message, const std::string& path, const Failure& failure);
  void report_reason(const Failure& failure);
  void finish();
  void close_listing();
  void close_catalog();
  void close_files();

  RunPlatform platform_;
  Region region_ = Region::kNone;
  ExitStatus status_ = ExitStatus::kCompleted;

  std::string listing_path_;  // as typed, for the messages
  std::string catalog_path_;
  std::string listing_file_;               // as the file system spells it, for the reasons
  std::uint64_t listing_line_number_ = 0;  // of the line being read or converted
  std::string object_name_;
  std::string object_kind_;
  BoundaryTable boundary_table_;
  Precession precession_;
  std::unique_ptr<InputFile> listing_;    // channel 1
  std::unique_ptr<CatalogFile> catalog_;  // channel 2
};

#endif  // QUILLMAP_RUN_CONVERSION_RUN_H_
