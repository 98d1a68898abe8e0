// pcomb: combinatorics.
//
// Conventions
// - Default integers are 4-byte `int`; the 8-byte integers are pkind::dpi_t.  A routine whose
//   name ends in 4 or 8 takes and returns integers of that byte width.
// - Integer arrays belong to the caller and are eqa::view<int, 1> indexed from 1.  Where an
//   argument n comes with the array, x(1:n) is used; otherwise the array brings its own length.
//   An array documented with other lower bounds (pn(0:nn), q(0:n), pk(1:nn, 1:nk)) is read from
//   its first element whatever the view's own lower bounds.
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

#include <array>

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

// ===== Partitions ==============================================================================
//
// A partition vector part(1:n) holds the parts in non-increasing order, followed by zeros; its
// total is the sum of all n entries and its number of parts the position of its last positive
// entry.  p(n) is the number of partitions of n.

// pn(0:nn) = p(0), ..., p(nn) and clast = p(0) + ... + p(nn), by Euler's pentagonal recurrence on
// the running totals, formed in 8-byte (ipartnums4) or 128-bit (ipartnums8) integers.  Stops for
// nn < 0 and at the first p(n) or running total that does not fit the result's width, so nn <= 102
// (4 bytes) and nn <= 361 (8 bytes).  ipartnums8 with nn > 360 first writes a warning line to
// standard output and waits for one line of standard input (ignored; end of input ends the
// program with status 127).
void ipartnums4(int nn, eqa::view<int, 1> pn, int& clast);
void ipartnums8(int nn, eqa::view<pkind::dpi_t, 1> pn, pkind::dpi_t& clast);
// p(n) for 0 <= n <= 121 (partnum, 4 bytes) and 0 <= n <= 405 (dpartnum, 8 bytes); stops outside.
// dpartnum warns and waits for a line of standard input as ipartnums8 does for n > 360.
int partnum(int n);
pkind::dpi_t dpartnum(int n);

// The table of all partitions of the totals 0..nn, nk = p(0) + ... + p(nn) columns:
//   pk(1:nn, k) partition k as a partition vector, ok(i, k) how many of its parts equal i,
//   mk(k) its number of parts; pn(0:nn) = p(0..nn).
//   Column 1 is the empty partition; then for n = 1..nn the p(n) partitions of n, first (n), then
//   for m = 2..n those with m parts, ordered by their smallest part j and, for equal j, as the
//   (m-1)-part partitions of n - j stand in the table.
//   ls(0:nn, 0:nn), ns(0:nn, 0:nn), first index the number of parts m, second the total n: the
//   partitions of n into m parts (1 <= m <= n) are the ns(m, n) columns from ls(m, n); for n >= 1
//   ls(0, n) = ls(1, n), ns(0, n) = 0, and for m > n ls(m, n) is the column after the last
//   partition of n with ns(m, n) = 0; ls(m, 0) = 1, ns(0, 0) = 1, ns(m, 0) = 0 for m >= 1.
// Stops with "In partable; k /= nk" before writing anything when nk is not the number of
// partitions, and for nn < 0.
void partable(int nn, int nk, eqa::view<int, 1> pn, eqa::view<int, 2> ls, eqa::view<int, 2> ns,
              eqa::view<int, 2> pk, eqa::view<int, 2> ok, eqa::view<int, 1> mk);

// leg = -1 when part1(1:n) comes first, +1 when part2(1:n) comes first, 0 when they are equal, in
// the order: smaller total first, then fewer parts, then the larger part at the first position
// where they differ.  (partable's columns follow this order for nn <= 8 only: from total 9 on it
// orders a block of equal total and part count by the smallest parts.)
void compare_part(int n, eqa::view<const int, 1> part1, eqa::view<const int, 1> part2, int& leg);
// Bisection for item(1:n) in the columns of pk(1:n, 1:nk), sorted in the order of compare_part.
// flag() = false and index = the column when found; otherwise flag() = true and index = the
// column after which item would stand (0 before the first; nk after the last; 0 when nk <= 0).
void loc_table_part(int n, int nk, eqa::view<const int, 2> pk, eqa::view<const int, 1> item, int& index);
// dual(1:n) = the conjugate of the partition vector p(1:n): dual(l) = the number of parts >= l.
// Stops when a part exceeds n (the conjugate would not fit dual).
void dualpart(int n, eqa::view<const int, 1> p, eqa::view<int, 1> dual);

