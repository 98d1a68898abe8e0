// Gram-Schmidt bases with complete pivoting, plain Gram-Schmidt, row Gram-Schmidt with its row
// operations, and determinants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "peuc.h"
#include "stop_cases.h"

namespace {

using eqa::index;
using test_support::expect_stops_last_line;

// An m x n matrix on 1..m x 1..n from its rows.
template <class T>
eqa::array<T, 2> rows_of(std::initializer_list<std::initializer_list<T>> rows) {
  const auto m = static_cast<index>(rows.size());
  const auto n = static_cast<index>(rows.begin()->size());
  eqa::array<T, 2> b(m, n);
  index i = 1;
  for (const auto& r : rows) {
    index j = 1;
    for (T v : r) b(i, j++) = v;
    ++i;
  }
  return b;
}

eqa::array<double, 2> random_matrix(std::mt19937_64& gen, index m, index n) {
  std::normal_distribution<double> g;
  eqa::array<double, 2> a(m, n);
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i) a(i, j) = g(gen);
  return a;
}

// The determinant of a square matrix and its relative condition number
// kappa = sum |a(i, j) * inv(a)(j, i)| (d det/det = sum inv(a)(j, i) * da(i, j)), by Gauss-Jordan
// elimination with partial pivoting in long double.
struct DetOracle {
  long double det;
  double kappa;
};
DetOracle det_oracle(eqa::view<const double, 2> a) {
  const index n = a.extent(1);
  std::vector<std::vector<long double>> x(static_cast<std::size_t>(n), std::vector<long double>(2 * n));
  for (index i = 0; i < n; ++i) {
    for (index j = 0; j < n; ++j) x[i][j] = a(i + 1, j + 1);
    x[i][n + i] = 1;
  }
  long double d = 1;
  for (index k = 0; k < n; ++k) {
    index p = k;
    for (index i = k + 1; i < n; ++i)
      if (std::fabs(x[i][k]) > std::fabs(x[p][k])) p = i;
    if (p != k) {
      std::swap(x[p], x[k]);
      d = -d;
    }
    const long double pivot = x[k][k];
    d *= pivot;
    if (pivot == 0) return {0, HUGE_VAL};
    for (index j = 0; j < 2 * n; ++j) x[k][j] /= pivot;
    for (index i = 0; i < n; ++i)
      if (i != k) {
        const long double f = x[i][k];
        for (index j = 0; j < 2 * n; ++j) x[i][j] -= f * x[k][j];
      }
  }
  long double kappa = 0;
  for (index i = 0; i < n; ++i)
    for (index j = 0; j < n; ++j) kappa += std::fabs(a(i + 1, j + 1) * x[j][n + i]);
  return {d, static_cast<double>(kappa)};
}

// max |b^T b - I| over the columns of b (or b b^T over its rows).
template <class T>
double orthonormality_defect(eqa::view<const T, 2> b, bool rows = false) {
  const index n = b.extent(1);
  double worst = 0;
  for (index p = 1; p <= n; ++p)
    for (index q = 1; q <= n; ++q) {
      double s = 0;
      for (index i = 1; i <= n; ++i)
        s += rows ? double(b(p, i)) * double(b(q, i)) : double(b(i, p)) * double(b(i, q));
      worst = std::max(worst, std::fabs(s - (p == q ? 1.0 : 0.0)));
    }
  return worst;
}

// ---------------------------------------------------------------------------------------------
// gram

