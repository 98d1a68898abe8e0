// LU factorisation, in-place inverses, the integer inverse and the vector exchange: pivot choice
// and row exchanges on matrices whose factors were worked out by hand (and checked with sympy:
// P*A == L*U and det A == d * prod diag U), the diagnostic lines of the flag variants, the stops,
// and A * inv(A) = I over random matrices of every element type.
#include "pmat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <complex>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "eqa_stop.h"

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
  static constexpr const char* vanishing = "In sldumf; row ";
  static constexpr const char* failure = " failure in sldumf:\n";
};
template <>
struct texts<double> {
  static constexpr const char* vanishing = "In dldumf;  row ";
  static constexpr const char* failure = " Failure in dldumf:\n";
};
template <>
struct texts<cdouble> {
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

// ||A X - I|| / (||A|| ||X||) in the max-row-sum norm, accumulated in long double.
template <class T>
long double normalised_residual(eqa::view<const T, 2> a, eqa::view<const T, 2> x) {
  using L = std::conditional_t<std::is_same_v<T, cdouble>, std::complex<long double>, long double>;
  const auto m = a.extent(1);
  long double res = 0, na = 0, nx = 0;
  for (eqa::index i = 1; i <= m; ++i) {
    long double rr = 0, ra = 0, rx = 0;
    for (eqa::index j = 1; j <= m; ++j) {
      L s = i == j ? L(-1) : L(0);
      for (eqa::index k = 1; k <= m; ++k) s += L(a(i, k)) * L(x(k, j));
      rr += std::abs(s);
      ra += std::abs(L(a(i, j)));
      rx += std::abs(L(x(i, j)));
    }
    res = std::max(res, rr);
    na = std::max(na, ra);
    nx = std::max(nx, rx);
  }
  return res / (na * nx);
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
// Stops

using testing::ExitedWithCode;

// Standard error ends with the message; warning lines of raised flags may come before it.
testing::Matcher<const std::string&> LastLineIs(const std::string& message) {
  return testing::AnyOf(testing::Eq(message + "\n"), testing::EndsWith("\n" + message + "\n"));
}

TEST(PmatDeathTest, ArgumentErrorsStopEvenInFlagVariants) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(c.call(), ExitedWithCode(1), LastLineIs(c.message));
  }
}

TEST(PmatDeathTest, PlainRoutinesStopOnFailure) {
  const rows_t tie = {{1, 2}, {2, 4}};
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { auto a = matrix<float>(tie); pmat::inv(a.v()); }, "In sinvmt; Unable to invert matrix"},
      {[&] { auto a = matrix<double>(tie); pmat::inv(a.v()); }, "In dinvmt; Unable to invert matrix"},
      {[&] { auto a = matrix<cdouble>(tie); pmat::inv(a.v()); }, "In cinvmt; Unable to invert matrix"},
      {[&] { auto a = matrix<float>(tie); eqa::array<int, 1> p(2); float d; pmat::ldum(a, p, d); },
       "In sldum; matrix singular, unable to continue"},
      {[&] { auto a = matrix<double>(tie); eqa::array<int, 1> p(2); double d; pmat::ldum(a, p, d); },
       "In dldum; matrix singular, unable to continue"},
      {[&] { auto a = matrix<cdouble>(tie); eqa::array<int, 1> p(2); cdouble d; pmat::ldum(a, p, d); },
       "In cldum; matrix singular, unable to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(c.call(), ExitedWithCode(1), LastLineIs(c.message));
  }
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

}  // namespace
