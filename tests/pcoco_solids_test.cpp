// The conformal maps of every solid, through one set of geometric checks that no transcription of
// constants can fake: where the corners and sides of the fundamental triangle go, conformality and
// orientation, the derivative against differences, the area of the triangle's image, agreement of
// the two series where the maps switch, and smoothness of the whole-face map across its kites and
// face edges.  Then what is particular to one solid, the sector code, and the stops.
//
// A solid is a row of `solids`: its routines, its numbers (edges per face f, faces at a vertex v,
// faces at a vertex of the flat tiling v0, faces of the solid), its face centre and its documented
// starting tables.  Every expected point comes from spherical trigonometry of the right triangle
// with angles pi/v at the vertex, pi/f at the face centre and pi/2 at the edge midpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pcoco.h"
#include "pcoco_scheme.h"
#include "peuc.h"
#include "plau.h"

namespace {

using cd = std::complex<double>;
using vec = std::array<double, 3>;
using cvec = std::array<cd, 3>;
using rview = eqa::view<const double, 1>;
using setup_fn = void (*)(int, eqa::view<double, 1>, eqa::view<double, 1>);
using map_fn = void (*)(int, rview, rview, cd, vec&);
using mapd_fn = void (*)(int, rview, rview, cd, vec&, cvec&);

constexpr int m55 = 55;
const double pi = std::acos(-1.0);

struct Solid {
  const char* name;
  const char* prefix;  // of the routines' names
  setup_fn setup;
  map_fn map0;
  mapd_fn map0_d;
  map_fn mapf;
  mapd_fn mapf_d;
  int f, v, v0, faces;
  cd ca;
  std::array<double, 9> tco1, tco2;  // the starting tables as documented, widened
  double sc = 1.0;                   // scale of the vertex series' coordinate
};

const Solid solids[] = {
    {"cube",
     "cu",
     pcoco::set_cuco2,
     pcoco::cuztoc0,
     pcoco::cuztoc0_d,
     pcoco::cuztoc,
     pcoco::cuztoc_d,
     4,
     3,
     4,
     6,
     {0.5, 0.5},
     {0.5222445130348206, -0.1349990963935852, -0.019703734666109085, -0.003167426912114024,
      -0.0027977237477898598, -0.0017204807372763753, -0.00116408069152385, -0.0008325527887791395,
      -0.0006217962363734841},
     {0.10941708087921143, -0.033521875739097595, -0.0009955635759979486, -0.0009915868286043406,
      -0.0005372057785280049, -0.0003367620229255408, -0.00022793935204390436, -0.00016324847820214927,
      -0.00012195591989438981}},
    {"square_dihedron",
     "sh",
     pcoco::set_shco2,
     pcoco::shztoc0,
     pcoco::shztoc0_d,
     pcoco::shztoc,
     pcoco::shztoc_d,
     4,
     2,
     4,
     2,
     {0.5, 0.5},
     {2.954261302947998, -3.4910638332366943, 2.406486749649048, -1.2812527418136597, 0.5854228734970093,
      -0.2417224645614624, 0.09286688268184662, -0.033804990351200104, 0.011800756677985191},
     {2.954261302947998, -3.4910638332366943, 2.406486749649048, -1.2812527418136597, 0.5854228734970093,
      -0.2417224645614624, 0.09286688268184662, -0.033804990351200104, 0.011800756677985191}},
    {"hexagonal_dihedron",
     "hh",
     pcoco::set_hhco2,
     pcoco::hhztoc0,
     pcoco::hhztoc0_d,
     pcoco::hhztoc,
     pcoco::hhztoc_d,
     6,
     2,
     3,
     2,
     {0.5, 0.8660254037844386},
     {0.6126335263252258, -0.31276652216911316, 0.055658504366874695, -0.01704913191497326,
      0.0006242795498110354, -0.001666855881921947, -0.000751628540456295, -0.0005972808576188982,
      -0.0004307685303501785},
     {1.9000566005706787, -1.0314899682998657, 0.18306659162044525, -0.034768301993608475,
      -0.002360311569646001, -0.0034066359512507915, -0.0021434363443404436, -0.0015451154904440045,
      -0.0011473177000880241}},
    {"octahedron",
     "oh",
     pcoco::set_ohco2,
     pcoco::ohztoc0,
     pcoco::ohztoc0_d,
     pcoco::ohztoc,
     pcoco::ohztoc_d,
     3,
     4,
     6,
     8,
     {0.5, 0.2886751345948129},
     {1.9000566005706787, -1.0314899682998657, 0.18306659162044525, -0.034768301993608475,
      -0.002360311569646001, -0.0034066359512507915, -0.0021434363443404436, -0.0015451154904440045,
      -0.0011473177000880241},
     {0.24367348849773407, -0.10496428608894348, 0.0043922364711761475, -0.0011351944413036108,
      -0.0009274554904550314, -0.0005266686785034835, -0.0003582486242521554, -0.00025447786902077496,
      -0.00018818266107700765}},
    {"tetrahedron",
     "th",
     pcoco::set_thco2,
     pcoco::thztoc0,
     pcoco::thztoc0_d,
     pcoco::thztoc,
     pcoco::thztoc_d,
     3,
     3,
     6,
     4,
     {0.5, 0.2886751345948129},
     {9.068914413452148, -12.462031364440918, 10.97735595703125, -7.921574592590332, 5.10027551651001,
      -3.0496573448181152, 1.7312933206558228, -0.9458001852035522, 0.5016118884086609},
     {0.9746939539909363, -1.0076571702957153, 0.5456708073616028, -0.2108345478773117, 0.06603031605482101,
      -0.017913565039634705, 0.004377374425530434, -0.000987828942015767, 0.00020938596571795642}},
    {"icosahedron",
     "ih",
     pcoco::set_ihco2,
     pcoco::ihztoc0,
     pcoco::ihztoc0_d,
     pcoco::ihztoc,
     pcoco::ihztoc_d,
     3,
     5,
     6,
     20,
     {0.5, 0.2886751345948129},
     {0.11875353753566742, -0.02216091752052307, -0.002673752373084426, -0.0011558388359844685,
      -0.0006346935988403857, -0.0003969422832597047, -0.0002701473131310195, -0.0001949235884239897,
      -0.00014681123138871044},
     {0.04931604489684105, -0.007477634120732546, -0.0014165258035063744, -0.0005340151255950332,
      -0.0002925461740233004, -0.0001817895972635597, -0.00012337011867202818, -8.884961425792426e-05,
      -6.683174433419481e-05}},
    {"triangular_dihedron",
     "dh",
     pcoco::set_dhco2,
     pcoco::dhztoc0,
     pcoco::dhztoc0_d,
     pcoco::dhztoc,
     pcoco::dhztoc_d,
     3,
     2,
     6,
     2,
     {0.5, 0.2886751345948129},
     {9.619036674499512, -17.623973846435547, 25.770381927490234, -33.90780258178711, 42.04570007324219,
      -50.18357849121094, 58.32145309448242, -66.45933532714844, 74.59720611572266},
     {5.513701438903809, -15.20045280456543, 29.93241310119629, -49.51152038574219, 73.99776458740234,
      -103.37877655029297, 137.65707397460938, -176.8321990966797, 220.90423583984375},
     1.1547005383792517},
};

void PrintTo(const Solid& s, std::ostream* os) { *os << s.name; }

const Solid& by_prefix(const std::string& prefix) {
  return *std::find_if(std::begin(solids), std::end(solids),
                       [&](const Solid& r) { return r.prefix == prefix; });
}

// A measured figure, kept in the test report (--gtest_output=xml).
void record(const std::string& key, double value) {
  std::ostringstream os;
  os << std::setprecision(3) << value;
  testing::Test::RecordProperty(key, os.str());
}

// ---- vectors and the geometry of a solid ---------------------------------------------------

double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec cross(const vec& a, const vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
vec unit(vec a) {
  const double n = std::sqrt(dot(a, a));
  for (double& c : a) c /= n;
  return a;
}
double dist(const vec& a, const vec& b) {
  const vec d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(dot(d, d));
}
vec polar(double theta, double phi) {
  return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}
// The real and imaginary parts of a complex derivative vector: d xc/dx = Re xcd, d xc/dy = -Im xcd.
vec re(const cvec& a) { return {a[0].real(), a[1].real(), a[2].real()}; }
vec im(const cvec& a) { return {a[0].imag(), a[1].imag(), a[2].imag()}; }
double norm(const cvec& a) { return std::sqrt(std::norm(a[0]) + std::norm(a[1]) + std::norm(a[2])); }

struct Geometry {
  double theta_c, theta_m;  // polar angles of the face centre and the edge midpoint about a vertex
  double phi0;              // direction of vertex 0 from the face centre
  double radius;            // distance of the vertices from the face centre
  vec pole{0.0, 0.0, 1.0}, midpoint, centre;  // corners of the triangle in the vertex-up frame
  explicit Geometry(const Solid& s)
      : theta_c(std::acos(1.0 / (std::tan(pi / s.v) * std::tan(pi / s.f)))),
        theta_m(std::acos(std::cos(pi / s.f) / std::sin(pi / s.v))),
        phi0(std::arg(-s.ca)),
        radius(std::abs(s.ca)),
        midpoint(polar(theta_m, 0.0)),
        centre(polar(theta_c, pi / s.v)) {}
  // Face vertex j, flat and in the face-up frame.
  cd vertex(const Solid& s, int j) const { return s.ca + std::polar(radius, phi0 + 2 * pi * j / s.f); }
  vec vertex_image(const Solid& s, int j) const { return polar(theta_c, phi0 + 2 * pi * j / s.f); }
};

// A point of the fundamental triangle: z = u*(1/2 + t*(ca - 1/2)), u and t in [0, 1].
cd triangle_point(const Solid& s, double u, double t) { return u * (0.5 + t * (s.ca - 0.5)); }

// The maps' choice of series, to within rounding: the face-centre series serves a point farther
// from vertex 0, in units of the edge, than from the centre, in units of the centre-vertex distance.
bool face_branch(const Solid& s, cd z) { return std::abs(s.sc * z) > std::abs(z - s.ca) / std::abs(s.ca); }

// ---- the fixture -----------------------------------------------------------------------------

struct Coefficients {
  eqa::array<double, 1> co1{eqa::bounds(m55)}, co2{eqa::bounds(m55)};
};

class PcocoSolid : public testing::TestWithParam<Solid> {
 protected:
  const Solid& s = GetParam();
  const Geometry g{GetParam()};

  static const Coefficients& co(const Solid& s) {
    static std::map<std::string, Coefficients> cache;
    auto [it, fresh] = cache.try_emplace(s.name);
    if (fresh) s.setup(m55, it->second.co1, it->second.co2);
    return it->second;
  }
  vec map0(cd z) const {
    vec xc{};
    s.map0(m55, co(s).co1, co(s).co2, z, xc);
    return xc;
  }
  vec map0_d(cd z, cvec& xcd) const {
    vec xc{};
    s.map0_d(m55, co(s).co1, co(s).co2, z, xc, xcd);
    return xc;
  }
  vec mapf(cd z) const {
    vec xc{};
    s.mapf(m55, co(s).co1, co(s).co2, z, xc);
    return xc;
  }
  vec mapf_d(cd z, cvec& xcd) const {
    vec xc{};
    s.mapf_d(m55, co(s).co1, co(s).co2, z, xc, xcd);
    return xc;
  }
};

// ---- set-up ----------------------------------------------------------------------------------

TEST_P(PcocoSolid, SetUpHasItsStartingTablesAsItsFixedPoint) {
  double worst = 0.0;
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE("i = " + std::to_string(i));
    const double t1 = s.tco1[static_cast<std::size_t>(i - 1)], t2 = s.tco2[static_cast<std::size_t>(i - 1)];
    const double e1 = std::abs(co(s).co1(i) - t1) / std::abs(t1),
                 e2 = std::abs(co(s).co2(i) - t2) / std::abs(t2);
    EXPECT_LT(e1, 1e-7);
    EXPECT_LT(e2, 1e-7);
    worst = std::max({worst, e1, e2});
  }
  record("start_table_rel", worst);
}

TEST_P(PcocoSolid, SetUpWritesExactlyItsOwnCoefficientsWhateverTheArraysHeld) {
  for (const int m : {1, 5, m55, 239}) {
    SCOPED_TRACE("m = " + std::to_string(m));
    eqa::array<double, 1> a{eqa::bounds(m + 3)}, b{eqa::bounds(m + 3)};
    a.fill(std::numeric_limits<double>::quiet_NaN());
    b.fill(std::numeric_limits<double>::quiet_NaN());
    a(m + 1) = b(m + 1) = 99.0;
    s.setup(m, a.sub(1, 1, m), b.sub(1, 1, m));
    for (int i = 1; i <= m; ++i) ASSERT_TRUE(std::isfinite(a(i)) && std::isfinite(b(i))) << "i = " << i;
    EXPECT_EQ(a(m + 1), 99.0);
    EXPECT_EQ(b(m + 1), 99.0);
    if (m == m55) {
      for (int i = 1; i <= m; ++i) {
        EXPECT_EQ(a(i), co(s).co1(i)) << "i = " << i;  // the same on every call
        EXPECT_EQ(b(i), co(s).co2(i)) << "i = " << i;
      }
    }
  }
}

// ---- fundamental triangle ----------------------------------------------------------------

TEST_P(PcocoSolid, CornersOfTheFundamentalTriangle) {
  cvec xcd{cd(7.0, 7.0), cd(7.0, 7.0), cd(7.0, 7.0)};
  EXPECT_EQ(map0(0.0), g.pole);
  EXPECT_EQ(map0_d(0.0, xcd), g.pole);
  for (const cd& c : xcd) EXPECT_EQ(c, cd(0.0, 0.0));

  // The vertex series is real on edge [0, 1]; where the face series serves the midpoint (the
  // triangular dihedron's), its azimuth is 0 to the accuracy of the fit.
  const double azimuth_tol = face_branch(s, 0.5) ? 1e-14 : 1e-16;
  double worst = 0.0;
  for (const bool d : {false, true}) {
    SCOPED_TRACE(d ? "derivative map" : "value map");
    const vec mid = d ? map0_d(0.5, xcd) : map0(0.5);
    EXPECT_LT(std::abs(mid[1]), azimuth_tol);  // on edge [0, 1]: azimuth 0
    EXPECT_LT(dist(mid, g.midpoint), 1e-13);
    const vec centre = d ? map0_d(s.ca, xcd) : map0(s.ca);
    EXPECT_LT(dist(centre, g.centre), 1e-15);  // the face series gives the exact frame rotation there
    worst = std::max({worst, dist(mid, g.midpoint), dist(centre, g.centre)});
  }
  record("corner", worst);
}

TEST_P(PcocoSolid, SidesOfTheTriangleLieOnTheirGreatCircles) {
  // Edge [0, 1]: the plane y = 0.  Vertex to centre: the plane at azimuth pi/v.  Midpoint to
  // centre: the plane through their images.
  const vec n_edge{0.0, 1.0, 0.0};
  const vec n_ray{std::sin(pi / s.v), -std::cos(pi / s.v), 0.0};
  const vec n_side = unit(cross(g.midpoint, g.centre));
  double worst = 0.0;
  int face_points = 0;
  cvec xcd{};
  for (int j = 0; j <= 50; ++j) {
    const double u = j / 50.0;
    SCOPED_TRACE("u = " + std::to_string(u));
    const cd on_edge = triangle_point(s, u, 0.0), on_ray = triangle_point(s, u, 1.0),
             on_side = triangle_point(s, 1.0, u);
    for (const bool d : {false, true}) {
      const auto at = [&](cd z) { return d ? map0_d(z, xcd) : map0(z); };
      const double e[3] = {dot(n_edge, at(on_edge)), dot(n_ray, at(on_ray)), dot(n_side, at(on_side))};
      for (const double x : e) {
        EXPECT_LT(std::abs(x), 2e-13);
        worst = std::max(worst, std::abs(x));
      }
    }
    face_points += face_branch(s, on_ray) + face_branch(s, on_side);
  }
  EXPECT_GT(face_points, 10);  // both series are on the path
  EXPECT_LT(face_points, 90);
  record("plane", worst);
}

// Conformality of xcd at xc: sum xcd(i)^2 = 0 and xcd tangent to the sphere (relative to |xcd|^2
// and |xcd|), positive orientation (d/dx x d/dy along the outward normal); returns the largest
// relative residual.
double expect_conformal(const vec& xc, const cvec& xcd) {
  const double n2 = norm(xcd) * norm(xcd);
  const cd sum = xcd[0] * xcd[0] + xcd[1] * xcd[1] + xcd[2] * xcd[2];
  const cd tangency = xc[0] * xcd[0] + xc[1] * xcd[1] + xc[2] * xcd[2];
  EXPECT_LT(std::abs(sum), 1e-12 * n2);
  EXPECT_LT(std::abs(tangency), 1e-12 * norm(xcd));
  const vec dy = im(xcd);
  EXPECT_GT(-dot(cross(re(xcd), dy), xc), 0.9 * n2 / 2);  // |d/dx| = |d/dy|, at right angles
  return std::max(std::abs(sum) / n2, std::abs(tangency) / norm(xcd));
}

// xcd against central differences of the value map: d xc/dx = Re xcd, d xc/dy = -Im xcd.
void expect_differences(cd z, const cvec& xcd, const std::function<vec(cd)>& f) {
  const double h = 1e-6;
  const vec xp = f(z + h), xm = f(z - h), yp = f(z + cd(0.0, h)), ym = f(z - cd(0.0, h));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR((xp[i] - xm[i]) / (2 * h), xcd[i].real(), 1e-8 * norm(xcd)) << "d/dx, component " << i;
    EXPECT_NEAR((yp[i] - ym[i]) / (2 * h), -xcd[i].imag(), 1e-8 * norm(xcd)) << "d/dy, component " << i;
  }
}

