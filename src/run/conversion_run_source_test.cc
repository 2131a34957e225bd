// The run and its source: the source told before the catalog is touched, rows left out
// for want of a position, running out of memory while reading, how a position is named,
// and the ends of the run that a termination signal may still cut.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/equinox.h"
#include "listing/fixed_column_source.h"
#include "run/conversion_run.h"
#include "testing/console_texts.h"
#include "testing/memory_file_system.h"
#include "testing/run_test_support.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

using Events = std::vector<std::string>;

const Events kDialogueToTheListing = {"row: " + console_text::kBanner,
                                      "row: " + console_text::kBannerSecondLine,
                                      "prompt: " + console_text::kBaseNamePrompt + "C"};

std::string dated_line(int hour, std::string_view ra = "  6.0000",
                       std::string_view dec = " +22.8333") {
  char date[32];
  std::snprintf(date, sizeof date, "2024 01 01 %02d", hour);
  return listing_line(date, ra, dec) + "\r\n";
}

std::string listing_of(int count) {
  std::string listing = "Ephemeris of C\r\n";
  for (int i = 0; i < count; ++i) listing += dated_line(i);
  return listing;
}

// A fixed-column listing read as it stands, with faults of its own: the rows it says it
// left out, and running out of memory at the chosen question.
class FakeSource : public EphemerisSource {
 public:
  struct Faults {
    RowsLeftOut left_out{};
    RowsOutsideYears outside_years{};
    bool out_of_memory_when_told = false;
    int out_of_memory_at_row = 0;  // this read_row call (from 1, a line each) runs out of memory
    bool out_of_memory_when_counted = false;  // when asked for the rows left out, at the end
  };
  FakeSource(InputFile& listing, const Faults& faults) : listing_(listing), faults_(faults) {}

  bool at_end() override { return listing_.at_end(); }
  const EphemerisRow* read_row(RowDates dates) override {
    if (++rows_asked_ == faults_.out_of_memory_at_row) throw std::bad_alloc();
    return listing_.read_row(dates);
  }
  std::uint64_t line_number() const override { return listing_.line_number(); }
  std::optional<Equinox> stated_equinox() override {
    if (faults_.out_of_memory_when_told) throw std::bad_alloc();
    return listing_.stated_equinox();
  }
  RowsLeftOut rows_without_position() const override {
    if (faults_.out_of_memory_when_counted) throw std::bad_alloc();
    return faults_.left_out;
  }
  RowsOutsideYears rows_outside_years() const override { return faults_.outside_years; }

 private:
  FixedColumnSource listing_;
  Faults faults_;
  int rows_asked_ = 0;
};

class ConversionRunSourceTest : public ::testing::Test {
 protected:
  // Runs through the program's own sources unless `open_source` is given.
  ExitStatus run_with(const RunOptions& options, std::deque<std::string> answers = {"C", "C"},
                      SourceOpener open_source = nullptr) {
    log_ = RunLog();
    errors_.str("");
    ScriptedConsole console(log_, stops_, std::move(answers));
    LoggedTones tones(log_);
    const RunPlatform platform{console, tones, files_, stops_, errors_};
    if (!open_source) return ConversionRun(platform, options).run();
    return ConversionRun(platform, options, std::move(open_source)).run();
  }
  ExitStatus run_with_faults(const FakeSource::Faults& faults) {
    return run_with({}, {"C", "C"},
                    [faults](InputFile& listing, const SourceRequest&, std::string) {
                      return std::make_unique<FakeSource>(listing, faults);
                    });
  }
  std::size_t records() const {
    return files_.contents("C.VXC").size() / CatalogFile::kBytesPerRecord;
  }

  MemoryFileSystem files_{1000};
  RunLog log_;
  FakeStopRequests stops_;
  std::ostringstream errors_;
};

