// Gram-Schmidt bases with complete pivoting, plain Gram-Schmidt, row Gram-Schmidt with its row
// operations, and determinants.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "eqa_scale.h"
#include "eqa_stop.h"
#include "peuc.h"

namespace peuc {

namespace {

using eqa::index;

// Relative threshold of the pivot and column norms, in the working precision.
template <class T>
constexpr T crit() {
  if constexpr (std::is_same_v<T, float>)
    return 1.0e-5f;
  else
    return 1.0e-9;
}

// x(:, p).y(:, q) over rows 1..n, summed from zero in index order.
template <class T>
T dot_columns(eqa::view<const T, 2> x, index p, eqa::view<const T, 2> y, index q, index n) {
  T s = T(0);
  for (index i = 1; i <= n; ++i) s = s + x(i, p) * y(i, q);
  return s;
}

// Column k of x exchanged with column q, the one moved away changing sign: the exchange keeps
// the determinant.  Nothing happens when q == k.
template <class T>
void exchange_columns(eqa::view<T, 2> x, index k, index q) {
  if (q == k) return;
  for (index i = 1; i <= x.extent(1); ++i) {
    const T tv = x(i, q);
    x(i, q) = -x(i, k);
    x(i, k) = tv;
  }
}

// The largest |x(i, j)|, from the most negative finite value up (a NaN never wins).
template <class T>
T largest_modulus(eqa::view<const T, 2> x) {
  T amax = -std::numeric_limits<T>::max();
  for (index j = 1; j <= x.extent(2); ++j)
    for (index i = 1; i <= x.extent(1); ++i) amax = std::max(amax, std::abs(x(i, j)));
  return amax;
}

// Where the sums of squares of x could overflow or underflow (amax = max|x(i, j)|, or the
// threshold amax*crit below it, outside the safe range), x and amax become x*2^-e and amax*2^-e,
// entry by entry (exact, short of entries pushed among the subnormals); returns e, 0 for none.
// The Gram-Schmidt steps are homogeneous in x, so the scaled steps give the same basis and rank.
template <class T>
int scale_for_squares(eqa::view<T, 2> x, T& amax) {
  const int e = eqa::square_scale(amax, amax * crit<T>());
  if (e == 0) return 0;
  for (index j = 1; j <= x.extent(2); ++j)
    for (index i = 1; i <= x.extent(1); ++i) x(i, j) = std::ldexp(x(i, j), -e);
  amax = std::ldexp(amax, -e);
  return e;
}

template <class T>
void gram_t(eqa::view<const T, 2> as0, eqa::view<T, 2> b0, int& nrank, T& det) {
  const index n = as0.extent(1), m = as0.extent(2);
  if (b0.extent(1) != n || b0.extent(2) != n) eqa::stop("In gram; incompatible dimensions");
  const auto as = as0.rebased({1, 1});
  const auto b = b0.rebased({1, 1});
  eqa::array<T, 2> a(n, m);
  a.v().assign(as);
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= n; ++i) b(i, j) = i == j ? T(1) : T(0);
  det = T(1);

  T amax = largest_modulus<T>(a);
  if (amax == T(0)) {
    nrank = 0;
    return;
  }
  // The accepted pivot norms lie between vcrit and sqrt(n*m)*amax: scaling a keeps their squares
  // normal and leaves b, nrank and the rounding of det as they are; det is scaled back at the end.
  const int e = scale_for_squares<T>(a, amax);
  const T vcrit = amax * crit<T>();
  const index kend = std::min(n, m);
  nrank = static_cast<int>(kend);

