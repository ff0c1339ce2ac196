/*
 * Brings the node records to the state a construction step's commands create, before the step's
 * iteration. PrepareStep runs the optional first hook and then the check that refuses a soilless
 * wall held at fewer than two points. It then settles the water levels and spring areas, puts
 * every soil spring back to elastic, builds the vertical effective stress down both sides, and
 * computes earth, passive and water pressures. The order matters: SetupNodesForStep reads the
 * levels ApplyStepChanges settles, and the pressure routines read the Overburden it writes.
 */
#include "runner/engine/stepsetup.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/engine/pressures.h"
#include "runner/state/listing.h"
#include "runner/state/nodesoils.h"

namespace kadon {

namespace {

// Lists the settled levels and the water unit weight, then the depth range whose springs were
// changed; called only at output level 1 or more.
void WriteWaterNotes(RunContext& ctx) {
  const GroundWater& gw = ctx.Gwl;
  const ExcavationState& ex = ctx.Excavation;
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> NEW GROUND WATER LEVEL IS AS FOLLOWING (*1)");
  out.WriteLine("  GWL AT WALL SIDE        = " + FmtN(gw.WallSideLevel, 3, 2));
  out.WriteLine("  GWL AT EXCAVATION SIDE  = " + FmtN(gw.ExcavationSideLevel, 3, 2));
  out.WriteLine("  UNIT OF MULTIPLICATION  = " + FmtN(gw.WaterUnitWeight, 3, 2));
  out.WriteLine("Note 1) Water pressure is calculated using GWL unless direct WATER PRESS");
  out.WriteLine("        is input, if direct water pressure is input GWL is used only");
  out.WriteLine("        for effective vertical pressure calculation,see WATERPRESS command");
  out.WriteLine("");
  out.WriteLine(">> SOIL SPRING CONSTANT BETWEEN " + FmtN(ex.PreviousExcavationDepth, 3, 2) + " m TO " +
                FmtN(ex.ExcavationDepth, 3, 2) + " m IS RECHANGED");
}

}  // namespace

void ApplyStepChanges(RunContext& ctx) {
  GroundWater& gw = ctx.Gwl;
  const float bottom = LastNodeDepth(ctx);
  const float excavation = ctx.Excavation.ExcavationDepth;
  const bool notes = ctx.OutputOption >= 1;

  // Later tests compare WallSideLevel with bottom to tell whether there is water within the wall,
  // so the replacement must be exactly the last node's depth.
  if (gw.WallSideLevel == 0) gw.WallSideLevel = bottom;  // no water within the wall

  float& passiveLevel = gw.ExcavationSideLevel;
  // A level above 100 is read as marked with kGivenLevelMark; dividing gives the depth, which is
  // used as it is, skipping the rules below.
  if (passiveLevel > 100) {
    // Given by this step's GWL: taken as it is for this step.
    passiveLevel /= kGivenLevelMark;
  } else {
    // Only a kept level at or above the excavation level moves. Example: level 3 m, excavation 5
    // m, water within the wall and ExcavatedFlag 1 gives 5 m.
    if (passiveLevel <= excavation) {
      if (gw.WallSideLevel != bottom && ctx.Excavation.ExcavatedFlag == 1) {
        // The excavation is kept dry: its water goes down with it.
        passiveLevel = excavation;
        if (notes) {
          ctx.Listing.WriteLine(">> GROUND WATER LEVEL AT PASSIVE SIDE IS CHANGED TO " +
                                FmtN(excavation, 3, 2));
        }
      }
      // With no water within the wall, the excavation side has none either.
      if (gw.WallSideLevel == bottom) passiveLevel = bottom;
    }
    // Depths grow downward, so a level of 2 m against a wall-side level of 4 m becomes 4 m.
    if (passiveLevel < gw.WallSideLevel) passiveLevel = gw.WallSideLevel;
  }

  const WaterTable& diagram = ctx.WaterDiagram;
  if (ctx.FillFlag == 0 && diagram.Given == 1) {
    // A first depth of 0 becomes 0.1 so it is not read as no level, which SetupNodesForStep would
    // turn into the wall bottom.
    gw.WallSideLevel = diagram.Y1 == 0 ? 0.1f : diagram.Y1;
    passiveLevel = gw.WallSideLevel < excavation ? excavation : gw.WallSideLevel;
  }

  // The slice excavated by the step stands for the full width of wall face.
  const int n = NodesInTables(ctx);
  // Nodes run from the top down and the loop stops at the first node at or below the excavation
  // level. Only nodes from the previous excavation depth down to just above the new one change.
  for (int i = 1; i <= n; ++i) {
    WallNode& w = ctx.WallNodes[At(i)];
    if (w.Depth >= excavation) break;
    if (w.Depth >= ctx.Excavation.PreviousExcavationDepth) w.SpringArea = w.TribLength;
  }

  if (notes) WriteWaterNotes(ctx);
}

void ResetSoilSprings(RunModel& m) {
  const float excavation = m.Excavation.ExcavationDepth;
  const int n = NodesInTables(m);
  for (int i = 1; i <= n; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    a.Spring = a.SpringInit;
    // Only nodes strictly above the excavation level get the token modulus; a node exactly at that
    // level keeps its soil spring. Pacted is left as it was.
    p.Spring = m.WallNodes[At(i)].Depth < excavation ? kExcavatedSpring : p.SpringInit;
  }
}

void SetupNodesForStep(RunModel& m) {
  const int n = NodesInTables(m);
  if (n < 1) return;
  const ExcavationState& ex = m.Excavation;
  const float bottom = LastNodeDepth(m);
  // A wall-side level of 0 means the wall bottom here too, for the unit weights below.
  const float wallLevel = m.Gwl.WallSideLevel == 0 ? bottom : m.Gwl.WallSideLevel;
  const float passiveLevel = m.Gwl.ExcavationSideLevel;
  auto depth = [&m](int i) { return m.WallNodes[At(i)].Depth; };

  // Retained side, from the top. A node without soil keeps its stress, and
  // so does the first node with soil below it; the nodes further down build
  // on that one.
  m.ActiveSideNodes[1].Overburden = 0;
  // After a node without soil, the next soil node keeps the Overburden it already had instead of
  // building on the soilless node above.
  bool afterNoSoil = false;
  for (int i = 2; i <= n; ++i) {
    const int soil = ActiveSoilOfNode(m, i);
    if (soil == 0) {
      afterNoSoil = true;
      continue;
    }
    if (afterNoSoil) {
      afterNoSoil = false;
      continue;
    }
    const float gamma = UnitWeight(SoilNumbered(m, soil), depth(i), wallLevel);
    // Example: Overburden 20 above, nodes 1.0 m apart, gamma 18 gives 38.
    m.ActiveSideNodes[At(i)].Overburden =
        m.ActiveSideNodes[At(i - 1)].Overburden + (depth(i) - depth(i - 1)) * gamma;
  }

  // Residual weight of the slice excavated by the step, which stays on the
  // soil below the excavation level. Each node of the slice contributes the
  // segment above it.
  float residual = 0;
  // At a ratio of 1 or more no residual is added, and the excavation side starts from zero.
  if (m.ArchingResidualRatio < 1) {
    float weight = 0;
    for (int i = 1; i <= n; ++i) {
      const float z = depth(i);
      // The slice takes both of its ends: the previous and the new excavation depth.
      if (z < ex.PreviousExcavationDepth || z > ex.ExcavationDepth) continue;
      // The first node counts its whole depth from the top.
      const float dz = i == 1 ? z : z - depth(i - 1);
      const SoilProp& soil = SoilNumbered(m, LayerOfNode(m, i).PassiveSoil);
      weight += dz * UnitWeight(soil, z, passiveLevel);
    }
    // Example: a slice weight of 36 and a ratio of 0.5 leave 18 for the first node below the
    // excavation level.
    residual = m.ArchingResidualRatio * weight;
  }

  // Excavation side, from the excavation level down.
  for (int i = 1; i <= n; ++i) {
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const float z = depth(i);
    if (i == 1 || z <= ex.ExcavationDepth) {
      p.Surcharge = 0;
      p.Overburden = 0;
      continue;
    }
    const float gamma = UnitWeight(SoilNumbered(m, PassiveSoilOfNode(m, i)), z, passiveLevel);
    // The first node below the excavation level adds its whole segment up to the node above, plus
    // the residual. Each later node builds on the node above through residual.
    p.Overburden = (z - depth(i - 1)) * gamma + residual;
    residual = p.Overburden;
  }
}

bool RefuseUnheldWallWithoutSoil(RunContext& ctx) {
  if (!ctx.NoSoilLines && !ctx.NoProfileLayers) return true;
  const int n = NodesInTables(ctx);
  for (int i = 1; i <= n; ++i) {
    // Any positive initial spring on either side means soil holds the wall, and the check passes.
    if (ctx.ActiveSideNodes[At(i)].SpringInit > 0 || ctx.PassiveSideNodes[At(i)].SpringInit > 0) return true;
  }
  if (ctx.BottomCondition == 2) return true;
  // The nodes held against movement: a fixed point of the wall at two of
  // them keeps it from moving and from turning.
  std::vector<bool> held(At(n < 0 ? 0 : n) + 1, false);
  auto hold = [&](int node) {
    if (node >= 1 && node <= n) held[At(node)] = true;
  };
  // Only supports with State 1 that fall within both the count and the table count. A node held by
  // several supports counts once in the tally below.
  for (int s = 1; s <= ctx.Counts.StrutCount && At(s) < ctx.StrutSupports.size(); ++s) {
    if (ctx.StrutSupports[At(s)].State == 1) hold(ctx.StrutSupports[At(s)].Node);
  }
  for (int s = 1; s <= ctx.Counts.AnchorCount && At(s) < ctx.AnchorSupports.size(); ++s) {
    if (ctx.AnchorSupports[At(s)].State == 1) hold(ctx.AnchorSupports[At(s)].Node);
  }
  for (int i = 1; i <= n; ++i) {
    if (ctx.WallNodes[At(i)].SlabFlag == 1) hold(i);
  }
  // Bottom condition 1 holds the last node.
  if (ctx.BottomCondition == 1) hold(n);
  // Two distinct held nodes pass; a single one would leave the wall free to turn about it.
  if (std::count(held.begin(), held.end(), true) >= 2) return true;
  std::string missing = "SOIL DATA : THE MODEL HAS NO SOIL LINES";
  if (ctx.NoSoilLines && ctx.NoProfileLayers) {
    missing = "SOIL AND PROFILE DATA : THE MODEL HAS NO SOIL LINES AND NO PROFILE GROUP";
  } else if (ctx.NoProfileLayers) {
    missing = "PROFILE DATA : THE MODEL HAS NO PROFILE GROUP";
  }
  // The step is reported by its magnitude, whatever its sign.
  const float step = ctx.Counts.CurrentStep < 0 ? -ctx.Counts.CurrentStep : ctx.Counts.CurrentStep;
  return RefuseRun(ctx, missing + ", SO NO SOIL HOLDS THE WALL, AND IN STEP " + CStr(step) +
                            " NEITHER A FIXED TOE NOR TWO HELD POINTS (STRUT, ANCHOR, SLAB OR HINGED TOE) DO");
}

bool PrepareStep(RunContext& ctx) { return PrepareStep(ctx, PrepareHooks{}); }

// Each hook runs only when set. A refusal ends the preparation before later routines touch the
// node records. The Pressures hook replaces both earth-pressure routines, but SetWaterPressures
// always follows.
bool PrepareStep(RunContext& ctx, const PrepareHooks& hooks) {
  if (hooks.BeforeChanges) hooks.BeforeChanges(ctx);
  if (!RefuseUnheldWallWithoutSoil(ctx)) return false;
  ApplyStepChanges(ctx);
  ResetSoilSprings(ctx);
  SetupNodesForStep(ctx);
  if (hooks.BeforePressures) hooks.BeforePressures(ctx);
  if (hooks.Pressures) {
    if (!hooks.Pressures(ctx)) return false;
  } else {
    if (!ComputeEarthPressures(ctx, ctx.Gwl.WallSideLevel)) return false;
    ComputePassivePressures(ctx);
  }
  SetWaterPressures(ctx);
  return true;
}

}  // namespace kadon
