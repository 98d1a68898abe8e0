// Counting numbers and enumerators.  Expected integers were computed with Python's exact
// integers (math.comb, math.factorial, sympy's stirling, the explicit Eulerian sum) and pasted
// here; the enumeration orders are the documented ones, and the ranks are checked against the
// positions at which the enumerators produce the objects.
#include "pcomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "eqa_stop.h"
#include "stop_cases.h"
#include "vector_view.h"

namespace {

using pkind::dpi_t;
using test_support::expect_stops;
using test_support::view_of;
using Vec = std::vector<int>;

// Runs one enumeration from a fresh flag and returns the objects it produced.  `a` is the array
// the enumerator writes; `last` receives the array after the call that ended the enumeration.
std::vector<Vec> walk(Vec& a, const std::function<void()>& step, Vec* last = nullptr, int cap = 200000) {
  std::vector<Vec> out;
  pcomb::flag() = true;
  for (int c = 0; c < cap; ++c) {
    step();
    if (pcomb::flag()) {
      if (last) *last = a;
      return out;
    }
    out.push_back(a);
  }
  ADD_FAILURE() << "the enumeration did not end within " << cap << " objects";
  return out;
}

dpi_t exact_binom(int n, int k) {  // closed form, for counts
  if (k < 0 || k > n) return 0;
  dpi_t b = 1;
  for (int i = 1; i <= k; ++i) b = b * (n - k + i) / i;
  return b;
}

// ----- Factorials, binomials and counting numbers -------------------------------------------

// n! for n = 0..20 (Python math.factorial).
// clang-format off
const dpi_t kFact[21] = {
    1, 1, 2, 6, 24, 120, 720, 5040, 40320,
    362880, 3628800, 39916800, 479001600, 6227020800, 87178291200,
    1307674368000, 20922789888000, 355687428096000, 6402373705728000,
    121645100408832000, 2432902008176640000};
// clang-format on

TEST(PcombCountTest, FactorialsInEveryPrecision) {
  for (int n = 0; n <= 20; ++n) {
    SCOPED_TRACE(n);
    if (n <= 12) {
      EXPECT_EQ(pcomb::factorial4(n), kFact[n]);
    }
    EXPECT_EQ(pcomb::factorial8(dpi_t(n)), kFact[n]);
    EXPECT_EQ(pcomb::dfactorial(n), kFact[n]);
    EXPECT_EQ(pcomb::rfactorial(n), static_cast<double>(kFact[n]));  // every k! up to 22! is exact
  }
  // The generic name picks the width from the argument.
  EXPECT_EQ(pcomb::factorial(12), 479001600);
  EXPECT_EQ(pcomb::factorial(dpi_t(20)), 2432902008176640000);
  // 22! = 1124000727777607680000 is exact in double; 170! is finite, 171! overflows.
  EXPECT_EQ(pcomb::rfactorial(22), 1124000727777607680000.0);
  EXPECT_TRUE(std::isfinite(pcomb::rfactorial(170)));
  EXPECT_TRUE(std::isinf(pcomb::rfactorial(171)));
}

TEST(PcombCountTest, LogFactorialAgainstLogGamma) {
  // ln Gamma(n + 1) by mpmath.loggamma at 40 digits.
  struct Case {
    int n;
    double want;
  };
  const Case cases[] = {{0, 0.0},
                        {1, 0.0},
                        {2, 0.69314718055994530942},
                        {10, 15.104412573075515295},
                        {50, 148.47776695177303207},
                        {51, 152.40959258449735784},
                        {52, 156.36083630307878519},
                        {100, 363.73937555556349014},
                        {1000, 5912.1281784881633489},
                        {100000, 1051299.2218991218651}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_NEAR(pcomb::lfactorial(c.n), c.want, 4e-15 * std::max(1.0, c.want));
  }
  // The plain sum below 51 and the series above meet smoothly.
  EXPECT_NEAR(pcomb::lfactorial(51) - pcomb::lfactorial(50), std::log(51.0), 1e-13);
}

TEST(PcombCountTest, Binomials) {
  struct Case {
    int n, m;
    dpi_t want;
  };
  const Case cases[] = {{5, 2, 10},         {5, 6, 0},           {5, -1, 0},  {0, 0, 1},
                        {0, -1, 0},         {0, 1, 0},           {7, 7, 1},   {7, 0, 1},
                        {29, 14, 77558760}, {30, 14, 145422675}, {31, 1, 31}, {40, 3, 9880}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.m);
    EXPECT_EQ(pcomb::binomial4(c.n, c.m), c.want);
    EXPECT_EQ(pcomb::binomial8(dpi_t(c.n), dpi_t(c.m)), c.want);
    EXPECT_EQ(pcomb::binomial(c.n, c.m), c.want);
  }
  // 8-byte values beyond the 4-byte guard; binom(61, 30) is the largest central one it passes.
  EXPECT_EQ(pcomb::binomial8(30, 15), 155117520);
  EXPECT_EQ(pcomb::binomial8(34, 17), 2333606220);
  EXPECT_EQ(pcomb::binomial8(61, 30), 232714176627630544);
  EXPECT_EQ(pcomb::binomial(dpi_t(61), dpi_t(31)), 232714176627630544);
}

