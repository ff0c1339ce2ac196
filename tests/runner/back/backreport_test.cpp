// The back-analysis report on hand-built tables, line by line.
#include "runner/back/backreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/textfile.h"
#include "tests/runner/rundriver.h"

namespace kadon::testing {
namespace {

// Step 2 of four is reported, so the initial Ka and Kp come from column 2 and the fitted Kp from
// column 5. The header echoes group 1, 7 iterations and 12 calculations passed in BackReportData.
TEST(BackReport, HeaderLayersBlocksAndStoredLoadDifference) {
  RunDriver d = RunDriver::FromLines({"END"});
  RunContext ctx;
  ASSERT_TRUE(ctx.Listing.Open(d.Folder() + "/r.out"));
  ctx.Counts.CurrentStep = 2;
  ctx.Counts.StepCount = 4;  // column 5 holds the fitted values
  ctx.Counts.NodeCount = 2;
  ctx.Counts.StrutCount = 1;
  ctx.StepName = "CUT";
  ctx.Excavation.ExcavationDepth = 5;
  ctx.WallNodes.resize(3);
  ctx.WallNodes[1].Depth = 0;
  ctx.WallNodes[2].Depth = 10;
  ctx.WallNodes[2].Disp = 0.01f;  // calculated: d mm at depth d
  // Strut 1's computed load is Force × Space = 3 × 2 = 6, listed against the measured 10 with a
  // difference of 4.
  ctx.StrutSupports.resize(2);
  ctx.StrutSupports[1].State = 1;
  ctx.StrutSupports[1].Space = 2;
  ctx.StrutSupports[1].Force = 3;
  auto args = std::make_unique<MinloArgs>();
  args->NDV = 1;
  // With code 1011 as the only design variable, the Ka row's fitted value is X[1] = 0.300, while
  // the Kp row's comes from column 5 of the layer table.
  args->VariableCode[1] = 1011;
  args->X[1] = 0.3f;
  args->OBJ = 2;
  auto layers = std::make_unique<LayerParamTable>();
  layers->At(2, 1).KaOrg = 0.333f;
  layers->At(2, 1).KpOrg = 3;
  layers->At(5, 1).Kp = 3.333f;
  layers->At(3, 1).Kp = 9;  // the next step's stored value is not the fit
  auto supports = std::make_unique<SupportParamTable>();
  MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  // Eleven readings every 0.5 m from 0 to 5 m, each -0.001 m, that is -1 mm. Against the computed
  // d mm, the differences run -1 - d.
  for (int j = 1; j <= 11; ++j) disp[2][static_cast<size_t>(j)] = {0.5f * (j - 1), -0.001f};
  auto loads = std::make_unique<MeasuredLoadTable>();
  (*loads)[2][1].load = 10;
  auto steps = std::make_unique<BackStepTable>();
  (*steps)[2].date1 = "2020 1 1 ";
  BackReportData data{args.get(), layers.get(), supports.get(), &disp, loads.get(), steps.get(), 1, 7, 12};
  PrintBackReport(ctx, data);
  ctx.Listing.Close();
  std::vector<std::string> lines;
  ReadAllLines(d.Folder() + "/r.out", lines);
  const std::vector<std::string> head = {
      "",
      "Back Analysis Group =   1",
      "Step No =   2",
      "Step Name = CUT",
      "Excavation Depth =   5.0",
      "",
      "Number of Back Analysis Iteration =  7",
      "Total Number of Dispalcement Calculation =   12",
      "Objective Function =     2.000",
      // The root mean square of the eleven differences -1, -1.5, ... -6 mm
      // listed below, not the objective's root: sqrt(162.25 / 11).
      "Average Diffence between Measured and Calculated Displacement(mm) =     3.841",
      "",
      "",
      "Soil Parameters",
      "Type    Prof    Initial      Back",
      "         No      Value    Analysis",
      "",
      "Ka       1       0.333       0.300",
      "Kp       1       3.000       3.333",
      "",
      "Measured and Calculated Displacement",
      "",
  };
  ASSERT_GE(lines.size(), head.size() + 13);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << i;
  // Ten points, an empty line, then the eleventh alone.
  const size_t b = head.size();
  EXPECT_EQ(lines[b].substr(0, 20), "Depth          0.000");
  EXPECT_EQ(lines[b + 1].substr(0, 20), "measured      -1.000");
  EXPECT_EQ(lines[b + 2].substr(0, 28), "Calculated     0.000   0.500");
  EXPECT_EQ(lines[b + 3].substr(0, 28), "Diffence      -1.000  -1.500");
  // Each row is a 12-column label followed by ten 8-column values: 12 + 10 × 8 = 92 characters.
  EXPECT_EQ(lines[b].size(), 12u + 10 * 8);
  EXPECT_EQ(lines[b + 4], "");
  EXPECT_EQ(lines[b + 5], "Depth          5.000");
  EXPECT_EQ(lines[b + 8], "Diffence      -6.000");
  EXPECT_EQ(lines[b + 9], "");
  EXPECT_EQ(lines[b + 10], "Differnce between Measured and Calculated Support Load");
  // The columns are measured 10, computed 6 and difference 4.
  EXPECT_EQ(lines[b + 12], "Strut     1     10.000       6.000       4.000");
  // The difference is also written back to the support table at the current step's column and to
  // the strut's ForceExtra.
  EXPECT_FLOAT_EQ(supports->At(2, 1).dP, 4);
  EXPECT_FLOAT_EQ(ctx.StrutSupports[1].ForceExtra, 4);
}

// Readings below the wall bottom are left out and counted; the average
// difference is that of the listed points alone; a step without
// measurements says it compared nothing.
TEST(BackReport, ReadingsBelowTheWallBottomAndAStepWithoutMeasurements) {
  RunDriver d = RunDriver::FromLines({"END"});
  RunContext ctx;
  ASSERT_TRUE(ctx.Listing.Open(d.Folder() + "/r.out"));
  ctx.Counts.CurrentStep = 2;
  ctx.Counts.StepCount = 4;
  ctx.Counts.NodeCount = 2;
  ctx.WallNodes.resize(3);
  // The wall ends at 10 m. The readings at 12 and 15 m are left out and counted as 2, and only
  // those at 0 and 5 m are compared.
  ctx.WallNodes[2].Depth = 10;
  ctx.WallNodes[2].Disp = 0.01f;
  auto args = std::make_unique<MinloArgs>();
  args->OBJ = 50;  // penalties and loads: not the listed displacements
  auto layers = std::make_unique<LayerParamTable>();
  auto supports = std::make_unique<SupportParamTable>();
  MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  const float depths[] = {0, 5, 12, 15};
  for (int j = 1; j <= 4; ++j) disp[2][static_cast<size_t>(j)] = {depths[j - 1], -0.001f};
  auto loads = std::make_unique<MeasuredLoadTable>();
  auto steps = std::make_unique<BackStepTable>();
  (*steps)[2].date1 = "2020 1 1 ";
  BackReportData data{args.get(), layers.get(), supports.get(), &disp, loads.get(), steps.get(), 1, 1, 1};
  PrintBackReport(ctx, data);
  ctx.Counts.CurrentStep = 3;  // no window
  PrintBackReport(ctx, data);
  ctx.Listing.Close();
  std::vector<std::string> lines;
  ReadAllLines(d.Folder() + "/r.out", lines);
  // Counts whole lines equal to the text, so each check also shows that the line appears exactly
  // once across both reports.
  auto count = [&](const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
  };
  // Differences -1 and -6 mm: sqrt(37 / 2).
  EXPECT_EQ(count("Average Diffence between Measured and Calculated Displacement(mm) =     4.301"), 1);
  EXPECT_EQ(count("Average Diffence between Measured and Calculated Displacement(mm) = "
                  "no displacement compared at this step"),
            1);
  EXPECT_EQ(count("Readings below the wall bottom at 10.000 m, left out of the comparison =   2"), 1);
  // Only the two compared depths appear in the Depth row.
  EXPECT_EQ(count("Depth          0.000   5.000"), 1);
}

}  // namespace
}  // namespace kadon::testing
