// Internals of pcomb shared by its source files: checked arithmetic in 128-bit integers for the
// products and sums whose documented formulas would overflow the routine's own width.
#pragma once

#include <limits>
#include <string_view>

#include "eqa_stop.h"

namespace pcomb::detail {

using wide = __int128;

// a*b and a + b, stopping with `msg` when the exact value does not fit 128 bits.
inline wide mul_or_stop(wide a, wide b, std::string_view msg) {
  wide r;
  if (__builtin_mul_overflow(a, b, &r)) eqa::stop(msg);
  return r;
}
inline wide add_or_stop(wide a, wide b, std::string_view msg) {
  wide r;
  if (__builtin_add_overflow(a, b, &r)) eqa::stop(msg);
  return r;
}
// a as the integer type I, stopping with `msg` when it does not fit.
template <class I>
I narrow_or_stop(wide a, std::string_view msg) {
  if (a < std::numeric_limits<I>::min() || a > std::numeric_limits<I>::max()) eqa::stop(msg);
  return static_cast<I>(a);
}

}  // namespace pcomb::detail
