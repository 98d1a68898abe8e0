// Point lookup on the cube panels: panel coordinates to the sphere and back.
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <utility>

#include "cugen.h"
#include "cugen_internal.h"
#include "cutable.h"
#include "eqa_scale.h"
#include "eqa_stop.h"
#include "pbend.h"
#include "pbint.h"
#include "pmat.h"

namespace cugen {

namespace {

using vec3 = std::array<double, 3>;
// A 3x2 Jacobian by columns: j[i + 3*k] is element (i+1, k+1).
using jac32 = std::array<double, 6>;

// Newton steps of xctoxm, the residual length that ends them (1e-8 in single precision, widened)
// and the damping of each step.
constexpr int nit = 10;
constexpr double cnorm = 9.99999993922529e-09;
constexpr std::array<double, nit> urc = {0.1, 0.2, 0.4, 1, 1, 1, 1, 1, 1, 1};

// Beyond |xm(k)| = 2 the cell's stencil would reach further below the triangle than the four
// reflection passes of imagev can bring back for some tables curead accepts (n = 10, norh = 10);
// within it every stencil point folds, for every n >= 10 and norh <= 10.
constexpr double xm_limit = 2;

// The 3x3 matrix m(:, :) (a view indexed from 1) applied to v; sums from zero in increasing column.
vec3 mat_vec(eqa::view<const double, 2> m, const vec3& v) {
  vec3 y;
  for (int i = 0; i < 3; ++i) {
    double s = 0;
    for (int j = 0; j < 3; ++j) s = s + m(i + 1, j + 1) * v[static_cast<std::size_t>(j)];
    y[static_cast<std::size_t>(i)] = s;
  }
  return y;
}

// xc and both columns of xcd rotated by m.
void rotate(eqa::view<const double, 2> m, vec3& xc, jac32& xcd) {
  xc = mat_vec(m, xc);
  for (int k = 0; k < 2; ++k) {
    const vec3 c = mat_vec(m, {xcd[3 * k], xcd[3 * k + 1], xcd[3 * k + 2]});
    for (int i = 0; i < 3; ++i) xcd[static_cast<std::size_t>(3 * k + i)] = c[static_cast<std::size_t>(i)];
  }
}

// Lengths are taken of v scaled by 2^-e, e = length_scale(v): 0 while the largest component lies
// in [2^-500, 2^500], where the plain sum of squares is safe; otherwise the exponent that brings
// the largest component into [0.5, 1), so that no square overflows or underflows.  The scaling is
// exact wherever the plain sum is safe, so what is computed from it is bit for bit what the
// unscaled v would give.
int length_scale(const vec3& v) {
  return eqa::square_scale(std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])}));
}

void check_table(const cutable::map_table& t, const char* message) {
  if (!t.xcs.allocated()) eqa::stop(message);
}

