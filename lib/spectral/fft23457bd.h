// Factorisation of fast-transform periods into the radices 13, 11, 7, 5, 4, 3 and 2.
//
// The module keeps the factorisation of the period last passed to iget2357bd: eleven 4-byte
// integers (the counts of each radix, the number of mixed-radix digits, the period rebuilt from
// the counts, the period minus one and half the period).  Every table preparation of module
// pfft runs the factorisation first, so the state always describes the last period prepared.
// The state is read through state(); only iget2357bd writes it.  Not re-entrant.
#pragma once

namespace fft23457bd {

// The module state, under the names the transform routines use.
struct period_state {
  int ln2;  // factors 2 left after the factors 4 are taken out (0 or 1 for a valid period)
  int ln3;  // factors 3
  int ln4;  // factors 4
  int ln5;  // factors 5
  int ln7;  // factors 7
  int lnb;  // factors 11
  int lnd;  // factors 13
  int ln;   // mixed-radix digits: ln2 + ln3 + 2*ln4 + ln5 + ln7 + lnb + lnd
  int n;    // 13^lnd 11^lnb 7^ln7 5^ln5 4^ln4 3^ln3 2^ln2, wrapped to 4 bytes
  int nm;   // n - 1
  int nh;   // n/2, rounded toward zero
};

// The state left by the last iget2357bd (all zero before the first call).
const period_state& state();

// Divides n1 by m as often as m divides it exactly, at most 30 times; nfftln is the number of
// divisions (n1 = 0 is divided 30 times).  Stops when m = 0.
void infftln(int& n1, int m, int& nfftln);

// Factorises nin into the module state, taking out 13s, 11s, 7s, 5s, 4s, 3s and 2s in that
// order (so ln2 is 0 or 1).  get2357bd is true when nin is fully factorised (false for nin = 0,
// which leaves every count at 30 and n = 0).  Stops with "prime factors of fft period are not
// only 2, 3, 5, 7, 11, 13" when nin is negative or has another prime factor.
void iget2357bd(int nin, bool& get2357bd);

// Copies the counts of the last factorisation out, in the order 2, 3, 4, 5, 7, 11, 13.
void iget23457bd(int& pl2, int& pl3, int& pl4, int& pl5, int& pl7, int& plb, int& pld);

// Generic names.
inline void snfftln(int& n1, int m, int& nfftln) { infftln(n1, m, nfftln); }
inline void sget2357bd(int nin, bool& get2357bd) { iget2357bd(nin, get2357bd); }
inline void get23457bd(int& pl2, int& pl3, int& pl4, int& pl5, int& pl7, int& plb, int& pld) {
  iget23457bd(pl2, pl3, pl4, pl5, pl7, plb, pld);
}

}  // namespace fft23457bd
