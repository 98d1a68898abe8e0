// The stencil tables: folded neighbour indices of every stencil read, built once per (n, norh).
#include <string>

#include "cugen.h"
#include "cugen_internal.h"
#include "eqa_stop.h"

namespace cugen::detail {

namespace {

// Fills the table from scratch: one entry per grid point, and for each point 4 directions × norh
// distances × 2 signs of neighbour reads, each folded back into the triangle.
void build(stencil_table& t, int n, int norh) {
  t = stencil_table{};
  t.n = n;
  t.norh = norh;
  const int ld = n + 1;
  // Points go in sweep order, rows of increasing iy and then increasing ix, with only the vertex
  // (0,0) left out; the solver visits them in this order.
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy > 1 ? iy : 1; ix <= n; ++ix) {
      t.ix.push_back(ix);
      t.iy.push_back(iy);
      t.kase.push_back(case_of(norh, ix, iy));
    }
  const std::size_t slots = t.ix.size() * 4 * static_cast<std::size_t>(norh) * 2;
  // A slot left at -1 marks a read whose fold failed, and the matching complete flag is cleared.
  t.scalar_index.assign(slots, -1);
  t.vector_index.assign(slots, -1);
  t.vector_matrix.assign(slots, -1);
  for (int k = 0; k < t.points(); ++k)
    for (int e = 0; e < 4; ++e)
      for (int i = 1; i <= norh; ++i)
        for (int s = 0; s < 2; ++s) {
          const std::size_t slot = static_cast<std::size_t>(t.slot(k, e, i, s));
          const int sign = s == 0 ? 1 : -1;
          const int jx0 = t.ix[static_cast<std::size_t>(k)] + sign * i * step_x[e];
          const int jy0 = t.iy[static_cast<std::size_t>(k)] + sign * i * step_y[e];
          int jx = jx0, jy = jy0;
          if (try_image(n, jx, jy))
            t.scalar_index[slot] = jx + ld * jy;
          else
            t.scalar_complete = false;
          // The scalar fold may have moved jx, jy, so the vector fold starts again from the raw
          // offset.
          jx = jx0;
          jy = jy0;
          matrix3 m;
          if (!try_imagev(n, jx, jy, m)) {
            t.vector_complete = false;
            continue;
          }
          t.vector_index[slot] = jx + ld * jy;
          // The linear search stores each distinct fold matrix once; vector_matrix keeps its
          // position in matrices.
          std::size_t id = 0;
          while (id < t.matrices.size() && t.matrices[id] != m) ++id;
          if (id == t.matrices.size()) t.matrices.push_back(m);
          t.vector_matrix[slot] = static_cast<int>(id);
        }
}

}  // namespace

// Stops unless the point lies in the triangle 0 <= iy <= ix <= n.
void check_point(const char* routine, int n, int ix, int iy) {
  const std::string r(routine);
  if (iy < 0) eqa::stop("In " + r + "; iy < 0 is out of bounds");
  if (ix < iy) eqa::stop("In " + r + "; ix < iy is out of bounds");
  if (ix > n) eqa::stop("In " + r + "; ix > n is out of bounds");
}

// The result is indexed directly by i over 0..hi, and entries below lo are zero: lo=1, hi=3 gives
// {0, w(1), w(2), w(3)}.
std::vector<double> indexed_weights(eqa::view<const double, 1> w, int lo, int hi) {
  std::vector<double> v(static_cast<std::size_t>(hi + 1), 0.0);
  for (int i = lo; i <= hi; ++i) v[static_cast<std::size_t>(i)] = w(i);
  return v;
}

// Re-folds the first failed scalar read through image so the stop reports that point; the final
// stop is reached only if no failed slot stops.
void stencil_table::stop_at_failed_scalar_fold() const {
  for (int k = 0; k < points(); ++k)
    for (int e = 0; e < 4; ++e)
      for (int i = 1; i <= norh; ++i)
        for (int s = 0; s < 2; ++s) {
          if (scalar_index[static_cast<std::size_t>(slot(k, e, i, s))] >= 0) continue;
          const int sign = s == 0 ? 1 : -1;
          int jx = ix[static_cast<std::size_t>(k)] + sign * i * step_x[e];
          int jy = iy[static_cast<std::size_t>(k)] + sign * i * step_y[e];
          image(n, jx, jy);  // stops
        }
  eqa::stop("In image; no solution found");
}

// The one static table is rebuilt whenever (n, norh) changes, so a reference taken earlier then
// sees the new contents.
const stencil_table& stencils(int n, int norh) {
  static stencil_table table;
  if (table.n != n || table.norh != norh) build(table, n, norh);
  return table;
}

}  // namespace cugen::detail
