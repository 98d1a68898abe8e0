// The cube's conformal map: the refit of its two series, the documented points of the face and of
// the fundamental triangle, the boundaries' great circles, continuity where the series and the
// kites meet, the complex derivative against central differences, and the stops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>

#include "eqa_stop.h"
#include "pcoco.h"
#include "peuc.h"

namespace {

using cd = std::complex<double>;
using vec = std::array<double, 3>;
using cvec = std::array<cd, 3>;

constexpr int m55 = 55;
constexpr double wa = 0.5176380902050416;
constexpr double kk = 1.0000000000000002;

// The cube's coefficients as the generator sets them up, computed once for the whole program.
struct Cube {
  eqa::array<double, 1> co1, co2;
  Cube() : co1(eqa::bounds(m55)), co2(eqa::bounds(m55)) { pcoco::set_cuco2(m55, co1, co2); }
};
const Cube& cube() {
  static const Cube c;
  return c;
}

vec map0(cd z) {
  vec xc{};
  pcoco::cuztoc0(m55, cube().co1, cube().co2, z, xc);
  return xc;
}
vec map0_d(cd z, cvec& xcd) {
  vec xc{};
  pcoco::cuztoc0_d(m55, cube().co1, cube().co2, z, xc, xcd);
  return xc;
}
vec mapf(cd z) {
  vec xc{};
  pcoco::cuztoc(m55, cube().co1, cube().co2, z, xc);
  return xc;
}
vec mapf_d(cd z, cvec& xcd) {
  vec xc{};
  pcoco::cuztoc_d(m55, cube().co1, cube().co2, z, xc, xcd);
  return xc;
}

double dist(const vec& a, const vec& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Closed forms of the corners of the fundamental triangle in the vertex-up frame: the edge
// midpoint at polar angle acos(sqrt(2/3)) = 35.26 deg and azimuth 0, the face centre at polar
// angle acos(1/sqrt 3) = 54.74 deg and azimuth 60 deg.
const double r3i = 1.0 / std::sqrt(3.0);
const vec vertex_up_pole{0.0, 0.0, 1.0};
const vec vertex_up_midpoint{r3i, 0.0, std::sqrt(2.0 / 3.0)};
const vec vertex_up_centre{1.0 / std::sqrt(6.0), std::sqrt(0.5), r3i};

// True when the face-centre series serves z0 (|z0| > |zeta|), as the maps decide.
bool face_branch(cd z0) {
  const double x = z0.real(), y = z0.imag();
  return std::abs(z0) > std::abs(cd(kk * ((1.0 - x) - y), kk * (x - y)));
}

// ---- set-up --------------------------------------------------------------------------------

// The starting tables, 4-byte values widened (as documented).
constexpr double tco1[9] = {0.5222445130348206,     -0.1349990963935852,    -0.019703734666109085,
                            -0.003167426912114024,  -0.0027977237477898598, -0.0017204807372763753,
                            -0.00116408069152385,   -0.0008325527887791395, -0.0006217962363734841};
constexpr double tco2[9] = {0.10941708087921143,     -0.033521875739097595,   -0.0009955635759979486,
                            -0.0009915868286043406,  -0.0005372057785280049,  -0.0003367620229255408,
                            -0.00022793935204390436, -0.00016324847820214927, -0.00012195591989438981};

TEST(PcocoCubeSetup, RefitHasTheStartingTableAsItsFixedPoint) {
  // The starting values are the converged coefficients rounded to 4 bytes: after 40 sweeps each
  // of the first nine rounds back to its table entry.
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE("i = " + std::to_string(i));
    const double t1 = tco1[i - 1], t2 = tco2[i - 1];
    EXPECT_EQ(static_cast<float>(cube().co1(i)), static_cast<float>(t1));
    EXPECT_EQ(static_cast<float>(cube().co2(i)), static_cast<float>(t2));
    EXPECT_LT(std::abs(cube().co1(i) - t1), 1e-7 * std::abs(t1));
    EXPECT_LT(std::abs(cube().co2(i) - t2), 1e-7 * std::abs(t2));
  }
}

TEST(PcocoCubeSetup, LeadingCoefficientsHaveTheDocumentedValues) {
  struct Case {
    const char* name;
    double got, want, half_unit;  // eight significant digits: half a unit of the last one
  };
  const Case cases[] = {
      {"co1(1)", cube().co1(1), 0.52224454, 0.5e-8},
      {"co1(2)", cube().co1(2), -0.13499910, 0.5e-8},
      {"co2(1)", cube().co2(1), 0.10941708, 0.5e-8},
      {"co2(2)", cube().co2(2), -0.033521875, 0.5e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.got, c.want, c.half_unit);
  }
}

TEST(PcocoCubeSetup, EveryCallGivesTheSameCoefficientsWhateverTheArraysHeld) {
  eqa::array<double, 1> a{eqa::bounds(m55)}, b{eqa::bounds(m55)};
  a.fill(std::numeric_limits<double>::quiet_NaN());
  b.fill(1e300);
  pcoco::set_cuco2(m55, a, b);
  for (int i = 1; i <= m55; ++i) {
    SCOPED_TRACE("i = " + std::to_string(i));
    EXPECT_EQ(a(i), cube().co1(i));  // a NaN left over would fail here
    EXPECT_EQ(b(i), cube().co2(i));
  }
}

TEST(PcocoCubeSetup, ShortAndLongSeriesWriteExactlyTheirOwnCoefficients) {
  for (const int m : {1, 5, 239}) {
    SCOPED_TRACE("m = " + std::to_string(m));
    eqa::array<double, 1> a{eqa::bounds(m + 3)}, b{eqa::bounds(m + 3)};
    a.fill(99.0);
    b.fill(99.0);
    pcoco::set_cuco2(m, a.sub(1, 1, m), b.sub(1, 1, m));
    for (int i = 1; i <= m; ++i) {
      ASSERT_TRUE(std::isfinite(a(i)) && std::isfinite(b(i))) << "i = " << i;
    }
    for (int i = m + 1; i <= m + 3; ++i) {
      EXPECT_EQ(a(i), 99.0);
      EXPECT_EQ(b(i), 99.0);
    }
    if (m == 5) {
      // The refit takes each Taylor coefficient from its own transform bin, and the samples
      // near the other centres need few terms: five terms give the same leading values.
      for (int i = 1; i <= 5; ++i) {
        EXPECT_LT(std::abs(a(i) - tco1[i - 1]), 1e-6 * std::abs(tco1[i - 1])) << "i = " << i;
        EXPECT_LT(std::abs(b(i) - tco2[i - 1]), 1e-6 * std::abs(tco2[i - 1])) << "i = " << i;
      }
    }
  }
}

// ---- fundamental triangle ------------------------------------------------------------------

TEST(PcocoCubeMap, CornersOfTheFundamentalTriangle) {
  cvec xcd{cd(7.0, 7.0), cd(7.0, 7.0), cd(7.0, 7.0)};

  // Cube vertex: exactly the pole, derivative 0.
  EXPECT_EQ(map0(0.0), vertex_up_pole);
  EXPECT_EQ(map0_d(0.0, xcd), vertex_up_pole);
  for (const cd& c : xcd) EXPECT_EQ(c, cd(0.0, 0.0));

  // Edge midpoint, served by the vertex series: exactly at azimuth 0, the polar angle to the
  // accuracy of the fit.
  for (const bool d : {false, true}) {
    SCOPED_TRACE(d ? "cuztoc0_d" : "cuztoc0");
    const vec xc = d ? map0_d(0.5, xcd) : map0(0.5);
    EXPECT_EQ(xc[1], 0.0);
    EXPECT_LT(dist(xc, vertex_up_midpoint), 1e-13);
  }

  // Face centre: the face series gives w = wa*e^(i60) exactly.
  vec want{};
  peuc::ztoc(cd(0.5 * wa, 0.8660254037844386 * wa), false, want);
  for (const bool d : {false, true}) {
    SCOPED_TRACE(d ? "cuztoc0_d" : "cuztoc0");
    const vec xc = d ? map0_d(cd(0.5, 0.5), xcd) : map0(cd(0.5, 0.5));
    EXPECT_EQ(xc, want);
    EXPECT_LT(dist(xc, vertex_up_centre), 4e-16);
  }
}

TEST(PcocoCubeMap, TriangleBoundariesLieOnTheirGreatCircles) {
  // Edge y = 0: the plane y = 0 exactly.  Diagonal y = x: azimuth 60 deg (mirror symmetry of
  // both series, so to rounding).  Side x = 1/2: the great circle through the edge midpoint and
  // the face centre (to the accuracy of the fit where the vertex series serves it).
  vec normal{};
  {
    const vec& a = vertex_up_midpoint;
    const vec& b = vertex_up_centre;
    normal = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double n = std::sqrt(dot(normal, normal));
    for (double& c : normal) c /= n;
  }
  cvec xcd{};
  int face_points = 0, vertex_points = 0;
  for (int j = 0; j <= 50; ++j) {
    const double s = 0.5 * j / 50.0;
    SCOPED_TRACE("s = " + std::to_string(s));
    for (const bool d : {false, true}) {
      const auto at = [&](cd z) { return d ? map0_d(z, xcd) : map0(z); };
      const vec e = at(cd(s, 0.0)), g = at(cd(s, s)), h = at(cd(0.5, s));
      EXPECT_EQ(e[1], 0.0);
      EXPECT_LT(std::abs(std::sqrt(3.0) * g[0] - g[1]), 1e-15);
      EXPECT_LT(std::abs(dot(normal, h)), 1e-13);
      for (const vec* p : {&e, &g, &h}) EXPECT_NEAR(dot(*p, *p), 1.0, 1e-15);
    }
    (face_branch(cd(s, s)) ? face_points : vertex_points) += 1;
    (face_branch(cd(0.5, s)) ? face_points : vertex_points) += 1;
  }
  EXPECT_GT(face_points, 10);  // both series are on the test's path
  EXPECT_GT(vertex_points, 10);
}

TEST(PcocoCubeMap, ValueAndDerivativeMapsAgree) {
  cvec xcd{};
  for (int iy = 0; iy <= 40; ++iy) {
    for (int ix = iy; ix <= 40; ++ix) {
      const cd z(ix * 0.5 / 40, iy * 0.5 / 40);
      const vec a = map0(z), b = map0_d(z, xcd);
      EXPECT_LT(dist(a, b), 4e-16) << "z = " << z;
    }
  }
}

// The derivative vector against central differences of the map itself: d xc/dx = Re xcd and
// d xc/dy = -Im xcd.
void expect_derivative(cd z, const std::function<vec(cd)>& f, const std::function<vec(cd, cvec&)>& fd) {
  SCOPED_TRACE("z = (" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + ")");
  cvec xcd{};
  fd(z, xcd);
  const double h = 1e-6;
  const vec xp = f(z + h), xm = f(z - h), yp = f(z + cd(0.0, h)), ym = f(z - cd(0.0, h));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR((xp[i] - xm[i]) / (2 * h), xcd[i].real(), 1e-8) << "d/dx, component " << i;
    EXPECT_NEAR((yp[i] - ym[i]) / (2 * h), -xcd[i].imag(), 1e-8) << "d/dy, component " << i;
  }
}

