// Point lookup on the cube panels (xmtoxc, xctoxm and their single-precision wrappers), on map
// tables made by real generator runs: round trips on every panel, the stored grid reproduced at
// its nodes, the panel symmetries, the Jacobian against finite differences, continuity across
// every panel edge, a table read back from its file, the convergence warning, and the stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cugen.h"
#include "cugen_support.h"
#include "cutable.h"
#include "stop_cases.h"

namespace {

using vec2 = std::array<double, 2>;
using vec3 = std::array<double, 3>;
using mat = eqa::array<double, 2>;
using test_support::expect_stops_last_line;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The panels as documented, in the face-normal frame: local x axis, local y axis, outward normal.
struct Panel {
  vec3 ex, ey, nrm;
};
// clang-format off
const Panel panels[7] = {{},
                         {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                         {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
                         {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                         {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
// clang-format on

// The documented rotation from the vertex-up frame to the face-normal frame, by columns.
// clang-format off
const double rote[9] = {0.8164965809277261, -0.4082482904638631, 0.4082482904638631,  //
                        0,                  0.7071067811865476,  0.7071067811865476,  //
                        -0.5773502691896257, -0.5773502691896257, 0.5773502691896257};
// clang-format on

double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const vec3& a) { return std::sqrt(dot(a, a)); }
vec3 add(const vec3& a, double s, const vec3& b) {
  return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}
double dist(const vec3& a, const vec3& b) { return norm(add(a, -1, b)); }
vec3 column(const mat& m, int k) { return {m(1, k), m(2, k), m(3, k)}; }

// The point of the cube's surface (face-normal frame) with panel coordinates xm on panel p.
vec3 cube_point(int p, const vec2& xm) {
  return add(add(panels[p].nrm, xm[0], panels[p].ex), xm[1], panels[p].ey);
}

// Runs f with standard output collected and returns what it wrote.
template <class F>
std::string captured(F&& f) {
  std::ostringstream sink;
  std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
  f();
  std::cout.rdbuf(old);
  return sink.str();
}

struct Lookup {
  vec3 xc;
  mat xcd{3, 2};
};
Lookup forward(const vec2& xm, int ipan) {
  Lookup l;
  cugen::xmtoxc(xm, l.xc, l.xcd, ipan);
  return l;
}
struct Inverse {
  vec2 xm;
  mat xmd{2, 3};
  int ipan = 0;
  std::string out;  // what xctoxm wrote to standard output
};
Inverse inverse(const vec3& xc) {
  Inverse r;
  r.out = captured([&] { cugen::xctoxm(xc, r.xm, r.xmd, r.ipan); });
  return r;
}

// A table as init_map_table takes it.
struct TableData {
  int norh = 0, n = 0;
  double rb = 0, gamma = 0, kay = 0, p = 0;
  eqa::array<double, 3> xcs;
  void install() const { cutable::init_map_table(norh, n, rb, gamma, kay, p, xcs); }
};
TableData current_table() {
  const cutable::map_table& t = cutable::table();
  return {t.norh, t.n, t.rb, t.gamma, t.kay, t.p, t.xcs};
}

// The generator's result for n = 40 (20 pseudo-time levels; fewer relaxation sweeps than the
// program's run, which changes the grid a little but not its character), made once.
const TableData& run_table() {
  static const TableData t = [] {
    captured([] { cugen::cucogen(3, 40, 20, 20, 10, 40); });
    return current_table();
  }();
  return t;
}

// Panel coordinates that the checks visit: edges, corners, the centre lines, points just inside
// the edges and corners, and points of the vertex zone.
const double coords[] = {-1, -0.9999999, -0.97, -0.9, -0.8, -0.55, -0.3,  -1e-9,
                         0,  0.2,        0.45,  0.7,  0.85, 0.93,  0.999, 1};

// xctoxm(xmtoxc(xm)) on every panel.  Away from the panel's boundary it returns the panel and xm
// to rounding: the residual test (cnorm = 1e-8) comes before the pass's step, and that last
// Newton step on the true Jacobian squares the error.  On an edge or at a corner the point belongs to several
// panels and may come back on another one: then it must be the same sphere point.
void check_round_trips() {
  int warnings = 0;
  for (int p = 1; p <= 6; ++p)
    for (double a : coords)
      for (double b : coords) {
        const vec2 xm = {a, b};
        SCOPED_TRACE(testing::Message() << "panel " << p << " xm = (" << a << ", " << b << ")");
        const Lookup f = forward(xm, p);
        EXPECT_NEAR(norm(f.xc), 1.0, 4e-16);
        const Inverse r = inverse(f.xc);
        warnings += !r.out.empty();
        if (std::fabs(a) < 1 && std::fabs(b) < 1) {
          ASSERT_EQ(r.ipan, p);
          // Within 1e-6 of the centre the gnomonic first guess already meets the tolerance, and
          // the first pass applies only its damped step (0.1) before it stops.
          const double tol = std::fmax(std::fabs(a), std::fabs(b)) < 1e-6 ? 1e-9 : 1e-14;
          EXPECT_NEAR(r.xm[0], a, tol);
          EXPECT_NEAR(r.xm[1], b, tol);
          // xmd is the left inverse of xcd, and blind to the normal direction.
          for (int i = 1; i <= 2; ++i) {
            for (int j = 1; j <= 2; ++j) {
              double s = 0;
              for (int k = 1; k <= 3; ++k) s += r.xmd(i, k) * f.xcd(k, j);
              EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-7);
            }
            // (tangent at the last iterate evaluated, within the residual tolerance of xc)
            EXPECT_NEAR(r.xmd(i, 1) * f.xc[0] + r.xmd(i, 2) * f.xc[1] + r.xmd(i, 3) * f.xc[2], 0, 1e-7);
          }
        } else {
          EXPECT_LE(std::fabs(r.xm[0]), 1 + 1e-9);
          EXPECT_LE(std::fabs(r.xm[1]), 1 + 1e-9);
          EXPECT_LT(dist(forward(r.xm, r.ipan).xc, f.xc), 1e-9);
        }
      }
  EXPECT_EQ(warnings, 0);
}

class CugenLookupTest : public testing::Test {
 protected:
  void SetUp() override { run_table().install(); }
};

TEST_F(CugenLookupTest, RoundTripReturnsThePanelAndTheCoordinates) { check_round_trips(); }

TEST_F(CugenLookupTest, FaceNormalsAndTiesGoToTheDocumentedPanels) {
  const double h = std::sqrt(0.5);
  struct Case {
    vec3 xc;
    int ipan;
  };
  const Case cases[] = {
      // The face normals: the panel's centre.
      {{1, 0, 0}, 1},
      {{0, 1, 0}, 2},
      {{-1, 0, 0}, 3},
      {{0, -1, 0}, 4},
      {{0, 0, 1}, 5},
      {{0, 0, -1}, 6},
      {{0, 0, 2.5}, 5},  // any length
      // Equal largest components: the lowest-numbered panel.
      {{h, h, 0}, 1},
      {{0, h, h}, 2},
      {{-h, 0, -h}, 3},
      {{0, -h, -h}, 4},
      {{-h, -h, 0}, 3},
      {{h, 0, h}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xc[0] << " " << c.xc[1] << " " << c.xc[2]);
    const Inverse r = inverse(c.xc);
    EXPECT_EQ(r.ipan, c.ipan);
    EXPECT_EQ(r.out, "");
    const double len = norm(c.xc);
    if (std::fabs(dot(c.xc, panels[c.ipan].nrm)) == len) {
      EXPECT_NEAR(r.xm[0], 0, 1e-9);
      EXPECT_NEAR(r.xm[1], 0, 1e-9);
    } else {  // an edge midpoint
      const vec3 want = {c.xc[0] / len, c.xc[1] / len, c.xc[2] / len};
      EXPECT_LT(dist(forward(r.xm, r.ipan).xc, want), 1e-9);
      EXPECT_NEAR(std::fabs(r.xm[0]) + std::fabs(r.xm[1]), 1, 1e-9);
    }
  }
}

// A cube vertex direction needs no Newton step: xm = (+-1, +-1) and xmd = 0 exactly, and the
// lookup's scratch rows are never written.
TEST_F(CugenLookupTest, CubeVertexDirectionsAreAnsweredWithoutNewtonSteps) {
  for (int s = 0; s < 8; ++s)
    for (double scale : {1.0, 1 / std::sqrt(3.0), 7.0}) {
      const vec3 xc = {(s & 1 ? -scale : scale), (s & 2 ? -scale : scale), (s & 4 ? -scale : scale)};
      SCOPED_TRACE(testing::Message() << xc[0] << " " << xc[1] << " " << xc[2]);
      // The panel: the first largest of x, y, -x, -y, z, -z.
      const double ax[6] = {xc[0], xc[1], -xc[0], -xc[1], xc[2], -xc[2]};
      int want = 1;
      for (int k = 2; k <= 6; ++k)
        if (ax[k - 1] > ax[want - 1]) want = k;
      const vec3 c = {xc[0] / scale, xc[1] / scale, xc[2] / scale};
      const cutable::lookup_work_views w = cutable::lookup_work();
      w.wx.fill(nan);
      const Inverse r = inverse(xc);
      EXPECT_EQ(r.ipan, want);
      EXPECT_EQ(r.xm[0], dot(c, panels[want].ex));
      EXPECT_EQ(r.xm[1], dot(c, panels[want].ey));
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.xmd(i, j), 0.0);
      for (int i = 1; i <= w.wx.extent(1); ++i) EXPECT_TRUE(std::isnan(w.wx(i)));
      EXPECT_EQ(r.out, "");
    }
}

// At the grid nodes of the triangle that the lookup reads without folding (xm(2) <= xm(1) <= 0),
// outside the vertex zone and at the vertex itself, xmtoxc returns the stored point carried to
// the face-normal frame and onto the panel: corners give the cube vertices, the centre the
// panel's normal.
TEST_F(CugenLookupTest, GridNodesAreTheStoredPointsOnEveryPanel) {
  const TableData& t = run_table();
  for (int p = 1; p <= 6; ++p)
    for (int iy = 0; iy <= t.n; ++iy)
      for (int ix = iy; ix <= t.n; ++ix) {
        const double x = ix * 0.5 / t.n, y = iy * 0.5 / t.n;
        if (ix != 0 && std::sqrt(x * x + y * y) < t.rb) continue;
        SCOPED_TRACE(testing::Message() << "panel " << p << " node " << ix << "," << iy);
        vec3 v = {t.xcs(1, ix, iy), t.xcs(2, ix, iy), t.xcs(3, ix, iy)};
        const double len = norm(v);
        for (double& c : v) c /= len;
        vec3 local{};
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) local[i] += rote[i + 3 * j] * v[j];
        const vec3 want =
            add(add(add({0, 0, 0}, local[0], panels[p].ex), local[1], panels[p].ey), local[2], panels[p].nrm);
        const vec2 xm = {static_cast<double>(ix) / t.n - 1, static_cast<double>(iy) / t.n - 1};
        const Lookup f = forward(xm, p);
        EXPECT_LT(dist(f.xc, want), 2e-15);
        if (ix == 0) {
          EXPECT_LT(dist(f.xc, add({0, 0, 0}, 1 / norm(cube_point(p, xm)), cube_point(p, xm))), 1e-15);
        }
        if (ix == t.n && iy == t.n) {
          EXPECT_LT(dist(f.xc, panels[p].nrm), 1e-15);
        }
      }
}

// The eight symmetries of the square panel (sign changes and the exchange of xm(1) and xm(2))
// are cube symmetries: xmtoxc(S xm) = Q xmtoxc(xm) and xcd(S xm) = Q xcd(xm) S^-1, with Q the
// same change of the panel's local axes.
TEST_F(CugenLookupTest, PanelSymmetriesCarryPointsAndJacobians) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int p = 1; p <= 6; ++p)
    for (int trial = 0; trial < 20; ++trial) {
      const vec2 xm = {u(gen), u(gen)};
      const Lookup f = forward(xm, p);
      for (int s = 1; s < 8; ++s) {
        SCOPED_TRACE(testing::Message() << "panel " << p << " xm " << xm[0] << "," << xm[1] << " sym " << s);
        // S on panel coordinates: optional exchange, then sign changes.
        double sm[2][2] = {{1, 0}, {0, 1}};
        if (s & 4) sm[0][0] = sm[1][1] = 0, sm[0][1] = sm[1][0] = 1;
        for (int j = 0; j < 2; ++j) {
          if (s & 1) sm[0][j] = -sm[0][j];
          if (s & 2) sm[1][j] = -sm[1][j];
        }
        const vec2 xs = {sm[0][0] * xm[0] + sm[0][1] * xm[1], sm[1][0] * xm[0] + sm[1][1] * xm[1]};
        // Q v: the same S applied to the local coordinates (v.ex, v.ey), the normal part kept.
        const auto q = [&](const vec3& v) {
          const double a = dot(v, panels[p].ex), b = dot(v, panels[p].ey), c = dot(v, panels[p].nrm);
          const double a2 = sm[0][0] * a + sm[0][1] * b, b2 = sm[1][0] * a + sm[1][1] * b;
          return add(add(add({0, 0, 0}, a2, panels[p].ex), b2, panels[p].ey), c, panels[p].nrm);
        };
        const Lookup g = forward(xs, p);
        EXPECT_LT(dist(g.xc, q(f.xc)), 1e-14);
        // S is orthogonal, so S^-1 = S^T: column k of xcd(S xm) is sum_j Q xcd(:, j) S(k, j).
        for (int k = 1; k <= 2; ++k) {
          const vec3 want =
              add(add({0, 0, 0}, sm[k - 1][0], q(column(f.xcd, 1))), sm[k - 1][1], q(column(f.xcd, 2)));
          EXPECT_LT(dist(column(g.xcd, k), want), 1e-13);
        }
      }
    }
}

