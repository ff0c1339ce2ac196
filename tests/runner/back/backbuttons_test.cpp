// The progress window's buttons during a back analysis by the optimizer, in
// a child process (a death test): the whole start-up of the runner on a test
// program folder, with a button pressed after the n-th drawing of pctDisp.
// The parent then reads what the child left behind.
//
// The model is a cantilever excavated in two steps, each step a group of its
// own with a measured displacement set, so that each group takes a handful
// of evaluations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "platform/core/files.h"
#include "platform/qt/qtplatform.h"
#include "runner/back/backdriver.h"
#include "runner/back/frmkdrBack.h"
#include "runner/engine/iterate.h"
#include "screen/frmkdr.h"
#include "runner/run/runmain.h"
#include "tests/runner/kdr/childrunner.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;

enum class Press { PauseThenContinue, NextGroup, End, CloseWindow };

// What the child writes down as it goes: "<event> <pctDisp drawings so far>".
void Note(const std::string& path, const std::string& event, int drawings) {
  std::ofstream(path, std::ios::app) << event << ' ' << drawings << '\n';
}

// The runner's start-up in this process, with the press after the n-th
// drawing of pctDisp.
[[noreturn]] void RunAndPress(const KdrJob& job, Press press, int n) {
  RunnerProcedures p = kdrtest::EnterRunnerChild(job);
  const std::string notes = job.InHome("notes");
  p.RunBackOptimizer = [press, n, notes](RunWindow& window, const std::string& path) {
    RunContext ctx;
    frmkdrBack w(RunCommand());
    BackProgressWindow& progress = w.ProgressWindow();
    // Every progress drawing is made, not only those at a due repaint, so
    // that the n-th drawing of pctDisp follows the n-th measured step run.
    progress.RepaintDue = [] { return true; };
    int drawings = 0;
    const auto finished = progress.DrawingFinished;
    progress.DrawingFinished = [&, finished](const std::string& picture) {
      finished(picture);
      if (picture != "pctDisp" || ++drawings != n) return;
      switch (press) {
        case Press::PauseThenContinue:
          // Both clicks arrive through the event loop: the pause at its next
          // turn, the continuation while the run waits at its pause check.
          QTimer::singleShot(0, &w, [&] {
            Note(notes, "pause", drawings);
            w.cmdStop->click();
          });
          QTimer::singleShot(300, &w, [&] {
            Note(notes, "continue", drawings);
            w.cmdConti->click();
          });
          break;
        case Press::NextGroup:
          w.cmdNext->click();
          break;
        case Press::End:
          w.cmdEnd->click();
          break;
        case Press::CloseWindow:
          w.close();
          break;
      }
    };
    const RunOutcome outcome = RunBackAnalysisOptimizer(ctx, &window, path, &progress);
    Note(notes, "end", drawings);
    return outcome;
  };
  RunnerMain(p);
  std::fflush(nullptr);
  _exit(0);
}

// The two-group cantilever with its command and measurement files.
std::string BackModel(KdrJob& job) {
  const std::string model =
      job.ModelFromFile(KADON_TEST_DATA "/runner/back/cantilever.dat", "cantilever.dat");
  kdrtest::WriteLines(job.InModel("cantilever.back"),
                      {"RES", "STE 1 2005 3 10", "CAL", "STE 2 2005 3 20", "CAL", "END"});
  kdrtest::WriteLines(job.InModel("cantilever.mea"),
                      {"# 2005 3 10", "0.8 18.97", "2 12.90", "3 8.07", "4 4.03", "5 1.51",
                       "# 2005 3 20", "0.8 102.62", "2 82.90", "3 66.25", "4 49.55", "5 33.38",
                       "5.8 21.70", "6.8 10.20", ""});
  std::filesystem::copy_file(KADON_BIN_DIR "/libminlo.so", job.InHome("libminlo.so"));
  job.Config("2", model);
  return model;
}

std::vector<std::string> Listing(const std::string& model) {
  return kdrtest::ReadLines(model.substr(0, model.size() - 4) + ".out");
}

