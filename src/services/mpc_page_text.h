#ifndef QUILLMAP_SERVICES_MPC_PAGE_TEXT_H_
#define QUILLMAP_SERVICES_MPC_PAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmap {

// The text of an MPC page (HTML) line by line, as a browser shows it: tags removed (a
// tag may span lines), entities decoded once where a '&' stands in the text between
// tags (decode_entities), each line's text split into the part inside <pre> (the
// table) and the part outside it (the page's messages). The text of the last <b>
// outside <pre> is kept, up to kMaxBoldBytes, its lines joined by blanks.
class MpcPageText {
 public:
  static constexpr std::size_t kMaxBoldBytes = 2000;

  // Reads one line of the page into `table` (its text inside <pre>) and `page` (the
  // rest), both emptied first.
  void split_line(std::string_view line, std::string& table, std::string& page);

  // True while a <pre> is open (at the end of the lines read).
  bool in_pre() const { return in_pre_; }
  // The last bold text outside <pre>, decoded.
  const std::string& bold_text() const { return bold_; }
  void clear_bold_text() { bold_.clear(); }

 private:
  // Reads the tag that starts at `line[i]` ('<'), or goes on with one begun on an
  // earlier line, byte by byte; returns the index after it.
  std::size_t read_tag(std::string_view line, std::size_t i);
  // What the end of a tag named `name` (its bytes as written) does to the state.
  void end_tag(std::string_view name);
  // Appends `run` (text between tags) to `out`, decoded, and to the bold text.
  void take_run(std::string_view run, std::string& out);

  bool in_tag_ = false;
  bool in_pre_ = false;
  bool in_bold_ = false;
  std::string tag_name_;  // the name of the tag being read, up to 8 bytes
  bool tag_name_done_ = false;
  std::string bold_;
};

// `text` with the HTML entities &amp; &lt; &gt; &quot; &apos; &nbsp; &minus; and &#N;
// or &#xH; decoded to their bytes (the no-break space U+00A0 a blank, the minus sign
// U+2212 '-', another character above 255 '?'); anything else stays as it stands.
std::string decode_entities(std::string_view text);

// The same, appended to `out`.
void append_decoded(std::string_view text, std::string& out);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MPC_PAGE_TEXT_H_
