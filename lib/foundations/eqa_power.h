// Integer powers by binary powering, for real and complex bases.
//
// ipow(x, k) multiplies in the squares x, x^2, x^4, ... for the set bits of |k| from the lowest
// up, so x^2 = x*x, x^3 = x*x^2 and x^4 = (x^2)^2; for k < 0 the reciprocal is taken last,
// 1/x^|k|.  ipow(x, 0) = 1.
#pragma once

namespace eqa {

template <class T>
T ipow(T x, int k) {
  unsigned m = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k);
  T r = (m & 1u) ? x : T(1);
  while ((m >>= 1) != 0) {
    x = x * x;
    if (m & 1u) r = r * x;
  }
  return k < 0 ? T(1) / r : r;
}

}  // namespace eqa
