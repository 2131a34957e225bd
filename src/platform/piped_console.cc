#include "platform/piped_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure_and_stop.h"
#include "base/stop_requests.h"
#include "platform/input_wait.h"

PipedConsole::PipedConsole(int input_fd, int output_fd, const StopRequests& stops)
    : input_fd_(input_fd), stops_(stops), screen_(output_fd, stops) {}

void PipedConsole::show(std::string_view text) {
  throw_if_stop_requested(stops_);
  screen_.show(text);
}

void PipedConsole::end_row() {
  throw_if_stop_requested(stops_);
  screen_.end_row();
}

std::string PipedConsole::read_line_after(std::string_view prompt) {
  throw_if_stop_requested(stops_);
  screen_.show(prompt);
  std::string line;
  try {
    line = read_line();
  } catch (const OperatorBreak&) {
    screen_.end_started_row_quietly();
    throw;
  }
  screen_.echo(line);
  screen_.end_row();
  return line;
}

// Keeps one byte more than an answer holds, so that a carriage return right before
// the line feed can still be told from the answer's own bytes.
std::string PipedConsole::read_line() {
  std::string kept;
  std::size_t length = 0;
  bool ends_with_carriage_return = false;
  while (buffered_begin_ < buffered_end_ || fill_buffer()) {
    const char byte = buffer_[buffered_begin_++];
    if (byte == '\n') {
      if (ends_with_carriage_return && length == kept.size()) kept.pop_back();
      break;
    }
    ++length;
    ends_with_carriage_return = byte == '\r';
    if (kept.size() <= kMaxAnswerBytes) kept.push_back(byte);
  }
  if (kept.size() > kMaxAnswerBytes) kept.resize(kMaxAnswerBytes);
  return kept;
}

bool PipedConsole::fill_buffer() {
  if (at_end_) return false;
  for (;;) {
    wait_until_readable(input_fd_, stops_);
    const ssize_t count = ::read(input_fd_, buffer_.data(), buffer_.size());
    if (count > 0) {
      buffered_begin_ = 0;
      buffered_end_ = static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0) {
      at_end_ = true;
      return false;
    }
    if (errno != EINTR && errno != EAGAIN) {
      throw Failure(std::string("cannot read the console: ") + std::strerror(errno));
    }
  }
}
