// Truncated Taylor and Laurent series at a complex point, and their coefficients from samples
// on a circle about the origin.
//
// Coefficient arrays are indexed by power and passed as views that carry these lower bounds:
//   aco(1:n)            Taylor without constant term, w = sum_{k=1..n} aco(k) z^k
//   aco(0:n)            Taylor with constant term,    w = sum_{k=0..n} aco(k) z^k
//   fco(m:n), m <= 1    Laurent,                      w = sum_{k=m..n} fco(k) z^k
//   rco(m:n), qco(m:n)  split complex Laurent: the coefficient of z^k is rco(k) + i qco(k).
// The s-fold members use only one residue class of powers: 1 + j s from aco(1:n), j s from
// aco(0:n); the other entries are never read.  Results are w = value, wd = dw/dz and
// wdd = d2w/dz2.  Powers are formed by repeated multiplication and terms added as formed
// (Laurent members), or by a nested scheme in z^s (s-fold members).
//
// Generic names: `tay` covers tay, tayd, taydd, ctay*, tays*, ctays*; `tay0` the members with a
// constant term; `lau` the nine Laurent members; `tay_reset`, `tay0_reset` and `lau_reset` the
// coefficient routines of their families; `lauarr` the three radius tables; `cinvrt` and `conv1`
// the reversion and the truncated product.  All are overloads told apart by argument lists.
//
// The `tay0` and `tay0_reset` families (but not tay0s*) are deprecated: each call writes one
// line to standard output, then does its work.
#pragma once

#include "eqa_array.h"
#include "pkind.h"

namespace plau {

using dpc = pkind::dpc_t;
using rview = eqa::view<const double, 1>;
using cview = eqa::view<const dpc, 1>;

// ---- Laurent series, fco(m:n) with m <= 1 --------------------------------------------------
// Stop "In lau; lower index bound of coefficient array must be <= 1" when m > 1, and
// "In lau; upper index bound of coefficient array must be >= 0" when m <= 0 and n < 0 (the
// constant term fco(0) would lie outside the array).  z = 0 with m < 0 divides by zero.
void lau(int m, int n, rview fco, dpc z, dpc& w);
void laud(int m, int n, rview fco, dpc z, dpc& w, dpc& wd);
void laudd(int m, int n, rview fco, dpc z, dpc& w, dpc& wd, dpc& wdd);
void clau(int m, int n, cview fco, dpc z, dpc& w);
void claud(int m, int n, cview fco, dpc z, dpc& w, dpc& wd);
void claudd(int m, int n, cview fco, dpc z, dpc& w, dpc& wd, dpc& wdd);
// Coefficient of z^k is rco(k) + i qco(k); same checks.
void lau2(int m, int n, rview rco, rview qco, dpc z, dpc& w);
void lau2d(int m, int n, rview rco, rview qco, dpc z, dpc& w, dpc& wd);
void lau2dd(int m, int n, rview rco, rview qco, dpc z, dpc& w, dpc& wd, dpc& wdd);

// ---- Taylor series without constant term, aco(1:n): the Laurent members with m = 1 ---------
void tay(int n, rview aco, dpc z, dpc& w);
void tayd(int n, rview aco, dpc z, dpc& w, dpc& wd);
void taydd(int n, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);
void ctay(int n, cview aco, dpc z, dpc& w);
void ctayd(int n, cview aco, dpc z, dpc& w, dpc& wd);
void ctaydd(int n, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);

// ---- Taylor series with constant term, aco(0:n): deprecated, the Laurent members with m = 0 -
// Each call first writes " In tay0; deprecated routine: change name to lau and add 0 arg".
void tay0(int n, rview aco, dpc z, dpc& w);
void tay0d(int n, rview aco, dpc z, dpc& w, dpc& wd);
void tay0dd(int n, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);
void ctay0(int n, cview aco, dpc z, dpc& w);
void ctay0d(int n, cview aco, dpc z, dpc& w, dpc& wd);
void ctay0dd(int n, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);

// ---- s-fold series without constant term: aco(1 + j s), 1 + j s <= n -------------------------
// Stop "In tays; symmetry order must be >= 1" when s < 1 and
// "In tays; number of coefficients must be >= 1" when n < 1.
void tays(int n, int s, rview aco, dpc z, dpc& w);
void taysd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd);
void taysdd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);
void ctays(int n, int s, cview aco, dpc z, dpc& w);
void ctaysd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd);
void ctaysdd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);

