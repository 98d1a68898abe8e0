// The C-infinity step W (table, interpolation, derivatives, the table generator's console dialogue)
// and the symmetric stencil weights.
//
// Oracles: the documented rows of the half table and documented weights; W, its interpolant and
// its derivatives computed with mpmath at 40 digits (script in the comment above each table);
// Bernoulli numbers from sympy; closed forms and recurrences evaluated in the test.
#include "pbend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "eqa_stop.h"
#include "stop_cases.h"

namespace {

constexpr double t_norm = 0.00702985840660966;  // the documented normaliser int_0^1 g

using test_support::console;
using test_support::expect_stops;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) v.push_back(line);
  return v;
}

// The half table as setwhit produces it (its console dialogue swallowed).
const std::vector<double>& half_table() {
  static const std::vector<double> table = [] {
    std::vector<double> h(129, -1.0);
    console c("\n");
    pbend::setwhit(eqa::view<double, 1>(h.data(), eqa::bounds{0, 128}));
    return h;
  }();
  return table;
}

// whit(i) = W(i/256) by the documented fill rule from the half table.
double whit(int i) { return i <= 128 ? half_table()[i] : 1.0 - half_table()[256 - i]; }

double W(double x) {
  double w = -1.0;
  pbend::wbend(x, w);
  return w;
}

// A Fortran Ew.d field read back (the "E" is absent before a three-digit exponent).
double read_e(const std::string& field) {
  const std::size_t p = field.find_last_of("+-");
  std::string mant = field.substr(0, p);
  if (!mant.empty() && mant.back() == 'E') mant.pop_back();
  return std::stod(mant + "e" + field.substr(p));
}

// ---------------------------------------------------------------------------------------------
// The half table and its generator

TEST(PbendStepTest, HalfTableMatchesTheDocumentedRows) {
  struct Case {
    int i;
    double want;
  };
  const Case cases[] = {{1, 6.735944444327355e-113}, {2, 2.608408785121281e-57}, {8, 5.917823830562705e-16},
                        {16, 1.930697859790518e-08}, {64, 0.03175495772763778},  {127, 0.4898234590087504}};
  const auto& h = half_table();
  EXPECT_EQ(h[0], 0.0);
  EXPECT_EQ(h[128], 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    EXPECT_NEAR(h[c.i], c.want, 1e-14 * c.want);
  }
  for (int i = 1; i <= 128; ++i) EXPECT_GT(h[i], h[i - 1]) << i;
}

