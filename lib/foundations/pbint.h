// pbint: interpolation weights on one-dimensional grids.
//
// Conventions
// - For a point x, a weight routine returns the weights by which the values at a few neighbouring
//   nodes combine into the interpolated value (and, in the `d` variants, into its derivative).
// - Arrays are eqa::view taken at the bounds documented per routine, whatever lower bounds the
//   caller's view carries (only its extents and strides matter): (1:n) from 1, (0:n) from 0, and
//   the general-grid tables by the grid's own node indices l..m.
// - Uniform grids have their nodes at the integers.  Their nodes, barycentric weights and B-spline
//   tableau are module tables built for one size nxs (inibint) and kept between calls; a weight
//   routine that needs another size rebuilds them.  These tables make the uniform-grid routines
//   non-re-entrant.
// - Barycentric weights of nodes x_1..x_n: q_i = 1 / prod_{j != i} (x_i - x_j); the Lagrange
//   weights at x are w_i = q_i l(x) / (x - x_i) with l(x) = prod_j (x - x_j).
// - Taylor-coefficient form: co(0:n) stands for sum_i co(i) t^i / i! (co(i) is the i-th derivative
//   at t = 0).
// - B-spline tableau of degree n, tableau(0:n, 0:n, 0:n) (8-byte integers): tableau(m, 0, k) is the
//   coefficient of t^m in n! B_n(k + t), B_n the cardinal B-spline on [0, n + 1], t in [0, 1];
//   tableau(m, j, k) is the coefficient of t^(m-j) in the j-th derivative of that piece.
// - Sigmoid of knots x(0:n): 0 left of x(0), 1 right of x(n), a polynomial of degree n on each knot
//   interval and n - 1 times continuously differentiable; its derivative is the B-spline on the
//   knots scaled to unit integral.  yy(0:n, 1:n): column k holds the Taylor coefficients of piece
//   k at its left knot x(k - 1).
#pragma once

#include "eqa_array.h"
#include "pkind.h"

