// Real transforms in half-complex packing, products of packed spectra and cyclic convolution,
// against direct sums in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "eqa_array.h"
#include "pfft.h"

namespace {

using ld = long double;
using cld = std::complex<long double>;
using lvec = std::vector<long double>;

constexpr ld kPi = 3.14159265358979323846264338327950288L;

// The periods checked against the direct sums: trivial, prime, mixed, the generator's 240 and
// one above the cache limit.
const int kPeriods[] = {1, 2, 3, 5, 7, 8, 12, 240, 2310};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Random values in [-1, 1) that are exact in float, so both precisions see the same input.
lvec random_values(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(-(1 << 20), (1 << 20) - 1);
  lvec v(at(n));
  for (ld& x : v) x = std::ldexp(static_cast<ld>(d(gen)), -20);
  return v;
}

template <class T>
eqa::array<T, 1> as_array(const lvec& v) {
  eqa::array<T, 1> a(eqa::bounds{0, static_cast<int>(v.size()) - 1});
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i)) = static_cast<T>(v[i]);
  return a;
}

template <class T>
lvec as_lvec(const eqa::array<T, 1>& a) {
  lvec v;
  for (int i = 0; i < static_cast<int>(a.size()); ++i) v.push_back(a(i));
  return v;
}

// X(k) = sum_j x(j) exp(+2 pi i jk/n), the phase jk mod n kept as a running sum.
std::vector<cld> direct_plus(const lvec& x) {
  const int n = static_cast<int>(x.size());
  std::vector<cld> w, y;
  for (int m = 0; m < n; ++m) w.push_back(std::polar(1.0L, 2 * kPi * m / n));
  for (int k = 0; k < n; ++k) {
    cld s = 0;
    for (int j = 0, m = 0; j < n; ++j, m = (m + k) % n) s += x[at(j)] * w[at(m)];
    y.push_back(s);
  }
  return y;
}

// d(m) = sum_j a(j) b((m - j) mod n).
lvec cyclic(const lvec& a, const lvec& b) {
  const int n = static_cast<int>(a.size());
  lvec d(at(n), 0);
  for (int m = 0; m < n; ++m)
    for (int j = 0; j < n; ++j) d[at(m)] += a[at(j)] * b[at(((m - j) % n + n) % n)];
  return d;
}

// The packing of a Hermitian spectrum: Re X(k) up to n/2, Im X(k) above.
lvec packed(const std::vector<cld>& x) {
  const int n = static_cast<int>(x.size());
  lvec r;
  for (int k = 0; k < n; ++k) r.push_back(k <= n / 2 ? x[at(k)].real() : x[at(k)].imag());
  return r;
}

// The whole spectrum read back from a packing: X(k) = r(k) - i r(n-k) and its conjugate at n-k
// for 1 <= k < n/2; bins 0 and (even n) n/2 real.
std::vector<cld> unpacked(const lvec& r) {
  const int n = static_cast<int>(r.size());
  std::vector<cld> x(at(n));
  x[0] = r[0];
  if (n % 2 == 0) x[at(n / 2)] = r[at(n / 2)];
  for (int k = 1; k <= (n - 1) / 2; ++k) {
    x[at(k)] = cld(r[at(k)], -r[at(n - k)]);
    x[at(n - k)] = cld(r[at(k)], r[at(n - k)]);
  }
  return x;
}

// max |got - want| / max |want|.
template <class V>
ld relative_error(const V& got, const V& want) {
  ld num = 0, den = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    num = std::max(num, static_cast<ld>(std::abs(got[i] - want[i])));
    den = std::max(den, static_cast<ld>(std::abs(want[i])));
  }
  return num / den;
}

// Equal element for element (the same bounds too).
template <class T>
void expect_same(const eqa::array<T, 1>& a, const eqa::array<T, 1>& b, const char* what) {
  EXPECT_TRUE(a == b) << what;
}

// Relative error bounds against the long-double sums, per precision.
template <class T>
ld tolerance() {
  return std::is_same_v<T, float> ? 2e-6L : 4e-15L;
}

template <class T>
const char* precision_name() {
  return std::is_same_v<T, float> ? "single" : "double";
}

// The error of one routine at one period and precision, as a test property (--gtest_output).
void record(const std::string& what, int n, const char* precision, ld e) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2Le", e);
  testing::Test::RecordProperty(what + "_" + precision + "_n" + std::to_string(n), text);
}

// ---- rfft and hfft ------------------------------------------------------------------------