// ---- s-fold series with constant term: aco(j s), j s <= n (not deprecated, writes nothing) ---
// Stop "In tay0s; symmetry order must be >= 1" when s < 1 and
// "In tay0s; number of coefficients must be >= 1" when n < 0.
void tay0s(int n, int s, rview aco, dpc z, dpc& w);
void tay0sd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd);
void tay0sdd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);
void ctay0s(int n, int s, cview aco, dpc z, dpc& w);
void ctay0sd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd);
void ctay0sdd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd);

// ---- Coefficients from samples ---------------------------------------------------------------
// zzf(0:nf-1) holds f(r e^{2 pi i j/nf}), j = 0..nf-1, on entry and its analysis transform
// bin(k) = (1/nf) sum_j zzf(j) e^{-2 pi i jk/nf} on return (pfft::zdfft).  Bin k carries
// a(k) r^k for 0 <= k < nf, bin nf + k the coefficient of the negative power k.  The
// coefficient of power i is bin(i)/r^i (its real part for real outputs), the scale factors being
// running products of 1/r.  The x members also return norm = (largest magnitude where no
// coefficient is expected) / (largest kept magnitude), both on the unscaled bins; a maximum over
// an empty range counts as -1.7976931348623157e+308.
// The period nf is checked by the transform; then nco >= nf stops with
// "In <family>; nco must be < nf" (family tay_reset, tay0_reset or lau_reset).
void tay_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co);
void tay_resetx(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co,
                double& norm);
void ctay_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co);
void ctay_resetx(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co,
                 double& norm);

// co(0:nco), co(0) the unscaled bin 0.  Deprecated: each call first writes
// " In tay0_reset; deprecated routine; use lau_reset and add 0 arg".
void tay0_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co);
void tay0_resetx(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co,
                 double& norm);
void ctay0_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co);
void ctay0_resetx(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co,
                  double& norm);

// co(lco:nco) from bin (i + nf) mod nf, scaled from r^(-lco) on.  Besides the nco check,
// lco < -nf stops with "In lau_reset; lco must be >= -nf".
void lau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co);
void lau_resetx(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co,
                double& norm);
void clau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co);
void clau_resetx(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co,
                 double& norm);
void lau2_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> rco,
                eqa::view<double, 1> qco);
void lau2_resetx(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> rco,
                 eqa::view<double, 1> qco, double& norm);

// ---- Truncation radii and sufficient degrees -------------------------------------------------
// arr(lco:nco) receives squared radii: truncating the series aco(lco:nco) after the power j is
// taken to be sufficient for relative accuracy eps (the dropped terms at most eps times the
// largest kept term) inside the squared radius arr(j).  Each radius is found by 8 bisection
// steps in log10 of the radius between the previous degree's last midpoint (eps^4 for the
// first degree) and 10, and is the upper end of the final bracket; coefficients not above eps^4
// count as eps^4.  So each radius lies in (eps^4, 10], at least 10^((1 + 255*4*log10 eps)/256)
// (the lowest upper end of 8 halvings), and arr(nco) = arr(nco - 1).
// The search runs in logarithms, but the terms and the squares are doubles:
// - arr(j), the radius squared, is subnormal for a radius below 2^-511 (1.5e-154) and 0 below
//   about 1.6e-162.  So eps^8 < arr(j) <= 100 with a normal arr(j) for eps above 2.5e-39; below
//   that a degree that needs so small a radius gets a subnormal entry, and below 2.5e-41 one of 0
//   (for eps = 1e-100: arr(0) = 0 for aco(0:1) = (0, 1), 3.2e-199 for aco(0:5) = 1).  lausuf
//   takes no point, not even 0, inside an entry of 0.
// - A term of a negative power i at a trial radius 10^lc, 10^(i lc + log10|aco(i)|), overflows to
//   infinity beyond about 1e308: the dropped tail then counts as too large and the radii of the
//   lowest degrees come out too small, down to the lowest upper end.  With unit coefficients this
//   starts where |lco + 1| (4 |log10 eps| - 1)/2 > 308: lco = -20 for eps below 4.3e-9 (arr(-20) =
//   1.2e-67 for 2.3e-17 at eps = 4e-9), lco = -3 below 4.9e-78.
// - A term below about 1e-323 is 0: where every dropped term is, while eps times the largest kept
//   term is smaller still (terms some 300 decades below 1), the tail counts as nothing and the
//   radius comes out too large (arr(0:1) = 3.2e-246 for aco(0:1) = (0, 1e-200) and eps = 1e-100,
//   where the same search in exact arithmetic ends at the radius 10^-299.75, whose square is 0).
// eps outside (0, 1) stops with "In lauarr; eps must be > 0 and < 1"; then nco < lco does
// nothing, and nco = lco sets arr(nco) to the cap 100.
void lauarr(int lco, int nco, double eps, rview aco, eqa::view<double, 1> arr);
// The same with complex moduli as magnitudes.
void clauarr(int lco, int nco, double eps, cview aco, eqa::view<double, 1> arr);
// The same with the magnitudes of rco(i) + i qco(i).
void lau2arr(int lco, int nco, double eps, rview rco, rview qco, eqa::view<double, 1> arr);

