// The utility procedures: field splitting, paths, the file probe, program
// start and plane geometry. Expected values are worked out by hand.
#include "common/genSub.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/kadoncfg.h"
#include "common/meapoint.h"
#include "common/modelfile.h"
#include "common/modelparse.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

namespace fs = std::filesystem;

using Scratch = test::ScratchDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Routes the unattended message log into a scratch file for one test.
class MessageLog {
public:
  MessageLog() : path_(scratch_ / "msg.log") {
    setenv("KADON_MSGLOG", path_.c_str(), 1);
    unsetenv("KADON_ANSWERS");
    ResetUiServiceForTesting();
  }
  ~MessageLog() {
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(path_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

private:
  Scratch scratch_;
  std::string path_;
};

// ---------------------------------------------------------------------------
// Fields

struct Field {
  const char* text;
  double value;
};

TEST(SplitFieldsTest, Table) {
  const struct {
    std::string line;
    int n;
    std::vector<Field> fields;
  } cases[] = {
      {"  SOIL  1, sand ,, 1.8", 5, {{"SOIL", 0}, {"1", 1}, {"sand", 0}, {"1.8", 1.8}}},
      {" \t,, \t ,", 5, {}},
      {"", 3, {}},
      {"1 2 3 4", 2, {{"1", 1}, {"2", 2}}},
      {"2.5m m2", 2, {{"2.5m", 2.5}, {"m2", 0}}},
      // Tab and NUL separate; case is kept.
      {std::string("Strut\t-3.2E2\0x", 14), 5, {{"Strut", 0}, {"-3.2E2", -320}, {"x", 0}}},
      // CR is not a separator (the file reader has removed the line ends).
      {"1.5\r", 2, {{"1.5\r", 1.5}}},
      {"a b", 0, {}},
      {"a b", -1, {}},
  };
  for (const auto& c : cases) {
    InputLine = c.line;
    SplitFields(c.n);
    SCOPED_TRACE("line [" + c.line + "] n " + std::to_string(c.n));
    EXPECT_EQ(InputLine, c.line);  // the line itself is left alone
    for (size_t k = 0; k < c.fields.size(); ++k) {
      EXPECT_EQ(FieldText[k + 1], c.fields[k].text) << "field " << k + 1;
      EXPECT_EQ(FieldDouble[k + 1], c.fields[k].value) << "field " << k + 1;
      EXPECT_EQ(FieldSingle[k + 1], static_cast<float>(c.fields[k].value)) << "field " << k + 1;
    }
    for (int k = static_cast<int>(c.fields.size()) + 1; k <= kMaxFields; ++k) {
      EXPECT_EQ(FieldText[k], "") << "field " << k;
      EXPECT_EQ(FieldDouble[k], 0) << "field " << k;
      EXPECT_EQ(FieldSingle[k], 0) << "field " << k;
    }
    EXPECT_EQ(FieldText[0], "");
  }
}

TEST(SplitFieldsTest, NothingSurvivesFromALongerLine) {
  InputLine = "1 2 3 4 5 6 7 8 9 10";
  SplitFields(10);
  ASSERT_EQ(FieldText[10], "10");
  InputLine = "7";
  SplitFields(10);
  EXPECT_EQ(FieldText[1], "7");
  for (int k = 2; k <= kMaxFields; ++k) {
    EXPECT_EQ(FieldText[k], "") << k;
    EXPECT_EQ(FieldDouble[k], 0) << k;
    EXPECT_EQ(FieldSingle[k], 0) << k;
  }
  // Asking for fewer fields also clears the ones not asked for.
  InputLine = "1 2 3 4 5";
  SplitFields(5);
  SplitFields(2);
  EXPECT_EQ(FieldText[3], "");
}

TEST(SplitFieldsTest, AtMostAHundredFields) {
  InputLine.clear();
  for (int k = 1; k <= 120; ++k) InputLine += std::to_string(k) + " ";
  SplitFields(500);
  EXPECT_EQ(FieldText[100], "100");
  EXPECT_EQ(FieldDouble[100], 100);
}

TEST(SplitFieldsTest, SingleSaturatesAtTheFloatRange) {
  InputLine = "1E40 -1E40 1E400";
  SplitFields(3);
  EXPECT_EQ(FieldDouble[1], 1e40);
  EXPECT_EQ(FieldSingle[1], FLT_MAX);
  EXPECT_EQ(FieldSingle[2], -FLT_MAX);
  EXPECT_EQ(FieldDouble[3], DBL_MAX);
  EXPECT_EQ(FieldSingle[3], FLT_MAX);
}

TEST(RestOfFieldsTest, Table) {
  const struct {
    const char* line;
    int start;
    int n;
    const char* rest;
  } cases[] = {
      {"PROJECT  Deep   cut A", 2, 20, "Deep cut A "},
      {"PROJECT A", 3, 20, ""},
      {"SOIL 1 clay, soft", 3, 20, "clay soft "},
      {"SOIL 1 clay soft", 3, 3, "clay "},  // stops at n
      {"a b c", 0, 3, ""},                   // field 0 is always empty
      {"a b c", 2, 200, "b c "},
  };
  for (const auto& c : cases) {
    InputLine = c.line;
    EXPECT_EQ(RestOfFields(c.start, c.n), c.rest)
        << "RestOfFields(" << c.start << ", " << c.n << ") of [" << c.line << "]";
  }
  // The fields of the split stay for the caller.
  InputLine = "PROJECT  Deep   cut A";
  RestOfFields(2, 20);
  EXPECT_EQ(FieldText[4], "A");
}

// A line's fields held by its reader (Fields): the fields and values worked
// out by hand, then every line and limit checked against the line buffer's
// split, and the buffer left as it was.

// The bits of a value: -0 against 0 and a saturated single count.
template <typename T>
std::string Bits(T v) {
  unsigned char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  return std::string(reinterpret_cast<const char*>(b), sizeof v);
}

TEST(FieldsTest, Table) {
  const struct {
    std::string line;
    int n;
    std::vector<Field> fields;
  } cases[] = {
      // Blanks, commas and tabs, runs of them one separator.
      {"  SOIL  1, sand ,, 1.8", 5, {{"SOIL", 0}, {"1", 1}, {"sand", 0}, {"1.8", 1.8}}},
      {" \t,, \t ,", 5, {}},
      {"", 3, {}},
      // CP949 text (UTF-8 inside the programs): a Hangul syllable is no
      // separator, and a word that starts with digits reads as its number.
      {"SOIL   2   풍화토,1.9", 5, {{"SOIL", 0}, {"2", 2}, {"풍화토", 0}, {"1.9", 1.9}}},
      {"STEP 3 2단 굴착 GL-7.0m", 8, {{"STEP", 0}, {"3", 3}, {"2단", 2}, {"굴착", 0}, {"GL-7.0m", 0}}},
      // Quotes group nothing: they are characters of the fields.
      {"PROJECT \"흙막이 예제\", 2", 4, {{"PROJECT", 0}, {"\"흙막이", 0}, {"예제\"", 0}, {"2", 2}}},
      // The number forms of the leading-number reader.
      {"12.5m 1D3 .5 abc - +3 1e 2.1E+07 1E-05 -3.2e2", 10,
       {{"12.5m", 12.5}, {"1D3", 1000}, {".5", 0.5}, {"abc", 0}, {"-", 0}, {"+3", 3}, {"1e", 1},
        {"2.1E+07", 2.1e7}, {"1E-05", 1e-5}, {"-3.2e2", -320}}},
      // Tab and NUL separate; CR does not (the reader removed the line end).
      {std::string("Strut\t-3.2E2\0x", 14), 5, {{"Strut", 0}, {"-3.2E2", -320}, {"x", 0}}},
      {"1.5\r", 2, {{"1.5\r", 1.5}}},
      // At most n fields, n below 1 none.
      {"1 2 3 4", 2, {{"1", 1}, {"2", 2}}},
      {"a b", 0, {}},
      {"a b", -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line [" + c.line + "] n " + std::to_string(c.n));
    const Fields f(c.line, c.n);
    ASSERT_EQ(f.Count(), static_cast<int>(c.fields.size()));
    for (size_t k = 0; k < c.fields.size(); ++k) {
      const int i = static_cast<int>(k) + 1;
      EXPECT_EQ(f.Text(i), c.fields[k].text) << "field " << i;
      EXPECT_DOUBLE_EQ(f.Double(i), c.fields[k].value) << "field " << i;
      EXPECT_FLOAT_EQ(f.Single(i), static_cast<float>(c.fields[k].value)) << "field " << i;
    }
    for (int k : {-1, 0, f.Count() + 1, kMaxFields, kMaxFields + 1}) {
      EXPECT_EQ(f.Text(k), "") << "field " << k;
      EXPECT_EQ(f.Double(k), 0) << "field " << k;
      EXPECT_EQ(f.Single(k), 0) << "field " << k;
    }
  }
  // A hundred fields at most; the single saturates at the float range.
  std::string many;
  for (int k = 1; k <= 120; ++k) many += std::to_string(k) + " ";
  EXPECT_EQ(Fields(many, 500).Count(), 100);
  EXPECT_EQ(Fields(many, 500).Text(100), "100");
  const Fields big("1E40 -1E40 1E400", 3);
  EXPECT_EQ(big.Double(1), 1e40);
  EXPECT_EQ(big.Single(1), FLT_MAX);
  EXPECT_EQ(big.Single(2), -FLT_MAX);
  EXPECT_EQ(big.Double(3), DBL_MAX);
  // The free text after a keyword, as RestOfFields gives it.
  EXPECT_EQ(Fields("PROJECT  흙막이   예제 A", 20).Rest(2), "흙막이 예제 A ");
  EXPECT_EQ(Fields("STE 2 2020 1 1 2020 1 5", 8).Rest(3, 5), "2020 1 1 ");
  EXPECT_EQ(Fields("STE 2 2020 1 1 2020 1 5", 8).Rest(6, 8), "2020 1 5 ");
  EXPECT_EQ(Fields("STE 2 2020 1 1", 8).Rest(6, 8), "");
  EXPECT_EQ(Fields("a b c", 3).Rest(0), "");  // field 0 is always empty
}

TEST(FieldsTest, SplitsAsTheLineBufferDoes) {
  std::vector<std::string> lines = {
      "  SOIL  1, sand ,, 1.8",
      " \t,, \t ,",
      "",
      "SOIL   2   풍화토,1.9",
      "       1.9      1       2       28     4000        2         28     4000 ",
      "STEP  2  1단 버팀보 설치 후 2단 굴착 GL-5.0m",
      "PROJECT \"흙막이 예제\", 2",
      "12.5m 1D3 .5 abc - +3 1e 2.1E+07 1E-05 -3.2e2 -0 -.0e5 1E40 -1E40 1E400 1d-3 0x10",
      std::string("Strut\t-3.2E2\0x", 14),
      "1.5\r",
      "# 2020 1 3",
      "\t2.5 -1.25",
      ",,,1,,,2,,,",
  };
  std::string many;
  for (int k = 1; k <= 120; ++k) many += std::to_string(k) + (k % 3 == 0 ? "," : " ");
  lines.push_back(many);
  for (const std::string& line : lines) {
    for (int n : {-1, 0, 1, 2, 3, 5, 8, 15, 40, 100, 500}) {
      SCOPED_TRACE("line [" + line + "] n " + std::to_string(n));
      InputLine = line;
      SplitFields(n);
      const Fields f(line, n);
      for (int k = 0; k <= kMaxFields; ++k) {
        const auto i = static_cast<size_t>(k);
        EXPECT_EQ(f.Text(k), FieldText[i]) << "field " << k;
        EXPECT_EQ(Bits(f.Double(k)), Bits(FieldDouble[i])) << "field " << k;
        EXPECT_EQ(Bits(f.Single(k)), Bits(FieldSingle[i])) << "field " << k;
      }
      // The free text of any start, from this split and from a wider one.
      const Fields wide(line, kMaxFields);
      for (int start = -1; start <= std::min(n, kMaxFields) + 1; ++start) {
        InputLine = line;
        const std::string rest = RestOfFields(start, n);
        EXPECT_EQ(f.Rest(start, n), rest) << "start " << start;
        EXPECT_EQ(wide.Rest(start, n), rest) << "start " << start;
      }
    }
  }
}

// The free text of a line, however many fields it has: split by the same
// rule, the same text as Fields gives within its hundred fields.
TEST(WordsFromTest, KeepsEveryFieldFromItsStart) {
  std::string many;
  std::string all;
  for (int k = 1; k <= 120; ++k) {
    many += std::to_string(k) + (k % 3 == 0 ? ", " : "  ");
    all += std::to_string(k) + " ";
  }
  EXPECT_EQ(WordsFrom(many, 1), all);
  EXPECT_EQ(WordsFrom(many, 120), "120 ");
  EXPECT_EQ(WordsFrom(many, 121), "");
  EXPECT_EQ(WordsFrom(many, 0), "");
  EXPECT_EQ(WordsFrom(many, -3), "");
  for (const char* line : {"SOIL   2   풍화토 (WS) GL 4.0 ~ 15.0 m, N = 30 ~ 50/10 (BH-1)", " \t,, \t ,", "",
                           "       3\t점토,,회색  ", ",,,1,,,2,,,"}) {
    const Fields f(line, kMaxFields);
    for (int start = -1; start <= f.Count() + 1; ++start) {
      EXPECT_EQ(WordsFrom(line, start), f.Rest(start)) << "[" << line << "] from " << start;
    }
  }
}

TEST(FieldsTest, LeavesTheLineBufferAlone) {
  InputLine = "STEP 9 굴착";
  SplitFields(3);
  const Fields f("SOIL 1 2 3 4", 5);
  EXPECT_EQ(f.Rest(2), "1 2 3 4 ");
  EXPECT_EQ(InputLine, "STEP 9 굴착");
  EXPECT_EQ(FieldText[1], "STEP");
  EXPECT_EQ(FieldSingle[2], 9);
  EXPECT_EQ(FieldText[3], "굴착");
  EXPECT_EQ(FieldText[4], "");
}

// The readers of one line outside the runner's model reader split it
// themselves: what a caller split before is still there after them.
TEST(FieldsTest, OneLineReadersLeaveTheLineBufferAlone) {
  InputLine = "STEP 9 굴착";
  SplitFields(3);
  auto unchanged = [] {
    EXPECT_EQ(InputLine, "STEP 9 굴착");
    EXPECT_EQ(FieldText[1], "STEP");
    EXPECT_EQ(FieldSingle[2], 9);
    EXPECT_EQ(FieldText[3], "굴착");
    EXPECT_EQ(FieldText[4], "");
  };

  float first = 0, second = 0;
  ReadPrintSettingsLine("인쇄   12.5     -3", first, second);
  EXPECT_EQ(first, 12.5f);
  EXPECT_EQ(second, -3);
  unchanged();

  EXPECT_EQ(UnitSystemOfLines({"UNIT   si"}), 'S');
  EXPECT_EQ(UnitSystemOfLines({"UNIT"}), 'M');
  unchanged();

  // "depth reading", then a reading alone half a metre below the one
  // before; a first reading alone stands at the top.
  const MeaPointLine both = ReadMeaPointLine(Fields("2.5 -1.25", 3), nullptr);
  EXPECT_EQ(both.Depth, 2.5f);
  EXPECT_EQ(both.Reading, -1.25f);
  const MeaPointLine alone = ReadMeaPointLine(Fields("3.75", 3), &both.Depth);
  EXPECT_EQ(alone.Depth, 3.0f);
  EXPECT_EQ(alone.Reading, 3.75f);
  EXPECT_EQ(ReadMeaPointLine(Fields("4,", 3), nullptr).Depth, 0);
  unchanged();
}

// ---------------------------------------------------------------------------
// Small procedures

TEST(SmallProceduresTest, SpacesAndByteLength) {
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(-3), "");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(ByteLength("토질층12"), 8);
  EXPECT_EQ(ByteLength(""), 0);
  EXPECT_EQ(ByteLength(std::string("ab\0cd", 5)), 2);  // up to the first NUL
  EXPECT_EQ(std::string(CRLF), "\r\n");
}

TEST(SmallProceduresTest, Log10UsesItsDivisor) {
  // ln(1000) = 6.907755279; / 2.302585093 = 3 to about 1e-10.
  EXPECT_NEAR(Log10(1000), 3, 1e-9);
  EXPECT_NEAR(Log10(0.01), -2, 1e-9);
  EXPECT_EQ(Log10(0), 0);
  EXPECT_EQ(Log10(-5), 0);
  EXPECT_EQ(Log10(std::nan("")), 0);
}

TEST(SmallProceduresTest, MinOfKeepsTheFirstOnATie) {
  EXPECT_EQ(MinOf(3, 1), 1);
  EXPECT_EQ(MinOf(1, 3), 1);
  // On a tie the first argument comes back: -0.0 and 0.0 compare equal.
  EXPECT_TRUE(std::signbit(MinOf(-0.0, 0.0)));
  EXPECT_FALSE(std::signbit(MinOf(0.0, -0.0)));
  EXPECT_EQ(MinOf(2, 2), 2);
}

TEST(SmallProceduresTest, SafeSqrt) {
  MessageLog log;
  EXPECT_EQ(SafeSqrt(-4), 0);
  EXPECT_EQ(SafeSqrt(0), 0);
  EXPECT_EQ(SafeSqrt(6.25), 2.5);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(SafeSqrt(std::nan("")), 0);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\tmsgbox\tok\tError in calculation of Square Root\tok"),
            std::string::npos)
      << lines[0];
}

// ---------------------------------------------------------------------------
// Paths

TEST(PathTest, TableWithBothSeparators) {
  const struct {
    const char* path;
    const char* extension;
    const char* stripped;
    const char* directory;  // nullptr: the current folder
    const char* base;
  } cases[] = {
      {"C:\\a\\model.dat", "dat", "C:\\a\\model", "C:\\a\\", "model"},
      {"C:\\a\\model", "", "C:\\a\\model", "C:\\a\\", "model"},
      {"C:\\a.b\\model", "b\\model", "C:\\a", "C:\\a.b\\", "a"},
      {"model.", "", "model", nullptr, "*"},
      {"C:\\a\\model.rev.dat", "dat", "C:\\a\\model.rev", "C:\\a\\", "model.rev"},
      {"model.dat", "dat", "model", nullptr, "*"},
      {"C:\\a\\", "", "C:\\a\\", "C:\\a\\", ""},
      {"", "", "", nullptr, "*"},
      {"\\Data\\Kd.DAT", "DAT", "\\Data\\Kd", "\\Data\\", "Kd"},  // case kept
  };
  const std::string cwd = CurrentFolder();
  auto slashed = [](std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
  };
  for (const auto& c : cases) {
    for (bool forward : {false, true}) {
      auto form = [&](const char* s) { return forward ? slashed(s) : std::string(s); };
      const std::string p = form(c.path);
      SCOPED_TRACE("path [" + p + "]");
      EXPECT_EQ(FileExtension(p), form(c.extension));
      EXPECT_EQ(StripExtension(p), form(c.stripped));
      EXPECT_EQ(DirectoryOf(p), c.directory ? form(c.directory) : cwd);
      EXPECT_EQ(BaseName(p), form(c.base));
    }
  }
  // The current folder comes without a trailing separator.
  ASSERT_FALSE(cwd.empty());
  if (cwd != "/") {
    EXPECT_NE(cwd.back(), '/');
  }
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  EXPECT_EQ(DirectoryOf("model.dat"), std::string(buf));
}

// ---------------------------------------------------------------------------
// FileStatus

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST(FileStatusTest, PresentMissingAndHeld) {
  Scratch dir;
  WriteFile(dir / "model.dat", "SOIL\r\n");
  WriteFile(dir / "plain", "x");
  const int before = OpenDescriptors();

  EXPECT_EQ(FileStatus(dir / "model.dat"), 1);
  EXPECT_EQ(FileStatus(dir / "nothing.dat"), 2);
  EXPECT_EQ(FileStatus(dir / "nofolder/model.dat"), 2);
  EXPECT_EQ(FileStatus(dir / "plain/model.dat"), 2);  // a file used as a folder
  EXPECT_EQ(FileStatus(""), 2);
  EXPECT_EQ(FileStatus(std::string("model.dat\0x", 11)), 0);
  EXPECT_EQ(OpenDescriptors(), before);

  // Held open for writing by this program, under two spellings.
  TextWriter writer;
  ASSERT_TRUE(writer.Open(dir / "out.lst"));
  EXPECT_EQ(FileStatus(dir / "out.lst"), 3);
  EXPECT_EQ(FileStatus(dir.path() + "/./out.lst"), 3);
  EXPECT_EQ(FileStatus(dir.path() + "//out.lst"), 3);
  EXPECT_EQ(FileStatus(dir / "model.dat"), 1);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(FileStatus(dir / "out.lst"), 1);
}

TEST(FileStatusTest, AccessRefusedCountsAsPresent) {
  Scratch dir;
  const std::string locked = dir / "locked.dat";
  WriteFile(locked, "x");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(FileStatus(locked), 1);
    return;
  }
  // Root reads every file: probe from a child that has dropped to an
  // unprivileged user, for whom the open is refused.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    _exit(FileStatus(locked));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 99) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// ---------------------------------------------------------------------------
// RunProgram and WaitSeconds

TEST(RunProgramTest, MissingProgramLogsOneBox) {
  MessageLog log;
  Scratch dir;
  const std::string missing = dir / "kdr";
  RunProgram(missing, {}, dir.path());
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The log escapes CR LF as \r\n.
  const std::string expected = "\tmsgbox\tok\tShell Program 실행에러\\r\\n" + missing +
                               " Err = " + std::to_string(ENOENT) + "  " +
                               std::strerror(ENOENT) + "\tok";
  EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];

