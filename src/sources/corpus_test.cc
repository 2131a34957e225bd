// Every real answer kept in data/, told by its own shape and read as its own format's
// reader reads it: the rows that --format=auto gives are the rows its format gives, and
// an answer the program cannot convert is refused with its reason, never read as
// another format. Each reader's own tests check the positions and names of its rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "astronomy/calendar.h"
#include "elements/ephemeris_window.h"
#include "listing/kept_years.h"
#include "sources/listing_format.h"
#include "sources/source_request.h"
#include "sources/table_formats.h"
#include "testing/handed_row_test_support.h"
#include "testing/memory_file_system.h"
#include "testing/source_test_support.h"

namespace quillmap {
namespace {

struct CorpusCase {
  const char* path;
  ListingFormat format;  // as --format=auto tells it
  std::size_t rows;      // the rows given; 0 with a refusal
  const char* refusal;   // a part of the reason, or "" when the file is read whole
};

// `format` asked for; a file of elements (`told`) gets the rows of three days of 2024.
SourceRequest request_for(ListingFormat format, ListingFormat told) {
  SourceRequest request;
  request.format = format;
  if (told == ListingFormat::kElements) {
    request.window =
        EphemerisWindow{*parse_window_date("2024-01-01"), *parse_window_date("2024-01-03"), 24};
  }
  return request;
}

const CorpusCase kCorpus[] = {
    // JPL Horizons, as astroquery's tests keep it and as Skyfield's and others' do.
    {"data/astroquery/jplhorizons/ceres_ephemerides.txt", ListingFormat::kHorizons, 1, ""},
    {"data/astroquery/jplhorizons/no_H.txt", ListingFormat::kHorizons, 1, ""},
    {"data/astroquery/jplhorizons/ceres_vectors.txt", ListingFormat::kHorizons, 0,
     "not a Horizons observer table"},
    {"data/astroquery/jplhorizons/tlist_error.txt", ListingFormat::kHorizons, 0,
     "no TLIST values found"},
    {"data/astroquery/jplhorizons/ceres_elements.txt", ListingFormat::kElements, 3, ""},
    {"data/horizons/1P_text_hms_extra_precision_flags.txt", ListingFormat::kHorizons, 25, ""},
    {"data/horizons/mars_text_deg_topocentric_flags.txt", ListingFormat::kHorizons, 2, ""},
    {"data/horizons/chiron_text_hms_geocentric.txt", ListingFormat::kHorizons, 2, ""},
    {"data/horizons/pallas_text_deg_extra_precision_geocentric.txt", ListingFormat::kHorizons, 2,
     ""},
    {"data/horizons/earth_from_moon_text_deg_interferer_flags.txt", ListingFormat::kHorizons, 2,
     ""},
    {"data/horizons/made_1P_text_hms_event_flags.txt", ListingFormat::kHorizons, 25, ""},
    {"data/horizons/made_mars_text_deg_event_flags.txt", ListingFormat::kHorizons, 2, ""},
    // The Small-Body Database's answers: orbital elements.
    {"data/astroquery/jplsbdb/ceres.dat", ListingFormat::kElements, 3, ""},
    {"data/astroquery/jplsbdb/apophis.dat", ListingFormat::kElements, 3, ""},
    {"data/astroquery/jplsbdb/67P.dat", ListingFormat::kElements, 3, ""},
    {"data/astroquery/jplsbdb/phaethon.dat", ListingFormat::kElements, 3, ""},
    // The MPC's ephemeris service and its confirmation pages.
    {"data/astroquery/mpc/1994XG_ephemeris_500-a-t.html", ListingFormat::kMpc, 21, ""},
    {"data/astroquery/mpc/2P_ephemeris_500-a-c.html", ListingFormat::kMpc, 21, ""},
    {"data/astroquery/mpc/2P_ephemeris_500-a-t.html", ListingFormat::kMpc, 21, ""},
    {"data/astroquery/mpc/2P_ephemeris_G37-a-t.html", ListingFormat::kMpc, 21, ""},
    {"data/astroquery/mpc/2P_ephemeris_500-G-t.html", ListingFormat::kMpc, 0, "no ephemeris table"},
    {"data/astroquery/mpc/testfail_ephemeris_500-a-t.html", ListingFormat::kMpc, 0,
     "No object found"},
    {"data/mpc/astroquery/2008TC3_ephemeris_500-a-t.html", ListingFormat::kMpc, 30, ""},
    {"data/mpc/astroquery/2024AA_ephemeris_G37-a-t.html", ListingFormat::kMpc, 21, ""},
    {"data/mpc/astroquery/2P_ephemeris_a-s.html", ListingFormat::kMpc, 21, ""},
    {"data/mpc/astroquery/340P_ephemeris_G37-a-t.html", ListingFormat::kMpc, 0, ""},
    {"data/mpc/find_orb_neocp_rows.txt", ListingFormat::kMpc, 2, ""},
    {"data/mpc/neocp_decimal.txt", ListingFormat::kMpc, 3, ""},
    {"data/mpc/neocp_pasted.txt", ListingFormat::kMpc, 3, ""},
    {"data/mpc/neocp_two_objects.html", ListingFormat::kMpc, 0, "several objects"},
    {"data/mpc/pccp_minutes.html", ListingFormat::kMpc, 2, ""},
    // IMCCE Miriade: VOTables of every coordinate type, and text answers.
    {"data/astroquery/imcce/3552_coordtype1.dat", ListingFormat::kMiriade, 1, ""},
    {"data/astroquery/imcce/3552_coordtype2.dat", ListingFormat::kMiriade, 0,
     "rectangular coordinates"},
    {"data/astroquery/imcce/3552_coordtype3.dat", ListingFormat::kMiriade, 0, "local coordinates"},
    {"data/astroquery/imcce/3552_coordtype4.dat", ListingFormat::kMiriade, 0,
     "hour-angle coordinates"},
    {"data/astroquery/imcce/3552_coordtype5.dat", ListingFormat::kMiriade, 1, ""},
    {"data/astroquery/imcce/3552_coordtype6.dat", ListingFormat::kMiriade, 1, ""},
    {"data/miriade/miriade_3552_votable_1.4.xml", ListingFormat::kMiriade, 1, ""},
    {"data/miriade/3552_coordtype1-rplane2.dat", ListingFormat::kMiriade, 0,
     "ecliptic coordinates"},
    {"data/miriade/c2015vl62_error_votable_1.1.xml", ListingFormat::kMiriade, 0,
     "not found in the cometary data"},
    {"data/miriade/encke_2016_text.txt", ListingFormat::kMiriadeText, 1, ""},
    {"data/miriade/sun_2016_text.txt", ListingFormat::kMiriadeText, 1, ""},
    // Orbital elements as the MPC writes them.
    {"data/elements/skyfield_ceres.txt", ListingFormat::kElements, 3, ""},
    {"data/elements/skyfield_hale_bopp.txt", ListingFormat::kElements, 3, ""},
    {"data/elements/stellarium_cruithne.txt", ListingFormat::kElements, 3, ""},
    {"data/elements/stellarium_encke.txt", ListingFormat::kElements, 3, ""},
    {"data/elements/stellarium_soft00cmt.txt", ListingFormat::kElements, 0, "--object"},
    {"data/elements/cometels_sample.txt", ListingFormat::kElements, 0, "--object"},
    // The shipped listings.
    {"examples/PALLAS.TXT", ListingFormat::kListing, 0, nullptr},
    {"examples/C2023A3.TXT", ListingFormat::kListing, 0, nullptr},
    {"examples/C1995O1.TXT", ListingFormat::kElements, 3, ""},
};

TEST(Corpus, EveryRealAnswerIsToldByItsShapeAndReadAsItsFormatReadsIt) {
  for (const CorpusCase& c : kCorpus) {
    SCOPED_TRACE(c.path);
    const std::string contents = source_file(c.path);
    ASSERT_FALSE(contents.empty());
    const SourceReading told = read_source(contents, request_for(ListingFormat::kAuto, c.format));
    const SourceReading given = read_source(contents, request_for(c.format, c.format));
    EXPECT_EQ(told.format, c.format);
    EXPECT_EQ(told.lines, given.lines);
    EXPECT_EQ(told.failure, given.failure);
    if (c.refusal == nullptr) {  // a listing: every line of it read by its rules
      EXPECT_EQ(told.lines, listing_rows(contents).lines);
      EXPECT_FALSE(told.lines.empty());
      continue;
    }
    EXPECT_EQ(told.lines.size(), c.rows);
    if (*c.refusal == '\0') {
      EXPECT_EQ(told.failure, "");
    } else {
      EXPECT_NE(told.failure.find(c.refusal), std::string::npos) << told.failure;
    }
  }
}

// Every row a reader gives of a real answer is handed on with the texts and values its
// fixed-column line, written and read back, would give: the same record, byte for byte,
// under each way of reading dates.
TEST(Corpus, EveryRowOfEveryAnswerIsHandedOnAsItsLineWouldReadBack) {
  std::size_t rows_compared = 0;
  for (const CorpusCase& c : kCorpus) {
    const TableFormat* format = table_format(c.format);
    if (format == nullptr) continue;  // a listing
    SCOPED_TRACE(c.path);
    MemoryFileSystem files;
    files.add_file("ANSWER", "");  // its bytes are given as peeked
    const auto file = files.open_for_reading("ANSWER");
    const SourceRequest request = request_for(c.format, c.format);
    HandedRows handed;
    try {
      const std::unique_ptr<TableReader> reader =
          format->make_reader(ReaderInput{*file, source_file(c.path), nullptr, request});
      while (const TableRow* row = reader->next_row()) {
        // The rows a TableSource gives: of the years kept, with a position on the sky.
        if (row->year < kFirstYearKept || row->year > kLastYearKept || !row->ra_hours ||
            !row->dec_degrees || *row->ra_hours < 0.0 || *row->ra_hours > 24.0 ||
            std::fabs(*row->dec_degrees) > 90.0) {
          continue;
        }
        for (const RowDates dates : {RowDates::kSkipped, RowDates::kRead, RowDates::kRequired}) {
          hand_on_both_ways(*row, dates, handed);
          EXPECT_TRUE(handed_alike(handed)) << "line " << reader->line_number();
        }
        ++rows_compared;
      }
    } catch (const Failure&) {
      // A refused answer: its rows before the refusal were compared.
    }
  }
  EXPECT_GT(rows_compared, 200u);  // every reader gave its rows
}

// A real answer added to data/ without a case here would go untested on the road that
// tells it: the table lists every one.
TEST(Corpus, EveryAnswerKeptInDataHasItsCase) {
  std::set<std::string> listed;
  for (const CorpusCase& c : kCorpus) listed.insert(c.path);
  const std::filesystem::path root(QUILLMAP_SOURCE_DIR);
  std::vector<std::string> missing;
  for (const char* folder :
       {"data/astroquery", "data/horizons", "data/mpc", "data/miriade", "data/elements"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name == "README.md" || name == "LICENSE") continue;
      const std::string path = std::filesystem::relative(entry.path(), root).string();
      if (!listed.contains(path)) missing.push_back(path);
    }
  }
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
}  // namespace quillmap
