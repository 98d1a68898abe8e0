// Factorisation of transform periods into the radices 13, 11, 7, 5, 4, 3, 2.
#include "fft23457bd.h"

#include <gtest/gtest.h>

#include <climits>

#include "eqa_stop.h"
#include "stop_cases.h"

namespace {

using fft23457bd::iget23457bd;
using fft23457bd::iget2357bd;
using fft23457bd::infftln;
using fft23457bd::state;
using test_support::expect_stop;

// Each case gives n1 before and after and the count: n1 is divided by m while the division is
// exact, at most 30 times, so 240 by 2 leaves 15 after 4 divisions, and 0, divisible by anything,
// always reaches the cap.
TEST(Fft23457bdTest, InfftlnDividesAsOftenAsExactAtMostThirtyTimes) {
  struct Case {
    int n1, m, n1_after, count;
  };
  const Case cases[] = {
      {240, 2, 15, 4},
      {240, 4, 15, 2},
      {240, 7, 240, 0},
      {1, 2, 1, 0},
      {-48, 2, -3, 4},
      {0, 13, 0, 30},
      {1 << 30, 2, 1, 30},
      {INT_MIN, 2, -2, 30},  // 2^31 has 31 factors 2; only 30 are taken
      {INT_MIN, -1, INT_MIN, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n1 = " << c.n1 << ", m = " << c.m);
    // count starts at -1 so that a call which left it unset would fail.
    int n1 = c.n1, count = -1;
    infftln(n1, c.m, count);
    EXPECT_EQ(n1, c.n1_after);
    EXPECT_EQ(count, c.count);
  }
}

// iget2357bd factors the period into shared state that iget23457bd and state() then read, so the
// calls must come in this order; 240 = 4*4*3*5 shows that 4s are taken before a 2, and ln is the
// total of the counts.
TEST(Fft23457bdTest, CountsOfDocumentedPeriods) {
  struct Case {
    int nin;
    int ln2, ln3, ln4, ln5, ln7, lnb, lnd, ln, nm, nh;
    bool full;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
      {240, 0, 1, 2, 1, 0, 0, 0, 6, 239, 120, true},
      {8, 1, 0, 1, 0, 0, 0, 0, 3, 7, 4, true},
      {30030, 1, 1, 0, 1, 1, 1, 1, 6, 30029, 15015, true},
      {13 * 13 * 11 * 49 * 125 * 27, 0, 3, 0, 3, 2, 1, 2, 11, 13 * 13 * 11 * 49 * 125 * 27 - 1,
       13 * 13 * 11 * 49 * 125 * 27 / 2, true},
      // The period 0: every division succeeds, the counts all reach 30 and the product wraps to 0.
      {0, 30, 30, 30, 30, 30, 30, 30, 240, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.nin);
    // full starts as the opposite of the expected flag, so only a write by the call can pass.
    bool full = !c.full;
    iget2357bd(c.nin, full);
    EXPECT_EQ(full, c.full);
    int p[7] = {-1, -1, -1, -1, -1, -1, -1};
    iget23457bd(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    const int want[7] = {c.ln2, c.ln3, c.ln4, c.ln5, c.ln7, c.lnb, c.lnd};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i], want[i]) << "count " << i;
    EXPECT_EQ(state().ln, c.ln);
    EXPECT_EQ(state().n, c.nin);
    // nm and nh are the period minus one and half the period, as 239 and 120 for 240.
    EXPECT_EQ(state().nm, c.nm);
    EXPECT_EQ(state().nh, c.nh);
  }
}

TEST(Fft23457bdTest, GenericNamesForward) {
  int n1 = 81, count = 0;
  fft23457bd::snfftln(n1, 3, count);
  EXPECT_EQ(count, 4);
  bool full = false;
  // 88 = 2*11*4 gives one each of 2, 4 and 11.
  fft23457bd::sget2357bd(2 * 11 * 4, full);
  EXPECT_TRUE(full);
  int p2, p3, p4, p5, p7, pb, pd;
  fft23457bd::get23457bd(p2, p3, p4, p5, p7, pb, pd);
  EXPECT_EQ(p2, 1);
  EXPECT_EQ(p4, 1);
  EXPECT_EQ(pb, 1);
  EXPECT_EQ(p3 + p5 + p7 + pd, 0);
}

constexpr char kBadPeriod[] = "prime factors of fft period are not only 2, 3, 5, 7, 11, 13";

TEST(Fft23457bdDeathTest, PeriodsWithOtherPrimesOrNegativeStop) {
  // Negative periods stop with the same message as periods with other primes.
  for (const int n : {17, 34, 2 * 3 * 19, -240, -5, -1, INT_MIN}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    expect_stop(
        [n] {
          bool ok = false;
          iget2357bd(n, ok);
        },
        kBadPeriod);
  }
}

TEST(Fft23457bdDeathTest, DivisorZeroStops) {
  EXPECT_EXIT(
      {
        eqa::clear_fp_flags();
        int n1 = 12;
        int count = 0;
        infftln(n1, 0, count);
      },
      testing::ExitedWithCode(1), "^In infftln; the divisor is 0\n$");
}

}  // namespace
