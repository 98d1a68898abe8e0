// Interpolation weights: the module tables, the Lagrange kernels, the B-spline tableau, the
// sigmoid of a knot set and the spline-blended weights.  Oracles: closed forms (barycentric
// weights of integer nodes, the truncated-power form of the B-spline, the Cox-de Boor recursion
// in long double), polynomial reproduction, and the documented weight values.  Arrays are also
// handed over at other lower bounds than the documented ones, which the routines must ignore.
#include "pbint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "guarded.h"
#include "pcomb.h"
#include "stop_cases.h"

namespace {

using eqa::array;
using eqa::bounds;
using pkind::dpi_t;
using test_support::expect_stops;
using test_support::guarded;

long double ipow(long double x, int d) {
  long double p = 1;
  for (int i = 0; i < d; ++i) p *= x;
  return p;
}

// ----- Module tables ---------------------------------------------------------------------------

TEST(PbintTableTest, InibintBuildsNodesWeightsAndTableau) {
  for (int nxsa : {1, 2, 5, 13}) {
    SCOPED_TRACE(nxsa);
    pbint::inibint(nxsa);
    ASSERT_EQ(pbint::nxs(), nxsa);
    EXPECT_EQ(pbint::nxsm(), nxsa - 1);
    EXPECT_EQ(pbint::nxsp(), nxsa + 1);
    ASSERT_EQ(pbint::xs().lbound(1), 0);
    ASSERT_EQ(pbint::xs().ubound(1), nxsa);
    for (int i = 0; i <= nxsa; ++i) {
      EXPECT_EQ(pbint::xs()(i), i);
      // Nodes 0..N: q_i = (-1)^(N-i) / (i! (N-i)!).
      const long double want = ((nxsa - i) % 2 == 0 ? 1.0L : -1.0L) /
                               (static_cast<long double>(pcomb::rfactorial(i)) * pcomb::rfactorial(nxsa - i));
      EXPECT_NEAR(pbint::qq()(i), static_cast<double>(want), 4e-16 * std::fabs(static_cast<double>(want)));
    }
    array<dpi_t, 3> t(bounds(0, nxsa - 1), bounds(0, nxsa - 1), bounds(0, nxsa - 1));
    pbint::btableau(nxsa - 1, t.v().rebased({1, 1, 1}));  // handed over from 1, filled from 0
    for (int k = 0; k <= nxsa - 1; ++k)
      for (int j = 0; j <= nxsa - 1; ++j)
        for (int m = 0; m <= nxsa - 1; ++m) EXPECT_EQ(pbint::tableaub()(m, j, k), t(m, j, k));
  }
  pbint::finibint();
  EXPECT_EQ(pbint::nxs(), 0);
  EXPECT_EQ(pbint::xs().size(), 0);
  EXPECT_EQ(pbint::tableaub().size(), 0);
  pbint::finibint();  // with no tables: nothing but nxs = 0
  EXPECT_EQ(pbint::nxs(), 0);
}

// ----- B-spline tableau ------------------------------------------------------------------------

// n! B_n(k + t) = sum_{i<=k} (-1)^i binom(n+1, i) (k - i + t)^n, so the coefficient of t^m is
// sum_{i<=k} (-1)^i binom(n+1, i) binom(n, m) (k - i)^(n-m)  (0^0 = 1), formed in 128 bits.
__int128 truncated_power_coefficient(int n, int k, int m) {
  auto binom = [](int a, int b) -> __int128 {
    __int128 r = 1;
    for (int i = 1; i <= b; ++i) r = r * (a - b + i) / i;
    return r;
  };
  __int128 c = 0;
  for (int i = 0; i <= k; ++i) {
    __int128 p = 1;
    for (int e = 0; e < n - m; ++e) p *= (k - i);
    c += (i % 2 == 0 ? 1 : -1) * binom(n + 1, i) * binom(n, m) * p;
  }
  return c;
}

TEST(PbintKernelTest, BtableauAgainstTruncatedPowers) {
  // Degrees 11 and 12 are the ones whose entries outgrow 4 bytes.
  for (int n = 0; n <= 12; ++n) {
    SCOPED_TRACE(n);
    array<dpi_t, 3> t(bounds(0, n), bounds(0, n), bounds(0, n));
    pbint::btableau(n, t);
    for (int k = 0; k <= n; ++k) {
      for (int m = 0; m <= n; ++m) {
        const __int128 c = truncated_power_coefficient(n, k, m);
        __int128 falling = 1;  // m!/(m-j)!
        for (int j = 0; j <= n; ++j) {
          const __int128 want = j <= m ? falling * c : 0;
          EXPECT_TRUE(static_cast<__int128>(t(m, j, k)) == want) << "m " << m << " j " << j << " k " << k;
          falling *= (m - j);
        }
      }
    }
    // The pieces add up to n! for every t: sum_k of the t^0 coefficients is n!, the others 0.
    for (int m = 0; m <= n; ++m) {
      dpi_t s = 0;
      for (int k = 0; k <= n; ++k) s += t(m, 0, k);
      EXPECT_EQ(s, m == 0 ? pcomb::factorial8(n) : 0) << m;
    }
  }
}

TEST(PbintKernelTest, BtableauDocumentedPieces) {
  array<dpi_t, 3> t0(bounds(0, 0), bounds(0, 0), bounds(0, 0));
  pbint::btableau(0, t0);
  EXPECT_EQ(t0(0, 0, 0), 1);
  // Degree 1: t and 1 - t; degree 3: t^3, -3t^3 + 3t^2 + 3t + 1, 3t^3 - 6t^2 + 4, -t^3 + 3t^2 - 3t + 1.
  array<dpi_t, 3> t1(bounds(0, 1), bounds(0, 1), bounds(0, 1));
  pbint::btableau(1, t1);
  EXPECT_EQ(t1(0, 0, 0), 0);
  EXPECT_EQ(t1(1, 0, 0), 1);
  EXPECT_EQ(t1(0, 0, 1), 1);
  EXPECT_EQ(t1(1, 0, 1), -1);
  array<dpi_t, 3> t3(bounds(0, 3), bounds(0, 3), bounds(0, 3));
  pbint::btableau(3, t3);
  const dpi_t want[4][4] = {{0, 0, 0, 1}, {1, 3, 3, -3}, {4, 0, -6, 3}, {1, -3, 3, -1}};
  for (int k = 0; k <= 3; ++k)
    for (int m = 0; m <= 3; ++m) EXPECT_EQ(t3(m, 0, k), want[k][m]) << m << " " << k;
}

// ----- Lagrange kernels ------------------------------------------------------------------------

struct Nodes {
  std::vector<double> x{-1.3, 0.2, 0.9, 2.5, 3.1};
  int n() const { return static_cast<int>(x.size()); }
  eqa::view<const double, 1> v() const { return eqa::view<const double, 1>(x.data(), bounds(n())); }
};

TEST(PbintKernelTest, BarycentricWeightsAndLagrangeWeights) {
  const Nodes nd;
  const int n = nd.n();
  array<double, 1> q(n), w(n), wd(n);
  pbint::getq(n, nd.v(), q);
  for (int i = 1; i <= n; ++i) {
    long double p = 1;
    for (int j = 1; j <= n; ++j)
      if (j != i) p *= static_cast<long double>(nd.x[i - 1]) - nd.x[j - 1];
    EXPECT_NEAR(q(i), static_cast<double>(1 / p), 1e-15 * std::fabs(static_cast<double>(1 / p)));
  }
  // Off the nodes: polynomials of degree <= n-1 are reproduced, and so are their derivatives.
  for (double x : {-2.0, -0.4, 0.55, 1.7, 2.9, 4.0}) {
    SCOPED_TRACE(x);
    pbint::getlap(n, q, nd.v(), x, w);
    // Handed over from 0 (and the nodes from -3): taken from 1 all the same.
    guarded w2(1, n);
    pbint::getlapd(n, q.v().rebased({0}), nd.v().rebased({-3}), x, w2.from(0), wd.v().rebased({0}));
    EXPECT_TRUE(w2.intact());
    for (int d = 0; d <= n - 1; ++d) {
      long double s = 0, sd = 0;
      for (int i = 1; i <= n; ++i) {
        s += w(i) * ipow(nd.x[i - 1], d);
        sd += wd(i) * ipow(nd.x[i - 1], d);
      }
      EXPECT_NEAR(static_cast<double>(s), static_cast<double>(ipow(x, d)), 1e-12 * std::pow(4.0, d));
      EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(d * ipow(x, d - 1 < 0 ? 0 : d - 1)) * (d > 0),
                  1e-11 * std::pow(4.0, d));
    }
    for (int i = 1; i <= n; ++i) EXPECT_EQ(w2(i), w(i)) << i;
  }
  // At a node: exactly the unit vector; the node's derivative weight balances the others.
  for (int j = 1; j <= n; ++j) {
    SCOPED_TRACE(j);
    const double x = nd.x[j - 1];
    pbint::getlap(n, q, nd.v(), x, w);
    pbint::getlapd(n, q, nd.v(), x, w, wd);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(w(i), i == j ? 1.0 : 0.0) << i;
    double s = 0.0;
    for (int i = 1; i <= n; ++i)
      if (i != j) s = s + wd(i);
    EXPECT_EQ(wd(j), -s);
    for (int d = 1; d <= n - 1; ++d) {
      long double sd = 0;
      for (int i = 1; i <= n; ++i) sd += wd(i) * ipow(nd.x[i - 1], d);
      EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(d * ipow(x, d - 1)), 1e-11 * std::pow(4.0, d));
    }
  }
}

