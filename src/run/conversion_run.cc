#include "run/conversion_run.h"

#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "astronomy/precession.h"
#include "base/failure_and_stop.h"
#include "catalog/catalog_record.h"
#include "listing/fixed_column_source.h"
#include "listing/kept_years.h"
#include "run/answer.h"
#include "run/ephemeris_csv.h"
#include "run/file_naming.h"
#include "run/position_naming.h"
#include "run/reason_line.h"
#include "run/run_chart.h"
#include "sources/source_factory.h"
#include "sources/source_request.h"

namespace quillmap {

namespace {

constexpr std::string_view kBanner =
    "Quillmap, Version 5.0 - Builds Vexol Transient Catalogs, Compatible with Vexol Ver. 8";
constexpr std::string_view kBannerSecondLine = "Adds Full Constellation Names (up to 12 letters)";
constexpr std::string_view kBaseNamePrompt =
    "ENTER NAME OF EPHEMERIS FILE TO CONVERT, WITHOUT EXTENSION > ";
constexpr std::string_view kObjectKindPrompt = "Comet or Asteroid? (C/A) > ";
constexpr std::string_view kNotEnoughMemory = "not enough memory";

// Closes the file held by `channel`, if any; the channel is closed afterwards even
// when closing fails, so the finish never closes a file twice.
template <typename File>
void close_channel(std::unique_ptr<File>& channel) {
  if (!channel) return;
  const std::unique_ptr<File> file = std::move(channel);
  file->close();
}

// What the run asks of its source, from its options: with a plain ephemeris, each
// computed place is held for it.
SourceRequest source_request(const RunOptions& options, EphemerisCsvFile* ephemeris) {
  SourceRequest request{options.format, options.object, options.window, {options.site, {}}};
  if (ephemeris) {
    request.computed.told_of_place = [ephemeris](const CalendarHour& utc,
                                                 const ObservedPlace& place) {
      ephemeris->add(utc, place);
    };
  }
  return request;
}

// Runs `read`, a step of reading the listing `file`; running out of memory in it is a
// failure of that file, so its reason names the file rather than std::bad_alloc.
template <typename Read>
auto naming_the_file_out_of_memory(const std::string& file, Read read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    throw Failure(file, std::string(kNotEnoughMemory));
  }
}

}  // namespace

std::unique_ptr<EphemerisSource> open_source_of(InputFile& listing, const SourceRequest& request,
                                                std::string file_name) {
  return open_ephemeris_source(listing, request, std::move(file_name));
}

ConversionRun::ConversionRun(const RunPlatform& platform, const RunOptions& options,
                             SourceOpener open_source)
    : platform_(platform), options_(options), open_source_(std::move(open_source)) {}

ConversionRun::~ConversionRun() = default;

ExitStatus ConversionRun::run() {
  try {
    run_within_regions();
  } catch (const OperatorBreak&) {
    // The break ends the program like the finish, without a message or tone. A
    // failure whose handler it cut short keeps its exit status; otherwise the
    // caller learns of the break, to end the process by it.
    close_files();
    if (status_ == ExitStatus::kCompleted) throw;
  } catch (const Terminated&) {
    close_files();
    throw;
  } catch (const Failure& failure) {
    // Outside every region, or inside a handler: nothing traps it.
    write_reason_line(platform_.error_report, failure.what());
    status_ = ExitStatus::kUntrappedFailure;
  }
  return status_;
}

void ConversionRun::run_within_regions() {
  try {
    if (!refused_as_standard_output()) converse_and_convert();
  } catch (const Failure& failure) {
    handle_failure_of_region(failure);
  } catch (const std::bad_alloc&) {
    fail_for_want_of_memory();
  }
  finish();
}

// Memory that runs out where no reading names the file (the boundary table, the track
// kept for the chart, a reason being worded) goes, like the listing's own reading, to
// a run the listing makes too large: a read failure that names the listing, with the
// whole records written before it kept. Before the listing is named there is no file
// to name: the reason alone, outside every region.
void ConversionRun::fail_for_want_of_memory() {
  if (listing_path_.empty()) {
    write_reason_line(platform_.error_report, kNotEnoughMemory);
    status_ = ExitStatus::kUntrappedFailure;
    return;
  }
  region_ = Region::kRead;
  const std::string& listing = listing_opened_as_.empty() ? listing_path_ : listing_opened_as_;
  handle_failure_of_region(Failure(listing, std::string(kNotEnoughMemory)));
}

