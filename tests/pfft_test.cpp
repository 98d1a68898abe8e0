// Mixed-radix transforms: tables, table caches, kernel and drivers.
#include "pfft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "eqa_array.h"
#include "eqa_stop.h"
#include "fft23457bd.h"
#include "pietc.h"
#include "stop_cases.h"

namespace {

using cld = std::complex<long double>;
using test_support::last_line;

// Reports whether n has no prime factor above 13, by dividing out 2, 3, 5, 7, 11 and 13 until none
// divides and checking that 1 is left: 2310 reduces to 1 and is accepted, 34 reduces to 17 and is
// not. Callers pass only positive n.
bool accepted(int n) {
  for (const int p : {2, 3, 5, 7, 11, 13})
    while (n % p == 0) n /= p;
  return n == 1;
}

// Builds a zero-based array of n elements. Callers rely on the elements being zero, for instance
// js(0) = 0, which asks the caller-kept-table drivers to build their tables.
template <class T>
eqa::array<T, 1> zeros(int n) {
  return eqa::array<T, 1>(eqa::bounds{0, n - 1});
}

// Random values in [-1, 1) that are exact in float, so both precisions see the same input.
std::vector<double> random_values(int n, unsigned seed) {
  std::mt19937 gen(seed);
  // Integers in [-2^20, 2^20 - 1], scaled by 2^-20, have at most 21 significant bits. They fit
  // float's 24-bit significand, so the float conversion in as_array is exact: -1048576 gives -1.0.
  std::uniform_int_distribution<int> d(-(1 << 20), (1 << 20) - 1);
  std::vector<double> v(static_cast<std::size_t>(n));
  for (double& x : v) x = std::ldexp(static_cast<double>(d(gen)), -20);
  return v;
}

// Copies the doubles into a zero-based array of T. For values from random_values this loses
// nothing, even when T is float.
template <class T>
eqa::array<T, 1> as_array(const std::vector<double>& v) {
  eqa::array<T, 1> a = zeros<T>(static_cast<int>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i)) = static_cast<T>(v[i]);
  return a;
}

// Gives the raw bit pattern of a float or a double, so a comparison tells -0.0 from +0.0 where ==
// would not.
template <class T>
auto bits(T x) {
  if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<std::uint32_t>(x);
  else
    return std::bit_cast<std::uint64_t>(x);
}

// Fails unless both arrays have the same size and every element has the same bit pattern.
template <class T>
void expect_same_bits(const eqa::array<T, 1>& a, const eqa::array<T, 1>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size());
  for (int i = 0; i < static_cast<int>(a.size()); ++i)
    if (bits(a(i)) != bits(b(i))) {
      // Only the first differing element is reported, so one wrong pass does not flood the output
      // with thousands of failures.
      ADD_FAILURE() << what << ": element " << i << " is " << a(i) << ", expected " << b(i);
      return;
    }
}

// The tables of period n, built directly (factorisation, then rumble).
template <class T>
void fresh_tables(int n, eqa::array<int, 1>& j, eqa::array<T, 1>& w) {
  // The factorisation must run first, because rumble builds the tables for the period left in the
  // factorisation module's state. TablesNeedAPositiveFactorisedPeriod shows rumble stopping when
  // there is none.
  bool ok = false;
  fft23457bd::iget2357bd(n, ok);
  ASSERT_TRUE(ok);
  j = zeros<int>(n);
  w = zeros<T>(n);
  pfft::rumble(j, w);
}

// ---- Tables -------------------------------------------------------------------------------

TEST(PfftTest, PermutationTablesOfDocumentedPeriods) {
  // A period and the expected start of its permutation table. Element 0 holds the period itself.
  struct Case {
    int n;
    std::vector<int> head;  // the table from jumble(0), whole or its beginning
  };
  const Case cases[] = {
      {6, {6, 3, 3, 4, 4, 5}},
      {8, {8, 4, 2, 6, 4, 5, 6, 7}},
      {12, {12, 6, 3, 9, 6, 7, 6, 10, 9, 9, 10, 11}},
      {240, {240, 120, 60, 180, 30, 150, 90, 210, 15, 135, 75, 195, 45, 165, 105, 225, 150, 125}},
      {1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.n);
    eqa::array<int, 1> jd, js;
    eqa::array<double, 1> wd;
    eqa::array<float, 1> ws;
    // The integer table is built once with double twiddles and once with float twiddles, and both
    // must come out identical.
    fresh_tables(c.n, jd, wd);
    fresh_tables(c.n, js, ws);
    for (int i = 0; i < static_cast<int>(c.head.size()); ++i) {
      EXPECT_EQ(jd(i), c.head[static_cast<std::size_t>(i)]) << "double, element " << i;
      EXPECT_EQ(js(i), c.head[static_cast<std::size_t>(i)]) << "float, element " << i;
    }
    // Every entry from index 1 on names a partner at or after its own index. plain_gfft depends on
    // this, since it swaps only when jumble(i) > i, so each pair is exchanged exactly once.
    for (int i = 1; i < c.n; ++i) EXPECT_GE(jd(i), i);
  }
}

