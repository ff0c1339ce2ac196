// The step lines that name supports by number, read as the runner reads
// them, and their renumbering after a row command.
#include "main/model/stepreferences.h"

#include <gtest/gtest.h>

#include "main/model/designdata.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

// The model's only step, numbered `number`, of `lines`.
void OneStep(int number, const std::vector<std::string>& lines) {
  RecordCounts.steps = 1;
  StepData[1].number = static_cast<int16_t>(number);
  for (size_t j = 0; j < lines.size(); ++j) StepData[1].SetCommandLine(static_cast<int>(j) + 1, lines[j]);
  StepData[1].lineCount = static_cast<int>(lines.size());
}

// A table numbered 1, 2, 3 ... by places, numbered again by the places
// its rows take: newNumberOf[k] the new number of row k (0: deleted).
std::vector<StepReference> ChangedByPlace(SupportTable table, const std::vector<int>& newNumberOf) {
  RowRenumbering rows;
  for (size_t k = 1; k < newNumberOf.size(); ++k) rows.Add(static_cast<int>(k), newNumberOf[k]);
  return ChangedStepReferences(table, rows);
}

TEST(StepReferences, LinesAreReadAsTheRunnerReadsThem) {
  const struct {
    const char* line;
    SupportTable table;
    int number;
  } cases[] = {
      {"      CONSTRUCTION STRUT 2", SupportTable::Strut, 2},
      {"construction strut 2", SupportTable::Strut, 2},
      {"REMOVE STRUT,3", SupportTable::Strut, 3},
      {"\tREMOVE WALL 4", SupportTable::InnerWall, 4},
      {"CONS SLAB 1", SupportTable::Slab, 1},
      {"CONSTRUCTION ANCHORS 12", SupportTable::Anchor, 12},
      {"CONSTRUCTION STRUT 2.5", SupportTable::Strut, 2},  // half to even
      {"CONSTRUCTION STRUT 3.5", SupportTable::Strut, 4},
      {"CONSTRUCTION ANCHOR 1", SupportTable::Strut, 0},
      {"CONSTRUCTION STRUT", SupportTable::Strut, 0},
      {"CONSTRUCTION STRUT x", SupportTable::Strut, 0},
      {"EXCAVATION 2", SupportTable::Strut, 0},
      {"SLIP 1 5", SupportTable::Anchor, 1},
      {"slip,2,5", SupportTable::Anchor, 2},
      {"SLIP 1 5", SupportTable::Strut, 0},
      {"PROFILE CHANGE 2 1 1", SupportTable::Profile, 2},
      {"PROFILE 3 1", SupportTable::Profile, 3},
      {"VOID 2", SupportTable::Profile, 2},
      {"PROFILE CHANGE 2 4 3", SupportTable::Soil, 4},
      {"FILL 0 3 5 4", SupportTable::Soil, 3},
      {"FILL 0 0 5 4", SupportTable::Soil, 4},
      {"FILL 0 3.9 5 0", SupportTable::Soil, 3},  // cut, as the runner cuts
      {"EXCAVATION 2", SupportTable::Soil, 0},
      {"", SupportTable::Strut, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReferencedNumber(c.line, c.table), c.number) << c.line;
}

// PROFILE CHANGE n [bottom] retained [excavation]: with four numbers the
// bottom depth stands between the layer and the soils, and is no soil.
TEST(StepReferences, ProfileChangeNamesItsLayerAndItsSoils) {
  const struct {
    const char* line;
    std::vector<int> layer, soils;
  } cases[] = {
      {"PROFILE CHANGE 2 1 1", {2}, {3, 4}},
      {"PROFILE CHANGE 2 4 1 3", {2}, {4, 5}},
      {"PROFILE 2 4 1 3", {1}, {3, 4}},
      {"PROFILE CHANGE 2 3", {2}, {3}},
      {"PROFILE CHANGE 2 0 0", {2}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReferencedFields(c.line, SupportTable::Profile), c.layer) << c.line;
    EXPECT_EQ(ReferencedFields(c.line, SupportTable::Soil), c.soils) << c.line;
  }
  EXPECT_EQ(WithNumberInField("      PROFILE CHANGE 2 4 1 3", 5, 2), "      PROFILE CHANGE 2 4 1 2");
}

TEST(StepReferences, OnlyTheNumberOfTheLineChanges) {
  EXPECT_EQ(WithReferencedNumber("      CONSTRUCTION STRUT 2  ! second", 3),
            "      CONSTRUCTION STRUT 3  ! second");
  EXPECT_EQ(WithReferencedNumber("REMOVE STRUT,2.0", 10), "REMOVE STRUT,10");
}

// Three steps over struts 1..3; strut 2 is deleted, strut 3 becomes 2.
TEST(StepReferences, DeletedRecordsLinesGoAndTheOthersFollow) {
  RecordCounts = {};
  DeleteStepData();
  const std::vector<std::vector<std::string>> steps = {
      {"CONSTRUCTION STRUT 1", "EXCAVATION 5"},
      {"CONSTRUCTION STRUT 2", "CONSTRUCTION ANCHOR 2"},
      {"CONSTRUCTION STRUT 3", "REMOVE STRUT 2", "REMOVE STRUT 7"}};
  RecordCounts.steps = static_cast<int16_t>(steps.size());
  for (size_t s = 0; s < steps.size(); ++s) {
    StepRecord& r = StepData[s + 1];
    r.number = static_cast<int16_t>(s + 1);
    for (size_t j = 0; j < steps[s].size(); ++j) r.SetCommandLine(static_cast<int>(j) + 1, steps[s][j]);
    r.lineCount = static_cast<int16_t>(steps[s].size());
  }
  const std::vector<StepReference> changed = ChangedByPlace(SupportTable::Strut, {0, 1, 0, 2});
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[0].step, 2);
  EXPECT_EQ(changed[0].newNumber, 0);
  EXPECT_EQ(changed[1].text, "CONSTRUCTION STRUT 3");
  EXPECT_EQ(changed[1].newNumber, 2);
  EXPECT_EQ(changed[2].line, 2);
  RenumberStepReferences(changed);
  EXPECT_EQ(StepData[1].lineCount, 2);
  EXPECT_EQ(StepData[1].CommandLine(1), "CONSTRUCTION STRUT 1");
  // The deleted strut is built and removed nowhere; strut 3 is now 2.
  EXPECT_EQ(StepData[2].lineCount, 1);
  EXPECT_EQ(StepData[2].CommandLine(1), "CONSTRUCTION ANCHOR 2");
  EXPECT_EQ(StepData[3].lineCount, 2);
  EXPECT_EQ(StepData[3].CommandLine(1), "CONSTRUCTION STRUT 2");
  EXPECT_EQ(StepData[3].CommandLine(2), "REMOVE STRUT 7");  // never named a record
  DeleteStepData();
}

