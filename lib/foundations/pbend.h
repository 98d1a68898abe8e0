// Smooth steps, their derivatives, and the weights of symmetric difference and quadrature stencils.
//
// Conventions of the module:
// - Reals are double, integers int (4 bytes); the members with an s prefix (sbend, sbeta, ...)
//   take, return and compute in float throughout.  Outputs are reference or view arguments, in
//   the documented argument order.
// - An array documented as w(1:n) or w(0:n) is indexed from 1 or 0 whatever the lower bound of
//   the view passed in; it must hold at least the documented elements.
// - Stops end the program through eqa::stop with an "In <routine>; ..." message.
#pragma once

#include "eqa_array.h"

namespace pbend {

// ---------------------------------------------------------------------------------------------
// The C-infinity step W.
//
// g(t) = exp(-1/t) * exp(-1/(1-t)) on 0 < t < 1 and 0 elsewhere; e(t) = exp(-1/t) (t > 0; 0 for
// t <= 0) is its factor.  W(x) = int_0^x g / int_0^1 g climbs from 0 (x <= 0) to 1 (x >= 1) with
// every derivative vanishing at both ends; W(1/2) = 1/2 and W(1 - x) = 1 - W(x).
//
// W itself is interpolated in a table of W(i/256), i = 0..256, that the module fills once (on
// the first call of wbend or of wbenddn with l >= 1) and keeps; the derivatives are evaluated
// from the closed form of g.
// ---------------------------------------------------------------------------------------------

inline constexpr int nh = 128;  // half the table
inline constexpr int n = 256;   // intervals of the table

// w = W(x): 8-point Lagrange interpolation in the table on the lower half, 1 minus the mirrored
// value on the upper half, clipped at 0 below.  w = 0 for x <= 0, 1 for x >= 1, NaN for a NaN x.
void wbend(double x, double& w);
// w = W(x) and wd = W'(x).
void wbendd(double x, double& w, double& wd);
// dlwdxl = the l-th derivative of W at x (l = 0: W itself), for l = 0..12.
// Stops when l < 0 ("In wbend; argument L must not be negative").
void wbenddn(int l, double x, double& dlwdxl);

// Generic wbend: wbend(x, w, wd) is wbendd, wbend(l, x, dlwdxl) is wbenddn.
inline void wbend(double x, double& w, double& wd) { wbendd(x, w, wd); }
inline void wbend(int l, double x, double& dlwdxl) { wbenddn(l, x, dlwdxl); }

// Fills the table of W(i/256), i = 0..256, and the normaliser int_0^1 g.  Called by the
// routines above on first use; calling it again rewrites the same values.
void iniwhit();

// dnwdxn = g^(n)(x) by Leibniz' rule on e(x) * e(1 - x), for n = 0..11; 0 for n < 0 and for x
// outside [0, 1].
void wd(int n, double x, double& dnwdxn);
// dnedxn = e^(n)(x) = e(x) * sum_{m<n} et(n, m) x^m / x^(2n), for n = 0..11; 0 for n < 0, for
// x <= 0, and wherever e(x) underflows to 0 (so no 0/0 arises where x^(2n) underflows too).
void ed(int n, double x, double& dnedxn);
// t = (-1)^m (n-1)! n! / ((n-m-1)! (n-m)! m!), the coefficient of x^m in the numerator of
// e^(n); 0 when m >= n or m < 0.  Stops when a nonzero coefficient is asked for n > 11 (it
// would not fit a 4-byte integer).
void et(int n, int m, int& t);
// t = the binomial coefficient n over m; 0 when n < 0, m < 0 or m > n.  Stops when a nonzero
// value is asked for n > 12.
void choose(int n, int m, int& t);
// fn = m!; 0 when m < 0.  Stops when m > 12 (m! would not fit a 4-byte integer).
void fact(int m, int& fn);

// Generator of the stored half table: W(i/256), i = 0..128, by the trapezoidal rule with
// Euler-Maclaurin end corrections, normalised by twice the integral over [0, 1/2].  Prints the
// correction factors, waits for one line of standard input (std::cin; its content is ignored;
// end of input ends the program with status 127), then prints the normaliser and the table as
// source-code data lines.  halfwhit(0:128).
void setwhit(eqa::view<double, 1> halfwhit);

// ---------------------------------------------------------------------------------------------
// Symmetric stencil weights on a uniform grid of spacing h, with F(k) = f(x0 + k h); each rule
// is the unique one of its shape exact for polynomials up to its degree.  One weight is stored
// per symmetric pair of nodes.  n <= 0 (n < 0 for ddif) leaves w untouched.
// ---------------------------------------------------------------------------------------------

// f'(x0) ~ (1/h) sum_{k=1..n} w(k) (F(k) - F(-k)); exact below degree 2n + 1.  w(1:n).
void dif(int n, eqa::view<double, 1> w);
// f''(x0) ~ (1/h^2) (w(0) F(0) + sum_{k=1..n} w(k) (F(k) + F(-k))); exact below degree 2n + 2.
// w(0:n); n = 0 gives w(0) = 0.
void ddif(int n, eqa::view<double, 1> w);
// f(x0 + h/2) ~ sum_{k=1..n} w(k) (F(1-k) + F(k)); exact below degree 2n.  w(1:n).
void mid(int n, eqa::view<double, 1> w);
// f'(x0 + h/2) ~ (1/h) sum_{k=1..n} w(k) (F(k) - F(1-k)); exact below degree 2n + 1.  w(1:n).
void sdif(int n, eqa::view<double, 1> w);
// (1/h) int_{x0}^{x0+h} f ~ sum_{k=1..n} w(k) (F(1-k) + F(k)); exact below degree 2n.  w(1:n).
void quad(int n, eqa::view<double, 1> w);
// b(k) = B_2k, the Bernoulli numbers 1/6, -1/30, 1/42, ..., from the tangent numbers.  b(1:n).
void abernoulli(int n, eqa::view<double, 1> b);

// ---------------------------------------------------------------------------------------------
// Polynomial steps from 0 (x <= 0) to 1 (x >= 1), with their derivatives.
//
// Bend: with f(u) = u (3 - u^2) / 2, which fixes -1, 0 and 1 and is flat at +-1,
// bend(nit, x) = (1 + f^nit(u0)) / 2 with u0 = 2x - 1 clamped to [-1, 1].  Each iteration adds
// flatness at both ends; bend(1, x) = 3x^2 - 2x^3, and nit <= 0 gives the ramp clamp(x, 0, 1).
//
// Beta step: beta(n, x) = I_x(n, n), the regularised incomplete beta function, a polynomial of
// degree 2n - 1 on [0, 1] with derivative (2n-1)! / ((n-1)!)^2 (x (1 - x))^(n-1);
// beta(1, x) = x, beta(2, x) = 3x^2 - 2x^3.  n <= 0 gives 1/2 with slope 0 inside (0, 1).
//
// Derivatives are 0 outside the open unit interval and at its ends; a NaN x gives NaN.
// ---------------------------------------------------------------------------------------------

// y = bend(nit, x), and dydx its derivative.
void sbend(int nit, float x, float& y);
void dbend(int nit, double x, double& y);
void sbendd(int nit, float x, float& y, float& dydx);
void dbendd(int nit, double x, double& y, double& dydx);

inline void bend(int nit, float x, float& y) { sbend(nit, x, y); }
inline void bend(int nit, double x, double& y) { dbend(nit, x, y); }
inline void bend(int nit, float x, float& y, float& dydx) { sbendd(nit, x, y, dydx); }
inline void bend(int nit, double x, double& y, double& dydx) { dbendd(nit, x, y, dydx); }

// y = beta(n, x) = I_x(n, n), and dydx its derivative; summed as 1/2 minus the terms of the
// series in x (1 - x), so near 0 the error is absolute (a few ulps of 1/2), not relative.  y is
// clamped to [0, 1], where that rounding would leave it.
void sbeta(int n, float x, float& y);
void dbeta(int n, double x, double& y);
void sbetad(int n, float x, float& y, float& dydx);
void dbetad(int n, double x, double& y, double& dydx);

inline void beta(int n, float x, float& y) { sbeta(n, x, y); }
inline void beta(int n, double x, double& y) { dbeta(n, x, y); }
inline void beta(int n, float x, float& y, float& dydx) { sbetad(n, x, y, dydx); }
inline void beta(int n, double x, double& y, double& dydx) { dbetad(n, x, y, dydx); }

// xc in [0, 1] with beta(n, xc) = y.  For n <= 20: bisection until beta(n, xc) falls in a window
// about y, then Newton steps, returning from the fifth step on once the residual before the
// step is below 1e-11 (absolute); after twelve steps two warning lines go to standard output and
// the last iterate is returned.  A step that would leave the bisection bracket goes to the
// bracket's midpoint instead.  For n > 20: 56 bisection passes.  y = 0 and y = 1 give 0 and 1;
// a NaN y gives NaN.  Stops when y < 0, y > 1 or n < 1.
void abeta(int n, double y, double& xc);

}  // namespace pbend