// Close to a node the derivative weights stay accurate: they differentiate constants to 0 and
// low-degree polynomials to 1e-12 (the direct expression errs by about eps/|x - node|: 2e-13 at
// a distance of 1e-3, 4e-6 at 1e-11).
TEST(PbintKernelTest, DerivativeWeightsCloseToANode) {
  const Nodes nd;
  const int n = nd.n();
  array<double, 1> q(n), w(n), wd(n);
  pbint::getq(n, nd.v(), q);
  for (int j = 1; j <= n; ++j)
    for (double d : {1e-15, -1e-13, 1e-11, -1e-9, 1e-6, -1e-4, 1e-3}) {
      SCOPED_TRACE(testing::Message() << "node " << j << " offset " << d);
      const double x = nd.x[j - 1] + d;
      pbint::getlapd(n, q, nd.v(), x, w, wd);
      for (int p = 0; p <= 2; ++p) {
        long double sd = 0;
        for (int i = 1; i <= n; ++i) sd += wd(i) * ipow(nd.x[i - 1], p);
        EXPECT_NEAR(static_cast<double>(sd), p * static_cast<double>(ipow(x, p - 1 < 0 ? 0 : p - 1)), 1e-12);
      }
    }
}

TEST(PbintKernelTest, CentredStencilWeightTables) {
  // Grid xss(l:m) with l = 3; every column of getgq2 is getq of its centred stencil, and getgq1 on
  // the same values, which it sees from 1, gives the same columns shifted by l - 1.  getgq1 and
  // getq are handed the grid at its own bounds l..m (a stencil at the indices of its nodes), and
  // getgq1 a table whose columns start at 1 instead of npth.
  const int l = 3, m = 11, npth = 3;
  array<double, 1> x(bounds(l, m));
  for (int i = l; i <= m; ++i) x(i) = i * i * 0.1 + i;
  array<double, 2> q2(bounds(1, 2 * npth - 1), bounds(l + npth - 1, m - npth + 1));
  pbint::getgq2(l, m, npth, x, q2);
  array<double, 2> q1(bounds(1, 2 * npth - 1), bounds(1, m - l + 1 - 2 * (npth - 1)));
  pbint::getq(m - l + 1, npth, x, q1);  // generic name -> getgq1
  array<double, 2> q2g(bounds(1, 2 * npth - 1), bounds(l + npth - 1, m - npth + 1));
  pbint::getq(l, m, npth, x, q2g);  // generic name -> getgq2
  for (int j = l + npth - 1; j <= m - npth + 1; ++j) {
    array<double, 1> q(2 * npth - 1);
    pbint::getq(2 * npth - 1, x.v().sub(1, j - npth + 1, j + npth - 1), q);
    for (int i = 1; i <= 2 * npth - 1; ++i) {
      EXPECT_EQ(q2(i, j), q(i)) << i << " " << j;
      EXPECT_EQ(q1(i, j - l + 1 - (npth - 1)), q(i)) << i << " " << j;
      EXPECT_EQ(q2g(i, j), q(i)) << i << " " << j;
    }
  }
}

