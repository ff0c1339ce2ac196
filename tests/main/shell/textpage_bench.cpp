// Showing a 5 MB CP949 listing in the text page (it should take about a
// second at most), and reading its text back as CR LF text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>

#include "main/shell/mdikadon.h"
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
BENCHMARK(BM_ShowListing)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon
BENCHMARK_MAIN();
