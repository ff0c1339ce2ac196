/*
 * Writes three per-node tables of a step to the listing, each on its own page: active-side
 * pressures, passive-side pressures with the initial springs, and revised pressures with the
 * revised springs. Each table calls Headings for its page header and titles, then Rows, which
 * visits nodes 1 to NodeCount and writes a row only where the output flag is 1. A lambda builds
 * each row from WallNodes, ActiveSideNodes and PassiveSideNodes at the same index. The tables only
 * read the run state.
 */
#include "runner/output/pressuretables.h"

#include "common/numtext.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

// The line counter of a table, whatever its real heading count.
constexpr int kCountAfterHeadings = 14;

// Starts a new page with the running header, then writes the given title lines between two blank
// lines; the row counter does not depend on how many lines were passed.
void Headings(RunContext& ctx, float stepNumber, const std::string& stepName,
              std::initializer_list<std::string> lines) {
  PageHeader(ctx, HeaderKind::Running, stepNumber, stepName, ctx.ProjectTitle);
  ctx.Listing.WriteLine("");
  for (const auto& line : lines) ctx.Listing.WriteLine(line);
  ctx.Listing.WriteLine("");
}

// Calls `row(i)` for each output node, paging before each row.
template <typename Row>
void Rows(RunContext& ctx, Row row) {
  // The counter starts at 14 whatever the headings wrote and rises by one per written row.
  // PageBreak sees it before every row, so skipped nodes never advance it.
  int count = kCountAfterHeadings;
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    if (ctx.WallNodes[i].OutputFlag != 1) continue;
    PageBreak(ctx, count);
    ctx.Listing.WriteLine(row(i));
    count += 1;
  }
}

void ActiveSideTable(RunContext& ctx, float excavationDepth, float stepNumber,
                     const std::string& stepName) {
  Headings(ctx, stepNumber, stepName,
           {"EARTH PRESSURE AND SPRING CONSTANTS AT EACH DEPTH,  EXCAVATION DEPTH = " +
                FmtN(excavationDepth, 3, 2),
            "", "ACTIVE SIDE ",
            "                                                                *2",
            "Node Depth   --Earth Pressure Caculation--   Init. Water Other  Total   Phi    C  ",
            " No.   (m) Srchg Ovrbdn  Palim Prest    Ppas Earth Press Press  Init. (deg)" +
                ForceUnitLabel(ctx) + "/m2)",
            "            Load  Press                      Press              Loads             "});
  Rows(ctx, [&](int i) {
    const WallNode& w = ctx.WallNodes[i];
    const ActiveSideNode& a = ctx.ActiveSideNodes[i];
    // The total sums the initial, water and other pressures; e.g. 20 + 5 + 1 prints 26.
    const float total = a.Other + a.Water + a.Po;
    return FmtN(i, 4, 0) + FmtN(w.Depth, 3, 2) + FmtN(a.Surcharge, 3, 2) +
           FmtN(a.Overburden, 4, 2) + FmtN(a.PaLimit, 3, 2) + FmtN(a.Po, 4, 2) +
           FmtN(a.Pp, 5, 2) + FmtN(a.Po, 3, 2) + FmtN(a.Water, 3, 2) + FmtN(a.Other, 3, 2) +
           FmtN(total, 4, 2) + FmtN(a.Phi, 5, 1) + FmtN(a.Cohesion, 3, 1);
  });
  ctx.Listing.WriteLine(
      "Note 2) Total press. = (Init. pressure) + (Water pressure) + (Other pressure)");
}