TEST(PcombCountTest, BernoulliNumbers) {
  // B_2k as exact fractions (sympy.bernoulli).
  const double want[20] = {1.0 / 6,
                           -1.0 / 30,
                           1.0 / 42,
                           -1.0 / 30,
                           5.0 / 66,
                           -691.0 / 2730,
                           7.0 / 6,
                           -3617.0 / 510,
                           43867.0 / 798,
                           -174611.0 / 330,
                           854513.0 / 138,
                           -236364091.0 / 2730,
                           8553103.0 / 6,
                           -23749461029.0 / 870,
                           8615841276005.0 / 14322,
                           -7709321041217.0 / 510,
                           2577687858367.0 / 6,
                           -26315271553053477373.0 / 1919190,
                           2929993913841559.0 / 6,
                           -261082718496449122051.0 / 13530};
  std::vector<double> b(20);
  pcomb::abernoulli(20, eqa::view<double, 1>(b.data(), eqa::bounds(20)));
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE(k);
    // For large k the entries of the triangle outgrow 2^53 and round: a few units of 1e-16.
    EXPECT_NEAR(b[k - 1], want[k - 1], (k <= 15 ? 4e-16 : 2e-15) * std::abs(want[k - 1]));
    EXPECT_EQ(pcomb::bernoulli(k), b[k - 1]);
  }
  EXPECT_EQ(b[0], 1.0 / 6.0);
  // n < 1 writes nothing.
  double untouched = 7.0;
  pcomb::abernoulli(0, eqa::view<double, 1>(&untouched, eqa::bounds(0)));
  EXPECT_EQ(untouched, 7.0);
}

TEST(PcombCountTest, Multinomials) {
  // Non-negative entries: (sum)!/prod(m!).  One negative entry c: the falling factorial
  // s (s-1) ... (s-K+1) / prod_{i != c} m(i)!, s the total and K = s - m(c), which is 0 when s >= 0.
  struct Case {
    Vec m;
    int want;
  };
  const Case cases[] = {
      {{1, 1, 2}, 12},
      {{2, 3, 4}, 1260},  // 9!/(2! 3! 4!)
      {{5}, 1},
      {{0, 0}, 1},
      {{12, 12}, 2704156},  // binom(24, 12)
      {{33, 1}, 34},        // binom(34, j) passes 2^31 on the way to 34
      {{70, 1}, 71},        // binom(71, j) passes 2^63 on the way to 71
      {{2, -3}, 1},         // binom(-1, 2)
      {{-3, 2}, 1},
      {{1, -1}, 0},  // negative entry with a total >= 0
      {{3, -2}, 0},
      {{1, 2, -5}, -12},      // (-2)(-3)(-4) / (1! 2!)
      {{4, -7}, 15},          // (-3)(-4)(-5)(-6) / 4!
      {{-16, 5, 5}, 756756},  // (-6)(-7)...(-15) / (5! 5!)
      {{-1, -1, 3}, 0},       // two negative entries
  };
  for (const Case& c : cases) {
    Vec m = c.m;
    SCOPED_TRACE(testing::PrintToString(m));
    const int nm = static_cast<int>(m.size());
    EXPECT_EQ(pcomb::multinomial(nm, view_of(m)), c.want);
    if (std::all_of(m.begin(), m.end(), [](int v) { return v >= 0; })) {
      EXPECT_EQ(pcomb::pmultinomial(nm, view_of(m)), c.want);
    }
  }
}

