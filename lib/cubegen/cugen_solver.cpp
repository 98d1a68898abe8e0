// The potential solver of one migration stage: outer iterations that move the Helmholtz
// reference value bigc, each running in-place under-relaxed Gauss-Seidel sweeps blended with the
// closed-form vertex potential.
//
// The sweep evaluates the Laplace-Beltrami operator from the precomputed stencil tables with the
// arithmetic of plapchi, so it is bit for bit plapchi's result, and visits the points in the
// Gauss-Seidel order (rows of increasing iy, points of increasing ix), which is part of the result.
#include "cugen_solver.h"

#include <cmath>
#include <iostream>
#include <string>

#include "cugen.h"
#include "eqa_format.h"
#include "eqa_stop.h"

namespace cugen::detail {

namespace {

// Copies a field into the solver's contiguous (0:n, 0:n) layout and back.
void copy_field(eqa::view<const double, 2> from, eqa::view<double, 2> to, int n) {
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) to(ix, iy) = from(ix, iy);
}

template <int NORH>
double sweep(const stencil_table& t, const solver_workspace& w, double aahelm, double urc, double chi0,
             double* chi) {
  const double dx = 0.5 / t.n;
  const double dxx = dx * dx;
  const double* d = w.d.data();
  const double* dd = w.dd.data();
  const int* index = t.scalar_index.data();
  const int per_point = 8 * t.norh;
  double norm = 0;
  for (int k = 0; k < t.points(); ++k) {
    const solver_workspace::point& p = w.pts[static_cast<std::size_t>(k)];
    const int* nbr = index + static_cast<std::ptrdiff_t>(k) * per_point;
    const double c = chi[p.lin];
    const double lapchi = lap_core<NORH>(
        t.kase[static_cast<std::size_t>(k)], t.norh, d, dd, dx, dxx, c, p.h1, p.h2, p.g11, p.g12, p.g22,
        [&](int e, int i, int s) { return chi[nbr[(e * t.norh + (i - 1)) * 2 + s]]; });
    const double res = (aahelm * c - lapchi) + p.div;
    norm = norm + std::fabs(res);
    const double tchi = c - (res * urc) / p.den;
    chi[p.lin] = p.zone ? tchi * p.wb + (chi0 + p.achi) * p.wa : tchi;
  }
  return norm;
}

double sweep_any(const stencil_table& t, const solver_workspace& w, double aahelm, double urc, double chi0,
                 double* chi) {
  switch (t.norh) {  // the run's half-width, and its neighbours, with the loops unrolled
    case 2:
      return sweep<2>(t, w, aahelm, urc, chi0, chi);
    case 3:
      return sweep<3>(t, w, aahelm, urc, chi0, chi);
    case 4:
      return sweep<4>(t, w, aahelm, urc, chi0, chi);
    default:
      return sweep<0>(t, w, aahelm, urc, chi0, chi);
  }
}

}  // namespace

void solver_workspace::prepare(int n_, int norh_, int nb_, eqa::view<const double, 1> d_,
                               eqa::view<const double, 1> dd_) {
  n = n_;
  norh = norh_;
  nb = nb_;
  d = indexed_weights(d_, 1, norh);
  dd = indexed_weights(dd_, 0, norh);
  if (chi.extent(1) != n + 1) {
    chi.allocate({0, n}, {0, n});
    ediv.allocate({0, n}, {0, n});
  }
  if (wa.extent(1) != nb + 1) {
    wa.allocate({0, nb}, {0, nb});
    wawb.allocate({0, nb}, {0, nb});
  }
}

void solver_workspace::load_stage(double aahelm_, eqa::view<const double, 2> wb,
                                  eqa::view<const double, 2> achi, eqa::view<const double, 3> hcontra,
                                  eqa::view<const double, 4> gcontra, eqa::view<const double, 2> sens) {
  aahelm = aahelm_;
  const stencil_table& t = stencils(n, norh);
  pts.resize(static_cast<std::size_t>(t.points()));
  for (int k = 0; k < t.points(); ++k) {
    const int ix = t.ix[static_cast<std::size_t>(k)], iy = t.iy[static_cast<std::size_t>(k)];
    point& p = pts[static_cast<std::size_t>(k)];
    p.lin = ix + (n + 1) * iy;
    p.g11 = gcontra(1, 1, ix, iy);
    p.g12 = gcontra(1, 2, ix, iy);
    p.g22 = gcontra(2, 2, ix, iy);
    p.h1 = hcontra(1, ix, iy);
    p.h2 = hcontra(2, ix, iy);
    p.den = aahelm + sens(ix, iy);
    p.zone = ix <= nb;
    p.wb = p.zone ? wb(ix, iy) : 0;
    p.achi = p.zone ? achi(ix, iy) : 0;
  }
  // Zone weights: wa = 1 - wb, wawb = wa*wb, and their normaliser wwwci = sum of wawb*wb.
  wwwci = 0;
  for (int iy = 0; iy <= nb; ++iy)
    for (int ix = iy; ix <= nb; ++ix) {
      wa(ix, iy) = 1 - wb(ix, iy);
      wawb(ix, iy) = wa(ix, iy) * wb(ix, iy);
      wwwci = wwwci + wawb(ix, iy) * wb(ix, iy);
    }
  for (point& p : pts)
    if (p.zone) p.wa = wa(p.lin % (n + 1), p.lin / (n + 1));
}

void solver_workspace::set_source(eqa::view<const double, 2> div) {
  for (point& p : pts) p.div = div(p.lin % (n + 1), p.lin / (n + 1));
}

