#include "testing/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw Failure(path, std::strerror(error));
}

// Like the real file system, a path is taken as given, and one holding a NUL byte
// cannot be opened.
const std::string& stored_name(const std::string& path) {
  if (path.find('\0') != std::string::npos) fail(path, EINVAL);
  return path;
}

// Counts itself among the open files from construction until close or destruction.
class OpenFileCount {
 public:
  explicit OpenFileCount(std::shared_ptr<std::atomic<int>> count) : count_(std::move(count)) {
    ++*count_;
  }
  OpenFileCount(const OpenFileCount&) = delete;
  OpenFileCount& operator=(const OpenFileCount&) = delete;
  ~OpenFileCount() { release(); }

  bool is_open() const { return open_; }
  void release() {
    if (open_) --*count_;
    open_ = false;
  }

 private:
  std::shared_ptr<std::atomic<int>> count_;
  bool open_ = true;
};

void close_entry(OpenFileCount& open, const MemoryFileSystem::Entry& entry,
                 const std::string& path) {
  if (!open.is_open()) return;
  open.release();
  if (entry.faults.fail_close) fail(path, EIO);
}

class MemoryInputFile : public InputFile {
 public:
  MemoryInputFile(MemoryFileSystem::Entry& entry, std::string path, std::size_t block_bytes,
                  std::shared_ptr<std::atomic<int>> open_files, std::shared_ptr<std::mutex> lock)
      : entry_(entry),
        path_(std::move(path)),
        block_bytes_(block_bytes),
        open_(std::move(open_files)),
        lock_(std::move(lock)) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::lock_guard hold(*lock_);
    if (!open_.is_open()) fail(path_, EBADF);
    const int call = ++entry_.read_calls;
    if (call == entry_.faults.fail_read_call) fail(path_, EIO);
    const std::size_t count =
        std::min({capacity, block_bytes_, entry_.contents.size() - position_});
    std::memcpy(buffer, entry_.contents.data() + position_, count);
    position_ += count;
    return count;
  }

  void close() override {
    const std::lock_guard hold(*lock_);
    close_entry(open_, entry_, path_);
  }
  FileIdentity identity() const override { return entry_.identity; }

 private:
  MemoryFileSystem::Entry& entry_;
  std::string path_;
  std::size_t block_bytes_;
  std::size_t position_ = 0;
  OpenFileCount open_;
  std::shared_ptr<std::mutex> lock_;
};

class MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem::Entry& entry, std::string path,
                   std::shared_ptr<std::atomic<int>> open_files, std::shared_ptr<std::mutex> lock)
      : entry_(entry),
        path_(std::move(path)),
        open_(std::move(open_files)),
        lock_(std::move(lock)) {}

  std::size_t write(std::string_view bytes) override {
    const std::lock_guard hold(*lock_);
    if (!open_.is_open()) fail(path_, EBADF);
    const int call = ++entry_.write_calls;
    if (call == entry_.faults.fail_write_call) fail(path_, EIO);
    const int short_call = entry_.faults.short_write_call;
    if (short_call != 0 && call > short_call) fail(path_, ENOSPC);
    if (call == short_call) {
      bytes = bytes.substr(0, entry_.faults.short_write_bytes);
      if (bytes.empty()) fail(path_, ENOSPC);  // a write stores something or fails
    }
    entry_.contents.append(bytes);
    return bytes.size();
  }

  void truncate(std::uint64_t size) override {
    const std::lock_guard hold(*lock_);
    if (entry_.faults.fail_truncate) fail(path_, EIO);
    if (size < entry_.contents.size()) entry_.contents.resize(size);
  }

  void close() override {
    const std::lock_guard hold(*lock_);
    close_entry(open_, entry_, path_);
  }
  FileIdentity identity() const override { return entry_.identity; }

 private:
  MemoryFileSystem::Entry& entry_;
  std::string path_;
  OpenFileCount open_;
  std::shared_ptr<std::mutex> lock_;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(std::size_t read_block_bytes)
    : read_block_bytes_(read_block_bytes) {}

MemoryFileSystem::~MemoryFileSystem() = default;

MemoryFileSystem::Entry& MemoryFileSystem::entry_for(const std::string& name) {
  const auto link = links_.find(name);
  const std::string& target = link == links_.end() ? name : link->second;
  Entry& entry = entries_[target];
  if (entry.identity == FileIdentity{}) entry.identity = {1, next_inode_++};
  return entry;
}

