/*
 * Tests detached program starts and the settable clock. The start tests run a shell or a script
 * that writes pwd into a file, then wait up to 100 times 50 ms for that file to appear. This shows
 * the folder the program ran in, and that the start returned without waiting. The clock test pins
 * an instant, checks the date, time and seconds derived from it, and then checks the real clock
 * only for range.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/process.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ScratchDir;

TEST(DetachedStart, RunsInTheGivenFolderAndReturnsAtOnce) {
  ScratchDir dir;
  double t0 = SteadySeconds();
  // The program sleeps before it writes: the start must not wait for it.
  StartResult r = StartDetached("/bin/sh", {"-c", "sleep 0.5; pwd > where.txt"}, dir.path());
  EXPECT_TRUE(r.ok) << r.description;
  // The child sleeps 0.5 s before it writes, so a return within 0.4 s shows StartDetached did not
  // wait for it.
  EXPECT_LT(SteadySeconds() - t0, 0.4);
  for (int i = 0; i < 100 && !FileExists(dir / "where.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The file exists as soon as the shell's redirection creates it; the extra 50 ms lets the line
  // be written before it is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadBytes(dir / "where.txt"), dir.path() + "\n");
}

TEST(DetachedStart, RelativeProgramPathIsTakenFromTheCallersFolder) {
  ScratchDir dir;
  ASSERT_TRUE(MakeFolder(dir / "prog"));
  ASSERT_TRUE(MakeFolder(dir / "work"));
  test::WriteBytes(dir / "prog/kdv", "#!/bin/sh\npwd > where.txt\n");
  ASSERT_EQ(chmod((dir / "prog/kdv").c_str(), 0755), 0);
  const std::string before = CurrentFolder();
  ASSERT_TRUE(SetCurrentFolder(dir.path()));
  // "prog/kdv" is resolved from dir, the caller's folder at the call, and not from work, where the
  // script runs and writes where.txt.
  StartResult r = StartDetached("prog/kdv", {}, dir / "work");
  // The old folder is restored before any check, so a failing expectation cannot leave later tests
  // running in the scratch folder.
  ASSERT_TRUE(SetCurrentFolder(before));
  EXPECT_TRUE(r.ok) << r.description;
  for (int i = 0; i < 100 && !FileExists(dir / "work/where.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadBytes(dir / "work/where.txt"), dir / "work\n");
}

TEST(DetachedStart, MissingProgramOrFolderIsReportedWithErrno) {
  ScratchDir dir;
  StartResult r = StartDetached(dir / "kdr", {}, dir.path());
  EXPECT_FALSE(r.ok);
  // Both a missing program and a missing working folder come back as ENOENT in r.error.
  EXPECT_EQ(r.error, ENOENT);
  EXPECT_FALSE(r.description.empty());
  r = StartDetached("/bin/true", {}, dir / "no-such-folder");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, ENOENT);
}

TEST(ClockTest, FixedInstantGivesTheTextsAndSeconds) {
  SetFixedClock(2024, 3, 7, 9, 5, 3);
  EXPECT_EQ(DateText(), "03-07-2024");
  EXPECT_EQ(TimeText(), "09:05:03");
  // 9 h 5 min 3 s is 9*3600 + 5*60 + 3 = 32703 seconds; the date text is month-day-year.
  EXPECT_DOUBLE_EQ(SecondsSinceMidnight(), 32703.0);
  ClearFixedClock();
  // Once the fixed instant is cleared, the real time can only be checked for range: at least 0 and
  // below 86400, with a 10-character date.
  double s = SecondsSinceMidnight();
  EXPECT_GE(s, 0.0);
  EXPECT_LT(s, 86400.0);
  EXPECT_EQ(DateText().size(), 10u);
}

}  // namespace
}  // namespace kadon
