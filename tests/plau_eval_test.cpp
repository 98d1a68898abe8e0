// Series evaluation: values and derivatives of the Laurent, Taylor and s-fold members against
// direct sums in long double, closed-form exact examples, which coefficients are read, the
// deprecation lines, and the stops.
#include "plau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "eqa_stop.h"

namespace {

using plau::dpc;
using lcx = std::complex<long double>;

// Written into coefficient entries a series must not read, so that any read turns the result into
// NaN.
const double nan = std::numeric_limits<double>::quiet_NaN();

// A coefficient table c(lo:hi) with every entry known, and a direct evaluation in long double:
// value, first and second derivative of sum_k c(k) z^k over the powers k in `use`.
struct Direct {
  // The value and first and second derivatives of the series, summed in long double.
  lcx w{0}, wd{0}, wdd{0};
  // Sums of the magnitudes of the terms of w, wd and wdd: the yardsticks of their rounding.
  long double sw = 0, swd = 0, swdd = 0;
};

// Integer power by repeated multiplication. A negative k multiplies the reciprocal |k| times, and
// k = 0 gives 1. Example: k = -2 gives (1/z)(1/z). The argument must be nonzero for negative k.
lcx lpow(lcx z, int k) {
  lcx p = 1;
  const lcx b = k < 0 ? lcx(1) / z : z;
  for (int j = 0; j < std::abs(k); ++j) p *= b;
  return p;
}

// For each term (k, c), adds c z^k, k c z^(k-1) and k(k-1) c z^(k-2). For k = 0 or 1 the factors k
// or k-1 are zero, so the term drops out even though a negative power of z is still formed.
Direct direct(const std::vector<std::pair<int, dpc>>& terms, dpc z) {
  Direct d;
  const lcx zl(z.real(), z.imag());
  for (const auto& [k, c] : terms) {
    const lcx cl(c.real(), c.imag());
    const long double kl = k;
    d.w += cl * lpow(zl, k);
    d.wd += kl * cl * lpow(zl, k - 1);
    d.wdd += kl * (kl - 1) * cl * lpow(zl, k - 2);
    d.sw += std::abs(cl * lpow(zl, k));
    d.swd += std::abs(kl * cl * lpow(zl, k - 1));
    d.swdd += std::abs(kl * (kl - 1) * cl * lpow(zl, k - 2));
  }
  return d;
}

// The error bound scales with the sum of term magnitudes, not with the result. A sum that cancels,
// such as an exact 0, therefore still gets a rounding allowance that fits the sizes of its terms.
void expect_near(dpc got, lcx want, long double scale, const char* what) {
  SCOPED_TRACE(what);
  const long double err = std::abs(lcx(got.real(), got.imag()) - want);
  EXPECT_LE(err, 1e-15L * scale) << "got " << got.real() << " " << got.imag();
}

// Coefficients with irregular magnitudes and signs, real and complex.
double rc(int k) { return std::sin(1.3 * k + 0.4) * (1.0 + 0.25 * k); }
// The imaginary parts come from a different formula than the real parts, so the two parts are
// unrelated.
dpc cc(int k) { return dpc(rc(k), std::cos(0.7 * k - 0.2)); }

// Points inside and outside the unit circle; 1.3 + 0.2i has modulus above 1. All are nonzero, so
// negative powers exist.
const dpc points[] = {dpc(0.6, 0.3), dpc(-0.8, 0.45), dpc(0.1, -0.95), dpc(1.3, 0.2), dpc(-0.35, -0.25)};

// ---- Laurent members ----------------------------------------------------------------------

TEST(PlauEval, LaurentMembersMatchDirectSums) {
  struct Case {
    int m, n;
  };
  // Every case keeps m <= 1 and n >= 0, the two bounds the stop tests below enforce. They cover a
  // negative lower bound, a series with n = 0, and a single term.
  const Case cases[] = {{-3, 5}, {0, 4}, {1, 6}, {-2, 0}, {1, 1}, {-1, 3}};
  for (const Case& c : cases) {
    // Arrays indexed m..n. fr and fq are the real and imaginary parts of fc, so the split form can
    // be compared with the complex one.
    eqa::array<double, 1> fr({c.m, c.n});
    eqa::array<double, 1> fq({c.m, c.n});
    eqa::array<dpc, 1> fc({c.m, c.n});
    std::vector<std::pair<int, dpc>> real_terms, cplx_terms;
    for (int k = c.m; k <= c.n; ++k) {
      fr(k) = rc(k);
      fq(k) = cc(k).imag();
      fc(k) = cc(k);
      real_terms.push_back({k, dpc(rc(k), 0.0)});
      cplx_terms.push_back({k, cc(k)});
    }
    for (dpc z : points) {
      SCOPED_TRACE(testing::Message() << "m=" << c.m << " n=" << c.n << " z=" << z);
      const Direct dr = direct(real_terms, z), dc = direct(cplx_terms, z);
      dpc w, w1, wd1, w2, wd2, wdd2;
      // Each member, from value only to second derivative, is checked against the same long double
      // sums.
      plau::lau(c.m, c.n, fr, z, w);
      plau::laud(c.m, c.n, fr, z, w1, wd1);
      plau::laudd(c.m, c.n, fr, z, w2, wd2, wdd2);
      expect_near(w, dr.w, dr.sw, "lau w");
      expect_near(w1, dr.w, dr.sw, "laud w");
      expect_near(wd1, dr.wd, dr.swd, "laud wd");
      expect_near(w2, dr.w, dr.sw, "laudd w");
      expect_near(wd2, dr.wd, dr.swd, "laudd wd");
      expect_near(wdd2, dr.wdd, dr.swdd, "laudd wdd");

      plau::clau(c.m, c.n, fc, z, w);
      plau::claud(c.m, c.n, fc, z, w1, wd1);
      plau::claudd(c.m, c.n, fc, z, w2, wd2, wdd2);
      expect_near(w, dc.w, dc.sw, "clau w");
      expect_near(w1, dc.w, dc.sw, "claud w");
      expect_near(wd1, dc.wd, dc.swd, "claud wd");
      expect_near(w2, dc.w, dc.sw, "claudd w");
      expect_near(wd2, dc.wd, dc.swd, "claudd wd");
      expect_near(wdd2, dc.wdd, dc.swdd, "claudd wdd");

      // The split form is the complex form with the coefficient parts apart: the same
      // operations, so the same bits.
      dpc v, v1, vd1, v2, vd2, vdd2;
      // lau2 with (fr, fq) describes the same coefficients as clau with fc. It must give
      // bit-identical results, checked with EXPECT_EQ.
      plau::lau2(c.m, c.n, fr, fq, z, v);
      plau::lau2d(c.m, c.n, fr, fq, z, v1, vd1);
      plau::lau2dd(c.m, c.n, fr, fq, z, v2, vd2, vdd2);
      EXPECT_EQ(v, w);
      EXPECT_EQ(v1, w1);
      EXPECT_EQ(vd1, wd1);
      EXPECT_EQ(v2, w2);
      EXPECT_EQ(vd2, wd2);
      EXPECT_EQ(vdd2, wdd2);
    }
  }
}

TEST(PlauEval, LaurentExampleAtIExactly) {
  // fco(-1..1) = (1, 0, 1) at z = i: w = -i + i = 0, wd = 1 - 1/z^2 = 2, wdd = 2/z^3 = 2i.
  eqa::array<double, 1> f({-1, 1});
  f(-1) = 1.0;
  f(0) = 0.0;
  f(1) = 1.0;
  const dpc z(0.0, 1.0);
  dpc w, wd, wdd;
  // Exact equality is expected because every term at z = i is a small integer times a power of i,
  // and all of these are representable exactly.
  plau::laudd(-1, 1, f, z, w, wd, wdd);
  EXPECT_EQ(w, dpc(0.0, 0.0));
  EXPECT_EQ(wd, dpc(2.0, 0.0));
  EXPECT_EQ(wdd, dpc(0.0, 2.0));
  plau::laud(-1, 1, f, z, w, wd);
  EXPECT_EQ(w, dpc(0.0, 0.0));
  EXPECT_EQ(wd, dpc(2.0, 0.0));
}

TEST(PlauEval, SquareAndItsDerivativesExactly) {
  // aco(1:2) = (0, 1): w = z^2, wd = 2z, wdd = 2 at any z.
  eqa::array<double, 1> a(2);
  a(1) = 0.0;
  a(2) = 1.0;
  for (dpc z : points) {
    SCOPED_TRACE(z);
    dpc w, wd, wdd;
    // Compared bit for bit against the direct products z*z and 2.0*z.
    plau::taydd(2, a, z, w, wd, wdd);
    EXPECT_EQ(w, z * z);
    EXPECT_EQ(wd, 2.0 * z);
    EXPECT_EQ(wdd, dpc(2.0, 0.0));
  }
}

// The table spans -1..4 but the series uses 1..3. Entries 4, 0 and -1 are NaN.
TEST(PlauEval, CoefficientsOutsideTheRangeAreNeverRead) {
  // A NaN in an entry the series does not use would make every result NaN.
  eqa::array<double, 1> a({-1, 4});
  a.fill(nan);
  a(1) = 0.5;
  a(2) = -1.5;
  a(3) = 0.25;
  const dpc z(0.3, -0.7);
  dpc w, wd, wdd;
  // a.v() is passed where the array itself is passed elsewhere.
  plau::laudd(1, 3, a.v(), z, w, wd, wdd);  // m = 1: fco(0) and fco(-1) are not read
  const dpc want = 0.5 * z + -1.5 * (z * z) + 0.25 * (z * z * z);
  EXPECT_NEAR(std::abs(w - want), 0.0, 1e-15);
  // Only checked for NaN, since reading any NaN entry would spread into every output.
  EXPECT_FALSE(std::isnan(wd.real()) || std::isnan(wdd.real()));
  // tayd with n = 3 covers the same powers 1..3, so it must reach the same value.
  plau::tayd(3, a.v(), z, w, wd);
  EXPECT_NEAR(std::abs(w - want), 0.0, 1e-15);
}

TEST(PlauEval, EmptySeriesGivesZero) {
  // A size of 0 makes an empty array.
  eqa::array<double, 1> a(0);
  eqa::array<dpc, 1> c(0);
  const dpc z(0.4, 0.9);
  // Starting values of 9 show that the outputs are overwritten with zero, not left untouched.
  dpc w(9.0), wd(9.0), wdd(9.0);
  plau::taydd(0, a, z, w, wd, wdd);
  EXPECT_EQ(w, dpc(0.0));
  EXPECT_EQ(wd, dpc(0.0));
  EXPECT_EQ(wdd, dpc(0.0));
  w = wd = wdd = 9.0;
  // m = 1 with n = 0 is an empty range. It still satisfies m <= 1 and n >= 0, so it gives zero
  // instead of stopping.
  plau::claudd(1, 0, c, z, w, wd, wdd);
  EXPECT_EQ(w, dpc(0.0));
  EXPECT_EQ(wd, dpc(0.0));
  EXPECT_EQ(wdd, dpc(0.0));
}

TEST(PlauEval, ConstantTermIsAddedBeforeThePositivePowers) {
  // 1 + u + u with u = 2^-53: adding from the constant term, each u rounds away (ties to even),
  // while u + u + 1 would give 1 + 2^-52.
  const double u = std::ldexp(1.0, -53);
  eqa::array<double, 1> a({0, 2});
  a(0) = 1.0;
  a(1) = u;
  a(2) = u;
  dpc w;
  plau::lau(0, 2, a, dpc(1.0, 0.0), w);
  EXPECT_EQ(w.real(), 1.0);
}

// Taylor members must match lau with m = 1, and tay0 members must match it with m = 0, bit for
// bit.
TEST(PlauEval, TaylorMembersAreLaurentWithLowerBoundOneOrZero) {
  eqa::array<double, 1> r1(6), r0({0, 6});
  eqa::array<dpc, 1> c1(6), c0({0, 6});
  for (int k = 0; k <= 6; ++k) {
    r0(k) = rc(k);
    c0(k) = cc(k);
    if (k >= 1) {
      r1(k) = rc(k);
      c1(k) = cc(k);
    }
  }
  const dpc z(-0.45, 0.6);
  dpc a, ad, add, b, bd, bdd;
  plau::taydd(6, r1, z, a, ad, add);
  plau::laudd(1, 6, r1, z, b, bd, bdd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  EXPECT_EQ(add, bdd);
  plau::ctaydd(6, c1, z, a, ad, add);
  plau::claudd(1, 6, c1, z, b, bd, bdd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  EXPECT_EQ(add, bdd);
  // Captures and discards the deprecation lines printed by tay0dd and ctay0d.
  testing::internal::CaptureStdout();
  plau::tay0dd(6, r0, z, a, ad, add);
  plau::laudd(0, 6, r0, z, b, bd, bdd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  EXPECT_EQ(add, bdd);
  plau::ctay0d(6, c0, z, a, ad);
  plau::claud(0, 6, c0, z, b, bd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  testing::internal::GetCapturedStdout();
}

// ---- Deprecation lines ------------------------------------------------------------------------

TEST(PlauEval, EveryDeprecatedCallWritesItsLineAndTay0sWritesNone) {
  eqa::array<double, 1> r({0, 3});
  eqa::array<dpc, 1> c({0, 3});
  for (int k = 0; k <= 3; ++k) {
    r(k) = rc(k);
    c(k) = cc(k);
  }
  const dpc z(0.2, 0.5);
  dpc w, wd, wdd, v, w0;
  testing::internal::CaptureStdout();
  plau::tay0(3, r, z, w0);
  plau::tay0d(3, r, z, w, wd);
  plau::tay0dd(3, r, z, w, wd, wdd);
  plau::ctay0(3, c, z, w);
  plau::ctay0d(3, c, z, w, wd);
  plau::ctay0dd(3, c, z, w, wd, wdd);
  // Flushed so buffered output reaches the capture before it is read.
  std::cout.flush();
  // The same line, with its leading space and the name tay0, is expected for each of the six
  // calls, the complex and derivative variants included.
  std::string line = " In tay0; deprecated routine: change name to lau and add 0 arg\n";
  std::string want;
  for (int i = 0; i < 6; ++i) want += line;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), want);

  testing::internal::CaptureStdout();
  // The s-fold tay0s family and lau must print nothing.
  plau::tay0s(3, 1, r, z, v);
  plau::tay0sd(3, 2, r, z, v, wd);
  plau::tay0sdd(3, 3, r, z, v, wd, wdd);
  plau::ctay0s(3, 1, c, z, v);
  plau::ctay0sd(3, 2, c, z, v, wd);
  plau::ctay0sdd(3, 3, c, z, v, wd, wdd);
  plau::lau(0, 3, r, z, v);
  std::cout.flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // v was last set by lau(0, 3). The first tay0 call must have produced the same bits.
  EXPECT_EQ(w0, v);  // after its line, tay0 evaluates as lau with m = 0
}

// ---- s-fold members --------------------------------------------------------------------------

// The residue-class terms of an s-fold series over aco(lo:n), lo = 1 (powers 1 + j s) or 0
// (powers j s), with the entries of other powers set to NaN so that reading one shows.
template <class T>
std::vector<std::pair<int, dpc>> sfold_fill(eqa::array<T, 1>& a, int lo, int n, int s, T (*coef)(int)) {
  // Keeps the powers k with (k - lo) divisible by s. Example: lo = 1, s = 3, n = 9 keeps 1, 4, 7;
  // lo = 0 keeps 0, 3, 6, 9. Every other entry is NaN, which for dpc means a NaN real part.
  std::vector<std::pair<int, dpc>> terms;
  for (int k = lo; k <= n; ++k) {
    if ((k - lo) % s == 0) {
      a(k) = coef(k);
      terms.push_back({k, dpc(coef(k))});
    } else {
      a(k) = T(nan);
    }
  }
  return terms;
}

TEST(PlauEval, SfoldMembersMatchDirectSumsAndReadOnlyTheirPowers) {
  struct Case {
    int n, s;
  };
  // s = 1 and 2 take their own branches in the derivative forms; s >= 3 the general one.
  const Case cases[] = {{5, 1}, {6, 2}, {5, 3}, {9, 4}, {12, 5}, {1, 3}, {3, 7}};
  for (const Case& c : cases) {
    eqa::array<double, 1> r1(c.n), r0({0, c.n});
    eqa::array<dpc, 1> c1(c.n), c0({0, c.n});
    const auto tr1 = sfold_fill(r1, 1, c.n, c.s, rc);
    const auto tr0 = sfold_fill(r0, 0, c.n, c.s, rc);
    const auto tc1 = sfold_fill(c1, 1, c.n, c.s, cc);
    const auto tc0 = sfold_fill(c0, 0, c.n, c.s, cc);
    for (dpc z : points) {
      SCOPED_TRACE(testing::Message() << "n=" << c.n << " s=" << c.s << " z=" << z);
      struct Member {
        const char* name;
        // The eqa arrays are passed where these functions take plau::rview or plau::cview.
        void (*v)(int, int, plau::rview, dpc, dpc&);
        void (*d)(int, int, plau::rview, dpc, dpc&, dpc&);
        void (*dd)(int, int, plau::rview, dpc, dpc&, dpc&, dpc&);
        const eqa::array<double, 1>* a;
        const std::vector<std::pair<int, dpc>>* terms;
      };
      struct CMember {
        const char* name;
        void (*v)(int, int, plau::cview, dpc, dpc&);
        void (*d)(int, int, plau::cview, dpc, dpc&, dpc&);
        void (*dd)(int, int, plau::cview, dpc, dpc&, dpc&, dpc&);
        const eqa::array<dpc, 1>* a;
        const std::vector<std::pair<int, dpc>>* terms;
      };
      // A generic lambda, so one check serves both the real and the complex families. All three
      // forms are compared with a single set of direct sums.
      auto check = [&](const char* name, auto v, auto d, auto dd, const auto& a, const auto& terms) {
        SCOPED_TRACE(name);
        const Direct want = direct(terms, z);
        dpc w, w1, wd1, w2, wd2, wdd2;
        v(c.n, c.s, a, z, w);
        d(c.n, c.s, a, z, w1, wd1);
        dd(c.n, c.s, a, z, w2, wd2, wdd2);
        expect_near(w, want.w, want.sw, "w");
        expect_near(w1, want.w, want.sw, "d: w");
        expect_near(wd1, want.wd, want.swd, "d: wd");
        expect_near(w2, want.w, want.sw, "dd: w");
        expect_near(wd2, want.wd, want.swd, "dd: wd");
        expect_near(wdd2, want.wdd, want.swdd, "dd: wdd");
      };
      const Member rm[] = {{"tays", plau::tays, plau::taysd, plau::taysdd, &r1, &tr1},
                           {"tay0s", plau::tay0s, plau::tay0sd, plau::tay0sdd, &r0, &tr0}};
      const CMember cm[] = {{"ctays", plau::ctays, plau::ctaysd, plau::ctaysdd, &c1, &tc1},
                            {"ctay0s", plau::ctay0s, plau::ctay0sd, plau::ctay0sdd, &c0, &tc0}};
      // Runs the 1-based and 0-based families, first real, then complex.
      for (const Member& m : rm) check(m.name, m.v, m.d, m.dd, *m.a, *m.terms);
      for (const CMember& m : cm) check(m.name, m.v, m.d, m.dd, *m.a, *m.terms);
    }
  }
}

TEST(PlauEval, OneFoldSeriesEqualsTheTaylorSeries) {
  eqa::array<double, 1> a(7);
  for (int k = 1; k <= 7; ++k) a(k) = rc(k);
  for (dpc z : points) {
    SCOPED_TRACE(z);
    dpc w, v;
    plau::tay(7, a, z, w);
    plau::tays(7, 1, a, z, v);
    // Agreement is required only within 1e-15 of 1 + |w|, not bit for bit.
    EXPECT_LE(std::abs(w - v), 1e-15 * (1.0 + std::abs(w)));
  }
}

// Overloads are chosen by argument count and type. Example: tay with a complex array, an s and
// three outputs must give the same bits as ctaysdd.
TEST(PlauEval, GenericNamesForwardToTheirMembers) {
  eqa::array<double, 1> r1(4), r0({0, 4}), q({-2, 3});
  eqa::array<dpc, 1> c1(4), c0({0, 4});
  for (int k = 0; k <= 4; ++k) {
    r0(k) = rc(k);
    c0(k) = cc(k);
    if (k >= 1) {
      r1(k) = rc(k);
      c1(k) = cc(k);
    }
  }
  // q holds imaginary parts for indices -2..3, to pair with p in the split-form overload.
  for (int k = -2; k <= 3; ++k) q(k) = cc(k).imag();
  eqa::array<double, 1> p({-2, 3});
  for (int k = -2; k <= 3; ++k) p(k) = rc(k);
  const dpc z(0.35, -0.55);
  dpc a, ad, add, b, bd, bdd;
  plau::tay(4, 2, c1, z, a, ad, add);
  plau::ctaysdd(4, 2, c1, z, b, bd, bdd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  EXPECT_EQ(add, bdd);
  plau::tay(4, r1, z, a, ad);
  plau::tayd(4, r1, z, b, bd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  // tay0 with an s argument resolves to the s-fold member, which prints no deprecation line.
  plau::tay0(4, 3, r0, z, a, ad);
  plau::tay0sd(4, 3, r0, z, b, bd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  plau::lau(-2, 3, p, q, z, a, ad, add);
  plau::lau2dd(-2, 3, p, q, z, b, bd, bdd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
  EXPECT_EQ(add, bdd);
  plau::lau(0, 4, c0, z, a, ad);
  plau::claud(0, 4, c0, z, b, bd);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ad, bd);
}

// ---- Stops -----------------------------------------------------------------------------------

TEST(PlauDeathTest, LaurentLowerBoundAboveOneStopsEveryMember) {
  eqa::array<double, 1> r({2, 4});
  eqa::array<dpc, 1> c({2, 4});
  const dpc z(0.5, 0.5);
  dpc w, wd, wdd;
  // The message names lau for every Laurent member, including the complex and split forms. The
  // trailing $ anchors the regex at the end of the output, and the process must exit with code 1.
  const std::string msg = "In lau; lower index bound of coefficient array must be <= 1\n$";
  EXPECT_EXIT(plau::lau(2, 4, r, z, w), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(plau::laudd(2, 4, r, z, w, wd, wdd), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(plau::claud(2, 4, c, z, w, wd), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(plau::lau2dd(2, 4, r, r, z, w, wd, wdd), testing::ExitedWithCode(1), msg);
}

TEST(PlauDeathTest, MissingConstantTermStops) {
  // m <= 0 reads fco(0), which an array fco(m:n) with n < 0 does not hold.
  eqa::array<double, 1> r({-2, -1});
  eqa::array<dpc, 1> c({-2, -1});
  eqa::array<double, 1> e({0, -1});
  const dpc z(0.5, 0.5);
  dpc w, wd;
  const std::string msg = "In lau; upper index bound of coefficient array must be >= 0\n$";
  EXPECT_EXIT(plau::lau(-2, -1, r, z, w), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(plau::claud(-2, -1, c, z, w, wd), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(plau::tay0(-1, e, z, w), testing::ExitedWithCode(1), msg);
}

TEST(PlauDeathTest, SfoldSeriesWithoutCoefficientsOrSymmetryStops) {
  eqa::array<double, 1> r0(0), rm({0, -1}), r4(4), r4z({0, 4});
  eqa::array<dpc, 1> c0(0);
  const dpc z(0.5, 0.5);
  dpc w, wd, wdd;
  // Complex s-fold members report under tays or tay0s as well. Each call breaks only one of the
  // two conditions, n >= 1 or s >= 1.
  const std::string tays_n = "In tays; number of coefficients must be >= 1\n$";
  const std::string tays_s = "In tays; symmetry order must be >= 1\n$";
  const std::string tay0s_n = "In tay0s; number of coefficients must be >= 1\n$";
  const std::string tay0s_s = "In tay0s; symmetry order must be >= 1\n$";
  EXPECT_EXIT(plau::tays(0, 2, r0, z, w), testing::ExitedWithCode(1), tays_n);
  EXPECT_EXIT(plau::ctaysdd(0, 1, c0, z, w, wd, wdd), testing::ExitedWithCode(1), tays_n);
  EXPECT_EXIT(plau::taysd(4, 0, r4, z, w, wd), testing::ExitedWithCode(1), tays_s);
  EXPECT_EXIT(plau::tays(4, -2, r4, z, w), testing::ExitedWithCode(1), tays_s);
  EXPECT_EXIT(plau::tay0s(-1, 2, rm, z, w), testing::ExitedWithCode(1), tay0s_n);
  EXPECT_EXIT(plau::tay0sdd(4, 0, r4z, z, w, wd, wdd), testing::ExitedWithCode(1), tay0s_s);
}

}  // namespace
