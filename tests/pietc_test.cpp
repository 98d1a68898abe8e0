// The named constants: every real one against its exact value rounded to double, the sines and
// their negatives, and the unit complex numbers built from them.
#include "pietc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>
#include <string>

namespace {

// Every constant is a constant expression: nothing is computed at run time.
static_assert(pietc::t && !pietc::f);
// Checked at compile time: the real part of z090 must be an exact 0.0, not a rounded cosine of a
// right angle.
static_assert(pietc::z090 == std::complex<double>(0.0, 1.0));
// Negating a double only flips its sign bit, so ms45 must be the same bits as s45 with the sign
// reversed.
static_assert(pietc::ms45 == -pietc::s45);

// One row per real constant, pairing the value under test with the double it is checked against.
struct RealCase {
  const char* name;
  double value;
  double nearest;  // the double nearest the exact value
  // Zero for every row except s10, s40 and s70, which are each one step below their nearest
  // double.
  int ulps_below;  // how far below `nearest` the constant is documented to be
};

// `nearest`: computed once with mpmath at 60 significant digits (pi, sqrt, euler, sin of the angle
// in degrees times pi/180), rounded to double by comparing the exact value with both neighbouring
// doubles, and printed with float.hex().
const RealCase real_cases[] = {
    {"zero", pietc::zero, 0x0.0p+0, 0},
    {"one", pietc::one, 0x1.0000000000000p+0, 0},
    {"mone", pietc::mone, -0x1.0000000000000p+0, 0},
    {"two", pietc::two, 0x1.0000000000000p+1, 0},
    {"mtwo", pietc::mtwo, -0x1.0000000000000p+1, 0},
    {"three", pietc::three, 0x1.8000000000000p+1, 0},
    {"mthree", pietc::mthree, -0x1.8000000000000p+1, 0},
    {"four", pietc::four, 0x1.0000000000000p+2, 0},
    {"mfour", pietc::mfour, -0x1.0000000000000p+2, 0},
    {"five", pietc::five, 0x1.4000000000000p+2, 0},
    {"mfive", pietc::mfive, -0x1.4000000000000p+2, 0},
    {"half", pietc::half, 0x1.0000000000000p-1, 0},
    {"third", pietc::third, 0x1.5555555555555p-2, 0},
    {"fourth", pietc::fourth, 0x1.0000000000000p-2, 0},
    {"fifth", pietc::fifth, 0x1.999999999999ap-3, 0},
    {"pi", pietc::pi, 0x1.921fb54442d18p+1, 0},
    {"pi2", pietc::pi2, 0x1.921fb54442d18p+2, 0},
    {"pih", pietc::pih, 0x1.921fb54442d18p+0, 0},
    {"rpi", pietc::rpi, 0x1.c5bf891b4ef6bp+0, 0},
    {"r2", pietc::r2, 0x1.6a09e667f3bcdp+0, 0},
    {"r3", pietc::r3, 0x1.bb67ae8584caap+0, 0},
    {"r5", pietc::r5, 0x1.1e3779b97f4a8p+1, 0},
    {"rh", pietc::rh, 0x1.6a09e667f3bcdp-1, 0},
    {"phi", pietc::phi, 0x1.9e3779b97f4a8p+0, 0},
    {"euler", pietc::euler, 0x1.2788cfc6fb619p-1, 0},
    {"dtor", pietc::dtor, 0x1.1df46a2529d39p-6, 0},
    {"rtod", pietc::rtod, 0x1.ca5dc1a63c1f8p+5, 0},
    {"s10", pietc::s10, 0x1.63a1a7e0b738ap-3, 1},
    {"s13", pietc::s13, 0x1.c7b90e3024582p-3, 0},
    {"s18", pietc::s18, 0x1.3c6ef372fe950p-2, 0},
    {"s20", pietc::s20, 0x1.5e3a8748a0bf5p-2, 0},
    {"s22", pietc::s22, 0x1.87de2a6aea963p-2, 0},
    {"s26", pietc::s26, 0x1.bc4c04d71abc1p-2, 0},
    {"s30", pietc::s30, 0x1.0000000000000p-1, 0},
    {"s36", pietc::s36, 0x1.2cf2304755a5ep-1, 0},
    {"s39", pietc::s39, 0x1.3f3a0e28bedd1p-1, 0},
    {"s40", pietc::s40, 0x1.491b7523c161dp-1, 1},
    {"s45", pietc::s45, 0x1.6a09e667f3bcdp-1, 0},
    {"s50", pietc::s50, 0x1.8836fa2cf5039p-1, 0},
    {"s51", pietc::s51, 0x1.904c37505de4bp-1, 0},
    {"s54", pietc::s54, 0x1.9e3779b97f4a8p-1, 0},
    {"s60", pietc::s60, 0x1.bb67ae8584caap-1, 0},
    {"s64", pietc::s64, 0x1.cd4bca9cb5c71p-1, 0},
    {"s68", pietc::s68, 0x1.d906bcf328d46p-1, 0},
    {"s70", pietc::s70, 0x1.e11f642522d1cp-1, 1},
    {"s72", pietc::s72, 0x1.e6f0e134454ffp-1, 0},
    {"s77", pietc::s77, 0x1.f329c0558e969p-1, 0},
    {"s80", pietc::s80, 0x1.f838b8c811c17p-1, 0},
};

// EXPECT_EQ compares doubles exactly. Example: s40 has nearest 0x1.491b7523c161dp-1 and ulps_below
// 1, so one step down gives 0x1.491b7523c161cp-1, which pietc::s40 must equal bit for bit.
TEST(PietcTest, RealConstantsAreTheNearestDoublesOrTheDocumentedOneUlpBelow) {
  for (const RealCase& c : real_cases) {
    // Makes each failure report the name of the constant that failed.
    SCOPED_TRACE(c.name);
    double want = c.nearest;
    // Each nextafter toward minus infinity moves to the next smaller double. For these positive
    // sines, that lowers the magnitude by one unit in the last place.
    for (int k = 0; k < c.ulps_below; ++k) want = std::nextafter(want, -INFINITY);
    EXPECT_EQ(c.value, want);
  }
}

// Spells the three lowered sines in decimal and checks that the next double upward has the last
// printed digit one higher. Together with the table above, this ties the decimal spellings to the
// same bits.
TEST(PietcTest, OneUlpBelowSinesHaveTheDocumentedValues) {
  EXPECT_EQ(pietc::s10, 0.17364817766693033);
  EXPECT_EQ(pietc::s40, 0.6427876096865393);
  EXPECT_EQ(pietc::s70, 0.9396926207859083);
  EXPECT_EQ(std::nextafter(pietc::s10, 1.0), 0.17364817766693036);
  EXPECT_EQ(std::nextafter(pietc::s40, 1.0), 0.6427876096865394);
  EXPECT_EQ(std::nextafter(pietc::s70, 1.0), 0.9396926207859084);
}

// Different spellings of the same quantity must give identical doubles, and complex constants must
// give identical real and imaginary parts.
TEST(PietcTest, DocumentedIdentities) {
  EXPECT_EQ(pietc::third, 0.3333333333333333);
  EXPECT_EQ(pietc::rh, pietc::s45);
  EXPECT_EQ(pietc::ms45, -pietc::s45);
  // At 45 degrees the cosine and sine are the same number, so both parts are the s45 double.
  EXPECT_EQ(pietc::z045, std::complex<double>(pietc::s45, pietc::s45));
  EXPECT_EQ(pietc::z090, std::complex<double>(0.0, 1.0));
  EXPECT_EQ(pietc::z180, std::complex<double>(-1.0, 0.0));
  EXPECT_EQ(pietc::z270, std::complex<double>(0.0, -1.0));
  // 112.5 degrees (1575 units): cos is -sin 22.5, which is ms22, and sin is sin 67.5, which is
  // s68. The names follow the halves-to-even rounding tested below.
  EXPECT_EQ(pietc::z112, std::complex<double>(pietc::ms22, pietc::s68));
  // cos 10 is taken as sin 80, so the real part reuses s80 rather than a separate cosine constant.
  EXPECT_EQ(pietc::z010, std::complex<double>(pietc::s80, pietc::s10));
  EXPECT_TRUE(pietc::t);
  EXPECT_FALSE(pietc::f);
  EXPECT_EQ(pietc::c0, std::complex<double>(0.0, 0.0));
  EXPECT_EQ(pietc::c1, std::complex<double>(1.0, 0.0));
  EXPECT_EQ(pietc::mc1, std::complex<double>(-1.0, 0.0));
  EXPECT_EQ(pietc::ci, std::complex<double>(0.0, 1.0));
  EXPECT_EQ(pietc::mci, std::complex<double>(0.0, -1.0));
  // i times pi, with an exact zero real part.
  EXPECT_EQ(pietc::cipi, std::complex<double>(0.0, pietc::pi));
}

// There are 21 pairs, one for each sine in the table, and each negative must be the exact
// negation.
TEST(PietcTest, NegatedSinesAreExactNegatives) {
  const double pairs[][2] = {
      {pietc::s10, pietc::ms10}, {pietc::s13, pietc::ms13}, {pietc::s18, pietc::ms18},
      {pietc::s20, pietc::ms20}, {pietc::s22, pietc::ms22}, {pietc::s26, pietc::ms26},
      {pietc::s30, pietc::ms30}, {pietc::s36, pietc::ms36}, {pietc::s39, pietc::ms39},
      {pietc::s40, pietc::ms40}, {pietc::s45, pietc::ms45}, {pietc::s50, pietc::ms50},
      {pietc::s51, pietc::ms51}, {pietc::s54, pietc::ms54}, {pietc::s60, pietc::ms60},
      {pietc::s64, pietc::ms64}, {pietc::s68, pietc::ms68}, {pietc::s70, pietc::ms70},
      {pietc::s72, pietc::ms72}, {pietc::s77, pietc::ms77}, {pietc::s80, pietc::ms80},
  };
  // Exact equality: each negative constant must be the same double as its sine with the sign
  // flipped.
  for (const auto& p : pairs) EXPECT_EQ(p[1], -p[0]);
}

// The sine of name number nn, from the table above.
double sine(int nn) {
  // Linear search over the names that start with 's'. No other name in the table does. stoi reads
  // the digits after the 's', so "s22" gives 22.
  for (const RealCase& c : real_cases)
    if (c.name[0] == 's' && std::stoi(c.name + 1) == nn) return c.value;
  // Records a non-fatal failure and returns NaN, so the comparison that uses the result fails as
  // well.
  ADD_FAILURE() << "no sine s" << nn;
  return NAN;
}

// The part of a unit complex number whose magnitude is sin(phi), phi in 1/14 degree on 0..1260,
// with the given sign: 0 and 1 exactly at the ends, else the sine constant of phi's name number.
double documented_part(int phi, int sign) {
  // Angle zero gives an exact +0.0. A sign of 0 is only passed together with phi 0.
  if (phi == 0) return 0.0;
  // phi / 14.0 is the angle in degrees. nearbyint under the default rounding mode rounds halves to
  // even, matching the naming rule: 315 gives 22.5, then 22; 945 gives 67.5, then 68. phi 1260 (90
  // degrees) gives exactly 1.
  const double mag = phi == 1260 ? 1.0 : sine(static_cast<int>(std::nearbyint(phi / 14.0)));
  return sign * mag;
}

// One row per unit complex constant: its value, the digits of its name, and its angle.
struct ZCase {
  std::complex<double> value;
  const char* name;  // NNN
  int units;         // the angle in 1/14 degree
};

// Token pasting keeps the leading zeros, so Z(010, 140) becomes { pietc::z010, "010", 140 }. The
// string is later read by stoi as decimal 10, not octal.
#define Z(nnn, units) \
  { pietc::z##nnn, #nnn, units }
// 88 rows, which must match the 88 angles built in the first unit-complex test.
const ZCase z_cases[] = {
    Z(000, 0),    Z(010, 140),  Z(013, 180),  Z(018, 252),  Z(020, 280),  Z(022, 315),  Z(026, 360),
    Z(030, 420),  Z(036, 504),  Z(039, 540),  Z(040, 560),  Z(045, 630),  Z(050, 700),  Z(051, 720),
    Z(054, 756),  Z(060, 840),  Z(064, 900),  Z(068, 945),  Z(070, 980),  Z(072, 1008), Z(077, 1080),
    Z(080, 1120), Z(090, 1260), Z(100, 1400), Z(103, 1440), Z(108, 1512), Z(110, 1540), Z(112, 1575),
    Z(116, 1620), Z(120, 1680), Z(126, 1764), Z(129, 1800), Z(130, 1820), Z(135, 1890), Z(140, 1960),
    Z(141, 1980), Z(144, 2016), Z(150, 2100), Z(154, 2160), Z(158, 2205), Z(160, 2240), Z(162, 2268),
    Z(167, 2340), Z(170, 2380), Z(180, 2520), Z(190, 2660), Z(193, 2700), Z(198, 2772), Z(200, 2800),
    Z(202, 2835), Z(206, 2880), Z(210, 2940), Z(216, 3024), Z(219, 3060), Z(220, 3080), Z(225, 3150),
    Z(230, 3220), Z(231, 3240), Z(234, 3276), Z(240, 3360), Z(244, 3420), Z(248, 3465), Z(250, 3500),
    Z(252, 3528), Z(257, 3600), Z(260, 3640), Z(270, 3780), Z(280, 3920), Z(283, 3960), Z(288, 4032),
    Z(290, 4060), Z(292, 4095), Z(296, 4140), Z(300, 4200), Z(306, 4284), Z(309, 4320), Z(310, 4340),
    Z(315, 4410), Z(320, 4480), Z(321, 4500), Z(324, 4536), Z(330, 4620), Z(334, 4680), Z(338, 4725),
    Z(340, 4760), Z(342, 4788), Z(347, 4860), Z(350, 4900),
};
#undef Z

// Checks that the rows cover exactly the expected set of angles and that each row's name is its
// angle rounded to whole degrees.
TEST(PietcTest, UnitComplexNumbersCoverTheAngleSetWithTheirNames) {
  // The multiples of 10, 90/7, 18 and 22.5 degrees in [0, 360), in 1/14 degree.
  std::set<int> angles;
  // 5040 units make a full turn. Steps 140, 180, 252 and 315 give 36, 28, 20 and 16 multiples. The
  // set merges the shared ones into 88 distinct angles.
  for (int step : {140, 180, 252, 315})
    for (int u = 0; u < 5040; u += step) angles.insert(u);
  // ASSERT stops this test if the angle set itself is wrong, before the rows are compared against
  // it.
  ASSERT_EQ(angles.size(), 88u);
  // Holds the angles that the rows actually cover.
  std::set<int> listed;
  for (const ZCase& c : z_cases) {
    SCOPED_TRACE(c.name);
    listed.insert(c.units);
    // The name is the angle rounded to whole degrees, halves to the even degree.
    const int nnn = std::stoi(c.name);
    // Examples: 180 units gives whole 12, rest 12, so 13. 945 gives 67 rest 7, a tie, so the odd
    // 67 goes up to 68. 1575 gives 112 rest 7, already even, so it stays 112.
    const int whole = c.units / 14, rest = c.units % 14;
    const int rounded = rest < 7 ? whole : rest > 7 ? whole + 1 : whole + whole % 2;
    EXPECT_EQ(nnn, rounded);
  }
  // With 88 rows, equal sets also mean no row repeats an angle and no angle is missing.
  EXPECT_EQ(listed, angles);
}

// Each part must be exactly the named sine with the right sign, and also lie within one unit in
// the last place of a long double cos or sin.
TEST(PietcTest, UnitComplexNumbersAreBuiltFromTheSinesAndMatchCosAndSin) {
  const long double pi_l = 3.141592653589793238462643383279502884L;
  for (const ZCase& c : z_cases) {
    SCOPED_TRACE(c.name);
    // |sin| = sin(beta) and |cos| = sin(90 deg - beta), beta the angle folded into 0..90 deg.
    const int half_turn = c.units % 2520;
    const int beta = std::min(half_turn, 2520 - half_turn);
    // Cosine is positive before 90 degrees and after 270 degrees, zero at exactly those two
    // angles, and negative between them.
    const int cos_sign = (c.units < 1260 || c.units > 3780)     ? 1
                         : (c.units == 1260 || c.units == 3780) ? 0
                                                                : -1;
    // Sine is positive strictly between 0 and 180 degrees, zero at 0 and 180, and negative after
    // 180.
    const int sin_sign = (c.units > 0 && c.units < 2520) ? 1 : (c.units % 2520 == 0) ? 0 : -1;
    // The cosine magnitude is looked up as the sine of the complement, 1260 - beta units.
    EXPECT_EQ(c.value.real(), documented_part(1260 - beta, cos_sign));
    EXPECT_EQ(c.value.imag(), documented_part(beta, sin_sign));

    // 2520 units make 180 degrees, so units * pi / 2520 is the angle in radians.
    const long double theta = static_cast<long double>(c.units) * pi_l / 2520.0L;
    const long double parts[2] = {std::cos(theta), std::sin(theta)};
    const double got[2] = {c.value.real(), c.value.imag()};
    for (int k = 0; k < 2; ++k) {
      // An exact zero part is allowed only where cos or sin truly vanishes. The long double result
      // there is tiny but not zero, because pi_l is rounded.
      if (got[k] == 0.0) {
        EXPECT_LT(std::fabs(parts[k]), 1e-18L);
      } else {
        // One unit in the last place above |got|. This tolerance also admits the sines stored one
        // step below their nearest double.
        const double ulp = std::nextafter(std::fabs(got[k]), INFINITY) - std::fabs(got[k]);
        EXPECT_LE(std::fabs(static_cast<long double>(got[k]) - parts[k]), static_cast<long double>(ulp)) << k;
      }
    }
  }
}

}  // namespace
