// The iteration of a step: its stopping rules and messages, the pause and
// end of a run, the traces by output level, the bad pivot, and physical
// checks of converged steps (limits, equilibrium, closed form) on walls in
// sand whose pressures are set here by hand.
#include "runner/engine/iterate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/events.h"
#include "tests/runner/engine/enginerun.h"
#include "tests/runner/engine/stepchecks.h"
#include "tests/runner/engine/wallmodel.h"

namespace kadon {
namespace {

using testing::AddStrut;
using testing::CheckConvergedStep;
using testing::At;
using testing::EngineRun;
using testing::EvenDepths;
using testing::MakeWall;
using testing::ProgramEnded;
using testing::SetExcavationSoil;
using testing::SetRetainedSoil;

// Sand of unit weight 1.8 and friction angle 30 degrees on both sides
// (Ka 1/3, K0 0.5, Kp 3), subgrade reaction 3000: the pressures and
// springs a step starts from, for an excavation to `excavation`, as the
// per-step set-up makes them (springs elastic, acting pressure at rest,
// the excavation side unloaded with a token spring above the excavation).
struct Sand {
  float gamma = 1.8f, ka = 1.0f / 3, k0 = 0.5f, kp = 3.0f, ks = 3000.0f;
};

void StartStep(RunModel& m, float excavation, const Sand& s = {}) {
  m.Excavation.ExcavationDepth = excavation;
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    const float z = m.WallNodes[At(i)].Depth;
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    a.SpringInit = a.Spring = s.ks;
    const float sv = s.gamma * z;
    a.Pa = s.ka * sv;
    a.Po = s.k0 * sv;
    a.Pp = s.kp * sv;
    a.PaLimit = std::max(a.Pa, 0.0f);
    if (a.Po < a.PaLimit) a.Po = a.PaLimit + 0.1f;
    if (a.Pp < a.Po) a.Pp = a.Po + 0.1f;
    a.Pacted = a.Po;
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    p.SpringInit = s.ks;
    if (z < excavation) {
      p.Spring = 0.01f;
      p.Pa = p.Po = p.Pp = p.Pacted = 0;
      continue;
    }
    p.Spring = s.ks;
    const float se = s.gamma * (z - excavation);
    p.Pa = std::max(s.ka * se, 0.0f);
    p.Po = s.k0 * se;
    p.Pp = s.kp * se;
    if (p.Po < p.Pa) p.Po = p.Pa + 0.1f;
    if (p.Pp < p.Po) p.Pp = p.Po + 0.1f;
    p.Pacted = p.Po;
  }
}

// A 10 m wall with nodes every 0.25 m.
void SandWall(RunModel& m, float inertia = 2.0e-4f, float yieldMoment = 0) {
  MakeWall(m, EvenDepths(40, 10.0f), 2.1e7f, inertia, 0.01f, yieldMoment);
  m.Iteration.MaxIterations = 50;
  m.Iteration.Tolerance = 0.01f;
  m.Iteration.Relaxation = 1;
}

TEST(IterateStep, AStepThatReachesNoLimitStopsAfterItsFirstIteration) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SandWall(ctx);
  SetRetainedSoil(ctx, 3000.0f, 0.0f);
  SetExcavationSoil(ctx, 3000.0f, 0.0f);
  for (int i = 1; i <= 8; ++i) ctx.ActiveSideNodes[At(i)].Other = 2.0f;
  std::vector<std::pair<std::string, std::string>> shown;
  ctx.Hooks.ShowIteration = [&](const std::string& it, const std::string& err) { shown.emplace_back(it, err); };
  EngineWork work;
  bool converged = true;
  const StepIterationResult r = IterateStep(ctx, work, 1, converged);
  EXPECT_EQ(r.IterationCount, 1);
  EXPECT_EQ(r.IterationError, 0.0f);
  EXPECT_TRUE(r.Converged);
  EXPECT_TRUE(converged);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "1");
  EXPECT_EQ(shown[0].second, "1000");
}

