// The generator's cost: one relaxation sweep of the potential solver, with the operator evaluated
// through folded indices at every read (plapchi) or from the precomputed stencil tables, and the
// whole run for several grid sizes.
//
//   build/release/bench/cugen_bench --benchmark_filter=Sweep
//   build/release/bench/cugen_bench --benchmark_filter=Run
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <iostream>
#include <sstream>

#include "cugen.h"
#include "cugen_solver.h"
#include "cutable.h"
#include "pbend.h"
#include "pcoco.h"

namespace {

// One stage of the solver on the conformal grid of n intervals.
struct stage {
  int norh = 3, n, nb;
  double aahelm = 0.10000000149011612, urc = 0.699999988079071;
  eqa::array<double, 1> d{3}, dd{{0, 3}};
  eqa::array<double, 4> dxcdz, gco, gcontra;
  eqa::array<double, 2> dacda, sens, div, chi, wb, achi;
  eqa::array<double, 3> ddacdaz, hcontra;

  explicit stage(int n_)
      : n(n_),
        nb(static_cast<int>(std::floor(0.15000000596046448 / (0.5 / n_)))),
        dxcdz(3, 2, {0, n_}, {0, n_}),
        gco(2, 2, {0, n_}, {0, n_}),
        gcontra(2, 2, {0, n_}, {0, n_}),
        dacda({0, n_}, {0, n_}),
        sens({0, n_}, {0, n_}),
        div({0, n_}, {0, n_}),
        chi({0, n_}, {0, n_}),
        wb({0, nb}, {0, nb}),
        achi({0, nb}, {0, nb}),
        ddacdaz(2, {0, n_}, {0, n_}),
        hcontra(2, {0, n_}, {0, n_}) {
    pbend::dif(norh, d);
    pbend::ddif(norh, dd);
    eqa::array<double, 1> co1(55), co2(55);
    pcoco::set_cuco2(55, co1, co2);
    eqa::array<double, 3> xc(3, {0, n}, {0, n});
    const double dx = 0.5 / n;
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) {
        std::array<double, 3> v;
        pcoco::cuztoc0(55, co1, co2, {ix * dx, iy * dx}, v);
        for (int c = 1; c <= 3; ++c) xc(c, ix, iy) = v[static_cast<std::size_t>(c - 1)];
      }
    cugen::fmetric(norh, n, d, dd, xc, dxcdz, dacda, gco, gcontra, ddacdaz, hcontra);
    cugen::senslap(norh, n, d, dd, hcontra, gcontra, sens);
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = std::max(1, iy); ix <= n; ++ix) div(ix, iy) = 0.3 - std::log(dacda(ix, iy));
    for (int iy = 0; iy <= nb; ++iy)
      for (int ix = iy; ix <= nb; ++ix) pbend::wbend((2 * std::hypot(ix * dx, iy * dx) - 0.15) / 0.15, wb(ix, iy));
  }
  int points() const { return (n + 1) * (n + 2) / 2 - 1; }
};

void SweepTabled(benchmark::State& state) {
  stage s(static_cast<int>(state.range(0)));
  cugen::detail::solver_workspace w;
  w.prepare(s.n, s.norh, s.nb, s.d, s.dd);
  w.load_stage(s.aahelm, s.wb, s.achi, s.hcontra, s.gcontra, s.sens);
  w.set_source(s.div);
  for (auto _ : state) benchmark::DoNotOptimize(cugen::detail::run_innerits(w, 1, s.urc, s.achi, s.chi));
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(s.points()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same sweep written directly with plapchi, folding every stencil index at every read.
void SweepFolded(benchmark::State& state) {
  stage s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double norm = 0;
    for (int iy = 0; iy <= s.n; ++iy)
      for (int ix = std::max(1, iy); ix <= s.n; ++ix) {
        double lapchi;
        cugen::plapchi(s.norh, s.n, ix, iy, s.d, s.dd, s.hcontra.section<3>(iy).section<2>(ix),
                       s.gcontra.section<4>(iy).section<3>(ix), s.chi, lapchi);
        const double res = (s.aahelm * s.chi(ix, iy) - lapchi) + s.div(ix, iy);
        norm = norm + std::abs(res);
        s.chi(ix, iy) = s.chi(ix, iy) - (res * s.urc) / (s.aahelm + s.sens(ix, iy));
      }
    benchmark::DoNotOptimize(norm);
  }
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(s.points()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole generator run with the program's parameters, standard output discarded.
void Run(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    cugen::cucogen(3, n, 20, 20, 40, 80);
    std::cout.rdbuf(old);
    cugen::fini_map_table();
  }
}

BENCHMARK(SweepTabled)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFolded)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(Run)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
