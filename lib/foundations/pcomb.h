// pcomb: combinatorics.
//
// Conventions
// - Default integers are 4-byte `int`; the 8-byte integers are pkind::dpi_t.  A routine whose
//   name ends in 4 or 8 takes and returns integers of that byte width.
// - Integer arrays belong to the caller and are eqa::view<int, 1> indexed from 1.  Where an
//   argument n comes with the array, x(1:n) is used; otherwise the array brings its own length.
// - binom(n, m) is the binomial coefficient n!/(m!(n-m)!).
// - A routine that meets a result it cannot represent stops the program (eqa::stop) with a
//   message "In <routine>; ..."; nothing wraps silently.
//
// The enumeration flag
//   One module flag, reached through flag(), is shared by every enumerator, by its callers and by
//   other routines of the library (pbint::bsigmoid among them).  It is true at program start.
//   Protocol: the caller sets flag() = true, then calls one enumerator repeatedly with the same
//   arguments and array.  A call that finds the flag true writes the first object and sets the
//   flag false; a call that finds it false writes the next object; the call made on the last
//   object sets the flag true (the array then is as stated per routine) and the caller stops.
//   An empty enumeration sets the flag true on the first call.  Only one enumeration can be in
//   progress at a time.
#pragma once

#include "eqa_array.h"
#include "pkind.h"

