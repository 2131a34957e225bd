#ifndef QUILLMAP_CATALOG_CATALOG_FILE_H_
#define QUILLMAP_CATALOG_CATALOG_FILE_H_

#include <cstdint>
#include <memory>

#include "catalog/catalog_record.h"
#include "platform/file_system.h"

// The catalog being written: records of 100 bytes, each followed by CR LF.
class CatalogFile {
 public:
  static constexpr std::uint64_t kBytesPerRecord = sizeof(CatalogRecord) + 2;

  explicit CatalogFile(std::unique_ptr<OutputFile> file);

  // Hands the 100 bytes of `record` to the operating system in one write and CR LF
  // in a second, so the file holds every record written before a failure.
  // Throws Failure when a write fails or stores fewer bytes than it was given.
  // Defined here, inline, so that the return from each write(2) climbs as few
  // calls as it can: with the kernel's return-stack protections every level costs.
  void write_record(const CatalogRecord& record) {
    write(as_text(record));
    write("\r\n");
  }

  // Closes the file. Throws Failure when closing fails.
  void close();

  // After a failed write: cuts off a record that was only partly stored, where
  // the file system allows it, and closes the file. Throws Failure when closing fails.
  void close_keeping_whole_records();

 private:
  void write(std::string_view bytes) {
    const std::size_t stored = file_->write(bytes);
    stored_bytes_ += stored;
    if (stored < bytes.size()) fail_short_write();
  }
  [[noreturn]] static void fail_short_write();

  std::unique_ptr<OutputFile> file_;
  std::uint64_t stored_bytes_ = 0;
};

#endif  // QUILLMAP_CATALOG_CATALOG_FILE_H_
