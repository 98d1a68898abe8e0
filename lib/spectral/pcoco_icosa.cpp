// The icosahedron: set-up of its two series and the maps of a face.
//
// Vertex series: W = T(co1, z^6)^(1/5) in the frame of vertex 0 (six triangles meet at a vertex
// of the flat tiling, five at a vertex of the icosahedron).  Face-centre series:
// W = T(co2, zeta^3)^(1/3).  Angles between frame centres (each a = tan of half of it): vertex 0
// to the own centre 37.3774 deg (wa), to vertex 1 63.4349 deg (w1), to the centre ce across the
// opposite edge 79.1877 deg (we); the own centre to the centre cb across edge [0, 1] 41.8103 deg
// (wg).  The face spans azimuths 0 to 72 deg about vertex 0, so its centre lies at azimuth 36 deg.
#include <cmath>

#include "pcoco.h"
#include "pcoco_scheme.h"

namespace pcoco {

namespace {

using scheme::cplx;
using scheme::tri::e60;

constexpr double wa = 0.3382612127177164;
constexpr double wa2p1 = 1.0 + wa * wa;  // 1.1144206480292602
constexpr double w1 = 0.6180339887498948;
constexpr double wg = 0.38196601125010515;
constexpr double we = 0.8270909152852018;
constexpr double r0 = 0.9599999785423279;  // arc radius: 0.96 as a 4-byte real
constexpr cplx e36{0.8090169943749475, 0.5877852522924731};
constexpr cplx em36{0.8090169943749475, -0.5877852522924731};
constexpr cplx em72{0.30901699437494745, -0.9510565162951535};
constexpr cplx e252{-0.30901699437494745, -0.9510565162951535};

// Pass A (frame of vertex 0): vertex 1, codes 1 and 2 (its sixth power crosses the negative real
// axis at arg z1 = -30 deg, beyond which the principal fifth root lags by 72 deg), and the centre
// ce, code 3.  Pass B (frame of the own centre): vertex 0, codes 1 and 2 (split at arg P = -30
// deg), and the centre cb, code 3.  The arcs are the octahedron's.
constexpr scheme::tri::solid icosa{
    .tco1 = {0.11875354f, -0.022160918f, -0.0026737524f, -0.0011558388f, -0.0006346936f, -0.00039694228f,
             -0.0002701473f, -0.00019492359f, -0.00014681123f},
    .tco2 = {0.049316045f, -0.007477634f, -0.0014165258f, -0.0005340151f, -0.00029254617f, -0.0001817896f,
             -0.00012337012f, -8.8849614e-05f, -6.6831744e-05f},
    .v = 5,
    .rz = r0,
    .h1 = 0.47999998927116394,  // r0/2
    .h2 = 0.277128123016724,    // r0*re/2
    .r0v0 = 0.7827576847200058,
    .r0f = 0.8847359406738294,
    .quotient = true,
    .a1 = {.a = w1},
    .a2 = {.u = em72, .a = w1},
    .a3 = {.u = e60, .a = we, .g = e36, .conj_last = true},
    .b1 = {.u = em36, .a = wa},
    .b2 = {.u = e252, .a = wa},
    .b3 = {.u = e60, .a = wg, .g = e60, .conj_last = true},
};

struct icosahedron : scheme::triangle_face {
  static constexpr scheme::branch vertex{6, 0.2, 0.2, true};  // W^(1/5); dW/dt from W*0.2
  static cplx to_vertex_up(cplx w) { return scheme::rotate_turn(up, w); }
  static constexpr scheme::frame up{wa, wa2p1, e36};
  static constexpr scheme::kite_frame down{wa, wa2p1, em36, e36};
};

}  // namespace

void set_ihco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::tri::setup("set_ihco2", icosa, m, co1, co2);
}

void ihztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::map0<icosahedron>("ihztoc0", m, co1, co2, z0, xc);
}
void ihztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<icosahedron>("ihztoc0_d", m, co1, co2, z0, xc, xcd);
}
void ihztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<icosahedron>("ihztoc", m, co1, co2, z, xc);
}
void ihztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<icosahedron>("ihztoc_d", m, co1, co2, z, xc, xcd);
}

}  // namespace pcoco
