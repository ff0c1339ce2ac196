/*
 * Estimates ground settlement behind the wall for one step and writes it to the listing. It takes
 * the excavation width from the struts, sums the deflected volume and averages the friction angle
 * of the nodes down to the excavation depth, and derives the distance of influence. It then prints
 * the settlement at fixed fractions of that distance.
 */
#include "runner/output/settlement.h"

#include <cmath>

#include "common/numtext.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

constexpr double kPi = 3.14159;

}  // namespace

void PrintSettlement(RunContext& ctx, float excavationDepth, float stepNumber,
                     const std::string& stepName) {
  TextWriter& out = ctx.Listing;
  PageHeader(ctx, HeaderKind::Running, stepNumber, stepName, ctx.ProjectTitle);
  out.WriteLine("");
  out.WriteLine("Ground Settlement by Caspe(1966) method");
  out.WriteLine("       (see FOUNDATION ANALYSIS AND DESIGN 4th ed. p659)");

  // Width of the excavation: twice the longest strut, built or not.
  float longest = 0;
  for (int k = 1; k <= ctx.Counts.StrutCount; ++k) {
    if (ctx.StrutSupports[k].Length > longest) longest = ctx.StrutSupports[k].Length;
  }
  // With no strut of positive length the width falls back to 10, twice 5.
  if (longest <= 0) longest = 5;
  const float width = 2 * longest;

  // Deflected volume and friction angle of the nodes down to the
  // excavation level.
  const float hw = excavationDepth;
  float volume = 0;
  float phiSum = 0;
  int taken = 0;
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    const WallNode& w = ctx.WallNodes[i];
    // Nodes are taken in order, and the first one below the excavation depth ends the sum; a node
    // exactly at that depth still counts.
    if (w.Depth > hw) break;
    volume += w.TribLength * w.Disp;
    phiSum += ctx.ActiveSideNodes[i].Phi;
    ++taken;
  }
  const float phi = taken > 0 ? phiSum / static_cast<float>(taken) : 0.0f;
  // E.g. phi 30 and width 10 give hp = 5 tan 60, about 8.66; with hw 10, ht is about 18.66 and d =
  // 18.66 tan 30, about 10.77.
  const double hp = 0.5 * width * std::tan((45 + phi / 2) * kPi / 180);
  const double ht = hp + hw;
  const double d = ht * std::tan((45 - phi / 2) * kPi / 180);
  // The header and titles are already written here, so a failure leaves them followed by the
  // warning and no table.
  if (taken == 0 || !std::isfinite(d) || d <= 0) {
    ReportMessage(ctx, 1, "GROUND SETTLEMENT: NOT COMPUTED");
    return;
  }
  // 4 V/D in metres, times 1000; e.g. a volume of 0.01 over d 10.77 gives about 3.71 mm.
  const double sw = 4000 * volume / d;  // mm

  out.WriteLine("");
  out.WriteLine("Excavation Depth   (HW)   = " + FmtN(hw, 3, 2) + " m ");
  out.WriteLine("Average Phi to ex. depth  = " + FmtN(phi, 3, 2) + " Deg");
  out.WriteLine("Width of Excavation (B)   = " + FmtN(width, 3, 2) + " m");
  out.WriteLine("Hp = (0.5 B tan(45+PHI/2) = " + FmtN(hp, 3, 2) + " m");
  out.WriteLine("Ht = (Hw+Hp)              = " + FmtN(ht, 3, 2) + " m");
  out.WriteLine("Distance of Influnce D=Ht*tan(45-PHI/2)) = " + FmtN(d, 3, 2) + " m");
  out.WriteLine("");
  out.WriteLine("Volume of deflection (Vs) = " + FmtN(-volume, 4, 5) + " m3");
  out.WriteLine("Settlement at wall Sw = 4 Vs/D = " + FmtN(sw / 1000, 1, 5) + " m = " +
                FmtN(sw, 4, 2) + " mm ");
  out.WriteLine("");
  out.WriteLine("Distance         0.0*D   0.1*D   0.2*D   0.3*D   0.5*D   1.0*D ");
  // The distances are the same fractions of d that the settlement line below uses.
  out.WriteLine("  ( m )         " + FmtN(0, 4, 1) + FmtN(0.1 * d, 6, 1) + FmtN(0.2 * d, 6, 1) +
                FmtN(0.3 * d, 6, 1) + FmtN(0.5 * d, 6, 1) + FmtN(d, 6, 1));
  out.WriteLine("");
  // Sw (1 - x)^2 at x = 0, 0.1, 0.2, 0.3, 0.5 and 1.
  out.WriteLine("Settlement(mm)" + FmtN(sw, 5, 2) + FmtN(0.81 * sw, 5, 2) + FmtN(0.64 * sw, 5, 2) +
                FmtN(0.49 * sw, 5, 2) + FmtN(0.25 * sw, 5, 2) + FmtN(0, 5, 2));
  out.WriteLine("");
  out.WriteLine("Note. The results shown are approximation recommended by Caspe.");
}

}  // namespace kadon
