// Partitions: partition numbers, the table of all partitions, their order, lookup and conjugates.
#include <algorithm>
#include <iostream>
#include <vector>

#include "eqa_stop.h"
#include "pcomb.h"
#include "pcomb_internal.h"

namespace pcomb {

using detail::narrow_or_stop;
using detail::wide;
using pkind::dpi_t;

namespace {

// Euler's pentagonal recurrence p(n) = sum_j (-1)^(j-1) (p(n - j(3j-1)/2) + p(n - j(3j+1)/2)),
// run on the running totals P(n) = p(0) + ... + p(n): at the end of step n, c(n) = P(n), the
// smaller c(l) having been advanced in place along the way.  Calls take(n, p(n), P(n)) for
// n = 0..nn in turn.  Every caller stops at the first value that its result type cannot hold,
// which is at n <= 122 for 4-byte results and n <= 406 for 8-byte ones; the intermediates are then
// below 2^41 and 2^81, so W = 8-byte for the first and 128-bit for the second never overflows.
template <class W, class F>
void pentagonal(int nn, F&& take) {
  std::vector<W> c{1};  // grown one total at a time: a caller's stop ends the run early
  W clast = 1;
  take(0, W(1), clast);
  for (int n = 1; n <= nn; ++n) {
    c.push_back(1);
    int l = n;
    W s = 1;
    for (int j = 1; j <= n; ++j) {
      l -= j;
      if (l < 0) break;
      if (l - j >= 0) c[l] += c[l - j];
      c[n] += s * c[l];
      s = -s;
    }
    const W p = c[n] - clast;
    clast = c[n];
    take(n, p, clast);
  }
}

template <class I, class W>
void partnums_impl(int nn, eqa::view<I, 1> pn, I& clast, const char* negative, const char* too_large) {
  if (nn < 0) eqa::stop(negative);
  pn = pn.rebased({0});
  pentagonal<W>(nn, [&](int n, W p, W total) {
    pn(n) = narrow_or_stop<I>(p, too_large);
    clast = narrow_or_stop<I>(total, too_large);
  });
}

template <class I, class W>
I partnum_impl(int n, const char* negative, const char* too_large) {
  if (n < 0) eqa::stop(negative);
  I r = 0;
  pentagonal<W>(n, [&](int, W p, W) { r = narrow_or_stop<I>(p, too_large); });
  return r;
}

void warn_partnums8(int nn) {
  if (nn <= 360) return;
  std::cout << " WARNING IN PARTNUMS: nn is too large; results not guaranteed!!\n";
  std::cout.flush();
  eqa::wait_for_line();
}

// The number of parts: the position of the last positive entry of part(1:n).
int parts(int n, eqa::view<const int, 1> part) {
  int m = n;
  while (m >= 1 && part(m) <= 0) --m;
  return m;
}

}  // namespace

void ipartnums4(int nn, eqa::view<int, 1> pn, int& clast) {
  partnums_impl<int, dpi_t>(nn, pn, clast, "In ipartnums4; negative value of nn",
                            "In ipartnums4; numbers are becoming too large");
}

void ipartnums8(int nn, eqa::view<dpi_t, 1> pn, dpi_t& clast) {
  warn_partnums8(nn);
  partnums_impl<dpi_t, wide>(nn, pn, clast, "In ipartnums8; negative value of nn",
                             "In ipartnums8; numbers are becoming too large");
}

int partnum(int n) {
  return partnum_impl<int, dpi_t>(n, "In partnum; negative value of n",
                                  "In partnum; numbers are becoming too large");
}

dpi_t dpartnum(int n) {
  warn_partnums8(n);
  return partnum_impl<dpi_t, wide>(n, "In dpartnum; negative value of n",
                                   "In dpartnum; numbers are becoming too large");
}

void partable(int nn, int nk, eqa::view<int, 1> pn, eqa::view<int, 2> ls, eqa::view<int, 2> ns,
              eqa::view<int, 2> pk, eqa::view<int, 2> ok, eqa::view<int, 1> mk) {
  if (nn < 0) eqa::stop("In partable; negative value of nn");
  // The arrays have room for nk columns only: count the partitions before writing any.
  dpi_t count = 0;
  pentagonal<dpi_t>(nn, [&](int, dpi_t, dpi_t total) {
    if (total > nk) eqa::stop("In partable; k /= nk");
    count = total;
  });
  if (count != nk) eqa::stop("In partable; k /= nk");

  pn = pn.rebased({0});
  ls = ls.rebased({0, 0});
  ns = ns.rebased({0, 0});
  pk = pk.rebased({1, 1});
  ok = ok.rebased({1, 1});
  mk = mk.rebased({1});
  pk.fill(0);
  ok.fill(0);
  ls.fill(0);
  ns.fill(0);
  for (int m = 0; m <= nn; ++m) ls(m, 0) = 1;
  ns(0, 0) = 1;
  mk(1) = 0;
  pn(0) = 1;
  int k = 2;  // the next free column
  // During the build each column holds its parts in non-decreasing order, so pk(1, q) is the
  // smallest part; an m-part partition of n with smallest part j is j followed by an
  // (m-1)-part partition of n - j whose parts are all >= j.
  for (int n = 1; n <= nn; ++n) {
    ls(0, n) = k;
    ns(0, n) = 0;
    ls(1, n) = k;
    ns(1, n) = 1;
    pk(1, k) = n;
    ok(n, k) = 1;
    mk(k) = 1;
    for (int m = 2; m <= n; ++m) {
      ls(m, n) = k + 1;
      for (int j = 1; m * j <= n; ++j) {
        const int first = ls(m - 1, n - j);
        for (int q = first; q < first + ns(m - 1, n - j); ++q) {
          if (pk(1, q) < j) continue;
          ++k;
          pk(1, k) = j;
          for (int i = 2; i <= nn; ++i) pk(i, k) = pk(i - 1, q);
          for (int i = 1; i <= m; ++i) ok(pk(i, k), k) += 1;
          mk(k) = m;
        }
      }
      ns(m, n) = k + 1 - ls(m, n);
    }
    ++k;
    for (int m = n + 1; m <= nn; ++m) ls(m, n) = k;
    pn(n) = k - ls(1, n);
  }
  // Non-decreasing to non-increasing: reverse the positive entries of every column.
  for (int c = 1; c <= nk; ++c) {
    int i = nn;
    while (i >= 1 && pk(i, c) == 0) --i;
    for (int lo = 1, hi = i; lo < hi; ++lo, --hi) std::swap(pk(lo, c), pk(hi, c));
  }
}

void compare_part(int n, eqa::view<const int, 1> part1, eqa::view<const int, 1> part2, int& leg) {
  dpi_t s1 = 0, s2 = 0;
  for (int i = 1; i <= n; ++i) {
    s1 += part1(i);
    s2 += part2(i);
  }
  leg = s1 < s2 ? -1 : s1 > s2 ? 1 : 0;
  if (leg != 0) return;
  const int m1 = parts(n, part1), m2 = parts(n, part2);
  leg = m1 < m2 ? -1 : m1 > m2 ? 1 : 0;
  if (leg != 0) return;
  for (int i = 1; i <= m1; ++i) {
    if (part1(i) != part2(i)) {
      leg = part1(i) > part2(i) ? -1 : 1;
      return;
    }
  }
}

void loc_table_part(int n, int nk, eqa::view<const int, 2> pk, eqa::view<const int, 1> item, int& index) {
  bool& found_not = flag();
  index = 0;
  if (nk <= 0) {
    found_not = true;
    return;
  }
  pk = pk.rebased({1, 1});
  const auto against = [&](int k) {
    int leg = 0;
    compare_part(n, item, pk.section<2>(k), leg);
    return leg;
  };
  int leg = against(1);
  if (leg <= 0) {
    index = leg == 0 ? 1 : 0;
    found_not = leg != 0;
    return;
  }
  leg = against(nk);
  if (leg >= 0) {
    index = nk;
    found_not = leg != 0;
    return;
  }
  // Column ia comes before item and column ib after it; ib - ia at least halves every round.
  int ia = 1, ib = nk;
  for (int round = 1; round <= nk; ++round) {
    const int mid = ia + (ib - ia) / 2;
    index = mid;
    found_not = mid == ia;  // item lies strictly between columns ia and ia + 1
    if (found_not) return;
    leg = against(mid);
    if (leg == 0) return;
    if (leg < 0) {
      ib = mid;
    } else {
      ia = mid;
    }
  }
  eqa::stop("In loc_table_part; full number of iterations used - check the logic");
}

void dualpart(int n, eqa::view<const int, 1> p, eqa::view<int, 1> dual) {
  for (int i = 1; i <= n; ++i)
    if (p(i) > n) eqa::stop("In dualpart; a part is larger than n");
  int last = 0;
  for (int i = n; i >= 1; --i) {
    if (p(i) > last) {
      for (int l = last + 1; l <= p(i); ++l) dual(l) = i;
      last = p(i);
    }
  }
  for (int l = last + 1; l <= n; ++l) dual(l) = 0;
}

}  // namespace pcomb
