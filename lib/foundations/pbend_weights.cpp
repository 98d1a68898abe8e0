// Weights of symmetric difference, midpoint and cell-mean stencils, and the Bernoulli numbers.
//
// Each rule is summed term by term from the expansion of its operator in central differences:
// v holds the current difference pattern (one entry per symmetric pair of nodes), b or q its
// coefficient in the expansion.  The loop orders below fix the rounding of every weight.
#include <cmath>

#include "pbend.h"

namespace pbend {

namespace {

// A zeroed work vector indexed lo..hi.
eqa::array<double, 1> work(eqa::index lo, eqa::index hi) {
  return eqa::array<double, 1>(eqa::bounds{lo, hi});
}

}  // namespace

void dif(int n, eqa::view<double, 1> w) {
  if (n <= 0) return;
  w = w.rebased({1});
  auto v = work(1, n);
  v(1) = 1.0;
  double b = 2.0;
  for (int i = 1; i <= n; ++i) w(i) = v(i) * 0.5;
  for (int j = 1; j <= n - 1; ++j) {
    for (int i = j; i >= 1; --i) v(i + 1) = v(i + 1) - v(i);
    for (int i = 1; i <= j; ++i) v(i) = v(i) - v(i + 1);
    b = 2.0 * b * (2 * j + 1) / j;
    for (int i = 1; i <= j + 1; ++i) w(i) = v(i) / b + w(i);
  }
}

void ddif(int n, eqa::view<double, 1> w) {
  if (n < 0) return;
  w = w.rebased({0});
  auto v = work(0, n);
  v(0) = -1.0;
  for (int i = 0; i <= n; ++i) w(i) = 0.0;
  for (int j = 1; j <= n; ++j) {
    for (int i = j; i >= 1; --i) v(i) = v(i) - v(i - 1);
    v(0) = 0.0 - v(1);
    for (int i = 0; i <= j - 1; ++i) v(i) = v(i) - v(i + 1);
    // v now holds +-(the central-difference pattern of order 2j), v(0) its centre.
    const double b = 0.0 - j * (v(0) * j) * 0.5;
    for (int i = 0; i <= j; ++i) w(i) = v(i) / b + w(i);
  }
}

void mid(int n, eqa::view<double, 1> w) {
  if (n <= 0) return;
  w = w.rebased({1});
  auto v = work(1, n);
  v(1) = 0.5;
  for (int i = 1; i <= n; ++i) w(i) = v(i);
  double b = 1.0;
  for (int j = 1; j <= n - 1; ++j) {
    for (int i = 1; i <= j; ++i) v(i) = v(i + 1) - v(i);
    for (int i = j + 1; i >= 2; --i) v(i) = v(i - 1) - v(i);
    v(1) = 0.0 - v(1);
    for (int i = 1; i <= j + 1; ++i) v(i) = v(i) * 0.0625;
    b = (4 * j - 2) * b / j;
    for (int i = 1; i <= j + 1; ++i) w(i) = v(i) * b + w(i);
  }
}

void sdif(int n, eqa::view<double, 1> w) {
  if (n <= 0) return;
  mid(n, w);
  w = w.rebased({1});
  for (int k = 1; k <= n; ++k) w(k) = 2.0 * w(k) / (2 * k - 1);
}

void abernoulli(int n, eqa::view<double, 1> b) {
  if (n <= 0) return;
  b = b.rebased({1});
  // Boustrophedon (Seidel) triangle: after step k, s(1-k) is the tangent number T_(2k-1).
  auto s = work(-n, n);
  s(0) = 1.0;
  double p4 = 4.0;
  b(1) = 2.0 * (1.0 / 12.0);
  for (int k = 2; k <= n; ++k) {
    p4 = 4.0 * p4;
    for (int i = -(k - 2); i <= k - 1; ++i) s(i) = s(i) + s(i - 1);
    for (int i = k - 2; i >= -(k - 1); --i) s(i) = s(i) + s(i + 1);
    // B_2k = (-1)^(k+1) 2k T_(2k-1) / (4^k (4^k - 1)).
    b(k) = 2 * k * s(1 - k) / (p4 * (p4 - 1.0));
    if (k % 2 == 0) b(k) = -b(k);
  }
}

void quad(int n, eqa::view<double, 1> w) {
  if (n <= 0) return;
  w = w.rebased({1});
  for (int i = 1; i <= n; ++i) w(i) = 0.0;
  w(1) = 0.5;
  if (n == 1) return;
  auto b = work(1, n - 1);
  abernoulli(n - 1, b);
  for (int k = 1; k <= n - 1; ++k) b(k) = std::fabs(b(k)) / (4 * k);
  auto cbin = work(1, n);
  auto dbin = work(1, n);
  cbin(1) = 1.0;
  dbin(1) = 1.0;
  for (int m = 2; m <= n; ++m) {
    for (int i = m; i >= 2; --i) dbin(i) = dbin(i) - dbin(i - 1);
    dbin(1) = 0.0;
    for (int i = 1; i <= m - 1; ++i) dbin(i) = dbin(i) - dbin(i + 1);
    double q = 0.0;
    for (int k = 1; k <= m - 1; ++k) q = q + b(k) * cbin(m - k);
    for (int i = 2; i <= 2 * m - 3; ++i) q = q / i;
    for (int i = 1; i <= m; ++i) w(i) = dbin(i) * q + w(i);
    if (m < n) {
      const int mm = (m - 1) * (m - 1);
      cbin(m + 1) = mm * cbin(m);
      // cbin: coefficients of prod_{k=1..m-1} (1 + k^2 t), lowest power first.
      for (int i = m; i >= 2; --i) cbin(i) = mm * cbin(i - 1) + cbin(i);
    }
  }
}

}  // namespace pbend