// Generic names.
inline void partnums(int nn, eqa::view<int, 1> pn, int& clast) { ipartnums4(nn, pn, clast); }
inline void partnums(int nn, eqa::view<pkind::dpi_t, 1> pn, pkind::dpi_t& clast) {
  ipartnums8(nn, pn, clast);
}
inline void compart_part(int n, eqa::view<const int, 1> part1, eqa::view<const int, 1> part2, int& leg) {
  compare_part(n, part1, part2, leg);
}

// ===== Truncated power series ==================================================================
//
// A series truncated after x^n is its coefficients q(0:n), q(i) that of x^i.  Outputs must not
// share storage with inputs.

// qp = q^pow truncated after x^n, for any sign of pow: qp(0) = q(0)^pow, and qp(j) sums over the
// partitions of j the generalised multinomial coefficient times the product of the powers of the
// q(i) (q(0) to the exponent left, pow minus the number of parts).  Terms whose coefficient is 0
// are skipped, so q(0) = 0 with pow >= 0 gives the plain power (q(0) = 0 with pow < 0 gives
// infinities).  Stops for n < 0, as ipartnums4 for n > 102, when pow minus a number of parts
// leaves the 4-byte range, and as multinomial when a coefficient does not fit 4 bytes.
void taypow(int n, int pow, eqa::view<const double, 1> q, eqa::view<double, 1> qp);
// qc = qa*qb truncated after x^n; qc(i) = sum_{j=0..i} qa(j) qb(i-j), j increasing.
void taymul(int n, eqa::view<const double, 1> qa, eqa::view<const double, 1> qb, eqa::view<double, 1> qc);
// qz = sum_{i=0..n} q(i) z^i, the powers of z built up one factor at a time.
void tayval(int n, eqa::view<const double, 1> q, double z, double& qz);
// h = sum_{k=0..n} f(k) g^k, every power of g truncated after x^n: the truncated composition
// f(g(x)) when g(0) = 0.
void taycom(int n, eqa::view<const double, 1> f, eqa::view<const double, 1> g, eqa::view<double, 1> h);

// ===== Rational arithmetic =====================================================================
//
// A rational is a pair (numerator, denominator): rat4 = std::array<int, 2>, rat8 =
// std::array<pkind::dpi_t, 2>, indexed 0 for the numerator and 1 for the denominator.  Every
// result is in normal form: denominator > 0, no common factor, zero as (0, 1).  The products and
// sums are formed in 128-bit integers and reduced there.  Each routine stops with
// "In <routine>; zero denominator" when the pair to reduce has denominator 0 and numerator not 0
// (the reciprocal of 0, a quotient by 0, an input with denominator 0), and with
// "In <routine>; numbers are becoming too large" when the normal form does not fit the width.
// (0, 0) reduces to (0, 1).
using rat4 = std::array<int, 2>;
using rat8 = std::array<pkind::dpi_t, 2>;

inline constexpr rat4 plus1 = {1, 1};
inline constexpr rat4 minus1 = {-1, 1};

// ratc = rata*ratb.
void mulrat(rat4 rata, rat4 ratb, rat4& ratc);
void mulrat8(rat8 rata, rat8 ratb, rat8& ratc);
// ratb = 1/rata.
void invrat(rat4 rata, rat4& ratb);
void invrat8(rat8 rata, rat8& ratb);
// ratc = rata/ratb.
void divrat(rat4 rata, rat4 ratb, rat4& ratc);
void divrat8(rat8 rata, rat8 ratb, rat8& ratc);
// ratc = rata + ratb.  (addrat8 stops also in its one case whose unreduced numerator exceeds
// 128 bits: all four entries -2^63.)
void addrat(rat4 rata, rat4 ratb, rat4& ratc);
void addrat8(rat8 rata, rat8 ratb, rat8& ratc);
// ratc = rata - ratb.
void subrat(rat4 rata, rat4 ratb, rat4& ratc);
void subrat8(rat8 rata, rat8 ratb, rat8& ratc);
// rat brought to normal form.
void euclid(rat4& rat);
void euclid8(rat8& rat);

