// Earth and water pressures of a step, after the step's set-up, checked
// against values worked by hand from the formulas. Sand: rt 1.8, rsub 1.0,
// phi 30, so Ka = 1/3, K0 = 0.5, Kp = 3.
#include "runner/engine/pressures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/engine/stepsetup.h"
#include "tests/runner/pressurerun.h"

namespace kadon::testing {
namespace {

const TestSoil kSand{1.8f, 1.0f, 0, 30, 2000};
const TestSoil kClay{1.6f, 0.6f, 2, 0, 1000};  // Ka = K0 = Kp = 1

constexpr double kTol = 1e-4;

struct Retained {
  float z;
  float overburden, pa, po, pp, paLimit, pacted;
};
struct Excavated {
  float z;
  float overburden, pa, po, pp, pacted;
};

void ExpectRetained(RunModel& m, const std::vector<Retained>& rows, const std::string& what) {
  for (const Retained& r : rows) {
    const ActiveSideNode& a = m.ActiveSideNodes[At(NodeAt(m, r.z))];
    EXPECT_NEAR(a.Overburden, r.overburden, kTol) << what << " at " << r.z;
    EXPECT_NEAR(a.Pa, r.pa, kTol) << what << " Pa at " << r.z;
    EXPECT_NEAR(a.Po, r.po, kTol) << what << " Po at " << r.z;
    EXPECT_NEAR(a.Pp, r.pp, kTol) << what << " Pp at " << r.z;
    EXPECT_NEAR(a.PaLimit, r.paLimit, kTol) << what << " PaLimit at " << r.z;
    EXPECT_NEAR(a.Pacted, r.pacted, kTol) << what << " Pacted at " << r.z;
  }
}

void ExpectExcavated(RunModel& m, const std::vector<Excavated>& rows, const std::string& what) {
  for (const Excavated& r : rows) {
    const PassiveSideNode& p = m.PassiveSideNodes[At(NodeAt(m, r.z))];
    EXPECT_NEAR(p.Overburden, r.overburden, kTol) << what << " at " << r.z;
    EXPECT_NEAR(p.Pa, r.pa, kTol) << what << " Pa at " << r.z;
    EXPECT_NEAR(p.Po, r.po, kTol) << what << " Po at " << r.z;
    EXPECT_NEAR(p.Pp, r.pp, kTol) << what << " Pp at " << r.z;
    EXPECT_NEAR(p.Pacted, r.pacted, kTol) << what << " Pacted at " << r.z;
  }
}

// Sand on both sides of a wall of 0 to `bottom` m, nodes every 0.5 m,
// excavated from `from` to `to` in this step.
void SandStep(PressureRun& run, float bottom, float from, float to) {
  run.Wall(Depths(0.5f, bottom));
  run.Ground({kSand}, {{bottom, 1, 1}});
  RunContext& m = run.Ctx();
  m.Excavation.PreviousExcavationDepth = from;
  m.Excavation.ExcavationDepth = to;
  m.Excavation.ExcavatedFlag = 1;
}

// Excavated from 0 to 4 m, dry, with a surcharge of 1.0 on the retained side
// and 0.5 on the excavation side and a passive width ratio of 0.8.
TEST(Pressures, RankineOnBothSides) {
  PressureRun run;
  SandStep(run, 10, 0, 4);
  RunContext& m = run.Ctx();
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    m.ActiveSideNodes[At(i)].Surcharge = 1;
    m.PassiveSideNodes[At(i)].Surcharge = 0.5f;
    m.WallNodes[At(i)].WidthRatio = 0.8f;
  }
  ASSERT_TRUE(PrepareStep(m));
  // sigma = 1.8 z + 1: Pa = sigma / 3, Po = sigma / 2, Pp = 3 sigma.
  ExpectRetained(m,
                 {{0, 0, 1 / 3.0f, 0.5f, 3, 1 / 3.0f, 0.5f},
                  {3, 5.4f, 6.4f / 3, 3.2f, 19.2f, 6.4f / 3, 3.2f},
                  {6, 10.8f, 11.8f / 3, 5.9f, 35.4f, 11.8f / 3, 5.9f}},
                 "retained");
  // Below 4 m: sigma = 1.8 (z - 4) + 0.5, Pp scaled by 0.8; at and above
  // the excavation level nothing.
  ExpectExcavated(m,
                  {{3, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}, {6, 3.6f, 4.1f / 3, 2.05f, 0.8f * 12.3f, 2.05f}},
                  "excavation side");
  EXPECT_FLOAT_EQ(m.PassiveSideNodes[At(NodeAt(m, 6))].Surcharge, 0.5f);
  EXPECT_FLOAT_EQ(m.PassiveSideNodes[At(NodeAt(m, 4))].Surcharge, 0);
}

// Clay from 0 to 3 m (c = 2, phi = 0): the negative active pressure near
// the surface stays in Pa, while its limit is raised to 0.
TEST(Pressures, CohesionNearTheSurface) {
  PressureRun run;
  run.Wall(Depths(0.5f, 10));
  run.Ground({kClay, kSand}, {{3, 1, 1}, {10, 2, 2}});
  RunContext& m = run.Ctx();
  ASSERT_TRUE(PrepareStep(m));
  ExpectRetained(m,
                 {{0, 0, -4, 0, 4, 0, 0},
                  {0.5f, 0.8f, -3.2f, 0.8f, 4.8f, 0, 0.8f},
                  {2.5f, 4, 0, 4, 8, 0, 4},
                  {3, 4.8f, 0.8f, 4.8f, 8.8f, 0.8f, 4.8f}},
                 "clay");
}

// The common limit rules: the minimum, arching in the excavated slice, and
// the 0.1 margins (only when Po or Pp falls strictly below).
TEST(Pressures, LimitRules) {
  struct Case {
    const char* what;
    float a, b, minimum, arching;
    std::vector<Retained> rows;
  };
  const Case cases[] = {
      {"arching 0.3",
       1,
       0,
       0,
       0.3f,
       {{1.5f, 2.7f, 0.9f, 1.35f, 8.1f, 0.9f, 1.35f},                     // above the slice
        {2, 3.6f, 1.2f, 1.8f, 10.8f, 0.84f, 1.8f},                        // its top: inside
        {3, 5.4f, 1.8f, 2.7f, 16.2f, 1.26f, 2.7f},                        // 70 % of 1.8
        {4, 7.2f, 2.4f, 3.6f, 21.6f, 2.4f, 3.6f}}},                       // at the excavation level: outside
      {"b = 1", 0, 1, 0, 0, {{3, 5.4f, 1.8f, 2.7f, 16.2f, 2.7f, 2.7f}}},  // Po = PaLimit is kept
      {"a = 2", 2, 0, 0, 0, {{3, 5.4f, 1.8f, 3.7f, 16.2f, 3.6f, 3.7f}}},  // Po below: PaLimit + 0.1
      {"minimum 0.5",
       1,
       0,
       0.5f,
       0,
       {{0, 0, 0, 0.6f, 0.7f, 0.5f, 0.6f},  // each margin in turn
        {3, 5.4f, 1.8f, 2.7f, 16.2f, 1.8f, 2.7f}}},
  };
  for (const Case& c : cases) {
    PressureRun run;
    SandStep(run, 10, 2, 4);
    RunContext& m = run.Ctx();
    m.Pressure.PaFactor = c.a;
    m.Pressure.PoFactor = c.b;
    m.MinActiveFactor = c.minimum;
    m.ArchingActiveRatio = c.arching;
    ASSERT_TRUE(PrepareStep(m));
    ExpectRetained(m, c.rows, c.what);
  }

  // The excavation side takes the minimum to Pa, but not the arching.
  PressureRun run;
  SandStep(run, 10, 2, 4);
  RunContext& m = run.Ctx();
  m.MinActiveFactor = 0.5f;
  m.ArchingActiveRatio = 0.3f;
  ASSERT_TRUE(PrepareStep(m));
  ExpectExcavated(m, {{4, 0, 0.5f, 0.6f, 0.7f, 0.6f}, {6, 3.6f, 1.2f, 1.8f, 10.8f, 1.8f}}, "excavation side");
}

// H = 9.5 + 0.5 = 10: the diagram rises to its full height at 2.5 m, stays
// to 7.5 m and falls to 0 at 10 m. rth from the soil is the overburden at
// 9.5 m, 17.1, so the full height is 0.65 / 3 x 17.1 = 3.705.
TEST(Pressures, PeckDiagrams) {
  PressureRun run;
  SandStep(run, 12, 0, 9.5f);
  RunContext& m = run.Ctx();
  m.Pressure.InForce = 0;
  m.Peck = {0.65f, 0, 0.25f, 0.25f, 0.5f, 0, 1};
  ASSERT_TRUE(PrepareStep(m));
  const float full = 3.705f;
  const struct {
    float z, pa;
  } diagram[] = {{0, 0},       {1, 0.4f * full}, {2.5f, full}, {5, full},
                 {7.5f, full}, {9, 0.4f * full}, {10, 0},      {11, 0}};
  for (const auto& d : diagram) {
    const ActiveSideNode& a = m.ActiveSideNodes[At(NodeAt(m, d.z))];
    EXPECT_NEAR(a.Pa, d.pa, kTol) << d.z;
    EXPECT_NEAR(a.PaLimit, d.pa, kTol) << d.z;
    EXPECT_NEAR(a.Po, d.pa + 0.1f, kTol) << d.z;
    EXPECT_NEAR(a.Pacted, d.pa + 0.1f, kTol) << d.z;
    // Pp = sigma Kp, except at the top where it must stay above Po.
    EXPECT_NEAR(a.Pp, d.z == 0 ? 0.2 : 3 * 1.8 * d.z, 1e-3) << d.z;
  }
  // Under Peck the excavation side starts unloaded.
  ExpectExcavated(m, {{11, 2.7f, 0.9f, 1.35f, 8.1f, 0}}, "excavation side under Peck");

  struct Case {
    const char* what;
    PeckSettings peck;
    float surcharge, wallLevel;
    std::vector<std::pair<float, float>> pa;  // depth, Pa
  };
  const Case cases[] = {
      // PECK1: coefficient x rth without Ka, the surcharge part likewise.
      {"PECK1", {0, 0.2f, 0.25f, 0.25f, 0.5f, 10, 2}, 1, 0, {{5, 2.2f}, {1, 1.0f}}},
      // PECK2 without rth: 9.5 x rt above the wall-side water, x rsub below.
      {"PECK2", {0.65f, 0, 0.25f, 0.25f, 0.5f, 0, 3}, 0, 4, {{3, full}, {5, 0.65f / 3 * 9.5f}}},
      // PECK with rth given; the surcharge part is coefficient x Ka x q.
      {"PECK rth 6", {0.6f, 0, 0.25f, 0.25f, 0.5f, 6, 1}, 3, 0, {{5, 1.2f + 0.6f}, {0, 0.6f}}},
  };
  for (const Case& c : cases) {
    PressureRun each;
    SandStep(each, 12, 0, 9.5f);
    RunContext& k = each.Ctx();
    k.Pressure.InForce = 0;
    k.Peck = c.peck;
    if (c.wallLevel > 0) k.Gwl = {c.wallLevel, 0, 1};
    for (int i = 1; i <= k.Counts.NodeCount; ++i) k.ActiveSideNodes[At(i)].Surcharge = c.surcharge;
    ASSERT_TRUE(PrepareStep(k)) << c.what;
    for (const auto& [z, pa] : c.pa) {
      EXPECT_NEAR(k.ActiveSideNodes[At(NodeAt(k, z))].Pa, pa, kTol) << c.what << " at " << z;
    }
  }
}

// Without rth, PECK and PECK1 take it from the first node at or below the
// excavation level; with the excavation below the wall there is none.
TEST(Pressures, PeckWithoutRthBelowTheWallIsRefused) {
  PressureRun run;
  SandStep(run, 12, 0, 12.5f);
  RunContext& m = run.Ctx();
  m.Pressure.InForce = 0;
  m.Peck = {0.65f, 0, 0.25f, 0.25f, 0.5f, 0, 1};
  EXPECT_FALSE(PrepareStep(m));
  EXPECT_TRUE(m.Refused);
  EXPECT_NE(m.MessageText.find("PECK DATA : NO NODE AT OR BELOW THE EXCAVATION LEVEL"), std::string::npos);
}

// The table is interpolated between its points, with the surcharge part
// Ka x q; above the first point and at and below the last there is none.
TEST(Pressures, EarthTable) {
  struct Case {
    const char* what;
    std::vector<EarthPoint> points;
    std::vector<std::pair<float, float>> pa;  // depth, Pa
  };
  const Case cases[] = {
      {"to 12 m", {{0, 0}, {6, 3}, {12, 6}}, {{0, 0.2f}, {3, 1.7f}, {11, 5.7f}, {12, 0}, {13, 0}}},
      {"from 2 m", {{2, 1}, {6, 3}}, {{1, 0}, {2, 1.2f}, {4, 2.2f}, {6, 0}}},
      {"no points", {}, {{0, 0}, {5, 0}, {14, 0}}},
  };
  for (const Case& c : cases) {
    PressureRun run;
    run.Wall(Depths(1, 14));
    run.Ground({kSand}, {{14, 1, 1}});
    RunContext& m = run.Ctx();
    m.Pressure.InForce = 0;
    m.Earth.Points.assign(c.points.size() + 1, {});
    for (std::size_t k = 0; k < c.points.size(); ++k) m.Earth.Points[k + 1] = c.points[k];
    m.Earth.Count = static_cast<int>(c.points.size());
    for (int i = 1; i <= m.Counts.NodeCount; ++i) m.ActiveSideNodes[At(i)].Surcharge = 0.6f;
    ASSERT_TRUE(PrepareStep(m));
    for (const auto& [z, pa] : c.pa) {
      const ActiveSideNode& a = m.ActiveSideNodes[At(NodeAt(m, z))];
      EXPECT_NEAR(a.Pa, pa, kTol) << c.what << " at " << z;
      EXPECT_NEAR(a.Po, pa + 0.1f, kTol) << c.what << " at " << z;
      EXPECT_NEAR(a.Pp, 3 * (1.8 * z + 0.6), 1e-3) << c.what << " at " << z;
    }
    // Unloaded excavation side: only Pacted differs from Rankine.
    EXPECT_EQ(m.PassiveSideNodes[At(NodeAt(m, 10))].Pacted, 0) << c.what;
  }
}

TEST(Pressures, WaterFromLevelsAndFromTheDiagram) {
  struct Case {
    const char* what;
    GroundWater levels;
    WaterTable diagram;
    std::vector<std::pair<float, float>> retained, excavated;  // depth, Water
  };
  const float none = 0;
  const Case cases[] = {
      // Levels 2 m and 6 m, unit weight 1: 0 at 2 m rising to 4 at 6 m, then 4.
      {"levels",
       {2, 6 * kGivenLevelMark, 1},
       {},
       {{0, 0}, {2, 0}, {3, 1}, {4, 2}, {6, 4}, {8, 4}, {10, 4}},
       {{3, none}, {6, none}, {10, none}}},
      // Both levels at the wall bottom: no water.
      {"dry", {}, {}, {{5, 0}, {10, 0}}, {{5, 0}, {10, 0}}},
      // A diagram: nothing at its first depth even with w1 = 1, nothing below y3.
      {"diagram",
       {},
       {2, 1, 4, 3, 8, 3, 1},
       {{2, 0}, {3, 2}, {4, 3}, {6, 3}, {8, 3}, {9, 0}},
       {{3, 0}, {6, 0}}},
      // Negative pressures go to the excavation side, as positive values.
      {"negative diagram",
       {},
       {2, -1, 4, -3, 8, -3, 1},
       {{3, 0}, {6, 0}},
       {{2, 0}, {3, 2}, {4, 3}, {6, 3}, {8, 3}, {9, 0}}},
  };
  for (const Case& c : cases) {
    PressureRun run;
    SandStep(run, 10, 0, 6);
    RunContext& m = run.Ctx();
    m.Gwl = c.levels;
    m.WaterDiagram = c.diagram;
    for (int i = 1; i <= m.Counts.NodeCount; ++i) {
      m.ActiveSideNodes[At(i)].Water = 9;  // every step starts afresh
      m.PassiveSideNodes[At(i)].Water = 9;
    }
    ASSERT_TRUE(PrepareStep(m));
    for (const auto& [z, w] : c.retained) {
      EXPECT_NEAR(m.ActiveSideNodes[At(NodeAt(m, z))].Water, w, kTol) << c.what << " retained at " << z;
    }
    for (const auto& [z, w] : c.excavated) {
      EXPECT_NEAR(m.PassiveSideNodes[At(NodeAt(m, z))].Water, w, kTol) << c.what << " excavated at " << z;
    }
  }
}

}  // namespace
}  // namespace kadon::testing