template <class T>
void check_real_transforms(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const lvec x = random_values(n, 31u + static_cast<unsigned>(n));
  const std::vector<cld> spectrum = direct_plus(x);

  // rfft: the packing read back as X(k) = r(k) - i r(n-k) is the direct spectrum.
  eqa::array<T, 1> r = as_array<T>(x);
  pfft::rfft(n, r.v());
  const ld e_rfft = relative_error(unpacked(as_lvec(r)), spectrum);
  EXPECT_LT(e_rfft, tolerance<T>());
  record("rfft", n, precision_name<T>(), e_rfft);

  // hfft of the direct packed spectrum, and of rfft's, is the sequence.
  eqa::array<T, 1> h = as_array<T>(packed(spectrum));
  pfft::hfft(n, h.v());
  const ld e_hfft = relative_error(as_lvec(h), x);
  EXPECT_LT(e_hfft, tolerance<T>());
  record("hfft", n, precision_name<T>(), e_hfft);
  eqa::array<T, 1> back = r;
  pfft::hfft(n, back.v());
  EXPECT_LT(relative_error(as_lvec(back), x), tolerance<T>());

  // The members with caller-kept tables give the same values, fresh (js(0) = 0) and reused, and
  // so does a strided view (a row of a 2 x n array).
  eqa::array<int, 1> js(eqa::bounds{0, n - 1});
  eqa::array<T, 1> ws(eqa::bounds{0, n - 1});
  for (int use = 0; use < 2; ++use) {
    eqa::array<T, 1> rp = as_array<T>(x);
    pfft::rfft(n, js.v(), ws.v(), rp.v());
    expect_same(rp, r, "rfft with kept tables");
    pfft::hfft(n, js.v(), ws.v(), rp.v());
    expect_same(rp, back, "hfft with kept tables");
  }
  eqa::array<T, 2> rows(eqa::bounds{1, 2}, eqa::bounds{0, n - 1});
  for (int k = 0; k < n; ++k) rows(2, k) = static_cast<T>(x[at(k)]);
  pfft::rfft(n, rows.template section<1>(2));
  for (int k = 0; k < n; ++k) ASSERT_EQ(rows(2, k), r(k)) << "strided rfft, element " << k;
  pfft::hfft(n, rows.template section<1>(2));
  for (int k = 0; k < n; ++k) ASSERT_EQ(rows(2, k), back(k)) << "strided hfft, element " << k;
  for (int k = 0; k < n; ++k) ASSERT_EQ(rows(1, k), T(0)) << "the other row, element " << k;
}

TEST(PfftRealTest, RealTransformsAgreeWithTheDirectSums) {
  for (const int n : kPeriods) {
    check_real_transforms<double>(n);
    check_real_transforms<float>(n);
  }
}

TEST(PfftRealTest, DocumentedSmallCases) {
  // n = 1: everything is the identity on r(0).
  eqa::array<double, 1> one = as_array<double>({0.375L});
  pfft::drfft(1, one);
  EXPECT_EQ(one(0), 0.375);
  pfft::dhfft(1, one);
  EXPECT_EQ(one(0), 0.375);

  // n = 2: (x0 + x1, x0 - x1), exactly.
  eqa::array<float, 1> two = as_array<float>({1.25L, -3.5L});
  pfft::srfft(2, two);
  EXPECT_EQ(two(0), -2.25f);
  EXPECT_EQ(two(1), 4.75f);

  // n = 5: slots (Re X0, Re X1, Re X2, Im X3, Im X4) for x = (1, 0, 0, 0, 0) shifted to j = 1:
  // X(k) = exp(2 pi i k/5).
  eqa::array<double, 1> five = as_array<double>({0, 1, 0, 0, 0});
  pfft::drfft(5, five);
  for (int k = 0; k < 5; ++k) {
    const ld angle = 2 * kPi * k / 5;
    EXPECT_NEAR(five(k), static_cast<double>(k <= 2 ? std::cos(angle) : std::sin(angle)), 1e-15) << k;
  }

  // Even n: (-1)^j puts n into slot n/2 and nothing elsewhere.
  for (const int n : {2, 8, 12, 240}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    eqa::array<double, 1> alt(eqa::bounds{0, n - 1});
    for (int j = 0; j < n; ++j) alt(j) = j % 2 == 0 ? 1 : -1;
    pfft::drfft(n, alt);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(alt(k), k == n / 2 ? n : 0, 1e-12) << k;
  }
}

// ---- fconv --------------------------------------------------------------------------------

template <class T>
void check_fconv(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const lvec a = random_values(n, 41u + static_cast<unsigned>(n));
  const lvec b = random_values(n, 43u + static_cast<unsigned>(n));
  const eqa::array<T, 1> pa = as_array<T>(packed(direct_plus(a)));
  const eqa::array<T, 1> pb = as_array<T>(packed(direct_plus(b)));
  const lvec want = packed(direct_plus(cyclic(a, b)));

  eqa::array<T, 1> c(eqa::bounds{0, n - 1});
  pfft::fconv(n, pa, pb, c);
  const ld e = relative_error(as_lvec(c), want);
  EXPECT_LT(e, tolerance<T>());
  record("fconv", n, precision_name<T>(), e);

  // The output may be either input, or both.
  eqa::array<T, 1> ca = pa, cb = pb;
  pfft::fconv(n, ca, pb, ca);
  expect_same(ca, c, "c = a");
  pfft::fconv(n, pa, cb, cb);
  expect_same(cb, c, "c = b");
  eqa::array<T, 1> sq(eqa::bounds{0, n - 1}), sqa = pa;
  pfft::fconv(n, pa, pa, sq);
  pfft::fconv(n, sqa, sqa, sqa);
  expect_same(sqa, sq, "c = a = b");
}

