/*
 * Reads and writes whole files as raw bytes; binary mode prevents newline translation.
 */
#include "files.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // An unopened stream gives an empty range.
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
