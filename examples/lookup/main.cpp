// Reads the table that init_eqarea wrote to the working directory, maps a point of panel 5 to
// the sphere with its Jacobian, and maps the sphere point back.
#include <array>
#include <cstdio>

#include "cugen.h"  // the lookup (with cutable.h, the table, and eqa_array.h, the arrays)

int main() {
  cutable::curead("cube_gen");  // cube_gen.dat; stops with a message if it is not a valid table

  const std::array<double, 2> xm{0.3, -0.7};  // panel coordinates in [-1, 1]^2
  std::array<double, 3> xc;                   // unit vector, face-normal frame
  eqa::array<double, 2> xcd(3, 2);            // xcd(i, k) = d xc(i) / d xm(k), i = 1..3, k = 1..2
  cugen::xmtoxc(xm, xc, xcd.v(), 5);          // panel 5: outward normal +z

  std::array<double, 2> xm_back;
  eqa::array<double, 2> xmd(2, 3);  // the left inverse of xcd
  int ipan = 0;
  cugen::xctoxm(xc, xm_back, xmd.v(), ipan);

  std::printf("xc  = (%.12f, %.12f, %.12f)\n", xc[0], xc[1], xc[2]);
  for (int k = 1; k <= 2; ++k)
    std::printf("dxc/dxm(%d) = (%.12f, %.12f, %.12f)\n", k, xcd(1, k), xcd(2, k), xcd(3, k));
  std::printf("back: panel %d, xm = (%.12f, %.12f)\n", ipan, xm_back[0], xm_back[1]);
  cutable::fini_map_table();
}
