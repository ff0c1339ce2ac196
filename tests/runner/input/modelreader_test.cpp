// The model-section reader: soils in both forms, the profile with void
// layers, wall sections, single values, defaults, corrections and the range
// warnings, checked through a run of the driver.
#include "runner/input/modelreader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/genSub.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

const char* kWall = "VWALL  1  20.0  .01  .0001  2.1E+07  1  1  1  0";

// A run of the model lines (a wall and one step are added) up to the model.
RunDriver ReadLines(Lines model) {
  // The wall goes after the caller's lines, so every model has one section to 20 m. The blank line
  // then closes any group still open. The step and END follow, so the reader stops at the first
  // STEP line.
  model.push_back(kWall);
  model.insert(model.end(), {"", "STEP 1 A", "      EXCAVATION 1.0", "END"});
  auto run = RunDriver::FromLines(model);
  // EXPECT rather than ASSERT, so a failed read still hands the run back and each case reports its
  // own checks. Tests that expect a refusal build their run without this helper.
  EXPECT_TRUE(run.Run(RunStage::ModelRead));
  return run;
}

// Counts exact whole-line matches only; a line with trailing text does not count.
long CountLines(const Lines& lines, const std::string& text) {
  return std::count(lines.begin(), lines.end(), text);
}

// Lines that begin with `text` (a range warning names its value after it).
long CountStarting(const Lines& lines, const std::string& text) {
  // rfind with position 0 can only match at the start, so this is a prefix test.
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

void ExpectSoil(const SoilProp& s, std::vector<float> v, const std::string& what) {
  // The order follows the eight numbers of a property-form soil line: both unit weights, then
  // cohesion, friction angle and spring for the top, then the same three for the bottom. The
  // expected vector v needs at least eight entries.
  const float got[] = {s.rt, s.rsub, s.CTop, s.PhiTop, s.KsTop, s.CBot, s.PhiBot, s.KsBot};
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(got[i], v[i]) << what << " value " << i + 1;
}

TEST(ReadModel, TheSiteModel) {
  auto run = RunDriver::FromFixture("site1.dat");
  ASSERT_TRUE(run.Run(RunStage::ModelRead));
  RunContext& ctx = run.Ctx();
  EXPECT_EQ(ctx.UnitSystem, "M");
  EXPECT_EQ(ctx.ProjectTitle, "SITE ONE 굴착 ");  // the reader upper-cases its lines
  EXPECT_FLOAT_EQ(ctx.SolutionOption, 1);
  EXPECT_FLOAT_EQ(ctx.OutputOption, 1);
  ASSERT_EQ(ctx.SoilProps.size(), 4u);
  // Names are padded with spaces to 30 characters.
  EXPECT_EQ(ctx.SoilProps[1].Name, "FILL SAND" + std::string(21, ' '));
  EXPECT_EQ(ctx.SoilProps[3].Name, "WEATHERED ROCK" + std::string(16, ' '));
  // Zero bottom values take the top values.
  ExpectSoil(ctx.SoilProps[1], {1.8f, 1, 0, 28, 2000, 0, 28, 2000}, "soil 1");
  // Soil 2 keeps a bottom friction angle of 0, because its top value is also 0.
  ExpectSoil(ctx.SoilProps[2], {1.9f, 0.9f, 3, 0, 1500, 5, 0, 2500}, "soil 2");
  ExpectSoil(ctx.SoilProps[3], {2.1f, 1.1f, 5, 35, 8000, 5, 35, 8000}, "soil 3");
  // The tables are 1-based, and slot 0 stays all zero.
  ExpectSoil(ctx.SoilProps[0], {0, 0, 0, 0, 0, 0, 0, 0}, "soil 0");
  ASSERT_EQ(ctx.ProfileLayers.size(), 4u);
  const float tops[] = {0, 0, 3, 8}, bottoms[] = {0, 3, 8, 15};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(ctx.ProfileLayers[i].Top, tops[i]);
    EXPECT_FLOAT_EQ(ctx.ProfileLayers[i].Bottom, bottoms[i]);
    EXPECT_EQ(ctx.ProfileLayers[i].ActiveSoil, i);
    EXPECT_EQ(ctx.ProfileLayers[i].PassiveSoil, i);
  }
  // Three entries: the unused slot 0 and the two VWALL sections of the fixture.
  ASSERT_EQ(ctx.WallSections.size(), 3u);
  const WallSection& w = ctx.WallSections[2];
  EXPECT_FLOAT_EQ(w.Depth, 15);
  EXPECT_FLOAT_EQ(w.Area, 0.0119f);
  EXPECT_FLOAT_EQ(w.Inertia, 0.000398f);
  EXPECT_FLOAT_EQ(w.Modulus, 2.1e7f);
  EXPECT_FLOAT_EQ(w.Space, 1.8f);
  // Both ratios come back divided by the spacing: 0.3 / 1.8.
  EXPECT_FLOAT_EQ(w.pRatio, 0.3f / 1.8f);
  EXPECT_FLOAT_EQ(w.aRatio, 0.3f / 1.8f);
  EXPECT_FLOAT_EQ(ctx.WallSections[1].Depth, 10);
  EXPECT_FLOAT_EQ(ctx.MinSoilSpring, 10);
  EXPECT_FLOAT_EQ(ctx.RefillModulus, 1000);
  EXPECT_FLOAT_EQ(ctx.RefillGap, 0.05f);
  // 0 here, because every layer has retained-side soil; compare the -1 for the void layer in
  // ProfileLayers.
  EXPECT_EQ(ctx.VoidFlag, 0);
  EXPECT_EQ(ctx.MessageText, "");
  // The first step line is left for the step loop.
  EXPECT_EQ(InputLine.rfind("STEP", 0), 0u);
}

