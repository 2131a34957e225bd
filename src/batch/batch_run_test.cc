/*
 * Runs whole batches over a three-comet elements file held in memory, then checks the status
 * returned or the exception thrown, the files left, the reason lines and the summary. Most tests
 * go through a fixture that swaps the orbit computation for made-up places. Its per-place callback
 * lets a test throw, or raise a stop request, in the middle of an object. One test keeps the real
 * orbits instead, to compare the batch's catalogs with those of single conversion runs. Files,
 * faults, filters and magnitudes must be set before the batch is run, since everything happens
 * inside that one call.
 */
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "testing/elements_test_support.h"
#include "testing/fake_stop_requests.h"
#include "testing/memory_file_system.h"
#include "testing/run_test_support.h"

namespace quillmap {
namespace {

// Three comets of CometEls.txt's layout: 2P, C/1995 O1, C/2023 A3, in that order.
std::string comet_line(const std::string& number, const std::string& type,
                       const std::string& provisional, const std::string& name) {
  CometLineFields fields;
  fields.number = number;
  fields.type = type;
  fields.provisional = provisional;
  fields.name = name;
  return mpc_comet_line(fields) + "\n";
}
// A numbered comet fills the number and leaves the provisional designation empty; the other two do
// the reverse. Both sources of a catalog name are thus covered: 0002P from the number, C1995O1
// from the packed J95O010, C2023A3 from K23A030.
const std::string kEncke = comet_line("0002", "P", "", "2P/Encke");
const std::string kHaleBopp = comet_line("", "C", "J95O010", "C/1995 O1 (Hale-Bopp)");
const std::string kTsuchinshan = comet_line("", "C", "K23A030", "C/2023 A3 (Tsuchinshan-ATLAS)");

// Stop requests that a batch's thread may set while the reader asks them.
class SharedStopRequests : public StopRequests {
 public:
  bool break_requested() const override { return break_pressed; }
  int termination_signal() const override { return termination; }

  // Atomic because a place callback may store here on a computing thread while another thread
  // loads the value through the overrides; a plain member would be a data race.
  std::atomic<bool> break_pressed = false;
  std::atomic<int> termination = 0;
};

constexpr std::size_t kRows = 10;  // 2027-01-01 to 2027-01-10, daily
// A whole catalog is 10 * 102 = 1020 bytes, with nothing before or after the rows, so its size
// alone tells it from one cut short.
constexpr std::size_t kRecordBytes = 102;

// The defaults give a batch that succeeds; a test changes only the fields its case is about,
// before calling run(). The streams accumulate, so a test that expects exact text needs a fixture
// of its own.
struct Batch {
  Batch() {
    options.listing_file = "CometEls.txt";
    // Both ends of the window give a row: steps of 24 hours from 1 to 10 January make the 10 rows
    // of kRows.
    options.window =
        EphemerisWindow{*calendar_hour(2027, 1, 1, 0), *calendar_hour(2027, 1, 10, 0), 24};
    batch.into = "OUT";
    // One computing thread takes the objects in the file's order. The tests that stop a batch
    // partway rely on this to know which catalogs are whole and which were not begun.
    batch.jobs = 1;
  }

  // Runs the batch with made-up places: each object as bright as `magnitudes` says
  // (8 when not named), 90 degrees from the Sun; `on_place` runs at each place.
  ExitStatus run(const std::function<void(const std::string&)>& on_place = nullptr) {
    const auto place_of = [this, on_place](const OrbitalElements& elements) -> PlaceAtHour {
      // The key is the full designation as the elements give it, "2P/Encke" and not "2P"; a key
      // that matches nothing silently leaves the object at 8.
      const auto found = magnitudes.find(elements.designation);
      const double magnitude = found == magnitudes.end() ? 8 : found->second;
      const std::string designation = elements.designation;
      // The closure returned holds copies of the magnitude, designation and callback, so it does
      // not depend on `elements` still existing when the places are asked for.
      return [magnitude, designation, on_place](const CalendarHour& utc) {
        if (on_place) on_place(designation);
        ObservedPlace place;
        place.ra_hours = utc.day * 0.5;
        place.dec_degrees = 10;
        place.elongation_degrees = 90;
        place.magnitude = magnitude;
        return place;
      };
    };
    // The braces make a BatchPlatform of references to this fixture's members, which outlive the
    // temporary BatchRun. The nullptr means no progress line.
    return BatchRun({files, stops, errors, output, nullptr}, options, batch, place_of).run();
  }

