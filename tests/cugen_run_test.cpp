// The run driver: its parameter checks, the conformal start grid it stores when no level is
// walked, and a short migration's console lines and stored level.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "cugen.h"
#include "cugen_support.h"
#include "cutable.h"
#include "stop_cases.h"

namespace {

using test_support::expect_stop;

// Points std::cout at a string buffer for one cucogen call and returns everything it printed. The
// old buffer is put back before buf is destroyed, since cout must not keep pointing at it.
std::string run_captured(int norh, int n, int ntau, int mtau, int nouterit, int ninnerit) {
  std::ostringstream buf;
  std::streambuf* old = std::cout.rdbuf(buf.rdbuf());
  cugen::cucogen(norh, n, ntau, mtau, nouterit, ninnerit);
  std::cout.rdbuf(old);
  return buf.str();
}

// With mtau 0 no pseudo-time level is walked, so only the opening line prints. The table then
// holds the start grid, whose exponent is 1/(1 - gamma) = 1/0.75.
TEST(CugenRunTest, NoLevelWalkedStoresTheConformalStartGrid) {
  const std::string out = run_captured(3, 10, 2, 0, 1, 1);
  EXPECT_EQ(out, " Just inside migrate:\n");
  const cutable::map_table& t = cutable::table();
  EXPECT_EQ(t.norh, 3);
  EXPECT_EQ(t.n, 10);
  // The run's rb is 0.15 rounded to single precision and then widened, hence these digits.
  EXPECT_EQ(t.rb, 0.15000000596046448);
  EXPECT_EQ(t.gamma, 0.25);
  EXPECT_EQ(t.p, 1.3333333333333333);
  EXPECT_GT(t.kay, 0);
  const auto g = cugen_support::make_conformal_grid(10);
  // Only the stored triangle ix >= iy is compared, and exactly: the start grid must be the
  // conformal grid bit for bit.
  for (int iy = 0; iy <= 10; ++iy)
    for (int ix = iy; ix <= 10; ++ix)
      for (int c = 1; c <= 3; ++c) ASSERT_EQ(t.xcs(c, ix, iy), g.xc(c, ix, iy)) << ix << "," << iy;
  // Frees the table so the next test starts without one.
  cugen::fini_map_table();
}

// mtau = ntau = 2 walks the whole range: two header lines, then four lines per stage.
TEST(CugenRunTest, ADoubleIntervalPrintsItsStagesAndStoresTheLastLevel) {
  const std::string out = run_captured(3, 10, 2, 2, 1, 10);
  // One double-interval of two stages, each with one outer iteration of 10 sweeps.
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // Two header lines plus two stages of four lines each gives 10.
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all[0], " Just inside migrate:");
  EXPECT_EQ(all[1], " Migrate, iatau,ibtau,ictau=  0  1  2");
  for (int stage = 0; stage < 2; ++stage) {
    // With 10 sweeps a stage prints one residual line, at it = 10; only its prefix is fixed, since
    // the norm's digits are not pinned here. Each stage then lists bigc for its outer iterations 0
    // and 1.
    EXPECT_EQ(all[2 + 4 * stage].substr(0, 30), "Inner iteration, it,norm=   10");
    EXPECT_EQ(all[3 + 4 * stage], " list the successive bigc:");
    EXPECT_EQ(all[4 + 4 * stage].substr(0, 6), "    0 ");
    EXPECT_EQ(all[5 + 4 * stage].substr(0, 6), "    1 ");
  }
  EXPECT_EQ(all[4], "    0  0.000000E+00");  // bigc starts at 0
  const cutable::map_table& t = cutable::table();
  EXPECT_EQ(t.p, 1);  // the last level's exponent is 1 exactly
  for (int iy = 0; iy <= 10; ++iy)
    for (int ix = iy; ix <= 10; ++ix) {
      // Each stored point's squared length must be 1 to within 1e-15, so the walked grid stays on
      // the unit sphere.
      const double len2 = t.xcs(1, ix, iy) * t.xcs(1, ix, iy) + t.xcs(2, ix, iy) * t.xcs(2, ix, iy) +
                          t.xcs(3, ix, iy) * t.xcs(3, ix, iy);
      EXPECT_NEAR(len2, 1, 1e-15);
    }
  EXPECT_EQ(t.xcs(1, 0, 0), 0);  // the vertex never moves
  EXPECT_EQ(t.xcs(2, 0, 0), 0);
  EXPECT_EQ(t.xcs(3, 0, 0), 1);
  cugen::fini_map_table();
}

