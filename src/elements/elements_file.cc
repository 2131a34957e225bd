#include "elements/elements_file.h"

#include <string_view>

#include "base/failure_and_stop.h"
#include "elements/horizons_elements.h"
#include "elements/mpc_comet_elements.h"
#include "elements/mpc_orbit_elements.h"
#include "elements/object_choice.h"
#include "elements/sbdb_elements.h"
#include "listing/table_row.h"
#include "text/typographic_signs.h"

namespace quillmap {

namespace {

bool is_horizons_header_line(std::string_view line) {
  return line.starts_with("API SOURCE: NASA/JPL Horizons") || line.starts_with("JPL/HORIZONS") ||
         line.starts_with("Target body name:") || trim_blanks(line) == "$$SOE";
}

// The text of an SBDB answer: every line, or as many as pass the bound on its size, which
// read_sbdb_elements then refuses with its reason.
std::string answer_text(NumberedLines& lines) {
  std::string text;
  while (const std::optional<std::string_view> line = lines.next()) {
    text.append(*line);
    text += '\n';
    if (text.size() > kMaxSbdbAnswerBytes) break;
  }
  return text;
}

// One line of an MPC file is read by its own layout, a comet's or a minor planet's, so
// that a comet's line among minor planets' (or the reverse) is read as what it is; a
// line of neither layout is read as the file's kind, and refused with its field.

// Gives every line of an MPC file after its header to `each`, read as the MPC wrote
// it: a line pasted with U+2212 and the like with its signs folded. A line that cannot
// be read goes to `refused` with its number, or, without one, ends the reading.
void each_line(NumberedLines& lines, bool header, bool comets,
               const std::function<void(FileObject)>& each,
               const std::function<void(std::uint64_t, const std::string&)>* refused) {
  if (header) {
    while (const std::optional<std::string_view> line = lines.next()) {
      if (is_mpc_orbit_header_end(*line)) break;
    }
  }
  std::string folded;
  while (const std::optional<std::string_view> line = lines.next()) {
    if (trim_blanks(*line).empty()) continue;
    const std::string_view text = with_typographic_signs_folded(*line, folded);
    const bool comet = comets ? !is_mpc_orbit_line(text) : is_mpc_comet_elements_line(text);
    FileObject object;
    try {
      object.named = comet ? read_mpc_comet_elements_line(text) : read_mpc_orbit_line(text);
    } catch (const LineFailure& failure) {
      if (!refused) throw;
      (*refused)(lines.number(), failure.what());
      continue;
    }
    object.named.line = lines.number();
    object.comet = comet;
    object.packed_columns = std::string(text.substr(0, 12));
    each(std::move(object));
  }
}

// Offers every line of an MPC file after its header to `choice`; a line that cannot be
// read fails the reading.
void offer_lines(NumberedLines& lines, bool header, bool comets, ObjectChoice& choice) {
  each_line(
      lines, header, comets, [&](FileObject object) { choice.offer(std::move(object.named)); },
      nullptr);
}

}  // namespace

namespace {

struct Telling {
  std::optional<ElementsFormat> format;
  bool header = false;  // an MPCORB.DAT header, ended by a line of dashes
};

Telling tell(NumberedLines& lines) {
  Telling telling;
  lines.start_holding();
  std::string folded;
  while (std::optional<std::string_view> line = lines.next()) {
    line = with_typographic_signs_folded(*line, folded);
    const std::string_view text = trim_blanks(*line);
    if (text.empty()) {
      // Blank lines are held too, up to the same bound.
    } else if (text.starts_with('{')) {
      telling.format = ElementsFormat::kSbdb;
    } else if (is_mpc_comet_elements_line(*line)) {
      telling.format = ElementsFormat::kMpcComets;
    } else if (is_mpc_orbit_line(*line)) {
      telling.format = ElementsFormat::kMpcOrbits;
    } else if (is_mpc_orbit_header_end(*line)) {
      telling.format = ElementsFormat::kMpcOrbits;
      telling.header = true;
    } else if (is_horizons_header_line(*line) || is_horizons_elements_line(*line)) {
      telling.format = ElementsFormat::kHorizons;
    }
    if (telling.format || lines.held_bytes() >= kMaxElementsHeaderBytes) break;
  }
  lines.replay_held();
  return telling;
}

}  // namespace

std::optional<ElementsFormat> elements_format(NumberedLines& lines) { return tell(lines).format; }

NamedElements read_elements_file(NumberedLines& lines, const std::optional<std::string>& object,
                                 double epoch_jd) {
  const Telling telling = tell(lines);
  if (!telling.format) throw Failure("no orbital elements in the file");
  ObjectChoice choice(object);
  switch (*telling.format) {
    case ElementsFormat::kSbdb:
      return read_elements_answer(answer_text(lines), object);
    case ElementsFormat::kHorizons:
      choice.offer(read_horizons_elements(lines, epoch_jd));
      break;
    case ElementsFormat::kMpcComets:
      offer_lines(lines, false, true, choice);
      break;
    case ElementsFormat::kMpcOrbits:
      offer_lines(lines, telling.header, false, choice);
      break;
  }
  return choice.chosen();
}

void read_each_object(NumberedLines& lines, double epoch_jd,
                      const std::function<void(FileObject)>& each,
                      const std::function<void(std::uint64_t, const std::string&)>& refused) {
  const Telling telling = tell(lines);
  if (!telling.format) throw Failure("no orbital elements in the file");
  FileObject object;
  switch (*telling.format) {
    case ElementsFormat::kSbdb:
      object.named = read_elements_answer(answer_text(lines), std::nullopt);
      break;
    case ElementsFormat::kHorizons:
      object.named = read_horizons_elements(lines, epoch_jd);
      break;
    case ElementsFormat::kMpcComets:
    case ElementsFormat::kMpcOrbits:
      each_line(lines, telling.header, *telling.format == ElementsFormat::kMpcComets, each,
                &refused);
      return;
  }
  object.comet = object.named.elements.magnitude_law == OrbitalElements::MagnitudeLaw::kComet;
  each(std::move(object));
}

NamedElements read_elements_answer(std::string_view text,
                                   const std::optional<std::string>& object) {
  ObjectChoice choice(object);
  NamedElements named = read_sbdb_elements(text);
  named.line = 1;
  choice.offer(std::move(named));
  return choice.chosen();
}

}  // namespace quillmap
