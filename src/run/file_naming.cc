#include "run/file_naming.h"

#include "base/failure_and_stop.h"

std::string path_to_open(std::string_view typed_path) {
  if (is_unacceptable_name(typed_path)) {
    throw Failure("unacceptable file name " + std::string(typed_path));
  }
  return upper_case_file_name(typed_path);
}

std::string upper_case_file_name(std::string_view path) {
  std::string result(path);
  const std::size_t slash = result.rfind('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  for (std::size_t i = name_start; i < result.size(); ++i) {
    if (result[i] >= 'a' && result[i] <= 'z') result[i] = static_cast<char>(result[i] - 'a' + 'A');
  }
  return result;
}

bool is_unacceptable_name(std::string_view path) {
  return path.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos;
}
