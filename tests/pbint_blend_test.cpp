// Blended and plain Lagrange interpolation weights on uniform and general grids.  Oracles: the
// Lagrange basis in product form and the smoothsteps in expanded power form, both in long double;
// polynomial reproduction; the exact single-stencil weights at the ends of a cell; bit patterns of
// the documented steps.  Outputs start as NaN between guard cells, and are handed over at other
// lower bounds than the documented ones as well.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "guarded.h"
#include "pbend.h"
#include "pbint.h"
#include "stop_cases.h"

namespace {

using eqa::array;
using eqa::bounds;
using ld = long double;
using test_support::expect_stops_last_line;
using test_support::guarded;

ld ipowl(ld x, int d) {
  ld p = 1;
  for (int i = 0; i < d; ++i) p *= x;
  return p;
}

ld binom(int n, int k) {
  ld r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// The Lagrange basis of the nodes t at x and its derivative, in product form:
// L_i = prod_{j != i} (x - t_j)/(t_i - t_j), L_i' = sum_{k != i} 1/(t_i - t_k) prod_{j != i,k} ...
void lagrange_basis(const std::vector<ld>& t, ld x, std::vector<ld>& L, std::vector<ld>& Ld) {
  const std::size_t n = t.size();
  L.assign(n, 0);
  Ld.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    L[i] = 1;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i) L[i] *= (x - t[j]) / (t[i] - t[j]);
    for (std::size_t k = 0; k < n; ++k) {
      if (k == i) continue;
      ld p = 1 / (t[i] - t[k]);
      for (std::size_t j = 0; j < n; ++j)
        if (j != i && j != k) p *= (x - t[j]) / (t[i] - t[j]);
      Ld[i] += p;
    }
  }
}

// The blend weight of a shape code and its derivative: code k >= 1 from the expanded smoothstep
// of degree 2k - 1, sum_{n<k} binom(k-1+n, n) binom(2k-1, k-1-n) (-1)^n x^(k+n); code 0 is the
// C-infinity step itself.
void step(int shape, ld x, ld& s, ld& sd) {
  if (shape == 0) {
    double w = 0, wd = 0;
    pbend::wbendd(static_cast<double>(x), w, wd);
    s = w;
    sd = wd;
    return;
  }
  const int k = shape;
  s = sd = 0;
  for (int n = 0; n < k; ++n) {
    const ld c = binom(k - 1 + n, n) * binom(2 * k - 1, k - 1 - n) * (n % 2 == 0 ? 1 : -1);
    s += c * ipowl(x, k + n);
    sd += c * (k + n) * ipowl(x, k + n - 1);
  }
}

// Rounding allowance for the blended weights of a shape code.  Near rx = 1 the nested form of a
// smoothstep runs through terms as large as its coefficients before it comes back to about 1, so
// 1 - wb carries an absolute error of up to about eps times the sum of their magnitudes (10626
// for code 6); the Lagrange weights themselves are good to a few eps.
double weight_tol(int shape) {
  ld sum = 1;
  if (shape >= 2) {
    sum = 0;
    for (int n = 0; n < shape; ++n) sum += binom(shape - 1 + n, n) * binom(2 * shape - 1, shape - 1 - n);
  }
  return 1e-15 + 1e-16 * static_cast<double>(sum);
}

// The blended weights of the 2npth nodes t (stencil a = t[0..2npth-2], stencil b = t[1..]) at x
// with blend weight wb and its x-derivative wbd.
void blended(const std::vector<ld>& t, ld x, ld wb, ld wbd, std::vector<ld>& w, std::vector<ld>& wd) {
  const std::size_t n = t.size() - 1;
  std::vector<ld> La, Lad, Lb, Lbd;
  lagrange_basis(std::vector<ld>(t.begin(), t.end() - 1), x, La, Lad);
  lagrange_basis(std::vector<ld>(t.begin() + 1, t.end()), x, Lb, Lbd);
  w.assign(n + 1, 0);
  wd.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    w[i] += (1 - wb) * La[i];
    wd[i] += (1 - wb) * Lad[i] - wbd * La[i];
    w[i + 1] += wb * Lb[i];
    wd[i + 1] += wb * Lbd[i] + wbd * Lb[i];
  }
}

