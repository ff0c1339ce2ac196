// The design window on small models: what opening derives and shows, what
// member choice and row display do to the controls, and the design block
// that the exit writes, compared with lines written from the block's
// layout and the default member library.
#include "main/design/frmdesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

#include "tests/main/design/designtest.h"

namespace kadon {
namespace {

using test::DesignWindowTest;
using test::kProfile;
using test::With;
using test::ReadBytes;

// Default library: HPILE kind 1 (H-300x300x10x15 is size 13: A .01198,
// I .000204, Z .00136), CIP kind 8 (CIP-D400 size 3: A .12566), DWALL kind
// 10 (DW-D600 size 1: A .6); strut and wale kind 1 HBEAM (size 1
// H-250x250x9x14: A .009218, I .000108, Z .000867, ix 10.8, iy 6.29; size 2
// H-300x300x10x15: I .000204, Z .00136, ix 13.1, iy 7.51); anchor kind 1
// Strand (size 1 Strand-3xD12.7: A .0002961, 190, 160).
const std::vector<std::string> kStrutGroupH300At8 = {
    "DSTRUT     8 ",
    "STSIZE    H-300x300x10x15     .000204      .00136      13.1      7.51 ",
    "STOPTION     1.5      .5      0      0      1 ",
    "STCORNER     0      0      0      0      900      3.801      0 ",
    ""};

// The first two VWALL rows share the H-300 area, and the third has CIP-D400's. Struts 1 to 3 share
// .01198, and strut 4 has the H-250 area .009218.
TEST_F(DesignWindowTest, WallRowsAndStrutsGiveSegmentsGroupsAndWales) {
  const std::string path = Model(With(kProfile, {
      "VWALL 1 10 .01198 .000204 2.1E+07 1.8 .3 1.8 32.64",
      "      2 14 .01198 .000204 2.1E+07 1.8 .3 1.8 32.64",
      "      3 20 .12566 .0012566 2.1E+07 1.8 .3 1.8 32.64",
      "",
      "STRUT 1 2 .01198 20 3 0 0 0 0",
      "      2 5 .01198 20 3 0 0 0 0",
      "      3 8 .01198 20 3 0 0 0 0",
      "      4 11 .009218 20 3 0 0 0 0",
      "", "END"}));
  frmDesign* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // Adjacent rows of one member merge into a single segment ending at the last row's depth: H-pile
  // from 0 to 14 out of rows 1 and 2, then CIP from 14 to 20.
  ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 2);
  EXPECT_EQ(w->wallPage->ViewDVwall->item(1, 1)->text(), "14");
  EXPECT_EQ(w->wallPage->ViewDVwall->item(1, 3)->text(), "CIP");
  EXPECT_EQ(w->wallPage->ViewDVwall->item(1, 4)->text(), "CIP-D400");
  // Struts 1 to 3 merge into one group at 8, so row 1 is strut 4's group, with the H-250 size.
  EXPECT_EQ(w->strutPage->ViewDStrut->item(1, 3)->text(), "H-250x250x9x14");
  // The first segment is shown with its own panel.
  EXPECT_EQ(w->wallPage->txtDVwDepth->text(), "14");
  EXPECT_FALSE(w->wallPage->fraDHpOpt->isHidden());
  EXPECT_TRUE(w->wallPage->fraDCIPOpt->isHidden());
  EXPECT_EQ(w->wallPage->txtDHpSf->text(), "1.5");

  // The exit button writes the design block and hides the window.
  w->cmdDesignSave_Click(1);
  EXPECT_FALSE(w->isVisible());
  const std::vector<std::string> expected = With(With(
      {"DESIGN", "",
       "HPILE     0      14 ",
       "HPSIZE    H-300x300x10x15     .00136 ",
       "HPOPTION     1.5      0      1 ",
       "",
       "CIP     14      20 ",
       "CISIZE    CIP-D400",
       "CIOPTION     1.5      180      1500     D19     4     D19     0      1 ",
       ""},
      kStrutGroupH300At8), {
       "DSTRUT     11 ",
       "STSIZE    H-250x250x9x14     .000108      .000867      10.8      6.29 ",
       "STOPTION     1.5      .5      0      0      1 ",
       "STCORNER     0      0      0      0      900      3.801      0 ",
       "",
       "DWALE     8 ",
       "WASIZE    H-300x300x10x15     .01198      .000204      .00136 ",
       "WAOPTION     1.5      2      0      1 ",
       "",
       "DWALE     11 ",
       "WASIZE    H-250x250x9x14     .009218      .000108      .000867 ",
       "WAOPTION     1.5      2      0      1 ",
       "", "", "END"});
  // Block starts at the "DESIGN" line, so the model lines above it are left out of the comparison.
  EXPECT_EQ(Block(path), expected);
  // The save also leaves m.bak beside the model.
  EXPECT_TRUE(test::Exists(dir_ / "m.bak"));

