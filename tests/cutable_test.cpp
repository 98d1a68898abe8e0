// The map table: its state, the file's bytes (checked against an encoder written here, separately
// from the library), the round trip, the refusals of curead, damaged files, and a write that
// fails part-way.
#include "cutable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cugen.h"
#include "cugen_support.h"
#include "eqa_stop.h"
#include "files.h"
#include "stop_cases.h"

namespace {

namespace fs = std::filesystem;
using test_support::escaped;
using test_support::read_file;
using test_support::write_file;
using test_support::expect_stop_last_line;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double rb_run = 0.15000000596046448;  // the run's rb, 0.15 in single precision

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// A table's contents, as the tests build them.
struct Table {
  int norh = 3, n = 10;
  double rb = rb_run, gamma = 0.25, kay = 1.0770423713589, p = 1.0;
  eqa::array<double, 3> xcs;  // (1:3, 0:n, 0:n)
};

// Every point of the square, above the diagonal too, gets a finite double with random bits
// (subnormals, huge values and both zeros among them).
Table make_table(int n, std::uint64_t seed) {
  Table t;
  t.n = n;
  t.xcs.allocate(3, {0, n}, {0, n});
  std::mt19937_64 gen(seed);
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = 0; ix <= n; ++ix) {
      double v[3];
      for (double& c : v) {
        std::uint64_t b = gen();
        if (((b >> 52) & 0x7ff) == 0x7ff) b &= ~(std::uint64_t{1} << 62);  // no Inf or NaN
        c = std::bit_cast<double>(b);
      }
      if (iy <= ix) {  // the stored triangle holds unit vectors, of random directions
        for (double& c : v)
          c = std::bit_cast<double>((std::bit_cast<std::uint64_t>(c) >> 12) | 0x3ff0000000000000u) - 1.5;
        const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (double& c : v) c = c / len;
      }
      for (int c = 1; c <= 3; ++c) t.xcs(c, ix, iy) = v[c - 1];
    }
  t.xcs(1, 0, 0) = -0.0;
  t.xcs(2, 0, 0) = std::numeric_limits<double>::denorm_min();
  t.xcs(3, 0, 0) = 1.0;
  return t;
}

// A table that curead accepts: the conformal grid of n intervals, which is the generator's grid
// of pseudo-time level 0, with the vertex form of that level (p = 4/3 and the generator's kay,
// from a run at n = 10; kay varies with n only through the quadrature of its normaliser, by
// 0.1 per cent).  The points' last 12 bits are made random (a change below 1e-12), the cube vertex
// is (-0, the smallest subnormal, 1), and above the diagonal stand make_table's random doubles.
Table readable_table(int n, std::uint64_t seed) {
  static const std::array<double, 2> kay_p = [] {
    testing::internal::CaptureStdout();
    cugen::cucogen(3, 10, 2, 0, 0, 0);
    testing::internal::GetCapturedStdout();
    return std::array<double, 2>{cutable::table().kay, cutable::table().p};
  }();
  Table t = make_table(n, seed);
  t.kay = kay_p[0];
  t.p = kay_p[1];
  const cugen_support::conformal_grid g = cugen_support::make_conformal_grid(n);
  std::mt19937_64 gen(seed);
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix)
      for (int c = 1; c <= 3; ++c)
        t.xcs(c, ix, iy) = std::bit_cast<double>(bits(g.xc(c, ix, iy)) ^ (gen() & 0xfff));
  t.xcs(1, 0, 0) = -0.0;
  t.xcs(2, 0, 0) = std::numeric_limits<double>::denorm_min();
  t.xcs(3, 0, 0) = 1.0;
  return t;
}

void install(const Table& t) { cutable::init_map_table(t.norh, t.n, t.rb, t.gamma, t.kay, t.p, t.xcs); }

