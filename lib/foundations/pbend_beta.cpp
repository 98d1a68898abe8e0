// Polynomial steps: the iterated cubic bend, the beta step I_x(n, n), and the inverse of the beta
// step.  Each step is written once as a template on the real type; the s and d members are its
// float and double instances, so the float members round every operation to float.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "eqa_format.h"
#include "eqa_stop.h"
#include "pbend.h"

namespace pbend {

namespace {

// u runs through the iterates of f(u) = u (3 - u^2) / 2 from u0 = 2x - 1 clamped to [-1, 1];
// dydx carries d f^k(u0) / du0 times du0/dx = 2, by the chain rule with f'(u) = 3 (1 - u^2) / 2
// taken at the iterate before the step.  The clamp's corners count as outside: slope 0 there.
template <class T>
void bend_steps(int nit, T x, T& y, T& dydx) {
  const T one = 1;
  const T half = T(0.5);
  const T three = 3;
  dydx = 2;
  // std::min and std::max return their first argument when a comparison fails: a NaN x stays NaN.
  T u = std::min(T(2) * x - one, one);
  u = std::max(u, -one);
  if (u == one || u == -one) dydx = 0;
  for (int k = 1; k <= nit; ++k) {
    dydx = (one - u * u) * (three * dydx) * half;
    u = u * (three - u * u) * half;
  }
  y = (u + one) * half;
  dydx = dydx * half;
}

// I_x(n, n) = 1/2 - sum_{i=1..n} c_(i-1), with c_0 = (1 - 2x)/2 and
// c_i = c_(i-1) (4i - 2) x (1 - x) / i: the terms of the expansion of I_x(n, n) - 1/2 in powers
// of x (1 - x), all of the sign of 1 - 2x.  The slope is built alongside as
// (2i-1)! / ((i-1)!)^2 (x (1 - x))^(i-1), the last one kept.
template <class T>
void beta_steps(int n, T x, T& y, T& dydx) {
  if (x <= 0) {
    y = 0;
    dydx = 0;
    return;
  }
  if (x >= 1) {
    y = 1;
    dydx = 0;
    return;
  }
  const T p = (T(1) - x) * x;
  T c = (T(1) - T(2) * x) * T(0.5);
  y = T(0.5);
  dydx = 0;
  for (int i = 1; i <= n; ++i) {
    const T h = static_cast<T>(4LL * i - 2) * p;  // 4i - 2 does not fit an int for large i
    dydx = i == 1 ? T(1) : h * dydx / static_cast<T>(i - 1);
    y = y - c;
    c = c * h / static_cast<T>(i);
  }
  // Near either end the sum cancels to a few ulps of 1/2, which can fall just below 0 or just
  // above 1; the step itself never does.  (The argument order keeps a NaN.)
  y = std::min(std::max(y, T(0)), T(1));
}

}  // namespace

void sbend(int nit, float x, float& y) {
  float dydx = 0.0f;
  bend_steps(nit, x, y, dydx);
}

void dbend(int nit, double x, double& y) {
  double dydx = 0.0;
  bend_steps(nit, x, y, dydx);
}

void sbendd(int nit, float x, float& y, float& dydx) { bend_steps(nit, x, y, dydx); }

void dbendd(int nit, double x, double& y, double& dydx) { bend_steps(nit, x, y, dydx); }

void sbeta(int n, float x, float& y) {
  float dydx = 0.0f;
  beta_steps(n, x, y, dydx);
}

void dbeta(int n, double x, double& y) {
  double dydx = 0.0;
  beta_steps(n, x, y, dydx);
}

void sbetad(int n, float x, float& y, float& dydx) { beta_steps(n, x, y, dydx); }

void dbetad(int n, double x, double& y, double& dydx) { beta_steps(n, x, y, dydx); }

void abeta(int n, double y, double& xc) {
  constexpr int nit = 56;  // bisection passes at most
  constexpr int njt = 12;  // Newton steps at most
  constexpr double crit = 1e-11;
  // Window factors f(3:20), float values: bisection hands over to Newton once beta(n, xc) lies
  // within y -+ (1 - y) y f(n); for n < 3 at once, from xc = 1/2.
  // clang-format off
  constexpr double f[21] = {0.0, 0.0, 0.0,
      0.6626423001289368, 0.6253247857093811, 0.6047160029411316, 0.5916596055030823,  // n = 3..6
      0.5826500058174133, 0.5760592222213745, 0.5710288286209106, 0.5670636296272278,  // n = 7..10
      0.5638576149940491, 0.561211884021759, 0.5589914917945862, 0.5571014285087585,  // n = 11..14
      0.5554730892181396, 0.5540556907653809, 0.5528107285499573, 0.5517085194587708,  // n = 15..18
      0.5507258176803589, 0.5498442053794861  // n = 19..20
  };
  // clang-format on

  if (y < 0.0) eqa::stop("In abeta; y<0 is out of bounds");
  if (y > 1.0) eqa::stop("In abeta; y>1 is out of bounds");
  // For n <= 0 the step is the constant 1/2 inside (0, 1): nothing to invert.
  if (n < 1) eqa::stop("In abeta; argument N must be at least 1");
  if (std::isnan(y)) {  // no bisection decision can be made on NaN
    xc = y;
    return;
  }
  if (y == 0.0) {
    xc = 0.0;
    return;
  }
  if (y == 1.0) {
    xc = 1.0;
    return;
  }

  double ya = 0.0;
  double yb = 1.0;
  if (n > 20) {
    ya = y;  // an empty window: bisection alone
    yb = y;
  } else if (n >= 3) {
    const double r = (1.0 - y) * (y * f[n]);
    ya = y - r;
    yb = y + r;
  }

  double xa = 0.0;
  double xb = 1.0;
  double yc = 0.0;
  double dydx = 0.0;
  xc = 0.5;
  bool in_window = false;
  for (int it = 1; it <= nit && !in_window; ++it) {
    dbetad(n, xc, yc, dydx);
    if (ya < yc && yc < yb) {
      in_window = true;
    } else {
      if (yc > y) {
        xb = xc;
      } else if (yc < y) {
        xa = xc;
      } else {
        return;
      }
      xc = (xa + xb) * 0.5;
    }
  }
  if (!in_window) return;

  for (int jt = 1; jt <= njt; ++jt) {
    const double res = yc - y;
    // n = 1: the first step lands on 0.5 - (0.5 - y), which is 0 when y is below half an ulp
    // of 1/2, and the slope there is 0.  The step is x itself, so the root is y.
    if (n == 1 && dydx == 0.0) {
      xc = y;
      return;
    }
    xc = xc - res / dydx;
    // Where the step's values are rounding noise (y within a few ulps of 1/2 of 0 or 1) a step
    // can leave the bracket, even [0, 1], and the next slope be 0: the bisection bracket still
    // holds the root, so its midpoint stands in for such a step.  (The test is false for NaN.)
    if (!(xa <= xc && xc <= xb)) xc = (xa + xb) * 0.5;
    if (jt >= 5 && std::fabs(res) < crit) return;
    dbetad(n, xc, yc, dydx);
  }
  std::cout << "In abeta; n,y,yc,xc=" << eqa::fmt_i(n, 3) << ' ' << eqa::fmt_e(y, 13, 6) << ' '
            << eqa::fmt_e(yc, 13, 6) << ' ' << eqa::fmt_e(xc, 13, 6) << '\n';
  std::cout << " Warning: failure of Newton its. to sufficiently converge\n";
}

}  // namespace pbend
