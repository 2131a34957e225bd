/*
 * Turns the JSON answer of JPL's SBDB service for one object into elements and names. The text is
 * first measured for size and nesting and only then parsed into a tree; the signature, the
 * service's own message, the orbit, the magnitudes and the names are read from that tree in turn.
 * Small helpers look up members and give nothing for one that is absent or of the wrong type, so
 * the reader decides in one place what is required. Those helpers return pointers into the tree,
 * which must outlive them.
 */
#include "elements/sbdb_elements.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/failure_and_stop.h"
#include "elements/elements_values.h"
#include "elements/object_choice.h"
#include "listing/table_row.h"

namespace quillmap {

namespace {

using nlohmann::json;

// Reads a JSON text without building it, only to find how deep it nests: a text too
// deep for the bound stops the read at its first level past it.
class DepthCheck : public nlohmann::json_sax<json> {
 public:
  // A callback that returns true lets the read go on. Plain values and keys do not change the
  // depth, so they are passed over.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  // Returning false ends the read at the first syntax error. A stop for depth does not come
  // through here, so the two flags tell the causes apart.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    malformed_ = true;
    return false;
  }

  bool too_deep() const { return too_deep_; }
  bool malformed() const { return malformed_; }

 private:
  // Objects and arrays count alike. A depth equal to kMaxSbdbDepth is still accepted; the next
  // level sets the flag, and the false result stops the read.
  bool enter() {
    if (++depth_ > kMaxSbdbDepth) too_deep_ = true;
    return !too_deep_;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool too_deep_ = false;
  bool malformed_ = false;
};

// The number a member gives, as a number or as the text of one; nothing for null,
// another type, or a text that is no number.
std::optional<double> number_of(const json& value) {
  // Both 0.5 and "0.5" give the same double, so callers need not know which way the service wrote
  // a value.
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return parse_real(value.get_ref<const std::string&>());
  return std::nullopt;
}

// The member `name` of `object` when it is of the type `check` tells, else nothing.
const json* member(const json& object, const char* name, bool (json::*check)() const noexcept) {
  // The object test comes first because a lookup by key is meant for objects; an array or a
  // discarded parse result gives nothing here. A member of the wrong type looks the same to the
  // caller as an absent one.
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  if (found == object.end() || !((*found).*check)()) return nullptr;
  return &*found;
}

const std::string* text_member(const json& object, const char* name) {
  const json* value = member(object, name, &json::is_string);
  return value ? &value->get_ref<const std::string&>() : nullptr;
}

// The values of a list of {"name": ..., "value": ...} by name.
class NamedValues {
 public:
  // The list is borrowed, not copied, and may be null when the answer has no such member; lookups
  // then find nothing.
  explicit NamedValues(const json* list) : list_(list) {}

  // The value named `name`, when it is present and a number.
  std::optional<double> number(const char* name) const {
    if (!list_) return std::nullopt;
    for (const json& entry : *list_) {
      const std::string* entry_name = text_member(entry, "name");
      if (entry_name && *entry_name == name) {
        const auto value = entry.is_object() ? entry.find("value") : entry.end();
        // The first entry with the name settles the result: if its value is absent or no number,
        // later entries of the same name are not tried.
        return value == entry.end() ? std::nullopt : number_of(*value);
      }
    }
    return std::nullopt;
  }

  // For elements the orbit cannot do without: the failure names the element, and covers a missing
  // list as well as a missing entry.
  double required(const char* name) const {
    const std::optional<double> value = number(name);
    if (!value)
      throw Failure(std::string("SBDB answer: orbit element '") + name + "' missing or no number");
    return *value;
  }