TEST(PeucGramTest, DocumentedSmallCases) {
  struct Case {
    const char* what;
    eqa::array<double, 2> as;
    int nrank;
    double det;
    eqa::array<double, 2> b;  // empty: not checked here
  };
  const eqa::array<double, 2> none;
  const Case cases[] = {
      {"zero matrix", eqa::array<double, 2>(3, 3), 0, 1.0,
       rows_of<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})},
      {"no columns", eqa::array<double, 2>(3, 0), 0, 1.0, rows_of<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})},
      // The pivot ties at (p, q) = (2, 1) and (1, 2): the smaller q wins, so b is not exchanged
      // (b = [e2, -e1] if the smaller p won).
      {"exchange", rows_of<double>({{0, 1}, {1, 0}}), 2, -1.0, rows_of<double>({{1, 0}, {0, 1}})},
      // Columns e1, e2, e2: two accepted pivots of norm 1.
      {"rank 2 of 3", rows_of<double>({{1, 0, 0}, {0, 1, 1}, {0, 0, 0}}), 2, 1.0, none},
      {"empty", eqa::array<double, 2>(0, 0), 0, 1.0, eqa::array<double, 2>(0, 0)},
      // Bits of the documented steps, from a literal transcription of them in Python floats
      // (each operation correctly rounded, as here).  Order 4, so that the sums over j = k..n of
      // step 5 have three nonzero terms at k = 2.  The determinant of the decimal entries is
      // -6.1236 (sympy).
      {"bits",
       rows_of<double>(
           {{1.3, -1.4, -0.3, 2.1}, {-0.1, 0.0, 1.3, -2.1}, {-0.2, 0.1, 0.4, 1.2}, {-1.4, -0.2, -0.2, -2.4}}),
       4, -0x1.87e90ff972473p+2,
       rows_of<double>(
           {{-0x1.0ca1d5102c8c4p-1, -0x1.b1612c1be9134p-1, -0x1.6ba05533c8922p-4, 0x1.3b01781c599a1p-6},
            {0x1.0ca1d5102c8c4p-1, -0x1.e662019e67316p-3, -0x1.99145fda41a3fp-1, 0x1.6261a71fe4cc9p-3},
            {-0x1.330218127c0e0p-2, 0x1.b47f56c93bc9fp-3, -0x1.c066bea654cbfp-2, -0x1.a401f57b2221ep-1},
            {0x1.330218127c0e0p-1, -0x1.b47f56c93bc9ep-2, 0x1.9c2535c774993p-2, -0x1.16e94d03c4aa9p-1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eqa::array<double, 2> b(c.as.extent(1), c.as.extent(1));
    b.fill(7.0);
    int nrank = -1;
    double det = 0;
    peuc::gram(c.as, b, nrank, det);
    EXPECT_EQ(nrank, c.nrank);
    EXPECT_EQ(det, c.det);
    if (c.b.allocated()) {
      EXPECT_EQ(b, c.b);
    }
    EXPECT_LE(orthonormality_defect<double>(b), 1e-15);
  }
  EXPECT_EQ(peuc::det_d(rows_of<double>({{1, 0, 0}, {0, 1, 1}, {0, 0, 0}})), 0.0);
  EXPECT_EQ(peuc::det_d(rows_of<double>({{1, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}})), 0.0);
  eqa::array<double, 2> b(2, 2);
  int nrank = 0;
  double det = 0;
  peuc::gram_d(rows_of<double>({{2, 1}, {1, 1}}), b, nrank, det);
  EXPECT_EQ(nrank, 2);
  EXPECT_NEAR(det, 1.0, 1e-15);
}

// The determinant of a matrix moves by up to eps*kappa (relative) when its entries move by one
// rounding each; gram stays within a few of those units, and within 1e-14 where kappa is modest.
TEST(PeucGramTest, RandomSquareMatricesGiveARotationAndTheirDeterminant) {
  std::mt19937_64 gen(20240614);
  const double eps = 0x1p-52;
  double worst_units = 0;
  int within_1e14 = 0;
  for (index n = 1; n <= 9; ++n)
    for (int trial = 0; trial < 40; ++trial) {
      SCOPED_TRACE(testing::Message() << n << ' ' << trial);
      const auto a = random_matrix(gen, n, n);
      eqa::array<double, 2> b(n, n);
      int nrank = 0;
      double det = 0;
      peuc::gram_d(a, b, nrank, det);
      ASSERT_EQ(nrank, n);
      const DetOracle want = det_oracle(a);
      const double rel = static_cast<double>(std::fabs((det - want.det) / want.det));
      worst_units = std::max(worst_units, rel / (eps * want.kappa));
      EXPECT_LE(rel, 4 * eps * want.kappa) << "kappa " << want.kappa;
      within_1e14 += rel <= 1e-14 ? 1 : 0;
      EXPECT_LE(orthonormality_defect<double>(b), 4e-15);
      EXPECT_NEAR(static_cast<double>(det_oracle(b).det), 1.0, 1e-14);  // a rotation
      if (n != 3) {
        EXPECT_EQ(peuc::det(a), det);  // det rests on gram
      }
    }
  RecordProperty("worst_det_error_in_units_of_eps_kappa", std::to_string(worst_units));
  RecordProperty("relative_det_error_within_1e-14", std::to_string(within_1e14) + " of 360");
}

TEST(PeucGramTest, RectangularMatricesSpanTheirColumns) {
  struct Case {
    eqa::array<double, 2> as;
    int nrank;
  };
  std::mt19937_64 gen(7);
  const Case cases[] = {
      {rows_of<double>({{1, 2}, {3, 4}, {5, 6}}), 2},  // 3 x 2
      {random_matrix(gen, 6, 3), 3},
      {random_matrix(gen, 3, 5), 3},  // more columns than the space has dimensions
  };
  for (const Case& c : cases) {
    const index n = c.as.extent(1), m = c.as.extent(2);
    SCOPED_TRACE(testing::Message() << n << 'x' << m);
    eqa::array<double, 2> b(n, n);
    int nrank = 0;
    double det = 0;
    peuc::gram(c.as, b, nrank, det);
    ASSERT_EQ(nrank, c.nrank);
    EXPECT_LE(orthonormality_defect<double>(b), 4e-15);
    EXPECT_NEAR(static_cast<double>(det_oracle(b).det), 1.0, 1e-14);
    // Every column of as is its projection on b(:, 1..nrank).
    for (index j = 1; j <= m; ++j)
      for (index i = 1; i <= n; ++i) {
        double s = 0;
        for (index k = 1; k <= nrank; ++k) {
          double t = 0;
          for (index l = 1; l <= n; ++l) t += b(l, k) * c.as(l, j);
          s += t * b(i, k);
        }
        EXPECT_NEAR(s, c.as(i, j), 1e-14) << i << ' ' << j;
      }
  }
}

// A pivot is accepted only while above crit*max|a|: exactly at the threshold it is refused.
TEST(PeucGramTest, RankThresholdIsCritTimesTheLargestEntry) {
  const double crit_d = 1.0e-9;
  const float crit_s = 1.0e-5f;
  ASSERT_EQ(static_cast<double>(crit_s), 9.999999747378752e-06);
  for (const bool above : {false, true}) {
    SCOPED_TRACE(above);
    const int want = above ? 2 : 1;
    const double dd = above ? std::nextafter(crit_d, 1.0) : crit_d;
    const float ds = above ? std::nextafter(crit_s, 1.0f) : crit_s;
    eqa::array<double, 2> bd(2, 2);
    eqa::array<float, 2> bs(2, 2);
    int nrank = 0;
    double det_d = 0;
    float det_s = 0;
    peuc::gram(rows_of<double>({{1, 0}, {0, dd}}), bd, nrank, det_d);
    EXPECT_EQ(nrank, want);
    EXPECT_EQ(det_d, above ? dd : 1.0);
    EXPECT_EQ(peuc::det_d(rows_of<double>({{1, 0}, {0, dd}})), above ? dd : 0.0);
    peuc::gram(rows_of<float>({{1, 0}, {0, ds}}), bs, nrank, det_s);
    EXPECT_EQ(nrank, want);
    EXPECT_EQ(det_s, above ? ds : 1.0f);
    auto pd = rows_of<double>({{1, 0}, {0, dd}});
    peuc::gram(pd, nrank);
    EXPECT_EQ(nrank, want);
    auto ps = rows_of<float>({{1, 0}, {0, ds}});
    peuc::gram(ps, nrank);
    EXPECT_EQ(nrank, want);
    EXPECT_EQ(ps(2, 2), above ? 1.0f : 0.0f);
  }
}

TEST(PeucGramTest, SinglePrecisionFollowsDoublePrecision) {
  std::mt19937_64 gen(11);
  for (index n : {2, 4, 5}) {
    SCOPED_TRACE(n);
    const auto a = random_matrix(gen, n, n);
    eqa::array<float, 2> af(n, n), bf(n, n);
    for (index j = 1; j <= n; ++j)
      for (index i = 1; i <= n; ++i) af(i, j) = static_cast<float>(a(i, j));
    int nrank = 0;
    float det = 0;
    peuc::gram_s(af, bf, nrank, det);
    EXPECT_EQ(nrank, n);
    const double want = static_cast<double>(det_oracle(a).det);
    EXPECT_NEAR(det, want, 1e-5 * std::fabs(want));
    EXPECT_LE(orthonormality_defect<float>(bf), 1e-6);
    EXPECT_EQ(peuc::det(af), det);
  }
}

// Where the sums of squares would overflow or underflow, the routines work on the matrix scaled
// by a power of two: a matrix scaled by 2^k gives the bits of the unscaled one (b, nrank, rowgram's
// ipiv and tt/2^k), and det is the unscaled one's times 2^(k*nrank), rounded once: +-inf beyond
// the largest finite value, a subnormal or 0 below the smallest normal.  (rowgram's rank test is
// absolute, so only its large side is scale-free.)
TEST(PeucGramTest, ScalingByAPowerOfTwoKeepsTheBits) {
  const auto m2 = rows_of<double>({{2, 1}, {1, 1}});
  const auto m3 = rows_of<double>({{4, -2, 1}, {3, 6, -5}, {-7, 1, 2}});
  struct Case {
    const char* what;
    const eqa::array<double, 2>& a;
    int k, kf;  // the scale 2^k in double, 2^kf in float
  };
  const Case cases[] = {
      {"2x2, det 2^1020", m2, 510, 63},
      {"2x2, det inf", m2, 600, 75},
      {"2x2, det subnormal", m2, -530, -66},
      {"2x2, det 0", m2, -600, -75},
      {"2x2, subnormal entries", m2, -1070, -148},
      {"3x3, det inf", m3, 520, 65},
      {"3x3, near the largest", m3, 1019, 125},
      {"3x3, det 0", m3, -520, -65},
      {"3x3, subnormal entries", m3, -1066, -146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const index n = c.a.extent(1);
    auto as = c.a;
    for (index j = 1; j <= n; ++j)
      for (index i = 1; i <= n; ++i) as(i, j) = std::ldexp(c.a(i, j), c.k);
    eqa::array<double, 2> b(n, n), bs(n, n);
    int nrank = 0, nranks = 0;
    double det = 0, dets = 0;
    peuc::gram_d(c.a, b, nrank, det);
    peuc::gram_d(as, bs, nranks, dets);
    EXPECT_EQ(nranks, nrank);
    EXPECT_EQ(bs, b);
    EXPECT_EQ(dets, std::ldexp(det, c.k * nrank));
    if (n != 3) {
      EXPECT_EQ(peuc::det_d(as), dets);
    }
    auto p = c.a, ps = as;
    peuc::plaingram_d(p, nrank);
    peuc::plaingram_d(ps, nranks);
    EXPECT_EQ(nranks, nrank);
    EXPECT_EQ(ps, p);
    if (c.k > 0) {
      eqa::array<int, 1> ipiv(n), ipivs(n);
      eqa::array<double, 2> tt(n, n), tts(n, n);
      peuc::rowgram(static_cast<int>(n), static_cast<int>(n), c.a, ipiv, tt, b, nrank);
      peuc::rowgram(static_cast<int>(n), static_cast<int>(n), as, ipivs, tts, bs, nranks);
      EXPECT_EQ(nranks, nrank);
      EXPECT_EQ(ipivs, ipiv);
      EXPECT_EQ(bs, b);
      for (index j = 1; j <= n; ++j)
        for (index i = 1; i <= n; ++i) EXPECT_EQ(tts(i, j), std::ldexp(tt(i, j), c.k)) << i << ' ' << j;
    }
    // Single precision, at scales of its own range.
    const int kf = c.kf;
    eqa::array<float, 2> af(n, n), afs(n, n), bf(n, n), bfs(n, n);
    for (index j = 1; j <= n; ++j)
      for (index i = 1; i <= n; ++i) {
        af(i, j) = static_cast<float>(c.a(i, j));
        afs(i, j) = std::ldexp(af(i, j), kf);
      }
    float detf = 0, detfs = 0;
    peuc::gram_s(af, bf, nrank, detf);
    peuc::gram_s(afs, bfs, nranks, detfs);
    EXPECT_EQ(nranks, nrank);
    EXPECT_EQ(bfs, bf);
    EXPECT_EQ(detfs, std::ldexp(detf, kf * nrank));
    peuc::plaingram_s(af, nrank);
    peuc::plaingram_s(afs, nranks);
    EXPECT_EQ(nranks, nrank);
    EXPECT_EQ(afs, af);
  }
}

// The same with factors that are not powers of two (among them the inputs whose plain sums of
// squares overflow to a zero basis or underflow to NaN): the basis of the unscaled matrix and
// the scaled determinant det = f^2, to a few roundings.
TEST(PeucGramTest, ScaledMatricesKeepTheirBasisAndDeterminant) {
  struct Case {
    double f;
    double det_tol;  // relative; the subnormal determinants keep fewer digits
  };
  const Case cases[] = {{1e154, 1e-15}, {1e160, 0}, {1e-160, 1e-3}, {1e-300, 0}};
  const auto m2 = rows_of<double>({{2, 1}, {1, 1}});
  eqa::array<double, 2> b0(2, 2), p0 = m2;
  int nrank = 0;
  double det0 = 0;
  peuc::gram_d(m2, b0, nrank, det0);
  peuc::plaingram_d(p0, nrank);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    auto a = m2;
    for (index j = 1; j <= 2; ++j)
      for (index i = 1; i <= 2; ++i) a(i, j) = m2(i, j) * c.f;
    eqa::array<double, 2> b(2, 2);
    double det = 0;
    peuc::gram_d(a, b, nrank, det);
    EXPECT_EQ(nrank, 2);
    if (c.det_tol != 0) {
      EXPECT_NEAR(det, c.f * c.f, c.det_tol * c.f * c.f);
    } else {
      EXPECT_EQ(det, c.f > 1 ? HUGE_VAL : 0.0);
    }
    auto p = a;
    peuc::plaingram_d(p, nrank);
    EXPECT_EQ(nrank, 2);
    for (index j = 1; j <= 2; ++j)
      for (index i = 1; i <= 2; ++i) {
        // The rounding of a(i, j) = m2(i, j)*f moves the basis by up to cond(m2) = 6.9 of them.
        EXPECT_NEAR(b(i, j), b0(i, j), 1e-15) << i << ' ' << j;
        EXPECT_NEAR(p(i, j), p0(i, j), 1e-15) << i << ' ' << j;
      }
  }
  // Single precision: 1e19 squared overflows a float, the determinant 1e38 does not.
  const auto m2f = rows_of<float>({{2e19f, 1e19f}, {1e19f, 1e19f}});
  eqa::array<float, 2> bf(2, 2), bf0(2, 2);
  float detf = 0, detf0 = 0;
  peuc::gram_s(m2f, bf, nrank, detf);
  EXPECT_EQ(nrank, 2);
  EXPECT_NEAR(detf, 1e38, 1e-6 * 1e38);
  peuc::gram_s(rows_of<float>({{2, 1}, {1, 1}}), bf0, nrank, detf0);
  for (index j = 1; j <= 2; ++j)
    for (index i = 1; i <= 2; ++i) EXPECT_NEAR(bf(i, j), bf0(i, j), 2e-7) << i << ' ' << j;
}

// ---------------------------------------------------------------------------------------------
// plaingram

TEST(PeucGramTest, PlainGramStopsAtTheFirstDependentColumn) {
  // Column 2 = 2 * column 1; column 3 is independent but is zeroed all the same.
  auto b = rows_of<double>({{1, 2, 0}, {1, 2, 0}, {0, 0, 5}});
  int nrank = -1;
  peuc::plaingram_d(b, nrank);
  EXPECT_EQ(nrank, 1);
  EXPECT_NEAR(b(1, 1), std::sqrt(0.5), 2e-16);
  for (index i = 1; i <= 3; ++i) {
    EXPECT_EQ(b(i, 2), 0.0);
    EXPECT_EQ(b(i, 3), 0.0);
  }
  auto z = eqa::array<float, 2>(2, 2);
  peuc::plaingram_s(z, nrank);
  EXPECT_EQ(nrank, 0);
  EXPECT_EQ(z, (eqa::array<float, 2>(2, 2)));

  // Full rank: orthonormal columns, each in the span of the columns up to its own.
  std::mt19937_64 gen(3);
  const auto a = random_matrix(gen, 5, 5);
  auto q = a;
  peuc::gram(q.v(), nrank);
  EXPECT_EQ(nrank, 5);
  EXPECT_LE(orthonormality_defect<double>(q), 1e-14);
  for (index k = 1; k <= 5; ++k)
    for (index j = 1; j < k; ++j) {
      double t = 0;
      for (index i = 1; i <= 5; ++i) t += q(i, k) * a(i, j);
      EXPECT_NEAR(t, 0.0, 1e-14) << k << ' ' << j;
    }
}

// ---------------------------------------------------------------------------------------------
// det

TEST(PeucGramTest, Determinants) {
  EXPECT_EQ(peuc::det(rows_of<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})), 1.0);
  EXPECT_EQ(peuc::det(rows_of<double>({{0, 1}, {1, 0}})), -1.0);
  EXPECT_EQ(peuc::det(rows_of<double>({{1, 2, 1, 4}, {0, 3, 0, 1}, {2, 2, 2, 0}, {5, 1, 5, 1}})), 0.0);
  EXPECT_EQ(peuc::det_d(eqa::array<double, 2>(0, 0)), 1.0);
  EXPECT_EQ(peuc::det_s(rows_of<float>({{0, 2}, {3, 0}})), -6.0f);
  EXPECT_EQ(peuc::det(rows_of<int>({{2, 1}, {1, 1}})), 1);
  EXPECT_EQ(peuc::det_i(eqa::array<int, 2>(0, 0)), 1);

  // Order 3 is the triple product of the columns, bit for bit.
  std::mt19937_64 gen(5);
  for (int trial = 0; trial < 20; ++trial) {
    const auto a = random_matrix(gen, 3, 3);
    const double t = peuc::triple_product_d({a(1, 1), a(2, 1), a(3, 1)}, {a(1, 2), a(2, 2), a(3, 2)},
                                            {a(1, 3), a(2, 3), a(3, 3)});
    EXPECT_EQ(peuc::det(a), t);
    eqa::array<float, 2> af(3, 3);
    for (index j = 1; j <= 3; ++j)
      for (index i = 1; i <= 3; ++i) af(i, j) = static_cast<float>(a(i, j));
    EXPECT_EQ(peuc::det(af),
              peuc::triple_product_s({af(1, 1), af(2, 1), af(3, 1)}, {af(1, 2), af(2, 2), af(3, 2)},
                                     {af(1, 3), af(2, 3), af(3, 3)}));
  }

  // Integer matrices against the exact determinant (fraction-free elimination in 64 bits).
  std::uniform_int_distribution<int> small(-9, 9);
  for (index n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 10; ++trial) {
      eqa::array<int, 2> a(n, n);
      std::vector<std::vector<std::int64_t>> x(static_cast<std::size_t>(n), std::vector<std::int64_t>(n));
      for (index j = 1; j <= n; ++j)
        for (index i = 1; i <= n; ++i) x[i - 1][j - 1] = a(i, j) = small(gen);
      std::int64_t sign = 1, prev = 1;
      bool singular = false;
      for (index k = 0; k + 1 < n && !singular; ++k) {
        index p = k;
        while (p < n && x[p][k] == 0) ++p;
        if (p == n) {
          singular = true;
          break;
        }
        if (p != k) {
          std::swap(x[p], x[k]);
          sign = -sign;
        }
        for (index i = k + 1; i < n; ++i)
          for (index j = k + 1; j < n; ++j) x[i][j] = (x[i][j] * x[k][k] - x[i][k] * x[k][j]) / prev;
        prev = x[k][k];
      }
      const std::int64_t want = singular ? 0 : sign * x[n - 1][n - 1];
      EXPECT_EQ(peuc::det_i(a), want) << n << ' ' << trial;
    }
}

