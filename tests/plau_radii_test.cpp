// Truncation radii and sufficient degrees: the radius tables against a long-double bisection on
// the direct tail sum, their documented range, the agreement of the real, complex and split
// members, the degenerate ranges, the sufficient degree against a linear search, and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plau.h"

namespace {

using plau::dpc;

// Uniform in [lo, hi) from a fixed-seed generator.
struct uniform {
  std::mt19937_64 g;
  double operator()(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
};

// Tail over largest kept term, sum_{i>j} m(i) rho^i / max_{i<=j} m(i) rho^i at rho = 10^lam,
// in long double; the magnitudes are those the radius routines use (at least eps^4).
long double tail_ratio(const std::vector<long double>& mag, int lco, int j, long double lam) {
  const int nco = lco + static_cast<int>(mag.size()) - 1;
  long double tail = 0, kept = 0;
  for (int i = lco; i <= nco; ++i) {
    const long double t = mag[i - lco] * std::pow(10.0L, i * lam);
    if (i > j) {
      tail += t;
    } else {
      kept = std::max(kept, t);
    }
  }
  return tail / kept;
}

std::vector<long double> floored(const std::vector<double>& absaco, double eps) {
  const long double eps4 = std::pow(10.0L, 4 * std::log10(static_cast<long double>(eps)));
  std::vector<long double> m;
  for (double a : absaco) m.push_back(a > eps4 ? a : eps4);
  return m;
}

// The bisection of the radius tables done on the direct ratio: 8 halvings in log10 rho between
// the previous degree's last midpoint (4 log10 eps for the first) and 1; the table holds
// 10^(2 lb), lb the final upper end.
std::vector<long double> reference_table(const std::vector<double>& absaco, int lco, double eps) {
  const auto mag = floored(absaco, eps);
  const int nco = lco + static_cast<int>(mag.size()) - 1;
  const long double leps4 = 4 * std::log10(static_cast<long double>(eps));
  std::vector<long double> arr(mag.size());
  long double lc = leps4;
  for (int j = lco; j < nco; ++j) {
    long double la = lc, lb = 1;
    for (int it = 0; it < 8; ++it) {
      lc = (la + lb) / 2;
      if (tail_ratio(mag, lco, j, lc) > eps) {
        lb = lc;
      } else {
        la = lc;
      }
    }
    arr[j - lco] = std::pow(10.0L, 2 * lb);
  }
  arr.back() = nco > lco ? arr[arr.size() - 2] : 100;
  return arr;
}

struct radii_case {
  const char* name;
  int lco;
  double eps;
  std::vector<double> aco;
  std::vector<double> want = {};  // the table from mpmath, where given
};

std::vector<radii_case> radii_cases() {
  std::vector<radii_case> cs;
  {
    radii_case c{"geometric 2^-i, radius of convergence 2", 1, 1e-8, {}};
    for (int i = 1; i <= 30; ++i) c.aco.push_back(std::ldexp(1.0, -i));
    cs.push_back(c);
  }
  {
    radii_case c{"exp(t) - 1", 1, 1e-12, {}};
    double f = 1;
    for (int i = 1; i <= 25; ++i) c.aco.push_back(f /= i);
    cs.push_back(c);
  }
  {
    radii_case c{"Laurent, signed random coefficients", -6, 1e-6, {}};
    uniform u{std::mt19937_64(11)};
    for (int i = -6; i <= 12; ++i) c.aco.push_back(u(-1, 1) * std::pow(0.7, i));
    cs.push_back(c);
  }
  {
    radii_case c{"odd powers only, even ones below eps^4", 1, 1e-3, {}};
    for (int i = 1; i <= 15; ++i) c.aco.push_back(i % 2 ? 1.0 / i : 1e-13);
    cs.push_back(c);
  }
  cs.push_back({"all coefficients zero", -2, 0.1, std::vector<double>(9, 0.0)});
  // At arr(3) the largest kept term is that of power 3 itself, rho^3 against 1e-2 rho^2.  The
  // same 8 halvings on the direct ratio in mpmath (50 digits) give the table below; without the
  // term of power j in the largest kept term, arr(3) would be 0.010464845788833831.
  cs.push_back({"largest kept term of the degree truncated after",
                1,
                1e-3,
                {1e-4, 1e-2, 1, 1e-3, 1e-5},
                {1.0366329284376981e-10, 1.0714410013680865e-7, 0.98232368341022556, 100, 100}});
  return cs;
}

std::vector<double> abs_of(const std::vector<double>& a) {
  std::vector<double> m;
  for (double x : a) m.push_back(std::abs(x));
  return m;
}

// ---- Radius tables ---------------------------------------------------------------------------

TEST(PlauRadii, TableMatchesTheBisectionOnTheDirectTailSum) {
  for (const radii_case& c : radii_cases()) {
    SCOPED_TRACE(c.name);
    const int nco = c.lco + static_cast<int>(c.aco.size()) - 1;
    eqa::array<double, 1> aco({c.lco, nco}), arr({c.lco, nco});
    for (int i = c.lco; i <= nco; ++i) aco(i) = c.aco[i - c.lco];
    plau::lauarr(c.lco, nco, c.eps, aco, arr);
    const auto ref = reference_table(abs_of(c.aco), c.lco, c.eps);
    const auto mag = floored(abs_of(c.aco), c.eps);
    const double leps4 = 4 * std::log10(c.eps);
    for (int j = c.lco; j <= nco; ++j) {
      SCOPED_TRACE(j);
      EXPECT_NEAR(arr(j), static_cast<double>(ref[j - c.lco]), 1e-12 * arr(j));
      if (!c.want.empty()) {
        EXPECT_NEAR(arr(j), c.want[j - c.lco], 1e-12 * c.want[j - c.lco]);
      }
      // Above eps^8, at most the cap 10^2.
      EXPECT_GT(arr(j), std::pow(10.0, 2 * leps4));
      EXPECT_LE(arr(j), 100.0);
      // Inside the table's radius ends the region where truncation is sufficient: at the radius
      // itself the dropped tail already exceeds eps times the largest kept term.
      if (j < nco && arr(j) < 100.0) {
        EXPECT_GT(tail_ratio(mag, c.lco, j, std::log10(arr(j)) / 2), c.eps * (1 - 1e-9));
      }
    }
    EXPECT_EQ(arr(nco), arr(nco - 1));
  }
}

TEST(PlauRadii, GeometricSeriesRadiiApproachTheClosedFormCrossing) {
  // a(i) = 2^-i, i = 1..n: with x = rho/2 < 1 the largest kept term is x and the tail is
  // x^(j+1) (1 - x^(n-j))/(1 - x); truncation after j is sufficient up to the root of
  // tail = eps x.  The table's radius lies above that root and within the final bracket of 8
  // halvings, (1 - log10 of the previous midpoint)/256 <= (1 - 4 log10 eps)/256 in log10.
  const int n = 30;
  const double eps = 1e-8;
  eqa::array<double, 1> aco(n), arr(n);
  for (int i = 1; i <= n; ++i) aco(i) = std::ldexp(1.0, -i);
  plau::lauarr(1, n, eps, aco, arr);
  const long double width = (1 - 4 * std::log10(static_cast<long double>(eps))) / 256;
  for (int j = 1; j < n; ++j) {
    SCOPED_TRACE(j);
    const auto g = [&](long double x) {
      return std::pow(x, j) * (1 - std::pow(x, n - j)) / (1 - x) - static_cast<long double>(eps);
    };
    long double lo = 0, hi = 1;  // g(0+) < 0 < g(1-): bisect for the root in x
    for (int it = 0; it < 200; ++it) ((g((lo + hi) / 2) > 0) ? hi : lo) = (lo + hi) / 2;
    const long double lroot = std::log10(2 * lo);
    const long double lrad = std::log10(static_cast<long double>(arr(j))) / 2;
    EXPECT_GE(lrad, lroot - 1e-12L);
    EXPECT_LE(lrad, lroot + width);
  }
}

TEST(PlauRadii, RealComplexAndSplitMembersGiveOneTable) {
  // |3s + 4s i| = 5s exactly for s a power of two, so every magnitude agrees to the bit.
  const int lco = -3, nco = 9;
  eqa::array<double, 1> r({lco, nco}), q0({lco, nco}), r3({lco, nco}), q4({lco, nco});
  eqa::array<dpc, 1> c({lco, nco}), c34({lco, nco}), ci({lco, nco});
  for (int i = lco; i <= nco; ++i) {
    const double s = std::ldexp(i % 3 == 1 ? -1.0 : 1.0, -2 * i);
    r(i) = 5 * s;
    c(i) = dpc(5 * s, 0.0);
    ci(i) = dpc(0.0, -5 * s);
    r3(i) = 3 * s;
    q4(i) = 4 * s;
    c34(i) = dpc(3 * s, 4 * s);
  }
  const double eps = 1e-5;
  eqa::array<double, 1> a_real({lco, nco});
  plau::lauarr(lco, nco, eps, r, a_real);
  struct member {
    const char* name;
    std::function<void(eqa::view<double, 1>)> call;
  };
  const std::vector<member> members = {
      {"clauarr, zero imaginary parts", [&](auto a) { plau::clauarr(lco, nco, eps, c, a); }},
      {"clauarr, imaginary coefficients", [&](auto a) { plau::clauarr(lco, nco, eps, ci, a); }},
      {"clauarr, 3 + 4i", [&](auto a) { plau::clauarr(lco, nco, eps, c34, a); }},
      {"lau2arr, qco = 0", [&](auto a) { plau::lau2arr(lco, nco, eps, r, q0, a); }},
      {"lau2arr, 3 + 4i", [&](auto a) { plau::lau2arr(lco, nco, eps, r3, q4, a); }},
      {"generic, complex", [&](auto a) { plau::lauarr(lco, nco, eps, c34, a); }},
      {"generic, split", [&](auto a) { plau::lauarr(lco, nco, eps, r3, q4, a); }},
  };
  for (const member& m : members) {
    SCOPED_TRACE(m.name);
    eqa::array<double, 1> a({lco, nco});
    m.call(a);
    for (int i = lco; i <= nco; ++i) EXPECT_EQ(a(i), a_real(i)) << i;
  }
}

TEST(PlauRadii, DegenerateRanges) {
  eqa::array<double, 1> aco({2, 4}), arr({2, 4});
  aco(2) = 1.0;
  aco(3) = 0.5;
  arr.fill(-7.0);
  // No degree at all: nothing is read or written.
  plau::lauarr(3, 2, 0.5, aco, arr);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(arr(i), -7.0);
  // A single degree drops nothing: it takes the cap, 10 squared.
  plau::lauarr(2, 2, 0.5, aco, arr);
  EXPECT_EQ(arr(2), 100.0);
  EXPECT_EQ(arr(3), -7.0);
  // Two degrees: the last copies the first.
  plau::lauarr(2, 3, 0.5, aco, arr);
  EXPECT_GT(arr(2), 0.0);
  EXPECT_LT(arr(2), 100.0);
  EXPECT_EQ(arr(3), arr(2));
  EXPECT_EQ(arr(4), -7.0);
}

// ---- Sufficient degree -----------------------------------------------------------------------

// The smallest degree whose squared radius exceeds ax, or nco + 1 when none does.
int first_sufficient(const eqa::array<double, 1>& arr, int lco, int nco, double ax) {
  int j = lco;
  while (j <= nco && !(arr(j) > ax)) ++j;
  return j;
}

TEST(PlauRadii, SufficientDegreeIsWithinFourOfTheLinearSearch) {
  // Increasing tables: from lauarr on exp(t) - 1, and synthetic ones with negative indices.
  struct table {
    const char* name;
    int lco, nco;
    eqa::array<double, 1> arr;
  };
  std::vector<table> tables;
  {
    const int n = 40;
    eqa::array<double, 1> aco(n), arr(n);
    double f = 1;
    for (int i = 1; i <= n; ++i) aco(i) = (f /= i);
    plau::lauarr(1, n, 1e-12, aco, arr);
    tables.push_back({"exp(t) - 1", 1, n, arr});
  }
  for (const auto& [lco, nco] : std::vector<std::pair<int, int>>{{-20, 17}, {-9, -1}, {0, 5}, {3, 70}}) {
    eqa::array<double, 1> arr({lco, nco});
    for (int i = lco; i <= nco; ++i) arr(i) = std::exp(0.3 * i);
    tables.push_back({"exp(0.3 i)", lco, nco, arr});
  }
  uniform u{std::mt19937_64(5)};
  for (const table& t : tables) {
    SCOPED_TRACE(t.name);
    const double lo = t.arr(t.lco), hi = t.arr(t.nco);
    for (int k = 0; k < 400; ++k) {
      // ax from below the first entry to above the last, and each entry exactly.
      double ax = k < 300 ? u(0.5 * lo, 1.5 * hi) : t.arr(t.lco + k % (t.nco - t.lco + 1));
      if (k % 7 == 0) ax = u(0.0, lo);
      const double x = u(-1, 1) * std::sqrt(ax);
      const dpc z(x, std::sqrt(std::max(0.0, ax - x * x)) * (k % 2 ? 1 : -1));
      const double az = z.imag() * z.imag() + z.real() * z.real();
      int lb = -999;
      plau::lausuf(t.lco, t.nco, t.arr, z, lb);
      const int js = first_sufficient(t.arr, t.lco, t.nco, az);
      SCOPED_TRACE(az);
      if (js > t.nco) {
        EXPECT_EQ(lb, t.nco);
      } else {
        EXPECT_GE(lb, js);
        EXPECT_LE(lb, js + 4);
        EXPECT_GT(t.arr(lb), az);
      }
    }
  }
}

TEST(PlauRadii, SufficientDegreeBisectionSteps) {
  // The midpoint truncates toward zero: on lco..nco = -7..0 the first probe is -3 (not -4),
  // then the bracket -7..-3 or -3..0 is narrow enough.  At most 15 halvings: on 0..2^18 with
  // ax below every entry the bracket stops at 0..8, one halving short of width 4.
  eqa::array<double, 1> neg({-7, 0});
  for (int i = -7; i <= 0; ++i) neg(i) = (10.0 + i) * (10.0 + i);  // 9, 16, ..., 100
  eqa::array<double, 1> lin({0, 1 << 18});
  for (int i = 0; i <= (1 << 18); ++i) lin(i) = i;
  eqa::array<double, 1> five({1, 5});
  for (int i = 1; i <= 5; ++i) five(i) = i;
  struct Case {
    const char* name;
    int lco, nco;
    const eqa::array<double, 1>& arr;
    double x;
    int lb;
  };
  const Case cases[] = {
      // A floored midpoint would give -4, -4 and 0 for the first three.
      {"below arr(-7)", -7, 0, neg, 2.0, -3},
      {"below arr(-4)", -7, 0, neg, 5.0, -3},
      {"between arr(-4) and arr(-3)", -7, 0, neg, 6.5, -3},
      {"at arr(-3)", -7, 0, neg, 7.0, 0},
      {"above every entry", -7, 0, neg, 11.0, 0},
      {"15 halvings at most", 0, 1 << 18, lin, 0.5, 8},
      {"five entries: no probe", 1, 5, five, 0.0, 5},
      {"five entries, large z", 1, 5, five, 100.0, 5},
      {"empty range", 1, 0, five, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int lb = -999;
    plau::lausuf(c.lco, c.nco, c.arr, dpc(0.0, c.x), lb);
    EXPECT_EQ(lb, c.lb);
  }
}

// ---- Stops -----------------------------------------------------------------------------------

TEST(PlauDeathTest, RadiusTablesRefuseEpsOutsideTheOpenUnitInterval) {
  eqa::array<double, 1> r({-1, 3}), q({-1, 3}), arr({-1, 3});
  eqa::array<dpc, 1> c({-1, 3});
  const std::string msg = "In lauarr; eps must be > 0 and < 1\n$";
  for (double eps : {0.0, -0.0, 1.0, -1e-3, 1.5, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(eps);
    EXPECT_EXIT(plau::lauarr(-1, 3, eps, r, arr), testing::ExitedWithCode(1), msg);
    EXPECT_EXIT(plau::clauarr(-1, 3, eps, c, arr), testing::ExitedWithCode(1), msg);
    EXPECT_EXIT(plau::lau2arr(-1, 3, eps, r, q, arr), testing::ExitedWithCode(1), msg);
  }
}

}  // namespace