// The group and evaluation count of each back-analysis report in the listing.
std::vector<std::pair<int, int>> Reports(const std::vector<std::string>& listing) {
  std::vector<std::pair<int, int>> reports;
  const std::regex group("^Back Analysis Group = +([0-9]+)");
  const std::regex calls("^Total Number of Dispalcement Calculation = +([0-9]+)");
  std::smatch m;
  for (const std::string& l : listing) {
    if (std::regex_search(l, m, group)) reports.emplace_back(std::stoi(m[1]), 0);
    if (std::regex_search(l, m, calls) && !reports.empty()) reports.back().second = std::stoi(m[1]);
  }
  return reports;
}

bool HasEndBlock(const std::vector<std::string>& listing) {
  for (const std::string& l : listing) {
    if (l.find("TOTAL SOLUTION TIME") != std::string::npos) return true;
  }
  return false;
}

std::map<std::string, int> Notes(const KdrJob& job) {
  std::map<std::string, int> notes;
  std::ifstream in(job.InHome("notes"));
  std::string event;
  for (int count = 0; in >> event >> count;) notes[event] = count;
  return notes;
}

TEST(BackButtons, PauseThenContinueResumesAndTheRunCompletes) {
  KdrJob job;
  const std::string model = BackModel(job);
  EXPECT_EXIT(RunAndPress(job, Press::PauseThenContinue, 3), ::testing::ExitedWithCode(0), "");
  const auto notes = Notes(job);
  ASSERT_EQ(notes.count("pause"), 1u);
  ASSERT_EQ(notes.count("continue"), 1u);
  ASSERT_EQ(notes.count("end"), 1u);
  // Paused, the run drew nothing more than the drawing it was in.
  EXPECT_LE(notes.at("continue") - notes.at("pause"), 1);
  EXPECT_GT(notes.at("end"), notes.at("continue"));
  const auto listing = Listing(model);
  const auto reports = Reports(listing);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].first, 1);
  EXPECT_EQ(reports[1].first, 2);
  EXPECT_TRUE(HasEndBlock(listing));
  EXPECT_TRUE(std::filesystem::exists(model.substr(0, model.size() - 4) + ".tot"));
  EXPECT_NE(job.ViewerRecord(), "");
}

TEST(BackButtons, NextGroupEndsTheFirstGroupAtTheNextCallAndSearchesTheSecond) {
  KdrJob job;
  const std::string model = BackModel(job);
  // Group 1 has one measured step: its n-th drawing follows the n-th call.
  EXPECT_EXIT(RunAndPress(job, Press::NextGroup, 2), ::testing::ExitedWithCode(0), "");
  const auto listing = Listing(model);
  const auto reports = Reports(listing);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], std::make_pair(1, 3)) << "one more call, then the report";
  EXPECT_EQ(reports[1].first, 2);
  // The command was used up: group 2 is not cut short at its first call.
  EXPECT_GT(reports[1].second, 3);
  EXPECT_TRUE(HasEndBlock(listing));
  EXPECT_TRUE(std::filesystem::exists(model.substr(0, model.size() - 4) + ".tot"));
}

class EndAtOnce : public ::testing::TestWithParam<Press> {};

TEST_P(EndAtOnce, LeavesTheListingFlushedWithoutTotalSummaryOrViewer) {
  KdrJob job;
  const std::string model = BackModel(job);
  // Pressed in group 2, after group 1's report went to the listing.
  int group1 = 0;
  {
    KdrJob plain;
    const std::string m = BackModel(plain);
    ASSERT_EQ(plain.Run(), 0);
    const auto reports = Reports(Listing(m));
    ASSERT_EQ(reports.size(), 2u);
    group1 = reports[0].second;
    // Its viewer starts detached: let it finish before the folder goes.
    plain.ViewerRecord();
  }
  // An earlier run's summary must not be left beside this run's partial
  // results.
  kdrtest::WriteLines(model.substr(0, model.size() - 4) + ".tot", {"an earlier summary"});
  // Group 1 draws once per call and once more in its report run.
  EXPECT_EXIT(RunAndPress(job, GetParam(), group1 + 2), ::testing::ExitedWithCode(0), "");
  const auto listing = Listing(model);
  const auto reports = Reports(listing);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::make_pair(1, group1));
  EXPECT_FALSE(HasEndBlock(listing));
  EXPECT_FALSE(std::filesystem::exists(model.substr(0, model.size() - 4) + ".tot"));
  EXPECT_EQ(job.ViewerRecord(0.5), "");
  EXPECT_EQ(Notes(job).count("end"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kdr, EndAtOnce, ::testing::Values(Press::End, Press::CloseWindow));

}  // namespace
}  // namespace kadon
