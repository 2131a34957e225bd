/*
 * Turns computed places into CSV text and carries the rows through a memory buffer to a file. Rows
 * gather in pending_ whether or not a file is open; open() puts the header before them and
 * write_pending() empties the buffer into file_. finish() writes the rest and closes, while
 * discard(), also run by the destructor, cuts the file to empty. Both give up file_, so a
 * discard() after finish() leaves the finished file alone.
 */
#include "run/ephemeris_csv.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

constexpr std::string_view kHeader =
    "utc,ra_deg,dec_deg,delta_au,r_au,elongation_deg,phase_deg,magnitude\n";

// `value` with `decimals` decimals, never "-0.000".
void append_fixed(std::string& out, double value, int decimals) {
  char text[64];
  auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    end = text;  // no finite place is this large: left empty rather than wrong
  }
  std::string_view written(text, static_cast<std::size_t>(end - text));
  // Judged on the rounded text: -1e-9 at 7 decimals becomes "-0.0000000" and loses its sign, while
  // "-1.00" holds a 1 and keeps it.
  if (written.starts_with('-') && written.find_first_not_of("-0.") == std::string_view::npos) {
    written.remove_prefix(1);
  }
  out += written;
}

void append_two_digits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string_view ephemeris_csv_header() { return kHeader; }

void append_ephemeris_csv_row(std::string& out, const CalendarHour& utc,
                              const ObservedPlace& place) {
  char year[8];
  const auto year_end = std::to_chars(year, year + sizeof year, utc.year).ptr;
  out.append(year, year_end);
  out += '-';
  append_two_digits(out, utc.month);
  out += '-';
  append_two_digits(out, utc.day);
  out += 'T';
  append_two_digits(out, utc.hour);
  out += ":00:00,";
  // Right ascensions that round up to 360 degrees are 0.
  double ra = place.ra_hours * 15;
  // The limit is half a unit of the 7th decimal below 360: 359.99999996 would otherwise be written
  // as 360.0000000.
  if (ra >= 360 - 0.5e-7) ra = 0;
  append_fixed(out, ra, 7);
  out += ',';
  append_fixed(out, place.dec_degrees, 7);
  out += ',';
  append_fixed(out, place.earth_distance_au, 10);
  out += ',';
  append_fixed(out, place.sun_distance_au, 10);
  out += ',';
  append_fixed(out, place.elongation_degrees, 5);
  out += ',';
  append_fixed(out, place.phase_angle_degrees, 5);
  out += ',';
  if (place.magnitude) append_fixed(out, *place.magnitude, 2);
  out += '\n';
}

EphemerisCsvFile::EphemerisCsvFile(std::string path) : path_(std::move(path)) {}

EphemerisCsvFile::~EphemerisCsvFile() { discard(); }

void EphemerisCsvFile::open(FileSystem& files, const std::vector<KeptIntactFile>& kept_intact) {
  file_ = files.open_for_writing(path_, kept_intact);
  // Rows may be held already, so the header goes in at the front.
  pending_.insert(0, kHeader);
}

FileIdentity EphemerisCsvFile::identity() const {
  return file_ ? file_->identity() : FileIdentity{};
}

void EphemerisCsvFile::write_pending() {
  // write() returns how much it took, which may be a part; callers make sure file_ is set.
  std::string_view rest = pending_;
  while (!rest.empty()) rest.remove_prefix(file_->write(rest));
  pending_.clear();
}

void EphemerisCsvFile::finish() {
  if (!file_) return;
  write_pending();
  // Given up only after the write: if that throws, file_ is still set and discard() can cut the
  // file.
  const std::unique_ptr<OutputFile> file = std::move(file_);
  file->close();
}

void EphemerisCsvFile::discard() {
  pending_.clear();
  if (!file_) return;
  const std::unique_ptr<OutputFile> file = std::move(file_);
  try {
    file->truncate(0);
  } catch (const Failure&) {
    // A pipe or a device cannot be cut: it keeps what it took.
  } catch (const Terminated&) {
    // Already stopping.
  }
  // A separate try, so a file that cannot be cut is still closed.
  try {
    file->close();
  } catch (const Failure&) {
  } catch (const Terminated&) {
  }
}

}  // namespace quillmap
