// The engine's costs that a back analysis repeats thousands of times.
//
// BM_BandSolutionOf999NodeWall: the numerical core alone (assembly of the
// element stiffness, band of the solution, reduction, substitution, end
// forces). BM_SolveFrame999: one whole solution through the run's tables
// (element loads, reassembly of the stiffness, band with springs and
// supports, reduction, load vector, substitution, relaxation, member
// forces, reactions, support forces). BM_IterateStep999: the iteration of
// one excavation step of a 999-node wall in sand, to convergence.
// BM_TypicalModelRun: a typical model's whole run. BM_MechanismOf971NodeWall:
// the steps of a long wall that cannot carry its load, to the mechanism
// the listing names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "runner/engine/band.h"
#include "runner/engine/element.h"
#include "runner/engine/frame.h"
#include "runner/engine/iterate.h"
#include "platform/core/textfile.h"
#include "runner/engine/stepsetup.h"
#include "tests/runner/engine/wallmodel.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::At;

void BM_BandSolutionOf999NodeWall(benchmark::State& state) {
  const int nodes = 999;
  const int n = 2 * nodes;
  const float l = 0.1f, e = 2.1e7f, inertia = 1.0e-4f;
  StiffnessBand stiffness(n);
  BandMatrix band(n);
  LoadVector b(static_cast<size_t>(n) + 1);
  ElementLoads loads;
  loads.Resize(nodes - 1);
  std::vector<BadPivot> bad;
  ElementMatrix em;
  std::vector<EndForces> forces(static_cast<size_t>(nodes));
  for (auto _ : state) {
    stiffness.Clear();
    for (int k = 1; k < nodes; ++k) {
      ElementStiffness(em, l, e, inertia, ElementForm::Stiffness);
      AssembleElement(k, em, stiffness);
    }
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= kBandWidth; ++c) band(r, c) = stiffness(r, c);
    }
    for (int i = 1; i <= nodes; ++i) band(2 * i - 1, 1) += 0.1f * 3000.0f;
    bad.clear();
    BandSolve(band, bad);
    std::fill(b.begin(), b.end(), 0.0);
    for (int k = 1; k < nodes; ++k) {
      FixedEndForces(loads, k, 2.0f, 2.1f, l);
      for (int j = 1; j <= 4; ++j) b[static_cast<size_t>(2 * k - 2 + j)] -= loads(k, j);
    }
    BandSubstitute(band, b);
    ElementStiffness(em, l, e, inertia, ElementForm::EndForces);
    for (int k = 1; k < nodes; ++k) {
      const double d[4] = {b[static_cast<size_t>(2 * k - 1)], b[static_cast<size_t>(2 * k)],
                           b[static_cast<size_t>(2 * k + 1)], b[static_cast<size_t>(2 * k + 2)]};
      const float fe[4] = {loads(k, 1), loads(k, 2), loads(k, 3), loads(k, 4)};
      forces[static_cast<size_t>(k)] = ElementEndForces(em, d, fe);
    }
    benchmark::DoNotOptimize(forces.data());
  }
}
BENCHMARK(BM_BandSolutionOf999NodeWall);

// A 999-node wall over 99.8 m in sand, excavated to `excavation`, with
// three struts and a slab, as the step set-up leaves it.
void SandWall999(RunContext& ctx, float excavation) {
  std::vector<float> depths;
  for (int i = 0; i < 999; ++i) depths.push_back(0.1f * static_cast<float>(i));
  testing::MakeWall(ctx, depths, 2.1e7f, 2.0e-3f);
  ctx.Excavation.ExcavationDepth = excavation;
  for (int i = 1; i <= 999; ++i) {
    const float z = depths[At(i - 1)];
    ActiveSideNode& a = ctx.ActiveSideNodes[At(i)];
    a.SpringInit = a.Spring = 3000;
    a.PaLimit = a.Pa = 1.8f * z / 3;
    a.Po = a.Pacted = 0.9f * z;
    a.Pp = 5.4f * z + 0.1f;
    PassiveSideNode& p = ctx.PassiveSideNodes[At(i)];
    p.SpringInit = 3000;
    if (z < excavation) {
      p.Spring = 0.01f;
      continue;
    }
    const float ze = z - excavation;
    p.Spring = 3000;
    p.Pa = 0.6f * ze;
    p.Po = p.Pacted = 0.9f * ze + 0.1f;
    p.Pp = 5.4f * ze + 0.2f;
  }
  testing::AddStrut(ctx, 11, 1, 30000.0f, 5.0f);
  testing::AddStrut(ctx, 51, 1, 30000.0f, 5.0f);
  testing::AddAnchor(ctx, 91, 1, 20000.0f, 8.0f);
  ctx.WallNodes[31].SlabFlag = 1;
  ctx.WallNodes[31].SlabSpring = 60000.0f;
  ctx.Iteration.MaxIterations = 50;
}

