/*
 * Reads a Horizons answer of orbital elements in one forward pass and gives the row whose epoch is
 * nearest the wanted one. The header is read first and settles the target, the magnitude law, the
 * non-gravitational terms and the field names, on which the reading of rows then relies. CSV and
 * text rows are both turned into the same list of named texts, so that one routine checks a row
 * and compares its epoch. A separate test tells from a single line whether a listing is such an
 * answer.
 */
#include "elements/horizons_elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/failure_and_stop.h"
#include "elements/elements_values.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

// The fields of one row, by name, and where they were read from.
struct RowFields {
  std::vector<std::pair<std::string, std::string>> values;  // name, text
  // Zero means that no row has begun; read_rows tests for it before it takes a text row or adds
  // values to one.
  std::uint64_t line = 0;

  // The first field wins when a name repeats. The pointer looks into `values`, so it holds only
  // until the row changes; null stands for a missing name.
  const std::string* find(std::string_view name) const {
    for (const auto& [key, text] : values) {
      if (key == name) return &text;
    }
    return nullptr;
  }
};

// The comma-separated fields of `line`, blanks around each removed.
std::vector<std::string> comma_fields(std::string_view line) {
  std::vector<std::string> fields;
  // With `<=` a trailing comma yields a last, empty field: "EC,QR," has 6 characters, and the pass
  // with start 6 adds "". An empty line gives one empty field.
  for (std::size_t start = 0; start <= line.size();) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) comma = line.size();
    fields.emplace_back(trim_blanks(line.substr(start, comma - start)));
    start = comma + 1;
  }
  return fields;
}

// Adds the "NAME= value" pairs of a text row's line ("W =" and "Tp=  2451516.16" too).
void add_named_values(std::string_view line, RowFields& row) {
  std::size_t equals = line.find('=');
  std::size_t name_start = 0;
  // A name is what stands between the value before it and its "=": in " OM= 3.3E+02 W = 1.9E+02"
  // the second name is cut out as " W " and trimmed. A value ends at the next blank.
  while (equals != std::string_view::npos) {
    const std::string_view name = trim_blanks(line.substr(name_start, equals - name_start));
    std::size_t value_start = line.find_first_not_of(' ', equals + 1);
    if (value_start == std::string_view::npos) value_start = line.size();
    std::size_t value_end = line.find(' ', value_start);
    if (value_end == std::string_view::npos) value_end = line.size();
    const std::string_view value = line.substr(value_start, value_end - value_start);
    if (!parse_real(value)) {
      throw LineFailure(std::string(name) + " is no number: '" + one_line_reason(value) + "'");
    }
    row.values.emplace_back(std::string(name), std::string(value));
    name_start = value_end;
    equals = line.find('=', value_end);
  }
}

// The value after " NAME=" in a header line ("H= 3.53", "k1= 11."), or nothing.
std::optional<double> header_value(std::string_view line, std::string_view name) {
  for (std::size_t at = line.find(name); at != std::string_view::npos;
       at = line.find(name, at + 1)) {
    // The name must follow a blank or begin the line, and "=" must come right after it: "G" is not
    // found in "GM= 62.6284", nor "A1" in ";A1-A3=au/d^2".
    if (at > 0 && line[at - 1] != ' ') continue;
    const std::size_t after = at + name.size();
    if (after >= line.size() || line[after] != '=') continue;
    std::string_view value = line.substr(after + 1);
    // When only blanks follow, the search gives npos; the bound keeps remove_prefix from running
    // past the end.
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
    // The first whole match decides, even if its text is no number: "G= n.a." gives nothing, and
    // the rest of the line is not searched.
    return parse_real(value.substr(0, value.find(' ')));
  }
  return std::nullopt;
}

bool is_julian_date_line(std::string_view line) {
  // Text before the first " = " must be a number. "2460310.5 = A.D. ..." passes; " OM= 3.3E+02 W =
  // 1.9E+02" does not, since " OM= 3.3E+02 W" stands before it.
  const std::size_t equals = line.find(" = ");
  return equals != std::string_view::npos && parse_real(line.substr(0, equals)).has_value();
}

// Serves one reading: the line source moves forward and header values stay once set, so a second
// read() would not start afresh.
class ElementsAnswer {
 public:
  ElementsAnswer(NumberedLines& lines, double epoch_jd) : lines_(lines), epoch_jd_(epoch_jd) {}

  NamedElements read() {
    // This order matters: a row copies the magnitude law and terms at the moment it is taken, and
    // heading_ decides how its line is split.
    read_header();
    read_rows();
    if (!best_) throw Failure("no rows of elements between $$SOE and $$EOE");
    NamedElements named;
    named.elements = *best_;
    named.elements.designation = target_;
    named.names.add_printed(target_);
    named.line = best_line_;
    return named;
  }

