#ifndef QUILLMAP_SERVICES_MIRIADE_TARGETS_H_
#define QUILLMAP_SERVICES_MIRIADE_TARGETS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmap {

// The rows of one target a Miriade reader holds at most before it gives any: Miriade
// gives at most 5,000 dates a target.
inline constexpr std::size_t kMiriadeMaxHeldRows = 100'000;

// The targets met in a Miriade answer (VOTable or text), for the reasons that refuse
// it: the first kNamed by name, the others counted.
class MiriadeTargets {
 public:
  static constexpr std::size_t kNamed = 5;

  void add(const std::string& name);
  std::uint64_t count() const { return count_; }
  // "P/Encke, Ceres and 2 more", each name made fit for a reason.
  std::string list() const;
  // The refusal of a second table: of `object` when one was named, else of a second
  // target, naming those met.
  std::string several_tables(const std::optional<std::string>& object) const;
  // The refusal of an answer where `object` names none of the targets met.
  std::string none_named(const std::string& object) const;

 private:
  std::uint64_t count_ = 0;
  std::vector<std::string> named_;
};

// The refusal of a table of more than kMiriadeMaxHeldRows rows.
std::string miriade_too_many_rows();

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_TARGETS_H_
