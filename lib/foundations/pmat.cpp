// LU factorisation with implicit row scaling and partial pivoting, the in-place inverse built on
// it, the integer inverse and the exchange of two vectors.
#include "pmat.h"

#include <array>
#include <climits>
#include <cmath>
#include <complex>
#include <cstddef>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "eqa_format.h"
#include "eqa_stop.h"

namespace pmat {

namespace {

using eqa::index;
using cdouble = std::complex<double>;

// Scratch storage for one call: a fixed buffer when n <= N, the heap beyond, so that the small
// matrices of the metric computations never allocate.
template <class T, std::size_t N>
class work_vector {
 public:
  // A count above N sizes the heap vector to n; otherwise heap_ stays empty and the fixed array is
  // used, so a zero or small n never allocates.
  explicit work_vector(index n) {
    if (n > static_cast<index>(N)) heap_.resize(static_cast<std::size_t>(n));
  }
  // Not copyable: callers hold the pointer from data(), which belongs to this one object.
  work_vector(const work_vector&) = delete;
  work_vector& operator=(const work_vector&) = delete;
  // heap_ is sized only in the constructor, so the pointer returned here stays valid for the
  // object's lifetime.
  T* data() { return heap_.empty() ? fixed_.data() : heap_.data(); }

 private:
  std::array<T, N> fixed_{};
  std::vector<T> heap_;
};

// With 8, the scale and pivot buffers for matrices up to order 8, and iinvf's copy of up to 64
// entries, stay in fixed storage.
constexpr std::size_t small_order = 8;

// Per element type: the type of moduli and row scales, and the texts of lines and stops.
template <class T>
struct kind;

template <>
struct kind<float> {
  using real = float;
  static constexpr const char* row_vanishes = "In sldumf; row ";
  static constexpr const char* singular = " failure in sldumf:";
  static constexpr const char* ldumf_not_square = "In sldumf; matrix is not square";
  static constexpr const char* ldumf_short_ipiv = "In sldumf; pivot vector shorter than the order of the matrix";
  static constexpr const char* ldum_stop = "In sldum; matrix singular, unable to continue";
  static constexpr const char* invmtf_not_square = "In sinvmtf; matrix passed to sinvmtf is not square";
  static constexpr const char* invmtf_failed = " In sinvmtf; failed call to sldumf";
  static constexpr const char* invmt_stop = "In sinvmt; Unable to invert matrix";
  static constexpr const char* swpvv_lengths = "In sswpvv; vectors of different lengths";
};

template <>
struct kind<double> {
  using real = double;
  static constexpr const char* row_vanishes = "In dldumf;  row ";
  static constexpr const char* singular = " Failure in dldumf:";
  static constexpr const char* ldumf_not_square = "In dldumf; matrix is not square";
  static constexpr const char* ldumf_short_ipiv = "In dldumf; pivot vector shorter than the order of the matrix";
  static constexpr const char* ldum_stop = "In dldum; matrix singular, unable to continue";
  static constexpr const char* invmtf_not_square = "In inv; matrix passed to dinvmtf is not square";
  static constexpr const char* invmtf_failed = " In dinvmtf; failed call to dldumf";
  static constexpr const char* invmt_stop = "In dinvmt; Unable to invert matrix";
  static constexpr const char* swpvv_lengths = "In dswpvv; vectors of different lengths";
};

// Complex moduli come from std::abs and are doubles, so scales and pivot comparisons are done in
// double.
template <>
struct kind<cdouble> {
  using real = double;
  static constexpr const char* row_vanishes = "In cldumf;  row ";
  static constexpr const char* singular = " Failure in cldumf:";
  static constexpr const char* ldumf_not_square = "In cldumf; matrix is not square";
  static constexpr const char* ldumf_short_ipiv = "In cldumf; pivot vector shorter than the order of the matrix";
  static constexpr const char* ldum_stop = "In cldum; matrix singular, unable to continue";
  static constexpr const char* invmtf_not_square = "In inv; matrix passed to cinvmtf is not square";
  static constexpr const char* invmtf_failed = " In cinvmtf; failed call to cldumf";
  static constexpr const char* invmt_stop = "In cinvmt; Unable to invert matrix";
  static constexpr const char* swpvv_lengths = "In cswpvv; vectors of different lengths";
};

// rank is the number of elimination steps completed before the zero pivot, written in 3 columns.
template <class T>
void write_singular(index rank) {
  std::cout << kind<T>::singular << "\n matrix singular, rank=" << eqa::fmt_i(rank, 3) << '\n';
}

template <class T>
void ldumf_t(eqa::view<T, 2> a_in, eqa::view<int, 1> ipiv_in, T& d, bool& ff) {
  using R = typename kind<T>::real;
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m) eqa::stop(kind<T>::ldumf_not_square);
  if (ipiv_in.extent(1) < m) eqa::stop(kind<T>::ldumf_short_ipiv);
  // Rebased views index from 1 whatever lower bounds the caller's views carry; the same is done in
  // every routine below.
  const eqa::view<T, 2> a = a_in.rebased({1, 1});
  const eqa::view<int, 1> ipiv = ipiv_in.rebased({1});

