// The triangular dihedron: two equilateral triangles joined along their rims, each covering a
// hemisphere.  Set-up of its two series and the maps of a face.
//
// Vertex series: W = T(co1, (sc*z)^6)^(1/2) in the frame of vertex 0, with sc = 2/sqrt 3 so that
// the midpoint of the opposite edge, the antipode of vertex 0, lies at |sc*z| = 1.  Face-centre
// series: W = T(co2, zeta^3)^(1/3).  Vertex 0 and the own centre are 90 deg apart (M_1), adjacent
// vertices 120 deg (w1 = tan 60 deg); the centre cb of the other face is the antipode of the own
// centre, so its samples move into the own centre's frame by a reciprocal.
#include <cmath>

#include "pcoco.h"
#include "pcoco_scheme.h"

namespace pcoco {

namespace {

using scheme::ci;
using scheme::cplx;
using scheme::mci;
using scheme::mrot;
using scheme::tri::e60;

constexpr double sc = 1.1547005383792517;  // 2/sqrt 3
constexpr double w1 = 1.7320508075688772;
constexpr double r0 = 0.8999999761581421;  // arc radius of sc*z and of the face arc: 0.9 as a 4-byte real
constexpr cplx e120{-0.5, 0.8660254037844386};

// Pass A (frame of vertex 0): vertex 1, codes 1 and 2 (argument (sc*(1 - z))^6, split at
// arg z1 = -30 deg, beyond which the principal square root changes sign), and the own centre,
// code 3, through za = sqrt3*e^(i30)*(z - ca) (vertex 1 at za = 1).  At the last vertex-arc point
// za^3 is negative real and the principal cube root, turned by e^(i120), already gives the face
// centre's direction: its root is not conjugated.  Pass B (frame of the own centre): vertex 0,
// codes 1 and 2, and the antipodal centre cb, code 3.  The face arc gives a point to vertex 0 when
// |zb| >= |sc*P|.  The high coefficients settle slowly (they grow to some 450 and
// 7.5e3 at i = 55), hence 400 sweeps.
constexpr scheme::tri::solid tridihedron{
    .tco1 = {9.619037f, -17.623974f, 25.770382f, -33.907803f, 42.0457f, -50.18358f, 58.321453f, -66.459335f,
             74.597206f},
    .tco2 = {5.5137014f, -15.200453f, 29.932413f, -49.51152f, 73.997765f, -103.37878f, 137.65707f, -176.8322f,
             220.90424f},
    .v = 2,
    .nit = 400,
    .rz = r0 / sc,  // 0.7794228427583401
    .sc = sc,
    .h1 = 0.44999998807907104,  // r0/2
    .h2 = 0.2598076142527801,   // r0*re/2
    .r0v0 = 0.5314409155297335,
    .r0f = 0.7289999420642869,
    .own_centre = true,
    .a1 = {.a = w1},
    .a2 = {.u = {-1.0, 0.0}, .a = w1},
    .a3 = {.u = e120, .g = ci},
    .b1 = {.u = mci},
    .b2 = {.u = ci},
    .b3 = {.u = e60, .g = e60, .antipode = true, .conj_last = true},
};

// The maps use the scaled vertex coordinate sc*z throughout: in the choice of series against
// zeta, in the series argument and its derivative, and for the side flag of the whole-face map.
struct triangular_dihedron : scheme::triangle_face {
  static cplx vertex_coordinate(cplx z0) { return sc * z0; }
  static constexpr double chain = sc;
  static scheme::folded fold(cplx z, int k) {
    const scheme::folded p = triangle_face::fold(z, k);
    return {sc * p.z0, sc * p.z0d, p.zeta, p.zetad};
  }
  static constexpr scheme::branch vertex{6, 0.5, 2.0, false};
  static cplx to_vertex_up(cplx w) { return ci * mrot(1.0, w); }
  static constexpr scheme::frame up{1.0, 2.0, ci};
  static constexpr scheme::kite_frame down{1.0, 2.0, mci, ci};
};

}  // namespace

void set_dhco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::tri::setup("set_dhco2", tridihedron, m, co1, co2);
}

void dhztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::map0<triangular_dihedron>("dhztoc0", m, co1, co2, z, xc);
}
void dhztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
               std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<triangular_dihedron>("dhztoc0_d", m, co1, co2, z, xc, xcd);
}
void dhztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<triangular_dihedron>("dhztoc", m, co1, co2, z, xc);
}
void dhztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<triangular_dihedron>("dhztoc_d", m, co1, co2, z, xc, xcd);
}

}  // namespace pcoco
