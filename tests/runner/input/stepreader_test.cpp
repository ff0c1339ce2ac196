// The step reader and the ground commands, run step by step through the
// driver; the run's state is taken after every step.
#include "runner/input/stepreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

// Six soils (soil k has phi 20 + k), layers to 2.5, 6 and 12 m with soils
// 1, 2, 3, a 12 m wall, nodes every 0.5 m; then the given steps.
Lines Model(const std::vector<Lines>& steps, int output = 0) {
  Lines m = {"PROJECT  Steps", "OUTPUT " + std::to_string(output)};
  for (int k = 1; k <= 6; ++k) {
    m.push_back((k == 1 ? "SOIL  " : "      ") + std::to_string(k) + "  S" + std::to_string(k));
    m.push_back("          1.8  1  0  " + std::to_string(20 + k) + "  3000  0  0  3000");
  }
  m.insert(m.end(), {"", "PROFILE 1 2.5 1 1", "        2 6.0 2 2", "        3 12 3 3", "",
                     "VWALL 1 12 .01 .0001 2.1E+07 1 1 1 0", "DIVISION 0.5", ""});
  for (size_t i = 0; i < steps.size(); ++i) {
    m.push_back("STEP " + std::to_string(i + 1) + " S" + std::to_string(i + 1));
    for (const std::string& line : steps[i]) m.push_back("      " + line);
  }
  m.push_back("END");
  return m;
}

struct StepsRun {
  RunDriver run;
  bool ok;
  std::vector<RunModel> after;  // the run after each step's commands

  explicit StepsRun(const Lines& model, const std::function<void(RunContext&)>& tamper = {})
      : run(RunDriver::FromLines(model)) {
    ok = run.RunSteps([&](RunContext& ctx) {
      after.push_back(ctx);
      if (tamper) tamper(ctx);
    });
  }
  const RunContext& Ctx() { return run.Ctx(); }
  Lines Listing() const { return run.ListingLines(); }
};

int NodeAt(const RunModel& m, float depth) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    if (m.WallNodes[static_cast<size_t>(i)].Depth == depth) return i;
  }
  return 0;
}

long Count(const Lines& lines, const std::string& text) { return std::count(lines.begin(), lines.end(), text); }

// The listing after the input echo (whose last line is the file's END).
Lines AfterInputEcho(const Lines& listing) {
  const auto end = std::find(listing.begin(), listing.end(), "END");
  return end == listing.end() ? Lines{} : Lines(end + 1, listing.end());
}

TEST(ReadStep, IterationSettingsAndTheirRangeRules) {
  // The warning names the first value replaced, its range and what it
  // became.
  struct Case {
    const char* line;
    float max, tolerance, relaxation;
    const char* warning;  // after the line's place; "" for none
  } cases[] = {
      {"ITERATION 30 0.001 80", 20, 0.001f, 0.8f, "(MAXIMUM ITERATIONS = 30 (ABOVE 0 TO 20), TAKEN AS 20)"},
      {"ITERATION 10 -1 0", 10, 0.01f, 1, "(TOLERANCE = -1 (0 OR MORE), TAKEN AS 0.01)"},
      {"ITERATION 15", 15, 0, 1, ""},
      {"ITERATION 0 0.02 0.5", 20, 0.02f, 0.5f, "(MAXIMUM ITERATIONS = 0 (ABOVE 0 TO 20), TAKEN AS 20)"},
      {"ITERATION 5.5 0.02 3", 5.5f, 0.02f, 1, "(RELAXATION = .03 (0.05 OR MORE), TAKEN AS 1)"},  // 3 % is below 0.05
      {"ITERATION 25 -1 2", 20, 0.01f, 1,
       "(MAXIMUM ITERATIONS = 25 (ABOVE 0 TO 20), TAKEN AS 20; AND 2 MORE)"},
  };
  for (const Case& c : cases) {
    StepsRun s(Model({{c.line}}));
    ASSERT_TRUE(s.ok) << c.line;
    const IterationSettings& it = s.after[0].Iteration;
    EXPECT_FLOAT_EQ(it.MaxIterations, c.max) << c.line;
    EXPECT_FLOAT_EQ(it.Tolerance, c.tolerance) << c.line;
    EXPECT_FLOAT_EQ(it.Relaxation, c.relaxation) << c.line;
    const bool warned = *c.warning != '\0';
    const std::string text = "WARNING : RANGE OF PARAMETER ITERATION DATA IN STEP 1, LINE 24 : " +
                             std::string(c.line) + " " + c.warning;
    EXPECT_EQ(Count(s.Listing(), " ***** " + text), warned ? 1 : 0) << c.line;
    EXPECT_EQ(s.Ctx().MessageText, warned ? "\r\n" + text : "") << c.line;
  }
}