TEST(PbintKernelTest, TaylorPolynomials) {
  // co = (1, 2, 6, 24): y = 1 + 2t + 3t^2 + 4t^3.
  array<double, 1> co(bounds(0, 3));
  co(0) = 1;
  co(1) = 2;
  co(2) = 6;
  co(3) = 24;
  for (double t : {-1.5, 0.0, 0.3, 2.0}) {
    double y = 0, yd = 0;
    pbint::evaltay(3, co, t, y);
    EXPECT_NEAR(y, 1 + 2 * t + 3 * t * t + 4 * t * t * t, 1e-14) << t;
    pbint::evaltay(3, co.v().rebased({1}), t, y, yd);  // generic name -> evaltayd; co(0:3) from 1
    EXPECT_NEAR(y, 1 + 2 * t + 3 * t * t + 4 * t * t * t, 1e-14) << t;
    EXPECT_NEAR(yd, 2 + 6 * t + 12 * t * t, 1e-14) << t;
  }
  double y = 0, yd = 5;
  pbint::evaltay(0, co, 0.7, y);
  EXPECT_EQ(y, 1.0);
  pbint::evaltayd(0, co, 0.7, y, yd);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(yd, 0.0);
}

// ----- Sigmoid ---------------------------------------------------------------------------------

// The i-th derivative of piece k of a sigmoid at local coordinate t.
double sigmoid_derivative(const array<double, 2>& yy, int n, int k, int i, double t) {
  double y = 0;
  pbint::evaltay(n - i, yy.v().section<2>(k).sub(1, i, n, 0), t, y);
  return y;
}