// Checks the table layout for each period: cosines of the first n/2 angles in w(0..nh-1), then the
// sines in w(nh..). Each angle is i times one precomputed step in the table's own precision, so
// the comparisons are exact, not approximate.
TEST(PfftTest, TwiddleTablesUseTheAngleIStepInTheirOwnPrecision) {
  for (const int n : {5, 12, 240, 2048, 4096, 30030}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    eqa::array<int, 1> j;
    eqa::array<double, 1> wd;
    eqa::array<float, 1> wf;
    fresh_tables(n, j, wd);
    fresh_tables(n, j, wf);
    const int nh = n / 2;
    const double dstep = pietc::pi2 / n;
    const float fstep = static_cast<float>(pietc::pi2 / n);
    for (int i = 0; i < nh; ++i) {
      ASSERT_EQ(bits(wd(i)), bits(std::cos(i * dstep))) << i;
      ASSERT_EQ(bits(wd(nh + i)), bits(std::sin(i * dstep))) << i;
      // In float the index is multiplied by a float step and float cos and sin are used, rather
      // than rounding the double results.
      const float a = static_cast<float>(i) * fstep;
      ASSERT_EQ(bits(wf(i)), bits(std::cos(a))) << i;
      ASSERT_EQ(bits(wf(nh + i)), bits(std::sin(a))) << i;
      // The double tables agree with the exact cosine and sine to a few units.
      ASSERT_NEAR(wd(i), static_cast<double>(std::cos(2 * 3.14159265358979323846264338327950288L * i / n)),
                  4e-16);
    }
  }
  // The float tables are not the double ones rounded: the test above can tell them apart.
  const float fstep = static_cast<float>(pietc::pi2 / 240);
  // Counts the angles for period 240 where float arithmetic and a rounded double result differ. A
  // nonzero count shows the exact float comparisons above really pin down the float method.
  int differ = 0;
  for (int i = 0; i < 120; ++i)
    differ += std::cos(static_cast<float>(i) * fstep) != static_cast<float>(std::cos(i * (pietc::pi2 / 240)));
  EXPECT_GT(differ, 0);
}

// For the odd period 5, nh is 2. Only w(0..3) are written: the cosines of angles 0 and 1, then
// their sines. The fill value must survive in w(4).
TEST(PfftTest, OddPeriodLeavesLastTwiddleUnwritten) {
  bool ok = false;
  fft23457bd::iget2357bd(5, ok);
  eqa::array<int, 1> j = zeros<int>(5);
  eqa::array<double, 1> w = zeros<double>(5);
  w.fill(7.0);
  pfft::drumble(j, w);
  EXPECT_EQ(w(0), 1.0);
  EXPECT_NEAR(w(1), std::cos(2 * pietc::pi / 5), 1e-16);
  EXPECT_EQ(w(2), 0.0);
  EXPECT_NEAR(w(3), std::sin(2 * pietc::pi / 5), 1e-16);
  EXPECT_EQ(w(4), 7.0);
}

// ---- Cache --------------------------------------------------------------------------------

struct TraceStep {
  // A period passed to one entry point, and the double or single cache keys expected after that
  // call.
  int n;
  pfft::fftco_cache_keys after;
};
// The expected keys trace the cache rule. A hit moves ult to the matching slot. A miss fills the
// slot ult does not name, then points ult at it. Starting from {0, 0, 1}, 12 goes to slot 2. 240
// goes to slot 1, then hits. 60 replaces slot 2. 12 later replaces slot 2, and 60 then replaces
// slot 1. Period 4096 leaves the keys unchanged.
const TraceStep kTrace[] = {
    {12, {0, 12, 2}},   {240, {240, 12, 1}}, {240, {240, 12, 1}}, {60, {240, 60, 2}},    {240, {240, 60, 1}},
    {12, {240, 12, 2}}, {60, {60, 12, 1}},   {4096, {60, 12, 1}}, {2048, {60, 2048, 2}}, {1, {1, 2048, 1}},
};

// Compares all three fields of the cache keys.
void expect_keys(const pfft::fftco_cache_keys& got, const pfft::fftco_cache_keys& want) {
  EXPECT_EQ(got.slot1, want.slot1);
  EXPECT_EQ(got.slot2, want.slot2);
  EXPECT_EQ(got.ult, want.ult);
}

