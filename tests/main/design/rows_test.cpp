// The row commands of the design window: insert, modify, delete, row copy
// and the list keys, checked in the lists and in the design block written
// at the exit (lines written from the block's layout).
#include <QMenu>
#include <QTest>

#include "tests/main/design/designtest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>

namespace kadon {
namespace {

using test::DesignWindowTest;
using test::kProfile;
using test::With;
using test::Column;
using test::LinesStarting;

// Segments of the default library by kind: 1 HPILE (size 13 H-300x300x10x15),
// 8 CIP (size 3 CIP-D400), 2 SPU(Single) (size 2 SPIII-400x125x13.0).
const std::vector<std::string> kWalls = With(kProfile, {
    "DESIGN", "",
    "HPILE 0 5", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.5 0 1", "",
    "HPILE 5 10", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.6 0 1", "", "END"});

// An H-pile at 5-7 is inserted between 0-5 and 5-10: the lower neighbour shrinks to 7-10, and the
// new option record sits between the two old ones in row order.
TEST_F(DesignWindowTest, InsertChainsTheNeighbouringSegments) {
  const std::string path = Model(kWalls);
  frmDesign* w = Open();
  w->wallPage->txtDVwTopDepth->setText("5");
  w->wallPage->txtDVwDepth->setText("7");
  w->wallPage->txtDHpSf->setText("1.7");
  w->cmdDesignInsert_Click();
  EXPECT_EQ(Column(w->wallPage->ViewDVwall, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(w->wallPage->ViewDVwall, 1), (std::vector<std::string>{"0", "5", "7"}));
  EXPECT_EQ(Column(w->wallPage->ViewDVwall, 2), (std::vector<std::string>{"5", "7", "10"}));
  // The selection moves to the new row.
  EXPECT_EQ(w->wallPage->ViewDVwall->currentRow(), 1);
  w->cmdDesignSave_Click(1);
  EXPECT_EQ(LinesStarting(path, "HPILE"),
            (std::vector<std::string>{"HPILE     0      5 ", "HPILE     5      7 ",
                                      "HPILE     7      10 "}));
  EXPECT_EQ(LinesStarting(path, "HPOPTION"),
            (std::vector<std::string>{"HPOPTION     1.5      0      1 ",
                                      "HPOPTION     1.7      0      1 ",
                                      "HPOPTION     1.6      0      1 "}));
}

// The strut list starts with two rows at depths 5 and 999, as the expected columns show.
TEST_F(DesignWindowTest, InsertKeepsRowsInStepWithRecords) {
  struct Case {
    const char* typed;
    std::vector<std::string> depths;  // the list's depth column afterwards
    int row;                          // the new row
  } cases[] = {{"1000", {"5", "999", "1000"}, 2}, {"5m", {"5", "5"}, -1}, {"abc", {"0", "5", "999"}, 0},
               {"7.50", {"5", "7.5", "999"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string path = Model(With(kProfile, {"STRUT 1 5 .01198 20 3 0 0 0 0",
                                                   "      2 999 .009218 20 3 0 0 0 0", "", "END"}));
    frmDesign* w = Open();
    w->tabDesign->setCurrentIndex(1);
    w->strutPage->txtDStrutDepth->setText(c.typed);
    w->strutPage->txtDStrutUsed->setText("0.8");
    w->cmdDesignInsert_Click();
    // A refused insert adds no row, so nothing is saved or checked further.
    if (c.row < 0) {  // an equal depth is refused
      EXPECT_EQ(log_.Boxes().back().text, "삽입할 수 없습니다.");
      EXPECT_EQ(w->strutPage->ViewDStrut->rowCount(), 2);
      continue;
    }
    EXPECT_EQ(Column(w->strutPage->ViewDStrut, 1), c.depths);
    EXPECT_EQ(Column(w->strutPage->ViewDStrut, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(w->strutPage->ViewDStrut->currentRow(), c.row);
    w->cmdDesignSave_Click(1);
    std::vector<std::string> dstrut;
    // The expected DSTRUT lines are built from the depth column, one per row.
    for (const std::string& d : c.depths) dstrut.push_back("DSTRUT     " + d + " ");
    EXPECT_EQ(LinesStarting(path, "DSTRUT"), dstrut);
    const auto options = LinesStarting(path, "STOPTION");
    // STOPTION lines follow row order, so the new row's line is at index c.row; the typed 0.8 is
    // written as .8 after the default fields.
    EXPECT_EQ(options[static_cast<size_t>(c.row)], "STOPTION     1.5      .5      0      0      .8 ");
  }
}

TEST_F(DesignWindowTest, InsertRefusalsOnEmptyTables) {
  Model(kProfile);
  frmDesign* w = Open();
  // All five pages refuse an insert on an empty model, each with a message box.
  for (int page : {0, 1, 2, 3, 4}) {
    w->tabDesign->setCurrentIndex(page);
    w->cmdDesignInsert_Click();
    // Only the anchor page (4) answers with the message that asks for a depth.
    EXPECT_EQ(log_.Boxes().back().text, page == 4 ? "구간심도를 입력하세요." : "삽입할 수 없습니다.");
  }
}

TEST_F(DesignWindowTest, HPileInsertedAmongOtherFamilies) {
  const std::string path = Model(With(kProfile, {
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.1 0 1", "",
      "SHEET 2 4", "SPSIZE SPIII-400x125x13.0 .00134 81.25", "SPOPTION 1.5 1800 1000 1 1 1", "",
      "HPILE 4 6", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.3 0 1", "", "END"}));
  frmDesign* w = Open();
  // Item 1 of the kind box is the H-pile kind, as the HPILE lines written below show.
  w->wallPage->cmbDVwFrame->setCurrentIndex(1);
  w->wallPage->cmbDVwFrame_Click();
  // A segment at 3-3.5 cuts into the H-pile at 0-2 and the sheet pile at 2-4.
  w->wallPage->txtDVwTopDepth->setText("3");
  w->wallPage->txtDVwDepth->setText("3.5");
  w->wallPage->txtDHpSf->setText("1.2");
  w->cmdDesignInsert_Click();
  // With three H-piles a fourth is refused.
  w->wallPage->txtDVwDepth->setText("8");
  w->cmdDesignInsert_Click();
  EXPECT_EQ(log_.Boxes().back().text, "H-Pile을 더 추가할 수 없습니다.");
  w->cmdDesignSave_Click(1);
  // The three H-pile option lines follow row order, so the new 1.2 sits between 1.1 and 1.3.
  EXPECT_EQ(LinesStarting(path, "HPOPTION"),
            (std::vector<std::string>{"HPOPTION     1.1      0      1 ",
                                      "HPOPTION     1.2      0      1 ",
                                      "HPOPTION     1.3      0      1 "}));
  // The neighbours take the new segment's depths: 0-3, 3-3.5, 3.5-4, 4-6.
  EXPECT_EQ(LinesStarting(path, "SHEET"), (std::vector<std::string>{"SHEET     3.5      4 "}));
  EXPECT_EQ(LinesStarting(path, "HPILE"),
            (std::vector<std::string>{"HPILE     0      3 ", "HPILE     3      3.5 ",
                                      "HPILE     4      6 "}));
}

TEST_F(DesignWindowTest, AppendedAnchorKeepsTheOtherLayersFriction) {
  const std::string path = Model(With(kProfile, {
      "DESIGN", "", "DANCHOR 4", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  10  2  6",
      "ANOPTION 4 4 120 33 1.5 1 1 .5", "", "END"}));
  frmDesign* w = Open();
  w->tabDesign->setCurrentIndex(4);
  // An anchor at 8 is appended below the one at 4.
  w->anchorPage->txtDAncDepth->setText("8");
  // Item 1 of the soil box is layer 2, the layer that takes the typed 25 in the written line.
  w->anchorPage->cmbDAncSoilNo->setCurrentIndex(1);
  w->anchorPage->txtDAnctau->setText("25");
  w->cmdDesignInsert_Click();
  w->cmdDesignSave_Click(1);
  // The new anchor copies layer 1's friction (10) from the existing row and takes 25 for layer 2;
  // the written spacing differs from the spacing read.
  EXPECT_EQ(LinesStarting(path, "ANTAU"),
            (std::vector<std::string>{"ANTAU   1   10   2   6", "ANTAU   1   10   2   25"}));
}

// One strut at depth 5 and the segments H-pile 0-2, CIP 2-4 and H-pile 4-6.
TEST_F(DesignWindowTest, ModifyChecksAndFamilies) {
  const std::string path = Model(With(kProfile, {
      "STRUT 1 5 .01198 20 3 0 0 0 0", "",
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.1 0 1", "",
      "CIP 2 4", "CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D19 4 D19 0 1", "",
      "HPILE 4 6", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.3 0 1", "", "END"}));
  frmDesign* w = Open();
  // Row 2 from CIP to H-pile: no CIOPTION line, three H-pile lines in row order.
  w->wallPage->ViewDVwall->selectRow(1);
  w->wallPage->ViewDVwall_ItemClick();
  w->wallPage->cmbDVwFrame->setCurrentIndex(1);
  w->wallPage->cmbDVwFrame_Click();
  w->wallPage->txtDHpSf->setText("1.9");
  w->wallPage->txtDVwDepth->setText("4.50");
  w->cmdDesignAdjust_Click();
  // The list shows the depth as typed ("4.50"), while the file gets 4.5.
  EXPECT_EQ(w->wallPage->ViewDVwall->item(1, 2)->text(), "4.50");
  // Struts: both spacings 0 give the strong-axis message only.
  w->tabDesign->setCurrentIndex(1);
  // A strong-axis spacing of 0 and an empty weak-axis spacing give only the strong-axis message.
  w->strutPage->txtDStrutLength1->setText("0");
  w->strutPage->txtDStrutLength2->setText("");
  w->cmdDesignAdjust_Click();
  EXPECT_EQ(log_.Boxes().back().text, "강축(지지간격)을 입력하세요.");
  // With the strong axis at 3 the check moves on to the weak axis.
  w->strutPage->txtDStrutLength1->setText("3");
  w->cmdDesignAdjust_Click();
  EXPECT_EQ(log_.Boxes().back().text, "약축(지지간격)을 입력하세요.");
  w->cmdDesignSave_Click(1);
  // The converted row drops its CIOPTION record, leaving none.
  EXPECT_TRUE(LinesStarting(path, "CIOPTION").empty());
  EXPECT_EQ(LinesStarting(path, "HPOPTION"),
            (std::vector<std::string>{"HPOPTION     1.1      0      1 ",
                                      "HPOPTION     1.9      0      1 ",
                                      "HPOPTION     1.3      0      1 "}));
  EXPECT_EQ(LinesStarting(path, "HPILE")[1], "HPILE     2      4.5 ");
  // Both strut modifies were refused, so the STOPTION line is written with the values it was read
  // with.
  EXPECT_EQ(LinesStarting(path, "STOPTION"),
            (std::vector<std::string>{"STOPTION     1.5      .5      0      0      1 "}));
}

TEST_F(DesignWindowTest, ModifiedDWallPermanentStep) {
  struct Case {
    const char* typed;
    bool checked;
    const char* line;
  } cases[] = {{"2.5", true, "DWOPTION     1.25      1      280      1800      2 "},
               {"3.5", true, "DWOPTION     1.25      1      280      1800      4 "},
               {"7", false, "DWOPTION     1.25      1      280      1800     "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string path = Model(With(kProfile, {
        "DESIGN", "", "D-WALL 0 9", "DWSIZE DW-D600", "DWMETHOD 1", "DWOPTION 1.25 1 280 1800", "",
        "END"}));
    frmDesign* w = Open();
    // The box handler is called by hand after the check state is set, as for the tab.
    w->wallPage->chk09->setChecked(c.checked);
    w->wallPage->chk09_Click();
    w->wallPage->txt09->setText(c.typed);
    w->cmdDesignAdjust_Click();
    w->cmdDesignSave_Click(1);
    EXPECT_EQ(LinesStarting(path, "DWOPTION"), (std::vector<std::string>{c.line}));
  }
}

TEST_F(DesignWindowTest, DeleteClosesUpRowsAndOptionRecords) {
  const std::string path = Model(With(kProfile, {
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.1 0 1", "",
      "CIP 2 4", "CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D19 4 D19 0 1", "",
      "HPILE 4 6", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.3 0 1", "",
      "CIP 6 8", "CISIZE CIP-D400", "CIOPTION 1.5 210 1500 D22 4 D19 0 1", "", "END"}));
  frmDesign* w = Open();
  // Rows are H-pile, CIP, H-pile, CIP; deleting row 0 renumbers the rest 1 to 3.
  w->wallPage->ViewDVwall->selectRow(0);
  w->cmdDesignDelete_Click();
  EXPECT_EQ(Column(w->wallPage->ViewDVwall, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(w->wallPage->ViewDVwall, 3), (std::vector<std::string>{"CIP", "HPILE", "CIP"}));
  EXPECT_EQ(w->wallPage->ViewDVwall->currentRow(), 0);
  EXPECT_EQ(RecordCounts.hpileOptions, 1);
  // Option records keep pointing at their rows: the remaining H-pile is now segment 2, and the
  // CIPs are segments 1 and 3.
  EXPECT_EQ(HPileOption[1].segmentNo, 2);
  EXPECT_EQ(CipOption[1].segmentNo, 1);
  EXPECT_EQ(CipOption[2].segmentNo, 3);
  // The freed second H-pile record is zeroed.
  EXPECT_EQ(HPileOption[2].increaseFactor, 0.0f);
  // The last row: the row above is selected.
  w->wallPage->ViewDVwall->selectRow(2);
  w->cmdDesignDelete_Click();
  EXPECT_EQ(w->wallPage->ViewDVwall->currentRow(), 1);
  w->cmdDesignSave_Click(1);
  // Only the first CIP's option line and the 1.3 H-pile line are left to write.
  EXPECT_EQ(LinesStarting(path, "CIOPTION"),
            (std::vector<std::string>{"CIOPTION     1.5      180      1500     D19     4     D19     0      1 "}));
  EXPECT_EQ(LinesStarting(path, "HPOPTION"),
            (std::vector<std::string>{"HPOPTION     1.3      0      1 "}));
}

TEST_F(DesignWindowTest, CopyKeysAndPopup) {
  const std::string path = Model(With(kProfile, {
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.1 0 1", "",
      "CIP 2 4", "CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D19 4 D19 0 1", "", "END"}));
  frmDesign* w = Open();
  w->wallPage->ViewDVwall->selectRow(0);
  w->wallPage->ViewDVwall->setFocus();
  // Ctrl+Shift+C and a plain C copy nothing; only Ctrl+C does.
  QTest::keyClick(w->wallPage->ViewDVwall, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w->wallPage->ViewDVwall->rowCount(), 2);
  QTest::keyClick(w->wallPage->ViewDVwall, Qt::Key_C);
  EXPECT_EQ(w->wallPage->ViewDVwall->rowCount(), 2);
  QTest::keyClick(w->wallPage->ViewDVwall, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(w->wallPage->ViewDVwall->rowCount(), 3);
  // The H-pile copy sits right below row 0 and carries its options, giving two 1.1 lines on save.
  EXPECT_EQ(Column(w->wallPage->ViewDVwall, 3), (std::vector<std::string>{"HPILE", "HPILE", "CIP"}));
  // The right button opens the pop-up; the left never does.
  w->DPopup(w->wallPage->ViewDVwall, 1, QPoint(10, 10));
  EXPECT_FALSE(w->mnuDPopup->isVisible());
  w->DPopup(w->wallPage->ViewDVwall, 2, QPoint(10, 10));
  EXPECT_TRUE(w->mnuDPopup->isVisible());
  w->mnuDPopup->hide();
  w->cmdDesignSave_Click(1);
  EXPECT_EQ(LinesStarting(path, "HPOPTION"),
            (std::vector<std::string>{"HPOPTION     1.1      0      1 ",
                                      "HPOPTION     1.1      0      1 "}));
  // Delete with Shift held deletes; an empty list ignores every key.
  w = Open();
  w->wallPage->ViewDVwall->selectRow(2);
  QTest::keyClick(w->wallPage->ViewDVwall, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(w->wallPage->ViewDVwall->rowCount(), 2);
  w->tabDesign->setCurrentIndex(1);
  // The model has no struts, so the empty strut list ignores Delete and the right-click pop-up.
  QTest::keyClick(w->strutPage->ViewDStrut, Qt::Key_Delete);
  w->DPopup(w->strutPage->ViewDStrut, 2, QPoint(10, 10));
  EXPECT_FALSE(w->mnuDPopup->isVisible());
}

TEST_F(DesignWindowTest, StrutCopyRefusedAtFive) {
  std::vector<std::string> lines = kProfile;
  lines.push_back("DESIGN");
  lines.push_back("");
  // Five struts at depths 2 to 10.
  for (int i = 1; i <= 5; ++i) {
    lines.push_back("DSTRUT " + std::to_string(i * 2));
    lines.push_back("STSIZE H-300x300x10x15 .000204 .00136 13.1 7.51");
    lines.push_back("");
  }
  lines.push_back("END");
  const std::string path = Model(lines);
  frmDesign* w = Open();
  w->tabDesign->setCurrentIndex(1);
  w->strutPage->ViewDStrut->selectRow(0);
  // Copying a sixth strut is refused with a message, and the list keeps five rows.
  QTest::keyClick(w->strutPage->ViewDStrut, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(log_.Boxes().back().text, "스트러트를 더 추가할 수 없습니다.");
  EXPECT_EQ(w->strutPage->ViewDStrut->rowCount(), 5);
}

// A segment's family is its keyword line's: a soil-cement wall that names
// its H-beam (a size the H-pile kind lists) stays a soil-cement wall with
// its own options, through the window's opening, a modify of the unchanged
// row and the exit. The file comes back byte for byte.
TEST_F(DesignWindowTest, ASizeNameNeverChangesTheSegmentsFamily) {
  std::string text = test::ReadBytes(std::string(KADON_TEST_DATA) + "/model/design_full.dat");
  const std::string own = "SCSIZE    SCW-H-300x300x10x15     .00136 ";
  ASSERT_NE(text.find(own), std::string::npos);
  // The soil-cement size name is swapped for a size the H-pile kind lists; the keyword line still
  // names the soil-cement family.
  text.replace(text.find(own), own.size(), "SCSIZE    H-300x300x10x15     .00136 ");
  // The file is read back once without a modify and once with a modify of the unchanged row.
  for (bool modify : {false, true}) {
    SCOPED_TRACE(modify);
    const std::string path = dir_ / "scw.dat";
    test::WriteBytes(path, text);
    // The file is written with WriteBytes rather than Model, so its path is set here by hand.
    RecentFiles[1] = path;
    frmDesign* w = Open();
    // Row 3, the fourth of five segments, is the edited soil-cement segment.
    ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 5);
    w->wallPage->ViewDVwall->selectRow(3);
    w->wallPage->ViewDVwall_ItemClick();
    // Only the soil-cement option frame shows, so the row is read by its keyword and not by its
    // size name.
    EXPECT_FALSE(w->wallPage->fraDSCWOpt->isHidden());
    EXPECT_TRUE(w->wallPage->fraDHpOpt->isHidden());
    if (modify) w->cmdDesignAdjust_Click();
    // Column 4 holds the size name, kept as the file gives it.
    EXPECT_EQ(w->wallPage->ViewDVwall->item(3, 4)->text(), "H-300x300x10x15");
    w->cmdDesignSave_Click(1);
    EXPECT_FALSE(w->isVisible());
    // The file written at the exit must match the edited text byte for byte.
    EXPECT_EQ(test::ReadBytes(path), text);
    // The window is deleted here because each pass opens a new one.
    delete w;
  }
}

// Modify on an unchanged segment whose size the library does not hold
// keeps its size name and Z, in every family, and the list shows the name.
TEST_F(DesignWindowTest, ModifyKeepsASizeTheLibraryDoesNotHold) {
  const std::string path = Model(With(kProfile, {
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-610x305x13x23 .000867", "HPOPTION 1.5 0 1", "",
      "SHEET 2 4", "SPSIZE SP-Own-600 .00312 95.5", "SPOPTION 1.5 1800 1000 1 1 1", "",
      "CIP 4 6", "CISIZE CIP-D650", "CIOPTION 1.5 180 1500 D22 6 D13 .15 1", "",
      "SCW 6 8", "SCSIZE SCW-D700-Own .00512", "SCOPTION 3 700 1.5 0 1", "",
      "D-WALL 8 12", "DWSIZE DW-D1100", "DWMETHOD 1", "DWOPTION 1.25 1 280 1800 0", "",
      "END"}));
  frmDesign* w = Open();
  ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 5);
  // Sizes the library does not hold, one per family, in row order.
  const char* names[] = {"H-610x305x13x23", "SP-Own-600", "CIP-D650", "SCW-D700-Own", "DW-D1100"};
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(names[r]);
    w->wallPage->ViewDVwall->selectRow(r);
    w->wallPage->ViewDVwall_ItemClick();
    w->cmdDesignAdjust_Click();
    // Each kept size shows the same fixed kind text in column 3, whatever its family.
    EXPECT_EQ(w->wallPage->ViewDVwall->item(r, 3)->text(), "사용자");
    EXPECT_EQ(w->wallPage->ViewDVwall->item(r, 4)->text(), names[r]);
  }
  w->cmdDesignSave_Click(1);
  // The size lines are written with the names and section values as read, and the CIP and SCW
  // option lines keep their own values.
  EXPECT_EQ(LinesStarting(path, "HPSIZE"), (std::vector<std::string>{"HPSIZE    H-610x305x13x23     .000867 "}));
  EXPECT_EQ(LinesStarting(path, "SPSIZE"), (std::vector<std::string>{"SPSIZE    SP-Own-600     .00312      95.5 "}));
  EXPECT_EQ(LinesStarting(path, "CISIZE"), (std::vector<std::string>{"CISIZE    CIP-D650"}));
  EXPECT_EQ(LinesStarting(path, "CIOPTION"),
            (std::vector<std::string>{"CIOPTION     1.5      180      1500     D22     6     D13     .15      1 "}));
  EXPECT_EQ(LinesStarting(path, "SCSIZE"), (std::vector<std::string>{"SCSIZE    SCW-D700-Own     .00512 "}));
  EXPECT_EQ(LinesStarting(path, "SCOPTION"),
            (std::vector<std::string>{"SCOPTION     3      700      1.5      0      1 "}));
  EXPECT_EQ(LinesStarting(path, "DWSIZE"), (std::vector<std::string>{"DWSIZE    DW-D1100"}));
}

// Modify on an unchanged strut, wale or anchor row whose size the library
// does not hold keeps its size name and section values, as the wall
// segments do; the exit writes them as read.
TEST_F(DesignWindowTest, ModifyKeepsAStrutWaleOrAnchorSizeTheLibraryDoesNotHold) {
  const struct {
    const char* name;
    int page;
    const char* sizeLine;  // as written back
  } cases[] = {
      {"strut", 1, "STSIZE    MYSTRUT-1     .000204      .00136      13.1      7.51 "},
      {"wale", 2, "WASIZE    MYWALE-2     .01198      .000204      .00136 "},
      {"anchor", 4, "ANSIZE    MYTENDON-3     .0003948      190      160 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Model(With(kProfile, {
        "STRUT 1 2 .01198 20 3 0 0 0 0", "", "ANCHOR 1 8 .0005 30 10 2 40 10 0", "",
        "DESIGN", "",
        "DSTRUT 2", "STSIZE MYSTRUT-1 .000204 .00136 13.1 7.51", "STOPTION 1.5 .5 6 3 1",
        "STCORNER 0 0 0 0 900 3.801 0", "",
        "DWALE 1.5", "WASIZE MYWALE-2 .01198 .000204 .00136", "WAOPTION 1.5 2 3 1", "",
        "DANCHOR 8", "ANSIZE MYTENDON-3 .0003948 190 160", "ANTAU  1  5  2  6",
        "ANOPTION 4 4 100 33 1.5 1 1 .5", "",
        "END"}));
    frmDesign* w = Open();
    w->tabDesign->setCurrentIndex(c.page);
    w->tabDesign_Click();
    // Indexed by page: 0 wall, 1 strut, 2 wale, 3 timber, 4 anchor.
    QTableWidget* lists[] = {w->wallPage->ViewDVwall, w->strutPage->ViewDStrut, w->walePage->ViewDWale,
                             w->timberPage->ViewDTimber, w->anchorPage->ViewDAnchor};
    QTableWidget* list = lists[c.page];
    ASSERT_EQ(list->rowCount(), 1);
    list->selectRow(0);
    // Loads the selected row into the page's boxes, as ViewDVwall_ItemClick does for the wall
    // page.
    w->DSelectedView(list);
    w->cmdDesignAdjust_Click();
    w->cmdDesignSave_Click(1);
    EXPECT_FALSE(w->isVisible());
    // The first six characters of the expected line are its keyword, for example "STSIZE", which
    // picks out the written size line.
    EXPECT_EQ(LinesStarting(path, std::string(c.sizeLine).substr(0, 6)), std::vector<std::string>{c.sizeLine});
    // The window is deleted here because each pass opens a new one.
    delete w;
  }
}

}  // namespace
}  // namespace kadon
