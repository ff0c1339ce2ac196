// One solution of the wall on springs through the run's tables: the band
// of a solution, the right-hand side, the forces, relaxation, the kept
// stiffness, and physical checks against beam theory, the beam on an
// elastic foundation and equilibrium.
#include "runner/engine/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/runner/engine/enginerun.h"
#include "tests/runner/engine/wallmodel.h"

namespace kadon {
namespace {

using testing::AddAnchor;
using testing::AddSlab;
using testing::AddStrut;
using testing::At;
using testing::EngineRun;
using testing::EvenDepths;
using testing::MakeWall;
using testing::SetExcavationSoil;
using testing::SetRetainedSoil;

// A three-node wall, 1 m elements, soil 1000 and 500 on the two sides.
void ThreeNodeWall(RunModel& m) {
  MakeWall(m, {0.0f, 1.0f, 2.0f}, 2.0e6f, 1.0e-3f);
  SetRetainedSoil(m, 1000.0f, 0.0f);
  SetExcavationSoil(m, 500.0f, 0.0f);
}

struct Band {
  BandMatrix band;
  StiffnessBand stiffness;
};

Band BandOf(const RunModel& m) {
  Band b;
  b.stiffness.Resize(2 * m.Counts.NodeCount);
  AssembleStiffness(m, b.stiffness);
  b.band.Resize(2 * m.Counts.NodeCount);
  BuildBandMatrix(m, b.band, b.stiffness);
  AddSlabSprings(m, b.band);
  return b;
}

TEST(BuildBandMatrix, SoilSpringsAndTheBottomPenalty) {
  struct Case { int bottom; const char* unit; double dispPenalty, rotPenalty; };
  const Case cases[] = {
      {0, "M", 0, 0}, {1, "M", 1e8, 0}, {2, "M", 1e8, 1e8}, {1, "S", 1e9, 0}, {2, "S", 1e9, 1e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bottom) + c.unit);
    RunModel m;
    ThreeNodeWall(m);
    m.BottomCondition = c.bottom;
    m.UnitSystem = c.unit;
    const Band b = BandOf(m);
    // Node 2: spring area 1, springs 1000 + 500; node 3: area 0.5.
    EXPECT_DOUBLE_EQ(b.band(3, 1), b.stiffness(3, 1) + 1500.0);
    EXPECT_DOUBLE_EQ(b.band(5, 1), b.stiffness(5, 1) + 750.0 + c.dispPenalty);
    EXPECT_DOUBLE_EQ(b.band(6, 1), b.stiffness(6, 1) + c.rotPenalty);
    EXPECT_DOUBLE_EQ(b.band(4, 1), b.stiffness(4, 1));  // rotations get no spring
    EXPECT_DOUBLE_EQ(b.band(3, 2), b.stiffness(3, 2));
  }
}

TEST(BuildBandMatrix, SupportsReplaceTheSoilSpringsOfTheirNode) {
  struct Case {
    const char* name;
    int strutState;
    bool anchor, slab;
    double diagonalAboveBeam;  // band(3, 1) - stiffness(3, 1)
    double load;               // right-hand side of equation 3
  };
  const Case cases[] = {
      {"no support", 0, false, false, 1500, 0},
      {"acting strut", 1, false, false, 4000, 30},
      {"anchor beside the strut: the springs add", 1, true, false, 4000 + 7000, 30 + 20},
      {"slab on top of strut and anchor", 1, true, true, 4000 + 7000 + 900, 30 + 20 + 45},
      {"slab on top of the strut", 1, false, true, 4000 + 900, 30 + 45},
      {"strut with pre-load pending", 2, false, false, 1500, 12},
      {"removed strut", 3, false, false, 1500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunModel m;
    ThreeNodeWall(m);
    if (c.strutState != 0) AddStrut(m, 2, c.strutState, 4000.0f, 30.0f, 12.0f);
    if (c.anchor) AddAnchor(m, 2, 1, 7000.0f, 20.0f);
    if (c.slab) {
      WallNode& w = m.WallNodes[2];
      w.SlabFlag = 1;
      w.SlabSpring = 900.0f;
      w.SlabPreload = 45.0f;
    }
    const Band b = BandOf(m);
    EXPECT_DOUBLE_EQ(b.band(3, 1) - b.stiffness(3, 1), c.diagonalAboveBeam);
    ElementLoads loads;
    loads.Resize(2);  // no element loads
    LoadVector load(7, 99.0);
    BuildLoadVector(m, loads, load);
    EXPECT_DOUBLE_EQ(load[3], c.load);
    EXPECT_EQ(load[1], 0.0);
    EXPECT_EQ(load[4], 0.0);
  }
}

TEST(BuildLoadVector, FixedEndForcesEnterReversedAndSupportsAddTheirLoads) {
  RunModel m;
  ThreeNodeWall(m);
  ElementLoads loads;
  loads.Resize(2);
  FixedEndForces(loads, 1, 2.0f, 2.0f, 1.0f);  // 1, 1/6, 1, -1/6
  FixedEndForces(loads, 2, 2.0f, 2.0f, 1.0f);
  const int s = AddStrut(m, 3, 1, 4000.0f, 30.0f);
  m.StrutSupports[At(s)].RefDispExtra = 0.002f;  // pulls with 4000 * 0.002 = 8
  WallNode& w = m.WallNodes[1];
  w.SlabFlag = 1;
  w.SlabSpring = 500.0f;
  w.SlabPreload = 5.0f;
  w.RefDispExtra = 0.01f;  // 5 + 500 * 0.01 = 10
  LoadVector load(7, 0.0);
  BuildLoadVector(m, loads, load);
  EXPECT_NEAR(load[1], -1.0 + 10.0, 1e-6);
  EXPECT_NEAR(load[2], -1.0 / 6, 1e-6);
  EXPECT_NEAR(load[3], -2.0, 1e-6);
  EXPECT_NEAR(load[4], 0.0, 1e-6);
  EXPECT_NEAR(load[5], -1.0 + 38.0, 1e-5);
  EXPECT_NEAR(load[6], 1.0 / 6, 1e-6);
}

TEST(ComputeSupportForces, ActingSupportsAndInstalledSlabsOnly) {
  RunModel m;
  ThreeNodeWall(m);
  const int acting = AddStrut(m, 2, 1, 4000.0f, 30.0f);
  const int pending = AddStrut(m, 2, 2, 4000.0f, 30.0f, 12.0f);
  const int removed = AddStrut(m, 3, 3, 4000.0f, 30.0f);
  const int anchor = AddAnchor(m, 3, 1, 2000.0f, 10.0f);
  const int idle = AddAnchor(m, 1, 0, 2000.0f, 10.0f);
  const int slab = AddSlab(m, 1, 1, 0.3f, 10.0f);
  const int unbuilt = AddSlab(m, 3, 0, 0.3f, 10.0f);
  m.WallNodes[1].SlabSpring = 600.0f;
  m.WallNodes[1].SlabPreload = 3.0f;
  m.WallNodes[3].SlabSpring = 600.0f;
  for (auto& st : m.StrutSupports) st.Force = 77;  // stale values of an earlier step
  LoadVector load = {0, -0.01, 0, 0.002, 0, -0.003, 0};
  ComputeSupportForces(load, m);
  EXPECT_NEAR(m.StrutSupports[At(acting)].Force, 30.0 - 4000 * 0.002, 1e-4);
  EXPECT_EQ(m.StrutSupports[At(pending)].Force, 0.0f);
  EXPECT_EQ(m.StrutSupports[At(removed)].Force, 0.0f);
  EXPECT_NEAR(m.AnchorSupports[At(anchor)].Force, 10.0 + 2000 * 0.003, 1e-4);
  EXPECT_EQ(m.AnchorSupports[At(idle)].Force, 0.0f);
  EXPECT_NEAR(m.SlabSupports[At(slab)].Force, (0 + 0.01) * 600 + 3.0, 1e-4);
  EXPECT_EQ(m.SlabSupports[At(unbuilt)].Force, 0.0f);
}

TEST(ComputeSpringReactions, ANodeWithoutSoilHasNoReaction) {
  RunModel m;
  ThreeNodeWall(m);
  m.ActiveSideNodes[2].Spring = 0;
  m.PassiveSideNodes[2].Spring = 0;
  for (int i = 1; i <= 3; ++i) {
    m.ActiveSideNodes[At(i)].NetDisp = -0.01f;
    m.PassiveSideNodes[At(i)].NetDisp = -0.02f;
  }
  ComputeSpringReactions(m);
  EXPECT_EQ(m.ActiveSideNodes[2].SpringReaction, 0.0f);
  EXPECT_EQ(m.PassiveSideNodes[2].SpringReaction, 0.0f);
  EXPECT_FLOAT_EQ(m.ActiveSideNodes[1].SpringReaction, 0.01f * 0.5f * 1000.0f);
  EXPECT_FLOAT_EQ(m.PassiveSideNodes[3].SpringReaction, 0.02f * 0.5f * 500.0f);
}

// A wall of 1 m elements over 6 m under a uniform pressure on the retained
// side, solved once through SolveFrame.
void SolveOnce(RunContext& ctx, SolverArrays& arrays) {
  int solverError = 0;
  ElementLoadVector(ctx, arrays.Loads, nullptr);
  SolveFrame(ctx, arrays, solverError, false);
  ASSERT_EQ(solverError, 0);
}

void SpringWall(RunModel& m) {
  MakeWall(m, EvenDepths(6, 6.0f), 2.0e6f, 1.0e-3f);
  SetRetainedSoil(m, 800.0f, 0.0f);
  SetExcavationSoil(m, 800.0f, 0.0f);
  for (int i = 1; i <= 4; ++i) m.ActiveSideNodes[At(i)].Other = 3.0f;
  m.Iteration.Relaxation = 1;
}

TEST(SolveFrame, RelaxationBlendsWithThePreviousSolution) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SpringWall(ctx);
  SolverArrays arrays;
  SolveOnce(ctx, arrays);
  std::vector<float> full, fullRot;
  for (int i = 1; i <= 7; ++i) {
    full.push_back(ctx.WallNodes[At(i)].Disp);
    fullRot.push_back(ctx.WallNodes[At(i)].Rotation);
  }
  // Relaxation 1 keeps the solution: solving again changes nothing.
  SolveOnce(ctx, arrays);
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(ctx.WallNodes[At(i)].Disp, full[At(i - 1)]);
  // Relaxation 0.5 from a previous state moves half way.
  for (int i = 1; i <= 7; ++i) {
    ctx.WallNodes[At(i)].Disp = 0.01f;
    ctx.WallNodes[At(i)].Rotation = -0.002f;
  }
  ctx.Iteration.Relaxation = 0.5f;
  SolveOnce(ctx, arrays);
  for (int i = 1; i <= 7; ++i) {
    const WallNode& w = ctx.WallNodes[At(i)];
    EXPECT_NEAR(w.Disp, 0.5 * full[At(i - 1)] + 0.005, 1e-7) << i;
    EXPECT_NEAR(w.Rotation, 0.5 * fullRot[At(i - 1)] - 0.001, 1e-7) << i;
    EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[At(i)].NetDisp, w.Disp);
  }
}

