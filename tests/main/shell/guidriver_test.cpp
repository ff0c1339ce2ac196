// The script driver of kdcheck: a script runs the window's commands as the
// events would and prints what it is asked to show.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

class GuiScriptTest : public KdTest {
protected:
  // Runs `kdcheck gui` on the script in a child process; its standard
  // output, and the exit status in `status`.
  std::string Run(const std::string& script, int& status) {
    WriteBytes(dir / "t.script", script);
    const std::string command = std::string(KADON_BIN_DIR) + "/kdcheck gui " +
                                (dir / "t.script") + " > " + (dir / "out.txt") + " 2> " +
                                (dir / "err.txt");
    int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return ReadBytes(dir / "out.txt");
  }
};

TEST_F(GuiScriptTest, RunsCommandsAndShowsControls) {
  MakeFolder(home + "/m");
  WriteCrLf(home + "/m/w.tot", {"total"});
  int status = 0;
  std::string out = Run(
      "# the total summary of another model\n"
      "model " + home + "/m/w.dat\n"
      "call mdiKadon mnuTotal_Click\n"
      "show lblFileName\n"
      "key Richtxt Escape\n"
      "show Picture1\n"
      "call mdiKadon mnuHelp_Click 0\n"
      "file " + home + "/m/w.tot\n",
      status);
  EXPECT_EQ(status, 0) << ReadBytes(dir / "err.txt");
  const std::string label =
      "lblFileName: [* 파일명: " + home + "/m/w.tot] enabled=1 visible=1 geometry=120,60,11160,300\n";
  EXPECT_EQ(out.substr(0, label.size()), label);
  EXPECT_NE(out.find("\nPicture1: [] enabled=1 visible=0 geometry="), std::string::npos);
  EXPECT_NE(out.find("[total]"), std::string::npos);
  std::vector<LoggedBox> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().text, "도움말은 지금 준비중입니다!");
}

TEST_F(GuiScriptTest, ALineItCannotCarryOutEndsTheScript) {
  int status = 0;
  std::string out = Run("show lblFileName\ncall mdiKadon NoSuchHandler\nshow Picture1\n", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.find("Picture1"), std::string::npos);
  EXPECT_NE(ReadBytes(dir / "err.txt").find("line 2"), std::string::npos);
  Run("click nothingHere\n", status);
  EXPECT_EQ(status, 1);
}

// The README's example script runs as the README says: the struts of the
// bundled example on the model page, its steps on the step page.
TEST_F(GuiScriptTest, TheReadmesScriptRuns) {
  const std::string readme = ReadBytes(std::string(KADON_TEST_DATA) + "/../../README.md");
  const size_t at = readme.find("    model /tmp/kd/w.dat\n");
  ASSERT_NE(at, std::string::npos);
  std::string script;
  for (size_t pos = at; pos < readme.size() && readme.compare(pos, 4, "    ") == 0;) {
    const size_t end = readme.find('\n', pos);
    script += readme.substr(pos + 4, end - pos - 4) + "\n";
    pos = end + 1;
  }
  MakeFolder(home + "/kd");
  WriteBytes(home + "/kd/w.dat", ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat"));
  script.replace(script.find("/tmp/kd/w.dat"), 13, home + "/kd/w.dat");
  int status = 0;
  const std::string out = Run(script, status);
  EXPECT_EQ(status, 0) << ReadBytes(dir / "err.txt");
  EXPECT_NE(out.find("  row 1: [2] [4.5] [0.01198] [20] [3] [0] [0] [0] [0]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("txtStep: [STEP 1 "), std::string::npos) << out;
}

// Without --home and without KADON_HOME the program folder is a fresh
// temporary one, removed at the end: a script never writes kadon.cfg into
// the folder of the build's programs. An unknown program is refused.
TEST_F(GuiScriptTest, TheProgramFolderIsFreshUnlessGiven) {
  WriteBytes(dir / "t.script", "show mdiKadon\n");
  const std::string run = std::string("env -u KADON_HOME ") + KADON_BIN_DIR + "/kdcheck gui " + (dir / "t.script") +
                          " > " + (dir / "out.txt") + " 2> " + (dir / "err.txt");
  int raw = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadBytes(dir / "err.txt");
  const std::string out = ReadBytes(dir / "out.txt");
  const size_t at = out.find("[KADON - ");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string model = out.substr(at + 9, out.find(']', at) - at - 9);
  const std::string folder = model.substr(0, model.find("/data/ss1.DAT"));
  EXPECT_NE(folder.find("/kdcheck-gui-"), std::string::npos) << model;
  EXPECT_NE(folder, std::string(KADON_BIN_DIR));
  EXPECT_FALSE(std::filesystem::exists(folder));

  const std::string given = dir / "given";
  MakeFolder(given);
  WriteBytes(dir / "t.script", "# a comment first\nshow mdiKadon\n");
  raw = std::system((std::string("env -u KADON_HOME ") + KADON_BIN_DIR + "/kdcheck gui --home " + given + " " +
                     (dir / "t.script") + " > " + (dir / "out.txt") + " 2> " + (dir / "err.txt"))
                        .c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadBytes(dir / "err.txt");
  EXPECT_NE(ReadBytes(dir / "out.txt").find("[KADON - " + given + "/data/ss1.DAT]"), std::string::npos);
  EXPECT_TRUE(FileExists(given + "/kadon.cfg"));

  int status = 0;
  Run("program kdx\nshow mdiKadon\n", status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(ReadBytes(dir / "err.txt").find("no program kdx"), std::string::npos);
}

}  // namespace
}  // namespace kadon::test
