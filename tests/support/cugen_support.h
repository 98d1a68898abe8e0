// Shared fixtures for the generator's tests: difference weights, the conformal grid of a cube
// face's fundamental triangle with its exact derivatives, and smooth fields with the triangle's
// symmetry.
#pragma once

#include <array>
#include <complex>

#include "eqa_array.h"

namespace cugen_support {

struct weights {
  eqa::array<double, 1> d, dd;  // (1:norh), (0:norh)
};
weights stencil_weights(int norh);

// The conformal map's grid xc (1:3, 0:n, 0:n) and its exact tangent vectors
// dxc (1:3, 1:2, 0:n, 0:n) (zero at the cube vertex), from the fitted series.
struct conformal_grid {
  eqa::array<double, 3> xc;
  eqa::array<double, 4> dxc;
};
conformal_grid make_conformal_grid(int n);

// One stage of the potential solver on the conformal grid of n intervals, prepared as the
// migration prepares it: metric, operator diagonal, a source from the log area element, the
// vertex zone's blend weights and a smooth closed-form vertex potential, a small starting chi.
struct solver_stage {
  int norh = 3, n, nb;
  double aahelm = 0.10000000149011612, urc = 0.699999988079071;
  weights w;
  eqa::array<double, 4> dxcdz, gco, gcontra;
  eqa::array<double, 2> dacda, sens, div, chi, wb, achi;
  eqa::array<double, 3> ddacdaz, hcontra;
  explicit solver_stage(int n);
  int points() const { return (n + 1) * (n + 2) / 2 - 1; }  // the triangle without the vertex
};

// f(x, y) = cos(2 pi x) + cos(2 pi y) + cos(2 pi x) cos(2 pi y)/2 on the face coordinates of the
// grid: even in x and y, periodic with period 1 and symmetric under the swap of x and y, so the
// triangle's reflections leave it unchanged and the folded stencils see a smooth field.
double symmetric_field(double x, double y);
std::array<double, 2> symmetric_field_gradient(double x, double y);
// (f_xx, f_xy, f_yy)
std::array<double, 3> symmetric_field_hessian(double x, double y);

}  // namespace cugen_support