  ff = false;
  // Row scales: every row is measured before any elimination, so the first zero row is the one
  // reported and a is still untouched then.
  work_vector<R, small_order> scale(m);
  R* const s = scale.data();  // s[i - 1] is the scale of the row now at position i
  for (index i = 1; i <= m; ++i) {
    R aam = R(0);
    for (index j = 1; j <= m; ++j) {
      const R t = std::abs(a(i, j));
      if (t > aam) aam = t;
    }
    if (aam == R(0)) {
      std::cout << kind<T>::row_vanishes << eqa::fmt_i(i, 6) << " of matrix vanishes\n";
      ff = true;
      return;
    }
    // Example: a row (3, 100) gets s = 0.01 and a row (2, 1) gets s = 0.5, so their scaled first
    // entries are 0.03 and 1.
    s[i - 1] = R(1) / aam;
  }

  d = T(1);
  // m = 0 ends here with d = 1 and ff = false; the scale loop did nothing.
  if (m == 0) return;
  // The last entry is set up front because the loop below runs only for j < m.
  ipiv(m) = static_cast<int>(m);
  for (index j = 1; j < m; ++j) {
    // Pivot row: the largest scaled modulus in column j; a later row must be strictly larger.
    R big = std::abs(a(j, j)) * s[j - 1];
    index ibig = j;
    for (index i = j + 1; i <= m; ++i) {
      const R t = std::abs(a(i, j)) * s[i - 1];
      if (t > big) {
        big = t;
        ibig = i;
      }
    }
    ipiv(j) = static_cast<int>(ibig);
    if (ibig != j) {
      d = -d;
      for (index k = 1; k <= m; ++k) std::swap(a(j, k), a(ibig, k));  // multipliers move too
      // Only the scale of the row moved down needs keeping: row j's scale is never read after step
      // j.
      s[ibig - 1] = s[j - 1];
    }
    // The test comes after the exchange, so it sees the chosen pivot; it is zero only if the whole
    // remaining column is zero.
    if (a(j, j) == T(0)) {
      write_singular<T>(j - 1);
      ff = true;
      return;
    }
    // The reciprocal is taken once and each multiplier is stored in place below the diagonal,
    // forming L.
    const T r = T(1) / a(j, j);
    for (index i = j + 1; i <= m; ++i) {
      a(i, j) = a(i, j) * r;
      const T l = a(i, j);
      for (index k = j + 1; k <= m; ++k) a(i, k) = a(i, k) - a(j, k) * l;
    }
  }
  if (a(m, m) == T(0)) {  // for m = 1 a zero is a vanishing row, reported above
    write_singular<T>(m - 1);
    ff = true;
  }
}

// The plain twin stops only after ldumf_t has written its own diagnostic lines.
template <class T>
void ldum_t(eqa::view<T, 2> a, eqa::view<int, 1> ipiv, T& d) {
  bool ff = false;
  ldumf_t(a, ipiv, d, ff);
  if (ff) eqa::stop(kind<T>::ldum_stop);
}

template <class T>
void invmtf_t(eqa::view<T, 2> a_in, bool& ff) {
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m) eqa::stop(kind<T>::invmtf_not_square);
  const eqa::view<T, 2> a = a_in.rebased({1, 1});

