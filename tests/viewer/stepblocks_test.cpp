// The block split of the graphic result file, the cut of the bound and the
// one-step file, on t1 and its variants.
#include "viewer/stepblocks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/viewer/viewertest.h"
#include "viewer/graphicresult.h"

namespace kadon {
namespace {

using test::Crlf;
using test::ReadBytes;
using test::ReplaceOnce;
using test::ScratchDir;
using test::T1BlockBody;
using test::T1ModelPart;
using test::ViewerFixture;
using test::WriteBytes;

// Splits `kd2` written to a scratch file.
struct Split {
  explicit Split(const std::string& kd2, int bound) {
    WriteBytes(path, kd2);
    ok = SplitStepBlocks(path, bound, blocks, failure);
  }
  // The one-step file of block k, as written to disk.
  std::string OneStepFile(int k) {
    std::string writeFailure;
    EXPECT_TRUE(WriteOneStepFile(dir / "t.kdx2", blocks.StepChunks.at(k), writeFailure))
        << writeFailure;
    return ReadBytes(dir / "t.kdx2");
  }
  ScratchDir dir;
  std::string path = dir / "t.kd2";
  StepBlocks blocks;
  std::string failure;
  bool ok = false;
};

// t1 with blocks 1 to n, each a copy of t1's block under its own number.
std::string StepsFile(std::initializer_list<const char*> heads) {
  std::string kd2 = T1ModelPart();
  for (const char* head : heads) kd2 += std::string(head) + "\r\n" + T1BlockBody();
  return kd2 + "STEP   -1000\r\n";
}

TEST(StepBlocks, OneBlockAndItsOneStepFile) {
  const std::string kd2 = ViewerFixture("t1.kd2");
  Split s(kd2, 2);  // 1 step + 1 strut
  ASSERT_TRUE(s.ok) << s.failure;
  EXPECT_EQ(s.blocks.StepBound, 1);
  EXPECT_EQ(s.blocks.HeadNumbers.at(1), 1);

  const size_t after = kd2.find("STEP   1 ") + 4;
  const std::string slice = kd2.substr(after, kd2.find("STEP   -1000") - after);
  const std::string file = s.OneStepFile(1);
  EXPECT_EQ(file, "STEP" + slice + "\r\n");
  EXPECT_TRUE(file.starts_with("STEP   1 \r\nCUT TO 3M\r\n"));
  EXPECT_TRUE(file.ends_with("   3    .005\r\n\r\n\r\n"));
}

TEST(StepBlocks, CutLowersTheBoundToTheBlocksBeforeTheEndLine) {
  Split s(StepsFile({"STEP   1 ", "STEP   2 ", "STEP   3 "}), 5);  // 3 steps + 2 struts
  ASSERT_TRUE(s.ok) << s.failure;
  EXPECT_EQ(s.blocks.StepBound, 3);
  EXPECT_TRUE(s.OneStepFile(3).starts_with("STEP   3 \r\nCUT TO 3M\r\n"));

  // A bound below the blocks present keeps the bound.
  Split low(StepsFile({"STEP   1 ", "STEP   2 ", "STEP   3 "}), 2);
  EXPECT_EQ(low.blocks.StepBound, 2);
}

TEST(StepBlocks, BlockOfInitialStrutLoadsComesFirstWithItsNegatedNumber) {
  Split s(StepsFile({"STEP   1 ", "STEP  -2 ", "STEP   2 "}), 5);
  ASSERT_TRUE(s.ok) << s.failure;
  ASSERT_EQ(s.blocks.StepBound, 3);
  EXPECT_EQ(s.blocks.HeadNumbers.at(2), -2);
  EXPECT_TRUE(s.OneStepFile(2).starts_with("STEP  -2 \r\nCUT TO 3M\r\n"));

  ViewerRecords records;
  std::string failure;
  ASSERT_TRUE(ReadGraphicModel(s.path, records, failure)) << failure;
  ASSERT_TRUE(ReadOneStepFile(s.dir / "t.kdx2", records, failure)) << failure;
  EXPECT_EQ(records.StepNumber, -2);
}

// A file whose lines end in LF alone, in CR alone, or in a mix (a file
// passed through other tools) is cut into the same blocks, each keeping its
// own line ends; a CR as the file's last byte ends the last line.
TEST(StepBlocks, LineEndsOfEveryKindCutAlike) {
  const std::string crlf = StepsFile({"STEP   1 ", "STEP  -2 ", "STEP   2 "});
  auto ends = [&crlf](const std::string& with) {
    std::string out;
    for (size_t i = 0; i < crlf.size(); ++i) {
      if (crlf.compare(i, 2, "\r\n") == 0) {
        out += with;
        ++i;
      } else {
        out += crlf[i];
      }
    }
    return out;
  };
  std::string mixed = ends("\n");
  mixed.replace(mixed.find("\nSTEP  -2 \n"), 11, "\rSTEP  -2 \r\n");
  const std::string cases[] = {ends("\n"), ends("\r"), mixed, crlf.substr(0, crlf.size() - 1)};
  Split reference(crlf, 5);
  ASSERT_TRUE(reference.ok) << reference.failure;
  for (const std::string& kd2 : cases) {
    Split s(kd2, 5);
    ASSERT_TRUE(s.ok) << s.failure;
    ASSERT_EQ(s.blocks.StepBound, 3);
    EXPECT_EQ(s.blocks.HeadNumbers, reference.blocks.HeadNumbers);
    std::string joined;
    for (std::string_view chunk : s.blocks.StepChunks) joined.append("STEP").append(chunk);
    // The blocks are the file's bytes from the first head word on.
    EXPECT_EQ(joined.substr(4), kd2.substr(kd2.find("STEP   1 "), joined.size() - 4));
  }
}

// A title, step name or message holding STEP changes neither the blocks nor
// the one-step files (apart from the changed text itself).
struct StepWordCase {
  const char* name;
  const char* from;
  const char* to;
};

class StepWordInText : public ::testing::TestWithParam<StepWordCase> {};

TEST_P(StepWordInText, SameBlocks) {
  const StepWordCase& c = GetParam();
  const std::string plain = StepsFile({"STEP   1 ", "STEP   2 "});
  const std::string changed = [&] {
    // The change goes into block 1 only (or the title).
    const size_t second = plain.find("STEP   2 ");
    return ReplaceOnce(plain.substr(0, second), c.from, c.to) + plain.substr(second);
  }();
  Split p(plain, 5);
  Split v(changed, 5);
  ASSERT_TRUE(v.ok) << v.failure;
  ASSERT_EQ(v.blocks.StepBound, 2);
  EXPECT_EQ(v.blocks.HeadNumbers.at(1), 1);
  EXPECT_EQ(v.blocks.HeadNumbers.at(2), 2);
  const std::string expected1 = std::string(c.from) == "TEST WALL\r\n"
                                    ? p.OneStepFile(1)
                                    : ReplaceOnce(p.OneStepFile(1), c.from, c.to);
  EXPECT_EQ(v.OneStepFile(1), expected1);
  EXPECT_EQ(v.OneStepFile(2), p.OneStepFile(2));
  // The model section reads the same, whatever its title (only the lines
  // before the blocks are read for it unless a title reads as a head line).
  ViewerRecords plainModel, changedModel;
  std::string failure;
  ASSERT_TRUE(ReadGraphicModel(p.path, plainModel, failure)) << failure;
  ASSERT_TRUE(ReadGraphicModel(v.path, changedModel, failure)) << failure;
  EXPECT_EQ(changedModel.NodeCount, plainModel.NodeCount);
  EXPECT_EQ(changedModel.StrutCount, plainModel.StrutCount);
  if (std::string(c.from) != "TEST WALL\r\n") {
    EXPECT_EQ(changedModel.ProjectTitle, plainModel.ProjectTitle);
  }
}

const StepWordCase kStepWordCases[] = {
    {"Title", "TEST WALL\r\n", "STEP 1 OF THE WALL\r\n"},
    {"TitleReadsAsAHeadLine", "TEST WALL\r\n", "STEP 1\r\n"},
    {"StepNameWithHyphen", "CUT TO 3M", "STEP-1 EXCAVATION"},
    {"StepNameLowerCase", "CUT TO 3M", "step 1"},
    {"StepNameReadsAsAHeadLine", "CUT TO 3M", "STEP 2"},
    {"MessageLine", ".005\r\n\r\n", ".005\r\nERROR AT STEP 3\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Variants, StepWordInText, ::testing::ValuesIn(kStepWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepBlocks, FilesWithFewerBlocksThanTheBound) {
  Split noEndLine(T1ModelPart() + "STEP   1 \r\n" + T1BlockBody(), 5);
  ASSERT_TRUE(noEndLine.ok) << noEndLine.failure;
  EXPECT_EQ(noEndLine.blocks.StepBound, 1);

  Split noBlock(T1ModelPart() + "STEP   -1000\r\n", 5);
  ASSERT_TRUE(noBlock.ok) << noBlock.failure;
  EXPECT_EQ(noBlock.blocks.StepBound, 0);

  Split zeroBlock(StepsFile({"STEP   1 ", "STEP   0 ", "STEP   2 "}), 5);
  EXPECT_EQ(zeroBlock.blocks.StepBound, 1);
}

// The runner writes each step once and in order, a step's block of initial
// strut loads (-s) right before its own: a number that repeats or goes back
// is damage, named with both blocks' lines (block k's head line is line
// 13 + 16 (k - 1) of these files); a block numbered 0 stands outside the
// order (the cut stops before it).
TEST(StepBlocks, StepNumbersRunOnceAndInOrder) {
  const struct {
    std::initializer_list<const char*> heads;
    const char* failure;  // "" for a file that is cut
  } cases[] = {
      {{"STEP   1 ", "STEP   2 ", "STEP   3 "}, ""},
      {{"STEP   1 ", "STEP  -2 ", "STEP   2 ", "STEP  -3 ", "STEP   3 "}, ""},
      {{"STEP  -1 ", "STEP   1 "}, ""},
      {{"STEP   1 ", "STEP   0 ", "STEP   2 "}, ""},
      {{"STEP   1 ", "STEP   1 "}, "step block 2 (STEP   1): line 29 repeats step 1 (step block 1, line 13)"},
      {{"STEP   1 ", "STEP   2 ", "STEP   1 "},
       "step block 3 (STEP   1): line 45 goes back to step 1 after step 2 (step block 2, line 29)"},
      {{"STEP   1 ", "STEP   2 ", "STEP  -2 "},
       "step block 3 (STEP  -2): line 45 goes back to the initial strut loads of step 2 after step 2 "
       "(step block 2, line 29)"},
      {{"STEP  -2 ", "STEP  -2 ", "STEP   2 "},
       "step block 2 (STEP  -2): line 29 repeats the initial strut loads of step 2 (step block 1, line 13)"},
      {{"STEP   2 ", "STEP   0 ", "STEP   2 "}, "step block 3 (STEP   2): line 45 repeats step 2 (step block 1, line 13)"},
      {{"STEP   3 ", "STEP  -1 "},
       "step block 2 (STEP  -1): line 29 goes back to the initial strut loads of step 1 after step 3 "
       "(step block 1, line 13)"},
  };
  for (const auto& c : cases) {
    Split s(StepsFile(c.heads), 9);
    SCOPED_TRACE(StepsFile(c.heads).substr(T1ModelPart().size(), 12));
    if (*c.failure == '\0') {
      EXPECT_TRUE(s.ok) << s.failure;
    } else {
      EXPECT_FALSE(s.ok);
      EXPECT_EQ(s.failure.find(s.path + ": " + c.failure + "; the runner writes each step once, in order"), 0u)
          << s.failure;
    }
  }
}

// Node line 2 of t1's block written with seeded random fields, separators
// and further fields: the file is taken exactly when the line holds a
// record number whose value is 2 and two numbers, where a number is a
// sign, digits with at most one point and an exponent (E or D), and its
// value lies within the single range. Otherwise the failure names the line.
TEST(StepBlocks, RecordLinesAreTakenByTheNumberRule) {
  const std::vector<std::string> numbers = {
      "0",      ".002",  "-.5",   "+1.",   "007",   "1E-05", "2.5e+3", "1D5",  "-3d-2", "3E38",
      "4E38",   "1E39",  ".5E38", "1E-9999", std::string(38, '9'), std::string(39, '9'),
      "0000000000000000000000000000000000000000001", "1.5E0038", "1E",   "1E+",  ".",    "-",
      "+",      "nan",   "inf",   "-inf",  "0x10",  "1..2",  "1.2.3",  "--1",  "1-",   "E5",
      "1E5.5",  "1_0",   "1E12345", "\x7f" "1"};
  const std::vector<std::string> records = {"2", "02", "2.0", "+2", "2E0", "2.5", "x2", "20", "0"};
  const std::vector<std::string> separators = {" ", "   ", ",", "\t", " , "};
  auto isNumber = [](const std::string& t) {
    static const std::regex form(R"(^[+-]?(\d+\.?\d*|\.\d+)([EeDd][+-]?\d+)?$)");
    if (!std::regex_match(t, form)) return false;
    std::string e = t;
    for (char& ch : e) ch = ch == 'D' || ch == 'd' ? 'E' : ch;
    return std::fabs(std::strtod(e.c_str(), nullptr)) <= FLT_MAX;
  };
  auto valueOf = [](const std::string& t) {
    std::string e = t;
    for (char& ch : e) ch = ch == 'D' || ch == 'd' ? 'E' : ch;
    return std::strtod(e.c_str(), nullptr);
  };
  std::mt19937 random(104);
  auto any = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  int taken = 0;
  for (int k = 0; k < 400; ++k) {
    const std::string record = any(records);
    const std::string a = any(numbers);
    const std::string b = any(numbers);
    std::string line = (k % 3 == 0 ? "" : " ") + record + any(separators) + a + any(separators) + b;
    if (k % 4 == 0) line += any(separators) + any(numbers);  // a further field, never judged
    if (k % 5 == 0) line += " ";
    const std::string kd2 = ReplaceOnce(ViewerFixture("t1.kd2"), " 2   .002   1 \r\n", line + "\r\n");
    Split split(kd2, 5);
    const bool expected = isNumber(record) && valueOf(record) == 2 && isNumber(a) && isNumber(b);
    SCOPED_TRACE(::testing::PrintToString(line));
    EXPECT_EQ(split.ok, expected) << split.failure;
    if (!split.ok) {
      EXPECT_NE(split.failure.find("line 17, node line 2 of 5"), std::string::npos) << split.failure;
    }
    taken += split.ok ? 1 : 0;
  }
  EXPECT_GE(taken, 40);
  EXPECT_LE(taken, 360);
}

// Damaged files: each stops with a failure naming the file and the block.
struct DamagedCase {
  const char* name;
  std::string kd2;
  const char* expected;  // part of the failure text after the file's path
};

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, FailsWithItsPlace) {
  const DamagedCase& c = GetParam();
  Split s(c.kd2, 5);
  std::string failure = s.failure;
  if (s.ok) {
    // Damage the split does not see is the step block reader's.
    ViewerRecords records;
    ASSERT_TRUE(ReadGraphicModel(s.path, records, failure)) << failure;
    ASSERT_GE(s.blocks.StepBound, 1);
    s.OneStepFile(1);
    EXPECT_FALSE(ReadOneStepFile(s.dir / "t.kdx2", records, failure));
  }
  EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
  EXPECT_NE(failure.find("t.kd"), std::string::npos) << failure;
}

std::string CutInsideNodes() {
  const std::string kd2 = ViewerFixture("t1.kd2");
  return kd2.substr(0, kd2.find(" 4   .001   4"));
}

const DamagedCase kDamagedCases[] = {
    {"CutInsideNodeLines", CutInsideNodes(),
     "step block 1 (STEP   1) is cut short: the file ends where node line 4 of 5 was expected"},
    {"NodeNumberAboveCount", ReplaceOnce(ViewerFixture("t1.kd2"), " 5   0   0 ", " 6   0   0 "),
     "step block 1 (STEP   1): line 20, node line 5 of 5, has the record number 6, expected 0 to 5"},
    {"ModelSectionEndsEarly", T1ModelPart().substr(0, T1ModelPart().find(" 1   5   30")),
     "the file ends where the model section's anchor line 1 of 1 was expected"},
    {"HeadLineAmongFixedLines", ReplaceOnce(ViewerFixture("t1.kd2"), "   1    12.500", "STEP 7"),
     "step block 1 (STEP   1) is cut short: line 26 is a step head line where anchor line 1 "
     "of 1 was expected"},
    {"ModelRecordNumberAboveCount", ReplaceOnce(ViewerFixture("t1.kd2"), " 2   4 ", " 3   4 "),
     "line 5, the model section's profile line 2 of 2, has the record number 3, expected 0 to 2"},
    {"EmptyFile", "", "the file is empty"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepBlocks, MissingFileAndUnwritableOneStepFile) {
  ScratchDir dir;
  StepBlocks blocks;
  std::string failure;
  EXPECT_FALSE(SplitStepBlocks(dir / "none.kd2", 3, blocks, failure));
  EXPECT_NE(failure.find("none.kd2"), std::string::npos);

  failure.clear();
  EXPECT_FALSE(WriteOneStepFile(dir / "no-folder/t.kdx2", "   1 \r\n", failure));
  EXPECT_NE(failure.find("t.kdx2"), std::string::npos);
}

TEST(StepBlocks, OneStepFileIsRewrittenForEachBlock) {
  Split s(StepsFile({"STEP   1 ", "STEP   2 "}), 5);
  s.OneStepFile(2);
  EXPECT_TRUE(s.OneStepFile(1).starts_with("STEP   1 \r\n"));
}

}  // namespace
}  // namespace kadon