// An answer that holds no table is refused before the catalog is opened: the catalog
// already there keeps every byte, and the second prompt is never shown.
TEST_F(ConversionRunSourceTest, AnAnswerWithoutATableLeavesTheCatalogAsItWas) {
  // Miriade's answer of today for two targets: the second table is the first's, renamed.
  std::string two_targets = source_file("data/miriade/miriade_3552_votable_1.4.xml");
  const std::size_t table = two_targets.find("    <vot:TABLE ");
  const std::size_t table_end = two_targets.find("</vot:TABLE>\n") + 13;
  std::string second = two_targets.substr(table, table_end - table);
  second.replace(second.find("Don Quixote"), 11, "Eros");
  two_targets.insert(table_end, second);
  const struct {
    const char* what;
    std::string answer;
    std::string reason;
  } cases[] = {
      {"an API error", "{\"error\": \"No matches found.\"}", "No matches found."},
      {"not the API's answer", "{\"result\": 1}", "not a Horizons API answer"},
      {"a Miriade answer of two targets", two_targets,
       "an answer of several targets (Don Quixote, Eros): --object=NAME selects one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files_.add_file("C.TXT", c.answer);
    files_.add_file("C.VXC", std::string(6222, 'r'));
    EXPECT_EQ(run_with({}), ExitStatus::kReadFailure);
    Events expected = kDialogueToTheListing;
    expected.push_back("row: " + console_text::kErrorReading + "C.TXT");
    expected.push_back("silence");
    EXPECT_EQ(log_.events, expected);
    EXPECT_EQ(errors_.str(), "quillmap: C.TXT: " + c.reason + "\n");
    EXPECT_EQ(files_.contents("C.VXC"), std::string(6222, 'r'));
    EXPECT_EQ(files_.open_file_count(), 0);
  }
}

// `quillmap C A > C.VXC`: the catalog the operand names is the console's own output,
// refused before the banner would be written into it, with the reason line alone. A
// catalog typed at the prompt is refused when it is opened, as before.
TEST_F(ConversionRunSourceTest, ACatalogOperandThatIsStandardOutputIsRefusedBeforeTheBanner) {
  files_.add_file("C.TXT", listing_of(2));
  files_.add_file("c.vxc", "");
  files_.add_standard_stream("standard output", "c.vxc");
  RunOptions options;
  options.base_operand = "C";
  EXPECT_EQ(run_with(options), ExitStatus::kWriteFailure);
  EXPECT_EQ(log_.events, Events{"silence"});
  EXPECT_EQ(errors_.str(), "quillmap: c.vxc: it is standard output\n");
  EXPECT_EQ(files_.contents("c.vxc"), "");
  EXPECT_EQ(files_.open_file_count(), 0);

  // Standard error is no console output: refused when the catalog is opened.
  files_ = MemoryFileSystem(1000);
  files_.add_file("C.TXT", listing_of(2));
  files_.add_file("c.vxc", "");
  files_.add_standard_stream("standard error", "c.vxc");
  EXPECT_EQ(run_with(options), ExitStatus::kWriteFailure);
  EXPECT_EQ(log_.events.end()[-2], "row: " + console_text::kUnableToWrite + "C.VXC");
  EXPECT_EQ(errors_.str(), "quillmap: c.vxc: it is standard error\n");
}

// Rows the source left out are no records: one line at the end says how many and
// where the first was, one more how many were dated before and after the years a
// catalog holds, and the run completes. None left out, no line.
TEST_F(ConversionRunSourceTest, RowsLeftOutAreToldOnceAtTheEnd) {
  const struct {
    const char* what;
    std::string listing;
    EphemerisSource::RowsLeftOut left_out;
    EphemerisSource::RowsOutsideYears outside_years;
    std::string errors;
  } cases[] = {
      {"none", listing_of(3), {0, 0}, {0, 0}, ""},
      {"two",
       listing_of(3),
       {2, 7},
       {0, 0},
       "quillmap: C.TXT: 2 rows without a position left out "
       "(first at line 7)\n"},
      {"one",
       listing_of(3),
       {1, 7},
       {0, 0},
       "quillmap: C.TXT: 1 row without a position left out (first at line 7)\n"},
      {"every row",
       "header\r\n",
       {4, 2},
       {0, 0},
       "quillmap: C.TXT: 4 rows without a position left out (first at line 2)\n"
       "quillmap: C.TXT: no row left to write; the catalog is empty\n"},
      {"after the years",
       listing_of(3),
       {0, 0},
       {0, 292190},
       "quillmap: C.TXT: 292190 rows after 2199 left out: a catalog holds the years 2000 to "
       "2199\n"},
      {"one before them",
       listing_of(3),
       {0, 0},
       {1, 0},
       "quillmap: C.TXT: 1 row before 2000 left out: a catalog holds the years 2000 to 2199\n"},
      {"before and after, and without a position",
       listing_of(3),
       {3, 9},
       {18263, 1},
       "quillmap: C.TXT: 3 rows without a position left out (first at line 9)\n"
       "quillmap: C.TXT: 18263 rows before 2000 and 1 row after 2199 left out: a catalog holds "
       "the years 2000 to 2199\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files_.add_file("C.TXT", c.listing);
    EXPECT_EQ(run_with_faults({.left_out = c.left_out, .outside_years = c.outside_years}),
              ExitStatus::kCompleted);
    EXPECT_EQ(errors_.str(), c.errors);
    EXPECT_EQ(log_.events.end()[-3], "row: " + console_text::kComplete);
  }
}

// Running out of memory while the listing is read is a read failure of the listing,
// with the records before it kept; while the source is told, before the catalog is
// touched. So is running out of it where no read is going on, after the last line.
TEST_F(ConversionRunSourceTest, RunningOutOfMemoryWhileReadingNamesTheListing) {
  const struct {
    const char* what;
    FakeSource::Faults faults;
    std::size_t records;
    std::string catalog_left;  // when the catalog was not opened
  } cases[] = {
      {"telling the source", {.out_of_memory_when_told = true}, 0, "an older catalog"},
      {"at the header line", {.out_of_memory_at_row = 1}, 0, ""},
      {"at the third data line", {.out_of_memory_at_row = 4}, 2, ""},
      {"after the last line", {.out_of_memory_when_counted = true}, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files_.add_file("C.TXT", listing_of(4));
    files_.add_file("C.VXC", "an older catalog");
    EXPECT_EQ(run_with_faults(c.faults), ExitStatus::kReadFailure);
    EXPECT_EQ(log_.events.end()[-2], "row: " + console_text::kErrorReading + "C.TXT");
    EXPECT_EQ(errors_.str(), "quillmap: C.TXT: not enough memory\n");
    if (c.records == 0 && !c.catalog_left.empty()) {
      EXPECT_EQ(files_.contents("C.VXC"), c.catalog_left);
    } else {
      EXPECT_EQ(records(), c.records);
    }
    EXPECT_EQ(files_.open_file_count(), 0);
  }
}

// "-" is named "-" in every reason, not by the path standard input is opened by.
TEST_F(ConversionRunSourceTest, TheListingDashIsNamedDashInTheReasons) {
  RunOptions options;
  options.listing_file = "-";
  files_.add_directory("/dev/stdin");  // `quillmap -l - C A < /`
  EXPECT_EQ(run_with(options), ExitStatus::kOpenFailure);
  EXPECT_EQ(errors_.str(), "quillmap: -: Is a directory\n");
  EXPECT_EQ(log_.events.end()[-2], "row: " + console_text::kUnableToOpen + "-");

  files_ = MemoryFileSystem(1000);
  files_.add_file("/dev/stdin", listing_of(2000));
  files_.set_faults("/dev/stdin", {.fail_read_call = 3});
  EXPECT_EQ(run_with(options), ExitStatus::kReadFailure);
  EXPECT_EQ(errors_.str(), "quillmap: -: Input/output error\n");
}

// How each position read is named: 24 h is 0 h, with and without precession; the
// declination's bounds +90 and -90; a position precessed onto the pole is the pole, in
// Ursa Minor, where the same position looked up as given is on the sentinel row (12
// blanks). B1875.018's pole is, at a Single's rounding, the listing's 12 h +89.9999.
TEST_F(ConversionRunSourceTest, EachPositionIsNamedByTheRulesOfTheBounds) {
  const struct {
    const char* what;
    const char* equinox;
    const char* ra;
    const char* dec;
    const char* name;
  } cases[] = {
      {"0 h", "B1875", "  0.0000", " +22.8333", "Pegasus     "},
      {"24 h as 0 h", "B1875", " 24.0000", " +22.8333", "Pegasus     "},
      {"just below 24 h", "B1875", " 23.9999", " +22.8333", "Pegasus     "},
      {"above 24 h, on no row", "B1875", " 24.0001", " +22.8333", "            "},
      {"+90 as given, the sentinel row", "B1875", "  0.0000", " +90.0000", "            "},
      {"-90", "B1875", " 12.0000", " -90.0000", "Octans      "},
      {"below -90, on no row", "B1875", " 12.0000", " -90.0001", "            "},
      {"24 h as 0 h, precessed", "J2000", " 24.0000", " +22.8333", "Pegasus     "},
      {"the J2000 pole", "J2000", "  0.0000", " +90.0000", "UrsaMinor   "},
      {"-90, precessed", "J2000", " 12.0000", " -90.0000", "Octans      "},
      {"precessed onto the pole", "B1875.018", " 12.0000", " +89.9999", "UrsaMinor   "},
      {"the same position as given, below the pole", "B1875", " 12.0000", " +89.9999",
       "UrsaMinor   "},
      {"B1875.018's own +90, near the pole", "B1875.018", "  0.0000", " +90.0000", "UrsaMinor   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files_.add_file("C.TXT", dated_line(0, c.ra, c.dec));
    RunOptions options;
    options.equinox = parse_equinox(c.equinox);
    EXPECT_EQ(run_with(options), ExitStatus::kCompleted);
    const std::string catalog = files_.contents("C.VXC");
    ASSERT_EQ(catalog.size(), CatalogFile::kBytesPerRecord);
    EXPECT_EQ(catalog.substr(36, 12), c.name);
  }
}

// Hour 24 in a listing line: its text is copied into the date key, as every date's is,
// unless the date must be read (the equinox of date), where it is no hour of a day and
// the record cannot be made.
TEST_F(ConversionRunSourceTest, AnHour24IsCopiedUnlessTheDateIsRead) {
  files_.add_file("C.TXT", dated_line(23) + dated_line(24));
  EXPECT_EQ(run_with({}), ExitStatus::kCompleted);
  const std::string catalog = files_.contents("C.VXC");
  ASSERT_EQ(catalog.size(), 2 * CatalogFile::kBytesPerRecord);
  EXPECT_EQ(catalog.substr(CatalogFile::kBytesPerRecord, 12), "0101 24 2024");

  RunOptions options;
  options.equinox = parse_equinox("date");
  EXPECT_EQ(run_with(options), ExitStatus::kWriteFailure);
  EXPECT_EQ(files_.contents("C.VXC").size(), CatalogFile::kBytesPerRecord);
  EXPECT_TRUE(errors_.str().starts_with("quillmap: C.TXT: line 2: ")) << errors_.str();
}

// Files whose catalog, when it is closed, or whose every write, notes a termination
// signal: one that arrives during the final close.
class StopAtCloseFiles : public MemoryFileSystem {
 public:
  StopAtCloseFiles(FakeStopRequests& stops, std::string path)
      : MemoryFileSystem(1000), stops_(stops), path_(std::move(path)) {}

  std::unique_ptr<OutputFile> open_for_writing(
      const std::string& path, const std::vector<KeptIntactFile>& kept_intact) override {
    class Stopping : public OutputFile {
     public:
      Stopping(std::unique_ptr<OutputFile> file, FakeStopRequests& stops)
          : file_(std::move(file)), stops_(stops) {}
      FileIdentity identity() const override { return file_->identity(); }
      std::size_t write(std::string_view bytes) override { return file_->write(bytes); }
      void truncate(std::uint64_t size) override { file_->truncate(size); }
      void close() override {
        file_->close();
        stops_.termination = 15;
      }

     private:
      std::unique_ptr<OutputFile> file_;
      FakeStopRequests& stops_;
    };
    auto file = MemoryFileSystem::open_for_writing(path, kept_intact);
    if (path != path_) return file;
    return std::make_unique<Stopping>(std::move(file), stops_);
  }

 private:
  FakeStopRequests& stops_;
  std::string path_;
};

// A termination signal during the final close of the catalog ends the program by it,
// however whole the catalog, and no chart is written after it; one during the chart's
// close too.
TEST_F(ConversionRunSourceTest, ATerminationDuringTheFinalClosesStopsTheRun) {
  for (const char* closing : {"C.VXC", "C.svg"}) {
    SCOPED_TRACE(closing);
    stops_ = FakeStopRequests();
    StopAtCloseFiles files(stops_, closing);
    files.add_file("C.TXT", listing_of(3));
    RunLog log;
    ScriptedConsole console(log, stops_, {"C", "C"});
    LoggedTones tones(log);
    RunOptions options;
    options.chart_path = "C.svg";
    ConversionRun run({console, tones, files, stops_, errors_}, options);
    try {
      run.run();
      ADD_FAILURE() << "the run did not stop";
    } catch (const Terminated& terminated) {
      EXPECT_EQ(terminated.signal_number, 15);
    }
    EXPECT_EQ(files.contents("C.VXC").size(), 3 * CatalogFile::kBytesPerRecord);
    EXPECT_EQ(files.exists("C.svg"), std::string(closing) == "C.svg");
    EXPECT_EQ(files.open_file_count(), 0);
  }
}

}  // namespace

}  // namespace quillmap
