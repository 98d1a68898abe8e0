// The parts of the conformal-map scheme that every solid shares.
#include <algorithm>
#include <string>

#include "eqa_stop.h"
#include "pcoco_scheme.h"

namespace pcoco::scheme {

// Stops with a message naming the calling routine unless 1 <= m <= mmax.
void check_m(int m, std::string_view routine) {
  if (m < 1 || m > mmax) eqa::stop("In " + std::string(routine) + "; m must lie in 1..239");
}

// Zeroes co(1..m), then copies at most nine starting values: m = 5 takes tco[0..4], while m = 20
// leaves co(10..20) at zero.
void start(int m, eqa::view<double, 1> co, const std::array<float, 9>& tco) {
  for (int i = 1; i <= m; ++i) co(i) = 0.0;
  for (int i = 1; i <= std::min(m, 9); ++i) co(i) = static_cast<double>(tco[static_cast<std::size_t>(i - 1)]);
}

void start(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2, const std::array<float, 9>& tco1,
           const std::array<float, 9>& tco2) {
  start(m, co1, tco1);
  start(m, co2, tco2);
}

void refit(int m, const arc_values& ww, double r, eqa::view<double, 1> co) {
  std::array<cplx, nsamp> zz;
  for (int k = 0; k <= narc; ++k) zz[static_cast<std::size_t>(k)] = ww[static_cast<std::size_t>(k)];
  // The arc's two end samples are their own mirror images, so they must be real.
  zz[0].imag(0.0);
  zz[narc].imag(0.0);
  // Mirrors samples 1..narc-1 as conjugates, so the series refitted at radius r has real
  // coefficients.
  for (int k = 1; k < narc; ++k)
    zz[static_cast<std::size_t>(nsamp - k)] = std::conj(zz[static_cast<std::size_t>(k)]);
  plau::tay_reset(nsamp, m, eqa::view<cplx, 1>(zz.data(), eqa::bounds{0, nsamp - 1}), r, co);
}

}  // namespace pcoco::scheme
