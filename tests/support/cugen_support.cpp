/*
 * Builds the fixtures the generator's tests share: pbend difference weights, the pcoco conformal
 * grid of the fundamental triangle, a prepared solver stage and a closed-form symmetric field with
 * exact derivatives. solver_stage builds the grid and weights, then calls the cugen metric and
 * operator routines in a fixed order.
 */
#include "cugen_support.h"

#include <algorithm>
#include <cmath>

#include "cugen.h"
#include "pbend.h"
#include "pcoco.h"

namespace cugen_support {

weights stencil_weights(int norh) {
  weights w{eqa::array<double, 1>(norh), eqa::array<double, 1>({0, norh})};
  pbend::dif(norh, w.d);
  pbend::ddif(norh, w.dd);
  return w;
}

conformal_grid make_conformal_grid(int n) {
  eqa::array<double, 1> co1(55), co2(55);
  pcoco::set_cuco2(55, co1, co2);
  conformal_grid g{eqa::array<double, 3>(3, {0, n}, {0, n}), eqa::array<double, 4>(3, 2, {0, n}, {0, n})};
  const double dx = 0.5 / n;
  // Only the triangle ix >= iy is visited; cells with ix < iy are never written here.
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      std::array<double, 3> xc;
      // Value-initialized, so the vertex, which takes the map without derivatives, keeps zero
      // tangents.
      std::array<std::complex<double>, 3> vd{};
      if (ix == 0 && iy == 0)
        pcoco::cuztoc0(55, co1, co2, {0, 0}, xc);
      else
        pcoco::cuztoc0_d(55, co1, co2, {ix * dx, iy * dx}, xc, vd);
      for (int c = 0; c < 3; ++c) {
        g.xc(c + 1, ix, iy) = xc[static_cast<std::size_t>(c)];
        g.dxc(c + 1, 1, ix, iy) = vd[static_cast<std::size_t>(c)].real();  // vd = dv/dx - i dv/dy
        // The imaginary part holds -dv/dy, hence the sign flip.
        g.dxc(c + 1, 2, ix, iy) = -vd[static_cast<std::size_t>(c)].imag();
      }
    }
  return g;
}

// Members initialize in declaration order, so n is set before nb, the count of steps inside the
// vertex zone: n = 20 gives dx = 0.025 and nb = floor(6.0000002) = 6.
solver_stage::solver_stage(int n_)
    : n(n_),
      nb(static_cast<int>(std::floor(0.15000000596046448 / (0.5 / n_)))),
      w(stencil_weights(3)),
      dxcdz(3, 2, {0, n_}, {0, n_}),
      gco(2, 2, {0, n_}, {0, n_}),
      gcontra(2, 2, {0, n_}, {0, n_}),
      dacda({0, n_}, {0, n_}),
      sens({0, n_}, {0, n_}),
      div({0, n_}, {0, n_}),
      chi({0, n_}, {0, n_}),
      wb({0, nb}, {0, nb}),
      achi({0, nb}, {0, nb}),
      ddacdaz(2, {0, n_}, {0, n_}),
      hcontra(2, {0, n_}, {0, n_}) {
  const conformal_grid g = make_conformal_grid(n);
  // fmetric runs first because senslap is handed hcontra and gcontra, which fmetric also receives.
  cugen::fmetric(norh, n, w.d, w.dd, g.xc, dxcdz, dacda, gco, gcontra, ddacdaz, hcontra);
  cugen::senslap(norh, n, w.d, w.dd, hcontra, gcontra, sens);
  const double dx = 0.5 / n, rb = 0.15000000596046448;
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = std::max(1, iy); ix <= n; ++ix) {
      div(ix, iy) = 0.3 - std::log(dacda(ix, iy));
      chi(ix, iy) = 0.01 * std::sin(ix * 0.7 + iy * 0.3);
    }
  // In the vertex zone r is the distance from the vertex; the wbend argument is -1 at r = 0, 0 at
  // r = rb/2 and 1 at r = rb, and above 1 for off-axis cells beyond rb.
  for (int iy = 0; iy <= nb; ++iy)
    for (int ix = iy; ix <= nb; ++ix) {
      const double r = std::hypot(ix * dx, iy * dx);
      pbend::wbend((2 * r - rb) / rb, wb(ix, iy));
      achi(ix, iy) = 0.05 * r * r;
    }
}

namespace {
constexpr double two_pi = 6.283185307179586;
}

double symmetric_field(double x, double y) {
  const double cx = std::cos(two_pi * x), cy = std::cos(two_pi * y);
  return cx + cy + 0.5 * cx * cy;
}

std::array<double, 2> symmetric_field_gradient(double x, double y) {
  const double cx = std::cos(two_pi * x), cy = std::cos(two_pi * y);
  const double sx = std::sin(two_pi * x), sy = std::sin(two_pi * y);
  // Exact partials of symmetric_field, e.g. f_x = -2 pi sin(2 pi x)(1 + cos(2 pi y)/2).
  return {-two_pi * sx * (1 + 0.5 * cy), -two_pi * sy * (1 + 0.5 * cx)};
}

std::array<double, 3> symmetric_field_hessian(double x, double y) {
  const double cx = std::cos(two_pi * x), cy = std::cos(two_pi * y);
  const double sx = std::sin(two_pi * x), sy = std::sin(two_pi * y);
  const double k2 = two_pi * two_pi;
  // The middle entry is f_xy = (2 pi)^2 sin(2 pi x) sin(2 pi y)/2.
  return {-k2 * cx * (1 + 0.5 * cy), k2 * 0.5 * sx * sy, -k2 * cy * (1 + 0.5 * cx)};
}

}  // namespace cugen_support