TEST(PcombCountTest, StirlingAndEulerianNumbers) {
  struct Case {
    int n, m;
    dpi_t want;
  };
  // S(n, m) by sympy's stirling.
  const Case stir[] = {{4, 2, 7},   {0, 0, 1},      {5, 0, 0},   {5, 5, 1},         {3, 5, 0},
                       {7, 3, 301}, {10, 5, 42525}, {12, 12, 1}, {20, 3, 580606446}};
  for (const Case& c : stir) {
    SCOPED_TRACE(testing::Message() << "S " << c.n << " " << c.m);
    EXPECT_EQ(pcomb::stirling4(c.n, c.m), c.want);
    EXPECT_EQ(pcomb::stirling8(dpi_t(c.n), dpi_t(c.m)), c.want);
  }
  // Beyond 4 bytes: terms as large as 13^26 while the result fits 8 bytes.
  EXPECT_EQ(pcomb::stirling8(25, 5), 2436684974110751);
  EXPECT_EQ(pcomb::stirling8(26, 13), 1850568574253550060);
  EXPECT_EQ(pcomb::stirling(dpi_t(20), dpi_t(4)), 45232115901);
  // A(n, m) = sum_{k<m} binom(n+1, k) (-1)^k (m-k)^n.
  const Case eul[] = {{3, 2, 4}, {0, 1, 1},          {1, 1, 1},          {5, 3, 66},
                      {4, 0, 0}, {12, 6, 162512286}, {13, 6, 1505621508}};
  for (const Case& c : eul) {
    SCOPED_TRACE(testing::Message() << "A " << c.n << " " << c.m);
    EXPECT_EQ(pcomb::eulert4(c.n, c.m), c.want);
    EXPECT_EQ(pcomb::eulert8(dpi_t(c.n), dpi_t(c.m)), c.want);
  }
  EXPECT_EQ(pcomb::eulert8(20, 10), 679562217794156938);
  EXPECT_EQ(pcomb::eulert(dpi_t(18), dpi_t(9)), 1865385657780650);
  // Each row of Eulerian numbers adds up to n!.
  for (int n = 1; n <= 12; ++n) {
    dpi_t s = 0;
    for (int m = 1; m <= n; ++m) s += pcomb::eulert4(n, m);
    EXPECT_EQ(s, kFact[n]) << n;
  }
}

// ----- Stops -----------------------------------------------------------------------------------

TEST(PcombDeathTest, CountingNumbersStopOutsideTheirRanges) {
  expect_stops({
      {"f4-", [] { pcomb::factorial4(-1); }, "In factorial4; negative value of n"},
      {"f4+", [] { pcomb::factorial4(13); },
       "In factorial4; n>12 too large; call dfactorial or rfactorial instead"},
      {"f8-", [] { pcomb::factorial8(-1); }, "In factorial8; negative value of n"},
      {"f8+", [] { pcomb::factorial8(21); },
       "In factorial8; n>20 too large for integer function; call rfactorial instead"},
      {"df-", [] { pcomb::dfactorial(-1); }, "In dfactorial; negative value of n"},
      {"df+", [] { pcomb::dfactorial(21); },
       "In dfactorial; n>20 too large for integer function; call rfactorial instead"},
      {"rf-", [] { pcomb::rfactorial(-1); }, "In rfactorial; negative value of n"},
      {"lf-", [] { pcomb::lfactorial(-1); }, "In Lfactorial; n<0 is out of bounds"},
      {"b4 m>n+1", [] { pcomb::binomial4(5, 7); }, "In binomial4; invalid n or m"},
      {"b4 m<-1", [] { pcomb::binomial4(5, -2); }, "In binomial4; invalid n or m"},
      {"b4 n<0", [] { pcomb::binomial4(-1, 0); }, "In binomial4; invalid n or m"},
      // binom(30, 14) * 16 exceeds 2147483647 although binom(30, 15) would fit.
      {"b4 big", [] { pcomb::binomial4(30, 15); }, "In binomial4; numbers are becoming too large"},
      {"b8 invalid", [] { pcomb::binomial8(3, 5); }, "In binomial8; invalid n or m"},
      {"b8 big", [] { pcomb::binomial8(62, 31); }, "In binomial8; numbers are becoming too large"},
      {"bernoulli", [] { pcomb::bernoulli(0); }, "In bernoulli; n<1 is out of bounds"},
      // binom(34, 17) = 2333606220 does not fit 4 bytes.
      {"pmultinomial",
       [] {
         Vec m{17, 17};
         pcomb::pmultinomial(2, view_of(m));
       },
       "In pmultinomial; numbers are becoming too large"},
      // 59!/(25! 17! 17!) does not fit 4 bytes.
      {"multinomial",
       [] {
         Vec m{-60, 17, 17};
         pcomb::multinomial(3, view_of(m));
       },
       "In multinomial; numbers are becoming too large"},
      {"stirling4", [] { pcomb::stirling4(20, 4); }, "In stirling4; numbers are becoming too large"},
      {"stirling4 m>12", [] { pcomb::stirling4(5, 13); },
       "In factorial4; n>12 too large; call dfactorial or rfactorial instead"},
      {"stirling8", [] { pcomb::stirling8(40, 20); }, "In stirling8; numbers are becoming too large"},
      {"stirling4 n<0", [] { pcomb::stirling4(-1, 0); }, "In stirling4; negative value of n"},
      {"eulert4", [] { pcomb::eulert4(13, 7); }, "In eulert4; numbers are becoming too large"},
      {"eulert8", [] { pcomb::eulert8(21, 11); }, "In eulert8; numbers are becoming too large"},
      {"eulert8 n<0", [] { pcomb::eulert8(-3, 1); }, "In eulert8; negative value of n"},
      {"eulert4 invalid", [] { pcomb::eulert4(2, 6); }, "In binomial4; invalid n or m"},
  });
}

