// The floor of the speed benchmark: the least a converter of a listing can do under
// the catalog's output contract. It reads the listing in large blocks, cuts it into
// lines by the converter's rules (a CR ends a line, an LF right after it belongs to
// the line end, the byte 26 ends the data), keeps the lines whose columns 1-4 hold a
// year from 2000 to 2199, and for each kept line hands a 100-byte record and its CR
// LF to the operating system in one write(2) call of 102 bytes, with no buffering. It
// builds no record and looks up nothing: the time it takes is the cost of the reading
// and of the one write per record themselves.
//
// Usage: floor_tool [--two-writes] LISTING OUTPUT
//   --two-writes   hands over each record in two write(2) calls, the 100 bytes and
//                  then CR LF: the floor of a converter that writes that way

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kRecordBytes = 100;
constexpr std::size_t kLineEndBytes = 2;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfData = 26;

[[noreturn]] void fail(const char* what, const char* path) {
  std::fprintf(stderr, "floor_tool: %s %s: %s\n", what, path, std::strerror(errno));
  std::exit(1);
}

bool ends_line(char byte) { return byte == kCarriageReturn || byte == kEndOfData; }

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// The year test for well-formed lines: four digits from 2000 to 2199 in columns 1-4.
bool is_data_line(std::string_view line) {
  return line.size() >= 4 && line[0] == '2' && (line[1] == '0' || line[1] == '1') &&
         is_digit(line[2]) && is_digit(line[3]);
}

// Writes one record and its line end, in one write(2) call or in two.
class RecordWriter {
 public:
  RecordWriter(int fd, const char* path, bool two_writes)
      : fd_(fd), path_(path), two_writes_(two_writes) {
    std::fill(record_, record_ + kRecordBytes, ' ');
    std::memcpy(record_ + kRecordBytes - 4, "2000", 4);
    std::memcpy(record_ + kRecordBytes, "\r\n", kLineEndBytes);
  }

  void write_record() {
    if (two_writes_) {
      write_all(record_, kRecordBytes);
      write_all(record_ + kRecordBytes, kLineEndBytes);
    } else {
      write_all(record_, kRecordBytes + kLineEndBytes);
    }
  }

 private:
  void write_all(const char* bytes, std::size_t count) {
    if (::write(fd_, bytes, count) != static_cast<ssize_t>(count)) fail("cannot write to", path_);
  }

  int fd_;
  const char* path_;
  bool two_writes_;
  char record_[kRecordBytes + kLineEndBytes];
};

// Reads the listing block by block and calls `on_line` with each line, without its
// terminator, up to the end of the file or the byte 26.
template <typename OnLine>
void for_each_line(int fd, const char* path, OnLine on_line) {
  std::vector<char> block(kBlockBytes);
  std::string carried;          // the start of a line that began in an earlier block
  bool skip_line_feed = false;  // the last block ended with a CR
  for (;;) {
    const ssize_t count = ::read(fd, block.data(), block.size());
    if (count < 0) fail("cannot read", path);
    if (count == 0) break;
    const char* next = block.data();
    const char* stop = next + count;
    if (skip_line_feed && *next == kLineFeed) ++next;
    skip_line_feed = false;
    while (next < stop) {
      const char* end = std::find_if(next, stop, ends_line);
      if (end == stop) {
        carried.append(next, stop);
        break;
      }
      std::string_view line(next, static_cast<std::size_t>(end - next));
      if (!carried.empty()) {
        carried.append(line);
        line = carried;
      }
      if (*end == kEndOfData) {
        if (!line.empty()) on_line(line);
        return;
      }
      on_line(line);
      carried.clear();
      next = end + 1;
      if (next == stop) {
        skip_line_feed = true;
      } else if (*next == kLineFeed) {
        ++next;
      }
    }
  }
  if (!carried.empty()) on_line(carried);
}

}  // namespace

int main(int argc, char** argv) {
  const bool two_writes = argc > 1 && std::string_view(argv[1]) == "--two-writes";
  if (argc != 3 + (two_writes ? 1 : 0)) {
    std::fprintf(stderr, "usage: %s [--two-writes] LISTING OUTPUT\n", argv[0]);
    return 2;
  }
  const char* const listing_path = argv[argc - 2];
  const char* const output_path = argv[argc - 1];
  const int listing = ::open(listing_path, O_RDONLY | O_CLOEXEC);
  if (listing < 0) fail("cannot open", listing_path);
  const int output = ::open(output_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (output < 0) fail("cannot create", output_path);
  RecordWriter writer(output, output_path, two_writes);
  for_each_line(listing, listing_path, [&](std::string_view line) {
    if (is_data_line(line)) writer.write_record();
  });
  if (::close(output) != 0) fail("cannot close", output_path);
  ::close(listing);
  return 0;
}
