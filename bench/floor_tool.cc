// The floor of the speed benchmark: the least a converter of a listing can do under
// the catalog's output contract. It reads the listing in large blocks, cuts it into
// lines by the converter's rules (a CR ends a line, an LF right after it belongs to
// the line end, the byte 26 ends the data), keeps the lines whose columns 1-4 hold a
// year from 2000 to 2199, and for each kept line hands a 100-byte record and then CR
// LF to the operating system in two write(2) calls, with no buffering. It builds no
// record and looks up nothing: the time it takes is the cost of the reading and of
// the two writes per record themselves.
//
// Usage: floor_tool LISTING OUTPUT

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

// Writes one record and its line end, each in one write(2) call.
class RecordWriter {
 public:
  RecordWriter(int fd, const char* path) : fd_(fd), path_(path) {
    std::fill(record_, record_ + kRecordBytes, ' ');
    std::memcpy(record_ + kRecordBytes - 4, "2000", 4);
  }

  void write_record() {
    write_all(record_, kRecordBytes);
    write_all("\r\n", 2);
  }

 private:
  void write_all(const char* bytes, std::size_t count) {
    if (::write(fd_, bytes, count) != static_cast<ssize_t>(count)) fail("cannot write to", path_);
  }

  int fd_;
  const char* path_;
  char record_[kRecordBytes];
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LISTING OUTPUT\n", argv[0]);
    return 2;
  }
  const int listing = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (listing < 0) fail("cannot open", argv[1]);
  const int output = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (output < 0) fail("cannot create", argv[2]);
  RecordWriter writer(output, argv[2]);
  for_each_line(listing, argv[1], [&](std::string_view line) {
    if (is_data_line(line)) writer.write_record();
  });
  if (::close(output) != 0) fail("cannot close", argv[2]);
  ::close(listing);
  return 0;
}