TEST(ReadStep, BottomMinimumActiveGapAndFlags) {
  StepsRun s(Model({{"BOTTOM HINGE", "MINIMUM ACTIVE 12", "INSERTION CHECK", "GROUND SETTLEMENT",
                     "EXCAVATION 1.0", "EGAP 500"},
                    {"BOTTOM fixed", "MINIMUM 0.3", "GAP 0"},
                    {"BOTTOM PIN", "GAP 0.1", "DEPTH"},
                    {"BOTTOM FREE", "SURCHARGE 2 1.5"}}));
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.after.size(), 4u);
  EXPECT_EQ(s.after[0].BottomCondition, 1);
  EXPECT_EQ(s.after[1].BottomCondition, 2);
  EXPECT_EQ(s.after[2].BottomCondition, 2);  // PIN is none of the words
  EXPECT_EQ(s.after[3].BottomCondition, 0);
  EXPECT_FLOAT_EQ(s.after[0].MinActiveFactor, 12);
  EXPECT_FLOAT_EQ(s.after[1].MinActiveFactor, 0.3f);
  EXPECT_FLOAT_EQ(s.after[0].RefillModulus, 500);
  // GAP 0 is refused as a command: the gap stays, the run goes on.
  EXPECT_FLOAT_EQ(s.after[1].RefillGap, 0.05f);
  EXPECT_FLOAT_EQ(s.after[2].RefillGap, 0.1f);
  EXPECT_FLOAT_EQ(s.after[3].WallSideSurcharge, 2);
  EXPECT_FLOAT_EQ(s.after[3].ExcavationSideSurcharge, 1.5f);
  // The step flags hold for their step only.
  EXPECT_EQ(s.after[0].WallDepthCheckFlag, 1);
  EXPECT_EQ(s.after[0].GroundSettlementFlag, 1);
  EXPECT_EQ(s.after[0].Excavation.ExcavatedFlag, 1);
  EXPECT_EQ(s.after[1].WallDepthCheckFlag, 0);
  EXPECT_EQ(s.after[1].GroundSettlementFlag, 0);
  EXPECT_EQ(s.after[1].Excavation.ExcavatedFlag, 0);
  EXPECT_EQ(s.after[2].WallDepthCheckFlag, 1);
  const Lines listing = s.Listing();
  // The minimum-active warning goes to the listing only.
  EXPECT_EQ(Count(listing, " ***** WARNING IN  RANGE OF PARAMETER IN MINIMUM ACTIVE DATA IN STEP 1, LINE 25 : "
                            "MINIMUM ACTIVE 12 (FACTOR = 12 (-10 TO 10), TAKEN AS WRITTEN)"),
            1);
  EXPECT_EQ(s.Ctx().MessageText.find("MINIMUM"), std::string::npos);
  EXPECT_NE(s.Ctx().MessageText.find("GAP"), std::string::npos);
}

