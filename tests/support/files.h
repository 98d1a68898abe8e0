// Whole files as byte strings, for the tests that write, damage and read back files.
#pragma once

#include <string>

namespace test_support {

// The bytes of the file at path; empty when it cannot be read.
std::string read_file(const std::string& path);
// Replaces the file at path by bytes.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace test_support
