#ifndef QUILLMAP_PLATFORM_FILE_SYSTEM_H_
#define QUILLMAP_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure_and_stop.h"

namespace quillmap {

// Which file an open file is: two open files with equal identities are one file,
// whatever names they were opened by. The empty identity is no file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file that opening a file for writing must never empty, with what it is ("the
// listing being read", "standard output").
struct KeptIntactFile {
  FileIdentity identity;
  std::string role;
};

// A file opened for reading, read from start to end. Closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // The file this is.
  virtual FileIdentity identity() const = 0;
  // Reads up to `capacity` bytes into `buffer` and returns how many were read;
  // 0 means the end of the file. Throws Failure when the read fails.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
  // Closes the file; later calls do nothing. Throws Failure when closing fails.
  virtual void close() = 0;
};

// A file opened for writing, emptied or newly created. Closed when destroyed.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // The file this is.
  virtual FileIdentity identity() const = 0;
  // Hands `bytes` to the operating system in one write, with no buffering here,
  // and returns how many of them it stored: fewer on a disk filling up, but at least
  // one of a run that is not empty. Throws Failure when the write stores nothing.
  virtual std::size_t write(std::string_view bytes) = 0;
  // Cuts the file to `size` bytes. Throws Failure when the file cannot be cut.
  virtual void truncate(std::uint64_t size) = 0;
  // Closes the file; later calls do nothing. Throws Failure when closing fails.
  virtual void close() = 0;
};

// Opens files by path. The path is used exactly as given: the caller derives it
// from the name the operator typed. A path holding a NUL byte cannot be opened.
// Every Failure names the path and gives the system's message as its reason.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading. Throws Failure when it is missing, cannot
  // be read, or is not something that can be read as a file (a directory).
  virtual std::unique_ptr<InputFile> open_for_reading(const std::string& path) = 0;
  // Opens a file for writing, emptying it or creating it. Throws Failure when
  // neither is possible, and, before anything is emptied, when the file opened is
  // one of `kept_intact` (a catalog name that leads to the listing being read must
  // not empty that listing) or a file that another run holds open for writing. The
  // file stays held for this run until it is closed.
  virtual std::unique_ptr<OutputFile> open_for_writing(
      const std::string& path, const std::vector<KeptIntactFile>& kept_intact) = 0;
  // The names in the directory `directory` ("" for the working directory, else a
  // path ending in '/'), without "." and "..", in no set order. Throws Failure when
  // the directory cannot be read.
  virtual std::vector<std::string> directory_entries(const std::string& directory) = 0;
  // The files open as standard input, output and error, each with its role; a
  // stream that is closed is left out.
  virtual std::vector<KeptIntactFile> standard_streams() = 0;
  // Removes the name `path` (a file written and closed). Throws Failure when it cannot
  // (and, by default, when the file system cannot remove names).
  virtual void remove_file(const std::string& path) {
    throw Failure(path, "this file system cannot remove files");
  }
  // The file that `path` leads to now, opening nothing; nothing when it leads to none
  // or its status cannot be read (and, by default, when the file system cannot tell).
  virtual std::optional<FileIdentity> identity_of(const std::string& /*path*/) {
    return std::nullopt;
  }
};

}  // namespace quillmap

#endif  // QUILLMAP_PLATFORM_FILE_SYSTEM_H_