TEST(ReadStep, HeaderAndEchoAtOutputLevelOne) {
  Lines model = Model({}, 1);
  model.pop_back();  // END
  model.insert(model.end(), {"STEP 1 First cut", "      EXCAVATION 1.0", "STEP 2 Second", "EXCAVATION 3.0",
                             "\texc 3.5", "END"});
  StepsRun s(model);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(InputLine, "END");
  const Lines listing = s.Listing();
  // The first name keeps its case; later ones are read upper-cased.
  EXPECT_EQ(Count(listing, "Step No.   1   << First cut  >>"), 1);
  const auto second = std::find(listing.begin(), listing.end(), "Step No.   2   << SECOND  >>");
  ASSERT_NE(second, listing.end());
  EXPECT_EQ(*(second - 4), "K A D O N ");
  EXPECT_EQ(*(second - 11), "\f");
  const Lines expected = {"EXCAVATION 3.0", ">> EXCAVATION DATA <<", "", "    1.00 m to    3.00 m is excavated",
                          "EXC 3.5", ">> EXCAVATION DATA <<", "", "    3.00 m to    3.50 m is excavated", "END"};
  EXPECT_EQ(Lines(second + 1, listing.end()), expected);
  EXPECT_FLOAT_EQ(s.after[1].Excavation.ExcavationDepth, 3.5f);
  EXPECT_FLOAT_EQ(s.after[1].Counts.CurrentStep, 2);
  EXPECT_EQ(s.after[1].StepName, "SECOND ");
}

TEST(ReadStep, NothingOfTheStepsAtLevelZeroUntilOutputOne) {
  StepsRun s(Model({{"EXCAVATION 1.0"}, {"OUTPUT 1", "EXCAVATION 2.0"}}));
  ASSERT_TRUE(s.ok);
  const Lines expected = {"",
                          ">> OUTPUT OPTION IS SET AS FOLLOWING UNTILL IT IS NOT CHANGED",
                          "",
                          "  CURRENT OUPPUT OPTION =   1",
                          "   0  :  Resultant Press., disp., rotation, shear and moment",
                          "   1  :  0 + Step Input Data",
                          "   2  :  1 + Earth Press. at active and passive side",
                          "   3  :  2 + Earth Press. calculation at each iteration",
                          "",
                          "EXCAVATION 2.0",
                          ">> EXCAVATION DATA <<",
                          "",
                          "    1.00 m to    2.00 m is excavated",
                          "END"};
  EXPECT_EQ(AfterInputEcho(s.Listing()), expected);
  EXPECT_FLOAT_EQ(s.after[1].OutputOption, 1);
}

TEST(ReadStep, StepsNinetyNineAndOneHundredGetOrdinaryHeaders) {
  std::vector<Lines> steps(100, Lines{"SURCHARGE 0 0"});
  StepsRun s(Model(steps, 1));
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.after.size(), 100u);
  const Lines listing = s.Listing();
  EXPECT_EQ(Count(listing, "                      K   A   D   O   N  "), 1);  // one title page
  for (const char* header : {"Step No.  99   << S99  >>", "Step No. 100   << S100  >>"}) {
    const auto at = std::find(listing.begin(), listing.end(), header);
    ASSERT_NE(at, listing.end()) << header;
    EXPECT_EQ(*(at - 11), "\f") << header;
  }
}

