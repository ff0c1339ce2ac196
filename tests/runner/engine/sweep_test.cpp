// Fine sweeps of the whole run, as an engineer varies one value of a model:
// a soil's friction angle by 0.01 degree, the wall's second moment of area
// by half a percent, the ground-water level by a quarter metre and the
// relaxation of the iteration. Every run of every sweep is held to rules
// written here, not to the values the engine printed:
//  - a step is reported converged, or it fails with its neighbours in the
//    sweep (a real change of behaviour, not a hole in the solver) and the
//    listing says why;
//  - a converged step satisfies every spring's law at its own final
//    displacement, the beam's equilibrium with its supports (stepchecks.h)
//    and the hinge rule: an element softened below its own stiffness
//    carries its yield moment, no element carries more;
//  - neighbouring elements' end moments meet at every node (no
//    concentrated moment acts on the wall);
//  - relaxation changes the path of the iteration, never its answer;
//  - a step a sweep of the yield moment names a mechanism fails in the
//    weaker run before it too.
//
// The yield moment is swept too, from a fifth of the section's to three
// times it, on walls that hinge over much of that range.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/run/runanalysis.h"
#include "runner/state/listing.h"
#include "tests/runner/engine/enginerun.h"
#include "tests/runner/engine/stepchecks.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::At;
using testing::RunDriver;

// What a sweep keeps of one step.
struct StepOutcome {
  float Step = 0;
  bool Converged = false;
  int Iterations = 0;         // the iterations and linear solutions of the continuation
  bool Holds = false;         // the rules of a converged step hold
  std::string Fault;          // the first rule broken
  double Largest = 0;         // largest displacement magnitude, mm
  double Moment = 0;          // largest moment magnitude, t.m per m of wall
  std::vector<double> Struts, Anchors;  // force of every acting support, t
  std::vector<int> Hinged;              // elements softer than their sections
  std::vector<double> ElementMoment;    // each element's larger end moment (index 0 unused)
  std::vector<double> ElementSmaller;   // and its smaller one
};

struct RunOutcome {
  bool Refused = false;
  std::vector<StepOutcome> Steps;
  std::vector<std::string> Listing;
  std::vector<int> NotConverged;  // the steps the run summary lists
};

// The hinge rule at the final moments: no element above its yield moment
// by more than the tolerance, and an element left softer than its own
// section at its yield moment (within the tolerance).
std::string HingeFault(const RunContext& ctx) {
  const float tol = ctx.Iteration.Tolerance;
  for (int k = 1; k <= ctx.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = ctx.ElementResults[At(k)];
    if (!(e.YieldMoment > 0)) continue;
    const double m = std::max(std::fabs(e.MomentTop), std::fabs(e.MomentBottom));
    const double slack = tol * 1.001 + 1e-5 * e.YieldMoment;
    if (m > e.YieldMoment + slack) return "element " + std::to_string(k) + " above its yield moment";
    if (e.Inertia < e.Inertia0 * (1 - 1e-6) && m < e.YieldMoment - slack) {
      return "element " + std::to_string(k) + " softened below its yield moment (" + std::to_string(m) +
             " < " + std::to_string(e.YieldMoment) + ")";
    }
  }
  return {};
}

// Moment continuity at every inner node: element k's moment at its lower
// end is element k + 1's at its upper end (the wall carries lateral loads
// alone), to the rounding of single-precision end forces.
std::string ContinuityFault(const RunContext& ctx) {
  const float tol = ctx.Iteration.Tolerance;
  for (int k = 1; k + 1 <= ctx.Counts.NodeCount - 1; ++k) {
    const ElementResult& e = ctx.ElementResults[At(k)];
    const ElementResult& f = ctx.ElementResults[At(k + 1)];
    const double gap = std::fabs(static_cast<double>(e.MomentBottom) - f.MomentTop);
    const double slack = tol + 1e-4 * std::max(std::fabs(e.MomentBottom), std::fabs(f.MomentTop));
    if (gap > slack) {
      return "moments of elements " + std::to_string(k) + " and " + std::to_string(k + 1) + " differ at node " +
             std::to_string(k + 1) + " (" + std::to_string(e.MomentBottom) + ", " + std::to_string(f.MomentTop) +
             ")";
    }
  }
  return {};
}

