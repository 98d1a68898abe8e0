// Internal to module pcoco: what the maps and set-ups of every solid share.
//
// Series: T(c, t) = c(1)*t + ... + c(m)*t^m with real c(1:m), so T(conj t) = conj T(t).
// Powers are principal: q^e = |q|^e * exp(i*e*arg q) with arg in [-pi, pi], an imaginary part of
// -0 on the negative real axis giving -pi; so where a series argument or value is meant to lie on
// the negative real axis from above, its imaginary part must be +0.0 (C++ mixed arithmetic such as
// `1.0 - z` can leave -0 where the arithmetic of the formulas leaves +0).
//
// Alternating refit: each series is sampled on the upper half (k = 0..120) of a circle of 240
// equally spaced points in its own variable t, with values taken from the other expansions;
// the two end samples are made real, the lower half is the mirror image, and the coefficients
// come back from a 240-point transform.  Pass B of a sweep uses the coefficients just refitted
// by pass A.
//
// Maps: every solid's four maps are the templates map0, map0_d (fundamental triangle, vertex-up
// frame) and mapf, mapf_d (whole face, face-up frame) below, instantiated with a description S of
// the solid: its face shape (range checks, face-centre coordinate, sector code, fold into the
// kite of vertex 0, side flag and turn of the upper half-kite, unfolding factors; one struct per
// shape) and what the solid adds to it (the root orders, the frame rotations).  The members S
// must provide are listed before map0.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <string_view>

#include "eqa_array.h"
#include "eqa_stop.h"
#include "peuc.h"
#include "plau.h"

