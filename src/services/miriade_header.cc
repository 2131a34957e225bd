/*
 * Collects what an answer declares ahead of its rows (frames, groups, parameters and fields) and
 * decides whether the rows can be read as UTC dates with equatorial J2000 positions. The calls
 * made as elements arrive mostly record; the judgement waits for `lay_out`, since a field may
 * refer to a frame declared after it. Groups nest through a stack of indexes, so `start_group` and
 * `end_group` must pair, and `param` fills in the groups open at that moment. `start_table` drops
 * the fields and the target but keeps the frames, the time scale and the stated reference plane
 * for the tables that follow. A string returned where a layout or nothing could be is the reason
 * for a refusal.
 */
#include "services/miriade_header.h"

#include <algorithm>

#include "listing/table_row.h"
#include "services/miriade_xml_feed.h"
#include "text/ascii_case.h"

namespace quillmap {

namespace {

// The pointers from coordinates to their coordinate system followed, at most.
constexpr int kMaxFrameHops = 8;

// A PARAM's name as the service's versions write it: "Time_Scale" and "TimeScale",
// "frameType" and "Frame type" are one name, "timescale", "frametype".
std::string param_key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // Digits stay, while underscores, blanks and other bytes match neither branch and vanish. A
      // literal compared with this result must therefore be small letters and digits alone.
      key += c;
    }
  }
  return key;
}

// True when the atoms of the UCD `ucd`, meta.main aside, are `atoms`, each once, in any
// order: "pos.eq.ra;meta.main" is {pos.eq.ra}, the rate "pos.eq.ra;arith.rate" is not.
bool ucd_atoms_are(std::string_view ucd, std::initializer_list<std::string_view> atoms) {
  std::size_t matched = 0;
  bool any = false;
  while (!ucd.empty()) {
    // Without a ';' `find` gives npos, which `min` brings down to the size. For
    // "pos.eq.ra;meta.main" the first atom ends at 9 and 10 bytes go; the second also ends at 9,
    // and the second `min` removes 9, not 10, since removing more than the view holds is
    // undefined.
    const std::size_t end = std::min(ucd.find(';'), ucd.size());
    const std::string_view atom = trim_blanks(ucd.substr(0, end));
    ucd.remove_prefix(std::min(end + 1, ucd.size()));
    any = true;
    // Skipped before the count, so that the mark of a main column neither helps nor spoils the
    // match.
    if (equal_ignoring_ascii_case(atom, "meta.main")) continue;
    const bool wanted = std::any_of(atoms.begin(), atoms.end(), [atom](std::string_view a) {
      return equal_ignoring_ascii_case(atom, a);
    });
    // One foreign atom decides it: "arith.rate" makes the column a rate, whatever stands beside
    // it.
    if (!wanted) return false;
    ++matched;
  }
  // A UCD short of an atom fails on the count: "phot.mag" gives 1 against the 2 of {phot.mag,
  // em.opt.V}, which is why `magnitude_field` asks for the single atoms as well.
  return any && matched == atoms.size();
}

bool ucd_is(std::string_view ucd, std::string_view atom) { return ucd_atoms_are(ucd, {atom}); }