  // Arguments follow the program in the command, blank-separated.
  RunProgram(missing, {"-x", "a.dat"}, dir.path());
  const auto two = log.Lines();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[1].find(missing + " -x a.dat Err = "), std::string::npos) << two[1];
}

TEST(RunProgramTest, StartsInTheWorkingFolderWithoutWaiting) {
  MessageLog log;
  Scratch dir;
  // The program writes its folder only after the test has created "go",
  // which the test does only once RunProgram has returned: a RunProgram
  // that waited for the program would see it time out and write "late".
  const std::string script =
      "for i in $(seq 100); do [ -e go ] && { pwd > out.tmp; mv out.tmp out; exit 0; }; "
      "sleep 0.05; done; echo late > out";
  RunProgram("/bin/sh", {"-c", script}, dir.path());
  WriteFile(dir / "go", "");
  std::string out;
  for (int i = 0; i < 200 && out.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    out = ReadFile(dir / "out");
  }
  EXPECT_EQ(out, fs::canonical(dir.path()).string() + "\n");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(WaitSecondsTest, WaitsOnTheSteadyClock) {
  const double t0 = SteadySeconds();
  WaitSeconds(0);
  WaitSeconds(-3);
  WaitSeconds(std::nanf(""));
  WaitSeconds(INFINITY);
  EXPECT_LT(SteadySeconds() - t0, 0.05);

  const double t1 = SteadySeconds();
  WaitSeconds(0.3f);
  const double waited = SteadySeconds() - t1;
  EXPECT_GE(waited, 0.3 - 1e-6);
  EXPECT_LT(waited, 2.0);
}

TEST(WaitSecondsTest, IgnoresAFixedWallClock) {
  // Tests fix the wall clock; a wait must still end (e.g. across midnight).
  SetFixedClock(2024, 3, 7, 23, 59, 59.9);
  const double t0 = SteadySeconds();
  WaitSeconds(0.2f);
  ClearFixedClock();
  EXPECT_GE(SteadySeconds() - t0, 0.2 - 1e-6);
}

// ---------------------------------------------------------------------------
// Plane geometry

TEST(GeometryTest, DistanceAngle) {
  const struct {
    double x1, y1, x2, y2, distance, angle;
  } cases[] = {
      // atan(4/3) = 0.9272952180 rad; * 57.29578 = 53.1301028.
      {0, 0, 3, 4, 5, 53.1301028},
      {0, 0, -1, 0, 1, 180},
      {0, 0, 0, -2, 2, -90},
      {0, 0, 0, 2, 2, 90},
      {1, 1, 1, 1, 0, 0},
      {0, 0, -1, -1, std::sqrt(2.0), 225},
  };
  for (const auto& c : cases) {
    double angle = -1;
    double distance = -1;
    DistanceAngle(c.x1, c.y1, c.x2, c.y2, angle, distance);
    EXPECT_NEAR(distance, c.distance, 1e-12);
    // 57.29578 differs from 180/pi by 2.3e-7 relative: 5e-5 degree at 225.
    EXPECT_NEAR(angle, c.angle, 1e-4) << c.x2 << "," << c.y2;
  }
  // The degree constant is 57.29578, not 180/pi: atan(1) * 57.29578 =
  // 45.00000038, where 180/pi would give 45 exactly.
  double angle = 0;
  double distance = 0;
  DistanceAngle(0, 0, 1, 1, angle, distance);
  EXPECT_NEAR(angle, 45.00000038, 5e-9);
}

TEST(GeometryTest, PolarPoint) {
  double x = 0;
  double y = 0;
  PolarPoint(1, 1, 90, 2, x, y);
  // 90 * 0.01745329 = 1.5707961, short of pi/2 by 2.27e-7:
  // x = 1 + 2 * cos(1.5707961) = 1.00000045.
  EXPECT_NEAR(x, 1.00000045, 1e-8);
  EXPECT_NEAR(y, 3, 1e-12);
  PolarPoint(0, 0, 180, 1, x, y);
  EXPECT_NEAR(x, -1, 1e-12);
  EXPECT_NEAR(y, 0, 1e-6);
}

TEST(GeometryTest, PerpendicularToLine) {
  double distance = -1;
  double angle = -1;
  ASSERT_TRUE(PerpendicularToLine(0, 0, 1, 1, 0, 2, distance, angle));
  EXPECT_NEAR(distance, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(angle, 135, 1e-4);
  // Vertical line: slope 1e15; the foot is off by about 3e-15.
  ASSERT_TRUE(PerpendicularToLine(5, 0, 5, 10, 8, 3, distance, angle));
  EXPECT_NEAR(distance, 3, 1e-9);
  EXPECT_NEAR(angle, 0, 1e-6);
  // A point on the line: distance 0.
  ASSERT_TRUE(PerpendicularToLine(0, 0, 2, 1, 4, 2, distance, angle));
  EXPECT_NEAR(distance, 0, 1e-12);
}

TEST(GeometryTest, LineIntersection) {
  double x = -1;
  double y = -1;
  ASSERT_TRUE(LineIntersection(0, 0, 1, 1, 0, 2, 2, 0, x, y));
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  ASSERT_TRUE(LineIntersection(5, 0, 5, 1, 0, 0, 1, 1, x, y));
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 5, 1e-9);
  // Outside both segments: the lines are unbounded.
  ASSERT_TRUE(LineIntersection(0, 0, 1, 0, 10, -1, 10, 1, x, y));
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
}

TEST(GeometryTest, UndefinedInputsGiveNoResult) {
  double a = -1;
  double b = -1;
  // Horizontal line to PerpendicularToLine.
  EXPECT_FALSE(PerpendicularToLine(0, 2, 5, 2, 1, 7, a, b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  const struct {
    double x1, y1, x2, y2, x3, y3, x4, y4;
  } parallel[] = {
      {0, 0, 1, 1, 0, 1, 1, 2},  // equal slopes
      {0, 0, 1, 1, 0, 0, 2, 2},  // the same line
      {1, 0, 1, 5, 3, 0, 3, 5},  // two vertical lines
      {1, 0, 1, 5, 2, 2, 2, 2},  // a point counts as vertical
  };
  for (const auto& p : parallel) {
    a = b = -1;
    EXPECT_FALSE(LineIntersection(p.x1, p.y1, p.x2, p.y2, p.x3, p.y3, p.x4, p.y4, a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
  }
  // Nothing reaches the caller as a NaN or an infinity.
  const double inf = INFINITY;
  EXPECT_FALSE(LineIntersection(0, 0, 1, inf, 0, 0, 1, 1, a, b));
  EXPECT_FALSE(PerpendicularToLine(0, 0, 1e-310, 1, 0, 0, a, b));
  EXPECT_TRUE(std::isfinite(a) && std::isfinite(b));
}

}  // namespace
}  // namespace kadon
