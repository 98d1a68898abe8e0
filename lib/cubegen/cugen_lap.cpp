// Laplace-Beltrami and gradient stencils on scalar fields of the triangle.
#include <string>
#include <vector>

#include "cugen.h"
#include "cugen_internal.h"
#include "eqa_stop.h"

namespace cugen {

namespace {

// The folded stencil neighbours of (ix, iy) along the first `directions` of x, y, u, v, folded
// with image in the order x, y, u, v (offsets 1..norh, + before -), as the operator reads them.
struct folded_neighbours {
  // Half-width of the stencil: each direction has offsets 1..norh on both sides.
  int norh;
  // Folded grid coordinates, one pair per (e, i, s) slot as numbered by at; sized for all four
  // directions even when only x and y are filled, so the unfilled slots stay zero.
  std::vector<int> jx, jy;
  folded_neighbours(int n, int norh_, int ix, int iy, int directions)
      : norh(norh_), jx(static_cast<std::size_t>(8 * norh_)), jy(jx.size()) {
    for (int e = 0; e < directions; ++e)
      for (int i = 1; i <= norh; ++i)
        for (int s = 0; s < 2; ++s) {
          const int sign = s == 0 ? 1 : -1;
          int x = ix + sign * i * detail::step_x[e], y = iy + sign * i * detail::step_y[e];
          // image replaces (x, y) with its folded grid point, and that pair is what gets stored,
          // so chi is only ever read inside the triangle.
          image(n, x, y);
          jx[at(e, i, s)] = x;
          jy[at(e, i, s)] = y;
        }
  }
  // Slot of direction e, offset i and sign s (0 for +, 1 for -); e.g. norh = 2, e = 1, i = 2, s =
  // 1 gives ((1*2 + 1)*2 + 1) = 7, and slots run 0..8*norh - 1.
  std::size_t at(int e, int i, int s) const { return static_cast<std::size_t>((e * norh + (i - 1)) * 2 + s); }
};

// A field with the layout of the stencil tables: contiguous (0:n, 0:n), leading dimension n + 1.
bool table_layout(eqa::view<const double, 2> f, int n) {
  return f.contiguous() && f.lbound(1) == 0 && f.lbound(2) == 0 && f.extent(1) == n + 1 &&
         f.extent(2) >= n + 1;
}

}  // namespace

void plapchi(int norh, int n, int ix, int iy, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 1> hcontra, eqa::view<const double, 2> gcontra,
             eqa::view<const double, 2> chi, double& lapchi) {
  detail::check_point("plapchi", n, ix, iy);
  // The cube vertex gets zero without building a stencil.
  if (ix == 0 && iy == 0) {
    lapchi = 0;
    return;
  }
  const folded_neighbours f(n, norh, ix, iy, 4);
  const std::vector<double> dv = detail::indexed_weights(d, 1, norh),
                            ddv = detail::indexed_weights(dd, 0, norh);
  // Grid spacing: n = 10 gives dx = 0.05 and dxx = 0.0025.
  const double dx = 0.5 / n;
  lapchi =
      detail::lap_core<0>(detail::case_of(norh, ix, iy), norh, dv.data(), ddv.data(), dx, dx * dx,
                          chi(ix, iy), hcontra(1), hcontra(2), gcontra(1, 1), gcontra(1, 2), gcontra(2, 2),
                          [&](int e, int i, int s) { return chi(f.jx[f.at(e, i, s)], f.jy[f.at(e, i, s)]); });
}

void senslap(int norh, int n, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 3> hcontra, eqa::view<const double, 4> gcontra,
             eqa::view<double, 2> sens) {
  // Cleared first so that the vertex, which the loop below does not write, ends at zero.
  sens.fill(0);
  // A unit impulse: only the current point is 1, so the operator there yields its own diagonal
  // coefficient.
  eqa::array<double, 2> spike({0, n}, {0, n});
  const detail::stencil_table& t = detail::stencils(n, norh);
  const std::vector<double> dv = detail::indexed_weights(d, 1, norh),
                            ddv = detail::indexed_weights(dd, 0, norh);
  const double dx = 0.5 / n, dxx = dx * dx;
  for (int k = 0; k < t.points(); ++k) {
    const int ix = t.ix[static_cast<std::size_t>(k)], iy = t.iy[static_cast<std::size_t>(k)];
    spike(ix, iy) = 1;
    // Fast path: spike is contiguous (0:n, 0:n), so the table's flat indices address it directly.
    if (t.scalar_complete) {
      const double* chi = spike.data();
      sens(ix, iy) =
          detail::lap_core<0>(t.kase[static_cast<std::size_t>(k)], norh, dv.data(), ddv.data(), dx, dxx, 1.0,
                              hcontra(1, ix, iy), hcontra(2, ix, iy), gcontra(1, 1, ix, iy),
                              gcontra(1, 2, ix, iy), gcontra(2, 2, ix, iy), [&](int e, int i, int s) {
                                return chi[t.scalar_index[static_cast<std::size_t>(t.slot(k, e, i, s))]];
                              });
    } else {  // a fold fails somewhere: plapchi stops where it meets it
      // The point's hcontra and gcontra columns are passed as 1-D and 2-D sections.
      plapchi(norh, n, ix, iy, d, dd, hcontra.section<3>(iy).section<2>(ix),
              gcontra.section<4>(iy).section<3>(ix), spike, sens(ix, iy));
    }
    // Reset so that the next point sees a single impulse again.
    spike(ix, iy) = 0;
  }
  // sens ends as the negated diagonal of the operator.
  for (int iy = sens.lbound(2); iy <= sens.ubound(2); ++iy)
    for (int ix = sens.lbound(1); ix <= sens.ubound(1); ++ix) sens(ix, iy) = 0 - sens(ix, iy);
}

void pgradchi(int norh, int n, int ix, int iy, eqa::view<const double, 1> d, eqa::view<const double, 2> dxcdz,
              eqa::view<const double, 2> gcontra, eqa::view<const double, 2> chi,
              eqa::view<double, 1> dchidxc) {
  detail::check_point("pgradchi", n, ix, iy);
  if (ix == 0 && iy == 0) {
    dchidxc.fill(0);
    return;
  }
  // On the bottom edge near the vertex, the x stencil would cross the vertex, so grad_core also
  // needs the u and v directions; elsewhere x and y suffice.
  const bool edge = iy == 0 && ix <= norh;
  const folded_neighbours f(n, norh, ix, iy, edge ? 4 : 2);
  const std::vector<double> dv = detail::indexed_weights(d, 1, norh);
  const std::array<double, 2> c = detail::grad_core(edge, norh, dv.data(), 0.5 / n, [&](int e, int i, int s) {
    return chi(f.jx[f.at(e, i, s)], f.jy[f.at(e, i, s)]);
  });
  // Contravariant components g^ij c_j of the gradient, which dxcdz then carries into a 3-vector.
  const double grads1 = gcontra(1, 1) * c[0] + gcontra(1, 2) * c[1];
  const double grads2 = gcontra(2, 1) * c[0] + gcontra(2, 2) * c[1];
  for (int k = 1; k <= 3; ++k) dchidxc(k) = dxcdz(k, 1) * grads1 + dxcdz(k, 2) * grads2;
}

void fgradchi(int norh, int n, eqa::view<const double, 1> d, eqa::view<const double, 4> dxcdz,
              eqa::view<const double, 4> gcontra, eqa::view<const double, 2> chi,
              eqa::view<double, 3> dchidxc) {
  const detail::stencil_table& t = detail::stencils(n, norh);
  // Falls back to pointwise pgradchi when some fold fails or when chi cannot be addressed by the
  // flat indices.
  if (!t.scalar_complete || !table_layout(chi, n)) {
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix)
        pgradchi(norh, n, ix, iy, d, dxcdz.section<4>(iy).section<3>(ix),
                 gcontra.section<4>(iy).section<3>(ix), chi, dchidxc.section<3>(iy).section<2>(ix));
    return;
  }
  const std::vector<double> dv = detail::indexed_weights(d, 1, norh);
  const double dx = 0.5 / n;
  const double* c = chi.data();
  // Vertex set to zero, as pgradchi does, since the table does not cover it.
  for (int k = 1; k <= 3; ++k) dchidxc(k, 0, 0) = 0;
  for (int k = 0; k < t.points(); ++k) {
    const int ix = t.ix[static_cast<std::size_t>(k)], iy = t.iy[static_cast<std::size_t>(k)];
    // The edge form is used exactly where the table marks the point as an edge case.
    const std::array<double, 2> g = detail::grad_core(
        t.kase[static_cast<std::size_t>(k)] == detail::stencil_case::edge, norh, dv.data(), dx,
        [&](int e, int i, int s) { return c[t.scalar_index[static_cast<std::size_t>(t.slot(k, e, i, s))]]; });
    const double grads1 = gcontra(1, 1, ix, iy) * g[0] + gcontra(1, 2, ix, iy) * g[1];
    const double grads2 = gcontra(2, 1, ix, iy) * g[0] + gcontra(2, 2, ix, iy) * g[1];
    for (int q = 1; q <= 3; ++q)
      dchidxc(q, ix, iy) = dxcdz(q, 1, ix, iy) * grads1 + dxcdz(q, 2, ix, iy) * grads2;
  }
}

}  // namespace cugen