 private:
  void read_header() {
    for (;;) {
      const std::optional<std::string_view> line = lines_.next();
      if (!line) throw Failure("no table of elements ($$SOE) in the Horizons answer");
      if (trim_blanks(*line) == "$$SOE") break;
      if (line->starts_with("Target body name:")) {
        std::string_view name = line->substr(17);
        // Without a "{" the search gives npos, and substr then keeps the whole name.
        name = trim_blanks(name.substr(0, name.find('{')));
        target_ = std::string(name);
      } else if (line->starts_with("Center body name:")) {
        if (line->find("Sun (10)") == std::string_view::npos) {
          throw Failure("elements about " + one_line_reason(line->substr(17)) + ", not the Sun");
        }
      } else if (line->starts_with("Reference frame")) {
        if (line->find("Ecliptic") == std::string_view::npos) {
          // Without a colon, npos + 1 wraps to 0 and the whole line is quoted.
          throw Failure("elements in " + one_line_reason(line->substr(line->find(':') + 1)) +
                        ", not the ecliptic of J2000.0");
        }
      } else if (trim_blanks(*line).starts_with("JDTDB")) {
        // A later heading replaces an earlier one. One without commas leaves heading_ empty, which
        // is how read_rows knows the text layout.
        heading_ = line->find(',') == std::string_view::npos ? std::vector<std::string>()
                                                             : comma_fields(*line);
      }
      note_magnitude(*line);
      note_nongravitational(*line);
    }
    // Decided after the whole header, as the values may stand on different lines. H goes before M1
    // and K1; a comet's law needs both of these, and otherwise the law stays kNone.
    if (h_) {
      law_ = OrbitalElements::MagnitudeLaw::kMinorPlanet;
      absolute_ = *h_;
      slope_ = g_.value_or(kDefaultSlopeG);
      // JPL fits a minor planet's transverse (Yarkovsky) term on the inverse-square law,
      // the water-ice law being a comet's: a header that names no law means that one.
      if (std::none_of(nongravitational_seen_.begin() + kFirstLawField,
                       nongravitational_seen_.end(), [](bool seen) { return seen; })) {
        take_inverse_square_law(nongravitational_);
      }
    } else if (m1_ && k1_) {
      law_ = OrbitalElements::MagnitudeLaw::kComet;
      absolute_ = *m1_;
      slope_ = *k1_;
    }
  }

  void note_magnitude(std::string_view line) {
    // A value that does not parse leaves its field empty, so a later line can still fill it.
    if (!h_) h_ = header_value(line, "H");
    if (!g_) g_ = header_value(line, "G");
    if (!m1_) m1_ = header_value(line, "M1");
    if (!k1_) k1_ = header_value(line, "K1");
    if (!k1_) k1_ = header_value(line, "k1");
  }