TEST(SolveFrame, StiffnessBandIsReusedUntilARebuildIsAsked) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SpringWall(ctx);
  SolverArrays arrays;
  SolveOnce(ctx, arrays);
  EXPECT_EQ(ctx.RebuildStiffness, 1);  // the solution does not clear it
  ctx.RebuildStiffness = 0;
  const float before = ctx.WallNodes[1].Disp;
  for (int k = 1; k <= 6; ++k) ctx.ElementResults[At(k)].Inertia *= 0.25f;
  SolveOnce(ctx, arrays);
  EXPECT_EQ(ctx.WallNodes[1].Disp, before);  // the kept band still holds the old inertia
  ctx.RebuildStiffness = 1;
  SolveOnce(ctx, arrays);
  EXPECT_NE(ctx.WallNodes[1].Disp, before);
}

// Elementary beam theory: a cantilever wall of height H without soil, toe
// fixed, under a uniform net pressure q pushing it towards the excavation.
// At depth x: v = -q (x^4 - 4 H^3 x + 3 H^4) / (24 EI),
// dv/dx = -q (x^3 - H^3) / (6 EI), |shear| = q x, |moment| = q x^2 / 2.
TEST(SolveFrame, CantileverWithoutSoilAgreesWithBeamTheory) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  const int elements = 16;
  const float h = 8.0f, e = 2.1e7f, inertia = 5.0e-4f, q = 4.0f;
  MakeWall(ctx, EvenDepths(elements, h), e, inertia);
  for (int i = 1; i <= elements + 1; ++i) ctx.ActiveSideNodes[At(i)].Other = q;
  ctx.BottomCondition = 2;
  ctx.Iteration.Relaxation = 1;
  SolverArrays arrays;
  SolveOnce(ctx, arrays);
  const double ei = static_cast<double>(e) * inertia, hh = h;
  const double tip = q * std::pow(hh, 4) / (8 * ei);
  // The toe penalty lets the toe move by about qH / 1e8 and turn by
  // qH^2 / 2 / 1e8, which turns the whole wall by as much.
  const double toeTurn = q * hh * hh / 2 / 1e8;
  const double topSlope = q * std::pow(hh, 3) / (6 * ei);
  for (int i = 1; i <= elements + 1; ++i) {
    const double x = ctx.WallNodes[At(i)].Depth;
    const double v = -q * (std::pow(x, 4) - 4 * std::pow(hh, 3) * x + 3 * std::pow(hh, 4)) / (24 * ei);
    const double slope = -q * (std::pow(x, 3) - std::pow(hh, 3)) / (6 * ei);
    EXPECT_NEAR(ctx.WallNodes[At(i)].Disp, v, tip * 1e-4 + toeTurn * hh) << i;
    EXPECT_NEAR(ctx.WallNodes[At(i)].Rotation, slope, topSlope * 1e-4 + toeTurn) << i;
  }
  // Element values are single precision: forces to 1e-4 of their largest.
  const double shearTol = 1e-4 * q * hh, momentTol = 1e-4 * q * hh * hh / 2;
  for (int k = 1; k <= elements; ++k) {
    const ElementResult& r = ctx.ElementResults[At(k)];
    const double x1 = ctx.WallNodes[At(k)].Depth, x2 = ctx.WallNodes[At(k + 1)].Depth;
    EXPECT_NEAR(std::fabs(r.ShearTop), q * x1, shearTol) << k;
    EXPECT_NEAR(std::fabs(r.ShearBottom), q * x2, shearTol) << k;
    EXPECT_NEAR(std::fabs(r.MomentTop), q * x1 * x1 / 2, momentTol) << k;
    EXPECT_NEAR(std::fabs(r.MomentBottom), q * x2 * x2 / 2, momentTol) << k;
  }
}

