#include "cugen_support.h"

#include <cmath>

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
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      std::array<double, 3> xc;
      std::array<std::complex<double>, 3> vd{};
      if (ix == 0 && iy == 0)
        pcoco::cuztoc0(55, co1, co2, {0, 0}, xc);
      else
        pcoco::cuztoc0_d(55, co1, co2, {ix * dx, iy * dx}, xc, vd);
      for (int c = 0; c < 3; ++c) {
        g.xc(c + 1, ix, iy) = xc[static_cast<std::size_t>(c)];
        g.dxc(c + 1, 1, ix, iy) = vd[static_cast<std::size_t>(c)].real();   // vd = dv/dx - i dv/dy
        g.dxc(c + 1, 2, ix, iy) = -vd[static_cast<std::size_t>(c)].imag();
      }
    }
  return g;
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
  return {-two_pi * sx * (1 + 0.5 * cy), -two_pi * sy * (1 + 0.5 * cx)};
}

std::array<double, 3> symmetric_field_hessian(double x, double y) {
  const double cx = std::cos(two_pi * x), cy = std::cos(two_pi * y);
  const double sx = std::sin(two_pi * x), sy = std::sin(two_pi * y);
  const double k2 = two_pi * two_pi;
  return {-k2 * cx * (1 + 0.5 * cy), k2 * 0.5 * sx * sy, -k2 * cy * (1 + 0.5 * cx)};
}

}  // namespace cugen_support