// A table the file numbered out of order and with gaps (soils 5, 1 and 3
// in that order; profile layers 2 and 1): a line follows the row it named
// by that row's number, and a number no row had is left alone. The design
// anchors' friction pairs with the profile's rows by their places.
TEST(StepReferences, RowsAreFollowedByTheirNumbersNotTheirPlaces) {
  RecordCounts = {};
  DeleteStepData();
  RecordCounts.profiles = 2;
  ProfileData[1] = {2, 15, 3, 5};
  ProfileData[2] = {1, 4, 5, 5};
  // FILL names soils 3 and 4: no soil is numbered 4.
  OneStep(1, {"PROFILE CHANGE 2 5 3", "FILL 0 3 2 4", "VOID 1"});
  // The soil at the second place (number 1, which no line names) deleted,
  // and 5 and 3 numbered anew: 5 -> 1, 3 -> 2.
  RowRenumbering soils;
  soils.Add(5, 1);
  soils.Add(1, 0);
  soils.Add(3, 2);
  std::vector<StepReference> changed = ChangedStepReferences(SupportTable::Soil, soils);
  ASSERT_EQ(changed.size(), 7u);
  EXPECT_EQ(changed[0].profileRow, 1);
  EXPECT_EQ(changed[0].oldNumber, 3);
  EXPECT_EQ(changed[0].newNumber, 2);
  EXPECT_FALSE(NamesDeletedRow(changed));
  RenumberStepReferences(changed);
  EXPECT_EQ(ProfileData[1].retainedSoil, 2);
  EXPECT_EQ(ProfileData[1].excavationSoil, 1);
  EXPECT_EQ(ProfileData[2].retainedSoil, 1);
  EXPECT_EQ(ProfileData[2].excavationSoil, 1);
  EXPECT_EQ(StepData[1].CommandLine(1), "PROFILE CHANGE 2 1 2");
  EXPECT_EQ(StepData[1].CommandLine(2), "FILL 0 2 2 4");
  // The layers numbered by their places: layer 2 (first) stays at place 1
  // and becomes 1, layer 1 becomes 2. Anchor 1's friction stays with the
  // rows' places, which did not change.
  RecordCounts.designAnchors = 1;
  DesignAnchor[1] = {};
  DesignAnchor[1].friction = {0, 7, 3};
  RowRenumbering layers;
  layers.Add(2, 1);
  layers.Add(1, 2);
  changed = ChangedStepReferences(SupportTable::Profile, layers);
  ASSERT_EQ(changed.size(), 2u);
  RenumberStepReferences(changed);
  EXPECT_EQ(StepData[1].CommandLine(1), "PROFILE CHANGE 1 1 2");
  EXPECT_EQ(StepData[1].CommandLine(3), "VOID 2");
  EXPECT_EQ(DesignAnchor[1].friction[1], 7.0f);
  EXPECT_EQ(DesignAnchor[1].friction[2], 3.0f);
  RecordCounts = {};
  DesignAnchor[1] = {};
  DeleteStepData();
}