// Uniform-grid weights wt(1-npth:npth) and wtd(1-npth:npth), NaN until written, between guards.
struct Uniform {
  int npth;
  guarded wt, wtd;
  explicit Uniform(int n) : npth(n), wt(1 - n, n), wtd(1 - n, n) {}
  bool intact() const { return wt.intact() && wtd.intact(); }
};

// ----- Plain Lagrange weights ------------------------------------------------------------------

TEST(PbintBlendTest, PlainWeightsOfAllTwoNpthNodes) {
  for (int npth = 1; npth <= 7; ++npth) {
    SCOPED_TRACE(npth);
    std::vector<ld> t;
    for (int k = 1 - npth; k <= npth; ++k) t.push_back(k);
    for (double rx : {0.0, 0.1, 0.3, 0.5, 0.77, 1.0}) {
      SCOPED_TRACE(rx);
      Uniform u(npth), v(npth);
      pbint::getlintd(npth, rx, u.wt, u.wtd);
      EXPECT_EQ(pbint::nxs(), 2 * npth - 1);
      pbint::getint(npth, rx, v.wt.from(1));  // -> getlint, handed wt(1:2npth)
      std::vector<ld> L, Ld;
      lagrange_basis(t, rx, L, Ld);
      for (int k = 1 - npth; k <= npth; ++k) {
        const std::size_t i = static_cast<std::size_t>(k + npth - 1);
        EXPECT_EQ(v.wt(k), u.wt(k)) << k;
        EXPECT_NEAR(u.wt(k), static_cast<double>(L[i]), 4e-15) << k;
        EXPECT_NEAR(u.wtd(k), static_cast<double>(Ld[i]), 4e-14) << k;
      }
      pbint::getint(npth, rx, v.wt.from(1), v.wtd.from(1));  // -> getlintd
      for (int k = 1 - npth; k <= npth; ++k) EXPECT_EQ(v.wtd(k), u.wtd(k)) << k;
      EXPECT_TRUE(u.intact());
      EXPECT_TRUE(v.intact());
    }
  }
  // One cell, two nodes: linear interpolation.
  Uniform u(1);
  pbint::getlintd(1, 0.3, u.wt, u.wtd);
  EXPECT_NEAR(u.wt(0), 0.7, 1e-16);
  EXPECT_NEAR(u.wt(1), 0.3, 1e-16);
  EXPECT_NEAR(u.wtd(0), -1.0, 1e-15);
  EXPECT_NEAR(u.wtd(1), 1.0, 1e-15);
}

// ----- Blended weights on the uniform grid -----------------------------------------------------

TEST(PbintBlendTest, ThreePointStencilsBlend) {
  // npth = 2: stencil a at offsets -1, 0, 1 and stencil b at 0, 1, 2, mixed by each shape's step.
  const double rx = 0.3;
  const double la[3] = {rx * (rx - 1) / 2, 1 - rx * rx, rx * (rx + 1) / 2};
  const double lb[3] = {(rx - 1) * (rx - 2) / 2, -rx * (rx - 2), rx * (rx - 1) / 2};
  // W(0.3) by mpmath quadrature of exp(-1/(t(1-t))); the smoothsteps in exact rational arithmetic.
  const double steps[7] = {0.07906490649812307, 0.3, 0.216, 0.16308, 0.126036, 0.09880866, 0.07822479096};
  for (int shape = 0; shape <= 6; ++shape) {
    SCOPED_TRACE(shape);
    Uniform u(2);
    pbint::getbint(shape, 2, rx, u.wt);
    EXPECT_EQ(pbint::nxs(), 2);
    const double wb = steps[shape];
    const double want[4] = {(1 - wb) * la[0], (1 - wb) * la[1] + wb * lb[0], (1 - wb) * la[2] + wb * lb[1],
                            wb * lb[2]};
    for (int k = -1; k <= 2; ++k) EXPECT_NEAR(u.wt(k), want[k + 1], 1e-15) << k;
  }
}