  eqa::array<T, 2> ab(m, n);
  eqa::array<T, 1> w(n), r(n);
  for (index k = 1; k <= kend; ++k) {
    for (index q = k; q <= n; ++q)
      for (index p = k; p <= m; ++p) ab(p, q) = dot_columns<T>(a, p, b, q, n);
    // The first largest |ab| in storage order (p fastest): a later one must be strictly greater.
    index pp = k, qq = k;
    T val = -std::numeric_limits<T>::max();
    for (index q = k; q <= n; ++q)
      for (index p = k; p <= m; ++p)
        if (std::abs(ab(p, q)) > val) {
          val = std::abs(ab(p, q));
          pp = p;
          qq = q;
        }
    if (val <= vcrit) {
      nrank = static_cast<int>(k - 1);
      break;
    }
    exchange_columns<T>(b, k, qq);
    exchange_columns<T>(a, k, pp);

    // b(:, k..n) span the complement of b(:, 1..k-1): the part of a(:, k) in it is the sum of
    // its components w(j) along them.  |w(k)| is the pivot, the largest of them.
    for (index j = k; j <= n; ++j) w(j) = dot_columns<T>(b, j, a, k, n);
    for (index i = 1; i <= n; ++i) {
      T s = T(0);
      for (index j = k; j <= n; ++j) s = s + w(j) * b(i, j);
      r(i) = s;
    }
    // The norm takes the sign of w(k), so the new b(:, k) keeps a positive component along the
    // old one and the re-orthonormalised b keeps determinant +1.
    T s = T(0);
    for (index i = 1; i <= n; ++i) s = s + r(i) * r(i);
    s = std::sqrt(s);
    if (w(k) < T(0)) s = -s;
    det = det * s;
    for (index i = 1; i <= n; ++i) b(i, k) = r(i) / s;

    for (index l = k; l <= n; ++l)
      for (index j = l + 1; j <= n; ++j) {
        const T t = dot_columns<T>(b, l, b, j, n);
        for (index i = 1; i <= n; ++i) r(i) = b(i, j) - t * b(i, l);
        b.template section<2>(j).assign(normalized(eqa::view<const T, 1>(r)).v());
      }
  }
  // The product of nrank pivot norms, each 2^-e of its true size: +-inf where the determinant
  // exceeds the largest finite value, rounded to a subnormal or 0 below the smallest normal.
  if (e != 0) det = std::ldexp(det, e * nrank);
}

template <class T>
void plaingram_t(eqa::view<T, 2> b0, int& nrank) {
  const index n = b0.extent(1);
  if (b0.extent(2) != n) eqa::stop("In gram; matrix needs to be square");
  const auto b = b0.rebased({1, 1});
  const auto zero_from = [&](index k) {
    for (index j = k; j <= n; ++j)
      for (index i = 1; i <= n; ++i) b(i, j) = T(0);
  };
  T amax = largest_modulus<T>(b);
  nrank = 0;
  if (amax == T(0)) {
    zero_from(1);
    return;
  }
  scale_for_squares<T>(b, amax);
  const T vcrit = amax * crit<T>();
  for (index k = 1; k <= n; ++k) {
    T s = T(0);
    for (index i = 1; i <= n; ++i) s = s + b(i, k) * b(i, k);
    s = std::sqrt(s);
    if (s <= vcrit) {
      zero_from(k);
      return;
    }
    for (index i = 1; i <= n; ++i) b(i, k) = b(i, k) / s;
    nrank = static_cast<int>(k);
    for (index j = k + 1; j <= n; ++j) {
      const T t = dot_columns<T>(b, k, b, j, n);
      for (index i = 1; i <= n; ++i) b(i, j) = b(i, j) - t * b(i, k);
    }
  }
}

// x(r, :).y(s, :) over columns 1..n, summed from zero in index order.
double dot_rows(eqa::view<const double, 2> x, index r, eqa::view<const double, 2> y, index s, index n) {
  double t = 0.0;
  for (index c = 1; c <= n; ++c) t = t + x(r, c) * y(s, c);
  return t;
}

// Rows j..n of b (rows 1..j-1 orthonormal, the rest zero) completed to an orthonormal set.  Row r
// takes the unit vector of the column whose largest |entry| in rows 1..r-1 is smallest, the first
// such column, orthogonalised against those rows in turn and normalised.  That vector can lie in
// their span, its residual then being rounding noise; a residual of squared norm below
// `degenerate` passes to the next column by the same rule.  A residual of squared norm at least
// 1e-8 carries rounding errors of about 1e-16 in each component, so the row it makes is
// orthogonal to the rows above to about 1e-12.  Some column always passes: the squared residuals
// of all n unit vectors add up to n - (r - 1) >= 1.  Should none pass, the largest is taken.
void complete_rows(eqa::view<double, 2> b, index j, index n) {
  eqa::array<double, 1> rowv(n), row(n), best(n);
  std::vector<bool> tried(static_cast<std::size_t>(n) + 1);
  constexpr double degenerate = 1.0e-8;
  for (index r = j; r <= n; ++r) {
    for (index c = 1; c <= n; ++c) {
      double x = -std::numeric_limits<double>::max();
      for (index rr = 1; rr < r; ++rr) x = std::max(x, std::abs(b(rr, c)));
      rowv(c) = x;
    }
    std::fill(tried.begin(), tried.end(), false);
    double best_s2 = -1.0;
    for (index attempt = 1; attempt <= n; ++attempt) {
      index jloc = 0;  // the first untried column with the smallest rowv
      for (index c = 1; c <= n; ++c)
        if (!tried[static_cast<std::size_t>(c)] && (jloc == 0 || rowv(c) < rowv(jloc))) jloc = c;
      tried[static_cast<std::size_t>(jloc)] = true;
      row.fill(0.0);
      row(jloc) = 1.0;
      for (index rr = 1; rr < r; ++rr) {
        double t = 0.0;
        for (index c = 1; c <= n; ++c) t = t + b(rr, c) * row(c);
        for (index c = 1; c <= n; ++c) row(c) = row(c) - t * b(rr, c);
      }
      double s2 = 0.0;
      for (index c = 1; c <= n; ++c) s2 = s2 + row(c) * row(c);
      if (s2 > best_s2) {
        best_s2 = s2;
        best.v().assign(row.v());
      }
      if (s2 >= degenerate) break;
    }
    const double s = std::sqrt(best_s2);
    for (index c = 1; c <= n; ++c) b(r, c) = best(c) / s;
  }
}

}  // namespace

