// The earth-pressure model and water commands, read from InputLine as the
// step reader hands them over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/genSub.h"
#include "runner/input/pressurecommands.h"
#include "tests/runner/pressurerun.h"

namespace kadon::testing {
namespace {

// A wall of 0 to 10 m with nodes every 1 m, output level 1.
class CommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    run.Wall(Depths(1, 10));
    Ctx().OutputOption = 1;
  }
  RunContext& Ctx() { return run.Ctx(); }
  PressureRun run;
};

TEST_F(CommandTest, RankineAndCoulombValues) {
  struct Case {
    const char* line;
    float a, b, friction;
    bool warns;
  };
  const Case cases[] = {
      {"RANKINE", 1, 0, 0, false},
      {"RANKINE 0 0 0", 1, 0, 0, false},          // both factors 0: a = 1
      {"COULOMB 1 0 50", 1, 0, 0.5f, false},      // a percentage
      {"COULOMB 1 0 0.5", 1, 0, 0.5f, false},     // a fraction
      {"RANKINE 0 1", 0, 1, 0, false},            // b alone keeps a = 0
      {"RANKINE 4 0 0", 4, 0, 0, true},           // kept, with the warning
      {"RANKINE 1 -1.5 0", 1, -1.5f, 0, true},
      {"COULOMB 1 0 -0.2", 1, 0, -0.2f, true},
  };
  for (const Case& c : cases) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 10));
    RunContext& ctx = fresh.Ctx();
    ctx.Pressure.InForce = 0;
    ctx.Peck.PeckType = 2;
    RunLine(c.line, [&] { ReadRankine(ctx); });
    EXPECT_FLOAT_EQ(ctx.Pressure.PaFactor, c.a) << c.line;
    EXPECT_FLOAT_EQ(ctx.Pressure.PoFactor, c.b) << c.line;
    EXPECT_FLOAT_EQ(ctx.Pressure.WallFriction, c.friction) << c.line;
    EXPECT_EQ(ctx.Pressure.InForce, 1) << c.line;
    EXPECT_EQ(ctx.Peck.PeckType, 0) << c.line;
    EXPECT_EQ(ctx.MessageText.find("WARNING : RANGE OF PARAMETER IN RANKINE DATA") != std::string::npos,
              c.warns)
        << c.line;
  }
}

TEST_F(CommandTest, RankineNotes) {
  RunLine("COULOMB 1 0.5 30", [&] { ReadRankine(Ctx()); });
  const std::vector<std::string> expected = {
      "",
      ">> RANKINE-COULOMB EARTH PRESSURE IS USED UNTILL IT IS CHANGED TO PECK'S",
      "  MINIMUM PRESSURE WILL BE (  1.0 * Pa +  0.5 * Po )",
      "  FRICTION BETWEEN SOIL - WALL IS   30.0 % OF PHI OF EACH LAYER",
      "",
  };
  EXPECT_EQ(run.Listing(), expected);

  PressureRun quiet;  // output level 0: no notes, but the warning still
  quiet.Wall(Depths(1, 10));
  RunLine("RANKINE 4", [&] { ReadRankine(quiet.Ctx()); });
  EXPECT_EQ(quiet.Listing(),
            std::vector<std::string>{" ***** WARNING : RANGE OF PARAMETER IN RANKINE DATA IN STEP 0 (PA FACTOR = 4 (-1 "
                                     "TO 3), TAKEN AS WRITTEN)"});
}

