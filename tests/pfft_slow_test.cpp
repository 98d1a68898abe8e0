// Direct (slow) transforms of any period and evaluation of spectra between their samples,
// against direct sums in long double, the fast transforms and closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "eqa_array.h"
#include "eqa_stop.h"
#include "pfft.h"

namespace {

using ld = long double;
using cld = std::complex<long double>;

constexpr ld kPi = 3.14159265358979323846264338327950288L;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Random complex values with parts in [-1, 1) that are exact in float.
std::vector<cld> random_sequence(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(-(1 << 20), (1 << 20) - 1);
  std::vector<cld> v;
  for (int i = 0; i < n; ++i) {
    const ld re = std::ldexp(static_cast<ld>(d(gen)), -20);
    v.emplace_back(re, std::ldexp(static_cast<ld>(d(gen)), -20));
  }
  return v;
}

// A sequence as split arrays (0:n-1) of one precision, and back.
template <class T>
struct split {
  eqa::array<T, 1> r, q;
  explicit split(const std::vector<cld>& x)
      : r(eqa::bounds{0, static_cast<int>(x.size()) - 1}), q(eqa::bounds{0, static_cast<int>(x.size()) - 1}) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      r(static_cast<int>(i)) = static_cast<T>(x[i].real());
      q(static_cast<int>(i)) = static_cast<T>(x[i].imag());
    }
  }
  std::vector<cld> values() const {
    std::vector<cld> v;
    for (int i = 0; i < static_cast<int>(r.size()); ++i) v.emplace_back(r(i), q(i));
    return v;
  }
};

// sum_j x(j) exp(sign 2 pi i jk/n), the phase jk mod n kept as a running sum.
std::vector<cld> direct(const std::vector<cld>& x, int sign) {
  const int n = static_cast<int>(x.size());
  std::vector<cld> w, y;
  for (int m = 0; m < n; ++m) w.push_back(std::polar(1.0L, sign * 2 * kPi * m / n));
  for (int k = 0; k < n; ++k) {
    cld s = 0;
    for (int j = 0, m = 0; j < n; ++j, m = (m + k) % n) s += x[at(j)] * w[at(m)];
    y.push_back(s);
  }
  return y;
}

// max |got - want| / max |want|.
ld relative_error(const std::vector<cld>& got, const std::vector<cld>& want) {
  ld num = 0, den = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    num = std::max(num, std::abs(got[i] - want[i]));
    den = std::max(den, std::abs(want[i]));
  }
  return num / den;
}

template <class T>
const char* precision_name() {
  return std::is_same_v<T, float> ? "single" : "double";
}

// Error bound of a direct transform relative to its largest bin: the n terms of a bin are summed
// one after the other, and the rounding errors grow as sqrt(n).
template <class T>
ld slow_tolerance(int n) {
  return 4 * static_cast<ld>(std::numeric_limits<T>::epsilon()) * std::sqrt(static_cast<ld>(n));
}

// Error bound of an evaluator at a point given in precision T: the point (up to 2 pi) is
// itself rounded, by up to eps*2pi, and the sum's slope grows with its highest frequency
// K = (n+1)/2 - 1.
template <class T>
ld evaluation_tolerance(int n) {
  return 4 * static_cast<ld>(std::numeric_limits<T>::epsilon()) * 2 * kPi * ((n + 1) / 2);
}

bool accepted(int n) {
  for (const int p : {2, 3, 5, 7, 11, 13})
    while (n % p == 0) n /= p;
  return n == 1;
}

// ---- csft and dsft ------------------------------------------------------------------------

template <class T>
void check_slow_against_direct(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const ld tol = slow_tolerance<T>(n);
  const std::vector<cld> x = random_sequence(n, 5u + static_cast<unsigned>(n));
  split<T> c(x), d(x);
  pfft::csft(n, c.r.v(), c.q.v());
  pfft::dsft(n, d.r.v(), d.q.v());
  std::vector<cld> minus = direct(x, -1);
  for (cld& v : minus) v /= static_cast<ld>(n);
  const ld ec = relative_error(c.values(), direct(x, +1)), ed = relative_error(d.values(), minus);
  EXPECT_LT(ec, tol);
  EXPECT_LT(ed, tol);
  for (const auto& [what, e] : {std::pair{"csft", ec}, std::pair{"dsft", ed}}) {
    char text[32];  // the error as a test property (--gtest_output)
    std::snprintf(text, sizeof text, "%.2Le", e);
    testing::Test::RecordProperty(std::string(what) + "_" + precision_name<T>() + "_n" + std::to_string(n),
                                  text);
  }
}

