// The genetic-algorithm bridge with the real class and a scripted objective
// in place of the re-runs of a group: what each call hands the driver, when
// a group ends, the trace lines, and the fixed cases (a next-group request
// around a group that ends early, a non-finite objective).
#include "runner/back/gabridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "common/numtext.h"
#include "runner/engine/iterate.h"
#include "tests/runner/back/tablestest.h"

namespace kadon {
namespace {

using test::ScratchDir;
using test::ShapeModel;

// What one GaStep call returned.
struct Return {
  int Info = 0;
  bool Finished = false;
  float X1 = 0, X2 = 0;
  int EvalCount = 0;
};

// A group of two variables: the Ka of layer 1 (start 0.3, bounds 0.01 and
// 0.5) and the creep of strut 1 (start 10 x 0.05 m, bounds -2 and 2), on a
// model of two steps, one profile layer and one strut.
class GaBridge : public ::testing::Test {
protected:
  void SetUp() override {
    RunCommand() = 0;
    ShapeModel(ctx, 2, 1, 1, 0, 0);
    counts = BackCountsOf(ctx);
    layers = std::make_unique<LayerParamTable>();
    supports = std::make_unique<SupportParamTable>();
    for (int s = 1; s <= 3; ++s) {
      layers->At(s, 1) = {0, 10, 0.333f, 0.5f, 0.333f, 3, 3, 1, 1};
      supports->At(s, 1).Creep = 0.05f;
    }
    trace.Open(dir / "trace.dbg");
    StartGroup();
  }
  void TearDown() override { RunCommand() = 0; }

  // What the driver does at the start of every group.
  void StartGroup() {
    args = MinloArgs{};
    args.NDV = 2;
    args.VariableCode[1] = 1011;
    args.VariableCode[2] = 2001;
    args.X[1] = 0.3f;
    args.XL[1] = 0.01f;
    args.XU[1] = 0.5f;
    args.X[2] = 0.5f;
    args.XL[2] = -2;
    args.XU[2] = 2;
    search = GaSearch{};
    InitGa(ga, search, args, &trace);
  }

  // One call, after the scripted objective of the design in X.
  Return Call() {
    GaStep(trace, counts, ga, search, args, *layers, *supports);
    // The design went into the current column of the tables.
    EXPECT_EQ(layers->At(3, 1).Ka, args.X[1]);
    EXPECT_FLOAT_EQ(supports->At(3, 1).Creep, args.X[2] / 10);
    return {search.Info, search.Finished, args.X[1], args.X[2], search.EvalCount};
  }
  Return Evaluate(float obj) {
    args.OBJ = obj;
    return Call();
  }

  std::vector<std::string> TraceLines() {
    trace.Flush();
    std::vector<std::string> lines;
    ReadAllLines(dir / "trace.dbg", lines);
    return lines;
  }

