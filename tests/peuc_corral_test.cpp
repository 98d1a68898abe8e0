// Logarithmic least-squares row and column scaling (corral).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "eqa_stop.h"
#include "peuc.h"

namespace {

using eqa::index;

using Mask = eqa::array<bool, 2>;

// The outputs of one call.
struct Result {
  eqa::array<double, 1> d, e;
  eqa::array<double, 2> aa;
};

Result run(int m, int n, const Mask& mask, const eqa::array<double, 2>& a) {
  Result r{eqa::array<double, 1>(m), eqa::array<double, 1>(n), eqa::array<double, 2>(m, n)};
  peuc::corral(m, n, mask, a, r.d, r.aa, r.e);
  return r;
}

// A mask whose masked entries link every row and column (first row and first column, and a
// random third of the rest), so that the fit has a unique solution.
void connected_mask(Mask& mask, std::mt19937_64& rng) {
  std::bernoulli_distribution keep(1.0 / 3.0);
  for (index j = 1; j <= mask.extent(2); ++j)
    for (index i = 1; i <= mask.extent(1); ++i) mask(i, j) = i == 1 || j == 1 || keep(rng);
}

// A matrix with entries uniform in [lo, hi) under a connected mask.
struct Problem {
  Mask mask;
  eqa::array<double, 2> a;
};
Problem random_problem(int m, int n, std::uint64_t seed, double lo, double hi) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  Problem p{Mask(m, n), eqa::array<double, 2>(m, n)};
  connected_mask(p.mask, rng);
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i) p.a(i, j) = u(rng);
  return p;
}

// Standard error ends with the message; warning lines of raised flags may come before it.
testing::Matcher<const std::string&> LastLineIs(const std::string& message) {
  return testing::AnyOf(testing::Eq(message + "\n"), testing::EndsWith("\n" + message + "\n"));
}

TEST(PeucTest, CorralOfTheDocumentedRankOneMatrix) {
  // log a(i, j) = log d(i) + log e(j) exactly, with e(1)*e(2) = 1: e = (1/sqrt 2, sqrt 2),
  // d = (sqrt 2, 3 sqrt 2), and aa is all ones.
  eqa::array<double, 2> a(2, 2);
  a(1, 1) = 1;
  a(1, 2) = 2;
  a(2, 1) = 3;
  a(2, 2) = 6;
  Mask mask(2, 2);
  mask.fill(true);
  const Result r = run(2, 2, mask, a);
  const double s2 = std::sqrt(2.0), tol = 4e-16;
  EXPECT_NEAR(r.e(1), 1 / s2, tol);
  EXPECT_NEAR(r.e(2), s2, 2 * tol);
  EXPECT_NEAR(r.d(1), s2, 2 * tol);
  EXPECT_NEAR(r.d(2), 3 * s2, 8 * tol);
  EXPECT_NEAR(r.e(1) * r.e(2), 1.0, tol);
  EXPECT_NEAR(r.e(2) / r.e(1), 2.0, 2 * tol);
  EXPECT_NEAR(r.d(2) / r.d(1), 3.0, 2 * tol);
  for (index j = 1; j <= 2; ++j)
    for (index i = 1; i <= 2; ++i) EXPECT_NEAR(r.aa(i, j), 1.0, 2 * tol) << i << "," << j;
}

TEST(PeucTest, CorralRecoversTheFactorsOfARankOneProduct) {
  // a(i, j) = sign(i, j)*r(i)*c(j): the fit is exact, so aa = sign everywhere (masked or not),
  // e(j) = c(j)/G and d(i) = r(i)*G, G the geometric mean of c (the normalisation prod e = 1).
  struct Case {
    int m, n;
    bool full;
  };
  const Case cases[] = {{1, 1, true},  {1, 5, true},  {4, 1, true},    {2, 2, false},
                        {3, 7, false}, {9, 4, false}, {12, 12, false}, {30, 20, false}};
  std::mt19937_64 rng(20240614);
  std::uniform_real_distribution<double> lg(-7.0, 7.0);  // factors from 1e-3 to 1e3
  std::bernoulli_distribution negative(0.3);
  double worst = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n);
    std::vector<double> lr(c.m + 1), lc(c.n + 1);
    double mean_lc = 0;
    for (int i = 1; i <= c.m; ++i) lr[i] = lg(rng);
    for (int j = 1; j <= c.n; ++j) mean_lc += (lc[j] = lg(rng)) / c.n;
    Mask mask(c.m, c.n);
    if (c.full)
      mask.fill(true);
    else
      connected_mask(mask, rng);
    eqa::array<double, 2> a(c.m, c.n), sign(c.m, c.n);
    for (index j = 1; j <= c.n; ++j)
      for (index i = 1; i <= c.m; ++i) {
        sign(i, j) = negative(rng) ? -1.0 : 1.0;
        a(i, j) = sign(i, j) * std::exp(lr[i]) * std::exp(lc[j]);
      }
    const Result r = run(c.m, c.n, mask, a);
    for (index i = 1; i <= c.m; ++i) {
      const double err = std::fabs(std::log(r.d(i)) - (lr[i] + mean_lc));
      worst = std::max(worst, err);
      EXPECT_LT(err, 1e-13) << "d(" << i << ")";
    }
    double sum_le = 0;
    for (index j = 1; j <= c.n; ++j) {
      const double err = std::fabs(std::log(r.e(j)) - (lc[j] - mean_lc));
      worst = std::max(worst, err);
      EXPECT_LT(err, 1e-13) << "e(" << j << ")";
      sum_le += std::log(r.e(j));
    }
    EXPECT_LT(std::fabs(sum_le), 1e-13);
    for (index j = 1; j <= c.n; ++j)
      for (index i = 1; i <= c.m; ++i) {
        const double err = std::fabs(r.aa(i, j) - sign(i, j));
        worst = std::max(worst, err);
        EXPECT_LT(err, 1e-13) << i << "," << j;
      }
  }
  RecordProperty("worst_log_error", testing::PrintToString(worst));
}