TEST(PcocoCubeMap, TriangleDerivativeMatchesCentralDifferences) {
  struct Case {
    cd z;
    bool face;  // which series serves it
  };
  const Case cases[] = {
      {{0.01, 0.005}, false}, {{0.1, 0.05}, false}, {{0.2, 0.1}, false},  {{0.45, 0.1}, false},
      {{0.25, 0.2}, false},   {{0.35, 0.3}, true},  {{0.45, 0.4}, true},  {{0.48, 0.46}, true},
      {{0.49, 0.2}, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(face_branch(c.z), c.face) << c.z;
    expect_derivative(c.z, map0, map0_d);
  }
}

TEST(PcocoCubeMap, PointsJustBeyondTheMirrorLinesAreTurnedBack) {
  // Just above the diagonal (vertex series) or just right of x = 1/2 (face series), within the
  // accepted tolerance, the series argument lies past the negative real axis and the principal
  // root falls onto the mirror image; the maps turn it back, and its derivative with it.  The
  // image and the derivative vector must then continue those of the points just inside.
  cvec a{}, b{};
  for (int j = 1; j < 80; ++j) {
    const double s = 0.5 * j / 80.0;
    SCOPED_TRACE("s = " + std::to_string(s));
    const cd outside[] = {{s, s + 5e-11}, {0.5 + 5e-11, s}};
    const cd inside[] = {{s, s - 1e-9}, {0.5 - 1e-9, s}};
    for (int l = 0; l < 2; ++l) {
      SCOPED_TRACE(l == 0 ? "diagonal" : "x = 1/2");
      EXPECT_LT(dist(map0(outside[l]), map0(inside[l])), 1e-8);
      EXPECT_LT(dist(map0_d(outside[l], a), map0_d(inside[l], b)), 1e-8);
      for (int i = 0; i < 3; ++i) EXPECT_LT(std::abs(a[i] - b[i]), 1e-7) << "component " << i;
    }
  }
}

TEST(PcocoCubeMap, SeriesAgreeWhereTheTriangleMapSwitches) {
  // Points just on either side of |z| = |zeta| along rays from the cube vertex.
  int pairs = 0;
  for (int j = 0; j <= 60; ++j) {
    const double th = (std::atan(1.0)) * j / 60.0;
    double lo = 0.2, hi = 0.75;  // |z| < |zeta| at lo, > at hi
    for (int it = 0; it < 100; ++it) {
      const double r = 0.5 * (lo + hi);
      (face_branch(std::polar(r, th)) ? hi : lo) = r;
    }
    const cd zin = std::polar(lo - 1e-12, th), zout = std::polar(hi + 1e-12, th);
    if (zout.real() > 0.5) continue;
    SCOPED_TRACE("theta = " + std::to_string(th));
    ASSERT_FALSE(face_branch(zin));
    ASSERT_TRUE(face_branch(zout));
    EXPECT_LT(dist(map0(zin), map0(zout)), 1e-11);
    ++pairs;
  }
  EXPECT_GT(pairs, 30);
}

// ---- whole face ----------------------------------------------------------------------------

TEST(PcocoCubeMap, FaceVerticesAndCentre) {
  // The vertices map onto cube vertices at polar angle 54.74 deg, the azimuth being the flat
  // direction from the centre.
  struct Case {
    cd z;
    double sx, sy;
  };
  const Case cases[] = {{{0.0, 0.0}, -1, -1}, {{1.0, 0.0}, 1, -1}, {{1.0, 1.0}, 1, 1}, {{0.0, 1.0}, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    const vec want{c.sx * r3i, c.sy * r3i, r3i};
    cvec xcd{};
    EXPECT_LT(dist(mapf(c.z), want), 4e-16);
    EXPECT_LT(dist(mapf_d(c.z, xcd), want), 4e-16);
  }

  // Centre: the pole, and dw = co2(1)^(1/4)*K*sqrt(2), real and positive; the projection's
  // derivative at 0 is (2, -2i, 0).
  EXPECT_EQ(mapf(cd(0.5, 0.5)), vertex_up_pole);
  cvec xcd{};
  EXPECT_EQ(mapf_d(cd(0.5, 0.5), xcd), vertex_up_pole);
  const double dw = std::sqrt(std::sqrt(cube().co2(1))) * kk * std::sqrt(2.0);
  EXPECT_NEAR(xcd[0].real(), 2 * dw, 1e-15);
  EXPECT_NEAR(xcd[0].imag(), 0.0, 1e-15);
  EXPECT_NEAR(xcd[1].real(), 0.0, 1e-15);
  EXPECT_NEAR(xcd[1].imag(), -2 * dw, 1e-15);
  EXPECT_EQ(xcd[2], cd(0.0, 0.0));
}

TEST(PcocoCubeMap, WholeFaceMapIsTheTriangleMapInTheFaceUpFrame) {
  // Rotation from the vertex-up frame to the face-up frame, fixed by where the cube vertex and
  // the face centre go: (0,0,1) -> (-1,-1,1)/sqrt 3 and the centre -> (0,0,1).
  using ld = long double;
  const auto frame = [](const vec& a, const vec& b) {
    std::array<std::array<ld, 3>, 3> e{};
    ld ab = 0;
    for (int i = 0; i < 3; ++i) ab += ld(a[i]) * ld(b[i]);
    ld n = 0;
    for (int i = 0; i < 3; ++i) {
      e[0][i] = a[i];
      e[1][i] = ld(b[i]) - ab * ld(a[i]);
      n += e[1][i] * e[1][i];
    }
    for (int i = 0; i < 3; ++i) e[1][i] /= std::sqrt(n);
    e[2] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
            e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    return e;
  };
  const auto from = frame(vertex_up_pole, vertex_up_centre);
  const auto to = frame(vec{-r3i, -r3i, r3i}, vertex_up_pole);
  for (int iy = 0; iy <= 20; ++iy) {
    for (int ix = iy; ix <= 20; ++ix) {
      const cd z(ix * 0.5 / 20, iy * 0.5 / 20);
      const vec a = map0(z);
      vec ra{};
      for (int i = 0; i < 3; ++i) {
        ld s = 0;
        for (int k = 0; k < 3; ++k) {
          ld c = 0;
          for (int j = 0; j < 3; ++j) c += from[k][j] * ld(a[j]);
          s += to[k][i] * c;
        }
        ra[i] = static_cast<double>(s);
      }
      EXPECT_LT(dist(ra, mapf(z)), 2e-15) << "z = " << z;
    }
  }
}

TEST(PcocoCubeMap, UpperHalfOfTheKiteMirrorsTheLowerHalf) {
  // Reflection in the kite's diagonal y = x is the reflection in the plane x = y of the face-up
  // frame (the vertex lies at azimuth -135 deg); the upper half goes through the turned path.
  for (int iy = 0; iy <= 20; ++iy) {
    for (int ix = iy + 1; ix <= 20; ++ix) {
      const cd z(ix * 0.5 / 20, iy * 0.5 / 20), zm(z.imag(), z.real());
      const vec a = mapf(z), b = mapf(zm);
      cvec ad{}, bd{};
      const vec a2 = mapf_d(z, ad), b2 = mapf_d(zm, bd);
      EXPECT_LT(dist(b, vec{a[1], a[0], a[2]}), 4e-16) << "z = " << z;
      EXPECT_LT(dist(b2, vec{a2[1], a2[0], a2[2]}), 4e-16) << "z = " << z;
    }
  }
}

TEST(PcocoCubeMap, WholeFaceDerivativeMatchesCentralDifferences) {
  // Every quadrant, both series, both halves of each kite.
  const cd points[] = {{0.2, 0.05}, {0.05, 0.2}, {0.4, 0.3},  {0.3, 0.4},  {0.8, 0.05}, {0.95, 0.2},
                       {0.6, 0.3},  {0.7, 0.4},  {0.8, 0.95}, {0.95, 0.8}, {0.6, 0.7},  {0.7, 0.6},
                       {0.2, 0.95}, {0.05, 0.8}, {0.4, 0.7},  {0.3, 0.6},  {0.5, 0.5},  {0.52, 0.47}};
  for (const cd& z : points) expect_derivative(z, mapf, mapf_d);
}

TEST(PcocoCubeMap, WholeFaceMapIsContinuousAcrossKitesAndSeries) {
  const double d = 1e-12;
  for (int j = 1; j < 40; ++j) {
    const double s = j / 40.0;
    SCOPED_TRACE("s = " + std::to_string(s));
    EXPECT_LT(dist(mapf(cd(0.5 - d, s)), mapf(cd(0.5 + d, s))), 1e-11);  // u = 0
    EXPECT_LT(dist(mapf(cd(s, 0.5 - d)), mapf(cd(s, 0.5 + d))), 1e-11);  // v = 0
  }
  // The switch of series inside the kite of vertex 0, on both sides of its diagonal.
  for (int j = 1; j < 60; ++j) {
    const double th = 2 * std::atan(1.0) * j / 60.0;
    double lo = 0.2, hi = 0.75;
    for (int it = 0; it < 100; ++it) {
      const double r = 0.5 * (lo + hi);
      (face_branch(std::polar(r, th)) ? hi : lo) = r;
    }
    const cd zout = std::polar(hi + d, th);
    if (zout.real() > 0.5 || zout.imag() > 0.5) continue;
    EXPECT_LT(dist(mapf(std::polar(lo - d, th)), mapf(zout)), 1e-11) << "theta = " << th;
  }
}

// ---- stops ---------------------------------------------------------------------------------

TEST(PcocoCubeMap, PointsWithinTheToleranceAreMapped) {
  const cd points[] = {{0.3, 0.3 + 5e-11}, {0.5 + 5e-11, 0.1}, {0.3, -5e-11}};
  for (const cd& z : points) {
    SCOPED_TRACE(z);
    cvec xcd{};
    for (const vec& xc : {map0(z), map0_d(z, xcd)}) {
      EXPECT_NEAR(dot(xc, xc), 1.0, 1e-15);
      EXPECT_GT(xc[2], 0.5);
    }
  }
}

TEST(PcocoDeathTest, PointsOutsideTheFundamentalTriangleStop) {
  struct Case {
    cd z;
    const char* message;
  };
  const Case cases[] = {
      {{0.3, 0.3 + 2e-10}, "y>x; Outside fundamental region"},
      {{0.6, 0.7}, "y>x; Outside fundamental region"},  // the first failing check wins
      {{0.6, 0.1}, "x>1/2; Outside fundamental region"},
      {{0.5 + 2e-10, 0.0}, "x>1/2; Outside fundamental region"},
      {{0.3, -2e-10}, "y<0; Outside fundamental region"},
  };
  eqa::array<double, 1> co{eqa::bounds(m55)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    // The range check's own arithmetic may raise the inexact flag, whose warning line comes first.
    const std::string want = std::string("(^|\n)") + c.message + "\n$";
    vec xc{};
    cvec xcd{};
    EXPECT_EXIT(
        pcoco::cuztoc0(m55, co, co, c.z, xc),
        testing::ExitedWithCode(1), want);
    EXPECT_EXIT(
        pcoco::cuztoc0_d(m55, co, co, c.z, xc, xcd),
        testing::ExitedWithCode(1), want);
  }
}

TEST(PcocoDeathTest, CoefficientCountOutsideOneTo239Stops) {
  eqa::array<double, 1> co{eqa::bounds(m55)};
  vec xc{};
  cvec xcd{};
  for (const int m : {0, -1, 240}) {
    SCOPED_TRACE("m = " + std::to_string(m));
    EXPECT_EXIT(pcoco::set_cuco2(m, co, co), testing::ExitedWithCode(1), "(^|\n)In set_cuco2; m must lie in 1..239\n$");
    EXPECT_EXIT(pcoco::cuztoc0(m, co, co, 0.1, xc), testing::ExitedWithCode(1),
                "(^|\n)In cuztoc0; m must lie in 1..239\n$");
    EXPECT_EXIT(pcoco::cuztoc0_d(m, co, co, 0.1, xc, xcd), testing::ExitedWithCode(1),
                "(^|\n)In cuztoc0_d; m must lie in 1..239\n$");
    EXPECT_EXIT(pcoco::cuztoc(m, co, co, 0.1, xc), testing::ExitedWithCode(1), "(^|\n)In cuztoc; m must lie in 1..239\n$");
    EXPECT_EXIT(pcoco::cuztoc_d(m, co, co, 0.1, xc, xcd), testing::ExitedWithCode(1),
                "(^|\n)In cuztoc_d; m must lie in 1..239\n$");
  }
}

}  // namespace
