#include "batch/object_catalog.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "base/failure_and_stop.h"
#include "batch/written_files.h"
#include "console/console.h"
#include "elements/elements_table.h"
#include "platform/tones.h"
#include "sources/table_source.h"

namespace quillmap {

namespace {

// The dialogue of one object's run: its two prompts answered by the catalog's name and
// the object's kind, and nothing shown, since a batch's console is its progress line.
class AnsweringConsole : public Console {
 public:
  explicit AnsweringConsole(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  void show(std::string_view) override {}
  void end_row() override {}
  std::string read_line_after(std::string_view) override {
    if (next_ == answers_.size()) throw Failure("standard input", "no answer left");
    return answers_[next_++];
  }

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

// A batch sounds no tone per catalog.
class NoTones : public Tones {
 public:
  void warning_beep() override {}
  void start_completion_tone() override {}
  void wait_until_silent() override {}
};

// An object's table in a batch: its rows, and no note of their computing, which the
// batch tells once for all its objects (`computation_note_of` its elements).
class UnnotedTable : public TableReader {
 public:
  explicit UnnotedTable(std::unique_ptr<ElementsTable> table) : table_(std::move(table)) {}
  const TableRow* next_row() override { return table_->next_row(); }
  std::uint64_t line_number() const override { return table_->line_number(); }
  std::optional<Equinox> equinox() const override { return table_->equinox(); }

 private:
  std::unique_ptr<ElementsTable> table_;
};

// The rows are computed in steps of this many between two looks at the stop requests.
constexpr int kRowsBetweenStopChecks = 256;

}  // namespace

ObjectCatalogs::ObjectCatalogs(FileSystem& files, const StopRequests& stops, RunOptions options,
                               ObjectFilters filters, bool charts, PlaceOfElements place_of)
    : files_(files),
      stops_(stops),
      options_(std::move(options)),
      filters_(std::move(filters)),
      charts_(charts),
      place_of_(std::move(place_of)) {}

CatalogOutcome ObjectCatalogs::filter_rows(const FileObject& object) const {
  ElementsTable table(object.named, *options_.window, place_of_);
  bool any_brighter = false;
  int rows = 0;
  while (const TableRow* row = table.next_row()) {
    if (filters_.row_passes(*row)) return {};
    any_brighter = any_brighter || (row->magnitude && filters_.is_brighter(*row));
    if (++rows % kRowsBetweenStopChecks == 0) throw_if_stop_requested(stops_);
  }
  CatalogOutcome outcome;
  outcome.kind = CatalogOutcome::Kind::kLeftOut;
  outcome.left_out = filters_.row_filter_failed(any_brighter);
  return outcome;
}

CatalogOutcome ObjectCatalogs::write(const FileObject& object, const std::string& name) const {
  if (filters_.has_row_filters()) {
    try {
      CatalogOutcome filtered = filter_rows(object);
      if (filtered.kind != CatalogOutcome::Kind::kWritten) return filtered;
    } catch (const Failure& failure) {
      return CatalogOutcome::failed(failure.what());
    } catch (const std::bad_alloc&) {
      return CatalogOutcome::failed("not enough memory");
    }
  }

  RunOptions options = options_;
  options.base_operand = name;
  if (charts_) options.chart_path = options.catalog_directory.value_or("") + name + ".svg";
  AnsweringConsole console({name, object.comet ? "C" : "A"});
  NoTones tones;
  WrittenFiles files(files_);
  std::ostringstream report;
  // The place's own failure, noted as it passes: the run gives it as the listing's.
  auto orbit_failure = std::make_shared<std::string>();
  const EphemerisWindow window = *options.window;
  const NamedElements& named = object.named;
  const PlaceOfElements& place_of = place_of_;
  const SourceOpener opener = [&named, &place_of, window, orbit_failure](
                                  InputFile&, const SourceRequest&, std::string file_name) {
    PlaceOfElements noting = [&place_of,
                              orbit_failure](const OrbitalElements& elements) -> PlaceAtHour {
      PlaceAtHour place = place_of(elements);
      return [orbit_failure, place](const CalendarHour& utc) {
        try {
          return place(utc);
        } catch (const Failure& failure) {
          *orbit_failure = failure.what();
          throw;
        }
      };
    };
    return std::make_unique<TableSource>(
        std::make_unique<UnnotedTable>(std::make_unique<ElementsTable>(named, window, noting)),
        std::move(file_name));
  };

  CatalogOutcome outcome;
  try {
    ConversionRun run({console, tones, files, stops_, report}, options, opener);
    outcome.status = run.run();
  } catch (const Terminated&) {
    files.remove_written();
    throw;
  } catch (const OperatorBreak&) {
    // The break takes effect once the catalog is closed whole; no chart is begun after it.
    outcome.break_pressed = true;
    outcome.notes = report.str();
    outcome.without_nongravitational = computation_note_of(named.elements).has_value();
    return outcome;
  }
  switch (outcome.status) {
    case ExitStatus::kCompleted:
      outcome.notes = report.str();
      outcome.without_nongravitational = computation_note_of(named.elements).has_value();
      return outcome;
    case ExitStatus::kReadFailure:
      files.remove_written();
      outcome.kind = CatalogOutcome::Kind::kFailed;
      outcome.reason_is_lines = orbit_failure->empty();
      outcome.reason = outcome.reason_is_lines ? report.str() : *orbit_failure;
      return outcome;
    default:
      files.remove_written();
      outcome.kind = CatalogOutcome::Kind::kStopped;
      outcome.reason = report.str();
      outcome.reason_is_lines = true;
      return outcome;
  }
}

}  // namespace quillmap