// Slips follow their anchor, profile changes their layer, and the steps
// beyond the step table (kept as text) are walked like the others.
TEST(StepReferences, SlipsLayersAndKeptStepsFollow) {
  RecordCounts = {};
  DeleteStepData();
  RecordCounts.steps = 1;
  StepData[1].number = 1;
  StepData[1].SetCommandLine(1, "CONSTRUCTION ANCHOR 1 ");
  StepData[1].SetCommandLine(2, "SLIP 1 5 ");
  StepData[1].SetCommandLine(3, "PROFILE CHANGE 2 1 1 ");
  StepData[1].lineCount = 3;
  KeptStepLines = {"STEP 85 LATE", "      SLIP 2 5", "      REMOVE ANCHOR 1", "      VOID 1", ""};
  // Anchor inserted above both: 1 -> 2, 2 -> 3.
  std::vector<StepReference> changed = ChangedByPlace(SupportTable::Anchor, {0, 2, 3});
  ASSERT_EQ(changed.size(), 4u);
  EXPECT_EQ(changed[1].text, "SLIP 1 5 ");
  EXPECT_EQ(changed[2].kept, 1);
  EXPECT_EQ(changed[2].stepNumber, 85);
  RenumberStepReferences(changed);
  EXPECT_EQ(StepData[1].CommandLine(1), "CONSTRUCTION ANCHOR 2 ");
  EXPECT_EQ(StepData[1].CommandLine(2), "SLIP 2 5 ");
  EXPECT_EQ(KeptStepLines[1], "      SLIP 3 5");
  EXPECT_EQ(KeptStepLines[2], "      REMOVE ANCHOR 2");
  // Layer 1 deleted, layer 2 becomes 1: the VOID of the deleted layer goes.
  changed = ChangedByPlace(SupportTable::Profile, {0, 0, 1});
  ASSERT_EQ(changed.size(), 2u);
  RenumberStepReferences(changed);
  EXPECT_EQ(StepData[1].CommandLine(3), "PROFILE CHANGE 1 1 1 ");
  EXPECT_EQ(KeptStepLines, (std::vector<std::string>{"STEP 85 LATE", "      SLIP 3 5",
                                                     "      REMOVE ANCHOR 2", ""}));
  DeleteStepData();
  EXPECT_TRUE(KeptStepLines.empty());
}

// Soils are named by PROFILE rows, FILL and PROFILE CHANGE lines; a
// deleted soil's number is listed but never removed.
TEST(StepReferences, SoilsOfProfileRowsAndStepLines) {
  RecordCounts = {};
  DeleteStepData();
  RecordCounts.profiles = 2;
  ProfileData[1] = {1, 4, 1, 3};
  ProfileData[2] = {2, 16, 3, 2};
  OneStep(7, {"FILL 0 3 5 1 ", "PROFILE CHANGE 2 3 3 "});
  // Soil 2 of 3 deleted: 3 becomes 2.
  const std::vector<StepReference> changed = ChangedByPlace(SupportTable::Soil, {0, 1, 0, 2});
  ASSERT_EQ(changed.size(), 6u);
  EXPECT_EQ(changed[0].profileRow, 1);
  EXPECT_EQ(changed[2].profileRow, 2);
  EXPECT_EQ(changed[2].newNumber, 0);
  EXPECT_TRUE(NamesDeletedRow(changed));
  RenumberStepReferences(changed);
  EXPECT_EQ(ProfileData[1].excavationSoil, 2);
  EXPECT_EQ(ProfileData[2].retainedSoil, 2);
  EXPECT_EQ(ProfileData[2].excavationSoil, 2);  // the deleted soil's number stays
  EXPECT_EQ(StepData[1].lineCount, 2);
  EXPECT_EQ(StepData[1].CommandLine(1), "FILL 0 2 5 1 ");
  EXPECT_EQ(StepData[1].CommandLine(2), "PROFILE CHANGE 2 2 2 ");
  DeleteStepData();
}

