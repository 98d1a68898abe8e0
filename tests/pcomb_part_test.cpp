// Partitions: the partition numbers against Euler's pentagonal recurrence (computed here in
// 128-bit integers), the table of all partitions against its own definition, the order and its
// lookup, and the conjugate partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "pcomb.h"
#include "stop_cases.h"
#include "vector_view.h"

namespace {

using pkind::dpi_t;
using test_support::console;
using test_support::expect_stops;
using test_support::view_of;
using Vec = std::vector<int>;
using wide = __int128;

// p(0..nmax) by p(n) = sum_{k>=1} (-1)^(k-1) (p(n - k(3k-1)/2) + p(n - k(3k+1)/2)).
std::vector<wide> euler_partitions(int nmax) {
  // Entries start at zero and p[0] = 1 is the base case. Every later p[n] is built only from
  // entries below n, so one pass in increasing n is enough.
  std::vector<wide> p(static_cast<std::size_t>(nmax) + 1, 0);
  p[0] = 1;
  for (int n = 1; n <= nmax; ++n) {
    wide s = 0;
    // The loop runs while the smaller pentagonal number k(3k-1)/2 still fits in n. The larger one,
    // k(3k+1)/2, is checked separately on its own. For example, n = 5 with k = 1 adds p(4) + p(3)
    // = 8; k = 2 subtracts p(0), and 7 > 5 skips the second term, giving 7.
    for (int k = 1; k * (3 * k - 1) / 2 <= n; ++k) {
      // Odd k adds and even k subtracts.
      const wide sign = k % 2 == 1 ? 1 : -1;
      s += sign * p[static_cast<std::size_t>(n - k * (3 * k - 1) / 2)];
      if (k * (3 * k + 1) / 2 <= n) s += sign * p[static_cast<std::size_t>(n - k * (3 * k + 1) / 2)];
    }
    p[static_cast<std::size_t>(n)] = s;
  }
  return p;
}

const std::vector<wide>& exact_p() {
  // Built once on first use. The 407 entries run through p(406), so the tests can show that p(406)
  // no longer fits 8 bytes.
  static const std::vector<wide> p = euler_partitions(406);
  return p;
}

wide running_total(int n) {
  wide s = 0;
  // p(0) + ... + p(n) is the count of all partitions of the totals 0..n. For n = 4 it is 1 + 1 + 2
  // + 3 + 5 = 12.
  for (int k = 0; k <= n; ++k) s += exact_p()[static_cast<std::size_t>(k)];
  return s;
}

// The same as 8-byte integers, where they fit (n <= 405 and n <= 361).
dpi_t p8(int n) { return static_cast<dpi_t>(exact_p()[static_cast<std::size_t>(n)]); }
// The cast is exact only while the running total fits dpi_t, that is up to n = 361.
dpi_t total8(int n) { return static_cast<dpi_t>(running_total(n)); }

// The exact text the 8-byte routines are expected to print before they wait for a line of input.
const std::string kWarning = " WARNING IN PARTNUMS: nn is too large; results not guaranteed!!\n";

// The partition table of the totals 0..nn, with its arrays sized for nk columns.
struct table {
  // nn is the largest total, and nk is the column count handed to partable.
  int nn, nk;
  eqa::array<int, 1> pn, mk;
  eqa::array<int, 2> ls, ns, pk, ok;
  // By default nk is the true number of partitions of 0..nn, for example 12 for nn = 4. The
  // two-argument form lets the stop tests pass a wrong nk.
  explicit table(int nn_) : table(nn_, static_cast<int>(total8(nn_))) {}
  table(int nn_, int nk_) : nn(nn_), nk(nk_) {
    // All arrays are allocated with their index bounds before partable fills them. pk and ok have
    // rows 1..nn and columns 1..nk, while ls and ns are indexed (parts, total) from 0.
    pn.allocate(eqa::bounds{0, nn});
    ls.allocate(eqa::bounds{0, nn}, eqa::bounds{0, nn});
    ns.allocate(eqa::bounds{0, nn}, eqa::bounds{0, nn});
    pk.allocate(eqa::bounds{1, nn}, eqa::bounds{1, nk});
    ok.allocate(eqa::bounds{1, nn}, eqa::bounds{1, nk});
    mk.allocate(eqa::bounds{1, nk});
    // With an nk that differs from the true count, this call stops, as the death tests below
    // expect.
    pcomb::partable(nn, nk, pn, ls, ns, pk, ok, mk);
  }
  // Column k of pk as a vector of nn entries, with parts non-increasing and padded with zeros.
  Vec column(int k) const {
    Vec v;
    for (int i = 1; i <= nn; ++i) v.push_back(pk(i, k));
    return v;
  }
};

int total(const Vec& v) { return std::accumulate(v.begin(), v.end(), 0); }
int parts(const Vec& v) {
  // The number of parts is the number of nonzero entries.
  return static_cast<int>(v.size() - static_cast<std::size_t>(std::count(v.begin(), v.end(), 0)));
}

// ----- Partition numbers ------------------------------------------------------------------------

TEST(PcombPartTest, DocumentedPartitionNumbers) {
  // Room for p(0)..p(10).
  Vec pn(11);
  int clast = 0;
  pcomb::ipartnums4(10, view_of(pn), clast);
  EXPECT_EQ(pn, (Vec{1, 1, 2, 3, 5, 7, 11, 15, 22, 30, 42}));
  // clast is the total p(0) + ... + p(10) = 139.
  EXPECT_EQ(clast, 139);
  std::vector<dpi_t> pn8(11);
  dpi_t clast8 = 0;
  // Called with a dpi_t vector rather than an int one.
  pcomb::partnums(10, view_of(pn8), clast8);  // the generic name, 8-byte member
  EXPECT_EQ(pn8, (std::vector<dpi_t>{1, 1, 2, 3, 5, 7, 11, 15, 22, 30, 42}));
  EXPECT_EQ(clast8, 139);
  // Starts from -5, so the check shows the routine wrote p(0).
  Vec p0{-5};
  pcomb::partnums(0, view_of(p0), clast);
  EXPECT_EQ(p0[0], 1);
  EXPECT_EQ(clast, 1);
  EXPECT_EQ(pcomb::partnum(5), 7);
  EXPECT_EQ(pcomb::dpartnum(5), 7);
}

TEST(PcombPartTest, PartitionNumbersAgreeWithEulersRecurrenceUpToTheLimits) {
  // The documented limits are the true ones: p(121) and the total up to 102 fit 4 bytes, p(122)
  // and the total up to 103 do not; likewise 405 and 361 for 8 bytes.
  const wide max4 = INT32_MAX, max8 = INT64_MAX;
  // In 128-bit arithmetic these confirm the true overflow points before the routines are compared
  // against them.
  ASSERT_TRUE(exact_p()[121] <= max4 && exact_p()[122] > max4);
  ASSERT_TRUE(running_total(102) <= max4 && running_total(103) > max4);
  ASSERT_TRUE(exact_p()[405] <= max8 && exact_p()[406] > max8);
  ASSERT_TRUE(running_total(361) <= max8 && running_total(362) > max8);

  for (int n = 0; n <= 121; ++n) EXPECT_EQ(pcomb::partnum(n), p8(n)) << n;
  // dpartnum is compared only through 360 here, because from 361 on it prints a warning and reads
  // a line.
  for (int n = 0; n <= 360; ++n) EXPECT_EQ(pcomb::dpartnum(n), p8(n)) << n;

  Vec pn(103);
  int clast = 0;
  pcomb::ipartnums4(102, view_of(pn), clast);
  for (int n = 0; n <= 102; ++n) EXPECT_EQ(pn[static_cast<std::size_t>(n)], p8(n)) << n;
  EXPECT_EQ(clast, total8(102));

  std::vector<dpi_t> pn8(361);
  dpi_t clast8 = 0;
  {
    // The console supplies the input and captures the output. Here the input is empty and the
    // captured output must stay empty.
    console c("");  // nothing to read: nn = 360 does not wait
    pcomb::ipartnums8(360, view_of(pn8), clast8);
    EXPECT_EQ(c.output(), "");
  }
  for (int n = 0; n <= 360; ++n) EXPECT_EQ(pn8[static_cast<std::size_t>(n)], p8(n)) << n;
  EXPECT_EQ(clast8, total8(360));
}

TEST(PcombPartTest, AboveThreeHundredSixtyTheEightByteRoutinesWarnAndWaitForOneLine) {
  std::vector<dpi_t> pn8(362);
  dpi_t clast8 = 0;
  std::string rest;
  {
    // Two lines are supplied. The routine should consume the first, leaving "next line" for the
    // getline below.
    console c("go on\nnext line\n");
    pcomb::ipartnums8(361, view_of(pn8), clast8);
    std::getline(std::cin, rest);
    EXPECT_EQ(c.output(), kWarning);
  }
  EXPECT_EQ(rest, "next line");  // exactly one line consumed
  EXPECT_EQ(pn8[361], p8(361));
  EXPECT_EQ(clast8, total8(361));
  {
    // One empty line is enough for dpartnum(405) to go on after its warning.
    console c("\n");
    EXPECT_EQ(pcomb::dpartnum(405), p8(405));
    EXPECT_EQ(c.output(), kWarning);
  }
}

// ----- The table of all partitions --------------------------------------------------------------

TEST(PcombPartTest, DocumentedTableOfTheTotalsUpToFour) {
  const table t(4);
  const std::vector<Vec> want = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {1, 1, 0, 0},
                                 {3, 0, 0, 0}, {2, 1, 0, 0}, {1, 1, 1, 0}, {4, 0, 0, 0},
                                 {3, 1, 0, 0}, {2, 2, 0, 0}, {2, 1, 1, 0}, {1, 1, 1, 1}};
  // 12 = p(0) + ... + p(4).
  ASSERT_EQ(t.nk, 12);
  // The columns are checked in full order. Column 1 is the empty partition, and within each total
  // they go from one part to many.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(t.column(k), want[static_cast<std::size_t>(k - 1)]) << k;
  const Vec mk{0, 1, 1, 2, 1, 2, 3, 1, 2, 2, 3, 4};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(t.mk(k), mk[static_cast<std::size_t>(k - 1)]) << k;
  // The partitions of 4 into 2 parts, (3,1) and (2,2), occupy columns 9 and 10.
  EXPECT_EQ(t.ls(2, 4), 9);
  EXPECT_EQ(t.ns(2, 4), 2);
  // ok(i, k) counts the parts equal to i. Column 11 is (2,1,1): two 1s and one 2.
  EXPECT_EQ(t.ok(1, 11), 2);
  EXPECT_EQ(t.ok(2, 11), 1);
  // The index conventions at the edges.
  for (int m = 0; m <= 4; ++m) EXPECT_EQ(t.ls(m, 0), 1);
  // Total 0 has exactly one partition, the empty one in column 1, counted as having zero parts.
  EXPECT_EQ(t.ns(0, 0), 1);
  EXPECT_EQ(t.ns(1, 0), 0);
  // An empty block still records where it would start: total 2 with zero parts sits at column 3,
  // where the partitions of 2 begin.
  EXPECT_EQ(t.ls(0, 2), 3);
  EXPECT_EQ(t.ns(0, 2), 0);
  EXPECT_EQ(t.ls(3, 2), 5);  // the column after the last partition of 2
  EXPECT_EQ(t.ns(3, 2), 0);
}

