// Whole back analyses by the kdr program (run modes 2 and 3), as the main
// program starts it (see kdrjob.h), on synthetic measurements: a forward
// run's displacements, written as a measurement file by kdcheck
// mea-from-kd2, are fitted again. The fitted coefficients must come back to the ones the
// forward run used.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "tests/runner/kdr/kdrjob.h"
#include "tests/support/guidefigures.h"

extern char** environ;

namespace kadon {
namespace {

using kdrtest::KdrJob;
using kdrtest::ReadBytes;
using kdrtest::ReadLines;
using kdrtest::WriteLines;

const std::string kBackData = std::string(KADON_TEST_DATA) + "/runner/back/";

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return StartsWith(l, prefix);
  }));
}

// Runs kdcheck with the arguments (no shell); its output goes to `out`.
int Kdcheck(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  std::string program = std::string(KADON_BIN_DIR) + "/kdcheck";
  std::vector<std::string> words = args;
  std::vector<char*> argv{program.data()};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The node displacements (m) of every step block of a graphic result file,
// by step number, and the text of the blocks.
struct GraphicResult {
  int Nodes = 0;
  std::map<int, std::vector<double>> Disp;
  std::string Blocks;  // every line from the first block head on
  size_t BlockCount = 0;
};

GraphicResult ReadKd2(const std::string& path) {
  GraphicResult r;
  const std::vector<std::string> lines = ReadLines(path);
  if (lines.size() < 3 || lines[2].size() < 8) return r;
  r.Nodes = std::stoi(lines[2].substr(4, 4));
  bool inBlocks = false;
  for (size_t i = 3; i < lines.size(); ++i) {
    const std::vector<std::string> w = Words(lines[i]);
    if (StartsWith(lines[i], "STEP") && w.size() == 2 && w[0] == "STEP") {
      inBlocks = true;
      const int step = std::stoi(w[1]);
      if (step == -1000) break;
      ++r.BlockCount;
      std::vector<double>& d = r.Disp[step];
      d.clear();
      for (int n = 0; n < r.Nodes && i + 3 + static_cast<size_t>(n) < lines.size(); ++n) {
        d.push_back(std::stod(Words(lines[i + 3 + static_cast<size_t>(n)])[1]));
      }
    }
    if (inBlocks) r.Blocks += lines[i] + "\n";
  }
  return r;
}

// One back-analysis report of the listing.
struct Report {
  int Group = 0;
  int Step = 0;
  double Objective = -1;
  int Calculations = -1;  // displacement calculations of the group
  double KaInitial = -1;  // layer 1
  double KaBack = -1;
  std::map<int, double> KpInitial;  // of every fitted layer, by layer
  int SupportsFitted = 0;           // supports whose creep is fitted
  std::vector<double> Differences;  // mm
};

std::vector<Report> Reports(const std::vector<std::string>& listing) {
  std::vector<Report> reports;
  bool open = false;  // until the resultants table that follows the report
  for (const std::string& line : listing) {
    const std::vector<std::string> w = Words(line);
    if (StartsWith(line, "Back Analysis Group =")) {
      reports.emplace_back();
      reports.back().Group = std::stoi(w.back());
      open = true;
      continue;
    }
    if (StartsWith(line, "RESULTANTS OF PRESSURE")) open = false;
    if (!open) continue;
    Report& r = reports.back();
    if (StartsWith(line, "Step No =")) r.Step = std::stoi(w.back());
    if (StartsWith(line, "Objective Function =")) r.Objective = std::stod(w.back());
    if (StartsWith(line, "Total Number of Dispalcement Calculation =")) {
      r.Calculations = std::stoi(line.substr(line.find('=') + 1));
    }
    if (w.size() == 4 && w[0] == "Ka" && w[1] == "1") {
      r.KaInitial = std::stod(w[2]);
      r.KaBack = std::stod(w[3]);
    }
    if (w.size() == 4 && w[0] == "Kp") r.KpInitial[std::stoi(w[1])] = std::stod(w[2]);
    if (w.size() == 3 && (w[0] == "Strut" || w[0] == "Anchor" || w[0] == "Slab")) {
      ++r.SupportsFitted;
    }
    if (StartsWith(line, "Diffence ")) {
      for (size_t i = 1; i < w.size(); ++i) r.Differences.push_back(std::stod(w[i]));
    }
  }
  return reports;
}

// The optimizer's iteration history in the trace file: its two header lines
// and then (call, iteration, objective, design values) a line.
struct History {
  std::vector<std::string> Header;
  std::vector<std::vector<double>> Rows;
};

History IterationHistory(const std::vector<std::string>& trace) {
  History h;
  for (size_t i = 0; i + 1 < trace.size(); ++i) {
    if (!StartsWith(trace[i], "icall Iter")) continue;
    h.Header = {trace[i], trace[i + 1]};
    for (size_t j = i + 2; j < trace.size() && !Words(trace[j]).empty(); ++j) {
      std::vector<double> row;
      for (const std::string& w : Words(trace[j])) row.push_back(std::stod(w));
      h.Rows.push_back(row);
    }
    break;
  }
  return h;
}

std::filesystem::file_time_type ModTime(const std::string& path) {
  return std::filesystem::last_write_time(path);
}

// The boxes of a message log, without the summary lines that every
// finished run adds.
std::vector<std::string> BoxLines(const std::vector<std::string>& log) {
  std::vector<std::string> boxes;
  for (const std::string& line : log)
    if (line.rfind("RUN SUMMARY : ", 0) != 0) boxes.push_back(line);
  return boxes;
}

// A back-analysis run: the program folder also holds the optimizer library.
class BackJob : public KdrJob {
public:
  explicit BackJob(const std::string& fixture, const std::string& folder = kBackData) {
    std::filesystem::create_symlink(std::string(KADON_BIN_DIR) + "/libminlo.so",
                                    InHome("libminlo.so"));
    model_ = ModelFromFile(folder + fixture, fixture);
    base_ = StripExtension(model_);
  }
  const std::string& Model() const { return model_; }
  std::string File(const std::string& ext) const { return base_ + ext; }

  // A forward run; its graphic result is kept as the truth.
  void Forward() {
    Config("1", model_);
    ASSERT_EQ(Run(), 0) << testing::PrintToString(MessageLog());
    std::filesystem::copy_file(File(".kd2"), File(".truth.kd2"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The truth as measurements: (step, year, month, day) sets.
  void MeasureFromTruth(const std::vector<std::string>& sets) {
    std::vector<std::string> args = {"mea-from-kd2", File(".truth.kd2"), File(".mea")};
    args.insert(args.end(), sets.begin(), sets.end());
    ASSERT_EQ(Kdcheck(args), 0);
  }
  void Back(const std::vector<std::string>& lines) { WriteLines(File(".back"), lines); }
  // The back analysis in run mode 2 (the optimizer) or 3 (the genetic
  // algorithm).
  void Mode(const std::string& mode) { mode_ = mode; }
  int RunBack(int timeoutSeconds = 60) {
    Config(mode_, model_);
    return Run(timeoutSeconds);
  }
  std::vector<std::string> Listing() const { return ReadLines(File(".out")); }
  std::string SavDump(int n, int p, int s) const {
    const std::string out = File(".savdump");
    if (Kdcheck({"sav-dump", File(".sav"), std::to_string(n), std::to_string(p),
                 std::to_string(s)},
                out) != 0) {
      return "";
    }
    return ReadBytes(out);
  }

private:
  std::string model_;
  std::string base_;
  std::string mode_ = "2";
};

std::string GraphicResultBlocks(const BackJob& job) {
  const GraphicResult r = ReadKd2(job.File(".kd2"));
  EXPECT_GT(r.BlockCount, 0u);
  return r.Blocks;
}

const std::vector<std::string> kS1Back = {"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""};

// The final run's step-2 displacements against the truth (the forward
// run the measurements were written from), node by node: within 0.5 mm or
// 3 % of the truth's largest displacement, whichever is larger.
void ExpectStep2AgreesWithTheTruth(BackJob& job) {
  const std::vector<double> truth = ReadKd2(job.File(".truth.kd2")).Disp.at(2);
  const std::vector<double> fitted = ReadKd2(job.File(".kd2")).Disp.at(2);
  ASSERT_EQ(fitted.size(), truth.size());
  double largest = 0;
  for (double t : truth) largest = std::max(largest, std::fabs(1000 * t));
  const double tolerance = std::max(0.5, 0.03 * largest);
  for (size_t i = 0; i < truth.size(); ++i) {
    EXPECT_NEAR(1000 * fitted[i], 1000 * truth[i], tolerance) << "node " << i + 1;
  }
}

// The cantilever's forward run and its fit on its own displacements.
void RunS1(BackJob& job) {
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "1"});
  job.Back(kS1Back);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
}

// The fixture itself: the wall top moves at least 30 mm at step 2 and every
// step converges, so that the fit has something to find.
TEST(BackBlackBox, CantileverFixtureMovesAndConverges) {
  BackJob job("cantilever.dat");
  job.Forward();
  const GraphicResult truth = ReadKd2(job.File(".truth.kd2"));
  ASSERT_EQ(truth.BlockCount, 2u);
  EXPECT_GE(-1000 * truth.Disp.at(2)[0], 30.0);
  EXPECT_LE(truth.Nodes - 1, 80);  // one measurement set holds every node above the bottom
  for (const std::string& l : job.Listing()) EXPECT_EQ(l.find("WARNING"), std::string::npos) << l;
}

TEST(BackBlackBox, SelfConsistency) {
  BackJob job("cantilever.dat");
  RunS1(job);
  EXPECT_NE(job.ViewerRecord(), "");
  EXPECT_TRUE(std::filesystem::exists(job.File(".tot")));
  EXPECT_TRUE(StartsWith(ReadBytes(job.InModel("minlo.txt")), "BACK \r\n"));
  for (const char* ext : {".fout", ".fdbg", ".temp"}) {
    EXPECT_TRUE(std::filesystem::exists(job.File(ext))) << ext;
  }
  EXPECT_EQ(ReadBytes(job.File(".fkd1")), "");
  EXPECT_EQ(ReadBytes(job.File(".fkd3")), "");
  // The first-run graphic result: the header of the forward run's, no step.
  const std::string fkd2 = ReadBytes(job.File(".fkd2"));
  const std::string truth = ReadBytes(job.File(".truth.kd2"));
  EXPECT_EQ(fkd2.find("STEP   1"), std::string::npos);
  EXPECT_EQ(truth.rfind(fkd2.substr(0, fkd2.find("STEP")), 0), 0u);

  // The listing: the set-up's pages, a report and its resultants for steps
  // 1 and 2, the final run's two steps, the end block.
  const std::string listing = ReadBytes(job.File(".out"));
  EXPECT_EQ(listing.rfind(ReadBytes(job.File(".temp")), 0), 0u);
  const std::vector<std::string> lines = job.Listing();
  const std::vector<Report> reports = Reports(lines);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].Step, 1);
  EXPECT_EQ(reports[1].Step, 2);
  EXPECT_EQ(reports[1].Group, 1);
  // R: a report, T: a resultants table, E: the end block.
  std::string order;
  for (const std::string& l : lines) {
    if (StartsWith(l, "Back Analysis Group =")) order += 'R';
    if (StartsWith(l, "RESULTANTS OF PRESSURE")) order += 'T';
    if (StartsWith(l, " TOTAL SOLUTION TIME")) order += 'E';
  }
  EXPECT_EQ(order, "RTRTTTE");
  EXPECT_NEAR(reports[1].KaInitial, 0.333, 1e-9);
  EXPECT_NEAR(reports[1].KaBack, reports[1].KaInitial, 0.002);
  ASSERT_EQ(reports[1].Differences.size(), 47u);
  for (double d : reports[1].Differences) EXPECT_LE(std::fabs(d), 0.01);

  const std::string dump = job.SavDump(2, 1, 0);
  EXPECT_NE(dump.find("step-count code 2 value 2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("restart-step code 4 value 2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("profile-count code 2 value 1\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("support-count code 2 value 0\n"), std::string::npos) << dump;
}

// A first-run copy that cannot be written (a folder in its place) is told
// once, naming the copy and the reason, and counted as a warning of the
// run's summary; the run goes on and ends as usual.
TEST(BackBlackBox, AFirstRunCopyThatCannotBeWrittenIsCounted) {
  for (const char* ext : {".fdbg", ".fout"}) {
    SCOPED_TRACE(ext);
    BackJob job("cantilever.dat");
    job.Forward();
    job.MeasureFromTruth({"2", "2020", "1", "1"});
    job.Back(kS1Back);
    std::filesystem::create_directory(job.File(ext));
    std::filesystem::remove(job.InHome("messages.log"));
    ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
    const std::vector<std::string> log = job.MessageLog();
    size_t boxes = 0;
    bool counted = false;
    for (const std::string& line : log) {
      if (line.find("파일 복사에 실패했습니다") != std::string::npos) {
        ++boxes;
        EXPECT_NE(line.find(" -> " + job.File(ext) + " (Is a directory)"), std::string::npos) << line;
      }
      if (line.rfind("RUN SUMMARY : 1 WARNING(S)", 0) == 0) counted = true;
    }
    EXPECT_EQ(boxes, 1u) << testing::PrintToString(log);
    EXPECT_TRUE(counted) << testing::PrintToString(log);
    bool listed = false;
    for (const std::string& line : job.Listing()) {
      listed = listed || line.find("FIRST-RUN COPY: " + job.File(ext) + " CANNOT BE WRITTEN (Is a directory)") !=
                             std::string::npos;
    }
    EXPECT_TRUE(listed);
  }
}

TEST(BackBlackBox, RestartAtTheLastGroupRunsNoGroup) {
  BackJob job("cantilever.dat");
  RunS1(job);
  const GraphicResult s1 = ReadKd2(job.File(".kd2"));
  const std::string fout = ReadBytes(job.File(".fout"));
  const auto foutTime = ModTime(job.File(".fout"));
  std::vector<std::string> back = kS1Back;
  back[0] = "CON";
  job.Back(back);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_EQ(ReadBytes(job.File(".fout")), fout);
  EXPECT_EQ(ModTime(job.File(".fout")), foutTime);
  EXPECT_TRUE(Reports(job.Listing()).empty());
  const GraphicResult again = ReadKd2(job.File(".kd2"));
  EXPECT_EQ(again.BlockCount, 2u);
  EXPECT_EQ(again.Blocks, s1.Blocks);
}

TEST(BackBlackBox, RecoversFromAPerturbedStart) {
  BackJob job("cantilever.dat");
  RunS1(job);
  const std::string fout = ReadBytes(job.File(".fout"));
  const auto foutTime = ModTime(job.File(".fout"));
  ASSERT_EQ(Kdcheck({"sav-patch", job.File(".sav"), "--restart-step", "0", "--layer", "1", "1", "Ka",
                     "0.25", "--layer", "1", "2", "Ka", "0.25", "--layer", "1", "3", "Ka", "0.25"}),
            0);
  job.Back({"CON", "STE 2 2020 1 1", "CAL", "END", ""});
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());

  const std::vector<Report> reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].Step, 2);
  EXPECT_NEAR(reports[1].KaBack, 0.333, 0.005);

  ExpectStep2AgreesWithTheTruth(job);

  // The search started at 0.25 (far off) and came down below 1 mm².
  const History h = IterationHistory(ReadLines(job.File(".dbg")));
  ASSERT_EQ(h.Header.size(), 2u);
  EXPECT_EQ(Words(h.Header[0]), (std::vector<std::string>{"icall", "Iter", "Object", "Ka"}));
  ASSERT_GE(h.Rows.size(), 3u);
  double least = h.Rows[0][2];
  for (const auto& row : h.Rows) least = std::min(least, row[2]);
  ASSERT_EQ(h.Rows[1].size(), 4u);
  EXPECT_DOUBLE_EQ(h.Rows[1][3], 25.0);
  EXPECT_GT(h.Rows[1][2], 10 * least);
  EXPECT_LT(least, 1.0);

  EXPECT_EQ(ReadBytes(job.File(".fout")), fout);
  EXPECT_EQ(ModTime(job.File(".fout")), foutTime);
}

TEST(BackBlackBox, NoGroupReproducesTheForwardRun) {
  BackJob job("cantilever.dat");
  job.Forward();
  job.Back({"RES", "END", ""});
  WriteLines(job.File(".mea"), {""});
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_TRUE(Reports(job.Listing()).empty());
  for (const char* ext : {".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp"}) {
    EXPECT_TRUE(std::filesystem::exists(job.File(ext))) << ext;
  }
  EXPECT_EQ(ReadBytes(job.InModel("minlo.txt")), "BACK \r\n");
  const GraphicResult truth = ReadKd2(job.File(".truth.kd2"));
  const GraphicResult back = ReadKd2(job.File(".kd2"));
  ASSERT_EQ(back.Disp.size(), truth.Disp.size());
  for (const auto& [step, disp] : truth.Disp) {
    ASSERT_EQ(back.Disp.at(step).size(), disp.size());
    for (size_t i = 0; i < disp.size(); ++i) {
      EXPECT_NEAR(1000 * back.Disp.at(step)[i], 1000 * disp[i], 0.01) << step << " " << i + 1;
    }
  }
}

// The displacements of every step block of two graphic result files agree
// within `mm` at every node.
void ExpectSameDisplacements(const GraphicResult& a, const GraphicResult& b, double mm) {
  ASSERT_EQ(a.Disp.size(), b.Disp.size());
  for (const auto& [step, disp] : b.Disp) {
    ASSERT_EQ(a.Disp.at(step).size(), disp.size());
    for (size_t i = 0; i < disp.size(); ++i) {
      EXPECT_NEAR(1000 * a.Disp.at(step)[i], 1000 * disp[i], mm) << step << " " << i + 1;
    }
  }
}

const std::string kExamples = std::string(KADON_TEST_DATA) + "/../../examples/";

// A back analysis with nothing to fit (a measured step without CAL) runs
// the analysis run's model: every node of every step within 0.01 mm, on
// models with cohesion, layers that share a soil, pre-loaded struts and
// anchors, arching, water on both sides, a surcharge, Coulomb pressures
// with wall friction and a strip load, in both modes.
TEST(BackBlackBox, NothingToFitIsTheAnalysisRun) {
  struct Case {
    const char* fixture;
    std::string folder;
  };
  const Case cases[] = {{"strutted-wall.dat", kExamples},
                        {"layered-sand.dat", kBackData},
                        {"arching-clay.dat", kBackData},
                        {"water-surcharge.dat", kBackData},
                        {"anchor-coulomb.dat", kBackData}};
  for (const Case& c : cases) {
    for (const char* mode : {"2", "3"}) {
      SCOPED_TRACE(std::string(c.fixture) + " mode " + mode);
      BackJob job(c.fixture, c.folder);
      job.Forward();
      const GraphicResult truth = ReadKd2(job.File(".truth.kd2"));
      ASSERT_GE(truth.BlockCount, 3u);
      job.Back({"RES", "STE 2 2021 5 1", "END", ""});
      WriteLines(job.File(".mea"), {"# 2021 5 1", "1 1", ""});
      job.Mode(mode);
      ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
      ExpectSameDisplacements(ReadKd2(job.File(".kd2")), truth, 0.01);
    }
  }
}

// Step 1 measured by the analysis run itself: the fit finds nothing to
// change, and the deeper layers the fit did not reach keep their values,
// so every later step stays the analysis run's.
TEST(BackBlackBox, PerfectFitAtTheFirstStepLeavesTheLaterSteps) {
  BackJob job("layered-sand.dat");
  job.Forward();
  job.MeasureFromTruth({"1", "2022", "3", "1"});
  job.Back({"RES", "STE 1 2022 3 1", "CAL", "END", ""});
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  ASSERT_EQ(Reports(job.Listing()).size(), 1u);
  const GraphicResult truth = ReadKd2(job.File(".truth.kd2"));
  ASSERT_EQ(truth.BlockCount, 4u);
  ExpectSameDisplacements(ReadKd2(job.File(".kd2")), truth, 0.05);
}

// A restart file of the model before it changed (a strut moved, a step
// added), holding creep and force differences: it is refused, and the run
// is exactly the run without a restart file, with CON and with neither CON
// nor RES, in both modes.
TEST(BackBlackBox, ARefusedRestartFileLeavesNothingBehind) {
  struct Change {
    const char* name;
    std::string from, to;  // a model line replaced
  };
  const Change changes[] = {
      {"strut moved", "        2    4.5 ", "        2    4.0 "},
      {"step added", "END", "STEP  7  Excavation to 8.5 m\n      EXCAVATION 8.5\n\nEND"},
  };
  for (const Change& change : changes) {
    for (const char* first : {"CON", ""}) {
      for (const char* mode : {"2", "3"}) {
        SCOPED_TRACE(std::string(change.name) + " / " + first + " / mode " + mode);
        BackJob job("strutted-six.dat");
        job.Forward();
        job.MeasureFromTruth({"2", "2020", "1", "1"});
        job.Back({"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
        ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
        std::vector<std::string> patch = {"sav-patch", job.File(".sav")};
        for (int k = 1; k <= 7; ++k) {
          for (const char* field : {"Creep", "dP"}) {
            patch.insert(patch.end(), {"--support", "2", std::to_string(k), field, "0.01"});
          }
        }
        ASSERT_EQ(Kdcheck(patch), 0);
        std::string model = ReadBytes(job.Model());
        const size_t at = model.rfind(change.from);
        ASSERT_NE(at, std::string::npos);
        std::string to = change.to;
        for (size_t p = to.find("\n"); p != std::string::npos; p = to.find("\n", p)) to.replace(p, 1, "\r\n"), p += 2;
        model.replace(at, change.from.size(), to);
        std::ofstream(job.Model(), std::ios::binary) << model;

        std::vector<std::string> back = {"STE 2 2020 1 1", "END", ""};
        if (*first != 0) back.insert(back.begin(), first);
        job.Back(back);
        job.Mode(mode);
        ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
        const std::string refused = GraphicResultBlocks(job);
        EXPECT_EQ(Count(job.Listing(), " ***** WARNING IN RESTART FILE "), 1u);

        std::filesystem::remove(job.File(".sav"));
        ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
        EXPECT_EQ(refused, GraphicResultBlocks(job));
      }
    }
  }
}

// A two-digit year on the STE line is the year the measurement file writes
// in full: 20 is 2020.
TEST(BackBlackBox, TwoDigitYearMatchesTheMeasurementSet) {
  BackJob job("cantilever.dat");
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "10"});
  job.Back({"RES", "STE 2 20 1 10", "CAL", "END", ""});
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_TRUE(BoxLines(job.MessageLog()).empty()) << testing::PrintToString(job.MessageLog());
  const std::vector<Report> reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NEAR(reports[1].KaBack, 0.333, 0.005);
}

bool Logged(const std::vector<std::string>& log, size_t i, const std::string& text) {
  return i < log.size() && log[i].find(text) != std::string::npos;
}

// A CAL step whose date window finds no measurement set is told in the
// listing and a box; when no CAL step found one, nothing is fitted: the run
// ends with status 1 and the earlier results stay as they were.
TEST(BackBlackBox, DateWindowsThatFindNoSet) {
  {
    SCOPED_TRACE("the only CAL step");
    BackJob job("cantilever.dat");
    job.Forward();
    job.MeasureFromTruth({"2", "2020", "1", "1"});
    std::vector<std::string> earlier;
    for (const char* ext : {".out", ".kd1", ".kd2", ".kd3", ".tot"}) {
      earlier.push_back(ReadBytes(job.File(ext)));
    }
    job.Back({"RES", "STE 2 2020 1 10", "CAL", "END", ""});
    EXPECT_EQ(job.RunBack(), 1);
    const std::vector<std::string> log = BoxLines(job.MessageLog());
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, 0, "IS DATED FROM 2020 1 10 TO 2020 1 10, THE WINDOW OF STEP 2;"));
    EXPECT_TRUE(Logged(log, 1, "BACK ANALYSIS: NOTHING IS FITTED: NO CAL OR SAV STEP OF "));
    size_t i = 0;
    for (const char* ext : {".out", ".kd1", ".kd2", ".kd3", ".tot"}) {
      EXPECT_EQ(ReadBytes(job.File(ext)), earlier[i++]) << ext;
    }
    EXPECT_FALSE(std::filesystem::exists(job.File(".sav")));
  }
  {
    SCOPED_TRACE("one of two CAL steps");
    BackJob job("strutted-six.dat");
    job.Forward();
    job.MeasureFromTruth({"2", "2020", "1", "1", "4", "2020", "2", "1"});
    job.Back({"RES", "STE 2 2020 1 1", "CAL", "STE 4 2020 2 5 2020 2 9", "CAL", "END", ""});
    ASSERT_EQ(job.RunBack(), 0);
    const std::vector<std::string> log = BoxLines(job.MessageLog());
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    const std::string text =
        "IS DATED FROM 2020 2 5 TO 2020 2 9, THE WINDOW OF STEP 4; THE STEP IS NOT COMPARED AND ENDS NO GROUP";
    EXPECT_TRUE(Logged(log, 0, text));
    // The run summary counts it.
    EXPECT_TRUE(Logged(log, 1, "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"));
    EXPECT_TRUE(Logged(log, 1, text));
    const std::vector<std::string> listing = job.Listing();
    EXPECT_EQ(std::count_if(listing.begin(), listing.end(),
                            [&](const std::string& l) {
                              return StartsWith(l, " ***** WARNING IN BACK ANALYSIS: NO MEASUREMENT SET") &&
                                     l.find(text) != std::string::npos;
                            }),
              1);
    const std::vector<Report> reports = Reports(listing);
    ASSERT_EQ(reports.size(), 2u);  // the group of steps 1 and 2 only
    EXPECT_EQ(reports[1].Step, 2);
  }
}

