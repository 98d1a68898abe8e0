// Moebius maps through three anchor points, on plane and sphere points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "peuc.h"
#include "stop_cases.h"

namespace {

using cd = std::complex<double>;
using V3 = std::array<double, 3>;
using test_support::expect_stops_last_line;

struct Point {
  cd z;
  bool inf;
};

struct Coeffs {
  cd aa, bb, cc, dd;
};

Coeffs set(const Point& p0, const Point& p1, const Point& p2) {
  Coeffs m;
  peuc::setmobius(p0.z, p0.inf, p1.z, p1.inf, p2.z, p2.inf, m.aa, m.bb, m.cc, m.dd);
  return m;
}

Point apply(const Coeffs& m, const Point& p) {
  Point w;
  peuc::mobius(m.aa, m.bb, m.cc, m.dd, p.z, p.inf, w.z, w.inf);
  return w;
}

Point apply_inverse(const Coeffs& m, const Point& p) {
  Point w;
  peuc::mobiusi(m.aa, m.bb, m.cc, m.dd, p.z, p.inf, w.z, w.inf);
  return w;
}

TEST(PeucMobiusTest, DocumentedCoefficients) {
  const Point inf{cd(5, -3), true};  // z is not read at infinity
  struct Case {
    const char* what;
    Point p0, p1, p2;
    Coeffs want;
  };
  const double r2 = std::sqrt(2.0);
  const Case cases[] = {
      {"identity", {0, false}, {1, false}, inf, {1, 0, 0, 1}},
      {"1/(1-z)", inf, {0, false}, {1, false}, {0, -1, 1, -1}},
      {"2z/(z+1)", {0, false}, {1, false}, {-1, false}, {r2, 0, r2 / 2, r2 / 2}},
      // |z2| = |z0|: the cc-first form, cc = sqrt(-z10/(z21*z02)) = sqrt(i/2) = (1 + i)/2 (mpmath);
      // the aa-first form would give aa = sqrt(i/2) and so the negatives of these.
      {"tie i, 0, -i",
       {cd(0, 1), false},
       {0, false},
       {cd(0, -1), false},
       {cd(-0.5, -0.5), cd(-0.5, 0.5), cd(0.5, 0.5), cd(-0.5, 0.5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Coeffs m = set(c.p0, c.p1, c.p2);
    EXPECT_EQ(m.aa, c.want.aa);
    EXPECT_EQ(m.bb, c.want.bb);
    EXPECT_EQ(m.cc, c.want.cc);
    EXPECT_EQ(m.dd, c.want.dd);
  }
}

// Anchors in every arrangement of finite points and infinity, with both forms of the square root.
std::vector<std::array<Point, 3>> anchor_sets() {
  std::mt19937_64 gen(31);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  const auto finite = [&] { return Point{cd(u(gen), u(gen)), false}; };
  const Point inf{cd(0, 0), true};
  std::vector<std::array<Point, 3>> out;
  for (int k = 0; k < 200; ++k) {
    out.push_back({finite(), finite(), finite()});
    if (k % 10 == 0) {
      out.push_back({inf, finite(), finite()});
      out.push_back({finite(), inf, finite()});
      out.push_back({finite(), finite(), inf});
    }
  }
  out.push_back({Point{cd(2, 1), false}, Point{cd(0.5, 0), false}, Point{cd(-2, 1), false}});  // |z2| = |z0|
  out.push_back({Point{cd(1e-3, 0), false}, Point{cd(1e3, 0), false}, Point{cd(0, -1e3), false}});
  return out;
}

double scale(const Coeffs& m) {
  return std::max({std::abs(m.aa), std::abs(m.bb), std::abs(m.cc), std::abs(m.dd)});
}

TEST(PeucMobiusTest, AnchorsGoToZeroOneAndInfinityWithUnitDeterminant) {
  for (const auto& a : anchor_sets()) {
    SCOPED_TRACE(testing::Message() << a[0].z << a[0].inf << ' ' << a[1].z << a[1].inf << ' ' << a[2].z
                                    << a[2].inf);
    const Coeffs m = set(a[0], a[1], a[2]);
    const double s = scale(m);
    EXPECT_LE(std::abs(m.aa * m.dd - m.bb * m.cc - 1.0), 8e-16 * s * s);
    const Point w0 = apply(m, a[0]), w1 = apply(m, a[1]), w2 = apply(m, a[2]);
    // w(z0) = 0 and w(z1) = 1 up to a few roundings.
    ASSERT_FALSE(w0.inf);
    EXPECT_LE(std::abs(w0.z), 1e-14);
    ASSERT_FALSE(w1.inf);
    EXPECT_LE(std::abs(w1.z - 1.0), 1e-14);
    // w(z2) = infinity: the denominator is 0, exactly when z2 is at infinity (cc = 0) or when the
    // rounding of cc*z2 + dd cancels; otherwise it is rounding-small.
    if (!w2.inf) {
      EXPECT_GE(std::abs(w2.z), 1e12);
    }
  }
}

TEST(PeucMobiusTest, InverseUndoesTheMap) {
  std::mt19937_64 gen(37);
  std::uniform_real_distribution<double> u(-4.0, 4.0);
  for (const auto& a : anchor_sets()) {
    const Coeffs m = set(a[0], a[1], a[2]);
    for (int k = 0; k < 5; ++k) {
      const Point z{cd(u(gen), u(gen)), false};
      const Point w = apply(m, z);
      if (w.inf || std::abs(w.z) > 1e6) continue;
      const Point back = apply_inverse(m, w);
      ASSERT_FALSE(back.inf);
      EXPECT_LE(std::abs(back.z - z.z), 1e-13 * (1 + std::abs(z.z))) << z.z;
    }
    // The inverse map is a map of its own: it sends 0, 1, infinity back to the anchors.
    const Point zero{0, false}, one{1, false}, inf{0, true};
    for (const auto& [w, want] : {std::pair{zero, a[0]}, std::pair{one, a[1]}, std::pair{inf, a[2]}}) {
      const Point back = apply_inverse(m, w);
      EXPECT_EQ(back.inf, want.inf);
      if (!want.inf && !back.inf) {
        EXPECT_LE(std::abs(back.z - want.z), 1e-12 * (1 + std::abs(want.z)));
      }
    }
  }
}

TEST(PeucMobiusTest, PointsAtInfinityAndZeroDenominators) {
  Point w;
  peuc::zmobius(1, 0, 0, 1, 0, true, w.z, w.inf);  // cc = 0: infinity stays at infinity
  EXPECT_TRUE(w.inf);
  EXPECT_EQ(w.z, 0.0);
  peuc::zmobius(2, 1, 4, 3, 0, true, w.z, w.inf);  // infinity goes to aa/cc
  EXPECT_FALSE(w.inf);
  EXPECT_EQ(w.z, 0.5);
  peuc::zmobius(1, 0, 1, -2, 2, false, w.z, w.inf);  // cc*z + dd = 0
  EXPECT_TRUE(w.inf);
  EXPECT_EQ(w.z, 0.0);
  peuc::zmobius(1, 0, 1, -2, cd(3, 1), false, w.z, w.inf);
  EXPECT_FALSE(w.inf);
  EXPECT_EQ(w.z, cd(3, 1) / cd(1, 1));
}

// On the sphere, the map made from three sphere points sends them to the north pole, (1, 0, 0)
// and the south pole.
TEST(PeucMobiusTest, SpherePointsGoToTheNorthPoleTheXAxisAndTheSouthPole) {
  std::mt19937_64 gen(41);
  std::normal_distribution<double> g;
  const auto unit = [&] { return peuc::normalized(V3{g(gen), g(gen), g(gen)}); };
  std::vector<std::array<V3, 3>> sets;
  for (int k = 0; k < 100; ++k) sets.push_back({unit(), unit(), unit()});
  sets.push_back({V3{0, 0, -1}, V3{0, 1, 0}, V3{0.6, 0, 0.8}});  // first anchor at the south pole
  sets.push_back({V3{0, 1, 0}, V3{0, 0, -1}, V3{0.6, 0, 0.8}});
  sets.push_back({V3{0, 0, 1}, V3{1, 0, 0}, V3{0, 0, -1}});  // the identity
  const V3 want[3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}};
  for (const auto& x : sets) {
    SCOPED_TRACE(testing::Message() << x[0][0] << ' ' << x[1][0] << ' ' << x[2][0]);
    cd aa, bb, cc, dd;
    peuc::setmobius(x[0], x[1], x[2], aa, bb, cc, dd);
    for (int k = 0; k < 3; ++k) {
      V3 w;
      peuc::mobius(aa, bb, cc, dd, x[k], w);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(w[c], want[k][c], 1e-13) << k << ' ' << c;
    }
  }
}

TEST(PeucMobiusDeathTest, AnchorsThatCoincideAndDegenerateMapsStop) {
  const char* distinct = "In setmobius; anchor points must be distinct";
  expect_stops_last_line({
      {[] {
         set({cd(1, 2), false}, {cd(1, 2), false}, {0, false});
       },
       distinct},
      {[] {
         set({cd(1, 2), false}, {0, false}, {cd(1, 2), false});
       },
       distinct},
      {[] {
         set({0, false}, {cd(-1, 0.5), false}, {cd(-1, 0.5), false});
       },
       distinct},
      {[] {
         set({cd(1, 0), true}, {cd(2, 0), true}, {0, false});
       },
       distinct},  // both at infinity
      {[] {
         set({0, false}, {cd(3, 0), true}, {cd(7, 7), true});
       },
       distinct},
      {[] {
         cd aa, bb, cc, dd;
         peuc::setmobius(V3{0, 0, -1}, V3{1, 0, 0}, V3{0, 0, -1}, aa, bb, cc, dd);
       },
       distinct},
      {[] {
         Point w;
         peuc::zmobiusi(1, 2, 2, 4, 1, false, w.z, w.inf);
       },
       "In mobiusi; degenerate map with determinant zero"},
  });
}

}  // namespace
