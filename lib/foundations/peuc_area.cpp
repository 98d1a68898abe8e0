// Signed areas of spherical triangles.
#include <array>
#include <cmath>
#include <utility>

#include "peuc.h"

namespace peuc {

namespace {

template <class T>
using vec3 = std::array<T, 3>;

template <class T>
T dot(const vec3<T>& a, const vec3<T>& b) {
  T s = T(0);
  for (int i = 0; i < 3; ++i) s = s + a[i] * b[i];
  return s;
}

template <class T>
vec3<T> minus(const vec3<T>& a, const vec3<T>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

template <class T>
T huarea_t(T sa, T sb) {
  const T cb = std::sqrt(T(1) - sb * sb);
  const T ca = std::sqrt(T(1) - sa * sa);
  return std::asin(sa * sb / (T(1) + ca * cb));
}

template <class T>
T sarea_t(const vec3<T>& v1, const vec3<T>& v2, const vec3<T>& v3) {
  vec3<T> u1 = normalized(v1), u2 = normalized(v2), u3 = normalized(v3);
  if (triple_product(u1, u2, u3) == T(0)) return T(0);

  // Squared chords; dk belongs to the side opposite uk.  Relabel cyclically, at most twice, until
  // u1-u2 is a side that no other exceeds.
  T d1 = dot(minus(u2, u3), minus(u2, u3));
  T d2 = dot(minus(u1, u3), minus(u1, u3));
  T d3 = dot(minus(u2, u1), minus(u2, u1));
  for (int pass = 0; pass < 2; ++pass)
    if (d1 > d3 || d2 > d3) {
      std::swap(u1, u2);  // (u1, u2, u3) <- (u2, u3, u1)
      std::swap(u2, u3);
      std::swap(d1, d2);
      std::swap(d2, d3);
    }

  // The split below gives the area while both arcs from the foot of the altitude to u1 and u2
  // are at most 90 degrees (their sines cannot tell an arc from its supplement).  That holds
  // whenever every side is shorter than 90 degrees: the angles at the ends of the longest side
  // are then at most right, so the foot lies on that side.  Beyond, it can fail (it gives 0 for
  // the octant triangle, whose u3 is the pole of u1-u2), and the area comes from
  // tan(area/2) = det[u1, u2, u3]/(1 + u1.u2 + u2.u3 + u3.u1) instead.
  const T c12 = dot(u1, u2), c23 = dot(u2, u3), c31 = dot(u3, u1);
  if (!(c12 > T(0) && c23 > T(0) && c31 > T(0)))
    return T(2) * std::atan2(triple_product(u1, u2, u3), T(1) + c12 + c23 + c31);

  // Split at the foot u0 of the altitude from u3 on the great circle u1-u2 (pole y): b is the
  // sine of the altitude, a1 and a2 the sines of the arcs from the foot to u1 and to u2.
  const vec3<T> y = normalized(cross_product(u1, u2));
  const T b = dot(u3, y);
  const vec3<T> u0 = normalized(vec3<T>{u3[0] - b * y[0], u3[1] - b * y[1], u3[2] - b * y[2]});
  const vec3<T> x = cross_product(y, u0);
  const T a1 = -dot(minus(u1, u0), x);
  const T a2 = dot(minus(u2, u0), x);
  return huarea_t(a2, b) + huarea_t(a1, b);
}

}  // namespace

float huarea_s(float sa, float sb) { return huarea_t(sa, sb); }
double huarea_d(double sa, double sb) { return huarea_t(sa, sb); }

float sarea_s(const std::array<float, 3>& v1, const std::array<float, 3>& v2,
              const std::array<float, 3>& v3) {
  return sarea_t(v1, v2, v3);
}
double sarea_d(const std::array<double, 3>& v1, const std::array<double, 3>& v2,
               const std::array<double, 3>& v3) {
  return sarea_t(v1, v2, v3);
}

}  // namespace peuc