TEST(PcombPartTest, TableHoldsEveryPartitionOnceWithItsIndexTablesAndLookup) {
  for (int nn = 0; nn <= 8; ++nn) {
    SCOPED_TRACE(nn);
    const table t(nn);
    std::set<Vec> seen;
    for (int k = 1; k <= t.nk; ++k) {
      const Vec v = t.column(k);
      // Scanning in reverse for ascending order means the forward order is non-increasing.
      EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend())) << k;  // non-increasing
      EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](int x) { return x >= 0; }));
      // insert reports false for a partition already seen, so a repeat fails here.
      EXPECT_TRUE(seen.insert(v).second) << "column " << k << " repeats";
      EXPECT_EQ(t.mk(k), parts(v));
      for (int i = 1; i <= nn; ++i) EXPECT_EQ(t.ok(i, k), std::count(v.begin(), v.end(), i)) << k << ' ' << i;
    }
    // Every partition of every total up to nn, since there are p(0) + ... + p(nn) distinct ones.
    EXPECT_EQ(static_cast<dpi_t>(seen.size()), total8(nn));
    for (int n = 0; n <= nn; ++n) {
      EXPECT_EQ(t.pn(n), p8(n));
      for (int m = 1; m <= n; ++m) {  // the block (n, m): totals n, m parts, contiguous
        // Every column in the block (m, n) must have total n and exactly m parts.
        for (int k = t.ls(m, n); k < t.ls(m, n) + t.ns(m, n); ++k) {
          EXPECT_EQ(total(t.column(k)), n);
          EXPECT_EQ(parts(t.column(k)), m);
        }
        if (m < n) {
          // Consecutive part counts occupy adjacent blocks, with no gaps.
          EXPECT_EQ(t.ls(m + 1, n), t.ls(m, n) + t.ns(m, n));
        }
      }
      if (n >= 1) {
        // The blocks for m = 1..n together cover exactly p(n) columns.
        EXPECT_EQ(t.ls(n, n) + t.ns(n, n), t.ls(1, n) + t.pn(n));
      }
    }
    // Up to total 8 the table follows the order of compare_part, and the lookup finds every
    // column.
    for (int k = 1; k <= t.nk; ++k) {
      const Vec item = t.column(k);
      Vec copy = item;
      int index = -1;
      // The flag is set first, so the check after the call shows the lookup cleared it on a hit.
      pcomb::flag() = true;
      pcomb::loc_table_part(nn, t.nk, t.pk, view_of(copy), index);
      EXPECT_EQ(index, k);
      EXPECT_FALSE(pcomb::flag());
      if (k > 1) {
        Vec prev = t.column(k - 1);
        int leg = 0;
        // leg = -1 means the earlier column comes first in compare_part's order.
        pcomb::compare_part(nn, view_of(prev), view_of(copy), leg);
        EXPECT_EQ(leg, -1) << k;
      }
    }
  }
}

