#include "batch/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quillmap {
namespace {

TEST(ProgressLine, TellsObjectsCatalogsRateAndTimeLeft) {
  struct Case {
    BatchProgress progress;
    const char* text;
  };
  const Case cases[] = {
      {{0, 0, false, 0, 0}, "0 of 0+ objects, 0 catalogs"},
      {{120, 4000, false, 7, 2}, "120 of 4000+ objects, 7 catalogs, 60/s"},
      {{120, 4000, true, 1, 2}, "120 of 4000 objects, 1 catalog, 60/s, 1:05 left"},
      {{10, 100000, true, 0, 1}, "10 of 100000 objects, 0 catalogs, 10/s, 2:46:39 left"},
      {{4000, 4000, true, 12, 8}, "4000 of 4000 objects, 12 catalogs, 500/s, 0:00 left"},
  };
  for (const Case& c : cases) EXPECT_EQ(progress_text(c.progress), c.text);
}

TEST(ProgressLine, RedrawsInPlaceAtMostOncePerIntervalUnlessForced) {
  std::string terminal;
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  ProgressLine line([&](const std::string& bytes) { terminal += bytes; }, [&] { return now; });
  line.show({1, 10, true, 0, 1});
  EXPECT_EQ(terminal, "\rquillmap: 1 of 10 objects, 0 catalogs, 1/s, 0:09 left");
  terminal.clear();
  now += ProgressLine::kRedrawInterval / 2;
  line.show({2, 10, true, 0, 1});
  EXPECT_EQ(terminal, "") << "too soon after the last";
  line.show({3, 10, true, 1, 1}, true);
  EXPECT_EQ(terminal, "\rquillmap: 3 of 10 objects, 1 catalog, 3/s, 0:03 left ")
      << "a shorter text blanks the rest of the last";
  terminal.clear();
  now += ProgressLine::kRedrawInterval;
  line.show({10, 10, true, 2, 1});
  EXPECT_EQ(terminal, "\rquillmap: 10 of 10 objects, 2 catalogs, 10/s, 0:00 left");
  terminal.clear();
  line.clear();
  EXPECT_EQ(terminal, "\r" + std::string(55, ' ') + "\r");
}

}  // namespace
}  // namespace quillmap
