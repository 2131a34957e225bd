#include "services/horizons_row.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "astronomy/calendar.h"
#include "base/failure_and_stop.h"
#include "text/decimal_digits.h"
#include "text/plain_number.h"
#include "text/short_decimal.h"
#include "text/typographic_signs.h"
#include "text/words.h"

namespace quillmap {

namespace {

bool is_space_byte(char c) { return c == ' '; }

// trim_blanks, inline for the fields of every row.
[[gnu::always_inline]] inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// True when `text` holds a byte below 32 or 127, looked for sixteen bytes at a time with
// SSE2, then eight at a time: a word has a byte below n (n <= 128) exactly when
// (x - n..) & ~x & 80.. is not zero, and a byte 127 where x ^ 7F.. has a zero byte (Bit
// Twiddling Hacks, "hasless").
bool holds_control_byte(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  const auto has_less = [](std::uint64_t x, std::uint64_t n) {
    return ((x - kOnes * n) & ~x & kHigh) != 0;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a byte is below 32 where the unsigned minimum of it and 31
  // is itself.
  const __m128i below = _mm_set1_epi8(31), del = _mm_set1_epi8(127);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));  // NOLINT
    const __m128i control =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(block, below), block), _mm_cmpeq_epi8(block, del));
    if (_mm_movemask_epi8(control) != 0) return true;
  }
#endif
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (has_less(word, ' ') || has_less(word ^ (kOnes * 127), 1)) return true;
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < ' ' || byte == 127) return true;
  }
  return false;
}

// What Horizons prints where it has no value: "n.a." or an overflow of stars ("**.*").
bool is_no_value(std::string_view word) {
  return word == "n.a." || (word.find('*') != std::string_view::npos &&
                            word.find_first_not_of("*.") == std::string_view::npos);
}

// True when `word` is spelt as a number, if not in the plain form Horizons prints
// (digits, signs, points, an exponent's letter): a word of other bytes is damage.
bool is_number_spelling(std::string_view word) {
  return !word.empty() && word.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

// The number Horizons printed as `word`, or none where it printed its "no value" or a
// number out of the plain form; a LineFailure naming the field for any other word.
std::optional<double> printed_number(std::string_view word, const char* name) {
  if (const std::optional<double> value = parse_decimal(word)) return value;
  if (!is_no_value(word) && !is_number_spelling(word)) {
    throw LineFailure(std::string("row whose ") + name + " is no number");
  }
  return std::nullopt;
}

// The month of an English abbreviation ("Jan" to "Dec"), told by its three bytes taken
// as one number; 0 for any other text.
int month_number(std::string_view name) {
  if (name.size() != 3) return 0;
  constexpr auto key = [](char a, char b, char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<unsigned char>(c);
  };
  switch (key(name[0], name[1], name[2])) {
    case key('J', 'a', 'n'):
      return 1;
    case key('F', 'e', 'b'):
      return 2;
    case key('M', 'a', 'r'):
      return 3;
    case key('A', 'p', 'r'):
      return 4;
    case key('M', 'a', 'y'):
      return 5;
    case key('J', 'u', 'n'):
      return 6;
    case key('J', 'u', 'l'):
      return 7;
    case key('A', 'u', 'g'):
      return 8;
    case key('S', 'e', 'p'):
      return 9;
    case key('O', 'c', 't'):
      return 10;
    case key('N', 'o', 'v'):
      return 11;
    case key('D', 'e', 'c'):
      return 12;
    default:
      return 0;
  }
}

enum class DateReading { kRead, kUnreadable, kNoDate };

// "YYYY-Mon-DD HH:MM", with ":SS" or ":SS.f" to ":SS.ffff" after it or not (the text
// horizons_date_length measures, whole), read in one pass and checked against the
// calendar: kNoDate for Feb 30 or 23:60.
DateReading read_calendar_date(std::string_view text, TableRow& row) {
  const std::size_t size = text.size();
  if (size != 17 && size != 20 && (size < 22 || size > 25)) return DateReading::kUnreadable;
  const char* const t = text.data();
  const auto digit = [t](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(t[i])) - unsigned{'0'};
  };
  if (t[4] != '-' || t[8] != '-' || t[11] != ' ' || t[14] != ':') return DateReading::kUnreadable;
  const unsigned digits[] = {digit(0),  digit(1),  digit(2),  digit(3),  digit(9),
                             digit(10), digit(12), digit(13), digit(15), digit(16)};
  for (const unsigned d : digits) {
    if (d > 9) return DateReading::kUnreadable;
  }
  const int month = month_number({t + 5, 3});
  if (month == 0) return DateReading::kUnreadable;
  unsigned second = 0;
  if (size > 17) {
    if (t[17] != ':' || digit(18) > 9 || digit(19) > 9) return DateReading::kUnreadable;
    second = digit(18) * 10 + digit(19);
    if (size > 20) {
      if (t[20] != '.') return DateReading::kUnreadable;
      for (std::size_t i = 21; i < size; ++i) {
        if (digit(i) > 9) return DateReading::kUnreadable;
      }
    }
  }
  const auto year =
      static_cast<int>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
  const auto day = static_cast<int>(digits[4] * 10 + digits[5]);
  const auto hour = static_cast<int>(digits[6] * 10 + digits[7]);
  const unsigned minute = digits[8] * 10 + digits[9];
  if (minute > 59 || second > 59 || hour > 23 || !is_calendar_day(year, month, day)) {
    return DateReading::kNoDate;
  }
  row.year = year;
  row.month = month;
  row.day = day;
  row.hour = hour;
  return DateReading::kRead;
}