namespace pcomb {

inline constexpr int kilo = 1000;
inline constexpr int mega = 1000000;
inline constexpr int giga = 1000000000;
inline constexpr bool t = true;

// ===== Factorials, binomials and counting numbers ==============================================

// b(k) = B_2k, k = 1..n (B_2 = 1/6, B_4 = -1/30, ...), from the tangent numbers of a
// boustrophedon triangle.  Nothing is written for n < 1.
void abernoulli(int n, eqa::view<double, 1> b);
// B_2n for n >= 1; stops for n < 1.
double bernoulli(int n);

// n! for 0 <= n <= 12; stops for n < 0 and n > 12.
int factorial4(int n);
// n! for 0 <= n <= 20 (8-byte argument and result); stops outside.
pkind::dpi_t factorial8(pkind::dpi_t n);
// n! as an 8-byte integer from a 4-byte n, 0 <= n <= 20; stops outside.
pkind::dpi_t dfactorial(int n);
// n! in double precision by repeated multiplication (infinity beyond 170); stops for n < 0.
double rfactorial(int n);
// ln(n!): the plain sum of logarithms for n <= 50, Binet's convergent factorial series for
// ln Gamma(n + 1) (ten terms) above; stops for n < 0.
double lfactorial(int n);

// binom(n, m) for n >= 0 and -1 <= m <= n + 1 (0 at m = -1 and m = n + 1).  Stops on other
// arguments, and when an intermediate product b*f of the multiplicative formula would exceed the
// largest integer of the width (so binomial4(30, 15) stops although the result would fit).
int binomial4(int n, int m);
pkind::dpi_t binomial8(pkind::dpi_t n, pkind::dpi_t m);

// (m(1) + ... + m(nm))! / (m(1)! ... m(nm)!) for non-negative entries.  The intermediate
// products are formed in 128-bit integers; stops when one of them, or the result, does not fit.
int pmultinomial(int nm, eqa::view<const int, 1> m);
// Multinomial coefficient generalised to at most one negative entry m(c):
// (-1)^(s - m(c)) * pmultinomial with m(c) replaced by -s - 1, where s = sum of m, and 0 when
// s >= 0; 0 for two or more negative entries.  Stops as pmultinomial.
int multinomial(int nm, eqa::view<const int, 1> m);

// Stirling number of the second kind S(n, m) = (sum_k binom(m, k) (-1)^(m-k) k^n) div m!, n >= 0.
// m <= 12 (stirling4) or m <= 20 (stirling8) through the factorial.  The alternating sum is formed
// in 128-bit integers; stops when a term of it, or the result, does not fit, and for n < 0.
int stirling4(int n, int m);
pkind::dpi_t stirling8(pkind::dpi_t n, pkind::dpi_t m);
// Eulerian number A(n, m) = sum_{k<m} binom(n + 1, k) (-1)^k (m - k)^n: the number of permutations
// of 1..n with m - 1 ascents.  Stops as the Stirling numbers.
int eulert4(int n, int m);
pkind::dpi_t eulert8(pkind::dpi_t n, pkind::dpi_t m);

// Generic names.
inline int factorial(int n) { return factorial4(n); }
inline pkind::dpi_t factorial(pkind::dpi_t n) { return factorial8(n); }
inline int binomial(int n, int m) { return binomial4(n, m); }
inline pkind::dpi_t binomial(pkind::dpi_t n, pkind::dpi_t m) { return binomial8(n, m); }
inline int stirling(int n, int m) { return stirling4(n, m); }
inline pkind::dpi_t stirling(pkind::dpi_t n, pkind::dpi_t m) { return stirling8(n, m); }
inline int eulert(int n, int m) { return eulert4(n, m); }
inline pkind::dpi_t eulert(pkind::dpi_t n, pkind::dpi_t m) { return eulert8(n, m); }

// ===== Enumerators =============================================================================

// The module's enumeration flag (see above), for reading and setting: pcomb::flag() = true.
bool& flag();

// 0/1 vectors of length size(bin) as a binary counter, bin(1) least significant: first all 0,
// last all 1 (left in place when the flag comes back true).  Empty for length <= 0.
void next_bins(eqa::view<int, 1> bin);
// As next_bins on bin(1:n); writes a line to standard output on every call.
void next_bin(int n, eqa::view<int, 1> bin);
// +1/-1 vectors, +1 in the role of 0 and -1 in the role of 1 of next_bins.
void next_signs(eqa::view<int, 1> s);
// Base-r digit vectors, digits(1) least significant: first all 0, last all r - 1 (left in place).
// Empty for length <= 0 and for r <= 0.
void next_nums(int r, eqa::view<int, 1> digits);
// As next_nums on digits(1:n); writes a line to standard output on every call.
void next_num(int n, int r, eqa::view<int, 1> digits);

// digits(1:n) = the base-r digits of int, least significant first.  flag() = true on failure:
// int < 0, r <= 0 or n <= 0 (digits untouched), or int needing more than n digits (digits then
// hold int mod r^n).
void int_to_num(int int_, int n, int r, eqa::view<int, 1> digits);
// int = the integer with base-r digits digits(1:n).  flag() = true on failure: n <= 0 or r <= 0
// (int untouched), or int too large: the partial value is left in int.  The guard stops once the
// partial value reaches floor(2147483647/r); a digit that would take the value out of the 4-byte
// range also fails.
void num_to_int(int& int_, int n, int r, eqa::view<const int, 1> digits);
// leg = -1, 0 or +1 as bin1(1:n) is below, equal to or above bin2(1:n) in the counter order of
// next_bins (compared from element n down).
void compare_bin(int n, eqa::view<const int, 1> bin1, eqa::view<const int, 1> bin2, int& leg);

// n-subsets of 1..nc as increasing sequences comb(1:n), in lexicographic order; binom(nc, n)
// objects (the last is left in place).  n <= 0: the one empty subset.  n > nc: empty.
void next_comb(int nc, int n, eqa::view<int, 1> comb);
// next_comb with n = size(comb).
void next_comb1(int nc, eqa::view<int, 1> comb);
// As next_comb1 on the values 0..nc-1.
void next_comb0(int nc, eqa::view<int, 1> comb);
// index = the 1-based rank of the m-subset comb(1:m) of 1..n in the order of next_comb.
// Stops through binomial4 outside its range, and on a rank beyond 4 bytes (from an array that
// is no such subset).
void loc_comb(int n, int m, eqa::view<const int, 1> comb, int& index);

// Permutations of b(1:n) in lexicographic order, from the identity b(i) = i; n! objects (the last
// is left in place).  Equal values, which the enumeration never produces, make the enumeration
// walk the distinct arrangements of the multiset.
void next_perm(int n, eqa::view<int, 1> b);
// next_perm with n = size(b).
void next_perm1(eqa::view<int, 1> b);
// As next_perm1 on the values 0..n-1.
void next_perm0(eqa::view<int, 1> b);
// Permutations of b(1:nn) within blocks: dom(i) = 1 ends a block at i, dom(i) = 0 elsewhere, and
// dom(nn) = 1.  The blocks turn like the wheels of an odometer, the last fastest; the product of
// the blocks' factorials objects, after which b is back to the identity.  The first call of an
// enumeration stops on an invalid dom (also for nn <= 0).
void next_mperm(int nn, eqa::view<int, 1> b, eqa::view<const int, 1> dom);
// index = the 1-based rank of the permutation perm(1:n) of 1..n in the order of next_perm.
// n <= 13 (the factorials are 4-byte; n >= 14 stops in factorial4); a rank that does not fit
// 4 bytes stops.
void loc_perm(int n, eqa::view<const int, 1> perm, int& index);

// Integer points num(1:n) on the surface of the cube [-m, m]^n (max |num(i)| = m), num(1)
// fastest, interior skipped; (2m+1)^n - (2m-1)^n objects for m >= 1, one (the origin) for m = 0.
// Empty for n <= 0 and for m < 0.
void next_boxnum(int m, int n, eqa::view<int, 1> num);
// Distributions dist(1:n) of nc identical items into n boxes, in descending lexicographic order
// from (nc, 0, ..., 0) to (0, ..., 0, nc); binom(nc + n - 1, n - 1) objects.  When the flag comes
// back true the array has become all zeros.  n <= 0: one (empty) object.
void next_dist(int nc, int n, eqa::view<int, 1> dist);
// index = the 1-based rank of dist(1:n) in the order of next_dist.  Stops through binomial4, and
// when the rank does not fit a 4-byte integer.
void loc_dist(int nc, int n, eqa::view<const int, 1> dist, int& index);
// Distributions of every total 0..ncmax into n boxes, by increasing total and in the order of
// next_dist within one total; binom(ncmax + n, n) objects (the last is left in place).  Empty for
// ncmax < 0; n <= 0: one (empty) object.  Stops with "anomalous results in next_mdist" when the
// array was changed between calls so that no next object of its total exists.
void next_mdist(int ncmax, int n, eqa::view<int, 1> dist);
// index = the 1-based rank of dist(1:n) in the order of next_mdist.  Stops as loc_dist.
void loc_mdist(int n, eqa::view<const int, 1> dist, int& index);

// Generic names (next_perm with a dom argument is next_mperm).
inline void next_bin(eqa::view<int, 1> bin) { next_bins(bin); }
inline void next_num(int r, eqa::view<int, 1> digits) { next_nums(r, digits); }
inline void next_perm(int nn, eqa::view<int, 1> b, eqa::view<const int, 1> dom) { next_mperm(nn, b, dom); }

}  // namespace pcomb
