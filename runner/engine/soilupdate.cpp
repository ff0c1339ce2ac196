/*
 * Runs the node-level work of the elasto-plastic iteration over the model's node arrays, with
 * nodes numbered from 1 and reached through At. After each solution, UpdateActiveSide and
 * UpdatePassiveSide put every spring that has soil through UpdateSoilSpring, commit the trial at
 * once and raise the shared maxChange. SetRefillSprings sets the step's slab and refill springs
 * with their preloads. ComputeNetPressure turns the committed states into FinalPressure.
 * CarryPlasticState moves plastic displacements to the elastic edge for the next step.
 */
#include "runner/engine/soilupdate.h"

#include <cmath>
#include <string>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/engine/springs.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

// Both sides share this first heading line; their second lines differ only in the label of the
// third column.
const char* kHeading1 =
    "Node   --Displacement(mm)--    --Limit Pressure--    Pres.  Soil   Net   Adjs'd   -Soil Spring-    Error";
const char* kActiveHeading2 =
    " No.   Total   dplast    Net  Palim  Pinit.  Pplim  Acted  React. Press. Press.   Limit   Actual";
const char* kPassiveHeading2 =
    " No.   Total   Plast.    Net  Palim  Pinit.  Pplim  Acted  React. Press. Press.   Limit   Actual";

// Displacements are in metres and are printed in millimetres (x1000); Change goes in the last
// column, headed Error.
void WriteSpringLine(TextWriter& out, int node, float disp, float plastic, float d,
                     const SpringLimits& limits, float oldPacted, const SpringTrial& t) {
  out.WriteLine(FmtN(node, 4, 0) + FmtN(1000 * disp, 5, 2) + FmtN(1000 * plastic, 5, 2) +
                FmtN(1000 * d, 5, 2) + FmtN(limits.Lower, 4, 2) + FmtN(limits.AtRest, 4, 2) +
                FmtN(limits.Upper, 5, 2) + FmtN(oldPacted, 4, 2) + FmtN(t.Reaction, 4, 2) +
                FmtN(t.NetPressure, 4, 2) + FmtN(t.State.Pacted, 4, 2) +
                FmtN(limits.SpringInit, 7, 1) + FmtN(t.State.Spring, 7, 1) + FmtN(t.Change, 5, 2));
}

// One node side: the trial of its spring, committed at once (the next node
// does not depend on it).
template <typename Side>
void UpdateSide(SoilSide side, Side& s, float lower, const WallNode& node, int i,
                float minSoilSpring, float& maxChange, TextWriter* trace) {
  // The elastic range runs from `lower` (PaLimit on the retained side, Pa on the excavation side)
  // to Pp around Po.
  const SpringLimits limits{lower, s.Po, s.Pp, s.SpringInit};
  // The old pressure is kept so that the trace line can show it next to the committed one.
  const float oldPacted = s.Pacted;
  const SpringTrial t = UpdateSoilSpring(side, limits, {s.Spring, s.Pacted}, s.NetDisp, minSoilSpring);
  s.Spring = t.State.Spring;
  s.Pacted = t.State.Pacted;
  RaiseMaxChange(maxChange, t.Change);
  if (trace) WriteSpringLine(*trace, i, node.Disp, s.PlasticDisp, s.NetDisp, limits, oldPacted, t);
}

}  // namespace

void UpdateActiveSide(RunModel& model, float& maxChange, TextWriter* trace, float step,
                      int iteration) {
  if (trace) {
    trace->WriteLine("");
    trace->WriteLine("");
    trace->WriteLine(" Step = " + FmtN(step, 3, 0) + ", Iteration = " + FmtN(iteration, 3, 0));
    trace->WriteLine("");
    trace->WriteLine(" Active Side");
    trace->WriteLine("");
    trace->WriteLine(kHeading1);
    trace->WriteLine(kActiveHeading2);
  }
  // Every node is visited here whatever its depth; the excavation side is limited to nodes below
  // the excavation level.
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    // Without soil the spring has no elastic range to test.
    if (a.Spring == 0 || a.SpringInit == 0) continue;
    UpdateSide(SoilSide::Retained, a, a.PaLimit, model.WallNodes[At(i)], i, model.MinSoilSpring,
               maxChange, trace);
  }
  if (trace) trace->WriteLine(" Maximum Iteration Error = " + FmtN(maxChange, 5, 3));
}