// Cox-de Boor: the B-spline of degree p on knots x(j..j+p+1) at u (half-open intervals).
long double bspline(const std::vector<double>& x, int j, int p, long double u) {
  if (p == 0) return (x[j] <= u && u < x[j + 1]) ? 1.0L : 0.0L;
  long double a = (u - x[j]) / (x[j + p] - x[j]) * bspline(x, j, p - 1, u);
  long double b = (x[j + p + 1] - u) / (x[j + p + 1] - x[j + 1]) * bspline(x, j + 1, p - 1, u);
  return a + b;
}

TEST(PbintKernelTest, SigmoidDocumentedValues) {
  std::vector<double> k1{0.5, 2.5};
  array<double, 2> y1(bounds(0, 1), bounds(1, 1));
  pbint::bsigmoid(1, eqa::view<const double, 1>(k1.data(), bounds(0, 1)), y1);
  EXPECT_EQ(y1(0, 1), 0.0);
  EXPECT_EQ(y1(1, 1), 0.5);
  // Knots 0, 1, 2, 3: S(0.5) = 1/48, S(1.5) = 1/2, S(3) = 1.
  std::vector<double> k3{0, 1, 2, 3};
  array<double, 2> y3(bounds(0, 3), bounds(1, 3));
  pcomb::flag() = true;
  pbint::bsigmoid(3, eqa::view<const double, 1>(k3.data(), bounds(0, 3)), y3);
  EXPECT_FALSE(pcomb::flag());
  EXPECT_NEAR(sigmoid_derivative(y3, 3, 1, 0, 0.5), 1.0 / 48, 1e-16);
  EXPECT_NEAR(sigmoid_derivative(y3, 3, 2, 0, 0.5), 0.5, 1e-15);
  EXPECT_NEAR(sigmoid_derivative(y3, 3, 3, 0, 1.0), 1.0, 1e-15);
}

TEST(PbintKernelTest, SigmoidOfUnevenKnotsIntegratesTheNormalisedBSpline) {
  const std::vector<double> all{-0.7, 0.1, 0.35, 1.4, 1.9, 3.2, 3.3};
  for (int n = 2; n <= 6; ++n) {
    SCOPED_TRACE(n);
    std::vector<double> x(all.begin(), all.begin() + n + 1);
    array<double, 2> yy(bounds(0, n), bounds(1, n));
    // x(0:n) and yy(0:n, 1:n) handed over from 1 and from (1, 0).
    pbint::bsigmoid(n, eqa::view<const double, 1>(x.data(), bounds(1, n + 1)), yy.v().rebased({1, 0}));
    for (int i = 0; i <= n - 1; ++i) EXPECT_EQ(yy(i, 1), 0.0);  // S vanishes to order n-1 at x(0)
    // S(x(n)) = 1, with S and its derivatives below n flat there.
    const double h = x[n] - x[n - 1];
    EXPECT_NEAR(sigmoid_derivative(yy, n, n, 0, h), 1.0, 1e-13);
    for (int i = 1; i <= n - 1; ++i) EXPECT_NEAR(sigmoid_derivative(yy, n, n, i, h), 0.0, 1e-10);
    // S' = n/(x(n) - x(0)) times the B-spline of degree n-1 on the knots.
    for (int k = 1; k <= n; ++k)
      for (double f : {0.1, 0.5, 0.9}) {
        const double t = f * (x[k] - x[k - 1]);
        const long double want =
            n / static_cast<long double>(x[n] - x[0]) * bspline(x, 0, n - 1, x[k - 1] + t);
        EXPECT_NEAR(sigmoid_derivative(yy, n, k, 1, t), static_cast<double>(want), 1e-12) << k << " " << f;
      }
  }
}

