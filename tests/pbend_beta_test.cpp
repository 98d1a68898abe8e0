// The polynomial steps: the iterated cubic bend, the beta step I_x(n, n) and its inverse.
//
// Oracles: closed forms evaluated in long double in the test (the cubic smoothstep and its
// iterates, the binomial sum of I_x(n, n), its derivative); values of I_x(n, n) and of its
// inverse computed once with mpmath at 40 digits (betainc(n, n, 0, x, regularized=True); the
// inverse by 140 bisections), pasted below.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "eqa_power.h"
#include "pbend.h"
#include "stop_cases.h"

namespace {

using ld = long double;
using test_support::expect_stop_last_line;

// The cubic smoothstep g(x) = 3x^2 - 2x^3 = bend(1, x), clamped to [0, 1].  Conjugating
// f(u) = u (3 - u^2)/2 by u = 2x - 1 gives g, so bend(nit, x) = g^nit(x): iterated here in x,
// with the slope multiplied by g'(x) = 6x (1 - x) at each iterate.
struct bent {
  ld y, dydx;
};
bent smoothstep_iterate(int nit, ld x) {
  if (x <= 0) return {0, 0};
  if (x >= 1) return {1, 0};
  ld y = x, d = 1;
  for (int k = 0; k < nit; ++k) {
    d = d * 6 * y * (1 - y);
    y = y * y * (3 - 2 * y);
  }
  return {y, d};
}

// I_x(n, n) = sum_{j=n}^{2n-1} C(2n-1, j) x^j (1-x)^(2n-1-j), every term positive; and its
// derivative (2n-1)! / ((n-1)!)^2 (x (1 - x))^(n-1) = n C(2n-1, n) (x (1 - x))^(n-1).
ld incomplete_beta(int n, ld x) {
  const int m = 2 * n - 1;
  ld sum = 0, c = 1;  // c = C(m, j)
  for (int j = 0; j <= m; ++j) {
    if (j >= n) sum += c * eqa::ipow(x, j) * eqa::ipow(1 - x, m - j);
    c = c * (m - j) / (j + 1);
  }
  return sum;
}
ld incomplete_beta_slope(int n, ld x) {
  ld c = 1;  // C(2n-1, n)
  for (int j = 0; j < n; ++j) c = c * (2 * n - 1 - j) / (j + 1);
  return n * c * eqa::ipow(x * (1 - x), n - 1);
}

double abeta_quiet(int n, double y, std::string* out = nullptr) {
  double xc = -1.0;
  testing::internal::CaptureStdout();
  pbend::abeta(n, y, xc);
  const std::string text = testing::internal::GetCapturedStdout();
  if (out != nullptr) {
    *out = text;
  } else {
    EXPECT_EQ(text, "") << "n = " << n << ", y = " << y;
  }
  return xc;
}

// The generic name of a family (a callable forwarding to it) gives the results y, d of its
// double members and ys, ds of its float members at k, x.
template <class Generic>
void expect_generic_reaches(Generic generic, int k, double x, double y, double d, float ys, float ds) {
  double yg = -1.0, dg = -1.0;
  float ysg = -1.0f, dsg = -1.0f;
  generic(k, x, yg, dg);
  EXPECT_EQ(yg, y);
  EXPECT_EQ(dg, d);
  generic(k, x, yg);
  EXPECT_EQ(yg, y);
  generic(k, static_cast<float>(x), ysg, dsg);
  EXPECT_EQ(ysg, ys);
  EXPECT_EQ(dsg, ds);
  generic(k, static_cast<float>(x), ysg);
  EXPECT_EQ(ysg, ys);
}

const double xs[] = {-1.0,  -1e-300, 0.0,  1e-300, 1e-9, 0.001, 0.05, 0.125,        0.2,
                     0.3,   0.37,    0.45, 0.5,    0.51, 0.66,  0.75, 0.875,        0.93,
                     0.999, 1.0,     1.25, 1e300,  0.7,  0.1,   0.02, 0.9999999999, 0.4};

// ---------------------------------------------------------------------------------------------
// Bend

TEST(PbendBendTest, IteratesOfTheCubicSmoothstep) {
  for (int nit : {1, 2, 3, 5, 8}) {
    for (double x : xs) {
      SCOPED_TRACE(testing::Message() << "nit = " << nit << ", x = " << x);
      const bent want = smoothstep_iterate(nit, x);
      double y = -1.0, d = -1.0, y1 = -1.0;
      pbend::dbendd(nit, x, y, d);
      pbend::dbend(nit, x, y1);
      EXPECT_EQ(y1, y);
      // Each iterate rounds to within an ulp of 1 and its error is carried with slope up to 1.5.
      EXPECT_NEAR(y, static_cast<double>(want.y), nit * 3e-16);
      EXPECT_NEAR(d, static_cast<double>(want.dydx), nit * 1.2e-15 * std::fmax(1.0, std::fabs(d)));
      float ys = -1.0f, ds = -1.0f, ys1 = -1.0f;
      pbend::sbendd(nit, static_cast<float>(x), ys, ds);
      pbend::sbend(nit, static_cast<float>(x), ys1);
      EXPECT_EQ(ys1, ys);
      const bent wf = smoothstep_iterate(nit, static_cast<ld>(static_cast<float>(x)));
      EXPECT_NEAR(static_cast<double>(ys), static_cast<double>(wf.y), nit * 1.6e-7);
      EXPECT_NEAR(static_cast<double>(ds), static_cast<double>(wf.dydx),
                  nit * 6.5e-7 * std::fmax(1.0, std::fabs(static_cast<double>(ds))));
      const auto generic = [](int k, auto t, auto&... out) { pbend::bend(k, t, out...); };
      expect_generic_reaches(generic, nit, x, y, d, ys, ds);
    }
  }
}

TEST(PbendBendTest, OneIterationIsTheCubicAndTheSecondBetaStep) {
  for (double x : xs) {
    SCOPED_TRACE(x);
    double y = 0.0, d = 0.0, b = 0.0, bd = 0.0;
    pbend::dbendd(1, x, y, d);
    pbend::dbetad(2, x, b, bd);
    const double xc = std::fmin(std::fmax(x, 0.0), 1.0);
    EXPECT_NEAR(y, 3 * xc * xc - 2 * xc * xc * xc, 3.4e-16);
    EXPECT_NEAR(d, x > 0 && x < 1 ? 6 * x * (1 - x) : 0.0, 9e-16);
    EXPECT_NEAR(y, b, 4.5e-16);
    EXPECT_NEAR(d, bd, 9e-16);
  }
}

TEST(PbendBendTest, MidpointEndsAndTheRamp) {
  const double inf = std::numeric_limits<double>::infinity();
  for (int nit = -2; nit <= 12; ++nit) {
    SCOPED_TRACE(nit);
    double y = -1.0, d = -1.0;
    pbend::dbendd(nit, 0.5, y, d);
    EXPECT_EQ(y, 0.5);
    EXPECT_EQ(d, nit > 0 ? eqa::ipow(1.5, nit) : 1.0);  // f'(0) = 3/2 at every iterate
    float ys = -1.0f, ds = -1.0f;
    pbend::sbendd(nit, 0.5f, ys, ds);
    EXPECT_EQ(ys, 0.5f);
    EXPECT_EQ(ds, nit > 0 ? eqa::ipow(1.5f, nit) : 1.0f);
    // The clamp catches the exact ends: slope 0 there as outside.
    struct Case {
      double x, y;
    };
    for (const Case c :
         {Case{-inf, 0.0}, Case{-0.5, 0.0}, Case{0.0, 0.0}, Case{1.0, 1.0}, Case{3.0, 1.0}, Case{inf, 1.0}}) {
      pbend::dbendd(nit, c.x, y, d);
      EXPECT_EQ(y, c.y) << c.x;
      EXPECT_EQ(d, 0.0) << c.x;
      pbend::sbendd(nit, static_cast<float>(c.x), ys, ds);
      EXPECT_EQ(ys, static_cast<float>(c.y)) << c.x;
      EXPECT_EQ(ds, 0.0f) << c.x;
    }
  }
  // nit <= 0: the straight ramp.
  for (double x : {1e-10, 0.1, 0.3, 0.75, 0.9999}) {
    for (int nit : {0, -3}) {
      double y = -1.0, d = -1.0;
      pbend::dbendd(nit, x, y, d);
      EXPECT_NEAR(y, x, 1.2e-16) << x;  // (2x - 1 + 1)/2 rounds 2x - 1
      EXPECT_EQ(d, 1.0) << x;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Beta step

TEST(PbendBetaTest, IsTheRegularisedIncompleteBetaFunction) {
  for (int n : {1, 2, 3, 4, 5, 7, 10, 13, 16, 20, 30, 64}) {
    for (double x : xs) {
      SCOPED_TRACE(testing::Message() << "n = " << n << ", x = " << x);
      const ld xl = std::fmin(std::fmax(x, 0.0), 1.0);
      const double want = static_cast<double>(incomplete_beta(n, xl));
      const double slope = x > 0 && x < 1 ? static_cast<double>(incomplete_beta_slope(n, xl)) : 0.0;
      double y = -1.0, d = -1.0, y1 = -1.0;
      pbend::dbetad(n, x, y, d);
      pbend::dbeta(n, x, y1);
      EXPECT_EQ(y1, y);
      // 1/2 minus n terms: the error is absolute, a few ulps of 1/2 per term near the ends.
      EXPECT_NEAR(y, want, 1.2e-16 * (n + 1));
      EXPECT_NEAR(d, slope, 2.2e-16 * (n + 1) * slope);  // n factors, each rounded
      float ys = -1.0f, ds = -1.0f, ys1 = -1.0f;
      const float xf = static_cast<float>(x);
      pbend::sbetad(n, xf, ys, ds);
      pbend::sbeta(n, xf, ys1);
      EXPECT_EQ(ys1, ys);
      const ld xfl = static_cast<ld>(std::fmin(std::fmax(xf, 0.0f), 1.0f));
      const double slope_f = xf > 0 && xf < 1 ? static_cast<double>(incomplete_beta_slope(n, xfl)) : 0.0;
      EXPECT_NEAR(static_cast<double>(ys), static_cast<double>(incomplete_beta(n, xfl)), 6.5e-8 * (n + 1));
      // float underflows below 1.2e-38 and then loses digits
      EXPECT_NEAR(static_cast<double>(ds), slope_f, 1.2e-7 * (n + 1) * slope_f + 1.2e-38);
      const auto generic = [](int k, auto t, auto&... out) { pbend::beta(k, t, out...); };
      expect_generic_reaches(generic, n, x, y, d, ys, ds);
    }
  }
}

TEST(PbendBetaTest, FloatMembersRoundEveryOperationToFloat) {
  // sbetad(n, x) and sbendd(n, x) from a separate Fortran transcription in real(4), compiled by
  // gfortran, printed with 9 significant digits.  At these points the double members rounded
  // to float give other values.
  struct Case {
    int n;
    float x, y, dydx, bend, bend_dydx;
  };
  const Case cases[] = {
      {2, 0.186302111f, 0.0911929309f, 0.909561753f, 0.0234316885f, 0.452289402f},
      {3, 0.189869866f, 0.0504351184f, 0.709811270f, 0.00185596943f, 0.0694994107f},
      {5, 0.390993953f, 0.248032138f, 2.02538252f, 0.0189810693f, 0.883548379f},
      {5, 0.671741545f, 0.862831950f, 1.48940563f, 0.999482155f, 0.0356758088f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n << ", x = " << c.x);
    float y = 0.0f, d = 0.0f, b = 0.0f, bd = 0.0f;
    pbend::sbetad(c.n, c.x, y, d);
    pbend::sbendd(c.n, c.x, b, bd);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(d, c.dydx);
    EXPECT_EQ(b, c.bend);
    EXPECT_EQ(bd, c.bend_dydx);
    double yd = 0.0, dd = 0.0, bdd = 0.0, bddd = 0.0;
    pbend::dbetad(c.n, static_cast<double>(c.x), yd, dd);
    pbend::dbendd(c.n, static_cast<double>(c.x), bdd, bddd);
    EXPECT_NE(static_cast<float>(yd), y);
    EXPECT_NE(static_cast<float>(dd), d);
    EXPECT_NE(static_cast<float>(bdd), b);
    EXPECT_NE(static_cast<float>(bddd), bd);
  }
}

TEST(PbendBetaTest, HighPrecisionValues) {
  // mpmath: betainc(n, n, 0, x, regularized=True) and (2n-1)!/((n-1)!)^2 (x(1-x))^(n-1), x
  // being the double nearest the decimal shown.
  struct Case {
    int n;
    double x, y, dydx;
  };
  const Case cases[] = {
      {1, 0.123, 0.12299999999999999822, 1.0},
      {3, 0.05, 0.0011581250000000001879, 0.067687500000000007119},
      {5, 0.3, 0.098808659999999986397, 1.2252302999999998964},
      {12, 0.71, 0.98366748650678156213, 0.45751233246797352629},
      {20, 0.45, 0.26431503225749226843, 4.1430931383995614293},
      {37, 0.6, 0.95838201204240385814, 1.5734507158074105198},
      {64, 0.3, 1.2083844641019404266e-6, 0.00015285929259771515662},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    double y = 0.0, d = 0.0;
    pbend::dbetad(c.n, c.x, y, d);
    EXPECT_NEAR(y, c.y, 1.2e-16 * (c.n + 1));
    EXPECT_NEAR(d, c.dydx, 2.2e-16 * (c.n + 1) * c.dydx);
  }
}

TEST(PbendBetaTest, SymmetryMidpointEndsAndDegenerateOrders) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    double y = -1.0, d = -1.0;
    pbend::dbetad(n, 0.5, y, d);
    EXPECT_EQ(y, 0.5);  // c_0 = 0
    float ys = -1.0f, ds = -1.0f;
    pbend::sbetad(n, 0.5f, ys, ds);
    EXPECT_EQ(ys, 0.5f);
    // Dyadic x: 1 - x is exact, so both evaluations see the same x (1 - x).
    for (double x : {0x1p-7, 0.125, 0.3125, 0.4375}) {
      double ya = 0.0, yb = 0.0, da = 0.0, db = 0.0;
      pbend::dbetad(n, x, ya, da);
      pbend::dbetad(n, 1.0 - x, yb, db);
      EXPECT_NEAR(ya + yb, 1.0, 2.3e-16 * n) << x;
      EXPECT_EQ(da, db) << x;
    }
    for (double x : {-1e300, -0.25, 0.0}) {
      pbend::dbetad(n, x, y, d);
      EXPECT_EQ(y, 0.0);
      EXPECT_EQ(d, 0.0);
    }
    for (double x : {1.0, 1.5, 1e300}) {
      pbend::dbetad(n, x, y, d);
      EXPECT_EQ(y, 1.0);
      EXPECT_EQ(d, 0.0);
    }
  }
  for (double x : {0.1, 0.5, 0.8}) {
    double y = 0.0, d = -1.0;
    pbend::dbetad(1, x, y, d);
    EXPECT_NEAR(y, x, 5.6e-17) << x;  // 1/2 - (1 - 2x)/2
    EXPECT_EQ(d, 1.0);
    for (int n : {0, -5}) {
      pbend::dbetad(n, x, y, d);
      EXPECT_EQ(y, 0.5) << n;
      EXPECT_EQ(d, 0.0) << n;
    }
  }
}

TEST(PbendBetaTest, ValuesStayInTheUnitInterval) {
  // Near either end 1/2 minus the terms cancels to a few ulps of 1/2, which unclamped falls
  // below 0 or above 1 at 16 % of these points (33 % in float); each member clamps its value.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30, 64}) {
    for (int k = 1; k <= 15; ++k) {
      for (int j = 1; j <= 9; ++j) {
        const double t = j * std::pow(10.0, -k);
        for (const double x : {t, 1.0 - t}) {
          SCOPED_TRACE(testing::Message() << "n = " << n << ", x = " << x);
          double y = -1.0, d = -1.0, y1 = -1.0;
          pbend::dbetad(n, x, y, d);
          pbend::dbeta(n, x, y1);
          EXPECT_TRUE(y >= 0.0 && y <= 1.0 && y1 == y) << y;
          EXPECT_NEAR(y, static_cast<double>(incomplete_beta(n, x)), 1.2e-16 * (n + 1));
          const float xf = static_cast<float>(x);
          float ys = -1.0f, ds = -1.0f, ys1 = -1.0f;
          pbend::sbetad(n, xf, ys, ds);
          pbend::sbeta(n, xf, ys1);
          EXPECT_TRUE(ys >= 0.0f && ys <= 1.0f && ys1 == ys) << ys;
          EXPECT_NEAR(static_cast<double>(ys), static_cast<double>(incomplete_beta(n, xf)), 6.5e-8 * (n + 1));
        }
      }
    }
  }
  // Where the sum rounds to -1.3e-17 (float -1.4e-8) and to 1 + 2^-52 (float 1 + 2^-23), the
  // clamped value is also a valid argument of the inverse.
  struct Case {
    int n;
    double x;
    float xs;
    double y;
  };
  for (const Case c : {Case{4, 1.2355686597314144e-06, 1.2355686597314144e-06f, 0.0},
                       Case{5, 0.99994971805550859, 0.993405044f, 1.0}}) {
    SCOPED_TRACE(c.n);
    double y = -1.0;
    pbend::dbeta(c.n, c.x, y);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(abeta_quiet(c.n, y), c.y);
    float ys = -1.0f;
    pbend::sbeta(c.n, c.xs, ys);
    EXPECT_EQ(ys, static_cast<float>(c.y));
  }
}

TEST(PbendBetaTest, NanArgumentGivesNan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double y = 0.0, d = 0.0;
  pbend::dbendd(2, nan, y, d);
  EXPECT_TRUE(std::isnan(y));
  pbend::dbetad(3, nan, y, d);
  EXPECT_TRUE(std::isnan(y));
  EXPECT_TRUE(std::isnan(d));
  float ys = 0.0f;
  pbend::sbend(2, std::numeric_limits<float>::quiet_NaN(), ys);
  EXPECT_TRUE(std::isnan(ys));
  EXPECT_TRUE(std::isnan(abeta_quiet(4, nan)));
}

// ---------------------------------------------------------------------------------------------
// Inverse of the beta step

TEST(PbendBetaTest, InverseUndoesTheStep) {
  // Newton stops one step after a residual below 1e-11, so the result is converged to the
  // rounding of the step itself (measured on this grid: residuals up to 6.7e-16).
  for (int n = 1; n <= 20; ++n) {
    for (int k = -3; k <= 1003; ++k) {
      // y = k/1000, and 1e-5 .. 0.01 and 1 - (0.01 .. 1e-5) in decades.  (For n = 2 a y below
      // about 3e-6 takes more than twelve steps from 1/2.)
      const double y = k < 1 ? std::pow(10.0, k - 2) : k > 999 ? 1.0 - std::pow(10.0, 998 - k) : k / 1000.0;
      SCOPED_TRACE(testing::Message() << "n = " << n << ", y = " << y);
      const double x = abeta_quiet(n, y);
      ASSERT_TRUE(x > 0.0 && x < 1.0);
      EXPECT_NEAR(static_cast<double>(incomplete_beta(n, x)), y, 8e-16);
    }
  }
  // mpmath: the root of betainc(n, n, 0, x, regularized=True) = y.
  struct Case {
    int n;
    double y, x;
  };
  const Case cases[] = {{3, 0.1, 0.24663645328846659813},
                        {7, 0.999, 0.85569437860997309297},
                        {20, 0.3, 0.45835525531645576872}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_NEAR(abeta_quiet(c.n, c.y), c.x, 4e-15);
  }
}

TEST(PbendBetaTest, InverseFollowsItsIterationBitForBit) {
  // xc from a separate Fortran transcription of the bisection and Newton steps (window, return
  // test from the fifth step on, twelve steps at most), compiled by gfortran and printed with
  // 18 significant digits.  The iterates end at the rounding level, where one step more or
  // less, or another return threshold, moves the last bits: in these cases a return test from
  // the first or the sixth step, or at 1e-9, gives another double, and so would Newton steps
  // for n = 21 in place of bisection alone.
  struct Case {
    int n;
    double y, xc;
  };
  const Case cases[] = {
      {1, 0.3, 0.29999999999999999},
      {1, 1e-10, 9.9999975177888715e-11},
      {2, 0.415210343803882, 0.44322961055038546},
      {2, 0.00023629454418407366, 0.0089014072123752234},
      {2, 0.007014690208793152, 0.049167786283992772},
      {3, 1e-15, 4.6358631840781051e-06},
      {6, 0.8986742900282301, 0.68128621120306165},
      {8, 2.1369292489746458e-05, 0.094014850410952894},
      {16, 1.589980898494045e-11, 0.066282573719539828},
      {21, 0.1, 0.40151377739112426},
      {25, 0.0890524307380206, 0.40517398549761563},
      {40, 0.7763751510391806, 0.54254134637725637},
      // The window factors f(3..20): per n two values of y one ulp apart, on either side of the
      // point where beta(n, xc) at one bisection pass meets the edge of the window y -+ r.  The
      // handover to Newton comes one pass later on the outer side, and the iterates end on
      // other doubles; so a change of f(n) either way, down to its last bit, moves one of the
      // pair.  y and xc from a separate transcription of the documented steps in Python floats
      // (IEEE double, the documented order of operations, no fused multiply-add), printed as
      // the shortest decimal that reads back as the same double; the roots agree with mpmath's
      // to 3e-13 (relative), the step's rounding over its slope there.
      // clang-format off
      {3, 0.006492556441776604, 0.09074618305256882}, {3, 0.006492556441776605, 0.09074618305256871},
      {4, 0.016212884541376826, 0.16277342706117723}, {4, 0.01621288454137683, 0.1627734270611773},
      {5, 0.006220541646110625, 0.15342433345222248}, {5, 0.0062205416461106255, 0.15342433345222253},
      {6, 0.0024478380963032856, 0.1476898473610131}, {6, 0.002447838096303286, 0.14768984736101382},
      {7, 0.05411291401226037, 0.2915802989071206}, {7, 0.05411291401226038, 0.29158029890712067},
      {8, 0.0064859019397100455, 0.21360588704014605}, {8, 0.006485901939710046, 0.21360588704014613},
      {9, 0.003727658386036417, 0.21043065126084132}, {9, 0.0037276583860364173, 0.21043065126084196},
      {10, 0.0021545827955011176, 0.20792714258230408}, {10, 0.002154582795501118, 0.2079271425823053},
      {11, 0.014456007721370616, 0.2769783552902436}, {11, 0.014456007721370618, 0.27697835529024356},
      {12, 0.010450504225351527, 0.27473148292843574}, {12, 0.010450504225351528, 0.2747314829284359},
      {13, 0.007569957083417946, 0.27281327206800654}, {13, 0.007569957083417947, 0.2728132720680062},
      {14, 0.05996290947666299, 0.3549498822121025}, {14, 0.05996290947666298, 0.3549498822121023},
      {15, 1.551991203019255e-05, 0.16669111128855302}, {15, 1.5519912030192554e-05, 0.16669111128849246},
      {16, 0.03116242146149288, 0.33843988229623556}, {16, 0.031162421461492885, 0.3384398822962357},
      {17, 0.026235128878693666, 0.3370866540729959}, {17, 0.02623512887869367, 0.33708665407299576},
      {18, 0.0220977165485145, 0.3358578224367483}, {18, 0.022097716548514505, 0.3358578224367484},
      {19, 0.018621876774179206, 0.3347376237893105}, {19, 0.01862187677417921, 0.3347376237893104},
      {20, 0.10822698325873405, 0.4026170768938028}, {20, 0.10822698325873406, 0.4026170768938027},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n << ", y = " << c.y);
    EXPECT_EQ(abeta_quiet(c.n, c.y), c.xc);
  }
}

