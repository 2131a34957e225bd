#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure_and_stop.h"
#include "platform/system_call.h"

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw Failure(what + " " + path + ": " + std::strerror(error));
}

// Closes `fd` once; a second call does nothing. close(2) is not repeated after
// EINTR: on Linux the descriptor is released either way.
void close_once(int& fd, const std::string& path) {
  if (fd < 0) return;
  const int result = ::close(fd);
  fd = -1;
  if (result != 0 && errno != EINTR) fail("cannot close", path, errno);
}

// The path as the operating system takes it, or a Failure for a path that the
// system would read only up to its first NUL byte.
const char* system_path(const std::string& path) {
  if (path.find('\0') != std::string::npos) throw Failure("unacceptable file name " + path);
  return path.c_str();
}

// An open descriptor with the path it was opened by, closed at the latest when
// the object goes away.
class PosixFile {
 public:
  PosixFile(int fd, std::string path, const StopRequests& stops)
      : fd_(fd), path_(std::move(path)), stops_(stops) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() {
    if (fd_ >= 0) ::close(fd_);
  }

 protected:
  int fd_;
  std::string path_;
  const StopRequests& stops_;
};

FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

class PosixInputFile : public InputFile, private PosixFile {
 public:
  PosixInputFile(int fd, std::string path, const StopRequests& stops, FileIdentity identity)
      : PosixFile(fd, std::move(path), stops), identity_(identity) {}

  FileIdentity identity() const override { return identity_; }

  std::size_t read(char* buffer, std::size_t capacity) override {
    const ssize_t count =
        repeat_if_interrupted(stops_, [&] { return ::read(fd_, buffer, capacity); });
    if (count < 0) fail("cannot read", path_, errno);
    return static_cast<std::size_t>(count);
  }

  void close() override { close_once(fd_, path_); }

 private:
  FileIdentity identity_;
};

class PosixOutputFile : public OutputFile, private PosixFile {
 public:
  using PosixFile::PosixFile;

  std::size_t write(std::string_view bytes) override {
    const ssize_t count =
        repeat_if_interrupted(stops_, [&] { return ::write(fd_, bytes.data(), bytes.size()); });
    if (count < 0) fail("cannot write to", path_, errno);
    return static_cast<std::size_t>(count);
  }

  void truncate(std::uint64_t size) override {
    const int result =
        repeat_if_interrupted(stops_, [&] { return ::ftruncate(fd_, static_cast<off_t>(size)); });
    if (result != 0) fail("cannot truncate", path_, errno);
  }

  void close() override { close_once(fd_, path_); }
};

// A descriptor just opened, with the status of the file it leads to.
struct OpenedFile {
  int fd;
  struct stat status;
};

// Opens `path` with `flags` (never a controlling terminal, closed on exec) and reads
// the file's status. Either failing is the failure `what` of `path`.
OpenedFile open_with_status(const StopRequests& stops, const std::string& path, int flags,
                            const char* what) {
  const char* name = system_path(path);
  const int fd = repeat_if_interrupted(
      stops, [&] { return ::open(name, flags | O_NOCTTY | O_CLOEXEC, 0666); });
  if (fd < 0) fail(what, path, errno);
  OpenedFile opened{fd, {}};
  if (::fstat(fd, &opened.status) != 0) {
    const int error = errno;
    ::close(fd);
    fail(what, path, error);
  }
  return opened;
}

}  // namespace

std::unique_ptr<InputFile> PosixFileSystem::open_for_reading(const std::string& path) {
  const OpenedFile opened = open_with_status(stops_, path, O_RDONLY, "cannot open");
  // A directory opens for reading but cannot be read as a file.
  if (S_ISDIR(opened.status.st_mode)) {
    ::close(opened.fd);
    fail("cannot open", path, EISDIR);
  }
  return std::make_unique<PosixInputFile>(opened.fd, path, stops_, identity_of(opened.status));
}

std::unique_ptr<OutputFile> PosixFileSystem::open_for_writing(const std::string& path,
                                                              const FileIdentity& kept_intact) {
  // Opened without O_TRUNC: the file is emptied only once it is known not to be
  // the one to keep intact.
  const OpenedFile opened = open_with_status(stops_, path, O_WRONLY | O_CREAT, "cannot create");
  auto file = std::make_unique<PosixOutputFile>(opened.fd, path, stops_);
  if (identity_of(opened.status) == kept_intact) {
    throw Failure("cannot create " + path + ": it is the listing being read");
  }
  // Devices and pipes have nothing to empty.
  if (S_ISREG(opened.status.st_mode)) file->truncate(0);
  return file;
}
