/*
 * Works out which format a file is in by feeding its lines, one at a time, to every table format's
 * rule, and also spots UTF-16 and UTF-32 text from the first bytes. recognise_format drives the
 * loop: look_at gathers claims, rows and refusals until one settles the matter, and told turns
 * that state into an answer. The lines are then replayed from the first, so the chosen reader
 * misses none. The rules' memories carry over from line to line, so lines must be given in file
 * order.
 */
#include "sources/format_recognition.h"

#include <exception>

#include "base/failure_and_stop.h"
#include "listing/listing_recognition.h"
#include "sources/table_formats.h"
#include "text/typographic_signs.h"

namespace quillmap {

namespace {

// The head of `line` for a reason of one line, its control bytes shown as '?'.
std::string quoted_head(std::string_view line) {
  constexpr std::size_t kShown = 40;
  std::string head;
  for (const char c : line.substr(0, kShown)) {
    // Without the cast, a UTF-8 byte would be negative where char is signed, and would be shown as
    // '?'.
    head += static_cast<unsigned char>(c) < ' ' || c == 127 ? '?' : c;
  }
  return "\"" + head + (line.size() > kShown ? "...\"" : "\"");
}

std::string_view description(std::size_t format) { return table_formats()[format].description; }
std::string_view name(std::size_t format) { return table_formats()[format].name; }

std::string at_line(std::uint64_t line) { return " (line " + std::to_string(line) + ")"; }

// True when every byte of `bytes` at an index whose remainder by `period` is not
// `kept` is NUL, and a byte at one whose remainder is `kept` is not.
bool nul_except_every(std::string_view bytes, std::size_t period, std::size_t kept) {
  bool text_seen = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % period == kept) {
      // One byte other than NUL at a kept index is enough; bytes that are all NUL are not taken
      // for text.
      text_seen = text_seen || bytes[i] != '\0';
    } else if (bytes[i] != '\0') {
      return false;
    }
  }
  return text_seen;
}

}  // namespace

FormatRecognition::FormatRecognition() : memories_(table_formats().size(), 0) {}

void FormatRecognition::claim(std::size_t format, bool signature, std::uint64_t line) {
  const std::span<const TableFormat> formats = table_formats();
  // Refinement is weighed for signatures only: a heading of a format other than the one claimed
  // goes on to the refusal below.
  if (claim_ && claim_->format != format && signature) {
    // A format that refines the one claimed (a Horizons answer of orbital elements)
    // takes the claim over; the refined one's later signatures leave it as it is.
    if (formats[format].refines == formats[claim_->format].format) {
      claim_ = Claim{format, true, line};
      return;
    }
    if (formats[claim_->format].refines == formats[format].format) return;
  }
  if (claim_ && claim_->format != format) {
    refusal_ = "lines of both " + std::string(description(claim_->format)) + at_line(claim_->line) +
               " and " + std::string(description(format)) + at_line(line) +
               "; --format tells which to read";
    return;
  }
  // The first line to claim a format stays the one that refusals name, except that a signature
  // replaces a mere heading, which counts for less in look_at and told.
  if (!claim_ || (signature && !claim_->signature)) claim_ = Claim{format, signature, line};
}

bool FormatRecognition::look_at(std::string_view line, std::uint64_t number) {
  const std::span<const TableFormat> formats = table_formats();
  // The rules read a pasted line as the service wrote it; the listing reads its bytes.
  const std::string_view folded = with_typographic_signs_folded(line, folded_);
  std::optional<std::size_t> row_of;
  // The loop runs on after a row is found, so that each rule's memory sees the line and a clashing
  // claim on the same line still counts.
  for (std::size_t i = 0; i < formats.size(); ++i) {
    switch (formats[i].recognise_line(folded, memories_[i])) {
      case Recognition::kNothing:
        break;
      case Recognition::kSignature:
        claim(i, true, number);
        break;
      case Recognition::kHeading:
        claim(i, false, number);
        break;
      case Recognition::kRow:
        // When several rules take the line for a row, the first in table order wins.
        if (!row_of) row_of = i;
        break;
    }
  }
  if (!refusal_.empty()) return true;
  if (row_of) {
    if (claim_ && claim_->format != *row_of) {
      refusal_ = "a row of " + std::string(description(*row_of)) + at_line(number) +
                 " under the header of " + std::string(description(claim_->format)) +
                 at_line(claim_->line) + "; --format tells which to read";
    } else {
      told_ = row_of;
    }
    return true;
  }
  std::string unlike;
  const ListingLine as_listing = listing_line(line, unlike);
  if (as_listing == ListingLine::kNone) return false;
  // A heading alone does not outweigh a listing's data line, since a listing may carry one; only a
  // signature does.
  if (claim_ && claim_->signature) {
    told_ = claim_->format;
  } else if (as_listing == ListingLine::kUnlikeListing) {
    refusal_ = "line " + std::to_string(number) + " " + quoted_head(line) +
               " is dated as a listing's row, but " + unlike +
               ": a row of no table this program reads; --format=listing reads the file by the "
               "listing's rules";
  } else {
    listing_told_ = true;
  }
  return true;
}

