// Factorials, binomials and counting numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "eqa_stop.h"
#include "pcomb.h"
#include "pcomb_internal.h"

namespace pcomb {

using pkind::dpi_t;

void abernoulli(int n, eqa::view<double, 1> b) {
  if (n < 1) return;
  // Tangent numbers by the boustrophedon (Seidel) triangle on s(-n:n); after step k, s(1 - k) is
  // the tangent number T_{2k-1}, and B_2k = (-1)^(k-1) 2k T_{2k-1} / (4^k (4^k - 1)).
  std::vector<double> store(2 * static_cast<std::size_t>(n) + 1, 0.0);
  const eqa::view<double, 1> s(store.data(), eqa::bounds(-n, n));
  s(0) = 1.0;
  double p4 = 4.0;
  b(1) = (1.0 + 1.0) * (1.0 / 12.0);
  for (int k = 2; k <= n; ++k) {
    p4 = 4.0 * p4;
    for (int i = -(k - 2); i <= k - 1; ++i) s(i) = s(i) + s(i - 1);
    for (int i = k - 2; i >= -(k - 1); --i) s(i) = s(i) + s(i + 1);
    b(k) = 2.0 * static_cast<double>(k) * s(1 - k) / (p4 * (p4 - 1.0));
    if (k % 2 == 0) b(k) = -b(k);
  }
}

double bernoulli(int n) {
  if (n < 1) eqa::stop("In bernoulli; n<1 is out of bounds");
  std::vector<double> store(static_cast<std::size_t>(n));
  const eqa::view<double, 1> b(store.data(), eqa::bounds(n));
  abernoulli(n, b);
  return b(n);
}

int factorial4(int n) {
  if (n < 0) eqa::stop("In factorial4; negative value of n");
  if (n > 12) eqa::stop("In factorial4; n>12 too large; call dfactorial or rfactorial instead");
  int f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

dpi_t factorial8(dpi_t n) {
  if (n < 0) eqa::stop("In factorial8; negative value of n");
  if (n > 20) eqa::stop("In factorial8; n>20 too large for integer function; call rfactorial instead");
  dpi_t f = 1;
  for (dpi_t i = 2; i <= n; ++i) f *= i;
  return f;
}

dpi_t dfactorial(int n) {
  if (n < 0) eqa::stop("In dfactorial; negative value of n");
  if (n > 20) eqa::stop("In dfactorial; n>20 too large for integer function; call rfactorial instead");
  dpi_t f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

double rfactorial(int n) {
  if (n < 0) eqa::stop("In rfactorial; negative value of n");
  double f = 1.0;
  for (dpi_t i = 1; i <= n; ++i) f = f * static_cast<double>(i);
  return f;
}

double lfactorial(int n) {
  // Numerators and denominators of the coefficients of Binet's convergent factorial series
  // ln Gamma(z) = (z - 1/2) ln z - z + ln(2 pi)/2 + sum_k c_k / ((z + 1)(z + 2)...(z + k)).
  static constexpr int num[10] = {1, 1, 59, 29, 533, 1577, 280361, 69311, 36226519, 7178335};
  static constexpr int den[10] = {12, 12, 360, 60, 280, 168, 5040, 180, 11880, 264};
  if (n <= 50) {
    if (n < 0) eqa::stop("In Lfactorial; n<0 is out of bounds");
    double l = 0.0;
    for (int i = 1; i <= n; ++i) l = l + std::log(static_cast<double>(i));
    return l;
  }
  const double z = static_cast<double>(n) + 1.0;
  double l = (z - 0.5) * std::log(z) - z + 0.5 * std::log(2.0 * std::numbers::pi);
  double p = 1.0;
  for (int k = 1; k <= 10; ++k) {
    p = p * (z + static_cast<double>(k));
    l = l + static_cast<double>(num[k - 1]) / (p * static_cast<double>(den[k - 1]));
  }
  return l;
}

namespace {

// binom(n, m) in the integer type I, guarding each product b*f against the type's largest value.
template <class I>
I binomial_impl(I n, I m, const char* invalid, const char* too_large) {
  if (n < 0 || m < -1 || m - 1 > n) eqa::stop(invalid);
  if (m == -1 || m - 1 == n) return 0;
  constexpr I huge = std::numeric_limits<I>::max();
  I b = 1;
  const I h = std::min(n - m, m);
  for (I i = 1; i <= h; ++i) {
    const I f = n - i + 1;
    if (huge / f < b) eqa::stop(too_large);
    b = (b * f) / i;
  }
  return b;
}

// The products and sums that the documented formulas form without a guard (multinomials, the
// alternating sums of the Stirling and Eulerian numbers) are formed in 128-bit integers, checked;
// a value beyond even that width, or a result beyond the routine's width, stops with `msg`.
using detail::add_or_stop;
using detail::mul_or_stop;
using detail::narrow_or_stop;
using detail::wide;

// k^n by binary powering, n >= 0 (0^0 = 1).  The base is squared only while exponent bits
// remain, so an overflow of the square means an overflow of the power.
wide ipow_or_stop(wide k, dpi_t n, const std::string& msg) {
  wide p = 1;
  for (;;) {
    if (n % 2 != 0) p = mul_or_stop(p, k, msg);
    n /= 2;
    if (n == 0) return p;
    k = mul_or_stop(k, k, msg);
  }
}

// pmultinomial; each division (p*s) div j is exact.
wide pmultinomial_wide(int nm, eqa::view<const int, 1> m, const std::string& msg) {
  wide s = 0;
  for (int i = 1; i <= nm; ++i) s += m(i);
  wide p = 1;
  for (int i = 1; i <= nm - 1; ++i) {
    for (dpi_t j = 1; j <= m(i); ++j) {
      p = mul_or_stop(p, s, msg) / j;
      s = s - 1;
    }
  }
  return p;
}

// The alternating sums, each term binomial * sign * power, accumulated in k order.
template <class I>
wide stirling_sum(I n, I m, I (*binom)(I, I), const std::string& msg) {
  wide sum = 0;
  for (I k = 0; k <= m; ++k) {
    const wide sign = (m - k) % 2 == 0 ? 1 : -1;
    const wide term = mul_or_stop(wide(binom(m, k)) * sign, ipow_or_stop(k, n, msg), msg);
    sum = add_or_stop(sum, term, msg);
  }
  return sum;
}

template <class I>
wide eulert_sum(I n, I m, I (*binom)(I, I), const std::string& msg) {
  if (n == std::numeric_limits<I>::max()) eqa::stop(msg);  // n + 1 would not fit
  wide sum = 0;
  for (I k = 0; k < m; ++k) {
    const wide sign = k % 2 == 0 ? 1 : -1;
    const wide term = mul_or_stop(wide(binom(n + 1, k)) * sign, ipow_or_stop(m - k, n, msg), msg);
    sum = add_or_stop(sum, term, msg);
  }
  return sum;
}

}  // namespace

int binomial4(int n, int m) {
  return binomial_impl<int>(n, m, "In binomial4; invalid n or m",
                            "In binomial4; numbers are becoming too large");
}

dpi_t binomial8(dpi_t n, dpi_t m) {
  return binomial_impl<dpi_t>(n, m, "In binomial8; invalid n or m",
                              "In binomial8; numbers are becoming too large");
}

int pmultinomial(int nm, eqa::view<const int, 1> m) {
  const std::string msg = "In pmultinomial; numbers are becoming too large";
  return narrow_or_stop<int>(pmultinomial_wide(nm, m, msg), msg);
}

int multinomial(int nm, eqa::view<const int, 1> m) {
  const std::string msg = "In multinomial; numbers are becoming too large";
  dpi_t s = 0;
  int c = 0;
  for (int i = 1; i <= nm; ++i) {
    s += m(i);
    if (m(i) < 0) {
      if (c != 0) return 0;
      c = i;
    }
  }
  if (c == 0) return narrow_or_stop<int>(pmultinomial_wide(nm, m, msg), msg);
  if (s >= 0) return 0;
  // binom(-a, k) = (-1)^k binom(a + k - 1, k): the negative entry becomes -s - 1 >= 0.
  std::vector<int> store(static_cast<std::size_t>(nm));
  const eqa::view<int, 1> mm(store.data(), eqa::bounds(nm));
  for (int i = 1; i <= nm; ++i) mm(i) = m(i);
  mm(c) = narrow_or_stop<int>(-s - 1, msg);
  const wide p = pmultinomial_wide(nm, mm, msg);
  const bool odd = ((s - m(c)) % 2) != 0;
  return narrow_or_stop<int>(odd ? -p : p, msg);
}

int stirling4(int n, int m) {
  if (n < 0) eqa::stop("In stirling4; negative value of n");
  const std::string msg = "In stirling4; numbers are becoming too large";
  const wide sum = stirling_sum<int>(n, m, &binomial4, msg);
  return narrow_or_stop<int>(sum / factorial4(m), msg);
}

dpi_t stirling8(dpi_t n, dpi_t m) {
  if (n < 0) eqa::stop("In stirling8; negative value of n");
  const std::string msg = "In stirling8; numbers are becoming too large";
  const wide sum = stirling_sum<dpi_t>(n, m, &binomial8, msg);
  return narrow_or_stop<dpi_t>(sum / factorial8(m), msg);
}

int eulert4(int n, int m) {
  if (n < 0) eqa::stop("In eulert4; negative value of n");
  const std::string msg = "In eulert4; numbers are becoming too large";
  return narrow_or_stop<int>(eulert_sum<int>(n, m, &binomial4, msg), msg);
}

dpi_t eulert8(dpi_t n, dpi_t m) {
  if (n < 0) eqa::stop("In eulert8; negative value of n");
  const std::string msg = "In eulert8; numbers are becoming too large";
  return narrow_or_stop<dpi_t>(eulert_sum<dpi_t>(n, m, &binomial8, msg), msg);
}

}  // namespace pcomb
