#include "platform/bell_tones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/console_test_support.h"

namespace {

using std::chrono::milliseconds;

// A clock that moves only when slept on, or by hand.
class FakeToneClock : public ToneClock {
 public:
  TimePoint now() const override { return now_; }
  void sleep_until(TimePoint deadline) override {
    sleeps_.push_back(deadline);
    if (deadline > now_) now_ = deadline;
  }
  void advance(std::chrono::nanoseconds by) { now_ += by; }
  const std::vector<TimePoint>& sleeps() const { return sleeps_; }

 private:
  TimePoint now_{std::chrono::seconds(1000)};
  std::vector<TimePoint> sleeps_;
};

class BellTonesTest : public testing::TestWithParam<bool> {
 protected:
  bool on_terminal() const { return GetParam(); }
  std::string bells() const { return on_terminal() ? "\a" : ""; }

  TestPipe output_;
  FakeToneClock clock_;
  BellTones tones_{output_.write_fd(), on_terminal(), clock_};
};

TEST_P(BellTonesTest, WarningBeepReturnsEightTicksAfterItBegan) {
  const ToneClock::TimePoint began = clock_.now();
  tones_.warning_beep();
  EXPECT_EQ(clock_.now(), began + 8 * ToneClock::kTick);
  EXPECT_EQ(output_.read_all(), bells());
}

TEST_P(BellTonesTest, CompletionToneReturnsAtOnceAndSilenceComesOneTickAfterIt) {
  const ToneClock::TimePoint began = clock_.now();
  tones_.start_completion_tone();
  EXPECT_EQ(clock_.now(), began);
  EXPECT_TRUE(clock_.sleeps().empty());
  clock_.advance(milliseconds(20));  // the program goes on meanwhile
  tones_.wait_until_silent();
  EXPECT_EQ(clock_.now(), began + ToneClock::kTick);
  EXPECT_EQ(output_.read_all(), bells());
}

TEST_P(BellTonesTest, SilenceNeedsNoWaitWithoutATone) {
  tones_.wait_until_silent();
  EXPECT_TRUE(clock_.sleeps().empty());
  EXPECT_EQ(output_.read_all(), "");
}

INSTANTIATE_TEST_SUITE_P(OnTerminalOrNot, BellTonesTest, testing::Bool());

TEST(BellTones, TicksAreThoseOfTheEighteenPointTwoHertzClock) {
  EXPECT_NEAR(std::chrono::duration<double>(8 * ToneClock::kTick).count(), 8 / 18.2, 1e-8);
}

TEST(BellTones, ABrokenOutputIsNoFailureOfATone) {
  TestPipe output;
  output.close_reader();
  FakeToneClock clock;
  BellTones tones(output.write_fd(), true, clock);
  signal(SIGPIPE, SIG_IGN);
  EXPECT_NO_THROW(tones.warning_beep());
  signal(SIGPIPE, SIG_DFL);
}

}  // namespace
