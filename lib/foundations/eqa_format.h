// Fixed edit formats for console lines.
//
// fmt_i(v, w)     Iw: v right-aligned in w columns; w asterisks when it does not fit.
// fmt_e(x, w, d)  Ew.d: a minus sign or a blank, "0.", d digits, then "E" with the exponent's
//                 sign and two digits, or, for a three-digit exponent, the sign and three digits
//                 without the "E" (0.6735944444327355-112).  The leading blank and then the
//                 leading zero are dropped when w leaves no room for them; w asterisks when the
//                 value still does not fit.  NaN and Infinity (Inf when w < 8 or 9 with a sign)
//                 are right-aligned; -0 keeps its sign.  Digits are rounded to nearest, ties to
//                 even, from the exact binary value.
#pragma once

#include <string>

namespace eqa {

std::string fmt_i(long long v, int w);
std::string fmt_e(double x, int w, int d);

}  // namespace eqa
