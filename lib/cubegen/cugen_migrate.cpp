// Pseudo-time migration of the grid towards equal area, in double-intervals with a midpoint rule.
#include <cmath>
#include <iostream>
#include <string>

#include "cugen.h"
#include "cugen_internal.h"
#include "cugen_solver.h"
#include "eqa_format.h"
#include "eqa_stop.h"

namespace cugen {

namespace {

// Everything a stage needs besides its level and grid, allocated once per migration.
struct migration {
  int norh, n, nb, nouterit, ninnerit;
  double gamma, gammac, lkay0, aahelm, urc, dx;
  eqa::view<const double, 1> d, dd, dbar, kay, ps;
  eqa::view<const double, 2> ljac0;

  eqa::array<double, 2> wb, achi;  // zone (0:nb, 0:nb)
  eqa::array<double, 3> adchidxc;  // (1:3, 0:nb, 0:nb)
  eqa::array<double, 4> dxcdz, gco, gcontra;
  eqa::array<double, 2> dacda, div, sens, chi;
  eqa::array<double, 3> ddacdaz, hcontra, dchidxc;
  double bigc = 0;
  detail::solver_workspace solver;

  void allocate() {
    wb.allocate({0, nb}, {0, nb});
    achi.allocate({0, nb}, {0, nb});
    adchidxc.allocate(3, {0, nb}, {0, nb});
    dxcdz.allocate(3, 2, {0, n}, {0, n});
    gco.allocate(2, 2, {0, n}, {0, n});
    gcontra.allocate(2, 2, {0, n}, {0, n});
    dacda.allocate({0, n}, {0, n});
    div.allocate({0, n}, {0, n});
    sens.allocate({0, n}, {0, n});
    chi.allocate({0, n}, {0, n});
    ddacdaz.allocate(2, {0, n}, {0, n});
    hcontra.allocate(2, {0, n}, {0, n});
    dchidxc.allocate(3, {0, n}, {0, n});
    solver.prepare(n, norh, nb, d, dd);
  }

  // One stage at level l on grid x: the velocity of every point, left in dchidxc.
  void stage(int l, eqa::view<const double, 3> x) {
    const double dbart = dbar(l), kayt = kay(l), p = ps(l);
    // The closed-form vertex potential and its gradient; the face angle theta in [0, pi/4]
    // becomes the azimuth theta/gammac in [0, 60 degrees].
    achi(0, 0) = 0;
    for (int c = 1; c <= 3; ++c) adchidxc(c, 0, 0) = 0;
    for (int iy = 0; iy <= nb; ++iy)
      for (int ix = iy > 1 ? iy : 1; ix <= nb; ++ix) {
        const double r = detail::face_radius(ix, iy, dx);
        const double big_r = std::pow(r, p) * (gammac * kayt);
        const double theta = std::atan2(iy * dx, ix * dx);
        const double a = dbart * 0.5 - lkay0;
        const double q = gamma / gammac;
        achi(ix, iy) = big_r * big_r * (a - (std::log(r) - 1 / p) * q) * 0.5;
        const double v = big_r * (a - (std::log(r) - 1 / (2 * p)) * q);
        adchidxc(1, ix, iy) = v * std::cos(theta / gammac);
        adchidxc(2, ix, iy) = v * std::sin(theta / gammac);
        adchidxc(3, ix, iy) = 0;
      }

    fmetric(norh, n, d, dd, x, dxcdz, dacda, gco, gcontra, ddacdaz, hcontra);
    // The source always uses the log area element of the start grid.
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy > 1 ? iy : 1; ix <= n; ++ix) div(ix, iy) = dbart - ljac0(ix, iy);
    senslap(norh, n, d, dd, hcontra, gcontra, sens);
    solver.load_stage(aahelm, wb, achi, hcontra, gcontra, sens);
    detail::run_outerits(solver, nouterit, ninnerit, urc, achi, div, bigc, chi);
    fgradchi(norh, n, d, dxcdz, gcontra, chi, dchidxc);

    // Near the vertex the velocity blends into the closed form.
    for (int iy = 0; iy <= nb; ++iy)
      for (int ix = iy > 1 ? iy : 1; ix <= nb; ++ix)
        for (int c = 1; c <= 3; ++c)
          dchidxc(c, ix, iy) = adchidxc(c, ix, iy) * (1 - wb(ix, iy)) + dchidxc(c, ix, iy) * wb(ix, iy);
  }

  // to = normalised(from + velocity*step) at every triangle point, the vertex included.
  void move(eqa::view<const double, 3> from, double step, eqa::view<double, 3> to) const {
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) {
        double v[3];
        for (int c = 0; c < 3; ++c) v[c] = from(c + 1, ix, iy) + dchidxc(c + 1, ix, iy) * step;
        const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int c = 0; c < 3; ++c) to(c + 1, ix, iy) = v[c] / len;
      }
  }
};

}  // namespace

void migrate(int norh, int n, int ntau, int mtau, int nouterit, int ninnerit, double rb, double gamma,
             double kay0, double aahelm, double urc, eqa::view<const double, 1> d,
             eqa::view<const double, 1> dd, eqa::view<const double, 1> dbar, eqa::view<const double, 1> kay,
             eqa::view<const double, 1> ps, eqa::view<const double, 2> ljac0, eqa::view<double, 3> xca) {
  if (mtau % 2 != 0) eqa::stop("mtau must be even for a whole number of double-interval");
  // Levels 0..mtau-1 are read from the (0:ntau) tables, and the zone must lie inside the grid.
  if (mtau > ntau) eqa::stop("In migrate; mtau must not exceed ntau");
  std::cout << " Just inside migrate:\n";

  migration m{};
  m.norh = norh;
  m.n = n;
  m.nouterit = nouterit;
  m.ninnerit = ninnerit;
  m.gamma = gamma;
  m.gammac = 1 - gamma;
  m.lkay0 = std::log(kay0);
  m.aahelm = aahelm;
  m.urc = urc;
  m.dx = 0.5 / n;
  const double zone = std::floor(rb / m.dx);
  if (!(zone <= n)) eqa::stop("In migrate; vertex zone rb reaches beyond the grid");
  m.nb = zone < 0 ? -1 : static_cast<int>(zone);
  m.d = d;
  m.dd = dd;
  m.dbar = dbar;
  m.kay = kay;
  m.ps = ps;
  m.ljac0 = ljac0;
  m.allocate();

  for (int iy = 0; iy <= m.nb; ++iy)
    for (int ix = iy; ix <= m.nb; ++ix) {
      const double r = detail::face_radius(ix, iy, m.dx);
      m.wb(ix, iy) = detail::smooth_step((2 * r - rb) / rb);
    }
  const double dtau = 1.0 / ntau;
  const double dtau2 = 2 * dtau;

  eqa::array<double, 3> xcb(3, {0, n}, {0, n});
  for (int k = 1; k <= mtau / 2; ++k) {
    const int iatau = 2 * k - 2, ibtau = 2 * k - 1, ictau = 2 * k;
    std::cout << " Migrate, iatau,ibtau,ictau=" << eqa::fmt_i(iatau, 3) << eqa::fmt_i(ibtau, 3)
              << eqa::fmt_i(ictau, 3) << '\n';
    m.stage(iatau, xca);  // half step to the odd level
    m.move(xca, dtau, xcb);
    m.stage(ibtau, xcb);  // whole step with the midpoint velocity
    m.move(xca, dtau2, xca);
  }
}

}  // namespace cugen
