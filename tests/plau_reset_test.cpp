// Series coefficients from samples on a circle: recovery of known series (Taylor, with constant
// term, complex, Laurent, split), the transform left in the samples, the running-product scale
// factors, the quality norms of the x members on constructed spectra, the deprecation lines and
// the stops.
#include "plau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

using plau::dpc;
using lcx = std::complex<long double>;

// Held in long double so that each sample angle is formed to extended precision and rounded to
// double only once, in the final sample value.
const long double two_pi = 6.283185307179586476925286766559005768L;
const double r_cube = 0.8493464840625026;  // the radius of the cube map's refit
// The norm tables count an empty bin range as -huge, so a norm built on an empty range comes out
// negative.
const double huge = std::numeric_limits<double>::max();

// Samples f(r e^{2 pi i j/nf}), j = 0..nf-1, computed in long double.
eqa::array<dpc, 1> samples(int nf, double r, const std::function<lcx(lcx)>& f) {
  // The bins run 0..nf-1, one per sample, which is the indexing the reset routines read and then
  // overwrite with the transform.
  eqa::array<dpc, 1> z({0, nf - 1});
  for (int j = 0; j < nf; ++j) {
    // The angle of sample j. For example, nf = 240 and j = 60 give pi/2, so that sample is taken
    // at the point i r.
    const long double t = two_pi * j / nf;
    const lcx v = f(lcx(r * std::cos(t), r * std::sin(t)));
    z(j) = dpc(static_cast<double>(v.real()), static_cast<double>(v.imag()));
  }
  return z;
}

// sum_{k} c(k) t^k over the given powers, in long double.
lcx series(const std::vector<std::pair<int, dpc>>& terms, lcx t) {
  lcx w = 0;
  for (const auto& [k, c] : terms) {
    lcx p = 1;
    // Builds t^k by repeated multiplication, using 1/t when k is negative. For k = 0 the loop does
    // not run and p stays 1, so a constant term is added unchanged.
    for (int j = 0; j < std::abs(k); ++j) p *= (k < 0 ? lcx(1) / t : t);
    w += lcx(c.real(), c.imag()) * p;
  }
  return w;
}

// ---- Recovery of known series --------------------------------------------------------------

TEST(PlauReset, TaylorCoefficientsOfAThreeTermSeries) {
  // Only the powers 1 to 3 occur and there is no constant term. Every bin that tay_resetx does not
  // keep therefore holds only rounding, and its norm should be near zero.
  const std::vector<std::pair<int, dpc>> a = {{1, 0.5}, {2, -0.25}, {3, 0.125}};
  const auto f = [&](lcx t) { return series(a, t); };
  {
    auto z = samples(240, r_cube, f);
    eqa::array<double, 1> co(3);
    double norm = -1;
    plau::tay_resetx(240, 3, z, r_cube, co, norm);
    EXPECT_NEAR(co(1), 0.5, 1e-15);
    EXPECT_NEAR(co(2), -0.25, 1e-15);
    EXPECT_NEAR(co(3), 0.125, 1e-15);
    EXPECT_GE(norm, 0.0);
    // Both norm ranges are non-empty here, so the norm is a ratio of two magnitudes and cannot be
    // negative.
    EXPECT_LT(norm, 1e-15);
    // The samples now hold the transform: a(k) r^k in bin k, zero elsewhere.
    double rk = 1.0;
    // rk follows r^k as a running product, because bin k holds the coefficient of power k scaled
    // by r^k.
    for (int k = 0; k < 240; ++k) {
      SCOPED_TRACE(k);
      // Entry k-1 of a is power k, since a lists the powers 1, 2, 3 in order.
      const double want = (k >= 1 && k <= 3) ? a[k - 1].second.real() * rk : 0.0;
      EXPECT_NEAR(z(k).real(), want, 1e-16);
      EXPECT_NEAR(z(k).imag(), 0.0, 1e-16);
      rk *= r_cube;
    }
  }
  {
    // The cube map's call: 55 coefficients, of which all above the third vanish.
    auto z = samples(240, r_cube, f);
    eqa::array<double, 1> co(55);
    plau::tay_reset(240, 55, z, r_cube, co);
    EXPECT_NEAR(co(1), 0.5, 1e-15);
    EXPECT_NEAR(co(2), -0.25, 1e-15);
    EXPECT_NEAR(co(3), 0.125, 1e-15);
    for (int i = 4; i <= 55; ++i) {
      SCOPED_TRACE(i);
      // A coefficient is its bin divided by r^i, so rounding of about 1e-16 in a bin grows by
      // (1/r)^i. At i = 55 with r_cube that factor is about 8e3, which sets the tolerance.
      EXPECT_LE(std::abs(co(i)), 1e-16 * std::pow(r_cube, -i));
    }
  }
}