// A relaxed solution moves the wall only part of the way: with springs that
// never reach a limit the first iteration changes nothing, yet the relaxed
// solution of relaxation 0.5 stands at three quarters of the answer.
// Relaxation changes the path, not the answer: the step's final solution is
// the solution itself, whatever the limit.
TEST(IterateStep, RelaxedStepEndsOnTheSolution) {
  auto run = [](float relaxation, float limit, std::vector<float>& disp, RunContext*& out,
                EngineRun& engine) {
    RunContext& ctx = engine.Ctx();
    SandWall(ctx);
    SetRetainedSoil(ctx, 3000.0f, 0.0f);
    SetExcavationSoil(ctx, 3000.0f, 0.0f);
    for (int i = 1; i <= 8; ++i) ctx.ActiveSideNodes[At(i)].Other = 2.0f;
    ctx.Iteration.Relaxation = relaxation;
    ctx.Iteration.MaxIterations = limit;
    EngineWork work;
    bool converged = true;
    const StepIterationResult r = IterateStep(ctx, work, 2, converged);
    EXPECT_EQ(r.Converged, converged);
    disp.clear();
    for (int i = 1; i <= ctx.Counts.NodeCount; ++i) disp.push_back(ctx.WallNodes[At(i)].Disp);
    out = &ctx;
    return r;
  };
  std::vector<float> exact, relaxed, cut;
  RunContext* ctx = nullptr;
  EngineRun plain, slow, short_;
  const StepIterationResult r1 = run(1.0f, 50, exact, ctx, plain);
  ASSERT_TRUE(r1.Converged);
  ASSERT_EQ(r1.IterationCount, 1);
  const float top = exact[0];
  ASSERT_GT(std::fabs(top), 1e-4f);

  for (float limit : {50.0f, 2.0f, 1.0f}) {
    SCOPED_TRACE(limit);
    EngineRun engine;
    const StepIterationResult r = run(0.5f, limit, relaxed, ctx, engine);
    EXPECT_TRUE(r.Converged);
    EXPECT_LE(std::fabs(r.IterationError), 0.01f);
    EXPECT_EQ(ctx->MessageText, "");
    ASSERT_EQ(relaxed.size(), exact.size());
    for (size_t i = 0; i < exact.size(); ++i) EXPECT_NEAR(relaxed[i], exact[i], 1e-5f * std::fabs(top)) << i;
  }
}

struct LimitCase {
  const char* name;
  float maxIterations;
  float tolerance;
  int iterations;
  bool converged;
};

// The limit ends the iteration's own update; a step it leaves unsolved goes
// on with the continuation (its solutions counted after the limit's). A
// tolerance no solution meets (a negative one) leaves the step not
// converged, with the iteration's count and messages.
TEST(IterateStep, IterationLimitAndNotConvergedMessages) {
  const LimitCase cases[] = {
      {"limit 1, solved by the continuation", 1, 0.01f, -1, true},
      {"fractional limit 5.5 ends after the sixth", 5.5f, -1.0f, 6, false},
      {"converges within the limit", 50, 0.01f, 0, true},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun run;
    RunContext& ctx = run.Ctx();
    SandWall(ctx);
    StartStep(ctx, 4.0f);
    ctx.Iteration.MaxIterations = c.maxIterations;
    ctx.Iteration.Tolerance = c.tolerance;
    std::vector<std::string> errors;
    ctx.Hooks.ShowIteration = [&](const std::string&, const std::string& err) { errors.push_back(err); };
    EngineWork work;
    bool converged = true;
    const StepIterationResult r = IterateStep(ctx, work, 3, converged);
    if (c.iterations > 0) {
      EXPECT_EQ(r.IterationCount, c.iterations);
    } else if (c.iterations < 0) {
      EXPECT_GT(r.IterationCount, c.maxIterations);
    }
    EXPECT_EQ(converged, c.converged);
    EXPECT_EQ(r.Converged, c.converged);
    EXPECT_EQ(errors.front(), "1000");
    const std::string messages = "\r\nCalculation not converged in Step  3\r\n      Change data and run again";
    EXPECT_EQ(ctx.MessageText, c.converged ? "" : messages);
    // The messages are of kind 3 (the box alone); the listing says why a
    // step was left unsolved, in one line.
    const std::vector<std::string> listing = run.Listing();
    if (c.converged) {
      EXPECT_TRUE(listing.empty());
    } else {
      ASSERT_EQ(listing.size(), 1u);
      EXPECT_EQ(listing[0].rfind(" ***** CALCULATION NOT CONVERGED IN STEP 3 BECAUSE ", 0), 0u) << listing[0];
    }
    if (c.converged) {
      EXPECT_LE(std::fabs(r.IterationError), 0.01f);
    }
  }
}

