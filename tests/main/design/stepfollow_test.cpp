// kd used as an engineer uses it on a 16 m wall with struts, anchors, a
// slab and an inner wall built, removed and slipped in 8 steps: row
// commands of the model page keep every step line on the row it named
// (checked through kdr's listing), no page's save undoes another's, and
// nothing unsaved goes without a question.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include "main/design/frmdesign.h"
#include "main/editor/frmeModel.h"
#include "common/genSub.h"
#include "main/model/modeldata.h"
#include "platform/core/textfile.h"
#include "tests/main/design/pagestest.h"
#include "tests/main/model/modeltest.h"
#include "tests/main/shell/kdtest.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon::test {
namespace {

const std::string kSixteen = std::string(KADON_SOURCE_DIR) + "/tests/data/model/sixteen.dat";
const std::string kExample = std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat";

bool HasLine(const std::string& path, const std::string& prefix) {
  for (const std::string& l : CrlfLines(ReadBytes(path))) {
    if (l.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string Field(const std::string& line, int k) {
  std::istringstream in(line);
  std::string f;
  for (int i = 0; i <= k && (in >> f); ++i) {
  }
  return f;
}

// Per step of kdr's listing, what it did to supports and profile layers,
// each named by its depth: "STRUT 1.50", "ANCHOR 9.00", "SLIP 9.00",
// "REMOVED STRUT 6.00", "PROFILE 10.00" (the changed layer's bottom).
std::vector<std::string> StepEvents(const std::string& model) {
  const std::vector<std::string> lines = KdrListingOf(model);
  std::vector<std::string> layerBottoms(1);
  std::vector<std::string> out;
  auto at = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.find(">> PROFILE OF SOIL STRATA <<") != std::string::npos) {
      for (size_t j = i + 3; j < lines.size() && !Field(lines[j], 2).empty(); ++j) {
        layerBottoms.push_back(Field(lines[j], 2));
      }
    } else if (const size_t head = l.find("Step No."); head != std::string::npos) {
      // Every page of a step repeats its header.
      const std::string step = "STEP " + Field(l.substr(head + 8), 0);
      if (std::find(out.begin(), out.end(), step) == out.end()) out.push_back(step);
    } else if (l.find(">> STRUT DATA <<") != std::string::npos) {
      out.push_back("STRUT " + Field(at(i + 5), 1));
    } else if (l.find(">> ANCHOR DATA <<") != std::string::npos) {
      out.push_back("ANCHOR " + Field(at(i + 5), 1));
    } else if (l.find(">> ANCHOR SLIP DATA") != std::string::npos) {
      out.push_back("SLIP " + Field(at(i + 9), 1));
    } else if (l.find(">> REMOVED STRUT DATA <<") != std::string::npos) {
      out.push_back("REMOVED STRUT " + Field(at(i + 4), 1));
    } else if (l.find(">> REMOVED ANCHOR DATA <<") != std::string::npos) {
      out.push_back("REMOVED ANCHOR " + Field(at(i + 4), 1));
    } else if (l.find(">> PROFILE OF SOIL STRATUM IS CHANGED") != std::string::npos) {
      const std::string next = at(i + 1);
      const size_t eq = next.find("PROFILE NO.=");
      const int n = eq == std::string::npos ? 0 : std::atoi(next.c_str() + eq + 12);
      out.push_back("PROFILE " + (n >= 1 && static_cast<size_t>(n) < layerBottoms.size()
                                      ? layerBottoms[static_cast<size_t>(n)]
                                      : std::string("?")));
    }
  }
  // The echo's initial support blocks come before the steps: only the
  // steps count.
  out.erase(out.begin(), std::find_if(out.begin(), out.end(),
                                      [](const std::string& e) { return e.rfind("STEP ", 0) == 0; }));
  return out;
}

bool Has(const std::vector<std::string>& events, const std::string& step, const std::string& event) {
  auto it = std::find(events.begin(), events.end(), "STEP " + step);
  if (it == events.end()) return false;
  for (++it; it != events.end() && it->rfind("STEP ", 0) != 0; ++it) {
    if (*it == event) return true;
  }
  return false;
}

bool HasExactLine(const std::string& path, const std::string& line) {
  const std::vector<std::string> lines = CrlfLines(ReadBytes(path));
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class StepFollow : public KdPagesTest {
public:
  std::string other_;  // another model of the folder, for the cases that change the model

protected:
  std::string Current(const std::string& name, const std::string& from = kSixteen) {
    const std::string path = home + "/m/" + name;
    std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
    window->AddRecentFile(QString::fromStdString(path));
    Settle();
    return path;
  }
public:
  frmeModel* ModelPage() { return window->findChild<frmeModel*>(); }
  static void Settle() { QCoreApplication::processEvents(); }

protected:
  // Opens the model page on `path` at its soil tab, soil `place` (from 0)
  // selected and shown, the boxes to come answered by `answers`.
  frmeModel* OpenAtSoil(mdiKadon& w, const std::string& path, int place, const std::string& answers) {
    window->AddRecentFile(QString::fromStdString(path));
    Settle();
    w.mnuModel_Click();
    frmeModel* page = ModelPage();
    page->SSTab1->setCurrentIndex(1);
    Settle();
    page->lstSoil->clearSelection();
    page->lstSoil->setCurrentRow(2 * place);
    page->lstSoil_Click();
    Answers(answers);
    return page;
  }
  // Types a row into the entry boxes of a tab and inserts it.
  void Insert(int tab, const std::vector<std::pair<const char*, const char*>>& boxes) {
    frmeModel* page = ModelPage();
    page->SSTab1->setCurrentIndex(tab);
    Settle();
    for (const auto& b : boxes) page->Box(b.first)->setText(QString::fromUtf8(b.second));
    page->cmdModelAdd_Click();
  }
};

// The three cases of the 16 m model, each answered "yes": the step lines
// follow, and kdr's listing does in each step what it did before.
TEST_F(StepFollow, InsertedRowsKeepEveryStepOnItsRow) {
  // 85 steps: steps 9 to 84 dig no further, step 85 removes the 1.5 m strut.
  const std::string longModel = home + "/long85.dat";
  {
    std::string bytes = ReadBytes(kSixteen);
    bytes.erase(bytes.rfind("END"));
    for (int s = 9; s <= 85; ++s) {
      bytes += "STEP  " + std::to_string(s) + "  wait " + std::to_string(s) + "\r\n";
      bytes += s == 85 ? "      REMOVE STRUT 1\r\n\r\n" : "      EXCAVATION 12.5\r\n\r\n";
    }
    bytes += "END\r\n";
    WriteBytes(longModel, bytes);
  }
  const struct {
    const char* name;
    std::string from;
    int tab;
    std::vector<std::pair<const char*, const char*>> boxes;
    const char* listed;   // in the box
    const char* saved;    // the line in the saved file
    const char* step;     // the step whose doing must not change
    const char* event;
  } cases[] = {
      {"anchor at 2 m", kSixteen, 5,
       {{"txtAnchDepth", "2"}, {"txtAnchArea", ".0005"}, {"txtAnchAngle", "30"}, {"txtAnchLen", "8"},
        {"txtAnchSpace", "2"}, {"txtAnchPini", "0"}, {"txtAnchLoss", "0"}, {"txtAnchDini", "0"}},
       "STEP 5 : SLIP 2 5  →  앵커 3", "      SLIP 3 5", "5", "SLIP 9.00"},
      {"profile layer at 2 m", kSixteen, 2,
       {{"txtDepth", "2"}, {"txtActNo", "1"}, {"txtPassNo", "1"}},
       "STEP 7 : PROFILE CHANGE 2 1 1  →  토층 3", "      PROFILE CHANGE 3 1 1", "7", "PROFILE 10.00"},
      {"strut at 1 m, 85 steps", longModel, 4,
       {{"txtStDepth", "1"}, {"txtStArea", ".01198"}, {"txtStLen", "20"}, {"txtStrutSpace", "3"},
        {"txtStPini", "0"}, {"txtStLoss", "0"}, {"txtStDini", "0"}, {"txtStRakerAngle", "0"}},
       "STEP 85 : REMOVE STRUT 1  →  스트러트 2", "      REMOVE STRUT 2", "85", "REMOVED STRUT 1.50"},
  };
  mdiKadon& w = Start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = StepEvents(c.from);
    ASSERT_TRUE(Has(before, c.step, c.event)) << testing::PrintToString(before);
    const std::string path = Current("follow" + std::to_string(++n) + ".dat", c.from);
    w.mnuModel_Click();
    ClearLog();
    Answers("yes");
    Insert(c.tab, c.boxes);
    const std::vector<LoggedBox> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find(c.listed), std::string::npos) << log[0].text;
    ModelPage()->cmdModelSave_Click();
    EXPECT_TRUE(HasLine(path, c.saved)) << ReadBytes(path);
    const std::vector<std::string> after = StepEvents(path);
    EXPECT_TRUE(Has(after, c.step, c.event)) << testing::PrintToString(after);
    EXPECT_EQ(after, before);
  }
}

// Deleting the anchor that a slip names takes the slip with its other lines.
TEST_F(StepFollow, DeletedAnchorTakesItsSlip) {
  mdiKadon& w = Start();
  const std::string path = Current("delete.dat");
  w.mnuModel_Click();
  frmeModel* page = ModelPage();
  page->SSTab1->setCurrentIndex(5);
  page->ViewAnch->selectRow(1);
  page->ShowSelectedRow(page->ViewAnch);
  Settle();
  ClearLog();
  Answers("yes");
  page->cmdModelDelete_Click();
  const std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("STEP 5 : SLIP 2 5  →  삭제된 앵커: 줄을 지웁니다"), std::string::npos)
      << log[0].text;
  page->cmdModelSave_Click();
  EXPECT_FALSE(HasLine(path, "      SLIP")) << ReadBytes(path);
  EXPECT_FALSE(HasLine(path, "      CONSTRUCTION ANCHOR 2"));
  EXPECT_TRUE(HasLine(path, "      CONSTRUCTION ANCHOR 1"));
}