TEST(PlauReset, ScaleFactorsAreRunningProductsOfTheReciprocalRadius) {
  const std::vector<std::pair<int, dpc>> a = {{-2, dpc(0.3, 0.1)}, {-1, -0.7}, {0, 0.2}, {1, 1.1},
                                              {2, dpc(0.0, -0.4)}, {5, 0.05}};
  const auto f = [&](lcx t) { return series(a, t); };
  // At this radius the running product first differs from the rounded power (1/r)^i at i = 4.
  const int nf = 60;
  const double r = r_cube;
  const double ri = 1.0 / r;

  auto z = samples(nf, r, f);
  eqa::array<double, 1> t(20);
  plau::tay_reset(nf, 20, z, r, t);
  // The checks use EXPECT_EQ, so the routine must build the scale (1/r)^i as this same running
  // product of 1/r. A single pow call could differ from it in the last bit.
  double rp = 1.0;
  for (int i = 1; i <= 20; ++i) {
    rp = rp * ri;
    EXPECT_EQ(t(i), rp * z(i).real()) << i;
  }

  // The previous call overwrote z with its transform, so the samples are taken again before each
  // further call.
  z = samples(nf, r, f);
  eqa::array<dpc, 1> t0({0, 6});
  // Captures the deprecation line that ctay0_reset writes, so it does not reach the test output.
  testing::internal::CaptureStdout();
  plau::ctay0_reset(nf, 6, z, r, t0);
  testing::internal::GetCapturedStdout();
  rp = 1.0;
  for (int i = 0; i <= 6; ++i) {
    EXPECT_EQ(t0(i), rp * z(i)) << i;  // bin 0 unscaled
    rp = rp * ri;
  }

  z = samples(nf, r, f);
  eqa::array<dpc, 1> l({-2, 6});
  plau::clau_reset(nf, -2, 6, z, r, l);
  rp = r * r;  // r^(-lco)
  for (int i = -2; i <= 6; ++i) {
    // Negative powers sit in the top bins. For example, i = -2 with nf = 60 reads bin 58.
    EXPECT_EQ(l(i), rp * z((i + nf) % nf)) << i;
    rp = rp * ri;
  }
}

TEST(PlauReset, ConstantTermIsKeptOrDroppedAndMeasured) {
  const double c = 0.375;
  const std::vector<std::pair<int, dpc>> a = {{0, c}, {1, 0.5}, {2, -0.25}, {3, 0.125}};
  const auto f = [&](lcx t) { return series(a, t); };
  const int nf = 240;

  auto z = samples(nf, r_cube, f);
  eqa::array<double, 1> co0({0, 3});
  double norm0 = -1;
  testing::internal::CaptureStdout();
  // tay0_resetx keeps bin 0, so the constant c is returned as co0(0) and not counted in the norm.
  plau::tay0_resetx(nf, 3, z, r_cube, co0, norm0);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(co0(0), c, 1e-15);
  EXPECT_NEAR(co0(1), 0.5, 1e-15);
  EXPECT_NEAR(co0(2), -0.25, 1e-15);
  EXPECT_NEAR(co0(3), 0.125, 1e-15);
  EXPECT_LT(norm0, 1e-15);

  z = samples(nf, r_cube, f);
  eqa::array<double, 1> co(3);
  double norm = -1;
  // tay_resetx drops bin 0, so the constant falls into the norm's numerator.
  plau::tay_resetx(nf, 3, z, r_cube, co, norm);
  EXPECT_NEAR(co(1), 0.5, 1e-15);
  EXPECT_NEAR(co(2), -0.25, 1e-15);
  EXPECT_NEAR(co(3), 0.125, 1e-15);
  // The dropped constant is what falls where no coefficient is expected.
  const double kept = std::max({0.5 * r_cube, 0.25 * r_cube * r_cube, 0.125 * r_cube * r_cube * r_cube});
  // The largest kept term is 0.5 r_cube, about 0.4247. The norm is then about 0.375 / 0.4247,
  // roughly 0.883.
  EXPECT_NEAR(norm, c / kept, 1e-14);
}

