// Dense linear algebra.  LU factorisation, in-place inverses, the integer inverse and the vector
// exchange: pivot choice and row exchanges on matrices whose factors were worked out by hand (and
// checked with sympy: P*A == L*U and det A == d * prod diag U), the diagnostic lines of the flag
// variants, the stops, and A * inv(A) = I over random matrices of every element type.  Linear
// solves, symmetric factorisations and triangular matrices: small systems solved by hand, where
// a value is divided and where it is multiplied by a reciprocal, the partial state after a
// failure, and residuals of random systems of orders 1..12, with NaN in every entry that must not
// be read.
#include "pmat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "eqa_stop.h"
#include "stop_cases.h"

// Counts the global allocations, so that a test can show that the small inverses use none.
// (GCC cannot see that these replacements pair malloc with free.)
namespace {
long allocations = 0;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using cdouble = std::complex<double>;
using rows_t = std::vector<std::vector<double>>;

// Collects what is written to std::cout while it lives.
class CoutCapture {
 public:
  CoutCapture() : old_(std::cout.rdbuf(buf_.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(old_); }
  CoutCapture(const CoutCapture&) = delete;
  CoutCapture& operator=(const CoutCapture&) = delete;
  std::string str() const { return buf_.str(); }

 private:
  std::ostringstream buf_;
  std::streambuf* old_;
};

template <class T>
eqa::array<T, 2> matrix(const rows_t& rows) {
  const auto m = static_cast<eqa::index>(rows.size());
  const auto n = m == 0 ? eqa::index{0} : static_cast<eqa::index>(rows[0].size());
  eqa::array<T, 2> a(m, n);
  for (eqa::index i = 1; i <= m; ++i)
    for (eqa::index j = 1; j <= n; ++j) a(i, j) = T(rows[i - 1][j - 1]);
  return a;
}

template <class T>
using real_of = decltype(std::abs(T{}));

template <class T>
real_of<T> eps() {
  return std::numeric_limits<real_of<T>>::epsilon();
}

// The names of the routines for each element type, as they appear in the lines.
template <class T>
struct texts;
template <>
struct texts<float> {
  static constexpr const char* letter = "s";
  static constexpr const char* vanishing = "In sldumf; row ";
  static constexpr const char* failure = " failure in sldumf:\n";
};
template <>
struct texts<double> {
  static constexpr const char* letter = "d";
  static constexpr const char* vanishing = "In dldumf;  row ";
  static constexpr const char* failure = " Failure in dldumf:\n";
};
template <>
struct texts<cdouble> {
  static constexpr const char* letter = "c";
  static constexpr const char* vanishing = "In cldumf;  row ";
  static constexpr const char* failure = " Failure in cldumf:\n";
};

template <class T>
class PmatTypedTest : public testing::Test {};
using ElementTypes = testing::Types<float, double, cdouble>;
TYPED_TEST_SUITE(PmatTypedTest, ElementTypes);

// ---------------------------------------------------------------------------------------------
// Factorisation

struct LuCase {
  const char* what;
  rows_t a;
  rows_t factors;  // L below the diagonal, U on and above it
  std::vector<int> ipiv;
  double d;
};

// Every value below is a dyadic rational, so each element type must reproduce it exactly.
const LuCase lu_cases[] = {
    // Scales 1/4, 1/2, 1/8: step 1 takes row 2 (scaled 1) over row 3 (largest |a|, scaled 1/2);
    // step 2 compares 1.5/4 with 4/8 and exchanges rows 2 and 3, multiplier 1/2 included.
    {"two exchanges", {{1, 2, 4}, {2, 1, 1}, {4, 6, 8}}, {{2, 1, 1}, {2, 4, 6}, {0.5, 0.375, 1.25}}, {2, 3, 3}, 1},
    // Scaled candidates 1/4, 1/2, 1/2: the first of the two equal maxima wins.
    {"first maximum wins", {{1, 4, 0}, {1, 2, 0}, {2, 4, 1}}, {{1, 2, 0}, {1, 2, 0}, {2, 0, 1}}, {2, 2, 3}, -1},
    {"scaling decides", {{2, 1000}, {1, 1}}, {{1, 1}, {2, 998}}, {2, 2}, -1},
    {"no exchange", {{4, 1}, {1, 2}}, {{4, 1}, {0.25, 1.75}}, {1, 2}, 1},
    {"order 1", {{5}}, {{5}}, {1}, 1},
};

TYPED_TEST(PmatTypedTest, ScaledPivotingMovesWholeRows) {
  using T = TypeParam;
  for (const LuCase& c : lu_cases) {
    SCOPED_TRACE(c.what);
    auto a = matrix<T>(c.a);
    const auto m = a.extent(1);
    eqa::array<int, 1> ipiv(m);
    T d(7);
    bool ff = true;
    CoutCapture out;
    pmat::ldum(a, ipiv, d, ff);
    EXPECT_FALSE(ff);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(d, T(c.d));
    for (eqa::index i = 1; i <= m; ++i) {
      EXPECT_EQ(ipiv(i), c.ipiv[i - 1]) << "i=" << i;
      for (eqa::index j = 1; j <= m; ++j) EXPECT_EQ(a(i, j), T(c.factors[i - 1][j - 1])) << i << "," << j;
    }
  }
}

TEST(PmatLuTest, ComplexPivotByScaledModulus) {
  // |0.5+0.5i| < |1|, but after scaling 0.707 beats 1/4: row 2 is the pivot row.  1/(0.5+0.5i) is
  // 1-i exactly, the multiplier 1-i and U(2,2) = 4i - (1-i) = -1+5i.
  eqa::array<cdouble, 2> a(2, 2);
  a(1, 1) = {1, 0};
  a(1, 2) = {0, 4};
  a(2, 1) = {0.5, 0.5};
  a(2, 2) = {1, 0};
  eqa::array<int, 1> ipiv(2);
  cdouble d;
  pmat::cldum(a, ipiv, d);
  EXPECT_EQ(ipiv(1), 2);
  EXPECT_EQ(ipiv(2), 2);
  EXPECT_EQ(d, cdouble(-1, 0));
  EXPECT_EQ(a(1, 1), cdouble(0.5, 0.5));
  EXPECT_EQ(a(1, 2), cdouble(1, 0));
  EXPECT_EQ(a(2, 1), cdouble(1, -1));
  EXPECT_EQ(a(2, 2), cdouble(-1, 5));
}

struct FailureCase {
  const char* what;
  rows_t a;
  int row;         // the vanishing row, or 0
  int rank;        // the rank of a singular pivot, when row == 0
  rows_t left;     // a as the factorisation leaves it
  std::vector<int> ipiv;  // empty: not set
};

const FailureCase failure_cases[] = {
    // Tie at step 1 (1/2 against 2/4): row 1 stays, multiplier 2, the last pivot 4 - 2*2 = 0.
    {"tie then zero last pivot", {{1, 2}, {2, 4}}, 0, 1, {{1, 2}, {2, 0}}, {1, 2}},
    {"zero first pivot", {{0, 1}, {0, 2}}, 0, 0, {{0, 1}, {0, 2}}, {1, 2}},
    {"zero pivot at step 2", {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}, 0, 1, {{1, 1, 1}, {1, 0, 1}, {1, 0, 2}}, {1, 2, 3}},
    {"zero row found before elimination", {{1, 1, 1}, {1, 1, 2}, {0, 0, 0}}, 3, 0,
     {{1, 1, 1}, {1, 1, 2}, {0, 0, 0}}, {}},
    {"first zero row reported", {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}, 2, 0, {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}, {}},
    {"order 1 zero", {{0}}, 1, 0, {{0}}, {}},
};

TYPED_TEST(PmatTypedTest, FailuresWriteTheirLinesAndLeaveThePartialState) {
  using T = TypeParam;
  for (const FailureCase& c : failure_cases) {
    SCOPED_TRACE(c.what);
    auto a = matrix<T>(c.a);
    const auto m = a.extent(1);
    eqa::array<int, 1> ipiv(m);
    ipiv.fill(-9);
    T d(7);
    bool ff = false;
    CoutCapture out;
    pmat::ldum(a, ipiv, d, ff);
    EXPECT_TRUE(ff);
    std::string want;
    if (c.row > 0) {
      want = std::string(texts<T>::vanishing) + "     " + std::to_string(c.row) + " of matrix vanishes\n";
    } else {
      want = std::string(texts<T>::failure) + " matrix singular, rank=  " + std::to_string(c.rank) + "\n";
    }
    EXPECT_EQ(out.str(), want);
    for (eqa::index i = 1; i <= m; ++i) {
      for (eqa::index j = 1; j <= m; ++j) EXPECT_EQ(a(i, j), T(c.left[i - 1][j - 1])) << i << "," << j;
      EXPECT_EQ(ipiv(i), c.ipiv.empty() ? -9 : c.ipiv[i - 1]) << "i=" << i;
    }
    EXPECT_EQ(d, c.ipiv.empty() ? T(7) : T(1));
  }
}

TYPED_TEST(PmatTypedTest, OrderZeroSucceedsAndTouchesNothing) {
  using T = TypeParam;
  eqa::array<T, 2> a(0, 0);
  eqa::array<int, 1> ipiv(0);
  T d(7);
  bool ff = true;
  CoutCapture out;
  pmat::ldum(a, ipiv, d, ff);
  EXPECT_FALSE(ff);
  EXPECT_EQ(d, T(1));
  ff = true;
  pmat::inv(a.v(), ff);
  EXPECT_FALSE(ff);
  EXPECT_EQ(out.str(), "");
}

// ---------------------------------------------------------------------------------------------
// Inverse

TYPED_TEST(PmatTypedTest, InverseOfKnownMatrices) {
  using T = TypeParam;
  struct Case {
    const char* what;
    rows_t a, inverse;  // inverses exact, from sympy
  };
  const Case cases[] = {
      {"no exchange", {{4, 1}, {1, 2}}, {{2.0 / 7, -1.0 / 7}, {-1.0 / 7, 4.0 / 7}}},
      {"order 1", {{5}}, {{0.2}}},
      {"two exchanges", {{1, 2, 4}, {2, 1, 1}, {4, 6, 8}}, {{0.2, 0.8, -0.2}, {-1.2, -0.8, 0.7}, {0.8, 0.2, -0.3}}},
      {"exchange, unimodular", {{1, 4, 0}, {1, 2, 0}, {2, 4, 1}}, {{-1, 2, 0}, {0.5, -0.5, 0}, {0, -2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = matrix<T>(c.a);
    pmat::inv(a.v());
    for (eqa::index i = 1; i <= a.extent(1); ++i)
      for (eqa::index j = 1; j <= a.extent(1); ++j)
        EXPECT_LE(std::abs(a(i, j) - T(c.inverse[i - 1][j - 1])), 8 * eps<T>()) << i << "," << j;
  }
}

template <class T>
T random_entry(std::mt19937_64& gen) {
  std::uniform_real_distribution<double> u(-1, 1);
  if constexpr (std::is_same_v<T, cdouble>) {
    const double re = u(gen);
    return {re, u(gen)};
  } else {
    return T(u(gen));
  }
}

// ||A X - B|| / (||A|| ||X||) in the max-row-sum norm, accumulated in long double; A is m x p,
// X p x n and B m x n.
template <class T>
long double normalised_residual(eqa::view<const T, 2> a, eqa::view<const T, 2> x, eqa::view<const T, 2> b) {
  using L = std::conditional_t<std::is_same_v<T, cdouble>, std::complex<long double>, long double>;
  const auto m = a.extent(1), p = a.extent(2), n = x.extent(2);
  long double res = 0, na = 0, nx = 0;
  for (eqa::index i = 1; i <= m; ++i) {
    long double rr = 0, ra = 0;
    for (eqa::index j = 1; j <= n; ++j) {
      L s = -L(b(i, j));
      for (eqa::index k = 1; k <= p; ++k) s += L(a(i, k)) * L(x(k, j));
      rr += std::abs(s);
    }
    for (eqa::index k = 1; k <= p; ++k) ra += std::abs(L(a(i, k)));
    res = std::max(res, rr);
    na = std::max(na, ra);
  }
  for (eqa::index k = 1; k <= p; ++k) {
    long double rx = 0;
    for (eqa::index j = 1; j <= n; ++j) rx += std::abs(L(x(k, j)));
    nx = std::max(nx, rx);
  }
  return res / (na * nx);
}

// The same with B = I.
template <class T>
long double normalised_residual(eqa::view<const T, 2> a, eqa::view<const T, 2> x) {
  const auto m = a.extent(1);
  eqa::array<T, 2> identity(m, m);
  for (eqa::index i = 1; i <= m; ++i) identity(i, i) = T(1);
  return normalised_residual<T>(a, x, identity);
}

TYPED_TEST(PmatTypedTest, TimesInverseIsIdentity) {
  using T = TypeParam;
  std::mt19937_64 gen(20240611);
  for (const int m : {1, 2, 3, 4, 7, 8, 9, 16, 40}) {
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE(testing::Message() << "m=" << m << " trial=" << trial);
      eqa::array<T, 2> a(m, m);
      for (eqa::index j = 1; j <= m; ++j)
        for (eqa::index i = 1; i <= m; ++i) a(i, j) = random_entry<T>(gen);
      eqa::array<T, 2> x = a;
      bool ff = true;
      CoutCapture out;
      pmat::inv(x.v(), ff);
      ASSERT_FALSE(ff);
      EXPECT_EQ(out.str(), "");
      EXPECT_LE(normalised_residual<T>(a, x), 4.0L * m * eps<T>());
    }
  }
}

TEST(PmatInverseTest, ViewsAreIndexedFromOne) {
  // A section with other lower bounds is the same matrix to the routines.
  eqa::array<double, 2> a({0, 2}, {0, 2});
  const rows_t rows = {{1, 4, 0}, {1, 2, 0}, {2, 4, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a(i, j) = rows[i][j];
  pmat::dinvmt(a);
  const rows_t inverse = {{-1, 2, 0}, {0.5, -0.5, 0}, {0, -2, 1}};  // exact in binary, by sympy
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a(i, j), inverse[i][j]) << i << "," << j;
}

TEST(PmatInverseTest, SmallInversesDoNotAllocate) {
  std::mt19937_64 gen(7);
  for (const int m : {2, 8}) {
    SCOPED_TRACE(m);
    eqa::array<double, 2> a(m, m);
    for (eqa::index j = 1; j <= m; ++j)
      for (eqa::index i = 1; i <= m; ++i) a(i, j) = random_entry<double>(gen);
    eqa::array<int, 2> k(m, m);
    for (eqa::index i = 1; i <= m; ++i) k(i, i) = 1;
    const eqa::view<double, 2> av = a;
    const eqa::view<int, 2> kv = k;
    bool ff = true;
    const long before = allocations;
    pmat::dinvmt(av);
    pmat::iinvf(kv, ff);
    EXPECT_EQ(allocations, before);
    EXPECT_FALSE(ff);
  }
}

TEST(PmatInverseTest, ChainWritesInnermostFirst) {
  struct Case {
    const char* what;
    std::function<void(bool&)> call;
    const char* out;
  };
  const Case cases[] = {
      {"sinvmtf",
       [](bool& ff) {
         auto a = matrix<float>({{1, 2}, {2, 4}});
         pmat::sinvmtf(a, ff);
       },
       " failure in sldumf:\n matrix singular, rank=  1\n In sinvmtf; failed call to sldumf\n"},
      {"dinvmtf",
       [](bool& ff) {
         auto a = matrix<double>({{1, 1}, {0, 0}});
         pmat::dinvmtf(a, ff);
       },
       "In dldumf;  row      2 of matrix vanishes\n In dinvmtf; failed call to dldumf\n"},
      {"cinvmtf",
       [](bool& ff) {
         auto a = matrix<cdouble>({{0, 1}, {0, 2}});
         pmat::cinvmtf(a, ff);
       },
       " Failure in cldumf:\n matrix singular, rank=  0\n In cinvmtf; failed call to cldumf\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ff = false;
    CoutCapture out;
    c.call(ff);
    EXPECT_TRUE(ff);
    EXPECT_EQ(out.str(), c.out);
  }
}

TEST(PmatInverseTest, IntegerInverse) {
  constexpr int n = 1 << 20;  // its square does not fit in an int
  struct Case {
    const char* what;
    std::vector<std::vector<int>> a, want;
    bool ff;
    const char* out;
  };
  const Case cases[] = {
      {"integral", {{2, 1}, {1, 1}}, {{1, -1}, {-1, 2}}, false, ""},
      {"halves rounded away from zero", {{2, 0}, {0, 2}}, {{1, 0}, {0, 1}}, true, ""},
      {"negative halves", {{-2, 0}, {0, 2}}, {{-1, 0}, {0, 1}}, true, ""},
      {"singular", {{1, 2}, {2, 4}}, {{1, 2}, {2, 4}}, true,
       " Failure in dldumf:\n matrix singular, rank=  1\n In dinvmtf; failed call to dldumf\n"},
      {"zero row", {{1, 2}, {0, 0}}, {{1, 2}, {0, 0}}, true,
       "In dldumf;  row      2 of matrix vanishes\n In dinvmtf; failed call to dldumf\n"},
      // inverse(1,3) = n*n and -n*n: not representable, stored at the ends of the range.
      {"entry above int range", {{1, n, 0}, {0, 1, n}, {0, 0, 1}}, {{1, -n, INT_MAX}, {0, 1, -n}, {0, 0, 1}}, true, ""},
      {"entry below int range", {{1, -n, 0}, {0, 1, n}, {0, 0, 1}}, {{1, n, INT_MIN}, {0, 1, -n}, {0, 0, 1}}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto m = static_cast<eqa::index>(c.a.size());
    eqa::array<int, 2> k(m, m);
    for (eqa::index i = 1; i <= m; ++i)
      for (eqa::index j = 1; j <= m; ++j) k(i, j) = c.a[i - 1][j - 1];
    bool ff = !c.ff;
    CoutCapture out;
    pmat::inv(k.v(), ff);
    EXPECT_EQ(ff, c.ff);
    EXPECT_EQ(out.str(), c.out);
    for (eqa::index i = 1; i <= m; ++i)
      for (eqa::index j = 1; j <= m; ++j) EXPECT_EQ(k(i, j), c.want[i - 1][j - 1]) << i << "," << j;
  }
}

// ---------------------------------------------------------------------------------------------
// Exchange

TYPED_TEST(PmatTypedTest, SwapExchangesContents) {
  using T = TypeParam;
  auto v = matrix<T>({{1, 4}, {2, 5}, {3, 6}});  // columns (1,2,3) and (4,5,6)
  pmat::swpvv(v.template section<2>(1), v.template section<2>(2));
  const auto w = matrix<T>({{4, 1}, {5, 2}, {6, 3}});
  EXPECT_TRUE(v == w);
  // Rows are strided views.
  pmat::swpvv(v.template section<1>(1), v.template section<1>(3));
  const auto r = matrix<T>({{6, 3}, {5, 2}, {4, 1}});
  EXPECT_TRUE(v == r);
}

// ---------------------------------------------------------------------------------------------
// Linear solves

TYPED_TEST(PmatTypedTest, SolvesOfKnownSystems) {
  using T = TypeParam;
  // a = [[2, 1], [1, 3]]: no exchange (scaled candidates 1 and 1/3), factors [[2, 1], [0.5, 2.5]]
  // exactly, and x = (0.8, 1.4) to within rounding.
  auto a = matrix<T>({{2, 1}, {1, 3}});
  auto b = matrix<T>({{3}, {5}});
  pmat::inv(a.v(), b.template section<2>(1));
  EXPECT_TRUE(a == matrix<T>({{2, 1}, {0.5, 2.5}}));
  EXPECT_LE(std::abs(b(1, 1) - T(0.8)), 2 * eps<T>());
  EXPECT_LE(std::abs(b(2, 1) - T(1.4)), 2 * eps<T>());

  // a = [[0, 1], [1, 0]]: row 2 is the pivot row (scaled 1 against 0), ipiv = (2, 2), and the
  // forward pass exchanges b(1) and b(2) before anything else.
  auto e = matrix<T>({{0, 1}, {1, 0}});
  eqa::array<int, 1> ipiv(2);
  T d;
  pmat::ldum(e, ipiv, d);
  EXPECT_EQ(ipiv(1), 2);
  EXPECT_EQ(ipiv(2), 2);
  auto u = matrix<T>({{2}, {3}});
  pmat::udlmm(e, u.template section<2>(1), ipiv);
  EXPECT_TRUE(u == matrix<T>({{3}, {2}}));
  auto w = matrix<T>({{0, 1}, {1, 0}});
  u = matrix<T>({{2, 20}, {3, 30}});
  bool ff = true;
  pmat::inv(w.v(), u.v(), ff);
  EXPECT_FALSE(ff);
  EXPECT_TRUE(u == matrix<T>({{3, 30}, {2, 20}}));
}

TYPED_TEST(PmatTypedTest, BackSubstitutionDividesOnlyTheLastRow) {
  using T = TypeParam;
  // With a = 3 I both rows have the pivot 3, but the last row is divided by it and the first
  // multiplied by its reciprocal; for 5 the two differ in the last bit in every element type.
  const T by_division = T(5) / T(3), by_reciprocal = T(5) * (T(1) / T(3));
  ASSERT_NE(by_division, by_reciprocal);
  auto a = matrix<T>({{3, 0}, {0, 3}});
  auto b = matrix<T>({{5}, {5}});
  pmat::inv(a.v(), b.template section<2>(1));
  EXPECT_EQ(b(1, 1), by_reciprocal);
  EXPECT_EQ(b(2, 1), by_division);
}

TYPED_TEST(PmatTypedTest, SolveFailuresLeaveTheRightHandSide) {
  using T = TypeParam;
  // The tie case: rank 1 at the last pivot.  Then a zero row, found before any elimination.
  const std::string tie = std::string(texts<T>::failure) + " matrix singular, rank=  1\n";
  const std::string row = std::string(texts<T>::vanishing) + "     2 of matrix vanishes\n";
  const std::string x = texts<T>::letter;
  const std::string mmtf = "In " + x + "linmmtf; failed call to " + x + "ldumf\n";
  const std::string mvtf = "In " + x + "linmvtf; failed call to " + x + "ldumf\n";
  struct Case {
    rows_t a, left;
    std::string lines;
  };
  const Case cases[] = {{{{1, 2}, {2, 4}}, {{1, 2}, {2, 0}}, tie}, {{{1, 1}, {0, 0}}, {{1, 1}, {0, 0}}, row}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto a = matrix<T>(c.a);
    auto b = matrix<T>({{3, 4}, {5, 6}});
    bool ff = false;
    {
      CoutCapture out;
      pmat::inv(a.v(), b.v(), ff);
      EXPECT_EQ(out.str(), c.lines + mmtf);
    }
    EXPECT_TRUE(ff);
    EXPECT_TRUE(a == matrix<T>(c.left));
    EXPECT_TRUE(b == matrix<T>({{3, 4}, {5, 6}}));
    a = matrix<T>(c.a);
    ff = false;
    {
      CoutCapture out;
      pmat::inv(a.v(), b.template section<2>(2), ff);
      EXPECT_EQ(out.str(), c.lines + mvtf);
    }
    EXPECT_TRUE(ff);
    EXPECT_TRUE(b == matrix<T>({{3, 4}, {5, 6}}));
  }
}

TYPED_TEST(PmatTypedTest, EmptySystemsTouchNothing) {
  using T = TypeParam;
  // m = 0: nothing to factorise and no last pivot to divide by, whatever the number of columns.
  eqa::array<T, 2> a(0, 0), b(0, 3);
  eqa::array<T, 1> v(0);
  eqa::array<int, 1> ipiv(0);
  CoutCapture out;
  bool ff = true;
  pmat::inv(a.v(), b.v(), ff);
  EXPECT_FALSE(ff);
  ff = true;
  pmat::inv(a.v(), v.v(), ff);
  EXPECT_FALSE(ff);
  pmat::inv(a.v(), b.v());
  pmat::inv(a.v(), v.v());
  pmat::udlmm(a, b.v(), ipiv);
  pmat::udlmm(a, v.v(), ipiv);
  EXPECT_EQ(out.str(), "");
}

TYPED_TEST(PmatTypedTest, SolveWithIdentityGivesTheInverseAndNoColumnsOnlyFactorises) {
  using T = TypeParam;
  const rows_t rows = {{1, 2, 4}, {2, 1, 1}, {4, 6, 8}};  // two exchanges
  auto a = matrix<T>(rows);
  auto b = matrix<T>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  pmat::inv(a.v(), b.v());
  const rows_t inverse = {{0.2, 0.8, -0.2}, {-1.2, -0.8, 0.7}, {0.8, 0.2, -0.3}};  // sympy
  for (eqa::index i = 1; i <= 3; ++i)
    for (eqa::index j = 1; j <= 3; ++j)
      EXPECT_LE(std::abs(b(i, j) - T(inverse[i - 1][j - 1])), 8 * eps<T>()) << i << "," << j;

  auto f = matrix<T>(rows);
  eqa::array<T, 2> none(3, 0);
  pmat::inv(f.v(), none.v());
  auto g = matrix<T>(rows);
  eqa::array<int, 1> ipiv(3);
  T d;
  pmat::ldum(g, ipiv, d);
  EXPECT_TRUE(f == g);
}

TYPED_TEST(PmatTypedTest, FactorsOnceSolveManyTimes) {
  using T = TypeParam;
  std::mt19937_64 gen(41);
  constexpr int m = 6;
  eqa::array<T, 2> a(m, m);
  for (eqa::index j = 1; j <= m; ++j)
    for (eqa::index i = 1; i <= m; ++i) a(i, j) = random_entry<T>(gen);
  eqa::array<T, 2> lu = a;
  eqa::array<int, 1> ipiv(m);
  T d;
  pmat::ldum(lu, ipiv, d);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    eqa::array<T, 1> u(m);
    for (eqa::index i = 1; i <= m; ++i) u(i) = random_entry<T>(gen);
    eqa::array<T, 1> v = u;
    eqa::array<T, 2> fresh = a;
    pmat::udlmm(lu, u.v(), ipiv);
    pmat::inv(fresh.v(), v.v());
    EXPECT_TRUE(u == v);  // the same operations in the same order
    EXPECT_TRUE(fresh == lu);
  }
}

TEST(PmatSolveTest, BoundsOtherThanOne) {
  // A bordered system indexed from 0: [[0, 1, 1], [1, -1, 0], [1, 0, -2]] s = (0, 1, 7) has the
  // solution (3, 2, -2), found exactly (pivots 1, 1, -3; the last one divides 6).
  eqa::array<double, 2> g({0, 2}, {0, 2});
  eqa::array<double, 1> h({0, 2});
  const rows_t rows = {{0, 1, 1}, {1, -1, 0}, {1, 0, -2}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g(i, j) = rows[i][j];
  h(0) = 0;
  h(1) = 1;
  h(2) = 7;
  pmat::inv(g.v(), h.v());
  EXPECT_EQ(h(0), 3);
  EXPECT_EQ(h(1), 2);
  EXPECT_EQ(h(2), -2);
}

// The largest normalised residual over the orders 1..12 for each element type, for the record.
// Every bound below is 2 m eps: a wrong index or a lost term gives residuals of order 1.
template <class T>
void report(const char* what, long double worst) {
  std::printf("%s, %s: max over orders 1..12 = %.3Lg eps\n", what,
              std::is_same_v<T, float>    ? "float"
              : std::is_same_v<T, double> ? "double"
                                          : "complex",
              worst / eps<T>());
}

TYPED_TEST(PmatTypedTest, RandomSystemsHaveSmallResiduals) {
  using T = TypeParam;
  std::mt19937_64 gen(1141);
  long double worst = 0;
  for (int m = 1; m <= 12; ++m) {
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE(testing::Message() << "m=" << m << " trial=" << trial);
      eqa::array<T, 2> a(m, m), b(m, 3);
      for (eqa::index j = 1; j <= m; ++j)
        for (eqa::index i = 1; i <= m; ++i) a(i, j) = random_entry<T>(gen);
      for (eqa::index j = 1; j <= 3; ++j)
        for (eqa::index i = 1; i <= m; ++i) b(i, j) = random_entry<T>(gen);
      eqa::array<T, 2> lu = a, x = b, lv = a, xv = b;
      pmat::inv(lu.v(), x.v());
      pmat::inv(lv.v(), xv.template section<2>(2));
      const long double r = normalised_residual<T>(a, x, b);
      const long double rv = normalised_residual<T>(a, xv.v().sub(2, 2, 2, 1), b.v().sub(2, 2, 2, 1));
      EXPECT_LE(r, 2 * m * eps<T>());
      EXPECT_LE(rv, 2 * m * eps<T>());
      worst = std::max({worst, r, rv});
    }
  }
  report<T>("linear solves, |A x - b| / (|A| |x|)", worst);
}

// ---------------------------------------------------------------------------------------------
// Symmetric factorisations and triangular matrices (real element types only)

template <class T>
class PmatRealTest : public testing::Test {};
using RealTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(PmatRealTest, RealTypes);

// The lower triangle of rows, with NaN above the diagonal: those entries must never be read.
template <class T>
eqa::array<T, 2> lower(const rows_t& rows) {
  auto a = matrix<T>(rows);
  for (eqa::index j = 2; j <= a.extent(2); ++j)
    for (eqa::index i = 1; i < j; ++i) a(i, j) = std::numeric_limits<T>::quiet_NaN();
  return a;
}

// b is unit lower triangular (or just lower triangular) with exact zeros above the diagonal.
template <class T>
void expect_lower(const eqa::array<T, 2>& b, bool unit) {
  for (eqa::index j = 1; j <= b.extent(2); ++j) {
    for (eqa::index i = 1; i < j; ++i) EXPECT_EQ(b(i, j), T(0)) << i << "," << j;
    if (unit) {
      EXPECT_EQ(b(j, j), T(1)) << j;
    }
  }
}

TYPED_TEST(PmatRealTest, FactorisationsOfKnownMatrices) {
  using T = TypeParam;
  struct Case {
    const char* what;
    rows_t a;
    rows_t chol;  // empty: not positive definite
    rows_t b;
    std::vector<double> d;
  };
  const Case cases[] = {
      {"positive definite", {{4, 2}, {2, 3}}, {{2, 0}, {1, 1.4142135623730951}}, {{1, 0}, {0.5, 1}}, {4, 2}},
      {"indefinite", {{1, 2}, {2, 1}}, {}, {{1, 0}, {2, 1}}, {1, -3}},
      {"order 3",
       {{4, 2, -2}, {2, 10, 2}, {-2, 2, 5}},
       {{2, 0, 0}, {1, 3, 0}, {-1, 1, 1.7320508075688772}},
       {{1, 0, 0}, {0.5, 1, 0}, {-0.5, 1.0 / 3, 1}},
       {4, 9, 3}},
      {"order 1", {{9}}, {{3}}, {{1}}, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = lower<T>(c.a);
    const auto m = a.extent(1);
    if (!c.chol.empty()) {
      eqa::array<T, 2> b(m, m);
      b.fill(T(7));
      bool ff = true;
      CoutCapture out;
      pmat::l1lm(a, b.v(), ff);
      EXPECT_FALSE(ff);
      EXPECT_EQ(out.str(), "");
      for (eqa::index i = 1; i <= m; ++i)
        for (eqa::index j = 1; j <= m; ++j)
          EXPECT_NEAR(b(i, j), T(c.chol[i - 1][j - 1]), 2 * eps<T>()) << i << "," << j;
      expect_lower(b, false);
    }
    eqa::array<T, 2> b(m, m);
    eqa::array<T, 1> d(m);
    b.fill(T(7));
    bool ff = true;
    CoutCapture out;
    pmat::ldlm(a, b.v(), d.v(), ff);
    EXPECT_FALSE(ff);
    EXPECT_EQ(out.str(), "");
    for (eqa::index i = 1; i <= m; ++i) {
      EXPECT_NEAR(d(i), T(c.d[i - 1]), 8 * eps<T>()) << i;
      for (eqa::index j = 1; j <= m; ++j)
        EXPECT_NEAR(b(i, j), T(c.b[i - 1][j - 1]), eps<T>()) << i << "," << j;
    }
    expect_lower(b, true);
  }
}

TYPED_TEST(PmatRealTest, FactorisationsMultiplyByTheReciprocalPivot) {
  using T = TypeParam;
  const T by_reciprocal = T(5) * (T(1) / T(3));
  ASSERT_NE(by_reciprocal, T(5) / T(3));
  const auto a = lower<T>({{9, 0}, {5, 10}});  // Cholesky pivot 3
  eqa::array<T, 2> b(2, 2);
  pmat::l1lm(a, b.v());
  EXPECT_EQ(b(2, 1), by_reciprocal);
  const auto a3 = lower<T>({{3, 0}, {5, 10}});  // LDL^T pivot 3
  eqa::array<T, 1> d(2);
  pmat::ldlm(a3, b.v(), d.v());
  EXPECT_EQ(b(2, 1), by_reciprocal);

  // The LDL^T workspace above the diagonal holds t itself, as formed, and not t r d(j), which
  // differs from it by rounding: with non-dyadic entries the later pivots and multipliers, built
  // from the workspace, show its bits.  The bits are those of a literal transcription of the
  // documented steps into Python on IEEE doubles (and on singles, each result rounded to single);
  // with the workspace stored as t r d(j), b(3, 2), b(4, 2), b(4, 3), d(2), d(3) and d(4) change.
  struct Bits {
    double b[6];  // b(2, 1), b(3, 1), b(3, 2), b(4, 1), b(4, 2), b(4, 3)
    double d[4];
  };
  const Bits single{
      {0x1.762762p-1, -0x1.276276p-1, 0x1.79ef02p+1, 0x1.13b13cp-2, -0x1.7e2e1ap+0, -0x1.8d1378p+0},
      {0x1.4cccccp+1, 0x1.9f81fcp-1, -0x1.ab8e7p+1, 0x1.047312p+3}};
  const Bits dbl{{0x1.7627627627626p-1, -0x1.2762762762762p-1, 0x1.79ef03a3ca9d8p+1, 0x1.13b13b13b13bp-2,
                  -0x1.7e2e1ab1232fp+0, -0x1.8d137802531b5p+0},
                 {0x1.4cccccccccccdp+1, 0x1.9f81f81f81f86p-1, -0x1.ab8e701b2d5fcp+1, 0x1.047311b9ae0eap+3}};
  const Bits& want = std::is_same_v<T, float> ? single : dbl;
  const auto a4 =
      lower<T>({{2.6, 1.9, -1.5, 0.7}, {1.9, 2.2, 1.3, -0.7}, {-1.5, 1.3, 4.6, 1.2}, {0.7, -0.7, 1.2, 2.1}});
  eqa::array<T, 2> b4(4, 4);
  eqa::array<T, 1> d4(4);
  pmat::ldlm(a4, b4.v(), d4.v());
  for (eqa::index i = 2, k = 0; i <= 4; ++i)
    for (eqa::index j = 1; j < i; ++j, ++k) EXPECT_EQ(b4(i, j), T(want.b[k])) << i << "," << j;
  for (eqa::index i = 1; i <= 4; ++i) EXPECT_EQ(d4(i), T(want.d[i - 1])) << i;
}

TYPED_TEST(PmatRealTest, FactorisationFailuresLeaveThePartialState) {
  using T = TypeParam;
  const bool single = std::is_same_v<T, float>;
  const std::string chol =
      single ? "sL1Lmf detects nonpositive a, rank=" : "dL1LMF detects nonpositive A, rank=";
  const std::string ldl = single ? "In sldlmf; singularity of matrix detected\nRank of matrix: "
                                 : "In dldlmf; singularity of matrix detected\nRank of matrix: ";
  constexpr double x = 7;  // an entry not written
  struct Case {
    const char* what;
    bool cholesky;
    rows_t a;
    int rank;
    rows_t b;
    std::vector<double> d;
  };
  const Case cases[] = {
      // s = 1 - 2*2 at step 2; column 1 is final.
      {"cholesky, indefinite", true, {{1, 2}, {2, 1}}, 1, {{1, x}, {2, x}}, {}},
      {"cholesky, zero", true, {{0}}, 0, {{x}}, {}},
      // s = 2 - (1 + 1) = 0 at step 3.
      {"cholesky, semidefinite",
       true,
       {{1, 1, 1}, {1, 2, 2}, {1, 2, 2}},
       2,
       {{1, 0, x}, {1, 1, x}, {1, 1, x}},
       {}},
      // Nonsingular, but the first leading pivot vanishes.
      {"ldlt, zero first pivot", false, {{0, 1}, {1, 0}}, 0, {{1, x}, {x, x}}, {0, x}},
      // d(2) = 1 - 1*1 = 0; b(1, 2) = L(2,1) d(1) and b(1, 3) = L(3,1) d(1) remain above the diagonal.
      {"ldlt, zero second pivot",
       false,
       {{1, 1, 2}, {1, 1, 3}, {2, 3, 5}},
       1,
       {{1, 1, 2}, {1, 1, x}, {2, x, x}},
       {1, 0, x}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = lower<T>(c.a);
    const auto m = a.extent(1);
    eqa::array<T, 2> b(m, m);
    eqa::array<T, 1> d(m);
    b.fill(T(x));
    d.fill(T(x));
    bool ff = false;
    CoutCapture out;
    if (c.cholesky) {
      pmat::l1lm(a, b.v(), ff);
      EXPECT_EQ(out.str(), chol + "     " + std::to_string(c.rank) + "\n");
    } else {
      pmat::ldlm(a, b.v(), d.v(), ff);
      EXPECT_EQ(out.str(), ldl + "     " + std::to_string(c.rank) + "\n");
      for (eqa::index i = 1; i <= m; ++i) EXPECT_EQ(d(i), T(c.d[i - 1])) << i;
    }
    EXPECT_TRUE(ff);
    EXPECT_TRUE(b == matrix<T>(c.b));
  }
}

// Random symmetric matrices of orders 1..12 with NaN above the diagonal: positive definite
// ones, M M^T + I, for the Cholesky factor, and indefinite ones, diagonally dominant with
// diagonal entries of either sign, for L D L^T.  The factors must reproduce a, and the Cholesky factor with
// the two triangular solves must solve a x = u.
TYPED_TEST(PmatRealTest, RandomFactorisationsReproduceTheMatrix) {
  using T = TypeParam;
  std::mt19937_64 gen(1142);
  long double worst_chol = 0, worst_ldl = 0, worst_solve = 0;
  for (int m = 1; m <= 12; ++m) {
    for (int trial = 0; trial < 10; ++trial) {
      SCOPED_TRACE(testing::Message() << "m=" << m << " trial=" << trial);
      eqa::array<T, 2> mm(m, m), spd(m, m), sym(m, m);
      for (eqa::index j = 1; j <= m; ++j)
        for (eqa::index i = 1; i <= m; ++i) mm(i, j) = random_entry<T>(gen);
      for (eqa::index j = 1; j <= m; ++j) {
        for (eqa::index i = j; i <= m; ++i) {
          long double s = i == j ? 1 : 0;
          for (eqa::index k = 1; k <= m; ++k) s += static_cast<long double>(mm(i, k)) * mm(j, k);
          spd(i, j) = spd(j, i) = static_cast<T>(s);
          sym(i, j) = sym(j, i) = random_entry<T>(gen);
        }
        sym(j, j) = sym(j, j) + T(j % 2 == 0 ? m + 1 : -(m + 1));  // dominant, so no growth
      }
      eqa::array<T, 2> spd_lower = spd, sym_lower = sym;
      for (eqa::index j = 2; j <= m; ++j)
        for (eqa::index i = 1; i < j; ++i)
          spd_lower(i, j) = sym_lower(i, j) = std::numeric_limits<T>::quiet_NaN();

      eqa::array<T, 2> b(m, m), bt(m, m), dbt(m, m);
      pmat::l1lm(spd_lower, b.v());
      expect_lower(b, false);
      for (eqa::index i = 1; i <= m; ++i)
        for (eqa::index j = 1; j <= m; ++j) bt(j, i) = b(i, j);
      const long double rc = normalised_residual<T>(b, bt, spd);
      EXPECT_LE(rc, 2 * m * eps<T>());

      eqa::array<T, 2> u(m, 1);
      for (eqa::index i = 1; i <= m; ++i) u(i, 1) = random_entry<T>(gen);
      eqa::array<T, 2> x = u;
      pmat::invl(b, x.template section<2>(1));
      pmat::invu(b, x.template section<2>(1));
      const long double rs = normalised_residual<T>(spd, x, u);
      EXPECT_LE(rs, 2 * m * eps<T>());

      eqa::array<T, 1> d(m);
      pmat::ldlm(sym_lower, b.v(), d.v());
      expect_lower(b, true);
      for (eqa::index i = 1; i <= m; ++i)
        for (eqa::index j = 1; j <= m; ++j) dbt(j, i) = d(j) * b(i, j);
      const long double rl = normalised_residual<T>(b, dbt, sym);
      EXPECT_LE(rl, 2 * m * eps<T>());

      worst_chol = std::max(worst_chol, rc);
      worst_ldl = std::max(worst_ldl, rl);
      worst_solve = std::max(worst_solve, rs);
    }
  }
  report<T>("Cholesky, |B B^T - A| / |B|^2", worst_chol);
  report<T>("LDL^T, |B (D B^T) - A| / (|B| |D B^T|)", worst_ldl);
  report<T>("Cholesky solve with linlv and linuv, |A x - u| / (|A| |x|)", worst_solve);
}

TYPED_TEST(PmatRealTest, TriangularInversesOfKnownMatrices) {
  using T = TypeParam;
  struct Case {
    const char* what;
    rows_t a, inverse;  // lower triangles; inverses from sympy
  };
  const Case cases[] = {
      {"order 3",
       {{2, 0, 0}, {1, 3, 0}, {4, 5, 6}},
       {{0.5, 0, 0}, {-1.0 / 6, 1.0 / 3, 0}, {-7.0 / 36, -5.0 / 18, 1.0 / 6}}},
      {"upper triangle ignored", {{2, 7}, {1, 3}}, {{0.5, 0}, {-1.0 / 6, 1.0 / 3}}},
      {"order 1", {{4}}, {{0.25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // NaN in place of the zeros above the diagonal of l and below that of u, its transpose.
    auto l = matrix<T>(c.a);
    const auto m = l.extent(1);
    eqa::array<T, 2> u(m, m);
    for (eqa::index i = 1; i <= m; ++i)
      for (eqa::index j = 1; j <= m; ++j) {
        if (i < j && l(i, j) == T(0)) l(i, j) = std::numeric_limits<T>::quiet_NaN();
        u(j, i) = l(i, j);
      }
    pmat::invl(l.v());
    pmat::invu(u.v());
    for (eqa::index i = 1; i <= m; ++i) {
      for (eqa::index j = 1; j <= m; ++j) {
        EXPECT_NEAR(l(i, j), T(c.inverse[i - 1][j - 1]), eps<T>()) << i << "," << j;
        EXPECT_EQ(u(j, i), l(i, j)) << i << "," << j;  // the same operations on the transpose
      }
    }
    if (m == 1) {
      EXPECT_EQ(l(1, 1), T(0.25));
    }
  }
}

TYPED_TEST(PmatRealTest, TriangularSolves) {
  using T = TypeParam;
  const auto a = lower<T>({{2, 0}, {1, 3}});
  eqa::array<T, 1> u(2);
  u(1) = 2;
  u(2) = 7;
  pmat::invl(a, u.v());  // [[2, 0], [1, 3]] x = (2, 7)
  EXPECT_EQ(u(1), T(1));
  EXPECT_EQ(u(2), T(2));
  u(1) = 4;
  u(2) = 6;
  pmat::invu(a, u.v());  // [[2, 1], [0, 3]] x = (4, 6)
  EXPECT_EQ(u(1), T(1));
  EXPECT_EQ(u(2), T(2));

  // The Cholesky factor of [[4, 2], [2, 3]] solves it: (8, 7) -> (1.25, 1.5).
  eqa::array<T, 2> b(2, 2);
  pmat::l1lm(lower<T>({{4, 0}, {2, 3}}), b.v());
  u(1) = 8;
  u(2) = 7;
  pmat::invl(b, u.v());
  pmat::invu(b, u.v());
  EXPECT_NEAR(u(1), T(1.25), 4 * eps<T>());
  EXPECT_NEAR(u(2), T(1.5), 4 * eps<T>());

  // Both solves divide by the diagonal.
  const T by_division = T(5) / T(3);
  ASSERT_NE(by_division, T(5) * (T(1) / T(3)));
  const auto three = lower<T>({{3, 0}, {0, 3}});
  u(1) = 5;
  u(2) = 5;
  pmat::invl(three, u.v());
  EXPECT_EQ(u(1), by_division);
  EXPECT_EQ(u(2), by_division);
  u(1) = 5;
  u(2) = 5;
  pmat::invu(three, u.v());
  EXPECT_EQ(u(1), by_division);
  EXPECT_EQ(u(2), by_division);
}

TYPED_TEST(PmatRealTest, RandomTriangularInversesTimesTheMatrixAreTheIdentity) {
  using T = TypeParam;
  std::mt19937_64 gen(1143);
  long double worst = 0;
  for (int m = 1; m <= 12; ++m) {
    for (int trial = 0; trial < 10; ++trial) {
      SCOPED_TRACE(testing::Message() << "m=" << m << " trial=" << trial);
      // Unit-sized diagonal of either sign and entries below it in [-1, 1].
      eqa::array<T, 2> l(m, m), lt(m, m);
      for (eqa::index j = 1; j <= m; ++j) {
        for (eqa::index i = j; i <= m; ++i) l(i, j) = random_entry<T>(gen);
        l(j, j) = l(j, j) < 0 ? l(j, j) - T(1) : l(j, j) + T(1);
        for (eqa::index i = j; i <= m; ++i) lt(j, i) = l(i, j);
      }
      eqa::array<T, 2> x = l, y = lt;
      for (eqa::index j = 2; j <= m; ++j)
        for (eqa::index i = 1; i < j; ++i) x(i, j) = y(j, i) = std::numeric_limits<T>::quiet_NaN();
      pmat::invl(x.v());
      pmat::invu(y.v());
      expect_lower(x, false);
      for (eqa::index j = 1; j <= m; ++j)
        for (eqa::index i = j + 1; i <= m; ++i) EXPECT_EQ(y(i, j), T(0));
      const long double rl = normalised_residual<T>(x, l), ru = normalised_residual<T>(y, lt);
      EXPECT_LE(rl, 2 * m * eps<T>());
      EXPECT_LE(ru, 2 * m * eps<T>());
      worst = std::max({worst, rl, ru});
    }
  }
  report<T>("triangular inverses, |X L - I| / (|X| |L|)", worst);
}

// ---------------------------------------------------------------------------------------------
// Stops

using test_support::expect_stops_last_line;
using testing::ExitedWithCode;

TEST(PmatDeathTest, ArgumentErrorsStopEvenInFlagVariants) {
  expect_stops_last_line({
      {[] { auto a = matrix<float>({{1, 0, 0}, {0, 1, 0}}); bool ff; pmat::sinvmtf(a, ff); },
       "In sinvmtf; matrix passed to sinvmtf is not square"},
      {[] { auto a = matrix<double>({{1, 0, 0}, {0, 1, 0}}); bool ff; pmat::dinvmtf(a, ff); },
       "In inv; matrix passed to dinvmtf is not square"},
      {[] { auto a = matrix<cdouble>({{1, 0, 0}, {0, 1, 0}}); bool ff; pmat::cinvmtf(a, ff); },
       "In inv; matrix passed to cinvmtf is not square"},
      {[] { eqa::array<int, 2> k(2, 3); bool ff; pmat::iinvf(k, ff); }, "In inv; matrix passed to iinvf is not square"},
      {[] { auto a = matrix<double>({{1, 0}, {0, 1}}); pmat::dinvmt(a.sub(2, 1, 1)); },
       "In inv; matrix passed to dinvmtf is not square"},
      // Sizes the factorisation and the exchange would otherwise read past.
      {[] { auto a = matrix<double>({{1, 0}, {0, 1}, {1, 1}}); eqa::array<int, 1> p(3); double d; bool ff;
            pmat::dldumf(a, p, d, ff); },
       "In dldumf; matrix is not square"},
      {[] { auto a = matrix<float>({{1, 0}, {0, 1}}); eqa::array<int, 1> p(1); float d; bool ff;
            pmat::sldumf(a, p, d, ff); },
       "In sldumf; pivot vector shorter than the order of the matrix"},
      {[] { auto a = matrix<cdouble>({{1, 0}, {0, 1}}); eqa::array<int, 1> p(1); cdouble d;
            pmat::cldum(a, p, d); },
       "In cldumf; pivot vector shorter than the order of the matrix"},
      {[] { eqa::array<double, 1> u(3), v(2); pmat::dswpvv(u, v); }, "In dswpvv; vectors of different lengths"},
      {[] { eqa::array<float, 1> u(2), v(3); pmat::sswpvv(u, v); }, "In sswpvv; vectors of different lengths"},
      {[] { eqa::array<cdouble, 1> u(0), v(1); pmat::cswpvv(u, v); }, "In cswpvv; vectors of different lengths"},
  });
}

TEST(PmatDeathTest, PlainRoutinesStopOnFailure) {
  const rows_t tie = {{1, 2}, {2, 4}};
  expect_stops_last_line({
      {[&] { auto a = matrix<float>(tie); pmat::inv(a.v()); }, "In sinvmt; Unable to invert matrix"},
      {[&] { auto a = matrix<double>(tie); pmat::inv(a.v()); }, "In dinvmt; Unable to invert matrix"},
      {[&] { auto a = matrix<cdouble>(tie); pmat::inv(a.v()); }, "In cinvmt; Unable to invert matrix"},
      {[&] { auto a = matrix<float>(tie); eqa::array<int, 1> p(2); float d; pmat::ldum(a, p, d); },
       "In sldum; matrix singular, unable to continue"},
      {[&] { auto a = matrix<double>(tie); eqa::array<int, 1> p(2); double d; pmat::ldum(a, p, d); },
       "In dldum; matrix singular, unable to continue"},
      {[&] { auto a = matrix<cdouble>(tie); eqa::array<int, 1> p(2); cdouble d; pmat::ldum(a, p, d); },
       "In cldum; matrix singular, unable to continue"},
  });
}

TEST(PmatDeathTest, MainRoadFailureReadsInnermostFirstThenStops) {
  // Standard output is sent to standard error in the child so that the order of all lines shows.
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        auto a = matrix<double>({{3, 1}, {0, 0}});
        eqa::clear_fp_flags();
        pmat::inv(a.v());
      },
      ExitedWithCode(1),
      testing::MatchesRegex("In dldumf;  row      2 of matrix vanishes\n"
                            " In dinvmtf; failed call to dldumf\n"
                            "(Warning: ieee_[a-z_]+ is signaling\n)*"
                            "In dinvmt; Unable to invert matrix\n"));
}

TEST(PmatDeathTest, SolvesAndFactorisationsStop) {
  const rows_t tie = {{1, 2}, {2, 4}};
  const rows_t indefinite = {{1, 2}, {2, 1}}, swap = {{0, 1}, {1, 0}};
  // clang-format off
  expect_stops_last_line({
      // Argument errors, flag or no flag; a not square is found before b is looked at.
      {[] { auto a = matrix<float>({{1, 0}, {0, 1}, {1, 1}}); eqa::array<float, 2> b(2, 1); bool ff;
            pmat::slinmmtf(a, b, ff); },
       "In inv; matrix passed to slinmmtf is not square"},
      {[] { auto a = matrix<double>({{1, 0}, {0, 1}, {1, 1}}); eqa::array<double, 2> b(2, 1); bool ff;
            pmat::inv(a.v(), b.v(), ff); },
       "In inv; matrix passed to dlinmmtf is not square"},
      {[] { auto a = matrix<cdouble>({{1, 0}, {0, 1}, {1, 1}}); eqa::array<cdouble, 2> b(3, 1);
            pmat::clinmmt(a, b); },
       "In inv; matrix passed to clinmmtf is not square"},
      {[] { eqa::array<float, 2> a(3, 3), b(2, 1); bool ff; pmat::slinmmtf(a, b, ff); },
       "In inv; matrix and vectors in slinmmtf have unmatched sizes"},
      {[] { eqa::array<double, 2> a(3, 3), b(2, 1); bool ff; pmat::dlinmmtf(a, b, ff); },
       "In inv; matrix and vectors in dlinmmtf have unmatched sizes"},
      {[] { eqa::array<cdouble, 2> a(3, 3), b(4, 0); pmat::inv(a.v(), b.v()); },
       "In inv; matrix and vectors in clinmmtf have unmatched sizes"},
      {[] { eqa::array<float, 2> a(3, 3); eqa::array<float, 1> b(2); bool ff; pmat::slinmvtf(a, b, ff); },
       "In inv; In slinmvtf; incompatible array dimensions"},
      {[] { eqa::array<double, 2> a(3, 3); eqa::array<double, 1> b(2); bool ff;
            pmat::inv(a.v(), b.v(), ff); },
       "In inv; incompatible array dimensions passed to dlinmvtf"},
      {[] { eqa::array<cdouble, 2> a(3, 2); eqa::array<cdouble, 1> b(3); pmat::clinmvt(a, b); },
       "In inv; incompatible array dimensions passed to clinmvtf"},
      {[] { eqa::array<float, 2> a(2, 2); eqa::array<float, 1> u(3); pmat::slinlv(a, u); },
       "In slinlv; incompatible array dimensions"},
      {[] { eqa::array<double, 2> a(2, 3); eqa::array<double, 1> u(2); pmat::invl(a, u.v()); },
       "In dlinlv; incompatible array dimensions"},
      {[] { eqa::array<float, 2> a(2, 2); eqa::array<float, 1> u(3); pmat::invu(a, u.v()); },
       "In linuv; incompatible array dimensions"},
      {[] { eqa::array<double, 2> a(2, 2); eqa::array<double, 1> u(3); pmat::dlinuv(a, u); },
       "In dlinuv; incompatible array dimensions"},
      // Numerical failures of the plain routines.
      {[&] { auto a = matrix<float>(tie); eqa::array<float, 2> b(2, 2); pmat::inv(a.v(), b.v()); },
       "In slinmmt; unable to invert linear system"},
      {[&] { auto a = matrix<double>(tie); eqa::array<double, 2> b(2, 2); pmat::dlinmmt(a, b); },
       "In dlinmmt; unable to invert linear system"},
      {[&] { auto a = matrix<cdouble>(tie); eqa::array<cdouble, 2> b(2, 0); pmat::inv(a.v(), b.v()); },
       "In clinmmt; unable to invert linear system"},
      {[&] { auto a = matrix<float>(tie); eqa::array<float, 1> b(2); pmat::slinmvt(a, b); },
       "In slinmvt; matrix singular, unable to continue"},
      {[&] { auto a = matrix<double>(tie); eqa::array<double, 1> b(2); pmat::inv(a.v(), b.v()); },
       "In dlinmvt; matrix singular, unable to continue"},
      {[&] { auto a = matrix<cdouble>(tie); eqa::array<cdouble, 1> b(2); pmat::inv(a.v(), b.v()); },
       "In clinmvt; matrix singular, unable to continue"},
      {[&] { eqa::array<float, 2> b(2, 2); pmat::l1lm(matrix<float>(indefinite), b.v()); },
       "In sl1lm; matrix singular, unable to continue"},
      {[&] { eqa::array<double, 2> b(2, 2); pmat::dl1lm(matrix<double>(indefinite), b); },
       "In dl1lm; matrix singular, unable to continue"},
      {[&] { eqa::array<float, 2> b(2, 2); eqa::array<float, 1> d(2);
            pmat::sldlm(matrix<float>(swap), b, d); },
       "In sldlm; matrix singular, unable to continue"},
      {[&] { eqa::array<double, 2> b(2, 2); eqa::array<double, 1> d(2);
            pmat::ldlm(matrix<double>(swap), b.v(), d.v()); },
       "In dldlm; matrix singular, unable to continue"},
  });
  // clang-format on
}

TEST(PmatDeathTest, SizeChecksStopBeforeAnyAccess) {
  // Sizes that would make the substitutions, the factorisations and the triangular inverses read
  // or write outside their arrays.
  const auto pivots = [](std::vector<int> p) {
    eqa::array<int, 1> ipiv(static_cast<eqa::index>(p.size()));
    for (eqa::index i = 1; i <= ipiv.extent(1); ++i) ipiv(i) = p[static_cast<std::size_t>(i - 1)];
    return ipiv;
  };
  // clang-format off
  expect_stops_last_line({
      {[&] { eqa::array<float, 2> a(2, 3), b(2, 1); pmat::sudlmm(a, b, pivots({1, 2})); },
       "In sudlmm; matrix is not square"},
      {[&] { eqa::array<double, 2> a(2, 2), b(3, 1); pmat::udlmm(a, b.v(), pivots({1, 2})); },
       "In dudlmm; matrix and right-hand side have unmatched sizes"},
      {[&] { eqa::array<cdouble, 2> a(2, 2); eqa::array<cdouble, 1> b(1);
            pmat::cudlmv(a, b, pivots({1, 2})); },
       "In cudlmv; matrix and right-hand side have unmatched sizes"},
      {[&] { eqa::array<double, 2> a(3, 3); eqa::array<double, 1> b(3);
            pmat::udlmm(a, b.v(), pivots({1, 2})); },
       "In dudlmv; pivot vector shorter than the order of the matrix"},
      {[&] { eqa::array<float, 2> a(3, 3); eqa::array<float, 1> b(3);
            pmat::sudlmv(a, b, pivots({2, 1, 3})); },
       "In sudlmv; pivot vector entry outside its range"},
      {[&] { eqa::array<cdouble, 2> a(2, 2), b(2, 2); pmat::udlmm(a, b.v(), pivots({3, 2})); },
       "In cudlmm; pivot vector entry outside its range"},
      {[] { eqa::array<float, 2> a(2, 3), b(2, 3); bool ff; pmat::sl1lmf(a, b, ff); },
       "In sl1lmf; matrix is not square"},
      {[] { eqa::array<double, 2> a(3, 3), b(3, 2); pmat::dl1lm(a, b); },
       "In dl1lmf; matrix and factor have unmatched sizes"},
      {[] { eqa::array<float, 2> a(2, 1), b(2, 2); eqa::array<float, 1> d(2); pmat::sldlm(a, b, d); },
       "In sldlmf; matrix is not square"},
      {[] { eqa::array<double, 2> a(2, 2), b(3, 3); eqa::array<double, 1> d(2); bool ff;
            pmat::dldlmf(a, b, d, ff); },
       "In dldlmf; matrix, factor and diagonal have unmatched sizes"},
      {[] { eqa::array<double, 2> a(2, 2), b(2, 2); eqa::array<double, 1> d(1); pmat::dldlm(a, b, d); },
       "In dldlmf; matrix, factor and diagonal have unmatched sizes"},
      {[] { eqa::array<float, 2> a(2, 3); pmat::invl(a.v()); }, "In sinvl; matrix is not square"},
      {[] { eqa::array<double, 2> a(3, 2); pmat::dinvl(a); }, "In dinvl; matrix is not square"},
      {[] { eqa::array<float, 2> a(1, 2); pmat::sinvu(a); }, "In sinvu; matrix is not square"},
      {[] { eqa::array<double, 2> a(3, 2); pmat::invu(a.v()); }, "In dinvu; matrix is not square"},
  });
  // clang-format on
}

TEST(PmatDeathTest, ChainsWriteInnermostFirstThenStop) {
  // Standard output is sent to standard error in the child so that the order of all lines shows.
  struct Case {
    std::function<void()> call;
    const char* lines;
  };
  // clang-format off
  const Case cases[] = {
      {[] { auto a = matrix<double>({{3, 1}, {0, 0}}); eqa::array<double, 1> b(2); pmat::inv(a.v(), b.v()); },
       "In dldumf;  row      2 of matrix vanishes\nIn dlinmvtf; failed call to dldumf\n"
       "(Warning: ieee_[a-z_]+ is signaling\n)*In dlinmvt; matrix singular, unable to continue\n"},
      {[] { eqa::array<float, 2> b(2, 2); pmat::sl1lm(matrix<float>({{1, 2}, {2, 1}}), b); },
       "sL1Lmf detects nonpositive a, rank=     1\n"
       "(Warning: ieee_[a-z_]+ is signaling\n)*In sl1lm; matrix singular, unable to continue\n"},
      {[] { eqa::array<double, 2> b(2, 2); eqa::array<double, 1> d(2);
            pmat::dldlm(matrix<double>({{0, 1}, {1, 0}}), b, d); },
       "In dldlmf; singularity of matrix detected\nRank of matrix:      0\n"
       "(Warning: ieee_[a-z_]+ is signaling\n)*In dldlm; matrix singular, unable to continue\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EXIT(
        {
          std::cout.rdbuf(std::cerr.rdbuf());
          eqa::clear_fp_flags();
          c.call();
        },
        ExitedWithCode(1), testing::MatchesRegex(c.lines));
  }
}

}  // namespace