  // Reopening shows the data as written.
  w = Open();
  EXPECT_EQ(w->walePage->ViewDWale->rowCount(), 2);
  EXPECT_EQ(w->walePage->ViewDWale->item(1, 1)->text(), "11");
}

// The file's own design block supplies the sheet segment and the timber record. The strut at 8
// still gives a derived strut group.
TEST_F(DesignWindowTest, SegmentsFromTheFileAndTimberWithoutWales) {
  const std::string path = Model(With(kProfile, {
      "STRUT 1 8 .01198 20 3 0 0 0 0", "",
      "DESIGN", "",
      "SHEET 0 12",
      "SPSIZE SPIII-400x125x13.0 .00134 81.25",
      "",
      "TIMBER 0 5",
      "TIOPTION 135 10.5 .3 15",
      "", "END"}));
  frmDesign* w = Open();
  ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 1);
  // Found by name and Z under the lowest kind that lists it.
  EXPECT_EQ(w->wallPage->ViewDVwall->item(0, 3)->text(), "SPU(Single)");
  // The sheet family's panel is the visible one.
  EXPECT_FALSE(w->wallPage->fraDSpOpt->isHidden());
  EXPECT_EQ(w->strutPage->ViewDStrut->rowCount(), 1);
  // No wale row appears beside the strut group in this case.
  EXPECT_EQ(w->walePage->ViewDWale->rowCount(), 0);
  w->cmdDesignSave_Click(1);
  // The file had no SPOPTION, so the sheet segment is written with default options. The timber
  // record keeps its own values.
  const std::vector<std::string> expected = With(
      {"DESIGN", "",
       "SHEET     0      12 ",
       "SPSIZE    SPIII-400x125x13.0     .00134      81.25 ",
       "SPOPTION     1.5      1800      1000      1      1      1 ",
       ""},
      With(kStrutGroupH300At8, {
       "TIMBER     0      5 ",
       "TIOPTION     135      10.5      .3      15 ",
       "", "", "END"}));
  EXPECT_EQ(Block(path), expected);
}

// Area .6 matches DW-D600, so the wall becomes a D-wall. The first anchor's area matches the
// Strand size and the second's .00005 matches nothing.
TEST_F(DesignWindowTest, DerivedDWallAndAnchorOfKindZero) {
  const std::string path = Model(With(kProfile, {
      "VWALL 1 9 .6 .01 2.1E+07 1.8 .3 1.8 32.64", "",
      "ANCHOR 1 4 .0002961 30 8 2 0 0 0",
      "       2 7 .00005 30 8 2 0 0 0", "", "END"}));
  frmDesign* w = Open();
  EXPECT_EQ(w->anchorPage->ViewDAnchor->rowCount(), 0);  // the last anchor has no library member
  EXPECT_FALSE(w->wallPage->fraDDwOpt->isHidden());
  // The D-wall panel's y is 3525/15, that is 235, the same y the kind-choice test expects.
  EXPECT_EQ(w->wallPage->fraDDwOpt->y(), 3525 / 15);
  EXPECT_TRUE(w->wallPage->txtDVwallUsed->isHidden());
  EXPECT_TRUE(w->wallPage->optAllow->isChecked());
  w->cmdDesignSave_Click(1);
  // The block has no DANCHOR record, since the anchor page has no rows.
  const std::vector<std::string> expected = {
      "DESIGN", "",
      "D-WALL     0      9 ",
      "DWSIZE    DW-D600",
      "DWMETHOD     1 ",
      "DWOPTION     1.25      1      280      1800     ",
      "", "", "END"};
  EXPECT_EQ(Block(path), expected);
}

