#include "runner/output/resultants.h"

#include <algorithm>
#include <cmath>

#include "common/numtext.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

// Radians to degrees as the listing has always converted them.
constexpr double kPi = 3.14159;

// Node number, depth, final pressure, displacement (mm) and rotation
// (degrees): the columns every row starts with.
std::string NodeColumns(const RunModel& m, int i) {
  const WallNode& w = m.WallNodes[i];
  const float mm = w.Disp * 1000.0f;
  const float rotation = w.Rotation * 180.0f;
  return FmtN(i, 4, 0) + FmtN(w.Depth, 3, 2) + FmtN(m.ActiveSideNodes[i].FinalPressure, 4, 2) +
         FmtN(mm, 6, 2) + FmtN(rotation / kPi, 5, 3);
}

// The shear of the larger magnitude of the two element ends meeting at
// node i (the element below on a tie), and the moment of the larger
// magnitude with the sign of the element below.
float NodeShear(const RunModel& m, int i) {
  const float below = m.ElementResults[i].ShearTop;
  if (i > 1) {
    const float above = m.ElementResults[i - 1].ShearBottom;
    if (std::fabs(above) > std::fabs(below)) return above;
  }
  return below;
}

float NodeMoment(const RunModel& m, int i) {
  const float below = m.ElementResults[i].MomentTop;
  float magnitude = std::fabs(below);
  if (i > 1) magnitude = std::max(magnitude, std::fabs(m.ElementResults[i - 1].MomentBottom));
  if (below > 0) return magnitude;
  if (below < 0) return -magnitude;
  return 0;
}

// The supports in place exactly at `depth`: struts, then anchors, then
// slabs, each with its initial and current force.
std::string SupportEntries(const RunModel& m, float depth) {
  std::string out;
  for (int k = 1; k <= m.Counts.StrutCount; ++k) {
    const StrutSupport& s = m.StrutSupports[k];
    if (s.Depth != depth || s.State != 1) continue;
    const float initial = (1 - s.Loss) * s.Pini * s.Space;
    out += FmtN(initial, 8, 3) + FmtN(s.Space * s.Force + s.ForceExtra, 7, 3) + "(ST" +
           FmtN(k, 2, 0) + ")";
  }
  for (int k = 1; k <= m.Counts.AnchorCount; ++k) {
    const AnchorSupport& a = m.AnchorSupports[k];
    if (a.Depth != depth || a.State != 1) continue;
    // Per anchor along its axis.
    const float initial = (1 - a.Loss) * a.Pini * a.Space;
    const float current = a.Force * a.Space;
    out += FmtN(AnchorAxialForce(initial, a.Angle), 8, 3) +
           FmtN(AnchorAxialForce(current, a.Angle) + a.ForceExtra, 7, 3) + "(AN" +
           FmtN(k, 2, 0) + ")";
  }
  for (int k = 1; k <= m.Counts.SlabCount; ++k) {
    const SlabSupport& s = m.SlabSupports[k];
    if (s.Depth != depth || s.Installed != 1) continue;
    out += std::string(15, ' ') + FmtN(s.Force, 4, 3) + "(SL" + FmtN(k, 2, 0) + ")";
  }
  return out;
}

}  // namespace

void PrintResultants(RunContext& ctx, float excavationDepth, float stepNumber,
                     const std::string& stepName) {
  TextWriter& out = ctx.Listing;
  const std::string L = ForceUnitLabel(ctx);
  PageHeader(ctx, HeaderKind::Running, stepNumber, stepName, ctx.ProjectTitle);
  out.WriteLine("");
  out.WriteLine("RESULTANTS OF PRESSURE, DISPLACEMENT, ROTATION, SHEAR, MOMENT etc.");
  out.WriteLine("EXCAVATION DEPTH = " + FmtN(excavationDepth, 3, 2));
  out.WriteLine("              *1                                            *2         *3");
  out.WriteLine("Node Depth  Final     Wall  Rotation   Shear   Bending   Strt/Anchr  Strt/Anchr");
  out.WriteLine(" No.        Press     Disp.   Angle    Force    Moment   Slab Pinit  Slab React");
  out.WriteLine("      (m)  " + L + "/m2)    (mm)    (deg)   " + L + "/m)  " + L + "-m/m)     " + L +
                "/ea)     " + L + "/ea) ");
  out.WriteLine("");

  const int n = ctx.Counts.NodeCount;
  int count = 14;
  for (int i = 1; i <= n - 1; ++i) {
    if (ctx.WallNodes[i].OutputFlag != 1) continue;
    PageBreak(ctx, count);
    out.Write(NodeColumns(ctx, i) + FmtN(NodeShear(ctx, i), 6, 2) + FmtN(NodeMoment(ctx, i), 6, 2));
    count += 1;
    out.WriteLine(SupportEntries(ctx, ctx.WallNodes[i].Depth));
  }
  // The wall bottom, always, from the lower end of the last element. A wall
  // needs two nodes; without them there is no bottom row.
  if (n >= 2) {
    const ElementResult& last = ctx.ElementResults[n - 1];
    out.WriteLine(NodeColumns(ctx, n) + FmtN(last.ShearBottom, 6, 2) + FmtN(last.MomentBottom, 6, 2));
  }

  out.WriteLine("Note 1) Final pressure shown are resultant one including earth press., water ");
  out.WriteLine("        press. and other press. both side of wall. (+) when pushes to exca. side");
  out.WriteLine("     2) Sign of support force is (+) when it pushes to wall side");
  out.WriteLine("     3) Pressure, Shear and Moment is per m");
  out.WriteLine("     4) Support Force is " + L +
                "/ea). For Anchor, inclination was included in the");
  out.WriteLine("        Calculation ");
  out.WriteLine("노트 1) Final Pressure는 주동측 및 수동측 양측의 토압, 수압 기타 압력을");
  out.WriteLine("        모두 고려한 합력이다");
  out.WriteLine("        굴착측으로 작용할때 (+) 이다");
  out.WriteLine("     2) 지보공의 반력은 배면측으로 밀때 (+) 이다");
  out.WriteLine("     3) 압력, 전단력 및 모멘트는 벽체폭 1m 당이다");
  out.WriteLine("     4) 지보공의 축력은 1개당의 값이며, 앵커의 경우, 경사로 인하여");
  out.WriteLine("        증가된 값이 포함 되어있다");
}

}  // namespace kadon
