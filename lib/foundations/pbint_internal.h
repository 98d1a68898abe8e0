// Pieces shared by the weight routines of pbint's sources.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "eqa_array.h"

namespace pbint::detail {

// Scratch doubles that carry nothing between calls: on the stack for the small half-widths of
// practice, on the heap beyond.  Every element is written before it is read.
class scratch {
 public:
  explicit scratch(std::size_t n) {
    if (n <= small_.size()) {
      p_ = small_.data();
    } else {
      big_.resize(n);
      p_ = big_.data();
    }
  }
  double* data() { return p_; }

 private:
  std::array<double, 192> small_;
  std::vector<double> big_;
  double* p_;
};

// The cell xss(ia) <= x < xss(ib), ib = ia + 1, among the nodes ia..ib given, by bisection; x
// beyond them falls into the first or the last cell.  Needs ib > ia.
inline void find_cell(eqa::view<const double, 1> xss, double x, int& ia, int& ib) {
  while (ib - ia != 1) {
    const int ic = (ia + ib) / 2;
    if (xss(ic) > x) {
      ib = ic;
    } else {
      ia = ic;
    }
  }
}

}  // namespace pbint::detail
