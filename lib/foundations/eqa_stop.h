// How the library ends the program.
//
// stop(msg): a failed check.  Flushes standard output, writes to standard error one line per
// raised floating-point exception flag (invalid, denormal, divide-by-zero, overflow, underflow,
// inexact, in that order, as "Warning: ieee_<flag> is signaling"), then the message and a
// newline, and exits with status 1.
//
// fatal_io(file, action[, reason]): a failed file operation.  One diagnostic line on standard
// error, `<action> "<file>": <reason>`, the reason being the operating system's (errno) unless
// given, then exit status 127.
// fatal_alloc(): a failed allocation, likewise with status 127.
//
// finish_stdout(): flushes standard output; if any of it could not be written (a full disk, a
// closed stream), ends the program as a failed file operation on "standard output".
//
// wait_for_line(): a pause for one line of standard input (std::cin), whose text is ignored;
// end of input is a failed read of "stdin" and ends the program with status 127.
#pragma once

#include <string_view>

namespace eqa {

inline constexpr int stop_status = 1;
inline constexpr int io_failure_status = 127;

[[noreturn]] void stop(std::string_view message);
[[noreturn]] void fatal_io(std::string_view file, std::string_view action);
[[noreturn]] void fatal_io(std::string_view file, std::string_view action, std::string_view reason);
[[noreturn]] void fatal_alloc();
void finish_stdout();
void wait_for_line();

// The floating-point exception flags as raised now, in the order of the warning lines.
struct fp_flags {
  bool invalid, denormal, divide_by_zero, overflow, underflow, inexact;
};
fp_flags raised_fp_flags();
// Clears every flag, the x86 denormal flag included (for tests that match standard error whole).
void clear_fp_flags();

}  // namespace eqa
