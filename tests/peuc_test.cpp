// Vector and small-matrix products, and the stereographic projection with its complex derivative.
#include "peuc.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <complex>
#include <vector>

#include "stop_cases.h"

namespace {

using V3 = std::array<double, 3>;
using C3 = std::array<std::complex<double>, 3>;
using cd = std::complex<double>;
using test_support::expect_stops;

// A 1-d array on lo..lo+n-1 holding the given values.
template <class T>
eqa::array<T, 1> vec(std::initializer_list<T> x, eqa::index lo = 1) {
  eqa::array<T, 1> a({lo, lo + static_cast<eqa::index>(x.size()) - 1});
  eqa::index i = lo;
  for (T v : x) a(i++) = v;
  return a;
}

// An m x n matrix on 1..m x 1..n from its rows.
template <class T>
eqa::array<T, 2> mat(std::initializer_list<std::initializer_list<T>> rows) {
  const auto m = static_cast<eqa::index>(rows.size());
  const auto n = static_cast<eqa::index>(rows.begin()->size());
  eqa::array<T, 2> b(m, n);
  eqa::index i = 1;
  for (const auto& r : rows) {
    eqa::index j = 1;
    for (T v : r) b(i, j++) = v;
    ++i;
  }
  return b;
}

long double det3(const V3& a, const V3& b, const V3& c) {  // columns a, b, c, in long double
  const auto A = [](double x) { return static_cast<long double>(x); };
  return A(a[0]) * (A(b[1]) * A(c[2]) - A(b[2]) * A(c[1])) -
         A(b[0]) * (A(a[1]) * A(c[2]) - A(a[2]) * A(c[1])) +
         A(c[0]) * (A(a[1]) * A(b[2]) - A(a[2]) * A(b[1]));
}

// A fixed spread of vectors with components of both signs and mixed sizes.
std::vector<V3> sample_vectors() {
  std::vector<V3> out;
  for (int k = 1; k <= 40; ++k) {
    const double s = static_cast<double>(k);
    out.push_back({std::sin(1.3 * s) * (1.0 + s), std::cos(0.7 * s) - 0.3, std::sin(2.9 * s + 0.4) * 3.0});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// normalized

TEST(PeucTest, NormalizedDividesByTheNorm) {
  struct Case {
    std::initializer_list<double> a, want;
  };
  const Case cases[] = {
      {{3.0, 4.0}, {0.6, 0.8}},            // exact quotients 3/5, 4/5 rounded once
      {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},  // zero vector: no division
      {{0.0, -2.0, 0.0}, {0.0, -1.0, 0.0}},
      {{1.0, 2.0, 2.0, 4.0}, {0.2, 0.4, 0.4, 0.8}},  // norm 5
      {{}, {}},
      // Squares that overflow or underflow: the same quotients 3/5 and 4/5.
      {{0x3p600, -0x4p600}, {0.6, -0.8}},
      {{0x3p1021, 0.0, 0x4p1021}, {0.6, 0.0, 0.8}},  // norm 1.25*2^1023
      {{0x3p-600, 0x4p-600}, {0.6, 0.8}},
      {{0x4p-1074, 0x3p-1074}, {0.8, 0.6}},  // subnormal
      {{0x1p-1074, 0.0}, {1.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.size());
    const auto b = peuc::normalized_d(vec<double>(c.a, 0));  // read from its first element
    ASSERT_EQ(b.lbound(1), 1);
    ASSERT_EQ(b.extent(1), static_cast<eqa::index>(c.want.size()));
    eqa::index i = 1;
    for (double w : c.want) EXPECT_EQ(b(i++), w);
  }
  for (const float f : {1.0f, 0x1p70f, 0x1p-70f, 0x1p-149f}) {
    SCOPED_TRACE(f);
    const auto bs = peuc::normalized(vec<float>({3.0f * f, 4.0f * f}));
    EXPECT_EQ(bs(1), 0.6f);
    EXPECT_EQ(bs(2), 0.8f);
    EXPECT_EQ(peuc::normalized(std::array<float, 3>{0.0f, 3.0f * f, 4.0f * f}),
              (std::array<float, 3>{0.0f, 0.6f, 0.8f}));
  }
}

TEST(PeucTest, NormalizedThreeVectorsAgreeWithTheViewFormAndHaveUnitLength) {
  for (const V3& a : sample_vectors()) {
    const V3 b = peuc::normalized(a);
    const auto bv = peuc::normalized_d(vec<double>({a[0], a[1], a[2]}));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(b[k], bv(k + 1));
      // Each component is one correctly rounded quotient a(k)/|a|.
      const long double norm =
          std::sqrt(static_cast<long double>(a[0]) * a[0] + static_cast<long double>(a[1]) * a[1] +
                    static_cast<long double>(a[2]) * a[2]);
      EXPECT_NEAR(b[k], static_cast<double>(a[k] / norm), 3e-16);  // |a| rounded, then a quotient
    }
  }
  // A division per component, not a multiplication by 1/|a|: for (7, 7, 0) the norm is sqrt(98)
  // rounded, 7/s is 0.7071067811865476 while 7*(1/s) is one unit lower.
  const double s = std::sqrt(98.0);
  ASSERT_NE(7.0 * (1.0 / s), 0.7071067811865476);
  // The same bits where the plain sum of squares would overflow or underflow.
  for (const double f : {1.0, 0x1p700, 0x1p-700, 0x1p-1060}) {
    SCOPED_TRACE(f);
    const V3 b = peuc::normalized_d(V3{7.0 * f, -7.0 * f, 0.0});
    EXPECT_EQ(b, (V3{0.7071067811865476, -0.7071067811865476, 0.0}));
    const auto bv = peuc::normalized_d(vec<double>({0.0, 7.0 * f, 7.0 * f}));
    EXPECT_EQ(bv(2), 0.7071067811865476);
  }
}

// ---------------------------------------------------------------------------------------------
// cross and triple products

TEST(PeucTest, CrossProductOfSmallIntegersIsExact) {
  struct Case {
    V3 a, b, want;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
      {{2, -1, 5}, {2, -1, 5}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a[0] << c.a[1] << c.a[2]);
    EXPECT_EQ(peuc::cross_product_d(c.a, c.b), c.want);
    const V3 back = peuc::cross_product(c.b, c.a);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(back[k], -c.want[k]);
    const std::array<float, 3> fs =
        peuc::cross_product(std::array<float, 3>{float(c.a[0]), float(c.a[1]), float(c.a[2])},
                            std::array<float, 3>{float(c.b[0]), float(c.b[1]), float(c.b[2])});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fs[k], float(c.want[k]));
  }
}

TEST(PeucTest, TripleProductIsTheDeterminantOfTheColumns) {
  const V3 e1{1, 0, 0}, e2{0, 1, 0}, e3{0, 0, 1};
  EXPECT_EQ(peuc::triple_product_d(e1, e2, e3), 1.0);
  EXPECT_EQ(peuc::triple_product_d(e2, e1, e3), -1.0);
  EXPECT_EQ(peuc::triple_product_s({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f);
  const std::vector<V3> vs = sample_vectors();
  for (std::size_t k = 0; k + 2 < vs.size(); ++k) {
    const V3 &a = vs[k], &b = vs[k + 1], &c = vs[k + 2];
    SCOPED_TRACE(k);
    const auto len = [](const V3& x) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]); };
    const double tol = 8e-16 * len(a) * len(b) * len(c);  // a few roundings on the scale of |a||b||c|
    const double t = peuc::triple_product(a, b, c);
    EXPECT_NEAR(t, static_cast<double>(det3(a, b, c)), tol);
    EXPECT_EQ(peuc::triple_product_d(b, a, c), -t);  // w = b x a is exactly -(a x b)
    EXPECT_NEAR(peuc::triple_product_d(a, b, a), 0.0, tol);
    EXPECT_EQ(peuc::triple_product_d(a, a, c), 0.0);  // a x a = 0 exactly
  }
}

TEST(PeucTest, TripleProductSumsInTheDocumentedOrder) {
  // a x b = (1, 1e16 - 1, -1e16) rounds to (1, 1e16, -1e16) (ties to even); with c = (3, 1, 1)
  // the sum ((0 + 3) + 1e16) - 1e16 makes 1e16 + 3, a tie rounded to 1e16 + 4, so the value is 4
  // (the exact determinant is 3, and summing from the last term gives 3).
  EXPECT_EQ(peuc::triple_product_d({1, 1, 1}, {1e16, 0, 1}, {3, 1, 1}), 4.0);
}

// ---------------------------------------------------------------------------------------------
// axial, outer, diag, trace, identity

TEST(PeucTest, AxialMatrixActsAsTheCrossProduct) {
  const V3 a{1, 2, 3};
  const auto b = peuc::axial(a);
  ASSERT_EQ(b.extent(1), 3);
  ASSERT_EQ(b.extent(2), 3);
  EXPECT_EQ(b(1, 2), -3.0);
  EXPECT_EQ(b(3, 1), -2.0);
  for (const V3& x : {V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}, V3{-4, 7, 0.5}}) {
    V3 bx{};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) bx[i - 1] += b(i, j) * x[j - 1];
    EXPECT_EQ(bx, peuc::cross_product(a, x));
  }
  EXPECT_EQ(peuc::axial(b), a);  // axial33 inverts axial3
  const auto bs = peuc::axial3_s({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(peuc::axial33_s(bs), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

TEST(PeucTest, AxialVectorOfAMatrix) {
  struct Case {
    eqa::array<double, 2> b;
    V3 want;
  };
  const Case cases[] = {
      {mat<double>({{1, 2, 3}, {2, 5, 6}, {3, 6, 9}}), {0, 0, 0}},   // symmetric
      {mat<double>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), {1, -2, 1}},  // 0.5*(8-6, 3-7, 4-2)
  };
  for (const Case& c : cases) EXPECT_EQ(peuc::axial33_d(c.b), c.want);
  // A matrix held on other bounds is read from its first element.
  eqa::array<double, 2> b({0, 2}, {-1, 1});
  b(2, 0) = 6;  // (3, 2)
  b(1, 1) = 2;  // (2, 3)
  EXPECT_EQ(peuc::axial33_d(b), (V3{2, 0, 0}));
}

TEST(PeucTest, OuterProduct) {
  const auto c = peuc::outer_product(vec<double>({1, -2, 3}, 0), vec<double>({0.5, 4}));
  ASSERT_EQ(c.extent(1), 3);
  ASSERT_EQ(c.extent(2), 2);
  EXPECT_EQ(c.lbound(1), 1);
  const double a[] = {1, -2, 3}, b[] = {0.5, 4};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(c(i, j), a[i - 1] * b[j - 1]) << i << j;
  const auto ci = peuc::outer_product(vec<int>({2, 3}), vec<int>({-1, 5, 7}));
  EXPECT_EQ(ci, mat<int>({{-2, 10, 14}, {-3, 15, 21}}));
  const auto cs = peuc::outer_product_s(vec<float>({1.5f}), vec<float>({2.0f, -1.0f}));
  EXPECT_EQ(cs, mat<float>({{3.0f, -1.5f}}));
  EXPECT_EQ(peuc::outer_product_d(vec<double>({}), vec<double>({1, 2})).size(), 0);
}

TEST(PeucTest, DiagonalMatrixAndDiagonalOfAMatrix) {
  const auto b = peuc::diag(vec<double>({1.5, -2, 7}));
  EXPECT_EQ(b, mat<double>({{1.5, 0, 0}, {0, -2, 0}, {0, 0, 7}}));
  EXPECT_EQ(peuc::diag(vec<int>({4, 5})), mat<int>({{4, 0}, {0, 5}}));
  EXPECT_EQ(peuc::diagn_s(vec<float>({2.5f})), mat<float>({{2.5f}}));
  const auto empty = peuc::diagn_d(vec<double>({}));
  EXPECT_EQ(empty.extent(1), 0);
  EXPECT_EQ(empty.extent(2), 0);

  // Rows down to size(b, 1); extra columns are allowed.
  const auto d = peuc::diag(mat<double>({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(d, vec<double>({1, 5}));
  EXPECT_EQ(peuc::diagnn_i(mat<int>({{1, 2}, {3, 4}})), vec<int>({1, 4}));
  EXPECT_EQ(peuc::diagnn_s(mat<float>({{9.0f}})), vec<float>({9.0f}));
  EXPECT_EQ(peuc::diag(peuc::diag(vec<double>({3, 1, 4}))), vec<double>({3, 1, 4}));
}

TEST(PeucTest, TraceSumsTheDiagonalInIndexOrder) {
  EXPECT_EQ(peuc::trace(mat<double>({{1, 9}, {9, 2}})), 3.0);
  EXPECT_EQ(peuc::trace(mat<int>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})), 15);
  EXPECT_EQ(peuc::trace_s(mat<float>({{0.5f, 1.0f}, {1.0f, 0.25f}})), 0.75f);
  EXPECT_EQ(peuc::trace_d(eqa::array<double, 2>(0, 0)), 0.0);
  EXPECT_EQ(peuc::trace_i(eqa::array<int, 2>(0, 3)), 0);
  // (0 + 1e16) + 1 rounds back to 1e16 (a tie, to even), then - 1e16 gives 0; another order gives 1.
  EXPECT_EQ(peuc::trace_d(peuc::diag(vec<double>({1e16, 1, -1e16}))), 0.0);
  EXPECT_EQ(peuc::trace_i(peuc::diag(vec<int>({INT_MAX, -1, INT_MIN + 1}))), -1);
}

TEST(PeucTest, IntegerIdentity) {
  for (int n : {-2, 0, 1, 4}) {
    SCOPED_TRACE(n);
    const auto a = peuc::identity(n);
    const int m = n > 0 ? n : 0;
    ASSERT_EQ(a.extent(1), m);
    ASSERT_EQ(a.extent(2), m);
    for (int j = 1; j <= m; ++j)
      for (int i = 1; i <= m; ++i) EXPECT_EQ(a(i, j), i == j ? 1 : 0);
  }
  EXPECT_EQ(peuc::identity(), mat<int>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  EXPECT_EQ(peuc::identity3_i(), peuc::identity_i(3));
}

TEST(PeucDeathTest, ShapesAndIntegerOverflowsThatCannotBeComputedStop) {
  expect_stops({
      {[] { peuc::diagnn_d(eqa::array<double, 2>(3, 2)); }, "In diag; fewer columns than rows"},
      {[] { peuc::trace_i(eqa::array<int, 2>(2, 1)); }, "In trace; fewer columns than rows"},
      {[] { peuc::axial33_d(eqa::array<double, 2>(2, 3)); }, "In axial; matrix is not 3 by 3"},
      {[] { peuc::axial33_s(eqa::array<float, 2>(3, 4)); }, "In axial; matrix is not 3 by 3"},
      {[] {
         peuc::outer_product_i(vec<int>({1, 65536}), vec<int>({32768}));
       },
       "In outer_product; integer overflow"},
      {[] {
         peuc::trace_i(peuc::diagn_i(vec<int>({INT_MAX, 1})));
       },
       "In trace; integer overflow"},
  });
}

// ---------------------------------------------------------------------------------------------
// Stereographic projection

TEST(PeucTest, ZtocMapsTheDocumentedPoints) {
  struct Case {
    cd z;
    bool infz;
    V3 want;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {{0, 0}, false, {0, 0, 1}},   {{1, 0}, false, {1, 0, 0}},   {{0, 1}, false, {0, 1, 0}},
      {{-1, 0}, false, {-1, 0, 0}}, {{0, -1}, false, {0, -1, 0}}, {{nan, 5}, true, {0, 0, -1}},
      {{2, 3}, true, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << c.infz);
    V3 v{7, 7, 7};
    peuc::ztoc(c.z, c.infz, v);
    EXPECT_EQ(v, c.want);
    C3 vd{cd(5, 6), cd(7, 8), cd(9, 10)};
    const C3 before = vd;
    V3 w{7, 7, 7};
    peuc::ztoc(c.z, c.infz, w, vd);  // the generic name with a fourth argument is ztocd
    EXPECT_EQ(w, c.want);
    if (c.infz) {
      EXPECT_EQ(vd, before);  // vd is left as it was at infinity
    }
  }
}

TEST(PeucTest, ZtocdAtTheOrigin) {
  V3 v;
  C3 vd;
  peuc::ztocd(0.0, false, v, vd);
  EXPECT_EQ(v, (V3{0, 0, 1}));
  EXPECT_EQ(vd[0], cd(2, 0));
  EXPECT_EQ(vd[1], cd(0, -2));
  EXPECT_EQ(vd[2], cd(0, 0));
}

TEST(PeucTest, CtozCases) {
  struct Case {
    V3 v;
    cd want;
    bool infz;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0}, false},
      {{0, 0, -1}, {0, 0}, true},  // the exact south pole; z keeps v1 + i*v2
      {{1, 0, 0}, {1, 0}, false},  // v3 = 0 takes the southern form
      {{0, 1, 0}, {0, 1}, false},
      {{-1, 0, 0}, {-1, 0}, false},
      {{0.6, 0.8, 0}, {0.6, 0.8}, false},
      // Off the sphere, only the sign of v3 chooses the form: 1*(1/1.5) north, 1*(1.5/1) south.
      {{1, 0, 0.5}, {1.0 / 1.5, 0}, false},
      {{1, 0, -0.5}, {1.5, 0}, false},
      {{2, 0, 0}, {0.5, 0}, false},  // v3 = 0 is southern: 2*(1/4), not 2/(1 + 0)
      {{0, 0, -0.25}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v[0] << ' ' << c.v[1] << ' ' << c.v[2]);
    cd z(9, 9);
    bool infz = false;
    peuc::ctoz(c.v, z, infz);
    EXPECT_EQ(infz, c.infz);
    EXPECT_EQ(z, c.want);
  }
  cd z;
  bool infz = true;
  peuc::ctoz({0.6, 0, 0.8}, z, infz);
  EXPECT_FALSE(infz);
  EXPECT_NEAR(z.real(), 1.0 / 3.0, 1e-16);
  EXPECT_EQ(z.imag(), 0.0);
}

// Plane points from 1e-3 to 1e3 in modulus, all around.
std::vector<cd> sample_points() {
  std::vector<cd> out;
  for (int i = -12; i <= 12; ++i)
    for (int k = 0; k < 16; ++k) out.push_back(std::polar(std::pow(10.0, i / 4.0), 0.4 * k + 0.05 * i));
  return out;
}

TEST(PeucTest, ProjectionRoundTrips) {
  for (const cd& z : sample_points()) {
    SCOPED_TRACE(z);
    V3 v;
    peuc::ztoc(z, false, v);
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-15);
    cd back;
    bool infz = true;
    peuc::ctoz(v, back, infz);
    EXPECT_FALSE(infz);
    EXPECT_LE(std::abs(back - z), 4e-16 * std::abs(z));
  }
  // Unit vectors all over the sphere, the poles and the equator included.
  for (int i = 0; i <= 36; ++i)
    for (int k = 0; k < 12; ++k) {
      const double th = i * 5.0 * 0.017453292519943295, ph = k * 0.5236;
      const V3 v{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
      SCOPED_TRACE(testing::Message() << i << ' ' << k);
      cd z;
      bool infz;
      peuc::ctoz(v, z, infz);
      V3 w;
      peuc::ztoc(z, infz, w);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(w[c], v[c], 4e-16);
    }
  cd z(3, 4);
  bool infz = false;
  peuc::ctoz({0, 0, -1}, z, infz);
  ASSERT_TRUE(infz);
  V3 w;
  peuc::ztoc(z, infz, w);
  EXPECT_EQ(w, (V3{0, 0, -1}));
}

TEST(PeucTest, DerivativeVectorIsConformalAndMatchesTheClosedForm) {
  for (const cd& z : sample_points()) {
    SCOPED_TRACE(z);
    V3 v, v0;
    C3 vd;
    peuc::ztocd(z, false, v, vd);
    peuc::ztoc(z, false, v0);
    EXPECT_EQ(v, v0);
    const V3 re{vd[0].real(), vd[1].real(), vd[2].real()};
    const V3 im{-vd[0].imag(), -vd[1].imag(), -vd[2].imag()};  // dv/dy
    const auto dot = [](const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const double r2 = std::norm(z), scale = 2.0 / (1.0 + r2);
    EXPECT_NEAR(dot(re, im), 0.0, 1e-15 * scale * scale);
    EXPECT_NEAR(dot(re, v), 0.0, 1e-15 * scale);
    EXPECT_NEAR(dot(im, v), 0.0, 1e-15 * scale);
    EXPECT_NEAR(std::sqrt(dot(re, re)), scale, 1e-15 * scale);
    EXPECT_NEAR(std::sqrt(dot(im, im)), scale, 1e-15 * scale);
    // dv/dx, dv/dy by the quotient rule, in long double, with D = 1 + x^2 + y^2:
    // dv/dx = (2(1 + y^2 - x^2), -4xy, -4x)/D^2, dv/dy = (-4xy, 2(1 + x^2 - y^2), -4y)/D^2.
    const long double x = z.real(), y = z.imag(), D = 1.0L + x * x + y * y, D2 = D * D;
    const long double dx[3] = {2 * (1 + y * y - x * x) / D2, -4 * x * y / D2, -4 * x / D2};
    const long double dy[3] = {-4 * x * y / D2, 2 * (1 + x * x - y * y) / D2, -4 * y / D2};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(re[k], static_cast<double>(dx[k]), 1e-15 * scale) << k;
      EXPECT_NEAR(im[k], static_cast<double>(dy[k]), 1e-15 * scale) << k;
    }
    // Central differences: O(h^2) truncation plus O(eps/h) rounding, on the scale of the sphere.
    const double h = 1e-6 * std::max(1.0, std::abs(z));
    V3 px, mx, py, my;
    peuc::ztoc(z + h, false, px);
    peuc::ztoc(z - h, false, mx);
    peuc::ztoc(z + cd(0, h), false, py);
    peuc::ztoc(z - cd(0, h), false, my);
    const double fd_tol = 1e-8 * scale + 4e-16 / h;  // truncation + rounding of v (|v| = 1)
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR((px[k] - mx[k]) / (2 * h), re[k], fd_tol) << k;
      EXPECT_NEAR((py[k] - my[k]) / (2 * h), im[k], fd_tol) << k;
    }
  }
}

}  // namespace
