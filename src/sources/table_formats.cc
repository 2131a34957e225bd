#include "sources/table_formats.h"

#include <array>
#include <utility>
#include <vector>

#include "base/failure_and_stop.h"
#include "elements/elements_table.h"
#include "elements/horizons_elements.h"
#include "elements/mpc_comet_elements.h"
#include "elements/mpc_orbit_elements.h"
#include "elements/sbdb_elements.h"
#include "services/horizons_table.h"
#include "services/miriade_table.h"
#include "services/miriade_text_table.h"
#include "services/mpc_table.h"

namespace quillmap {

namespace {

// The rule of a format told by its first bytes alone.
Recognition recognise_no_line(std::string_view, unsigned&) { return Recognition::kNothing; }

// A reader made from the file's lines and the object asked for.
template <class Reader>
std::unique_ptr<TableReader> lines_reader(ReaderInput input) {
  std::unique_ptr<NumberedLines> lines = take_lines(input);
  return std::make_unique<Reader>(std::move(lines), input.request.object);
}

// The API's JSON answer when the file begins with its brace, else a text or CSV table.
std::unique_ptr<TableReader> horizons_reader(ReaderInput input) {
  if (!input.lines && first_mark(input.peeked) == '{') {
    return open_horizons_json(input.file, std::move(input.peeked), input.request.object);
  }
  return lines_reader<HorizonsTable>(std::move(input));
}

// The Horizons API's answer names the API in its signature, which it gives first.
bool is_horizons_document(std::string_view first_bytes) {
  return first_bytes.find("NASA/JPL Horizons API") != std::string_view::npos;
}

// A file of orbital elements: an MPC comet or orbit line is one of its rows; a Horizons
// answer of elements says so in its header.
Recognition recognise_elements_line(std::string_view line, unsigned&) {
  if (is_mpc_comet_elements_line(line) || is_mpc_orbit_line(line)) return Recognition::kRow;
  return is_horizons_elements_line(line) ? Recognition::kSignature : Recognition::kNothing;
}

// Orbital elements: an SBDB answer held whole, or the lines of an element file.
std::unique_ptr<TableReader> elements_reader(ReaderInput input) {
  if (!input.lines && first_mark(input.peeked) == '{') {
    read_elements_answer(input.file, input.peeked);
    return make_elements_table(std::move(input.peeked), input.request.object, input.request.window,
                               input.request.computed);
  }
  return make_elements_table(take_lines(input), input.request.object, input.request.window,
                             input.request.computed);
}

std::unique_ptr<TableReader> miriade_reader(ReaderInput input) {
  if (input.lines) throw Failure("a Miriade answer is a VOTable, not lines of text");
  return std::make_unique<MiriadeTable>(input.file, std::move(input.peeked), input.request.object);
}

// A new format is one line here, beside its reader and its --format name.
constexpr std::array kTableFormats = {
    TableFormat{ListingFormat::kMiriade, "miriade", "an IMCCE Miriade answer", recognise_no_line,
                ListingFormat::kAuto, '<', is_miriade_answer, kMiriadeSignatureBytes, false,
                miriade_reader, "an IMCCE Miriade ephemeris as a VOTable"},
    TableFormat{ListingFormat::kHorizons, "horizons", "a JPL Horizons answer",
                recognise_horizons_line, ListingFormat::kAuto, '{', is_horizons_document, 4096,
                true, horizons_reader,
                "a JPL Horizons observer table: text, CSV or the API's JSON"},
    TableFormat{ListingFormat::kElements, "elements", "a file of orbital elements",
                recognise_elements_line, ListingFormat::kHorizons, '{', is_sbdb_answer,
                kMaxSbdbAnswerBytes + 1, false, elements_reader,
                "orbital elements: the MPC's CometEls.txt, MPCORB.DAT or NEA.txt, a Horizons "
                "ELEMENTS table, an SBDB answer; the rows computed for --from and --to",
                false},
    TableFormat{ListingFormat::kMpc, "mpc", "an MPC ephemeris page", recognise_mpc_line,
                ListingFormat::kAuto, 0, nullptr, 0, false, lines_reader<MpcTable>,
                "a Minor Planet Center ephemeris page or table"},
    TableFormat{ListingFormat::kMiriadeText, "miriade-text", "an IMCCE Miriade text answer",
                recognise_miriade_text_line, ListingFormat::kAuto, 0, nullptr, 0, false,
                lines_reader<MiriadeTextTable>, "the same answer as text, -mime=text"},
};

// The names --format takes with what each reads (`described`), joined into a sentence.
std::string format_sentence(bool described) {
  struct Entry {
    std::string_view name, help;
  };
  std::vector<Entry> entries = {{"auto", "the default: told by its content"},
                                {"listing", "the fixed columns"}};
  for (const TableFormat& format : kTableFormats) {
    entries.push_back({format.name, format.help.empty() ? format.description : format.help});
  }
  std::string sentence;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i != 0) sentence += i + 1 == entries.size() ? " or " : ", ";
    sentence += entries[i].name;
    if (described) sentence += " (" + std::string(entries[i].help) + ")";
  }
  return sentence;
}

}  // namespace

std::unique_ptr<NumberedLines> take_lines(ReaderInput& input) {
  if (input.lines) return std::move(input.lines);
  return std::make_unique<NumberedLines>(input.file, std::exchange(input.peeked, std::string()));
}

std::span<const TableFormat> table_formats() { return kTableFormats; }

const TableFormat* table_format(ListingFormat format) {
  for (const TableFormat& entry : kTableFormats) {
    if (entry.format == format) return &entry;
  }
  return nullptr;
}

std::optional<ListingFormat> parse_listing_format(std::string_view name) {
  if (name == "auto") return ListingFormat::kAuto;
  if (name == "listing") return ListingFormat::kListing;
  for (const TableFormat& entry : kTableFormats) {
    if (entry.name == name) return entry.format;
  }
  return std::nullopt;
}

std::string listing_format_names() { return format_sentence(false); }

std::string listing_format_help() { return format_sentence(true); }

std::string_view listing_format_name(ListingFormat format) {
  if (format == ListingFormat::kAuto) return "auto";
  if (format == ListingFormat::kListing) return "listing";
  const TableFormat* const entry = table_format(format);
  return entry ? entry->name : "";
}

}  // namespace quillmap