// A sufficient degree lb for the point z from the table arr(lco:nco) of lauarr: a bisection on
// the indices (truncating midpoint, at most 15 halvings) that stops once the bracket is at
// most 4 wide.  When arr increases with the degree, arr(lb) > |z|^2 and lb is at most 4 above
// the smallest such degree; lb = nco when no entry probed exceeds |z|^2, and at once when
// nco - lco <= 4.
void lausuf(int lco, int nco, rview arr, dpc z, int& lb);

// ---- Reversion and products of power series without constant term -------------------------
// z(1:m) such that t = sum_{i=1..m} z(i) w(t)^i to order m, for w(t) = sum_{k=1..m} w(k) t^k.
// Does nothing when m <= 0; stops with "In cinvrt; w(1) must not be zero" when w(1) = 0.
// z may be the same array as w: w is copied before z is written.
void dcinvrt(int m, rview w, eqa::view<double, 1> z);
// c(1:m), the product a b truncated after order m: c(n) = sum_{i+k=n} a(i) b(k), c(1) = 0.
// c may be the same array as a or b.  Does nothing when m <= 0.
void dconv1(int m, rview a, rview b, eqa::view<double, 1> c);

// ---- Generic names ---------------------------------------------------------------------------
inline void lau(int m, int n, rview fco, dpc z, dpc& w, dpc& wd) { laud(m, n, fco, z, w, wd); }
inline void lau(int m, int n, rview fco, dpc z, dpc& w, dpc& wd, dpc& wdd) { laudd(m, n, fco, z, w, wd, wdd); }
inline void lau(int m, int n, cview fco, dpc z, dpc& w) { clau(m, n, fco, z, w); }
inline void lau(int m, int n, cview fco, dpc z, dpc& w, dpc& wd) { claud(m, n, fco, z, w, wd); }
inline void lau(int m, int n, cview fco, dpc z, dpc& w, dpc& wd, dpc& wdd) { claudd(m, n, fco, z, w, wd, wdd); }
inline void lau(int m, int n, rview rco, rview qco, dpc z, dpc& w) { lau2(m, n, rco, qco, z, w); }
inline void lau(int m, int n, rview rco, rview qco, dpc z, dpc& w, dpc& wd) { lau2d(m, n, rco, qco, z, w, wd); }
inline void lau(int m, int n, rview rco, rview qco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  lau2dd(m, n, rco, qco, z, w, wd, wdd);
}

