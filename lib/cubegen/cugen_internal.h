// Internals of the generator shared by its source files: 3x3 matrices, the non-stopping folds,
// and the precomputed stencil tables with the evaluators built on them.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "eqa_array.h"
#include "pbend.h"

namespace cugen::detail {

// A 3x3 matrix stored by columns: m[i + 3*j] is element (i+1, j+1).
using matrix3 = std::array<double, 9>;
inline constexpr matrix3 identity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// c = a*b, each element summed from zero in increasing k.
matrix3 matmul(const matrix3& a, const matrix3& b);

// The folds of image and imagev without the stop: false when the pass limit is used up (or an
// index would overflow).  try_imagev starts mat from the identity.
bool try_image(int n, int& jx, int& jy);
bool try_imagev(int n, int& jx, int& jy, matrix3& mat);

// The smooth step W of the vertex-zone blend.
inline double smooth_step(double x) {
  double w;
  pbend::wbend(x, w);
  return w;
}

// Distance from the cube vertex of grid point (ix, iy) in face coordinates.
inline double face_radius(int ix, int iy, double dx) {
  const double x = ix * dx, y = iy * dx;
  return std::sqrt(x * x + y * y);
}

// y = mat*x for a vector x (1:3), each component summed from zero in increasing column.
inline std::array<double, 3> apply(const matrix3& m, const double* x) {
  std::array<double, 3> y;
  for (int i = 0; i < 3; ++i) {
    double s = 0;
    for (int j = 0; j < 3; ++j) s = s + m[i + 3 * j] * x[j];
    y[i] = s;
  }
  return y;
}

// The stencil directions x, y, u, v: offset i*e of direction e = 0..3 is (i*step_x[e], i*step_y[e]).
inline constexpr int step_x[4] = {1, 0, 1, -1};
inline constexpr int step_y[4] = {0, 1, 1, 1};

// Stops unless 0 <= iy <= ix <= n: "In <routine>; iy < 0 is out of bounds" and so on.
void check_point(const char* routine, int n, int ix, int iy);

// w(lo..hi) as a vector indexed by the same numbers (the entries below lo unused).
std::vector<double> indexed_weights(eqa::view<const double, 1> w, int lo, int hi);

// Which derivatives a stencil point uses: near the cube vertex the x stencil (on the edge iy = 0)
// or the u stencil (on the diagonal) passes through the vertex, and other directions replace it.
enum class stencil_case : unsigned char { edge = 1, diagonal = 2, interior = 3 };

inline stencil_case case_of(int norh, int ix, int iy) {
  if (iy == 0 && ix <= norh) return stencil_case::edge;
  if (iy >= 1 && ix == iy && ix <= norh) return stencil_case::diagonal;
  return stencil_case::interior;
}

// Everything about the stencils that depends only on (n, norh), built once: the non-vertex
// triangle points in sweep order (iy increasing, then ix), their stencil cases, and for every
// stencil read the folded linear index ix + (n+1)*iy, with the reflection matrix for vectors.
//
// Stencil reads of point k: direction e = 0..3 (x, y, u, v), offset i = 1..norh, sign s = 0 (+i*e)
// or 1 (-i*e), at slot ((k*4 + e)*norh + (i - 1))*2 + s.  A slot whose fold fails holds -1; the
// evaluators then fall back to the point routines (image, imagev), which stop with their message.
struct stencil_table {
  int n = -1;
  int norh = -1;
  std::vector<int> ix, iy;         // per point
  std::vector<stencil_case> kase;  // per point
  std::vector<int> scalar_index;   // per slot, folded by image
  std::vector<int> vector_index;   // per slot, folded by imagev (its 4-pass limit)
  std::vector<int> vector_matrix;  // per slot, index into matrices
  std::vector<matrix3> matrices;   // the distinct reflection products met
  bool scalar_complete = true;     // every scalar fold succeeded
  bool vector_complete = true;     // every vector fold succeeded