// The same soil on both sides and a uniform pressure over the whole free
// wall: the wall translates by q / (k_retained + k_excavation) with no
// moment away from its ends.
TEST(SolveFrame, UniformLoadOnUniformSpringsTranslatesTheWall) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  const int elements = 60;
  MakeWall(ctx, EvenDepths(elements, 15.0f), 2.1e7f, 1.0e-3f);
  SetRetainedSoil(ctx, 2000.0f, 0.0f);
  SetExcavationSoil(ctx, 2000.0f, 0.0f);
  const float q = 6.0f;
  for (int i = 1; i <= elements + 1; ++i) ctx.ActiveSideNodes[At(i)].Other = q;
  ctx.Iteration.Relaxation = 1;
  SolverArrays arrays;
  SolveOnce(ctx, arrays);
  // The ends disturb the translation over a few 1 / beta (about 2 m here);
  // from 5 m to 10 m the disturbance has died out. The only moment left is
  // that of the load between two spring nodes, q l^2 / 12 at most, which
  // vanishes as the division shrinks.
  const double expected = -q / 4000.0;
  const double l = 15.0 / elements, local = q * l * l / 12;
  for (int i = 21; i <= 41; ++i) {
    EXPECT_NEAR(ctx.WallNodes[At(i)].Disp, expected, 1e-3 * std::fabs(expected)) << i;
    EXPECT_LE(std::fabs(ctx.ElementResults[At(i)].MomentTop), local + 3e-3) << i;
    EXPECT_LE(std::fabs(ctx.ElementResults[At(i)].MomentBottom), local + 3e-3) << i;
  }
}

