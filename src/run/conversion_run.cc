#include "run/conversion_run.h"

#include "base/failure_and_stop.h"
#include "catalog/catalog_record.h"
#include "constellation/constellation_lookup.h"
#include "listing/listing_line.h"
#include "listing/listing_reader.h"
#include "run/answer.h"
#include "run/file_naming.h"

namespace {

constexpr std::string_view kBanner =
    "Quillmap, Version 5.0 - Builds Vexol Transient Catalogs, Compatible with Vexol Ver. 8";
constexpr std::string_view kBannerSecondLine = "Adds Full Constellation Names (up to 12 letters)";
constexpr std::string_view kBaseNamePrompt =
    "ENTER NAME OF EPHEMERIS FILE TO CONVERT, WITHOUT EXTENSION > ";
constexpr std::string_view kObjectKindPrompt = "Comet or Asteroid? (C/A) > ";

// Closes the file held by `channel`, if any; the channel is closed afterwards even
// when closing fails, so the finish never closes a file twice.
template <typename File>
void close_channel(std::unique_ptr<File>& channel) {
  if (!channel) return;
  const std::unique_ptr<File> file = std::move(channel);
  file->close();
}

}  // namespace

ConversionRun::ConversionRun(const RunPlatform& platform) : platform_(platform) {}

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
    platform_.error_report << "quillmap: " << failure.what() << '\n';
    status_ = ExitStatus::kUntrappedFailure;
  }
  return status_;
}

void ConversionRun::run_within_regions() {
  try {
    converse_and_convert();
  } catch (const Failure&) {
    handle_failure_of_region();
  }
}

void ConversionRun::converse_and_convert() {
  Console& console = platform_.console;
  show_line(console, kBanner);
  show_line(console, kBannerSecondLine);
  const std::string base_name = answer_in(console.read_line_after(kBaseNamePrompt));
  listing_path_ = base_name + ".TXT";
  catalog_path_ = base_name + ".VXC";
  object_name_ = base_name;

  region_ = Region::kOpen;
  listing_ = platform_.files.open_for_reading(path_to_open(listing_path_));
  boundary_table_ = build_boundary_table();

  region_ = Region::kWrite;
  catalog_ = std::make_unique<CatalogFile>(
      platform_.files.open_for_writing(path_to_open(catalog_path_), listing_->identity()));
  object_kind_ = object_kind_for(answer_in(console.read_line_after(kObjectKindPrompt)));
  show_line(console, "Working......");

  convert_lines();

  show_line(console, "CONVERSION COMPLETE");
  platform_.tones.start_completion_tone();
  finish();
}

void ConversionRun::convert_lines() {
  ListingReader listing(*listing_);
  for (;;) {
    region_ = Region::kRead;
    throw_if_terminated(platform_.stops);
    if (listing.at_end()) return;
    const ListingLine line(listing.read_line());
    if (!is_data_line(line)) continue;

    region_ = Region::kWrite;
    const ConstellationName constellation = find_constellation(line, boundary_table_);
    catalog_->write_record(build_record(line, object_name_, object_kind_, constellation));
  }
}

// The one place where a failure becomes the handler of the region in force. The
// handler itself runs outside every region: a failure inside it is not trapped.
void ConversionRun::handle_failure_of_region() {
  const Region failed_region = region_;
  region_ = Region::kNone;
  switch (failed_region) {
    case Region::kNone:
      throw;
    case Region::kOpen:
      status_ = ExitStatus::kOpenFailure;
      platform_.tones.warning_beep();
      show_failure("UNABLE TO OPEN ", listing_path_);
      break;
    case Region::kWrite:
      status_ = ExitStatus::kWriteFailure;
      if (catalog_) {
        const std::unique_ptr<CatalogFile> catalog = std::move(catalog_);
        catalog->close_keeping_whole_records();
      }
      show_failure("UNABLE TO WRITE TO CATALOG ", catalog_path_);
      break;
    case Region::kRead:
      status_ = ExitStatus::kReadFailure;
      show_failure("ERROR READING ", listing_path_);
      break;
  }
  finish();
}

void ConversionRun::show_failure(std::string_view message, const std::string& path) {
  platform_.console.show(message);
  platform_.console.show(path);
  platform_.console.end_row();
}

// Closes the listing and the catalog, in that order, and lets a tone still
// sounding play to its end.
void ConversionRun::finish() {
  close_files();
  platform_.tones.wait_until_silent();
}

void ConversionRun::close_files() {
  close_channel(listing_);
  close_channel(catalog_);
}
