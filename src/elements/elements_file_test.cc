/*
 * Checks how files of orbital elements are read: telling the format, choosing an object by name or
 * as the only one, and the reasons given for broken lines, missing elements and answers too large.
 * The texts are put together from sets of fields that give one MPC line each, and from stored
 * Horizons and SBDB answers. Many cases go through read(), which runs the reader and turns its
 * result or failure into a value to compare; one test goes through read_source instead. The
 * expected line numbers and counts follow from the order and blank lines of the shared texts, so
 * changing those texts moves them.
 */
#include "elements/elements_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "elements/sbdb_elements.h"
#include "testing/elements_test_support.h"
#include "testing/source_test_support.h"

namespace quillmap {

namespace {

// Ends each line with CR LF, the last one too, so a reader must not take the CR for part of a
// line. An empty string gives a blank line, which still counts in the line numbers.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Fields not set here keep their defaults, which alone give C/1995 O1 (Hale-Bopp); that is why
// mpc_comet_line({}) stands for that comet throughout the tests.
CometLineFields comet(const char* number, const char* type, const char* provisional,
                      const char* name) {
  CometLineFields fields;
  fields.number = number;
  fields.type = type;
  fields.provisional = provisional;
  fields.name = name;
  return fields;
}

const std::string kCometFile = joined({
    mpc_comet_line(comet("0001", "P", "", "1P/Halley")),
    mpc_comet_line(comet("0002", "P", "", "2P/Encke")),
    mpc_comet_line({}),
    mpc_comet_line(comet("0029", "P", "", "29P/Schwassmann-Wachmann")),
    mpc_comet_line(comet("0031", "P", "", "31P/Schwassmann-Wachmann")),
    mpc_comet_line(comet("0073", "P", "", "73P/Schwassmann-Wachmann")),
    mpc_comet_line(comet("0073", "P", "      b", "73P-B/Schwassmann-Wachmann")),
});

// As with comet(), the other fields keep their defaults, and mpc_orbit_line({}) by itself gives
// (1) Ceres.
OrbitLineFields minor_planet(const char* designation, const char* printed) {
  OrbitLineFields fields;
  fields.designation = designation;
  fields.printed = printed;
  return fields;
}

const std::string kMpcorbHeader =
    "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\n"
    "This file contains published orbital elements for all numbered and unnumbered\n"
    "multi-opposition minor planets.\n\n"
    "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e     \n\n" +
    std::string(160, '-') + "\n";

const std::string kMpcorb =
    kMpcorbHeader + joined({mpc_orbit_line({}), mpc_orbit_line(minor_planet("00002", "(2) Pallas")),
                            "", mpc_orbit_line(minor_planet("A0345", "(100345) 2000 AB1")), "",
                            mpc_orbit_line(minor_planet("K07Tf8A", "2007 TA418"))});

// What one reading came to: either `named` is set and `failure` is empty, or `failure` holds the
// reason. `line` is filled only for a LineFailure and stays 0 otherwise.
struct Read {
  std::optional<NamedElements> named;
  std::string failure;
  bool line_failure = false;
  std::uint64_t line = 0;  // the line being read at a failure
};

// Reads with the epoch 2000-01-01 0h (JD 2451544.5), which matters only to a Horizons answer of
// several rows.
Read read(const std::string& text, std::optional<std::string> object = std::nullopt) {
  NumberedLines lines(text);
  Read result;
  try {
    result.named = read_elements_file(lines, object, 2451544.5);
  } catch (const LineFailure& failure) {
    // Handlers are tried in their order, so LineFailure comes first to be told from a Failure of
    // the whole file. The number is taken from `lines` itself, which still stands at the line it
    // gave last.
    result.failure = failure.what();
    result.line_failure = true;
    result.line = lines.number();
  } catch (const Failure& failure) {
    result.failure = failure.what();
  }
  return result;
}

}  // namespace

TEST(ElementsFile, TellsEachFormatByItsFirstLines) {
  const struct Case {
    const char* what;
    std::string text;
    std::optional<ElementsFormat> format;
  } cases[] = {
      {"CometEls.txt", kCometFile, ElementsFormat::kMpcComets},
      {"MPCORB.DAT", kMpcorb, ElementsFormat::kMpcOrbits},
      {"NEA.txt", joined({mpc_orbit_line({})}), ElementsFormat::kMpcOrbits},
      {"blank lines first", "\n  \n" + mpc_comet_line({}), ElementsFormat::kMpcComets},
      {"Horizons", source_file("data/astroquery/jplhorizons/ceres_elements.txt"),
       ElementsFormat::kHorizons},
      {"SBDB", source_file("data/astroquery/jplsbdb/ceres.dat"), ElementsFormat::kSbdb},
      {"nothing", "one\ntwo\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    NumberedLines lines(c.text);
    EXPECT_EQ(elements_format(lines), c.format) << c.what;
    // The lines are given again from the first.
    const std::optional<std::string_view> first = lines.next();
    EXPECT_EQ(lines.number(), first ? 1u : 0u) << c.what;
  }
}

// A name may be the printed designation, the packed one, the number or the name alone, with case
// and blanks making no difference: "c/1995o1" finds C/1995 O1, and " 2 P " finds 2P. A number must
// match whole, so "1" is Ceres and not (100345).
TEST(ElementsFile, ChoosesTheObjectByAnyOfItsNames) {
  const struct Case {
    const std::string* file;
    const char* object;
    const char* chosen;
    std::uint64_t line;
  } cases[] = {
      {&kCometFile, "C/1995 O1", "C/1995 O1 (Hale-Bopp)", 3},
      {&kCometFile, "CJ95O010", "C/1995 O1 (Hale-Bopp)", 3},
      {&kCometFile, "c/1995o1", "C/1995 O1 (Hale-Bopp)", 3},
      {&kCometFile, "Hale-Bopp", "C/1995 O1 (Hale-Bopp)", 3},
      {&kCometFile, "1P", "1P/Halley", 1},
      {&kCometFile, "halley", "1P/Halley", 1},
      {&kCometFile, " 2 P ", "2P/Encke", 2},
      {&kCometFile, "73P", "73P/Schwassmann-Wachmann", 6},
      {&kMpcorb, "(1) Ceres", "(1) Ceres", 9},
      {&kMpcorb, "Ceres", "(1) Ceres", 9},
      {&kMpcorb, "1", "(1) Ceres", 9},
      {&kMpcorb, "00001", "(1) Ceres", 9},
      {&kMpcorb, "pallas", "(2) Pallas", 10},
      {&kMpcorb, "100345", "(100345) 2000 AB1", 12},
      {&kMpcorb, "2007 TA418", "2007 TA418", 14},
  };
  for (const Case& c : cases) {
    const Read r = read(*c.file, c.object);
    // ASSERT leaves the test at once, which keeps the lines below from dereferencing an empty
    // optional.
    ASSERT_TRUE(r.named) << c.object << ": " << r.failure;
    EXPECT_EQ(r.named->elements.designation, c.chosen) << c.object;
    EXPECT_EQ(r.named->line, c.line) << c.object;
  }
}

// A comet's line pasted among minor planets' lines, or the reverse, is read by its own
// layout, never by the file's first line's.
// A line pasted with U+2212 for its minus reads as the MPC wrote it, alone or among others.
TEST(ElementsFile, ALinePastedWithTypographicSignsReadsAsWritten) {
  const std::string line = mpc_comet_line({});
  // Finds the first hyphen that follows a blank. Putting the three UTF-8 bytes of U+2212 in place
  // of its one byte makes the line two bytes longer, so a reader counting plain bytes would find
  // the later columns two places off.
  const std::size_t minus = line.find(" -");
  ASSERT_NE(minus, std::string::npos);
  const std::string pasted = std::string(line).replace(minus + 1, 1, "\xE2\x88\x92");
  // The pasted line is tried alone and then after a good one, so both the telling of the format
  // and the reading of a later line meet the sign.
  for (const auto& [as_written, as_pasted] :
       {std::pair{joined({line}), joined({pasted})},
        std::pair{joined({mpc_comet_line(comet("0001", "P", "", "1P/Halley")), line}),
                  joined({mpc_comet_line(comet("0001", "P", "", "1P/Halley")), pasted})}}) {
    const Read written = read(as_written, "Hale-Bopp");
    const Read read_pasted = read(as_pasted, "Hale-Bopp");
    ASSERT_TRUE(written.named) << written.failure;
    ASSERT_TRUE(read_pasted.named) << read_pasted.failure;
    EXPECT_EQ(read_pasted.named->elements.absolute_magnitude,
              written.named->elements.absolute_magnitude);
  }
}

TEST(ElementsFile, EachLineIsReadByItsOwnLayout) {
  const std::string comet_line = mpc_comet_line({});
  const std::string orbit_line = mpc_orbit_line({});
  // Both orders are tried, and a comet after an MPCORB header, since the first line or the header
  // could otherwise settle the layout for the rest. Both objects are asked for in each text, so
  // each layout has to give its right object.
  for (const std::string& text :
       {joined({orbit_line, comet_line}), joined({comet_line, orbit_line}),
        kMpcorbHeader + joined({orbit_line, comet_line})}) {
    const Read hale_bopp = read(text, "Hale-Bopp");
    ASSERT_TRUE(hale_bopp.named) << hale_bopp.failure;
    EXPECT_EQ(hale_bopp.named->elements.designation, "C/1995 O1 (Hale-Bopp)");
    const Read ceres = read(text, "Ceres");
    ASSERT_TRUE(ceres.named) << ceres.failure;
    EXPECT_EQ(ceres.named->elements.designation, "(1) Ceres");
  }
}

TEST(ElementsFile, AFileOfOneObjectNeedsNoName) {
  const struct Case {
    const char* what;
    std::string text;
    const char* chosen;
    std::uint64_t line;
  } cases[] = {
      {"one comet line", mpc_comet_line({}), "C/1995 O1 (Hale-Bopp)", 1},
      {"one orbit line", "\n" + mpc_orbit_line({}) + "\n\n", "(1) Ceres", 2},
      {"MPCORB of one", kMpcorbHeader + mpc_orbit_line({}), "(1) Ceres", 9},
      {"Horizons", source_file("data/astroquery/jplhorizons/ceres_elements.txt"),
       "1 Ceres (A801 AA)", 65},
  };
  for (const Case& c : cases) {
    const Read r = read(c.text);
    ASSERT_TRUE(r.named) << c.what << ": " << r.failure;
    EXPECT_EQ(r.named->elements.designation, c.chosen) << c.what;
    EXPECT_EQ(r.named->line, c.line) << c.what;
  }
  // A name given must still be the object's.
  EXPECT_TRUE(read(mpc_comet_line({}), "Hale-Bopp").named);
  // An SBDB answer, held whole: one line longer than a listing's lines may be.
  const std::string apophis = source_file("data/astroquery/jplsbdb/apophis.dat");
  const NamedElements named = read_elements_answer(apophis, std::nullopt);
  EXPECT_EQ(named.elements.designation, "99942 Apophis (2004 MN4)");
  EXPECT_EQ(named.line, 1u);
  EXPECT_TRUE(read_elements_answer(apophis, "2004 MN4").names.answers_to("Apophis"));
  try {
    // The answer's only object is still checked against the name asked for; a return without a
    // throw reaches ADD_FAILURE.
    read_elements_answer(apophis, "Ceres");
    ADD_FAILURE() << "Ceres taken for Apophis";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "no object 'Ceres' in the file; it holds 99942 Apophis (2004 MN4)");
  }
}

// A failure lists at most five candidates and counts the rest: of seven comets, five are named
// "and 2 more", while four objects are all named. "3P" must find nothing, though "73P" ends in it.
TEST(ElementsFile, RefusesNoneOrSeveralNamingTheCandidates) {
  const struct Case {
    const std::string* file;
    std::optional<std::string> object;
    const char* failure;
  } cases[] = {
      {&kCometFile, std::nullopt,
       "the file holds the elements of 7 objects; choose one with --object: 1P/Halley, "
       "2P/Encke, C/1995 O1 (Hale-Bopp), 29P/Schwassmann-Wachmann, 31P/Schwassmann-Wachmann "
       "and 2 more"},
      {&kCometFile, "Schwassmann-Wachmann",
       "'Schwassmann-Wachmann' names 4 objects in the file: 29P/Schwassmann-Wachmann, "
       "31P/Schwassmann-Wachmann, 73P/Schwassmann-Wachmann and 73P-B/Schwassmann-Wachmann; give "
       "one designation"},
      {&kCometFile, "3P",
       "no object '3P' in the file; it holds 1P/Halley, 2P/Encke, C/1995 O1 (Hale-Bopp), "
       "29P/Schwassmann-Wachmann, 31P/Schwassmann-Wachmann and 2 more"},
      {&kMpcorb, std::nullopt,
       "the file holds the elements of 4 objects; choose one with --object: (1) Ceres, (2) "
       "Pallas, (100345) 2000 AB1 and 2007 TA418"},
  };
  for (const Case& c : cases) {
    const Read r = read(*c.file, c.object);
    EXPECT_FALSE(r.named);
    EXPECT_EQ(r.failure, c.failure);
    // A wrong or missing choice is a failure of the file as a whole, so it must not come as a
    // LineFailure pointing at one line.
    EXPECT_FALSE(r.line_failure);
  }
}

TEST(ElementsFile, ABrokenLineIsRefusedWhereverItStands) {
  OrbitLineFields bad_date;
  bad_date.epoch = "K20DV";
  CometLineFields cut;
  const struct Case {
    const char* what;
    std::string text;
    const char* failure;
    std::uint64_t line;
  } cases[] = {
      {"a comet line cut short after others", kCometFile + mpc_comet_line({}).substr(0, 80),
       "comet elements line cut short", 8},
      {"an unknown packed date in MPCORB", kMpcorb + mpc_orbit_line(bad_date),
       "unknown packed date 'K20DV'", 15},
      {"a line of text among the comets", joined({mpc_comet_line({}), "no comet"}),
       "comet elements line cut short", 2},
      {"the first line broken", joined({mpc_orbit_line({}).substr(0, 60), mpc_orbit_line({})}),
       "orbit line cut short", 1},
  };
  for (const Case& c : cases) {
    // Ceres is asked for even where the file holds only comets: the broken line has to be told
    // first, not "no object". In the last case a good Ceres line follows the broken one, and the
    // file is refused all the same.
    const Read r = read(c.text, "Ceres");
    // Only part of the message is compared, so the reader may put more words around the reason.
    EXPECT_NE(r.failure.find(c.failure), std::string::npos) << c.what << ": " << r.failure;
    EXPECT_TRUE(r.line_failure) << c.what;
    EXPECT_EQ(r.line, c.line) << c.what;
  }
}

// Through the one road in, a damaged line is told as an element line by its layout
// and refused with its reader's reason naming the line and the field, whether it was
// pasted alone, stands first, or stands among others of the file.
TEST(ElementsFile, ADamagedLineHasOneReasonHoweverTheFileIsTold) {
  SourceRequest request;
  // Rows computed from elements need a window; without one the reading would end in a usage
  // failure before the damaged line was reached.
  request.window = EphemerisWindow{*calendar_hour(2020, 5, 31, 0), *calendar_hour(2020, 6, 4, 0)};
  request.object = "Ceres";
  CometLineFields typo;
  // A letter l stands where the digit 1 belongs, here and in the mean anomaly below. The line
  // keeps its length and its other columns, so it should still be told as a line of elements and
  // fail only in that field.
  typo.q = "0.39l434";
  OrbitLineFields damaged;
  damaged.m = "l62.68631";
  const std::string q_reason = "perihelion distance (columns 31-39) is no number: '0.39l434'";
  const std::string m_reason = "mean anomaly (columns 27-35) is no number: 'l62.68631'";
  const struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> object;
    std::string failure;
    std::uint64_t line;
  } cases[] = {
      {"a comet line alone", mpc_comet_line(typo) + "\n", std::nullopt, q_reason, 1},
      {"the first of comet lines", joined({mpc_comet_line(typo), mpc_comet_line({})}), std::nullopt,
       q_reason, 1},
      {"among comet lines", kCometFile + mpc_comet_line(typo) + "\r\n", "1P", q_reason, 8},
      {"an orbit line alone", mpc_orbit_line(damaged), std::nullopt, m_reason, 1},
      {"after MPCORB's header", kMpcorbHeader + mpc_orbit_line(damaged), std::nullopt, m_reason, 9},
      {"among orbit lines", kMpcorb + mpc_orbit_line(damaged), "Ceres", m_reason, 15},
  };
  for (const Case& c : cases) {
    request.object = c.object;
    const SourceReading reading = read_source(c.text, request);
    // The format must be told as elements although the reading failed; otherwise the user would
    // get a reason about some other kind of listing.
    EXPECT_EQ(reading.format, ListingFormat::kElements) << c.what;
    EXPECT_EQ(reading.failure, c.failure) << c.what;
    EXPECT_TRUE(reading.line_failure) << c.what;
    EXPECT_EQ(reading.failure_line, c.line) << c.what;
  }
}

