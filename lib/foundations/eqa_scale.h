// Power-of-two scaling that keeps sums of squares clear of overflow and underflow.
//
// The squares of values in [2^-k, 2^k] (k = 500 in double, 50 in float) are normal numbers of at
// most 2^2k, so up to 2^20 of them sum to a finite value with every digit the format holds.
// Outside that range the values are first scaled by 2^-e, e the exponent that brings the largest
// into [0.5, 1).  A power-of-two scaling is exact (short of values pushed among the subnormals,
// far below anything the sum keeps), so wherever the plain sum would have been safe, a quotient
// by the scaled norm or a comparison of scaled norms is bit for bit what the plain values give.
#pragma once

#include <cmath>
#include <type_traits>

namespace eqa {

// 2^-k and 2^k, the range of |values| whose squares are summed as they are.
template <class T>
constexpr T square_safe_low() {
  if constexpr (std::is_same_v<T, float>)
    return 0x1p-50f;
  else
    return 0x1p-500;
}
template <class T>
constexpr T square_safe_high() {
  if constexpr (std::is_same_v<T, float>)
    return 0x1p50f;
  else
    return 0x1p500;
}

// The scaling exponent e for values whose largest modulus is big, when the smallest value that
// must keep its digits is small (a threshold below big; big itself by default): 0 while both lie
// in the safe range, and for a big that is 0 or not finite; otherwise the exponent of big
// (frexp), so that big*2^-e lies in [0.5, 1).
template <class T>
int square_scale(T big, T small) {
  const T lo = square_safe_low<T>(), hi = square_safe_high<T>();
  if (big >= lo && big <= hi && small >= lo && small <= hi) return 0;
  if (!std::isfinite(big)) return 0;
  int e = 0;
  std::frexp(big, &e);
  return e;
}
template <class T>
int square_scale(T big) {
  return square_scale(big, big);
}

}  // namespace eqa