// A unit as written, its quotes dropped, its blanks made one and its letters small:
// "\"h:m:s\"" is "h:m:s", "deg  arcmin arcsec" is "deg arcmin arcsec".
std::string unit_key(std::string_view unit) {
  std::string key;
  for (const char c : unit) {
    if (c == '"') continue;
    if (c == ' ' || c == '\t') {
      // Leading blanks find `key` empty and later ones find a blank already there, so at most one
      // blank can be left at the end, which the `pop_back` below removes.
      if (!key.empty() && key.back() != ' ') key += ' ';
      continue;
    }
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

bool is_one_of(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// How the cells of an angle are written, by its unit; nothing for a unit not read.
std::optional<AngleCells> angle_cells(std::string_view unit, bool right_ascension) {
  // Degrees serve both angles, but hour units are read for right ascension alone: "h:m:s" on a
  // declination gives nothing, as does an empty unit, and `lay_out` then refuses the table.
  const std::string key = unit_key(unit);
  if (key == "deg") return AngleCells::kDegrees;
  if (right_ascension) {
    if (key == "h") return AngleCells::kHours;
    if (is_one_of(key, {"h:m:s", "h m s", "h min s", "hms"})) return AngleCells::kSexagesimal;
  } else if (is_one_of(key, {"d:m:s", "d m s", "deg arcmin arcsec", "dms"})) {
    return AngleCells::kSexagesimal;
  }
  return std::nullopt;
}

// The equinox J2000 however a frame writes it: "J2000", "J2000.0", "2000"; none
// written is J2000 too, as a COOSYS of FK5 has it.
bool is_j2000(std::string_view equinox) {
  equinox = trim_blanks(equinox);
  if (equinox.empty()) return true;
  if (equinox.front() == 'J') equinox.remove_prefix(1);
  const std::optional<double> year = parse_decimal(equinox);
  // The exact comparison holds because 2000 has an exact double: "J2000.0" loses its J and is read
  // as 2000.0.
  return year && *year == 2000.0;
}

}  // namespace

std::optional<std::string> MiriadeHeader::coosys(const char** attributes) {
  // COOSYS and GROUP elements share `frames_`, so they share one limit too.
  if (frames_.size() >= kMaxFrames) {
    return "more than " + std::to_string(kMaxFrames) + " COOSYS and GROUP elements";
  }
  // The initialisers go by position: reordering the members of `Frame` would change what each one
  // sets here.
  frames_.push_back(Frame{std::string(xml_attribute(attributes, "ID")),
                          std::string(xml_attribute(attributes, "system")),
                          std::string(xml_attribute(attributes, "equinox")),
                          {},
                          {},
                          false,
                          true});
  return std::nullopt;
}

std::optional<std::string> MiriadeHeader::start_group(const char** attributes) {
  if (frames_.size() >= kMaxFrames) {
    return "more than " + std::to_string(kMaxFrames) + " COOSYS and GROUP elements";
  }
  Frame group;
  group.id = xml_attribute(attributes, "ID");
  group.ref = xml_attribute(attributes, "ref");
  group.group = true;
  group.coordinate_system =
      ends_with_ignoring_ascii_case(xml_attribute(attributes, "utype"), "AstroCoordSystem");
  // Taken before the `push_back`, the size is the index the new group is about to get. An index
  // stays right when `frames_` grows, where a pointer might not.
  open_groups_.push_back(frames_.size());
  frames_.push_back(std::move(group));
  return std::nullopt;
}

void MiriadeHeader::end_group() {
  // Closes the group for `param` but leaves it in `frames_`, where references to it are looked up
  // later. An end with no group open does nothing.
  if (!open_groups_.empty()) open_groups_.pop_back();
}

// Each recorded value is overwritten by a later PARAM of the same key, whereas `ecliptic_stated_`
// once set is not taken back here.
void MiriadeHeader::param(const char** attributes) {
  const std::string key = param_key(xml_attribute(attributes, "name"));
  const std::string_view value = xml_attribute(attributes, "value");
  const std::string_view utype = xml_attribute(attributes, "utype");
  if (key == "targetname") target_name_ = value;
  if (key == "targetnumber") target_number_ = value;
  if (key == "targetothername") target_other_name_ = value;
  if (key == "timescale") time_scale_ = value;
  if (key == "frametype") frame_type_ = value;
  if (key == "coordinates" || key == "coordinatetype") coordinates_ = value;
  if ((key == "coordinates" || key == "coordinatetype" || key == "frametype" ||
       contains_ignoring_ascii_case(key, "plane")) &&
      contains_ignoring_ascii_case(value, "ecliptic")) {
    ecliptic_stated_ = true;
  }
  // Within the GROUPs of an STC coordinate system: its frame and equinox, which hold
  // for every group it is in; the system that coordinates name.
  const bool frame = key == "cooframe" || ends_with_ignoring_ascii_case(utype, "CoordRefFrame");
  const bool equinox = key == "equinox" || ends_with_ignoring_ascii_case(utype, ".Equinox");
  // The value goes to the whole chain of open groups, so a frame given in an inner group is also
  // found from the system around it. The first value that is not empty stays.
  for (const std::size_t index : open_groups_) {
    Frame& group = frames_[index];
    if (frame && group.system.empty()) group.system = value;
    if (equinox && group.equinox.empty()) group.equinox = value;
  }
  // Unlike the frame, the system that coordinates name belongs to the innermost group alone, and a
  // later one replaces it.
  if (!open_groups_.empty() && ends_with_ignoring_ascii_case(utype, "coord_system_id")) {
    frames_[open_groups_.back()].system_id = value;
  }
}

std::optional<std::string> MiriadeHeader::field(const char** attributes) {
  if (fields_.size() >= kMaxFields) {
    return "a table of more than " + std::to_string(kMaxFields) + " fields";
  }
  // Fields are kept in the order declared: the index here is the column number that `lay_out`
  // hands out.
  fields_.push_back(Field{
      std::string(xml_attribute(attributes, "ID")), std::string(xml_attribute(attributes, "name")),
      std::string(xml_attribute(attributes, "ucd")), std::string(xml_attribute(attributes, "unit")),
      std::string(xml_attribute(attributes, "ref"))});
  return std::nullopt;
}

// Must come before a table's own fields and target parameters: fields left from the table before
// would shift every column index and make UCDs ambiguous.
void MiriadeHeader::start_table() {
  fields_.clear();
  target_name_.clear();
  target_number_.clear();
  target_other_name_.clear();
}

ObjectNames MiriadeHeader::target_names() const {
  ObjectNames names;
  names.add_printed(target_name_);
  names.add_printed(target_number_);
  if (!target_number_.empty() && !target_name_.empty()) {
    // Number and name together are a third spelling: "1" and "Ceres" also give "1 Ceres".
    names.add_printed(target_number_ + " " + target_name_);
  }
  names.add(target_other_name_);
  names.add_printed(target_other_name_);
  return names;
}

std::string MiriadeHeader::target() const {
  if (!target_name_.empty()) return target_name_;
  if (!target_number_.empty()) return target_number_;
  if (!target_other_name_.empty()) return target_other_name_;
  return "a target without a name";
}

const MiriadeHeader::Frame* MiriadeHeader::frame_named(std::string_view id) const {
  // Needed because frames without an ID are stored with an empty one: an empty reference would
  // otherwise find the first of them. Where two frames share an ID, the earlier wins. The pointer
  // holds until `frames_` next changes.
  if (id.empty()) return nullptr;
  for (const Frame& frame : frames_) {
    if (frame.id == id) return &frame;
  }
  return nullptr;
}

// The frame of a field: the COOSYS its ref names; or the STC coordinates it names, whose
// coordinate system is the one they point to, else the only one the answer gives; or,
// with no ref, the only COOSYS.
std::optional<MiriadeHeader::Frame> MiriadeHeader::frame_of(const Field& field) const {
  // With no ref, a single COOSYS can be meant; with two, choosing one would be a guess, so the
  // field has no frame.
  if (field.ref.empty()) {
    const Frame* only = nullptr;
    for (const Frame& frame : frames_) {
      if (frame.group) continue;
      if (only != nullptr) return std::nullopt;
      only = &frame;
    }
    if (only == nullptr) return std::nullopt;
    return *only;
  }
  const Frame* frame = frame_named(field.ref);
  // The limit ends a ring of references, such as A pointing to B and B back to A, which would
  // otherwise be followed for ever.
  for (int hop = 0; frame != nullptr && hop < kMaxFrameHops; ++hop) {
    // A COOSYS ends the search whatever it holds; a group does so once it has a system of its own.
    if (!frame->group || !frame->system.empty()) return *frame;
    // The group's `ref` is tried first, then the system it names. A group pointing to itself
    // counts as having no `ref`, so that the second way still gets its turn.
    const Frame* next = frame->ref != frame->id ? frame_named(frame->ref) : nullptr;
    if (next == nullptr) next = frame_named(frame->system_id);
    if (next == nullptr) break;
    frame = next;
  }
  // A ref that names nothing is refused here and does not fall back on the answer's only system;
  // that is left to groups whose pointers led to no system.
  if (frame == nullptr || !frame->group) return std::nullopt;
  const Frame* only = nullptr;
  for (const Frame& system : frames_) {
    if (!system.group || !system.coordinate_system || system.system.empty()) continue;
    if (only != nullptr) return std::nullopt;
    only = &system;
  }
  if (only == nullptr) return std::nullopt;
  return *only;
}

std::optional<std::size_t> MiriadeHeader::field_of_ucd(std::string_view ucd,
                                                       const std::string* ref) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (ucd_is(fields_[i].ucd, ucd)) found.push_back(i);
  }
  // `ref` settles a tie and is no condition: a single match is taken whatever its ref. With two
  // declinations of refs "a" and "b" and a right ascension of ref "a", the first is chosen.
  if (found.size() > 1 && ref != nullptr) {
    std::erase_if(found, [&](std::size_t i) { return fields_[i].ref != *ref; });
  }
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

std::optional<std::size_t> MiriadeHeader::field_named(
    std::initializer_list<std::string_view> names) const {
  // The order of `names` is the order of preference, ahead of column order: "mv" in column 9 beats
  // "vmag" in column 3. The names must be written as `param_key` gives them.
  for (const std::string_view name : names) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (param_key(fields_[i].name) == name) return i;
    }
  }
  return std::nullopt;
}

