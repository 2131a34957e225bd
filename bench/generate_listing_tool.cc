// Writes an ephemeris listing for the speed benchmark: a few header lines, LINES data
// lines dated 2000 to 2199 whose positions are spread uniformly over the sky, a few
// trailer lines, and after a byte 26 one more line that a reader must never see.
// Every line ends in CR LF. After every 1000th data line comes an extra line dated
// 1999 or 2200, which the converter drops, so exactly LINES lines become records.
// The output depends only on LINES: the random numbers come from a fixed seed.
//
// Usage: generate_listing_tool [LINES [PATH]]   (LINES defaults to 1000000, PATH to
// standard output)

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t kDefaultLines = 1000000;
constexpr std::uint64_t kSeed = 0x51a11ab5eedULL;
constexpr std::uint64_t kLinesPerOutsider = 1000;
constexpr int kFirstYear = 2000;
constexpr int kYearsInWindow = 200;
constexpr char kEndOfData = 26;
constexpr double kPi = 3.14159265358979323846;

// A calendar date and hour, advanced an hour at a time.
struct DateHour {
  int year = kFirstYear;
  int month = 1;
  int day = 1;
  int hour = 0;
};

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Moves `date` on by `hours`; past the end of 2199 it starts again at 2000.
void advance(DateHour& date, std::uint64_t hours) {
  date.hour += static_cast<int>(hours % 24);
  std::uint64_t days = hours / 24;
  if (date.hour >= 24) {
    date.hour -= 24;
    ++days;
  }
  for (; days > 0; --days) {
    if (++date.day <= days_in_month(date.year, date.month)) continue;
    date.day = 1;
    if (++date.month <= 12) continue;
    date.month = 1;
    if (++date.year >= kFirstYear + kYearsInWindow) date.year = kFirstYear;
  }
}

// The step between two data lines, so that `lines` of them fill the year window
// (at least one hour).
std::uint64_t hours_between_lines(std::uint64_t lines) {
  const std::uint64_t window_hours = 73049ULL * 24;  // the days from 2000 to 2199
  const std::uint64_t step = window_hours / (lines + 1);
  return step > 0 ? step : 1;
}

// Draws the numbers of the data lines from a fixed seed. The uniform values are
// made from the generator's bits directly, so they are the same with every library.
class SkySampler {
 public:
  SkySampler() : bits_(kSeed) {}

  // Uniform in [0, 1).
  double unit() { return static_cast<double>(bits_() >> 11) * 0x1.0p-53; }

  // Uniform integer in [0, count).
  std::uint64_t below(std::uint64_t count) {
    return static_cast<std::uint64_t>(unit() * static_cast<double>(count));
  }

 private:
  std::mt19937_64 bits_;
};

// `value` rounded to four decimals; a value that rounds to zero gives +0, never -0.
double to_ten_thousandths(double value) { return std::round(value * 10000.0) / 10000.0 + 0.0; }

// One data line of 80 columns without its terminator: the date in columns 1-13, the
// right ascension in 20-27 (hours, uniform in [0, 24)), the declination in 29-37
// (degrees, asin of a uniform value in [-1, 1]), two distances in 38-55, an
// elongation in 56-61, a phase angle in 62-68, a magnitude in 70-73 and a motion in
// 74-80.
std::string data_line(const DateHour& date, SkySampler& sky) {
  const double ra_hours = static_cast<double>(sky.below(240000)) / 10000.0;
  const double sine_of_dec = 2.0 * sky.unit() - 1.0;
  const double dec_degrees = to_ten_thousandths(std::asin(sine_of_dec) * 180.0 / kPi);
  const double earth_distance = 0.1 + static_cast<double>(sky.below(60000)) / 10000.0;
  const double sun_distance = 0.3 + static_cast<double>(sky.below(60000)) / 10000.0;
  const double elongation = static_cast<double>(sky.below(1800)) / 10.0;
  const double phase_angle = static_cast<double>(sky.below(1200)) / 10.0;
  const double magnitude = 10.0 + static_cast<double>(sky.below(120)) / 10.0;
  const double motion = static_cast<double>(sky.below(30000)) / 100.0;
  char text[128];
  const int length = std::snprintf(
      text, sizeof text, "%04d %02d %02d %02d      %8.4f %+9.4f%9.4f%9.4f%6.1f%7.1f %4.1f%7.2f",
      date.year, date.month, date.day, date.hour, ra_hours, dec_degrees, earth_distance,
      sun_distance, elongation, phase_angle, magnitude, motion);
  return std::string(text, static_cast<std::size_t>(length));
}

// Writes the listing to `out`. Returns false when a write fails.
bool write_listing(std::FILE* out, std::uint64_t lines) {
  bool ok = true;
  const auto put_line = [&](std::string_view line) {
    ok = ok && std::fwrite(line.data(), 1, line.size(), out) == line.size() &&
         std::fwrite("\r\n", 1, 2, out) == 2;
  };
  put_line("                 Ephemeris of BENCH, a benchmark object");
  put_line("");
  put_line("Date       UT      R.A. (J2000) Decl.    Delta     r     Elong. Phase    V   Motion");
  put_line("                   h  m  s     d  '  \"   AU        AU      deg   deg          \"/min");
  put_line("---------------------------------------------------------------------------------");

  SkySampler sky;
  DateHour date;
  const std::uint64_t step = hours_between_lines(lines);
  for (std::uint64_t index = 1; index <= lines; ++index) {
    put_line(data_line(date, sky));
    advance(date, step);
    if (index % kLinesPerOutsider == 0) {
      DateHour outsider = date;
      outsider.year = index % (2 * kLinesPerOutsider) == 0 ? 2200 : 1999;
      put_line(data_line(outsider, sky));
    }
    if (!ok) return false;
  }

  put_line("---------------------------------------------------------------------------------");
  put_line("End of ephemeris.");
  put_line("Magnitudes are total visual magnitudes; distances are in AU.");
  ok = ok && std::fputc(kEndOfData, out) != EOF;
  put_line(data_line(date, sky));
  return ok && std::fflush(out) == 0;
}

// The line count given on the command line, or 0 when it is not a positive number.
std::uint64_t parse_lines(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return 0;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fprintf(stderr, "usage: %s [LINES [PATH]]\n", argv[0]);
    return 2;
  }
  const std::uint64_t lines = argc > 1 ? parse_lines(argv[1]) : kDefaultLines;
  if (lines == 0) {
    std::fprintf(stderr, "%s: LINES must be a positive number, not '%s'\n", argv[0], argv[1]);
    return 2;
  }
  std::FILE* out = argc > 2 ? std::fopen(argv[2], "wb") : stdout;
  if (out == nullptr) {
    std::fprintf(stderr, "%s: cannot create %s: %s\n", argv[0], argv[2], std::strerror(errno));
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  const bool written = write_listing(out, lines);
  const bool closed = out == stdout || std::fclose(out) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "%s: cannot write the listing: %s\n", argv[0], std::strerror(errno));
    return 1;
  }
  return 0;
}
