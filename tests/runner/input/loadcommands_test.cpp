// The load commands: strip loads and slopes against the closed-form stress
// of the same line-load kernel, pressures, surcharges, warnings and notes.
#include "runner/input/loadcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

constexpr double kPi = 3.14159265358979;

// A 10 m wall, nodes at 0, 0.5, 1.0 ... 5.0 and 6 ... 10 m, one soil of
// unit weight 1.8; the given step lines in step 1 (and step 2, 3 ...).
struct LoadRun {
  RunDriver run;
  bool ok;
  std::vector<RunModel> after;

  LoadRun(const std::vector<Lines>& steps, const char* unit = "UNIT M")
      : run(RunDriver::FromLines(Model(steps, unit))) {
    ok = run.RunSteps([&](RunContext& ctx) { after.push_back(ctx); });
  }
  static Lines Model(const std::vector<Lines>& steps, const char* unit) {
    Lines m = {unit, "OUTPUT 1", "SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "PROFILE 1 20 1 1",
               "VWALL 1 10 .01 .0001 2.1E+07 1 1 1 0", "DIVISION 1"};
    for (size_t i = 0; i < steps.size(); ++i) {
      m.push_back("STEP " + std::to_string(i + 1) + " S");
      m.insert(m.end(), steps[i].begin(), steps[i].end());
    }
    m.push_back("END");
    return m;
  }
  Lines Listing() const { return run.ListingLines(); }
  const std::string& Messages() { return run.Ctx().MessageText; }
};

long Count(const Lines& lines, const std::string& text) { return std::count(lines.begin(), lines.end(), text); }

// Closed form of the line-load kernel 2 p z^3 / (pi (z^2 + x^2)^2)
// integrated over a uniform strip a..b: p / pi [t + sin(2t) / 2] from
// atan(a / z) to atan(b / z).
double UniformStrip(double p, double z, double a, double b) {
  auto f = [&](double x) {
    const double t = std::atan(x / z);
    return t + std::sin(2 * t) / 2;
  };
  return p / kPi * (f(b) - f(a));
}
double Kernel(double p, double z, double x) { return 2 * p * z * z * z / (kPi * std::pow(z * z + x * x, 2)); }
double KernelSlope(double p, double z, double x) {
  return -8 * p * z * z * z * x / (kPi * std::pow(z * z + x * x, 3));
}

TEST(LoadCommands, AStripLoadAgainstTheClosedForm) {
  LoadRun load({{"LOAD 0 1 5 3 5"}});
  LoadRun load2({{"LOAD2 0 1 5 3 5"}});
  ASSERT_TRUE(load.ok);
  ASSERT_TRUE(load2.ok);
  const RunModel& m = load.after[0];
  EXPECT_EQ(m.LoadList[1].LoadKind, 1);
  EXPECT_EQ(load2.after[0].LoadList[1].LoadKind, 2);
  EXPECT_EQ(m.ActiveSideNodes[1].Surcharge, 0);  // the node on the loading plane
  int checked = 0;
  for (int i = 2; i <= m.Counts.NodeCount; ++i) {
    const double z = m.WallNodes[static_cast<size_t>(i)].Depth;
    const double sum = m.ActiveSideNodes[static_cast<size_t>(i)].Surcharge;
    const double exact = UniformStrip(5, z, 1, 3);
    // 20 strips of 0.1 m, each taken at its far edge: the sum differs from
    // the integral by about half a strip of the kernel's change over the
    // load; with the end corrections of the far-edge rule (Euler-Maclaurin,
    // to second order) it meets the integral closely.
    const double endCorrection = 0.05 * (Kernel(5, z, 3) - Kernel(5, z, 1));
    const double secondOrder = 0.01 / 12 * (KernelSlope(5, z, 3) - KernelSlope(5, z, 1));
    EXPECT_LE(std::fabs(sum - exact), std::fabs(endCorrection) * 1.2 + std::fabs(secondOrder) + 1e-6) << z;
    EXPECT_NEAR(sum, exact + endCorrection + secondOrder, 1e-3 * exact + 1e-6) << z;
    EXPECT_EQ(load2.after[0].ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 2 * static_cast<float>(sum)) << z;
    EXPECT_EQ(m.PassiveSideNodes[static_cast<size_t>(i)].Surcharge, 0);
    ++checked;
  }
  EXPECT_GE(checked, 10);
  EXPECT_EQ(load.Messages(), "");
  const Lines expected = {"LOAD 0 1 5 3 5", "", ">> FOLLOWING LOAD IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED", "",
                          "  LOADING PLANE DEPTH =   0.00", "  AT   X =    1.0   P =   5.00",
                          "  AT   X =    3.0   P =   5.00", ""};
  const Lines listing = load.Listing();
  const auto at = std::search(listing.begin(), listing.end(), expected.begin(), expected.end());
  EXPECT_NE(at, listing.end());
  EXPECT_EQ(Count(load2.Listing(), ">> FOLLOWING LOAD(2) IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED"), 1);
}

