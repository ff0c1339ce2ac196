// The script driver of kdcheck: a script runs the window's commands as the
// events would and prints what it is asked to show.
#include <sys/wait.h>

#include <cstdlib>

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

}  // namespace
}  // namespace kadon::test