namespace pbint {

// ===== Module tables and kernels ===============================================================

// The module tables (read-only): nxs = 0 when there are none; otherwise xs(0:nxs) = the nodes
// 0..nxs, qq(0:nxs) their barycentric weights, tableaub(0:nxsm, 0:nxsm, 0:nxsm) the B-spline
// tableau of degree nxsm = nxs - 1; nxsp = nxs + 1.
int nxs();
int nxsm();
int nxsp();
eqa::view<const double, 1> xs();
eqa::view<const double, 1> qq();
eqa::view<const pkind::dpi_t, 3> tableaub();

// (Re)builds the module tables for nxs = nxsa: nodes, barycentric weights and the tableau of
// degree nxsa - 1, whatever the caller needs.  Stops through pcomb::factorial4 unless
// 1 <= nxsa <= 13.
void inibint(int nxsa);
// Frees the module tables; nxs = 0.
void finibint();

// qs(1:n) = the barycentric weights of the distinct nodes xss(1:n).
void getq(int n, eqa::view<const double, 1> xss, eqa::view<double, 1> qs);
// qss(1:2npth-1, npth:m-npth+1): column j = the barycentric weights of the 2npth-1 nodes of
// xss(1:m) centred on node j.
void getgq1(int m, int npth, eqa::view<const double, 1> xss, eqa::view<double, 2> qss);
// As getgq1 on a grid xss(l:m): qss(1:2npth-1, l+npth-1:m-npth+1), columns by the centre's index.
void getgq2(int l, int m, int npth, eqa::view<const double, 1> xss, eqa::view<double, 2> qss);

// w(1:n) = the Lagrange weights at x of the nodes xss(1:n) with barycentric weights qs(1:n).  At a
// node the weights are exactly the unit vector of that node.
void getlap(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
            eqa::view<double, 1> w);
// As getlap, with wd(1:n) = dw/dx; at a node, and within 1/1024 of the distance to the next
// node, the nearest node's own derivative weight is minus the sum of the others (there the direct
// expression loses about eps/|x - xss(j)| to cancellation).
void getlapd(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
             eqa::view<double, 1> w, eqa::view<double, 1> wd);

// y = sum_{i=0..n} co(i) x^i / i!, co(0:n), by nested multiplication.
void evaltay(int n, eqa::view<const double, 1> co, double x, double& y);
// As evaltay, with yd = dy/dx.
void evaltayd(int n, eqa::view<const double, 1> co, double x, double& y, double& yd);

// tableau(0:n, 0:n, 0:n) = the B-spline tableau of degree n, exact in 8-byte integers.  Stops
// through pcomb::factorial4 for n < 0 and n > 12.
void btableau(int n, eqa::view<pkind::dpi_t, 3> tableau);

// yy(0:n, 1:n) = the sigmoid coefficients of the strictly increasing knots x(0:n).  Walks the
// 0/1 vectors with pcomb::next_bins and so uses the pcomb enumeration flag (left false on return):
// no pcomb enumeration may be open around a call.  Stops through pcomb::factorial4 for n > 12.
void bsigmoid(int n, eqa::view<const double, 1> x, eqa::view<double, 2> yy);
// p = the product of the n differences xx(a, c) = x(c) - x(a) along the lattice path coded by the
// 0/1 vector b(1:n-1), from (sum b, sum b + 1) to (0, n); xx(0:n-1, 1:n).  Stops for n < 1 or an
// entry of b other than 0 and 1.
void binprod(int n, eqa::view<const int, 1> b, eqa::view<const double, 2> xx, double& p);
// The tables of a general grid xss(l:m) for the spline-blended weights of half-width nh:
// qss(0:nh, j) the barycentric weights of the stencil xss(j:j+nh), j = l..m-nh;
// yss(0:nh-1, 0:nh-1, i) the sigmoid S_i on the knots xss(i:i+nh-1) (piece 0, left of the first
// knot, is 0), i = l+1..m-nh.  Entries outside these ranges are 0.
void getgsplqy(int l, int m, int nh, eqa::view<const double, 1> xss, eqa::view<double, 2> qss,
               eqa::view<double, 3> yss);

// Generic names.
inline void getq(int m, int npth, eqa::view<const double, 1> xss, eqa::view<double, 2> qss) {
  getgq1(m, npth, xss, qss);
}
inline void getq(int l, int m, int npth, eqa::view<const double, 1> xss, eqa::view<double, 2> qss) {
  getgq2(l, m, npth, xss, qss);
}
inline void getq(int l, int m, int nh, eqa::view<const double, 1> xss, eqa::view<double, 2> qss,
                 eqa::view<double, 3> yss) {
  getgsplqy(l, m, nh, xss, qss, yss);
}
inline void evaltay(int n, eqa::view<const double, 1> co, double x, double& y, double& yd) {
  evaltayd(n, co, x, y, yd);
}

// ===== Spline-blended interpolation weights ====================================================
//
// The nh stencils of nh + 1 consecutive nodes that contain the cell of x are blended with the nh
// pieces of a B-spline of degree nh - 1, so that the interpolant is smooth from cell to cell and
// reproduces every polynomial of degree <= nh.

// Uniform grid, x in [0, 1] the position in the cell: w(1:2nh), w(k) the weight of the node at
// offset k - nh from the cell's left node.  Builds the module tables for nxs = nh when they have
// another size.  Stops through pcomb::factorial4 unless 1 <= nh <= 13.
void getsplint(int nh, double x, eqa::view<double, 1> w);
// As getsplint, with wd(1:2nh) = dw/dx.
void getsplintd(int nh, double x, eqa::view<double, 1> w, eqa::view<double, 1> wd);
// General increasing grid xss(l:m) with the tables of getgsplqy, x in [xss(l), xss(m)]: the
// weights wt(0:2nh-1) of the nodes lw..mw, wt(k) weighting xss(lw + k) (entries beyond mw - lw
// are 0 near the ends of the grid).  Stops for l >= m (no cell).
void getgsplint(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
                eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt);
// As getgsplint, with wtd(0:2nh-1) = dwt/dx.
void getgsplintd(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
                 eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
                 eqa::view<double, 1> wtd);
// flag = true when the grid xss(l:m) is unfit for half-width nh: nh <= 0, l >= m, fewer than
// nh + 2 nodes, or nodes not strictly increasing.
void invalidgsplint(int l, int m, int nh, eqa::view<const double, 1> xss, bool& flag);

// Generic name.
inline void getsplint(int nh, double x, eqa::view<double, 1> w, eqa::view<double, 1> wd) {
  getsplintd(nh, x, w, wd);
}
inline void getsplint(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
                      eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt) {
  getgsplint(l, m, nh, qss, yss, xss, x, lw, mw, wt);
}
inline void getsplint(int l, int m, int nh, eqa::view<const double, 2> qss, eqa::view<const double, 3> yss,
                      eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
                      eqa::view<double, 1> wtd) {
  getgsplintd(l, m, nh, qss, yss, xss, x, lw, mw, wt, wtd);
}

// ===== Blended Lagrange interpolation weights ==================================================
//
// Weights for a point in a grid cell from the 2npth nodes around it.  The plain weights (getlint)
// are those of the one Lagrange polynomial through all 2npth nodes.  The blended weights take the
// two stencils of 2npth - 1 nodes centred on the cell's left node (stencil a) and right node
// (stencil b) and mix them as (1 - wb) a + wb b, wb a step of the cell coordinate rx chosen by a
// shape code:
//   0  W(rx), the C-infinity step of pbend;
//   k  (1..6) the polynomial smoothstep of degree 2k - 1, wb' = c_k ((1 - rx) rx)^(k-1), with
//      c_k = 1, 6, 30, 140, 630, 2772.
// So the weights move smoothly from one stencil to the other across the cell, join the next cell's
// with k - 1 continuous derivatives (all of them for code 0), and reproduce every polynomial of
// degree <= 2npth - 2.

// Uniform grid, rx in [0, 1] the position in the cell: wt(1-npth:npth), wt(k) the weight of the
// node at offset k from the cell's left node, of the Lagrange polynomial through all 2npth nodes.
// Builds the module tables for nxs = 2npth - 1 when they have another size.  npth >= 1; stops
// through pcomb::factorial4 for npth >= 8.
void getlint(int npth, double rx, eqa::view<double, 1> wt);
// As getlint, with wtd(1-npth:npth) = dwt/drx.
void getlintd(int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd);
// Uniform grid: the blended weights wt(1-npth:npth) of shape code `shape`; stencil a has the
// offsets 1-npth..npth-1, stencil b 2-npth..npth.  Builds the module tables for nxs = 2npth - 2
// when they have another size or are absent.  Stops for a shape code outside 0..6 ("In getbint;
// shape code not recognized"), and through pcomb::factorial4 for npth <= 1 and npth >= 8.
void getbint(int shape, int npth, double rx, eqa::view<double, 1> wt);
// As getbint, with wtd(1-npth:npth) = dwt/drx (same stops, same message).
void getbintd(int shape, int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd);
// General increasing grid xss(l:m) with the stencil tables qss(1:2npth-1, l+npth-1:m-npth+1) of
// getgq2: the weights wt(1:2npth) of the nodes lw..mw (wt(i) weighting xss(lw + i - 1)).  The cell
// is taken among the stencil centres l+npth-1..m-npth+1; where x is not strictly inside it (left of
// the first centre, right of the last, on a node) one stencil is used alone and the shape code is
// not looked at.  Stops for fewer than 2npth nodes ("In getgbint; Grid too small to accommodate
// stencil"), for npth < 1, and for a shape code outside 0..6 when it is needed.
void getgbint(int shape, int l, int m, int npth, eqa::view<const double, 2> qss,
              eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt);
// As getgbint, with wtd(1:2npth) = dwt/dx (its own routine name in the npth and shape-code stops).
void getgbintd(int shape, int l, int m, int npth, eqa::view<const double, 2> qss,
               eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
               eqa::view<double, 1> wtd);

// Generic name getint: the Lagrange kernels and the six routines above.
inline void getint(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
                   eqa::view<double, 1> w) {
  getlap(n, qs, xss, x, w);
}
inline void getint(int n, eqa::view<const double, 1> qs, eqa::view<const double, 1> xss, double x,
                   eqa::view<double, 1> w, eqa::view<double, 1> wd) {
  getlapd(n, qs, xss, x, w, wd);
}
inline void getint(int npth, double rx, eqa::view<double, 1> wt) { getlint(npth, rx, wt); }
inline void getint(int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd) {
  getlintd(npth, rx, wt, wtd);
}
inline void getint(int shape, int npth, double rx, eqa::view<double, 1> wt) { getbint(shape, npth, rx, wt); }
inline void getint(int shape, int npth, double rx, eqa::view<double, 1> wt, eqa::view<double, 1> wtd) {
  getbintd(shape, npth, rx, wt, wtd);
}
inline void getint(int shape, int l, int m, int npth, eqa::view<const double, 2> qss,
                   eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt) {
  getgbint(shape, l, m, npth, qss, xss, x, lw, mw, wt);
}
inline void getint(int shape, int l, int m, int npth, eqa::view<const double, 2> qss,
                   eqa::view<const double, 1> xss, double x, int& lw, int& mw, eqa::view<double, 1> wt,
                   eqa::view<double, 1> wtd) {
  getgbintd(shape, l, m, npth, qss, xss, x, lw, mw, wt, wtd);
}

}  // namespace pbint