TEST(IterateStep, ConvergedFlagIsNeverSetBack) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SandWall(ctx);
  StartStep(ctx, 4.0f);
  ctx.Iteration.MaxIterations = 1;
  ctx.Iteration.Tolerance = -1;  // met by no solution
  EngineWork work;
  bool converged = true;
  IterateStep(ctx, work, 1, converged);
  EXPECT_FALSE(converged);
  StartStep(ctx, 4.0f);
  ctx.Iteration.MaxIterations = 50;
  ctx.Iteration.Tolerance = 0.01f;
  IterateStep(ctx, work, 2, converged);
  EXPECT_FALSE(converged);
}

// The pause: the window's buttons arrive as events; the test's event hooks
// play them.
TEST(WaitWhilePaused, PauseHoldsTheRunUntilContinue) {
  int waits = 0;
  SetEventHooks([] {}, [&] {
    if (++waits == 3) RunCommand() = kRunCommandContinue;
  });
  RunCommand() = kRunCommandPause;
  WaitWhilePaused();
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(RunCommand(), kRunCommandContinue);
  waits = 0;
  WaitAfterStep();  // not paused: returns at once
  EXPECT_EQ(waits, 0);
  SetEventHooks({}, {});
  RunCommand() = 0;
}

TEST(IterateStep, PauseDuringTheIterationAndEndWithTheFilesOnDisk) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SandWall(ctx);
  StartStep(ctx, 4.0f);
  ctx.Listing.WriteLine("line before the end");
  ctx.Trace.WriteLine("trace before the end");
  int pumps = 0, waits = 0;
  // The second iteration's event pump presses pause; the third wait
  // presses end (each wait is followed by a pump).
  SetEventHooks([&] { if (++pumps == 2) RunCommand() = kRunCommandPause; },
                [&] { if (++waits == 3) RunCommand() = kRunCommandEnd; });
  RunCommand() = 1;
  EngineWork work;
  bool converged = true;
  EXPECT_THROW(IterateStep(ctx, work, 1, converged), ProgramEnded);
  SetEventHooks({}, {});
  RunCommand() = 0;
  EXPECT_EQ(pumps, 5);
  EXPECT_EQ(waits, 3);
  EXPECT_FALSE(ctx.Listing.IsOpen());  // flushed and closed by the end
  const std::vector<std::string> l = run.Listing();
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0], "line before the end");
  EXPECT_EQ(run.Trace()[0], "trace before the end");
}

