// Recorded and applied coefficients on hand-built node tables, with values
// worked by hand.
#include "runner/back/backcoefficients.h"

#include <gtest/gtest.h>

#include <memory>

namespace kadon {
namespace {

// A model of `nodes` nodes and `profiles` profile layers, the step count 4
// and the current step 2: columns 2 to 5 (the current values) are written.
struct HandModel {
  HandModel(int nodes, int profiles) {
    m.Counts.NodeCount = nodes;
    m.Counts.ProfileCount = profiles;
    m.Counts.StepCount = 4;
    m.Counts.CurrentStep = 2;
    m.WallNodes.resize(static_cast<size_t>(nodes) + 1);
    m.ActiveSideNodes.resize(static_cast<size_t>(nodes) + 1);
    m.PassiveSideNodes.resize(static_cast<size_t>(nodes) + 1);
    m.ProfileLayers.resize(static_cast<size_t>(profiles) + 1);
  }
  void Node(int i, float depth, int profile, float sigma, float ka, float k0, float c = 0) {
    m.WallNodes[i].Depth = depth;
    m.WallNodes[i].Profile = static_cast<int16_t>(profile);
    ActiveSideNode& a = m.ActiveSideNodes[i];
    a.Overburden = sigma;
    a.Ka = ka;
    a.K0 = k0;
    a.Cohesion = c;
  }
  void Passive(int i, float sigma, float kp, float c) {
    PassiveSideNode& p = m.PassiveSideNodes[i];
    p.Overburden = sigma;
    p.Kp = kp;
    p.Cohesion = c;
  }
  RunModel m;
  std::unique_ptr<LayerParamTable> layers = std::make_unique<LayerParamTable>();
  std::unique_ptr<SupportParamTable> supports = std::make_unique<SupportParamTable>();
};

TEST(RecordLayerCoefficients, LeadingLayersRunsAndTheExcavationSide) {
  // Layer 1 without soil (node at 1 m), layers 2 and 3 of one soil 1: each
  // layer gets its own row, and the cohesion does not enter.
  HandModel h(4, 3);
  h.m.ProfileLayers[2].ActiveSoil = h.m.ProfileLayers[2].PassiveSoil = 1;
  h.m.ProfileLayers[3].ActiveSoil = h.m.ProfileLayers[3].PassiveSoil = 1;
  h.Node(1, 1, 1, 5, 0.3f, 0.5f);
  h.Node(2, 2, 2, 10, 0.3f, 0.5f);      // sigma Ka 3, sigma K0 5
  h.Node(3, 3, 2, 20, 0.4f, 0.6f);      // sigma Ka 8, sigma K0 12
  h.Node(4, 4, 3, 30, 0.25f, 0.4f, 1);  // cohesive: sigma Ka 7.5, sigma K0 12
  h.Passive(2, 50, 9, 0);   // above the excavation level: not counted
  h.Passive(3, 5, 4, 1);    // sigma Kp 20
  h.Passive(4, 10, 2, 0);   // sigma Kp 20
  h.m.Excavation.ExcavationDepth = 3;
  RecordLayerCoefficients(h.m, *h.layers);

  for (int k = 2; k <= 5; ++k) {
    const LayerParam& r2 = h.layers->At(k, 2);
    EXPECT_FLOAT_EQ(r2.KaOrg, 11.0f / 30) << k;  // (3 + 8) / 30
    EXPECT_FLOAT_EQ(r2.KaMax, 17.0f / 30) << k;  // (5 + 12) / 30
    EXPECT_FLOAT_EQ(r2.KpOrg, 4) << k;
    const LayerParam& r3 = h.layers->At(k, 3);
    EXPECT_FLOAT_EQ(r3.KaOrg, 0.25f) << k;
    EXPECT_FLOAT_EQ(r3.KaMax, 0.4f) << k;
    EXPECT_FLOAT_EQ(r3.KpOrg, 2) << k;
  }
  EXPECT_EQ(h.layers->At(1, 3).KaOrg, 0);  // columns before the step untouched
  // The leading soil-less layer: defaults at the step, empty range at the
  // step and the next one.
  const LayerParam& lead = h.layers->At(2, 1);
  EXPECT_FLOAT_EQ(lead.KaOrg, 0.3f);
  EXPECT_FLOAT_EQ(lead.KaMax, 0.5f);
  EXPECT_FLOAT_EQ(lead.KpOrg, 3.0f);
  EXPECT_EQ(lead.dt, 100);
  EXPECT_EQ(lead.db, -100);
  EXPECT_EQ(h.layers->At(3, 1).dt, 100);
  EXPECT_EQ(h.layers->At(3, 1).db, -100);
  EXPECT_EQ(h.layers->At(3, 1).KaOrg, 0);
  // The fill row's range at the step starts empty.
  EXPECT_EQ(h.layers->At(2, 4).dt, 100);
  EXPECT_EQ(h.layers->At(2, 4).db, -100);
}

TEST(RecordLayerCoefficients, SoilLessLayerAfterSoilGetsNothing) {
  HandModel h(2, 2);
  h.m.ProfileLayers[1].ActiveSoil = 1;
  h.Node(1, 1, 1, 10, 0.3f, 0.5f);
  h.Node(2, 2, 2, 10, 0.4f, 0.5f);  // layer 2 has no soil: skipped
  RecordLayerCoefficients(h.m, *h.layers);
  EXPECT_FLOAT_EQ(h.layers->At(2, 1).KaOrg, 0.3f);
  EXPECT_EQ(h.layers->At(2, 2).KaOrg, 0);
  EXPECT_EQ(h.layers->At(2, 2).dt, 0);
}

TEST(RecordLayerCoefficients, FillRowAndItsDepthRange) {
  // Retained side: the node at 0.5 m carries fill soil 2, the nodes at 1 and
  // 2 m the profile's soil 1. Excavation side (excavation 0, every node
  // counts): the nodes at 0.5 and 1 m carry fill soil 3. Fills lie on top of
  // the soil on both sides.
  HandModel h(3, 1);
  h.m.ProfileLayers[1].ActiveSoil = h.m.ProfileLayers[1].PassiveSoil = 1;
  h.Node(1, 0.5f, 1, 2, 0.5f, 0.6f);   // Pa 1, Po 1.2
  h.Node(2, 1.0f, 1, 4, 0.5f, 0.6f);   // Pa 2, Po 2.4
  h.Node(3, 2.0f, 1, 10, 0.3f, 0.5f);  // Pa 3, Po 5
  h.m.WallNodes[1].ActiveSoil = 2;
  h.Passive(1, 10, 3, 0);
  h.Passive(2, 10, 3, 0);
  h.Passive(3, 10, 5, 0);
  h.m.WallNodes[1].PassiveSoil = 3;
  h.m.WallNodes[2].PassiveSoil = 3;
  RecordLayerCoefficients(h.m, *h.layers);
  EXPECT_FLOAT_EQ(h.layers->At(2, 2).KaOrg, 0.5f);
  EXPECT_FLOAT_EQ(h.layers->At(2, 2).KaMax, 0.6f);
  EXPECT_FLOAT_EQ(h.layers->At(5, 2).KaOrg, 0.5f);
  EXPECT_FLOAT_EQ(h.layers->At(2, 1).KaOrg, 5.0f / 14);
  EXPECT_FLOAT_EQ(h.layers->At(2, 1).KaMax, 7.4f / 14);
  EXPECT_FLOAT_EQ(h.layers->At(2, 2).KpOrg, 3);
  EXPECT_FLOAT_EQ(h.layers->At(2, 1).KpOrg, 5);
  // Least and greatest depth of the fill nodes of both sides.
  EXPECT_FLOAT_EQ(h.layers->At(2, 2).dt, 0.5f);
  EXPECT_FLOAT_EQ(h.layers->At(2, 2).db, 1.0f);
  EXPECT_EQ(h.layers->At(3, 2).dt, 0);  // only at the step's column
}

TEST(RecordLayerCoefficients, NoStressWritesNothing) {
  HandModel h(1, 1);
  h.m.ProfileLayers[1].ActiveSoil = h.m.ProfileLayers[1].PassiveSoil = 1;
  h.Node(1, 0, 1, 0, 0.3f, 0.5f);
  h.Passive(1, 0, 3, 0);
  h.layers->At(2, 1).KaOrg = 0.7f;
  h.layers->At(2, 1).KpOrg = 7;
  RecordLayerCoefficients(h.m, *h.layers);
  EXPECT_FLOAT_EQ(h.layers->At(2, 1).KaOrg, 0.7f);
  EXPECT_FLOAT_EQ(h.layers->At(2, 1).KpOrg, 7);
}

TEST(ApplyFittedSupports, CreepAndForcesWithoutTouchingTheNodes) {
  HandModel h(3, 2);
  h.Node(1, 1, 1, 0, 0.3f, 0.45f);
  h.Node(2, 2, 2, 0, 0.3f, 0.45f);
  h.Node(3, 3, 2, 0, 0.3f, 0.45f);
  h.layers->At(5, 1).Ka = 0.25f;  // a fitted layer: the nodes keep their own
  h.m.Counts.StrutCount = 1;
  h.m.Counts.AnchorCount = 1;
  h.m.Counts.SlabCount = 1;
  h.m.StrutSupports.resize(2);
  h.m.AnchorSupports.resize(2);
  h.m.SlabSupports.resize(2);
  h.m.SlabSupports[1].Node = 3;
  h.supports->At(5, 1) = {0, 0.01f, 5, 0, 0};
  h.supports->At(5, 2) = {0, 0.02f, 6, 0, 0};
  h.supports->At(5, 3) = {0, 0.03f, 7, 0, 0};
  ApplyFittedSupports(h.m, *h.supports);

  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(h.m.ActiveSideNodes[i].Ka, 0.3f);
    EXPECT_FLOAT_EQ(h.m.ActiveSideNodes[i].K0, 0.45f);
  }
  EXPECT_FLOAT_EQ(h.m.StrutSupports[1].RefDispExtra, 0.01f);
  EXPECT_FLOAT_EQ(h.m.StrutSupports[1].ForceExtra, 5);
  EXPECT_FLOAT_EQ(h.m.AnchorSupports[1].RefDispExtra, 0.02f);
  EXPECT_FLOAT_EQ(h.m.AnchorSupports[1].ForceExtra, 6);
  EXPECT_FLOAT_EQ(h.m.SlabSupports[1].RefDispExtra, 0.03f);
  EXPECT_FLOAT_EQ(h.m.SlabSupports[1].ForceExtra, 7);
  EXPECT_FLOAT_EQ(h.m.WallNodes[3].RefDispExtra, 0.03f);
  EXPECT_EQ(h.m.WallNodes[1].RefDispExtra, 0);
}

TEST(RecordSupportStates, StatesAndTheSlabFlag) {
  HandModel h(1, 1);
  h.m.Counts.StrutCount = 4;
  h.m.Counts.AnchorCount = 1;
  h.m.Counts.SlabCount = 1;
  h.m.StrutSupports.resize(5);
  h.m.AnchorSupports.resize(2);
  h.m.SlabSupports.resize(2);
  for (int i = 1; i <= 4; ++i) h.m.StrutSupports[i].State = static_cast<int16_t>(i - 1);
  h.m.AnchorSupports[1].State = 3;
  h.m.SlabSupports[1].Installed = 1;
  RecordSupportStates(h.m, *h.supports);
  const float want[] = {0, 1, 2, 3, 3, 1};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(h.supports->At(2, i).Live, want[i - 1]) << i;
  EXPECT_EQ(h.supports->At(3, 2).Live, 0);
}

}  // namespace
}  // namespace kadon
