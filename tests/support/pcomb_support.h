// Shared helpers of the pcomb tests: integer vectors as views, and tables of stop cases.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eqa_array.h"
#include "eqa_stop.h"

namespace pcomb_support {

using Vec = std::vector<int>;

// v(1:size) as a view.
template <class T>
eqa::view<T, 1> view_of(std::vector<T>& v) {
  return eqa::view<T, 1>(v.data(), eqa::bounds(static_cast<eqa::index>(v.size())));
}

struct StopCase {
  const char* name;
  std::function<void()> call;
  std::string message;
};

// The message as a literal in a death-test regex.
inline std::string escaped(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
    r += c;
  }
  return r;
}

// Each call stops with exit status 1 and exactly its message on standard error.
inline void expect_stops(const std::vector<StopCase>& cases) {
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          eqa::clear_fp_flags();
          c.call();
        },
        testing::ExitedWithCode(1), "^" + escaped(c.message) + "\n$");
  }
}

}  // namespace pcomb_support