// A soil still named by PROFILE rows and step lines: "yes" is refused and
// the soil stays; "no" deletes it and leaves every line as it stands.
TEST_F(StepFollow, DeletedSoilStillNamedIsNotRenumberedAway) {
  mdiKadon& w = Start();
  for (const char* answer : {"yes", "no"}) {
    SCOPED_TRACE(answer);
    const std::string path = Current(std::string("soil-") + answer + ".dat");
    w.mnuModel_Click();
    frmeModel* page = ModelPage();
    page->SSTab1->setCurrentIndex(1);
    Settle();
    page->lstSoil->clearSelection();
    page->lstSoil->item(0)->setSelected(true);
    page->lstSoil->item(1)->setSelected(true);
    ClearLog();
    Answers(answer);
    page->cmdModelDelete_Click();
    const std::vector<LoggedBox> log = Log();
    ASSERT_GE(log.size(), 1u);
    EXPECT_NE(log[0].text.find("PROFILE 행 1 : PROFILE 1 4 1 1  →  삭제된 토질 1"), std::string::npos)
        << log[0].text;
    EXPECT_NE(log[0].text.find("STEP 7 : PROFILE CHANGE 2 1 1"), std::string::npos) << log[0].text;
    EXPECT_NE(log[0].text.find("삭제하는 토질을 쓰는 줄이 있습니다"), std::string::npos) << log[0].text;
    // Each line once, with both of its soils.
    auto count = [&](const std::string& what) {
      size_t n = 0;
      for (size_t at = log[0].text.find(what); at != std::string::npos; at = log[0].text.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("PROFILE 행 1 :"), 1u) << log[0].text;
    EXPECT_EQ(count("STEP 7 :"), 1u) << log[0].text;
    EXPECT_NE(log[0].text.find("PROFILE 행 2 : PROFILE 2 10 2 2  →  토질 2 → 토질 1\\r\\n"), std::string::npos)
        << log[0].text;
    if (std::string(answer) == "yes") {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(RecordCounts.soils, 3);
      EXPECT_EQ(page->lstSoil->count(), 6);
    } else {
      EXPECT_EQ(log.size(), 1u);
      EXPECT_EQ(RecordCounts.soils, 2);
      EXPECT_EQ(ProfileData[2].retainedSoil, 2);  // as it stood
      EXPECT_EQ(StepData[7].CommandLine(2), "PROFILE CHANGE 2 1 1");
    }
    page->cmdModelCancel_Click();
  }
}

// Step page open, the text page's edit saved, then the step page's save:
// it asks, and by default keeps the other save; "yes" replaces it.
TEST_F(StepFollow, StepPageSaveDoesNotUndoTheTextPagesSave) {
  mdiKadon& w = Start();
  for (const char* answer : {"", "yes"}) {
    SCOPED_TRACE(answer);
    const std::string path = Current(std::string("pages") + answer + ".dat", kExample);
    w.mnuStep_Click();
    ASSERT_TRUE(w.frmeStep->isVisible());
    QString steps = w.StepText();
    steps.replace(QStringLiteral("EXCAVATION 7"), QStringLiteral("EXCAVATION 7.5"));
    w.SetStepText(steps, 0);
    w.mnuInput_Click();
    std::string text = w.RichText();
    text.replace(text.find("Output      1"), 13, "Output      2");
    w.SetRichText(text);
    w.cmdSave_Click();
    ASSERT_TRUE(HasLine(path, "Output      2"));
    ClearLog();
    Answers(answer);
    w.cmdStepSave_Click();
    const std::vector<LoggedBox> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("다른 창에서 저장되었습니다"), std::string::npos) << log[0].text;
    if (*answer == '\0') {
      EXPECT_TRUE(HasLine(path, "Output      2"));
      EXPECT_TRUE(HasExactLine(path, "      EXCAVATION 7"));
      EXPECT_FALSE(w.StepPagePath().empty());  // the page stays with its edit
      w.cmdStepCancel_Click();
    } else {
      EXPECT_TRUE(HasLine(path, "      EXCAVATION 7.5"));
      EXPECT_TRUE(HasLine(path, "Output      1"));
    }
  }
}

