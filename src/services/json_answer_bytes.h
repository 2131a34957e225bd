#ifndef QUILLMAP_SERVICES_JSON_ANSWER_BYTES_H_
#define QUILLMAP_SERVICES_JSON_ANSWER_BYTES_H_

#include <cstddef>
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
  std::size_t resume_begin_ = 0, resume_end_ = 0;
};

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_JSON_ANSWER_BYTES_H_
