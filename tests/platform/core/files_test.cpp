#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/filelock.h"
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

// The program folder of a program started through a symbolic link: a
// program folder holds links to the programs of a build, and each program
// must find kadon.cfg and its fellow programs beside the link it was
// started by, however it was started.
TEST(ProgramFolderTest, AProgramStartedThroughALinkBelongsToTheLinksFolder) {
  ScratchDir dir;
  const std::string home = dir / "내 프로그램 folder";
  ASSERT_TRUE(MakeFolder(home));
  ASSERT_TRUE(MakeFolder(dir / "other"));
  ASSERT_TRUE(MakeFolder(dir / "second"));
  ASSERT_EQ(symlink(FOLDER_CHILD, (home + "/kd").c_str()), 0);
  // A link to that link: the folder of the one started by.
  ASSERT_EQ(symlink((home + "/kd").c_str(), (dir / "second/kd").c_str()), 0);
  std::string builtFolder = FOLDER_CHILD;
  builtFolder.erase(builtFolder.rfind('/'));
  ASSERT_TRUE(MakeFolder(dir / "logs"));
  const std::string log = dir / "logs/상자 log.txt";
  const std::string withVariables = home + " KADON_MSGLOG=" + log + " KADON_PRINT_TO_FILE=" +
                                    (dir / "pdf/page-%d.pdf") + " KADON_SNAPSHOT_DIR=" + (dir / "snaps");
  const std::string twiceWithVariables = withVariables + withVariables;

  struct Case {
    const char* what;
    std::string program;   // the file executed
    std::string argv0;     // what the program is told it was started by
    std::string from;      // the folder it is started in
    std::string path;      // PATH
    std::string kadonHome; // empty: unset
    std::string moveTo;    // the folder the program moves to before asking
    std::string expected;
    // Where the program then starts the "kd" of its program folder, which
    // prints its own program folder after the first (empty: none started).
    std::string startIn = "";
    // With the suite's other path variables given as relative paths: each
    // program prints them after its folder (expected holds them) and logs
    // a box to the message log.
    bool pathVariables = false;
  } cases[] = {
      {"the file itself", FOLDER_CHILD, FOLDER_CHILD, dir.path(), "/usr/bin", "", "", builtFolder},
      {"a link by its full path", home + "/kd", home + "/kd", dir / "other", "/usr/bin", "", "", home},
      {"a link from its folder", home + "/kd", "./kd", home, "/usr/bin", "", "", home},
      {"a link by a path with dots", home + "/kd", "../other/./../내 프로그램 folder/kd", dir / "other",
       "/usr/bin", "", "", home},
      {"a link found on PATH", home + "/kd", "kd", dir / "other", "/no/such:" + home + ":/usr/bin", "", "", home},
      {"a link found on PATH as a relative entry", home + "/kd", "kd", dir.path(),
       "/no/such:내 프로그램 folder", "", "", home},
      {"a link to a link", dir / "second/kd", dir / "second/kd", dir.path(), "/usr/bin", "", "", dir / "second"},
      {"a link, the program moving elsewhere", home + "/kd", "./kd", home, "/usr/bin", "", "/", home},
      {"a name that leads to no file", home + "/kd", "kd", home, "/no/such", "", "", builtFolder},
      {"a name that leads to another program", home + "/kd", "/bin/sh", home, "/usr/bin", "", "", builtFolder},
      {"KADON_HOME over the link", home + "/kd", home + "/kd", home, "/usr/bin", dir / "other/", "",
       dir / "other"},
      // A relative program folder is read from the folder the program was
      // started in, whatever folder it moves to, and the program it starts
      // in another folder has the same one.
      {"a relative KADON_HOME, the program moving elsewhere and starting kd", FOLDER_CHILD, FOLDER_CHILD,
       dir.path(), "/usr/bin", "내 프로그램 folder", "/", home + home, dir / "other"},
      {"a relative KADON_HOME with dots", FOLDER_CHILD, FOLDER_CHILD, dir / "other", "/usr/bin",
       "../내 프로그램 folder/", "/", home + home, "/"},
      // The message log, the print file pattern and the snapshot folder
      // alike: read from the folder the program was started in by it and
      // by the program it starts, not from the folders they run in.
      {"relative path variables, the program moving elsewhere and starting kd", FOLDER_CHILD, FOLDER_CHILD,
       dir.path(), "/usr/bin", "내 프로그램 folder", "/", twiceWithVariables, dir / "other", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      if (chdir(c.from.c_str()) != 0) _exit(98);
      setenv("PATH", c.path.c_str(), 1);
      if (c.kadonHome.empty()) {
        unsetenv("KADON_HOME");
      } else {
        setenv("KADON_HOME", c.kadonHome.c_str(), 1);
      }
      for (const auto& [name, value] : {std::pair{"KADON_MSGLOG", "logs/상자 log.txt"},
                                        std::pair{"KADON_PRINT_TO_FILE", "pdf/page-%d.pdf"},
                                        std::pair{"KADON_SNAPSHOT_DIR", "snaps"}}) {
        if (c.pathVariables) {
          setenv(name, value, 1);
        } else {
          unsetenv(name);
        }
      }
      setenv("KADON_UNATTENDED", "1", 1);
      std::vector<char*> argv{const_cast<char*>(c.argv0.c_str())};
      if (!c.moveTo.empty()) argv.push_back(const_cast<char*>(c.moveTo.c_str()));
      if (!c.startIn.empty()) argv.push_back(const_cast<char*>(c.startIn.c_str()));
      argv.push_back(nullptr);
      execv(c.program.c_str(), argv.data());
      _exit(99);
    }
    close(out[1]);
    std::string printed;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(printed, c.expected);
    if (c.pathVariables) {
      // One box of each program, in the one log; the started program has
      // ended once its output was read to its end.
      const std::string boxes = ReadBytes(log);
      EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 2) << boxes;
      EXPECT_NE(boxes.find("the program folder is " + home), std::string::npos) << boxes;
    }
  }
}

// Looking whether a lock is held takes it for an instant: a program that
// takes the lock in that instant must not think another holds it (kdr would
// refuse a run as going on while kd only looked). A second process looks
// without pause while this one takes and lets go the lock, many times; each
// take must hold it. A lock truly held is still reported busy.
TEST(FileLockTest, ALookAtTheLockNeverMakesItsTakingFail) {
  ScratchDir dir;
  const std::string path = dir / ".wall.kdr-lock";
  const pid_t looker = fork();
  ASSERT_GE(looker, 0);
  if (looker == 0) {
    for (;;) (void)FileLockIsBusy(path);
  }
  int busy = 0;
  for (int i = 0; i < 3000; ++i) {
    FileLock lock;
    if (lock.Take(path, true) != FileLock::Outcome::Held) ++busy;
  }
  kill(looker, SIGKILL);
  waitpid(looker, nullptr, 0);
  EXPECT_EQ(busy, 0);

  FileLock held;
  ASSERT_EQ(held.Take(path, true), FileLock::Outcome::Held);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    FileLock second;
    _exit(second.Take(path, true) == FileLock::Outcome::Busy && FileLockIsBusy(path) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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