// Command and measurement files saved as UTF-8 with a byte-order mark: the
// mark is passed over, so RES starts anew (the restart file of the run
// before is not continued) and the first set is read.
TEST(BackBlackBox, ByteOrderMarksArePassedOver) {
  BackJob job("cantilever.dat");
  RunS1(job);
  std::filesystem::remove(job.File(".fout"));
  const std::string bom = "\xEF\xBB\xBF";
  std::ofstream(job.File(".back"), std::ios::binary)
      << bom << "RES\r\nSTE 2 2020 1 1\r\nCAL\r\nEND\r\n";
  const std::string mea = ReadBytes(job.File(".mea"));
  ASSERT_EQ(mea.rfind("#", 0), 0u);
  std::ofstream(job.File(".mea"), std::ios::binary) << bom << mea;
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_TRUE(BoxLines(job.MessageLog()).empty()) << testing::PrintToString(job.MessageLog());
  EXPECT_TRUE(std::filesystem::exists(job.File(".fout")));  // an initial run: RES was read
  const std::vector<Report> reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 2u);
  ASSERT_EQ(reports[1].Differences.size(), 47u);  // the set was read
  for (double d : reports[1].Differences) EXPECT_LE(std::fabs(d), 0.01);
}

// Measurements at a step whose analysis never converges: every evaluation
// scores the cap. Both modes keep the group's start design and say so, the
// genetic algorithm within its first population, and the final run is the
// analysis run's.
TEST(BackBlackBox, GroupWithoutAConvergedEvaluationKeepsItsStart) {
  for (const char* mode : {"2", "3"}) {
    SCOPED_TRACE(std::string("mode ") + mode);
    BackJob job("nonconv.dat", std::string(KADON_TEST_DATA) + "/kdr/");
    job.Forward();
    WriteLines(job.File(".mea"), {"# 2020 1 1", "0 10", "1 8", "2 6", ""});
    job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
    job.Mode(mode);
    ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
    const std::vector<std::string> listing = job.Listing();
    const std::vector<Report> reports = Reports(listing);
    ASSERT_EQ(reports.size(), 2u);
    for (const Report& r : reports) EXPECT_EQ(r.KaBack, r.KaInitial);
    EXPECT_EQ(Count(listing, "No evaluation of this group converged: nothing is fitted, the start "
                             "values are kept"),
              2u);
    EXPECT_EQ(Count(listing, " ***** WARNING IN BACK ANALYSIS GROUP 1: NO EVALUATION CONVERGED"), 1u);
    // The run summary of the final run counts it.
    const std::vector<std::string> log = job.MessageLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
      return l.find("\tRUN SUMMARY : ") != std::string::npos &&
             l.find("BACK ANALYSIS GROUP 1: NO EVALUATION CONVERGED") != std::string::npos;
    })) << testing::PrintToString(log);
    if (std::string(mode) == "3") {
      // One population of six, and no generation after it.
      EXPECT_EQ(Count(listing, "Total Number of Dispalcement Calculation =    6"), 2u);
    }
    ExpectSameDisplacements(ReadKd2(job.File(".kd2")), ReadKd2(job.File(".truth.kd2")), 0.01);
  }
}

