// Dense linear algebra.
//
// Matrices are eqa::view<T, 2> of order m (the extent of the first index) and vectors
// eqa::view<T, 1>; each routine indexes them from 1 whatever the lower bounds of the view.
// The leading letter of a specific name gives the element type, and each routine computes in
// that type: s = float, d = double, c = std::complex<double> (moduli and row scales in double),
// i = int (iinvf only).
//
// Failure flag.  A routine whose name ends in f (and iinvf) takes a bool& ff as its last argument.
// A numerical failure of the factorisation (a row of zeros, an exactly zero pivot) makes it write
// one or two diagnostic lines on standard output and return at once with ff = true, its arrays
// left partly processed; a caller of the factorisation adds its own line after those, so the
// lines of a chain appear innermost first.  The plain twin (no f) calls the flag variant and
// stops with its own message when ff comes back true.  Argument errors (a matrix that is not
// square, lengths that differ) always stop, flag or no flag.
//
// LU factor layout, left in a by the factorisation of the m x m matrix A:
//   a(i, j), i > j    the multiplier L(i, j) of the unit lower factor L (unit diagonal not stored);
//   a(i, j), i <= j   U(i, j) of the upper factor U;
//   ipiv(j)           the row exchanged with row j at elimination step j (ipiv(j) >= j), ipiv(m) = m;
//   d                 +1 or -1, the parity of the exchanges, so that det A = d * prod U(i, i).
// The exchanges move whole rows, multipliers included, so that P A = L U with P applying the
// exchanges of steps 1, 2, ..., m-1 in turn.
#pragma once

#include <complex>

#include "eqa_array.h"

namespace pmat {

// ---------------------------------------------------------------------------------------------
// LU factorisation with implicit row scaling and partial pivoting.
//
// Every row is scaled by the reciprocal of its largest modulus before any elimination; at step j
// the row i >= j with the largest scaled |a(i, j)| becomes the pivot row, a later row winning
// only when strictly larger (row j wins ties).  A pivot fails only when exactly zero.
// a is m x m, ipiv has at least m entries; otherwise the routine stops.  m = 0 sets d = 1 and
// ff = false and touches nothing else.  Rows of zeros are looked for before any elimination: the
// first one is reported with a unchanged and ipiv, d not set.

void sldumf(eqa::view<float, 2> a, eqa::view<int, 1> ipiv, float& d, bool& ff);
void dldumf(eqa::view<double, 2> a, eqa::view<int, 1> ipiv, double& d, bool& ff);
void cldumf(eqa::view<std::complex<double>, 2> a, eqa::view<int, 1> ipiv, std::complex<double>& d,
            bool& ff);

// As the f variants; stop with "In <name>; matrix singular, unable to continue" on failure.
void sldum(eqa::view<float, 2> a, eqa::view<int, 1> ipiv, float& d);
void dldum(eqa::view<double, 2> a, eqa::view<int, 1> ipiv, double& d);
void cldum(eqa::view<std::complex<double>, 2> a, eqa::view<int, 1> ipiv, std::complex<double>& d);

inline void ldum(eqa::view<float, 2> a, eqa::view<int, 1> ipiv, float& d, bool& ff) {
  sldumf(a, ipiv, d, ff);
}
inline void ldum(eqa::view<double, 2> a, eqa::view<int, 1> ipiv, double& d, bool& ff) {
  dldumf(a, ipiv, d, ff);
}
inline void ldum(eqa::view<std::complex<double>, 2> a, eqa::view<int, 1> ipiv, std::complex<double>& d,
                 bool& ff) {
  cldumf(a, ipiv, d, ff);
}
inline void ldum(eqa::view<float, 2> a, eqa::view<int, 1> ipiv, float& d) { sldum(a, ipiv, d); }
inline void ldum(eqa::view<double, 2> a, eqa::view<int, 1> ipiv, double& d) { dldum(a, ipiv, d); }
inline void ldum(eqa::view<std::complex<double>, 2> a, eqa::view<int, 1> ipiv, std::complex<double>& d) {
  cldum(a, ipiv, d);
}

// ---------------------------------------------------------------------------------------------
// In-place inverse.
//
// a (m x m) is replaced by A^-1 = U^-1 L^-1 P from its LU factors; stops when a is not square.
// On a failed factorisation the f variants add " In <name>f; failed call to <x>ldumf" and
// return ff = true with a as the factorisation left it.  No heap allocation for m <= 8.

void sinvmtf(eqa::view<float, 2> a, bool& ff);
void dinvmtf(eqa::view<double, 2> a, bool& ff);
void cinvmtf(eqa::view<std::complex<double>, 2> a, bool& ff);

// As the f variants; stop with "In <name>; Unable to invert matrix" on failure.
void sinvmt(eqa::view<float, 2> a);
void dinvmt(eqa::view<double, 2> a);
void cinvmt(eqa::view<std::complex<double>, 2> a);

// The integer matrix imat (m x m) is inverted in double precision and replaced by the inverse's
// entries rounded to the nearest integer (halves away from zero).  ff = true when the
// factorisation fails (imat unchanged, the lines of dldumf and dinvmtf written), or, silently,
// when some entry lies more than 0.1 from its integer or outside the range of int (such an entry
// is stored as INT_MAX or INT_MIN, 0 for NaN).  Stops when imat is not square.
void iinvf(eqa::view<int, 2> imat, bool& ff);

// The generic inv for the in-place inverses (the linear solves are further members, told apart
// by their second argument).
inline void inv(eqa::view<float, 2> a) { sinvmt(a); }
inline void inv(eqa::view<double, 2> a) { dinvmt(a); }
inline void inv(eqa::view<std::complex<double>, 2> a) { cinvmt(a); }
inline void inv(eqa::view<float, 2> a, bool& ff) { sinvmtf(a, ff); }
inline void inv(eqa::view<double, 2> a, bool& ff) { dinvmtf(a, ff); }
inline void inv(eqa::view<std::complex<double>, 2> a, bool& ff) { cinvmtf(a, ff); }
inline void inv(eqa::view<int, 2> imat, bool& ff) { iinvf(imat, ff); }

// ---------------------------------------------------------------------------------------------
// Exchange of two vectors of the same length (they must not overlap); stops when the lengths
// differ.

void sswpvv(eqa::view<float, 1> d, eqa::view<float, 1> e);
void dswpvv(eqa::view<double, 1> d, eqa::view<double, 1> e);
void cswpvv(eqa::view<std::complex<double>, 1> d, eqa::view<std::complex<double>, 1> e);

inline void swpvv(eqa::view<float, 1> d, eqa::view<float, 1> e) { sswpvv(d, e); }
inline void swpvv(eqa::view<double, 1> d, eqa::view<double, 1> e) { dswpvv(d, e); }
inline void swpvv(eqa::view<std::complex<double>, 1> d, eqa::view<std::complex<double>, 1> e) {
  cswpvv(d, e);
}

}  // namespace pmat
