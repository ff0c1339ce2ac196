/*
 * Writes one step's wall depth check into the run listing. LowestSupport picks as the pivot the
 * deepest support in place; with none, the wall is treated as a cantilever and the pivot is the
 * depth of the last node, n. For each node from the pivot node down (from node 1 for a
 * cantilever), the active-side and passive-side pressures give moments about the pivot. These are
 * printed as a paged table, with the totals and Mp/Ma against 1.2 (supported) or 1.3 (cantilever).
 * A factor below that value is also recorded with NoteRunWarning.
 */
#include "runner/output/walldepth.h"

#include <algorithm>

#include "common/numtext.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// The deepest support in place (struts, then anchors, then slabs; the first
// found at a depth gives the node). Depth 0 when none is below the top.
void LowestSupport(const RunModel& m, float& depth, int& node) {
  // Both outputs are reset first, so with no support in place the caller sees depth 0 and node 0.
  depth = 0;
  node = 0;
  auto consider = [&](float d, int n) {
    // Strictly deeper only, so at an equal depth a strut keeps its place over an anchor, and an
    // anchor over a slab.
    if (d > depth) {
      depth = d;
      node = n;
    }
  };
  for (int k = 1; k <= m.Counts.StrutCount; ++k) {
    if (m.StrutSupports[k].State == 1) consider(m.StrutSupports[k].Depth, m.StrutSupports[k].Node);
  }
  for (int k = 1; k <= m.Counts.AnchorCount; ++k) {
    if (m.AnchorSupports[k].State == 1) consider(m.AnchorSupports[k].Depth, m.AnchorSupports[k].Node);
  }
  for (int k = 1; k <= m.Counts.SlabCount; ++k) {
    if (m.SlabSupports[k].Installed == 1) consider(m.SlabSupports[k].Depth, m.SlabSupports[k].Node);
  }
}

}  // namespace