// Fourth-order central differences (h = 1e-5) of the returned unit vector on every panel, half
// the points near a corner so that the vertex zone and its blend are crossed: the columns of xcd
// are tangent and equal the differences to a relative 2e-9 (measured: 7e-11 outside the vertex
// zone, 4e-10 inside it, over 20,000 points).
TEST_F(CugenLookupTest, JacobianIsTheDerivativeOfTheUnitVector) {
  const cutable::map_table& t = cutable::table();
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-1, 1);
  const double h = 1e-5;
  int in_zone = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const int p = 1 + trial % 6;
    vec2 xm = {u(gen), u(gen)};
    if (trial % 2 == 0)  // near a corner
      for (double& c : xm) c = std::copysign(1 - 0.16 * std::fabs(u(gen)), c);
    SCOPED_TRACE(testing::Message() << "panel " << p << " xm " << xm[0] << "," << xm[1]);
    const double x = (1 - std::fabs(xm[0])) / 2, y = (1 - std::fabs(xm[1])) / 2;
    in_zone += std::sqrt(x * x + y * y) < t.rb;
    const Lookup f = forward(xm, p);
    for (int k = 0; k < 2; ++k) {
      const auto at = [&](double d) {
        vec2 z = xm;
        z[k] += d;
        return forward(z, p).xc;
      };
      const vec3 p1 = at(h), m1 = at(-h), p2 = at(2 * h), m2 = at(-2 * h);
      vec3 d;
      for (int i = 0; i < 3; ++i) d[i] = (8 * (p1[i] - m1[i]) - (p2[i] - m2[i])) / (12 * h);
      const vec3 c = column(f.xcd, k + 1);
      EXPECT_LT(std::fabs(dot(c, f.xc)), 1e-15);
      EXPECT_LT(dist(c, d), 2e-9 * norm(d));
    }
  }
  EXPECT_GT(in_zone, 100);
}

