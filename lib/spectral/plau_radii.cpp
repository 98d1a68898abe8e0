// Truncation radii of Laurent series and the sufficient degree for a point.
//
// All the radius work is in log10 of the radius rho: the term of power i of a series with
// coefficient magnitude |a(i)| is 10^(i lc + log10|a(i)|) at rho = 10^lc.  Truncation after
// power j is sufficient at rho when the dropped tail sum_{i>j} |a(i)| rho^i is at most eps times
// the largest kept term; the ratio of the two grows with rho, so bisection finds the radius.
#include <algorithm>
#include <cmath>

#include "eqa_stop.h"
#include "plau.h"

namespace plau {

namespace {

using eqa::index;

// Squared truncation radii from the coefficient magnitudes mag(i), i = lco..nco.
template <class Mag>
void lauarr_t(int lco, int nco, double eps, const Mag& mag, eqa::view<double, 1> arr) {
  // Written to also refuse a NaN eps.
  if (!(eps > 0.0 && eps < 1.0)) eqa::stop("In lauarr; eps must be > 0 and < 1");
  if (nco < lco) return;
  constexpr int nit = 8;
  constexpr double ten = 10.0;
  const double leps = std::log10(eps);
  const double leps4 = 4.0 * leps;
  const double floor4 = std::pow(ten, leps4);  // eps^4, as that power of ten

  // Logarithms of the magnitudes; a negligible coefficient counts as eps^4.
  eqa::array<double, 1> laco({lco, nco}), lterms({lco, nco}), terms({lco, nco});
  for (index i = lco; i <= nco; ++i) {
    const double absaco = mag(i);
    laco(i) = absaco > floor4 ? std::log10(absaco) : leps4;
  }

  // The bracket of each degree starts at the last midpoint tried for the degree before.
  double lc = leps4;
  for (index j = lco; j < nco; ++j) {
    double la = lc;
    double lb = 1.0;
    for (int it = 0; it < nit; ++it) {
      lc = (la + lb) * 0.5;
      for (index i = lco; i <= nco; ++i) {
        lterms(i) = static_cast<double>(i) * lc + laco(i);
        terms(i) = std::pow(ten, lterms(i));
      }
      double sumterms = 0.0;
      for (index i = j + 1; i <= nco; ++i) sumterms = sumterms + terms(i);
      const double lsumterms = std::log10(sumterms);
      double maxlterms = lterms(lco);
      for (index i = lco + 1; i <= j; ++i) maxlterms = std::max(maxlterms, lterms(i));
      const double lratio = lsumterms - leps - maxlterms;
      if (lratio > 0.0) {
        lb = lc;  // the dropped tail exceeds eps times the largest kept term
      } else {
        la = lc;
      }
    }
    arr(j) = std::pow(ten, lb);
  }
  // The last degree drops nothing; it takes its neighbour's radius, or the search cap 10 when
  // it is the only degree.
  arr(nco) = nco > lco ? arr(nco - 1) : ten;
  for (index i = lco; i <= nco; ++i) arr(i) = arr(i) * arr(i);
}

}  // namespace

void lauarr(int lco, int nco, double eps, rview aco, eqa::view<double, 1> arr) {
  lauarr_t(
      lco, nco, eps, [&](index i) { return std::abs(aco(i)); }, arr);
}
void clauarr(int lco, int nco, double eps, cview aco, eqa::view<double, 1> arr) {
  lauarr_t(
      lco, nco, eps, [&](index i) { return std::abs(aco(i)); }, arr);
}
void lau2arr(int lco, int nco, double eps, rview rco, rview qco, eqa::view<double, 1> arr) {
  lauarr_t(
      lco, nco, eps, [&](index i) { return std::abs(dpc(rco(i), qco(i))); }, arr);
}

void lausuf(int lco, int nco, rview arr, dpc z, int& lb) {
  constexpr int nit = 15;
  const double ax = z.imag() * z.imag() + z.real() * z.real();
  // Indices in 8 bytes, so that la + lb cannot overflow; the midpoint truncates toward zero.
  index la = lco, hi = nco;
  for (int it = 0; it < nit; ++it) {
    const index lc = (la + hi) / 2;
    if (hi - la <= 4) break;
    if (ax >= arr(lc)) {
      la = lc;
    } else {
      hi = lc;
    }
  }
  lb = static_cast<int>(hi);
}

}  // namespace plau