// A long wall on an elastic foundation (modulus per m of wall k, rigidity
// EI) loaded near its free top: the closed form of a semi-infinite beam
// under an end load P is y(x) = (2 P beta / k) e^(-beta x) cos(beta x),
// beta = (k / (4 EI))^(1/4). The load here is the pressure of the top node
// alone, a triangle over the first element of resultant P, which tends to
// the end load as the division shrinks. By reciprocity the top of the
// semi-infinite beam moves under that triangle by
// the integral of q(a) (2 beta / k) e^(-beta a) cos(beta a) da, which the
// lumped springs approach to second order.
struct EndLoadErrors {
  double profile;  // largest deviation from the end-load closed form / y(0)
  double top;      // deviation of the top from the exact triangle load / y(0)
};

EndLoadErrors EndLoadCase(int elements) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  const float length = 15.0f, e = 2.1e7f, inertia = 2.0e-4f, k = 6000.0f, p = 10.0f;
  MakeWall(ctx, EvenDepths(elements, length), e, inertia);
  SetRetainedSoil(ctx, k / 2, 0.0f);
  SetExcavationSoil(ctx, k / 2, 0.0f);
  const double l = length / elements;
  const float w = static_cast<float>(2 * p / l);  // resultant w l / 2 = p
  ctx.ActiveSideNodes[1].Other = w;
  ctx.Iteration.Relaxation = 1;
  SolverArrays arrays;
  int solverError = 0;
  ElementLoadVector(ctx, arrays.Loads, nullptr);
  SolveFrame(ctx, arrays, solverError, false);
  const double beta = std::pow(k / (4.0 * e * inertia), 0.25);
  const double y0 = 2 * p * beta / k;
  EndLoadErrors out{0, 0};
  for (int i = 1; i <= elements + 1; ++i) {
    const double x = ctx.WallNodes[At(i)].Depth;
    const double y = -y0 * std::exp(-beta * x) * std::cos(beta * x);
    out.profile = std::max(out.profile, std::fabs(ctx.WallNodes[At(i)].Disp - y) / y0);
  }
  double top = 0;  // Simpson's rule over the triangle
  const int steps = 2000;
  for (int j = 0; j <= steps; ++j) {
    const double a = l * j / steps;
    const double f = w * (1 - a / l) * 2 * beta / k * std::exp(-beta * a) * std::cos(beta * a);
    top += f * (j == 0 || j == steps ? 1 : (j % 2 ? 4 : 2));
  }
  top *= l / steps / 3;
  out.top = std::fabs(ctx.WallNodes[1].Disp + top) / y0;
  return out;
}