// ----- Enumerators -----------------------------------------------------------------------------

TEST(PcombEnumTest, DocumentedSequences) {
  struct Case {
    const char* name;
    int len;
    std::function<void(Vec&)> step;
    std::vector<Vec> want;
    Vec last;  // the array after the call that ends the enumeration
  };
  const Case cases[] = {
      {"next_bins 3",
       3,
       [](Vec& a) { pcomb::next_bins(view_of(a)); },
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
       {1, 1, 1}},
      {"next_signs 2",
       2,
       [](Vec& a) { pcomb::next_signs(view_of(a)); },
       {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}},
       {-1, -1}},
      {"next_nums 3^2",
       2,
       [](Vec& a) { pcomb::next_nums(3, view_of(a)); },
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
       {2, 2}},
      {"next_comb 4 2",
       2,
       [](Vec& a) { pcomb::next_comb(4, 2, view_of(a)); },
       {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}},
       {3, 4}},
      {"next_comb1 4",
       2,
       [](Vec& a) { pcomb::next_comb1(4, view_of(a)); },
       {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}},
       {3, 4}},
      {"next_comb0 4",
       2,
       [](Vec& a) { pcomb::next_comb0(4, view_of(a)); },
       {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}},
       {2, 3}},
      {"next_perm 3",
       3,
       [](Vec& a) { pcomb::next_perm(3, view_of(a)); },
       {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}},
       {3, 2, 1}},
      {"next_perm1 3",
       3,
       [](Vec& a) { pcomb::next_perm1(view_of(a)); },
       {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}},
       {3, 2, 1}},
      {"next_perm0 3",
       3,
       [](Vec& a) { pcomb::next_perm0(view_of(a)); },
       {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}},
       {2, 1, 0}},
      {"next_mperm 0101",
       4,
       [](Vec& a) {
         Vec dom{0, 1, 0, 1};
         pcomb::next_mperm(4, view_of(a), view_of(dom));
       },
       {{1, 2, 3, 4}, {1, 2, 4, 3}, {2, 1, 3, 4}, {2, 1, 4, 3}},
       {1, 2, 3, 4}},
      {"next_perm with dom 111",
       3,
       [](Vec& a) {
         Vec dom{1, 1, 1};
         pcomb::next_perm(3, view_of(a), view_of(dom));
       },
       {{1, 2, 3}},
       {1, 2, 3}},
      {"next_boxnum 1 2",
       2,
       [](Vec& a) { pcomb::next_boxnum(1, 2, view_of(a)); },
       {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
       {1, 1}},
      {"next_boxnum 2 1", 1, [](Vec& a) { pcomb::next_boxnum(2, 1, view_of(a)); }, {{-2}, {2}}, {2}},
      {"next_boxnum 0 1", 1, [](Vec& a) { pcomb::next_boxnum(0, 1, view_of(a)); }, {{0}}, {0}},
      {"next_boxnum 0 3", 3, [](Vec& a) { pcomb::next_boxnum(0, 3, view_of(a)); }, {{0, 0, 0}}, {0, 0, 0}},
      {"next_dist 3 2",
       2,
       [](Vec& a) { pcomb::next_dist(3, 2, view_of(a)); },
       {{3, 0}, {2, 1}, {1, 2}, {0, 3}},
       {0, 0}},
      {"next_dist 2 3",
       3,
       [](Vec& a) { pcomb::next_dist(2, 3, view_of(a)); },
       {{2, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 2, 0}, {0, 1, 1}, {0, 0, 2}},
       {0, 0, 0}},
      {"next_dist 0 3", 3, [](Vec& a) { pcomb::next_dist(0, 3, view_of(a)); }, {{0, 0, 0}}, {0, 0, 0}},
      {"next_mdist 2 2",
       2,
       [](Vec& a) { pcomb::next_mdist(2, 2, view_of(a)); },
       {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}},
       {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec a(static_cast<std::size_t>(c.len), 99), last;
    EXPECT_EQ(walk(
                  a, [&] { c.step(a); }, &last),
              c.want);
    EXPECT_EQ(last, c.last);
  }
}

