// The limit pressures from the fitted coefficients, against hand-worked
// values and against the model's own Rankine pressures where the two
// orders of the arching and minimum-pressure rules differ.
#include "runner/back/fittedpressures.h"

#include <gtest/gtest.h>

#include "runner/engine/pressures.h"

namespace kadon {
namespace {

// Nodes at depths 2 and 4 m; previous excavation 1 m, excavation 3 m, so
// node 1 lies in the slice excavated by the step and node 2 below it.
// sigma = 10 at both (overburden 8, surcharge 2); Ka 0.3, K0 0.5, Kp 3.
struct TwoNodes {
  TwoNodes() {
    m.Counts.NodeCount = 2;
    m.WallNodes.resize(3);
    m.ActiveSideNodes.resize(3);
    m.PassiveSideNodes.resize(3);
    m.WallNodes[1].Depth = 2;
    m.WallNodes[2].Depth = 4;
    for (int i = 1; i <= 2; ++i) {
      m.WallNodes[i].WidthRatio = 2;
      for (auto* side : {&m.ActiveSideNodes[i]}) {
        side->Overburden = 8;
        side->Surcharge = 2;
        side->Cohesion = 5;  // dropped by the fitted pressures
        side->Ka = 0.3f;
        side->K0 = 0.5f;
        side->Kp = 3;
        side->Water = 1;
        side->Other = 0.5f;
      }
      PassiveSideNode& p = m.PassiveSideNodes[i];
      p.Overburden = 8;
      p.Surcharge = 2;
      p.Cohesion = 5;
      p.Ka = 0.3f;
      p.K0 = 0.5f;
      p.Kp = 3;
      p.Pa = p.Po = p.Pp = p.Pacted = 9;  // stale values
    }
    m.Excavation.PreviousExcavationDepth = 1;
    m.Excavation.ExcavationDepth = 3;
    m.ArchingActiveRatio = 0.3f;
    m.Pressure.PaFactor = 1;
    m.Pressure.PoFactor = 0;
    m.Pressure.InForce = 1;
  }
  RunContext m;
};

TEST(FittedPressures, ArchingBeforeTheMinimumActivePressure) {
  // a Pa + b Po = 3. Fitted: 3 x 0.7 = 2.1 in the slice, floored to 2.5;
  // the model floors first (3) and then reduces: 2.1.
  TwoNodes fitted;
  fitted.m.MinActiveFactor = 2.5f;
  FittedActivePressures(fitted.m);
  const ActiveSideNode& a = fitted.m.ActiveSideNodes[1];
  EXPECT_FLOAT_EQ(a.Pa, 3);
  EXPECT_FLOAT_EQ(a.Po, 5);
  EXPECT_FLOAT_EQ(a.Pp, 30);  // no cohesion term
  EXPECT_FLOAT_EQ(a.PaLimit, 2.5f);
  EXPECT_FLOAT_EQ(a.Pacted, 5);
  EXPECT_FLOAT_EQ(a.FinalPressure, 1 + 5 + 0.5f);
  EXPECT_FLOAT_EQ(fitted.m.ActiveSideNodes[2].PaLimit, 3);  // outside the slice

  TwoNodes model;
  model.m.MinActiveFactor = 2.5f;
  model.m.ActiveSideNodes[1].Cohesion = 0;
  ASSERT_TRUE(ComputeEarthPressures(model.m, 0));
  EXPECT_FLOAT_EQ(model.m.ActiveSideNodes[1].PaLimit, 2.1f);
}

TEST(FittedPressures, MarginsAboveTheActiveLimit) {
  // K0 0.2: Po = 2 below PaLimit 3 becomes 3.1; Kp 0.25: Pp = 2.5 below Po
  // becomes 3.2. The model switch is not read on the retained side.
  TwoNodes t;
  t.m.Pressure.InForce = 0;
  t.m.ActiveSideNodes[2].K0 = 0.2f;
  t.m.ActiveSideNodes[2].Kp = 0.25f;
  FittedActivePressures(t.m);
  const ActiveSideNode& a = t.m.ActiveSideNodes[2];
  EXPECT_FLOAT_EQ(a.PaLimit, 3);
  EXPECT_FLOAT_EQ(a.Po, 3.1f);
  EXPECT_FLOAT_EQ(a.Pp, 3.2f);
  EXPECT_FLOAT_EQ(a.Pacted, 3.1f);
}

TEST(FittedPressures, ExcavationSide) {
  struct Case {
    int16_t inForce;
    float minActive;
    float pa, po, pp, pacted;
  };
  // Below the excavation: Pa = 3, Po = 5, Pp = 3 x 10 x width ratio 2 = 60.
  const Case cases[] = {
      {1, 0, 3, 5, 60, 5},
      {0, 0, 3, 5, 60, 0},
      {1, 4, 4, 5, 60, 5},      // Pa raised to the minimum
      {1, 5.5f, 5.5f, 5.6f, 60, 5.6f},  // ... and Po kept above it
  };
  for (const Case& c : cases) {
    TwoNodes t;
    t.m.Pressure.InForce = c.inForce;
    t.m.MinActiveFactor = c.minActive;
    FittedPassivePressures(t.m);
    const PassiveSideNode& above = t.m.PassiveSideNodes[1];
    EXPECT_EQ(above.Pa, 0);
    EXPECT_EQ(above.Po, 0);
    EXPECT_EQ(above.Pp, 0);
    EXPECT_EQ(above.Pacted, 0);
    const PassiveSideNode& p = t.m.PassiveSideNodes[2];
    EXPECT_FLOAT_EQ(p.Pa, c.pa) << c.inForce << " " << c.minActive;
    EXPECT_FLOAT_EQ(p.Po, c.po);
    EXPECT_FLOAT_EQ(p.Pp, c.pp);
    EXPECT_FLOAT_EQ(p.Pacted, c.pacted);
  }
}

}  // namespace
}  // namespace kadon
