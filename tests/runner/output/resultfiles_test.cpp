// The graphic result file, the run summary and the extremes file, written
// from small hand-built records; the run summary and the extremes read back.
#include "runner/output/resultfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runner/output/extremes.h"
#include "runner/output/runsummary.h"
#include "runner/output/totalsummary.h"
#include "tests/runner/output/outputtest.h"

namespace kadon {
namespace {

using testing::FileLines;
using testing::TempFolder;

// An item padded to the end of its 14-column zone.
std::string Z(const std::string& item) { return item + std::string(14 - item.size() % 14, ' '); }

// The tables of `model` sized for its counts, entry 0 unused.
void Size(RunModel& m) {
  const ModelCounts& c = m.Counts;
  m.ProfileLayers.resize(c.ProfileCount + 1);
  m.WallNodes.resize(c.NodeCount + 1);
  m.ActiveSideNodes.resize(c.NodeCount + 1);
  m.PassiveSideNodes.resize(c.NodeCount + 1);
  m.ElementResults.resize(c.NodeCount + 1);
  m.StrutSupports.resize(std::max(c.StrutCount, 1) + 1);
  m.AnchorSupports.resize(std::max(c.AnchorCount, 1) + 1);
  m.SlabSupports.resize(std::max(c.SlabCount, 1) + 1);
  m.InnerWalls.resize(std::max(c.InnerWallCount, 1) + 1);
}

// Three nodes, two profile layers, two struts, an anchor, a slab and an
// inner wall.
RunModel SmallModel() {
  RunModel m;
  m.ProjectTitle = "Test wall ";
  m.Counts.ProfileCount = 2;
  m.Counts.NodeCount = 3;
  m.Counts.StrutCount = 2;
  m.Counts.AnchorCount = 1;
  m.Counts.SlabCount = 1;
  m.Counts.InnerWallCount = 1;
  m.Counts.StepCount = 4;
  Size(m);
  m.ProfileLayers[2].Top = 3.5f;
  const float depths[] = {0, 0, 2.5f, 6};
  for (int i = 1; i <= 3; ++i) m.WallNodes[i].Depth = depths[i];
  m.WallNodes[1].OutputFlag = 1;
  m.WallNodes[3].OutputFlag = 1;

  m.WallNodes[1].Disp = -0.0125f;
  m.WallNodes[2].Disp = 0.3f;
  m.WallNodes[3].Disp = 0;
  m.ActiveSideNodes[1].FinalPressure = 1.2f;
  m.ActiveSideNodes[2].FinalPressure = -0.00001f;
  m.ActiveSideNodes[3].FinalPressure = 12.75f;
  m.ElementResults[1] = {.ShearTop = 1.5f, .ShearBottom = -2.25f, .MomentTop = 0, .MomentBottom = 3.125f};
  m.ElementResults[2] = {.ShearTop = -0.5f, .ShearBottom = 14, .MomentTop = -3.125f,
                         .MomentBottom = 100000000.0f};

  m.StrutSupports[1] = {.Depth = 2.5f, .Space = 2, .Force = 3.25f, .State = 1};
  m.StrutSupports[2] = {.Depth = 4, .Space = 1, .Force = 7, .State = 0};
  m.AnchorSupports[1] = {.Depth = 2.5f, .Angle = 60, .Space = 1.5f, .Force = 4, .State = 1};
  m.SlabSupports[1] = {.Depth = 5, .Force = 2.5f, .Installed = 3};
  m.InnerWalls[1] = {.Top = 1, .Bottom = 5.5f, .Installed = 3};
  return m;
}

GraphicStepHead Step3() {
  return {.StepNumber = 3, .StepName = "EXCAVATION 2.5M", .ExcavationDepth = 2.5f,
          .WallSideWaterLevel = 1.5f, .ExcavationSideWaterLevel = 3, .WaterPressureStart = 0,
          .FillLevel = -1};
}

// Runs `write` on a fresh file and returns its lines.
template <typename F>
std::vector<std::string> Written(F write) {
  TempFolder folder;
  const std::string path = folder.File("out.txt");
  TextWriter w;
  w.Open(path);
  write(w);
  w.Close();
  return FileLines(path);
}

TEST(GraphicResultFile, HeaderOfASmallModel) {
  const RunModel m = SmallModel();
  const auto lines = Written([&](TextWriter& w) { WriteGraphicHeader(w, m); });
  const std::vector<std::string> expected = {
      "Test wall ",
      " 6 ",
      "   2   3   2   1   1   1",
      Z(" 1 ") + " 0 ",
      Z(" 2 ") + " 3.5 ",
      Z(" 1 ") + Z(" 0 ") + " 1 ",
      Z(" 2 ") + Z(" 2.5 ") + " 0 ",
      Z(" 3 ") + Z(" 6 ") + " 1 ",
      Z(" 1 ") + " 2.5 ",
      Z(" 2 ") + " 4 ",
      Z(" 1 ") + Z(" 2.5 ") + " 60 ",
      Z(" 1 ") + " 5 ",
      Z(" 1 ") + Z(" 1 ") + " 5.5 ",
  };
  EXPECT_EQ(lines, expected);
}

TEST(GraphicResultFile, StepBlockOfASmallModel) {
  RunModel m = SmallModel();
  const auto lines = Written([&](TextWriter& w) {
    WriteGraphicStep(w, m, Step3(), 7, 0.004f, "\r\nWARNING A\r\nERROR B");
  });
  // Element lines: "   1", two blanks, then the first value at once and the
  // others at the zone starts 15, 29 and 43.
  const std::vector<std::string> expected = {
      "STEP   3 ",
      "EXCAVATION 2.5M",
      Z(" 2.5 ") + Z(" 1.5 ") + Z(" 3 ") + Z(" 0 ") + "-1 ",
      Z(" 1 ") + Z("-.0125 ") + " 1.2 ",
      Z(" 2 ") + Z(" .3 ") + "-1E-05 ",
      Z(" 3 ") + Z(" 0 ") + " 12.75 ",
      Z("   1   1.5 ") + Z("-2.25 ") + Z(" 0 ") + " 3.125 ",
      Z("   2  -.5 ") + Z(" 14 ") + Z("-3.125 ") + " 1E+08 ",
      "   1       6.500",  // 2 x 3.25 per metre
      "   2   0",          // not built
      "   1      12.000",  // 1.5 x 4 / cos 60
      "   1       2.500",  // removed slab keeps its force
      "   1       3.000",  // removed inner wall
      "   7       0.004",
      "",
      "WARNING A",
      "ERROR B",
  };
  EXPECT_EQ(lines, expected);
  // A force above the floor is left as it was.
  EXPECT_EQ(m.StrutSupports[1].Force, 3.25f);

  // An initial-strut-load pass, no messages: one empty line.
  GraphicStepHead pass = Step3();
  pass.StepNumber = -3;
  const auto passLines = Written([&](TextWriter& w) { WriteGraphicStep(w, m, pass, 1, 0, ""); });
  EXPECT_EQ(passLines.front(), "STEP  -3 ");
  EXPECT_EQ(passLines[passLines.size() - 2], "   1   0");
  EXPECT_EQ(passLines.back(), "");
}

TEST(GraphicResultFile, SupportLinesAndTheForceFloor) {
  struct Case {
    const char* what;
    int kind;  // 0 strut, 1 anchor, 2 slab, 3 inner wall
    float space, force, angle;
    int16_t state;
    std::string line;
    float forceAfter;
  } cases[] = {
      {"strut under tension", 0, 3, -2, 0, 1, "   1       0.300", 0.1f},
      {"strut at exactly 0.1", 0, 2, 0.1f, 0, 1, "   1       0.200", 0.1f},
      {"strut waiting for its displacement", 0, 1, 0.05f, 0, 2, "   1       0.100", 0.1f},
      {"removed strut", 0, 1, -5, 0, 3, "   1   0", -5},
      {"strut not built", 0, 1, 0, 0, 0, "   1   0", 0},
      {"anchor at 0 degrees", 1, 1, 10, 0, 1, "   1      10.000", 10},
      {"anchor at 60 degrees", 1, 1, 10, 60, 1, "   1      20.000", 10},
      {"anchor in tension", 1, 2, -1, 0, 1, "   1       0.200", 0.1f},
      {"removed anchor", 1, 1, 4, 0, 3, "   1   0", 4},
      {"slab not built", 2, 0, 0, 0, 0, "   1   0", 0},
      {"slab in place, no force", 2, 0, 0.05f, 0, 1, "   1       0.100", 0.1f},
      {"removed slab, no force", 2, 0, 0, 0, 3, "   1       0.100", 0.1f},
      {"inner wall not built", 3, 0, 0, 0, 0, "   1   0", 0},
      {"inner wall in place", 3, 0, 0, 0, 1, "   1       1.000", 0},
  };
  for (const auto& c : cases) {
    RunModel m;
    m.Counts.NodeCount = 2;
    m.Counts.StrutCount = c.kind == 0;
    m.Counts.AnchorCount = c.kind == 1;
    m.Counts.SlabCount = c.kind == 2;
    m.Counts.InnerWallCount = c.kind == 3;
    Size(m);
    m.StrutSupports[1] = {.Space = c.space, .Force = c.force, .State = c.state};
    m.AnchorSupports[1] = {.Angle = c.angle, .Space = c.space, .Force = c.force, .State = c.state};
    m.SlabSupports[1] = {.Force = c.force, .Installed = c.state};
    m.InnerWalls[1] = {.Installed = c.state};
    const auto lines = Written([&](TextWriter& w) { WriteGraphicStep(w, m, Step3(), 2, 0.5f, ""); });
    // Head, name, values, 2 nodes, 1 element, the support line.
    ASSERT_EQ(lines.size(), 9u) << c.what;
    EXPECT_EQ(lines[6], c.line) << c.what;
    const float after = c.kind == 0   ? m.StrutSupports[1].Force
                        : c.kind == 1 ? m.AnchorSupports[1].Force
                                      : m.SlabSupports[1].Force;
    if (c.kind != 3) {
      EXPECT_EQ(after, c.forceAfter) << c.what;
    }
  }
}

TEST(GraphicResultFile, IterationLineAndCounts) {
  RunModel m;
  m.Counts.NodeCount = 2;
  m.Counts.ProfileCount = 1;
  m.Counts.StrutCount = 1;
  Size(m);
  m.WallNodes[2].Depth = 10;
  const struct {
    float change;
    std::string line;
  } cases[] = {{0, "   3   0"}, {-0.0f, "   3   0"}, {0.0004f, "   3       0.000"},
               {-0.0125f, "   3      -0.013"}, {1000, "   3    1000.000"}};
  for (const auto& c : cases) {
    const auto lines = Written([&](TextWriter& w) { WriteGraphicStep(w, m, Step3(), 3, c.change, ""); });
    EXPECT_EQ(lines[lines.size() - 2], c.line) << c.change;
  }

  // No anchors, slabs or inner walls: 0 counts and no lines for them.
  const auto header = Written([&](TextWriter& w) {
    WriteGraphicHeader(w, m);
    WriteGraphicEnd(w);
  });
  EXPECT_EQ(header, (std::vector<std::string>{"", " 10 ", "   1   2   1   0   0   0", Z(" 1 ") + " 0 ",
                                              Z(" 1 ") + Z(" 0 ") + " 0 ", Z(" 2 ") + Z(" 10 ") + " 0 ",
                                              Z(" 1 ") + " 0 ", "STEP   -1000"}));
}

TEST(RunSummaryFile, WrittenAndReadBack) {
  RunModel m = SmallModel();
  m.ProjectTitle = "  Site 1, north ";
  TempFolder folder;
  const std::string path = folder.File("model.kd3");
  TextWriter w;
  w.Open(path);
  WriteRunSummary(w, m);
  w.Close();
  EXPECT_EQ(FileLines(path), (std::vector<std::string>{"  Site 1, north ",
                                                       Z(" 4 ") + Z(" 3 ") + Z(" 2 ") + Z(" 1 ") + " 1 "}));
  RunSummary s;
  ASSERT_TRUE(ReadRunSummary(path, s));
  EXPECT_EQ(s.ProjectTitle, "Site 1");
  EXPECT_EQ(s.StepCount, 4);
  EXPECT_EQ(s.NodeCount, 3);
  EXPECT_EQ(s.StrutCount, 2);
  EXPECT_EQ(s.AnchorCount, 1);
  EXPECT_EQ(s.SlabCount, 1);
}

// Three nodes at 0, 2 and 5 m; two elements with the given end values
// (start shear, end shear, start moment, end moment).
RunModel Elements(std::array<float, 4> e1, std::array<float, 4> e2) {
  RunModel m;
  m.Counts.NodeCount = 3;
  Size(m);
  m.WallNodes[2].Depth = 2;
  m.WallNodes[3].Depth = 5;
  m.ElementResults[1] = {.ShearTop = e1[0], .ShearBottom = e1[1], .MomentTop = e1[2], .MomentBottom = e1[3]};
  m.ElementResults[2] = {.ShearTop = e2[0], .ShearBottom = e2[1], .MomentTop = e2[2], .MomentBottom = e2[3]};
  return m;
}

TEST(ExtremesFile, LargestAndSmallestWithTheirDepths) {
  // Each "   " follows its depth at once; the next value starts the next
  // zone: seven zones and the last depth, 101 columns.
  const struct {
    const char* what;
    RunModel model;
    std::string line;
  } cases[] = {
      // Shear: 4 at 0 m and 4 at 2 m tie, the first stays; -1 at 2 m and
      // -1 at 5 m likewise. Moments: 3 at 2 m then 3 at 2 m again.
      {"ties keep the earlier value", Elements({4, 4, 0, 3}, {-1, -1, 3, -2}),
       Z(" 4 ") + Z(" 0    ") + Z("-1 ") + Z(" 2    ") + Z(" 3 ") + Z(" 2    ") + Z("-2 ") + " 5 "},
      {"all shears negative", Elements({-3, -1.5f, 1, 2}, {-2, -5, 2, 1}),
       Z("-1.5 ") + Z(" 2    ") + Z("-5 ") + Z(" 5    ") + Z(" 2 ") + Z(" 2    ") + Z(" 1 ") + " 0 "},
      {"each kind at its own node", Elements({0.5f, 0.25f, -7, 8}, {-0.75f, 1, 9, -6}),
       Z(" 1 ") + Z(" 5    ") + Z("-.75 ") + Z(" 2    ") + Z(" 9 ") + Z(" 2    ") + Z("-7 ") + " 0 "},
  };
  for (const auto& c : cases) {
    const auto lines = Written([&](TextWriter& w) { WriteStepExtremes(w, c.model, 2.5f, 4); });
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[0], Z(" 4 ") + " 2.5 ") << c.what;
    EXPECT_EQ(lines[1], c.line) << c.what;
  }
}

TEST(ExtremesFile, AnExtremeThatKeepsItsStartHasNoDepth) {
  // Every shear above 1000000: the smallest keeps its start value.
  const RunModel m = Elements({2000000, 3000000, 1, 1}, {3000000, 2000000, 1, 1});
  const auto lines = Written([&](TextWriter& w) { WriteStepExtremes(w, m, 1, 1); });
  // Without a depth the "   " stands where the depth would have begun.
  EXPECT_EQ(lines[1], Z(" 3000000 ") + Z(" 2    ") + Z(" 1000000 ") + Z("   ") + Z(" 1 ") + Z(" 0    ") +
                          Z(" 1 ") + " 0 ");
}

TEST(ExtremesFile, EverySupportWithItsUnflooredForce) {
  RunModel m = SmallModel();
  m.StrutSupports[1].Force = -1.25f;  // tension, built
  m.StrutSupports[2] = {.Depth = 4, .Space = 2, .Force = 0.5f, .State = 3};  // removed
  m.AnchorSupports[1].Force = 4;      // 1.5 x 4 / cos 60
  const auto lines = Written([&](TextWriter& w) { WriteStepExtremes(w, m, 2.5f, -3); });
  const std::vector<std::string> supports(lines.begin() + 2, lines.end());
  EXPECT_EQ(supports, (std::vector<std::string>{"     2.500       -2.500", "     4.000        1.000",
                                                "     2.500       12.000", "     5.000        2.500"}));
  EXPECT_EQ(lines[0], Z("-3 ") + " 2.5 ");

  // The step block written after it floors the strut; the extremes keep the
  // force before.
  const auto block = Written([&](TextWriter& w) { WriteGraphicStep(w, m, Step3(), 1, 0, ""); });
  EXPECT_EQ(block[8], "   1       0.200");
  EXPECT_EQ(m.StrutSupports[1].Force, 0.1f);
}

// A wall of many nodes with uneven element values; the extremes read back
// from the extremes file are the largest and smallest values of the
// element lines of the graphic result file, with the depths of their
// nodes, and the pile rows of the total summary are the records in their
// fixed formats.
TEST(ExtremesFile, AgreesWithTheGraphicResultAndTheTotalSummary) {
  RunModel m;
  m.ProjectTitle = "Round trip";
  m.Counts.NodeCount = 31;
  m.Counts.StepCount = 1;
  m.Counts.StrutCount = 1;
  Size(m);
  for (int i = 1; i <= 31; ++i) m.WallNodes[i].Depth = 0.25f * (i - 1);
  for (int i = 1; i <= 30; ++i) {
    const float x = static_cast<float>(i);
    m.ElementResults[i] = {.ShearTop = std::sin(x) * 7.3f, .ShearBottom = std::cos(x * 1.7f) * 6.1f,
                           .MomentTop = std::sin(x * 0.37f) * 21.9f, .MomentBottom = std::cos(x * 0.53f) * 18.2f};
  }
  m.StrutSupports[1] = {.Depth = 1.5f, .Space = 2, .Force = 12.3456f, .State = 1};

  TempFolder folder;
  TextWriter kd1, kd2, kd3;
  kd1.Open(folder.File("model.kd1"));
  kd2.Open(folder.File("model.kd2"));
  kd3.Open(folder.File("model.kd3"));
  WriteStepExtremes(kd1, m, 3.75f, 1);
  WriteGraphicStep(kd2, m, Step3(), 1, 0, "");
  WriteExtremesEnd(kd1);
  WriteRunSummary(kd3, m);
  kd1.Close();
  kd2.Close();
  kd3.Close();

  // The element lines of the block: number, then the four values.
  const auto block = FileLines(folder.File("model.kd2"));
  struct Found {
    double value;
    double depth;
  };
  Found smax{-1e9, 0}, smin{1e9, 0}, mmax{-1e9, 0}, mmin{1e9, 0};
  for (int i = 1; i <= 30; ++i) {
    double v[4];
    ASSERT_EQ(std::sscanf(block[3 + 31 + i - 1].c_str(), "%*d %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]), 4);
    const double top = 0.25 * (i - 1), bottom = 0.25 * i;
    auto take = [](Found& f, double value, double depth, bool larger) {
      if (larger ? value > f.value : value < f.value) f = {value, depth};
    };
    take(smax, v[0], top, true);
    take(smin, v[0], top, false);
    take(smax, v[1], bottom, true);
    take(smin, v[1], bottom, false);
    take(mmax, v[2], top, true);
    take(mmin, v[2], top, false);
    take(mmax, v[3], bottom, true);
    take(mmin, v[3], bottom, false);
  }
  std::vector<ExtremesRecord> records;
  ASSERT_TRUE(ReadExtremes(folder.File("model.kd1"), 2, 1, 0, 0, records));
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  EXPECT_EQ(r.Step, 1);
  EXPECT_FLOAT_EQ(r.ExcavationDepth, 3.75f);
  const Found found[] = {smax, smin, mmax, mmin};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(r.Extremes[2 * k], static_cast<float>(found[k].value)) << k;
    EXPECT_FLOAT_EQ(r.Extremes[2 * k + 1], static_cast<float>(found[k].depth)) << k;
  }
  EXPECT_FLOAT_EQ(r.Struts[0].Force, 24.691f);  // 2 x 12.3456, three decimals

  ASSERT_TRUE(WriteTotalSummary(folder.File("model.dat"), "M"));
  const auto tot = FileLines(folder.File("model.tot"));
  std::string row = testing::Fmt("%3d%8.2f", 1, 3.75);
  for (int k = 0; k < 4; ++k) row += testing::Fmt("%9.2f%7.2f", found[k].value, found[k].depth);
  EXPECT_NE(std::find(tot.begin(), tot.end(), row), tot.end()) << row;
}

}  // namespace
}  // namespace kadon
