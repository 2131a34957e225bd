#include "run/file_naming.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_and_stop.h"

namespace {

TEST(FileNaming, UpperCasesTheFileNamePartOnlyAndOnlyItsLettersAToZ) {
  const struct {
    std::string typed;
    std::string opened;
  } cases[] = {
      {"halebopp.txt", "HALEBOPP.TXT"},
      {"Mixed_9-z.vxc", "MIXED_9-Z.VXC"},
      {"lower/dir/pallas.TXT", "lower/dir/PALLAS.TXT"},
      {"dir/", "dir/"},
      {"\xe4ta.txt", "\xe4TA.TXT"},  // bytes beyond ASCII stay as typed
      {"", ""},
      {".TXT", ".TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(path_to_open(c.typed), c.opened) << c.typed;
}

TEST(FileNaming, ANameWithAWildcardOrANulByteCannotBeOpened) {
  const std::string names[] = {"HALE*.TXT", "dir?/A.TXT", std::string("A\0B.TXT", 7)};
  for (const std::string& typed : names) {
    EXPECT_TRUE(is_unacceptable_name(typed));
    EXPECT_THROW(path_to_open(typed), Failure);
  }
  EXPECT_FALSE(is_unacceptable_name("dir/a b,c.TXT"));
}

}  // namespace
