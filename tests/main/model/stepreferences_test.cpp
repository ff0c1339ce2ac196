// The step lines that name supports by number, read as the runner reads
// them, and their renumbering after a row command.
#include "main/model/stepreferences.h"

#include <gtest/gtest.h>

#include "main/model/modeldata.h"

namespace kadon {
namespace {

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
      {"SLIP 1 5", SupportTable::Anchor, 0},
      {"", SupportTable::Strut, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReferencedNumber(c.line, c.table), c.number) << c.line;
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
  const std::vector<StepReference> changed = ChangedStepReferences(SupportTable::Strut, {0, 1, 0, 2});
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

}  // namespace
}  // namespace kadon
