// The cube's symmetry group: the 48 images of a point in the face-normal and vertex-up frames,
// and the group as 48 matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cugen.h"
#include "stop_cases.h"

namespace {

using vec3 = std::array<double, 3>;
using Mat = std::array<double, 9>;  // by columns: m[i + 3*j]
using test_support::expect_stop;

Mat product(const Mat& a, const Mat& b) {
  Mat c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i + 3 * j] += a[i + 3 * k] * b[k + 3 * j];
  return c;
}
Mat transpose(const Mat& a) {
  Mat t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i + 3 * j] = a[j + 3 * i];
  return t;
}
double det(const Mat& m) {
  return m[0] * (m[4] * m[8] - m[7] * m[5]) - m[3] * (m[1] * m[8] - m[7] * m[2]) +
         m[6] * (m[1] * m[5] - m[4] * m[2]);
}
double maxdiff(const Mat& a, const Mat& b) {
  double d = 0;
  for (int i = 0; i < 9; ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}
const Mat identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::vector<Mat> group() {
  eqa::array<double, 3> g(3, 3, 48);
  cugen::setgroup_cu(48, g);
  std::vector<Mat> out(48);
  for (int k = 1; k <= 48; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) out[k - 1][(i - 1) + 3 * (j - 1)] = g(i, j, k);
  return out;
}

// The index of the group element equal to m to within tol, or -1.
int find(const std::vector<Mat>& g, const Mat& m, double tol) {
  for (std::size_t k = 0; k < g.size(); ++k)
    if (maxdiff(g[k], m) < tol) return static_cast<int>(k);
  return -1;
}

TEST(CugenGroupTest, ReplicateOhGivesTheDocumentedImagesInOrder) {
  eqa::array<double, 2> xc48(3, 48);
  cugen::replicate_oh({1, 2, 3}, xc48);
  // Images 1..6 as documented; then p + 6a + 12b + 24c is image p with components 1, 2, 3
  // negated where a, b, c are 1.
  const vec3 perm[6] = {{1, 2, 3}, {3, 1, 2}, {2, 3, 1}, {2, 1, 3}, {1, 3, 2}, {3, 2, 1}};
  for (int c = 0; c < 2; ++c)
    for (int b = 0; b < 2; ++b)
      for (int a = 0; a < 2; ++a)
        for (int p = 0; p < 6; ++p) {
          const int g = 1 + p + 6 * a + 12 * b + 24 * c;
          SCOPED_TRACE(g);
          EXPECT_EQ(xc48(1, g), a ? -perm[p][0] : perm[p][0]);
          EXPECT_EQ(xc48(2, g), b ? -perm[p][1] : perm[p][1]);
          EXPECT_EQ(xc48(3, g), c ? -perm[p][2] : perm[p][2]);
        }
  // The documented spot values.
  EXPECT_EQ(xc48(1, 7), -1.0);
  EXPECT_EQ(xc48(2, 13), -2.0);
  EXPECT_EQ(xc48(1, 48), -3.0);
  EXPECT_EQ(xc48(2, 48), -2.0);
  EXPECT_EQ(xc48(3, 48), -1.0);
}

// In the vertex-up frame the pole is a cube vertex, so its images are the eight vertices, each
// six times: z = 1 and -1 (the pole and its antipode) and the six vertices at z = +-1/3, and any
// two are at angles whose cosines are 1, 1/3, -1/3 or -1.
TEST(CugenGroupTest, ReplicateCuTakesThePoleToTheCubeVertices) {
  eqa::array<double, 2> xc48(3, 48);
  cugen::replicate_cu({0, 0, 1}, xc48);
  EXPECT_NEAR(xc48(1, 1), 0, 1e-15);
  EXPECT_NEAR(xc48(2, 1), 0, 1e-15);
  EXPECT_NEAR(xc48(3, 1), 1, 1e-15);
  std::vector<vec3> distinct;
  std::vector<int> count;
  for (int g = 1; g <= 48; ++g) {
    const vec3 v = {xc48(1, g), xc48(2, g), xc48(3, g)};
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1, 1e-15);
    std::size_t k = 0;
    while (k < distinct.size() &&
           std::hypot(distinct[k][0] - v[0], distinct[k][1] - v[1], distinct[k][2] - v[2]) > 1e-12)
      ++k;
    if (k == distinct.size()) {
      distinct.push_back(v);
      count.push_back(0);
    }
    ++count[k];
  }
  ASSERT_EQ(distinct.size(), 8u);
  EXPECT_EQ(std::count(count.begin(), count.end(), 6), 8);
  int top = 0, upper = 0, lower = 0, bottom = 0;
  for (const vec3& v : distinct) {
    top += std::fabs(v[2] - 1) < 1e-15;
    upper += std::fabs(v[2] - 1.0 / 3) < 1e-15;
    lower += std::fabs(v[2] + 1.0 / 3) < 1e-15;
    bottom += std::fabs(v[2] + 1) < 1e-15;
    for (const vec3& w : distinct) {
      const double c = v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
      EXPECT_TRUE(std::fabs(c - 1) < 1e-15 || std::fabs(c - 1.0 / 3) < 1e-15 ||
                  std::fabs(c + 1.0 / 3) < 1e-15 || std::fabs(c + 1) < 1e-15)
          << c;
    }
  }
  EXPECT_EQ(top, 1);
  EXPECT_EQ(upper, 3);
  EXPECT_EQ(lower, 3);
  EXPECT_EQ(bottom, 1);
}

