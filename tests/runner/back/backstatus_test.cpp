// The status texts of the back-analysis progress window, against texts
// built by hand from their line formats.
#include "runner/back/backstatus.h"

#include <gtest/gtest.h>

#include "common/genSub.h"

namespace kadon {
namespace {

// Two steps (the current column is 3), two struts and one anchor, at step 2.
class StatusTexts : public ::testing::Test {
protected:
  // Supports are numbered struts first: struts 1 and 2 are supports 1 and 2, the anchor is support
  // 3 and the slab support 4.
  void SetUp() override {
    run.Counts.StepCount = 2;
    run.Counts.StrutCount = 2;
    run.Counts.AnchorCount = 1;
    run.Counts.SlabCount = 1;
    run.Counts.CurrentStep = 2;
    run.ProjectTitle = "Site one";
    run.InputFilePath = "/data/site.dat";
    run.StepName = "STRUT 1";
    run.StrutSupports.assign(3, {});
    run.AnchorSupports.assign(2, {});
    run.StrutSupports[1].Space = 2;
    run.StrutSupports[1].Force = 14;  // 28 per strut
    run.AnchorSupports[1].Space = 1.5f;
    run.AnchorSupports[1].Force = 10;
    run.AnchorSupports[1].Angle = 30;  // 15 / cos 30 = 17.32
    // layers and supports are static, so every test of the fixture shares them; clearing them here
    // keeps one test's entries out of the next.
    layers.Clear();
    supports.Clear();
    layers.At(3, 12).Kp = 2.5714f;
    layers.At(3, 12).KpOrg = 3;
    // Measured loads at step 2 for strut 1 (30) and the anchor (20); strut 2 is left unmeasured.
    loads[2][1].load = 30;
    loads[2][3].load = 20;
    // Live 1 in column 3 marks strut 1 and the anchor as fitted in this group.
    supports.At(3, 1).Live = 1;
    supports.At(3, 3).Live = 1;
  }
  // NDV is set to i, so calls with rising i leave it at the number of variables.
  void Variable(int i, int32_t code, float xl, float x, float xu) {
    args.NDV = i;
    args.VariableCode[i] = code;
    args.XL[i] = xl;
    args.X[i] = x;
    args.XU[i] = xu;
  }
  // Group 2, iteration 5 and 137 calculations, which the progress text echoes.
  BackStatus Texts() {
    BackStatus out;
    BackStatusTexts({run, args, layers, supports, loads, 2, 5, 137}, out);
    return out;
  }

