// The tetrahedron: set-up of its two series and the maps of a face.
//
// Vertex series: W = T(co1, z^6)^(1/3) in the frame of vertex 0 (six triangles meet at a vertex
// of the flat tiling, three at a vertex of the tetrahedron).  Face-centre series:
// W = T(co2, zeta^3)^(1/3).  Angles between frame centres (each a = tan of half of it): vertex 0
// to the own centre 70.5288 deg (wa), to vertex 1 109.4712 deg (w1); the own centre to the centre
// cb across edge [0, 1] 109.4712 deg (wg).  The centre ce of the face across the edge opposite
// vertex 0 is the antipode of vertex 0, so its samples move into vertex 0's frame by a reciprocal.
#include <cmath>

#include "pcoco.h"
#include "pcoco_scheme.h"

namespace pcoco {

namespace {

using scheme::cplx;
using scheme::tri::e60;
using scheme::tri::em60;

constexpr double wa = 0.7071067811865476;
constexpr double wa2p1 = 1.5;  // 1 + wa^2
constexpr double w1 = 1.4142135623730951;
constexpr double wg = 1.4142135623730951;
constexpr double r0 = 0.9800000190734863;  // arc radius: 0.98 as a 4-byte real
constexpr cplx e240{-0.5, -0.8660254037844386};

// Pass A (frame of vertex 0): vertex 1, codes 1 and 2 (its sixth power crosses the negative real
// axis at arg z1 = -30 deg, beyond which the principal cube root lags by 120 deg), and the
// antipodal centre ce, code 3.  Pass B (frame of the own centre): vertex 0, codes 1 and 2 (split
// at arg P = -30 deg), and the centre cb, code 3.  The face arc gives a point to vertex 0 when
// |zb| >= |P|.
constexpr scheme::tri::solid tetra{
    .tco1 = {9.068914f, -12.462031f, 10.977356f, -7.9215746f, 5.1002755f, -3.0496573f, 1.7312933f,
             -0.9458002f, 0.5016119f},
    .tco2 = {0.97469395f, -1.0076572f, 0.5456708f, -0.21083455f, 0.066030316f, -0.017913565f, 0.0043773744f,
             -0.000987829f, 0.00020938597f},
    .v = 3,
    .rz = r0,
    .h1 = 0.49000000953674316,  // r0/2
    .h2 = 0.2829016374089579,   // r0*re/2
    .r0v0 = 0.8858424843095307,
    .r0f = 0.9411920549545298,
    .a1 = {.a = w1},
    .a2 = {.u = e240, .a = w1},
    .a3 = {.u = e60, .g = e60, .antipode = true, .conj_last = true},
    .b1 = {.u = em60, .a = wa},
    .b2 = {.u = {-1.0, 0.0}, .a = wa},
    .b3 = {.u = e60, .a = wg, .g = e60, .conj_last = true},
};

struct tetrahedron : scheme::triangle_face {
  static constexpr scheme::branch vertex{6, scheme::third, 3.0, false};
  static cplx to_vertex_up(cplx w) { return scheme::rotate_turn(up, w); }
  static constexpr scheme::frame up{wa, wa2p1, e60};
  static constexpr scheme::kite_frame down{wa, wa2p1, em60, e60};
};

}  // namespace

void set_thco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::tri::setup("set_thco2", tetra, m, co1, co2);
}

void thztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::map0<tetrahedron>("thztoc0", m, co1, co2, z0, xc);
}
void thztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<tetrahedron>("thztoc0_d", m, co1, co2, z0, xc, xcd);
}
void thztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<tetrahedron>("thztoc", m, co1, co2, z, xc);
}
void thztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<tetrahedron>("thztoc_d", m, co1, co2, z, xc, xcd);
}

}  // namespace pcoco
