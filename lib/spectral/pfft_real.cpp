// Real sequences: transforms to and from the half-complex packing, the product of two packed
// spectra and cyclic convolution.  The transforms run the complex drivers (cached tables, or the
// caller's), so they share the cache and the period checks of those drivers.
#include "eqa_stop.h"
#include "pfft.h"

namespace pfft {

namespace {

// A work array (0:n-1), zero.
template <class T>
eqa::array<T, 1> work(int n) {
  return eqa::array<T, 1>(eqa::bounds{0, n - 1});
}

// A period of 0 or below is refused before any work array is made or any element written: the
// complex driver stops for it with its own message before it looks at an array (it is given
// none here).
template <class T>
void refuse_nonpositive(int n) {
  if (n <= 0) cfft(n, eqa::view<T, 1>(), eqa::view<T, 1>());
}

// The tables the complex transforms use: the cache, or the caller's js, ws.
template <class T>
struct tables {
  bool kept;
  eqa::view<int, 1> js;
  eqa::view<T, 1> ws;
};

template <class T>
tables<T> cached() {
  return {false, {}, {}};
}

// cfft (synthesis) or dfft (analysis) of (r, q) with the given tables.
template <bool Analysis, class T>
void transform(int n, const tables<T>& tb, eqa::view<T, 1> r, eqa::view<T, 1> q) {
  if (tb.kept)
    Analysis ? dfft(n, tb.js, tb.ws, r, q) : cfft(n, tb.js, tb.ws, r, q);
  else
    Analysis ? dfft(n, r, q) : cfft(n, r, q);
}

// The real sequence as real parts with zero imaginary parts: the "+" transform leaves
// Re X(0..n/2) in place, and the imaginary parts of the bins above n/2 are moved in.
template <class T>
void rfft_impl(int n, const tables<T>& tb, eqa::view<T, 1> r) {
  refuse_nonpositive<T>(n);
  eqa::array<T, 1> t = work<T>(n);
  transform<false>(n, tb, r, t.v());
  for (int k = n / 2 + 1; k <= n - 1; ++k) r(k) = t(k);
}

// Unpacks the Hermitian spectrum (Im X(k) = -Im X(n-k), Re X(n-k) = Re X(k)) and runs the
// scaled "-" transform; the imaginary parts of the result are zero to rounding and dropped.
template <class T>
void hfft_impl(int n, const tables<T>& tb, eqa::view<T, 1> r) {
  refuse_nonpositive<T>(n);
  const int nh = n / 2, nmh = (n - 1) / 2;
  eqa::array<T, 1> t = work<T>(n);
  t(0) = 0;
  t(nh) = 0;  // for odd n overwritten below: bin (n-1)/2 has an imaginary part
  for (int k = nh + 1; k <= n - 1; ++k) t(k) = r(k);
  for (int k = 1; k <= nmh; ++k) t(k) = -t(n - k);
  for (int k = 1; k <= nmh; ++k) r(n - k) = r(k);
  transform<true>(n, tb, r, t.v());
}

// (a(i) - i a(n-i)) (b(i) - i b(n-i)) in the packing.  The four inputs of a pair are read before
// either output is written, so c may be a or b.
template <class T>
void fconv_impl(int n, eqa::view<const T, 1> a, eqa::view<const T, 1> b, eqa::view<T, 1> c) {
  if (n < 1) eqa::stop("In fconv; n must be at least 1");
  c(0) = a(0) * b(0);
  if (n % 2 == 0) c(n / 2) = a(n / 2) * b(n / 2);
  for (int i = 1; i <= n - n / 2 - 1; ++i) {
    const int ic = n - i;
    const T ai = a(i), aic = a(ic), bi = b(i), bic = b(ic);
    c(i) = ai * bi - aic * bic;
    c(ic) = aic * bi + ai * bic;
  }
}

// The convolution theorem for the "+" transform: cfft(a conv b) = cfft(a) cfft(b), and hfft
// carries the 1/n that undoes the unscaled rfft.  The first rfft builds the tables when
// js(0) != n, the second and hfft find them ready.
template <class T>
void fftcnvp_impl(int n, eqa::view<int, 1> js, eqa::view<T, 1> ws, eqa::view<const T, 1> a,
                  eqa::view<const T, 1> b, eqa::view<T, 1> d) {
  refuse_nonpositive<T>(n);
  eqa::array<T, 1> at = work<T>(n), bt = work<T>(n);
  for (int i = 0; i <= n - 1; ++i) {
    at(i) = a(i);
    bt(i) = b(i);
  }
  const tables<T> tb{true, js, ws};
  rfft_impl(n, tb, at.v());
  rfft_impl(n, tb, bt.v());
  fconv_impl<T>(n, at.v(), bt.v(), d);
  hfft_impl(n, tb, d);
}

template <class T>
void fftcnv_impl(int n, eqa::view<const T, 1> a, eqa::view<const T, 1> b, eqa::view<T, 1> d) {
  refuse_nonpositive<T>(n);
  eqa::array<int, 1> js = work<int>(n);
  eqa::array<T, 1> ws = work<T>(n);
  js(0) = 0;  // build the tables for n
  fftcnvp_impl<T>(n, js.v(), ws.v(), a, b, d);
}

}  // namespace

void srfft(int n, eqa::view<float, 1> r) { rfft_impl(n, cached<float>(), r); }
void drfft(int n, eqa::view<double, 1> r) { rfft_impl(n, cached<double>(), r); }
void shfft(int n, eqa::view<float, 1> r) { hfft_impl(n, cached<float>(), r); }
void dhfft(int n, eqa::view<double, 1> r) { hfft_impl(n, cached<double>(), r); }

void srfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r) {
  rfft_impl(n, tables<float>{true, js, ws}, r);
}
void drfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r) {
  rfft_impl(n, tables<double>{true, js, ws}, r);
}
void shfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r) {
  hfft_impl(n, tables<float>{true, js, ws}, r);
}
void dhfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r) {
  hfft_impl(n, tables<double>{true, js, ws}, r);
}

void sfconv(int n, eqa::view<const float, 1> a, eqa::view<const float, 1> b, eqa::view<float, 1> c) {
  fconv_impl(n, a, b, c);
}
void dfconv(int n, eqa::view<const double, 1> a, eqa::view<const double, 1> b, eqa::view<double, 1> c) {
  fconv_impl(n, a, b, c);
}

void sfftcnv(int n, eqa::view<const float, 1> a, eqa::view<const float, 1> b, eqa::view<float, 1> d) {
  fftcnv_impl(n, a, b, d);
}
void dfftcnv(int n, eqa::view<const double, 1> a, eqa::view<const double, 1> b, eqa::view<double, 1> d) {
  fftcnv_impl(n, a, b, d);
}
void sfftcnvp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<const float, 1> a,
              eqa::view<const float, 1> b, eqa::view<float, 1> d) {
  fftcnvp_impl(n, js, ws, a, b, d);
}
void dfftcnvp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<const double, 1> a,
              eqa::view<const double, 1> b, eqa::view<double, 1> d) {
  fftcnvp_impl(n, js, ws, a, b, d);
}

}  // namespace pfft
