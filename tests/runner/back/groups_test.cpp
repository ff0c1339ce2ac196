// Back-analysis groups, the re-positioning of the step lines and the
// carrying of fitted values to the later steps.
#include "runner/back/groups.h"

#include <gtest/gtest.h>

#include "common/genSub.h"
#include "runner/back/backtables.h"
#include "tests/runner/back/tablestest.h"

namespace kadon {
namespace {

using test::ShapeModel;
using test::TraceLines;

TEST(BackGroups, MarkedStepsCloseGroupsWithTheirDepthRange) {
  BackStepTable steps{};
  const float flags[] = {0, 1, 0, 11, 0, 10, 0};
  const float depths[] = {2.0f, 3.5f, 3.5f, 5, 6, 6, 7};
  for (int s = 1; s <= 7; ++s) {
    steps[s].Flag = flags[s - 1];
    steps[s].ExDepth = depths[s - 1];
  }
  BackGroupTable groups{};
  int count = -1;
  std::vector<std::string> lines = TraceLines([&](TextWriter& w) {
    BuildBackGroups(steps, 7, groups, count, &w, 1);
  });
  ASSERT_EQ(count, 3);
  struct Want {
    float Start, End, ExTop, ExBot;
  };
  const Want want[] = {{1, 2, 2.0f, 3.5f}, {3, 4, 3.5f, 5}, {5, 6, 6, 6}};
  for (int g = 1; g <= 3; ++g) {
    EXPECT_EQ(groups[g].Start, want[g - 1].Start) << g;
    EXPECT_EQ(groups[g].End, want[g - 1].End) << g;
    EXPECT_EQ(groups[g].ExTop, want[g - 1].ExTop) << g;
    EXPECT_EQ(groups[g].ExBot, want[g - 1].ExBot) << g;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "", "Back Ananlysis Group", "Group     ExTop    ExBot    Start     End",
                       "  No                         Step    Step",
                       "   1       2.0       3.5       1       2",
                       "   2       3.5       5.0       3       4",
                       "   3       6.0       6.0       5       6", ""}));

  // A CAL step whose window found nothing has flag 0 and closes no group;
  // the trace needs level 1.
  steps[4].Flag = 0;
  EXPECT_TRUE(TraceLines([&](TextWriter& w) {
                BuildBackGroups(steps, 7, groups, count, &w, 0);
              }).empty());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(groups[2].Start, 3);
  EXPECT_EQ(groups[2].End, 6);
  EXPECT_EQ(groups[2].ExTop, 3.5f);
  EXPECT_EQ(groups[2].ExBot, 6);
}

TEST(BackGroups, SeekInputStep) {
  RunContext ctx;
  ShapeModel(ctx, 3, 1, 0, 0, 0,
             {"Step 1 first", "EXCAVATION 2", "STEP 2", "EXCAVATION 3", "   step 3 third",
              "EXCAVATION 4"});
  InputLine = "something else";
  EXPECT_TRUE(SeekInputStep(ctx, 0));
  EXPECT_EQ(InputLine, "Step 1 first");  // untouched
  EXPECT_EQ(ctx.StepCursor, 2);

  EXPECT_TRUE(SeekInputStep(ctx, 3));
  EXPECT_EQ(InputLine, "STEP 3 THIRD");
  EXPECT_EQ(ctx.StepCursor, 6);

  EXPECT_TRUE(SeekInputStep(ctx, 1));
  EXPECT_EQ(InputLine, "STEP 1 FIRST");
  EXPECT_EQ(ctx.StepCursor, 2);

  // A step that is not there stops at the closing END line.
  EXPECT_FALSE(SeekInputStep(ctx, 9));
  EXPECT_EQ(InputLine, "END");
  EXPECT_NE(ctx.MessageText.find("STEP 9 NOT FOUND"), std::string::npos);
}

class Propagation : public ::testing::Test {
protected:
  void SetUp() override {
    layers.Clear();
    supports.Clear();
  }
  static inline LayerParamTable layers;
  static inline SupportParamTable supports;
};

TEST_F(Propagation, ForceDifferencesCarryWithinAndAfterTheGroup) {
  const BackCounts counts{8, 1, 2, 0, 0};
  const float dP[] = {0, 0.4f, 0, -0.2f};
  for (int s = 3; s <= 6; ++s) supports.At(s, 2).dP = dP[s - 3];
  supports.At(1, 2).dP = 5;  // before the group: untouched
  supports.At(7, 1).dP = 3;  // support 1 has no difference in the group: untouched
  PropagateFitted(counts, layers, supports, 3, 6);
  const float want[] = {5, 0, 0, 0.4f, 0.4f, -0.2f, -0.2f, -0.2f};
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(supports.At(s, 2).dP, want[s - 1]) << s;
  EXPECT_EQ(supports.At(7, 1).dP, 3);
  EXPECT_EQ(supports.At(8, 1).dP, 0);
}