// A catalog named by the BASE operand that is the program's own standard output
// (`quillmap PALLAS A > PALLAS.VXC`) is refused before anything is shown: the banner
// and every message would be written into it. A write failure, told by its reason
// line alone. A name that cannot be looked up here is left to the dialogue, which
// refuses it in its own region.
bool ConversionRun::refused_as_standard_output() {
  if (!options_.base_operand) return false;
  std::string name;
  try {
    name = path_for_base_name(
        platform_.files,
        options_.catalog_directory.value_or("") + answer_in(*options_.base_operand), ".VXC");
  } catch (const Failure&) {
    return false;
  }
  const std::optional<FileIdentity> identity = platform_.files.identity_of(name);
  if (!identity) return false;
  for (const KeptIntactFile& stream : platform_.files.standard_streams()) {
    if (stream.identity == *identity && stream.role == "standard output") {
      status_ = ExitStatus::kWriteFailure;
      write_reason_line(platform_.error_report, name, "it is " + stream.role);
      return true;
    }
  }
  return false;
}

// The dialogue and the conversion. The listing is opened and its source told before
// the catalog is opened, so an answer that holds no table never empties a catalog;
// the console shows the same texts in the same order either way.
void ConversionRun::converse_and_convert() {
  Console& console = platform_.console;
  const bool told_before_dialogue = tell_source_before_dialogue();
  show_line(console, kBanner);
  show_line(console, kBannerSecondLine);
  const std::string base_name = answer_in(console.read_line_after(kBaseNamePrompt));
  listing_path_ = options_.listing_file.value_or(base_name + ".TXT");
  catalog_path_ = options_.catalog_directory.value_or("") + base_name + ".VXC";
  object_name_ = base_name;

  region_ = Region::kOpen;
  if (told_before_dialogue) {
    raise_failure_kept_for(Region::kOpen);
  } else {
    open_listing(base_name);
    boundary_table_ = build_boundary_table();
  }

  region_ = Region::kRead;
  if (told_before_dialogue) {
    raise_failure_kept_for(Region::kRead);
  } else {
    open_source();
  }

  region_ = Region::kWrite;
  open_catalog(base_name);
  object_kind_ = object_kind_for(answer_in(console.read_line_after(kObjectKindPrompt)));
  show_line(console, "Working......");

  convert_lines();

  show_line(console, "CONVERSION COMPLETE");
  platform_.tones.start_completion_tone();
}

// When the command line names the listing (-l FILE, or BASE), it is opened and its
// source told before the banner, so that options the file does not take (elements
// without --from and --to) are a usage error before anything is shown, as every other
// usage error is. Any other failure on the way is kept, and raised where the dialogue
// comes to the step that met it: the console shows the same texts either way.
bool ConversionRun::tell_source_before_dialogue() {
  if (!options_.listing_file && !options_.base_operand) return false;
  const std::string base_name = options_.base_operand ? answer_in(*options_.base_operand) : "";
  listing_path_ = options_.listing_file.value_or(base_name + ".TXT");
  try {
    region_ = Region::kOpen;
    open_listing(base_name);
    boundary_table_ = build_boundary_table();
    region_ = Region::kRead;
    open_source();
  } catch (const UsageFailure&) {
    throw;  // in the read region: refused as a usage error
  } catch (const Failure&) {
    kept_failure_ = std::current_exception();
    kept_failure_region_ = region_;
  } catch (const std::bad_alloc&) {
    kept_failure_ = std::current_exception();
    kept_failure_region_ = region_;
  }
  region_ = Region::kNone;
  return true;
}

// Raises the failure kept by tell_source_before_dialogue when it met it in `region`.
void ConversionRun::raise_failure_kept_for(Region region) {
  if (kept_failure_ && kept_failure_region_ == region) {
    std::rethrow_exception(std::exchange(kept_failure_, nullptr));
  }
}

// The listing -l names, used exactly as given ("-" is standard input), else BASE.TXT
// in any case. An empty base name names no file and is refused as one that cannot be
// opened.
void ConversionRun::open_listing(const std::string& base_name) {
  if (options_.listing_file) {
    listing_file_ = *options_.listing_file;
    listing_opened_as_ = path_of_listing_operand(listing_file_);
  } else {
    listing_file_ = path_for_base_name(platform_.files, base_name, ".TXT");
    listing_opened_as_ = listing_file_;
  }
  listing_ = platform_.files.open_for_reading(listing_opened_as_);
}

