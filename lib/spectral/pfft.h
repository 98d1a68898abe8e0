// Mixed-radix fast Fourier transforms of complex and real sequences whose period n has no prime
// factor other than 2, 3, 5, 7, 11 and 13, cyclic convolution, direct (slow) transforms of any
// period, and evaluation of a spectrum between its samples.
//
// Conventions:
//   cfft (synthesis):  x(k) <- sum_{j=0}^{n-1} x(j) exp(+2 pi i jk/n), unscaled;
//   dfft (analysis):   x(k) <- (1/n) sum_{j=0}^{n-1} x(j) exp(-2 pi i jk/n).
// Each undoes the other.  Sequences are split complex arrays r(0:n-1) (real parts) and
// q(0:n-1) (imaginary parts), transformed in place, or one complex array z(0:n-1).  Every view
// is indexed from 0 and must hold at least n elements.
//
// Tables of one period: the permutation table jumble(0:n-1) (jumble(0) = n is its key;
// jumble(i) >= i is the swap partner of element i) and the twiddle table tumble(0:n-1)
// (tumble(i) = cos(2 pi i/n), tumble(nh+i) = sin(2 pi i/n) for 0 <= i < nh = n/2; for odd n
// element n-1 is never written).  The routines without the suffix p take them from a two-slot
// cache per precision (periods up to 2048; the slot not used by the previous call is the one
// replaced); the routines with the suffix p use tables kept by the caller and rebuild them only
// when js(0) != n (set js(0) = 0 to force a build).
//
// Real sequences: the spectrum X = cfft(x) of a real x(0:n-1) is Hermitian, X(n-k) = conj X(k),
// and is held in half-complex packing in one real array r(0:n-1):
//   r(k) = Re X(k) for 0 <= k <= n/2,   r(k) = Im X(k) = -Im X(n-k) for n/2 < k <= n-1,
// so X(k) = r(k) - i r(n-k) for 1 <= k < n/2; the imaginary parts of bin 0 and, for even n, of
// bin n/2 are zero and not stored.  Packed spectra are unscaled ("+" sign, as cfft).
//
// Failures: a period with another prime factor, or a negative period, stops with "prime factors
// of fft period are not only 2, 3, 5, 7, 11, 13"; the period 0 stops with "prime factors are not
// only 2, 3, 5, 7, 11, 13".  Both are refused before any array is read or written, by the
// complex, real and convolution drivers alike.  The slow transforms csft and dsft take any
// period n >= 1 (and do nothing for n <= 0).
//
// The routines share the module state of fft23457bd and the caches: not re-entrant.
#pragma once

#include <complex>

#include "eqa_array.h"

namespace pfft {

// ---- Tables -------------------------------------------------------------------------------

// Builds jumble(0:n-1) and tumble(0:n-1) for the period of the last fft23457bd::iget2357bd
// (call it first).  The single-precision twiddles are computed in float from the step
// float(2 pi/n).  Stops when no positive period has been factorised.
void srumble(eqa::view<int, 1> jumble, eqa::view<float, 1> tumble);
void drumble(eqa::view<int, 1> jumble, eqa::view<double, 1> tumble);

// Factorises n (leaving the module state of fft23457bd), returns the counts of the radices
// 2, 3, 4, 5, 7, 11, 13 and fills j(0:n-1) and w(0:n-1) with the tables of period n: a copy
// from the cache of the precision when it holds them, else built (and cached when n <= 2048;
// a period above 2048 neither reads nor changes the cache).  For odd n, w(n-1) is left alone.
void sfftco(int n, eqa::view<int, 1> j, eqa::view<float, 1> w, int& ln2, int& ln3, int& ln4, int& ln5,
            int& ln7, int& lnb, int& lnd);
void dfftco(int n, eqa::view<int, 1> j, eqa::view<double, 1> w, int& ln2, int& ln3, int& ln4, int& ln5,
            int& ln7, int& lnb, int& lnd);

// As fftco, with the tables js(0:n-1), ws(0:n-1) kept by the caller: rebuilt only when
// js(0) != n.
void sfftcop(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, int& ln2, int& ln3, int& ln4, int& ln5,
             int& ln7, int& lnb, int& lnd);
void dfftcop(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, int& ln2, int& ln3, int& ln4, int& ln5,
             int& ln7, int& lnb, int& lnd);

// ---- Kernel -------------------------------------------------------------------------------

// In-place unscaled "+" transform of (r, q) with tables and counts of period n (as fftco or
// fftcop return them; nothing is checked): digit-reversal permutation, then the passes of
// radix 4, 2, 3, 5, 7, 11 and 13, in that order.
void sgfft(int n, eqa::view<const int, 1> jumble, eqa::view<const float, 1> w, int ln2, int ln3, int ln4,
           int ln5, int ln7, int lnb, int lnd, eqa::view<float, 1> r, eqa::view<float, 1> q);
void dgfft(int n, eqa::view<const int, 1> jumble, eqa::view<const double, 1> w, int ln2, int ln3, int ln4,
           int ln5, int ln7, int lnb, int lnd, eqa::view<double, 1> r, eqa::view<double, 1> q);

// ---- Complex transforms -------------------------------------------------------------------

// Synthesis, unscaled "+" transform of (r, q) in place; tables from the cache.
void scfft(int n, eqa::view<float, 1> r, eqa::view<float, 1> q);
void dcfft(int n, eqa::view<double, 1> r, eqa::view<double, 1> q);

// Analysis, "-" transform scaled by 1/n: multiplies by rfac = 1/n and reverses elements 1..n-1,
// then runs the synthesis transform.  Tables from the cache.
void sdfft(int n, eqa::view<float, 1> r, eqa::view<float, 1> q);
void ddfft(int n, eqa::view<double, 1> r, eqa::view<double, 1> q);

// As scfft/dcfft and sdfft/ddfft with the caller's tables js(0:n-1), ws(0:n-1).
void scfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r,
            eqa::view<float, 1> q);
void dcfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r,
            eqa::view<double, 1> q);
void sdfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r,
            eqa::view<float, 1> q);
void ddfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r,
            eqa::view<double, 1> q);

// Synthesis and analysis of a complex array z(0:n-1), through dcfft and ddfft.
void zcfft(int n, eqa::view<std::complex<double>, 1> z);
void zdfft(int n, eqa::view<std::complex<double>, 1> z);

// ---- Real transforms and cyclic convolution ----------------------------------------------

// Packed spectrum of the real sequence r(0:n-1), in place: cfft of (r, 0), then the imaginary
// parts of the bins n/2+1..n-1 moved into r(n/2+1..n-1).  Unscaled.  Tables from the cache.
void srfft(int n, eqa::view<float, 1> r);
void drfft(int n, eqa::view<double, 1> r);
// The real sequence of the packed spectrum r(0:n-1), in place: the full Hermitian spectrum is
// unpacked and transformed by dfft, so hfft(rfft(x)) = x.  Tables from the cache.
void shfft(int n, eqa::view<float, 1> r);
void dhfft(int n, eqa::view<double, 1> r);
// As rfft and hfft with the caller's tables js(0:n-1), ws(0:n-1) (see cfft).
void srfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r);
void drfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r);
void shfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r);
void dhfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r);

// Product c(0:n-1) of the packed spectra a and b, bin by bin: the packed spectrum of the cyclic
// convolution of their sequences.  c may be the same array as a or b.  Any n >= 1; stops with
// "In fconv; n must be at least 1" otherwise.
void sfconv(int n, eqa::view<const float, 1> a, eqa::view<const float, 1> b, eqa::view<float, 1> c);
void dfconv(int n, eqa::view<const double, 1> a, eqa::view<const double, 1> b, eqa::view<double, 1> c);

// Cyclic convolution d(m) = sum_{j=0}^{n-1} a(j) b((m-j) mod n) of two real sequences, by two
// rfft, fconv and hfft.  a and b are not changed; d may be the same array as a or b.  fftcnv
// builds tables of its own (the cache is not used); fftcnvp uses the caller's js, ws.
void sfftcnv(int n, eqa::view<const float, 1> a, eqa::view<const float, 1> b, eqa::view<float, 1> d);
void dfftcnv(int n, eqa::view<const double, 1> a, eqa::view<const double, 1> b, eqa::view<double, 1> d);
void sfftcnvp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<const float, 1> a,
              eqa::view<const float, 1> b, eqa::view<float, 1> d);
void dfftcnvp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<const double, 1> a,
              eqa::view<const double, 1> b, eqa::view<double, 1> d);

// ---- Slow transforms and spectral evaluation ----------------------------------------------

