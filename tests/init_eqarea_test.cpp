// The program end to end, in a temporary directory: its exit status, its console output line by
// line, and the geometry of the grid in the file it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using vec3 = std::array<double, 3>;

// The grid file decoded independently of the library: little-endian records framed by counts.
struct grid_file {
  std::int32_t norh = 0, n = 0;
  double rb = 0, gamma = 0, kay = 0, p = 0;
  std::map<std::pair<int, int>, vec3> xc;
};

std::int32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(v);
}
double le64(const std::string& b, std::size_t at) {
  std::uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

grid_file decode(const std::string& b) {
  grid_file g;
  std::size_t at = 0;
  const auto record = [&](std::size_t want) {
    EXPECT_EQ(le32(b, at), static_cast<std::int32_t>(want));
    EXPECT_EQ(le32(b, at + 4 + want), static_cast<std::int32_t>(want));
    const std::size_t payload = at + 4;
    at += want + 8;
    return payload;
  };
  std::size_t q = record(8);
  g.norh = le32(b, q);
  g.n = le32(b, q + 4);
  q = record(32);
  g.rb = le64(b, q);
  g.gamma = le64(b, q + 8);
  g.kay = le64(b, q + 16);
  g.p = le64(b, q + 24);
  for (int iy = 0; iy <= g.n; ++iy) {
    q = record(24 * static_cast<std::size_t>(g.n - iy + 1));
    for (int ix = iy; ix <= g.n; ++ix, q += 24)
      g.xc[{ix, iy}] = {le64(b, q), le64(b, q + 8), le64(b, q + 16)};
  }
  EXPECT_EQ(at, b.size());
  return g;
}

double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec3 cross(const vec3& a, const vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Area of the spherical triangle a, b, c (unit vectors), positive when counter-clockwise seen
// from outside.
double spherical_area(const vec3& a, const vec3& b, const vec3& c) {
  return 2 * std::atan2(dot(a, cross(b, c)), 1 + dot(a, b) + dot(b, c) + dot(c, a));
}

class InitEqareaTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("init_eqarea_test_" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    const std::string cmd = "cd '" + dir_->string() + "' && '" EQAREA_INIT_EXE "' > out.txt 2> err.txt";
    status_ = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static fs::path* dir_;
  static int status_;
};
fs::path* InitEqareaTest::dir_ = nullptr;
int InitEqareaTest::status_ = -1;

TEST_F(InitEqareaTest, ExitsCleanlyWithNothingOnStandardError) {
  ASSERT_TRUE(WIFEXITED(status_));
  EXPECT_EQ(WEXITSTATUS(status_), 0);
  EXPECT_EQ(read_file(*dir_ / "err.txt"), "");
}

TEST_F(InitEqareaTest, ConsoleLinesComeInTheirSixFormsAndOrder) {
  std::istringstream out(read_file(*dir_ / "out.txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(out, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 7252u);
  const std::regex inner(R"(Inner iteration, it,norm=( {3}[1-8]0)  [ ]0\.\d{8}E[+-]\d\d)");
  const std::regex history(R"(( {3,4}\d{1,2}) [ -]0\.\d{6}E[+-]\d\d)");
  std::size_t k = 0;
  EXPECT_EQ(lines[k++], " Just inside migrate:");
  for (int interval = 0; interval < 10; ++interval) {
    char expect[64];
    std::snprintf(expect, sizeof expect, " Migrate, iatau,ibtau,ictau=%3d%3d%3d", 2 * interval,
                  2 * interval + 1, 2 * interval + 2);
    EXPECT_EQ(lines[k++], expect);
    for (int stage = 0; stage < 2; ++stage) {
      for (int outer = 0; outer < 40; ++outer)
        for (int it = 10; it <= 80; it += 10, ++k) {
          std::smatch m;
          ASSERT_TRUE(std::regex_match(lines[k], m, inner)) << k << ": " << lines[k];
          EXPECT_EQ(std::stoi(m[1]), it);
        }
      EXPECT_EQ(lines[k++], " list the successive bigc:");
      for (int itm = 0; itm <= 40; ++itm, ++k) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[k], m, history)) << k << ": " << lines[k];
        EXPECT_EQ(std::stoi(m[1]), itm);
        EXPECT_EQ(m[1].length(), 5);
      }
    }
  }
  EXPECT_EQ(lines[k++], " full filename is cube_gen.dat");
  EXPECT_EQ(k, lines.size());
  EXPECT_EQ(lines[1 + 1 + 320 + 1], "    0  0.000000E+00");  // the first offset history starts at 0
}

TEST_F(InitEqareaTest, FileHoldsAnEqualAreaGridOfTheFundamentalTriangle) {
  const std::string bytes = read_file(*dir_ / "cube_gen.dat");
  ASSERT_EQ(bytes.size(), 21048u);
  const grid_file g = decode(bytes);
  EXPECT_EQ(g.norh, 3);
  ASSERT_EQ(g.n, 40);
  EXPECT_EQ(g.rb, 0.15000000596046448);
  EXPECT_EQ(g.gamma, 0.25);
  EXPECT_EQ(g.p, 1.0);
  EXPECT_GT(g.kay, 0);
  const int n = g.n;
  const auto at = [&](int ix, int iy) { return g.xc.at({ix, iy}); };

  for (const auto& [ij, v] : g.xc) EXPECT_NEAR(dot(v, v), 1, 1e-15);
  // The corners: cube vertex, edge midpoint at azimuth 0, face centre at azimuth 60 degrees.
  EXPECT_EQ(at(0, 0), (vec3{0, 0, 1}));
  const vec3 mid = {1 / std::sqrt(3.0), 0, std::sqrt(2.0 / 3)},
             centre = {std::sqrt(1.0 / 6), std::sqrt(0.5), std::sqrt(1.0 / 3)};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(at(n, 0)[c], mid[c], 1e-15);
    EXPECT_NEAR(at(n, n)[c], centre[c], 1e-15);
  }
  // The sides stay on their great circles: the meridian planes at azimuths 0 and 60 degrees,
  // and the plane that bisects the cube edge.
  const vec3 edge_normal = {std::sqrt(2.0 / 3), 0, -1 / std::sqrt(3.0)};
  for (int i = 0; i <= n; ++i) {
    EXPECT_EQ(at(i, 0)[1], 0) << i;
    EXPECT_NEAR(-0.8660254037844386 * at(i, i)[0] + 0.5 * at(i, i)[1], 0, 1e-15) << i;
    EXPECT_NEAR(dot(edge_normal, at(n, i)), 0, 1e-15) << i;
  }
  // No folded cell, and the cells tile the triangle's image, pi/12 of the sphere.  A cell is the
  // square (ix..ix+1, iy..iy+1), or twice the triangle below the diagonal where it is cut.
  double total = 0;
  std::vector<std::pair<double, double>> cells;  // (distance of the centre from the vertex, area)
  for (int iy = 0; iy < n; ++iy)
    for (int ix = iy; ix < n; ++ix) {
      const double lower = spherical_area(at(ix, iy), at(ix + 1, iy), at(ix + 1, iy + 1));
      ASSERT_GT(lower, 0) << ix << "," << iy;
      total += lower;
      double cell = 2 * lower;
      if (ix > iy) {
        const double upper = spherical_area(at(ix, iy), at(ix + 1, iy + 1), at(ix, iy + 1));
        ASSERT_GT(upper, 0) << ix << "," << iy;
        total += upper;
        cell = lower + upper;
      }
      cells.emplace_back(std::hypot(ix + 0.5, iy + 0.5), cell);
    }
  EXPECT_NEAR(total, 3.141592653589793 / 12, 1e-14);
  // Equal area: outside the vertex zone (12 grid spacings) to 0.2 per cent; inside it the blend
  // with the closed-form vertex map leaves a few per cent.
  double mean = 0, square = 0;
  for (const auto& c : cells) mean += c.second;
  mean /= static_cast<double>(cells.size());
  for (const auto& [r, a] : cells) {
    EXPECT_NEAR(a / mean, 1, r >= 12 ? 0.002 : 0.09) << r;
    square += (a / mean - 1) * (a / mean - 1);
  }
  EXPECT_LT(std::sqrt(square / static_cast<double>(cells.size())), 0.01);
}

// Progress lines that cannot be written (a full device, a closed standard output) make the run
// fail with status 127 and the operating system's reason, after it has written the same file.
TEST(InitEqareaConsoleTest, UnwritableStandardOutputFailsTheRun) {
  const fs::path dir = fs::temp_directory_path() / ("init_eqarea_console_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* redirect;
    const char* reason;
  };
  const Case cases[] = {{"> /dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  std::string first_file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redirect);
    fs::remove(dir / "cube_gen.dat");
    const std::string cmd =
        "cd '" + dir.string() + "' && '" EQAREA_INIT_EXE "' " + c.redirect + " 2> err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 127);
    EXPECT_EQ(read_file(dir / "err.txt"), std::string("cannot write \"standard output\": ") + c.reason + "\n");
    const std::string file = read_file(dir / "cube_gen.dat");
    EXPECT_EQ(file.size(), 21048u);
    if (first_file.empty()) first_file = file;
    EXPECT_EQ(file, first_file);
  }
  fs::remove_all(dir);
}

}  // namespace
