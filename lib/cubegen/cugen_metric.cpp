// Metric stencils: tangent vectors, metric, area element and the first-order Laplace-Beltrami
// terms of the grid at each point, by centred differences along x, y, u = x + y and v = y - x.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "cugen.h"
#include "cugen_internal.h"
#include "eqa_stop.h"
#include "peuc.h"
#include "pmat.h"

namespace cugen {

namespace {

using vec3 = std::array<double, 3>;

double dot3(const vec3& a, const vec3& b) {
  double s = 0;
  for (int k = 0; k < 3; ++k) s = s + a[k] * b[k];
  return s;
}

// 2x2 matrices by columns: m[i + 2*j] is element (i+1, j+1).
using mat2 = std::array<double, 4>;
mat2 mul2(const mat2& a, const mat2& b) {
  mat2 c;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) c[i + 2 * j] = (0 + a[i] * b[2 * j]) + a[i + 2] * b[1 + 2 * j];
  return c;
}

struct point_metric {
  std::array<vec3, 2> dxcdz;  // d xc/dx, d xc/dy
  double dacda;
  mat2 gco, gcontra;
  std::array<double, 2> ddacdaz, hcontra;
};

// The metric at a non-vertex point from its centre vector xct and its stencil neighbours:
// neighbour(e, i, s) is the reflected vector at (ix, iy) + i*e (s = 0) or - i*e (s = 1), for the
// directions e = 0..3 = x, y, u, v.  Every sum runs from zero in increasing index.
template <class Neighbour>
point_metric metric_at(int norh, detail::stencil_case kase, const std::vector<double>& d,
                       const std::vector<double>& dd, double dx, double dxx, const vec3& xct,
                       Neighbour&& neighbour) {
  std::array<vec3, 4> g{}, h{};
  for (int e = 0; e < 4; ++e) {
    vec3 gs{}, hs{};
    for (int c = 0; c < 3; ++c) hs[c] = hs[c] + dd[0] * xct[c];
    for (int i = 1; i <= norh; ++i) {
      const vec3 p = neighbour(e, i, 0);
      const vec3 m = neighbour(e, i, 1);
      for (int c = 0; c < 3; ++c) {
        gs[c] = gs[c] + d[i] * (p[c] - m[c]);
        hs[c] = hs[c] + dd[i] * (p[c] + m[c]);
      }
    }
    for (int c = 0; c < 3; ++c) {
      g[e][c] = gs[c] / dx;
      h[e][c] = hs[c] / dxx;
    }
  }
  enum { X, Y, U, V };
  vec3 xc_x, xc_y, xc_xx, xc_xy, xc_yy;
  for (int c = 0; c < 3; ++c) {
    switch (kase) {
      case detail::stencil_case::edge:  // the x stencil would pass through the vertex
        xc_x[c] = (g[U][c] - g[V][c]) * 0.5;
        xc_xx[c] = (h[U][c] + h[V][c]) * 0.5 - h[Y][c];
        xc_xy[c] = (h[U][c] - h[V][c]) * 0.25;
        break;
      case detail::stencil_case::diagonal:  // the u stencil would pass through the vertex
        xc_x[c] = g[X][c];
        xc_xx[c] = h[X][c];
        xc_xy[c] = (h[X][c] + h[Y][c] - h[V][c]) * 0.5;
        break;
      case detail::stencil_case::interior:
        xc_x[c] = g[X][c];
        xc_xx[c] = h[X][c];
        xc_xy[c] = (h[U][c] - h[V][c]) * 0.25;
        break;
    }
    xc_y[c] = g[Y][c];
    xc_yy[c] = h[Y][c];
  }

  point_metric r;
  r.dxcdz = {xc_x, xc_y};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) r.gco[i + 2 * j] = dot3(r.dxcdz[i], r.dxcdz[j]);
  r.gcontra = r.gco;
  pmat::dinvmt(eqa::view<double, 2>(r.gcontra.data(), 2, 2));  // in place, column-major like gco

  r.dacda = peuc::triple_product_d(xct, xc_x, xc_y);
  r.ddacdaz[0] = peuc::triple_product_d(xct, xc_xx, xc_y) + peuc::triple_product_d(xct, xc_x, xc_xy);
  r.ddacdaz[1] = peuc::triple_product_d(xct, xc_xy, xc_y) + peuc::triple_product_d(xct, xc_x, xc_yy);

  // Second derivatives ddxcdzz(:, j, k) and the metric's derivatives
  // dgcodz(i, j, k) = xc_i . xc_jk + xc_j . xc_ik.
  const vec3* second[2][2] = {{&xc_xx, &xc_xy}, {&xc_xy, &xc_yy}};
  std::array<mat2, 2> dgcontradz;
  for (int k = 0; k < 2; ++k) {
    mat2 dgcodz;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i)
        dgcodz[i + 2 * j] = dot3(r.dxcdz[i], *second[j][k]) + dot3(r.dxcdz[j], *second[i][k]);
    // d(gco^-1) = -gco^-1 . d(gco) . gco^-1, the right product first.
    const mat2 t = mul2(r.gcontra, mul2(dgcodz, r.gcontra));
    for (int q = 0; q < 4; ++q) dgcontradz[k][q] = -t[q];
  }
  for (int j = 0; j < 2; ++j)
    r.hcontra[j] = (r.gcontra[j] * r.ddacdaz[0] + r.gcontra[j + 2] * r.ddacdaz[1]) / r.dacda +
                   dgcontradz[0][0 + 2 * j] + dgcontradz[1][1 + 2 * j];
  return r;
}