// Both model commands restart the elasto-plastic history.
TEST_F(CommandTest, RestartOfTheHistory) {
  for (const char* line : {"RANKINE", "PECK 0.65 0.25 0.25 0"}) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 10));
    RunContext& ctx = fresh.Ctx();
    ctx.Counts.StrutCount = 3;
    ctx.StrutSupports.assign(4, {});
    const int16_t states[] = {0, 0, 1, 3};  // strut 1 never built
    for (int i = 1; i <= 3; ++i) {
      StrutSupport& s = ctx.StrutSupports[At(i)];
      s.State = states[i];
      s.Pini = 20;
      s.Loss = 0.05f;
      s.Dini = -0.01f;
      s.Pdisp = 7;
      s.Ptotal = 26;
    }
    ctx.Counts.AnchorCount = 1;
    ctx.AnchorSupports.assign(2, {});
    AnchorSupport& a = ctx.AnchorSupports[1];
    a.State = 1;
    a.Pini = 10;
    a.Loss = 0.1f;
    a.Dini = 0.02f;
    a.Pdisp = 3;
    a.Ptotal = 12;
    for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
      ctx.ActiveSideNodes[At(i)].PlasticDisp = 0.01f;
      ctx.PassiveSideNodes[At(i)].PlasticDisp = -0.02f;
      ctx.WallNodes[At(i)].RefDisp = 0.003f;
    }
    ctx.Earth.Points.assign(3, {});
    ctx.Earth.Count = 2;

    RunLine(line, [&] {
      if (line[0] == 'R') ReadRankine(ctx);
      else ReadPeck(ctx);
    });

    // A strut never built keeps its state; every other acts again with
    // (1 - 0.05) x 20 = 19 and no installation displacement.
    EXPECT_FLOAT_EQ(ctx.StrutSupports[1].Ptotal, 26) << line;
    EXPECT_FLOAT_EQ(ctx.StrutSupports[1].Dini, -0.01f) << line;
    for (int i = 2; i <= 3; ++i) {
      EXPECT_FLOAT_EQ(ctx.StrutSupports[At(i)].Ptotal, 19) << line;
      EXPECT_EQ(ctx.StrutSupports[At(i)].Dini, 0) << line;
      EXPECT_EQ(ctx.StrutSupports[At(i)].Pdisp, 0) << line;
    }
    EXPECT_FLOAT_EQ(a.Ptotal, 9) << line;  // (1 - 0.1) x 10
    EXPECT_EQ(a.Dini, 0) << line;
    EXPECT_EQ(a.Pdisp, 0) << line;
    for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
      EXPECT_EQ(ctx.ActiveSideNodes[At(i)].PlasticDisp, 0);
      EXPECT_EQ(ctx.PassiveSideNodes[At(i)].PlasticDisp, 0);
      EXPECT_EQ(ctx.WallNodes[At(i)].RefDisp, 0);
    }
    EXPECT_EQ(ctx.Earth.Count, 0) << line;
  }
}

TEST_F(CommandTest, PeckVariants) {
  struct Case {
    std::vector<std::string> lines;  // read in order
    int type;
    float coefficient, coefficient1, upper, lower, rth, below;
  };
  const Case cases[] = {
      {{"PECK 0.65 0.25 0.25 0"}, 1, 0.65f, 0, 0.25f, 0.25f, 0, 0.5f},  // no sixth field
      {{"PECK 0.65 0.25 0.25 0 0"}, 1, 0.65f, 0, 0.25f, 0.25f, 0, 0},   // an explicit 0
      {{"PECK 0 0.2 0.3 12 1.5"}, 1, 0.65f, 0, 0.2f, 0.3f, 12, 1.5f},   // coefficient 0: 0.65
      {{"PECK1 0.2 0.25 0.25"}, 2, 0.65f, 0.2f, 0.25f, 0.25f, 0, 0.5f},
      {{"PECK2 0.5 0.1 0.2 0 1"}, 3, 0.5f, 0, 0.1f, 0.2f, 0, 1},
      // PECK alone keeps the type and both coefficients, and takes the rest.
      {{"PECK2 0.5 0.1 0.2 8 1", "PECK1 0.3 0.1 0.2", "PECK"}, 2, 0.5f, 0.3f, 0, 0, 0, 0.5f},
      {{"PECK"}, 0, 0.65f, 0, 0, 0, 0, 0.5f},
      // Fields separated by a tab or a comma are the same command.
      {{"PECK\t0.7\t0.2\t0.2"}, 1, 0.7f, 0, 0.2f, 0.2f, 0, 0.5f},
      {{"PECK,0.7,0.2,0.2,0,1"}, 1, 0.7f, 0, 0.2f, 0.2f, 0, 1},
  };
  for (const Case& c : cases) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 10));
    RunContext& ctx = fresh.Ctx();
    for (const auto& line : c.lines) RunLine(line, [&] { ReadPeck(ctx); });
    const PeckSettings& pk = ctx.Peck;
    const std::string& last = c.lines.back();
    EXPECT_EQ(pk.PeckType, c.type) << last;
    EXPECT_FLOAT_EQ(pk.PeckCoefficient, c.coefficient) << last;
    EXPECT_FLOAT_EQ(pk.Peck1Coefficient, c.coefficient1) << last;
    EXPECT_FLOAT_EQ(pk.UpperFraction, c.upper) << last;
    EXPECT_FLOAT_EQ(pk.LowerFraction, c.lower) << last;
    EXPECT_FLOAT_EQ(pk.Rth, c.rth) << last;
    EXPECT_FLOAT_EQ(pk.DepthBelow, c.below) << last;
    EXPECT_EQ(ctx.Pressure.InForce, 0) << last;
    EXPECT_TRUE(ctx.MessageText.empty()) << last;
  }
}

