#include "services/held_rows.h"

#include <algorithm>
#include <utility>

#include "base/failure_and_stop.h"

namespace quillmap {

void HeldRows::hold(const TableRow& row, std::uint64_t line) {
  if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
    const std::size_t doubled = blocks_.empty() ? kFirstBlockRows : 2 * blocks_.back().capacity();
    blocks_.emplace_back().reserve(std::max<std::size_t>(1, std::min(doubled, bound_ - held_)));
  }
  blocks_.back().push_back(Row{row, line});
  ++held_;
  if (full()) state_ = State::kGiving;
}

void HeldRows::release(std::optional<HeldFailure> failure) {
  if (failure && !failure_) failure_ = std::move(failure);
  state_ = State::kGiving;
}

void HeldRows::drop() {
  blocks_.clear();
  held_ = given_ = block_ = place_ = 0;
  failure_.reset();
  state_ = State::kIdle;
}

const TableRow* HeldRows::give(std::uint64_t& line) {
  if (given_ < held_) {
    if (place_ == blocks_[block_].size()) {
      // The rows of the block before were given, the last of them by the call before.
      std::vector<Row>().swap(blocks_[block_]);
      ++block_;
      place_ = 0;
    }
    const Row& held = blocks_[block_][place_++];
    ++given_;
    line = held.line;
    return &held.row;
  }
  std::optional<HeldFailure> failure = std::exchange(failure_, std::nullopt);
  drop();
  if (!failure) return nullptr;
  line = failure->line;
  if (failure->of_a_line) throw LineFailure(failure->reason);
  throw Failure(failure->reason);
}

}  // namespace quillmap