// A segment of no family cannot go to the design program: the window stays
// open with its entries, the file keeps its design block as it was (here
// none) and takes the rest of the model.
TEST_F(DesignWindowTest, UserDefinedSegmentRefusesTheExit) {
  const std::string path = Model(With(kProfile, {
      "VWALL 1 9 .01198 .000204 2.1E+07 1.8 .3 1.8 32.64",
      "      2 15 .5 .5 2.1E+07 1.8 .3 1.8 32.64", "", "END"}));
  frmDesign* w = Open();
  ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 2);
  EXPECT_EQ(w->wallPage->ViewDVwall->item(1, 3)->text(), "사용자");
  w->cmdDesignSave_Click(1);
  EXPECT_TRUE(w->isVisible());
  // There is still no DESIGN block, yet the model was rewritten. The single line starting with
  // "VWALL" shows it was not written twice.
  EXPECT_TRUE(Block(path).empty()) << ReadBytes(path);
  EXPECT_EQ(test::LinesStarting(path, "VWALL").size(), 1u);
  const auto boxes = log_.Boxes();
  ASSERT_FALSE(boxes.empty());
  // The refusal names the offending segment.
  EXPECT_NE(boxes.back().text.find("구간 2"), std::string::npos);
  // The window holds what it wrote: a second save is told the same and
  // asks nothing about another page's save.
  w->cmdDesignSave_Click(1);
  const auto again = log_.Boxes();
  // Exactly one new box appears on the second save, so no other question was asked.
  ASSERT_EQ(again.size(), boxes.size() + 1);
  EXPECT_NE(again.back().text.find("구간 2"), std::string::npos) << again.back().text;
}

// The strut areas alternate, so no two adjacent struts merge. That gives 42 groups, past the strut
// table's capacity.
TEST_F(DesignWindowTest, CapacitiesStopEachTableWithOneBox) {
  std::vector<std::string> lines = kProfile;
  for (int i = 1; i <= 42; ++i) {
    lines.push_back(std::string(i == 1 ? "STRUT " : "      ") + std::to_string(i) + " " +
                    std::to_string(i) + (i % 2 ? " .01198" : " .009218") + " 20 3 0 0 0 0");
  }
  lines.push_back("");
  lines.push_back("VWALL 1 2 .01198 .000204 2.1E+07 1.8 .3 1.8 1");
  // Five rows alternating between two H-pile sizes: the fourth H-pile
  // segment does not fit.
  lines.push_back("      2 4 .006353 .0000472 2.1E+07 1.8 .3 1.8 1");
  lines.push_back("      3 6 .01198 .000204 2.1E+07 1.8 .3 1.8 1");
  lines.push_back("      4 8 .006353 .0000472 2.1E+07 1.8 .3 1.8 1");
  lines.push_back("      5 10 .01198 .000204 2.1E+07 1.8 .3 1.8 1");
  lines.push_back("");
  lines.push_back("END");
  Model(lines);
  frmDesign* w = Open();
  // Struts stop at 40 and wales at 10, while the walls stop at 3 rows because the fourth H-pile
  // segment is refused.
  EXPECT_EQ(w->strutPage->ViewDStrut->rowCount(), 40);
  EXPECT_EQ(w->walePage->ViewDWale->rowCount(), 10);
  EXPECT_EQ(w->wallPage->ViewDVwall->rowCount(), 3);
  std::vector<std::string> texts;
  for (const auto& b : log_.Boxes()) texts.push_back(b.text);
  // Each full table raises exactly one box, even though more rows overflow it, in the order
  // H-pile, strut, wale.
  const std::vector<std::string> expected = {"H-Pile을 더 추가할 수 없습니다.",
                                             "스트러트를 더 추가할 수 없습니다.",
                                             "띠장을 더 추가할 수 없습니다."};
  EXPECT_EQ(texts, expected);
}

