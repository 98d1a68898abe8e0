// Sector vectors and primality: the documented items and counts, the weights against the area of
// the sphere, the sector symmetries, and the primality tests against a sieve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <vector>

#include "eqa_stop.h"
#include "pcomb.h"
#include "stop_cases.h"
#include "vector_view.h"

namespace {

using pkind::dpi_t;
using test_support::expect_stops;
using test_support::view_of;
using Vec = std::vector<int>;

struct item {
  Vec iv;
  std::vector<double> xv;
  double ws;
};

// One whole enumeration.
std::vector<item> sector_vectors(int m, int n) {
  std::vector<item> out;
  Vec iv(static_cast<std::size_t>(m - 1));
  std::vector<double> xv(static_cast<std::size_t>(m));
  double ws = 0.0;
  pcomb::flag() = true;
  for (;;) {
    pcomb::next_sectorvector(m, n, view_of(iv), view_of(xv), ws);
    if (pcomb::flag()) return out;
    out.push_back({iv, xv, ws});
  }
}

TEST(PcombSectorTest, InTheCircleEveryItemIsAnEqualArc) {
  for (int n : {1, 2, 7}) {
    SCOPED_TRACE(n);
    const std::vector<item> items = sector_vectors(2, n);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(n));
    double sum = 0.0;
    for (int j = 1; j <= n; ++j) {
      const item& it = items[static_cast<std::size_t>(j - 1)];
      const double phi = (j - 0.5) * std::numbers::pi / (4 * n);
      EXPECT_EQ(it.iv, Vec{j});
      EXPECT_NEAR(it.ws, std::numbers::pi / (4 * n), 4e-16);
      EXPECT_NEAR(it.xv[0], std::sin(phi), 4e-16);
      EXPECT_NEAR(it.xv[1], std::cos(phi), 4e-16);
      sum += it.ws;
    }
    EXPECT_NEAR(sum * 8.0, 2.0 * std::numbers::pi, 2e-15);  // m! 2^m = 8 sectors
  }
  const item one = sector_vectors(2, 1).at(0);
  EXPECT_NEAR(one.xv[0], std::sin(std::numbers::pi / 8), 2e-16);
  EXPECT_NEAR(one.ws, std::numbers::pi / 4, 2e-16);
}

TEST(PcombSectorTest, OrderMultiplicitiesAndCounts) {
  const std::vector<item> items = sector_vectors(3, 3);
  const std::vector<Vec> order = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}};
  ASSERT_EQ(items.size(), order.size());
  int count = 0;
  pcomb::count_sectorvector(3, 3, count);
  EXPECT_EQ(count, 6);
  pcomb::count_sectorvector(0, 2, count);  // binom(0, -1)
  EXPECT_EQ(count, 0);
  pcomb::count_sectorvector(2, 0, count);  // binom(0, 1)
  EXPECT_EQ(count, 0);
  // The weight without the multiplicity: the node weights over s^3, recomputed here.
  const auto node = [](int j) { return std::tan((j - 0.5) * (std::numbers::pi / 2) / 3 * 0.5); };
  const auto weight = [](int j) {
    return (std::numbers::pi / 2) / 3 / (1.0 + std::cos((j - 0.5) * (std::numbers::pi / 2) / 3));
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Vec& iv = order[k];
    EXPECT_EQ(items[k].iv, iv);
    const double s = std::sqrt(node(iv[0]) * node(iv[0]) + node(iv[1]) * node(iv[1]) + 1.0);
    const double multiplicity = iv[0] == iv[1] ? 2.0 : 1.0;
    EXPECT_NEAR(items[k].ws * multiplicity, weight(iv[0]) * weight(iv[1]) / (s * s * s), 1e-16);
    EXPECT_NEAR(items[k].xv[0], node(iv[0]) / s, 1e-15);
    EXPECT_NEAR(items[k].xv[2], 1.0 / s, 1e-15);
  }
  // The counts of every small dimension and resolution.
  for (int m = 2; m <= 6; ++m)
    for (int n = 1; n <= 6; ++n) {
      pcomb::count_sectorvector(m, n, count);
      const std::vector<item> all = sector_vectors(m, n);
      EXPECT_EQ(static_cast<int>(all.size()), count) << m << ' ' << n;
      std::set<Vec> distinct;
      for (const item& it : all) {
        EXPECT_TRUE(std::is_sorted(it.iv.rbegin(), it.iv.rend()));  // non-increasing
        distinct.insert(it.iv);
        // A unit vector in the sector: last coordinate largest, the others positive, non-increasing.
        double norm = 0.0;
        for (double x : it.xv) norm += x * x;
        EXPECT_NEAR(norm, 1.0, 1e-15);
        for (int i = 0; i + 1 < m; ++i) {
          EXPECT_GT(it.xv[static_cast<std::size_t>(i)], 0.0);
          EXPECT_LT(it.xv[static_cast<std::size_t>(i)], it.xv.back());
          if (i > 0) {
            EXPECT_LE(it.xv[static_cast<std::size_t>(i)], it.xv[static_cast<std::size_t>(i - 1)]);
          }
        }
      }
      EXPECT_EQ(distinct.size(), all.size());
    }
}