// Which trace blocks a level writes, and in which order.
TEST(IterateStep, TracesByOutputLevel) {
  struct Case { float level; bool iterationTables, deck; };
  const Case cases[] = {{0, false, false}, {2, false, false}, {3, true, false}, {4, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EngineRun run;
    RunContext& ctx = run.Ctx();
    MakeWall(ctx, EvenDepths(4, 4.0f), 2.1e7f, 2.0e-4f, 0.01f, 1000.0f);
    SetRetainedSoil(ctx, 3000.0f, 1.0f);
    SetExcavationSoil(ctx, 3000.0f, 0.0f);
    ctx.OutputOption = c.level;
    EngineWork work;
    bool converged = true;
    IterateStep(ctx, work, 1, converged);
    const std::vector<std::string> t = run.Trace();
    auto find = [&](const std::string& text, size_t from = 0) {
      for (size_t i = from; i < t.size(); ++i) {
        if (t[i].rfind(text, 0) == 0) return static_cast<long>(i);
      }
      return -1L;
    };
    EXPECT_EQ(find(" Active Side") >= 0, c.iterationTables);
    EXPECT_EQ(find(" wall no    mmax") >= 0, c.iterationTables);
    EXPECT_EQ(find("START") >= 0, c.deck);
    EXPECT_EQ(find(" Elem ") >= 0, c.deck);
    if (!c.iterationTables) {
      EXPECT_TRUE(t.empty());
    }
    if (c.deck) {
      // One iteration and the final solution: the order of one solution,
      // then the level-3 tables, then the final solution.
      const long fem = find(" Elem   1 FEM  ");
      const long deck = find("START");
      const long matrix = find(" STIFFNESS MATRIX");
      const long rhs = find(" Eqno.   1  ac()");
      const long solution = find(" DISPLACEMENT AND ROTATION");
      const long active = find(" Active Side");
      const long hinge = find(" wall no    mmax");
      const long again = find(" Elem   1 FEM  ", static_cast<size_t>(hinge));
      EXPECT_EQ(fem, 0);
      EXPECT_LT(fem, deck);
      EXPECT_LT(deck, matrix);
      EXPECT_LT(matrix, rhs);
      EXPECT_LT(rhs, solution);
      EXPECT_LT(solution, active);
      EXPECT_LT(active, hinge);
      EXPECT_GT(again, hinge);
    }
  }
}

// Struts whose negative springs outweigh the wall's stiffness at their
// nodes: the reduction meets a negative pivot at each, the run lists and
// shows every one, and the final solution leaves the deck and the matrix
// and ends the program, even at output level 0.
TEST(IterateStep, BadPivotEndsTheRunWithItsRecord) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, EvenDepths(4, 4.0f), 2.1e7f, 2.0e-4f);
  SetRetainedSoil(ctx, 3000.0f, 1.0f);
  SetExcavationSoil(ctx, 3000.0f, 0.0f);
  AddStrut(ctx, 2, 1, -1.0e7f, 0.0f);
  AddStrut(ctx, 4, 1, -1.0e7f, 0.0f);
  ctx.OutputOption = 0;
  EngineWork work;
  bool converged = true;
  EXPECT_THROW(IterateStep(ctx, work, 1, converged), ProgramEnded);
  const std::vector<std::string> l = run.Listing();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], " Error, Zero or Negative Diagonal Encountered in Matrix Solution");
  EXPECT_EQ(l[1].rfind(" Equation no. =    3  Value = -", 0), 0u) << l[1];
  EXPECT_EQ(l[1].back(), ' ');
  EXPECT_EQ(l[2], l[0]);
  EXPECT_EQ(l[3].rfind(" Equation no. =    7  Value = -", 0), 0u) << l[3];
  // The first bad row is at node 2, where strut 1 stands.
  EXPECT_EQ(l[4].rfind(" ***** ERROR : ZERO OR NEGATIVE STIFFNESS AT EQUATION 3 : STRUT 1 : SPRING = -1E+07 (", 0), 0u)
      << l[4];
  const std::vector<std::string> log = run.MessageLog();
  ASSERT_EQ(log.size(), 1u);  // one box for the fault, not one per bad row
  EXPECT_NE(log[0].find(" Error, Zero or Negative Diagonal Encountered in Matrix Solution "), std::string::npos);
  EXPECT_NE(log[0].find("STRUT 1 : SPRING = -1E+07"), std::string::npos) << log[0];
  const std::vector<std::string> t = run.Trace();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0], "START");
  EXPECT_NE(std::find(t.begin(), t.end(), " STIFFNESS MATRIX"), t.end());
  EXPECT_EQ(t.back().substr(0, 2), "  ");  // the matrix ends the trace
  EXPECT_EQ(std::count(t.begin(), t.end(), "START"), 1);
}

// ---- Physical checks of converged steps ---------------------------------

double TopDisplacement(const RunModel& m) { return m.WallNodes[1].Disp; }
double LargestMoment(const RunModel& m) {
  double largest = 0;
  for (int k = 1; k < m.Counts.NodeCount; ++k) {
    largest = std::max({largest, std::fabs(static_cast<double>(m.ElementResults[At(k)].MomentTop)),
                        std::fabs(static_cast<double>(m.ElementResults[At(k)].MomentBottom))});
  }
  return largest;
}

