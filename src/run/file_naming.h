#ifndef QUILLMAP_RUN_FILE_NAMING_H_
#define QUILLMAP_RUN_FILE_NAMING_H_

#include <string>
#include <string_view>

// How a name the operator typed becomes the path of a file: the run derives the
// path here and the file system opens exactly the path it is given.

// The path to open for the name `typed_path`: its file-name part (after the last
// '/') in upper case, letters a to z only; directory parts as typed. Throws
// Failure when the name is unacceptable (is_unacceptable_name).
std::string path_to_open(std::string_view typed_path);

// `path` with its file-name part changed to upper case, letters a to z only.
std::string upper_case_file_name(std::string_view path);

// True when `path` holds a byte that makes a name unacceptable: '*', '?' or NUL.
bool is_unacceptable_name(std::string_view path);

#endif  // QUILLMAP_RUN_FILE_NAMING_H_
