// Metric, Laplace-Beltrami and gradient stencils: exactness and convergence against the conformal
// map's analytic derivatives and smooth symmetric fields, the special cases near the cube vertex,
// and the tabled evaluators against the documented point routines bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cugen.h"
#include "cugen_support.h"

namespace {

using cugen_support::make_conformal_grid;
using cugen_support::stencil_weights;

// Holds the per-point outputs of fmetric for a grid of n intervals, over the full (0:n, 0:n)
// square. These are the tangents dxcdz(component, direction, ix, iy), the covariant and
// contravariant metrics, the area element dacda, and the terms ddacdaz and hcontra.
struct grid_metric {
  eqa::array<double, 4> dxcdz, gco, gcontra;
  eqa::array<double, 2> dacda;
  eqa::array<double, 3> ddacdaz, hcontra;
  explicit grid_metric(int n)
      : dxcdz(3, 2, {0, n}, {0, n}),
        gco(2, 2, {0, n}, {0, n}),
        gcontra(2, 2, {0, n}, {0, n}),
        dacda({0, n}, {0, n}),
        ddacdaz(2, {0, n}, {0, n}),
        hcontra(2, {0, n}, {0, n}) {}
};

// Runs fmetric over the whole grid xc with the stencil weights of half-width norh.
grid_metric metric_of(int norh, int n, eqa::view<const double, 3> xc) {
  const auto w = stencil_weights(norh);
  grid_metric m(n);
  cugen::fmetric(norh, n, w.d, w.dd, xc, m.dxcdz, m.dacda, m.gco, m.gcontra, m.ddacdaz, m.hcontra);
  return m;
}

// Largest error of the tangent vectors against the analytic ones at the face points
// (ix, iy)*m of a grid of n = base*m intervals, that is at the same face points for every m.
double tangent_error(int norh, int base, int m) {
  // With n = base*m, the points (ix, iy)*m are the same face points at every m. For base 8 they
  // are (8,0), (8,8), (6,2), (4,4) and (4,0) before scaling: the edge midpoint, the face centre,
  // the interior and the sides.
  const int n = base * m;
  const auto g = make_conformal_grid(n);
  const auto metric = metric_of(norh, n, g.xc);
  double err = 0;
  const int points[][2] = {
      {base, 0}, {base, base}, {base * 3 / 4, base / 4}, {base / 2, base / 2}, {base / 2, 0}};
  for (const auto& p : points)
    for (int j = 1; j <= 2; ++j)
      for (int c = 1; c <= 3; ++c)
        err =
            std::max(err, std::abs(metric.dxcdz(c, j, p[0] * m, p[1] * m) - g.dxc(c, j, p[0] * m, p[1] * m)));
  return err;
}

TEST(CugenMetricTest, TangentVectorsConvergeAtTheStencilOrder) {
  // Away from the vertex singularity the order-6 differences gain about 2^6 per halving.
  const double e1 = tangent_error(3, 8, 2), e2 = tangent_error(3, 8, 4);
  EXPECT_LT(e1, 1e-5);
  EXPECT_LT(e2, e1 / 30);
}

TEST(CugenMetricTest, AreaElementAndInverseMetricOnTheConformalGrid) {
  const int norh = 3, n = 40;
  const auto g = make_conformal_grid(n);
  const auto m = metric_of(norh, n, g.xc);
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      SCOPED_TRACE(testing::Message() << ix << "," << iy);
      // The vertex gets a zero area element and a zero inverse metric exactly, rather than
      // differenced values.
      if (ix == 0 && iy == 0) {
        EXPECT_EQ(m.dacda(0, 0), 0);
        for (int i = 1; i <= 2; ++i)
          for (int j = 1; j <= 2; ++j) EXPECT_EQ(m.gcontra(i, j, 0, 0), 0);
        continue;
      }
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
          // gcontra times gco must be the identity to within 1e-13 at every other point.
          const double ij =
              m.gcontra(i, 1, ix, iy) * m.gco(1, j, ix, iy) + m.gcontra(i, 2, ix, iy) * m.gco(2, j, ix, iy);
          EXPECT_NEAR(ij, i == j ? 1 : 0, 1e-13);
        }
      // A conformal grid: equal, orthogonal tangents, and the area element is their square length,
      // up to a difference error that grows towards the singular vertex.
      const double r = std::hypot(ix, iy);
      // r is the distance from the vertex in grid steps, so the tolerance is 0.25 at r = 1 and
      // 2.5e-5 at r = 10.
      const double tol = 0.25 / (r * r * r * r) + 1e-12;
      EXPECT_NEAR(m.gco(1, 2, ix, iy) / m.gco(1, 1, ix, iy), 0, tol);
      EXPECT_NEAR(m.gco(2, 2, ix, iy) / m.gco(1, 1, ix, iy), 1, tol);
      EXPECT_NEAR(m.dacda(ix, iy) / m.gco(1, 1, ix, iy), 1, tol);
    }
}

