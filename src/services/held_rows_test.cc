/*
 * Tests a buffer that keeps table rows with their line numbers after start() and gives them in
 * order through next() only once released, by release() or by reaching its bound. A failure
 * released with the rows is to be thrown after the last of them. The tests fill a holder, then
 * drain it with give_all, which records rows and failure in a Given to compare. A second drain or
 * start() shows what state is left behind.
 */
#include "services/held_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

// A row told apart from the others by its year.
TableRow row_of_year(int year) {
  TableRow row;
  row.year = year;
  row.ra_hours = 1.5;
  return row;
}

// What the holder gives until it gives nothing or throws: the years and lines of the
// rows, then the failure, whether it was a LineFailure and its line.
struct Given {
  std::vector<int> years;
  std::vector<std::uint64_t> lines;
  std::string failure;
  bool line_failure = false;
  std::uint64_t failure_line = 0;
};

Given give_all(HeldRows& held) {
  Given given;
  // Declared outside the try so that the handlers can read the line next() set before it threw.
  std::uint64_t line = 0;
  try {
    while (const TableRow* row = held.next(line)) {
      given.years.push_back(row->year);
      given.lines.push_back(line);
    }
  } catch (const LineFailure& failure) {
    given.failure = failure.what();
    given.line_failure = true;
    given.failure_line = line;
  } catch (const Failure& failure) {
    // Reached by a Failure that is not a LineFailure, as the handler above is tried first;
    // line_failure stays false.
    given.failure = failure.what();
    given.failure_line = line;
  }
  return given;
}

}  // namespace

TEST(HeldRows, GivesNothingUntilReleasedThenEveryRowInOrderWithItsLine) {
  HeldRows held(100);
  held.start();
  for (int year = 2000; year < 2005; ++year) held.hold(row_of_year(year), 10 + year - 2000);
  EXPECT_TRUE(held.holding());
  EXPECT_FALSE(held.empty());
  // A line none of the held rows has, so that a next() that gives nothing is seen to leave it as
  // it was.
  std::uint64_t line = 7;
  EXPECT_EQ(held.next(line), nullptr);
  EXPECT_EQ(line, 7u);

  held.release();
  const Given given = give_all(held);
  EXPECT_EQ(given.years, (std::vector<int>{2000, 2001, 2002, 2003, 2004}));
  EXPECT_EQ(given.lines, (std::vector<std::uint64_t>{10, 11, 12, 13, 14}));
  EXPECT_TRUE(given.failure.empty());
  EXPECT_TRUE(held.empty());
  EXPECT_FALSE(held.holding());
}

TEST(HeldRows, ThrowsTheFailureReleasedWithTheRowsOnceTheyAreGivenAndOnlyOnce) {
  struct Case {
    const char* what;
    int rows;
    bool of_a_line;
  };
  const Case cases[] = {
      {"after two rows, of a line", 2, true},
      {"after two rows, of the answer", 2, false},
      {"with no row held", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldRows held(100);
    held.start();
    for (int i = 0; i < c.rows; ++i) held.hold(row_of_year(1990 + i), 5 + i);
    held.release(HeldFailure{"row without a readable date", 40, c.of_a_line});
    const Given given = give_all(held);
    EXPECT_EQ(given.years.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(given.failure, "row without a readable date");
    EXPECT_EQ(given.line_failure, c.of_a_line);
    EXPECT_EQ(given.failure_line, 40u);
    const Given after = give_all(held);
    EXPECT_TRUE(after.years.empty());
    EXPECT_TRUE(after.failure.empty());
  }
}

TEST(HeldRows, TheFirstFailureReleasedStands) {
  HeldRows held(100);
  held.start();
  held.hold(row_of_year(2001), 3);
  held.release(HeldFailure{"table cut short", 9});
  held.release();
  held.release(HeldFailure{"a later failure", 12});
  const Given given = give_all(held);
  EXPECT_EQ(given.years, std::vector<int>{2001});
  EXPECT_EQ(given.failure, "table cut short");
  EXPECT_EQ(given.failure_line, 9u);
}

TEST(HeldRows, HoldingTheBoundthRowReleasesThemAllInOrderAcrossItsBlocks) {
  // Enough rows to fill several blocks, the last cut to the bound.
  constexpr int kBound = 1000;
  HeldRows held(kBound);
  held.start();
  for (int i = 0; i < kBound - 1; ++i) held.hold(row_of_year(i), 100 + i);
  EXPECT_TRUE(held.holding());
  EXPECT_FALSE(held.full());
  held.hold(row_of_year(kBound - 1), 100 + kBound - 1);
  EXPECT_TRUE(held.full());
  EXPECT_FALSE(held.holding());

  const Given given = give_all(held);
  // An ASSERT, since the loop below indexes both vectors up to kBound; give_all fills them in
  // step.
  ASSERT_EQ(given.years.size(), static_cast<std::size_t>(kBound));
  for (int i = 0; i < kBound; ++i) {
    ASSERT_EQ(given.years[i], i);
    ASSERT_EQ(given.lines[i], static_cast<std::uint64_t>(100 + i));
  }
  EXPECT_FALSE(held.full());
}

TEST(HeldRows, DropForgetsTheRowsAndTheFailure) {
  HeldRows held(100);
  held.start();
  held.hold(row_of_year(2001), 3);
  held.release(HeldFailure{"table cut short", 9});
  held.drop();
  EXPECT_TRUE(held.empty());
  const Given given = give_all(held);
  EXPECT_TRUE(given.years.empty());
  EXPECT_TRUE(given.failure.empty());
}

TEST(HeldRows, HoldsAgainOnceEveryRowWasGiven) {
  HeldRows held(3);
  held.start();
  // The third row meets the bound of 3, so give_all needs no release() before it.
  for (int i = 0; i < 3; ++i) held.hold(row_of_year(2000 + i), i + 1);
  EXPECT_EQ(give_all(held).years.size(), 3u);

  held.start();
  held.hold(row_of_year(2050), 60);
  // One row of three: the rows given before must not count towards the bound.
  EXPECT_FALSE(held.full());
  held.release();
  const Given given = give_all(held);
  EXPECT_EQ(given.years, std::vector<int>{2050});
  EXPECT_EQ(given.lines, std::vector<std::uint64_t>{60});
}

}  // namespace quillmap