// The bits of the documented steps.  Codes 1..6 from a literal transcription of getbintd for
// npth = 2 into Python, each operation rounded once on IEEE doubles: getq of the nodes 0, 1, 2;
// getlapd of stencil a at 1 + rx and of stencil b at 0 + rx; wb in the nested form of its code with
// rx^3 = rx rx^2, rx^4 = (rx^2)^2, rx^5 = rx (rx^2)^2, rx^6 = rx^2 (rx^2 rx^2), wbd = c_k b^(k-1)
// with b^3 = b b^2, b^4 = (b^2)^2, b^5 = b (b^2)^2; then the two documented sums.  Powers of rx
// formed by repeated multiplication change some of the bits at rx = 0.95, powers of b so formed
// at 0.99, and a step summed by powers at both.
// Code 0 at rx = 1/2, where W = 1/2: the cubic Lagrange weights, exactly; W'(1/2) has no closed
// form, so its derivative weights are not pinned (NaN here).
TEST(PbintBlendTest, DocumentedStepsBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int shape;
    double rx;
    double wt[4], wtd[4];  // offsets -1..2
  };
  const Case cases[] = {
      {0, 0.5, {-0.0625, 0.5625, 0.5625, -0.0625}, {nan, nan, nan, nan}},
      {1,
       0.95,
       {-0x1.374bc6a7ef9e5p-10, 0x1.e872b020c49c3p-6, 0x1.fce5604189376p-1, -0x1.71a9fbe76c8bap-6},
       {0x1.7ae147ae147b4p-5, -0x1.60a3d70a3d70bp-1, 0x1.e8f5c28f5c2e5p-3, 0x1.9d70a3d70a3d4p-2}},
      {1,
       0.99,
       {-0x1.9f3c70c996b83p-15, 0x1.54b05b7cfe58cp-8, 0x1.ffdf6db940feep-1, -0x1.4128bf3bea923p-8},
       {0x1.42c3c9eecbfb6p-7, -0x1.143fe5c91d14fp-1, 0x1.95e9e1b089f0ep-5, 0x1.ebac710cb295ep-2}},
      {2,
       0.95,
       {-0x1.691a75cd0bb62p-13, 0x1.b68b19a415f4cp-6, 0x1.fe749cf56eac9p-1, -0x1.824c8366516e1p-6},
       {0x1.48b4395810626p-7, -0x1.29020c49ba5e2p-1, 0x1.0a6e978d4fe44p-3, 0x1.c2872b020c49ap-2}},
      {2,
       0.99,
       {-0x1.8bf819a255adap-20, 0x1.4b3f2f5d13408p-8, 0x1.fff2501180d51p-1, -0x1.444e789be39a4p-8},
       {0x1.cd6d05bcd86f2p-12, -0x1.05cbc13412564p-1, 0x1.5d4f30bfbc0d0p-6, 0x1.f54f341ab9bfap-2}},
      {3,
       0.95,
       {-0x1.cd7716b7d3f3ap-16, 0x1.af6e9432518d8p-6, 0x1.fead8120fccfcp-1, -0x1.84ab5a8c3d908p-6},
       {0x1.1704790b84d36p-9, -0x1.1cdea704bc280p-1, 0x1.b3c204f2ae178p-4, 0x1.ca9ec3dab5c31p-2}},
      {3,
       0.99,
       {-0x1.a2d96850f972ap-25, 0x1.4af7651e6149fp-8, 0x1.fff2dfa5fe390p-1, -0x1.446666b0c9972p-8},
       {0x1.4529f59f328dep-16, -0x1.0526574dad405p-1, 0x1.48a1f3f3194d9p-6, 0x1.f5bd7ab452790p-2}},
      {4,
       0.95,
       {-0x1.34881cef7f294p-18, 0x1.ae4e5466b4966p-6, 0x1.feb6831f59b78p-1, -0x1.850b6fd01c8d9p-6},
       {0x1.d0ff7c4c83446p-12, -0x1.1a47f968364acp-1, 0x1.9f0c980e7f2d7p-4, 0x1.cc588cedb9abep-2}},
      {4,
       0.99,
       {-0x1.d0e43a9dab9fcp-30, 0x1.4af506a2f78fdp-8, 0x1.fff2e462f50c7p-1, -0x1.446730d9ecd53p-8},
       {0x1.c2e21978dafe4p-21, -0x1.051f0cdc504bcp-1, 0x1.47b8a5c77abcdp-6, 0x1.f5c256ffe5c6ap-2}},
      {5,
       0.95,
       {-0x1.a79b1a3b423dep-21, 0x1.ae1e6883e5120p-6, 0x1.feb8027e7033ap-1, -0x1.851b691bb70f0p-6},
       {0x1.7e2e56e6cc112p-14, -0x1.19bd6df1bf3cbp-1, 0x1.9ab83c5ac6bcbp-4, 0x1.ccb4e9e75e5ffp-2}},
      {5,
       0.99,
       {-0x1.09479d86c226cp-34, 0x1.4af4f19f3a869p-8, 0x1.fff2e48cfc869p-1, -0x1.446737db2bd84p-8},
       {0x1.349c5bce7a44ap-25, -0x1.051ebbefc0989p-1, 0x1.47ae883584552p-6, 0x1.f5c28cf2f03e2p-2}},
      {6,
       0.95,
       {-0x1.27e26d1d147b3p-23, 0x1.ae1636b4eb5a2p-6, 0x1.feb8440ce8017p-1, -0x1.851e2460b4f6fp-6},
       {0x1.36e17b75c7968p-16, -0x1.19a0e2e27e5c4p-1, 0x1.99d3e3e0bfb91p-4, 0x1.ccc7f146def59p-2}},
      {6,
       0.99,
       {-0x1.343b65460aa69p-39, 0x1.4af4f0df7e34cp-8, 0x1.fff2e48e7bff3p-1, -0x1.4467381b1548dp-8},
       {0x1.a24780d1d83d6p-30, -0x1.051eb87922393p-1, 0x1.47ae1961b86a2p-6, 0x1.f5c28f42047dbp-2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " rx " << c.rx);
    Uniform u(2), v(2);
    pbint::getbintd(c.shape, 2, c.rx, u.wt, u.wtd);
    pbint::getbint(c.shape, 2, c.rx, v.wt);
    for (int k = -1; k <= 2; ++k) {
      EXPECT_EQ(u.wt(k), c.wt[k + 1]) << k;
      EXPECT_EQ(v.wt(k), c.wt[k + 1]) << k;
      if (!std::isnan(c.wtd[k + 1])) {
        EXPECT_EQ(u.wtd(k), c.wtd[k + 1]) << k;
      }
    }
  }
}

