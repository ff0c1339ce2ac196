// The runner's start-up: the configuration file, the run-mode dispatch and
// the order of the end (summary, viewer, exit status), with stand-ins for
// the run, the summary and the viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "runner/run/runanalysis.h"
#include "runner/run/runmain.h"
#include "tests/runner/run/runtest.h"

namespace kadon {
namespace {

using kdrtest::Folder;
using kdrtest::WindowStandIn;
using kdrtest::WriteLines;

TEST(RunMode, DispatchTable) {
  struct Case {
    const char* line6;
    RunMode want;
  };
  const Case cases[] = {
      {"1", RunMode::Analysis},       {"1.0", RunMode::Analysis},
      {"0", RunMode::Analysis},       {"2  0", RunMode::BackOptimizer},
      {"3", RunMode::BackGenetic},    {"9", RunMode::NoRun},
      {"1.5", RunMode::NoRun},        {"", RunMode::ConfigError},
      {"abc", RunMode::ConfigError},  {"1abc", RunMode::ConfigError},
  };
  for (const Case& c : cases) {
    Folder f;
    WriteLines(f / "kadon.cfg", {"Notepad.exe", "M.exe", "", "", "", c.line6, "인쇄   0      0",
                                 "확대   1      1", "/models/wall.dat"});
    RunnerConfig config;
    ASSERT_TRUE(ReadRunnerConfig(f / "kadon.cfg", config)) << c.line6;
    EXPECT_EQ(RunModeOf(config.RunModeText), c.want) << '"' << c.line6 << '"';
  }
}

TEST(RunnerConfig, NineLinesAreEnoughAndLineNineIsTakenWhole) {
  Folder f;
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::string path;
  };
  const std::string eight = "a\r\nb\r\n\r\n\r\n\r\n1\r\nx 0 0\r\ny 1 1\r\n";
  const std::vector<Case> cases = {
      {"eight lines", eight, false, ""},
      {"nine lines", eight + "/m/my site/wall.dat\r\n", true, "/m/my site/wall.dat"},
      {"a tenth line is never read", eight + "/m/wall.dat\r\n\xff\xfe garbage", true,
       "/m/wall.dat"},
      {"no end on line nine", eight + " /m/wall.dat ", true, " /m/wall.dat "},
      {"LF ends", "a\nb\n\n\n\n1\nx\ny\n/m/w.dat\n", true, "/m/w.dat"},
      {"CR ends", "a\rb\r\r\r\r1\rx\ry\r/m/w.dat\r", true, "/m/w.dat"},
      {"empty file", "", false, ""},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(f / "kadon.cfg", std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    RunnerConfig config;
    EXPECT_EQ(ReadRunnerConfig(f / "kadon.cfg", config), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(config.InputFilePath, c.path) << c.name;
    }
  }
  RunnerConfig config;
  EXPECT_FALSE(ReadRunnerConfig(f / "missing.cfg", config));
}

struct ProgramEnded {
  int status;
};

// The stand-in window, whose last message text outlives it.
class MessageRecordingWindow : public WindowStandIn {
public:
  explicit MessageRecordingWindow(std::string& sink) : sink_(sink) {}
  void SetMessageText(const std::string& t) override { sink_ = t; }
  void AppendMessageText(const std::string& t) override { sink_ += t; }

private:
  std::string& sink_;
};

// RunnerMain with stand-ins; records the order of what it does.
struct MainRun {
  Folder home;
  std::vector<std::string> events;
  bool refuse = false;
  bool summaryFails = false;
  // What the stand-in run reports for the summary.
  std::vector<std::string> warnings;
  std::vector<int> notConverged;
  // Lines of the message log when the viewer started.
  size_t logLinesAtViewer = 0;
  // What the stand-in run does to the files, before it reports.
  std::function<void()> duringRun;
  // The window's last message text.
  std::string windowMessages;

