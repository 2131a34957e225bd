// The run and the plain ephemeris (--ephemeris): every computed row written beside the
// catalog, in blocks, and a file the run did not complete left empty, whichever file
// failed and whenever; the failure of the ephemeris told as its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "listing/fixed_column_source.h"
#include "run/conversion_run.h"
#include "run/ephemeris_csv.h"
#include "testing/console_texts.h"
#include "testing/fake_stop_requests.h"
#include "testing/memory_file_system.h"
#include "testing/run_test_support.h"

namespace quillmap {

namespace {

constexpr int kRows = 1000;  // about 100 KB of ephemeris: more than one block

CalendarHour hour_of_row(int i) {
  return calendar_hour(2024, 1 + i / (24 * 28), 1 + (i / 24) % 28, i % 24).value();
}

std::string listing_of_rows() {
  std::string listing = "Ephemeris of C\r\n";
  for (int i = 0; i < kRows; ++i) {
    const CalendarHour hour = hour_of_row(i);
    char date[32];
    std::snprintf(date, sizeof date, "%04d %02d %02d %02d", hour.year, hour.month, hour.day,
                  hour.hour);
    listing += listing_line(date, "  6.0000", " +22.8333") + "\r\n";
  }
  return listing;
}

ObservedPlace place_of_row(int i) {
  ObservedPlace place;
  place.ra_hours = 6;
  place.dec_degrees = 22.8333;
  place.earth_distance_au = 1 + i / 1000.0;
  place.sun_distance_au = 2;
  place.elongation_degrees = 120;
  place.phase_angle_degrees = 20;
  place.magnitude = 9.5;
  return place;
}

// The listing's rows, each told to the sink of the request as a place computed from
// elements is: the run's side of the ephemeris, without an orbit.
class ComputingSource : public EphemerisSource {
 public:
  ComputingSource(InputFile& listing, PlaceSink sink) : listing_(listing), sink_(std::move(sink)) {}
  bool at_end() override { return listing_.at_end(); }
  const EphemerisRow* read_row(RowDates dates) override {
    const EphemerisRow* row = listing_.read_row(dates);
    if (row && sink_) {
      sink_(hour_of_row(rows_), place_of_row(rows_));
      ++rows_;
    }
    return row;
  }
  std::uint64_t line_number() const override { return listing_.line_number(); }
  std::optional<Equinox> stated_equinox() override { return listing_.stated_equinox(); }
  RowsLeftOut rows_without_position() const override { return {}; }
  RowsOutsideYears rows_outside_years() const override { return {}; }

 private:
  FixedColumnSource listing_;
  PlaceSink sink_;
  int rows_ = 0;
};

std::string whole_ephemeris() {
  std::string csv(ephemeris_csv_header());
  for (int i = 0; i < kRows; ++i) append_ephemeris_csv_row(csv, hour_of_row(i), place_of_row(i));
  return csv;
}

class ConversionRunEphemerisTest : public ::testing::Test {
 protected:
  ExitStatus run() {
    log_ = RunLog();
    errors_.str("");
    ScriptedConsole console(log_, stops_, {"C", "C"});
    LoggedTones tones(log_);
    const RunPlatform platform{console, tones, files_, stops_, errors_};
    RunOptions options;
    options.ephemeris_path = "E.csv";
    return ConversionRun(platform, options,
                         [](InputFile& listing, const SourceRequest& request, std::string) {
                           return std::make_unique<ComputingSource>(listing,
                                                                    request.computed.told_of_place);
                         })
        .run();
  }
  std::size_t records() const {
    return files_.contents("C.VXC").size() / CatalogFile::kBytesPerRecord;
  }