  ScratchDir dir;
  TextWriter trace;
  RunContext ctx;
  BackCounts counts;
  std::unique_ptr<LayerParamTable> layers;
  std::unique_ptr<SupportParamTable> supports;
  MinloArgs args;
  GaArrays ga;
  GaSearch search;
};

TEST_F(GaBridge, InitGaSettings) {
  EXPECT_EQ(search.Method, 9);
  EXPECT_EQ(search.Npop, 6);
  EXPECT_EQ(ga.Fit, std::vector<double>(7, 0.0));
  EXPECT_EQ(ga.gx, GaMatrix(6, 2));
  EXPECT_EQ(ga.tLeng, (std::vector<int>{0, 12, 12}));
  ASSERT_TRUE(ga.Ga);
  EXPECT_EQ(ga.Ga->tnpop(), 6);
  EXPECT_EQ(ga.Ga->tndv(), 2);
  EXPECT_TRUE(ga.Ga->HasRealStores());
}

// Two generations, call by call: six individuals, their best once more,
// then the first of the next population.
TEST_F(GaBridge, GenerationCallByCall) {
  const Return first = Call();
  EXPECT_EQ(first.Info, 1);
  EXPECT_FALSE(first.Finished);
  EXPECT_EQ(first.X1, 0.3f);  // the group's start design
  EXPECT_EQ(first.X2, 0.5f);
  EXPECT_EQ(first.EvalCount, 1);
  EXPECT_EQ(search.Generation, 1);

  // Equal least objectives: the first (individual 2) is the best.
  const float objectives[] = {5, 3, 4, 3, 6, 7};
  std::vector<Return> handed{first};
  for (int k = 1; k <= 5; ++k) {
    const Return r = Evaluate(objectives[k - 1]);
    EXPECT_EQ(r.Info, 1);
    EXPECT_FALSE(r.Finished);
    EXPECT_EQ(r.EvalCount, k + 1);
    EXPECT_TRUE(r.X1 >= 0.01f && r.X1 <= 0.5f && r.X2 >= -2 && r.X2 <= 2);
    handed.push_back(r);
  }
  // Individuals 2..6 are drawn, not the start design.
  EXPECT_NE(handed[1].X1, handed[2].X1);

  const Return best = Evaluate(objectives[5]);  // the seventh call
  EXPECT_EQ(best.Info, 2);
  EXPECT_FALSE(best.Finished);
  EXPECT_EQ(best.X1, handed[1].X1);
  EXPECT_EQ(best.X2, handed[1].X2);
  EXPECT_EQ(best.EvalCount, 6);
  // Every entry of Fit holds its individual's objective.
  EXPECT_EQ(ga.Fit, (std::vector<double>{0, 5, 3, 4, 3, 6, 7}));

  // The eighth: individual 1 of the next population; the best's objective
  // is not stored.
  const Return next = Evaluate(0.5f);
  EXPECT_EQ(next.Info, 1);
  EXPECT_FALSE(next.Finished);
  EXPECT_EQ(next.EvalCount, 7);
  EXPECT_EQ(search.Generation, 2);

  // One line per evaluated design, built from the format by hand.
  const std::vector<std::string> lines = TraceLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "  1   5.000   0.300   0.500");
  for (int k = 1; k <= 6; ++k) {
    const Return& h = handed[static_cast<size_t>(k - 1)];
    EXPECT_EQ(lines[static_cast<size_t>(k - 1)],
              FmtN(k, 3, 0) + FmtN(objectives[k - 1], 4, 3) + FmtN(h.X1, 4, 3) + FmtN(h.X2, 4, 3));
  }
}

// An objective below 0.2 ends the group at once with that design, gets no
// trace line, and clears a pending request for the next group.
TEST_F(GaBridge, ObjectiveBelowTheLimitEndsTheGroup) {
  Call();
  Evaluate(1.0f);
  const Return third = Evaluate(0.25f);
  ASSERT_EQ(third.EvalCount, 3);
  RunCommand() = 2;
  const Return end = Evaluate(0.19f);
  EXPECT_EQ(end.Info, 0);
  EXPECT_TRUE(end.Finished);
  EXPECT_EQ(end.X1, third.X1);
  EXPECT_EQ(end.X2, third.X2);
  EXPECT_EQ(end.EvalCount, 3);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(TraceLines().size(), 2u);

  // The next group runs past its first population and its best.
  StartGroup();
  for (int call = 1; call <= 7; ++call) EXPECT_FALSE(Evaluate(1.0f).Finished) << call;
  const Return eighth = Evaluate(1.0f);
  EXPECT_FALSE(eighth.Finished);
  EXPECT_EQ(eighth.Info, 1);
  EXPECT_EQ(eighth.EvalCount, 7);
  // Its trace lines count from 1 again.
  const std::vector<std::string> lines = TraceLines();
  ASSERT_EQ(lines.size(), 2u + 6u);
  EXPECT_EQ(lines[2].substr(0, 3), "  1");
}

// A next-group request in the middle of a population waits until the
// population and its best have been analysed.
TEST_F(GaBridge, NextGroupAfterThePopulation) {
  Call();
  Evaluate(2.0f);
  Evaluate(1.5f);
  RunCommand() = 2;
  for (int k = 3; k <= 5; ++k) {
    const Return r = Evaluate(1.0f + static_cast<float>(k));
    EXPECT_EQ(r.Info, 1);
    EXPECT_FALSE(r.Finished);
  }
  const Return best = Evaluate(9.0f);
  EXPECT_EQ(best.Info, 2);
  EXPECT_FALSE(best.Finished);
  EXPECT_EQ(RunCommand(), 2);
  const Return end = Evaluate(1.5f);
  EXPECT_EQ(end.Info, 2);
  EXPECT_TRUE(end.Finished);
  EXPECT_EQ(end.X1, best.X1);
  EXPECT_EQ(end.X2, best.X2);
  EXPECT_EQ(end.EvalCount, 6);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(search.Generation, 1);
}

// A next-group request made after the bridge ended the previous group (in
// that group's report run, or in the one run of a group that is not
// searched) belongs to that group: the new group still runs past its first
// population and its best.
TEST_F(GaBridge, RequestLeftFromThePreviousGroupIsDropped) {
  RunCommand() = 2;
  StartGroup();
  for (int call = 1; call <= 7; ++call) EXPECT_FALSE(Evaluate(1.0f).Finished) << call;
  EXPECT_EQ(RunCommand(), 0);
  const Return eighth = Evaluate(1.0f);
  EXPECT_FALSE(eighth.Finished);
  EXPECT_EQ(eighth.Info, 1);
  EXPECT_EQ(eighth.EvalCount, 7);
  // A request made within the group is still honoured after its population.
  RunCommand() = 2;
  for (int call = 9; call <= 14; ++call) EXPECT_FALSE(Evaluate(1.0f).Finished) << call;
  const Return end = Evaluate(1.0f);
  EXPECT_TRUE(end.Finished);
  EXPECT_EQ(end.Info, 2);
  EXPECT_EQ(RunCommand(), 0);
}

// A NaN or infinite objective counts as 10,000,000: in Fit, in the trace
// and for the class, which never hands out a design outside the bounds.
TEST_F(GaBridge, NonFiniteObjective) {
  Call();
  const Return second = Evaluate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(ga.Fit[1], 10000000.0);
  Evaluate(std::numeric_limits<float>::infinity());
  EXPECT_EQ(ga.Fit[2], 10000000.0);
  const std::vector<std::string> lines = TraceLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "  110000000.000   0.300   0.500");
  EXPECT_EQ(lines[1], "  210000000.000" + FmtN(second.X1, 4, 3) + FmtN(second.X2, 4, 3));
  for (int call = 0; call < 70; ++call) {
    const float obj = call % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                    : 1.0f + static_cast<float>(call % 5);
    const Return r = Evaluate(obj);
    ASSERT_FALSE(r.Finished);
    ASSERT_TRUE(std::isfinite(r.X1) && std::isfinite(r.X2));
    ASSERT_TRUE(r.X1 >= 0.01f && r.X1 <= 0.5f && r.X2 >= -2 && r.X2 <= 2) << r.X1 << " " << r.X2;
  }
  for (size_t k = 1; k < ga.Fit.size(); ++k) EXPECT_TRUE(std::isfinite(ga.Fit[k]));
}

