// Speed of the complex transforms at periods 240, 2048 and 4096 (tables warm in the cache where
// the period is cached), beside FFTW's plans for the same periods when FFTW is available.
//
// Each iteration restores the input from a saved copy before the transform, so the values
// neither overflow (synthesis is unscaled) nor sink into subnormals (analysis scales by 1/n);
// BM_copy measures that restore alone, to be subtracted from every other line.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "eqa_array.h"
#include "pfft.h"

#ifdef EQAREA_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<double> random_input(int n) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> v(2 * static_cast<std::size_t>(n));
  for (double& x : v) x = d(gen);
  return v;
}

// The split arrays r(0:n-1), q(0:n-1) side by side in one buffer.
struct split_buffer {
  explicit split_buffer(int n) : n(n), saved(random_input(n)), work(saved) {}
  void restore() { std::memcpy(work.data(), saved.data(), saved.size() * sizeof(double)); }
  eqa::view<double, 1> r() { return {work.data(), eqa::bounds(0, n - 1)}; }
  eqa::view<double, 1> q() { return {work.data() + n, eqa::bounds(0, n - 1)}; }
  int n;
  std::vector<double> saved, work;
};

void BM_copy(benchmark::State& state) {
  split_buffer b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.restore();
    benchmark::DoNotOptimize(b.work.data());
    benchmark::ClobberMemory();
  }
}

void BM_dcfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  split_buffer b(n);
  pfft::dcfft(n, b.r(), b.q());  // warm the cache
  for (auto _ : state) {
    b.restore();
    pfft::dcfft(n, b.r(), b.q());
    benchmark::ClobberMemory();
  }
}

void BM_ddfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  split_buffer b(n);
  pfft::ddfft(n, b.r(), b.q());
  for (auto _ : state) {
    b.restore();
    pfft::ddfft(n, b.r(), b.q());
    benchmark::ClobberMemory();
  }
}

// Caller-kept tables: no cache look-up and no table copy.
void BM_dcfftp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  split_buffer b(n);
  std::vector<int> js(static_cast<std::size_t>(n), 0);
  std::vector<double> ws(static_cast<std::size_t>(n), 0.0);
  const eqa::view<int, 1> jv(js.data(), eqa::bounds(0, n - 1));
  const eqa::view<double, 1> wv(ws.data(), eqa::bounds(0, n - 1));
  pfft::dcfftp(n, jv, wv, b.r(), b.q());
  for (auto _ : state) {
    b.restore();
    pfft::dcfftp(n, jv, wv, b.r(), b.q());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_copy)->Arg(240)->Arg(2048)->Arg(4096);
BENCHMARK(BM_dcfft)->Arg(240)->Arg(2048)->Arg(4096);
BENCHMARK(BM_ddfft)->Arg(240)->Arg(2048)->Arg(4096);
BENCHMARK(BM_dcfftp)->Arg(240)->Arg(2048)->Arg(4096);

#ifdef EQAREA_HAVE_FFTW
// FFTW, in place on interleaved complex numbers (exp(+...): FFTW_BACKWARD, as dcfft).
void BM_fftw_interleaved(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> saved = random_input(n);
  fftw_complex* x = fftw_alloc_complex(static_cast<std::size_t>(n));
  const fftw_plan plan = fftw_plan_dft_1d(n, x, x, FFTW_BACKWARD, FFTW_MEASURE);
  for (auto _ : state) {
    std::memcpy(x, saved.data(), saved.size() * sizeof(double));
    fftw_execute(plan);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(x);
}

// FFTW on split arrays, in place (the layout of dcfft).  Swapping the real and imaginary
// arrays of FFTW's exp(-...) transform gives the exp(+...) one.
void BM_fftw_split(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> saved = random_input(n);
  double* buf = fftw_alloc_real(2 * static_cast<std::size_t>(n));
  fftw_iodim dim{n, 1, 1};
  const fftw_plan plan =
      fftw_plan_guru_split_dft(1, &dim, 0, nullptr, buf + n, buf, buf + n, buf, FFTW_MEASURE);
  for (auto _ : state) {
    std::memcpy(buf, saved.data(), saved.size() * sizeof(double));
    fftw_execute(plan);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(buf);
}

BENCHMARK(BM_fftw_interleaved)->Arg(240)->Arg(2048)->Arg(4096);
BENCHMARK(BM_fftw_split)->Arg(240)->Arg(2048)->Arg(4096);
#endif

}  // namespace

BENCHMARK_MAIN();