// Fails the row unless `flags` are presence flags with a blank (`after`) after them.
void check_presence_flags(std::string_view flags, char after) {
  if (!are_presence_flags(flags) || after != ' ') {
    throw LineFailure("row whose presence flags are none Horizons writes");
  }
}

// Whether a row dated `reading` by its Julian date is in the catalog's calendar: false
// for a date outside it (the row is skipped); a date that does not read fails the row.
bool julian_date_kept(JulianDateReading reading) {
  if (reading == JulianDateReading::kUnreadable) throw LineFailure("row without a readable date");
  return reading == JulianDateReading::kRead;
}

void check_date(DateReading reading) {
  if (reading == DateReading::kUnreadable) throw LineFailure("row without a readable date");
  if (reading == DateReading::kNoDate) throw LineFailure("row dated on a day or hour that is none");
}

std::optional<double> hours_from_hms(std::span<const std::string_view> parts) {
  if (parts.front().front() == '-' || parts.front().front() == '+') return std::nullopt;
  const std::optional<double> hours = parse_sexagesimal(parts);
  if (!hours || *hours >= 24.0) return std::nullopt;
  return hours;
}

std::optional<double> degrees_from_dms(std::span<const std::string_view> parts) {
  const std::optional<double> degrees = parse_sexagesimal(parts);
  if (!degrees || std::fabs(*degrees) > 90.0) return std::nullopt;
  return degrees;
}

std::optional<double> hours_from_degrees(std::optional<double> degrees) {
  if (!degrees || *degrees < 0.0 || *degrees >= 360.0) return std::nullopt;
  return *degrees / 15.0;
}

std::optional<double> declination_from_degrees(std::optional<double> degrees) {
  if (!degrees || std::fabs(*degrees) > 90.0) return std::nullopt;
  return degrees;
}

// The commas of a line are found a block of bytes at a time: bit i of comma_bits(bytes)
// is set when bytes[i] is a comma. With SSE2 a block is sixteen bytes compared at once.
#if defined(__SSE2__)
constexpr std::size_t kBlockBytes = 16;
unsigned comma_bits(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));  // NOLINT
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(','))));
}
#else
constexpr std::size_t kBlockBytes = 8;
unsigned comma_bits(const char* bytes) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < kBlockBytes; ++i) bits |= static_cast<unsigned>(bytes[i] == ',') << i;
  return bits;
}
#endif

// The number of bits set in `bits`, by adding them in ever wider groups (without the
// processor's own count, which the build does not assume, std::popcount is a call).
std::size_t bit_count(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
}

// The commas of 64 bytes: bit i of `bits` for bytes[i], and how many.
struct CommaChunk {
  std::uint64_t bits;
  std::size_t count;
};
CommaChunk comma_chunk(const char* bytes) {
#if defined(__SSE2__)
  // Each block's equal bytes (-1) taken from byte counters, which its sum of bytes adds.
  std::uint64_t bits = 0;
  __m128i counters = _mm_setzero_si128();
  for (std::size_t block = 0; block < 64; block += kBlockBytes) {
    const __m128i equal =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + block)),  // NOLINT
                       _mm_set1_epi8(','));
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal))) << block;
    counters = _mm_sub_epi8(counters, equal);
  }
  const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
  return {bits, static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                    static_cast<std::size_t>(_mm_extract_epi16(sums, 4))};