// A cantilever in sand excavated to 3 m and then to 4.5 m, with and without
// carrying the plastic state.
TEST(IterateStep, CantileverInSandExcavatedInTwoSteps) {
  for (const bool carry : {false, true}) {
    SCOPED_TRACE(carry ? "plastic state carried" : "every step from the at-rest state");
    EngineRun run;
    RunContext& ctx = run.Ctx();
    SandWall(ctx);
    EngineWork work;
    bool converged = true;
    double top[2], moment[2];
    const float levels[2] = {3.0f, 4.5f};
    for (int step = 0; step < 2; ++step) {
      StartStep(ctx, levels[step]);
      const StepIterationResult r = IterateStep(ctx, work, static_cast<float>(step + 1), converged);
      ASSERT_TRUE(r.Converged);
      EXPECT_GT(r.IterationCount, 1);  // the springs did yield
      CheckConvergedStep(ctx, work.Arrays);
      top[step] = TopDisplacement(ctx);
      moment[step] = LargestMoment(ctx);
      if (carry) CarryPlasticState(ctx, work.Notices);
    }
    EXPECT_LT(top[0], 0.0);  // towards the excavation
    EXPECT_LT(top[1], top[0]);
    EXPECT_GT(moment[1], moment[0]);
    if (carry) {
      bool anyPlastic = false;
      for (int i = 1; i <= ctx.Counts.NodeCount; ++i) anyPlastic |= ctx.ActiveSideNodes[At(i)].PlasticDisp != 0;
      EXPECT_TRUE(anyPlastic);
    }
  }
}

TEST(IterateStep, StrutWithPendingPreloadAndHingedToe) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SandWall(ctx);
  ctx.BottomCondition = 1;
  StartStep(ctx, 5.0f);
  AddStrut(ctx, 5, 1, 20000.0f, 6.0f);   // at 1 m, acting
  AddStrut(ctx, 13, 2, 20000.0f, 0.0f, 4.0f);  // at 3 m, pre-load pending
  EngineWork work;
  bool converged = true;
  const StepIterationResult r = IterateStep(ctx, work, 1, converged);
  ASSERT_TRUE(r.Converged);
  CheckConvergedStep(ctx, work.Arrays);
}

TEST(IterateStep, ALowYieldMomentFormsAHinge) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  SandWall(ctx, 2.0e-4f, 1.0e6f);
  StartStep(ctx, 4.0f);
  EngineWork work;
  bool converged = true;
  IterateStep(ctx, work, 1, converged);
  const double elastic = LargestMoment(ctx);
  // Again with a yield moment well below that moment.
  SandWall(ctx, 2.0e-4f, static_cast<float>(0.6 * elastic));
  StartStep(ctx, 4.0f);
  const StepIterationResult r = IterateStep(ctx, work, 1, converged);
  bool softened = false;
  for (int k = 1; k < ctx.Counts.NodeCount; ++k) {
    softened |= ctx.ElementResults[At(k)].Inertia < ctx.ElementResults[At(k)].Inertia0;
  }
  EXPECT_TRUE(softened);
  if (r.Converged) CheckConvergedStep(ctx, work.Arrays);
}

// The elastic beam on springs run through the whole iteration: no spring
// can yield, so the first iteration ends it, and the result is still the
// closed-form translation q / k away from the ends.
TEST(IterateStep, ElasticBeamOnSpringsThroughTheIteration) {
  EngineRun run;
  RunContext& ctx = run.Ctx();
  MakeWall(ctx, EvenDepths(60, 15.0f), 2.1e7f, 1.0e-3f);
  SetRetainedSoil(ctx, 2000.0f, 5.0f, -1e4f, 1e4f);
  SetExcavationSoil(ctx, 2000.0f, 5.0f, -1e4f, 1e4f);
  for (int i = 1; i <= 61; ++i) ctx.ActiveSideNodes[At(i)].Other = 6.0f;
  ctx.Iteration.MaxIterations = 10;
  EngineWork work;
  bool converged = true;
  const StepIterationResult r = IterateStep(ctx, work, 1, converged);
  EXPECT_EQ(r.IterationCount, 1);
  for (int i = 21; i <= 41; ++i) EXPECT_NEAR(ctx.WallNodes[At(i)].Disp, -6.0 / 4000, 1.5e-6) << i;
}

}  // namespace
}  // namespace kadon