TEST(PfftSlowTest, SlowTransformsAgreeWithTheDirectSums) {
  // Periods the fast transforms accept, and primes they refuse.
  for (const int n : {1, 2, 3, 5, 7, 8, 12, 17, 19, 240, 1009, 2310}) {
    check_slow_against_direct<double>(n);
    check_slow_against_direct<float>(n);
  }
}

template <class T>
void check_slow_against_fast(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const ld tol = slow_tolerance<T>(n);
  const std::vector<cld> x = random_sequence(n, 9u + static_cast<unsigned>(n));
  split<T> cs(x), cf(x), ds(x), df(x);
  pfft::csft(n, cs.r.v(), cs.q.v());
  pfft::cfft(n, cf.r.v(), cf.q.v());
  pfft::dsft(n, ds.r.v(), ds.q.v());
  pfft::dfft(n, df.r.v(), df.q.v());
  EXPECT_LT(relative_error(cs.values(), cf.values()), tol);
  EXPECT_LT(relative_error(ds.values(), df.values()), tol);
}

TEST(PfftSlowTest, SlowTransformsEqualTheFastOnesForEveryAcceptedPeriod) {
  std::vector<int> periods;
  for (int n = 1; n <= 512; ++n)
    if (accepted(n)) periods.push_back(n);
  periods.push_back(2310);
  for (const int n : periods) {
    check_slow_against_fast<double>(n);
    check_slow_against_fast<float>(n);
  }
}

TEST(PfftSlowTest, SlowTransformsOfPeriodOneOrNoneChangeNothing) {
  const eqa::view<double, 1> none(nullptr, eqa::bounds{0, -1});
  const eqa::view<float, 1> nones(nullptr, eqa::bounds{0, -1});
  for (const int n : {0, -1, -17}) {  // no storage: any element touched would fault
    pfft::dcsft(n, none, none);
    pfft::ddsft(n, none, none);
    pfft::scsft(n, nones, nones);
    pfft::sdsft(n, nones, nones);
  }
  split<double> d(std::vector<cld>{cld(0.625L, -1.5L)});
  pfft::dcsft(1, d.r, d.q);
  pfft::ddsft(1, d.r, d.q);
  EXPECT_EQ(d.r(0), 0.625);
  EXPECT_EQ(d.q(0), -1.5);
  split<float> s(std::vector<cld>{cld(-0.25L, 3.0L)});
  pfft::scsft(1, s.r, s.q);
  pfft::sdsft(1, s.r, s.q);
  EXPECT_EQ(s.r(0), -0.25f);
  EXPECT_EQ(s.q(0), 3.0f);
}

// ---- dsfe ---------------------------------------------------------------------------------

template <class T>
struct eval {
  T r, q, dr, dq;
};

template <class T>
eval<T> dsfe_at(int n, const split<T>& c, T x, T y) {
  eval<T> e{};
  pfft::dsfe(n, c.r, c.q, x, y, e.r, e.q, e.dr, e.dq);
  return e;
}

// At zeta = 2 pi j/n the sum gives the sequence back, but for the bin n/2 of an even period,
// which it leaves out: x(j) - (1/n) c(n/2) (-1)^j.
template <class T>
void check_dsfe_at_samples(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const ld tol = evaluation_tolerance<T>(n);
  const std::vector<cld> x = random_sequence(n, 13u + static_cast<unsigned>(n));
  split<T> c(x);
  pfft::csft(n, c.r.v(), c.q.v());
  const cld middle = n % 2 == 0 ? cld(c.r(n / 2), c.q(n / 2)) / static_cast<ld>(n) : 0;
  std::vector<cld> got, want;
  for (int j = 0; j < n; ++j) {
    const eval<T> e = dsfe_at(n, c, static_cast<T>(2 * kPi * j / n), T(0));
    got.emplace_back(e.r, e.q);
    want.push_back(x[at(j)] - (j % 2 == 0 ? middle : -middle));
  }
  EXPECT_LT(relative_error(got, want), tol);
  if (n % 2 == 0) {
    EXPECT_GT(std::abs(middle), 1e-3L);  // the deficit is there to be seen
  }
}

