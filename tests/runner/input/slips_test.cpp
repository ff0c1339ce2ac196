// Slips of a hand-written model, each told once with its step or record,
// its file line, the field, its value and what the run took; and valid
// models that an engineer writes from the guide, told nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/runner/rundriver.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

// A strutted and anchored wall of 10 m in sand over a cohesive soil, with
// a slab at 7 m and an inner wall from 5 to 9 m; then the given steps.
Lines Model(const std::vector<Lines>& steps) {
  // Warning places are 1-based positions in this vector. Because StepPlace and ModelPlace search
  // the final model after any edit, inserting lines here or in an edit shifts the expected places
  // and the run's places together.
  Lines m = {"PROJECT    흙막이 연습 - slips",
             "",
             "SOIL   1   모래",
             "           1.8      1       0       30     2000        0         30     2000",
             "       2   점성토",
             "           1.9      .9      3       0      2500        0         0      2500",
             "",
             "PROFILE   1    4         1      1",
             "          2    20        2      2",
             "",
             "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64",
             "",
             "STRUT   1    1.5     .01198           20             3       30      0       0       0",
             "        2    4.5     .01198           20             3       0       0       0       0",
             "",
             "ANCHOR   1    3.0     .0004    30    10    2    20    0    0",
             "",
             "SLAB   1    7    .3    10    0",
             "",
             "WALL   1    5    9    .3    0",
             "",
             "Division    .5",
             "Output      1",
             ""};
  // The steps go after the model records. StepPlace depends on each of them starting with a line
  // that begins with STEP and on their body lines being indented six blanks.
  test::AppendSteps(m, steps);
  return m;
}

// "IN STEP s, LINE l : text" of the first line of step s that reads `text`.
std::string StepPlace(const Lines& model, int step, const std::string& text) {
  int current = 0;
  for (size_t i = 0; i < model.size(); ++i) {
    if (model[i].rfind("STEP", 0) == 0) ++current;
    // The body line must equal six blanks followed by the text exactly, so a different indent or a
    // trailing blank does not match. The first match inside step `step` wins.
    if (current == step && model[i] == "      " + text) {
      return "IN STEP " + std::to_string(step) + ", LINE " + std::to_string(i + 1) + " : " + text;
    }
  }
  // A text that the expected place can never equal, so a miswritten case fails on comparison and
  // does not crash.
  return "(no line " + text + ")";
}

// "LINE l : text" of the model line that reads `text` (blanks trimmed).
std::string ModelPlace(const Lines& model, const std::string& text) {
  // Model lines are compared whole, with no indent added or trimmed. A duplicate gives the place
  // of its first occurrence.
  for (size_t i = 0; i < model.size(); ++i) {
    if (model[i] == text) return "LINE " + std::to_string(i + 1) + " : " + text;
  }
  return "(no line " + text + ")";
}

// Runs the model once when constructed and keeps the driver, so a test can read the listing and
// the run context afterwards.
struct Told {
  RunDriver run;
  bool ok;
  // `run` is declared before `ok`, so it is built in the initializer list before the body runs
  // RunSteps and stores its result.
  explicit Told(const Lines& model) : run(RunDriver::FromLines(model)) { ok = run.RunSteps(); }
  // The listing's warning lines.
  Lines Warnings() const {
    Lines out;
    for (const std::string& l : run.ListingLines()) {
      // The prefix matches both the " ***** WARNING :" and the " ***** WARNING IN" listing forms.
      if (l.rfind(" ***** WARNING", 0) == 0) out.push_back(l);
    }
    return out;
  }
};

