// The lines of a model file that the model page does not model (comments,
// rows read into no table, the runner's own records, the end line and what
// follows it) survive the model page's save where they stood, next to the
// record they followed; the rows the page edits are written by the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/modelparse.h"
#include "common/textutil.h"
#include "main/model/datfile.h"
#include "main/model/datlines.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"
#include "platform/core/textfile.h"
#include "tests/main/model/modeltest.h"

namespace kadon {
namespace {

using test::CrlfLines;
using test::MessageLog;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;
using Lines = std::vector<std::string>;

std::string Crlf(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// A strutted wall in two soils with an engineer's notes (CP949 file text:
// the Hangul notes are written in UTF-8 here and converted).
const Lines kNoted = {
    "* 흙막이 검토, section A-A",
    "PROJECT    강남 현장 strutted wall",
    "UNIT M",
    "' 지반조사 BH-3",
    "SOIL   1   fill",
    "           1.8      .8      1       25      1000      1       25      1500",
    "       2   weathered soil",
    "           1.9      .9      2       30      2000      2       30      3000",
    "# the strut rows",
    "STRUT   1    1.5     .01      20     3     10      .1      0     0",
    "* strut 2 was moved below",
    "        2    5       .01      20     3     0       .1      0     0",
    "GAP 0.5",
    "",
    "VWALL   1    16      .02      .0004      2.1E+07     1.5      .4     .4     0",
    "",
    "Division    .5",
    "// division kept at half a metre",
    "Solution    0",
    "Output      1",
    "",
    "STEP  1  cut to 2 m",
    "      * the first cut",
    "      EXCAVATION 2",
    "",
    "STEP  2  strut 1",
    "      CONSTRUCTION STRUT 1",
    "      EXCAVATION 4",
    "",
    "END",
};

std::string Cp949(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += Utf8ToCp949(l) + "\r\n";
  return out;
}

// The lines no program reads that are not rows: the model's notes.
Lines Notes(const Lines& lines) {
  const ModelFileParse p = ParseModelLines(lines);
  Lines out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string t = TrimBlanks(lines[i], TrimEnds::Both, " \t");
    if (p.Lines[i].Kind == LineKind::Unknown && !t.empty() && !std::isdigit(static_cast<unsigned char>(t[0]))) {
      out.push_back(t);
    }
  }
  return out;
}

class KeptLines : public ::testing::Test {
protected:
  void SetUp() override { ResetKdTables(); }
  void Load(const std::string& path) {
    DeleteModelData();
    DeleteStepData();
    ASSERT_TRUE(ReadFromDat(path));
  }
  // Saves the model over `name` in the scratch folder; its lines (UTF-8).
  Lines Save(const std::string& name = "saved.dat") {
    EXPECT_TRUE(DSaveToDat(dir_ / name));
    Lines lines = CrlfLines(ReadBytes(dir_ / name));
    for (std::string& l : lines) l = Cp949ToUtf8(l);
    return lines;
  }
  // The line after the first line that begins with `prefix`.
  static std::string After(const Lines& lines, const std::string& prefix) {
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].rfind(prefix, 0) == 0) return lines[i + 1];
    }
    return "(no line " + prefix + ")";
  }
  ScratchDir dir_;
  MessageLog log_;
};

// Every note stays, once, in its order, right after the record it followed;
// a second save writes the same file.
TEST_F(KeptLines, EveryLineThePageDoesNotModelStaysAfterItsRecord) {
  WriteBytes(dir_ / "noted.dat", Cp949(kNoted));
  Load(dir_ / "noted.dat");
  EXPECT_EQ(RecordCounts.soils, 2);
  ASSERT_EQ(RecordCounts.struts, 1);  // strut 2 follows a comment: no table's row
  const Lines saved = Save();
  EXPECT_EQ(Notes(saved), Notes(kNoted));
  EXPECT_EQ(saved.front(), "* 흙막이 검토, section A-A");
  EXPECT_EQ(saved[1], "PROJECT    강남 현장 strutted wall ");
  EXPECT_EQ(saved[2], "UNIT M");
  EXPECT_EQ(saved[3], "' 지반조사 BH-3");
  // After soil 2's property line, and after strut 1's row: the note, the
  // row read into no table and the runner's GAP line, as written.
  EXPECT_EQ(After(saved, "           1.9 "), "# the strut rows");
  const auto strut = std::find_if(saved.begin(), saved.end(), [](const std::string& l) { return l.rfind("STRUT", 0) == 0; });
  ASSERT_NE(strut, saved.end());
  ASSERT_LT(strut + 3, saved.end());
  EXPECT_EQ(Lines(strut + 1, strut + 4), (Lines{"* strut 2 was moved below",
                                                "        2    5       .01      20     3     0       .1      0     0",
                                                "GAP 0.5"}));
  EXPECT_EQ(After(saved, "Division"), "// division kept at half a metre");
  EXPECT_EQ(After(saved, "STEP  1  "), "      * the first cut");
  // Read back: the same tables and the same kept lines; saved again, the same file.
  const std::vector<KeptModelLine> kept = KeptModelLines;
  Load(dir_ / "saved.dat");
  EXPECT_EQ(RecordCounts.struts, 1);
  EXPECT_EQ(KeptModelLines, kept);
  EXPECT_EQ(Save("again.dat"), saved);
  EXPECT_TRUE(log_.Boxes().empty());
}

