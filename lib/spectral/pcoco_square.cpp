// Solids with square faces: the cube (three faces at a vertex) and the square dihedron (two
// squares, each covering a hemisphere).  Set-up of their two series and the maps of a face.
//
// Vertex series: W = T(co1, z^4)^(1/v) in the frame of vertex 0 (v = 3 cube, 2 dihedron).
// Face-centre series: W = T(co2, zeta^4)^(1/4) with zeta = K*(-1 + i)*(z - ca), vertex 0 at
// zeta = 1 (up to K) and at azimuth 0 of the face frame.  K = 1 + 2^-52 tips exact ties of |z|
// against |zeta| towards the vertex series.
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
using scheme::pow4;
using scheme::ppow;
using scheme::sq;
using scheme::third;
using scheme::tval;

constexpr double kk = 1.0000000000000002;  // K
constexpr double fourth = 0.25;
constexpr cplx s{-kk, kk};  // K*(-1 + i) = -K/ca
constexpr cplx ca{0.5, 0.5};

constexpr cplx e60{0.5, 0.8660254037844386};
constexpr cplx em60{0.5, -0.8660254037844386};
constexpr cplx e240{-0.5, -0.8660254037844386};
constexpr cplx e45{0.7071067811865476, 0.7071067811865476};

// Set-up constants of both solids: arc radius r0 (0.96 as a 4-byte real), angular step pi/480 of
// both arcs, h = r0*(1/sqrt 2)*(1/sqrt 2) in double (not r0/2), refit radius r0^4 of both series.
constexpr double r0 = 0.9599999785423279;
constexpr double dalpha = 0.006544984694978735;
constexpr double h = 0.47999998927116405;
constexpr double r0v0 = 0.8493464840625026;
constexpr int nit = 40;

// The square face: quadrant sector codes about ca (the lines u = 0 and v = 0 belong to the lower
// codes), the fold z0 = ca + (z - ca)*r_k into the kite of vertex 0, the diagonal y = x as the
// kite's mirror line, and the unfolding factors e^(-i135), e^(-i45), e^(i135), e^(i45) that turn
// the face frame back to the quadrant and to the flat directions.
struct square_face {
  static void check(cplx z0) {
    if (z0.imag() > z0.real() + scheme::eps) eqa::stop("y>x; Outside fundamental region");
    if (z0.real() > scheme::xmax) eqa::stop("x>1/2; Outside fundamental region");
    if (z0.imag() < -scheme::eps) eqa::stop("y<0; Outside fundamental region");
  }
  // zeta = K*((1 - x - y) + i*(x - y)).
  static cplx zeta(cplx z0) {
    const double x = z0.real(), y = z0.imag();
    return {kk * ((1.0 - x) - y), kk * (x - y)};
  }
  static constexpr cplx zeta_d = s;
  static cplx vertex_coordinate(cplx z0) { return z0; }
  static constexpr double chain = 1.0;
  static constexpr scheme::branch face{4, fourth, fourth, true};
  static double centre_root(double c) { return std::sqrt(std::sqrt(c)); }

  static int sector(cplx z) { return (z.real() - 0.5 > 0.0 ? 1 : 0) + (z.imag() - 0.5 > 0.0 ? 2 : 0); }
  static constexpr std::array<cplx, 4> fold_r{cplx{1.0, 0.0}, cplx{0.0, -1.0}, cplx{0.0, 1.0},
                                              cplx{-1.0, 0.0}};
  static scheme::folded fold(cplx z, int k) {
    const cplx r = fold_r[static_cast<std::size_t>(k)];
    const cplx z0 = ca + (z - ca) * r;
    return {z0, r, zeta(z0), s * r};
  }
  static bool upper(cplx z0) { return z0.imag() > z0.real(); }
  static cplx turn(cplx z0) { return mci * z0; }
  static constexpr std::array<cplx, 4> unfold{cplx{-0.7071067811865476, -0.7071067811865476},
                                              cplx{0.7071067811865476, -0.7071067811865476},
                                              cplx{-0.7071067811865476, 0.7071067811865476}, e45};
};