  int Run(const std::string& line6, bool writeConfig = true, int lines = 9) {
    setenv("KADON_HOME", home.Path().c_str(), 1);
    if (writeConfig) {
      std::vector<std::string> cfg = {"Notepad.exe", "M.exe", "", "", "", line6, "인쇄   0   0",
                                      "확대   1   1", home / "wall.dat"};
      cfg.resize(static_cast<size_t>(lines));
      WriteLines(home / "kadon.cfg", cfg);
    }
    RunnerProcedures p;
    p.LoadWindow = [this] {
      events.push_back("load");
      return std::make_unique<MessageRecordingWindow>(windowMessages);
    };
    auto run = [this](const char* name) {
      return [this, name](RunWindow&, const std::string& path) {
        events.push_back(std::string(name) + " " + path);
        if (duringRun) duringRun();
        RunOutcome outcome{refuse, "M"};
        outcome.Warnings = warnings;
        outcome.NotConvergedSteps = notConverged;
        outcome.MessageText = "\r\nthe run's own messages";
        return outcome;
      };
    };
    p.RunAnalysis = run("analysis");
    p.RunBackOptimizer = run("optimizer");
    p.RunBackGenetic = run("genetic");
    p.WriteTotalSummary = [this](const std::string&, const std::string&) {
      events.push_back("summary");
      return !summaryFails;
    };
    p.StartViewer = [this] {
      events.push_back("viewer");
      logLinesAtViewer = home.MessageLog().size();
    };
    SetEndProgramHookForTesting([](int status) { throw ProgramEnded{status}; });
    int status = -1;
    try {
      RunnerMain(p);
    } catch (const ProgramEnded& e) {
      status = e.status;
    }
    SetEndProgramHookForTesting({});
    unsetenv("KADON_HOME");
    return status;
  }
};

TEST(RunnerMain, ModesRunThenSummaryThenViewer) {
  struct Case {
    const char* line6;
    std::string run;  // "" when none
  };
  const Case cases[] = {{"1", "analysis"}, {"0", "analysis"}, {"2  0", "optimizer"},
                        {"3", "genetic"},  {"9", ""},         {"1.5", ""}};
  for (const Case& c : cases) {
    MainRun m;
    EXPECT_EQ(m.Run(c.line6), 0) << c.line6;
    std::vector<std::string> want = {"load"};
    if (!c.run.empty()) want.push_back(c.run + " " + (m.home / "wall.dat"));
    want.push_back("summary");
    want.push_back("viewer");
    EXPECT_EQ(m.events, want) << c.line6;
    // A run reports its summary line; a mode that runs nothing does not.
    const std::vector<std::string> summary = {"RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE"};
    EXPECT_EQ(m.home.MessageLog(), c.run.empty() ? std::vector<std::string>{} : summary) << c.line6;
  }
}

// Warnings and steps that did not converge: the line counts them, and a box
// names each before the viewer starts; the run still ends with status 0.
TEST(RunnerMain, WarningsAndNonConvergenceAreToldBeforeTheViewer) {
  struct Case {
    std::vector<std::string> warnings;
    std::vector<int> notConverged;
    const char* line;
  };
  const Case cases[] = {
      {{"WARNING : UNKNOWN STEP COMMAND IN STEP 2, LINE 30 : EXAVATION 9 (THE LINE IS SKIPPED)"},
       {},
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {{"A", "B"}, {4, 5}, "RUN SUMMARY : 2 WARNING(S), NOT CONVERGED : 4 5"},
      {{}, {3}, "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : 3"},
  };
  for (const Case& c : cases) {
    MainRun m;
    m.warnings = c.warnings;
    m.notConverged = c.notConverged;
    EXPECT_EQ(m.Run("1"), 0);
    const std::vector<std::string> log = m.home.MessageLog();
    ASSERT_EQ(log.size(), 2u) << c.line;
    EXPECT_EQ(log[0], c.line);
    EXPECT_NE(log[1].find("\tmsgbox\t"), std::string::npos) << log[1];
    EXPECT_NE(log[1].find("\t" + std::string(c.line) + "\\r\\n"), std::string::npos) << log[1];
    for (const std::string& w : c.warnings) EXPECT_NE(log[1].find("\\r\\n" + w + "\\r\\n"), std::string::npos);
    for (int step : c.notConverged)
      EXPECT_NE(log[1].find("Calculation not converged in Step " + std::to_string(step)), std::string::npos);
    EXPECT_EQ(m.logLinesAtViewer, 2u);
    // The window's last status line is the summary, after the run's own.
    EXPECT_EQ(m.windowMessages, "\r\nthe run's own messages\r\n" + std::string(c.line));
  }
}

TEST(RunnerMain, ConfigurationErrorsEndWithStatusOne) {
  struct Case {
    const char* name;
    bool write;
    int lines;
    const char* line6;
    std::string fault;  // the second line of the box, after the path
  };
  const std::string modes = "1 analysis, 2 back analysis by the optimizer, 3 by the genetic algorithm";
  const Case cases[] = {
      {"missing file", false, 9, "1", "No such file or directory"},
      {"eight lines", true, 8, "1", "has 8 lines; 9 are needed (line 9 names the model)"},
      {"empty run mode", true, 9, "", "line 6 is empty; it holds the run mode: " + modes},
      {"run mode not a number", true, 9, "abc", "line 6 (\"abc\") is not a run mode: " + modes}};
  for (const Case& c : cases) {
    MainRun m;
    EXPECT_EQ(m.Run(c.line6, c.write, c.lines), 1) << c.name;
    EXPECT_TRUE(m.events.empty()) << c.name;  // no window, run, summary or viewer
    const std::vector<std::string> log = m.home.MessageLog();
    ASSERT_EQ(log.size(), 1u) << c.name;
    EXPECT_NE(log[0].find("\tError In Configuration File, Kadon.cfg\\r\\n" + (m.home / "kadon.cfg") + ": " +
                          c.fault + "\t"),
              std::string::npos)
        << log[0];
  }
}

TEST(RunnerMain, ARefusedRunEndsWithStatusOneWithoutSummaryOrViewer) {
  MainRun m;
  m.refuse = true;
  EXPECT_EQ(m.Run("1"), 1);
  EXPECT_EQ(m.events, (std::vector<std::string>{"load", "analysis " + (m.home / "wall.dat")}));
}

// After a run, a summary that was not written ends the runner with status 1
// and no viewer, and the run's results are not left beside another run's
// files: the earlier results come back whole (their summary too), and what
// the run made where there was nothing goes. A run with no earlier results
// keeps its own, without a summary. A run mode that starts no run still
// shows what is there.
TEST(RunnerMain, ASummaryNotWrittenAfterARunPutsTheEarlierResultsBack) {
  const std::vector<std::string> extensions = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};
  struct Case {
    const char* line6;
    bool earlierSet;  // an earlier run's results (without a trace) lie beside the model
    int status;
    bool viewer;
  };
  const Case cases[] = {{"1", true, 1, false}, {"2", true, 1, false}, {"3", true, 1, false},
                        {"1", false, 1, false}, {"9", true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line6) + (c.earlierSet ? " after an earlier run" : " first run"));
    MainRun m;
    m.summaryFails = true;
    std::map<std::string, std::string> earlier;
    if (c.earlierSet) {
      for (const std::string& ext : extensions) {
        if (ext != ".dbg") WriteLines(m.home / ("wall" + ext), {"earlier " + ext});
      }
    }
    for (const std::string& ext : extensions) {
      earlier[ext] = std::filesystem::exists(m.home / ("wall" + ext)) ? kdrtest::ReadBytes(m.home / ("wall" + ext)) : "none";
    }
    m.duringRun = [&] {
      for (const std::string& ext : extensions) {
        if (ext != ".tot") WriteLines(m.home / ("wall" + ext), {"this run's " + ext});
      }
    };
    EXPECT_EQ(m.Run(c.line6), c.status);
    ASSERT_FALSE(m.events.empty());
    EXPECT_EQ(m.events.back(), c.viewer ? "viewer" : "summary");
    for (const std::string& ext : extensions) {
      const std::string path = m.home / ("wall" + ext);
      const std::string now = std::filesystem::exists(path) ? kdrtest::ReadBytes(path) : "none";
      if (c.earlierSet || ext == ".tot") {
        EXPECT_EQ(now, earlier[ext]) << ext;
      } else {
        EXPECT_EQ(now, "this run's " + ext + "\r\n") << ext;
      }
    }
    for (const auto& e : std::filesystem::directory_iterator(m.home.Path())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name[0] != '.' || name.find("kept") == std::string::npos) << name;
    }
  }
}

