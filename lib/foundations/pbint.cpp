// Interpolation weights: the module tables of the uniform grid, barycentric Lagrange kernels,
// Taylor-polynomial evaluation, the B-spline tableau and the sigmoid of a general knot set.
#include "pbint.h"

#include <cmath>
#include <vector>

#include "eqa_stop.h"
#include "pcomb.h"

namespace pbint {

using pkind::dpi_t;

namespace {

// The module tables; nxs_ = 0 when there are none.
int nxs_ = 0;
eqa::array<double, 1> xs_;
eqa::array<double, 1> qq_;
eqa::array<dpi_t, 3> tableaub_;

}  // namespace

int nxs() { return nxs_; }
int nxsm() { return nxs_ - 1; }
int nxsp() { return nxs_ + 1; }
eqa::view<const double, 1> xs() { return xs_.v(); }
eqa::view<const double, 1> qq() { return qq_.v(); }
eqa::view<const dpi_t, 3> tableaub() { return tableaub_.v(); }

void finibint() {
  if (xs_.allocated()) xs_.deallocate();
  if (qq_.allocated()) qq_.deallocate();
  if (tableaub_.allocated()) tableaub_.deallocate();
  nxs_ = 0;
}

void inibint(int nxsa) {
  finibint();
  nxs_ = nxsa;
  const int nm = nxs_ - 1, np = nxs_ + 1;
  xs_.allocate(eqa::bounds(0, nxs_));
  qq_.allocate(eqa::bounds(0, nxs_));
  tableaub_.allocate(eqa::bounds(0, nm), eqa::bounds(0, nm), eqa::bounds(0, nm));
  for (int i = 0; i <= nxs_; ++i) xs_(i) = i;
  btableau(nm, tableaub_);
  getq(np, xs_, qq_);
}

void getq(int n, eqa::view<const double, 1> xss, eqa::view<double, 1> qs) {
  xss = xss.rebased({1});
  qs = qs.rebased({1});
  for (int i = 1; i <= n; ++i) {
    qs(i) = 1.0;
    for (int j = 1; j <= n; ++j)
      if (j != i) qs(i) = (xss(i) - xss(j)) * qs(i);
    qs(i) = 1.0 / qs(i);
  }
}

void getgq1(int m, int npth, eqa::view<const double, 1> xss, eqa::view<double, 2> qss) {
  xss = xss.rebased({1});
  qss = qss.rebased({1, npth});
  for (int j = npth; j <= m - npth + 1; ++j)
    getq(2 * npth - 1, xss.sub(1, j - npth + 1, j + npth - 1), qss.section<2>(j));
}

void getgq2(int l, int m, int npth, eqa::view<const double, 1> xss, eqa::view<double, 2> qss) {
  // The same tables with the grid seen from 1 (as getgq1 takes it): column j here is column
  // j - l + 1 there.
  getgq1(m + 1 - l, npth, xss, qss);
}

// The distances r(i) = x - xss(i) are formed twice (for the product and for the weights) rather
// than stored; they are the same values both times.
void getlap(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
            eqa::view<double, 1> w) {
  qs = qs.rebased({1});
  xss = xss.rebased({1});
  w = w.rebased({1});
  double ell = 1.0;
  for (int i = 1; i <= n; ++i) ell = ell * (x - xss(i));
  for (int i = 1; i <= n; ++i) {
    const double r = x - xss(i);
    w(i) = r != 0.0 ? (1.0 / r) * (ell * qs(i)) : 1.0;
  }
}

void getlapd(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
             eqa::view<double, 1> w, eqa::view<double, 1> wd) {
  qs = qs.rebased({1});
  xss = xss.rebased({1});
  w = w.rebased({1});
  wd = wd.rebased({1});
  double ell = 1.0, elld = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double r = x - xss(i);
    elld = r * elld + ell;
    ell = ell * r;
  }
  // j: the node nearest x; gap: the distance from x to the next nearest node.
  int j = 0;
  double near = 0.0, gap = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double r = x - xss(i);
    w(i) = 1.0;
    wd(i) = 0.0;
    if (r != 0.0) {
      const double ri = 1.0 / r;
      w(i) = (ell * qs(i)) * ri;
      wd(i) = (elld - ell * ri) * (ri * qs(i));
    }
    const double a = std::fabs(r);
    if (j == 0 || a < near) {
      gap = j == 0 ? a : near;
      near = a;
      j = i;
    } else if (i == 2 || a < gap) {
      gap = a;
    }
  }
  // At a node, and close to one, the node's own derivative weight is minus the sum of the others,
  // so that the weights differentiate constants to 0.  Close to node j the expression
  // (l' - l/r)/r cancels, with a rounding error of about eps/|r| relative to the nearest spacing
  // (4e-6 at |r| = 1e-11); within 1/1024 of the next node's distance the sum is used instead.
  if (j != 0 && (near == 0.0 || near * 1024.0 < gap)) {
    double s = 0.0;
    for (int i = 1; i <= n; ++i)
      if (i != j) s = s + wd(i);
    wd(j) = 0.0 - s;
  }
}

