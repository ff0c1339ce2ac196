// The design variables of a group, the mapping of a design into the tables,
// the traces, and the search through the real optimizer library.
#include "runner/back/minlobridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/engine/iterate.h"
#include "tests/runner/back/tablestest.h"

namespace kadon {
namespace {

using test::ScratchDir;
using test::ShapeModel;
using test::TraceLines;

// The message boxes logged while it lives, one line each.
class BoxLog {
public:
  // Sets the log path before resetting the UI service, so the reset service sees it. The
  // destructor undoes both in the same order.
  BoxLog() {
    setenv("KADON_MSGLOG", (dir_ / "boxes.log").c_str(), 1);
    ResetUiServiceForTesting();
  }
  ~BoxLog() {
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  // Reads the whole file on each call, so the result includes every box logged so far, even ones
  // logged after an earlier read.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    ReadAllLines(dir_ / "boxes.log", lines);
    return lines;
  }
  // True as soon as one line contains the text as a substring. A log with no lines gives false.
  bool Holds(const std::string& text) const {
    for (const std::string& l : Lines()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

private:
  // Owns the directory that holds boxes.log for as long as the object lives.
  ScratchDir dir_;
};

// Three steps, three profile layers (0-2, 2-7, 7-12 m) and the fill row,
// three struts, a wall of nodes every metre to 20 m.
class DesignVariables : public ::testing::Test {
protected:
  void SetUp() override {
    ShapeModel(ctx, 3, 3, 3, 0, 0);
    ctx.Counts.NodeCount = 21;
    // The tables are 1-based and index 0 is unused, so 22 entries hold nodes 1 to 21. Node i sits
    // at depth i - 1 m: node 1 at 0 m, node 21 at 20 m.
    ctx.WallNodes.assign(22, {});
    ctx.ActiveSideNodes.assign(22, {});
    for (int i = 1; i <= 21; ++i) ctx.WallNodes[i].Depth = static_cast<float>(i - 1);
    ctx.WallSections.assign(2, {});
    layers.Clear();
    supports.Clear();
    const float tops[] = {0, 2, 7, 100}, bottoms[] = {2, 7, 12, -100};
    // Rows 1 to 4 are filled. Rows 1 to 3 are the group's steps, and row 4 is where the tests
    // below read the group's values (At(4, ...)).
    for (int s = 1; s <= 4; ++s) {
      for (int k = 1; k <= 4; ++k) {
        layers.At(s, k) = {tops[k - 1], bottoms[k - 1], 0.3f, 0.5f, 0.3f, 3, 3, 0, 1};
      }
      for (int i = 1; i <= 3; ++i) supports.At(s, i).Penalty = 10;
    }
    // Strut 1 in service throughout, strut 2 built within the group, strut 3 never.
    const float live1[] = {1, 1, 1}, live2[] = {2, 1, 1};
    // Strut 2 is Live 2 at step 1 and 1 after that. Strut 3 keeps the 0 left by Clear at every
    // step.
    for (int s = 1; s <= 3; ++s) {
      supports.At(s, 1).Live = live1[s - 1];
      supports.At(s, 2).Live = live2[s - 1];
    }
  }
  DesignChoice Choose(float ks, float e, float i, float exTop, float exBot) {
    for (auto& a : ctx.ActiveSideNodes) a.SpringInit = ks;
    ctx.WallSections[1].Modulus = e;
    ctx.WallSections[1].Inertia = i;
    groups[1] = {1, 3, exTop, exBot};
    DesignChoice choice;
    EXPECT_EQ(SetDesignVariables(ctx, layers, supports, groups, 1, 0.05f, args, &choice),
              DesignOutcome::Set);
    return choice;
  }
  std::vector<int32_t> Codes() const {
    // VariableCode is 1-based, so entries 1 to NDV are taken. NDV 4 gives four codes.
    return {args.VariableCode.begin() + 1, args.VariableCode.begin() + 1 + args.NDV};
  }

  RunContext ctx;
  BackGroupTable groups{};
  MinloArgs args;
  // Shared by every test of the fixture. SetUp clears and refills them, so creeps or KaMax values
  // set in one test do not reach the next.
  static inline LayerParamTable layers;
  static inline SupportParamTable supports;
};

TEST_F(DesignVariables, InfluenceDepthAndChosenRows) {
  struct Case {
    const char* name;
    float ks, e, i, exTop, exBot, row3Top;
    float d;
    std::vector<int32_t> codes;
  };
  // ks / EI above 1: 3 / beta is below 3 and D = 3. ks 2000, E 2.1E+07,
  // I 2.04E-4: beta = (2000 / 4284)^0.25 = 0.82660, D = 3.62933.
  const Case cases[] = {
      {"a top exactly at ExBot + D", 2000, 1, 1, 2, 4, 7, 3, {1011, 1021, 1031, 2001}},
      {"a top just below", 2000, 1, 1, 2, 4, 7.1f, 3, {1011, 1021, 2001}},
      {"3 / beta", 2000, 2.1e7f, 2.04e-4f, 2, 4, 7.5f, 3.62933f, {1011, 1021, 1031, 2001}},
      {"no subgrade reaction", 0, 2.1e7f, 2.04e-4f, 2, 4, 7.5f, 3, {1011, 1021, 2001}},
      {"no wall stiffness", 2000, 0, 0, 2, 4, 7.5f, 3, {1011, 1021, 2001}},
      {"the fill row at 100", 2000, 1, 1, 90, 97, 7, 3, {1011, 1021, 1031, 1041, 2001}},
  };
  // Only the top of row 3 moves between cases. With ExBot 4 and D 3 the limit is 4 + 3 = 7, so a
  // top at 7 gives code 1031 and one at 7.1 does not. With D 3.62933 the limit 7.62933 takes a top
  // at 7.5. With ExBot 97 the limit 100 reaches the fill row, giving code 1041.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 4 is set too, so the group row agrees with the steps.
    for (int s = 1; s <= 4; ++s) layers.At(s, 3).dt = c.row3Top;
    const DesignChoice choice = Choose(c.ks, c.e, c.i, c.exTop, c.exBot);
    EXPECT_NEAR(choice.D, c.d, 1e-4);
    // Zero ks, or zero E and I, must still give the finite D of 3.
    EXPECT_TRUE(std::isfinite(choice.D));
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(supports.At(4, 2).Live, 2);  // 1 and 2 within the group: 2 wins
    // Strut 3 is live at no step, so its group row stays 0 and it gets no code.
    EXPECT_EQ(supports.At(4, 3).Live, 0);
  }
  // The node at the deepest excavation: the first at or below ExBot.
  EXPECT_EQ(Choose(2000, 1, 1, 2, 4.5f).Node, 6);
  EXPECT_EQ(Choose(2000, 1, 1, 2, 40).Node, 21);
}

TEST_F(DesignVariables, VariablesBoundsAndSettings) {
  supports.At(1, 1).Creep = 0.01f;
  supports.At(2, 1).Creep = 0.02f;
  supports.At(3, 1).Creep = 0.03f;
  layers.At(2, 2).KaMax = 0.8f;  // the mean of 0.5, 0.8, 0.5
  Choose(2000, 1, 1, 2, 4);
  // X[1] to X[4] follow the codes 1011, 1021, 1031 and 2001. A Ka variable starts at 0.3, with
  // bounds 0.01 and the mean KaMax; for layer 2 that mean is (0.5 + 0.8 + 0.5) / 3 = 0.6. The
  // creep variable has bounds -0.5 and 0.5.
  ASSERT_EQ(args.NDV, 4);
  EXPECT_FLOAT_EQ(args.X[1], 0.3f);
  EXPECT_FLOAT_EQ(args.XL[1], 0.01f);
  EXPECT_FLOAT_EQ(args.XU[2], 0.6f);
  EXPECT_FLOAT_EQ(args.X[4], 0.2f);  // 10 x the mean creep 0.02 m
  EXPECT_FLOAT_EQ(args.XL[4], -0.5f);
  EXPECT_FLOAT_EQ(args.XU[4], 0.5f);
  // These are the same settings the Search fixture's StartGroup writes by hand.
  EXPECT_EQ(args.METHOD, 2);
  EXPECT_EQ(args.IPRINT, 0);
  EXPECT_EQ(args.NCON, 0);
  EXPECT_EQ(args.MINMAX, -1);
  EXPECT_EQ(args.NRWK, 5000);
  EXPECT_EQ(args.NRIWK, 250);
  EXPECT_FLOAT_EQ(args.RPRM[3], 0.01f);
  EXPECT_FLOAT_EQ(args.RPRM[4], 0.001f);
  EXPECT_EQ(args.RPRM[1], 0);  // nothing else is written
  EXPECT_EQ(args.IPRM[2], 0);
}

TEST_F(DesignVariables, PenaltyOfLayersAboveTheGroup) {
  // ExTop 5: a bottom exactly at 5 - 3 = 2 keeps its mean penalty; a bottom
  // above it gets 4.
  Choose(2000, 1, 1, 5, 6);
  EXPECT_EQ(layers.At(4, 1).Penalty, 1);
  // Only steps 1 to 3 change. Group row 4 gets penalty 4 from the second Choose.
  for (int s = 1; s <= 3; ++s) layers.At(s, 1).db = 1.9f;
  Choose(2000, 1, 1, 5, 6);
  EXPECT_EQ(layers.At(4, 1).Penalty, 4);
  EXPECT_EQ(layers.At(4, 2).Penalty, 1);
}

TEST_F(DesignVariables, AGroupOfMoreThanFiftyIsRefused) {
  ShapeModel(ctx, 3, 29, 30, 0, 0);
  ctx.Counts.NodeCount = 21;
  for (int s = 1; s <= 3; ++s) {
    // Layer rows 1 to 30 and struts 1 to 30 are filled. The 30 layer rows plus the 21 live struts
    // give the 51 candidates, one over 50.
    for (int k = 1; k <= 30; ++k) layers.At(s, k) = {0, 1, 0.3f, 0.5f, 0.3f, 3, 3, 0, 1};
    for (int i = 1; i <= 30; ++i) supports.At(s, i).Live = i <= 21 ? 1 : 0;
  }
  // The -7s and NDV 12 are sentinels. Refusal must zero NDV and the first code while leaving X, XL
  // and XU untouched.
  for (int v = 1; v <= 50; ++v) args.X[v] = args.XL[v] = args.XU[v] = -7;
  args.NDV = 12;
  groups[1] = {1, 3, 2, 4};
  // Created before the call, so its log catches the box the refusal raises.
  BoxLog boxes;
  DesignChoice choice;
  EXPECT_EQ(SetDesignVariables(ctx, layers, supports, groups, 1, 0.05f, args, &choice),
            DesignOutcome::Refused);
  EXPECT_EQ(choice.Candidates, 51);
  EXPECT_EQ(args.NDV, 0);
  for (int v = 1; v <= 50; ++v) ASSERT_EQ(args.X[v], -7);
  EXPECT_EQ(args.VariableCode[1], 0);
  EXPECT_EQ(layers.At(4, 30).Live, 1);  // the marks stay
  EXPECT_EQ(ctx.MessageText,
            "\r\nBack analysis group 1: 51 design variables, at most 50 can be fitted; the "
            "group is not fitted");
  ASSERT_EQ(boxes.Lines().size(), 1u);
  EXPECT_TRUE(boxes.Holds("Back analysis group 1: 51 design variables"));
}

TEST(GroupValues, MeansAreSummedStepByStepInSinglePrecision) {
  static LayerParamTable layers;
  static SupportParamTable supports;
  layers.Clear();
  supports.Clear();
  // Ten steps, so the means land in row 11, the row after the last step.
  const BackCounts counts{10, 1, 1, 0, 0};
  for (int s = 1; s <= 10; ++s) {
    layers.At(s, 1).Ka = 0.1f;
    layers.At(s, 1).dt = static_cast<float>(s);
    supports.At(s, 1).Creep = 0.1f;
  }
  AverageGroupValues(counts, layers, supports, 1, 10);
  // Ten partial sums of 0.1f / 10 in single precision give 0.09999998658895,
  // not the mean 0.1f (0.10000000149).
  EXPECT_EQ(layers.At(11, 1).Ka, 0.09999998658895493f);
  EXPECT_EQ(supports.At(11, 1).Creep, 0.09999998658895493f);
  EXPECT_EQ(layers.At(11, 1).dt, 0);  // depths are not averaged
}

TEST(VariablesToTables, KpFollowsKaWithinItsLimits) {
  static LayerParamTable layers;
  static SupportParamTable supports;
  layers.Clear();
  // Two steps, so the group row is 3. Code 1011 writes X[1] into layer 1's Ka there and sets Kp to
  // KaOrg x KpOrg / Ka, kept between 1 and 5 x KpOrg. For example, 0.3 x 3 / 0.5 = 1.8 and 0.3 x 3
  // / 0.1 = 9.
  const BackCounts counts{2, 1, 1, 0, 0};
  MinloArgs args;
  args.NDV = 2;
  args.VariableCode[1] = 1011;
  args.VariableCode[2] = 2001;
  args.X[2] = 0.2f;
  struct Case {
    float kaOrg, kpOrg, ka, kp;
  };
  const Case cases[] = {{0.3f, 3, 0.5f, 1.8f},   {0.3f, 3, 0.1f, 9},
                        {0.3f, 3, 0.05f, 15},    // 18 cut to 5 x 3
                        {0.3f, 0.1f, 0.1f, 1}};  // 5 x KpOrg below 1: 1
  for (const Case& c : cases) {
    layers.At(3, 1).KaOrg = c.kaOrg;
    layers.At(3, 1).KpOrg = c.kpOrg;
    args.X[1] = c.ka;
    VariablesToTables(args, counts, layers, supports);
    EXPECT_EQ(layers.At(3, 1).Ka, c.ka);
    EXPECT_NEAR(layers.At(3, 1).Kp, c.kp, 1e-5) << c.ka;
  }
  // Code 2001 stores X[2] / 10 as strut 1's creep, so 0.2 gives 0.02 m. This is the inverse of the
  // 10 x mean creep start value.
  EXPECT_FLOAT_EQ(supports.At(3, 1).Creep, 0.02f);
}

TEST(MinloTraces, IterationHistoryAndDesignBlock) {
  // These counts give the columns: Ka of one layer plus one strut, one anchor and one slab. Codes
  // 2001 to 2003 are those three supports in that order.
  const BackCounts counts{2, 3, 1, 1, 1};
  MinloArgs args;
  args.NDV = 4;
  const int32_t codes[] = {1021, 2001, 2002, 2003};
  const float x[] = {0.35f, 0.2f, -0.05f, 0};
  for (int i = 1; i <= 4; ++i) {
    args.VariableCode[i] = codes[i - 1];
    args.X[i] = x[i - 1];
    args.XL[i] = i == 1 ? 0.01f : -0.5f;
    args.XU[i] = 0.5f;
  }
  args.OBJ = 3.14159f;
  // The history prints the objective to 3 decimals and each variable x 100. Ka 0.35 prints as
  // 35.0000, 0.2 as 20.0000 (0.02 m of creep is 20 mm), and -0.05 as -5.0000.
  const std::string data = "    1    1      3.142   35.0000   20.0000   -5.0000    0.0000";
  EXPECT_EQ(TraceLines([&](TextWriter& w) { TraceIterationHistory(w, args, counts, 1, 1, 1); }),
            (std::vector<std::string>{
                "", "icall Iter    Object      Ka        Strut       Anchor         Slab",
                "   No   No   Function      2         1         1         1   ", data}));
  // Arguments 3 and 2 print as 2 then 3, and this call writes no header.
  EXPECT_EQ(TraceLines([&](TextWriter& w) { TraceIterationHistory(w, args, counts, 3, 2, 1); }),
            (std::vector<std::string>{
                "    2    3      3.142   35.0000   20.0000   -5.0000    0.0000"}));
  // A last argument of 0 writes nothing.
  EXPECT_TRUE(
      TraceLines([&](TextWriter& w) { TraceIterationHistory(w, args, counts, 1, 1, 0); }).empty());

  // The design block prints Ka unscaled, but creep bounds and values x 100 in mm: -0.5 prints as
  // -50.000 and 0.2 as 20.000.
  EXPECT_EQ(TraceLines([&](TextWriter& w) { TraceDesignVariables(w, args, counts, 0, 0, 1); }),
            (std::vector<std::string>{
                "", "Iteration =     0Tatal calls =     0Function =          3.1416", "",
                "Design Variables", "Soil Data", "Prof   Type         XL           X          XU",
                "  2      Ka        0.010       0.350       0.500", "", "Support Data (Creep mm)",
                "Support     No        XL          X           XU",
                "Strut       1     -50.000      20.000      50.000",
                "Anchor      1     -50.000      -5.000      50.000",
                "Slab        1     -50.000       0.000      50.000"}));
  args.NDV = 1;  // no creep variable: the soil part only
  EXPECT_EQ(TraceLines([&](TextWriter& w) { TraceDesignVariables(w, args, counts, 0, 0, 1); })
                .size(),
            7u);
  EXPECT_TRUE(
      TraceLines([&](TextWriter& w) { TraceDesignVariables(w, args, counts, 0, 0, 0); }).empty());
}

// The search of one Ka variable with the real library, the re-runs of the
// group replaced by a synthetic objective.
class Search : public ::testing::Test {
protected:
  void SetUp() override {
    // The library is looked up under KADON_HOME, as the missing-library message shows. Here it
    // points at the build directory.
    setenv("KADON_HOME", KADON_BIN_DIR, 1);
    ShapeModel(ctx, 2, 1, 0, 0, 0);
    ctx.Trace.Open(dir / "m.dbg");
    layers.Clear();
    supports.Clear();
    for (int s = 1; s <= 3; ++s) layers.At(s, 1) = {0, 10, 0.3f, 0.5f, 0.4f, 3, 3, 0, 1};
    // With two steps, row 3 is the group row. It is marked Live 1, and Run reads Ka back from it.
    layers.At(3, 1).Live = 1;
    // RunCommand is global state. A test sets it to 2, so both SetUp and TearDown clear it.
    RunCommand() = 0;
  }
  void TearDown() override { RunCommand() = 0; }
  // A group of one Ka variable starting at X.
  void StartGroup(float x, float xu = 0.5f) {
    args.NDV = 1;
    args.VariableCode[1] = 1011;
    args.X[1] = x;
    args.XL[1] = 0.01f;
    args.XU[1] = xu;
    args.METHOD = 2;
    args.MINMAX = -1;
    args.NRWK = 5000;
    args.NRIWK = 250;
    args.RPRM[3] = 0.01f;
    args.RPRM[4] = 0.001f;
    args.INFO = 0;
    args.OBJ = 0;
    // Resetting the search state lets a second group on the same args start again from call 0.
    search = GroupSearch{};
  }
  // Calls until the group ends, scoring each design from the tables as a
  // re-run would; returns the number of calls.
  int Run(const std::function<float(float ka)>& objective, int limit = 1000) {
    // Each CallMinlo maps the library's next design into the tables. Its objective is written to
    // OBJ only afterwards, so the library receives it on the following call. The first call
    // carries OBJ 0, and the limit stops a search that never finishes.
    while (!search.Finished && search.Calls < limit) {
      CallMinlo(ctx, args, library, layers, supports, search);
      args.OBJ = objective(layers.At(3, 1).Ka);
    }
    return search.Calls;
  }
  std::vector<std::string> Trace() {
    // Flushes first so any buffered lines are in the file before it is read.
    ctx.Trace.Flush();
    std::vector<std::string> lines;
    ReadAllLines(dir / "m.dbg", lines);
    return lines;
  }

