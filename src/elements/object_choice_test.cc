/*
 * Checks which object ObjectChoice picks and the exact wording of its failures, through one helper
 * that offers numbered objects sharing the name Vesta.
 */
#include "elements/object_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/failure_and_stop.h"

namespace quillmap {

TEST(ObjectChoice, TheChoiceNamesAFewCandidatesThenHowManyMore) {
  // Gives "line N" for a choice made, else the failure's text. The shared name makes Vesta
  // ambiguous, while the number in brackets and the line tell the objects apart.
  const auto reason = [](int objects, std::optional<std::string> asked) {
    ObjectChoice choice(std::move(asked));
    for (int i = 1; i <= objects; ++i) {
      NamedElements named;
      named.names.add_printed("(" + std::to_string(i) + ") Vesta");
      named.line = static_cast<std::uint64_t>(i);
      choice.offer(std::move(named));
    }
    try {
      return "line " + std::to_string(choice.chosen().line);
    } catch (const Failure& failure) {
      return std::string(failure.what());
    }
  };
  EXPECT_EQ(reason(0, std::nullopt), "no orbital elements in the file");
  EXPECT_EQ(reason(1, std::nullopt), "line 1");
  EXPECT_EQ(reason(2, "2"), "line 2");
  EXPECT_EQ(reason(2, "00002"), "line 2");
  EXPECT_EQ(reason(2, std::nullopt),
            "the file holds the elements of 2 objects; choose one with --object: (1) Vesta and "
            "(2) Vesta");
  // Five matches are the most that are all named, so "and" joins the last; the sixth below turns
  // it into a comma and a count.
  EXPECT_EQ(reason(5, "Vesta"),
            "'Vesta' names 5 objects in the file: (1) Vesta, (2) Vesta, (3) Vesta, (4) Vesta and "
            "(5) Vesta; give one designation");
  EXPECT_EQ(reason(6, "vesta"),
            "'vesta' names 6 objects in the file: (1) Vesta, (2) Vesta, (3) Vesta, (4) Vesta, "
            "(5) Vesta and 1 more; give one designation");
  // The line break in the name asked for must not reach the one-line reason.
  EXPECT_EQ(reason(2, "Ceres\n"),
            "no object 'Ceres' in the file; it holds (1) Vesta and (2) Vesta");
  // A part of a name, or a lone letter, chooses nothing.
  EXPECT_EQ(reason(1, "Ves"), "no object 'Ves' in the file; it holds (1) Vesta");
  EXPECT_EQ(reason(1, "V"), "no object 'V' in the file; it holds (1) Vesta");
}

}  // namespace quillmap
