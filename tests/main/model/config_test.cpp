// The configuration file: the lines the main program writes, the default
// file of a first run, and the rewrite that keeps the print program's
// values.
#include "main/model/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "tests/main/model/modeltest.h"
#include "tests/support/asuser.h"

namespace kadon {
namespace {

using test::MessageLog;
using test::ScratchDir;

// These are the gaps between a print line's label and its first number, and between the two
// numbers.
const std::string kBlank3 = "   ";
const std::string kBlank6 = "      ";

TEST(PrintSettingsLine, LabelNumbersAndReadBack) {
  struct Case {
    const char* label;
    float first, second;
    std::string expected;
  };
  // A value that is not negative gets a leading blank, while a negative value's minus sign takes
  // that place, so "-3" follows only two blanks. A fraction below one drops its zero (0.9 gives
  // ".9"), and whole numbers carry no point.
  const Case cases[] = {
      {kPrintOffsetLabel, 10, 20.5f, "인쇄" + kBlank3 + "10" + kBlank6 + "20.5"},
      {kPrintScaleLabel, 1, 0.9f, "확대" + kBlank3 + "1" + kBlank6 + ".9"},
      {kPrintOffsetLabel, -3, 0, "인쇄  -3" + kBlank6 + "0"},
      {kPrintOffsetLabel, 12.5f, -3, "인쇄" + kBlank3 + "12.5     -3"},
      {kPrintScaleLabel, 0.25f, 1234567, "확대   .25      1234567"},
  };
  for (const Case& c : cases) {
    std::string line = PrintSettingsLine(c.label, c.first, c.second);
    EXPECT_EQ(line, c.expected);
    // Both start at -99, so a reader that leaves them unset fails every case.
    float a = -99, b = -99;
    ReadPrintSettingsLine(line, a, b);
    EXPECT_EQ(a, c.first) << line;
    EXPECT_EQ(b, c.second) << line;
  }
}

class ConfigFile : public ::testing::Test {
protected:
  // The configuration record and the recent files are shared state. They are reset with the
  // scratch folder before and after each test, so no test sees another's values.
  void SetUp() override {
    SetConfigStartValues(dir_.path());
    path_ = dir_ / "kadon.cfg";
  }
  void TearDown() override { SetConfigStartValues(dir_.path()); }

  // This uses EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a
  // function that returns a value.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadAllLines(path_, lines));
    return lines;
  }
  // A configuration file as the print program leaves it.
  void WriteFile(const std::vector<std::string>& lines) {
    // A fatal failure here ends only this helper; the calling test goes on.
    ASSERT_TRUE(WriteAllLinesAtomic(path_, lines));
  }