TEST_F(Propagation, LayersBelowAnUnchangedLiveZoneKeepTheirBase) {
  // D = 2 with Ra = Rp = 1: nothing was changed, so layers 3 to 5 keep
  // their recorded values.
  const BackCounts counts{4, 5, 0, 0, 0};
  for (int k = 1; k <= 5; ++k) {
    for (int L = 1; L <= 6; ++L) {
      LayerParam& r = layers.At(k, L);
      r.KaOrg = r.Ka = 0.3f;
      r.KpOrg = r.Kp = 3.0f;
    }
  }
  layers.At(5, 1).Live = layers.At(5, 2).Live = 1;
  PropagateFitted(counts, layers, supports, 1, 2);
  for (int s = 3; s <= 4; ++s) {
    for (int L = 3; L <= 5; ++L) {
      EXPECT_FLOAT_EQ(layers.At(s, L).Ka, 0.3f) << L;
      EXPECT_FLOAT_EQ(layers.At(s, L).Kp, 3.0f) << L;
    }
    EXPECT_FLOAT_EQ(layers.At(s, 6).Ka, 0.3f);  // the fill row is left alone
  }
  EXPECT_EQ(layers.At(2, 5).Ka, 0.3f);  // steps up to c are not scaled
}

TEST_F(Propagation, TwoLiveLayersOfDifferentRatios) {
  const BackCounts counts{4, 4, 1, 0, 0};
  for (int k = 1; k <= 5; ++k) {
    for (int L = 1; L <= 5; ++L) {
      LayerParam& r = layers.At(k, L);
      r.KaOrg = r.Ka = L == 2 ? 0.25f : 0.3f;
      r.KpOrg = r.Kp = L == 2 ? 4.0f : 3.0f;
    }
  }
  // The current column: layer 1 at Ka 0.36, Kp 2.5; layer 2 at 0.2, 5.
  layers.At(5, 1) = {0, 0, 0.3f, 0.5f, 0.36f, 3.0f, 2.5f, 1, 1};
  layers.At(5, 2) = {0, 0, 0.25f, 0.5f, 0.2f, 4.0f, 5.0f, 1, 1};
  supports.At(5, 1).Live = 1;
  supports.At(5, 1).Creep = 0.01f;
  const LayerParam currentBefore = layers.At(5, 1);
  PropagateFitted(counts, layers, supports, 2, 2);

  for (int s = 2; s <= 4; ++s) {
    EXPECT_EQ(layers.At(s, 1).Ka, 0.36f);
    EXPECT_EQ(layers.At(s, 2).Kp, 5.0f);
    EXPECT_EQ(supports.At(s, 1).Creep, 0.01f);
  }
  EXPECT_EQ(layers.At(1, 1).Ka, 0.3f);  // before the group
  EXPECT_EQ(supports.At(1, 1).Creep, 0);
  // Ra = (1 x 1.2 + 2 x 0.8) / 3 = 0.93333, Rp = (1 x 2.5/3 + 2 x 1.25) / 3
  // = 1.11111; a layer r below the zone gets (base + r base R) / (1 + r).
  // Layer 3 (r = 1), the mean: Ka = 0.3 x 1.93333 / 2 = 0.29, Kp = 3 x
  // 2.11111 / 2 = 3.16667; layer 4 (r = 1/2): Ka = 0.3 x 1.46667 / 1.5 =
  // 0.293333, Kp = 3 x 1.55556 / 1.5 = 3.11111.
  for (int s = 3; s <= 4; ++s) {
    EXPECT_NEAR(layers.At(s, 3).Ka, 0.29, 1e-6);
    EXPECT_NEAR(layers.At(s, 3).Kp, 3.166667, 1e-5);
    EXPECT_NEAR(layers.At(s, 4).Ka, 0.293333, 1e-6);
    EXPECT_NEAR(layers.At(s, 4).Kp, 3.111111, 1e-5);
  }
  EXPECT_EQ(layers.At(2, 3).Ka, 0.3f);
  EXPECT_EQ(layers.At(5, 1), currentBefore);
}

TEST_F(Propagation, NoLiveLayerFormsNoRatio) {
  const BackCounts counts{3, 2, 1, 0, 0};
  for (int k = 1; k <= 4; ++k) {
    for (int L = 1; L <= 3; ++L) layers.At(k, L) = {0, 0, 0.3f, 0.5f, 0.3f, 3, 3, 0, 1};
  }
  supports.At(4, 1) = {1, 0.02f, 0, 1, 10};
  PropagateFitted(counts, layers, supports, 1, 1);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(layers.At(k, 2).Ka, 0.3f);
    EXPECT_EQ(supports.At(k, 1).Creep, 0.02f);
  }
}

TEST_F(Propagation, CopyStepToCurrentTakesWholeRecords) {
  const BackCounts counts{3, 2, 1, 1, 0};
  layers.At(2, 1) = {1, 2, 0.3f, 0.5f, 0.35f, 3, 2.6f, 1, 4};
  layers.At(2, 3) = {100, -100, 0.3f, 0.5f, 0.3f, 3, 3, 0, 1};
  supports.At(2, 2) = {4, 0.01f, 0.5f, 2, 10};
  CopyStepToCurrent(counts, layers, supports, 2);
  EXPECT_EQ(layers.At(4, 1), layers.At(2, 1));
  EXPECT_EQ(layers.At(4, 3), layers.At(2, 3));
  EXPECT_EQ(supports.At(4, 2), supports.At(2, 2));
  EXPECT_EQ(layers.At(4, 4), LayerParam{});  // beyond P + 1
}

}  // namespace
}  // namespace kadon