TEST(PbintKernelTest, BinprodFollowsItsLatticePath) {
  std::vector<double> x{0.0, 1.0, 3.0, 7.0};
  array<double, 2> xx(bounds(0, 2), bounds(1, 3));
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j < i; ++j) xx(j, i) = x[i] - x[j];
  struct Case {
    int n;
    std::vector<int> b;
    double want;
  };
  const Case cases[] = {
      {1, {}, 1.0},                  // x1 - x0
      {2, {0}, 1.0 * 3.0},           // (x1 - x0)(x2 - x0)
      {2, {1}, 2.0 * 3.0},           // (x2 - x1)(x2 - x0)
      {3, {0, 1}, 2.0 * 6.0 * 7.0},  // (x2 - x1)(x3 - x1)(x3 - x0)
      {3, {1, 1}, 4.0 * 6.0 * 7.0},  // (x3 - x2)(x3 - x1)(x3 - x0)
      {3, {0, 0}, 1.0 * 3.0 * 7.0},  // (x1 - x0)(x2 - x0)(x3 - x0)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<int> b = c.b;
    double p = 0;
    // b(1:n-1) and xx(0:n-1, 1:n) handed over from 0 and from (1, 0).
    pbint::binprod(c.n, eqa::view<const int, 1>(b.data(), bounds(0, c.n - 2)),
                   xx.v().sub(1, 0, c.n - 1, 1).sub(2, 1, c.n, 0), p);
    EXPECT_EQ(p, c.want);
  }
}

// ----- Spline-blended weights on the uniform grid ----------------------------------------------

TEST(PbintSplineTest, DocumentedWeightsAtThreeTenths) {
  struct Case {
    int nh;
    std::vector<double> want;
  };
  const Case cases[] = {
      {1, {0.7, 0.3}},
      {2, {-0.0735, 0.8155, 0.2895, -0.0315}},
      {3, {0.0111475, -0.1014125, 0.829675, 0.302975, -0.0450625, 0.0026775}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nh);
    guarded w(1, 2 * c.nh), w2(1, 2 * c.nh), wd(1, 2 * c.nh);
    pbint::getsplint(c.nh, 0.3, w);
    EXPECT_EQ(pbint::nxs(), c.nh);
    pbint::getsplint(c.nh, 0.3, w2.from(0), wd.from(0));  // generic name -> getsplintd; w(1:2nh) from 0
    for (int k = 1; k <= 2 * c.nh; ++k) {
      EXPECT_NEAR(w(k), c.want[k - 1], 1e-15) << k;
      EXPECT_EQ(w2(k), w(k)) << k;
    }
    EXPECT_TRUE(w.intact() && w2.intact() && wd.intact());
  }
}

