// Area normalisers of the pseudo-time levels and the stretched coordinate of the vertex zone.
#include <cmath>
#include <vector>

#include "cugen.h"
#include "cugen_internal.h"
#include "eqa_power.h"

namespace cugen {

namespace {
constexpr double ngr = 48;                            // copies of the fundamental triangle on the sphere
constexpr double one_over_4pi = 0.07957747154594767;  // 1/(4 pi)
}  // namespace

void bigaints(int n, int ns, double kay0, double gamma, double tau, eqa::view<const double, 1> arint,
              eqa::view<const double, 1> ajac0, eqa::view<const double, 2> wwb,
              eqa::view<const double, 2> jac0, double& biga, double& dbar, double& kay) {
  const double dx = 0.5 / n;
  const double dxx = dx * dx;
  const double tauc = 1 - tau;
  const double gammac = 1 - gamma;
  const double p = (1 - tau * gamma) / gammac;
  const double kay0s = kay0 * kay0;

  // The analytic part of the vertex zone, ring by ring.
  double area = 0, darea = 0;
  for (int is = 1; is <= ns; ++is) {
    const double ajac0tauc = std::pow(ajac0(is), tauc);
    area = area + arint(is) * ajac0tauc;
    darea = darea + ajac0tauc * std::log(ajac0(is)) * arint(is);
  }
  biga = area;
  double dbigadt = 0 - darea;

  // The grid part, every triangle point but the vertex.
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy > 1 ? iy : 1; ix <= n; ++ix) {
      const double jac0tauc = std::pow(jac0(ix, iy), tauc);
      const double t = jac0tauc * wwb(ix, iy) * dxx;
      biga = biga + t;
      dbigadt = dbigadt - std::log(jac0(ix, iy)) * t;
    }
  biga = biga * ngr * one_over_4pi;
  dbigadt = dbigadt * ngr * one_over_4pi;
  dbar = 0 - dbigadt / biga;
  kay = std::sqrt(std::pow(kay0s, tauc) / (gammac * biga * p));
}

void rtos(int nq, double rb, double r, double& ww, double& s) {
  s = std::pow(r / rb, 1.0 / nq);
  ww = detail::smooth_step(((r + r) - rb) / rb);
}

void stor(int nq, double rb, double s, double& ww, double& r, double& drds) {
  r = eqa::ipow(s, nq) * rb;
  drds = eqa::ipow(s, nq - 1) * (nq * rb);
  ww = detail::smooth_step((2 * r - rb) / rb);
}

}  // namespace cugen
