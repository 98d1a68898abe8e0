// Exact rational arithmetic on pairs of 4-byte and 8-byte integers.
#include <limits>
#include <string>

#include "eqa_stop.h"
#include "pcomb.h"
#include "pcomb_internal.h"

namespace pcomb {

using detail::wide;
using pkind::dpi_t;

namespace {

template <class I>
using rat = std::array<I, 2>;

[[noreturn]] void fail(const char* routine, const char* what) {
  eqa::stop(std::string("In ") + routine + "; " + what);
}

// The normal form of num/den, reduced in 128 bits (where every product of two 8-byte integers
// fits): the sign moved to the numerator, then both divided by their greatest common divisor.
// Zero, whatever the denominator, is (0, 1).
template <class I>
rat<I> reduce(wide num, wide den, const char* routine) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  if (num == 0) return {0, 1};
  if (den == 0) fail(routine, "zero denominator");
  wide d = den, r = (num < 0 ? -num : num) % d;
  while (r != 0) {
    const wide t = d % r;
    d = r;
    r = t;
  }
  num /= d;
  den /= d;
  if (num < std::numeric_limits<I>::min() || num > std::numeric_limits<I>::max() ||
      den > std::numeric_limits<I>::max())
    fail(routine, "numbers are becoming too large");
  return {static_cast<I>(num), static_cast<I>(den)};
}

template <class I>
wide mul(I a, I b) {
  return wide(a) * wide(b);
}

template <class I>
rat<I> add(rat<I> a, rat<I> b, const char* routine) {
  wide num;
  // Only a1 = a2 = b1 = b2 = -2^63 takes the sum to 2^127.
  if (__builtin_add_overflow(mul(a[0], b[1]), mul(a[1], b[0]), &num))
    fail(routine, "numbers are becoming too large");
  return reduce<I>(num, mul(a[1], b[1]), routine);
}

}  // namespace

void mulrat(rat4 rata, rat4 ratb, rat4& ratc) {
  ratc = reduce<int>(mul(rata[0], ratb[0]), mul(rata[1], ratb[1]), "mulrat");
}
void mulrat8(rat8 rata, rat8 ratb, rat8& ratc) {
  ratc = reduce<dpi_t>(mul(rata[0], ratb[0]), mul(rata[1], ratb[1]), "mulrat8");
}

void invrat(rat4 rata, rat4& ratb) { ratb = reduce<int>(rata[1], rata[0], "invrat"); }
void invrat8(rat8 rata, rat8& ratb) { ratb = reduce<dpi_t>(rata[1], rata[0], "invrat8"); }

void divrat(rat4 rata, rat4 ratb, rat4& ratc) {
  ratc = reduce<int>(mul(rata[0], ratb[1]), mul(rata[1], ratb[0]), "divrat");
}
void divrat8(rat8 rata, rat8 ratb, rat8& ratc) {
  ratc = reduce<dpi_t>(mul(rata[0], ratb[1]), mul(rata[1], ratb[0]), "divrat8");
}

void addrat(rat4 rata, rat4 ratb, rat4& ratc) { ratc = add(rata, ratb, "addrat"); }
void addrat8(rat8 rata, rat8 ratb, rat8& ratc) { ratc = add(rata, ratb, "addrat8"); }

void subrat(rat4 rata, rat4 ratb, rat4& ratc) {
  ratc = reduce<int>(mul(rata[0], ratb[1]) - mul(ratb[0], rata[1]), mul(ratb[1], rata[1]), "subrat");
}
void subrat8(rat8 rata, rat8 ratb, rat8& ratc) {
  ratc = reduce<dpi_t>(mul(rata[0], ratb[1]) - mul(ratb[0], rata[1]), mul(ratb[1], rata[1]), "subrat8");
}

void euclid(rat4& rat) { rat = reduce<int>(rat[0], rat[1], "euclid"); }
void euclid8(rat8& rat) { rat = reduce<dpi_t>(rat[0], rat[1], "euclid8"); }

}  // namespace pcomb