TEST(PbendStepTest, SetwhitPrintsFactorsWaitsForOneLineThenPrintsTheTable) {
  std::vector<double> h(129, -1.0);
  std::string rest;
  console c("any text\nnext line\n");
  pbend::setwhit(eqa::view<double, 1>(h.data(), eqa::bounds{0, 128}));
  std::getline(std::cin, rest);
  const std::string out = c.output();
  const std::string before = c.output_before_read();
  EXPECT_EQ(rest, "next line");  // exactly one line consumed
  EXPECT_EQ(h, half_table());    // the same table every call

  // B_2j / (2j)! / 256^(2j), j = 1..6, as exact fractions (sympy), rounded to 16 digits.
  const std::string factors =
      " modified bernoulli factors:\n"
      "  0.1271565755208333E-05\n"
      " -0.3233758939637078E-12\n"
      "  0.1174839179497520E-18\n"
      " -0.4481655805578309E-25\n"
      "  0.1726884863334544E-31\n"
      " -0.6669585625863936E-38\n";
  EXPECT_EQ(before, factors);
  ASSERT_EQ(out.substr(0, factors.size()), factors);

  const std::vector<std::string> v = lines_of(out.substr(factors.size()));
  ASSERT_EQ(v.size(), 1u + 1u + 1u + 42u + 1u);
  // The normaliser: 2 int_0^1/2 g, to the 15 digits it is printed with.
  ASSERT_EQ(v[0].size(), 7u + 24u + 4u);
  EXPECT_EQ(v[0].substr(0, 10), "data t/   ");
  EXPECT_EQ(v[0].substr(31), "_dp/");
  EXPECT_NEAR(read_e(v[0].substr(7, 24)), t_norm, 2e-15 * t_norm);
  EXPECT_EQ(v[1], "data halfwhit/ &");
  // halfwhit(0..2) in E13.6, E24.17, E23.16.
  ASSERT_EQ(v[2].size(), 13u + 4u + 24u + 4u + 23u + 5u);
  EXPECT_EQ(v[2].substr(0, 17), " 0.000000E+00_dp,");
  EXPECT_EQ(v[2].substr(41, 4), "_dp,");
  EXPECT_EQ(v[2].substr(68), "_dp &");
  EXPECT_EQ(read_e(v[2].substr(17, 24)), h[1]);  // 17 digits read back exactly
  EXPECT_NEAR(read_e(v[2].substr(45, 23)), h[2], 5.1e-16 * h[2]);
  // halfwhit(3..128), three to a line as ",<E23.16>_dp", the line closed by "&".
  for (int r = 0; r < 42; ++r) {
    const std::string& line = v[3 + r];
    SCOPED_TRACE(line);
    ASSERT_EQ(line.size(), 3u * 27u + 1u);
    EXPECT_EQ(line.back(), '&');
    for (int k = 0; k < 3; ++k) {
      const std::string field = line.substr(27 * k, 27);
      EXPECT_EQ(field.substr(0, 2), ", ");
      EXPECT_EQ(field.substr(24), "_dp");
      const double want = h[3 + 3 * r + k];
      EXPECT_NEAR(read_e(field.substr(1, 23)), want, 5.1e-16 * want);
    }
  }
  EXPECT_EQ(v[45], " / ");
}

TEST(PbendDeathTest, SetwhitAtEndOfInputEndsAsAFailedRead) {
  EXPECT_EXIT(
      {
        std::vector<double> h(129);
        console c("");
        pbend::setwhit(eqa::view<double, 1>(h.data(), eqa::bounds{0, 128}));
      },
      testing::ExitedWithCode(127), "stdin");
}

// ---------------------------------------------------------------------------------------------
// W by interpolation

TEST(PbendStepTest, InterpolationReproducesEveryTableNode) {
  for (int i = 0; i <= 256; ++i) EXPECT_EQ(W(i / 256.0), whit(i)) << i;
  EXPECT_EQ(W(0.5), 0.5);
  EXPECT_NEAR(W(0.25), 0.03175495772763778, 1e-14 * 0.03175495772763778);
  EXPECT_EQ(W(0.75), 1.0 - W(0.25));
}

TEST(PbendStepTest, InterpolantBetweenNodes) {
  // mpmath, 40 digits: `lag` is the documented 8-point Lagrange interpolant (with the clip and
  // the mirror) of the exact W(i/256), `exact` is int_0^x g / int_0^1 g by quadrature.
  struct Case {
    double x, lag, exact;
  };
  const Case cases[] = {
      {0.003, 0, 8.0339027915685299416e-149},
      {0.0105, 0, 2.4340555832092470687e-44},
      {0.05, 2.3388462295978139001e-10, 2.3400912569172363626e-10},
      {0.1, 0.000018097865120059850136, 0.000018097865303854702635},
      {0.2, 0.0084189023946151511605, 0.008418902394604987191},
      {0.3, 0.07906490649812187385, 0.079064906498123068654},
      {0.37, 0.19056853887170666674, 0.19056853887170724408},
      {0.4999, 0.49973945936244352669, 0.499739459362443527},
      {0.6, 0.74698171477028817184, 0.7469817147702877884},
      {0.77, 0.98009645444953836926, 0.98009645444953986278},
      {0.93, 0.99999986815169906793, 0.99999986815180120986},
      {0.999, 1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const double w = W(c.x);
    EXPECT_NEAR(w, c.lag, 2.5e-16);  // the rounding of the table and of the evaluation
    EXPECT_NEAR(w, c.exact, 3e-13);  // the interpolation error of the table
  }
}

TEST(PbendStepTest, ClampedOutsideTheUnitInterval) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, w;
  };
  const Case cases[] = {{-inf, 0.0},  {-1.0, 0.0}, {-1e-300, 0.0},     {-0.0, 0.0}, {0.0, 0.0}, {1e-300, 0.0},
                        {0.001, 0.0}, {1.0, 1.0},  {1.0 + 1e-15, 1.0}, {7.0, 1.0},  {inf, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(W(c.x), c.w);
    double w = -1.0, wd = -1.0;
    pbend::wbendd(c.x, w, wd);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(wd, 0.0);
  }
}