  work_vector<int, small_order> pivots(m);
  const eqa::view<int, 1> ipiv(pivots.data(), eqa::bounds(m));
  // d is needed by ldumf_t but the sign of the determinant is not used for the inverse.
  T d = T(1);
  ldumf_t(a, ipiv, d, ff);
  if (ff) {
    std::cout << kind<T>::invmtf_failed << '\n';
    return;
  }

  // No division by zero here: a successful factorisation guarantees every U(i, i) is nonzero. The
  // diagonal now holds that of U^-1.
  for (index i = 1; i <= m; ++i) a(i, i) = T(1) / a(i, i);
  // U^-1 row by row: the entries left of a(k, j) are final, those below it still hold U.
  for (index k = 1; k < m; ++k) {
    for (index j = k + 1; j <= m; ++j) {
      T s = T(0);
      // U^-1(k, j) = -(sum over p = k..j-1 of U^-1(k, p) U(p, j)) / U(j, j), and a(j, j) already
      // holds 1/U(j, j).
      for (index p = k; p < j; ++p) s = s + a(k, p) * a(p, j);
      a(k, j) = -(s * a(j, j));
    }
  }
  // L^-1 column by column (unit diagonal).
  for (index j = 1; j < m; ++j) {
    for (index i = j + 1; i <= m; ++i) {
      T s = T(0);
      for (index p = j + 1; p < i; ++p) s = s + a(i, p) * a(p, j);
      // L^-1(i, j) = -L(i, j) - sum of L(i, p) L^-1(p, j); columns right of j still hold L, and
      // rows above i of column j are already L^-1.
      a(i, j) = -a(i, j) - s;
    }
  }
  // U^-1 L^-1 in place, column by column; column m is U^-1's own.
  for (index c = 1; c < m; ++c) {
    // For r <= c the term p = c is U^-1(r, c) times the unit diagonal of L^-1, already in a(r, c);
    // columns right of c still hold U^-1.
    for (index r = 1; r <= c; ++r) {
      T s = T(0);
      for (index p = c + 1; p <= m; ++p) s = s + a(r, p) * a(p, c);
      a(r, c) = s + a(r, c);
    }
    for (index r = c + 1; r <= m; ++r) {
      T s = T(0);
      // For r > c, U^-1 is zero left of its diagonal, so the sum starts at p = r; a(r, c) itself
      // is read before it is overwritten.
      for (index p = r; p <= m; ++p) s = s + a(r, p) * a(p, c);
      a(r, c) = s;
    }
  }
  // Times P: the row exchanges undone on the columns, last first.
  for (index l = m - 1; l >= 1; --l) {
    const index q = ipiv(l);
    for (index i = 1; i <= m; ++i) std::swap(a(i, l), a(i, q));
  }
}

template <class T>
void invmt_t(eqa::view<T, 2> a) {
  bool ff = false;
  invmtf_t(a, ff);
  if (ff) eqa::stop(kind<T>::invmt_stop);
}

template <class T>
void swpvv_t(eqa::view<T, 1> d_in, eqa::view<T, 1> e_in) {
  const index n = d_in.extent(1);
  // Only the lengths are checked; each pair is exchanged element by element.
  if (e_in.extent(1) != n) eqa::stop(kind<T>::swpvv_lengths);
  const eqa::view<T, 1> d = d_in.rebased({1});
  const eqa::view<T, 1> e = e_in.rebased({1});
  for (index i = 1; i <= n; ++i) std::swap(d(i), e(i));
}

}  // namespace

