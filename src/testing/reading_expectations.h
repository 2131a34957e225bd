#ifndef QUILLMAP_TESTING_READING_EXPECTATIONS_H_
#define QUILLMAP_TESTING_READING_EXPECTATIONS_H_

#include <gtest/gtest.h>

#include <string_view>

namespace quillmap {

// For EXPECT_TRUE: `reading` (a TableReading or a SourceReading) ended in a Failure of
// the whole answer, `reason`, not of one of its lines, before it gave any row.
template <typename Reading>
::testing::AssertionResult refused_before_any_row(const Reading& reading, std::string_view reason) {
  if (reading.failure == reason && !reading.line_failure && reading.lines.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected the refusal \"" << reason << "\" before any row; got \"" << reading.failure
         << "\"" << (reading.line_failure ? " at a line" : "") << " after " << reading.lines.size()
         << " rows";
}

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_READING_EXPECTATIONS_H_