// The optimizer's iteration histories of a trace file, one text a group.
std::vector<std::string> IterationHistories(const std::vector<std::string>& trace) {
  std::vector<std::string> blocks;
  for (size_t i = 0; i < trace.size(); ++i) {
    if (!StartsWith(trace[i], "icall Iter")) continue;
    std::string block;
    for (size_t j = i; j < trace.size() && !Words(trace[j]).empty(); ++j) block += trace[j] + "\n";
    blocks.push_back(block);
  }
  return blocks;
}

// Every group is a problem of its own: the optimizer's arguments start from
// their defaults at each group. The second group of a run searches exactly
// as it does when a restart makes it the first group the process searches.
TEST(BackBlackBox, EachGroupStartsTheOptimizerFromItsDefaults) {
  BackJob job("strutted-six.dat");
  job.Forward();
  // The measurements of step 2 and 4 a few millimetres off the truth, so
  // that both searches have work to do.
  job.MeasureFromTruth({"2", "2020", "1", "1", "4", "2020", "2", "1"});
  std::vector<std::string> mea = ReadLines(job.File(".mea"));
  for (std::string& line : mea) {
    const std::vector<std::string> w = Words(line);
    if (w.size() == 2 && !StartsWith(line, "#")) line = w[0] + " " + FmtN(1.2 * std::stod(w[1]), 3, 3);
  }
  WriteLines(job.File(".mea"), mea);
  std::vector<std::string> back = {"RES", "STE 2 2020 1 1", "CAL", "SAV", "STE 4 2020 2 1", "CAL",
                                   "END", ""};
  job.Back(back);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<std::string> both = IterationHistories(ReadLines(job.File(".dbg")));
  ASSERT_EQ(both.size(), 2u);
  back[0] = "CON";
  job.Back(back);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<std::string> second = IterationHistories(ReadLines(job.File(".dbg")));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], both[1]);
  EXPECT_GT(std::count(both[1].begin(), both[1].end(), '\n'), 4);
}


size_t PlotScreens(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (StartsWith(e.path().filename().string(), "kdr-pctPlot-")) ++n;
  }
  return n;
}

// Runs that start anew or from the restart file, by what the command file
// and the restart file say. An initial run is seen by its first-run
// listing copy; the restart pre-run and the runs of all steps by the step
// screens they draw.
struct StartCase {
  const char* Name;
  bool AfterS1;                       // a restart file of S-1 beside the model
  std::vector<std::string> Patch;     // sav-patch options applied to it
  std::vector<std::string> Back;      // the command file
  size_t Reports;                     // back-analysis reports in the listing
  bool StartsAnew;                    // an initial run (first-run copies written)
  size_t Screens;                     // step screens drawn
  enum { kNone, kUnchanged, kReplaced } Sav;
  double Objective;                   // of every report; -1: not checked
};

const std::vector<std::string> kPerturbed = {"--restart-step", "0", "--layer", "1", "1", "Ka", "0.25",
                                             "--layer", "1", "2", "Ka", "0.25"};

class BackStart : public testing::TestWithParam<StartCase> {};

TEST_P(BackStart, RunsWhatTheFilesSay) {
  const StartCase& c = GetParam();
  BackJob job("cantilever.dat");
  if (c.AfterS1) {
    RunS1(job);
    if (!c.Patch.empty()) {
      std::vector<std::string> args = {"sav-patch", job.File(".sav")};
      args.insert(args.end(), c.Patch.begin(), c.Patch.end());
      ASSERT_EQ(Kdcheck(args), 0);
    }
    for (const char* ext : {".fout", ".temp"}) std::filesystem::remove(job.File(ext));
  } else {
    job.Forward();
    job.MeasureFromTruth({"2", "2020", "1", "1"});
  }
  const std::string sav = ReadBytes(job.File(".sav"));
  const std::string screens = job.InModel("screens");
  std::filesystem::create_directories(screens);
  job.SnapshotsTo(screens);
  job.Back(c.Back);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_TRUE(std::filesystem::exists(job.File(".tot")));

  const std::vector<Report> reports = Reports(job.Listing());
  EXPECT_EQ(reports.size(), c.Reports);
  for (const Report& r : reports) {
    // Fitted from the recorded 0.333 (a patched restart file is not read)
    // or not moved at all.
    EXPECT_NEAR(r.KaBack, 0.333, 0.002);
    if (c.Objective >= 0) {
      EXPECT_EQ(r.Objective, c.Objective);
    }
  }
  EXPECT_EQ(std::filesystem::exists(job.File(".fout")), c.StartsAnew);
  EXPECT_EQ(std::filesystem::exists(job.File(".temp")), c.StartsAnew);
  EXPECT_EQ(PlotScreens(screens), c.Screens);
  switch (c.Sav) {
    case StartCase::kNone:
      EXPECT_FALSE(std::filesystem::exists(job.File(".sav")));
      break;
    case StartCase::kUnchanged:
      EXPECT_EQ(ReadBytes(job.File(".sav")), sav);
      break;
    case StartCase::kReplaced: {
      EXPECT_NE(ReadBytes(job.File(".sav")), sav);
      const std::string dump = job.SavDump(2, 1, 0);
      EXPECT_NE(dump.find("restart-step code 4 value 2\n"), std::string::npos) << dump;
      EXPECT_EQ(dump.find(" Ka 0.25 "), std::string::npos) << dump;
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackStart,
    testing::Values(
        StartCase{"ConWithoutRestartFileStartsAnew", false, {},
                  {"CON", "STE 2 2020 1 1", "CAL", "END", ""}, 2, true, 4, StartCase::kNone, -1},
        StartCase{"NeitherConNorResStartsAnew", false, {},
                  {"STE 2 2020 1 1", "CAL", "END", ""}, 2, true, 4, StartCase::kNone, -1},
        StartCase{"ResIgnoresTheRestartFileAndKeepsItWithoutSav", true, kPerturbed,
                  {"RES", "STE 2 2020 1 1", "CAL", "END", ""}, 2, true, 4, StartCase::kUnchanged, -1},
        StartCase{"ResReplacesTheRestartFileAfterAGroupWithSav", true, kPerturbed, kS1Back, 2, true,
                  4, StartCase::kReplaced, -1},
        // A restart step that is no step of the model: the file is refused
        // and the run starts anew.
        StartCase{"RestartStepBeyondTheModelStartsAnew", true, {"--restart-step", "9"},
                  {"CON", "STE 2 2020 1 1", "CAL", "END", ""}, 2, true, 4, StartCase::kUnchanged,
                  -1},
        StartCase{"StepBlocksWithoutCalOrSavMakeNoGroup", false, {},
                  {"RES", "STE 2 2020 1 1", "END", ""}, 0, true, 4, StartCase::kNone, -1},
        StartCase{"GroupWithoutMeasurementWindowKeepsObjectiveZero", false, {},
                  {"RES", "STE 2", "CAL", "END", ""}, 2, true, 4, StartCase::kNone, 0.0}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.Name); });

// With OUTPUT 3 the engine traces every iteration; in a back analysis only
// the final run writes them, so the trace file holds as many as a forward
// run's, all after the optimizer's traces, and the first-run copy none.
TEST(BackBlackBox, IterationTracesBelongToTheFinalRunOnly) {
  BackJob job("cantilever.dat");
  std::vector<std::string> lines = ReadLines(job.Model());
  for (std::string& l : lines) {
    if (StartsWith(l, "Output")) l = "Output      3";
  }
  WriteLines(job.Model(), lines);
  job.Forward();
  const std::string marker = "Maximum Iteration Error =";
  auto traces = [&](const std::vector<std::string>& trace) {
    return static_cast<size_t>(std::count_if(trace.begin(), trace.end(), [&](const std::string& l) {
      return l.find(marker) != std::string::npos;
    }));
  };
  const size_t forward = traces(ReadLines(job.File(".dbg")));
  ASSERT_GT(forward, 2u);
  job.MeasureFromTruth({"2", "2020", "1", "1"});
  job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<std::string> trace = ReadLines(job.File(".dbg"));
  EXPECT_EQ(traces(trace), forward);
  EXPECT_EQ(traces(ReadLines(job.File(".fdbg"))), 0u);
  size_t lastOptimizer = 0, firstIteration = trace.size();
  for (size_t i = 0; i < trace.size(); ++i) {
    if (StartsWith(trace[i], "icall Iter") || StartsWith(trace[i], "Object Function")) lastOptimizer = i;
    if (firstIteration == trace.size() && trace[i].find(marker) != std::string::npos) firstIteration = i;
  }
  EXPECT_GT(lastOptimizer, 0u);
  EXPECT_GT(firstIteration, lastOptimizer);
}

// Six steps with two struts, groups closing at steps 2, 4 and 6 and the
// restart point at step 4. Continuing runs steps 1 to 4 with their stored
// values and fits the last group only, to the same result.
TEST(BackBlackBox, RestartPointInTheMiddle) {
  BackJob job("strutted-six.dat");
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "1", "4", "2020", "2", "1", "6", "2020", "3", "1"});
  std::vector<std::string> back = {"RES", "STE 2 2020 1 1", "CAL", "STE 4 2020 2 1", "CAL", "SAV",
                                   "STE 6 2020 3 1", "CAL", "END", ""};
  const std::string first = job.InModel("screens-res");
  const std::string second = job.InModel("screens-con");
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  job.SnapshotsTo(first);
  job.Back(back);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  std::vector<Report> reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 6u);
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].Step, static_cast<int>(i + 1));
    EXPECT_EQ(reports[i].Group, static_cast<int>(i / 2 + 1));
    EXPECT_NEAR(reports[i].KaBack, 0.333, 0.002);
  }
  EXPECT_EQ(PlotScreens(first), 12u);  // the initial run and the final run
  const std::string dump = job.SavDump(6, 1, 2);
  EXPECT_NE(dump.find("restart-step code 4 value 4\n"), std::string::npos) << dump;
  const GraphicResult res = ReadKd2(job.File(".kd2"));

  back[0] = "CON";
  job.Back(back);
  job.SnapshotsTo(second);
  std::filesystem::remove(job.File(".fout"));
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].Group, 3);
  EXPECT_EQ(reports[0].Step, 5);
  EXPECT_EQ(reports[1].Group, 3);
  EXPECT_EQ(reports[1].Step, 6);
  EXPECT_FALSE(std::filesystem::exists(job.File(".fout")));  // no initial run
  EXPECT_EQ(PlotScreens(second), 10u);  // steps 1 to 4 before the group, then the final run
  const GraphicResult con = ReadKd2(job.File(".kd2"));
  EXPECT_EQ(con.BlockCount, 6u);
  EXPECT_EQ(con.Blocks, res.Blocks);
}