 private:
  const json* list_;
};

// The orbit's non-gravitational terms from "model_pars": A1, A2, A3 (au/d^2), DT (d),
// and the law's ALN, R0, NM, NN, NK where they differ from the standard one; zeros for
// a solution without them. A minor planet's law, where none is named, is the
// inverse-square one JPL fits its transverse term on.
NongravitationalParameters nongravitational_of(const NamedValues& pars, bool minor_planet) {
  NongravitationalParameters p;
  // Ties each name to the field it fills. The flag marks the names that describe how the force
  // varies with distance, apart from the sizes A1 to A3 and the delay DT. Fields whose names are
  // absent keep the defaults of NongravitationalParameters.
  const struct {
    const char* name;
    double* value;
    bool of_the_law;
  } fields[] = {{"A1", &p.a1, false},      {"A2", &p.a2, false},    {"A3", &p.a3, false},
                {"DT", &p.dt_days, false}, {"ALN", &p.alpha, true}, {"R0", &p.r0_au, true},
                {"NM", &p.m, true},        {"NN", &p.n, true},      {"NK", &p.k, true}};
  bool law_named = false;
  for (const auto& field : fields) {
    if (const std::optional<double> value = pars.number(field.name)) {
      *field.value = *value;
      law_named = law_named || field.of_the_law;
    }
  }
  // A minor planet with A2 alone gets the inverse-square law; if ALN or another law constant was
  // read as a number, the constants stay as filled above. A comet keeps the defaults.
  if (minor_planet && !law_named) take_inverse_square_law(p);
  return p;
}

// Runs before the tree is built, cheapest check first, so an oversized or deeply nested text is
// refused without taking memory for its values.
void check_shape(std::string_view text) {
  if (text.size() > kMaxSbdbAnswerBytes) {
    throw Failure("SBDB answer larger than " + std::to_string(kMaxSbdbAnswerBytes >> 20) +
                  " MiB: not one object's answer");
  }
  DepthCheck depth;
  // The last argument lets the read end after the first JSON value. Text that follows it is met by
  // the full parse later, which then gives a discarded value that fails the signature check.
  json::sax_parse(text, &depth, nlohmann::detail::input_format_t::json, false);
  // Depth is asked about first, since a read stopped for depth has not seen the rest of the text
  // and cannot say whether it is well formed.
  if (depth.too_deep()) {
    throw Failure("SBDB answer nested deeper than " + std::to_string(kMaxSbdbDepth) +
                  " levels: not one object's answer");
  }
  if (depth.malformed()) throw Failure("SBDB answer that is no JSON");
}

// Builds the reason from the service's message and, when the answer lists candidates, up to five
// of their names. It always throws, so the caller's code after it can rely on there being no
// message.
[[noreturn]] void fail_with_message(const json& answer, const std::string& message) {
  std::string reason = "SBDB: ";
  reason += one_line_reason(message);
  if (const json* list = member(answer, "list", &json::is_array)) {
    std::string names;
    std::size_t shown = 0;
    for (const json& entry : *list) {
      // An entry without a full name is shown by its primary designation; one with neither is
      // passed over.
      const std::string* name = text_member(entry, "name");
      if (!name) name = text_member(entry, "pdes");
      if (!name) continue;
      // Reached on the sixth entry that has a name: of eight named entries, five are shown and
      // "and 3 more" follows.
      if (shown == ObjectChoice::kNamedCandidates) {
        names += " and " + std::to_string(list->size() - shown) + " more";
        break;
      }
      if (shown++ != 0) names += ", ";
      names += one_line_reason(*name);
    }
    if (!names.empty()) reason += ": " + names;
  }
  throw Failure(reason);
}

}  // namespace

// A plain search of the raw text, so it costs no parse and can find the phrase anywhere; the
// reader is stricter and wants it at the start of the signature's source.
bool is_sbdb_answer(std::string_view text) {
  return text.find("NASA/JPL Small-Body Database") != std::string_view::npos;
}

NamedElements read_sbdb_elements(std::string_view text) {
  check_shape(text);
  // With exceptions turned off, a failed parse gives a discarded value instead of throwing, and
  // the lookups below find nothing in it.
  const json answer = json::parse(text, nullptr, false);
  const json* signature = member(answer, "signature", &json::is_object);
  const std::string* source = signature ? text_member(*signature, "source") : nullptr;
  if (!source || !source->starts_with("NASA/JPL Small-Body Database")) {
    throw Failure("not an SBDB API answer");
  }
  // Asked before the orbit, so that the service's own explanation is reported rather than a
  // missing orbit.
  if (const std::string* message = text_member(answer, "message")) {
    fail_with_message(answer, *message);
  }
  const json* orbit = member(answer, "orbit", &json::is_object);
  if (!orbit) throw Failure("SBDB answer without an orbit");
  // An absent equinox is accepted; one that is given must be J2000, as the angles are stored
  // without being turned to another frame.
  if (const std::string* equinox = text_member(*orbit, "equinox"); equinox && *equinox != "J2000") {
    throw Failure("SBDB answer: elements of equinox " + one_line_reason(*equinox) + ", not J2000");
  }
  // The epoch stands beside the list of elements, not in it. Testing for the key first matters:
  // at() would throw the library's own exception, not a Failure.
  const std::optional<double> epoch =
      orbit->contains("epoch") ? number_of(orbit->at("epoch")) : std::nullopt;
  if (!epoch) throw Failure("SBDB answer: orbit epoch missing or no number");
  const NamedValues values(member(*orbit, "elements", &json::is_array));

  NamedElements named;
  OrbitalElements& elements = named.elements;
  elements.epoch_jd_tdb = *epoch;
  elements.eccentricity = values.required("e");
  elements.inclination_deg = values.required("i");
  elements.ascending_node_deg = values.required("om");
  elements.argument_of_perihelion_deg = values.required("w");
  // The perihelion distance and time are taken as a pair; if either is missing, both are worked
  // out from a, n and ma. With a = 2, e = 0.25, ma = 90 and n = 0.5 the distance is 1.5 au and
  // perihelion falls 180 days before the epoch.
  if (values.number("q") && values.number("tp")) {
    elements.perihelion_distance_au = *values.number("q");
    elements.perihelion_time_jd_tdb = *values.number("tp");
  } else {
    const double a = values.required("a");
    const double n = values.required("n");
    // Must precede the conversion, which divides by n and needs an ellipse: n of 0 or an
    // eccentricity of 1 or more ends here.
    if (const std::optional<std::string> fault =
            mean_anomaly_form_fault(a, elements.eccentricity, n)) {
      throw Failure("SBDB answer: " + *fault);
    }
    const PerihelionForm form =
        perihelion_form(a, elements.eccentricity, values.required("ma"), elements.epoch_jd_tdb, n);
    elements.perihelion_distance_au = form.perihelion_distance_au;
    elements.perihelion_time_jd_tdb = form.perihelion_time_jd;
  }
  const NamedValues physical(member(answer, "phys_par", &json::is_array));
  // An absolute magnitude H is what marks the object as a minor planet for the choice of force
  // law, in step with the magnitude law chosen below.
  elements.nongravitational = nongravitational_of(
      NamedValues(member(*orbit, "model_pars", &json::is_array)), physical.number("H").has_value());
  if (const std::optional<std::string> fault = elements_fault(elements)) {
    throw Failure("SBDB answer: " + *fault);
  }

  // H wins when both kinds of magnitude are given. A comet needs M1 and K1 together, or it gets no
  // law. K1 is stored as it stands, whereas the G of a comet line is multiplied by 2.5: K1 = 10
  // matches G = 4.
  if (const std::optional<double> h = physical.number("H")) {
    elements.magnitude_law = OrbitalElements::MagnitudeLaw::kMinorPlanet;
    elements.absolute_magnitude = *h;
    elements.magnitude_slope = physical.number("G").value_or(kDefaultSlopeG);
  } else if (physical.number("M1") && physical.number("K1")) {
    elements.magnitude_law = OrbitalElements::MagnitudeLaw::kComet;
    elements.absolute_magnitude = *physical.number("M1");
    elements.magnitude_slope = *physical.number("K1");
  }

  // An answer without this member still gives its elements, with no names added.
  if (const json* object = member(answer, "object", &json::is_object)) {
    for (const char* name : {"fullname", "shortname", "des"}) {
      if (const std::string* text_value = text_member(*object, name)) {
        named.names.add_printed(*text_value);
      }
    }
    if (const json* alternatives = member(*object, "des_alt", &json::is_array)) {
      for (const json& alternative : *alternatives) {
        // An alternative may hold either key or both, and each text found becomes a name the
        // object answers to.
        for (const char* name : {"des", "pri"}) {
          if (const std::string* text_value = text_member(alternative, name)) {
            named.names.add_printed(*text_value);
          }
        }
      }
    }
  }
  // Set last, once all the names are in, so the elements and the names show the same designation.
  elements.designation = named.names.shown();
  return named;
}

}  // namespace quillmap
