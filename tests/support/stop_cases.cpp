/*
 * Builds death-test regexes from stop messages and runs single calls or case tables under
 * EXPECT_EXIT expecting exit status 1; whole_stderr or last_line decides whether the message must
 * be all of standard error or only its final line.
 */
#include "stop_cases.h"

#include <gtest/gtest.h>

#include "eqa_stop.h"

namespace test_support {

std::string escaped(const std::string& s) {
  std::string r;
  for (char c : s) {
    // Each regex metacharacter gets a backslash, so "a.b" becomes "a\.b".
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
    r += c;
  }
  return r;
}

std::string whole_stderr(const std::string& message) { return "^" + escaped(message) + "\n$"; }

// (^|\n) lets warning lines come before the message.
std::string last_line(const std::string& message) { return "(^|\n)" + escaped(message) + "\n$"; }

namespace {

void stops(const std::function<void()>& call, const std::string& regex) {
  // Flags are cleared inside the child so only the call's own flags can produce warnings.
  EXPECT_EXIT(
      {
        eqa::clear_fp_flags();
        call();
      },
      testing::ExitedWithCode(1), regex);
}

void stops(const std::vector<StopCase>& cases, std::string (*regex)(const std::string&)) {
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    stops(c.call, regex(c.message));
  }
}

}  // namespace

void expect_stop(const std::function<void()>& call, const std::string& message) {
  stops(call, whole_stderr(message));
}

void expect_stop_last_line(const std::function<void()>& call, const std::string& message) {
  stops(call, last_line(message));
}

void expect_stops(const std::vector<StopCase>& cases) { stops(cases, whole_stderr); }

void expect_stops_last_line(const std::vector<StopCase>& cases) { stops(cases, last_line); }

}  // namespace test_support
