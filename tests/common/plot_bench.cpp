// Drawing speed on a picture: the step screen and the progress windows
// redraw after every step, so a full drawing must take well under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "common/clsplot1.h"
#include "platform/qt/qtdrawtarget.h"

namespace {

void DrawPicture(benchmark::State& state) {
  kadon::ImageTarget picture(1000, 800);
  kadon::clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &picture);
  p.setBlackWhite(true);
  for (auto _ : state) {
    p.Clear();
    for (int i = 0; i < 10000; ++i) {
      const double x = (i * 7) % 260, y = (i * 13) % 210;
      p.pline(x, y, 260 - x, y + 3, 1 + i % 3);
    }
    for (int i = 0; i < 500; ++i) {
      const double x = (i * 11) % 250, y = (i * 17) % 200;
      p.pFillBox(x, y, x + 8, y + 5, static_cast<kadon::Colour>(i * 2654435761u & 0xFFFFFF));
    }
    for (int i = 0; i < 1000; ++i) {
      p.pvalue(i * 0.25, (i * 23) % 240, 5 + (i * 29) % 200, 5, 2, 8 + i % 4);
    }
    benchmark::DoNotOptimize(picture.Image().constBits());
  }
}
BENCHMARK(DrawPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
