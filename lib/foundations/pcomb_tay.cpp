// Truncated power series: integer powers by partitions, products, values and compositions.
#include <vector>

#include "eqa_power.h"
#include "eqa_stop.h"
#include "pcomb.h"
#include "pcomb_internal.h"

namespace pcomb {

using pkind::dpi_t;

void taypow(int n, int pow, eqa::view<const double, 1> q, eqa::view<double, 1> qp) {
  if (n < 0) eqa::stop("In taypow; negative value of n");
  q = q.rebased({0});
  qp = qp.rebased({0});
  // The partitions of 1..n with the multiplicities of their parts.
  const eqa::bounds b0n{0, n}, b1n{1, n};
  eqa::array<int, 1> pn(b0n);
  int nk = 0;
  ipartnums4(n, pn, nk);
  const eqa::bounds b1nk{1, nk};
  eqa::array<int, 2> ls(b0n, b0n), ns(b0n, b0n), pk(b1n, b1nk), ok(b1n, b1nk);
  eqa::array<int, 1> mk(b1nk);
  partable(n, nk, pn, ls, ns, pk, ok, mk);

  // (q(0) + q(1) x + ...)^pow: the coefficient of x^j sums, over the partitions of j with oka(i)
  // parts equal to i, multinomial(oka(0), ..., oka(j)) q(0)^oka(0) q(1)^oka(1) ... q(j)^oka(j),
  // where oka(0) = pow - (number of parts).  With pow >= 0 and more parts than pow, the
  // multinomial is 0 and q(0)^oka(0) a negative power: such terms are skipped, which keeps
  // 0 * infinity out of the sum when q(0) = 0.
  eqa::array<int, 1> oka(b0n);
  qp(0) = eqa::ipow(q(0), pow);
  for (int j = 1; j <= n; ++j) {
    double s = 0.0;
    for (int k = ls(1, j); k < ls(1, j) + pn(j); ++k) {
      dpi_t rest = pow;
      for (int i = 1; i <= j; ++i) {
        oka(i) = ok(i, k);
        rest -= oka(i);
      }
      oka(0) = detail::narrow_or_stop<int>(rest, "In taypow; numbers are becoming too large");
      const int c = multinomial(j + 1, oka.v().sub(1, 0, j, 1));
      if (c == 0) continue;
      double tt = 1.0;
      for (int i = 0; i <= j; ++i)
        if (oka(i) != 0) tt = tt * eqa::ipow(q(i), oka(i));
      s = s + static_cast<double>(c) * tt;
    }
    qp(j) = s;
  }
}

void taymul(int n, eqa::view<const double, 1> qa, eqa::view<const double, 1> qb, eqa::view<double, 1> qc) {
  qa = qa.rebased({0});
  qb = qb.rebased({0});
  qc = qc.rebased({0});
  for (int i = 0; i <= n; ++i) {
    double s = 0.0;
    for (int j = 0; j <= i; ++j) s = s + qa(j) * qb(i - j);
    qc(i) = s;
  }
}

void tayval(int n, eqa::view<const double, 1> q, double z, double& qz) {
  q = q.rebased({0});
  qz = q(0);
  double p = 1.0;
  for (int i = 1; i <= n; ++i) {
    p = p * z;
    qz = qz + p * q(i);
  }
}

void taycom(int n, eqa::view<const double, 1> f, eqa::view<const double, 1> g, eqa::view<double, 1> h) {
  f = f.rebased({0});
  g = g.rebased({0});
  h = h.rebased({0});
  if (n < 0) return;
  std::vector<double> gp_store(static_cast<std::size_t>(n) + 1), ggp_store(gp_store.size());
  const eqa::view<double, 1> gp(gp_store.data(), eqa::bounds(0, n)), ggp(ggp_store.data(), eqa::bounds(0, n));
  for (int i = 0; i <= n; ++i) {
    h(i) = 0.0;
    gp(i) = g(i);  // g^1
  }
  h(0) = f(0);
  for (int pow = 1; pow <= n; ++pow) {
    for (int i = 0; i <= n; ++i) h(i) = h(i) + f(pow) * gp(i);
    taymul(n, g, gp, ggp);
    for (int i = 0; i <= n; ++i) gp(i) = ggp(i);
  }
}

}  // namespace pcomb