  int points() const { return static_cast<int>(ix.size()); }
  // Repeats the first failed scalar fold with image, which stops with its message.
  [[noreturn]] void stop_at_failed_scalar_fold() const;
  int slot(int k, int e, int i, int s) const { return ((k * 4 + e) * norh + (i - 1)) * 2 + s; }
};

// The table for (n, norh), built on first use and kept until other sizes are asked for.
const stencil_table& stencils(int n, int norh);

// The discrete Laplace-Beltrami operator at a non-vertex point:
//   L = (g11*chi_xx + (h1*chi_x + h2*chi_y)) + (g22*chi_yy + 2*g12*chi_xy),
// with the derivatives of the point's stencil case from the first and second differences
//   g_e = (sum_{i=1..norh} d[i]*(chi(e,i,+) - chi(e,i,-)))/dx,
//   h_e = (dd[0]*chic + sum_{i=1..norh} dd[i]*(chi(e,i,+) + chi(e,i,-)))/dxx,
// each sum from zero in increasing i; chi(e, i, s) reads the field at the folded neighbour.
// d[1..norh] and dd[0..norh] are the weights.  NORH > 0 fixes the half-width at compile time;
// NORH = 0 takes it from norh.  Only the differences the case uses are formed.
template <int NORH, class Chi>
inline double lap_core(stencil_case kase, int norh, const double* d, const double* dd, double dx, double dxx,
                       double chic, double h1, double h2, double g11, double g12, double g22, Chi&& chi) {
  const int nh = NORH > 0 ? NORH : norh;
  const auto g = [&](int e) {
    double s = 0;
#pragma GCC unroll 16
    for (int i = 1; i <= nh; ++i) s = s + d[i] * (chi(e, i, 0) - chi(e, i, 1));
    return s / dx;
  };
  const auto h = [&](int e) {
    double s = 0;
    s = s + dd[0] * chic;
#pragma GCC unroll 16
    for (int i = 1; i <= nh; ++i) s = s + dd[i] * (chi(e, i, 0) + chi(e, i, 1));
    return s / dxx;
  };
  enum { X, Y, U, V };
  double chi_x, chi_y, chi_xx, chi_xy, chi_yy;
  switch (kase) {
    case stencil_case::edge: {
      const double hy = h(Y), hu = h(U), hv = h(V);
      chi_x = (g(U) - g(V)) * 0.5;
      chi_y = g(Y);
      chi_xx = (hu + hv) * 0.5 - hy;
      chi_xy = (hu - hv) * 0.25;
      chi_yy = hy;
      break;
    }
    case stencil_case::diagonal: {
      const double hx = h(X), hy = h(Y), hv = h(V);
      chi_x = g(X);
      chi_y = g(Y);
      chi_xx = hx;
      chi_xy = (hx + hy - hv) * 0.5;
      chi_yy = hy;
      break;
    }
    default: {
      chi_x = g(X);
      chi_y = g(Y);
      chi_xx = h(X);
      chi_yy = h(Y);
      chi_xy = (h(U) - h(V)) * 0.25;
      break;
    }
  }
  return (g11 * chi_xx + (h1 * chi_x + h2 * chi_y)) + (g22 * chi_yy + 2 * g12 * chi_xy);
}

// The first derivatives of chi for the surface gradient: chi_y = g_y, and chi_x = g_x, or on the
// edge near the vertex (g_u - g_v)*0.5.
template <class Chi>
inline std::array<double, 2> grad_core(bool edge, int norh, const double* d, double dx, Chi&& chi) {
  const auto g = [&](int e) {
    double s = 0;
    for (int i = 1; i <= norh; ++i) s = s + d[i] * (chi(e, i, 0) - chi(e, i, 1));
    return s / dx;
  };
  const double gx = g(0), gy = g(1);
  return {edge ? (g(2) - g(3)) * 0.5 : gx, gy};
}

}  // namespace cugen::detail