#else
  std::uint64_t bits = 0;
  for (std::size_t block = 0; block < 64; block += kBlockBytes) {
    bits |= static_cast<std::uint64_t>(comma_bits(bytes + block)) << block;
  }
  return {bits, bit_count(bits)};
#endif
}

// The number of commas in `line` from byte `from` on.
std::size_t count_commas(std::string_view line, std::size_t from) {
  std::size_t count = 0;
  std::size_t i = from;
  const char* const bytes = line.data();
#if defined(__SSE2__)
  // Each block's equal bytes (-1) are taken from byte counters, summed every 255 blocks
  // so that none overflows.
  while (i + kBlockBytes <= line.size()) {
    __m128i counters = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && i + kBlockBytes <= line.size();
         ++blocks, i += kBlockBytes) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));  // NOLINT
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, _mm_set1_epi8(',')));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  if (i == line.size()) return count;
  // The last bytes, fewer than a block: the line's last block, of which the bytes before
  // them are left out.
  if (line.size() >= kBlockBytes) {
    return count + bit_count(comma_bits(bytes + line.size() - kBlockBytes) >>
                             (kBlockBytes - (line.size() - i)));
  }
  for (; i < line.size(); ++i) count += bytes[i] == ',' ? 1 : 0;
  return count;
}

// Splits `line` at commas into `fields` and returns how many fields it has. With
// `wanted` (bit i for field i, fields 0 to 63) only those fields are set, in `fields`
// sized to hold at least the highest (the others keep what they held), and past the
// highest the commas are only counted; without it, every field is given.
std::size_t split_at_commas(std::string_view line, std::vector<std::string_view>& fields,
                            std::uint64_t wanted = 0, CsvFieldPlaces* places = nullptr) {
  const char* const bytes = line.data();
  std::size_t start = 0;
  std::size_t i = 0;
  if (wanted == 0) {
    fields.clear();
    const auto field_ends = [&](std::size_t end) {
      fields.emplace_back(bytes + start, end - start);
      start = end + 1;
    };
    for (; i + kBlockBytes <= line.size(); i += kBlockBytes) {
      for (unsigned bits = comma_bits(bytes + i); bits != 0; bits &= bits - 1) {
        field_ends(i + static_cast<std::size_t>(std::countr_zero(bits)));
      }
    }
    for (; i < line.size(); ++i) {
      if (bytes[i] == ',') field_ends(i);
    }
    field_ends(line.size());
    return fields.size();
  }
  const auto last_wanted = static_cast<std::size_t>(std::bit_width(wanted)) - 1;
  if (fields.size() <= last_wanted) fields.resize(last_wanted + 1);
  // A row whose first chunks' commas stand where those of a row read before did: its
  // fields read stand where that row's did.
  if (places != nullptr && places->chunks != 0 && line.size() >= places->chunks * 64) {
    bool same = true;
    for (std::size_t chunk = 0; chunk < places->chunks && same; ++chunk) {
      same = comma_chunk(bytes + 64 * chunk).bits == places->commas[chunk];
    }
    if (same) {
      for (const CsvFieldPlaces::Place& place : places->places) {
        fields[place.field] = std::string_view(bytes + place.first, place.size);
      }
      return places->comma_count + 1 + count_commas(line, places->chunks * 64);
    }
  }
  std::array<std::uint64_t, CsvFieldPlaces::kMaxChunks> chunk_commas{};
  std::size_t comma_count = 0;  // in the chunks walked
  std::size_t count = 0;        // the fields ended so far
  // Ends field `count` before `end`.
  const auto field_ends = [&](std::size_t end) {
    if (count <= last_wanted && (wanted >> count & 1) != 0) {
      fields[count] = std::string_view(bytes + start, end - start);
    }
    start = end + 1;
    ++count;
  };
  // The commas are taken sixty-four bytes at a time as the bits of one number; those
  // before the next field wanted are passed a bit at a time, and past the last field
  // wanted the rest are counted sixteen bytes at a time.
  // Walks the commas `bits` of the bytes from `i`, `commas` of them; the commas left after
  // the last field wanted.
  const auto walk = [&](std::uint64_t bits, std::size_t commas) {
    const std::uint64_t all = bits;
    const std::size_t first = count;
    while (bits != 0) {
      // The commas that end the fields before the next one wanted: many of them are
      // passed by counting, a few by taking off their bits.
      if (std::size_t pass = static_cast<std::size_t>(std::countr_zero(wanted >> count));
          pass != 0) {
        if (const std::size_t left = commas - (count - first); left <= pass) {
          count += left;
          start = i + static_cast<std::size_t>(std::bit_width(all));
          return std::size_t{0};
        }
        for (; pass > 1; --pass, ++count) bits &= bits - 1;
        start = i + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
        bits &= bits - 1;
        ++count;
      }
      // The field wanted ends at the next comma.
      const std::size_t end = i + static_cast<std::size_t>(std::countr_zero(bits));
      fields[count] = std::string_view(bytes + start, end - start);
      start = end + 1;
      bits &= bits - 1;
      if (++count > last_wanted) return commas - (count - first);
    }
    return std::size_t{0};
  };
  for (; i + 64 <= line.size(); i += 64) {
    const CommaChunk chunk = comma_chunk(bytes + i);
    if (i / 64 < chunk_commas.size()) chunk_commas[i / 64] = chunk.bits;
    comma_count += chunk.count;
    const std::size_t more = walk(chunk.bits, chunk.count);
    if (count <= last_wanted) continue;
    if (places != nullptr && i / 64 < chunk_commas.size()) {
      // Kept for the rows after it.
      places->chunks = i / 64 + 1;
      places->commas = chunk_commas;
      places->comma_count = comma_count;
      places->places.clear();
      for (std::size_t field = 0; field <= last_wanted; ++field) {
        if ((wanted >> field & 1) == 0) continue;
        places->places.push_back(
            {field, static_cast<std::size_t>(fields[field].data() - bytes), fields[field].size()});
      }
    }
    return count + more + 1 + count_commas(line, i + 64);
  }
  for (; i + kBlockBytes <= line.size(); i += kBlockBytes) {
    const unsigned bits = comma_bits(bytes + i);
    const std::size_t more = walk(bits, bit_count(bits));
    if (count > last_wanted) {
      return count + more + 1 + count_commas(line, i + kBlockBytes);
    }
  }
  for (; i < line.size(); ++i) {
    if (bytes[i] == ',') {
      if (count > last_wanted) {
        ++count;
      } else {
        field_ends(i);
      }
    }
  }
  if (count <= last_wanted)
    field_ends(line.size());
  else
    ++count;
  return count;
}

