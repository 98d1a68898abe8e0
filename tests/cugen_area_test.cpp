// The vertex-zone stretch and the area normalisers of the pseudo-time levels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cugen.h"

namespace {

// Every stor and rtos call below passes rb as the second argument, and the exact checks compare r
// against multiples of it.
constexpr double rb = 0.15000000596046448;

TEST(CugenAreaTest, StretchEndsAndInverse) {
  double ww, r, drds, s;
  cugen::stor(2, rb, 1.0, ww, r, drds);
  EXPECT_EQ(r, rb);
  EXPECT_EQ(ww, 1);
  EXPECT_EQ(drds, 2 * rb);
  // For nq = 2 the expected values fit r = rb s^2: s = 0.5 gives rb/4 with weight 0, and the slope
  // at s = 1 is 2 rb.
  cugen::stor(2, rb, 0.5, ww, r, drds);
  EXPECT_EQ(r, rb / 4);
  EXPECT_EQ(ww, 0);
  cugen::rtos(2, rb, 0.0, ww, s);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(ww, 0);
  // For each nq, stor followed by rtos must give back s0 within 1e-15 and the same weight.
  for (int nq : {1, 2, 3}) {
    for (double s0 = 0.05; s0 <= 1.0; s0 += 0.05) {
      SCOPED_TRACE(testing::Message() << nq << " " << s0);
      double wstor, wrtos;
      cugen::stor(nq, rb, s0, wstor, r, drds);
      cugen::rtos(nq, rb, r, wrtos, s);
      EXPECT_NEAR(s, s0, 1e-15);
      EXPECT_EQ(wrtos, wstor);
      // drds against a central difference of r(s)
      double rp, rm, w2, d2;
      // Only r is kept from these two calls; with a step of 1e-6 on each side, the difference
      // quotient divides by 2e-6.
      cugen::stor(nq, rb, s0 + 1e-6, w2, rp, d2);
      cugen::stor(nq, rb, s0 - 1e-6, w2, rm, d2);
      EXPECT_NEAR(drds, (rp - rm) / 2e-6, 1e-8);
    }
  }
  // The blend weight rises from 0 at r = rb/2 to 1 at r = rb.
  cugen::rtos(2, rb, 0.75 * rb, ww, s);
  EXPECT_NEAR(ww, 0.5, 1e-15);
}

// A small fixture of normaliser inputs: a few rings and a 10-interval grid.
struct area_inputs {
  int n = 10, ns = 4;
  double kay0 = 1.7, gamma = 0.25;
  // arint and ajac0 run 1..ns, while wwb and jac0 span 0..n on both axes, filled only where ix >=
  // iy.
  eqa::array<double, 1> arint{4}, ajac0{4};
  eqa::array<double, 2> wwb{{0, 10}, {0, 10}}, jac0{{0, 10}, {0, 10}};
  area_inputs() {
    for (int is = 1; is <= ns; ++is) {
      arint(is) = 0.001 * is;
      ajac0(is) = 0.5 + 0.1 * is;
    }
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) {
        // Points on the diagonal, on the bottom row iy = 0 and on the right column ix = n get half
        // weight.
        wwb(ix, iy) = ix == iy || iy == 0 || ix == n ? 0.5 : 1;
        jac0(ix, iy) = 1.0 + 0.01 * ix - 0.02 * iy;
      }
    // Never read: the vertex.
    wwb(0, 0) = jac0(0, 0) = std::numeric_limits<double>::quiet_NaN();
  }
};

TEST(CugenAreaTest, NormalisersAgainstTheirClosedForms) {
  area_inputs a;
  // dxx is (0.5/n)^2, which is 0.0025 for n = 10, the factor used in the tau = 1 test.
  const long double c = 48.0L * 0.07957747154594767L, dxx = (0.5L / a.n) * (0.5L / a.n);
  for (double tau : {0.0, 0.35, 1.0}) {
    SCOPED_TRACE(tau);
    long double big = 0, dbig = 0;
    const long double tauc = 1.0L - tau;
    for (int is = 1; is <= a.ns; ++is) {
      const long double j = std::pow(static_cast<long double>(a.ajac0(is)), tauc);
      big += a.arint(is) * j;
      // With tauc = 1 - tau, d/dtau of x^tauc is -ln(x) x^tauc, so dbig accumulates the
      // tau-derivative of big.
      dbig -= j * std::log(static_cast<long double>(a.ajac0(is))) * a.arint(is);
    }
    for (int iy = 0; iy <= a.n; ++iy)
      for (int ix = std::max(1, iy); ix <= a.n; ++ix) {
        const long double t = std::pow(static_cast<long double>(a.jac0(ix, iy)), tauc) * a.wwb(ix, iy) * dxx;
        big += t;
        dbig -= std::log(static_cast<long double>(a.jac0(ix, iy))) * t;
      }
    big *= c;
    dbig *= c;
    const long double p = (1.0L - tau * a.gamma) / (1.0L - a.gamma);
    const long double kay =
        std::sqrt(std::pow(static_cast<long double>(a.kay0) * a.kay0, tauc) / ((1.0L - a.gamma) * big * p));
    double biga, dbar, k;
    cugen::bigaints(a.n, a.ns, a.kay0, a.gamma, tau, a.arint, a.ajac0, a.wwb, a.jac0, biga, dbar, k);
    EXPECT_NEAR(biga, static_cast<double>(big), 1e-15);
    EXPECT_NEAR(dbar, static_cast<double>(-dbig / big), 1e-14);
    EXPECT_NEAR(k, static_cast<double>(kay), 1e-14);
  }
}

// With tau = 1, tauc is 0, so every power and kay0^0 equal 1 and p is 1; the sum uses 1 - gamma =
// 0.75.
TEST(CugenAreaTest, AtTauOneEveryPowerIsOne) {
  area_inputs a;
  double biga, dbar, k;
  cugen::bigaints(a.n, a.ns, a.kay0, a.gamma, 1.0, a.arint, a.ajac0, a.wwb, a.jac0, biga, dbar, k);
  double sum = 0;
  for (int is = 1; is <= a.ns; ++is) sum += a.arint(is);
  for (int iy = 0; iy <= a.n; ++iy)
    for (int ix = std::max(1, iy); ix <= a.n; ++ix) sum += a.wwb(ix, iy) * 0.0025;
  EXPECT_NEAR(biga, 48 * 0.07957747154594767 * sum, 1e-15);
  EXPECT_NEAR(k, std::sqrt(1 / (0.75 * biga)), 1e-15);  // p = 1
}

}  // namespace