vec3 grid_vector(eqa::view<const double, 3> xc, int ix, int iy) {
  return {xc(1, ix, iy), xc(2, ix, iy), xc(3, ix, iy)};
}

void store(const point_metric& m, eqa::view<double, 2> dxcdz, double& dacda, eqa::view<double, 2> gco,
           eqa::view<double, 2> gcontra, eqa::view<double, 1> ddacdaz, eqa::view<double, 1> hcontra) {
  for (int j = 1; j <= 2; ++j) {
    for (int c = 1; c <= 3; ++c) dxcdz(c, j) = m.dxcdz[j - 1][c - 1];
    for (int i = 1; i <= 2; ++i) {
      gco(i, j) = m.gco[(i - 1) + 2 * (j - 1)];
      gcontra(i, j) = m.gcontra[(i - 1) + 2 * (j - 1)];
    }
    ddacdaz(j) = m.ddacdaz[j - 1];
    hcontra(j) = m.hcontra[j - 1];
  }
  dacda = m.dacda;
}

void store_zero(eqa::view<double, 2> dxcdz, double& dacda, eqa::view<double, 2> gco,
                eqa::view<double, 2> gcontra, eqa::view<double, 1> ddacdaz, eqa::view<double, 1> hcontra) {
  dxcdz.fill(0);
  dacda = 0;
  gco.fill(0);
  gcontra.fill(0);
  ddacdaz.fill(0);
  hcontra.fill(0);
}

}  // namespace

void pmetric(int norh, int n, int ix, int iy, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 3> xc, eqa::view<double, 2> dxcdz, double& dacda,
             eqa::view<double, 2> gco, eqa::view<double, 2> gcontra, eqa::view<double, 1> ddacdaz,
             eqa::view<double, 1> hcontra) {
  detail::check_point("pmetric", n, ix, iy);
  const double dx = 0.5 / n;
  const double dxx = dx * dx;
  if (ix == 0 && iy == 0) return store_zero(dxcdz, dacda, gco, gcontra, ddacdaz, hcontra);

  const auto neighbour = [&](int e, int i, int s) {
    const int sign = s == 0 ? 1 : -1;
    int jx = ix + sign * i * detail::step_x[e];
    int jy = iy + sign * i * detail::step_y[e];
    eqa::array<double, 2> mat(3, 3);
    imagev(n, jx, jy, mat);
    detail::matrix3 m;
    for (int j = 0; j < 3; ++j)
      for (int r = 0; r < 3; ++r) m[r + 3 * j] = mat(r + 1, j + 1);
    const vec3 v = grid_vector(xc, jx, jy);
    return detail::apply(m, v.data());
  };
  const point_metric m =
      metric_at(norh, detail::case_of(norh, ix, iy), detail::indexed_weights(d, 1, norh),
                detail::indexed_weights(dd, 0, norh), dx, dxx, grid_vector(xc, ix, iy), neighbour);
  store(m, dxcdz, dacda, gco, gcontra, ddacdaz, hcontra);
}

void fmetric(int norh, int n, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 3> xc, eqa::view<double, 4> dxcdz, eqa::view<double, 2> dacda,
             eqa::view<double, 4> gco, eqa::view<double, 4> gcontra, eqa::view<double, 3> ddacdaz,
             eqa::view<double, 3> hcontra) {
  const detail::stencil_table& t = detail::stencils(n, norh);
  const double dx = 0.5 / n;
  const double dxx = dx * dx;
  const std::vector<double> dv = detail::indexed_weights(d, 1, norh),
                            ddv = detail::indexed_weights(dd, 0, norh);
  const auto slices = [&](int ix, int iy) {
    return std::make_tuple(dxcdz.section<4>(iy).section<3>(ix), gco.section<4>(iy).section<3>(ix),
                           gcontra.section<4>(iy).section<3>(ix), ddacdaz.section<3>(iy).section<2>(ix),
                           hcontra.section<3>(iy).section<2>(ix));
  };
  {
    auto [a, b, c, e, f] = slices(0, 0);
    store_zero(a, dacda(0, 0), b, c, e, f);
  }
  for (int k = 0; k < t.points(); ++k) {
    const int ix = t.ix[k], iy = t.iy[k];
    auto [sxcdz, sgco, sgcontra, sddacdaz, shcontra] = slices(ix, iy);
    if (!t.vector_complete) {  // some fold fails: pmetric stops where it meets it
      pmetric(norh, n, ix, iy, d, dd, xc, sxcdz, dacda(ix, iy), sgco, sgcontra, sddacdaz, shcontra);
      continue;
    }
    const auto neighbour = [&](int e, int i, int s) {
      const std::size_t slot = static_cast<std::size_t>(t.slot(k, e, i, s));
      const int lin = t.vector_index[slot];
      const vec3 x = grid_vector(xc, lin % (n + 1), lin / (n + 1));
      return detail::apply(t.matrices[static_cast<std::size_t>(t.vector_matrix[slot])], x.data());
    };
    const point_metric m = metric_at(norh, t.kase[k], dv, ddv, dx, dxx, grid_vector(xc, ix, iy), neighbour);
    store(m, sxcdz, dacda(ix, iy), sgco, sgcontra, sddacdaz, shcontra);
  }
}

}  // namespace cugen