void gram_s(eqa::view<const float, 2> as, eqa::view<float, 2> b, int& nrank, float& det) {
  gram_t(as, b, nrank, det);
}
void gram_d(eqa::view<const double, 2> as, eqa::view<double, 2> b, int& nrank, double& det) {
  gram_t(as, b, nrank, det);
}

void plaingram_s(eqa::view<float, 2> b, int& nrank) { plaingram_t(b, nrank); }
void plaingram_d(eqa::view<double, 2> b, int& nrank) { plaingram_t(b, nrank); }

void rowgram(int m, int n, eqa::view<const double, 2> a0, eqa::view<int, 1> ipiv0, eqa::view<double, 2> tt0,
             eqa::view<double, 2> b0, int& rank) {
  if (m < n) eqa::stop("In rowgram; this routines needs m>=n please");
  if (a0.extent(1) != m || a0.extent(2) != n || ipiv0.extent(1) != n || tt0.extent(1) != m ||
      tt0.extent(2) != n || b0.extent(1) != n || b0.extent(2) != n)
    eqa::stop("In rowgram; incompatible dimensions");
  const auto a = a0.rebased({1, 1});
  const auto ipiv = ipiv0.rebased({1});
  const auto tt = tt0.rebased({1, 1});
  const auto b = b0.rebased({1, 1});

  constexpr double epss = 1.0e-26;  // the square of a row-norm threshold of 1e-13
  const double nepss = static_cast<double>(n) * epss;
  eqa::array<double, 2> aa(m, n);
  aa.v().assign(a);
  tt.fill(0.0);
  eqa::array<double, 1> p(m);

  for (index j = 1; j <= n; ++j) {
    // Squared row norms, every row scaled by the same 2^-e where an entry lies beyond 2^500 and
    // the plain squares could overflow (e is 0 otherwise, or else all the rows lie far below the
    // rank threshold, where the scaling changes nothing).  A common scaling keeps the order of the
    // norms; maxp*2^(2e) is the pivot row's true squared norm (+inf where it overflows) and
    // sqrt(maxp)*2^e its norm.
    double big = 0.0;
    for (index c = 1; c <= n; ++c)
      for (index i = j; i <= m; ++i) big = std::max(big, std::abs(aa(i, c)));
    const int e = eqa::square_scale(big);
    for (index i = j; i <= m; ++i) {
      double t = 0.0;
      for (index c = 1; c <= n; ++c) {
        const double x = std::ldexp(aa(i, c), -e);  // aa(i, c) itself when e = 0
        t = t + x * x;
      }
      p(i) = t;
    }
    double maxp = 0.0;
    index maxi = j;
    for (index i = j; i <= m; ++i)
      if (p(i) > maxp) {
        maxp = p(i);
        maxi = i;
      }
    if (std::ldexp(maxp, 2 * e) < nepss) {
      // Rank j - 1: the threshold is absolute, not scaled by the data.
      b.fill(0.0);
      b.sub(1, 1, j - 1).assign(aa.sub(1, 1, j - 1));
      complete_rows(b, j, n);
      rank = static_cast<int>(j - 1);
      return;
    }
    ipiv(j) = static_cast<int>(maxi);
    if (maxi != j)
      for (index c = 1; c <= n; ++c) std::swap(aa(j, c), aa(maxi, c));
    tt(j, j) = std::ldexp(std::sqrt(maxp), e);
    for (index c = 1; c <= n; ++c) aa(j, c) = aa(j, c) / tt(j, j);
    for (index r = j + 1; r <= m; ++r) {
      const double t = dot_rows(aa, j, aa, r, n);
      tt(r, j) = t;
      for (index c = 1; c <= n; ++c) aa(r, c) = aa(r, c) - t * aa(j, c);
    }
  }
  b.assign(aa.sub(1, 1, n));
  rank = n;
}

