// Whole runs of kdr: the graphic result, run summary and extremes files,
// the total summary and the listing tables of a small strutted wall, read
// back and checked against each other; the total summary of a run mode
// that starts no run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "runner/output/extremes.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;
using kdrtest::ReadBytes;
using kdrtest::ReadLines;

// Two soils, two struts (the first with an initial load), three steps; the
// second and third ask for the settlement and the depth check.
std::vector<std::string> WallModel(int outputLevel) {
  return {"PROJECT    Output check, wall A ",
          "",
          "SOIL   1   Clay ",
          "           1.8      1       0       30     2000        0         30     2000 ",
          "       2   Sand ",
          "           1.9      1       2       28     4000        2         28     4000 ",
          "",
          "PROFILE   1    4         1      1 ",
          "          2    15        2      2 ",
          "",
          "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64 ",
          "",
          "STRUT   1    1.5     .01198           20             3       30      0       0       0 ",
          "        2    4.5     .01198           20             3       0       0       0       0 ",
          "",
          "Division    .5 ",
          "Solution    0 ",
          "Output      " + std::to_string(outputLevel) + " ",
          "",
          "STEP  1  Excavation to 2 m",
          "      EXCAVATION 2",
          "",
          "STEP  2  Strut 1 and excavation to 5 m",
          "      CONSTRUCTION STRUT 1",
          "      EXCAVATION 5",
          "      GROUND SETTLEMENT",
          "      INSERTION CHECK",
          "",
          "STEP  3  Strut 2 and excavation to 7 m",
          "      CONSTRUCTION STRUT 2",
          "      EXCAVATION 7",
          "      GROUND SETTLEMENT",
          "      INSERTION CHECK",
          "",
          "END"};
}

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> v;
  const char* p = line.c_str();
  for (;;) {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    char* end = nullptr;
    v.push_back(std::strtod(p, &end));
    if (end == p) break;
    p = end;
  }
  return v;
}

// Every number of a print-zone line has its sign slot at a zone start,
// from `from` on.
void ExpectZoned(const std::string& line, std::size_t from, std::size_t items) {
  std::size_t count = 0;
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == ' ' || (i > 0 && line[i - 1] != ' ')) continue;
    const std::size_t slot = line[i] == '-' ? i : i - 1;
    EXPECT_EQ(slot % 14, 0u) << "[" << line << "] at " << i;
    ++count;
  }
  EXPECT_EQ(count, items) << "[" << line << "]";
}

std::string Fmt4(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d", i);
  return buf;
}

struct Block {
  double step = 0;
  std::vector<double> disp, final;                // per node, from 1
  std::vector<std::array<double, 4>> elements;    // per element, from 1
  std::vector<std::string> supports;
  std::vector<std::string> messages;
};

struct GraphicFile {
  std::string title;
  int profiles = 0, nodes = 0, struts = 0, anchors = 0, slabs = 0, walls = 0;
  std::vector<double> depth;  // per node, from 1
  std::vector<int> flag;
  std::vector<Block> blocks;
};

const std::regex kHead("STEP  ([ -]\\d+) ");
const std::regex kSupport(" {0,3}\\d+  ( 0| *-?\\d+\\.\\d{3})");