// A wall with three struts in one sand, fitted to the displacements of the
// same wall whose active limit is raised by a fifth (RANKINE 1.2 0 0 in step
// 1 of three-strut-truth.dat), measured at steps 2, 4 and 6. The last group
// fits Ka together with the creep of the three struts, in a valley so narrow
// in Ka that a forward difference misjudges its slope: the optimizer must
// not stop on its first failed search there, but come within half again of
// what the genetic algorithm reaches, with fewer calculations.
const std::vector<std::string> kThreeStrutMeasured = {"2", "2020", "1", "2", "4", "2020",
                                                      "1", "4", "6", "2020", "1", "6"};

// The measurement file of the test data is the truth model's own result.
TEST(BackBlackBox, ThreeStrutMeasurementsAreTheTruthModelsDisplacements) {
  BackJob truth("three-strut-truth.dat");
  truth.Forward();
  truth.MeasureFromTruth(kThreeStrutMeasured);
  EXPECT_EQ(ReadBytes(truth.File(".mea")), ReadBytes(kBackData + "three-strut.mea"));
}

TEST(BackBlackBox, OptimizerComesNearTheGeneticAlgorithmOnAThreeStrutWall) {
  // The last report of group 3 after a back analysis in the run mode.
  auto lastGroup = [](const std::string& mode) {
    BackJob job("three-strut.dat");
    std::filesystem::copy_file(kBackData + "three-strut.back", job.File(".back"));
    std::filesystem::copy_file(kBackData + "three-strut.mea", job.File(".mea"));
    job.Mode(mode);
    EXPECT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
    Report last;
    for (const Report& r : Reports(job.Listing())) {
      if (r.Group == 3) last = r;
    }
    return last;
  };
  const Report optimizer = lastGroup("2");
  const Report genetic = lastGroup("3");
  ASSERT_EQ(optimizer.Group, 3);
  ASSERT_EQ(genetic.Group, 3);
  ASSERT_GT(genetic.Objective, 0.0);
  ASSERT_GT(optimizer.Calculations, 0);
  EXPECT_LE(optimizer.Objective, 1.5 * genetic.Objective)
      << "optimizer " << optimizer.Objective << " genetic algorithm " << genetic.Objective;
  EXPECT_LT(optimizer.Calculations, genetic.Calculations);
}

// ---- Run mode 3: the genetic algorithm ----

// The text of every report block of a listing (from its group line to the
// resultants table that follows it), without the clock time of the page
// headers.
std::string ReportText(const std::vector<std::string>& listing) {
  std::string text;
  bool open = false;
  for (const std::string& line : listing) {
    if (StartsWith(line, "Back Analysis Group =")) open = true;
    if (StartsWith(line, "RESULTANTS OF PRESSURE")) open = false;
    if (open && line.find("Time :") == std::string::npos) text += line + "\n";
  }
  return text;
}

// The design traces of the genetic algorithm in a trace file, for a group
// of one variable and fewer than 1000 evaluations: (evaluation count,
// objective, Ka), written as FmtN(count, 3, 0), FmtN(OBJ, 4, 3) and
// FmtN(Ka, 4, 3) without separators (a wide objective runs into the count).
std::vector<std::vector<double>> GaTraceRows(const std::vector<std::string>& trace) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : trace) {
    if (line.size() < 3 + 8 + 8 || std::count(line.begin(), line.end(), '.') != 2) continue;
    if (line.find_first_not_of(" 0123456789.-") != std::string::npos) continue;
    rows.push_back({std::stod(line.substr(0, 3)), std::stod(line.substr(3, line.size() - 11)),
                    std::stod(line.substr(line.size() - 8))});
  }
  return rows;
}

// After S-1 (mode 2), the restart file patched to start the group at
// Ka 0.30; the genetic algorithm fits it back to the truth's 0.333.
void PatchToKa30(BackJob& job) {
  ASSERT_EQ(Kdcheck({"sav-patch", job.File(".sav"), "--restart-step", "0", "--layer", "1", "1", "Ka",
                     "0.30", "--layer", "1", "2", "Ka", "0.30", "--layer", "1", "3", "Ka", "0.30"}),
            0);
  job.Back({"CON", "STE 2 2020 1 1", "CAL", "END", ""});
  job.Mode("3");
}

TEST(BackGaBlackBox, RecoversFromAPerturbedStartAndRepeats) {
  BackJob job("cantilever.dat");
  RunS1(job);
  PatchToKa30(job);
  const std::string before = ReadBytes(job.File(".dbg"));
  const std::string screens = job.InModel("screens");
  std::filesystem::create_directories(screens);
  job.SnapshotsTo(screens);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_TRUE(StartsWith(ReadBytes(job.InModel("minlo.txt")), "BACK \r\n"));

  const std::vector<std::string> listing = job.Listing();
  const std::vector<Report> reports = Reports(listing);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].Step, 2);
  EXPECT_LT(reports[1].Objective, 0.2);
  EXPECT_GE(reports[1].Objective, 0.0);
  EXPECT_NEAR(reports[1].KaBack, 0.333, 0.005);

  ExpectStep2AgreesWithTheTruth(job);

  // The trace: S-1's, then this run's; the first evaluated design is the
  // start (100 Ka = 30.000 in the trace's 0.300), counted from 1 without gaps.
  const std::string after = ReadBytes(job.File(".dbg"));
  ASSERT_EQ(after.rfind(before, 0), 0u);
  const std::string appended = after.substr(before.size());
  std::vector<std::string> added;
  {
    std::istringstream in(appended);
    for (std::string l; std::getline(in, l);) added.push_back(l.substr(0, l.size() - 1));
  }
  const std::vector<std::vector<double>> rows = GaTraceRows(added);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][0], 1);
  EXPECT_NEAR(rows[0][2], 0.30, 1e-9);
  EXPECT_GE(rows[0][1], 0.2);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], static_cast<double>(i + 1));
    EXPECT_GE(rows[i][1], 0.2);
    EXPECT_TRUE(rows[i][2] >= 0.01 && rows[i][2] <= 0.5) << rows[i][2];
  }

  // The progress window's pictures, drawn during the re-runs of a
  // population's best.
  size_t pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(screens)) {
    const std::string name = e.path().filename().string();
    if (StartsWith(name, "kdr-pctDisp-") || StartsWith(name, "kdr-pctObj-")) ++pictures;
  }
  ASSERT_GE(rows.size(), 6u);  // a whole population was evaluated
  EXPECT_GT(pictures, 0u);

  // A second execution with the same files appends the same trace and
  // prints the same reports.
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  const std::string again = ReadBytes(job.File(".dbg"));
  ASSERT_EQ(again.size(), after.size() + appended.size());
  EXPECT_EQ(again.substr(0, after.size()), after);
  EXPECT_EQ(again.substr(after.size()), appended);
  EXPECT_EQ(ReportText(job.Listing()), ReportText(listing));
}

TEST(BackGaBlackBox, SelfConsistency) {
  BackJob job("cantilever.dat");
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "1"});
  job.Back(kS1Back);
  job.Mode("3");
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_NE(job.ViewerRecord(), "");
  const std::vector<Report> reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NEAR(reports[1].KaInitial, 0.333, 1e-9);
  EXPECT_NEAR(reports[1].KaBack, reports[1].KaInitial, 0.002);
  const std::string dump = job.SavDump(2, 1, 0);
  EXPECT_NE(dump.find("step-count code 2 value 2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("restart-step code 4 value 2\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("profile-count code 2 value 1\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("support-count code 2 value 0\n"), std::string::npos) << dump;
  // The initial run ran at the model's output level: its step blocks are
  // the forward run's.
  const GraphicResult first = ReadKd2(job.File(".fkd2"));
  EXPECT_EQ(first.BlockCount, 2u);
  ExpectSameDisplacements(first, ReadKd2(job.File(".truth.kd2")), 0.01);
}

// Without a group the final run reproduces the forward run, and the
// first-run copies hold the initial run's results at the model's output
// level; the final run's files hold the final run only.
TEST(BackGaBlackBox, NoGroupAndTheInitialRunAtTheModelsLevel) {
  for (const char* fixture : {"cantilever.dat", "strutted-six.dat"}) {
    SCOPED_TRACE(fixture);
    BackJob job(fixture);
    job.Forward();
    job.Back({"RES", "END", ""});
    WriteLines(job.File(".mea"), {""});
    job.Mode("3");
    ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(ReadBytes(job.InModel("minlo.txt")), "BACK \r\n");
    EXPECT_TRUE(Reports(job.Listing()).empty());
    const GraphicResult truth = ReadKd2(job.File(".truth.kd2"));
    const GraphicResult first = ReadKd2(job.File(".fkd2"));
    const GraphicResult final = ReadKd2(job.File(".kd2"));
    EXPECT_EQ(final.BlockCount, truth.BlockCount);
    EXPECT_EQ(first.BlockCount, truth.BlockCount);
    ExpectSameDisplacements(final, truth, 0.01);
    ExpectSameDisplacements(first, truth, 0.01);
    // The copy ends with the last block, without the end line.
    const std::string fkd2 = ReadBytes(job.File(".fkd2"));
    EXPECT_EQ(fkd2.find("STEP -1000"), std::string::npos);
    EXPECT_NE(ReadBytes(job.File(".fkd1")), "");
    EXPECT_EQ(ReadBytes(job.File(".fkd3")), "");
    // The listing copy: the set-up's pages, then one resultants table per
    // step of the initial run; the set-up's pages alone have none.
    EXPECT_EQ(Count(ReadLines(job.File(".fout")), "RESULTANTS OF PRESSURE"), truth.BlockCount);
    EXPECT_EQ(Count(ReadLines(job.File(".temp")), "RESULTANTS OF PRESSURE"), 0u);
    EXPECT_EQ(ReadBytes(job.File(".fout")).rfind(ReadBytes(job.File(".temp")), 0), 0u);
    EXPECT_EQ(Count(job.Listing(), "RESULTANTS OF PRESSURE"), truth.BlockCount);
  }
}

// A group whose steps have no measurement window keeps the objective 0,
// below 0.2: the group ends at its second GaStep, after one evaluation,
// prints its report, and the final run follows.
TEST(BackGaBlackBox, GroupWithoutMeasurementWindow) {
  BackJob job("cantilever.dat");
  job.Forward();
  job.Back({"RES", "STE 2", "CAL", "END", ""});
  WriteLines(job.File(".mea"), {""});
  job.Mode("3");
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<std::string> listing = job.Listing();
  const std::vector<Report> reports = Reports(listing);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].Objective, 0.0);
  EXPECT_EQ(Count(listing, "Number of Back Analysis Iteration =  1"), 2u);
  EXPECT_EQ(Count(listing, "Total Number of Dispalcement Calculation =    1"), 2u);
  EXPECT_TRUE(GaTraceRows(ReadLines(job.File(".dbg"))).empty());
  EXPECT_EQ(ReadKd2(job.File(".kd2")).BlockCount, 2u);
  EXPECT_TRUE(std::filesystem::exists(job.File(".tot")));
}

TEST(BackGaBlackBox, MissingMeasurementFileEndsTheRun) {
  BackJob job("cantilever.dat");
  job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
  job.Mode("3");
  EXPECT_EQ(job.RunBack(), 1);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
  EXPECT_NE(log[1].find("역해석 명령파일 또는 계측데이터 파일을 읽는데 에러가 있습니다."),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(job.File(".tot")));
  EXPECT_EQ(job.ViewerRecord(0.5), "");
}

// The progress window's last pictures of S-2, saved as snapshots. Both
// pictures draw at page scale 1.3 on the pinned screen: a page millimetre
// is 56.7 x 1.3 / 15 = 4.914 pixels.
QPoint PagePixel(double xmm, double ymm) {
  const double perMm = 56.7 * 1.3 / 15;
  return {static_cast<int>(std::lround(xmm * perMm)), static_cast<int>(std::lround(ymm * perMm))};
}

// Whether a pixel within `reach` of page point (x, y) has the colour.
bool ColourNear(const QImage& img, double xmm, double ymm, QColor want, int reach = 1) {
  const QPoint p = PagePixel(xmm, ymm);
  for (int dx = -reach; dx <= reach; ++dx) {
    for (int dy = -reach; dy <= reach; ++dy) {
      if (img.pixelColor(p.x() + dx, p.y() + dy) == want) return true;
    }
  }
  return false;
}