TEST(PeucTest, CorralSatisfiesTheNormalEquationsOfTheLogFit) {
  // For a general matrix the log residuals R = log|a| - log d(i) - log e(j) of the masked
  // entries sum to zero along every row and every column (the gradient of the sum of squares
  // vanishes; the multiplier of the constraint is zero since the sum is invariant under
  // log d + t, log e - t), and sum log e = 0.  These conditions determine the minimiser.
  // The residuals are summed in long double from the returned factors.
  struct Case {
    int m, n;
    bool full;
  };
  const Case cases[] = {{2, 3, true}, {5, 5, false}, {8, 3, false}, {6, 11, false}, {25, 17, false}};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> lg(-20.0, 20.0);
  std::bernoulli_distribution negative(0.5);
  double worst = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n);
    Mask mask(c.m, c.n);
    if (c.full)
      mask.fill(true);
    else
      connected_mask(mask, rng);
    eqa::array<double, 2> a(c.m, c.n);
    for (index j = 1; j <= c.n; ++j)
      for (index i = 1; i <= c.m; ++i) a(i, j) = (negative(rng) ? -1.0 : 1.0) * std::exp(lg(rng));
    const Result r = run(c.m, c.n, mask, a);
    std::vector<long double> row(c.m + 1, 0.0L), col(c.n + 1, 0.0L);
    long double sum_le = 0, scale = 0;
    for (index j = 1; j <= c.n; ++j) {
      ASSERT_GT(r.e(j), 0.0);
      sum_le += std::log(static_cast<long double>(r.e(j)));
      for (index i = 1; i <= c.m; ++i) {
        ASSERT_GT(r.d(i), 0.0);
        // aa is a divided by the product of the factors, in exactly that order.
        EXPECT_EQ(r.aa(i, j), a(i, j) / (r.e(j) * r.d(i))) << i << "," << j;
        if (!mask(i, j)) continue;
        const long double res = std::log(std::fabs(static_cast<long double>(a(i, j)))) -
                                std::log(static_cast<long double>(r.d(i))) -
                                std::log(static_cast<long double>(r.e(j)));
        row[i] += res;
        col[j] += res;
        scale = std::max(scale, std::fabs(res));
      }
    }
    ASSERT_GT(scale, 1.0L);  // a true fit: more masked entries than a rank-one product can match
    for (index i = 1; i <= c.m; ++i) worst = std::max(worst, static_cast<double>(std::fabs(row[i])));
    for (index j = 1; j <= c.n; ++j) worst = std::max(worst, static_cast<double>(std::fabs(col[j])));
    for (index i = 1; i <= c.m; ++i) EXPECT_LT(std::fabs(row[i]), 1e-12L) << "row " << i;
    for (index j = 1; j <= c.n; ++j) EXPECT_LT(std::fabs(col[j]), 1e-12L) << "column " << j;
    EXPECT_LT(std::fabs(sum_le), 1e-12L);
  }
  RecordProperty("worst_normal_equation_residual", testing::PrintToString(worst));
}