// ---------------------------------------------------------------------------------------------
// rowgram and rowops

TEST(PeucGramTest, RowGramDocumentedCases) {
  struct Case {
    const char* what;
    eqa::array<double, 2> a;
    int rank;
    std::vector<int> ipiv;    // the entries rowgram sets
    eqa::array<double, 2> b;  // exact, or empty
  };
  const Case cases[] = {
      {"2x2", rows_of<double>({{0, 1}, {2, 0}}), 2, {2, 2}, rows_of<double>({{1, 0}, {0, 1}})},
      {"tie keeps the first row",
       rows_of<double>({{0, 3}, {3, 0}}),
       2,
       {1, 2},
       rows_of<double>({{0, 1}, {1, 0}})},
      // Every squared row norm below n*1e-26: rank 0, and the completion makes the identity
      // (row 1 takes column 1, each later row the first column whose entries above are smallest).
      {"tiny",
       rows_of<double>({{1e-14, 0, 1e-14}, {0, 1e-14, 0}, {1e-14, 1e-14, 1e-14}, {0, 0, 0}}),
       0,
       {},
       rows_of<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int m = static_cast<int>(c.a.extent(1)), n = static_cast<int>(c.a.extent(2));
    eqa::array<int, 1> ipiv(n);
    eqa::array<double, 2> tt(m, n), b(n, n);
    tt.fill(9.0);
    int rank = -1;
    peuc::gram(m, n, c.a, ipiv, tt, b, rank);
    EXPECT_EQ(rank, c.rank);
    for (std::size_t i = 0; i < c.ipiv.size(); ++i) EXPECT_EQ(ipiv(static_cast<index>(i + 1)), c.ipiv[i]);
    EXPECT_EQ(b, c.b);
    for (index j = rank + 1; j <= n; ++j)
      for (index i = 1; i <= m; ++i) EXPECT_EQ(tt(i, j), 0.0);
  }
  eqa::array<int, 1> ipiv(2);
  eqa::array<double, 2> tt(2, 2), b(2, 2);
  int rank = 0;
  peuc::rowgram(2, 2, rows_of<double>({{0, 1}, {2, 0}}), ipiv, tt, b, rank);
  EXPECT_EQ(tt(1, 1), 2.0);
  EXPECT_EQ(tt(2, 2), 1.0);
  EXPECT_EQ(tt(2, 1), 0.0);
}

TEST(PeucGramTest, RowOpsRepeatTheEliminationOnFurtherVectors) {
  std::mt19937_64 gen(17);
  std::normal_distribution<double> g;
  for (const auto& [m, n] : std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {5, 3}, {8, 4}, {7, 7}})
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE(testing::Message() << m << 'x' << n << ' ' << trial);
      const auto a = random_matrix(gen, m, n);
      eqa::array<int, 1> ipiv(n);
      eqa::array<double, 2> tt(m, n), b(n, n);
      int rank = 0;
      peuc::rowgram(m, n, a, ipiv, tt, b, rank);
      ASSERT_EQ(rank, n);
      // Gram-Schmidt without re-orthogonalisation loses orthogonality in proportion to the
      // condition of a (2.3e-14 at worst here).
      EXPECT_LE(orthonormality_defect<double>(b, true), 1e-13);
      eqa::array<double, 1> x(n), v(m), vv(m);
      for (index c = 1; c <= n; ++c) x(c) = g(gen);
      for (index i = 1; i <= m; ++i)
        for (index c = 1; c <= n; ++c) v(i) += a(i, c) * x(c);
      peuc::rowops(m, n, ipiv, tt, v, vv);
      for (index i = 1; i <= m; ++i) {
        double bx = 0;
        if (i <= n)
          for (index c = 1; c <= n; ++c) bx += b(i, c) * x(c);
        EXPECT_NEAR(vv(i), bx, 2e-13) << i;
      }
    }
}

