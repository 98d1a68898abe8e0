// Dense linear algebra.
//
// Matrices are eqa::view<T, 2> of order m (the extent of the first index) and vectors
// eqa::view<T, 1>; each routine indexes them from 1 whatever the lower bounds of the view.
// The leading letter of a specific name gives the element type, and each routine computes in
// that type: s = float, d = double, c = std::complex<double> (moduli and row scales in double),
// i = int (iinvf only).  The symmetric factorisations and the triangular routines have s and d
// members only.  Each generic name (ldum, inv, udlmm, l1lm, ldlm, invl, invu, swpvv) is a set of
// overloads forwarding to the specific routines; every member is told apart by its argument types.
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
void cldumf(eqa::view<std::complex<double>, 2> a, eqa::view<int, 1> ipiv, std::complex<double>& d, bool& ff);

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

// ---------------------------------------------------------------------------------------------
// Linear solves a x = b in place.
//
// a (m x m) is factorised as above and left holding its LU factors; b, the m x n matrix of n >= 0
// right-hand sides (linmmt) or the m-vector (linmvt), is overwritten by the solution.  Stops when
// a is not square or b has not m rows.  On a failed factorisation the f variants add
// "In <name>; failed call to <x>ldumf" and return ff = true with b unchanged and a as the
// factorisation left it.  m = 0 returns with ff = false and nothing touched.

void slinmmtf(eqa::view<float, 2> a, eqa::view<float, 2> b, bool& ff);
void dlinmmtf(eqa::view<double, 2> a, eqa::view<double, 2> b, bool& ff);
void clinmmtf(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 2> b, bool& ff);
void slinmvtf(eqa::view<float, 2> a, eqa::view<float, 1> b, bool& ff);
void dlinmvtf(eqa::view<double, 2> a, eqa::view<double, 1> b, bool& ff);
void clinmvtf(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 1> b, bool& ff);

// As the f variants; stop with "In <name>; unable to invert linear system" (linmmt) or
// "In <name>; matrix singular, unable to continue" (linmvt) on failure.
void slinmmt(eqa::view<float, 2> a, eqa::view<float, 2> b);
void dlinmmt(eqa::view<double, 2> a, eqa::view<double, 2> b);
void clinmmt(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 2> b);
void slinmvt(eqa::view<float, 2> a, eqa::view<float, 1> b);
void dlinmvt(eqa::view<double, 2> a, eqa::view<double, 1> b);
void clinmvt(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 1> b);

// Forward and back substitution with the LU factors a (m x m) and pivot vector ipiv of one
// factorisation, on each column of b (m x n, n >= 0) or on the m-vector b.  The row exchanges are
// applied on the way down; on the way up the last row is divided by its pivot and the others are
// multiplied by the reciprocal of theirs.  Stops when a is not square, b has not m rows, ipiv has
// fewer than m entries or some ipiv(i) lies outside i..m; zero pivots are not looked for.

void sudlmm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<const int, 1> ipiv);
void dudlmm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<const int, 1> ipiv);
void cudlmm(eqa::view<const std::complex<double>, 2> a, eqa::view<std::complex<double>, 2> b,
            eqa::view<const int, 1> ipiv);
void sudlmv(eqa::view<const float, 2> a, eqa::view<float, 1> b, eqa::view<const int, 1> ipiv);
void dudlmv(eqa::view<const double, 2> a, eqa::view<double, 1> b, eqa::view<const int, 1> ipiv);
void cudlmv(eqa::view<const std::complex<double>, 2> a, eqa::view<std::complex<double>, 1> b,
            eqa::view<const int, 1> ipiv);