  MemoryFileSystem files_{1 << 16};
  RunLog log_;
  FakeStopRequests stops_;
  std::ostringstream errors_;
};

TEST_F(ConversionRunEphemerisTest, ACompletedRunWritesEveryRowBesideItsRecord) {
  files_.add_file("C.TXT", listing_of_rows());
  files_.add_file("E.csv", "an older ephemeris");
  EXPECT_EQ(run(), ExitStatus::kCompleted);
  EXPECT_EQ(errors_.str(), "");
  EXPECT_EQ(records(), std::size_t{kRows});
  EXPECT_EQ(files_.contents("E.csv"), whole_ephemeris());
  EXPECT_EQ(files_.open_file_count(), 0);
}

TEST_F(ConversionRunEphemerisTest, AnEphemerisTheRunDidNotCompleteIsLeftEmpty) {
  struct Case {
    const char* what;
    std::string file;
    FileFaults faults;
    std::optional<std::size_t> records;  // whole records kept; nothing: some, not all
    const char* message;                 // the console's, with the file it names
    const char* reason;
    const char* left;  // the ephemeris after the run
  };
  const Case cases[] = {
      // The first block of the ephemeris is written by then.
      {"the catalog fails at its 900th record",
       "C.VXC",
       {.fail_write_call = 900},
       899,
       "UNABLE TO WRITE TO CATALOG C.VXC",
       "quillmap: C.VXC: Input/output error\n",
       ""},
      {"the ephemeris fails at its first block",
       "E.csv",
       {.fail_write_call = 1},
       std::nullopt,
       "UNABLE TO WRITE TO E.csv",
       "quillmap: E.csv: Input/output error\n",
       ""},
      {"the ephemeris fails at its last write",
       "E.csv",
       {.fail_write_call = 2},
       kRows,
       "UNABLE TO WRITE TO E.csv",
       "quillmap: E.csv: Input/output error\n",
       ""},
      {"the ephemeris fills the disk",
       "E.csv",
       {.short_write_call = 2, .short_write_bytes = 100},
       kRows,
       "UNABLE TO WRITE TO E.csv",
       "quillmap: E.csv: No space left on device\n",
       ""},
      {"the ephemeris cannot be opened",
       "E.csv",
       {.fail_open = true},
       0,
       "UNABLE TO WRITE TO E.csv",
       "quillmap: E.csv: Permission denied\n",
       "an older ephemeris"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files_ = MemoryFileSystem(1 << 16);
    files_.add_file("C.TXT", listing_of_rows());
    files_.add_file("E.csv", "an older ephemeris");
    files_.set_faults(c.file, c.faults);
    EXPECT_EQ(run(), ExitStatus::kWriteFailure);
    EXPECT_EQ(log_.events.end()[-2], std::string("row: ") + c.message);
    EXPECT_EQ(errors_.str(), c.reason);
    if (c.records) {
      EXPECT_EQ(records(), *c.records);
    } else {
      EXPECT_GT(records(), 0U);
      EXPECT_LT(records(), std::size_t{kRows});
    }
    EXPECT_EQ(files_.contents("E.csv"), c.left);
    EXPECT_EQ(files_.open_file_count(), 0);
  }
}

TEST_F(ConversionRunEphemerisTest, ATerminationLeavesTheEphemerisEmpty) {
  files_.add_file("C.TXT", listing_of_rows());
  files_.set_faults("C.VXC", {.fail_write_call = 0});
  // The stop is seen at the next row: after the first block was written.
  struct StopAfter : StopRequests {
    explicit StopAfter(const MemoryFileSystem& files) : files_(files) {}
    bool break_requested() const override { return false; }
    int termination_signal() const override { return files_.contents("E.csv").size() > 0 ? 15 : 0; }
    const MemoryFileSystem& files_;
  } stops(files_);
  RunLog log;
  std::ostringstream errors;
  ScriptedConsole console(log, stops_, {"C", "C"});
  LoggedTones tones(log);
  const RunPlatform platform{console, tones, files_, stops, errors};
  RunOptions options;
  options.ephemeris_path = "E.csv";
  ConversionRun run(
      platform, options, [](InputFile& listing, const SourceRequest& request, std::string) {
        return std::make_unique<ComputingSource>(listing, request.computed.told_of_place);
      });
  EXPECT_THROW(run.run(), Terminated);
  EXPECT_GT(records(), 0U);
  EXPECT_LT(records(), std::size_t{kRows});
  EXPECT_EQ(files_.contents("E.csv"), "");
  EXPECT_EQ(files_.open_file_count(), 0);
}

}  // namespace

}  // namespace quillmap
