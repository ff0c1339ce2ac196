// The step's set-up before the pressures: water levels, spring areas,
// spring reset and the vertical effective stress of both sides, with values
// worked by hand.
#include "runner/engine/stepsetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner/pressurerun.h"

namespace kadon::testing {
namespace {

const TestSoil kSand{1.8f, 1.0f, 0, 30, 2000};

// Sand on both sides of a wall of 0 to `bottom` m.
void SandWall(PressureRun& run, float step, float bottom, float activeWidth = 1) {
  run.Wall(Depths(step, bottom), activeWidth);
  run.Ground({kSand}, {{bottom, 1, 1}});
}

void Excavate(RunModel& m, float from, float to) {
  m.Excavation.PreviousExcavationDepth = from;
  m.Excavation.ExcavationDepth = to;
  m.Excavation.ExcavatedFlag = 1;
}

// Without GWL and water table both levels are the wall bottom and every
// unit weight is the total one.
TEST(StepSetup, DryWallTakesTotalWeights) {
  PressureRun run;
  SandWall(run, 1, 10);
  RunContext& ctx = run.Ctx();
  Excavate(ctx, 0, 4);
  ApplyStepChanges(ctx);
  SetupNodesForStep(ctx);
  EXPECT_FLOAT_EQ(ctx.Gwl.WallSideLevel, 10);
  EXPECT_FLOAT_EQ(ctx.Gwl.ExcavationSideLevel, 10);
  EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[At(NodeAt(ctx, 10))].Overburden, 18);      // 10 x 1.8
  EXPECT_FLOAT_EQ(ctx.PassiveSideNodes[At(NodeAt(ctx, 10))].Overburden, 10.8f);  // 6 x 1.8
  EXPECT_EQ(ctx.PassiveSideNodes[At(NodeAt(ctx, 4))].Overburden, 0);
}

// Below the water the submerged weight counts, on each side from its own
// level.
TEST(StepSetup, WaterLevelsSplitTheWeights) {
  PressureRun run;
  SandWall(run, 1, 10);
  RunContext& ctx = run.Ctx();
  Excavate(ctx, 0, 4);
  ctx.Gwl = {2, 6 * kGivenLevelMark, 1};
  ApplyStepChanges(ctx);
  SetupNodesForStep(ctx);
  // Retained: 2 x 1.8 + 2 x 1.0 at 4 m; excavation side: 2 x 1.8 + 1 x 1.0 at 7 m.
  EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[At(NodeAt(ctx, 4))].Overburden, 5.6f);
  EXPECT_FLOAT_EQ(ctx.PassiveSideNodes[At(NodeAt(ctx, 7))].Overburden, 4.6f);
}

// The excavation-side level follows the steps: a level given with the
// excavation stays for that step, a kept one goes down with the next
// excavation, and it is never above the wall-side level.
TEST(StepSetup, ExcavationSideLevelAcrossSteps) {
  PressureRun run;
  SandWall(run, 0.5f, 10);
  RunContext& ctx = run.Ctx();
  ctx.OutputOption = 1;
  const std::string lowered = ">> GROUND WATER LEVEL AT PASSIVE SIDE IS CHANGED TO   7.00";

  struct Step {
    float wallSide, passiveSide;  // levels before the step's set-up
    float from, to;               // excavation; from == to: none this step
    int fillFlag;
    float expectWall, expectPassive;
    bool listsLowering;
  };
  const Step steps[] = {
      {1, 3 * kGivenLevelMark, 0, 5, 0, 1, 3, false},  // GWL 1 3 with EXCAVATION 5.0
      {1, 3, 5, 7, 0, 1, 7, true},                     // next excavation takes it down
      {1, 7, 7, 7, 0, 1, 7, false},                    // no excavation: stays
      {4, 2, 1, 1, 0, 4, 4, false},                    // above the wall side: lowered to it
      {0, 3, 0, 5, 0, 10, 10, false},                  // no water within the wall
      {2, 1, 0, 0, 0, 2, 2, false},
  };
  for (const Step& s : steps) {
    const std::size_t before = run.Listing().size();
    ctx.Gwl.WallSideLevel = s.wallSide;
    ctx.Gwl.ExcavationSideLevel = s.passiveSide;
    ctx.Excavation.PreviousExcavationDepth = s.from;
    ctx.Excavation.ExcavationDepth = s.to;
    ctx.Excavation.ExcavatedFlag = s.from != s.to ? 1 : 0;
    ctx.FillFlag = s.fillFlag;
    ApplyStepChanges(ctx);
    EXPECT_FLOAT_EQ(ctx.Gwl.WallSideLevel, s.expectWall) << s.wallSide << " " << s.passiveSide;
    EXPECT_FLOAT_EQ(ctx.Gwl.ExcavationSideLevel, s.expectPassive) << s.wallSide << " " << s.passiveSide;
    const std::vector<std::string> lines = run.Listing();
    EXPECT_EQ(lines.size() > before && lines[before] == lowered, s.listsLowering)
        << s.wallSide << " " << s.passiveSide;
  }
}