// Across each of the twelve edges (each seen from both of its panels) the same point of the cube
// gives the same sphere point, and the lookup is smooth across the edge: the derivative along
// the edge and the derivative across it (outward from one panel, inward into the other) agree.
// The two panels fold the point to the same place of the triangle and unfold it by different
// reflections, so the agreement is as close as the stored grid keeps its own mirror symmetry:
// the generator's points of the line ix = n lie up to about 1e-11 off their mirror plane, which
// shows at the edge midpoints.
TEST_F(CugenLookupTest, PanelsMeetContinuouslyAtEveryEdge) {
  for (int p = 1; p <= 6; ++p)
    for (int side = 0; side < 4; ++side) {
      const int fixed = side / 2;            // which coordinate is +-1
      const double sgn = side % 2 ? -1 : 1;  // and its sign
      const vec3 out = fixed == 0 ? panels[p].ex : panels[p].ey;
      int q = 0;  // the neighbour: its normal is the edge's outward direction
      for (int k = 1; k <= 6; ++k)
        if (dist(panels[k].nrm, add({0, 0, 0}, sgn, out)) == 0) q = k;
      ASSERT_NE(q, 0);
      for (double t : {-0.999, -0.9, -0.6, -0.25, 0.0, 0.1, 0.5, 0.83, 0.98}) {
        SCOPED_TRACE(testing::Message() << "panel " << p << " side " << side << " t " << t);
        vec2 xm;
        xm[fixed] = sgn;
        xm[1 - fixed] = t;
        const vec3 c = cube_point(p, xm);
        const vec2 xq = {dot(c, panels[q].ex), dot(c, panels[q].ey)};
        ASSERT_EQ(dot(c, panels[q].nrm), 1.0);
        const Lookup a = forward(xm, p), b = forward(xq, q);
        EXPECT_LT(dist(a.xc, b.xc), 1e-10);
        // Along the edge: xm(1 - fixed) grows on p; on q the same direction of the cube.
        const vec3 along = 1 - fixed == 0 ? panels[p].ex : panels[p].ey;
        const vec3 da = column(a.xcd, 2 - fixed);
        const vec3 db = add(add({0, 0, 0}, dot(along, panels[q].ex), column(b.xcd, 1)),
                            dot(along, panels[q].ey), column(b.xcd, 2));
        EXPECT_LT(dist(da, db), 1e-10);
        // Across the edge: outward from p is, on the unfolded net, inward into q, along -n_p.
        const vec3 dpo = add({0, 0, 0}, sgn, column(a.xcd, 1 + fixed));
        const vec3 inward = add({0, 0, 0}, -1, panels[p].nrm);
        const vec3 dqi = add(add({0, 0, 0}, dot(inward, panels[q].ex), column(b.xcd, 1)),
                             dot(inward, panels[q].ey), column(b.xcd, 2));
        EXPECT_LT(dist(dpo, dqi), 1e-10);
      }
    }
}

