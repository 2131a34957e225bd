#ifndef QUILLMAP_PLATFORM_PIPED_CONSOLE_H_
#define QUILLMAP_PLATFORM_PIPED_CONSOLE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/stop_requests.h"
#include "platform/console.h"
#include "platform/screen.h"

// The console when the answers come from a pipe or a file rather than a terminal.
// A line ends at a line feed, and one carriage return right before it is dropped;
// the first kMaxAnswerBytes bytes of a line are kept and the rest is read and
// dropped. The end of the input ends the line read so far; after it every line is
// empty. Each line is echoed after its prompt and its row ended, so the transcript
// reads like a typed one.
class PipedConsole : public Console {
 public:
  // Reads `input_fd` and shows on `output_fd`; both stay owned by the caller.
  // Input is read one byte at a time, so nothing beyond the end of the line just
  // read is taken from it: what follows the answers stays for whoever reads the
  // input next (as with `(quillmap; quillmap) < answers`).
  PipedConsole(int input_fd, int output_fd, const StopRequests& stops);

  void show(std::string_view text) override;
  void end_row() override;
  // Throws Failure when the input cannot be read.
  std::string read_line_after(std::string_view prompt) override;

 private:
  std::string read_line();
  // Refills the buffer; false at the end of the input.
  bool fill_buffer();

  int input_fd_;
  const StopRequests& stops_;
  Screen screen_;
  std::array<char, 1> buffer_;
  std::size_t buffered_begin_ = 0;
  std::size_t buffered_end_ = 0;
  bool at_end_ = false;
};

#endif  // QUILLMAP_PLATFORM_PIPED_CONSOLE_H_