// The design window with a timber row, then another model chosen from the
// recent files: "yes" writes the first model and closes the window, "no"
// closes it without writing, "cancel" keeps the first model current with
// the window open.
TEST_F(StepFollow, AnotherModelAsksTheDesignWindow) {
  mdiKadon& w = Start();
  for (const char* answer : {"yes", "no", "cancel"}) {
    SCOPED_TRACE(answer);
    const std::string other = Current(std::string("other-") + answer + ".dat", kExample);
    const std::string first = Current(std::string("first-") + answer + ".dat", kExample);
    Answers("");
    frmDesign* d = OpenDesignWithTimberRow(w);
    ASSERT_NE(d, nullptr);
    int item = -1;
    for (int i = 0; i < w.FileItemCount(); ++i) {
      if (w.FileItem(i)->data().toString().toStdString() == other) item = i;
    }
    ASSERT_GE(item, 0);
    ClearLog();
    Answers(answer);
    w.mnuFileItem_Click(item);
    Settle();
    const std::vector<LoggedBox> log = Log();
    ASSERT_GE(log.size(), 1u);
    EXPECT_NE(log[0].text.find("Design 입력"), std::string::npos) << log[0].text;
    if (std::string(answer) != "cancel") {
      EXPECT_EQ(HasLine(first, "TIMBER"), std::string(answer) == "yes") << ReadBytes(first);
      EXPECT_EQ(RecentFiles[1], other);
      EXPECT_TRUE(frmDesign::Instance() == nullptr || !frmDesign::Instance()->isVisible());
    } else {
      EXPECT_FALSE(HasLine(first, "TIMBER"));
      EXPECT_EQ(RecentFiles[1], first);
      ASSERT_NE(frmDesign::Instance(), nullptr);
      EXPECT_TRUE(frmDesign::Instance()->isVisible());
      frmDesign::Instance()->CloseWithoutSaving();
      Settle();
    }
  }
}

struct Ended {
  int status;
};

// A step-page edit not saved, then the program's end: "yes" writes it,
// "no" ends without it, "cancel" keeps the program open with the edit.
TEST_F(StepFollow, TheEndAsksToSaveUnsavedEdits) {
  mdiKadon& w = Start();
  SetEndProgramHookForTesting([](int status) { throw Ended{status}; });
  const struct {
    const char* answer;
    bool ends;
    const char* line;
  } cases[] = {{"yes", true, "      EXCAVATION 7.5"}, {"no", true, "      EXCAVATION 7"},
               {"cancel", false, "      EXCAVATION 7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string path = Current(std::string("end-") + c.answer + ".dat", kExample);
    w.mnuStep_Click();
    QString steps = w.StepText();
    steps.replace(QStringLiteral("EXCAVATION 7"), QStringLiteral("EXCAVATION 7.5"));
    w.SetStepText(steps, 0);
    ClearLog();
    Answers(c.answer);
    bool ended = false;
    try {
      w.MDIForm_Unload(0);
    } catch (const Ended&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends);
    const std::vector<LoggedBox> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("Step 데이터 수정 화면"), std::string::npos) << log[0].text;
    EXPECT_TRUE(HasExactLine(path, c.line)) << ReadBytes(path);
    if (!c.ends) {
      EXPECT_TRUE(w.frmeStep->isVisible());
    }
    w.cmdStepCancel_Click();
  }
  // A text-page edit: "yes" writes it before the end.
  {
    const std::string path = Current("end-text.dat", kExample);
    w.mnuInput_Click();
    std::string text = w.RichText();
    text.replace(text.find("Output      1"), 13, "Output      2");
    w.SetRichText(text);
    ClearLog();
    Answers("yes");
    EXPECT_THROW(w.MDIForm_Unload(0), Ended);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].text.find("문서 화면"), std::string::npos) << Log()[0].text;
    EXPECT_TRUE(HasLine(path, "Output      2"));
    w.cmdClose_Click();
  }
  // The design window's entries: "yes" writes them before the end.
  {
    const std::string path = Current("end-design.dat", kExample);
    Answers("");
    frmDesign* d = OpenDesignWithTimberRow(w);
    ASSERT_NE(d, nullptr);
    ClearLog();
    Answers("yes");
    EXPECT_THROW(w.MDIForm_Unload(0), Ended);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].text.find("Design 입력 창"), std::string::npos) << Log()[0].text;
    EXPECT_TRUE(HasLine(path, "TIMBER")) << ReadBytes(path);
  }
  // Nothing unsaved: the end asks nothing.
  ClearLog();
  bool ended = false;
  try {
    w.MDIForm_Unload(0);
  } catch (const Ended&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(Log().empty());
  SetEndProgramHookForTesting({});
}