TEST(PcombEnumTest, EmptyAndSingleObjectEnumerations) {
  struct Case {
    const char* name;
    int len;
    std::function<void(Vec&)> step;
    std::size_t count;
  };
  const Case cases[] = {
      {"next_bins length 0", 0, [](Vec& a) { pcomb::next_bins(view_of(a)); }, 0},
      {"next_signs length 0", 0, [](Vec& a) { pcomb::next_signs(view_of(a)); }, 0},
      {"next_nums length 0", 0, [](Vec& a) { pcomb::next_nums(3, view_of(a)); }, 0},
      {"next_boxnum n 0", 0, [](Vec& a) { pcomb::next_boxnum(2, 0, view_of(a)); }, 0},
      {"next_comb n 0", 0, [](Vec& a) { pcomb::next_comb(5, 0, view_of(a)); }, 1},
      {"next_comb0 n 0", 0, [](Vec& a) { pcomb::next_comb0(5, view_of(a)); }, 1},
      {"next_nums r 1", 3, [](Vec& a) { pcomb::next_nums(1, view_of(a)); }, 1},
      {"next_dist n 0", 0, [](Vec& a) { pcomb::next_dist(4, 0, view_of(a)); }, 1},
      {"next_mdist n 0", 0, [](Vec& a) { pcomb::next_mdist(4, 0, view_of(a)); }, 1},
      {"next_mdist ncmax 0", 3, [](Vec& a) { pcomb::next_mdist(0, 3, view_of(a)); }, 1},
      // Enumerations the plain loop would never end: they are empty, the array untouched.
      {"next_comb n > nc", 3, [](Vec& a) { pcomb::next_comb(2, 3, view_of(a)); }, 0},
      {"next_comb1 n > nc", 3, [](Vec& a) { pcomb::next_comb1(2, view_of(a)); }, 0},
      {"next_comb0 n > nc", 2, [](Vec& a) { pcomb::next_comb0(1, view_of(a)); }, 0},
      {"next_nums r 0", 2, [](Vec& a) { pcomb::next_nums(0, view_of(a)); }, 0},
      {"next_nums r < 0", 2, [](Vec& a) { pcomb::next_nums(-2, view_of(a)); }, 0},
      {"next_boxnum m < 0", 2, [](Vec& a) { pcomb::next_boxnum(-1, 2, view_of(a)); }, 0},
      {"next_mdist ncmax < 0", 2, [](Vec& a) { pcomb::next_mdist(-1, 2, view_of(a)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec a(static_cast<std::size_t>(c.len), 99);
    const std::vector<Vec> got = walk(a, [&] { c.step(a); });
    EXPECT_EQ(got.size(), c.count);
    if (c.count == 0) {
      EXPECT_EQ(a, Vec(static_cast<std::size_t>(c.len), 99));
    }
  }
}

// Counts, distinctness, order and the rank routines over many sizes.
TEST(PcombEnumTest, CountsOrdersAndRanks) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    Vec a(static_cast<std::size_t>(n));
    EXPECT_EQ(walk(a, [&] { pcomb::next_bins(view_of(a)); }).size(), std::size_t{1} << n);
    EXPECT_EQ(walk(a, [&] { pcomb::next_signs(view_of(a)); }).size(), std::size_t{1} << n);
    EXPECT_EQ(walk(a, [&] { pcomb::next_nums(3, view_of(a)); }).size(),
              static_cast<std::size_t>(std::llround(std::pow(3.0, n))));
    // Permutations: n!, strictly increasing lexicographically, rank = position.
    const std::vector<Vec> perms = walk(a, [&] { pcomb::next_perm(n, view_of(a)); });
    ASSERT_EQ(perms.size(), static_cast<std::size_t>(kFact[n]));
    for (std::size_t k = 0; k < perms.size(); ++k) {
      if (k > 0) {
        EXPECT_TRUE(perms[k - 1] < perms[k]);
      }
      Vec p = perms[k];
      int index = 0;
      pcomb::loc_perm(n, view_of(p), index);
      EXPECT_EQ(index, static_cast<int>(k + 1));
    }
    // Subsets of 1..7: binom(7, n), increasing, lexicographic, rank = position.
    const std::vector<Vec> combs = walk(a, [&] { pcomb::next_comb(7, n, view_of(a)); });
    ASSERT_EQ(static_cast<dpi_t>(combs.size()), exact_binom(7, n));
    for (std::size_t k = 0; k < combs.size(); ++k) {
      if (k > 0) {
        EXPECT_TRUE(combs[k - 1] < combs[k]);
      }
      EXPECT_TRUE(std::is_sorted(combs[k].begin(), combs[k].end()));
      Vec c = combs[k];
      int index = 0;
      pcomb::loc_comb(7, n, view_of(c), index);
      EXPECT_EQ(index, static_cast<int>(k + 1));
    }
    // Cube surface points: (2m+1)^n - (2m-1)^n distinct points with max |num| = m.
    for (int m = 1; m <= 3; ++m) {
      const std::vector<Vec> pts = walk(a, [&] { pcomb::next_boxnum(m, n, view_of(a)); });
      EXPECT_EQ(static_cast<long>(pts.size()),
                std::lround(std::pow(2.0 * m + 1, n) - std::pow(2.0 * m - 1, n)));
      std::set<Vec> distinct(pts.begin(), pts.end());
      EXPECT_EQ(distinct.size(), pts.size());
      for (const Vec& p : pts) {
        int mx = 0;
        for (int v : p) mx = std::max(mx, std::abs(v));
        EXPECT_EQ(mx, m);
      }
    }
    // Distributions: binom(nc+n-1, n-1) of total nc, descending lexicographic, rank = position;
    // all totals up to ncmax: binom(ncmax+n, n), rank = position.
    for (int nc = 0; nc <= 4; ++nc) {
      const std::vector<Vec> ds = walk(a, [&] { pcomb::next_dist(nc, n, view_of(a)); });
      ASSERT_EQ(static_cast<dpi_t>(ds.size()), exact_binom(nc + n - 1, n - 1));
      for (std::size_t k = 0; k < ds.size(); ++k) {
        if (k > 0) {
          EXPECT_TRUE(ds[k] < ds[k - 1]);
        }
        Vec d = ds[k];
        int sum = 0;
        for (int v : d) sum += v;
        EXPECT_EQ(sum, nc);
        int index = 0;
        pcomb::loc_dist(nc, n, view_of(d), index);
        EXPECT_EQ(index, static_cast<int>(k + 1));
      }
    }
    const std::vector<Vec> ms = walk(a, [&] { pcomb::next_mdist(4, n, view_of(a)); });
    ASSERT_EQ(static_cast<dpi_t>(ms.size()), exact_binom(4 + n, n));
    for (std::size_t k = 0; k < ms.size(); ++k) {
      Vec d = ms[k];
      int index = 0;
      pcomb::loc_mdist(n, view_of(d), index);
      EXPECT_EQ(index, static_cast<int>(k + 1));
    }
  }
}

TEST(PcombEnumTest, DocumentedRanks) {
  Vec c{2, 4}, p{2, 3, 1}, d{1, 1};
  int index = 0;
  pcomb::loc_comb(4, 2, view_of(c), index);
  EXPECT_EQ(index, 5);
  pcomb::loc_perm(3, view_of(p), index);
  EXPECT_EQ(index, 4);
  pcomb::loc_mdist(2, view_of(d), index);
  EXPECT_EQ(index, 5);
  // The last permutation of 12 has the largest rank that fits 4 bytes: 12!.
  Vec rev(12);
  for (int i = 0; i < 12; ++i) rev[static_cast<std::size_t>(i)] = 12 - i;
  pcomb::loc_perm(12, view_of(rev), index);
  EXPECT_EQ(index, 479001600);
  // Thirteen items: the identity has rank 1, and 2 1 3 4 ... 13 comes 12! later.
  Vec id13(13);
  for (int i = 0; i < 13; ++i) id13[static_cast<std::size_t>(i)] = i + 1;
  pcomb::loc_perm(13, view_of(id13), index);
  EXPECT_EQ(index, 1);
  std::swap(id13[0], id13[1]);
  pcomb::loc_perm(13, view_of(id13), index);
  EXPECT_EQ(index, 479001601);
}

TEST(PcombEnumTest, BlockPermutationCountIsTheProductOfFactorials) {
  Vec dom{0, 0, 1, 1, 0, 1}, b(6);
  const std::vector<Vec> got = walk(
      b, [&] { pcomb::next_mperm(6, view_of(b), view_of(dom)); }, nullptr);
  EXPECT_EQ(got.size(), 3u * 2u * 1u * 1u * 2u);  // blocks of 3, 1 and 2
  std::set<Vec> distinct(got.begin(), got.end());
  EXPECT_EQ(distinct.size(), got.size());
  for (const Vec& v : got) {  // each block keeps its own values
    EXPECT_EQ(std::set<int>(v.begin(), v.begin() + 3), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(v[3], 4);
    EXPECT_EQ(std::set<int>(v.begin() + 4, v.end()), (std::set<int>{5, 6}));
  }
  EXPECT_EQ(b, (Vec{1, 2, 3, 4, 5, 6}));
}

TEST(PcombEnumTest, RepeatedValuesStepThroughDistinctArrangementsAndEnd) {
  // The enumeration never makes equal values; a caller that puts them in gets the distinct
  // arrangements of the multiset and an end, not an endless loop.
  Vec b(3);
  pcomb::flag() = true;
  pcomb::next_perm(3, view_of(b));
  b = {1, 1, 2};
  std::vector<Vec> got;
  for (int k = 0; k < 10; ++k) {
    pcomb::next_perm(3, view_of(b));
    if (pcomb::flag()) break;
    got.push_back(b);
  }
  EXPECT_EQ(got, (std::vector<Vec>{{1, 2, 1}, {2, 1, 1}}));
  EXPECT_TRUE(pcomb::flag());
}

TEST(PcombEnumTest, DeprecatedEntryPointsWriteTheirLineOnEveryCall) {
  Vec a(5, 7);
  testing::internal::CaptureStdout();
  std::vector<Vec> bins = walk(a, [&] { pcomb::next_bin(2, view_of(a)); });
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(bins.size(), 4u);
  EXPECT_EQ(bins[3], (Vec{1, 1, 7, 7, 7}));  // only bin(1:n) is used
  std::string line = "IN NEXT_BIN; REPLACE BY SIMPLER NEXT_BINS WITH SIMPLER ARG LIST\n", want;
  for (int k = 0; k < 5; ++k) want += line;  // four objects and the ending call
  EXPECT_EQ(out, want);

  a.assign(5, 7);
  testing::internal::CaptureStdout();
  std::vector<Vec> nums = walk(a, [&] { pcomb::next_num(2, 3, view_of(a)); });
  const std::string out2 = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nums.size(), 9u);
  line = " IN NEXT_NUM; REPLACE WITH NEXT_NUMS FOR SIMPLER ARG LIST\n";
  want.clear();
  for (int k = 0; k < 10; ++k) want += line;
  EXPECT_EQ(out2, want);

  // The generic names reach the array-length forms without a line.
  Vec c(2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(walk(c, [&] { pcomb::next_bin(view_of(c)); }).size(), 4u);
  EXPECT_EQ(walk(c, [&] { pcomb::next_num(3, view_of(c)); }).size(), 9u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PcombEnumTest, CompareBinAgreesWithTheCounterOrder) {
  Vec a(4);
  const std::vector<Vec> all = walk(a, [&] { pcomb::next_bins(view_of(a)); });
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = 0; j < all.size(); ++j) {
      Vec x = all[i], y = all[j];
      int leg = 99;
      pcomb::compare_bin(4, view_of(x), view_of(y), leg);
      EXPECT_EQ(leg, i < j ? -1 : i > j ? 1 : 0) << i << " " << j;
    }
}

TEST(PcombEnumTest, DigitConversions) {
  struct Case {
    int value, n, r;
    bool fail;
    Vec digits;
  };
  const Case to_num[] = {
      {5, 2, 2, true, {1, 0}},  // 5 needs three binary digits; the digits hold 5 mod 4
      {5, 3, 2, false, {1, 0, 1}},
      {0, 3, 10, false, {0, 0, 0}},
      {1234, 4, 10, false, {4, 3, 2, 1}},
      {2147483647, 31, 2, false, Vec(31, 1)},
      {-1, 3, 2, true, {9, 9, 9}},  // bad arguments leave the digits untouched
      {5, 3, 0, true, {9, 9, 9}},
  };
  for (const Case& c : to_num) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.n << " " << c.r);
    Vec d(c.digits.size(), 9);
    pcomb::flag() = !c.fail;
    pcomb::int_to_num(c.value, c.n, c.r, view_of(d));
    EXPECT_EQ(pcomb::flag(), c.fail);
    EXPECT_EQ(d, c.digits);
  }
  struct Back {
    Vec digits;
    int r;
    bool fail;
    int value;
  };
  const Back to_int[] = {
      {{1, 0, 1}, 2, false, 5},
      {{4, 3, 2, 1}, 10, false, 1234},
      {Vec(30, 1), 2, false, 1073741823},
      // The guard stops at the last step although 2^31 - 1 would fit.
      {Vec(31, 1), 2, true, 1073741823},
      // A digit that would take the value beyond 4 bytes fails instead of wrapping.
      {{2147483647, 1}, 2, true, 1},
      {{1, 2}, 0, true, -77},  // bad base: int untouched
  };
  for (const Back& c : to_int) {
    SCOPED_TRACE(testing::PrintToString(c.digits));
    Vec d = c.digits;
    int value = -77;
    pcomb::flag() = !c.fail;
    pcomb::num_to_int(value, static_cast<int>(d.size()), c.r, view_of(d));
    EXPECT_EQ(pcomb::flag(), c.fail);
    EXPECT_EQ(value, c.value);
  }
}

