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

// f(x, y) = cos(2 pi x) + cos(2 pi y) + cos(2 pi x) cos(2 pi y)/2 on the face coordinates of the
// grid: even in x and y, periodic with period 1 and symmetric under the swap of x and y, so the
// triangle's reflections leave it unchanged and the folded stencils see a smooth field.
double symmetric_field(double x, double y);
std::array<double, 2> symmetric_field_gradient(double x, double y);
// (f_xx, f_xy, f_yy)
std::array<double, 3> symmetric_field_hessian(double x, double y);

}  // namespace cugen_support