void evaltay(int n, eqa::view<const double, 1> co, double x, double& y) {
  co = co.rebased({0});
  y = 0.0;
  for (int i = n; i >= 1; --i) y = (y + co(i)) * x / static_cast<double>(i);
  y = y + co(0);
}

void evaltayd(int n, eqa::view<const double, 1> co, double x, double& y, double& yd) {
  co = co.rebased({0});
  y = 0.0;
  yd = 0.0;
  for (int i = n; i >= 1; --i) {
    const double di = static_cast<double>(i);
    yd = (x * yd + co(i) + y) / di;
    y = x * (y + co(i)) / di;
  }
  y = y + co(0);
}

void btableau(int n, eqa::view<dpi_t, 3> tableau) {
  tableau = tableau.rebased({0, 0, 0});
  tableau.fill(0);
  std::vector<dpi_t> vec_s(static_cast<std::size_t>(n + 1 > 0 ? n + 1 : 0));
  std::vector<dpi_t> facs_s(vec_s.size()), bincos_s(vec_s.size());
  const eqa::view<dpi_t, 1> vec(vec_s.data(), eqa::bounds(0, n));
  const eqa::view<dpi_t, 1> facs(facs_s.data(), eqa::bounds(0, n));
  const eqa::view<dpi_t, 1> bincos(bincos_s.data(), eqa::bounds(0, n));
  for (int i = 0; i <= n; ++i) {
    facs(i) = pcomb::factorial4(i);
    bincos(i) = pcomb::binomial4(n + 1, i) * (i % 2 == 0 ? 1 : -1);
  }
  const dpi_t facn = pcomb::factorial4(n);
  for (int i = 0; i <= n; ++i) bincos(i) = bincos(i) * facn;
  // vec holds the derivatives of orders 0..n of n! B_n at the current knot; the n-th derivative
  // jumps by bincos(k) at knot k, and the lower ones carry over from the previous piece.
  for (int k = 0; k <= n; ++k) {
    vec(n) = vec(n) + bincos(k);
    for (int i = 0; i <= n; ++i) tableau(i, 0, k) = vec(i) / facs(i);
    vec(0) = 0;
    for (int i = 0; i <= n; ++i) vec(0) = vec(0) + tableau(i, 0, k);
    for (int j = 1; j <= n; ++j) {
      for (int m = j; m <= n; ++m) tableau(m, j, k) = (m - j + 1) * tableau(m, j - 1, k);
      vec(j) = 0;
      for (int m = 0; m <= n; ++m) vec(j) = vec(j) + tableau(m, j, k);
    }
  }
}

