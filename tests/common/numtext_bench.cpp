// Number text and field splitting speed: the runner formats every listing
// line with FmtN, and every line of every file passes through SplitFields
// and the leading-number reader, so a million calls of each must take well
// under a second. Each benchmark runs one million calls
// per iteration; the reported time is for the million.
#include <benchmark/benchmark.h>

#include <string>

#include "common/genSub.h"
#include "common/numtext.h"

namespace {

constexpr int kCalls = 1000000;

// Values of the kind a listing holds: depths, pressures, displacements.
const double kValues[] = {0.0, 1.5, -12.375, 0.0004, 123.456, -0.05, 9.995, 2.1e7};
constexpr int kValueCount = sizeof kValues / sizeof kValues[0];

void BM_FmtN(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      benchmark::DoNotOptimize(kadon::FmtN(kValues[i % kValueCount], 6, 3));
    }
  }
}
BENCHMARK(BM_FmtN)->Unit(benchmark::kMillisecond);

void BM_StrSingle(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      benchmark::DoNotOptimize(kadon::Str(static_cast<float>(kValues[i % kValueCount])));
    }
  }
}
BENCHMARK(BM_StrSingle)->Unit(benchmark::kMillisecond);

void BM_StrDouble(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      benchmark::DoNotOptimize(kadon::Str(kValues[i % kValueCount]));
    }
  }
}
BENCHMARK(BM_StrDouble)->Unit(benchmark::kMillisecond);

void BM_LeadingNumber(benchmark::State& state) {
  const std::string texts[] = {"12.5", "-3.2E2", "0.25m", "SOIL", "1D3", "1500", ".75", "2.1E+07"};
  constexpr int n = sizeof texts / sizeof texts[0];
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      benchmark::DoNotOptimize(kadon::LeadingNumber(texts[i % n]));
    }
  }
}
BENCHMARK(BM_LeadingNumber)->Unit(benchmark::kMillisecond);

// A typical record line of the analysis input file: ten fields.
void BM_SplitFields10(benchmark::State& state) {
  kadon::InputLine = "SOIL  1  1.8  0.8  2.5  30.0  1500  2.5  32.0  2000";
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      kadon::SplitFields(10);
      benchmark::DoNotOptimize(kadon::FieldDouble[10]);
    }
  }
}
BENCHMARK(BM_SplitFields10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