TEST(PlauReset, ComplexTaylorCoefficients) {
  const dpc c(0.25, -0.5);
  const std::vector<std::pair<int, dpc>> a = {{0, c}, {1, dpc(0.5, 0.2)}, {2, dpc(-0.1, 0.3)}, {4, dpc(0.0, 0.6)}};
  const auto f = [&](lcx t) { return series(a, t); };
  const int nf = 48;
  // The radius is above 1, so bin k holds a(k) r^k, which grows with k. Power 4 then gives the
  // largest kept bin.
  const double r = 1.25;

  auto z = samples(nf, r, f);
  eqa::array<dpc, 1> co(4);
  double norm = -1;
  plau::ctay_resetx(nf, 4, z, r, co, norm);
  // Power 3 does not occur in the series, so its expected coefficient is zero.
  const dpc want[] = {dpc(0.5, 0.2), dpc(-0.1, 0.3), dpc(0.0), dpc(0.0, 0.6)};
  for (int i = 1; i <= 4; ++i) EXPECT_LT(std::abs(co(i) - want[i - 1]), 1e-15) << i;
  // Largest part of a dropped bin (bin 0 = c) over largest part of a kept one (0.6 r^4).
  EXPECT_NEAR(norm, 0.5 / (0.6 * r * r * r * r), 1e-14);

  z = samples(nf, r, f);
  eqa::array<dpc, 1> co0({0, 4});
  testing::internal::CaptureStdout();
  plau::ctay0_reset(nf, 4, z, r, co0);
  testing::internal::GetCapturedStdout();
  // The constant term comes back only from the member that keeps bin 0.
  EXPECT_LT(std::abs(co0(0) - c), 1e-15);
  for (int i = 1; i <= 4; ++i) EXPECT_LT(std::abs(co0(i) - want[i - 1]), 1e-15) << i;
}

TEST(PlauReset, LaurentCoefficientsFromTheBinsAboveHalf) {
  const int nf = 240;
  {
    // 1/z: co(-1) = 1 from bin nf-1 scaled by r, all others 0.
    auto z = samples(nf, r_cube, [](lcx t) { return lcx(1) / t; });
    eqa::array<double, 1> co({-1, 5});
    plau::lau_reset(nf, -1, 5, z, r_cube, co);
    EXPECT_NEAR(co(-1), 1.0, 1e-15);
    for (int i = 0; i <= 5; ++i) EXPECT_NEAR(co(i), 0.0, 1e-15) << i;
  }
  const std::vector<std::pair<int, dpc>> a = {{-3, dpc(0.2, -0.1)}, {-1, dpc(0.9, 0.0)}, {0, dpc(-0.3, 0.4)},
                                              {1, dpc(0.5, 0.5)},   {2, dpc(0.0, -0.8)}, {4, dpc(0.1, 0.0)}};
  const auto f = [&](lcx t) { return series(a, t); };
  auto want = [&](int i) {
    for (const auto& [k, c] : a)
      if (k == i) return c;
    return dpc(0.0);
  };
  // The series includes power -3 but not -4. co(-4) must therefore come out zero from bin nf-4.
  auto z = samples(nf, 0.9, f);
  eqa::array<dpc, 1> cl({-4, 5});
  plau::clau_reset(nf, -4, 5, z, 0.9, cl);
  for (int i = -4; i <= 5; ++i) EXPECT_LT(std::abs(cl(i) - want(i)), 2e-15) << i;

  z = samples(nf, 0.9, f);
  eqa::array<double, 1> rco({-4, 5}), qco({-4, 5});
  double norm = -1;
  // The split member returns the real and imaginary parts of the complex result. Equality is
  // checked exactly, so both must do the same arithmetic.
  plau::lau2_resetx(nf, -4, 5, z, 0.9, rco, qco, norm);
  for (int i = -4; i <= 5; ++i) {
    EXPECT_EQ(rco(i), cl(i).real()) << i;
    EXPECT_EQ(qco(i), cl(i).imag()) << i;
  }
  EXPECT_LT(norm, 1e-14);

  z = samples(nf, 0.9, f);
  eqa::array<double, 1> lr({-4, 5});
  // The real Laurent member keeps only the real parts. These match the complex member's real parts
  // exactly.
  plau::lau_reset(nf, -4, 5, z, 0.9, lr);
  for (int i = -4; i <= 5; ++i) EXPECT_EQ(lr(i), cl(i).real()) << i;
}