TEST(PcombSectorTest, WeightsSumToTheAreaOfTheSphere) {
  // m! 2^m sectors; the midpoint nodes make the error fall as 1/n^2.
  const double pi = std::numbers::pi;
  struct Case {
    int m;
    double area;  // of S^(m-1)
  };
  const Case cases[] = {{3, 4 * pi}, {4, 2 * pi * pi}, {5, 8 * pi * pi / 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    double err[2];
    for (int r = 0; r < 2; ++r) {
      double sum = 0.0;
      for (const item& it : sector_vectors(c.m, 16 << r)) sum += it.ws;
      err[r] = sum * std::tgamma(c.m + 1.0) * std::ldexp(1.0, c.m) - c.area;
    }
    EXPECT_LT(std::abs(err[1]), 1e-3 * c.area);
    EXPECT_NEAR(err[0] / err[1], 4.0, 0.05);
  }
}

TEST(PcombSectorTest, SettingTheFlagRestartsTheEnumeration) {
  Vec iv(2);
  std::vector<double> xv(3);
  double ws = 0.0;
  pcomb::flag() = true;
  for (int k = 0; k < 4; ++k) pcomb::next_sectorvector(3, 3, view_of(iv), view_of(xv), ws);
  EXPECT_EQ(iv, (Vec{3, 1}));
  pcomb::flag() = true;
  pcomb::next_sectorvector(3, 5, view_of(iv), view_of(xv), ws);  // afresh, with another n
  EXPECT_EQ(iv, (Vec{1, 1}));
  int steps = 1;
  while (true) {
    pcomb::next_sectorvector(3, 5, view_of(iv), view_of(xv), ws);
    if (pcomb::flag()) break;
    ++steps;
  }
  EXPECT_EQ(steps, 15);
  EXPECT_EQ(iv, (Vec{5, 5}));  // left as the last item
}

TEST(PcombSectorTest, SectorMixers) {
  eqa::array<int, 2> perms(eqa::bounds(3), eqa::bounds(6)), bins(eqa::bounds(3), eqa::bounds(8));
  pcomb::flag() = true;
  pcomb::sectormixers(3, 6, 8, perms, bins);
  EXPECT_FALSE(pcomb::flag());
  const int want_perms[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (int k = 1; k <= 6; ++k)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(perms(i, k), want_perms[k - 1][i - 1]) << k;
  for (int k = 1; k <= 8; ++k)  // column k: the binary digits of k - 1, 1 as -1, element 1 lowest
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(bins(i, k), ((k - 1) >> (i - 1)) & 1 ? -1 : 1) << k;
  // Every dimension of the range: all m! permutations and 2^m sign vectors, distinct.
  for (int m = 2; m <= 8; ++m) {
    const int nperm = pcomb::factorial4(m), nbin = 1 << m;
    eqa::array<int, 2> p(eqa::bounds{1, m}, eqa::bounds{1, nperm}),
        b(eqa::bounds{1, m}, eqa::bounds{1, nbin});
    pcomb::sectormixers(m, nperm, nbin, p, b);
    std::set<Vec> ps, bs;
    for (int k = 1; k <= nperm; ++k) {
      Vec v;
      for (int i = 1; i <= m; ++i) v.push_back(p(i, k));
      ps.insert(v);
      std::sort(v.begin(), v.end());
      for (int i = 1; i <= m; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i - 1)], i);
    }
    for (int k = 1; k <= nbin; ++k) {
      Vec v;
      for (int i = 1; i <= m; ++i) v.push_back(b(i, k));
      bs.insert(v);
    }
    EXPECT_EQ(static_cast<int>(ps.size()), nperm);
    EXPECT_EQ(static_cast<int>(bs.size()), nbin);
  }
}