TEST(PeucGramTest, RowGramCompletesARankDeficientBasis) {
  // Rank 1: row 1 is (1, 1, 0)/sqrt(2); row 2 takes e3 (its column is empty above), row 3 takes
  // e1 less its part along row 1.
  {
    eqa::array<int, 1> ipiv(3);
    eqa::array<double, 2> tt(3, 3), b(3, 3);
    int rank = 0;
    peuc::rowgram(3, 3, rows_of<double>({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}), ipiv, tt, b, rank);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(ipiv(1), 3);
    EXPECT_NEAR(b(1, 1), std::sqrt(0.5), 4e-16);
    EXPECT_NEAR(b(1, 2), std::sqrt(0.5), 4e-16);
    EXPECT_EQ(b(2, 1), 0.0);
    EXPECT_EQ(b(2, 2), 0.0);
    EXPECT_EQ(b(2, 3), 1.0);
    EXPECT_NEAR(b(3, 1), std::sqrt(0.5), 4e-16);
    EXPECT_NEAR(b(3, 2), -std::sqrt(0.5), 4e-16);
    EXPECT_LE(orthonormality_defect<double>(b, true), 1e-15);
  }
  // Rank 3 of 4: the rows (1, 1, -1, 0), (1, 0, 1, -1), (1, -1, 0, 1) are orthogonal and every
  // column has the same largest entry 1/sqrt(3), so the rule picks e1, which lies in their span
  // (its residual is rounding noise, 1e-31 in squared norm).  The next column by the same rule,
  // e2, leaves the true complement (0, 1, 1, 1)/sqrt(3).
  {
    eqa::array<int, 1> ipiv(4);
    eqa::array<double, 2> tt(4, 4), b(4, 4);
    int rank = 0;
    peuc::rowgram(4, 4, rows_of<double>({{1, 1, -1, 0}, {1, 0, 1, -1}, {1, -1, 0, 1}, {0, 0, 0, 0}}), ipiv,
                  tt, b, rank);
    EXPECT_EQ(rank, 3);
    EXPECT_LE(orthonormality_defect<double>(b, true), 1e-15);
    EXPECT_EQ(b(4, 1), 0.0);
    for (index c = 2; c <= 4; ++c) EXPECT_NEAR(b(4, c), 1 / std::sqrt(3.0), 1e-15);
  }
  // Rank 2 of 3, rows (4, 3, -3), (2, 4, 2) and -2 times the first: the complement of their span
  // is +-(9, -7, 5)/sqrt(155).  The largest entries of b's first two rows are smallest in column 2
  // (0.647 against 0.686 and 0.758), so row 3 is e2 less its part in that span, which has the
  // squared norm 49/155 = 0.32: small, but far from degenerate, and kept.  Its entry in column 2
  // is positive (the next column, e1, would give the opposite sign).
  {
    eqa::array<int, 1> ipiv(3);
    eqa::array<double, 2> tt(3, 3), b(3, 3);
    int rank = 0;
    peuc::rowgram(3, 3, rows_of<double>({{4, 3, -3}, {2, 4, 2}, {-8, -6, 6}}), ipiv, tt, b, rank);
    EXPECT_EQ(rank, 2);
    EXPECT_LE(orthonormality_defect<double>(b, true), 1e-15);
    const double want[3] = {-9, 7, -5};
    for (index c = 1; c <= 3; ++c) EXPECT_NEAR(b(3, c), want[c - 1] / std::sqrt(155.0), 1e-15) << c;
  }
}

