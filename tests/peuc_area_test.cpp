// Signed areas of spherical triangles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "peuc.h"

namespace {

using V3 = std::array<double, 3>;
using L3 = std::array<long double, 3>;

constexpr double eps = 0x1p-52;
const double pi = std::acos(-1.0);

template <class T>
T dot(const std::array<T, 3>& a, const std::array<T, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
template <class T>
std::array<T, 3> minus(const std::array<T, 3>& a, const std::array<T, 3>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The signed area, with its conditioning hypot(det, den) = |den + i*det|, from
// tan(E/2) = det[u1, u2, u3]/(1 + u1.u2 + u2.u3 + u3.u1) in long double; the determinant is
// taken of u1, u2 - u1, u3 - u1 so that small triangles keep their digits.
struct Oracle {
  long double area;
  double hyp;
};
Oracle oracle(const V3& v1, const V3& v2, const V3& v3) {
  const auto unit = [](const V3& v) {
    const long double s =
        std::sqrt(static_cast<long double>(v[0]) * v[0] + static_cast<long double>(v[1]) * v[1] +
                  static_cast<long double>(v[2]) * v[2]);
    return L3{v[0] / s, v[1] / s, v[2] / s};
  };
  const L3 a = unit(v1), b = unit(v2), c = unit(v3);
  const L3 p{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, q{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const long double det = a[0] * (p[1] * q[2] - p[2] * q[1]) - a[1] * (p[0] * q[2] - p[2] * q[0]) +
                          a[2] * (p[0] * q[1] - p[1] * q[0]);
  const auto d = [](const L3& x, const L3& y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const long double den = 1 + d(a, b) + d(b, c) + d(c, a);
  return {2 * std::atan2(det, den), static_cast<double>(std::hypot(det, den))};
}

// The split of the area at the altitude onto the side u1-u2, step by step in the order the
// routine takes them: foot u0, pole y, tangent x, sines b, a1, a2.  In float it is a model of
// sarea_s, every step in single precision.
template <class T>
T split(const std::array<T, 3>& u1, const std::array<T, 3>& u2, const std::array<T, 3>& u3) {
  using W = std::array<T, 3>;
  const W y = peuc::normalized(peuc::cross_product(u1, u2));
  const T b = (T(0) + u3[0] * y[0] + u3[1] * y[1]) + u3[2] * y[2];
  const W u0 = peuc::normalized(W{u3[0] - b * y[0], u3[1] - b * y[1], u3[2] - b * y[2]});
  const W x = peuc::cross_product(y, u0);
  const W d1 = minus(u1, u0), d2 = minus(u2, u0);
  const T a1 = -((T(0) + d1[0] * x[0] + d1[1] * x[1]) + d1[2] * x[2]);
  const T a2 = (T(0) + d2[0] * x[0] + d2[1] * x[1]) + d2[2] * x[2];
  return peuc::huarea(a2, b) + peuc::huarea(a1, b);
}

// The unit vertices turned so that u1-u2 is the first side, of u1-u2, u2-u3, u3-u1, that no
// other side exceeds (in squared chord).
template <class T>
std::array<std::array<T, 3>, 3> longest_first(const std::array<T, 3>& v1, const std::array<T, 3>& v2,
                                              const std::array<T, 3>& v3) {
  const std::array<std::array<T, 3>, 3> u{peuc::normalized(v1), peuc::normalized(v2), peuc::normalized(v3)};
  std::array<T, 3> side{};
  for (int s = 0; s < 3; ++s) {
    const std::array<T, 3> d = minus(u[(s + 1) % 3], u[s]);
    side[s] = (T(0) + d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
  }
  int s = 0;
  while (side[s] < side[(s + 1) % 3] || side[s] < side[(s + 2) % 3]) ++s;
  return {u[s], u[(s + 1) % 3], u[(s + 2) % 3]};
}

template <class T>
bool every_side_under_90(const std::array<T, 3>& v1, const std::array<T, 3>& v2, const std::array<T, 3>& v3) {
  const auto u1 = peuc::normalized(v1), u2 = peuc::normalized(v2), u3 = peuc::normalized(v3);
  return dot(u1, u2) > 0 && dot(u2, u3) > 0 && dot(u3, u1) > 0;
}

// The smallest cosine of a side: the split loses digits as a side nears 90 degrees, where the
// cosine of an arc comes from its sine.
double min_cos(const V3& v1, const V3& v2, const V3& v3) {
  const V3 u1 = peuc::normalized(v1), u2 = peuc::normalized(v2), u3 = peuc::normalized(v3);
  return std::min({dot(u1, u2), dot(u2, u3), dot(u3, u1)});
}

struct Triangle {
  V3 v1, v2, v3;
};

// Triangles of every size: u2 and u3 at distances from u1 spread evenly in logarithm from 1e-6
// to pi, in random directions; or three vertices uniform on the sphere.
std::vector<Triangle> random_triangles(int count, bool every_size, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const auto on_sphere = [&] {
    const double z = 2 * u(gen) - 1, phi = 2 * pi * u(gen), r = std::sqrt(1 - z * z);
    return V3{r * std::cos(phi), r * std::sin(phi), z};
  };
  const auto away = [&](const V3& c) {
    const double ang = std::exp(std::log(1e-6) + u(gen) * (std::log(pi) - std::log(1e-6)));
    const V3 t = peuc::normalized(peuc::cross_product(c, on_sphere()));
    const V3 w = peuc::cross_product(c, t);
    const double phi = 2 * pi * u(gen);
    V3 p;
    for (int k = 0; k < 3; ++k)
      p[k] = std::cos(ang) * c[k] + std::sin(ang) * (std::cos(phi) * t[k] + std::sin(phi) * w[k]);
    return p;
  };
  std::vector<Triangle> out;
  for (int i = 0; i < count; ++i) {
    const V3 v1 = on_sphere();
    out.push_back(every_size ? Triangle{v1, away(v1), away(v1)} : Triangle{v1, on_sphere(), on_sphere()});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

TEST(PeucAreaTest, RightTriangleArea) {
  EXPECT_EQ(peuc::huarea(1.0, 1.0), pi / 2);
  EXPECT_EQ(peuc::huarea(-1.0, 1.0), -pi / 2);
  EXPECT_EQ(peuc::huarea_s(1.0f, 1.0f), static_cast<float>(pi / 2));
  EXPECT_NEAR(peuc::huarea(1e-4, 2e-4), 1e-8, 1e-15);  // tends to sa*sb/2
  // Legs a and b: tan(E/2) = tan(a/2)*tan(b/2).
  for (const double a : {0.01, 0.3, 1.0, 1.5, pi / 2})
    for (const double b : {-1.2, -0.05, 0.2, 0.9, 1.55}) {
      SCOPED_TRACE(testing::Message() << a << ' ' << b);
      const double want = 2 * std::atan(std::tan(a / 2) * std::tan(b / 2));
      EXPECT_NEAR(peuc::huarea_d(std::sin(a), std::sin(b)), want, 4e-16 / std::max(1e-3, std::cos(a)));
      EXPECT_NEAR(peuc::huarea_s(std::sin(static_cast<float>(a)), std::sin(static_cast<float>(b))), want,
                  4e-7 / std::max(1e-3, std::cos(a)));
    }
}

TEST(PeucAreaTest, DocumentedSmallTriangleAndItsMirror) {
  // 2*atan2(det, 1 + sum of dots) in 40-digit mpmath on these double vertices.
  const double want = 0.0049751449022705447563;
  const double a = peuc::sarea_d({1, 0, 0}, {1, 0.1, 0}, {1, 0, 0.1});
  EXPECT_NEAR(a, want, 2e-18);
  EXPECT_EQ(peuc::sarea(V3{1, 0, 0}, V3{1, 0, 0.1}, V3{1, 0.1, 0}), -a);
  const float as = peuc::sarea_s({1, 0, 0}, {1, 0.1f, 0}, {1, 0, 0.1f});
  EXPECT_NEAR(as, want, 2e-9);
  EXPECT_EQ(peuc::sarea(std::array<float, 3>{1, 0, 0}, {1, 0, 0.1f}, {1, 0.1f, 0}), -as);
  // A vertex whose squared length overflows or underflows: the same unit vertex, the same area.
  for (const double f : {1e155, 1e300, 1e-160, 1e-320}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(peuc::sarea_d({f, 0, 0}, {1, 0.1, 0}, {1, 0, 0.1}), a);
  }
  for (const double f : {0x1p700, 0x1p-1000}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(peuc::sarea_d({1, 0, 0}, {f, 0.1 * f, 0}, {1, 0, 0.1}), a);
  }
  for (const float f : {1e20f, 1e38f, 1e-25f, 1e-44f}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(peuc::sarea_s({f, 0, 0}, {1, 0.1f, 0}, {1, 0, 0.1f}), as);
  }
}

TEST(PeucAreaTest, DegenerateAndLargeTriangles) {
  struct Case {
    const char* what;
    V3 v1, v2, v3;
    double want;
  };
  const Case cases[] = {
      {"two equal vertices", {1, 2, 3}, {1, 2, 3}, {0, 0, 1}, 0.0},
      {"one great circle", {1, 0, 0}, {0, 1, 0}, {-1, 0.5, 0}, 0.0},
      {"zero vertex", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.0},
      // Sides of 90 degrees: the split gives 0 here (u3 is the pole of u1-u2).
      {"octant", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, pi / 2},
      {"octant, clockwise", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -pi / 2},
      {"octant, scaled", {3, 0, 0}, {0, 0.5, 0}, {0, 0, 7}, pi / 2},
      // Three vertices a little below the equator, counter-clockwise seen from the north: the
      // triangle is the southern region within their arcs, larger than a quarter of the sphere
      // and clockwise seen from outside (40-digit mpmath of the atan2 form).
      {"larger than pi", {1, 0, -0.25}, {-0.5, 0.75, -0.25}, {-0.5, -0.75, -0.25}, -3.7424059498154009605},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double a = peuc::sarea_d(c.v1, c.v2, c.v3);
    if (c.want == 0.0) {
      EXPECT_EQ(a, 0.0);
    } else {
      EXPECT_NEAR(a, c.want, 4e-15);
    }
  }
  // A closed ring of four arcs near the equator bounds a northern and a southern cap: the fans
  // of triangles from a point in each, both counter-clockwise seen from outside, cover the
  // sphere once.
  const V3 n{0.2, -0.1, 1}, s{-0.1, 0.3, -1};
  const V3 ring[] = {{1, 0, 0.1}, {0, 1, -0.2}, {-1, 0, 0.3}, {0, -1, 0}};
  double up = 0, down = 0;
  for (int k = 0; k < 4; ++k) {
    up += peuc::sarea(n, ring[k], ring[(k + 1) % 4]);
    down += peuc::sarea(s, ring[(k + 1) % 4], ring[k]);
  }
  EXPECT_NEAR(up + down, 4 * pi, 4e-15);
  EXPECT_GT(up, pi);  // the northern cap holds more than a quarter of the sphere here
}

// Inside the domain (every side shorter than 90 degrees) the area is the split at the altitude
// onto the longest side, bit for bit; outside, it is the true area through the atan2 form.
// Both are checked against the long double area.
TEST(PeucAreaTest, RandomTrianglesOfEverySize) {
  int outside[2] = {0, 0};
  double worst_inside = 0, worst_outside = 0;
  for (const bool every_size : {true, false})
    for (const Triangle& t : random_triangles(20000, every_size, every_size ? 41 : 43)) {
      SCOPED_TRACE(testing::Message() << t.v1[0] << ' ' << t.v2[0] << ' ' << t.v3[0]);
      const double a = peuc::sarea_d(t.v1, t.v2, t.v3);
      const Oracle o = oracle(t.v1, t.v2, t.v3);
      const double err = static_cast<double>(std::fabs(a - o.area));
      if (every_side_under_90(t.v1, t.v2, t.v3)) {
        const auto u = longest_first(t.v1, t.v2, t.v3);
        ASSERT_EQ(a, split(u[0], u[1], u[2]));
        // A rounding of the sine near 1 costs eps/cos in the cosine.
        const double units = err / (eps / min_cos(t.v1, t.v2, t.v3));
        worst_inside = std::max(worst_inside, units);
        EXPECT_LE(units, 4.0);
      } else {
        ++outside[every_size];
        // atan2 of det and den, each a few roundings off.
        const double units = err / (eps * (1 + 1 / o.hyp));
        worst_outside = std::max(worst_outside, units);
        EXPECT_LE(units, 16.0);
      }
    }
  RecordProperty("atan2_share_every_size", std::to_string(outside[1]) + " of 20000");
  RecordProperty("atan2_share_uniform_vertices", std::to_string(outside[0]) + " of 20000");
  RecordProperty("worst_inside_error_in_eps_over_min_cos", std::to_string(worst_inside));
  RecordProperty("worst_outside_error_in_eps_times_1_plus_1_over_hypot", std::to_string(worst_outside));
}

TEST(PeucAreaTest, ScalingAndCyclicRelabellingLeaveTheAreaAlone) {
  for (const bool every_size : {true, false})
    for (const Triangle& t : random_triangles(2000, every_size, 47)) {
      SCOPED_TRACE(testing::Message() << t.v1[0] << ' ' << t.v2[0] << ' ' << t.v3[0]);
      const double a = peuc::sarea_d(t.v1, t.v2, t.v3);
      // The same longest side comes first whatever the labels (no ties here).
      EXPECT_EQ(peuc::sarea_d(t.v2, t.v3, t.v1), a);
      EXPECT_EQ(peuc::sarea_d(t.v3, t.v1, t.v2), a);
      const double mirrored = peuc::sarea_d(t.v1, t.v3, t.v2);
      if (every_side_under_90(t.v1, t.v2, t.v3))
        EXPECT_EQ(mirrored, -a);
      else
        EXPECT_NEAR(mirrored, -a, 8 * eps * (1 + 1 / oracle(t.v1, t.v2, t.v3).hyp));
      // Powers of two scale the norm exactly; other factors move a unit vector by a rounding.
      const auto scaled = [](const V3& v, double f) { return V3{f * v[0], f * v[1], f * v[2]}; };
      EXPECT_EQ(peuc::sarea_d(scaled(t.v1, 0x1p-20), scaled(t.v2, 8.0), t.v3), a);
      // Squared lengths beyond the range of double.
      EXPECT_EQ(peuc::sarea_d(scaled(t.v1, 0x1p700), t.v2, scaled(t.v3, 0x1p-900)), a);
      const double tol = every_side_under_90(t.v1, t.v2, t.v3)
                             ? 8 * eps / min_cos(t.v1, t.v2, t.v3)
                             : 32 * eps * (1 + 1 / oracle(t.v1, t.v2, t.v3).hyp);
      EXPECT_NEAR(peuc::sarea_d(scaled(t.v1, 3.7), t.v2, scaled(t.v3, 1e-3)), a, tol);
    }
}

// Isosceles triangles whose two longest squared chords come out equal bit for bit (found by a
// search over turned isosceles triangles; mirror-symmetric ones would not do, as their two splits
// agree bit for bit): the first of the tied sides, in the order v1-v2, v2-v3, v3-v1, is split.
TEST(PeucAreaTest, TiedLongestSidesKeepTheFirst) {
  struct Case {
    V3 v1, v2, v3;
    int first, other;  // the tied sides, 0 for v1-v2, 1 for v2-v3, 2 for v3-v1
  };
  const Case cases[] = {
      {{0.19703264217313921, 0.42534949569682051, 0.88332097474742},
       {-0.32667017404425547, 0.15763652530775402, 0.93189984616309163},
       {0.24612665940556613, 0.29940138416210899, 0.92183538589689085},
       0,
       1},
      {{-0.62797881860476423, 0.08812894344509542, 0.7732243482398985},
       {-0.13335680491129998, -0.42877556167751796, 0.89351411868642483},
       {-0.09433748857574635, -0.38098302111919224, 0.91975669384251513},
       0,
       2},
      {{-0.091954281240768557, -0.34486630641196703, 0.93413684268594233},
       {0.072673554517971542, -0.27028412438318872, 0.9600338778293902},
       {-0.1946509825018557, 0.090526902288124197, 0.97668617015558212},
       1,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ' ' << c.other);
    const std::array<V3, 3> u{peuc::normalized(c.v1), peuc::normalized(c.v2), peuc::normalized(c.v3)};
    double side[3], by_side[3];
    for (int s = 0; s < 3; ++s) {
      const V3 d = minus(u[(s + 1) % 3], u[s]);
      side[s] = (0.0 + d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
      by_side[s] = split(u[s], u[(s + 1) % 3], u[(s + 2) % 3]);
    }
    ASSERT_EQ(side[c.first], side[c.other]);
    ASSERT_GT(side[c.first], side[3 - c.first - c.other]);
    ASSERT_NE(by_side[c.first], by_side[c.other]);  // the choice shows in the last bits
    EXPECT_EQ(peuc::sarea_d(c.v1, c.v2, c.v3), by_side[c.first]);
  }
}

// sarea_s is within a few float roundings of the double area, and inside the domain it is the
// split computed in float, bit for bit: a split computed in double and rounded to float differs
// from it on many of these triangles.
TEST(PeucAreaTest, SinglePrecisionFollowsDoublePrecision) {
  int unlike_double = 0;
  for (const Triangle& t : random_triangles(2000, false, 53)) {
    const auto f = [](const V3& v) {
      return std::array<float, 3>{static_cast<float>(v[0]), static_cast<float>(v[1]),
                                  static_cast<float>(v[2])};
    };
    const auto d = [](const std::array<float, 3>& v) { return V3{v[0], v[1], v[2]}; };
    const auto f1 = f(t.v1), f2 = f(t.v2), f3 = f(t.v3);
    const double want = peuc::sarea_d(d(f1), d(f2), d(f3));
    const double scale = every_side_under_90(d(f1), d(f2), d(f3)) ? 1 / min_cos(d(f1), d(f2), d(f3))
                                                                  : 1 + 1 / oracle(d(f1), d(f2), d(f3)).hyp;
    const float a = peuc::sarea(f1, f2, f3);
    EXPECT_NEAR(a, want, 8 * 0x1p-23 * scale);
    if (every_side_under_90(f1, f2, f3)) {
      const auto u = longest_first(f1, f2, f3);
      const float model = split(u[0], u[1], u[2]);
      EXPECT_EQ(a, model) << t.v1[0] << ' ' << t.v2[0] << ' ' << t.v3[0];
      unlike_double += model != static_cast<float>(want) ? 1 : 0;
    }
  }
  EXPECT_GT(unlike_double, 0);  // the check tells float from double
}

}  // namespace
