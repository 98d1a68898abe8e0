// init_eqarea: builds the equal-area cubed-sphere grid and writes it to cube_gen.dat in the
// working directory.  It takes no input; the run parameters are fixed here.
#include <new>

#include "cugen.h"
#include "cutable.h"
#include "eqa_stop.h"

namespace {
constexpr int norh = 3;       // half-width of the difference stencils
constexpr int n = 40;         // grid intervals from the cube vertex to the edge midpoint
constexpr int ntau = 20;      // pseudo-time steps dividing [0, 1]
constexpr int mtau = 20;      // steps walked: the migration runs to the end
constexpr int nouterit = 40;  // outer iterations of the potential solver per stage
constexpr int ninnerit = 80;  // relaxation sweeps per outer iteration
}  // namespace

int main() {
  try {
    cugen::cucogen(norh, n, ntau, mtau, nouterit, ninnerit);
    cutable::cuwrite("cube_gen");
    cugen::fini_map_table();
    eqa::finish_stdout();  // progress lines that could not be written make the run a failure
    return 0;
  } catch (const std::bad_alloc&) {
    eqa::fatal_alloc();
  }
}
