#ifndef QUILLMAP_BATCH_OBJECT_CATALOG_H_
#define QUILLMAP_BATCH_OBJECT_CATALOG_H_

#include <string>

#include "base/stop_requests.h"
#include "batch/object_filters.h"
#include "elements/elements_file.h"
#include "elements/elements_table.h"
#include "platform/file_system.h"
#include "run/conversion_run.h"
#include "run/run_options.h"

namespace quillmap {

// What became of one object of a batch.
struct CatalogOutcome {
  enum class Kind {
    kWritten,  // its catalog (and chart) written whole
    kLeftOut,  // no row passed the row filters: `left_out` says which
    kFailed,   // its orbit could not be computed: `reason`; no file left
    kStopped,  // a failure that stops the batch (a full disk): `status`, and `reason`,
               // the lines the run gave; no file of it left
  };
  Kind kind = Kind::kWritten;
  LeftOut left_out = LeftOut::kKept;
  std::string reason;
  // `reason` is the whole lines the run gave on its error report, not a reason alone.
  bool reason_is_lines = false;
  ExitStatus status = ExitStatus::kCompleted;
  // The lines a completed run gave on its error report (rows outside the years kept).
  std::string notes;
  // The break was pressed during the run: the catalog is whole, the batch stops.
  bool break_pressed = false;
  // A comet computed without non-gravitational forces, its elements giving none: the
  // run's own note of it is not given, the batch counts such objects and tells them once.
  bool without_nongravitational = false;

  static CatalogOutcome failed(std::string why) {
    CatalogOutcome outcome;
    outcome.kind = Kind::kFailed;
    outcome.reason = std::move(why);
    return outcome;
  }
};

// Writes the catalog of one object of a batch as one run of the program writes it with
// --object naming that object and BASE its catalog name: a ConversionRun whose dialogue
// is answered by the name and the object's kind (C or A) and shown to no one, whose
// source is the ElementsTable of the object's elements read once from the file. Under
// row filters the object's rows are first computed through the same table, and its
// catalog written only when one passes. Safe to call from several threads at once
// when `files` and `stops` are.
class ObjectCatalogs {
 public:
  // `options`: those of the batch's runs (the listing, the window, --equinox, and the
  // directory of the catalogs); `charts`: a chart NAME.svg beside each catalog.
  // `place_of` computes the places of an orbit (tests give made-up ones); called from
  // several threads at once.
  ObjectCatalogs(FileSystem& files, const StopRequests& stops, RunOptions options,
                 ObjectFilters filters, bool charts, PlaceOfElements place_of = place_of_orbit);

  // Throws Terminated when a termination signal stopped the run (no file of it
  // left), and OperatorBreak when the break stopped the rows' computing.
  CatalogOutcome write(const FileObject& object, const std::string& name) const;

 private:
  // Whether a row passes the filters; throws Failure as the orbit does.
  CatalogOutcome filter_rows(const FileObject& object) const;

  FileSystem& files_;
  const StopRequests& stops_;
  RunOptions options_;
  ObjectFilters filters_;
  bool charts_;
  PlaceOfElements place_of_;
};

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_OBJECT_CATALOG_H_