// ----- Primality --------------------------------------------------------------------------------

bool qprime4(int m) {
  bool p = false;
  pcomb::qprime(m, p);
  return p;
}
bool qprime8(dpi_t m) {
  bool p = false;
  pcomb::qprime(m, p);  // the generic name, 8-byte member
  return p;
}

TEST(PcombSectorTest, DocumentedPrimes) {
  for (int m : {1, 2, 3, 5, 7, 97, -4, 0, -9}) {
    EXPECT_TRUE(qprime4(m)) << m;
    EXPECT_TRUE(qprime8(m)) << m;
  }
  for (int m : {4, 9, 25, 49, 91, 6, 35, 121}) {
    EXPECT_FALSE(qprime4(m)) << m;
    EXPECT_FALSE(qprime8(m)) << m;
  }
}

TEST(PcombSectorTest, PrimesAgreeWithASieve) {
  constexpr int top = 1000000;
  std::vector<bool> composite(top + 1, false);
  for (int i = 2; i * i <= top; ++i)
    if (!composite[static_cast<std::size_t>(i)])
      for (int j = i * i; j <= top; j += i) composite[static_cast<std::size_t>(j)] = true;
  for (int m = 4; m <= top; ++m) {
    const bool prime = !composite[static_cast<std::size_t>(m)];
    ASSERT_EQ(qprime4(m), prime) << m;
    ASSERT_EQ(qprime8(m), prime) << m;
  }
}

TEST(PcombSectorTest, LargePrimesAndTheirSquares) {
  // Primes (sympy.isprime) with their squares, up to the end of each width: the trial division
  // must reach the square root exactly.
  EXPECT_TRUE(qprime4(2147483647));      // 2^31 - 1
  EXPECT_TRUE(qprime4(46337));           // the largest prime whose square fits 4 bytes
  EXPECT_FALSE(qprime4(46337 * 46337));  // 2147117569
  EXPECT_FALSE(qprime4(46327 * 46337));
  EXPECT_TRUE(qprime8(2147483647));
  EXPECT_TRUE(qprime8(99999989));
  EXPECT_FALSE(qprime8(dpi_t(99999989) * 99999989));
  EXPECT_TRUE(qprime8(1000000000039));
  // Beyond (2^31 - 1)^2 the bound needs 8 bytes: a 4-byte bound would leave only the tests by 2
  // and 3, which these pass.
  EXPECT_FALSE(qprime8(dpi_t(5) * 1844674407370955147));  // 9223372036854775735
  EXPECT_FALSE(qprime8(dpi_t(2147483659) * 2147483659));  // the square of a prime above 2^31
}

// ----- Stops ----------------------------------------------------------------------------------

