/*
 * Swaps std::cin onto a fixed input string and std::cout into a string stream until destruction,
 * and snapshots the output printed before the first read.
 */
#include "console.h"

#include <iostream>
#include <utility>

namespace test_support {

console::console(std::string input) : in_(std::move(input), *this) {
  old_in_ = std::cin.rdbuf(&in_);
  old_out_ = std::cout.rdbuf(out_.rdbuf());
}

console::~console() {
  // Clears the end-of-file and fail flags that running out of input leaves on std::cin.
  std::cin.clear();
  std::cin.rdbuf(old_in_);
  std::cout.rdbuf(old_out_);
}

console::input_source::int_type console::input_source::underflow() {
  note();
  // Peeks without advancing; uflow consumes.
  return pos_ < text_.size() ? traits_type::to_int_type(text_[pos_]) : traits_type::eof();
}

console::input_source::int_type console::input_source::uflow() {
  note();
  return pos_ < text_.size() ? traits_type::to_int_type(text_[pos_++]) : traits_type::eof();
}

void console::input_source::note() {
  if (!read_) {
    read_ = true;
    // Taken only once, on the first read.
    owner_.before_read_ = owner_.out_.str();
  }
}

}  // namespace test_support
