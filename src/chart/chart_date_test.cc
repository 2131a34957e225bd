#include "chart/chart_date.h"

#include "gtest/gtest.h"

TEST(ChartDateTest, CountsDaysFrom1970AndBack) {
  EXPECT_EQ(day_number({1970, 1, 1, 0}), 0);
  EXPECT_EQ(day_number({2000, 3, 1, 0}), 11017);
  EXPECT_EQ(day_number({2024, 2, 29, 0}), 19782);
  for (long days = 10000; days < 90000; days += 97) {
    const TrackDate date = date_of_day(days);
    EXPECT_EQ(day_number(date), days);
  }
}

TEST(ChartDateTest, ADateThatNamesNoDayHasNoNumber) {
  for (const TrackDate date :
       {TrackDate{2023, 2, 29, 0}, TrackDate{2024, 13, 1, 0}, TrackDate{2024, 0, 1, 0},
        TrackDate{2024, 4, 31, 0}, TrackDate{-1, 1, 1, 0}, TrackDate{2024, -1, -1, 0}}) {
    EXPECT_FALSE(day_number(date).has_value()) << date.year << "-" << date.month << "-" << date.day;
  }
  EXPECT_TRUE(day_number({2100, 2, 28, 0}).has_value());
  EXPECT_FALSE(day_number({2100, 2, 29, 0}).has_value());
}

TEST(ChartDateTest, WritesTheDateWithOrWithoutItsYear) {
  EXPECT_EQ(date_text({2024, 3, 5, 12}, true), "2024-03-05");
  EXPECT_EQ(date_text({2024, 12, 31, 0}, false), "12-31");
  EXPECT_EQ(date_text({-1, 13, 100, 0}, true), std::string(4, '?') + "-13-" + std::string(2, '?'));
}