// Each slip: the model's steps (and an edit of its records), and the one
// warning it earns, whose "@" stands for the place of the slipped line.
TEST(Slips, EachIsToldOnceWithItsPlaceAndWhatWasTaken) {
  // A single expected warning per slip. `edit` changes the model records before the run, and
  // `step` 0 makes the place come from ModelPlace and not from StepPlace.
  struct Case {
    const char* name;
    std::vector<Lines> steps;
    int step;          // the step of the slipped line (0: a model line)
    const char* line;  // the slipped line as written
    const char* warning;
    std::function<void(Lines&)> edit = {};
  };
  // Each warning text carries one '@'. std::string::replace at find('@') would throw out_of_range
  // if the '@' were missing.
  const Case cases[] = {
      {"PECK1 without a coefficient",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "PECK1 0 0.25 0.25 0 0.5", "EXCAVATION 5"}},
       2,
       "PECK1 0 0.25 0.25 0 0.5",
       "WARNING : PECK1 WITHOUT A COEFFICIENT @ (COEFFICIENT = 0, TAKEN AS WRITTEN: THE DIAGRAM GIVES NO EARTH "
       "PRESSURE; PECK AND PECK2 TAKE 0.65 FOR 0, PECK1 DOES NOT)"},
      {"an inner wall built in ground not dug",
       {{"CONSTRUCTION WALL 1", "EXCAVATION 2"}},
       1,
       "CONSTRUCTION WALL 1",
       "WARNING : SUPPORT BELOW THE EXCAVATION LEVEL @ (INNER WALL 1 BOTTOM AT 9.00 M, THE STEP EXCAVATES TO 2.00 M; "
       "BUILT AS WRITTEN)"},
      {"an inner wall whose top is dug to, not its bottom",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 5", "CONSTRUCTION WALL 1"}},
       2,
       "CONSTRUCTION WALL 1",
       "WARNING : SUPPORT BELOW THE EXCAVATION LEVEL @ (INNER WALL 1 BOTTOM AT 9.00 M, THE STEP EXCAVATES TO 5.00 M; "
       "BUILT AS WRITTEN)"},
      {"a slab built after the fill over it",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 7.5"}, {"FILL 0 0 6 1", "CONSTRUCTION SLAB 1"}},
       3,
       "CONSTRUCTION SLAB 1",
       "WARNING : SUPPORT BELOW THE EXCAVATION LEVEL @ (SLAB 1 AT 7.00 M, THE STEP IS FILLED TO 6.00 M; "
       "BUILT AS WRITTEN)"},
      {"an earth table with a negative pressure after its first pair",
       {{"EXCAVATION 2", "EARTH PRESSURE 1 1 3 -2"}},
       1,
       "EARTH PRESSURE 1 1 3 -2",
       "WARNING : RANGE OF PARAMETER IN EARTH PRESSURE DATA @ (PAIR 3 M, -2 IS NEGATIVE, TAKEN OUT OF THE TABLE)"},
      {"a negative fill depth",
       {{"EXCAVATION 7"}, {"FILL 0 0 -6 2"}},
       2,
       "FILL 0 0 -6 2",
       "WARNING : RANGE OF PARAMETER FILL DATA @ (PASSIVE SIDE TOP = -6 M IS NEGATIVE, TAKEN AS 6.0 M)"},
      {"a negative excavation below the wall bottom",
       {{"EXCAVATION -12"}},
       1,
       "EXCAVATION -12",
       "WARNING : NEGATIVE EXCAVATION DEPTH @ (TAKEN AS 12.0 M, BELOW THE WALL BOTTOM AT 10.00 M)"},
      {"a negative excavation above the earlier level",
       {{"EXCAVATION 5"}, {"EXCAVATION -4"}},
       2,
       "EXCAVATION -4",
       "WARNING : NEGATIVE EXCAVATION DEPTH @ (TAKEN AS 4.0 M, ABOVE THE EARLIER LEVEL AT 5.00 M)"},
      {"an earth table going up",
       {{"EXCAVATION 2", "EARTH PRESSURE 0 0 5 3 4 6"}},
       1,
       "EARTH PRESSURE 0 0 5 3 4 6",
       "WARNING : RANGE OF PARAMETER IN EARTH PRESSURE DATA @ (DEPTH = 4 IS ABOVE THE POINT BEFORE IT AT 5, TAKEN "
       "AS WRITTEN)"},
      {"an earth table with a negative pressure",
       {{"EXCAVATION 2", "EARTH PRESSURE 0 -1 5 3"}},
       1,
       "EARTH PRESSURE 0 -1 5 3",
       "WARNING : RANGE OF PARAMETER IN EARTH PRESSURE DATA @ (PRESSURE = -1 AT 0 M IS NEGATIVE, TAKEN AS WRITTEN)"},
      {"an unknown bottom condition",
       {{"BOTTOM SOFT", "EXCAVATION 2"}},
       1,
       "BOTTOM SOFT",
       "WARNING : UNKNOWN BOTTOM CONDITION (FREE, HINGED OR FIXED) @ (THE TOE STAYS FREE)"},
      {"an output level beyond the levels",
       {{"OUTPUT 7", "EXCAVATION 2"}},
       1,
       "OUTPUT 7",
       "WARNING : RANGE OF PARAMETER OUTPUT DATA @ (LEVEL = 7 (0 TO 4), TAKEN AS WRITTEN)"},
      {"arching ratios beyond their shares",
       {{"EXCAVATION 2", "ARCHING 150 -5"}},
       1,
       "ARCHING 150 -5",
       "WARNING : RANGE OF PARAMETER ARCHING DATA @ (ACTIVE REDUCTION = 1.5 (0 TO 1), TAKEN AS WRITTEN; AND 1 "
       "MORE)"},
      {"a negative refill modulus",
       {{"EGAP -1", "EXCAVATION 2"}},
       1,
       "EGAP -1",
       "WARNING : RANGE OF PARAMETER EGAP DATA @ (MODULUS = -1 (0 OR MORE), TAKEN AS WRITTEN)"},
      {"a refill gap of 0",
       {{"GAP 0", "EXCAVATION 2"}},
       1,
       "GAP 0",
       "WARNING : RANGE OF PARAMETER GAP DATA @ (GAP = 0 (ABOVE 0), TAKEN AS .05 M, THE GAP IN FORCE)"},
      {"a negative surcharge",
       {{"SURCHARGE -1 0", "EXCAVATION 2"}},
       1,
       "SURCHARGE -1 0",
       "WARNING : RANGE OF PARAMETER IN SURCHARGE LOAD DATA @ (ACTIVE SIDE = -1 (0 TO 100), TAKEN AS WRITTEN)"},
      {"a point line with a comma",
       {{"EXCAVATION 2"}},
       0,
       "POINT MINUS 2,5",
       "WARNING : COMMA BETWEEN DIGITS IN POINT, @ (2,5 IS READ AS THE DEPTHS 2 AND 5 M, WHOSE NODES ARE REMOVED; A "
       "DECIMAL POINT IS WRITTEN AS .)",
       [](Lines& m) { m.insert(std::find(m.begin(), m.end(), "Output      1") + 1, "POINT MINUS 2,5"); }},
      {"an output level of the model beyond the levels",
       {{"EXCAVATION 2"}},
       0,
       "OUTPUT 7",
       "WARNING : RANGE OF PARAMETER OUTPUT DATA, @ (LEVEL = 7 (0 TO 4), TAKEN AS WRITTEN)",
       [](Lines& m) { *std::find(m.begin(), m.end(), "Output      1") = "OUTPUT 7"; }},
  };
  // The model is built fresh for each case, so no edit carries over into the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines model = Model(c.steps);
    if (c.edit) c.edit(model);
    std::string warning = c.warning;
    // Example: the PECK1 case gets "IN STEP 2, LINE n : PECK1 0 0.25 0.25 0 0.5", where n is the
    // 1-based line of the PECK1 body line in the second step.
    warning.replace(warning.find('@'), 1, c.step == 0 ? ModelPlace(model, c.line) : StepPlace(model, c.step, c.line));
    Told told(model);
    // An ASSERT inside the loop ends the whole test, so the cases after a failing run are not
    // checked.
    ASSERT_TRUE(told.ok);
    // The listing line is the warning text behind " ***** ". A second warning line, or a duplicate
    // of this one, fails the comparison.
    EXPECT_EQ(told.Warnings(), Lines{" ***** " + warning});
    // The summary box counts it once and carries its text.
    EXPECT_EQ(told.run.Ctx().Warnings.size(), 1u) << ::testing::PrintToString(told.run.Ctx().Warnings);
    // The run's message text has to contain the full warning with its place, not just count it.
    EXPECT_NE(told.run.Ctx().MessageText.find(warning), std::string::npos) << told.run.Ctx().MessageText;
  }
}

