// Moebius maps through three anchor points, applied to plane and sphere points.
#include <cmath>
#include <complex>

#include "eqa_stop.h"
#include "peuc.h"

namespace peuc {

namespace {

using cd = std::complex<double>;

bool same_point(cd za, bool infa, cd zb, bool infb) {
  if (infa || infb) return infa && infb;
  return za == zb;
}

}  // namespace

// With z10 = z1 - z0, z21 = z2 - z1, z02 = z0 - z2, the map is
// w = k*(z - z0)/(z - z2) with k = -z21/z10 (so that w(z1) = 1), scaled to unit determinant;
// the square root fixes that scale for aa (aa-first) or for cc (cc-first), and an anchor at
// infinity drops its factor.
void zsetmobius(cd z0, bool infz0, cd z1, bool infz1, cd z2, bool infz2, cd& aa, cd& bb, cd& cc, cd& dd) {
  if (same_point(z0, infz0, z1, infz1) || same_point(z0, infz0, z2, infz2) ||
      same_point(z1, infz1, z2, infz2))
    eqa::stop("In setmobius; anchor points must be distinct");
  const cd z10 = z1 - z0, z21 = z2 - z1, z02 = z0 - z2;
  if (infz2 || (!infz0 && std::abs(z2) > std::abs(z0))) {
    if (infz1)
      aa = 1.0 / std::sqrt(z02);
    else if (infz2)
      aa = 1.0 / std::sqrt(z10);
    else
      aa = std::sqrt(-z21 / (z10 * z02));
    bb = -aa * z0;
    if (infz1) {
      cc = aa;
      dd = -aa * z2;
    } else if (infz2) {
      cc = 0.0;
      dd = aa * z10;
    } else {
      const cd q = z10 / z21;
      cc = -aa * q;
      dd = aa * (q * z2);
    }
  } else {
    if (infz0)
      cc = 1.0 / std::sqrt(z21);
    else if (infz1)
      cc = 1.0 / std::sqrt(z02);
    else
      cc = std::sqrt(-z10 / (z21 * z02));
    dd = -cc * z2;
    if (infz0) {
      aa = 0.0;
      bb = -cc * z21;
    } else if (infz1) {
      aa = cc;
      bb = -cc * z0;
    } else {
      const cd q = z21 / z10;
      aa = -cc * q;
      bb = cc * (q * z0);
    }
  }
}

void setmobius(const std::array<double, 3>& xc0, const std::array<double, 3>& xc1,
               const std::array<double, 3>& xc2, cd& aa, cd& bb, cd& cc, cd& dd) {
  cd z0, z1, z2;
  bool infz0, infz1, infz2;
  ctoz(xc0, z0, infz0);
  ctoz(xc1, z1, infz1);
  ctoz(xc2, z2, infz2);
  zsetmobius(z0, infz0, z1, infz1, z2, infz2, aa, bb, cc, dd);
}

void zmobius(cd aa, cd bb, cd cc, cd dd, cd z, bool infz, cd& w, bool& infw) {
  w = 0.0;
  infw = false;
  cd top, bot;
  if (infz) {
    top = aa;
    bot = cc;
  } else {
    top = aa * z + bb;
    bot = cc * z + dd;
  }
  if (std::abs(bot) == 0.0)
    infw = true;
  else
    w = top / bot;
}

void cmobius(cd aa, cd bb, cd cc, cd dd, const std::array<double, 3>& vz, std::array<double, 3>& vw) {
  cd z, w;
  bool infz, infw;
  ctoz(vz, z, infz);
  zmobius(aa, bb, cc, dd, z, infz, w, infw);
  ztoc(w, infw, vw);
}

void zmobiusi(cd aa, cd bb, cd cc, cd dd, cd zz, bool infz, cd& zw, bool& infw) {
  const cd ad_bc = aa * dd - bb * cc;
  if (ad_bc == 0.0) eqa::stop("In mobiusi; degenerate map with determinant zero");
  const cd d = 1.0 / ad_bc;
  zmobius(dd * d, -bb * d, -cc * d, aa * d, zz, infz, zw, infw);
}

}  // namespace peuc