// At rx = 0 the weights are stencil a's alone and at rx = 1 stencil b's, exactly; both are unit
// vectors there (a node of both stencils).  Every step but the linear one has a zero slope at both
// ends, so the derivative weights are the one stencil's too: the weights join the next cell's
// with a continuous derivative.
TEST(PbintBlendTest, EndsOfTheCellAreOneStencilAlone) {
  for (int npth = 2; npth <= 7; ++npth) {
    SCOPED_TRACE(npth);
    const int n = 2 * npth - 1;
    for (int shape = 0; shape <= 6; ++shape) {
      SCOPED_TRACE(shape);
      for (int end = 0; end <= 1; ++end) {
        SCOPED_TRACE(end);
        Uniform u(npth), v(npth);
        pbint::getbintd(shape, npth, end, u.wt, u.wtd);
        pbint::getbint(shape, npth, end, v.wt);
        // The one stencil: nodes 0..2npth-2 of the tables, x at npth - 1 (a) or npth - 2 + 1 (b).
        array<double, 1> ws(n), wsd(n);
        pbint::getint(n, pbint::qq().rebased({1}), pbint::xs().rebased({1}), npth - 1, ws, wsd);  // getlapd
        array<double, 1> ws0(n);
        pbint::getint(n, pbint::qq().rebased({1}), pbint::xs().rebased({1}), npth - 1, ws0);  // getlap
        for (int i = 1; i <= n; ++i) EXPECT_EQ(ws0(i), ws(i)) << i;
        const int first = end == 0 ? 1 - npth : 2 - npth;  // offset of the stencil's node 1
        for (int k = 1 - npth; k <= npth; ++k) {
          const bool in = k >= first && k <= first + n - 1;
          EXPECT_EQ(u.wt(k), k == end ? 1.0 : 0.0) << k;
          EXPECT_EQ(v.wt(k), u.wt(k)) << k;
          EXPECT_EQ(u.wt(k), in ? ws(k - first + 1) : 0.0) << k;
          if (shape != 1) {
            EXPECT_EQ(u.wtd(k), in ? wsd(k - first + 1) : 0.0) << k;
          }
        }
      }
    }
  }
}

