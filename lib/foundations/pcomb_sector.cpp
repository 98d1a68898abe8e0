// Sector vectors of the unit sphere with their weights, the symmetries that map a sector onto the
// others, and primality by trial division.
#include <cmath>
#include <limits>
#include <vector>

#include "eqa_power.h"
#include "eqa_stop.h"
#include "pcomb.h"

namespace pcomb {

using pkind::dpi_t;

namespace {

// The tables of the enumeration in progress, from its first item to its last.
struct sector_tables {
  bool live = false;
  int m = 0, n = 0;
  std::vector<double> node, weight;  // (1:n)
  std::vector<int> run, product;     // (1:m-1): run lengths of iv, products of their factorials
};
sector_tables sector;

void free_sector_tables() { sector = sector_tables(); }

void start_sector_tables(int m, int n) {
  free_sector_tables();
  sector.live = true;
  sector.m = m;
  sector.n = n;
  sector.node.resize(static_cast<std::size_t>(n) + 1);
  sector.weight.resize(sector.node.size());
  for (int j = 1; j <= n; ++j) {
    // Midpoints of n equal steps of [0, pi/2]; t = tan(theta/2) with dt/dtheta = 1/(1 + cos theta).
    const double theta = ((j - 0.5) * 1.5707963267948966) / n;
    sector.node[j] = std::tan(theta * 0.5);
    sector.weight[j] = 1.5707963267948966 / ((std::cos(theta) + 1.0) * n);
  }
  sector.run.resize(static_cast<std::size_t>(m));
  sector.product.resize(sector.run.size());
  sector.product[0] = 1;
  for (int i = 1; i <= m - 1; ++i) {
    sector.run[i] = i;
    sector.product[i] = sector.product[i - 1] * i;
  }
}

}  // namespace

void next_sectorvector(int m, int n, eqa::view<int, 1> iv, eqa::view<double, 1> xv, double& ws) {
  bool& flag = pcomb::flag();
  if (m < 2 || n < 1) eqa::stop("In next_sectorvector; m<2 or n<1");
  if (m > 13) eqa::stop("In next_sectorvector; m>13 too large for the multiplicity products");
  std::vector<int>& run = sector.run;
  std::vector<int>& product = sector.product;
  if (flag) {
    start_sector_tables(m, n);
    for (int i = 1; i <= m - 1; ++i) iv(i) = 1;
    flag = false;
  } else {
    if (!sector.live) eqa::stop("In next_sectorvector; no enumeration in progress");
    if (m != sector.m || n != sector.n)
      eqa::stop("In next_sectorvector; m or n changed during the enumeration");
    for (int i = 1; i <= m - 1; ++i)
      if (iv(i) < 1 || iv(i) > n) eqa::stop("In next_sectorvector; iv is outside 1..n");
    if (iv(m - 1) == n) {  // the last item has been given
      flag = true;
      free_sector_tables();
      return;
    }
    // Each entry stays at most its predecessor; an entry that would pass it carries into it.
    int i = m - 1;
    for (;;) {
      iv(i) = iv(i) + 1;
      if (i == 1) break;
      if (iv(i) > iv(i - 1)) {
        --i;
        continue;
      }
      if (iv(i) == iv(i - 1)) {
        run[i] = run[i - 1] + 1;
        product[i] = run[i] * product[i - 1];
      }
      break;
    }
    for (int l = i + 1; l <= m - 1; ++l) {
      iv(l) = 1;
      run[l] = l - i;
      product[l] = product[l - 1] * run[l];
    }
  }
  // The point (node(iv(1)), ..., node(iv(m-1)), 1) of the face x_m = 1, projected onto the
  // sphere; 1/s^m is the area element of the central projection.
  xv(m) = 1.0;
  ws = 1.0;
  for (int i = 1; i <= m - 1; ++i) {
    xv(i) = sector.node[iv(i)];
    ws = ws * sector.weight[iv(i)];
  }
  double s2 = 0.0;
  for (int i = 1; i <= m; ++i) s2 = s2 + xv(i) * xv(i);
  const double s = std::sqrt(s2);
  for (int i = 1; i <= m; ++i) xv(i) = xv(i) / s;
  ws = ws / (static_cast<double>(product[m - 1]) * eqa::ipow(s, m));
}

void count_sectorvector(int m, int n, int& count) {
  const dpi_t top = dpi_t(n) + m - 2;
  if (top > std::numeric_limits<int>::max())
    eqa::stop("In count_sectorvector; numbers are becoming too large");
  // binomial4 refuses every negative n and every m below -1 alike, so -1 and -2 stand for them:
  // m - 1 is not formed for m = INT_MIN, nor is a top below the 4-byte range narrowed.
  count = binomial4(top < 0 ? -1 : static_cast<int>(top), m < 0 ? -2 : m - 1);
}

void sectormixers(int m, int nperm, int nbin, eqa::view<int, 2> perms, eqa::view<int, 2> bins) {
  if (m > 10 || m < 2) eqa::stop("in sectormixers; m is outside the reasonable range");
  if (factorial4(m) != nperm) eqa::stop("In sectormixers; nperm is not consistent with m");
  if ((1 << m) != nbin) eqa::stop("In sectormixers; nbin is not consistent with m");
  if (perms.extent(1) != m || perms.extent(2) != nperm || bins.extent(1) != m || bins.extent(2) != nbin)
    eqa::stop("In sectormixers; perms or bins has the wrong extent");
  perms = perms.rebased({1, 1});
  bins = bins.rebased({1, 1});
  bool& flag = pcomb::flag();
  std::vector<int> store(static_cast<std::size_t>(m));
  const eqa::view<int, 1> work(store.data(), eqa::bounds(m));
  flag = true;
  for (int k = 1; k <= giga; ++k) {
    next_signs(work);
    if (flag) break;
    bins.section<2>(k).assign(work);
  }
  // flag is true again: the permutations start afresh.
  for (int k = 1; k <= giga; ++k) {
    next_perm1(work);
    if (flag) break;
    perms.section<2>(k).assign(work);
  }
  flag = false;
}

namespace {

// Trial division by 2, 3 and 6i -+ 1 for 6i - 1 <= k = floor(sqrt(m)).  The square root of m + 1/2
// in the real type R only starts k: it is corrected to k^2 <= m < (k+1)^2 exactly.
template <class R, class I>
bool trial_division(I m) {
  if (m == 5 || m < 4) return true;
  if (m % 2 == 0 || m % 3 == 0) return false;
  const R r = std::sqrt(static_cast<R>(m) + R(0.5));
  using U = unsigned __int128;
  dpi_t k = static_cast<dpi_t>(r);
  while (U(k) * U(k) > U(m)) --k;
  while (U(k + 1) * U(k + 1) <= U(m)) ++k;
  for (dpi_t i = 1; i <= (k + 1) / 6; ++i)
    if (m % (6 * i - 1) == 0 || m % (6 * i + 1) == 0) return false;
  return true;
}

}  // namespace

void qprime(int m, bool& prime) { prime = trial_division<float>(m); }

void qprime_d(dpi_t mm, bool& prime) { prime = trial_division<double>(mm); }

}  // namespace pcomb
