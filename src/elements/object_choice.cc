/*
 * Picks one object from a stream of offers, keeping counts, a few names for the failure texts and
 * the first match. Offers must all be made before chosen is called, since a later one can make the
 * name ambiguous.
 */
#include "elements/object_choice.h"

#include <utility>

#include "base/failure_and_stop.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

// "A, B, C and 4 more": the names shown, and how many others there are.
std::string listed(const std::vector<std::string>& names, std::uint64_t total) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined by "and" only when none is left out; otherwise the count of the
    // others takes that place.
    if (i > 0) text += i + 1 == names.size() && total == names.size() ? " and " : ", ";
    text += one_line_reason(names[i]);
  }
  if (total > names.size()) text += " and " + std::to_string(total - names.size()) + " more";
  return text;
}

}  // namespace

ObjectChoice::ObjectChoice(std::optional<std::string> asked) : asked_(std::move(asked)) {}

void ObjectChoice::offer(NamedElements object) {
  ++offered_;
  if (first_offered_.size() < kNamedCandidates) first_offered_.push_back(object.names.shown());
  // With no name asked, every object matches.
  if (asked_ && !object.names.answers_to(*asked_)) return;
  ++matched_;
  if (first_matched_.size() < kNamedCandidates) first_matched_.push_back(object.names.shown());
  // The move comes last, after the names have been read from the object.
  if (!chosen_) chosen_ = std::move(object);
}

NamedElements ObjectChoice::chosen() {
  if (offered_ == 0) throw Failure("no orbital elements in the file");
  if (!asked_ && offered_ > 1) {
    throw Failure("the file holds the elements of " + std::to_string(offered_) +
                  " objects; choose one with --object: " + listed(first_offered_, offered_));
  }
  // Past the checks above, no name asked means one offer and one match, so asked_ holds a value in
  // both failures below.
  if (matched_ == 0) {
    throw Failure("no object '" + one_line_reason(*asked_) + "' in the file; it holds " +
                  listed(first_offered_, offered_));
  }
  if (matched_ > 1) {
    throw Failure("'" + one_line_reason(*asked_) + "' names " + std::to_string(matched_) +
                  " objects in the file: " + listed(first_matched_, matched_) +
                  "; give one designation");
  }
  // Moves the object out, so chosen is to be called once.
  return std::move(*chosen_);
}

}  // namespace quillmap
