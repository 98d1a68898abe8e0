// Products and reversion of real power series without constant term, c(1:m) holding the
// coefficients of t, t^2, ..., t^m.
#include "eqa_stop.h"
#include "plau.h"

namespace plau {

void dconv1(int m, rview a, rview b, eqa::view<double, 1> c) {
  // c(n) gathers a(i) b(n - i) for i = 1, 2, ..., n - 1, the order in which the loop
  // "c(i + k) += a(i) b(k) over i, then k" adds them.  It reads a and b below n only, so taking n
  // from the top down lets c be the same array as a or b; c(1) is cleared last.
  for (eqa::index n = m; n >= 2; --n) {
    double s = 0.0;
    for (eqa::index i = 1; i < n; ++i) s = s + a(i) * b(n - i);
    c(n) = s;
  }
  if (m >= 1) c(1) = 0.0;
}

void dcinvrt(int m, rview w, eqa::view<double, 1> z) {
  if (m <= 0) return;
  if (w(1) == 0.0) eqa::stop("In cinvrt; w(1) must not be zero");
  // p = w(t)^i truncated at order m, r = t minus the terms reverted so far, q the next power.
  // p(k) = 0 for k < i, so step i clears r up to order i; p(i) = w(1)^i.  Every power is formed
  // from ws, a copy of w taken before z is written, so that z may be the same array as w.
  eqa::array<double, 1> ws(m), p(m), r(m), q(m);
  ws.v().assign(w.sub(1, 1, m));
  p.v().assign(ws.v());
  r(1) = 1.0;
  for (eqa::index i = 1; i <= m; ++i) {
    z(i) = r(i) / p(i);
    for (eqa::index k = i; k <= m; ++k) r(k) = r(k) - p(k) * z(i);
    dconv1(m, p, ws, q);
    p.v().assign(q.v());
  }
}

}  // namespace plau
