// The run driver: checks the run parameters, builds the conformal start grid and everything the
// migration needs, migrates, and stores the result in the map table.
#include <cmath>
#include <complex>

#include "cugen.h"
#include "cugen_internal.h"
#include "eqa_stop.h"
#include "pbend.h"
#include "pcoco.h"
#include "peuc.h"

namespace cugen {

namespace {

// Named constants of the run.  Several are 4-byte values widened to double, and the widened
// value is the one used: rb alone decides that the vertex zone of a 40-interval grid has 12 rows.
constexpr int m_coefficients = 55;              // terms of the cube map's two series
constexpr int nq = 2;                           // vertex-zone stretch r = rb*s^nq
constexpr int ns = 20;                          // rings of the vertex zone
constexpr double ds = 0.05;                     // ring step of s
constexpr double rb = 0.15000000596046448;      // zone radius in face coordinates
constexpr double gamma = 0.25;                  // p(tau) = (1 - gamma*tau)/gammac
constexpr double aahelm = 0.10000000149011612;  // Helmholtz shift of the potential solve
constexpr double urc = 0.699999988079071;       // under-relaxation of the potential solve
constexpr double pio4 = 0.7853981633974483;     // angle of the triangle at the cube vertex

using vec3 = std::array<double, 3>;

void put(eqa::view<double, 3> g, int ix, int iy, const vec3& v) {
  for (int c = 0; c < 3; ++c) g(c + 1, ix, iy) = v[static_cast<std::size_t>(c)];
}

}  // namespace

void cucogen(int norh, int n, int ntau, int mtau, int nouterit, int ninnerit) {
  if (norh <= 0) eqa::stop("In cucogen; norh must be positive; suggest =3");
  if (n < 10) eqa::stop("In cucogen; n should not be less than 10, suggest =40");
  if (ntau % 2 != 0) eqa::stop("In cucogen; ntau must be even");
  if (ntau <= 0) eqa::stop("In cucogen; ntau must be positive; suggest =10 or 20");
  if (mtau % 2 != 0) eqa::stop("In cucogen; mtau must be even");
  if (mtau < 0) eqa::stop("In cucogen; mtau cannot be negative");
  if (mtau > ntau) eqa::stop("In cucogen; mtau must not exceed ntau");
  // A negative count would size the solver's offset history below its first entry.  A negative
  // ninnerit sizes nothing: like 0, it runs no sweep.
  if (nouterit < 0) eqa::stop("In cucogen; nouterit cannot be negative");

  const double dx = 0.5 / n;
  eqa::array<double, 1> d(norh), dd({0, norh});
  pbend::dif(norh, d);
  pbend::ddif(norh, dd);
  eqa::array<double, 1> co1(m_coefficients), co2(m_coefficients);
  pcoco::set_cuco2(m_coefficients, co1, co2);
  const double kay0 = std::pow(co1(1), 0.3333333333333333) * 2 * 1.3333333333333333;
  const double dtau = 1.0 / ntau;

  // Trapezoid weights of the triangle: halves on the sides, the corners by their angles.
  eqa::array<double, 2> w({0, n}, {0, n});
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) w(ix, iy) = 1;
  for (int i = 1; i <= n - 1; ++i) w(i, 0) = w(n, i) = w(i, i) = 0.5;
  w(0, 0) = 0.16666666666666666;
  w(n, 0) = 0.25;
  w(n, n) = 0.125;

  // The same weights times the zone blend inside the vertex zone.
  eqa::array<double, 2> wwb = w;
  for (int iy = 0; iy <= n && iy * dx < rb; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      const double r = detail::face_radius(ix, iy, dx);
      if (!(r < rb)) break;
      double wb, s;
      rtos(nq, rb, r, wb, s);
      wwb(ix, iy) = wb * w(ix, iy);
    }

  // Ring tables of the zone's analytic part.
  eqa::array<double, 1> arint(ns), ajac0(ns);
  for (int is = 1; is <= ns; ++is) {
    const double s = is * ds;
    double wb, r, drds;
    stor(nq, rb, s, wb, r, drds);
    arint(is) = r * pio4 * (1 - wb) * drds * ds;
    ajac0(is) = std::pow(r, 0.6666666666666666) * (kay0 * kay0);
  }

  // The conformal start grid and its finite-difference metric.
  eqa::array<double, 3> xc0s(3, {0, n}, {0, n});
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      vec3 xc;
      pcoco::cuztoc0(m_coefficients, co1, co2, std::complex<double>(ix * dx, iy * dx), xc);
      put(xc0s, ix, iy, xc);
    }
  eqa::array<double, 2> jac0({0, n}, {0, n}), ljac0({0, n}, {0, n});
  {
    eqa::array<double, 4> dxcdz(3, 2, {0, n}, {0, n}), gco(2, 2, {0, n}, {0, n}),
        gcontra(2, 2, {0, n}, {0, n});
    eqa::array<double, 3> ddacdaz(2, {0, n}, {0, n}), hcontra(2, {0, n}, {0, n});
    fmetric(norh, n, d, dd, xc0s, dxcdz, jac0, gco, gcontra, ddacdaz, hcontra);
  }
  jac0(0, 0) = 1;  // the metric vanishes at the vertex
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) ljac0(ix, iy) = std::log(jac0(ix, iy));

  // The analytic area element from the complex derivative; the grid is rewritten by cuztoc0_d,
  // and that is the grid that migrates.
  jac0.fill(0);
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      const std::complex<double> z(ix * dx, iy * dx);
      vec3 xc;
      if (ix == 0 && iy == 0) {
        pcoco::cuztoc0(m_coefficients, co1, co2, z, xc);
        put(xc0s, ix, iy, xc);
        continue;
      }
      std::array<std::complex<double>, 3> vd;
      pcoco::cuztoc0_d(m_coefficients, co1, co2, z, xc, vd);
      put(xc0s, ix, iy, xc);
      jac0(ix, iy) = peuc::triple_product_d({vd[0].real(), vd[1].real(), vd[2].real()}, xc,
                                            {vd[0].imag(), vd[1].imag(), vd[2].imag()});
    }

  // The pseudo-time levels and their normalisers.
  eqa::array<double, 1> taus({0, ntau}), ps({0, ntau}), biga({0, ntau}), dbar({0, ntau}), kay({0, ntau});
  for (int i = 0; i <= ntau; ++i) {
    taus(i) = i * dtau;
    ps(i) = (1 - gamma * taus(i)) * 1.3333333333333333;
  }
  taus(ntau) = 1;
  ps(ntau) = 1;
  for (int i = 0; i <= ntau; ++i)
    bigaints(n, ns, kay0, gamma, taus(i), arint, ajac0, wwb, jac0, biga(i), dbar(i), kay(i));

  eqa::array<double, 3> xca = xc0s;
  migrate(norh, n, ntau, mtau, nouterit, ninnerit, rb, gamma, kay0, aahelm, urc, d, dd, dbar, kay, ps, ljac0,
          xca);
  init_map_table(norh, n, rb, gamma, kay(mtau), ps(mtau), xca);
}

}  // namespace cugen