// Little-endian bytes of the file, as documented: counted records of norh, n; rb, gamma, kay, p;
// then the rows iy = 0..n of points ix = iy..n.
void put_le(std::string& s, std::uint64_t v, int nbytes) {
  for (int k = 0; k < nbytes; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
std::string record(const std::string& payload) {
  std::string s;
  put_le(s, payload.size(), 4);
  s += payload;
  put_le(s, payload.size(), 4);
  return s;
}
std::string encode(const Table& t, bool with_rows = true) {
  std::string r1, r2;
  put_le(r1, static_cast<std::uint32_t>(t.norh), 4);
  put_le(r1, static_cast<std::uint32_t>(t.n), 4);
  for (double x : {t.rb, t.gamma, t.kay, t.p}) put_le(r2, bits(x), 8);
  std::string s = record(r1) + record(r2);
  for (int iy = 0; with_rows && iy <= t.n; ++iy) {
    std::string row;
    for (int ix = iy; ix <= t.n; ++ix)
      for (int c = 1; c <= 3; ++c) put_le(row, bits(t.xcs(c, ix, iy)), 8);
    s += record(row);
  }
  return s;
}
std::uint64_t get_le(const std::string& s, std::size_t at, int nbytes) {
  std::uint64_t v = 0;
  for (int k = 0; k < nbytes; ++k) v |= std::uint64_t{static_cast<unsigned char>(s.at(at + k))} << (8 * k);
  return v;
}

// Each test that touches files gets a fresh directory of its own.
class CutableFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = testing::TempDir() + "cutable_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string stem(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir_;
};
using CutableDeathTest = CutableFileTest;

void expect_table_equals(const Table& t) {
  const cutable::map_table& m = cutable::table();
  EXPECT_EQ(m.norh, t.norh);
  EXPECT_EQ(m.n, t.n);
  EXPECT_EQ(bits(m.rb), bits(t.rb));
  EXPECT_EQ(bits(m.gamma), bits(t.gamma));
  EXPECT_EQ(bits(m.kay), bits(t.kay));
  EXPECT_EQ(bits(m.p), bits(t.p));
  ASSERT_TRUE(m.xcs.allocated());
  ASSERT_EQ(m.xcs.lbound(2), 0);
  ASSERT_EQ(m.xcs.ubound(2), t.n);
  ASSERT_EQ(m.xcs.ubound(3), t.n);
  int mismatches = 0;
  for (int iy = 0; iy <= t.n; ++iy)
    for (int ix = iy; ix <= t.n; ++ix)
      for (int c = 1; c <= 3; ++c) mismatches += bits(m.xcs(c, ix, iy)) != bits(t.xcs(c, ix, iy));
  EXPECT_EQ(mismatches, 0);
}

// ---- state ----

TEST(CutableTest, InitBuildsTheTableAndItsFixedMatrices) {
  Table first = make_table(12, 1);
  install(first);
  Table t = make_table(10, 2);
  t.gamma = 0.375;
  install(t);  // replaces the first table whole
  const cutable::map_table& m = cutable::table();
  EXPECT_EQ(m.norhp, 4);
  EXPECT_EQ(m.norpp, 8);
  EXPECT_EQ(m.gammac, 0.625);
  EXPECT_EQ(m.dx, 0.05);
  EXPECT_EQ(m.kay, t.kay);
  EXPECT_EQ(m.xcs.lbound(1), 1);
  EXPECT_EQ(m.xcs.ubound(1), 3);
  EXPECT_EQ(m.xcs.lbound(3), 0);
  EXPECT_EQ(m.xcs.ubound(3), 10);
  // The whole square is copied, above the diagonal too.
  EXPECT_EQ(m.xcs, t.xcs);
  for (const auto* w : {&m.wx, &m.wy, &m.wxd, &m.wyd}) {
    EXPECT_EQ(w->lbound(1), 1);
    EXPECT_EQ(w->ubound(1), 8);
  }
  for (const auto* w : {&m.linex, &m.liney, &m.lineg}) {
    EXPECT_EQ(w->extent(1), 3);
    EXPECT_EQ(w->lbound(2), 1);
    EXPECT_EQ(w->ubound(2), 8);
  }
  // The lookup's scratch is writable in place.
  cutable::lookup_work().wx(8) = 2.5;
  cutable::lookup_work().lineg(3, 8) = -1.5;
  EXPECT_EQ(m.wx(8), 2.5);
  EXPECT_EQ(m.lineg(3, 8), -1.5);

  // Matrices by columns, as documented.
  struct Matrix {
    const char* name;
    const eqa::array<double, 2>* a;
    double cols[3][3];
  };
  const Matrix mats[] = {
      {"rotx", &m.rotx, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"roty", &m.roty, {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
      {"rotd", &m.rotd, {{-0.5, 0.8660254037844386, 0}, {0.8660254037844386, 0.5, 0}, {0, 0, 1}}},
      {"rote",
       &m.rote,
       {{0.8164965809277261, -0.4082482904638631, 0.4082482904638631},
        {0, 0.7071067811865476, 0.7071067811865476},
        {-0.5773502691896257, -0.5773502691896257, 0.5773502691896257}}},
  };
  for (const Matrix& mat : mats) {
    SCOPED_TRACE(mat.name);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_EQ((*mat.a)(i, j), mat.cols[j - 1][i - 1]) << i << "," << j;
  }
  // rote is a rotation that takes the cube vertex (0, 0, 1) to (-1, -1, 1)/sqrt(3).
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 3; ++k) {
      double dot = 0;
      for (int i = 1; i <= 3; ++i) dot += m.rote(i, j) * m.rote(i, k);
      EXPECT_NEAR(dot, j == k ? 1.0 : 0.0, 4e-16);
    }
  const double r3 = 1 / std::sqrt(3.0);
  EXPECT_NEAR(m.rote(1, 3), -r3, 2e-16);
  EXPECT_NEAR(m.rote(2, 3), -r3, 2e-16);
  EXPECT_NEAR(m.rote(3, 3), r3, 2e-16);

  // Panels: local x axis, local y axis, outward normal.
  const int pan[6][3][3] = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                            {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                            {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (int k = 1; k <= 6; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(m.rotpan(i, j, k), pan[k - 1][j - 1][i - 1]) << "panel " << k << " column " << j;
}

TEST(CutableTest, FiniTwiceIsHarmlessAndKeepsScalarsAndMatrices) {
  cutable::fini_map_table();
  cutable::fini_map_table();
  Table t = make_table(10, 3);
  install(t);
  cutable::fini_map_table();
  cutable::fini_map_table();
  const cutable::map_table& m = cutable::table();
  EXPECT_EQ(m.norh, 0);
  EXPECT_EQ(m.n, 0);
  EXPECT_FALSE(m.xcs.allocated() || m.wx.allocated() || m.wyd.allocated() || m.linex.allocated() ||
               m.lineg.allocated());
  EXPECT_TRUE(cutable::lookup_work().wx.empty());
  EXPECT_EQ(m.rb, t.rb);
  EXPECT_EQ(m.norpp, 8);
  EXPECT_EQ(m.rotx(1, 1), -1.0);
}

TEST_F(CutableDeathTest, InitRefusesAGridOfTheWrongShape) {
  eqa::array<double, 3> g(3, {0, 9}, {0, 9});
  EXPECT_EXIT(cutable::init_map_table(3, 10, rb_run, 0.25, 1.0, 1.0, g), testing::ExitedWithCode(1),
              "In init_map_table; xcs_s is not \\(3, 0:n, 0:n\\)\n$");
}

// ---- the file ----

TEST_F(CutableFileTest, WrittenTableIsTheDocumentedBytesAndReadsBackBitForBit) {
  struct Case {
    int n;
    std::size_t size;
  };
  const Case cases[] = {{10, 1728}, {40, 21048}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    Table t = readable_table(k.n, 10 + static_cast<std::uint64_t>(k.n));
    install(t);
    write_file(stem("t.dat"), "an older file of another length");
    testing::internal::CaptureStdout();
    cutable::cuwrite(stem("t"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " full filename is " + stem("t.dat") + "\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"t.dat"});  // no temporary left behind

    const std::string bytes = read_file(stem("t.dat"));
    ASSERT_EQ(bytes.size(), k.size);
    EXPECT_TRUE(bytes == encode(t));
    // The fixed part at its documented offsets.
    EXPECT_EQ(get_le(bytes, 0, 4), 8u);
    EXPECT_EQ(get_le(bytes, 4, 4), 3u);
    EXPECT_EQ(get_le(bytes, 8, 4), static_cast<std::uint64_t>(k.n));
    EXPECT_EQ(get_le(bytes, 12, 4), 8u);
    EXPECT_EQ(get_le(bytes, 16, 4), 32u);
    EXPECT_EQ(get_le(bytes, 20, 8), bits(rb_run));
    EXPECT_EQ(get_le(bytes, 28, 8), bits(0.25));
    EXPECT_EQ(get_le(bytes, 36, 8), bits(t.kay));
    EXPECT_EQ(get_le(bytes, 44, 8), bits(t.p));
    EXPECT_EQ(get_le(bytes, 52, 4), 32u);
    EXPECT_EQ(get_le(bytes, 56, 4), 24u * static_cast<std::uint64_t>(k.n + 1));
    EXPECT_EQ(get_le(bytes, 60, 8), bits(-0.0));  // x of the cube vertex
    // The last record holds the face centre alone.
    EXPECT_EQ(get_le(bytes, k.size - 32, 4), 24u);
    EXPECT_EQ(get_le(bytes, k.size - 28, 8), bits(t.xcs(1, k.n, k.n)));
    EXPECT_EQ(get_le(bytes, k.size - 4, 4), 24u);

    cutable::fini_map_table();
    testing::internal::CaptureStdout();
    cutable::curead(stem("t"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " full filename is " + stem("t.dat") + "\n");
    expect_table_equals(t);
    int nonzero_above = 0;
    for (int iy = 1; iy <= k.n; ++iy)
      for (int ix = 0; ix < iy; ++ix)
        for (int c = 1; c <= 3; ++c) nonzero_above += bits(cutable::table().xcs(c, ix, iy)) != 0;
    EXPECT_EQ(nonzero_above, 0);
  }
}

// A point of the sphere moved by the angle a towards the direction d (a tangent need not be given:
// only d's part across v counts).
void turn(Table& t, int ix, int iy, const std::array<double, 3>& d, double a) {
  double v[3], w[3], dot = 0, len = 0;
  for (int c = 0; c < 3; ++c) dot += (v[c] = t.xcs(c + 1, ix, iy)) * d[c];
  for (int c = 0; c < 3; ++c) {
    w[c] = d[c] - dot * v[c];
    len += w[c] * w[c];
  }
  for (int c = 0; c < 3; ++c) t.xcs(c + 1, ix, iy) = v[c] * std::cos(a) + w[c] / std::sqrt(len) * std::sin(a);
}

TEST_F(CutableFileTest, ValuesAtTheEdgesOfTheRangesAreAccepted) {
  struct Case {
    int norh, n;
    double rb, gamma, kay_factor;
  };
  const Case cases[] = {
      // rb at 3 grid spacings (1.5/n); gamma off 1/4 by 5e-11, which opens the face's corner
      // to pi/3 + 7e-11; kay 5 per cent off the generator's.
      {1, 10, 0.15, 0.25 + 5e-11, 1.05},
      {3, 20, rb_run, 0.25, 0.95},
      {10, 1000, std::nextafter(0.5, 0.0), 0.25 - 5e-11, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    Table t = readable_table(k.n, 4);
    t.norh = k.norh;
    t.rb = k.rb;
    t.gamma = k.gamma;
    t.kay = t.kay * k.kay_factor;
    ASSERT_EQ(t.p, 1 / 0.75);  // the conformal map's exponent
    t.p = 1 / (1 - k.gamma);   // the upper end of p
    // Lengths within 1e-10 of 1 pass.
    t.xcs(1, 7, 3) = t.xcs(1, 7, 3) * (1 + 9e-11);
    t.xcs(2, 7, 3) = t.xcs(2, 7, 3) * (1 + 9e-11);
    t.xcs(3, 7, 3) = t.xcs(3, 7, 3) * (1 + 9e-11);
    t.xcs(3, k.n, k.n) = t.xcs(3, k.n, k.n) * (1 - 9e-11);
    // So do corners 9e-11 from their places and side points 9e-11 outside their planes.
    turn(t, 0, 0, {1, 1, 0}, 9e-11);
    turn(t, k.n, 0, {0, 0, 1}, 9e-11);
    turn(t, 5, 0, {0, -1, 0}, 9e-11);
    turn(t, 6, 6, {0.8660254037844386, -0.5, 0}, -9e-11);
    turn(t, k.n, 8, {-0.816496580927726, 0, 0.5773502691896257}, -9e-11);
    write_file(stem("e.dat"), encode(t));
    cutable::fini_map_table();
    testing::internal::CaptureStdout();
    cutable::curead(stem("e"));
    testing::internal::GetCapturedStdout();
    expect_table_equals(t);
  }
}

TEST_F(CutableDeathTest, ImportedValuesOutOfRangeAreRefusedInTheDocumentedOrder) {
  struct Case {
    const char* what;
    void (*spoil)(Table&);
    const char* message;
  };
  const Case cases[] = {
      {"norh 0", [](Table& t) { t.norh = 0; }, "norh"},
      {"norh 11", [](Table& t) { t.norh = 11; }, "norh"},
      {"norh 11 before n 9",
       [](Table& t) {
         t.norh = 11;
         t.n = 9;
       },
       "norh"},
      {"n 9", [](Table& t) { t.n = 9; }, "n"},
      {"n 1001", [](Table& t) { t.n = 1001; }, "n"},
      {"rb 0", [](Table& t) { t.rb = 0; }, "rb"},
      {"rb 0.5", [](Table& t) { t.rb = 0.5; }, "rb"},
      {"rb NaN", [](Table& t) { t.rb = nan; }, "rb"},
      {"rb 0.5 before gamma 0",
       [](Table& t) {
         t.rb = 0.5;
         t.gamma = 0;
       },
       "rb"},
      {"gamma 0", [](Table& t) { t.gamma = 0; }, "gamma"},
      {"gamma just above 0.5", [](Table& t) { t.gamma = std::nextafter(0.5, 1.0); }, "gamma"},
      {"gamma NaN", [](Table& t) { t.gamma = -nan; }, "gamma"},
      {"kay Inf", [](Table& t) { t.kay = inf; }, "kay"},
      {"kay 0", [](Table& t) { t.kay = 0; }, "kay"},
      {"kay negative", [](Table& t) { t.kay = -1.5; }, "kay"},
      {"kay NaN before p NaN",
       [](Table& t) {
         t.kay = nan;
         t.p = nan;
       },
       "kay"},
      {"p -Inf", [](Table& t) { t.p = -inf; }, "p"},
      {"p NaN", [](Table& t) { t.p = nan; }, "p"},
      {"p -0", [](Table& t) { t.p = -0.0; }, "p"},
      {"grid NaN", [](Table& t) { t.xcs(2, 7, 3) = nan; }, "xcs"},
      {"grid Inf at the face centre", [](Table& t) { t.xcs(3, t.n, t.n) = -inf; }, "xcs"},
      {"a zero vector",
       [](Table& t) {
         for (int c = 1; c <= 3; ++c) t.xcs(c, 4, 4) = 0;
       },
       "xcs"},
      {"a length just beyond 1 + 1e-10", [](Table& t) { t.xcs(3, 0, 0) = 1 + 1.2e-10; }, "xcs"},
      {"a length that overflows",
       [](Table& t) {
         for (int c = 1; c <= 3; ++c) t.xcs(c, 9, 2) = 1e200;
       },
       "xcs"},
      // Values the point lookup cannot use.  The zone must reach 3 grid spacings, 1.5/n.
      {"rb just below 1.5/n", [](Table& t) { t.rb = std::nextafter(0.15, 0.0); }, "rb"},
      // The vertex form opens the face's corner of pi/4 to pi/(4(1 - gamma)), which must be pi/3.
      {"gamma 0.5", [](Table& t) { t.gamma = 0.5; }, "gamma"},
      {"gamma 0.24", [](Table& t) { t.gamma = 0.24; }, "gamma"},
      {"gamma 1/4 + 2e-10 (the corner opened by 2.8e-10)", [](Table& t) { t.gamma = 0.25 + 2e-10; }, "gamma"},
      // p lies between 1 (equal area) and 1/(1 - gamma) = 4/3 (the conformal map).
      {"p 1e-10", [](Table& t) { t.p = 1e-10; }, "p"},
      {"p just below 1", [](Table& t) { t.p = std::nextafter(1.0, 0.0); }, "p"},
      {"p just above 4/3", [](Table& t) { t.p = std::nextafter(1 / 0.75, 2.0); }, "p"},
      {"p 3", [](Table& t) { t.p = 3; }, "p"},
      {"p 50", [](Table& t) { t.p = 50; }, "p"},
      {"p 3 before a scrambled grid",
       [](Table& t) {
         t.p = 3;
         std::swap(t.xcs(1, 4, 2), t.xcs(1, 9, 7));
       },
       "p"},
      // The grid: corners, sides and cells.
      {"cube vertex 2e-10 off", [](Table& t) { turn(t, 0, 0, {1, 1, 0}, 2e-10); }, "xcs"},
      {"edge midpoint 2e-10 off", [](Table& t) { turn(t, t.n, 0, {0, 0, 1}, 2e-10); }, "xcs"},
      {"face centre 2e-10 off", [](Table& t) { turn(t, t.n, t.n, {0, 0, 1}, 2e-10); }, "xcs"},
      {"a point 2e-10 across azimuth 0", [](Table& t) { turn(t, 5, 0, {0, -1, 0}, 2e-10); }, "xcs"},
      {"a point 2e-10 across azimuth 60 degrees",
       [](Table& t) { turn(t, 6, 6, {0.8660254037844386, -0.5, 0}, -2e-10); }, "xcs"},
      {"a point 2e-10 across the edge's bisector",
       [](Table& t) { turn(t, t.n, 8, {-0.816496580927726, 0, 0.5773502691896257}, -2e-10); }, "xcs"},
      {"one point negated",
       [](Table& t) {
         for (int c = 1; c <= 3; ++c) t.xcs(c, 7, 3) = -t.xcs(c, 7, 3);
       },
       "xcs"},
      {"all points the face centre",
       [](Table& t) {
         for (int iy = 0; iy <= t.n; ++iy)
           for (int ix = iy; ix <= t.n; ++ix)
             for (int c = 1; c <= 3; ++c) t.xcs(c, ix, iy) = t.xcs(c, t.n, t.n);
       },
       "xcs"},
      {"two neighbours swapped (a folded cell)",
       [](Table& t) {
         for (int c = 1; c <= 3; ++c) std::swap(t.xcs(c, 5, 2), t.xcs(c, 6, 2));
       },
       "xcs"},
      {"a point moved past its neighbour",
       [](Table& t) {
         for (int c = 1; c <= 3; ++c) t.xcs(c, 5, 2) = 0.2 * t.xcs(c, 5, 2) + 0.8 * t.xcs(c, 7, 2);
         const double len = std::hypot(t.xcs(1, 5, 2), t.xcs(2, 5, 2), t.xcs(3, 5, 2));
         for (int c = 1; c <= 3; ++c) t.xcs(c, 5, 2) /= len;
       },
       "xcs"},
      {"a scrambled grid before kay 100",
       [](Table& t) {
         t.kay = 100;
         for (int i = 1; 2 * i < t.n; ++i)  // the side iy = 0 reversed between its corners
           for (int c = 1; c <= 3; ++c) std::swap(t.xcs(c, i, 0), t.xcs(c, t.n - i, 0));
       },
       "xcs"},
      // kay puts the vertex form where the blend with the grid folds or collapses.
      {"kay 1e300", [](Table& t) { t.kay = 1e300; }, "kay"},
      {"kay 1e10", [](Table& t) { t.kay = 1e10; }, "kay"},
      {"kay 100", [](Table& t) { t.kay = 100; }, "kay"},
      {"kay 1e-6", [](Table& t) { t.kay = 1e-6; }, "kay"},
      {"kay 15 per cent high", [](Table& t) { t.kay = t.kay * 1.15; }, "kay"},
      {"kay 15 per cent low", [](Table& t) { t.kay = t.kay * 0.85; }, "kay"},
      {"p 1 with the conformal grid", [](Table& t) { t.p = 1; }, "kay"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Table t = readable_table(10, 5);
    k.spoil(t);
    // The values are checked before any row is read: a spoilt n needs no rows.
    write_file(stem("r.dat"), encode(t, t.n == 10));
    expect_stop_last_line([&] { cutable::curead(stem("r")); },
                          std::string("In curead; imported ") + k.message + " out of reasonable range");
  }
}

// ---- tables the generator writes ----

// curead takes back every table the generator writes, whatever its size, stencil half-width and
// pseudo-time level (p from 4/3 at level 0, the conformal grid, to 1 at the last level, equal
// area): the program's own run first.
TEST_F(CutableFileTest, GeneratorTablesAtOtherParametersAreReadBack) {
  struct Case {
    int norh, n, ntau, mtau, nouterit, ninnerit;
  };
  const Case cases[] = {
      {3, 40, 20, 20, 40, 80}, {1, 10, 2, 2, 10, 40}, {10, 10, 2, 2, 10, 40},
      {10, 10, 20, 0, 0, 0},   {3, 20, 4, 2, 10, 40}, {2, 64, 2, 2, 40, 80},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "norh " << k.norh << " n " << k.n << " level " << k.mtau << " of "
                                    << k.ntau);
    testing::internal::CaptureStdout();
    cugen::cucogen(k.norh, k.n, k.ntau, k.mtau, k.nouterit, k.ninnerit);
    const cutable::map_table& m = cutable::table();
    Table t{m.norh, m.n, m.rb, m.gamma, m.kay, m.p, m.xcs};
    cutable::cuwrite(stem("g"));
    cutable::fini_map_table();
    cutable::curead(stem("g"));
    testing::internal::GetCapturedStdout();
    // p = (1 - tau/4)*1.3333333333333333 at tau = mtau/ntau, and 1 at the last level.
    EXPECT_EQ(t.p, k.mtau == k.ntau ? 1 : (1 - 0.25 * k.mtau / k.ntau) * 1.3333333333333333);
    expect_table_equals(t);
  }
}

// Prints, as the program exits, whether a table exists then.
void report_table() {
  const cutable::map_table& m = cutable::table();
  std::fputs(m.xcs.allocated() || m.n != 0 || m.norh != 0 ? "table present\n" : "table absent\n", stderr);
}

TEST_F(CutableDeathTest, DamagedOrMissingFileEndsWith127AndMakesNoTable) {
  const Table t = make_table(10, 6);
  const std::string good = encode(t);  // 1728 bytes; record 3 (row 0) runs from 56 to 328
  std::string trailing = good;
  trailing[56 + 4 + 264] = 1;  // record 3's trailing count 264 becomes 257
  std::string wide = good;
  wide.replace(0, 16, record(std::string(12, '\0')));  // record 1 framed well but 12 bytes long
  struct Case {
    const char* what;
    bool exists;
    std::string bytes;
    std::string diagnostic;
  };
  const Case cases[] = {
      {"missing file", false, "",
       "cannot open \"" + escaped(stem("d.dat")) + "\": No such file or directory"},
      {"empty file", true, "", "file ends before record 1"},
      {"cut inside record 2", true, good.substr(0, 30), "file ends inside record 2"},
      {"cut inside the last row", true, good.substr(0, good.size() - 5), "file ends inside record 13"},
      {"last row missing", true, good.substr(0, good.size() - 32), "file ends before record 13"},
      {"a record too many", true, good + record(std::string(24, '\0')),
       "file continues after the last record"},
      {"trailing count differs", true, trailing,
       "record 3 ends with the count 257 after the leading count 264"},
      {"record 1 too long", true, wide, "record 1 holds 12 bytes where 8 are expected"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove(stem("d.dat"));
    if (k.exists) write_file(stem("d.dat"), k.bytes);
    const std::string want =
        k.exists ? "^cannot read \"" + escaped(stem("d.dat")) + "\": " + k.diagnostic + "\ntable absent\n$"
                 : "^" + k.diagnostic + "\ntable absent\n$";
    EXPECT_EXIT(
        {
          cutable::fini_map_table();
          std::atexit(report_table);
          cutable::curead(stem("d"));
        },
        testing::ExitedWithCode(127), want);
    EXPECT_EQ(fs::exists(stem("d.dat")), k.exists);  // curead never creates the file
  }
}

TEST_F(CutableDeathTest, WriteThatFailsPartWayKeepsTheOldFile) {
  const Table old_table = make_table(10, 7);
  install(old_table);
  testing::internal::CaptureStdout();
  cutable::cuwrite(stem("t"));
  testing::internal::GetCapturedStdout();
  const std::string old_bytes = read_file(stem("t.dat"));
  ASSERT_EQ(old_bytes.size(), 1728u);

  const Table new_table = make_table(10, 8);
  install(new_table);
  const std::string message = "No space left on device; the old file, if any, is unchanged\n$";
  for (std::int64_t limit : {0, 3, 100, 1000, 1727}) {
    SCOPED_TRACE(limit);
    for (const char* name : {"t", "u"}) {  // t.dat exists; u.dat does not
      EXPECT_EXIT(
          {
            cutable::test_hooks::fail_writes_after(limit);
            cutable::cuwrite(stem(name));
          },
          testing::ExitedWithCode(127), "^cannot write \"" + escaped(stem(name)) + "[.]dat\": " + message);
    }
    EXPECT_TRUE(read_file(stem("t.dat")) == old_bytes);
    EXPECT_EQ(listing(), std::vector<std::string>{"t.dat"});
  }
  // A limit that the whole file fits under leaves the write alone.
  cutable::test_hooks::fail_writes_after(1728);
  testing::internal::CaptureStdout();
  cutable::cuwrite(stem("t"));
  testing::internal::GetCapturedStdout();
  cutable::test_hooks::fail_writes_after(-1);
  EXPECT_TRUE(read_file(stem("t.dat")) == encode(new_table));
}

TEST_F(CutableDeathTest, FailureToCreateOrReplaceLeavesNothingBehind) {
  install(make_table(10, 9));
  fs::create_directory(stem("d.dat"));  // a name that a file cannot replace
  EXPECT_EXIT(cutable::cuwrite(stem("d")), testing::ExitedWithCode(127),
              "^cannot write \"" + escaped(stem("d.dat")) + "\": Is a directory\n$");
  EXPECT_EXIT(cutable::cuwrite(stem("nodir/t")), testing::ExitedWithCode(127),
              "^cannot create a new file beside \"" + escaped(stem("nodir/t.dat")) +
                  "\": No such file or directory\n$");
  EXPECT_EQ(listing(), std::vector<std::string>{"d.dat"});
  EXPECT_TRUE(fs::is_directory(stem("d.dat")));
}

// The table replaces what a plain write would write: the target of a symbolic link (relative
// targets are taken from the link's directory; a link to a file not yet there creates it), and
// the link itself stays.
TEST_F(CutableFileTest, WriteFollowsSymbolicLinksAndKeepsThem) {
  const Table t = make_table(10, 11);
  install(t);
  fs::create_directory(stem("sub"));
  write_file(stem("sub/real.dat"), "an older file");
  fs::create_symlink("sub/real.dat", stem("t.dat"));     // relative
  fs::create_symlink(stem("t.dat"), stem("chain.dat"));  // absolute, to a link
  fs::create_symlink("sub/new.dat", stem("dangling.dat"));
  for (const char* name : {"t", "chain", "dangling"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStdout();
    cutable::cuwrite(stem(name));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fs::is_symlink(stem(std::string(name) + ".dat")));
  }
  EXPECT_EQ(listing(), (std::vector<std::string>{"chain.dat", "dangling.dat", "sub", "t.dat"}));
  std::vector<std::string> sub;
  for (const auto& e : fs::directory_iterator(stem("sub"))) sub.push_back(e.path().filename().string());
  std::sort(sub.begin(), sub.end());
  EXPECT_EQ(sub, (std::vector<std::string>{"new.dat", "real.dat"}));  // no temporary left behind
  EXPECT_EQ(read_file(stem("sub/real.dat")), encode(t));
  EXPECT_EQ(read_file(stem("sub/new.dat")), encode(t));
}

// Where a plain open for writing would fail, the table is refused and the file is left as it was:
// a read-only file (root may write it, and then it is replaced, as a plain write would) and a
// loop of symbolic links.
TEST_F(CutableDeathTest, WriteRefusesWhatAPlainWriteCouldNotWrite) {
  install(make_table(10, 12));
  write_file(stem("ro.dat"), "read only");
  fs::permissions(stem("ro.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() != 0) {
    EXPECT_EXIT(cutable::cuwrite(stem("ro")), testing::ExitedWithCode(127),
                "^cannot write \"" + escaped(stem("ro.dat")) + "\": Permission denied\n$");
    EXPECT_EQ(read_file(stem("ro.dat")), "read only");
  } else {
    testing::internal::CaptureStdout();
    cutable::cuwrite(stem("ro"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_file(stem("ro.dat")).size(), 1728u);
  }
  fs::create_symlink(stem("b.dat"), stem("a.dat"));
  fs::create_symlink(stem("a.dat"), stem("b.dat"));
  EXPECT_EXIT(cutable::cuwrite(stem("a")), testing::ExitedWithCode(127),
              "^cannot write \"" + escaped(stem("a.dat")) + "\": Too many levels of symbolic links\n$");
  EXPECT_EQ(listing(), (std::vector<std::string>{"a.dat", "b.dat", "ro.dat"}));
}

TEST_F(CutableDeathTest, WriteWithoutTablePrintsTheFileNameThenStops) {
  // Standard output joins standard error in the child, so the order of the two lines shows.
  EXPECT_EXIT(
      {
        cutable::fini_map_table();
        ::dup2(2, 1);
        eqa::clear_fp_flags();
        cutable::cuwrite("cube_gen");
      },
      testing::ExitedWithCode(1),
      "^ full filename is cube_gen[.]dat\nIn cuwrite; data xcs in cutable not allocated\n$");
}

}  // namespace
