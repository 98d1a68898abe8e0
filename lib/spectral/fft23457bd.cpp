#include "fft23457bd.h"

#include <cstdint>

#include "eqa_stop.h"

namespace fft23457bd {

namespace {
period_state st{};  // the factorisation of the last period passed to iget2357bd

// b^e in 4-byte arithmetic that wraps (the period 0 gives thirty factors of each radix).
std::uint32_t wrapped_power(std::uint32_t b, int e) {
  std::uint32_t p = 1;
  for (int i = 0; i < e; ++i) p *= b;
  return p;
}
}  // namespace

const period_state& state() { return st; }

void infftln(int& n1, int m, int& nfftln) {
  if (m == 0) eqa::stop("In infftln; the divisor is 0");
  nfftln = 0;
  if (m == -1) {
    // Every division is exact and flips the sign; after thirty of them n1 is itself again
    // (-2^31 included, whose single division would not fit 4 bytes).
    nfftln = 30;
    return;
  }
  for (int i = 1; i <= 30; ++i) {
    if (n1 - (n1 / m) * m != 0) return;
    n1 /= m;
    nfftln = i;
  }
}

void iget2357bd(int nin, bool& get2357bd) {
  static constexpr char msg[] = "prime factors of fft period are not only 2, 3, 5, 7, 11, 13";
  // A negative period is never fully factorised; refusing it here also keeps -2^31, whose
  // wrapped rebuilt product equals it, from reaching n - 1.
  if (nin < 0) eqa::stop(msg);
  int k = nin;
  infftln(k, 13, st.lnd);
  infftln(k, 11, st.lnb);
  infftln(k, 7, st.ln7);
  infftln(k, 5, st.ln5);
  infftln(k, 4, st.ln4);
  infftln(k, 3, st.ln3);
  infftln(k, 2, st.ln2);
  st.ln = 2 * st.ln4 + st.ln2 + st.ln3 + st.ln5 + st.ln7 + st.lnb + st.lnd;
  const std::uint32_t prod = wrapped_power(13, st.lnd) * wrapped_power(11, st.lnb) *
                             wrapped_power(7, st.ln7) * wrapped_power(5, st.ln5) * wrapped_power(4, st.ln4) *
                             wrapped_power(3, st.ln3) * wrapped_power(2, st.ln2);
  st.n = static_cast<int>(prod);
  st.nm = static_cast<int>(prod - 1u);
  st.nh = st.n / 2;
  if (st.n != nin) eqa::stop(msg);
  get2357bd = (k == 1);
}

void iget23457bd(int& pl2, int& pl3, int& pl4, int& pl5, int& pl7, int& plb, int& pld) {
  pl2 = st.ln2;
  pl3 = st.ln3;
  pl4 = st.ln4;
  pl5 = st.ln5;
  pl7 = st.ln7;
  plb = st.lnb;
  pld = st.lnd;
}

}  // namespace fft23457bd