TEST_P(PcocoSolid, MapsAreConformalAndTheirDerivativesMatchDifferences) {
  double worst = 0.0;
  cvec xcd{};
  // The fundamental triangle (inside, away from its sides by more than the difference step).
  for (int i = 1; i < 12; ++i) {
    for (int j = 1; j < 12; ++j) {
      const cd z = triangle_point(s, i / 12.0, j / 12.0 * 0.98 + 0.01);
      SCOPED_TRACE("triangle z = (" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + ")");
      const vec xc = map0_d(z, xcd);
      worst = std::max(worst, expect_conformal(xc, xcd));
      expect_differences(z, xcd, [&](cd w) { return map0(w); });
    }
  }
  // The whole face: rings about the centre through every kite and both series.
  for (int i = 0; i <= 9; ++i) {
    for (int j = 0; j < 4 * s.f; ++j) {
      const double r = g.radius * std::cos(pi / s.f) * (0.02 + 0.1 * i);  // inside the inscribed circle
      const cd z = s.ca + std::polar(r, g.phi0 + 2 * pi * (j + 0.37) / (4 * s.f));
      SCOPED_TRACE("face z = (" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + ")");
      const vec xc = mapf_d(z, xcd);
      worst = std::max(worst, expect_conformal(xc, xcd));
      expect_differences(z, xcd, [&](cd w) { return mapf(w); });
    }
  }
  record("conformality", worst);
}