TEST(PbintBlendTest, UniformWeightsAgainstTheLongDoubleOracle) {
  for (int npth = 2; npth <= 7; ++npth) {
    SCOPED_TRACE(npth);
    std::vector<ld> t;
    for (int k = 1 - npth; k <= npth; ++k) t.push_back(k);
    for (int shape = 0; shape <= 6; ++shape) {
      SCOPED_TRACE(shape);
      for (double rx : {0.0, 0.1, 0.3, 0.5, 0.77, 0.95, 1.0}) {
        SCOPED_TRACE(rx);
        // Handed over from 1, as wt(1:2npth): the routines take them at 1-npth..npth all the same.
        Uniform u(npth), v(npth);
        pbint::getint(shape, npth, rx, u.wt.from(1), u.wtd.from(1));  // -> getbintd
        pbint::getint(shape, npth, rx, v.wt.from(1));                 // -> getbint
        EXPECT_TRUE(u.intact());
        EXPECT_TRUE(v.intact());
        ld wb, wbd;
        step(shape, rx, wb, wbd);
        std::vector<ld> w, wd;
        blended(t, rx, wb, wbd, w, wd);
        for (int k = 1 - npth; k <= npth; ++k) {
          const std::size_t i = static_cast<std::size_t>(k + npth - 1);
          EXPECT_EQ(v.wt(k), u.wt(k)) << k;
          EXPECT_NEAR(u.wt(k), static_cast<double>(w[i]), weight_tol(shape)) << k;
          EXPECT_NEAR(u.wtd(k), static_cast<double>(wd[i]), 5e-14 + 10 * weight_tol(shape)) << k;
        }
      }
    }
  }
}

// The weights sum to 1 and reproduce every polynomial of degree <= 2npth - 2 (each stencil does),
// and the derivative weights give its derivative; degree 2npth - 1 is beyond them inside the cell.
TEST(PbintBlendTest, UniformWeightsReproducePolynomials) {
  for (int npth = 2; npth <= 7; ++npth) {
    SCOPED_TRACE(npth);
    for (int shape = 0; shape <= 6; ++shape) {
      SCOPED_TRACE(shape);
      for (int s = 0; s <= 20; ++s) {
        const double rx = s / 20.0;
        SCOPED_TRACE(rx);
        Uniform u(npth);
        pbint::getbintd(shape, npth, rx, u.wt, u.wtd);
        // u = offset / npth keeps the monomials of high degree at a modest size.
        for (int d = 0; d <= 2 * npth - 1; ++d) {
          ld sv = 0, sd = 0;
          for (int k = 1 - npth; k <= npth; ++k) {
            const ld uk = static_cast<ld>(k) / npth;
            sv += u.wt(k) * ipowl(uk, d);
            sd += u.wtd(k) * ipowl(uk, d);
          }
          const ld ux = rx / npth;
          const ld dwant = d == 0 ? 0 : d * ipowl(ux, d - 1) / npth;
          if (d <= 2 * npth - 2) {
            EXPECT_NEAR(static_cast<double>(sv), static_cast<double>(ipowl(ux, d)), 2e-15) << d;
            EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(dwant), 5e-14) << d;
          } else if (s == 5) {
            EXPECT_GT(std::fabs(static_cast<double>(sv - ipowl(ux, d))), 1e-10) << d;
          }
        }
      }
    }
  }
}

// ----- Blended weights on a general grid -------------------------------------------------------

