// Lookups per second of the point lookup on the cube panels, on the map table of the program's
// own run (norh = 3, n = 40, 20 pseudo-time levels, 40 outer and 80 inner sweeps), made once
// before the first benchmark with the generator's progress lines discarded.
//
// Each benchmark cycles through 4096 points spread over the six panels (uniform in panel
// coordinates, so about 7% of them fall in the vertex zones); xctoxm is given the sphere points
// of the same panel points.
#include <benchmark/benchmark.h>

#include <array>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include "cugen.h"
#include "eqa_array.h"

namespace {

struct Sample {
  std::array<double, 2> xm;
  int ipan;
  std::array<double, 3> xc;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> s = [] {
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    cugen::cucogen(3, 40, 20, 20, 40, 80);
    std::cout.rdbuf(old);
    std::mt19937 gen(2024);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<Sample> v(4096);
    eqa::array<double, 2> xcd(3, 2);
    for (std::size_t i = 0; i < v.size(); ++i) {
      v[i].xm = {u(gen), u(gen)};
      v[i].ipan = 1 + static_cast<int>(i % 6);
      cugen::xmtoxc(v[i].xm, v[i].xc, xcd, v[i].ipan);
    }
    return v;
  }();
  return s;
}

void BM_xmtoxc(benchmark::State& state) {
  const std::vector<Sample>& s = samples();
  eqa::array<double, 2> xcd(3, 2);
  std::array<double, 3> xc;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& p = s[i];
    cugen::xmtoxc(p.xm, xc, xcd, p.ipan);
    benchmark::DoNotOptimize(xc);
    benchmark::DoNotOptimize(xcd.data());
    i = (i + 1) % s.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_xctoxm(benchmark::State& state) {
  const std::vector<Sample>& s = samples();
  eqa::array<double, 2> xmd(2, 3);
  std::array<double, 2> xm;
  int ipan;
  std::size_t i = 0;
  for (auto _ : state) {
    cugen::xctoxm(s[i].xc, xm, xmd, ipan);
    benchmark::DoNotOptimize(xm);
    benchmark::DoNotOptimize(xmd.data());
    benchmark::DoNotOptimize(ipan);
    i = (i + 1) % s.size();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_xmtoxc);
BENCHMARK(BM_xctoxm);

}  // namespace

BENCHMARK_MAIN();