// The generic udlmm: its two forms are told apart by the rank of b.
inline void udlmm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<const int, 1> ipiv) {
  sudlmm(a, b, ipiv);
}
inline void udlmm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<const int, 1> ipiv) {
  dudlmm(a, b, ipiv);
}
inline void udlmm(eqa::view<const std::complex<double>, 2> a, eqa::view<std::complex<double>, 2> b,
                  eqa::view<const int, 1> ipiv) {
  cudlmm(a, b, ipiv);
}
inline void udlmm(eqa::view<const float, 2> a, eqa::view<float, 1> b, eqa::view<const int, 1> ipiv) {
  sudlmv(a, b, ipiv);
}
inline void udlmm(eqa::view<const double, 2> a, eqa::view<double, 1> b, eqa::view<const int, 1> ipiv) {
  dudlmv(a, b, ipiv);
}
inline void udlmm(eqa::view<const std::complex<double>, 2> a, eqa::view<std::complex<double>, 1> b,
                  eqa::view<const int, 1> ipiv) {
  cudlmv(a, b, ipiv);
}

// ---------------------------------------------------------------------------------------------
// The generic inv: the in-place inverses (one matrix), the linear solves (a second matrix or a
// vector after a), each with or without ff, and the integer inverse.
inline void inv(eqa::view<float, 2> a) { sinvmt(a); }
inline void inv(eqa::view<double, 2> a) { dinvmt(a); }
inline void inv(eqa::view<std::complex<double>, 2> a) { cinvmt(a); }
inline void inv(eqa::view<float, 2> a, bool& ff) { sinvmtf(a, ff); }
inline void inv(eqa::view<double, 2> a, bool& ff) { dinvmtf(a, ff); }
inline void inv(eqa::view<std::complex<double>, 2> a, bool& ff) { cinvmtf(a, ff); }
inline void inv(eqa::view<int, 2> imat, bool& ff) { iinvf(imat, ff); }
inline void inv(eqa::view<float, 2> a, eqa::view<float, 2> b) { slinmmt(a, b); }
inline void inv(eqa::view<double, 2> a, eqa::view<double, 2> b) { dlinmmt(a, b); }
inline void inv(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 2> b) { clinmmt(a, b); }
inline void inv(eqa::view<float, 2> a, eqa::view<float, 2> b, bool& ff) { slinmmtf(a, b, ff); }
inline void inv(eqa::view<double, 2> a, eqa::view<double, 2> b, bool& ff) { dlinmmtf(a, b, ff); }
inline void inv(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 2> b, bool& ff) {
  clinmmtf(a, b, ff);
}
inline void inv(eqa::view<float, 2> a, eqa::view<float, 1> b) { slinmvt(a, b); }
inline void inv(eqa::view<double, 2> a, eqa::view<double, 1> b) { dlinmvt(a, b); }
inline void inv(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 1> b) { clinmvt(a, b); }
inline void inv(eqa::view<float, 2> a, eqa::view<float, 1> b, bool& ff) { slinmvtf(a, b, ff); }
inline void inv(eqa::view<double, 2> a, eqa::view<double, 1> b, bool& ff) { dlinmvtf(a, b, ff); }
inline void inv(eqa::view<std::complex<double>, 2> a, eqa::view<std::complex<double>, 1> b, bool& ff) {
  clinmvtf(a, b, ff);
}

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

// ---------------------------------------------------------------------------------------------
// Factorisations of a symmetric matrix, without pivoting (float and double only).
//
// Only the lower triangle of a (m x m), diagonal included, is read, and a is not written.  b
// (m x m) receives the lower-triangular factor with zeros above the diagonal; every entry is
// written on success.  Stops when a is not square, b is not m x m or d has not m entries.
//
// l1lm: a = b b^T (Cholesky).  A column whose squared diagonal s comes out <= 0 at step j fails
// with "dL1LMF detects nonpositive A, rank=" (sl1lmf: "sL1Lmf detects nonpositive a, rank=") and
// j - 1 in 6 columns; columns 1..j-1 of b are then final and the rest of b as it was.

void sl1lmf(eqa::view<const float, 2> a, eqa::view<float, 2> b, bool& ff);
void dl1lmf(eqa::view<const double, 2> a, eqa::view<double, 2> b, bool& ff);

