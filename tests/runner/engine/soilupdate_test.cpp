// The node-level updates through the run's tables: the spring updates of
// both sides with their trace, the refill and slab springs, the hinge check,
// the net pressure and the carried plastic state.
#include "runner/engine/soilupdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/numtext.h"
#include "runner/engine/frame.h"
#include "tests/runner/engine/enginerun.h"
#include "tests/runner/engine/wallmodel.h"

namespace kadon {
namespace {

using testing::AddSlab;
using testing::At;
using testing::EngineRun;
using testing::EvenDepths;
using testing::MakeWall;

// Five nodes 1 m apart; retained side PaLimit 2, Po 5, Pp 20, SpringInit
// 1000 (elastic from -0.003 to 0.015); excavation side Pa 1, Po 3, Pp 30,
// SpringInit 1000 (elastic from -0.027 to 0.002); MinSoilSpring 10.
void FiveNodes(RunModel& m) {
  MakeWall(m, EvenDepths(4, 4.0f), 2.0e6f, 1.0e-3f);
  for (int i = 1; i <= 5; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    a.SpringInit = a.Spring = 1000;
    a.PaLimit = 2;
    a.Po = a.Pacted = 5;
    a.Pp = 20;
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    p.SpringInit = p.Spring = 1000;
    p.Pa = 1;
    p.Po = p.Pacted = 3;
    p.Pp = 30;
  }
  m.MinSoilSpring = 10;
}

TEST(UpdateActiveSide, SwitchesSkipsAndKeepsTheLargestChange) {
  RunModel m;
  FiveNodes(m);
  const float netDisp[6] = {0, -0.005f, 0.02f, -0.001f, 0.0f, -0.02f};
  for (int i = 1; i <= 5; ++i) m.ActiveSideNodes[At(i)].NetDisp = netDisp[i];
  m.ActiveSideNodes[5].Spring = 0;  // no soil: skipped whatever its movement
  float maxChange = 0;
  UpdateActiveSide(m, maxChange, nullptr, 1, 1);
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[1].Spring, 10);   // active limit: change -2
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[1].Pacted, 2);
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[2].Pacted, 20);   // passive limit: change 5
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[3].Spring, 1000);  // stays elastic
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[5].Pacted, 5);
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[5].Spring, 0);
  EXPECT_FLOAT_EQ(maxChange, 5.0f);
  // A larger negative change already kept wins over 5.
  maxChange = -7;
  FiveNodes(m);
  for (int i = 1; i <= 5; ++i) m.ActiveSideNodes[At(i)].NetDisp = netDisp[i];
  m.ActiveSideNodes[5].Spring = 0;
  UpdateActiveSide(m, maxChange, nullptr, 1, 1);
  EXPECT_FLOAT_EQ(maxChange, -7.0f);
}

TEST(UpdatePassiveSide, VisitsOnlyNodesAtAndBelowTheExcavation) {
  RunModel m;
  FiveNodes(m);
  m.Excavation.ExcavationDepth = 2.0f;
  for (int i = 1; i <= 5; ++i) m.PassiveSideNodes[At(i)].NetDisp = -0.03f;  // past Pp everywhere
  float maxChange = 0;
  UpdatePassiveSide(m, maxChange, nullptr);
  EXPECT_FLOAT_EQ(m.PassiveSideNodes[1].Spring, 1000);  // above the excavation
  EXPECT_FLOAT_EQ(m.PassiveSideNodes[2].Spring, 1000);
  for (int i = 3; i <= 5; ++i) EXPECT_FLOAT_EQ(m.PassiveSideNodes[At(i)].Pacted, 30) << i;
  EXPECT_FLOAT_EQ(maxChange, 3.0f);  // n = 3 + 30 = 33, limit 30
}