TEST(ElementsFile, AFileWithoutElementsIsRefused) {
  // Nothing at all, blank lines alone, text that is no format, and a header that ends properly
  // with no orbit after it all give the same reason.
  for (const std::string& text :
       {std::string(), std::string("\n\n"), std::string("text\nand more text\n"), kMpcorbHeader}) {
    EXPECT_EQ(read(text).failure, "no orbital elements in the file") << text;
  }
  // A header of many lines without its end is read only so far.
  std::string endless;
  while (endless.size() <= 2 * kMaxElementsHeaderBytes) endless += std::string(99, 'x') + "\n";
  endless += mpc_comet_line({}) + "\n";
  EXPECT_EQ(read(endless).failure, "no orbital elements in the file");
}

// An SBDB answer is gathered line by line only up to its bound: one larger is refused
// with its reason, and one just within it is read.
TEST(ElementsFile, AnSbdbAnswerPastItsBoundIsRefused) {
  const std::string answer = source_file("data/astroquery/jplsbdb/ceres.dat");
  const std::size_t body = answer.rfind('}');
  ASSERT_NE(body, std::string::npos);
  // Blank lines before the answer's last brace bring it to about `total` bytes.
  const auto padded = [&](std::size_t total) {
    // The result is exactly `total` bytes, and `total` must not be below the answer's size, or the
    // unsigned difference would wrap. JSON ignores line breaks there, so only the size changes.
    return answer.substr(0, body) + std::string(total - answer.size(), '\n') + answer.substr(body);
  };
  EXPECT_EQ(read(padded(kMaxSbdbAnswerBytes + 1000)).failure,
            "SBDB answer larger than 16 MiB: not one object's answer");
  // An empty failure means the answer was read; the 1000 bytes to either side keep both cases
  // clear of the exact bound.
  EXPECT_EQ(read(padded(kMaxSbdbAnswerBytes - 1000)).failure, "");
}

}  // namespace quillmap