// 48 distinct orthogonal matrices, the identity first, 24 rotations and 24 reflections, closed
// under multiplication; and each matrix applied to a point gives replicate_cu's image.
TEST(CugenGroupTest, SetgroupCuGivesTheGroupAsMatrices) {
  const std::vector<Mat> g = group();
  EXPECT_LT(maxdiff(g[0], identity), 1e-15);
  int plus = 0, minus = 0;
  for (int k = 0; k < 48; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_LT(maxdiff(product(transpose(g[k]), g[k]), identity), 1e-15);
    const double d = det(g[k]);
    plus += std::fabs(d - 1) < 1e-14;
    minus += std::fabs(d + 1) < 1e-14;
    EXPECT_EQ(find(g, g[k], 1e-12), k);  // distinct
    for (int l = 0; l < 48; ++l)
      EXPECT_GE(find(g, product(g[k], g[l]), 1e-14), 0) << "product " << k + 1 << " " << l + 1;
  }
  EXPECT_EQ(plus, 24);
  EXPECT_EQ(minus, 24);

  const vec3 v = {0.3, -0.5, 0.8};
  eqa::array<double, 2> xc48(3, 48);
  cugen::replicate_cu(v, xc48);
  for (int k = 0; k < 48; ++k)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(xc48(i + 1, k + 1), g[k][i] * v[0] + g[k][i + 3] * v[1] + g[k][i + 6] * v[2], 1e-15);
}

// The group is the one the generator folds its grid with: the reflections of the index folding
// (in the vertex-up frame) are members.  And carried into the point lookup's face-normal frame
// by its rotation rote, every member becomes a signed permutation, the form the group has in any
// frame whose axes are the face normals.
TEST(CugenGroupTest, GroupContainsTheFoldingReflectionsAndMatchesTheLookupFrame) {
  const std::vector<Mat> g = group();
  const Mat mat1 = {1, 0, 0, 0, -1, 0, 0, 0, 1};
  const Mat mat2 = {-0.5, 0.8660254037844386, 0, 0.8660254037844386, 0.5, 0, 0, 0, 1};
  const Mat mat3 = {-0.3333333333333333, 0, 0.9428090415820634, 0, 1, 0,
                    0.9428090415820634,  0, 0.3333333333333333};
  for (const Mat& m : {mat1, mat2, mat3}) {
    const int k = find(g, m, 1e-15);
    ASSERT_GE(k, 0);
    EXPECT_LT(det(g[static_cast<std::size_t>(k)]), 0);
  }
  const Mat rote = {0.8164965809277261, -0.4082482904638631, 0.4082482904638631,  0,
                    0.7071067811865476, 0.7071067811865476,  -0.5773502691896257, -0.5773502691896257,
                    0.5773502691896257};
  std::vector<Mat> seen;
  for (const Mat& m : g) {
    const Mat s = product(product(rote, m), transpose(rote));
    for (double e : s) EXPECT_TRUE(std::fabs(e) < 1e-15 || std::fabs(std::fabs(e) - 1) < 1e-15) << e;
    for (const Mat& t : seen) EXPECT_GT(maxdiff(s, t), 0.5);
    seen.push_back(s);
  }
}

TEST(CugenGroupDeathTest, SetgroupCuWantsExactly48) {
  for (int ng : {47, 49, 0, -48}) {
    SCOPED_TRACE(ng);
    eqa::array<double, 3> g(3, 3, 49);
    expect_stop([&] { cugen::setgroup_cu(ng, g); }, "In setgroup_cu; ng must be 48 please");
  }
}

}  // namespace
