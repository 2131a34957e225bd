/*
 * Checks how an ephemeris answer in VOTable form becomes rows of date, position, elongation and
 * magnitude, and which answers are refused. Many cases join shared string pieces into a document,
 * read it from an in-memory file with chosen block and prefix sizes, and compare rows written as
 * fixed-column lines, their line numbers and the failure text. A refusal of the whole answer gives
 * no rows, while a failure of one line keeps the rows before it. The shared pieces have fixed line
 * counts, which the expected line numbers rest on. Other cases read sample files, some through the
 * general source reader, which also recognises the format.
 */
#include "services/miriade_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "astronomy/equinox.h"
#include "astronomy/precession.h"
#include "base/failure_and_stop.h"
#include "constellation/constellation_lookup.h"
#include "listing/table_row.h"
#include "sources/listing_format.h"
#include "testing/memory_file_system.h"
#include "testing/reading_expectations.h"
#include "testing/source_test_support.h"
#include "testing/table_reading.h"
#include "testing/track_test_support.h"

namespace quillmap {

namespace {

using Lines = std::vector<std::string>;

// Reads `contents`, the file handing out `block` bytes at a time after `peeked` of its
// first bytes were read by whoever told its format.
TableReading read_answer(const std::string& contents, std::size_t block = 4096,
                         std::size_t peeked = 0, std::optional<std::string> object = std::nullopt) {
  // The block size decides where the XML is cut between two reads, so a small one splits tags,
  // cells and multi-byte characters across the parser's input.
  MemoryFileSystem files(block);
  // The file holds what follows the peeked prefix, and the prefix goes to the constructor, so the
  // two together are `contents` once. The min is needed because substr throws when its start lies
  // past the end: with 700 peeked bytes of a 400-byte text the file is empty and the prefix is the
  // whole text.
  files.add_file("A.XML", contents.substr(std::min(peeked, contents.size())));
  const auto file = files.open_for_reading("A.XML");
  // A refusal thrown by the constructor ends in the catch, which keeps the failure but no rows.
  // Rows expected beside a line failure therefore have to come back in the value read_rows
  // returns.
  try {
    MiriadeTable table(*file, contents.substr(0, peeked), object);
    TableReading reading = read_rows(table);
    // Checked here once for each answer whose table opens, so the tests below need not repeat that
    // positions are J2000.
    EXPECT_EQ(reading.equinox, (Equinox{Equinox::Kind::kJulian, 2000.0}));
    return reading;
  } catch (const Failure& failure) {
    return failed_reading(failure);
  }
}

std::string imcce_file(const std::string& name) {
  return source_file("data/astroquery/imcce/" + name);
}

// The COOSYS with ID EphRefFrame is the frame that kFields refers to, and it stays in the answer
// even where a test defines other frames. nrows='2' is left as it is in answers of one row or of
// thousands, so the row count is not held to it.
const std::string kHeader =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<vot:VOTABLE version='1.3' xmlns:vot='http://www.ivoa.net/xml/VOTable/v1.3'>\n"
    "<vot:COOSYS ID='EphRefFrame' system='eq_FK5' equinox='J2000'/>\n"
    "<vot:INFO ID='supplier' name='supplier' value='Provided by IMCCE/CNRS/OBSPM' />\n"
    "<vot:RESOURCE name='Miriade.ephemcc'>\n"
    "<vot:TABLE name='Miriade.ephemcc.results' nrows='2'>\n";  // lines 1-6

// Tests that put other parameters in place of these also drop the target name, the time scale and
// the frame type, so what they pass alone decides the result.
const std::string kParams =
    "<vot:PARAM ID='targetname' name='targetName' datatype='char' value='Don Quixote' />\n"
    "<vot:PARAM name='Time_Scale' datatype='char' value='UTC' />\n"
    "<vot:PARAM name='frameType' datatype='char' value='Astrometric J2000' />\n";  // 7-9

// Six fields, so a row needs six cells. The last one shares the word pos.eq.ra with RA and differs
// by arith.rate, which checks that a rate of motion is not taken for the position. The units carry
// double quotes inside the attribute value.
const std::string kFields =
    "<vot:FIELD ID='epoch' name='Date' ucd='time.epoch' datatype='double'/>\n"
    "<vot:FIELD ID='ra' name='RA' ucd='pos.eq.ra' ref='EphRefFrame' unit='\"h:m:s\"'/>\n"
    "<vot:FIELD ID='dec' name='DEC' ucd='pos.eq.dec' ref='EphRefFrame' unit='\"d:m:s\"'/>\n"
    "<vot:FIELD ID='mv' name='Mv' ucd='em.opt.V' datatype='float'/>\n"
    "<vot:FIELD ID='elongation' name='Elongation' ucd='pos.angDistance'/>\n"
    "<vot:FIELD ID='dracosdec' name='dRAcosDEC' ucd='pos.eq.ra;arith.rate'/>\n";  // 10-15

// A row of the table of kFields.
std::string row(const std::string& jd, const std::string& ra, const std::string& dec,
                const std::string& mv = " 18.72", const std::string& elongation = " 87.55") {
  return "<vot:TR><vot:TD>" + jd + "</vot:TD><vot:TD>" + ra + "</vot:TD><vot:TD>" + dec +
         "</vot:TD><vot:TD>" + mv + "</vot:TD><vot:TD>" + elongation +
         "</vot:TD><vot:TD>0.5E+00</vot:TD></vot:TR>\n";
}

const std::string kRowsStart = "<vot:DATA>\n<vot:TABLEDATA>\n";  // lines 16-17; rows from 18
// Tests cut this text at counted offsets: the first two end tags with their newlines take 17 + 12
// = 29 bytes, and the last line takes 15. A change here moves those cuts.
const std::string kEnd =
    "</vot:TABLEDATA>\n</vot:DATA>\n</vot:TABLE>\n</vot:RESOURCE>\n</vot:VOTABLE>\n";

std::string answer(const std::vector<std::string>& rows, const std::string& params = kParams,
                   const std::string& fields = kFields) {
  std::string text = kHeader + params + fields + kRowsStart;
  for (const std::string& r : rows) text += r;
  return text + kEnd;
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
  // again without end, as "aa" for "a" would be. `from` must not be empty, since an empty string
  // is found at each position.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The constellation the run names a J2000 position by, as its record writes it.
std::string constellation_of_j2000(const std::string& line) {
  // Takes RA from the eight columns at offset 19 and the declination from the nine at offset 28.
  // Both must be filled, because the parsed values are dereferenced without a check. They have the
  // record's four decimals, not the precision of the answer.
  Precession precession(Equinox{Equinox::Kind::kJulian, 2000.0});
  const TablePosition position =
      precession.to_table_equinox(static_cast<Single>(*parse_decimal(line.substr(19, 8))),
                                  static_cast<Single>(*parse_decimal(line.substr(28, 9))), 2025.0);
  // The lookup is given the position after its change of equinox: the J2000 values could fall on
  // the other side of a boundary.
  const ConstellationName name =
      find_constellation(shared_boundary_table(), position.ra_hours, position.dec_degrees);
  // The name is a run of characters that may be padded with blanks, so it is trimmed to compare
  // equal to a plain word such as "Virgo".
  return std::string(trim_blanks(std::string_view(name.data(), name.size())));
}

// The day fraction .42957 counts from noon; with the half day added, .92957 of a day is 22.31 h,
// so the hour is 22 on 1 February 2019. RA is 1 + 37/60 + 2.87184/3600 = 1.61746 h and the
// declination 43 + 35/60 + 17.4235/3600 = 43.58817 degrees.
const std::string kRow1 = row(" 2458516.42957271542", "01 37  2.87184", "+43 35 17.4235");
// The four decimals round to 1.6175 and +43.5882. The elongation 87.55 is expected as 87.5, not
// 87.6, and the magnitude 18.72 as 18.7.
const std::string kLine1 = fixed_line("2019 02 01 22", "1.6175", "+43.5882", "87.5", "18.7");
// 2451545.0 is 2000-01-01 12:00; this is 12:59:59.6, in the hour 13 once rounded.
const std::string kRow2 =
    row("2451545.04166203704", "23 59 59.999", "-00 29 09.0", " -1.5", "180.0");
// RA 23 59 59.999 rounds to 24.0000 at four decimals and has to be written as 0.0000. The
// declination -00 29 09.0 is -(29/60 + 9/3600) = -0.4858, so the sign must survive degrees of
// zero.
const std::string kLine2 = fixed_line("2000 01 01 13", "0.0000", "-0.4858", "180.0", "-1.5");

}  // namespace

TEST(MiriadeTable, ReadsTheAnswersOfTheServiceOrRefusesThemWithTheirReason) {
  // For a refused answer `lines` is empty and `line` is not looked at. Otherwise `line` is where
  // the row begins in the sample file, so editing a sample above its row breaks the expectation.
  const struct {
    const char* file;
    Lines lines;
    std::uint64_t line;
    std::string failure;
  } cases[] = {
      {"3552_coordtype1.dat",
       {fixed_line("2019 02 01 22", "1.6175", "+43.5882", "87.5", "18.7")},
       62,
       ""},
      {"3552_coordtype2.dat",
       {},
       0,
       "the answer holds rectangular coordinates (X, Y, Z), not equatorial RA and Dec: ask "
       "Miriade for spherical equatorial coordinates (-tcoor=1)"},
      {"3552_coordtype3.dat",
       {},
       0,
       "the answer holds local coordinates (azimuth, elevation), not equatorial RA and Dec: ask "
       "Miriade for spherical equatorial coordinates (-tcoor=1)"},
      {"3552_coordtype4.dat",
       {},
       0,
       "the answer holds hour-angle coordinates (hour angle, declination), not equatorial RA and "
       "Dec: ask Miriade for spherical equatorial coordinates (-tcoor=1)"},
      // Coordinates "dedicated to the observation": RAJ2000 and DECJ2000 beside the hour
      // angle, a second declination and the azimuth.
      {"3552_coordtype5.dat",
       {fixed_line("2019 02 01 22", "1.6174", "+43.5878", "87.5", "18.7")},
       91,
       ""},
      {"3552_coordtype6.dat",
       {fixed_line("2019 02 01 22", "1.6176", "+43.5880", "87.5", "18.7")},
       77,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string contents = imcce_file(c.file);
    // A sample that came back empty would otherwise be read as an XML document without elements
    // and show up as a misleading failure text.
    ASSERT_FALSE(contents.empty());
    // Nine ways of delivering the same bytes must give the same result. Blocks of one byte cut
    // each tag and cell, and a prefix of 700 bytes ends inside the header, so the reader has to
    // join the prefix and the file without losing or repeating a byte.
    for (const std::size_t block : {1, 100, 65536}) {
      for (const std::size_t peeked : {0, 1, 700}) {
        const TableReading reading = read_answer(contents, block, peeked);
        EXPECT_EQ(reading.failure, c.failure);
        EXPECT_FALSE(reading.line_failure);
        EXPECT_EQ(reading.lines, c.lines);
        // front() needs a row, and refused answers have no line numbers.
        if (!c.lines.empty()) {
          EXPECT_EQ(reading.line_numbers.front(), c.line);
        }
      }
    }
  }
}

// The service's answers of today and of before, through the road every run reads them
// by, with the place each row names. No answer without a prefix, with an unbound one or
// of VOTable 1.1 or 1.2 was found: those are the 1.4 answer with only that changed.
TEST(MiriadeTable, ReadsTheServiceAsItAnswersTodayAndBefore) {
  const std::string today = source_file("data/miriade/miriade_3552_votable_1.4.xml");
  ASSERT_FALSE(today.empty());
  const std::string unprefixed =
      replaced(replaced(replaced(today, "<vot:", "<"), "</vot:", "</"), "xmlns:vot=", "xmlns=");
  // The declination in the sample is -02 42 24.9255, that is -(2 + 42/60 + 24.9255/3600) =
  // -2.7069.
  const std::string today_line = fixed_line("2025 12 15 14", "12.2620", "-2.7069", "78.8", "20.1");
  // The last member has two uses: the constellation of the row when `line` is filled, and the
  // reason of the refusal when `line` is empty. `number` counts only in the first case.
  const struct {
    const char* what;
    std::string contents;
    std::string line;  // "" for an answer refused
    std::uint64_t number;
    std::string constellation_or_reason;
  } cases[] = {
      {"VOTable 1.4 with the vot: prefix", today, today_line, 138, "Virgo"},
      {"without a prefix, in the default namespace", unprefixed, today_line, 138, "Virgo"},
      {"the prefix bound to no namespace",
       replaced(today, " xmlns:vot=\"http://www.ivoa.net/xml/VOTable/v1.3\"", ""), today_line, 138,
       "Virgo"},
      {"another prefix", replaced(replaced(today, "vot:", "v:"), "xmlns:v=", "xmlns:v="),
       today_line, 138, "Virgo"},
      {"VOTable 1.1", replaced(replaced(unprefixed, "v1.3", "v1.1"), "\"1.4\"", "\"1.1\""),
       today_line, 138, "Virgo"},
      {"VOTable 1.2", replaced(replaced(today, "v1.3", "v1.2"), "\"1.4\"", "\"1.2\""), today_line,
       138, "Virgo"},
      {"VOTable 1.3 of before", imcce_file("3552_coordtype1.dat"), kLine1, 62, "Andromeda"},
      {"an error, VOTable 1.1", source_file("data/miriade/c2015vl62_error_votable_1.1.xml"), "", 0,
       "Miriade.ephemcc: computeEphemeris: Comet C/2015 VL62 not found in the cometary database: "
       "/astrodata/Catalog/COMETPRO/comets.dat"},
      {"ecliptic coordinates, VOTable 1.4", source_file("data/miriade/3552_coordtype1-rplane2.dat"),
       "", 0,
       "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for the "
       "equator as the reference plane (-rplane=1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The format is once recognised from the content and once given by the caller. Both must end
    // at the same reader with the same result, for refused answers too.
    for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kMiriade}) {
      const SourceReading reading = read_source(c.contents, format, 1000);
      EXPECT_EQ(reading.format, ListingFormat::kMiriade);
      if (c.line.empty()) {
        EXPECT_EQ(reading.failure, c.constellation_or_reason);
        EXPECT_TRUE(reading.lines.empty());
        // A refused answer has no row, so the checks below, which index the first line, must be
        // passed over.
        continue;
      }
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.equinox, (Equinox{Equinox::Kind::kJulian, 2000.0}));
      // An ASSERT, because lines[0] is read below.
      ASSERT_EQ(reading.lines, (Lines{c.line}));
      EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{c.number}));
      EXPECT_EQ(constellation_of_j2000(reading.lines[0]), c.constellation_or_reason);
    }
  }
}