// A direct water diagram sets the levels from its first depth, unless the
// step fills.
TEST(StepSetup, WaterDiagramSetsTheLevels) {
  const struct {
    float y1;
    int fillFlag;
    float wall, passive;
  } cases[] = {
      {0, 0, 0.1f, 3},  // at the surface: 0.1, the excavation side at the excavation
      {5, 0, 5, 5},
      {5, 1, 10, 10},  // a filling step keeps the levels of GWL (none: the wall bottom)
  };
  for (const auto& c : cases) {
    PressureRun run;
    SandWall(run, 1, 10);
    RunContext& ctx = run.Ctx();
    Excavate(ctx, 0, 3);
    ctx.WaterDiagram = {c.y1, 0, c.y1 + 1, 1, 9, 1, 1};
    ctx.FillFlag = c.fillFlag;
    ApplyStepChanges(ctx);
    EXPECT_FLOAT_EQ(ctx.Gwl.WallSideLevel, c.wall) << c.y1 << " " << c.fillFlag;
    EXPECT_FLOAT_EQ(ctx.Gwl.ExcavationSideLevel, c.passive) << c.y1 << " " << c.fillFlag;
  }
}

// The slice excavated by the step gets the full spring area; the springs
// start elastic, the excavated side with the token modulus.
TEST(StepSetup, SpringAreasAndSprings) {
  PressureRun run;
  SandWall(run, 0.5f, 8, 0.5f);
  RunContext& ctx = run.Ctx();
  Excavate(ctx, 2, 4);
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    ctx.ActiveSideNodes[At(i)].Spring = 10;
    ctx.PassiveSideNodes[At(i)].Spring = 10;
  }
  ApplyStepChanges(ctx);
  ResetSoilSprings(ctx);
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    const float z = ctx.WallNodes[At(i)].Depth;
    const bool inSlice = z >= 2 && z < 4;
    EXPECT_FLOAT_EQ(ctx.WallNodes[At(i)].SpringArea,
                    inSlice ? 0.5f : (i == 1 || i == ctx.Counts.NodeCount ? 0.125f : 0.25f))
        << z;
    EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[At(i)].Spring, 2000) << z;
    EXPECT_FLOAT_EQ(ctx.PassiveSideNodes[At(i)].Spring, z < 4 ? 0.01f : 2000) << z;
  }
}

// Excavated from 2 m to 4 m with nodes every 0.5 m: the nodes at 2.0 to
// 4.0 m contribute the segments above them, 1.5 m to 4 m, so W = 2.5 x 1.8
// = 4.5 and the node at 4.5 m starts from R = ratio x W.
TEST(StepSetup, ResidualWeightOfTheExcavatedSlice) {
  const struct {
    float ratio;
    float passiveLevel;  // given now, or 0 for none
    float at45, at50;    // excavation-side Overburden at 4.5 m and 5.0 m
  } cases[] = {
      {0.5f, 0, 2.25f + 0.9f, 2.25f + 1.8f},
      {1, 0, 0.9f, 1.8f},  // exactly 1 carries nothing
      {0, 0, 0.9f, 1.8f},
      // Water at 3 m on the excavation side: 3 x 0.9 + 2 x 0.5 = 3.7, R = 1.85.
      {0.5f, 3, 1.85f + 0.5f, 1.85f + 1.0f},
  };
  for (const auto& c : cases) {
    PressureRun run;
    SandWall(run, 0.5f, 8);
    RunContext& ctx = run.Ctx();
    Excavate(ctx, 2, 4);
    ctx.ArchingResidualRatio = c.ratio;
    if (c.passiveLevel > 0) ctx.Gwl = {1, c.passiveLevel * kGivenLevelMark, 1};
    ApplyStepChanges(ctx);
    SetupNodesForStep(ctx);
    EXPECT_NEAR(ctx.PassiveSideNodes[At(NodeAt(ctx, 4.5f))].Overburden, c.at45, 1e-5) << c.ratio;
    EXPECT_NEAR(ctx.PassiveSideNodes[At(NodeAt(ctx, 5))].Overburden, c.at50, 1e-5) << c.ratio;
  }
}