TEST(UpdateSides, TraceHasTheHeadingsOneLinePerVisitedNodeAndTheError) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  FiveNodes(ctx);
  ctx.Excavation.ExcavationDepth = 3.0f;
  ctx.ActiveSideNodes[2].Spring = 0;
  ctx.WallNodes[1].Disp = -0.005f;
  ctx.ActiveSideNodes[1].NetDisp = -0.005f;
  float maxChange = 0;
  UpdateActiveSide(ctx, maxChange, &ctx.Trace, 3, 2);
  UpdatePassiveSide(ctx, maxChange, &ctx.Trace);
  const std::vector<std::string> t = run.Trace();
  const std::vector<std::string> expectedHead = {
      "", "", " Step =   3, Iteration =   2", "", " Active Side", "",
      "Node   --Displacement(mm)--    --Limit Pressure--    Pres.  Soil   Net   Adjs'd   -Soil Spring-    Error",
      " No.   Total   dplast    Net  Palim  Pinit.  Pplim  Acted  React. Press. Press.   Limit   Actual"};
  ASSERT_GE(t.size(), expectedHead.size() + 4);
  for (size_t i = 0; i < expectedHead.size(); ++i) EXPECT_EQ(t[i], expectedHead[i]) << i;
  // Node 1 past its active limit: d = -5 mm, r = 5, n = 0, Pacted 5 -> 2.
  const std::string node1 = FmtN(1, 4, 0) + FmtN(-5.0f, 5, 2) + FmtN(0.0f, 5, 2) + FmtN(-5.0f, 5, 2) +
                            FmtN(2.0f, 4, 2) + FmtN(5.0f, 4, 2) + FmtN(20.0f, 5, 2) + FmtN(5.0f, 4, 2) +
                            FmtN(5.0f, 4, 2) + FmtN(0.0f, 4, 2) + FmtN(2.0f, 4, 2) + FmtN(1000.0f, 7, 1) +
                            FmtN(10.0f, 7, 1) + FmtN(-2.0f, 5, 2);
  EXPECT_EQ(t[8], node1);
  EXPECT_EQ(t[9].substr(0, 4), "   3");  // node 2 (no soil) has no line
  EXPECT_EQ(t[12], " Maximum Iteration Error = " + FmtN(-2.0f, 5, 3));
  EXPECT_EQ(t[13], "");
  EXPECT_EQ(t[14], " Passive Side");
  EXPECT_EQ(t[17], " No.   Total   Plast.    Net  Palim  Pinit.  Pplim  Acted  React. Press. Press.   Limit   Actual");
  // Nodes 4 and 5 lie at and below the excavation level.
  EXPECT_EQ(t[18].substr(0, 4), "   4");
  EXPECT_EQ(t[19].substr(0, 4), "   5");
  EXPECT_EQ(t[20], " Maximum Iteration Error = " + FmtN(-2.0f, 5, 3));
  EXPECT_EQ(t.size(), 21u);
}

TEST(SetRefillSprings, SlabsActThroughTheirOwnStiffnessAtTheDefaultGap) {
  struct Case { const char* unit; float gap; float expected; };
  // Slab at node 3 (tributary length 1): thickness 0.3, length 9.
  const Case cases[] = {
      {"M", 0.05f, 2.1e6f * 0.3f / 9.0f},
      {"S", 0.05f, 2.1e7f * 0.3f / 9.0f},
      {"M", 0.1f, 1000.0f / 0.1f * 1.0f},
  };
  for (const Case& c : cases) {
    EngineRun run;
    RunContext& ctx = run.Ctx();
    FiveNodes(ctx);
    ctx.UnitSystem = c.unit;
    ctx.RefillGap = c.gap;
    ctx.RefillModulus = 1000;
    AddSlab(ctx, 3, 1, 0.3f, 9.0f);
    AddSlab(ctx, 4, 0, 0.3f, 9.0f);  // not built
    ctx.WallNodes[3].RefDisp = -0.002f;
    SetRefillSprings(ctx);
    EXPECT_EQ(ctx.WallNodes[3].SlabFlag, 1);
    EXPECT_FLOAT_EQ(ctx.WallNodes[3].SlabSpring, c.expected);
    EXPECT_FLOAT_EQ(ctx.WallNodes[3].SlabPreload, c.expected * -0.002f);
    EXPECT_EQ(ctx.WallNodes[4].SlabFlag, 0);
    EXPECT_EQ(ctx.WallNodes[4].SlabSpring, 0.0f);
  }
}

