// std::vector storage seen as the library's one-dimensional views.
#pragma once

#include <vector>

#include "eqa_array.h"

namespace test_support {

// v(1:size) as a view.
template <class T>
eqa::view<T, 1> view_of(std::vector<T>& v) {
  return eqa::view<T, 1>(v.data(), eqa::bounds(static_cast<eqa::index>(v.size())));
}

}  // namespace test_support