inline void tay(int n, rview aco, dpc z, dpc& w, dpc& wd) { tayd(n, aco, z, w, wd); }
inline void tay(int n, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { taydd(n, aco, z, w, wd, wdd); }
inline void tay(int n, cview aco, dpc z, dpc& w) { ctay(n, aco, z, w); }
inline void tay(int n, cview aco, dpc z, dpc& w, dpc& wd) { ctayd(n, aco, z, w, wd); }
inline void tay(int n, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { ctaydd(n, aco, z, w, wd, wdd); }
inline void tay(int n, int s, rview aco, dpc z, dpc& w) { tays(n, s, aco, z, w); }
inline void tay(int n, int s, rview aco, dpc z, dpc& w, dpc& wd) { taysd(n, s, aco, z, w, wd); }
inline void tay(int n, int s, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { taysdd(n, s, aco, z, w, wd, wdd); }
inline void tay(int n, int s, cview aco, dpc z, dpc& w) { ctays(n, s, aco, z, w); }
inline void tay(int n, int s, cview aco, dpc z, dpc& w, dpc& wd) { ctaysd(n, s, aco, z, w, wd); }
inline void tay(int n, int s, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { ctaysdd(n, s, aco, z, w, wd, wdd); }

inline void tay0(int n, rview aco, dpc z, dpc& w, dpc& wd) { tay0d(n, aco, z, w, wd); }
inline void tay0(int n, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { tay0dd(n, aco, z, w, wd, wdd); }
inline void tay0(int n, cview aco, dpc z, dpc& w) { ctay0(n, aco, z, w); }
inline void tay0(int n, cview aco, dpc z, dpc& w, dpc& wd) { ctay0d(n, aco, z, w, wd); }
inline void tay0(int n, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { ctay0dd(n, aco, z, w, wd, wdd); }
inline void tay0(int n, int s, rview aco, dpc z, dpc& w) { tay0s(n, s, aco, z, w); }
inline void tay0(int n, int s, rview aco, dpc z, dpc& w, dpc& wd) { tay0sd(n, s, aco, z, w, wd); }
inline void tay0(int n, int s, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { tay0sdd(n, s, aco, z, w, wd, wdd); }
inline void tay0(int n, int s, cview aco, dpc z, dpc& w) { ctay0s(n, s, aco, z, w); }
inline void tay0(int n, int s, cview aco, dpc z, dpc& w, dpc& wd) { ctay0sd(n, s, aco, z, w, wd); }
inline void tay0(int n, int s, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  ctay0sdd(n, s, aco, z, w, wd, wdd);
}

inline void tay_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co, double& norm) {
  tay_resetx(nf, nco, zzf, r, co, norm);
}
inline void tay_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co) {
  ctay_reset(nf, nco, zzf, r, co);
}
inline void tay_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co, double& norm) {
  ctay_resetx(nf, nco, zzf, r, co, norm);
}

inline void tay0_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co, double& norm) {
  tay0_resetx(nf, nco, zzf, r, co, norm);
}
inline void tay0_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co) {
  ctay0_reset(nf, nco, zzf, r, co);
}
inline void tay0_reset(int nf, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co, double& norm) {
  ctay0_resetx(nf, nco, zzf, r, co, norm);
}

inline void lau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> co,
                      double& norm) {
  lau_resetx(nf, lco, nco, zzf, r, co, norm);
}
inline void lau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co) {
  clau_reset(nf, lco, nco, zzf, r, co);
}
inline void lau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> rco,
                      eqa::view<double, 1> qco) {
  lau2_reset(nf, lco, nco, zzf, r, rco, qco);
}
inline void lau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<dpc, 1> co,
                      double& norm) {
  clau_resetx(nf, lco, nco, zzf, r, co, norm);
}
inline void lau_reset(int nf, int lco, int nco, eqa::view<dpc, 1> zzf, double r, eqa::view<double, 1> rco,
                      eqa::view<double, 1> qco, double& norm) {
  lau2_resetx(nf, lco, nco, zzf, r, rco, qco, norm);
}

inline void lauarr(int lco, int nco, double eps, cview aco, eqa::view<double, 1> arr) {
  clauarr(lco, nco, eps, aco, arr);
}
inline void lauarr(int lco, int nco, double eps, rview rco, rview qco, eqa::view<double, 1> arr) {
  lau2arr(lco, nco, eps, rco, qco, arr);
}
inline void cinvrt(int m, rview w, eqa::view<double, 1> z) { dcinvrt(m, w, z); }
inline void conv1(int m, rview a, rview b, eqa::view<double, 1> c) { dconv1(m, a, b, c); }

}  // namespace plau