void MemoryFileSystem::add_file(const std::string& path, std::string contents) {
  const std::lock_guard hold(*lock_);
  Entry& entry = entry_for(stored_name(path));
  entry.contents = std::move(contents);
  entry.is_directory = false;
}

void MemoryFileSystem::add_directory(const std::string& path) {
  const std::lock_guard hold(*lock_);
  Entry& entry = entry_for(stored_name(path));
  entry.contents.clear();
  entry.is_directory = true;
}

void MemoryFileSystem::add_link(const std::string& alias, const std::string& path) {
  const std::lock_guard hold(*lock_);
  links_[stored_name(alias)] = stored_name(path);
}

void MemoryFileSystem::add_standard_stream(const std::string& role, const std::string& path) {
  const std::lock_guard hold(*lock_);
  standard_streams_.push_back({entry_for(stored_name(path)).identity, role});
}

void MemoryFileSystem::set_faults(const std::string& path, const FileFaults& faults) {
  const std::lock_guard hold(*lock_);
  faults_[stored_name(path)] = faults;
}

const MemoryFileSystem::Entry* MemoryFileSystem::find(const std::string& path) const {
  std::string name = path;
  if (const auto link = links_.find(name); link != links_.end()) name = link->second;
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

MemoryFileSystem::Entry* MemoryFileSystem::find(const std::string& path) {
  return const_cast<Entry*>(std::as_const(*this).find(path));
}

FileFaults MemoryFileSystem::faults_for(const std::string& name) const {
  const auto it = faults_.find(name);
  return it == faults_.end() ? FileFaults{} : it->second;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  const std::lock_guard hold(*lock_);
  return find(path) != nullptr;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
  const std::lock_guard hold(*lock_);
  const Entry* entry = find(path);
  return entry ? entry->contents : std::string();
}

int MemoryFileSystem::read_calls(const std::string& path) const {
  const std::lock_guard hold(*lock_);
  const Entry* entry = find(path);
  return entry ? entry->read_calls : 0;
}

std::unique_ptr<InputFile> MemoryFileSystem::open_for_reading(const std::string& path) {
  const std::lock_guard hold(*lock_);
  const std::string name = stored_name(path);
  const FileFaults faults = faults_for(name);
  Entry* entry = find(name);
  if (!entry) fail(path, ENOENT);
  if (entry->is_directory) fail(path, EISDIR);
  if (faults.fail_open) fail(path, EACCES);
  entry->faults = faults;
  return std::make_unique<MemoryInputFile>(*entry, path, read_block_bytes_, open_files_, lock_);
}

std::unique_ptr<OutputFile> MemoryFileSystem::open_for_writing(
    const std::string& path, const std::vector<KeptIntactFile>& kept_intact) {
  const std::lock_guard hold(*lock_);
  const std::string name = stored_name(path);
  const FileFaults faults = faults_for(name);
  const Entry* existing = find(name);
  if (existing && existing->is_directory) fail(path, EISDIR);
  if (faults.fail_open) fail(path, EACCES);
  for (const KeptIntactFile& kept : kept_intact) {
    if (existing && existing->identity == kept.identity) throw Failure(path, "it is " + kept.role);
  }
  Entry& entry = entry_for(name);
  entry.contents.clear();
  entry.faults = faults;
  return std::make_unique<MemoryOutputFile>(entry, path, open_files_, lock_);
}

void MemoryFileSystem::remove_file(const std::string& path) {
  const std::lock_guard hold(*lock_);
  const std::string& name = stored_name(path);
  if (links_.erase(name) != 0) return;
  const auto entry = entries_.find(name);
  if (entry == entries_.end()) fail(path, ENOENT);
  if (entry->second.is_directory) fail(path, EISDIR);
  entries_.erase(entry);
}

std::optional<FileIdentity> MemoryFileSystem::identity_of(const std::string& path) {
  const std::lock_guard hold(*lock_);
  const Entry* entry = find(stored_name(path));
  if (!entry) return std::nullopt;
  return entry->identity;
}

std::vector<std::string> MemoryFileSystem::directory_entries(const std::string& directory) {
  const std::lock_guard hold(*lock_);
  std::vector<std::string> names;
  const auto add_if_inside = [&](const std::string& path) {
    if (!path.starts_with(directory)) return;
    const std::string name = path.substr(directory.size());
    if (!name.empty() && name.find('/') == std::string::npos) names.push_back(name);
  };
  for (const auto& [path, entry] : entries_) add_if_inside(path);
  for (const auto& [alias, path] : links_) add_if_inside(alias);
  return names;
}

}  // namespace quillmap
