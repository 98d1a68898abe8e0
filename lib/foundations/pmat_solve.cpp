// Linear solves a x = b in place: the LU factorisation with scaled partial pivoting, then
// forward and back substitution with its factors.
#include <complex>
#include <iostream>
#include <string>

#include "eqa_array.h"
#include "eqa_stop.h"
#include "pmat.h"

namespace pmat {

namespace {

using eqa::index;
using cdouble = std::complex<double>;

// Per element type: the texts of lines and stops, and the names of the substitution routines.
template <class T>
struct solve_kind;

template <>
struct solve_kind<float> {
  static constexpr const char* mmtf_not_square = "In inv; matrix passed to slinmmtf is not square";
  static constexpr const char* mmtf_sizes = "In inv; matrix and vectors in slinmmtf have unmatched sizes";
  static constexpr const char* mmtf_failed = "In slinmmtf; failed call to sldumf";
  static constexpr const char* mmt_stop = "In slinmmt; unable to invert linear system";
  static constexpr const char* mvtf_sizes = "In inv; In slinmvtf; incompatible array dimensions";
  static constexpr const char* mvtf_failed = "In slinmvtf; failed call to sldumf";
  static constexpr const char* mvt_stop = "In slinmvt; matrix singular, unable to continue";
  // The solvers below pass this matrix name to the substitution even for a single right-hand side.
  static constexpr const char* udlmm = "sudlmm";
  static constexpr const char* udlmv = "sudlmv";
};

template <>
struct solve_kind<double> {
  static constexpr const char* mmtf_not_square = "In inv; matrix passed to dlinmmtf is not square";
  static constexpr const char* mmtf_sizes = "In inv; matrix and vectors in dlinmmtf have unmatched sizes";
  static constexpr const char* mmtf_failed = "In dlinmmtf; failed call to dldumf";
  static constexpr const char* mmt_stop = "In dlinmmt; unable to invert linear system";
  static constexpr const char* mvtf_sizes = "In inv; incompatible array dimensions passed to dlinmvtf";
  static constexpr const char* mvtf_failed = "In dlinmvtf; failed call to dldumf";
  static constexpr const char* mvt_stop = "In dlinmvt; matrix singular, unable to continue";
  static constexpr const char* udlmm = "dudlmm";
  static constexpr const char* udlmv = "dudlmv";
};

template <>
struct solve_kind<cdouble> {
  static constexpr const char* mmtf_not_square = "In inv; matrix passed to clinmmtf is not square";
  static constexpr const char* mmtf_sizes = "In inv; matrix and vectors in clinmmtf have unmatched sizes";
  static constexpr const char* mmtf_failed = "In clinmmtf; failed call to cldumf";
  static constexpr const char* mmt_stop = "In clinmmt; unable to invert linear system";
  static constexpr const char* mvtf_sizes = "In inv; incompatible array dimensions passed to clinmvtf";
  static constexpr const char* mvtf_failed = "In clinmvtf; failed call to cldumf";
  static constexpr const char* mvt_stop = "In clinmvt; matrix singular, unable to continue";
  static constexpr const char* udlmm = "cudlmm";
  static constexpr const char* udlmv = "cudlmv";
};

// Builds "In <routine>; <what>", the shape of the fixed texts above, and never returns.
[[noreturn]] void stop_in(const char* routine, const char* what) {
  eqa::stop(std::string("In ") + routine + "; " + what);
}

// The vector b as the single column of an m x 1 matrix.
template <class T>
eqa::view<T, 2> as_column(eqa::view<T, 1> b) {
  // Shares b's storage: the rows keep b's lower bound and stride, and the single column starts at
  // 1. The column stride is never stepped, since there is only one column.
  return eqa::view<T, 2>(b.data(), {b.lbound(1), 1}, {b.extent(1), 1},
                         {b.stride(1), b.extent(1) * b.stride(1)});
}

// Substitution on every column of b; `routine` names the caller in the stops.
template <class T>
void udlm_t(eqa::view<const T, 2> a_in, eqa::view<T, 2> b_in, eqa::view<const int, 1> ipiv_in,
            const char* routine) {
  // a holds L below the diagonal, with a unit diagonal that is never read, and U on and above it;
  // ipiv(i) is the row exchanged with row i. Each column of b is overwritten by its own solution.
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m) stop_in(routine, "matrix is not square");
  if (b_in.extent(1) != m) stop_in(routine, "matrix and right-hand side have unmatched sizes");
  // A longer pivot vector is accepted; entries past m are ignored.
  if (ipiv_in.extent(1) < m) stop_in(routine, "pivot vector shorter than the order of the matrix");
  const eqa::view<const T, 2> a = a_in.rebased({1, 1});
  const eqa::view<T, 2> b = b_in.rebased({1, 1});
  const eqa::view<const int, 1> ipiv = ipiv_in.rebased({1});
  // Each exchange moves an entry of b down to a row not yet reached, never outside b.
  for (index i = 1; i <= m; ++i)
    if (ipiv(i) < i || ipiv(i) > m) stop_in(routine, "pivot vector entry outside its range");
  if (m == 0) return;  // an empty system: no last pivot to divide by

