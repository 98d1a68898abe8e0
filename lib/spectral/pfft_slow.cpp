// Direct (slow) transforms of any period, and evaluation of a spectrum between its samples.
#include <cmath>

#include "eqa_stop.h"
#include "pfft.h"
#include "pietc.h"

namespace pfft {

namespace {

// The angle step 2 pi/n: the 8-byte quotient, rounded to 4 bytes for float.
template <class T>
T angle_step(int n) {
  return static_cast<T>(pietc::pi2 / n);
}

// sum_i x(i) exp(+-2 pi i ik/n) for every k, by table lookup of cos and sin(2 pi m/n) at the
// phase m = (i*k) mod n.  The phase is carried as a running sum, so i*k is never formed (it
// overflows a 4-byte integer from n = 46341 on).  Synthesis: "+" sign, unscaled; analysis: "-"
// sign, scaled by 1/n.
template <class T, bool Analysis>
void sft(int n, eqa::view<T, 1> rb, eqa::view<T, 1> qb) {
  if (n <= 0) return;  // nothing to transform
  const eqa::bounds all{0, n - 1};
  eqa::array<T, 1> ra(all), qa(all), wc(all), ws(all);
  const T dang = angle_step<T>(n);
  for (int i = 0; i <= n - 1; ++i) {
    const T angle = static_cast<T>(i) * dang;
    wc(i) = std::cos(angle);
    ws(i) = std::sin(angle);
  }
  for (int k = 0; k <= n - 1; ++k) {
    T sr = 0, si = 0;  // ra(k), qa(k)
    int m = 0;
    for (int i = 0; i <= n - 1; ++i) {
      if constexpr (Analysis) {
        sr = sr + wc(m) * rb(i) + ws(m) * qb(i);
        si = si + wc(m) * qb(i) - ws(m) * rb(i);
      } else {
        sr = sr + wc(m) * rb(i) - ws(m) * qb(i);
        si = si + wc(m) * qb(i) + ws(m) * rb(i);
      }
      // m <- m + k, less n once it reaches n (m, k < n; written so that m + k is never formed
      // beyond n).
      if (m >= n - k)
        m -= n - k;
      else
        m += k;
    }
    ra(k) = sr;
    qa(k) = si;
  }
  if constexpr (Analysis) {
    const T rfac = static_cast<T>(1.0 / n);
    for (int k = 0; k <= n - 1; ++k) {
      rb(k) = rfac * ra(k);
      qb(k) = rfac * qa(k);
    }
  } else {
    for (int k = 0; k <= n - 1; ++k) {
      rb(k) = ra(k);
      qb(k) = qa(k);
    }
  }
}

// The trigonometric interpolant of a cfft spectrum: bins 0..K as frequencies 0..K (sign -),
// bins n-K..n-1 as frequencies -K..-1 (sign +), K = (n+1)/2 - 1; an even period's bin n/2
// belongs to neither.  A bin that is exactly zero is skipped, so that its exponential, which
// may overflow for large |y|, is never formed.
template <class T>
void dsfe_impl(int n, eqa::view<const T, 1> rb, eqa::view<const T, 1> qb, T x, T y, T& r, T& q, T& dr,
               T& dq) {
  if (n < 1) eqa::stop("In dsfe; n must be at least 1");
  r = 0;
  q = 0;
  dr = 0;
  dq = 0;
  const T rfac = static_cast<T>(1.0 / n);
  const int kmax = (n - 1) / 2;  // (n+1)/2 - 1, without forming n + 1
  for (int k = 0; k <= kmax; ++k) {
    const T fk = static_cast<T>(k);
    const T c = std::cos(fk * x), s = std::sin(fk * x);
    const T ey = fk * y;
    if (!(rb(k) == 0 && qb(k) == 0)) {
      const T e = std::exp(ey);
      const T rterm = (c * rb(k) + s * qb(k)) * e;
      const T qterm = (c * qb(k) - s * rb(k)) * e;
      r = r + rterm;
      q = q + qterm;
      if (k != 0) {
        dr = dr + fk * qterm;
        dq = dq - fk * rterm;
      }
    }
    if (k == 0) continue;
    const int l = n - k;
    if (!(rb(l) == 0 && qb(l) == 0)) {
      const T e = std::exp(-ey);
      const T rterm = (c * rb(l) - s * qb(l)) * e;
      const T qterm = (c * qb(l) + s * rb(l)) * e;
      r = r + rterm;
      q = q + qterm;
      dr = dr - fk * qterm;
      dq = dq + fk * rterm;
    }
  }
  r = r * rfac;
  q = q * rfac;
  dr = dr * rfac;
  dq = dq * rfac;
}

// The real interpolant of a packed spectrum: each pair of bins k, n-k gives
// 2 Re[(b(k) - i b(n-k)) exp(-i k x)]; the middle bin of an even period enters with half
// weight, and in the value only.
template <class T>
void hsfe_impl(int n, eqa::view<const T, 1> b, T x, T& r, T& dr) {
  if (n < 1) eqa::stop("In hsfe; n must be at least 1");
  const T rfac = static_cast<T>(2.0 / n);
  const T half = static_cast<T>(0.5);
  const int nh = n / 2;
  if (n % 2 == 0)
    r = (b(0) + b(nh) * std::cos(static_cast<T>(nh) * x)) * half;
  else
    r = b(0) * half;
  dr = 0;
  const int kmax = (n - 1) / 2;
  for (int k = 1; k <= kmax; ++k) {
    const T fk = static_cast<T>(k);
    const T c = std::cos(fk * x), s = std::sin(fk * x);
    r = r + c * b(k) - s * b(n - k);
    dr = dr - fk * (c * b(n - k) + s * b(k));
  }
  r = r * rfac;
  dr = dr * rfac;
}

}  // namespace

void scsft(int n, eqa::view<float, 1> rb, eqa::view<float, 1> qb) { sft<float, false>(n, rb, qb); }
void dcsft(int n, eqa::view<double, 1> rb, eqa::view<double, 1> qb) { sft<double, false>(n, rb, qb); }
void sdsft(int n, eqa::view<float, 1> rb, eqa::view<float, 1> qb) { sft<float, true>(n, rb, qb); }
void ddsft(int n, eqa::view<double, 1> rb, eqa::view<double, 1> qb) { sft<double, true>(n, rb, qb); }

void sdsfe(int n, eqa::view<const float, 1> rb, eqa::view<const float, 1> qb, float x, float y, float& r,
           float& q, float& dr, float& dq) {
  dsfe_impl(n, rb, qb, x, y, r, q, dr, dq);
}
void ddsfe(int n, eqa::view<const double, 1> rb, eqa::view<const double, 1> qb, double x, double y, double& r,
           double& q, double& dr, double& dq) {
  dsfe_impl(n, rb, qb, x, y, r, q, dr, dq);
}

void shsfe(int n, eqa::view<const float, 1> b, float x, float& r, float& dr) { hsfe_impl(n, b, x, r, dr); }
void dhsfe(int n, eqa::view<const double, 1> b, double x, double& r, double& dr) {
  hsfe_impl(n, b, x, r, dr);
}

}  // namespace pfft
