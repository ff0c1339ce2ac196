#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/process.h"
#include "platform/core/textfile.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

TEST(ProgramFolderTest, KadonHomeOverridesTheExecutablesFolder) {
  setenv("KADON_HOME", "/some/where/", 1);
  EXPECT_EQ(ProgramFolder(), "/some/where");
  EXPECT_EQ(InProgramFolder("kadon.cfg"), "/some/where/kadon.cfg");
  unsetenv("KADON_HOME");
  std::string folder = ProgramFolder();
  ASSERT_GE(folder.size(), 6u);
  EXPECT_EQ(folder.substr(folder.size() - 6), "/tests");  // where this test runs from
}

TEST(OpenFileRegistry, MatchesTwoSpellingsOfOnePath) {
  ScratchDir dir;
  ASSERT_TRUE(MakeFolder(dir / "sub"));
  TextWriter w;
  ASSERT_TRUE(w.Open(dir / "sub/run.out"));
  EXPECT_TRUE(openfiles::IsOpenForWriting(dir / "sub/run.out"));
  EXPECT_TRUE(openfiles::IsOpenForWriting(dir / "sub/../sub/./run.out"));
  EXPECT_FALSE(openfiles::IsOpenForWriting(dir / "sub/other.out"));
  w.Close();
  EXPECT_FALSE(openfiles::IsOpenForWriting(dir / "sub/run.out"));
}

TEST(EndAtOnce, ChildProcessLosesNothingItWrote) {
  ScratchDir dir;
  // The child writes without flushing, starts an atomic rewrite of another
  // file, and ends at once.
  WriteBytes(dir / "kept.txt", "old\r\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(END_CHILD, END_CHILD, dir.path().c_str(), static_cast<char*>(nullptr));
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(ReadBytes(dir / "out.txt"), expected);
  EXPECT_EQ(ReadBytes(dir / "kept.txt"), "old\r\n");
  EXPECT_EQ(dir.Entries().size(), 2u);  // no temporary left behind
}

TEST(EndAtOnce, TestHookReplacesTheExit) {
  ScratchDir dir;
  struct Ended { int status; };
  SetEndProgramHookForTesting([](int status) { throw Ended{status}; });
  TextWriter w;
  ASSERT_TRUE(w.Open(dir / "a.txt"));
  w.Write("unflushed");
  try {
    EndProgramAtOnce(5);
    FAIL() << "returned";
  } catch (const Ended& e) {
    EXPECT_EQ(e.status, 5);
  }
  SetEndProgramHookForTesting(nullptr);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "unflushed");
}

TEST(FileOperations, CopyDeleteRenameAndTempFiles) {
  ScratchDir dir;
  WriteBytes(dir / "a", "bytes\r\n\xC5\xE4");
  ASSERT_TRUE(CopyFile(dir / "a", dir / "b"));
  EXPECT_EQ(ReadBytes(dir / "b"), ReadBytes(dir / "a"));
  EXPECT_FALSE(CopyFile(dir / "missing", dir / "c"));
  // Copying a file onto itself, by its name or another spelling, keeps it.
  ASSERT_TRUE(CopyFile(dir / "a", dir / "a"));
  ASSERT_TRUE(CopyFile(dir / "a", dir.path() + "/./a"));
  EXPECT_EQ(ReadBytes(dir / "a"), "bytes\r\n\xC5\xE4");
  EXPECT_FALSE(FileExists(dir / "c"));
  // A device never ends: it is refused at once, the target not made.
  errno = 0;
  EXPECT_FALSE(CopyFile("/dev/zero", dir / "c"));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(FileExists(dir / "c"));
  ASSERT_TRUE(RenameFile(dir / "b", dir / "c"));
  EXPECT_FALSE(FileExists(dir / "b"));
  ASSERT_TRUE(DeleteFile(dir / "c"));
  EXPECT_FALSE(DeleteFile(dir / "c"));
  std::string t1 = MakeTempFile(dir.path(), "x");
  std::string t2 = MakeTempFile(dir.path(), "x");
  EXPECT_FALSE(t1.empty());
  EXPECT_NE(t1, t2);
  EXPECT_TRUE(FileExists(t1));
  EXPECT_EQ(MakeTempFile(dir / "no/such/folder"), "");
}

TEST(FileOperations, RawPrintHandsTheFileToTheConfiguredCommand) {
  ScratchDir dir;
  WriteBytes(dir / "page.txt", "x");
  // `test -f FILE` stands in for the print command: it succeeds only when
  // handed the file's path as one argument, whatever characters it holds.
  WriteBytes(dir / "a b;$(x).txt", "x");
  setenv("KADON_RAW_PRINT", "test -f", 1);
  EXPECT_TRUE(PrintRaw(dir / "page.txt"));
  EXPECT_TRUE(PrintRaw(dir / "a b;$(x).txt"));
  EXPECT_FALSE(PrintRaw(dir / "missing.txt"));
  setenv("KADON_RAW_PRINT", "/no/such/print-command", 1);
  EXPECT_FALSE(PrintRaw(dir / "page.txt"));
  unsetenv("KADON_RAW_PRINT");
}

}  // namespace
}  // namespace kadon