// A Julian date as a row after its calendar date writes it ("2460310.791666667").
bool is_julian_date(std::string_view word) {
  const std::size_t point = word.find('.');
  return point != std::string_view::npos && point >= 7 &&
         decimal_digits_value(word.substr(0, point)) >= 0;
}

// The value of "dd dd dd" or "dd dd dd.f" (1 to 9 decimals), with a sign before it when
// `signed_text`, exactly as parse_sexagesimal() reads it: the seconds are the one division
// short_decimal makes. False, and nothing read, for any other text; nullopt for minutes
// or seconds of 60 or more.
bool read_two_digit_sexagesimal(std::string_view text, bool signed_text,
                                std::optional<double>& value) {
  bool negative = false;
  if (signed_text) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.size() < 8 || text.size() == 9 || text.size() > 18 ||
      (text.size() > 8 && text[8] != '.')) {
    return false;
  }
  const auto digit = [&](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
  unsigned parts[6];  // the six digits of "dd dd dd"
  if constexpr (std::endian::native == std::endian::little) {
    // The eight bytes as one number less "00 00 00": each digit's value in its byte and
    // the blanks 0. A byte below its place's ends above 127, borrowing from the next
    // (which is no matter: the row is refused for it), and one above it ends above 9, or
    // above 0 for a blank, which the sum with 118 (127) carries to 128.
    std::uint64_t word;
    std::memcpy(&word, text.data(), sizeof word);
    const std::uint64_t values = word - 0x3030203030203030;
    if (((values + 0x76767F76767F7676) | values) & 0x8080808080808080) return false;
    for (const std::size_t i : {0, 1, 3, 4, 6, 7}) {
      parts[i - i / 3] = static_cast<unsigned>(values >> (8 * i)) & 0xFF;
    }
  } else {
    if (text[2] != ' ' || text[5] != ' ') return false;
    for (const std::size_t i : {0, 1, 3, 4, 6, 7}) {
      if ((parts[i - i / 3] = digit(i)) > 9) return false;
    }
  }
  std::uint64_t seconds_digits = parts[4] * 10 + parts[5];
  for (std::size_t i = 9; i < text.size(); ++i) {
    if (digit(i) > 9) return false;
    seconds_digits = seconds_digits * 10 + digit(i);
  }
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const unsigned units = parts[0] * 10 + parts[1];
  const unsigned minutes = parts[2] * 10 + parts[3];
  const double seconds =
      static_cast<double>(seconds_digits) / kPowers[text.size() > 8 ? text.size() - 9 : 0];
  if (minutes >= 60 || seconds >= 60.0) {
    value.reset();
    return true;
  }
  const double magnitude =
      static_cast<double>(units) + static_cast<double>(minutes) / 60.0 + seconds / 3600.0;
  value = negative ? -magnitude : magnitude;
  return true;
}