// xmtoxc with the Jacobian in a small array: interpolate the folded grid, blend in the vertex
// form, normalise, unfold.
void lookup(const std::array<double, 2>& xm, vec3& xc, jac32& xcd, int ipan) {
  const cutable::map_table& t = cutable::table();
  check_table(t, "In xmtoxc; no map table");
  if (ipan < 1 || ipan > 6) eqa::stop("In xmtoxc; ipan out of range");
  if (!std::isfinite(xm[0]) || !std::isfinite(xm[1])) eqa::stop("In xmtoxc; xm not finite");
  if (std::fabs(xm[0]) > xm_limit || std::fabs(xm[1]) > xm_limit) eqa::stop("In xmtoxc; xm out of range");

  // Fold into xmt(2) <= xmt(1) <= 0, for a point of the panel -1 <= xmt(2) (strict tests: 0 and
  // the diagonal are not folded).
  std::array<double, 2> xmt = xm;
  const bool kx = xmt[0] > 0;
  if (kx) xmt[0] = -xmt[0];
  const bool ky = xmt[1] > 0;
  if (ky) xmt[1] = -xmt[1];
  const bool kd = xmt[1] > xmt[0];
  if (kd) std::swap(xmt[0], xmt[1]);

  // Face coordinates of the fundamental triangle, cube vertex at the origin.
  const double x = (xmt[0] + 1) * 0.5;
  const double y = (xmt[1] + 1) * 0.5;
  const double rr = y * y + x * x;
  const double r = std::sqrt(rr);

  // Cell and fractions.
  const double dx = t.dx;
  double rx = x / dx, ry = y / dx;
  const int ix = static_cast<int>(std::floor(rx));
  const int iy = static_cast<int>(std::floor(ry));
  rx = rx - ix;
  ry = ry - iy;
  const cutable::lookup_work_views w = cutable::lookup_work();
  const int norhp = t.norhp, norpp = t.norpp, n = t.n;
  pbint::getsplintd(norhp, rx, w.wx, w.wxd);
  pbint::getsplintd(norhp, ry, w.wy, w.wyd);

  // Tensor-product interpolation over norpp x norpp grid points, each read at its folded index and
  // reflected back into place: along x into the rows liney (values) and lineg (x-derivatives),
  // then along y.  The work rows are contiguous arrays of the table: (c, i) at [(c-1) + 3*(i-1)].
  double* const linex = w.linex.data();
  double* const liney = w.liney.data();
  double* const lineg = w.lineg.data();
  const double* const wx = w.wx.data();
  const double* const wxd = w.wxd.data();
  const double* const wy = w.wy.data();
  const double* const wyd = w.wyd.data();
  for (int j = 0; j < norpp; ++j) {
    for (int i = 0; i < norpp; ++i) {
      int jx = ix - norhp + 1 + i, jy = iy - norhp + 1 + j;
      detail::matrix3 mat;
      if (!detail::try_imagev(n, jx, jy, mat)) {
        eqa::array<double, 2> m(3, 3);
        jx = ix - norhp + 1 + i;
        jy = iy - norhp + 1 + j;
        imagev(n, jx, jy, m);  // stops with its own message
      }
      const vec3 v = detail::apply(mat, &t.xcs(1, jx, jy));
      for (int c = 0; c < 3; ++c) linex[c + 3 * i] = v[static_cast<std::size_t>(c)];
    }
    for (int c = 0; c < 3; ++c) {
      double sv = 0, sd = 0;
      for (int i = 0; i < norpp; ++i) {
        sv = sv + linex[c + 3 * i] * wx[i];
        sd = sd + linex[c + 3 * i] * wxd[i];
      }
      liney[c + 3 * j] = sv;
      lineg[c + 3 * j] = sd / dx;
    }
  }
  for (int c = 0; c < 3; ++c) {
    double sv = 0, sx = 0, sy = 0;
    for (int j = 0; j < norpp; ++j) {
      sv = sv + liney[c + 3 * j] * wy[j];
      sx = sx + lineg[c + 3 * j] * wy[j];
      sy = sy + liney[c + 3 * j] * wyd[j];
    }
    xc[static_cast<std::size_t>(c)] = sv;
    xcd[static_cast<std::size_t>(c)] = sx;
    xcd[static_cast<std::size_t>(c + 3)] = sy / dx;
  }

  // Vertex zone: blend with the analytic form xca = (R cos(theta), R sin(theta), 1), where the
  // triangle's 45-degree corner opens to 60 degrees (theta = phi/gammac) and R = gammac*kay*r^p.
  // At the vertex itself the interpolated values stand.
  if (r < t.rb && r != 0) {
    const double gammac = t.gammac, p = t.p, rb = t.rb;
    const double theta = std::atan2(y, x) / gammac;
    const double big_r = std::pow(r, p) * (gammac * t.kay);
    const double ct = std::cos(theta), st = std::sin(theta);
    const vec3 xca = {big_r * ct, big_r * st, 1};
    const double dtheta[2] = {-y / (rr * gammac), x / (rr * gammac)};
    const double dbig_r[2] = {x * p * big_r / rr, y * p * big_r / rr};
    jac32 xcad{};
    for (int k = 0; k < 2; ++k) {
      xcad[static_cast<std::size_t>(3 * k)] = ct * dbig_r[k] - big_r * st * dtheta[k];
      xcad[static_cast<std::size_t>(3 * k + 1)] = big_r * ct * dtheta[k] + st * dbig_r[k];
      xcad[static_cast<std::size_t>(3 * k + 2)] = 0;
    }
    const double s = (2 * r - rb) / rb;
    double wb, wbd;
    pbend::wbendd(s, wb, wbd);
    const double wa = 1 - wb;
    const double dwb[2] = {2 * x * wbd / (r * rb), 2 * y * wbd / (r * rb)};
    for (std::size_t e = 0; e < 6; ++e) xcd[e] = wb * xcd[e] + wa * xcad[e];
    for (std::size_t i = 0; i < 3; ++i) {
      const double d = xc[i] - xca[i];
      xcd[i] = xcd[i] + d * dwb[0];
      xcd[i + 3] = xcd[i + 3] + d * dwb[1];
      xc[i] = wb * xc[i] + wa * xca[i];
    }
  }

  // Onto the sphere: the derivative of v/|v| is (v' - (u.v')u)/|v| with u = v/|v|, so each column
  // is made tangent and divided by the former length (1 up to the interpolation error outside
  // the vertex zone, up to |xca| = sqrt(1 + R^2), about 1.018, inside it; the length is taken
  // after a scaling by a power of two, as in xctoxm).  The factor 0.5 turns face into panel
  // coordinates.
  if (const int e = length_scale(xc); e != 0) {
    for (double& c : xc) c = std::ldexp(c, -e);
    for (double& c : xcd) c = std::ldexp(c, -e);
  }
  const double len = std::sqrt(xc[0] * xc[0] + xc[1] * xc[1] + xc[2] * xc[2]);
  for (double& c : xc) c = c / len;
  for (std::size_t k = 0; k < 2; ++k) {
    const double dot = xc[0] * xcd[3 * k] + xc[1] * xcd[3 * k + 1] + xc[2] * xcd[3 * k + 2];
    for (std::size_t i = 0; i < 3; ++i) xcd[3 * k + i] = (xcd[3 * k + i] - dot * xc[i]) / len;
  }
  for (double& e : xcd) e = 0.5 * e;

  // Unfold: the diagonal swap, into the face-normal frame, the sign folds, onto the panel.
  if (kd) {
    rotate(t.rotd, xc, xcd);
    for (std::size_t i = 0; i < 3; ++i) std::swap(xcd[i], xcd[i + 3]);
  }
  rotate(t.rote, xc, xcd);
  if (ky) {
    rotate(t.roty, xc, xcd);
    for (std::size_t i = 3; i < 6; ++i) xcd[i] = -xcd[i];
  }
  if (kx) {
    rotate(t.rotx, xc, xcd);
    for (std::size_t i = 0; i < 3; ++i) xcd[i] = -xcd[i];
  }
  rotate(t.rotpan.v().section<3>(ipan), xc, xcd);
}

}  // namespace

