#ifndef QUILLMAP_PLATFORM_POSIX_FILE_SYSTEM_H_
#define QUILLMAP_PLATFORM_POSIX_FILE_SYSTEM_H_

#include "base/stop_requests.h"
#include "platform/file_system.h"

namespace quillmap {

// The files of the operating system, through open(2), read(2), write(2), close(2)
// and readdir(3). Every failed call throws Failure naming the path and the error. A call
// interrupted by a signal is repeated, unless a termination signal is pending:
// then it throws Terminated, so that a read blocked on a pipe cannot hold the
// program after SIGTERM.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(const StopRequests& stops) : stops_(stops) {}
  std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
  std::unique_ptr<OutputFile> open_for_writing(
      const std::string& path, const std::vector<KeptIntactFile>& kept_intact) override;
  std::vector<std::string> directory_entries(const std::string& directory) override;
  std::vector<KeptIntactFile> standard_streams() override;
  // By unlink(2).
  void remove_file(const std::string& path) override;
  // By stat(2), which follows links.
  std::optional<FileIdentity> identity_of(const std::string& path) override;

 private:
  const StopRequests& stops_;
};

}  // namespace quillmap

#endif  // QUILLMAP_PLATFORM_POSIX_FILE_SYSTEM_H_