// The x stencil of (1..norh, 0) and the u stencil of (1..norh, 1..norh) pass through the cube
// vertex; the special cases there do without them, so no point's metric reads the vertex.
TEST(CugenMetricTest, NoPointReadsTheVertexThroughItsStencils) {
  const int norh = 3, n = 12;
  auto g = make_conformal_grid(n);
  const auto before = metric_of(norh, n, g.xc);
  // Moves the vertex to (7, 14, 21), far off the sphere; any stencil reading it would change the
  // metric.
  for (int c = 1; c <= 3; ++c) g.xc(c, 0, 0) = 7.0 * c;
  const auto after = metric_of(norh, n, g.xc);
  EXPECT_EQ(before.dxcdz, after.dxcdz);
  EXPECT_EQ(before.hcontra, after.hcontra);
  EXPECT_EQ(before.dacda, after.dacda);
}

// The jitter of up to 1e-3 breaks the conformal grid's symmetries, and seeding by n keeps each
// size reproducible.
TEST(CugenMetricTest, TabledMetricEqualsThePointRoutineBitForBit) {
  for (int n : {10, 13, 40}) {
    SCOPED_TRACE(n);
    const int norh = 3;
    const auto w = stencil_weights(norh);
    auto g = make_conformal_grid(n);
    std::mt19937 rng(n);
    std::uniform_real_distribution<double> jitter(-1e-3, 1e-3);
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix)
        for (int c = 1; c <= 3; ++c) g.xc(c, ix, iy) += jitter(rng);
    const auto full = metric_of(norh, n, g.xc);
    grid_metric point(n);
    // section<4>(iy).section<3>(ix) picks one point's slice, so pmetric writes into the same slots
    // that fmetric fills.
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix)
        cugen::pmetric(
            norh, n, ix, iy, w.d, w.dd, g.xc, point.dxcdz.section<4>(iy).section<3>(ix), point.dacda(ix, iy),
            point.gco.section<4>(iy).section<3>(ix), point.gcontra.section<4>(iy).section<3>(ix),
            point.ddacdaz.section<3>(iy).section<2>(ix), point.hcontra.section<3>(iy).section<2>(ix));
    EXPECT_EQ(full.dxcdz, point.dxcdz);
    EXPECT_EQ(full.gco, point.gco);
    EXPECT_EQ(full.gcontra, point.gcontra);
    EXPECT_EQ(full.dacda, point.dacda);
    EXPECT_EQ(full.ddacdaz, point.ddacdaz);
    EXPECT_EQ(full.hcontra, point.hcontra);
  }
}

// A field and an operator of our choosing: L = a*f_xx + 2b*f_xy + c*f_yy + h1*f_x + h2*f_y.
struct operator_fixture {
  // gcontra and hcontra are fixed over the whole grid. dx = 0.5/n puts ix = n at 0.5, the half
  // edge, so the field is sampled at x = ix*dx.
  int norh = 3, n;
  cugen_support::weights w;
  eqa::array<double, 2> chi;
  eqa::array<double, 1> hcontra{2};
  eqa::array<double, 2> gcontra{2, 2};
  double dx;
  explicit operator_fixture(int n_) : n(n_), w(stencil_weights(3)), chi({0, n_}, {0, n_}), dx(0.5 / n_) {
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) chi(ix, iy) = cugen_support::symmetric_field(ix * dx, iy * dx);
    gcontra(1, 1) = 1.25;
    gcontra(1, 2) = gcontra(2, 1) = 0.3;
    gcontra(2, 2) = 0.75;
    hcontra(1) = -0.4;
    hcontra(2) = 0.9;
  }
  // Gives the exact operator value from the field's analytic gradient and Hessian, with the
  // Hessian packed as (xx, xy, yy).
  double exact(int ix, int iy) const {
    const auto g = cugen_support::symmetric_field_gradient(ix * dx, iy * dx);
    const auto h = cugen_support::symmetric_field_hessian(ix * dx, iy * dx);
    return gcontra(1, 1) * h[0] + 2 * gcontra(1, 2) * h[1] + gcontra(2, 2) * h[2] + hcontra(1) * g[0] +
           hcontra(2) * g[1];
  }
  double lap(int ix, int iy) const {
    double l;
    cugen::plapchi(norh, n, ix, iy, w.d, w.dd, hcontra, gcontra, chi, l);
    return l;
  }
};

