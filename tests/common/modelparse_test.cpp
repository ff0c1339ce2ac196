// The one parse of the analysis input file: what every line is, whatever
// its layout or spelling.
#include "common/modelparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadon {
namespace {

// An anchored wall in two clays, written as a user might: groups given
// twice, the unit line after the supports, tabs and short spellings.
const std::vector<std::string> kModel = {
    "PROJECT    흙막이 검토 (two clays)",  // 0
    "SOIL   1   soft clay",                 // 1
    "           1.8  0.8  2  0  1500",      // 2
    "",                                     // 3
    "SOIL   2   stiff clay",                // 4
    "           1.9  0.9  5  0  3000",      // 5
    "       3   sand",                      // 6
    "           1.9  1.0  0  33  4000",     // 7
    "PROFILE 1 4 1 1",                      // 8
    "        2 20 2 2",                     // 9
    "ANCHOR 1 1.5 .0004 30 8 2 30 .1 0",    // 10
    "\tUNIT S",                             // 11
    "Division 0",                           // 12
    "' a comment",                          // 13
    "END",                                  // 14: no end before the steps
    "\tSTEP  1  cut to 2 m",                // 15
    "      EXC 2",                          // 16
    "      DIVISION 2",                     // 17: a model record in a step
    "      Point Minus 4.5",                // 18
    "STEP  2  profile change",              // 19
    "      PROF 1 2 2",                     // 20
    "      EARTH PRESSURE 0 0 5 3",         // 21
    "      8 4",                            // 22
    "      hello",                          // 23
    "DESIGN",                               // 24
    "",                                     // 25
    "DSTRUT     5",                         // 26
    "STSIZE    H-300x300x10x15     .000204",  // 27
    "      CONSTRUCTION ANCHOR 1",          // 28: after the block, in step 2
    "Division 3",                           // 29: a model record after the block
    "  STEP 3  last",                       // 30
    "      PROFILE CHANGE 1 1 1",           // 31
    "\tEND",                                // 32
    "Division 9",                           // 33
    "STEP 4 parked",                        // 34
};

TEST(ModelParse, EveryLineIsWhatEveryReaderTakesItFor) {
  const ModelFileParse p = ParseModelLines(kModel);
  using K = LineKind;
  const K expected[] = {K::Record,      K::Record,    K::RecordRow, K::Blank,      K::Record,  K::RecordRow,
                        K::RecordRow,   K::RecordRow, K::Record,    K::RecordRow,  K::Record,  K::Record,
                        K::Record,      K::Unknown,   K::Unknown,   K::StepHead,   K::Command, K::ModelInStep,
                        K::ModelInStep, K::StepHead,  K::Command,   K::Command,    K::CommandRow, K::Unknown,
                        K::Design,      K::Design,    K::Design,    K::Design,     K::Command, K::ModelInStep,
                        K::StepHead,    K::Command,   K::End,       K::Tail,       K::Tail};
  ASSERT_EQ(p.Lines.size(), std::size(expected));
  for (size_t i = 0; i < p.Lines.size(); ++i) {
    EXPECT_EQ(static_cast<int>(p.Lines[i].Kind), static_cast<int>(expected[i])) << "line " << i << ": " << kModel[i];
  }
  // Three steps, the first after a tab; the end line after a tab too.
  EXPECT_EQ(p.StepHeads, (std::vector<int>{15, 19, 30}));
  EXPECT_EQ(p.SectionEnd, 32);
  EXPECT_TRUE(p.HasEndLine);
  // The unit line holds wherever it stands in the model section.
  EXPECT_EQ(p.UnitSystem, 'S');
  // The soils in two groups are two records; the second holds two soils.
  ASSERT_GE(p.Records.size(), 3u);
  EXPECT_EQ(p.Records[1].Model(), ModelRecord::Soil);
  EXPECT_EQ(p.Records[1].Count, 2);
  EXPECT_EQ(p.Records[2].Model(), ModelRecord::Soil);
  EXPECT_EQ(p.Records[2].Count, 4);
  // Every spelling of a profile change inside a step is one.
  EXPECT_EQ(p.Records[static_cast<size_t>(p.Lines[20].Record)].Command(), StepCommand::ProfileChange);
  EXPECT_EQ(p.Records[static_cast<size_t>(p.Lines[31].Record)].Command(), StepCommand::ProfileChange);
  // The command after the design block is one of step 2's; the model
  // records inside steps are told, not read.
  EXPECT_EQ(p.Lines[28].Step, 2);
  EXPECT_TRUE(p.Records[static_cast<size_t>(p.Lines[17].Record)].Told);
  EXPECT_TRUE(p.Records[static_cast<size_t>(p.Lines[29].Record)].Told);
  EXPECT_FALSE(p.Records[static_cast<size_t>(p.Lines[12].Record)].Told);
}

// The cases of one line that decide a whole reading.
TEST(ModelParse, OneLineCases) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int steps;
    char unit;
    bool endLine;
  };
  const Case cases[] = {
      {"no unit line", {"SOIL 1 a", "1.8 1 0 30 2000", "STEP 1", "EXC 1", "END"}, 1, 'M', true},
      {"UNIT S after the steps is no unit line", {"STEP 1", "EXC 1", "UNIT S", "END"}, 1, 'M', true},
      {"unit of a line with blanks and a tab", {"  \t unit   si", "STEP 1", "END"}, 1, 'S', true},
      {"a tab before the last STEP", {"STEP 1", "EXC 1", "\tSTEP 2", "EXC 2", "END"}, 2, 'M', true},
      {"steps to the end of the file", {"STEP 1", "EXC 1"}, 1, 'M', false},
      {"DEG ends the steps, END after it", {"STEP 1", "DEG", "STEP 2", "END"}, 1, 'M', true},
      // An END of the model section ends nothing and closes nothing.
      {"no STEP line", {"SOIL 1 a", "END"}, 0, 'M', false},
      {"DEG ends the steps, no END after it", {"STEP 1", "EXC 1", "DEG"}, 1, 'M', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ModelFileParse p = ParseModelLines(c.lines);
    EXPECT_EQ(static_cast<int>(p.StepHeads.size()), c.steps);
    EXPECT_EQ(p.UnitSystem, c.unit);
    EXPECT_EQ(p.HasEndLine, c.endLine);
  }
}