TEST(LoadCommands, StripLoadSidesEndsAndWarnings) {
  // On the excavation side, below the plane at 2.0 m only; no warning.
  LoadRun excavation({{"LOAD 2.04 -3 5 -1 5"}});
  ASSERT_TRUE(excavation.ok);
  const RunModel& e = excavation.after[0];
  EXPECT_FLOAT_EQ(e.LoadList[1].PlaneDepth, 2.0f);
  for (int i = 1; i <= e.Counts.NodeCount; ++i) {
    const float depth = e.WallNodes[static_cast<size_t>(i)].Depth;
    const float s = e.PassiveSideNodes[static_cast<size_t>(i)].Surcharge;
    EXPECT_EQ(e.ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 0);
    if (depth <= 2.0f) {
      EXPECT_EQ(s, 0) << depth;
    } else {
      EXPECT_NEAR(s, UniformStrip(5, depth - 2.0, 1, 3), 0.06 * UniformStrip(5, depth - 2.0, 0, 3)) << depth;
    }
  }
  EXPECT_EQ(excavation.Messages(), "");
  EXPECT_EQ(Count(excavation.Listing(), "  AT   X =   -3.0   P =   5.00"), 1);

  // Equal ends: notes, no strips, no warning.
  LoadRun none({{"LOAD 0 3 5 3 5"}});
  ASSERT_TRUE(none.ok);
  for (const ActiveSideNode& n : none.after[0].ActiveSideNodes) EXPECT_EQ(n.Surcharge, 0);
  EXPECT_EQ(none.Messages(), "");
  EXPECT_EQ(Count(none.Listing(), ">> FOLLOWING LOAD IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED"), 1);

  // Reversed ends warn and are converted as the strip from 2 to 4 m.
  LoadRun reversed({{"LOAD 0 4 5 2 1"}});
  LoadRun ordered({{"LOAD 0 2 1 4 5"}});
  ASSERT_TRUE(reversed.ok && ordered.ok);
  EXPECT_EQ(reversed.Messages(), "\r\nWARNING : RANGE OF PARAMETER IN LOAD DATA IN STEP 1, LINE 9 : LOAD 0 4 5 2 1 (X1 = "
                                 "4 IS BEYOND X2 = 2, TAKEN AS THE STRIP FROM X2 TO X1)");
  EXPECT_EQ(ordered.Messages(), "");
  for (int i = 1; i <= ordered.after[0].Counts.NodeCount; ++i) {
    EXPECT_EQ(reversed.after[0].ActiveSideNodes[static_cast<size_t>(i)].Surcharge,
              ordered.after[0].ActiveSideNodes[static_cast<size_t>(i)].Surcharge);
  }
  // The intensity limit scales with the unit system.
  LoadRun metric({{"LOAD 0 1 120 3 120"}});
  LoadRun si({{"LOAD 0 1 120 3 120"}}, "UNIT SI");
  EXPECT_EQ(metric.Messages(), "\r\nWARNING : RANGE OF PARAMETER IN LOAD DATA IN STEP 1, LINE 9 : LOAD 0 1 120 3 120 (P1 "
                               "= 120 (-100 TO 100), TAKEN AS WRITTEN; AND 1 MORE)");
  EXPECT_EQ(si.Messages().find("LOAD DATA"), std::string::npos);
}

