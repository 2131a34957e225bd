#ifndef QUILLMAP_ELEMENTS_SBDB_ELEMENTS_H_
#define QUILLMAP_ELEMENTS_SBDB_ELEMENTS_H_

#include <cstddef>
#include <string_view>

#include "elements/named_elements.h"

namespace quillmap {

// An answer of JPL's Small-Body Database API (JSON) for one object: "orbit" with
// "epoch" (Julian date, TDB) and "elements", a list of {"name", "value"} pairs (e, q,
// tp, i, om, w; else a, ma, n for the perihelion form), the values numbers or texts of
// numbers; "phys_par" with H and G of a minor planet (G 0.15 where only H is given) or
// M1 and K1 of a comet; "object" with "fullname", "des", "shortname" and "des_alt".
// "signature.source" names the API.

// True for a JSON text that names the API in it ("NASA/JPL Small-Body Database"): what
// tells an SBDB answer from a Horizons one, whose object begins with the same '{'.
bool is_sbdb_answer(std::string_view text);

// The answer's elements, the names the object answers to ("1 Ceres", "1", "00001",
// "Ceres", "1943 XB"). Throws Failure for a text larger than kMaxSbdbAnswerBytes or
// nested deeper than kMaxSbdbDepth (checked before any value is built), a text that is
// no JSON or not the API's answer, the API's own message ("specified object was not
// found"; the candidates of an ambiguous name), an element missing or no number,
// elements that are no orbit (elements_fault), elements of an equinox other than J2000.
NamedElements read_sbdb_elements(std::string_view text);

// The API's answers for one object are tens of kilobytes, nested five deep: these
// bounds leave room for the largest while refusing, before they exhaust memory or the
// stack, texts that are no such answer.
inline constexpr std::size_t kMaxSbdbAnswerBytes = 16 << 20;
inline constexpr int kMaxSbdbDepth = 32;

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_SBDB_ELEMENTS_H_