TEST(PcombDeathTest, EnumeratorStops) {
  expect_stops({
      {"mperm dom value",
       [] {
         Vec b(3), dom{0, 2, 1};
         pcomb::flag() = true;
         pcomb::next_mperm(3, view_of(b), view_of(dom));
       },
       "In next_mperm; invalid dom"},
      {"mperm no 1",
       [] {
         Vec b(2), dom{0, 0};
         pcomb::flag() = true;
         pcomb::next_mperm(2, view_of(b), view_of(dom));
       },
       "In next_mperm; invalid dom"},
      {"mperm nn 0",
       [] {
         Vec b(1), dom(1);
         pcomb::flag() = true;
         pcomb::next_mperm(0, view_of(b), view_of(dom));
       },
       "In next_mperm; invalid dom"},
      {"mperm end",
       [] {
         Vec b(3), dom{1, 1, 0};
         pcomb::flag() = true;
         pcomb::next_mperm(3, view_of(b), view_of(dom));
       },
       "In next_mperm; dom must terminate in a \"1\")"},
      // A caller changed the array to one of total 0 that is not the last of its total, and
      // for which the same-total step finds nothing.
      {"mdist",
       [] {
         Vec d(3);
         pcomb::flag() = true;
         pcomb::next_mdist(5, 3, view_of(d));
         d = {-1, 0, 1};
         pcomb::next_mdist(5, 3, view_of(d));
       },
       "anomalous results in next_mdist"},
      {"loc_perm 13, a rank above 4 bytes",
       [] {
         Vec p(13);
         for (int i = 0; i < 13; ++i) p[static_cast<std::size_t>(i)] = 13 - i;
         int index = 0;
         pcomb::loc_perm(13, view_of(p), index);
       },
       "In loc_perm; numbers are becoming too large"},
      {"loc_perm 14",
       [] {
         Vec p(14);
         for (int i = 0; i < 14; ++i) p[static_cast<std::size_t>(i)] = i + 1;
         int index = 0;
         pcomb::loc_perm(14, view_of(p), index);
       },
       "In factorial4; n>12 too large; call dfactorial or rfactorial instead"},
      {"loc_comb",
       [] {
         Vec c{1, 6};
         int index = 0;
         pcomb::loc_comb(4, 2, view_of(c), index);  // 6 is not in 1..4
       },
       "In binomial4; invalid n or m"},
  });
}

}  // namespace