// Opening the design window while the model page holds an edit asks to
// save it; "cancel" keeps the page and does not open the window.
TEST_F(StepFollow, DesignWindowAsksForThePagesEdits) {
  mdiKadon& w = Start();
  const std::string path = Current("design-open.dat", kExample);
  const struct {
    const char* answer;
    bool opened;
    bool saved;
  } cases[] = {{"cancel", false, false}, {"yes", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    w.mnuModel_Click();
    frmeModel* page = ModelPage();
    page->SSTab1->setCurrentIndex(0);
    page->txtDivision->setText(QStringLiteral("0.25"));
    page->cmdModelCopy_Click();
    ClearLog();
    Answers(c.answer);
    w.mnuEditDesign_Click();
    const std::vector<LoggedBox> log = Log();
    ASSERT_GE(log.size(), 1u);
    EXPECT_NE(log[0].text.find("Model 데이터 수정 화면"), std::string::npos) << log[0].text;
    const bool open = frmDesign::Instance() != nullptr && frmDesign::Instance()->isVisible();
    EXPECT_EQ(open, c.opened);
    EXPECT_EQ(HasLine(path, "Division    .25"), c.saved) << ReadBytes(path);
    EXPECT_EQ(page->isVisible(), !c.opened);
    if (!c.opened) page->cmdModelCancel_Click();
  }
}

// The bundled example with its H-pile renamed to a user's own size (no
// family letters): a strut duplicated on the model page is saved, and the
// design block goes back under HPILE.
TEST_F(StepFollow, OwnSizeNameKeepsTheModelSavable) {
  const std::string source = std::string(KADON_SOURCE_DIR) + "/examples/ss1.DAT";
  std::string bytes = ReadBytes(source);
  const std::string from = "HPSIZE    H-300x300x10x15";
  ASSERT_NE(bytes.find(from), std::string::npos);
  bytes.replace(bytes.find(from), from.size(), "HPSIZE    BH-600x300x12x25");
  const std::string renamed = home + "/ss1-own.DAT";
  WriteBytes(renamed, bytes);
  mdiKadon& w = Start();
  const std::string path = Current("ss1.DAT", renamed);
  w.mnuModel_Click();
  frmeModel* page = ModelPage();
  const int before = RecordCounts.struts;
  page->SSTab1->setCurrentIndex(4);
  page->ViewSt->selectRow(0);
  page->ShowSelectedRow(page->ViewSt);
  Settle();
  ClearLog();
  Answers("yes");
  page->mnuMCopy_Click();
  EXPECT_EQ(RecordCounts.struts, before + 1);
  page->cmdModelSave_Click();
  EXPECT_FALSE(page->isVisible());
  for (const LoggedBox& b : Log()) EXPECT_EQ(b.text.find("부재종류"), std::string::npos) << b.text;
  const std::vector<std::string> lines = CrlfLines(ReadBytes(path));
  auto hpile = std::find(lines.begin(), lines.end(), "HPILE     0      16 ");
  ASSERT_NE(hpile, lines.end()) << ReadBytes(path);
  ASSERT_NE(hpile + 1, lines.end());
  EXPECT_EQ(*(hpile + 1), "HPSIZE    BH-600x300x12x25     .00136 ");
  size_t strutRows = 0;
  bool inStruts = false;
  for (const std::string& l : lines) {
    if (l.rfind("STRUT", 0) == 0) inStruts = true;
    else if (l.empty()) inStruts = false;
    if (inStruts) ++strutRows;
  }
  EXPECT_EQ(strutRows, static_cast<size_t>(before + 1));
}

// sixteen.dat with its PROFILE CHANGE step line written as the runner also
// reads it: a save of the model page or the design window's exit, without
// an edit, writes what it writes for the PROFILE CHANGE spelling with the
// line as written, and kdr does in every step what it did before.
TEST_F(StepFollow, APlainSaveKeepsAStepsProfileChangeInEverySpelling) {
  const std::string original = ReadBytes(kSixteen);
  const std::string line = "      PROFILE CHANGE 2 1 1\r\n";
  ASSERT_NE(original.find(line), std::string::npos);
  const std::vector<std::string> events = StepEvents(kSixteen);
  ASSERT_TRUE(Has(events, "7", "PROFILE 10.00"));
  mdiKadon& w = Start();
  const std::vector<std::pair<const char*, std::function<void(StepFollow&, mdiKadon&)>>> ways = {
      {"model page", [](StepFollow& t, mdiKadon& m) {
         m.mnuModel_Click();
         ASSERT_TRUE(t.ModelPage()->isVisible());
         t.ModelPage()->cmdModelSave_Click();
         EXPECT_FALSE(t.ModelPage()->isVisible());
       }},
      {"design window", [](StepFollow&, mdiKadon& m) {
         m.mnuEditDesign_Click();
         frmDesign* d = frmDesign::Instance();
         ASSERT_NE(d, nullptr);
         d->cmdDesignSave_Click(1);
         EXPECT_FALSE(d->isVisible());
       }},
  };
  for (const auto& [way, save] : ways) {
    SCOPED_TRACE(way);
    const std::string reference = Current(std::string("reference-") + way + ".dat");
    save(*this, w);
    Settle();
    const std::string written = ReadBytes(reference);
    const std::string savedLine = "      PROFILE CHANGE 2 1 1\r\n";
    ASSERT_NE(written.find(savedLine), std::string::npos) << written;
    int n = 0;
    for (const char* spelling : {"PROFILE 2 1 1", "PRO 2 1 1"}) {
      SCOPED_TRACE(spelling);
      std::string bytes = original;
      bytes.replace(bytes.find(line), line.size(), std::string("      ") + spelling + "\r\n");
      const std::string source = home + "/spelling.dat";
      WriteBytes(source, bytes);
      const std::string path = Current(std::string("spelling-") + way + std::to_string(++n) + ".dat", source);
      ClearLog();
      save(*this, w);
      Settle();
      EXPECT_TRUE(Log().empty()) << Log()[0].text;
      std::string expected = written;
      expected.replace(expected.find(savedLine), savedLine.size(),
                       std::string("      ") + spelling + "\r\n");
      EXPECT_EQ(Cp949ToUtf8(ReadBytes(path)), Cp949ToUtf8(expected));
      EXPECT_EQ(StepEvents(path), events);
    }
  }
}

// The bundled example's soils as the file numbers them: the results of
// each step of kdr's listing, the clock lines left out.
std::vector<std::string> StepResults(const std::string& model) {
  const std::vector<std::string> lines = KdrListingOf(model);
  std::vector<std::string> out;
  bool steps = false;
  for (const std::string& l : lines) {
    if (l.find("Step No.") != std::string::npos) steps = true;
    if (steps && l.find("Time :") == std::string::npos && l.find("SOLUTION TIME") == std::string::npos) {
      out.push_back(l);
    }
  }
  return out;
}

// The bundled example with its soils numbered as a boring log may number
// them: written out of order, with a gap, with a lens no layer uses. Each
// edit of the soil tab, saved, runs as the file did: every step moves and
// bends the wall as before (the sand above 4 m, the weathered soil below).
TEST_F(StepFollow, ASoilTableOutOfOrderRunsAsBeforeThroughEachSoilCommand) {
  const std::string sand = "           1.8      1       0       30     2000        0         30     2000 ";
  const std::string weathered = "           1.9      1       2       28     4000        2         28     4000 ";
  const std::string lens = "           1.7      .7      3       0      1500        3         0      1500 ";
  // The example's soil table and PROFILE rows replaced.
  const auto model = [&](const std::string& name, const std::string& soils, int sandNumber, int weatheredNumber) {
    std::string bytes = ReadBytes(kExample);
    const size_t from = bytes.find("SOIL");
    const size_t to = bytes.find("VWALL");
    const std::string profile = "PROFILE   1    4         " + std::to_string(sandNumber) + "      " +
                                std::to_string(sandNumber) + " \r\n          2    15        " +
                                std::to_string(weatheredNumber) + "      " + std::to_string(weatheredNumber) +
                                " \r\n\r\n";
    bytes.replace(from, to - from, soils + "\r\n" + profile);
    const std::string path = home + "/m/" + name;
    WriteBytes(path, bytes);
    return path;
  };
  const std::string sandName = Utf8ToCp949("모래 ");
  const std::string weatheredName = Utf8ToCp949("풍화토 ");
  const std::string lensName = Utf8ToCp949("점토 렌즈 (BH-2) ");
  const struct {
    const char* name;
    std::string soils;
    int sand, weathered;
    const char* command;  // modify, insert or delete
    int soil;             // the soil acted on, by its place from 0
  } cases[] = {
      {"2 then 1, the first modified",
       "SOIL   2   " + weatheredName + "\r\n" + weathered + "\r\n       1   " + sandName + "\r\n" + sand + "\r\n", 1, 2,
       "modify", 0},
      {"1 and 3, the first modified",
       "SOIL   1   " + sandName + "\r\n" + sand + "\r\n       3   " + weatheredName + "\r\n" + weathered + "\r\n", 1, 3,
       "modify", 0},
      {"1 and 3, a soil added",
       "SOIL   1   " + sandName + "\r\n" + sand + "\r\n       3   " + weatheredName + "\r\n" + weathered + "\r\n", 1, 3,
       "insert", 0},
      {"2, 1 and the lens 3, the lens deleted",
       "SOIL   2   " + weatheredName + "\r\n" + weathered + "\r\n       1   " + sandName + "\r\n" + sand +
           "\r\n       3   " + lensName + "\r\n" + lens + "\r\n",
       1, 2, "delete", 2},
  };
  mdiKadon& w = Start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = model("soils" + std::to_string(++n) + ".dat", c.soils, c.sand, c.weathered);
    const std::vector<std::string> before = StepResults(path);
    ASSERT_FALSE(before.empty());
    frmeModel* page = OpenAtSoil(w, path, c.soil, "yes");
    const std::string command = c.command;
    if (command == "modify") {
      page->soilValues[3]->setText(page->soilValues[3]->text());  // φ retyped as it stands
      page->cmdModelCopy_Click();
    } else if (command == "insert") {
      page->txtSoilName->setText(QString::fromUtf8("경암 (hard rock)"));
      page->cmdModelAdd_Click();
    } else {
      page->cmdModelDelete_Click();
    }
    page->cmdModelSave_Click();
    EXPECT_EQ(StepResults(path), before);
  }
}

