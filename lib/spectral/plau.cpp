// Series evaluation: Laurent and Taylor members (powers by repeated multiplication, terms added
// as they are formed) and the s-fold members (nested scheme in z^s).
#include "plau.h"

#include <cstdint>
#include <iostream>
#include <string>

#include "eqa_power.h"
#include "eqa_stop.h"

namespace plau {

namespace {

// Coefficient accessors: a real or complex array, or a complex coefficient held as two reals.
// A real coefficient multiplies a complex power component-wise (real-by-complex product).
struct real_coef {
  rview a;
  double operator()(eqa::index k) const { return a(k); }
};
struct cplx_coef {
  cview a;
  dpc operator()(eqa::index k) const { return a(k); }
};
// Each coefficient is built from two real arrays read at the same index k. Both arrays must
// therefore cover every index the series reads.
struct split_coef {
  rview r, q;
  dpc operator()(eqa::index k) const { return dpc(r(k), q(k)); }
};

// Both stops run before any output is written or any coefficient is read.
void check_laurent(int m, int n) {
  if (m > 1) eqa::stop("In lau; lower index bound of coefficient array must be <= 1");
  // The constant term fco(0) is read whenever m <= 0; it must lie in the array.
  if (m <= 0 && n < 0) eqa::stop("In lau; upper index bound of coefficient array must be >= 0");
}

// Indices and the integer factors k (k + 1), k (k - 1) run in 8 bytes, so that no bound of a
// 4-byte count overflows.
using eqa::index;
// k (k + 1) is the factor in the second derivative of z^(-k), which is k(k+1) z^(-k-2). It is
// formed in the index type before conversion: k = 50000 gives 2500050000, which is past a 4-byte
// int.
double kk1(index k) { return static_cast<double>(k * (k + 1)); }
// k (k - 1) is the factor of z^(k-2) in the second derivative of z^k. It is 0 at k = 1.
double kkm1(index k) { return static_cast<double>(k * (k - 1)); }

// The sum adds the constant term, then the negative powers by repeated multiplication with 1/z,
// then the positive powers by multiplication with z. For m = -2 and n = 1 this gives fco(0) +
// fco(-1)/z + fco(-2)/z^2 + fco(1) z. With m = 1 only the last loop runs, and n <= 0 leaves it
// empty.
template <class C>
void lau_t(int m, int n, const C& fco, dpc z, dpc& w) {
  check_laurent(m, n);
  w = 0.0;
  if (m <= 0) w = fco(0);
  if (m < 0) {
    // This is reached only for m < 0, so z = 0 divides by zero only when negative powers are
    // present.
    const dpc zi = 1.0 / z;
    dpc p = 1.0;
    for (index k = -1; k >= m; --k) {
      p = p * zi;
      w = w + fco(k) * p;
    }
  }
  dpc p = 1.0;
  for (index k = 1; k <= n; ++k) {
    p = p * z;
    w = w + fco(k) * p;
  }
}

// The negative part sums -k fco(-k) z^(-k) and then multiplies by 1/z once, which gives the
// derivative terms -k fco(-k) z^(-k-1).
template <class C>
void laud_t(int m, int n, const C& fco, dpc z, dpc& w, dpc& wd) {
  check_laurent(m, n);
  w = 0.0;
  if (m <= 0) w = fco(0);
  wd = 0.0;
  if (m < 0) {
    const dpc zi = 1.0 / z;
    dpc p = 1.0;
    // The negation happens after widening, so the most negative int is never negated in 4 bytes.
    for (index k = 1; k <= -index{m}; ++k) {
      p = p * zi;  // z^(-k)
      const dpc t = fco(-k) * p;
      w = w + t;
      wd = wd - static_cast<double>(k) * t;
    }
    wd = wd * zi;  // one division by z for the whole negative part
  }
  dpc p = 1.0;
  for (index k = 1; k <= n; ++k) {
    // This runs before p advances. Swapping it with the next two lines would weight z^k instead of
    // z^(k-1).
    wd = wd + (static_cast<double>(k) * fco(k)) * p;  // p = z^(k-1)
    p = p * z;
    w = w + fco(k) * p;
  }
}

// The second derivative of fco(-k) z^(-k) is kk1(k) fco(-k) z^(-k-2). Each term is therefore
// weighted by kk1(k), and the sum is divided by z twice after the loop.
template <class C>
void laudd_t(int m, int n, const C& fco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  check_laurent(m, n);
  w = 0.0;
  if (m <= 0) w = fco(0);
  wd = 0.0;
  wdd = 0.0;
  if (m < 0) {
    const dpc zi = 1.0 / z;
    dpc p = 1.0;
    for (index k = 1; k <= -index{m}; ++k) {
      p = p * zi;
      const dpc t = fco(-k) * p;
      w = w + t;
      wd = wd - static_cast<double>(k) * t;
      wdd = wdd + kk1(k) * t;
    }
    wd = wd * zi;
    wdd = (wdd * zi) * zi;
  }
  // p0 = z^k, p1 = z^(k-1), p2 = z^(k-2); p2 is 0 at k = 1, so that term adds nothing to wdd.
  dpc p0 = 1.0, p1 = 0.0, p2 = 0.0;
  // The powers shift down before p0 advances. At k = 2: p0 = z^2, p1 = z and p2 = 1, so 2 fco(2) z
  // is added to wd and 2 fco(2) to wdd.
  for (index k = 1; k <= n; ++k) {
    p2 = p1;
    p1 = p0;
    p0 = p0 * z;
    w = w + fco(k) * p0;
    wd = wd + (static_cast<double>(k) * fco(k)) * p1;
    wdd = wdd + (kkm1(k) * fco(k)) * p2;
  }
}

// ---- s-fold members ----------------------------------------------------------------------

void check_sfold(const char* family, int s, int n, int nmin) {
  // nmin is 1 for the tays members and 0 for tay0s, whose series may consist of aco(0) alone.
  if (s < 1) eqa::stop(std::string("In ") + family + "; symmetry order must be >= 1");
  if (n < nmin) eqa::stop(std::string("In ") + family + "; number of coefficients must be >= 1");
}

// Highest index used and whether the series has the trailing factor z (no constant term).
struct sfold_range {
  // This is the largest index of the residue class that is <= n. The nested loops start here and
  // step down by s.
  int top;
  bool times_z;
};
// For n = 7 and s = 3: top = 1 + 3*2 = 7, so the indices read are 7, 4 and 1. For n = 6 they are 4
// and 1.
sfold_range range_tays(int n, int s) { return {1 + s * ((n - 1) / s), true}; }
// For n = 7 and s = 3: top = 6, so the indices read are 6, 3 and 0. For n = 0 only aco(0) is read.
sfold_range range_tay0s(int n, int s) { return {s * (n / s), false}; }

// Nested scheme in zs = z^s from the top index down. For indices 7, 4, 1 it forms (aco(7) zs +
// aco(4)) zs + aco(1) and then multiplies by z, giving aco(1) z + aco(4) z^4 + aco(7) z^7.
template <class C>
void tays_t(sfold_range rg, int s, const C& aco, dpc z, dpc& w) {
  const dpc zs = eqa::ipow(z, s);
  const int lo = rg.times_z ? 1 : 0;
  w = 0.0;
  for (int i = rg.top; i >= lo; i -= s) w = zs * w + aco(i);
  if (rg.times_z) w = z * w;
}

// The derivative of zs is s z^(s-1), so z^(s-1) is formed once and serves both zs and zsd.
template <class C>
void taysd_t(sfold_range rg, int s, const C& aco, dpc z, dpc& w, dpc& wd) {
  dpc zs, zsd;
  if (s == 1) {
    zs = z;
    zsd = 1.0;
  } else {
    const dpc p = eqa::ipow(z, s - 1);
    zs = p * z;
    zsd = static_cast<double>(s) * p;
  }
  const int lo = rg.times_z ? 1 : 0;
  w = 0.0;
  wd = 0.0;
  for (int i = rg.top; i >= lo; i -= s) {
    // wd is updated before w because the product rule d(zs w + a) = zs wd + zsd w needs the
    // previous w.
    wd = zs * wd + zsd * w;
    w = zs * w + aco(i);
  }
  if (rg.times_z) {
    // This applies (z w)' = z w' + w, using w before the next line overwrites it.
    wd = z * wd + w;
    w = z * w;
  }
}

template <class C>
void taysdd_t(sfold_range rg, int s, const C& aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  dpc zs, zsd, zsdd;
  if (s == 1) {
    zs = z;
    zsd = 1.0;
    zsdd = 0.0;
  } else if (s == 2) {
    zs = z * z;
    zsd = 2.0 * z;
    zsdd = 2.0;
  } else {
    const dpc p = eqa::ipow(z, s - 2);
    const dpc zp = z * p;
    zs = z * zp;
    zsd = static_cast<double>(s) * zp;
    // s (s - 1) is formed in 64 bits: s = 50000 gives 2499950000, which is beyond a 4-byte int.
    zsdd = static_cast<double>(std::int64_t{s} * (std::int64_t{s} - 1)) * p;
  }
  const int lo = rg.times_z ? 1 : 0;
  w = 0.0;
  wd = 0.0;
  wdd = 0.0;
  for (int i = rg.top; i >= lo; i -= s) {
    // (zs w)'' = zs wdd + 2 zsd wd + zsdd w. For that reason wdd, wd and w are updated in this
    // order, each from the previous values.
    wdd = zs * wdd + (2.0 * zsd) * wd + zsdd * w;
    wd = zs * wd + zsd * w;
    w = zs * w + aco(i);
  }
  if (rg.times_z) {
    // This applies (z w)'' = z w'' + 2 w', before wd and w change.
    wdd = z * wdd + 2.0 * wd;
    wd = z * wd + w;
    w = z * w;
  }
}

// The notice is written before the call's work, so it also appears when the Laurent member then
// stops on its bounds.
void tay0_notice() { std::cout << " In tay0; deprecated routine: change name to lau and add 0 arg\n"; }

}  // namespace

// ---- Laurent ---------------------------------------------------------------------------------
void lau(int m, int n, rview fco, dpc z, dpc& w) { lau_t(m, n, real_coef{fco}, z, w); }
void laud(int m, int n, rview fco, dpc z, dpc& w, dpc& wd) { laud_t(m, n, real_coef{fco}, z, w, wd); }
void laudd(int m, int n, rview fco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  laudd_t(m, n, real_coef{fco}, z, w, wd, wdd);
}
void clau(int m, int n, cview fco, dpc z, dpc& w) { lau_t(m, n, cplx_coef{fco}, z, w); }
void claud(int m, int n, cview fco, dpc z, dpc& w, dpc& wd) { laud_t(m, n, cplx_coef{fco}, z, w, wd); }
void claudd(int m, int n, cview fco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  laudd_t(m, n, cplx_coef{fco}, z, w, wd, wdd);
}
void lau2(int m, int n, rview rco, rview qco, dpc z, dpc& w) { lau_t(m, n, split_coef{rco, qco}, z, w); }
void lau2d(int m, int n, rview rco, rview qco, dpc z, dpc& w, dpc& wd) {
  laud_t(m, n, split_coef{rco, qco}, z, w, wd);
}
void lau2dd(int m, int n, rview rco, rview qco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  laudd_t(m, n, split_coef{rco, qco}, z, w, wd, wdd);
}

// ---- Taylor ----------------------------------------------------------------------------------
void tay(int n, rview aco, dpc z, dpc& w) { lau(1, n, aco, z, w); }
// m = 1 skips both the constant term and the negative powers.
void tayd(int n, rview aco, dpc z, dpc& w, dpc& wd) { laud(1, n, aco, z, w, wd); }
void taydd(int n, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { laudd(1, n, aco, z, w, wd, wdd); }
void ctay(int n, cview aco, dpc z, dpc& w) { clau(1, n, aco, z, w); }
void ctayd(int n, cview aco, dpc z, dpc& w, dpc& wd) { claud(1, n, aco, z, w, wd); }
void ctaydd(int n, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) { claudd(1, n, aco, z, w, wd, wdd); }

// m = 0 makes lau read aco(0) as the constant term and skip negative powers.
void tay0(int n, rview aco, dpc z, dpc& w) {
  tay0_notice();
  lau(0, n, aco, z, w);
}
void tay0d(int n, rview aco, dpc z, dpc& w, dpc& wd) {
  tay0_notice();
  laud(0, n, aco, z, w, wd);
}
void tay0dd(int n, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  tay0_notice();
  laudd(0, n, aco, z, w, wd, wdd);
}
void ctay0(int n, cview aco, dpc z, dpc& w) {
  tay0_notice();
  clau(0, n, aco, z, w);
}
void ctay0d(int n, cview aco, dpc z, dpc& w, dpc& wd) {
  tay0_notice();
  claud(0, n, aco, z, w, wd);
}
void ctay0dd(int n, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  tay0_notice();
  claudd(0, n, aco, z, w, wd, wdd);
}

// ---- s-fold ----------------------------------------------------------------------------------
void tays(int n, int s, rview aco, dpc z, dpc& w) {
  // The check precedes range_tays, so s >= 1 holds before (n - 1)/s divides.
  check_sfold("tays", s, n, 1);
  tays_t(range_tays(n, s), s, real_coef{aco}, z, w);
}
void taysd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd) {
  check_sfold("tays", s, n, 1);
  taysd_t(range_tays(n, s), s, real_coef{aco}, z, w, wd);
}
void taysdd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  check_sfold("tays", s, n, 1);
  taysdd_t(range_tays(n, s), s, real_coef{aco}, z, w, wd, wdd);
}
void ctays(int n, int s, cview aco, dpc z, dpc& w) {
  check_sfold("tays", s, n, 1);
  tays_t(range_tays(n, s), s, cplx_coef{aco}, z, w);
}
void ctaysd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd) {
  check_sfold("tays", s, n, 1);
  taysd_t(range_tays(n, s), s, cplx_coef{aco}, z, w, wd);
}
void ctaysdd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  check_sfold("tays", s, n, 1);
  taysdd_t(range_tays(n, s), s, cplx_coef{aco}, z, w, wd, wdd);
}

