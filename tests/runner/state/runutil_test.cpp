// The runner's utility procedures: the tab remover and the checked file
// copy.
#include "runner/state/runutil.h"

#include <gtest/gtest.h>

#include "common/genSub.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

TEST(SkipLeadingTabs, RemovesTabsAndTheBlanksAfterThem) {
  struct Case {
    const char* line;
    const char* after;
  } cases[] = {
      {"\t\t  SOIL 1", "SOIL 1"},
      {"\tSOIL 1  ", "SOIL 1"},
      {"\t \tX", "X"},
      {"  \tSOIL 1", "  \tSOIL 1"},  // a tab after blanks stays
      {"SOIL 1  ", "SOIL 1  "},
      {"\t", ""},
      {"\t \t  ", ""},
      {"\t\t X \t", "X \t"},  // the trailing blanks only, as before
  };
  for (const Case& c : cases) {
    InputLine = c.line;
    SkipLeadingTabs();
    EXPECT_EQ(InputLine, c.after);
  }
}

// A line of a million tabs before a record: the tabs go in one pass (the
// reader stays linear; the benchmark runner_tabs_bench measures it), and
// the record is read as without them.
TEST(SkipLeadingTabs, AMillionTabsGoAtOnce) {
  InputLine = std::string(1000000, '\t') + "  SOIL 1  ";
  SkipLeadingTabs();
  EXPECT_EQ(InputLine, "SOIL 1");
}

TEST(CopyFileChecked, ReplacesTheTargetOrReportsTheFailure) {
  auto run = testing::RunDriver::FromBytes("source text\r\n", "source.dat");
  run.Run(RunStage::Prepared);  // sets up the message log of this folder
  const std::string target = run.Folder() + "/target.dat";
  {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fputs("an older and longer target text\r\n", f);
    std::fclose(f);
  }
  const size_t before = run.MessageLog().size();
  EXPECT_TRUE(CopyFileChecked(run.InputPath(), target));
  EXPECT_EQ(testing::ReadBytes(target), testing::ReadBytes(run.InputPath()));

  EXPECT_FALSE(CopyFileChecked(run.Folder() + "/missing.dat", target));
  const auto log = run.MessageLog();
  ASSERT_EQ(log.size(), before + 1);
  EXPECT_NE(log.back().find("파일 복사에 실패했습니다"), std::string::npos);
  EXPECT_NE(log.back().find(run.Folder() + "/missing.dat -> " + target + " (No such file or directory)"),
            std::string::npos)
      << log.back();
  EXPECT_EQ(testing::ReadBytes(target), testing::ReadBytes(run.InputPath()));
}

}  // namespace
}  // namespace kadon