TEST(PfftRealTest, FconvGivesThePackedSpectrumOfTheCyclicConvolution) {
  for (const int n : kPeriods) {
    check_fconv<double>(n);
    check_fconv<float>(n);
  }
}

TEST(PfftDeathTest, FconvNeedsAPeriod) {
  // Views without storage: the period is refused before any element is touched.
  const eqa::view<double, 1> none(nullptr, eqa::bounds{0, -1});
  const eqa::view<float, 1> nones(nullptr, eqa::bounds{0, -1});
  for (const int n : {0, -1}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    EXPECT_EXIT(pfft::dfconv(n, none, none, none), testing::ExitedWithCode(1),
                "(^|\n)In fconv; n must be at least 1\n$");
    EXPECT_EXIT(pfft::sfconv(n, nones, nones, nones), testing::ExitedWithCode(1),
                "(^|\n)In fconv; n must be at least 1\n$");
  }
}

// ---- fftcnv -------------------------------------------------------------------------------

template <class T>
void check_fftcnv(int n) {
  SCOPED_TRACE(testing::Message() << precision_name<T>() << ", period " << n);
  const lvec a = random_values(n, 51u + static_cast<unsigned>(n));
  const lvec b = random_values(n, 53u + static_cast<unsigned>(n));
  const eqa::array<T, 1> a0 = as_array<T>(a), b0 = as_array<T>(b);
  eqa::array<T, 1> ta = a0, tb = b0, d(eqa::bounds{0, n - 1});
  pfft::fftcnv(n, ta, tb, d);
  const ld e = relative_error(as_lvec(d), cyclic(a, b));
  EXPECT_LT(e, tolerance<T>());
  record("fftcnv", n, precision_name<T>(), e);
  expect_same(ta, a0, "a unchanged");
  expect_same(tb, b0, "b unchanged");

  // Caller-kept tables, built by the first call and reused by the second.
  eqa::array<int, 1> js(eqa::bounds{0, n - 1});
  eqa::array<T, 1> ws(eqa::bounds{0, n - 1});
  for (int use = 0; use < 2; ++use) {
    eqa::array<T, 1> dp(eqa::bounds{0, n - 1});
    pfft::fftcnv(n, js.v(), ws.v(), ta, tb, dp.v());
    expect_same(dp, d, "fftcnvp");
    EXPECT_EQ(js(0), n);
  }

  // d may be a or b.
  eqa::array<T, 1> da = a0, db = b0;
  pfft::fftcnv(n, da, b0, da);
  expect_same(da, d, "d = a");
  pfft::fftcnv(n, a0, db, db);
  expect_same(db, d, "d = b");
}

TEST(PfftRealTest, FftcnvEqualsTheDirectCyclicSum) {
  for (const int n : kPeriods) {
    check_fftcnv<double>(n);
    check_fftcnv<float>(n);
  }
}

TEST(PfftRealTest, FftcnvOfImpulsesShifts) {
  for (const int n : {1, 7, 8, 240}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    const lvec b = random_values(n, 61u);
    eqa::array<double, 1> delta(eqa::bounds{0, n - 1}), d(eqa::bounds{0, n - 1});
    delta(0) = 1;
    pfft::dfftcnv(n, delta, as_array<double>(b), d);
    for (int m = 0; m < n; ++m) EXPECT_NEAR(d(m), static_cast<double>(b[at(m)]), 1e-15) << m;

    const int j1 = n / 3, j2 = n - 1;
    eqa::array<float, 1> i1(eqa::bounds{0, n - 1}), i2(eqa::bounds{0, n - 1}), ds(eqa::bounds{0, n - 1});
    i1(j1) = 1;
    i2(j2) = 1;
    pfft::sfftcnv(n, i1, i2, ds);
    for (int m = 0; m < n; ++m) EXPECT_NEAR(ds(m), m == (j1 + j2) % n ? 1.0f : 0.0f, 1e-6f) << m;
  }
}

TEST(PfftRealTest, FftcnvLeavesTheCacheAlone) {
  pfft::reset_fftco_caches_for_tests();
  eqa::array<double, 1> a = as_array<double>(random_values(240, 71u)), d(eqa::bounds{0, 239});
  eqa::array<float, 1> as = as_array<float>(random_values(60, 72u)), ds(eqa::bounds{0, 59});
  pfft::dfftcnv(240, a, a, d);
  pfft::sfftcnv(60, as, as, ds);
  for (const pfft::fftco_cache_keys k :
       {pfft::dfftco_cache_keys_for_tests(), pfft::sfftco_cache_keys_for_tests()}) {
    EXPECT_EQ(k.slot1, 0);
    EXPECT_EQ(k.slot2, 0);
    EXPECT_EQ(k.ult, 1);
  }
}

}  // namespace
