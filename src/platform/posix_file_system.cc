#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure_and_stop.h"
#include "platform/system_call.h"

namespace quillmap {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw Failure(path, std::strerror(error));
}

// Closes `fd` once; a second call does nothing. close(2) is not repeated after
// EINTR: on Linux the descriptor is released either way.
void close_once(int& fd, const std::string& path) {
  if (fd < 0) return;
  const int result = ::close(fd);
  fd = -1;
  if (result != 0 && errno != EINTR) fail(path, errno);
}

// The path as the operating system takes it, or a Failure for a path that the
// system would read only up to its first NUL byte.
const char* system_path(const std::string& path) {
  if (path.find('\0') != std::string::npos) fail(path, EINVAL);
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

FileIdentity identity_of_status(const struct stat& status) {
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
    if (count < 0) fail(path_, errno);
    return static_cast<std::size_t>(count);
  }

  void close() override { close_once(fd_, path_); }

 private:
  FileIdentity identity_;
};

class PosixOutputFile : public OutputFile, private PosixFile {
 public:
  PosixOutputFile(int fd, std::string path, const StopRequests& stops, FileIdentity identity)
      : PosixFile(fd, std::move(path), stops), identity_(identity) {}

  FileIdentity identity() const override { return identity_; }

  std::size_t write(std::string_view bytes) override {
    const ssize_t count =
        repeat_if_interrupted(stops_, [&] { return ::write(fd_, bytes.data(), bytes.size()); });
    if (count < 0) fail(path_, errno);
    // A write that stores nothing of a run of bytes: the device has no room left.
    if (count == 0 && !bytes.empty()) fail(path_, ENOSPC);
    return static_cast<std::size_t>(count);
  }

  void truncate(std::uint64_t size) override {
    const int result =
        repeat_if_interrupted(stops_, [&] { return ::ftruncate(fd_, static_cast<off_t>(size)); });
    if (result != 0) fail(path_, errno);
  }

  void close() override { close_once(fd_, path_); }

 private:
  FileIdentity identity_;
};

// A descriptor just opened, with the status of the file it leads to.
struct OpenedFile {
  int fd;
  struct stat status;
};

// Opens `path` with `flags` (never a controlling terminal, closed on exec) and reads
// the file's status. Either failing is a failure of `path`.
OpenedFile open_with_status(const StopRequests& stops, const std::string& path, int flags) {
  const char* name = system_path(path);
  const int fd = repeat_if_interrupted(
      stops, [&] { return ::open(name, flags | O_NOCTTY | O_CLOEXEC, 0666); });
  if (fd < 0) fail(path, errno);
  OpenedFile opened{fd, {}};
  if (::fstat(fd, &opened.status) != 0) {
    const int error = errno;
    ::close(fd);
    fail(path, error);
  }
  return opened;
}

// The kept file that `identity` is, or nullptr.
const KeptIntactFile* kept_file_of(const FileIdentity& identity,
                                   const std::vector<KeptIntactFile>& kept_intact) {
  for (const KeptIntactFile& kept : kept_intact) {
    if (kept.identity == identity) return &kept;
  }
  return nullptr;
}

// Takes a write lock on the whole of the open file `fd`, held by the open file
// description until it is closed, so that a second run on the same catalog (by
// another name or case too) cannot empty it or write into it. False when another
// run holds it. A file system that keeps no locks (ENOLCK, EINVAL) is written
// without one, as before locks were taken.
bool lock_for_writing(int fd, const std::string& path) {
  struct flock whole_file {};
  whole_file.l_type = F_WRLCK;
  whole_file.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &whole_file) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  if (errno == ENOLCK || errno == EINVAL) return true;
  fail(path, errno);
}

// Closes a directory stream when it goes away.
struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

std::unique_ptr<InputFile> PosixFileSystem::open_for_reading(const std::string& path) {
  const OpenedFile opened = open_with_status(stops_, path, O_RDONLY);
  // A directory opens for reading but cannot be read as a file.
  if (S_ISDIR(opened.status.st_mode)) {
    ::close(opened.fd);
    fail(path, EISDIR);
  }
  return std::make_unique<PosixInputFile>(opened.fd, path, stops_,
                                          identity_of_status(opened.status));
}

std::unique_ptr<OutputFile> PosixFileSystem::open_for_writing(
    const std::string& path, const std::vector<KeptIntactFile>& kept_intact) {
  // Opened without O_TRUNC, and checked through the descriptor itself: the file is
  // emptied only once the very file opened is known not to be one to keep intact,
  // whatever the name leads to by then.
  const OpenedFile opened = open_with_status(stops_, path, O_WRONLY | O_CREAT);
  const FileIdentity identity = identity_of_status(opened.status);
  auto file = std::make_unique<PosixOutputFile>(opened.fd, path, stops_, identity);
  if (const KeptIntactFile* kept = kept_file_of(identity, kept_intact)) {
    throw Failure(path, "it is " + kept->role);
  }
  // Devices and pipes are shared by nature; only a file is kept for one run.
  if (S_ISREG(opened.status.st_mode) && !lock_for_writing(opened.fd, path)) {
    throw Failure(path, "another run is writing the file");
  }
  // Devices and pipes have nothing to empty, nor has a file that is empty already:
  // truncating it would change nothing but would mark it, on ext4, as a file
  // rewritten in place, whose close then waits while every block written since is
  // allocated and sent to the disk (about 80 ms for 10^6 records).
  if (S_ISREG(opened.status.st_mode) && opened.status.st_size != 0) file->truncate(0);
  return file;
}

std::vector<std::string> PosixFileSystem::directory_entries(const std::string& directory) {
  const std::string shown = directory.empty() ? "." : directory;
  const std::unique_ptr<DIR, DirectoryCloser> stream(::opendir(system_path(shown)));
  if (!stream) fail(shown, errno);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) fail(shown, errno);
  return names;
}

std::vector<KeptIntactFile> PosixFileSystem::standard_streams() {
  const char* const roles[] = {"standard input", "standard output", "standard error"};
  std::vector<KeptIntactFile> streams;
  for (int fd = 0; fd < 3; ++fd) {
    struct stat status;
    if (::fstat(fd, &status) == 0) streams.push_back({identity_of_status(status), roles[fd]});
  }
  return streams;
}

void PosixFileSystem::remove_file(const std::string& path) {
  if (::unlink(system_path(path)) != 0) fail(path, errno);
}

std::optional<FileIdentity> PosixFileSystem::identity_of(const std::string& path) {
  struct stat status;
  if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return identity_of_status(status);
}

}  // namespace quillmap
