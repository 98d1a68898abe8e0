// Blended Lagrange interpolation weights: the one Lagrange polynomial through the 2npth nodes
// around a cell, or the two centred stencils of 2npth - 1 nodes on the cell's ends blended by a
// smooth step of the cell coordinate (uniform and general grids, with derivatives).
#include <cstddef>

#include "eqa_power.h"
#include "eqa_stop.h"
#include "pbend.h"
#include "pbint.h"
#include "pbint_internal.h"

namespace pbint {

namespace {

// Builds the module tables for the nodes 0..n unless they are built for that size.  nxs = 0
// stands for "no tables" as well, so a request for size 0 (npth = 1 in the blended weights) goes
// to inibint, which stops on the tableau of degree -1, instead of reading absent tables.
void need_tables(int n) {
  if (nxs() != n || nxs() == 0) inibint(n);
}

// The blend weight wb(rx) of a shape code and, when Deriv, wbd = dwb/drx.  false for a code
// outside 0..6.  Code 0 is the C-infinity step; codes 1..6 are the polynomial smoothsteps of
// degree 2k - 1 in nested form, whose derivatives are multiples of b^(k-1), b = (1 - rx) rx.
template <bool Deriv>
bool blend(int shape, double rx, double& wb, double& wbd) {
  using eqa::ipow;
  const double b = (1.0 - rx) * rx;
  switch (shape) {
    case 0:
      if constexpr (Deriv) {
        pbend::wbendd(rx, wb, wbd);
      } else {
        pbend::wbend(rx, wb);
      }
      return true;
    case 1:
      wb = rx;
      if constexpr (Deriv) wbd = 1.0;
      return true;
    case 2:
      wb = (3.0 - 2.0 * rx) * ipow(rx, 2);
      if constexpr (Deriv) wbd = 6.0 * b;
      return true;
    case 3:
      wb = ((6.0 * rx - 15.0) * rx + 10.0) * ipow(rx, 3);
      if constexpr (Deriv) wbd = 30.0 * ipow(b, 2);
      return true;
    case 4:
      wb = (((70.0 - 20.0 * rx) * rx - 84.0) * rx + 35.0) * ipow(rx, 4);
      if constexpr (Deriv) wbd = 140.0 * ipow(b, 3);
      return true;
    case 5:
      wb = ((((70.0 * rx - 315.0) * rx + 540.0) * rx - 420.0) * rx + 126.0) * ipow(rx, 5);
      if constexpr (Deriv) wbd = 630.0 * ipow(b, 4);
      return true;
    case 6:
      wb = (((((1386.0 - 252.0 * rx) * rx - 3080.0) * rx + 3465.0) * rx - 1980.0) * rx + 462.0) * ipow(rx, 6);
      if constexpr (Deriv) wbd = 2772.0 * ipow(b, 5);
      return true;
    default:
      return false;
  }
}

// Lagrange weights (and their derivatives when Deriv) of n nodes.
template <bool Deriv>
void lagrange(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
              eqa::view<double, 1> w, eqa::view<double, 1> wd) {
  if constexpr (Deriv) {
    getlapd(n, qs, xss, x, w, wd);
  } else {
    getlap(n, qs, xss, x, w);
  }
}

// The uniform-grid Lagrange weights of the 2npth nodes 0..2npth-1, x at npth - 1 + rx.
template <bool Deriv>
void lint(int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd) {
  need_tables(2 * npth - 1);
  // wt(1-npth:npth) is the w(1:2npth) of the kernel.
  lagrange<Deriv>(2 * npth, qq(), xs(), static_cast<double>(npth - 1) + rx, wt, wtd);
}

// The uniform-grid blended weights wt(1-npth:npth); wtd is written only when Deriv.
template <bool Deriv>
void bint(int shape, int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd) {
  wt = wt.rebased({1 - npth});
  wtd = wtd.rebased({1 - npth});
  need_tables(2 * npth - 2);
  double wb = 0.0, wbd = 0.0;
  if (!blend<Deriv>(shape, rx, wb, wbd)) eqa::stop("In getbint; shape code not recognized");
  // Both stencils are the nodes 0..2npth-2 of the tables: stencil a, offsets 1-npth..npth-1, sees
  // x at npth - 1 + rx; stencil b, offsets 2-npth..npth, at npth - 2 + rx.
  const int n = 2 * npth - 1;
  detail::scratch buf(4 * static_cast<std::size_t>(n));
  const eqa::view<double, 1> wta(buf.data(), eqa::bounds(1 - npth, npth - 1));
  const eqa::view<double, 1> wtad(buf.data() + n, eqa::bounds(1 - npth, npth - 1));
  const eqa::view<double, 1> wtb(buf.data() + 2 * n, eqa::bounds(2 - npth, npth));
  const eqa::view<double, 1> wtbd(buf.data() + 3 * n, eqa::bounds(2 - npth, npth));
  lagrange<Deriv>(n, qq(), xs(), static_cast<double>(npth - 1) + rx, wta, wtad);
  lagrange<Deriv>(n, qq(), xs(), static_cast<double>(npth - 2) + rx, wtb, wtbd);
  const double wa = 1.0 - wb;
  wt(npth) = 0.0;
  if constexpr (Deriv) wtd(npth) = 0.0;
  for (int k = 1 - npth; k <= npth - 1; ++k) {
    wt(k) = wa * wta(k);
    if constexpr (Deriv) wtd(k) = wa * wtad(k) - wbd * wta(k);
  }
  for (int k = 2 - npth; k <= npth; ++k) {
    wt(k) = wb * wtb(k) + wt(k);
    if constexpr (Deriv) wtd(k) = (wbd * wtb(k) + wtd(k)) + wb * wtbd(k);
  }
}

// The general-grid blended weights wt(1:2npth) of the nodes lw..mw; wtd is written only when
// Deriv.  bad_shape and no_node are the calling routine's own stop messages.
template <bool Deriv>
void gbint(int shape, int l, int m, int npth, eqa::view<const double, 2> qss, eqa::view<const double, 1> xss,
           double x, int& lw, int& mw, eqa::view<double, 1> wt, eqa::view<double, 1> wtd,
           const char* bad_shape, const char* no_node) {
  xss = xss.rebased({l});
  qss = qss.rebased({1, l + npth - 1});
  wt = wt.rebased({1});
  wtd = wtd.rebased({1});
  if (m + 1 - l < 2 * npth) eqa::stop("In getgbint; Grid too small to accommodate stencil");
  // With npth < 1 the size test passes on a grid of any size, but there is no stencil.
  if (npth < 1) eqa::stop(no_node);
  // The cell xss(ia) <= x < xss(ib) among the centres of stencils, by bisection; x beyond the
  // outer centres falls into the first or the last such cell.
  int ia = l + npth - 1, ib = m + 1 - npth;
  detail::find_cell(xss, x, ia, ib);
  lw = ib - npth;
  mw = ia + npth;
  // Outside (0, 1) the nearest stencil alone, and the shape code is not looked at.
  const double h = xss(ib) - xss(ia);
  const double rx = (x - xss(ia)) / h;
  double wa, wb, wad = 0.0, wbd = 0.0;
  if (rx <= 0.0) {
    wa = 1.0;
    wb = 0.0;
  } else if (rx >= 1.0) {
    wa = 0.0;
    wb = 1.0;
  } else {
    if (!blend<Deriv>(shape, rx, wb, wbd)) eqa::stop(bad_shape);
    wa = 1.0 - wb;
    if constexpr (Deriv) {
      wbd = wbd / h;
      wad = 0.0 - wbd;
    }
  }
  const int n = 2 * npth - 1;
  detail::scratch buf(4 * static_cast<std::size_t>(n));
  const eqa::view<double, 1> wta(buf.data(), eqa::bounds(n));
  const eqa::view<double, 1> wtad(buf.data() + n, eqa::bounds(n));
  const eqa::view<double, 1> wtb(buf.data() + 2 * n, eqa::bounds(n));
  const eqa::view<double, 1> wtbd(buf.data() + 3 * n, eqa::bounds(n));
  lagrange<Deriv>(n, qss.section<2>(ia), xss.sub(1, lw, lw + n - 1), x, wta, wtad);
  lagrange<Deriv>(n, qss.section<2>(ib), xss.sub(1, lw + 1, mw), x, wtb, wtbd);
  wt(2 * npth) = 0.0;
  if constexpr (Deriv) wtd(2 * npth) = 0.0;
  for (int i = 1; i <= n; ++i) {
    wt(i) = wa * wta(i);
    if constexpr (Deriv) wtd(i) = wa * wtad(i) + wad * wta(i);
  }
  for (int i = 1; i <= n; ++i) {
    wt(i + 1) = wb * wtb(i) + wt(i + 1);
    if constexpr (Deriv) wtd(i + 1) = (wbd * wtb(i) + wtd(i + 1)) + wb * wtbd(i);
  }
}

}  // namespace

void getlint(int npth, double rx, eqa::view<double, 1> wt) { lint<false>(npth, rx, wt, wt); }

void getlintd(int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd) {
  lint<true>(npth, rx, wt, wtd);
}

void getbint(int shape, int npth, double rx, eqa::view<double, 1> wt) {
  bint<false>(shape, npth, rx, wt, wt);
}

void getbintd(int shape, int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd) {
  bint<true>(shape, npth, rx, wt, wtd);
}

void getgbint(int shape, int l, int m, int npth, eqa::view<const double, 2> qss,
              eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt) {
  gbint<false>(shape, l, m, npth, qss, xss, x, lw, mw, wt, wt, "In getgbint; shape code not recognized",
               "In getgbint; npth<1, the stencils have no node");
}

void getgbintd(int shape, int l, int m, int npth, eqa::view<const double, 2> qss,
               eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
               eqa::view<double, 1> wtd) {
  gbint<true>(shape, l, m, npth, qss, xss, x, lw, mw, wt, wtd, "In getgbintd; shape code not recognized",
              "In getgbintd; npth<1, the stencils have no node");
}

}  // namespace pbint