void UpdatePassiveSide(RunModel& model, float& maxChange, TextWriter* trace) {
  if (trace) {
    trace->WriteLine("");
    trace->WriteLine(" Passive Side");
    trace->WriteLine("");
    trace->WriteLine(kHeading1);
    trace->WriteLine(kPassiveHeading2);
  }
  const float excavation = model.Excavation.ExcavationDepth;
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    const WallNode& node = model.WallNodes[At(i)];
    PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    // A node lying exactly at the excavation depth is still updated; only nodes above it are
    // skipped.
    if (node.Depth < excavation) continue;
    if (p.Spring == 0 || p.SpringInit == 0) continue;
    UpdateSide(SoilSide::Excavation, p, p.Pa, node, i, model.MinSoilSpring, maxChange, trace);
  }
  if (trace) trace->WriteLine(" Maximum Iteration Error = " + FmtN(maxChange, 5, 3));
}

void TraceHingeCheck(const RunModel& model, TextWriter* trace) {
  if (!trace) return;
  trace->WriteLine(" wall no    mmax        my         i0           i");
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (!(e.YieldMoment > 0)) continue;
    const float top = std::fabs(e.MomentTop), bottom = std::fabs(e.MomentBottom);
    trace->WriteLine(FmtN(k, 5, 0) + FmtN(top > bottom ? top : bottom, 7, 3) + FmtN(e.YieldMoment, 7, 3) +
                     FmtN(e.Inertia0, 4, 8) + FmtN(e.Inertia, 4, 8));
  }
}

void SetRefillSprings(RunContext& ctx) {
  RunModel& model = ctx;
  const int nodes = model.Counts.NodeCount;
  // The sentinels make any installed wall narrow the range. With no wall built, top stays 10000
  // above bottom 0, so neither loop below picks a node.
  float top = 10000, bottom = 0;
  for (int w = 1; w <= model.Counts.InnerWallCount; ++w) {
    const InnerWall& iw = model.InnerWalls[At(w)];
    if (iw.Installed != 1) continue;
    if (iw.Top < top) top = iw.Top;
    if (iw.Bottom > bottom) bottom = iw.Bottom;
  }
  // The refill gap is never 0 (a 0 in the model takes the default); should
  // it be, the refill has no defined stiffness and stays without springs.
  const float k = model.RefillGap != 0 ? model.RefillModulus / model.RefillGap : 0;

  std::vector<int> refill;
  for (int i = 1; i <= nodes; ++i) {
    WallNode& node = model.WallNodes[At(i)];
    // The break stops the loop at the first node deeper than bottom, so nodes are taken to go down
    // in depth along the list.
    if (node.Depth > bottom) break;
    if (node.Depth < top) continue;
    node.SlabFlag = 1;
    node.SlabSpring = k * node.TribLength;
    node.SlabPreload = node.SlabSpring * node.RefDisp;
    refill.push_back(i);
  }
  // The nodes within kRefillTransition below the top get a ramped spring in place of the full one.
  // At the top it is 0.5 k x TribLength; half-way down the ramp it is 0.75 k x TribLength; at the
  // end it is the full k x TribLength.
  for (int i = 1; i <= nodes; ++i) {
    WallNode& node = model.WallNodes[At(i)];
    if (node.Depth < top) continue;
    if (node.Depth > top + kRefillTransition) break;
    node.SlabSpring = RefillTransitionSpring(k, node.Depth, top, node.TribLength);
    node.SlabPreload = node.SlabSpring * node.RefDisp;
  }
  const float unitFactor = UnitFactor(model);
  // Slabs are set after the refill, so a slab's spring replaces any refill value at the same node.
  // Slabs whose node lies outside 1..NodeCount are ignored.
  for (int s = 1; s <= model.Counts.SlabCount; ++s) {
    const SlabSupport& slab = model.SlabSupports[At(s)];
    if (slab.Installed != 1 || slab.Node < 1 || slab.Node > nodes) continue;
    WallNode& node = model.WallNodes[At(slab.Node)];
    node.SlabFlag = 1;
    node.SlabSpring = k * node.TribLength;
    // With a refill gap of 0.05 or less, the spring comes from the slab's thickness over its
    // length rather than from the refill.
    if (model.RefillGap <= 0.05f && slab.Length != 0) {
      node.SlabSpring = 2.1e6f * unitFactor * slab.Thickness / slab.Length;
    }
    node.SlabPreload = node.SlabSpring * node.RefDisp;
  }

  // The listing is written only when there are refill nodes, the output option is 1 or more, and
  // the listing file is open.
  if (refill.empty() || model.OutputOption < 1 || !ctx.Listing.IsOpen()) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine("Nodes of Refill");
  std::string lines[4];
  auto restart = [&] {
    lines[0] = "Node =";
    lines[1] = "Disp =";
    lines[2] = "k    =";
    lines[3] = "Pdini=";
  };
  auto flush = [&] {
    for (const std::string& l : lines) out.WriteLine(l);
    out.WriteLine("");
  };
  restart();
  // Nodes are listed five to a block of four lines, and each block is followed by a blank line.
  int inGroup = 0;
  for (int i : refill) {
    const WallNode& node = model.WallNodes[At(i)];
    lines[0] += FmtN(i, 12, 0);
    lines[1] += FmtN(node.RefDisp, 6, 5);
    lines[2] += FmtN(node.SlabSpring, 8, 3);
    lines[3] += FmtN(node.SlabPreload, 8, 3);
    if (++inGroup == 5) {
      flush();
      restart();
      inGroup = 0;
    }
  }
  flush();
}