// The design anchors' friction by profile layer follows the layers; a
// value of 0 is not listed, a deleted layer's value goes, and a place no
// value moves to holds 0.
TEST(StepReferences, DesignAnchorFrictionFollowsItsLayer) {
  RecordCounts = {};
  DeleteStepData();
  RecordCounts.profiles = 4;
  RecordCounts.designAnchors = 2;
  DesignAnchor[1] = {};
  DesignAnchor[2] = {};
  DesignAnchor[1].friction = {0, 5, 0.5f, 20, 7};
  DesignAnchor[2].friction = {0, 1, 0, 3, 0};
  // Layer 2 deleted, a layer inserted after layer 3: 1 2 3 4 -> 1 - 2 4.
  const std::vector<StepReference> changed = ChangedByPlace(SupportTable::Profile, {0, 1, 0, 2, 4});
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[0].designAnchor, 1);
  EXPECT_EQ(changed[0].oldNumber, 2);
  EXPECT_EQ(changed[0].newNumber, 0);
  EXPECT_EQ(changed[0].text, "ANTAU  1  5  2  .5  3  20  4  7");
  EXPECT_EQ(changed[1].oldNumber, 3);
  EXPECT_EQ(changed[1].newNumber, 2);
  EXPECT_EQ(changed[2].designAnchor, 2);
  EXPECT_EQ(changed[2].oldNumber, 3);
  RenumberStepReferences(changed);
  EXPECT_EQ(DesignAnchor[1].friction[1], 5.0f);
  EXPECT_EQ(DesignAnchor[1].friction[2], 20.0f);
  EXPECT_EQ(DesignAnchor[1].friction[3], 0.0f);
  EXPECT_EQ(DesignAnchor[1].friction[4], 7.0f);
  EXPECT_EQ(DesignAnchor[2].friction[1], 1.0f);
  EXPECT_EQ(DesignAnchor[2].friction[2], 3.0f);
  EXPECT_EQ(DesignAnchor[2].friction[3], 0.0f);
  // No table but the profile's moves them.
  EXPECT_TRUE(ChangedByPlace(SupportTable::Strut, {0, 2, 1}).empty());
  RecordCounts = {};
  DesignAnchor[1] = {};
  DesignAnchor[2] = {};
}

