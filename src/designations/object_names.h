#ifndef QUILLMAP_DESIGNATIONS_OBJECT_NAMES_H_
#define QUILLMAP_DESIGNATIONS_OBJECT_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace quillmap {

// `name` as names are compared: its typographic signs folded (a pasted en dash is a
// hyphen), ASCII letters in lower case, blanks and tabs dropped, so "C/1995 O1" and
// "c/1995o1" are one name.
std::string name_key(std::string_view name);

// The names one object answers to when --object asks for it, the one rule of every
// reader: its designation as printed and packed, its number, its name, and the other
// names an answer gives. A name is matched whole (by name_key): a part of one ("Hale"
// for Hale-Bopp) or a lone letter ("C", an orbit type) is no name.
class ObjectNames {
 public:
  // A designation as printed, and its parts: the text inside and outside parentheses
  // ("C/1995 O1 (Hale-Bopp)": "C/1995 O1", "Hale-Bopp"); of a part "N Name" whose Name
  // has a lower-case letter, N and Name and "(N) Name" ("1 Ceres"; "2024 AA" stays
  // whole); of a part "X/Name", Name, and X when it begins with a digit ("1P/Halley":
  // "1P", "Halley"; "C/1995 O1": "1995 O1"). A number, a periodic comet's number and a
  // provisional designation also answer in their packed forms ("1": "00001"; "1P":
  // "0001P"; "C/1995 O1": "CJ95O010", "J95O010"; "2024 AA": "K24A00A"), except a number
  // in parentheses after a name, which is a service's own ("Mars (499)": "499").
  void add_printed(std::string_view printed);
  // One name as it stands ("CJ95O010"); an empty name, or a lone letter, is none.
  void add(std::string_view name);

  // True when `asked` is one of the names.
  bool answers_to(std::string_view asked) const;
  // Each name as name_key makes it, so that a list of names asked for at once is matched
  // as answers_to matches each.
  const std::vector<std::string>& keys() const { return keys_; }

  // The name to show the user: the first printed designation, else the first name.
  const std::string& shown() const { return shown_; }

 private:
  void add_part(std::string_view part, bool number_packed);
  void add_designation_packed(std::string_view part);

  std::string shown_;
  std::vector<std::string> keys_;
};

}  // namespace quillmap

#endif  // QUILLMAP_DESIGNATIONS_OBJECT_NAMES_H_