// The specific names forward to one template instance per element type; pmat.h overloads the
// generic names on them.
void sldumf(eqa::view<float, 2> a, eqa::view<int, 1> ipiv, float& d, bool& ff) { ldumf_t(a, ipiv, d, ff); }
void dldumf(eqa::view<double, 2> a, eqa::view<int, 1> ipiv, double& d, bool& ff) { ldumf_t(a, ipiv, d, ff); }
void cldumf(eqa::view<cdouble, 2> a, eqa::view<int, 1> ipiv, cdouble& d, bool& ff) { ldumf_t(a, ipiv, d, ff); }

void sldum(eqa::view<float, 2> a, eqa::view<int, 1> ipiv, float& d) { ldum_t(a, ipiv, d); }
void dldum(eqa::view<double, 2> a, eqa::view<int, 1> ipiv, double& d) { ldum_t(a, ipiv, d); }
void cldum(eqa::view<cdouble, 2> a, eqa::view<int, 1> ipiv, cdouble& d) { ldum_t(a, ipiv, d); }

void sinvmtf(eqa::view<float, 2> a, bool& ff) { invmtf_t(a, ff); }
void dinvmtf(eqa::view<double, 2> a, bool& ff) { invmtf_t(a, ff); }
void cinvmtf(eqa::view<cdouble, 2> a, bool& ff) { invmtf_t(a, ff); }

void sinvmt(eqa::view<float, 2> a) { invmt_t(a); }
void dinvmt(eqa::view<double, 2> a) { invmt_t(a); }
void cinvmt(eqa::view<cdouble, 2> a) { invmt_t(a); }

void iinvf(eqa::view<int, 2> imat_in, bool& ff) {
  // The tolerance on how far an entry of the double-precision inverse may lie from its rounded
  // integer.
  constexpr double eps = 0.1;
  const index m = imat_in.extent(1);
  if (imat_in.extent(2) != m) eqa::stop("In inv; matrix passed to iinvf is not square");
  const eqa::view<int, 2> imat = imat_in.rebased({1, 1});

  // The integer matrix is copied to doubles because dinvmtf works in place; m <= 8 keeps the copy
  // in fixed storage.
  work_vector<double, small_order * small_order> copy(m * m);
  const eqa::view<double, 2> x(copy.data(), eqa::bounds(m), eqa::bounds(m));
  for (index j = 1; j <= m; ++j)
    for (index i = 1; i <= m; ++i) x(i, j) = static_cast<double>(imat(i, j));
  // dinvmtf has already written its lines and dldumf's; imat is still untouched when this returns.
  dinvmtf(x, ff);
  if (ff) return;

  for (index j = 1; j <= m; ++j) {
    for (index i = 1; i <= m; ++i) {
      const double y = std::round(x(i, j));  // halves away from zero
      int v;
      if (std::isnan(y)) {
        v = 0;
        ff = true;
      } else if (y > static_cast<double>(INT_MAX)) {
        v = INT_MAX;
        ff = true;
      } else if (y < static_cast<double>(INT_MIN)) {
        v = INT_MIN;
        ff = true;
      } else {
        v = static_cast<int>(y);
      }
      imat(i, j) = v;
      // Example: 2.3 is stored as 2 but is 0.3 away, so ff becomes true; 1.95 is stored as 2 and
      // passes. Clamped entries fail here too.
      if (std::abs(x(i, j) - static_cast<double>(v)) > eps) ff = true;
    }
  }
}

void sswpvv(eqa::view<float, 1> d, eqa::view<float, 1> e) { swpvv_t(d, e); }
void dswpvv(eqa::view<double, 1> d, eqa::view<double, 1> e) { swpvv_t(d, e); }
void cswpvv(eqa::view<cdouble, 1> d, eqa::view<cdouble, 1> e) { swpvv_t(d, e); }

}  // namespace pmat