TEST(PbendStepTest, UpperHalfIsOneMinusTheMirroredLowerHalf) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 2000; ++k) {
    const double x = u(rng);
    SCOPED_TRACE(x);
    if (x >= 0.5) {
      EXPECT_EQ(W(x), 1.0 - W(1.0 - x));  // 1 - x is exact here
    }
    EXPECT_NEAR(W(x) + W(1.0 - x), 1.0, 4.5e-16);
  }
}

// ---------------------------------------------------------------------------------------------
// Derivatives

TEST(PbendStepTest, DerivativesMatchHighPrecisionValues) {
  // mpmath, 40 digits: diff(g, x, l - 1) / quad(g, [0, 1]) for l = 1..12; the odd derivatives
  // at x = 1/2 vanish by symmetry.
  struct Case {
    double x;
    double d[12];
  };
  const Case cases[] = {
      {0.05,
       {1.0233205558169262e-7, 4.0819434913472952e-5, 0.014644993075173553, 4.6335957541147307,
        1254.9419341501866, 276593.58035988536, 44628941.2354445, 3673681710.0870086, -334138071957.46826,
        -111477026097239.6, 5259154554242695.0, 4.0723283364730692e+18}},
      {0.3,
       {1.2161424861200287, 11.030770849161259, 2.8765048699626962, -866.28086719735988, 2953.950762854084,
        72890.394955787286, -1999487.5204561182, 34126737.84689467, -239448056.56259829, -10952871794.303013,
        721395505584.28832, -28810586180882.655}},
      {0.5,
       {2.6054065145200277, 0.0, -83.373008464640887, 0.0, 4001.9044063027626, 0.0, 160076.1762521105, 0.0,
        -35857063.480472753, 0.0, -18071959994.158267, 0.0}},
      {0.85,
       {0.055824159338975669, -2.4038084759574291, 70.24607775679185, -821.18451568165408,
        -22468.071797010568, 385580.10890039936, 28607753.71723651, 451422563.14250276, -32559646566.142774,
        -3135518128284.6926, -129820710987751.88, 1151314330035399.6}},
  };
  for (const Case& c : cases) {
    for (int l = 1; l <= 12; ++l) {
      SCOPED_TRACE(testing::Message() << "x = " << c.x << ", l = " << l);
      double d = 0.0, dg = 0.0;
      pbend::wbenddn(l, c.x, d);
      pbend::wbend(l, c.x, dg);  // the generic name
      EXPECT_EQ(dg, d);
      // The Leibniz sum cancels more as the order grows; the scale is the size of the
      // derivatives of neighbouring order at this point.
      const double scale = std::fmax(std::fabs(c.d[l - 1]), l >= 2 ? std::fabs(c.d[l - 2]) : 0.0);
      EXPECT_NEAR(d, c.d[l - 1], (l <= 7 ? 1e-14 : 2e-11) * scale);
    }
  }
}

TEST(PbendStepTest, FirstDerivativeIsTheSlopeOfTheInterpolatedStep) {
  for (double x : {0.1, 0.2, 0.35, 0.5, 0.62, 0.9}) {
    SCOPED_TRACE(x);
    double w = 0.0, wd = 0.0, w3 = 0.0, wd3 = 0.0;
    pbend::wbendd(x, w, wd);
    pbend::wbend(x, w3, wd3);  // the generic name
    EXPECT_EQ(w, W(x));
    EXPECT_EQ(w3, w);
    EXPECT_EQ(wd3, wd);
    double w0 = 0.0;
    pbend::wbenddn(0, x, w0);
    EXPECT_EQ(w0, w);
    // Fourth-order central difference of the interpolant.
    const double h = 1.0 / 1024.0;
    const double fd = (8.0 * (W(x + h) - W(x - h)) - (W(x + 2 * h) - W(x - 2 * h))) / (12.0 * h);
    EXPECT_NEAR(wd, fd, 1e-8);
  }
}

