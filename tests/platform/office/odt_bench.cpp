// Writing a long report: 10,000 paragraphs and 50 tables of 21 rows.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "platform/office/wordproc.h"

namespace {

void BM_LongReport(benchmark::State& state) {
  // Qt keeps the argc and argv it is given for the application's lifetime, so both are static; the
  // application is created on the first call only and is shared by later runs.
  static int argc = 1;
  static char name[] = "odt_bench";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  char tmpl[] = "/tmp/kadon-odt-bench-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  for (auto _ : state) {
    kadon::office::Application app;
    kadon::office::Document& doc = app.Documents().Add();
    kadon::office::Selection& sel = app.GetSelection();
    sel.Font().SetName("굴림체");
    for (int i = 0; i < 10000; ++i) {
      sel.TypeText("   1.  설계 결과   line " + std::to_string(i));
      sel.TypeParagraph();
      // This is true for i = 0, 200, …, 9800, so 50 tables are added, each filled with 21 × 7 =
      // 147 cells of "12.5".
      if (i % 200 == 0) {
        doc.Tables().Add(sel.Range(), 21, 7, 1, 0);
        for (int c = 0; c < 21 * 7; ++c) {
          sel.TypeText("12.5");
          sel.MoveRight(1, 1);
        }
      }
    }
    doc.SaveAs(dir + "/bench.odt");
  }
  // This runs once, after all timed iterations.
  std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_LongReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
