// The potential solver: its sweeps against a direct transcription through plapchi bit for bit,
// the vertex constant, and its console lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "cugen.h"
#include "cugen_support.h"
#include "eqa_format.h"

namespace {

using stage = cugen_support::solver_stage;

// innerits as documented, sweeping through plapchi.
double reference_innerits(const stage& st, int ninnerit, eqa::array<double, 2>& c, std::string& out) {
  // Rebuilds the solver's weights: wa = 1 - wb weights the vertex form, and wwwci sums wa*wb*wb
  // over the blend square 0..nb, the denominator of the offset step below.
  const int n = st.n, nb = st.nb;
  const auto& wb = st.wb;
  const auto& achi = st.achi;
  eqa::array<double, 2> wa({0, nb}, {0, nb}), wawb({0, nb}, {0, nb});
  double wwwci = 0;
  for (int iy = 0; iy <= nb; ++iy)
    for (int ix = iy; ix <= nb; ++ix) {
      wa(ix, iy) = 1 - wb(ix, iy);
      wawb(ix, iy) = wa(ix, iy) * wb(ix, iy);
      wwwci = wwwci + wawb(ix, iy) * wb(ix, iy);
    }
  double chi0 = 0;
  // The vertex is pinned to the vertex form; the sweep starts each row at ix = max(1, iy), so (0,
  // 0) is never relaxed.
  c(0, 0) = achi(0, 0);
  for (int it = 1; it <= ninnerit; ++it) {
    double norm = 0;
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = std::max(1, iy); ix <= n; ++ix) {
        double lapchi;
        cugen::plapchi(st.norh, n, ix, iy, st.w.d, st.w.dd, st.hcontra.section<3>(iy).section<2>(ix),
                       st.gcontra.section<4>(iy).section<3>(ix), c, lapchi);
        // The residual of aahelm*chi - lap(chi) + div at this point.
        const double res = (st.aahelm * c(ix, iy) - lapchi) + st.div(ix, iy);
        norm = norm + std::abs(res);
        // A relaxation step scaled by urc over the diagonal aahelm + sens. c is updated in place,
        // so later points in the same sweep already see new values; the reference must keep this
        // row-by-row order for the bit-for-bit comparison to hold.
        const double tchi = c(ix, iy) - (res * st.urc) / (st.aahelm + st.sens(ix, iy));
        // Inside the blend square the relaxed value is mixed with the vertex form shifted by chi0,
        // with weight wb on the relaxed part.
        c(ix, iy) = ix <= nb ? tchi * wb(ix, iy) + (chi0 + achi(ix, iy)) * wa(ix, iy) : tchi;
      }
    // The triangle has (n+1)(n+2)/2 points, 66 for n = 10, so this is the mean absolute residual.
    norm = (norm + norm) / ((n + 1) * (n + 2));
    if (it % 10 == 0)
      out += "Inner iteration, it,norm=" + eqa::fmt_i(it, 5) + "  " + eqa::fmt_e(norm, 15, 8) + "\n";
    double s = 0;
    for (int iy = 1; iy <= nb; ++iy)
      for (int ix = iy; ix <= nb; ++ix) s = s + ((c(ix, iy) - achi(ix, iy)) - chi0) * wawb(ix, iy);
    // dchi0 is the blend square's departure from achi + chi0, weighted by wa*wb and divided by
    // wwwci. Adding wa*dchi0 then moves the vertex, where c starts at achi, by the whole step.
    const double dchi0 = s / wwwci;
    chi0 = chi0 + dchi0;
    for (int iy = 0; iy <= nb; ++iy)
      for (int ix = iy; ix <= nb; ++ix) c(ix, iy) = c(ix, iy) + wa(ix, iy) * dchi0;
  }
  return chi0;
}

// Captures what f prints on std::cout and restores the stream afterwards.
std::string captured(const std::function<void()>& f) {
  std::ostringstream buf;
  std::streambuf* old = std::cout.rdbuf(buf.rdbuf());
  f();
  std::cout.rdbuf(old);
  return buf.str();
}