void binprod(int n, eqa::view<const int, 1> b, eqa::view<const double, 2> xx, double& p) {
  b = b.rebased({1});
  xx = xx.rebased({0, 1});
  bool valid = n >= 1;
  int j = 0;
  for (int k = 1; valid && k <= n - 1; ++k) {
    valid = b(k) == 0 || b(k) == 1;
    if (valid) j += b(k);
  }
  if (!valid) eqa::stop("In binprod; n<1 or an entry of b other than 0 and 1");
  int a = j, c = j + 1;
  p = xx(a, c);
  for (int k = 1; k <= n - 1; ++k) {
    if (b(k) == 0) {
      c = c + 1;
    } else {
      a = a - 1;
    }
    p = p * xx(a, c);
  }
}

void bsigmoid(int n, eqa::view<const double, 1> x, eqa::view<double, 2> yy) {
  x = x.rebased({0});
  yy = yy.rebased({0, 1});
  const std::size_t nn = static_cast<std::size_t>(n > 0 ? n : 0);
  std::vector<double> alt_s(nn), xx_s(nn * nn);
  std::vector<int> b_s(n > 1 ? nn - 1 : 0);
  const eqa::view<double, 1> alt(alt_s.data(), eqa::bounds(n));
  const eqa::view<double, 2> xx(xx_s.data(), eqa::bounds(0, n - 1), eqa::bounds(1, n));
  const eqa::view<int, 1> b(b_s.data(), eqa::bounds(n - 1));
  for (int k = 1; k <= n; ++k) alt(k) = k % 2 == 1 ? 1.0 : -1.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 0; j <= i - 1; ++j) xx(j, i) = x(i) - x(j);
  yy.fill(0.0);
  // The n-th derivative of S on piece j is n! times an alternating sum, over the 2^(n-1) lattice
  // paths with j - 1 steps of one kind, of the reciprocal products of knot differences.
  if (n == 1) {
    yy(1, 1) = 1.0 / xx(0, 1);
  } else {
    bool& flag = pcomb::flag();
    flag = true;
    for (;;) {
      pcomb::next_bins(b);
      if (flag) {
        flag = false;
        break;
      }
      int j = 1;
      for (int k = 1; k <= n - 1; ++k) j += b(k);
      double p;
      binprod(n, b, xx, p);
      yy(n, j) = alt(j) / p + yy(n, j);
    }
  }
  for (int j = 1; j <= n; ++j) yy(n, j) = yy(n, j) * static_cast<double>(pcomb::factorial4(n));
  // S and its derivatives below order n vanish at x(0); carry them across each knot.
  for (int k = 2; k <= n; ++k) {
    const double rr = xx(k - 2, k - 1);
    for (int i = 0; i <= n - 1; ++i) evaltay(n - i, yy.section<2>(k - 1).sub(1, i, n, 0), rr, yy(i, k));
  }
}

void getgsplqy(int l, int m, int nh, eqa::view<const double, 1> xss, eqa::view<double, 2> qss,
               eqa::view<double, 3> yss) {
  xss = xss.rebased({l});
  qss = qss.rebased({0, l});
  yss = yss.rebased({0, 0, l});
  qss.fill(0.0);
  for (int j = l; j <= m - nh; ++j) getq(nh + 1, xss.sub(1, j, j + nh), qss.section<2>(j));
  yss.fill(0.0);
  const int n = nh - 1;
  const std::size_t nn = static_cast<std::size_t>(nh > 0 ? nh : 0);
  std::vector<double> yy_s(nn * (nn > 0 ? nn - 1 : 0));
  const eqa::view<double, 2> yy(yy_s.data(), eqa::bounds(0, n), eqa::bounds(1, n));
  for (int i = l + 1; i <= m - nh; ++i) {
    bsigmoid(n, xss.sub(1, i, i + nh - 1, 0), yy);
    for (int k = 1; k <= n; ++k)
      for (int r = 0; r <= n; ++r) yss(r, k, i) = yy(r, k);
  }
}

}  // namespace pbint
