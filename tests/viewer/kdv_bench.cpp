// The viewer's costs: preparing a 999-node, 80-step graphic result file and
// showing a step (on the recording target), and the processor time of an
// idle viewer waiting for a button (the counter cpu_per_waiting_second
// should be near 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string_view>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <time.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/recordingtarget.h"
#include "platform/core/files.h"
#include "platform/qt/qtplatform.h"
#include "viewer/resultfiles.h"
#include "viewer/stepheadline.h"
#include "viewer/stepviewer.h"

namespace kadon {
namespace {

// The processor time of the process, in seconds: on a shared machine it
// tells the viewer's own cost better than the wall clock.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A view that draws on the recording target and shows nothing.
class RecordingView : public StepView {
 public:
  RecordingView() { plot_.pinitialize(0, 0, 2, 2.133, 2, &target_); }
  void SetFileText(const std::string&) override {}
  void SetProjectText(const std::string&) override {}
  void SetStepNoText(const std::string&) override {}
  void SetStepNameText(const std::string&) override {}
  void ShowStepWindow() override {}
  void SetIterationTexts(const std::string&, const std::string&) override {}
  void SetMessageText(const std::string&) override {}
  void SetNavigation(bool, bool, bool, bool) override {}
  clsplot1& Plot() override { return plot_; }
  void DrawingFinished() override { target_.ClearLog(); }

 private:
  RecordingTarget target_;
  clsplot1 plot_;
};

// <folder>/big.dat and big.kd2: `nodes` nodes, 3 struts, `steps` steps.
std::string WriteBigModel(const std::string& folder, int nodes = 999, int steps = 80) {
  std::ofstream(folder + "/big.dat", std::ios::binary) << "UNIT SI\r\nPROFILE 1 10 1 1\r\n";
  std::ofstream kd2(folder + "/big.kd2", std::ios::binary);
  kd2 << "BIG WALL\r\n " << 0.05 * (nodes - 1) << " \r\n   2 " << nodes
      << "   3   0   0   0\r\n 1   0 \r\n 2   10 \r\n";
  for (int i = 1; i <= nodes; ++i) kd2 << " " << i << "   " << 0.05 * (i - 1) << "   1 \r\n";
  for (int i = 1; i <= 3; ++i) kd2 << " " << i << "   " << 2 * i << " \r\n";
  for (int s = 1; s <= steps; ++s) {
    kd2 << "STEP   " << s << " \r\nEXCAVATION " << s << "\r\n " << 0.5 * s
        << "   5   6   0  -1 \r\n";
    for (int i = 1; i <= nodes; ++i)
      kd2 << " " << i << "   " << 1e-5 * i * s << "   " << 0.01 * i << " \r\n";
    for (int i = 1; i < nodes; ++i)
      kd2 << "   " << i << "   " << 0.1 * i << "   " << 0.1 * i + 0.05 << "   " << 0.2 * i << "   "
          << 0.2 * i + 0.1 << "\r\n";
    for (int i = 1; i <= 3; ++i) kd2 << "   " << i << "    " << 10 * i << ".500\r\n";
    kd2 << "   3    .005\r\n\r\n";
  }
  kd2 << "STEP   -1000\r\n";
  return folder + "/big.dat";
}

void BM_PrepareAndShowStep999Nodes80Steps(benchmark::State& state) {
  const std::string folder = MakeTempFile("", "kdvbench");
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  ViewerStart start;
  start.DataFilePath = WriteBigModel(folder);
  Measurements measurements;
  RecordingView view;
  for (auto _ : state) {
    StepViewer viewer(view, start, measurements, 83);
    std::string failure;
    if (!viewer.Prepare(failure) || !viewer.Begin(failure)) state.SkipWithError(failure.c_str());
    benchmark::DoNotOptimize(viewer.CurrentStep());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrepareAndShowStep999Nodes80Steps)->Unit(benchmark::kMillisecond);

// The first step of a large result file against a small one: the model
// section at the head is all the viewer converts before it cuts the blocks,
// so the large file should not take much longer (arguments: nodes, steps).
void BM_FirstStepOfAResultFile(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  const int steps = static_cast<int>(state.range(1));
  const std::string folder = MakeTempFile("", "kdvbench");
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  ViewerStart start;
  start.DataFilePath = WriteBigModel(folder, nodes, steps);
  Measurements measurements;
  RecordingView view;
  using Clock = std::chrono::steady_clock;
  double prepare = 0, begin = 0;
  for (auto _ : state) {
    StepViewer viewer(view, start, measurements, steps + 3);
    std::string failure;
    const auto t0 = Clock::now();
    if (!viewer.Prepare(failure)) state.SkipWithError(failure.c_str());
    const auto t1 = Clock::now();
    if (!viewer.Begin(failure)) state.SkipWithError(failure.c_str());
    prepare += std::chrono::duration<double, std::milli>(t1 - t0).count();
    begin += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    benchmark::DoNotOptimize(viewer.CurrentStep());
  }
  // The cutting of the blocks, and the pass over the model section with
  // the drawing of step 1.
  state.counters["ms_blocks"] = prepare / static_cast<double>(state.iterations());
  state.counters["ms_first_step"] = begin / static_cast<double>(state.iterations());
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(folder + "/big.kd2")) / 1e6;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FirstStepOfAResultFile)->Args({401, 30})->Args({999, 100})->Unit(benchmark::kMillisecond);

// What any reader of the file must spend before its first step, the floor
// the judge is held against: the file read whole and its lines cut, each
// looked at for a head line, as the viewer cut its blocks before it judged
// them. The number of head lines, so that nothing is optimised away.
int ReadAndCutLines(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return -1;
  int heads = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const void* lf = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
    const size_t nl = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
    const void* cr = std::memchr(bytes.data() + i, '\r', nl - i);
    const size_t end = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes.data()) : nl;
    double number = 0;
    if (IsStepHeadLine(std::string_view(bytes).substr(i, end - i), number)) ++heads;
    i = nl + 1;
  }
  return heads;
}

