// cugen: the equal-area cube grid generator.
//
// The generator works on the fundamental triangle of a cube face, one 48th of the sphere: face
// points z = x + i*y with 0 <= y <= x <= 1/2, the cube vertex at the origin, the edge midpoint at
// (1/2, 0) and the face centre at (1/2, 1/2).  On a grid of n intervals along x (dx = 0.5/n) the
// point (ix, iy) is z = (ix + i*iy)*dx with 0 <= iy <= ix <= n.  Grid arrays are declared on the
// whole square 0..n x 0..n and indexed (component, ix, iy); only the triangle is computed and read.
// Points of the sphere are unit vectors in the vertex-up frame: cube vertex (0, 0, 1), edge
// midpoint at azimuth 0, face centre at azimuth 60 degrees.
//
// Difference stencils of half-width norh along x = (1, 0), y = (0, 1), u = (1, 1), v = (-1, 1)
// reach beyond the triangle; every such index is folded back by the triangle's reflections
// (image, imagev), and a vector read at a folded point is reflected back into place.
//
// Array arguments, with the index ranges the routines use:
//   d (1:norh), dd (0:norh)                centred first and second difference weights
//   xc (1:3, 0:n, 0:n)                     grid of unit vectors
//   dxcdz (1:3, 1:2, 0:n, 0:n)             tangent vectors d xc/dx, d xc/dy
//   dacda (0:n, 0:n)                       area element
//   gco, gcontra (1:2, 1:2, 0:n, 0:n)      covariant metric and its inverse
//   ddacdaz, hcontra (1:2, 0:n, 0:n)       area-element gradient, first-order Laplace-Beltrami terms
//   chi, sens, div (0:n, 0:n)              scalar fields
//   wb, achi (0:nb, 0:nb), adchidxc (1:3, 0:nb, 0:nb)   vertex-zone fields
// The point routines take the (ix, iy) slices: dxcdz (1:3, 1:2), gco/gcontra (1:2, 1:2),
// ddacdaz/hcontra (1:2).  3x3 matrices are (1:3, 1:3).
#pragma once

#include "cutable.h"
#include "eqa_array.h"