ToldFormat FormatRecognition::told(bool at_limit) const {
  ToldFormat told;
  if (!refusal_.empty()) {
    told.refusal = refusal_;
  } else if (told_) {
    told.format = table_formats()[*told_].format;
  } else if (!listing_told_ && claim_ && (claim_->signature || !at_limit)) {
    // With a heading alone, a file that ends is read as the heading's format, but one cut off at
    // the limit falls through to the listing.
    told.format = table_formats()[claim_->format].format;
  } else {
    told.at_limit = at_limit && !listing_told_;
    told.no_data_line = !at_limit && !listing_told_;
  }
  return told;
}

void FormatRecognition::check_line_past_limit(std::string_view line) {
  const std::span<const TableFormat> formats = table_formats();
  const std::string_view folded = with_typographic_signs_folded(line, folded_);
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // The memories go on from the lines already held. A heading is let pass here, as a listing may
    // have one.
    const Recognition recognition = formats[i].recognise_line(folded, memories_[i]);
    if (recognition == Recognition::kSignature || recognition == Recognition::kRow) {
      throw LineFailure("a line of " + std::string(description(i)) + " after the first " +
                        std::to_string(kMaxRecognitionBytes) +
                        " bytes, which tell a file's format; --format=" + std::string(name(i)) +
                        " reads it as one");
    }
  }
}

ToldFormat recognise_format(NumberedLines& lines, FormatRecognition& recognition) {
  // Holding must start before the first line is taken, or the replay would lack it.
  lines.start_holding();
  for (;;) {
    std::optional<std::string_view> line;
    try {
      line = lines.next();
    } catch (const LineFailure&) {
      // The chosen reader gives the lines up to the one that fails, then fails there.
      lines.replay_held_then(std::current_exception());
      return recognition.told(false);
    }
    if (!line) break;
    if (recognition.look_at(*line, lines.number())) break;
    // Tested after look_at, so the line that reaches the limit can still tell the format.
    if (lines.held_bytes() >= kMaxRecognitionBytes) {
      lines.replay_held();
      return recognition.told(true);
    }
  }
  lines.replay_held();
  return recognition.told(false);
}

std::optional<std::string> wide_text_reason(std::string_view first_bytes) {
  struct Encoding {
    std::string_view byte_order_mark;
    // In UTF-16 little-endian 'A' is 41 00, so period 2, kept 0; in UTF-32 big-endian it is 00 00
    // 00 41, so period 4, kept 3.
    std::size_t period, kept;  // where its ASCII text stands
    std::string_view name;
  };
  using namespace std::string_view_literals;
  // UTF-32's marks first: each begins with UTF-16's.
  static constexpr Encoding kEncodings[] = {
      {"\xFF\xFE\0\0"sv, 4, 0, "UTF-32 (little-endian)"},
      {"\0\0\xFE\xFF"sv, 4, 3, "UTF-32 (big-endian)"},
      {"\xFF\xFE"sv, 2, 0, "UTF-16 (little-endian)"},
      {"\xFE\xFF"sv, 2, 1, "UTF-16 (big-endian)"},
  };
  constexpr std::size_t kBytesLookedAt = 64;
  const std::string_view start = first_bytes.substr(0, kBytesLookedAt);
  // The order matters without a mark too: 41 00 00 00 repeated also passes the UTF-16
  // little-endian test, which allows NULs at kept indexes.
  for (const Encoding& encoding : kEncodings) {
    // Drops a unit cut short at the end: 63 bytes with period 4 give 60.
    const std::string_view whole_units =
        start.substr(0, start.size() / encoding.period * encoding.period);
    // Without a mark, at least two whole units are needed: 4 bytes for UTF-16, 8 for UTF-32.
    const bool by_nuls = whole_units.size() >= 2 * encoding.period &&
                         nul_except_every(whole_units, encoding.period, encoding.kept);
    if (start.starts_with(encoding.byte_order_mark) || by_nuls) {
      return "a text in " + std::string(encoding.name) +
             ", which is not read: save it as ASCII or UTF-8";
    }
  }
  return std::nullopt;
}

}  // namespace quillmap