namespace pcoco::scheme {

using cplx = std::complex<double>;
using rview = eqa::view<const double, 1>;

inline constexpr int narc = 120;   // arc steps; the arc has narc + 1 points
inline constexpr int nsamp = 240;  // samples per circle in the series variable
inline constexpr int mmax = nsamp - 1;

inline constexpr double third = 0.3333333333333333;
inline constexpr double eps = 1.000000013351432e-10;  // 1e-10 as a 4-byte real: range-check tolerance
inline constexpr double xmax = 0.5000000001;          // bound of x in the fundamental triangle

inline constexpr cplx ci{0.0, 1.0};
inline constexpr cplx mci{0.0, -1.0};

// Stops with "In <routine>; m must lie in 1..239" unless 1 <= m <= 239.
void check_m(int m, std::string_view routine);

// The principal power q^e (q = 0 gives 0; the maps test q = 0 before they take a root).
inline cplx ppow(cplx q, double e) { return std::pow(q, e); }

inline cplx sq(cplx z) { return z * z; }
inline cplx pow4(cplx z) { return sq(sq(z)); }  // (z^2)^2
inline cplx pow3(cplx z) { return z * sq(z); }  // z*z^2

// z^n for n = 2..6 by the products of the formulas: z^5 = z*(z^2)^2, z^6 = s*s^2 with s = z^2.
inline cplx upow(cplx z, int n) {
  switch (n) {
    case 2:
      return sq(z);
    case 3:
      return pow3(z);
    case 4:
      return pow4(z);
    case 5:
      return z * pow4(z);
    default:
      return pow3(sq(z));
  }
}

// p times the unit u.  Sign changes and quarter turns exchange and negate parts, as the formulas
// write them (-i*p = (Im p, -Re p)); any other unit is a complex product.
inline cplx turn(cplx u, cplx p) {
  if (u == cplx(1.0, 0.0)) return p;
  if (u == cplx(-1.0, 0.0)) return -p;
  if (u == ci) return {-p.imag(), p.real()};
  if (u == mci) return {p.imag(), -p.real()};
  return u * p;
}

// Frame rotation M_a(w) = (a - w)/(1 + a*w): swaps 0 and a, its own inverse; its derivative is
// -(1 + a^2)/(1 + a*w)^2.
inline cplx mrot(double a, cplx w) { return (a - w) / (1.0 + a * w); }

// T(c, t).
inline cplx tval(int m, rview c, cplx t) {
  cplx w;
  plau::tay(m, c, t, w);
  return w;
}

// e^(i*k*step), k converted to double first.
inline cplx arc_unit(int k, double step) { return std::exp(cplx(0.0, static_cast<double>(k) * step)); }

// Zeroes co(1:m) and copies the first min(m, 9) starting values, widened.
void start(int m, eqa::view<double, 1> co, const std::array<float, 9>& tco);
// The same for both series.
void start(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2, const std::array<float, 9>& tco1,
           const std::array<float, 9>& tco2);

using arc_values = std::array<cplx, narc + 1>;

// Makes ww(0) and ww(120) real, completes ww(240 - k) = conj ww(k) and refits co(1:m) from the
// 240 samples of T(co, t) at t = r*e^(2*pi*i*j/240).
void refit(int m, const arc_values& ww, double r, eqa::view<double, 1> co);

// One pass: samples T(co, .) on its circle of radius r by sample(k), k = 0..120, and refits co.
template <class Sample>
void resample(int m, eqa::view<double, 1> co, double r, Sample sample) {
  arc_values ww;
  for (int k = 0; k <= narc; ++k) ww[static_cast<std::size_t>(k)] = sample(k);
  refit(m, ww, r, co);
}

// nit sweeps: pass A samples T(co1, .) by a(k, co1, co2) for k = 0..120 and refits co1 on the
// circle of radius r1; pass B samples T(co2, .) by b(k, co1, co2) with the new co1 and refits co2
// on the circle of radius r2.
template <class PassA, class PassB>
void alternate(int m, int nit, eqa::view<double, 1> co1, eqa::view<double, 1> co2, double r1, double r2,
               PassA a, PassB b) {
  const rview c1 = co1, c2 = co2;
  for (int it = 0; it < nit; ++it) {
    resample(m, co1, r1, [&](int k) { return a(k, c1, c2); });
    resample(m, co2, r2, [&](int k) { return b(k, c1, c2); });
  }
}

// The octahedron's vertex starting values; the same nine values start the hexagonal dihedron's
// face-centre series.
inline constexpr std::array<float, 9> octa_vertex_start{1.9000566f,     -1.03149f,      0.18306659f,
                                                        -0.034768302f,  -0.0023603116f, -0.003406636f,
                                                        -0.0021434363f, -0.0015451155f, -0.0011473177f};

// The series arguments of the two arcs and the codes of the expansions that serve their points.
struct arcs {
  std::array<cplx, narc + 1> zarg1, zarg2;
  std::array<int, narc + 1> sect1, sect2;
};

// ---------------------------------------------------------------------------------------------
// Maps
// ---------------------------------------------------------------------------------------------

// One series at a point: its argument is the local coordinate to the power n, the map takes the
// root q^e of its value q, and dw/dt = ((w/by)*q')/q, or ((w*by)*q')/q when `times`.
struct branch {
  int n;
  double e;
  double by;
  bool times;
  cplx scale(cplx w) const { return times ? w * by : w / by; }
};

// A frame change W = u*M_a(w) with the constant c = 1 + a^2 of its derivative.
struct frame {
  double a, c;
  cplx u;
};

inline cplx rotate_turn(const frame& f, cplx w) { return f.u * mrot(f.a, w); }
inline void rotate_turn_d(const frame& f, cplx& w, cplx& dw) {
  dw = -f.c * dw / sq(1.0 + f.a * w);
  w = mrot(f.a, w);
  w = w * f.u;
  dw = dw * f.u;
}

// The move of the whole-face vertex branch into the frame of the face centre: W = M_a(u*w) with
// u = `straight` for the lower half of the kite of vertex 0 and `turned` for the upper half.
struct kite_frame {
  double a, c;
  cplx straight, turned;
};

// A whole-face point folded into the kite of vertex 0: the vertex coordinate z0 and the
// face-centre coordinate zeta with their derivatives with respect to the face coordinate.
struct folded {
  cplx z0, z0d, zeta, zetad;
};

// The sector code of a face point u = z - ca about the face centre of an f-gon: the index of the
// vertex whose kite holds it, floor(theta*f/(2 pi)) + 1 modulo f with theta = atan2(Re u, -Im u)
// = arg u + 90 deg.  The modulo is floored (0..f-1; C++ % would give -1 for the kite left of
// theta = 0).  The centre and a NaN point give 0, without converting a NaN to int.
inline int angle_sector(cplx u, int f) {
  if (std::abs(u) == 0.0) return 0;
  const double s = std::floor((std::atan2(u.real(), -u.imag()) * f) * 0.15915494309189535);
  if (std::isnan(s)) return 0;
  const int k = static_cast<int>(s) + 1;
  return ((k % f) + f) % f;
}

// The root q^e of a series value on the side that `below` names: the principal root, conjugated
// unless (Im < 0) is `below`.  0 where q = 0, since the root is not defined there; a NaN q gives
// NaN, so that a NaN point does not pass for a vertex.
inline cplx side_root(cplx q, double e, bool below) {
  cplx w = std::abs(q) == 0.0 ? cplx(0.0, 0.0) : ppow(q, e);
  if ((w.imag() < 0.0) != below) w = std::conj(w);
  return w;
}

// The same with the derivative: q = T(c, t), q' = dT/dt, w = q^e on the side that `below` names
// and wt = dw/dt (conjugated with w).  False, leaving w and wt alone, where q = 0.
inline bool side_root_d(int m, rview c, const branch& b, cplx t, bool below, cplx& w, cplx& wt) {
  cplx q, qd;
  plau::tayd(m, c, t, q, qd);
  if (std::abs(q) == 0.0) return false;
  w = ppow(q, b.e);
  wt = (b.scale(w) * qd) / q;
  if ((w.imag() < 0.0) != below) {
    w = std::conj(w);
    wt = std::conj(wt);
  }
  return true;
}

// What a solid S provides (static members):
//   check(z0)              the range checks of the fundamental triangle (stops)
//   zeta(z0), zeta_d       face-centre coordinate (vertex 0 at 1) and its constant derivative
//   vertex_coordinate(z0)  the vertex series' coordinate of z0, chain its constant derivative
//   vertex, face           the two branches (argument power, root, derivative factor)
//   centre_root(c)         the real root of co2(1), the face-centre limit of dw/dzeta
//   to_vertex_up(w), up    face-centre frame into the vertex-up frame (value; frame for _d)
//   sector(z), fold(z, k)  whole face: the kite holding z and the fold into the kite of vertex 0
//   upper(z0), turn(z0)    the upper half of that kite, and the turn that takes it to the lower
//   down                   the vertex branch's move into the face-centre frame
//   unfold[k]              the face frame turned back to kite k and to the flat directions

template <class S>
void map0(std::string_view name, int m, rview co1, rview co2, cplx z0, std::array<double, 3>& xc) {
  check_m(m, name);
  S::check(z0);
  const cplx zv = S::vertex_coordinate(z0);
  const cplx za = S::zeta(z0);
  cplx w;
  // On the sides of the fundamental triangle where a series argument is negative real, a rounding
  // residue below the axis would send the principal root to the mirror image: hence Im w >= 0.
  if (std::abs(zv) > std::abs(za)) {
    w = S::to_vertex_up(side_root(tval(m, co2, upow(za, S::face.n)), S::face.e, false));
  } else {
    w = side_root(tval(m, co1, upow(zv, S::vertex.n)), S::vertex.e, false);
  }
  peuc::ztoc(w, false, xc);
}

template <class S>
void map0_d(std::string_view name, int m, rview co1, rview co2, cplx z0, std::array<double, 3>& xc,
            std::array<cplx, 3>& xcd) {
  check_m(m, name);
  S::check(z0);
  const cplx zv = S::vertex_coordinate(z0);
  const cplx za = S::zeta(z0);
  cplx w, dw, wt;
  if (std::abs(zv) > std::abs(za)) {
    const cplx t = upow(za, S::face.n);
    if (side_root_d(m, co2, S::face, t, false, w, wt)) {
      dw = ((static_cast<double>(S::face.n) * wt) * t * S::zeta_d) / za;
    } else {
      // The face centre: W ~ co2(1)^(1/f)*zeta.
      w = cplx(0.0, 0.0);
      dw = S::centre_root(co2(1)) * S::zeta_d;
    }
    rotate_turn_d(S::up, w, dw);
  } else {
    const cplx t = upow(zv, S::vertex.n);
    if (side_root_d(m, co1, S::vertex, t, false, w, wt)) {
      dw = (((static_cast<double>(S::vertex.n) * wt) * t) * S::chain) / zv;
    } else {
      w = cplx(0.0, 0.0);
      dw = cplx(0.0, 0.0);
    }
  }
  peuc::ztocd(w, false, xc, xcd);
  for (auto& c : xcd) c = c * dw;
}

// Whole face.  Face branch: w is already the face-frame coordinate, with Im w on the side of
// Im zeta.  Vertex branch: the upper half of the kite is turned onto the lower half (the series
// argument is unchanged), the root taken on the side the flag g names, and the move into the
// face-centre frame undoes the turn.
template <class S>
void mapf(std::string_view name, int m, rview co1, rview co2, cplx z, std::array<double, 3>& xc) {
  check_m(m, name);
  const int k = S::sector(z);
  const folded p = S::fold(z, k);
  cplx w;
  if (std::abs(p.z0) > std::abs(p.zeta)) {
    w = side_root(tval(m, co2, upow(p.zeta, S::face.n)), S::face.e, p.zeta.imag() < 0.0);
  } else {
    const bool g = S::upper(p.z0);
    const cplx z0 = g ? S::turn(p.z0) : p.z0;
    w = side_root(tval(m, co1, upow(z0, S::vertex.n)), S::vertex.e, g);
    w = mrot(S::down.a, (g ? S::down.turned : S::down.straight) * w);
  }
  w = w * S::unfold[static_cast<std::size_t>(k)];
  peuc::ztoc(w, false, xc);
}

template <class S>
void mapf_d(std::string_view name, int m, rview co1, rview co2, cplx z, std::array<double, 3>& xc,
            std::array<cplx, 3>& xcd) {
  check_m(m, name);
  const int k = S::sector(z);
  const folded p = S::fold(z, k);
  cplx w, dw, wt;
  if (std::abs(p.z0) > std::abs(p.zeta)) {
    const cplx t = upow(p.zeta, S::face.n);
    if (side_root_d(m, co2, S::face, t, p.zeta.imag() < 0.0, w, wt)) {
      dw = ((static_cast<double>(S::face.n) * wt) * t * p.zetad) / p.zeta;
    } else {
      w = cplx(0.0, 0.0);
      dw = S::centre_root(co2(1)) * p.zetad;
    }
  } else {
    const bool g = S::upper(p.z0);
    cplx z0 = p.z0, z0d = p.z0d;
    if (g) {
      z0 = S::turn(z0);
      z0d = S::turn(z0d);
    }
    const cplx t = upow(z0, S::vertex.n);
    if (side_root_d(m, co1, S::vertex, t, g, w, wt)) {
      dw = ((static_cast<double>(S::vertex.n) * wt) * t * z0d) / z0;
    } else {
      w = cplx(0.0, 0.0);
      dw = cplx(0.0, 0.0);
    }
    const cplx u = g ? S::down.turned : S::down.straight;
    w = w * u;
    dw = dw * u;
    dw = -S::down.c * dw / sq(1.0 + S::down.a * w);
    w = mrot(S::down.a, w);
  }
  const cplx g = S::unfold[static_cast<std::size_t>(k)];
  w = w * g;
  dw = dw * g;
  peuc::ztocd(w, false, xc, xcd);
  for (auto& c : xcd) c = c * dw;
}

// ---------------------------------------------------------------------------------------------
// Triangular faces (octahedron; tetrahedron, icosahedron and triangular dihedron alike)
// ---------------------------------------------------------------------------------------------
//
// Vertices 0, 1 and e^(i60); centre ca at distance re = 1/sqrt 3 from each; cb and ce the
// centres of the neighbouring triangles across edge [0, 1] and across the edge opposite vertex 0.
// Local coordinates, each with the point that lies at 1:
//   vertex 0: z (vertex 1), argument z^6        vertex 1: z1 = 1 - z (vertex 0), argument z1^6
//   own centre: zeta = sqrt3*e^(i150)*(z - ca) (vertex 0), argument zeta^3
//   centre ce: ze = i*sqrt3*(z - ce) (vertex 1)  centre cb: zb = sqrt3*e^(i210)*(z - cb) (vertex 0)
// A vertex expansion's sixth power crosses the negative real axis at -30 deg (the line from
// vertex 1 through ca, from vertex 0 through cb); beyond it the principal root is turned, so each
// arc codes its vertex samples 1 (before that line) or 2 (beyond), and its face-centre samples 3.

namespace tri {

inline constexpr double r3 = 1.7320508075688772;   // sqrt 3
inline constexpr double re = 0.5773502691896258;   // 1/sqrt 3
inline constexpr double yca = 0.2886751345948129;  // Im ca = -Im cb
inline constexpr double c30 = 0.8660254037844386;  // cos 30 deg
inline constexpr cplx ca{0.5, yca};
inline constexpr cplx e45{0.7071067811865476, 0.7071067811865476};
inline constexpr cplx em45{0.7071067811865476, -0.7071067811865476};
inline constexpr cplx e60{0.5, c30};
inline constexpr cplx em60{0.5, -c30};
inline constexpr cplx e210{-c30, -0.5};
inline constexpr double dalpha = 0.004363323129985824;  // pi/720: step of the vertex arc (30 deg)
inline constexpr double dbeta = 0.008726646259971648;   // pi/360: step of the face arc (60 deg)

// Vertex 1's coordinate sc*(1 - z) of an arc point z, and the code of its sample: 1 while
// arg z1 >= -30 deg, else 2.
inline cplx vertex1(cplx z, double sc) { return {(1.0 - z.real()) * sc, (0.0 - z.imag()) * sc}; }
inline int vertex_code(cplx zv) { return zv.imag() >= -std::abs(zv) / 2 ? 1 : 2; }

// One expansion serving the samples of an arc: the root r of its value (conjugated at the last
// point when conj_last), p = u*r, and W = g*M_a(p) in the frame of the arc's centre, or
// W = g*(1/p) when the expansion's centre is the antipode.
struct expansion {
  cplx u{1.0, 0.0};
  double a = 1.0;
  cplx g{1.0, 0.0};
  bool antipode = false;
  bool conj_last = false;
};

// A solid's set-up: starting tables; faces at a vertex v (root order and sample power of the
// vertex series); sweeps; the vertex arc's radius rz in z and the vertex scale sc (vertex series
// in (sc*z)^6); the face arc's h1 = r0/2 and h2 = r0*re/2; the refit radii r0v0 = r0^6 and
// r0f = r0^3; how each arc chooses between its expansions; the expansions of pass A (codes 1 to
// 3, frame of vertex 0) and of pass B (frame of the own centre).
struct solid {
  std::array<float, 9> tco1, tco2;
  int v;
  int nit = 40;
  double rz;
  double sc = 1.0;
  double h1, h2, r0v0, r0f;
  bool own_centre = false;  // vertex arc: the own centre (za) competes with vertex 1, not ce (ze)
  bool quotient = false;    // face arc: vertex 0 serves when |sc*P/zb| < 1, not when |zb| >= |sc*P|
  expansion a1, a2, a3, b1, b2, b3;
};

// The arc points of both passes and their codes.
arcs arc_points(const solid& s);

// The two-series set-up of a triangular solid; `name` is the routine's, for the m check.
void setup(std::string_view name, const solid& s, int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

}  // namespace tri

// The triangular face: its range checks, face-centre coordinate, sector code (kites of vertices
// 0, 1, e^(i60) for arg(z - ca) in [150, 270), [-90, 30), [30, 150) deg), fold and unfold.
struct triangle_face {
  // The second check refuses arg z0 > 30 deg: y > |z|/2 above the line, and x < 0, where every
  // argument from 150 to 180 deg has y <= |z|/2 (points with y < -eps keep the third message).
  // Within eps of the sides, as the square and hexagon accept.  A NaN passes every check.
  static void check(cplx z0) {
    if (z0.real() > xmax) eqa::stop("x>1/2; Outside fundamental region");
    if (z0.imag() > std::abs(z0) / 2 + eps || (z0.real() < -eps && z0.imag() >= -eps))
      eqa::stop("y>|z|/2; Outside fundamental region");
    if (z0.imag() < -eps) eqa::stop("y<0;  Outside fundamental region");
  }
  static cplx zeta(cplx z0) {
    const double dx = z0.real() - 0.5, dy = z0.imag() - tri::yca;
    return {tri::r3 * (-tri::c30 * dx - 0.5 * dy), tri::r3 * (0.5 * dx - tri::c30 * dy)};
  }
  static constexpr cplx zeta_d{-1.4999999999999998, tri::c30};  // sqrt3*e^(i150)
  static cplx vertex_coordinate(cplx z0) { return z0; }
  static constexpr double chain = 1.0;
  static constexpr branch face{3, third, 3.0, false};
  static double centre_root(double c) { return std::pow(c, third); }

  static int sector(cplx z) { return angle_sector(z - tri::ca, 3); }
  // u' = c_k*(z - ca) turns kite k by -120*k deg onto the kite of vertex 0.
  static constexpr std::array<cplx, 3> fold_c{cplx{-tri::c30, 0.5}, cplx{tri::c30, 0.5}, cplx{0.0, -1.0}};
  static folded fold(cplx z, int k) {
    const cplx c = fold_c[static_cast<std::size_t>(k)];
    const cplx u = c * (z - tri::ca);
    return {tri::ca + tri::e210 * u, tri::e210 * c, tri::r3 * u, tri::r3 * c};
  }
  static bool upper(cplx z0) { return z0.imag() > std::abs(z0) / 2; }
  static cplx turn(cplx z0) { return tri::em60 * z0; }
  static constexpr std::array<cplx, 3> unfold{tri::e210, cplx{tri::c30, -0.5}, cplx{0.0, 1.0}};
};

}  // namespace pcoco::scheme