// Runs a model given as its bytes and keeps every step (the pass of the
// initial strut loads under its negative step number).
RunOutcome RunModelText(const std::string& text) {
  RunOutcome out;
  RunDriver d = RunDriver::FromBytes(text);
  ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  RunOptions options;
  options.AdjustCalls = [&out](StepCalls& calls) {
    const RunCall iterate = calls.IterateStep;
    calls.IterateStep = [&out, iterate](AnalysisRun& run) {
      const size_t before = run.Ctx.NotConvergedSteps.size();
      iterate(run);
      const RunContext& ctx = run.Ctx;
      StepOutcome s;
      s.Step = ctx.Counts.CurrentStep;
      s.Converged = ctx.NotConvergedSteps.size() == before;
      s.Iterations = run.IterationCount;
      for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
        s.Largest = std::max(s.Largest, 1000.0 * std::fabs(ctx.WallNodes[At(i)].Disp));
      }
      s.ElementMoment.push_back(0);
      s.ElementSmaller.push_back(0);
      for (int k = 1; k <= ctx.Counts.NodeCount - 1; ++k) {
        const ElementResult& e = ctx.ElementResults[At(k)];
        const double m = std::max(std::fabs(static_cast<double>(e.MomentTop)), std::fabs(static_cast<double>(e.MomentBottom)));
        s.Moment = std::max(s.Moment, m);
        s.ElementMoment.push_back(m);
        s.ElementSmaller.push_back(
            std::min(std::fabs(static_cast<double>(e.MomentTop)), std::fabs(static_cast<double>(e.MomentBottom))));
        if (e.Inertia < e.Inertia0) s.Hinged.push_back(k);
      }
      for (int k = 1; k <= ctx.Counts.StrutCount; ++k) {
        const StrutSupport& st = ctx.StrutSupports[At(k)];
        s.Struts.push_back(st.State == 1 ? static_cast<double>(st.Force) * st.Space : 0.0);
      }
      for (int k = 1; k <= ctx.Counts.AnchorCount; ++k) {
        const AnchorSupport& an = ctx.AnchorSupports[At(k)];
        s.Anchors.push_back(an.State == 1 ? static_cast<double>(an.Force) : 0.0);
      }
      if (s.Converged) {
        // The equilibrium and spring checks, their failures counted here
        // rather than reported one by one.
        ::testing::TestPartResultArray failures;
        {
          ::testing::ScopedFakeTestPartResultReporter reporter(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
          testing::CheckConvergedStep(ctx, run.Work.Arrays);
        }
        if (failures.size() > 0) {
          s.Fault = failures.GetTestPartResult(0).message();
        } else {
          s.Fault = HingeFault(ctx);
          if (s.Fault.empty()) s.Fault = ContinuityFault(ctx);
        }
        s.Holds = s.Fault.empty();
      }
      out.Steps.push_back(s);
    };
  };
  out.Refused = RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused;
  out.Listing = d.ListingLines();
  out.NotConverged = d.Ctx().NotConvergedSteps;
  return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A line inserted right after the heading of step 1.
std::string IntoStepOne(std::string text, const std::string& line) {
  const size_t step1 = text.find("\r\nSTEP  1");
  EXPECT_NE(step1, std::string::npos);
  if (step1 == std::string::npos) return text;
  text.insert(text.find("\r\n", step1 + 2) + 2, "      " + line + "\r\n");
  return text;
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// The model with its division line ("Division <spacing>") set to `spacing`.
std::string WithDivision(const std::string& model, const std::string& spacing) {
  const size_t at = model.find("\r\nDivision");
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return model;
  const size_t end = model.find("\r\n", at + 2);
  return model.substr(0, at + 2) + "Division    " + spacing + model.substr(end);
}

// One sweep: a value and the model it gives.
struct SweepCase {
  std::string Value;
  RunOutcome Run;
};

// Whether the listing says why a step was left unsolved; with `mechanism`,
// that the wall is a mechanism.
bool ListingNamesWhy(const std::vector<std::string>& listing, bool mechanism) {
  for (const std::string& line : listing) {
    if (line.find("NOT CONVERGED") == std::string::npos || line.find("BECAUSE") == std::string::npos) continue;
    if (!mechanism || line.find("THE WALL IS A MECHANISM") != std::string::npos) return true;
  }
  return false;
}

// A step converged to a solution that passes every rule, within
// `solutions` linear solutions.
void ExpectSolvedWithin(const StepOutcome& s, int solutions) {
  EXPECT_TRUE(s.Converged);
  EXPECT_TRUE(s.Holds) << s.Fault;
  EXPECT_LE(s.Iterations, solutions);
}

// What a sweep holds a step that fails to.
enum class Failing {
  // It fails in a neighbouring run of the sweep as well, the listing
  // naming the wall a mechanism.
  AsAMechanismItsNeighboursShare,
  // The listing says why.
  WithItsReason,
};

// The rules of every run of a sweep: a converged step passes every rule; a
// step that fails does so as `failing` says; every step after it is
// reported not converged, the listing naming the step left unsolved.
void CheckSweep(const std::string& name, const std::vector<SweepCase>& cases,
                Failing failing = Failing::AsAMechanismItsNeighboursShare) {
  int failedSteps = 0, isolated = 0;
  for (size_t c = 0; c < cases.size(); ++c) {
    const RunOutcome& run = cases[c].Run;
    SCOPED_TRACE(name + " " + cases[c].Value);
    ASSERT_FALSE(run.Refused);
    const StepOutcome* unsolved = nullptr;
    for (size_t k = 0; k < run.Steps.size(); ++k) {
      const StepOutcome& s = run.Steps[k];
      if (unsolved != nullptr) {
        const std::string named = " ***** CALCULATION NOT CONVERGED IN STEP " +
                                  std::to_string(static_cast<int>(s.Step)) + " BECAUSE ";
        EXPECT_FALSE(s.Converged) << "step " << s.Step << " after unsolved step " << unsolved->Step;
        EXPECT_TRUE(std::any_of(run.Listing.begin(), run.Listing.end(),
                                [&](const std::string& l) { return l.rfind(named, 0) == 0; }))
            << "step " << s.Step;
        continue;
      }
      if (s.Converged) {
        EXPECT_TRUE(s.Holds) << "step " << s.Step << ": " << s.Fault;
        continue;
      }
      unsolved = &s;
      ++failedSteps;
      if (std::getenv("KADON_SWEEP_REPORT")) {
        for (const std::string& line : run.Listing) {
          if (line.find("BECAUSE") != std::string::npos) std::printf("  %s %s:%s\n", name.c_str(), cases[c].Value.c_str(), line.c_str());
        }
      }
      const auto failsIn = [&](size_t other) {
        const RunOutcome& o = cases[other].Run;
        return k < o.Steps.size() && o.Steps[k].Step == s.Step && !o.Steps[k].Converged;
      };
      const bool neighbour = (c > 0 && failsIn(c - 1)) || (c + 1 < cases.size() && failsIn(c + 1));
      if (!neighbour) ++isolated;
      EXPECT_TRUE(ListingNamesWhy(run.Listing, false)) << "step " << s.Step << " not converged, no reason given";
      if (failing == Failing::WithItsReason) continue;
      EXPECT_TRUE(neighbour) << "step " << s.Step << " alone not converged";
      EXPECT_TRUE(ListingNamesWhy(run.Listing, true)) << "step " << s.Step << " not converged, not a mechanism";
    }
  }
  if (std::getenv("KADON_SWEEP_REPORT")) {
    std::printf("%s: %zu runs, %d steps not converged, %d alone\n", name.c_str(), cases.size(), failedSteps,
                isolated);
  }
}

// The rule of a sweep of the yield moment, its runs from the weakest wall
// up: a mechanism is a property of the wall under the step's load, so a
// step the listing names a mechanism fails in the weaker run before it too.
void CheckMechanismsShared(const std::string& name, const std::vector<SweepCase>& cases) {
  for (size_t c = 1; c < cases.size(); ++c) {
    const RunOutcome &run = cases[c].Run, &weaker = cases[c - 1].Run;
    SCOPED_TRACE(name + " " + cases[c].Value + " after " + cases[c - 1].Value);
    for (size_t k = 0; k < run.Steps.size(); ++k) {
      const std::string named = " ***** CALCULATION NOT CONVERGED IN STEP " +
                                std::to_string(static_cast<int>(run.Steps[k].Step)) +
                                " BECAUSE THE WALL IS A MECHANISM";
      if (std::none_of(run.Listing.begin(), run.Listing.end(),
                       [&](const std::string& l) { return l.rfind(named, 0) == 0; })) {
        continue;
      }
      ASSERT_LT(k, weaker.Steps.size());
      ASSERT_EQ(weaker.Steps[k].Step, run.Steps[k].Step);
      EXPECT_FALSE(weaker.Steps[k].Converged) << "step " << run.Steps[k].Step << " a mechanism the weaker wall is not";
    }
  }
}

// Relaxed runs equal the unrelaxed one, step by step: displacements within
// 0.05 mm, moments within 0.05 t.m/m, support forces within 0.05 t.
void CheckSameAnswer(const std::string& name, const RunOutcome& plain, const std::vector<SweepCase>& relaxed) {
  for (const SweepCase& c : relaxed) {
    SCOPED_TRACE(name + " relaxation " + c.Value);
    ASSERT_EQ(c.Run.Steps.size(), plain.Steps.size());
    for (size_t k = 0; k < plain.Steps.size(); ++k) {
      const StepOutcome &a = plain.Steps[k], &b = c.Run.Steps[k];
      SCOPED_TRACE("step " + std::to_string(a.Step));
      EXPECT_EQ(a.Converged, b.Converged);
      EXPECT_NEAR(a.Largest, b.Largest, 0.05);
      EXPECT_NEAR(a.Moment, b.Moment, 0.05);
      ASSERT_EQ(a.Struts.size(), b.Struts.size());
      for (size_t s = 0; s < a.Struts.size(); ++s) EXPECT_NEAR(a.Struts[s], b.Struts[s], 0.05) << "strut " << s + 1;
      ASSERT_EQ(a.Anchors.size(), b.Anchors.size());
      for (size_t s = 0; s < a.Anchors.size(); ++s) EXPECT_NEAR(a.Anchors[s], b.Anchors[s], 0.05) << "anchor " << s + 1;
    }
  }
}

// The model relaxed by k / `steps` for k from `first` to `steps`, each run
// held to the sweep's rules and to the unrelaxed run's answer.
void CheckRelaxationSweep(const std::string& name, const std::string& model, int first, int steps) {
  const RunOutcome plain = RunModelText(IntoStepOne(model, "ITERATION 20 0.01 1"));
  std::vector<SweepCase> cases;
  for (int k = first; k <= steps; ++k) {
    const double r = static_cast<double>(k) / steps;
    cases.push_back({Fixed(r, 2), RunModelText(IntoStepOne(model, "ITERATION 20 0.01 " + Fixed(r, 2)))});
  }
  CheckSweep(name + " relaxation", cases);
  CheckSameAnswer(name, plain, cases);
}

struct SweepModel {
  const char* Name;
  const char* Path;      // below the test data folder
  const char* SoilLine;  // the soil line whose friction angles are swept
  double Phi;            // its friction angle
  const char* SoilRest;  // what follows the angle on both sides
  const char* Inertia;   // the wall's second moment of area as written
};

const SweepModel kModels[] = {
    {"sixteen", "/model/sixteen.dat", "2.0      1       1       35     6000        1         35     6000", 35,
     "", ".000204"},
    {"strutted-wall", "/../../examples/strutted-wall.dat",
     "1.9      1       2       28     4000        2         28     4000", 28, "", ".000204"},
    // Three struts (the last built at the excavation level in a step that
    // digs nothing), two anchors and four layers; the sand swept is the
    // second.
    {"four-layers", "/engine/four-layers.dat", "1.8      .9      0       33     3000        0         33     3000",
     33, "", ".000204"},
};

std::string WithPhi(const std::string& model, const SweepModel& m, double phi, int decimals) {
  const std::string line = m.SoilLine;
  // "<gamma> <gamma'> <c> <phi> <k> <c> <phi> <k>": both angles replaced.
  std::istringstream in(line);
  std::vector<std::string> f;
  for (std::string w; in >> w;) f.push_back(w);
  const std::string p = Fixed(phi, decimals);
  const std::string changed = f[0] + "      " + f[1] + "       " + f[2] + "       " + p + "     " + f[4] +
                              "        " + f[5] + "         " + p + "     " + f[7];
  return Replace(model, line, changed);
}

class Sweep : public ::testing::TestWithParam<int> {
protected:
  const SweepModel& Model() const { return kModels[GetParam()]; }
  std::string Text() const { return testing::ReadBytes(std::string(KADON_TEST_DATA) + Model().Path); }
};

TEST_P(Sweep, FrictionAngleByHundredths) {
  const SweepModel& m = Model();
  const std::string model = Text();
  std::vector<SweepCase> cases;
  for (int k = -150; k <= 150; ++k) {
    const double phi = m.Phi + k / 100.0;
    cases.push_back({Fixed(phi, 2), RunModelText(WithPhi(model, m, phi, 2))});
  }
  CheckSweep(std::string(m.Name) + " phi", cases);
}

TEST_P(Sweep, WallInertiaByHalfPercent) {
  const SweepModel& m = Model();
  const std::string model = Text();
  const double inertia = std::atof(m.Inertia);
  std::vector<SweepCase> cases;
  for (int k = 80; k <= 200; ++k) {
    const double factor = k / 200.0;
    cases.push_back({Fixed(factor, 3), RunModelText(Replace(model, std::string("  ") + m.Inertia + "  ",
                                                            "  " + Fixed(inertia * factor, 9) + "  "))});
  }
  CheckSweep(std::string(m.Name) + " inertia", cases);
}

TEST_P(Sweep, WaterLevelByQuarterMetre) {
  const SweepModel& m = Model();
  const std::string model = Text();
  std::vector<SweepCase> cases;
  for (int k = 0; k <= 32; ++k) {
    const double level = k / 4.0;
    cases.push_back({Fixed(level, 2), RunModelText(IntoStepOne(model, "GWL " + Fixed(level, 2) + " 0"))});
  }
  CheckSweep(std::string(m.Name) + " water", cases);
}

TEST_P(Sweep, RelaxationChangesNothing) { CheckRelaxationSweep(Model().Name, Text(), 1, 20); }

// The points of the sweeps worked out independently (Newton's method on the
// same piecewise-linear springs with a line search, to a residual below
// 1e-4 t/m2): each step converges there, within 1 %.
TEST(SweepPoints, StepsConvergeAtTheirSolutions) {
  const std::string sixteen = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/model/sixteen.dat");
  const SweepModel& m = kModels[0];
  struct Point {
    const char* Name;
    std::string Text;
    float Step;
    double Largest;  // mm
    double Moment;   // t.m per m
  };
  const Point points[] = {
      {"phi 35.55", WithPhi(sixteen, m, 35.55, 2), 4, 27.4, 9.2},
      {"inertia x 0.57", Replace(sixteen, "  .000204  ", "  " + Fixed(0.000204 * 0.57, 9) + "  "), 4, 41.41, -1},
      {"GWL 0 0", IntoStepOne(sixteen, "GWL 0 0"), 3, 226.88, 14.76},
      {"relaxed by 0.6", IntoStepOne(sixteen, "ITERATION 20 0.01 0.6"), 4, 30.38, 9.87},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(p.Name);
    const RunOutcome run = RunModelText(p.Text);
    ASSERT_FALSE(run.Refused);
    bool found = false;
    for (const StepOutcome& s : run.Steps) {
      EXPECT_TRUE(s.Converged) << "step " << s.Step;
      EXPECT_TRUE(s.Holds) << "step " << s.Step << ": " << s.Fault;
      if (s.Step != p.Step) continue;
      found = true;
      EXPECT_NEAR(s.Largest, p.Largest, 0.01 * p.Largest);
      if (p.Moment > 0) {
        EXPECT_NEAR(s.Moment, p.Moment, 0.01 * p.Moment);
      }
    }
    EXPECT_TRUE(found);
  }
}

// Strut 2 of the bundled example built in a step that digs nothing, its
// node right at the excavation level: the soil spring at the strut's node
// sits at the jump of its law (the wall meets the soil's acting pressure
// alone there), between its elastic pressure and its passive limit. The
// step converges, with that spring on the jump.
TEST(SweepPoints, SupportAtTheJumpOfASpringIsSolved) {
  std::string text = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat");
  text = Replace(text, "        2    4.5     .01198", "        2    5       .01198");
  text = Replace(text, "      CONSTRUCTION STRUT 2\r\n      EXCAVATION 7\r\n",
                 "      CONSTRUCTION STRUT 2\r\n\r\nSTEP  4  Excavation to 7 m\r\n      EXCAVATION 7\r\n");
  const RunOutcome run = RunModelText(text);
  ASSERT_FALSE(run.Refused);
  for (const StepOutcome& s : run.Steps) {
    EXPECT_TRUE(s.Converged) << "step " << s.Step;
    EXPECT_TRUE(s.Holds) << "step " << s.Step << ": " << s.Fault;
  }
}

std::string ModelName(const ::testing::TestParamInfo<int>& info) {
  const char* names[] = {"Sixteen", "StruttedWall", "FourLayers"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Models, Sweep, ::testing::Values(0, 1, 2), ModelName);

// The sand of the four-layer wall from 29 to 37 degrees by a quarter: the
// whole range an engineer tries.
TEST(SweepFourLayers, SandFrictionAngleByQuarterDegrees) {
  const SweepModel& m = kModels[2];
  const std::string model = testing::ReadBytes(std::string(KADON_TEST_DATA) + m.Path);
  std::vector<SweepCase> cases;
  for (int k = 0; k <= 32; ++k) {
    const double phi = 29 + k / 4.0;
    cases.push_back({Fixed(phi, 2), RunModelText(WithPhi(model, m, phi, 2))});
  }
  CheckSweep("four-layers sand", cases);
}

// The wall's yield moment (the last field of its VWALL line) times
// `factor`.
std::string WithYieldMoment(const std::string& model, double yieldMoment, double factor) {
  const size_t at = model.find("\r\nVWALL");
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return model;
  const size_t end = model.find("\r\n", at + 2);
  std::string line = model.substr(at + 2, end - at - 2);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  const size_t last = line.find_last_of(' ');
  EXPECT_EQ(std::atof(line.c_str() + last + 1), yieldMoment) << line;
  line = line.substr(0, last + 1) + Fixed(yieldMoment * factor, 4);
  return model.substr(0, at + 2) + line + model.substr(end);
}

struct HingeModel {
  const char* Name;
  const char* Path;  // below the test data folder
  double YieldMoment;
  const char* FifthStep;  // a step added after the model's last, or null
};

// Walls whose yield moment is reached: a soldier-pile wall with two
// struts, the 16 m wall with three struts and two anchors, the four-layer
// wall, and a 10 m sheet-pile wall on two anchors whose last step casts a
// base slab at the excavation level and digs nothing; the same wall with
// its upper anchor then removed.
const HingeModel kHingeModels[] = {
    {"strutted-fine", "/engine/strutted-fine.dat", 40, nullptr},
    {"sixteen", "/model/sixteen.dat", 32.64, nullptr},
    {"four-layers", "/engine/four-layers.dat", 32.64, nullptr},
    {"sheet-piles", "/engine/sheet-piles.dat", 92.9, nullptr},
    {"sheet-piles, anchor 1 removed", "/engine/sheet-piles.dat", 92.9,
     "STEP  5  anchor 1 removed\r\n      REMOVE ANCHOR 1\r\n\r\n"},
};

std::string HingeModelText(const HingeModel& m) {
  std::string text = testing::ReadBytes(std::string(KADON_TEST_DATA) + m.Path);
  if (m.FifthStep != nullptr) text = Replace(text, "\r\nEND", std::string("\r\n") + m.FifthStep + "END");
  return text;
}

// The sheet-pile wall's step 4 casts a slab at the excavation level and
// digs nothing: it writes the state of step 3.
void CheckSlabStepChangesNothing(const RunOutcome& run) {
  ASSERT_GE(run.Steps.size(), 4u);
  const StepOutcome &cut = run.Steps[2], &slab = run.Steps[3];
  ASSERT_EQ(cut.Step, 3);
  ASSERT_EQ(slab.Step, 4);
  if (!cut.Converged) return;
  EXPECT_TRUE(slab.Converged);
  EXPECT_NEAR(slab.Largest, cut.Largest, 0.05);
  EXPECT_NEAR(slab.Moment, cut.Moment, 0.05);
  ASSERT_EQ(slab.Anchors.size(), cut.Anchors.size());
  for (size_t a = 0; a < cut.Anchors.size(); ++a) EXPECT_NEAR(slab.Anchors[a], cut.Anchors[a], 0.05) << a;
  EXPECT_EQ(slab.Hinged, cut.Hinged);
}

class HingeSweep : public ::testing::TestWithParam<int> {
protected:
  const HingeModel& Model() const { return kHingeModels[GetParam()]; }
  std::string Text() const { return HingeModelText(Model()); }
};

// Every yield moment from a twentieth of the section's to three times it
// by hundredths: each step converges to a solution that passes every rule,
// or the wall is a mechanism there and in a neighbouring run.
TEST_P(HingeSweep, YieldMomentByHundredths) {
  const HingeModel& m = Model();
  const std::string model = Text();
  std::vector<SweepCase> cases;
  for (int k = 5; k <= 300; ++k) {
    const double factor = k / 100.0;
    cases.push_back({Fixed(factor, 2), RunModelText(WithYieldMoment(model, m.YieldMoment, factor))});
  }
  CheckSweep(std::string(m.Name) + " yield moment", cases);
  CheckMechanismsShared(std::string(m.Name) + " yield moment", cases);
  if (std::string(m.Path) != "/engine/sheet-piles.dat") return;
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(std::string(m.Name) + " yield moment x " + c.Value);
    CheckSlabStepChangesNothing(c.Run);
  }
}

std::string HingeModelName(const ::testing::TestParamInfo<int>& info) {
  const char* names[] = {"StruttedFine", "Sixteen", "FourLayers", "SheetPiles", "SheetPilesAnchorRemoved"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Models, HingeSweep, ::testing::Values(0, 1, 2, 3, 4), HingeModelName);

// Relaxation from 0.05 to 1 by hundredths on walls that hinge: the answer
// of every step is the unrelaxed one. The sixteen-metre wall as written
// and at a yield moment of 12 (x 0.37), the sheet-pile wall at yield
// moments from x 0.21 to x 0.25, where its hinges move from step to step.
TEST(HingeRelaxation, RelaxationByHundredthsChangesNothing) {
  for (int which : {1, 3}) {
    const HingeModel& m = kHingeModels[which];
    CheckRelaxationSweep(m.Name, HingeModelText(m), 5, 100);
  }
}

TEST(HingeRelaxation, RelaxationChangesNothingWhereTheWallHingesOverManyElements) {
  const HingeModel& sixteen = kHingeModels[1];
  CheckRelaxationSweep("sixteen x 0.37", WithYieldMoment(HingeModelText(sixteen), sixteen.YieldMoment, 0.37), 5,
                       100);
  const HingeModel& sheet = kHingeModels[3];
  for (int k = 21; k <= 25; ++k) {
    const double factor = k / 100.0;
    CheckRelaxationSweep("sheet-piles x " + Fixed(factor, 2),
                         WithYieldMoment(HingeModelText(sheet), sheet.YieldMoment, factor), 5, 100);
  }
}

// The iteration's limit, from 1 to 40, on thirteen hinging walls: every
// run converges under the sweep's rules, and the limit changes only how far
// the iteration goes, not the answer, which equals that of the limit of 20
// within the sweep's margins. The four-layer wall at x 0.07 has two states
// the hinge rule accepts in step 5 (330.2 mm and 350.1 mm), which the state
// the iteration ended in used to choose between.
TEST(HingeRelaxation, TheIterationLimitChangesNothing) {
  const struct {
    int Model;
    double Factor;
  } walls[] = {{1, 0.37}, {3, 0.22}, {0, 0.10}, {0, 0.30}, {0, 0.60}, {4, 0.10}, {4, 0.22},
               {4, 0.40}, {2, 0.05}, {2, 0.07}, {2, 0.08}, {2, 0.22}, {2, 0.50}};
  for (const auto& w : walls) {
    const HingeModel& m = kHingeModels[w.Model];
    const std::string name = std::string(m.Name) + " x " + Fixed(w.Factor, 2) + " iteration limit";
    const std::string model = WithYieldMoment(HingeModelText(m), m.YieldMoment, w.Factor);
    const RunOutcome plain = RunModelText(IntoStepOne(model, "ITERATION 20 0.01 1"));
    std::vector<SweepCase> cases;
    for (int limit = 1; limit <= 40; ++limit) {
      cases.push_back({std::to_string(limit),
                       RunModelText(IntoStepOne(model, "ITERATION " + std::to_string(limit) + " 0.01 1"))});
    }
    CheckSweep(name, cases);
    CheckSameAnswer(name, plain, cases);
  }
}

// The back-analysis benchmark's wall: a 20 m cantilever in sand on 401
// nodes, dug from 2.2 m to 4.5 m in 24 steps, whose yield moment of 6 is
// reached from the thirteenth step on (its elastic moment reaches 10).
// Every step converges to a solution that passes every rule, each within
// 200 linear solutions, and the twin that never yields (30) iterates
// alike but for its hinges. The cantilever in one sand has one peak of
// moment, which each cut carries a little down the wall: once it hinges,
// one element carries the yield moment, the hinge never moves up, and a
// step that only follows the hinge down takes a few solutions (20 at the
// most), not the hundreds of a hinge traded between neighbours.
std::string FourHundredNodeWall(double yieldMoment) {
  std::string text = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/hinge.dat");
  text = Replace(text, "VWALL   1    10 ", "VWALL   1    20 ");
  text = Replace(text, "Division    .25", "Division    .05");
  text = Replace(text, "1      1      1     6\r\n", "1      1      1     " + Fixed(yieldMoment, 0) + "\r\n");
  text = text.substr(0, text.find("STEP  1"));
  for (int k = 1; k <= 24; ++k) {
    const std::string depth = Fixed(2.1 + 0.1 * k, 1);
    text += "STEP  " + std::to_string(k) + "  Excavation to " + depth + " m\r\n";
    if (k == 1) text += "      ITERATION 20 0.01 1\r\n";
    text += "      EXCAVATION " + depth + "\r\n\r\n";
  }
  return text + "END\r\n";
}

TEST(HingePoints, TheFourHundredNodeWallCarriesOneHingeDownTheWallAFewSolutionsAStep) {
  const RunOutcome hinging = RunModelText(FourHundredNodeWall(6));
  const RunOutcome elastic = RunModelText(FourHundredNodeWall(30));
  ASSERT_FALSE(hinging.Refused);
  ASSERT_EQ(hinging.Steps.size(), 24u);
  ASSERT_EQ(elastic.Steps.size(), 24u);
  int hingedSteps = 0, hingeAbove = 0;
  for (size_t k = 0; k < 24; ++k) {
    const StepOutcome &s = hinging.Steps[k], &e = elastic.Steps[k];
    SCOPED_TRACE("step " + std::to_string(k + 1));
    if (std::getenv("KADON_SWEEP_REPORT")) {
      std::printf("step %2zu: %4d (%3d) iterations, %8.3f (%8.3f) mm, %6.3f (%6.3f) t.m/m, %zu hinged\n", k + 1,
                  s.Iterations, e.Iterations, s.Largest, e.Largest, s.Moment, e.Moment, s.Hinged.size());
    }
    ExpectSolvedWithin(s, 200);
    EXPECT_TRUE(e.Hinged.empty());
    if (e.Moment <= 6.0) {
      // Below the yield moment the two walls are one.
      EXPECT_TRUE(s.Hinged.empty());
      EXPECT_NEAR(s.Largest, e.Largest, 1e-3);
      continue;
    }
    ++hingedSteps;
    ASSERT_EQ(s.Hinged.size(), 1u);
    EXPECT_GE(s.Hinged[0], hingeAbove);
    hingeAbove = s.Hinged[0];
    EXPECT_LE(s.Iterations, 20);
    EXPECT_NEAR(s.Moment, 6.0, 0.01);
    // A wall that yields moves more than its elastic twin.
    EXPECT_GT(s.Largest, e.Largest);
  }
  EXPECT_GE(hingedSteps, 10);
}

// A 99.8 m wall on 999 nodes (a tenth of a metre apart), strutted at 1 m
// and 5 m, dug in a hundred cuts of 0.12 m, with a yield moment of 6
// (4 t.m per metre at its spacing of 1.5) that the moment reaches from the
// twenty-fifth cut on. Its peak of moment spreads over several elements
// and new hinges form beside those that carry it: every step converges to
// a solution that passes every rule and carries no more than the yield
// moment, each within 100 linear solutions (the hinges' Newton steps cut
// element by element once took 1,925 at one step; a hinge formed between
// two others that the joint step stiffened took 135).
std::string NineHundredNodeWall() {
  std::string text = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/kdr/nodes999.dat");
  text = Replace(text, "1.5      .3     1.5   32.64 ", "1.5      .3     1.5   6 ");
  text = Replace(text, "\r\n\r\n\r\n\r\n\r\nDivision",
                 "\r\n\r\nSTRUT   1    1.0     .01198           20             3       0       0       0       0\r\n"
                 "        2    5.0     .01198           20             3       0       0       0       0\r\n\r\n"
                 "Division");
  text = text.substr(0, text.find("STEP  1"));
  for (int k = 1; k <= 100; ++k) {
    const std::string depth = Fixed(0.12 * k, 2);
    text += "STEP  " + std::to_string(k) + "  Excavation to " + depth + " m\r\n";
    if (k == 1) text += "      ITERATION 20 0.01 1\r\n";
    if (k == 10) text += "      CONSTRUCTION STRUT 1\r\n";
    if (k == 43) text += "      CONSTRUCTION STRUT 2\r\n";
    text += "      EXCAVATION " + depth + "\r\n\r\n";
  }
  return text + "END\r\n";
}

TEST(HingePoints, TheNineHundredNodeWallFindsHingesBesideHingesInAFewScoreSolutions) {
  const RunOutcome run = RunModelText(NineHundredNodeWall());
  ASSERT_FALSE(run.Refused);
  ASSERT_EQ(run.Steps.size(), 100u);
  int hingedSteps = 0;
  for (const StepOutcome& s : run.Steps) {
    SCOPED_TRACE("step " + std::to_string(static_cast<int>(s.Step)));
    ExpectSolvedWithin(s, 100);
    EXPECT_LE(s.Moment, 4.0 + 0.011);
    if (!s.Hinged.empty()) ++hingedSteps;
  }
  EXPECT_GE(hingedSteps, 70);
}

// Where the iteration stops at its limit with springs at the edges of their
// laws, the continuation's line search towards a Newton point that runs
// into a jump it does not see takes shorter and shorter steps that lower
// the residual by almost nothing. Two such creeping steps in a row hand
// over to the jumps' segments: the four-layer and three-strut walls solve
// each such step within ten linear solutions of the iteration's 20 (some
// thirty when the line search was followed down its twenty halvings).
TEST(Continuation, ALineSearchThatCreepsHandsOverToTheSegments) {
  for (const char* path : {"/engine/four-layers.dat", "/engine/three-struts-two-anchors.dat"}) {
    SCOPED_TRACE(path);
    const RunOutcome run = RunModelText(testing::ReadBytes(std::string(KADON_TEST_DATA) + path));
    ASSERT_FALSE(run.Refused);
    int continued = 0;
    for (const StepOutcome& s : run.Steps) {
      SCOPED_TRACE("step " + std::to_string(static_cast<int>(s.Step)));
      ExpectSolvedWithin(s, 30);
      if (s.Iterations > 20) ++continued;
    }
    EXPECT_GE(continued, 3);  // steps the continuation finished
  }
}

// A 10 m sheet-pile wall on two anchors whose last step casts a base slab
// at the excavation level and digs nothing: the slab takes no load until
// the wall moves, so the step ends where the one before it ended, with the
// section as written (92.9 t.m/m, not reached) and with yield moments its
// steps exceed.
TEST(HingePoints, ASlabCastAtTheExcavationLevelChangesNothing) {
  const std::string model = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/sheet-piles.dat");
  for (double factor : {1.0, 0.4, 0.3}) {
    SCOPED_TRACE("yield moment x " + Fixed(factor, 2));
    const RunOutcome run = RunModelText(WithYieldMoment(model, 92.9, factor));
    ASSERT_FALSE(run.Refused);
    ASSERT_EQ(run.Steps.size(), 4u);
    for (const StepOutcome& s : run.Steps) {
      EXPECT_TRUE(s.Converged) << "step " << s.Step;
      EXPECT_TRUE(s.Holds) << "step " << s.Step << ": " << s.Fault;
    }
    CheckSlabStepChangesNothing(run);
    if (factor < 1) {
      EXPECT_FALSE(run.Steps[2].Hinged.empty());
    }
  }
}

// The cantilever of yield moment 6 whose elastic moment peaks at a node:
// softening the element above the node, the one below or both would each
// carry 6 there. The hinge forms in the element whose elastic moment is
// the largest over its length (the mean of its end moments), and its
// neighbours hinge only if they still exceed 6; relaxation does not change
// which.
TEST(HingePoints, TheHingeFormsWhereTheElasticMomentIsLargest) {
  const std::string model = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/hinge.dat");
  const RunOutcome elastic = RunModelText(WithYieldMoment(model, 6, 100));
  ASSERT_EQ(elastic.Steps.size(), 1u);
  ASSERT_TRUE(elastic.Steps[0].Hinged.empty());
  const std::vector<double>& m = elastic.Steps[0].ElementMoment;
  const std::vector<double>& smaller = elastic.Steps[0].ElementSmaller;
  size_t peak = 1;
  for (size_t k = 2; k < m.size(); ++k) {
    if (m[k] + smaller[k] > m[peak] + smaller[peak]) peak = k;
  }
  ASSERT_GT(m[peak], 6.0);
  const RunOutcome plain = RunModelText(model);
  const RunOutcome relaxed = RunModelText(Replace(model, "ITERATION 20 0.01 1", "ITERATION 20 0.01 0.3"));
  for (const RunOutcome* run : {&plain, &relaxed}) {
    ASSERT_EQ(run->Steps.size(), 1u);
    const StepOutcome& s = run->Steps[0];
    EXPECT_TRUE(s.Converged);
    EXPECT_TRUE(s.Holds) << s.Fault;
    ASSERT_FALSE(s.Hinged.empty());
    EXPECT_NE(std::find(s.Hinged.begin(), s.Hinged.end(), static_cast<int>(peak)), s.Hinged.end()) << peak;
    for (int k : s.Hinged) EXPECT_NEAR(s.ElementMoment[static_cast<size_t>(k)], 6.0, 0.01) << k;
  }
  EXPECT_EQ(plain.Steps[0].Hinged, relaxed.Steps[0].Hinged);
  EXPECT_NEAR(plain.Steps[0].Largest, relaxed.Steps[0].Largest, 0.05);
}

// A wall on a fixed toe in sand without subgrade reaction, overloaded by a
// surcharge pressure its section cannot carry, from 8 m to 97 m long (971
// nodes at the finest division): the
// second step is a mechanism however many elements it takes (and so is the
// first of a long wall, a cantilever on its toe), named so in the listing,
// and the run goes on to its end.
TEST(HingePoints, AMechanismOfAnyLengthIsNamed) {
  const std::string model = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/kdr/nonconv.dat");
  const struct {
    int Length;
    const char* Division;
  } walls[] = {{8, ".5"}, {24, ".5"}, {50, ".5"}, {97, ".5"}, {97, ".1"}};
  for (const auto& w : walls) {
    const int length = w.Length;
    SCOPED_TRACE(std::to_string(length) + " m at division " + w.Division);
    std::string text = Replace(model, "VWALL   1    8 ", "VWALL   1    " + std::to_string(length) + (length < 10 ? " " : ""));
    text = Replace(text, "PRESSURE 0 5 8 5", "PRESSURE 0 5 " + std::to_string(length) + " 5");
    // Soil below the longest wall's toe.
    text = Replace(text, "PROFILE   1    20 ", "PROFILE   1    100");
    text = WithDivision(text, w.Division);
    const RunOutcome run = RunModelText(text);
    ASSERT_FALSE(run.Refused);
    ASSERT_EQ(run.Steps.size(), 2u);  // the run went to its end
    EXPECT_FALSE(run.Steps[1].Converged);
    // Every step left unsolved is named a mechanism; none ends on a pivot.
    for (const StepOutcome& s : run.Steps) {
      const std::string named = " ***** CALCULATION NOT CONVERGED IN STEP " + std::to_string(static_cast<int>(s.Step)) +
                                " BECAUSE THE WALL IS A MECHANISM";
      const bool found = std::any_of(run.Listing.begin(), run.Listing.end(),
                                     [&](const std::string& l) { return l.rfind(named, 0) == 0; });
      EXPECT_EQ(found, !s.Converged) << "step " << s.Step;
      if (s.Converged) {
        EXPECT_TRUE(s.Holds) << s.Fault;
      }
    }
    for (const std::string& line : run.Listing) EXPECT_EQ(line.find("Zero or Negative Diagonal"), std::string::npos);
  }
}

// A step after a step left unsolved starts from a state that is no
// solution: the wall of nonconv.dat, a mechanism in its second step, is
// then strutted at 1 m in a third step. That step is reported not
// converged naming step 2, its results are still written, and the run
// summary lists both steps.
TEST(HingePoints, AStepAfterAnUnsolvedStepIsNotConverged) {
  std::string text = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/kdr/nonconv.dat");
  text = Replace(text, "\r\n\r\nEND", "\r\nSTEP  3  Strut 1\r\n      CONSTRUCTION STRUT 1\r\n\r\nEND");
  const RunOutcome run = RunModelText(text);
  ASSERT_FALSE(run.Refused);
  ASSERT_EQ(run.Steps.size(), 3u);
  EXPECT_TRUE(run.Steps[0].Converged);
  EXPECT_FALSE(run.Steps[1].Converged);
  EXPECT_FALSE(run.Steps[2].Converged);
  EXPECT_TRUE(ListingNamesWhy(run.Listing, true));
  EXPECT_NE(std::find(run.Listing.begin(), run.Listing.end(),
                      " ***** CALCULATION NOT CONVERGED IN STEP 3 BECAUSE STEP 2 WAS NOT SOLVED"),
            run.Listing.end());
  // The third step's results are those of its own solution: the strut
  // carries a force.
  ASSERT_EQ(run.Steps[2].Struts.size(), 1u);
  EXPECT_GT(std::fabs(run.Steps[2].Struts[0]), 0.0);
  EXPECT_EQ(run.NotConverged, (std::vector<int>{2, 3}));
  EXPECT_EQ(RunSummaryLine(0, run.NotConverged), "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : 2 3");
}

// The bundled strutted wall with a decimal comma in its spacing ("1,5":
// spacing 1 and the values after it one field on): the wall is far weaker
// than its section and hinges in step 2, where the springs of the soil
// change branch as the hinges settle (the hinges' Newton steps used to turn
// back and forth between two states of the springs). Step 2 is solved, and
// so is every depth of its excavation from 4.5 to 5.5 m by 2 cm, each held
// to the sweep's rules (equilibrium, every spring on its law, the hinge
// rule, moments meeting at the nodes).
TEST(HingePoints, TheStruttedWallWithADecimalCommaInItsSpacingIsSolved) {
  const std::string text = Replace(
      testing::ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat"),
      "2.1E+07     1.5 ", "2.1E+07     1,5 ");
  const RunOutcome run = RunModelText(text);
  ASSERT_FALSE(run.Refused);
  // Steps 1, 2 and 3, and the pass of strut 1's pre-load before step 2.
  ASSERT_EQ(run.Steps.size(), 4u);
  for (const StepOutcome& s : run.Steps) {
    EXPECT_TRUE(s.Converged) << "step " << s.Step;
    EXPECT_TRUE(s.Holds) << "step " << s.Step << ": " << s.Fault;
    if (s.Step == 2) {
      EXPECT_FALSE(s.Hinged.empty());
    }
  }
  EXPECT_TRUE(run.NotConverged.empty());
  std::vector<SweepCase> cases;
  for (int cm = 450; cm <= 550; cm += 2) {
    const std::string depth = Fixed(cm / 100.0, 2);
    cases.push_back({depth, RunModelText(Replace(text, "      EXCAVATION 5\r\n", "      EXCAVATION " + depth + "\r\n"))});
  }
  CheckSweep("strutted wall, spacing 1,5, step 2 excavation", cases);
}


// The hinging walls on finer divisions of their nodes, every yield moment
// from a twentieth of the section's to six tenths by two thousandths: a
// step is solved wherever its neighbours in the sweep are, and a finer
// division changes where the nodes stand, not whether a step is solved. A
// step left unsolved must be so in a neighbouring run too, the listing
// naming the wall a mechanism (CheckSweep).
struct DivisionCase {
  int Model;  // in kHingeModels
  const char* Division;
};

void PrintTo(const DivisionCase& c, std::ostream* os) {
  *os << kHingeModels[c.Model].Name << " at division " << c.Division;
}

class HingeDivisionSweep : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(HingeDivisionSweep, YieldMomentByTwoThousandths) {
  const HingeModel& m = kHingeModels[GetParam().Model];
  const std::string model = WithDivision(HingeModelText(m), GetParam().Division);
  std::vector<SweepCase> cases;
  for (int k = 25; k <= 300; ++k) {
    const double factor = k / 500.0;
    cases.push_back({Fixed(factor, 3), RunModelText(WithYieldMoment(model, m.YieldMoment, factor))});
  }
  CheckSweep(std::string(m.Name) + " at division " + GetParam().Division + " yield moment", cases);
  CheckMechanismsShared(std::string(m.Name) + " at division " + GetParam().Division + " yield moment", cases);
}

std::string DivisionCaseName(const ::testing::TestParamInfo<DivisionCase>& info) {
  const char* names[] = {"StruttedFine", "Sixteen", "FourLayers", "SheetPiles", "SheetPilesAnchorRemoved"};
  std::string division = info.param.Division;
  division.erase(std::remove(division.begin(), division.end(), '.'), division.end());
  return std::string(names[info.param.Model]) + "Division" + division;
}

INSTANTIATE_TEST_SUITE_P(Models, HingeDivisionSweep,
                         ::testing::Values(DivisionCase{0, ".5"}, DivisionCase{0, ".35"}, DivisionCase{0, ".25"},
                                           DivisionCase{1, ".35"}, DivisionCase{1, ".25"}, DivisionCase{2, ".35"},
                                           DivisionCase{3, ".35"}, DivisionCase{3, ".25"}),
                         DivisionCaseName);

// The four-layer wall at the yield moments where its hinges move from step
// to step (x 0.05 to x 0.10), relaxed by every twentieth from 0.05 to 1:
// every step of every run equals the unrelaxed one, also where a relaxed
// iteration converges sooner than the unrelaxed one would.
TEST(HingeRelaxation, RelaxationChangesNothingOnTheFourLayerWallWhereItsHingesMove) {
  const HingeModel& four = kHingeModels[2];
  for (int k = 5; k <= 10; ++k) {
    const double factor = k / 100.0;
    CheckRelaxationSweep("four-layers x " + Fixed(factor, 2),
                         WithYieldMoment(HingeModelText(four), four.YieldMoment, factor), 1, 20);
  }
}

// Walls of the kind that yield across several supports' spans: a 16 m
// wall on three struts and two anchors with a base slab and an inner wall,
// and a 14 m diaphragm wall on three struts replaced by three slabs and an
// inner wall. The yield moment goes from below the one at which the wall
// first becomes a mechanism to three times its section's by hundredths, on
// the divisions at which every run holds to the rule of CheckSweep: a step
// is solved, or it fails in a neighbouring run too and the listing names a
// mechanism; every solved step passes the spring, equilibrium, hinge and
// continuity checks. The weakest runs are mechanisms in their first
// strutted steps, so the lower end of each sweep has a failing neighbour.
struct LongSweep {
  const char* Name;
  const char* Path;  // below the test data folder
  double YieldMoment;
  const char* Division;
  int FromHundredths;
};

void PrintTo(const LongSweep& c, std::ostream* os) { *os << c.Name << " at division " << c.Division; }

class YieldMomentToThreeTimes : public ::testing::TestWithParam<LongSweep> {};

TEST_P(YieldMomentToThreeTimes, EveryStepSolvedOrAMechanismItsNeighboursShare) {
  const LongSweep& w = GetParam();
  const std::string model =
      WithDivision(testing::ReadBytes(std::string(KADON_TEST_DATA) + w.Path), w.Division);
  std::vector<SweepCase> cases;
  for (int k = w.FromHundredths; k <= 300; ++k) {
    const double factor = k / 100.0;
    cases.push_back({Fixed(factor, 2), RunModelText(WithYieldMoment(model, w.YieldMoment, factor))});
  }
  // The sweep reaches the elastic wall: its strongest runs hinge nowhere.
  ASSERT_FALSE(cases.empty());
  for (const StepOutcome& s : cases.back().Run.Steps) EXPECT_TRUE(s.Hinged.empty()) << "step " << s.Step;
  CheckSweep(std::string(w.Name) + " at division " + w.Division + " yield moment", cases);
  CheckMechanismsShared(std::string(w.Name) + " at division " + w.Division + " yield moment", cases);
}

std::string LongSweepName(const ::testing::TestParamInfo<LongSweep>& info) {
  std::string division = info.param.Division;
  division.erase(std::remove(division.begin(), division.end(), '.'), division.end());
  return std::string(info.param.Name) + "Division" + division;
}

INSTANTIATE_TEST_SUITE_P(Walls, YieldMomentToThreeTimes,
                         ::testing::Values(LongSweep{"ThreeStrutsTwoAnchors", "/engine/three-struts-two-anchors.dat",
                                                     32.64, ".35", 2},
                                           LongSweep{"ThreeStrutsTwoAnchors", "/engine/three-struts-two-anchors.dat",
                                                     32.64, ".25", 3},
                                           LongSweep{"ThreeStrutsTwoAnchors", "/engine/three-struts-two-anchors.dat",
                                                     32.64, ".1", 3},
                                           LongSweep{"DiaphragmThreeSlabs", "/engine/diaphragm-three-slabs.dat", 40,
                                                     ".5", 4},
                                           LongSweep{"DiaphragmThreeSlabs", "/engine/diaphragm-three-slabs.dat", 40,
                                                     ".35", 4},
                                           LongSweep{"DiaphragmThreeSlabs", "/engine/diaphragm-three-slabs.dat", 40,
                                                     ".25", 4}),
                         LongSweepName);

// A 14 m diaphragm wall of yield moment 150 on three struts, which three
// slabs and an inner wall replace as the struts come out, swept by
// thousandths of its yield moment near the points where a way that softens
// from the whole sections once took a hinge down to a free one (element 26,
// 9.5 to 10 m, in step 6 or 7) and named a wall a mechanism that its weaker
// neighbours carry: x 0.091, 0.10, 0.137 and 0.15 at a division of 0.5 m,
// x 0.12 and 0.13 at 0.35 m. A converged step passes every rule, one left
// unsolved gives its reason, and a step named a mechanism is one its
// weaker neighbour shares. From x 0.075 to 0.085 the wall is a mechanism
// from step 4 or 5 on and is named so.
//
// At a division of 0.5 m the sweeps step round x 0.093 to 0.096. At x 0.094
// step 6 is still named a mechanism while x 0.093 and x 0.095 converge:
// there the wall stands with its soil far beyond its limits (the wall
// displaced 0.6 to 0.8 m from 8 to 11 m), carried only by the springs past
// their limits (MinSoilSpring, 10 t/m3 as the model gives no MINIMUM),
// which the static test of the mechanism (mechanism.h) does not count. So
// there the rule that a step named a mechanism is one its weaker neighbour
// shares does not hold, and those points are left out.
struct NearPoints {
  const char* Division;
  int From, To;  // thousandths of the yield moment
  bool Mechanism;  // the weakest run names a mechanism
};

void PrintTo(const NearPoints& c, std::ostream* os) {
  *os << "x " << c.From << " to " << c.To << " thousandths at division " << c.Division;
}

class DiaphragmWallYieldMoment : public ::testing::TestWithParam<NearPoints> {};

TEST_P(DiaphragmWallYieldMoment, AStepNamedAMechanismIsOneItsWeakerNeighboursShare) {
  const NearPoints& p = GetParam();
  const std::string model =
      WithDivision(testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/diaphragm-inner-wall.dat"), p.Division);
  std::vector<SweepCase> cases;
  for (int k = p.From; k <= p.To; ++k) {
    const double factor = k / 1000.0;
    cases.push_back({Fixed(factor, 3), RunModelText(WithYieldMoment(model, 150, factor))});
  }
  const std::string name = std::string("diaphragm wall at division ") + p.Division + " yield moment";
  CheckSweep(name, cases, Failing::WithItsReason);
  CheckMechanismsShared(name, cases);
  EXPECT_EQ(ListingNamesWhy(cases.front().Run.Listing, true), p.Mechanism);
}

std::string NearPointsName(const ::testing::TestParamInfo<NearPoints>& info) {
  std::string division = info.param.Division;
  division.erase(std::remove(division.begin(), division.end(), '.'), division.end());
  return "Division" + division + "From" + std::to_string(info.param.From);
}

INSTANTIATE_TEST_SUITE_P(Points, DiaphragmWallYieldMoment,
                         ::testing::Values(NearPoints{".5", 75, 85, true}, NearPoints{".5", 88, 92, false},
                                           NearPoints{".5", 97, 103, false}, NearPoints{".5", 134, 140, false},
                                           NearPoints{".5", 147, 153, false}, NearPoints{".35", 117, 123, false},
                                           NearPoints{".35", 127, 133, false}),
                         NearPointsName);

// The 16 m wall written in kN (UNIT S: forces, pressures, unit weights,
// moduli, pre-loads and the yield moment ten times the metric values, the
// tolerance 0.1 kN/m2 for the metric 0.01 t/m2) is the same wall: at every
// yield moment of the sweep each step is solved or not as in t, with the
// same displacements and a tenth of the moments and support forces; and
// the kN sweep holds to the rule of CheckSweep on its own. Below x 0.12
// the wall stands close to a mechanism, where two states that each pass
// every check can differ by more than the comparison's tolerances (at
// x 0.05 the largest displacement by 2.2 mm): there the two units are held
// to the rule alone.
TEST(UnitsSweep, TheSameWallInKilonewtonsGivesTheSameAnswerAtEveryYieldMoment) {
  const std::string metric = IntoStepOne(
      WithDivision(testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/three-struts-two-anchors.dat"), ".25"),
      "ITERATION 20 0.01");
  const std::string si =
      WithDivision(testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/three-struts-two-anchors-kn.dat"), ".25");
  std::vector<SweepCase> cases;
  for (int k = 3; k <= 300; ++k) {
    const double factor = k / 100.0;
    SCOPED_TRACE("yield moment x " + Fixed(factor, 2));
    const RunOutcome t = RunModelText(WithYieldMoment(metric, 32.64, factor));
    RunOutcome kn = RunModelText(WithYieldMoment(si, 326.4, factor));
    ASSERT_EQ(t.Steps.size(), kn.Steps.size());
    for (size_t i = 0; i < t.Steps.size(); ++i) {
      const StepOutcome &a = t.Steps[i], &b = kn.Steps[i];
      SCOPED_TRACE("step " + std::to_string(a.Step));
      if (k < 12) continue;
      EXPECT_EQ(a.Converged, b.Converged);
      if (!a.Converged || !b.Converged) continue;
      EXPECT_NEAR(a.Largest, b.Largest, 0.05);
      EXPECT_NEAR(a.Moment, b.Moment / 10, 0.05);
      ASSERT_EQ(a.Struts.size(), b.Struts.size());
      for (size_t s = 0; s < a.Struts.size(); ++s) EXPECT_NEAR(a.Struts[s], b.Struts[s] / 10, 0.05) << "strut " << s + 1;
      ASSERT_EQ(a.Anchors.size(), b.Anchors.size());
      for (size_t s = 0; s < a.Anchors.size(); ++s) {
        EXPECT_NEAR(a.Anchors[s], b.Anchors[s] / 10, 0.05) << "anchor " << s + 1;
      }
    }
    cases.push_back({Fixed(factor, 2), std::move(kn)});
  }
  CheckSweep("three struts, two anchors in kN yield moment", cases);
  CheckMechanismsShared("three struts, two anchors in kN yield moment", cases);
}

// Whether the soil holds a wall, or the springs past their limits do: a
// spring at its limit keeps MINIMUM on the wall's whole displacement, so a
// wall the soil's limit pressures cannot hold can still converge on those
// springs. The check an engineer makes: the model again with MINIMUM at a
// thousandth and at a ten-thousandth of its default (0.01 and 0.001 t/m3,
// 0.1 and 0.01 kN/m3), where those springs carry next to nothing. The rule
// held here, on every stage of every wall of the engine's tests and of the
// bundled examples that converges at the default:
//  - held: solved in both runs, and moving the same in both (the largest
//    displacements within 5 % of each other), or
//  - on the springs: unsolved at the thousandth, or moving over a metre,
// and never both, so that the check tells every stage one way. The stages
// that stand on the springs are those whose soil cannot hold them (a toe
// too short, a section hinged at its yield moment); the bundled example's
// are held.
struct MinimumCheckWall {
  const char* Path;        // from the test data folder
  bool Si;                 // MINIMUM in kN/m3
  std::vector<float> OnSprings;  // the stages that stand on the springs
};

void PrintTo(const MinimumCheckWall& w, std::ostream* os) { *os << w.Path; }

class MinimumSpringCheck : public ::testing::TestWithParam<MinimumCheckWall> {};

// The model with a MINIMUM record before its first step.
std::string WithMinimum(const std::string& model, const std::string& value) {
  const size_t step = model.find("\r\nSTEP");
  EXPECT_NE(step, std::string::npos);
  if (step == std::string::npos) return model;
  return model.substr(0, step + 2) + "MINIMUM " + value + "\r\n\r\n" + model.substr(step + 2);
}

// What the two runs say of a stage (nullptr: the run has no such stage).
struct MinimumVerdict {
  bool Held = false;       // solved in both, moving the same within 5 %
  bool OnSprings = false;  // unsolved at the thousandth, or over a metre
};

MinimumVerdict JudgeByMinimum(const StepOutcome* thousandth, const StepOutcome* tenThousandth) {
  const StepOutcome *a = thousandth, *b = tenThousandth;
  MinimumVerdict v;
  v.Held = a != nullptr && b != nullptr && a->Converged && b->Converged &&
           std::fabs(b->Largest - a->Largest) <= 0.05 * a->Largest;
  v.OnSprings = a == nullptr || !a->Converged || a->Largest > 1000;
  return v;
}

TEST_P(MinimumSpringCheck, EveryStageIsHeldByItsSoilOrStandsOnTheSpringsPastTheirLimits) {
  const MinimumCheckWall& w = GetParam();
  const std::string model = testing::ReadBytes(std::string(KADON_TEST_DATA) + w.Path);
  ASSERT_FALSE(model.empty()) << w.Path;
  const RunOutcome at = RunModelText(model);
  const RunOutcome thousandth = RunModelText(WithMinimum(model, w.Si ? "0.1" : "0.01"));
  const RunOutcome tenThousandth = RunModelText(WithMinimum(model, w.Si ? "0.01" : "0.001"));
  const auto find = [](const RunOutcome& run, float step) -> const StepOutcome* {
    for (const StepOutcome& s : run.Steps) {
      if (s.Step == step) return &s;
    }
    return nullptr;
  };
  std::vector<float> onSprings;
  for (const StepOutcome& s : at.Steps) {
    if (!s.Converged) continue;
    SCOPED_TRACE("step " + Fixed(s.Step, 0));
    const StepOutcome* a = find(thousandth, s.Step);
    const StepOutcome* b = find(tenThousandth, s.Step);
    const MinimumVerdict v = JudgeByMinimum(a, b);
    EXPECT_NE(v.Held, v.OnSprings) << "default " << s.Largest << " mm, thousandth "
                             << (a != nullptr ? a->Largest : -1) << " mm, ten-thousandth "
                             << (b != nullptr ? b->Largest : -1) << " mm";
    if (v.OnSprings) onSprings.push_back(s.Step);
  }
  EXPECT_EQ(onSprings, w.OnSprings);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, MinimumSpringCheck,
    ::testing::Values(MinimumCheckWall{"/../../examples/strutted-wall.dat", false, {}},
                      MinimumCheckWall{"/engine/strutted-wall-kn.dat", true, {}},
                      MinimumCheckWall{"/../../examples/cantilever.dat", false, {}},
                      MinimumCheckWall{"/engine/cantilever-sand.dat", false, {}},
                      // Dug to 16 m below its last support.
                      MinimumCheckWall{"/engine/four-layers.dat", false, {7}},
                      // Hinged at its yield moment.
                      MinimumCheckWall{"/engine/hinge.dat", false, {1}},
                      MinimumCheckWall{"/engine/sheet-piles.dat", false, {}},
                      MinimumCheckWall{"/engine/strut-preload.dat", false, {3}},
                      MinimumCheckWall{"/engine/strutted-fine.dat", false, {3}},
                      // Its fifth stage is named a mechanism, and the later
                      // ones are left unsolved after it.
                      MinimumCheckWall{"/engine/three-struts-two-anchors.dat", false, {5, 6, 7, 8}},
                      MinimumCheckWall{"/engine/three-struts-two-anchors-kn.dat", true, {5, 6, 7, 8}},
                      MinimumCheckWall{"/engine/two-clays-dense-sand.dat", false, {}},
                      MinimumCheckWall{"/engine/diaphragm-three-slabs.dat", false, {}},
                      MinimumCheckWall{"/engine/diaphragm-inner-wall.dat", false, {}},
                      MinimumCheckWall{"/runner/back/replay-strut.dat", false, {2, 3}}),
    [](const ::testing::TestParamInfo<MinimumCheckWall>& info) {
      std::string name = info.param.Path;
      name = name.substr(name.rfind('/') + 1);
      return test::TestNameOf(name.substr(0, name.find('.')));
    });

// The check against limit statics: the bundled example's wall dug as a
// cantilever from 2 to 6 m by 0.1 m, in t and as the same wall in kN. A
// cantilever's insertion check is its limit statics: Mp/Ma below 1, the
// soil's limit pressures cannot balance the wall about its toe. So the
// check must call a depth held where Mp/Ma is above 1.02, on the springs
// where it is below 1, and between the two (a wall at its limit) it may
// call it neither, never both.
TEST(MinimumSpringCheck, ACantileverIsHeldExactlyWhereItsInsertionCheckIsOne) {
  const std::string example = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat");
  const std::string records = example.substr(0, example.find("\r\nSTEP") + 2);
  const std::string knExample = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/strutted-wall-kn.dat");
  const std::string kn = knExample.substr(0, knExample.find("\r\nSTEP") + 2);
  ASSERT_NE(kn.find("UNIT S"), std::string::npos);
  for (const bool si : {false, true}) {
    const std::string model = si ? kn : records;
    int held = 0, onSprings = 0;
    for (int tenths = 20; tenths <= 60; ++tenths) {
      const std::string depth = Fixed(tenths / 10.0, 1);
      SCOPED_TRACE((si ? "in kN, dug to " : "in t, dug to ") + depth + " m");
      const std::string dug =
          model + "STEP  1  cantilever\r\n      EXCAVATION " + depth + "\r\n      INSERTION CHECK\r\n\r\nEND\r\n";
      const RunOutcome at = RunModelText(dug);
      const RunOutcome a = RunModelText(WithMinimum(dug, si ? "0.1" : "0.01"));
      const RunOutcome b = RunModelText(WithMinimum(dug, si ? "0.01" : "0.001"));
      ASSERT_EQ(at.Steps.size(), 1u);
      ASSERT_EQ(a.Steps.size(), 1u);
      ASSERT_EQ(b.Steps.size(), 1u);
      double factor = -1;
      for (const std::string& line : at.Listing) {
        if (line.rfind(" Factor Of Safety  (Mp/Ma) =", 0) == 0) factor = std::stod(line.substr(line.find('=') + 1));
      }
      ASSERT_GE(factor, 0);
      EXPECT_TRUE(at.Steps[0].Converged);
      const StepOutcome &sa = a.Steps[0], &sb = b.Steps[0];
      const MinimumVerdict v = JudgeByMinimum(&sa, &sb);
      const bool isHeld = v.Held, runsOff = v.OnSprings;
      EXPECT_FALSE(isHeld && runsOff);
      if (factor > 1.02) {
        EXPECT_TRUE(isHeld) << "Mp/Ma " << factor << ", " << sa.Largest << " and " << sb.Largest << " mm";
      }
      if (factor < 1) {
        EXPECT_TRUE(runsOff) << "Mp/Ma " << factor << ", " << sa.Largest << " mm";
      }
      held += isHeld ? 1 : 0;
      onSprings += runsOff ? 1 : 0;
    }
    // Both kinds are met: the sweep crosses the limit.
    EXPECT_GE(held, 15);
    EXPECT_GE(onSprings, 15);
  }
}

}  // namespace
}  // namespace kadon