void xmtoxc(const std::array<double, 2>& xm, std::array<double, 3>& xc, eqa::view<double, 2> xcd, int ipan) {
  jac32 j;
  lookup(xm, xc, j, ipan);
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i) xcd(i, k) = j[static_cast<std::size_t>(i - 1 + 3 * (k - 1))];
}

void xctoxm(const std::array<double, 3>& xc, std::array<double, 2>& xm, eqa::view<double, 2> xmd, int& ipan) {
  const cutable::map_table& t = cutable::table();
  check_table(t, "In xctoxm; no map table");
  if (!std::isfinite(xc[0]) || !std::isfinite(xc[1]) || !std::isfinite(xc[2]))
    eqa::stop("In xctoxm; xc not finite");
  if (xc[0] == 0 && xc[1] == 0 && xc[2] == 0) eqa::stop("In xctoxm; xc has zero length");
  // xct = xc/|xc|, the length taken without overflow or underflow.
  const int e = length_scale(xc);
  vec3 xct;
  for (std::size_t i = 0; i < 3; ++i) xct[i] = std::ldexp(xc[i], -e);
  const double len = std::sqrt(xct[0] * xct[0] + xct[1] * xct[1] + xct[2] * xct[2]);
  for (double& c : xct) c = c / len;

  // The panel of the largest signed component, the first of equal maxima winning.
  const std::array<double, 6> ax = {xc[0], xc[1], -xc[0], -xc[1], xc[2], -xc[2]};
  ipan = 1;
  for (int k = 2; k <= 6; ++k)
    if (ax[static_cast<std::size_t>(k - 1)] > ax[static_cast<std::size_t>(ipan - 1)]) ipan = k;

  // Move the point to panel 5 (local axes +y and -x, normal +z): rot = rotpan(5) rotpan(ipan)^T.
  std::array<double, 9> rot_store;
  const eqa::view<double, 2> rot(rot_store.data(), eqa::bounds(3), eqa::bounds(3));
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s = s + t.rotpan(i, k, 5) * t.rotpan(j, k, ipan);
      rot(i, j) = s;
    }
  xct = mat_vec(rot, xct);

  // Fold into the quadrant xm <= 0 of panel 5.
  const bool kx = xct[1] > 0;
  if (kx) xct[1] = -xct[1];
  const bool ky = xct[0] < 0;
  if (ky) xct[0] = -xct[0];

  // Gnomonic first guess.
  std::array<double, 2> xmt = {std::max(xct[1] / xct[2], -1.0), std::max(0 - xct[0] / xct[2], -1.0)};

  // At the cube vertex the Jacobian vanishes: no Newton step.
  if (xmt[0] == -1 && xmt[1] == -1) {
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) xmd(i, j) = 0;
    if (kx) xmt[0] = -xmt[0];
    if (ky) xmt[1] = -xmt[1];
    xm = xmt;
    return;
  }

  // Damped Newton steps.  The residual is measured before the pass's step, so a converged pass
  // still applies its step, and g holds the inverse Jacobian of the last point evaluated.
  std::array<double, 6> g{};  // (1:2, 1:3) by columns: g[i + 2*j]
  std::array<double, 4> gco_store;
  const eqa::view<double, 2> gco(gco_store.data(), eqa::bounds(2), eqa::bounds(2));
  bool converged = false;
  for (int it = 1; it <= nit; ++it) {
    vec3 xca;
    jac32 xcd;
    lookup(xmt, xca, xcd, 5);
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        double s = 0;
        for (int k = 0; k < 3; ++k)
          s = s + xcd[static_cast<std::size_t>(k + 3 * i)] * xcd[static_cast<std::size_t>(k + 3 * j)];
        gco(i + 1, j + 1) = s;
      }
    pmat::inv(gco);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 2; ++i) {
        double s = 0;
        for (int k = 0; k < 2; ++k) s = s + gco(i + 1, k + 1) * xcd[static_cast<std::size_t>(j + 3 * k)];
        g[static_cast<std::size_t>(i + 2 * j)] = s;
      }
    vec3 res;
    for (std::size_t i = 0; i < 3; ++i) res[i] = xca[i] - xct[i];
    const double norm = std::sqrt(res[0] * res[0] + res[1] * res[1] + res[2] * res[2]);
    for (std::size_t i = 0; i < 2; ++i) {
      double s = 0;
      for (std::size_t j = 0; j < 3; ++j) s = s + g[i + 2 * j] * res[j];
      xmt[i] = xmt[i] - urc[static_cast<std::size_t>(it - 1)] * s;
    }
    if (norm <= cnorm) {
      converged = true;
      break;
    }
  }
  if (!converged) std::cout << "In xctoxm; possible convergence problem in Newton its.\n";

  // Unfold the signs (rows: the xm component; columns: the xct component), then back to the
  // caller's frame.
  if (kx) {
    xmt[0] = -xmt[0];
    for (std::size_t j = 0; j < 3; ++j) g[2 * j] = -g[2 * j];
  }
  if (ky) {
    xmt[1] = -xmt[1];
    for (std::size_t j = 0; j < 3; ++j) g[1 + 2 * j] = -g[1 + 2 * j];
  }
  if (kx)
    for (std::size_t i = 0; i < 2; ++i) g[i + 2] = -g[i + 2];
  if (ky)
    for (std::size_t i = 0; i < 2; ++i) g[i] = -g[i];
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 2; ++i) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s = s + g[static_cast<std::size_t>(i - 1 + 2 * (k - 1))] * rot(k, j);
      xmd(i, j) = s;
    }
  xm = xmt;
}