TEST(PbendStepTest, FactorOfTheIntegrandAgainstClosedForms) {
  for (double x : {0.01, 0.2, 0.5, 0.9, 1.0, 3.0}) {
    SCOPED_TRACE(x);
    const long double X = x;
    const long double e = std::exp(-1.0L / X);
    const long double want[3] = {e, e / (X * X), e * (1.0L - 2.0L * X) / (X * X * X * X)};
    for (int n = 0; n < 3; ++n) {
      double d = 0.0;
      pbend::ed(n, x, d);
      EXPECT_NEAR(d, static_cast<double>(want[n]), 4e-15 * std::fabs(static_cast<double>(want[n]))) << n;
    }
    double d = -1.0;
    pbend::ed(-1, x, d);
    EXPECT_EQ(d, 0.0);
    pbend::ed(2, -x, d);
    EXPECT_EQ(d, 0.0);
  }
  double d = -1.0;
  pbend::ed(3, 0.0, d);
  EXPECT_EQ(d, 0.0);
}

TEST(PbendStepTest, IntegrandAndItsDerivativesOutsideTheOpenInterval) {
  for (int n = -1; n <= 11; ++n) {
    for (double x : {-0.5, -1e-300, 0.0, 1.0, 1.0 + 1e-15, 2.0}) {
      double d = -1.0;
      pbend::wd(n, x, d);
      EXPECT_EQ(d, 0.0) << n << " " << x;
    }
  }
  for (double x : {0.1, 0.5, 0.8}) {
    double g = 0.0;
    pbend::wd(0, x, g);
    const long double X = x;
    // the two exponentials round their arguments (up to 11) separately
    EXPECT_NEAR(g, static_cast<double>(std::exp(-1.0L / (X * (1.0L - X)))), 4e-15 * g) << x;
    double d = 0.0;
    pbend::wbenddn(1, x, d);
    EXPECT_EQ(d, g / t_norm) << x;
  }
}

// ---------------------------------------------------------------------------------------------
// Integer coefficients

TEST(PbendStepTest, CoefficientsOfTheFactorDerivatives) {
  // Documented rows.
  const std::vector<std::vector<int>> rows = {{1}, {1, -2}, {1, -6, 6}, {1, -12, 36, -24}};
  for (int n = 1; n <= 4; ++n) {
    for (int m = 0; m < n + 2; ++m) {
      int t = -99;
      pbend::et(n, m, t);
      EXPECT_EQ(t, m < n ? rows[n - 1][m] : 0) << n << " " << m;
    }
  }
  // e^(n) = e P_n / x^(2n) with P_1 = 1 and P_(n+1) = (1 - 2n x) P_n + x^2 P_n' (differentiate
  // once more), up to n = 11.
  std::vector<std::int64_t> p = {1};
  int largest = 0;
  for (int n = 1; n <= 11; ++n) {
    for (int m = -1; m <= n; ++m) {
      int t = -99;
      pbend::et(n, m, t);
      EXPECT_EQ(t, m >= 0 && m < n ? p[m] : 0) << n << " " << m;
      largest = std::max(largest, std::abs(t));
    }
    std::vector<std::int64_t> q(n + 1, 0);
    for (int m = 0; m < n; ++m) {
      q[m] += p[m];
      q[m + 1] -= 2 * n * p[m];
      if (m >= 1) q[m + 1] += m * p[m];
    }
    p = q;
  }
  EXPECT_EQ(largest, 299376000);
  int t = -99;
  pbend::et(40, 40, t);  // no coefficient of that power: 0 whatever n
  EXPECT_EQ(t, 0);
}