// A population that scored the cap throughout (no design converged) ends
// the group after its six evaluations; one design below the cap lets the
// search go on.
TEST_F(GaBridge, APopulationAtTheCapEndsTheGroup) {
  for (const bool oneConverges : {false, true}) {
    SCOPED_TRACE(oneConverges);
    StartGroup();
    Return r = Call();
    for (int k = 1; k <= 6; ++k) {
      ASSERT_FALSE(r.Finished) << k;
      r = Evaluate(oneConverges && k == 4 ? 50.0f : kObjectiveCap);
    }
    EXPECT_EQ(r.EvalCount, 6);
    EXPECT_EQ(r.Finished, !oneConverges);
    EXPECT_EQ(r.Info, oneConverges ? 2 : 1);
  }
}

// Equal bounds are no error for the real-coded search: the variable stays
// at its bound while the other is searched.
TEST_F(GaBridge, EqualBoundsKeepTheVariable) {
  args.XL[2] = 0.5f;
  args.XU[2] = 0.5f;
  InitGa(ga, search, args, &trace);
  std::vector<float> ka;
  for (int call = 1; call <= 15; ++call) {
    const Return r = Evaluate(1.0f + static_cast<float>(call % 4));
    ASSERT_FALSE(r.Finished);
    EXPECT_EQ(r.X2, 0.5f) << call;
    ka.push_back(r.X1);
  }
  EXPECT_NE(ka[1], ka[2]);
}

// Objectives that never fall below 0.2: 500 populations, each followed by
// its best, then the call that returns the 500th population's best as the
// class has finished. The trace counts the evaluations without gaps.
TEST_F(GaBridge, FiveHundredPopulations) {
  // An objective of 0.2 or more that varies with the design.
  auto objective = [this] {
    const float d1 = args.X[1] - 0.333f, d2 = args.X[2];
    return 0.2f + 10 * d1 * d1 + 0.1f * d2 * d2;
  };
  Return r = Call();
  std::vector<std::pair<float, Return>> population;
  Return lastBest;
  int calls = 1, populations = 0;
  while (!r.Finished) {
    float obj = 5.0f;  // the best's re-analysis: not stored
    if (r.Info == 1) {
      obj = objective();
      population.push_back({obj, r});
    } else {
      // The best: the first of the population's least objectives.
      ASSERT_EQ(r.Info, 2);
      ASSERT_EQ(population.size(), 6u) << calls;
      size_t least = 0;
      for (size_t i = 1; i < population.size(); ++i) {
        if (population[i].first < population[least].first) least = i;
      }
      ASSERT_EQ(r.X1, population[least].second.X1) << calls;
      ASSERT_EQ(r.X2, population[least].second.X2) << calls;
      lastBest = r;
      population.clear();
      ++populations;
    }
    r = Evaluate(obj);
    ++calls;
    ASSERT_LE(calls, 3501);
  }
  EXPECT_EQ(populations, 500);
  EXPECT_EQ(calls, 3501);
  EXPECT_EQ(r.Info, 1);
  EXPECT_EQ(r.X1, lastBest.X1);
  EXPECT_EQ(r.X2, lastBest.X2);
  EXPECT_EQ(r.EvalCount, 3001);
  const std::vector<std::string> lines = TraceLines();
  ASSERT_EQ(lines.size(), 3000u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string count = FmtN(static_cast<int>(i) + 1, 3, 0);
    ASSERT_EQ(lines[i].substr(0, count.size()), count) << i;
  }
}

}  // namespace
}  // namespace kadon
