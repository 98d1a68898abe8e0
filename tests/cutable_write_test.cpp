// Where cuwrite puts the table: into a FIFO that the name leads to; into the file itself where a
// replace would lose its other names or the directory allows no replace; and, in a replace, a new
// file with the old one's mode, owner and group, flushed before and after the rename.  The bytes
// of a table written to a new regular file (checked in cutable_test against an encoder of its
// own) are the reference for every other kind of target.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cutable.h"
#include "files.h"
#include "stop_cases.h"

namespace {

namespace fs = std::filesystem;
using test_support::escaped;
using test_support::read_file;
using test_support::write_file;

// Ids of no account, for the cases that root runs as other users.
constexpr uid_t other_user = 12345, third_user = 23456;

struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A table of n intervals whose every stored number differs from the others.
void install_table(int n) {
  eqa::array<double, 3> xcs(3, {0, n}, {0, n});
  for (int iy = 0; iy <= n; ++iy)
    for (int ix = 0; ix <= n; ++ix)
      for (int c = 1; c <= 3; ++c) xcs(c, ix, iy) = c + 0.125 * ix + 1e-3 * iy;
  cutable::init_map_table(3, n, 0.15, 0.25, 1.25, 1.0, xcs);
}

void write_quietly(const std::string& stem) {
  testing::internal::CaptureStdout();
  cutable::cuwrite(stem);
  testing::internal::GetCapturedStdout();
}

// In a child process (a death test's): drops root's rights to run as user u.
void become(uid_t u) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(u) != 0 || ::setuid(u) != 0) std::_Exit(3);
}

class CutableWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = testing::TempDir() + "cutable_write_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ::chmod(dir_.c_str(), 0711);  // other users, as which root runs some cases, may pass through
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> listing(const std::string& sub) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path(sub))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Installs a table of n intervals and returns the bytes it gives a new regular file.
  std::string reference(int n) {
    install_table(n);
    write_quietly(path("ref"));
    std::string bytes = read_file(path("ref.dat"));
    fs::remove(path("ref.dat"));
    return bytes;
  }
  std::string dir_;
};
using CutableWriteDeathTest = CutableWriteTest;

// A FIFO is written into and stays a FIFO: the writer waits for a reader (here a child process
// that opens it after the writer may have, as `cat q.dat > got &` does) and, for a table larger
// than a pipe's buffer, for the reader to drain it.
TEST_F(CutableWriteTest, FifoIsWrittenIntoAndStays) {
  struct Case {
    const char* what;
    int n;
    bool via_link;
  };
  const Case cases[] = {{"FIFO", 10, false}, {"link to a FIFO", 10, true}, {"80400 bytes", 80, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string want = reference(k.n);
    fs::create_directory(path("f"));
    const std::string fifo = path("f/q.dat"), got = path("f/got");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    if (k.via_link) fs::create_symlink("q.dat", path("f/p.dat"));

    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
      ::alarm(60);  // a FIFO that the writer replaced would never see a writer
      const int in = ::open(fifo.c_str(), O_RDONLY);
      const int out = ::open(got.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      char buf[4096];
      ssize_t r = -1;
      while (in >= 0 && out >= 0 && (r = ::read(in, buf, sizeof buf)) > 0)
        if (::write(out, buf, static_cast<std::size_t>(r)) != r) std::_Exit(2);
      std::_Exit(r == 0 ? 0 : 1);
    }
    write_quietly(path(k.via_link ? "f/p" : "f/q"));
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
    EXPECT_EQ(read_file(got).size(), want.size());
    EXPECT_TRUE(read_file(got) == want);
    EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
    EXPECT_EQ(listing("f"), k.via_link ? (std::vector<std::string>{"got", "p.dat", "q.dat"})
                                       : (std::vector<std::string>{"got", "q.dat"}));
    fs::remove_all(path("f"));
  }
}

// The new file takes the old one's permission bits, set-id bits included, and its owner and
// group.  The user who owns the file writes it (root runs that user in a child process: a write by
// a process without the privilege clears set-id bits, so the mode must be set after the data);
// root alone can give another user's file back to that user.
TEST_F(CutableWriteTest, ReplacedFileKeepsModeOwnerAndGroup) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    mode_t mode;
    bool by_root;  // root writes the file of another user (the case needs root)
  };
  const Case cases[] = {{"private", 0600, false},
                        {"group may read", 0640, false},
                        {"others only", 0604, false},
                        {"set-group-id", 02750, false},
                        {"set-user-id", 04700, false},
                        {"another user's", 0644, true},
                        {"another user's, set-user-id", 04755, true}};
  const std::string want = reference(10);
  const std::string t = path("m/t.dat");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.by_root && !root) continue;
    fs::create_directory(path("m"));
    write_file(t, "an old table");
    if (root) {
      ASSERT_EQ(::chown(path("m").c_str(), other_user, other_user), 0);
      ASSERT_EQ(::chown(t.c_str(), other_user, other_user), 0);
    }
    ASSERT_EQ(::chmod(t.c_str(), k.mode), 0);
    const struct stat old = status_of(t);
    EXPECT_EXIT(
        {
          if (root && !k.by_root) become(other_user);
          testing::internal::CaptureStdout();
          cutable::cuwrite(path("m/t"));
          std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
    const struct stat st = status_of(t);
    EXPECT_NE(st.st_ino, old.st_ino);  // replaced, not written in place
    EXPECT_EQ(st.st_mode & 07777, k.mode);
    EXPECT_EQ(st.st_uid, old.st_uid);
    EXPECT_EQ(st.st_gid, old.st_gid);
    EXPECT_TRUE(read_file(t) == want);
    EXPECT_EQ(listing("m"), std::vector<std::string>{"t.dat"});
    fs::remove_all(path("m"));
  }
  // A new file has the mode of a plain create.
  const mode_t mask = ::umask(027);
  write_quietly(path("t"));
  ::umask(mask);
  EXPECT_EQ(status_of(path("t.dat")).st_mode & 07777, 0640u);
}

