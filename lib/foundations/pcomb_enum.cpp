// Enumerators of small combinatorial objects, and the module's enumeration flag.
#include <algorithm>
#include <iostream>
#include <limits>

#include "eqa_stop.h"
#include "pcomb.h"

namespace pcomb {

using pkind::dpi_t;

namespace {

bool enumeration_flag = true;

// x + 1 with 4-byte wrap-around.  The enumerators only step values that are below their
// documented maximum; an array changed by the caller between calls to hold larger values then
// walks on without ever making a signed overflow.
int succ(int x) { return static_cast<int>(static_cast<unsigned>(x) + 1u); }

// A rank formed in 8 bytes, as a 4-byte index; stops when it does not fit (only arrays that are
// not objects of the enumeration can make such a rank).
int index_or_stop(dpi_t k, const char* msg) {
  if (k < std::numeric_limits<int>::min() || k > std::numeric_limits<int>::max()) eqa::stop(msg);
  return static_cast<int>(k);
}

// One lexicographic step of b(1:n); false (b unchanged) when b is the last arrangement.  Strict
// comparisons, so that repeated values (which the enumeration itself never produces) step through
// the distinct arrangements and come to an end.
bool step_perm(int n, eqa::view<int, 1> b) {
  int i = n - 1;
  while (i >= 1 && !(b(i) < b(i + 1))) --i;
  if (i < 1) return false;
  int j = n;
  while (!(b(j) > b(i))) --j;
  std::swap(b(i), b(j));
  for (int lo = i + 1, hi = n; lo < hi; ++lo, --hi) std::swap(b(lo), b(hi));
  return true;
}

// The subsets of next_comb on the values first..first+nc-1.
void comb_step(int nc, int n, eqa::view<int, 1> comb, int first) {
  bool& flag = enumeration_flag;
  if (n >= 1 && n > nc) {  // no n-subset exists
    flag = true;
    return;
  }
  if (flag) {
    for (int i = 1; i <= n; ++i) comb(i) = first + i - 1;
    flag = false;
    return;
  }
  const dpi_t top = dpi_t(nc) + first - 1;  // the largest value
  for (int i = n; i >= 1; --i) {
    if (dpi_t(comb(i)) + n - i != top) {
      comb(i) = succ(comb(i));
      for (int j = i + 1; j <= n; ++j) comb(j) = succ(comb(j - 1));
      return;
    }
  }
  flag = true;
}

void perm_step(int n, eqa::view<int, 1> b, int first) {
  bool& flag = enumeration_flag;
  if (flag) {
    for (int i = 1; i <= n; ++i) b(i) = first + i - 1;
    flag = false;
    return;
  }
  if (!step_perm(n, b)) flag = true;
}

}  // namespace

bool& flag() { return enumeration_flag; }

void next_bins(eqa::view<int, 1> bin) {
  bool& flag = enumeration_flag;
  const int n = static_cast<int>(bin.extent(1));
  if (n <= 0) {
    flag = true;
    return;
  }
  if (flag) {
    for (int i = 1; i <= n; ++i) bin(i) = 0;
    flag = false;
    return;
  }
  for (int i = 1; i <= n; ++i) {
    if (bin(i) != 1) {
      bin(i) = 1;
      for (int j = 1; j < i; ++j) bin(j) = 0;
      return;
    }
  }
  flag = true;
}

void next_bin(int n, eqa::view<int, 1> bin) {
  std::cout << "IN NEXT_BIN; REPLACE BY SIMPLER NEXT_BINS WITH SIMPLER ARG LIST\n";
  next_bins(bin.sub(1, 1, n));
}

void next_signs(eqa::view<int, 1> s) {
  bool& flag = enumeration_flag;
  const int n = static_cast<int>(s.extent(1));
  if (n <= 0) {
    flag = true;
    return;
  }
  if (flag) {
    for (int i = 1; i <= n; ++i) s(i) = 1;
    flag = false;
    return;
  }
  for (int i = 1; i <= n; ++i) {
    if (s(i) != -1) {
      s(i) = -1;
      for (int j = 1; j < i; ++j) s(j) = 1;
      return;
    }
  }
  flag = true;
}

void next_nums(int r, eqa::view<int, 1> digits) {
  bool& flag = enumeration_flag;
  const int n = static_cast<int>(digits.extent(1));
  if (n <= 0 || r <= 0) {  // no digit vector exists for r <= 0
    flag = true;
    return;
  }
  if (flag) {
    for (int i = 1; i <= n; ++i) digits(i) = 0;
    flag = false;
    return;
  }
  for (int i = 1; i <= n; ++i) {
    if (digits(i) != r - 1) {
      digits(i) = succ(digits(i));
      for (int j = 1; j < i; ++j) digits(j) = 0;
      return;
    }
  }
  flag = true;
}

void next_num(int n, int r, eqa::view<int, 1> digits) {
  std::cout << " IN NEXT_NUM; REPLACE WITH NEXT_NUMS FOR SIMPLER ARG LIST\n";
  next_nums(r, digits.sub(1, 1, n));
}

void int_to_num(int int_, int n, int r, eqa::view<int, 1> digits) {
  bool& flag = enumeration_flag;
  flag = int_ < 0 || r <= 0 || n <= 0;
  if (flag) return;
  int c = int_;
  for (int i = 1; i <= n; ++i) {
    digits(i) = c % r;
    c = c / r;
  }
  flag = c > 0;
}

void num_to_int(int& int_, int n, int r, eqa::view<const int, 1> digits) {
  bool& flag = enumeration_flag;
  flag = n <= 0 || r <= 0;
  if (flag) return;
  const int h = std::numeric_limits<int>::max() / r;
  int_ = 0;
  flag = true;
  for (int i = n; i >= 1; --i) {
    if (int_ >= h) return;  // int + 1 > h
    const dpi_t next = dpi_t(int_) * r + digits(i);
    if (next < std::numeric_limits<int>::min() || next > std::numeric_limits<int>::max()) return;
    int_ = static_cast<int>(next);
  }
  flag = false;
}

void compare_bin(int n, eqa::view<const int, 1> bin1, eqa::view<const int, 1> bin2, int& leg) {
  leg = 0;
  for (int i = n; i >= 1; --i) {
    if (bin1(i) < bin2(i)) {
      leg = -1;
      return;
    }
    if (bin1(i) > bin2(i)) {
      leg = 1;
      return;
    }
  }
}

void next_comb(int nc, int n, eqa::view<int, 1> comb) { comb_step(nc, n, comb, 1); }

void next_comb1(int nc, eqa::view<int, 1> comb) { comb_step(nc, static_cast<int>(comb.extent(1)), comb, 1); }

void next_comb0(int nc, eqa::view<int, 1> comb) { comb_step(nc, static_cast<int>(comb.extent(1)), comb, 0); }

void loc_comb(int n, int m, eqa::view<const int, 1> comb, int& index) {
  dpi_t k = binomial4(n, m);
  for (int i = 1; i <= m; ++i) k -= binomial4(static_cast<int>(dpi_t(n) - comb(i)), m + 1 - i);
  index = index_or_stop(k, "In loc_comb; numbers are becoming too large");
}

void next_perm(int n, eqa::view<int, 1> b) { perm_step(n, b, 1); }

void next_perm1(eqa::view<int, 1> b) { perm_step(static_cast<int>(b.extent(1)), b, 1); }

void next_perm0(eqa::view<int, 1> b) { perm_step(static_cast<int>(b.extent(1)), b, 0); }

void next_mperm(int nn, eqa::view<int, 1> b, eqa::view<const int, 1> dom) {
  bool& flag = enumeration_flag;
  if (flag) {
    bool valid = nn >= 1;
    if (valid) {
      int lo = dom(1), hi = dom(1);
      for (int i = 2; i <= nn; ++i) {
        lo = std::min(lo, dom(i));
        hi = std::max(hi, dom(i));
      }
      valid = hi == 1 && lo >= 0;
    }
    if (!valid) eqa::stop("In next_mperm; invalid dom");
    if (dom(nn) != 1) eqa::stop("In next_mperm; dom must terminate in a \"1\")");
    next_perm(nn, b);
    return;
  }
  // Odometer over the blocks, the last block turning fastest.
  for (int e = nn; e >= 1;) {
    int s = e;
    while (s > 1 && dom(s - 1) != 1) --s;
    flag = false;
    next_perm(e - s + 1, b.sub(1, s, e, 1));
    if (!flag) return;
    for (int lo = s, hi = e; lo < hi; ++lo, --hi) std::swap(b(lo), b(hi));  // back to ascending
    e = s - 1;
  }
  flag = true;
}

void loc_perm(int n, eqa::view<const int, 1> perm, int& index) {
  // The factorials come from factorial4, so n <= 13 (n >= 14 stops there); for n = 13 only the
  // ranks that fit 4 bytes are accepted.
  dpi_t k = 1;
  for (int i = 1; i <= n; ++i) {
    dpi_t l = perm(i);  // perm(i) less the values not above it used up to position i
    for (int j = 1; j <= i; ++j)
      if (perm(j) <= perm(i)) --l;
    k += l * factorial4(n - i);
  }
  index = index_or_stop(k, "In loc_perm; numbers are becoming too large");
}

void next_boxnum(int m, int n, eqa::view<int, 1> num) {
  bool& flag = enumeration_flag;
  if (n <= 0 || m < 0) {  // for m < 0 the cube is empty
    flag = true;
    return;
  }
  if (flag) {
    for (int i = 1; i <= n; ++i) num(i) = -m;
    flag = false;
    return;
  }
  if (n == 1) {
    flag = num(1) == m;
    num(1) = m;
    return;
  }
  int i = 1;
  while (i <= n && num(i) == m) ++i;
  if (i > n) {
    flag = true;
    return;
  }
  if (i == 1) {
    bool inside = true;
    for (int j = 2; j <= n; ++j) inside = inside && -m < num(j) && num(j) < m;
    if (inside) {  // skip the interior of the cube
      num(1) = m;
      return;
    }
  }
  num(i) = succ(num(i));
  for (int j = 1; j < i; ++j) num(j) = -m;
}

void next_dist(int nc, int n, eqa::view<int, 1> dist) {
  bool& flag = enumeration_flag;
  if (flag) {
    if (n >= 1) {
      dist(1) = nc;
      for (int i = 2; i <= n; ++i) dist(i) = 0;
    }
    flag = false;
    return;
  }
  if (nc == 0 || n <= 0) {  // with no box the empty distribution is the only one
    flag = true;
    return;
  }
  const int s = succ(dist(n));
  dist(n) = 0;
  for (int i = n - 1; i >= 1; --i) {
    if (dist(i) > 0) {
      dist(i) = dist(i) - 1;
      dist(i + 1) = s;
      return;
    }
  }
  flag = true;
}

namespace {

dpi_t loc_dist_wide(int nc, int n, eqa::view<const int, 1> dist) {
  dpi_t k = 1, r = nc;
  for (int i = 1; i <= n - 1; ++i) {
    r -= dist(i);  // items left for boxes i+1..n
    k += binomial4(static_cast<int>(n - i + r - 1), n - i);
  }
  return k;
}

}  // namespace

void loc_dist(int nc, int n, eqa::view<const int, 1> dist, int& index) {
  index = index_or_stop(loc_dist_wide(nc, n, dist), "In loc_dist; numbers are becoming too large");
}

void next_mdist(int ncmax, int n, eqa::view<int, 1> dist) {
  bool& flag = enumeration_flag;
  if (ncmax < 0) {  // no total in 0..ncmax
    flag = true;
    return;
  }
  if (flag) {
    for (int i = 1; i <= n; ++i) dist(i) = 0;
    flag = false;
    return;
  }
  if (n <= 0) {  // with no box the empty distribution is the only one
    flag = true;
    return;
  }
  dpi_t nc = 0;
  for (int i = 1; i <= n; ++i) nc += dist(i);
  if (dist(n) == nc) {  // the last distribution of this total
    if (nc >= ncmax) {
      flag = true;
      return;
    }
    dist(1) = static_cast<int>(nc + 1);
    for (int i = 2; i <= n; ++i) dist(i) = 0;
    return;
  }
  next_dist(static_cast<int>(nc), n, dist);
  if (flag) eqa::stop("anomalous results in next_mdist");
}

void loc_mdist(int n, eqa::view<const int, 1> dist, int& index) {
  dpi_t nc = 0;
  for (int i = 1; i <= n; ++i) nc += dist(i);
  const dpi_t k = loc_dist_wide(static_cast<int>(nc), n, dist) + binomial4(static_cast<int>(n + nc - 1), n);
  index = index_or_stop(k, "In loc_mdist; numbers are becoming too large");
}

}  // namespace pcomb