// Weights of half-width nh at x reproduce every polynomial of degree <= nh (and the derivative
// weights their derivatives), are the unit vector at x = 0, and join the next cell's smoothly.
TEST(PbintSplineTest, ReproductionAndSmoothness) {
  for (int nh : {1, 2, 3, 4, 5, 8, 12, 13}) {  // 12 and 13 need the 8-byte tableau
    SCOPED_TRACE(nh);
    const double tol = nh <= 8 ? 1e-13 : 1e-11;
    array<double, 1> w(2 * nh), wd(2 * nh);
    for (double x : {0.0, 0.1, 0.3, 0.5, 0.77, 1.0}) {
      SCOPED_TRACE(x);
      pbint::getsplintd(nh, x, w, wd);
      // u = offset / nh keeps the monomials of high degree at a modest size.
      for (int d = 0; d <= nh; ++d) {
        long double s = 0, sd = 0;
        for (int k = 1; k <= 2 * nh; ++k) {
          const long double u = static_cast<long double>(k - nh) / nh;
          s += w(k) * ipow(u, d);
          sd += wd(k) * ipow(u, d);
        }
        const long double ux = static_cast<long double>(x) / nh;
        EXPECT_NEAR(static_cast<double>(s), static_cast<double>(ipow(ux, d)), tol) << d;
        const long double dwant = d == 0 ? 0.0L : d * ipow(ux, d - 1) / nh;
        EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(dwant), 10 * tol) << d;
      }
    }
    // x = 0: the cell's left node alone.
    pbint::getsplint(nh, 0.0, w);
    for (int k = 1; k <= 2 * nh; ++k) EXPECT_NEAR(w(k), k == nh ? 1.0 : 0.0, tol) << k;
    // x = 1 of a cell is x = 0 of the next: the same node weights, one place along, and from
    // nh = 2 on (a blend of degree >= 1) the same derivative weights.
    array<double, 1> w1(2 * nh), wd1(2 * nh), w0(2 * nh), wd0(2 * nh);
    pbint::getsplintd(nh, 1.0, w1, wd1);
    pbint::getsplintd(nh, 0.0, w0, wd0);
    for (int k = 1; k <= 2 * nh; ++k) {
      EXPECT_NEAR(w1(k), k >= 2 ? w0(k - 1) : 0.0, tol) << k;
      if (nh >= 2) {
        EXPECT_NEAR(wd1(k), k >= 2 ? wd0(k - 1) : 0.0, 10 * tol) << k;
      }
    }
    // The derivative weights against central differences.
    array<double, 1> wp(2 * nh), wm(2 * nh);
    const double h = 1e-5;
    pbint::getsplintd(nh, 0.4, w, wd);
    pbint::getsplint(nh, 0.4 + h, wp);
    pbint::getsplint(nh, 0.4 - h, wm);
    for (int k = 1; k <= 2 * nh; ++k) EXPECT_NEAR(wd(k), (wp(k) - wm(k)) / (2 * h), 1e-7 * nh) << k;
  }
}

TEST(PbintSplineTest, TablesFollowTheLastSize) {
  array<double, 1> w4(8), w2(4);
  pbint::inibint(7);
  pbint::getsplint(4, 0.2, w4);
  EXPECT_EQ(pbint::nxs(), 4);
  pbint::getsplint(2, 0.2, w2);
  EXPECT_EQ(pbint::nxs(), 2);
  array<double, 1> again(8);
  pbint::getsplint(4, 0.2, again);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(again(k), w4(k));
}

// ----- Spline-blended weights on a general grid ------------------------------------------------

struct Grid {
  int l, m, nh;
  array<double, 1> x;
  array<double, 2> q;
  array<double, 3> y;
  Grid(int l_, int m_, int nh_, const std::function<double(int)>& node)
      : l(l_),
        m(m_),
        nh(nh_),
        x(bounds(l_, m_)),
        q(bounds(0, nh_), bounds(l_, m_)),
        y(bounds(0, nh_ - 1), bounds(0, nh_ - 1), bounds(l_, m_)) {
    for (int i = l; i <= m; ++i) x(i) = node(i);
    pbint::getgsplqy(l, m, nh, x, q, y);
  }
};

TEST(PbintSplineTest, GeneralGridOfUnitSpacingMatchesTheUniformWeights) {
  for (int nh = 1; nh <= 4; ++nh) {
    SCOPED_TRACE(nh);
    const Grid g(-3, 12, nh, [](int i) { return static_cast<double>(i); });
    for (int ia = g.l + nh - 1; ia <= g.m - nh; ++ia)
      for (double f : {0.0, 0.25, 0.6, 0.99}) {
        SCOPED_TRACE(testing::Message() << ia << " + " << f);
        array<double, 1> w(2 * nh), wd(2 * nh), wt(bounds(0, 2 * nh - 1)), wtd(bounds(0, 2 * nh - 1));
        pbint::getsplintd(nh, f, w, wd);
        int lw = 0, mw = 0;
        pbint::getsplint(g.l, g.m, nh, g.q, g.y, g.x, ia + f, lw, mw, wt, wtd);  // -> getgsplintd
        EXPECT_EQ(lw, ia + 1 - nh);
        EXPECT_EQ(mw, ia + nh);
        for (int k = 0; k <= 2 * nh - 1; ++k) {
          EXPECT_NEAR(wt(k), w(k + 1), 1e-14) << k;
          EXPECT_NEAR(wtd(k), wd(k + 1), 1e-13) << k;
        }
        array<double, 1> wt2(bounds(0, 2 * nh - 1));
        pbint::getgsplint(g.l, g.m, nh, g.q, g.y, g.x, ia + f, lw, mw, wt2);
        for (int k = 0; k <= 2 * nh - 1; ++k) EXPECT_EQ(wt2(k), wt(k)) << k;
      }
  }
}

