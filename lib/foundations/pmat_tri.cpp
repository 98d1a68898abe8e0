// Triangular matrices: in-place inverses of the lower and the upper triangle, and forward and
// back substitution with a lower triangle.
#include <utility>

#include "eqa_array.h"
#include "eqa_stop.h"
#include "pmat.h"

namespace pmat {

namespace {

using eqa::index;

template <class T>
struct tri_kind;

template <>
struct tri_kind<float> {
  static constexpr const char* invl_not_square = "In sinvl; matrix is not square";
  static constexpr const char* invu_not_square = "In sinvu; matrix is not square";
  static constexpr const char* linlv_sizes = "In slinlv; incompatible array dimensions";
  static constexpr const char* linuv_sizes = "In linuv; incompatible array dimensions";
};

template <>
struct tri_kind<double> {
  static constexpr const char* invl_not_square = "In dinvl; matrix is not square";
  static constexpr const char* invu_not_square = "In dinvu; matrix is not square";
  static constexpr const char* linlv_sizes = "In dlinlv; incompatible array dimensions";
  static constexpr const char* linuv_sizes = "In dlinuv; incompatible array dimensions";
};

// X = L^-1 over the lower triangle of the square a, indexed from 1, zeros above the diagonal.
// Columns go from the last to the first and, within column j, rows from the bottom up: then
// a(i, q), q > j, already hold X(i, q) while a(q, j), j < q <= i, still hold L(q, j), and
// X(i, j) = -X(j, j) sum_q X(i, q) L(q, j) is row i of X L = I.
template <class T>
void invl_square(eqa::view<T, 2> a) {
  const index m = a.extent(1);
  for (index j = m; j >= 1; --j) {
    for (index k = 1; k < j; ++k) a(k, j) = T(0);
    a(j, j) = T(1) / a(j, j);
    for (index i = m; i > j; --i) {
      T s = T(0);
      for (index q = j + 1; q <= i; ++q) s = s + a(i, q) * a(q, j);
      a(i, j) = -a(j, j) * s;
    }
  }
}

template <class T>
void transpose_square(eqa::view<T, 2> a) {
  const index m = a.extent(1);
  for (index j = 2; j <= m; ++j)
    for (index i = 1; i < j; ++i) std::swap(a(i, j), a(j, i));
}

template <class T>
void invl_t(eqa::view<T, 2> a) {
  if (a.extent(2) != a.extent(1)) eqa::stop(tri_kind<T>::invl_not_square);
  invl_square(a.rebased({1, 1}));
}

template <class T>
void invu_t(eqa::view<T, 2> a_in) {
  if (a_in.extent(2) != a_in.extent(1)) eqa::stop(tri_kind<T>::invu_not_square);
  const eqa::view<T, 2> a = a_in.rebased({1, 1});
  transpose_square(a);
  invl_square(a);
  transpose_square(a);
}

// L x = u, row by row downwards; each row divided by its diagonal entry.
template <class T>
void linlv_t(eqa::view<const T, 2> a_in, eqa::view<T, 1> u_in) {
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m || u_in.extent(1) != m) eqa::stop(tri_kind<T>::linlv_sizes);
  const eqa::view<const T, 2> a = a_in.rebased({1, 1});
  const eqa::view<T, 1> u = u_in.rebased({1});
  for (index i = 1; i <= m; ++i) {
    T s = T(0);
    for (index k = 1; k < i; ++k) s = s + u(k) * a(i, k);
    u(i) = (u(i) - s) / a(i, i);
  }
}

// L^T x = u, row by row upwards, reading L by columns.
template <class T>
void linuv_t(eqa::view<const T, 2> a_in, eqa::view<T, 1> u_in) {
  const index m = a_in.extent(1);
  if (a_in.extent(2) != m || u_in.extent(1) != m) eqa::stop(tri_kind<T>::linuv_sizes);
  const eqa::view<const T, 2> a = a_in.rebased({1, 1});
  const eqa::view<T, 1> u = u_in.rebased({1});
  for (index i = m; i >= 1; --i) {
    T s = T(0);
    for (index k = i + 1; k <= m; ++k) s = s + u(k) * a(k, i);
    u(i) = (u(i) - s) / a(i, i);
  }
}

}  // namespace

void sinvl(eqa::view<float, 2> a) { invl_t(a); }
void dinvl(eqa::view<double, 2> a) { invl_t(a); }
void sinvu(eqa::view<float, 2> a) { invu_t(a); }
void dinvu(eqa::view<double, 2> a) { invu_t(a); }

void slinlv(eqa::view<const float, 2> a, eqa::view<float, 1> u) { linlv_t<float>(a, u); }
void dlinlv(eqa::view<const double, 2> a, eqa::view<double, 1> u) { linlv_t<double>(a, u); }
void slinuv(eqa::view<const float, 2> a, eqa::view<float, 1> u) { linuv_t<float>(a, u); }
void dlinuv(eqa::view<const double, 2> a, eqa::view<double, 1> u) { linuv_t<double>(a, u); }

}  // namespace pmat