void tay0s(int n, int s, rview aco, dpc z, dpc& w) {
  // nmin = 0 lets n = 0 through: top is then 0, the loop runs once, and w = aco(0).
  check_sfold("tay0s", s, n, 0);
  tays_t(range_tay0s(n, s), s, real_coef{aco}, z, w);
}
void tay0sd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd) {
  check_sfold("tay0s", s, n, 0);
  taysd_t(range_tay0s(n, s), s, real_coef{aco}, z, w, wd);
}
void tay0sdd(int n, int s, rview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  check_sfold("tay0s", s, n, 0);
  taysdd_t(range_tay0s(n, s), s, real_coef{aco}, z, w, wd, wdd);
}
void ctay0s(int n, int s, cview aco, dpc z, dpc& w) {
  check_sfold("tay0s", s, n, 0);
  tays_t(range_tay0s(n, s), s, cplx_coef{aco}, z, w);
}
void ctay0sd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd) {
  check_sfold("tay0s", s, n, 0);
  taysd_t(range_tay0s(n, s), s, cplx_coef{aco}, z, w, wd);
}
void ctay0sdd(int n, int s, cview aco, dpc z, dpc& w, dpc& wd, dpc& wdd) {
  check_sfold("tay0s", s, n, 0);
  taysdd_t(range_tay0s(n, s), s, cplx_coef{aco}, z, w, wd, wdd);
}

}  // namespace plau
