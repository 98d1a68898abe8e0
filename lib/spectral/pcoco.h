// Conformal maps of the faces of regular solids onto the unit sphere.
//
// Face coordinate: a complex z = x + i*y on one flat face of edge 1, vertex 0 at z = 0, vertex 1
// at z = 1, the face above the real axis, the further vertices counter-clockwise.  Each solid
// holds two real power series without constant term, T(c, t) = c(1)*t + ... + c(m)*t^m: the
// vertex series co1 about vertex 0 and the face-centre series co2 about the face centre.  A map
// evaluates whichever series serves the point, takes a principal root of it, moves the result
// into the output frame by frame rotations W -> (a - W)/(1 + a*W) and unit factors, and projects
// it stereographically (W = 0 the north pole, |W| = 1 the equator, arg W the azimuth).
//
// Frames: the maps of the fundamental triangle (<solid>ztoc0, <solid>ztoc0_d) answer in the
// vertex-up frame (vertex 0 at (0, 0, 1), the edge towards vertex 1 at azimuth 0); the whole-face
// maps (<solid>ztoc, <solid>ztoc_d) in the face-up frame (face centre at (0, 0, 1), a face point in
// the direction phi from the centre at azimuth phi).
//
// Arrays: co1 and co2 are indexed 1..m; the set-up of a solid fills them and every map of the same
// solid reads them with the same m, which must lie in 1..239 (the refit takes coefficients from
// 240 samples per circle; anything else stops).  Sphere points xc are std::array<double, 3>
// indexed 0..2 (x, y, z); xcd is the complex derivative vector dxc/dx - i*dxc/dy with respect
// to the face coordinate, so that a step dz changes xc by Re(xcd*dz).
#pragma once

#include <array>
#include <complex>

#include "eqa_array.h"

namespace pcoco {

// ---------------------------------------------------------------------------------------------
// Cube: square faces, three at each vertex; the face centre is ca = (0.5, 0.5).
// Fundamental triangle 0 <= y <= x <= 1/2: cube vertex (0, 0), edge midpoint (1/2, 0) and face
// centre (1/2, 1/2); in the vertex-up frame the edge midpoint lies at azimuth 0 and polar angle
// 35.2644 deg, the face centre at azimuth 60 deg and polar angle 54.7356 deg.

// Fills co1(1:m) and co2(1:m) from the built-in starting values by 40 sweeps of the alternating
// refit of both series on arcs about their centres.  Stops unless 1 <= m <= 239.
void set_cuco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// The image xc of a point z0 of the fundamental triangle, in the vertex-up frame.  Stops with
// "y>x; Outside fundamental region", "x>1/2; ..." or "y<0; ..." (checked in that order, with a
// tolerance of about 1e-10; a NaN passes), and unless 1 <= m <= 239.
void cuztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc);

// As cuztoc0, with the complex derivative vector xcd (0 at the cube vertex z0 = 0).
void cuztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// The image xc of any point z of the face, in the face-up frame (vertex 0 at azimuth -135 deg).
// No range check: a point off the face is folded and evaluated all the same.  Stops unless
// 1 <= m <= 239.
void cuztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);

// As cuztoc, with the complex derivative vector xcd.
void cuztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// ---------------------------------------------------------------------------------------------
// Square dihedron: two squares joined along their rims, each covering a hemisphere; two faces at
// each vertex.  The face and its fundamental triangle are the cube's.  In the vertex-up frame the
// edge midpoint lies at azimuth 0 and polar angle 45 deg, the face centre on the equator at
// azimuth 90 deg (W = i); in the face-up frame the vertices lie on the equator at azimuths -135,
// -45, 45 and 135 deg.

// As set_cuco2: both series (which are the same series) from their starting values.  Stops
// unless 1 <= m <= 239.
void set_shco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// As cuztoc0, cuztoc0_d, cuztoc and cuztoc_d, with the cube's range checks and messages.
void shztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc);
void shztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);
void shztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);
void shztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// ---------------------------------------------------------------------------------------------
// Hexagonal dihedron: two regular hexagons of edge 1, each covering a hemisphere; two faces at
// each vertex, three hexagons at a vertex of the flat tiling.  Face centre ca = (1/2, sqrt3/2);
// vertex j lies in the direction -120 + 60*j deg from it.  Fundamental triangle: vertex 0, edge
// midpoint (1/2, 0), centre; 0 <= arg z0 <= 60 deg and x <= 1/2.  In the vertex-up frame the edge
// midpoint lies at azimuth 0 and polar angle 30 deg, the face centre at W = i; in the face-up
// frame the vertices lie on the equator at azimuths -120, -60, 0, 60, 120 and 180 deg.