TEST(PlauReset, LowestPowerMinusNfAliasesBinZero) {
  // Samples of 1: bin 0 = 1 carries both the power 0 and, scaled by r^nf, the power -nf.
  const int nf = 12;
  const double r = 0.8;
  auto z = samples(nf, r, [](lcx) { return lcx(1); });
  eqa::array<double, 1> co({-nf, nf - 1});
  // With lco = -nf the negative powers use bins nf-1 down to 0. Bin 0 is therefore read twice.
  plau::lau_reset(nf, -nf, nf - 1, z, r, co);
  EXPECT_NEAR(co(0), 1.0, 1e-14);
  // The power -nf is bin 0 times r^nf. For r = 0.8 and nf = 12 that is about 0.0687.
  EXPECT_NEAR(co(-nf), std::pow(r, nf), 1e-14);
  for (int i = -nf + 1; i <= nf - 1; ++i) {
    if (i == 0) continue;
    EXPECT_NEAR(co(i), 0.0, 1e-14) << i;
  }
}

// ---- Deprecation lines -----------------------------------------------------------------------

TEST(PlauReset, EachTay0ResetCallWritesItsLineAndLauResetIsSilent) {
  const std::vector<std::pair<int, dpc>> a = {{0, 0.75}, {1, -0.5}, {2, 0.25}};
  const auto f = [&](lcx t) { return series(a, t); };
  const int nf = 16;
  eqa::array<double, 1> r0({0, 2}), l0({0, 2});
  eqa::array<dpc, 1> c0({0, 2});
  // Left uninitialised because each resetx call writes it.
  double norm;
  testing::internal::CaptureStdout();
  auto z = samples(nf, 0.5, f);
  plau::tay0_reset(nf, 2, z, 0.5, r0);
  z = samples(nf, 0.5, f);
  plau::tay0_resetx(nf, 2, z, 0.5, r0, norm);
  z = samples(nf, 0.5, f);
  plau::ctay0_reset(nf, 2, z, 0.5, c0);
  z = samples(nf, 0.5, f);
  plau::ctay0_resetx(nf, 2, z, 0.5, c0, norm);
  // Flushes so that every line written reaches the capture before it is read back.
  std::cout.flush();
  // All four tay0 variants write this same line, each naming tay0_reset.
  const std::string line = " In tay0_reset; deprecated routine; use lau_reset and add 0 arg\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line + line + line);

  testing::internal::CaptureStdout();
  z = samples(nf, 0.5, f);
  plau::lau_reset(nf, 0, 2, z, 0.5, l0);
  std::cout.flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // lau_reset with lco = 0 returns exactly what tay0_reset returned, coefficient for coefficient.
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(l0(i), r0(i)) << i;
}

// ---- Quality norms ---------------------------------------------------------------------------

