// Writes a real service answer with its table's rows repeated to ROWS rows, each row
// dated one hour after the one before it, for the benchmark of a service's reading
// road: the rows stay the service's own text but for their dates.
//   mpc      an MPC ephemeris page (HTML): the lines that begin "YYYY MM DD hhmmss "
//            are the rows; row k is the (k mod n)-th real row dated the first row's
//            instant plus k hours.
//   miriade  a Miriade VOTable: the TR elements are the rows; the first cell of each
//            (its Julian date, plain or with an exponent) is the first row's plus k/24,
//            written in the same form and digits; the TABLE's nrows says ROWS.
//
// Usage: answer_rows_tool mpc|miriade ANSWER ROWS OUT

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True for "YYYY MM DD hhmmss " at the start of `line`.
bool is_mpc_row(std::string_view line) {
  constexpr std::string_view kShape = "dddd dd dd dddddd ";
  if (line.size() < kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !is_digit(line[i]) : line[i] != kShape[i]) return false;
  }
  return true;
}

int number(std::string_view text) { return std::atoi(std::string(text).c_str()); }

// Days since 1970-01-01 of a date of the Gregorian calendar, and back (H. Hinnant's).
long days_from_civil(long y, long m, long d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(long z, long& y, long& m, long& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(begin, stop - begin));
    begin = stop;
  }
  return lines;
}

int write_mpc(const std::string& answer, long rows, std::ostream& out) {
  const std::vector<std::string> lines = lines_of(answer);
  std::size_t first = lines.size(), last = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_mpc_row(lines[i])) continue;
    if (first == lines.size()) first = i;
    last = i;
  }
  if (first == lines.size()) {
    std::cerr << "answer_rows_tool: no MPC row in the answer\n";
    return 1;
  }
  const std::string_view start = lines[first];
  const long base_days = days_from_civil(number(start.substr(0, 4)), number(start.substr(5, 2)),
                                         number(start.substr(8, 2)));
  const long base_hour = number(start.substr(11, 2));
  for (std::size_t i = 0; i < first; ++i) out << lines[i];
  const std::size_t count = last - first + 1;
  for (long k = 0; k < rows; ++k) {
    const std::string& real = lines[first + static_cast<std::size_t>(k) % count];
    const long hours = base_hour + k;
    long y = 0, m = 0, d = 0;
    civil_from_days(base_days + hours / 24, y, m, d);
    char date[32];
    std::snprintf(date, sizeof date, "%04ld %02ld %02ld %02ld", y, m, d, hours % 24);
    out << date << std::string_view(real).substr(13);
  }
  for (std::size_t i = last + 1; i < lines.size(); ++i) out << lines[i];
  return 0;
}

// The Julian date `jd` written as `model` is: with its digits after the point, or as
// "D.DDDDDDDDDDDDeE" with the same digits of mantissa and exponent, after the same blanks.
std::string julian_date_like(double jd, std::string_view model) {
  const std::size_t blanks = model.find_first_not_of(' ');
  if (blanks > 0 && blanks != std::string_view::npos) {
    return std::string(blanks, ' ') + julian_date_like(jd, model.substr(blanks));
  }
  const std::size_t mark = model.find_first_of("eE");
  char text[64];
  if (mark == std::string_view::npos) {
    const std::size_t point = model.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(model.size() - point - 1);
    std::snprintf(text, sizeof text, "%.*f", decimals, jd);
    return text;
  }
  const int exponent = number(model.substr(mark + 1));
  const std::size_t point = model.find('.');
  const int mantissa_decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(mark - point - 1);
  const int decimals = std::max(0, mantissa_decimals - exponent);
  std::snprintf(text, sizeof text, "%.*f", decimals, jd);
  std::string digits(text);
  const std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
  std::string mantissa = whole.substr(0, 1) + "." + whole.substr(1) + fraction;
  mantissa.resize(static_cast<std::size_t>(mantissa_decimals) + 2, '0');
  return mantissa + std::string(model.substr(mark));
}

int write_miriade(std::string answer, long rows, std::ostream& out) {
  // The rows: from the line of the first TR's start to the end of the line of the last
  // TR's end.
  const std::size_t first_tr = answer.find("TR>");
  const std::size_t last_tr = answer.rfind("TR>");
  if (first_tr == std::string::npos) {
    std::cerr << "answer_rows_tool: no TR in the answer\n";
    return 1;
  }
  const std::size_t block_begin = answer.rfind('\n', first_tr) + 1;
  const std::size_t block_end = answer.find('\n', last_tr) + 1;
  const std::string block = answer.substr(block_begin, block_end - block_begin);
  std::vector<std::string> real_rows;
  std::string gathered;
  for (const std::string& line : lines_of(block)) {
    gathered += line;
    const std::size_t close = line.find("</");
    if (close != std::string::npos && line.find("TR>", close) != std::string::npos) {
      real_rows.push_back(gathered);
      gathered.clear();
    }
  }
  // The date's cell: the place of the FIELD whose ucd is time.epoch.
  std::size_t date_cell = 0;
  for (std::size_t at = answer.find("FIELD ");; at = answer.find("FIELD ", at + 1), ++date_cell) {
    if (at == std::string::npos || at > block_begin) {
      std::cerr << "answer_rows_tool: no FIELD of ucd time.epoch\n";
      return 1;
    }
    const std::size_t end = answer.find('>', at);
    const std::string tag = answer.substr(at, end - at);
    if (tag.find("ucd=\"time.epoch") != std::string::npos ||
        tag.find("ucd='time.epoch") != std::string::npos) {
      break;
    }
  }
  // The text of cell `index` of `row`, as its begin and end.
  const auto cell_of = [](const std::string& row, std::size_t index) {
    std::size_t at = row.find("TD>");
    for (std::size_t i = 0; i < index; ++i) at = row.find("TD>", row.find("TD>", at + 3) + 3);
    const std::size_t begin = at + 3;
    return std::make_pair(begin, row.find('<', begin));
  };
  const auto [model_begin, model_end] = cell_of(real_rows.front(), date_cell);
  const std::string model = real_rows.front().substr(model_begin, model_end - model_begin);
  const double first_jd = std::strtod(model.c_str(), nullptr);
  std::string head = answer.substr(0, block_begin);
  if (const std::size_t nrows = head.find("nrows="); nrows != std::string::npos) {
    const std::size_t value = nrows + 7;
    head.replace(value, head.find(head[value - 1], value) - value, std::to_string(rows));
  }
  out << head;
  for (long k = 0; k < rows; ++k) {
    std::string row = real_rows[static_cast<std::size_t>(k) % real_rows.size()];
    const auto [begin, end] = cell_of(row, date_cell);
    row.replace(begin, end - begin, julian_date_like(first_jd + k / 24.0, model));
    out << row;
  }
  out << answer.substr(block_end);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string_view(argv[1]) != "mpc" && std::string_view(argv[1]) != "miriade")) {
    std::cerr << "usage: answer_rows_tool mpc|miriade ANSWER ROWS OUT\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long rows = std::atol(argv[3]);
  if (!in || answer.empty() || rows < 1) {
    std::cerr << "answer_rows_tool: cannot read " << argv[2] << " or no rows asked\n";
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary);
  const int status = std::string_view(argv[1]) == "mpc" ? write_mpc(answer, rows, out)
                                                        : write_miriade(answer, rows, out);
  if (status == 0 && !out.flush()) {
    std::cerr << "answer_rows_tool: cannot write " << argv[4] << "\n";
    return 1;
  }
  return status;
}
