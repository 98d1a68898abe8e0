// Euclidean and spherical geometry: vector and small-matrix products, the stereographic
// projection between the unit sphere and the extended complex plane, and (in further groups) the
// Moebius maps, Gram-Schmidt bases and determinants, spherical areas and matrix scaling.
//
// Conventions of the whole module:
// - Element types are marked by a suffix: _s computes in float, _d in double, _i in int.
// - A vector of any length, a(:), is an eqa::view<const T, 1>; it is read from its first element
//   whatever its lower bound, and results are eqa::array indexed from 1 (vectors 1..n, matrices
//   1..m x 1..n).  Matrix arguments b(:,:) are eqa::view<const T, 2>, likewise read from (1, 1).
// - A fixed 3-vector (a sphere point, a cross-product argument) is std::array<T, 3>, indexed 0..2
//   for the x, y, z components.
// - A generic name is a set of overloads forwarding to the specific routines, which are declared
//   under their own names too.
// - Sphere point: std::array<double, 3>, of unit length where it stands for a point of the
//   sphere (never normalised here).  Plane point: a complex z with a flag infz, true for the point
//   at infinity (z is then not read).  Stereographic convention: z = (x + i*y)/(1 + v_z), so z = 0
//   is the north pole (0, 0, 1), |z| = 1 the equator and infinity the south pole (0, 0, -1).
// - Complex derivative vector of a sphere point v(z): vd = dv/dx - i*dv/dy
//   (std::array<std::complex<double>, 3>), so that a step dz changes v by Re(vd*dz).
#pragma once

#include <array>
#include <complex>

#include "eqa_array.h"