// The frame of RA and Dec is where the VOTable puts it: the COOSYS a FIELD's ref names,
// or the STC coordinate system (a GROUP) that the coordinates it names point to.
TEST(MiriadeTable, FindsTheFrameOfThePositionsWhereTheVotableGivesIt) {
  // RA and DEC get the same `ref`, as a pair must refer to one frame. The UCDs carry the extra
  // word meta.main and the units are written in words, which the reader has to accept as well as
  // the forms in kFields.
  const auto fields_of = [](const std::string& ref) {
    return "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
           "<vot:FIELD name='RA' ucd='pos.eq.ra;meta.main' ref='" +
           ref + "' unit='h min s'/>\n<vot:FIELD name='DEC' ucd='pos.eq.dec;meta.main' ref='" +
           ref + "' unit='deg arcmin arcsec'/>\n";
  };
  // Builds an STC coordinate system as a GROUP inside a GROUP. With no `equinox` the Equinox PARAM
  // is left out altogether, not written with an empty value.
  const auto system = [](const std::string& id, const std::string& frame,
                         const std::string& equinox = "") {
    return "<vot:GROUP ID='" + id +
           "' utype='stc:AstroCoordSystem'><vot:GROUP utype='stc:AstroCoordSystem.SpaceFrame'>"
           "<vot:PARAM name='CooFrame' utype='stc:AstroCoordSystem.SpaceFrame.CoordRefFrame' "
           "value='" +
           frame + "'/>" +
           (equinox.empty() ? ""
                            : "<vot:PARAM name='Equinox' "
                              "utype='stc:AstroCoordSystem.SpaceFrame.CoordRefFrame.Equinox' "
                              "value='" +
                                  equinox + "'/>") +
           "</vot:GROUP></vot:GROUP>\n";
  };
  // Coordinates can point to their system in two ways, by the GROUP's own ref or by the value of
  // the coord_system_id PARAM. The ID is fixed as 'coords', so fields_of("coords") goes through
  // this group, and passing "coords" as `ref` makes the group name itself, which leads to no
  // system.
  const auto coordinates = [](const std::string& ref, const std::string& system_id) {
    return "<vot:GROUP ID='coords' utype='stc:AstroCoords' ref='" + ref +
           "'><vot:PARAM name='Ephemerides' utype='stc:AstroCoords.coord_system_id' value='" +
           system_id + "'/><vot:FIELDref ref='ra'/></vot:GROUP>\n";
  };
  const std::string without_frame = "RA and Dec without their frame (a COOSYS)";
  // When the pointers of a coordinates group lead nowhere, a single STC system is taken, but with
  // two of them the choice is open and the answer is refused. A field whose ref names nothing is
  // refused even beside a single system. The COOSYS of kHeader is present throughout and must not
  // be used as a fallback.
  const struct {
    const char* what;
    std::string header;  // after the table's PARAMs, before its FIELDs
    std::string reason;  // "" for the row read
  } cases[] = {
      {"a COOSYS", fields_of("EphRefFrame"), ""},
      {"an STC coordinate system named by the field", system("sys", "ICRS") + fields_of("sys"), ""},
      {"coordinates that name their system by ref",
       system("sys", "ICRS") + coordinates("sys", "") + fields_of("coords"), ""},
      {"coordinates that name their system by its id",
       system("sys", "ICRS") + coordinates("coords", "sys") + fields_of("coords"), ""},
      {"coordinates whose pointers lead nowhere: the only system",
       system("sys", "ICRS") + coordinates("coords", "UTC-ICRS-TOPO") + fields_of("coords"), ""},
      {"FK5 of J2000 in STC", system("sys", "FK5", "J2000") + fields_of("sys"), ""},
      {"FK5 of J1950 in STC", system("sys", "FK5", "J1950") + fields_of("sys"),
       "RA and Dec in the frame FK5 J1950, not equatorial J2000: ask Miriade for astrometric "
       "J2000 (-teph=1)"},
      {"two systems, and pointers that lead nowhere",
       system("a", "ICRS") + system("b", "FK4", "B1950") + coordinates("coords", "c") +
           fields_of("coords"),
       without_frame},
      {"coordinates that name an FK4 system",
       system("a", "ICRS") + system("b", "FK4", "B1950") + coordinates("coords", "b") +
           fields_of("coords"),
       "RA and Dec in the frame FK4 B1950, not equatorial J2000: ask Miriade for astrometric "
       "J2000 (-teph=1)"},
      {"a ref that names nothing", system("sys", "ICRS") + fields_of("nothing"), without_frame},
      {"the ecliptic in STC", system("sys", "ECLIPTIC") + fields_of("sys"),
       "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for the "
       "equator as the reference plane (-rplane=1)"},
  };
  // Three cells for the three fields of fields_of, giving the date and place of kRow1. The date is
  // written with an exponent and RA with a plus sign, and both must read like the plain forms.
  const std::string cells =
      "<vot:TR><vot:TD>2.458516429572715e6</vot:TD><vot:TD>+01 37  2.87184</vot:TD>"
      "<vot:TD>+43 35 17.4235</vot:TD></vot:TR>\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_answer(answer({cells}, kParams, c.header));
    EXPECT_EQ(reading.failure, c.reason);
    EXPECT_EQ(reading.lines, c.reason.empty()
                                 ? Lines{fixed_line("2019 02 01 22", "1.6175", "+43.5882", "", "")}
                                 : Lines{});
  }
}

