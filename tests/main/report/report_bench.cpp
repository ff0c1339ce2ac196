// A design output file of 5,000 lines with a few tables becomes a report.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "main/report/designreport.h"
#include "platform/core/textfile.h"

namespace {

// The loop times RunDesignReport alone; the design output file is written once before it, and each
// report's result is thrown away.
void BM_Report(benchmark::State& state) {
  setenv("KADON_UNATTENDED", "1", 1);
  char tmpl[] = "/tmp/kadon-report-bench-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i) {
    // i % 1000 == 0 puts a table at i = 0, 1000, 2000, 3000 and 4000. Each table is 25 lines: a
    // heading, three rules, 20 rows and a blank. That gives 5,000 text lines plus 5 × 25 = 125
    // table lines.
    if (i % 1000 == 0) {
      lines.push_back("[8] 앵커 소요장 집계");
      for (int k = 0; k < 3; ++k) lines.push_back("----");
      for (int r = 1; r <= 20; ++r) lines.push_back(std::to_string(r) + " 4 7.5 8 15.5 40 48");
      lines.push_back("");
    }
    lines.push_back("  설계 결과  line " + std::to_string(i) + "   M = 12.5 t.m");
  }
  kadon::WriteAllLinesAtomic(dir + "/m.dsn", lines);
  for (auto _ : state) kadon::RunDesignReport(dir + "/m.dat");
  // The temporary folder goes once timing ends. A mkdtemp name has no quote in it, so the single
  // quotes keep the path whole for the shell.
  std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