TEST(PfftSlowTest, DsfeInterpolatesOddPeriodsAndLeavesOutTheMiddleBinOfEvenOnes) {
  for (const int n : {1, 2, 3, 5, 7, 8, 12, 17, 240}) {
    check_dsfe_at_samples<double>(n);
    check_dsfe_at_samples<float>(n);
  }
}

// The documented sum and its x-derivative, summed directly with complex exponentials.
void direct_dsfe(const std::vector<cld>& c, ld x, ld y, cld& f, cld& df) {
  const int n = static_cast<int>(c.size());
  const cld zeta(x, y), i(0, 1);
  f = df = 0;
  for (int k = 0; k <= (n + 1) / 2 - 1; ++k) {
    const cld down = c[at(k)] * std::exp(-i * static_cast<ld>(k) * zeta);
    f += down;
    df += -i * static_cast<ld>(k) * down;
    if (k == 0) continue;
    const cld up = c[at(n - k)] * std::exp(i * static_cast<ld>(k) * zeta);
    f += up;
    df += i * static_cast<ld>(k) * up;
  }
  f /= static_cast<ld>(n);
  df /= static_cast<ld>(n);
}

TEST(PfftSlowTest, DsfeIsItsSumOffTheSamplesAndItsDerivativeIsAnalytic) {
  const ld points[][2] = {{0.3L, 0.2L}, {-2.1L, -0.4L}, {5.0L, 0.05L}, {1.0L, 0.0L}};
  for (const int n : {1, 2, 5, 8, 17}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    const std::vector<cld> c = random_sequence(n, 19u + static_cast<unsigned>(n));
    const split<double> cd(c);
    const split<float> cf(c);
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "point " << p[0] << " + i " << p[1]);
      cld f, df;
      direct_dsfe(c, p[0], p[1], f, df);
      const ld scale = std::max({std::abs(f), std::abs(df), 1.0L});
      const double x = static_cast<double>(p[0]), y = static_cast<double>(p[1]);
      const eval<double> e = dsfe_at(n, cd, x, y);
      EXPECT_NEAR(e.r, static_cast<double>(f.real()), 4e-15 * static_cast<double>(scale));
      EXPECT_NEAR(e.q, static_cast<double>(f.imag()), 4e-15 * static_cast<double>(scale));
      EXPECT_NEAR(e.dr, static_cast<double>(df.real()), 4e-15 * static_cast<double>(scale));
      EXPECT_NEAR(e.dq, static_cast<double>(df.imag()), 4e-15 * static_cast<double>(scale));
      const eval<float> es = dsfe_at(n, cf, static_cast<float>(p[0]), static_cast<float>(p[1]));
      EXPECT_NEAR(es.r, static_cast<double>(f.real()), 4e-6 * static_cast<double>(scale));
      EXPECT_NEAR(es.dq, static_cast<double>(df.imag()), 4e-6 * static_cast<double>(scale));

      // Cauchy-Riemann, by central differences of the value: d/dx (r + i q) = dr + i dq and
      // d/dy (r + i q) = i (dr + i dq) = -dq + i dr.
      const double h = 1e-5;
      const eval<double> xp = dsfe_at(n, cd, x + h, y), xm = dsfe_at(n, cd, x - h, y);
      const eval<double> yp = dsfe_at(n, cd, x, y + h), ym = dsfe_at(n, cd, x, y - h);
      const double tol = 1e-7 * static_cast<double>(scale);
      EXPECT_NEAR((xp.r - xm.r) / (2 * h), e.dr, tol);
      EXPECT_NEAR((xp.q - xm.q) / (2 * h), e.dq, tol);
      EXPECT_NEAR((yp.r - ym.r) / (2 * h), -e.dq, tol);
      EXPECT_NEAR((yp.q - ym.q) / (2 * h), e.dr, tol);
    }
  }
}