// The total summary goes when a run starts: a run killed after writing its
// results never leaves an earlier run's summary beside them. A run refused
// after its files were opened puts every earlier result back byte for byte
// (the summary included); a file the refused run made where there was none
// stays, for its listing says why.
TEST(RunnerMain, ARunStartsWithoutTheEarlierSummaryAndARefusedOnePutsTheResultsBack) {
  const std::vector<std::string> extensions = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "finished");
    MainRun m;
    m.refuse = refused;
    std::vector<std::string> earlier;
    for (const std::string& ext : extensions) {
      if (ext == ".dbg") continue;  // no trace from the earlier run
      WriteLines(m.home / ("wall" + ext), {"earlier " + ext, "지하 2층 벽체, 단계 3"});
    }
    for (const std::string& ext : extensions) earlier.push_back(kdrtest::ReadBytes(m.home / ("wall" + ext)));
    bool summaryAtRun = true;
    m.duringRun = [&] {
      summaryAtRun = std::filesystem::exists(m.home / "wall.tot");
      for (const std::string& ext : extensions) {
        if (ext != ".tot") WriteLines(m.home / ("wall" + ext), {"the refused run's " + ext});
      }
    };
    EXPECT_EQ(m.Run("1"), refused ? 1 : 0);
    EXPECT_FALSE(summaryAtRun);
    if (!refused) continue;
    for (size_t i = 0; i < extensions.size(); ++i) {
      if (extensions[i] == ".dbg") {
        EXPECT_EQ(kdrtest::ReadBytes(m.home / "wall.dbg"), "the refused run's .dbg\r\n");
      } else {
        EXPECT_EQ(kdrtest::ReadBytes(m.home / ("wall" + extensions[i])), earlier[i]) << extensions[i];
      }
    }
  }
}