  // With no columns, b is left untouched once the checks have passed.
  const index n = b.extent(2);
  for (index j = 1; j <= n; ++j) {
    // L y = P b, the exchanges applied on the way down.
    for (index i = 1; i <= m; ++i) {
      // p >= i by the check above: t takes row p's entry, and row i's entry moves down to row p
      // before row i is reduced. For m = 2, ipiv = (2, 2), b = (b1, b2): row 1 becomes b2 and row
      // 2 becomes b1 - a(2, 1) b2.
      const index p = ipiv(i);
      const T t = b(p, j);
      b(p, j) = b(i, j);
      T s = T(0);
      // The sum runs only over rows already reduced, which keeps L's unit diagonal implied.
      for (index k = 1; k < i; ++k) s = s + a(i, k) * b(k, j);
      b(i, j) = t - s;
    }
    // U x = y: the last row divided by its pivot, the others times the reciprocal of theirs.
    b(m, j) = b(m, j) / a(m, m);
    // Runs only when m >= 2; the rows below i already hold their solved x.
    for (index i = m - 1; i >= 1; --i) {
      const T r = T(1) / a(i, i);
      T s = T(0);
      for (index k = i + 1; k <= m; ++k) s = s + a(i, k) * b(k, j);
      b(i, j) = (b(i, j) - s) * r;
    }
  }
}

// Factorise a and substitute into b (m rows, checked by the caller).
template <class T>
void solve_t(eqa::view<T, 2> a, eqa::view<T, 2> b, bool& ff, const char* failed) {
  // ipiv is sized m and local to this call; d is passed to ldum and not read afterwards. After
  // ldum, the substitution reads a as the factors.
  const index m = a.extent(1);
  eqa::array<int, 1> ipiv(m);
  T d = T(1);
  ldum(a, ipiv, d, ff);
  // On failure the text is printed, b is left as it came in and ff stays set for the caller.
  if (ff) {
    std::cout << failed << '\n';
    return;
  }
  // The matrix name labels the stops here, even when b is the column view of a vector.
  udlm_t<T>(a, b, ipiv, solve_kind<T>::udlmm);
}

template <class T>
void linmmtf_t(eqa::view<T, 2> a, eqa::view<T, 2> b, bool& ff) {
  // Only the row counts are compared, so b may have any number of columns, including none.
  if (a.extent(2) != a.extent(1)) eqa::stop(solve_kind<T>::mmtf_not_square);
  if (b.extent(1) != a.extent(1)) eqa::stop(solve_kind<T>::mmtf_sizes);
  solve_t(a, b, ff, solve_kind<T>::mmtf_failed);
}

template <class T>
void linmvtf_t(eqa::view<T, 2> a, eqa::view<T, 1> b, bool& ff) {
  if (a.extent(2) != a.extent(1) || b.extent(1) != a.extent(1)) eqa::stop(solve_kind<T>::mvtf_sizes);
  // The vector is solved through the matrix path, as an m x 1 column view of its own storage.
  solve_t(a, as_column(b), ff, solve_kind<T>::mvtf_failed);
}

template <class T>
void linmmt_t(eqa::view<T, 2> a, eqa::view<T, 2> b) {
  bool ff = false;
  // A failed factorisation becomes a stop after linmmtf_t has printed its line.
  linmmtf_t(a, b, ff);
  if (ff) eqa::stop(solve_kind<T>::mmt_stop);
}

template <class T>
void linmvt_t(eqa::view<T, 2> a, eqa::view<T, 1> b) {
  bool ff = false;
  // As linmmt_t, for a single right-hand side.
  linmvtf_t(a, b, ff);
  if (ff) eqa::stop(solve_kind<T>::mvt_stop);
}

}  // namespace