// As the f variants; stop with "In <name>; matrix singular, unable to continue" on failure.
void sl1lm(eqa::view<const float, 2> a, eqa::view<float, 2> b);
void dl1lm(eqa::view<const double, 2> a, eqa::view<double, 2> b);

inline void l1lm(eqa::view<const float, 2> a, eqa::view<float, 2> b, bool& ff) { sl1lmf(a, b, ff); }
inline void l1lm(eqa::view<const double, 2> a, eqa::view<double, 2> b, bool& ff) { dl1lmf(a, b, ff); }
inline void l1lm(eqa::view<const float, 2> a, eqa::view<float, 2> b) { sl1lm(a, b); }
inline void l1lm(eqa::view<const double, 2> a, eqa::view<double, 2> b) { dl1lm(a, b); }

// ldlm: a = b diag(d) b^T with b unit lower triangular; negative d(j) are accepted, and only an
// exactly zero d(j) fails, with "In <name>; singularity of matrix detected" and
// "Rank of matrix: " and j - 1 in 6 columns.  Columns 1..j-1 of b are then final, d(1..j) are
// written (d(j) = 0), b(j, j) = 1, and b(k, i) = L(i, k) d(k) for k < j <= i remain above the
// diagonal, the working values of the elimination; the rest of b is as it was.

void sldlmf(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<float, 1> d, bool& ff);
void dldlmf(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<double, 1> d, bool& ff);

// As the f variants; stop with "In <name>; matrix singular, unable to continue" on failure.
void sldlm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<float, 1> d);
void dldlm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<double, 1> d);

inline void ldlm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<float, 1> d, bool& ff) {
  sldlmf(a, b, d, ff);
}
inline void ldlm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<double, 1> d, bool& ff) {
  dldlmf(a, b, d, ff);
}
inline void ldlm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<float, 1> d) {
  sldlm(a, b, d);
}
inline void ldlm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<double, 1> d) {
  dldlm(a, b, d);
}

// ---------------------------------------------------------------------------------------------
// Triangular inverses and solves (float and double only).  Diagonals are not tested: a zero
// gives what the division gives.
//
// invl: the lower triangle of a (m x m) is replaced by that of its inverse and the entries above
// the diagonal are set to zero.  invu: likewise for the upper triangle, zeros below.  Both stop
// when a is not square.

void sinvl(eqa::view<float, 2> a);
void dinvl(eqa::view<double, 2> a);
void sinvu(eqa::view<float, 2> a);
void dinvu(eqa::view<double, 2> a);

// linlv: u := L^-1 u (forward substitution); linuv: u := L^-T u (back substitution), L being the
// lower triangle of a (m x m), the only part read.  Each row is divided by its diagonal entry.
// Stop with "In <name>; incompatible array dimensions" (slinuv: "In linuv; ...") when a is not
// square or u has not m entries.

void slinlv(eqa::view<const float, 2> a, eqa::view<float, 1> u);
void dlinlv(eqa::view<const double, 2> a, eqa::view<double, 1> u);
void slinuv(eqa::view<const float, 2> a, eqa::view<float, 1> u);
void dlinuv(eqa::view<const double, 2> a, eqa::view<double, 1> u);

// The generics invl and invu: with u they solve, without it they invert.
inline void invl(eqa::view<float, 2> a) { sinvl(a); }
inline void invl(eqa::view<double, 2> a) { dinvl(a); }
inline void invl(eqa::view<const float, 2> a, eqa::view<float, 1> u) { slinlv(a, u); }
inline void invl(eqa::view<const double, 2> a, eqa::view<double, 1> u) { dlinlv(a, u); }
inline void invu(eqa::view<float, 2> a) { sinvu(a); }
inline void invu(eqa::view<double, 2> a) { dinvu(a); }
inline void invu(eqa::view<const float, 2> a, eqa::view<float, 1> u) { slinuv(a, u); }
inline void invu(eqa::view<const double, 2> a, eqa::view<double, 1> u) { dlinuv(a, u); }

}  // namespace pmat