TEST(SolveFrame, BeamOnElasticFoundationUnderAnEndLoad) {
  const EndLoadErrors coarse = EndLoadCase(30);  // 0.5 m
  const EndLoadErrors fine = EndLoadCase(75);    // 0.2 m
  EXPECT_LT(fine.profile, 0.07);
  EXPECT_LT(fine.profile, 0.6 * coarse.profile);
  EXPECT_LT(fine.top, 0.01);
  EXPECT_LT(fine.top, coarse.top);
}

// Equilibrium of one solution: element loads, soil reactions (left out at
// the nodes of acting struts and anchors), support, slab and penalty forces
// balance in force and in moment about the toe; every node's equation
// balances with the reported end shears and reactions.
struct EquilibriumCase {
  const char* name;
  int bottom;
  bool plastic;
};

TEST(SolveFrame, OneSolutionIsInEquilibrium) {
  const EquilibriumCase cases[] = {
      {"free toe", 0, false}, {"hinged toe", 1, false}, {"fixed toe", 2, false},
      {"hinged toe with plastic displacements", 1, true},
  };
  for (const EquilibriumCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun run;
    RunContext& ctx = run.Ctx();
    const int n = 13;
    std::vector<float> depths = {0.0f, 0.5f, 1.0f, 1.7f, 2.5f, 3.0f, 3.5f, 4.25f, 5.0f, 5.5f, 6.0f, 7.0f, 8.0f};
    MakeWall(ctx, depths, 2.1e7f, 8.0e-4f);
    SetRetainedSoil(ctx, 1500.0f, 0.0f);
    SetExcavationSoil(ctx, 2500.0f, 0.0f);
    for (int i = 1; i <= n; ++i) {
      ActiveSideNode& a = ctx.ActiveSideNodes[At(i)];
      PassiveSideNode& p = ctx.PassiveSideNodes[At(i)];
      a.Pacted = 1.0f + 0.8f * ctx.WallNodes[At(i)].Depth;
      a.Water = i > 4 ? 0.5f * (i - 4) : 0;
      p.Pacted = i > 8 ? 1.5f * (i - 8) : 0;
      ctx.WallNodes[At(i)].SpringArea = 0.8f * ctx.WallNodes[At(i)].TribLength;
      if (c.plastic) {
        a.PlasticDisp = -0.001f * static_cast<float>(i % 3);
        p.PlasticDisp = 0.0005f * static_cast<float>(i % 2);
      }
    }
    ctx.PassiveSideNodes[2].Spring = 0;  // a node side without soil
    AddStrut(ctx, 3, 1, 20000.0f, 8.0f);
    AddStrut(ctx, 6, 2, 20000.0f, 0.0f, 5.0f);  // pushes with Pini, no spring
    AddAnchor(ctx, 8, 1, 9000.0f, 6.0f);
    ctx.StrutSupports[1].RefDispExtra = 0.001f;
    AddSlab(ctx, 5, 1, 0.3f, 10.0f);
    WallNode& slabNode = ctx.WallNodes[5];
    slabNode.SlabFlag = 1;
    slabNode.SlabSpring = 40000.0f;
    slabNode.SlabPreload = 2.0f;
    ctx.BottomCondition = c.bottom;
    ctx.Iteration.Relaxation = 1;
    SolverArrays arrays;
    SolveOnce(ctx, arrays);

    const double zn = depths.back();
    const double penalty = 1e8;
    double force = 0, moment = 0;  // forces in the displacement sense, moments about the toe
    auto pointForce = [&](double f, double z) {
      force += f;
      moment += f * (z - zn);
    };
    // Element loads: w linear over each element, acting against the
    // displacement sense.
    for (int k = 1; k < n; ++k) {
      const double z1 = depths[At(k - 1)], z2 = depths[At(k)], l = z2 - z1;
      const double w1 = LoadIntensity(ctx, k), w2 = LoadIntensity(ctx, k + 1);
      force -= l * (w1 + w2) / 2;
      moment -= l * (w1 * (z1 - zn) / 3 + (w1 * (z2 - zn) + w2 * (z1 - zn)) / 6 + w2 * (z2 - zn) / 3);
    }
    const std::vector<int> acting = ActingSupportAtNode(ctx);
    std::vector<double> nodal(At(n) + 1, 0.0);  // reported forces on each node
    for (int i = 1; i <= n; ++i) {
      if (acting[At(i)] == 0) {
        nodal[At(i)] += ctx.ActiveSideNodes[At(i)].SpringReaction + ctx.PassiveSideNodes[At(i)].SpringReaction;
      }
    }
    for (const StrutSupport& s : ctx.StrutSupports) {
      if (s.State == 1) nodal[At(s.Node)] += s.Force;
      if (s.State == 2) nodal[At(s.Node)] += s.Pini;
    }
    for (const AnchorSupport& a : ctx.AnchorSupports) {
      if (a.State == 1) nodal[At(a.Node)] += a.Force;
    }
    for (const SlabSupport& s : ctx.SlabSupports) {
      if (s.Installed == 1) nodal[At(s.Node)] += s.Force;
    }
    if (c.bottom != 0) nodal[At(n)] -= penalty * arrays.Load[At(2 * n - 1)];
    for (int i = 1; i <= n; ++i) pointForce(nodal[At(i)], depths[At(i - 1)]);
    if (c.bottom == 2) moment -= penalty * arrays.Load[At(2 * n)];
    EXPECT_NEAR(force, 0.0, 1e-3);
    EXPECT_NEAR(moment, 0.0, 1e-3);

    // Each node: the element end shears it carries and its reported forces.
    for (int i = 1; i <= n; ++i) {
      double sum = nodal[At(i)];
      if (i > 1) sum += ctx.ElementResults[At(i - 1)].ShearBottom;
      if (i < n) sum -= ctx.ElementResults[At(i)].ShearTop;
      EXPECT_NEAR(sum, 0.0, 1e-3) << "node " << i;
    }
  }
}

