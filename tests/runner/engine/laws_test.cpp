// The soil spring law, the carried plastic displacement, the refill
// transition, the hinge rule and the convergence test, with values worked
// by hand.
#include <gtest/gtest.h>

#include <vector>

#include "runner/engine/convergence.h"
#include "runner/engine/hinges.h"
#include "runner/engine/springs.h"

namespace kadon {
namespace {

constexpr float kMin = 10.0f;  // MinSoilSpring

// Retained side: PaLimit 2, Po 5, Pp 20, SpringInit 1000: elastic from
// d = -0.003 to d = 0.015. Excavation side: Pa 1, Po 3, Pp 30,
// SpringInit 1000: elastic from d = -0.027 to d = 0.002.
const SpringLimits kRetained{2.0f, 5.0f, 20.0f, 1000.0f};
const SpringLimits kExcavation{1.0f, 3.0f, 30.0f, 1000.0f};

struct SpringCase {
  const char* name;
  SoilSide side;
  SpringState before;
  float d;
  SpringState after;
  float change;
};

TEST(SoilSpringLaw, TableOfMovements) {
  const SpringCase cases[] = {
      // Retained side.
      {"past the active limit", SoilSide::Retained, {1000, 5}, -0.005f, {kMin, 2}, -2.0f},
      {"past the passive limit", SoilSide::Retained, {1000, 5}, 0.02f, {kMin, 20}, 5.0f},
      {"plastic and still beyond", SoilSide::Retained, {kMin, 2}, -0.005f, {kMin, 2}, 0.0f},
      {"elastic and staying elastic", SoilSide::Retained, {1000, 5}, -0.001f, {1000, 5}, 0.0f},
      {"elastic at rest", SoilSide::Retained, {1000, 5}, 0.0f, {1000, 5}, 0.0f},
      // n = 2 - 10 * 0.001 = 1.99; restored 5 + 1000 * -0.001 = 4: change -2.01.
      {"back into the elastic range", SoilSide::Retained, {kMin, 2}, -0.001f, {1000, 5}, -2.01f},
      // Excavation side: n = Pacted - Spring * d.
      {"into the soil past its passive limit", SoilSide::Excavation, {1000, 3}, -0.03f, {kMin, 30}, 3.0f},
      {"away from the soil past its active limit", SoilSide::Excavation, {1000, 3}, 0.005f, {kMin, 1}, -3.0f},
      {"excavation side staying elastic", SoilSide::Excavation, {1000, 3}, -0.01f, {1000, 3}, 0.0f},
      // n = 1 - 10 * 0.001 = 0.99; restored 3 - 1000 * 0.001 = 2: change
      // -1.01 with the excavation side's own sign.
      {"excavation side back into its range", SoilSide::Excavation, {kMin, 1}, 0.001f, {1000, 3}, -1.01f},
      {"excavation side at d = 0 changes nothing", SoilSide::Excavation, {kMin, 1}, 0.0f, {kMin, 1}, 0.0f},
      // A yielded spring carried past its other limit takes that limit:
      // n = 2 + 10 * 0.02 = 2.2, less the passive limit 20.
      {"yielded active, now past the passive limit", SoilSide::Retained, {kMin, 2}, 0.02f, {kMin, 20}, -17.8f},
      // n = 20 + 10 * -0.005 = 19.95, less the active limit 2.
      {"yielded passive, now past the active limit", SoilSide::Retained, {kMin, 20}, -0.005f, {kMin, 2}, 17.95f},
      // The toe kicked back into the excavation-side soil: n = 1 - 10 *
      // -0.03 = 1.3, less the passive limit 30.
      {"excavation side yielded active, pushed past passive", SoilSide::Excavation, {kMin, 1}, -0.03f, {kMin, 30}, -28.7f},
      // n = 30 - 10 * 0.005 = 29.95, less the active limit 1.
      {"excavation side yielded passive, pulled past active", SoilSide::Excavation, {kMin, 30}, 0.005f, {kMin, 1}, 28.95f},
  };
  for (const SpringCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SpringLimits& limits = c.side == SoilSide::Retained ? kRetained : kExcavation;
    const SpringTrial t = UpdateSoilSpring(c.side, limits, c.before, c.d, kMin);
    EXPECT_FLOAT_EQ(t.State.Spring, c.after.Spring);
    EXPECT_FLOAT_EQ(t.State.Pacted, c.after.Pacted);
    EXPECT_NEAR(t.Change, c.change, 1e-5);
    // A trial leaves nothing behind: the same trial gives the same answer.
    const SpringTrial again = UpdateSoilSpring(c.side, limits, c.before, c.d, kMin);
    EXPECT_EQ(again.Change, t.Change);
  }
}

TEST(SoilSpringLaw, ReactionAndNetPressureUseTheOldSpring) {
  const SpringTrial r = UpdateSoilSpring(SoilSide::Retained, kRetained, {1000, 5}, -0.005f, kMin);
  EXPECT_FLOAT_EQ(r.Reaction, 5.0f);
  EXPECT_FLOAT_EQ(r.NetPressure, 0.0f);
  const SpringTrial e = UpdateSoilSpring(SoilSide::Excavation, kExcavation, {1000, 3}, -0.03f, kMin);
  EXPECT_FLOAT_EQ(e.Reaction, 30.0f);
  EXPECT_FLOAT_EQ(e.NetPressure, 33.0f);
}

TEST(SoilSpringLaw, MaximumChangeKeepsTheSignedValueOfLargestMagnitude) {
  float m = 0;
  for (float c : {-2.0f, 1.5f, 3.0f, -3.0f, 0.0f}) RaiseMaxChange(m, c);
  EXPECT_EQ(m, 3.0f);  // -3 is not larger in magnitude
  m = 0;
  for (float c : {0.5f, -4.0f, 3.9f}) RaiseMaxChange(m, c);
  EXPECT_EQ(m, -4.0f);
}

TEST(CarriedPlasticDisp, MovesTheNetDisplacementToTheElasticLimit) {
  struct Case { const char* name; SoilSide side; float d, disp, plastic, expected; };
  const SpringLimits retained{2.0f, 5.0f, 20.0f, 1000.0f};
  const Case cases[] = {
      // e = (5 - 2) / 1000 = 0.003 < 0.02: plastic -0.02 + 0.003.
      {"retained, beyond active", SoilSide::Retained, -0.02f, -0.02f, 0.0f, -0.017f},
      // e = (20 - 5) / 1000 = 0.015 < 0.03: plastic 0.04 - 0.015, d = 0.03.
      {"retained, beyond passive", SoilSide::Retained, 0.03f, 0.04f, 0.01f, 0.025f},
      {"retained, elastic", SoilSide::Retained, -0.002f, -0.002f, 0.0f, 0.0f},
      // Excavation side: e = (30 - 3) / 1000 = 0.027 towards the soil.
      {"excavation, beyond passive", SoilSide::Excavation, -0.03f, -0.03f, 0.0f, -0.003f},
      // e = (3 - 1) / 1000 = 0.002 away from it.
      {"excavation, beyond active", SoilSide::Excavation, 0.005f, 0.005f, 0.0f, 0.003f},
      {"excavation, elastic", SoilSide::Excavation, -0.01f, -0.01f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpringLimits& limits = c.side == SoilSide::Retained ? retained : kExcavation;
    EXPECT_NEAR(CarriedPlasticDisp(c.side, limits, c.d, c.disp, c.plastic), c.expected, 1e-7);
  }
  // The retained example: the new net displacement is -0.003.
  const float carried = CarriedPlasticDisp(SoilSide::Retained, retained, -0.02f, -0.02f, 0.0f);
  EXPECT_NEAR(-0.02f - carried, -0.003f, 1e-7);
  // Without soil there is no elastic range: the plastic state is kept.
  const SpringLimits noSoil{2.0f, 5.0f, 20.0f, 0.0f};
  EXPECT_EQ(CarriedPlasticDisp(SoilSide::Retained, noSoil, -0.02f, -0.02f, 0.004f), 0.004f);
}

TEST(RefillTransitionSpring, RisesFromHalfToFullOverHalfAMetre) {
  const float k = 1000.0f / 0.05f;  // RefillModulus / RefillGap
  const float trib = 0.25f;
  EXPECT_FLOAT_EQ(RefillTransitionSpring(k, 3.0f, 3.0f, trib), 0.5f * k * trib);
  EXPECT_FLOAT_EQ(RefillTransitionSpring(k, 3.25f, 3.0f, trib), 0.75f * k * trib);
  EXPECT_FLOAT_EQ(RefillTransitionSpring(k, 3.5f, 3.0f, trib), 1.0f * k * trib);
}

// The hinge rule as the check of a final solution holds it: yield moment
// 100, section inertia 1e-3, tolerance 0.01.
TEST(HingeRule, AnElementCarriesAtMostItsYieldMomentAndASoftenedOneExactlyIt) {
  const float my = 100.0f, i0 = 1.0e-3f, tolerance = 0.01f;
  struct Case {
    const char* name;
    float top, bottom, inertia, yield, gap;
  };
  const Case cases[] = {
      {"whole section at 1.5 times the yield moment", 150.0f, -20.0f, i0, my, 50.0f},
      {"the larger end counts by magnitude", 10.0f, -150.0f, i0, my, 50.0f},
      {"whole section above it within the tolerance", 100.005f, 0.0f, i0, my, 0.0f},
      {"whole section below it", 40.0f, -30.0f, i0, my, 0.0f},
      {"softened, carrying it", -100.0f, 20.0f, 0.5e-3f, my, 0.0f},
      {"softened, below it within the tolerance", 99.995f, 0.0f, 0.5e-3f, my, 0.0f},
      {"softened, below it: it would stiffen again", 80.0f, 0.0f, 0.5e-3f, my, -20.0f},
      {"softened, above it", 0.0f, 130.0f, 0.5e-3f, my, 30.0f},
      {"softened, no end moment: left as it is", 0.0f, 0.0f, 0.5e-3f, my, 0.0f},
      {"no yield moment: never checked", 900.0f, 0.0f, 0.5e-3f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(HingeRuleGap(c.top, c.bottom, c.yield, c.inertia, i0, tolerance), c.gap, 1e-3f);
  }
}

struct ConvergenceCase {
  const char* name;
  double maxIterations;
  float tolerance;
  std::vector<float> errors;  // one per iteration, as long as asked
  int iterations;             // iterations run
  IterationConvergence::Verdict verdict;
};

TEST(IterationConvergence, StopsAtTheToleranceOrTheLimit) {
  using V = IterationConvergence::Verdict;
  const std::vector<ConvergenceCase> cases = {
      {"limit 1: one iteration", 1, 0.01f, {5.0f}, 1, V::NotConverged},
      {"limit 1, within tolerance", 1, 0.01f, {0.001f}, 1, V::Converged},
      {"error equal to the tolerance converges", 10, 0.01f, {0.01f}, 1, V::Converged},
      {"converging at the limit is no failure", 3, 0.01f, {1.0f, 1.0f, -0.005f}, 3, V::Converged},
      {"a negative error is judged by magnitude", 4, 0.01f, {-0.5f, -0.5f, -0.5f, -0.5f}, 4, V::NotConverged},
      {"a fractional limit ends at the next whole count", 5.5, 0.01f,
       std::vector<float>(6, 1.0f), 6, V::NotConverged},
      {"an unchanged step stops after its first update", 10, 0.01f, {0.0f}, 1, V::Converged},
  };
  for (const ConvergenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    IterationConvergence conv(c.maxIterations, c.tolerance);
    conv.Start();
    EXPECT_EQ(conv.Error(), 1000.0f);
    V verdict = V::Continue;
    size_t next = 0;
    while (verdict == V::Continue) {
      ASSERT_LT(next, c.errors.size()) << "ran past the expected iterations";
      conv.BeginIteration();
      verdict = conv.Judge(c.errors[next++]);
    }
    EXPECT_EQ(conv.Count(), c.iterations);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(conv.History().size(), static_cast<size_t>(c.iterations));
    EXPECT_EQ(conv.Error(), c.errors[static_cast<size_t>(c.iterations - 1)]);
  }
}

// A residual spring equal to the elastic one cannot tell a yielded spring
// from an elastic one: such a spring keeps the pressure it has, as before.
TEST(SoilSpringLaw, ResidualSpringEqualToTheElasticOneNeverSwitches) {
  const SpringLimits soft{2.0f, 5.0f, 20.0f, kMin};
  const SpringTrial t = UpdateSoilSpring(SoilSide::Retained, soft, {kMin, 5}, 10.0f, kMin);
  EXPECT_EQ(t.State.Pacted, 5.0f);
  EXPECT_EQ(t.Change, 0.0f);
}

// The check of the final solution of a converged step: within the tolerance
// the step keeps its last iteration's error; beyond it the iteration goes on
// with the check's error, and at the limit the step has not converged.
TEST(IterationConvergence, CheckOfTheFinalSolution) {
  using V = IterationConvergence::Verdict;
  IterationConvergence conv(3, 0.01f);
  conv.Start();
  conv.BeginIteration();
  ASSERT_EQ(conv.Judge(0.004f), V::Converged);
  EXPECT_EQ(conv.JudgeSolution(-0.01f), V::Converged);
  EXPECT_EQ(conv.Error(), 0.004f);
  EXPECT_EQ(conv.JudgeSolution(-23.9f), V::Continue);
  EXPECT_EQ(conv.Error(), -23.9f);
  EXPECT_EQ(conv.History().size(), 1u);
  conv.BeginIteration();
  ASSERT_EQ(conv.Judge(0.0f), V::Converged);
  conv.BeginIteration();
  ASSERT_EQ(conv.Judge(0.0f), V::Converged);
  EXPECT_EQ(conv.JudgeSolution(0.5f), V::NotConverged);
  EXPECT_EQ(conv.Error(), 0.5f);
}

}  // namespace
}  // namespace kadon