  // The solution's non-gravitational terms, as the header's force model gives them
  // ("A1= 4.887055233121E-10  A2= 1.554720290005E-10  A3= 0.", "DT=  0.", and the law's
  // "ALN=  .1112620426   NK=  4.6142   NM=  2.15     NN=  5.093    R0=  2.808"); the
  // first of each counts (the header gives the solution's twice).
  void note_nongravitational(std::string_view line) {
    // The order is tied to nongravitational_seen_, which shares the index, and to kFirstLawField,
    // the place of ALN. A new term before ALN must move that constant, and any new entry must
    // lengthen the array.
    const struct {
      const char* name;
      double NongravitationalParameters::*value;
    } fields[] = {
        {"A1", &NongravitationalParameters::a1},     {"A2", &NongravitationalParameters::a2},
        {"A3", &NongravitationalParameters::a3},     {"DT", &NongravitationalParameters::dt_days},
        {"ALN", &NongravitationalParameters::alpha}, {"R0", &NongravitationalParameters::r0_au},
        {"NM", &NongravitationalParameters::m},      {"NN", &NongravitationalParameters::n},
        {"NK", &NongravitationalParameters::k}};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      if (nongravitational_seen_[i]) continue;
      if (const std::optional<double> value = header_value(line, fields[i].name)) {
        nongravitational_.*fields[i].value = *value;
        // Zero is a real value here, so a flag is needed to tell "A1= 0." from a term not yet met.
        nongravitational_seen_[i] = true;
      }
    }
  }

  void read_rows() {
    RowFields row;
    for (;;) {
      const std::optional<std::string_view> line = lines_.next();
      if (!line) throw LineFailure("table cut short");
      const std::string_view text = trim_blanks(*line);
      if (text == "$$EOE") break;
      if (text.empty()) continue;
      if (!heading_.empty()) {
        const std::vector<std::string> fields = comma_fields(*line);
        row = RowFields{{}, lines_.number()};
        // A row shorter than the heading keeps the fields it has; number_of then names the first
        // needed one that is absent.
        for (std::size_t i = 0; i < heading_.size() && i < fields.size(); ++i) {
          row.values.emplace_back(heading_[i], fields[i]);
        }
        take(row);
      } else if (is_julian_date_line(*line)) {
        // A text row has no end mark of its own: it is complete when the next date line or "$$EOE"
        // comes.
        if (row.line != 0) take(row);
        // The date is stored under the name the CSV heading uses, so that keep_if_nearest reads
        // both layouts alike.
        row = RowFields{{{"JDTDB", std::string(text.substr(0, text.find(' ')))}}, lines_.number()};
      } else if (row.line != 0) {
        add_named_values(*line, row);
      } else {
        throw LineFailure("a row of elements that does not begin with its Julian date");
      }
    }
    // The last text row is still waiting here. CSV rows were taken as they were read, and without
    // the heading test the last of them would be taken twice.
    if (heading_.empty() && row.line != 0) take(row);
  }

  double number_of(const RowFields& row, const char* name) {
    const std::string* text = row.find(name);
    if (!text) throw LineFailure(std::string("row without ") + name);
    const std::optional<double> value = parse_real(*text);
    if (!value) {
      throw LineFailure(std::string(name) + " is no number: '" + one_line_reason(*text) + "'");
    }
    return *value;
  }

  // Reads `row` (every row, so a broken one is found wherever it stands) and keeps it
  // when its epoch is the nearest so far. A text row is read at the line after it: its
  // reason then names the row's own line.
  void take(const RowFields& row) {
    try {
      keep_if_nearest(row);
    } catch (const LineFailure& failure) {
      if (lines_.number() == row.line) throw;
      throw LineFailure("the row of elements from line " + std::to_string(row.line) + ": " +
                        failure.reason());
    }
  }

  void keep_if_nearest(const RowFields& row) {
    OrbitalElements elements;
    elements.epoch_jd_tdb = number_of(row, "JDTDB");
    elements.eccentricity = number_of(row, "EC");
    elements.perihelion_distance_au = number_of(row, "QR");
    elements.inclination_deg = number_of(row, "IN");
    elements.ascending_node_deg = number_of(row, "OM");
    elements.argument_of_perihelion_deg = number_of(row, "W");
    elements.perihelion_time_jd_tdb = number_of(row, "Tp");
    elements.magnitude_law = law_;
    elements.absolute_magnitude = absolute_;
    elements.magnitude_slope = slope_;
    elements.nongravitational = nongravitational_;
    // Checked before the distance, so a faulty row stops the reading even when it would not have
    // been chosen.
    if (const std::optional<std::string> fault = elements_fault(elements)) {
      throw LineFailure(*fault);
    }
    const double distance = std::fabs(elements.epoch_jd_tdb - epoch_jd_);
    // The strict comparison keeps the earlier of two equally near rows: for 2460315.5, the row of
    // 2460310.5 stays when that of 2460320.5 comes, both 5 days away.
    if (!best_ || distance < best_distance_) {
      best_ = elements;
      best_distance_ = distance;
      best_line_ = row.line;
    }
  }

  // Held by reference: the caller owns the source, which must outlive this object and is left at
  // "$$EOE" after a full reading.
  NumberedLines& lines_;
  double epoch_jd_;
  std::string target_;
  std::vector<std::string> heading_;  // CSV: the names of the fields; text: none
  std::optional<double> h_, g_, m1_, k1_;
  OrbitalElements::MagnitudeLaw law_ = OrbitalElements::MagnitudeLaw::kNone;
  double absolute_ = 0;
  double slope_ = 0;
  NongravitationalParameters nongravitational_;
  // Whether each field of note_nongravitational was seen: A1, A2, A3, DT, then the
  // law's, from kFirstLawField.
  std::array<bool, 9> nongravitational_seen_{};
  static constexpr std::ptrdiff_t kFirstLawField = 4;
  std::optional<OrbitalElements> best_;
  // Means something only once best_ is set; its starting 0 is never compared, as the first row is
  // taken without it.
  double best_distance_ = 0;
  std::uint64_t best_line_ = 0;
};

}  // namespace

bool is_horizons_elements_line(std::string_view line) {
  // An "Output type" line is settled by its own wording and never tried as a heading.
  if (line.starts_with("Output type")) {
    return line.find("osculating elements") != std::string_view::npos;
  }
  if (!trim_blanks(line).starts_with("JDTDB")) return false;
  bool eccentricity = false, perihelion = false;
  for (const std::string& field : comma_fields(line)) {
    eccentricity = eccentricity || field == "EC";
    perihelion = perihelion || field == "QR";
  }
  return eccentricity && perihelion;
}

NamedElements read_horizons_elements(NumberedLines& lines, double epoch_jd) {
  return ElementsAnswer(lines, epoch_jd).read();
}

}  // namespace quillmap
