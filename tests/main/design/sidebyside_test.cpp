// kd's windows used side by side on the bundled strutted example: the
// design window and the pages of the main window share the file's tables,
// and the model page's row commands renumber supports that step lines
// name. The saved files are read back, and the step lines are run by kdr.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/genSub.h"
#include "main/design/design_plugin.h"
#include "main/design/frmdesign.h"
#include "main/editor/frmeModel.h"
#include "main/editor/modelpage_plugin.h"
#include "main/model/modeldata.h"
#include "tests/main/model/modeltest.h"
#include "tests/main/design/pagestest.h"
#include "tests/main/shell/kdtest.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon::test {
namespace {

const std::string kExample = std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat";

bool HasLine(const std::string& path, const std::string& prefix) {
  for (const std::string& l : CrlfLines(ReadBytes(path))) {
    if (l.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

class SideBySide : public KdPagesTest {
protected:
  // A fresh copy of the example as the current file.
  std::string Current(const std::string& name) {
    const std::string path = home + "/m/" + name;
    std::filesystem::copy_file(kExample, path, std::filesystem::copy_options::overwrite_existing);
    window->AddRecentFile(QString::fromStdString(path));
    Settle();  // the design window of the previous file is gone
    return path;
  }

public:
  frmeModel* ModelPage() { return window->findChild<frmeModel*>(); }
  static void Settle() { QCoreApplication::processEvents(); }
};

// With the design window open and a timber row entered, another page
// reads or rewrites the file; the design window is left at the end when
// it is still open. Nothing either side did may be missing from the file.
TEST_F(SideBySide, TablesOfTheFileHaveOneOwnerAtATime) {
  struct Case {
    const char* name;
    const char* answers;
    std::function<void(SideBySide&, mdiKadon&)> act;
    const char* ownLine;  // the other page's change, as a line prefix ("" for none)
    bool designLeft;      // the design window left when the other page asked
  };
  const Case cases[] = {
      {"model page opened and cancelled", "", [](SideBySide& t, mdiKadon& w) {
         w.mnuModel_Click();
         EXPECT_TRUE(t.ModelPage()->isVisible());
         t.ModelPage()->cmdModelCancel_Click();
       }, "", true},
      {"model page opened and saved", "", [](SideBySide& t, mdiKadon& w) {
         w.mnuModel_Click();
         frmeModel* page = t.ModelPage();
         page->SSTab1->setCurrentIndex(0);
         page->txtDivision->setText(QStringLiteral("0.25"));
         page->cmdModelCopy_Click();
         page->cmdModelSave_Click();
       }, "Division    .25", true},
      {"step page saved", "", [](SideBySide&, mdiKadon& w) {
         w.mnuStep_Click();
         ASSERT_TRUE(w.frmeStep->isVisible());
         QString text = w.StepText();
         text.replace(QStringLiteral("EXCAVATION 7"), QStringLiteral("EXCAVATION 7.5"));
         w.SetStepText(text, 0);
         w.cmdStepSave_Click();
       }, "      EXCAVATION 7.5", true},
      {"text page opened and saved", "", [](SideBySide&, mdiKadon& w) {
         w.mnuInput_Click();
         ASSERT_TRUE(w.Picture1->isVisible());
         std::string text = w.RichText();
         text.replace(text.find("Output      1"), 13, "Output      2");
         w.SetRichText(text);
         w.cmdSave_Click();
       }, "Output      2", true},
      {"model page refused", "cancel", [](SideBySide& t, mdiKadon& w) {
         w.mnuModel_Click();
         EXPECT_FALSE(t.ModelPage()->isVisible());
       }, "", false},
      {"step page refused", "cancel", [](SideBySide&, mdiKadon& w) {
         w.mnuStep_Click();
         EXPECT_FALSE(w.frmeStep->isVisible());
       }, "", false},
  };
  mdiKadon& w = Start();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Current("case" + std::to_string(++n) + ".dat");
    Answers("");
    frmDesign* d = OpenDesignWithTimberRow(w);
    ASSERT_NE(d, nullptr);
    ClearLog();
    Answers(c.answers);
    c.act(*this, w);
    Settle();
    const std::vector<LoggedBox> boxes = Log();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].text.find("Design 입력"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(d->isVisible(), !c.designLeft);
    // Leaving now (a hidden window's exit writes nothing).
    d->cmdDesignSave_Click(1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(HasLine(path, "DESIGN")) << ReadBytes(path);
    EXPECT_TRUE(HasLine(path, "TIMBER")) << ReadBytes(path);
    if (*c.ownLine != '\0') {
      EXPECT_TRUE(HasLine(path, c.ownLine)) << ReadBytes(path);
    }
    EXPECT_TRUE(HasLine(path, "END"));
  }
}

// The first script of the report: the model page opened and cancelled with
// the design window open (untouched, it lets go without a word and writes
// nothing; with a timber row it asks and "yes" writes it); the last: a
// step-page save. Run through kdcheck's driver as a person would.
TEST_F(SideBySide, ScriptsKeepTheDesignBlockAndTheStepPagesChange) {
  const std::string path = home + "/m/wall.dat";
  std::filesystem::copy_file(kExample, path);
  const struct {
    const char* lines;
    const char* expected;
    bool design;  // a design block written
  } scripts[] = {
      {"call mdiKadon mnuEditDesign_Click\ncall mdiKadon mnuModel_Click\n"
       "click cmdModelCancel\n",
       "[Output      1 ]", false},
      {"call mdiKadon mnuEditDesign_Click\nclick tabDesign 3\ntext txtDTimTopDepth 0\n"
       "text txtDTimDepth 4.5\nclick cmdDesignInsert\ncall mdiKadon mnuModel_Click\n"
       "click cmdModelCancel\nclick cmdDesignSave_1\n",
       "[TIMBER", true},
      {"call mdiKadon mnuEditDesign_Click\ncall mdiKadon mnuStep_Click\nkey txtStep Down\n"
       "key txtStep Alt+C\nclick cmdStepSave\n",
       "[      EXCAVATION 2]\n[      EXCAVATION 2]", false},
  };
  for (const auto& s : scripts) {
    std::filesystem::copy_file(kExample, path, std::filesystem::copy_options::overwrite_existing);
    WriteBytes(dir / "t.script", "model " + path + "\n" + s.lines + "file " + path + "\n");
    const std::string command = std::string(KADON_BIN_DIR) + "/kdcheck gui " + (dir / "t.script") +
                                " > " + (dir / "out.txt") + " 2> " + (dir / "err.txt");
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << ReadBytes(dir / "err.txt");
    const std::string out = ReadBytes(dir / "out.txt");
    EXPECT_NE(out.find(s.expected), std::string::npos) << out;
    EXPECT_EQ(out.find("[DESIGN]") != std::string::npos, s.design) << out;
  }
}

// Per listed step header of kdr's listing, the depths of the struts built
// in it, as the listing's strut blocks give them.
std::vector<std::string> BuiltStrutDepths(const std::string& model) {
  const std::vector<std::string> lines = KdrListingOf(model);
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Step No.") != std::string::npos) out.push_back(lines[i].substr(0, 14) + ":");
    if (lines[i].find(">> STRUT DATA <<") != std::string::npos && i + 5 < lines.size()) {
      std::istringstream row(lines[i + 5]);
      std::string number, depth;
      row >> number >> depth;
      if (!out.empty()) out.back() += " " + depth;
    }
  }
  return out;
}

TEST_F(SideBySide, InsertedStrutKeepsEveryStepBuildingTheSameStruts) {
  const std::vector<std::string> before = BuiltStrutDepths(kExample);
  ASSERT_NE(std::find_if(before.begin(), before.end(),
                         [](const std::string& s) { return s.find(" 4.50") != std::string::npos; }),
            before.end())
      << testing::PrintToString(before);
  const struct {
    const char* answer;
    const char* step3Line;
  } cases[] = {{"yes", "      CONSTRUCTION STRUT 3"}, {"no", "      CONSTRUCTION STRUT 2"}};
  mdiKadon& w = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string path = Current(std::string("insert-") + c.answer + ".dat");
    w.mnuModel_Click();
    frmeModel* page = ModelPage();
    page->SSTab1->setCurrentIndex(4);
    Settle();
    const char* boxes[][2] = {{"txtStDepth", "3"},  {"txtStArea", ".01198"}, {"txtStLen", "20"},
                              {"txtStrutSpace", "3"}, {"txtStPini", "0"},   {"txtStLoss", "0"},
                              {"txtStDini", "0"},   {"txtStRakerAngle", "0"}};
    for (const auto& b : boxes) page->Box(b[0])->setText(QString::fromUtf8(b[1]));
    ClearLog();
    Answers(c.answer);
    page->cmdModelAdd_Click();
    const std::vector<LoggedBox> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("STEP 3 : CONSTRUCTION STRUT 2  →  스트러트 3"), std::string::npos)
        << log[0].text;
    // Strut 1 at 1.5 m keeps its number: its step line is not listed.
    EXPECT_EQ(log[0].text.find("STRUT 1"), std::string::npos) << log[0].text;
    page->cmdModelSave_Click();
    EXPECT_TRUE(HasLine(path, "      CONSTRUCTION STRUT 1"));
    EXPECT_TRUE(HasLine(path, c.step3Line)) << ReadBytes(path);
    if (std::string(c.answer) == "yes") {
      EXPECT_EQ(BuiltStrutDepths(path), before);
    }
  }
}

// Each row command that moves struts, with either answer: the step lines
// of steps 2 and 3 afterwards (the example builds strut 1 in step 2 and
// strut 2 in step 3).
TEST_F(SideBySide, RowCommandsOfferToRenumberTheStepLines) {
  const struct {
    const char* name;
    const char* answer;
    std::function<void(frmeModel&)> act;
    std::vector<std::string> step2, step3;
  } cases[] = {
      {"strut 1 duplicated", "yes", [](frmeModel& p) { p.mnuMCopy_Click(); },
       {"CONSTRUCTION STRUT 1", "EXCAVATION 5"}, {"CONSTRUCTION STRUT 3", "EXCAVATION 7"}},
      {"strut 1 deleted", "yes", [](frmeModel& p) { p.cmdModelDelete_Click(); },
       {"EXCAVATION 5"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 7"}},
      {"strut 1 moved below strut 2", "yes",
       [](frmeModel& p) {
         p.Box("txtStDepth")->setText(QStringLiteral("6"));
         p.cmdModelCopy_Click();
       },
       {"CONSTRUCTION STRUT 2", "EXCAVATION 5"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 7"}},
      {"strut 1 moved, lines kept", "no",
       [](frmeModel& p) {
         p.Box("txtStDepth")->setText(QStringLiteral("6"));
         p.cmdModelCopy_Click();
       },
       {"CONSTRUCTION STRUT 1", "EXCAVATION 5"}, {"CONSTRUCTION STRUT 2", "EXCAVATION 7"}},
  };
  mdiKadon& w = Start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Current("rows" + std::to_string(++n) + ".dat");
    w.mnuModel_Click();
    frmeModel* page = ModelPage();
    page->SSTab1->setCurrentIndex(4);
    page->ViewSt->selectRow(0);
    page->ShowSelectedRow(page->ViewSt);
    Settle();
    ClearLog();
    Answers(c.answer);
    c.act(*page);
    EXPECT_EQ(Log().size(), 1u);
    auto lines = [](int step) {
      std::vector<std::string> out;
      for (int j = 1; j <= StepData[static_cast<size_t>(step)].lineCount; ++j) {
        out.push_back(StepData[static_cast<size_t>(step)].CommandLine(j));
      }
      return out;
    };
    EXPECT_EQ(lines(2), c.step2);
    EXPECT_EQ(lines(3), (std::vector<std::string>{c.step3[0], c.step3[1], "GROUND SETTLEMENT",
                                                  "INSERTION CHECK"}));
    page->cmdModelCancel_Click();
  }
}

}  // namespace
}  // namespace kadon::test
