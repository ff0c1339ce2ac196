// A model run through the runner's step loop: after each step's commands
// the step is prepared as its analysis does (water levels, springs,
// vertical stresses, pressures) and the node tables are checked against
// values worked by hand. Sand: rt 1.8, rsub 1.0, phi 30 (Ka = 1/3,
// K0 = 0.5, Kp = 3), nodes every 0.5 m down to 12 m with the points around
// the excavation levels (3.8, 4.0, 4.2, 4.4, 4.9, ..., 7.4, 7.9, 8.4, 8.9,
// 9.3, 9.5, 9.7, 9.9, 10.0, 10.5, ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runner/engine/stepsetup.h"
#include "tests/runner/rundriver.h"

namespace kadon::testing {
namespace {

using Lines = std::vector<std::string>;
constexpr double kTol = 1e-4;

int Node(const RunModel& m, float depth) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    if (std::abs(m.WallNodes[static_cast<std::size_t>(i)].Depth - depth) < 1e-4f) return i;
  }
  ADD_FAILURE() << "no node at " << depth;
  return 1;
}
const ActiveSideNode& Retained(const RunModel& m, float z) {
  return m.ActiveSideNodes[static_cast<std::size_t>(Node(m, z))];
}
const PassiveSideNode& Excavated(const RunModel& m, float z) {
  return m.PassiveSideNodes[static_cast<std::size_t>(Node(m, z))];
}

// The steps of onesand.dat, each prepared after its commands.
struct OneSand {
  OneSand()
      : run(RunDriver::FromBytes(ReadBytes(std::string(KADON_TEST_DATA) + "/pressure/onesand.dat"),
                                 "onesand.dat")) {
    ok = run.RunSteps([&](RunContext& ctx) {
      prepared.push_back(PrepareStep(ctx));
      steps.push_back(ctx);
    });
  }
  RunDriver run;
  bool ok = false;
  std::vector<bool> prepared;
  std::vector<RunModel> steps;
};

TEST(StepRun, OneSandStepByStep) {
  OneSand s;
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.steps.size(), 4u);
  for (bool p : s.prepared) EXPECT_TRUE(p);

  // Step 1, excavated from 0 to 4 m, dry: both levels at the wall bottom.
  {
    const RunModel& m = s.steps[0];
    EXPECT_FLOAT_EQ(m.Gwl.WallSideLevel, 12);
    EXPECT_FLOAT_EQ(m.Gwl.ExcavationSideLevel, 12);
    const ActiveSideNode& a3 = Retained(m, 3);
    EXPECT_NEAR(a3.Overburden, 5.4, kTol);
    EXPECT_NEAR(a3.Pa, 1.8, kTol);
    EXPECT_NEAR(a3.Po, 2.7, kTol);
    EXPECT_NEAR(a3.Pp, 16.2, kTol);
    EXPECT_NEAR(a3.PaLimit, 1.8, kTol);
    EXPECT_NEAR(a3.Pacted, 2.7, kTol);
    const ActiveSideNode& a8 = Retained(m, 7.9f);  // sigma = 14.22
    EXPECT_NEAR(a8.Pa, 4.74, kTol);
    EXPECT_NEAR(a8.Pp, 42.66, kTol);
    const PassiveSideNode& p8 = Excavated(m, 7.9f);  // 3.9 m of sand below the excavation
    EXPECT_NEAR(p8.Overburden, 7.02, kTol);
    EXPECT_NEAR(p8.Pa, 2.34, kTol);
    EXPECT_NEAR(p8.Po, 3.51, kTol);
    EXPECT_NEAR(p8.Pp, 21.06, kTol);
    EXPECT_NEAR(p8.Pacted, 3.51, kTol);
    EXPECT_EQ(Excavated(m, 4).Pp, 0);
    EXPECT_EQ(Excavated(m, 3).Pacted, 0);
    EXPECT_FLOAT_EQ(Excavated(m, 3).Spring, 0.01f);
    EXPECT_FLOAT_EQ(Excavated(m, 4).Spring, 2000);
    // Active width 0.5: the excavated slice stands for the full width.
    EXPECT_FLOAT_EQ(m.WallNodes[static_cast<std::size_t>(Node(m, 2))].SpringArea, 0.5f);
    EXPECT_FLOAT_EQ(m.WallNodes[static_cast<std::size_t>(Node(m, 7.4f))].SpringArea, 0.25f);
    EXPECT_EQ(Retained(m, 5.4f).Water, 0);
  }

  // Step 2, GWL 2 6 and excavated to 6 m: submerged below each side's level,
  // water rising from 0 at 2 m to 4 at 6 m on the retained side.
  {
    const RunModel& m = s.steps[1];
    EXPECT_FLOAT_EQ(m.Gwl.WallSideLevel, 2);
    EXPECT_FLOAT_EQ(m.Gwl.ExcavationSideLevel, 6);
    EXPECT_FLOAT_EQ(m.Gwl.WaterUnitWeight, 1);
    EXPECT_NEAR(Retained(m, 4).Overburden, 5.6, kTol);  // 2 x 1.8 + 2 x 1.0
    const ActiveSideNode& a8 = Retained(m, 7.9f);       // 3.6 + 5.9 x 1.0 = 9.5
    EXPECT_NEAR(a8.Overburden, 9.5, kTol);
    EXPECT_NEAR(a8.Pa, 9.5 / 3, kTol);
    EXPECT_NEAR(a8.Po, 4.75, kTol);
    EXPECT_NEAR(a8.Pp, 28.5, kTol);
    const PassiveSideNode& p8 = Excavated(m, 7.9f);  // 1.9 m below the water
    EXPECT_NEAR(p8.Overburden, 1.9, kTol);
    EXPECT_NEAR(p8.Pa, 1.9 / 3, kTol);
    EXPECT_NEAR(p8.Pacted, 0.95, kTol);
    const struct {
      float z, water;
    } water[] = {{1, 0}, {2, 0}, {4, 2}, {6, 4}, {10, 4}, {12, 4}};
    for (const auto& w : water) EXPECT_NEAR(Retained(m, w.z).Water, w.water, kTol) << w.z;
    EXPECT_EQ(Excavated(m, 7.9f).Water, 0);
  }

  // Step 3, PECK with rth from the soil and excavated to 9.5 m: the water of
  // the excavation side goes down with it; H = 10, rth = 3.6 + 7.5 = 11.1
  // (the overburden at 9.5 m), full height 0.65 / 3 x 11.1 = 2.405.
  {
    const RunModel& m = s.steps[2];
    EXPECT_FLOAT_EQ(m.Gwl.ExcavationSideLevel, 9.5f);
    EXPECT_EQ(m.Pressure.InForce, 0);
    const struct {
      float z, pa;
    } diagram[] = {{0, 0},          {1, 0.962f},       {2.5f, 2.405f}, {5.4f, 2.405f},
                   {7.4f, 2.405f}, {8.9f, 1.0582f}, {10, 0},        {11, 0}};
    for (const auto& d : diagram) {
      EXPECT_NEAR(Retained(m, d.z).Pa, d.pa, kTol) << d.z;
      EXPECT_NEAR(Retained(m, d.z).Pacted, d.pa + 0.1, kTol) << d.z;
    }
    EXPECT_NEAR(Retained(m, 11).Water, 7.5, kTol);
    EXPECT_NEAR(Excavated(m, 10).Overburden, 0.5, kTol);
    EXPECT_EQ(Excavated(m, 10).Pacted, 0);  // unloaded under Peck
  }

  // Step 4, the earth table (0, 0), (6, 3), (12, 6) on its two lines; the
  // line after the table is the step's next command.
  {
    const RunModel& m = s.steps[3];
    EXPECT_EQ(m.Earth.Count, 3);
    EXPECT_FLOAT_EQ(m.Iteration.MaxIterations, 15);
    const struct {
      float z, pa;
    } table[] = {{3, 1.5f}, {8.9f, 4.45f}, {11.5f, 5.75f}, {12, 0}};
    for (const auto& t : table) {
      EXPECT_NEAR(Retained(m, t.z).Pa, t.pa, kTol) << t.z;
      EXPECT_NEAR(Retained(m, t.z).Po, t.pa + 0.1, kTol) << t.z;
    }
    EXPECT_FLOAT_EQ(m.Gwl.ExcavationSideLevel, 9.5f);  // no excavation: kept
  }

  // The water notes of each step at output level 1.
  const Lines listing = s.run.ListingLines();
  auto has = [&](const std::string& line) { return std::find(listing.begin(), listing.end(), line) != listing.end(); };
  EXPECT_TRUE(has(">> SOIL SPRING CONSTANT BETWEEN   0.00 m TO   4.00 m IS RECHANGED"));
  EXPECT_TRUE(has("  GWL AT WALL SIDE        =   2.00"));
  EXPECT_TRUE(has(">> SOIL SPRING CONSTANT BETWEEN   4.00 m TO   6.00 m IS RECHANGED"));
  EXPECT_TRUE(has(">> GROUND WATER LEVEL AT PASSIVE SIDE IS CHANGED TO   9.50"));
  EXPECT_TRUE(has(">> PECK EARTH PRESSURE IS USED UNTILL IT IS CHANGED TO RANKINE'S"));
}