TEST(PcombDeathTest, SectorStops) {
  const auto first = [](int m, int n, Vec iv) {  // the first call of an enumeration
    std::vector<double> xv(static_cast<std::size_t>(std::max(m, 1)));
    double ws = 0.0;
    pcomb::flag() = true;
    pcomb::next_sectorvector(m, n, view_of(iv), view_of(xv), ws);
  };
  const auto later = [](int m, int n, Vec iv) {  // a later call, its flags cleared first
    std::vector<double> xv(static_cast<std::size_t>(m));
    double ws = 0.0;
    eqa::clear_fp_flags();
    pcomb::next_sectorvector(m, n, view_of(iv), view_of(xv), ws);
  };
  const auto mixers = [](int m, int nperm, int nbin, int rows, int pcols, int bcols) {
    eqa::array<int, 2> p(eqa::bounds{1, rows}, eqa::bounds{1, pcols}),
        b(eqa::bounds{1, rows}, eqa::bounds{1, bcols});
    pcomb::sectormixers(m, nperm, nbin, p, b);
  };
  const auto count = [](int m, int n) {
    int c;
    pcomb::count_sectorvector(m, n, c);
  };
  const int imin = std::numeric_limits<int>::min();
  expect_stops({
      {"m=11", [&] { mixers(11, 39916800, 2048, 11, 1, 1); },
       "in sectormixers; m is outside the reasonable range"},
      {"m=1", [&] { mixers(1, 1, 2, 1, 1, 2); }, "in sectormixers; m is outside the reasonable range"},
      {"nperm", [&] { mixers(3, 5, 8, 3, 5, 8); }, "In sectormixers; nperm is not consistent with m"},
      {"nbin", [&] { mixers(3, 6, 9, 3, 6, 9); }, "In sectormixers; nbin is not consistent with m"},
      {"perms extent", [&] { mixers(3, 6, 8, 3, 5, 8); },
       "In sectormixers; perms or bins has the wrong extent"},
      {"bins rows", [&] { mixers(3, 6, 8, 2, 6, 8); }, "In sectormixers; perms or bins has the wrong extent"},
      {"m<2", [&] { first(1, 3, Vec(1)); }, "In next_sectorvector; m<2 or n<1"},
      {"n<1", [&] { first(3, 0, Vec(2)); }, "In next_sectorvector; m<2 or n<1"},
      {"m>13", [&] { first(14, 1, Vec(13)); },
       "In next_sectorvector; m>13 too large for the multiplicity products"},
      {"iv outside 1..n",
       [&] {
         first(3, 4, Vec(2));
         later(3, 4, Vec{5, 1});
       },
       "In next_sectorvector; iv is outside 1..n"},
      {"n changed",
       [&] {
         first(3, 4, Vec(2));
         later(3, 5, Vec{1, 1});
       },
       "In next_sectorvector; m or n changed during the enumeration"},
      {"none in progress",
       [&] {
         first(2, 1, Vec(1));
         later(2, 1, Vec{1});  // the end of the enumeration frees its tables
         pcomb::flag() = false;
         later(2, 1, Vec{1});
       },
       "In next_sectorvector; no enumeration in progress"},
      {"count", [&] { count(3, 2147483647); }, "In count_sectorvector; numbers are becoming too large"},
      // binomial4's refusal of m - 1 below -1 or of n + m - 2 below 0, also where these lie
      // outside the 4-byte range (wrapped, they would give the counts 1, 0 and 1 for n = 1, n = 0
      // and n = INT_MIN).
      {"count m=INT_MIN", [&] { count(imin, 5); }, "In binomial4; invalid n or m"},
      {"count m=INT_MIN n=1", [&] { count(imin, 1); }, "In binomial4; invalid n or m"},
      {"count m=INT_MIN n=0", [&] { count(imin, 0); }, "In binomial4; invalid n or m"},
      {"count m=INT_MIN n=INT_MAX", [&] { count(imin, 2147483647); }, "In binomial4; invalid n or m"},
      {"count n=INT_MIN", [&] { count(1, imin); }, "In binomial4; invalid n or m"},
  });
}

}  // namespace