void PassiveSideTable(RunContext& ctx, float stepNumber, const std::string& stepName) {
  Headings(ctx, stepNumber, stepName,
           {"PASSIVE SIDE ",
            "                                                              *1",
            "Node Depth   ---Earth_Pressure_Calculation---     Water Other  Total   Spring   "
            "Spring  Spring",
            " No.  (m)    Srchg Ovrbdn    Pa   Prest    Ppas   Press Press  Init. Constant  "
            "Constant   Area",
            "              Load  Press                                      Press   Active   "
            "passive"});
  Rows(ctx, [&](int i) {
    const WallNode& w = ctx.WallNodes[i];
    const PassiveSideNode& p = ctx.PassiveSideNodes[i];
    const float total = p.Water + p.Po + p.Other;
    // The active initial spring comes from the active-side node at the same index, so both springs
    // of a node stand on the passive-side row.
    return FmtN(i, 4, 0) + FmtN(w.Depth, 3, 2) + FmtN(p.Surcharge, 5, 2) +
           FmtN(p.Overburden, 4, 2) + FmtN(p.Pa, 4, 2) + FmtN(p.Po, 4, 2) + FmtN(p.Pp, 5, 2) +
           FmtN(p.Water, 5, 2) + FmtN(p.Other, 3, 2) + FmtN(total, 4, 2) +
           FmtN(ctx.ActiveSideNodes[i].SpringInit, 7, 1) + FmtN(p.SpringInit, 7, 1) +
           FmtN(w.SpringArea, 5, 2);
  });
  ctx.Listing.WriteLine("");
  ctx.Listing.WriteLine("Note 1) Total press. = (Pinitial)+(Water pressure)+(Other pressure)");
}

void RevisedTable(RunContext& ctx, float excavationDepth, float stepNumber,
                  const std::string& stepName) {
  Headings(ctx, stepNumber, stepName,
           {"REVISED EARTHPRESSURE,FINAL LOAD AND REVISED SPRING CONSTANT ",
            "                   *1               *2                            *3",
            "Node Depth Init. Revised   Soil   Net     (Limit)    Water Other  Final  Revised  "
            "Revised ",
            " No.  (m)  Earth  Earth  spring  Earth   Min.  Max.  Press Press  Press   Spring   "
            "Spring",
            "           Press  Press   React  Press   pres  Pres                       Active  "
            "Passive"});
  Rows(ctx, [&](int i) {
    const WallNode& w = ctx.WallNodes[i];
    const ActiveSideNode& a = ctx.ActiveSideNodes[i];
    const PassiveSideNode& p = ctx.PassiveSideNodes[i];
    // Every node has a positive spring area; a zero one shows no reaction
    // rather than a division by zero.
    const float reaction =
        w.SpringArea != 0 ? (a.SpringReaction + p.SpringReaction) / w.SpringArea : 0.0f;
    // Above the excavation level only the retained side acts, so the revised pressure is the
    // active one and its lower bound is the active limit. A node exactly at the excavation depth
    // takes the second branch: the passive revised pressure is subtracted and the bound is minus
    // the passive limit.
    float revised, minimum;
    if (w.Depth < excavationDepth) {
      revised = a.Pacted;
      minimum = a.PaLimit;
    } else {
      revised = a.Pacted - p.Pacted;
      minimum = -p.Pp;
    }
    const float maximum = a.Pp;
    // Initial, water and other pressures are each shown as active minus passive, one signed value
    // per node.
    const float initial = a.Po - p.Po;
    // E.g. below excavation, active 30 and passive 12 give a revised 18; reactions 4 and 2 over a
    // spring area of 0.5 give 12, so the net pressure is 6.
    const float net = revised - reaction;
    const float water = a.Water - p.Water;
    const float other = a.Other - p.Other;
    return FmtN(i, 4, 0) + FmtN(w.Depth, 3, 2) + FmtN(initial, 3, 2) + FmtN(revised, 4, 2) +
           FmtN(reaction, 4, 2) + FmtN(net, 4, 2) + FmtN(minimum, 5, 2) + FmtN(maximum, 4, 2) +
           FmtN(water, 3, 2) + FmtN(other, 3, 2) + FmtN(a.FinalPressure, 4, 2) +
           FmtN(a.Spring, 7, 1) + FmtN(p.Spring, 7, 1);
  });
  ctx.Listing.WriteLine(
      "Note 1) Sign of soil spring reaction is (+) when excavation side deflection");
  ctx.Listing.WriteLine(
      "     2) Net earth pressure = Revised earth pressure - soil spring reaction");
  ctx.Listing.WriteLine(
      "     3) Final Press include earth press,water press and other press on both side");
}

}  // namespace

// This call order is the page order in the listing; excavationDepth reaches only the first and
// third tables.
void PrintPressureTables(RunContext& ctx, float excavationDepth, float stepNumber,
                         const std::string& stepName) {
  ActiveSideTable(ctx, excavationDepth, stepNumber, stepName);
  PassiveSideTable(ctx, stepNumber, stepName);
  RevisedTable(ctx, excavationDepth, stepNumber, stepName);
}

}  // namespace kadon
