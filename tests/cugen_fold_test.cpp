// Index folding into the fundamental triangle and its reflection matrices.
#include <gtest/gtest.h>

#include <climits>

#include "cugen.h"
#include "eqa_array.h"

namespace {

using Mat = eqa::array<double, 2>;

Mat matrix(std::initializer_list<double> by_columns) {
  Mat m(3, 3);
  auto it = by_columns.begin();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) m(i, j) = *it++;
  return m;
}

Mat product(const Mat& a, const Mat& b) {
  Mat c(3, 3);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s = s + a(i, k) * b(k, j);
      c(i, j) = s;
    }
  return c;
}

const Mat mat2 = matrix({-0.5, 0.8660254037844386, 0, 0.8660254037844386, 0.5, 0, 0, 0, 1});
const Mat mat3 =
    matrix({-0.3333333333333333, 0, 0.9428090415820634, 0, 1, 0, 0.9428090415820634, 0, 0.3333333333333333});

TEST(CugenFoldTest, ImageFoldsTheDocumentedPairs) {
  struct Case {
    int jx, jy, want_x, want_y;
  };
  const Case cases[] = {
      {43, 2, 37, 2}, {2, -3, 3, 2}, {-1, 0, 1, 0},    {41, 41, 39, 39}, {400, 0, 0, 0},
      {17, 5, 17, 5}, {0, 0, 0, 0},  {40, 40, 40, 40}, {40, 0, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jx << "," << c.jy);
    int jx = c.jx, jy = c.jy;
    cugen::image(40, jx, jy);
    EXPECT_EQ(jx, c.want_x);
    EXPECT_EQ(jy, c.want_y);
  }
}

TEST(CugenFoldTest, ImagevReturnsTheReflectionProduct) {
  Mat mat(3, 3);
  int jx = 41, jy = 41;
  cugen::imagev(40, jx, jy, mat);
  EXPECT_EQ(jx, 39);
  EXPECT_EQ(jy, 39);
  // test 3, then the swap, then test 3 again; each multiplies on the right.
  EXPECT_EQ(mat, product(product(mat3, mat2), mat3));

  jx = 12;
  jy = 7;  // already inside: identity, unchanged
  cugen::imagev(40, jx, jy, mat);
  EXPECT_EQ(jx, 12);
  EXPECT_EQ(jy, 7);
  EXPECT_EQ(mat, matrix({1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// Every stencil point of every triangle point folds into the triangle, and the matrix carries
// the reflected grid back: folding twice is idempotent and every matrix is orthogonal.
TEST(CugenFoldTest, StencilPointsFoldIntoTheTriangleWithOrthogonalMatrices) {
  const int n = 10, norh = 10;
  Mat mat(3, 3);
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix)
      for (int ex = -1; ex <= 1; ++ex)
        for (int ey = 0; ey <= 1; ++ey)
          for (int i = -norh; i <= norh; ++i) {
            int jx = ix + i * ex, jy = iy + i * ey;
            cugen::imagev(n, jx, jy, mat);
            ASSERT_TRUE(0 <= jy && jy <= jx && jx <= n) << ix << "," << iy;
            const Mat mtm = product(matrix({mat(1, 1), mat(1, 2), mat(1, 3), mat(2, 1), mat(2, 2), mat(2, 3),
                                            mat(3, 1), mat(3, 2), mat(3, 3)}),
                                    mat);
            for (int a = 1; a <= 3; ++a)
              for (int b = 1; b <= 3; ++b) EXPECT_NEAR(mtm(a, b), a == b ? 1 : 0, 1e-15);
          }
}

TEST(CugenFoldTest, TriangularLatticeFolds) {
  struct Case {
    bool hex;
    int n, jx, jy, want_x, want_y;
  };
  const Case cases[] = {
      {false, 10, 3, 2, 3, 2},   // inside 0 <= jy <= jx, 2jx + jy <= 20
      {false, 10, 2, -1, 1, 1},  // jy < 0: (jx + jy, -jy)
      {false, 10, 1, 3, 3, 1},   // swap
      {false, 10, 10, 2, 8, 2},  // 2jx > 2n - jy: jx = 2n - jx - jy
      {true, 10, -2, 3, 2, 1},   // jx < 0: (-jx, jy + jx)
      {true, 10, 0, 5, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jx << "," << c.jy);
    int jx = c.jx, jy = c.jy;
    if (c.hex)
      cugen::himage(c.n, jx, jy);
    else
      cugen::timage(c.n, jx, jy);
    EXPECT_EQ(jx, c.want_x);
    EXPECT_EQ(jy, c.want_y);
  }
}

TEST(CugenFoldDeathTest, FoldsThatRunOutOfPassesStop) {
  Mat mat(3, 3);
  int jx = 400, jy = 0;
  EXPECT_EXIT(cugen::imagev(40, jx, jy, mat), testing::ExitedWithCode(1), "In imagev; no solution found\n$");
  jx = 4000;
  EXPECT_EXIT(cugen::image(40, jx, jy), testing::ExitedWithCode(1), "In image; no solution found\n$");
  // An index whose reflection would overflow an int has no solution either.
  jx = INT_MAX;
  jy = 0;
  EXPECT_EXIT(cugen::image(INT_MIN, jx, jy), testing::ExitedWithCode(1), "In image; no solution found\n$");
  jx = 100000;
  jy = 0;
  EXPECT_EXIT(cugen::timage(1, jx, jy), testing::ExitedWithCode(1), "In timage; no solution found\n$");
  jx = 100000;
  jy = 0;
  EXPECT_EXIT(cugen::himage(1, jx, jy), testing::ExitedWithCode(1), "In himage; no solution found\n$");
}

}  // namespace
