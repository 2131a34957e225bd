#ifndef QUILLMAP_BATCH_WRITTEN_FILES_H_
#define QUILLMAP_BATCH_WRITTEN_FILES_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillmap {

// A file system that passes every call to `files` and keeps the paths it opened for
// writing, so that one object's catalog and chart can be removed when they are not
// whole, and only a file that this object's run itself emptied or created.
class WrittenFiles : public FileSystem {
 public:
  explicit WrittenFiles(FileSystem& files) : files_(files) {}

  std::unique_ptr<InputFile> open_for_reading(const std::string& path) override {
    return files_.open_for_reading(path);
  }
  std::unique_ptr<OutputFile> open_for_writing(
      const std::string& path, const std::vector<KeptIntactFile>& kept_intact) override {
    auto file = files_.open_for_writing(path, kept_intact);
    written_.push_back(path);
    return file;
  }
  std::vector<std::string> directory_entries(const std::string& directory) override {
    return files_.directory_entries(directory);
  }
  std::vector<KeptIntactFile> standard_streams() override { return files_.standard_streams(); }
  void remove_file(const std::string& path) override { files_.remove_file(path); }
  std::optional<FileIdentity> identity_of(const std::string& path) override {
    return files_.identity_of(path);
  }

  // Removes every file opened for writing through this object (each closed by then);
  // one that cannot be removed is passed over: the reason already given says why
  // the catalog is not whole.
  void remove_written() {
    for (const std::string& path : written_) {
      try {
        files_.remove_file(path);
      } catch (const Failure&) {
      }
    }
    written_.clear();
  }

 private:
  FileSystem& files_;
  std::vector<std::string> written_;
};

}  // namespace quillmap

#endif  // QUILLMAP_BATCH_WRITTEN_FILES_H_