double run_innerits(solver_workspace& w, int ninnerit, double urc, eqa::view<const double, 2> achi,
                    eqa::view<double, 2> chi) {
  const stencil_table& t = stencils(w.n, w.norh);
  if (!t.scalar_complete && ninnerit > 0) t.stop_at_failed_scalar_fold();
  const int n = w.n, nb = w.nb;
  // The sweep works on a contiguous copy laid out as the stencil tables expect.
  eqa::view<double, 2> c = w.chi;
  copy_field(chi, c, n);
  double chi0 = 0;
  c(0, 0) = achi(0, 0);
  const long long points = static_cast<long long>(n + 1) * (n + 2);
  for (int it = 1; it <= ninnerit; ++it) {
    double norm = sweep_any(t, w, w.aahelm, urc, chi0, c.data());
    norm = (norm + norm) / static_cast<double>(points);
    if (it % 10 == 0)
      std::cout << "Inner iteration, it,norm=" << eqa::fmt_i(it, 5) << "  " << eqa::fmt_e(norm, 15, 8)
                << '\n';
    // Re-estimate the vertex constant; the sum leaves out the row iy = 0 while wwwci has it.
    double s = 0;
    for (int iy = 1; iy <= nb; ++iy)
      for (int ix = iy; ix <= nb; ++ix) s = s + ((c(ix, iy) - achi(ix, iy)) - chi0) * w.wawb(ix, iy);
    const double dchi0 = s / w.wwwci;
    chi0 = chi0 + dchi0;
    for (int iy = 0; iy <= nb; ++iy)
      for (int ix = iy; ix <= nb; ++ix) c(ix, iy) = c(ix, iy) + w.wa(ix, iy) * dchi0;
  }
  copy_field(c, chi, n);
  return chi0;
}

void run_outerits(solver_workspace& w, int nouterit, int ninnerit, double urc,
                  eqa::view<const double, 2> achi, eqa::view<const double, 2> div, double& bigc,
                  eqa::view<double, 2> chi) {
  const int n = w.n;
  const double aahelm = w.aahelm;
  w.bigcs.assign(static_cast<std::size_t>(nouterit) + 1, 0.0);
  w.bigcs[0] = bigc;
  double chi0old = 0;
  for (int itm = 1; itm <= nouterit; ++itm) {
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy > 1 ? iy : 1; ix <= n; ++ix)
        w.ediv(ix, iy) = div(ix, iy) - (chi(ix, iy) - bigc) * aahelm;
    w.set_source(w.ediv);
    const double chi0 = run_innerits(w, ninnerit, urc, achi, chi);
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) chi(ix, iy) = chi(ix, iy) - chi0;
    bigc = (bigc + chi0) - chi0old;
    chi0old = chi0;
    w.bigcs[static_cast<std::size_t>(itm)] = bigc;
  }
  std::string lines = " list the successive bigc:\n";
  for (int itm = 0; itm <= nouterit; ++itm)
    lines += eqa::fmt_i(itm, 5) + " " + eqa::fmt_e(w.bigcs[static_cast<std::size_t>(itm)], 13, 6) + "\n";
  std::cout << lines;
}

}  // namespace cugen::detail

namespace cugen {

namespace {

// A workspace holding one stage's operator, for the public entry points.
detail::solver_workspace stage_workspace(const char* routine, int norh, int n, int nb, double aahelm,
                                         eqa::view<const double, 1> d, eqa::view<const double, 1> dd,
                                         eqa::view<const double, 2> wb, eqa::view<const double, 2> achi,
                                         eqa::view<const double, 3> hcontra,
                                         eqa::view<const double, 4> gcontra,
                                         eqa::view<const double, 2> sens) {
  // The zone's sums run over 0..nb of chi.
  if (nb > n) eqa::stop(std::string("In ") + routine + "; nb > n is out of bounds");
  detail::solver_workspace w;
  w.prepare(n, norh, nb, d, dd);
  w.load_stage(aahelm, wb, achi, hcontra, gcontra, sens);
  return w;
}

}  // namespace

void outerits(int norh, int n, int nb, int nouterit, int ninnerit, double aahelm, double urc,
              eqa::view<const double, 1> d, eqa::view<const double, 1> dd, eqa::view<const double, 2> wb,
              eqa::view<const double, 2> achi, eqa::view<const double, 2> sens,
              eqa::view<const double, 2> div, eqa::view<const double, 3> hcontra,
              eqa::view<const double, 4> gcontra, double& bigc, eqa::view<double, 2> chi) {
  detail::solver_workspace w =
      stage_workspace("outerits", norh, n, nb, aahelm, d, dd, wb, achi, hcontra, gcontra, sens);
  detail::run_outerits(w, nouterit, ninnerit, urc, achi, div, bigc, chi);
}

void innerits(int norh, int n, int nb, int ninnerit, double aahelm, double urc, eqa::view<const double, 1> d,
              eqa::view<const double, 1> dd, eqa::view<const double, 2> wb, eqa::view<const double, 2> achi,
              eqa::view<const double, 3> hcontra, eqa::view<const double, 4> gcontra,
              eqa::view<const double, 2> sens, eqa::view<const double, 2> div, double& chi0,
              eqa::view<double, 2> chi) {
  detail::solver_workspace w =
      stage_workspace("innerits", norh, n, nb, aahelm, d, dd, wb, achi, hcontra, gcontra, sens);
  w.set_source(div);
  chi0 = detail::run_innerits(w, ninnerit, urc, achi, chi);
}

}  // namespace cugen