TEST(SetRefillSprings, RefillOfInnerWallsWithItsTransitionAndListing) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, EvenDepths(40, 10.0f), 2.0e6f, 1.0e-3f);  // nodes every 0.25 m
  ctx.OutputOption = 1;
  ctx.RefillModulus = 1000;
  ctx.RefillGap = 0.05f;
  const float k = 1000 / 0.05f;
  ctx.InnerWalls.push_back({});
  ctx.InnerWalls.back().Top = 4.0f;
  ctx.InnerWalls.back().Bottom = 8.0f;
  ctx.InnerWalls.back().Installed = 1;
  ctx.InnerWalls.push_back({});
  ctx.InnerWalls.back().Top = 3.0f;
  ctx.InnerWalls.back().Bottom = 6.0f;
  ctx.InnerWalls.back().Installed = 1;
  ctx.InnerWalls.push_back({});
  ctx.InnerWalls.back().Top = 1.0f;  // removed: no refill
  ctx.InnerWalls.back().Bottom = 9.0f;
  ctx.InnerWalls.back().Installed = 3;
  ctx.Counts.InnerWallCount = 3;
  for (int i = 1; i <= 41; ++i) ctx.WallNodes[At(i)].RefDisp = 0.001f;
  SetRefillSprings(ctx);
  for (int i = 1; i <= 41; ++i) {
    const WallNode& w = ctx.WallNodes[At(i)];
    const bool refill = w.Depth >= 3.0f && w.Depth <= 8.0f;
    EXPECT_EQ(w.SlabFlag, refill ? 1 : 0) << w.Depth;
    float factor = refill ? 1.0f : 0.0f;
    if (w.Depth == 3.0f) factor = 0.5f;
    if (w.Depth == 3.25f) factor = 0.75f;
    EXPECT_FLOAT_EQ(w.SlabSpring, factor * k * 0.25f) << w.Depth;
    EXPECT_FLOAT_EQ(w.SlabPreload, w.SlabSpring * 0.001f) << w.Depth;
  }
  // 21 refill nodes (13 to 33): four groups of five and one of one.
  const std::vector<std::string> l = run.Listing();
  ASSERT_EQ(l.size(), 2u + 5 * 5);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "Nodes of Refill");
  std::string nodes = "Node =", disp = "Disp =", spring = "k    =", pre = "Pdini=";
  for (int i = 13; i <= 17; ++i) {
    nodes += FmtN(i, 12, 0);
    disp += FmtN(0.001f, 6, 5);
    spring += FmtN(ctx.WallNodes[At(i)].SlabSpring, 8, 3);
    pre += FmtN(ctx.WallNodes[At(i)].SlabPreload, 8, 3);
  }
  EXPECT_EQ(l[2], nodes);
  EXPECT_EQ(l[3], disp);
  EXPECT_EQ(l[4], spring);
  EXPECT_EQ(l[5], pre);
  EXPECT_EQ(l[6], "");
  EXPECT_EQ(l[22], "Node =" + FmtN(33, 12, 0));
  EXPECT_EQ(l[26], "");
}

TEST(SetRefillSprings, NoInstalledInnerWallListsNothing) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  FiveNodes(ctx);
  ctx.OutputOption = 2;
  ctx.InnerWalls.push_back({});
  ctx.InnerWalls.back().Top = 1.0f;
  ctx.InnerWalls.back().Bottom = 3.0f;
  ctx.Counts.InnerWallCount = 1;  // not built
  SetRefillSprings(ctx);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(ctx.WallNodes[At(i)].SlabFlag, 0);
  EXPECT_TRUE(run.Listing().empty());
}

// The trace's table of the wall's moments against its yield moments: one
// line per element with a yield moment, the larger end moment by
// magnitude, and the inertias left as they are.
TEST(TraceHingeCheck, ListsEveryElementWithAYieldMomentAndChangesNothing) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, EvenDepths(4, 4.0f), 2.0e6f, 1.0e-3f, 0.01f, 100.0f);
  ElementResult* e = &ctx.ElementResults[0];
  e[1].MomentTop = 150;      // above its yield moment: not softened here
  e[2].MomentBottom = -100;  // by magnitude
  e[3].MomentTop = 80;
  e[3].Inertia = 0.5e-3f;    // a hinge the continuation left
  ctx.ElementResults[4].YieldMoment = 0;  // element 4: no line
  ctx.ElementResults[4].MomentTop = 900;
  ctx.RebuildStiffness = 0;
  TraceHingeCheck(ctx, &ctx.Trace);
  EXPECT_FLOAT_EQ(e[1].Inertia, 1.0e-3f);
  EXPECT_FLOAT_EQ(e[3].Inertia, 0.5e-3f);
  EXPECT_EQ(ctx.RebuildStiffness, 0);
  const std::vector<std::string> t = run.Trace();
  ASSERT_EQ(t.size(), 4u);  // heading and elements 1 to 3
  EXPECT_EQ(t[0], " wall no    mmax        my         i0           i");
  EXPECT_EQ(t[1], FmtN(1, 5, 0) + FmtN(150.0f, 7, 3) + FmtN(100.0f, 7, 3) + FmtN(1.0e-3f, 4, 8) +
                      FmtN(1.0e-3f, 4, 8));
  EXPECT_EQ(t[2], FmtN(2, 5, 0) + FmtN(100.0f, 7, 3) + FmtN(100.0f, 7, 3) + FmtN(1.0e-3f, 4, 8) +
                      FmtN(1.0e-3f, 4, 8));
  EXPECT_EQ(t[3], FmtN(3, 5, 0) + FmtN(80.0f, 7, 3) + FmtN(100.0f, 7, 3) + FmtN(1.0e-3f, 4, 8) +
                      FmtN(0.5e-3f, 4, 8));
  EXPECT_TRUE(run.Listing().empty());
}