// Keeps in `table` the angles a row shows, `shown`, once told; fails the row when the
// table's are the others.
void tell_angles(HorizonsAngles& table, HorizonsAngles shown) {
  if (table == HorizonsAngles::kUnknown) table = shown;
  if (table == shown) return;
  throw LineFailure(shown == HorizonsAngles::kDegrees
                        ? "row in degrees where the table is in hours, minutes and seconds"
                        : "row in hours, minutes and seconds where the table is in degrees");
}

// The position read from "hh mm ss.f" and "+dd mm ss.f", or from two decimals in degrees
// (`shown`), as read_angles reads them, into `row`: none when either is off the sky.
// Inline for every row.
[[gnu::always_inline]] inline void set_position(TableRow& row, HorizonsAngles& table,
                                                HorizonsAngles shown, std::optional<double> hours,
                                                std::optional<double> degrees) {
  tell_angles(table, shown);
  if (hours && *hours < 24.0 && degrees && std::fabs(*degrees) <= 90.0) {
    row.ra_hours = hours;
    row.dec_degrees = degrees;
  } else {
    row.ra_hours.reset();
    row.dec_degrees.reset();
  }
}

}  // namespace

std::size_t horizons_date_length(std::string_view text) {
  if (text.size() < 17) return 0;
  for (const std::size_t i : {0, 1, 2, 3, 9, 10, 12, 13, 15, 16}) {
    if (!is_decimal_digit(text[i])) return 0;
  }
  if (text[4] != '-' || text[8] != '-' || text[11] != ' ' || text[14] != ':') return 0;
  if (month_number(text.substr(5, 3)) == 0) return 0;
  std::size_t length = 17;
  if (text.size() >= length + 3 && text[length] == ':' && is_decimal_digit(text[length + 1]) &&
      is_decimal_digit(text[length + 2])) {
    length += 3;
    if (text.size() > length + 1 && text[length] == '.' && is_decimal_digit(text[length + 1])) {
      std::size_t end = length + 1;
      while (end < text.size() && is_decimal_digit(text[end])) ++end;
      if (end - length - 1 > 4) return 0;
      length = end;
    }
  }
  return length;
}

bool are_presence_flags(std::string_view flags) {
  if (flags.size() > 3) return false;
  // A blank in every place, the usual flags of a geocentric table, or one of the place's.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const char c = flags[i];
    if (c == ' ') continue;
    const bool allowed = i == 0   ? c == '*' || c == 'C' || c == 'N' || c == 'A'
                         : i == 1 ? c == 'm' || c == 'x' || c == 'i'
                                  : c == 'r' || c == 't' || c == 's' || c == 'e';
    if (!allowed) return false;
  }
  return true;
}

bool HorizonsRowReader::read(std::string_view line, TableRow& row) {
  row_ = &row;
  try {
    const bool kept = read_as_written(line);
    if (!kept || (row.ra_hours && row.dec_degrees) || !has_typographic_signs(line)) return kept;
  } catch (const LineFailure&) {
    if (!has_typographic_signs(line)) throw;
  }
  // A row pasted through a program that put U+2212 and the like in place of Horizons'
  // own signs is read with them folded back, one character to one byte as Horizons
  // wrote it; only a row that fails or has no position as it stands is looked at.
  folded_line_ = fold_typographic_signs(line);
  return read_as_written(folded_line_);
}

bool HorizonsRowReader::read_as_written(std::string_view line) {
  *row_ = TableRow{};
  if (!layout_.headed) return read_row_by_shape(line);
  return layout_.csv ? read_csv_row(line) : read_text_row(line);
}