  ScratchDir dir;
  RunContext ctx;
  MinloArgs args;
  MinloLibrary library;
  GroupSearch search;
  static inline LayerParamTable layers;
  static inline SupportParamTable supports;
};

TEST_F(Search, FindsTheKaOfASyntheticObjective) {
  StartGroup(0.4f);
  // The objective is 0 at Ka 0.3 and 10 at the start value 0.4.
  const int calls = Run([](float ka) { return 1000 * (ka - 0.3f) * (ka - 0.3f); });
  ASSERT_TRUE(search.Finished);
  EXPECT_LT(calls, 1000);
  EXPECT_EQ(search.Error, 0);
  EXPECT_EQ(RunCommand(), 0);
  const LayerParam& cur = layers.At(3, 1);
  EXPECT_NEAR(cur.Ka, 0.3, 0.005);
  // This is the VariablesToTables rule: 0.3 x 3 / Ka, kept between 1 and 15.
  EXPECT_FLOAT_EQ(cur.Kp, std::max(1.0f, std::min(15.0f, 0.3f * 3 / cur.Ka)));
  EXPECT_EQ(args.PreviousX[1], args.X[1]);
  EXPECT_GT(search.Iteration, 1);
  // Two header lines, one line per call and the last call's line again,
  // with what the return that ended the run left: its iteration counted on,
  // the best design and its objective.
  const std::vector<std::string> trace = Trace();
  // One blank line, two header lines, one line per call and the repeated last line. For example,
  // 40 calls give 44 lines.
  ASSERT_EQ(static_cast<int>(trace.size()), 3 + calls + 1);
  EXPECT_EQ(trace[1], "icall Iter    Object      Ka");
  EXPECT_EQ(trace[3].substr(0, 10), "    1    1");
  EXPECT_EQ(trace[4].substr(0, 10), "    2    1");  // the first iteration still counts 1
  const std::string& last = trace[trace.size() - 1];
  const std::string& before = trace[trace.size() - 2];
  EXPECT_EQ(last.substr(0, 5), before.substr(0, 5));
  // Columns 5 to 9 hold the iteration number.
  EXPECT_EQ(std::stoi(last.substr(5, 5)), search.Iteration);
  // From column 21 the line holds the Ka column, printed x 100, so Ka 0.3 reads 30.0000.
  EXPECT_NEAR(std::stod(last.substr(21)), 100 * cur.Ka, 1e-3);
}

TEST_F(Search, NextGroupAskedForDuringTheSearch) {
  StartGroup(0.4f);
  // The start call carries no score. OBJ 10 then reaches the library with the second call.
  CallMinlo(ctx, args, library, layers, supports, search);  // the start call
  args.OBJ = 10;
  CallMinlo(ctx, args, library, layers, supports, search);
  ASSERT_FALSE(search.Finished);
  args.OBJ = 9;
  // A request for the next group, seen during a call, ends the group on that call and clears the
  // request.
  RunCommand() = 2;
  CallMinlo(ctx, args, library, layers, supports, search);
  EXPECT_TRUE(search.Finished);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(search.Calls, 3);
  EXPECT_EQ(layers.At(3, 1).Ka, args.X[1]);  // that call's design is mapped
}

TEST_F(Search, ANonFiniteObjectiveReachesTheLibraryCapped) {
  StartGroup(0.4f);
  // The start value 0.4 is above 0.35, so the first scored design gets NaN. The search is limited
  // to 60 calls.
  const int calls = Run([](float ka) { return ka > 0.35f ? std::nanf("") : (ka - 0.3f) * 10; },
                        60);
  EXPECT_GT(calls, 1);
  EXPECT_TRUE(std::isfinite(args.X[1]));
  bool capped = false;
  // The NaN reaches the library as the cap 10000000, which the trace prints as 10000000.000.
  for (const std::string& line : Trace()) capped |= line.find("10000000.000") != std::string::npos;
  EXPECT_TRUE(capped);
}

TEST_F(Search, BoundsThatCrossEndTheGroupWithAnError) {
  // XU 0.005 is below XL 0.01, so the bounds are rejected on the first call.
  StartGroup(0.005f, 0.005f);  // KaMax below the lower bound 0.01
  BoxLog boxes;
  Run([](float) { return 1.0f; });
  ASSERT_EQ(boxes.Lines().size(), 1u);
  EXPECT_TRUE(boxes.Holds("Error : XL(i)>XU(i)"));
  EXPECT_TRUE(search.Finished);
  EXPECT_EQ(search.Error, 1);
  EXPECT_EQ(search.Calls, 1);
  // The next group on the same arguments calls cleanly.
  StartGroup(0.4f);
  Run([](float ka) { return (ka - 0.3f) * (ka - 0.3f) * 1000; });
  EXPECT_EQ(search.Error, 0);
  EXPECT_EQ(boxes.Lines().size(), 1u);  // no further box
}

TEST_F(Search, AMissingLibraryEndsTheRun) {
  ScratchDir empty;
  setenv("KADON_HOME", empty.path().c_str(), 1);
  // The hook turns the program's end into an exception carrying the status. The test sees status 1
  // without the process ending, and the hook is cleared afterwards.
  SetEndProgramHookForTesting([](int status) { throw std::runtime_error(std::to_string(status)); });
  StartGroup(0.4f);
  // A fresh MinloLibrary, not the fixture's one, so nothing loaded earlier is reused.
  MinloLibrary absent;
  BoxLog boxes;
  std::string status;
  try {
    CallMinlo(ctx, args, absent, layers, supports, search);
  } catch (const std::runtime_error& e) {
    status = e.what();
  }
  SetEndProgramHookForTesting({});
  EXPECT_EQ(status, "1");
  EXPECT_TRUE(boxes.Holds("Cannot load the optimizer library " + empty.path() + "/libminlo.so: "));
  EXPECT_NE(ctx.MessageText.find("Cannot load the optimizer library " + empty.path() +
                                 "/libminlo.so: "),
            std::string::npos);
}

}  // namespace
}  // namespace kadon