void ComputeNetPressure(RunModel& model) {
  const float excavation = model.Excavation.ExcavationDepth;
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    const WallNode& node = model.WallNodes[At(i)];
    ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    const PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    // The spring reactions are turned into pressures by dividing by the node's spring area, and
    // then taken from the difference of the acting pressures.
    float net = a.Pacted - p.Pacted;
    // A reaction over a spring area of 0 is itself 0.
    if (node.SpringArea != 0) net = net - a.SpringReaction / node.SpringArea - p.SpringReaction / node.SpringArea;
    // At and above the excavation level the net pressure is held between PaLimit and Pp. For
    // example, with PaLimit 10 and Pp 50, a net value of 5 becomes 10.
    if (node.Depth <= excavation) {
      if (net < a.PaLimit) net = a.PaLimit;
      if (net > a.Pp) net = a.Pp;
    }
    // Water and other pressures push from the retained side and are taken off for the excavation
    // side.
    a.FinalPressure = net + a.Water + a.Other - p.Water - p.Other;
  }
}

void CarryPlasticState(RunContext& ctx, EngineNotices& notices) {
  RunModel& model = ctx;
  // Only the first node side without soil is remembered, searching the retained side first.
  // CarriedPlasticDisp returns the plastic displacement unchanged when SpringInit is 0.
  int withoutSoil = 0;  // the first node side met without subgrade reaction
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    if (a.SpringInit == 0 && withoutSoil == 0) withoutSoil = i;
    const SpringLimits limits{a.PaLimit, a.Po, a.Pp, a.SpringInit};
    // For example, with AtRest 30, PaLimit 10 and SpringInit 1000, the reach towards the
    // excavation is 0.02. A net displacement of -0.05 then gives a plastic displacement of Disp +
    // 0.02.
    a.PlasticDisp = CarriedPlasticDisp(SoilSide::Retained, limits, a.NetDisp,
                                       model.WallNodes[At(i)].Disp, a.PlasticDisp);
  }
  for (int i = 1; i <= model.Counts.NodeCount; ++i) {
    PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    if (p.SpringInit == 0 && withoutSoil == 0) withoutSoil = i;
    const SpringLimits limits{p.Pa, p.Po, p.Pp, p.SpringInit};
    p.PlasticDisp = CarriedPlasticDisp(SoilSide::Excavation, limits, p.NetDisp,
                                       model.WallNodes[At(i)].Disp, p.PlasticDisp);
  }
  // The notice flag limits the warning to the first time this happens in a run, even if later
  // steps find the same case.
  if (withoutSoil != 0 && !notices.CarryWithoutSubgrade) {
    notices.CarryWithoutSubgrade = true;
    ReportMessage(ctx, 1,
                  "SOLUTION 1 : NO SUBGRADE REACTION AT NODE " + std::to_string(withoutSoil) +
                      ", ITS PLASTIC DISPLACEMENT IS NOT CARRIED");
  }
}

}  // namespace kadon