// A model without a PROFILE group, its soils in the layer form (a layer's
// bottom first): each soil is its own layer, numbered as the soil, and no
// save writes a profile. Each soil command keeps it so: the saved model
// runs as the same model written by hand, where a save wrote the layers
// as they were read (an edited bottom undone, an added soil's layer
// refused).
TEST_F(StepFollow, ASoilCommandWithoutAProfileKeepsEachSoilItsLayer) {
  const std::string sand = "           4        1.8     1       0      30          2000      0      30        2000 ";
  const std::string weathered = "           15       1.9     1       2      28          4000      2      28        4000 ";
  // The example with `soils` in place of its soils and profile, and
  // `change` (a PROFILE CHANGE naming a layer and its soils) in step 3.
  const auto model = [&](const std::string& name, const std::string& soils, const std::string& change) {
    std::string bytes = ReadBytes(kExample);
    const size_t from = bytes.find("SOIL");
    bytes.replace(from, bytes.find("VWALL") - from, soils + "\r\n");
    const std::string last = "      EXCAVATION 7\r\n";
    bytes.insert(bytes.find(last) + last.size(), "      " + change + "\r\n");
    const std::string path = home + "/m/" + name;
    WriteBytes(path, bytes);
    return path;
  };
  const std::string sandName = Utf8ToCp949("모래 ");
  const std::string weatheredName = Utf8ToCp949("풍화토 ");
  const std::string both = "SOIL   1   " + sandName + "\r\n" + sand + "\r\n       2   " + weatheredName + "\r\n" +
                           weathered + "\r\n";
  const std::string rock = "       3   " + Utf8ToCp949("경암 ") + "\r\n           20  2.3  1.3  10  40  20000  10  40\r\n";
  const struct {
    const char* name;
    const char* command;  // modify, insert or delete
    int soil;             // the soil acted on, by its place from 0
    std::string soils;    // the soils of the same model written by hand
    const char* change;
  } cases[] = {
      {"the sand's bottom modified to 5 m", "modify", 0,
       "SOIL   1   " + sandName + "\r\n           5  1.8  1  0  30  2000  0  30  2000\r\n       2   " +
           weatheredName + "\r\n" + weathered + "\r\n",
       "PROFILE CHANGE 2 2 2"},
      {"a rock added below", "insert", 1, both + rock, "PROFILE CHANGE 2 2 2"},
      {"the sand deleted: the weathered soil and its layer become 1", "delete", 0,
       "SOIL   1   " + weatheredName + "\r\n" + weathered + "\r\n", "PROFILE CHANGE 1 1 1"},
      {"the weathered soil, named by a step, is not deleted", "delete", 1, both, "PROFILE CHANGE 2 2 2"},
  };
  mdiKadon& w = Start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = model("layers" + std::to_string(++n) + ".dat", both, "PROFILE CHANGE 2 2 2");
    const std::string reference = model("reference" + std::to_string(n) + ".dat", c.soils, c.change);
    frmeModel* page = OpenAtSoil(w, path, c.soil, "yes,yes");
    const std::string command = c.command;
    if (command == "modify") {
      page->soilValues[0]->setText(QStringLiteral("5"));
      page->cmdModelCopy_Click();
    } else if (command == "insert") {
      page->txtSoilName->setText(QString::fromUtf8("경암"));
      const char* values[8] = {"20", "2.3", "1.3", "10", "40", "20000", "10", "40"};
      for (int i = 0; i < 8; ++i) page->soilValues[i]->setText(QString::fromUtf8(values[i]));
      page->cmdModelAdd_Click();
    } else {
      page->cmdModelDelete_Click();
    }
    page->cmdModelSave_Click();
    EXPECT_FALSE(HasLine(path, "PROFILE ")) << Cp949ToUtf8(ReadBytes(path));
    EXPECT_TRUE(HasLine(path, std::string("      ") + c.change)) << Cp949ToUtf8(ReadBytes(path));
    const std::vector<std::string> expected = StepResults(reference);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(StepResults(path), expected);
  }
}