TEST_F(CommandTest, PeckRangeAndNotes) {
  // rth may be up to 3 x wall bottom x unit factor: 30 here.
  const struct {
    const char* line;
    bool warns;
  } cases[] = {
      {"PECK 0.65 0.25 0.25 30 5", false}, {"PECK 0.65 1.1 0.25", true},
      {"PECK 0.65 0.25 -0.1", true},       {"PECK 0.65 0.25 0.25 31", true},
      {"PECK 0.65 0.25 0.25 0 5.5", true}, {"PECK 0.65 0.25 0.25 -1", true},
  };
  for (const auto& c : cases) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 10));
    RunLine(c.line, [&] { ReadPeck(fresh.Ctx()); });
    EXPECT_EQ(fresh.Ctx().MessageText.find("WARNING : RANGE OF PARAMETER IN PECK DATA") != std::string::npos,
              c.warns)
        << c.line;
  }

  // PECK1's notes show its own coefficient in their first line, in the
  // diagram's height c x rth (no Ka), not the 0.65 of PECK.
  RunLine("PECK1 0.2 0.25 0.3 12.5", [&] { ReadPeck(Ctx()); });
  const std::vector<std::string> expected = {
      "",
      ">> PECK EARTH PRESSURE IS USED UNTILL IT IS CHANGED TO RANKINE'S",
      "  MINIMUM PRESSURE WILL BE (  0.20 * rth )",
      "  UPPER TRIANGULATION LENGTH IS (  0.25 * EXCAVATION DEPTH )",
      "  LOWER TRIANGULATION LENGTH IS (  0.30 * EXCAVATION DEPTH )",
      "  DEPTH BELOW EXCAVATION IS  (   0.50 )",
      "  EFFECTIVE VERTICAL PRESSURE rth IS (   12.50 )",
      "                   ( IF 0.0 IT WILL BE EFFECTIVE VERTICAL PRESSURE AT EXCA. DEPTH)",
      "",
  };
  EXPECT_EQ(run.Listing(), expected);
}

TEST_F(CommandTest, EarthTableLines) {
  struct Case {
    std::vector<std::string> steps;  // the keyword line first
    std::vector<EarthPoint> points;
    std::string next;                // left in InputLine
  };
  const Case cases[] = {
      {{"EARTH PRESSURE 0 0 5 2 10 4", "15 5", "EXCAVATION 3"},
       {{0, 0}, {5, 2}, {10, 4}, {15, 5}},
       "EXCAVATION 3"},
      // Later pairs that are not positive are dropped; the first is kept.
      {{"EARTH PRESSURE 0 0 5 0 10 4", "END"}, {{0, 0}, {10, 4}}, "END"},
      {{"EARTH 1 0.5 -3 2 6.04 3", "STEP 3"}, {{1, 0.5f}, {6, 3}}, "STEP 3"},
      // Continuation lines begin with a digit, a sign or a point; an empty
      // line ends the table.
      {{"EARTH PRESSURE 2 1", ".5 0.2 9 3", "", "12 4"}, {{2, 1}, {0.5f, 0.2f}, {9, 3}}, ""},
      {{"EARTH PRESSURE 2 1", "\t4 2", "  GWL 2 3"}, {{2, 1}, {4, 2}}, "  GWL 2 3"},
      // Any second field that is no number as a whole is the table's word:
      // the pairs follow it.
      {{"EARTH (t/m2) 0 1 3 2.5 7 4", "EXCAVATION 3"}, {{0, 1}, {3, 2.5f}, {7, 4}}, "EXCAVATION 3"},
      {{"EARTH - 0 1 3 2.5", "END"}, {{0, 1}, {3, 2.5f}}, "END"},
      {{"EARTH 2ND 0 1 3 2.5 7 4", "END"}, {{0, 1}, {3, 2.5f}, {7, 4}}, "END"},
      {{"EARTH 1D1 5 12 6", "END"}, {{10, 5}, {12, 6}}, "END"},
      // A note after the EARTH line or a row is none of the table's: no
      // point (0, 0) of its own; the step reader tells it.
      {{"EARTH PRESSURE 0 0 5 2 10 4", "* 3 points, BH-3", "15 5"}, {{0, 0}, {5, 2}, {10, 4}}, "* 3 points, BH-3"},
      {{"EARTH 0 1", "5 2", "-- from the 2019 report", "10 4"}, {{0, 1}, {5, 2}}, "-- from the 2019 report"},
  };
  for (const Case& c : cases) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 20));
    RunContext& ctx = fresh.Ctx();
    ctx.Counts.EarthPointCount = 6;
    fresh.Steps(std::vector<std::string>(c.steps.begin() + 1, c.steps.end()));
    const bool ok = RunLine(c.steps[0], [&] { return ReadEarthTable(ctx); });
    ASSERT_TRUE(ok) << c.steps[0];
    ASSERT_EQ(ctx.Earth.Count, static_cast<int>(c.points.size())) << c.steps[0];
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      EXPECT_FLOAT_EQ(ctx.Earth.Points[k + 1].Depth, c.points[k].Depth) << c.steps[0] << " point " << k + 1;
      EXPECT_FLOAT_EQ(ctx.Earth.Points[k + 1].Pressure, c.points[k].Pressure) << c.steps[0];
    }
    EXPECT_EQ(InputLine, c.next) << c.steps[0];
    EXPECT_EQ(ctx.Pressure.InForce, 0);
    EXPECT_EQ(ctx.Peck.PeckType, 0);
  }
}

