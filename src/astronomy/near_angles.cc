#include "astronomy/near_angles.h"

#include <cmath>
#include <cstddef>

namespace quillmap {

// Built on the first position precessed, so a run that precesses none never builds it.
const NodeTable& node_table() {
  static const NodeTable table = [] {
    NodeTable nodes;
    for (int k = kFirstNode; k <= kLastNode; ++k) {
      const double x = node_angle(k);
      nodes[static_cast<std::size_t>(k - kFirstNode)] = {std::sin(x), std::cos(x)};
    }
    return nodes;
  }();
  return table;
}

// Built on the first position precessed, as node_table is.
const TangentTable& tangent_table() {
  static const TangentTable table = [] {
    TangentTable nodes;
    for (int j = 0; j <= kTangentNodes; ++j) {
      nodes[static_cast<std::size_t>(j)] = std::atan(j * (1.0 / kTangentNodes));
    }
    return nodes;
  }();
  return table;
}

}  // namespace quillmap
