// The derivation of the design data from the model, without the window.
#include "main/design/designderive.h"

#include <gtest/gtest.h>

#include "main/model/designdata.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "platform/core/gccwarnings.h"
#include "tests/main/model/modeltest.h"

namespace kadon {
namespace {

// The member library, record counts, section flags and design arrays are shared globals, so each
// test first resets all of them.
class Derive : public ::testing::Test {
protected:
  void SetUp() override {
    ClearMemberLibrary();
    RecordCounts = {};
    DesignSectionFlags = {};
    DeleteDesignData();
  }
  void TearDown() override { ClearMemberLibrary(); }
  // The first test checks log_.Boxes() to confirm that derivation raised no box.
  test::MessageLog log_;
};

// GCC 12 places a false positive (gccwarnings.h) of the names built below at
// the test's closing brace: the whole test is spared it.
KADON_GCC12_RESTRICT_OFF
TEST_F(Derive, StrutKindWithoutAWaleKindGivesAnEmptyWaleMember) {
  // Each of the four strut kinds has one size, and the sizes differ only in their second value,
  // 0.01·k. The strut record's 0.04 therefore matches kind 4's "S4" and no other.
  for (int k = 1; k <= 4; ++k) {
    MemberLibrary.StrutKinds[k].KindName = "K" + std::to_string(k);
    MemberLibrary.StrutKinds[k].SizeCount = 1;
    MemberLibrary.StrutKinds[k].Sizes[1] = {"S" + std::to_string(k), {0, 0.01f * k, 1, 2, 0, 3, 4}};
  }
  MemberLibrary.WaleKinds[1].KindName = "W1";
  // The only wale kind lists "S1" and no "S4". The wale derived from the strut therefore finds no
  // kind: its indices and area stay 0, while the strut's depth 6 and size name "S4" carry over.
  MemberLibrary.WaleKinds[1].Sizes[1] = {"S1", {0, 0.5f}};
  RecordCounts.struts = 1;
  StrutData[1] = {1, 6, 4, 1, 0.04f};
  DeriveDesignFromModel();
  ASSERT_EQ(RecordCounts.designStruts, 1);
  ASSERT_EQ(RecordCounts.designWales, 1);
  EXPECT_EQ(DesignWale[1].kindIndex, 0);
  EXPECT_EQ(DesignWale[1].sizeIndex, 0);
  EXPECT_EQ(DesignWale[1].area, 0.0f);
  EXPECT_EQ(DesignWale[1].depth, 6.0f);
  EXPECT_EQ(DesignWale[1].sizeName, "S4");
  EXPECT_TRUE(log_.Boxes().empty());
}
KADON_GCC12_RESTRICT_ON

TEST_F(Derive, SizeListedUnderTwoKindsTakesTheLowerKind) {
  // Both kinds list SPX and SPII with identical values, so a match is ambiguous. The search must
  // settle on the lower kind, index 1.
  for (int k = 1; k <= 2; ++k) {
    MemberLibrary.WallKinds[k].KindName = k == 1 ? "SPU(A)" : "SPU(B)";
    MemberLibrary.WallKinds[k].SizeCount = 2;
    MemberLibrary.WallKinds[k].Sizes[1] = {"SPX", {0, 0.02f, 0.001f, 0.005f}};
    MemberLibrary.WallKinds[k].Sizes[2] = {"SPII", {0, 0.03f, 0.002f, 0.00134f}};
  }
  RecordCounts.designWalls = 1;
  // The segment names SPII with Z 0.00134, which matches size 2 in both kinds.
  DesignWallSegment[1] = {1, 0, 5, "SPII", 0, 0, 0, 0, 0, 0.00134f, ""};
  DesignSectionFlags.wallDesign = -1;
  SearchDesignMembers();
  EXPECT_EQ(DesignWallSegment[1].kindIndex, 1);
  EXPECT_EQ(DesignWallSegment[1].sizeIndex, 2);
  // The same name with another Z is no match.
  DesignWallSegment[1].sectionModulus = 0.00135f;
  // With Z at 0.00135 the name alone matches nothing in either kind, so kindIndex drops back to 0.
  SearchDesignMembers();
  EXPECT_EQ(DesignWallSegment[1].kindIndex, 0);
}

TEST_F(Derive, StaleValuesOfAnEarlierFileDoNotSurvive) {
  MemberLibrary.StrutKinds[1].KindName = "HBEAM";
  MemberLibrary.StrutKinds[1].SizeCount = 1;
  MemberLibrary.StrutKinds[1].Sizes[1] = {"H", {0, 0.01f, 1, 2, 0, 3, 4}};
  // These values are left over from an earlier load. Derivation must reset them to 0 rather than
  // keep 45 and 8 for the new strut.
  DesignStrut[1].cornerAngle = 45;
  DesignStrut[1].minBolts = 8;
  RecordCounts.struts = 1;
  StrutData[1] = {1, 6, 1, 1, 0.01f};
  DeriveDesignFromModel();
  ASSERT_EQ(RecordCounts.designStruts, 1);
  EXPECT_EQ(DesignStrut[1].cornerAngle, 0.0f);
  EXPECT_EQ(DesignStrut[1].minBolts, 0.0f);
}

}  // namespace
}  // namespace kadon
