// Euclidean and spherical geometry: vector and small-matrix products, the stereographic
// projection between the unit sphere and the extended complex plane, Moebius maps, Gram-Schmidt
// bases with ranks and determinants, row elimination, signed spherical triangle areas, and the
// logarithmic least-squares row and column scaling of a matrix.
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
// - Moebius map: coefficients aa, bb, cc, dd with w = (aa*z + bb)/(cc*z + dd); the coefficients
//   and their negatives give the same map.  Maps made here have aa*dd - bb*cc = 1.
// - Rank deficiency is reported through a returned rank, never as an error.
#pragma once

#include <array>
#include <complex>

#include "eqa_array.h"

namespace peuc {

// ---------------------------------------------------------------------------------------------
// Vector and small-matrix products
// ---------------------------------------------------------------------------------------------

// a/|a|, each component divided by the norm sqrt(sum of a(i)^2, summed from zero in index
// order); the zero vector (norm exactly 0) gives the zero vector.  Where that sum could overflow
// or underflow (the largest |a(i)| outside [2^-500, 2^500], [2^-50, 2^50] in float), a and its
// norm are first scaled by a power of two, which changes no quotient the plain sum gets right.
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

// ---------------------------------------------------------------------------------------------
// Moebius maps
// ---------------------------------------------------------------------------------------------

// The map w = (aa*z + bb)/(cc*z + dd) with aa*dd - bb*cc = 1 that sends the plane points z0, z1,
// z2 to 0, 1 and infinity.  The square root that fixes the scale is taken of aa (when z2 is at
// infinity, or z0 is finite and |z2| > |z0|) or else of cc, so the overall sign follows that
// choice.  Stops with "In setmobius; anchor points must be distinct" when two anchors are the
// same point (both at infinity, or both finite with equal z).
void zsetmobius(std::complex<double> z0, bool infz0, std::complex<double> z1, bool infz1,
                std::complex<double> z2, bool infz2, std::complex<double>& aa, std::complex<double>& bb,
                std::complex<double>& cc, std::complex<double>& dd);
// As zsetmobius, with the anchors given as sphere points (projected by ctoz).
void setmobius(const std::array<double, 3>& xc0, const std::array<double, 3>& xc1,
               const std::array<double, 3>& xc2, std::complex<double>& aa, std::complex<double>& bb,
               std::complex<double>& cc, std::complex<double>& dd);

// w = (aa*z + bb)/(cc*z + dd), or aa/cc for z at infinity; a denominator of exactly zero gives
// infw = true (w = 0).
void zmobius(std::complex<double> aa, std::complex<double> bb, std::complex<double> cc,
             std::complex<double> dd, std::complex<double> z, bool infz, std::complex<double>& w, bool& infw);
// The map applied to a sphere point: ctoz, zmobius, ztoc.
void cmobius(std::complex<double> aa, std::complex<double> bb, std::complex<double> cc,
             std::complex<double> dd, const std::array<double, 3>& vz, std::array<double, 3>& vw);
// The inverse map: zmobius with (dd, -bb, -cc, aa)/(aa*dd - bb*cc).  Stops with
// "In mobiusi; degenerate map with determinant zero" when aa*dd - bb*cc is exactly zero.
void zmobiusi(std::complex<double> aa, std::complex<double> bb, std::complex<double> cc,
              std::complex<double> dd, std::complex<double> zz, bool infz, std::complex<double>& zw,
              bool& infw);

// Generic names.
inline void setmobius(std::complex<double> z0, bool infz0, std::complex<double> z1, bool infz1,
                      std::complex<double> z2, bool infz2, std::complex<double>& aa, std::complex<double>& bb,
                      std::complex<double>& cc, std::complex<double>& dd) {
  zsetmobius(z0, infz0, z1, infz1, z2, infz2, aa, bb, cc, dd);
}
inline void mobius(std::complex<double> aa, std::complex<double> bb, std::complex<double> cc,
                   std::complex<double> dd, std::complex<double> z, bool infz, std::complex<double>& w,
                   bool& infw) {
  zmobius(aa, bb, cc, dd, z, infz, w, infw);
}
inline void mobius(std::complex<double> aa, std::complex<double> bb, std::complex<double> cc,
                   std::complex<double> dd, const std::array<double, 3>& vz, std::array<double, 3>& vw) {
  cmobius(aa, bb, cc, dd, vz, vw);
}
inline void mobiusi(std::complex<double> aa, std::complex<double> bb, std::complex<double> cc,
                    std::complex<double> dd, std::complex<double> zz, bool infz, std::complex<double>& zw,
                    bool& infw) {
  zmobiusi(aa, bb, cc, dd, zz, infz, zw, infw);
}

// ---------------------------------------------------------------------------------------------
// Gram-Schmidt bases, determinants and row elimination
// ---------------------------------------------------------------------------------------------

// Gram-Schmidt with complete pivoting on the m columns of as (n x m).  b (n x n) comes back
// orthonormal with determinant +1, its first nrank columns spanning the accepted columns of as;
// det is the product of the signed pivot norms (the determinant of as when as is square and of
// full rank; over the accepted pivots only when the rank is lower).  At step k the pivot is the
// largest |a(:, p).b(:, q)|, p, q >= k, the first in (q, then p) order winning ties; it is
// accepted while above crit*max|as| (crit = 1e-9, or 1e-5f for gram_s).  A zero matrix gives
// nrank = 0, det = 1, b = identity.  Where the sums of squares could overflow or underflow
// (max|as| or crit*max|as| outside [2^-500, 2^500], [2^-50, 2^50] in float), the steps run on
// as scaled by a power of two, which gives the same b and nrank, and det is scaled back: +-inf
// when its modulus exceeds the largest finite value, a subnormal or 0 below the smallest normal.
// Stops with "In gram; incompatible dimensions" unless b is n x n.
void gram_s(eqa::view<const float, 2> as, eqa::view<float, 2> b, int& nrank, float& det);
void gram_d(eqa::view<const double, 2> as, eqa::view<double, 2> b, int& nrank, double& det);

// Plain Gram-Schmidt of the columns of the square matrix b, in place and without pivoting: it
// stops at the first column whose remaining norm is at or below crit*max|b| and zeroes that
// column and all later ones; nrank = the number of columns kept.  Scaled as in gram where its
// sums of squares could overflow or underflow.  Stops with "In gram; matrix needs to be square".
void plaingram_s(eqa::view<float, 2> b, int& nrank);
void plaingram_d(eqa::view<double, 2> b, int& nrank);

// Row Gram-Schmidt of a (m x n, m >= n) with row pivoting: at step j the row of largest squared
// norm among rows j..m (the first one on ties) is exchanged into row j (ipiv(j)), normalised
// (tt(j, j) = its norm) and removed from the rows below (tt(r, j), r > j).  b (n x n) gets the n
// orthonormal rows.  The squared norms are compared after a power-of-two scaling of rows j..m
// where they could overflow (an entry beyond 2^500), so any finite a whose row norms stay below
// the largest finite double is handled.  When the largest squared norm falls below n*1e-26 at
// step j, rank = j - 1, ipiv(j..n) are left as they were, tt's columns j..n stay zero, and b is
// completed by unit rows: each takes the unit vector of the column whose largest entry in the
// rows above is smallest (the first such column), orthogonalised against those rows and
// normalised; only where that residual has squared norm below 1e-8 (the unit vector lies in the
// span of the rows above, up to rounding) is the column passed over for the next by the same
// rule, so that b stays orthonormal to about 1e-12.
// Stops with "In rowgram; this routines needs m>=n please" when m < n, and with
// "In rowgram; incompatible dimensions" unless a and tt are m x n, ipiv has n entries and b is
// n x n.
void rowgram(int m, int n, eqa::view<const double, 2> a, eqa::view<int, 1> ipiv, eqa::view<double, 2> tt,
             eqa::view<double, 2> b, int& rank);

// Applies to v (m) the row exchanges, scalings and eliminations that a full-rank rowgram applied
// to the rows of a: with v = a*x, vv(1..n) = b*x and vv(n+1..m) = 0 up to rounding.  Stops with
// "In rowops; pivot index outside i..m" when ipiv(i) is not in i..m (as after a rank-deficient
// rowgram, which leaves ipiv(rank+1..n) unset), with "In rowops; zero pivot tt(i,i)" when
// tt(i, i) = 0 (a rank-deficient rowgram leaves tt's columns rank+1..n zero), and with
// "In rowops; incompatible dimensions" unless n <= m, ipiv has n entries, tt is m x n and v, vv
// have m.
void rowops(int m, int n, eqa::view<const int, 1> ipiv, eqa::view<const double, 2> tt,
            eqa::view<const double, 1> v, eqa::view<double, 1> vv);

// The determinant of a square matrix: the triple product of the columns for order 3, otherwise
// gram's product of pivots, or 0 when gram finds a lower rank; 1 for order 0.  det_i rounds
// det_d of the matrix to the nearest integer (halves away from zero).  Stops with
// "In det; matrix is not square", and det_i with "In det; result too large for a default integer".
float det_s(eqa::view<const float, 2> a);
double det_d(eqa::view<const double, 2> a);
int det_i(eqa::view<const int, 2> a);

// Generic names: gram covers gram_s, gram_d, plaingram_s, plaingram_d and rowgram.
inline void gram(eqa::view<const float, 2> as, eqa::view<float, 2> b, int& nrank, float& det) {
  gram_s(as, b, nrank, det);
}
inline void gram(eqa::view<const double, 2> as, eqa::view<double, 2> b, int& nrank, double& det) {
  gram_d(as, b, nrank, det);
}
inline void gram(eqa::view<float, 2> b, int& nrank) { plaingram_s(b, nrank); }
inline void gram(eqa::view<double, 2> b, int& nrank) { plaingram_d(b, nrank); }
inline void gram(int m, int n, eqa::view<const double, 2> a, eqa::view<int, 1> ipiv, eqa::view<double, 2> tt,
                 eqa::view<double, 2> b, int& rank) {
  rowgram(m, n, a, ipiv, tt, b, rank);
}

inline float det(eqa::view<const float, 2> a) { return det_s(a); }
inline double det(eqa::view<const double, 2> a) { return det_d(a); }
inline int det(eqa::view<const int, 2> a) { return det_i(a); }

// ---------------------------------------------------------------------------------------------
// Spherical triangle areas
// ---------------------------------------------------------------------------------------------

// The area arcsin(sa*sb/(1 + ca*cb)), ca = sqrt(1 - sa^2), cb = sqrt(1 - sb^2), of the right
// spherical triangle whose legs (at most 90 degrees) have the sines sa and sb; its sign is that
// of sa*sb.
float huarea_s(float sa, float sb);
double huarea_d(double sa, double sb);

// The signed area (steradians) of the spherical triangle with vertex directions v1, v2, v3 (any
// positive lengths): positive when det[v1, v2, v3] > 0, exactly 0 when that determinant of the
// unit vertices is exactly 0.  While every side is shorter than 90 degrees, the longest side (the
// first in the order v1-v2, v2-v3, v3-v1 that no other exceeds) is split at the foot of the
// altitude from the opposite vertex into two right triangles (huarea).  A triangle with a side
// of 90 degrees or more, where that split can fail, takes 2*atan2(det[u1, u2, u3],
// 1 + u1.u2 + u2.u3 + u3.u1) of the unit vertices instead.
float sarea_s(const std::array<float, 3>& v1, const std::array<float, 3>& v2, const std::array<float, 3>& v3);
double sarea_d(const std::array<double, 3>& v1, const std::array<double, 3>& v2,
               const std::array<double, 3>& v3);

// Generic names.
inline float huarea(float sa, float sb) { return huarea_s(sa, sb); }
inline double huarea(double sa, double sb) { return huarea_d(sa, sb); }
inline float sarea(const std::array<float, 3>& v1, const std::array<float, 3>& v2,
                   const std::array<float, 3>& v3) {
  return sarea_s(v1, v2, v3);
}
inline double sarea(const std::array<double, 3>& v1, const std::array<double, 3>& v2,
                    const std::array<double, 3>& v3) {
  return sarea_d(v1, v2, v3);
}

// ---------------------------------------------------------------------------------------------
// Logarithmic least-squares row and column scaling
// ---------------------------------------------------------------------------------------------

// Factors a (its leading m x n block) as a(i, j) = d(i)*aa(i, j)*e(j) with positive row factors
// d(1..m) and column factors e(1..n) that minimise the sum, over the entries with mask(i, j) true,
// of (log|a(i, j)| - log d(i) - log e(j))^2 subject to sum_j log e(j) = 0; every entry of aa,
// masked or not, is a(i, j)/(e(j)*d(i)), and a is read outside the mask only for that.  The
// normal equations, bordered by the constraint, are solved by pmat::dlinmvt, which stops with
// "In dlinmvt; matrix singular, unable to continue" when they are singular (a row without a
// masked entry, say).  Stops when m or n is negative or an argument has fewer rows or columns
// than that (mask, a, aa m x n, d m, e n, all read from their first element), and when a masked
// entry of a is zero.  aa must not share storage with a.  The generic name is this routine.
void corral(int m, int n, eqa::view<const bool, 2> mask, eqa::view<const double, 2> a, eqa::view<double, 1> d,
            eqa::view<double, 2> aa, eqa::view<double, 1> e);

}  // namespace peuc