// MINIMUM ACTIVE keeps its own listing line; its summary entry is a
// warning as every other.
TEST(Slips, MinimumActiveOutOfRangeIsAWarningInTheSummary) {
  // 12 is outside the stated range of -10 to 10, and the run goes on.
  const Lines model = Model({{"MINIMUM ACTIVE 12", "EXCAVATION 2"}});
  Told told(model);
  ASSERT_TRUE(told.ok);
  const std::string text =
      "RANGE OF PARAMETER IN MINIMUM ACTIVE DATA " + StepPlace(model, 1, "MINIMUM ACTIVE 12") +
      " (FACTOR = 12 (-10 TO 10), TAKEN AS WRITTEN)";
  // The listing form has two blanks after "WARNING IN", while the summary entry starts with
  // "WARNING : ". The two texts are otherwise the same.
  EXPECT_EQ(told.Warnings(), Lines{" ***** WARNING IN  " + text});
  EXPECT_EQ(told.run.Ctx().Warnings, Lines{"WARNING : " + text});
}

// A layer that is not in the profile ends the run; the refusal names the
// step and the line.
TEST(Slips, ALayerNotInTheProfileIsRefusedNamingItsLine) {
  // Bad layer and bad soil numbers, each with the range the run expects, for the profile of two
  // layers and the two soils.
  struct Case {
    const char* line;
    const char* refusal;
  } const cases[] = {
      {"PROFILE CHANGE 9 1 1", "PROFILE DATA @ : LAYER 9 IS NOT A LAYER OF THE PROFILE (1 TO 2)"},
      {"VOID 9", "VOID DATA @ : LAYER 9 IS NOT A LAYER OF THE PROFILE (1 TO 2)"},
      {"PROFILE CHANGE 1 5 5", "PROFILE DATA @ : SOIL 5 IS NOT A SOIL OF THE MODEL (1 TO 2)"},
      {"PROFILE CHANGE 1 1 3", "PROFILE DATA @ : SOIL 3 IS NOT A SOIL OF THE MODEL (1 TO 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line sits in step 2, after a first step that digs to 2 m.
    const Lines model = Model({{"EXCAVATION 2"}, {c.line}});
    std::string refusal = c.refusal;
    refusal.replace(refusal.find('@'), 1, StepPlace(model, 2, c.line));
    Told told(model);
    // A refusal ends the run, so RunSteps reports failure.
    EXPECT_FALSE(told.ok);
    // The refusal text must name the step and the file line, found through StepPlace.
    EXPECT_NE(told.run.Ctx().MessageText.find(refusal), std::string::npos) << told.run.Ctx().MessageText;
    // The refusal alone: no older line of the profile's form beside it.
    EXPECT_EQ(told.run.ListingBytes().find("Leagal"), std::string::npos);
    // A refusal is not also counted as a warning.
    EXPECT_EQ(told.run.Ctx().Warnings, Lines{});
  }
}

// Valid models written from the guide: nothing to tell.
TEST(Slips, ValidModelsAreToldNothing) {
  struct Case {
    const char* name;
    std::vector<Lines> steps;
    std::function<void(Lines&)> edit = {};
  };
  // On a missing line, ASSERT_NE records the failure and returns from the lambda before anything
  // is written through end().
  const auto replace = [](Lines& m, const std::string& from, const std::string& to) {
    const auto at = std::find(m.begin(), m.end(), from);
    ASSERT_NE(at, m.end()) << from;
    *at = to;
  };
  // Each of these models has to run with no warning line in the listing and no summary entry.
  const Case cases[] = {
      {"the model as it stands",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 5"}, {"CONSTRUCTION STRUT 2", "EXCAVATION 7"}}},
      {"a slab at the bottom, the pit filled over it in the same step",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 7"}, {"CONSTRUCTION SLAB 1", "FILL 0 0 6 1"}}},
      {"an inner wall cast in the pit, standing on the level",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "EXCAVATION 5", "CONSTRUCTION WALL 1"}},
       [&](Lines& m) { replace(m, "WALL   1    5    9    .3    0", "WALL   1    2    5    .3    0"); }},
      {"a strut built before its step digs below it", {{"CONSTRUCTION STRUT 2", "EXCAVATION 5"}}},
      {"a Peck diagram with its coefficient",
       {{"EXCAVATION 2"}, {"CONSTRUCTION STRUT 1", "PECK1 0.2 0.25 0.25 0 0.5", "EXCAVATION 5"}}},
      {"two soil groups",
       {{"EXCAVATION 2"}},
       [&](Lines& m) {
         // Turns the continuation row of soil 2 into a SOIL record of its own, with a blank line
         // before it.
         const auto second = std::find(m.begin(), m.end(), "       2   점성토");
         ASSERT_NE(second, m.end());
         *second = "SOIL   2   점성토";
         // The iterator is written through before the insert, because the insert may leave it
         // invalid.
         m.insert(second, "");
       }},
      {"a strut row of blanks, then commas",
       {{"EXCAVATION 2"}},
       [&](Lines& m) {
         // The row is the same, but its last four fields are separated by commas instead of
         // blanks.
         replace(m, "STRUT   1    1.5     .01198           20             3       30      0       0       0",
                 "STRUT   1    1.5     .01198           20             3       30,0,0,0");
       }},
      {"a surcharge of 150 kN/m2 in SI units",
       {{"SURCHARGE 150 0", "EXCAVATION 2"}},
       [&](Lines& m) {
         // Inserted as the second line, just after the project title. The soil rows are scaled to
         // SI units, for example a unit weight of 1.8 becomes 18 and a modulus of 2000 becomes
         // 20000, so the model stays the same in the new units.
         m.insert(m.begin() + 1, "UNIT S");
         replace(m, "           1.8      1       0       30     2000        0         30     2000",
                 "           18      10       0       30     20000        0         30     20000");
         // The cohesion is scaled by ten along with the rest of the row: 3 becomes 30.
         replace(m, "           1.9      .9      3       0      2500        0         0      2500",
                 "           19      9      30       0      25000        0         0      25000");
       }},
      {"a refill of the model section", {{"EXCAVATION 2"}}, [&](Lines& m) {
         // GAP goes just after the Output record, and EGAP goes just after that GAP. The second
         // find locates the line that was just inserted.
         m.insert(std::find(m.begin(), m.end(), "Output      1") + 1, "GAP 0.1");
         m.insert(std::find(m.begin(), m.end(), "GAP 0.1") + 1, "EGAP 2000");
       }},
  };
  // Every valid case runs its own copy of the base model, built from its steps and then edited.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines model = Model(c.steps);
    if (c.edit) c.edit(model);
    Told told(model);
    ASSERT_TRUE(told.ok);
    EXPECT_EQ(told.Warnings(), Lines{});
    EXPECT_EQ(told.run.Ctx().Warnings, Lines{});
  }
}