  MemoryFileSystem files;
  SharedStopRequests stops;
  std::ostringstream errors;
  std::ostringstream output;
  RunOptions options;
  BatchOptions batch;
  std::map<std::string, double> magnitudes;
};

TEST(BatchRun, WritesForEachObjectTheCatalogOneRunWithObjectWrites) {
  Batch batch;
  batch.files.add_file("CometEls.txt", kEncke + kHaleBopp + kTsuchinshan);
  // Without a directory the catalogs get bare names such as 0002P.VXC, the same names the single
  // runs below give theirs.
  batch.batch.into.reset();
  // Built directly and not through the fixture's run(), so that `place_of` takes its default,
  // place_of_orbit: the comparison needs real places on both sides.
  ASSERT_EQ(BatchRun({batch.files, batch.stops, batch.errors, batch.output, nullptr}, batch.options,
                     batch.batch)
                .run(),
            ExitStatus::kCompleted)
      << batch.errors.str();
  // Each run tells its comet's note; the batch tells their number once.
  EXPECT_EQ(batch.errors.str(),
            "quillmap: CometEls.txt: 3 comets computed without non-gravitational forces (these "
            "elements give none)\n");
  EXPECT_EQ(batch.output.str(),
            "quillmap: CometEls.txt: 3 catalogs written of 3 objects; 0 refused; 0 failed\n");

  // Each object is asked for in a different form: a number, an unpacked designation and a packed
  // one. `base` is the file name answered at the console, and must equal the name the batch finds
  // by itself.
  const struct {
    const char* object;
    const char* base;
  } runs[] = {{"2P", "0002P"}, {"C/1995 O1", "C1995O1"}, {"CK23A030", "C2023A3"}};
  for (const auto& one : runs) {
    MemoryFileSystem files;
    files.add_file("CometEls.txt", kEncke + kHaleBopp + kTsuchinshan);
    RunLog log;
    FakeStopRequests stops;
    ScriptedConsole console(log, stops, {one.base, "C"});
    LoggedTones tones(log);
    std::ostringstream errors;
    RunOptions options = batch.options;
    options.object = one.object;
    ASSERT_EQ(ConversionRun({console, tones, files, stops, errors}, options).run(),
              ExitStatus::kCompleted)
        << errors.str();
    EXPECT_EQ(errors.str(),
              "quillmap: CometEls.txt: the comet's orbit is computed without non-gravitational "
              "forces: these elements give none (JPL's SBDB and Horizons answers give them)\n");
    const std::string catalog = std::string(one.base) + ".VXC";
    // Checked before the comparison of contents, so that two empty or equally shortened catalogs
    // cannot pass as equal.
    EXPECT_EQ(batch.files.contents(catalog).size(), kRows * kRecordBytes) << one.base;
    EXPECT_EQ(batch.files.contents(catalog), files.contents(catalog)) << one.base;
  }
}

TEST(BatchRun, ABadLineIsReportedAndTheOthersAreWritten) {
  Batch batch;
  std::string broken = kHaleBopp;
  // Nine characters replace nine, so the later columns stay in place and only this field becomes
  // unreadable.
  broken.replace(30, 9, "x.xxxxxx ");
  batch.files.add_file("CometEls.txt", kEncke + broken + kTsuchinshan);
  EXPECT_EQ(batch.run(), ExitStatus::kObjectsFailed);
  EXPECT_EQ(batch.files.contents("OUT/0002P.VXC").size(), kRows * kRecordBytes);
  EXPECT_EQ(batch.files.contents("OUT/C2023A3.VXC").size(), kRows * kRecordBytes);
  EXPECT_FALSE(batch.files.exists("OUT/C1995O1.VXC"));
  EXPECT_TRUE(batch.errors.str().starts_with("quillmap: CometEls.txt: line 2: "))
      << batch.errors.str();
  EXPECT_EQ(batch.output.str(),
            "quillmap: CometEls.txt: 2 catalogs written of 3 objects; 1 refused; 0 failed\n");
}

TEST(BatchRun, AnOrbitThatFailsIsReportedWithItsLineAndLeavesNoFile) {
  for (const bool row_filters : {false, true}) {
    Batch batch;
    batch.files.add_file("CometEls.txt", kEncke + kHaleBopp + kTsuchinshan);
    // The comets are at magnitude 8, brighter than 12, so the filter is active yet leaves none
    // out: the failure must give the same result with and without it.
    if (row_filters) batch.batch.brighter = 12;
    EXPECT_EQ(batch.run([](const std::string& designation) {
      if (designation.starts_with("C/1995")) throw Failure("the integration diverged");
    }),
              ExitStatus::kObjectsFailed);
    EXPECT_TRUE(batch.files.exists("OUT/0002P.VXC"));
    EXPECT_TRUE(batch.files.exists("OUT/C2023A3.VXC"));
    EXPECT_FALSE(batch.files.exists("OUT/C1995O1.VXC")) << "row filters " << row_filters;
    // The comets written are counted, not the one that failed.
    EXPECT_EQ(batch.errors.str(),
              "quillmap: CometEls.txt: line 2: C/1995 O1 (Hale-Bopp): the integration diverged\n"
              "quillmap: CometEls.txt: 2 comets computed without non-gravitational forces (these "
              "elements give none)\n");
  }
}

TEST(BatchRun, TheFiltersLeaveOutObjectsAndTheSummaryCountsEach) {
  Batch batch;
  batch.files.add_file("CometEls.txt", kEncke + kHaleBopp + kTsuchinshan);
  // The list holds a remark, a blank line, a name with spaces around it and 2P again in lower
  // case; none of these may add to the counts or the reasons. Hale-Bopp is not listed, and C/2099
  // Z9 matches nothing.
  batch.files.add_file("LIST.TXT", "# wanted\n2P\n\n  C/2023 A3 \nC/2099 Z9\n2p\n");
  batch.batch.objects_file = "LIST.TXT";
  batch.batch.brighter = 10;
  // 11 is fainter than the limit of 10, so Encke is left out, while the third comet stays at 8 and
  // is written. The summary adds up: 1 written, 1 by --objects, 1 by --brighter, 3 objects. The
  // unmatched name is reported but does not change the exit status.
  batch.magnitudes = {{"2P/Encke", 11}};
  EXPECT_EQ(batch.run(), ExitStatus::kCompleted);
  EXPECT_EQ(batch.output.str(),
            "quillmap: CometEls.txt: 1 catalog written of 3 objects; left out: 1 by --objects, "
            "1 by --brighter; 0 refused; 0 failed\n");
  EXPECT_TRUE(batch.files.exists("OUT/C2023A3.VXC"));
  EXPECT_FALSE(batch.files.exists("OUT/0002P.VXC"));
  EXPECT_EQ(batch.errors.str(),
            "quillmap: LIST.TXT: 1 name answers to no object of CometEls.txt: C/2099 Z9\n"
            "quillmap: CometEls.txt: 1 comet computed without non-gravitational forces (these "
            "elements give none)\n");
}

TEST(BatchRun, TwoObjectsOfOneNameWriteOneCatalog) {
  Batch batch;
  batch.files.add_file("CometEls.txt", kEncke + kHaleBopp + kHaleBopp);
  // The second Hale-Bopp line is well formed, but its catalog would replace the first one's. The
  // earlier line keeps the name, and the clash alone is enough for kObjectsFailed.
  EXPECT_EQ(batch.run(), ExitStatus::kObjectsFailed);
  EXPECT_EQ(batch.errors.str(),
            "quillmap: CometEls.txt: line 3: its catalog C1995O1.VXC would be that of line 2; "
            "left out\n"
            "quillmap: CometEls.txt: 2 comets computed without non-gravitational forces (these "
            "elements give none)\n");
  EXPECT_TRUE(batch.files.exists("OUT/C1995O1.VXC"));
}

TEST(BatchRun, AFullDiskStopsTheBatchWithItsReasonKeepingTheCatalogsWritten) {
  Batch batch;
  batch.files.add_file("CometEls.txt", kEncke + kHaleBopp + kTsuchinshan);
  FileFaults full;
  full.short_write_call = 3;
  full.short_write_bytes = 40;
  // The fault is tied to one path, so Encke's catalog, written before it, is untouched.
  batch.files.set_faults("OUT/C1995O1.VXC", full);
  EXPECT_EQ(batch.run(), ExitStatus::kWriteFailure);
  EXPECT_EQ(batch.files.contents("OUT/0002P.VXC").size(), kRows * kRecordBytes);
  EXPECT_FALSE(batch.files.exists("OUT/C1995O1.VXC")) << "the catalog cut short is removed";
  EXPECT_FALSE(batch.files.exists("OUT/C2023A3.VXC")) << "nothing is begun after it";
  EXPECT_NE(batch.errors.str().find("quillmap: OUT/C1995O1.VXC: "), std::string::npos)
      << batch.errors.str();
  // The objects counted are those read when the batch stopped: the reader may or may
  // not have read the third line by then; every one read and not written is not done.
  const std::string summary = batch.output.str();
  // The comet whose catalog was cut short counts as not done, not as failed: 1 + 2 = 3 objects, or
  // 1 + 1 = 2.
  EXPECT_TRUE(summary ==
                  "quillmap: CometEls.txt: 1 catalog written of 3 objects; 0 refused; 0 failed; "
                  "2 not done\n" ||
              summary ==
                  "quillmap: CometEls.txt: 1 catalog written of 2 objects; 0 refused; 0 failed; "
                  "1 not done\n")
      << summary;
}

TEST(BatchRun, ADirectoryThatTakesNoFileIsRefusedBeforeAnyWork) {
  Batch batch;
  batch.files.add_file("CometEls.txt", kEncke);
  FileFaults refused;
  refused.fail_open = true;
  batch.files.set_faults(std::string("OUT/") + BatchRun::kWritableCheckName, refused);
  EXPECT_EQ(batch.run(), ExitStatus::kWriteFailure);
  EXPECT_EQ(batch.errors.str(),
            "quillmap: OUT: the catalogs cannot be written there: Permission denied\n");
  // No read of the elements and no summary line show that the check file is tried first and ends
  // the batch at once.
  EXPECT_EQ(batch.files.read_calls("CometEls.txt"), 0);
  EXPECT_EQ(batch.output.str(), "");
}

TEST(BatchRun, ASignalStopsTheBatchWithTheCatalogsWrittenWholeAndNoneCutShort) {
  struct Case {
    const char* what;
    bool termination;
    bool second_kept;  // the catalog in progress when the signal came
  };
  // A termination signal drops the catalog in progress, while a break lets it be finished; neither
  // begins the third.
  const Case cases[] = {{"termination", true, false}, {"break", false, true}};
  for (const Case& c : cases) {
    Batch batch;
    batch.files.add_file("CometEls.txt", kEncke + kHaleBopp + kTsuchinshan);
    int places = 0;
    const auto signal_in_second = [&](const std::string& designation) {
      // The && counts only Hale-Bopp's places, so the request comes at its fifth, with Encke's
      // catalog done and this one under way.
      if (designation.starts_with("C/1995") && ++places == 5) {
        if (c.termination) batch.stops.termination = 15;
        if (!c.termination) batch.stops.break_pressed = true;
      }
    };
    // run() must leave by an exception here; if it returned a status, both flags would stay false
    // and one expectation below would fail.
    bool terminated = false, broken = false;
    try {
      batch.run(signal_in_second);
    } catch (const Terminated& t) {
      terminated = t.signal_number == 15;
    } catch (const OperatorBreak&) {
      broken = true;
    }
    EXPECT_EQ(terminated, c.termination) << c.what;
    EXPECT_EQ(broken, !c.termination) << c.what;
    EXPECT_EQ(batch.files.contents("OUT/0002P.VXC").size(), kRows * kRecordBytes) << c.what;
    EXPECT_EQ(batch.files.exists("OUT/C1995O1.VXC"), c.second_kept) << c.what;
    if (c.second_kept) {
      EXPECT_EQ(batch.files.contents("OUT/C1995O1.VXC").size(), kRows * kRecordBytes);
    }
    EXPECT_FALSE(batch.files.exists("OUT/C2023A3.VXC")) << c.what;
    // The exception must not leave a catalog open on its way out.
    EXPECT_EQ(batch.files.open_file_count(), 0) << c.what;
  }
}

TEST(BatchRun, WritesAChartBesideEachCatalog) {
  Batch batch;
  batch.files.add_file("CometEls.txt", kEncke + kHaleBopp);
  batch.batch.charts = true;
  EXPECT_EQ(batch.run(), ExitStatus::kCompleted) << batch.errors.str();
  EXPECT_TRUE(batch.files.contents("OUT/0002P.svg").starts_with("<?xml"));
  EXPECT_TRUE(batch.files.contents("OUT/C1995O1.svg").starts_with("<?xml"));
}

}  // namespace
}  // namespace quillmap