// A frame of FK5 is J2000 only for the equinox J2000 (or none written, as a COOSYS of
// FK5 defaults to): of any other equinox its positions would be named wrong.
TEST(MiriadeTable, RefusesAnFk5FrameOfAnyEquinoxButJ2000) {
  // Accepted are the number 2000 with or without J, with zeros after the point, and an empty
  // equinox. J20000 shows that a matching start is not enough, J2000.5 that the fraction counts,
  // and B2000 that a Besselian equinox of the same number is another one.
  const struct {
    const char* equinox;
    bool read;
  } cases[] = {
      {"J2000", true},    {"J2000.0", true}, {"2000", true},    {"2000.000", true},
      {"", true},         {"J1950", false},  {"B2000", false},  {"J2050", false},
      {"J2000.5", false}, {"1950.0", false}, {"J20000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equinox);
    // The text equinox='J2000' occurs once in the answer, in the COOSYS of kHeader. The parameter
    // 'Astrometric J2000' is not touched, so the frame's equinox alone decides.
    const std::string contents =
        replaced(answer({kRow1}), "equinox='J2000'", "equinox='" + std::string(c.equinox) + "'");
    const TableReading reading = read_answer(contents);
    if (c.read) {
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, (Lines{kLine1}));
    } else {
      // The reason repeats the system and the equinox as the answer writes them, for example
      // "eq_FK5 J1950", so the user sees what was sent.
      EXPECT_EQ(reading.failure, "RA and Dec in the frame eq_FK5 " + std::string(c.equinox) +
                                     ", not equatorial J2000: ask Miriade for astrometric J2000 "
                                     "(-teph=1)");
      EXPECT_TRUE(reading.lines.empty());
    }
  }
}

// The magnitude and the elongation by the names the service's versions give them, else
// by their UCD alone; a UCD that two fields share names neither.
TEST(MiriadeTable, FindsTheMagnitudeAndElongationByNameOrByUcd) {
  // `magnitude` may hold more than one FIELD element. The fields keep the order date, RA, DEC,
  // magnitude, elongation, rate, and the cells of the row below have to follow it.
  const auto fields_with = [](const std::string& magnitude, const std::string& elongation) {
    return "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
           "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='EphRefFrame' unit='\"h:m:s\"'/>\n"
           "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='EphRefFrame' unit='\"d:m:s\"'/>\n" +
           magnitude + elongation + "<vot:FIELD name='dRAcosDEC' ucd='pos.eq.ra;arith.rate'/>\n";
  };
  const auto field = [](const std::string& name, const std::string& ucd) {
    return "<vot:FIELD name='" + name + "' ucd='" + ucd + "'/>\n";
  };
  const std::string elongation = field("Elongation", "pos.angDistance");
  // `column56` is the elongation and `column70` the magnitude expected in the record; an empty
  // string means that no field was accepted for it. The refused fields show the limits of the UCD:
  // stat.error marks an error, em.opt.R another band, and two equal candidates cancel each other.
  const struct {
    const char* what;
    std::string magnitude, elongation;
    const char* column56;
    const char* column70;
  } cases[] = {
      {"Mv and Elongation, as in VOTable 1.3", field("Mv", "em.opt.V"), elongation, "87.5", "18.7"},
      {"VMag and Elong., as in VOTable 1.4", field("VMag", "phot.mag"),
       field("Elong.", "pos.angDistance"), "87.5", "18.7"},
      {"a magnitude known by its UCD of V alone", field("Mag", "phot.mag;em.opt.V"), elongation,
       "87.5", "18.7"},
      {"a magnitude known by its UCD alone", field("m", "phot.mag;meta.main"), elongation, "87.5",
       "18.7"},
      {"an elongation known by its UCD alone", field("Mv", "em.opt.V"),
       field("Sun angle", "pos.angDistance"), "87.5", "18.7"},
      {"the error of a magnitude is none", field("sigma", "stat.error;phot.mag"), elongation,
       "87.5", ""},
      {"a magnitude in another band is none", field("Rmag", "phot.mag;em.opt.R"), elongation,
       "87.5", ""},
      {"two magnitudes of no name", field("m1", "phot.mag") + field("m2", "phot.mag"),
       field("Elong", "pos.angDistance"), "87.5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case with two magnitudes declares seven fields, so its row needs a seventh cell or it
    // would fail for its cell count. The comparison goes through string_view because == on two
    // char pointers compares addresses, not text.
    const std::string cells = c.what == std::string_view("two magnitudes of no name")
                                  ? "<vot:TD> 18.72</vot:TD><vot:TD> 19.00</vot:TD>"
                                  : "<vot:TD> 18.72</vot:TD>";
    const std::string one_row =
        "<vot:TR><vot:TD>2458516.42957271542</vot:TD><vot:TD>01 37  "
        "2.87184</vot:TD><vot:TD>+43 35 17.4235</vot:TD>" +
        cells + "<vot:TD> 87.55</vot:TD><vot:TD>0.5</vot:TD></vot:TR>\n";
    const TableReading reading =
        read_answer(answer({one_row}, kParams, fields_with(c.magnitude, c.elongation)));
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines,
              (Lines{fixed_line("2019 02 01 22", "1.6175", "+43.5882", c.column56, c.column70)}));
  }
}

