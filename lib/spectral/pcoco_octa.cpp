// The octahedron: its two-series and one-series set-ups and the maps of a face.
//
// Vertex series: W = T(co1, z^6)^(1/4) in the frame of vertex 0 (six triangles meet at a vertex
// of the flat tiling, four at a vertex of the octahedron).  Face-centre series:
// W = T(co2, zeta^3)^(1/3).  Angles between frame centres (each a = tan of half of it): vertex 0
// to the own centre 54.7356 deg (wa), to vertex 1 90 deg (M_1), to the centre ce across the
// opposite edge 125.2644 deg (we); the own centre to the centre cb across edge [0, 1] 70.5288 deg
// (wg).
#include <cmath>

#include "pcoco.h"
#include "pcoco_scheme.h"

namespace pcoco {

namespace {

using scheme::cplx;
using scheme::tri::e45;
using scheme::tri::e60;
using scheme::tri::em45;

constexpr double wa = 0.5176380902050416;
constexpr double wa2p1 = 1.2679491924311228;  // 1 + wa^2
constexpr double wg = 0.7071067811865476;
constexpr double we = 1.9318516525781364;
constexpr double r0 = 0.9599999785423279;   // arc radius: 0.96 as a 4-byte real
constexpr double r06 = 0.7827576847200058;  // r0^6, refit radius of the vertex series
constexpr cplx e225{-0.7071067811865476, -0.7071067811865476};

// Pass A (frame of vertex 0): vertex 1, codes 1 and 2 (its sixth power crosses the negative real
// axis at arg z1 = -30 deg, where the principal fourth root turns by a quarter), and the centre
// ce, code 3.  Pass B (frame of the own centre): vertex 0, codes 1 and 2 (split at arg P = -30
// deg), and the centre cb, code 3.
constexpr scheme::tri::solid octa{
    .tco1 = scheme::octa_vertex_start,
    .tco2 = {0.24367349f, -0.104964286f, 0.0043922365f, -0.0011351944f, -0.0009274555f, -0.0005266687f,
             -0.00035824862f, -0.00025447787f, -0.00018818266f},
    .v = 4,
    .rz = r0,
    .h1 = 0.47999998927116394,  // r0/2
    .h2 = 0.277128123016724,    // r0*re/2
    .r0v0 = r06,
    .r0f = 0.8847359406738294,
    .quotient = true,
    .a1 = {},  // p = t^(1/4), W = M_1(p)
    .a2 = {.u = scheme::mci},
    .a3 = {.u = e60, .a = we, .g = e45, .conj_last = true},
    .b1 = {.u = em45, .a = wa},
    .b2 = {.u = e225, .a = wa},
    .b3 = {.u = e60, .a = wg, .g = e60, .conj_last = true},
};

struct octahedron : scheme::triangle_face {
  static constexpr scheme::branch vertex{6, 0.25, 4.0, false};
  static cplx to_vertex_up(cplx w) { return scheme::rotate_turn(up, w); }
  static constexpr scheme::frame up{wa, wa2p1, e45};
  static constexpr scheme::kite_frame down{wa, wa2p1, em45, e45};
};

}  // namespace

void set_ohco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2) {
  scheme::tri::setup("set_ohco2", octa, m, co1, co2);
}

void set_ohco1(int m, eqa::view<double, 1> co) {
  scheme::check_m(m, "set_ohco1");
  // Every sample comes from vertex 1's expansion, which is the series being fitted.  The last
  // point's argument (arg -63.9 deg) keeps its imaginary part: made real, the sweeps would settle
  // on another, diverging series.
  std::array<cplx, scheme::narc + 1> zarg;
  std::array<int, scheme::narc + 1> sect;
  for (int k = 0; k <= scheme::narc; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const cplx e = scheme::arc_unit(k, scheme::tri::dalpha);
    const cplx z1 = scheme::tri::vertex1(cplx(r0 * e.real(), r0 * e.imag()), 1.0);
    zarg[i] = scheme::upow(z1, 6);
    sect[i] = scheme::tri::vertex_code(z1);
  }
  zarg[0].imag(0.0);

  // From zero every first sample is exactly 1, whose refit is zero but for the transform's
  // rounding residue in bin 48 (and its multiples); the series grows from that residue.  Below 48
  // terms nothing would grow, so the series starts from the two-series set-up's vertex values.
  if (m < 48) {
    scheme::start(m, co, octa.tco1);
  } else {
    for (int i = 1; i <= m; ++i) co(i) = 0.0;
  }
  const scheme::rview c = co;
  for (int it = 0; it < octa.nit; ++it) {
    scheme::resample(m, co, r06, [&](int k) {
      const auto i = static_cast<std::size_t>(k);
      cplx t = scheme::tval(m, c, zarg[i]);
      if (k == 0) t.imag(0.0);
      const cplx p = std::sqrt(std::sqrt(t));
      const cplx w = sect[i] == 1 ? scheme::mrot(1.0, p) : (scheme::ci - p) / (scheme::ci + p);
      return scheme::pow4(w);
    });
  }
}

void ohztoc0(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
             std::array<double, 3>& xc) {
  scheme::map0<octahedron>("ohztoc0", m, co1, co2, z0, xc);
}
void ohztoc0_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd) {
  scheme::map0_d<octahedron>("ohztoc0_d", m, co1, co2, z0, xc, xcd);
}
void ohztoc(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc) {
  scheme::mapf<octahedron>("ohztoc", m, co1, co2, z, xc);
}
void ohztoc_d(int m, scheme::rview co1, scheme::rview co2, std::complex<double> z, std::array<double, 3>& xc,
              std::array<std::complex<double>, 3>& xcd) {
  scheme::mapf_d<octahedron>("ohztoc_d", m, co1, co2, z, xc, xcd);
}

}  // namespace pcoco