// The highest-numbered snapshot of a picture, or "" when there is none.
std::string LastSnapshot(const std::string& folder, const std::string& picture) {
  std::string last;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (StartsWith(name, "kdr-" + picture + "-") && e.path().extension() == ".png" &&
        e.path().string() > last) {
      last = e.path().string();
    }
  }
  return last;
}

TEST(BackBlackBox, ProgressPicturesOfARecoveryFromAPerturbedStart) {
  BackJob job("cantilever.dat");
  RunS1(job);
  std::vector<std::string> patch = {"sav-patch", job.File(".sav")};
  patch.insert(patch.end(), kPerturbed.begin(), kPerturbed.end());
  patch.insert(patch.end(), {"--layer", "1", "3", "Ka", "0.25"});
  ASSERT_EQ(Kdcheck(patch), 0);
  job.Back({"CON", "STE 2 2020 1 1", "CAL", "END", ""});
  const std::string snaps = job.Home() + "/snapshots";
  std::filesystem::create_directories(snaps);
  job.SnapshotsTo(snaps);
  ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());

  const QColor black(0, 0, 0), white(255, 255, 255), blue(0, 0, 255);
  ASSERT_TRUE(std::filesystem::exists(snaps + "/kdr-pctObj-0001.png"));
  ASSERT_TRUE(std::filesystem::exists(snaps + "/kdr-pctDisp-0001.png"));
  const QImage obj(QString::fromStdString(LastSnapshot(snaps, "pctObj")));
  ASSERT_FALSE(obj.isNull());
  // The main grid: x from 10 mm in five steps of 183 / 5 mm, y at the
  // values 20, 10 and 0 (page 3, 17 and 31 mm).
  for (int i = 0; i <= 5; ++i) {
    for (double y : {10.0, 24.0}) {
      EXPECT_TRUE(ColourNear(obj, 10 + 36.6 * i, y, black)) << "vertical line " << i << " at " << y;
    }
  }
  for (double y : {3.0, 17.0, 31.0}) {
    for (double x : {30.0, 120.0}) {
      EXPECT_TRUE(ColourNear(obj, x, y, black)) << "horizontal line " << y << " at " << x;
    }
  }
  // The history curve (colour 9) somewhere in the plot area.
  bool curve = false;
  const QPoint from = PagePixel(10, 3), to = PagePixel(193, 31);
  for (int x = from.x() + 2; x < to.x() - 1 && !curve; ++x) {
    for (int y = from.y() + 2; y < to.y() - 1 && !curve; ++y) curve = obj.pixelColor(x, y) == blue;
  }
  EXPECT_TRUE(curve);
  // Right of the plot area and below its x labels nothing is drawn.
  EXPECT_EQ(obj.pixelColor(PagePixel(198, 36.5)), white);

  const QImage disp(QString::fromStdString(LastSnapshot(snaps, "pctDisp")));
  ASSERT_FALSE(disp.isNull());
  // The divider between the two panels; the left panel's empty corner.
  EXPECT_TRUE(ColourNear(disp, 59, 60, black));
  EXPECT_EQ(disp.pixelColor(PagePixel(20, 93)), white);
}


// ---- Readings as engineers write them, and restart files of other models ----

// The summary line of the last finished run in its message log.
std::string SummaryLine(const BackJob& job) {
  std::string summary;
  for (const std::string& line : job.MessageLog()) {
    if (StartsWith(line, "RUN SUMMARY : ")) summary = line;
  }
  return summary;
}

// A back analysis whose message log holds only its own boxes.
int RunBackAlone(BackJob& job, int timeoutSeconds = 60) {
  std::filesystem::remove(job.InHome("messages.log"));
  return job.RunBack(timeoutSeconds);
}

size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// The cantilever measured as if its sand had a friction angle of 27° in place
// of 30° (Ka 0.376 in place of 0.333): the truth's displacements at the
// given (step, date) sets, the model itself left as it was. The data lines
// of the measurement file by set, without the headers.
std::vector<std::vector<std::string>> MeasureA27DegreeSand(BackJob& job, const std::vector<std::string>& sets) {
  const std::string original = ReadBytes(job.Model());
  std::string truth = original;
  for (size_t at = truth.find("30     3000"); at != std::string::npos; at = truth.find("30     3000", at)) {
    truth.replace(at, 2, "27");
  }
  std::ofstream(job.Model(), std::ios::binary | std::ios::trunc) << truth;
  job.Forward();
  job.MeasureFromTruth(sets);
  std::ofstream(job.Model(), std::ios::binary | std::ios::trunc) << original;
  std::vector<std::vector<std::string>> data;
  for (const std::string& line : ReadLines(job.File(".mea"))) {
    if (StartsWith(line, "#")) {
      data.emplace_back();
    } else if (!line.empty() && !data.empty()) {
      data.back().push_back(line);
    }
  }
  return data;
}

// One set of readings written five ways fits the same Ka: top-down, deepest
// first (a probe pulled up from the bottom of its casing), with eight
// readings below the wall toe at 12 m (a casing fixed in the ground below
// the wall), deepest first with them, and top-down with notes inside the
// set that begin with a number ("# 2nd probe"); in both run modes. The readings
// below the toe are told in the report, and no way of writing them is
// warned about.
TEST(BackBlackBox, ReadingsInAnyOrderFitTheSameKa) {
  for (const char* mode : {"2", "3"}) {
    BackJob job("cantilever.dat");
    const std::vector<std::string> set = MeasureA27DegreeSand(job, {"2", "2020", "1", "1"}).at(0);
    ASSERT_EQ(set.size(), 47u);
    std::vector<std::string> withBelow = set;
    for (int k = 1; k <= 8; ++k) withBelow.push_back(FmtN(12 + 0.5 * k, 2, 1) + "  0.000");
    // An engineer's notes inside the set: comments, not the headers of
    // sets dated in the years 2, 10 and 2020.
    std::vector<std::string> withNotes = set;
    withNotes.insert(withNotes.begin() + 30, "# 2020 casing replaced");
    withNotes.insert(withNotes.begin() + 20, "# 10 m casing extension");
    withNotes.insert(withNotes.begin() + 5, "# 2nd probe");
    struct Way {
      const char* name;
      std::vector<std::string> lines;
      int below;
    };
    const Way ways[] = {
        {"top-down", set, 0},
        {"deepest first", {set.rbegin(), set.rend()}, 0},
        {"eight below the toe", withBelow, 8},
        {"deepest first, eight below the toe", {withBelow.rbegin(), withBelow.rend()}, 8},
        {"top-down, with notes that begin with a number", withNotes, 0},
    };
    double first = -1;
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string("mode ") + mode + ", " + way.name);
      std::vector<std::string> mea = {"# 2020 1 1"};
      mea.insert(mea.end(), way.lines.begin(), way.lines.end());
      mea.push_back("");
      WriteLines(job.File(".mea"), mea);
      job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
      job.Mode(mode);
      ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
      const std::vector<std::string> listing = job.Listing();
      const std::vector<Report> reports = Reports(listing);
      ASSERT_EQ(reports.size(), 2u);
      EXPECT_EQ(reports[1].Differences.size(), 47u);
      const double ka = reports[1].KaBack;
      EXPECT_NEAR(ka, 0.376, 0.01);
      if (first < 0) first = ka;
      EXPECT_NEAR(ka, first, 0.001);
      const std::string told = "Readings below the wall bottom at 12.000 m, left out of the comparison =   8";
      EXPECT_EQ(CountContaining(listing, told), way.below > 0 ? 1u : 0u);
      EXPECT_EQ(CountContaining(listing, " ***** WARNING"), 0u);
      EXPECT_TRUE(BoxLines(job.MessageLog()).empty()) << testing::PrintToString(job.MessageLog());
      EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE");
    }
  }
}

// Depths written in cm lie below the wall but for the top reading: the step
// is fitted on the one reading it compares, told in the listing and a box
// and counted in the run summary; without its top reading it compares
// nothing, and when it is the only measured step nothing is fitted and the
// run ends with status 1, the box naming the cause. Lines of a set that are
// not readings (a negative depth, a number without its leading digit, a
// word) are each warned about with the file, the line and the text.
TEST(BackBlackBox, ReadingsThatCannotBeCompared) {
  auto inCm = [](std::vector<std::string> lines) {
    for (std::string& l : lines) {
      const std::vector<std::string> w = Words(l);
      l = FmtN(100 * std::stod(w[0]), 4, 0) + "  " + w[1];
    }
    return lines;
  };
  {
    SCOPED_TRACE("the only measured step in cm");
    BackJob job("cantilever.dat");
    const auto sets = MeasureA27DegreeSand(job, {"2", "2020", "1", "1"});
    std::vector<std::string> earlier;
    for (const char* ext : {".out", ".kd2", ".tot"}) earlier.push_back(ReadBytes(job.File(ext)));
    std::vector<std::string> mea = {"# 2020 1 1"};
    const std::vector<std::string> cm = inCm(sets.at(0));
    mea.insert(mea.end(), cm.begin() + 1, cm.end());  // without the top reading
    mea.push_back("");
    WriteLines(job.File(".mea"), mea);
    job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
    EXPECT_EQ(RunBackAlone(job), 1);
    const std::vector<std::string> log = BoxLines(job.MessageLog());
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, 0, "BACK ANALYSIS: STEP 2 COMPARES 0 READINGS OF "));
    EXPECT_TRUE(Logged(log, 0, "; 46 OF ITS 46 DEPTHS LIE BELOW THE WALL BOTTOM AT 12.000 m"));
    EXPECT_TRUE(Logged(log, 1, "BACK ANALYSIS: NOTHING IS FITTED: NO MEASURED STEP OF "));
    EXPECT_TRUE(Logged(log, 1, "; CHECK THAT THE DEPTHS ARE IN m FROM THE WALL TOP"));
    // The refused run's listing, with the warnings that tell why, is kept
    // beside the earlier one put back.
    EXPECT_TRUE(Logged(log, 1, "SEE " + job.File(".refused.out")));
    EXPECT_EQ(CountContaining(ReadLines(job.File(".refused.out")),
                              " ***** WARNING IN BACK ANALYSIS: STEP 2 COMPARES 0 READINGS OF "),
              1u);
    size_t i = 0;
    for (const char* ext : {".out", ".kd2", ".tot"}) EXPECT_EQ(ReadBytes(job.File(ext)), earlier[i++]) << ext;

    // With its top reading the step is fitted on it, and warned.
    mea = {"# 2020 1 1"};
    mea.insert(mea.end(), cm.begin(), cm.end());
    mea.push_back("");
    WriteLines(job.File(".mea"), mea);
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(CountContaining(job.Listing(), " ***** WARNING IN BACK ANALYSIS: STEP 2 COMPARES 1 READING OF " +
                                                 job.File(".mea") + "; 46 OF ITS 47 DEPTHS LIE BELOW THE WALL"),
              1u);
    EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE");
    const std::vector<Report> reports = Reports(job.Listing());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].Differences.size(), 1u);
  }
  {
    SCOPED_TRACE("step 2 in cm, step 1 in m with three lines that are not read");
    BackJob job("cantilever.dat");
    const auto sets = MeasureA27DegreeSand(job, {"1", "2020", "1", "1", "2", "2020", "1", "2"});
    std::vector<std::string> mea = {"# 2020 1 1", ".5 1.2", "-0.5 3.0", "DEPTH DISP"};
    mea.insert(mea.end(), sets.at(0).begin(), sets.at(0).end());
    mea.push_back("# 2020 1 2");
    for (const std::string& l : inCm(sets.at(1))) mea.push_back(l);
    mea.push_back("");
    WriteLines(job.File(".mea"), mea);
    job.Back({"RES", "STE 1 2020 1 1", "STE 2 2020 1 2", "CAL", "END", ""});
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    const std::vector<std::string> listing = job.Listing();
    const std::string mea1 = job.File(".mea");
    for (const auto& [line, text] : {std::pair<int, const char*>{2, ".5 1.2"}, {3, "-0.5 3.0"}, {4, "DEPTH DISP"}}) {
      EXPECT_EQ(CountContaining(listing, " ***** WARNING IN BACK ANALYSIS: LINE " + std::to_string(line) + " OF " +
                                             mea1 + " IS NOT READ: \"" + text + "\""),
                1u)
          << text;
    }
    EXPECT_EQ(CountContaining(listing, " ***** WARNING IN BACK ANALYSIS: STEP 2 COMPARES 1 READING OF "), 1u);
    const std::vector<std::string> log = BoxLines(job.MessageLog());
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, 0, "STEP 2 COMPARES 1 READING"));
    EXPECT_TRUE(Logged(log, 1, "RUN SUMMARY : 4 WARNING(S)"));
    EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 4 WARNING(S), NOT CONVERGED : NONE");
    // Step 1 is fitted on its 47 readings; step 2 lists its one.
    const std::vector<Report> reports = Reports(listing);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Differences.size(), 47u);
    EXPECT_EQ(reports[1].Differences.size(), 1u);
  }
}