// Makes the source and has it tell the format, which for a service's answer reads its
// header (asking the equinox it states does that), then asks for the end, which finds
// a table's first row: an answer without a table (an error page, a service's message)
// fails here. The equinox of the positions is then known: --equinox when given, else
// the source's own, else B1875.0.
void ConversionRun::open_source() {
  naming_the_file_out_of_memory(listing_file_, [&] {
    if (options_.ephemeris_path) {
      ephemeris_ = std::make_unique<EphemerisCsvFile>(*options_.ephemeris_path);
    }
    source_ = open_source_(*listing_, source_request(options_, ephemeris_.get()), listing_file_);
    const std::optional<Equinox> stated = source_->stated_equinox();
    equinox_ = options_.equinox.value_or(stated.value_or(kTableEquinox));
    source_->at_end();
  });
}

// Empties or creates the catalog, unless the file it names is the listing or one of
// the standard streams: the console's text would be mixed into the records, or the
// operator's answers emptied. An empty base name names no catalog.
void ConversionRun::open_catalog(const std::string& base_name) {
  std::vector<KeptIntactFile> kept_intact = platform_.files.standard_streams();
  kept_intact.push_back({listing_->identity(), "the listing being read"});
  std::string name = path_for_base_name(
      platform_.files, options_.catalog_directory.value_or("") + base_name, ".VXC");
  auto file = platform_.files.open_for_writing(name, kept_intact);
  kept_intact.push_back({file->identity(), "the catalog being written"});
  kept_from_chart_ = std::move(kept_intact);
  catalog_ = std::make_unique<CatalogFile>(std::move(file), std::move(name));
  // The plain ephemeris beside it, never one of those files.
  if (ephemeris_) {
    ephemeris_->open(platform_.files, kept_from_chart_);
    kept_from_chart_.push_back({ephemeris_->identity(), "the ephemeris being written"});
  }
}

void ConversionRun::convert_lines() {
  region_ = Region::kRead;
  Precession precession(equinox_);
  RowDates dates = precession.reads_dates() ? RowDates::kRequired : RowDates::kSkipped;
  if (options_.chart_path) {
    chart_ = std::make_unique<TrackChart>(chart_title(object_name_), equinox_, boundary_table_);
    if (dates == RowDates::kSkipped) dates = RowDates::kRead;  // the chart's labels
  }
  const CatalogRecordMaker records(object_name_, object_kind_);
  // A fixed-column listing, the usual input and the longest, is read through its own
  // (final) class: its line, row and record then compile into one loop with no virtual
  // call, and the record is made in the catalog's buffer. Any other source is read
  // through the interface. The loop is the same either way.
  bool any_data_line = false;
  if (auto* const listing = dynamic_cast<FixedColumnSource*>(source_.get())) {
    any_data_line = convert_rows(*listing, dates, precession, records);
  } else {
    any_data_line = convert_rows(*source_, dates, precession, records);
  }
  if (ephemeris_) {
    // Its last block and its close are writes, as the catalog's are.
    region_ = Region::kWrite;
    ephemeris_->finish();
    region_ = Region::kRead;
  }
  const bool rows_left_out = warn_of_rows_left_out();
  if (const std::optional<std::string> note = source_->computation_note()) {
    write_reason_line(platform_.error_report, listing_file_, *note);
  }
  if (!any_data_line) {
    // Rows without a position are told above: the catalog is empty because of them,
    // not for want of a dated line.
    write_reason_line(platform_.error_report, listing_file_,
                      rows_left_out ? "no row left to write; the catalog is empty"
                                    : "no line dated 2000 to 2199; the catalog is empty");
  }
}