// The norm table, read off the bins B(0:nf-1): the largest magnitude where no coefficient is
// expected over the largest kept one, an empty range counting as -huge.
struct Ranges {
  // Each pair is an inclusive range of bin indices. A range with lo > hi adds nothing.
  std::vector<std::pair<int, int>> re, im;  // index ranges of real parts and imaginary parts
};
double table_max(const std::vector<dpc>& b, const Ranges& g) {
  // Starting at -huge means a table whose ranges are all empty returns -huge.
  double m = -huge;
  for (auto [lo, hi] : g.re)
    for (int i = lo; i <= hi; ++i) m = std::max(m, std::abs(b[i].real()));
  for (auto [lo, hi] : g.im)
    for (int i = lo; i <= hi; ++i) m = std::max(m, std::abs(b[i].imag()));
  return m;
}

struct NormMember {
  const char* name;
  bool laurent;
  // Denominator and numerator ranges for nf, lco, nco.
  std::function<Ranges(int, int, int)> kept, stray;
  // Each member is run with radius 1.0, so its bins are compared unscaled with the table built
  // from b.
  std::function<double(int, int, int, eqa::view<dpc, 1>)> run;
};

std::vector<NormMember> norm_members() {
  using V = eqa::view<dpc, 1>;
  std::vector<NormMember> m;
  m.push_back({"tay_resetx", false,
               [](int, int, int n) { return Ranges{{{1, n}}, {}}; },
               [](int nf, int, int n) { return Ranges{{{0, 0}, {nf - n, nf - 1}}, {{0, n}, {nf - n, nf - 1}}}; },
               [](int nf, int, int n, V z) {
                 eqa::array<double, 1> co(n);
                 double x;
                 plau::tay_resetx(nf, n, z, 1.0, co, x);
                 return x;
               }});
  m.push_back({"tay0_resetx", false,
               [](int, int, int n) { return Ranges{{{0, n}}, {}}; },
               [](int nf, int, int n) { return Ranges{{{nf - n, nf - 1}}, {{0, n}, {nf - n, nf - 1}}}; },
               [](int nf, int, int n, V z) {
                 eqa::array<double, 1> co({0, n});
                 double x;
                 testing::internal::CaptureStdout();
                 plau::tay0_resetx(nf, n, z, 1.0, co, x);
                 testing::internal::GetCapturedStdout();
                 return x;
               }});
  m.push_back({"ctay_resetx", false,
               [](int, int, int n) { return Ranges{{{1, n}}, {{1, n}}}; },
               [](int nf, int, int n) { return Ranges{{{0, 0}, {nf - n, nf - 1}}, {{0, 0}, {nf - n, nf - 1}}}; },
               [](int nf, int, int n, V z) {
                 eqa::array<dpc, 1> co(n);
                 double x;
                 plau::ctay_resetx(nf, n, z, 1.0, co, x);
                 return x;
               }});
  m.push_back({"ctay0_resetx", false,
               [](int, int, int n) { return Ranges{{{0, n}}, {{0, n}}}; },
               [](int nf, int, int n) { return Ranges{{{nf - n, nf - 1}}, {{nf - n, nf - 1}}}; },
               [](int nf, int, int n, V z) {
                 eqa::array<dpc, 1> co({0, n});
                 double x;
                 testing::internal::CaptureStdout();
                 plau::ctay0_resetx(nf, n, z, 1.0, co, x);
                 testing::internal::GetCapturedStdout();
                 return x;
               }});
  m.push_back({"lau_resetx", true,
               [](int nf, int l, int n) { return Ranges{{{0, n}, {nf + l, nf - 1}}, {}}; },
               [](int nf, int l, int n) {
                 // With nf = 12, l = -2 and n = 3, the real stray range is bin 9 alone. It is the
                 // bin between the top n bins and the bins of the negative powers.
                 return Ranges{{{nf - n, nf + std::min(0, l) - 1}}, {{0, n}, {nf - n, nf - 1}}};
               },
               [](int nf, int l, int n, V z) {
                 eqa::array<double, 1> co({l, n});
                 double x;
                 plau::lau_resetx(nf, l, n, z, 1.0, co, x);
                 return x;
               }});
  // Shared by the complex and split members, whose kept ranges take both parts of the same bins.
  const auto both_kept = [](int nf, int l, int n) {
    return Ranges{{{0, n}, {nf + l, nf - 1}}, {{0, n}, {nf + l, nf - 1}}};
  };
  const auto both_stray = [](int nf, int l, int n) {
    return Ranges{{{nf - n, nf + std::min(0, l) - 1}}, {{nf - n, nf + std::min(0, l) - 1}}};
  };
  m.push_back({"clau_resetx", true, both_kept, both_stray, [](int nf, int l, int n, V z) {
                 eqa::array<dpc, 1> co({l, n});
                 double x;
                 plau::clau_resetx(nf, l, n, z, 1.0, co, x);
                 return x;
               }});
  m.push_back({"lau2_resetx", true, both_kept, both_stray, [](int nf, int l, int n, V z) {
                 eqa::array<double, 1> rco({l, n}), qco({l, n});
                 double x;
                 plau::lau2_resetx(nf, l, n, z, 1.0, rco, qco, x);
                 return x;
               }});
  return m;
}