TEST_P(PcocoSolid, ValueAndDerivativeMapsGiveTheSamePoint) {
  cvec xcd{};
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      const cd z = triangle_point(s, i / 20.0, j / 20.0);
      EXPECT_LT(dist(map0(z), map0_d(z, xcd)), 4e-16) << "z = " << z;
      const cd zf = s.ca + std::polar(g.radius * i / 20.0, 2 * pi * j / 20.0);
      EXPECT_LT(dist(mapf(zf), mapf_d(zf, xcd)), 4e-16) << "z = " << zf;
    }
  }
}

// Gauss-Legendre nodes and weights on [0, 1].
std::vector<std::array<double, 2>> gauss(int n) {
  std::vector<std::array<double, 2>> r;
  for (int i = 1; i <= n; ++i) {
    long double x = std::cos(pi * (i - 0.25L) / (n + 0.5L)), dp = 0;
    for (int it = 0; it < 100; ++it) {
      long double p0 = 1, p1 = x;
      for (int k = 2; k <= n; ++k) {
        const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (x * p1 - p0) / (x * x - 1);
      const long double dx = p1 / dp;
      x -= dx;
      if (std::abs(dx) < 1e-19L) break;
    }
    r.push_back({static_cast<double>((1 + x) / 2), static_cast<double>(1 / ((1 - x * x) * dp * dp))});
  }
  return r;
}

TEST_P(PcocoSolid, TriangleImageHasItsShareOfTheSphere) {
  // Area = integral of |xcd|^2/2 over the triangle (conformal: |d/dx|^2 = |d/dy|^2 = the area
  // element), in u (from vertex 0) and t (along the far side).  The map goes as z^(v0/v) at the
  // vertex; u = s^v makes the integrand smooth in s.
  const auto rule = gauss(32);
  const double jac = 0.5 * s.ca.imag();  // |(1/2) x (ca - 1/2)|
  long double area = 0;
  cvec xcd{};
  for (const auto& [sn, sw] : rule) {
    const double u = std::pow(sn, s.v), du = s.v * std::pow(sn, s.v - 1);
    for (const auto& [tn, tw] : rule) {
      map0_d(triangle_point(s, u, tn), xcd);
      area += static_cast<long double>(sw * tw * du * u * jac * norm(xcd) * norm(xcd) / 2);
    }
  }
  const double want = 4 * pi / (2 * s.f * s.faces);
  EXPECT_NEAR(static_cast<double>(area), want, 1e-12 * want);
  record("area_rel", std::abs(static_cast<double>(area) - want) / want);
}

// The jump of a map between two nearby points a and b on either side of a curve: their difference
// less the step that the mean derivative predicts.
double jump_between(const vec& xa, const cvec& da, cd za, const vec& xb, const cvec& db, cd zb) {
  vec r{};
  for (std::size_t i = 0; i < 3; ++i) r[i] = xa[i] - xb[i] - (0.5 * (da[i] + db[i]) * (za - zb)).real();
  return std::sqrt(dot(r, r));
}

TEST_P(PcocoSolid, SeriesAgreeWhereTheTriangleMapSwitches) {
  double worst = 0.0, worst_d = 0.0;
  int pairs = 0;
  cvec a{}, b{};
  for (int j = 1; j < 40; ++j) {
    const double th = pi / s.v0 * j / 40.0;
    double lo = 0.0, hi = 0.5 / std::cos(th);  // the ray from vertex 0 to the side x = 1/2
    if (!face_branch(s, std::polar(hi, th))) continue;
    for (int it = 0; it < 100; ++it) {
      const double r = 0.5 * (lo + hi);
      (face_branch(s, std::polar(r, th)) ? hi : lo) = r;
    }
    const cd zin = std::polar(lo - 1e-13, th), zout = std::polar(hi + 1e-13, th);
    SCOPED_TRACE("theta = " + std::to_string(th));
    const double jump = jump_between(map0_d(zin, a), a, zin, map0_d(zout, b), b, zout);
    double dd = 0.0;
    for (int i = 0; i < 3; ++i) dd = std::max(dd, std::abs(a[i] - b[i]) / norm(a));
    EXPECT_LT(jump, 2e-13);
    EXPECT_LT(dd, 5e-12);
    worst = std::max(worst, jump);
    worst_d = std::max(worst_d, dd);
    ++pairs;
  }
  EXPECT_GT(pairs, 10);
  record("switch", worst);
  record("switch_derivative_rel", worst_d);
}

TEST_P(PcocoSolid, SidesWithinTheToleranceContinueTheInside) {
  // Just outside a side where a series argument is negative real (by less than the range checks'
  // tolerance), the principal root falls onto the mirror image; the maps turn it back.  Near
  // vertex 0 the derivative goes as z^(v0/v - 1), so between the two points, 1.05e-9 apart, it
  // changes by up to (v0/v)*1.05e-9/|z| relative to itself.
  const cd ray = std::polar(1.0, pi / s.v0);
  cvec a{}, b{};
  for (int j = 1; j < 40; ++j) {
    const double u = j / 40.0;
    SCOPED_TRACE("u = " + std::to_string(u));
    const cd along[3] = {u * 0.5, u * std::abs(s.ca) * ray, triangle_point(s, 1.0, u)};
    const cd outward[3] = {cd(0.0, -1.0), cd(0.0, 1.0) * ray, 1.0};
    for (int l = 0; l < 3; ++l) {
      const cd out = along[l] + 5e-11 * outward[l], in = along[l] - 1e-9 * outward[l];
      EXPECT_LT(dist(map0(out), map0(in)), 1e-8) << "side " << l;
      EXPECT_LT(dist(map0_d(out, a), map0_d(in, b)), 1e-8) << "side " << l;
      const double tol = 1e-7 + static_cast<double>(s.v0) / s.v * 1.05e-9 / std::abs(along[l]);
      for (int i = 0; i < 3; ++i) EXPECT_LT(std::abs(a[i] - b[i]), tol * norm(b)) << "side " << l;
    }
  }
}

// ---- whole face --------------------------------------------------------------------------

TEST_P(PcocoSolid, FaceVerticesAndCentre) {
  double worst = 0.0;
  cvec xcd{};
  for (int j = 0; j < s.f; ++j) {
    SCOPED_TRACE("vertex " + std::to_string(j));
    const vec want = g.vertex_image(s, j);
    const double e = std::max(dist(mapf(g.vertex(s, j)), want), dist(mapf_d(g.vertex(s, j), xcd), want));
    EXPECT_LT(e, 1e-15);
    worst = std::max(worst, e);
  }
  record("face_vertex", worst);

  // The centre: the pole, with dW/dz = co2(1)^(1/f)/|ca| real and positive (times K on the square
  // face) and the projection's derivative (2, -2i, 0) there.
  EXPECT_EQ(mapf(s.ca), g.pole);
  EXPECT_EQ(mapf_d(s.ca, xcd), g.pole);
  const double dw = std::pow(co(s).co2(1), 1.0 / s.f) / g.radius;
  EXPECT_NEAR(xcd[0].real(), 2 * dw, 1e-15 * dw);
  EXPECT_NEAR(xcd[0].imag(), 0.0, 1e-15 * dw);
  EXPECT_NEAR(xcd[1].real(), 0.0, 1e-15 * dw);
  EXPECT_NEAR(xcd[1].imag(), -2 * dw, 1e-15 * dw);
  EXPECT_EQ(xcd[2], cd(0.0, 0.0));
}

TEST_P(PcocoSolid, WholeFaceMapIsTheTriangleMapTurnedIntoTheFaceUpFrame) {
  // The rotation that takes vertex 0 and the face centre from the vertex-up frame to the face-up
  // frame; so pairwise distances of images agree too.
  const auto frame = [](const vec& a, const vec& b) {
    const vec e1 = unit({b[0] - dot(a, b) * a[0], b[1] - dot(a, b) * a[1], b[2] - dot(a, b) * a[2]});
    return std::array<vec, 3>{a, e1, cross(a, e1)};
  };
  const auto from = frame(g.pole, g.centre), to = frame(g.vertex_image(s, 0), g.pole);
  double worst = 0.0;
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      const cd z = triangle_point(s, i / 20.0, j / 20.0);
      const vec a = map0(z);
      vec ra{};
      for (int k = 0; k < 3; ++k) {
        const double c = dot(from[static_cast<std::size_t>(k)], a);
        for (int l = 0; l < 3; ++l)
          ra[static_cast<std::size_t>(l)] += c * to[static_cast<std::size_t>(k)][static_cast<std::size_t>(l)];
      }
      // Points on a kite boundary are folded from the neighbouring kite: to the fit's accuracy.
      EXPECT_LT(dist(ra, mapf(z)), 1e-13) << "z = " << z;
      worst = std::max(worst, dist(ra, mapf(z)));
    }
  }
  record("frames", worst);
}