TEST_F(CugenLookupTest, SinglePrecisionWrappersRoundTheDoubleResults) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int trial = 0; trial < 60; ++trial) {
    const int p = 1 + trial % 6;
    const std::array<float, 2> xm_s = {trial == 0 ? -1.0f : u(gen), trial == 0 ? 1.0f : u(gen)};
    SCOPED_TRACE(testing::Message() << "panel " << p << " xm " << xm_s[0] << "," << xm_s[1]);
    std::array<float, 3> xc_s, xc_g;
    eqa::array<float, 2> xcd_s(3, 2), xcd_g(3, 2);
    cugen::xmtoxc_s(xm_s, xc_s, xcd_s, p);
    cugen::xmtoxc(xm_s, xc_g, xcd_g, p);  // the generic name
    const Lookup f = forward({xm_s[0], xm_s[1]}, p);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(xc_s[i], static_cast<float>(f.xc[i]));
      EXPECT_EQ(xc_g[i], xc_s[i]);
      for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(xcd_s(i + 1, k), static_cast<float>(f.xcd(i + 1, k)));
        EXPECT_EQ(xcd_g(i + 1, k), xcd_s(i + 1, k));
      }
    }

    std::array<float, 2> xm2_s, xm2_g;
    eqa::array<float, 2> xmd_s(2, 3), xmd_g(2, 3);
    int ipan_s = 0, ipan_g = 0;
    EXPECT_EQ(captured([&] { cugen::xctoxm_s(xc_s, xm2_s, xmd_s, ipan_s); }), "");
    captured([&] { cugen::xctoxm(xc_s, xm2_g, xmd_g, ipan_g); });
    const Inverse r = inverse({xc_s[0], xc_s[1], xc_s[2]});
    EXPECT_EQ(ipan_s, r.ipan);
    EXPECT_EQ(ipan_g, r.ipan);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(xm2_s[i], static_cast<float>(r.xm[i]));
      EXPECT_EQ(xm2_g[i], xm2_s[i]);
      for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(xmd_s(i + 1, j), static_cast<float>(r.xmd(i + 1, j)));
        EXPECT_EQ(xmd_g(i + 1, j), xmd_s(i + 1, j));
      }
    }
  }
}