TEST(LoadCommands, SlopeChangesAddTheWedgeLoad) {
  LoadRun s({{"SLOPE 30"}, {"SLOPE 30"}, {"SLOPE 0"}, {"SLOPE 75 20"}});
  ASSERT_TRUE(s.ok);
  const double p2 = 1.8 * 100 * std::tan(30 * kPi / 180);
  const RunModel& first = s.after[0];
  EXPECT_NEAR(first.SlopeList[1].P2, p2, 1e-3);
  EXPECT_EQ(first.SlopeList[1].SlopeAngle, 30);
  EXPECT_FLOAT_EQ(first.SlopeList[1].X2, 100);
  EXPECT_EQ(first.SlopeList[1].LoadKind, 2);
  // Closed form: the triangle 0..100 m rising to p2, then p2 uniform for
  // 100 m: (p2 / L) z^3 / pi (1 / z^2 - 1 / (z^2 + L^2)) plus the uniform strip.
  for (float depth : {5.0f, 9.0f}) {
    int i = 0;
    while (first.WallNodes[static_cast<size_t>(i)].Depth != depth) ++i;
    const double z = depth;
    const double triangle = p2 / 100 * z * z * z / kPi * (1 / (z * z) - 1 / (z * z + 100 * 100));
    const double exact = triangle + UniformStrip(p2, z, 100, 200);
    EXPECT_NEAR(first.ActiveSideNodes[static_cast<size_t>(i)].Surcharge, exact, 0.01 * exact) << depth;
    // A second slope of the same angle adds nothing; a slope of 0 takes
    // the load off again.
    EXPECT_EQ(s.after[1].ActiveSideNodes[static_cast<size_t>(i)].Surcharge,
              first.ActiveSideNodes[static_cast<size_t>(i)].Surcharge);
    EXPECT_NEAR(s.after[2].ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 0, 1e-4 * exact);
    EXPECT_GT(s.after[3].ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 0);  // 75 degrees: still converted
  }
  EXPECT_FLOAT_EQ(s.after[1].SlopeList[1].P2, 0);
  EXPECT_EQ(s.Messages(), "\r\nWARNING : RANGE OF SLOPE DATA IN STEP 4, LINE 15 : SLOPE 75 20 (ANGLE = 75 (-70 TO 70), "
                          "TAKEN AS WRITTEN)");
  const Lines listing = s.Listing();
  EXPECT_EQ(Count(listing, "  SLOPE CHANGES   0.0 ->  30.0"), 1);
  EXPECT_EQ(Count(listing, "  SLOPE CHANGES   0.0 ->  75.0"), 1);
  EXPECT_EQ(Count(listing, "  AT   X =  100.0   P =  103.92"), 1);
}

// A slope's angle is read to a whole degree, a half to the even one; the
// wedge is that of the whole degree (as the guide says of SLOPE 26.6 4).
TEST(LoadCommands, ASlopeAngleIsAWholeDegree) {
  struct Case {
    const char* line;
    int degrees;
    const char* note;
  } cases[] = {
      {"SLOPE 26.6 4", 27, "  SLOPE CHANGES   0.0 ->  27.0"},
      {"SLOPE 26.4 4", 26, "  SLOPE CHANGES   0.0 ->  26.0"},
      {"SLOPE 22.5 4", 22, "  SLOPE CHANGES   0.0 ->  22.0"},
      {"SLOPE 23.5 4", 24, "  SLOPE CHANGES   0.0 ->  24.0"},
      {"SLOPE -26.6 4", -27, "  SLOPE CHANGES   0.0 -> -27.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LoadRun s({{c.line}});
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.after[0].SlopeList[1].SlopeAngle, c.degrees);
    // 1.8 t/m3 x 4 m x tan of the whole degree.
    EXPECT_NEAR(s.after[0].SlopeList[1].P2, 1.8 * 4 * std::tan(c.degrees * kPi / 180), 1e-4);
    EXPECT_EQ(Count(s.Listing(), c.note), 1);
  }
}

