#include "cutable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "eqa_stop.h"
#include "peuc.h"

namespace cutable {

namespace {

map_table& state() {
  static map_table t;
  return t;
}

std::int64_t write_limit = -1;  // test hook: bytes allowed to reach the file, or -1
int flush_failure = 0;          // test hook: the flush that fails (1 the file, 2 its directory), or 0

std::string file_name(std::string_view filestem) {
  std::string name(filestem);
  name += ".dat";
  std::cout << " full filename is " << name << '\n';
  return name;
}

// Little-endian encoding, independent of the host's byte order.
void put_u32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
void put_i32(std::vector<unsigned char>& b, std::int32_t v) { put_u32(b, static_cast<std::uint32_t>(v)); }
void put_f64(std::vector<unsigned char>& b, double x) {
  const auto v = std::bit_cast<std::uint64_t>(x);
  for (int k = 0; k < 8; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
std::uint32_t get_u32(const unsigned char* b) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | b[k];
  return v;
}
std::int32_t get_i32(const unsigned char* b) { return static_cast<std::int32_t>(get_u32(b)); }
double get_f64(const unsigned char* b) {
  std::uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | b[k];
  return std::bit_cast<double>(v);
}

// ---- writing ----

// fsync, or the failure the test hook asks for.
int flush(int fd, int which) {
  if (flush_failure == which) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

struct writer {
  std::string name;  // the file as named
  std::string temp;  // the new file beside the old one; empty while writing in place
  int fd = -1;
  std::int64_t written = 0;

  [[noreturn]] void fail(std::string_view action, int err) {
    if (fd >= 0) ::close(fd);
    std::string reason = std::strerror(err);
    if (!temp.empty()) {
      ::unlink(temp.c_str());
      reason += "; the old file, if any, is unchanged";
    } else {
      reason += "; the file was being written in place and may be incomplete";
    }
    eqa::fatal_io(name, action, reason);
  }

  // Writes all of b, retrying short writes; any failure ends the program.
  void write_all(const std::vector<unsigned char>& b) {
    std::size_t done = 0;
    while (done < b.size()) {
      std::size_t chunk = b.size() - done;
      bool injected = false;
      if (write_limit >= 0 && written + static_cast<std::int64_t>(chunk) > write_limit) {
        chunk = static_cast<std::size_t>(write_limit > written ? write_limit - written : 0);
        injected = true;
      }
      if (chunk == 0 && injected) fail("cannot write", ENOSPC);
      const ssize_t r = ::write(fd, b.data() + done, chunk);
      if (r < 0) {
        if (errno == EINTR) continue;
        fail("cannot write", errno);
      }
      done += static_cast<std::size_t>(r);
      written += r;
    }
  }

  // One record: count, payload, count.
  void record(const std::vector<unsigned char>& payload) {
    std::vector<unsigned char> b;
    b.reserve(payload.size() + 8);
    const auto count = static_cast<std::int32_t>(payload.size());
    put_i32(b, count);
    b.insert(b.end(), payload.begin(), payload.end());
    put_i32(b, count);
    write_all(b);
  }

  // The whole table, from the file's start.
  void table(const map_table& t) {
    written = 0;
    std::vector<unsigned char> b;
    put_i32(b, t.norh);
    put_i32(b, t.n);
    record(b);
    b.clear();
    put_f64(b, t.rb);
    put_f64(b, t.gamma);
    put_f64(b, t.kay);
    put_f64(b, t.p);
    record(b);
    for (int iy = 0; iy <= t.n; ++iy) {
      b.clear();
      for (int ix = iy; ix <= t.n; ++ix)
        for (int c = 1; c <= 3; ++c) put_f64(b, t.xcs(c, ix, iy));
      record(b);
    }
  }

  // Makes the new file beside target.  Returns false, with nothing made, where the directory
  // takes no new file but an old file exists to be written in place instead.
  bool start_beside(const std::string& target, bool old_exists) {
    temp = target + ".XXXXXX";
    fd = ::mkstemp(temp.data());
    if (fd >= 0) return true;
    const int err = errno;
    temp.clear();
    if (old_exists && (err == EACCES || err == EPERM)) return false;
    eqa::fatal_io(name, "cannot create a new file beside", std::strerror(err));
  }

  // Gives the new file the old one's mode, owner and group, or with no old file (old == nullptr)
  // the mode of a plain create.  Done after the data, whose writing by a process without the
  // privilege would clear set-id bits.
  void take_attributes(const struct stat* old) {
    if (old == nullptr) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      if (::fchmod(fd, 0666 & ~mask) != 0) fail("cannot write", errno);
      return;
    }
    // Owner and group where the process may set them: one without the privilege keeps its own
    // user, and gives the file the old group if it belongs to that group (EPERM otherwise; EINVAL
    // for an id that the user namespace does not map).  Then the mode, whose set-id bits a change
    // of owner clears.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0 && errno != EPERM && errno != EINVAL)
      fail("cannot write", errno);
    if (::fchmod(fd, old->st_mode & 07777) != 0) fail("cannot write", errno);
  }

  // Ends the writing: a regular file written in place is cut to the table's length (after the
  // writing, so that the blocks of an old table of the same size are reused, not freed and claimed
  // again), a regular file is flushed to the disk, and the file is closed.
  void finish(bool regular) {
    if (regular && temp.empty() && ::ftruncate(fd, written) != 0) fail("cannot write", errno);
    if (regular && flush(fd, 1) != 0) fail("cannot write", errno);
    const int f = fd;
    fd = -1;
    if (::close(f) != 0) fail("cannot write", errno);
  }
};

// The directory part of a path, with its final slash; empty for a name alone.
std::string directory_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Flushes the directory of target, so that a rename in it reaches the disk.  A directory that
// cannot be opened for reading (mode -wx) cannot be flushed, and a plain write would not need
// to; a file system that cannot flush a directory says EINVAL.  Any other failure comes after
// the rename, with the new file in place.
void flush_directory(const std::string& name, const std::string& target) {
  const std::string dir = directory_of(target);
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const int r = flush(fd, 2);
  const int err = errno;
  ::close(fd);
  if (r != 0 && err != EINVAL)
    eqa::fatal_io(
        name, "cannot flush the directory of",
        std::string(std::strerror(err)) + "; the new file is in place but may not outlast a power loss");
}

// The file that a plain open of `name` for writing would write: symbolic links followed, each
// relative target taken from the directory of its link.  After 40 links the chain counts as a
// loop, as the operating system counts it.
std::string link_target(const std::string& name) {
  std::string path = name;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (hops == 40) eqa::fatal_io(name, "cannot write", std::strerror(ELOOP));
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t len = ::readlink(path.c_str(), target.data(), target.size());
    if (len < 0) {
      const int err = errno;
      eqa::fatal_io(name, "cannot write", std::strerror(err));
    }
    target.resize(static_cast<std::size_t>(len));
    path = target.front() == '/' ? target : directory_of(path) + target;
  }
}

// ---- reading ----

struct reader {
  std::string name;
  int fd = -1;
  int recno = 0;