// Converts the rows of `source` (the run's source_, as its own class or the interface)
// to the end; true when there was a data line. Kept out of line: inlined with the rest
// of the run into main(), the loop took about 11 more instructions a line (callgrind).
template <typename Source>
bool ConversionRun::convert_rows(Source& source, RowDates dates, Precession& precession,
                                 const CatalogRecordMaker& records) {
  bool before_first_data_line = true;
  for (;;) {
    region_ = Region::kRead;
    throw_if_terminated(platform_.stops);
    if (at_end(source)) break;
    const EphemerisRow* const row = read_row(source, dates);
    if (!row) continue;
    if (before_first_data_line) {
      before_first_data_line = false;
      warn_of_equinox_named_in_header();
    }

    region_ = Region::kWrite;
    const ConstellationName constellation = name_of_position(boundary_table_, precession, *row);
    records.make(*row, constellation, catalog_->record_space());
    catalog_->write_record_in_place();
    if constexpr (!std::is_same_v<Source, FixedColumnSource>) {
      // Rows are computed only from elements, never in a listing.
      if (ephemeris_) ephemeris_->write_when_full();
    }
    if (chart_) chart_->add(track_point_of(*row, constellation));
  }
  return !before_first_data_line;
}

template <typename Source>
bool ConversionRun::at_end(Source& source) {
  return naming_the_file_out_of_memory(listing_file_, [&] { return source.at_end(); });
}

// The next line's row. A data line whose record cannot be made fails in the write
// region: the line itself was read.
template <typename Source>
const EphemerisRow* ConversionRun::read_row(Source& source, RowDates dates) {
  try {
    return naming_the_file_out_of_memory(listing_file_, [&] { return source.read_row(dates); });
  } catch (const DataLineFailure&) {
    region_ = Region::kWrite;
    throw;
  }
}

// A listing whose header says its positions are of another equinox, looked up as
// given: the names near a boundary may be the neighbour's. One line on the error
// report says so and how to precess them; nothing else changes.
void ConversionRun::warn_of_equinox_named_in_header() {
  if (options_.equinox) return;
  const std::optional<std::string_view> equinox = source_->equinox_named_in_header();
  if (!equinox) return;
  write_reason_line(platform_.error_report, listing_file_,
                    "the listing says its positions are of equinox " + std::string(*equinox) +
                        "; names are looked up as given; --equinox=" + std::string(*equinox) +
                        " precesses them");
}

// Rows of a table without a readable position are no records: at the end of the
// listing one line tells how many were left out and where the first was. Rows of a
// table dated outside the years a catalog holds (a window of orbital elements reaching
// past them) are told in one line more, how many before and how many after. The run
// still completes.
bool ConversionRun::warn_of_rows_left_out() {
  const auto rows = [](std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
  };
  const EphemerisSource::RowsLeftOut left_out = source_->rows_without_position();
  if (left_out.count != 0) {
    write_reason_line(platform_.error_report, listing_file_,
                      rows(left_out.count) + " without a position left out (first at line " +
                          std::to_string(left_out.first_line) + ")");
  }
  const EphemerisSource::RowsOutsideYears outside = source_->rows_outside_years();
  if (outside.before == 0 && outside.after == 0) return left_out.count != 0;
  std::string told;
  if (outside.before != 0)
    told = rows(outside.before) + " before " + std::to_string(kFirstYearKept);
  if (outside.before != 0 && outside.after != 0) told += " and ";
  if (outside.after != 0) told += rows(outside.after) + " after " + std::to_string(kLastYearKept);
  write_reason_line(platform_.error_report, listing_file_,
                    told + " left out: a catalog holds the years " +
                        std::to_string(kFirstYearKept) + " to " + std::to_string(kLastYearKept));
  return left_out.count != 0;
}

// The one place where a failure becomes the handler of the region in force. The
// handler itself runs outside every region: a failure inside it is not trapped,
// except that the catalog's close is always part of writing it.
void ConversionRun::handle_failure_of_region(const Failure& failure) {
  const Region failed_region = region_;
  region_ = Region::kNone;
  switch (failed_region) {
    case Region::kNone:
      throw;
    case Region::kOpen:
      status_ = ExitStatus::kOpenFailure;
      platform_.tones.warning_beep();
      show_failure("UNABLE TO OPEN ", listing_path_, failure);
      break;
    case Region::kWrite:
      status_ = ExitStatus::kWriteFailure;
      if (catalog_) {
        const std::unique_ptr<CatalogFile> catalog = std::move(catalog_);
        try {
          catalog->close_keeping_whole_records();
        } catch (const Failure&) {
          // Already a write failure: the reason given is the one that came first.
        }
      }
      if (ephemeris_ && failure.file() == ephemeris_->path()) {
        show_failure("UNABLE TO WRITE TO ", ephemeris_->path(), failure);
      } else {
        show_failure("UNABLE TO WRITE TO CATALOG ", catalog_path_, failure);
      }
      break;
    case Region::kRead:
      if (dynamic_cast<const UsageFailure*>(&failure)) {
        // Options that do not fit the file, known once its format is told: a usage
        // error, as on the command line, and nothing was read or written.
        status_ = ExitStatus::kUsageError;
        write_reason_line(platform_.error_report, failure.what());
        platform_.error_report << "Try 'quillmap --help'.\n";
        break;
      }
      status_ = ExitStatus::kReadFailure;
      show_failure("ERROR READING ", listing_path_, failure);
      break;
  }
}