struct Grid {
  int l, m, npth;
  array<double, 1> x;
  array<double, 2> q;
  Grid(int l_, int m_, int npth_, const std::function<double(int)>& node)
      : l(l_),
        m(m_),
        npth(npth_),
        x(bounds(l_, m_)),
        q(bounds(1, 2 * npth_ - 1), bounds(l_ + npth_ - 1, m_ - npth_ + 1)) {
    for (int i = l; i <= m; ++i) x(i) = node(i);
    pbint::getgq2(l, m, npth, x, q);
  }
};

// On a grid of spacing h = 1 or 1/2 and dyadic cell positions every difference is exact, so the
// general weights are the uniform ones bit for bit (their derivatives times 1/h).
TEST(PbintBlendTest, GeneralGridOfUniformSpacingMatchesTheUniformWeights) {
  for (double h : {1.0, 0.5}) {
    for (int npth = 2; npth <= 5; ++npth) {
      SCOPED_TRACE(testing::Message() << "h " << h << " npth " << npth);
      const Grid g(-3, 12, npth, [h](int i) { return h * i; });
      for (int shape = 0; shape <= 6; ++shape)
        for (int ia = g.l + npth - 1; ia <= g.m - npth; ++ia)
          for (double rx : {0.0, 0.125, 0.375, 0.5, 0.8125}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " cell " << ia << " + " << rx);
            Uniform u(npth);
            pbint::getbintd(shape, npth, rx, u.wt, u.wtd);
            guarded wt(1, 2 * npth), wtd(1, 2 * npth), wt2(1, 2 * npth);
            int lw = 0, mw = 0;
            pbint::getint(shape, g.l, g.m, npth, g.q, g.x, h * (ia + rx), lw, mw, wt, wtd);  // -> getgbintd
            EXPECT_EQ(lw, ia + 1 - npth);
            EXPECT_EQ(mw, ia + npth);
            pbint::getint(shape, g.l, g.m, npth, g.q, g.x, h * (ia + rx), lw, mw, wt2);  // -> getgbint
            for (int i = 1; i <= 2 * npth; ++i) {
              EXPECT_EQ(wt(i), u.wt(i - npth)) << i;
              // At rx = 0 the general grid takes stencil a alone; the uniform linear blend adds
              // wbd (wtb - wta), which vanishes there to rounding.
              if (shape == 1 && rx == 0.0) {
                EXPECT_NEAR(wtd(i), u.wtd(i - npth) / h, 1e-15) << i;
              } else {
                EXPECT_EQ(wtd(i), u.wtd(i - npth) / h) << i;
              }
              EXPECT_EQ(wt2(i), wt(i)) << i;
            }
          }
    }
  }
}