TEST(CugenLaplacianTest, ConvergesOnASmoothSymmetricFieldInEveryStencilCase) {
  // Points (as fractions of the half edge) in the edge case, the diagonal case and the interior.
  const double points[][2] = {{1.0 / 16, 0}, {3.0 / 16, 0}, {1.0 / 16, 1.0 / 16}, {3.0 / 16, 3.0 / 16},
                              {0.25, 0.125}, {0.5, 0.5},    {0.5, 0.0},           {0.375, 0.125}};
  double err[2] = {0, 0};
  for (int r = 0; r < 2; ++r) {
    operator_fixture f(r == 0 ? 16 : 32);
    for (const auto& p : points) {
      // A fraction p maps to the index p*2n, rounded. For example, 1/16 is ix = 2 at n = 16 and ix
      // = 4 at n = 32, the same face point.
      const int ix = static_cast<int>(p[0] * 2 * f.n + 0.5), iy = static_cast<int>(p[1] * 2 * f.n + 0.5);
      err[r] = std::max(err[r], std::abs(f.lap(ix, iy) - f.exact(ix, iy)));
    }
  }
  EXPECT_LT(err[0], 1e-3);
  EXPECT_LT(err[1], err[0] / 30);  // sixth order
}

// A constant field must give zero at every point, the side and diagonal cases included.
TEST(CugenLaplacianTest, ConstantsVanishAndQuadraticsAreExactInsideTheTriangle) {
  operator_fixture f(40);
  f.chi.fill(2.5);
  for (int iy = 0; iy <= f.n; ++iy)
    for (int ix = iy; ix <= f.n; ++ix) EXPECT_NEAR(f.lap(ix, iy), 0, 1e-9) << ix << "," << iy;
  // A quadratic at points whose stencils stay inside the triangle (no folding).
  for (int iy = 0; iy <= f.n; ++iy)
    for (int ix = iy; ix <= f.n; ++ix) {
      const double x = ix * f.dx, y = iy * f.dx;
      f.chi(ix, iy) = 3 * x * x - 2 * x * y + 5 * y * y + x - 7 * y;
    }
  // The quadratic's second derivatives are 6, -2 and 10 for xx, xy and yy, so the second-order
  // part is 1.25*6 + 2*0.3*(-2) + 0.75*10 = 13.8.
  const double exact = f.gcontra(1, 1) * 6 + 2 * f.gcontra(1, 2) * -2 + f.gcontra(2, 2) * 10;
  for (int p : {0, 1}) {
    // (20, 5) and (30, 8) lie at least 3 steps from every side of the n = 40 triangle, the stencil
    // half-width.
    const int ix = p == 0 ? 20 : 30, iy = p == 0 ? 5 : 8;
    const double x = ix * f.dx, y = iy * f.dx;
    EXPECT_NEAR(f.lap(ix, iy),
                exact + f.hcontra(1) * (6 * x - 2 * y + 1) + f.hcontra(2) * (-2 * x + 10 * y - 7), 1e-9);
  }
  EXPECT_EQ(f.lap(0, 0), 0);
}

