#include "services/json_answer_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/failure_and_stop.h"

namespace quillmap {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// "1 GiB", "16 MiB" or "1000 bytes".
std::string size_text(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// A byte that stands for itself in a JSON string: not the quote, the backslash, a
// control character, nor a byte of a UTF-8 sequence, which is checked.
bool is_plain(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

// Text gathered in blocks of about 1 MiB: its room is its size once, where a string
// that grows by doubling would need up to three times that while it grows.
class BlockText {
 public:
  void append(const char* bytes, std::size_t count) {
    if (last_.size() + count > kBlock) {
      blocks_.push_back(std::move(last_));
      last_ = std::string();
    }
    if (last_.capacity() < kBlock) last_.reserve(kBlock);
    last_.append(bytes, count);
  }
  void push_back(char c) { append(&c, 1); }

  std::vector<std::string> blocks() && {
    if (!last_.empty()) blocks_.push_back(std::move(last_));
    return std::move(blocks_);
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::string> blocks_;
  std::string last_;
};

// The end of the run of plain bytes from `p`, sixty-four and then sixteen at a time with
// SSE2 while none of them is special: a signed comparison with 0x20 finds both the control
// characters and the bytes from 0x80.
const char* plain_run_end(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20), quote = _mm_set1_epi8('"'),
                backslash = _mm_set1_epi8('\\');
  const auto special = [&](const char* at) {
    const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));  // NOLINT
    return _mm_or_si128(
        _mm_cmplt_epi8(group, space),
        _mm_or_si128(_mm_cmpeq_epi8(group, quote), _mm_cmpeq_epi8(group, backslash)));
  };
  // Sixty-four bytes are passed at once while none of them is special.
  while (end - p >= 64 &&
         _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(special(p), special(p + 16)),
                                        _mm_or_si128(special(p + 32), special(p + 48)))) == 0) {
    p += 64;
  }
  while (end - p >= 16) {
    if (const int mask = _mm_movemask_epi8(special(p)))
      return p + std::countr_zero(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && is_plain(*p)) ++p;
  return p;
}

// Text written straight into a buffer that has room for it.
struct BufferText {
  char* at;
  void push_back(char c) { *at++ = c; }
  void append(const char* bytes, std::size_t count) {
    std::memcpy(at, bytes, count);
    at += count;
  }
};