// Cube: vertex 0 to the face centre 54.7356 deg (wa = tan of half of it), the face centre at
// azimuth 60 deg of the vertex-up frame.
constexpr double wa = 0.5176380902050416;
constexpr double wa2p1 = 1.2679491924311228;  // 1 + wa^2
constexpr double w1 = 0.7071067811865476;     // vertex 0 to vertex 1, 70.5288 deg
struct cube : square_face {
  static constexpr scheme::branch vertex{4, third, 3.0, false};
  static cplx to_vertex_up(cplx w) { return e60 * (wa - w) / (1.0 + wa * w); }
  static constexpr scheme::frame up{wa, wa2p1, e60};
  static constexpr scheme::kite_frame down{wa, wa2p1, em60, e60};
};

// Square dihedron: vertex 0 to the face centre 90 deg (M_1), the face centre at W = i.
struct square_dihedron : square_face {
  static constexpr scheme::branch vertex{4, 0.5, 0.5, true};
  static cplx to_vertex_up(cplx w) { return ci * mrot(1.0, w); }
  static constexpr scheme::frame up{1.0, 2.0, ci};
  static constexpr scheme::kite_frame down{1.0, 2.0, mci, ci};
};

// The arcs of both set-ups.  Vertex arc: z = r0*e^(ik*pi/480) about vertex 0, served by vertex 1
// (codes 1, 2) or by the face centre (codes 3, 4).  Codes 1/2 split at the line through vertex 1
// at 45 deg to the edge (beyond it the principal root of z1^4's series value is turned); codes
// 3/4 at y = 0.5, below which the principal fourth root of za^4 is turned by i, on and above by
// -1.  Face arc: P = ca - h*(1 + i)*e^(ik*pi/480) about the face centre, from the direction of
// vertex 0 to that of the edge midpoint, served by vertex 0 (code 1) or by the centre cb of the
// neighbouring face across edge [0, 1] (code 2); the cube compares |zb| >= |P|, the dihedron
// |P/zb| < 1 (a tie then goes to cb).
scheme::arcs square_arcs(bool quotient) {
  scheme::arcs a;
  for (int k = 0; k <= scheme::narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = scheme::arc_unit(k, dalpha);
    const double x = r0 * e.real(), y = r0 * e.imag();
    const cplx z1(1.0 - x, 0.0 - y);  // vertex 1's own coordinate, vertex 0 at z1 = 1
    const cplx za(kk * ((x - 0.5) - (y - 0.5)), kk * ((x - 0.5) + (y - 0.5)));  // vertex 1 at za = 1
    if (std::abs(za) >= std::abs(z1)) {                                         // a tie goes to the vertex
      a.zarg1[i] = pow4(z1);
      a.sect1[i] = z1.imag() >= -z1.real() ? 1 : 2;
    } else {
      a.zarg1[i] = pow4(za);
      a.sect1[i] = r0 * e.imag() < 0.5 ? 3 : 4;
    }
    if (k == 0 || k == scheme::narc) a.zarg1[i].imag(0.0);
  }
  for (int k = 0; k <= scheme::narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = scheme::arc_unit(k, dalpha);
    const cplx p(0.5 - h * (e.real() - e.imag()), 0.5 - h * (e.real() + e.imag()));
    const double ux = p.real() - 0.5, uy = p.imag() + 0.5;  // P - cb, cb = (0.5, -0.5)
    const cplx zb(-kk * (ux - uy), -kk * (ux + uy));        // -K*(1 + i)*(P - cb)
    if (quotient ? std::abs(p / zb) < 1.0 : std::abs(zb) >= std::abs(p)) {
      a.zarg2[i] = pow4(p);
      a.sect2[i] = 1;
    } else {
      a.zarg2[i] = pow4(zb);
      a.sect2[i] = 2;
    }
    if (k == 0 || k == scheme::narc) a.zarg2[i].imag(0.0);
  }
  return a;
}

// The root q^(1/4) of the neighbouring centre's series value.  The last face-arc point (k = 120,
// beyond the edge midpoint) lies on the cut of the principal fourth root: its value is made real
// and the root taken on the side of its neighbours.
cplx neighbour_root(cplx q, int k) {
  if (k != scheme::narc) return ppow(q, fourth);
  q.imag(0.0);
  return std::conj(ppow(q, fourth));
}

}  // namespace

