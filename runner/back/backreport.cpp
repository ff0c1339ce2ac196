#include "runner/back/backreport.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/back/comparedreadings.h"

namespace kadon {

namespace {

struct ComparedPoint {
  float Depth;       // m
  float Measured;    // mm, the stored sign
  float Calculated;  // mm
};

// What the step compared: the report lists the readings the objective
// compared, no others.
struct StepComparison {
  bool NoSet = false;         // a measured step whose window found no set
  bool MeasuredStep = false;  // a measured step with a set
  std::vector<ComparedPoint> Points;
  ReadingTally Tally;
};

StepComparison CompareStep(RunContext& ctx, const BackReportData& data, int step) {
  StepComparison c;
  const bool windowed = step >= 1 && step <= kBackMaxSteps && !(*data.Steps)[At(step)].date1.empty();
  c.NoSet = windowed && data.WithoutASet != nullptr && (*data.WithoutASet)[At(step)];
  c.MeasuredStep = windowed && !c.NoSet;
  if (c.MeasuredStep) {
    c.Tally = WalkReadings(ctx, *data.Displacements, step, [&](const WallReading& r) {
      c.Points.push_back({r.Depth, r.Value * 1000, static_cast<float>(ComputedAtReading(ctx, r))});
    });
  }
  return c;
}

// The group, the step and the effort and outcome of the search.
void WriteSearchSummary(RunContext& ctx, const BackReportData& data,
                        const std::vector<ComparedPoint>& compared) {
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine("Back Analysis Group = " + FmtN(data.Group, 3, 0));
  out.WriteLine("Step No = " + FmtN(ctx.Counts.CurrentStep, 3, 0));
  out.WriteLine("Step Name = " + ctx.StepName);
  out.WriteLine("Excavation Depth = " + FmtN(ctx.Excavation.ExcavationDepth, 3, 1));
  out.WriteLine("");
  out.WriteLine("Number of Back Analysis Iteration =" + FmtN(data.SearchCount, 3, 0));
  out.WriteLine("Total Number of Dispalcement Calculation = " + FmtN(data.EvaluationCount, 4, 0));
  out.WriteLine("Objective Function = " + FmtN(data.Design->OBJ, 5, 3));
  // The difference of the displacements listed below, not the objective's
  // root: the objective also holds the support loads and the bound-move
  // penalties.
  if (compared.empty()) {
    out.WriteLine("Average Diffence between Measured and Calculated Displacement(mm) = "
                  "no displacement compared at this step");
  } else {
    double squares = 0;
    for (const ComparedPoint& p : compared) {
      const double diff = static_cast<double>(p.Measured) - p.Calculated;
      squares += diff * diff;
    }
    out.WriteLine("Average Diffence between Measured and Calculated Displacement(mm) = " +
                  FmtN(std::sqrt(squares / static_cast<double>(compared.size())), 5, 3));
  }
  if (data.NothingCompared) {
    out.WriteLine(kNothingComparedText);
  } else if (data.StartDesignKept) {
    out.WriteLine(kStartDesignKeptText);
  }
  out.WriteLine("");
  out.WriteLine("");
}

// The fitted layer coefficients beside their initial values. The design
// variables list the layers' codes before the supports'; returns the first
// support variable (0: none).
int WriteLayerCoefficients(RunContext& ctx, const BackReportData& data, int step) {
  TextWriter& out = ctx.Listing;
  const MinloArgs& args = *data.Design;
  out.WriteLine("Soil Parameters");
  out.WriteLine("Type    Prof    Initial      Back");
  out.WriteLine("         No      Value    Analysis");
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  int lastLayer = 0;
  for (int j = 1; j <= ndv; ++j) {
    const int32_t code = args.VariableCode[At(j)];
    if (code < 1 || code > 2000) return j;
    const int k = (code - 1000) / 10;
    if (k != lastLayer) {
      out.WriteLine("");
      lastLayer = k;
    }
    out.WriteLine("Ka" + FmtN(k, 8, 0) + FmtN(data.Layers->At(step, k).KaOrg, 8, 3) +
                  FmtN(args.X[At(j)], 8, 3));
    // The fitted Kp is the one the last re-run applied: the current column's.
    out.WriteLine("Kp" + FmtN(k, 8, 0) + FmtN(data.Layers->At(step, k).KpOrg, 8, 3) +
                  FmtN(data.Layers->At(ctx.Counts.StepCount + 1, k).Kp, 8, 3));
  }
  return 0;
}

// The fitted creep of the supports, from the first support variable on.
void WriteSupportCreep(RunContext& ctx, const MinloArgs& args, int firstSupport) {
  TextWriter& out = ctx.Listing;
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  const int ns = ctx.Counts.StrutCount;
  const int na = ctx.Counts.AnchorCount;
  out.WriteLine("");
  out.WriteLine("Support Data (Creep)");
  out.WriteLine("Support     No   Creep(mm)     ");
  for (int j = firstSupport; j <= ndv; ++j) {
    const int s = args.VariableCode[At(j)] - 2000;
    std::string label;
    if (s >= 1 && s <= ns) {
      label = "Strut   " + FmtN(s, 5, 0);
    } else if (s >= ns + 1 && s <= ns + na) {
      label = "Anchor  " + FmtN(s - ns, 5, 0);
    } else {
      label = "Slab    " + FmtN(s - ns - na, 5, 0);
    }
    out.WriteLine(label + FmtN(args.X[At(j)] / 10 * 1000, 7, 4));
  }
}

// The compared displacements, ten readings to a group of four lines, and
// the count of those left out below the wall bottom.
void WriteComparedDisplacements(TextWriter& out, const StepComparison& c) {
  out.WriteLine("");
  out.WriteLine("Measured and Calculated Displacement");
  out.WriteLine("");
  std::string depth, measured, calculated, difference;
  int n = 0;
  auto flush = [&] {
    out.WriteLine(depth);
    out.WriteLine(measured);
    out.WriteLine(calculated);
    out.WriteLine(difference);
  };
  for (const ComparedPoint& p : c.Points) {
    if (n == 0) {
      depth = "Depth       ";
      measured = "measured    ";
      calculated = "Calculated  ";
      difference = "Diffence    ";
    }
    ++n;
    depth += FmtN(p.Depth, 4, 3);
    measured += FmtN(p.Measured, 4, 3);
    calculated += FmtN(p.Calculated, 4, 3);
    difference += FmtN(p.Measured - p.Calculated, 4, 3);
    if (n == 10) {
      flush();
      out.WriteLine("");
      n = 0;
    }
  }
  if (n > 0) flush();
  if (c.Tally.BelowBottom > 0) {
    out.WriteLine("Readings below the wall bottom at " + TrimBlanks(FmtN(c.Tally.Bottom, 3, 3)) +
                  " m, left out of the comparison =" + FmtN(c.Tally.BelowBottom, 4, 0));
  }
}

// The measured and calculated loads of the struts and anchors in place.
// Not only a listing: the difference becomes the support's additional force
// of the step, in the support table and in the support record.
void WriteSupportLoadDifferences(RunContext& ctx, const BackReportData& data, int step) {
  TextWriter& out = ctx.Listing;
  const int ns = ctx.Counts.StrutCount;
  const int na = ctx.Counts.AnchorCount;
  out.WriteLine("");
  out.WriteLine("Differnce between Measured and Calculated Support Load");
  out.WriteLine("Support  No    Measured    Calculated      dp");
  for (int k = 1; k <= ns && At(k) < ctx.StrutSupports.size(); ++k) {
    StrutSupport& s = ctx.StrutSupports[At(k)];
    if (s.State != 1) continue;
    const float meas = (*data.Loads)[At(step)][At(k)].load;
    const float calc = s.Space * s.Force;
    if (meas == 0) continue;
    const float dp = meas - calc;
    data.Supports->At(step, k).dP = dp;
    s.ForceExtra = dp;
    out.WriteLine("Strut " + FmtN(k, 5, 0) + FmtN(meas, 7, 3) + FmtN(calc, 8, 3) + FmtN(dp, 8, 3));
  }
  for (int k = 1; k <= na && At(k) < ctx.AnchorSupports.size(); ++k) {
    AnchorSupport& a = ctx.AnchorSupports[At(k)];
    if (a.State != 1 || ns + k > kBackMaxSupports) continue;
    const float meas = (*data.Loads)[At(step)][At(ns + k)].load;
    const float calc = static_cast<float>(AnchorAxialForce(static_cast<double>(a.Space) * a.Force, a.Angle));
    if (meas == 0) continue;
    const float dp = meas - calc;
    data.Supports->At(step, ns + k).dP = dp;
    a.ForceExtra = dp;
    out.WriteLine("Anchor" + FmtN(k, 5, 0) + FmtN(meas, 7, 3) + FmtN(calc, 8, 3) + FmtN(dp, 8, 3));
  }
}

}  // namespace

void PrintBackReport(RunContext& ctx, const BackReportData& data) {
  if (data.Design == nullptr || data.Layers == nullptr || data.Supports == nullptr ||
      data.Displacements == nullptr || data.Loads == nullptr || data.Steps == nullptr) {
    return;
  }
  const int step = static_cast<int>(ctx.Counts.CurrentStep);
  const StepComparison compared = CompareStep(ctx, data, step);

  WriteSearchSummary(ctx, data, compared.Points);
  const int firstSupport = WriteLayerCoefficients(ctx, data, step);
  if (firstSupport > 0) WriteSupportCreep(ctx, *data.Design, firstSupport);

  if (compared.NoSet) {
    ctx.Listing.WriteLine("");
    ctx.Listing.WriteLine(kNoSetText);
  }
  if (!compared.MeasuredStep) return;
  WriteComparedDisplacements(ctx.Listing, compared);
  WriteSupportLoadDifferences(ctx, data, step);
}

}  // namespace kadon
