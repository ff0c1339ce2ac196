// The profile and void reader: which records set the flag and the layer,
// and that its values only ever grow sticky across calls.
#include "viewer/profilevoid.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/core/files.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using test::ScratchDir;
using test::WriteBytes;

struct VoidCase {
  const char* name;
  const char* text;  // lines of the analysis input file, LF-separated
  bool flag;
  int layer;
};

class ProfileVoidTable : public ::testing::TestWithParam<VoidCase> {};

TEST_P(ProfileVoidTable, FlagAndLayer) {
  const VoidCase& c = GetParam();
  ScratchDir dir;
  std::string bytes;
  for (const char* p = c.text; *p; ++p) {
    if (*p == '\n') bytes += '\r';
    bytes += *p;
  }
  WriteBytes(dir / "m.dat", bytes);
  ProfileVoid values;
  ReadProfileVoid(dir / "m.dat", values);
  EXPECT_EQ(values.VoidFlag, c.flag);
  EXPECT_EQ(values.VoidLayer, c.layer);
}

const VoidCase kVoidCases[] = {
    {"NoVoid", "PROJECT A\nPROFILE 1 4 1 1\n        2 10 2 2\nEND\n", false, 0},
    {"ZeroWallSideSoil", "PROFILE 1 4 0 1\nEND\n", true, 0},
    {"MissingField4", "PROF 1 4\nEND\n", true, 0},
    {"Field4NotANumber", "PROF 1 4 X 1\n", true, 0},
    {"TwoVoidsLastCounts", "VOID 1\nVOID 2\n", true, 2},
    {"HalfToEvenDown", "VOID 2.5\n", true, 2},
    {"HalfToEvenUp", "VOID 3.5\n", true, 4},
    {"LowerCaseAndBlanks", "   void 3\n", true, 3},
    {"LowerCaseProfile", "  profile 1 4 0 1\n", true, 0},
    {"TabLedNotRecognised", "\tVOID 3\n\tPROFILE 1 4 0 1\n", false, 0},
    {"VoidInAStep", "PROFILE 1 4 1 1\nSTEP 1 CUT\n   VOID 1\nEND\n", true, 1},
    {"NegativeVoid", "VOID -2\n", true, -2},
    {"LastLineWithoutLineEnd", "PROFILE 1 4 1 1\r\nVOID 5", true, 5},
    // The keywords as the runner recognises them: a step's VOID by three
    // letters, PROFILE by four.
    {"VoiInAStep", "PROFILE 1 4 1 1\nSTEP 1 CUT\n   VOI 1\nEND\n", true, 1},
    {"VoCutShortIsNoVoid", "PROFILE 1 4 1 1\nSTEP 1 CUT\n   VO 1\nEND\n", false, 0},
    {"ProfAbbreviated", "Prof 1 4 0 1\nEND\n", true, 0},
    {"ProCutShortIsNoProfile", "PRO 1 4 0 1\nEND\n", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Records, ProfileVoidTable, ::testing::ValuesIn(kVoidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileVoid, SecondCallSameValuesAndFlagStaysSet) {
  ScratchDir dir;
  WriteBytes(dir / "m.dat", "PROFILE 1 4 0 1\r\nVOID 2\r\n");
  ProfileVoid values;
  ReadProfileVoid(dir / "m.dat", values);
  ReadProfileVoid(dir / "m.dat", values);
  EXPECT_TRUE(values.VoidFlag);
  EXPECT_EQ(values.VoidLayer, 2);

  // The records gone from the file: the flag stays, the layer too.
  WriteBytes(dir / "m.dat", "PROFILE 1 4 1 1\r\n");
  ReadProfileVoid(dir / "m.dat", values);
  EXPECT_TRUE(values.VoidFlag);
  EXPECT_EQ(values.VoidLayer, 2);

  // A file that cannot be opened keeps what was read, and says so: it is
  // no model without voids.
  errno = 0;
  EXPECT_FALSE(ReadProfileVoid(dir / "missing.dat", values));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(values.VoidFlag);
  EXPECT_EQ(values.VoidLayer, 2);
}

TEST(ProfileVoid, FirstLayerDrawn) {
  EXPECT_EQ(FirstProfileLayer(ProfileVoid{false, 3}), 1);
  EXPECT_EQ(FirstProfileLayer(ProfileVoid{true, 0}), 1);
  EXPECT_EQ(FirstProfileLayer(ProfileVoid{true, 1}), 2);
  EXPECT_EQ(FirstProfileLayer(ProfileVoid{true, -4}), 1);
}

// A byte-order mark before a PROFILE record on the first line hides
// nothing; a read that fails part way is no end of the model: false, so
// that the caller shows the file's box instead of drawing from the wrong
// layer.
TEST(ProfileVoid, AByteOrderMarkHidesNothingAndAReadErrorIsAFailure) {
  ScratchDir dir;
  const std::string text = "PROFILE   1   3.0   0   0\r\nPROFILE   2   20   1   1\r\nSTEP 1\r\n VOID 2\r\nEND\r\n";
  WriteBytes(dir / "m.dat", "\xEF\xBB\xBF" + text);
  ProfileVoid values;
  EXPECT_TRUE(ReadProfileVoid(dir / "m.dat", values));
  EXPECT_TRUE(values.VoidFlag);
  EXPECT_EQ(values.VoidLayer, 2);

  WriteBytes(dir / "m.dat", text);
  FailReadsForTesting(dir / "m.dat", 40);
  ProfileVoid cut;
  const bool read = ReadProfileVoid(dir / "m.dat", cut);
  FailReadsForTesting("", 0);
  EXPECT_FALSE(read);
  EXPECT_EQ(cut.VoidLayer, 0);
}

}  // namespace
}  // namespace kadon