// The page's edits: a strut added after the kept lines is a row of the
// STRUT table for every reader (it starts a group of its own), and the
// lines of a deleted record stay after the last record left, or where the
// table stands when none is left.
TEST_F(KeptLines, RowsThePageEditsAreReadAsRowsTheKeptLinesStay) {
  WriteBytes(dir_ / "noted.dat", Cp949(kNoted));
  const struct Case {
    const char* what;
    void (*edit)();
    int soils, struts;
  } cases[] = {
      {"a strut added",
       [] {
         RecordCounts.struts = 2;
         StrutData[2] = StrutData[1];
         StrutData[2].number = 2;
         StrutData[2].depth = 6.5f;
       },
       2, 2},
      {"soil 2 deleted", [] { RecordCounts.soils = 1; }, 1, 1},
      {"every strut deleted", [] { RecordCounts.struts = 0; }, 2, 0},
      {"every soil deleted, then two struts added",
       [] {
         RecordCounts.soils = 0;
         RecordCounts.struts = 3;
         for (int i = 2; i <= 3; ++i) {
           StrutData[i] = StrutData[1];
           StrutData[i].number = static_cast<int16_t>(i);
           StrutData[i].depth = 2.0f * static_cast<float>(i);
         }
       },
       0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(dir_ / "noted.dat");
    c.edit();
    const std::vector<StrutRecord> struts(StrutData.begin() + 1, StrutData.begin() + 1 + RecordCounts.struts);
    const Lines saved = Save();
    EXPECT_EQ(Notes(saved), Notes(kNoted));
    EXPECT_NE(std::find(saved.begin(), saved.end(), "        2    5       .01      20     3     0       .1      0     0"),
              saved.end());
    Load(dir_ / "saved.dat");
    EXPECT_EQ(RecordCounts.soils, c.soils);
    ASSERT_EQ(RecordCounts.struts, c.struts);
    for (int i = 1; i <= c.struts; ++i) EXPECT_EQ(StrutData[i].depth, struts[static_cast<size_t>(i - 1)].depth) << i;
  }
}

// A large model full of notes keeps them all: its save is the file's size
// but for the layout of the rows the page writes.
TEST_F(KeptLines, ALargeModelWithCommentsKeepsItsSize) {
  Lines big = kNoted;
  Lines notes;
  for (int i = 0; i < 60000; ++i) {
    notes.push_back("* 측정 기록 " + std::to_string(i) + ": 변위 " + std::to_string(i % 97) +
                    " mm, 버팀보 하중 검토 완료 -- inclinometer reading kept for the record");
  }
  big.insert(big.begin() + 9, notes.begin(), notes.end());  // after the soils
  const std::string bytes = Cp949(big);
  ASSERT_GT(bytes.size(), 4000000u);
  WriteBytes(dir_ / "big.dat", bytes);
  Load(dir_ / "big.dat");
  EXPECT_TRUE(DSaveToDat(dir_ / "big.dat"));
  const std::string saved = ReadBytes(dir_ / "big.dat");
  EXPECT_GE(saved.size(), bytes.size() - bytes.size() / 1000);
  EXPECT_NE(saved.find(Utf8ToCp949(notes.back())), std::string::npos);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '*'), std::count(bytes.begin(), bytes.end(), '*'));
}