// The bundled example without its PROFILE group, its soils in the layer
// form written out of number order, as a boring log may give them: the
// layers are the soils in the order of their numbers (모래 to 4 m, then
// 풍화토 to 15 m), whatever order the file wrote them in. A soil deleted
// on the soil tab, or added and deleted again, leaves every other soil in
// its layer: the saved model runs as the same model written by hand, the
// soils left numbered 1, 2, 3 ... in the order of the numbers they had,
// and where that keeps the example's layers, as the example.
TEST_F(StepFollow, ASoilDeletedWithoutAProfileLeavesEveryOtherSoilInItsLayer) {
  const std::string sand = Utf8ToCp949("모래 ") + "\r\n           4    1.8  1  0  30  2000  0  30  2000\r\n";
  const std::string weathered = Utf8ToCp949("풍화토 ") + "\r\n           15   1.9  1  2  28  4000  2  28  4000\r\n";
  const std::string clay = Utf8ToCp949("점토 ") + "\r\n           17   1.7  .7  3  0  1500  3  0  1500\r\n";
  // The soils, each a number and its two lines, written in that order.
  using Soils = std::vector<std::pair<int, std::string>>;
  const auto model = [&](const std::string& name, const Soils& soils) {
    std::string table;
    for (const auto& [number, lines] : soils) {
      table += (table.empty() ? "SOIL   " : "       ") + std::to_string(number) + "   " + lines;
    }
    std::string bytes = ReadBytes(kExample);
    const size_t from = bytes.find("SOIL");
    bytes.replace(from, bytes.find("VWALL") - from, table + "\r\n");
    const std::string path = home + "/m/" + name;
    WriteBytes(path, bytes);
    return path;
  };
  const struct {
    const char* name;
    Soils soils;
    int deleted;    // the soil deleted, by its place from 0; -1: one added and deleted
    Soils written;  // the model the save must be, written by hand
    bool example;   // its layers are the example's
  } cases[] = {
      {"2 1 3, the clay deleted", {{2, weathered}, {1, sand}, {3, clay}}, 2, {{2, weathered}, {1, sand}}, true},
      {"2 1, a soil added and deleted", {{2, weathered}, {1, sand}}, -1, {{2, weathered}, {1, sand}}, true},
      {"3 1, a soil added and deleted", {{3, weathered}, {1, sand}}, -1, {{2, weathered}, {1, sand}}, true},
      {"2 1 3, a soil added and deleted", {{2, weathered}, {1, sand}, {3, clay}}, -1,
       {{2, weathered}, {1, sand}, {3, clay}}, true},
      {"5 1 3, a soil added and deleted", {{5, clay}, {1, sand}, {3, weathered}}, -1,
       {{3, clay}, {1, sand}, {2, weathered}}, true},
      {"5 1 3, the sand deleted", {{5, clay}, {1, sand}, {3, weathered}}, 1, {{2, clay}, {1, weathered}}, false},
  };
  mdiKadon& w = Start();
  const std::vector<std::string> example = StepResults(model("example.dat", {{1, sand}, {2, weathered}}));
  ASSERT_FALSE(example.empty());
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = model("soils" + std::to_string(++n) + ".dat", c.soils);
    const std::string reference = model("reference" + std::to_string(n) + ".dat", c.written);
    frmeModel* page = OpenAtSoil(w, path, std::max(c.deleted, 0), "");
    const size_t boxes = Log().size();
    if (c.deleted < 0) {
      page->txtSoilName->setText(QString::fromUtf8("경암"));
      page->cmdModelAdd_Click();  // selects the soil added
    }
    page->cmdModelDelete_Click();
    EXPECT_EQ(Log().size(), boxes) << "no line names a soil or a layer: nothing to ask";
    page->cmdModelSave_Click();
    const std::string saved = Cp949ToUtf8(ReadBytes(path));
    EXPECT_FALSE(HasLine(path, "PROFILE ")) << saved;
    EXPECT_EQ(saved.find("경암"), std::string::npos) << saved;
    const std::vector<std::string> expected = StepResults(reference);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(StepResults(path), expected) << saved;
    if (c.example) {
      EXPECT_EQ(expected, example);
    }
  }
}