// The right ascension and declination from their texts: in degrees one word each, else
// three; no position where Horizons prints none or the values are off the sky.
void HorizonsRowReader::read_angles(std::string_view ra, std::string_view dec) {
  // The usual "hh mm ss.fff" and "+dd mm ss.ff", read straight from their bytes.
  std::optional<double> hours, degrees;
  if (read_two_digit_sexagesimal(trimmed(ra), false, hours) &&
      read_two_digit_sexagesimal(trimmed(dec), true, degrees)) {
    set_position(*row_, layout_.angles, HorizonsAngles::kHms, hours, degrees);
    return;
  }
  std::vector<std::string_view>& dec_words = dec_words_;
  split_words(dec, dec_words);
  split_words(ra, words_);
  if (words_.empty() || dec_words.empty()) {
    throw LineFailure("row without its right ascension or declination");
  }
  const auto no_value = [&] {
    return std::any_of(words_.begin(), words_.end(), is_no_value) ||
           std::any_of(dec_words.begin(), dec_words.end(), is_no_value);
  };
  if (words_.size() == 3 && dec_words.size() == 3) {
    row_->ra_hours = hours_from_hms(words_);
    row_->dec_degrees = degrees_from_dms(dec_words);
    // Told by the row unless it shows no value.
    if ((row_->ra_hours && row_->dec_degrees) || !no_value())
      tell_angles(layout_.angles, HorizonsAngles::kHms);
  } else if (words_.size() == 1 && dec_words.size() == 1) {
    if (no_value()) return;
    tell_angles(layout_.angles, HorizonsAngles::kDegrees);
    row_->ra_hours = hours_from_degrees(parse_decimal(words_[0]));
    row_->dec_degrees = declination_from_degrees(parse_decimal(dec_words[0]));
  } else if (words_.size() <= 3 && dec_words.size() <= 3 && no_value()) {
    return;
  } else {
    throw LineFailure("row whose right ascension and declination do not fit their columns");
  }
  if (!row_->ra_hours || !row_->dec_degrees) {
    row_->ra_hours.reset(), row_->dec_degrees.reset();
    // A position Horizons could not give is no value; one it gave and a byte damaged is
    // a row that does not fit, never a row left out without a word of why.
    if (!no_value() && (!std::all_of(words_.begin(), words_.end(), is_number_spelling) ||
                        !std::all_of(dec_words.begin(), dec_words.end(), is_number_spelling))) {
      throw LineFailure("row whose right ascension or declination is no number");
    }
  }
}

// The pair in one column by its grammar: "hh mm ss.f" and "sdd mm ss.f" (sexagesimal,
// the declination always signed: it begins at the first sign after the right ascension)
// or "ddd.f" and "sdd.f" (decimal, the declination's sign a blank when it is positive).
// No position where Horizons prints none for either ("n.a.", stars).
void HorizonsRowReader::read_pair(std::string_view pair) {
  // The usual pair, split by its grammar and read straight from its bytes: in hours at
  // the declination's sign, each part one sexagesimal; in degrees at the blanks after the
  // right ascension, each part one short decimal.
  const std::string_view text = trimmed(pair);
  // "hh mm ss", its decimals, blanks, the sign.
  std::size_t ra_end = std::min<std::size_t>(8, text.size());
  if (ra_end < text.size() && text[ra_end] == '.') {
    ++ra_end;
    while (ra_end < text.size() && is_decimal_digit(text[ra_end])) ++ra_end;
  }
  std::size_t sign = ra_end;
  while (sign < text.size() && text[sign] == ' ') ++sign;
  std::optional<double> hours, degrees;
  if (sign < text.size() && (text[sign] == '+' || text[sign] == '-') &&
      read_two_digit_sexagesimal(text.substr(0, ra_end), false, hours) &&
      read_two_digit_sexagesimal(text.substr(sign), true, degrees)) {
    set_position(*row_, layout_.angles, HorizonsAngles::kHms, hours, degrees);
    return;
  }
  if (layout_.angles != HorizonsAngles::kHms) {
    std::size_t blank = 0;
    while (blank < text.size() && text[blank] != ' ') ++blank;
    const std::optional<double> ra_degrees = short_decimal(text.substr(0, blank));
    if (ra_degrees && blank < text.size() &&
        (degrees = short_decimal(trimmed(text.substr(blank))))) {
      set_position(*row_, layout_.angles, HorizonsAngles::kDegrees, hours_from_degrees(ra_degrees),
                   degrees);
      return;
    }
  }
  split_words(pair, words_);
  if (words_.empty()) throw LineFailure("row without its right ascension or declination");
  if (words_.size() <= 6 && std::any_of(words_.begin(), words_.end(), is_no_value)) return;
  std::size_t declination = 0;
  for (std::size_t i = 1; i < words_.size() && declination == 0; ++i) {
    if (words_[i].front() == '+' || words_[i].front() == '-') declination = i;
  }
  if (declination == 0 && words_.size() == 2) declination = 1;
  if (!((declination == 1 && words_.size() == 2) || (declination == 3 && words_.size() == 6))) {
    throw LineFailure("row whose right ascension and declination do not fit their columns");
  }
  const char* const first = words_.front().data();
  const char* const middle_end = words_[declination - 1].data() + words_[declination - 1].size();
  const char* const second = words_[declination].data();
  const char* const last = words_.back().data() + words_.back().size();
  read_angles({first, static_cast<std::size_t>(middle_end - first)},
              {second, static_cast<std::size_t>(last - second)});
}

