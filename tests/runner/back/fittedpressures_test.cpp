// The limit pressures of a pass that does not record: the model's own
// procedures with the fitted coefficients as factors, against hand-worked
// values and against the model's own pressures.
#include "runner/back/fittedpressures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runner/engine/pressures.h"

namespace kadon {
namespace {

// Nodes at depths 2 and 4 m of profile layer 1; previous excavation 1 m,
// excavation 3 m, so node 1 lies in the slice excavated by the step and
// node 2 below it. sigma = 10 at both (overburden 8, surcharge 2); Ka 0.3,
// K0 0.5, Kp 3, cohesion 1; minimum active pressure 2.5, arching 0.3. One
// step: column 2 holds the current values.
struct TwoNodes {
  TwoNodes() {
    m.Counts.NodeCount = 2;
    m.Counts.ProfileCount = 1;
    m.Counts.StepCount = 1;
    m.WallNodes.resize(3);
    m.ActiveSideNodes.resize(3);
    m.PassiveSideNodes.resize(3);
    m.WallNodes[1].Depth = 2;
    m.WallNodes[2].Depth = 4;
    for (int i = 1; i <= 2; ++i) {
      m.WallNodes[i].WidthRatio = 2;
      m.WallNodes[i].Profile = 1;
      ActiveSideNode& a = m.ActiveSideNodes[i];
      PassiveSideNode& p = m.PassiveSideNodes[i];
      a.Overburden = p.Overburden = 8;
      a.Surcharge = p.Surcharge = 2;
      a.Cohesion = p.Cohesion = 1;
      a.Ka = p.Ka = 0.3f;
      a.K0 = p.K0 = 0.5f;
      a.Kp = p.Kp = 3;
      a.Water = 1;
      a.Other = 0.5f;
    }
    m.Excavation.PreviousExcavationDepth = 1;
    m.Excavation.ExcavationDepth = 3;
    m.ArchingActiveRatio = 0.3f;
    m.MinActiveFactor = 2.5f;
    m.Pressure.PaFactor = 1;
    m.Pressure.PoFactor = 0;
    m.Pressure.InForce = 1;
    for (int row = 1; row <= 2; ++row) {
      LayerParam& r = layers->At(2, row);
      r.KaOrg = r.Ka = 0.3f;
      r.KpOrg = r.Kp = 3;
    }
  }
  RunContext m;
  std::unique_ptr<LayerParamTable> layers = std::make_unique<LayerParamTable>();
};

void ExpectSameActive(const ActiveSideNode& a, const ActiveSideNode& b) {
  EXPECT_EQ(a.Pa, b.Pa);
  EXPECT_EQ(a.Po, b.Po);
  EXPECT_EQ(a.Pp, b.Pp);
  EXPECT_EQ(a.PaLimit, b.PaLimit);
  EXPECT_EQ(a.Pacted, b.Pacted);
}
void ExpectSamePassive(const PassiveSideNode& a, const PassiveSideNode& b) {
  EXPECT_EQ(a.Pa, b.Pa);
  EXPECT_EQ(a.Po, b.Po);
  EXPECT_EQ(a.Pp, b.Pp);
  EXPECT_EQ(a.Pacted, b.Pacted);
}

TEST(FittedPressures, RecordedValuesGiveTheModelsOwnPressures) {
  // With the cohesion, the arching and the minimum active pressure in
  // force: Pa = 3 - 2 sqrt 0.3 = 1.9046, floored to 2.5 and then reduced
  // in the slice to 1.75 (the model's order).
  TwoNodes fitted;
  TwoNodes model;
  ASSERT_TRUE(ComputeFittedPressures(fitted.m, *fitted.layers));
  ASSERT_TRUE(ComputeEarthPressures(model.m, 0));
  ComputePassivePressures(model.m);
  for (int i = 1; i <= 2; ++i) {
    ExpectSameActive(fitted.m.ActiveSideNodes[i], model.m.ActiveSideNodes[i]);
    ExpectSamePassive(fitted.m.PassiveSideNodes[i], model.m.PassiveSideNodes[i]);
  }
  EXPECT_NEAR(fitted.m.ActiveSideNodes[2].Pa, 3 - 2 * std::sqrt(0.3), 1e-5);
  EXPECT_FLOAT_EQ(fitted.m.ActiveSideNodes[1].PaLimit, 1.75f);
  EXPECT_FLOAT_EQ(fitted.m.ActiveSideNodes[2].PaLimit, 2.5f);
}

TEST(FittedPressures, FactorsOnEachNodesOwnCoefficients) {
  // Ka fitted 0.6 against 0.3 recorded (factor 2), Kp 1.5 against 3 (factor
  // 0.5): the nodes' pressures are those of Ka 0.6 and Kp 1.5, with the
  // cohesion; afterwards the nodes hold their own coefficients again.
  TwoNodes t;
  t.layers->At(2, 1).Ka = 0.6f;
  t.layers->At(2, 1).Kp = 1.5f;
  ASSERT_TRUE(ComputeFittedPressures(t.m, *t.layers));
  const double pa = 6 - 2 * std::sqrt(0.6);    // 4.4508
  const double pp = 15 + 2 * std::sqrt(1.5);   // 17.4495
  const ActiveSideNode& a1 = t.m.ActiveSideNodes[1];
  const ActiveSideNode& a2 = t.m.ActiveSideNodes[2];
  EXPECT_NEAR(a2.Pa, pa, 1e-5);
  EXPECT_NEAR(a2.PaLimit, pa, 1e-5);
  EXPECT_NEAR(a1.PaLimit, 0.7 * pa, 1e-5);  // arching in the slice
  EXPECT_FLOAT_EQ(a2.Po, 5);
  EXPECT_NEAR(a2.Pp, pp, 1e-4);
  const PassiveSideNode& p2 = t.m.PassiveSideNodes[2];
  EXPECT_NEAR(p2.Pa, pa, 1e-5);
  EXPECT_NEAR(p2.Pp, 2 * pp, 1e-4);  // width ratio 2
  EXPECT_EQ(t.m.PassiveSideNodes[1].Pp, 0);  // above the excavation level
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(t.m.ActiveSideNodes[i].Ka, 0.3f);
    EXPECT_EQ(t.m.ActiveSideNodes[i].Kp, 3.0f);
    EXPECT_EQ(t.m.PassiveSideNodes[i].Ka, 0.3f);
    EXPECT_EQ(t.m.PassiveSideNodes[i].Kp, 3.0f);
  }
}

TEST(FittedPressures, FillRowAndUnusableValues) {
  // Node 2's excavation side carries a fill soil: the fill row (2) with its
  // recorded values, so Pp = 2 (30 + 2 sqrt 3). A recorded value of 0 or a
  // fitted NaN gives the factor 1.
  struct Case {
    float ka, kaOrg, kp, kpOrg;
  };
  for (const Case& c : {Case{0.6f, 0.3f, 1.5f, 3}, Case{0.6f, 0, 1.5f, 0},
                        Case{std::nanf(""), 0.3f, std::nanf(""), 3}}) {
    TwoNodes t;
    t.m.WallNodes[2].PassiveSoil = 2;
    LayerParam& r = t.layers->At(2, 1);
    r.Ka = c.ka;
    r.KaOrg = c.kaOrg;
    r.Kp = c.kp;
    r.KpOrg = c.kpOrg;
    ASSERT_TRUE(ComputeFittedPressures(t.m, *t.layers));
    EXPECT_NEAR(t.m.PassiveSideNodes[2].Pp, 2 * (30 + 2 * std::sqrt(3.0)), 1e-4);
    const bool scaled = c.kaOrg > 0 && !std::isnan(c.ka);
    EXPECT_NEAR(t.m.ActiveSideNodes[2].Pa, scaled ? 6 - 2 * std::sqrt(0.6) : 3 - 2 * std::sqrt(0.3),
                1e-5);
  }
}

}  // namespace
}  // namespace kadon
