// The static test of a wall's mechanism (mechanism.h) on walls whose
// collapse limit statics gives by hand: each wall is built with its yield
// moment, or its embedment below the excavation, 2 % above the value at
// which it collapses, where it must carry its load, and 2 % below, where no
// state of its soil and supports may. The walls stand in one sand or under
// pressures that are given, so that the figures are closed forms; their
// derivations are with the cases. The excavation is a node and every
// pressure, limit or given, is linear between nodes, so each state the test
// can take on the nodes is a state of the wall itself and the figures hold
// on the nodes but for the turn of the limit pressures within the one
// element at the cantilever's pivot, worth far less than the 2 %.
#include "runner/engine/mechanism.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/runner/engine/wallmodel.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using testing::AddStrut;
using testing::At;
using testing::EvenDepths;
using testing::MakeWall;

// The iteration's tolerance of the models, t.m/m here: far below the 2 %
// of every case's figure, so it cannot decide a case.
constexpr float kTolerance = 0.01f;

// A 0.8 m concrete section; the yield moment is the case's.
constexpr float kModulus = 2.5e6f, kInertia = 0.04267f, kArea = 0.8f;

// A node every 0.1 m down to the excavation and, evenly, no more than
// 0.1 m apart from there to the toe, so that the excavation, where the
// limit pressures turn, is a node and every pressure below is linear along
// each element as the test takes it.
std::vector<float> WallDepths(double excavation, double length) {
  std::vector<float> d;
  const int above = static_cast<int>(std::lround(excavation / 0.1));
  for (int i = 0; i <= above; ++i) d.push_back(static_cast<float>(excavation * i / above));
  const int below = static_cast<int>(std::ceil((length - excavation) / 0.1 - 1e-6));
  for (int j = 1; j <= below; ++j) d.push_back(static_cast<float>(excavation + (length - excavation) * j / below));
  return d;
}

// Sand of unit weight 1.8 and friction angle 30 degrees on both sides
// (Rankine: Ka 1/3, K0 0.5, Kp 3), subgrade reaction 3000, excavated to
// `excavation`: the retained side at rest between its active and passive
// limits, the excavation side likewise below the excavation and without
// soil above it.
constexpr float kGamma = 1.8f, kKa = 1.0f / 3, kK0 = 0.5f, kKp = 3.0f, kSubgrade = 3000.0f;

void Sand(RunModel& m, float excavation) {
  m.Excavation.ExcavationDepth = excavation;
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    const float z = m.WallNodes[At(i)].Depth;
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    a.SpringInit = a.Spring = kSubgrade;
    a.Pa = a.PaLimit = kKa * kGamma * z;
    a.Po = a.Pacted = kK0 * kGamma * z;
    a.Pp = kKp * kGamma * z;
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    p.SpringInit = kSubgrade;
    const float below = std::max(z - excavation, 0.0f);
    p.Spring = z < excavation ? 0.01f : kSubgrade;
    p.Pa = kKa * kGamma * below;
    p.Po = p.Pacted = kK0 * kGamma * below;
    p.Pp = kKp * kGamma * below;
  }
}

// A strut at the head of the wall, acting with its spring.
void StrutAtHead(RunModel& m) { AddStrut(m, 1, 1, 5000.0f, 0.0f); }

// A wall 4 m excavated in the sand, `embedment` below it, with a section
// of `yieldMoment` and a free toe.
void SandWall(RunModel& m, double embedment, float yieldMoment) {
  MakeWall(m, WallDepths(4, 4 + embedment), kModulus, kInertia, kArea, yieldMoment);
  Sand(m, 4);
  m.BottomCondition = 0;
}

struct Collapse {
  const char* Name;
  const char* Varied;  // what the case varies: its collapse value's name
  double Value;        // the value at which the wall collapses, by hand
  void (*Build)(RunModel&, double value);
};

void PrintTo(const Collapse& c, std::ostream* os) { *os << c.Name << ", " << c.Varied << " " << c.Value; }