// Each way an edit could go without a question: another page opened over
// it, its own menu item chosen again, another model made current. "yes"
// writes the edit, "cancel" keeps the page with its edit, "no" drops it.
TEST_F(StepFollow, NoEditGoesWithoutAQuestion) {
  using Act = std::function<void(StepFollow&, mdiKadon&)>;
  // The edits, each a line the file then holds.
  const Act modelEdit = [](StepFollow& t, mdiKadon& w) {
    w.mnuModel_Click();
    frmeModel* page = t.ModelPage();
    page->SSTab1->setCurrentIndex(0);
    page->txtDivision->setText(QStringLiteral("0.25"));
    page->cmdModelCopy_Click();
  };
  const Act stepEdit = [](StepFollow&, mdiKadon& w) {
    w.mnuStep_Click();
    QString steps = w.StepText();
    steps.replace(QStringLiteral("EXCAVATION 7"), QStringLiteral("EXCAVATION 7.5"));
    w.SetStepText(steps, 0);
  };
  const Act textEdit = [](StepFollow&, mdiKadon& w) {
    w.mnuInput_Click();
    std::string text = w.RichText();
    text.replace(text.find("Output      1"), 13, "Output      2");
    w.SetRichText(text);
  };
  const Act designEdit = [](StepFollow&, mdiKadon& w) { ASSERT_NE(OpenDesignWithTimberRow(w), nullptr); };
  // A recent file, 열기 and 새 파일 make another model current; the file
  // dialog takes the next answer.
  const Act recentFile = [](StepFollow& t, mdiKadon& w) {
    for (int i = 0; i < w.FileItemCount(); ++i) {
      if (w.FileItem(i)->data().toString().toStdString() == t.other_) {
        w.mnuFileItem_Click(i);
        return;
      }
    }
    ADD_FAILURE() << "no recent file " << t.other_;
  };
  const Act open = [](StepFollow&, mdiKadon& w) { w.mnuFileItem_Click(2); };
  const Act newFile = [](StepFollow&, mdiKadon& w) { w.mnuFileItem_Click(0); };
  const Act modelPage = [](StepFollow&, mdiKadon& w) { w.mnuModel_Click(); };
  const Act stepPage = [](StepFollow&, mdiKadon& w) { w.mnuStep_Click(); };
  const Act textPage = [](StepFollow&, mdiKadon& w) { w.mnuInput_Click(); };
  const struct Case {
    const char* name;
    const Act* edit;
    const char* question;  // the holder the box names
    const char* line;      // the edit's line in the file
    const Act* then;
    const char* dialog;    // "other", "new" or none: the file the dialog gives
  } cases[] = {
      {"model page, then the step page", &modelEdit, "Model 데이터", "Division    .25", &stepPage, ""},
      {"text page, then the model page", &textEdit, "문서 화면", "Output      2", &modelPage, ""},
      {"text page, then the step page", &textEdit, "문서 화면", "Output      2", &stepPage, ""},
      {"model page, chosen again", &modelEdit, "Model 데이터", "Division    .25", &modelPage, ""},
      {"step page, chosen again", &stepEdit, "Step 데이터", "      EXCAVATION 7.5", &stepPage, ""},
      {"text page, chosen again", &textEdit, "문서 화면", "Output      2", &textPage, ""},
      {"model page, a recent file", &modelEdit, "Model 데이터", "Division    .25", &recentFile, ""},
      {"step page, 열기", &stepEdit, "Step 데이터", "      EXCAVATION 7.5", &open, "other"},
      {"text page, 새 파일", &textEdit, "문서 화면", "Output      2", &newFile, "new"},
      {"design window, the step page", &designEdit, "Design 입력", "TIMBER", &stepPage, ""},
      {"design window, the text page", &designEdit, "Design 입력", "TIMBER", &textPage, ""},
      {"design window, 열기", &designEdit, "Design 입력", "TIMBER", &open, "other"},
  };
  mdiKadon& w = Start();
  int n = 0;
  for (const Case& c : cases) {
    for (const char* answer : {"yes", "no", "cancel"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + answer);
      ++n;
      other_ = Current("other" + std::to_string(n) + ".dat", kExample);
      const std::string path = Current("edited" + std::to_string(n) + ".dat", kExample);
      const std::string fresh = home + "/m/new" + std::to_string(n) + ".dat";
      Answers("");
      (*c.edit)(*this, w);
      ClearLog();
      std::string answers = answer;
      if (std::string(c.dialog) == "other") answers = other_ + "," + answer;
      if (std::string(c.dialog) == "new") answers = fresh + "," + answer;
      Answers(answers);
      (*c.then)(*this, w);
      Settle();
      const std::vector<LoggedBox> log = Log();
      bool asked = false;
      for (const LoggedBox& b : log) {
        if (b.text.find(c.question) == std::string::npos) continue;
        asked = true;
        EXPECT_NE(b.text.find(path), std::string::npos) << b.text;  // the box names the file
      }
      EXPECT_TRUE(asked) << (log.empty() ? std::string("no box") : log[0].text);
      const std::string a = answer;
      EXPECT_EQ(HasLine(path, c.line), a == "yes") << ReadBytes(path);
      if (a == "cancel") {
        // Nothing changed: the same model, the edited page still there with its edit.
        EXPECT_EQ(RecentFiles[1], path);
        if (c.edit == &modelEdit) {
          EXPECT_TRUE(ModelPage()->isVisible());
          EXPECT_TRUE(ModelPage()->HasUnsavedEdits());
        } else if (c.edit == &stepEdit) {
          EXPECT_TRUE(w.frmeStep->isVisible());
          EXPECT_TRUE(w.StepText().contains(QStringLiteral("EXCAVATION 7.5")));
        } else if (c.edit == &textEdit) {
          EXPECT_TRUE(w.Picture1->isVisible());
          EXPECT_NE(w.RichText().find("Output      2"), std::string::npos);
        } else {
          ASSERT_NE(frmDesign::Instance(), nullptr);
          EXPECT_TRUE(frmDesign::Instance()->HasUnsavedEdits());
        }
      }
      // Every page put away unsaved for the next case.
      Answers("no,no,no,no");
      if (frmDesign* d = frmDesign::Instance()) d->CloseWithoutSaving();
      Settle();
      ModelPage()->CloseUnsaved();
      w.cmdStepCancel_Click();
      w.cmdClose_Click();
      EXPECT_EQ(HasLine(path, c.line), a == "yes");
    }
  }
}

