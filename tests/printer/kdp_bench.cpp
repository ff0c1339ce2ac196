// Speed of the print program's drawing: one landscape page of a 999-node
// step on a picture, and a preview's zoom change on a 999-node, 80-step
// file, which re-reads the whole file and redraws the page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/genSub.h"
#include "platform/core/gccwarnings.h"
#include "platform/qt/qtdrawtarget.h"
#include "printer/pagedraw.h"
#include "printer/pages.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"
#include "tests/support/testutil.h"

namespace {

using namespace kadon;
using namespace kadon::kdp;

// The same node count is used for the in-memory step and for the written file.
constexpr int kNodes = 999;

// The counts are set before SizeTables, and every table is filled from index 1. Node i lies at
// depth 0.02*(i-1), so node 999 is at 19.96. Nodes 1, 6, 11 and so on get 1.0 as their third
// value.
ResultSet LargeStep() {
  ResultSet r;
  r.ProfileCount = 5;
  r.NodeCount = kNodes;
  r.StrutCount = 10;
  r.AnchorCount = 5;
  r.SizeTables();
  for (int i = 1; i <= 5; ++i) r.ProfileTable[static_cast<size_t>(i)] = 4.0f * (i - 1);
  for (int i = 1; i <= kNodes; ++i) {
    const float d = 0.02f * (i - 1);
    r.NodeTable[static_cast<size_t>(i)] = {d, 0.001f * std::sin(d), i % 5 == 1 ? 1.0f : 0.0f};
    r.NodePressureTable[static_cast<size_t>(i)] = 10 * d;
  }
  // There is one element between each pair of adjacent nodes, so 998 elements in all.
  for (int i = 1; i < kNodes; ++i) r.ElementTable[static_cast<size_t>(i)] = {std::sin(i * 0.01f), std::sin(i * 0.01f), std::cos(i * 0.01f), std::cos(i * 0.01f)};
  for (int i = 1; i <= 10; ++i) r.StrutTable[static_cast<size_t>(i)] = {1.5f * i, 1, 100.0f + i};
  for (int i = 1; i <= 5; ++i) r.AnchorTable[static_cast<size_t>(i)] = {2.0f * i, 20, 1, 50};
  r.WaterLevels[1] = {5, 8};
  r.StepDepth = 10;
  r.MaxPressure = 200;
  r.MaxDisplacement = 1;
  r.MaxShear = 1;
  r.MaxMoment = 1;
  return r;
}

void LandscapePage(benchmark::State& state) {
  // All print globals and a one-entry step table, selected with -1, are set once, outside the
  // timed loop.
  ImageTarget picture(1600, 1130);
  clsplot1 plot;
  plot.pinitialize(0, 0, 1.5, 1.5, 2, &picture);
  plot.GetPrinterMode1(true);
  PrintRange = 1;
  PageOrientation = 2;
  PrintingToPrinter = false;
  StepTableCount = 1;
  StepTable[1] = {1, 1, "EXCAVATION ", -1};
  const ResultSet r = LargeStep();
  for (auto _ : state) {
    DrawLandscapePage(r, plot, 1);
    // The image bits are passed to DoNotOptimize so the drawing cannot be discarded as unused.
    benchmark::DoNotOptimize(picture.Image().constBits());
  }
}
BENCHMARK(LandscapePage)->Unit(benchmark::kMillisecond);

// The graphic result file of 80 steps of the large step.
std::string WriteLargeFile(const std::string& folder) {
  // The header holds a title, the depth 19.96 (the last node, 0.02*998), and the counts 5, 999, 10
  // and 5, matching LargeStep.
  std::string text = "LARGE WALL\r\n 19.96 \r\n   5   999   10   5   0   0\r\n";
  for (int i = 1; i <= 5; ++i) text += " " + std::to_string(i) + "   " + std::to_string(4 * (i - 1)) + " \r\n";
  for (int i = 1; i <= kNodes; ++i)
    text += " " + std::to_string(i) + "   " + FmtN(0.02 * (i - 1), 1, 2) + "   " + (i % 5 == 1 ? "1" : "0") + " \r\n";
  for (int i = 1; i <= 10; ++i) text += " " + std::to_string(i) + "   " + FmtN(1.5 * i, 1, 1) + " \r\n";
  for (int i = 1; i <= 5; ++i) text += " " + std::to_string(i) + "   " + std::to_string(2 * i) + "   20 \r\n";
  // Each of the 80 blocks has a step line, a title, a line of values, 999 node lines, 998 element
  // lines, 15 support lines and a "3 .005" line, followed by a blank line.
  for (int s = 1; s <= 80; ++s) {
    text += "STEP   " + std::to_string(s) + "\r\nSTAGE " + std::to_string(s) + "\r\n 10   5   8   0  -1 \r\n";
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    for (int i = 1; i <= kNodes; ++i)
      text += " " + std::to_string(i) + "   " + FmtN(0.0001 * s * std::sin(i * 0.01), 1, 6) + "   " + FmtN(0.2 * i, 1, 2) + " \r\n";
    KADON_GCC12_RESTRICT_ON
    for (int i = 1; i < kNodes; ++i) text += "   " + std::to_string(i) + "   1.5  -1.5   2.5  -2.5 \r\n";
    for (int i = 1; i <= 15; ++i) text += "   " + std::to_string(i <= 10 ? i : i - 10) + "    100.5\r\n";
    text += "   3    .005\r\n\r\n";
  }
  // A step line with a negative number follows the last block.
  text += "STEP   -1000\r\n";
  const std::string dat = folder + "/large.dat";
  // The kd2 file shares the dat file's folder and stem. PreviewZoomChange reads it through
  // GraphicResultPath after naming large.dat as the data path.
  kadon::test::WriteBytes(dat, "PROJECT LARGE\r\nEND\r\n");
  kadon::test::WriteBytes(folder + "/large.kd2", text);
  return dat;
}

void PreviewZoomChange(benchmark::State& state) {
  kadon::test::ScratchDir dir;
  PrintSettings.DataFilePath = WriteLargeFile(dir.path());
  std::string failure;
  BuildStepTable(GraphicResultPath(), failure);
  // Every step is cleared and then only step 40 is selected, so each iteration draws one page from
  // the middle of the file.
  for (int k = 1; k <= StepTableCount; ++k) StepTable[static_cast<size_t>(k)].Selected = 0;
  StepTable[40].Selected = -1;
  ImageTarget picture(1600, 1130);
  clsplot1 plot;
  PrintRange = 1;
  PageOrientation = 2;
  PrintingToPrinter = false;
  for (auto _ : state) {
    // As a zoom change: set up the surface, read the file from its start,
    // draw the chosen step's page.
    plot.pinitialize(3, 2.3, 2, 2, 2, &picture);
    // Each iteration opens a fresh ResultSet from the start of the file. It closes SharedInput
    // afterwards so that the next iteration can reopen it.
    ResultSet r;
    OpenResultSet(r);
    PrintSelectedSteps(r, plot);
    SharedInput.Close();
    benchmark::DoNotOptimize(picture.Image().constBits());
  }
}
BENCHMARK(PreviewZoomChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt runs offscreen unless the environment chooses otherwise. The QApplication exists before any
  // benchmark draws.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt sees only the program name, while benchmark::Initialize receives the full argc and argv to
  // parse its own flags.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
