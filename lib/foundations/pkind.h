// Kinds of the numbers the library uses.  A kind number is the width in bytes of the real, of each
// part of a complex number, or of the integer; default integers are 4 bytes (int).
#pragma once

#include <complex>
#include <cstdint>

namespace pkind {

inline constexpr int sp = 4;   // single-precision real
inline constexpr int dp = 8;   // double-precision real
inline constexpr int spc = 4;  // single-precision complex (two 4-byte reals)
inline constexpr int dpc = 8;  // double-precision complex (two 8-byte reals)
inline constexpr int dpi = 8;  // 8-byte integer

// The types that carry those kinds.
using sp_t = float;
using dp_t = double;
using spc_t = std::complex<float>;
using dpc_t = std::complex<double>;
using dpi_t = std::int64_t;

inline constexpr dpi_t one_dpi = 1;  // the integer 1 of kind dpi

static_assert(sizeof(sp_t) == sp && sizeof(dp_t) == dp && sizeof(spc_t) == 2 * spc &&
              sizeof(dpc_t) == 2 * dpc && sizeof(dpi_t) == dpi && sizeof(int) == 4);

}  // namespace pkind
