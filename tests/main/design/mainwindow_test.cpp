// The design window and the design report in kd's main window: the menu
// commands, the placement, the change of the current file, and a script
// of the kdcheck driver.
#include <sys/wait.h>

#include <QTableWidget>
#include <cstdlib>

#include "main/design/design_plugin.h"
#include "main/design/frmdesign.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

// A model with one profile row and one strut at level 2, so that the design window's strut table
// has exactly one row and a save writes "DSTRUT 2".
const std::vector<std::string> kModel = {
    "PROFILE 1 3 1 1", "", "STRUT 1 2 .01198 20 3 0 0 0 0", "", "END"};

// Each test gets two identical models, a.dat and b.dat, under home/m. TearDown deletes any design
// window left open before the base teardown runs.
class DesignInKd : public KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    InstallDesignCommands();
    MakeFolder(home + "/m");
    WriteCrLf(home + "/m/a.dat", kModel);
    WriteCrLf(home + "/m/b.dat", kModel);
  }
  void TearDown() override {
    if (frmDesign* w = frmDesign::Instance()) delete w;
    KdTest::TearDown();
  }
};

TEST_F(DesignInKd, MenuOpensTheWindowBesideTheMainWindowAndAnotherFileClosesIt) {
  mdiKadon& w = Start();
  w.AddRecentFile(QString::fromStdString(home + "/m/a.dat"));
  // Kept so that closing the window by changing file can be shown to leave a.dat unwritten.
  const std::string before = ReadBytes(home + "/m/a.dat");
  w.mnuEditDesign_Click();
  frmDesign* d = frmDesign::Instance();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(w.Picture1->isVisible());
  // 1267.5 twips right of and 735 twips below the main window's corner.
  EXPECT_EQ(d->pos(), w.pos() + QPoint(85, 49));
  EXPECT_EQ(d->strutPage->ViewDStrut->rowCount(), 1);
  // Making b.dat current hides the window without saving: a.dat keeps its bytes and b.dat gains no
  // DESIGN block.
  w.AddRecentFile(QString::fromStdString(home + "/m/b.dat"));
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(ReadBytes(home + "/m/a.dat"), before);
  EXPECT_EQ(ReadBytes(home + "/m/b.dat").find("DESIGN"), std::string::npos);
}

TEST_F(DesignInKd, ReportMenuWritesTheReportOfTheCurrentModel) {
  mdiKadon& w = Start();
  w.AddRecentFile(QString::fromStdString(home + "/m/a.dat"));
  // A .dsn file beside the model is given, and the report is expected under the model's base name
  // with "-design.odt".
  WriteCrLf(home + "/m/a.dsn", {"line"});
  w.mnuDesignOutputWord_Click();
  EXPECT_TRUE(FileExists(home + "/m/a-design.odt"));
}

TEST_F(DesignInKd, ScriptOpensAndLeavesTheWindow) {
  // The script saves through the design window's first save button; the output of its last line
  // must hold the strut's DSTRUT and STSIZE lines.
  WriteBytes(dir / "t.script", "model " + home + "/m/a.dat\n"
                               "call mdiKadon mnuEditDesign_Click\n"
                               "click tabDesign 1\n"
                               "show ViewDStrut\n"
                               "click cmdDesignSave_1\n"
                               "file " + home + "/m/a.dat\n");
  const std::string command = std::string(KADON_BIN_DIR) + "/kdcheck gui " + (dir / "t.script") +
                              " > " + (dir / "out.txt") + " 2> " + (dir / "err.txt");
  // std::system returns a wait status; a run ended by a signal counts as -1, never as success.
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << ReadBytes(dir / "err.txt");
  const std::string out = ReadBytes(dir / "out.txt");
  EXPECT_NE(out.find("[DSTRUT     2 ]"), std::string::npos) << out;
  EXPECT_NE(out.find("[STSIZE    H-300x300x10x15     .000204      .00136      13.1      7.51 ]"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kadon::test