// Runs the same trace through each entry point. Every one must update its own precision's cache in
// exactly the same way.
TEST(PfftTest, CacheTraceThroughEachEntry) {
  // The real transforms take their tables through the complex drivers: one cache use a call.
  enum class Entry { dfftco, sfftco, ddfft, scfft, drfft, shfft };
  for (const Entry e :
       {Entry::dfftco, Entry::sfftco, Entry::ddfft, Entry::scfft, Entry::drfft, Entry::shfft}) {
    SCOPED_TRACE(testing::Message() << "entry " << static_cast<int>(e));
    const bool single = e == Entry::sfftco || e == Entry::scfft || e == Entry::shfft;
    // Both caches start empty for each entry point, so one entry's trace cannot leave state behind
    // for the next.
    pfft::reset_fftco_caches_for_tests();
    for (const TraceStep& s : kTrace) {
      SCOPED_TRACE(testing::Message() << "period " << s.n);
      eqa::array<int, 1> j = zeros<int>(s.n);
      eqa::array<double, 1> rd = zeros<double>(s.n), qd = zeros<double>(s.n);
      eqa::array<float, 1> rf = zeros<float>(s.n), qf = zeros<float>(s.n);
      int c[7];
      switch (e) {
        case Entry::dfftco:
          pfft::fftco(s.n, j, rd, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
          break;
        case Entry::sfftco:
          pfft::fftco(s.n, j, rf, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
          break;
        case Entry::ddfft:
          pfft::ddfft(s.n, rd, qd);
          break;
        case Entry::scfft:
          pfft::scfft(s.n, rf, qf);
          break;
        case Entry::drfft:
          pfft::drfft(s.n, rd);
          break;
        case Entry::shfft:
          pfft::shfft(s.n, rf);
          break;
      }
      // After each step, the cache of the precision used must match the trace, and the other cache
      // must still be in its reset state.
      expect_keys(single ? pfft::sfftco_cache_keys_for_tests() : pfft::dfftco_cache_keys_for_tests(),
                  s.after);
      // The other precision's cache is a separate one.
      expect_keys(single ? pfft::dfftco_cache_keys_for_tests() : pfft::sfftco_cache_keys_for_tests(),
                  {0, 0, 1});
    }
  }
}

// A call that finds its tables cached must still leave the factorisation module set to its period.
// It must also give back its own copy of the tables.
TEST(PfftTest, CacheHitRunsTheFactorisationAndHandsOverACopy) {
  pfft::reset_fftco_caches_for_tests();
  eqa::array<int, 1> jf;
  eqa::array<double, 1> wf;
  fresh_tables(240, jf, wf);
  for (int call = 0; call < 3; ++call) {  // a miss, then hits
    SCOPED_TRACE(testing::Message() << "call " << call);
    bool ok = false;
    // The module is moved to period 12 before each call. The state check below then fails if a hit
    // skipped the factorisation.
    fft23457bd::iget2357bd(12, ok);  // another period in the module state
    eqa::array<int, 1> j = zeros<int>(240);
    eqa::array<double, 1> w = zeros<double>(240);
    int c[7];
    pfft::dfftco(240, j, w, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    // State fields expected after factorising 240.
    EXPECT_EQ(fft23457bd::state().n, 240);
    EXPECT_EQ(fft23457bd::state().ln, 6);
    // For 240 = 4 * 4 * 3 * 5, the counts in the order 2, 3, 4, 5, 7, 11, 13 are no radix-2 pass,
    // one radix-3, two radix-4 and one radix-5.
    const int want[7] = {0, 1, 2, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c[i], want[i]);
    EXPECT_TRUE(j == jf);
    expect_same_bits(w, wf, "twiddles");
    // Spoiling the returned copy here lets the next pass through the loop show that the cached
    // tables were not shared with it.
    j(5) = -1;  // the caller's copy is its own
    w(5) = 99.0;
  }
}

// The caller-kept-table drivers treat j(0) as the period of the tables they are given. They
// rebuild only when it differs from the period asked for.
TEST(PfftTest, CallerKeptTablesAreRebuiltOnlyForAnotherPeriod) {
  eqa::array<int, 1> js = zeros<int>(240);
  eqa::array<double, 1> ws = zeros<double>(240);
  eqa::array<int, 1> jf;
  eqa::array<double, 1> wf;
  int c[7];
  // The zero in js(0) matches no period, so tables are built into the caller's arrays. They must
  // equal freshly built ones bit for bit.
  pfft::fftcop(240, js, ws, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);  // js(0) = 0: built
  fresh_tables(240, jf, wf);
  EXPECT_TRUE(js == jf);
  expect_same_bits(ws, wf, "built");
  ws(5) = 42.0;
  // The period matches js(0), so the tables are used as they are. The planted 42.0 must survive,
  // and the factorisation is still reported: two radix-4 passes.
  pfft::dfftcop(240, js, ws, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);  // same period: kept
  EXPECT_EQ(ws(5), 42.0);
  EXPECT_EQ(c[2], 2);
  // A different period forces a rebuild, so js(0) becomes 120 and the first 120 elements match
  // fresh tables.
  pfft::dfftcop(120, js, ws, c[0], c[1], c[2], c[3], c[4], c[5], c[6]);  // another: rebuilt
  fresh_tables(120, jf, wf);
  EXPECT_EQ(js(0), 120);
  for (int i = 0; i < 120; ++i) {
    EXPECT_EQ(js(i), jf(i));
    EXPECT_EQ(bits(ws(i)), bits(wf(i)));
  }
}

// ---- Kernel and drivers: documented operation order ---------------------------------------

// The kernel written out plainly, one butterfly at a time, in the documented order of
// operations: the fast kernel must give the same bits.
template <class T>
struct cx {
  // A bare complex pair whose arithmetic is spelled out component by component. The reference
  // kernel therefore rounds in a known order.
  T re, im;
};
// Complex product, with the real part ac - bd and the imaginary part computed as a.im*b.re +
// a.re*b.im, in that operand order.
template <class T>
cx<T> mul(cx<T> a, cx<T> b) {
  return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}
template <class T>
cx<T> add(cx<T> a, cx<T> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class T>
cx<T> sub(cx<T> a, cx<T> b) {
  return {a.re - b.re, a.im - b.im};
}
// Multiplies by i: (re, im) becomes (-im, re), which is exact.
template <class T>
cx<T> times_i(cx<T> a) {
  return {-a.im, a.re};
}
template <class T>
cx<T> scale(T s, cx<T> a) {
  return {s * a.re, s * a.im};
}

// Reference transform in place on r and q. It first applies the permutation table, then runs
// passes with radix 4, 2, 3, 5, 7, 11 and 13 in that order, each as many times as its count says.
// ma is the span between butterfly inputs, and it grows by p after each pass. Twiddles are read
// from w at index m*j*mb, where mb is what remains of n divided by the radices used so far.
// Example for n = 12: one radix-4 pass with ma = 1 and mb = 3, then one radix-3 pass with ma = 4
// and mb = 1.
template <class T>
void plain_gfft(int n, const eqa::array<int, 1>& jumble, const eqa::array<T, 1>& w, const int counts[7],
                eqa::array<T, 1>& r, eqa::array<T, 1>& q) {
  const int nm = n - 1, nh = n / 2;
  // Each pair is swapped once, from its lower index, following the permutation table.
  for (int i = 1; i <= nm; ++i)
    if (jumble(i) > i) {
      std::swap(r(i), r(jumble(i)));
      std::swap(q(i), q(jumble(i)));
    }
  int ma = 1, mb = n;
  // counts holds entries for radix 2, 3, 4, 5, 7, 11 and 13. The plan applies radix 4 first, then
  // 2, then the odd radices.
  const int plan[7][2] = {{4, counts[2]}, {2, counts[0]},  {3, counts[1]}, {5, counts[3]},
                          {7, counts[4]}, {11, counts[5]}, {13, counts[6]}};
  for (const auto& step : plan) {
    // h is the number of twiddles per butterfly taken straight from the table: 1 for radix 2, 2
    // for radix 4, and (p - 1) / 2 for odd p. The others are formed as products.
    const int p = step[0], h = p == 2 ? 1 : p == 4 ? 2 : (p - 1) / 2;
    T c[7] = {}, s[7] = {}, omc[7] = {};
    // For radix 5 and above, cos and sin of the p-th root are read from the table at n/p. Its
    // powers up to h come from products: an even m squares power m/2, an odd m multiplies powers
    // (m-1)/2 and (m+1)/2. Power 3 is power 1 times power 2.
    if (p >= 5 && step[1] > 0) {
      c[1] = w(n / p);
      s[1] = w(nh + n / p);
      for (int m = 2; m <= h; ++m) {
        const cx<T> v =
            m % 2 == 0 ? mul(cx<T>{c[m / 2], s[m / 2]}, cx<T>{c[m / 2], s[m / 2]})
                       : mul(cx<T>{c[(m - 1) / 2], s[(m - 1) / 2]}, cx<T>{c[(m + 1) / 2], s[(m + 1) / 2]});
        c[m] = v.re;
        s[m] = v.im;
      }
      // The odd-radix butterfly works with 1 - cos rather than cos. The kernel under test must
      // form the same differences.
      for (int m = 1; m <= h; ++m) omc[m] = T(1) - c[m];
    }
    for (int pass = 0; pass < step[1]; ++pass) {
      mb /= p;
      for (int j = 0; j < ma; ++j) {
        cx<T> t[13];
        for (int m = 1; m < p; ++m)
          t[m] = m <= h       ? cx<T>{w(m * j * mb), w(nh + m * j * mb)}
                 : m % 2 == 0 ? mul(t[m / 2], t[m / 2])
                              : mul(t[(m - 1) / 2], t[(m + 1) / 2]);
        // Butterflies with the same j start at j and step p*ma through the array, taking inputs ma
        // apart.
        for (int k0 = j; k0 <= nm; k0 += p * ma) {
          cx<T> x[13], y[13];
          for (int m = 0; m < p; ++m) x[m] = {r(k0 + m * ma), q(k0 + m * ma)};
          if (p == 2) {
            const cx<T> u = mul(t[1], x[1]);
            y[0] = add(x[0], u);
            y[1] = sub(x[0], u);
          } else if (p == 4) {
            const cx<T> a = add(x[0], mul(t[2], x[1])), b = sub(x[0], mul(t[2], x[1]));
            const cx<T> cc = add(mul(t[1], x[2]), mul(t[3], x[3]));
            const cx<T> d = sub(mul(t[1], x[2]), mul(t[3], x[3]));
            y[0] = add(a, cc);
            y[1] = add(b, times_i(d));
            y[2] = sub(a, cc);
            y[3] = sub(b, times_i(d));
          } else if (p == 3) {
            const cx<T> a1 = mul(t[1], x[1]), a2 = mul(t[2], x[2]);
            const cx<T> S = add(a1, a2);
            y[0] = add(x[0], S);
            // u is formed from the already rounded y[0] minus 1.5 S, not from x[0]. The fast
            // kernel must use this order to match bit for bit.
            const cx<T> u = sub(y[0], scale(T(1.5), S));
            const cx<T> v = scale(static_cast<T>(0.8660254037844386), sub(a1, a2));
            y[1] = add(u, times_i(v));
            y[2] = sub(u, times_i(v));
          } else {
            cx<T> A[7], B[7];
            for (int k = 1; k <= h; ++k) {
              const cx<T> ak = mul(t[k], x[k]), apk = mul(t[p - k], x[p - k]);
              A[k] = add(ak, apk);
              B[k] = sub(ak, apk);
            }
            // y[0] sums the paired terms onto x[0]. Each output pair then starts from y[0] and
            // subtracts (1 - cos) times each A[k], which gives x[0] plus the sum of cos times
            // A[k].
            y[0] = x[0];
            for (int k = 1; k <= h; ++k) y[0] = add(y[0], A[k]);
            for (int m = 1; m <= h; ++m) {
              cx<T> C = y[0], S{};
              for (int k = 1; k <= h; ++k) {
                // The angle index m*k is reduced mod p and folded into 1..h: cosine is even in it
                // and sine changes sign. Example for p = 5, m = 2, k = 2: e = 4 uses omc[1] and
                // -s[1].
                const int e = m * k % p;
                const T omcos = e <= h ? omc[e] : omc[p - e];
                const T sine = e <= h ? s[e] : -s[p - e];
                C = sub(C, scale(omcos, A[k]));
                // S starts from the first product instead of from zero. Adding to a zero would
                // turn a -0.0 product into +0.0 and break the signed-zero check.
                S = k == 1 ? scale(sine, B[k]) : add(S, scale(sine, B[k]));
              }
              y[m] = add(C, times_i(S));
              y[p - m] = sub(C, times_i(S));
            }
          }
          for (int m = 0; m < p; ++m) {
            r(k0 + m * ma) = y[m].re;
            q(k0 + m * ma) = y[m].im;
          }
        }
      }
      // The next radix sees inputs spread p times further apart.
      ma *= p;
    }
  }
}

// Periods covering every radix, alone and mixed, with even and odd spans ma.
const int kOrderPeriods[] = {2,
                             3,
                             4,
                             5,
                             7,
                             8,
                             11,
                             13,
                             16,
                             9,
                             25,
                             49,
                             121,
                             169,
                             6,
                             12,
                             30,
                             45,
                             105,
                             240,
                             1001,
                             2048,
                             2310,
                             4096,
                             15015,
                             30030,
                             4 * 3 * 13 * 11,
                             2 * 2 * 2 * 7 * 7};

// For each period, compares plain_gfft, the table-passing gfft and the cached cfft bit for bit on
// the same random input. Each period gets its own seeds, so the inputs differ between periods.
template <class T>
void check_documented_order() {
  for (const int n : kOrderPeriods) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    eqa::array<int, 1> j;
    eqa::array<T, 1> w;
    fresh_tables(n, j, w);
    bool ok = false;
    fft23457bd::iget2357bd(n, ok);
    int c[7];
    // The counts returned for the period just factorised drive both plain_gfft and gfft.
    fft23457bd::iget23457bd(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    const std::vector<double> xr = random_values(n, 11u + static_cast<unsigned>(n));
    const std::vector<double> xi = random_values(n, 17u + static_cast<unsigned>(n));
    eqa::array<T, 1> r0 = as_array<T>(xr), q0 = as_array<T>(xi);
    // The last input is set to -0.0, so a sign lost on a zero shows up in the bit comparison.
    r0(n - 1) = T(-0.0);  // signed zeros are followed too
    eqa::array<T, 1> r1 = r0, q1 = q0, r2 = r0, q2 = q0;
    // All three start from identical copies of the input.
    plain_gfft(n, j, w, c, r0, q0);
    pfft::gfft(n, j, w, c[0], c[1], c[2], c[3], c[4], c[5], c[6], r1, q1);
    pfft::cfft(n, r2.v(), q2.v());
    expect_same_bits(r1, r0, "gfft, real parts");
    expect_same_bits(q1, q0, "gfft, imaginary parts");
    expect_same_bits(r2, r0, "cfft, real parts");
    expect_same_bits(q2, q0, "cfft, imaginary parts");
  }
}

TEST(PfftTest, KernelFollowsTheDocumentedOperationOrderDouble) { check_documented_order<double>(); }
TEST(PfftTest, KernelFollowsTheDocumentedOperationOrderFloat) { check_documented_order<float>(); }

// Every entry point of one direction gives the same bits as the split cached one: caller-kept
// tables, complex arrays, strided views, generic names.
TEST(PfftTest, AllEntryPointsAgreeBitForBit) {
  // Covers the trivial periods 1 and 2, mixed periods, and a pure power of two.
  for (const int n : {1, 2, 30, 240, 2310, 4096}) {
    for (const bool analysis : {false, true}) {
      SCOPED_TRACE(testing::Message() << "period " << n << (analysis ? ", dfft" : ", cfft"));
      const std::vector<double> xr = random_values(n, 3u), xi = random_values(n, 4u);
      eqa::array<double, 1> r = as_array<double>(xr), q = as_array<double>(xi);
      eqa::array<float, 1> rs = as_array<float>(xr), qs = as_array<float>(xi);
      // The reference results come from the cached split drivers, one for each precision.
      analysis ? pfft::ddfft(n, r, q) : pfft::dcfft(n, r, q);
      analysis ? pfft::sdfft(n, rs, qs) : pfft::scfft(n, rs, qs);

      // Caller-kept tables, fresh (js(0) = 0), then reused.
      for (int use = 0; use < 2; ++use) {
        eqa::array<int, 1> js = zeros<int>(n);
        eqa::array<double, 1> ws = zeros<double>(n), rp = as_array<double>(xr), qp = as_array<double>(xi);
        eqa::array<float, 1> wss = zeros<float>(n), rps = as_array<float>(xr), qps = as_array<float>(xi);
        analysis ? pfft::ddfftp(n, js, ws, rp, qp) : pfft::dcfftp(n, js, ws, rp, qp);
        rp = as_array<double>(xr);
        qp = as_array<double>(xi);
        analysis ? pfft::dfft(n, js.v(), ws.v(), rp.v(), qp.v())
                 : pfft::cfft(n, js.v(), ws.v(), rp.v(), qp.v());
        expect_same_bits(rp, r, "p, real");
        expect_same_bits(qp, q, "p, imaginary");
        // Without this reset, the single p driver would see js(0) equal to the period and keep the
        // all-zero float twiddles in wss.
        js(0) = 0;
        analysis ? pfft::sdfftp(n, js, wss, rps, qps) : pfft::scfftp(n, js, wss, rps, qps);
        expect_same_bits(rps, rs, "single p, real");
        expect_same_bits(qps, qs, "single p, imaginary");
      }

      // Complex array.
      eqa::array<std::complex<double>, 1> z(eqa::bounds{0, n - 1});
      // The interleaved complex array must give the same bits as the split real and imaginary
      // arrays.
      for (int k = 0; k < n; ++k) z(k) = {xr[static_cast<std::size_t>(k)], xi[static_cast<std::size_t>(k)]};
      analysis ? pfft::dfft(n, z.v()) : pfft::cfft(n, z.v());
      eqa::array<double, 1> zr = zeros<double>(n), zi = zeros<double>(n);
      for (int k = 0; k < n; ++k) {
        zr(k) = z(k).real();
        zi(k) = z(k).imag();
      }
      expect_same_bits(zr, r, "z, real");
      expect_same_bits(zi, q, "z, imaginary");

      // Rows of a 2 x n array: stride 2.
      eqa::array<double, 2> m2(eqa::bounds{1, 2}, eqa::bounds{0, n - 1});
      eqa::array<float, 2> m2s(eqa::bounds{1, 2}, eqa::bounds{0, n - 1});
      for (int k = 0; k < n; ++k) {
        m2(1, k) = xr[static_cast<std::size_t>(k)];
        m2(2, k) = xi[static_cast<std::size_t>(k)];
        m2s(1, k) = static_cast<float>(xr[static_cast<std::size_t>(k)]);
        m2s(2, k) = static_cast<float>(xi[static_cast<std::size_t>(k)]);
      }
      // Each row section has stride 2, so the drivers must work through strided views in both
      // precisions.
      analysis ? pfft::dfft(n, m2.section<1>(1), m2.section<1>(2))
               : pfft::cfft(n, m2.section<1>(1), m2.section<1>(2));
      analysis ? pfft::dfft(n, m2s.section<1>(1), m2s.section<1>(2))
               : pfft::cfft(n, m2s.section<1>(1), m2s.section<1>(2));
      for (int k = 0; k < n; ++k) {
        ASSERT_EQ(bits(m2(1, k)), bits(r(k))) << k;
        ASSERT_EQ(bits(m2(2, k)), bits(q(k))) << k;
        ASSERT_EQ(bits(m2s(1, k)), bits(rs(k))) << k;
        ASSERT_EQ(bits(m2s(2, k)), bits(qs(k))) << k;
      }
    }
  }
}

// ---- Against the direct sums --------------------------------------------------------------

// max over bins of |got - want| / max over bins of |want|.
long double relative_error(const std::vector<cld>& got, const std::vector<cld>& want) {
  // Takes the largest absolute bin error divided by the largest reference magnitude. A single bad
  // bin therefore counts in full, independent of where the energy lies.
  long double num = 0, den = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    num = std::max(num, std::abs(got[i] - want[i]));
    den = std::max(den, std::abs(want[i]));
  }
  return num / den;
}

template <class T>
struct sweep_result {
  // Error of cfft against the sums, of dfft against them, and of cfft followed by dfft, or dfft
  // followed by cfft, against the input.
  long double forward, inverse, round_trip_cd, round_trip_dc;
};

// cfft against y(k) = sum_j x(j) exp(+2 pi i jk/n) and dfft against y(n-k)/n, on the bins
// `bins`; both round trips on every element.
template <class T>
sweep_result<T> sweep_one(int n, const std::vector<double>& xr, const std::vector<double>& xi,
                          const std::vector<int>& bins, const std::vector<cld>& plus) {
  // plus holds the unscaled positive-exponent sums for each bin in bins. cfft should reproduce
  // them directly. dfft should give plus/n at the mirrored bin (n - k) mod n, so bin 0 maps to 0
  // and bin 1 to n - 1.
  sweep_result<T> res{};
  std::vector<cld> got, want;
  eqa::array<T, 1> r = as_array<T>(xr), q = as_array<T>(xi);
  pfft::cfft(n, r.v(), q.v());
  for (std::size_t b = 0; b < bins.size(); ++b) got.emplace_back(r(bins[b]), q(bins[b]));
  res.forward = relative_error(got, plus);
  // dfft includes the 1/n factor, so applying it after cfft should return the input.
  pfft::dfft(n, r.v(), q.v());  // back again
  std::vector<cld> x, back;
  for (int k = 0; k < n; ++k) {
    x.emplace_back(xr[static_cast<std::size_t>(k)], xi[static_cast<std::size_t>(k)]);
    back.emplace_back(r(k), q(k));
  }
  res.round_trip_cd = relative_error(back, x);

  r = as_array<T>(xr);
  q = as_array<T>(xi);
  pfft::dfft(n, r.v(), q.v());
  got.clear();
  want.clear();
  for (std::size_t b = 0; b < bins.size(); ++b) {
    // The mod keeps bin 0 at index 0 rather than n.
    const int k = (n - bins[b]) % n;
    got.emplace_back(r(k), q(k));
    want.push_back(plus[b] / static_cast<long double>(n));
  }
  res.inverse = relative_error(got, want);
  pfft::cfft(n, r.v(), q.v());
  back.clear();
  for (int k = 0; k < n; ++k) back.emplace_back(r(k), q(k));
  res.round_trip_dc = relative_error(back, x);
  return res;
}

TEST(PfftTest, EveryPeriodAgreesWithTheDirectSums) {
  // Takes every accepted period up to 2048, plus three longer ones.
  std::vector<int> periods;
  for (int n = 1; n <= 2048; ++n)
    if (accepted(n)) periods.push_back(n);
  periods.insert(periods.end(), {4096, 2310, 30030});
  long double worst_d = 0, worst_s = 0;
  for (const int n : periods) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    const std::vector<double> xr = random_values(n, 101u + static_cast<unsigned>(n));
    const std::vector<double> xi = random_values(n, 202u + static_cast<unsigned>(n));
    // Every bin for the short periods; for the long ones the first and last four, the
    // middle, and 32 spread over the rest.
    std::vector<int> bins;
    if (n <= 256) {
      for (int k = 0; k < n; ++k) bins.push_back(k);
    } else {
      for (int k = 0; k < 4; ++k) bins.insert(bins.end(), {k, n - 1 - k});
      bins.push_back(n / 2);
      // Spreads 32 extra bins over the long periods. Duplicates with the end bins are harmless,
      // since each bin is compared on its own.
      for (int i = 0; i < 32; ++i) bins.push_back(static_cast<int>((7919LL * i + 13) % n));
    }
    // Direct sums in long double (plain real arithmetic: this runs under the sanitizers too).
    std::vector<long double> wc(static_cast<std::size_t>(n)), ws(static_cast<std::size_t>(n));
    // Cosines and sines for all n angles are tabulated once, so the sums below only index them.
    for (int m = 0; m < n; ++m) {
      const long double a = 2 * 3.14159265358979323846264338327950288L * m / n;
      wc[static_cast<std::size_t>(m)] = std::cos(a);
      ws[static_cast<std::size_t>(m)] = std::sin(a);
    }
    std::vector<cld> plus;
    for (const int k : bins) {
      long double sr = 0, si = 0;
      int jk = 0;
      for (std::size_t j = 0; j < xr.size(); ++j) {
        const long double c = wc[static_cast<std::size_t>(jk)], sn = ws[static_cast<std::size_t>(jk)];
        sr += xr[j] * c - xi[j] * sn;
        si += xr[j] * sn + xi[j] * c;
        // jk tracks j*k mod n by adding k and wrapping, so it stays in [0, n) and the product j*k
        // is never formed.
        jk += k;
        if (jk >= n) jk -= n;
      }
      plus.emplace_back(sr, si);
    }
    // Both precisions get the same input, which is exact in float, so the double and float results
    // can share one set of reference sums.
    const sweep_result<double> d = sweep_one<double>(n, xr, xi, bins, plus);
    const sweep_result<float> s = sweep_one<float>(n, xr, xi, bins, plus);
    for (const long double e : {d.forward, d.inverse, d.round_trip_cd, d.round_trip_dc}) {
      // Double results must be within 1e-13 relative. Float results must be within 1e-5.
      EXPECT_LT(e, 1e-13L);
      worst_d = std::max(worst_d, e);
    }
    for (const long double e : {s.forward, s.inverse, s.round_trip_cd, s.round_trip_dc}) {
      EXPECT_LT(e, 1e-5L);
      worst_s = std::max(worst_s, e);
    }
  }
  // Writes the worst errors over all periods into the test report as properties.
  RecordProperty("worst_double", std::to_string(static_cast<double>(worst_d)));
  RecordProperty("worst_single", std::to_string(static_cast<double>(worst_s)));
}

TEST(PfftTest, PeriodsOneAndTwoAreExact) {
  // Period 1 must leave the element untouched in both directions.
  eqa::array<double, 1> r = zeros<double>(1), q = zeros<double>(1);
  r(0) = 0.3;
  q(0) = -0.7;
  pfft::dcfft(1, r, q);
  EXPECT_EQ(r(0), 0.3);
  EXPECT_EQ(q(0), -0.7);
  pfft::ddfft(1, r, q);
  EXPECT_EQ(r(0), 0.3);
  EXPECT_EQ(q(0), -0.7);

  struct Case {
    bool analysis;
    double y0r, y0i, y1r, y1i;
  };
  // x = (1.25 + 0.5i, 3.5 - 2i)
  const Case cases[] = {{false, 4.75, -1.5, -2.25, 2.5}, {true, 2.375, -0.75, -1.125, 1.25}};
  // For x = (1.25 + 0.5i, 3.5 - 2i), the sum is 4.75 - 1.5i and the difference x0 - x1 is -2.25 +
  // 2.5i. The analysis halves both. All of these values are exact in float too, so equality is
  // required.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.analysis ? "dfft" : "cfft");
    eqa::array<double, 1> r2 = zeros<double>(2), q2 = zeros<double>(2);
    eqa::array<float, 1> r2s = zeros<float>(2), q2s = zeros<float>(2);
    r2(0) = 1.25, q2(0) = 0.5, r2(1) = 3.5, q2(1) = -2.0;
    r2s(0) = 1.25f, q2s(0) = 0.5f, r2s(1) = 3.5f, q2s(1) = -2.0f;
    c.analysis ? pfft::ddfft(2, r2, q2) : pfft::dcfft(2, r2, q2);
    c.analysis ? pfft::sdfft(2, r2s, q2s) : pfft::scfft(2, r2s, q2s);
    EXPECT_EQ(r2(0), c.y0r);
    EXPECT_EQ(q2(0), c.y0i);
    EXPECT_EQ(r2(1), c.y1r);
    EXPECT_EQ(q2(1), c.y1i);
    EXPECT_EQ(r2s(0), static_cast<float>(c.y0r));
    EXPECT_EQ(q2s(0), static_cast<float>(c.y0i));
    EXPECT_EQ(r2s(1), static_cast<float>(c.y1r));
    EXPECT_EQ(q2s(1), static_cast<float>(c.y1i));
  }
}

// An impulse at 0 gives 1 in every bin under cfft with zero imaginary parts. Under dfft each bin
// must equal 1/n, rounded to T.
template <class T>
void check_impulse(int n) {
  eqa::array<T, 1> r = zeros<T>(n), q = zeros<T>(n);
  r(0) = 1;
  pfft::cfft(n, r.v(), q.v());
  for (int k = 0; k < n; ++k) {
    ASSERT_EQ(r(k), T(1)) << k;
    ASSERT_EQ(q(k), T(0)) << k;
  }
  r.fill(0);
  q.fill(0);
  r(0) = 1;
  pfft::dfft(n, r.v(), q.v());
  // 1/n is computed in double and then rounded to T. The float result must equal that value
  // exactly.
  const T rfac = static_cast<T>(1.0 / n);
  for (int k = 0; k < n; ++k) {
    ASSERT_EQ(r(k), rfac) << k;
    ASSERT_EQ(q(k), T(0)) << k;
  }
}

TEST(PfftTest, UnitImpulseGivesExactlyAllOnes) {
  for (const int n : {1, 2, 3, 4, 5, 7, 8, 11, 13, 240, 2310, 4096, 30030}) {
    SCOPED_TRACE(testing::Message() << "period " << n);
    check_impulse<double>(n);
    check_impulse<float>(n);
  }
}

// The series module's use: the analysis of 240 samples of f(z) = sum a_m z^m on |z| = rho gives
// a_m rho^m.
TEST(PfftTest, AnalysisOfCircleSamplesGivesScaledCoefficients) {
  // The samples f(rho e^{2 pi i j/n}) are built in long double and rounded to double. The analysis
  // must return a_m rho^m in bin m to within 2e-15. All m are below 240, so no two powers share a
  // bin.
  const int n = 240;
  const long double rho = 0.8493464840625026L;
  struct Coef {
    int m;
    long double re, im;
  };
  const Coef a[] = {{0, 0.5L, 0}, {1, -0.25L, 0.125L}, {2, 0.125L, 0}, {7, 0, -1.0L / 3}, {200, 1e3L, 2e3L}};
  eqa::array<std::complex<double>, 1> z(eqa::bounds{0, n - 1});
  for (int j = 0; j < n; ++j) {
    const long double t = 2 * 3.14159265358979323846264338327950288L * j / n;
    cld f = 0;
    for (const Coef& c : a) f += cld(c.re, c.im) * std::pow(rho, c.m) * std::polar(1.0L, c.m * t);
    // The samples are rounded to double only after summing, so the long double sum adds no error
    // of its own.
    z(j) = std::complex<double>(static_cast<double>(f.real()), static_cast<double>(f.imag()));
  }
  pfft::zdfft(n, z);
  std::vector<cld> want(n, 0);
  // Every bin without a listed coefficient is expected to be zero.
  for (const Coef& c : a) want[static_cast<std::size_t>(c.m)] = cld(c.re, c.im) * std::pow(rho, c.m);
  for (int m = 0; m < n; ++m) {
    EXPECT_NEAR(z(m).real(), static_cast<double>(want[static_cast<std::size_t>(m)].real()), 2e-15) << m;
    EXPECT_NEAR(z(m).imag(), static_cast<double>(want[static_cast<std::size_t>(m)].imag()), 2e-15) << m;
  }
}

// ---- Refused periods ----------------------------------------------------------------------

constexpr char kBadPeriod[] = "prime factors of fft period are not only 2, 3, 5, 7, 11, 13";
// Period 0 stops with this shorter message. Negative periods and other prime factors stop with
// kBadPeriod.
constexpr char kZeroPeriod[] = "prime factors are not only 2, 3, 5, 7, 11, 13";

TEST(PfftDeathTest, RefusedPeriodsStopWithTheirMessages) {
  // Arrays long enough for the positive periods; none for the others, which must be refused
  // before any element is touched (an empty view has no storage at all).
  eqa::array<double, 1> r = zeros<double>(34), q = zeros<double>(34);
  eqa::array<float, 1> rs = zeros<float>(34), qs = zeros<float>(34);
  eqa::array<int, 1> js = zeros<int>(34);
  eqa::array<std::complex<double>, 1> z(eqa::bounds{0, 33});
  // Null views with no elements. If a driver touched them before refusing the period, the process
  // would not end with the expected exit code and message.
  const eqa::view<double, 1> none(nullptr, eqa::bounds{0, -1});
  const eqa::view<float, 1> nones(nullptr, eqa::bounds{0, -1});
  const eqa::view<int, 1> nonej(nullptr, eqa::bounds{0, -1});
  const eqa::view<std::complex<double>, 1> nonez(nullptr, eqa::bounds{0, -1});
  // Every driver with the periods 0 and below, which must not reach the arrays; the shared
  // factorisation path for the positive periods with another prime factor.
  struct Case {
    int n;
    const char* msg;
    bool all_drivers;
  };
  // Periods 17, 34 and INT_MIN are tried on three drivers only. 0 and -5 go through every driver.
  const Case cases[] = {{17, kBadPeriod, false},
                        {34, kBadPeriod, false},
                        {0, kZeroPeriod, true},
                        {-5, kBadPeriod, true},
                        {INT_MIN, kBadPeriod, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.n);
    const bool pos = c.n > 0;
    // Positive periods get real storage of 34 elements. The other periods get the empty views.
    const auto R = pos ? r.v() : none;
    const auto Q = pos ? q.v() : none;
    const auto RS = pos ? rs.v() : nones;
    const auto QS = pos ? qs.v() : nones;
    const auto J = pos ? js.v() : nonej;
    const auto Z = pos ? z.v() : nonez;
    // Each driver must exit with code 1, and the message check is built from c.msg with last_line.
    EXPECT_EXIT(pfft::ddfft(c.n, R, Q), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::scfft(c.n, RS, QS), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::zdfft(c.n, Z), testing::ExitedWithCode(1), last_line(c.msg));
    // The remaining drivers are checked only for periods 0 and -5.
    if (!c.all_drivers) continue;
    int k[7];
    EXPECT_EXIT(pfft::dcfft(c.n, R, Q), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::sdfft(c.n, RS, QS), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::ddfftp(c.n, J, R, R, Q), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::scfftp(c.n, J, RS, RS, QS), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::zcfft(c.n, Z), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::dfftco(c.n, J, R, k[0], k[1], k[2], k[3], k[4], k[5], k[6]), testing::ExitedWithCode(1),
                last_line(c.msg));
    EXPECT_EXIT(pfft::sfftcop(c.n, J, RS, k[0], k[1], k[2], k[3], k[4], k[5], k[6]),
                testing::ExitedWithCode(1), last_line(c.msg));
    // The real and convolution drivers refuse the period before they make or write anything.
    EXPECT_EXIT(pfft::drfft(c.n, R), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::shfft(c.n, RS), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::srfftp(c.n, J, RS, RS), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::dhfftp(c.n, J, R, R), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::dfftcnv(c.n, R, Q, R), testing::ExitedWithCode(1), last_line(c.msg));
    EXPECT_EXIT(pfft::sfftcnvp(c.n, J, RS, RS, QS, RS), testing::ExitedWithCode(1), last_line(c.msg));
  }
}

// Period 0 passes the factorisation call, but rumble then stops because it has no positive period
// to build tables for.
TEST(PfftDeathTest, TablesNeedAPositiveFactorisedPeriod) {
  // The pattern is anchored at both ends with a trailing newline, so stderr must hold exactly this
  // one line.
  EXPECT_EXIT(
      {
        eqa::clear_fp_flags();
        bool ok = true;
        fft23457bd::iget2357bd(0, ok);  // accepted by the factorisation, but no period
        pfft::drumble(eqa::view<int, 1>(nullptr, eqa::bounds(0, -1)),
                      eqa::view<double, 1>(nullptr, eqa::bounds(0, -1)));
      },
      testing::ExitedWithCode(1), "^In rumble; no positive fft period has been factorised\n$");
}

}  // namespace