// Direct O(n^2) transforms of (rb, qb) in place, for any period n >= 1: csft gives cfft's
// result, dsft gives dfft's.  The twiddles cos, sin(i*2 pi/n) are tabulated once (the step
// rounded to float and the angles formed in float in single precision) and indexed by the phase
// (i*k) mod n, kept as a running sum.  Nothing is done for n <= 0.
void scsft(int n, eqa::view<float, 1> rb, eqa::view<float, 1> qb);
void dcsft(int n, eqa::view<double, 1> rb, eqa::view<double, 1> qb);
void sdsft(int n, eqa::view<float, 1> rb, eqa::view<float, 1> qb);
void ddsft(int n, eqa::view<double, 1> rb, eqa::view<double, 1> qb);

// The spectrum c(k) = rb(k) + i qb(k) (as cfft leaves it) summed at zeta = x + i y:
//   r + i q = (1/n) [ sum_{k=0}^{K} c(k) exp(-i k zeta) + sum_{k=1}^{K} c(n-k) exp(+i k zeta) ],
// K = (n+1)/2 - 1, and dr + i dq its derivative along x.  For even n the bin n/2 is left out, so
// at zeta = 2 pi j/n the sum gives x(j) - (1/n) c(n/2) (-1)^j.  A bin with rb = qb = 0 exactly
// is skipped (its exponential is never formed).  Stops with "In dsfe; n must be at least 1".
void sdsfe(int n, eqa::view<const float, 1> rb, eqa::view<const float, 1> qb, float x, float y, float& r,
           float& q, float& dr, float& dq);
void ddsfe(int n, eqa::view<const double, 1> rb, eqa::view<const double, 1> qb, double x, double y, double& r,
           double& q, double& dr, double& dq);

// The packed spectrum b(0:n-1) (as rfft leaves it) summed at the real point x:
//   r = (2/n) [ M + sum_{k=1}^{K} (b(k) cos kx - b(n-k) sin kx) ],  K = (n+1)/2 - 1,
// M = (b(0) + b(n/2) cos((n/2) x))/2 for even n, b(0)/2 for odd n, and dr = dr/dx but for the
// middle term of an even period, which enters r only.  At x = 2 pi j/n, r is the sequence's
// x(j) for either parity.  Stops with "In hsfe; n must be at least 1".
void shsfe(int n, eqa::view<const float, 1> b, float x, float& r, float& dr);
void dhsfe(int n, eqa::view<const double, 1> b, double x, double& r, double& dr);

// ---- Generic names ------------------------------------------------------------------------

inline void rumble(eqa::view<int, 1> jumble, eqa::view<float, 1> tumble) { srumble(jumble, tumble); }
inline void rumble(eqa::view<int, 1> jumble, eqa::view<double, 1> tumble) { drumble(jumble, tumble); }

