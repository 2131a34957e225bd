#ifndef QUILLMAP_SERVICES_MIRIADE_HEADER_H_
#define QUILLMAP_SERVICES_MIRIADE_HEADER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "designations/object_names.h"

namespace quillmap {

// How an angle is written in its cells.
enum class AngleCells {
  kSexagesimal,  // "h m s" or "d m s", in three words
  kDegrees,      // a decimal of degrees
  kHours,        // a decimal of hours
};

// Where a row's values stand among its cells, and how they are written.
struct MiriadeLayout {
  std::size_t fields = 0;
  std::size_t date = 0, ra = 0, dec = 0;
  AngleCells ra_cells = AngleCells::kSexagesimal;
  AngleCells dec_cells = AngleCells::kSexagesimal;
  std::optional<std::size_t> magnitude, elongation;
};

// What the header of a Miriade VOTable says of the positions of a table: the frames
// (COOSYS, and the STC coordinate systems given as GROUPs), the PARAMs that tell the
// time scale, the kind of coordinates and the target, and the FIELDs of the table. It is
// given the header's elements in their order and keeps no more than their attributes.
class MiriadeHeader {
 public:
  // Bounds that keep a hostile header from growing memory without end.
  static constexpr std::size_t kMaxFields = 4096;
  static constexpr std::size_t kMaxFrames = 1024;

  // Each returns the reason the answer cannot be read, if it is one.
  std::optional<std::string> coosys(const char** attributes);
  std::optional<std::string> start_group(const char** attributes);
  void end_group();
  void param(const char** attributes);
  std::optional<std::string> field(const char** attributes);
  // A new TABLE: its fields, target and parameters of its own begin empty.
  void start_table();

  // The layout of the table's rows, or the reason they cannot be read: positions that
  // are not equatorial RA and Dec of J2000 (ICRS, or FK5 of equinox J2000, in the frame
  // the RA field names), dates not in UTC, a field missing or of a unit not read.
  std::variant<MiriadeLayout, std::string> lay_out() const;

  // The names the table's target answers to (targetName, its number and other name).
  ObjectNames target_names() const;
  // The target as a reason names it.
  std::string target() const;

 private:
  struct Field {
    std::string id, name, ucd, unit, ref;
  };
  // A COOSYS, or an STC GROUP: a coordinate system (its frame given by a PARAM within
  // it or in a GROUP inside it), or coordinates that name one by `ref` or a PARAM.
  struct Frame {
    std::string id, system, equinox;
    std::string ref, system_id;  // a GROUP's pointers to its coordinate system
    bool group = false;
    bool coordinate_system = false;
  };

  const Frame* frame_named(std::string_view id) const;
  std::optional<Frame> frame_of(const Field& field) const;
  std::optional<std::size_t> field_of_ucd(std::string_view ucd, const std::string* ref) const;
  std::optional<std::size_t> field_named(std::initializer_list<std::string_view> names) const;
  std::optional<std::size_t> magnitude_field() const;
  bool any_field_with_ucd(std::string_view prefix) const;
  std::string without_equatorial_position() const;

  std::vector<Frame> frames_;
  std::vector<std::size_t> open_groups_;  // the GROUPs open, as indices in frames_
  std::vector<Field> fields_;
  std::string target_name_, target_number_, target_other_name_;
  std::string time_scale_, frame_type_, coordinates_;
  bool ecliptic_stated_ = false;
};

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_HEADER_H_