  [[noreturn]] void fail(const std::string& reason) {
    ::close(fd);
    eqa::fatal_io(name, "cannot read", reason);
  }

  // Reads up to len bytes; returns how many came before the end of the file.
  std::size_t read_some(unsigned char* p, std::size_t len) {
    std::size_t done = 0;
    while (done < len) {
      const ssize_t r = ::read(fd, p + done, len - done);
      if (r < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        fail(std::strerror(err));
      }
      if (r == 0) break;
      done += static_cast<std::size_t>(r);
    }
    return done;
  }

  // Reads the next record, which must hold exactly len bytes, into payload.
  void record(std::vector<unsigned char>& payload, std::size_t len) {
    ++recno;
    const std::string rec = "record " + std::to_string(recno);
    unsigned char c[4];
    const std::size_t got = read_some(c, 4);
    if (got == 0) fail("file ends before " + rec);
    if (got < 4) fail("file ends inside " + rec);
    const std::int32_t lead = get_i32(c);
    if (lead < 0 || static_cast<std::size_t>(lead) != len)
      fail(rec + " holds " + std::to_string(lead) + " bytes where " + std::to_string(len) + " are expected");
    payload.resize(len);
    if (read_some(payload.data(), len) < len || read_some(c, 4) < 4) fail("file ends inside " + rec);
    const std::int32_t trail = get_i32(c);
    if (trail != lead)
      fail(rec + " ends with the count " + std::to_string(trail) + " after the leading count " +
           std::to_string(lead));
  }

