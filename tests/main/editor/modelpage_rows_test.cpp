// The model page's row commands, depth order, storing and saving; the
// saved files are compared with files written out by hand.
#include "tests/main/editor/pagetest.h"

#include "common/genSub.h"
#include "main/model/datfile.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/qt/qtext.h"

#include <QMenu>

namespace kadon {
namespace {

using test::PageTest;

QString U(const char* s) { return QString::fromUtf8(s); }

std::string Expected(const std::string& name) { return test::ReadBytes(test::kEditorData + name); }

std::string BakOf(const std::string& path) { return path.substr(0, path.size() - 4) + ".bak"; }

std::vector<QString> Column(QTableWidget* list, int column) {
  std::vector<QString> texts;
  for (int r = 0; r < list->rowCount(); ++r) {
    const QTableWidgetItem* item = list->item(r, column);
    texts.push_back(item != nullptr ? item->text() : QString());
  }
  return texts;
}

TEST_F(PageTest, InsertedProfileRowIsSaved) {
  const std::string path = Open("minimal.dat");
  const std::string before = test::ReadBytes(path);
  Tab(2);
  Box("txtDepth")->setText(QStringLiteral("2.5"));
  Box("txtActNo")->setText(QStringLiteral("1"));
  Box("txtPassNo")->setText(QStringLiteral("1"));
  page->cmdModelAdd->click();
  EXPECT_EQ(Box("txtDepthNo")->text(), QStringLiteral("1"));
  page->cmdModelSave->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(test::ReadBytes(path), Expected("minimal_profile.expected.dat"));
  EXPECT_EQ(test::ReadBytes(BakOf(path)), before);
}

TEST_F(PageTest, DivisionWithoutANumberIsStoredAsAHalf) {
  for (const char* typed : {"0", "abc"}) {
    const std::string path = Open("minimal.dat");
    page->txtDivision->setText(QString::fromUtf8(typed));
    page->cmdModelCopy->click();
    page->cmdModelSave->click();
    EXPECT_EQ(test::ReadBytes(path), Expected("minimal_division.expected.dat")) << typed;
  }
}

TEST_F(PageTest, InsertedSoilIsSaved) {
  const std::string path = Open("minimal.dat");
  Tab(1);
  page->txtSoilName->setText(QStringLiteral("silty, sand"));
  const char* values[8] = {"1.8", "0.9", "", "30", "2000", "0", "30", "2000"};
  for (int i = 0; i < 8; ++i) page->soilValues[i]->setText(QString::fromUtf8(values[i]));
  page->cmdModelAdd->click();
  EXPECT_EQ(RecordCounts.soils, 1);
  EXPECT_EQ(SoilData[1].name, "silty sand ");
  ASSERT_EQ(page->lstSoil->count(), 2);
  EXPECT_EQ(page->lstSoil->item(0)->text(), U(" 1        silty sand"));
  EXPECT_TRUE(page->cmdModelDelete->isEnabled());
  page->cmdModelSave->click();
  EXPECT_EQ(test::ReadBytes(path), Expected("minimal_soil.expected.dat"));
}

TEST_F(PageTest, InsertAndModifyKeepDepthOrder) {
  Open("page.dat");
  Tab(4);
  // A strut shallower than the deepest: the deepest stays shown.
  Box("txtStDepth")->setText(QStringLiteral("3"));
  Box("txtStArea")->setText(QStringLiteral("1.50"));
  Box("txtStLen")->setText(QStringLiteral("1e3"));
  page->cmdModelAdd->click();
  EXPECT_EQ(Column(page->ViewSt, 1), (std::vector<QString>{"1.5", "3", "5"}));
  EXPECT_EQ(Column(page->ViewSt, 0), (std::vector<QString>{"1", "2", "3"}));
  EXPECT_EQ(Box("txtStDepth")->text(), QStringLiteral("5"));
  EXPECT_EQ(Box("txtStNo")->text(), QStringLiteral("3"));
  // Other cells keep the text as typed, the table the leading number.
  EXPECT_EQ(page->ViewSt->item(1, 2)->text(), QStringLiteral("1.50"));
  EXPECT_EQ(page->ViewSt->item(1, 3)->text(), QStringLiteral("1e3"));
  EXPECT_EQ(StrutData[2].area, 1.5f);
  EXPECT_EQ(StrutData[2].length, 1000.0f);
  EXPECT_EQ(StrutData[2].number, 2);
  EXPECT_EQ(RecordCounts.struts, 3);

  // Modify moves a row to its place and renumbers list and table.
  ClickRow(page->ViewSt, 0);
  Box("txtStDepth")->setText(QStringLiteral("7.50"));
  page->cmdModelCopy->click();
  EXPECT_EQ(Column(page->ViewSt, 1), (std::vector<QString>{"3", "5", "7.5"}));
  EXPECT_EQ(Column(page->ViewSt, 0), (std::vector<QString>{"1", "2", "3"}));
  EXPECT_EQ(StrutData[3].depth, 7.5f);
  EXPECT_EQ(StrutData[1].depth, 3.0f);
  EXPECT_EQ(Box("txtStDepth")->text(), QStringLiteral("7.5"));

  // "abc" is stored and shown as 0; as text it sorted after the digits.
  Box("txtStDepth")->setText(QStringLiteral("abc"));
  page->cmdModelAdd->click();
  EXPECT_EQ(Column(page->ViewSt, 1), (std::vector<QString>{"3", "5", "7.5", "0"}));
  EXPECT_EQ(StrutData[4].depth, 0.0f);
}

TEST_F(PageTest, SlabListsRunFromTheDeepest) {
  Open("page.dat");
  Tab(6);
  Box("txtSlabDepth")->setText(QStringLiteral("4"));
  page->cmdModelAdd->click();
  EXPECT_EQ(Column(page->ViewSlab, 1), (std::vector<QString>{"6", "4", "3"}));
  EXPECT_EQ(Box("txtSlabDepth")->text(), QStringLiteral("3"));
  EXPECT_EQ(SlabData[1].depth, 6.0f);
  // A copy keeps the direction for the next sort.
  ClickRow(page->ViewSlab, 0);
  page->mnuMCopy->trigger();
  EXPECT_EQ(Column(page->ViewSlab, 1), (std::vector<QString>{"6", "6", "4", "3"}));
  Box("txtSlabDepth")->setText(QStringLiteral("5"));
  page->cmdModelAdd->click();
  EXPECT_EQ(Column(page->ViewSlab, 1), (std::vector<QString>{"6", "6", "5", "4", "3"}));
  Tab(7);
  Box("txtWallDtop")->setText(QStringLiteral("1"));
  page->cmdModelAdd->click();
  EXPECT_EQ(Column(page->ViewWall, 1), (std::vector<QString>{"2", "1"}));
}

TEST_F(PageTest, CapacitiesAndMaxima) {
  Open("page.dat");
  Tab(3);
  for (int k = 0; k < 3; ++k) page->cmdModelAdd->click();
  EXPECT_EQ(RecordCounts.vwalls, 5);
  EXPECT_TRUE(log.Boxes().empty());
  page->cmdModelAdd->click();
  EXPECT_EQ(RecordCounts.vwalls, 5);
  EXPECT_EQ(page->ViewVwall->rowCount(), 5);
  ASSERT_EQ(log.Boxes().size(), 1u);
  EXPECT_EQ(log.Boxes()[0].text, "수직벽을 더 추가할 수 없습니다.");
  EXPECT_EQ(log.Boxes()[0].style, "exclamation ok");

  Tab(4);
  for (int k = 0; k < 28; ++k) page->cmdModelAdd->click();
  ASSERT_EQ(RecordCounts.struts, 30);
  page->cmdModelAdd->click();  // a 31st by insert
  EXPECT_EQ(RecordCounts.struts, 31);
  EXPECT_EQ(log.Boxes().size(), 1u);
  page->mnuMCopy->trigger();
  EXPECT_EQ(RecordCounts.struts, 31);
  EXPECT_EQ(page->ViewSt->rowCount(), 31);
  ASSERT_EQ(log.Boxes().size(), 2u);
  EXPECT_EQ(log.Boxes()[1].text, "스트러트를 더 추가할 수 없습니다.");
}

TEST_F(PageTest, DeletingTheOnlyWallSection) {
  Open("page.dat");
  Tab(3);
  page->cmdModelDelete->click();
  EXPECT_EQ(RecordCounts.vwalls, 1);
  EXPECT_EQ(Box("txtVwallNo")->text(), QStringLiteral("1"));
  ClickRow(page->ViewVwall, 0);
  page->cmdModelDelete->click();
  EXPECT_EQ(RecordCounts.vwalls, 0);
  EXPECT_FALSE(page->txtVwallIrat->isVisible());
  EXPECT_FALSE(page->cmdModelCopy->isEnabled());
  EXPECT_TRUE(page->cmdModelAdd->isEnabled());
  EXPECT_FALSE(page->cmdModelDelete->isEnabled());
}

TEST_F(PageTest, ListKeysAndPopup) {
  Open("page.dat");
  Tab(4);
  QTableWidget* list = page->ViewSt;
  ASSERT_TRUE(list->hasFocus());
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(list->rowCount(), 2);
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(list->rowCount(), 3);
  EXPECT_EQ(RecordCounts.struts, 3);
  QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(list->rowCount(), 2);
  QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(list->rowCount(), 2);
  QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(list->rowCount(), 1);
  const QPoint p = list->visualRect(list->model()->index(0, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_FALSE(page->mnuMPopup->isVisible());
  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, p);
  EXPECT_TRUE(page->mnuMPopup->isVisible());
  page->mnuMPopup->hide();
  // The soil list has neither keys nor pop-up.
  Tab(1);
  page->lstSoil->setFocus();
  QTest::keyClick(page->lstSoil, Qt::Key_Delete);
  QTest::keyClick(page->lstSoil, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(page->lstSoil->count(), 4);
  QTest::mouseClick(page->lstSoil->viewport(), Qt::RightButton, Qt::NoModifier,
                    page->lstSoil->visualItemRect(page->lstSoil->item(0)).center());
  EXPECT_FALSE(page->mnuMPopup->isVisible());
}

TEST_F(PageTest, SoilDeleteAndModify) {
  Open("page.dat");
  Tab(1);
  page->txtSoilName->setText(QStringLiteral("new"));
  page->cmdModelAdd->click();
  EXPECT_EQ(RecordCounts.soils, 3);
  // The file's PROFILE rows name soils 3 and 4: each delete asks whether to
  // renumber them, and "no" deletes without it.
  setenv("KADON_ANSWERS", "no,no", 1);
  ResetUiServiceForTesting();
  page->cmdModelDelete->click();
  EXPECT_EQ(RecordCounts.soils, 2);
  EXPECT_EQ(page->lstSoil->item(2)->text(), U(" 2        clay"));
  // Two soils selected, one line of each: both go.
  page->lstSoil->clearSelection();
  page->lstSoil->item(0)->setSelected(true);
  page->lstSoil->item(3)->setSelected(true);
  page->cmdModelDelete->click();
  EXPECT_EQ(RecordCounts.soils, 0);
  EXPECT_EQ(page->lstSoil->count(), 0);
  EXPECT_FALSE(page->cmdModelDelete->isEnabled());
  unsetenv("KADON_ANSWERS");
  ResetUiServiceForTesting();
  // With none selected, delete and modify change nothing.
  Open("page.dat");
  Tab(1);
  page->lstSoil->clearSelection();
  page->cmdModelDelete->click();
  EXPECT_EQ(RecordCounts.soils, 2);
  EXPECT_EQ(page->lstSoil->count(), 4);
  page->lstSoil->setCurrentRow(-1);
  page->txtSoilName->setText(QStringLiteral("changed"));
  page->cmdModelCopy->click();
  EXPECT_EQ(SoilData[2].name, "clay ");
  // Modify on a clicked soil; it keeps the number the file gave it, which
  // the PROFILE rows name.
  ClickSoilLine(0);
  page->txtSoilName->setText(QStringLiteral("sand"));
  page->cmdModelCopy->click();
  EXPECT_EQ(SoilData[1].name, "sand ");
  EXPECT_EQ(SoilData[1].submergedWeight, 0.9f);
  EXPECT_EQ(page->lstSoil->item(0)->text(), U(" 3        sand"));
  EXPECT_EQ(SoilData[1].number, 3);
  EXPECT_EQ(ProfileData[1].retainedSoil, 3);
}

// A soil row in the layer form holds nine values (a layer bottom depth,
// then the eight); the page shows and edits eight, and the ninth stays with
// its soil through a modify of the eight, the delete of a soil above it and
// a soil added after it, so that the analysis reads the bottom subgrade
// reaction of the file. A row in the property form is saved as eight.
TEST_F(PageTest, ALayerFormRowKeepsItsNinthValueThroughEdits) {
  const std::string path =
      OpenLines("layers.dat", {"PROJECT    층 형식 (layer form)", "", "SOIL   1   매립토",
                               "           2.0  1.8  1  0  25  2000  0  25  3000", "       2   모래",
                               "           4.0  1.8  1  0  30  2000  0  30  6000", "       3   풍화토",
                               "           15.0  1.9  1  2  28  4000  2  28  9000", "       4   연암",
                               "           2.3  1.3  10  40  20000  10  40  30000  12", "", "STEP  1  cut",
                               "      EXCAVATION 2", "", "END"});
  Tab(1);
  ASSERT_EQ(page->lstSoil->count(), 8);
  EXPECT_EQ(Fields(S(page->lstSoil->item(3)->text()), 20).Count(), 8);
  // Soil 2's name and its third value (the page's cohesion, the file's γsub).
  ClickSoilLine(2);
  page->txtSoilName->setText(U("모래 (dense)"));
  page->soilValues[2]->setText(QStringLiteral("0.9"));
  page->cmdModelCopy->click();
  // Soil 1 goes: soils 2 to 4 move up.
  setenv("KADON_ANSWERS", "no", 1);
  ResetUiServiceForTesting();
  page->lstSoil->clearSelection();
  page->lstSoil->item(0)->setSelected(true);
  page->cmdModelDelete->click();
  unsetenv("KADON_ANSWERS");
  ResetUiServiceForTesting();
  ASSERT_EQ(RecordCounts.soils, 3);
  // A soil added whose fifth value is 91 or less: eight values, no ninth.
  page->txtSoilName->setText(U("점토"));
  const char* values[8] = {"20", "1.7", "0.7", "3", "0", "1500", "3", "0"};
  for (int i = 0; i < 8; ++i) page->soilValues[i]->setText(QString::fromUtf8(values[i]));
  page->cmdModelAdd->click();
  page->cmdModelSave->click();
  const std::vector<std::string> lines = test::CrlfLines(Cp949ToUtf8(test::ReadBytes(path)));
  std::vector<std::string> rows;
  for (size_t i = 2; i + 1 < lines.size() && !lines[i].empty(); i += 2) rows.push_back(Fields(lines[i + 1], 20).Rest(1));
  const std::vector<std::string> expected = {"4 1.8 .9 0 30 2000 0 30 6000 ", "15 1.9 1 2 28 4000 2 28 9000 ",
                                             "2.3 1.3 10 40 20000 10 40 30000 ", "20 1.7 .7 3 0 1500 3 0 "};
  EXPECT_EQ(rows, expected);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SOIL   1   모래 (dense) "), lines.end());
}

// A soil's name of many words, as a boring log names a layer, is kept whole
// by the page as kd's reader takes it (its words joined by one blank,
// commas read as blanks), for every soil: through a change of one soil's
// values, a name retyped longer, a delete and an add. Soils 1 and 2 are the
// bundled example's, named as the guide asks; 3 to 5 lie below its wall.
TEST_F(PageTest, EverySoilKeepsItsWholeNameThroughEdits) {
  struct Name {
    const char* written;  // in the file as opened, or typed in the name box
    const char* kept;     // as kd's reader takes it
  };
  const Name sand{"모래 (SP) GL 0.0 ~ 4.0 m, N = 8 ~ 12 (BH-1)", "모래 (SP) GL 0.0 ~ 4.0 m N = 8 ~ 12 (BH-1) "};
  const Name weathered{"풍화토 (WS) GL 4.0 ~ 15.0 m, N = 30 ~ 50/10 (BH-1)",
                       "풍화토 (WS) GL 4.0 ~ 15.0 m N = 30 ~ 50/10 (BH-1) "};
  const Name nine{"점토 (CL) 회색 연약 GL 15.0 ~ 20.0 m", "점토 (CL) 회색 연약 GL 15.0 ~ 20.0 m "};
  const Name ten{"풍화암 (WR) GL 20.0 ~ 25.0 m, N 50/10, BH-2", "풍화암 (WR) GL 20.0 ~ 25.0 m N 50/10 BH-2 "};
  const Name fifteen{"연암 (soft rock), GL 25.0 ~ 30.0 m, TCR 80 %, RQD 40 %, 절리",
                     "연암 (soft rock) GL 25.0 ~ 30.0 m TCR 80 % RQD 40 % 절리 "};
  const Name retyped{"점토, 회색 (CL) GL 15.0 ~ 20.0 m, N = 2 ~ 4 (BH-2, 2019)",
                     "점토 회색 (CL) GL 15.0 ~ 20.0 m N = 2 ~ 4 (BH-2 2019) "};
  const Name added{"경암 (hard rock) GL 30.0 m ~, TCR 100 %, RQD 90 % / BH-3",
                   "경암 (hard rock) GL 30.0 m ~ TCR 100 % RQD 90 % / BH-3 "};
  const std::string path = OpenLines(
      "boring log.dat",
      {"PROJECT    흙막이 예제 - Strutted wall", "", std::string("SOIL   1   ") + sand.written,
       "           1.8  1  0  30  2000  0  30  2000", std::string("       2   ") + weathered.written,
       "           1.9  1  2  28  4000  2  28  4000", std::string("       3   ") + nine.written,
       "           1.7  .7  3  0  1500  3  0  1500", std::string("       4   ") + ten.written,
       "           2.0  1.1  5  33  8000  5  33  8000", std::string("       5   ") + fifteen.written,
       "           2.3  1.3  10  40  20000  10  40  30000", "", "PROFILE   1    4         1      1",
       "          2    15        2      2", "", "STEP  1  1차 굴착 GL-2.0m", "      EXCAVATION 2", "", "END"});
  Tab(1);
  ASSERT_EQ(page->lstSoil->count(), 10);
  // Selecting a soil shows its whole name.
  const Name* opened[] = {&sand, &weathered, &nine, &ten, &fifteen};
  for (int k = 0; k < 5; ++k) {
    ClickSoilLine(2 * k + 1);
    EXPECT_EQ(S(page->txtSoilName->text()), opened[k]->kept) << "soil " << k + 1;
    ClickSoilLine(2 * k + 1);  // deselects it
  }
  // The sand's φ becomes 31: its name, and every other soil's, stays.
  ClickSoilLine(0);
  page->soilValues[3]->setText(QStringLiteral("31"));
  page->cmdModelCopy->click();
  // The clay's name is retyped longer.
  page->lstSoil->clearSelection();
  ClickSoilLine(4);
  page->txtSoilName->setText(U(retyped.written));
  page->cmdModelCopy->click();
  // The weathered rock goes (no PROFILE row or step names soil 4 or 5).
  page->lstSoil->clearSelection();
  page->lstSoil->item(6)->setSelected(true);
  page->cmdModelDelete->click();
  ASSERT_EQ(RecordCounts.soils, 4);
  // A soil is added below the soft rock.
  page->txtSoilName->setText(U(added.written));
  const char* values[8] = {"2.5", "1.5", "20", "45", "50000", "20", "45", "50000"};
  for (int i = 0; i < 8; ++i) page->soilValues[i]->setText(QString::fromUtf8(values[i]));
  page->cmdModelAdd->click();
  page->cmdModelSave->click();
  EXPECT_FALSE(page->isVisible());

  const std::vector<std::string> expected = {sand.kept, weathered.kept, retyped.kept, fifteen.kept, added.kept};
  const std::vector<std::string> lines = test::CrlfLines(Cp949ToUtf8(test::ReadBytes(path)));
  std::vector<std::string> nameLines;
  for (size_t i = 2; i + 1 < lines.size() && !lines[i].empty(); i += 2) nameLines.push_back(lines[i]);
  ASSERT_EQ(nameLines.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(nameLines[k], (k == 0 ? "SOIL   " : "       ") + std::to_string(k + 1) + "   " + expected[k]);
  }
  EXPECT_EQ(Fields(lines[3], 20).Rest(1), "1.8 1 0 31 2000 0 30 2000 ");
  // kd's reader takes the file's names as saved.
  DeleteModelData();
  DeleteStepData();
  ASSERT_TRUE(ReadFromDat(path));
  ASSERT_EQ(RecordCounts.soils, 5);
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(SoilData[k + 1].name, expected[k]) << "soil " << k + 1;
}

struct PointsCase {
  const char* typed;
  const char* stored;
};

TEST_F(PageTest, ProjectSettings) {
  const std::string path = Open("page.dat");
  const PointsCase cases[] = {
      {"PLUS 5 10", "5 10 "}, {"5 10", "5 10 "}, {"PLUS ALL", "ALL "},
      {"PLUS", ""},           {"-2.5 3", "-2.5 3 "}, {"plus .5", ".5 "},
  };
  for (const PointsCase& c : cases) {
    page->txtPointsPlus->setText(QString::fromUtf8(c.typed));
    page->cmdModelCopy->click();
    EXPECT_EQ(ProjectData.pointsPlus, c.stored) << c.typed;
  }
  page->txtPointsMinus->setText(QStringLiteral("MINUS 7"));
  page->optEcho[1]->setChecked(true);
  page->optSolution[0]->setChecked(true);
  page->cmbOutput->setCurrentIndex(3);
  page->cmdModelCopy->click();
  EXPECT_EQ(ProjectData.pointsMinus, "7 ");
  EXPECT_EQ(ProjectData.noEcho, -1);
  EXPECT_EQ(ProjectData.solution, 0);
  EXPECT_EQ(ProjectData.output, 3);
  // A name typed without "수정(&C)" is not saved.
  page->txtProj->setText(QStringLiteral("Not stored"));
  page->cmdModelSave->click();
  const std::string saved = test::ReadBytes(path);
  EXPECT_NE(saved.find("PROJECT    Page test \r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nNO-ECHO\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nOutput      3 \r\n"), std::string::npos);
}

// Names of every length from 0 to 24 words, written from the parts of a
// boring log's description with every separator, through the page: each
// name as opened shows whole in the name box and survives a change of
// another soil's values; each typed in the box is stored and saved whole.
// The rule held here: a name is its words, split at blanks, tabs and
// commas, each followed by one blank.
TEST_F(PageTest, ANameOfAnyLengthAndSpellingIsKeptWhole) {
  const std::vector<std::string> heads = {"모래", "풍화토", "Clay", "연암"};
  const std::vector<std::string> parts = {"(SP)", "GL", "4.0", "~", "15.0m", "N", "=", "30/10", "(BH-1", "2019)",
                                          "회색", "%", "-", "1.8t/m3", "RQD"};
  const std::vector<std::string> separators = {" ", ", ", "\t", "  ,", ","};
  // Name i written (a word first, then i - 1 parts) and as kept.
  const auto name = [&](int i, std::string& kept) {
    std::string written;
    kept.clear();
    for (int k = 0; k < i; ++k) {
      const std::string word = k == 0 ? heads[static_cast<size_t>(i) % heads.size()]
                                      : parts[static_cast<size_t>(i * 7 + k) % parts.size()];
      if (k > 0) written += separators[static_cast<size_t>(i + k) % separators.size()];
      written += word;
      kept += word + " ";
    }
    return written;
  };
  for (int first = 0; first <= 24; first += 8) {
    const int count = std::min(8, 25 - first);
    std::vector<std::string> lines = {"PROJECT    이름 길이", ""};
    std::vector<std::string> kept(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
      lines.push_back((j == 0 ? "SOIL   " : "       ") + std::to_string(j + 1) + "   " +
                      name(first + j, kept[static_cast<size_t>(j)]));
      lines.push_back("           1.8  1  0  30  2000  0  30  2000");
    }
    lines.insert(lines.end(), {"", "STEP  1  cut", "      EXCAVATION 2", "", "END"});
    const std::string path = OpenLines("names.dat", lines);
    Tab(1);
    ASSERT_EQ(page->lstSoil->count(), 2 * count);
    for (int j = 0; j < count; ++j) {
      page->lstSoil->clearSelection();
      ClickSoilLine(2 * j);
      EXPECT_EQ(S(page->txtSoilName->text()), kept[static_cast<size_t>(j)]) << "opened name " << first + j;
    }
    // The last soil's φ changes: every soil is stored from the list.
    page->soilValues[3]->setText(QStringLiteral("31"));
    page->cmdModelCopy->click();
    for (int j = 0; j < count; ++j) {
      EXPECT_EQ(SoilData[j + 1].name, kept[static_cast<size_t>(j)]) << "stored name " << first + j;
    }
    // Each soil's name typed anew: the name that stood count places on.
    std::vector<std::string> typed(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
      page->lstSoil->clearSelection();
      ClickSoilLine(2 * j);
      page->txtSoilName->setText(U(name((first + j + count) % 25, typed[static_cast<size_t>(j)]).c_str()));
      page->cmdModelCopy->click();
    }
    page->cmdModelSave->click();
    DeleteModelData();
    DeleteStepData();
    ASSERT_TRUE(ReadFromDat(path));
    ASSERT_EQ(RecordCounts.soils, count);
    for (int j = 0; j < count; ++j) {
      EXPECT_EQ(SoilData[j + 1].name, typed[static_cast<size_t>(j)]) << "typed name " << (first + j + count) % 25;
    }
  }
}

// The runner reads up to eighteen output points of a line: a list longer
// than the box's typing limit (80 characters) or than fourteen depths is
// shown whole and kept whole through a 수정 of the project tab.
TEST_F(PageTest, ALongListOfOutputPointsIsKeptThroughAnEdit) {
  const std::string plus = "0.25 0.75 1.25 1.75 2.25 2.75 3.25 3.75 4.25 4.75 5.25 5.75 6.25 6.75 7.25 7.75 8.25 8.75 ";
  const std::string minus = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ";
  const std::string path =
      OpenLines("points.dat", {"PROJECT    출력점 많은 벽", "", "SOIL   1   모래", "           1.8  1  0  30  2000  0  30  2000",
                               "", "Point Plus      " + plus, "Point Minus     " + minus, "", "STEP  1  cut",
                               "      EXCAVATION 2", "", "END"});
  EXPECT_EQ(S(page->txtPointsPlus->text()), "PLUS  " + plus);
  EXPECT_EQ(S(page->txtPointsMinus->text()), "MINUS  " + minus);
  page->txtProj->setText(U("출력점 많은 벽 (수정)"));
  page->cmdModelCopy->click();
  EXPECT_EQ(ProjectData.pointsPlus, plus);
  EXPECT_EQ(ProjectData.pointsMinus, minus);
  page->cmdModelSave->click();
  const std::string saved = Cp949ToUtf8(test::ReadBytes(path));
  EXPECT_NE(saved.find("PROJECT    출력점 많은 벽 (수정)\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Point Plus      " + plus + "\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Point Minus     " + minus + "\r\n"), std::string::npos) << saved;
  // On a model with a short list, what is typed is held to the limit again.
  Open("page.dat");
  EXPECT_EQ(page->txtPointsPlus->text(), U("PLUS  5 10 "));
  page->txtPointsPlus->setText(U("PLUS  ") + QString(100, QLatin1Char('5')));
  EXPECT_EQ(page->txtPointsPlus->text().size(), 80);
}

TEST_F(PageTest, EachWallRowKeepsItsEfficiency) {
  Open("page.dat");
  Tab(3);
  EXPECT_EQ(page->txtVwallIrat->text(), QStringLiteral("50"));
  ClickRow(page->ViewVwall, 0);  // the H row
  EXPECT_NEAR(VWallData[1].efficiency, 100.0f, 1e-3);
  Box("txtMyield")->setText(QStringLiteral("40"));
  page->cmdModelCopy->click();
  EXPECT_EQ(VWallData[1].yieldMoment, 40.0f);
  EXPECT_NEAR(VWallData[1].efficiency, 100.0f, 1e-3);
  EXPECT_FLOAT_EQ(VWallData[2].efficiency, 50.0f);
  ClickRow(page->ViewVwall, 1);
  EXPECT_EQ(page->txtVwallIrat->text(), QStringLiteral("50"));
}

TEST_F(PageTest, DuplicateIsSavedNumberedInOrder) {
  const std::string path = Open("page.dat");
  Tab(4);
  ClickRow(page->ViewSt, 0);
  page->mnuMCopy->trigger();
  EXPECT_EQ(Column(page->ViewSt, 0), (std::vector<QString>{"1", "2", "3"}));
  EXPECT_EQ(Column(page->ViewSt, 1), (std::vector<QString>{"1.5", "1.5", "5"}));
  EXPECT_EQ(StrutData[2].depth, 1.5f);
  EXPECT_EQ(StrutData[2].number, 2);
  EXPECT_EQ(StrutData[3].number, 3);
  page->cmdModelSave->click();
  const std::vector<std::string> lines = test::CrlfLines(test::ReadBytes(path));
  std::vector<std::string> struts;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("STRUT", 0) == 0) {
      for (size_t j = i; j < lines.size() && !lines[j].empty(); ++j) struts.push_back(lines[j]);
    }
  }
  ASSERT_EQ(struts.size(), 3u);
  EXPECT_EQ(struts[0].substr(0, 12), "STRUT   1   ");
  EXPECT_EQ(struts[1].substr(0, 12), "        2   ");
  EXPECT_EQ(struts[2].substr(0, 12), "        3   ");
}

TEST_F(PageTest, CancelAndReopenDiscardEdits) {
  const std::string path = Open("page.dat");
  const std::string before = test::ReadBytes(path);
  Tab(2);
  Box("txtDepth")->setText(QStringLiteral("30"));
  page->cmdModelAdd->click();
  EXPECT_EQ(RecordCounts.profiles, 3);
  page->cmdModelCancel->click();
  EXPECT_EQ(test::ReadBytes(path), before);
  page->mnuModel_Click();
  EXPECT_EQ(page->ViewDepth->rowCount(), 2);
  // Opening twice without saving discards the first opening's edits.
  Tab(2);
  page->cmdModelDelete->click();
  page->mnuModel_Click();
  EXPECT_EQ(page->ViewDepth->rowCount(), 2);
  EXPECT_EQ(RecordCounts.profiles, 2);
}

TEST_F(PageTest, SavingWithoutAChangeMakesANewBackup) {
  const std::string path = Open("minimal.dat");
  const std::string before = test::ReadBytes(path);
  page->cmdModelSave->click();
  EXPECT_EQ(test::ReadBytes(path), before);
  EXPECT_EQ(test::ReadBytes(BakOf(path)), before);
}

TEST_F(PageTest, AFailedWriteKeepsThePageOpen) {
  // The model's folder disappears behind the page: the writer cannot
  // write, says so, and the page keeps its rows.
  std::filesystem::create_directory(dir / "sub");
  const std::string path = dir / "sub/page.dat";
  std::filesystem::copy_file(test::kEditorData + "page.dat", path);
  RecentFiles[1] = path;
  page->mnuModel_Click();
  Tab(2);
  Box("txtDepth")->setText(QStringLiteral("30"));
  page->cmdModelAdd->click();
  std::filesystem::rename(dir / "sub", dir / "moved");
  test::WriteBytes(dir / "sub", "not a folder");
  page->cmdModelSave->click();
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->ViewDepth->rowCount(), 3);
  ASSERT_FALSE(log.Boxes().empty());
  EXPECT_EQ(test::ReadBytes(dir / "moved/page.dat"), test::ReadBytes(test::kEditorData + "page.dat"));
  // A failure reported by the main window's writer keeps it open too.
  page->SetSaveToDat([](const std::string&) { return false; });
  page->cmdModelSave->click();
  EXPECT_TRUE(page->isVisible());
}


// The strutted example with a read that fails after 400 of its bytes: the
// page opens with the reader's one box and its save writes nothing, so the
// model and its backup stay byte for byte; read whole again, it saves.
TEST_F(PageTest, AReadErrorInTheModelLeavesTheModelAndItsBackup) {
  const std::string path = dir / "strutted-wall.dat";
  std::filesystem::copy_file(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat", path);
  test::WriteBytes(dir / "strutted-wall.bak", "the backup of yesterday\r\n");
  const std::string model = test::ReadBytes(path);
  RecentFiles[1] = path;
  FailReadsForTesting(path, 400);
  page->mnuModel_Click();
  FailReadsForTesting("", 0);
  Settle();
  ASSERT_EQ(log.Boxes().size(), 1u);
  EXPECT_EQ(log.Boxes()[0].text, "파일 error\\r\\n" + path + ": Input/output error");
  page->cmdModelSave->click();
  EXPECT_EQ(test::ReadBytes(path), model);
  EXPECT_EQ(test::ReadBytes(dir / "strutted-wall.bak"), "the backup of yesterday\r\n");
  EXPECT_TRUE(page->isVisible());  // nothing saved: the page stays

  page->mnuModel_Click();
  Settle();
  const size_t boxes = log.Boxes().size();
  page->cmdModelSave->click();
  EXPECT_EQ(log.Boxes().size(), boxes);
  EXPECT_EQ(test::ReadBytes(dir / "strutted-wall.bak"), model);
}

// A model reached through a symbolic link is saved through it: the link
// stays a link and the file it names gets the page's rows.
TEST_F(PageTest, AModelReachedThroughALinkIsSavedThroughIt) {
  std::filesystem::create_directory(dir / "shared");
  const std::string file = dir / "shared/page.dat";
  std::filesystem::copy_file(test::kEditorData + "page.dat", file);
  const std::string link = dir / "page.dat";
  std::filesystem::create_symlink("shared/page.dat", link);
  RecentFiles[1] = link;
  page->mnuModel_Click();
  Tab(2);
  Box("txtDepth")->setText(QStringLiteral("30"));
  page->cmdModelAdd->click();
  page->cmdModelSave->click();
  EXPECT_FALSE(page->isVisible());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(test::ReadBytes(file), test::ReadBytes(test::kEditorData + "page.dat"));
  EXPECT_EQ(test::ReadBytes(dir / "page.bak"), test::ReadBytes(test::kEditorData + "page.dat"));
  page->mnuModel_Click();
  EXPECT_EQ(page->ViewDepth->rowCount(), 3);
}

// A row that matches no library member keeps its own area in the area box
// when it is shown, and a modify stores that area, not 0.
TEST_F(PageTest, UserDefinedMemberRowKeepsItsArea) {
  struct Case {
    int tab;
    QTableWidget* frmeModel::*list;
    const char* areaBox;
    std::string shown;
    float (*stored)();
  };
  const Case cases[] = {
      {3, &frmeModel::ViewVwall, "txtVwallArea", "0.05", [] { return VWallData[1].area; }},
      {4, &frmeModel::ViewSt, "txtStArea", "0.005", [] { return StrutData[1].area; }},
      {5, &frmeModel::ViewAnch, "txtAnchArea", "0.0005", [] { return AnchorData[1].area; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.areaBox);
    Open("user_members.dat");
    Tab(c.tab);
    EXPECT_EQ(Box(c.areaBox)->text().toStdString(), c.shown);
    ClickRow(page->*c.list, 0);
    EXPECT_EQ(Box(c.areaBox)->text().toStdString(), c.shown);
    page->cmdModelCopy->click();
    EXPECT_FLOAT_EQ(c.stored(), std::stof(c.shown));
    EXPECT_EQ(Cell(page->*c.list, 0, 2).toStdString(), c.shown);
    EXPECT_EQ(Box(c.areaBox)->text().toStdString(), c.shown);
  }
}

// A design anchor's friction of a profile layer belongs to that layer (the
// ANTAU line pairs values and layers by position): an inserted layer moves
// the values below it with their layers, as it moves the step lines, and
// the box lists the anchor; a deleted layer takes its value along.
TEST_F(PageTest, DesignAnchorFrictionFollowsTheProfileLayers) {
  const std::string path = dir / "design_full.dat";
  std::filesystem::copy_file(std::string(KADON_TEST_DATA) + "/model/design_full.dat", path);
  auto antau = [&] {
    for (const std::string& l : test::CrlfLines(test::ReadBytes(path))) {
      if (l.rfind("ANTAU", 0) == 0) return l;
    }
    return std::string();
  };
  RecentFiles[1] = path;
  page->mnuModel_Click();
  Settle();
  Tab(2);
  Box("txtDepth")->setText(QStringLiteral("6"));
  Box("txtActNo")->setText(QStringLiteral("2"));
  Box("txtPassNo")->setText(QStringLiteral("2"));
  page->cmdModelAdd->click();
  const auto boxes = log.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("설계 앵커 1 : ANTAU  1  5  2  .5  3  20  →  토층 2의 값을 토층 3로, "
                               "토층 3의 값을 토층 4로"),
            std::string::npos)
      << boxes[0].text;
  page->cmdModelSave->click();
  ASSERT_FALSE(page->isVisible());
  EXPECT_EQ(antau(), "ANTAU   1   5   2   0   3   .5   4   20");

  // The 3-6 m layer goes again: the values move back up.
  page->mnuModel_Click();
  Settle();
  Tab(2);
  ClickRow(page->ViewDepth, 1);
  page->cmdModelDelete->click();
  page->cmdModelSave->click();
  ASSERT_FALSE(page->isVisible());
  EXPECT_EQ(antau(), "ANTAU   1   5   2   .5   3   20");
}

// A save of the model page with no edit changes nothing of the design
// block: a soil-cement wall that names its H-beam stays a soil-cement wall
// with its own options, byte for byte.
TEST_F(PageTest, APlainSaveKeepsASoilCementWallNamingItsHBeam) {
  std::string text = test::ReadBytes(std::string(KADON_TEST_DATA) + "/model/design_full.dat");
  const std::string own = "SCSIZE    SCW-H-300x300x10x15     .00136 ";
  ASSERT_NE(text.find(own), std::string::npos);
  text.replace(text.find(own), own.size(), "SCSIZE    H-300x300x10x15     .00136 ");
  const std::string path = dir / "scw.dat";
  test::WriteBytes(path, text);
  RecentFiles[1] = path;
  page->mnuModel_Click();
  Settle();
  page->cmdModelSave->click();
  ASSERT_FALSE(page->isVisible());
  EXPECT_EQ(test::ReadBytes(path), text);
}

}  // namespace
}  // namespace kadon
