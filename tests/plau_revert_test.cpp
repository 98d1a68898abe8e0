// Truncated products and reversion of power series without constant term: the documented
// examples, products against the direct sum (also into an input array), the reversion of
// exp(t) - 1 against log(1 + t), compositions of random series with their reversions (also in
// place), and the stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plau.h"

namespace {

// Uniform in [lo, hi) from a fixed-seed generator.
struct uniform {
  std::mt19937_64 g;
  double operator()(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
};

eqa::array<double, 1> series(const std::vector<double>& v) {
  eqa::array<double, 1> a(static_cast<int>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i) + 1) = v[i];
  return a;
}

// The product of a and b truncated after order m, in long double: p(0..m), p(0) = 0.
std::vector<long double> product(const std::vector<long double>& a, const std::vector<long double>& b) {
  const std::size_t m = a.size() - 1;
  std::vector<long double> p(m + 1, 0.0L);
  for (std::size_t i = 1; i <= m; ++i)
    for (std::size_t k = 1; i + k <= m; ++k) p[i + k] += a[i] * b[k];
  return p;
}

// f(g(t)) truncated after order m, in long double; f and g indexed 1..m (index 0 unused).
std::vector<long double> compose(const eqa::array<double, 1>& f, const eqa::array<double, 1>& g, int m) {
  std::vector<long double> gl(m + 1, 0.0L), pw(m + 1, 0.0L), out(m + 1, 0.0L);
  for (int k = 1; k <= m; ++k) gl[k] = pw[k] = g(k);
  for (int i = 1; i <= m; ++i) {
    for (int k = 1; k <= m; ++k) out[k] += f(i) * pw[k];
    pw = product(pw, gl);
  }
  return out;
}

// ---- Truncated product -----------------------------------------------------------------------

TEST(PlauRevert, ProductExamples) {
  struct Case {
    const char* name;
    std::vector<double> a, b, c;
  };
  const Case cases[] = {
      {"t times t", {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},
      {"(t + t^2)^2", {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 2, 1, 0}},
      {"t^2 times t^2, order 3", {0, 1, 0}, {0, 1, 0}, {0, 0, 0}},
      {"order 1 is always 0", {3}, {5}, {0}},
      {"t / (1 - t) times 2t", {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0}, {0, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int m = static_cast<int>(c.a.size());
    const auto a = series(c.a), b = series(c.b);
    eqa::array<double, 1> out(m);
    out.fill(-9.0);
    plau::conv1(m, a, b, out);
    for (int i = 1; i <= m; ++i) EXPECT_EQ(out(i), c.c[i - 1]) << i;
  }
}

TEST(PlauRevert, ProductEqualsTheDirectSumAlsoIntoAnInput) {
  uniform u{std::mt19937_64(3)};
  for (int m : {1, 2, 3, 7, 16}) {
    SCOPED_TRACE(m);
    eqa::array<double, 1> a(m), b(m), c(m);
    std::vector<long double> al(m + 1, 0.0L), bl(m + 1, 0.0L);
    for (int i = 1; i <= m; ++i) {
      al[i] = a(i) = u(-1, 1);
      bl[i] = b(i) = u(-1, 1);
    }
    plau::dconv1(m, a, b, c);
    const auto want = product(al, bl);
    for (int i = 1; i <= m; ++i) EXPECT_NEAR(c(i), static_cast<double>(want[i]), 1e-15 * m) << i;
    // The output may be either input (or both): the same bits as into a separate array.
    auto a1 = a, b1 = b, a2 = a;
    plau::dconv1(m, a1, b, a1);
    plau::dconv1(m, a, b1, b1);
    plau::dconv1(m, a2, a2, a2);
    eqa::array<double, 1> sq(m);
    plau::dconv1(m, a, a, sq);
    for (int i = 1; i <= m; ++i) {
      EXPECT_EQ(a1(i), c(i)) << i;
      EXPECT_EQ(b1(i), c(i)) << i;
      EXPECT_EQ(a2(i), sq(i)) << i;
    }
  }
}

TEST(PlauRevert, NothingHappensForAnEmptyOrder) {
  eqa::array<double, 1> a(3), b(3), c(3), z(3);
  a.fill(1.0);
  b.fill(0.0);  // w(1) = 0 too: an empty order is not refused
  c.fill(-9.0);
  z.fill(-9.0);
  for (int m : {0, -4}) {
    plau::conv1(m, a, a, c);
    plau::cinvrt(m, b, z);
  }
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(c(i), -9.0);
    EXPECT_EQ(z(i), -9.0);
  }
}

// ---- Reversion -------------------------------------------------------------------------------

TEST(PlauRevert, ReversionExamples) {
  struct Case {
    const char* name;
    std::vector<double> w, z;
  };
  const Case cases[] = {
      // t = z + z^2 reverts to the signed Catalan numbers.
      {"t + t^2", {1, 1, 0, 0, 0}, {1, -1, 2, -5, 14}},
      {"2t", {2, 0, 0}, {0.5, 0, 0}},
      {"-t", {-1}, {-1}},
      // t / (1 - t) = t + t^2 + ... reverts to t / (1 + t).
      {"t / (1 - t)", {1, 1, 1, 1, 1, 1}, {1, -1, 1, -1, 1, -1}},
      // Both reversions by sympy, solving w(z(t)) = t order by order; every value on the way is
      // an integer or a dyadic fraction of a few bits, so the arithmetic is exact.
      {"t + t^2, order 10", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, -1, 2, -5, 14, -42, 132, -429, 1430, -4862}},
      {"2t + 3t^2 - t^3",
       {2, 3, -1, 0, 0, 0, 0},
       {0.5, -0.375, 0.625, -165.0 / 128, 381.0 / 128, -7539.0 / 1024, 19533.0 / 1024}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int m = static_cast<int>(c.w.size());
    const auto w = series(c.w);
    eqa::array<double, 1> z(m);
    plau::cinvrt(m, w, z);
    // In place: the reversion overwrites the series it reverts.
    auto zw = series(c.w);
    plau::cinvrt(m, zw, zw);
    for (int i = 1; i <= m; ++i) {
      EXPECT_EQ(z(i), c.z[i - 1]) << i;
      EXPECT_EQ(zw(i), c.z[i - 1]) << i;
    }
  }
}

TEST(PlauRevert, ReversionOfExpMinusOneIsLogOnePlus) {
  // w = e^t - 1, w(k) = 1/k!; its inverse is log(1 + t), z(i) = (-1)^(i+1)/i.
  const int m = 20;
  eqa::array<double, 1> w(m), z(m);
  double f = 1;
  for (int k = 1; k <= m; ++k) w(k) = (f /= k);
  plau::dcinvrt(m, w, z);
  for (int i = 1; i <= m; ++i) {
    const double want = (i % 2 ? 1.0 : -1.0) / i;
    EXPECT_NEAR(z(i), want, 1e-11 * std::abs(want)) << i;
  }
}

TEST(PlauRevert, ReversionComposedWithTheSeriesIsTheIdentity) {
  // For random w: z(w(t)) = t and w(z(t)) = t to order m, the compositions in long double.  The
  // residual of each coefficient is measured against the same composition of the magnitudes
  // |z| and |w|, the size of the terms that cancel in it.
  uniform u{std::mt19937_64(17)};
  for (int m : {1, 2, 5, 9, 14}) {
    for (int trial = 0; trial < 4; ++trial) {
      SCOPED_TRACE(testing::Message() << "m " << m << " trial " << trial);
      eqa::array<double, 1> w(m), z(m), aw(m), az(m);
      w(1) = (trial % 2 ? -1 : 1) * u(0.5, 2.0);
      for (int k = 2; k <= m; ++k) w(k) = u(-1, 1);
      plau::cinvrt(m, w, z);
      auto same = w;  // in place: the same bits
      plau::cinvrt(m, same, same);
      for (int k = 1; k <= m; ++k) EXPECT_EQ(same(k), z(k)) << k;
      for (int k = 1; k <= m; ++k) {
        aw(k) = std::abs(w(k));
        az(k) = std::abs(z(k));
      }
      const auto zw = compose(z, w, m), wz = compose(w, z, m);
      const auto zw_size = compose(az, aw, m), wz_size = compose(aw, az, m);
      for (int k = 1; k <= m; ++k) {
        SCOPED_TRACE(k);
        const long double want = k == 1 ? 1 : 0;
        const double e1 = static_cast<double>(std::abs(zw[k] - want) / zw_size[k]);
        const double e2 = static_cast<double>(std::abs(wz[k] - want) / wz_size[k]);
        EXPECT_LT(e1, 1e-14);
        EXPECT_LT(e2, 1e-14);
      }
    }
  }
}

TEST(PlauDeathTest, ReversionRefusesAVanishingLinearTerm) {
  struct Case {
    int m;
    std::vector<double> w;
  };
  const Case cases[] = {{1, {0.0}}, {4, {0.0, 1, 2, 3}}, {3, {-0.0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    const auto w = series(c.w);
    eqa::array<double, 1> z(c.m);
    EXPECT_EXIT(plau::dcinvrt(c.m, w, z), testing::ExitedWithCode(1),
                "In cinvrt; w\\(1\\) must not be zero\n$");
  }
}

}  // namespace
