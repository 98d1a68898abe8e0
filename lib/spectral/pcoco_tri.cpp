// The set-up that every solid with triangular faces shares: the two arcs with their three
// expansions each, and the alternating refit driven by the solid's constants.
//
// Vertex arc: z = rz*e^(ik*pi/720), k = 0..120, from edge [0, 1] to the direction of the face
// centre (30 deg), served by vertex 1 (codes 1, 2; argument z1^6) or by a face centre (code 3;
// argument ze^3 of the centre ce across the edge opposite vertex 0, or, on a dihedron, za^3 of the
// own centre).  Face arc: P = ca + r0*re*e^(i210)*e^(ik*pi/360), from the direction of vertex 0 to
// that of the edge midpoint (60 deg), served by vertex 0 (codes 1, 2; argument (sc*P)^6) or by the
// centre cb across edge [0, 1] (code 3; argument zb^3).  The last point of either arc that a
// face-centre expansion serves has its argument on the negative real axis, the cut of the
// principal cube root: its value is made real and, where the solid says so, the root conjugated,
// which gives the branch that continues the neighbouring points.
#include <cmath>

#include "pcoco_scheme.h"

namespace pcoco::scheme::tri {

namespace {

constexpr double r3h = 1.4999999999999998;  // sqrt3*cos 30 deg as rounded

// ze = i*sqrt3*(z - ce), ce = (1, re): vertex 1 at ze = 1.
cplx centre_e(cplx z) { return {r3 * (re - z.imag()), r3 * (z.real() - 1.0)}; }

// za = sqrt3*e^(i30)*(z - ca): the own centre's coordinate turned so that vertex 1 lies at 1.
cplx centre_a(cplx z) {
  const double dx = z.real() - 0.5, dy = z.imag() - yca;
  return {r3h * dx - c30 * dy, r3h * dy + c30 * dx};
}

// The sample W from the root r of an expansion's series value.
cplx move(const expansion& x, cplx r) {
  const cplx p = turn(x.u, r);
  return turn(x.g, x.antipode ? 1.0 / p : mrot(x.a, p));
}

}  // namespace

arcs arc_points(const solid& s) {
  arcs a;
  for (int k = 0; k <= narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = arc_unit(k, dalpha);
    const cplx z(s.rz * e.real(), s.rz * e.imag());
    const cplx z1 = vertex1(z, s.sc);
    const cplx zc = s.own_centre ? centre_a(z) : centre_e(z);
    if (std::abs(zc) >= std::abs(z1)) {  // a tie goes to vertex 1
      a.zarg1[i] = upow(z1, 6);
      a.sect1[i] = vertex_code(z1);
    } else {
      a.zarg1[i] = pow3(zc);
      a.sect1[i] = 3;
    }
    if (k == 0 || k == narc) a.zarg1[i].imag(0.0);
  }
  for (int k = 0; k <= narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = arc_unit(k, dbeta);
    const cplx p((0.5 - s.h1 * e.real()) + s.h2 * e.imag(), (yca - s.h1 * e.imag()) - s.h2 * e.real());
    const double dx = p.real() - 0.5, dy = p.imag() + yca;  // P - cb
    const cplx zb(-r3h * dx + c30 * dy, -r3h * dy - c30 * dx);
    const cplx ps = s.sc * p;
    if (s.quotient ? std::abs(ps / zb) < 1.0 : std::abs(zb) >= std::abs(ps)) {
      a.zarg2[i] = upow(ps, 6);
      a.sect2[i] = vertex_code(ps);
    } else {
      a.zarg2[i] = pow3(zb);
      a.sect2[i] = 3;
    }
    if (k == 0 || k == narc) a.zarg2[i].imag(0.0);
  }
  return a;
}

void setup(std::string_view name, const solid& s, int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  check_m(m, name);
  start(m, co1, co2, s.tco1, s.tco2);
  const arcs a = arc_points(s);
  const double ev = 1.0 / s.v;

  // The sample at arc point k from the expansion of its code: codes 1 and 2 from the vertex
  // series (its first value made real), code 3 from the face-centre series.
  const auto sample = [&](const std::array<cplx, narc + 1>& zarg, const std::array<int, narc + 1>& sect,
                          const expansion& x1, const expansion& x2, const expansion& x3, int k, rview c1,
                          rview c2) {
    const auto i = static_cast<std::size_t>(k);
    switch (sect[i]) {
      case 1: {
        cplx t = tval(m, c1, zarg[i]);
        if (k == 0) t.imag(0.0);
        return move(x1, ppow(t, ev));
      }
      case 2:
        return move(x2, ppow(tval(m, c1, zarg[i]), ev));
      default: {
        cplx t = tval(m, c2, zarg[i]);
        if (k != narc) return move(x3, ppow(t, third));
        t.imag(0.0);
        const cplx r = ppow(t, third);
        return move(x3, x3.conj_last ? std::conj(r) : r);
      }
    }
  };

  alternate(
      m, s.nit, co1, co2, s.r0v0, s.r0f,
      [&](int k, rview c1, rview c2) {
        return upow(sample(a.zarg1, a.sect1, s.a1, s.a2, s.a3, k, c1, c2), s.v);
      },
      [&](int k, rview c1, rview c2) { return pow3(sample(a.zarg2, a.sect2, s.b1, s.b2, s.b3, k, c1, c2)); });
}

}  // namespace pcoco::scheme::tri