bool HorizonsRowReader::read_text_row(std::string_view line) {
  if (line.size() < layout_.row_end) throw LineFailure(std::string(kHorizonsCutShort));
  if (holds_control_byte(line.substr(0, layout_.row_end))) {
    throw LineFailure("row holding a tab or control byte");
  }
  // Each value stands in its span with a blank before it, and ends where the span ends.
  const auto field = [&](const HorizonsColumn& column, const char* name) -> std::string_view {
    if ((column.first > 0 && !is_space_byte(line[column.first])) ||
        (column.end < line.size() && !is_space_byte(line[column.end]))) {
      throw LineFailure(std::string("row whose ") + name + " runs past its column");
    }
    return line.substr(column.first, column.end - column.first);
  };
  const auto number = [&](const std::optional<HorizonsColumn>& column,
                          const char* name) -> std::optional<double> {
    if (!column) return std::nullopt;
    const std::string_view text = field(*column, name);
    // The usual number, one short decimal between blanks.
    if (const std::optional<double> value = short_decimal(trimmed(text))) return value;
    split_words(text, words_);
    if (words_.size() != 1) {
      throw LineFailure(std::string("row ") + (words_.empty() ? "without its " : "whose ") + name +
                        (words_.empty() ? "" : " does not fit its column"));
    }
    return printed_number(words_[0], name);
  };

  if (layout_.calendar_date) {
    const std::string_view date = trimmed(field(*layout_.calendar_date, "date"));
    if (date.starts_with('b')) return false;  // B.C.
    check_date(read_calendar_date(date, *row_));
  } else {
    split_words(field(*layout_.julian_date, "date"), words_);
    if (!julian_date_kept(words_.size() == 1 ? read_julian_date(words_[0], *row_)
                                             : JulianDateReading::kUnreadable)) {
      return false;
    }
  }
  if (layout_.flags) {
    // The three flags, and the blank after them.
    const HorizonsColumn& flags = *layout_.flags;
    check_presence_flags(line.substr(flags.first, flags.end - flags.first),
                         flags.end < line.size() ? line[flags.end] : ' ');
  }
  if (layout_.pair_in_one_column) {
    read_pair(field(layout_.right_ascension, "right ascension and declination"));
  } else {
    read_angles(field(layout_.right_ascension, "right ascension"),
                field(layout_.declination, "declination"));
  }
  row_->magnitude = number(layout_.magnitude, "magnitude");
  row_->elongation_degrees = number(layout_.elongation, "elongation");
  return true;
}

bool HorizonsRowReader::read_usual_csv_row() {
  if (!layout_.calendar_date) return false;
  const auto text = [&](const HorizonsColumn& column) {
    std::string_view field = fields_[column.first];
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
  };
  if (read_calendar_date(text(*layout_.calendar_date), *row_) != DateReading::kRead) return false;
  const std::string_view ra = text(layout_.right_ascension);
  const std::string_view dec = text(layout_.declination);
  std::optional<double> hours, degrees;
  HorizonsAngles shown = HorizonsAngles::kHms;
  if (!read_two_digit_sexagesimal(ra, false, hours) ||
      !read_two_digit_sexagesimal(dec, true, degrees)) {
    // In degrees, two plain decimals, where the table is not in hours.
    if (layout_.angles == HorizonsAngles::kHms) return false;
    const std::optional<double> ra_degrees = short_decimal(ra);
    if (!ra_degrees || !(degrees = short_decimal(dec))) return false;
    shown = HorizonsAngles::kDegrees;
    hours = hours_from_degrees(ra_degrees);
  }
  if (layout_.magnitude && !(row_->magnitude = short_decimal(text(*layout_.magnitude)))) {
    return false;
  }
  if (layout_.elongation &&
      !(row_->elongation_degrees = short_decimal(text(*layout_.elongation)))) {
    return false;
  }
  set_position(*row_, layout_.angles, shown, hours, degrees);
  return true;
}