// Also with the grid, its tables (made by getgsplqy from the grid handed over from 1) and the
// weights handed over from 1: the same tables and weights, taken at their documented bounds.
TEST(PbintSplineTest, GeneralGridReproducesPolynomialsUpToItsEnds) {
  for (int nh = 1; nh <= 4; ++nh) {
    SCOPED_TRACE(nh);
    const Grid g(2, 14, nh, [](int i) { return 0.5 * i + 0.2 * std::sin(1.3 * i); });
    bool invalid = true;
    pbint::invalidgsplint(g.l, g.m, nh, g.x, invalid);
    ASSERT_FALSE(invalid);
    const eqa::view<const double, 1> x1 = g.x.v().rebased({1});
    array<double, 2> q1(g.q.extent(1), g.q.extent(2));
    array<double, 3> y1(g.y.extent(1), g.y.extent(2), g.y.extent(3));
    pbint::getgsplqy(g.l, g.m, nh, x1, q1, y1);
    // The same shapes in the same element order: the same contents.
    EXPECT_TRUE(std::equal(q1.data(), q1.data() + q1.size(), g.q.data()));
    EXPECT_TRUE(std::equal(y1.data(), y1.data() + y1.size(), g.y.data()));
    const double a = g.x(g.l), b = g.x(g.m);
    for (int s = 0; s <= 200; ++s) {
      const double x = a + (b - a) * s / 200.0;
      SCOPED_TRACE(x);
      guarded wt(0, 2 * nh - 1), wtd(0, 2 * nh - 1), wt1(0, 2 * nh - 1), wtd1(0, 2 * nh - 1);
      int lw = 0, mw = 0, lw1 = 0, mw1 = 0;
      pbint::getgsplintd(g.l, g.m, nh, g.q, g.y, g.x, x, lw, mw, wt, wtd);
      // The cell xss(ia) <= x < xss(ia + 1), the last one at x = xss(m).
      int ia = g.l;
      for (int j = g.l + 1; j <= g.m - 1; ++j)
        if (g.x(j) <= x) ia = j;
      ASSERT_EQ(lw, std::max(ia + 1 - nh, g.l));
      ASSERT_EQ(mw, std::min(ia + nh, g.m));
      pbint::getgsplintd(g.l, g.m, nh, q1, y1, x1, x, lw1, mw1, wt1.from(1), wtd1.from(1));
      EXPECT_EQ(lw1, lw);
      EXPECT_EQ(mw1, mw);
      for (int k = 0; k <= 2 * nh - 1; ++k) {
        EXPECT_EQ(wt1(k), wt(k)) << k;
        EXPECT_EQ(wtd1(k), wtd(k)) << k;
      }
      pbint::getgsplint(g.l, g.m, nh, q1, y1, x1, x, lw1, mw1, wt1.from(1));
      for (int k = 0; k <= 2 * nh - 1; ++k) EXPECT_EQ(wt1(k), wt(k)) << k;
      EXPECT_TRUE(wt.intact() && wtd.intact() && wt1.intact() && wtd1.intact());
      for (int k = mw - lw + 1; k <= 2 * nh - 1; ++k) EXPECT_EQ(wt(k), 0.0);
      for (int d = 0; d <= nh; ++d) {
        long double sv = 0, sd = 0;
        for (int k = 0; k <= mw - lw; ++k) {
          const long double u = (g.x(lw + k) - 4.0L) / 4.0L;  // centred and scaled node
          sv += wt(k) * ipow(u, d);
          sd += wtd(k) * ipow(u, d);
        }
        const long double ux = (x - 4.0L) / 4.0L;
        EXPECT_NEAR(static_cast<double>(sv), static_cast<double>(ipow(ux, d)), 1e-13) << d;
        const long double dwant = d == 0 ? 0.0L : d * ipow(ux, d - 1) / 4.0L;
        EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(dwant), 1e-11) << d;
      }
    }
  }
}