// Uneven grids swept from end to end, the clamped cells beyond the outer stencil centres
// included: node range, the oracle, polynomial reproduction.  Both routines are also handed the
// grid and its tables from 1 (xss(1:), qss(1:, 1:)) and the weights from 0, and must take them at
// their documented bounds all the same.
TEST(PbintBlendTest, GeneralGridAgainstTheOracleUpToItsEnds) {
  struct Case {
    const char* what;
    int l, m;
    std::function<double(int)> node;
  };
  const Case grids[] = {
      {"thirteen nodes", 2, 14, [](int i) { return 0.5 * i + 0.2 * std::sin(1.3 * i); }},
      {"six nodes", 0, 5, [](int i) { return i + 0.1 * i * i; }},
  };
  for (const Case& c : grids)
    for (int npth = 1; npth <= 4 && 2 * npth <= c.m + 1 - c.l; ++npth) {
      SCOPED_TRACE(testing::Message() << c.what << " npth " << npth);
      const Grid g(c.l, c.m, npth, c.node);
      const eqa::view<const double, 1> x1 = g.x.v().rebased({1});
      const eqa::view<const double, 2> q1 = g.q.v().rebased({1, 1});
      const double a = g.x(g.l), b = g.x(g.m);
      const double xlo = g.x(g.l + npth - 1), xhi = g.x(g.m - npth + 1);
      for (int shape = 0; shape <= 6; ++shape) {
        SCOPED_TRACE(shape);
        for (int s = 0; s <= 120; ++s) {
          const double x = a + (b - a) * s / 120.0;
          SCOPED_TRACE(x);
          guarded wt(1, 2 * npth), wtd(1, 2 * npth), wt2(1, 2 * npth), wt3(1, 2 * npth), wtd3(1, 2 * npth);
          int lw = 0, mw = 0, lw2 = 0, mw2 = 0, lw3 = 0, mw3 = 0;
          pbint::getgbintd(shape, g.l, g.m, npth, g.q, g.x, x, lw, mw, wt, wtd);
          pbint::getgbint(shape, g.l, g.m, npth, q1, x1, x, lw2, mw2, wt2.from(0));
          pbint::getgbintd(shape, g.l, g.m, npth, q1, x1, x, lw3, mw3, wt3.from(0), wtd3.from(0));
          // The cell: the last stencil centre at or left of x, the first one at least.
          int ia = g.l + npth - 1;
          for (int j = ia + 1; j <= g.m - npth; ++j)
            if (g.x(j) <= x) ia = j;
          ASSERT_EQ(lw, ia + 1 - npth);
          ASSERT_EQ(mw, ia + npth);
          EXPECT_EQ(lw2, lw);
          EXPECT_EQ(mw2, mw);
          EXPECT_EQ(lw3, lw);
          EXPECT_EQ(mw3, mw);
          for (int i = 1; i <= 2 * npth; ++i) {
            EXPECT_EQ(wt2(i), wt(i)) << i;
            EXPECT_EQ(wt3(i), wt(i)) << i;
            EXPECT_EQ(wtd3(i), wtd(i)) << i;
          }
          EXPECT_TRUE(wt.intact() && wtd.intact() && wt2.intact() && wt3.intact() && wtd3.intact());
          // The oracle, with the blend clamped outside the cell as the routine documents.
          const int ib = ia + 1;
          const ld hx = static_cast<ld>(g.x(ib)) - g.x(ia);
          const ld rx = (x - static_cast<ld>(g.x(ia))) / hx;
          ld wb = rx <= 0 ? 0 : 1, wbd = 0;
          if (rx > 0 && rx < 1) {
            step(shape, rx, wb, wbd);
            wbd /= hx;
          }
          if (x < xlo) {
            EXPECT_EQ(lw, g.l);
            EXPECT_EQ(wt(2 * npth), 0.0);
          }
          if (x > xhi) {
            EXPECT_EQ(mw, g.m);
            EXPECT_EQ(wt(1), 0.0);
          }
          std::vector<ld> t;
          for (int j = lw; j <= mw; ++j) t.push_back(g.x(j));
          std::vector<ld> w, wd;
          blended(t, x, wb, wbd, w, wd);
          for (int i = 1; i <= 2 * npth; ++i) {
            // The derivative weights of a stencil lose about eps / (distance to the nearest node).
            EXPECT_NEAR(wt(i), static_cast<double>(w[static_cast<std::size_t>(i - 1)]), weight_tol(shape))
                << i;
            EXPECT_NEAR(wtd(i), static_cast<double>(wd[static_cast<std::size_t>(i - 1)]),
                        2e-12 + 10 * weight_tol(shape))
                << i;
          }
          for (int d = 0; d <= 2 * npth - 2; ++d) {
            ld sv = 0, sd = 0;
            for (int i = 1; i <= 2 * npth; ++i) {
              const ld uk = (g.x(lw + i - 1) - 4.0L) / 4.0L;  // centred and scaled node
              sv += wt(i) * ipowl(uk, d);
              sd += wtd(i) * ipowl(uk, d);
            }
            const ld ux = (x - 4.0L) / 4.0L;
            const ld dwant = d == 0 ? 0 : d * ipowl(ux, d - 1) / 4;
            EXPECT_NEAR(static_cast<double>(sv), static_cast<double>(ipowl(ux, d)), 1e-14) << d;
            EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(dwant), 2e-12) << d;
          }
        }
      }
    }
}

