#ifndef QUILLMAP_SERVICES_HELD_ROWS_H_
#define QUILLMAP_SERVICES_HELD_ROWS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "listing/table_row.h"

namespace quillmap {

// The failure a reader met while it held rows, thrown once they are given: a
// LineFailure at `line`, or a Failure when `of_a_line` is false.
struct HeldFailure {
  std::string reason;
  std::uint64_t line = 0;
  bool of_a_line = true;
};

// The rows of an answer's first table, held before any is given so that an answer of
// several tables can be refused first, each with the number of its line. After
// `release` they are given in the order held, then the failure released with them is
// thrown, once; after that the holder is empty and gives nothing until it holds again.
// Past the bound: holding the `bound`-th row releases the rows, so a longer table is
// given as it is read (a reader that refuses such a table asks `full` first).
// The rows are kept in blocks that double in size, capped so that no more than
// `bound` rows are ever reserved: no row is moved once held, and a block is freed
// once its rows are given.
class HeldRows {
 public:
  explicit HeldRows(std::size_t bound) : bound_(bound) {}

  // Starts holding: the rows held from now on wait for `release`.
  void start() { state_ = State::kHolding; }
  // True from `start` until the rows are released (or dropped).
  bool holding() const { return state_ == State::kHolding; }
  // True when rows are held that are not yet given.
  bool empty() const { return given_ == held_; }
  // True when `bound` rows are held.
  bool full() const { return held_ >= bound_; }

  // Holds `row`, read at `line`; releases the rows once `bound` are held.
  void hold(const TableRow& row, std::uint64_t line);
  // The rows held are given next, in order; then `failure`, if any (a failure
  // released before stands).
  void release(std::optional<HeldFailure> failure = std::nullopt);
  // Forgets every row held and any failure: the table is refused, or was not the one.
  void drop();

  // After `release`, the next row held, its line set in `line`; once every row held
  // is given, throws the failure released with them, setting `line` to its line.
  // Nullptr when there is nothing to give. The row stays valid until the next call.
  const TableRow* next(std::uint64_t& line) {
    if (state_ != State::kGiving) return nullptr;
    return give(line);
  }

 private:
  enum class State { kIdle, kHolding, kGiving };
  struct Row {
    TableRow row;
    std::uint64_t line;
  };
  static constexpr std::size_t kFirstBlockRows = 64;

  const TableRow* give(std::uint64_t& line);

  std::size_t bound_;
  State state_ = State::kIdle;
  std::vector<std::vector<Row>> blocks_;
  std::size_t held_ = 0;   // rows held, given or not
  std::size_t given_ = 0;  // rows given
  std::size_t block_ = 0;  // the block the next row given stands in
  std::size_t place_ = 0;  // its place there
  std::optional<HeldFailure> failure_;
};

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_HELD_ROWS_H_
