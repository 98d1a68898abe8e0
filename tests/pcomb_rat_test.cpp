// Rational arithmetic: the documented examples in both widths, every result in lowest terms with
// a positive denominator and equal to the unreduced pair of its definition reduced here in 128
// bits, results whose unreduced pair does not fit the width, and the stops.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "pcomb.h"
#include "stop_cases.h"

namespace {

using pcomb::rat4;
using pcomb::rat8;
using pkind::dpi_t;
using test_support::expect_stops;
using wide = __int128;

constexpr int imax = std::numeric_limits<int>::max(), imin = std::numeric_limits<int>::min();
constexpr dpi_t lmax = std::numeric_limits<dpi_t>::max(), lmin = std::numeric_limits<dpi_t>::min();

enum op { mul, divide, add, sub };

template <class R>
R apply(op o, R a, R b) {
  R c{-77, -77};
  switch (o) {
    case mul:
      pcomb::mulrat(a, b, c);
      break;
    case divide:
      pcomb::divrat(a, b, c);
      break;
    case add:
      pcomb::addrat(a, b, c);
      break;
    case sub:
      pcomb::subrat(a, b, c);
      break;
  }
  return c;
}

TEST(PcombRatTest, DocumentedExamplesInBothWidths) {
  struct Case {
    const char* name;
    op o;
    rat4 a, b, want;
  };
  const Case cases[] = {
      {"1/2 + 1/3", add, {1, 2}, {1, 3}, {5, 6}},
      {"1/2 - 1/2", sub, {1, 2}, {1, 2}, {0, 1}},
      {"2/3 * -3/4", mul, {2, 3}, {-3, 4}, {-1, 2}},
      {"1/2 / -1/4", divide, {1, 2}, {-1, 4}, {-2, 1}},
      {"1/-2 - -1/3", sub, {1, -2}, {-1, 3}, {-1, 6}},
      {"plus1 + minus1", add, pcomb::plus1, pcomb::minus1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply(c.o, c.a, c.b), c.want);
    const rat8 a{c.a[0], c.a[1]}, b{c.b[0], c.b[1]};
    EXPECT_EQ(apply(c.o, a, b), (rat8{c.want[0], c.want[1]}));
  }
  rat4 r{0, 0};
  pcomb::invrat(rat4{-2, 6}, r);
  EXPECT_EQ(r, (rat4{-3, 1}));
  rat8 r8{0, 0};
  pcomb::invrat(rat8{-2, 6}, r8);
  EXPECT_EQ(r8, (rat8{-3, 1}));
  const std::pair<rat4, rat4> normal[] = {
      {{6, -4}, {-3, 2}}, {{0, -5}, {0, 1}}, {{0, 0}, {0, 1}}, {{7, 7}, pcomb::plus1}};
  for (const auto& [in, want] : normal) {
    rat4 x = in;
    pcomb::euclid(x);
    EXPECT_EQ(x, want);
    rat8 y{in[0], in[1]};
    pcomb::euclid(y);
    EXPECT_EQ(y, (rat8{want[0], want[1]}));
  }
  // The 8-byte members reach further.
  pcomb::mulrat8({100000, 1}, {100000, 1}, r8);
  EXPECT_EQ(r8, (rat8{10000000000, 1}));
}

// The unreduced pair of an operation's definition, in 128 bits.
template <class I>
std::pair<wide, wide> unreduced(op o, std::array<I, 2> a, std::array<I, 2> b) {
  const wide a1 = a[0], a2 = a[1], b1 = b[0], b2 = b[1];
  switch (o) {
    case mul:
      return {a1 * b1, a2 * b2};
    case divide:
      return {a1 * b2, a2 * b1};
    case add:
      return {a1 * b2 + a2 * b1, a2 * b2};
    case sub:
      return {a1 * b2 - b1 * a2, b2 * a2};
  }
  return {0, 0};
}

wide gcd128(wide x, wide y) {
  if (x < 0) x = -x;
  if (y < 0) y = -y;
  while (y != 0) {
    const wide t = x % y;
    x = y;
    y = t;
  }
  return x;
}

// The normal form of num/den, by its definition; none when the denominator is 0 and the
// numerator is not, or when it does not fit I.
template <class I>
std::optional<std::array<I, 2>> normal_form(wide num, wide den) {
  if (num == 0) return std::array<I, 2>{0, 1};
  if (den == 0) return std::nullopt;
  const wide g = gcd128(num, den);
  num /= g;
  den /= g;
  if (den < 0) num = -num, den = -den;
  if (num < std::numeric_limits<I>::min() || num > std::numeric_limits<I>::max() ||
      den > std::numeric_limits<I>::max())
    return std::nullopt;
  return std::array<I, 2>{static_cast<I>(num), static_cast<I>(den)};
}

// Checks every operation on every pair of the values whose result fits; returns how many were
// checked.  Besides equal to the normal form computed here, the result must have a positive
// denominator and no common factor.
template <class I>
int check_normal_forms(const std::vector<std::array<I, 2>>& values) {
  int checked = 0;
  for (const auto& a : values)
    for (const auto& b : values)
      for (op o : {mul, divide, add, sub}) {
        const auto [num, den] = unreduced(o, a, b);
        const auto want = normal_form<I>(num, den);
        if (!want) continue;
        const std::array<I, 2> c = apply(o, a, b);
        ++checked;
        if (c != *want || c[1] <= 0 || gcd128(c[0], c[1]) != 1) {
          ADD_FAILURE() << "op " << o << " on " << a[0] << '/' << a[1] << ", " << b[0] << '/' << b[1]
                        << " gives " << c[0] << '/' << c[1];
          return checked;
        }
      }
  return checked;
}

TEST(PcombRatTest, ResultsAreInLowestTermsWithPositiveDenominator) {
  std::vector<rat4> small;
  for (int p = -12; p <= 12; ++p)
    for (int q = -8; q <= 8; ++q) small.push_back({p, q});  // q = 0 too: (0, 0) and the stops
  EXPECT_GT(check_normal_forms(small), 300000);
  // Near the ends of both widths, where the unreduced products need more than the width.
  const std::vector<rat4> big4 = {{imax, 2},      {imin, 3}, {imax - 1, imax}, {46341, -65536},
                                  {imin, imax},   {1, imax}, {imin, -1},       {-6, imin},
                                  {65536, 65537}, {3, 1},    {-1, 1},          {0, imin}};
  EXPECT_GT(check_normal_forms(big4), 200);
  const std::vector<rat8> big8 = {
      {lmax, 2}, {lmin, 3},  {lmax - 1, lmax}, {lmin, lmax},
      {1, lmax}, {lmin, -1}, {-6, lmin},       {dpi_t(1) << 32, (dpi_t(1) << 32) + 1},
      {3, 1},    {-1, 1},    {0, lmin}};
  EXPECT_GT(check_normal_forms(big8), 150);

  struct Case8 {
    op o;
    rat8 a, b, want;
  };
  const Case8 cases8[] = {
      {add, {lmax, 2}, {1, 2}, {dpi_t(1) << 62, 1}},
      {mul, {lmax, 3}, {3, lmax}, {1, 1}},
      {divide, {lmin, 7}, {lmin, -7}, {-1, 1}},
      {sub, {lmin, lmax}, {lmin, lmax}, {0, 1}},
  };
  for (const Case8& c : cases8) EXPECT_EQ(apply(c.o, c.a, c.b), c.want);
  rat4 r{0, 0};
  pcomb::mulrat(rat4{imax, 2}, rat4{2, imax}, r);  // a1*b1 overflows 4 bytes
  EXPECT_EQ(r, pcomb::plus1);
  rat4 e{imin, imin};
  pcomb::euclid(e);
  EXPECT_EQ(e, pcomb::plus1);
  rat8 e8{2, lmin};
  pcomb::euclid(e8);
  EXPECT_EQ(e8, (rat8{-1, dpi_t(1) << 62}));
}

TEST(PcombDeathTest, RationalStops) {
  const auto inv4 = [](rat4 a) { pcomb::invrat(a, a); };
  const auto inv8 = [](rat8 a) { pcomb::invrat8(a, a); };
  const auto euclid4 = [](rat4 a) { pcomb::euclid(a); };
  const auto euclid8 = [](rat8 a) { pcomb::euclid8(a); };
  expect_stops({
      {"invrat 0",
       [&] {
         inv4({0, 5});
       },
       "In invrat; zero denominator"},
      {"invrat8 0",
       [&] {
         inv8({0, -5});
       },
       "In invrat8; zero denominator"},
      {"divrat by 0",
       [] {
         apply(divide, rat4{1, 2}, rat4{0, 3});
       },
       "In divrat; zero denominator"},
      {"divrat8 by 0",
       [] {
         apply(divide, rat8{1, 2}, rat8{0, 3});
       },
       "In divrat8; zero denominator"},
      {"euclid 3/0",
       [&] {
         euclid4({3, 0});
       },
       "In euclid; zero denominator"},
      {"euclid8 -3/0",
       [&] {
         euclid8({-3, 0});
       },
       "In euclid8; zero denominator"},
      {"mulrat 1/0",
       [] {
         apply(mul, rat4{1, 0}, pcomb::plus1);
       },
       "In mulrat; zero denominator"},
      {"addrat8 1/0",
       [] {
         apply(add, rat8{1, 0}, rat8{1, 1});
       },
       "In addrat8; zero denominator"},
      {"subrat 1/0",
       [] {
         apply(sub, rat4{1, 1}, rat4{1, 0});
       },
       "In subrat; zero denominator"},
      {"mulrat too large",
       [] {
         apply(mul, rat4{65536, 1}, rat4{65536, 1});
       },
       "In mulrat; numbers are becoming too large"},
      {"euclid 1/-2^31",
       [&] {
         euclid4({1, imin});
       },
       "In euclid; numbers are becoming too large"},
      {"subrat8 too large",
       [] {
         apply(sub, rat8{lmax, 1}, rat8{-1, 1});
       },
       "In subrat8; numbers are becoming too large"},
      // The one case whose unreduced numerator, 2^127, is beyond 128 bits.
      {"addrat8 beyond 128 bits",
       [] {
         apply(add, rat8{lmin, lmin}, rat8{lmin, lmin});
       },
       "In addrat8; numbers are becoming too large"},
  });
}

}  // namespace