// Three anchors share one friction table over three layers. The sixth ANOPTION value differs: 2,
// 0, then 1.
const std::vector<std::string> kThreeAnchors = {
    "PROFILE 1 3 1 1", "  2 10 1 1", "  3 20 1 1", "",
    "DESIGN", "",
    "DANCHOR 4", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  5  2  6  3  7",
    "ANOPTION 4 4 120 33 1.5 2 0 .5", "",
    "DANCHOR 6", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  5  2  6  3  7",
    "ANOPTION 4 4 120 33 1.5 0 1 .5", "",
    "DANCHOR 8", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  5  2  6  3  7",
    "ANOPTION 4 4 120 33 1.5 1 1 .5", "",
    "END"};

std::vector<std::string> AntauLines(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& l : test::CrlfLines(ReadBytes(path))) {
    if (l.rfind("ANTAU", 0) == 0) out.push_back(l);
  }
  return out;
}

// Typed text "12.5" is kept, "7x" is cut to 7, and an empty box becomes 0. The layer-2 value then
// goes into every anchor's ANTAU line.
TEST_F(DesignWindowTest, FrictionOfALayerGoesToEveryAnchor) {
  struct Case {
    const char* typed;
    const char* layer2;
  } cases[] = {{"12.5", "12.5"}, {"7x", "7"}, {"", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Model closes the window left from the previous case without saving, because that window is
    // open on the same path. Each case therefore starts from the file.
    const std::string path = Model(kThreeAnchors);
    frmDesign* w = Open();
    w->tabDesign->setCurrentIndex(4);
    EXPECT_EQ(w->anchorPage->cmbDAncSoilNo->count(), 3);
    EXPECT_EQ(w->anchorPage->cmbDAncSoilNo->currentIndex(), 0);
    EXPECT_EQ(w->anchorPage->txtDAnctau->text(), "5");
    EXPECT_TRUE(w->anchorPage->optDAncSf->isChecked());  // method 2 of the first anchor
    EXPECT_FALSE(w->anchorPage->txtDAncFreeMargin->isEnabled());
    // Index 1 is layer 2, whose friction in ANTAU is 6.
    w->anchorPage->cmbDAncSoilNo->setCurrentIndex(1);
    w->anchorPage->cmbDAncSoilNo_Click();
    EXPECT_EQ(w->anchorPage->txtDAnctau->text(), "6");
    w->anchorPage->txtDAnctau->setText(c.typed);
    // The change handler is called directly, as setText alone does not run it.
    w->anchorPage->txtDAnctau_Change();
    w->cmdDesignSave_Click(1);
    const std::string line = std::string("ANTAU   1   5   2   ") + c.layer2 + "   3   7";
    EXPECT_EQ(AntauLines(path), std::vector<std::string>(3, line));
  }
}

TEST_F(DesignWindowTest, ChoosingTheMenuAgainRaisesTheWindowAsItStands) {
  const std::string path = Model(kThreeAnchors);
  frmDesign* w = Open();
  w->tabDesign->setCurrentIndex(4);
  w->anchorPage->cmbDAncSoilNo->setCurrentIndex(1);
  w->anchorPage->cmbDAncSoilNo_Click();
  w->anchorPage->txtDAnctau->setText("7");
  w->anchorPage->txtDAnctau_Change();
  // Opening again returns the same window with the unsaved 7 still in it, and the save then writes
  // that 7.
  EXPECT_EQ(Open(), w);
  w->cmdDesignSave_Click(1);
  EXPECT_EQ(AntauLines(path), std::vector<std::string>(3, "ANTAU   1   5   2   7   3   7"));
}

TEST_F(DesignWindowTest, TitleBarCloseWritesNothingAndUnloads) {
  const std::string path = Model(kThreeAnchors);
  const std::string before = ReadBytes(path);
  frmDesign* w = Open();
  w->close();
  // close() only schedules the deletion. Running the deferred deletes makes Instance() null, and
  // the file bytes stay as they were.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmDesign::Instance(), nullptr);
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DesignWindowTest, TheWindowWritesOnlyTheFileItWasOpenedOn) {
  const std::string a = Model(kThreeAnchors, "a.dat");
  const std::string before = ReadBytes(a);
  frmDesign* w = Open();
  // b.dat becomes the current file while the window is still open on a.dat.
  Model(kProfile, "b.dat");
  w->cmdDesignSave_Click(1);
  EXPECT_NE(ReadBytes(a), before);  // written back to a, with its block
  EXPECT_EQ(Block(a).size(), Block(dir_ / "a.dat").size());
  // The current file b.dat gets no design block.
  EXPECT_EQ(ReadBytes(dir_ / "b.dat").find("DESIGN"), std::string::npos);
}

TEST_F(DesignWindowTest, FailedWriteKeepsTheWindowOpen) {
  const std::string path = Model(kThreeAnchors);
  frmDesign* w = Open();
  // The model turns into a folder: nothing can be written over it.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  w->cmdDesignSave_Click(1);
  EXPECT_TRUE(w->isVisible());
  // The failed write leaves the folder in place and reports a box.
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(log_.Boxes().empty());
}

TEST_F(DesignWindowTest, KindChoiceOnTheWallAndStrutPages) {
  Model(With(kProfile, {"STRUT 1 8 .01198 20 3 0 0 0 0", "",
                        "VWALL 1 9 .01198 .000204 2.1E+07 1.8 .3 1.8 1", "", "END"}));
  frmDesign* w = Open();
  // "사용자" on the wall page empties and disables the size combo.
  w->wallPage->cmbDVwFrame->setCurrentIndex(0);
  w->wallPage->cmbDVwFrame_Click();
  EXPECT_EQ(w->wallPage->cmbDVwSize->count(), 0);
  EXPECT_FALSE(w->wallPage->cmbDVwSize->isEnabled());
  EXPECT_FALSE(w->wallPage->fraDHpOpt->isHidden());
  // A CIP kind: its panel, defaults in empty boxes, "0" rebar becomes D19.
  w->wallPage->txtDCIPCDia->setText("0");
  w->wallPage->txtDCIPSf->setText("2.5");
  w->wallPage->cmbDVwFrame->setCurrentIndex(8);
  w->wallPage->cmbDVwFrame_Click();
  EXPECT_TRUE(w->wallPage->cmbDVwSize->isEnabled());
  // Frame index 8 is CIP kind 8, and CIP-D400, library size 3, sits at item 3, so items follow
  // library size numbers.
  EXPECT_EQ(w->wallPage->cmbDVwSize->currentIndex(), 1);
  EXPECT_EQ(w->wallPage->cmbDVwSize->itemText(3), "CIP-D400");
  EXPECT_FALSE(w->wallPage->fraDCIPOpt->isHidden());
  EXPECT_TRUE(w->wallPage->fraDHpOpt->isHidden());
  EXPECT_EQ(w->wallPage->txtDCIPCDia->text(), "D19");
  EXPECT_EQ(w->wallPage->txtDCIPSf->text(), "2.5");
  EXPECT_EQ(w->wallPage->txtDCIPSisa->text(), "1500");
  // DWALL: its panel higher up, no used-reduction box.
  w->wallPage->cmbDVwFrame->setCurrentIndex(10);
  w->wallPage->cmbDVwFrame_Click();
  EXPECT_FALSE(w->wallPage->fraDDwOpt->isHidden());
  // The D-wall panel sits at (33, 235), matching 3525/15.
  EXPECT_EQ(w->wallPage->fraDDwOpt->pos(), QPoint(33, 235));
  EXPECT_TRUE(w->wallPage->lblDVwallUsed->isHidden());
  // On the strut page "사용자" keeps the sizes.
  w->tabDesign->setCurrentIndex(1);
  // On the strut page "사용자" disables the size combo but keeps its items.
  const int sizes = w->strutPage->cmbDStrutSize->count();
  w->strutPage->txtDStrutSf->setText("1.7");
  w->strutPage->txtDStrutw->clear();
  w->strutPage->cmbDStrutFrame->setCurrentIndex(0);
  w->strutPage->cmbDStrutFrame_Click();
  EXPECT_FALSE(w->strutPage->cmbDStrutSize->isEnabled());
  EXPECT_EQ(w->strutPage->cmbDStrutSize->count(), sizes);
  w->strutPage->cmbDStrutFrame->setCurrentIndex(1);
  w->strutPage->cmbDStrutFrame_Click();
  EXPECT_EQ(w->strutPage->txtDStrutSf->text(), "1.7");
  // Choosing a kind fills the emptied box with its default 0.5 and keeps the typed 1.7.
  EXPECT_EQ(w->strutPage->txtDStrutw->text(), "0.5");
  // A wale kind switches to the simple beam.
  w->tabDesign->setCurrentIndex(2);
  // The fixed-end option is set first, so the switch back to the half-fixed option is visible.
  w->walePage->optDWaleFix->setChecked(true);
  w->walePage->cmbDWaleFrame->setCurrentIndex(1);
  w->walePage->cmbDWaleFrame_Click();
  EXPECT_TRUE(w->walePage->optDWaleHalfFix->isChecked());
}

// Twelve STEP blocks make the model's step count 12.
TEST_F(DesignWindowTest, DWallMethodsPermanentStepAndTheEmptyPages) {
  std::vector<std::string> lines = With(kProfile, {
      "VWALL 1 9 .01198 .000204 2.1E+07 1.8 .3 1.8 1", ""});
  for (int i = 1; i <= 12; ++i) {
    lines.push_back("STEP " + std::to_string(i) + " s");
    lines.push_back("      EXCAVATION 1");
    lines.push_back("");
  }
  lines.push_back("END");
  Model(lines);
  frmDesign* w = Open();
  w->wallPage->chk09->setChecked(true);
  w->wallPage->chk09_Click();
  // Checking fills txt09 with the step count. Unchecking keeps the 12 but disables the box.
  EXPECT_EQ(w->wallPage->txt09->text(), "12");
  EXPECT_TRUE(w->wallPage->txt09->isEnabled());
  w->wallPage->chk09->setChecked(false);
  w->wallPage->chk09_Click();
  EXPECT_EQ(w->wallPage->txt09->text(), "12");
  EXPECT_FALSE(w->wallPage->txt09->isEnabled());

  // The strength method overwrites the typed 9 with its own defaults and renames the labels. The
  // allowable method restores 1.0 and 1800.
  w->wallPage->txtDDwStSf->setText("9");
  w->wallPage->optStrength->setChecked(true);
  w->wallPage->optStrength_Click();
  EXPECT_EQ(w->wallPage->lblDDwStSf->text(), "가시설하중계수");
  EXPECT_EQ(w->wallPage->lblDDwSisa->text(), "철근인장강도");
  EXPECT_EQ(w->wallPage->txtDDwStSf->text(), "1.4");
  EXPECT_EQ(w->wallPage->txtDDwLtSf->text(), "1.8");
  EXPECT_EQ(w->wallPage->txtDDwSisa->text(), "4000");
  w->wallPage->optAllow->setChecked(true);
  w->wallPage->optAllow_Click();
  EXPECT_EQ(w->wallPage->lblDDwLtSf->text(), "영구시할증율");
  EXPECT_EQ(w->wallPage->txtDDwLtSf->text(), "1.0");
  EXPECT_EQ(w->wallPage->txtDDwSisa->text(), "1800");

  // An empty strut page: no row, modify and delete off, boxes emptied.
  w->strutPage->txtDStrutSf->setText("3");
  w->tabDesign->setCurrentIndex(1);
  EXPECT_FALSE(w->cmdDesignAdjust->isEnabled());
  EXPECT_FALSE(w->cmdDesignDelete->isEnabled());
  EXPECT_TRUE(w->cmdDesignInsert->isEnabled());
  EXPECT_EQ(w->strutPage->txtDStrutSf->text(), "");
  // The timber page keeps its boxes' state of the buttons from before.
  w->tabDesign->setCurrentIndex(0);
  EXPECT_TRUE(w->cmdDesignAdjust->isEnabled());
  w->tabDesign->setCurrentIndex(4);
  EXPECT_FALSE(w->cmdDesignAdjust->isEnabled());
  // No profile layer on this page would have been told; here there are two.
  EXPECT_EQ(w->anchorPage->cmbDAncSoilNo->count(), 2);
}

// The model has an anchor but no PROFILE, so opening the anchor page raises a box and fills none
// of the row's boxes.
TEST_F(DesignWindowTest, AnchorPageWithoutProfileTellsSo) {
  Model({"ANCHOR 1 4 .0002961 30 8 2 0 0 0", "", "END"});
  frmDesign* w = Open();
  ASSERT_EQ(w->anchorPage->ViewDAnchor->rowCount(), 1);
  w->tabDesign->setCurrentIndex(4);
  const auto boxes = log_.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "토층 데이타가 없습니다.");
  EXPECT_EQ(w->anchorPage->txtDAncDepth->text(), "");  // nothing of the row shown
}

