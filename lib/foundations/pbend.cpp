// The C-infinity step W: its table, its interpolation, and the derivatives of its integrand.
#include "pbend.h"

#include <cmath>
#include <cstdint>
#include <iostream>

#include "eqa_format.h"
#include "eqa_stop.h"

namespace pbend {

namespace {

// Module state: W(i/256) for i = 0..256 and int_0^1 g, filled by iniwhit and then kept.
double whit[n + 1] = {};
double twhit = 0.0;
bool not_iniwhit = true;

// int_0^1 g: the normaliser that the half-table generator prints, as written in its data line.
constexpr double t_norm = 0.00702985840660966;

// The Euler-Maclaurin correction factors B_2j dx^2j / (2j)!, j = 1..6, for dx = 1/256.
struct bernoulli_factors {
  double b[7];  // b[1..6]
};

bernoulli_factors setwhit_factors() {
  constexpr int nb = 6;
  constexpr double dxdx = 1.52587890625e-05;  // (1/256)^2
  constexpr int bnumer[nb + 1] = {0, 1, -1, 1, -1, 5, -691};
  constexpr int bdenom[nb + 1] = {0, 6, 30, 42, 30, 66, 2730};
  bernoulli_factors f{};
  double dxp = 1.0;
  for (int j = 1; j <= nb; ++j) {
    dxp = dxp * dxdx;
    int f2j = 0;
    fact(2 * j, f2j);
    // The denominator reaches 1.3e12 for j = 6: formed in double.
    f.b[j] = bnumer[j] * dxp / (static_cast<double>(bdenom[j]) * f2j);
  }
  return f;
}

// W(i/256), i = 0..128: trapezoidal sums of g on the grid i/256 with up to six end corrections
// -b(j) g^(2j-1)(x) (g and all its derivatives vanish at 0, so only the right end contributes),
// fewer where x is so close to 0 that the correction series is not yet asymptotic.  The values
// are divided by twice the integral to 1/2, which is returned.
double setwhit_table(const bernoulli_factors& f, eqa::view<double, 1> halfwhit) {
  constexpr double dx = 0.00390625;
  constexpr double dxh = 0.001953125;
  halfwhit(0) = 0.0;
  double s = 0.0;
  double tr = 0.0;
  for (int i = 1; i <= nh; ++i) {
    const double x = i * dx;
    double gi = 0.0;
    wd(0, x, gi);
    tr = s + gi * dxh;
    s = gi * dxh + tr;
    for (int j = 1; j <= 6; ++j) {
      if (i < 8 || (j == 5 && i < 24) || (j == 6 && i < 30)) break;
      double dg = 0.0;
      wd(2 * j - 1, x, dg);
      tr = tr - f.b[j] * dg;
    }
    halfwhit(i) = tr;
  }
  const double norm = 2.0 * tr;
  for (int i = 0; i <= nh; ++i) halfwhit(i) = halfwhit(i) / norm;
  return norm;
}

}  // namespace

void wbend(double x, double& w) {
  // Lagrange denominators prod_{m != k} (k - m) of the nodes 1..8.
  constexpr int m8 = 8;
  constexpr int mh = 4;
  constexpr int q[m8 + 1] = {0, -5040, 720, -240, 144, -144, 240, -720, 5040};
  if (not_iniwhit) iniwhit();
  if (std::isnan(x)) {  // the truncation below has no value for NaN
    w = x;
    return;
  }
  if (x <= 0.0) {
    w = 0.0;
    return;
  }
  if (x >= 1.0) {
    w = 1.0;
    return;
  }
  const double y = x <= 0.5 ? x : 1.0 - x;
  double p = n * y;
  const int l = static_cast<int>(p);  // 0..128
  p = p - l + mh;
  double d[m8 + 1];
  for (int k = 1; k <= m8; ++k) d[k] = p - k;
  // Nodes l-3 .. l+4; those at index 0 or below hold W = 0.
  w = 0.0;
  for (int k = 1; k <= m8; ++k) {
    if (l - mh + k > 0) {
      double c = 1.0 / q[k];
      for (int m = 1; m <= m8; ++m) {
        if (m != k) c = c * d[m];
      }
      w = c * whit[l - mh + k] + w;
    }
  }
  w = std::fmax(w, 0.0);  // the interpolant dips below 0 within the first interval
  if (x > 0.5) w = 1.0 - w;
}

void wbendd(double x, double& w, double& wd) {
  wbend(x, w);
  wbenddn(1, x, wd);
}

void wbenddn(int l, double x, double& dlwdxl) {
  if (l < 0) eqa::stop("In wbend; argument L must not be negative");
  if (l == 0) {
    wbend(x, dlwdxl);
    return;
  }
  if (not_iniwhit) iniwhit();
  wd(l - 1, x, dlwdxl);
  dlwdxl = dlwdxl / twhit;
}

void iniwhit() {
  double half[nh + 1];
  setwhit_table(setwhit_factors(), eqa::view<double, 1>(half, eqa::bounds{0, nh}));
  not_iniwhit = false;
  for (int i = 0; i <= nh; ++i) {
    whit[n - i] = 1.0 - half[i];
    whit[i] = half[i];
  }
  twhit = t_norm;
}

void wd(int n, double x, double& dnwdxn) {
  dnwdxn = 0.0;
  if (n < 0 || x < 0.0 || x > 1.0) return;
  for (int l = 0; l <= n; ++l) {
    double a = 0.0, b = 0.0;
    ed(n - l, x, a);
    ed(l, 1.0 - x, b);
    if (l % 2 != 0) b = -b;
    int c = 0;
    choose(n, l, c);
    dnwdxn = c * b * a + dnwdxn;
  }
}

void ed(int n, double x, double& dnedxn) {
  dnedxn = 0.0;
  if (x <= 0.0 || n < 0) return;
  const double e = std::exp(0.0 - 1.0 / x);
  // Where e underflows, x^(2n) may underflow as well: the derivative is 0 there, not 0/0.
  if (e == 0.0) return;
  if (n == 0) {
    dnedxn = e;
    return;
  }
  double p = 0.0, xp = 1.0, xxp = 1.0;
  for (int m = 0; m < n; ++m) {
    int t = 0;
    et(n, m, t);
    p = t * xp + p;
    xp = xp * x;
    xxp = x * x * xxp;
  }
  dnedxn = p * e / xxp;
}

void et(int n, int m, int& t) {
  t = 0;
  if (m >= n || m < 0) return;
  // et(11, 8) = +299,376,000 is the largest in magnitude for n = 11; n = 12 does not fit.
  if (n > 11) eqa::stop("In et; argument N must not exceed 11");
  int f[5];
  fact(n - 1, f[0]);
  fact(n, f[1]);
  fact(n - m - 1, f[2]);
  fact(n - m, f[3]);
  fact(m, f[4]);
  const std::int64_t num = static_cast<std::int64_t>(f[0]) * f[1];
  const std::int64_t den = static_cast<std::int64_t>(f[2]) * f[3] * f[4];
  t = static_cast<int>(num / den);
  if (m % 2 != 0) t = -t;
}

void choose(int n, int m, int& t) {
  t = 0;
  if (n < 0 || m < 0 || m > n) return;
  if (n > 12) eqa::stop("In choose; argument N must not exceed 12");
  int fn = 0, fm = 0, fnm = 0;
  fact(n, fn);
  fact(m, fm);
  fact(n - m, fnm);
  t = fn / (fm * fnm);  // m! (n-m)! <= n! fits
}

void fact(int m, int& fn) {
  fn = 0;
  if (m < 0) return;
  if (m > 12) eqa::stop("In fact; argument M must not exceed 12");
  fn = 1;
  for (int k = 2; k <= m; ++k) fn = fn * k;
}

void setwhit(eqa::view<double, 1> halfwhit) {
  halfwhit = halfwhit.rebased({0});
  const bernoulli_factors f = setwhit_factors();
  std::cout << " modified bernoulli factors:\n";
  for (int j = 1; j <= 6; ++j) std::cout << eqa::fmt_e(f.b[j], 24, 16) << '\n';
  std::cout.flush();
  eqa::wait_for_line();

  const double norm = setwhit_table(f, halfwhit);
  std::cout << "data t/" << eqa::fmt_e(norm, 24, 15) << "_dp/\n";
  std::cout << "data halfwhit/ &\n";
  std::cout << eqa::fmt_e(halfwhit(0), 13, 6) << "_dp," << eqa::fmt_e(halfwhit(1), 24, 17) << "_dp,"
            << eqa::fmt_e(halfwhit(2), 23, 16) << "_dp &\n";
  for (int i = 3; i <= nh; i += 3) {
    for (int k = i; k < i + 3; ++k) std::cout << ',' << eqa::fmt_e(halfwhit(k), 23, 16) << "_dp";
    std::cout << "&\n";
  }
  std::cout << " / \n";
  std::cout.flush();
}

}  // namespace pbend
