// Further cases of the design row commands: the modify on every library
// kind and across families, the timber order, the delete of a page's rows
// and the list keys that must do nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <functional>

#include "tests/main/design/designtest.h"

namespace kadon {
namespace {

using test::DesignWindowTest;
using test::kProfile;
using test::With;
using test::Column;
using test::LinesStarting;

// Returns the five option-record counts in the order hpileOptions, sheetPileOptions, cipOptions,
// scwOptions, dwallOptions, so that one comparison of arrays checks every family at once.
std::array<int, 5> FamilyCounts() {
  const RecordCountTable& c = RecordCounts;
  return {c.hpileOptions, c.sheetPileOptions, c.cipOptions, c.scwOptions, c.dwallOptions};
}

// Size and option lines of a segment, without its keyword line; the trailing empty string is the
// blank line that closes a segment in the design block.
const std::vector<std::string> kHPile = {"HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.1 0 1", ""};
const std::vector<std::string> kCip = {"CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D19 4 D19 0 1", ""};

// Puts the keyword line before a body; for example, Segment("CIP 2 4", kCip) gives the four lines
// "CIP 2 4", the CISIZE line, the CIOPTION line and the closing blank.
std::vector<std::string> Segment(const std::string& head, const std::vector<std::string>& body) {
  return With({head}, body);
}

// A segment of every kind of the default library, added below an H-pile and
// a CIP, keeps all five family counts through a modify that changes no kind.
TEST_F(DesignWindowTest, ModifyOnEveryLibraryKindKeepsFamilyCounts) {
  // Two segments, H-pile 0-2 and CIP 2-4, so the file starts with two option records in total.
  Model(With(kProfile, With(With({"DESIGN", ""}, Segment("HPILE 0 2", kHPile)),
                            With(Segment("CIP 2 4", kCip), {"END"}))));
  frmDesign* w = Open();
  // The loop below starts at 1, so item 0 of the kind box is never chosen.
  const int kinds = w->wallPage->cmbDVwFrame->count();
  ASSERT_GT(kinds, 5);
  for (int k = 1; k < kinds; ++k) {
    // Each pass reopens the file, which is never saved (see CloseWithoutSaving below), so every
    // pass starts from the same two rows and the insert always makes three.
    w = Open();
    const std::string kind = w->wallPage->cmbDVwFrame->itemText(k).toStdString();
    SCOPED_TRACE(kind);
    w->wallPage->cmbDVwFrame->setCurrentIndex(k);
    w->wallPage->cmbDVwFrame_Click();
    // A size is chosen only when the kind lists any.
    if (w->wallPage->cmbDVwSize->count() > 0) w->wallPage->cmbDVwSize->setCurrentIndex(0);
    // Top 4 and bottom 6 place the new segment below the CIP at 2-4, so it becomes row 2, the
    // third row.
    w->wallPage->txtDVwTopDepth->setText("4");
    w->wallPage->txtDVwDepth->setText("6");
    w->cmdDesignInsert_Click();
    ASSERT_EQ(w->wallPage->ViewDVwall->rowCount(), 3);
    // Two option records from the file plus one for the new segment give 3, whichever family the
    // kind belongs to.
    const std::array<int, 5> inserted = FamilyCounts();
    int total = 0;
    for (int n : inserted) total += n;
    EXPECT_EQ(total, 3);  // the new segment's family gained its option record
    w->wallPage->ViewDVwall->selectRow(2);
    // The click loads row 2 back into the boxes, so the kind box must show k again.
    w->wallPage->ViewDVwall_ItemClick();
    EXPECT_EQ(w->wallPage->cmbDVwFrame->currentIndex(), k);
    w->wallPage->txtDVwDepth->setText("7");
    w->cmdDesignAdjust_Click();
    // The modify keeps the kind, so no family may gain or lose an option record.
    EXPECT_EQ(FamilyCounts(), inserted);
    // Column 2 holds the bottom depth and column 3 the kind text.
    EXPECT_EQ(w->wallPage->ViewDVwall->item(2, 2)->text(), "7");
    EXPECT_EQ(w->wallPage->ViewDVwall->item(2, 3)->text().toStdString(), kind);
    w->CloseWithoutSaving();
  }
}

// Modify cases on the wall page: the row to change, the kind to choose (empty:
// keep), the boxes to type, and the message and option lines expected.
TEST_F(DesignWindowTest, ModifyWallSegmentCases) {
  // row is the zero-based list row; an empty kind keeps the row's kind; type fills the option
  // boxes; prefix picks the saved lines compared with lines; counts are the five family counts
  // after the modify.
  struct Case {
    const char* name;
    std::vector<std::string> segments;
    int row;
    const char* kind;
    std::function<void(frmDesign*)> type;
    const char* message;  // empty: no message
    const char* prefix;
    std::vector<std::string> lines;
    std::array<int, 5> counts;
  };
  const std::vector<Case> cases = {
      {"sheet pile kind to another sheet pile kind",
       {"SHEET 0 5", "SPSIZE SPIII-400x125x13.0 .00134 81.25", "SPOPTION 1.5 1800 1000 1 1 1", ""},
       0, "SPU(ALLBox)", [](frmDesign* w) { w->wallPage->txtDSpSf->setText("1.8"); }, "", "SPOPTION",
       {"SPOPTION     1.8      1800      1000      1      1      1 "}, {0, 1, 0, 0, 0}},
      {"CIP to H-pile with three H-piles",
       With(With(With(Segment("HPILE 0 2", kHPile), Segment("HPILE 2 4", kHPile)),
                 Segment("HPILE 4 6", kHPile)),
            Segment("CIP 6 8", kCip)),
       3, "HPILE", [](frmDesign* w) { w->wallPage->txtDHpSf->setText("1.9"); },
       "H-Pile을 더 추가할 수 없습니다.", "CIOPTION",
       {"CIOPTION     1.5      180      1500     D19     4     D19     0      1 "}, {3, 0, 1, 0, 0}},
      {"rebar text as typed", Segment("CIP 0 4", kCip), 0, "",
       [](frmDesign* w) { w->wallPage->txtDCIPCDia->setText("D22"); }, "", "CIOPTION",
       {"CIOPTION     1.5      180      1500     D22     4     D19     0      1 "}, {0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Model returns the path of the file it wrote, which is read back after the save.
    const std::string path = Model(With(kProfile, With(With({"DESIGN", ""}, c.segments), {"END"})));
    frmDesign* w = Open();
    // Counting the boxes first means only a message raised by this modify is seen.
    const size_t boxes = log_.Boxes().size();
    // Kept so that a refused modify can be shown to leave the kind column unchanged.
    const std::string kindBefore = w->wallPage->ViewDVwall->item(c.row, 3)->text().toStdString();
    w->wallPage->ViewDVwall->selectRow(c.row);
    w->wallPage->ViewDVwall_ItemClick();
    // Tests for an empty kind string, which means the row keeps its kind.
    if (*c.kind != '\0') {
      const int k = w->wallPage->cmbDVwFrame->findText(QString::fromUtf8(c.kind));
      // findText gives -1 when the text is missing; requiring more than 0 also rules out item 0.
      ASSERT_GT(k, 0);
      w->wallPage->cmbDVwFrame->setCurrentIndex(k);
      w->wallPage->cmbDVwFrame_Click();
    }
    c.type(w);
    w->cmdDesignAdjust_Click();
    // A refusal must add exactly one box with the expected text and keep the old kind in column 3.
    if (*c.message != '\0') {
      ASSERT_EQ(log_.Boxes().size(), boxes + 1);
      EXPECT_EQ(log_.Boxes().back().text, c.message);
      EXPECT_EQ(w->wallPage->ViewDVwall->item(c.row, 3)->text().toStdString(), kindBefore);
    } else {
      EXPECT_EQ(log_.Boxes().size(), boxes);
      if (*c.kind != '\0') {
        EXPECT_EQ(w->wallPage->ViewDVwall->item(c.row, 3)->text().toStdString(), c.kind);
      }
    }
    // Counts are checked after the modify whether it was accepted or refused; in the refused case
    // the CIP keeps its CIOPTION record, so the counts read {3, 0, 1, 0, 0}.
    EXPECT_EQ(FamilyCounts(), c.counts);
    // Writes the design block to path, so the option lines can be compared with their spacing as
    // written.
    w->cmdDesignSave_Click(1);
    EXPECT_EQ(LinesStarting(path, c.prefix), c.lines);
  }
}

TEST_F(DesignWindowTest, TimberIsOrderedByItsBottomDepth) {
  Model(kProfile);
  frmDesign* w = Open();
  // Tab 3 is the timber page, as the page order of the list arrays below also shows.
  w->tabDesign->setCurrentIndex(3);
  // Typed as top and bottom pairs; the bottoms 8, 4, 6, 9 are out of order on purpose.
  const char* typed[][2] = {{"0", "8"}, {"2", "4"}, {"1", "6"}, {"3", "9"}};
  for (const auto& t : typed) {
    w->timberPage->txtDTimTopDepth->setText(t[0]);
    w->timberPage->txtDTimDepth->setText(t[1]);
    w->cmdDesignInsert_Click();
  }
  // Sorted by bottom depth the rows are 2-4, 1-6, 0-8, 3-9; column 0 is renumbered 1 to 4 whatever
  // order the rows were typed in.
  EXPECT_EQ(Column(w->timberPage->ViewDTimber, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(w->timberPage->ViewDTimber, 1), (std::vector<std::string>{"2", "1", "0", "3"}));
  EXPECT_EQ(Column(w->timberPage->ViewDTimber, 2), (std::vector<std::string>{"4", "6", "8", "9"}));
  // The last row inserted (bottom 9) sorts to the end, and the selection follows it to row 3.
  EXPECT_EQ(w->timberPage->ViewDTimber->currentRow(), 3);
  const float bottoms[] = {4, 6, 8, 9};
  // Records are numbered from 1 and kept in the same order as the list.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(DesignTimber[static_cast<size_t>(k)].bottomDepth, bottoms[k - 1]);
}

// Builds a design block of n struts at depths 2, 4, ..., 2n; Struts(3) gives depths 2, 4 and 6 in
// 12 lines.
std::vector<std::string> Struts(int n) {
  std::vector<std::string> lines = {"DESIGN", ""};
  for (int i = 1; i <= n; ++i) {
    lines.push_back("DSTRUT " + std::to_string(i * 2));
    lines.push_back("STSIZE H-300x300x10x15 .000204 .00136 13.1 7.51");
    lines.push_back("");
  }
  lines.push_back("END");
  return lines;
}

// Delete cases: the page, its rows, the row deleted, and the rows, the
// selection and the records expected after it.
TEST_F(DesignWindowTest, DeleteCases) {
  // page is the tab index, which also indexes the list array; selected is the expected current
  // row, -1 when the list is empty; records checks the global records after the delete.
  struct Case {
    const char* name;
    int page;
    std::vector<std::string> block;
    int row;
    std::vector<std::string> depths;  // column 1 afterwards
    int selected;
    std::function<void()> records;
  };
  const std::vector<Case> cases = {
      {"the only strut", 1, Struts(1), 0, {}, -1,
       [] {
         EXPECT_EQ(RecordCounts.designStruts, 0);
         EXPECT_EQ(DesignStrut[1].depth, 0.0f);
         EXPECT_EQ(DesignStrut[1].sizeName, "");
       }},
      {"the only wall segment", 0, With({"DESIGN", ""}, With(Segment("HPILE 0 2", kHPile), {"END"})), 0,
       {}, -1,
       [] {
         EXPECT_EQ(RecordCounts.designWalls, 0);
         // Deleting the only segment leaves no option record in any family, and the freed slots
         // read as zero.
         EXPECT_EQ(FamilyCounts(), (std::array<int, 5>{0, 0, 0, 0, 0}));
         EXPECT_EQ(DesignWallSegment[1].bottomDepth, 0.0f);
         EXPECT_EQ(HPileOption[1].increaseFactor, 0.0f);
       }},
      {"a strut in the middle", 1, Struts(4), 1, {"2", "6", "8"}, 1,
       [] {
         EXPECT_EQ(RecordCounts.designStruts, 3);
         EXPECT_EQ(DesignStrut[2].depth, 6.0f);
         EXPECT_EQ(DesignStrut[4].depth, 0.0f);
       }},
      {"the last strut", 1, Struts(3), 2, {"2", "4"}, 1, [] { EXPECT_EQ(DesignStrut[3].depth, 0.0f); }},
      {"a CIP above an H-pile", 0,
       With({"DESIGN", ""}, With(With(Segment("CIP 0 2", kCip), Segment("HPILE 2 4", kHPile)), {"END"})),
       0, {"2"}, 0,
       [] {
         EXPECT_EQ(FamilyCounts(), (std::array<int, 5>{1, 0, 0, 0, 0}));
         // With the CIP gone the H-pile becomes segment 1 and keeps its 1.1 factor, while the
         // freed CIP record is cleared to zero and "0".
         EXPECT_EQ(HPileOption[1].segmentNo, 1);
         EXPECT_EQ(HPileOption[1].increaseFactor, 1.1f);
         EXPECT_EQ(CipOption[1].increaseFactor, 0.0f);
         EXPECT_EQ(CipOption[1].rebarSpec, "0");
       }},
      {"the last anchor", 4,
       {"DESIGN", "", "DANCHOR 4", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  10  2  6",
        "ANOPTION 4 4 120 33 1.5 1 1 .5", "", "DANCHOR 8", "ANSIZE Strand-3xD12.7 .0002961 190 160",
        "ANTAU  1  12  2  7", "ANOPTION 4 4 120 33 1.5 1 1 .5", "", "END"},
       1, {"4"}, 0,
       [] {
         EXPECT_EQ(RecordCounts.designAnchors, 1);
         // In "ANTAU  1  10  2  6" layer 2 has friction 6; the remaining anchor keeps it, and
         // every friction layer of the freed record 2 is zeroed.
         EXPECT_EQ(DesignAnchor[1].friction[2], 6.0f);
         EXPECT_EQ(DesignAnchor[2].depth, 0.0f);
         for (int k = 1; k <= kFrictionLayers; ++k) EXPECT_EQ(DesignAnchor[2].friction[static_cast<size_t>(k)], 0.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model(With(kProfile, c.block));
    frmDesign* w = Open();
    w->tabDesign->setCurrentIndex(c.page);
    // The tab handler is called by hand, because setting the index here is not taken to run it.
    w->tabDesign_Click();
    // Indexed by page: 0 wall, 1 strut, 2 wale, 3 timber, 4 anchor.
    QTableWidget* lists[] = {w->wallPage->ViewDVwall, w->strutPage->ViewDStrut, w->walePage->ViewDWale, w->timberPage->ViewDTimber, w->anchorPage->ViewDAnchor};
    QTableWidget* list = lists[c.page];
    list->selectRow(c.row);
    const size_t boxes = log_.Boxes().size();
    w->mnuDDelete_Click();
    // Delete must ask nothing and report nothing.
    EXPECT_EQ(log_.Boxes().size(), boxes);  // no question, no message
    EXPECT_EQ(Column(list, 1), c.depths);
    std::vector<std::string> numbers;
    // Column 0 must read 1 to n after the delete, with no gap where the deleted row was.
    for (size_t k = 1; k <= c.depths.size(); ++k) numbers.push_back(std::to_string(k));
    EXPECT_EQ(Column(list, 0), numbers);
    EXPECT_EQ(list->currentRow(), c.selected);
    // Delete and modify are enabled only while rows remain; insert stays enabled even on an empty
    // list.
    EXPECT_EQ(w->cmdDesignDelete->isEnabled(), !c.depths.empty());
    EXPECT_EQ(w->cmdDesignAdjust->isEnabled(), !c.depths.empty());
    EXPECT_TRUE(w->cmdDesignInsert->isEnabled());
    c.records();
    w->CloseWithoutSaving();
  }
}

// The pop-up's row copy on every page: the copy follows its row, the list
// stays numbered and the page's count grows with it.
TEST_F(DesignWindowTest, RowCopyOnEveryPage) {
  struct Case {
    int page;
    std::vector<std::string> block;
    std::vector<std::string> depths;  // column 1 afterwards
    // Reads the page's record count, which must reach 3 after the copy.
    std::function<int()> count;
  };
  const std::vector<Case> cases = {
      {0, With({"DESIGN", ""}, With(With(Segment("HPILE 0 2", kHPile), Segment("CIP 2 4", kCip)), {"END"})),
       {"0", "0", "2"}, [] { return static_cast<int>(RecordCounts.designWalls); }},
      {1, Struts(2), {"2", "2", "4"}, [] { return static_cast<int>(RecordCounts.designStruts); }},
      {2,
       {"DESIGN", "", "DWALE 5", "WASIZE H-300x300x10x15 .01198 .000204 .00136", "WAOPTION 1.5 2 3 1", "",
        "DWALE 9", "WASIZE H-300x300x10x15 .01198 .000204 .00136", "WAOPTION 1.5 2 3 1", "", "END"},
       {"5", "5", "9"}, [] { return static_cast<int>(RecordCounts.designWales); }},
      {3, {"DESIGN", "", "TIMBER 0 5", "TIOPTION 135 10.5 .3 15", "", "TIMBER 5 9", "TIOPTION 135 10.5 .3 15", "",
           "END"},
       {"0", "0", "5"}, [] { return static_cast<int>(RecordCounts.designTimbers); }},
      {4,
       {"DESIGN", "", "DANCHOR 4", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  10  2  6",
        "ANOPTION 4 4 120 33 1.5 1 1 .5", "", "DANCHOR 8", "ANSIZE Strand-3xD12.7 .0002961 190 160",
        "ANTAU  1  12  2  7", "ANOPTION 4 4 120 33 1.5 1 1 .5", "", "END"},
       {"4", "4", "8"}, [] { return static_cast<int>(RecordCounts.designAnchors); }},
  };
  // Every case holds two rows, so a copy makes three on every page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Model(With(kProfile, c.block));
    frmDesign* w = Open();
    w->tabDesign->setCurrentIndex(c.page);
    w->tabDesign_Click();
    QTableWidget* lists[] = {w->wallPage->ViewDVwall, w->strutPage->ViewDStrut, w->walePage->ViewDWale, w->timberPage->ViewDTimber, w->anchorPage->ViewDAnchor};
    QTableWidget* list = lists[c.page];
    list->selectRow(0);
    w->mnuDCopy_Click();
    EXPECT_EQ(Column(list, 1), c.depths);
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(c.count(), 3);
    w->CloseWithoutSaving();
  }
}

// Keys on a strut list of three rows: only Delete (with any modifier),
// Ctrl+C and Ctrl+D act.
TEST_F(DesignWindowTest, ListKeys) {
  // rows is the number of strut rows, and of strut records, expected after the key.
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int rows;  // afterwards
  } cases[] = {
      {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, 3},
      {Qt::Key_D, Qt::NoModifier, 3},
      {Qt::Key_D, Qt::ShiftModifier, 3},
      {Qt::Key_D, Qt::AltModifier, 3},
      {Qt::Key_C, Qt::ShiftModifier, 3},
      {Qt::Key_D, Qt::ControlModifier, 2},
      {Qt::Key_Delete, Qt::ControlModifier, 2},
      {Qt::Key_Delete, Qt::NoModifier, 2},
      {Qt::Key_C, Qt::ControlModifier, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.mods.toInt()));
    // Each key gets a fresh model, because the acting keys change the rows.
    Model(With(kProfile, Struts(3)));
    frmDesign* w = Open();
    w->tabDesign->setCurrentIndex(1);
    w->tabDesign_Click();
    w->strutPage->ViewDStrut->selectRow(0);
    // The focus must be on the list for the key click to reach it.
    w->strutPage->ViewDStrut->setFocus();
    QTest::keyClick(w->strutPage->ViewDStrut, c.key, c.mods);
    EXPECT_EQ(w->strutPage->ViewDStrut->rowCount(), c.rows);
    // The record count must follow the row count for every key.
    EXPECT_EQ(RecordCounts.designStruts, c.rows);
    w->CloseWithoutSaving();
  }
}

}  // namespace
}  // namespace kadon