TEST(CugenSolverTest, SweepsEqualTheDocumentedSweepThroughPlapchiBitForBit) {
  for (int n : {10, 13, 40}) {
    SCOPED_TRACE(n);
    stage s(n);
    // Both copies start from the same field, so any difference comes from the sweeps alone.
    eqa::array<double, 2> fast = s.chi, slow = s.chi;
    double chi0_fast = 0;
    const std::string out = captured([&] {
      cugen::innerits(s.norh, n, s.nb, 3, s.aahelm, s.urc, s.w.d, s.w.dd, s.wb, s.achi, s.hcontra, s.gcontra,
                      s.sens, s.div, chi0_fast, fast);
    });
    std::string ref_out;
    const double chi0_slow = reference_innerits(s, 3, slow, ref_out);
    EXPECT_EQ(chi0_fast, chi0_slow);
    for (int iy = 0; iy <= n; ++iy)
      for (int ix = iy; ix <= n; ++ix) ASSERT_EQ(fast(ix, iy), slow(ix, iy)) << ix << "," << iy;
    EXPECT_EQ(out, "");  // fewer than 10 sweeps print nothing
  }
}

TEST(CugenSolverTest, VertexKeepsTheVertexFormPlusTheConstant) {
  stage s(40);
  for (int ninnerit : {1, 2, 5, 20}) {
    SCOPED_TRACE(ninnerit);
    eqa::array<double, 2> c = s.chi;
    double chi0 = 0;
    std::string out = captured([&] {
      cugen::innerits(s.norh, s.n, s.nb, ninnerit, s.aahelm, s.urc, s.w.d, s.w.dd, s.wb, s.achi, s.hcontra,
                      s.gcontra, s.sens, s.div, chi0, c);
    });
    // The vertex's departure from the vertex form must equal chi0, with a tolerance relative to
    // chi0 once chi0 exceeds 1.
    EXPECT_NEAR(c(0, 0) - s.achi(0, 0), chi0, 1e-15 * std::max(1.0, std::abs(chi0)));
    // One residual line per 10th sweep, matching the reference to the character.
    eqa::array<double, 2> ref = s.chi;
    std::string ref_out;
    reference_innerits(s, ninnerit, ref, ref_out);
    EXPECT_EQ(out, ref_out);
  }
}

// With no outer iteration only the header and the starting bigc print, and neither bigc nor the
// field changes.
TEST(CugenSolverTest, OuterIterationsTrackTheOffsetAndPrintItsHistory) {
  stage s(13);
  double bigc = 0.25;
  eqa::array<double, 2> c = s.chi;
  std::string out = captured([&] {
    cugen::outerits(s.norh, s.n, s.nb, 0, 80, s.aahelm, s.urc, s.w.d, s.w.dd, s.wb, s.achi, s.sens, s.div,
                    s.hcontra, s.gcontra, bigc, c);
  });
  EXPECT_EQ(out, " list the successive bigc:\n    0  0.250000E+00\n");
  EXPECT_EQ(bigc, 0.25);
  EXPECT_EQ(c, s.chi);

  // Two outer iterations by hand: the shifted source, the inner sweeps, the offset update.
  eqa::array<double, 2> ref = s.chi;
  double ref_bigc = 0.25, chi0old = 0;
  std::string expected = " list the successive bigc:\n    0  0.250000E+00\n";
  for (int itm = 1; itm <= 2; ++itm) {
    // Each outer iteration moves the field's departure from bigc into the source, scaled by
    // aahelm, and relaxes with 20 sweeps. It then takes the constant chi0 back out of the field
    // and advances bigc by chi0's change since the last iteration.
    stage shifted = s;
    for (int iy = 0; iy <= s.n; ++iy)
      for (int ix = std::max(1, iy); ix <= s.n; ++ix)
        shifted.div(ix, iy) = s.div(ix, iy) - (ref(ix, iy) - ref_bigc) * s.aahelm;
    std::string ignored;
    const double chi0 = reference_innerits(shifted, 20, ref, ignored);
    for (int iy = 0; iy <= s.n; ++iy)
      for (int ix = iy; ix <= s.n; ++ix) ref(ix, iy) = ref(ix, iy) - chi0;
    ref_bigc = (ref_bigc + chi0) - chi0old;
    chi0old = chi0;
    // Each history line holds the iteration number in 5 columns, a space, and bigc in 13-column E
    // format with 6 digits.
    expected += eqa::fmt_i(itm, 5) + " " + eqa::fmt_e(ref_bigc, 13, 6) + "\n";
  }
  out = captured([&] {
    cugen::outerits(s.norh, s.n, s.nb, 2, 20, s.aahelm, s.urc, s.w.d, s.w.dd, s.wb, s.achi, s.sens, s.div,
                    s.hcontra, s.gcontra, bigc, c);
  });
  EXPECT_EQ(bigc, ref_bigc);
  EXPECT_EQ(c, ref);
  // The lines after the residual lines: the offset history.
  EXPECT_EQ(out.substr(out.find(" list")), expected);
}

}  // namespace
