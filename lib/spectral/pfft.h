// Mixed-radix fast Fourier transforms of complex sequences whose period n has no prime factor
// other than 2, 3, 5, 7, 11 and 13.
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
// Failures: a period with another prime factor, or a negative period, stops with "prime factors
// of fft period are not only 2, 3, 5, 7, 11, 13"; the period 0 stops with "prime factors are not
// only 2, 3, 5, 7, 11, 13".  Both are refused before any array is read or written.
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
