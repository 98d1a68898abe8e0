// Integer powers: the documented products, bit for bit, and the reciprocal for k < 0.
#include "eqa_power.h"

#include <gtest/gtest.h>

#include <complex>

namespace {

TEST(EqaPowerTest, BinaryPoweringProducts) {
  const double x = 1.1;
  const double x2 = x * x, x4 = x2 * x2;
  EXPECT_EQ(eqa::ipow(x, 0), 1.0);
  EXPECT_EQ(eqa::ipow(x, 1), x);
  EXPECT_EQ(eqa::ipow(x, 2), x2);
  EXPECT_EQ(eqa::ipow(x, 3), x * x2);
  EXPECT_EQ(eqa::ipow(x, 4), x4);
  // 7 = 1+2+4, so the expected product multiplies x, x^2 and x^4 in that order, and EXPECT_EQ
  // requires the very same roundings.
  EXPECT_EQ(eqa::ipow(x, 7), (x * x2) * x4);
  // For k < 0 the result is one over the power for |k|.
  EXPECT_EQ(eqa::ipow(x, -3), 1.0 / (x * x2));
  EXPECT_EQ(eqa::ipow(0.5f, 5), 0.03125f);
  EXPECT_EQ(eqa::ipow(2.0, -3), 0.125);
  const std::complex<double> z(0.0, 1.0);
  EXPECT_EQ(eqa::ipow(z, 2), std::complex<double>(-1.0, 0.0));
  EXPECT_EQ(eqa::ipow(z, 5), z * ((z * z) * (z * z)));
}

}  // namespace