// The gradient is the surface vector dxcdz*(gcontra*grad chi), built here from fixed, arbitrary
// tangent columns. The points cover the side iy = 0, the diagonal, the interior and the face
// centre (32, 32).
TEST(CugenLaplacianTest, GradientIsTheTangentVectorOfTheSurfaceGradient) {
  operator_fixture f(32);
  eqa::array<double, 2> dxcdz(3, 2);
  const double cols[3][2] = {{0.3, -1.1}, {0.8, 0.2}, {-0.5, 0.6}};
  for (int c = 1; c <= 3; ++c)
    for (int j = 1; j <= 2; ++j) dxcdz(c, j) = cols[c - 1][j - 1];
  eqa::array<double, 1> grad(3);
  for (const auto& p : {std::array<int, 2>{2, 0}, {4, 0}, {3, 3}, {20, 7}, {32, 32}}) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
    cugen::pgradchi(3, f.n, p[0], p[1], f.w.d, dxcdz, f.gcontra, f.chi, grad);
    const auto g = cugen_support::symmetric_field_gradient(p[0] * f.dx, p[1] * f.dx);
    const double s1 = f.gcontra(1, 1) * g[0] + f.gcontra(1, 2) * g[1];
    const double s2 = f.gcontra(2, 1) * g[0] + f.gcontra(2, 2) * g[1];
    // The 2e-5 bound covers the difference error at n = 32.
    for (int c = 1; c <= 3; ++c) EXPECT_NEAR(grad(c), dxcdz(c, 1) * s1 + dxcdz(c, 2) * s2, 2e-5);
  }
  // At the vertex the first component comes out exactly zero.
  cugen::pgradchi(3, f.n, 0, 0, f.w.d, dxcdz, f.gcontra, f.chi, grad);
  EXPECT_EQ(grad(1), 0);
  f.chi.fill(-4);
  // A constant field gives an exactly zero gradient, even at (9, 2), whose half-width 3 stencil
  // crosses the side iy = 0.
  cugen::pgradchi(3, f.n, 9, 2, f.w.d, dxcdz, f.gcontra, f.chi, grad);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(grad(c), 0);
}

// The tabled operator behind senslap, fgradchi and the solver equals plapchi and pgradchi bit for
// bit, for random fields and metrics.
TEST(CugenLaplacianTest, TabledOperatorsEqualThePointRoutinesBitForBit) {
  // Random fields, metrics and tangents bear no relation to one another, so the comparison tests
  // the arithmetic, not the geometry.
  for (int n : {10, 13, 40}) {
    SCOPED_TRACE(n);
    const int norh = 3;
    const auto w = stencil_weights(norh);
    std::mt19937 rng(7 * n);
    std::uniform_real_distribution<double> u(-1, 1);
    grid_metric m(n);
    eqa::array<double, 2> chi({0, n}, {0, n});
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) {
        chi(ix, iy) = u(rng);
        for (int i = 1; i <= 2; ++i) {
          m.hcontra(i, ix, iy) = u(rng);
          for (int j = 1; j <= 2; ++j) m.gcontra(i, j, ix, iy) = u(rng);
          for (int c = 1; c <= 3; ++c) m.dxcdz(c, i, ix, iy) = u(rng);
        }
      }
    // senslap against spikes through plapchi
    eqa::array<double, 2> sens({0, n}, {0, n}), spike({0, n}, {0, n});
    cugen::senslap(norh, n, w.d, w.dd, m.hcontra, m.gcontra, sens);
    eqa::array<double, 3> grad(3, {0, n}, {0, n});
    cugen::fgradchi(norh, n, w.d, m.dxcdz, m.gcontra, chi, grad);
    eqa::array<double, 1> pg(3);
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) {
        double l = 0;
        // sens is checked as minus the operator's response to a unit spike at the point itself.
        // The vertex is skipped, leaving l = 0 there, and the spike is cleared so that the next
        // point sees only its own.
        if (ix > 0) {
          spike(ix, iy) = 1;
          cugen::plapchi(norh, n, ix, iy, w.d, w.dd, m.hcontra.section<3>(iy).section<2>(ix),
                         m.gcontra.section<4>(iy).section<3>(ix), spike, l);
          spike(ix, iy) = 0;
        }
        ASSERT_EQ(sens(ix, iy), 0 - l) << ix << "," << iy;
        cugen::pgradchi(norh, n, ix, iy, w.d, m.dxcdz.section<4>(iy).section<3>(ix),
                        m.gcontra.section<4>(iy).section<3>(ix), chi, pg);
        for (int c = 1; c <= 3; ++c) ASSERT_EQ(grad(c, ix, iy), pg(c)) << ix << "," << iy;
      }
  }
}

