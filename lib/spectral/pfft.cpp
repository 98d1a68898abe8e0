// Tables, table caches, the mixed-radix kernel and the complex transform drivers.
#include "pfft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "eqa_stop.h"
#include "fft23457bd.h"
#include "pietc.h"

namespace pfft {

namespace {

// ---- Kernel -------------------------------------------------------------------------------
//
// Decimation in time, in place on split arrays: the digit-reversal permutation, then the passes
// of radix 4, 2, 3, 5, 7, 11, 13.  The butterflies of one pass are independent of each other,
// so the order in which they are done is free: they are worked in groups of L lanes of a
// 16-byte vector (L positions j side by side, or, in the first pass, where every butterfly has
// j = 0, L neighbouring butterflies), and in blocks of positions so that the data of a block
// stays in cache.  Each lane performs exactly the operations of one scalar butterfly, in the
// same order, and the twiddles of a position are formed as for a single butterfly: the results
// are bit for bit those of the plain loop over j and then the groups.

struct kernel_counts {
  int ln2, ln3, ln4, ln5, ln7, lnb, lnd;
  void unpack(int& p2, int& p3, int& p4, int& p5, int& p7, int& pb, int& pd) const {
    p2 = ln2;
    p3 = ln3;
    p4 = ln4;
    p5 = ln5;
    p7 = ln7;
    pb = lnb;
    pd = lnd;
  }
};

typedef double vd2 __attribute__((vector_size(16)));
typedef float vf4 __attribute__((vector_size(16)));

template <class T, int L>
struct lanes;

template <class T>
struct lanes<T, 1> {
  using V = T;
  static V load(const T* p) { return *p; }
  static void store(T* p, V v) { *p = v; }
  static V gather(const T* p, std::ptrdiff_t) { return *p; }
  static void scatter(T* p, std::ptrdiff_t, V v) { *p = v; }
  static V splat(T x) { return x; }
};

template <>
struct lanes<double, 2> {
  using V = vd2;
  static V load(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(double* p, V v) { std::memcpy(p, &v, sizeof v); }
  static V gather(const double* p, std::ptrdiff_t s) { return V{p[0], p[s]}; }
  static void scatter(double* p, std::ptrdiff_t s, V v) {
    p[0] = v[0];
    p[s] = v[1];
  }
  static V splat(double x) { return V{x, x}; }
};

template <>
struct lanes<float, 4> {
  using V = vf4;
  static V load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(float* p, V v) { std::memcpy(p, &v, sizeof v); }
  static V gather(const float* p, std::ptrdiff_t s) { return V{p[0], p[s], p[2 * s], p[3 * s]}; }
  static void scatter(float* p, std::ptrdiff_t s, V v) {
    p[0] = v[0];
    p[s] = v[1];
    p[2 * s] = v[2];
    p[3 * s] = v[3];
  }
  static V splat(float x) { return V{x, x, x, x}; }
};

template <class T>
inline constexpr int simd_lanes = std::is_same_v<T, float> ? 4 : 2;

// (ar + i ai)(br + i bi) = (ar br - ai bi) + i (ai br + ar bi).
template <class V>
inline void cmul(V ar, V ai, V br, V bi, V& cr, V& ci) {
  cr = ar * br - ai * bi;
  ci = ai * br + ar * bi;
}

// Constants of an odd radix p: f[m] = 1 - cos(2 pi m/p), s[m] = sin(2 pi m/p) for m = 1..h.
template <class T>
struct odd_constants {
  T f[7], s[7];
};

// Twiddles t_m = exp(+2 pi i m j/(p ma)), m = 1..p-1, for the positions j0 + l of the L
// lanes (j0mb = j0*mb, stepmb = mb): those up to h read from the table at m*j*mb, the others as
// products of two earlier ones.
template <int P, class T, int L>
inline void twiddles(const T* w, int nh, int j0mb, int stepmb, typename lanes<T, L>::V* tr,
                     typename lanes<T, L>::V* ti) {
  using LN = lanes<T, L>;
  constexpr int h = P == 2 ? 1 : P == 4 ? 2 : (P - 1) / 2;
#pragma GCC unroll 16
  for (int m = 1; m <= h; ++m) {
    tr[m] = LN::gather(w + m * j0mb, m * stepmb);
    ti[m] = LN::gather(w + nh + m * j0mb, m * stepmb);
  }
#pragma GCC unroll 16
  for (int m = h + 1; m < P; ++m) {
    const int a = m / 2, b = m - m / 2;  // m even: a = b = m/2; m odd: (m-1)/2, (m+1)/2
    cmul(tr[a], ti[a], tr[b], ti[b], tr[m], ti[m]);
  }
}

// The butterfly of radix P on x[0..P-1] (real parts xr, imaginary parts xi), in place.
template <int P, class T, class V>
inline void butterfly(V* xr, V* xi, const V* tr, const V* ti, const odd_constants<T>& k) {
  if constexpr (P == 2) {
    V ur, ui;
    cmul(tr[1], ti[1], xr[1], xi[1], ur, ui);
    const V y0r = xr[0] + ur, y0i = xi[0] + ui;
    xr[1] = xr[0] - ur;
    xi[1] = xi[0] - ui;
    xr[0] = y0r;
    xi[0] = y0i;
  } else if constexpr (P == 4) {
    // Inputs in the order of residues 0, 2, 1, 3: x1 takes t_2 and x2 takes t_1.
    V ur, ui, c2r, c2i, c3r, c3i;
    cmul(tr[2], ti[2], xr[1], xi[1], ur, ui);
    cmul(tr[1], ti[1], xr[2], xi[2], c2r, c2i);
    cmul(tr[3], ti[3], xr[3], xi[3], c3r, c3i);
    const V ar = xr[0] + ur, ai = xi[0] + ui;
    const V br = xr[0] - ur, bi = xi[0] - ui;
    const V cr = c2r + c3r, ci = c2i + c3i;
    const V dr = c2r - c3r, di = c2i - c3i;
    xr[0] = ar + cr;
    xi[0] = ai + ci;
    xr[1] = br - di;  // b + i d
    xi[1] = bi + dr;
    xr[2] = ar - cr;
    xi[2] = ai - ci;
    xr[3] = br + di;  // b - i d
    xi[3] = bi - dr;
  } else if constexpr (P == 3) {
    const T one_half = static_cast<T>(1.5);
    const T sin120 = static_cast<T>(0.8660254037844386);
    V a1r, a1i, a2r, a2i;
    cmul(tr[1], ti[1], xr[1], xi[1], a1r, a1i);
    cmul(tr[2], ti[2], xr[2], xi[2], a2r, a2i);
    const V sr = a1r + a2r, si = a1i + a2i;
    const V y0r = xr[0] + sr, y0i = xi[0] + si;
    const V ur = y0r - one_half * sr, ui = y0i - one_half * si;
    const V vr = sin120 * (a1r - a2r), vi = sin120 * (a1i - a2i);
    xr[0] = y0r;
    xi[0] = y0i;
    xr[1] = ur - vi;  // u + i v
    xi[1] = ui + vr;
    xr[2] = ur + vi;  // u - i v
    xi[2] = ui - vr;
  } else {
    constexpr int h = (P - 1) / 2;
    V ar[P], ai[P];
#pragma GCC unroll 16
    for (int m = 1; m < P; ++m) cmul(tr[m], ti[m], xr[m], xi[m], ar[m], ai[m]);
    V sar[h + 1], sai[h + 1], sbr[h + 1], sbi[h + 1];  // A_k and B_k
#pragma GCC unroll 16
    for (int m = 1; m <= h; ++m) {
      sar[m] = ar[m] + ar[P - m];
      sai[m] = ai[m] + ai[P - m];
      sbr[m] = ar[m] - ar[P - m];
      sbi[m] = ai[m] - ai[P - m];
    }
    V y0r = xr[0], y0i = xi[0];
#pragma GCC unroll 16
    for (int m = 1; m <= h; ++m) {
      y0r = y0r + sar[m];
      y0i = y0i + sai[m];
    }
    xr[0] = y0r;
    xi[0] = y0i;
#pragma GCC unroll 16
    for (int m = 1; m <= h; ++m) {
      V cr = y0r, ci = y0i;
      V sr = k.s[m] * sbr[1], si = k.s[m] * sbi[1];  // (m*1) mod P = m <= h
      cr = cr - k.f[m] * sar[1];
      ci = ci - k.f[m] * sai[1];
#pragma GCC unroll 16
      for (int kk = 2; kk <= h; ++kk) {
        const int e = (m * kk) % P;
        if (e <= h) {
          cr = cr - k.f[e] * sar[kk];
          ci = ci - k.f[e] * sai[kk];
          sr = sr + k.s[e] * sbr[kk];
          si = si + k.s[e] * sbi[kk];
        } else {
          cr = cr - k.f[P - e] * sar[kk];
          ci = ci - k.f[P - e] * sai[kk];
          sr = sr - k.s[P - e] * sbr[kk];
          si = si - k.s[P - e] * sbi[kk];
        }
      }
      xr[m] = cr - si;  // C + i S
      xi[m] = ci + sr;
      xr[P - m] = cr + si;  // C - i S
      xi[P - m] = ci - sr;
    }
  }
}

// The butterflies of one pass with ma > 1, in blocks of B positions j: the twiddles of a block
// are formed first (L positions side by side, the last few one by one), then the block is
// worked through every group k0 = j, j + P*ma, ..., so that each group's rows stay in cache.
template <int P, class T>
void pass_blocked(T* r, T* q, const T* w, int n, int nh, int ma, int mb, const odd_constants<T>& k) {
  constexpr int L = simd_lanes<T>;
  using LN = lanes<T, L>;
  using V = typename LN::V;
  constexpr int B = 32;
  constexpr int G = B / L;
  V tr[G][P], ti[G][P], xr[P], xi[P];
  T str[L][P], sti[L][P], yr[P], yi[P];
  const int span = P * ma;
  for (int jb = 0; jb < ma; jb += B) {
    const int je = std::min(ma, jb + B);
    const int ng = (je - jb) / L;
    const int jt = jb + ng * L;  // the positions jt..je-1 (fewer than L) go one by one
    for (int g = 0; g < ng; ++g) twiddles<P, T, L>(w, nh, (jb + g * L) * mb, mb, tr[g], ti[g]);
    for (int j = jt; j < je; ++j) twiddles<P, T, 1>(w, nh, j * mb, mb, str[j - jt], sti[j - jt]);
    for (int base = 0; base < n; base += span) {
      for (int g = 0; g < ng; ++g) {
        T* rk = r + base + jb + g * L;
        T* qk = q + base + jb + g * L;
#pragma GCC unroll 16
        for (int m = 0; m < P; ++m) {
          xr[m] = LN::load(rk + m * ma);
          xi[m] = LN::load(qk + m * ma);
        }
        butterfly<P, T, V>(xr, xi, tr[g], ti[g], k);
#pragma GCC unroll 16
        for (int m = 0; m < P; ++m) {
          LN::store(rk + m * ma, xr[m]);
          LN::store(qk + m * ma, xi[m]);
        }
      }
      for (int j = jt; j < je; ++j) {
        T* rk = r + base + j;
        T* qk = q + base + j;
        for (int m = 0; m < P; ++m) {
          yr[m] = rk[m * ma];
          yi[m] = qk[m * ma];
        }
        butterfly<P, T, T>(yr, yi, str[j - jt], sti[j - jt], k);
        for (int m = 0; m < P; ++m) {
          rk[m * ma] = yr[m];
          qk[m * ma] = yi[m];
        }
      }
    }
  }
}

// The first pass (ma = 1): every butterfly has j = 0; L neighbouring butterflies side by side.
template <int P, class T, int L>
inline void pass_first(T* r, T* q, const T* w, int n, int nh, const odd_constants<T>& k) {
  using LN = lanes<T, L>;
  using V = typename LN::V;
  T str[P], sti[P];
  twiddles<P, T, 1>(w, nh, 0, 0, str, sti);
  V tr[P], ti[P], xr[P], xi[P];
  for (int m = 1; m < P; ++m) {
    tr[m] = LN::splat(str[m]);
    ti[m] = LN::splat(sti[m]);
  }
  int k0 = 0;
  for (; k0 + (L - 1) * P < n; k0 += L * P) {
#pragma GCC unroll 16
    for (int m = 0; m < P; ++m) {
      xr[m] = LN::gather(r + k0 + m, P);
      xi[m] = LN::gather(q + k0 + m, P);
    }
    butterfly<P, T, V>(xr, xi, tr, ti, k);
#pragma GCC unroll 16
    for (int m = 0; m < P; ++m) {
      LN::scatter(r + k0 + m, P, xr[m]);
      LN::scatter(q + k0 + m, P, xi[m]);
    }
  }
  T yr[P], yi[P];
  for (; k0 < n; k0 += P) {
    for (int m = 0; m < P; ++m) {
      yr[m] = r[k0 + m];
      yi[m] = q[k0 + m];
    }
    butterfly<P, T, T>(yr, yi, str, sti, k);
    for (int m = 0; m < P; ++m) {
      r[k0 + m] = yr[m];
      q[k0 + m] = yi[m];
    }
  }
}

// One pass of radix P: span ma -> P*ma, twiddle stride mb -> mb/P.
template <int P, class T>
void pass(T* r, T* q, const T* w, int n, int nh, int& ma, int& mb, const odd_constants<T>& k) {
  constexpr int L = simd_lanes<T>;
  mb /= P;
  if (ma == 1) {
    pass_first<P, T, L>(r, q, w, n, nh, k);
  } else {
    pass_blocked<P, T>(r, q, w, n, nh, ma, mb, k);
  }
  ma *= P;
}

// c_1 + i s_1 = exp(2 pi i/p) from the table; c_m + i s_m for m = 2..h as products.
template <int P, class T>
odd_constants<T> make_constants(const T* w, int n, int nh) {
  constexpr int h = (P - 1) / 2;
  T c[h + 1], s[h + 1];
  c[1] = w[n / P];
  s[1] = w[nh + n / P];
  for (int m = 2; m <= h; ++m) {
    const int a = m / 2, b = m - m / 2;
    cmul(c[a], s[a], c[b], s[b], c[m], s[m]);
  }
  odd_constants<T> k{};
  for (int m = 1; m <= h; ++m) {
    k.f[m] = 1 - c[m];
    k.s[m] = s[m];
  }
  return k;
}

template <int P, class T>
void passes(T* r, T* q, const T* w, int n, int nh, int count, int& ma, int& mb) {
  if (count <= 0) return;
  odd_constants<T> k{};
  if constexpr (P >= 5) k = make_constants<P>(w, n, nh);
  for (int i = 0; i < count; ++i) pass<P>(r, q, w, n, nh, ma, mb, k);
}

template <class T>
void gfft_kernel(int n, const int* jumble, const T* w, const kernel_counts& c, T* r, T* q) {
  const int nm = n - 1, nh = n / 2;
  // Swap i with jumble(i) where jumble(i) > i; elsewhere i with itself (no branch to mispredict).
  for (int i = 1; i <= nm; ++i) {
    const int j = std::max(jumble[i], i);
    const T ri = r[i], qi = q[i];
    r[i] = r[j];
    q[i] = q[j];
    r[j] = ri;
    q[j] = qi;
  }
  int ma = 1, mb = n;
  passes<4>(r, q, w, n, nh, c.ln4, ma, mb);
  passes<2>(r, q, w, n, nh, c.ln2 == 1 ? 1 : 0, ma, mb);
  passes<3>(r, q, w, n, nh, c.ln3, ma, mb);
  passes<5>(r, q, w, n, nh, c.ln5, ma, mb);
  passes<7>(r, q, w, n, nh, c.ln7, ma, mb);
  passes<11>(r, q, w, n, nh, c.lnb, ma, mb);
  passes<13>(r, q, w, n, nh, c.lnd, ma, mb);
}

// ---- Tables and drivers ------------------------------------------------------------------

constexpr char msg_period_zero[] = "prime factors are not only 2, 3, 5, 7, 11, 13";

constexpr int bsize = 2048;  // the largest period that is cached

// One cache per precision: two slots of tables, the key of a slot being jumble(0) (0 = empty),
// and ult, the slot (1 or 2) used by the previous call.
template <class T>
struct table_cache {
  int ult = 1;
  int js[2][bsize] = {};
  T ws[2][bsize] = {};
};
table_cache<float> scache;
table_cache<double> dcache;

template <class T>
table_cache<T>& cache_of() {
  if constexpr (std::is_same_v<T, float>)
    return scache;
  else
    return dcache;
}

// In Debug and sanitizer builds, a view that does not cover 0..n-1 fails the bounds check.
template <class T>
void check_covers(const eqa::view<T, 1>& v, int n) {
#ifdef EQAREA_BOUNDS_CHECK
  if (n > 0) {
    (void)v(0);
    (void)v(n - 1);
  }
#else
  (void)v;
  (void)n;
#endif
}

// Elements 0..n-1 of a view at unit stride: the view's own storage when its stride is 1, else
// a copy that is written back (for non-const T) when the object goes.
template <class T>
class unit_stride {
 public:
  unit_stride(eqa::view<T, 1> v, int n) : v_(v), n_(n) {
    check_covers(v, n);
    if (n <= 1 || v.stride(1) == 1) {
      p_ = v.data();
    } else {
      copy_.resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) copy_[static_cast<std::size_t>(i)] = v.data()[i * v.stride(1)];
      p_ = copy_.data();
    }
  }
  ~unit_stride() {
    if constexpr (!std::is_const_v<T>) {
      if (!copy_.empty())
        for (int i = 0; i < n_; ++i) v_.data()[i * v_.stride(1)] = copy_[static_cast<std::size_t>(i)];
    }
  }
  unit_stride(const unit_stride&) = delete;
  unit_stride& operator=(const unit_stride&) = delete;
  T* get() const { return p_; }