// A table written with cuwrite and read back with curead holds zeros above the diagonal; the
// lookup reads only the triangle, so it gives the same bits as on the table in memory.
//
// The table has another half-width and size.  n must exceed sqrt(2)*norh/rb (19 for norh = 2):
// the reflections that fold the lattice cannot be consistent at the cube vertex (eight lattice
// triangles meet there, six spherical ones), so stencils that reach below both jx = 0 and
// jy = 0, those of the cells within norh of the vertex, break the mirror symmetry across the
// panel's diagonals a little; on such tables that region lies where the analytic vertex form
// has full weight (r < rb/2), otherwise a round trip on a diagonal near a corner is off by ~1e-8.
TEST(CugenLookupFileTest, TableReadBackGivesTheSameLookups) {
  std::string dir = testing::TempDir() + "cugen_lookup_XXXXXX";
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  captured([] { cugen::cucogen(2, 20, 20, 20, 40, 80); });
  std::vector<vec2> points;
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int i = 0; i < 200; ++i) points.push_back({u(gen), u(gen)});
  for (double a : coords) points.push_back({a, -1});
  std::vector<Lookup> before;
  for (std::size_t i = 0; i < points.size(); ++i)
    before.push_back(forward(points[i], 1 + static_cast<int>(i % 6)));

  captured([&] { cutable::cuwrite(dir + "/t"); });
  cutable::fini_map_table();
  captured([&] { cutable::curead(dir + "/t"); });
  std::filesystem::remove_all(dir);
  ASSERT_EQ(cutable::table().n, 20);
  ASSERT_EQ(cutable::table().xcs(1, 0, 20), 0.0);  // above the diagonal

  int differ = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Lookup f = forward(points[i], 1 + static_cast<int>(i % 6));
    for (int c = 1; c <= 3; ++c) {
      differ += f.xc[c - 1] != before[i].xc[c - 1];
      for (int k = 1; k <= 2; ++k) differ += f.xcd(c, k) != before[i].xcd(c, k);
    }
  }
  EXPECT_EQ(differ, 0);
  check_round_trips();
}