// The apparent magnitude: the field so named, else the only one whose UCD says it is a
// magnitude in V, or a magnitude of no band.
std::optional<std::size_t> MiriadeHeader::magnitude_field() const {
  if (const std::optional<std::size_t> named = field_named({"mv", "vmag"})) return named;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string& ucd = fields_[i].ucd;
    if (ucd_atoms_are(ucd, {"phot.mag", "em.opt.V"}) || ucd_is(ucd, "phot.mag") ||
        ucd_is(ucd, "em.opt.V")) {
      // Two candidates give none. The layout can do without a magnitude, so this refuses nothing.
      if (found) return std::nullopt;
      found = i;
    }
  }
  return found;
}

bool MiriadeHeader::any_field_with_ucd(std::string_view prefix) const {
  return std::any_of(fields_.begin(), fields_.end(), [prefix](const Field& field) {
    // Looks at the start of the whole UCD, not at its atoms, so "pos.az" also finds
    // "pos.az.azi;meta.main".
    return starts_with_ignoring_ascii_case(trim_blanks(field.ucd), prefix);
  });
}

std::string MiriadeHeader::without_equatorial_position() const {
  std::string holds = "coordinates";
  if (any_field_with_ucd("pos.cartesian")) {
    holds = "rectangular coordinates (X, Y, Z)";
  } else if (any_field_with_ucd("pos.az")) {
    holds = "local coordinates (azimuth, elevation)";
  } else if (any_field_with_ucd("pos.eq.ha")) {
    holds = "hour-angle coordinates (hour angle, declination)";
  } else if (!coordinates_.empty()) {
    holds = "coordinates '" + one_line_reason(coordinates_) + "'";
  }
  return "the answer holds " + holds +
         ", not equatorial RA and Dec: ask Miriade for spherical equatorial coordinates "
         "(-tcoor=1)";
}