namespace peuc {

// ---------------------------------------------------------------------------------------------
// Vector and small-matrix products
// ---------------------------------------------------------------------------------------------

// a/|a|, each component divided by the norm sqrt(sum of a(i)^2, summed from zero in index
// order); the zero vector (norm exactly 0) gives the zero vector.
eqa::array<float, 1> normalized_s(eqa::view<const float, 1> a);
eqa::array<double, 1> normalized_d(eqa::view<const double, 1> a);
std::array<float, 3> normalized_s(const std::array<float, 3>& a);
std::array<double, 3> normalized_d(const std::array<double, 3>& a);

// a x b = (a2*b3 - a3*b2, a3*b1 - a1*b3, a1*b2 - a2*b1).
std::array<float, 3> cross_product_s(const std::array<float, 3>& a, const std::array<float, 3>& b);
std::array<double, 3> cross_product_d(const std::array<double, 3>& a, const std::array<double, 3>& b);

// c(i, j) = a(i)*b(j), an extent(a) x extent(b) matrix.  outer_product_i stops when a product
// overflows int.
eqa::array<float, 2> outer_product_s(eqa::view<const float, 1> a, eqa::view<const float, 1> b);
eqa::array<double, 2> outer_product_d(eqa::view<const double, 1> a, eqa::view<const double, 1> b);
eqa::array<int, 2> outer_product_i(eqa::view<const int, 1> a, eqa::view<const int, 1> b);

// det[a, b, c] (columns a, b, c; positive for a right-handed set): with w = a x b, the sum
// ((0 + c1*w1) + c2*w2) + c3*w3.
float triple_product_s(const std::array<float, 3>& a, const std::array<float, 3>& b,
                       const std::array<float, 3>& c);
double triple_product_d(const std::array<double, 3>& a, const std::array<double, 3>& b,
                        const std::array<double, 3>& c);

// The 3 x 3 skew matrix b of a, with b*x = a x x.
eqa::array<float, 2> axial3_s(const std::array<float, 3>& a);
eqa::array<double, 2> axial3_d(const std::array<double, 3>& a);
// The axial vector of the antisymmetric part of a 3 x 3 matrix b:
// 0.5*(b(3,2) - b(2,3), b(1,3) - b(3,1), b(2,1) - b(1,2)).  Stops unless b is 3 x 3.
std::array<float, 3> axial33_s(eqa::view<const float, 2> b);
std::array<double, 3> axial33_d(eqa::view<const double, 2> b);

// The n x n matrix with diagonal a (n = extent of a, possibly 0) and zeros elsewhere.
eqa::array<float, 2> diagn_s(eqa::view<const float, 1> a);
eqa::array<double, 2> diagn_d(eqa::view<const double, 1> a);
eqa::array<int, 2> diagn_i(eqa::view<const int, 1> a);
// The diagonal b(i, i), i = 1..n, n = rows of b.  Stops when b has fewer columns than rows.
eqa::array<float, 1> diagnn_s(eqa::view<const float, 2> b);
eqa::array<double, 1> diagnn_d(eqa::view<const double, 2> b);
eqa::array<int, 1> diagnn_i(eqa::view<const int, 2> b);

// The sum of the diagonal b(i, i), i = 1..rows of b, from zero in index order (0 for an empty
// matrix).  Stops when b has fewer columns than rows, and trace_i when the sum overflows int.
float trace_s(eqa::view<const float, 2> b);
double trace_d(eqa::view<const double, 2> b);
int trace_i(eqa::view<const int, 2> b);

// The n x n integer identity (empty for n <= 0), and the 3 x 3 one.
eqa::array<int, 2> identity_i(int n);
eqa::array<int, 2> identity3_i();

// Generic names.
inline eqa::array<float, 1> normalized(eqa::view<const float, 1> a) { return normalized_s(a); }
inline eqa::array<double, 1> normalized(eqa::view<const double, 1> a) { return normalized_d(a); }
inline std::array<float, 3> normalized(const std::array<float, 3>& a) { return normalized_s(a); }
inline std::array<double, 3> normalized(const std::array<double, 3>& a) { return normalized_d(a); }

inline std::array<float, 3> cross_product(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return cross_product_s(a, b);
}
inline std::array<double, 3> cross_product(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return cross_product_d(a, b);
}

inline eqa::array<float, 2> outer_product(eqa::view<const float, 1> a, eqa::view<const float, 1> b) {
  return outer_product_s(a, b);
}
inline eqa::array<double, 2> outer_product(eqa::view<const double, 1> a, eqa::view<const double, 1> b) {
  return outer_product_d(a, b);
}
inline eqa::array<int, 2> outer_product(eqa::view<const int, 1> a, eqa::view<const int, 1> b) {
  return outer_product_i(a, b);
}

inline float triple_product(const std::array<float, 3>& a, const std::array<float, 3>& b,
                            const std::array<float, 3>& c) {
  return triple_product_s(a, b, c);
}
inline double triple_product(const std::array<double, 3>& a, const std::array<double, 3>& b,
                             const std::array<double, 3>& c) {
  return triple_product_d(a, b, c);
}

inline eqa::array<float, 2> axial(const std::array<float, 3>& a) { return axial3_s(a); }
inline eqa::array<double, 2> axial(const std::array<double, 3>& a) { return axial3_d(a); }
inline std::array<float, 3> axial(eqa::view<const float, 2> b) { return axial33_s(b); }
inline std::array<double, 3> axial(eqa::view<const double, 2> b) { return axial33_d(b); }

inline eqa::array<float, 2> diag(eqa::view<const float, 1> a) { return diagn_s(a); }
inline eqa::array<double, 2> diag(eqa::view<const double, 1> a) { return diagn_d(a); }
inline eqa::array<int, 2> diag(eqa::view<const int, 1> a) { return diagn_i(a); }
inline eqa::array<float, 1> diag(eqa::view<const float, 2> b) { return diagnn_s(b); }
inline eqa::array<double, 1> diag(eqa::view<const double, 2> b) { return diagnn_d(b); }
inline eqa::array<int, 1> diag(eqa::view<const int, 2> b) { return diagnn_i(b); }

inline float trace(eqa::view<const float, 2> b) { return trace_s(b); }
inline double trace(eqa::view<const double, 2> b) { return trace_d(b); }
inline int trace(eqa::view<const int, 2> b) { return trace_i(b); }

inline eqa::array<int, 2> identity(int n) { return identity_i(n); }
inline eqa::array<int, 2> identity() { return identity3_i(); }

// ---------------------------------------------------------------------------------------------
// Stereographic projection
// ---------------------------------------------------------------------------------------------

// Sphere to plane.  z = (v1 + i*v2)*(1/(1 + v3)) when v3 > 0; otherwise (v3 <= 0 or NaN)
// z = (v1 + i*v2)*((1 - v3)/(v1^2 + v2^2)), and infz = true (z = v1 + i*v2) when that
// denominator is exactly 0.  Only the sign of v3 chooses the form; v is not normalised.
void ctoz(const std::array<double, 3>& v, std::complex<double>& z, bool& infz);

// Plane to sphere: with z = x + i*y, r = x^2 + y^2, q = 1/(1 + r),
// v = (2q*x, 2q*y, q*(1 - r)); v = (0, 0, -1) when infz.
void ztoc(std::complex<double> z, bool infz, std::array<double, 3>& v);

// As ztoc, with the complex derivative vector vd = dv/dx - i*dv/dy: u1 = dv/dx =
// q^2*(2*(1 + y^2 - x^2), -4xy, -4x), dv/dy = v x u1.  When infz, vd is left as it was.
void ztocd(std::complex<double> z, bool infz, std::array<double, 3>& v,
           std::array<std::complex<double>, 3>& vd);

// Generic name: ztoc with a fourth argument is ztocd.
inline void ztoc(std::complex<double> z, bool infz, std::array<double, 3>& v,
                 std::array<std::complex<double>, 3>& vd) {
  ztocd(z, infz, v, vd);
}

}  // namespace peuc
