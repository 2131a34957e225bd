/*
 * Checks the CSV text alone, with no file opened: the header line, then whole rows compared
 * character by character with lines written out by hand. Each case builds an hour and a place
 * through the two helpers and appends its row to a string that already holds text. The cases cover
 * rounding, the empty magnitude and the wrap of right ascension.
 */
#include "run/ephemeris_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmap {

namespace {

CalendarHour hour_of(int year, int month, int day, int hour) {
  return calendar_hour(year, month, day, hour).value();
}

ObservedPlace place_of(double ra_hours, double dec, double delta, double r, double elongation,
                       double phase, std::optional<double> magnitude) {
  ObservedPlace place;
  place.ra_hours = ra_hours;
  place.dec_degrees = dec;
  place.earth_distance_au = delta;
  place.sun_distance_au = r;
  place.elongation_degrees = elongation;
  place.phase_angle_degrees = phase;
  place.magnitude = magnitude;
  return place;
}

TEST(EphemerisCsv, TheHeaderNamesEachColumnWithItsUnit) {
  EXPECT_EQ(ephemeris_csv_header(),
            "utc,ra_deg,dec_deg,delta_au,r_au,elongation_deg,phase_deg,magnitude\n");
}

TEST(EphemerisCsv, EachRowIsItsPlaceAtFullPrecision) {
  struct Case {
    const char* what;
    CalendarHour utc;
    ObservedPlace place;
    const char* line;
  };
  // In the first case 23.14371234567 h times 15 is 347.15568518505, written 347.1556852. In the
  // last, 24 - 1e-10 h is 359.9999999985 degrees, past the wrap limit, so 0; its declination of
  // -1e-9 drops the minus sign, but the magnitude -1.004 keeps it as -1.00.
  const Case cases[] = {
      {"a minor planet", hour_of(2020, 6, 17, 0),
       place_of(23.14371234567, -17.323456789, 2.1234567890123, 2.7654321098765, 97.123456,
                21.654321, 7.6549),
       "2020-06-17T00:00:00,347.1556852,-17.3234568,2.1234567890,2.7654321099,97.12346,21.65432,"
       "7.65\n"},
      {"no magnitude: the last field empty", hour_of(2199, 12, 31, 23),
       place_of(0.5, 89.99999999, 43.2, 43.6, 0.00001, 179.999999, std::nullopt),
       "2199-12-31T23:00:00,7.5000000,90.0000000,43.2000000000,43.6000000000,0.00001,180.00000,"
       "\n"},
      {"a right ascension that rounds to 360 degrees is 0", hour_of(2000, 1, 1, 9),
       place_of(24 - 1e-10, -1e-9, 1, 1, 90, 60, -1.004),
       "2000-01-01T09:00:00,0.0000000,0.0000000,1.0000000000,1.0000000000,90.00000,60.00000,"
       "-1.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Text already there shows that the row is appended and does not replace what `out` held.
    std::string out = "kept,";
    append_ephemeris_csv_row(out, c.utc, c.place);
    EXPECT_EQ(out, std::string("kept,") + c.line);
  }
}

}  // namespace

}  // namespace quillmap