TEST(PeucTest, CorralNeverReadsMaskedOutEntriesForTheFit) {
  // The same matrix with NaN, and with finite values (one of them 0), outside the mask gives
  // bit-identical factors; the masked-out entries of aa are scaled like the others.
  const int m = 6, n = 5;
  auto [mask, with_values] = random_problem(m, n, 99, 0.1, 10.0);
  mask(m, n) = false;
  with_values(m, n) = 0.0;
  auto with_nan = with_values;
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i)
      if (!mask(i, j)) with_nan(i, j) = std::numeric_limits<double>::quiet_NaN();
  const Result p = run(m, n, mask, with_nan);
  const Result q = run(m, n, mask, with_values);
  for (index i = 1; i <= m; ++i) EXPECT_EQ(p.d(i), q.d(i)) << i;
  for (index j = 1; j <= n; ++j) EXPECT_EQ(p.e(j), q.e(j)) << j;
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      if (mask(i, j)) {
        EXPECT_EQ(p.aa(i, j), q.aa(i, j));
      } else {
        EXPECT_TRUE(std::isnan(p.aa(i, j)));
        EXPECT_EQ(q.aa(i, j), with_values(i, j) / (q.e(j) * q.d(i)));
      }
    }
  EXPECT_EQ(q.aa(m, n), 0.0);
}

TEST(PeucTest, CorralFollowsSignsAndRowScalings) {
  // Flipping the sign of an entry flips only that entry of aa (bit for bit: the logarithm sees
  // |a|); multiplying row k by t > 0 multiplies d(k) by t and leaves e and aa (to rounding).
  const int m = 4, n = 6;
  const auto [mask, a] = random_problem(m, n, 5, 0.01, 100.0);
  const Result base = run(m, n, mask, a);

  auto flipped = a;
  flipped(2, 3) = -flipped(2, 3);
  const Result f = run(m, n, mask, flipped);
  EXPECT_EQ(f.d, base.d);
  EXPECT_EQ(f.e, base.e);
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i)
      EXPECT_EQ(f.aa(i, j), (i == 2 && j == 3) ? -base.aa(i, j) : base.aa(i, j)) << i << "," << j;

  const double t = 37.5;
  const int k = 3;
  auto scaled = a;
  for (index j = 1; j <= n; ++j) scaled(k, j) *= t;
  const Result s = run(m, n, mask, scaled);
  for (index i = 1; i <= m; ++i) EXPECT_NEAR(s.d(i) / base.d(i), i == k ? t : 1.0, 1e-13 * t) << i;
  for (index j = 1; j <= n; ++j) {
    EXPECT_NEAR(s.e(j) / base.e(j), 1.0, 1e-13) << j;
    for (index i = 1; i <= m; ++i) EXPECT_NEAR(s.aa(i, j) / base.aa(i, j), 1.0, 1e-13) << i << "," << j;
  }
}

TEST(PeucDeathTest, CorralStopsOnZeroMaskedEntriesSizesAndEmptyRows) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // A 3 x 3 problem whose arguments can each be given a wrong size.
  const auto call = [](int m, int n, index mask_m, index a_n, index aa_m, index d_n, index e_n) {
    Mask mask(mask_m, 3);
    mask.fill(true);
    eqa::array<double, 2> a(3, a_n), aa(aa_m, 3);
    a.fill(2.0);
    eqa::array<double, 1> d(d_n), e(e_n);
    peuc::corral(m, n, mask, a, d, aa, e);
  };
  const char* sizes = "In corral; incompatible dimensions";
  const char* zero = "In corral; masked entry of a is zero, it has no logarithm";
  const Case cases[] = {
      {[&] { call(3, 3, 2, 3, 3, 3, 3); }, sizes},  // mask short of rows
      {[&] { call(3, 3, 3, 2, 3, 3, 3); }, sizes},  // a short of columns
      {[&] { call(3, 3, 3, 3, 2, 3, 3); }, sizes},  // aa short of rows
      {[&] { call(3, 3, 3, 3, 3, 2, 3); }, sizes},  // d short
      {[&] { call(3, 3, 3, 3, 3, 3, 2); }, sizes},  // e short
      {[&] { call(-1, 3, 3, 3, 3, 3, 3); }, sizes},
      {[&] { call(3, -4, 3, 3, 3, 3, 3); }, sizes},
      {[&] {
         Mask mask(2, 2);
         mask.fill(true);
         eqa::array<double, 2> a(2, 2), aa(2, 2);
         a.fill(3.0);
         a(2, 2) = -0.0;  // after logarithms of the others: the stop comes before log(0)
         eqa::array<double, 1> d(2), e(2);
         peuc::corral(2, 2, mask, a, d, aa, e);
       },
       zero},
      {[&] {
         // Row 2 has no masked entry: row and column 2 of the bordered matrix vanish.
         Mask mask(3, 2);
         mask.fill(true);
         mask(2, 1) = mask(2, 2) = false;
         eqa::array<double, 2> a(3, 2), aa(3, 2);
         a.fill(5.0);
         eqa::array<double, 1> d(3), e(2);
         peuc::corral(3, 2, mask, a, d, aa, e);
       },
       "In dlinmvt; matrix singular, unable to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(
        {
          eqa::clear_fp_flags();
          c.call();
        },
        testing::ExitedWithCode(1),
        testing::AllOf(LastLineIs(c.message), testing::Not(testing::HasSubstr("divide_by_zero"))));
  }
}

}  // namespace