// curead takes a kay only while the vertex form lies within 10 per cent of the grid where the two
// are blended; for this table that is 0.911 to 1.098 times the generator's kay.  Near both ends
// of that band the lookup is still one to one on every panel (the blend folds only from about
// 1.28): each round trip meets Newton's residual tolerance (1e-8) and comes back to its panel
// point, also in the vertex zone, where the blend of two maps that differ by 9 per cent slows
// Newton's last steps (the returned point's image then lies up to 6e-9 from the one given).
TEST(CugenLookupFileTest, VertexFormsAtTheEdgesOfWhatCureadTakesStillRoundTrip) {
  std::string dir = testing::TempDir() + "cugen_lookup_XXXXXX";
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  for (double factor : {0.92, 1.09}) {
    SCOPED_TRACE(factor);
    TableData t = run_table();
    t.kay = t.kay * factor;
    t.install();
    captured([&] { cutable::cuwrite(dir + "/t"); });
    cutable::fini_map_table();
    captured([&] { cutable::curead(dir + "/t"); });
    ASSERT_EQ(cutable::table().kay, t.kay);
    for (int p = 1; p <= 6; ++p)
      for (double a : coords)
        for (double b : coords) {
          SCOPED_TRACE(testing::Message() << "panel " << p << " xm = (" << a << ", " << b << ")");
          const Lookup f = forward({a, b}, p);
          const Inverse r = inverse(f.xc);
          EXPECT_EQ(r.out, "");
          EXPECT_LT(dist(forward(r.xm, r.ipan).xc, f.xc), 1e-8);
          if (std::fabs(a) < 1 && std::fabs(b) < 1) {
            EXPECT_EQ(r.ipan, p);
            EXPECT_NEAR(r.xm[0], a, 1e-8);
            EXPECT_NEAR(r.xm[1], b, 1e-8);
          }
        }
  }
  std::filesystem::remove_all(dir);
}