void BM_SolveFrame999(benchmark::State& state) {
  RunContext ctx;
  SandWall999(ctx, 12.0f);
  SolverArrays arrays;
  int solverError = 0;
  for (auto _ : state) {
    ctx.RebuildStiffness = 1;
    ElementLoadVector(ctx, arrays.Loads, nullptr);
    SolveFrame(ctx, arrays, solverError, false);
    benchmark::DoNotOptimize(ctx.WallNodes.data());
  }
}
BENCHMARK(BM_SolveFrame999);

void BM_IterateStep999(benchmark::State& state) {
  RunContext ctx;
  SandWall999(ctx, 12.0f);
  EngineWork work;
  bool converged = true;
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= 999; ++i) {
      ActiveSideNode& a = ctx.ActiveSideNodes[At(i)];
      a.Spring = a.SpringInit;
      a.Pacted = a.Po;
      PassiveSideNode& p = ctx.PassiveSideNodes[At(i)];
      if (p.Spring != 0.01f) {
        p.Spring = p.SpringInit;
        p.Pacted = p.Po;
      }
    }
    state.ResumeTiming();
    iterations = IterateStep(ctx, work, 1, converged).IterationCount;
  }
  state.counters["iterations"] = iterations;
}
BENCHMARK(BM_IterateStep999);

// A typical model through the runner's start, step reader and the engine
// at output level 0: a 30 m soldier-pile wall with nodes every 0.1 m
// (about 300 nodes), two soils, eight struts, sixteen steps down to 17 m.
// The wall's yield moment lies above its moments, so the hinge check runs
// in every iteration without a hinge forming, and every step converges
// well within its iteration limit: the run timed is one that succeeds (a
// wall yielding at every step would time the limit instead).
std::vector<std::string> TypicalModel() {
  std::vector<std::string> lines = {
      "PROJECT    Typical strutted wall",
      "UNIT  M",
      "",
      "SOIL   1   Sand",
      "           1.8      1       0       30     3000        0         32     4000",
      "       2   Clay",
      "           1.9      .9      3       0      2000        6         0      3000",
      "",
      "PROFILE   1    6        1      1",
      "          2    40       2      2",
      "",
      "VWALL   1    30      .01198           .000204        2.1E+07     1.5      .3     1.5   80",
      ""};
  for (int s = 1; s <= 8; ++s) {
    lines.push_back(std::string(s == 1 ? "STRUT" : "     ") + "   " + std::to_string(s) + "    " +
                    std::to_string(2 * s - 1) + ".5       .01198           12             3       0      0.1       0       0");
  }
  lines.insert(lines.end(), {"", "Division    .1", "Solution    0", "Output      0", ""});
  for (int step = 1; step <= 16; ++step) {
    lines.push_back("STEP  " + std::to_string(step) + "  Excavation");
    if (step == 1) lines.push_back("      ITERATION 20 0.01 1");
    // Odd steps dig to 2k m, even steps build strut k at 2k - 0.5 m and dig
    // one metre further.
    if (step % 2 == 0) lines.push_back("      CONSTRUCTION STRUT " + std::to_string(step / 2));
    lines.push_back("      EXCAVATION " + std::to_string(step + 1));
    lines.push_back("");
  }
  lines.push_back("END");
  return lines;
}

