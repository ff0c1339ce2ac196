// The viewer kdv and the print program kdp on the same damaged result
// files: both judge them by one reader and end alike, with status 1 and one
// box that names the damaged file, or both show and print a whole run with
// status 0 and no box. Rows of damage made by hand, then a seeded set of
// random mutations of the run summary and the graphic result file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "tests/viewer/kdvjob.h"
#include "tests/viewer/viewertest.h"

namespace kadon {
namespace {

using test::KdvJob;
using test::kT1WithoutSupportsKd3;
using test::T1BlockBody;
using test::T1ModelPart;
using test::T1WithoutSupports;
using test::ViewerFixture;
using test::WriteBytes;

// Two steps and the block of step 2's initial strut loads, as a run with
// one pre-loaded strut writes them, and the run summary of that run.
std::string TwoStepKd2() {
  return T1ModelPart() + "STEP   1 \r\n" + T1BlockBody() + "STEP  -2 \r\n" + T1BlockBody() + "STEP   2 \r\n" +
         T1BlockBody() + "STEP   -1000\r\n";
}
const std::string kTwoStepKd3 = "TEST WALL\r\n 2   5   1   1   0 \r\n";

// `text` with the first `from` (in step block 1, where the file repeats
// itself) made `to`; unchanged when `from` is empty.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Outcome {
  int status = -1;
  std::vector<std::string> boxes;
};

Outcome RunProgram(KdvJob& job, const char* program) {
  job.ClearMessages();
  Outcome o;
  o.status = job.Run(60, program);
  o.boxes = job.Messages();
  return o;
}

// Which of the two files a box names first ("" when neither): the one it
// tells about. The print program's start-up box begins with the line of a
// failed start, which names neither.
std::string NamedFile(const KdvJob& job, const std::string& box) {
  const size_t kd2 = box.find(job.Base() + ".kd2");
  const size_t kd3 = box.find(job.Base() + ".kd3");
  if (kd2 == std::string::npos && kd3 == std::string::npos) return "";
  return kd2 < kd3 ? "kd2" : "kd3";
}

struct DamageRow {
  const char* what;
  bool inSummary;   // the damage is made in the run summary, else in the graphic result file
  const char* from;  // replaced once in the file of TwoStepKd2 / kTwoStepKd3
  const char* to;
  const char* told;  // part of the one box; "" for a whole run
  // The damage is made in the one-step run of the wall without supports
  // (T1WithoutSupports, kT1WithoutSupportsKd3), not in TwoStepKd2's run.
  bool withoutSupports = false;
};

const DamageRow kDamageRows[] = {
    {"a whole run", false, "", "", ""},
    // The second line (the wall bottom) empty: the viewer read the counts
    // one value early, the print program did not read it at all.
    {"the wall bottom's line empty", false, "TEST WALL\r\n 10 \r\n", "TEST WALL\r\n\r\n",
     ".kd2: line 2, the wall bottom, holds 0 values where 1 are expected"},
    {"a node line with only its number", false, " 2   .002   1 \r\n", " 2 \r\n",
     ".kd2: step block 1 (STEP   1): line 17, node line 2 of 5, holds 1 value where at least 3 are expected"},
    {"a node line with nan", false, " 2   .002   1 \r\n", " 2   nan   1 \r\n",
     ".kd2: step block 1 (STEP   1): line 17, node line 2 of 5: value 2 (nan) is not a finite number"},
    {"a pressure beyond the single range", false, " 3   .004   2 \r\n", " 3   .004   1E39 \r\n",
     ".kd2: step block 1 (STEP   1): line 18, node line 3 of 5: value 3 (1E39) is not a finite number"},
    {"an element line short of a moment", false, "   4  -1   0  -1   0 \r\n", "   4  -1   0  -1 \r\n",
     ".kd2: step block 1 (STEP   1): line 24, element line 4 of 4, holds 4 values where at least 5 are expected"},
    {"an element line with inf", false, "   2   .8  -2  -.5  -2.5 \r\n", "   2   .8  -inf  -.5  -2.5 \r\n",
     ".kd2: step block 1 (STEP   1): line 22, element line 2 of 4: value 3 (-inf) is not a finite number"},
    {"a value line of four values", false, " 3   8   9   0  -1 \r\n", " 3   8   9   0 \r\n",
     ".kd2: step block 1 (STEP   1): line 15, the value line, holds 4 values where 5 are expected"},
    {"a model-section node line of one value more", false, " 2   2.5   1 \r\n", " 2   2.5   1   7 \r\n",
     ".kd2: line 7, the model section's node line 2 of 5, holds 4 values where 3 are expected"},
    // The runner numbers records from 1: a line that names record 0 is no
    // record's, whatever else the table holds.
    {"a model-section node line numbered 0", false, " 1   0   1 \r\n", " 0   0   1 \r\n",
     ".kd2: line 6, the model section's node line 1 of 5, names record 0, which is no record: a table's records "
     "are numbered from 1"},
    // Numbers too long for the quick look at a record line: refused by the
    // full rule, with the number as written, never read past its range.
    {"a node number of ten digits", false, " 2   .002   1 \r\n", " 2147483648   .002   1 \r\n",
     ".kd2: step block 1 (STEP   1): line 17, node line 2 of 5, has the record number 2147483648, expected 0 to 5"},
    {"a pressure with an exponent of ten digits", false, " 3   .004   2 \r\n", " 3   .004   2E2147483648 \r\n",
     ".kd2: step block 1 (STEP   1): line 18, node line 3 of 5: value 3 (2E2147483648) is not a finite number"},
    {"a block numbered below the end line", false, "STEP   -1000\r\n", "STEP   -10000\r\n",
     ".kd2: line 61 is a step head line numbered below -1000, the end line's number"},
    // Step numbers that repeat or go back: shown and printed, step 2's
    // results would carry step 1's number.
    {"step 2's block renumbered as step 1", false, "STEP   2 \r\n", "STEP   1 \r\n",
     ".kd2: step block 3 (STEP   1): line 45 goes back to step 1 after the initial strut loads of step 2 "
     "(step block 2, line 29); the runner writes each step once, in order"},
    {"the block of initial strut loads renumbered as step 1", false, "STEP  -2 \r\n", "STEP   1 \r\n",
     ".kd2: step block 2 (STEP   1): line 29 repeats step 1 (step block 1, line 13); the runner writes each "
     "step once, in order"},
    {"the block of initial strut loads of a step already shown", false, "STEP  -2 \r\n", "STEP  -1 \r\n",
     ".kd2: step block 2 (STEP  -1): line 29 goes back to the initial strut loads of step 1 after step 1 "
     "(step block 1, line 13); the runner writes each step once, in order"},
    // The run summary: the viewer's bound (steps and struts) left out step
    // 2, and its box blamed the graphic result file.
    {"a summary without the strut", true, " 2   5   1   1   0 ", " 2   5   0   1   0 ",
     "(line 2 counts 0 struts, too few for the blocks of initial strut loads of "},
    {"a summary of another model's nodes", true, " 2   5   1   1   0 ", " 2   6   1   1   0 ",
     "(line 2 counts 6 nodes where "},
    {"a summary with a negative strut count", true, " 2   5   1   1   0 ", " 2   5   -1   1   0 ",
     "(line 2: count 3 is -1, expected a whole number from 0 to 32767)"},
    {"a summary with a count in nan", true, " 2   5   1   1   0 ", " 2   5   nan   1   0 ",
     "(line 2: count 3 is nan, expected a whole number from 0 to 32767)"},
    // A model-section node line written twice, in a wall without supports:
    // no strut or anchor table after the node lines takes the line pushed
    // out of them, and both programs looked past it (with a line before the
    // last written twice, the last node kept no depth).
    {"a whole run without supports", false, "", "", "", true},
    {"a model-section node line written twice", false, " 2   2.5   1 \r\n", " 2   2.5   1 \r\n 2   2.5   1 \r\n",
     ".kd2: line 8, the model section's node line 3 of 5, names record 2, which an earlier line named: the table is "
     "short of a line",
     true},
    {"the model section's last node line written twice", false, " 5   10   1 \r\n",
     " 5   10   1 \r\n 5   10   1 \r\n",
     ".kd2: line 11, after the model section's node line 5 of 5, names record 5 once more: the table holds more "
     "lines than its count says",
     true},
    // The last node line lost: the node table ends at step 1's head.
    {"the model section's last node line dropped", false, " 5   10   1 \r\n", "",
     ".kd2: line 10 is a step head line where the model section's node line 5 of 5 was expected: the table ends "
     "early",
     true},
};

class ResultDamage : public ::testing::TestWithParam<DamageRow> {};

TEST_P(ResultDamage, BothProgramsEndAlike) {
  const DamageRow& row = GetParam();
  KdvJob job;
  const std::string kd2 = row.withoutSupports ? T1WithoutSupports() : TwoStepKd2();
  const std::string kd3 = row.withoutSupports ? kT1WithoutSupportsKd3 : kTwoStepKd3;
  WriteBytes(job.InModel("t1.kd2"), row.inSummary ? kd2 : ReplaceFirst(kd2, row.from, row.to));
  WriteBytes(job.InModel("t1.kd3"), row.inSummary ? ReplaceFirst(kd3, row.from, row.to) : kd3);
  const Outcome kdv = RunProgram(job, "kdv");
  const Outcome kdp = RunProgram(job, "kdp");
  if (*row.told == '\0') {
    EXPECT_EQ(kdv.status, 0);
    EXPECT_EQ(kdp.status, 0);
    EXPECT_TRUE(kdv.boxes.empty()) << ::testing::PrintToString(kdv.boxes);
    EXPECT_TRUE(kdp.boxes.empty()) << ::testing::PrintToString(kdp.boxes);
    return;
  }
  EXPECT_EQ(kdv.status, 1);
  EXPECT_EQ(kdp.status, 1);
  const std::string file = row.inSummary ? "kd3" : "kd2";
  for (const Outcome* o : {&kdv, &kdp}) {
    ASSERT_EQ(o->boxes.size(), 1u) << ::testing::PrintToString(o->boxes);
    EXPECT_EQ(NamedFile(job, o->boxes[0]), file) << o->boxes[0];
    if (!row.inSummary) {
      // The box names the damaged file first, in both programs.
      EXPECT_TRUE(o->boxes[0].starts_with(job.Base() + ".kd2: ")) << o->boxes[0];
      EXPECT_NE(o->boxes[0].find(job.Base() + row.told), std::string::npos) << o->boxes[0];
    } else {
      EXPECT_NE(o->boxes[0].find(row.told), std::string::npos) << o->boxes[0];
    }
  }
  // A damaged graphic result file shows and prints nothing.
  if (!row.inSummary) {
    EXPECT_TRUE(job.SnapshotNames().empty());
    EXPECT_FALSE(std::filesystem::exists(job.InModel("../print-1.pdf")));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ResultDamage, ::testing::ValuesIn(kDamageRows),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// One random change of a file's bytes: a byte dropped, replaced or put in,
// a line dropped or doubled. The bytes put in are those that matter to a
// reader of numbers and lines.
std::string Mutate(const std::string& bytes, std::mt19937& random) {
  static const std::string kBytes = "0123456789 .-+eEnaiSTP\r\n,\t";
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  std::string out = bytes;
  const size_t at = pick(out.size());
  switch (pick(5)) {
    case 0:
      out.erase(at, 1);
      break;
    case 1:
      out[at] = kBytes[pick(kBytes.size())];
      break;
    case 2:
      out.insert(at, 1, kBytes[pick(kBytes.size())]);
      break;
    default: {
      const size_t begin = out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1;
      const size_t end = out.find('\n', at) == std::string::npos ? out.size() : out.find('\n', at) + 1;
      const std::string line = out.substr(begin, end - begin);
      if (pick(2) == 0) {
        out.erase(begin, end - begin);
      } else {
        out.insert(begin, line);
      }
    }
  }
  return out;
}

// Random damage of either file: the two programs end with the same status,
// and with a box each (one at most) naming the same file.
TEST(ResultDamageMutations, BothProgramsEndAlike) {
  std::mt19937 random(20240611);
  int refused = 0;
  for (int k = 0; k < 48; ++k) {
    const bool summary = k % 2 == 0;
    KdvJob job;
    const std::string kd2 = summary ? TwoStepKd2() : Mutate(TwoStepKd2(), random);
    const std::string kd3 = summary ? Mutate(kTwoStepKd3, random) : kTwoStepKd3;
    WriteBytes(job.InModel("t1.kd2"), kd2);
    WriteBytes(job.InModel("t1.kd3"), kd3);
    SCOPED_TRACE("mutation " + std::to_string(k) + (summary ? " of the run summary: " : " of the graphic file") +
                 (summary ? ::testing::PrintToString(kd3) : ""));
    const Outcome kdv = RunProgram(job, "kdv");
    const Outcome kdp = RunProgram(job, "kdp");
    ASSERT_NE(kdv.status, -1);
    EXPECT_EQ(kdv.status, kdp.status) << ::testing::PrintToString(kdv.boxes) << ::testing::PrintToString(kdp.boxes);
    EXPECT_LE(kdv.boxes.size(), 1u) << ::testing::PrintToString(kdv.boxes);
    EXPECT_LE(kdp.boxes.size(), 1u) << ::testing::PrintToString(kdp.boxes);
    EXPECT_EQ(kdv.boxes.size(), kdp.boxes.size())
        << ::testing::PrintToString(kdv.boxes) << ::testing::PrintToString(kdp.boxes);
    if (kdv.status == 1) {
      ++refused;
      ASSERT_EQ(kdv.boxes.size(), 1u);
      ASSERT_EQ(kdp.boxes.size(), 1u);
      EXPECT_EQ(NamedFile(job, kdv.boxes[0]), NamedFile(job, kdp.boxes[0])) << kdv.boxes[0] << "\n" << kdp.boxes[0];
      EXPECT_NE(NamedFile(job, kdv.boxes[0]), "") << kdv.boxes[0];
    }
  }
  // The mutations find damage, not only harmless changes.
  EXPECT_GE(refused, 12);
}

// Step numbers renumbered at random in a five-block run (steps 1 to 4, step
// 3 with initial strut loads): one head line given another block's number,
// or a number from -5 to 5. The rule, stated here on its own: each block
// comes after the one before it in the run's order, where step s's block
// of initial strut loads (-s) stands right before step s; a block numbered
// 0 is left out. A file that breaks it is refused by both programs with
// status 1 and one box that begins with the graphic result file's name and
// says the step repeats or goes back; any other is ended alike by both.
TEST(ResultDamageMutations, StepNumbersThatRepeatOrGoBack) {
  const std::vector<int> run = {1, 2, -3, 3, 4};
  const std::string kd3 = "TEST WALL\r\n 4   5   1   1   0 \r\n";
  auto fileOf = [](const std::vector<int>& heads) {
    std::string kd2 = T1ModelPart();
    for (const int n : heads) {
      std::string head = std::to_string(n);
      head = "STEP" + std::string(n < 0 ? 2 : 3, ' ') + head + " \r\n";
      kd2 += head + T1BlockBody();
    }
    return kd2 + "STEP   -1000\r\n";
  };
  auto inOrder = [](const std::vector<int>& heads) {
    std::pair<int, int> last{0, 0};  // (step, 0 for its strut loads, 1 for itself)
    for (const int n : heads) {
      if (n == 0) continue;
      const std::pair<int, int> place{std::abs(n), n > 0 ? 1 : 0};
      if (place <= last) return false;
      last = place;
    }
    return true;
  };
  std::mt19937 random(20261214);
  auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  int refused = 0;
  int kept = 0;
  for (int k = 0; k < 24; ++k) {
    std::vector<int> heads = run;
    const size_t at = static_cast<size_t>(pick(0, 4));
    if (k % 2 == 0) {
      size_t other = static_cast<size_t>(pick(0, 3));
      if (other >= at) ++other;
      heads[at] = heads[other];
    } else {
      heads[at] = pick(-5, 5);
    }
    KdvJob job;
    WriteBytes(job.InModel("t1.kd2"), fileOf(heads));
    WriteBytes(job.InModel("t1.kd3"), kd3);
    SCOPED_TRACE("heads " + ::testing::PrintToString(heads));
    const Outcome kdv = RunProgram(job, "kdv");
    const Outcome kdp = RunProgram(job, "kdp");
    ASSERT_NE(kdv.status, -1);
    EXPECT_EQ(kdv.status, kdp.status) << ::testing::PrintToString(kdv.boxes) << ::testing::PrintToString(kdp.boxes);
    EXPECT_EQ(kdv.boxes.size(), kdp.boxes.size())
        << ::testing::PrintToString(kdv.boxes) << ::testing::PrintToString(kdp.boxes);
    const std::string told = "; the runner writes each step once, in order";
    if (!inOrder(heads)) {
      ++refused;
      EXPECT_EQ(kdv.status, 1);
      for (const Outcome* o : {&kdv, &kdp}) {
        ASSERT_EQ(o->boxes.size(), 1u) << ::testing::PrintToString(o->boxes);
        EXPECT_TRUE(o->boxes[0].starts_with(job.Base() + ".kd2: step block ")) << o->boxes[0];
        EXPECT_TRUE(o->boxes[0].ends_with(told)) << o->boxes[0];
      }
      EXPECT_TRUE(job.SnapshotNames().empty());
    } else {
      ++kept;
      for (const Outcome* o : {&kdv, &kdp}) {
        for (const std::string& box : o->boxes) EXPECT_EQ(box.find(told), std::string::npos) << box;
      }
    }
  }
  // Both sides of the rule are met.
  EXPECT_GE(refused, 8);
  EXPECT_GE(kept, 3);
}

}  // namespace
}  // namespace kadon