TEST(PbendStepTest, FactorialsAndBinomials) {
  const int factorials[13] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};
  for (int m = -2; m <= 12; ++m) {
    int f = -99;
    pbend::fact(m, f);
    EXPECT_EQ(f, m < 0 ? 0 : factorials[m]) << m;
  }
  // Pascal's triangle up to n = 12, and 0 outside it.
  std::vector<int> row = {1};
  for (int n = 0; n <= 12; ++n) {
    for (int m = -1; m <= n + 1; ++m) {
      int c = -99;
      pbend::choose(n, m, c);
      EXPECT_EQ(c, m >= 0 && m <= n ? row[m] : 0) << n << " " << m;
    }
    std::vector<int> next(n + 2, 1);
    for (int m = 1; m <= n; ++m) next[m] = row[m - 1] + row[m];
    row = next;
  }
  int c = -99;
  pbend::choose(-1, 0, c);
  EXPECT_EQ(c, 0);
  pbend::choose(2, 5, c);
  EXPECT_EQ(c, 0);
  pbend::choose(30, 31, c);
  EXPECT_EQ(c, 0);
}

// ---------------------------------------------------------------------------------------------
// Mends

TEST(PbendStepTest, DerivativesAreZeroNotNanWhereTheFactorUnderflows) {
  // exp(-1/x) and x^(2n) both underflow: 0, not 0/0.
  double d = -1.0;
  pbend::ed(11, 1e-30, d);
  EXPECT_EQ(d, 0.0);
  for (double x : {5e-324, 1e-200, 1e-30, 1e-3, 1.0 - 0x1p-53, 1.0 - 1e-3}) {
    for (int l = 1; l <= 12; ++l) {
      double dl = -1.0;
      pbend::wbenddn(l, x, dl);
      EXPECT_EQ(dl, 0.0) << x << " " << l;
    }
  }
}

TEST(PbendStepTest, NanArgumentGivesNan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(W(nan)));
  double w = 0.0, wd = 0.0;
  pbend::wbendd(nan, w, wd);
  EXPECT_TRUE(std::isnan(w));
  EXPECT_TRUE(std::isnan(wd));
  pbend::wbenddn(3, nan, wd);
  EXPECT_TRUE(std::isnan(wd));
}

TEST(PbendDeathTest, StopsOnArgumentsItCannotServe) {
  expect_stops({
      {"negative order",
       [] {
         double d;
         pbend::wbenddn(-1, 0.5, d);
       },
       "In wbend; argument L must not be negative"},
      {"generic",
       [] {
         double d;
         pbend::wbend(-3, 0.5, d);
       },
       "In wbend; argument L must not be negative"},
      {"13!",
       [] {
         int f;
         pbend::fact(13, f);
       },
       "In fact; argument M must not exceed 12"},
      {"choose 13",
       [] {
         int c;
         pbend::choose(13, 2, c);
       },
       "In choose; argument N must not exceed 12"},
      {"et 12",
       [] {
         int t;
         pbend::et(12, 0, t);
       },
       "In et; argument N must not exceed 11"},
  });
  // An order past the integer coefficients' range, reached after floating-point work (whose
  // flag warnings come first).
  EXPECT_EXIT(
      {
        double d;
        pbend::wbenddn(13, 0.4, d);
      },
      testing::ExitedWithCode(1), "(^|\n)In et; argument N must not exceed 11\n$");
}

