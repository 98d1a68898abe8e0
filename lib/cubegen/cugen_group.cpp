// The cube's symmetry group: the 48 images of a point and the 48 matrices.
#include <array>

#include "cugen.h"
#include "eqa_stop.h"

namespace cugen {

namespace {

// From replicate_cu's face-normal frame to the vertex-up frame, by columns: rot^T takes the pole
// to the vertex (1, 1, 1)/sqrt(3) and azimuth 0 to (1, 1, -2)/sqrt(6), towards the edge midpoint
// (1, 1, 0)/sqrt(2).  Not the map table's rote, which puts the pole at (-1, -1, 1)/sqrt(3).
// clang-format off
constexpr std::array<double, 9> rot = {
    0.4082482904638631,  -0.7071067811865476, 0.5773502691896257,  //
    0.4082482904638631,  0.7071067811865476,  0.5773502691896257,  //
    -0.8164965809277261, 0,                   0.5773502691896257};
// clang-format on
constexpr double r(int i, int j) { return rot[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }

}  // namespace

void replicate_oh(const std::array<double, 3>& xc1, eqa::view<double, 2> xc48) {
  for (int c = 1; c <= 3; ++c) xc48(c, 1) = xc1[static_cast<std::size_t>(c - 1)];
  // The two cyclic permutations, then each of the three with its first two components exchanged.
  for (int i = 1; i <= 3; ++i) {
    const int ip = i % 3 + 1, im = (i + 1) % 3 + 1;
    xc48(ip, 2) = xc1[static_cast<std::size_t>(i - 1)];
    xc48(im, 3) = xc1[static_cast<std::size_t>(i - 1)];
  }
  for (int j = 1; j <= 3; ++j) {
    xc48(1, 3 + j) = xc48(2, j);
    xc48(2, 3 + j) = xc48(1, j);
    xc48(3, 3 + j) = xc48(3, j);
  }
  // The sign changes of components 1, 2 and 3 in turn, each doubling the set.
  int count = 6;
  for (int c = 1; c <= 3; ++c) {
    for (int j = 1; j <= count; ++j) {
      for (int k = 1; k <= 3; ++k) xc48(k, count + j) = xc48(k, j);
      xc48(c, count + j) = 0 - xc48(c, j);
    }
    count *= 2;
  }
}

void replicate_cu(const std::array<double, 3>& xc1, eqa::view<double, 2> xc48) {
  std::array<double, 3> v;
  for (int i = 1; i <= 3; ++i) {
    double s = 0;
    for (int k = 1; k <= 3; ++k) s = s + r(k, i) * xc1[static_cast<std::size_t>(k - 1)];
    v[static_cast<std::size_t>(i - 1)] = s;
  }
  replicate_oh(v, xc48);
  for (int g = 1; g <= 48; ++g) {
    const std::array<double, 3> w = {xc48(1, g), xc48(2, g), xc48(3, g)};
    for (int i = 1; i <= 3; ++i) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s = s + r(i, k) * w[static_cast<std::size_t>(k - 1)];
      xc48(i, g) = s;
    }
  }
}

void setgroup_cu(int ng, eqa::view<double, 3> grouprot) {
  if (ng != 48) eqa::stop("In setgroup_cu; ng must be 48 please");
  std::array<double, 3 * 48> store;
  const eqa::view<double, 2> images(store.data(), eqa::bounds(3), eqa::bounds(48));
  for (int k = 1; k <= 3; ++k) {
    std::array<double, 3> e = {0, 0, 0};
    e[static_cast<std::size_t>(k - 1)] = 1;
    replicate_cu(e, images);
    for (int g = 1; g <= 48; ++g)
      for (int i = 1; i <= 3; ++i) grouprot(i, k, g) = images(i, g);
  }
}

}  // namespace cugen