// The units of RA and Dec as the service's versions write them, and the units it reads
// as decimals.
TEST(MiriadeTable, ReadsThePositionInTheUnitsItsFieldsName) {
  // The readable cases describe one place in different units: 24.261966 degrees / 15 = 1.6174644
  // h, the same as 01 37 02.87184. Hours are refused for DEC and sexagesimal degrees for RA, since
  // reading either as the usual unit would be wrong by a factor of 15.
  const struct {
    const char* ra_unit;
    const char* dec_unit;
    const char* ra;
    const char* dec;
    const char* reason;
  } cases[] = {
      {"\"h:m:s\"", "\"d:m:s\"", "01 37  2.87184", "+43 35 17.4235", ""},
      {"h min s", "deg arcmin arcsec", "+01 37 02.87184", "+43 35 17.4235", ""},
      {"h  m  s", "d m s", "01 37 02.87184", "43 35 17.4235", ""},
      {"deg", "deg", "24.26196600", "43.58817319", ""},
      {"h", "deg", "1.6174644", "+43.58817319", ""},
      {"h min s", "h min s", "01 37 02.87184", "+43 35 17.4235",
       "the field DEC in the unit 'h min s', not d:m:s or deg"},
      {"deg arcmin arcsec", "deg arcmin arcsec", "24 15 42.0", "+43 35 17.4235",
       "the field RA in the unit 'deg arcmin arcsec', not h:m:s or deg"},
      {"rad", "deg", "0.42", "43.6", "the field RA in the unit 'rad', not h:m:s or deg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ra_unit) + " / " + c.dec_unit);
    const std::string fields =
        std::string("<vot:FIELD name='Date' ucd='time.epoch'/>\n") +
        "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='EphRefFrame' unit='" + c.ra_unit + "'/>\n" +
        "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='EphRefFrame' unit='" + c.dec_unit + "'/>\n";
    const std::string one_row = "<vot:TR><vot:TD>2458516.42957271542</vot:TD><vot:TD>" +
                                std::string(c.ra) + "</vot:TD><vot:TD>" + c.dec +
                                "</vot:TD></vot:TR>\n";
    const TableReading reading = read_answer(answer({one_row}, kParams, fields));
    EXPECT_EQ(reading.failure, c.reason);
    // `reason` is a char pointer, so its first character tells whether it is empty. A unit that
    // cannot be read refuses the answer before its row, and no line is expected then.
    EXPECT_EQ(reading.lines, *c.reason == '\0'
                                 ? Lines{fixed_line("2019 02 01 22", "1.6175", "+43.5882", "", "")}
                                 : Lines{});
  }
}

TEST(MiriadeTable, ReadsEachRowByItsFieldsAndNumbersItByItsLine) {
  const TableReading reading = read_answer(answer({kRow1, kRow2}));
  EXPECT_EQ(reading.failure, "");
  EXPECT_EQ(reading.lines, (Lines{kLine1, kLine2}));
  // The rows follow the 17 lines before them, so they are on 18 and 19.
  EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{18, 19}));

  // The same fields in another order, with a field the reader does not use first, and
  // without magnitude or elongation: the date and position are still found by name.
  const std::string shuffled =
      "<vot:FIELD ID='target' name='Target' ucd='meta.id'/>\n"
      "<vot:FIELD ID='dec' name='DEC' ucd='pos.eq.dec;meta.main' ref='EphRefFrame' "
      "unit='\"d:m:s\"'/>\n"
      "<vot:FIELD ID='lst' name='LST' ucd='time.epoch' unit='h'/>\n"
      "<vot:FIELD ID='epoch' name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD ID='ra' name='RA' ucd='pos.eq.ra;meta.main' ref='EphRefFrame' "
      "unit='\"h:m:s\"'/>\n";
  // The cells follow the shuffled fields: target, DEC, LST, Date, RA. LST carries the same UCD
  // time.epoch as Date and stands before it, so a reader that took the first field of that UCD
  // would read 7.26849 as the date.
  const std::string shuffled_row =
      "<vot:TR><vot:TD>Don Quixote</vot:TD><vot:TD>+43 35 17.4235</vot:TD><vot:TD>7.26849"
      "</vot:TD><vot:TD> 2458516.42957271542</vot:TD><vot:TD>01 37  2.87184</vot:TD></vot:TR>\n";
  EXPECT_EQ(read_answer(answer({shuffled_row}, kParams, shuffled)).lines,
            (Lines{fixed_line("2019 02 01 22", "1.6175", "+43.5882", "", "")}));

  // Positions in degrees, and a VOTable without a namespace prefix, with ICRS.
  const std::string plain =
      "<VOTABLE version='1.4' xmlns='http://www.ivoa.net/xml/VOTable/v1.3'>\n"
      "<COOSYS ID='icrs' system='ICRS'/>\n<RESOURCE name='Miriade.ephemcc'><TABLE>\n"
      "<FIELD name='Date' ucd='time.epoch'/>\n"
      "<FIELD name='RA' ucd='pos.eq.ra' ref='icrs' unit='deg'/>\n"
      "<FIELD name='DEC' ucd='pos.eq.dec' ref='icrs' unit='deg'/>\n"
      "<FIELD name='VMag' ucd='phot.mag;em.opt.V'/>\n"
      "<DATA><TABLEDATA>\n"
      "<TR><TD>2451545.0</TD><TD>24.26196</TD><TD>-5.855</TD><TD>8.9</TD></TR>\n"
      "</TABLEDATA></DATA></TABLE></RESOURCE></VOTABLE>\n";
  const TableReading degrees = read_answer(plain);
  EXPECT_EQ(degrees.failure, "");
  // RA is 24.26196 / 15 = 1.6175 h, and 2451545.0 is noon. The magnitude is found under the name
  // VMag, and the elongation column stays blank because no field gives it.
  EXPECT_EQ(degrees.lines, (Lines{fixed_line("2000 01 01 12", "1.6175", "-5.8550", "", "8.9")}));
  EXPECT_EQ(degrees.line_numbers, (std::vector<std::uint64_t>{9}));
}

TEST(MiriadeTable, TurnsTheJulianDateIntoTheHourThatHoldsIt) {
  // A Julian date is rounded to the second before its hour is taken: 23:59:59.6 moves to hour 00
  // of the next day, while 00:59:59.4 stays in hour 00. An ISO date is not rounded, so 23:59:59.99
  // keeps hour 23 as printed. A negative date, an exponent without digits and a field such as
  // minute 60 are no date, but a readable date outside the calendar is a skipped row.
  const struct {
    const char* jd;
    const char* date;  // "" for a row skipped; nullptr for no readable date
  } cases[] = {
      {"2451544.5", "2000 01 01 00"},
      {"2451544.541666667", "2000 01 01 01"},   // 01:00:00.00003
      {"2451544.54165972", "2000 01 01 00"},    // 00:59:59.4
      {" 2451544.54165972 ", "2000 01 01 00"},  // blanks around
      {"2451545.49999537", "2000 01 02 00"},    // 23:59:59.6, rounded into the next day
      {"2488069.5", "2100 01 01 00"},           // a year the calendar has, beyond 2099
      {"2451545", "2000 01 01 12"},             // no point
      {"5373484.5", ""},                        // year 10000: skipped
      {"", nullptr},
      {"n.a.", nullptr},
      {"-2451545.0", nullptr},
      {"2451545.0.5", nullptr},
      // With an exponent, as Miriade writes them today: the same digits, the point moved.
      {"2.451545E+06", "2000 01 01 12"},
      {"2.461025113368e6", "2025 12 15 14"},    // 14:43:15.0
      {"2.45154454165972e6", "2000 01 01 00"},  // 00:59:59.4, not rounded up by a double
      {"0.2451544541666667e+7", "2000 01 01 01"},
      {"24515445416666.67e-7", "2000 01 01 01"},
      {"2451545e0", "2000 01 01 12"},
      {"2.451545e-06", ""},  // a Julian date of 0: outside the calendar
      {"2.451545e", nullptr},
      {"2.451545e+", nullptr},
      {"2.451545e6.0", nullptr},
      {"2.451545e123", nullptr},
      {"e6", nullptr},
      {"-2.451545e6", nullptr},
      {"2.4515 45e6", nullptr},
      // The ISO date of an answer asked for without -output=--jd: its hour as printed.
      {"2016-09-14T00:00:00.00", "2016 09 14 00"},
      {"2016-09-14T23:59:59.99", "2016 09 14 23"},
      {"2016-09-14T07:30", "2016 09 14 07"},
      {"2016-02-30T00:00:00", nullptr},
      {"2016-09-14T24:00:00", nullptr},
      {"2016-09-14T00:60:00", nullptr},
      {"2016-09-14T00:00:60", nullptr},
      {"2016-09-14 00:00:00", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jd);
    // The position is a plain, valid one, so the date cell alone decides what happens to the row.
    const TableReading reading = read_answer(answer({row(c.jd, "01 00 00.0", "+10 00 00.0")}));
    if (c.date == nullptr) {
      EXPECT_EQ(reading.failure, "row without a readable date");
      EXPECT_TRUE(reading.line_failure);
      EXPECT_EQ(reading.failure_line, 18u);
    } else if (*c.date == '\0') {
      EXPECT_EQ(reading.failure, "");
      EXPECT_TRUE(reading.lines.empty());
    } else {
      EXPECT_EQ(reading.failure, "");
      ASSERT_EQ(reading.lines.size(), 1u);
      // The first 13 columns of a record hold the date and the hour, as in "2000 01 01 00".
      EXPECT_EQ(reading.lines[0].substr(0, 13), c.date);
    }
  }
}