// Shows the region's message and then gives the failure's reason. The reason is
// given also when the message is not shown: after a break (the console stays
// quiet, the exit status is the failure's), and when the console itself cannot be
// written, whose own reason follows when it is another.
void ConversionRun::show_failure(std::string_view message, const std::string& path,
                                 const Failure& failure) {
  try {
    platform_.console.show(message);
    platform_.console.show(path);
    platform_.console.end_row();
  } catch (const OperatorBreak&) {
    report_reason(failure);
    throw;
  } catch (const Failure& console_failure) {
    report_reason(failure);
    if (std::string_view(console_failure.what()) != failure.what()) report_reason(console_failure);
    return;
  }
  report_reason(failure);
}

// Why the run failed, in one line: the file and the system's message, or the
// listing line that cannot be converted. The listing is named as the reasons spell it
// ("-", not the path it was opened by).
void ConversionRun::report_reason(const Failure& failure) {
  std::ostream& report = platform_.error_report;
  if (dynamic_cast<const LineFailure*>(&failure)) {
    const std::uint64_t line = source_ ? source_->line_number() : 0;
    write_reason_line(report, listing_file_,
                      "line " + std::to_string(line) + ": " + failure.what());
  } else if (failure.file().empty()) {
    write_reason_line(report, failure.what());
  } else {
    const bool is_listing = !listing_opened_as_.empty() && failure.file() == listing_opened_as_;
    write_reason_line(report, is_listing ? listing_file_ : failure.file(), failure.reason());
  }
}

// Closes the listing and the catalog, in that order, writes the chart of a completed
// run, and lets a tone still sounding play to its end. A stop that arrives on the way,
// during a close, the chart's write or the tone, still takes effect once the files are
// closed: a termination signal ends the program by that signal, and so does the break
// unless a failure's status is to be given (see run()). No chart is begun after one.
void ConversionRun::finish() {
  close_listing();
  close_catalog();
  // A plain ephemeris not finished is left empty: the run did not complete it.
  if (ephemeris_) ephemeris_->discard();
  throw_if_stop_requested(platform_.stops);
  if (chart_ && status_ == ExitStatus::kCompleted) write_chart();
  platform_.tones.wait_until_silent();
  throw_if_stop_requested(platform_.stops);
}

// After the catalog is complete and closed: a chart that cannot be written changes
// neither the catalog nor the console, whose every message would speak of the
// catalog or the listing, both of which are whole; the reason line and the exit
// status tell of it.
void ConversionRun::write_chart() {
  const std::unique_ptr<TrackChart> chart = std::move(chart_);
  try {
    try {
      write_chart_file(platform_.files, platform_.stops, *options_.chart_path, kept_from_chart_,
                       chart->svg());
    } catch (const std::bad_alloc&) {
      throw Failure(*options_.chart_path, std::string(kNotEnoughMemory));
    }
  } catch (const Failure& failure) {
    status_ = ExitStatus::kChartFailure;
    report_reason(failure);
  }
}

// After the end of the listing a failed close is a read failure; after a handler it
// is not trapped.
void ConversionRun::close_listing() {
  source_.reset();
  try {
    close_channel(listing_);
  } catch (const Failure& failure) {
    handle_failure_of_region(failure);
  }
}

// A failed close of the catalog is a write failure, after completion as after
// another failure: records it held may be lost (a late write error).
void ConversionRun::close_catalog() {
  try {
    close_channel(catalog_);
  } catch (const Failure& failure) {
    region_ = Region::kWrite;
    handle_failure_of_region(failure);
  }
}

void ConversionRun::close_files() {
  source_.reset();
  close_channel(listing_);
  close_channel(catalog_);
  if (ephemeris_) ephemeris_->discard();
}

}  // namespace quillmap