TEST(PbintSplineTest, GeneralGridWeightsAreContinuousAtTheNodes) {
  const int nh = 3;
  const Grid g(0, 12, nh, [](int i) { return i + 0.3 * std::cos(0.9 * i); });
  // The weight of every node, as a function of x, is continuous across each node.
  auto node_weights = [&](double x) {
    std::vector<double> all(static_cast<std::size_t>(g.m - g.l + 1), 0.0);
    array<double, 1> wt(bounds(0, 2 * nh - 1));
    int lw = 0, mw = 0;
    pbint::getgsplint(g.l, g.m, nh, g.q, g.y, g.x, x, lw, mw, wt);
    for (int k = 0; k <= mw - lw; ++k) all[static_cast<std::size_t>(lw + k - g.l)] = wt(k);
    return all;
  };
  for (int j = g.l + 1; j <= g.m - 1; ++j) {
    const std::vector<double> left = node_weights(g.x(j) - 1e-9), right = node_weights(g.x(j));
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(left[i], right[i], 1e-7) << j << " " << i;
  }
}

TEST(PbintSplineTest, InvalidGrids) {
  struct Case {
    const char* name;
    int l, m, nh;
    std::vector<double> x;
    bool want;
  };
  const Case cases[] = {
      {"nh 0", 0, 4, 0, {0, 1, 2, 3, 4}, true},
      {"l = m", 2, 2, 1, {5}, true},
      {"m - l = nh", 0, 3, 3, {0, 1, 2, 3}, true},
      {"equal neighbours", 0, 4, 2, {0, 1, 1, 2, 3}, true},
      {"decreasing", 0, 4, 2, {0, 1, 2, 4, 3}, true},
      {"fit", 0, 3, 2, {0, 1, 2, 3}, false},
      {"fit, uneven", -2, 4, 3, {-5, -1, 0, 0.5, 2, 7, 7.1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool flag = !c.want;
    // xss(l:m) handed over from 1.
    pbint::invalidgsplint(c.l, c.m, c.nh, eqa::view<const double, 1>(c.x.data(), bounds(c.m - c.l + 1)),
                          flag);
    EXPECT_EQ(flag, c.want);
  }
}

// ----- Stops -----------------------------------------------------------------------------------

TEST(PbintDeathTest, Stops) {
  expect_stops({
      {"getsplint 14",
       [] {
         array<double, 1> w(28);
         pbint::getsplint(14, 0.5, w);
       },
       "In factorial4; n>12 too large; call dfactorial or rfactorial instead"},
      {"getsplint 0",
       [] {
         pbint::finibint();
         array<double, 1> w(0);
         pbint::getsplint(0, 0.5, w);
       },
       "In factorial4; negative value of n"},
      {"inibint 14", [] { pbint::inibint(14); },
       "In factorial4; n>12 too large; call dfactorial or rfactorial instead"},
      {"getgsplint l = m",
       [] {
         array<double, 1> x(bounds(3, 3)), wt(bounds(0, 1));
         array<double, 2> q(bounds(0, 1), bounds(3, 3));
         array<double, 3> y(bounds(0, 0), bounds(0, 0), bounds(3, 3));
         int lw = 0, mw = 0;
         pbint::getgsplint(3, 3, 1, q, y, x, 3.0, lw, mw, wt);
       },
       "In getgsplint; l>=m, the grid has no cell"},
      {"getgsplintd l > m",
       [] {
         array<double, 1> x(bounds(3, 3)), wt(bounds(0, 1)), wtd(bounds(0, 1));
         array<double, 2> q(bounds(0, 1), bounds(3, 3));
         array<double, 3> y(bounds(0, 0), bounds(0, 0), bounds(3, 3));
         int lw = 0, mw = 0;
         pbint::getgsplintd(4, 3, 1, q, y, x, 3.0, lw, mw, wt, wtd);
       },
       "In getgsplintd; l>=m, the grid has no cell"},
      {"binprod b",
       [] {
         array<double, 2> xx(bounds(0, 1), bounds(1, 2));
         std::vector<int> b{2};
         double p = 0;
         pbint::binprod(2, eqa::view<const int, 1>(b.data(), bounds(1)), xx, p);
       },
       "In binprod; n<1 or an entry of b other than 0 and 1"},
      {"binprod n",
       [] {
         array<double, 2> xx(bounds(0, 1), bounds(1, 2));
         double p = 0;
         pbint::binprod(0, eqa::view<const int, 1>(nullptr, bounds(0)), xx, p);
       },
       "In binprod; n<1 or an entry of b other than 0 and 1"},
  });
}

}  // namespace