// The first pass made room for 3 points (two positive pairs plus one); a
// continuation line beginning with a zero pair would store a fourth.
TEST_F(CommandTest, EarthTableOverItsCapacityIsRefused) {
  RunContext& ctx = Ctx();
  ctx.Counts.EarthPointCount = 3;
  run.Steps({"0 0 10 4", "END"});
  EXPECT_FALSE(RunLine("EARTH PRESSURE 0 0 5 2", [&] { return ReadEarthTable(ctx); }));
  EXPECT_TRUE(ctx.Refused);
  // The line whose point does not fit is named.
  EXPECT_NE(ctx.MessageText.find("EARTH PRESSURE DATA IN STEP "), std::string::npos) << ctx.MessageText;
  EXPECT_NE(ctx.MessageText.find(" : 0 0 10 4 : THE TABLE HOLDS MORE THAN 3 POINTS"), std::string::npos)
      << ctx.MessageText;
  EXPECT_LE(ctx.Earth.Count, 3);
}

TEST_F(CommandTest, WaterPressureDiagram) {
  struct Case {
    const char* line;
    float y1, w1, y2, w2, y3, w3;
    bool warns;
  };
  const Case cases[] = {
      {"WATER PRESSURE 2 0 2 3 8 3", 2, 0, 2.1f, 3, 8, 3, false},  // equal depths moved apart
      {"WATER 2 0 5 3 8 3", 2, 0, 5, 3, 8, 3, false},              // without PRESSURE
      {"WATER PRESSURE 3 0 3 2 3.1 2", 3, 0, 3.1f, 2, 3.2f, 2, false},  // then the third
      {"WATER PRESSURE 3 0 3 2 3 2", 3, 0, 3.1f, 2, 3, 2, true},  // only the moved second is compared
      {"WATER PRESSURE -2.04 0 4 1 6 1", 2, 0, 4, 1, 6, 1, false},  // depths rounded, not negative
      {"WATER PRESSURE 5 0 3 1 8 1", 5, 0, 3, 1, 8, 1, true},
      {"WATER PRESSURE 2 0 11 1 12 1", 2, 0, 11, 1, 12, 1, true},  // below the wall
  };
  for (const Case& c : cases) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 10));
    RunContext& ctx = fresh.Ctx();
    RunLine(c.line, [&] { ReadWaterPressure(ctx); });
    const WaterTable& wt = ctx.WaterDiagram;
    EXPECT_FLOAT_EQ(wt.Y1, c.y1) << c.line;
    EXPECT_FLOAT_EQ(wt.W1, c.w1) << c.line;
    EXPECT_FLOAT_EQ(wt.Y2, c.y2) << c.line;
    EXPECT_FLOAT_EQ(wt.W2, c.w2) << c.line;
    EXPECT_FLOAT_EQ(wt.Y3, c.y3) << c.line;
    EXPECT_FLOAT_EQ(wt.W3, c.w3) << c.line;
    EXPECT_EQ(wt.Given, 1) << c.line;
    const bool warned = ctx.MessageText.find("WARNING : RANGE OF PARAMETER IN WATER PRESSURE DATA") !=
                        std::string::npos;
    EXPECT_EQ(warned, c.warns) << c.line;
  }

  // A diagram of zero pressures does not take over the water; one given
  // before stays in force.
  RunContext& ctx = Ctx();
  RunLine("WATER PRESSURE 1 0 2 0 3 0", [&] { ReadWaterPressure(ctx); });
  EXPECT_EQ(ctx.WaterDiagram.Given, 0);
  RunLine("WATER PRESSURE 1 0 2 1.5 9 1.5", [&] { ReadWaterPressure(ctx); });
  RunLine("WATER PRESSURE 1 0 2 0 3 0", [&] { ReadWaterPressure(ctx); });
  EXPECT_EQ(ctx.WaterDiagram.Given, 1);

  const std::vector<std::string> notes = run.Listing();
  const std::vector<std::string> expected = {
      ">> WATER PRESSURE IS CHANGED AS FOLLOWING",
      "",
      "  AT   Y =    1.0  WP =   0.00",
      "  AT   Y =    2.0  WP =   1.50",
      "  AT   Y =    9.0  WP =   1.50",
      "",
  };
  ASSERT_EQ(notes.size(), 3 * expected.size());
  EXPECT_EQ(std::vector<std::string>(notes.begin() + 6, notes.begin() + 12), expected);
}