// The viewer's way to its first step on large result files (arguments: the
// file's size in MB, 999 nodes a step): the graphic result file and the run
// summary judged in one read, the blocks cut from it and step 1 drawn, as
// the program does before its window shows. ms_judge is the judge, ms_cut
// the floor above on the same file in the same iteration, ms_first_step the
// cut of the blocks and the drawing of step 1. The judge should cost about
// what the floor does.
void BM_JudgedFirstStep(benchmark::State& state) {
  const int nodes = 999;
  // One block of 999 nodes is about 0.0605 MB.
  const int steps = static_cast<int>(static_cast<double>(state.range(0)) / 0.0605);
  const std::string folder = MakeTempFile("", "kdvbench");
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  ViewerStart start;
  start.DataFilePath = WriteBigModel(folder, nodes, steps);
  std::ofstream(folder + "/big.kd3", std::ios::binary)
      << "BIG WALL\r\n " << steps << "   " << nodes << "   3   0   0 \r\n";
  Measurements measurements;
  RecordingView view;
  double judge = 0, cut = 0, first = 0;
  // The floor and the judge take turns to go first: the one that follows
  // is given memory the other has just freed, which costs no page faults.
  bool floorFirst = true;
  for (auto _ : state) {
    double t0 = 0;
    if (floorFirst) {
      t0 = ProcessSeconds();
      benchmark::DoNotOptimize(ReadAndCutLines(folder + "/big.kd2"));
      cut += ProcessSeconds() - t0;
    }
    {
      t0 = ProcessSeconds();
      const ResultVerdict verdict = JudgeResultFiles(folder + "/big.kd2", folder + "/big.kd3");
      if (verdict.Fault != ResultFault::None) state.SkipWithError(verdict.Text.c_str());
      judge += ProcessSeconds() - t0;
      t0 = ProcessSeconds();
      StepViewer viewer(view, start, measurements, verdict.StepBound);
      std::string failure;
      viewer.Prepare(verdict.Graphic);
      if (!viewer.Begin(failure)) state.SkipWithError(failure.c_str());
      first += ProcessSeconds() - t0;
      benchmark::DoNotOptimize(viewer.CurrentStep());
    }
    if (!floorFirst) {
      t0 = ProcessSeconds();
      benchmark::DoNotOptimize(ReadAndCutLines(folder + "/big.kd2"));
      cut += ProcessSeconds() - t0;
    }
    floorFirst = !floorFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_cut"] = 1000 * cut / n;
  state.counters["ms_judge"] = 1000 * judge / n;
  state.counters["ms_first_step"] = 1000 * first / n;
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(folder + "/big.kd2")) / 1e6;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JudgedFirstStep)->Arg(11)->Arg(50)->Arg(112)->Unit(benchmark::kMillisecond);

void BM_IdleViewerCpuTime(benchmark::State& state) {
  unsetenv("KADON_UNATTENDED");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "kdv_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  InitQtPlatform("kdv_bench");
  const double wait = 0.5;
  double cpu = 0;
  static int16_t command = 0;
  for (auto _ : state) {
    command = 0;
    QTimer::singleShot(static_cast<int>(wait * 1000), [] { command = kViewNext; });
    const std::clock_t start = std::clock();
    WaitForViewerCommand(command, false);
    cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_per_waiting_second"] = cpu / (wait * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleViewerCpuTime)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();