 private:
  eqa::view<T, 1> v_;
  int n_;
  std::vector<std::remove_const_t<T>> copy_;
  T* p_ = nullptr;
};

// A period of 0 or below, refused before any array is touched: a negative one stops inside
// the factorisation, the period 0 after it, each with its own message.
[[noreturn]] void refuse_period(int n) {
  bool ok = false;
  fft23457bd::iget2357bd(n, ok);
  eqa::stop(msg_period_zero);
}

// Factorisation and counts (steps 1 and 2 of every table preparation).
kernel_counts factorise(int n) {
  bool ok = false;
  fft23457bd::iget2357bd(n, ok);
  if (!ok) eqa::stop(msg_period_zero);
  kernel_counts c{};
  fft23457bd::iget23457bd(c.ln2, c.ln3, c.ln4, c.ln5, c.ln7, c.lnb, c.lnd);
  return c;
}

// The tables of the period last factorised, into jumble[0..n-1] and tumble[0..n-1].
// The factorisation the tables are built for; the period 0 (or no factorisation yet) has none.
const fft23457bd::period_state& factorised_period() {
  const fft23457bd::period_state& s = fft23457bd::state();
  if (s.n < 1) eqa::stop("In rumble; no positive fft period has been factorised");
  return s;
}

template <class T>
void build_tables(int* jumble, T* tumble) {
  const fft23457bd::period_state& s = factorised_period();
  const int n = s.n, nm = s.nm, nh = s.nh, ln = s.ln;

  // Twiddles: angle i*(2 pi/n); in single precision the step is rounded to float and the
  // angles are formed in float.
  if constexpr (std::is_same_v<T, float>) {
    const float step = static_cast<float>(pietc::pi2 / n);
    for (int i = 0; i < nh; ++i) {
      const float angle = static_cast<float>(i) * step;
      tumble[i] = std::cos(angle);
      tumble[nh + i] = std::sin(angle);
    }
  } else {
    const double step = pietc::pi2 / n;
    for (int i = 0; i < nh; ++i) {
      const double angle = i * step;
      tumble[i] = std::cos(angle);
      tumble[nh + i] = std::sin(angle);
    }
  }

  // Radix sequence of the digit positions (at most 30 for a 4-byte period) and the place
  // values md(l) = product of the radices before position l in the reversed index (the place
  // value of position l in i itself, nd(l), is the product of the radices after it).
  constexpr int ml = 30;
  int radix[ml], md[ml];
  int l = 0;
  for (int k = 0; k < s.lnd; ++k) radix[l++] = 13;
  for (int k = 0; k < s.lnb; ++k) radix[l++] = 11;
  for (int k = 0; k < s.ln7; ++k) radix[l++] = 7;
  for (int k = 0; k < s.ln5; ++k) radix[l++] = 5;
  for (int k = 0; k < s.ln3; ++k) radix[l++] = 3;
  for (int k = 0; k < 2 * s.ln4 + s.ln2; ++k) radix[l++] = 2;
  if (ln > 0) {
    md[0] = 1;
    for (int k = 1; k < ln; ++k) md[k] = md[k - 1] * radix[k - 1];
  }

  // Digit reversal: the most significant digit of i becomes the least significant of jumble(i).
  // jumble(i) = sum over positions l of digit_l(i)*md(l), digit_l(i) = (i/nd(l)) mod radix(l);
  // the digits are counted up with i instead of being divided out (the same integers).
  jumble[0] = n;
  int digit[ml] = {};
  int d = 0;
  for (int i = 1; i <= nm; ++i) {
    int k = ln - 1;                   // nd(ln) = 1: the last position is the least significant digit of i
    while (++digit[k] == radix[k]) {  // carry; never past the first position, as i < n
      digit[k] = 0;
      d -= (radix[k] - 1) * md[k];
      --k;
    }
    d += md[k];
    jumble[i] = d;
  }
  // Follow each cycle of the permutation past the entries already settled, so that swapping
  // i with jumble(i) wherever jumble(i) > i, for i increasing, permutes in place.
  for (int i = 1; i <= nm; ++i) {
    int j = jumble[i];
    while (j < i) j = jumble[j];
    jumble[i] = j;
  }
}

// Number of twiddle elements a build writes: 2*nh (element n-1 of an odd period is never
// written, so it is never copied either).
int written_twiddles(int n) { return 2 * (n / 2); }

// The cache slot (0 or 1) holding period n after the ult rule, and whether it was a hit.
template <class T>
int select_slot(table_cache<T>& c, int n, bool& hit) {
  if (c.js[c.ult - 1][0] == n) {
    hit = true;
    return c.ult - 1;
  }
  c.ult = 3 - c.ult;
  hit = c.js[c.ult - 1][0] == n;
  return c.ult - 1;
}

template <class T>
void fftco_impl(int n, eqa::view<int, 1> j, eqa::view<T, 1> w, kernel_counts& c) {
  c = factorise(n);
  check_covers(j, n);
  check_covers(w, n);
  if (n > bsize) {
    unit_stride<int> jp(j, n);
    unit_stride<T> wp(w, n);
    build_tables(jp.get(), wp.get());
    return;
  }
  table_cache<T>& cache = cache_of<T>();
  bool hit = false;
  const int s = select_slot(cache, n, hit);
  if (hit) {
    for (int i = 0; i < n; ++i) j(i) = cache.js[s][i];
    for (int i = 0; i < written_twiddles(n); ++i) w(i) = cache.ws[s][i];
    return;
  }
  {
    unit_stride<int> jp(j, n);
    unit_stride<T> wp(w, n);
    build_tables(jp.get(), wp.get());
  }
  for (int i = 0; i < n; ++i) cache.js[s][i] = j(i);
  for (int i = 0; i < written_twiddles(n); ++i) cache.ws[s][i] = w(i);
}

template <class T>
void fftcop_impl(int n, eqa::view<int, 1> js, eqa::view<T, 1> ws, kernel_counts& c) {
  c = factorise(n);
  check_covers(js, n);
  check_covers(ws, n);
  if (js(0) != n) {
    unit_stride<int> jp(js, n);
    unit_stride<T> wp(ws, n);
    build_tables(jp.get(), wp.get());
  }
}

// Tables of period n for the cached drivers.  The same steps as fftco, but a cached period is
// used from its slot instead of through a copy; a period above the cache limit is built into
// the buffers j and w.
template <class T>
kernel_counts cached_tables(int n, std::vector<int>& j, std::vector<T>& w, const int*& jp, const T*& wp) {
  const kernel_counts c = factorise(n);
  if (n > bsize) {
    j.resize(static_cast<std::size_t>(n));
    w.resize(static_cast<std::size_t>(n));
    build_tables(j.data(), w.data());
    jp = j.data();
    wp = w.data();
    return c;
  }
  table_cache<T>& cache = cache_of<T>();
  bool hit = false;
  const int s = select_slot(cache, n, hit);
  if (!hit) build_tables(cache.js[s], cache.ws[s]);
  jp = cache.js[s];
  wp = cache.ws[s];
  return c;
}

// Synthesis on unit-stride arrays with cached tables.
template <class T>
void cfft_contiguous(int n, T* r, T* q) {
  std::vector<int> jbuf;
  std::vector<T> wbuf;
  const int* jumble = nullptr;
  const T* w = nullptr;
  const kernel_counts c = cached_tables(n, jbuf, wbuf, jumble, w);
  gfft_kernel(n, jumble, w, c, r, q);
}

// x(0) <- rfac*x(0), x(k) <- rfac*x(n-k) for k = 1..n-1: with the following "+" transform this
// gives the scaled "-" transform.  Each element is scaled once, so swapping in place gives the
// same values as scaling a reversed copy.
template <class T>
void scale_reverse(int n, T rfac, T* x) {
  x[0] = rfac * x[0];
  int k = 1, l = n - 1;
  for (; k < l; ++k, --l) {
    const T a = x[k];
    x[k] = rfac * x[l];
    x[l] = rfac * a;
  }
  if (k == l) x[k] = rfac * x[k];
}

template <class T>
T reciprocal(int n) {
  return static_cast<T>(1.0 / n);  // the 8-byte quotient, rounded to 4 bytes for float
}

template <class T>
void cfft_impl(int n, eqa::view<T, 1> r, eqa::view<T, 1> q) {
  if (n <= 0) refuse_period(n);
  unit_stride<T> rp(r, n), qp(q, n);
  cfft_contiguous(n, rp.get(), qp.get());
}

template <class T>
void dfft_impl(int n, eqa::view<T, 1> r, eqa::view<T, 1> q) {
  if (n <= 0) refuse_period(n);
  unit_stride<T> rp(r, n), qp(q, n);
  const T rfac = reciprocal<T>(n);
  scale_reverse(n, rfac, rp.get());
  scale_reverse(n, rfac, qp.get());
  cfft_contiguous(n, rp.get(), qp.get());
}

template <class T>
void cfftp_contiguous(int n, eqa::view<int, 1> js, eqa::view<T, 1> ws, T* r, T* q) {
  kernel_counts c{};
  fftcop_impl(n, js, ws, c);
  unit_stride<const int> jp(eqa::view<const int, 1>(js), n);
  unit_stride<const T> wp(eqa::view<const T, 1>(ws), n);
  gfft_kernel(n, jp.get(), wp.get(), c, r, q);
}

template <class T>
void cfftp_impl(int n, eqa::view<int, 1> js, eqa::view<T, 1> ws, eqa::view<T, 1> r, eqa::view<T, 1> q) {
  if (n <= 0) refuse_period(n);
  unit_stride<T> rp(r, n), qp(q, n);
  cfftp_contiguous(n, js, ws, rp.get(), qp.get());
}

template <class T>
void dfftp_impl(int n, eqa::view<int, 1> js, eqa::view<T, 1> ws, eqa::view<T, 1> r, eqa::view<T, 1> q) {
  if (n <= 0) refuse_period(n);
  unit_stride<T> rp(r, n), qp(q, n);
  const T rfac = reciprocal<T>(n);
  scale_reverse(n, rfac, rp.get());
  scale_reverse(n, rfac, qp.get());
  cfftp_contiguous(n, js, ws, rp.get(), qp.get());
}

template <class T>
void gfft_impl(int n, eqa::view<const int, 1> jumble, eqa::view<const T, 1> w, const kernel_counts& c,
               eqa::view<T, 1> r, eqa::view<T, 1> q) {
  if (n <= 0) return;  // nothing to transform
  unit_stride<const int> jp(jumble, n);
  unit_stride<const T> wp(w, n);
  unit_stride<T> rp(r, n), qp(q, n);
  gfft_kernel(n, jp.get(), wp.get(), c, rp.get(), qp.get());
}

// zcfft and zdfft: through split arrays of the real and imaginary parts.
template <bool Analysis>
void z_impl(int n, eqa::view<std::complex<double>, 1> z) {
  if (n <= 0) refuse_period(n);
  check_covers(z, n);
  std::vector<double> buf(2 * static_cast<std::size_t>(n));
  double* r = buf.data();
  double* q = buf.data() + n;
  for (int k = 0; k < n; ++k) {
    r[k] = z(k).real();
    q[k] = z(k).imag();
  }
  if constexpr (Analysis) {
    const double rfac = reciprocal<double>(n);
    scale_reverse(n, rfac, r);
    scale_reverse(n, rfac, q);
  }
  cfft_contiguous(n, r, q);
  for (int k = 0; k < n; ++k) z(k) = std::complex<double>(r[k], q[k]);
}

}  // namespace

void srumble(eqa::view<int, 1> jumble, eqa::view<float, 1> tumble) {
  const int n = factorised_period().n;
  unit_stride<int> jp(jumble, n);
  unit_stride<float> wp(tumble, n);
  build_tables(jp.get(), wp.get());
}
void drumble(eqa::view<int, 1> jumble, eqa::view<double, 1> tumble) {
  const int n = factorised_period().n;
  unit_stride<int> jp(jumble, n);
  unit_stride<double> wp(tumble, n);
  build_tables(jp.get(), wp.get());
}

void sfftco(int n, eqa::view<int, 1> j, eqa::view<float, 1> w, int& ln2, int& ln3, int& ln4, int& ln5,
            int& ln7, int& lnb, int& lnd) {
  kernel_counts c{};
  fftco_impl(n, j, w, c);
  c.unpack(ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}
void dfftco(int n, eqa::view<int, 1> j, eqa::view<double, 1> w, int& ln2, int& ln3, int& ln4, int& ln5,
            int& ln7, int& lnb, int& lnd) {
  kernel_counts c{};
  fftco_impl(n, j, w, c);
  c.unpack(ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}
void sfftcop(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, int& ln2, int& ln3, int& ln4, int& ln5,
             int& ln7, int& lnb, int& lnd) {
  kernel_counts c{};
  fftcop_impl(n, js, ws, c);
  c.unpack(ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}
void dfftcop(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, int& ln2, int& ln3, int& ln4, int& ln5,
             int& ln7, int& lnb, int& lnd) {
  kernel_counts c{};
  fftcop_impl(n, js, ws, c);
  c.unpack(ln2, ln3, ln4, ln5, ln7, lnb, lnd);
}

void sgfft(int n, eqa::view<const int, 1> jumble, eqa::view<const float, 1> w, int ln2, int ln3, int ln4,
           int ln5, int ln7, int lnb, int lnd, eqa::view<float, 1> r, eqa::view<float, 1> q) {
  gfft_impl(n, jumble, w, kernel_counts{ln2, ln3, ln4, ln5, ln7, lnb, lnd}, r, q);
}
void dgfft(int n, eqa::view<const int, 1> jumble, eqa::view<const double, 1> w, int ln2, int ln3, int ln4,
           int ln5, int ln7, int lnb, int lnd, eqa::view<double, 1> r, eqa::view<double, 1> q) {
  gfft_impl(n, jumble, w, kernel_counts{ln2, ln3, ln4, ln5, ln7, lnb, lnd}, r, q);
}

void scfft(int n, eqa::view<float, 1> r, eqa::view<float, 1> q) { cfft_impl(n, r, q); }
void dcfft(int n, eqa::view<double, 1> r, eqa::view<double, 1> q) { cfft_impl(n, r, q); }
void sdfft(int n, eqa::view<float, 1> r, eqa::view<float, 1> q) { dfft_impl(n, r, q); }
void ddfft(int n, eqa::view<double, 1> r, eqa::view<double, 1> q) { dfft_impl(n, r, q); }

void scfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r,
            eqa::view<float, 1> q) {
  cfftp_impl(n, js, ws, r, q);
}
void dcfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r,
            eqa::view<double, 1> q) {
  cfftp_impl(n, js, ws, r, q);
}
void sdfftp(int n, eqa::view<int, 1> js, eqa::view<float, 1> ws, eqa::view<float, 1> r,
            eqa::view<float, 1> q) {
  dfftp_impl(n, js, ws, r, q);
}
void ddfftp(int n, eqa::view<int, 1> js, eqa::view<double, 1> ws, eqa::view<double, 1> r,
            eqa::view<double, 1> q) {
  dfftp_impl(n, js, ws, r, q);
}

void zcfft(int n, eqa::view<std::complex<double>, 1> z) { z_impl<false>(n, z); }
void zdfft(int n, eqa::view<std::complex<double>, 1> z) { z_impl<true>(n, z); }

fftco_cache_keys sfftco_cache_keys_for_tests() { return {scache.js[0][0], scache.js[1][0], scache.ult}; }
fftco_cache_keys dfftco_cache_keys_for_tests() { return {dcache.js[0][0], dcache.js[1][0], dcache.ult}; }
void reset_fftco_caches_for_tests() {
  scache.ult = 1;
  scache.js[0][0] = scache.js[1][0] = 0;
  dcache.ult = 1;
  dcache.js[0][0] = dcache.js[1][0] = 0;
}

}  // namespace pfft