// The file holds two H-pile and two CIP segments with different options. Each row must show the
// record of its own family and position.
TEST_F(DesignWindowTest, SegmentShowsTheRecordOfItsOwnFamilyAndRow) {
  const std::string path = Model(With(kProfile, {
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.1 1 1", "",
      "CIP 2 4", "CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D22 4 D19 .2 1", "",
      "CIP 4 6", "CISIZE CIP-D400", "CIOPTION 1.5 210 1500 D25 4 D19 .3 1", "",
      "HPILE 6 8", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.3 2 .9", "",
      "END"}));
  frmDesign* w = Open();
  // The last CIP record's spacing after the defaults.
  ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 4);
  // Row 0 is the first H-pile, with safety factor 1.1.
  EXPECT_EQ(w->wallPage->txtDHpSf->text(), "1.1");
  w->wallPage->ViewDVwall->selectRow(3);
  w->wallPage->ViewDVwall_ItemClick();
  // Row 3 is the second H-pile, so its HPOPTION values 1.3 and .9 are shown.
  EXPECT_EQ(w->wallPage->txtDHpSf->text(), "1.3");
  EXPECT_EQ(w->wallPage->txtDVwallUsed->text(), "0.9");
  w->wallPage->ViewDVwall->selectRow(2);
  w->wallPage->ViewDVwall_ItemClick();
  EXPECT_FALSE(w->wallPage->fraDCIPOpt->isHidden());
  // Row 2 is the second CIP, with 210, D25 and spacing .3.
  EXPECT_EQ(w->wallPage->txtDCIPSick->text(), "210");
  EXPECT_EQ(w->wallPage->txtDCIPCDia->text(), "D25");
  EXPECT_EQ(w->wallPage->txtDCIPshSpace->text(), "0.3");
  // A list of another name changes nothing.
  QTableWidget other;
  other.setObjectName("ViewOther");
  // DSelectedView on a list whose name matches no page leaves comboReady as it was set.
  w->comboReady = false;
  w->DSelectedView(&other);
  EXPECT_FALSE(w->comboReady);
}

