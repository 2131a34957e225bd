#include "catalog/catalog_file.h"

#include <gtest/gtest.h>

#include "base/failure_and_stop.h"
#include "testing/memory_file_system.h"

namespace {

CatalogRecord record_of(char fill) {
  CatalogRecord record;
  record.fill(fill);
  return record;
}

std::string stored_records(std::string_view fills) {
  std::string contents;
  for (char fill : fills) contents += std::string(100, fill) + "\r\n";
  return contents;
}

}  // namespace

TEST(CatalogFile, WritesEachRecordAsTwoWrites) {
  MemoryFileSystem files;
  CatalogFile catalog(files.open_for_writing("A.VXC", {}));
  catalog.write_record(record_of('a'));
  catalog.write_record(record_of('b'));
  catalog.close();
  EXPECT_EQ(files.contents("A.VXC"), stored_records("ab"));
  EXPECT_EQ(files.open_file_count(), 0);
}

// After a failure at any write, closing keeps exactly the records stored whole.
TEST(CatalogFile, KeepsOnlyWholeRecordsAfterAFailedWrite) {
  struct Case {
    const char* what;
    FileFaults faults;
    std::string_view kept;
  } cases[] = {
      {"first write of record 3 fails", {.fail_write_call = 5}, "ab"},
      {"second write of record 3 fails", {.fail_write_call = 6}, "ab"},
      {"first write of record 3 is short", {.short_write_call = 5, .short_write_bytes = 40}, "ab"},
      {"second write of record 3 is short", {.short_write_call = 6, .short_write_bytes = 1}, "ab"},
      {"first write of record 1 fails", {.fail_write_call = 1}, ""},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.set_faults("A.VXC", c.faults);
    CatalogFile catalog(files.open_for_writing("A.VXC", {}));
    EXPECT_THROW(
        {
          for (char fill : std::string_view("abcd")) catalog.write_record(record_of(fill));
        },
        Failure)
        << c.what;
    catalog.close_keeping_whole_records();
    EXPECT_EQ(files.contents("A.VXC"), stored_records(c.kept)) << c.what;
  }
}

TEST(CatalogFile, ClosesEvenWhereAPartialRecordCannotBeCut) {
  MemoryFileSystem files;
  files.set_faults("A.VXC", {.fail_write_call = 2, .fail_truncate = true});
  CatalogFile catalog(files.open_for_writing("A.VXC", {}));
  EXPECT_THROW(catalog.write_record(record_of('a')), Failure);
  catalog.close_keeping_whole_records();
  EXPECT_EQ(files.contents("A.VXC"), std::string(100, 'a'));
  EXPECT_EQ(files.open_file_count(), 0);
}