// The s, d and c names instantiate float, double and std::complex<double>.
void slinmmtf(eqa::view<float, 2> a, eqa::view<float, 2> b, bool& ff) { linmmtf_t(a, b, ff); }
void dlinmmtf(eqa::view<double, 2> a, eqa::view<double, 2> b, bool& ff) { linmmtf_t(a, b, ff); }
void clinmmtf(eqa::view<cdouble, 2> a, eqa::view<cdouble, 2> b, bool& ff) { linmmtf_t(a, b, ff); }
void slinmvtf(eqa::view<float, 2> a, eqa::view<float, 1> b, bool& ff) { linmvtf_t(a, b, ff); }
void dlinmvtf(eqa::view<double, 2> a, eqa::view<double, 1> b, bool& ff) { linmvtf_t(a, b, ff); }
void clinmvtf(eqa::view<cdouble, 2> a, eqa::view<cdouble, 1> b, bool& ff) { linmvtf_t(a, b, ff); }

void slinmmt(eqa::view<float, 2> a, eqa::view<float, 2> b) { linmmt_t(a, b); }
void dlinmmt(eqa::view<double, 2> a, eqa::view<double, 2> b) { linmmt_t(a, b); }
void clinmmt(eqa::view<cdouble, 2> a, eqa::view<cdouble, 2> b) { linmmt_t(a, b); }
void slinmvt(eqa::view<float, 2> a, eqa::view<float, 1> b) { linmvt_t(a, b); }
void dlinmvt(eqa::view<double, 2> a, eqa::view<double, 1> b) { linmvt_t(a, b); }
void clinmvt(eqa::view<cdouble, 2> a, eqa::view<cdouble, 1> b) { linmvt_t(a, b); }

// Substitution with factors the caller already holds, in the layout udlm_t reads; a is only read.
void sudlmm(eqa::view<const float, 2> a, eqa::view<float, 2> b, eqa::view<const int, 1> ipiv) {
  udlm_t<float>(a, b, ipiv, solve_kind<float>::udlmm);
}
void dudlmm(eqa::view<const double, 2> a, eqa::view<double, 2> b, eqa::view<const int, 1> ipiv) {
  udlm_t<double>(a, b, ipiv, solve_kind<double>::udlmm);
}
void cudlmm(eqa::view<const cdouble, 2> a, eqa::view<cdouble, 2> b, eqa::view<const int, 1> ipiv) {
  udlm_t<cdouble>(a, b, ipiv, solve_kind<cdouble>::udlmm);
}
// The vector forms go through as_column and name udlmv in their stops.
void sudlmv(eqa::view<const float, 2> a, eqa::view<float, 1> b, eqa::view<const int, 1> ipiv) {
  udlm_t<float>(a, as_column(b), ipiv, solve_kind<float>::udlmv);
}
void dudlmv(eqa::view<const double, 2> a, eqa::view<double, 1> b, eqa::view<const int, 1> ipiv) {
  udlm_t<double>(a, as_column(b), ipiv, solve_kind<double>::udlmv);
}
void cudlmv(eqa::view<const cdouble, 2> a, eqa::view<cdouble, 1> b, eqa::view<const int, 1> ipiv) {
  udlm_t<cdouble>(a, as_column(b), ipiv, solve_kind<cdouble>::udlmv);
}

}  // namespace pmat