// A restart file written before the sand's friction angle was edited
// (30° to 33°): continued, it would replay the fit of the old sand. It is
// refused with the reason in the listing and a box, counted in the run
// summary, and the final graphic result is byte for byte that of starting
// anew, in both modes.
TEST(BackBlackBox, ARestartFileOfTheModelBeforeAnEditIsRefused) {
  for (const char* mode : {"2", "3"}) {
    SCOPED_TRACE(std::string("mode ") + mode);
    BackJob job("cantilever.dat");
    RunS1(job);
    std::string model = ReadBytes(job.Model());
    for (size_t at = model.find("30     3000"); at != std::string::npos; at = model.find("30     3000", at)) {
      model.replace(at, 2, "33");
    }
    std::ofstream(job.Model(), std::ios::binary | std::ios::trunc) << model;
    job.Back({"CON", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
    job.Mode(mode);
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    const std::string continued = ReadBytes(job.File(".kd2"));
    const std::string why = ": IT WAS WRITTEN FOR ANOTHER STATE OF THE MODEL: KaOrg OF LAYER 1 AT STEP 1 IS .333";
    EXPECT_EQ(CountContaining(job.Listing(), " ***** WARNING IN RESTART FILE " + job.File(".sav") + " " + why), 1u);
    // The box of the refusal, then the run summary's box that counts it.
    const std::vector<std::string> log = BoxLines(job.MessageLog());
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, 0, why));
    EXPECT_TRUE(Logged(log, 1, "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"));
    EXPECT_TRUE(Logged(log, 1, why));
    EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE");
    // The fit is of the edited sand: its own Ka at the start.
    const std::vector<Report> reports = Reports(job.Listing());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[1].KaInitial, 0.295, 0.001);

    job.Back({"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(ReadBytes(job.File(".kd2")), continued);
  }
}

// Finite values that no run writes are refused like a value that is not a
// number: Ka 0 in every column, a creep of a million metres, a restart step
// of 2.5, Ka above the layer's KaMax, KaMax 0, a passive coefficient no soil
// has, a negative penalty. The run is then byte for byte the run that starts anew.
TEST(BackBlackBox, ImpossibleValuesOfARestartFileAreRefused) {
  BackJob job("strutted-six.dat");
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "1"});
  job.Back({"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  const std::string anew = ReadBytes(job.File(".kd2"));
  const std::string sav = ReadBytes(job.File(".sav"));
  std::vector<std::string> zeroKa;
  for (int k = 1; k <= 7; ++k) zeroKa.insert(zeroKa.end(), {"--layer", "1", std::to_string(k), "Ka", "0"});
  std::vector<std::string> zeroKaMax;
  for (int k = 2; k <= 7; ++k) zeroKaMax.insert(zeroKaMax.end(), {"--layer", "1", std::to_string(k), "KaMax", "0"});
  struct Case {
    const char* name;
    std::vector<std::string> patch;
    std::string why;
  };
  const Case cases[] = {
      {"Ka 0", zeroKa, "IT HOLDS Ka 0 OF LAYER 1 AT STEP 1, NOT ABOVE 0"},
      {"creep of a million metres", {"--support", "1", "3", "Creep", "1000000"},
       "IT HOLDS A CREEP OF 1000000 m OF SUPPORT 1 AT STEP 3, BEYOND THE CREEP BOUND .05 m"},
      {"restart step 2.5", {"--restart-step", "2.5"}, "ITS RESTART STEP 2.5 IS NO STEP NUMBER OF THE MODEL (0 TO 6)"},
      {"Ka above KaMax", {"--layer", "1", "3", "Ka", "5"}, "IT HOLDS Ka 5 OF LAYER 1 AT STEP 3, ABOVE ITS KaMax AND KaOrg"},
      {"KaMax 0 in columns 2 to 7", zeroKaMax, "IT HOLDS KaMax 0 OF LAYER 1 AT STEP 2, NOT ABOVE 0 AND AT MOST 10"},
      {"Kp beyond a soil's", {"--layer", "1", "2", "Kp", "5000"}, "IT HOLDS Kp 5000 OF LAYER 1 AT STEP 2, BEYOND 1000"},
      {"a negative penalty", {"--layer", "1", "2", "Penalty", "-1"},
       "IT HOLDS A PENALTY OF -1 OF LAYER 1 AT STEP 2, BELOW 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(job.File(".sav"), std::ios::binary | std::ios::trunc) << sav;
    std::vector<std::string> patch = {"sav-patch", job.File(".sav")};
    patch.insert(patch.end(), c.patch.begin(), c.patch.end());
    ASSERT_EQ(Kdcheck(patch), 0);
    job.Back({"CON", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(CountContaining(job.Listing(), " ***** WARNING IN RESTART FILE " + job.File(".sav") + " : " + c.why +
                                                 ", BACK ANALYSIS STARTS ANEW"),
              1u);
    EXPECT_EQ(ReadBytes(job.File(".kd2")), anew);
    EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE");
  }
}

// ---- Every reading compared, and restart files of the model as it stands ----

// One set written as engineers write it again: every reading twice (a
// probe read down and back up, so the top is read twice and first), and
// the top re-read at the end. Every reading is compared, and the fit is
// the top-down one's within 0.001; a set of the top reading alone (a survey
// of the wall head) is fitted too, with status 0; in both run modes.
TEST(BackBlackBox, EveryReadingIsComparedAsWritten) {
  for (const char* mode : {"2", "3"}) {
    BackJob job("cantilever.dat");
    const std::vector<std::string> all = MeasureA27DegreeSand(job, {"2", "2020", "1", "1"}).at(0);
    ASSERT_EQ(all.size(), 47u);
    // Forty readings, so that written twice they fill a set of eighty.
    const std::vector<std::string> set(all.begin(), all.begin() + 40);
    std::vector<std::string> twice = set;
    twice.insert(twice.end(), set.rbegin(), set.rend());
    std::vector<std::string> topAgain = set;
    topAgain.push_back(set.front());
    struct Way {
      const char* name;
      std::vector<std::string> lines;
      size_t compared;
    };
    const Way ways[] = {
        {"top-down", set, 40},
        {"down and back up", twice, 80},
        {"the top re-read at the end", topAgain, 41},
        {"the wall head alone", {set.front()}, 1},
    };
    double first = -1;
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string("mode ") + mode + ", " + way.name);
      std::vector<std::string> mea = {"# 2020 1 1"};
      mea.insert(mea.end(), way.lines.begin(), way.lines.end());
      mea.push_back("");
      WriteLines(job.File(".mea"), mea);
      job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
      job.Mode(mode);
      ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
      const std::vector<Report> reports = Reports(job.Listing());
      ASSERT_EQ(reports.size(), 2u);
      EXPECT_EQ(reports[1].Differences.size(), way.compared);
      const double ka = reports[1].KaBack;
      if (first < 0) first = ka;
      // The wall head alone fixes the one Ka as well, if less tightly.
      EXPECT_NEAR(ka, first, way.compared == 1 ? 0.005 : 0.001);
      EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE");
    }
  }
}

// The three-strut wall with a yield moment of 30 and a pressure on its last
// step: at 200 no design of the search solves step 6, at 45 some trial
// designs leave it unsolved and the final run solves it. In both modes the
// trials write no "NOT CONVERGED" line: the listing names the steps the
// final run leaves unsolved, each once, and they are the box's.
TEST(BackBlackBox, TheListingTellsOnlyTheFinalRunsUnsolvedSteps) {
  struct Case {
    const char* mode;
    const char* pressure;
    const char* summary;  // of the final run
  };
  const Case cases[] = {
      {"2", "PRESSURE 0 200 12 200", "NOT CONVERGED : 6"},
      {"3", "PRESSURE 0 200 12 200", "NOT CONVERGED : 6"},
      {"2", "PRESSURE 0 45 12 45", "NOT CONVERGED : NONE"},
      {"3", "PRESSURE 0 45 12 45", "NOT CONVERGED : NONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + ", " + c.pressure);
    BackJob job("three-strut.dat");
    std::vector<std::string> model;
    for (std::string line : ReadLines(job.Model())) {
      if (StartsWith(line, "VWALL")) line.replace(line.rfind('0'), 1, "30");  // its yield moment
      model.push_back(line);
      if (line == "      EXCAVATION 12") model.push_back(std::string("      ") + c.pressure);
    }
    ASSERT_EQ(model.size(), ReadLines(job.Model()).size() + 1);
    WriteLines(job.Model(), model);
    std::filesystem::copy_file(kBackData + "three-strut.back", job.File(".back"));
    std::filesystem::copy_file(kBackData + "three-strut.mea", job.File(".mea"));
    job.Mode(c.mode);
    // The genetic algorithm's search of a wall that hinges takes a while.
    ASSERT_EQ(RunBackAlone(job, 300), 0) << testing::PrintToString(job.MessageLog());
    const std::string summary = SummaryLine(job);
    EXPECT_NE(summary.find(c.summary), std::string::npos) << summary;
    // The steps the listing names, in the summary's form.
    const std::string head = " ***** CALCULATION NOT CONVERGED IN STEP ";
    std::string told = "NOT CONVERGED :";
    for (const std::string& line : job.Listing()) {
      if (line.find("NOT CONVERGED IN STEP") == std::string::npos) continue;
      ASSERT_TRUE(StartsWith(line, head)) << line;
      told += " " + Words(line.substr(head.size()))[0];
    }
    EXPECT_EQ(told == "NOT CONVERGED :" ? told + " NONE" : told, c.summary);
  }
}

// The three-strut wall's measurements with the depths written in cm beside
// the loads of its struts: the depths lie below the wall but for the top,
// which is told in the listing and a box and counted in the run summary
// whether or not the step has loads; the run goes on (status 0).
TEST(BackBlackBox, CentimetresBesideStrutLoadsAreWarned) {
  BackJob job("three-strut.dat");
  std::filesystem::copy_file(kBackData + "three-strut.back", job.File(".back"));
  std::vector<std::string> mea;
  for (const std::string& line : ReadLines(kBackData + "three-strut.mea")) {
    const std::vector<std::string> w = Words(line);
    if (w.size() == 2 && !StartsWith(line, "#")) {
      mea.push_back(FmtN(100 * std::stod(w[0]), 4, 0) + "  " + w[1]);
    } else {
      mea.push_back(line);
    }
    // Strut 1's load at every set, strut 2's from step 4 on.
    if (StartsWith(line, "#")) {
      mea.push_back("S 1 12.5");
      if (line != "# 2020 1 2") mea.push_back("STRUT 2 20");
    }
  }
  WriteLines(job.File(".mea"), mea);
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<std::string> listing = job.Listing();
  for (int step : {2, 4, 6}) {
    EXPECT_EQ(CountContaining(listing, " ***** WARNING IN BACK ANALYSIS: STEP " + std::to_string(step) + " COMPARES "),
              1u)
        << step;
  }
  EXPECT_EQ(CountContaining(listing, "CHECK THAT THE DEPTHS ARE IN m FROM THE WALL TOP"), 3u);
  EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 3 WARNING(S), NOT CONVERGED : NONE");
  const std::vector<std::string> log = BoxLines(job.MessageLog());
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(Logged(log, 0, "STEP 2 COMPARES "));
}

// A step whose date window finds no set compares nothing: not a reading of
// 0 mm at the wall top, nor the load carried to it. A CAL step and a step
// given by its STE line alone are both told truthfully, and the group's fit
// is the one without the step.
TEST(BackBlackBox, AStepWithoutASetIsNotCompared) {
  BackJob job("strutted-six.dat");
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "1", "4", "2020", "2", "1"});
  job.Back({"RES", "STE 2 2020 1 1", "STE 4 2020 2 1", "CAL", "END", ""});
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<Report> without = Reports(job.Listing());
  ASSERT_EQ(without.size(), 4u);
  struct Case {
    const char* name;
    std::vector<std::string> back;
    std::string told;
  };
  const Case cases[] = {
      {"STE step",
       {"RES", "STE 2 2020 1 1", "STE 3 2020 1 20", "STE 4 2020 2 1", "CAL", "END", ""},
       "IS DATED FROM 2020 1 20 TO 2020 1 20, THE WINDOW OF STEP 3; THE STEP IS NOT COMPARED"},
      {"CAL step",
       {"RES", "STE 2 2020 1 1", "STE 3 2020 1 20", "CAL", "STE 4 2020 2 1", "CAL", "END", ""},
       "IS DATED FROM 2020 1 20 TO 2020 1 20, THE WINDOW OF STEP 3; THE STEP IS NOT COMPARED AND ENDS NO GROUP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.Back(c.back);
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    const std::vector<std::string> listing = job.Listing();
    EXPECT_EQ(CountContaining(listing, " ***** WARNING IN BACK ANALYSIS: NO MEASUREMENT SET OF ") , 1u);
    EXPECT_EQ(CountContaining(listing, c.told), 1u);
    EXPECT_EQ(SummaryLine(job), "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE");
    // Step 3's report says so and lists no measurement.
    EXPECT_EQ(CountContaining(listing, "No measurement set is dated in the window of this step"), 1u);
    const std::vector<Report> reports = Reports(listing);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[2].Step, 3);
    EXPECT_TRUE(reports[2].Differences.empty());
    // The objective of the group is that of steps 2 and 4 alone.
    EXPECT_NEAR(reports[3].Objective, without[3].Objective, 1e-3);
    EXPECT_NEAR(reports[3].KaBack, without[3].KaBack, 1e-3);
  }
}

// Restart files of the three-strut wall written after its last group, whose
// fit holds the creeps of the struts. Continued (CON) after an edit of what
// the analysis reads up to the restart step, the file is refused with the
// reason and the final graphic result is byte for byte that of starting
// anew (RES) on the edited model; after an edit of the title, a step name
// or the output level it is continued.
TEST(BackBlackBox, ARestartFileIsContinuedOnlyForItsModel) {
  const std::string soil = "1.85     1       0       30     3000        0         30     3000";
  struct Case {
    const char* name;
    std::string from, to;
    std::string why;  // empty: continued
  };
  const Case cases[] = {
      {"cohesion", soil, "1.85     1       1       30     3000        1         30     3000",
       ": IT WAS WRITTEN FOR ANOTHER STATE OF THE MODEL: THE MODEL WAS EDITED SINCE: THE SOILS (UNIT WEIGHTS, "
       "COHESION, FRICTION ANGLES, SUBGRADE REACTIONS) OF THE MODEL AS READ DIFFER"},
      {"friction angle", soil, "1.85     1       0       31     3000        0         31     3000",
       ": IT WAS WRITTEN FOR ANOTHER STATE OF THE MODEL: KaOrg OF LAYER 1"},
      {"strut area", "3    7       .008", "3    7       .009",
       ": IT WAS WRITTEN FOR ANOTHER STATE OF THE MODEL: THE MODEL WAS EDITED SINCE: THE SUPPORTS"},
      {"excavation depth", "EXCAVATION 11", "EXCAVATION 10.5",
       ": IT WAS WRITTEN FOR ANOTHER STATE OF THE MODEL: THE MODEL WAS EDITED SINCE: "},
      {"title", "(sand)", "(sand, revised)", ""},
      {"output level", "Output      0", "Output      1", ""},
      {"re-saved by kd", "", "", ""},
      {"step name", "1\xB4\xDC\xB0\xE8 \xB1\xBC\xC2\xF8 2 m", "1\xB4\xDC\xB0\xE8 \xB1\xBC\xC2\xF8 (2 m)", ""},
  };
  std::vector<std::string> back = {"RES", "STE 2 2020 1 2", "CAL", "STE 4 2020 1 4", "CAL",
                                   "STE 6 2020 1 6", "CAL", "SAV", "END", ""};
  for (const Case& c : cases) {
    for (const char* mode : {"2", "3"}) {
      // The genetic algorithm refuses and continues by the same check.
      SCOPED_TRACE(std::string(c.name) + ", mode " + mode);
      BackJob job("three-strut.dat");
      job.Mode(mode);
      std::filesystem::copy_file(kBackData + "three-strut.mea", job.File(".mea"));
      back[0] = "RES";
      job.Back(back);
      ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
      ASSERT_TRUE(std::filesystem::exists(job.File(".sav")));
      const std::map<int, std::vector<double>> fittedWall = ReadKd2(job.File(".kd2")).Disp;
      if (c.from.empty()) {
        // The model read and saved again by kd's own writer.
        ASSERT_EQ(Kdcheck({"dat-roundtrip", job.Model()}), 0);
      } else {
        std::string model = ReadBytes(job.Model());
        const size_t at = model.find(c.from);
        ASSERT_NE(at, std::string::npos);
        model.replace(at, c.from.size(), c.to);
        std::ofstream(job.Model(), std::ios::binary | std::ios::trunc) << model;
      }

      back[0] = "CON";
      job.Back(back);
      ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
      const std::vector<std::string> listing = job.Listing();
      const std::string continued = ReadBytes(job.File(".kd2"));
      if (c.why.empty()) {
        EXPECT_EQ(CountContaining(listing, "RESTART FILE"), 0u);
        EXPECT_TRUE(Reports(listing).empty());  // the restart step ends the last group
        // The fitted wall of every step, whatever the title or step names.
        EXPECT_EQ(ReadKd2(job.File(".kd2")).Disp, fittedWall);
        continue;
      }
      EXPECT_EQ(CountContaining(listing, " ***** WARNING IN RESTART FILE " + job.File(".sav") + " " + c.why), 1u);
      back[0] = "RES";
      job.Back(back);
      ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
      EXPECT_EQ(ReadBytes(job.File(".kd2")), continued);
    }
  }
}

// The record of the model beside a restart file: an edit after the restart
// step that leaves the wall's division alone (a surcharge from step 6 on)
// leaves the file continued (the steps up to it are those it was
// fitted for); a restart file without its record is refused and the run
// starts anew.
TEST(BackBlackBox, TheRecordBesideARestartFile) {
  BackJob job("strutted-six.dat");
  job.Forward();
  job.MeasureFromTruth({"2", "2020", "1", "1", "4", "2020", "2", "1", "6", "2020", "3", "1"});
  std::vector<std::string> back = {"RES", "STE 2 2020 1 1", "CAL", "STE 4 2020 2 1", "CAL", "SAV",
                                   "STE 6 2020 3 1", "CAL", "END", ""};
  job.Back(back);
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  ASSERT_TRUE(std::filesystem::exists(job.File(".savstate")));
  // A surcharge from step 6 on.
  std::string model = ReadBytes(job.Model());
  const size_t at = model.find("EXCAVATION 8");
  ASSERT_NE(at, std::string::npos);
  model.insert(at, "SURCHARGE 2 0\r\n      ");
  std::ofstream(job.Model(), std::ios::binary | std::ios::trunc) << model;

  back[0] = "CON";
  job.Back(back);
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_EQ(CountContaining(job.Listing(), "RESTART FILE"), 0u) << testing::PrintToString(job.MessageLog());
  std::vector<Report> reports = Reports(job.Listing());
  ASSERT_EQ(reports.size(), 2u);  // the last group alone
  EXPECT_EQ(reports[0].Step, 5);

  std::filesystem::remove(job.File(".savstate"));
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_EQ(CountContaining(job.Listing(), " ***** WARNING IN RESTART FILE " + job.File(".sav") + " : ITS RECORD OF THE MODEL " +
                                               job.File(".savstate") + " IS MISSING OR DAMAGED, BACK ANALYSIS STARTS ANEW"),
            1u);
  reports = Reports(job.Listing());
  EXPECT_EQ(reports.size(), 6u);  // every group again
}


// A run that fits nothing fails as a refused run does: status 1, one box
// naming the cause, the cause in the listing kept aside in .refused.out,
// and the earlier results (listing, graphic result, summary, restart
// file, and the first-run copies of an earlier back analysis, which a run
// that starts anew rewrites) as they were. A continued run whose restart step ends no group of
// the command file runs no group; a run whose only measured load belongs
// to the strut its group builds (whose creep it does not fit) compares
// nothing. Both run modes.
TEST(BackBlackBox, ARunThatFitsNothingFails) {
  struct Case {
    const char* name;
    bool afterS1;                    // the cantilever fitted with SAV at step 2 first
    std::vector<std::string> patch;  // sav-patch options
    std::vector<std::string> back;
    const char* fixture;
    std::vector<std::string> mea;  // written when not empty
    std::string cause;
  };
  const Case cases[] = {
      {"the CAL taken out of the restart step", true, {}, {"CON", "STE 2 2020 1 1", "END", ""}, "cantilever.dat", {},
       "WAS WRITTEN AFTER STEP 2, WHICH ENDS NO GROUP OF "},
      {"a restart step that ends no group", true, {"--restart-step", "1"},
       {"CON", "STE 2 2020 1 1", "CAL", "END", ""}, "cantilever.dat", {},
       "WAS WRITTEN AFTER STEP 1, WHICH ENDS NO GROUP OF "},
      {"the load of the strut the group builds", false, {}, {"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""},
       "strutted-six.dat", {"# 2020 1 1", "S 1 30", ""},
       "NO GROUP COMPARED A READING OR A LOAD: THE MEASURED STEPS HAVE NO READING ON THE WALL AND THEIR "
       "MEASURED LOADS BELONG TO SUPPORTS WHOSE CREEP NO GROUP FITS"},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"2", "3"}) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + mode);
      BackJob job(c.fixture);
      job.Mode(mode);
      if (c.afterS1) {
        RunS1(job);
        job.Mode(mode);
        if (!c.patch.empty()) {
          std::vector<std::string> args = {"sav-patch", job.File(".sav")};
          args.insert(args.end(), c.patch.begin(), c.patch.end());
          ASSERT_EQ(Kdcheck(args), 0);
        }
      } else {
        // An earlier good run of the model: its results must stay.
        job.Forward();
      }
      if (!c.mea.empty()) WriteLines(job.File(".mea"), c.mea);
      // The first-run copies of an earlier back analysis beside them.
      for (const char* ext : {".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp"}) {
        WriteLines(job.File(ext), {std::string("앞선 역해석의 첫 해석 ") + ext});
      }
      const std::vector<const char*> kept = {".out",  ".kd2",  ".tot",  ".sav",  ".fout",
                                             ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp"};
      std::vector<std::string> earlier;
      for (const char* ext : kept) earlier.push_back(ReadBytes(job.File(ext)));
      job.Back(c.back);
      EXPECT_EQ(RunBackAlone(job), 1);
      const std::vector<std::string> log = BoxLines(job.MessageLog());
      ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
      EXPECT_TRUE(Logged(log, 0, "BACK ANALYSIS: NOTHING IS FITTED: ")) << log[0];
      EXPECT_TRUE(Logged(log, 0, c.cause)) << log[0];
      EXPECT_TRUE(Logged(log, 0, "SEE " + job.File(".refused.out"))) << log[0];
      EXPECT_EQ(CountContaining(ReadLines(job.File(".refused.out")), " ***** ERROR IN BACK ANALYSIS: NOTHING IS FITTED: "),
                1u);
      size_t i = 0;
      for (const char* ext : kept) EXPECT_EQ(ReadBytes(job.File(ext)), earlier[i++]) << ext;
    }
  }
}

