// The model parse on long soil tables. Every soil's lines are told apart by
// the soil's own line and the two table lines after it, so the parse grows
// with the table's length: the time per soil must be the same for 2,000
// and 20,000 soils. The tables are the hard case for that rule: every soil
// named with a number ("K 풍화암 N 5") or, as a boring log names it, with
// its depths and N value ("K 풍화토 6.0 ~ 11.0 m, N 30/30"), and left for
// later, so that each name line stands where the soil before it has its
// values, with nothing, a note or an empty line in their place (an empty
// line is a note only when a row of the table follows it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/modelparse.h"

namespace {

// In place of a soil's values: nothing, a note or an empty line.
enum Between { kNothing, kNote, kEmptyLine };

std::vector<std::string> SoilsLeftForLater(int soils, Between between, bool boringLog) {
  const std::string name = boringLog ? "   풍화토 6.0 ~ 11.0 m, N 30/30" : "   풍화암 N 5";
  std::vector<std::string> lines = {"PROJECT    긴 지층표 (long soil table)", "SOIL   1" + name};
  for (int k = 2; k <= soils; ++k) {
    if (between == kNote) lines.emplace_back("* values to follow after the lab tests");
    if (between == kEmptyLine) lines.emplace_back();
    lines.push_back("       " + std::to_string(k) + name);
  }
  for (const char* line : {"PROFILE   1   4   1   1", "VWALL   1   16   .02   .0004   2.1E+07   1.5   .4   .4   0",
                           "STEP  1  cut to 2 m", "      EXCAVATION 2", "END"}) {
    lines.emplace_back(line);
  }
  return lines;
}

void BM_ParseSoilsLeftForLater(benchmark::State& state) {
  const int soils = static_cast<int>(state.range(0));
  const std::vector<std::string> lines =
      SoilsLeftForLater(soils, static_cast<Between>(state.range(1)), state.range(2) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kadon::ParseModelLines(lines));
  }
  // The figure to compare between the two lengths.
  state.counters["per_soil"] =
      benchmark::Counter(static_cast<double>(soils), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseSoilsLeftForLater)
    ->ArgsProduct({{2000, 20000}, {kNothing, kNote, kEmptyLine}, {0, 1}})
    ->ArgNames({"soils", "between", "boring_log"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