const Collapse kCases[] = {
    // A cantilever 4 m excavated in the sand, 5 m embedded, free toe. Per
    // unit weight g the net pressure towards the excavation is at least
    // Ka z above 4 m and qmin = Ka z - Kp (z - 4) below (active behind,
    // passive in front). The moment at z of what lies above it is least
    // with every pressure above at that least one,
    //   Mmin(z) = g [Ka z^3 - Kp (z - 4)^3] / 6,
    // largest where its shear g [Ka z^2 - Kp (z - 4)^2] / 2 vanishes, at
    // z = 4 / (1 - sqrt(Ka / Kp)) = 6 m: Mmin = 1.8 (72 - 24) / 6 = 14.4
    // (g H^3 / 8), which no state can do without. It is enough: the state
    // of the least embedment (3.93 m, the next case) has the same pressures
    // down to 6 m, and below its shear stays negative until it closes at
    // its toe, so the moment only falls; deeper the net pressure may be
    // nil.
    {"CantileverInSand", "yield moment", 14.4,
     [](RunModel& m, double yield) { SandWall(m, 5, static_cast<float>(yield)); }},
    // The same cantilever, of yield moment 50 (its limit states need 14.4),
    // embedded D. At the least embedment a single state balances: every
    // pressure at a limit, above a pivot z0 the wall moving into the
    // excavation (qmin as above), below it back, qmax = Kp z - Ka (z - 4)
    // (passive behind, active in front). With L = 4 + D, per 4 g / 3:
    //   shear at the toe:  L^2 + L - 2 z0^2 + 8 z0 - 18 = 0
    //   moment at the toe: L^3/3 + L^2/2 - 18 L + 24 + 4/3 z0^3 - 4 z0^2
    //                      - 2 L z0^2 + 8 L z0 = 0
    // so z0 = 7.511 m and L = 7.926 m: D = 3.926 m.
    {"CantileverInSand", "embedment", 3.926, [](RunModel& m, double d) { SandWall(m, d, 50); }},
    // The same wall with a strut at its head, free toe, yield moment 50
    // (its free-earth state needs 4.7). The strut takes any force, so the toe
    // asks only for moment balance about the strut: the least moment
    // there, every pressure at qmin, must not be positive. Per g:
    //   integral of qmin z dz = Ka L^3/3 - Kp (L^3/3 - 4 L^2/2 + 4^3/6)
    //                         = -8/9 L^3 + 6 L^2 - 32 = 0
    // so L = 5.6035 m: D = 1.6035 m, the free-earth support.
    {"ProppedInSand", "embedment", 1.6035,
     [](RunModel& m, double d) {
       SandWall(m, d, 50);
       StrutAtHead(m);
     }},
    // A 6 m span between a strut at its head and a toe held in rock
    // (hinged), under a uniform apparent earth pressure of 3 t/m2 on a side
    // without subgrade reaction: statically determinate, M = w L^2 / 8 =
    // 3 x 36 / 8 = 13.5 at mid-span, a node.
    {"StrutAndHeldToe", "yield moment", 13.5,
     [](RunModel& m, double yield) {
       MakeWall(m, EvenDepths(60, 6), kModulus, kInertia, kArea, static_cast<float>(yield));
       for (int i = 1; i <= m.Counts.NodeCount; ++i) m.ActiveSideNodes[At(i)].Pacted = 3;
       StrutAtHead(m);
       m.BottomCondition = 1;
     }},
    // A 3 m wall fixed in its base holding water to its head (unit weight
    // gw 1): M = gw H^3 / 6 = 27 / 6 = 4.5 at the toe. The pressure is
    // linear, so the figure holds on any nodes: here every 0.5 m, on which
    // an element's load put at the wrong end would move the toe's moment
    // by H gw h^2 / 6 = 0.125, more than the 2 %.
    {"FixedToeHoldingWater", "yield moment", 4.5,
     [](RunModel& m, double yield) {
       MakeWall(m, EvenDepths(6, 3), kModulus, kInertia, kArea, static_cast<float>(yield));
       for (int i = 1; i <= m.Counts.NodeCount; ++i) {
         m.ActiveSideNodes[At(i)].Water = m.WallNodes[At(i)].Depth;
       }
       m.BottomCondition = 2;
     }},
};

class HandCollapse : public ::testing::TestWithParam<Collapse> {};

TEST_P(HandCollapse, TheWallCarriesItsLoadJustAboveItsCollapseValueAndNotJustBelow) {
  const Collapse& c = GetParam();
  RunModel stronger, weaker;
  c.Build(stronger, c.Value * 1.02);
  c.Build(weaker, c.Value * 0.98);
  EXPECT_TRUE(CanCarryItsLoad(stronger, kTolerance)) << c.Varied << " " << c.Value * 1.02;
  EXPECT_FALSE(CanCarryItsLoad(weaker, kTolerance)) << c.Varied << " " << c.Value * 0.98;
}

std::string CaseName(const ::testing::TestParamInfo<Collapse>& info) {
  return info.param.Name + test::TestNameOf(info.param.Varied);
}

INSTANTIATE_TEST_SUITE_P(Walls, HandCollapse, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace kadon