// Bad input ends the run with a clear message.
TEST(StepRun, Refusals) {
  const Lines head = {"SOIL  1  Sand", "          1.8  1  0  30  2000  0  0  0", "",
                      "PROFILE  1  12.0  1  1", "",
                      "VWALL  1  12.0  .0119  .000398  2.1E+07  1  1  1  0", "", "Division   .5", ""};
  struct Case {
    Lines steps;
    std::string message;
  };
  const Case cases[] = {
      // A continuation line beginning with a zero pair: one point more than
      // the first pass made room for.
      {{"STEP 1 TABLE", "EARTH PRESSURE 0 0 5 2", "0 0 10 4", "END"},
       "EARTH PRESSURE DATA IN STEP 1, LINE 12 : 0 0 10 4 : THE TABLE HOLDS MORE THAN 3 POINTS"},
      // PECK without rth, excavated below the last node.
      {{"STEP 1 DEEP", "PECK 0.65 0.25 0.25", "EXCAVATION 12.5", "END"},
       "PECK DATA : NO NODE AT OR BELOW THE EXCAVATION LEVEL  12.50 m TO TAKE rth FROM; GIVE rth"},
  };
  for (const Case& c : cases) {
    Lines model = head;
    model.insert(model.end(), c.steps.begin(), c.steps.end());
    RunDriver run = RunDriver::FromLines(model);
    bool refused = false;
    run.RunSteps([&](RunContext& ctx) {
      if (!ctx.Refused) PrepareStep(ctx);
      refused = refused || ctx.Refused;
    });
    EXPECT_TRUE(refused || run.Ctx().Refused) << c.message;
    EXPECT_NE(run.Ctx().MessageText.find(c.message), std::string::npos) << run.Ctx().MessageText;
    const Lines listing = run.ListingLines();
    EXPECT_NE(std::find(listing.begin(), listing.end(), " ***** ERROR IN " + c.message), listing.end())
        << c.message;
  }
}

}  // namespace
}  // namespace kadon::testing