// One whole run of `model` through the engine as the runner makes it:
// each step set up, then handed to `step` with the run's engine state (to
// iterate it). False where the run ended at a bad pivot.
bool RunEveryStep(const std::vector<std::string>& model,
                  const std::function<void(RunContext&, EngineWork&)>& step) {
  struct Ended {};
  SetEndProgramHookForTesting([](int) { throw Ended{}; });
  auto driver = testing::RunDriver::FromLines(model);
  EngineWork work;
  bool ended = false;
  try {
    driver.RunSteps([&](RunContext& ctx) {
      if (PrepareStep(ctx)) step(ctx, work);
    });
  } catch (const Ended&) {
    ended = true;
  }
  SetEndProgramHookForTesting({});
  return !ended;
}

void BM_TypicalModelRun(benchmark::State& state) {
  const std::vector<std::string> model = TypicalModel();
  int nodes = 0, steps = 0, iterations = 0, mostIterations = 0;
  bool converged = true;  // every step of every run
  for (auto _ : state) {
    steps = 0;
    iterations = 0;
    const bool ran = RunEveryStep(model, [&](RunContext& ctx, EngineWork& work) {
      const StepIterationResult r = IterateStep(ctx, work, ctx.Counts.CurrentStep, converged);
      iterations += r.IterationCount;
      mostIterations = std::max(mostIterations, r.IterationCount);
      ComputeNetPressure(ctx);
      if (ctx.SolutionOption == 1) CarryPlasticState(ctx, work.Notices);
      nodes = ctx.Counts.NodeCount;
      ++steps;
    });
    if (!ran) {
      state.SkipWithError("the run ended at a bad pivot");
      break;
    }
  }
  state.counters["nodes"] = nodes;
  state.counters["steps"] = steps;
  state.counters["converged"] = converged ? 1 : 0;
  state.counters["iterations"] = iterations;          // of all the steps of one run
  state.counters["most_iterations"] = mostIterations;  // of one step, against the limit 20
}
BENCHMARK(BM_TypicalModelRun)->Unit(benchmark::kMillisecond);

// A wall that cannot carry its load: 97 m on a fixed toe in sand without
// subgrade reaction, nodes every 0.1 m (971 nodes), strutted at 1 m and
// loaded in its second step by a surcharge pressure its section cannot
// carry. Both steps end unsolved, named a mechanism; the time is that of
// finding the mechanism (the attempts at a step end where their springs
// and hinges come round, and the first mechanism one finds names it).
void BM_MechanismOf971NodeWall(benchmark::State& state) {
  const std::vector<std::string> model = {
      "PROJECT    Not converging",
      "",
      "SOIL   1   Sand",
      "           20    1.8      1       0       30     0           0         30     0",
      "",
      "PROFILE   1    100       1      1",
      "",
      "VWALL   1    97      .01198           .000204        2.1E+07     1      1      1     60",
      "",
      "STRUT   1    1       .01198           20             3       0       0       0       0",
      "",
      "Division    .1",
      "Solution    0",
      "Output      0",
      "",
      "STEP  1  Excavation to 2 m, the toe fixed in rock",
      "      BOTTOM FIXED",
      "      EXCAVATION 2",
      "",
      "STEP  2  A surcharge pressure the section cannot carry",
      "      PRESSURE 0 5 97 5",
      "",
      "END"};
  int nodes = 0, unsolved = 0;
  for (auto _ : state) {
    unsolved = 0;
    const bool ran = RunEveryStep(model, [&](RunContext& ctx, EngineWork& work) {
      bool converged = true;
      IterateStep(ctx, work, ctx.Counts.CurrentStep, converged);
      ComputeNetPressure(ctx);
      nodes = ctx.Counts.NodeCount;
      if (!converged) ++unsolved;
    });
    if (!ran) {
      state.SkipWithError("the run ended at a bad pivot");
      break;
    }
  }
  state.counters["nodes"] = nodes;
  state.counters["unsolved"] = unsolved;
}
BENCHMARK(BM_MechanismOf971NodeWall)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();
