// Spline-blended interpolation weights: overlapping Lagrange stencils of nh + 1 nodes blended by
// the pieces of a B-spline of degree nh - 1 (uniform grid) or by differences of sigmoids
// (general grid).
#include <algorithm>
#include <cstddef>

#include "eqa_stop.h"
#include "pbint.h"
#include "pbint_internal.h"
#include "pcomb.h"

namespace pbint {

using pkind::dpi_t;

namespace {

using detail::scratch;

// The uniform-grid weights; wd is written only when `deriv`.
void splint(int nh, double x, eqa::view<double, 1> w, eqa::view<double, 1> wd, bool deriv) {
  w = w.rebased({1});
  wd = wd.rebased({1});
  if (nh != nxs()) inibint(nh);
  const dpi_t facn = pcomb::factorial4(nh - 1);
  const std::size_t n = static_cast<std::size_t>(nh);
  scratch buf(n * n + 2 * (n + 1));
  // co(:, j) = piece j of B_{nh-1} in Taylor-coefficient form.
  const eqa::view<double, 2> co(buf.data(), eqa::bounds(0, nh - 1), eqa::bounds(0, nh - 1));
  const eqa::view<double, 1> wl(buf.data() + n * n, eqa::bounds(0, nh));
  const eqa::view<double, 1> wld(buf.data() + n * n + n + 1, eqa::bounds(0, nh));
  const eqa::view<const dpi_t, 3> tab = tableaub();
  for (int j = 0; j <= nh - 1; ++j) {
    dpi_t faci = 1;
    for (int i = 0; i <= nh - 1; ++i) {
      co(i, j) = static_cast<double>(tab(i, 0, j) * faci) / static_cast<double>(facn);
      faci = faci * (i + 1);
    }
  }
  for (int k = 1; k <= 2 * nh; ++k) w(k) = 0.0;
  if (deriv)
    for (int k = 1; k <= 2 * nh; ++k) wd(k) = 0.0;
  // Stencil j has the nodes at offsets -j..nh-j; x lies at j + x in its own node numbering 0..nh.
  for (int j = 0; j <= nh - 1; ++j) {
    const double xj = static_cast<double>(j) + x;
    double ws, wsd;
    if (deriv) {
      getlapd(nh + 1, qq(), xs(), xj, wl, wld);
      evaltayd(nh - 1, co.section<2>(j), x, ws, wsd);
      for (int i = 0; i <= nh; ++i) {
        const int k = nh - j + i;
        w(k) = ws * wl(i) + w(k);
        wd(k) = ws * wld(i) + (wl(i) * wsd + wd(k));
      }
    } else {
      getlap(nh + 1, qq(), xs(), xj, wl);
      evaltay(nh - 1, co.section<2>(j), x, ws);
      for (int i = 0; i <= nh; ++i) {
        const int k = nh - j + i;
        w(k) = ws * wl(i) + w(k);
      }
    }
  }
}

// The general-grid weights; wtd is written only when `deriv`.
void gsplint(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
             eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
             eqa::view<double, 1> wtd, bool deriv, const char* no_cell) {
  qss = qss.rebased({0, l});
  yss = yss.rebased({0, 0, l});
  xss = xss.rebased({l});
  wt = wt.rebased({0});
  wtd = wtd.rebased({0});
  if (l >= m) eqa::stop(no_cell);
  // The cell xss(ia) <= x < xss(ib) by bisection.
  int ia = l, ib = m;
  detail::find_cell(xss, x, ia, ib);
  lw = std::max(ib - nh, l);
  mw = std::min(ia + nh, m);
  for (int k = 0; k <= 2 * nh - 1; ++k) wt(k) = 0.0;
  if (deriv)
    for (int k = 0; k <= 2 * nh - 1; ++k) wtd(k) = 0.0;
  const double rx = x - xss(ia);
  double wc = 1.0, wcd = 0.0;
  const int i0 = std::max(ib - nh, l), i1 = std::min(m - nh, ia);
  scratch buf(2 * static_cast<std::size_t>(nh > 0 ? nh + 1 : 0));
  const eqa::view<double, 1> wtt(buf.data(), eqa::bounds(0, nh));
  const eqa::view<double, 1> wttd(buf.data() + (nh + 1), eqa::bounds(0, nh));
  // Stencil i gets the weight S_i(x) - S_{i+1}(x), the outermost ones 1 - S_{i0+1}(x) and S_{i1}(x),
  // each sigmoid taken from its piece over the cell of x.
  for (int i = i0; i <= i1; ++i) {
    double ws, wsd = 0.0;
    if (i == i1) {
      ws = wc;
      wsd = wcd;
    } else {
      const eqa::view<const double, 1> piece = yss.section<3>(i + 1).section<2>(ia - i);
      double wct, wctd;
      if (deriv) {
        evaltayd(nh - 1, piece, rx, wct, wctd);
        wsd = wcd - wctd;
        wcd = wctd;
      } else {
        evaltay(nh - 1, piece, rx, wct);
      }
      ws = wc - wct;
      wc = wct;
    }
    const eqa::view<const double, 1> q = qss.section<2>(i);
    const eqa::view<const double, 1> nodes = xss.sub(1, i, i + nh);
    if (deriv) {
      getlapd(nh + 1, q, nodes, x, wtt, wttd);
      for (int j = 0; j <= nh; ++j) {
        const int k = i - i0 + j;
        wt(k) = ws * wtt(j) + wt(k);
        wtd(k) = ws * wttd(j) + (wtt(j) * wsd + wtd(k));
      }
    } else {
      getlap(nh + 1, q, nodes, x, wtt);
      for (int j = 0; j <= nh; ++j) {
        const int k = i - i0 + j;
        wt(k) = ws * wtt(j) + wt(k);
      }
    }
  }
}

}  // namespace

void getsplint(int nh, double x, eqa::view<double, 1> w) { splint(nh, x, w, w, false); }

void getsplintd(int nh, double x, eqa::view<double, 1> w, eqa::view<double, 1> wd) {
  splint(nh, x, w, wd, true);
}

void getgsplint(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
                eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt) {
  gsplint(l, m, nh, qss, yss, xss, x, lw, mw, wt, wt, false, "In getgsplint; l>=m, the grid has no cell");
}

void getgsplintd(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
                 eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
                 eqa::view<double, 1> wtd) {
  gsplint(l, m, nh, qss, yss, xss, x, lw, mw, wt, wtd, true, "In getgsplintd; l>=m, the grid has no cell");
}

void invalidgsplint(int l, int m, int nh, eqa::view<const double, 1> xss, bool& flag) {
  xss = xss.rebased({l});
  flag = true;
  if (nh <= 0) return;
  if (l >= m) return;
  if (m - l < nh + 1) return;
  for (int i = l + 1; i <= m; ++i)
    if (xss(i - 1) >= xss(i)) return;
  flag = false;
}

}  // namespace pbint
