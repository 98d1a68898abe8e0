// The hexagonal dihedron: set-up of its two series and the maps of a face.
//
// Vertex series: W = T(co1, z^3)^(1/2) in the frame of vertex 0 (three hexagons meet at a vertex
// of the flat tiling, two faces at a vertex of the solid).  Face-centre series:
// W = T(co2, zeta^6)^(1/6) with zeta = e^(i120)*(z - ca), vertex 0 at zeta = 1 and at azimuth 0
// of the face frame.  Vertex 0 and the face centre are 90 deg apart (M_1), adjacent vertices 60 deg
// (w1 = tan 30 deg).
#include <cmath>

#include "eqa_stop.h"
#include "pcoco.h"
#include "pcoco_scheme.h"

namespace pcoco {

namespace {

using scheme::ci;
using scheme::cplx;
using scheme::mci;
using scheme::mrot;
using scheme::ppow;
using scheme::tval;

constexpr double c30 = 0.8660254037844386;
constexpr cplx ca{0.5, c30};
constexpr cplx e60{0.5, c30};
constexpr cplx e120{-0.5, c30};
constexpr cplx em120{-0.5, -c30};
constexpr double sixth = 0.16666666666666666;

// The hexagonal face: the kite of vertex j spans the directions -150 + 60*j (included) to
// -90 + 60*j (excluded) from ca; r_k = e^(i(120 - 60k)) gives the face-centre coordinate
// zeta = (z - ca)*r_k of the point folded into the kite of vertex 0, z0 = ca + zeta*e^(-i120).
// The kite's mirror line is arg z0 = 60 deg.
struct hexagon_face {
  static void check(cplx z0) {
    if (z0.real() > scheme::xmax) eqa::stop("x>1/2; Outside fundamental region");
    if (std::abs(z0) / 2 - scheme::eps > z0.real()) eqa::stop("x<|z|/2; Outside fundamental region");
    if (z0.imag() < -scheme::eps) eqa::stop("y<0;  Outside fundamental region");
  }
  static cplx zeta(cplx z0) {
    const double dx = z0.real() - 0.5, dy = z0.imag() - c30;
    return {dx * -0.5 - dy * c30, dy * -0.5 + dx * c30};
  }
  static constexpr cplx zeta_d = e120;
  static cplx vertex_coordinate(cplx z0) { return z0; }
  static constexpr double chain = 0.9999999999999999;  // e^(i120)*e^(-i120) as rounded
  static constexpr scheme::branch face{6, sixth, 6.0, false};
  static double centre_root(double c) { return std::pow(c, sixth); }

  static int sector(cplx z) { return scheme::angle_sector(z - ca, 6); }
  static constexpr std::array<cplx, 6> fold_r{e120,           e60, cplx{1.0, 0.0}, cplx{0.5, -c30}, em120,
                                              cplx{-1.0, 0.0}};
  static scheme::folded fold(cplx z, int k) {
    const cplx r = fold_r[static_cast<std::size_t>(k)];
    const cplx zeta = (z - ca) * r;
    return {ca + zeta * em120, r * em120, zeta, r};
  }
  static bool upper(cplx z0) { return std::abs(z0) / 2 > z0.real(); }
  static cplx turn(cplx z0) { return z0 * em120; }
  static constexpr std::array<cplx, 6> unfold{em120, cplx{0.5, -c30}, cplx{1.0, 0.0}, e60,
                                              e120,  cplx{-1.0, 0.0}};
};

struct hexagonal_dihedron : hexagon_face {
  static constexpr scheme::branch vertex{3, 0.5, 0.5, true};
  static cplx to_vertex_up(cplx w) { return ci * mrot(1.0, w); }
  static constexpr scheme::frame up{1.0, 2.0, ci};
  static constexpr scheme::kite_frame down{1.0, 2.0, mci, ci};
};

// Set-up constants: arc radius r0 (0.98 as a 4-byte real); the vertex arc spans 60 deg in steps
// of pi/360, the face arc 30 deg in steps of pi/720; refit radii r0^3 and r0^6.
constexpr double r0 = 0.9800000190734863;
constexpr double dalpha = 0.008726646259971648;
constexpr double dbeta = 0.004363323129985824;
constexpr double r0v0 = 0.9411920549545298;
constexpr double r0f = 0.8858424843095307;
constexpr double w1 = 0.5773502691896258;
constexpr cplx rca{-0.49000000953674316, -0.8487049122268735};  // -r0*ca
constexpr int nit = 40;

}  // namespace

void set_hhco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::check_m(m, "set_hhco2");
  scheme::start(m, co1, co2,
                {0.6126335f, -0.31276652f, 0.055658504f, -0.017049132f, 0.00062427955f, -0.0016668559f,
                 -0.00075162854f, -0.00059728086f, -0.00043076853f},
                scheme::octa_vertex_start);

