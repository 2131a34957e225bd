#ifndef QUILLMAP_TESTING_MEMORY_FILE_SYSTEM_H_
#define QUILLMAP_TESTING_MEMORY_FILE_SYSTEM_H_

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillmap {

// Faults a MemoryFileSystem injects into the operations on one file. Calls are
// counted from 1 for each kind of operation; 0 means no fault.
struct FileFaults {
  bool fail_open = false;
  int fail_read_call = 0;    // this read(2) call fails
  int fail_write_call = 0;   // this write call fails outright
  int short_write_call = 0;  // this write call stores only short_write_bytes, and the
                             // disk is full from then on: later writes fail
  std::size_t short_write_bytes = 0;
  bool fail_truncate = false;
  bool fail_close = false;
};

// Files held in memory, for tests and fuzzing, safe to share between threads: the run's logic
// exercised without touching the disk, with faults injected at any operation. Paths are taken
// exactly as given, as the real file system takes them, and a failure gives the
// message the system gives for it (an injected fault is an input/output error).
class MemoryFileSystem : public FileSystem {
 public:
  // Reads hand out at most this many bytes each, so a test can place a fault at
  // a chosen block of a file.
  explicit MemoryFileSystem(std::size_t read_block_bytes = 4096);
  ~MemoryFileSystem() override;

  // Creates or replaces the file `path` with `contents`.
  void add_file(const std::string& path, std::string contents);
  // Makes `path` a directory: it can be neither read nor written as a file.
  void add_directory(const std::string& path);
  // Injects `faults` into every later opening of `path` and its operations.
  void set_faults(const std::string& path, const FileFaults& faults);

  bool exists(const std::string& path) const;
  // The contents of the file `path`; empty when it does not exist.
  std::string contents(const std::string& path) const;
  // How many files opened through this object are not yet closed.
  int open_file_count() const { return *open_files_; }
  // How many read calls the file `path` has served (failed calls included).
  int read_calls(const std::string& path) const;

  std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
  std::unique_ptr<OutputFile> open_for_writing(
      const std::string& path, const std::vector<KeptIntactFile>& kept_intact) override;
  // The files and links whose path is `directory` followed by a name without '/'.
  std::vector<std::string> directory_entries(const std::string& directory) override;
  std::vector<KeptIntactFile> standard_streams() override { return standard_streams_; }
  std::optional<FileIdentity> identity_of(const std::string& path) override;
  // Removes the file `path`; a missing one is a failure, as unlink(2) gives it.
  void remove_file(const std::string& path) override;
  // Makes `alias` a second name of the file `path`, as a link does.
  void add_link(const std::string& alias, const std::string& path);
  // Makes the file `path` the one open as standard input, output or error (`role`).
  void add_standard_stream(const std::string& role, const std::string& path);

  struct Entry {
    FileIdentity identity;
    std::string contents;
    bool is_directory = false;
    FileFaults faults;  // copied from the faults set for the path at each opening
    int read_calls = 0;
    int write_calls = 0;
  };

 private:
  Entry* find(const std::string& path);
  const Entry* find(const std::string& path) const;
  FileFaults faults_for(const std::string& name) const;

  std::size_t read_block_bytes_;
  Entry& entry_for(const std::string& name);

  std::map<std::string, Entry> entries_;
  std::map<std::string, std::string> links_;  // alias -> name
  std::uint64_t next_inode_ = 1;
  std::map<std::string, FileFaults> faults_;
  std::vector<KeptIntactFile> standard_streams_;
  std::shared_ptr<std::atomic<int>> open_files_ = std::make_shared<std::atomic<int>>(0);
  // Held by every call and every open file's, so that the threads of a batch can share
  // the files.
  std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
};

}  // namespace quillmap

#endif  // QUILLMAP_TESTING_MEMORY_FILE_SYSTEM_H_