TEST(ReadModel, SoilForms) {
  struct Case {
    const char* what;
    Lines lines;
    int soil;
    std::vector<float> values;
    bool warned;
  } cases[] = {
      {"property form", {"SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000"}, 1,
       {1.8f, 1, 0, 30, 3000, 0, 30, 3000}, false},
      {"layer form", {"SOIL 1 SAND", "10 1.9 0.9 0 30 3000 0 0 0"}, 1,
       {1.9f, 0.9f, 0, 30, 3000, 0, 30, 3000}, false},
      {"a fifth value of 80 is read in the layer form", {"SOIL 1 SAND", "1.8 1.0 0 30 80 0 0 80"}, 1,
       {1.0f, 0, 30, 80, 0, 30, 80, 0}, true},
      {"unit weights exchanged", {"SOIL 1 SAND", "0.9 1.9 0 30 3000 0 0 3000"}, 1,
       {1.9f, 0.9f, 0, 30, 3000, 0, 30, 3000}, false},
      {"negative bottom cohesion takes the top values of the soil below",
       {"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "     2 B", "1.9 .9 2 25 2000 -1 0 0", "     3 C",
        "2.0 1.0 4 33 5000 -1 0 0"},
       2, {1.9f, 0.9f, 2, 25, 2000, 4, 33, 5000}, true},
      {"negative bottom cohesion of the last soil stays",
       {"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "     2 B", "2.0 1.0 4 33 5000 -1 0 0"},
       2, {2.0f, 1.0f, 4, 33, 5000, -1, 33, 5000}, true},
      {"in SI units the limits scale: rt 1.8 is too light",
       {"UNIT SI", "SOIL 1 A", "1.8 1.0 0 30 3000 0 0 3000", "     2 B", "1.7 1.0 0 30 3000 0 0 3000"},
       2, {1.7f, 1.0f, 0, 30, 3000, 0, 30, 3000}, true},
      {"tabs before the values", {"SOIL 1 SAND", "\t1.8\t1\t0\t30\t3000\t0\t0\t3000"}, 1,
       {1.8f, 1, 0, 30, 3000, 0, 30, 3000}, false},
  };
  // Each case is a fresh run, so warnings from one case cannot leak into the next.
  for (const Case& c : cases) {
    auto run = ReadLines(c.lines);
    const auto& soils = run.Ctx().SoilProps;
    // This guard comes before indexing, since a reader that drops the soil would otherwise read
    // past the table.
    ASSERT_GT(soils.size(), static_cast<size_t>(c.soil)) << c.what;
    // Traces for the fifth-value-80 case: 1.8 is taken as a depth, which shifts the rest to rt
    // 1.0, rsub 0, top 30/80/0. The zero bottom cohesion and angle then take the top's 30 and 80.
    // In the exchanged case, the heavier of the two weights becomes rt.
    ExpectSoil(soils[static_cast<size_t>(c.soil)], c.values, c.what);
    // However many soils fail, one warning per group.
    const Lines listing = run.ListingLines();
    EXPECT_EQ(CountStarting(listing, " ***** WARNING : RANGE OF PARAMETER IN SOIL DATA : SOIL "),
              c.warned ? 1 : 0)
        << c.what;
    // MessageText holds the same warning text as the listing, led by CR LF instead of the
    // listing's asterisks.
    EXPECT_EQ(run.Ctx().MessageText.rfind("\r\nWARNING : RANGE OF PARAMETER IN SOIL DATA : SOIL ", 0) == 0,
              c.warned)
        << c.what;
  }
}

TEST(ReadModel, APropertyFormSoilLeavesTheProfileAlone) {
  // A property-form soil writes no profile layer, so layer 1 keeps bottom 0 and soil 0.
  auto run = ReadLines({"SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000"});
  const ProfileLayer& layer = run.Ctx().ProfileLayers[1];
  EXPECT_FLOAT_EQ(layer.Bottom, 0);
  EXPECT_EQ(layer.ActiveSoil, 0);
}

// A fifth value of exactly 91 is the layer form for the model reader, while
// the first pass takes no key depth from it (its test is below 91).
TEST(ReadModel, AFifthValueOfNinetyOne) {
  // The leading 5.3 is read as the bottom of layer 1. The angle of 91 is kept as written.
  auto run = ReadLines({"SOIL 1 SAND", "5.3 1.8 1 0 91 0 0 0"});
  const RunContext& ctx = run.Ctx();
  EXPECT_FLOAT_EQ(ctx.ProfileLayers[1].Bottom, 5.3f);
  EXPECT_FLOAT_EQ(ctx.SoilProps[1].PhiTop, 91);
  const auto& keys = ctx.Depths.SupportDepths;
  // Counts only the filled entries, 1 to SupportDepthCount; slot 0 is skipped.
  EXPECT_EQ(std::count(keys.begin() + 1, keys.begin() + 1 + ctx.Depths.SupportDepthCount, 5.3), 0);
}

TEST(ReadModel, LayerFormSoilsMakeTheProfile) {
  auto run = ReadLines({"SOIL 1 SAND", "10 1.9 0.9 0 30 3000 0 0 0", "     2 ROCK",
                        "15 2.0 1.0 5 35 8000 0 0 0"});
  const RunContext& ctx = run.Ctx();
  // Each layer-form soil appends a layer whose top is the bottom of the one before it, here 10 m.
  ASSERT_EQ(ctx.Counts.ProfileCount, 2);  // one layer per soil
  EXPECT_FLOAT_EQ(ctx.ProfileLayers[1].Top, 0);
  EXPECT_FLOAT_EQ(ctx.ProfileLayers[1].Bottom, 10);
  EXPECT_FLOAT_EQ(ctx.ProfileLayers[2].Top, 10);
  EXPECT_FLOAT_EQ(ctx.ProfileLayers[2].Bottom, 15);
  EXPECT_EQ(ctx.ProfileLayers[2].ActiveSoil, 2);
  EXPECT_EQ(ctx.ProfileLayers[2].PassiveSoil, 2);
}

TEST(ReadModel, ProfileLayers) {
  auto run = ReadLines({"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "     2 B", "1.9 1 0 30 3000 0 0 3000",
                        "", "PROFILE  1  5.0  0  0", "         2  -8.04  2  0", "         3  12  1  2"});
  const RunContext& ctx = run.Ctx();
  const auto& p = ctx.ProfileLayers;
  // A layer without retained-side soil is a void.
  EXPECT_EQ(p[1].ActiveSoil, 0);
  EXPECT_EQ(p[1].PassiveSoil, 0);
  // The bottom of the void layer, 5 m, becomes the excavation depth, and VoidFlag turns to -1.
  EXPECT_FLOAT_EQ(ctx.Excavation.ExcavationDepth, 5.0f);
  EXPECT_EQ(ctx.VoidFlag, -1);
  // Passive soil 0 takes the active soil; a negative depth is made positive.
  EXPECT_EQ(p[2].ActiveSoil, 2);
  EXPECT_EQ(p[2].PassiveSoil, 2);
  EXPECT_FLOAT_EQ(p[2].Top, 5);
  EXPECT_FLOAT_EQ(p[2].Bottom, 8);
  EXPECT_FLOAT_EQ(p[3].Top, 8);
  EXPECT_EQ(p[3].PassiveSoil, 2);
  EXPECT_EQ(ctx.MessageText, "");

  // Two faults here: soil 3 in a model of one soil, and layer 2 ending at 4 m, above its top of 5
  // m. They come out as one warning that counts the second as "1 MORE".
  auto bad = ReadLines({"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "", "PROFILE  1  5.0  1  3",
                        "         2  4.0  1  1"});
  // The listing carries this text after " ***** ", and MessageText carries it after CR LF.
  const std::string text = "WARNING : PROFILE MODEL DATA (LAYER 1 HAS SOIL 3 (THE MODEL HAS 1); AND 1 MORE)";
  const Lines listing = bad.ListingLines();
  EXPECT_EQ(CountLines(listing, " ***** " + text), 1);
  EXPECT_EQ(bad.Ctx().MessageText, "\r\n" + text);
  EXPECT_EQ(bad.Ctx().ProfileLayers[1].PassiveSoil, 3);  // kept as read
}

// A layer's top is the bottom of the layer numbered before it, whatever the
// order of the rows and groups: taken once the model section is read, and
// checked once.
TEST(ReadModel, ProfileRowsInAnyOrder) {
  const Lines soils = {"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "     2 B", "1.9 1 0 30 3000 0 0 3000",
                       "     3 C", "2.0 1 0 35 5000 0 0 5000", ""};
  const struct {
    const char* what;
    Lines profile;
  } orders[] = {
      {"in order", {"PROFILE 1 4.3 1 1", "  2 9 2 2", "  3 30 3 3"}},
      {"shuffled in one group", {"PROFILE 3 30 3 3", "  1 4.3 1 1", "  2 9 2 2"}},
      {"two groups, the deeper first", {"PROFILE 2 9 2 2", "  3 30 3 3", "", "PROFILE 1 4.3 1 1"}},
      {"layer 2 after the struts", {"PROFILE 1 4.3 1 1", "  3 30 3 3", "", "STRUT 1 2 .01 10 3",
                                   "", "PROFILE 2 9 2 2"}},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o.what);
    Lines model = soils;
    model.insert(model.end(), o.profile.begin(), o.profile.end());
    auto run = ReadLines(model);
    const auto& p = run.Ctx().ProfileLayers;
    ASSERT_GE(p.size(), 4u);
    // The same tops and bottoms are expected for every order, because tops are taken from the
    // layer numbered before, not from the row read before.
    const float tops[] = {0, 4.3f, 9}, bottoms[] = {4.3f, 9, 30};
    for (size_t i = 1; i <= 3; ++i) {
      EXPECT_FLOAT_EQ(p[i].Top, tops[i - 1]) << i;
      EXPECT_FLOAT_EQ(p[i].Bottom, bottoms[i - 1]) << i;
      EXPECT_EQ(p[i].ActiveSoil, static_cast<int>(i));
    }
    EXPECT_EQ(run.Ctx().MessageText, "");
  }
  // A layer that ends above the bottom of the one before it, given first.
  Lines model = soils;
  // Layer 2 (bottom 3) is read before layer 1 (bottom 4.3). The clash can only show once both are
  // read, so the warning names layer 1's bottom as the top of layer 2.
  model.insert(model.end(), {"PROFILE 2 3 2 2", "", "PROFILE 1 4.3 1 1", "  3 30 3 3"});
  auto run = ReadLines(model);
  EXPECT_EQ(run.Ctx().MessageText,
            "\r\nWARNING : PROFILE MODEL DATA (LAYER 2 ENDS AT 3 M, ABOVE ITS TOP AT 4.3 M (THE BOTTOM OF LAYER 1))");
}

