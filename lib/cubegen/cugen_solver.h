// Internals of the potential solver, shared by the public outerits/innerits and by migrate,
// which keeps one workspace for all its stages.
#pragma once

#include <vector>

#include "cugen_internal.h"
#include "eqa_array.h"

namespace cugen::detail {

struct solver_workspace {
  // Per point of the sweep (the stencil table's order): everything the update reads but chi.
  struct point {
    int lin;                       // ix + (n+1)*iy
    bool zone;                     // ix <= nb: blended with the vertex form
    double g11, g12, g22, h1, h2;  // gcontra(1,1), (1,2), (2,2), hcontra(1), (2)
    double den;                    // aahelm + sens
    double div;                    // the source of this outer iteration
    double wb, wa, achi;           // zone blend weight, 1 - wb, vertex potential
  };
  int n = -1, norh = -1, nb = -1;
  double aahelm = 0;
  std::vector<double> d, dd;  // d[1..norh], dd[0..norh]
  std::vector<point> pts;
  eqa::array<double, 2> chi, ediv;  // (0:n, 0:n)
  eqa::array<double, 2> wa, wawb;   // (0:nb, 0:nb)
  double wwwci = 0;
  std::vector<double> bigcs;

  // Sizes the arrays (kept when the sizes repeat) and takes the stencil weights.
  void prepare(int n, int norh, int nb, eqa::view<const double, 1> d, eqa::view<const double, 1> dd);
  // Takes the operator, the shift and the zone of one stage.
  void load_stage(double aahelm, eqa::view<const double, 2> wb, eqa::view<const double, 2> achi,
                  eqa::view<const double, 3> hcontra, eqa::view<const double, 4> gcontra,
                  eqa::view<const double, 2> sens);
  // Takes the source of the sweeps that follow.
  void set_source(eqa::view<const double, 2> div);
};

// The bodies of innerits and outerits on a prepared workspace.
double run_innerits(solver_workspace& w, int ninnerit, double urc, eqa::view<const double, 2> achi,
                    eqa::view<double, 2> chi);
void run_outerits(solver_workspace& w, int nouterit, int ninnerit, double urc,
                  eqa::view<const double, 2> achi, eqa::view<const double, 2> div, double& bigc,
                  eqa::view<double, 2> chi);

}  // namespace cugen::detail