// ---------------------------------------------------------------------------------------------
// Stops

TEST(PeucGramDeathTest, ArgumentsThatCannotBeComputedStop) {
  expect_stops_last_line({
      {[] {
         eqa::array<double, 2> b(3, 2);
         int r;
         double d;
         peuc::gram_d(eqa::array<double, 2>(3, 3), b, r, d);
       },
       "In gram; incompatible dimensions"},
      {[] {
         eqa::array<float, 2> b(2, 2);
         int r;
         float d;
         peuc::gram_s(eqa::array<float, 2>(3, 1), b, r, d);
       },
       "In gram; incompatible dimensions"},
      {[] {
         eqa::array<double, 2> b(2, 3);
         int r;
         peuc::plaingram_d(b, r);
       },
       "In gram; matrix needs to be square"},
      {[] {
         eqa::array<float, 2> b(3, 2);
         int r;
         peuc::plaingram_s(b, r);
       },
       "In gram; matrix needs to be square"},
      {[] {
         eqa::array<int, 1> ipiv(3);
         eqa::array<double, 2> tt(2, 3), b(3, 3);
         int r;
         peuc::rowgram(2, 3, eqa::array<double, 2>(2, 3), ipiv, tt, b, r);
       },
       "In rowgram; this routines needs m>=n please"},
      {[] {
         eqa::array<int, 1> ipiv(2);
         eqa::array<double, 2> tt(3, 2), b(2, 2);
         int r;
         peuc::rowgram(3, 2, eqa::array<double, 2>(2, 3), ipiv, tt, b, r);
       },
       "In rowgram; incompatible dimensions"},
      {[] {
         eqa::array<int, 1> ipiv(2);
         eqa::array<double, 2> tt(3, 2), b(2, 2);
         int r;
         peuc::rowgram(-1, -2, eqa::array<double, 2>(0, 0), ipiv, tt, b, r);
       },
       "In rowgram; incompatible dimensions"},
      // After a rank-deficient rowgram, ipiv(rank+1..n) hold whatever the caller left there.
      {[] {
         eqa::array<int, 1> ipiv(2);
         eqa::array<double, 2> tt(2, 2), b(2, 2);
         int r;
         peuc::rowgram(2, 2, rows_of<double>({{1, 1}, {1, 1}}), ipiv, tt, b, r);
         eqa::array<double, 1> v(2), vv(2);
         peuc::rowops(2, 2, ipiv, tt, v, vv);
       },
       "In rowops; pivot index outside i..m"},
      // A leftover ipiv(2) in range after a rank-1 rowgram reaches the zero column of tt.
      {[] {
         eqa::array<int, 1> ipiv(2);
         ipiv(1) = 1;
         ipiv(2) = 2;
         eqa::array<double, 2> tt(2, 2), b(2, 2);
         int r;
         peuc::rowgram(2, 2, rows_of<double>({{1, 0}, {2, 0}}), ipiv, tt, b, r);
         eqa::array<double, 1> v(2), vv(2);
         v(1) = 1;
         peuc::rowops(2, 2, ipiv, tt, v, vv);
       },
       "In rowops; zero pivot tt(i,i)"},
      {[] {
         eqa::array<int, 1> ipiv(2);
         ipiv(1) = 1;
         ipiv(2) = 4;
         eqa::array<double, 2> tt(3, 2);
         tt(1, 1) = 1;
         eqa::array<double, 1> v(3), vv(3);
         peuc::rowops(3, 2, ipiv, tt, v, vv);
       },
       "In rowops; pivot index outside i..m"},
      {[] {
         eqa::array<int, 1> ipiv(3);
         eqa::array<double, 1> v(2), vv(2);
         peuc::rowops(2, 3, ipiv, eqa::array<double, 2>(2, 3), v, vv);
       },
       "In rowops; incompatible dimensions"},
      {[] { peuc::det_d(eqa::array<double, 2>(3, 4)); }, "In det; matrix is not square"},
      {[] { peuc::det_s(eqa::array<float, 2>(2, 1)); }, "In det; matrix is not square"},
      {[] { peuc::det_i(eqa::array<int, 2>(4, 3)); }, "In det; matrix is not square"},
      {[] {
         peuc::det_i(rows_of<int>({{65536, 0}, {0, 32768}}));
       },
       "In det; result too large for a default integer"},
      {[] {
         peuc::det_i(rows_of<int>({{2000, 0, 0}, {0, 2000, 0}, {0, 0, -2000}}));
       },
       "In det; result too large for a default integer"},
  });
}

}  // namespace
