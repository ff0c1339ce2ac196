// The start of a run on a model with a line of a million tabs before one of
// its records, beside the same model without them: the tabs are skipped in
// one pass, so the two stay within a small factor of each other.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/runner/rundriver.h"

namespace {

std::string Model(size_t tabs) {
  const std::vector<std::string> lines = {
      "PROJECT    Two layer cantilever", "UNIT  M", "", "SOIL   1   Sand",
      "           1.8      1       0       30     3000        0         30     3000", "",
      "PROFILE   1    20         1      1", "",
      std::string(tabs, '\t') + "VWALL   1    10      .01198           .000204        2.1E+07     1      1      1     0",
      "", "Division    .5", "", "STEP  1  Excavation to 3 m", "      EXCAVATION 3", "", "END"};
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

void RunStart(benchmark::State& state, size_t tabs) {
  const std::string bytes = Model(tabs);
  for (auto _ : state) {
    auto run = kadon::testing::RunDriver::FromBytes(bytes);
    benchmark::DoNotOptimize(run.Run(kadon::RunStage::ModelRead));
  }
}

void BM_PlainModel(benchmark::State& state) { RunStart(state, 0); }
void BM_MillionTabs(benchmark::State& state) { RunStart(state, 1000000); }
BENCHMARK(BM_PlainModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionTabs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