// The design window opened and left untouched lets another page of the
// model go on without a question, and writes nothing (no derived design
// block) into a model that had none.
TEST_F(StepFollow, AnUntouchedDesignWindowLetsGoQuietly) {
  mdiKadon& w = Start();
  using Act = std::function<void(StepFollow&, mdiKadon&)>;
  const std::vector<std::pair<const char*, Act>> pages = {
      {"model page", [](StepFollow& t, mdiKadon& m) {
         m.mnuModel_Click();
         EXPECT_TRUE(t.ModelPage()->isVisible());
         t.ModelPage()->cmdModelCancel_Click();
       }},
      {"step page", [](StepFollow&, mdiKadon& m) {
         m.mnuStep_Click();
         EXPECT_TRUE(m.frmeStep->isVisible());
         m.cmdStepCancel_Click();
       }},
      {"text page", [](StepFollow&, mdiKadon& m) {
         m.mnuInput_Click();
         EXPECT_TRUE(m.Picture1->isVisible());
         m.cmdClose_Click();
       }},
  };
  int n = 0;
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    const std::string path = Current("untouched" + std::to_string(++n) + ".dat", kExample);
    const std::string before = ReadBytes(path);
    ASSERT_EQ(before.find("DESIGN"), std::string::npos);
    w.mnuEditDesign_Click();
    frmDesign* d = frmDesign::Instance();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    ClearLog();
    page(*this, w);
    Settle();
    EXPECT_TRUE(Log().empty()) << Log()[0].text;
    EXPECT_TRUE(frmDesign::Instance() == nullptr || !frmDesign::Instance()->isVisible());
    EXPECT_EQ(ReadBytes(path), before);
  }
}

// The changed-since-read question comes only when the file's contents
// changed, and says how: the text page saved the same text (or a touch)
// asks nothing; another window's save, another program's change and a
// deletion each say so.
TEST_F(StepFollow, TheChangedFileQuestionSaysWhatHappened) {
  mdiKadon& w = Start();
  using Act = std::function<void(mdiKadon&, const std::string&)>;
  const struct {
    const char* name;
    Act between;
    const char* says;  // "" for no question
  } cases[] = {
      {"text page saved unchanged", [](mdiKadon& m, const std::string&) {
         m.mnuInput_Click();
         m.cmdSave_Click();
         m.cmdClose_Click();
       }, ""},
      {"touched", [](mdiKadon&, const std::string& p) {
         std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::hours(1));
       }, ""},
      {"the same bytes written anew", [](mdiKadon&, const std::string& p) {
         const std::string bytes = ReadBytes(p);
         std::filesystem::remove(p);
         WriteBytes(p, bytes);
       }, ""},
      {"another window saved", [](mdiKadon& m, const std::string&) {
         m.mnuInput_Click();
         std::string text = m.RichText();
         text.replace(text.find("Output      1"), 13, "Output      2");
         m.SetRichText(text);
         m.cmdSave_Click();
         m.cmdClose_Click();
       }, "다른 창에서 저장되었습니다"},
      {"another program changed it", [](mdiKadon&, const std::string& p) {
         std::string bytes = ReadBytes(p);
         bytes.replace(bytes.find("Output      1"), 13, "Output      3");
         WriteBytes(p, bytes);
       }, "다른 프로그램에서 바뀌었습니다"},
      {"deleted", [](mdiKadon&, const std::string& p) { std::filesystem::remove(p); }, "지워졌습니다"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Current("changed" + std::to_string(++n) + ".dat", kExample);
    w.mnuStep_Click();
    QString steps = w.StepText();
    steps.replace(QStringLiteral("EXCAVATION 7"), QStringLiteral("EXCAVATION 7.5"));
    w.SetStepText(steps, 0);
    c.between(w, path);
    ClearLog();
    Answers("");
    w.cmdStepSave_Click();
    const std::vector<LoggedBox> log = Log();
    if (*c.says == '\0') {
      EXPECT_TRUE(log.empty()) << log[0].text;
      EXPECT_TRUE(HasLine(path, "      EXCAVATION 7.5"));
      EXPECT_TRUE(w.StepPagePath().empty());
    } else {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].text.find(c.says), std::string::npos) << log[0].text;
      EXPECT_FALSE(w.StepPagePath().empty());  // "no", the default: the page stays
      w.cmdStepCancel_Click();
    }
  }
}

}  // namespace
}  // namespace kadon::test
