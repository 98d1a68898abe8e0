// The console of a routine that writes to std::cout and reads a line from std::cin.
#pragma once

#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace test_support {

// Swaps std::cin onto the given text and std::cout into a string while in scope. The text is
// handed out one character at a time; at the first read the output so far is kept, so that a
// test sees what was written before the program waited.
class console {
 public:
  explicit console(std::string input);
  ~console();
  console(const console&) = delete;
  console& operator=(const console&) = delete;

  std::string output() const { return out_.str(); }
  // Empty until standard input is first read.
  const std::string& output_before_read() const { return before_read_; }

 private:
  class input_source : public std::streambuf {
   public:
    input_source(std::string text, console& owner) : text_(std::move(text)), owner_(owner) {}

   protected:
    int_type underflow() override;
    int_type uflow() override;

   private:
    void note();
    std::string text_;
    std::size_t pos_ = 0;
    console& owner_;
    bool read_ = false;
  };

  input_source in_;
  std::ostringstream out_;
  std::string before_read_;
  std::streambuf* old_in_ = nullptr;
  std::streambuf* old_out_ = nullptr;
};

}  // namespace test_support
