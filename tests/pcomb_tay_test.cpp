// Truncated power series: the documented examples, powers against repeated products and
// binomial series, products and compositions against the values of the polynomials.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pcomb.h"
#include "stop_cases.h"

namespace {

using test_support::expect_stops;
using Series = std::vector<double>;

eqa::view<double, 1> v0(Series& s) {  // s(0:n)
  return eqa::view<double, 1>(s.data(), eqa::bounds{0, static_cast<eqa::index>(s.size()) - 1});
}
int degree(const Series& s) { return static_cast<int>(s.size()) - 1; }

Series taypow(int pow, Series q) {
  Series qp(q.size(), -99.0);
  pcomb::taypow(degree(q), pow, v0(q), v0(qp));
  return qp;
}
Series taymul(Series a, Series b) {
  Series c(a.size(), -99.0);
  pcomb::taymul(degree(a), v0(a), v0(b), v0(c));
  return c;
}
Series taycom(Series f, Series g) {
  Series h(f.size(), -99.0);
  pcomb::taycom(degree(f), v0(f), v0(g), v0(h));
  return h;
}
double tayval(Series q, double z) {
  double qz = 0.0;
  pcomb::tayval(degree(q), v0(q), z, qz);
  return qz;
}

TEST(PcombTayTest, DocumentedExamples) {
  struct Case {
    const char* name;
    Series got, want;
  };
  const Case cases[] = {
      {"(1+x)^2", taypow(2, {1, 1, 0, 0}), {1, 2, 1, 0}},
      {"(1+x)^-1", taypow(-1, {1, 1, 0, 0}), {1, -1, 1, -1}},
      {"(1+x)^0", taypow(0, {1, 1, 0, 0}), {1, 0, 0, 0}},
      {"2^3", taypow(3, {2, 0, 0}), {8, 0, 0}},
      {"2^-2", taypow(-2, {2, 0, 0}), {0.25, 0, 0}},
      {"(1+x)^-3", taypow(-3, {1, 1, 0, 0, 0, 0, 0}), {1, -3, 6, -10, 15, -21, 28}},
      // q(0) = 0: the terms with more parts than the power have coefficient 0 and are skipped.
      {"x^2", taypow(2, {0, 1, 0, 0}), {0, 0, 1, 0}},
      {"(x+x^2)^3", taypow(3, {0, 1, 1, 0, 0, 0, 0}), {0, 0, 0, 1, 3, 3, 1}},
      {"n=0 power", taypow(-3, {2}), {0.125}},
      {"product", taymul({1, 1, 0}, {1, 1, 0}), {1, 2, 1}},
      {"n=0 product", taymul({3}, {-2}), {-6}},
      {"f(1+x)", taycom({0, 0, 1, 0}, {1, 1, 0, 0}), {1, 2, 1, 0}},
      {"f(x)", taycom({0.5, -2, 1, 3}, {0, 1, 0, 0}), {0.5, -2, 1, 3}},
      {"n=0 composition", taycom({4}, {7}), {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.got.size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(c.got[i], c.want[i]) << i;
  }
  EXPECT_EQ(tayval({1, 2, 3}, 2.0), 17.0);
  EXPECT_EQ(tayval({5}, 2.0), 5.0);
}

TEST(PcombTayTest, PowersAgreeWithRepeatedProducts) {
  const Series q{1.5, -0.75, 0.5, 0.25, -1.0, 0.125, 2.0, -0.5};
  Series up{1, 0, 0, 0, 0, 0, 0, 0};  // q^k by repeated products
  for (int k = 0; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const Series p = taypow(k, q);
    for (std::size_t i = 0; i < q.size(); ++i) EXPECT_NEAR(p[i], up[i], 1e-12 * (1.0 + std::abs(up[i]))) << i;
    // q^-k q^k = 1 truncated.
    const Series one = taymul(taypow(-k, q), p);
    EXPECT_NEAR(one[0], 1.0, 1e-14);
    for (std::size_t i = 1; i < q.size(); ++i) EXPECT_NEAR(one[i], 0.0, 1e-11) << i;
    up = taymul(up, q);
  }
}

TEST(PcombTayTest, ProductsAndCompositionsOfPolynomialsMatchTheirValues) {
  // Degrees small enough that nothing is truncated: (deg 2)(deg 3) and f of degree 2 in g of
  // degree 3 fit n = 6.
  const Series a{0.5, -1.25, 2.0, 0, 0, 0, 0}, b{1.0, 0.75, -0.5, 0.25, 0, 0, 0};
  const Series f{-0.5, 1.5, 0.75, 0, 0, 0, 0};
  const Series g{0.25, 1.0, 0, -2.0, 0, 0, 0};  // g(0) /= 0: the sum of powers is still exact
  const Series ab = taymul(a, b), fg = taycom(f, g);
  for (double z : {-1.5, -0.3, 0.0, 0.7, 2.0}) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(tayval(ab, z), tayval(a, z) * tayval(b, z), 1e-13 * (1.0 + std::abs(tayval(ab, z))));
    EXPECT_NEAR(tayval(fg, z), tayval(f, tayval(g, z)), 1e-12 * (1.0 + std::abs(tayval(fg, z))));
    EXPECT_NEAR(tayval(a, z), 0.5 - 1.25 * z + 2.0 * z * z, 1e-15 * (1.0 + z * z));
  }
  // exp(x) composed with x + x^2 against the series of exp(x + x^2), truncated after x^6:
  // 1, 1, 3/2, 7/6, 25/24, 27/40, 331/720 (sympy series).
  Series e(7);
  for (int k = 0; k <= 6; ++k) e[static_cast<std::size_t>(k)] = 1.0 / std::tgamma(k + 1.0);
  const Series h = taycom(e, {0, 1, 1, 0, 0, 0, 0});
  const double want[] = {1.0, 1.0, 1.5, 7.0 / 6.0, 25.0 / 24.0, 27.0 / 40.0, 331.0 / 720.0};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(h[i], want[i], 1e-15) << i;
}

TEST(PcombDeathTest, TaypowStops) {
  expect_stops({
      {"taypow n<0",
       [] {
         double q = 1.0, qp = 0.0;
         pcomb::taypow(-1, 2, eqa::view<const double, 1>(&q, eqa::bounds{0, 0}),
                       eqa::view<double, 1>(&qp, eqa::bounds{0, 0}));
       },
       "In taypow; negative value of n"},
      // The exponent left for q(0), pow minus the number of parts, below the 4-byte range.
      {"pow - parts",
       [] {
         Series q{1.0, 1.0}, qp(2);
         pcomb::taypow(1, std::numeric_limits<int>::min(), v0(q), v0(qp));
       },
       "In taypow; numbers are becoming too large"},
  });
}

}  // namespace
