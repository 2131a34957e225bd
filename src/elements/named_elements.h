#ifndef QUILLMAP_ELEMENTS_NAMED_ELEMENTS_H_
#define QUILLMAP_ELEMENTS_NAMED_ELEMENTS_H_

#include <cstdint>

#include "designations/object_names.h"
#include "orbit/orbital_elements.h"

namespace quillmap {

// The elements of one object of a file, the names it answers to and the number of
// the line that holds them.
struct NamedElements {
  OrbitalElements elements;
  ObjectNames names;
  std::uint64_t line = 0;
};

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_NAMED_ELEMENTS_H_