TEST(ReadModel, WallSections) {
  struct Case {
    const char* line;
    float space, pRatio, aRatio;
    bool warned;
  } cases[] = {
      {"VWALL  1  30  .01  .0001  2.1E+07  0    1.5  0    0", 1, 1, 1, false},
      {"VWALL  1  30  .01  .0001  2.1E+07  1.2  1.5  0    5", 1.2f, 1, 1, false},
      {"VWALL  1  30  .01  .0001  2.1E+07  2    .6   .4   5", 2, 0.3f, 0.2f, false},
      {"VWALL  1  30  .01  .0001  2.1E+07  2    -1   3    5", 2, 1, 1, false},
      {"VWALL  1  30  .01  20     2.1E+07  1    1    1    0", 1, 1, 1, true},
      {"VWALL  1  30  .01  .0001  2.1E+07  12   1    1    0", 12, 1.0f / 12, 1.0f / 12, true},
  };
  for (const Case& c : cases) {
    // The wall line alone, without SOIL lines, is enough to read the section.
    auto run = RunDriver::FromLines({c.line, "STEP 1 A", "END"});
    ASSERT_TRUE(run.Run(RunStage::ModelRead)) << c.line;
    const WallSection& w = run.Ctx().WallSections[1];
    EXPECT_FLOAT_EQ(w.Depth, 30) << c.line;
    EXPECT_FLOAT_EQ(w.Space, c.space) << c.line;
    EXPECT_FLOAT_EQ(w.pRatio, c.pRatio) << c.line;
    EXPECT_FLOAT_EQ(w.aRatio, c.aRatio) << c.line;
    EXPECT_EQ(CountStarting(run.ListingLines(),
                            " ***** WARNING : RANGE OF PARAMETER IN VWALL DATA : VWALL 1 "),
              c.warned ? 1 : 0)
        << c.line;
  }
}