// A table whose points are all pulled towards the face centre (v + fc/2, normalised) keeps the
// triangle's symmetries but no longer reaches the panel's edges: a point of the true sphere near
// an edge has no preimage, the ten Newton passes end without meeting the tolerance, and xctoxm
// warns and returns its last iterate.  A point near the panel's centre still converges, silently.
TEST(CugenLookupWarningTest, NewtonStepsThatDoNotConvergeAreReported) {
  TableData t = run_table();
  t.install();
  struct Case {
    vec2 xm;
    int ipan;
    bool reachable;
  };
  const Case cases[] = {
      {{0.4, 0.2}, 6, true}, {{0.05, 0.02}, 1, true}, {{-0.99, 0.2}, 4, false}, {{0.9, 0.1}, 6, false}};
  std::vector<vec3> xc;
  for (const Case& c : cases) xc.push_back(forward(c.xm, c.ipan).xc);
  // The face centre in the vertex-up frame: polar angle acos(1/sqrt 3), azimuth 60 degrees.
  const double s = std::sqrt(2.0 / 3.0);
  const vec3 fc = {s / 2, s * std::sqrt(3.0) / 2, 1 / std::sqrt(3.0)};
  for (int iy = 0; iy <= t.n; ++iy)
    for (int ix = 0; ix <= t.n; ++ix) {
      const vec3 v = add({t.xcs(1, ix, iy), t.xcs(2, ix, iy), t.xcs(3, ix, iy)}, 0.5, fc);
      for (int k = 1; k <= 3; ++k) t.xcs(k, ix, iy) = v[k - 1] / norm(v);
    }
  t.install();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "panel " << c.ipan << " xm " << c.xm[0] << "," << c.xm[1]);
    const Inverse r = inverse(xc[i]);
    EXPECT_EQ(r.ipan, c.ipan);
    const double miss = dist(forward(r.xm, r.ipan).xc, xc[i]);
    if (c.reachable) {
      EXPECT_EQ(r.out, "");
      EXPECT_LT(miss, 1e-15);
    } else {
      EXPECT_EQ(r.out, "In xctoxm; possible convergence problem in Newton its.\n");
      EXPECT_GT(miss, 0.1);
      EXPECT_LE(std::fabs(r.xm[0]), 2);
      EXPECT_LE(std::fabs(r.xm[1]), 2);
    }
  }
}

// xctoxm takes every finite non-zero vector: its length is measured after a scaling by a power of
// two, which is invisible where the plain sum of squares is safe, so vectors that differ by a
// power of two give the same answer bit for bit, down to subnormal and up to near-overflow lengths.
TEST_F(CugenLookupTest, AnyFiniteNonZeroLengthIsAccepted) {
  const auto same = [](const Inverse& r, const Inverse& want) {
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.ipan, want.ipan);
    EXPECT_EQ(r.xm, want.xm);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.xmd(i, j), want.xmd(i, j));
  };
  // Scalings that keep every component exact (normal results).
  for (const vec3& d : {vec3{1, 1, 1}, vec3{0.3, -0.2, 0.9}, vec3{0.1, 0.7, -0.2}})
    for (int e : {-1018, -600, -520, -1, 200, 511, 600, 1020}) {
      SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2] << " times 2^" << e);
      same(inverse({std::ldexp(d[0], e), std::ldexp(d[1], e), std::ldexp(d[2], e)}), inverse(d));
    }
  // Subnormal components, down to the smallest double.
  const double tiny = std::numeric_limits<double>::denorm_min();
  same(inverse({tiny, tiny, tiny}), inverse({1, 1, 1}));
  same(inverse({0, 0, -tiny}), inverse({0, 0, -1}));
  same(inverse({3 * tiny, -2 * tiny, tiny}), inverse({3, -2, 1}));
  // Lengths whose plain sum of squares underflows or overflows.
  struct Case {
    vec3 xc, dir;
  };
  const double r3 = 1 / std::sqrt(3.0);
  const Case cases[] = {{{1e-200, 1e-200, 1e-200}, {r3, r3, r3}},
                        {{1e-160, 0, 0}, {1, 0, 0}},
                        {{1e300, -1e300, 1e300}, {r3, -r3, r3}},
                        {{0, -1.7e308, 0}, {0, -1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xc[0] << " " << c.xc[1] << " " << c.xc[2]);
    const Inverse r = inverse(c.xc);
    EXPECT_EQ(r.out, "");
    EXPECT_LT(dist(forward(r.xm, r.ipan).xc, c.dir), 1e-15);
  }
}