// Samples whose transform is b: the synthesis sum, in long double.
eqa::array<dpc, 1> with_bins(const std::vector<dpc>& b) {
  const int nf = static_cast<int>(b.size());
  eqa::array<dpc, 1> z({0, nf - 1});
  for (int j = 0; j < nf; ++j) {
    lcx s = 0;
    for (int k = 0; k < nf; ++k) {
      // Reducing j*k modulo nf keeps the angle within one turn before cos and sin are taken. For
      // example, j = k = 11 with nf = 12 gives 121 mod 12 = 1.
      const long double t = two_pi * ((j * k) % nf) / nf;
      s += lcx(b[k].real(), b[k].imag()) * lcx(std::cos(t), std::sin(t));
    }
    z(j) = dpc(static_cast<double>(s.real()), static_cast<double>(s.imag()));
  }
  return z;
}

TEST(PlauReset, QualityNormsFollowTheirTables) {
  // A low background in every bin and one spike, moved through every bin and both parts, so
  // that each range of each table decides the norm in some case.
  const int nf = 12, lco = -2, nco = 3;
  for (const NormMember& mem : norm_members()) {
    // Spikes 0..nf-1 add 1 to a real part. Spikes nf..2nf-1 add -i to an imaginary part.
    for (int spike = 0; spike < 2 * nf; ++spike) {
      SCOPED_TRACE(testing::Message() << mem.name << " spike " << spike);
      std::vector<dpc> b(nf);
      // The sine and cosine of these arguments never vanish, so every bin has a non-zero
      // background. No range maximum can be zero.
      for (int k = 0; k < nf; ++k) b[k] = dpc(0.01 * std::sin(k + 1.0), 0.01 * std::cos(2.0 * k + 0.5));
      b[spike % nf] += spike < nf ? dpc(1.0, 0.0) : dpc(0.0, -1.0);
      auto z = with_bins(b);
      // Taylor members get lco = 0, so their tables depend only on nf and nco.
      const int l = mem.laurent ? lco : 0;
      const double want = table_max(b, mem.stray(nf, l, nco)) / table_max(b, mem.kept(nf, l, nco));
      // The tolerance is relative to the expected norm, whose size depends on where the spike
      // falls.
      EXPECT_NEAR(mem.run(nf, l, nco, z), want, 1e-13 * std::abs(want));
    }
  }
}

TEST(PlauReset, EmptyNormRangesCountAsTheMostNegativeDouble) {
  // nco = 0 leaves tay_resetx without kept coefficients, and clau_resetx with lco = nco = 0
  // without a range where none is expected.
  const std::vector<dpc> b = {dpc(2.0, -0.25), dpc(0.1, 0.2), dpc(-0.3, 0.05), dpc(0.02, 0.4)};
  auto z = with_bins(b);
  // A zero-length coefficient array to match nco = 0.
  eqa::array<double, 1> co(0);
  double norm;
  plau::tay_resetx(4, 0, z, 1.0, co, norm);
  // The kept range 1..0 is empty, so the denominator is -huge. The numerator is bin 0's larger
  // part, and the norm is small and negative.
  EXPECT_EQ(norm, std::max(std::abs(z(0).imag()), std::abs(z(0).real())) / -huge);
  EXPECT_LT(norm, 0.0);

  z = with_bins(b);
  eqa::array<dpc, 1> cl({0, 0});
  // The stray range runs from nf to nf-1 and is empty, so the numerator is -huge over bin 0's
  // larger part.
  plau::clau_resetx(4, 0, 0, z, 1.0, cl, norm);
  EXPECT_EQ(norm, -huge / std::max(std::abs(z(0).real()), std::abs(z(0).imag())));
}