// Generic names (mulrat, invrat, divrat, addrat, subrat and euclid are also the 4-byte members).
inline void mulrat(rat8 rata, rat8 ratb, rat8& ratc) { mulrat8(rata, ratb, ratc); }
inline void invrat(rat8 rata, rat8& ratb) { invrat8(rata, ratb); }
inline void divrat(rat8 rata, rat8 ratb, rat8& ratc) { divrat8(rata, ratb, ratc); }
inline void addrat(rat8 rata, rat8 ratb, rat8& ratc) { addrat8(rata, ratb, ratc); }
inline void subrat(rat8 rata, rat8 ratb, rat8& ratc) { subrat8(rata, ratb, ratc); }
inline void euclid(rat8& rat) { euclid8(rat); }

// ===== Sector vectors and primality ============================================================
//
// A quadrature of the unit sphere S^(m-1) in m dimensions by symmetry.  The nodes of one
// coordinate are t_j = tan(theta_j/2), theta_j = (j - 1/2)(pi/2)/n, j = 1..n, with weights
// (pi/2)/n / (1 + cos theta_j); a sector vector is the point (t_iv(1), ..., t_iv(m-1), 1) of the
// cube face x_m = 1, for a non-increasing iv(1:m-1) with entries in 1..n, projected onto the
// sphere.  Its weight is the product of the node weights times the area element 1/s^m of the
// projection (s the point's length), divided by the product of the factorials of the run lengths
// of iv.  The sum of the weights over a sector approximates the area of S^(m-1)/(m! 2^m).

// One step of the enumeration of the sector vectors (the flag() protocol): iv(1:m-1) is the
// state, from (1, ..., 1) with the last entry counting up to its predecessor, which then counts
// up with the tail reset to ones; xv(1:m) the unit vector and ws its weight.  The node and
// multiplicity tables live from the first item of an enumeration to its end.  Stops for m < 2,
// n < 1, m > 13 ((m-1)! must fit 4 bytes), when m or n differ from those of the enumeration in
// progress or none is in progress, and when an entry of iv is outside 1..n.
void next_sectorvector(int m, int n, eqa::view<int, 1> iv, eqa::view<double, 1> xv, double& ws);
// count = binom(n + m - 2, m - 1) by binomial4: the number of sector vectors.  Stops with
// "In count_sectorvector; numbers are becoming too large" when n + m - 2 exceeds 2147483647, and
// otherwise as binomial4 does: "In binomial4; invalid n or m" for m < 0 (INT_MIN included), n < 0
// or n + m < 2, and "In binomial4; numbers are becoming too large".  m = 0 or n = 0 gives 0.
void count_sectorvector(int m, int n, int& count);
// perms(1:m, 1:nperm) = the m! permutations of 1..m in the order of next_perm1, bins(1:m, 1:nbin)
// = the 2^m sign vectors in the order of next_signs; leaves flag() false.  Stops for m outside
// 2..10 ("in sectormixers; m is outside the reasonable range"), for nperm /= m!, nbin /= 2^m, and
// when perms or bins is not m x nperm or m x nbin.
void sectormixers(int m, int nperm, int nbin, eqa::view<int, 2> perms, eqa::view<int, 2> bins);

// prime = whether m is prime, by trial division by 2, 3 and 6i -+ 1 up to floor(sqrt(m)); every
// m < 4 (1, 0 and the negative numbers too) counts as prime.
void qprime(int m, bool& prime);
void qprime_d(pkind::dpi_t mm, bool& prime);
inline void qprime(pkind::dpi_t mm, bool& prime) { qprime_d(mm, prime); }

}  // namespace pcomb