// A record number given twice: the later record replaces the earlier, whose
// depth gets no node of its own; the nodes are those of the model written
// with the later record alone.
TEST(Slips, AReplacedRecordLeavesNoNodeOfItsOwn) {
  // It starts with blanks, so it is a continuation row of the STRUT record, and its keyword below
  // comes out empty.
  const std::string strut2 = "        2    4.5     .01198           20             3       0       0       0       0";
  struct Case {
    const char* name;
    // The model line that the test overwrites with `replaced`.
    std::string line;      // the model's line that the replaced record takes
    std::string replaced;  // the record put before the later one
    std::string later;
  } const cases[] = {
      {"a strut", strut2, strut2, "        2    6.6     .01198           20             3       0       0       0       0"},
      {"an inner wall", "WALL   1    5    9    .3    0", "WALL   1    5.7    9    .3    0",
       "       1    5.3    8.7    .3    0"},
      {"a profile layer", "PROFILE   1    4         1      1", "PROFILE   1    3.7       1      1",
       "          1    3.3       1      1"},
      // The wall ends at the later section's depth, 9.3 m, not at 10 m.
      {"a wall section", "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64",
       "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64",
       "        1    9.3      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64"},
  };
  // `twice` has the replaced record followed by the later one. `once` has the later record alone,
  // in the earlier record's place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines twice = Model({{"EXCAVATION 2"}});
    Lines once = twice;
    const auto at = std::find(twice.begin(), twice.end(), c.line);
    ASSERT_NE(at, twice.end());
    *at = c.replaced;
    // `at` is still valid before the insert, so the later record lands directly after the replaced
    // one.
    twice.insert(at + 1, c.later);
    // Written once: the later record in the place of the earlier.
    std::string later = c.later;
    // The keyword is the text before the first blank: "WALL", "PROFILE" or "VWALL". For the strut
    // row, find returns 0 and the keyword is empty.
    const std::string keyword = c.replaced.substr(0, c.replaced.find(' '));
    // Example: "WALL" plus the later row with its first four blanks dropped gives "WALL   1    5.3
    // 8.7    .3    0", which keeps the base model's column spacing. An empty keyword leaves the
    // row unchanged.
    later = keyword + later.substr(keyword.size());
    *std::find(once.begin(), once.end(), c.line) = later;
    // depths[0] is filled from `twice` and depths[1] from `once`, in the order of the loop.
    std::vector<float> depths[2];
    int k = 0;
    for (const Lines* m : {&twice, &once}) {
      RunDriver run = RunDriver::FromLines(*m);
      ASSERT_TRUE(run.Run());
      // The nodes are read from index 1 to NodeCount, and entry 0 of WallNodes is not used.
      for (int i = 1; i <= run.Ctx().Counts.NodeCount; ++i) {
        depths[k].push_back(run.Ctx().WallNodes[static_cast<size_t>(i)].Depth);
      }
      ++k;
    }
    // Any node left at the replaced record's depth adds an entry, or moves one, so the two lists
    // differ.
    EXPECT_EQ(depths[0], depths[1]);
  }
}

}  // namespace
}  // namespace kadon
