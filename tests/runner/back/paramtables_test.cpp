// The layer and support parameter tables: set-up, clamping, the install
// marks read from the step lines, and the trace.
#include "runner/back/paramtables.h"

#include <gtest/gtest.h>

#include "tests/runner/back/tablestest.h"

namespace kadon {
namespace {

using test::ShapeModel;
using test::TraceLines;

// A fresh table reads zero everywhere. Steps 1 to 60 and rows 1 to 30 are in range; an index
// outside either range hands back a spare record, so a write through it is not seen by the next
// such access and never reaches the table.
TEST(ParamTables, StartZeroAndRejectIndicesOutsideTheTable) {
  static LayerParamTable layers;  // large: kept off the stack
  EXPECT_EQ(layers.At(60, 30).Ka, 0);
  // Each pair misses by one on a single side or is negative on both, and the 9 written to it must
  // read back as 0.
  for (auto [step, row] : {std::pair{0, 1}, {61, 1}, {1, 0}, {1, 31}, {-5, -5}}) {
    layers.At(step, row).Ka = 9;  // goes to the spare record
    EXPECT_EQ(layers.At(step, row).Ka, 0) << step << "," << row;
  }
  // Scanning the whole in-range table shows that none of the out-of-range writes landed in a real
  // record.
  for (int k = 1; k <= 60; ++k) {
    for (int L = 1; L <= 30; ++L) ASSERT_EQ(layers.At(k, L), LayerParam{});
  }
}

// Layer rows come from the profile layers, followed by one fill row. Support rows run struts, then
// anchors, then slabs, and each takes its depth from the model.
TEST(ParamTables, InitialValuesAndClamping) {
  RunModel m;
  ShapeModel(m, 2, 2, 1, 1, 1);
  m.ProfileLayers[1] = {0, 3.5f, 1, 1};
  m.ProfileLayers[2] = {3.5f, 12, 1, 1};
  m.StrutSupports[1].Depth = 1;
  m.AnchorSupports[1].Depth = 2.5f;
  m.SlabSupports[1].Depth = 4;
  static LayerParamTable layers;
  static SupportParamTable supports;
  layers.Clear();
  supports.Clear();
  const BackCounts counts = BackCountsOf(m);
  InitParamTables(m, layers, supports);
  InitLayerDefaults(counts, layers);

  // Steps 1 to 3 are filled for this model. Row 2 keeps the 3.5 to 12 depth range of the second
  // profile layer.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(layers.At(k, 2).dt, 3.5f);
    EXPECT_EQ(layers.At(k, 2).db, 12);
    // The fill row: the defaults and an empty depth range.
    EXPECT_EQ(layers.At(k, 3), (LayerParam{100, -100, 0.3f, 0.5f, 0, 3.0f, 0, 0, 1}));
    EXPECT_EQ(supports.At(k, 1), (SupportParam{1, 0, 0, 0, 10}));
    EXPECT_EQ(supports.At(k, 2).Depth, 2.5f);
    EXPECT_EQ(supports.At(k, 3).Depth, 4);
  }
  EXPECT_EQ(layers.At(4, 1), LayerParam{});  // nothing beyond the current column
  EXPECT_EQ(supports.At(1, 4), SupportParam{});

