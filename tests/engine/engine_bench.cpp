// The engine's costs that a back analysis repeats thousands of times.
//
// BM_BandSolutionOf999NodeWall: the numerical core alone (assembly of the
// element stiffness, band of the solution, reduction, substitution, end
// forces). BM_SolveFrame999: one whole solution through the run's tables
// (element loads, reassembly of the stiffness, band with springs and
// supports, reduction, load vector, substitution, relaxation, member
// forces, reactions, support forces). BM_IterateStep999: the iteration of
// one excavation step of a 999-node wall in sand, to convergence.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "runner/engine/band.h"
#include "runner/engine/element.h"
#include "runner/engine/frame.h"
#include "runner/engine/iterate.h"
#include "tests/engine/wallmodel.h"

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
    iterations = IterateStep(ctx, work, 1, 1.0f, converged).IterationCount;
  }
  state.counters["iterations"] = iterations;
}
BENCHMARK(BM_IterateStep999);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();
