// Internal to module pcoco: what the maps and set-ups of every solid share.
//
// Series: T(c, t) = c(1)*t + ... + c(m)*t^m with real c(1:m), so T(conj t) = conj T(t).
// Powers are principal: q^e = |q|^e * exp(i*e*arg q) with arg in [-pi, pi], an imaginary part of
// -0 on the negative real axis giving -pi; so where a series argument or value is meant to lie on
// the negative real axis from above, its imaginary part must be +0.0 (C++ mixed arithmetic such as
// `1.0 - z` can leave -0 where the arithmetic of the formulas leaves +0).
//
// Alternating refit: each series is sampled on the upper half (k = 0..120) of a circle of 240
// equally spaced points in its own variable t, with values taken from the other expansions;
// the two end samples are made real, the lower half is the mirror image, and the coefficients
// come back from a 240-point transform.  Pass B of a sweep uses the coefficients just refitted
// by pass A.
#pragma once

#include <array>
#include <complex>
#include <string_view>

#include "eqa_array.h"
#include "plau.h"

namespace pcoco::scheme {

using cplx = std::complex<double>;

inline constexpr int narc = 120;   // arc steps; the arc has narc + 1 points
inline constexpr int nsamp = 240;  // samples per circle in the series variable
inline constexpr int mmax = nsamp - 1;

// Stops with "In <routine>; m must lie in 1..239" unless 1 <= m <= 239.
void check_m(int m, std::string_view routine);

// The principal power q^e (q = 0 gives 0; the maps test |q| > 0 before they take a root).
inline cplx ppow(cplx q, double e) { return std::pow(q, e); }

inline cplx sq(cplx z) { return z * z; }
inline cplx pow4(cplx z) { return sq(sq(z)); }  // (z^2)^2
inline cplx pow3(cplx z) { return z * sq(z); }  // z*z^2

// Frame rotation M_a(w) = (a - w)/(1 + a*w): swaps 0 and a, its own inverse; its derivative is
// -(1 + a^2)/(1 + a*w)^2.
inline cplx mrot(double a, cplx w) { return (a - w) / (1.0 + a * w); }

// T(c, t).
inline cplx tval(int m, eqa::view<const double, 1> c, cplx t) {
  cplx w;
  plau::tay(m, c, t, w);
  return w;
}

// e^(i*k*step), k converted to double first.
inline cplx arc_unit(int k, double step) { return std::exp(cplx(0.0, static_cast<double>(k) * step)); }

// Zeroes co1(1:m), co2(1:m) and copies the first min(m, 9) starting values, widened.
void start(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2, const std::array<float, 9>& tco1,
           const std::array<float, 9>& tco2);

using arc_values = std::array<cplx, narc + 1>;

// Makes ww(0) and ww(120) real, completes ww(240 - k) = conj ww(k) and refits co(1:m) from the
// 240 samples of T(co, t) at t = r*e^(2*pi*i*j/240).
void refit(int m, const arc_values& ww, double r, eqa::view<double, 1> co);

// nit sweeps: pass A samples T(co1, .) by a(k, co1, co2) for k = 0..120 and refits co1 on the
// circle of radius r1; pass B samples T(co2, .) by b(k, co1, co2) with the new co1 and refits co2
// on the circle of radius r2.
template <class PassA, class PassB>
void alternate(int m, int nit, eqa::view<double, 1> co1, eqa::view<double, 1> co2, double r1, double r2,
               PassA a, PassB b) {
  const eqa::view<const double, 1> c1 = co1, c2 = co2;
  arc_values ww;
  for (int it = 0; it < nit; ++it) {
    for (int k = 0; k <= narc; ++k) ww[k] = a(k, c1, c2);
    refit(m, ww, r1, co1);
    for (int k = 0; k <= narc; ++k) ww[k] = b(k, c1, c2);
    refit(m, ww, r2, co2);
  }
}

}  // namespace pcoco::scheme