void set_cuco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::check_m(m, "set_cuco2");
  scheme::start(m, co1, co2,
                {0.5222445f, -0.1349991f, -0.019703735f, -0.003167427f, -0.0027977237f, -0.0017204807f,
                 -0.0011640807f, -0.0008325528f, -0.00062179624f},
                {0.10941708f, -0.033521876f, -0.0009955636f, -0.0009915868f, -0.0005372058f, -0.00033676202f,
                 -0.00022793935f, -0.00016324848f, -0.00012195592f});
  const scheme::arcs a = square_arcs(false);

  // Pass A: the values of T(co1, .) on its circle of radius r0^4, as W^3 with W in the frame of
  // vertex 0.
  const auto pass_a = [&](int k, scheme::rview c1, scheme::rview c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    switch (a.sect1[i]) {
      case 1:
        w = mrot(w1, ppow(tval(m, c1, a.zarg1[i]), third));
        break;
      case 2:
        w = mrot(w1, ppow(tval(m, c1, a.zarg1[i]), third) * e240);
        break;
      case 3:
        w = e60 * mrot(wa, ci * ppow(tval(m, c2, a.zarg1[i]), fourth));
        break;
      default:
        w = e60 * mrot(wa, -ppow(tval(m, c2, a.zarg1[i]), fourth));
        break;
    }
    return scheme::pow3(w);
  };

  // Pass B: the values of T(co2, .) on its circle, as W^4 with W in the frame of the face centre.
  const auto pass_b = [&](int k, scheme::rview c1, scheme::rview c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    if (a.sect2[i] == 1) {
      w = mrot(wa, em60 * ppow(tval(m, c1, a.zarg2[i]), third));
    } else {
      w = e45 * mrot(1.0, e45 * neighbour_root(tval(m, c2, a.zarg2[i]), k));
    }
    return pow4(w);
  };

  scheme::alternate(m, nit, co1, co2, r0v0, r0v0, pass_a, pass_b);
}

void set_shco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::check_m(m, "set_shco2");
  // The two series are the same: the vertices and the face centres of the dihedron are alike.
  constexpr std::array<float, 9> tco{2.9542613f,   -3.4910638f, 2.4064867f,   -1.2812527f, 0.5854229f,
                                     -0.24172246f, 0.09286688f, -0.03380499f, 0.011800757f};
  scheme::start(m, co1, co2, tco, tco);
  const scheme::arcs a = square_arcs(true);

  // Pass A, frame of vertex 0: vertex 1 and the face centre both lie 90 deg away.
  const auto pass_a = [&](int k, scheme::rview c1, scheme::rview c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    switch (a.sect1[i]) {
      case 1:
        w = mrot(1.0, ppow(tval(m, c1, a.zarg1[i]), 0.5));
        break;
      case 2:
        w = mrot(1.0, -ppow(tval(m, c1, a.zarg1[i]), 0.5));
        break;
      case 3:
        w = scheme::turn(ci, mrot(1.0, scheme::turn(ci, ppow(tval(m, c2, a.zarg1[i]), fourth))));
        break;
      default:
        w = scheme::turn(ci, mrot(1.0, -ppow(tval(m, c2, a.zarg1[i]), fourth)));
        break;
    }
    return sq(w);
  };

  // Pass B, frame of the face centre: vertex 0 lies 90 deg away, the neighbouring centre cb is the
  // antipode (a reciprocal).
  const auto pass_b = [&](int k, scheme::rview c1, scheme::rview c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    if (a.sect2[i] == 1) {
      w = mrot(1.0, scheme::turn(mci, ppow(tval(m, c1, a.zarg2[i]), 0.5)));
    } else {
      w = e45 * (1.0 / (e45 * neighbour_root(tval(m, c2, a.zarg2[i]), k)));
    }
    return pow4(w);
  };

  scheme::alternate(m, nit, co1, co2, r0v0, r0v0, pass_a, pass_b);
}

void cuztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::map0<cube>("cuztoc0", m, co1, co2, z0, xc);
}
void cuztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<cube>("cuztoc0_d", m, co1, co2, z0, xc, xcd);
}
void cuztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<cube>("cuztoc", m, co1, co2, z, xc);
}
void cuztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<cube>("cuztoc_d", m, co1, co2, z, xc, xcd);
}

void shztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::map0<square_dihedron>("shztoc0", m, co1, co2, z0, xc);
}
void shztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<square_dihedron>("shztoc0_d", m, co1, co2, z0, xc, xcd);
}
void shztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<square_dihedron>("shztoc", m, co1, co2, z, xc);
}
void shztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<square_dihedron>("shztoc_d", m, co1, co2, z, xc, xcd);
}

}  // namespace pcoco