bool HorizonsRowReader::read_csv_row(std::string_view line) {
  const std::size_t fields =
      split_at_commas(line, fields_, layout_.csv_fields_wanted, &csv_places_);
  if (fields < layout_.row_end) throw LineFailure(std::string(kHorizonsCutShort));
  if (fields > layout_.row_end) throw LineFailure("row with more fields than its heading");
  if (read_usual_csv_row()) return true;
  *row_ = TableRow{};
  const auto field = [&](const HorizonsColumn& column, const char* name) -> std::string_view {
    const std::string_view text = trimmed(fields_[column.first]);
    if (holds_control_byte(fields_[column.first])) {
      throw LineFailure("row holding a tab or control byte");
    }
    if (text.empty()) throw LineFailure(std::string("row without its ") + name);
    return text;
  };
  const auto number = [&](const std::optional<HorizonsColumn>& column,
                          const char* name) -> std::optional<double> {
    if (!column) return std::nullopt;
    return printed_number(field(*column, name), name);
  };
  if (layout_.calendar_date) {
    const std::string_view date = field(*layout_.calendar_date, "date");
    if (date.starts_with('b')) return false;  // B.C.
    check_date(read_calendar_date(date, *row_));
  } else {
    if (!julian_date_kept(read_julian_date(field(*layout_.julian_date, "date"), *row_))) {
      return false;
    }
  }
  read_angles(field(layout_.right_ascension, "right ascension"),
              field(layout_.declination, "declination"));
  row_->magnitude = number(layout_.magnitude, "magnitude");
  row_->elongation_degrees = number(layout_.elongation, "elongation");
  return true;
}

// A row without its heading, by the rule of a headed one: the date, a Julian date if one
// follows, the presence flags in the three bytes after the blank that follows the last
// date, then the right ascension and declination (two decimals or six sexagesimal
// words); the rest is not read.
bool HorizonsRowReader::read_row_by_shape(std::string_view line) {
  if (holds_control_byte(line)) throw LineFailure("row holding a tab or control byte");
  std::string_view rest = line;
  if (rest.starts_with(' ')) rest.remove_prefix(1);
  if (rest.starts_with('b')) return false;  // B.C.
  const std::size_t length = horizons_date_length(rest);
  if (length == 0 || (length < rest.size() && rest[length] != ' ' && rest[length] != ',')) {
    throw LineFailure("row without a readable date");
  }
  check_date(read_calendar_date(rest.substr(0, length), *row_));
  rest.remove_prefix(length);
  const bool csv = rest.starts_with(',');
  if (layout_.csv && !csv) throw LineFailure("row in plain text where the table is CSV");
  if (csv) {
    // The flags stand in fields of their own, at most two, after the dates.
    split_at_commas(rest.substr(1), fields_);
    std::size_t i = 0;
    if (i < fields_.size() && is_julian_date(trim_blanks(fields_[i]))) ++i;
    for (std::size_t flags = 0; flags < 2 && i < fields_.size(); ++flags, ++i) {
      const std::string_view text = trim_blanks(fields_[i]);
      if (text.find_first_not_of("*CNAmxirtse") != std::string_view::npos) break;
    }
    if (i + 1 >= fields_.size()) {
      throw LineFailure("row without its right ascension or declination");
    }
    read_angles(fields_[i], fields_[i + 1]);
    return true;
  }
  // A Julian date after the calendar date: the flags follow it.
  if (rest.size() > 1) {
    const std::size_t end = rest.find(' ', 1);
    if (is_julian_date(rest.substr(1, end == std::string_view::npos ? end : end - 1))) {
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
  }
  check_presence_flags(rest.substr(std::min<std::size_t>(1, rest.size()), 3),
                       rest.size() > 4 ? rest[4] : ' ');
  rest.remove_prefix(std::min<std::size_t>(4, rest.size()));
  split_words(rest, words_);
  if (!words_.empty() && is_no_value(words_.front())) return true;  // no position
  const std::size_t count =
      !words_.empty() && words_.front().find('.') != std::string_view::npos ? 2 : 6;
  if (words_.size() < count) throw LineFailure("row without its right ascension or declination");
  const char* const first = words_.front().data();
  const char* const last = words_[count - 1].data() + words_[count - 1].size();
  read_pair({first, static_cast<std::size_t>(last - first)});
  return true;
}

}  // namespace quillmap