TEST(PbendDeathTest, DerivativeBeforeAnyStepFillsTheTableFirst) {
  // A fresh process: nothing has filled the table when wbenddn is called.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        double g = 0.0;
        double before = 0.0;
        double after = 0.0;
        pbend::wd(0, 0.3, g);
        pbend::wbenddn(1, 0.3, before);
        (void)W(0.3);
        pbend::wbenddn(1, 0.3, after);
        std::exit(before == after && before == g / t_norm ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------------------------
// Stencil weights

std::vector<double> weights(void (*rule)(int, eqa::view<double, 1>), int n, int lo) {
  std::vector<double> w(n - lo + 1, -99.0);
  rule(n, eqa::view<double, 1>(w.data(), eqa::bounds{lo, n}));
  return w;
}

TEST(PbendWeightsTest, DocumentedWeights) {
  // dif(3) and ddif(3) as the generator needs them, bit for bit.
  EXPECT_EQ(weights(pbend::dif, 3, 1), (std::vector<double>{0.75, -0.15, 0.016666666666666666}));
  EXPECT_EQ(weights(pbend::ddif, 3, 0),
            (std::vector<double>{-2.7222222222222223, 1.5, -0.15, 0.011111111111111112}));
  struct Case {
    const char* name;
    void (*rule)(int, eqa::view<double, 1>);
    int n, lo;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"dif", pbend::dif, 1, 1, {1. / 2}},
      {"dif", pbend::dif, 2, 1, {2. / 3, -1. / 12}},
      {"ddif", pbend::ddif, 0, 0, {0.0}},
      {"ddif", pbend::ddif, 1, 0, {-2, 1}},
      {"ddif", pbend::ddif, 2, 0, {-5. / 2, 4. / 3, -1. / 12}},
      {"mid", pbend::mid, 1, 1, {1. / 2}},
      {"mid", pbend::mid, 2, 1, {9. / 16, -1. / 16}},
      {"mid", pbend::mid, 3, 1, {75. / 128, -25. / 256, 3. / 256}},
      {"sdif", pbend::sdif, 1, 1, {1}},
      {"sdif", pbend::sdif, 2, 1, {9. / 8, -1. / 24}},
      {"sdif", pbend::sdif, 3, 1, {75. / 64, -25. / 384, 3. / 640}},
      {"quad", pbend::quad, 1, 1, {1. / 2}},
      {"quad", pbend::quad, 2, 1, {13. / 24, -1. / 24}},
      {"quad", pbend::quad, 3, 1, {401. / 720, -31. / 480, 11. / 1440}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "(" << c.n << ")");
    const std::vector<double> w = weights(c.rule, c.n, c.lo);
    ASSERT_EQ(w.size(), c.want.size());
    for (std::size_t k = 0; k < w.size(); ++k)
      EXPECT_NEAR(w[k], c.want[k], 2.3e-16 * std::fabs(c.want[k])) << k;
  }
}

// Each rule applied to x^p on the grid x = k (h = 1), against the exact value of its operator, in
// long double; returns the error and the size of the largest term for scale.
struct residual {
  long double err, scale;
};

long double ipow(long double x, int p) {
  long double r = 1.0L;
  for (int i = 0; i < p; ++i) r *= x;
  return r;
}

residual apply(const std::string& rule, int n, int p) {
  const int lo = rule == "ddif" ? 0 : 1;
  void (*f)(int, eqa::view<double, 1>) = rule == "dif"    ? pbend::dif
                                         : rule == "ddif" ? pbend::ddif
                                         : rule == "mid"  ? pbend::mid
                                         : rule == "sdif" ? pbend::sdif
                                                          : pbend::quad;
  const std::vector<double> w = weights(f, n, lo);
  long double sum = 0.0L, scale = 0.0L, want = 0.0L;
  const auto add = [&](long double t) {
    sum += t;
    scale = std::fmax(scale, std::fabs(t));
  };
  for (int k = lo; k <= n; ++k) {
    const long double wk = w[k - lo];
    if (rule == "dif") add(wk * (ipow(k, p) - ipow(-k, p)));
    if (rule == "ddif") add(k == 0 ? wk * ipow(0, p) : wk * (ipow(k, p) + ipow(-k, p)));
    if (rule == "mid" || rule == "quad") add(wk * (ipow(1 - k, p) + ipow(k, p)));
    if (rule == "sdif") add(wk * (ipow(k, p) - ipow(1 - k, p)));
  }
  if (rule == "dif") want = p == 1 ? 1 : 0;                       // f'(0)
  if (rule == "ddif") want = p == 2 ? 2 : 0;                      // f''(0)
  if (rule == "mid") want = ipow(0.5L, p);                        // f(1/2)
  if (rule == "sdif") want = p == 0 ? 0 : p * ipow(0.5L, p - 1);  // f'(1/2)
  if (rule == "quad") want = 1.0L / (p + 1);                      // mean over [0, 1]
  return {sum - want, std::fmax(scale, 1.0L)};
}

TEST(PbendWeightsTest, ExactForPolynomialsUpToTheirOrder) {
  struct Case {
    const char* rule;
    int extra;  // exact below degree 2n + extra
  };
  const Case cases[] = {{"dif", 1}, {"ddif", 2}, {"mid", 0}, {"sdif", 1}, {"quad", 0}};
  for (const Case& c : cases) {
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE(testing::Message() << c.rule << "(" << n << ")");
      const int degree = 2 * n + c.extra;
      for (int p = 0; p < degree; ++p) {
        const residual r = apply(c.rule, n, p);
        EXPECT_LE(std::fabs(r.err), 1e-14L * r.scale) << "x^" << p;
      }
      // and not beyond: x^degree is the first power the rule misses.
      const residual r = apply(c.rule, n, degree);
      EXPECT_GT(std::fabs(r.err), 1e-3L * r.scale) << "x^" << degree;
    }
  }
}

