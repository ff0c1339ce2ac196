// Run mode 2 on whole models, without a window: a back analysis without
// groups reproduces the analysis run in its final run, leaves the
// first-run copies and the optimizer trace of one line.
#include "runner/back/backdriver.h"

#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "common/genSub.h"
#include "common/recordingtarget.h"
#include "platform/core/ui.h"
#include "runner/back/screenpBack.h"
#include "runner/run/runanalysis.h"
#include "tests/runner/rundriver.h"
#include "tests/runner/run/runtest.h"

namespace kadon::testing {
namespace {

void WriteFile(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Cp949Text(lines);
}

// The wall's displacements at the end of an analysis run (run mode 1) of
// the model; empty when the run was refused.
std::vector<float> ForwardDisplacements(const std::string& inputPath) {
  std::vector<float> disp;
  RunContext ctx;
  RunOptions o;
  o.Finished = [&disp](const RunContext& c) {
    for (int i = 1; i <= c.Counts.NodeCount; ++i) disp.push_back(c.WallNodes[static_cast<size_t>(i)].Disp);
  };
  if (RunAnalysisOn(ctx, nullptr, inputPath, o).Refused) disp.clear();
  return disp;
}

// The back analysis's final run leaves the wall where the analysis run did.
void ExpectSameDisplacements(const RunContext& ctx, const std::vector<float>& forward) {
  ASSERT_EQ(static_cast<size_t>(ctx.Counts.NodeCount), forward.size());
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    EXPECT_NEAR(ctx.WallNodes[static_cast<size_t>(i)].Disp, forward[static_cast<size_t>(i - 1)], 1e-5)
        << i;
  }
}

// The text without its last CR LF line.
std::string WithoutLastLine(const std::string& text) {
  if (text.size() < 2) return text;
  const size_t end = text.rfind("\r\n", text.size() - 3);
  return end == std::string::npos ? std::string() : text.substr(0, end + 2);
}

TEST(BackDriver, NoGroupReproducesTheAnalysisRun) {
  RunDriver forward = RunDriver::FromFixture("back/replay-cantilever.dat");
  RunDriver back = RunDriver::FromFixture("back/replay-cantilever.dat");
  setenv("KADON_MSGLOG", (back.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  const std::vector<float> forwardDisp = ForwardDisplacements(forward.InputPath());
  ASSERT_FALSE(forwardDisp.empty()) << "the analysis run was refused";
  const std::string base = StripExtension(back.InputPath());
  WriteFile(base + ".back", {"RES", "END", ""});
  WriteFile(base + ".mea", {""});
  RunContext ctx;
  {
    InFolder here(back.Folder());
    ASSERT_FALSE(RunBackAnalysisOptimizer(ctx, nullptr, back.InputPath()).Refused);
  }
  ExpectSameDisplacements(ctx, forwardDisp);
  EXPECT_EQ(ReadBytes(back.Folder() + "/minlo.txt"), "BACK \r\n");
  for (const char* ext : {".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp", ".stepsav"}) {
    EXPECT_TRUE(std::filesystem::exists(base + ext)) << ext;
  }
  EXPECT_EQ(ReadBytes(base + ".fkd1"), "");
  // The final run's graphic result holds the steps; the first-run copy
  // only the header.
  EXPECT_GT(ReadBytes(base + ".kd2").size(), ReadBytes(base + ".fkd2").size());
  EXPECT_TRUE(back.MessageLog().empty());
}

// Run mode 3 without groups: the same final run, but the initial run runs
// at the model's output level (output 0 here), so the first-run copies hold
// its results, and the trace file keeps what an earlier run wrote.
TEST(BackDriver, GeneticAlgorithmWithoutGroups) {
  RunDriver forward = RunDriver::FromFixture("back/replay-cantilever.dat");
  RunDriver back = RunDriver::FromFixture("back/replay-cantilever.dat");
  setenv("KADON_MSGLOG", (back.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  const std::vector<float> forwardDisp = ForwardDisplacements(forward.InputPath());
  ASSERT_FALSE(forwardDisp.empty()) << "the analysis run was refused";
  const std::string base = StripExtension(back.InputPath());
  WriteFile(base + ".back", {"RES", "END", ""});
  WriteFile(base + ".mea", {""});
  WriteFile(base + ".dbg", {"an earlier run's trace"});
  RunContext ctx;
  int method = 0;
  {
    InFolder here(back.Folder());
    ASSERT_FALSE(RunBackAnalysisGa(ctx, nullptr, back.InputPath(), method).Refused);
  }
  ExpectSameDisplacements(ctx, forwardDisp);
  EXPECT_EQ(method, 0);  // no group: the search never started
  EXPECT_EQ(ReadBytes(back.Folder() + "/minlo.txt"), "BACK \r\n");
  EXPECT_EQ(ReadBytes(base + ".dbg").rfind("an earlier run's trace\r\n", 0), 0u);
  EXPECT_EQ(ReadBytes(base + ".fdbg").rfind("an earlier run's trace\r\n", 0), 0u);
  // The initial run wrote the step blocks of the analysis run (without the
  // end lines) and its extremes records; the final run's file starts anew.
  const std::string forwardBase = StripExtension(forward.InputPath());
  const std::string analysed = ReadBytes(forwardBase + ".kd2");
  const std::string first = ReadBytes(base + ".fkd2");
  const std::string final = ReadBytes(base + ".kd2");
  EXPECT_EQ(first, WithoutLastLine(analysed));
  EXPECT_EQ(first.substr(0, first.find("\r\n")), final.substr(0, final.find("\r\n")));
  EXPECT_LT(final.find("\r\n"), final.size());
  const std::string extremes = ReadBytes(base + ".fkd1");
  EXPECT_NE(extremes, "");
  EXPECT_EQ(extremes, WithoutLastLine(ReadBytes(forwardBase + ".kd1")));
  // The listing copy holds the set-up's pages and the initial run's steps;
  // the listing itself the set-up's pages and the final run.
  EXPECT_GT(ReadBytes(base + ".fout").size(), ReadBytes(base + ".temp").size());
  EXPECT_TRUE(back.MessageLog().empty());
}

// A group of more than 50 design variables (29 profile layers within its
// reach and 22 struts in service) is not searched by the genetic algorithm:
// one box, its steps run once with the report, and the run goes on to the
// final run.
TEST(BackDriver, GeneticAlgorithmSkipsARefusedGroup) {
  std::vector<std::string> lines = {"SOIL   1   Sand",
                                    "           1.8      1       0       30     3000        0         30     3000",
                                    ""};
  for (int k = 1; k <= 29; ++k) {
    lines.push_back((k == 1 ? "PROFILE " : "        ") + std::to_string(k) + "    " +
                    std::to_string(0.5 * k) + "    1    1");
  }
  lines.insert(lines.end(), {"", "VWALL   1    20      .01198           .000204        2.1E+07     1      1      1     0",
                             ""});
  for (int k = 1; k <= 22; ++k) {
    lines.push_back((k == 1 ? "STRUT   " : "        ") + std::to_string(k) + "    " +
                    std::to_string(0.5 * k) + "     .01198           12             3       0      0       0       0");
  }
  lines.insert(lines.end(), {"", "Division    .5", "Output      0", "", "STEP  1", "      EXCAVATION 11.5"});
  for (int k = 1; k <= 22; ++k) lines.push_back("      CONSTRUCTION STRUT " + std::to_string(k));
  lines.insert(lines.end(), {"", "STEP  2", "      EXCAVATION 12.5", "", "END"});
  RunDriver d = RunDriver::FromLines(lines);
  setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  const std::string base = StripExtension(d.InputPath());
  WriteFile(base + ".back", {"RES", "STE 1", "CAL", "STE 2", "CAL", "END", ""});
  WriteFile(base + ".mea", {""});
  RunContext ctx;
  int method = 0;
  RunOutcome outcome;
  {
    InFolder here(d.Folder());
    outcome = RunBackAnalysisGa(ctx, nullptr, d.InputPath(), method);
    ASSERT_FALSE(outcome.Refused);
  }
  const auto log = d.MessageLog();
  ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
  EXPECT_NE(log[0].find("Back analysis group 2: 51 design variables, at most 50 can be fitted"),
            std::string::npos);
  // The run summary counts it.
  EXPECT_EQ(std::count_if(outcome.Warnings.begin(), outcome.Warnings.end(),
                          [](const std::string& w) {
                            return w.find("Back analysis group 2: 51 design variables") != std::string::npos;
                          }),
            1);
  // Group 1 (29 layers, no measurement) ended after one evaluation; group 2
  // ran once, with its report and no evaluation.
  std::vector<std::string> listing;
  ReadAllLines(base + ".out", listing);
  std::vector<std::string> counts;
  for (const std::string& l : listing) {
    if (l.rfind("Total Number of Dispalcement Calculation", 0) == 0) counts.push_back(l);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"Total Number of Dispalcement Calculation =    1",
                                              "Total Number of Dispalcement Calculation =    0"}));
  EXPECT_EQ(method, 9);  // set by the search of group 1
}

// The snapshot file is read back for the final run. One that has gone
// since it was written refuses the run: a final run from a model state
// that is not the model as read must not look like a finished analysis.
TEST(BackDriver, SnapshotFileGoneBeforeTheFinalRunRefusesTheRun) {
  RunDriver d = RunDriver::FromFixture("back/replay-cantilever.dat");
  setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  const std::string base = StripExtension(d.InputPath());
  WriteFile(base + ".back", {"RES", "END", ""});
  WriteFile(base + ".mea", {""});
  // The step-result window comes back for the final run: the snapshot
  // file is removed just then.
  struct RemovesSnapshot : kdrtest::WindowStandIn {
    void HideRun() override { hidden = true; }
    void ShowRun() override {
      ++shown;
      if (hidden) std::filesystem::remove(path);
    }
    bool hidden = false;
    std::string path;
  } window;
  window.path = base + ".stepsav";
  RunContext ctx;
  {
    InFolder here(d.Folder());
    EXPECT_TRUE(RunBackAnalysisOptimizer(ctx, &window, d.InputPath()).Refused);
  }
  const std::string text = "SNAPSHOT FILE " + base + ".stepsav CANNOT BE READ";
  const auto log = d.MessageLog();
  ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
  EXPECT_NE(log[0].find(text), std::string::npos);
  std::vector<std::string> listing;
  ReadAllLines(base + ".out", listing);
  EXPECT_NE(std::find(listing.begin(), listing.end(), " ***** ERROR IN " + text), listing.end());
  for (const std::string& l : listing) EXPECT_EQ(l.find("TOTAL SOLUTION TIME"), std::string::npos);
}

TEST(BackDriver, ModelBeyondTheTablesIsRefused) {
  std::vector<std::string> lines = {"SOIL   1   Sand",
                                    "           1.8      1       0       30     3000        0         30     3000",
                                    "", "PROFILE   1    20        1      1", "",
                                    "VWALL   1    10      .01198           .000204        2.1E+07     1      1      1     0",
                                    ""};
  for (int s = 1; s <= 60; ++s) {
    lines.push_back("STEP " + std::to_string(s));
    lines.push_back("  EXCAVATION " + std::to_string(0.1 * s));
  }
  lines.push_back("END");
  RunDriver d = RunDriver::FromLines(lines);
  setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  RunContext ctx;
  InFolder here(d.Folder());
  EXPECT_TRUE(RunBackAnalysisOptimizer(ctx, nullptr, d.InputPath()).Refused);
  const auto log = d.MessageLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("BACK ANALYSIS: AT MOST 59 STEPS, 29 PROFILE LAYERS AND 30 SUPPORTS "
                        "(THIS MODEL: 60, 1, 0)"),
            std::string::npos);
}

// The step-result window and the progress window of one run, writing what
// they are asked to do into one log.
struct ShownWindows : kdrtest::WindowStandIn {
  ShownWindows() {
    disp.pinitialize(0, 0, 1, 1, 2, &dispPicture);
    obj.pinitialize(0, 0, 1, 1, 2, &objPicture);
    progress.Disp = &disp;
    progress.Obj = &obj;
    progress.DrawingFinished = [this](const std::string& picture) { Log("drawn " + picture); };
    progress.SetVisible = [this](bool visible) {
      Log(visible ? "show frmkdrBack" : "hide frmkdrBack");
    };
  }
  void ShowRun() override { Log("show frmkdr"); }
  void HideRun() override { Log("hide frmkdr"); }
  void DrawingFinished() override { Log("step screen"); }
  // Repeats of one entry are logged once.
  void Log(const std::string& entry) {
    if (log.empty() || log.back() != entry) log.push_back(entry);
  }
  RecordingTarget dispPicture;
  RecordingTarget objPicture;
  clsplot1 disp;
  clsplot1 obj;
  BackProgressWindow progress;
  std::vector<std::string> log;
};

// The small fixture measured at both of its steps, one group each, with
// the message log in its folder.
RunDriver TwoGroupBackAnalysis() {
  RunDriver d = RunDriver::FromFixture("../kdr/small.dat");
  setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  setenv("KADON_HOME", KADON_BIN_DIR, 1);
  ResetUiServiceForTesting();
  const std::string base = StripExtension(d.InputPath());
  WriteFile(base + ".back", {"RES", "STE 1 2005 3 10", "CAL", "STE 2 2005 3 20", "CAL", "END", ""});
  WriteFile(base + ".mea", {"# 2005 3 10", "0 1", "1 0.8", "# 2005 3 20", "0 2", "1 1.6", ""});
  return d;
}

// The progress window is loaded hidden, shown only while the groups are
// searched (the step-result window hidden meanwhile), and hidden again for
// the final run, which the step-result window shows.
TEST(BackDriver, ProgressWindowIsShownOnlyForTheGroups) {
  RunDriver d = TwoGroupBackAnalysis();
  ShownWindows windows;
  RunContext ctx;
  {
    InFolder here(d.Folder());
    ASSERT_FALSE(RunBackAnalysisOptimizer(ctx, &windows, d.InputPath(), &windows.progress).Refused);
  }
  const std::vector<std::string> expected = {
      "show frmkdr",     "show frmkdrBack", "hide frmkdrBack", "step screen", "show frmkdrBack",
      "hide frmkdr",     "drawn pctObj",    "drawn pctDisp",   "hide frmkdrBack", "show frmkdr",
      "step screen"};
  std::vector<std::string> log;
  // Within the group loop the two pictures take turns; once each is enough.
  for (const std::string& e : windows.log) {
    if ((e == "drawn pctObj" || e == "drawn pctDisp") &&
        std::find(log.begin(), log.end(), e) != log.end() && log.back().rfind("drawn", 0) == 0) {
      continue;
    }
    log.push_back(e);
  }
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(d.MessageLog().empty());
}

// The step-result window, hidden while the groups are searched, is given
// no text meanwhile: no step number or name and no iteration of the
// thousands of re-run steps. Shown again, it shows the step and iteration
// the search ended with before the final run goes on.
TEST(BackDriver, HiddenStepResultWindowGetsNoTextsAndShowsTheStateWhenShown) {
  RunDriver d = TwoGroupBackAnalysis();
  struct Texts : ShownWindows {
    void HideRun() override {
      ShownWindows::HideRun();
      hidden = true;
    }
    void ShowRun() override {
      ShownWindows::ShowRun();
      if (hidden) atShow = {steps.size(), iterations.size()};
      hidden = false;
    }
    void SetStepNoText(const std::string& t) override {
      ShownWindows::SetStepNoText(t);
      if (hidden) ++whileHidden;
    }
    void SetIterationTexts(const std::string& i, const std::string& e) override {
      ShownWindows::SetIterationTexts(i, e);
      if (hidden) ++whileHidden;
    }
    bool hidden = false;
    int whileHidden = 0;
    std::pair<size_t, size_t> atShow;
  } windows;
  RunContext ctx;
  {
    InFolder here(d.Folder());
    ASSERT_FALSE(RunBackAnalysisOptimizer(ctx, &windows, d.InputPath(), &windows.progress).Refused);
  }
  EXPECT_EQ(windows.whileHidden, 0);
  // Shown again: the last step of the last group (step 2) at once, then
  // the final run's steps from step 1.
  ASSERT_GE(windows.steps.size(), windows.atShow.first + 3);
  EXPECT_EQ(windows.steps[windows.atShow.first], "2");
  EXPECT_EQ(windows.steps[windows.atShow.first + 1], "1");
  ASSERT_GT(windows.iterations.size(), windows.atShow.second);
  EXPECT_EQ(windows.iterations[windows.atShow.second].find("0 "), std::string::npos)
      << "a real iteration: " << windows.iterations[windows.atShow.second];
}

// What each group's search leaves in the progress window: its texts and
// what each picture shows (its drawing since it was last cleared), taken
// when the search of the group ends.
std::vector<std::vector<std::string>> LastPictureOfEachGroup(bool repaintDue) {
  RunDriver d = TwoGroupBackAnalysis();
  ShownWindows windows;
  std::map<int, std::string> texts;
  std::vector<std::vector<std::string>> pictures;
  windows.progress.SetText = [&texts, &d](const BackStatus& t, int which) {
    std::string text = which == 1 ? t.Project : which == 2 ? t.Progress : t.Design;
    // The runs are in folders of their own.
    if (const size_t at = text.find(d.Folder()); at != std::string::npos) {
      text.replace(at, d.Folder().size(), "<folder>");
    }
    texts[which] = text;
  };
  windows.progress.RepaintDue = [repaintDue] { return repaintDue; };
  windows.progress.Flush = [&] {
    std::vector<std::string> shown = {texts[1], texts[2], texts[3]};
    for (const RecordingTarget* t : {&windows.objPicture, &windows.dispPicture}) {
      const auto& log = t->Log();
      auto from = std::find(log.rbegin(), log.rend(), "Cls");
      shown.insert(shown.end(), from.base(), log.end());
      shown.push_back("--");
    }
    pictures.push_back(shown);
  };
  RunContext ctx;
  InFolder here(d.Folder());
  EXPECT_FALSE(RunBackAnalysisOptimizer(ctx, &windows, d.InputPath(), &windows.progress).Refused);
  return pictures;
}

// Between repaints the progress window only records; the last picture and
// the texts of every group are those of a window that draws every time.
TEST(BackDriver, ProgressWindowDrawingOnlyAtRepaintsEndsEachGroupWithTheSamePicture) {
  const auto always = LastPictureOfEachGroup(true);
  const auto never = LastPictureOfEachGroup(false);
  ASSERT_EQ(always.size(), 2u);
  EXPECT_GT(always[0].size(), 20u);
  EXPECT_EQ(never, always);
}

// Each group's search ends by handing on what the progress window's
// throttle left unhandled, after the group's last drawing: the last state
// of every group shows.
TEST(BackDriver, EachGroupEndsByShowingItsLastDrawing) {
  RunDriver d = TwoGroupBackAnalysis();
  ShownWindows windows;
  windows.progress.Flush = [&windows] { windows.Log("flush frmkdrBack"); };
  RunContext ctx;
  {
    InFolder here(d.Folder());
    ASSERT_FALSE(RunBackAnalysisOptimizer(ctx, &windows, d.InputPath(), &windows.progress).Refused);
  }
  std::vector<size_t> flushes;
  for (size_t i = 0; i < windows.log.size(); ++i) {
    if (windows.log[i] == "flush frmkdrBack") flushes.push_back(i);
  }
  ASSERT_EQ(flushes.size(), 2u) << "one flush per group";
  for (size_t i : flushes) {
    ASSERT_GT(i, 0u);
    EXPECT_EQ(windows.log[i - 1].rfind("drawn", 0), 0u) << windows.log[i - 1];
  }
  // Nothing is drawn after the last flush before the window is hidden.
  ASSERT_LT(flushes.back() + 1, windows.log.size());
  EXPECT_EQ(windows.log[flushes.back() + 1], "hide frmkdrBack");
}

}  // namespace
}  // namespace kadon::testing
