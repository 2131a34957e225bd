#include "catalog/catalog_file.h"

#include "base/failure_and_stop.h"

CatalogFile::CatalogFile(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {
  line_[kBytesPerRecord - 2] = '\r';
  line_[kBytesPerRecord - 1] = '\n';
}

void CatalogFile::write_rest(std::string_view rest) {
  while (!rest.empty()) {
    const std::size_t stored = file_->write(rest);
    stored_bytes_ += stored;
    rest.remove_prefix(stored);
  }
}

void CatalogFile::close() { file_->close(); }

void CatalogFile::close_keeping_whole_records() {
  const std::uint64_t whole_records_bytes = stored_bytes_ - stored_bytes_ % kBytesPerRecord;
  if (whole_records_bytes != stored_bytes_) {
    try {
      file_->truncate(whole_records_bytes);
    } catch (const Failure&) {
      // A device such as /dev/full cannot be cut; what it holds stays as it is.
    }
  }
  file_->close();
}