TEST_P(PcocoSolid, WholeFaceMapIsSmoothAcrossItsKites) {
  // Each kite boundary runs from the centre to an edge midpoint; the points on its two sides are
  // folded from different kites.
  cvec a{}, b{};
  double worst = 0.0;
  for (int j = 0; j < s.f; ++j) {
    const double psi = g.phi0 + pi * (2 * j + 1) / s.f;
    for (int i = 1; i < 20; ++i) {
      const cd on = s.ca + std::polar(g.radius * std::cos(pi / s.f) * i / 20.0, psi);
      const cd across = std::polar(1e-13, psi + pi / 2);
      SCOPED_TRACE("kite boundary " + std::to_string(j) + ", point " + std::to_string(i));
      const double jump =
          jump_between(mapf_d(on + across, a), a, on + across, mapf_d(on - across, b), b, on - across);
      EXPECT_LT(jump, 2e-13);
      for (int l = 0; l < 3; ++l) EXPECT_LT(std::abs(a[l] - b[l]), 5e-12 * norm(a));
      worst = std::max(worst, jump);
    }
  }
  record("kites", worst);
}

TEST_P(PcocoSolid, FaceEdgesMeetTheirMirrorPlanesAtRightAngles) {
  // The face's image is bounded by the great circles through the images of adjacent vertices; the
  // neighbouring face is its mirror image in that plane, so the map continues C^1 across the edge
  // exactly when the derivative across the edge is normal to the plane.
  double worst = 0.0, worst_d = 0.0;
  cvec xcd{};
  for (int j = 0; j < s.f; ++j) {
    const cd p = g.vertex(s, j), q = g.vertex(s, (j + 1) % s.f);
    const vec n = unit(cross(g.vertex_image(s, j), g.vertex_image(s, (j + 1) % s.f)));
    const cd out = (q - p) / std::abs(q - p) * cd(0.0, -1.0);  // the face lies to the left
    for (int i = 1; i < 30; ++i) {
      SCOPED_TRACE("edge " + std::to_string(j) + ", point " + std::to_string(i));
      const vec xc = mapf_d(p + (q - p) * (i / 30.0), xcd);
      vec dn{};
      for (int l = 0; l < 3; ++l)
        dn[static_cast<std::size_t>(l)] = (xcd[static_cast<std::size_t>(l)] * out).real();
      const double along = dot(dn, n);
      const vec in_plane{dn[0] - along * n[0], dn[1] - along * n[1], dn[2] - along * n[2]};
      const double e = std::abs(dot(xc, n)), ed = std::sqrt(dot(in_plane, in_plane)) / std::abs(along);
      EXPECT_LT(e, 2e-13);
      EXPECT_LT(ed, 1e-12);
      EXPECT_LT(along, 0.0);  // outward across the edge, away from the face's side of the plane
      worst = std::max(worst, e);
      worst_d = std::max(worst_d, ed);
    }
  }
  record("edge_plane", worst);
  record("edge_normal_rel", worst_d);
}