TEST(ComputeNetPressure, ClampedAtAndAboveTheExcavationOnly) {
  RunModel m;
  FiveNodes(m);
  m.Excavation.ExcavationDepth = 2.0f;
  for (int i = 1; i <= 5; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    a.Pacted = 1.5f;  // below PaLimit 2
    p.Pacted = 0;
    a.Water = 0.7f;
    a.Other = 0.2f;
    p.Water = 0.1f;
    a.SpringReaction = 0;
    p.SpringReaction = 0;
  }
  m.ActiveSideNodes[4].Pacted = 25;  // above Pp, but below the excavation
  m.ActiveSideNodes[2].Pacted = 25;  // above Pp at the excavation side's top
  m.ActiveSideNodes[5].SpringReaction = -2.0f;  // spring area 0.5: +4 pressure
  ComputeNetPressure(m);
  const float extra = 0.7f + 0.2f - 0.1f;
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[1].FinalPressure, 2.0f + extra);   // raised to PaLimit
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[2].FinalPressure, 20.0f + extra);  // cut to Pp
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[3].FinalPressure, 2.0f + extra);   // depth 2 = excavation: clamped
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[4].FinalPressure, 25.0f + extra);  // below: unbounded
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[5].FinalPressure, 1.5f + 4.0f + extra);
}

TEST(CarryPlasticState, MovesToTheElasticLimitAndWarnsOnceWithoutSoil) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  FiveNodes(ctx);
  // Node 1: the retained example. Node 2: elastic. Node 3: no soil on
  // the excavation side.
  ctx.WallNodes[1].Disp = -0.02f;
  ctx.ActiveSideNodes[1].NetDisp = -0.02f;
  ctx.PassiveSideNodes[1].NetDisp = -0.02f;  // elastic on that side (limit -0.027)
  ctx.WallNodes[2].Disp = -0.001f;
  ctx.ActiveSideNodes[2].NetDisp = -0.001f;
  ctx.WallNodes[3].Disp = 0.01f;
  ctx.PassiveSideNodes[3].SpringInit = 0;
  ctx.PassiveSideNodes[3].NetDisp = 0.01f;
  ctx.PassiveSideNodes[3].PlasticDisp = 0.004f;
  EngineNotices notices;
  CarryPlasticState(ctx, notices);
  EXPECT_NEAR(ctx.ActiveSideNodes[1].PlasticDisp, -0.017f, 1e-7);
  EXPECT_EQ(ctx.PassiveSideNodes[1].PlasticDisp, 0.0f);
  EXPECT_EQ(ctx.ActiveSideNodes[2].PlasticDisp, 0.0f);
  EXPECT_EQ(ctx.PassiveSideNodes[3].PlasticDisp, 0.004f);
  // The next solution's net displacement lies at the limit.
  LoadVector load(11, 0.0);
  for (int i = 1; i <= 5; ++i) load[At(2 * i - 1)] = ctx.WallNodes[At(i)].Disp;
  RelaxDisplacements(load, ctx, 1.0f);
  EXPECT_NEAR(ctx.ActiveSideNodes[1].NetDisp, -0.003f, 1e-7);
  CarryPlasticState(ctx, notices);
  const std::vector<std::string> l = run.Listing();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].rfind(" ***** WARNING IN SOLUTION 1", 0), 0u) << l[0];
}

}  // namespace
}  // namespace kadon
