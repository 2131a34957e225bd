// The built program killed outright (SIGKILL: no handler runs, nothing is tidied up)
// at random moments of a long conversion.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "run/program_test_support.h"
#include "run/run_test_support.h"

namespace {

// Enough data lines for a conversion of about a second.
constexpr int kLines = 300000;
constexpr std::size_t kRecordBytes = 102;

// A listing of `count` data lines, each with its own date and a position of its own
// spread over the sky, so that every record differs from the one before it.
std::string long_listing(int count) {
  std::string listing = "Ephemeris of LONG\r\n";
  listing.reserve(listing.size() + static_cast<std::size_t>(count) * 75);
  for (long i = 0; i < count; ++i) {
    char date[32], right_ascension[32], declination[32];
    std::snprintf(date, sizeof date, "%04ld %02ld %02ld %02ld", 2000 + i / 8064 % 200,
                  1 + i / 672 % 12, 1 + i / 24 % 28, i % 24);
    std::snprintf(right_ascension, sizeof right_ascension, "%8.4f", i * 7919 % 240000 / 1e4);
    std::snprintf(declination, sizeof declination, "%+9.4f", i * 104729 % 1800000 / 1e4 - 90);
    listing += listing_line(date, right_ascension, declination) + "\r\n";
  }
  return listing + "*** end\r\n";
}

// Waits, a bounded time, until `path` holds at least `bytes` bytes.
bool wait_for_size(const std::filesystem::path& path, std::uintmax_t bytes) {
  for (int i = 0; i < 10000; ++i) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) >= bytes && !error) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Checks that `catalog` is made of whole records: 100 bytes with their fixed fields in
// place, then CR LF.
void expect_whole_records(const std::string& catalog) {
  ASSERT_EQ(catalog.size() % kRecordBytes, 0u);
  for (std::size_t at = 0; at < catalog.size(); at += kRecordBytes) {
    const std::string record = catalog.substr(at, kRecordBytes);
    ASSERT_EQ(record.substr(12, 12), "LONG        ") << "record at byte " << at;
    ASSERT_EQ(record.substr(48, 13), "Comet        ") << "record at byte " << at;
    ASSERT_EQ(record.substr(78, 10), "         T") << "record at byte " << at;
    ASSERT_EQ(record.substr(96), "2000\r\n") << "record at byte " << at;
  }
}

// Each kill leaves the records written before it, whole, and nothing after them: the
// catalog is a prefix of the complete one that ends at a record boundary.
TEST(ProgramKill, AKillAtAnyMomentLeavesOnlyWholeRecords) {
  ScratchDirectory dir;
  dir.write("LONG.TXT", long_listing(kLines));

  const auto start = std::chrono::steady_clock::now();
  const ProgramResult complete = run_program(dir, "LONG\nC\n");
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(complete.exit_status, 0) << complete.errors;
  const std::string complete_catalog = dir.read("LONG.VXC");
  ASSERT_EQ(complete_catalog.size(), kLines * kRecordBytes);
  expect_whole_records(complete_catalog);

  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  const auto longest_delay =
      std::chrono::duration_cast<std::chrono::microseconds>(duration) * 8 / 10;
  std::uniform_int_distribution<long> delay_microseconds(0, longest_delay.count());
  for (int kill = 1; kill <= 10; ++kill) {
    const long delay = delay_microseconds(random);
    SCOPED_TRACE("kill " + std::to_string(kill) + ", " + std::to_string(delay) +
                 " us after the first record (seed " + std::to_string(seed) + ")");
    std::filesystem::remove(dir / "LONG.VXC");  // so the wait below sees this run's records
    const StartedProgram program = start_program(dir, "LONG\nC\n");
    EXPECT_TRUE(wait_for_size(dir / "LONG.VXC", kRecordBytes));
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(program.pid, SIGKILL);
    const ProgramResult result = wait_for(program);
    ASSERT_EQ(result.signal_number, SIGKILL) << "the conversion ended before the kill";

    const std::string catalog = dir.read("LONG.VXC");
    EXPECT_EQ(catalog.size() % kRecordBytes, 0u) << "a torn record at the end";
    EXPECT_GE(catalog.size(), kRecordBytes);
    EXPECT_LT(catalog.size(), complete_catalog.size());
    EXPECT_TRUE(catalog == complete_catalog.substr(0, catalog.size()))
        << "the catalog is not the start of the complete one";
  }
}

}  // namespace