  struct Case {
    float KaOrg, KpOrg, wantKa, wantKp;
  };
  // Ka is held at 0.05 or more and Kp at 20 or less. So 0.049 rises to 0.05, while 19.9 stays as
  // it is.
  const Case cases[] = {
      {0.02f, 25, 0.05f, 20},   // both clamped
      {0.05f, 20, 0.05f, 20},   // exactly at the limits: kept
      {0.049f, 19.9f, 0.05f, 19.9f},
      {0.4f, 2, 0.4f, 2},
  };
  for (const Case& c : cases) {
    layers.At(2, 1).KaOrg = c.KaOrg;
    layers.At(2, 1).KpOrg = c.KpOrg;
    // The clamp runs over the whole table and copies each clamped original into the current Ka and
    // Kp, so both pairs must match.
    ClampRecordedCoefficients(counts, layers);
    const LayerParam& r = layers.At(2, 1);
    EXPECT_EQ(r.KaOrg, c.wantKa);
    EXPECT_EQ(r.Ka, c.wantKa);
    EXPECT_EQ(r.KpOrg, c.wantKp);
    EXPECT_EQ(r.Kp, c.wantKp);
  }
  EXPECT_EQ(layers.At(3, 3).Ka, 0.3f);  // the fill row's defaults become current
  EXPECT_EQ(layers.At(3, 3).Kp, 3.0f);
}

// STEP lines set the step that later lines mark. Keywords match in any case, after leading blanks
// or a TAB, and CON is accepted for CONSTRUCTION.
TEST(ParamTables, InstallMarksFromTheConstructCommands) {
  RunContext ctx;
  ShapeModel(ctx, 3, 1, 3, 1, 1,
             {"STEP 1 FIRST", "CONSTRUCTION STRUT 2", "  construction anchor 1",
              "CONSTRUCT WALL 1", "EXCAVATION 2", "\tSTEP 2 SECOND", "\tCON SLAB 1",
              "CONSTRUCTION STRUT 4", "CONSTRUCTION ANCHOR 2", "CON SLAB 0", "step 3 third",
              "CONSTRUCTION STRUT 1"});
  static SupportParamTable supports;
  supports.Clear();
  MarkSupportInstallSteps(ctx, supports);
  std::vector<std::tuple<int, int>> marked;
  for (int k = 1; k <= 60; ++k) {
    for (int i = 1; i <= 30; ++i) {
      // Every mark sets Live to 2, so any other nonzero value fails here.
      if (supports.At(k, i).Live != 0) {
        EXPECT_EQ(supports.At(k, i).Live, 2);
        marked.emplace_back(k, i);
      }
    }
  }
  // Strut 2 and anchor 1 (support 4) at step 1, the slab (support 5) at
  // step 2 through a TAB-led line; the wall and the numbers outside the
  // model mark nothing.
  const std::vector<std::tuple<int, int>> want{{1, 1 + 1}, {1, 4}, {2, 5}, {3, 1}};
  // Both lists are sorted before comparing, so the order of the scan does not matter.
  std::vector<std::tuple<int, int>> sorted = marked;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::tuple<int, int>> wantSorted = want;
  std::sort(wantSorted.begin(), wantSorted.end());
  EXPECT_EQ(sorted, wantSorted);
}

// The last argument picks the heading. 1 labels the current back-analysis step, 2 gives a plain
// step line, and 0 writes nothing.
TEST(ParamTables, TraceOfOneStepAndOfTheCurrentColumn) {
  RunModel m;
  ShapeModel(m, 2, 1, 1, 1, 1);
  m.ProfileLayers[1] = {0, 5.5f, 1, 1};
  m.StrutSupports[1].Depth = 1;
  m.AnchorSupports[1].Depth = 3;
  m.SlabSupports[1].Depth = 4.5f;
  static LayerParamTable layers;
  static SupportParamTable supports;
  layers.Clear();
  supports.Clear();
  const BackCounts counts = BackCountsOf(m);
  InitParamTables(m, layers, supports);
  InitLayerDefaults(counts, layers);
  ClampRecordedCoefficients(counts, layers);
  // Only step 3 gets a live layer and a live support, so the step 2 trace below still shows the
  // defaults.
  layers.At(3, 1).Live = 1;
  layers.At(3, 1).Ka = 0.4f;
  // Creep 0.02 is printed as 20.0 in the mm column, and dP as -0.20 in the ton column.
  supports.At(3, 2).Creep = 0.02f;
  supports.At(3, 2).dP = -0.2f;
  supports.At(3, 2).Live = 1;

  const std::vector<std::string> head{
      "", "Ka and Kp of each stratum", "",
      "Soil   dt     db      Original  Design      Original   Design     Live  Penalty",
      " No                     KaOrg     Ka          KpOrg       Kp                          "};
  const std::vector<std::string> supportHead{"Creep Dp and Penalty value of Supports",
                                             "Support  Depth  Creep     dP    Live Penelty",
                                             " No          m     mm     ton"};
  std::vector<std::string> want = head;
  want.push_back("Step = Current Back Analysis Value in Step =  3 ");
  // Row 1 shows the default KaOrg 0.30 beside the Ka 0.40 set above. Row 2 is the fill row, with
  // its empty 100 to -100 depth range.
  want.push_back(" 1    0.0    5.5         0.30     0.40         3.00     3.00         1    1.0");
  want.push_back(" 2  100.0 -100.0         0.30     0.30         3.00     3.00         0    1.0");
  want.push_back("");
  want.insert(want.end(), supportHead.begin(), supportHead.end());
  want.push_back("Step = Current Back Analysis Value in Step =  3 ");
  want.push_back(" 1         1.0    0.0    0.00      0   10.0      Strut");
  want.push_back(" 2         3.0   20.0   -0.20      1   10.0      Anchor");
  want.push_back(" 3         4.5    0.0    0.00      0   10.0      Slab");
  want.push_back("");
  want.push_back("Object Function =       2.500");
  EXPECT_EQ(TraceLines([&](TextWriter& w) {
              TraceParamTables(w, counts, layers, supports, 3, 3, 2.5f, 1);
            }),
            want);

  // One ordinary step: its own step line; steps 1..2 give two blocks each.
  const std::vector<std::string> step2 = TraceLines([&](TextWriter& w) {
    TraceParamTables(w, counts, layers, supports, 2, 2, 0, 2);
  });
  // The ordinary trace has as many lines as the current-step trace above.
  ASSERT_EQ(step2.size(), want.size());
  EXPECT_EQ(step2[5], "Step =  2 ");
  EXPECT_EQ(step2[6],
            " 1    0.0    5.5         0.30     0.30         3.00     3.00         0    1.0");
  const std::vector<std::string> twoSteps = TraceLines([&](TextWriter& w) {
    // Covering steps 1 to 2 adds a second block to each table.
    TraceParamTables(w, counts, layers, supports, 1, 2, 0, 1);
  });
  EXPECT_EQ(twoSteps.size(), want.size() + 9);  // 4 layer and 5 support lines a step
  // Mode 0 writes no line, even over three steps.
  EXPECT_TRUE(TraceLines([&](TextWriter& w) {
                TraceParamTables(w, counts, layers, supports, 1, 3, 0, 0);
              }).empty());
}

}  // namespace
}  // namespace kadon
