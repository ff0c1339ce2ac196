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
//  - relaxation changes the path of the iteration, never its answer.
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
  bool Holds = false;         // the rules of a converged step hold
  std::string Fault;          // the first rule broken
  double Largest = 0;         // largest displacement magnitude, mm
  double Moment = 0;          // largest moment magnitude, t.m per m of wall
  std::vector<double> Struts, Anchors;  // force of every acting support, t
};

struct RunOutcome {
  bool Refused = false;
  std::vector<StepOutcome> Steps;
  std::vector<std::string> Listing;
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
      for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
        s.Largest = std::max(s.Largest, 1000.0 * std::fabs(ctx.WallNodes[At(i)].Disp));
      }
      for (int k = 1; k <= ctx.Counts.NodeCount - 1; ++k) {
        const ElementResult& e = ctx.ElementResults[At(k)];
        s.Moment = std::max({s.Moment, std::fabs(static_cast<double>(e.MomentTop)),
                             std::fabs(static_cast<double>(e.MomentBottom))});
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
        }
        s.Holds = s.Fault.empty();
      }
      out.Steps.push_back(s);
    };
  };
  out.Refused = RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused;
  out.Listing = d.ListingLines();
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

// The rules of every run of a sweep. A step that fails must fail in a
// neighbouring run of the sweep as well, the listing naming the wall a
// mechanism.
void CheckSweep(const std::string& name, const std::vector<SweepCase>& cases) {
  int failedSteps = 0, isolated = 0;
  for (size_t c = 0; c < cases.size(); ++c) {
    const RunOutcome& run = cases[c].Run;
    SCOPED_TRACE(name + " " + cases[c].Value);
    ASSERT_FALSE(run.Refused);
    for (size_t k = 0; k < run.Steps.size(); ++k) {
      const StepOutcome& s = run.Steps[k];
      if (s.Converged) {
        EXPECT_TRUE(s.Holds) << "step " << s.Step << ": " << s.Fault;
        continue;
      }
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
      EXPECT_TRUE(neighbour) << "step " << s.Step << " alone not converged";
      EXPECT_TRUE(ListingNamesWhy(run.Listing, true)) << "step " << s.Step << " not converged, not a mechanism";
    }
  }
  if (std::getenv("KADON_SWEEP_REPORT")) {
    std::printf("%s: %zu runs, %d steps not converged, %d alone\n", name.c_str(), cases.size(), failedSteps,
                isolated);
  }
}

// Relaxed runs equal the unrelaxed one, step by step: displacements within
// 0.05 mm, support forces within 0.05 t.
void CheckSameAnswer(const std::string& name, const RunOutcome& plain, const std::vector<SweepCase>& relaxed) {
  for (const SweepCase& c : relaxed) {
    SCOPED_TRACE(name + " relaxation " + c.Value);
    ASSERT_EQ(c.Run.Steps.size(), plain.Steps.size());
    for (size_t k = 0; k < plain.Steps.size(); ++k) {
      const StepOutcome &a = plain.Steps[k], &b = c.Run.Steps[k];
      SCOPED_TRACE("step " + std::to_string(a.Step));
      EXPECT_EQ(a.Converged, b.Converged);
      EXPECT_NEAR(a.Largest, b.Largest, 0.05);
      ASSERT_EQ(a.Struts.size(), b.Struts.size());
      for (size_t s = 0; s < a.Struts.size(); ++s) EXPECT_NEAR(a.Struts[s], b.Struts[s], 0.05) << "strut " << s + 1;
      ASSERT_EQ(a.Anchors.size(), b.Anchors.size());
      for (size_t s = 0; s < a.Anchors.size(); ++s) EXPECT_NEAR(a.Anchors[s], b.Anchors[s], 0.05) << "anchor " << s + 1;
    }
  }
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

TEST_P(Sweep, RelaxationChangesNothing) {
  const SweepModel& m = Model();
  const std::string model = Text();
  const RunOutcome plain = RunModelText(IntoStepOne(model, "ITERATION 20 0.01 1"));
  std::vector<SweepCase> cases;
  for (int k = 1; k <= 20; ++k) {
    const double r = k / 20.0;
    cases.push_back({Fixed(r, 2), RunModelText(IntoStepOne(model, "ITERATION 20 0.01 " + Fixed(r, 2)))});
  }
  CheckSweep(std::string(m.Name) + " relaxation", cases);
  CheckSameAnswer(m.Name, plain, cases);
}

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

}  // namespace
}  // namespace kadon