TEST_P(PcocoSolid, NaNPointGivesNaN) {
  // A NaN angle gives sector code 0 (no undefined conversion), and the NaN series value is not
  // taken for the 0 of vertex 0: the point and its derivative come out NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  cvec xcd{};
  for (const cd z : {cd(nan, 0.1), cd(0.1, nan), cd(nan, nan)}) {
    SCOPED_TRACE(z);
    for (const double c : mapf(z)) EXPECT_TRUE(std::isnan(c));
    for (const double c : mapf_d(z, xcd)) EXPECT_TRUE(std::isnan(c));
    for (const cd& c : xcd) EXPECT_TRUE(std::isnan(c.real()) || std::isnan(c.imag()));
  }
}

INSTANTIATE_TEST_SUITE_P(, PcocoSolid, testing::ValuesIn(solids),
                         [](const testing::TestParamInfo<Solid>& i) { return std::string(i.param.name); });

// ---- what is particular to one solid ------------------------------------------------------

TEST(PcocoSquareDihedron, BothSeriesAreTheSame) {
  // Vertices and face centres of the dihedron are alike: the two refits settle on one series.
  eqa::array<double, 1> co1{eqa::bounds(m55)}, co2{eqa::bounds(m55)};
  pcoco::set_shco2(m55, co1, co2);
  for (int i = 1; i <= m55; ++i) EXPECT_NEAR(co1(i), co2(i), 1e-11) << "i = " << i;
}

