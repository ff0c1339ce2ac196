// The viewer's model and step records as read from t1 and its variants.
#include "viewer/graphicresult.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/textfile.h"
#include "tests/viewer/viewertest.h"
#include "viewer/stepblocks.h"

namespace kadon {
namespace {

using test::ReplaceOnce;
using test::ScratchDir;
using test::ViewerFixture;
using test::WriteBytes;

// The model and block 1 of `kd2`, read as the viewer reads them: the file
// judged and cut (SplitStepBlocks), or, with `judged` false, block 1 cut by
// hand (from its head word to the next head line) for the readers alone.
struct Read {
  explicit Read(const std::string& kd2, bool judged = true) {
    WriteBytes(dir / "t.kd2", kd2);
    StepBlocks blocks;
    std::string_view chunk;
    if (judged) {
      ok = SplitStepBlocks(dir / "t.kd2", 5, blocks, failure) && blocks.StepBound >= 1;
      if (ok) chunk = blocks.StepChunks[1];
    } else {
      const size_t head = kd2.find("STEP   1 ") + 4;
      byHand = kd2.substr(head, kd2.find("STEP   -1000") - head);
      chunk = byHand;
      ok = true;
    }
    ok = ok && ReadGraphicModel(dir / "t.kd2", records, failure) &&
         WriteOneStepFile(dir / "t.kdx2", chunk, failure) && ReadOneStepFile(dir / "t.kdx2", records, failure);
  }
  std::string byHand;
  ScratchDir dir;
  ViewerRecords records;
  std::string failure;
  bool ok = false;
};

TEST(GraphicResult, ModelAndStepRecordsOfT1) {
  Read t(ViewerFixture("t1.kd2"));
  ASSERT_TRUE(t.ok) << t.failure;
  const ViewerRecords& r = t.records;
  EXPECT_EQ(r.ProjectTitle, "TEST WALL");
  EXPECT_EQ(r.NodeCount, 5);
  EXPECT_EQ(r.ProfileTops, (std::vector<float>{0, 0, 4}));
  const float depths[] = {0, 2.5f, 5, 7.5f, 10};
  const int kinds[] = {1, 1, 0, 1, 1};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(r.NodeValues[k].Depth, depths[k - 1]) << k;
    EXPECT_EQ(r.NodeValues[k].Kind, kinds[k - 1]) << k;
  }
  EXPECT_EQ(r.StrutStates[1].Depth, 2.5f);
  EXPECT_EQ(r.AnchorStates[1].Depth, 5);
  EXPECT_EQ(r.AnchorStates[1].Angle, 30);

  EXPECT_EQ(r.StepNumber, 1);
  EXPECT_EQ(r.StepName, "CUT TO 3M");
  EXPECT_EQ(r.StepDepth, 3);
  EXPECT_EQ(r.WaterLevels[1].WallSide, 8);
  EXPECT_EQ(r.WaterLevels[1].ExcavationSide, 9);
  EXPECT_EQ(r.StepValue4, 0);
  EXPECT_EQ(r.StepValue5, -1);
  EXPECT_EQ(r.NodeValues[2].Displacement, 0.002f);
  EXPECT_EQ(r.NodePressures[2], 1);
  EXPECT_EQ(r.NodePressures[4], 4);
  EXPECT_EQ(r.ElementForces[2].ShearEnd1, 0.8f);
  EXPECT_EQ(r.ElementForces[2].ShearEnd2, -2);
  EXPECT_EQ(r.ElementForces[2].MomentEnd1, -0.5f);
  EXPECT_EQ(r.ElementForces[2].MomentEnd2, -2.5f);
  EXPECT_EQ(r.StrutStates[1].Force, 25.5f);
  EXPECT_EQ(r.StrutStates[1].Active, 1);
  EXPECT_EQ(r.AnchorStates[1].Force, 12.5f);
  EXPECT_EQ(r.AnchorStates[1].Active, 1);
  EXPECT_EQ(r.StepIterations, 3);
  EXPECT_EQ(r.StepMaxError, 0.005f);
  EXPECT_EQ(r.StepMessage, "\r\n\r\n");
}

// A step name is cut where it is read to 255 CP949 bytes, never inside a
// Hangul character (which takes 2); a name within that stays whole.
TEST(GraphicResult, AStepNameIsCutToTheShownWidth) {
  struct Case {
    std::string name;
    std::string read;
  };
  const std::string hangul(127, 'x');  // 127 bytes, then Hangul syllables
  std::string many;
  for (int i = 0; i < 70; ++i) many += "굴착";  // 280 bytes
  std::string cut;
  for (int i = 0; i < 63; ++i) cut += "굴착";  // 252 bytes: the next one would pass 255
  cut += "굴";                                // 254
  const Case cases[] = {
      {"CUT TO 3M", "CUT TO 3M"},
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(256, 'a'), std::string(255, 'a')},
      {std::string(1 << 20, 'a'), std::string(255, 'a')},
      {hangul + "가나", hangul + "가나"},
      {many, cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read.substr(0, 20));
    Read t(ReplaceOnce(ViewerFixture("t1.kd2"), "CUT TO 3M", Utf8ToCp949(c.name)));
    ASSERT_TRUE(t.ok) << t.failure.substr(0, 200);
    EXPECT_TRUE(t.records.StepName == c.read) << t.records.StepName.size();
  }
}