// Where a replace would lose the file's other names, or the directory takes no new file, or
// forbids replacing another user's file (sticky), the table goes into the file itself: the same
// inode under every name, the old bytes beyond the table gone, no file left beside it.  Root
// runs the directory cases as other users, for whom the permissions hold.
TEST_F(CutableWriteTest, FileThatCannotBeReplacedIsWrittenInPlace) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool second_name;
    mode_t dir_mode;
    uid_t owner, runner;  // as root; otherwise both are the process's own
  };
  const Case cases[] = {{"second hard link", true, 0755, 0, 0},
                        {"directory without write permission", false, 0555, other_user, other_user},
                        {"sticky directory, another user's file", false, 01777, other_user, third_user}};
  const std::string want = reference(10);
  const std::string old_bytes(3000, 'o');
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.owner != k.runner && !root) continue;
    fs::create_directory(path("d"));
    const std::string t = path("d/t.dat");
    write_file(t, old_bytes);
    ASSERT_EQ(::chmod(t.c_str(), 0666), 0);
    if (k.second_name) fs::create_hard_link(t, path("d/u.dat"));
    if (root) {
      ASSERT_EQ(::chown(t.c_str(), k.owner, k.owner), 0);
      if (k.dir_mode == 0555) {
        ASSERT_EQ(::chown(path("d").c_str(), k.owner, k.owner), 0);
      }
    }
    ASSERT_EQ(::chmod(path("d").c_str(), k.dir_mode), 0);
    const struct stat old = status_of(t);
    EXPECT_EXIT(
        {
          if (root && k.runner != 0) become(k.runner);
          testing::internal::CaptureStdout();
          cutable::cuwrite(path("d/t"));
          std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
    ASSERT_EQ(::chmod(path("d").c_str(), 0755), 0);
    const struct stat st = status_of(t);
    EXPECT_EQ(st.st_ino, old.st_ino);
    EXPECT_EQ(st.st_uid, old.st_uid);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_TRUE(read_file(t) == want);
    if (k.second_name) {
      EXPECT_TRUE(read_file(path("d/u.dat")) == want);
    }
    EXPECT_EQ(listing("d"), k.second_name ? (std::vector<std::string>{"t.dat", "u.dat"})
                                          : (std::vector<std::string>{"t.dat"}));
    fs::remove_all(path("d"));
  }
}

// A failed flush is a failed write.  In a replace, the file's flush comes before the rename (the
// old file stays) and the directory's after it (the new file is in place); written in place, the
// file holds what reached it: the table's first bytes over the old ones, nothing cut.
TEST_F(CutableWriteDeathTest, FailedFlushOrWriteSaysWhatTheFileHolds) {
  const std::string want = reference(10);
  const std::string old_bytes(2000, 'o');
  const std::string in_place = "; the file was being written in place and may be incomplete";
  struct Case {
    const char* what;
    bool second_name;
    int flush;
    std::int64_t write_limit;
    std::string message;
    std::string holds;
  };
  const std::string t = path("t.dat");
  const Case cases[] = {
      {"flush of the new file", false, 1, -1,
       "cannot write \"" + t + "\": Input/output error; the old file, if any, is unchanged", old_bytes},
      {"flush of the directory", false, 2, -1,
       "cannot flush the directory of \"" + t +
           "\": Input/output error; the new file is in place but may not outlast a power loss",
       want},
      {"flush in place", true, 1, -1, "cannot write \"" + t + "\": Input/output error" + in_place, want},
      {"full disk in place", true, 0, 100, "cannot write \"" + t + "\": No space left on device" + in_place,
       want.substr(0, 100) + old_bytes.substr(100)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    write_file(t, old_bytes);
    if (k.second_name) fs::create_hard_link(t, path("u.dat"));
    EXPECT_EXIT(
        {
          cutable::test_hooks::fail_flush(k.flush);
          cutable::test_hooks::fail_writes_after(k.write_limit);
          testing::internal::CaptureStdout();
          cutable::cuwrite(path("t"));
        },
        testing::ExitedWithCode(127), "^" + escaped(k.message) + "\n$");
    EXPECT_TRUE(read_file(t) == k.holds);
    EXPECT_EQ(listing(""), k.second_name ? (std::vector<std::string>{"t.dat", "u.dat"})
                                         : (std::vector<std::string>{"t.dat"}));
    fs::remove(t);
    fs::remove(path("u.dat"));
  }
}

}  // namespace