void rowops(int m, int n, eqa::view<const int, 1> ipiv0, eqa::view<const double, 2> tt0,
            eqa::view<const double, 1> v0, eqa::view<double, 1> vv0) {
  if (n > m || ipiv0.extent(1) != n || tt0.extent(1) != m || tt0.extent(2) != n || v0.extent(1) != m ||
      vv0.extent(1) != m)
    eqa::stop("In rowops; incompatible dimensions");
  const auto ipiv = ipiv0.rebased({1});
  const auto tt = tt0.rebased({1, 1});
  const auto vv = vv0.rebased({1});
  vv.assign(v0);
  for (index i = 1; i <= n; ++i) {
    const index ip = ipiv(i);
    if (ip < i || ip > m) eqa::stop("In rowops; pivot index outside i..m");
    if (ip != i) std::swap(vv(i), vv(ip));
    if (tt(i, i) == 0.0) eqa::stop("In rowops; zero pivot tt(i,i)");
    vv(i) = vv(i) / tt(i, i);
    for (index r = i + 1; r <= m; ++r) vv(r) = vv(r) - vv(i) * tt(r, i);
  }
}

namespace {

template <class T>
T det_t(eqa::view<const T, 2> a0) {
  const index n = a0.extent(1);
  if (a0.extent(2) != n) eqa::stop("In det; matrix is not square");
  const auto a = a0.rebased({1, 1});
  if (n == 3)
    return triple_product(std::array<T, 3>{a(1, 1), a(2, 1), a(3, 1)},
                          std::array<T, 3>{a(1, 2), a(2, 2), a(3, 2)},
                          std::array<T, 3>{a(1, 3), a(2, 3), a(3, 3)});
  eqa::array<T, 2> b(n, n);
  int nrank = 0;
  T d = T(0);
  gram_t<T>(a, b, nrank, d);
  return nrank < n ? T(0) : d;
}

}  // namespace

float det_s(eqa::view<const float, 2> a) { return det_t(a); }
double det_d(eqa::view<const double, 2> a) { return det_t(a); }

int det_i(eqa::view<const int, 2> a) {
  if (a.extent(1) != a.extent(2)) eqa::stop("In det; matrix is not square");
  eqa::array<double, 2> x(a.extent(1), a.extent(2));
  for (index j = 1; j <= x.extent(2); ++j)
    for (index i = 1; i <= x.extent(1); ++i)
      x(i, j) = static_cast<double>(a(a.lbound(1) + i - 1, a.lbound(2) + j - 1));
  const double r = std::round(det_d(x));  // halves away from zero
  if (!(r >= static_cast<double>(std::numeric_limits<int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<int>::max())))
    eqa::stop("In det; result too large for a default integer");
  return static_cast<int>(r);
}

}  // namespace peuc
