// The row copies on plain lists of text rows and the model and design
// tables.
#include "main/editor/Clpboard.h"

#include <gtest/gtest.h>

#include "main/model/designdata.h"
#include "main/model/modeldata.h"
#include "tests/main/model/modeltest.h"

namespace kadon {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Collects rows 1 through RowCount, since list rows are numbered from 1, so that a whole list can
// be compared with one EXPECT_EQ; an empty list gives an empty result.
Rows RowsOf(const TextRowList& list) {
  Rows rows;
  for (int r = 1; r <= list.RowCount(); ++r) rows.push_back(list.Row(r));
  return rows;
}

// Calls ResetKdTables before each test, because every test here writes the global record arrays
// and counts that the copy functions read.
class ClpboardTest : public ::testing::Test {
protected:
  void SetUp() override { ResetKdTables(); }
  // Message boxes raised by the copy functions are read back through log.Boxes(); tests check how
  // many there are and the text and style of the last one.
  test::MessageLog log;
};

// Five struts at depths 1..5; list rows show them as typed.
void FiveStruts(TextRowList& list) {
  // The count is set so the copy sees five records. Record k gets number k, depth k, area 0.01k
  // and raker angle 10k, while its list row holds four cells whose last is always "10".
  RecordCounts.struts = 5;
  for (int k = 1; k <= 5; ++k) {
    StrutData[k] = StrutRecord{};
    StrutData[k].number = static_cast<int16_t>(k);
    StrutData[k].depth = static_cast<float>(k);
    StrutData[k].area = 0.01f * static_cast<float>(k);
    StrutData[k].rakerAngle = static_cast<float>(10 * k);
    list.AddRow({std::to_string(k), std::to_string(k) + ".0", "0.0" + std::to_string(k), "10"});
  }
}

TEST_F(ClpboardTest, CopyingRowTwoOfFive) {
  TextRowList list("ViewSt", 9);
  FiveStruts(list);
  // Copying row 2 inserts a duplicate right after it. Later rows shift down and are renumbered in
  // column 0, every row comes back padded to the nine columns given to the constructor, and the
  // count goes from 5 to 6.
  CopyStRow(list, 2);
  EXPECT_EQ(RecordCounts.struts, 6);
  const Rows expected = {
      {"1", "1.0", "0.01", "10", "", "", "", "", ""},
      {"2", "2.0", "0.02", "10", "", "", "", "", ""},
      {"3", "2.0", "0.02", "10", "", "", "", "", ""},
      {"4", "3.0", "0.03", "10", "", "", "", "", ""},
      {"5", "4.0", "0.04", "10", "", "", "", "", ""},
      {"6", "5.0", "0.05", "10", "", "", "", "", ""},
  };
  EXPECT_EQ(RowsOf(list), expected);
  // Record 3 is record 2 but for its number; 4 to 6 are the former 3 to 5.
  const float depths[] = {0, 1, 2, 2, 3, 4, 5};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(StrutData[k].number, k);
    EXPECT_EQ(StrutData[k].depth, depths[k]) << k;
    EXPECT_EQ(StrutData[k].rakerAngle, 10 * depths[k]) << k;
  }
  EXPECT_EQ(StrutData[3].area, StrutData[2].area);
  // The strut list must not end up sorted descending, unlike the slab and inner wall lists.
  EXPECT_FALSE(list.SortDescending());
  EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(ClpboardTest, CopyingTheLastRowAppendsItWithTheNextNumber) {
  TextRowList list("ViewSt", 9);
  FiveStruts(list);
  // Row 5 has no rows after it to shift, so the copy lands as row 6 with number 6 and record 5's
  // depth of 5.0.
  CopyStRow(list, 5);
  ASSERT_EQ(list.RowCount(), 6);
  EXPECT_EQ(list.Cell(6, 0), "6");
  EXPECT_EQ(list.Cell(6, 1), "5.0");
  EXPECT_EQ(StrutData[6].depth, 5.0f);
  EXPECT_EQ(StrutData[6].number, 6);
}

TEST_F(ClpboardTest, SlabAndInnerWallListsStayDescending) {
  for (const char* name : {"ViewSlab", "ViewWall", "ViewDepth"}) {
    TextRowList list(name, 5);
    list.AddRow({"1", "9"});
    list.AddRow({"2", "3"});
    // The chained assignment sets all three counts to 2, so whichever function runs sees as many
    // records as the list has rows.
    RecordCounts.slabs = RecordCounts.innerWalls = RecordCounts.profiles = 2;
    const std::string n = name;
    if (n == "ViewSlab") CopySlabRow(list, 1);
    else if (n == "ViewWall") CopyWallRow(list, 1);
    else CopyDepthRow(list, 1);
    // Only the ViewDepth copy leaves the list unsorted, while slab and wall copies leave it sorted
    // descending.
    EXPECT_EQ(list.SortDescending(), n != "ViewDepth") << name;
    // Copying row 1 of two renumbers the list, so the last row, row 3, carries number "3".
    EXPECT_EQ(list.Cell(3, 0), "3") << name;
  }
}

// One entry per copy function, giving the count field it guards, the largest count it allows and
// the refusal text it must show.
struct MaximumCase {
  const char* name;
  // All copy functions share this signature, so a TextRowList is passed through its RowList base.
  void (*copy)(RowList&, int16_t);
  int16_t* count;
  int16_t maximum;
  const char* refusal;
};

TEST_F(ClpboardTest, RefusalsAtTheMaximum) {
  const MaximumCase cases[] = {
      {"profile", CopyDepthRow, &RecordCounts.profiles, 20, "토층을 더 추가할 수 없습니다."},
      {"wall", CopyVwallRow, &RecordCounts.vwalls, 5, "수직벽을 더 추가할 수 없습니다."},
      {"strut", CopyStRow, &RecordCounts.struts, 30, "스트러트를 더 추가할 수 없습니다."},
      {"anchor", CopyAnchRow, &RecordCounts.anchors, 20, "앵커를 더 추가할 수 없습니다."},
      {"slab", CopySlabRow, &RecordCounts.slabs, 20, "슬래브를 더 추가할 수 없습니다."},
      {"inner wall", CopyWallRow, &RecordCounts.innerWalls, 20, "벽체를 더 추가할 수 없습니다."},
      {"design strut", CopyDStrutRow, &RecordCounts.designStruts, 5,
       "스트러트를 더 추가할 수 없습니다."},
      {"design wale", CopyDWaleRow, &RecordCounts.designWales, 5, "띠장을 더 추가할 수 없습니다."},
      {"design timber", CopyDTimberRow, &RecordCounts.designTimbers, 5,
       "토류판을 더 추가할 수 없습니다."},
      {"design anchor", CopyDAnchorRow, &RecordCounts.designAnchors, 20,
       "앵커를 더 추가할 수 없습니다."},
      {"design wall", CopyDVwallRow, &RecordCounts.designWalls, 5, "수직벽을 더 추가할 수 없습니다."},
  };
  // The log keeps every box across loop passes. Each refusal must add exactly one box and each
  // successful copy none, so this running total is compared after every step.
  size_t boxes = 0;
  for (const MaximumCase& c : cases) {
    TextRowList list("ViewX", 5);
    for (int k = 1; k <= c.maximum; ++k) list.AddRow({std::to_string(k), "1", "2", "HPILE"});
    *c.count = c.maximum;
    const Rows before = RowsOf(list);
    c.copy(list, 1);
    EXPECT_EQ(*c.count, c.maximum) << c.name;
    EXPECT_EQ(RowsOf(list), before) << c.name;
    const auto logged = log.Boxes();
    ASSERT_EQ(logged.size(), ++boxes) << c.name;
    EXPECT_EQ(logged.back().text, c.refusal) << c.name;
    EXPECT_EQ(logged.back().style, "exclamation ok") << c.name;
    // One below the maximum the copy goes ahead.
    *c.count = static_cast<int16_t>(c.maximum - 1);
    TextRowList shorter("ViewX", 5);
    // Column 3 holds a kind for which WallFamilyOfKind gives an empty string, so the design wall
    // case needs no option record to succeed.
    for (int k = 1; k < c.maximum; ++k) shorter.AddRow({std::to_string(k), "1", "2", "사용자"});
    c.copy(shorter, 1);
    EXPECT_EQ(*c.count, c.maximum) << c.name;
    EXPECT_EQ(shorter.RowCount(), c.maximum) << c.name;
    EXPECT_EQ(log.Boxes().size(), boxes) << c.name;
  }
}

// Design wall segments given as (kind name shown in column 3, option
// family records).
void Segments(TextRowList& list, const std::vector<std::string>& kinds) {
  // Row i+1 gets number i+1 in both the list and its segment record, along with bottom depth i+2
  // and a size name built from its kind. Option family records are left to each test.
  RecordCounts.designWalls = static_cast<int16_t>(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    list.AddRow({std::to_string(row), std::to_string(row), std::to_string(row + 1), kinds[i],
                 kinds[i] + "-size"});
    DesignWallSegment[row].segmentNo = static_cast<int16_t>(row);
    DesignWallSegment[row].bottomDepth = static_cast<float>(row + 1);
    DesignWallSegment[row].sizeName = kinds[i] + "-size";
  }
}

TEST_F(ClpboardTest, SegmentCopyTakesItsOptionRecordAlong) {
  TextRowList list("ViewDVwall", 5);
  Segments(list, {"HPILE", "CIP"});
  RecordCounts.hpileOptions = 1;
  HPileOption[1] = HPileOptionRecord{1, 2.5f, 3.0f, 0.9f};
  RecordCounts.cipOptions = 1;
  CipOption[1].segmentNo = 2;
  CipOption[1].rebarSpec = "D22";
  // The new segment 2 copies the HPILE segment 1 and the CIP segment moves to 3. H-pile options
  // gain record 2, a copy of record 1's values numbered 2. The single CIP record is only
  // renumbered from 2 to 3, and its count stays 1.
  CopyDVwallRow(list, 1);
  EXPECT_EQ(RecordCounts.designWalls, 3);
  EXPECT_EQ(list.Cell(2, 3), "HPILE");
  EXPECT_EQ(list.Cell(3, 3), "CIP");
  EXPECT_EQ(list.Cell(3, 0), "3");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(DesignWallSegment[k].segmentNo, k);
  EXPECT_EQ(DesignWallSegment[2].sizeName, "HPILE-size");
  EXPECT_EQ(DesignWallSegment[3].sizeName, "CIP-size");
  ASSERT_EQ(RecordCounts.hpileOptions, 2);
  EXPECT_EQ(HPileOption[1].segmentNo, 1);
  EXPECT_EQ(HPileOption[2].segmentNo, 2);
  EXPECT_EQ(HPileOption[2].increaseFactor, 2.5f);
  EXPECT_EQ(HPileOption[2].unsupportedLength, 3.0f);
  EXPECT_EQ(HPileOption[2].usedReduction, 0.9f);
  EXPECT_EQ(RecordCounts.cipOptions, 1);
  EXPECT_EQ(CipOption[1].segmentNo, 3);
  EXPECT_EQ(CipOption[1].rebarSpec, "D22");
  EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(ClpboardTest, SegmentCopyBetweenRecordsOfTheSameFamily) {
  TextRowList list("ViewDVwall", 5);
  Segments(list, {"HPILE", "HPILE"});
  RecordCounts.hpileOptions = 2;
  HPileOption[1] = HPileOptionRecord{1, 1.1f, 0, 1};
  HPileOption[2] = HPileOptionRecord{2, 2.2f, 0, 1};
  // The copy of option 1 is placed in slot 2 as segment 2. The former option 2 moves to slot 3
  // with number 3 and keeps its 2.2 factor.
  CopyDVwallRow(list, 1);
  ASSERT_EQ(RecordCounts.hpileOptions, 3);
  EXPECT_EQ(HPileOption[1].segmentNo, 1);
  EXPECT_EQ(HPileOption[2].segmentNo, 2);
  EXPECT_EQ(HPileOption[2].increaseFactor, 1.1f);
  EXPECT_EQ(HPileOption[3].segmentNo, 3);
  EXPECT_EQ(HPileOption[3].increaseFactor, 2.2f);
}

TEST_F(ClpboardTest, SegmentRefusals) {
  // Five segments: the segment message even though the family has room.
  {
    TextRowList list("ViewDVwall", 5);
    Segments(list, {"CIP", "HPILE", "HPILE", "HPILE", "CIP"});
    // Five segments is the design wall maximum, so the segment refusal wins even though no option
    // family is full.
    CopyDVwallRow(list, 1);
    ASSERT_EQ(log.Boxes().size(), 1u);
    EXPECT_EQ(log.Boxes().back().text, "수직벽을 더 추가할 수 없습니다.");
    EXPECT_EQ(RecordCounts.designWalls, 5);
  }
  // Three H-pile segments among four.
  {
    TextRowList list("ViewDVwall", 5);
    // The lowercase "hpile" counts as H-pile as well, since family codes ignore case, giving three
    // H-pile segments. With three H-pile records the copy of row 2 is refused with the H-pile
    // message, and both segments and rows stay at 4.
    Segments(list, {"HPILE", "hpile", "HPILE", "SCW"});
    RecordCounts.hpileOptions = 3;
    for (int k = 1; k <= 3; ++k) HPileOption[k].segmentNo = static_cast<int16_t>(k);
    CopyDVwallRow(list, 2);
    ASSERT_EQ(log.Boxes().size(), 2u);
    EXPECT_EQ(log.Boxes().back().text, "H-Pile을 더 추가할 수 없습니다.");
    EXPECT_EQ(log.Boxes().back().style, "exclamation ok");
    EXPECT_EQ(RecordCounts.designWalls, 4);
    EXPECT_EQ(list.RowCount(), 4);
  }
  // A segment whose family holds no record for its row: nothing changes.
  {
    TextRowList list("ViewDVwall", 5);
    Segments(list, {"SPU(Single)", "DWALL"});
    RecordCounts.sheetPileOptions = 1;
    SheetPileOption[1].segmentNo = 2;  // out of step with the rows
    RecordCounts.dwallOptions = 1;
    DWallOption[1].segmentNo = 2;
    const Rows before = RowsOf(list);
    // Row 1's family holds one record, but it is numbered 2, so nothing matches row 1. The copy
    // stops with a plain "ok" box before renumbering anything, which leaves the rows, counts,
    // option numbers and the DWALL size name as they were.
    CopyDVwallRow(list, 1);
    ASSERT_EQ(log.Boxes().size(), 3u);
    EXPECT_EQ(log.Boxes().back().text, "오류");
    EXPECT_EQ(log.Boxes().back().style, "ok");
    EXPECT_EQ(RowsOf(list), before);
    EXPECT_EQ(RecordCounts.designWalls, 2);
    EXPECT_EQ(RecordCounts.sheetPileOptions, 1);
    EXPECT_EQ(SheetPileOption[1].segmentNo, 2);
    EXPECT_EQ(DWallOption[1].segmentNo, 2);
    EXPECT_EQ(DesignWallSegment[2].sizeName, "DWALL-size");
  }
}

TEST_F(ClpboardTest, SegmentWithoutFamilyCopiesNoOptionRecord) {
  TextRowList list("ViewDVwall", 5);
  Segments(list, {"사용자", "DWALL"});
  RecordCounts.dwallOptions = 1;
  DWallOption[1].segmentNo = 2;
  // A kind with no family copies the segment without any option record. The DWALL record still
  // renumbers from 2 to 3 because its segment moved down.
  CopyDVwallRow(list, 1);
  EXPECT_EQ(RecordCounts.designWalls, 3);
  EXPECT_EQ(RecordCounts.dwallOptions, 1);
  EXPECT_EQ(DWallOption[1].segmentNo, 3);
  EXPECT_TRUE(log.Boxes().empty());
}

// A recognised kind maps to a two-letter upper-case code from its start, whatever its case, so
// "cip" gives "CI". "H-PILE", a single letter and unknown kinds give an empty string, which the
// segment copy treats as having no option family.
TEST(WallFamilyOfKind, Letters) {
  EXPECT_EQ(WallFamilyOfKind("HPILE"), "HP");
  EXPECT_EQ(WallFamilyOfKind("SPU(합성1매건너)"), "SP");
  EXPECT_EQ(WallFamilyOfKind("cip"), "CI");
  EXPECT_EQ(WallFamilyOfKind("SCW"), "SC");
  EXPECT_EQ(WallFamilyOfKind("DWALL"), "DW");
  EXPECT_EQ(WallFamilyOfKind("H-PILE"), "");
  EXPECT_EQ(WallFamilyOfKind("사용자"), "");
  EXPECT_EQ(WallFamilyOfKind("D"), "");
}

}  // namespace
}  // namespace kadon
