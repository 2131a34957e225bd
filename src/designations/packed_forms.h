#ifndef QUILLMAP_DESIGNATIONS_PACKED_FORMS_H_
#define QUILLMAP_DESIGNATIONS_PACKED_FORMS_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillmap {

// The Minor Planet Center's packed forms of dates, numbers and designations, as its
// element files write them in a few fixed columns.

// A day of the Gregorian calendar.
struct PackedDate {
  int year;
  int month;
  int day;
};

// The day of a packed date of 5 characters: the century (I 18, J 19, K 20), two digits
// of the year, the month (1-9, A-C) and the day (1-9, A-V); "K205V" is 2020-05-31.
// Nothing for any other text or a day the month does not have.
std::optional<PackedDate> unpack_date(std::string_view packed);

// The number of a packed number of 5 characters: five digits below 100000 ("00001"); a
// letter for the ten-thousands from 10 (A-Z, a-z) and four digits up to 619999
// ("A0345" 100345); "~" and four base-62 digits from 620000. Nothing for other text.
std::optional<long> unpack_number(std::string_view packed);

// The packed number of `number` (0 to 620000 + 62^4 - 1); empty outside that range.
std::string pack_number(long number);

// The designation a packed provisional designation of 7 characters stands for:
// "J95X00A" is "1995 XA", "K07Tf8A" is "2007 TA418". Nothing for other text.
std::optional<std::string> unpack_provisional_designation(std::string_view packed);

// The designation a packed comet designation of 7 characters stands for, without its
// orbit type: "J95O010" is "1995 O1", "K05R01b" is "2005 R1-B" (a fragment), and one
// written as a minor planet's ("K19L02D") is "2019 LD2". Nothing for other text.
std::optional<std::string> unpack_comet_designation(std::string_view packed);

// The packed forms of a provisional designation as printed: "1995 XA" is "J95X00A",
// "2007 TA418" is "K07Tf8A" (years 1800 to 2099, cycles up to 619). Nothing for other
// text.
std::optional<std::string> pack_provisional_designation(std::string_view designation);

// The packed form of a comet's designation as printed, without its orbit type:
// "1995 O1" is "J95O010", "2005 R1-B" is "K05R01b". Nothing for other text.
std::optional<std::string> pack_comet_designation(std::string_view designation);

}  // namespace quillmap

#endif  // QUILLMAP_DESIGNATIONS_PACKED_FORMS_H_
