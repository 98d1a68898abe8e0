// Vector and small-matrix products; the stereographic projection.
#include "peuc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "eqa_scale.h"
#include "eqa_stop.h"

namespace peuc {

namespace {

using eqa::index;

// Views are read from their first element, as 1..n.
template <class T>
eqa::view<const T, 1> from1(eqa::view<const T, 1> a) {
  return a.rebased({1});
}
template <class T>
eqa::view<const T, 2> from1(eqa::view<const T, 2> b) {
  return b.rebased({1, 1});
}

// b(i) = a(i)/|a|, i = 1..n, for the components a(i) and the results b(i) as callables.  The
// norm is summed from zero in index order, after a power-of-two scaling of the components where
// that sum could overflow or underflow; the quotients of the scaled components by their norm are
// those of the plain ones wherever the plain sum is safe.  A zero norm leaves b as it is (zero).
template <class T, class In, class Out>
void divide_by_norm(index n, In a, Out b) {
  T big = T(0);
  for (index i = 1; i <= n; ++i) big = std::max(big, std::abs(a(i)));  // a NaN never wins
  const int e = eqa::square_scale(big);
  const auto x = [&](index i) { return e == 0 ? a(i) : std::ldexp(a(i), -e); };
  T s = T(0);
  for (index i = 1; i <= n; ++i) s = s + x(i) * x(i);
  s = std::sqrt(s);
  if (s != T(0))
    for (index i = 1; i <= n; ++i) b(i) = x(i) / s;
}

template <class T>
eqa::array<T, 1> normalized_t(eqa::view<const T, 1> a0) {
  const auto a = from1(a0);
  eqa::array<T, 1> b(a.extent(1));  // zero-filled: the result for a zero norm
  divide_by_norm<T>(
      a.extent(1), [&](index i) { return a(i); }, [&](index i) -> T& { return b(i); });
  return b;
}

template <class T>
std::array<T, 3> normalized3_t(const std::array<T, 3>& a) {
  std::array<T, 3> b{T(0), T(0), T(0)};
  divide_by_norm<T>(
      3, [&](index i) { return a[static_cast<std::size_t>(i - 1)]; },
      [&](index i) -> T& { return b[static_cast<std::size_t>(i - 1)]; });
  return b;
}

template <class T>
std::array<T, 3> cross_product_t(const std::array<T, 3>& a, const std::array<T, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

template <class T>
T times(T x, T y) {
  if constexpr (std::is_same_v<T, int>) {
    int p;
    if (__builtin_mul_overflow(x, y, &p)) eqa::stop("In outer_product; integer overflow");
    return p;
  } else {
    return x * y;
  }
}

template <class T>
eqa::array<T, 2> outer_product_t(eqa::view<const T, 1> a0, eqa::view<const T, 1> b0) {
  const auto a = from1(a0);
  const auto b = from1(b0);
  const index m = a.extent(1), n = b.extent(1);
  eqa::array<T, 2> c(m, n);
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i) c(i, j) = times(a(i), b(j));
  return c;
}

template <class T>
T triple_product_t(const std::array<T, 3>& a, const std::array<T, 3>& b, const std::array<T, 3>& c) {
  const std::array<T, 3> w = cross_product_t(a, b);
  T s = T(0);
  for (int i = 0; i < 3; ++i) s = s + c[i] * w[i];
  return s;
}

template <class T>
eqa::array<T, 2> axial3_t(const std::array<T, 3>& a) {
  eqa::array<T, 2> b(3, 3);
  b(1, 1) = T(0);
  b(1, 2) = -a[2];
  b(1, 3) = a[1];
  b(2, 1) = a[2];
  b(2, 2) = T(0);
  b(2, 3) = -a[0];
  b(3, 1) = -a[1];
  b(3, 2) = a[0];
  b(3, 3) = T(0);
  return b;
}

template <class T>
std::array<T, 3> axial33_t(eqa::view<const T, 2> b0) {
  if (b0.extent(1) != 3 || b0.extent(2) != 3) eqa::stop("In axial; matrix is not 3 by 3");
  const auto b = from1(b0);
  const T h = T(0.5);
  return {h * (b(3, 2) - b(2, 3)), h * (b(1, 3) - b(3, 1)), h * (b(2, 1) - b(1, 2))};
}

template <class T>
eqa::array<T, 2> diagn_t(eqa::view<const T, 1> a0) {
  const auto a = from1(a0);
  const index n = a.extent(1);
  eqa::array<T, 2> b(n, n);  // zero-filled
  for (index i = 1; i <= n; ++i) b(i, i) = a(i);
  return b;
}

// The diagonal down to the last row; `who` names the routine in the stop message.
template <class T>
eqa::array<T, 1> diagnn_t(eqa::view<const T, 2> b0, const char* who) {
  if (b0.extent(2) < b0.extent(1)) eqa::stop(std::string("In ") + who + "; fewer columns than rows");
  const auto b = from1(b0);
  const index n = b.extent(1);
  eqa::array<T, 1> a(n);
  for (index i = 1; i <= n; ++i) a(i) = b(i, i);
  return a;
}

template <class T>
T plus(T x, T y) {
  if constexpr (std::is_same_v<T, int>) {
    int s;
    if (__builtin_add_overflow(x, y, &s)) eqa::stop("In trace; integer overflow");
    return s;
  } else {
    return x + y;
  }
}

template <class T>
T trace_t(eqa::view<const T, 2> b) {
  const eqa::array<T, 1> d = diagnn_t(b, "trace");
  T s = T(0);
  for (index i = 1; i <= d.extent(1); ++i) s = plus(s, d(i));
  return s;
}

eqa::array<int, 2> identity_t(int n) {
  eqa::array<int, 2> a(n, n);  // n <= 0 gives the empty 1..n range
  for (index i = 1; i <= n; ++i) a(i, i) = 1;
  return a;
}

}  // namespace

eqa::array<float, 1> normalized_s(eqa::view<const float, 1> a) { return normalized_t(a); }
eqa::array<double, 1> normalized_d(eqa::view<const double, 1> a) { return normalized_t(a); }
std::array<float, 3> normalized_s(const std::array<float, 3>& a) { return normalized3_t(a); }
std::array<double, 3> normalized_d(const std::array<double, 3>& a) { return normalized3_t(a); }

std::array<float, 3> cross_product_s(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return cross_product_t(a, b);
}
std::array<double, 3> cross_product_d(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return cross_product_t(a, b);
}

eqa::array<float, 2> outer_product_s(eqa::view<const float, 1> a, eqa::view<const float, 1> b) {
  return outer_product_t(a, b);
}
eqa::array<double, 2> outer_product_d(eqa::view<const double, 1> a, eqa::view<const double, 1> b) {
  return outer_product_t(a, b);
}
eqa::array<int, 2> outer_product_i(eqa::view<const int, 1> a, eqa::view<const int, 1> b) {
  return outer_product_t(a, b);
}

float triple_product_s(const std::array<float, 3>& a, const std::array<float, 3>& b,
                       const std::array<float, 3>& c) {
  return triple_product_t(a, b, c);
}
double triple_product_d(const std::array<double, 3>& a, const std::array<double, 3>& b,
                        const std::array<double, 3>& c) {
  return triple_product_t(a, b, c);
}

eqa::array<float, 2> axial3_s(const std::array<float, 3>& a) { return axial3_t(a); }
eqa::array<double, 2> axial3_d(const std::array<double, 3>& a) { return axial3_t(a); }
std::array<float, 3> axial33_s(eqa::view<const float, 2> b) { return axial33_t(b); }
std::array<double, 3> axial33_d(eqa::view<const double, 2> b) { return axial33_t(b); }

eqa::array<float, 2> diagn_s(eqa::view<const float, 1> a) { return diagn_t(a); }
eqa::array<double, 2> diagn_d(eqa::view<const double, 1> a) { return diagn_t(a); }
eqa::array<int, 2> diagn_i(eqa::view<const int, 1> a) { return diagn_t(a); }
eqa::array<float, 1> diagnn_s(eqa::view<const float, 2> b) { return diagnn_t(b, "diag"); }
eqa::array<double, 1> diagnn_d(eqa::view<const double, 2> b) { return diagnn_t(b, "diag"); }
eqa::array<int, 1> diagnn_i(eqa::view<const int, 2> b) { return diagnn_t(b, "diag"); }

float trace_s(eqa::view<const float, 2> b) { return trace_t(b); }
double trace_d(eqa::view<const double, 2> b) { return trace_t(b); }
int trace_i(eqa::view<const int, 2> b) { return trace_t(b); }

eqa::array<int, 2> identity_i(int n) { return identity_t(n); }
eqa::array<int, 2> identity3_i() { return identity_t(3); }

// Stereographic projection.  These run on the generator's road: the operations below are in
// the order that makes its results reproducible bit for bit.

void ctoz(const std::array<double, 3>& v, std::complex<double>& z, bool& infz) {
  infz = false;
  z = std::complex<double>(v[0], v[1]);
  if (v[2] > 0.0) {
    z = z * (1.0 / (1.0 + v[2]));
    return;
  }
  // Southern hemisphere (and NaN): the form without cancellation near the south pole.
  const double rr = v[0] * v[0] + v[1] * v[1];
  if (rr == 0.0) {
    infz = true;
    return;
  }
  z = z * ((1.0 - v[2]) / rr);
}

namespace {

// v of a finite plane point, with the r and q of the documented formulas.
void plane_to_sphere(double x, double y, std::array<double, 3>& v, double& r, double& q) {
  r = x * x + y * y;
  q = 1.0 / (1.0 + r);
  v = {2.0 * q * x, 2.0 * q * y, q * (1.0 - r)};
}

}  // namespace

void ztoc(std::complex<double> z, bool infz, std::array<double, 3>& v) {
  if (infz) {
    v = {0.0, 0.0, -1.0};
    return;
  }
  double r, q;
  plane_to_sphere(z.real(), z.imag(), v, r, q);
}

void ztocd(std::complex<double> z, bool infz, std::array<double, 3>& v,
           std::array<std::complex<double>, 3>& vd) {
  if (infz) {
    v = {0.0, 0.0, -1.0};
    return;
  }
  const double x = z.real(), y = z.imag();
  double r, q;
  plane_to_sphere(x, y, v, r, q);
  const double qq = q * q;
  const std::array<double, 3> u1 = {qq * (2.0 * (1.0 + y * y - x * x)), qq * (-4.0 * x * y), qq * (-4.0 * x)};
  // dv/dy is dv/dx turned by a right angle about v: the projection is conformal.
  const std::array<double, 3> u2 = cross_product_d(v, u1);
  for (int k = 0; k < 3; ++k) vd[k] = std::complex<double>(u1[k], -u2[k]);
}

}  // namespace peuc
