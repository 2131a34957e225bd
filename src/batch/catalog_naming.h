#ifndef QUILLMAP_BATCH_CATALOG_NAMING_H_
#define QUILLMAP_BATCH_CATALOG_NAMING_H_

#include <string>
#include <string_view>

#include "elements/elements_file.h"

namespace quillmap {

// The base name of an object's catalog in a batch (NAME.VXC, NAME.svg, and the object
// name of its records), from its designation, in capital letters, digits and '-' only,
// so that it is portable and reads as the designation:
//   a numbered periodic comet: its number in four digits and its type, a fragment's
//     letters after '-': "0001P", "0128P-B", "0073P-BT";
//   any other comet: its type and its provisional designation without blanks:
//     "C2023A3", "P1996R2", "C2019Y4-B";
//   a numbered minor planet: its number in at least five digits: "00433", "123456";
//   any other minor planet: its provisional designation without blanks: "2016GX401".
// An MPC line is named from its packed columns (FileObject::packed_columns); where they
// unpack to none of these, and for an object of another file, the printed designation
// before any parenthesis, with every other byte left out. Empty when nothing is left.
std::string catalog_name_of(const FileObject& object);

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_CATALOG_NAMING_H_