TEST_F(DesignWindowTest, CipSpacingBoxShowsTheLastCipRecord) {
  Model(With(kProfile, {
      "DESIGN", "",
      "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "",
      "CIP 2 4", "CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D22 4 D19 .2 1", "",
      "CIP 4 6", "CISIZE CIP-D400", "CIOPTION 1.5 210 1500 D25 4 D19 .3 1", "",
      "END"}));
  frmDesign* w = Open();
  // Opening shows the H-pile row, yet the CIP spacing box already holds the last CIP record's .3.
  EXPECT_EQ(w->wallPage->txtDCIPshSpace->text(), "0.3");
}

TEST_F(DesignWindowTest, FormHasItsSizeControlsAndColumns) {
  Model(kProfile);
  frmDesign* w = Open();
  EXPECT_EQ(w->size(), QSize(631, 502));
  EXPECT_EQ(w->windowTitle(), "Design 입력");
  for (const char* name : {"tabDesign", "ViewDVwall", "cmdDesignSave_1", "txtDesignHelp",
                           "fraDHpOpt", "fraDDwOpt", "txtDAnctau", "optDAncSf", "chk09", "txt09",
                           "lblDVwallUsed", "lblDAncSet", "txtDTimPreRed", "fraDStrutCsLop"}) {
    EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
  }
  EXPECT_EQ(w->cmdDesignSave->text(), "나가기(&S)");
  EXPECT_EQ(w->tabDesign->tabText(2), "띠장(3)");
  ASSERT_EQ(w->timberPage->ViewDTimber->columnCount(), 7);
  EXPECT_EQ(w->timberPage->ViewDTimber->horizontalHeaderItem(6)->text(), "토압감소율");
  // The columns fit beside the vertical scroll bar (no horizontal one).
  EXPECT_EQ(w->timberPage->ViewDTimber->columnWidth(6), qRound(1300 / 15.0));
  EXPECT_EQ(w->wallPage->ViewDVwall->columnWidth(4), qRound(3000 / 15.0));
}

}  // namespace
}  // namespace kadon
