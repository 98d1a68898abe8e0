#include "eqa_stop.h"

#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define EQAREA_HAVE_MXCSR 1
#endif

namespace eqa {

namespace {
#ifdef EQAREA_HAVE_MXCSR
constexpr unsigned mxcsr_denormal_flag = 0x0002;  // DE: <cfenv> does not report it
#endif

void flush_stdout() {
  std::cout.flush();
  std::fflush(stdout);
}
}  // namespace

fp_flags raised_fp_flags() {
  fp_flags f{};
  f.invalid = std::fetestexcept(FE_INVALID) != 0;
#ifdef EQAREA_HAVE_MXCSR
  f.denormal = (_mm_getcsr() & mxcsr_denormal_flag) != 0;
#else
  f.denormal = false;
#endif
  f.divide_by_zero = std::fetestexcept(FE_DIVBYZERO) != 0;
  f.overflow = std::fetestexcept(FE_OVERFLOW) != 0;
  f.underflow = std::fetestexcept(FE_UNDERFLOW) != 0;
  f.inexact = std::fetestexcept(FE_INEXACT) != 0;
  return f;
}

void clear_fp_flags() {
  std::feclearexcept(FE_ALL_EXCEPT);
#ifdef EQAREA_HAVE_MXCSR
  _mm_setcsr(_mm_getcsr() & ~mxcsr_denormal_flag);
#endif
}

void stop(std::string_view message) {
  const fp_flags f = raised_fp_flags();  // read before any output can touch them
  flush_stdout();
  std::string text;
  const auto warn = [&](bool raised, const char* name) {
    if (raised) text += std::string("Warning: ieee_") + name + " is signaling\n";
  };
  warn(f.invalid, "invalid");
  warn(f.denormal, "denorm");
  warn(f.divide_by_zero, "divide_by_zero");
  warn(f.overflow, "overflow");
  warn(f.underflow, "underflow");
  warn(f.inexact, "inexact");
  text.append(message);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::exit(stop_status);
}

void fatal_io(std::string_view file, std::string_view action) {
  const int err = errno;
  fatal_io(file, action, err != 0 ? std::strerror(err) : "unknown error");
}

void fatal_io(std::string_view file, std::string_view action, std::string_view reason) {
  flush_stdout();
  std::string text(action);
  text += " \"";
  text.append(file);
  text += "\": ";
  text.append(reason);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::exit(io_failure_status);
}

void finish_stdout() {
  flush_stdout();
  if (std::cout.good() && std::ferror(stdout) == 0) return;
  // The stream gave up at its first failed write and kept no reason.  A write of no bytes asks
  // the operating system again without writing anything: it reports a closed descriptor (EBADF)
  // or a full device (ENOSPC) as the failed write did.
  errno = 0;
  const int err = ::write(STDOUT_FILENO, "", 0) < 0 ? errno : 0;
  fatal_io("standard output", "cannot write", err != 0 ? std::strerror(err) : "write error");
}

void fatal_alloc() {
  flush_stdout();
  static const char text[] = "memory allocation failed: out of memory\n";
  std::fwrite(text, 1, sizeof text - 1, stderr);
  std::fflush(stderr);
  std::exit(io_failure_status);
}

void wait_for_line() {
  std::string line;
  if (!std::getline(std::cin, line)) fatal_io("stdin", "Reading", "end of file");
}

}  // namespace eqa