void CheckWallDepth(RunContext& ctx, float excavationDepth, float stepNumber,
                    const std::string& stepName) {
  TextWriter& out = ctx.Listing;
  const int n = ctx.Counts.NodeCount;
  // With no nodes there is no table to write and no page header either.
  if (n < 1) return;

  float pivotDepth = 0;
  int pivotNode = 0;
  LowestSupport(ctx, pivotDepth, pivotNode);
  // A support exactly at depth 0 counts as no support, and the wall is checked as a cantilever.
  const bool supported = pivotDepth > 0;

  PageHeader(ctx, HeaderKind::Running, stepNumber, stepName, ctx.ProjectTitle);
  out.WriteLine("");
  int first = 1;
  if (supported) {
    out.WriteLine("WALL DEPTH CHECK ");
    out.WriteLine("");
    out.WriteLine("Lowest Support Depth = " + FmtN(pivotDepth, 3, 2) + ", Node No. = " +
                  FmtN(pivotNode, 3, 0));
    // A support the node search placed past the wall lists no node.
    first = std::max(pivotNode, 1);
  } else {
    out.WriteLine("WALL DEPTH CHECK - Cantilever Wall, FS = Mp/Ma at bottom of the wall");
    out.WriteLine("");
    out.WriteLine("");
    pivotDepth = ctx.WallNodes[n].Depth;
  }

  const std::string L = ForceUnitLabel(ctx);
  out.WriteLine(" Node  Depth   Active    Other   Active  Passive    Other   Passive");
  out.WriteLine(" No.            Press    Press   Moment    Press    Press    Moment");
  out.WriteLine("        (m)   " + L + "/m2)  " + L + "/m2)    " + L + "m)  " + L + "/m2)  " + L +
                "/m2)     " + L + "m)");
  // The running line count starts past the lines the header and headings take; PageBreak compares
  // it against the page length.
  int count = 14;

  float sumPa = 0, sumPo = 0, sumPp = 0, sumPpo = 0;
  double ma = 0, mp = 0;
  for (int i = first; i <= n; ++i) {
    const WallNode& w = ctx.WallNodes[i];
    const ActiveSideNode& a = ctx.ActiveSideNodes[i];
    // Supported: the arm is measured downward from the support, so with a pivot at 6 m a node at 8
    // m has arm 2. Cantilever: the arm is measured up from the bottom, so with a bottom at 12 m a
    // node at 4 m has arm 8 and the bottom node has arm 0.
    const float arm = supported ? w.Depth - pivotDepth : pivotDepth - w.Depth;
    const float pa = a.Pa < ctx.MinActiveFactor ? ctx.MinActiveFactor : a.Pa;
    const float po = a.Other + a.Water;
    // Both sums of moments use double, while the pressure sums use float.
    const float m = arm * w.SpringArea * (po + pa);
    sumPa += pa;
    sumPo += po;
    ma += m;
    std::string row = FmtN(i, 4, 0) + FmtN(w.Depth, 5, 2) + FmtN(pa, 6, 2) + FmtN(po, 6, 2) + FmtN(m, 6, 2);
    // A node at the excavation depth already has the passive side.
    if (!(w.Depth < excavationDepth)) {
      const PassiveSideNode& p = ctx.PassiveSideNodes[i];
      const float pp = p.Pp;
      const float ppo = p.Other + p.Water;
      const float r = arm * w.SpringArea * (ppo + pp);
      sumPp += pp;
      sumPpo += ppo;
      mp += r;
      // Passive values are printed negated, as are their totals below, so they read as opposing
      // the active side.
      row += FmtN(-pp, 6, 2) + FmtN(-ppo, 6, 2) + FmtN(-r, 6, 2);
    }
    out.WriteLine(row);
    count += 1;
    PageBreak(ctx, count);
  }

  out.WriteLine("");
  out.WriteLine("            " + FmtN(sumPa, 6, 2) + FmtN(sumPo, 6, 2) + FmtN(ma, 6, 2) + FmtN(-sumPp, 6, 2) +
                FmtN(-sumPpo, 6, 2) + FmtN(-mp, 6, 2));
  out.WriteLine("");
  count += 2;
  PageBreak(ctx, count);

  out.WriteLine(" Total Active  Moment (Ma) = " + FmtN(ma, 6, 2) +
                (ma < 0 ? " ( No Meaning ... Active Moment is less then 0.0 )" : ""));
  out.WriteLine(" Total Passive Moment (Mp) = " + FmtN(-mp, 6, 2));
  // With Ma at or below 0 the ratio would be meaningless or a division by zero, so an infinite
  // factor is printed instead.
  if (ma > 0) {
    out.WriteLine(" Factor Of Safety  (Mp/Ma) = " + FmtN(mp / ma, 5, 2));
  } else {
    out.WriteLine(" Factor Of Safety  (Mp/Ma) > " + FmtN(100, 5, 2) + " ( Infinite )");
  }
  out.WriteLine("");
  out.WriteLine(supported ? " 1.2 is recommended for Minimum Factor of Safety"
                          : " 1.3 is recommended for Minimum Factor of Safety");
  // A wall short of the recommended embedment is a failed check the run's
  // summary must name, not only a number inside the listing.
  const double recommended = supported ? 1.2 : 1.3;
  // Example: Ma = 50 and Mp = 55 give 1.10; that is below 1.2 on a supported wall, so a warning is
  // recorded. A cantilever with Ma at or below 0 never warns.
  if (ma > 0 && mp / ma < recommended) {
    NoteRunWarning(ctx, "WALL DEPTH CHECK OF STEP " + TrimBlanks(Str(stepNumber)) + " : FACTOR OF SAFETY (Mp/Ma) = " +
                            TrimBlanks(FmtN(mp / ma, 5, 2)) + ", BELOW THE RECOMMENDED " +
                            (supported ? "1.2" : "1.3"));
  }
}

}  // namespace kadon