// The end line: DEG stays the end line with what follows it, END closing
// the file after them (as kdr's own rewrite closes it); an END after DEG is
// not written twice; an END among the records is kept where it stands, and
// a model without steps keeps one END at its end, save after save.
TEST_F(KeptLines, EndLines) {
  const Lines steps = {"STEP  1  cut", "      EXCAVATION 2", ""};
  const Lines head = {"PROJECT    Ends", "", "VWALL   1    16      .02      .0004      2.1E+07     1.5      .4     .4     0", ""};
  auto model = [&](const Lines& between, const Lines& ending) {
    Lines l = head;
    l.insert(l.end(), between.begin(), between.end());
    l.insert(l.end(), steps.begin(), steps.end());
    l.insert(l.end(), ending.begin(), ending.end());
    return l;
  };
  const struct Case {
    const char* what;
    Lines file;
    Lines last;  // the saved file's last lines
    long ends;   // END lines in the saved file
  } cases[] = {
      {"END", model({}, {"END"}), {"      EXCAVATION 2", "", "", "END"}, 1},
      {"DEG", model({}, {"DEG"}), {"", "", "DEG", "END"}, 1},
      {"deg and a note after it", model({}, {"  deg", "the model ends here"}),
       {"", "  deg", "the model ends here", "END"}, 1},
      {"DEG then END", model({}, {"DEG", "END"}), {"", "DEG", "END"}, 1},
      {"END among the records", model({"END", "Output      1"}, {"END"}), {"", "END"}, 2},
      {"no steps", Lines{"PROJECT    No steps", "", "Output      1", "", "END"}, {"Output      1 ", "", "", "END"}, 1},
      {"no steps, END among the records",
       Lines{"PROJECT    No steps", "END", "Output      1", "", "END", "tail text"},
       {"", "END", "tail text"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir_ / "ends.dat", Crlf(c.file));
    Load(dir_ / "ends.dat");
    const Lines saved = Save();
    ASSERT_GE(saved.size(), c.last.size());
    EXPECT_EQ(Lines(saved.end() - static_cast<std::ptrdiff_t>(c.last.size()), saved.end()), c.last)
        << Crlf(saved);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "END"), c.ends);
    Load(dir_ / "saved.dat");
    EXPECT_EQ(Save("again.dat"), saved);
  }
}

// The design block kept on a failed save (a wall segment of no family) is
// the file's design lines only: a block between two steps writes no step
// twice, and a step command after the last step's block stays once.
TEST_F(KeptLines, TheDesignBlockKeptOnAFailedSaveWritesNoStepTwice) {
  const Lines file = {"PROJECT    Blocks", "", "Output      1", "",
                      "STEP  1  cut", "      EXCAVATION 2", "",
                      "DESIGN", "", "HPILE     0      3 ", "HPSIZE    H-1     0 ", "",
                      "STEP  2  strut", "      EXCAVATION 4", "",
                      "STEP  3  last", "      EXCAVATION 5", "",
                      "DESIGN", "", "TIMBER     0      5 ", "", "      EXCAVATION 6", "",
                      "END"};
  WriteBytes(dir_ / "blocks.dat", Crlf(file));
  Load(dir_ / "blocks.dat");
  ASSERT_EQ(RecordCounts.steps, 3);
  EXPECT_EQ(DesignBlockOf(file), (Lines{"DESIGN", "", "HPILE     0      3 ", "HPSIZE    H-1     0 ", "", "DESIGN",
                                        "", "TIMBER     0      5 "}));
  RecordCounts.designWalls = 1;
  DesignWallSegment[1] = {1, 0, 3, "XX-1", 0, 0, 0, 0, 0, 0, ""};
  EXPECT_TRUE(DSaveToDat(dir_ / "blocks.dat"));
  ASSERT_EQ(log_.Boxes().size(), 1u);
  Lines saved = CrlfLines(ReadBytes(dir_ / "blocks.dat"));
  for (const char* once : {"STEP  1  cut ", "STEP  2  strut ", "STEP  3  last ", "      EXCAVATION 4", "      EXCAVATION 5",
                           "      EXCAVATION 6", "HPILE     0      3 ", "TIMBER     0      5 "}) {
    EXPECT_EQ(std::count(saved.begin(), saved.end(), once), 1) << once << "\n" << Crlf(saved);
  }
  // The command after the last block stays after it, in the last step for kdr.
  const ModelFileParse p = ParseModelLines(saved);
  EXPECT_EQ(p.StepHeads.size(), 3u);
  const auto six = std::find(saved.begin(), saved.end(), "      EXCAVATION 6");
  ASSERT_NE(six, saved.end());
  EXPECT_EQ(p.Lines[static_cast<size_t>(six - saved.begin())].Kind, LineKind::Command);
  EXPECT_EQ(p.Lines[static_cast<size_t>(six - saved.begin())].Step, 3);
}

}  // namespace
}  // namespace kadon