// A table's rows go on while a line begins with a record number of 1 or
// more; a keyword line without a record holds no rows.
TEST(ModelParse, GroupRows) {
  const ModelFileParse p = ParseModelLines({"STRUT 1 2 .01 10 3", "\t2 4 .01 10 3", "0 6 .01 10 3", "STRUT",
                                           "3 6 .01 10 3", "STEP 1", "END"});
  ASSERT_GE(p.Records.size(), 2u);
  EXPECT_EQ(p.Records[0].Count, 2);
  EXPECT_EQ(p.Lines[2].Kind, LineKind::Unknown);
  EXPECT_EQ(p.Records[1].Count, 1);
  // A row after the line that ended its table is read by no table.
  EXPECT_EQ(p.Lines[4].Kind, LineKind::StrayRow);
  EXPECT_EQ(p.Lines[4].Record, 1);
}

// The words after a keyword that select a line's meaning: every spelling
// from the letters the rule counts up to the whole word means the word, in
// any case, after blanks or tabs, with blanks, tabs or commas between the
// fields; a shorter or another word is unknown; a number in its place is
// none, and the values then begin at field 2.
TEST(WordsOfLine, EverySpellingOfAWordMeansIt) {
  struct Rule {
    const char* keyword;
    const char* word;  // in full
    size_t letters;    // the letters that count
    LineWord means;
    bool numberIsNone;  // a number in the word's place: none (values at 2)
  };
  const Rule rules[] = {
      {"POINT", "PLUS", 3, LineWord::Plus, false},      {"Point", "MINUS", 3, LineWord::Minus, false},
      {"PROFILE", "CHANGE", 1, LineWord::Change, true}, {"PRO", "CHANGE", 1, LineWord::Change, true},
      {"CONSTRUCTION", "STRUT", 3, LineWord::Strut, false}, {"CON", "ANCHOR", 3, LineWord::Anchor, false},
      {"REMOVE", "SLAB", 3, LineWord::Slab, false},     {"REM", "WALL", 3, LineWord::Wall, false},
      {"MINIMUM", "ACTIVE", 3, LineWord::Active, true}, {"EARTH", "PRESSURE", 1, LineWord::Pressure, true},
      {"WATER", "PRESSURE", 3, LineWord::Pressure, true}, {"BOTTOM", "HINGED", 2, LineWord::Hinged, false},
      {"BOTTOM", "FIXED", 2, LineWord::Fixed, false},   {"BOTTOM", "FREE", 2, LineWord::Free, false},
  };
  const char* const gaps[] = {" ", "   ", "\t", " ,", ","};
  for (const Rule& r : rules) {
    const std::string word = r.word;
    for (size_t n = 1; n <= word.size(); ++n) {
      for (const char* gap : gaps) {
        for (const bool lower : {false, true}) {
          std::string w = word.substr(0, n);
          if (lower) {
            for (char& c : w) c = static_cast<char>(c - 'A' + 'a');
          }
          const std::string line = std::string(lower ? "\t " : "  ") + r.keyword + gap + w + gap + "2 4.5";
          SCOPED_TRACE(line);
          const LineWords got = WordsOfLine(line);
          EXPECT_EQ(got.Word, n >= r.letters ? r.means : LineWord::Unknown);
          EXPECT_EQ(got.Values, 3);
        }
      }
    }
    const LineWords number = WordsOfLine(std::string(r.keyword) + " 2 4.5");
    EXPECT_EQ(number.Word, r.numberIsNone ? LineWord::None : LineWord::Unknown) << r.keyword;
    EXPECT_EQ(number.Values, r.numberIsNone ? 2 : 3) << r.keyword;
  }
  // Another word where a rule looks for one.
  for (const char* line : {"POINT PLS 3", "PROFILE X 1 2", "CONSTRUCTION PILE 1", "MINIMUM ACIVE .3",
                           "WATER PR 0 3 12 6", "BOTTOM PIN", "Point"}) {
    EXPECT_EQ(WordsOfLine(line).Word, LineWord::Unknown) << line;
  }
  // The digit that ends the keyword: another diagram or load.
  const struct {
    const char* line;
    LineWord means;
  } variants[] = {{"PECK .65 .25 .25", LineWord::None}, {"PECK,.65", LineWord::None},
                  {"PEC .65", LineWord::Unknown},       {"PECK", LineWord::Unknown},
                  {"peck1 .2", LineWord::Variant1},     {"PECK2 .65", LineWord::Variant2},
                  {"LOAD 1 2", LineWord::None},         {"\tLoad2 1 2", LineWord::Variant2},
                  {"UNIT S", LineWord::Si},             {"unit si", LineWord::Si},
                  {"UNIT METRIC", LineWord::Metric},    {"UNIT", LineWord::Metric},
                  {"EXCAVATION 2", LineWord::None},     {"PROJECT CHANGE", LineWord::None},
                  // Any word stands before an earth table's pairs.
                  {"EARTH PR 0 0 5 3", LineWord::Pressure}, {"EARTH TABLE 0 1", LineWord::Pressure}};
  for (const auto& v : variants) EXPECT_EQ(WordsOfLine(v.line).Word, v.means) << v.line;
  // A profile change outside a step is one by the same rule.
  EXPECT_TRUE(IsProfileChange("  prof ch 2 1 1"));
  EXPECT_FALSE(IsProfileChange("PROFILE 2 9 1 1"));
}

}  // namespace
}  // namespace kadon
