// The map table: the generator's result held in memory, and its file.
//
// The table is module state.  It is absent at program start and after fini_map_table
// (norh = n = 0, no array allocated) and present after init_map_table or curead.  Other
// modules read it through table(); the point lookup writes its scratch rows through
// lookup_work().  Neither may change the table's shape.
//
// Arrays (column-major, explicit bounds):
//   xcs(1:3, 0:n, 0:n)   the stored grid: xcs(:, ix, iy) is the unit vector, in the vertex-up
//                        frame (cube vertex at (0, 0, 1), edge midpoint at azimuth 0), of the
//                        face point (ix + i*iy)*dx; meaningful for 0 <= iy <= ix <= n
//   rotx, roty, rotd, rote (1:3, 1:3), rotpan(1:3, 1:3, 1:6): fixed reflections and rotations,
//                        allocated (as zeros) from the start and filled by init_map_table
//   wx, wy, wxd, wyd (1:norpp), linex, liney, lineg (1:3, 1:norpp): scratch of the point lookup
//
// The file "<stem>.dat" is a sequence of records, each a 4-byte count, the payload and the
// count again: record 1 norh, n (4-byte integers); record 2 rb, gamma, kay, p (8-byte reals);
// then one record per row iy = 0..n with xcs(1:3, ix, iy) for ix = iy..n.  Everything is
// little-endian (two's complement integers, IEEE binary64 reals), whatever the host's order;
// the file has 56 + 12(n+1)(n+2) + 8(n+1) bytes.
//
// Files are opened by name through the operating system, so there are no channel numbers to
// run out of.  A failed check stops with status 1 (eqa::stop); a failed file operation ends
// with status 127 and a diagnostic naming the file and the reason (eqa::fatal_io).
#pragma once

#include <cstdint>
#include <string_view>

#include "eqa_array.h"

namespace cutable {

struct map_table {
  int norh = 0;       // half-width of the difference stencils of the stored grid; 0 when absent
  int norhp = 0;      // norh + 1
  int norpp = 0;      // 2*norhp, interpolation points per direction of the point lookup
  int n = 0;          // grid intervals from the cube vertex to the edge midpoint; 0 when absent
  double rb = 0;      // radius of the vertex zone in face coordinates
  double gamma = 0;   // exponent parameter of the migration
  double gammac = 0;  // 1 - gamma
  double kay = 0;     // scale of the analytic vertex form at the stored level
  double p = 0;       // radial exponent of the analytic vertex form at the stored level
  double dx = 0;      // grid spacing in face coordinates, 0.5/n
  eqa::array<double, 2> rotx{3, 3};  // diag(-1, 1, 1)
  eqa::array<double, 2> roty{3, 3};  // diag(1, -1, 1)
  eqa::array<double, 2> rotd{3, 3};  // reflection across the vertical plane at azimuth 60 degrees
  eqa::array<double, 2> rote{3, 3};  // vertex-up frame to the face-normal frame
  // Panel k = 1..6: columns local x axis, local y axis, outward normal (face-normal frame).
  eqa::array<double, 3> rotpan{3, 3, 6};
  eqa::array<double, 1> wx, wy, wxd, wyd;
  eqa::array<double, 2> linex, liney, lineg;
  eqa::array<double, 3> xcs;
};

// Read access to the table.
const map_table& table();

// The point lookup's scratch arrays, writable in place (empty views while the table is absent).
struct lookup_work_views {
  eqa::view<double, 1> wx, wy, wxd, wyd;     // (1:norpp)
  eqa::view<double, 2> linex, liney, lineg;  // (1:3, 1:norpp)
};
lookup_work_views lookup_work();

// Replaces any table by one built from the arguments; xcs_s is (1:3, 0:n_s, 0:n_s) and is copied
// whole.  The values are not validated; stops only where the arguments could not make a table
// in memory at all ("In init_map_table; norh out of range" when 2*(norh_s + 1) overflows,
// "In init_map_table; xcs_s is not (3, 0:n, 0:n)" on a shape mismatch).
void init_map_table(int norh_s, int n_s, double rb_s, double gamma_s, double kay_s, double p_s,
                    eqa::view<const double, 3> xcs_s);

// Frees the arrays and sets norh = n = 0; the other scalars and the matrices keep their values.
// Harmless when no table exists.
void fini_map_table();

// Writes " full filename is <stem>.dat" to standard output, stops if no table exists, then writes
// the table where a plain write would: through symbolic links (which stay), into a FIFO or device
// as it is; a file that could not be opened for writing (read-only, a directory, a loop of links)
// is refused with status 127 and the operating system's reason.  A regular file, or none, is
// replaced whole or not at all by a new file beside it that takes the old one's mode and, where
// the process may set them, owner and group; the new file is flushed to the disk, renamed over
// the old name, and the directory flushed.  A file with other hard links, or in a directory that
// takes no new file or refuses the replace (sticky), is written in place instead: not atomic.
void cuwrite(std::string_view filestem);

// Writes the file-name line, reads <stem>.dat (never creating it), checks its framing (127 on a
// short, long, missing or extra record), then stops on the first of
//   norh outside 1..10; n outside 10..1000;
//   rb outside [1.5/n, 0.5) (the vertex zone must reach 3 grid spacings);
//   gamma other than 1/4 (the vertex form opens the face's 45-degree corner to 45/(1 - gamma)
//     degrees, which must be the sphere's 60 to 1e-10 radians);
//   kay not positive and finite; p outside [1, 1/(1 - gamma)] (the exponents of the pseudo-time
//     levels, from equal area to conformal);
//   ("xcs") a grid point whose length differs from 1 by more than 1e-10, a corner more than 1e-10
//     from the cube vertex (0, 0, 1), the edge midpoint (1/sqrt(3), 0, sqrt(2/3)) or the face
//     centre (1/sqrt(6), 1/sqrt(2), 1/sqrt(3)), a point more than 1e-10 outside the triangle's
//     three planes, a cell not positively oriented (folded, scrambled or collapsed);
//   ("kay") a vertex form R = (1 - gamma) kay r^p that misses a grid point of the blend annulus
//     rb/2 <= r < rb by more than 0.1 of that point's distance from the vertex;
// (NaN fails every range); only then makes its contents the table, zero above the diagonal.  So
// every table it accepts can be looked up on all six panels.
void curead(std::string_view filestem);

namespace test_hooks {
// For tests only: once `bytes` bytes have gone to the file in a cuwrite, the writer's low-level
// write fails with ENOSPC, as on a full disk.  A negative value (the default) turns this off.
void fail_writes_after(std::int64_t bytes);
// For tests only: the writer's flush of the file (which = 1) or of its directory after the rename
// (which = 2) fails with EIO, as on a failing disk; 0 (the default) turns this off.
void fail_flush(int which);
}  // namespace test_hooks

}  // namespace cutable