void ParseGraphicFile(const std::vector<std::string>& l, GraphicFile& g) {
  ASSERT_GE(l.size(), 4u);
  g.title = l[0];
  ExpectZoned(l[1], 0, 1);
  ASSERT_EQ(l[2].size(), 24u) << l[2];
  int* counts[] = {&g.profiles, &g.nodes, &g.struts, &g.anchors, &g.slabs, &g.walls};
  for (int k = 0; k < 6; ++k) *counts[k] = std::stoi(l[2].substr(4 * k, 4));
  std::size_t at = 3;
  for (int i = 1; i <= g.profiles; ++i, ++at) ExpectZoned(l[at], 0, 2);
  g.depth.assign(g.nodes + 1, 0);
  g.flag.assign(g.nodes + 1, 0);
  for (int i = 1; i <= g.nodes; ++i, ++at) {
    ExpectZoned(l[at], 0, 3);
    const auto v = Numbers(l[at]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], i);
    g.depth[i] = v[1];
    g.flag[i] = static_cast<int>(v[2]);
  }
  EXPECT_DOUBLE_EQ(Numbers(l[1])[0], g.depth[g.nodes]);
  for (int i = 1; i <= g.struts + g.slabs; ++i, ++at) ExpectZoned(l[at], 0, 2);
  for (int i = 1; i <= g.anchors + g.walls; ++i, ++at) ExpectZoned(l[at], 0, 3);

  std::smatch m;
  while (at < l.size() && l[at] != "STEP   -1000") {
    ASSERT_TRUE(std::regex_match(l[at], m, kHead)) << at << ": " << l[at];
    Block b;
    b.step = std::stod(m[1].str());
    at += 2;  // the head and the step name
    ASSERT_LT(at + g.nodes * 2 + 1, l.size());
    ExpectZoned(l[at++], 0, 5);
    b.disp.assign(g.nodes + 1, 0);
    b.final.assign(g.nodes + 1, 0);
    for (int i = 1; i <= g.nodes; ++i, ++at) {
      ExpectZoned(l[at], 0, 3);
      const auto v = Numbers(l[at]);
      b.disp[i] = v[1];
      b.final[i] = v[2];
    }
    b.elements.resize(g.nodes);
    for (int i = 1; i < g.nodes; ++i, ++at) {
      EXPECT_EQ(l[at].substr(0, 6), Fmt4(i) + "  ") << l[at];
      EXPECT_TRUE(l[at][6] == ' ' || l[at][6] == '-') << l[at];
      ExpectZoned(l[at], l[at].find(' ', 7), 3);
      const auto v = Numbers(l[at]);
      ASSERT_EQ(v.size(), 5u) << l[at];
      b.elements[i] = {v[1], v[2], v[3], v[4]};
    }
    for (int i = 1; i <= g.struts + g.anchors + g.slabs + g.walls; ++i, ++at) {
      EXPECT_TRUE(std::regex_match(l[at], kSupport)) << l[at];
      b.supports.push_back(l[at]);
    }
    EXPECT_TRUE(std::regex_match(l[at++], kSupport));  // the iteration line
    while (at < l.size() && l[at].rfind("STEP", 0) != 0) b.messages.push_back(l[at++]);
    EXPECT_FALSE(b.messages.empty());
    if (!b.messages.empty()) {
      EXPECT_EQ(b.messages[0], "");
    }
    g.blocks.push_back(b);
  }
  ASSERT_EQ(at, l.size() - 1) << "the file ends with STEP   -1000";
}

std::size_t Find(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(head, 0) == 0) return i;
  }
  return lines.size();
}

std::vector<std::size_t> FindAll(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<std::size_t> at;
  for (std::size_t i = Find(lines, head); i < lines.size(); i = Find(lines, head, i + 1)) at.push_back(i);
  return at;
}

// The step number of the running header above line `at`.
std::string StepAbove(const std::vector<std::string>& lines, std::size_t at) {
  for (std::size_t i = at; i-- > 0;) {
    if (lines[i].rfind("Step No. ", 0) == 0) return lines[i].substr(9, 3);
  }
  return "";
}

class WallRun : public ::testing::Test {
protected:
  void Run(int outputLevel) {
    model_ = job_.ModelFromLines(WallModel(outputLevel), "wall.dat");
    job_.Config("1", model_);
    ASSERT_EQ(job_.Run(), 0) << ::testing::PrintToString(job_.MessageLog());
    ASSERT_NO_FATAL_FAILURE(ParseGraphicFile(ReadLines(Base() + ".kd2"), kd2_));
    listing_ = ReadLines(Base() + ".out");
  }
  std::string Base() const { return StripExtension(model_); }

  KdrJob job_;
  std::string model_;
  GraphicFile kd2_;
  std::vector<std::string> listing_;
};