// The blended vector is normalised without overflow: a table whose vertex form is absurdly large
// (kay = 1e300, which curead refuses but init_map_table takes as it is) still maps every point of
// the vertex zone to a unit vector with a finite Jacobian.
TEST(CugenLookupRangeTest, AHugeVertexFormStillGivesUnitVectors) {
  TableData t = run_table();
  t.kay = 1e300;
  t.install();
  for (double a : {-0.999, -0.95, -0.9, -0.85})
    for (double b : {-0.99, -0.9, -0.87}) {
      SCOPED_TRACE(testing::Message() << a << " " << b);
      const Lookup f = forward({a, b}, 5);
      EXPECT_NEAR(norm(f.xc), 1, 4e-16);
      for (int k = 1; k <= 2; ++k) EXPECT_TRUE(std::isfinite(norm(column(f.xcd, k))));
    }
}

// Every xm with |xm(k)| <= 2 folds, even on the smallest, widest-stencil table curead accepts
// (n = 10, norh = 10): beyond the panel the lookup continues the grid by its reflections.
TEST(CugenLookupRangeTest, PointsUpToTwoOutsideThePanelStillFold) {
  const cugen_support::conformal_grid g = cugen_support::make_conformal_grid(10);
  cutable::init_map_table(10, 10, 0.15000000596046448, 0.25, 1.6724528982304725, 1, g.xc);
  int bad = 0;
  for (int i = -40; i <= 40; ++i)
    for (int j = -40; j <= 40; ++j) {
      const vec2 xm = {i / 20.0, j / 20.0};
      const Lookup f = forward(xm, 1 + (i + j + 80) % 6);
      bad += !(std::fabs(norm(f.xc) - 1) < 1e-15);
    }
  EXPECT_EQ(bad, 0);
}

// The message is the last line of standard error (after the warnings of any raised flag).
TEST(CugenLookupDeathTest, RefusesWhatWouldReadOutsideTheTable) {
  static mat jac(3, 2), inv(2, 3);
  static vec3 xc;
  static vec2 xm;
  static int ipan;
  run_table().install();
  // clang-format off
  expect_stops_last_line({
      {"no table (xmtoxc)", [] { cutable::fini_map_table(); cugen::xmtoxc({0, 0}, xc, jac, 1); },
       "In xmtoxc; no map table"},
      {"no table (xctoxm)", [] { cutable::fini_map_table(); cugen::xctoxm({1, 1, 1}, xm, inv, ipan); },
       "In xctoxm; no map table"},
      {"ipan 0", [] { cugen::xmtoxc({0, 0}, xc, jac, 0); }, "In xmtoxc; ipan out of range"},
      {"ipan 7", [] { cugen::xmtoxc({0, 0}, xc, jac, 7); }, "In xmtoxc; ipan out of range"},
      {"xm NaN", [] { cugen::xmtoxc({0.5, nan}, xc, jac, 2); }, "In xmtoxc; xm not finite"},
      {"xm infinite", [] { cugen::xmtoxc({-inf, 0.5}, xc, jac, 2); }, "In xmtoxc; xm not finite"},
      {"xm beyond 2", [] { cugen::xmtoxc({0.5, 2.0000000001}, xc, jac, 3); }, "In xmtoxc; xm out of range"},
      {"xm far out", [] { cugen::xmtoxc({-1e300, 0}, xc, jac, 3); }, "In xmtoxc; xm out of range"},
      {"single precision", [] {
         std::array<float, 3> c;
         eqa::array<float, 2> j(3, 2);
         cugen::xmtoxc_s({0, std::numeric_limits<float>::quiet_NaN()}, c, j, 1);
       }, "In xmtoxc; xm not finite"},
      {"xc NaN", [] { cugen::xctoxm({nan, 0, 1}, xm, inv, ipan); }, "In xctoxm; xc not finite"},
      {"xc infinite", [] { cugen::xctoxm({0, inf, 1}, xm, inv, ipan); }, "In xctoxm; xc not finite"},
      {"xc zero", [] { cugen::xctoxm({0, 0, 0}, xm, inv, ipan); }, "In xctoxm; xc has zero length"},
      // A vertex form 60 times too wide (a table curead refuses) throws Newton's steps off the panel.
      {"Newton steps beyond the panel", [] {
         TableData t = run_table();
         t.kay = 100;
         t.install();
         cugen::xctoxm({0.75, 0.85, 1}, xm, inv, ipan);
       }, "In xmtoxc; xm out of range"},
  });
  // clang-format on
}

}  // namespace