  RunContext run;
  MinloArgs args;
  MeasuredLoadTable loads{};
  static inline LayerParamTable layers;
  static inline SupportParamTable supports;
};

const std::string kSoilHead = "Design Variables\r\nSoil Data\r\nProf Type     XL       X      XU\r\n";
const std::string kKa12 = " 12   Ka   0.010  0.3500   0.500\r\n";
const std::string kKp12 = " 12   Kp   1.000  2.5714  15.000\r\n";
const std::string kSupportHead =
    "\r\nSupport Data (Creep mm)\r\nSupport    No    XL      X       XU\r\n";
// Creep values are shown times 100. Code 2001 with X 0.2 and bounds ±0.5 gives 20.0000 and
// ±50.000, and code 2003, support 3, is Anchor 1 with -5.0000.
const std::string kStrut1 = "Strut      1 -50.000 20.0000  50.000\r\n";
const std::string kAnchor1 = "Anchor     1 -50.000 -5.0000  50.000\r\n";
// 4.68 is the two gaps added: (30 - 28) + (20 - 17.32).
const std::string kLoads = "\r\n지보공의 축력차이 =    4.68\r\n"
                           "지보공 번호  계측치  계산치\r\n"
                           "Strut     1   30.00   28.00\r\n"
                           "Anchor    1   20.00   17.32\r\n";

TEST_F(StatusTexts, ProjectAndProgress) {
  args.OBJ = 3.14159f;
  const BackStatus t = Texts();
  EXPECT_EQ(t.Project, "Project =Site one\r\nFile    =/data/site.dat\r\nStep    = 2   STRUT 1");
  // OBJ 3.14159 prints as 3.142.
  EXPECT_EQ(t.Progress,
            "역해석 Group= 2\r\n탐색회수    = 5\r\n총계산회수  = 137\r\n목적함수    =    3.142\r\n");
}

TEST_F(StatusTexts, DesignText) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int32_t, float, float, float>> variables;
    std::string want;
  };
  const Case cases[] = {
      {"layers only: no support part, even with measured loads",
       {{1121, 0.01f, 0.35f, 0.5f}},
       kSoilHead + kKa12 + "\r\n" + kKp12 + "\r\n"},
      {"creep only: three empty lines before the support part",
       {{2001, -0.5f, 0.2f, 0.5f}, {2003, -0.5f, -0.05f, 0.5f}},
       kSoilHead + "\r\n\r\n" + kSupportHead + kStrut1 + kAnchor1 + kLoads},
      {"both",
       {{1121, 0.01f, 0.35f, 0.5f}, {2001, -0.5f, 0.2f, 0.5f}},
       kSoilHead + kKa12 + "\r\n" + kKp12 + "\r\n" + kSupportHead + kStrut1 + kLoads},
      {"no variable", {}, kSoilHead + "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Variable only raises NDV, so it is reset before each case.
    args.NDV = 0;
    int i = 0;
    for (const auto& [code, xl, x, xu] : c.variables) Variable(++i, code, xl, x, xu);
    EXPECT_EQ(Texts().Design, c.want);
  }
}

TEST_F(StatusTexts, LoadTableListsOnlyFittedMeasuredSupports) {
  Variable(1, 2001, -0.5f, 0.2f, 0.5f);
  const std::string head = kSoilHead + "\r\n\r\n" + kSupportHead + kStrut1;
  // Strut 1 not fitted, anchor unmeasured: no table.
  supports.At(3, 1).Live = 2;
  loads[2][3].load = 0;
  EXPECT_EQ(Texts().Design, head);
  // Only strut 1, its computed load equal to its measured one: D = 0.
  supports.At(3, 1).Live = 1;
  // With the computed 28 equal to the measured 28 the difference is 0 and the table is left out.
  loads[2][1].load = 28;
  const std::string design = Texts().Design;
  EXPECT_EQ(design.find("축력차이"), std::string::npos) << design;
  // The slab (support 4) is never listed.
  supports.At(3, 4).Live = 1;
  loads[2][4].load = 50;
  EXPECT_EQ(Texts().Design.find("Slab"), std::string::npos);
}

TEST_F(StatusTexts, GeneticForm) {
  // Index 0 is not read: least 1, mean 18 / 6 = 3, greatest 7.
  const std::vector<double> fit{0, 3, 1, 2, 1, 7, 4};  // Fit(1..6)
  BackStatus out;
  BackStatusTextsGa({run, args, layers, supports, loads, 1, 12, 600}, fit, 6, out);
  EXPECT_EQ(out.Progress,
            "역해석 Group= 1\r\n탐색회수    =12\r\n총계산회수  = 600\r\n목적함수\r\n"
            "(최소) =    1.000\r\n(평균) =    3.000\r\n(최대) =    7.000\r\n");
}

TEST(FitnessStats, LeastAverageGreatest) {
  double least = 0, average = 0, greatest = 0;
  int index = -1;
  // Reads values 1 to 4, that is 3, 1, 2, 1, so the mean is 7 / 4.
  FitnessStats({0, 3, 1, 2, 1}, least, average, greatest, index, 4);
  EXPECT_EQ(least, 1);
  EXPECT_EQ(index, 2);  // the first of the equal least values
  EXPECT_EQ(greatest, 3);
  EXPECT_EQ(average, 1.75);
  // Count 0: nothing read, the average stays as passed.
  average = 5;
  index = -1;
  FitnessStats({0}, least, average, greatest, index, 0);
  EXPECT_EQ(average, 5);
  EXPECT_EQ(index, -1);
  // No value below 1e10: the index stays.
  average = 0;
  // The least starts at 1e10, and only smaller values replace it and set the index; the average
  // still covers both values.
  FitnessStats({0, 2e10, 3e10}, least, average, greatest, index, 2);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(least, 1e10);
  EXPECT_EQ(average, 2.5e10);
}

}  // namespace
}  // namespace kadon
