#ifndef QUILLMAP_SERVICES_JSON_ANSWER_BYTES_H_
#define QUILLMAP_SERVICES_JSON_ANSWER_BYTES_H_

#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace quillmap {

// The bytes of a service's JSON answer as a stream for nlohmann's SAX parser: `peeked`
// first, then the file in blocks, without a leading byte-order mark and up to a byte 26.
// Throws Failure "WHAT is larger than SIZE" past `max_bytes` (`what` names the answer),
// and when the file cannot be read.
//
// One member's text can be taken out of the stream as it passes (`take_string_value`),
// decoded here straight from the blocks, so that the parser never holds it: its lexer
// keeps a string whole in a buffer that grows by doubling, at some 80 instructions a byte.
class JsonAnswerBytes : public std::streambuf {
 public:
  JsonAnswerBytes(InputFile& file, std::string peeked, std::size_t max_bytes, std::string what);

  enum class Taken {
    kNone,       // the value is no string: the stream is left as it was
    kText,       // the value was a string, now in `text`; the parser reads `:""` in its place
    kMalformed,  // a string that breaks JSON's rules or is cut short; the stream is spent
  };
  // To be called when the parser has just read a member's key: reads the member's value,
  // after blanks and its colon, if it is a string, decoding it as JSON asks (RFC 8259: the
  // escapes, surrogate pairs, well-formed UTF-8 and no control character). The text
  // comes in blocks of about 1 MiB, one after another, so its room is its size once,
  // not the doubling of a growing string.
  Taken take_string_value(std::vector<std::string>& text);

  // The same value read as it streams, for a text too long to hold: to be called when
  // the parser has just read a member's key, it reads on past blanks, the colon and the
  // opening quote, and is true when the value is a string, now open; false, with the
  // stream left as it was, when it is none.
  bool open_string_value();
  // The next bytes of the open string's text, decoded as take_string_value decodes it,
  // into `out` (`capacity` at least 4, the longest a character decodes to): how many,
  // fewer than `capacity` only where the string ends or a character would not fit; 0
  // once its closing quote has been read, the stream then after it. Nothing for a string
  // that breaks JSON's rules or is cut short.
  std::optional<std::size_t> read_string_text(char* out, std::size_t capacity);

  // Puts `bytes` before the rest of the stream, so that the parser reads them first.
  void put_before_rest(std::string_view bytes) { replay(bytes); }

 protected:
  int_type underflow() override;

 private:
  bool read_block();
  void skip_blanks();
  void replay(std::string_view bytes);
  bool read_string(std::vector<std::string>& text);

  static constexpr std::size_t kBlockBytes = 64 * 1024;
  InputFile& file_;
  std::string block_;
  std::size_t max_bytes_;
  std::string what_;
  std::size_t given_ = 0;
  bool peeked_pending_;
  bool at_start_ = true;
  bool ended_ = false;
  // Bytes the parser reads before the rest of the block, `block_[resume_begin_,
  // resume_end_)`.
  std::string replay_;
  bool replaying_ = false;
  bool string_open_ = false;  // read_string_text has more of its string to give
  std::size_t resume_begin_ = 0, resume_end_ = 0;
};

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_JSON_ANSWER_BYTES_H_