TEST(LoadCommands, DirectPressures) {
  LoadRun s({{"PRESSURE 0 2 4 2"}, {"PRESSURE 0 -2 4 -2"}, {"PRESSURE 1 0 3 0"}, {"PRESSURE 6 1 8 3"}});
  ASSERT_TRUE(s.ok);
  for (int i = 1; i <= s.after[0].Counts.NodeCount; ++i) {
    const float depth = s.after[0].WallNodes[static_cast<size_t>(i)].Depth;
    const bool inRange = depth > 0 && depth <= 4.0f;
    EXPECT_FLOAT_EQ(s.after[0].ActiveSideNodes[static_cast<size_t>(i)].Other, inRange ? 2 : 0) << depth;
    EXPECT_FLOAT_EQ(s.after[1].PassiveSideNodes[static_cast<size_t>(i)].Other, inRange ? 2 : 0) << depth;
    // Zero pressures add nothing; 6 to 8 m rises from 1 to 3.
    const float linear = depth > 6 && depth <= 8 ? 1 + (depth - 6) : 0;
    EXPECT_FLOAT_EQ(s.after[3].ActiveSideNodes[static_cast<size_t>(i)].Other, (inRange ? 2 : 0) + linear) << depth;
  }
  EXPECT_EQ(s.after[2].PressureList[1].Given, 0);
  EXPECT_EQ(Count(s.Listing(), ">> FOLLOWING PRESSURE IS ADDEDED TO OTHER PRESSURE"), 4);
  EXPECT_EQ(Count(s.Listing(), "  AT   Y =    1.0   P =   0.00"), 1);
  EXPECT_EQ(s.Messages(), "");
  LoadRun bad({{"PRESSURE 5 1 2 1"}});
  EXPECT_EQ(bad.Messages(), "\r\nWARNING : RANGE OF PARAMETER IN PRESSURE DATA IN STEP 1, LINE 9 : PRESSURE 5 1 2 1 (Y1 "
                            "= 5 IS BELOW Y2 = 2, TAKEN AS THE PRESSURE FROM Y2 TO Y1)");
}

TEST(LoadCommands, Surcharges) {
  LoadRun s({{"SURCHARGE 0 1.5"}, {"SURCHARGE 2 0"}, {"SURCHARGE 0 0"}, {"SURCHARGE 120 0"}});
  ASSERT_TRUE(s.ok);
  for (int i = 1; i <= s.after[0].Counts.NodeCount; ++i) {
    EXPECT_FLOAT_EQ(s.after[0].PassiveSideNodes[static_cast<size_t>(i)].Surcharge, 1.5f);
    EXPECT_FLOAT_EQ(s.after[0].ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 0);
    EXPECT_FLOAT_EQ(s.after[1].ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 2);
    EXPECT_FLOAT_EQ(s.after[3].ActiveSideNodes[static_cast<size_t>(i)].Surcharge, 122);
  }
  const Lines listing = s.Listing();
  const Lines expected = {"SURCHARGE 0 1.5",
                          ">> SURCHARGE LOAD OF   1.5  (t/m2) IS ADDED TO   0.0  (t/m2), TOTAL OF   1.5  (t/m2)",
                          "   AT EXCAVATION SIDE", "", "\f"};
  EXPECT_NE(std::search(listing.begin(), listing.end(), expected.begin(), expected.end()), listing.end());
  EXPECT_EQ(Count(listing, "   AT WALL SIDE"), 2);
  EXPECT_EQ(Count(listing, ">> SURCHARGE LOAD OF 120.0  (t/m2) IS ADDED TO   2.0  (t/m2), TOTAL OF 122.0  (t/m2)"), 1);
  // The box names it a warning, as every other.
  EXPECT_EQ(s.Messages(), "\r\nWARNING : RANGE OF PARAMETER IN SURCHARGE LOAD DATA IN STEP 4, LINE 15 : SURCHARGE 120 0 "
                          "(ACTIVE SIDE = 120 (0 TO 100), TAKEN AS WRITTEN)");
}

}  // namespace
}  // namespace kadon