TEST_F(CommandTest, GwlLevelsAndUnitWeight) {
  RunContext& ctx = Ctx();
  ctx.Gwl.WallSideLevel = 1.5f;
  ctx.Gwl.ExcavationSideLevel = 6;
  RunLine("GWL 0 4", [&] { ReadGwl(ctx); });
  EXPECT_EQ(ctx.WaterLevelChanged, 1);
  EXPECT_FLOAT_EQ(ctx.Gwl.WallSideLevel, 0.01f);        // at the surface
  EXPECT_FLOAT_EQ(ctx.Gwl.ExcavationSideLevel, 400000);  // 4 m, marked as given now
  EXPECT_FLOAT_EQ(ctx.PreviousWallSideLevel, 1.5f);
  EXPECT_FLOAT_EQ(ctx.PreviousExcavationSideLevel, 6);
  EXPECT_FLOAT_EQ(ctx.Gwl.WaterUnitWeight, 1);  // the metric default

  ctx.Gwl.ExcavationSideLevel = 4;  // as the step's set-up leaves it
  RunLine("GWL 3.04 0 1.1", [&] { ReadGwl(ctx); });
  EXPECT_FLOAT_EQ(ctx.Gwl.WallSideLevel, 3);
  EXPECT_FLOAT_EQ(ctx.Gwl.ExcavationSideLevel, 4);  // kept
  EXPECT_FLOAT_EQ(ctx.Gwl.WaterUnitWeight, 1.1f);
  RunLine("GWL 2 5", [&] { ReadGwl(ctx); });
  EXPECT_FLOAT_EQ(ctx.Gwl.WaterUnitWeight, 1.1f);  // a weight once set stays
  EXPECT_TRUE(ctx.MessageText.empty());
  EXPECT_TRUE(run.Listing().empty());  // GWL writes no notes

  struct Case {
    const char* unit;
    const char* line;
    float weight;
    bool warns;
  };
  const Case cases[] = {
      {"M", "GWL 2 3 3.5", 3.5f, true},   // above 3 t/m3
      {"S", "GWL 2 3 3.5", 3.5f, false},  // the SI limit is 30
      {"S", "GWL 2 3", 10, false},        // the SI default
      {"S", "GWL 2 3 31", 31, true},
      {"M", "GWL 11 3", 1, true},         // below the wall
      {"M", "GWL 2 10.5", 1, true},
      {"M", "GWL -1 3", 1, true},
  };
  for (const Case& c : cases) {
    PressureRun fresh;
    fresh.Wall(Depths(1, 10));
    fresh.Ctx().UnitSystem = c.unit;
    RunLine(c.line, [&] { ReadGwl(fresh.Ctx()); });
    EXPECT_FLOAT_EQ(fresh.Ctx().Gwl.WaterUnitWeight, c.weight) << c.unit << " " << c.line;
    EXPECT_EQ(fresh.Ctx().MessageText.find("WARNING : RANGE OF PARAMETER IN GWL DATA") != std::string::npos,
              c.warns)
        << c.unit << " " << c.line;
  }
}

}  // namespace
}  // namespace kadon::testing
