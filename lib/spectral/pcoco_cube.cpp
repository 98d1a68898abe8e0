// The cube: set-up of its two series and the maps of a face onto the sphere.
//
// Vertex series: W = T(co1, z^4)^(1/3) in the frame of vertex 0 (the face spans azimuths 0 to
// 120 deg there, its centre at 60 deg).  Face-centre series: W = T(co2, zeta^4)^(1/4) with
// zeta = K*(-1 + i)*(z - ca), vertex 0 at zeta = 1 (up to K) and at azimuth 0 of the face frame.
// K = 1 + 2^-52 tips exact ties of |z| against |zeta| towards the vertex series.
#include <cmath>

#include "eqa_stop.h"
#include "pcoco.h"
#include "pcoco_scheme.h"
#include "peuc.h"
#include "plau.h"

namespace pcoco {

namespace {

using scheme::cplx;
using scheme::mrot;
using scheme::pow3;
using scheme::pow4;
using scheme::ppow;
using scheme::sq;
using scheme::tval;

constexpr double kk = 1.0000000000000002;     // K
constexpr double wa = 0.5176380902050416;     // tan(54.7356/2 deg): vertex to face centre
constexpr double w1 = 0.7071067811865476;     // tan(70.5288/2 deg): vertex to adjacent vertex
constexpr double wa2p1 = 1.2679491924311228;  // 1 + wa^2
constexpr double third = 0.3333333333333333;
constexpr double fourth = 0.25;
constexpr double eps = 1.000000013351432e-10;  // 1e-10 as a 4-byte real
constexpr double xmax = 0.5000000001;

constexpr cplx ci{0.0, 1.0};
constexpr cplx mci{0.0, -1.0};
constexpr cplx e60{0.5, 0.8660254037844386};
constexpr cplx em60{0.5, -0.8660254037844386};
constexpr cplx e240{-0.5, -0.8660254037844386};
constexpr cplx e45{0.7071067811865476, 0.7071067811865476};
constexpr cplx s{-kk, kk};  // K*(-1 + i) = -K/ca

// Whole face: the fold of quadrant k into the kite of vertex 0 (z0 = ca + (z - ca)*r_k) and the
// unfolding factors of the face frame.
constexpr cplx ca{0.5, 0.5};
constexpr std::array<cplx, 4> fold_r{cplx{1.0, 0.0}, cplx{0.0, -1.0}, cplx{0.0, 1.0}, cplx{-1.0, 0.0}};
constexpr std::array<cplx, 4> unfold{cplx{-0.7071067811865476, -0.7071067811865476},   // e^(-i135)
                                     cplx{0.7071067811865476, -0.7071067811865476},    // e^(-i45)
                                     cplx{-0.7071067811865476, 0.7071067811865476},    // e^(i135)
                                     cplx{0.7071067811865476, 0.7071067811865476}};    // e^(i45)

// Set-up constants: arc radius r0 (0.96 as a 4-byte real), angular step pi/480 of both arcs,
// h = r0*(1/sqrt 2)*(1/sqrt 2) in double (not r0/2), refit radius r0^4 of both series.
constexpr double r0 = 0.9599999785423279;
constexpr double dalpha = 0.006544984694978735;
constexpr double h = 0.47999998927116405;
constexpr double r0v0 = 0.8493464840625026;
constexpr int nit = 40;

constexpr std::array<float, 9> tco1{0.5222445f,     -0.1349991f,    -0.019703735f,
                                    -0.003167427f,  -0.0027977237f, -0.0017204807f,
                                    -0.0011640807f, -0.0008325528f, -0.00062179624f};
constexpr std::array<float, 9> tco2{0.10941708f,    -0.033521876f,  -0.0009955636f,
                                    -0.0009915868f, -0.0005372058f, -0.00033676202f,
                                    -0.00022793935f, -0.00016324848f, -0.00012195592f};

// zeta = K*((1 - x - y) + i*(x - y)), the face-centre coordinate of a face point.
cplx face_coordinate(cplx z0) {
  const double x = z0.real(), y = z0.imag();
  return cplx(kk * ((1.0 - x) - y), kk * (x - y));
}

void check_triangle(cplx z0) {
  if (z0.imag() > z0.real() + eps) eqa::stop("y>x; Outside fundamental region");
  if (z0.real() > xmax) eqa::stop("x>1/2; Outside fundamental region");
  if (z0.imag() < -eps) eqa::stop("y<0; Outside fundamental region");
}

// The principal root q^e, 0 when q = 0.
cplx root_or_zero(cplx q, double e) { return std::abs(q) > 0.0 ? ppow(q, e) : cplx(0.0, 0.0); }

}  // namespace

void set_cuco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::check_m(m, "set_cuco2");
  scheme::start(m, co1, co2, tco1, tco2);

