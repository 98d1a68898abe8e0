// Series coefficients from samples on a circle: one analysis transform of the samples, then each
// bin scaled by a running product of 1/r; the x members also measure the transform where no
// coefficient is expected.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <type_traits>

#include "eqa_power.h"
#include "eqa_stop.h"
#include "pfft.h"
#include "plau.h"

namespace plau {

namespace {

using eqa::index;
using zview = eqa::view<dpc, 1>;

// Transforms the samples and refuses a highest power whose bin lies outside them, or (Laurent)
// a lowest power below -nf.  The period itself is checked by the transform.
void transform(const char* family, int nf, int nco, zview zzf) {
  pfft::zdfft(nf, zzf);
  if (nco >= nf) eqa::stop(std::string("In ") + family + "; nco must be < nf");
}
void transform_laurent(int nf, int lco, int nco, zview zzf) {
  transform("lau_reset", nf, nco, zzf);
  if (lco < -nf) eqa::stop("In lau_reset; lco must be >= -nf");
}

// Running maximum of magnitudes; an empty range leaves it at the most negative finite double.
class maxabs {
 public:
  void re(zview b, index lo, index hi) {
    for (index i = lo; i <= hi; ++i) add(std::abs(b(i).real()));
  }
  void im(zview b, index lo, index hi) {
    for (index i = lo; i <= hi; ++i) add(std::abs(b(i).imag()));
  }
  void both(zview b, index lo, index hi) {
    re(b, lo, hi);
    im(b, lo, hi);
  }
  void add(double v) { m_ = std::max(m_, v); }
  double value() const { return m_; }

