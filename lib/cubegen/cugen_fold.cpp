// Index folding into the fundamental triangle.
#include <climits>
#include <string>
#include <utility>

#include "cugen.h"
#include "cugen_internal.h"
#include "eqa_stop.h"

namespace cugen {

namespace {

// The reflections of the vertex-up frame that fold the square lattice (columns listed).
constexpr detail::matrix3 mat1 = {1, 0, 0, 0, -1, 0, 0, 0, 1};  // jy -> -jy
constexpr detail::matrix3 mat2 = {-0.5,
                                  0.8660254037844386,
                                  0,  // swap jx, jy
                                  0.8660254037844386,
                                  0.5,
                                  0,
                                  0,
                                  0,
                                  1};
constexpr detail::matrix3 mat3 = {-0.3333333333333333,
                                  0,
                                  0.9428090415820634,  // jx -> 2n - jx
                                  0,
                                  1,
                                  0,
                                  0.9428090415820634,
                                  0,
                                  0.3333333333333333};

// The shared scheme: each pass applies three tests in order; a test that holds applies its
// reflection and restarts the count, and three idle tests in a row end the fold.
// A reflection whose index arithmetic would overflow an int ends the fold unsolved.
struct overflow {};

template <class Reflect>
bool fold(int passes, Reflect&& reflect) {
  int idle = 0;
  try {
    for (int pass = 0; pass < passes; ++pass) {
      for (int test = 1; test <= 3; ++test) {
        if (reflect(test)) idle = 0;
        if (++idle == 3) return true;
      }
    }
  } catch (overflow) {
  }
  return false;
}

int checked(long long v) {
  if (v < INT_MIN || v > INT_MAX) throw overflow{};
  return static_cast<int>(v);
}
int neg(int a) { return checked(-static_cast<long long>(a)); }
int add(int a, int b) { return checked(static_cast<long long>(a) + b); }
// 2*m - a (- b)
int mirror(int m, int a, int b = 0) { return checked(2LL * m - a - b); }

}  // namespace

namespace detail {

matrix3 matmul(const matrix3& a, const matrix3& b) {
  matrix3 c{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s = s + a[i + 3 * k] * b[k + 3 * j];
      c[i + 3 * j] = s;
    }
  return c;
}

bool try_image(int n, int& jx, int& jy) {
  return fold(20, [&](int test) {
    switch (test) {
      case 1:
        if (jy < 0) return jy = neg(jy), true;
        return false;
      case 2:
        if (jy > jx) return std::swap(jx, jy), true;
        return false;
      default:
        if (jx > n) return jx = mirror(n, jx), true;
        return false;
    }
  });
}

bool try_imagev(int n, int& jx, int& jy, matrix3& mat) {
  mat = identity3;
  return fold(4, [&](int test) {
    switch (test) {
      case 1:
        if (jy < 0) return mat = matmul(mat, mat1), jy = neg(jy), true;
        return false;
      case 2:
        if (jy > jx) return mat = matmul(mat, mat2), std::swap(jx, jy), true;
        return false;
      default:
        if (jx > n) return mat = matmul(mat, mat3), jx = mirror(n, jx), true;
        return false;
    }
  });
}

}  // namespace detail

void image(int n, int& jx, int& jy) {
  if (!detail::try_image(n, jx, jy)) eqa::stop("In image; no solution found");
}

void imagev(int n, int& jx, int& jy, eqa::view<double, 2> mat) {
  detail::matrix3 m;
  if (!detail::try_imagev(n, jx, jy, m)) eqa::stop("In imagev; no solution found");
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) mat(i, j) = m[(i - 1) + 3 * (j - 1)];
}

namespace {

// The folds of a lattice with 60-degree axes: test 1 reflects across the e1 axis, test 3 across
// the line perpendicular to e1 at nm steps; test 2 is the routine's own.
template <class Second>
void fold60(const char* routine, int nm, int& jx, int& jy, Second&& second) {
  const bool ok = fold(20, [&](int test) {
    switch (test) {
      case 1:
        if (jy < 0) return jx = add(jx, jy), jy = neg(jy), true;
        return false;
      case 2:
        return second();
      default:
        if (2LL * jx > 2LL * nm - jy) return jx = mirror(nm, jx, jy), true;
        return false;
    }
  });
  if (!ok) eqa::stop(std::string("In ") + routine + "; no solution found");
}

}  // namespace

void timage(int n3, int& jx, int& jy) {
  fold60("timage", n3, jx, jy, [&] {  // across the line halfway between e1 and e2
    if (jy > jx) return std::swap(jx, jy), true;
    return false;
  });
}

void himage(int n2, int& jx, int& jy) {
  fold60("himage", n2, jx, jy, [&] {  // across the e2 axis
    if (jx < 0) return jy = add(jy, jx), jx = neg(jx), true;
    return false;
  });
}

}  // namespace cugen
