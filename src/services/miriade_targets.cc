/*
 * Counts the targets a reader meets and words the refusals of an answer: a name added past the
 * fifth raises the count but is not kept, so list() finds how many are left over by subtraction.
 */
#include "services/miriade_targets.h"

#include "listing/table_row.h"

namespace quillmap {

void MiriadeTargets::add(const std::string& name) {
  ++count_;
  if (named_.size() < kNamed) named_.push_back(name);
}

std::string MiriadeTargets::list() const {
  std::string list;
  for (const std::string& target : named_) {
    if (!list.empty()) list += ", ";
    list += one_line_reason(target);
  }
  // With 7 added and 5 kept this gives " and 2 more"; the count is never below the number of names
  // kept, so the unsigned subtraction cannot wrap.
  if (count_ > named_.size()) list += " and " + std::to_string(count_ - named_.size()) + " more";
  return list;
}

std::string MiriadeTargets::several_tables(const std::optional<std::string>& object) const {
  return object ? "the answer holds several tables for " + *object
                : "an answer of several targets (" + list() + "): --object=NAME selects one";
}

std::string MiriadeTargets::none_named(const std::string& object) const {
  return "the answer holds no target named " + object + " (it holds " + list() + ")";
}

std::string miriade_too_many_rows() {
  return "a table of more than " + std::to_string(kMiriadeMaxHeldRows) +
         " rows: Miriade gives at most 5000 dates a target";
}

}  // namespace quillmap