 private:
  double m_ = -std::numeric_limits<double>::max();
};

// co(i) = (bin i)/r^i, i = 1..nco, for a real or complex co.
template <class T>
void taylor_coefs(int nco, zview b, double r, eqa::view<T, 1> co) {
  const double ri = 1.0 / r;
  double rp = 1.0;
  for (int i = 1; i <= nco; ++i) {
    rp = rp * ri;
    if constexpr (std::is_same_v<T, double>) {
      co(i) = rp * b(i).real();
    } else {
      co(i) = rp * b(i);
    }
  }
}

// co(i) = (bin i)/r^i, i = 0..nco; co(0) is bin 0 unscaled.
template <class T>
void taylor0_coefs(int nco, zview b, double r, eqa::view<T, 1> co) {
  const double ri = 1.0 / r;
  double rp = 1.0;
  for (int i = 0; i <= nco; ++i) {
    if constexpr (std::is_same_v<T, double>) {
      co(i) = rp * b(i).real();
    } else {
      co(i) = rp * b(i);
    }
    rp = rp * ri;
  }
}

// c(i) = (bin (i + nf) mod nf)/r^i, i = lco..nco, handed to put(i, c).
template <class Put>
void laurent_coefs(int nf, int lco, int nco, zview b, double r, Put put) {
  const double ri = 1.0 / r;
  double rp = eqa::ipow(r, -lco);
  for (int i = lco; i <= nco; ++i) {
    const index m = (index{i} + nf) % nf;
    put(i, rp * b(m));
    rp = rp * ri;
  }
}

// Denominator: kept coefficients on the positive side 0..nco and the negative side
// nf+lco..nf-1, real parts only or both parts.
double laurent_kept(int nf, int lco, int nco, zview b, bool both) {
  maxabs s;
  if (both) {
    s.both(b, 0, nco);
    s.both(b, index{nf} + lco, nf - 1);
  } else {
    s.re(b, 0, nco);
    s.re(b, index{nf} + lco, nf - 1);
  }
  return s.value();
}

void tay0_reset_notice() { std::cout << " In tay0_reset; deprecated routine; use lau_reset and add 0 arg\n"; }

}  // namespace

// ---- Taylor without constant term ------------------------------------------------------------
void tay_reset(int nf, int nco, zview zzf, double r, eqa::view<double, 1> co) {
  transform("tay_reset", nf, nco, zzf);
  taylor_coefs(nco, zzf, r, co);
}
void tay_resetx(int nf, int nco, zview zzf, double r, eqa::view<double, 1> co, double& norm) {
  transform("tay_reset", nf, nco, zzf);
  taylor_coefs(nco, zzf, r, co);
  const index tail = index{nf} - nco;
  maxabs s, e;
  s.re(zzf, 1, nco);
  e.im(zzf, 0, nco);
  e.add(std::abs(zzf(0).real()));
  e.both(zzf, tail, nf - 1);
  norm = e.value() / s.value();
}
void ctay_reset(int nf, int nco, zview zzf, double r, eqa::view<dpc, 1> co) {
  transform("tay_reset", nf, nco, zzf);
  taylor_coefs(nco, zzf, r, co);
}
void ctay_resetx(int nf, int nco, zview zzf, double r, eqa::view<dpc, 1> co, double& norm) {
  transform("tay_reset", nf, nco, zzf);
  taylor_coefs(nco, zzf, r, co);
  maxabs s, e;
  s.both(zzf, 1, nco);
  e.both(zzf, 0, 0);
  e.both(zzf, index{nf} - nco, nf - 1);
  norm = e.value() / s.value();
}

// ---- Taylor with constant term (deprecated) --------------------------------------------------
void tay0_reset(int nf, int nco, zview zzf, double r, eqa::view<double, 1> co) {
  tay0_reset_notice();
  transform("tay0_reset", nf, nco, zzf);
  taylor0_coefs(nco, zzf, r, co);
}
void tay0_resetx(int nf, int nco, zview zzf, double r, eqa::view<double, 1> co, double& norm) {
  tay0_reset_notice();
  transform("tay0_reset", nf, nco, zzf);
  taylor0_coefs(nco, zzf, r, co);
  maxabs s, e;
  s.re(zzf, 0, nco);
  e.im(zzf, 0, nco);
  e.both(zzf, index{nf} - nco, nf - 1);
  norm = e.value() / s.value();
}
void ctay0_reset(int nf, int nco, zview zzf, double r, eqa::view<dpc, 1> co) {
  tay0_reset_notice();
  transform("tay0_reset", nf, nco, zzf);
  taylor0_coefs(nco, zzf, r, co);
}
void ctay0_resetx(int nf, int nco, zview zzf, double r, eqa::view<dpc, 1> co, double& norm) {
  tay0_reset_notice();
  transform("tay0_reset", nf, nco, zzf);
  taylor0_coefs(nco, zzf, r, co);
  maxabs s, e;
  s.both(zzf, 0, nco);
  e.both(zzf, index{nf} - nco, nf - 1);
  norm = e.value() / s.value();
}

// ---- Laurent ---------------------------------------------------------------------------------
void lau_reset(int nf, int lco, int nco, zview zzf, double r, eqa::view<double, 1> co) {
  transform_laurent(nf, lco, nco, zzf);
  laurent_coefs(nf, lco, nco, zzf, r, [&](int i, dpc c) { co(i) = c.real(); });
}
void lau_resetx(int nf, int lco, int nco, zview zzf, double r, eqa::view<double, 1> co, double& norm) {
  transform_laurent(nf, lco, nco, zzf);
  laurent_coefs(nf, lco, nco, zzf, r, [&](int i, dpc c) { co(i) = c.real(); });
  const double s = laurent_kept(nf, lco, nco, zzf, false);
  maxabs e;
  e.im(zzf, 0, nco);
  e.im(zzf, index{nf} - nco, nf - 1);
  e.re(zzf, index{nf} - nco, index{nf} + std::min(0, lco) - 1);
  norm = e.value() / s;
}
void clau_reset(int nf, int lco, int nco, zview zzf, double r, eqa::view<dpc, 1> co) {
  transform_laurent(nf, lco, nco, zzf);
  laurent_coefs(nf, lco, nco, zzf, r, [&](int i, dpc c) { co(i) = c; });
}
void clau_resetx(int nf, int lco, int nco, zview zzf, double r, eqa::view<dpc, 1> co, double& norm) {
  transform_laurent(nf, lco, nco, zzf);
  laurent_coefs(nf, lco, nco, zzf, r, [&](int i, dpc c) { co(i) = c; });
  const double s = laurent_kept(nf, lco, nco, zzf, true);
  maxabs e;
  e.both(zzf, index{nf} - nco, index{nf} + std::min(0, lco) - 1);
  norm = e.value() / s;
}
void lau2_reset(int nf, int lco, int nco, zview zzf, double r, eqa::view<double, 1> rco,
                eqa::view<double, 1> qco) {
  transform_laurent(nf, lco, nco, zzf);
  laurent_coefs(nf, lco, nco, zzf, r, [&](int i, dpc c) {
    rco(i) = c.real();
    qco(i) = c.imag();
  });
}
void lau2_resetx(int nf, int lco, int nco, zview zzf, double r, eqa::view<double, 1> rco,
                 eqa::view<double, 1> qco, double& norm) {
  transform_laurent(nf, lco, nco, zzf);
  laurent_coefs(nf, lco, nco, zzf, r, [&](int i, dpc c) {
    rco(i) = c.real();
    qco(i) = c.imag();
  });
  const double s = laurent_kept(nf, lco, nco, zzf, true);
  maxabs e;
  e.both(zzf, index{nf} - nco, index{nf} + std::min(0, lco) - 1);
  norm = e.value() / s;
}

}  // namespace plau