TEST(PcombPartTest, FromTotalNineTheTableAndTheOrderDiffer) {
  const table t(9);
  int k441 = 0, k522 = 0;
  // Only the block of total 9 with three parts is searched.
  for (int k = t.ls(3, 9); k < t.ls(3, 9) + t.ns(3, 9); ++k) {
    const Vec v = t.column(k);
    if (v[0] == 4 && v[1] == 4 && v[2] == 1) k441 = k;
    if (v[0] == 5 && v[1] == 2 && v[2] == 2) k522 = k;
  }
  ASSERT_GT(k441, 0);
  ASSERT_GT(k522, 0);
  // The table places (4,4,1) before (5,2,2), while compare_part reports the opposite, leg = 1.
  EXPECT_LT(k441, k522);
  Vec a{4, 4, 1}, b{5, 2, 2};
  int leg = 0;
  pcomb::compare_part(3, view_of(a), view_of(b), leg);
  EXPECT_EQ(leg, 1);  // (5, 2, 2) first
}

// ----- Order, lookup and conjugates -------------------------------------------------------------

TEST(PcombPartTest, CompareParts) {
  struct Case {
    Vec a, b;
    int leg;
  };
  const Case cases[] = {
      {{3, 1, 0}, {2, 2, 0}, -1}, {{2, 1, 1}, {3, 1, 0}, 1}, {{2, 0}, {1, 1}, -1}, {{2, 2, 0}, {3, 1, 0}, 1},
      {{1, 1, 0}, {3, 0, 0}, -1}, {{2, 1, 0}, {2, 1, 0}, 0}, {{0, 0}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    Vec a = c.a, b = c.b;
    // 7 is not a valid result, so the check catches a call that leaves leg unwritten.
    int leg = 7;
    // compart_part is called here and compare_part on the next call with the arguments swapped.
    // The results must be negatives of each other.
    pcomb::compart_part(static_cast<int>(a.size()), view_of(a), view_of(b), leg);
    EXPECT_EQ(leg, c.leg) << c.a[0] << ' ' << c.b[0];
    pcomb::compare_part(static_cast<int>(a.size()), view_of(b), view_of(a), leg);
    EXPECT_EQ(leg, -c.leg);
  }
}

TEST(PcombPartTest, LookupReportsWhereAMissingItemWouldStand) {
  const table t(4);  // 12 columns
  struct Case {
    Vec item;
    int index;
  };
  const Case cases[] = {
      {{-1, 0, 0, 0}, 0},  // total -1: before the first column
      {{5, 0, 0, 0}, 12},  // total 5: after the last
      {{3, 0, 0, 0}, 5},   // present
  };
  for (const Case& c : cases) {
    Vec item = c.item;
    int index = -1;
    pcomb::loc_table_part(4, t.nk, t.pk, view_of(item), index);
    EXPECT_EQ(index, c.index) << c.item[0];
    // The flag is false only for the item that is present, (3), in column 5.
    EXPECT_EQ(pcomb::flag(), c.index != 5);
  }
  // The table without its column 9, (3, 1): the item then lies between columns 8 and 9.
  eqa::array<int, 2> gap(eqa::bounds{1, 4}, eqa::bounds{1, 11});
  for (int k = 1; k <= 11; ++k)
    for (int i = 1; i <= 4; ++i) gap(i, k) = t.pk(i, k < 9 ? k : k + 1);
  Vec item{3, 1, 0, 0};
  int index = -1;
  pcomb::loc_table_part(4, 11, gap, view_of(item), index);
  // On a miss, the index is the last column before where the item would stand, and the flag is
  // raised.
  EXPECT_EQ(index, 8);
  EXPECT_TRUE(pcomb::flag());
  // With no columns at all, the index is 0 and the flag is still raised.
  pcomb::loc_table_part(4, 0, gap, view_of(item), index);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(pcomb::flag());
}

TEST(PcombPartTest, LookupInATableFarLongerThanItsPartitions) {
  // The partitions of 0..30 into at most 3 parts, sorted in the order of compare_part: 3 rows,
  // 1 + 1 + ... columns; a bisection bounded by the 3 rows could not reach most of them.
  std::vector<Vec> items;
  for (int a = 0; a <= 30; ++a)
    for (int b = 0; b <= a; ++b)
      for (int c = 0; c <= b; ++c)
        if (a + b + c <= 30) items.push_back({a, b, c});
  // Orders the items by compare_part so the table satisfies the order the lookup searches by.
  std::sort(items.begin(), items.end(), [](Vec x, Vec y) {
    int leg = 0;
    pcomb::compare_part(3, view_of(x), view_of(y), leg);
    return leg < 0;
  });
  const int nk = static_cast<int>(items.size());
  // Only 3 rows, but hundreds of columns.
  eqa::array<int, 2> pk(eqa::bounds{1, 3}, eqa::bounds{1, nk});
  for (int k = 1; k <= nk; ++k)
    for (int i = 1; i <= 3; ++i)
      pk(i, k) = items[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)];
  for (int k = 1; k <= nk; ++k) {
    Vec item = items[static_cast<std::size_t>(k - 1)];
    int index = -1;
    pcomb::loc_table_part(3, nk, pk, view_of(item), index);
    // ASSERT stops at the first failure rather than reporting every column.
    ASSERT_EQ(index, k);
    ASSERT_FALSE(pcomb::flag());
  }
}