// With constant gcontra, the sensitivity at an interior point is gcontra(1,1) + gcontra(2,2) times
// 49/18, the magnitude of the sixth-order second difference's centre weight, over dx squared. The
// first difference's centre weight is zero, so hcontra adds nothing.
TEST(CugenLaplacianTest, SensitivityAtAnInteriorPointIsTheCentreWeight) {
  const int norh = 3, n = 40;
  const auto w = stencil_weights(norh);
  grid_metric m(n);
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      m.gcontra(1, 1, ix, iy) = 1.5;
      m.gcontra(2, 2, ix, iy) = 0.5;
      m.gcontra(1, 2, ix, iy) = m.gcontra(2, 1, ix, iy) = 0.25;
      m.hcontra(1, ix, iy) = 3;
      m.hcontra(2, ix, iy) = -2;
    }
  eqa::array<double, 2> sens({0, n}, {0, n});
  cugen::senslap(norh, n, w.d, w.dd, m.hcontra, m.gcontra, sens);
  // dx = 0.5/40 = 0.0125, so dxx = 1.5625e-4.
  const double dxx = (0.5 / n) * (0.5 / n);
  EXPECT_NEAR(sens(20, 7), (1.5 + 0.5) * (49.0 / 18) / dxx, 1e-12 * sens(20, 7));
  EXPECT_EQ(sens(0, 0), 0);
  // Near a side a folded image can be the point itself, and the spike counts again there.
  EXPECT_NE(sens(n - 1, n - 1), sens(20, 7));
}

// Each call lies outside the stored triangle 0 <= iy <= ix <= n and stops with exit code 1, naming
// the bound it breaks.
TEST(CugenStencilDeathTest, PointsOutsideTheTriangleStop) {
  operator_fixture f(12);
  double l;
  EXPECT_EXIT(cugen::plapchi(3, 12, 3, -1, f.w.d, f.w.dd, f.hcontra, f.gcontra, f.chi, l),
              testing::ExitedWithCode(1), "In plapchi; iy < 0 is out of bounds\n$");
  EXPECT_EXIT(cugen::plapchi(3, 12, 2, 3, f.w.d, f.w.dd, f.hcontra, f.gcontra, f.chi, l),
              testing::ExitedWithCode(1), "In plapchi; ix < iy is out of bounds\n$");
  EXPECT_EXIT(cugen::plapchi(3, 12, 13, 3, f.w.d, f.w.dd, f.hcontra, f.gcontra, f.chi, l),
              testing::ExitedWithCode(1), "In plapchi; ix > n is out of bounds\n$");
  eqa::array<double, 2> dxcdz(3, 2);
  eqa::array<double, 1> grad(3);
  EXPECT_EXIT(cugen::pgradchi(3, 12, 13, 0, f.w.d, dxcdz, f.gcontra, f.chi, grad), testing::ExitedWithCode(1),
              "In pgradchi; ix > n is out of bounds\n$");
  const auto g = make_conformal_grid(12);
  grid_metric m(12);
  double a;
  EXPECT_EXIT(cugen::pmetric(3, 12, 1, 2, f.w.d, f.w.dd, g.xc, m.dxcdz.section<4>(0).section<3>(0), a,
                             m.gco.section<4>(0).section<3>(0), m.gcontra.section<4>(0).section<3>(0),
                             m.ddacdaz.section<3>(0).section<2>(0), m.hcontra.section<3>(0).section<2>(0)),
              testing::ExitedWithCode(1), "In pmetric; ix < iy is out of bounds\n$");
  // Coincident points make the metric singular.
  eqa::array<double, 3> flat(3, {0, 12}, {0, 12});
  // When every point is the same, all tangents are zero, so the covariant metric cannot be
  // inverted and dinvmt stops.
  flat.fill(1);
  EXPECT_EXIT(cugen::pmetric(3, 12, 5, 2, f.w.d, f.w.dd, flat, m.dxcdz.section<4>(0).section<3>(0), a,
                             m.gco.section<4>(0).section<3>(0), m.gcontra.section<4>(0).section<3>(0),
                             m.ddacdaz.section<3>(0).section<2>(0), m.hcontra.section<3>(0).section<2>(0)),
              testing::ExitedWithCode(1), "In dinvmt; Unable to invert matrix\n$");
}

}  // namespace