TEST(PbendWeightsTest, BernoulliNumbers) {
  // sympy: float(bernoulli(2k)); the tangent numbers are exact in double up to k = 12, so a
  // single rounding makes those values the nearest doubles.
  const double want[20] = {
      0.16666666666666666, -0.03333333333333333, 0.023809523809523808, -0.03333333333333333,
      0.07575757575757576, -0.2531135531135531,  1.1666666666666667,   -7.092156862745098,
      54.971177944862156,  -529.1242424242424,   6192.123188405797,    -86580.25311355312,
      1425517.1666666667,  -27298231.067816094,  601580873.9006424,    -15116315767.092157,
      429614643061.1667,   -13711655205088.332,  488332318973593.2,    -1.9296579341940068e+16};
  std::vector<double> b(20);
  pbend::abernoulli(20, eqa::view<double, 1>(b.data(), eqa::bounds(20)));
  for (int k = 1; k <= 20; ++k) {
    if (k <= 12)
      EXPECT_EQ(b[k - 1], want[k - 1]) << k;
    else
      EXPECT_NEAR(b[k - 1], want[k - 1], 2e-15 * std::fabs(want[k - 1])) << k;
  }
  std::vector<double> one(1);
  pbend::abernoulli(1, eqa::view<double, 1>(one.data(), eqa::bounds(1)));
  EXPECT_EQ(one[0], 1.0 / 6.0);
  std::vector<double> six(6);
  pbend::abernoulli(6, eqa::view<double, 1>(six.data(), eqa::bounds(6)));
  EXPECT_EQ(six[5], -691.0 / 2730.0);
}

TEST(PbendWeightsTest, NonPositiveSizeLeavesTheArrayAlone) {
  for (int n : {0, -2}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(weights(pbend::dif, n, n), std::vector<double>{-99.0});
    EXPECT_EQ(weights(pbend::mid, n, n), std::vector<double>{-99.0});
    EXPECT_EQ(weights(pbend::sdif, n, n), std::vector<double>{-99.0});
    EXPECT_EQ(weights(pbend::quad, n, n), std::vector<double>{-99.0});
    EXPECT_EQ(weights(pbend::abernoulli, n, n), std::vector<double>{-99.0});
  }
  EXPECT_EQ(weights(pbend::ddif, -1, -1), std::vector<double>{-99.0});
}

TEST(PbendWeightsTest, ArrayIsIndexedFromItsDocumentedLowerBound) {
  // A view with another lower bound receives the same weights in the same places.
  std::vector<double> w(3, 0.0);
  pbend::dif(3, eqa::view<double, 1>(w.data(), eqa::bounds{-5, -3}));
  EXPECT_EQ(w, weights(pbend::dif, 3, 1));
  std::vector<double> dd(4, 0.0);
  pbend::ddif(3, eqa::view<double, 1>(dd.data(), eqa::bounds{1, 4}));
  EXPECT_EQ(dd, weights(pbend::ddif, 3, 0));
}

}  // namespace