// A negative number of sweeps runs none, exactly as 0 does: the same lines, the same grid.
TEST(CugenRunTest, NegativeSweepCountRunsNoSweep) {
  // The zero-sweep run's grid is copied before the second run replaces the table, so the two can
  // be compared.
  const std::string zero = run_captured(3, 10, 2, 2, 2, 0);
  const eqa::array<double, 3> grid = cutable::table().xcs;
  const std::string negative = run_captured(3, 10, 2, 2, 2, -5);
  EXPECT_EQ(negative, zero);
  // No residual line at all shows that no sweep ran.
  EXPECT_EQ(negative.find("Inner iteration"), std::string::npos);
  const cutable::map_table& t = cutable::table();
  for (int iy = 0; iy <= 10; ++iy)
    for (int ix = iy; ix <= 10; ++ix)
      for (int c = 1; c <= 3; ++c) ASSERT_EQ(t.xcs(c, ix, iy), grid(c, ix, iy)) << ix << "," << iy;
  cugen::fini_map_table();
}

// The cases follow the checks' order. ntau -3 is both odd and negative yet stops on the evenness
// check, so evenness is checked before positivity; -2 then reaches the sign check.
TEST(CugenRunDeathTest, ParameterChecksStopInTheirOrder) {
  struct Case {
    int norh, n, ntau, mtau, nouterit, ninnerit;
    const char* message;
  };
  const Case cases[] = {
      {0, 40, 20, 20, 40, 80, "In cucogen; norh must be positive; suggest =3"},
      {3, 9, 20, 20, 40, 80, "In cucogen; n should not be less than 10, suggest =40"},
      {3, 40, 21, 20, 40, 80, "In cucogen; ntau must be even"},
      {3, 40, -3, 20, 40, 80, "In cucogen; ntau must be even"},
      {3, 40, -2, 20, 40, 80, "In cucogen; ntau must be positive; suggest =10 or 20"},
      {3, 40, 20, 3, 40, 80, "In cucogen; mtau must be even"},
      {3, 40, 20, -2, 40, 80, "In cucogen; mtau cannot be negative"},
      {3, 40, 20, 22, 40, 80, "In cucogen; mtau must not exceed ntau"},
      {3, 40, 20, 20, -1, 80, "In cucogen; nouterit cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    expect_stop([&c] { cugen::cucogen(c.norh, c.n, c.ntau, c.mtau, c.nouterit, c.ninnerit); }, c.message);
  }
}

TEST(CugenRunDeathTest, MigrateRefusesAnOddOrOverlongWalk) {
  const int n = 10;
  // Arrays of the smallest shapes the call takes for n = 10, with lev spanning 0..ntau for ntau 2.
  // Each call stops on its argument check with exit code 1.
  eqa::array<double, 1> d(3), dd({0, 3}), lev({0, 2});
  eqa::array<double, 2> ljac0({0, n}, {0, n});
  eqa::array<double, 3> xca(3, {0, n}, {0, n});
  EXPECT_EXIT(cugen::migrate(3, n, 2, 1, 1, 1, 0.15, 0.25, 1.0, 0.1, 0.7, d, dd, lev, lev, lev, ljac0, xca),
              testing::ExitedWithCode(1), "mtau must be even for a whole number of double-interval\n$");
  EXPECT_EXIT(cugen::migrate(3, n, 2, 4, 1, 1, 0.15, 0.25, 1.0, 0.1, 0.7, d, dd, lev, lev, lev, ljac0, xca),
              testing::ExitedWithCode(1), "In migrate; mtau must not exceed ntau\n$");
  EXPECT_EXIT(cugen::migrate(3, n, 2, 2, 1, 1, 0.6, 0.25, 1.0, 0.1, 0.7, d, dd, lev, lev, lev, ljac0, xca),
              testing::ExitedWithCode(1), "In migrate; vertex zone rb reaches beyond the grid\n$");
}

}  // namespace