TEST(PbendBetaTest, InverseAtTheDocumentedPoints) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(abeta_quiet(n, 0.5), 0.5);
    EXPECT_EQ(abeta_quiet(n, 0.0), 0.0);
    EXPECT_EQ(abeta_quiet(n, 1.0), 1.0);
  }
  // n = 1: the step is x itself, up to its absolute rounding near 0.
  for (double y : {0.1, 0.25, 0.3, 0.7, 0.999, 1.0 - 0x1p-53, 1e-5, 3e-17}) {
    EXPECT_NEAR(abeta_quiet(1, y), y, 0x1p-55) << y;
  }
}

TEST(PbendBetaTest, InverseOfTheFirstStepAtTinyValuesIsTheValue) {
  // Below 2^-55 the first Newton step, 0.5 - (0.5 - y), lands on 0, where the slope is 0.
  for (double y : {0x1p-55, 1e-17, 1e-20, 1e-200, 5e-324}) {
    EXPECT_EQ(abeta_quiet(1, y), y) << y;
  }
}

TEST(PbendBetaTest, InverseStaysInTheUnitIntervalWhereTheStepIsRoundingNoise) {
  // Below y of about 1e-16, and as close to 1, the evaluated step matches y only to its
  // rounding (a few ulps of 1/2): a Newton step can then leave [0, 1], where the slope is 0
  // (abeta(3, 3.9310842878907233e-19) stepped below 0 and returned +inf), and is kept in the
  // bisection bracket.  Each residual is below the return threshold 1e-11 there, so the fifth
  // step returns without warning.  That step is not evaluated; its residual is below the
  // threshold too (measured: up to 2.8e-14 here, 1.3e-12 on a grid about 600 times as dense).
  constexpr int ny = 320;
  for (int n = 3; n <= 20; ++n) {
    std::vector<double> ys = {3.9310842878907233e-19, 4.2690139250478585e-19, 9.7810751317246204e-18};
    for (int k = 0; k <= ny; ++k) ys.push_back(std::pow(10.0, -30.0 + 16.0 * k / ny));
    for (int j = 1; j <= 16; ++j) ys.push_back(1.0 - j * 0x1p-53);
    for (const double y : ys) {
      SCOPED_TRACE(testing::Message() << "n = " << n << ", y = " << y);
      const double x = abeta_quiet(n, y);
      ASSERT_TRUE(x > 0.0 && x < 1.0) << x;
      EXPECT_NEAR(static_cast<double>(incomplete_beta(n, x)), y, 1e-11);
    }
  }
}