void xmtoxc_s(const std::array<float, 2>& xm_s, std::array<float, 3>& xc_s, eqa::view<float, 2> xcd_s,
              int ipan) {
  const std::array<double, 2> xm = {xm_s[0], xm_s[1]};
  std::array<double, 3> xc;
  jac32 j;
  lookup(xm, xc, j, ipan);
  for (std::size_t i = 0; i < 3; ++i) xc_s[i] = static_cast<float>(xc[i]);
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i)
      xcd_s(i, k) = static_cast<float>(j[static_cast<std::size_t>(i - 1 + 3 * (k - 1))]);
}

void xctoxm_s(const std::array<float, 3>& xc_s, std::array<float, 2>& xm_s, eqa::view<float, 2> xmd_s,
              int& ipan) {
  const std::array<double, 3> xc = {xc_s[0], xc_s[1], xc_s[2]};
  std::array<double, 2> xm;
  std::array<double, 6> store;
  const eqa::view<double, 2> xmd(store.data(), eqa::bounds(2), eqa::bounds(3));
  xctoxm(xc, xm, xmd, ipan);
  for (std::size_t i = 0; i < 2; ++i) xm_s[i] = static_cast<float>(xm[i]);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 2; ++i) xmd_s(i, j) = static_cast<float>(xmd(i, j));
}

}  // namespace cugen