TEST(ReadModel, UnitsAndSingleValues) {
  struct Case {
    Lines lines;
    const char* unit;
    float output, minSpring, refillModulus, refillGap;
  } cases[] = {
      {{"UNIT SI"}, "S", 0, 100, 10000, 0.05f},
      {{"UNIT METRIC"}, "M", 0, 10, 1000, 0.05f},
      {{"UNIT S", "UNIT M"}, "S", 0, 100, 10000, 0.05f},  // nothing sets it back
      {{"OUTPUT 2", "GAP .1", "EGAP 500", "MINIMUM 5"}, "M", 2, 5, 500, 0.1f},
      {{"Output     1", "GAP 0", "MINIMUM 0"}, "M", 1, 10, 1000, 0.05f},
  };
  for (const Case& c : cases) {
    auto run = ReadLines(c.lines);
    const RunContext& ctx = run.Ctx();
    EXPECT_EQ(ctx.UnitSystem, c.unit);
    EXPECT_FLOAT_EQ(ctx.OutputOption, c.output);
    EXPECT_FLOAT_EQ(ctx.MinSoilSpring, c.minSpring);
    EXPECT_FLOAT_EQ(ctx.RefillModulus, c.refillModulus);
    EXPECT_FLOAT_EQ(ctx.RefillGap, c.refillGap);
  }
}

