// The array type: column-major layout with explicit lower bounds, sections and sub-ranges as
// strided views, copies, and the bounds check of the checked builds.
#include "eqa_array.h"

#include <gtest/gtest.h>

namespace {

TEST(ArrayTest, ColumnMajorWithExplicitLowerBounds) {
  eqa::array<double, 3> g(3, {0, 4}, {0, 4});  // (component, ix, iy) on 1..3 x 0..4 x 0..4
  EXPECT_EQ(g.lbound(1), 1);
  EXPECT_EQ(g.ubound(2), 4);
  EXPECT_EQ(g.size(), 75);
  for (eqa::index iy = 0; iy <= 4; ++iy)
    for (eqa::index ix = 0; ix <= 4; ++ix)
      for (int c = 1; c <= 3; ++c)
        g(c, ix, iy) = 100.0 * static_cast<double>(iy) + 10.0 * static_cast<double>(ix) + c;
  // The first index varies fastest in memory.
  EXPECT_EQ(g.data()[0], 1.0);
  EXPECT_EQ(g.data()[1], 2.0);
  EXPECT_EQ(g.data()[3], 11.0);
  EXPECT_EQ(g.data()[15], 101.0);
}

TEST(ArrayTest, SectionsAndSubRangesAreViews) {
  eqa::array<double, 2> a({-2, 2}, 3);  // -2..2 x 1..3
  for (eqa::index j = 1; j <= 3; ++j)
    for (eqa::index i = -2; i <= 2; ++i) a(i, j) = static_cast<double>(10 * i + j);
  eqa::view<double, 1> col = a.section<2>(2);  // a(:, 2)
  EXPECT_EQ(col.lbound(1), -2);
  EXPECT_EQ(col(-1), -8.0);
  eqa::view<double, 1> row = a.section<1>(1);  // a(1, :), stride 5
  EXPECT_EQ(row.stride(1), 5);
  EXPECT_FALSE(row.contiguous());
  EXPECT_EQ(row(3), 13.0);
  row(3) = 0.5;
  EXPECT_EQ(a(1, 3), 0.5);
  eqa::view<double, 1> mid = col.sub(1, -1, 1, 1);  // a(-1:1, 2) seen as 1..3
  EXPECT_EQ(mid.extent(1), 3);
  EXPECT_EQ(mid(1), -8.0);
  EXPECT_EQ(mid(3), 12.0);
  eqa::view<const double, 2> cv = a;
  EXPECT_EQ(cv(2, 1), 21.0);
}

TEST(ArrayTest, CopiesAreDeepAndAssignCopiesAcrossBounds) {
  eqa::array<int, 1> a({0, 3});
  for (int i = 0; i <= 3; ++i) a(i) = i * i;
  eqa::array<int, 1> b = a;
  b(2) = -1;
  EXPECT_EQ(a(2), 4);
  eqa::array<int, 1> c(4);  // 1..4
  c.v().assign(a.v());
  EXPECT_EQ(c(4), 9);
  EXPECT_TRUE(a.allocated());
  a.deallocate();
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(a.size(), 0);
  eqa::array<double, 2> empty(0, 0);
  EXPECT_TRUE(empty.empty());
}

// Logical arrays hold real bools, so that views of them can be passed where masks are taken.
TEST(ArrayTest, LogicalArraysStartFalseAndCopyDeeply) {
  eqa::array<bool, 2> mask(2, {0, 2});
  for (int j = 0; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) EXPECT_FALSE(mask(i, j));
  mask(2, 1) = true;
  eqa::array<bool, 2> copy = mask;
  mask(2, 1) = false;
  const eqa::view<const bool, 2> v = copy;
  EXPECT_TRUE(v(2, 1));
  EXPECT_EQ(&v(2, 1), copy.data() + 3);
  EXPECT_FALSE(copy == mask);
  copy.fill(false);
  EXPECT_TRUE(copy == mask);
}

#ifdef EQAREA_BOUNDS_CHECK
TEST(ArrayDeathTest, IndexOutsideItsBoundsAborts) {
  eqa::array<double, 2> a(3, {0, 4});
  EXPECT_DEATH(a(4, 0) = 1.0, "array index 4 out of bounds 1..3 in dimension 1");
  EXPECT_DEATH(a(1, -1) = 1.0, "out of bounds 0..4 in dimension 2");
}
#endif

}  // namespace
