// Point lookup on the six cube panels and the cube's symmetry group (part of cugen).
//
// Frames.  The map table's grid is held in the vertex-up frame (see cugen.h).  The lookup's
// sphere points are unit vectors in the face-normal frame, in which the cube's face normals are
// +-x, +-y, +-z and its vertices (+-1, +-1, +-1)/sqrt(3); the panels ipan = 1..6 have outward
// normals +x, +y, -x, -y, +z, -z and the local axes of the map table's rotpan.
//
// Panel coordinates xm in [-1, 1]^2: (0, 0) the panel's centre, (+-1, +-1) its corners (cube
// vertices).  The lookup folds a panel point into the fundamental triangle of the face, reads
// the stored grid there and unfolds the result.  xm may also lie a little outside the panel, as
// Newton iterates near an edge do: up to |xm(k)| = 2 the lookup evaluates the grid continued by
// its reflections (across an edge, away from the corners, that is the neighbouring panel), and
// every such point folds for any table with n >= 10 and norh <= 10; beyond that it stops.
//
// Indexing.  The small vectors are std::array indexed from 0: xm[0], xm[1] are the panel
// coordinates xm(1), xm(2); xc[0..2] are x, y, z.  The Jacobians are views indexed from 1:
//   xcd (1:3, 1:2)  column k = d xc/d xm(k), a tangent vector at xc: the derivative of the
//                   normalised map.  (The interpolated and blended vector is not of unit length,
//                   up to sqrt(1 + (gammac*kay*rb^p)^2), about 1.018, near a cube vertex; its
//                   derivative is made tangent and divided by that length, so that xcd is the
//                   true Jacobian of xc and Newton's method on it converges quadratically.)
//   xmd (1:2, 1:3)  the left inverse (xcd^T xcd)^-1 xcd^T, so a tangent step dxc moves xm by xmd dxc.
// The symmetry group's arrays: xc48 (1:3, 1:48), grouprot (1:3, 1:3, 1:ng).
//
// Both lookups read the map table (cutable) and write its scratch rows, so they are not
// re-entrant.
#pragma once

#include <array>

#include "eqa_array.h"

namespace cugen {

// ---- Point lookup on the cube panels -------------------------------------------------------

// xc = the unit vector of panel point xm of panel ipan, xcd its Jacobian with respect to xm.
// Spline-blended interpolation of the stored grid, blended near the cube vertex with the
// analytic vertex form of the table.  Stops with "In xmtoxc; no map table",
// "In xmtoxc; ipan out of range" (not 1..6), "In xmtoxc; xm not finite" or
// "In xmtoxc; xm out of range" (|xm(k)| > 2).
void xmtoxc(const std::array<double, 2>& xm, std::array<double, 3>& xc, eqa::view<double, 2> xcd, int ipan);

// The inverse: ipan = the panel holding xc (any finite non-zero vector, of any length from the
// smallest subnormal to the largest double; on a panel edge or vertex the lowest-numbered
// panel), xm its panel coordinates and xmd the inverse Jacobian, by damped Newton steps on
// xmtoxc.  A cube vertex direction gives xm = (+-1, +-1) and xmd = 0 at once.  After 10 steps
// without convergence writes "In xctoxm; possible convergence problem in Newton its." to
// standard output and returns the last iterate.  Stops with "In xctoxm; no map table",
// "In xctoxm; xc not finite" or "In xctoxm; xc has zero length"; in dinvmt on a singular metric;
// in xmtoxc with "In xmtoxc; xm out of range" when a Newton step leaves |xm(k)| <= 2 (as on a
// table whose vertex form is far from its grid, which curead refuses).
void xctoxm(const std::array<double, 3>& xc, std::array<double, 2>& xm, eqa::view<double, 2> xmd, int& ipan);

// Single-precision wrappers: the inputs widened to double, the double routine, every real output
// rounded to the nearest float.
void xmtoxc_s(const std::array<float, 2>& xm_s, std::array<float, 3>& xc_s, eqa::view<float, 2> xcd_s,
              int ipan);
void xctoxm_s(const std::array<float, 3>& xc_s, std::array<float, 2>& xm_s, eqa::view<float, 2> xmd_s,
              int& ipan);

// Generic names xmtoxc and xctoxm: the double routines above and these.
inline void xmtoxc(const std::array<float, 2>& xm, std::array<float, 3>& xc, eqa::view<float, 2> xcd,
                   int ipan) {
  xmtoxc_s(xm, xc, xcd, ipan);
}
inline void xctoxm(const std::array<float, 3>& xc, std::array<float, 2>& xm, eqa::view<float, 2> xmd,
                   int& ipan) {
  xctoxm_s(xc, xm, xmd, ipan);
}

// ---- The cube's symmetry group -------------------------------------------------------------
//
// The 48 images of a point (x, y, z) of a face-normal frame, in this order: 1..6 the
// permutations (x, y, z), (z, x, y), (y, z, x), (y, x, z), (x, z, y), (z, y, x); image
// p + 6a + 12b + 24c (a, b, c in {0, 1}) is permutation p with components 1, 2, 3 negated where
// a, b, c are 1.  Image 1 is the identity.

// xc48 (1:3, 1:48) = the images of xc1 in the face-normal frame.
void replicate_oh(const std::array<double, 3>& xc1, eqa::view<double, 2> xc48);
// xc48 (1:3, 1:48) = the images of xc1 in the vertex-up frame: xc1 is carried to a face-normal
// frame of its own, in which the pole is the vertex (1, 1, 1)/sqrt(3) (the lookup's frame puts it
// at (-1, -1, 1)/sqrt(3)), replicated there, and carried back.
void replicate_cu(const std::array<double, 3>& xc1, eqa::view<double, 2> xc48);
// grouprot (1:3, 1:3, 1:48): grouprot(:, :, g) v is image g of v in the vertex-up frame.
// Stops with "In setgroup_cu; ng must be 48 please" unless ng = 48.
void setgroup_cu(int ng, eqa::view<double, 3> grouprot);

}  // namespace cugen
