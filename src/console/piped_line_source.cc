#include "console/piped_line_source.h"

#include "console/console.h"
#include "platform/descriptor_io.h"

PipedLineSource::PipedLineSource(int input_fd, const StopRequests& stops)
    : input_fd_(input_fd), stops_(stops) {}

std::string PipedLineSource::read_line(Screen& screen) {
  std::string line = read_unechoed_line();
  screen.echo(line);
  return line;
}

// Keeps one byte more than an answer holds, so that a carriage return right before
// the line feed can still be told from the answer's own bytes.
std::string PipedLineSource::read_unechoed_line() {
  std::string kept;
  std::size_t length = 0;
  bool ends_with_carriage_return = false;
  for (char byte = 0; next_byte(byte);) {
    if (byte == '\n') {
      if (ends_with_carriage_return && length == kept.size()) kept.pop_back();
      break;
    }
    ++length;
    ends_with_carriage_return = byte == '\r';
    if (kept.size() <= Console::kMaxAnswerBytes) kept.push_back(byte);
  }
  if (kept.size() > Console::kMaxAnswerBytes) kept.resize(Console::kMaxAnswerBytes);
  return kept;
}

bool PipedLineSource::next_byte(char& byte) {
  if (at_end_) return false;
  at_end_ = !read_byte(input_fd_, byte, stops_, "the console");
  return !at_end_;
}
