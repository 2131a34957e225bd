#ifndef QUILLMAP_ELEMENTS_OBJECT_CHOICE_H_
#define QUILLMAP_ELEMENTS_OBJECT_CHOICE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "elements/named_elements.h"

namespace quillmap {

// The choice of one object among those a file holds, offered one at a time, in a
// memory that does not grow with the file: the object asked for (--object, matched by
// ObjectNames::answers_to), or, when none is asked, the file's only one.
class ObjectChoice {
 public:
  explicit ObjectChoice(std::optional<std::string> asked);

  void offer(NamedElements object);

  // The object chosen. Throws Failure when the file holds none ("no orbital elements
  // in the file"), when none is asked and it holds several, and when the name asked
  // for matches none or several; the reason names up to kNamedCandidates of them,
  // then "and N more".
  NamedElements chosen();

  static constexpr std::size_t kNamedCandidates = 5;

 private:
  std::optional<std::string> asked_;
  std::uint64_t offered_ = 0;
  std::uint64_t matched_ = 0;
  std::vector<std::string> first_offered_;  // shown names, up to kNamedCandidates
  std::vector<std::string> first_matched_;
  std::optional<NamedElements> chosen_;
};

}  // namespace quillmap

#endif  // QUILLMAP_ELEMENTS_OBJECT_CHOICE_H_
