// Real element lines that other projects keep (data/elements/README.md), read through
// the one road in as a user's file is: the format told, the object chosen by each of
// its names, and the first position computed, against a published one where there is.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "sources/listing_format.h"
#include "sources/source_request.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

struct Published {
  double ra_hours;
  double dec_degrees;
};

double sexagesimal(int whole, int minutes, double seconds) {
  const double magnitude = std::abs(whole) + minutes / 60.0 + seconds / 3600.0;
  return whole < 0 ? -magnitude : magnitude;
}

SourceRequest window_at(const CalendarHour& from, std::optional<std::string> object) {
  SourceRequest request;
  request.window = EphemerisWindow{from, from, 24};
  request.object = std::move(object);
  return request;
}

}  // namespace

TEST(ElementsCorpus, EachRealLineIsReadAndAnswersToItsNames) {
  const struct Case {
    const char* file;
    std::vector<const char*> names;  // each chooses the object; the first is also tried alone
    CalendarHour at;
    std::optional<Published> published;
  } cases[] = {
      {"skyfield_hale_bopp.txt",
       {"C/1995 O1", "Hale-Bopp", "1995 O1", "CJ95O010", "c/1995o1", "C/1995 O1 (Hale-Bopp)"},
       *calendar_hour(2020, 5, 31, 0),
       Published{sexagesimal(23, 59, 16.6), sexagesimal(-84, 46, 58)}},
      {"skyfield_ceres.txt",
       {"(1) Ceres", "Ceres", "1", "00001", "(1)CERES"},
       *calendar_hour(2020, 6, 17, 0),
       Published{23.1437, -17.323}},
      {"stellarium_encke.txt",
       {"2P/Encke", "2P", "0002P", "Encke"},
       *calendar_hour(2010, 8, 1, 0),
       std::nullopt},
      {"stellarium_cruithne.txt",
       {"(3753) Cruithne", "3753", "03753", "Cruithne"},
       *calendar_hour(2010, 8, 1, 0),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = source_file(std::string("data/elements/") + c.file);
    ASSERT_FALSE(text.empty());
    std::optional<std::string> first_line;
    std::vector<std::optional<std::string>> objects = {std::nullopt};
    objects.insert(objects.end(), c.names.begin(), c.names.end());
    for (const std::optional<std::string>& object : objects) {
      SCOPED_TRACE(object.value_or("no --object"));
      const SourceReading reading = read_source(text, window_at(c.at, object));
      EXPECT_EQ(reading.format, ListingFormat::kElements);
      EXPECT_EQ(reading.failure, "");
      ASSERT_EQ(reading.lines.size(), 1u);
      if (!first_line) first_line = reading.lines[0];
      EXPECT_EQ(reading.lines[0], *first_line);  // every name chooses the same object
    }
    // A lone letter, or a part of a name, chooses none.
    for (const char* asked : {"C", "P", "Hale", "Cer", "Enck"}) {
      const SourceReading reading = read_source(text, window_at(c.at, asked));
      EXPECT_NE(reading.failure.find("no object '" + std::string(asked) + "' in the file"),
                std::string::npos)
          << asked << ": " << reading.failure;
    }
    if (c.published) {
      const double ra = std::stod(first_line->substr(19, 8));
      const double dec = std::stod(first_line->substr(28, 9));
      double ra_off = ra - c.published->ra_hours;
      ra_off -= 24 * std::round(ra_off / 24);  // across 0 h
      // The published value's rounding and the line's four decimals, and 1" more.
      EXPECT_LE(std::abs(ra_off), 0.00005 + 0.0001 + 1.0 / 54000) << *first_line;
      EXPECT_LE(std::abs(dec - c.published->dec_degrees), 0.0005 + 0.00005 + 1.0 / 3600)
          << *first_line;
    }
  }
}

// A file of several comets in the older Soft00Cmt layout: each is chosen by its
// designation or name, packed or printed, a name two of them share is refused naming
// both, and with no --object the file is refused naming what it holds.
TEST(ElementsCorpus, TheCometsOfAFileAreEachChosenByTheirNames) {
  const std::string text = source_file("data/elements/stellarium_soft00cmt.txt");
  ASSERT_FALSE(text.empty());
  const CalendarHour at = *calendar_hour(2010, 8, 1, 0);
  const struct Case {
    std::vector<const char*> names;
    std::uint64_t line;
  } cases[] = {
      {{"Hale-Bopp", "C/1995 O1", "CJ95O010"}, 1},
      {{"Beshore", "C/2009 K3", "CK09K030", "2009 K3"}, 2},
      {{"C/2010 F4", "CK10F040", "C/2010 F4 (Machholz)"}, 3},
      {{"Gibbs", "C/2010 M1"}, 4},
      {{"LINEAR", "C/2010 R1", "CK10R010"}, 5},
      {{"128P", "0128P", "128P-B", "0128Pb", "Shoemaker-Holt", "128P/Shoemaker-Holt"}, 6},
      {{"141P", "141P-D", "141P/Machholz"}, 7},
  };
  for (const Case& c : cases) {
    for (const char* name : c.names) {
      SCOPED_TRACE(name);
      const SourceReading reading = read_source(text, window_at(at, name));
      EXPECT_EQ(reading.failure, "");
      ASSERT_EQ(reading.lines.size(), 1u);
      EXPECT_EQ(reading.line_numbers[0], c.line);
    }
  }
  EXPECT_EQ(read_source(text, window_at(at, "Machholz")).failure,
            "'Machholz' names 2 objects in the file: C/2010 F4 (Machholz) and 141P/Machholz; "
            "give one designation");
  EXPECT_EQ(read_source(text, window_at(at, std::nullopt)).failure,
            "the file holds the elements of 7 objects; choose one with --object: C/1995 O1 "
            "(Hale-Bopp), C/2009 K3 (Beshore), C/2010 F4 (Machholz), C/2010 M1 (Gibbs), C/2010 R1 "
            "(LINEAR) and 2 more");
  // A fragment's letter, alone or after the orbit type, is no name of it.
  for (const char* asked : {"b", "Pb", "P b"}) {
    EXPECT_NE(read_source(text, window_at(at, asked)).failure.find("no object"), std::string::npos)
        << asked;
  }
}

}  // namespace quillmap