TEST_F(WallRun, ResultFilesAgreeWithEachOther) {
  Run(0);
  // Steps 1, the pass of step 2, 2 and 3.
  ASSERT_EQ(kd2_.blocks.size(), 4u);
  const double steps[] = {1, -2, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(kd2_.blocks[k].step, steps[k]);
  const auto kd2Lines = ReadLines(Base() + ".kd2");
  EXPECT_EQ(std::count(kd2Lines.begin(), kd2Lines.end(), std::string("STEP  -2 ")), 1);
  EXPECT_EQ(kd2_.struts, 2);
  EXPECT_EQ(kd2_.anchors + kd2_.slabs + kd2_.walls, 0);
  EXPECT_EQ(kd2_.profiles, 2);

  // The run summary: the title and the counts of the header.
  const auto kd3 = ReadLines(Base() + ".kd3");
  ASSERT_EQ(kd3.size(), 2u);
  EXPECT_EQ(kd3[0], kd2_.title);
  ExpectZoned(kd3[1], 0, 5);
  EXPECT_EQ(Numbers(kd3[1]), (std::vector<double>{3, static_cast<double>(kd2_.nodes), 2, 0, 0}));

  // The extremes: one record per block, the largest and smallest element
  // values of the block with the depths of their nodes.
  std::vector<ExtremesRecord> records;
  ASSERT_TRUE(ReadExtremes(Base() + ".kd1", 6, 2, 0, 0, records));
  ASSERT_EQ(records.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    const Block& b = kd2_.blocks[k];
    EXPECT_EQ(records[k].Step, steps[k]);
    std::array<double, 8> e = {-1e6, 0, 1e6, 0, -1e6, 0, 1e6, 0};
    for (int i = 1; i < kd2_.nodes; ++i) {
      const double d[] = {kd2_.depth[i], kd2_.depth[i + 1]};
      for (int end = 0; end < 2; ++end) {
        const double shear = b.elements[i][end], moment = b.elements[i][2 + end];
        if (shear > e[0]) e[0] = shear, e[1] = d[end];
        if (shear < e[2]) e[2] = shear, e[3] = d[end];
        if (moment > e[4]) e[4] = moment, e[5] = d[end];
        if (moment < e[6]) e[6] = moment, e[7] = d[end];
      }
    }
    for (int j = 0; j < 8; ++j) EXPECT_FLOAT_EQ(records[k].Extremes[j], static_cast<float>(e[j])) << k << " " << j;
  }
  // Strut 1 is not built in step 1: " 0" in the block, its depth and no
  // force in the extremes; strut 2 only in step 3.
  EXPECT_EQ(kd2_.blocks[0].supports[0], "   1   0");
  EXPECT_EQ(records[0].Struts[0].Depth, 1.5f);
  EXPECT_EQ(records[0].Struts[0].Force, 0.0f);
  EXPECT_EQ(kd2_.blocks[2].supports[1], "   2   0");
  EXPECT_NE(kd2_.blocks[3].supports[1], "   2   0");
  // A built strut's force per strut: the same in both files unless floored.
  for (int k = 1; k < 4; ++k) {
    const float f = records[k].Struts[0].Force;
    const double shown = Numbers(kd2_.blocks[k].supports[0])[1];
    EXPECT_NEAR(shown, std::max(f, 3 * 0.1f), 0.0011) << k;
  }

  // The total summary: each pile row is the record in its fixed formats;
  // the struts carried forces, so their table lists both.
  const auto tot = ReadLines(Base() + ".tot");
  // The title as the run read it (upper-cased, the comma a separator).
  EXPECT_EQ(kd3[0], "OUTPUT CHECK WALL A ");
  EXPECT_EQ(tot[8].substr(0, 30), "Project : OUTPUT CHECK WALL A ");
  for (const auto& r : records) {
    std::string row = FmtN(r.Step, 3, 0) + FmtN(r.ExcavationDepth, 5, 2);
    for (int j = 0; j < 8; j += 2) row += FmtN(r.Extremes[j], 6, 2) + FmtN(r.Extremes[j + 1], 4, 2);
    EXPECT_NE(std::find(tot.begin(), tot.end(), row), tot.end()) << row;
  }
  EXPECT_NE(std::find(tot.begin(), tot.end(), std::string("Step   Exca     1      2")), tot.end());
  EXPECT_EQ(tot.back(), "\f");
}

TEST_F(WallRun, ListingAtOutputLevelZero) {
  Run(0);
  // Every analysed step has its resultants after its running header, and
  // no pressure tables.
  const auto resultants = FindAll(listing_, "RESULTANTS OF PRESSURE");
  ASSERT_EQ(resultants.size(), 4u);
  const char* numbers[] = {"  1", " -2", "  2", "  3"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(listing_[resultants[k] - 2].substr(0, 12), std::string("Step No. ") + numbers[k]);
    EXPECT_EQ(listing_[resultants[k] - 13], "\f");
  }
  EXPECT_TRUE(FindAll(listing_, "EARTH PRESSURE AND SPRING").empty());

  // Settlement for -2, 2 and 3; the depth check for 2 and 3 only.
  std::vector<std::string> settlement, depth;
  for (auto at : FindAll(listing_, "Ground Settlement by Caspe")) settlement.push_back(StepAbove(listing_, at));
  for (auto at : FindAll(listing_, "WALL DEPTH CHECK")) depth.push_back(StepAbove(listing_, at));
  EXPECT_EQ(settlement, (std::vector<std::string>{" -2", "  2", "  3"}));
  EXPECT_EQ(depth, (std::vector<std::string>{"  2", "  3"}));

  // The rows of the last resultants: the output nodes above the last node,
  // then the last node; values as in the last graphic result block.
  const Block& b = kd2_.blocks.back();
  std::vector<int> listed;
  for (std::size_t at = resultants.back() + 7; at < listing_.size(); ++at) {
    if (listing_[at].rfind("Note 1)", 0) == 0) break;
    if (listing_[at] == "\f" || listing_[at].empty()) continue;
    const auto v = Numbers(listing_[at]);
    ASSERT_GE(v.size(), 7u) << listing_[at];
    const int i = static_cast<int>(v[0]);
    listed.push_back(i);
    EXPECT_NEAR(v[1], kd2_.depth[i], 0.0051);
    EXPECT_NEAR(v[2], b.final[i], 0.0051) << listing_[at];
    EXPECT_NEAR(v[3], b.disp[i] * 1000, 0.0051) << listing_[at];
    const auto& e = b.elements;
    double shear, moment;
    if (i == kd2_.nodes) {
      shear = e[i - 1][1];
      moment = e[i - 1][3];
    } else {
      shear = e[i][0];
      if (i > 1 && std::fabs(e[i - 1][1]) > std::fabs(shear)) shear = e[i - 1][1];
      moment = std::fabs(e[i][2]);
      if (i > 1) moment = std::max(moment, std::fabs(e[i - 1][3]));
      moment = e[i][2] > 0 ? moment : (e[i][2] < 0 ? -moment : 0);
    }
    EXPECT_NEAR(v[5], shear, 0.0051) << listing_[at];
    EXPECT_NEAR(v[6], moment, 0.0051) << listing_[at];
  }
  std::vector<int> expected;
  for (int i = 1; i < kd2_.nodes; ++i) {
    if (kd2_.flag[i] == 1) expected.push_back(i);
  }
  expected.push_back(kd2_.nodes);
  EXPECT_EQ(listed, expected);

  // Plausible: a settlement behind a wall moving towards the excavation,
  // and a factor of safety for the strutted wall.
  const auto sw = Find(listing_, "Settlement at wall Sw", FindAll(listing_, "Ground Settlement").back());
  ASSERT_LT(sw, listing_.size());
  EXPECT_NE(listing_[sw].find(" mm "), std::string::npos);
  const auto fs = Find(listing_, " Factor Of Safety  (Mp/Ma)", FindAll(listing_, "WALL DEPTH CHECK").back());
  ASSERT_LT(fs, listing_.size());
  EXPECT_EQ(listing_[Find(listing_, " 1.2 is recommended", fs)], " 1.2 is recommended for Minimum Factor of Safety");
}

TEST_F(WallRun, ListingAtOutputLevelTwo) {
  Run(2);
  const auto resultants = FindAll(listing_, "RESULTANTS OF PRESSURE");
  ASSERT_EQ(resultants.size(), 4u);
  const char* titles[] = {"EARTH PRESSURE AND SPRING CONSTANTS AT EACH DEPTH", "PASSIVE SIDE ",
                          "REVISED EARTHPRESSURE,FINAL LOAD AND REVISED SPRING CONSTANT "};
  std::size_t from = 0;
  for (int k = 0; k < 4; ++k) {
    // The three tables, each on a new page with the step's header, then
    // the resultants.
    for (const char* title : titles) {
      const std::size_t at = Find(listing_, title, from);
      ASSERT_LT(at, resultants[k]) << k << " " << title;
      EXPECT_EQ(listing_[at - 13], "\f");
      EXPECT_EQ(StepAbove(listing_, at), StepAbove(listing_, resultants[k]));
      from = at + 1;
    }
    from = resultants[k] + 1;
  }

  // The revised tables: only output nodes, and net = revised - reaction.
  std::vector<int> expected;
  for (int i = 1; i <= kd2_.nodes; ++i) {
    if (kd2_.flag[i] == 1) expected.push_back(i);
  }
  for (auto at : FindAll(listing_, titles[2])) {
    std::vector<int> listed;
    for (std::size_t i = at + 6; i < listing_.size() && listing_[i].rfind("Note 1)", 0) != 0; ++i) {
      if (listing_[i] == "\f" || listing_[i].empty()) continue;
      const auto v = Numbers(listing_[i]);
      ASSERT_EQ(v.size(), 13u) << listing_[i];
      listed.push_back(static_cast<int>(v[0]));
      EXPECT_NEAR(v[5], v[3] - v[4], 0.0101) << listing_[i];
    }
    EXPECT_EQ(listed, expected);
  }
}

// Output level -1 silences the step output: the graphic result file holds
// its header and end line, the extremes file its end line.
TEST_F(WallRun, SilencedStepOutput) {
  Run(-1);
  EXPECT_TRUE(kd2_.blocks.empty());
  const auto kd2 = ReadLines(Base() + ".kd2");
  EXPECT_EQ(static_cast<int>(kd2.size()), 3 + kd2_.profiles + kd2_.nodes + kd2_.struts + 1);
  EXPECT_EQ(ReadBytes(Base() + ".kd1"), "  -1000   0.0\r\n");
  EXPECT_TRUE(FindAll(listing_, "RESULTANTS OF PRESSURE").empty());
}

TEST(TotalSummaryRun, NoRunModeBuildsItFromTheFilesBesideTheModel) {
  KdrJob job;
  const std::string fixture = std::string(KADON_TEST_DATA) + "/output/summary-small/";
  // This run mode never reads the model, so even an SI model leaves the
  // default unit label " (t". The title comes from the run summary (cut
  // before its comma), not from the model.
  const std::string model =
      job.ModelFromLines({"PROJECT Other title", "UNIT SI", "END"}, "model.dat");
  job.ModelFromFile(fixture + "model.kd3", "model.kd3");
  job.ModelFromFile(fixture + "model.kd1", "model.kd1");
  job.Config("9", model);
  ASSERT_EQ(job.Run(), 0);
  EXPECT_NE(job.ViewerRecord(), "");

  const auto tot = ReadLines(job.InModel("model.tot"));
  std::vector<std::string> expected;
  ReadAllLines(fixture + "expected.tot", expected);
  ASSERT_EQ(tot.size(), expected.size());
  for (std::size_t i = 0; i < tot.size(); ++i) {
    if (i == 7 || i == 8) {  // the date and the time of this run
      EXPECT_EQ(tot[i].substr(0, 59), expected[i].substr(0, 59));
      continue;
    }
    EXPECT_EQ(tot[i], expected[i]) << i;
  }
}

TEST(TotalSummaryRun, AMissingRunSummaryLeavesTheOldSummaryAndStartsTheViewer) {
  KdrJob job;
  const std::string model = job.ModelFromLines({"PROJECT x", "END"}, "model.dat");
  job.ModelFromFile(std::string(KADON_TEST_DATA) + "/output/summary-small/model.kd1", "model.kd1");
  kdrtest::WriteLines(job.InModel("model.tot"), {"old summary"});
  job.Config("9", model);
  ASSERT_EQ(job.Run(), 0);
  EXPECT_NE(job.ViewerRecord(), "");
  EXPECT_EQ(ReadBytes(job.InModel("model.tot")), "old summary\r\n");
  const auto log = job.MessageLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Cannot build the total summary: " + job.InModel("model.kd3") +
                        " is missing or incomplete"),
            std::string::npos)
      << log[0];
}

}  // namespace
}  // namespace kadon
