// The generator's cost: one relaxation sweep of the potential solver, with the operator evaluated
// through folded indices at every read (plapchi) or from the precomputed stencil tables, and the
// whole run for several grid sizes.
//
//   build/release/bench/cugen_bench --benchmark_filter=Sweep
//   build/release/bench/cugen_bench --benchmark_filter=Run
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "cugen.h"
#include "cugen_solver.h"
#include "cugen_support.h"

namespace {

using stage = cugen_support::solver_stage;

void SweepTabled(benchmark::State& state) {
  stage s(static_cast<int>(state.range(0)));
  cugen::detail::solver_workspace w;
  w.prepare(s.n, s.norh, s.nb, s.w.d, s.w.dd);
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
        cugen::plapchi(s.norh, s.n, ix, iy, s.w.d, s.w.dd, s.hcontra.section<3>(iy).section<2>(ix),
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
