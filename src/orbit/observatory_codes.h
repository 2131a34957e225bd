#ifndef QUILLMAP_ORBIT_OBSERVATORY_CODES_H_
#define QUILLMAP_ORBIT_OBSERVATORY_CODES_H_

#include <span>
#include <string_view>

#include "orbit/observatory_code.h"

namespace quillmap {

// The MPC's observatory codes the program holds, in the list's order: compiled in at
// build time from the list's page kept in data/ (tools/generate_observatory_codes), so
// that a site is named with no file or network at run time.
std::span<const ObservatoryCode> built_observatory_codes();

// The code `code` names, its letters in either case, or nullptr.
const ObservatoryCode* find_observatory_code(std::string_view code);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_OBSERVATORY_CODES_H_
