// Identification of the library member of wall, strut and anchor rows.
#include "main/model/memberident.h"

#include <gtest/gtest.h>

#include "main/model/memberlib.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

// Writes the size's name, its area into property 1 and its inertia into property 2. It raises
// SizeCount to s only when s is higher, so a size set past a gap (size 4 after size 2) still
// counts, and a later call with a lower s never lowers the count.
void SetSize(MemberLibraryKind& kind, int s, const std::string& name, float area, float inertia) {
  kind.Sizes[s].SizeName = name;
  kind.Sizes[s].Properties[1] = area;
  kind.Sizes[s].Properties[2] = inertia;
  if (kind.SizeCount < s) kind.SizeCount = static_cast<int16_t>(s);
}

// Wall kind 1 "HPILE": sizes 101/10, 200/20, 0 (end), 300/30 behind the
// end; kind 2 "TWIN": 200/20 again; kind 3 "DWALL": "DW-D600" 500/0.04.
// Strut kind 1: 50, 1000. Anchor kind 1: 0.001.
class IdentifyTest : public ::testing::Test {
protected:
  // Builds a small library on a cleared global one, so each case sees only these kinds. Sizes and
  // kinds start at 1. Kind 1 size 3 is never written, so it keeps whatever ClearMemberLibrary left
  // there.
  void SetUp() override {
    ClearMemberLibrary();
    auto& w = MemberLibrary.WallKinds;
    w[1].KindName = "HPILE";
    SetSize(w[1], 1, "H-1", 101, 10);
    SetSize(w[1], 2, "H-2", 200, 20);
    SetSize(w[1], 4, "H-4", 300, 30);  // behind a size of area 0: never reached
    w[2].KindName = "TWIN";
    SetSize(w[2], 1, "T-1", 200, 20);
    w[3].KindName = "DWALL";
    SetSize(w[3], 1, "DW-D600", 500, 0.04f);
    MemberLibrary.StrutKinds[1].KindName = 'H';
    SetSize(MemberLibrary.StrutKinds[1], 1, "H-S1", 50, 0);
    SetSize(MemberLibrary.StrutKinds[1], 2, "H-S2", 1000, 0);
    MemberLibrary.AnchorKinds[1].KindName = "PC";
    SetSize(MemberLibrary.AnchorKinds[1], 1, "12.7mm", 0.001f, 0);
  }
  // Clearing again after each test keeps this library out of other suites that read the global
  // MemberLibrary.
  void TearDown() override { ClearMemberLibrary(); }
};

// One wall row's area and inertia, with the kind and size indexes expected after identification; 0
// and 0 mean no library size matched.
struct WallCase {
  const char* name;
  float area;
  float inertia;
  int kind;
  int size;
};

// The cases show a 1 % band on both values, measured against the smaller value. 100 against 101
// differs by 1, which is not below 1 % of 100, so it fails. 100.9 against 101 differs by 0.1, so
// it matches. An inertia of 20.4 against 20 is 2 % off, so that row fails although its area
// matches.
TEST_F(IdentifyTest, WallRows) {
  const WallCase cases[] = {
      {"equal to kind 1 size 2", 200, 20, 1, 2},
      {"lower kind wins over kind 2", 200.5f, 20.1f, 1, 2},
      {"100 against 101: 1 % of the smaller is not enough", 100, 10, 0, 0},
      {"100.9 against 101", 100.9f, 10, 1, 1},
      {"area matches, I 2 % off", 200, 20.4f, 0, 0},
      {"area 0", 0, 0, 0, 0},
      {"behind the size of area 0", 300, 30, 0, 0},
      {"DW size on area alone", 500, 0.02f, 3, 1},
  };
  for (const WallCase& c : cases) {
    RecordCounts.vwalls = 1;
    VWallData[1] = VWallRecord{};
    VWallData[1].depth = 10;
    // Both indexes start at 9, so an expected 0 proves that identification cleared them rather
    // than leaving them as they were.
    VWallData[1].kindIndex = 9;
    VWallData[1].sizeIndex = 9;
    VWallData[1].area = c.area;
    VWallData[1].inertia = c.inertia;
    IdentifyWallMembers();
    EXPECT_EQ(VWallData[1].kindIndex, c.kind) << c.name;
    EXPECT_EQ(VWallData[1].sizeIndex, c.size) << c.name;
  }
}

// Row 1 is identified as DW-D600 on area alone, and its efficiency is its inertia over the
// library's, 0.02 / 0.04 = 50 %. Row 2 matches H-2 exactly and gets 100. Row 3, with area 7,
// matches no size and keeps 0. Efficiency is applied after identification here.
TEST_F(IdentifyTest, EfficiencyOfADiaphragmWallAndOfAMatchedSize) {
  RecordCounts.vwalls = 3;
  VWallData[1] = VWallRecord{};
  VWallData[1].depth = 5;
  VWallData[1].area = 500;
  VWallData[1].inertia = 0.02f;
  VWallData[2] = VWallData[1];
  VWallData[2].area = 200;
  VWallData[2].inertia = 20;
  VWallData[3] = VWallData[1];
  VWallData[3].area = 7;  // user-defined
  IdentifyWallMembers();
  ApplyWallEfficiency();
  EXPECT_FLOAT_EQ(VWallData[1].efficiency, 50);
  EXPECT_FLOAT_EQ(VWallData[2].efficiency, 100);
  EXPECT_EQ(VWallData[3].efficiency, 0);
  // A set efficiency is kept.
  VWallData[1].efficiency = 80;
  ApplyWallEfficiency();
  EXPECT_EQ(VWallData[1].efficiency, 80);
}

// Row 1's area of 1000.9 is 0.9 from 1000, below 0.1 % of 1000 = 1, so it matches size 2. Row 3's
// area of 50 matches size 1 exactly. The areas array starts at index 1, so areas[0] is never read.
TEST_F(IdentifyTest, StrutsAndAnchorsMatchOnAreaWithinATenthOfAPercent) {
  RecordCounts.struts = 4;
  const float areas[] = {0, 1000.9f, 1001, 50, 50};
  for (int r = 1; r <= 4; ++r) {
    StrutData[r] = StrutRecord{};
    StrutData[r].depth = static_cast<float>(r);
    StrutData[r].area = areas[r];
  }
  // The scan stops at the first row with depth 0, so row 4 keeps kind 7 even though its area
  // matches size 1.
  StrutData[4].depth = 0;  // ends the scan: row 4 keeps what it had
  StrutData[4].kindIndex = 7;
  IdentifyWallMembers();
  EXPECT_EQ(StrutData[1].sizeIndex, 2);
  EXPECT_EQ(StrutData[2].sizeIndex, 0);  // 1 against 1 is not below 0.1 % of 1000
  EXPECT_EQ(StrutData[3].kindIndex, 1);
  EXPECT_EQ(StrutData[3].sizeIndex, 1);
  EXPECT_EQ(StrutData[4].kindIndex, 7);

  RecordCounts.anchors = 1;
  AnchorData[1] = AnchorRecord{};
  AnchorData[1].depth = 3;
  AnchorData[1].area = 0.001f;
  IdentifyWallMembers();
  EXPECT_EQ(AnchorData[1].kindIndex, 1);
  EXPECT_EQ(AnchorData[1].sizeIndex, 1);
}

}  // namespace
}  // namespace kadon