// One bin alone: c(1) = 1 gives exp(-i zeta)/n, c(n-1) = 1 gives exp(+i zeta)/n, derivatives
// -i and +i times the value.  Far from the real axis the other frequencies' exponentials would
// overflow; they are never formed, as their bins are exactly zero.
template <class T>
void check_single_bins(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const T far = std::is_same_v<T, float> ? T(30) : T(300);
  const T rel = std::is_same_v<T, float> ? T(1e-5) : T(1e-13);
  for (const int bin : {1, n - 1}) {
    const T sign = bin == 1 ? T(-1) : T(1);  // exp(sign i zeta)
    for (const T y : {T(0), T(0.75), -sign * far}) {
      SCOPED_TRACE(testing::Message() << "bin " << bin << ", y " << y);
      split<T> c(std::vector<cld>(at(n), 0));
      c.r(bin) = 1;
      const T x = T(0.4);
      const eval<T> e = dsfe_at(n, c, x, y);
      const T mag = std::exp(-sign * y) / static_cast<T>(n);
      const T re = mag * std::cos(x), im = sign * mag * std::sin(x);
      EXPECT_NEAR(e.r, re, rel * mag);
      EXPECT_NEAR(e.q, im, rel * mag);
      EXPECT_NEAR(e.dr, -sign * im, rel * mag);  // sign i (re + i im)
      EXPECT_NEAR(e.dq, sign * re, rel * mag);
    }
  }
}

TEST(PfftSlowTest, DsfeOfSingleBins) {
  for (const int n : {3, 8, 17}) {
    check_single_bins<double>(n);
    check_single_bins<float>(n);
  }
  // Period 1: c(0) everywhere, no derivative; period 2: bin 1 is the middle bin, left out.
  split<double> one(std::vector<cld>{cld(0.5L, -2.0L)});
  const eval<double> e1 = dsfe_at(1, one, 2.5, -0.3);
  EXPECT_EQ(e1.r, 0.5);
  EXPECT_EQ(e1.q, -2.0);
  EXPECT_EQ(e1.dr, 0.0);
  EXPECT_EQ(e1.dq, 0.0);
  split<double> two(std::vector<cld>{0, cld(1, 1)});
  const eval<double> e2 = dsfe_at(2, two, 0.7, 0.2);
  EXPECT_EQ(e2.r, 0.0);
  EXPECT_EQ(e2.q, 0.0);
}

// ---- hsfe ---------------------------------------------------------------------------------

template <class T>
eqa::array<T, 1> packed_spectrum(const std::vector<ld>& x) {
  const int n = static_cast<int>(x.size());
  eqa::array<T, 1> b(eqa::bounds{0, n - 1});
  for (int j = 0; j < n; ++j) b(j) = static_cast<T>(x[at(j)]);
  pfft::rfft(n, b.v());
  return b;
}

template <class T>
void check_hsfe_at_samples(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const T tol = static_cast<T>(evaluation_tolerance<T>(n));
  std::vector<ld> x;
  for (const cld& v : random_sequence(n, 23u + static_cast<unsigned>(n))) x.push_back(v.real());
  const eqa::array<T, 1> b = packed_spectrum<T>(x);
  for (int j = 0; j < n; ++j) {
    T r, dr;
    pfft::hsfe(n, b, static_cast<T>(2 * kPi * j / n), r, dr);
    EXPECT_NEAR(r, static_cast<T>(x[at(j)]), tol) << j;
  }
}

TEST(PfftSlowTest, HsfeReproducesTheSamples) {
  for (const int n : {1, 2, 3, 5, 6, 7, 8, 12, 240}) {
    check_hsfe_at_samples<double>(n);
    check_hsfe_at_samples<float>(n);
  }
}