  void expect_end() {
    unsigned char c;
    if (read_some(&c, 1) != 0) fail("file continues after the last record");
  }
};

// ---- what a table must be for the lookup ----
//
// The stored grid covers the fundamental triangle of the vertex-up frame: the cube vertex at
// (0, 0, 1), the edge midpoint at polar angle acos(sqrt(2/3)) and azimuth 0, the face centre at
// polar angle acos(1/sqrt(3)) and azimuth 60 degrees.  The triangle is the set of unit vectors on
// the inner side of three planes through the centre: the meridian planes at azimuths 0 and 60
// degrees and the plane z = sqrt(2) x that bisects the cube edge (the mirror across which the
// grid's index fold jx -> 2n - jx reflects).  Points, corners and plane distances are held to
// geometry_tolerance; the generator keeps its grids on them to a few 1e-16.
constexpr double geometry_tolerance = 1e-10;

using vec3 = std::array<double, 3>;

vec3 grid_point(eqa::view<const double, 3> xcs, int ix, int iy) {
  return {xcs(1, ix, iy), xcs(2, ix, iy), xcs(3, ix, iy)};
}

double distance(const vec3& a, const vec3& b) {
  const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
  return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

// The corners where the geometry puts them, every point inside the triangle, and every cell
// positively oriented seen from outside the sphere (x towards the edge midpoint, y towards the
// face centre): each full cell (ix..ix+1, iy..iy+1) a convex quadrilateral, all four triangles of
// its corners positive, and each cell cut by the diagonal a positive triangle.  A folded,
// scrambled, collapsed or mirrored grid fails.
bool is_triangle_grid(int n, eqa::view<const double, 3> xcs) {
  const vec3 vertex = {0, 0, 1};
  const vec3 edge_midpoint = {0.5773502691896257, 0, 0.816496580927726};
  const vec3 face_centre = {0.408248290463863, 0.7071067811865476, 0.5773502691896257};
  if (!(distance(grid_point(xcs, 0, 0), vertex) <= geometry_tolerance &&
        distance(grid_point(xcs, n, 0), edge_midpoint) <= geometry_tolerance &&
        distance(grid_point(xcs, n, n), face_centre) <= geometry_tolerance))
    return false;

  // Inward unit normals of the three sides.
  const vec3 sides[3] = {
      {0, 1, 0}, {0.8660254037844386, -0.5, 0}, {-0.816496580927726, 0, 0.5773502691896257}};
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      const vec3 v = grid_point(xcs, ix, iy);
      for (const vec3& s : sides)
        if (!(s[0] * v[0] + s[1] * v[1] + s[2] * v[2] >= -geometry_tolerance)) return false;
    }

  for (int iy = 0; iy < n; ++iy)
    for (int ix = iy; ix < n; ++ix) {
      const vec3 a = grid_point(xcs, ix, iy), b = grid_point(xcs, ix + 1, iy),
                 c = grid_point(xcs, ix + 1, iy + 1);
      if (!(peuc::triple_product_d(a, b, c) > 0)) return false;
      if (ix == iy) continue;
      const vec3 d = grid_point(xcs, ix, iy + 1);
      if (!(peuc::triple_product_d(b, c, d) > 0 && peuc::triple_product_d(c, d, a) > 0 &&
            peuc::triple_product_d(d, a, b) > 0))
        return false;
    }
  return true;
}

// The lookup blends the interpolated grid into the closed-form vertex map
// (R cos(theta), R sin(theta), 1)/|.|, R = gammac*kay*r^p, theta = phi/gammac, with the weight
// W((2r - rb)/rb), over the annulus rb/2 <= r < rb of face radii.  There the two must agree, or
// the blend folds: along a ray the form's polar distance is some lambda times the grid's, and
// d/dr (W + (1 - W) lambda) r^p stays positive only while
// (lambda - 1) (1 + s) W'(s) < p (W(s) + (1 - W(s)) lambda) for all s = (2r - rb)/rb in [0, 1],
// that is lambda < 1.28 for p = 1 (W' reaches 2.605 at s = 1/2); well below lambda = 1 the blend
// does not fold but the zone's inner half shrinks towards the vertex and Newton's method on it
// fails.  So the form must lie within form_tolerance of the grid point, relative to that point's
// distance from the vertex, at every grid point of the annulus.  The generator's own tables meet
// it to 2 per cent (n = 10 to 100, every pseudo-time level): the form is the leading term of the
// grid's expansion at the vertex.
constexpr double form_tolerance = 0.1;

bool vertex_form_meets_grid(int n, double rb, double gamma, double kay, double p,
                            eqa::view<const double, 3> xcs) {
  const double dx = 0.5 / n, gammac = 1.0 - gamma;
  const vec3 vertex = {0, 0, 1};
  for (int iy = 0; iy <= n && iy * dx < rb; ++iy)
    for (int ix = iy; ix <= n; ++ix) {
      const double x = ix * dx, y = iy * dx;
      const double r = std::sqrt(x * x + y * y);
      if (!(r < rb)) break;
      if (r < 0.5 * rb) continue;
      // The form's unit vector, by its polar angle atan(R), so that no R overflows the length.
      const double theta = std::atan2(y, x) / gammac;
      const double polar = std::atan(std::pow(r, p) * (gammac * kay));
      const vec3 form = {std::sin(polar) * std::cos(theta), std::sin(polar) * std::sin(theta),
                         std::cos(polar)};
      const vec3 g = grid_point(xcs, ix, iy);
      if (!(distance(form, g) <= form_tolerance * distance(g, vertex))) return false;
    }
  return true;
}

void fill_fixed_matrices(map_table& t) {
  t.rotx.fill(0.0);
  t.roty.fill(0.0);
  t.rotx(1, 1) = -1.0;
  t.rotx(2, 2) = 1.0;
  t.rotx(3, 3) = 1.0;
  t.roty(1, 1) = 1.0;
  t.roty(2, 2) = -1.0;
  t.roty(3, 3) = 1.0;

  const double rotd_cols[3][3] = {
      {-0.5, 0.8660254037844386, 0.0}, {0.8660254037844386, 0.5, 0.0}, {0.0, 0.0, 1.0}};
  const double rote_cols[3][3] = {{0.8164965809277261, -0.4082482904638631, 0.4082482904638631},
                                  {0.0, 0.7071067811865476, 0.7071067811865476},
                                  {-0.5773502691896257, -0.5773502691896257, 0.5773502691896257}};
  // Per panel: local x axis, local y axis, outward normal.
  const double pan[6][3][3] = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                               {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                               {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      t.rotd(i, j) = rotd_cols[j - 1][i - 1];
      t.rote(i, j) = rote_cols[j - 1][i - 1];
      for (int k = 1; k <= 6; ++k) t.rotpan(i, j, k) = pan[k - 1][j - 1][i - 1];
    }
}

}  // namespace

const map_table& table() { return state(); }

lookup_work_views lookup_work() {
  map_table& t = state();
  return {t.wx.v(), t.wy.v(), t.wxd.v(), t.wyd.v(), t.linex.v(), t.liney.v(), t.lineg.v()};
}

void init_map_table(int norh_s, int n_s, double rb_s, double gamma_s, double kay_s, double p_s,
                    eqa::view<const double, 3> xcs_s) {
  if (norh_s < INT_MIN / 2 || norh_s > INT_MAX / 2 - 1) eqa::stop("In init_map_table; norh out of range");
  const eqa::index side = n_s >= 0 ? eqa::index{n_s} + 1 : 0;
  if (xcs_s.extent(1) != 3 || xcs_s.extent(2) != side || xcs_s.extent(3) != side)
    eqa::stop("In init_map_table; xcs_s is not (3, 0:n, 0:n)");

  fini_map_table();
  map_table& t = state();
  t.norh = norh_s;
  t.norhp = t.norh + 1;
  t.norpp = 2 * t.norhp;
  t.n = n_s;
  t.wx.allocate(t.norpp);
  t.wy.allocate(t.norpp);
  t.wxd.allocate(t.norpp);
  t.wyd.allocate(t.norpp);
  t.linex.allocate(3, t.norpp);
  t.liney.allocate(3, t.norpp);
  t.lineg.allocate(3, t.norpp);
  t.xcs.allocate(3, {0, t.n}, {0, t.n});
  t.rb = rb_s;
  t.gamma = gamma_s;
  t.gammac = 1.0 - t.gamma;
  t.kay = kay_s;
  t.p = p_s;
  t.xcs.v().assign(xcs_s);
  t.dx = 0.5 / t.n;
  fill_fixed_matrices(t);
}

void fini_map_table() {
  map_table& t = state();
  t.wx.deallocate();
  t.wy.deallocate();
  t.wxd.deallocate();
  t.wyd.deallocate();
  t.linex.deallocate();
  t.liney.deallocate();
  t.lineg.deallocate();
  t.xcs.deallocate();
  t.n = 0;
  t.norh = 0;
}

void cuwrite(std::string_view filestem) {
  writer w;
  w.name = file_name(filestem);
  const map_table& t = state();
  if (!t.xcs.allocated()) eqa::stop("In cuwrite; data xcs in cutable not allocated");

  // The table goes where a plain write would put it: through symbolic links (the links stay),
  // into a file that opens for writing (a read-only file is refused, not replaced; a FIFO waits
  // here for its reader); a file that does not exist yet is created.
  const std::string target = link_target(w.name);
  const int old = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if ((old < 0 && errno != ENOENT) || (old >= 0 && ::fstat(old, &st) != 0)) {
    const int err = errno;
    eqa::fatal_io(w.name, "cannot write", std::strerror(err));
  }
  const bool regular = old < 0 || S_ISREG(st.st_mode);

  // A regular file of one name, or none, is replaced by a new file renamed over it once complete
  // and flushed; anything else (a FIFO, a device, a file with other names) is written in place.
  if (old < 0 || (regular && st.st_nlink == 1)) {
    if (w.start_beside(target, old >= 0)) {
      w.table(t);
      w.take_attributes(old >= 0 ? &st : nullptr);
      w.finish(true);
      if (std::rename(w.temp.c_str(), target.c_str()) == 0) {
        if (old >= 0) ::close(old);
        flush_directory(w.name, target);
        return;
      }
      // A sticky directory keeps a file of another user from being replaced, not from being written.
      if (old < 0 || (errno != EPERM && errno != EACCES)) w.fail("cannot replace", errno);
      ::unlink(w.temp.c_str());
      w.temp.clear();
    }
  }
  w.fd = old;
  w.table(t);
  w.finish(regular);
}

void curead(std::string_view filestem) {
  reader r;
  r.name = file_name(filestem);
  r.fd = ::open(r.name.c_str(), O_RDONLY);
  if (r.fd < 0) eqa::fatal_io(r.name, "cannot open");

  std::vector<unsigned char> b;
  r.record(b, 8);
  const int norh_s = get_i32(&b[0]);
  const int n_s = get_i32(&b[4]);
  r.record(b, 32);
  const double rb_s = get_f64(&b[0]);
  const double gamma_s = get_f64(&b[8]);
  const double kay_s = get_f64(&b[16]);
  const double p_s = get_f64(&b[24]);

  if (!(1 <= norh_s && norh_s <= 10)) eqa::stop("In curead; imported norh out of reasonable range");
  if (!(10 <= n_s && n_s <= 1000)) eqa::stop("In curead; imported n out of reasonable range");
  // The vertex zone must reach 3 grid spacings (rb >= 1.5/n): within the first cells the lookup's
  // stencils fold around the cube vertex, where eight copies of the lattice's triangle meet but
  // six of the sphere's, so the interpolated grid is not consistent there and the zone's closed
  // form has to stand in for it (with rb at 2 spacings the panels overlap near the vertex).  The
  // generator's zone is 0.3 n spacings, 3 at n = 10.  The blend annulus rb/2 <= r < rb then holds
  // grid points, against which kay is checked.
  if (!(1.5 <= rb_s * n_s && rb_s < 0.5)) eqa::stop("In curead; imported rb out of reasonable range");
  // The vertex form turns the face angle phi into the azimuth phi/gammac: the triangle's corner of
  // pi/4 at the cube vertex must open to the sphere's pi/3, so gamma = 1/4.  Any other gamma folds
  // the lookup across the triangle's diagonal side or leaves a gap there.
  if (!(0.0 < gamma_s && gamma_s <= 0.5 &&
        std::fabs(0.7853981633974483 / (1.0 - gamma_s) - 1.0471975511965976) <= geometry_tolerance))
    eqa::stop("In curead; imported gamma out of reasonable range");
  if (!(kay_s > 0.0 && std::isfinite(kay_s))) eqa::stop("In curead; imported kay out of reasonable range");
  // p is the radial exponent (1 - gamma tau)/gammac of a pseudo-time level tau in [0, 1]: 1/gammac
  // for the conformal map, 1 for equal area.  Below 1 the form's Jacobian grows without bound at
  // the vertex.
  if (!(1.0 <= p_s && p_s <= 1.0 / (1.0 - gamma_s)))
    eqa::stop("In curead; imported p out of reasonable range");

  // The grid holds unit vectors: a point whose length differs from 1 by more than unit_tolerance
  // (or is not a number) marks a corrupted file.
  constexpr double unit_tolerance = 1e-10;
  eqa::array<double, 3> xcs_s(3, {0, n_s}, {0, n_s});  // zero above the diagonal
  bool unit = true;
  for (int iy = 0; iy <= n_s; ++iy) {
    r.record(b, static_cast<std::size_t>(24) * static_cast<std::size_t>(n_s - iy + 1));
    const unsigned char* q = b.data();
    for (int ix = iy; ix <= n_s; ++ix) {
      for (int c = 1; c <= 3; ++c, q += 8) xcs_s(c, ix, iy) = get_f64(q);
      const double x = xcs_s(1, ix, iy), y = xcs_s(2, ix, iy), z = xcs_s(3, ix, iy);
      unit = unit && std::fabs(std::sqrt(x * x + y * y + z * z) - 1.0) <= unit_tolerance;
    }
  }
  r.expect_end();
  ::close(r.fd);
  if (!unit || !is_triangle_grid(n_s, xcs_s)) eqa::stop("In curead; imported xcs out of reasonable range");
  if (!vertex_form_meets_grid(n_s, rb_s, gamma_s, kay_s, p_s, xcs_s))
    eqa::stop("In curead; imported kay out of reasonable range");

  init_map_table(norh_s, n_s, rb_s, gamma_s, kay_s, p_s, xcs_s);
}

namespace test_hooks {
void fail_writes_after(std::int64_t bytes) { write_limit = bytes; }
void fail_flush(int which) { flush_failure = which; }
}  // namespace test_hooks

}  // namespace cutable
