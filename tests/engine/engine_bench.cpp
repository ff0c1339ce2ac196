// One solution of a 999-node wall on springs: assembly of the element
// stiffness, the band of the solution, reduction, substitution and the end
// forces of every element.
#include <benchmark/benchmark.h>

#include <vector>

#include "runner/engine/band.h"
#include "runner/engine/element.h"

namespace kadon {
namespace {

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

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();