TEST(PlauReset, GenericNamesForwardToTheirMembers) {
  const std::vector<std::pair<int, dpc>> a = {{-1, dpc(0.2, 0.1)}, {1, dpc(0.5, -0.3)}, {2, 0.25}};
  const auto f = [&](lcx t) { return series(a, t); };
  const int nf = 30;
  const double r = 0.9;
  eqa::array<dpc, 1> g(2), s(2);
  double ng, ns;
  auto z = samples(nf, r, f);
  // The generic name with a complex array and a norm argument must give bit-identical results to
  // ctay_resetx.
  plau::tay_reset(nf, 2, z, r, g, ng);
  z = samples(nf, r, f);
  plau::ctay_resetx(nf, 2, z, r, s, ns);
  EXPECT_EQ(ng, ns);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(g(i), s(i));

  eqa::array<double, 1> gr({-1, 2}), gq({-1, 2}), sr({-1, 2}), sq({-1, 2});
  z = samples(nf, r, f);
  // The generic name with two real arrays and a norm argument must match lau2_resetx exactly.
  plau::lau_reset(nf, -1, 2, z, r, gr, gq, ng);
  z = samples(nf, r, f);
  plau::lau2_resetx(nf, -1, 2, z, r, sr, sq, ns);
  EXPECT_EQ(ng, ns);
  for (int i = -1; i <= 2; ++i) {
    EXPECT_EQ(gr(i), sr(i));
    EXPECT_EQ(gq(i), sq(i));
  }
}

// ---- Stops -----------------------------------------------------------------------------------

TEST(PlauDeathTest, CoefficientRangeOutsideTheSamplesStops) {
  const int nf = 12;
  eqa::array<dpc, 1> z({0, nf - 1});
  // r0 and rh reach nco = nf. rl reaches lco = -nf - 1, one below the lowest allowed power.
  eqa::array<double, 1> r1(nf), r0({0, nf}), rl({-nf - 1, 0}), rh({0, nf});
  eqa::array<dpc, 1> c1(nf);
  double norm;
  const auto code = testing::ExitedWithCode(1);
  EXPECT_EXIT(plau::tay_reset(nf, nf, z, 1.0, r1), code, "In tay_reset; nco must be < nf\n$");
  // The complex member stops with the same message as tay_reset, naming tay_reset.
  EXPECT_EXIT(plau::ctay_resetx(nf, nf, z, 1.0, c1, norm), code, "In tay_reset; nco must be < nf\n$");
  EXPECT_EXIT(plau::tay0_reset(nf, nf, z, 1.0, r0), code, "In tay0_reset; nco must be < nf\n$");
  EXPECT_EXIT(plau::lau_reset(nf, 0, nf, z, 1.0, rh), code, "In lau_reset; nco must be < nf\n$");
  EXPECT_EXIT(plau::lau_resetx(nf, -nf - 1, 0, z, 1.0, rl, norm), code, "In lau_reset; lco must be >= -nf\n$");
  // The split member's stop names lau_reset.
  EXPECT_EXIT(plau::lau2_reset(nf, -nf - 1, 0, z, 1.0, rl, rl), code, "In lau_reset; lco must be >= -nf\n$");
}

TEST(PlauDeathTest, BadPeriodIsRefusedByTheTransformFirst) {
  eqa::array<dpc, 1> z({0, 16});
  // nco = 20 would also break nco < nf. The expected message therefore shows that the period of 17
  // is checked before the coefficient range.
  eqa::array<double, 1> co(20);
  EXPECT_EXIT(plau::tay_reset(17, 20, z, 1.0, co), testing::ExitedWithCode(1),
              "prime factors of fft period are not only 2, 3, 5, 7, 11, 13\n$");
}

}  // namespace