// The restart file and the record of the model beside it are one unit:
// the record names the restart file by its length and digest. A restart
// file changed after its record was written (a byte of its tables) is
// refused as one its record does not name, and the run is the run that
// starts anew; the refusal names both files.
TEST(BackBlackBox, ARestartFileItsRecordDoesNotNameIsRefused) {
  BackJob job("cantilever.dat");
  RunS1(job);
  std::string sav = ReadBytes(job.File(".sav"));
  // Creep of support 1 at step 60, a value no run reads.
  sav[sav.size() - 4] ^= 0x01;
  std::ofstream(job.File(".sav"), std::ios::binary | std::ios::trunc) << sav;
  job.Back({"CON", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  const std::string why = " : IT IS NOT THE FILE ITS RECORD OF THE MODEL " + job.File(".savstate") +
                          " WAS WRITTEN WITH: ONE OF THE TWO IS DAMAGED OR OF ANOTHER RUN, BACK ANALYSIS STARTS ANEW";
  EXPECT_EQ(CountContaining(job.Listing(), " ***** WARNING IN RESTART FILE " + job.File(".sav") + why), 1u);
  EXPECT_EQ(Reports(job.Listing()).size(), 2u);  // fitted again
  const std::string continued = ReadBytes(job.File(".kd2"));
  job.Back(kS1Back);
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_EQ(ReadBytes(job.File(".kd2")), continued);
  // The pair the run wrote is continued.
  job.Back({"CON", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
  ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_EQ(CountContaining(job.Listing(), "RESTART FILE"), 0u);
  EXPECT_TRUE(Reports(job.Listing()).empty());
}

// The genetic algorithm's initial run runs at the model's output level,
// which raises a small support force to 0.1 in its record as the graphic
// result is written; the recording run that checks a restart file runs
// silent. The record of the model must not tell the two apart: the
// bundled example ss1.DAT continues its own restart file, written after
// its last group, in both modes.
TEST(BackBlackBox, TheBundledExampleContinuesItsOwnRestartFile) {
  for (const char* mode : {"2", "3"}) {
    SCOPED_TRACE(std::string("mode ") + mode);
    BackJob job("ss1.DAT", std::string(KADON_SOURCE_DIR) + "/examples/");
    job.Forward();
    job.MeasureFromTruth({"3", "2020", "1", "3", "5", "2020", "1", "5"});
    job.Mode(mode);
    std::vector<std::string> back = {"RES", "STE 3 2020 1 3", "CAL", "STE 5 2020 1 5", "CAL", "SAV", "END", ""};
    job.Back(back);
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    const std::string fitted = ReadBytes(job.File(".kd2"));
    back[0] = "CON";
    job.Back(back);
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(CountContaining(job.Listing(), "RESTART FILE"), 0u) << testing::PrintToString(job.MessageLog());
    EXPECT_TRUE(Reports(job.Listing()).empty());
    EXPECT_EQ(ReadBytes(job.File(".kd2")), fitted);
  }
}


// A measurement file whose fault its reader can name (a set of 81
// readings, a file of 0 bytes) ends the run with one box that names it.
TEST(BackBlackBox, AMeasurementFaultWithItsReasonIsOneBox) {
  std::vector<std::string> eightyOne = {"# 2020 1 1"};
  for (int i = 0; i < 81; ++i) eightyOne.push_back(FmtN(0.1 * i, 2, 1) + " 1.5");
  eightyOne.push_back("");
  struct Case {
    const char* name;
    std::string bytes;
    std::string why;
  };
  std::string lines;
  for (const std::string& l : eightyOne) lines += l + "\r\n";
  const Case cases[] = {
      {"81 readings", lines, "A SET HOLDS AT MOST 80 READINGS (STEP 2)"},
      {"0 bytes", "", "THE FILE IS EMPTY: IT HOLDS NO SET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackJob job("cantilever.dat");
    std::ofstream(job.File(".mea"), std::ios::binary) << c.bytes;
    job.Back({"RES", "STE 2 2020 1 1", "CAL", "END", ""});
    EXPECT_EQ(RunBackAlone(job), 1);
    const std::vector<std::string> log = BoxLines(job.MessageLog());
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, 0, "계측치 파일 " + job.File(".mea") + "을 읽을 수가 없습니다.")) << log[0];
    EXPECT_TRUE(Logged(log, 0, c.why)) << log[0];
  }
}


// Two sets in one date window that read the same wall (the 27° sand) but
// not quite the same depths: the second re-reads the top at its end, or
// leaves out the reading at 5 m. Matched by depth, every compared reading
// is the wall's, and the fit finds the Ka of one set alone; the window is
// told once, with its depths. Sets of the same depths are not told.
TEST(BackBlackBox, TwoSetsOfAWindowAreMatchedByDepth) {
  BackJob job("cantilever.dat");
  const std::vector<std::string> set = MeasureA27DegreeSand(job, {"2", "2020", "1", "1"}).at(0);
  ASSERT_EQ(set.size(), 47u);
  ASSERT_EQ(std::stod(Words(set.at(0)).at(0)), 0.0);
  std::vector<std::string> reread = set;
  reread.push_back(set.at(0));
  std::vector<std::string> without = set;
  const auto at5 = std::find_if(without.begin(), without.end(), [](const std::string& l) { return std::stod(Words(l).at(0)) == 5.0; });
  ASSERT_NE(at5, without.end());
  without.erase(at5);
  struct Case {
    const char* name;
    std::vector<std::string> second;
    std::string depths;  // told; empty: not told
    size_t compared;
  };
  const Case cases[] = {
      {"the same depths", set, "", 47},
      {"the top re-read at the end", reread, "0 m IS READ BY SOME OF THEM ONLY", 48},
      {"5 m left out", without, "5 m IS READ BY SOME OF THEM ONLY", 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> mea = {"# 2020 1 1"};
    mea.insert(mea.end(), set.begin(), set.end());
    mea.push_back("# 2020 1 2");
    mea.insert(mea.end(), c.second.begin(), c.second.end());
    mea.push_back("");
    WriteLines(job.File(".mea"), mea);
    job.Back({"RES", "STE 2 2020 1 1 2020 1 2", "CAL", "END", ""});
    ASSERT_EQ(RunBackAlone(job), 0) << testing::PrintToString(job.MessageLog());
    const std::vector<std::string> listing = job.Listing();
    const std::vector<Report> reports = Reports(listing);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].Differences.size(), c.compared);
    EXPECT_NEAR(reports[1].KaBack, 0.376, 0.01);
    // The fit comes as near to the readings as with one set alone.
    for (double d : reports[1].Differences) EXPECT_LT(std::fabs(d), 1.0);
    const std::string told = " ***** WARNING IN BACK ANALYSIS: THE 2 SETS OF " + job.File(".mea") +
                             " DATED FROM 2020 1 1 TO 2020 1 2, THE WINDOW OF STEP 2, DO NOT READ THE SAME DEPTHS: ";
    EXPECT_EQ(CountContaining(listing, told), c.depths.empty() ? 0u : 1u);
    if (!c.depths.empty()) {
      EXPECT_EQ(CountContaining(listing, told + c.depths), 1u);
    }
    EXPECT_EQ(CountContaining(listing, " ***** WARNING"), c.depths.empty() ? 0u : 1u);
    // Counted in the run summary.
    EXPECT_EQ(SummaryLine(job), std::string("RUN SUMMARY : ") + (c.depths.empty() ? "0" : "1") +
                                    " WARNING(S), NOT CONVERGED : NONE");
  }
}

// An exact fit with nothing moved scores 2 pen: the mean is 0, and pen
// averages weight × R^1.5 over the two terms (Ka and Kp) of every fitted
// layer and weight × R² over the one term of every fitted support creep.
// Every Ka stands at its start and every creep at 0, so those terms are 0.
// A Kp term counts R = 1 when the layer's recorded Kp is 1, the term's
// lower limit: when a φ = 0 soil stood in front of the wall in that layer,
// below the excavation level, in some step up to the measured one. A layer
// dug out in front from the first step was never recorded so: it keeps
// the placeholder Kp 3, whose term is 0. So the objective is
// 2 × (sum of the weights of the layers whose recorded Kp is 1)
//   / (2 × fitted layers + fitted supports),
// a layer weighing 1, or 4 when its bottom lies more than 3 m above the
// group's shallowest excavation level.
//
// The soft-clay trench, φ = 0 throughout: a 1 m crust over soft clay, a
// sheet pile with struts at 0.5 and 2.5 m, dug to 1, 3, 5 and 6 m, and
// measured by its own forward run at steps 2 and 3. Group 1 (steps 1 and
// 2, shallowest level 1 m, or 0.5 m) fits both layers; strut 1 is built
// in step 2 and not fitted. Group 2 (step 3, level 5 m: the crust's
// bottom at 1 m lies 4 m above it, so the crust weighs 4) fits both
// layers and strut 1; strut 2 is built in step 3. Both groups end before
// the model's last step: the Kp term then compares the Kp recorded at the
// measured step with the next step's, which no search changes (only at
// the last step is the next one the fitted Kp). Nothing moves, and the
// report gives 2 pen to its three decimals.
TEST(BackBlackBox, AnExactFitScoresTheKpTermsOfFrictionlessSoilsInFront) {
  struct Group {
    int step;                       // its last step, the measured one
    std::map<int, double> kp;       // recorded Kp of the fitted layers
    int supports;                   // fitted creeps
    int w;                          // W: the weights of the fitted layers recorded at Kp 1
    double objective;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::string>>> edits;  // line start, new lines
    std::vector<Group> groups;
  };
  const Case cases[] = {
      // Group 1, 4 terms: crust Ka 1 × 0, Kp 1 × 0 (the placeholder 3);
      // clay Ka 1 × 0, Kp 1 × 1^1.5: pen = 1 / 4, objective 2 × 0.25 = 0.500.
      // Group 2, 5 terms: crust 4 × 0 + 4 × 0; clay 1 × 0 + 1 × 1; strut 1
      // 10 × 0²: pen = 1 / 5, objective 0.400.
      {"the crust dug out in front from the first step",
       {},
       {{2, {{1, 3}, {2, 1}}, 0, 1, 0.5}, {3, {{1, 3}, {2, 1}}, 1, 1, 0.4}}},
      // The first step digs half the crust, whose lower half then stands in
      // front: its Kp is recorded as 1. Group 1, 4 terms: crust 1 × 0 +
      // 1 × 1; clay 1 × 0 + 1 × 1: pen = 2 / 4, objective 1.000. Group 2,
      // 5 terms: crust 4 × 0 + 4 × 1, long after it was dug out; clay
      // 1 × 0 + 1 × 1; strut 1 10 × 0²: pen = 5 / 5, objective 2.000.
      {"the first step digs into the crust",
       {{"STEP  1", {"STEP  1  표토 굴착 GL-0.5m"}}, {"      EXCAVATION 1", {"      EXCAVATION 0.5"}}},
       {{2, {{1, 1}, {2, 1}}, 0, 2, 1.0}, {3, {{1, 1}, {2, 1}}, 1, 5, 2.0}}},
      // One layer of soft clay from the top. Group 1, 2 terms: 1 × 0 +
      // 1 × 1: pen = 1 / 2, objective 1.000. Group 2, 3 terms with strut
      // 1's 10 × 0²: pen = 1 / 3, objective 2 / 3 = 0.667.
      {"the soft clay alone",
       {{"PROFILE", {"PROFILE   1    15        2      2"}},
        {"          2    15", {}},
        {"STEP  1", {"STEP  1  1차 굴착 GL-1.0m"}}},
       {{2, {{1, 1}}, 0, 1, 1.0}, {3, {{1, 1}}, 1, 1, 2.0 / 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackJob job("soft-clay-trench.dat");
    std::vector<std::string> lines = ReadLines(job.Model());
    for (const auto& [start, with] : c.edits) {
      const auto at = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return StartsWith(l, start); });
      ASSERT_NE(at, lines.end()) << start;
      lines.insert(lines.erase(at), with.begin(), with.end());
    }
    WriteLines(job.Model(), lines);
    job.Forward();
    job.MeasureFromTruth({"2", "2024", "3", "15", "3", "2024", "4", "2"});
    job.Back({"RES", "STE 2 2024 3 15", "CAL", "STE 3 2024 4 2", "CAL", "END", ""});
    ASSERT_EQ(job.RunBack(), 0) << testing::PrintToString(job.MessageLog());
    const std::vector<Report> reports = Reports(job.Listing());
    ASSERT_EQ(reports.size(), 3u);
    for (size_t g = 0; g < c.groups.size(); ++g) {
      const Group& want = c.groups[g];
      const Report& r = reports[static_cast<size_t>(want.step - 1)];
      SCOPED_TRACE("group " + std::to_string(g + 1));
      ASSERT_EQ(r.Group, static_cast<int>(g + 1));
      ASSERT_EQ(r.Step, want.step);
      EXPECT_EQ(r.KpInitial, want.kp);
      EXPECT_EQ(r.SupportsFitted, want.supports);
      EXPECT_EQ(r.KaInitial, 1.0);
      EXPECT_EQ(r.KaBack, 1.0);
      ASSERT_FALSE(r.Differences.empty());
      for (double d : r.Differences) EXPECT_LE(std::fabs(d), 0.001);
      EXPECT_NEAR(r.Objective, want.objective, 0.0005);
    }
  }
  // Each group's figure is the rule's: 2 x W / T, T the fitted values.
  const auto fitted = [](const Group& g) { return 2 * static_cast<int>(g.kp.size()) + g.supports; };
  for (const Case& c : cases) {
    for (const Group& g : c.groups) EXPECT_DOUBLE_EQ(g.objective, 2.0 * g.w / fitted(g)) << c.name;
  }
  // The README and the guide give the rule with these figures, each the
  // case's: "2 × W / T = objective".
  const auto rule = [&](const Group& g, int decimals) {
    return "2 × " + std::to_string(g.w) + " / " + std::to_string(fitted(g)) + " = " +
           test::GuideFigure(g.objective, decimals);
  };
  const Group& crustDugOut = cases[0].groups[0];
  const Group& crustRecorded = cases[1].groups[0];
  const Group& alone = cases[2].groups[0];
  const Group& besideStrut = cases[2].groups[1];
  const std::string readme = test::JoinedText(std::string(KADON_SOURCE_DIR) + "/README.md");
  // One layer alone: pen = (0 + 1) / 2, mean 0: 0 x (1 + 2 pen) + 2 pen.
  const double pen = (0 + 1) / 2.0;
  for (const std::string& figure : std::vector<std::string>{
           "scores 2 × W / T", "pen = (0 + 1) / 2 = " + test::GuideFigure(pen, 1),
        "0 × (1 + " + test::GuideFigure(2 * pen, 0) + ") + " + test::GuideFigure(2 * pen, 0) + " = " +
            test::GuideFigure(alone.objective, 0),
           rule(besideStrut, 3), rule(crustDugOut, 3), rule(crustRecorded, 0), "weighs 4", "adds 4 to W"}) {
    EXPECT_TRUE(test::QuotesFigure(readme, figure)) << figure;
  }
  const std::string guide = test::JoinedText(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md");
  for (const std::string& figure :
       std::vector<std::string>{test::GuideFigure(alone.objective, 0) + " for a group that fits one such layer",
                                test::GuideFigure(crustDugOut.objective, 3) + " for a trench"}) {
    EXPECT_TRUE(test::QuotesFigure(guide, figure)) << figure;
  }
}

}  // namespace
}  // namespace kadon