// A comma between two digits of a step command is taken for a decimal
// comma and warned; a comma that separates values with a blank and the
// design block after the last step are not.
TEST(ReadStep, DecimalCommaAndTheDesignBlock) {
  struct Case {
    Lines lines;
    int warnings;
  } const cases[] = {
      {{"EXCAVATION 2,5"}, 1},
      {{"SURCHARGE 1,2"}, 1},
      {{"SURCHARGE 1, 2"}, 0},
      {{"SURCHARGE 1 ,2"}, 0},
      {{"EXCAVATION 2.5"}, 0},
      // kd's design block: no line of it is a command, none is warned.
      {{"EXCAVATION 2", "DESIGN", "", "HPILE     0      12", "HPSIZE    H-300x300x10x15     .00136",
        "DSTRUT     1.5", "STOPTION     1.5      .5      5      5      1", "STCORNER     0      0      0      0"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    StepsRun s(Model({c.lines}));
    ASSERT_TRUE(s.ok);
    const Lines listing = s.Listing();
    const auto warnings = std::count_if(listing.begin(), listing.end(),
                                        [](const std::string& l) { return l.rfind(" ***** WARNING", 0) == 0; });
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(Count(listing, " ***** WARNING : DECIMAL COMMA IN STEP 1, LINE 24 : " + c.lines.front() +
                                 " (THE COMMA SEPARATES TWO VALUES; A DECIMAL POINT IS WRITTEN AS .)"),
              c.warnings);
  }
}

// A step command written after kd's design block is one of the step the
// block stands in, as any other; the design lines around it pass in
// silence.
TEST(ReadStep, AStepCommandAfterTheDesignBlockIsCarriedOut) {
  const Lines lines = {"EXCAVATION 2",  "DESIGN", "", "HPILE     0      12", "HPSIZE    H-300x300x10x15     .00136",
                       "EXCAVATION 3.5", "DSTRUT     1.5", "STOPTION     1.5      .5      5      5      1"};
  StepsRun s(Model({lines}));
  ASSERT_TRUE(s.ok);
  EXPECT_FLOAT_EQ(s.after[0].Excavation.ExcavationDepth, 3.5f);
  EXPECT_FLOAT_EQ(s.after[0].Excavation.PreviousExcavationDepth, 2.0f);
  EXPECT_EQ(s.Ctx().MessageText, "");
}

TEST(GroundCommands, Excavation) {
  StepsRun s(Model({{"EXCAVATION 1.0"}, {"EXCAVATION 2.0"}, {"EXCAVATION 4.5"}, {"EXCAVATION -3.04"},
                    {"EXCAVATION 2.96"}, {"EXCAVATION 1.0"}, {"EXCAVATION 13"}},
                   1));
  ASSERT_TRUE(s.ok);
  const ExcavationState& third = s.after[2].Excavation;
  EXPECT_FLOAT_EQ(third.ExcavationDepth, 4.5f);
  EXPECT_FLOAT_EQ(third.PreviousExcavationDepth, 2.0f);
  EXPECT_FLOAT_EQ(third.EarlierExcavationDepth, 1.0f);
  EXPECT_FLOAT_EQ(s.after[3].Excavation.ExcavationDepth, 3.0f);
  EXPECT_FLOAT_EQ(s.after[4].Excavation.ExcavationDepth, 3.0f);
  EXPECT_FLOAT_EQ(s.after[5].Excavation.ExcavationDepth, 1.0f);  // raised, with a warning
  EXPECT_FLOAT_EQ(s.after[6].Excavation.ExcavationDepth, 13.0f);  // below the wall, with a warning
  const Lines listing = s.Listing();
  EXPECT_EQ(Count(listing, "    2.00 m to    4.50 m is excavated"), 1);
  const auto starting = [&](const std::string& start) {
    return std::count_if(listing.begin(), listing.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(starting(" ***** WARNING : RANGE OF PARAMETER EXCAVATION DATA"), 2);
  EXPECT_EQ(Count(listing, " ***** WARNING : RANGE OF PARAMETER EXCAVATION DATA IN STEP 6, LINE 34 : EXCAVATION 1.0 "
                           "(DEPTH = 1.00 M IS ABOVE THE EARLIER LEVEL AT 3.00 M, TAKEN AS WRITTEN)"),
            1);
  EXPECT_EQ(starting(" ***** WARNING : RANGE OF PARAMETER EXCAVATION DATA IN STEP 7, LINE 36 : EXCAVATION 13 (DEPTH = "
                     "13.00 M IS BELOW THE WALL BOTTOM AT "),
            1);
  // 4.5 -> 3.0 is told by the line's own slip, the minus sign, with the
  // level it gives: one warning.
  EXPECT_EQ(Count(listing, " ***** WARNING : NEGATIVE EXCAVATION DEPTH IN STEP 4, LINE 30 : EXCAVATION -3.04 (TAKEN AS "
                           "3.0 M, ABOVE THE EARLIER LEVEL AT 4.50 M)"),
            1);
}

TEST(GroundCommands, VoidAndRetainedSideFill) {
  StepsRun s(Model({{"VOID 1"}, {"FILL 1.0 3 0 0"}, {"FILL 0.0 4 0 0"}}, 1));
  ASSERT_TRUE(s.ok);
  const RunModel& v = s.after[0];
  EXPECT_EQ(v.ProfileLayers[1].ActiveSoil, 0);
  EXPECT_EQ(v.ProfileLayers[1].PassiveSoil, 0);
  EXPECT_FLOAT_EQ(v.Excavation.ExcavationDepth, 2.5f);
  EXPECT_EQ(v.VoidFlag, -1);
  EXPECT_FLOAT_EQ(v.ActiveSideNodes[static_cast<size_t>(NodeAt(v, 1.0f))].Phi, 0);  // no soil
  // The first fill reaches from 1.0 m down to the bottom of layer 1, not
  // including it; the second from 0.0 down to the first fill's top.
  const RunModel& f1 = s.after[1];
  const RunModel& f2 = s.after[2];
  EXPECT_FLOAT_EQ(f1.FillTop, 1.0f);
  EXPECT_FLOAT_EQ(f2.FillTop, 0.0f);
  struct NodeCase {
    float depth;
    int soilAfterFirst, soilAfterSecond;
  } nodes[] = {{0.0f, 0, 4}, {0.5f, 0, 4}, {1.0f, 3, 3}, {2.0f, 3, 3}, {2.5f, 0, 0}};
  for (const NodeCase& c : nodes) {
    const size_t i = static_cast<size_t>(NodeAt(f1, c.depth));
    ASSERT_NE(i, 0u) << c.depth;
    EXPECT_EQ(f1.WallNodes[i].ActiveSoil, c.soilAfterFirst) << c.depth;
    EXPECT_EQ(f2.WallNodes[i].ActiveSoil, c.soilAfterSecond) << c.depth;
    EXPECT_EQ(f2.WallNodes[i].PassiveSoil, 0) << c.depth;
  }
  // The soils are assigned again: soil 3 has phi 23, soil 4 phi 24; the
  // node at 2.5 m is the top of layer 2 (soil 2).
  EXPECT_FLOAT_EQ(f2.ActiveSideNodes[static_cast<size_t>(NodeAt(f2, 1.5f))].Phi, 23);
  EXPECT_FLOAT_EQ(f2.ActiveSideNodes[static_cast<size_t>(NodeAt(f2, 0.5f))].Phi, 24);
  EXPECT_FLOAT_EQ(f2.ActiveSideNodes[static_cast<size_t>(NodeAt(f2, 2.5f))].Phi, 22);
  const Lines listing = s.Listing();
  // Nothing listed for VOID but its echo; the fill lines end at layer 1's bottom.
  const auto voidLine = std::find(listing.begin(), listing.end(), "VOID 1");
  ASSERT_NE(voidLine, listing.end());
  EXPECT_EQ(*(voidLine + 1), "\f");
  EXPECT_EQ(Count(listing, "Active Side  :     1.00 m to    2.50 m is filled"), 1);
  EXPECT_EQ(Count(listing, "Active Side  :     0.00 m to    2.50 m is filled"), 1);
  EXPECT_EQ(s.Ctx().MessageText, "");
}

TEST(GroundCommands, ExcavationSideFill) {
  StepsRun s(Model({{"EXCAVATION 8.0"}, {"FILL 0 0 5.0 2"}, {"FILL 0 0 9.0 3"}}, 1),
             [](RunContext& ctx) {
               // Make the recomputation of the spring areas visible.
               if (ctx.Counts.CurrentStep == 1) {
                 for (WallNode& n : ctx.WallNodes) n.SpringArea = 99;
               }
             });
  ASSERT_TRUE(s.ok);
  const RunModel& f = s.after[1];
  EXPECT_FLOAT_EQ(f.Excavation.ExcavationDepth, 5.0f);
  EXPECT_FLOAT_EQ(f.Excavation.PreviousExcavationDepth, 8.0f);
  EXPECT_FLOAT_EQ(f.Excavation.EarlierExcavationDepth, 0.0f);
  for (int i = 1; i <= f.Counts.NodeCount; ++i) {
    const WallNode& n = f.WallNodes[static_cast<size_t>(i)];
    const bool filled = n.Depth >= 5.0f && n.Depth < 8.0f;
    EXPECT_EQ(n.PassiveSoil, filled ? 2 : 0) << n.Depth;
    EXPECT_FLOAT_EQ(n.SpringArea, filled ? n.ActiveWidth * n.TribLength : 99) << n.Depth;
    EXPECT_EQ(n.ActiveSoil, 0) << n.Depth;
  }
  EXPECT_FLOAT_EQ(f.PassiveSideNodes[static_cast<size_t>(NodeAt(f, 7.0f))].Phi, 22);
  EXPECT_FLOAT_EQ(f.PassiveSideNodes[static_cast<size_t>(NodeAt(f, 8.0f))].Phi, 23);
  // A fill top below the excavation level warns and changes no node.
  const RunModel& below = s.after[2];
  EXPECT_FLOAT_EQ(below.Excavation.ExcavationDepth, 9.0f);
  for (int i = 1; i <= below.Counts.NodeCount; ++i) {
    EXPECT_NE(below.WallNodes[static_cast<size_t>(i)].PassiveSoil, 3);
  }
  const Lines listing = s.Listing();
  EXPECT_EQ(Count(listing, "Passive Side :     5.00 m to    8.00 m is filled"), 1);
  const auto fill = std::count_if(listing.begin(), listing.end(), [](const std::string& l) {
    return l.rfind(" ***** WARNING : RANGE OF PARAMETER FILL DATA IN STEP 3, LINE ", 0) == 0 &&
           l.find("(PASSIVE SIDE TOP = 9.00 M IS BELOW THE EXCAVATION LEVEL AT ") != std::string::npos;
  });
  EXPECT_EQ(fill, 1);
}

TEST(GroundCommands, ProfileChangeForms) {
  StepsRun s(Model({{"PROFILE CHANGE 2 5"}, {"PROFILE 2 3.5 5 6"}, {"PROFILE 2 3.5 5 0"}}, 1));
  ASSERT_TRUE(s.ok);
  const int soils[3][2] = {{5, 5}, {5, 6}, {4, 5}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.after[static_cast<size_t>(k)].ProfileLayers[2].ActiveSoil, soils[k][0]) << k;
    EXPECT_EQ(s.after[static_cast<size_t>(k)].ProfileLayers[2].PassiveSoil, soils[k][1]) << k;
  }
  // Assigned again: the node at 4.0 m in layer 2 has soil 5 (phi 25), then 6 on the excavation side.
  const size_t node = static_cast<size_t>(NodeAt(s.after[0], 4.0f));
  EXPECT_FLOAT_EQ(s.after[0].ActiveSideNodes[node].Phi, 25);
  EXPECT_FLOAT_EQ(s.after[1].PassiveSideNodes[node].Phi, 26);
  const Lines listing = s.Listing();
  const auto at = std::find(listing.begin(), listing.end(), ">> PROFILE OF SOIL STRATUM IS CHANGED ");
  ASSERT_NE(at, listing.end());
  EXPECT_EQ(*(at + 1), " PROFILE NO.=   2, ACTIVE SIDE SOIL NO =   5 PASSIVE SIDE SOIL NO.=   5");
  EXPECT_EQ(*(at + 2), "");
  EXPECT_EQ(Count(listing, " PROFILE NO.=   2, ACTIVE SIDE SOIL NO =   4 PASSIVE SIDE SOIL NO.=   5"), 1);
}

// Every spelling of a profile change with every form of its numbers and
// what may follow them, against the rule the command is read by. After the
// command word (PROFILE, or PROFILE and a word beginning with C) come n,
// f1, f2, f3 and the rest. A word among n, f1 and f2 refuses the run. When
// f3 is a number as a whole (nothing after its digits: "1차", "2m" and
// "3rd" are notes) other than 0, f1 is the layer's bottom depth, not read,
// and the soils are f2 and f3; else the soils are f1 and f2 (f2 0: f1),
// each read by its leading number. The fields after the soils are left
// over and told in one warning, upper-cased as every line is read; nothing
// else is told. A soil outside 1 to 6 refuses the run. Numbers are rounded
// to the nearest whole one, halves to the even one.
TEST(GroundCommands, EveryFormOfAProfileChangeReadsItsSoilsAndTellsOnlyWhatFollows) {
  struct Expected {
    bool refused = false;
    int active = 0, passive = 0;
    std::vector<std::string> leftOver;
  };
  const auto rule = [](const std::string& numbers) {
    std::vector<std::string> f;
    std::istringstream in(numbers);
    for (std::string w; in >> w;) f.push_back(w);
    const auto isNumber = [](const std::string& w) { return w.find_first_of("0123456789") == 0 || w[0] == '.'; };
    const auto value = [&](size_t i) { return i < f.size() && isNumber(f[i]) ? std::stod(f[i]) : 0.0; };
    const auto isWholeNumber = [](const std::string& w) {
      static const std::regex number(R"([+-]?(\d+\.?\d*|\.\d+)([EeDd][+-]?\d+)?)");
      return std::regex_match(w, number);
    };
    Expected e;
    for (size_t i = 0; i < 3 && i < f.size(); ++i) e.refused = e.refused || !isNumber(f[i]);
    const bool depth = f.size() > 3 && isWholeNumber(f[3]) && value(3) != 0;
    const size_t first = depth ? 2 : 1;
    e.active = static_cast<int>(std::nearbyint(value(first)));
    e.passive = static_cast<int>(std::nearbyint(value(first + 1)));
    if (e.passive == 0) e.passive = e.active;
    for (size_t i = first + 2; i < f.size(); ++i) {
      std::string v = f[i];
      for (char& c : v) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      e.leftOver.push_back(v);
    }
    for (const int soil : {e.active, e.passive}) e.refused = e.refused || soil < 1 || soil > 6;
    return e;
  };
  int told = 0, refused = 0, cases = 0;
  for (const char* word : {"PROFILE", "PROFILE CHANGE", "PRO", "pro c", "PROF CH"}) {
    for (const char* numbers : {"2 5", "2 5 0", "2 5 6", "2 3.5 5 6", "2 12 5 6", "2 3.5 5 0", "2 5 6 0", "2 2.5 6"}) {
      // Notes that begin with a digit, after the soils or in a fourth place.
      for (const char* after : {"", " 4", " SOFT CLAY", " 0 7", " 1차", " 2m", " 3rd"}) {
        const std::string line = std::string(word) + " " + numbers + after;
        SCOPED_TRACE(line);
        const Expected e = rule(std::string(numbers) + after);
        ++cases;
        StepsRun s(Model({{line}}));
        EXPECT_EQ(s.Ctx().Refused, e.refused);
        if (e.refused) {
          ++refused;
          continue;
        }
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.after[0].ProfileLayers[2].ActiveSoil, e.active);
        EXPECT_EQ(s.after[0].ProfileLayers[2].PassiveSoil, e.passive);
        const Lines listing = s.Listing();
        std::vector<std::string> warnings;
        for (const std::string& l : listing) {
          if (l.rfind(" ***** WARNING", 0) == 0) warnings.push_back(l);
        }
        if (e.leftOver.empty()) {
          EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
          continue;
        }
        ++told;
        std::string values;
        for (const std::string& v : e.leftOver) values += (values.empty() ? "" : " ") + v;
        const bool one = e.leftOver.size() == 1;
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_EQ(warnings[0], " ***** WARNING : VALUE LEFT OVER IN PROFILE CHANGE IN STEP 1, LINE 24 : " + line +
                                   " (A PROFILE CHANGE READS A LAYER AND ITS SOILS: LAYER 2 TAKES SOIL " +
                                   std::to_string(e.active) + " BEHIND THE WALL AND " + std::to_string(e.passive) +
                                   " IN FRONT; THE VALUE" + (one ? " " : "S ") + values + (one ? " IS" : " ARE") +
                                   " SKIPPED)");
      }
    }
  }
  // The sweep holds every kind of case.
  EXPECT_EQ(cases, 280);
  EXPECT_GT(told, 20);
  EXPECT_GT(refused, 10);
  EXPECT_GT(cases - told - refused, 20);
}

TEST(GroundCommands, Arching) {
  StepsRun s(Model({{"ARCHING 15 30"}, {"ARCHING 0.2 0"}, {"ARCHING 1 0"}}, 1));
  ASSERT_TRUE(s.ok);
  EXPECT_FLOAT_EQ(s.after[0].ArchingActiveRatio, 0.15f);
  EXPECT_FLOAT_EQ(s.after[0].ArchingResidualRatio, 0.30f);
  EXPECT_FLOAT_EQ(s.after[1].ArchingActiveRatio, 0.2f);
  EXPECT_FLOAT_EQ(s.after[1].ArchingResidualRatio, 0);
  EXPECT_FLOAT_EQ(s.after[1].PreviousArchingActiveRatio, 0.15f);
  EXPECT_FLOAT_EQ(s.after[1].PreviousArchingResidualRatio, 0.30f);
  EXPECT_FLOAT_EQ(s.after[2].ArchingActiveRatio, 1);  // 1 stays 1
  const Lines listing = s.Listing();
  EXPECT_EQ(Count(listing, "    15.0 % of Active Earth Press. is reduced "), 1);
  EXPECT_EQ(Count(listing, "    30.0 % of Excavated weight is assumed to be residual in the"), 1);
  // ARCHING 0.2 0 prints every block, the Korean lines in CP949.
  const std::string block = Utf8ToCp949(
      "ARCHING 0.2 0\r\n"
      ">> ARCHING EFFECT <<\r\n"
      "\r\n"
      "\r\n"
      "    20.0 % of Active Earth Press. is reduced \r\n"
      "         between lowest support to excavation bottom by the Arching effect\r\n"
      "\r\n"
      "     0.0 % of Excavated weight is assumed to be residual in the\r\n"
      "        underlain soil and thus Passive Earth pressure is Increased \r\n"
      "\r\n"
      "         최 하단 지보공에서 굴착면 사이의 주동 토압은 아치작용으로 인하여\r\n"
      "    20.0 % 가 감소하는 것으로 가정함 \r\n"
      "\r\n"
      "        굴착되는 토사중량의   0.0 % 에 해당하는 잔류응력이 \r\n"
      "        하부 지반내에 잔류하는 것으로 가정하며, 따라서 수동토압이 증가됨\r\n");
  EXPECT_NE(s.run.ListingBytes().find(block), std::string::npos);
}

TEST(GroundCommands, RefuseLayersThatDoNotExist) {
  struct Case {
    const char* line;
    const char* message;
    long warningLines;
  } cases[] = {
      // The refusal names the step and the line.
      {"VOID 5", "VOID DATA IN STEP 2, LINE 26 : VOID 5 : LAYER 5 IS NOT A LAYER OF THE PROFILE (1 TO 3)", 0},
      {"PROFILE CHANGE 4 5 5",
       "PROFILE DATA IN STEP 2, LINE 26 : PROFILE CHANGE 4 5 5 : LAYER 4 IS NOT A LAYER OF THE PROFILE (1 TO 3)", 0},
      {"VOID 0", "VOID DATA IN STEP 2, LINE 26 : VOID 0 : LAYER 0 IS NOT A LAYER OF THE PROFILE (1 TO 3)", 0},
  };
  for (const Case& c : cases) {
    StepsRun s(Model({{"EXCAVATION 1.0"}, {c.line}, {"EXCAVATION 2.0"}}));
    EXPECT_FALSE(s.ok) << c.line;
    EXPECT_TRUE(s.Ctx().Refused) << c.line;
    EXPECT_EQ(s.after.size(), 1u) << c.line;  // nothing after the refusal
    const Lines listing = s.Listing();
    EXPECT_EQ(listing.back(), std::string(" ***** ERROR IN ") + c.message) << c.line;
    EXPECT_EQ(Count(listing, " ****** WARNING IN  PROFILE DATA, Leagal Data Form  is as follows "), c.warningLines);
    ASSERT_EQ(s.run.MessageLog().size(), 1u) << c.line;
    EXPECT_NE(s.run.MessageLog()[0].find(c.message), std::string::npos) << c.line;
  }
}

}  // namespace
}  // namespace kadon