TEST(PcombPartTest, ConjugatePartitions) {
  struct Case {
    Vec p, dual;
  };
  const Case cases[] = {
      {{3, 1, 1, 0, 0}, {3, 1, 1, 0, 0}},
      {{4, 1, 0, 0, 0}, {2, 1, 1, 1, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 3, 3}, {3, 3, 3}},
      {{1, 1, 1, 1}, {4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Filled with -9, so any entry dualpart fails to write shows up in the comparison.
    Vec p = c.p, dual(c.p.size(), -9);
    pcomb::dualpart(static_cast<int>(p.size()), view_of(p), view_of(dual));
    EXPECT_EQ(dual, c.dual);
  }
  // An involution that keeps the total and swaps the largest part with the number of parts.
  for (int nn = 1; nn <= 10; ++nn) {
    const table t(nn);
    for (int k = 1; k <= t.nk; ++k) {
      Vec p = t.column(k), dual(p.size()), back(p.size());
      // The vectors have nn entries, which is enough for any conjugate of a partition of at most
      // nn.
      pcomb::dualpart(nn, view_of(p), view_of(dual));
      pcomb::dualpart(nn, view_of(dual), view_of(back));
      EXPECT_EQ(back, p);
      EXPECT_EQ(total(dual), total(p));
      // The conjugate's largest part equals the original's number of parts. For example, (4,1) has
      // 2 parts and its conjugate is (2,1,1,1).
      EXPECT_EQ(dual[0], parts(p));
    }
  }
}

// ----- Stops ----------------------------------------------------------------------------------

TEST(PcombDeathTest, PartitionStops) {
  // Each case gives a name, an action and the message the stop must print.
  expect_stops({
      {"partnum 122", [] { pcomb::partnum(122); }, "In partnum; numbers are becoming too large"},
      {"partnum -1", [] { pcomb::partnum(-1); }, "In partnum; negative value of n"},
      {"dpartnum 406",
       [] {
         // A line of input lets dpartnum get past its wait to the overflow stop.
         console c("\n");
         pcomb::dpartnum(406);
       },
       "In dpartnum; numbers are becoming too large"},
      {"ipartnums4 total 103",
       [] {
         Vec pn(104);
         int clast = 0;
         pcomb::ipartnums4(103, view_of(pn), clast);
       },
       "In ipartnums4; numbers are becoming too large"},
      {"ipartnums8 total 362",
       [] {
         console c("\n");
         std::vector<dpi_t> pn(363);
         dpi_t clast = 0;
         pcomb::ipartnums8(362, view_of(pn), clast);
       },
       "In ipartnums8; numbers are becoming too large"},
      {"ipartnums4 -1",
       [] {
         Vec pn(1);
         int clast = 0;
         pcomb::ipartnums4(-1, view_of(pn), clast);
       },
       "In ipartnums4; negative value of nn"},
      // Room for 11 columns only, where 12 partitions exist: nothing may be written.
      {"partable nk small", [] { table(4, 11); }, "In partable; k /= nk"},
      {"partable nk large", [] { table(4, 13); }, "In partable; k /= nk"},
      {"partable nn<0", [] { table(-1, 1); }, "In partable; negative value of nn"},
      {"dualpart part > n",
       [] {
         // 4 exceeds n = 3.
         Vec p{4, 1, 0}, dual(3);
         pcomb::dualpart(3, view_of(p), view_of(dual));
       },
       "In dualpart; a part is larger than n"},
  });
}

TEST(PcombDeathTest, WaitingAtEndOfInputEndsAsAFailedRead) {
  // When the wait meets end of input, the process exits with code 127 and its output mentions
  // stdin.
  EXPECT_EXIT(
      {
        console c("");
        std::vector<dpi_t> pn(362);
        dpi_t clast = 0;
        pcomb::ipartnums8(361, view_of(pn), clast);
      },
      testing::ExitedWithCode(127), "stdin");
}

}  // namespace