// Both series from their starting values by 40 sweeps.  Stops unless 1 <= m <= 239.
void set_hhco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// The image of a point z0 of the fundamental triangle in the vertex-up frame.  Stops with
// "x>1/2; Outside fundamental region", "x<|z|/2; Outside fundamental region" or
// "y<0;  Outside fundamental region" (checked in that order, with a tolerance of about 1e-10; a
// NaN passes), and unless 1 <= m <= 239.
void hhztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc);
// As hhztoc0, with the complex derivative vector xcd (0 at vertex 0).
void hhztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);
// The image of any point z of the face in the face-up frame, the kite of z found by its angle
// about the centre.  No range check.  Stops unless 1 <= m <= 239.
void hhztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);
// As hhztoc, with the complex derivative vector xcd.
void hhztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// ---------------------------------------------------------------------------------------------
// Octahedron: triangular faces, four at each vertex.  Face vertices 0, 1 and e^(i60), centre
// ca = (1/2, sqrt3/6).  Fundamental triangle: vertex 0, edge midpoint (1/2, 0), centre;
// 0 <= arg z0 <= 30 deg and x <= 1/2.  In the vertex-up frame the edge midpoint lies at azimuth 0
// and polar angle 45 deg, the face centre at azimuth 45 deg and polar angle 54.7356 deg (the point
// (1, 1, 1)/sqrt 3); in the face-up frame the vertices lie at polar angle 54.7356 deg and
// azimuths 210, 330 and 90 deg.

// Both series from their starting values by 40 sweeps.  Stops unless 1 <= m <= 239.
void set_ohco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// The vertex series alone (the series co1 of set_ohco2), refitted 40 times from vertex 1's own
// expansion, all vertices being alike.  For m >= 48 it starts from zero, every first sample being
// exactly 1; the series then grows from the transform's rounding residue in bin 48.  For m < 48,
// where that start would stay zero, it starts from set_ohco2's vertex starting values.  Stops
// unless 1 <= m <= 239.
void set_ohco1(int m, eqa::view<double, 1> co);

// The image of a point z0 of the fundamental triangle in the vertex-up frame.  Stops with
// "x>1/2; Outside fundamental region", "y>|z|/2; Outside fundamental region" (arg z0 > 30 deg:
// y > |z0|/2, or x < 0 with y >= 0) or "y<0;  Outside fundamental region" (checked in that
// order, with a tolerance of about 1e-10; a NaN passes), and unless 1 <= m <= 239.
void ohztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc);
// As ohztoc0, with the complex derivative vector xcd (0 at vertex 0).
void ohztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);
// The image of any point z of the face in the face-up frame, the kite of z found by its angle
// about the centre.  No range check.  Stops unless 1 <= m <= 239.
void ohztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);
// As ohztoc, with the complex derivative vector xcd.
void ohztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// ---------------------------------------------------------------------------------------------
// Tetrahedron: triangular faces, three at each vertex; the face and its fundamental triangle are
// the octahedron's.  In the vertex-up frame the edge midpoint lies at azimuth 0 and polar angle
// 54.7356 deg, vertex 1 at polar angle 109.4712 deg, the face centre at azimuth 60 deg and polar
// angle 70.5288 deg (the point (sqrt2/3, sqrt6/3, 1/3), the antipode of the fourth vertex); in the
// face-up frame the vertices lie at polar angle 70.5288 deg and azimuths 210, 330 and 90 deg.

// Both series from their starting values by 40 sweeps.  Stops unless 1 <= m <= 239.
void set_thco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// As ohztoc0, ohztoc0_d, ohztoc and ohztoc_d, with the octahedron's range checks and messages.
void thztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc);
void thztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);
void thztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);
void thztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// ---------------------------------------------------------------------------------------------
// Icosahedron: triangular faces, five at each vertex; the face and its fundamental triangle are
// the octahedron's.  In the vertex-up frame the edge midpoint lies at azimuth 0 and polar angle
// 31.7175 deg, vertex 1 at polar angle 63.4349 deg, the face centre at azimuth 36 deg and polar
// angle 37.3774 deg; in the face-up frame the vertices lie at polar angle 37.3774 deg and azimuths
// 210, 330 and 90 deg.

// Both series from their starting values by 40 sweeps.  Stops unless 1 <= m <= 239.
void set_ihco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// As ohztoc0, ohztoc0_d, ohztoc and ohztoc_d, with the octahedron's range checks and messages.
void ihztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
             std::array<double, 3>& xc);
void ihztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z0,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);
void ihztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);
void ihztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

// ---------------------------------------------------------------------------------------------
// Triangular dihedron: two equilateral triangles joined along their rims, each covering a
// hemisphere; two faces at each vertex.  The face and its fundamental triangle are the
// octahedron's; the vertex series takes the scaled coordinate (2/sqrt3)*z.  In the vertex-up frame
// the edge midpoint lies at azimuth 0 and polar angle 60 deg, vertex 1 at polar angle 120 deg, the
// face centre on the equator at azimuth 90 deg (W = i); in the face-up frame the vertices lie on
// the equator at azimuths 210, 330 and 90 deg.

// Both series from their starting values by 400 sweeps.  Stops unless 1 <= m <= 239.
void set_dhco2(int m, eqa::view<double, 1> co1, eqa::view<double, 1> co2);

// As ohztoc0, ohztoc0_d, ohztoc and ohztoc_d, with the octahedron's range checks and messages.
void dhztoc0(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
             std::array<double, 3>& xc);
void dhztoc0_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
               std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);
void dhztoc(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
            std::array<double, 3>& xc);
void dhztoc_d(int m, eqa::view<const double, 1> co1, eqa::view<const double, 1> co2, std::complex<double> z,
              std::array<double, 3>& xc, std::array<std::complex<double>, 3>& xcd);

}  // namespace pcoco
