#include "run/run_chart.h"

#include <memory>

#include "base/failure_and_stop.h"

TrackPoint track_point_of(const EphemerisRow& row, const ConstellationName& constellation) {
  TrackDate date{-1, -1, -1, -1};
  if (row.date) date = {row.date->year, row.date->month, row.date->day, row.date->hour};
  return {row.ra_hours, row.dec_degrees, date, column70_number(row), constellation};
}

void write_chart_file(FileSystem& files, const std::string& path,
                      const std::vector<KeptIntactFile>& kept_intact, std::string_view svg) {
  const std::unique_ptr<OutputFile> file = files.open_for_writing(path, kept_intact);
  try {
    while (!svg.empty()) svg.remove_prefix(file->write(svg));
  } catch (const Failure&) {
    // The start of a chart is no chart: the file is left empty where it can be cut.
    try {
      file->truncate(0);
    } catch (const Failure&) {
      // The write's reason is the one given.
    }
    throw;
  }
  file->close();
}
