// Whole back analyses by the kdr program (run mode 2), as the main program
// starts it (see kdrjob.h), on synthetic measurements: a forward run's
// displacements, written as a measurement file by kdcheck mea-from-kd2, are
// fitted again. The fitted coefficients must come back to the ones the
// forward run used.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "tests/runner/kdr/kdrjob.h"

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
  double KaInitial = -1;  // layer 1
  double KaBack = -1;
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
    if (w.size() == 4 && w[0] == "Ka" && w[1] == "1") {
      r.KaInitial = std::stod(w[2]);
      r.KaBack = std::stod(w[3]);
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

// A back-analysis run: the program folder also holds the optimizer library.
class BackJob : public KdrJob {
public:
  explicit BackJob(const std::string& fixture) {
    std::filesystem::create_symlink(std::string(KADON_BIN_DIR) + "/libminlo.so",
                                    InHome("libminlo.so"));
    model_ = ModelFromFile(kBackData + fixture, fixture);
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
  int RunBack() {
    Config("2", model_);
    return Run();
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
};

const std::vector<std::string> kS1Back = {"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""};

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
  EXPECT_EQ(Count(lines, "RESULTANTS OF PRESSURE"), 4u);
  size_t firstReport = 0;
  while (!StartsWith(lines[firstReport], "Back Analysis Group")) ++firstReport;
  EXPECT_EQ(Count(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(firstReport)),
                  "RESULTANTS OF PRESSURE"),
            0u);
  EXPECT_TRUE(StartsWith(Words(lines[lines.size() - 2]).at(0), "TOTAL"));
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

  // The final run against the truth, node by node.
  const std::vector<double> truth = ReadKd2(job.File(".truth.kd2")).Disp.at(2);
  const std::vector<double> fitted = ReadKd2(job.File(".kd2")).Disp.at(2);
  ASSERT_EQ(fitted.size(), truth.size());
  double largest = 0;
  for (double t : truth) largest = std::max(largest, std::fabs(1000 * t));
  const double tolerance = std::max(0.5, 0.03 * largest);
  for (size_t i = 0; i < truth.size(); ++i) {
    EXPECT_NEAR(1000 * fitted[i], 1000 * truth[i], tolerance) << "node " << i + 1;
  }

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

}  // namespace
}  // namespace kadon