TEST(MiriadeTable, LeavesAPositionThatCannotBeReadOrIsOffTheSkyEmpty) {
  // RA and declination are judged apart, so a bad one blanks its own column and the rest of the
  // row stays. RA runs from 0 up to but not including 24 h, so "24 00 00.0" is refused, and the
  // declination includes 90 degrees but not 90 00 01. Minutes or seconds of 60 are refused. An
  // exponent, accepted in a date, is not accepted in a declination or a magnitude.
  const struct {
    const char* ra;
    const char* dec;
    const char* mv;
    std::string line;
  } cases[] = {
      {"24 00 00.0", "+10 00 00", " 18.72",
       fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")},
      {"25 00 00.0", "+10 00 00", " 18.72",
       fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")},
      {"01 60 00.0", "+10 00 00", " 18.72",
       fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")},
      {"01 00 60.0", "+10 00 00", " 18.72",
       fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")},
      {"01 00", "+10 00 00", " 18.72", fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")},
      {"-01 00 00.0", "+10 00 00", " 18.72",
       fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")},
      {"01 00 00.0", "+90 00 01", " 18.72",
       fixed_line("2019 02 01 22", "1.0000", "", "87.5", "18.7")},
      {"01 00 00.0", "-91 00 00", " 18.72",
       fixed_line("2019 02 01 22", "1.0000", "", "87.5", "18.7")},
      {"01 00 00.0", "+1.0E+01", " 18.72",
       fixed_line("2019 02 01 22", "1.0000", "", "87.5", "18.7")},
      // U+2212 for the sign, as a page copied through a word processor has it.
      {"01 00 00.0", "&#8722;10 00 00", " 18.72",
       fixed_line("2019 02 01 22", "1.0000", "-10.0000", "87.5", "18.7")},
      {"n.a.", "", " 18.72", fixed_line("2019 02 01 22", "", "", "87.5", "18.7")},
      // The pole and 0 h are on the sky; a magnitude that cannot be read is left empty.
      {"00 00 00.0", "+90 00 00", "n.a.",
       fixed_line("2019 02 01 22", "0.0000", "+90.0000", "87.5", "")},
      {"01 00 00.0", "-00 30 00", "1.8E+01",
       fixed_line("2019 02 01 22", "1.0000", "-0.5000", "87.5", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ra) + " / " + c.dec);
    const TableReading reading =
        read_answer(answer({row("2458516.42957271542", c.ra, c.dec, c.mv, "87.55")}));
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, (Lines{c.line}));
  }
  // A cell far longer than any value is read as no value, and not held.
  const TableReading long_cell =
      read_answer(answer({row("2458516.42957271542", std::string(10'000'000, '1'), "+10 00 00")}));
  // The cell is far over the 1048576 bytes allowed for a tag, a comment or a declaration, yet the
  // answer is not refused: that limit does not cover cell text.
  EXPECT_EQ(long_cell.failure, "");
  EXPECT_EQ(long_cell.lines, (Lines{fixed_line("2019 02 01 22", "", "+10.0000", "87.5", "18.7")}));
}

TEST(MiriadeTable, ARowThatDoesNotFitItsTableIsAFailureOfItsLine) {
  // One cell fewer than the six fields of kFields. The row cannot be read by position, since it
  // does not tell which cell is missing.
  const std::string five_cells =
      "<vot:TR><vot:TD>2451545.0</vot:TD><vot:TD>01 00 00</vot:TD><vot:TD>+10 00 00</vot:TD>"
      "<vot:TD>1</vot:TD><vot:TD>2</vot:TD></vot:TR>\n";
  const std::string seven_cells =
      "<vot:TR><vot:TD>2451545.0</vot:TD><vot:TD>01 00 00</vot:TD><vot:TD>+10 00 00</vot:TD>"
      "<vot:TD>1</vot:TD><vot:TD>2</vot:TD><vot:TD>3</vot:TD><vot:TD>4</vot:TD></vot:TR>\n";
  // The inner element fails at once, before the count of cells matters, so the reason names the
  // nesting and not a row of too few cells.
  const std::string nested =
      "<vot:TR><vot:TD>2451545.0</vot:TD><vot:TD><vot:TD>01 00 00</vot:TD></vot:TD></vot:TR>\n";
  const std::string other = "<vot:TR><vot:FIELD/></vot:TR>\n";
  // The reasons name elements without their prefix, <TD> for vot:TD, so they read the same
  // whichever prefix the answer uses.
  const struct {
    const char* what;
    std::string bad_row;
    std::string failure;
  } cases[] = {
      {"a cell missing", five_cells, "a row of 5 cells in a table of 6 fields"},
      {"a cell too many", seven_cells, "a row of 7 cells in a table of 6 fields"},
      {"a cell inside a cell", nested, "an element <TD> inside a cell"},
      {"another element in a row", other, "an element <FIELD> inside a row"},
      {"an empty row", "<vot:TR/>\n", "a row of 0 cells in a table of 6 fields"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_answer(answer({kRow1, c.bad_row, kRow2}));
    EXPECT_EQ(reading.lines, (Lines{kLine1}));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_TRUE(reading.line_failure);
    EXPECT_EQ(reading.failure_line, 19u);
  }
  // An element between the rows, not inside one, fails in the same way, at the line where it
  // stands.
  const TableReading among = read_answer(answer({kRow1, "<vot:INFO/>\n"}));
  EXPECT_EQ(among.failure, "an element <INFO> among the rows");
  EXPECT_EQ(among.failure_line, 19u);
}

TEST(MiriadeTable, AnAnswerWithoutATableItCanReadIsRefusedWithItsReason) {
  // The COOSYS comes after the fields that refer to it, so the frame can be settled only once the
  // fields are known. The UCDs still say pos.eq, and the ecliptic system of the frame has to win
  // over them.
  const std::string ecliptic_frame =
      "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='ecl' unit='\"h:m:s\"'/>\n"
      "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='ecl' unit='\"d:m:s\"'/>\n"
      "<vot:COOSYS ID='ecl' system='ecl_FK5' equinox='J2000'/>\n";
  // No field has an equatorial UCD here, so the ecliptic UCDs themselves must lead to the reason,
  // not the general one for missing coordinates.
  const std::string ecliptic_fields =
      "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD name='Longitude' ucd='pos.ecliptic.lon' unit='\"d:m:s\"'/>\n"
      "<vot:FIELD name='Latitude' ucd='pos.ecliptic.lat' unit='\"d:m:s\"'/>\n";
  const std::string fk4 =
      "<vot:COOSYS ID='fk4' system='eq_FK4' equinox='B1950'/>\n"
      "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='fk4' unit='\"h:m:s\"'/>\n"
      "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='fk4' unit='\"d:m:s\"'/>\n";
  // The refs name no element. The reader must not fall back on the COOSYS EphRefFrame that kHeader
  // still holds.
  const std::string no_frame =
      "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='none' unit='\"h:m:s\"'/>\n"
      "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='none' unit='\"d:m:s\"'/>\n";
  const std::string radians =
      "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='EphRefFrame' unit='rad'/>\n"
      "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='EphRefFrame' unit='\"d:m:s\"'/>\n";
  // LST has the UCD of a date but not its name, so the UCD alone does not make a field the date.
  const std::string no_date =
      "<vot:FIELD name='LST' ucd='time.epoch'/>\n"
      "<vot:FIELD name='RA' ucd='pos.eq.ra' ref='EphRefFrame' unit='\"h:m:s\"'/>\n"
      "<vot:FIELD name='DEC' ucd='pos.eq.dec' ref='EphRefFrame' unit='\"d:m:s\"'/>\n";
  // Both UCDs begin like those of a position and end in arith.rate, so they count as no
  // coordinates, and the reason can name no kind of coordinates.
  const std::string only_rates =
      "<vot:FIELD name='Date' ucd='time.epoch'/>\n"
      "<vot:FIELD name='dRAcosDEC' ucd='pos.eq.ra;arith.rate'/>\n"
      "<vot:FIELD name='dDEC' ucd='pos.eq.dec;arith.rate'/>\n";
  const std::string ecliptic_reason =
      "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for the "
      "equator as the reference plane (-rplane=1)";
  // Where a case uses answer(), it passes no rows, so the reason has to come from the parameters,
  // fields and frames alone. Input that fails before a VOTABLE root is seen gets the words "not a
  // Miriade answer" in front.
  const struct {
    const char* what;
    std::string contents;
    std::string reason;
  } cases[] = {
      {"an ecliptic frame", answer({}, kParams, ecliptic_frame), ecliptic_reason},
      {"ecliptic fields", answer({}, kParams, ecliptic_fields), ecliptic_reason},
      {"the ecliptic in the parameters",
       answer({}, kParams + "<vot:PARAM name='Coordinates' value='Ecliptic' />\n"),
       ecliptic_reason},
      {"apparent positions",
       answer({}, "<vot:PARAM name='frameType' value='Apparent of the date' />\n"),
       "positions of the frame 'Apparent of the date', not J2000: ask Miriade for astrometric "
       "J2000 (-teph=1)"},
      {"B1950", answer({}, kParams, fk4),
       "RA and Dec in the frame eq_FK4 B1950, not equatorial J2000: ask Miriade for "
       "astrometric J2000 (-teph=1)"},
      {"no frame", answer({}, kParams, no_frame), "RA and Dec without their frame (a COOSYS)"},
      {"dates in TT", answer({}, "<vot:PARAM name='Time_Scale' value='TT' />\n"),
       "dates in TT, not UTC: ask Miriade for UTC (-tscale=UTC)"},
      {"an angle in radians", answer({}, kParams, radians),
       "the field RA in the unit 'rad', not h:m:s or deg"},
      {"no date", answer({}, kParams, no_date), "a table without its Date field (time.epoch)"},
      {"only rates of motion", answer({}, kParams, only_rates),
       "the answer holds coordinates, not equatorial RA and Dec: ask Miriade for spherical "
       "equatorial coordinates (-tcoor=1)"},
      {"binary rows",
       kHeader + kParams + kFields + "<vot:DATA><vot:BINARY><vot:STREAM/></vot:BINARY>" +
           "</vot:DATA></vot:TABLE></vot:RESOURCE></vot:VOTABLE>",
       "the table's rows are encoded as BINARY, not written out in TABLEDATA"},
      {"no table",
       "<vot:VOTABLE xmlns:vot='http://www.ivoa.net/xml/VOTable/v1.3'><vot:RESOURCE/>"
       "</vot:VOTABLE>",
       "a VOTable without an ephemeris table"},
      {"not a VOTable", "<html><body>Miriade</body></html>",
       "not a Miriade answer: an XML document of <html>, not a VOTable"},
      {"not XML", "2000 01 01 00    1.0000  +10.0000\n",
       "not a Miriade answer: malformed XML at line 1: syntax error"},
      {"an empty file", "", "not a Miriade answer: malformed XML at line 1: no element found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_answer(c.contents);
    EXPECT_TRUE(refused_before_any_row(reading, c.reason));
  }
}

TEST(MiriadeTable, AnErrorStatusGivesTheServicesMessage) {
  // The mark "ERROR:>" is taken off the message and each run of blanks and newlines becomes one
  // blank. The second document stops right after its INFO: the service's message has to win over
  // the report of an answer cut short. The third holds a table, but the ERROR status refuses it
  // all the same.
  const struct {
    const char* what;
    std::string contents;
    std::string reason;
  } cases[] = {
      {"an answer of the message alone",
       "<?xml version='1.0' encoding='UTF-8'?>\n"
       "<vot:VOTABLE version='1.3' xmlns:vot='http://www.ivoa.net/xml/VOTable/v1.3'>\n"
       "<vot:INFO name=\"QUERY_STATUS\" value=\"ERROR\">ERROR:> Unknown target:\n"
       "  a:Nothing   (see the manual)</vot:INFO>\n"
       "</vot:VOTABLE>\n",
       "Unknown target: a:Nothing (see the manual)"},
      {"a message without its mark, in a resource",
       kHeader + "<vot:INFO name='QUERY_STATUS' value='ERROR'>the epoch is out of range</vot:INFO>",
       "the epoch is out of range"},
      {"no message",
       "<VOTABLE><INFO name='QUERY_STATUS' value='ERROR'/><RESOURCE><TABLE/></RESOURCE></VOTABLE>",
       "Miriade reports an error without a message"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Blocks of three bytes bring the message in many pieces, which must be joined before the mark
    // is removed and the blanks are folded.
    const TableReading reading = read_answer(c.contents, 3);
    EXPECT_EQ(reading.failure, c.reason);
    EXPECT_FALSE(reading.line_failure);
  }
  // A status of OK is no failure.
  const std::string ok = "<vot:INFO name='QUERY_STATUS' value='OK'>fine</vot:INFO>\n";
  // This INFO also carries text, so it is the value ERROR, not the presence of a text, that makes
  // a failure.
  EXPECT_EQ(read_answer(answer({kRow1}, kParams + ok)).lines, (Lines{kLine1}));
}

TEST(MiriadeTable, MalformedXmlIsRefusedWithExpatsMessageAndLine) {
  std::string in_header = answer({kRow1});
  // Spoils the end tag of the table, after the rows. The search does not stop at </vot:TABLEDATA>,
  // because the text looked for ends in '>'; 12 is its length.
  in_header.replace(in_header.find("</vot:TABLE>"), 12, "</vot:TABLEX>");
  const TableReading header =
      read_answer(kHeader + "<vot:PARAM name='a' value='1'>\n</vot:FIELD>\n");
  EXPECT_EQ(header.failure, "malformed XML at line 8: mismatched tag");
  EXPECT_FALSE(header.line_failure);

  const TableReading rows =
      read_answer(answer({kRow1, "<vot:TR><vot:TD>1 < 2</vot:TD></vot:TR>\n"}));
  // A '<' followed by a blank starts no tag, so expat stops inside the second row. The row before
  // it is still given, and the reason leaves out the line, which is reported on its own.
  EXPECT_EQ(rows.lines, (Lines{kLine1}));
  EXPECT_EQ(rows.failure, "malformed XML: not well-formed (invalid token)");
  EXPECT_TRUE(rows.line_failure);
  EXPECT_EQ(rows.failure_line, 19u);

  const TableReading after = read_answer(in_header);
  EXPECT_EQ(after.lines, (Lines{kLine1}));
  EXPECT_EQ(after.failure, "malformed XML: mismatched tag");
  EXPECT_EQ(after.failure_line, 21u);
}

TEST(MiriadeTable, AnAnswerCutShortIsAFailureAndItsCutRowNoRow) {
  const std::string whole = answer({kRow1, kRow2});
  const std::size_t second_row = whole.find(kRow2);
  const struct {
    const char* what;
    std::size_t size;
    Lines lines;
    std::uint64_t line;
  } cases[] = {
      {"inside a cell", second_row + 30, {kLine1}, 19},
      {"inside a tag", second_row + 3, {kLine1}, 19},
      {"before the row's end tag", second_row + kRow2.size() - 12, {kLine1}, 19},
      {"after the last row", second_row + kRow2.size(), {kLine1, kLine2}, 20},
      {"before the document's end tag", whole.size() - 17, {kLine1, kLine2}, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReading reading = read_answer(whole.substr(0, c.size), 5);
    EXPECT_EQ(reading.lines, c.lines);
    EXPECT_EQ(reading.failure, "table cut short");
    EXPECT_TRUE(reading.line_failure);
    // A cut row reports the line where it begins, 19. After the last row the text ends in a
    // newline, so the cut is on the next line, 20.
    EXPECT_EQ(reading.failure_line, c.line);
  }
  const TableReading header = read_answer(whole.substr(0, whole.find("<vot:FIELD")));
  EXPECT_EQ(header.failure, "answer cut short before its table at line 10");
  EXPECT_FALSE(header.line_failure);
}

TEST(MiriadeTable, ATableWithoutRowsIsEmpty) {
  // Three ways of having no rows: an empty TABLEDATA, a TABLE without DATA, and a TABLEDATA closed
  // in its own tag. The third closes DATA itself, so kEnd is taken from byte 29, where the end tag
  // of TABLE begins. None of them is a failure.
  for (const std::string& contents :
       {answer({}), kHeader + kParams + kFields + "</vot:TABLE></vot:RESOURCE></vot:VOTABLE>",
        kHeader + kParams + kFields + "<vot:DATA><vot:TABLEDATA/></vot:DATA>" + kEnd.substr(29)}) {
    const TableReading reading = read_answer(contents);
    EXPECT_EQ(reading.failure, "");
    EXPECT_TRUE(reading.lines.empty());
  }
}

// Several targets are refused before any row is given, so no catalog gets the first
// one's rows; --object picks one by any name its table gives it.
TEST(MiriadeTable, AnAnswerOfSeveralTargetsIsRefusedBeforeAnyRowUnlessOneIsSelected) {
  // A second table in the same resource, with a number as well as a name, so that "1", "Ceres" and
  // the two joined can each be asked for.
  const std::string ceres_table =
      "<vot:TABLE>\n"
      "<vot:PARAM name='targetNumber' value='1' />\n"
      "<vot:PARAM name='targetName' value='Ceres' />\n" +
      kFields + kRowsStart + kRow2 + "</vot:TABLEDATA>\n</vot:DATA>\n</vot:TABLE>\n";
  // A comet known by its other name: the PARAM's name as Miriade's later versions
  // write it, in words.
  const std::string encke_table =
      "<vot:TABLE>\n"
      "<vot:PARAM name='Target name' value='Encke' />\n"
      "<vot:PARAM name='targetOtherName' value='2P/Encke' />\n" +
      kFields + kRowsStart + row("2451545.0", "02 00 00.0", "+20 00 00.0") +
      "</vot:TABLEDATA>\n</vot:DATA>\n</vot:TABLE>\n";
  std::string three = answer({kRow1});
  // The tables go in before the end of RESOURCE, so the order is Don Quixote, Ceres, Encke.
  three.insert(three.find("</vot:RESOURCE>"), ceres_table + encke_table);

  const TableReading all = read_answer(three);
  EXPECT_TRUE(all.lines.empty());
  // The reason names the first two targets although the answer holds three. No row of the first
  // table may come out, even though that table is complete before the second one begins.
  EXPECT_EQ(all.failure,
            "an answer of several targets (Don Quixote, Ceres): --object=NAME selects one");
  EXPECT_FALSE(all.line_failure);

  const std::string encke_line = fixed_line("2000 01 01 12", "2.0000", "+20.0000", "87.5", "18.7");
  // Upper and lower case do not matter, and a target answers to its number, its name, the two
  // together with or without brackets, its full other name "2P/Encke" and the part "2P" of it.
  const struct {
    const char* object;
    Lines lines;
  } selected[] = {
      {"ceres", {kLine2}},     {"1", {kLine2}},           {"1 Ceres", {kLine2}},
      {"(1) Ceres", {kLine2}}, {"DON QUIXOTE", {kLine1}}, {"2P/Encke", {encke_line}},
      {"2p", {encke_line}},    {"encke", {encke_line}},
  };
  for (const auto& c : selected) {
    SCOPED_TRACE(c.object);
    const TableReading reading = read_answer(three, 4096, 0, c.object);
    EXPECT_EQ(reading.failure, "");
    EXPECT_EQ(reading.lines, c.lines);
  }
  // With a name that fits no table, the whole answer is searched, so the list holds the three
  // targets.
  EXPECT_EQ(read_answer(three, 4096, 0, "Pallas").failure,
            "the answer holds no target named Pallas (it holds Don Quixote, Ceres, Encke)");

  // Two tables of the one target asked for: which to read is not known.
  std::string twice = answer({kRow1});
  // The second table reuses the TABLE tag of kHeader and kParams, so it has the same target name
  // but another row. The name asked for fits both, and taking the first would hide the second.
  twice.insert(twice.find("</vot:RESOURCE>"), kHeader.substr(kHeader.find("<vot:TABLE")) + kParams +
                                                  kFields + kRowsStart + kRow2 +
                                                  "</vot:TABLEDATA>\n</vot:DATA>\n</vot:TABLE>\n");
  const TableReading both = read_answer(twice, 4096, 0, "Don Quixote");
  EXPECT_TRUE(both.lines.empty());
  EXPECT_EQ(both.failure, "the answer holds several tables for Don Quixote");
}

TEST(MiriadeTable, KeepsMemoryBoundedOnAnyInput) {
  // A token that expat would have to hold whole, and nesting without end.
  const TableReading comment =
      read_answer(kHeader + "<!--" + std::string(3 << 20, 'x') + "-->" + kParams + kFields, 65536);
  EXPECT_EQ(comment.failure,
            "an XML token (a tag, a comment or a declaration) over 1048576 bytes at line 7");
  std::string deep = kHeader;
  for (int i = 0; i < 100; ++i) deep += "<a>";
  EXPECT_EQ(read_answer(deep).failure, "XML nested deeper than 32 elements at line 7");
  // Many rows are read one at a time: the last one as the first.
  std::vector<std::string> rows(20'000, kRow1);
  rows.push_back(kRow2);
  const TableReading many = read_answer(answer(rows), 65536);
  EXPECT_EQ(many.failure, "");
  ASSERT_EQ(many.lines.size(), rows.size());
  EXPECT_EQ(many.lines.back(), kLine2);
  EXPECT_EQ(many.line_numbers.back(), 18u + 20'000u);
}

// Memory stays bounded on a hostile answer: the rows held until the answer's end, the
// fields of a table and its frames each have a bound, past which the answer is refused
// before any row.
TEST(MiriadeTable, RefusesAnAnswerTooLargeToHoldBeforeAnyRow) {
  // One row more than may be held. The rows are valid, so it is their number that refuses the
  // answer, and since rows are held until the end none of the 100000 before it is given.
  const std::vector<std::string> too_many_rows(MiriadeTable::kMaxHeldRows + 1, kRow1);
  const TableReading rows = read_answer(answer(too_many_rows), 65536);
  EXPECT_TRUE(refused_before_any_row(
      rows, "a table of more than 100000 rows: Miriade gives at most 5000 dates a target"));

  std::string fields = kFields;
  // With the six of kFields this makes 4102 fields, over the limit of 4096. The row has six cells,
  // but the answer is refused for its fields before the cells are compared with them.
  for (int i = 0; i < 4096; ++i) fields += "<vot:FIELD name='f'/>";
  EXPECT_EQ(read_answer(answer({kRow1}, kParams, fields)).failure,
            "a table of more than 4096 fields");

  std::string frames;
  // Together with the COOSYS of kHeader these are 1025 frames, one over the limit. They share one
  // ID, so repeated frames are counted as well as different ones.
  for (int i = 0; i < 1024; ++i) frames += "<vot:COOSYS ID='f' system='ICRS'/>";
  EXPECT_EQ(read_answer(answer({kRow1}, kParams + frames)).failure,
            "more than 1024 COOSYS and GROUP elements");
}

// The parameters by the names of either of the service's versions: "Time_Scale" and the
// STC "TimeScale", "frameType" and "Frame type", "Coordinates" and "Coordinate type".
TEST(MiriadeTable, ReadsTheParametersByTheNamesOfEitherVersion) {
  // The frame types accepted here have J2000 in them, before or after another word. The TimeScale
  // stands inside an STC group, not directly in the table, and must still be found.
  const struct {
    const char* param;
    std::string reason;
  } cases[] = {
      {"<vot:PARAM name='Time_Scale' value='TT' />",
       "dates in TT, not UTC: ask Miriade for UTC (-tscale=UTC)"},
      {"<vot:GROUP utype='stc:AstroCoordSystem'><vot:PARAM name='TimeScale' value='TT'/>"
       "</vot:GROUP>",
       "dates in TT, not UTC: ask Miriade for UTC (-tscale=UTC)"},
      {"<vot:PARAM name='frameType' value='Mean of the date' />",
       "positions of the frame 'Mean of the date', not J2000: ask Miriade for astrometric J2000 "
       "(-teph=1)"},
      {"<vot:PARAM ID='frame_type' name='Frame type' value='Apparent of the date' />",
       "positions of the frame 'Apparent of the date', not J2000: ask Miriade for astrometric "
       "J2000 (-teph=1)"},
      {"<vot:PARAM name='Coordinate type' value='Ecliptic' />",
       "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for the "
       "equator as the reference plane (-rplane=1)"},
      {"<vot:PARAM name='Frame type' value='J2000 astrometric' />", ""},
      {"<vot:PARAM name='Frame type' value='Mean J2000' />", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    // The parameter takes the place of kParams, so no second time scale or frame type can hide its
    // effect.
    const TableReading reading = read_answer(answer({kRow1}, std::string(c.param) + "\n"));
    EXPECT_EQ(reading.failure, c.reason);
    EXPECT_EQ(reading.lines, c.reason.empty() ? Lines{kLine1} : Lines{});
  }
}

TEST(MiriadeTable, IsToldByTheStartOfItsAnswer) {
  for (int i = 1; i <= 6; ++i) {
    const std::string contents = imcce_file("3552_coordtype" + std::to_string(i) + ".dat");
    EXPECT_TRUE(is_miriade_answer(contents)) << i;
    // A document that simply stops is still told as Miriade's: the end of the bytes is not an XML
    // error here, as long as the mark came before it.
    EXPECT_TRUE(is_miriade_answer(contents.substr(0, 700))) << i;  // up to the supplier INFO
  }
  // The elements are still open where the text ends, and the name of the RESOURCE is enough
  // without a supplier INFO.
  EXPECT_TRUE(is_miriade_answer(
      "<VOTABLE><RESOURCE name='Miriade.ephemcc'><INFO name='QUERY_STATUS' value='ERROR'/>"));
  // The mark counts only in its place: inside a VOTABLE, before the first TABLE, in an attribute
  // and not in running text, and with well-formed XML up to it. A VOTable without the mark is left
  // to other readers.
  const struct {
    const char* what;
    std::string first_bytes;
  } not_miriade[] = {
      {"an MPC page", source_file("data/astroquery/mpc/2P_ephemeris_500-a-t.html")},
      {"a Horizons answer", source_file("data/astroquery/jplhorizons/ceres_ephemerides.txt")},
      {"a fixed-column listing", source_file("examples/PALLAS.TXT")},
      {"another service's VOTable",
       "<?xml version='1.0'?>\n<VOTABLE><RESOURCE type='results'><INFO name='QUERY_STATUS' "
       "value='OK'/><TABLE><FIELD name='RA'/></TABLE></RESOURCE></VOTABLE>"},
      {"a mark only after the first table",
       "<VOTABLE><RESOURCE><TABLE/></RESOURCE><RESOURCE name='Miriade.ephemcc'/></VOTABLE>"},
      {"the mark outside a VOTable", "<html><INFO value='Provided by IMCCE'/></html>"},
      {"malformed before the mark", "<VOTABLE><a></b><RESOURCE name='Miriade.ephemcc'/></VOTABLE>"},
      {"cut before the mark", imcce_file("3552_coordtype1.dat").substr(0, 400)},
      {"the mark in a text", "<VOTABLE><DESCRIPTION>Miriade.ephemcc IMCCE</DESCRIPTION>"},
  };
  for (const auto& c : not_miriade) EXPECT_FALSE(is_miriade_answer(c.first_bytes)) << c.what;
}

TEST(MiriadeTable, IsReadThroughItsFormatNameAndByItsContent) {
  EXPECT_EQ(parse_listing_format("miriade"), ListingFormat::kMiriade);
  // The format name is matched with its case, unlike the target names of --object.
  EXPECT_EQ(parse_listing_format("Miriade"), std::nullopt);
  const std::string contents = imcce_file("3552_coordtype1.dat");
  for (const ListingFormat format : {ListingFormat::kAuto, ListingFormat::kMiriade}) {
    // With blocks of one byte, the first bytes needed to recognise the format take many reads, and
    // they must still reach the reader along with the rest of the file.
    for (const std::size_t block : {1, 4096}) {
      const SourceReading reading = read_source(contents, format, block);
      EXPECT_EQ(reading.format, ListingFormat::kMiriade);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, (Lines{kLine1}));
      EXPECT_EQ(reading.line_numbers, (std::vector<std::uint64_t>{62}));
    }
  }
  // With a byte-order mark before it.
  EXPECT_EQ(read_source("\xEF\xBB\xBF" + contents).lines, (Lines{kLine1}));
  // Forced on an MPC page, it says why it cannot read it: its HTML is no XML.
  EXPECT_EQ(read_source(source_file("data/astroquery/mpc/2P_ephemeris_500-a-t.html"),
                        ListingFormat::kMiriade)
                .failure,
            "not a Miriade answer: malformed XML at line 1: syntax error");
  // So on a JSON answer.
  EXPECT_EQ(read_source("{\"result\": \"\"}", ListingFormat::kMiriade).failure,
            "not a Miriade answer: malformed XML at line 1: not well-formed (invalid token)");
}

}  // namespace quillmap

namespace quillmap {
namespace {

// A VOTable copied through a program that writes U+2212 for '-' reads as Miriade wrote it.
TEST(MiriadeTable, ReadsCellsPastedWithTypographicMinusSigns) {
  // This local string hides the helper function answer() for the rest of the test.
  const std::string answer = source_file("data/miriade/miriade_3552_votable_1.4.xml");
  const std::string declination = "-02 42 24.9255";
  // Without this check, a sample that no longer held the declination would make the replace below
  // throw at npos instead of failing with a clear message.
  ASSERT_NE(answer.find(declination), std::string::npos);
  std::string pasted = answer;
  // One byte, the '-', gives way to the three bytes of U+2212 in UTF-8. The digits after it stay
  // as they were.
  pasted.replace(pasted.find(declination), 1, "\xE2\x88\x92");
  const SourceReading as_written = read_source(answer);
  const SourceReading as_pasted = read_source(pasted);
  // Makes sure there is a row to compare, as two empty readings would be equal as well.
  ASSERT_EQ(as_written.lines.size(), 1u);
  EXPECT_EQ(as_pasted.failure, "");
  EXPECT_EQ(as_pasted.lines, as_written.lines);
  EXPECT_EQ(as_pasted.left_out.count, 0u);
}

}  // namespace
// A cell's text may reach the reader in pieces of any length: cut by the file's blocks,
// by a character reference or a CDATA section. Each is kept whole, a sign in any piece.
TEST(MiriadeTable, ReadsACellWhoseTextComesInPieces) {
  // The references spell ordinary characters: &#32; is a blank, &#49; the digit 1 and &#43; the
  // plus sign, so the joined text is that of kRow1. The byte literals of the minus sign are closed
  // before the digits because a hexadecimal escape takes in the hex digits that follow it, and
  // "\x9200" would be one escape.
  const struct {
    const char* what;
    std::string row;
    std::string line;
  } cases[] = {
      {"plain", kRow1, kLine1},
      {"character references",
       row("&#32;2458516.4295727&#49;542", "01&#32;37&#x20;&#32;2.87184", "&#43;43 35 17.4235"),
       kLine1},
      {"CDATA sections",
       row("<![CDATA[ 2458516.]]>42957271542", "01 37<![CDATA[  2]]>.87184",
           "+43<![CDATA[ 35 17.4235]]>"),
       kLine1},
      {"a minus sign",
       row("2451545.04166203704", "23 59 59.999",
           "\xE2\x88\x92"
           "00 29 09.0",
           " \xE2\x88\x92"
           "1.5",
           "180.0"),
       kLine2},
      {"a minus sign by its reference",
       row("2451545.04166203704", "23 59 59.999", "&#x2212;00 29 09.0", " &#8722;1.5", "180.0"),
       kLine2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Blocks of one and two bytes split the three-byte minus sign, and the other odd sizes put the
    // cuts at changing places within the cells. 4096 bytes serve as the case with few cuts.
    for (const std::size_t block : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 13u, 4096u}) {
      SCOPED_TRACE("blocks of " + std::to_string(block));
      const TableReading reading = read_answer(answer({c.row}), block);
      EXPECT_EQ(reading.failure, "");
      EXPECT_EQ(reading.lines, Lines{c.line});
    }
  }
}

// Each sexagesimal cell is the double parse_sexagesimal makes of its words, to the bit,
// however Miriade pads it: the catalog's records copy what the lookup read.
TEST(MiriadeTable, ReadsEachSexagesimalCellAsItsWordsRead) {
  // Chosen by hand for what the loop below does not make: blanks at the ends, a fraction without
  // its leading zero, a point without digits after it, and whole seconds.
  std::vector<std::string> ras = {
      "01 37  2.87184",    " 01 37 02.87184 ",       "1 2 .5", "1 2 3.", "0 0 0",
      "23 59 59.99999999", "12  5   7.0000000000001"};
  // "-00 00 00" is here for its sign: it may read as a negative zero, which the check of the sign
  // bit at the end looks at.
  std::vector<std::string> decs = {"+43 35 17.4235", "-00 00 00", "-02 42 24.9255", "00 00 00.5",
                                   "+89 59 59.999",  "-7 3 9",    " -12 30 00.25 "};
  for (int n = 0; n < 400; ++n) {
    char ra[32], dec[32];
    // The seconds are padded with blanks to one or two places and the fraction with zeros to one
    // to nine. For n = 5 the text is "05 35  5.039595", with two blanks before the 5. The width is
    // a minimum, so a longer number is written in full.
    std::snprintf(ra, sizeof ra, "%02d %02d %*d.%0*d", n % 24, (n * 7) % 60, 1 + n % 2,
                  (n * 13) % 60, 1 + n % 9, (n * 7919) % 1000000000);
    // The sign goes round plus, minus and blank, so n = 1 gives "-03 11 17.104729". The degrees
    // are multiples of 3 below 90, so these declinations lie on the sky and are not left empty.
    std::snprintf(dec, sizeof dec, "%c%02d %02d %02d.%0*d", "+- "[n % 3], (n * 3) % 90,
                  (n * 11) % 60, (n * 17) % 60, 1 + n % 6, (n * 104729) % 1000000);
    ras.push_back(ra);
    decs.push_back(dec);
  }
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < ras.size(); ++i) {
    // The modulo keeps the index valid even if the two lists come to differ in length. The check
    // below pairs the cells by the same expression, so the two must change together.
    rows.push_back(row("2451545.04166203704", ras[i], decs[i % decs.size()]));
  }
  const TableReading reading = read_answer(answer(rows), 65536);
  ASSERT_EQ(reading.failure, "");
  // The rows are indexed by the cells they came from, so a skipped row would shift the comparison
  // of those after it.
  ASSERT_EQ(reading.rows.size(), rows.size());
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < ras.size(); ++i) {
    // A reference and not a copy: the words are views into this text, which has to outlive their
    // use.
    const std::string& dec_text = decs[i % decs.size()];
    SCOPED_TRACE(ras[i] + " / " + dec_text);
    split_words(ras[i], words);
    // The words are parsed before the next split fills the same vector with those of the
    // declination.
    const std::optional<double> ra = parse_sexagesimal(words);
    split_words(dec_text, words);
    const std::optional<double> dec = parse_sexagesimal(words);
    // Stops before the dereferences below when either side has no value.
    ASSERT_TRUE(ra && dec && reading.rows[i].ra_hours && reading.rows[i].dec_degrees);
    // Exact equality is meant here, not closeness: a value that differs in its last bit could
    // round differently in a record.
    EXPECT_EQ(*reading.rows[i].ra_hours, *ra);
    EXPECT_EQ(*reading.rows[i].dec_degrees, *dec);
    // Negative and positive zero compare equal, so the equality above would not notice a lost
    // sign.
    EXPECT_EQ(std::signbit(*reading.rows[i].dec_degrees), std::signbit(*dec));
  }
}

}  // namespace quillmap
