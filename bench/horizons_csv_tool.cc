// Writes the data lines of a fixed-column listing (as generate_listing_tool makes it)
// as the CSV observer table JPL Horizons would give for them, with quantities 1, 9 and
// 23 (positions in ICRF, hours and degrees with extra precision; APmag, S-brt; S-O-T),
// for the speed benchmark: the same rows through the Horizons reader. With
// --quantities=20 the table has the 20 quantities 1, 2, 3, 4, 9, 10, 13, 14, 17, 19, 20,
// 21, 23, 24, 25, 27, 29, 31, 33 and 43, as a user asking for "everything useful" gets
// (39 fields a row, about 390 bytes), the other values fixed. With --text the table is
// the plain text one of quantities 1, 9, 20, 23 and 24 (positions in ICRF, the right
// ascension and declination in one column; APmag, S-brt; delta, deldot; S-O-T /r;
// S-T-O), each field ending under the end of its heading's word, as Horizons writes it
// (110 bytes a row).
//
// Usage: horizons_csv_tool [--quantities=3|20|--text] LISTING TABLE

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The heading of the plain text table, each word ending where its field ends.
constexpr const char* kTextHeading =
    " Date__(UT)__HR:MN     R.A._____(ICRF)_____DEC  APmag  S-brt            delta      deldot"
    "    S-O-T /r    S-T-O";

// The heading of the 20 quantities, one name to a field.
constexpr const char* kTwentyHeading =
    " Date__(UT)__HR:MN, , , R.A._(ICRF), DEC_(ICRF), R.A._(a-app), DEC_(a-app), dRA*cosD, "
    "d(DEC)/dt, Azi_(a-app), Elev_(a-app), APmag, S-brt, Illu%, Ang-diam, ObsSub-LON, "
    "ObsSub-LAT, NP.ang, NP.dist, r, rdot, delta, deldot, 1-way_down_LT, S-O-T,/r, S-T-O, "
    "T-O-M,/MN_Illu%, PsAng, PsAMV, Cnst, ObsEcLon, ObsEcLat, GlxLon, GlxLat, PAB-LON, PAB-LAT,";

std::string_view field(std::string_view line, std::size_t first, std::size_t width) {
  if (line.size() < first) return {};
  return line.substr(first - 1, width);
}

// `value` as "DD MM SS.f..." with `decimals` decimals of seconds, no sign.
std::string sexagesimal(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const long long units = std::llround(value * 3600.0 * scale);
  const long long whole_seconds = units / static_cast<long long>(scale);
  const long long fraction = units % static_cast<long long>(scale);
  char text[64];
  std::snprintf(text, sizeof text, "%02lld %02lld %02lld.%0*lld", whole_seconds / 3600,
                whole_seconds / 60 % 60, whole_seconds % 60, decimals, fraction);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bool twenty = false;
  bool text = false;
  if (argc == 4 && std::string_view(argv[1]) == "--text") {
    text = true;
    ++argv;
    --argc;
  } else if (argc == 4 && std::string_view(argv[1]) == "--quantities=20") {
    twenty = true;
    ++argv;
    --argc;
  } else if (argc == 4 && std::string_view(argv[1]) == "--quantities=3") {
    ++argv;
    --argc;
  }
  if (argc != 3) {
    std::cerr << "usage: horizons_csv_tool [--quantities=3|20|--text] LISTING TABLE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ofstream out(argv[2], std::ios::binary);
  out << "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n"
         "*******************************************************************************\n"
         "Ephemeris / API_USER Mon Jan  1 00:00:00 2024 Pasadena, USA      / Horizons\n"
         "*******************************************************************************\n"
         "Target body name: 1 Ceres (A801 AA)               {source: JPL#48}\n"
         "RA format       : HMS\n"
      << (text ? "" : "Table format    : Comma Separated Values (spreadsheet)\n")
      << "*******************************************************************************\n";
  out << (text     ? kTextHeading
          : twenty ? kTwentyHeading
                   : " Date__(UT)__HR:MN, , , R.A._(ICRF), DEC_(ICRF), APmag, "
                     "S-brt, S-O-T,/r,")
      << "\n*******************************************************************************\n"
         "$$SOE\n";
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '\x1a') break;
    const std::string_view year = field(line, 1, 4);
    if (year.size() != 4 || year[0] < '0' || year[0] > '9') continue;
    // Lines outside 2000-2199 give no record either way, and the listing's dates there
    // (1999-02-29) are none Horizons would print.
    const int year_number = std::atoi(std::string(year).c_str());
    if (year_number < 2000 || year_number > 2199) continue;
    const int month = std::atoi(std::string(field(line, 6, 2)).c_str());
    if (month < 1 || month > 12) continue;
    const double ra = std::atof(std::string(field(line, 20, 8)).c_str());
    const double dec = std::atof(std::string(field(line, 29, 9)).c_str());
    const double elongation = std::atof(std::string(field(line, 56, 6)).c_str());
    const double magnitude = std::atof(std::string(field(line, 70, 4)).c_str());
    char row[512];
    if (text) {
      std::snprintf(row, sizeof row,
                    " %.4s-%s-%.2s %.2s:00     %s %c%s%7.2f%7.2f%17.13f%12.7f%9.4f /L%9.4f\n",
                    year.data(), kMonths[month - 1], field(line, 9, 2).data(),
                    field(line, 12, 2).data(), sexagesimal(ra, 2).c_str(), dec < 0 ? '-' : '+',
                    sexagesimal(std::fabs(dec), 1).c_str(), magnitude, 9.01, 19.1778447428680,
                    -26.9234624, elongation, 2.8939);
    } else if (twenty) {
      std::snprintf(row, sizeof row,
                    " %.4s-%s-%.2s %.2s:00, , , %s, %c%s, %s, %c%s, 12.34567, -3.456789, "
                    "123.456789, -12.345678, %6.3f, %6.3f, 99.12345, 0.123, 123.456789, "
                    "-12.345678, 123.45, -12.345, 2.123456789012, -1.2345678, 1.12345678901234, "
                    "12.3456789, 9.33720987, %8.4f,/T, 12.3456, 123.4,/ 99.9, 123.456, "
                    "-12.345, Sgr, 280.1234567, -1.2345678, 12.3456789, -12.3456789, "
                    "281.123, -1.234,\n",
                    year.data(), kMonths[month - 1], field(line, 9, 2).data(),
                    field(line, 12, 2).data(), sexagesimal(ra, 3).c_str(), dec < 0 ? '-' : '+',
                    sexagesimal(std::fabs(dec), 2).c_str(), sexagesimal(ra, 2).c_str(),
                    dec < 0 ? '-' : '+', sexagesimal(std::fabs(dec), 1).c_str(), magnitude, 7.1,
                    elongation);
    } else {
      std::snprintf(row, sizeof row,
                    " %.4s-%s-%.2s %.2s:00, , , %s, %c%s, %6.3f, %6.3f, %8.4f,/T,\n", year.data(),
                    kMonths[month - 1], field(line, 9, 2).data(), field(line, 12, 2).data(),
                    sexagesimal(ra, 3).c_str(), dec < 0 ? '-' : '+',
                    sexagesimal(std::fabs(dec), 2).c_str(), magnitude, 7.1, elongation);
    }
    out << row;
  }
  out << "$$EOE\n"
         "*******************************************************************************\n";
  return out ? 0 : 1;
}