// A delete numbers the rows left 1, 2, 3 ... in the order of the numbers
// they had, whatever their places: every numbering of three and four rows
// (in order, out of order, with gaps, a number given twice), each row
// deleted in turn. The rows left keep the order of their numbers (two of
// one number keep their places' order), take the numbers 1 to n, and
// keep their places' order; a table numbered in order is numbered by its
// places.
TEST(StepReferences, ADeleteNumbersTheRowsLeftInTheOrderOfTheirNumbers) {
  const std::vector<std::vector<int>> numberings = {
      {1, 2, 3}, {2, 1, 3}, {3, 2, 1}, {1, 3, 5}, {5, 1, 3}, {3, 1, 5, 2}, {8, 7, 3, 1}, {2, 2, 1}, {1, 2, 3, 4},
  };
  for (const std::vector<int>& given : numberings) {
    std::vector<int> order = given;
    std::sort(order.begin(), order.end());
    const int n = static_cast<int>(given.size());
    for (int gone = 1; gone <= n; ++gone) {
      std::vector<int> numbers(1);
      numbers.insert(numbers.end(), given.begin(), given.end());
      std::vector<bool> deleted(static_cast<size_t>(n) + 1, false);
      deleted[static_cast<size_t>(gone)] = true;
      SCOPED_TRACE(::testing::PrintToString(given) + ", row " + std::to_string(gone) + " deleted");
      const RowRenumbering rows = RowsLeftInTheirNumbersOrder(numbers, deleted);
      ASSERT_EQ(rows.RowsBefore(), n);
      std::vector<int> after;
      for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(rows.numberBefore[static_cast<size_t>(k)], numbers[static_cast<size_t>(k)]);
        if (k == gone) {
          EXPECT_EQ(rows.numberAfter[static_cast<size_t>(k)], 0);
          EXPECT_EQ(rows.NewPlaceOf(k), 0);
          continue;
        }
        after.push_back(rows.numberAfter[static_cast<size_t>(k)]);
        EXPECT_EQ(rows.NewPlaceOf(k), k < gone ? k : k - 1);
        for (int j = 1; j <= n; ++j) {
          if (j == gone || j == k) continue;
          const bool before = numbers[static_cast<size_t>(j)] < numbers[static_cast<size_t>(k)] ||
                              (numbers[static_cast<size_t>(j)] == numbers[static_cast<size_t>(k)] && j < k);
          EXPECT_EQ(rows.numberAfter[static_cast<size_t>(j)] < rows.numberAfter[static_cast<size_t>(k)], before)
              << "rows " << j << " and " << k;
        }
      }
      std::vector<int> sorted = after;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < n - 1; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1);
      if (given == order && std::adjacent_find(order.begin(), order.end()) == order.end() && order[0] == 1 &&
          order.back() == n) {
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], static_cast<int>(i) + 1);
      }
    }
  }
  // Tables worked by hand, and deletes of several rows at once (the soil
  // list takes a multiple selection).
  const struct {
    std::vector<int> numbers;
    std::vector<int> gone;
    std::vector<int> after;
  } worked[] = {
      {{0, 2, 1, 3}, {3}, {0, 2, 1, 0}},  // the largest deleted: nothing changes
      {{0, 3, 1, 4}, {3}, {0, 2, 1, 0}},  // an added soil deleted again: 3 closes the gap
      {{0, 5, 1, 3}, {2}, {0, 2, 0, 1}},
      {{0, 2, 2, 1}, {3}, {0, 1, 2, 0}},
      {{0, 5, 1, 3, 2}, {2, 4}, {0, 2, 0, 1, 0}},
      {{0, 3, 1, 5, 2, 8, 7}, {1, 6}, {0, 0, 1, 3, 2, 4, 0}},
      {{0, 2, 1}, {1, 2}, {0, 0, 0}},
  };
  for (const auto& w : worked) {
    std::vector<bool> deleted(w.numbers.size(), false);
    for (const int gone : w.gone) deleted[static_cast<size_t>(gone)] = true;
    EXPECT_EQ(RowsLeftInTheirNumbersOrder(w.numbers, deleted).numberAfter, w.after)
        << ::testing::PrintToString(w.numbers);
  }
}

// Without a PROFILE group each soil seeds a layer numbered as the soil and
// standing at the soil's place. A soil deleted there: the step lines that
// name a layer follow its number, the design anchors' friction its place.
TEST(StepReferences, LayersTheSoilsSeedFollowTheirNumbersAndTheirPlaces) {
  RecordCounts = {};
  DeleteStepData();
  RecordCounts.profiles = 3;
  RecordCounts.designAnchors = 1;
  DesignAnchor[1] = {};
  DesignAnchor[1].friction = {0, 7, 8, 9};
  OneStep(2, {"VOID 5", "PROFILE CHANGE 3 3 3"});
  // Soils (and layers) 5, 1, 3 written so; 1 deleted: 3 -> 1, 5 -> 2, and
  // the third place becomes the second.
  const RowRenumbering layers = RowsLeftInTheirNumbersOrder({0, 5, 1, 3}, {false, false, true, false});
  const std::vector<StepReference> changed = ChangedStepReferences(SupportTable::Profile, layers);
  RenumberStepReferences(changed);
  EXPECT_EQ(StepData[1].CommandLine(1), "VOID 2");
  EXPECT_EQ(StepData[1].CommandLine(2), "PROFILE CHANGE 1 3 3");  // the soils are the soil table's to follow
  EXPECT_EQ(DesignAnchor[1].friction[1], 7.0f);
  EXPECT_EQ(DesignAnchor[1].friction[2], 9.0f);
  EXPECT_EQ(DesignAnchor[1].friction[3], 0.0f);
  RecordCounts = {};
  DesignAnchor[1] = {};
  DeleteStepData();
}

}  // namespace
}  // namespace kadon