TEST(PcocoDihedra, FaceCentreGoesExactlyToTheEquator) {
  // W = i: the point (0, 1, 0) of the vertex-up frame, exactly.
  eqa::array<double, 1> co1{eqa::bounds(m55)}, co2{eqa::bounds(m55)};
  vec xc{};
  cvec xcd{};
  for (const char* prefix : {"sh", "hh", "dh"}) {
    const Solid& s = by_prefix(prefix);
    SCOPED_TRACE(s.name);
    s.setup(m55, co1, co2);
    s.map0(m55, co1, co2, s.ca, xc);
    EXPECT_EQ(xc, (vec{0.0, 1.0, 0.0}));
    s.map0_d(m55, co1, co2, s.ca, xc, xcd);
    EXPECT_EQ(xc, (vec{0.0, 1.0, 0.0}));
  }
}

TEST(PcocoTriangularSolids, DocumentedImagesOfTheCorners) {
  // The images that the descriptions of the solids give, independent of the fixture's spherical
  // trigonometry: the tetrahedron's face centre, (sqrt2/3, sqrt6/3, 1/3), is the antipode of the
  // fourth vertex, which lies 109.4712 deg (acos(-1/3)) from vertex 0 at azimuth 240 deg; the
  // icosahedron's edge midpoint
  // lies at polar angle 31.717474411461005 deg and its face centre has z = 0.7946544722917661; the
  // triangular dihedron's edge midpoint lies on the equator of the face, at W = 1/sqrt3 (60 deg).
  const double deg = pi / 180.0;
  struct Case {
    const char* prefix;
    cd z;
    vec want;
    double tol;
  };
  const cd ca{0.5, 0.2886751345948129};
  const vec fourth = polar(std::acos(-1.0 / 3.0), 240.0 * deg);
  const Case cases[] = {
      {"th", ca, {-fourth[0], -fourth[1], -fourth[2]}, 1e-15},
      {"th", 0.5, polar(54.73561031724535 * deg, 0.0), 1e-13},
      {"ih", 0.5, polar(31.717474411461005 * deg, 0.0), 1e-13},
      {"ih", ca, polar(37.37736814064969 * deg, 36.0 * deg), 1e-15},
      {"dh", 0.5, polar(60.0 * deg, 0.0), 1e-13},
      {"dh", ca, {0.0, 1.0, 0.0}, 0.0},
  };
  eqa::array<double, 1> co1{eqa::bounds(m55)}, co2{eqa::bounds(m55)};
  std::string ready;
  for (const Case& c : cases) {
    const Solid& s = by_prefix(c.prefix);
    SCOPED_TRACE(std::string(s.name) + " at (" + std::to_string(c.z.real()) + ", " +
                 std::to_string(c.z.imag()) + ")");
    if (ready != c.prefix) s.setup(m55, co1, co2);
    ready = c.prefix;
    vec xc{};
    s.map0(m55, co1, co2, c.z, xc);
    EXPECT_LE(dist(xc, c.want), c.tol);
    if (std::string(c.prefix) == "ih" && c.z == ca) {
      EXPECT_NEAR(xc[2], 0.7946544722917661, 2e-16);
    }
  }
}

TEST(PcocoOctahedron, OneSeriesSetUpGivesTheVertexSeriesOfTheTwoSeriesSetUp) {
  // m >= 48 starts from zero and grows from the transform's residue; m < 48 starts from the
  // vertex starting table.  Either way the first nine round to the table.
  for (const int m : {m55, 48, 20}) {
    SCOPED_TRACE("m = " + std::to_string(m));
    eqa::array<double, 1> one{eqa::bounds(m)}, co1{eqa::bounds(m)}, co2{eqa::bounds(m)};
    pcoco::set_ohco1(m, one);
    pcoco::set_ohco2(m, co1, co2);
    double worst = 0.0, scale = 0.0;
    for (int i = 1; i <= m; ++i) {
      worst = std::max(worst, std::abs(one(i) - co1(i)));
      scale = std::max(scale, std::abs(co1(i)));
    }
    EXPECT_LT(worst, 1e-9 * scale);
    for (int i = 1; i <= std::min(m, 9); ++i) {
      EXPECT_EQ(static_cast<float>(one(i)),
                static_cast<float>(solids[3].tco1[static_cast<std::size_t>(i - 1)]))
          << "i = " << i;
    }
    record("ohco1_vs_ohco2_m" + std::to_string(m), worst / scale);
  }
}

