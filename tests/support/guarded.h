// An output vector between guard cells: its own cells start as NaN, so that a cell the routine
// leaves unwritten shows, and two cells on each side hold a sentinel, so that a write beside the
// vector shows.  The routine may be handed the cells at any lower bound (from()), as a caller
// whose array starts elsewhere would hand them.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "eqa_array.h"

namespace test_support {

class guarded {
 public:
  // The cells lo..hi.
  guarded(eqa::index lo, eqa::index hi)
      : store_(static_cast<std::size_t>(eqa::bounds(lo, hi).extent() + 2 * pad), sentinel),
        v_(store_.data() + pad, eqa::bounds(lo, hi)) {
    v_.fill(std::numeric_limits<double>::quiet_NaN());
  }
  guarded(const guarded&) = delete;
  guarded& operator=(const guarded&) = delete;

  // The cells at their own bounds, and seen from lower bound lo.
  operator eqa::view<double, 1>() const { return v_; }  // NOLINT: passed where a view is taken
  eqa::view<double, 1> from(eqa::index lo) const { return v_.rebased({lo}); }
  double& operator()(eqa::index i) const { return v_(i); }

  // Every guard cell still holds the sentinel.
  bool intact() const {
    for (std::size_t k = 0; k < static_cast<std::size_t>(pad); ++k)
      if (store_[k] != sentinel || store_[store_.size() - 1 - k] != sentinel) return false;
    return true;
  }

 private:
  static constexpr eqa::index pad = 2;
  static constexpr double sentinel = -4321.0;
  std::vector<double> store_;
  eqa::view<double, 1> v_;
};

}  // namespace test_support