  // Vertex arc: z = r0*e^(ik*pi/480) about vertex 0, served by vertex 1 (codes 1, 2) or by the
  // face centre (codes 3, 4).  Codes 1/2 split at the line through vertex 1 at 45 deg to the edge
  // (beyond it the principal cube root is e^(i120) times the wanted one); codes 3/4 at y = 0.5,
  // below which the principal fourth root of za^4 is turned by i, on and above by -1.
  std::array<cplx, scheme::narc + 1> zarg1, zarg2;
  std::array<int, scheme::narc + 1> sect1, sect2;
  for (int k = 0; k <= scheme::narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = scheme::arc_unit(k, dalpha);
    const double x = r0 * e.real(), y = r0 * e.imag();
    const cplx z1(1.0 - x, 0.0 - y);  // vertex 1's own coordinate, vertex 0 at z1 = 1
    const cplx za(kk * ((x - 0.5) - (y - 0.5)), kk * ((x - 0.5) + (y - 0.5)));  // vertex 1 at za = 1
    if (std::abs(za) >= std::abs(z1)) {  // a tie goes to the vertex
      zarg1[i] = pow4(z1);
      sect1[i] = z1.imag() >= -z1.real() ? 1 : 2;
    } else {
      zarg1[i] = pow4(za);
      sect1[i] = r0 * e.imag() < 0.5 ? 3 : 4;
    }
    if (k == 0 || k == scheme::narc) zarg1[i].imag(0.0);
  }

  // Face arc: P = ca - h*(1 + i)*e^(ik*pi/480) about the face centre, from the direction of
  // vertex 0 to that of the edge midpoint, served by vertex 0 (code 1) or by the centre cb of the
  // neighbouring face across edge [0, 1] (code 2).
  for (int k = 0; k <= scheme::narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = scheme::arc_unit(k, dalpha);
    const cplx p(0.5 - h * (e.real() - e.imag()), 0.5 - h * (e.real() + e.imag()));
    const double ux = p.real() - 0.5, uy = p.imag() + 0.5;  // P - cb, cb = (0.5, -0.5)
    const cplx zb(-kk * (ux - uy), -kk * (ux + uy));      // -K*(1 + i)*(P - cb)
    if (std::abs(zb) >= std::abs(p)) {  // a tie goes to the vertex
      zarg2[i] = pow4(p);
      sect2[i] = 1;
    } else {
      zarg2[i] = pow4(zb);
      sect2[i] = 2;
    }
    if (k == 0 || k == scheme::narc) zarg2[i].imag(0.0);
  }

  // Pass A: the values of T(co1, .) on its circle of radius r0^4, as W^3 with W in the frame of
  // vertex 0.
  const auto pass_a = [&](int k, eqa::view<const double, 1> c1, eqa::view<const double, 1> c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    switch (sect1[i]) {
      case 1:
        w = mrot(w1, ppow(tval(m, c1, zarg1[i]), third));
        break;
      case 2:
        w = mrot(w1, ppow(tval(m, c1, zarg1[i]), third) * e240);
        break;
      case 3:
        w = e60 * mrot(wa, ci * ppow(tval(m, c2, zarg1[i]), fourth));
        break;
      default:
        w = e60 * mrot(wa, -ppow(tval(m, c2, zarg1[i]), fourth));
        break;
    }
    return pow3(w);
  };

  // Pass B: the values of T(co2, .) on its circle, as W^4 with W in the frame of the face
  // centre.  The last point (k = 120, beyond the edge midpoint) lies on the cut of the principal
  // fourth root: its value is made real and the root taken on the side of its neighbours.
  const auto pass_b = [&](int k, eqa::view<const double, 1> c1, eqa::view<const double, 1> c2) {
    const auto i = static_cast<std::size_t>(k);
    cplx w;
    if (sect2[i] == 1) {
      w = mrot(wa, em60 * ppow(tval(m, c1, zarg2[i]), third));
    } else {
      cplx q = tval(m, c2, zarg2[i]);
      cplx p;
      if (k == scheme::narc) {
        q.imag(0.0);
        p = std::conj(ppow(q, fourth));
      } else {
        p = ppow(q, fourth);
      }
      w = e45 * mrot(1.0, e45 * p);
    }
    return pow4(w);
  };

  scheme::alternate(m, nit, co1, co2, r0v0, r0v0, pass_a, pass_b);
}

void cuztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::check_m(m, "cuztoc0");
  check_triangle(z0);
  const cplx za = face_coordinate(z0);
  cplx w;
  if (std::abs(z0) > std::abs(za)) {
    // On the line x = 1/2 zeta^4 is negative real; a rounding residue below the axis would send
    // the principal root to the mirror image.
    w = root_or_zero(tval(m, co2, pow4(za)), fourth);
    if (w.imag() < 0.0) w = std::conj(w);
    w = e60 * (wa - w) / (1.0 + wa * w);
  } else {
    // Likewise on the diagonal y = x for z0^4.
    w = root_or_zero(tval(m, co1, pow4(z0)), third);
    if (w.imag() < 0.0) w = std::conj(w);
  }
  peuc::ztoc(w, false, xc);
}

void cuztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2,
               std::complex<double> z0, std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::check_m(m, "cuztoc0_d");
  check_triangle(z0);
  const cplx za = face_coordinate(z0);
  cplx w, dw, q, qd;
  if (std::abs(z0) > std::abs(za)) {
    const cplx t = pow4(za);
    plau::tayd(m, co2, t, q, qd);
    if (std::abs(q) > 0.0) {
      w = ppow(q, fourth);
      cplx wt = ((0.25 * w) * qd) / q;
      if (w.imag() < 0.0) {
        w = std::conj(w);
        wt = std::conj(wt);
      }
      dw = ((4.0 * wt) * t * s) / za;
    } else {
      // The face centre: W ~ co2(1)^(1/4)*zeta, so dW/dz -> co2(1)^(1/4)*s.
      w = cplx(0.0, 0.0);
      dw = std::sqrt(std::sqrt(co2(1))) * s;
    }
    dw = -wa2p1 * dw / sq(1.0 + wa * w);
    w = (wa - w) / (1.0 + wa * w);
    w = w * e60;
    dw = dw * e60;
  } else {
    const cplx t = pow4(z0);
    plau::tayd(m, co1, t, q, qd);
    if (std::abs(q) > 0.0) {
      w = ppow(q, third);
      cplx wt = ((w / 3.0) * qd) / q;
      if (w.imag() < 0.0) {
        w = std::conj(w);
        wt = std::conj(wt);
      }
      dw = ((4.0 * wt) * t) / z0;
    } else {
      w = cplx(0.0, 0.0);
      dw = cplx(0.0, 0.0);
    }
  }
  peuc::ztocd(w, false, xc, xcd);
  for (auto& c : xcd) c = c * dw;
}

void cuztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc) {
  scheme::check_m(m, "cuztoc");
  const int k = (z.real() - 0.5 > 0.0 ? 1 : 0) + (z.imag() - 0.5 > 0.0 ? 2 : 0);
  const auto ku = static_cast<std::size_t>(k);
  cplx z0 = ca + (z - ca) * fold_r[ku];
  const cplx za = face_coordinate(z0);
  cplx w;
  if (std::abs(z0) > std::abs(za)) {
    // Already the face-frame coordinate; Im w takes the sign of Im zeta.
    const bool g = za.imag() < 0.0;
    w = root_or_zero(tval(m, co2, pow4(za)), fourth);
    if ((w.imag() < 0.0) != g) w = std::conj(w);
  } else {
    // The half of the kite above its diagonal is turned by -90 deg about vertex 0 (z0^4 is
    // unchanged); either way w ends as e^(-i60) times the vertex-frame coordinate.
    const bool g = z0.imag() > z0.real();
    if (g) z0 = mci * z0;
    w = root_or_zero(tval(m, co1, pow4(z0)), third);
    if ((w.imag() < 0.0) != g) w = std::conj(w);
    w = g ? e60 * w : em60 * w;
    w = (wa - w) / (1.0 + wa * w);
  }
  w = w * unfold[ku];
  peuc::ztoc(w, false, xc);
}

void cuztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::check_m(m, "cuztoc_d");
  const int k = (z.real() - 0.5 > 0.0 ? 1 : 0) + (z.imag() - 0.5 > 0.0 ? 2 : 0);
  const auto ku = static_cast<std::size_t>(k);
  cplx z0 = ca + (z - ca) * fold_r[ku];
  cplx z0d = fold_r[ku];
  const cplx za = face_coordinate(z0);
  cplx w, dw, q, qd;
  if (std::abs(z0) > std::abs(za)) {
    const bool g = za.imag() < 0.0;
    const cplx t = pow4(za);
    plau::tayd(m, co2, t, q, qd);
    if (std::abs(q) > 0.0) {
      w = ppow(q, fourth);
      cplx wt = ((0.25 * w) * qd) / q;
      if ((w.imag() < 0.0) != g) {
        w = std::conj(w);
        wt = std::conj(wt);
      }
      dw = ((4.0 * wt) * t * (s * z0d)) / za;
    } else {
      w = cplx(0.0, 0.0);
      dw = std::sqrt(std::sqrt(co2(1))) * s * z0d;
    }
  } else {
    const bool g = z0.imag() > z0.real();
    if (g) {
      z0 = mci * z0;
      z0d = mci * z0d;
    }
    const cplx t = pow4(z0);
    plau::tayd(m, co1, t, q, qd);
    if (std::abs(q) > 0.0) {
      w = ppow(q, third);
      cplx wt = ((w / 3.0) * qd) / q;
      if ((w.imag() < 0.0) != g) {
        w = std::conj(w);
        wt = std::conj(wt);
      }
      dw = ((4.0 * wt) * t * z0d) / z0;
    } else {
      w = cplx(0.0, 0.0);
      dw = cplx(0.0, 0.0);
    }
    const cplx turn = g ? e60 : em60;
    w = w * turn;
    dw = dw * turn;
    dw = -wa2p1 * dw / sq(1.0 + wa * w);
    w = (wa - w) / (1.0 + wa * w);
  }
  w = w * unfold[ku];
  dw = dw * unfold[ku];
  peuc::ztocd(w, false, xc, xcd);
  for (auto& c : xcd) c = c * dw;
}

}  // namespace pcoco
