// The design data and the design block of the analysis input file: the
// block's layout against hand-written files, the reader's dispatch and
// limits, and the table-wide operations.
#include "main/model/designdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "main/model/datfile.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "tests/main/model/modeltest.h"

namespace kadon {
namespace {

using test::MessageLog;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

const std::string kData = std::string(KADON_TEST_DATA) + "/model/";

// Directory of the hand-written input files; the tests compare saved output with these files byte
// for byte, so they must keep their CRLF line endings.
void Load(const std::string& path) {
  // Each Load first clears the model, step and design tables, so the records a test checks come
  // from the file read here. Fields and records that the deletes keep are covered by the reset
  // tests further down.
  DeleteModelData();
  DeleteStepData();
  DeleteDesignData();
  ReadFromDat(path);
}

class Design : public ::testing::Test {
protected:
  // ResetKdTables empties every table, including what the deletes keep. Without it, records and
  // flags left by one test would show up in the next test's saved design block.
  void SetUp() override { ResetKdTables(); }
  std::string Save(const std::string& name = "model.dat") {
    // Saves under the scratch directory (model.dat by default) and returns the raw bytes, so a
    // test can compare the whole file, line endings included.
    std::string path = dir_ / name;
    EXPECT_TRUE(DSaveToDat(path));
    return ReadBytes(path);
  }
  // The lines of the saved file from "DESIGN" on.
  std::vector<std::string> DesignLines() {
    std::vector<std::string> lines = test::CrlfLines(Save());
    // The block is found by the exact line "DESIGN". Index 0 of the result is that line and index
    // 1 the blank line that follows it, which is how the tests below index into it.
    auto it = std::find(lines.begin(), lines.end(), "DESIGN");
    return std::vector<std::string>(it, lines.end());
  }
  ScratchDir dir_;
  // Collects the message boxes that the reading and saving code raises. A test checks how many
  // there are and what their text holds.
  MessageLog log_;
};

TEST_F(Design, EveryMemberKindReadsAndWritesBackUnchanged) {
  const std::string path = kData + "design_full.dat";
  Load(path);
  // A complete, valid file raises no message box.
  EXPECT_TRUE(log_.Boxes().empty());
  const RecordCountTable& c = RecordCounts;
  EXPECT_EQ(c.designWalls, 5);
  EXPECT_EQ(c.hpileOptions, 1);
  EXPECT_EQ(c.sheetPileOptions, 1);
  EXPECT_EQ(c.cipOptions, 1);
  EXPECT_EQ(c.scwOptions, 1);
  EXPECT_EQ(c.dwallOptions, 1);
  EXPECT_EQ(c.designStruts, 2);
  EXPECT_EQ(c.designWales, 1);
  EXPECT_EQ(c.designTimbers, 1);
  EXPECT_EQ(c.designAnchors, 1);
  const DesignFlags& f = DesignSectionFlags;
  // After this file, all five section flags read -1. That is the same value DWallOption's
  // permanentCheck takes when the check is on, against 0 when it is off (see the next test).
  EXPECT_EQ(std::vector<int>({f.designBlock, f.wallDesign, f.strutDesign, f.anchorDesign,
                              f.waleOrTimberDesign}),
            std::vector<int>({-1, -1, -1, -1, -1}));

  // Every option record carries its segment's row.
  EXPECT_EQ(HPileOption[1].segmentNo, 1);
  // Option records point back to their segment by row. Segments are numbered in the order they are
  // read (HPILE 1, SHEET 2, CIP 3, SCW 4, D-WALL 5), so each single option record here points to a
  // different row.
  EXPECT_EQ(SheetPileOption[1].segmentNo, 2);
  EXPECT_EQ(CipOption[1].segmentNo, 3);
  EXPECT_EQ(ScwOption[1].segmentNo, 4);
  EXPECT_EQ(DWallOption[1].segmentNo, 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(DesignWallSegment[i].segmentNo, i);

  EXPECT_EQ(DesignWallSegment[2].sizeName, "SPIII-400x125x13.0");
  EXPECT_EQ(DesignWallSegment[2].webArea, 81.25f);
  EXPECT_EQ(HPileOption[1].unsupportedLength, 2.0f);
  EXPECT_EQ(SheetPileOption[1].bendingReduction, 0.9f);
  EXPECT_EQ(CipOption[1].rebarSpec, "D19");
  // The shear rebar spec is kept exactly as written, without the "D" that the main spec carries.
  // DefaultData also leaves a non-empty spec such as "19" alone.
  EXPECT_EQ(CipOption[1].shearRebarSpec, "19");
  EXPECT_EQ(CipOption[1].shearRebarSpacing, 0.2f);
  EXPECT_EQ(ScwOption[1].usedReduction, 0.95f);
  EXPECT_EQ(DWallOption[1].designMethod, 2);
  EXPECT_EQ(DWallOption[1].permanentCheck, -1);
  EXPECT_EQ(DWallOption[1].permanentStep, 5);
  EXPECT_EQ(DesignStrut[1].cornerAngle, 45.0f);
  EXPECT_EQ(DesignStrut[2].radiusY, 15.02f);
  EXPECT_EQ(DesignStrut[2].usedReduction, 0.9f);
  EXPECT_EQ(DesignWale[1].fixity, 1);
  EXPECT_EQ(DesignTimber[1].bottomDepth, 9.0f);
  // Friction is indexed by profile layer from 1. Layer 4 reads 0 because the file gives no pair
  // for it.
  EXPECT_EQ(DesignAnchor[1].friction[1], 5.0f);
  EXPECT_EQ(DesignAnchor[1].friction[2], 0.5f);
  EXPECT_EQ(DesignAnchor[1].friction[3], 20.0f);
  EXPECT_EQ(DesignAnchor[1].friction[4], 0.0f);
  EXPECT_EQ(DesignAnchor[1].setLoss, 0.5f);

  // Reading and saving again must reproduce the input file exactly.
  EXPECT_EQ(Save(), ReadBytes(path));
}

TEST_F(Design, DWallWithoutCheckAndEmptyStrutName) {
  const std::string path = kData + "design_dwall.dat";
  Load(path);
  // With the permanent check off, the field is 0 rather than -1, and no permanent step is set.
  EXPECT_EQ(DWallOption[1].permanentCheck, 0);
  EXPECT_EQ(DWallOption[1].designMethod, 1);
  // The D-wall size line has no Z value, so sectionModulus keeps its reset value of 0.
  EXPECT_EQ(DesignWallSegment[1].sectionModulus, 0.0f);  // DWSIZE carries no Z
  // "0" in the size name's place: the name is empty and the numbers stay in
  // their own fields.
  EXPECT_EQ(DesignStrut[1].sizeName, "");
  EXPECT_EQ(DesignStrut[1].inertia, 0.000204f);
  EXPECT_EQ(DesignStrut[1].sectionModulus, 0.00136f);
  EXPECT_EQ(DesignStrut[1].radiusX, 13.1f);
  EXPECT_EQ(DesignStrut[1].radiusY, 7.51f);
  std::vector<std::string> lines = DesignLines();
  // The written option line gives four values followed by blanks and no step number, which matches
  // the check being off.
  EXPECT_EQ(lines[5], "DWOPTION     1.25      1      280      1800     ");
  // An empty strut size name is written as "0", so it reads back as empty and the four numbers
  // stay in their own columns.
  EXPECT_EQ(lines[8], "STSIZE    0     .000204      .00136      13.1      7.51 ");
  EXPECT_EQ(Save(), ReadBytes(path));
}

TEST_F(Design, SegmentWithoutAFamilyFromItsNameTakesItsKindsFamily) {
  // Kind 1 is named HPILE and kind 2 CIP. Segment 1's name "X300" carries no family, so the
  // segment goes under its kind's keyword.
  MemberLibrary.WallKinds[1].KindName = "HPILE";
  MemberLibrary.WallKinds[2].KindName = "CIP";
  RecordCounts.designWalls = 2;
  DesignWallSegment[1] = {1, 0, 3, "X300", 1, 1, 0, 0, 0, 0.00136f, ""};
  // Segment 2's name, lower-case and with a leading blank, still yields the H-pile family. It is
  // written under HPILE even though its kind is CIP, and its name keeps the leading blank, which
  // is why the HPSIZE line below has five spaces instead of four.
  DesignWallSegment[2] = {2, 3, 8, " h-300x300x10x15", 2, 0, 0, 0, 0, 0.00136f, ""};
  RecordCounts.hpileOptions = 2;
  HPileOption[1] = {1, 1.5f, 0, 1};
  HPileOption[2] = {2, 2, 0, 1};
  const std::vector<std::string> expected = {
      "DESIGN", "",
      "HPILE     0      3 ",
      "HPSIZE    X300     .00136 ",
      "HPOPTION     1.5      0      1 ",
      "",
      "HPILE     3      8 ",
      "HPSIZE     h-300x300x10x15     .00136 ",
      "HPOPTION     2      0      1 ",
      "", "", "END"};
  EXPECT_EQ(DesignLines(), expected);
  // Empties the member library again so that the kind names set above do not carry into later
  // tests.
  ClearMemberLibrary();
}

// A segment whose family nothing gives (not its size name, not its kind,
// not a block it was read from): the box names its row, the design block
// stays as the file has it and the rest of the model is saved.
TEST_F(Design, SegmentOfNoFamilyLeavesTheFilesDesignBlockAndSavesTheModel) {
  const std::string path = dir_ / "model.dat";
  // The file already holds a design block, including a TIMBER member that the tables no longer
  // have. The save must leave this block exactly as the file has it.
  WriteBytes(path, "PROJECT  Old 1\r\n\r\nDESIGN\r\n\r\nHPILE     0      3 \r\n"
                   "HPSIZE    H-1     0 \r\n\r\nTIMBER     0      5 \r\n\r\n\r\nEND\r\n");
  ProjectData.name = "New 2";
  RecordCounts.designWalls = 2;
  DesignWallSegment[1] = {1, 0, 3, "H-1", 0, 0, 0, 0, 0, 0, ""};
  // "XX-1" yields no family, and this record has no kind or read block to fall back on, so the
  // design block cannot be written.
  DesignWallSegment[2] = {2, 3, 9, "XX-1", 0, 0, 0, 0, 0, 0, ""};
  RecordCounts.designTimbers = 0;
  EXPECT_TRUE(DSaveToDat(path));
  const std::vector<std::string> lines = test::CrlfLines(ReadBytes(path));
  // The model part is still rewritten: the new project name shows up even though the design block
  // was not saved.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "PROJECT    New 2"), lines.end())
      << ReadBytes(path);
  auto design = std::find(lines.begin(), lines.end(), "DESIGN");
  const std::vector<std::string> kept(design, lines.end());
  // Compared line for line with the old block, so the TIMBER line that is absent from the tables
  // proves the block was carried over rather than rebuilt.
  EXPECT_EQ(kept, (std::vector<std::string>{"DESIGN", "", "HPILE     0      3 ", "HPSIZE    H-1     0 ", "",
                                            "TIMBER     0      5 ", "", "END"}));
  // The save also leaves a backup file with the .bak extension beside the model file.
  EXPECT_TRUE(test::Exists(dir_ / "model.bak"));
  const auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Exactly one box is raised, and its text names row 2, the segment whose family could not be
  // found.
  EXPECT_NE(boxes[0].text.find("수직벽 구간 2"), std::string::npos);
}

// A user's own size name carries no family letters: the keyword it was
// read under gives the family, and it goes back under that keyword.
TEST_F(Design, OwnSizeNameKeepsTheFamilyOfItsKeyword) {
  const std::string path = dir_ / "own.dat";
  WriteBytes(path, "PROJECT  Own 2\r\n\r\nDESIGN\r\n\r\n"
                   "HPILE     0      3 \r\nHPSIZE    BH-600x300x12x25     .0052 \r\n"
                   "HPOPTION     1.5      0      1 \r\n\r\n"
                   "SHEET     3      9 \r\nSPSIZE    KSP-3     .0013      .01 \r\n\r\n"
                   "D-WALL     9      12 \r\nDWSIZE    벽체800 \r\n\r\n\r\nEND\r\n");
  Load(path);
  ASSERT_EQ(RecordCounts.designWalls, 3);
  // SegmentBlockFamily gives the family of the keyword each segment was read under: HPILE gives
  // "H-", SHEET gives "SP" and D-WALL gives "DW".
  EXPECT_EQ(SegmentBlockFamily(DesignWallSegment[1]), "H-");
  EXPECT_EQ(SegmentBlockFamily(DesignWallSegment[2]), "SP");
  EXPECT_EQ(SegmentBlockFamily(DesignWallSegment[3]), "DW");
  const std::vector<std::string> lines = DesignLines();
  ASSERT_GE(lines.size(), 7u);
  // The own name goes back under HPILE, in the same columns as in the input.
  EXPECT_EQ(lines[2], "HPILE     0      3 ");
  EXPECT_EQ(lines[3], "HPSIZE    BH-600x300x12x25     .0052 ");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SHEET     3      9 "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "DWSIZE    벽체800"), lines.end());
  // Own names with no family letters raise no box, because the keyword supplies the family.
  EXPECT_TRUE(log_.Boxes().empty());
}

TEST_F(Design, WalesOrTimberAloneKeepTheirBlock) {
  RecordCounts.designWales = 1;
  // A wale with no wall segment or strut still makes the save write a DESIGN block holding only
  // that wale.
  DesignWale[1] = {1, 8, 0, 0, 0.00136f, "H-300", 0.01198f, 0.0002f, 1.5f, 2, 2, 1};
  const std::vector<std::string> wale = {
      "DESIGN", "",
      "DWALE     8 ",
      "WASIZE    H-300     .01198      .0002      .00136 ",
      "WAOPTION     1.5      2      2      1 ",
      "", "", "END"};
  EXPECT_EQ(DesignLines(), wale);
  RecordCounts.designWales = 0;
  RecordCounts.designTimbers = 1;
  // The timber case is the same: with the wale count set back to 0, only the TIMBER member and its
  // option line are written.
  DesignTimber[1] = {1, 0, 5, 135, 10.5f, 0.3f, 15};
  const std::vector<std::string> timber = {
      "DESIGN", "",
      "TIMBER     0      5 ",
      "TIOPTION     135      10.5      .3      15 ",
      "", "", "END"};
  EXPECT_EQ(DesignLines(), timber);
  // Reads back the model.dat that the last DesignLines call wrote. The second option value, 10.5,
  // lands in allowShear.
  Load(dir_ / "model.dat");
  EXPECT_EQ(RecordCounts.designTimbers, 1);
  EXPECT_EQ(DesignTimber[1].allowShear, 10.5f);
}

TEST_F(Design, BlockWithoutMembersHandsBackItsFirstLine) {
  const std::string path = dir_ / "m.dat";
  // The DESIGN block holds only blank lines before DIVISION.
  WriteBytes(path, "DESIGN\r\n\r\n\r\nDIVISION 2\r\nEND\r\n");
  Load(path);
  // The first non-member line is handed back to the model reader, so DIVISION is still read.
  EXPECT_EQ(ProjectData.division, 2.0f);
  const DesignFlags& f = DesignSectionFlags;
  // The block flag is set by the DESIGN line alone; the per-member flags stay 0 because no members
  // were read.
  EXPECT_EQ(f.designBlock, -1);
  EXPECT_EQ(f.wallDesign, 0);
  EXPECT_EQ(f.strutDesign, 0);
  EXPECT_EQ(f.anchorDesign, 0);
  EXPECT_EQ(f.waleOrTimberDesign, 0);
}

// The lines after the last member are its own up to the next model record
// or STEP line, which every reader of the file takes as such.
TEST_F(Design, LinesAfterTheLastMemberAreItsOwn) {
  const std::string path = dir_ / "m.dat";
  // END and the lines after it do not stop the model reader. DIVISION and STEP that come after END
  // are still picked up.
  WriteBytes(path, "DESIGN\r\nTIMBER 1 2\r\nEND\r\nDIVISION 7\r\nSTEP 1 late\r\n");
  Load(path);
  EXPECT_EQ(RecordCounts.designTimbers, 1);
  EXPECT_EQ(ProjectData.division, 7.0f);
  EXPECT_EQ(RecordCounts.steps, 1);
}

TEST_F(Design, EqualDepthsAndZeroDepthsKeepTheResetValues) {
  const std::string path = dir_ / "m.dat";
  WriteBytes(path,
             "DESIGN\r\nSHEET 4 4\r\nSCW 5 5\r\nHPILE 6 6\r\nDSTRUT 0\r\nDWALE 0\r\n"
             "TIMBER 3 0\r\nDANCHOR 0\r\nD-WALL 1 2\r\nDWOPTION 1.25 1 280 abc\r\n");
  Load(path);
  // SHEET 4 4 and SCW 5 5 have equal top and bottom depths, so those depths keep their reset value
  // of 0.
  EXPECT_EQ(DesignWallSegment[1].topDepth, 0.0f);
  EXPECT_EQ(DesignWallSegment[2].bottomDepth, 0.0f);
  // HPILE 6 6 is the third segment, and unlike the other two it keeps 6 as its top depth.
  EXPECT_EQ(DesignWallSegment[3].topDepth, 6.0f);  // an H-pile takes equal depths
  EXPECT_EQ(RecordCounts.designStruts, 1);
  // A strut at depth 0 is still counted; its depth simply stays 0.
  EXPECT_EQ(DesignStrut[1].depth, 0.0f);
  EXPECT_EQ(RecordCounts.designWales, 1);
  EXPECT_EQ(DesignTimber[1].topDepth, 0.0f);
  EXPECT_EQ(RecordCounts.designAnchors, 1);
  // A word for the rebar strength reads as 0; no step leaves the check off.
  EXPECT_EQ(DWallOption[1].rebarStrength, 0.0f);
  EXPECT_EQ(DWallOption[1].permanentCheck, 0);
  // D-WALL 1 2 is the fourth segment read, after SHEET, SCW and HPILE, so its option record points
  // to row 4.
  EXPECT_EQ(DWallOption[1].segmentNo, 4);
}

TEST_F(Design, AReadStartsFromNothing) {
  Load(kData + "design_full.dat");
  // The second file has no wales. Everything the first read set must be gone, or the save would
  // differ from the expected file.
  Load(kData + "design_partial.dat");
  EXPECT_EQ(Save(), ReadBytes(kData + "design_partial.expected.dat"));
  EXPECT_EQ(RecordCounts.designWales, 0);
  EXPECT_EQ(DesignSectionFlags.waleOrTimberDesign, 0);
  EXPECT_EQ(DesignWale[1].sizeName, "");
  // The permanent step that the first file set to 5 is back to 0.
  EXPECT_EQ(DWallOption[1].permanentStep, 0);
}

TEST_F(Design, FrictionPairsEndAtLayerZeroAndAtTheProfile) {
  const std::string path = dir_ / "m.dat";
  // The profile has three layers. Anchor 1's pairs are (1,5), (0,7), (3,9); anchor 2's are (1,5),
  // (2,6), (3,7), (4,8).
  WriteBytes(path,
             "PROFILE 1 3 1 1\r\n 2 6 1 1\r\n 3 9 1 1\r\n\r\n"
             "DESIGN\r\nDANCHOR 5\r\nANTAU 1 5 0 7 3 9\r\n"
             "DANCHOR 6\r\nANTAU 1 5 2 6 3 7 4 8\r\n");
  Load(path);
  ASSERT_EQ(RecordCounts.designAnchors, 2);
  EXPECT_EQ(DesignAnchor[1].friction[1], 5.0f);
  EXPECT_EQ(DesignAnchor[1].friction[2], 0.0f);  // layer number 0 ends the pairs
  // The pair (3,9) comes after the layer-0 pair, so it is not read and layer 3 stays 0.
  EXPECT_EQ(DesignAnchor[1].friction[3], 0.0f);
  EXPECT_EQ(DesignAnchor[2].friction[3], 7.0f);
  // Layer 4 is past the three profile layers, so its value 8 is dropped.
  EXPECT_EQ(DesignAnchor[2].friction[4], 0.0f);  // beyond the three layers
}

TEST_F(Design, FrictionHoldsEveryProfileLayer) {
  // Twelve layers: pairs beyond the tenth are read and written back.
  std::string text;
  for (int k = 1; k <= 12; ++k) {
    // Builds twelve profile layers, numbered k at depth k. The ANTAU line then gives layer k the
    // friction k*10.
    text += (k == 1 ? "PROFILE " : "        ") + std::to_string(k) + " " + std::to_string(k) +
            " 1 1\r\n";
  }
  text += "\r\nDESIGN\r\nDANCHOR 5\r\nANTAU";
  for (int k = 1; k <= 12; ++k) text += "  " + std::to_string(k) + "  " + std::to_string(k * 10);
  text += "\r\n";
  const std::string path = dir_ / "m.dat";
  WriteBytes(path, text);
  Load(path);
  ASSERT_EQ(RecordCounts.profiles, 12);
  EXPECT_EQ(DesignAnchor[1].friction[11], 110.0f);
  EXPECT_EQ(DesignAnchor[1].friction[12], 120.0f);
  std::vector<std::string> lines = DesignLines();
  auto antau = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("ANTAU", 0) == 0; });
  ASSERT_NE(antau, lines.end());
  // Written pairs use three blanks before each layer and each value, and all twelve pairs are
  // written.
  EXPECT_EQ(*antau,
            "ANTAU   1   10   2   20   3   30   4   40   5   50   6   60   7   70   8   80"
            "   9   90   10   100   11   110   12   120");
}

TEST_F(Design, CapacitiesGiveOneMessageAndReadingGoesOn) {
  std::string text = "DESIGN\r\n";
  // Six CIP segments, each followed by its size line, then 41 struts. CIP options hold 3 and
  // struts hold 40, so both tables overflow.
  for (int i = 1; i <= 6; ++i) {
    text += "CIP " + std::to_string(i) + " " + std::to_string(i + 1) + "\r\n";
    text += "CISIZE CIP-D" + std::to_string(i) + "\r\n";
  }
  for (int i = 1; i <= 41; ++i) text += "DSTRUT " + std::to_string(i) + "\r\nSTSIZE S" +
                                        std::to_string(i) + "\r\n";
  text += "HPILE 1 2\r\nHPSIZE H-1\r\nDWALE 3\r\nDANCHOR 4\r\n";
  const std::string path = dir_ / "m.dat";
  WriteBytes(path, text);
  Load(path);
  auto boxes = log_.Boxes();
  // Each overflowing table raises one box: one for the three CIPs that did not fit, and one for
  // the 41st strut.
  ASSERT_EQ(boxes.size(), 2u);  // one for the 4th to 6th CIP, one for the 41st strut
  EXPECT_NE(boxes[0].text.find("CIP"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find('3'), std::string::npos);
  EXPECT_NE(boxes[1].text.find("40"), std::string::npos) << boxes[1].text;
  // Only the first three CIPs are stored, and the overflowing ones are not counted as segments
  // either. That is why the H-pile that follows becomes segment 4.
  EXPECT_EQ(RecordCounts.cipOptions, 3);
  EXPECT_EQ(RecordCounts.designStruts, 40);
  EXPECT_EQ(DesignStrut[40].sizeName, "S40");
  // The H-pile is the 4th segment; the wale and anchor after the overflows
  // are read.
  EXPECT_EQ(RecordCounts.designWalls, 4);
  EXPECT_EQ(DesignWallSegment[4].sizeName, "H-1");
  EXPECT_EQ(RecordCounts.designWales, 1);
  EXPECT_EQ(RecordCounts.designAnchors, 1);
  EXPECT_EQ(DesignAnchor[1].depth, 4.0f);
}

TEST_F(Design, SixthSegmentIsPassedOver) {
  std::string text = "DESIGN\r\n";
  // Six segments, while segments hold 5. The sixth, an HPILE, is passed over.
  const char* kinds[] = {"HPILE", "SHEET", "CIP", "SCW", "D-WALL", "HPILE"};
  for (int i = 0; i < 6; ++i) text += std::string(kinds[i]) + " " + std::to_string(i) + " 9\r\n";
  text += "HPSIZE H-6\r\nDSTRUT 2\r\n";
  const std::string path = dir_ / "m.dat";
  WriteBytes(path, text);
  Load(path);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The single box mentions the capacity, 5.
  EXPECT_NE(boxes[0].text.find('5'), std::string::npos) << boxes[0].text;
  EXPECT_EQ(RecordCounts.designWalls, 5);
  // The overflowing HPILE gets no option record; only the first HPILE's is counted.
  EXPECT_EQ(RecordCounts.hpileOptions, 1);
  EXPECT_EQ(DesignWallSegment[1].sizeName, "");  // the 6th's size line went with it
  // The DSTRUT after the skipped segment is still read.
  EXPECT_EQ(RecordCounts.designStruts, 1);
}

// ---------------------------------------------------------------------------
// Table-wide operations

TEST_F(Design, OperationsOnEmptyTablesChangeNothing) {
  // The counts are all 0 after SetUp. The two table-wide operations work only on records within
  // the counts, so these values in record 1 survive both calls.
  HPileOption[1].increaseFactor = 0;
  DesignWale[1].fixity = 0;
  CipOption[1].rebarSpec = "0";
  DesignStrut[1].sizeName = "kept";
  DefaultData();
  DeleteDesignData();
  EXPECT_EQ(HPileOption[1].increaseFactor, 0.0f);
  EXPECT_EQ(DesignWale[1].fixity, 0);
  EXPECT_EQ(CipOption[1].rebarSpec, "0");
  EXPECT_EQ(DesignStrut[1].sizeName, "kept");
}

TEST_F(Design, DefaultsFillOnlyZeros) {
  RecordCounts.hpileOptions = 1;
  RecordCounts.sheetPileOptions = 1;
  RecordCounts.cipOptions = 2;
  RecordCounts.designWales = 2;
  RecordCounts.designAnchors = 1;
  RecordCounts.dwallOptions = 1;
  // Each table has one record in use. Zero fields are filled with defaults, while nonzero ones
  // such as 2, 900 and 0.8 stay as set.
  HPileOption[1] = {1, 0, 0, 0};
  SheetPileOption[1] = {1, 2, 0, 900, 0, 0.8f, 1};
  // For rebar specs, both "0" and an empty string count as unset and become "D19"; "19" and "D22"
  // stay.
  CipOption[1].rebarSpec = "0";
  CipOption[1].shearRebarSpec = "";
  CipOption[2].rebarSpec = "19";
  CipOption[2].shearRebarSpec = "D22";
  DesignWale[1].fixity = 0;
  DesignWale[2].fixity = 1;
  DesignAnchor[1].setLoss = 0;
  DefaultData();
  EXPECT_EQ(HPileOption[1].increaseFactor, 1.5f);
  // Not every zero field gets a default: unsupportedLength and setLoss stay 0.
  EXPECT_EQ(HPileOption[1].unsupportedLength, 0.0f);
  EXPECT_EQ(HPileOption[1].usedReduction, 1.0f);
  EXPECT_EQ(SheetPileOption[1].increaseFactor, 2.0f);
  EXPECT_EQ(SheetPileOption[1].allowCompression, 1800.0f);
  EXPECT_EQ(SheetPileOption[1].allowShear, 900.0f);
  EXPECT_EQ(SheetPileOption[1].bendingReduction, 1.0f);
  EXPECT_EQ(SheetPileOption[1].shearReduction, 0.8f);
  EXPECT_EQ(CipOption[1].rebarSpec, "D19");
  EXPECT_EQ(CipOption[1].shearRebarSpec, "D19");
  EXPECT_EQ(CipOption[1].concreteStrength, 180.0f);
  EXPECT_EQ(CipOption[2].rebarSpec, "19");
  EXPECT_EQ(CipOption[2].shearRebarSpec, "D22");
  // Wale fixity 0 becomes 2, while a fixity of 1 is kept.
  EXPECT_EQ(DesignWale[1].fixity, 2);
  EXPECT_EQ(DesignWale[2].fixity, 1);
  EXPECT_EQ(DesignAnchor[1].minAxialForce, 33.0f);
  EXPECT_EQ(DesignAnchor[1].setLoss, 0.0f);
  EXPECT_EQ(DWallOption[1].temporaryFactor, 1.25f);
  EXPECT_EQ(DWallOption[1].permanentFactor, 1.0f);
  EXPECT_EQ(DWallOption[1].rebarStrength, 1800.0f);
}

TEST_F(Design, DeleteResetsRecordsInUseAndLeavesTheKeptFields) {
  Load(kData + "design_full.dat");
  // Both the area and the raker angle are among the fields that the delete leaves alone.
  DesignWallSegment[1].area = 0.01198f;
  DesignStrut[1].rakerAngle = 12;
  // Record 3 lies beyond the two struts in use, so the delete never reaches it.
  DesignStrut[3].sizeName = "behind the count";
  DeleteDesignData();
  EXPECT_EQ(RecordCounts.designWalls, 0);
  EXPECT_EQ(RecordCounts.designAnchors, 0);
  EXPECT_EQ(DesignWallSegment[1].sizeName, "");
  EXPECT_EQ(DesignWallSegment[1].area, 0.01198f);
  // Deleted records are not zero-filled throughout: HPile usedReduction reads 1.0, CIP rebarSpec
  // reads "0" and DWallOption permanentFactor reads 1.8.
  EXPECT_EQ(HPileOption[1].increaseFactor, 0.0f);
  EXPECT_EQ(HPileOption[1].usedReduction, 1.0f);
  EXPECT_EQ(CipOption[1].rebarSpec, "0");
  EXPECT_EQ(DWallOption[1].temporaryFactor, 0.0f);
  EXPECT_EQ(DWallOption[1].permanentFactor, 1.8f);
  EXPECT_EQ(DWallOption[1].permanentStep, 5);
  EXPECT_EQ(DesignStrut[1].rakerAngle, 12.0f);
  EXPECT_EQ(DesignStrut[1].sizeName, "");
  EXPECT_EQ(DesignStrut[3].sizeName, "behind the count");
  // Friction values read from the file are cleared again.
  EXPECT_EQ(DesignAnchor[1].friction[2], 0.0f);
}

// What the deletes keep (fields, records behind the counts, the design
// flags) a fresh start must not inherit: the reset empties all of kd's
// tables, model and design alike.
TEST_F(Design, TheResetEmptiesWhatTheDeletesKeep) {
  Load(kData + "design_full.dat");
  // These preconditions make sure the model and design flags have something for the reset to
  // clear.
  ASSERT_GT(RecordCounts.struts, 0);
  ASSERT_NE(DesignSectionFlags.designBlock, 0);
  DesignWallSegment[1].area = 0.01198f;
  // Values at the last index of each capacity sit behind every count, where the deletes do not
  // reach.
  DesignStrut[kDesignStrutCapacity].sizeName = "behind the count";
  HPileOption[kWallOptionCapacity].increaseFactor = 1.5f;
  WallData[kInnerWallCapacity].thickness = 0.3f;
  StepData[kStepCapacity].number = 9;
  KeptModelLines = {{ModelRecord::Project, 0, "UNIT SI"}};
  DeleteModelData();
  DeleteStepData();
  DeleteDesignData();
  // The delete has kept the area, so the reset below is the only thing that clears it.
  ASSERT_EQ(DesignWallSegment[1].area, 0.01198f);
  ResetKdTables();
  const RecordCountTable none{};
  // Compares against a value-initialised table, so every count must be 0.
  EXPECT_EQ(std::memcmp(&RecordCounts, &none, sizeof none), 0);
  EXPECT_EQ(ProjectData.name, "");
  EXPECT_TRUE(KeptModelLines.empty());
  EXPECT_EQ(StrutData[1].depth, 0.0f);
  EXPECT_EQ(WallData[kInnerWallCapacity].thickness, 0.0f);
  EXPECT_EQ(StepData[kStepCapacity].number, 0);
  EXPECT_EQ(DesignWallSegment[1].area, 0.0f);
  EXPECT_EQ(HPileOption[kWallOptionCapacity].increaseFactor, 0.0f);
  EXPECT_EQ(DesignStrut[kDesignStrutCapacity].sizeName, "");
  EXPECT_EQ(DesignSectionFlags.designBlock, 0);
}

TEST_F(Design, StrutsTakeTheRakerAngleOfTheFirstStrutAtTheirDepth) {
  // Struts 2 and 3 share depth 5 but have different angles, 30 and 40.
  RecordCounts.struts = 3;
  StrutData[1].depth = 1.5f;
  StrutData[1].rakerAngle = 10;
  StrutData[2].depth = 5;
  StrutData[2].rakerAngle = 30;
  StrutData[3].depth = 5;
  StrutData[3].rakerAngle = 40;
  RecordCounts.designStruts = 3;
  DesignStrut[1].depth = 5;
  DesignStrut[2].depth = 5.0001f;
  DesignStrut[2].rakerAngle = 12;
  DesignStrut[3].depth = 1.5f;
  PrepareStrutsForSave();
  // The first strut at depth 5 is strut 2, so the design strut takes 30, not 40.
  EXPECT_EQ(DesignStrut[1].rakerAngle, 30.0f);
  // Depth 5.0001 matches no strut, so the design strut keeps its own angle of 12.
  EXPECT_EQ(DesignStrut[2].rakerAngle, 12.0f);
  // Depth 1.5 matches strut 1, which gives the angle 10.
  EXPECT_EQ(DesignStrut[3].rakerAngle, 10.0f);
}

}  // namespace
}  // namespace kadon
