#ifndef QUILLMAP_BATCH_BATCH_RUN_H_
#define QUILLMAP_BATCH_BATCH_RUN_H_

#include <ostream>

#include "base/stop_requests.h"
#include "batch/progress_line.h"
#include "elements/elements_table.h"
#include "platform/file_system.h"
#include "run/batch_options.h"
#include "run/conversion_run.h"
#include "run/run_options.h"

namespace quillmap {

// What a batch works with; owned by the caller and outliving the batch.
struct BatchPlatform {
  FileSystem& files;
  const StopRequests& stops;
  std::ostream& error_report;  // the reasons, in the file's order
  std::ostream& output;        // the summary line
  ProgressLine* progress;      // nullptr: no progress line
};

// A catalog for every object of a file of orbital elements (--all): the file is read
// once, in a memory that does not grow with it; each object is named
// (catalog_naming.h), filtered (ObjectFilters), and those its line does not leave out
// are computed by `jobs` threads (a queue of objects, each with its own orbit and
// planets), each catalog written as one run writes it (ObjectCatalogs). Whatever the
// number of threads, the same files are written and the same lines given: a reason
// line for each line refused or object failed, in the file's order, then one summary
// line on `output`. A bad line or a failed orbit is reported and counted and the others
// go on (exit status kObjectsFailed); a catalog that cannot be written (a full disk)
// stops the batch with its reason (kWriteFailure), as does a termination signal or the
// break, with every catalog written so far whole and the one in progress removed.
class BatchRun {
 public:
  // `place_of` computes the places of an orbit (tests give made-up ones).
  BatchRun(const BatchPlatform& platform, RunOptions run_options, BatchOptions options,
           PlaceOfElements place_of = place_of_orbit);

  // Carries out the batch and tells how it ended. Throws Terminated or OperatorBreak,
  // after the summary, when a signal stopped it.
  ExitStatus run();

  // The file written and removed in the directory of the catalogs, before any work,
  // to tell that the catalogs can be written there.
  static constexpr const char* kWritableCheckName = ".quillmap-batch-check";

 private:
  BatchPlatform platform_;
  RunOptions run_options_;
  BatchOptions options_;
  PlaceOfElements place_of_;
};

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_BATCH_RUN_H_