inline void fftco(int n, eqa::view<int, 1> j, eqa::view<float, 1> w, int& ln2, int& ln3, int& ln4, int& ln5,
                  int& ln7, int& lnb, int& lnd) {
  sfftco(n, j, w, ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}
inline void fftco(int n, eqa::view<int, 1> j, eqa::view<double, 1> w, int& ln2, int& ln3, int& ln4, int& ln5,
                  int& ln7, int& lnb, int& lnd) {
  dfftco(n, j, w, ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}
inline void fftcop(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, int& ln2, int& ln3, int& ln4,
                   int& ln5, int& ln7, int& lnb, int& lnd) {
  sfftcop(n, js, ws, ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}
inline void fftcop(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, int& ln2, int& ln3, int& ln4,
                   int& ln5, int& ln7, int& lnb, int& lnd) {
  dfftcop(n, js, ws, ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}

inline void gfft(int n, eqa::view<const int, 1> jumble, eqa::view<const float, 1> w, int ln2, int ln3,
                 int ln4, int ln5, int ln7, int lnb, int lnd, eqa::view<float, 1> r, eqa::view<float, 1> q) {
  sgfft(n, jumble, w, ln2, ln3, ln4, ln5, ln7, lnb, lnd, r, q);
}
inline void gfft(int n, eqa::view<const int, 1> jumble, eqa::view<const double, 1> w, int ln2, int ln3,
                 int ln4, int ln5, int ln7, int lnb, int lnd, eqa::view<double, 1> r,
                 eqa::view<double, 1> q) {
  dgfft(n, jumble, w, ln2, ln3, ln4, ln5, ln7, lnb, lnd, r, q);
}

inline void cfft(int n, eqa::view<float, 1> r, eqa::view<float, 1> q) { scfft(n, r, q); }
inline void cfft(int n, eqa::view<double, 1> r, eqa::view<double, 1> q) { dcfft(n, r, q); }
inline void cfft(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r,
                 eqa::view<float, 1> q) {
  scfftp(n, js, ws, r, q);
}
inline void cfft(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r,
                 eqa::view<double, 1> q) {
  dcfftp(n, js, ws, r, q);
}
inline void cfft(int n, eqa::view<std::complex<double>, 1> z) { zcfft(n, z); }

inline void dfft(int n, eqa::view<float, 1> r, eqa::view<float, 1> q) { sdfft(n, r, q); }
inline void dfft(int n, eqa::view<double, 1> r, eqa::view<double, 1> q) { ddfft(n, r, q); }
inline void dfft(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r,
                 eqa::view<float, 1> q) {
  sdfftp(n, js, ws, r, q);
}
inline void dfft(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r,
                 eqa::view<double, 1> q) {
  ddfftp(n, js, ws, r, q);
}
inline void dfft(int n, eqa::view<std::complex<double>, 1> z) { zdfft(n, z); }

inline void rfft(int n, eqa::view<float, 1> r) { srfft(n, r); }
inline void rfft(int n, eqa::view<double, 1> r) { drfft(n, r); }
inline void rfft(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r) {
  srfftp(n, js, ws, r);
}
inline void rfft(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r) {
  drfftp(n, js, ws, r);
}

inline void hfft(int n, eqa::view<float, 1> r) { shfft(n, r); }
inline void hfft(int n, eqa::view<double, 1> r) { dhfft(n, r); }
inline void hfft(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r) {
  shfftp(n, js, ws, r);
}
inline void hfft(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r) {
  dhfftp(n, js, ws, r);
}

inline void fconv(int n, eqa::view<const float, 1> a, eqa::view<const float, 1> b, eqa::view<float, 1> c) {
  sfconv(n, a, b, c);
}
inline void fconv(int n, eqa::view<const double, 1> a, eqa::view<const double, 1> b, eqa::view<double, 1> c) {
  dfconv(n, a, b, c);
}

inline void fftcnv(int n, eqa::view<const float, 1> a, eqa::view<const float, 1> b, eqa::view<float, 1> d) {
  sfftcnv(n, a, b, d);
}
inline void fftcnv(int n, eqa::view<const double, 1> a, eqa::view<const double, 1> b,
                   eqa::view<double, 1> d) {
  dfftcnv(n, a, b, d);
}
inline void fftcnv(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<const float, 1> a,
                   eqa::view<const float, 1> b, eqa::view<float, 1> d) {
  sfftcnvp(n, js, ws, a, b, d);
}
inline void fftcnv(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<const double, 1> a,
                   eqa::view<const double, 1> b, eqa::view<double, 1> d) {
  dfftcnvp(n, js, ws, a, b, d);
}

inline void csft(int n, eqa::view<float, 1> rb, eqa::view<float, 1> qb) { scsft(n, rb, qb); }
inline void csft(int n, eqa::view<double, 1> rb, eqa::view<double, 1> qb) { dcsft(n, rb, qb); }
inline void dsft(int n, eqa::view<float, 1> rb, eqa::view<float, 1> qb) { sdsft(n, rb, qb); }
inline void dsft(int n, eqa::view<double, 1> rb, eqa::view<double, 1> qb) { ddsft(n, rb, qb); }

inline void dsfe(int n, eqa::view<const float, 1> rb, eqa::view<const float, 1> qb, float x, float y,
                 float& r, float& q, float& dr, float& dq) {
  sdsfe(n, rb, qb, x, y, r, q, dr, dq);
}
inline void dsfe(int n, eqa::view<const double, 1> rb, eqa::view<const double, 1> qb, double x, double y,
                 double& r, double& q, double& dr, double& dq) {
  ddsfe(n, rb, qb, x, y, r, q, dr, dq);
}

inline void hsfe(int n, eqa::view<const float, 1> b, float x, float& r, float& dr) { shsfe(n, b, x, r, dr); }
inline void hsfe(int n, eqa::view<const double, 1> b, double x, double& r, double& dr) {
  dhsfe(n, b, x, r, dr);
}

// ---- For tests only -----------------------------------------------------------------------

// The keys (periods; 0 = empty) of slots 1 and 2 and the slot used last (ult) of one cache.
struct fftco_cache_keys {
  int slot1, slot2, ult;
};
fftco_cache_keys sfftco_cache_keys_for_tests();
fftco_cache_keys dfftco_cache_keys_for_tests();
// Puts both caches back into their start state: both slots empty, ult = 1.
void reset_fftco_caches_for_tests();

}  // namespace pfft
