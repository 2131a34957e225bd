/*
 * Looks a code up by walking the built table in order; the pointer returned points into that
 * table.
 */
#include "orbit/observatory_codes.h"

#include "text/ascii_case.h"

namespace quillmap {

const ObservatoryCode* find_observatory_code(std::string_view code) {
  for (const ObservatoryCode& known : built_observatory_codes()) {
    if (equal_ignoring_ascii_case(code, known.code)) return &known;
  }
  return nullptr;
}

}  // namespace quillmap
