// The program stops: the warning line of each raised floating-point flag, their order, the
// message as the last line, and the exit statuses.
#include "eqa_stop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Raises the denormal-operand flag: an arithmetic operation on a subnormal input.
void raise_denormal() {
  volatile double tiny = 1e-310;
  volatile double r = tiny * 3.0;
  (void)r;
}

void raise(const std::string& flag) {
  if (flag == "invalid") std::feraiseexcept(FE_INVALID);
  if (flag == "denorm") raise_denormal();
  if (flag == "divide_by_zero") std::feraiseexcept(FE_DIVBYZERO);
  if (flag == "overflow") std::feraiseexcept(FE_OVERFLOW);
  if (flag == "underflow") std::feraiseexcept(FE_UNDERFLOW);
  if (flag == "inexact") std::feraiseexcept(FE_INEXACT);
}

const char* const flag_names[] = {"invalid", "denorm", "divide_by_zero", "overflow", "underflow", "inexact"};

TEST(StopDeathTest, EachRaisedFlagWritesItsWarningBeforeTheMessage) {
  for (const char* flag : flag_names) {
    SCOPED_TRACE(flag);
    const std::string want =
        "^Warning: ieee_" + std::string(flag) + " is signaling\nIn test; something is wrong\n$";
    EXPECT_EXIT(
        {
          eqa::clear_fp_flags();
          raise(flag);
          eqa::stop("In test; something is wrong");
        },
        testing::ExitedWithCode(1), want);
  }
}

TEST(StopDeathTest, WarningsComeInTheDocumentedOrder) {
  EXPECT_EXIT(
      {
        eqa::clear_fp_flags();
        for (int k = 5; k >= 0; --k) raise(flag_names[k]);  // raised in the reverse order
        eqa::stop("In test; all flags");
      },
      testing::ExitedWithCode(1),
      "^Warning: ieee_invalid is signaling\n"
      "Warning: ieee_denorm is signaling\n"
      "Warning: ieee_divide_by_zero is signaling\n"
      "Warning: ieee_overflow is signaling\n"
      "Warning: ieee_underflow is signaling\n"
      "Warning: ieee_inexact is signaling\n"
      "In test; all flags\n$");
}

TEST(StopDeathTest, NoFlagMeansTheMessageAlone) {
  EXPECT_EXIT(
      {
        eqa::clear_fp_flags();
        eqa::stop("In gram; incompatible dimensions");
      },
      testing::ExitedWithCode(1), "^In gram; incompatible dimensions\n$");
}

TEST(StopDeathTest, StandardOutputIsFlushedFirst) {
  EXPECT_EXIT(
      {
        std::printf("pending line\n");
        eqa::clear_fp_flags();
        eqa::stop("In test; after output");
      },
      testing::ExitedWithCode(1), "In test; after output");
}

TEST(StopDeathTest, FileFailureExitsWith127AndNamesTheFileAndReason) {
  EXPECT_EXIT(
      {
        errno = ENOENT;
        eqa::fatal_io("missing.dat", "cannot open");
      },
      testing::ExitedWithCode(127), "^cannot open \"missing.dat\": No such file or directory\n$");
  EXPECT_EXIT(eqa::fatal_io("short.dat", "cannot read", "file ends inside a record"),
              testing::ExitedWithCode(127), "^cannot read \"short.dat\": file ends inside a record\n$");
  EXPECT_EXIT(eqa::fatal_alloc(), testing::ExitedWithCode(127), "memory allocation failed");
}

// Standard output that could not be written ends the program as a failed file operation; the
// operating system's reason is asked again with a write of no bytes (here the descriptor works,
// so the reason is unknown).  A stream in good order passes.
TEST(StopDeathTest, UnwrittenStandardOutputEndsWith127) {
  eqa::finish_stdout();
  EXPECT_EXIT(
      {
        std::cout << "lost\n";
        std::cout.setstate(std::ios::badbit);
        eqa::finish_stdout();
      },
      testing::ExitedWithCode(127), "^cannot write \"standard output\": write error\n$");
}

TEST(StopTest, RaisedFlagsAreReadAndCleared) {
  eqa::clear_fp_flags();
  raise_denormal();
  std::feraiseexcept(FE_OVERFLOW);
  eqa::fp_flags f = eqa::raised_fp_flags();
  EXPECT_TRUE(f.denormal);
  EXPECT_TRUE(f.overflow);
  EXPECT_FALSE(f.invalid);
  eqa::clear_fp_flags();
  f = eqa::raised_fp_flags();
  EXPECT_FALSE(f.denormal || f.overflow || f.invalid || f.divide_by_zero || f.underflow || f.inexact);
}

}  // namespace