TEST(PfftSlowTest, HsfeIsTheTrigonometricInterpolantWithItsDerivative) {
  // f(t) = a0 + sum_{k=1}^{K} (a_k cos kt + s_k sin kt), K = (n+1)/2 - 1: sampled at 2 pi j/n,
  // its packed spectrum summed anywhere gives f and f'.
  for (const int n : {5, 6, 7, 8, 240}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    const int kmax = (n + 1) / 2 - 1;
    const std::vector<cld> coef = random_sequence(kmax + 1, 29u + static_cast<unsigned>(n));
    auto f = [&](ld t, ld& value, ld& slope) {
      value = coef[0].real();
      slope = 0;
      for (int k = 1; k <= kmax; ++k) {
        const ld a = coef[at(k)].real(), s = coef[at(k)].imag();
        value += a * std::cos(k * t) + s * std::sin(k * t);
        slope += k * (s * std::cos(k * t) - a * std::sin(k * t));
      }
    };
    std::vector<ld> x;
    for (int j = 0; j < n; ++j) {
      ld v, s;
      f(2 * kPi * j / n, v, s);
      x.push_back(v);
    }
    const eqa::array<double, 1> b = packed_spectrum<double>(x);
    for (const ld t : {0.1L, 1.9L, -2.6L, 4.0L}) {
      ld v, s;
      f(t, v, s);
      double r, dr;
      pfft::dhsfe(n, b, static_cast<double>(t), r, dr);
      const double tol = static_cast<double>(evaluation_tolerance<double>(n));
      EXPECT_NEAR(r, static_cast<double>(v), tol) << t;
      EXPECT_NEAR(dr, static_cast<double>(s), tol * kmax) << t;
    }
  }

  // The middle bin of an even period enters the value only: b zero but b(4) = 3 for n = 8
  // gives r = (3/8) cos 4x and dr = 0.
  eqa::array<double, 1> b(eqa::bounds{0, 7});
  eqa::array<float, 1> bs(eqa::bounds{0, 7});
  b(4) = 3;
  bs(4) = 3;
  for (const double x : {0.0, 0.3, 1.234, -2.0}) {
    double r, dr;
    float rs, drs;
    pfft::dhsfe(8, b, x, r, dr);
    pfft::shsfe(8, bs, static_cast<float>(x), rs, drs);
    EXPECT_NEAR(r, 0.375 * std::cos(4 * x), 1e-16) << x;
    EXPECT_EQ(dr, 0.0) << x;
    EXPECT_NEAR(rs, 0.375 * std::cos(4 * x), 1e-6) << x;
    EXPECT_EQ(drs, 0.0f) << x;
  }
}

// ---- Stops --------------------------------------------------------------------------------

TEST(PfftDeathTest, EvaluatorsNeedAPeriod) {
  const eqa::view<const double, 1> none(nullptr, eqa::bounds{0, -1});
  const eqa::view<const float, 1> nones(nullptr, eqa::bounds{0, -1});
  double r, q, dr, dq;
  float rs, qs, drs, dqs;
  for (const int n : {0, -3}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    EXPECT_EXIT(pfft::ddsfe(n, none, none, 0.5, 0.5, r, q, dr, dq), testing::ExitedWithCode(1),
                "(^|\n)In dsfe; n must be at least 1\n$");
    EXPECT_EXIT(pfft::sdsfe(n, nones, nones, 0.5f, 0.5f, rs, qs, drs, dqs), testing::ExitedWithCode(1),
                "(^|\n)In dsfe; n must be at least 1\n$");
    EXPECT_EXIT(pfft::dhsfe(n, none, 0.5, r, dr), testing::ExitedWithCode(1),
                "(^|\n)In hsfe; n must be at least 1\n$");
    EXPECT_EXIT(pfft::shsfe(n, nones, 0.5f, rs, drs), testing::ExitedWithCode(1),
                "(^|\n)In hsfe; n must be at least 1\n$");
  }
  // The whole of standard error, with the flags cleared: just the message.
  EXPECT_EXIT(
      {
        eqa::clear_fp_flags();
        pfft::dhsfe(0, none, 0.5, r, dr);
      },
      testing::ExitedWithCode(1), "^In hsfe; n must be at least 1\n$");
}

}  // namespace