TEST(PcocoOctahedron, TransformOfAConstantLeavesItsResidueInBin48) {
  // The first sweep of set_ohco1 refits samples that are all exactly 1: the mixed-radix transform
  // of 240 points leaves rounding residues of about 1e-16 in bins 48, 96, 144 and 192 only, so
  // co(48) is about 1e-16/r0^288, some 1.4e-11, and every other coefficient up to 55 is 0.
  std::array<cd, 240> ones;
  ones.fill(cd(1.0, 0.0));
  eqa::array<double, 1> co{eqa::bounds(m55)};
  plau::tay_reset(240, m55, eqa::view<cd, 1>(ones.data(), eqa::bounds{0, 239}), 0.7827576847200058, co);
  for (int i = 1; i <= m55; ++i) {
    if (i == 48) {
      EXPECT_GT(std::abs(co(i)), 1e-12);
      EXPECT_LT(std::abs(co(i)), 1e-10);
    } else {
      EXPECT_EQ(co(i), 0.0) << "i = " << i;
    }
  }
  record("co48", co(48));
}

TEST(PcocoSector, FlooredModuloOfTheAngleAboutTheCentre) {
  // theta = arg u + 90 deg; the kite of vertex j of an f-gon starts at -90 - 180/f + 360*j/f deg.
  struct Case {
    double deg;  // arg u
    int f, k;
  };
  const Case cases[] = {
      {150.1, 3, 0}, {180.0, 3, 0}, {269.9, 3, 0}, {-90.0, 3, 1},  {29.9, 3, 1},
      {30.1, 3, 2},  {90.0, 3, 2},  {149.9, 3, 2}, {-120.0, 6, 0}, {-149.9, 6, 0},
      {-90.0, 6, 1}, {-30.1, 6, 1}, {-29.9, 6, 2}, {0.0, 6, 2},    {30.1, 6, 3},
      {90.1, 6, 4},  {150.1, 6, 5}, {180.0, 6, 5}, {-150.1, 6, 5}, {-179.9, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.deg) + " deg, f = " + std::to_string(c.f));
    // The axis directions exactly (-90 deg: straight below, the first direction of kite 1), else
    // by the angle.
    const cd u = c.deg == -90.0   ? cd(0.0, -0.3)
                 : c.deg == 90.0  ? cd(0.0, 0.3)
                 : c.deg == 180.0 ? cd(-0.3, 0.0)
                 : c.deg == 0.0   ? cd(0.3, 0.0)
                                  : std::polar(0.3, c.deg * pi / 180.0);
    EXPECT_EQ(pcoco::scheme::angle_sector(u, c.f), c.k);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(pcoco::scheme::angle_sector(cd(0.0, 0.0), 3), 0);
  EXPECT_EQ(pcoco::scheme::angle_sector(cd(nan, 1.0), 6), 0);
  EXPECT_EQ(pcoco::scheme::angle_sector(cd(1.0, nan), 3), 0);
}

// ---- range checks and stops ----------------------------------------------------------------

struct TriangleMaps {
  const char* name;
  map_fn map0;
  mapd_fn map0_d;
};
const TriangleMaps sh{"shztoc0", pcoco::shztoc0, pcoco::shztoc0_d};
const TriangleMaps hh{"hhztoc0", pcoco::hhztoc0, pcoco::hhztoc0_d};
const TriangleMaps oh{"ohztoc0", pcoco::ohztoc0, pcoco::ohztoc0_d};
const TriangleMaps th{"thztoc0", pcoco::thztoc0, pcoco::thztoc0_d};
const TriangleMaps ih{"ihztoc0", pcoco::ihztoc0, pcoco::ihztoc0_d};
const TriangleMaps dh{"dhztoc0", pcoco::dhztoc0, pcoco::dhztoc0_d};

TEST(PcocoSolidMap, PointsWithinTheToleranceAreMapped) {
  struct Case {
    const TriangleMaps& maps;
    cd z;
  };
  const double r3 = std::sqrt(3.0);
  const Case cases[] = {
      {sh, {0.3, 0.3 + 5e-11}},
      {sh, {0.5 + 5e-11, 0.1}},
      {sh, {0.3, -5e-11}},
      {hh, {0.5000000001, 0.0}},
      {hh, {0.25 - 5e-11, 0.25 * r3}},  // x < |z|/2 by 3.75e-11
      {hh, {0.3, -1e-10}},
      {oh, {0.5, 0.0}},
      {oh, {0.5, 0.2886751345948129}},
      {oh, {0.5000000001, 0.0}},
      {oh, {0.3, -1e-10}},
      {oh, {0.4, 0.4 / r3 + 5e-11}},  // y > |z|/2 by 3.75e-11
      {th, {0.5000000001, 0.0}},
      {th, {0.4, 0.4 / r3 + 5e-11}},
      {th, {0.3, -1e-10}},
      {ih, {0.5000000001, 0.0}},
      {ih, {0.4, 0.4 / r3 + 5e-11}},
      {ih, {0.3, -1e-10}},
      {dh, {0.5000000001, 0.0}},
      {dh, {0.4, 0.4 / r3 + 5e-11}},
      {dh, {0.3, -1e-10}},
      // Beyond vertex 0 (x < 0) by at most eps.
      {oh, {-1e-10, 0.0}},
      {oh, {-1e-10, 1e-10}},
      {th, {-1e-10, 0.0}},
      {ih, {-1e-10, 0.0}},
      {dh, {-1e-10, 0.0}},
  };
  eqa::array<double, 1> co{eqa::bounds(m55)};
  co.fill(0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.maps.name) + " at (" + std::to_string(c.z.real()) + ", " +
                 std::to_string(c.z.imag()) + ")");
    vec xc{};
    cvec xcd{};
    c.maps.map0(m55, co, co, c.z, xc);
    EXPECT_NEAR(dot(xc, xc), 1.0, 1e-15);
    c.maps.map0_d(m55, co, co, c.z, xc, xcd);
    EXPECT_NEAR(dot(xc, xc), 1.0, 1e-15);
  }
}