// Hand check of supports sharing a node: two springs k at one node hold it
// as one spring 2k does, so the wall moves exactly as under the single
// support, and each of the two reports its own spring times the node's
// displacement (with its own initial force): half of the single one's
// force. A strut and an anchor share a node the same way.
TEST(SolveFrame, TwoEqualSpringsAtANodeActAsOneOfTwiceTheStiffness) {
  const float k = 6000.0f, ptotal = 3.5f;
  struct Case {
    const char* name;
    bool secondIsAnchor;
  };
  const Case cases[] = {{"two struts", false}, {"a strut and an anchor", true}};
  auto wall = [](EngineRun& run) -> RunContext& {
    RunContext& ctx = run.Ctx();
    MakeWall(ctx, EvenDepths(10, 8.0f), 2.1e7f, 4.0e-4f);
    SetRetainedSoil(ctx, 1500.0f, 0.0f);
    SetExcavationSoil(ctx, 3000.0f, 0.0f);
    for (int i = 1; i <= 11; ++i) {
      ctx.ActiveSideNodes[At(i)].Pacted = 0.9f * ctx.WallNodes[At(i)].Depth;
      if (i <= 6) ctx.PassiveSideNodes[At(i)].Spring = 0;  // excavated to 4 m
    }
    ctx.Iteration.Relaxation = 1;
    return ctx;
  };
  EngineRun single;
  RunContext& one = wall(single);
  AddStrut(one, 3, 1, 2 * k, 2 * ptotal);
  SolverArrays oneArrays;
  SolveOnce(one, oneArrays);
  const float oneForce = one.StrutSupports[1].Force;
  ASSERT_GT(std::fabs(oneForce), 1.0f);  // the strut does hold the wall
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun shared;
    RunContext& two = wall(shared);
    AddStrut(two, 3, 1, k, ptotal);
    if (c.secondIsAnchor) {
      AddAnchor(two, 3, 1, k, ptotal);
    } else {
      AddStrut(two, 3, 1, k, ptotal);
    }
    SolverArrays twoArrays;
    SolveOnce(two, twoArrays);
    for (int i = 1; i <= 11; ++i) {
      EXPECT_EQ(two.WallNodes[At(i)].Disp, one.WallNodes[At(i)].Disp) << i;
      EXPECT_EQ(two.WallNodes[At(i)].Rotation, one.WallNodes[At(i)].Rotation) << i;
    }
    const double d = two.WallNodes[3].Disp;
    const float first = two.StrutSupports[1].Force;
    const float second = c.secondIsAnchor ? two.AnchorSupports[1].Force : two.StrutSupports[2].Force;
    EXPECT_NEAR(first, ptotal - k * d, 1e-5 * std::fabs(oneForce));
    EXPECT_FLOAT_EQ(first, second);
    EXPECT_NEAR(first + second, oneForce, 1e-5 * std::fabs(oneForce));
  }
}

}  // namespace
}  // namespace kadon