namespace cugen {

// ---- Index folding -------------------------------------------------------------------------

// Folds (jx, jy) of a cube face's square lattice into 0 <= jy <= jx <= n.  Stops with
// "In image; no solution found" when 20 passes do not suffice.
void image(int n, int& jx, int& jy);
// As image, and mat (1:3, 1:3) becomes the product of the reflections applied, so that the vector
// of the unfolded point is mat times the vector of the folded one.  4 passes, then
// "In imagev; no solution found".
void imagev(int n, int& jx, int& jy, eqa::view<double, 2> mat);
// Folding on a lattice with 60-degree axes: into 0 <= jy <= jx, 2*jx + jy <= 2*n3 (timage) and
// into jx, jy >= 0, 2*jx + jy <= 2*n2 (himage).  20 passes, then "In timage/himage; no solution found".
void timage(int n3, int& jx, int& jy);
void himage(int n2, int& jx, int& jy);

// ---- Metric stencils -----------------------------------------------------------------------

// The differential geometry of the grid xc at triangle point (ix, iy): tangent vectors, area
// element, covariant metric and inverse, area-element gradient and the first-order coefficients
// of the Laplace-Beltrami operator.  All zero at the cube vertex.  Stops when (ix, iy) is outside
// the triangle, and in dinvmt when the metric is singular.
void pmetric(int norh, int n, int ix, int iy, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 3> xc, eqa::view<double, 2> dxcdz, double& dacda,
             eqa::view<double, 2> gco, eqa::view<double, 2> gcontra, eqa::view<double, 1> ddacdaz,
             eqa::view<double, 1> hcontra);
// pmetric at every triangle point, into the (ix, iy) slices.
void fmetric(int norh, int n, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 3> xc, eqa::view<double, 4> dxcdz, eqa::view<double, 2> dacda,
             eqa::view<double, 4> gco, eqa::view<double, 4> gcontra, eqa::view<double, 3> ddacdaz,
             eqa::view<double, 3> hcontra);

// ---- Laplace-Beltrami and gradient stencils ------------------------------------------------

// lapchi = L(chi) at (ix, iy), from that point's hcontra (1:2) and gcontra (1:2, 1:2); 0 at the vertex.
void plapchi(int norh, int n, int ix, int iy, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 1> hcontra, eqa::view<const double, 2> gcontra,
             eqa::view<const double, 2> chi, double& lapchi);
// sens(ix, iy) = minus the coefficient of chi(ix, iy) in L(chi) at (ix, iy); 0 at the vertex.
void senslap(int norh, int n, eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
             eqa::view<const double, 3> hcontra, eqa::view<const double, 4> gcontra,
             eqa::view<double, 2> sens);
// The surface gradient of chi at (ix, iy) as a tangent 3-vector dchidxc (1:3); 0 at the vertex.
void pgradchi(int norh, int n, int ix, int iy, eqa::view<const double, 1> d, eqa::view<const double, 2> dxcdz,
              eqa::view<const double, 2> gcontra, eqa::view<const double, 2> chi,
              eqa::view<double, 1> dchidxc);
// pgradchi at every triangle point into dchidxc (1:3, 0:n, 0:n).
void fgradchi(int norh, int n, eqa::view<const double, 1> d, eqa::view<const double, 4> dxcdz,
              eqa::view<const double, 4> gcontra, eqa::view<const double, 2> chi,
              eqa::view<double, 3> dchidxc);

// ---- Area normalisers and vertex-zone stretch ----------------------------------------------

// For pseudo-time level tau: the area normaliser biga (48/(4 pi) times the integral of
// J^(1 - tau) over the triangle, J = jac0 on the grid and the analytic vertex form on the rings
// arint/ajac0 (1:ns)), dbar = -d ln(biga)/d tau and the vertex scale kay.  wwb, jac0 (0:n, 0:n).
void bigaints(int n, int ns, double kay0, double gamma, double tau, eqa::view<const double, 1> arint,
              eqa::view<const double, 1> ajac0, eqa::view<const double, 2> wwb,
              eqa::view<const double, 2> jac0, double& biga, double& dbar, double& kay);
// Zone radius r <-> stretched coordinate s, r = rb*s^nq, and the zone blend weight
// ww = W((2r - rb)/rb); stor also gives drds = dr/ds.
void rtos(int nq, double rb, double r, double& ww, double& s);
void stor(int nq, double rb, double s, double& ww, double& r, double& drds);

// ---- Potential solver and migration ---------------------------------------------------------

// nouterit outer iterations of the Helmholtz-shifted potential solve of one stage; updates bigc
// and chi and prints the offset history.
void outerits(int norh, int n, int nb, int nouterit, int ninnerit, double aahelm, double urc,
              eqa::view<const double, 1> d, eqa::view<const double, 1> dd, eqa::view<const double, 2> wb,
              eqa::view<const double, 2> achi, eqa::view<const double, 2> sens,
              eqa::view<const double, 2> div, eqa::view<const double, 3> hcontra,
              eqa::view<const double, 4> gcontra, double& bigc, eqa::view<double, 2> chi);
// ninnerit in-place under-relaxed Gauss-Seidel sweeps blended with the vertex form achi + chi0;
// returns chi0 and prints the mean residual every 10th sweep.
void innerits(int norh, int n, int nb, int ninnerit, double aahelm, double urc, eqa::view<const double, 1> d,
              eqa::view<const double, 1> dd, eqa::view<const double, 2> wb, eqa::view<const double, 2> achi,
              eqa::view<const double, 3> hcontra, eqa::view<const double, 4> gcontra,
              eqa::view<const double, 2> sens, eqa::view<const double, 2> div, double& chi0,
              eqa::view<double, 2> chi);
// Moves xca (1:3, 0:n, 0:n) from pseudo-time level 0 to level mtau in double-intervals.
// dbar, kay, ps are (0:ntau); ljac0 (0:n, 0:n).  Stops when mtau is odd.
void migrate(int norh, int n, int ntau, int mtau, int nouterit, int ninnerit, double rb, double gamma,
             double kay0, double aahelm, double urc, eqa::view<const double, 1> d,
             eqa::view<const double, 1> dd, eqa::view<const double, 1> dbar, eqa::view<const double, 1> kay,
             eqa::view<const double, 1> ps, eqa::view<const double, 2> ljac0, eqa::view<double, 3> xca);

// ---- Run driver ------------------------------------------------------------------------------

// Checks the run parameters, builds the conformal start grid, migrates it to level mtau and stores
// the result in the map table.
void cucogen(int norh, int n, int ntau, int mtau, int nouterit, int ninnerit);

// The map table lives in cutable; the generator creates and destroys it.
using cutable::fini_map_table;
using cutable::init_map_table;

}  // namespace cugen

// Point lookup on the six cube panels and the cube's symmetry group.
#include "cugen_lookup.h"
