// The largest results per step, on a hand-made run of two steps and the
// initial-strut-load pass of step 2 (tests/data/output/maxima): every value
// was placed in the files so that the answer is known, with the larger
// magnitude on the negative side where the sign matters.
#include "tests/viewer/stepmaxima.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/testutil.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

const std::string kFixture = std::string(KADON_TEST_DATA) + "/output/maxima/model";

// The fixture copied to a scratch folder, one file's text replaced.
struct Copy {
  explicit Copy(const std::string& ext = "", const std::string& from = "", const std::string& to = "",
                bool remove = false) {
    for (const char* e : {".dat", ".kd1", ".kd2", ".kd3"}) {
      std::string bytes = ReadBytes(kFixture + e);
      if (e == ext) {
        if (remove) continue;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
      }
      WriteBytes(dir / (std::string("model") + e), bytes);
    }
  }
  ScratchDir dir;
  std::string model = dir / "model.dat";
};

TEST(StepMaxima, TakesTheLargestMagnitudesOfEachConstructionStep) {
  std::vector<StepMaxima> steps;
  std::string failure;
  ASSERT_TRUE(ReadStepMaxima(kFixture + ".dat", steps, failure)) << failure;
  // The pass of step 2 (block -2, with the largest values of the files) is left out.
  ASSERT_EQ(steps.size(), 2u);

  EXPECT_EQ(steps[0].Step, 1);
  EXPECT_FLOAT_EQ(steps[0].ExcavationDepth, 3.0f);
  EXPECT_FLOAT_EQ(steps[0].Displacement, -0.006f);  // beats +0.004
  EXPECT_FLOAT_EQ(steps[0].DisplacementDepth, 5.0f);
  EXPECT_FLOAT_EQ(steps[0].Moment, 12.5f);  // beats -0.75
  EXPECT_FLOAT_EQ(steps[0].MomentDepth, 5.0f);
  EXPECT_TRUE(steps[0].Supports.empty());  // nothing built yet

  EXPECT_EQ(steps[1].Step, 2);
  EXPECT_FLOAT_EQ(steps[1].Displacement, 0.011f);  // beats -0.009
  EXPECT_FLOAT_EQ(steps[1].DisplacementDepth, 0.0f);
  EXPECT_FLOAT_EQ(steps[1].Moment, -20.25f);  // beats +3
  EXPECT_FLOAT_EQ(steps[1].MomentDepth, 7.5f);
  // The extremes file's forces, not the graphic result file's floored ones;
  // the slab's 0.001 counts as no load.
  ASSERT_EQ(steps[1].Supports.size(), 2u);
  EXPECT_EQ(steps[1].Supports[0].Kind, "strut");
  EXPECT_EQ(steps[1].Supports[0].Number, 1);
  EXPECT_FLOAT_EQ(steps[1].Supports[0].Force, -25.5f);
  EXPECT_FLOAT_EQ(steps[1].Supports[0].Depth, 2.5f);
  EXPECT_EQ(steps[1].Supports[1].Kind, "anchor");
  EXPECT_FLOAT_EQ(steps[1].Supports[1].Force, 40.0f);
  EXPECT_FLOAT_EQ(steps[1].Supports[1].Depth, 5.0f);
}

TEST(StepMaxima, TableNamesUnitsAndDepths) {
  std::vector<StepMaxima> steps;
  std::string failure;
  ASSERT_TRUE(ReadStepMaxima(kFixture + ".dat", steps, failure)) << failure;
  const std::vector<std::string> metric = StepMaximaTable(steps, "M");
  ASSERT_EQ(metric.size(), 3u);
  EXPECT_EQ(metric[0],
            "step  excavation  displacement         bending moment            support force");
  EXPECT_EQ(metric[1], "1     3.0 m       -6.0 mm at 5.0 m     12.50 t-m/m at 5.0 m      none");
  EXPECT_EQ(metric[2],
            "2     6.0 m       11.0 mm at 0.0 m     -20.25 t-m/m at 7.5 m     strut 1 -25.5 t at "
            "2.5 m; anchor 1 40.0 t at 5.0 m");

  steps[1].Supports = {{"slab", 3, 7.5f, 12.25f}};
  const std::vector<std::string> si = StepMaximaTable(steps, "S");
  EXPECT_EQ(si[2], "2     6.0 m       11.0 mm at 0.0 m     -20.25 kN-m/m at 7.5 m    slab 3 12.3 kN/m at 7.5 m");
}

TEST(StepMaxima, RefusesMissingFilesAndResultsOfDifferentRuns) {
  struct Case {
    const char* what;
    Copy copy;
    const char* failureHolds;
  };
  Case cases[] = {
      {"no extremes file", Copy(".kd1", "", "", true), "model.kd1: the extremes file is missing"},
      {"no run summary", Copy(".kd3", "", "", true), "model.kd3: the run summary is missing"},
      {"no graphic result file", Copy(".kd2", "", "", true), "model.kd2"},
      {"a record of another step", Copy(".kd1", " 2             6 ", " 3             6 "),
       "not the same run"},
      {"the pass missing from the graphic result file",
       Copy(".kd2", "STEP  -2 ", "XSTEP -2 "), "not the same run"},
  };
  for (Case& c : cases) {
    std::vector<StepMaxima> steps;
    std::string failure;
    EXPECT_FALSE(ReadStepMaxima(c.copy.model, steps, failure)) << c.what;
    EXPECT_NE(failure.find(c.failureHolds), std::string::npos) << c.what << ": " << failure;
  }
}

}  // namespace
}  // namespace kadon