// The whole runner on a model whose reading fails part way (a flaky network
// share): the run is refused with status 1, the box names the file and the
// reason, and the earlier run's results are as they were, byte for byte.
TEST(RunnerMain, AModelThatCannotBeReadLeavesTheEarlierResults) {
  Folder home;
  setenv("KADON_HOME", home.Path().c_str(), 1);
  const std::string model = home / "wall.dat";
  WriteLines(model, {"PROJECT    Two layer cantilever", "UNIT  M", "", "SOIL   1   Sand",
                     "           1.8      1       0       30     3000        0         30     3000", "",
                     "PROFILE   1    20         1      1", "",
                     "VWALL   1    10      .01198           .000204        2.1E+07     1      1      1     0", "",
                     "Division    .5", "", "STEP  1  Excavation to 3 m", "      EXCAVATION 3", "",
                     "STEP  2  Excavation to 4 m", "      EXCAVATION 4", "", "END"});
  WriteLines(home / "kadon.cfg",
             {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0   0", "확대   1   1", model});
  std::string windowMessages;
  RunnerProcedures p = DefaultRunnerProcedures(
      [&windowMessages] { return std::make_unique<MessageRecordingWindow>(windowMessages); });
  p.StartViewer = {};
  // kdr runs in the model's folder.
  auto run = [&p, &home] {
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(home.Path());
    SetEndProgramHookForTesting([](int status) { throw ProgramEnded{status}; });
    int status = -1;
    try {
      RunnerMain(p);
    } catch (const ProgramEnded& e) {
      status = e.status;
    }
    SetEndProgramHookForTesting({});
    std::filesystem::current_path(cwd);
    return status;
  };
  ASSERT_EQ(run(), 0);
  const std::vector<std::string> extensions = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};
  std::vector<std::string> earlier;
  for (const std::string& ext : extensions) earlier.push_back(kdrtest::ReadBytes(home / ("wall" + ext)));
  ASSERT_NE(earlier.back(), "");
  const std::string modelBytes = kdrtest::ReadBytes(model);
  std::filesystem::remove(home / "messages.log");

  FailReadsForTesting(model, 100);
  const int status = run();
  FailReadsForTesting("", 0);
  unsetenv("KADON_HOME");
  EXPECT_EQ(status, 1);
  for (size_t i = 0; i < extensions.size(); ++i) {
    EXPECT_EQ(kdrtest::ReadBytes(home / ("wall" + extensions[i])), earlier[i]) << extensions[i];
  }
  EXPECT_EQ(kdrtest::ReadBytes(model), modelBytes);
  const std::vector<std::string> log = home.MessageLog();
  ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
  EXPECT_NE(log[0].find("INPUT FILE : CANNOT READ " + model + " (Input/output error)"), std::string::npos)
      << log[0];
}

}  // namespace
}  // namespace kadon