TEST(PbintBlendTest, GeneralGridShapeCodeOnlyInsideACell) {
  // Exactly 2npth nodes: a single cell, lw = l, mw = m.  Left of it, on its ends and right of it
  // no shape code is looked at: an unknown one gives the weights of a known one.
  const int npth = 3;
  const Grid g(-1, 4, npth, [](int i) { return 1.5 * i + 0.1 * i * i; });
  for (double x : {g.x(-1), g.x(0) + 0.3, g.x(1), g.x(2), g.x(3) + 0.05, g.x(4)}) {
    SCOPED_TRACE(x);
    guarded wt(1, 2 * npth), wtd(1, 2 * npth), wk(1, 2 * npth), wkd(1, 2 * npth);
    int lw = 0, mw = 0;
    pbint::getgbintd(99, g.l, g.m, npth, g.q, g.x, x, lw, mw, wt, wtd);
    EXPECT_EQ(lw, g.l);
    EXPECT_EQ(mw, g.m);
    pbint::getgbintd(1, g.l, g.m, npth, g.q, g.x, x, lw, mw, wk, wkd);
    for (int i = 1; i <= 2 * npth; ++i) {
      EXPECT_EQ(wt(i), wk(i)) << i;
      EXPECT_EQ(wtd(i), wkd(i)) << i;
    }
    pbint::getgbint(-5, g.l, g.m, npth, g.q, g.x, x, lw, mw, wt);
    for (int i = 1; i <= 2 * npth; ++i) EXPECT_EQ(wt(i), wk(i)) << i;
  }
}

// ----- Stops -----------------------------------------------------------------------------------

TEST(PbintBlendDeathTest, Stops) {
  auto gb = [](int shape, int l, int m, int npth, bool deriv) {
    return [=] {
      const int nq = 2 * npth - 1 > 0 ? 2 * npth - 1 : 0;
      array<double, 1> x(bounds(l, m)), wt(2 * (npth > 0 ? npth : 0)), wtd(wt.size());
      array<double, 2> q(bounds(1, nq), bounds(l + npth - 1, m - npth + 1));
      for (int i = l; i <= m; ++i) x(i) = i;
      if (npth >= 1 && m + 1 - l >= 2 * npth) pbint::getgq2(l, m, npth, x, q);
      int lw = 0, mw = 0;
      if (deriv) {
        pbint::getgbintd(shape, l, m, npth, q, x, 2.5, lw, mw, wt, wtd);
      } else {
        pbint::getgbint(shape, l, m, npth, q, x, 2.5, lw, mw, wt);
      }
    };
  };
  auto ub = [](int shape, int npth, bool deriv) {
    return [=] {
      Uniform u(npth > 0 ? npth : 1);
      if (deriv) {
        pbint::getbintd(shape, npth, 0.5, u.wt, u.wtd);
      } else {
        pbint::getbint(shape, npth, 0.5, u.wt);
      }
    };
  };
  const char* too_large = "In factorial4; n>12 too large; call dfactorial or rfactorial instead";
  expect_stops_last_line({
      {"getbint shape 7", ub(7, 3, false), "In getbint; shape code not recognized"},
      {"getbintd shape -1", ub(-1, 3, true), "In getbint; shape code not recognized"},
      {"getgbint shape 7", gb(7, 0, 5, 2, false), "In getgbint; shape code not recognized"},
      {"getgbintd shape 7", gb(7, 0, 5, 2, true), "In getgbintd; shape code not recognized"},
      {"getgbint small", gb(1, 0, 2, 2, false), "In getgbint; Grid too small to accommodate stencil"},
      {"getgbintd small", gb(1, 0, 2, 2, true), "In getgbint; Grid too small to accommodate stencil"},
      {"getgbint npth 0", gb(1, 0, 5, 0, false), "In getgbint; npth<1, the stencils have no node"},
      {"getgbintd npth -1", gb(1, 0, 5, -1, true), "In getgbintd; npth<1, the stencils have no node"},
      {"getbint npth 1, no tables",
       [] {
         pbint::finibint();
         Uniform u(1);
         pbint::getbint(1, 1, 0.5, u.wt);
       },
       "In factorial4; negative value of n"},
      {"getbintd npth 8", ub(1, 8, true), too_large},
      {"getlint npth 8",
       [] {
         Uniform u(8);
         pbint::getlint(8, 0.5, u.wt);
       },
       too_large},
  });
}

}  // namespace