TEST(ReadModel, AModelWithoutSoilGetsOneAndAWarning) {
  // With no SOIL line, the reader makes one soil, one layer and one section. It issues a single
  // combined warning rather than one per group.
  auto run = ReadLines({"PROJECT  no soil"});
  const RunContext& ctx = run.Ctx();
  EXPECT_EQ(ctx.Counts.SoilCount, 1);
  EXPECT_EQ(ctx.Counts.ProfileCount, 1);
  EXPECT_EQ(ctx.Counts.SectionCount, 1);
  EXPECT_EQ(CountLines(run.ListingLines(), " ***** WARNING IN SOIL, VWALL OR PROFILE DATA"), 1);
  EXPECT_EQ(ctx.MessageText, "\r\nSOIL, VWALL OR PROFILE DATA");
}

TEST(ReadModel, ABlankLineEndsAGroup) {
  // The blank line closes the SOIL group, so "2 B" and its values are not read as a soil.
  auto run = ReadLines({"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "", "     2 B", "1.9 1 0 30 3000 0 0 3000"});
  EXPECT_EQ(run.Ctx().Counts.SoilCount, 1);
  // Two entries: slot 0 and soil 1.
  EXPECT_EQ(run.Ctx().SoilProps.size(), 2u);
  EXPECT_FLOAT_EQ(run.Ctx().SoilProps[1].rt, 1.8f);
}

// A group keyword whose line holds no record (no number, or a number below
// 1) ends its group at once; the reader passes over the line and goes on
// with the rest of the model instead of taking the same line again.
TEST(ReadModel, AGroupKeywordWithoutARecordIsPassedOver) {
  // The cases cover a bare keyword, a record number of 0, and a negative record number.
  for (const char* keyword : {"SOIL", "SOIL 0 A", "PROFILE", "VWALL 0 10", "STRUT", "ANCHOR 0",
                              "SLAB", "WALL -1 3 8"}) {
    SCOPED_TRACE(keyword);
    // MINIMUM comes straight after the keyword line, which shows that the following line is read
    // as a new keyword and not swallowed.
    auto run = ReadLines({keyword, "MINIMUM 25", "SOIL 1 A", "1.8 1 0 30 3000 0 0 3000"});
    const RunContext& ctx = run.Ctx();
    EXPECT_FALSE(ctx.Refused);
    // The lines after the bare keyword are still read.
    EXPECT_FLOAT_EQ(ctx.MinSoilSpring, 25);
    ASSERT_GE(ctx.SoilProps.size(), 2u);
    EXPECT_FLOAT_EQ(ctx.SoilProps[1].rt, 1.8f);
    // The wall from kWall is still read after the passed-over line.
    EXPECT_FLOAT_EQ(ctx.WallSections[1].Depth, 20);
    EXPECT_EQ(InputLine.rfind("STEP", 0), 0u);
  }
}

TEST(ReadModel, NamesAreThirtyCharacters) {
  // Name is upper-cased and cut at 30 characters.
  auto run = ReadLines({"SOIL 1 A very long soil name that goes on and on", "1.8 1 0 30 3000 0 0 3000",
                        "     2 모래", "1.9 1 0 30 3000 0 0 3000"});
  EXPECT_EQ(run.Ctx().SoilProps[1].Name, "A VERY LONG SOIL NAME THAT GOE");
  // The two Hangul characters plus 28 spaces make 30, so the width is counted in characters, not
  // bytes.
  EXPECT_EQ(run.Ctx().SoilProps[2].Name, "모래" + std::string(28, ' '));
}

TEST(ReadModel, RefusesALayerFormSoilBeyondTheProfile) {
  // The profile has one layer, while layer-form soil 2 would set layer 2. The reader refuses it
  // instead of growing the table.
  auto run = RunDriver::FromLines({"PROFILE  1  5  1  1", "SOIL 1 A", "3 1.8 1 0 30 3000 0 0 0",
                                   "     2 B", "8 1.9 1 0 30 3000 0 0 0", kWall, "STEP 1 A", "END"});
  EXPECT_FALSE(run.Run(RunStage::ModelRead));
  EXPECT_TRUE(run.Ctx().Refused);
  // Slot 0 and the single profile layer; nothing is written past them.
  EXPECT_EQ(run.Ctx().ProfileLayers.size(), 2u);  // nothing written past the table
  const Lines listing = run.ListingLines();
  EXPECT_EQ(listing.back(),
            " ***** ERROR IN SOIL DATA : SOIL 2 DEFINES A PROFILE LAYER BEYOND THE 1 LAYERS OF THE PROFILE");
  // Exactly one message is logged, the error itself; a warning is not added beside it.
  ASSERT_EQ(run.MessageLog().size(), 1u);
}

}  // namespace
}  // namespace kadon
