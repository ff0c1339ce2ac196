// Showing a 5 MB CP949 listing in the text page (it should take about a
// second at most), and reading its text back as CR LF text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>

#include "main/shell/mdikadon.h"
#include "main/shell/steptext.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"

namespace kadon {
namespace {

std::string MakeListing() {
  const std::string path = "/tmp/kd_textpage_bench.out";
  std::ofstream out(path, std::ios::binary);
  // "토압" in CP949, then numbers: about 80 bytes a line.
  const std::string line =
      "   12  \xC5\xE4\xBE\xD0  1.2345  -0.0012   12.345  123.456  -23.456   0.1234   5.67\r\n";
  for (size_t size = 0; size < 5u * 1024 * 1024; size += line.size()) out << line;
  return path;
}

void BM_ShowListing(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("KADON_UNATTENDED", "1", 1);
  static int argc = 1;
  static char name[] = "kd_textpage_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  InitQtPlatform("kd_textpage_bench");
  const std::string path = MakeListing();
  mdiKadon window;
  for (auto _ : state) {
    window.FileEdit(QString::fromStdString(path));
    benchmark::DoNotOptimize(window.RichText().size());
  }
}
// Opening the step page's text: the cut of an 80-step file of 30 lines a
// step, and one rebuild that renumbers the steps (each well under 50 ms).
void BM_StepTextCutAndRebuild(benchmark::State& state) {
  QString file = "PROJECT\r\n";
  for (int step = 1; step <= 80; ++step) {
    file += "STEP " + QString::number(step) + " NAME\r\n";
    for (int line = 1; line < 30; ++line) file += "EXCAVATION " + QString::number(line) + ".5\r\n";
  }
  file += "END\r\n";
  for (auto _ : state) {
    StepFileCut cut;
    CutStepFile(file, cut);
    benchmark::DoNotOptimize(RenumberSteps(cut.steps).size());
  }
}
BENCHMARK(BM_StepTextCutAndRebuild)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ShowListing)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon
BENCHMARK_MAIN();
