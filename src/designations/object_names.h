#ifndef QUILLMAP_DESIGNATIONS_OBJECT_NAMES_H_
#define QUILLMAP_DESIGNATIONS_OBJECT_NAMES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbit/orbital_elements.h"

namespace quillmap {

// `name` as names are compared: ASCII letters in lower case, blanks and tabs dropped,
// so "C/1995 O1" and "c/1995o1" are one name.
std::string name_key(std::string_view name);

// The names one object of an element file answers to (--object): its designation as
// printed and the parts of it a user may type, and any packed form or number its
// reader adds. Compared by name_key.
class ObjectNames {
 public:
  // The printed designation and its parts: the text inside and outside parentheses
  // ("(1) Ceres": "1", "Ceres"; "C/1995 O1 (Hale-Bopp)": "C/1995 O1", "Hale-Bopp"); of
  // a part "N Name" whose Name has a lower-case letter, N and Name, N packed and "(N) Name"
  // ("1 Ceres": "1", "Ceres", "00001", "(1) Ceres"; "2024 AA" stays whole); of a
  // part "X/Name", Name, and X when it begins with a digit ("1P/Halley": "1P", "Halley";
  // "C/1995 O1": "1995 O1").
  void add_printed(std::string_view printed);
  // One name as it stands ("CJ95O010"); an empty name is none.
  void add(std::string_view name);

  // True when `asked` is one of the names.
  bool answers_to(std::string_view asked) const;

  // The name to show the user: the first printed designation, else the first name.
  const std::string& shown() const { return shown_; }

 private:
  void add_part(std::string_view part);

  std::string shown_;
  std::vector<std::string> keys_;
};

// The elements of one object of a file, the names it answers to and the number of
// the line that holds them.
struct NamedElements {
  OrbitalElements elements;
  ObjectNames names;
  std::uint64_t line = 0;
};

// The choice of one object among those a file holds, offered one at a time, in a
// memory that does not grow with the file: the object asked for (--object), or, when
// none is asked, the file's only one.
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

#endif  // QUILLMAP_DESIGNATIONS_OBJECT_NAMES_H_
