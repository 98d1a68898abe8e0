// Logarithmic least-squares row and column scaling.
//
// With x(i) = log d(i), y(j) = log e(j) and L(i, j) = log|a(i, j)|, the fit minimises
// sum over the mask of (L - x(i) - y(j))^2.  That sum does not change when t is added to every
// x and taken from every y, so the constraint sum_j y(j) = 0 fixes the split; its multiplier
// lambda is unknown 0 of the bordered system
//
//   row 0:      sum_j y(j)                                            = 0
//   row i:     -count_i*x(i) - sum_{masked j} y(j)                    = -sum_{masked j} L(i, j)
//   row m+j:    lambda - sum_{masked i} x(i) - count_j*y(j)           = -sum_{masked i} L(i, j)
//
// (count_i, count_j: masked entries in row i, column j), a symmetric matrix g(0:m+n, 0:m+n).
#include <cmath>

#include "eqa_stop.h"
#include "peuc.h"
#include "pmat.h"

namespace peuc {

void corral(int m, int n, eqa::view<const bool, 2> mask0, eqa::view<const double, 2> a0,
            eqa::view<double, 1> d0, eqa::view<double, 2> aa0, eqa::view<double, 1> e0) {
  using eqa::index;
  if (m < 0 || n < 0 || mask0.extent(1) < m || mask0.extent(2) < n || a0.extent(1) < m || a0.extent(2) < n ||
      aa0.extent(1) < m || aa0.extent(2) < n || d0.extent(1) < m || e0.extent(1) < n)
    eqa::stop("In corral; incompatible dimensions");
  const auto mask = mask0.rebased({1, 1});
  const auto a = a0.rebased({1, 1});
  const auto d = d0.rebased({1});
  const auto aa = aa0.rebased({1, 1});
  const auto e = e0.rebased({1});

  // aa holds the logarithms L(i, j) until the scaled matrix replaces them.
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i) {
      aa(i, j) = 0.0;
      if (!mask(i, j)) continue;
      if (a(i, j) == 0.0) eqa::stop("In corral; masked entry of a is zero, it has no logarithm");
      aa(i, j) = std::log(std::fabs(a(i, j)));
    }

  const index nh = static_cast<index>(m) + n;
  eqa::array<double, 2> g({0, nh}, {0, nh});  // zero-filled, as is h
  eqa::array<double, 1> h({0, nh});
  for (index j = 1; j <= n; ++j) {
    g(0, m + j) = 1.0;
    g(m + j, 0) = 1.0;
  }
  for (index i = 1; i <= m; ++i)
    for (index j = 1; j <= n; ++j)
      if (mask(i, j)) {
        g(i, i) = g(i, i) - 1.0;
        g(i, m + j) = -1.0;
        h(i) = h(i) - aa(i, j);
      }
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i)
      if (mask(i, j)) {
        g(m + j, m + j) = g(m + j, m + j) - 1.0;
        g(m + j, i) = -1.0;
        h(m + j) = h(m + j) - aa(i, j);
      }

  pmat::inv(g.v(), h.v());  // dlinmvt: h becomes (lambda, log d, log e)

  for (index i = 1; i <= m; ++i) d(i) = std::exp(h(i));
  for (index j = 1; j <= n; ++j) e(j) = std::exp(h(m + j));
  for (index j = 1; j <= n; ++j)
    for (index i = 1; i <= m; ++i) aa(i, j) = a(i, j) / (e(j) * d(i));
}

}  // namespace peuc