// Code point `code` (at most 0x10FFFF, no surrogate) as UTF-8.
template <class Text>
void append_utf8(char32_t code, Text& text) {
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The bytes of one string read through `bytes`: the escapes decoded, the UTF-8 checked.
class StringReader {
 public:
  explicit StringReader(std::streambuf& bytes) : bytes_(bytes) {}

  // The escape after its backslash.
  template <class Text>
  bool escape(Text& text) {
    const int c = next();
    switch (c) {
      case '"':
      case '\\':
      case '/':
        text.push_back(static_cast<char>(c));
        return true;
      case 'b':
        text.push_back('\b');
        return true;
      case 'f':
        text.push_back('\f');
        return true;
      case 'n':
        text.push_back('\n');
        return true;
      case 'r':
        text.push_back('\r');
        return true;
      case 't':
        text.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    char32_t code = 0;
    if (!four_hex_digits(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a second half alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      char32_t low = 0;
      if (next() != '\\' || next() != 'u' || !four_hex_digits(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(code, text);
    return true;
  }

  // A UTF-8 sequence from its first byte `lead` (0x80 or above, already read), well
  // formed as RFC 3629 has it: no overlong form, no surrogate, nothing past 0x10FFFF.
  template <class Text>
  bool utf8_sequence(unsigned char lead, Text& text) {
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    char sequence[4] = {static_cast<char>(lead)};
    for (int i = 1; i <= more; ++i) {
      const int c = next();
      if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
      sequence[i] = static_cast<char>(c);
    }
    text.append(sequence, static_cast<std::size_t>(more) + 1);
    return true;
  }

 private:
  // The next byte, or -1 at the end.
  int next() {
    const auto c = bytes_.sbumpc();
    return std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())
               ? -1
               : static_cast<unsigned char>(std::streambuf::traits_type::to_char_type(c));
  }

  bool four_hex_digits(char32_t& code) {
    for (int i = 0; i < 4; ++i) {
      const int c = next();
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      code = code * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  std::streambuf& bytes_;
};

}  // namespace

JsonAnswerBytes::JsonAnswerBytes(InputFile& file, std::string peeked, std::size_t max_bytes,
                                 std::string what)
    : file_(file),
      block_(std::move(peeked)),
      max_bytes_(max_bytes),
      what_(std::move(what)),
      peeked_pending_(!block_.empty()) {}

bool JsonAnswerBytes::read_block() {
  while (!ended_) {
    if (!peeked_pending_) {
      block_.resize(kBlockBytes);
      block_.resize(file_.read(block_.data(), block_.size()));
      if (block_.empty()) break;
    }
    peeked_pending_ = false;
    std::size_t first = 0;
    if (at_start_) {
      at_start_ = false;
      // The mark may be cut by the first read.
      while (block_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(block_)) {
        char more[3];
        const std::size_t count = file_.read(more, kByteOrderMark.size() - block_.size());
        if (count == 0) break;
        block_.append(more, count);
      }
      if (block_.starts_with(kByteOrderMark)) first = kByteOrderMark.size();
    }
    if (const void* end = std::memchr(block_.data() + first, 26, block_.size() - first)) {
      block_.resize(static_cast<std::size_t>(static_cast<const char*>(end) - block_.data()));
      ended_ = true;
    }
    given_ += block_.size();
    if (given_ > max_bytes_) throw Failure(what_ + " is larger than " + size_text(max_bytes_));
    if (block_.size() > first) {
      setg(block_.data() + first, block_.data() + first, block_.data() + block_.size());
      return true;
    }
  }
  ended_ = true;
  setg(nullptr, nullptr, nullptr);
  return false;
}

JsonAnswerBytes::int_type JsonAnswerBytes::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (replaying_) {
    replaying_ = false;
    if (resume_begin_ < resume_end_) {
      setg(block_.data() + resume_begin_, block_.data() + resume_begin_,
           block_.data() + resume_end_);
      return traits_type::to_int_type(*gptr());
    }
  }
  return read_block() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

void JsonAnswerBytes::skip_blanks() {
  for (;;) {
    const int_type c = sgetc();
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    sbumpc();
  }
}

void JsonAnswerBytes::replay(std::string_view bytes) {
  if (replaying_) {
    replay_ = std::string(bytes) + std::string(gptr(), egptr());
  } else {
    const bool in_block = gptr() != nullptr;
    resume_begin_ = in_block ? static_cast<std::size_t>(gptr() - block_.data()) : 0;
    resume_end_ = in_block ? static_cast<std::size_t>(egptr() - block_.data()) : 0;
    replay_ = bytes;
    replaying_ = true;
  }
  setg(replay_.data(), replay_.data(), replay_.data() + replay_.size());
}

JsonAnswerBytes::Taken JsonAnswerBytes::take_string_value(std::vector<std::string>& text) {
  skip_blanks();
  if (sgetc() != ':') return Taken::kNone;
  sbumpc();
  skip_blanks();
  if (sgetc() != '"') {
    replay(":");
    return Taken::kNone;
  }
  sbumpc();
  if (!read_string(text)) return Taken::kMalformed;
  replay(":\"\"");
  return Taken::kText;
}

bool JsonAnswerBytes::read_string(std::vector<std::string>& text) {
  BlockText blocks;
  StringReader reader(*this);
  for (;;) {
    if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof())) {
      return false;  // cut short
    }
    char* const run = gptr();
    char* const end = egptr();
    char* const p = run + (plain_run_end(run, end) - run);
    blocks.append(run, static_cast<std::size_t>(p - run));
    setg(eback(), p, end);
    if (p == end) continue;
    const char c = *p;
    gbump(1);
    if (c == '"') break;
    const bool read = c == '\\' ? reader.escape(blocks)
                      : static_cast<unsigned char>(c) < 0x20
                          ? false
                          : reader.utf8_sequence(static_cast<unsigned char>(c), blocks);
    if (!read) return false;
  }
  text = std::move(blocks).blocks();
  return true;
}

bool JsonAnswerBytes::open_string_value() {
  skip_blanks();
  if (sgetc() != ':') return false;
  sbumpc();
  skip_blanks();
  if (sgetc() != '"') {
    replay(":");
    return false;
  }
  sbumpc();
  string_open_ = true;
  return true;
}

std::optional<std::size_t> JsonAnswerBytes::read_string_text(char* out, std::size_t capacity) {
  if (!string_open_) return 0;
  BufferText text{out};
  StringReader reader(*this);
  char* const out_end = out + capacity;
  // Each round copies a run of plain bytes, or decodes one escape or UTF-8 sequence,
  // which takes four bytes at most.
  while (out_end - text.at >= 4) {
    if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof())) {
      return std::nullopt;  // cut short
    }
    char* const run = gptr();
    char* const end = egptr();
    char* const limit = run + std::min(end - run, out_end - text.at);
    char* const p = run + (plain_run_end(run, limit) - run);
    text.append(run, static_cast<std::size_t>(p - run));
    setg(eback(), p, end);
    if (p == limit) continue;
    if (out_end - text.at < 4) break;  // the character is given by the next call
    const char c = *p;
    gbump(1);
    if (c == '"') {
      string_open_ = false;
      break;
    }
    const bool read = c == '\\' ? reader.escape(text)
                      : static_cast<unsigned char>(c) < 0x20
                          ? false
                          : reader.utf8_sequence(static_cast<unsigned char>(c), text);
    if (!read) return std::nullopt;
  }
  return static_cast<std::size_t>(text.at - out);
}

}  // namespace quillmap
