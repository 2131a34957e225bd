#ifndef QUILLMAP_RUN_EPHEMERIS_CSV_H_
#define QUILLMAP_RUN_EPHEMERIS_CSV_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/calendar.h"
#include "orbit/elements_ephemeris.h"
#include "platform/file_system.h"

namespace quillmap {

// The plain ephemeris (--ephemeris) is comma-separated values as RFC 4180 lays them out,
// a header line first, every field a number or a date (nothing to quote), each line
// ended by a line feed alone, as every other text this program writes: the line-based
// tools read it as it is and every CSV reader takes it.
//
// The header line.
std::string_view ephemeris_csv_header();
// One row appended to `out`: the hour of UTC as YYYY-MM-DDTHH:00:00, the right ascension
// and declination (degrees, 1e-7), the distances from the observer and from the Sun
// (au, 1e-10), the elongation and the phase angle (degrees, 1e-5) and the magnitude
// (0.01; empty when the elements give none).
void append_ephemeris_csv_row(std::string& out, const CalendarHour& utc,
                              const ObservedPlace& place);

// The plain ephemeris beside the catalog. Rows are held as they are computed (they may
// be computed before the file is opened) and written, once it is, in blocks; the run
// writes them where a failure is the catalog's kind of failure, a write. A file not
// finished is cut back to empty, so no part of an ephemeris is left as if it were one.
class EphemerisCsvFile {
 public:
  explicit EphemerisCsvFile(std::string path);
  ~EphemerisCsvFile();
  EphemerisCsvFile(const EphemerisCsvFile&) = delete;
  EphemerisCsvFile& operator=(const EphemerisCsvFile&) = delete;

  const std::string& path() const { return path_; }
  // Holds the row of `place`.
  void add(const CalendarHour& utc, const ObservedPlace& place) {
    append_ephemeris_csv_row(pending_, utc, place);
  }
  // Empties or creates the file, as the catalog is, unless it is one of `kept_intact`,
  // and holds the header before the rows. Throws Failure.
  void open(FileSystem& files, const std::vector<KeptIntactFile>& kept_intact);
  FileIdentity identity() const;
  // Writes the rows held once they fill a block. Throws Failure.
  void write_when_full() {
    if (pending_.size() >= kBlockBytes && file_) write_pending();
  }
  // Writes every row held and closes the file: the ephemeris is whole. Throws Failure.
  void finish();
  // Cuts an open file back to empty and closes it, quietly: the run's failure, or its
  // stop, is the one that counts.
  void discard();

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  void write_pending();

  std::string path_;
  std::string pending_;
  std::unique_ptr<OutputFile> file_;
};

}  // namespace quillmap

#endif  // QUILLMAP_RUN_EPHEMERIS_CSV_H_