// t1 with one inner wall: its model line and its block line `state`.
std::string WithInnerWall(const std::string& state) {
  std::string kd2 =
      ReplaceOnce(ViewerFixture("t1.kd2"), "   2   5   1   1   0   0", "   2   5   1   1   0   1");
  kd2 = ReplaceOnce(kd2, " 1   5   30 \r\n", " 1   5   30 \r\n 1   3   6 \r\n");
  return ReplaceOnce(kd2, "   1    12.500\r\n", "   1    12.500\r\n   1  " + state + "\r\n");
}

TEST(GraphicResult, SupportsNotInPlaceAndInnerWalls) {
  Read off(ReplaceOnce(ViewerFixture("t1.kd2"), "   1    25.500", "   1   0"));
  ASSERT_TRUE(off.ok) << off.failure;
  EXPECT_EQ(off.records.StrutStates[1].Force, 0);
  EXPECT_EQ(off.records.StrutStates[1].Active, 0);

  Read built(WithInnerWall(" 1"));
  ASSERT_TRUE(built.ok) << built.failure;
  EXPECT_EQ(built.records.WallStates[1].Top, 3);
  EXPECT_EQ(built.records.WallStates[1].Bottom, 6);
  EXPECT_EQ(built.records.WallStates[1].Installed, 1);
  Read removed(WithInnerWall(" 0"));
  ASSERT_TRUE(removed.ok) << removed.failure;
  EXPECT_EQ(removed.records.WallStates[1].Installed, 0);
}

struct MessageCase {
  const char* name;
  const char* lines;  // the block's message lines (each with CR LF)
  const char* message;
};

class StepMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(StepMessage, EndsBeforeALineBeginningWithStep) {
  const MessageCase& c = GetParam();
  Read t(ReplaceOnce(ViewerFixture("t1.kd2"), "   3    .005\r\n\r\n",
                     std::string("   3    .005\r\n") + c.lines));
  ASSERT_TRUE(t.ok) << t.failure;
  EXPECT_EQ(t.records.StepMessage, c.message);
}

const MessageCase kMessageCases[] = {
    {"Empty", "\r\n", "\r\n\r\n"},
    {"StepInsideALine", "\r\nWALL Step CHECK\r\n", "\r\nWALL Step CHECK\r\n\r\n"},
    {"LowerCaseStepEndsIt", "\r\nFIRST\r\n   step one more\r\nLAST\r\n", "\r\nFIRST\r\n"},
    {"UpperCaseStepWordEndsIt", "\r\nSTEPPING\r\nLAST\r\n", "\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StepMessage, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicResult, RecordNumbersDecideTheEntry) {
  std::string kd2 = ViewerFixture("t1.kd2");
  kd2 = ReplaceOnce(kd2, " 1   0   0 \r\n 2   .002   1 \r\n", " 2   .002   1 \r\n 1   0   0 \r\n");
  kd2 = ReplaceOnce(kd2, " 1   0   1 \r\n 2   2.5   1 \r\n", " 2   2.5   1 \r\n 1   0   1 \r\n");
  Read swapped(kd2);
  Read plain(ViewerFixture("t1.kd2"));
  ASSERT_TRUE(swapped.ok) << swapped.failure;
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(swapped.records.NodeValues[k].Depth, plain.records.NodeValues[k].Depth);
    EXPECT_EQ(swapped.records.NodeValues[k].Displacement, plain.records.NodeValues[k].Displacement);
    EXPECT_EQ(swapped.records.NodePressures[k], plain.records.NodePressures[k]);
  }
}

TEST(GraphicResult, ValuesSpreadOverLines) {
  // Delimited values may stand on several lines; the empty rest of the last
  // value line is passed over before the first node line. The readers take
  // such a file; the judge of result files refuses it (a value more or less
  // on a line would shift every later one), so the blocks are cut by hand.
  std::string kd2 = ReplaceOnce(ViewerFixture("t1.kd2"), "   2   5   1   1   0   0\r\n",
                                "   2,5\r\n   1   1   0   0\r\n");
  kd2 = ReplaceOnce(kd2, " 3   8   9   0  -1 \r\n", " 3   8   9\r\n 0  -1 \r\n");
  Read t(kd2, false);
  ASSERT_TRUE(t.ok) << t.failure;
  EXPECT_EQ(t.records.StepValue5, -1);
  EXPECT_EQ(t.records.NodeValues[2].Displacement, 0.002f);
  EXPECT_EQ(t.records.StepMaxError, 0.005f);
}

TEST(GraphicResult, ANewPassEmptiesTheStepValues) {
  Read t(ViewerFixture("t1.kd2"));
  ASSERT_TRUE(t.ok) << t.failure;
  std::string failure;
  ASSERT_TRUE(ReadGraphicModel(t.dir / "t.kd2", t.records, failure)) << failure;
  EXPECT_EQ(t.records.NodeValues[2].Displacement, 0);
  EXPECT_EQ(t.records.StrutStates[1].Force, 0);
  EXPECT_EQ(t.records.NodeValues[2].Depth, 2.5f);
}

}  // namespace
}  // namespace kadon