TEST(PcocoDeathTest, PointsOutsideTheFundamentalTriangleStopWithTheSolidsMessage) {
  struct Case {
    const TriangleMaps& maps;
    cd z;
    const char* message;
  };
  const double r3 = std::sqrt(3.0);
  const Case cases[] = {
      {sh, {0.3, 0.3 + 2e-10}, "y>x; Outside fundamental region"},
      {sh, {0.6, 0.7}, "y>x; Outside fundamental region"},  // the first failing check wins
      {sh, {0.6, 0.1}, "x>1/2; Outside fundamental region"},
      {sh, {0.3, -2e-10}, "y<0; Outside fundamental region"},
      {hh, {0.6, 0.1}, "x>1/2; Outside fundamental region"},
      {hh, {0.6, 2.0}, "x>1/2; Outside fundamental region"},
      {hh, {0.3, 0.6}, "x<|z|/2; Outside fundamental region"},
      {hh, {0.25 - 2e-10, 0.25 * r3}, "x<|z|/2; Outside fundamental region"},
      {hh, {0.3, -1.1e-10}, "y<0;  Outside fundamental region"},
      {oh, {0.6, 0.0}, "x>1/2; Outside fundamental region"},
      {oh, {0.6, 0.5}, "x>1/2; Outside fundamental region"},
      {oh, {0.50000000011, 0.0}, "x>1/2; Outside fundamental region"},
      {oh, {0.3, 0.2}, "y>|z|/2; Outside fundamental region"},
      {oh, {0.4, 0.4 / r3 + 2e-10}, "y>|z|/2; Outside fundamental region"},
      {oh, {0.3, -0.001}, "y<0;  Outside fundamental region"},
      {oh, {0.3, -1.1e-10}, "y<0;  Outside fundamental region"},
      {th, {0.6, 0.0}, "x>1/2; Outside fundamental region"},
      {th, {0.6, 0.5}, "x>1/2; Outside fundamental region"},
      {th, {0.50000000011, 0.0}, "x>1/2; Outside fundamental region"},
      {th, {0.3, 0.2}, "y>|z|/2; Outside fundamental region"},
      {th, {0.3, -0.001}, "y<0;  Outside fundamental region"},
      {th, {0.3, -1.1e-10}, "y<0;  Outside fundamental region"},
      {ih, {0.6, 0.0}, "x>1/2; Outside fundamental region"},
      {ih, {0.50000000011, 0.0}, "x>1/2; Outside fundamental region"},
      {ih, {0.3, 0.2}, "y>|z|/2; Outside fundamental region"},
      {ih, {0.4, 0.4 / r3 + 2e-10}, "y>|z|/2; Outside fundamental region"},
      {ih, {0.3, -1.1e-10}, "y<0;  Outside fundamental region"},
      {dh, {0.6, 0.0}, "x>1/2; Outside fundamental region"},
      {dh, {0.50000000011, 0.0}, "x>1/2; Outside fundamental region"},
      {dh, {0.3, 0.2}, "y>|z|/2; Outside fundamental region"},
      {dh, {0.4, 0.4 / r3 + 2e-10}, "y>|z|/2; Outside fundamental region"},
      {dh, {0.3, -0.001}, "y<0;  Outside fundamental region"},
      {dh, {0.3, -1.1e-10}, "y<0;  Outside fundamental region"},
      // Arguments from 150 to 180 deg, where y <= |z|/2 holds: the mirror image of (0.3, 0.1), the
      // south pole's neighbourhood, a NaN image; the same check with its tolerance.  Below the
      // axis the third check's message stands.
      {oh, {-0.3, 0.1}, "y>|z|/2; Outside fundamental region"},
      {oh, {-2.0, 0.0}, "y>|z|/2; Outside fundamental region"},
      {oh, {-1000.0, 0.0}, "y>|z|/2; Outside fundamental region"},
      {oh, {-1.1e-10, 0.0}, "y>|z|/2; Outside fundamental region"},
      {oh, {-0.3, -0.1}, "y<0;  Outside fundamental region"},
      {th, {-0.3, 0.1}, "y>|z|/2; Outside fundamental region"},
      {th, {-1.1e-10, 0.0}, "y>|z|/2; Outside fundamental region"},
      {ih, {-2.0, 0.0}, "y>|z|/2; Outside fundamental region"},
      {ih, {-1.1e-10, 0.0}, "y>|z|/2; Outside fundamental region"},
      {dh, {-1000.0, 0.0}, "y>|z|/2; Outside fundamental region"},
      {dh, {-1.1e-10, 0.0}, "y>|z|/2; Outside fundamental region"},
  };
  eqa::array<double, 1> co{eqa::bounds(m55)};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.maps.name) + " at (" + std::to_string(c.z.real()) + ", " +
                 std::to_string(c.z.imag()) + ")");
    // The range check's own arithmetic may raise the inexact flag, whose warning line comes first.
    const std::string want = std::string("(^|\n)") + c.message + "\n$";
    vec xc{};
    cvec xcd{};
    EXPECT_EXIT(c.maps.map0(m55, co, co, c.z, xc), testing::ExitedWithCode(1), want);
    EXPECT_EXIT(c.maps.map0_d(m55, co, co, c.z, xc, xcd), testing::ExitedWithCode(1), want);
  }
}

TEST(PcocoDeathTest, CoefficientCountOutsideOneTo239StopsEveryNewRoutine) {
  eqa::array<double, 1> co{eqa::bounds(m55)};
  vec xc{};
  cvec xcd{};
  for (const int m : {0, 240}) {
    SCOPED_TRACE("m = " + std::to_string(m));
    const auto want = [](const char* name) {
      return std::string("(^|\n)In ") + name + "; m must lie in 1..239\n$";
    };
    EXPECT_EXIT(pcoco::set_ohco1(m, co), testing::ExitedWithCode(1), want("set_ohco1"));
    for (const Solid& s : solids) {
      const std::string p = s.prefix;
      if (p == "cu") continue;  // the cube's own tests check its routines
      SCOPED_TRACE(s.name);
      EXPECT_EXIT(s.setup(m, co, co), testing::ExitedWithCode(1), want(("set_" + p + "co2").c_str()));
      EXPECT_EXIT(s.map0(m, co, co, 0.1, xc), testing::ExitedWithCode(1), want((p + "ztoc0").c_str()));
      EXPECT_EXIT(s.map0_d(m, co, co, 0.1, xc, xcd), testing::ExitedWithCode(1),
                  want((p + "ztoc0_d").c_str()));
      EXPECT_EXIT(s.mapf(m, co, co, 0.1, xc), testing::ExitedWithCode(1), want((p + "ztoc").c_str()));
      EXPECT_EXIT(s.mapf_d(m, co, co, 0.1, xc, xcd), testing::ExitedWithCode(1),
                  want((p + "ztoc_d").c_str()));
    }
  }
}

}  // namespace
