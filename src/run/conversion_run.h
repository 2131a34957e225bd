#ifndef QUILLMAP_RUN_CONVERSION_RUN_H_
#define QUILLMAP_RUN_CONVERSION_RUN_H_

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "base/failure_and_stop.h"
#include "base/stop_requests.h"
#include "catalog/catalog_file.h"
#include "chart/track_chart.h"
#include "console/console.h"
#include "constellation/boundary_table.h"
#include "listing/ephemeris_row.h"
#include "listing/ephemeris_source.h"
#include "platform/file_system.h"
#include "platform/tones.h"
#include "run/run_options.h"
#include "sources/source_request.h"

namespace quillmap {

class Precession;
class EphemerisCsvFile;

// How a run ended, as the program's exit status.
enum class ExitStatus {
  kCompleted = 0,         // "CONVERSION COMPLETE"
  kOpenFailure = 1,       // "UNABLE TO OPEN "
  kWriteFailure = 2,      // "UNABLE TO WRITE TO CATALOG "
  kChartFailure = 2,      // the chart (--chart) not written, the catalog whole: no message
  kReadFailure = 3,       // "ERROR READING "
  kUntrappedFailure = 4,  // a failure outside every region
  kObjectsFailed = 5,     // a batch (--all): objects refused or failed, the others written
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

// Makes the source of the rows of the opened listing, as `request` asks; `file_name` is
// the listing as the reasons spell it. May read the listing (to tell its format).
using SourceOpener = std::function<std::unique_ptr<EphemerisSource>(
    InputFile& listing, const SourceRequest& request, std::string file_name)>;

// The program's sources: open_ephemeris_source, the one road every format is read by.
std::unique_ptr<EphemerisSource> open_source_of(InputFile& listing, const SourceRequest& request,
                                                std::string file_name);

// One whole run of the program: the banner, the dialogue, the listing converted
// line by line into the catalog, and the common finish. Any failure inside one of
// the three failure regions ends the run through that region's handler, which
// shows its message and then gives the reason in one line on `error_report`:
// "quillmap: FILE: REASON". A failure outside every region gives only that line.
// The source is opened, and its format told, before the catalog: a listing that
// cannot be read as any format (an error page, a JSON error, a file with no table)
// fails in the read region with the catalog not yet touched. Running out of memory
// while reading is a read failure of the listing, "not enough memory". Rows the
// source leaves out for want of a position are told in one warning line at the end.
// With a chart asked for, each record is added to it as it is written, and the chart
// is written once the conversion is complete and the catalog closed; a chart that
// cannot be written gives only the reason line, and the catalog stays as it is.
class ConversionRun {
 public:
  // Converts as `options` say, reading the listing through the source `open_source`
  // makes.
  explicit ConversionRun(const RunPlatform& platform, const RunOptions& options = {},
                         SourceOpener open_source = open_source_of);
  ~ConversionRun();

  // Carries out the run and tells how it ended. With every file closed, throws
  // Terminated when a termination signal stopped it (one that arrives during the
  // final closes or the chart's write included), and OperatorBreak when the
  // operator's break ended it (except inside a failure handler: the failure's
  // status is returned).
  ExitStatus run();

 private:
  // The region in force decides what a failure does.
  enum class Region { kNone, kOpen, kWrite, kRead };

  void run_within_regions();
  void fail_for_want_of_memory();
  bool refused_as_standard_output();
  void converse_and_convert();
  bool tell_source_before_dialogue();
  void raise_failure_kept_for(Region region);
  void open_listing(const std::string& base_name);
  void open_source();
  void open_catalog(const std::string& base_name);
  void convert_lines();
  template <typename Source>
  [[gnu::noinline]] bool convert_rows(Source& source, RowDates dates, Precession& precession,
                                      const CatalogRecordMaker& records);
  template <typename Source>
  bool at_end(Source& source);
  template <typename Source>
  const EphemerisRow* read_row(Source& source, RowDates dates);
  void warn_of_equinox_named_in_header();
  // Tells on standard error of the rows the source left out; true when it left out
  // rows without a position.
  bool warn_of_rows_left_out();
  void handle_failure_of_region(const Failure& failure);
  void show_failure(std::string_view message, const std::string& path, const Failure& failure);
  void report_reason(const Failure& failure);
  void finish();
  void close_listing();
  void close_catalog();
  void close_files();
  void write_chart();

  RunPlatform platform_;
  RunOptions options_;
  SourceOpener open_source_;
  Region region_ = Region::kNone;
  ExitStatus status_ = ExitStatus::kCompleted;

  std::string listing_path_;  // as typed, for the messages
  std::string catalog_path_;
  std::string listing_file_;       // as the file system spells it, for the reasons
  std::string listing_opened_as_;  // the path opened: "/dev/stdin" for "-"
  std::string object_name_;
  std::string object_kind_;
  BoundaryTable boundary_table_;
  std::unique_ptr<InputFile> listing_;           // channel 1
  std::unique_ptr<EphemerisSource> source_;      // reads listing_
  Equinox equinox_ = kTableEquinox;              // of the positions, once the source is told
  std::unique_ptr<CatalogFile> catalog_;         // channel 2
  std::unique_ptr<EphemerisCsvFile> ephemeris_;  // with --ephemeris, from the source on
  // Not to be emptied by the chart: the listing and the catalog, with the standard
  // streams.
  std::vector<KeptIntactFile> kept_from_chart_;
  std::unique_ptr<TrackChart> chart_;  // with --chart, from the first line on
  // A failure met before the dialogue, and the region it is raised in.
  std::exception_ptr kept_failure_;
  Region kept_failure_region_ = Region::kNone;
};

}  // namespace quillmap

#endif  // QUILLMAP_RUN_CONVERSION_RUN_H_