  ScratchDir dir_;
  std::string path_;
  MessageLog log_;
};

TEST_F(ConfigFile, DefaultFileOfAFirstRun) {
  ASSERT_TRUE(WriteDefaultConfig(dir_.path()));
  // The file has nine lines: the editor, the program, three empty reserved lines, run mode "0",
  // offset 0 0, scale 1 1, then the data folder's ss1.DAT as the one recent file.
  const std::vector<std::string> expected = {
      "Notepad.exe", "M.exe", "", "", "", "0",
      "인쇄" + kBlank3 + "0" + kBlank6 + "0",
      "확대" + kBlank3 + "1" + kBlank6 + "1",
      dir_.path() + "/data/ss1.DAT"};
  EXPECT_EQ(Lines(), expected);
  EXPECT_TRUE(test::Exists(dir_ / "data"));
  std::string bytes = test::ReadBytes(path_);
  // Lines() gives UTF-8 text without line ends. On disk the label is CP949 and every line ends in
  // CRLF.
  EXPECT_NE(bytes.find("\r\n" + Utf8ToCp949("인쇄") + "   0      0\r\n"), std::string::npos);
  EXPECT_TRUE(log_.Boxes().empty());
}

TEST_F(ConfigFile, DefaultFileKeepsAnExistingDataFolder) {
  test::WriteBytes(dir_ / "keep.txt", "x");
  std::filesystem::create_directory(dir_ / "data");
  test::WriteBytes(dir_ / "data/model.dat", "kept");
  ASSERT_TRUE(WriteDefaultConfig(dir_.path()));
  EXPECT_EQ(test::ReadBytes(dir_ / "data/model.dat"), "kept");
}

TEST_F(ConfigFile, SaveWritesRecordAndRecentFiles) {
  ASSERT_TRUE(WriteDefaultConfig(dir_.path()));
  ConfigRecord.EditorProgram = "gedit";
  ConfigRecord.RunMode = "1";
  RecentFiles[1] = "/m/A Model.dat";
  RecentFiles[2] = "/m/b.DAT";
  RecentFiles[3] = "/m/c.dat";
  ASSERT_TRUE(SaveConfig(path_));
  // The recent files follow the eight record lines in their order: entries 1, 2 and 3.
  const std::vector<std::string> expected = {
      "gedit", "M.exe", "", "", "", "1",
      "인쇄" + kBlank3 + "0" + kBlank6 + "0",
      "확대" + kBlank3 + "1" + kBlank6 + "1",
      "/m/A Model.dat", "/m/b.DAT", "/m/c.dat"};
  EXPECT_EQ(Lines(), expected);
  EXPECT_TRUE(log_.Boxes().empty());
}

TEST_F(ConfigFile, RecentListStopsAtTheFirstEmptyEntry) {
  ASSERT_TRUE(WriteDefaultConfig(dir_.path()));
  RecentFiles[1] = "/m/a.dat";
  RecentFiles[2] = "";
  RecentFiles[3] = "/m/c.dat";
  ASSERT_TRUE(SaveConfig(path_));
  std::vector<std::string> lines = Lines();
  // Entry 3 is dropped because empty entry 2 comes before it, which leaves eight record lines and
  // one recent file.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[8], "/m/a.dat");
}

TEST_F(ConfigFile, PrintProgramValuesSurviveTheRewrite) {
  // The print program wrote its offset and scale (and kept the rest).
  WriteFile({"ed", "M.exe", "r3", "r4", "r5", "2", "인쇄   10      20.5", "확대   1      .9",
             "/m/a.dat"});
  // The record's own lines are written over the file's ("ed", "r3", run mode "2"). Only the two
  // print lines are read from the old file first and kept.
  ConfigRecord.ReservedLines = {"x", "y", "z"};
  RecentFiles[1] = "/m/a.dat";
  ASSERT_TRUE(SaveConfig(path_));
  EXPECT_EQ(ConfigRecord.PrintOffsetX, 10.0f);
  EXPECT_EQ(ConfigRecord.PrintOffsetY, 20.5f);
  EXPECT_EQ(ConfigRecord.PrintScaleX, 1.0f);
  EXPECT_EQ(ConfigRecord.PrintScaleY, 0.9f);
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Notepad.exe");  // the main program's own record
  EXPECT_EQ(lines[2], "x");
  EXPECT_EQ(lines[5], "0");
  EXPECT_EQ(lines[6], "인쇄" + kBlank3 + "10" + kBlank6 + "20.5");
  EXPECT_EQ(lines[7], "확대" + kBlank3 + "1" + kBlank6 + ".9");

  // A change between two rewrites survives the second one too.
  lines[6] = "인쇄  -3     7";
  WriteFile(lines);
  ASSERT_TRUE(SaveConfig(path_));
  EXPECT_EQ(Lines()[6], "인쇄  -3" + kBlank6 + "7");
}

TEST_F(ConfigFile, UnreadableFileIsReportedAndNothingWritten) {
  struct Case {
    const char* name;
    bool create;
    std::string bytes;
  };
  // The three cases are a missing file, a file of only seven lines with no scale line, and an
  // empty file. Each one fails the save.
  const Case cases[] = {
      {"deleted", false, ""},
      {"seven lines", true, "a\r\nb\r\n\r\n\r\n\r\n1\r\n인쇄 1 2\r\n"},
      {"empty", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path_);
    if (c.create) test::WriteBytes(path_, c.bytes);
    // The log gathers boxes across the loop, so each case counts only the box it adds.
    size_t before = log_.Boxes().size();
    EXPECT_FALSE(SaveConfig(path_));
    auto boxes = log_.Boxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, "CFG파일 에러");
    // A missing file is not created, and an existing one keeps its bytes.
    EXPECT_EQ(test::Exists(path_), c.create);
    if (c.create) {
      EXPECT_EQ(test::ReadBytes(path_), c.bytes);
    }
  }
}

TEST_F(ConfigFile, FailedRewriteKeepsTheOldFile) {
  ASSERT_TRUE(WriteDefaultConfig(dir_.path()));
  std::string before = test::ReadBytes(path_);
  ConfigRecord.RunMode = "3";
  // This makes the next atomic commit fail as a full disk would. The old file stays, and the box
  // names the path and the system's reason.
  AtomicTextFile::FailNextCommitForTesting();
  EXPECT_FALSE(SaveConfig(path_));
  EXPECT_EQ(test::ReadBytes(path_), before);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "CFG파일 에러\\r\\n" + path_ + " (No space left on device)");
}

// A configuration file its user may not write is kept as it is (a rename
// would replace it), and the box says why. Run as an unprivileged user.
TEST_F(ConfigFile, AReadOnlyFileIsKept) {
  // The superuser writes even a 0444 file, so this case needs another user or else it is skipped.
  test::UserIds user;
  if (!test::UnprivilegedUser(user)) GTEST_SKIP() << "no unprivileged user on this machine";
  ASSERT_TRUE(WriteDefaultConfig(dir_.path()));
  const std::string before = test::ReadBytes(path_);
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  test::GiveTree(dir_.path(), user);
  // The box is written under the other user, and it is read here through the log's folder, so that
  // folder is handed over too.
  test::GiveTree(log_.Folder(), user);
  ConfigRecord.RunMode = "3";
  // The status is 1 if the save succeeded, 0 if it was refused, or kCannotBecomeUser if the switch
  // itself failed.
  const int status = test::RunAsUser(user, [&] { return SaveConfig(path_) ? 1 : 0; });
  if (status == test::kCannotBecomeUser) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::ReadBytes(path_), before);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "CFG파일 에러\\r\\n" + path_ + " (Permission denied)");
}

}  // namespace
}  // namespace kadon