  // Vertex arc: z = r0*e^(ik*pi/360), from edge [0, 1] to the direction of the centre.  Up to
  // arg z = 30 deg (ties included) vertex 1 serves, with code 2 beyond 60 deg from edge [1, 0]
  // (where the principal square root of z1^3's value is the negative of the wanted one); beyond
  // it the face centre, with codes 3/4 right and left of x = 1/2 (where the principal sixth root
  // of za^6 lags the face frame by 60 or 0 deg).  Face arc: P = ca - r0*ca*e^(ik*pi/720), all
  // served by vertex 0; only P(0)^3 is real (negative).
  scheme::arcs a;
  for (int k = 0; k <= scheme::narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = scheme::arc_unit(k, dalpha);
    const cplx z(r0 * e.real(), r0 * e.imag());
    const cplx z1(1.0 - z.real(), 0.0 - z.imag());
    if (std::abs(z) / 2 >= z.imag()) {
      a.zarg1[i] = scheme::pow3(z1);
      a.sect1[i] = z1.real() >= std::abs(z1) / 2 ? 1 : 2;
    } else {
      a.zarg1[i] = scheme::upow(z - ca, 6);
      a.sect1[i] = z.real() > 0.5 ? 3 : 4;
    }
    if (k == 0 || k == scheme::narc) a.zarg1[i].imag(0.0);
    a.zarg2[i] = scheme::pow3(ca + rca * scheme::arc_unit(k, dbeta));
  }
  a.zarg2[0].imag(0.0);

  const auto pass_a = [&](int k, scheme::rview c1, scheme::rview c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    switch (a.sect1[i]) {
      case 1:
        w = mrot(w1, ppow(tval(m, c1, a.zarg1[i]), 0.5));
        break;
      case 2:
        w = mrot(w1, -ppow(tval(m, c1, a.zarg1[i]), 0.5));
        break;
      case 3:
        w = scheme::turn(ci, mrot(1.0, e60 * ppow(tval(m, c2, a.zarg1[i]), sixth)));
        break;
      default:
        w = scheme::turn(ci, mrot(1.0, ppow(tval(m, c2, a.zarg1[i]), sixth)));
        break;
    }
    return scheme::sq(w);
  };
  const auto pass_b = [&](int k, scheme::rview c1, scheme::rview) {
    cplx q = tval(m, c1, a.zarg2[static_cast<std::size_t>(k)]);
    if (k == 0) q.imag(0.0);
    return scheme::upow(mrot(1.0, scheme::turn(mci, ppow(q, 0.5))), 6);
  };

  scheme::alternate(m, nit, co1, co2, r0v0, r0f, pass_a, pass_b);
}

void hhztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::map0<hexagonal_dihedron>("hhztoc0", m, co1, co2, z0, xc);
}
void hhztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<hexagonal_dihedron>("hhztoc0_d", m, co1, co2, z0, xc, xcd);
}
void hhztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<hexagonal_dihedron>("hhztoc", m, co1, co2, z, xc);
}
void hhztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<hexagonal_dihedron>("hhztoc_d", m, co1, co2, z, xc, xcd);
}

}  // namespace pcoco