// The checks run from date to time scale, plane, position, frame and unit, and the first to fail
// gives the reason. The order matters: `ra`, `dec` and their frames are dereferenced further down
// on the strength of the earlier returns.
std::variant<MiriadeLayout, std::string> MiriadeHeader::lay_out() const {
  std::optional<std::size_t> date;
  for (std::size_t i = 0; i < fields_.size() && !date; ++i) {
    const Field& field = fields_[i];
    // The name is compared without regard to case, the ID exactly, and either needs the UCD of an
    // epoch as well. The first such field is taken.
    if ((equal_ignoring_ascii_case(field.name, "Date") || field.id == "epoch" ||
         field.id == "date") &&
        ucd_is(field.ucd, "time.epoch")) {
      date = i;
    }
  }
  if (!date) return std::string("a table without its Date field (time.epoch)");
  // An answer that states no time scale passes as UTC.
  if (!time_scale_.empty() && !equal_ignoring_ascii_case(time_scale_, "UTC")) {
    return "dates in " + one_line_reason(time_scale_) +
           ", not UTC: ask Miriade for UTC (-tscale=UTC)";
  }
  const std::optional<std::size_t> ra = field_of_ucd("pos.eq.ra", nullptr);
  // The right ascension's ref is handed on so that, among several declinations, the one of the
  // same frame is paired with it.
  const std::optional<std::size_t> dec =
      field_of_ucd("pos.eq.dec", ra ? &fields_[*ra].ref : nullptr);
  const std::optional<Frame> ra_frame = ra ? frame_of(fields_[*ra]) : std::nullopt;
  const std::optional<Frame> dec_frame = dec ? frame_of(fields_[*dec]) : std::nullopt;
  const auto ecliptic = [](const std::optional<Frame>& frame) {
    return frame && starts_with_ignoring_ascii_case(trim_blanks(frame->system), "ecl");
  };
  // Comes before the test for missing columns: an ecliptic answer may have no RA or Dec at all,
  // and would then get the less exact reason.
  if (ecliptic_stated_ || ecliptic(ra_frame) || ecliptic(dec_frame) ||
      any_field_with_ucd("pos.ecliptic")) {
    return std::string(
        "the answer holds ecliptic coordinates, not equatorial RA and Dec: ask Miriade for "
        "the equator as the reference plane (-rplane=1)");
  }
  if (!ra || !dec) return without_equatorial_position();
  // ICRS is accepted without a look at its equinox; FK5 must be of J2000, which an empty equinox
  // counts as.
  const auto equatorial_j2000 = [](const std::optional<Frame>& frame) {
    if (!frame) return false;
    if (equal_ignoring_ascii_case(frame->system, "ICRS")) return true;
    return (equal_ignoring_ascii_case(frame->system, "eq_FK5") ||
            equal_ignoring_ascii_case(frame->system, "FK5")) &&
           is_j2000(frame->equinox);
  };
  if (!equatorial_j2000(ra_frame) || !equatorial_j2000(dec_frame)) {
    // The frame to blame is the declination's when the right ascension's is good, else the right
    // ascension's. It may be absent, hence the test before it is read.
    const std::optional<Frame>& other = equatorial_j2000(ra_frame) ? dec_frame : ra_frame;
    if (!other) return std::string("RA and Dec without their frame (a COOSYS)");
    std::string frame = one_line_reason(other->system);
    if (!other->equinox.empty()) frame += " " + one_line_reason(other->equinox);
    return "RA and Dec in the frame " + frame +
           ", not equatorial J2000: ask Miriade for astrometric J2000 (-teph=1)";
  }
  // A stated frame type must name J2000 and must not mention a date, so a text with both is
  // refused. None stated leaves the verdict to the frames above.
  if (!frame_type_.empty() && (!contains_ignoring_ascii_case(frame_type_, "J2000") ||
                               contains_ignoring_ascii_case(frame_type_, "date"))) {
    return "positions of the frame '" + one_line_reason(frame_type_) +
           "', not J2000: ask Miriade for astrometric J2000 (-teph=1)";
  }
  MiriadeLayout layout;
  const struct {
    std::size_t index;
    bool right_ascension;
    // A reference into `layout`, so the assignment in the loop fills `ra_cells` and `dec_cells`
    // directly.
    AngleCells& cells;
  } angles[] = {{*ra, true, layout.ra_cells}, {*dec, false, layout.dec_cells}};
  for (const auto& angle : angles) {
    const Field& field = fields_[angle.index];
    const std::optional<AngleCells> cells = angle_cells(field.unit, angle.right_ascension);
    if (!cells) {
      return "the field " + one_line_reason(field.name) + " in the unit '" +
             one_line_reason(field.unit) + "', not " + (angle.right_ascension ? "h:m:s" : "d:m:s") +
             " or deg";
    }
    angle.cells = *cells;
  }
  // The count covers all declared fields, including those the layout does not use.
  layout.fields = fields_.size();
  layout.date = *date;
  layout.ra = *ra;
  layout.dec = *dec;
  layout.magnitude = magnitude_field();
  layout.elongation = field_named({"elongation", "elong"});
  // The UCD is the second choice, and counts when exactly one field has it; otherwise the
  // elongation stays empty and the layout is still given.
  if (!layout.elongation) layout.elongation = field_of_ucd("pos.angDistance", nullptr);
  return layout;
}

}  // namespace quillmap