// A node without soil keeps its stress, and so does the first node with
// soil below it; deeper nodes build on that one. The excavation side's
// surcharge is cleared at and above the excavation level.
TEST(StepSetup, SoillessNodesAndSurcharge) {
  PressureRun run;
  run.Wall(Depths(1, 6));
  run.Ground({kSand}, {{2, 0, 0}, {6, 1, 1}});
  RunContext& ctx = run.Ctx();
  Excavate(ctx, 2, 3);
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    ctx.ActiveSideNodes[At(i)].Overburden = 5;
    ctx.PassiveSideNodes[At(i)].Surcharge = 2;
  }
  ApplyStepChanges(ctx);
  SetupNodesForStep(ctx);
  const float expected[] = {0, 5, 5, 5, 6.8f, 8.6f, 10.4f};  // nodes at 0 .. 6 m
  for (int i = 1; i <= 7; ++i) {
    EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[At(i)].Overburden, expected[i - 1]) << "node " << i;
    EXPECT_FLOAT_EQ(ctx.PassiveSideNodes[At(i)].Surcharge, i <= 4 ? 0 : 2) << "node " << i;
  }
}

TEST(StepSetup, WaterAndSpringNotesByOutputLevel) {
  const std::vector<std::string> block = {
      ">> NEW GROUND WATER LEVEL IS AS FOLLOWING (*1)",
      "  GWL AT WALL SIDE        =  10.00",
      "  GWL AT EXCAVATION SIDE  =  10.00",
      "  UNIT OF MULTIPLICATION  =   0.00",
      "Note 1) Water pressure is calculated using GWL unless direct WATER PRESS",
      "        is input, if direct water pressure is input GWL is used only",
      "        for effective vertical pressure calculation,see WATERPRESS command",
      "",
      ">> SOIL SPRING CONSTANT BETWEEN   0.00 m TO   0.00 m IS RECHANGED",
  };
  for (int level : {0, 1, 2}) {
    PressureRun run;
    SandWall(run, 1, 10);
    run.Ctx().OutputOption = static_cast<float>(level);
    ApplyStepChanges(run.Ctx());  // no node lies in the range 0 to 0
    EXPECT_EQ(run.Listing(), level == 0 ? std::vector<std::string>{} : block) << level;
  }

  PressureRun run;
  SandWall(run, 1, 10);
  RunContext& ctx = run.Ctx();
  ctx.OutputOption = 1;
  Excavate(ctx, 2.5f, 4.5f);
  ctx.Gwl = {1.5f, 0, 1};
  ApplyStepChanges(ctx);
  const std::vector<std::string> lines = run.Listing();
  ASSERT_EQ(lines.size(), block.size() + 1);
  EXPECT_EQ(lines[0], ">> GROUND WATER LEVEL AT PASSIVE SIDE IS CHANGED TO   4.50");
  EXPECT_EQ(lines[2], "  GWL AT WALL SIDE        =   1.50");
  EXPECT_EQ(lines[3], "  GWL AT EXCAVATION SIDE  =   4.50");
  EXPECT_EQ(lines[4], "  UNIT OF MULTIPLICATION  =   1.00");
  EXPECT_EQ(lines[9], ">> SOIL SPRING CONSTANT BETWEEN   2.50 m TO   4.50 m IS RECHANGED");
}

}  // namespace
}  // namespace kadon::testing
