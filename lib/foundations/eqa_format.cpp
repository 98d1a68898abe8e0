/*
 * Formats numbers into fixed-width console fields. fmt_i right-aligns a decimal integer. fmt_e
 * takes d significant digits from printf's exponential form and raises the exponent by one, so the
 * point comes before the first digit. Both pass their text through right_align, which pads on the
 * left or fills the field with asterisks.
 */
#include "eqa_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eqa {

namespace {
std::string right_align(const std::string& s, int w) {
  // Text too wide for the field is replaced by w asterisks, never truncated.
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}
}  // namespace

std::string fmt_i(long long v, int w) { return right_align(std::to_string(v), w); }

std::string fmt_e(double x, int w, int d) {
  if (w <= 0) return {};
  const bool negative = std::signbit(x);
  if (std::isnan(x)) return right_align("NaN", w);
  if (std::isinf(x)) {
    const std::string sign = negative ? "-" : "";
    const std::string word = static_cast<int>(sign.size()) + 8 <= w ? "Infinity" : "Inf";
    return right_align(sign + word, w);
  }

  // d significant digits of |x|, rounded once from the exact value: m.mmm e±k = 0.mmmm E±(k+1).
  std::string digits(static_cast<std::size_t>(d), '0');
  int exponent = 0;
  if (x != 0 && d > 0) {
    char buf[64];
    // Rounding happens once here; e.g. 1234.5 with d = 3 gives "1.23e+03", so digits = "123" and
    // exponent = 4.
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(x));
    std::string s(buf);
    const std::size_t e = s.find('e');
    digits = s.substr(0, 1) + (d > 1 ? s.substr(2, e - 2) : std::string());
    exponent = std::atoi(s.c_str() + e + 1) + 1;
  }

  char exp_field[16];
  // From 100 up, the E is dropped so the exponent can take three digits.
  if (std::abs(exponent) <= 99)
    std::snprintf(exp_field, sizeof exp_field, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  else
    std::snprintf(exp_field, sizeof exp_field, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));

  std::string body = "." + digits + exp_field;
  if (negative) {
    // The leading zero is added only if it still fits beside the minus sign.
    if (static_cast<int>(body.size()) + 2 <= w) body = "0" + body;
    body = "-" + body;
  } else if (static_cast<int>(body.size()) + 1 <= w) {
    body = "0" + body;
  }
  return right_align(body, w);
}

}  // namespace eqa