TEST(PbendBetaTest, BisectionAloneBeyondTwenty) {
  // mpmath roots as above.  56 halvings narrow the bracket below the spacing of doubles there,
  // about the point where the evaluated step crosses y.
  struct Case {
    int n;
    double y, x;
  };
  const Case cases[] = {{21, 0.1, 0.40151377739112424174},
                        {30, 0.77, 0.54778169581425354135},
                        {50, 0.999, 0.65125217340294775431},
                        {64, 1e-3, 0.36568698849548092289}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const double x = abeta_quiet(c.n, c.y);
    // the step's rounding near y over its slope there, and the spacing of doubles
    const double slope = static_cast<double>(incomplete_beta_slope(c.n, c.x));
    EXPECT_NEAR(x, c.x, 0x1p-54 + 1.2e-16 * (c.n + 1) / slope);
  }
  // An evaluation that meets y exactly ends the bisection there.
  double y = 0.0;
  pbend::dbeta(25, 0.25, y);
  EXPECT_EQ(abeta_quiet(25, y), 0.25);
}

TEST(PbendBetaTest, WarningLinesWhenNewtonDoesNotSettle) {
  // n = 2 from xc = 1/2 towards a y far below the step's values there: each Newton step on
  // 3x^2 - 2x^3 about halves x, so twelve steps end near 7.2e-5, where the residual is still
  // 1.6e-8.  The lines' fields: I3, then three times one blank and E13.6 (gfortran's output for
  // the same values; a three-digit exponent drops the E).
  struct Case {
    double y;
    const char* line;
  };
  const Case cases[] = {
      {1e-20, "In abeta; n,y,yc,xc=  2  0.100000E-19  0.155283E-07  0.719468E-04\n"},
      {1e-300, "In abeta; n,y,yc,xc=  2  0.100000-299  0.155283E-07  0.719468E-04\n"},
      {2e-6, "In abeta; n,y,yc,xc=  2  0.200000E-05  0.200000E-05  0.816719E-03\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    std::string out;
    const double x = abeta_quiet(2, c.y, &out);
    EXPECT_EQ(out, std::string(c.line) + " Warning: failure of Newton its. to sufficiently converge\n");
    if (c.y < 1e-15) {  // y is negligible: twelve Newton steps on the cubic alone
      ld xl = 0.5L;
      for (int k = 0; k < 12; ++k) xl -= incomplete_beta(2, xl) / incomplete_beta_slope(2, xl);
      // (each evaluated step is off by a few ulps of 1/2, 1e-9 of its value at the last steps)
      EXPECT_NEAR(x, static_cast<double>(xl), 1e-9 * x);
    }
  }
}

TEST(PbendDeathTest, AbetaStopsOnArgumentsOutsideItsDomain) {
  struct Case {
    int n;
    double y;
    const char* message;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {3, -0.1, "In abeta; y<0 is out of bounds"},
      {30, -inf, "In abeta; y<0 is out of bounds"},
      {3, -5e-324, "In abeta; y<0 is out of bounds"},
      {3, 1.0 + 0x1p-52, "In abeta; y>1 is out of bounds"},
      {1, 2.0, "In abeta; y>1 is out of bounds"},
      {0, 0.5, "In abeta; argument N must be at least 1"},
      {-4, 0.3, "In abeta; argument N must be at least 1"},
      {0, 0.0, "In abeta; argument N must be at least 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n << ", y = " << c.y);
    expect_stop_last_line(
        [&c] {
          double x = 0.0;
          pbend::abeta(c.n, c.y, x);
        },
        c.message);
  }
}

}  // namespace
