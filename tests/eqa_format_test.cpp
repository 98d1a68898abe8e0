// The fixed edit formats against gfortran's own output.  Every expected string below was printed
// by gfortran 12 for the same value and descriptor (write(*,'(A,E13.6,A)') '[', x, ']' and the
// like), so the table is an oracle, not a restatement of the code.
#include "eqa_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ECase {
  double x;
  int w, d;
  const char* want;
};

TEST(FormatTest, ExponentFormMatchesGfortran) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ECase cases[] = {
      {1.0, 13, 6, " 0.100000E+01"},
      {-1.0, 15, 8, "-0.10000000E+01"},
      {0.0, 24, 16, "  0.0000000000000000E+00"},
      {-0.0, 13, 6, "-0.000000E+00"},
      {-0.0, 9, 3, "-.000E+00"},
      {0.125, 9, 2, " 0.12E+00"},  // a tie rounds to even
      {0.125, 10, 3, " 0.125E+00"},
      {9.9999999, 13, 6, " 0.100000E+02"},  // rounding carries into the exponent
      {9.9999999, 24, 16, "  0.9999999900000001E+01"},
      {1.2345678901234567e-112, 13, 6, " 0.123457-111"},
      {6.735944444327355e-113, 24, 16, "  0.6735944444327355-112"},
      {1e300, 9, 2, " 0.10+301"},
      {-2.5e-310, 24, 16, " -0.2500000000000017-309"},  // subnormal
      {0.99999995, 15, 8, " 0.99999995E+00"},
      {123456.789, 10, 3, " 0.123E+06"},
      {1e-100, 13, 6, " 0.100000E-99"},
      {1e100, 10, 3, " 0.100+101"},
      {0.5, 24, 16, "  0.5000000000000000E+00"},
      {-0.1, 23, 16, "-0.1000000000000000E+00"},
      {0.3333333333333333, 24, 17, " 0.33333333333333331E+00"},
      {1.0, 9, 3, "0.100E+01"},   // no room for the blank
      {-1.0, 9, 3, "-.100E+01"},  // no room for the leading zero
      {1.0, 8, 3, ".100E+01"},
      {-1.0, 8, 3, "********"},
      {1.0, 7, 3, "*******"},
      {-1e200, 9, 3, "-.100+201"},
      {1e200, 8, 3, ".100+201"},
      {2.5e-200, 10, 3, " 0.250-199"},
      {std::numeric_limits<double>::max(), 10, 3, " 0.180+309"},
      {nan, 13, 6, "          NaN"},
      {nan, 8, 1, "     NaN"},
      {inf, 13, 6, "     Infinity"},
      {-inf, 13, 6, "    -Infinity"},
      {inf, 8, 1, "Infinity"},
      {-inf, 8, 1, "    -Inf"},
      {-inf, 5, 1, " -Inf"},
  };
  for (const ECase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " E" << c.w << "." << c.d);
    EXPECT_EQ(eqa::fmt_e(c.x, c.w, c.d), c.want);
  }
}

TEST(FormatTest, IntegerFormMatchesGfortran) {
  struct ICase {
    long long v;
    int w;
    const char* want;
  };
  const ICase cases[] = {
      {5, 3, "  5"}, {-1234, 5, "-1234"}, {1000, 3, "***"}, {-99999, 6, "-99999"},
      {-1, 1, "*"},  {-99, 3, "-99"},     {0, 5, "    0"},  {40, 3, " 40"},
  };
  for (const ICase& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(eqa::fmt_i(c.v, c.w), c.want);
  }
}

}  // namespace
