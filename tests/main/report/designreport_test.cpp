// The design report on small design output files: the document read back
// with the .odt checker and compared with paragraphs and tables written
// out from the report's blocks.
#include "main/report/designreport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/textfile.h"
#include "tests/main/model/modeltest.h"
#include "tests/platform/office/odtcheck.h"
#include "tests/support/asuser.h"

namespace kadon {
namespace {

using Lines = std::vector<std::string>;

// The mix-ratio title. A line holding it, with blanks around allowed but not a tab before it, is
// kept as a paragraph and followed by an empty one. The next three lines are dropped, and the rows
// after them fill a five-column table under kMixHeader.
const char* const kMix = "결정되어야 하며, 토질별 배합비의 개략치는 다음과 같다.";
// The anchor-design title. The line after it is dropped. If the next line is the soil title, it is
// kept, followed by an empty paragraph, and three head lines are dropped; otherwise the
// eight-column soil table starts at once.
const char* const kAnchor = "**************   앵   커   설   계   **************";
// A line holding this title may be followed by a line that carries the picture from wall1.bmp in
// front of its text, and then by a formatted block.
const char* const kSection = "**************    대   표   단   면    **************";
const char* const kMixHeader =
    "R [토 질] [시멘트 (kg)] [Bentonite (kg)] [물 (ℓ)] [현장 Core 시험에의한 일축압축강도 (kg/㎠)]";
// The soil table's two header rows; the table's row count includes both, so a table with one data
// row dumps as "T 3×8".
const char* const kSoilHeader1 =
    "R [지층번호]^2 [심도\\n(m)]^2 [토층상부]>2 ~ [토층하부]>2 ~ [τ]^2 [지층명]^2";
const char* const kSoilHeader2 = "R ~ ~ [C] [Phi] [C] [Phi] ~ ~";
const char* const kDataHeader =
    "R [앵커심도] [심도 (m)] [간격 (m)] [자유장 (m)] [각도 (˚)] [초기인장력 (t/ea)] [축력 (t/ea)]";
const char* const kLengthHeader =
    "R [앵커      번호] [Strand    갯수] [자유장     (m)] [정착장     (m)] [총앵커길이 (m)] "
    "[계산상 J.F. (t)] [시험앵커 J.F. (t)]";

// Concatenates the line groups in order; used to build long inputs and expected bodies from Rows,
// MixRows and PlainRows.
Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each test gets a scratch folder and a log of the message boxes the report raises, so every box
// can be counted and searched.
class Report : public ::testing::Test {
protected:
  void SetUp() override {
    // QGuiApplication keeps references to argc and argv, so they are static and outlive it. The
    // application is created once and shared by every later test.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }
  // The report is found beside this model path: it reads wall1.dsn and wall1.bmp and writes
  // wall1-design.odt or the next free name.
  std::string Model() const { return dir_ / "wall1.dat"; }
  void Dsn(const Lines& lines) { ASSERT_TRUE(WriteAllLinesAtomic(dir_ / "wall1.dsn", lines)); }
  void Bmp(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(dir_ / "wall1.bmp"), "BMP"));
  }
  // Each case writes its report afresh (an earlier one would be kept).
  Lines Run(bool formats = false) {
    // An existing wall1-design.odt would make the report ask before replacing it and write under
    // another name, so it is removed first.
    std::filesystem::remove(dir_ / "wall1-design.odt");
    const std::string out = RunDesignReport(Model());
    EXPECT_EQ(out, dir_ / "wall1-design.odt");
    if (out.empty()) return {};
    test::OdtPackage p;
    std::string error;
    EXPECT_TRUE(test::ReadOdtPackage(out, p, &error)) << error;
    // Each dumped line is "P [text]" for a paragraph, "T rows×columns" for a table, or "R [cell]
    // ..." for a table row. With formats, the layout of each line follows it.
    return test::DumpOdtBody(p, formats);
  }
  test::ScratchDir dir_;
  test::MessageLog log_;
};

// One input file and the body dump expected from it; name labels failures through SCOPED_TRACE.
struct Case {
  const char* name;
  Lines dsn;
  Lines body;
};

// Row k of a design output file, e.g. k = 3 gives "s3 30 2 3 4"; MixRows gives the same as a table
// row and PlainRows as a plain paragraph.
Lines Rows(int first, int last) {
  Lines out;
  for (int r = first; r <= last; ++r) {
    const std::string k = std::to_string(r);
    out.push_back("s" + k + " " + k + "0 2 3 4");
  }
  return out;
}

Lines MixRows(int first, int last) {
  Lines out;
  for (int r = first; r <= last; ++r) {
    const std::string k = std::to_string(r);
    out.push_back("R [s" + k + "] [" + k + "0] [2] [3] [4]");
  }
  return out;
}

Lines PlainRows(int first, int last) {
  Lines out;
  for (int r = first; r <= last; ++r) {
    const std::string k = std::to_string(r);
    out.push_back("P [s" + k + " " + k + "0 2 3 4]");
  }
  return out;
}

// Every dump ends with one empty paragraph. A line reading exactly "!>" outside a block is
// dropped, as the closing-lines case shows. A mix table takes at most 20 rows (T 21×5), and later
// rows stay paragraphs. Fields split on blanks and commas: only the first five are kept, and a
// short row is padded with empty cells. A one-field line ends the table and stays a paragraph.
TEST_F(Report, BlocksOfTheDesignOutputFile) {
  const std::string soilTitle = "[1] 굴착지반의 지층조건";
  const std::vector<Case> cases = {
      {"no title", {"a", "", " b ", "\tx"}, {"P [a]", "P []", "P [ b ]", "P [\\tx]", "P []"}},
      {"closing lines", {"!>", " !>", "!> "}, {"P [ !>]", "P [!> ]", "P []"}},
      {"mix ratio with blanks around the title",
       {std::string("  ") + kMix + "  ", "h1", "h2", "h3", "sand 250 20 300 5",
        "clay,260,25,310,6,extra", "rock 1", "", "after"},
       {std::string("P [  ") + kMix + "  ]", "P []", "T 4×5", kMixHeader,
        "R [sand] [250] [20] [300] [5]", "R [clay] [260] [25] [310] [6]",
        "R [rock] [1] [] [] []", "P []", "P [after]", "P []"}},
      {"mix ratio after a tab is no title",
       {std::string("\t") + kMix, "x"},
       {std::string("P [\\t") + kMix + "]", "P [x]", "P []"}},
      {"mix ratio whose first row has one field",
       {kMix, "h1", "h2", "h3", "end", "more"},
       {std::string("P [") + kMix + "]", "P []", "T 1×5", kMixHeader, "P [end]", "P [more]",
        "P []"}},
      {"mix ratio of 25 rows",
       Join({{kMix, "h", "h", "h"}, Rows(1, 25), {""}}),
       Join({{std::string("P [") + kMix + "]", "P []", "T 21×5", kMixHeader}, MixRows(1, 20),
             PlainRows(21, 25), {"P []", "P []"}})},
      {"soil name with a blank",
       {kMix, "h", "h", "h", "silty sand 250 20 300 5", ""},
       {std::string("P [") + kMix + "]", "P []", "T 2×5", kMixHeader,
        "R [silty] [sand] [250] [20] [300]", "P []", "P []"}},
      {"anchor design section",
       {kAnchor, "dropped", " " + soilTitle + " ", "d", "d", "d",
        "1 3.0 0 30 0 30 4 fill", "2 10 1 32 1.5 33 6 weathered soil x y", "0 end",
        "[2] 앵커 설계 Data", "d", "d", "d", "1 2.5 1.8 6 30 20 25", "-1 5.5 1.8 5 30 20 26",
        "", "tail"},
       {std::string("P [") + kAnchor + "]", "P []", "P [ " + soilTitle + " ]", "P []", "T 4×8",
        kSoilHeader1, kSoilHeader2, "R [1] [3.0] [0] [30] [0] [30] [4] [fill]",
        "R [2] [10] [1] [32] [1.5] [33] [6] [weathered soil]", "P []", "P [[2] 앵커 설계 Data]",
        "P []", "T 3×7", kDataHeader, "R [1] [2.5] [1.8] [6] [30] [20] [25]",
        "R [-1] [5.5] [1.8] [5] [30] [20] [26]", "P []", "P [tail]", "P []"}},
      {"anchor design without its section title and without data",
       {kAnchor, "dropped", "[1] 굴착지반의 지층조건\t", "next", "[2] 앵커 설계 data"},
       {std::string("P [") + kAnchor + "]", "P []", "T 2×8", kSoilHeader1, kSoilHeader2, "P []",
        "P [next]", "P [[2] 앵커 설계 data]", "P []"}},
      {"anchor data ended by the length title",
       {kAnchor, "d", "1 3 0 30 0 30 4 a", "x", "[2] 앵커 설계 Data", "d", "d", "d",
        "1 2 3 4 5 6 7", "[8] 앵커 소요장 집계", "d", "d", "d", "1 2 3 4 5 6 7", ""},
       {std::string("P [") + kAnchor + "]", "P []", "T 3×8", kSoilHeader1, kSoilHeader2,
        "R [1] [3] [0] [30] [0] [30] [4] [a]", "P []", "P [[2] 앵커 설계 Data]", "P []",
        "T 2×7", kDataHeader, "R [1] [2] [3] [4] [5] [6] [7]", "P [[8] 앵커 소요장 집계]",
        "P [d]", "P [d]", "P [d]", "P [1 2 3 4 5 6 7]", "P []", "P []"}},
      {"length table ended by the section title",
       {" [6] 앵커 소요장 집계", "d", "d", "d", "1 3 7.5 8 15.5 40 48", kSection, "text"},
       {"P [ [6] 앵커 소요장 집계]", "P []", "T 2×7", kLengthHeader,
        "R [1] [3] [7.5] [8] [15.5] [40] [48]", std::string("P [") + kSection + "]",
        "P [text]", "P []"}},
      {"length table without rows", {"[8] 앵커 소요장 집계", "d", "d", "d", "none"},
       {"P [[8] 앵커 소요장 집계]", "P []", "T 1×7", kLengthHeader, "P [none]", "P []"}},
      {"formatted block of two lines",
       {"<!", "one", "two", "!>", "next"},
       {"P [one]", "P [two]", "P [!>]", "P [next]", "P []"}},
      {"representative title then a formatted block",
       {kSection, "<!", "one", "two", "three", "!>"},
       {std::string("P [") + kSection + "]", "P [one]", "P [two]", "P [three]", "P []"}},
  };
  // Each case rewrites wall1.dsn and runs the report again, so cases do not see each other's
  // files.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dsn(c.dsn);
    EXPECT_EQ(Run(), c.body);
  }
}

// With exactly eight fields the soil name is the eighth. With fifteen, the eighth and ninth are
// joined into one cell and the rest are dropped. d[7] is the first data row after the title, soil
// title, empty paragraph, table line and two header rows.
TEST_F(Report, SoilRowOfExactlyEightAndOfFifteenFields) {
  Dsn({kAnchor, "d", "[1] 굴착지반의 지층조건", "d", "d", "d", "1 2 3 4 5 6 7 name",
       "2 2 3 4 5 6 7 a b c d e f g h", ""});
  const Lines d = Run();
  ASSERT_GE(d.size(), 9u);
  EXPECT_EQ(d[7], "R [1] [2] [3] [4] [5] [6] [7] [name]");
  EXPECT_EQ(d[8], "R [2] [2] [3] [4] [5] [6] [7] [a b]");
}

// Twenty rows fill the length table (T 21×7 counts the header row). The "0" after them is not a
// row and stays a plain paragraph.
TEST_F(Report, TwentyRowsAndTheirEndingLine) {
  Lines dsn = {"[8] 앵커 소요장 집계", "d", "d", "d"};
  Lines body = {"P [[8] 앵커 소요장 집계]", "P []", "T 21×7", kLengthHeader};
  for (int r = 1; r <= 20; ++r) {
    dsn.push_back(std::to_string(r) + " 1 2 3 4 5 6");
    body.push_back("R [" + std::to_string(r) + "] [1] [2] [3] [4] [5] [6]");
  }
  dsn.push_back("0");
  body.push_back("P [0]");
  body.push_back("P []");
  Dsn(dsn);
  EXPECT_EQ(Run(), body);
}

// A 40×20 bitmap becomes a 40×20 image at the start of the line after the section title. The three
// lines of the "<!" block get a fixed 11 pt line height, zero margins and indents, and no widow
// control. The plain line after the block keeps 100% line height.
TEST_F(Report, PictureAndFormats) {
  Bmp(40, 20);
  Dsn({kSection, "그림 1", "<!", "one", "two", "three", "!>", "plain"});
  const Lines d = Run(true);
  ASSERT_EQ(d.size(), 7u);
  EXPECT_EQ(d[1].rfind("P [{IMG 40×20}그림 1]", 0), 0u) << d[1];
  for (int i = 2; i <= 4; ++i) {
    EXPECT_NE(d[i].find("align=justify lh=11.000pt ml=0.000pt mr=0.000pt ti=0.000pt "
                        "mt=0.000pt mb=0.000pt widows=0"),
              std::string::npos)
        << d[i];
  }
  // d[5] is the first line after the block; "!>" after three block lines closes the block and is
  // not dumped.
  EXPECT_NE(d[5].find("P [plain] align=justify lh=100%"), std::string::npos) << d[5];
  EXPECT_NE(d[0].find("fonts=NanumGothicCoding/NanumGothicCoding/NanumGothicCoding"),
            std::string::npos);
}

// Every cell format in the dump must be "{center,middle}", 15 characters compared at each brace.
// Exactly one row, the length table's header row, is dumped as a kept row.
TEST_F(Report, TablesAreCentredAndTheLengthHeaderKeptTogether) {
  Dsn({kAnchor, "d", "1 3 0 30 0 30 4 a", "", "[2] 앵커 설계 Data", "d", "d", "d",
       "1 2 3 4 5 6 7", "", "[8] 앵커 소요장 집계", "d", "d", "d", "1 2 3 4 5 6 7", ""});
  const Lines d = Run(true);
  int kept = 0;
  for (const std::string& line : d) {
    if (line[0] != 'R') continue;
    if (line.rfind("R keep", 0) == 0) {
      ++kept;
      EXPECT_NE(line.find("[앵커      번호]"), std::string::npos);
    }
    for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
      EXPECT_EQ(line.compare(at, 15, "{center,middle}"), 0) << line;
    }
  }
  EXPECT_EQ(kept, 1);
}

// The file ends inside each block. The open table is closed with the rows it has, the body still
// ends with one empty paragraph, and no message box is raised.
TEST_F(Report, EndOfTheFileInsideEveryBlock) {
  const std::vector<Case> cases = {
      {"dropped head lines", {kMix, "h"}, {std::string("P [") + kMix + "]", "P []", "T 1×5",
                                           kMixHeader, "P []"}},
      {"mix rows", {kMix, "h", "h", "h", "a 1 2 3 4"},
       {std::string("P [") + kMix + "]", "P []", "T 2×5", kMixHeader, "R [a] [1] [2] [3] [4]",
        "P []"}},
      {"soil rows", {kAnchor, "d", "1 3 0 30 0 30 4 a"},
       {std::string("P [") + kAnchor + "]", "P []", "T 3×8", kSoilHeader1, kSoilHeader2,
        "R [1] [3] [0] [30] [0] [30] [4] [a]", "P []", "P []"}},
      {"anchor data rows", {kAnchor, "d", "x", "[2] 앵커 설계 Data", "d", "d", "d", "1 2 3 4 5 6 7"},
       {std::string("P [") + kAnchor + "]", "P []", "T 2×8", kSoilHeader1, kSoilHeader2, "P []",
        "P [[2] 앵커 설계 Data]", "P []", "T 2×7", kDataHeader, "R [1] [2] [3] [4] [5] [6] [7]",
        "P []"}},
      {"length rows", {"[8] 앵커 소요장 집계", "d"},
       {"P [[8] 앵커 소요장 집계]", "P []", "T 1×7", kLengthHeader, "P []"}},
      {"formatted block", {"<!", "one"}, {"P [one]", "P []"}},
      {"after the representative title", {kSection}, {std::string("P [") + kSection + "]", "P []"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dsn(c.dsn);
    EXPECT_EQ(Run(), c.body);
  }
  EXPECT_TRUE(log_.Boxes().empty());
}

// Each run's outcome is read from its return value, the message boxes and the bytes of the files
// already there. The box count therefore grows across the steps below.
TEST_F(Report, MissingFilesAndFailures) {
  const std::string report = dir_ / "wall1-design.odt";
  test::WriteBytes(report, "older report");
  // No design output file: a box naming it, the older report left alone.
  EXPECT_EQ(RunDesignReport(Model()), "");
  ASSERT_EQ(log_.Boxes().size(), 1u);
  EXPECT_NE(log_.Boxes()[0].text.find(dir_ / "wall1.dsn"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(report), "older report");
  // A picture that is no picture: the report without it, one box naming
  // it; the earlier report kept (the default answer) and the new one
  // written under the next free name.
  Dsn({kSection, "x", kSection, "y"});
  test::WriteBytes(dir_ / "wall1.bmp", "BM broken");
  const std::string second = dir_ / "wall1-design-2.odt";
  EXPECT_EQ(RunDesignReport(Model()), second);
  // Boxes 1 and 2 are the broken picture and the question about the existing report. The picture
  // is reported once, though two section titles ask for it.
  ASSERT_EQ(log_.Boxes().size(), 3u);
  EXPECT_NE(log_.Boxes()[1].text.find(dir_ / "wall1.bmp"), std::string::npos);
  EXPECT_NE(log_.Boxes()[2].text.find(report), std::string::npos);
  EXPECT_NE(log_.Boxes()[2].text.find(second), std::string::npos);
  EXPECT_EQ(test::ReadBytes(report), "older report");
  test::OdtPackage p;
  std::string error;
  ASSERT_TRUE(test::ReadOdtPackage(second, p, &error)) << error;
  EXPECT_EQ(test::DumpOdtBody(p, false),
            (Lines{"P [" + std::string(kSection) + "]", "P [x]", "P [" + std::string(kSection) + "]",
                   "P [y]", "P []"}));
  // A third run keeps both and takes the name after them.
  const std::string secondBytes = test::ReadBytes(second);
  EXPECT_EQ(RunDesignReport(Model()), dir_ / "wall1-design-3.odt");
  EXPECT_EQ(test::ReadBytes(report), "older report");
  EXPECT_EQ(test::ReadBytes(second), secondBytes);
  // A folder of the report's name is passed over, without a question, to
  // the next free name.
  std::filesystem::remove(dir_ / "wall1.bmp");
  std::filesystem::remove(report);
  std::filesystem::create_directory(report);
  // The folder case must raise no box, so the count before the run is kept to compare against.
  size_t before = log_.Boxes().size();
  EXPECT_EQ(RunDesignReport(Model()), dir_ / "wall1-design-4.odt");
  EXPECT_EQ(log_.Boxes().size(), before);
  EXPECT_TRUE(std::filesystem::is_directory(report));
  // A report that cannot be written (a link into a folder that is not
  // there, followed as every rewrite follows links): the file and the
  // system's reason.
  std::filesystem::remove(report);
  // The link names a file in a folder that does not exist yet. Writing through it fails with
  // ENOENT, and the box gives the path and the system's text for that error.
  std::filesystem::create_symlink(std::string(dir_ / "gone") + "/wall1-design.odt", report);
  before = log_.Boxes().size();
  EXPECT_EQ(RunDesignReport(Model()), "");
  ASSERT_EQ(log_.Boxes().size(), before + 1);
  const std::string failure = log_.Boxes()[before].text;
  EXPECT_EQ(failure.rfind("보고서 파일(" + report + ")을 저장하지 못했습니다: ", 0), 0u) << failure;
  EXPECT_NE(failure.find(std::strerror(ENOENT)), std::string::npos) << failure;
  // A link to a report elsewhere stays a link; the file it names is written.
  std::filesystem::create_directory(dir_ / "gone");
  EXPECT_EQ(RunDesignReport(Model()), report);
  EXPECT_TRUE(std::filesystem::is_symlink(report));
  EXPECT_TRUE(test::ReadOdtPackage(std::string(dir_ / "gone") + "/wall1-design.odt", p, &error)) << error;
  std::filesystem::remove(report);
  // Replaced only when the engineer says so.
  std::filesystem::remove(report);
  test::WriteBytes(report, "older report");
  // The UI service is reset after the answer is set and again after it is cleared, so the "yes"
  // applies only to this run.
  setenv("KADON_ANSWERS", "yes", 1);
  ResetUiServiceForTesting();
  EXPECT_EQ(RunDesignReport(Model()), report);
  unsetenv("KADON_ANSWERS");
  ResetUiServiceForTesting();
  EXPECT_NE(test::ReadBytes(report), "older report");
}

// A report its user may not write (mode 0444) is not replaced, even when
// the engineer answers "yes": the box says so and the next free name takes
// the report. The superuser writes anything, so the case runs as another
// user.
TEST_F(Report, AReadOnlyReportIsNotReplaced) {
  // This test needs a user other than the superuser and skips without one. The scratch folder and
  // the log folder are handed to that user, so the run can write the new report and its boxes
  // there.
  test::UserIds user;
  if (!test::UnprivilegedUser(user)) GTEST_SKIP() << "no unprivileged user on this machine";
  const std::string report = dir_ / "wall1-design.odt";
  Dsn({kSection, "x"});
  test::WriteBytes(report, "older report");
  ASSERT_EQ(chmod(report.c_str(), 0444), 0);
  test::GiveTree(dir_.path(), user);
  test::GiveTree(log_.Folder(), user);
  setenv("KADON_ANSWERS", "yes", 1);
  ResetUiServiceForTesting();
  const std::string next = dir_ / "wall1-design-2.odt";
  // The run happens as the other user and reports back through the status: 1 if the report went to
  // wall1-design-2.odt, 0 otherwise, or kCannotBecomeUser if the switch failed.
  const int status = test::RunAsUser(user, [&] { return RunDesignReport(Model()) == next ? 1 : 0; });
  unsetenv("KADON_ANSWERS");
  ResetUiServiceForTesting();
  if (status == test::kCannotBecomeUser) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(test::ReadBytes(report), "older report");
  EXPECT_TRUE(std::filesystem::exists(next));
  const auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(report), std::string::npos) << boxes[0].text;
  // "Permission denied" is the system's text for the failed write of the read-only file; the same
  // box names the next path taken.
  EXPECT_NE(boxes[0].text.find("Permission denied"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(next), std::string::npos) << boxes[0].text;
}

// A report that is a link to a file its user may write, in a folder he may
// not write, cannot be rewritten there (no temporary file can stand beside
// it): the report goes under the next free name and the box says so; the
// file the link names is left as it was.
TEST_F(Report, ALinkIntoAFolderTheUserMayNotWriteTakesTheNextName) {
  test::UserIds user;
  if (!test::UnprivilegedUser(user)) GTEST_SKIP() << "no unprivileged user on this machine";
  const std::string report = dir_ / "wall1-design.odt";
  const std::string locked = dir_ / "locked";
  const std::string target = locked + "/wall1-design.odt";
  Dsn({kSection, "x"});
  std::filesystem::create_directory(locked);
  test::WriteBytes(target, "older report");
  std::filesystem::create_symlink(target, report);
  test::GiveTree(dir_.path(), user);
  test::GiveTree(log_.Folder(), user);
  // The target is writable by anyone, but its folder is read-only. The target could be written in
  // place, but no temporary file can be made beside it.
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  setenv("KADON_ANSWERS", "yes", 1);
  ResetUiServiceForTesting();
  const std::string next = dir_ / "wall1-design-2.odt";
  const int status = test::RunAsUser(user, [&] { return RunDesignReport(Model()) == next ? 1 : 0; });
  unsetenv("KADON_ANSWERS");
  ResetUiServiceForTesting();
  // Write permission on the folder is restored right after the run, before any skip or assertion
  // can end the test.
  chmod(locked.c_str(), 0755);
  if (status == test::kCannotBecomeUser) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(test::ReadBytes(target), "older report");
  test::OdtPackage p;
  std::string error;
  EXPECT_TRUE(test::ReadOdtPackage(next, p, &error)) << error;
  const auto boxes = log_.Boxes();
  // The first box is the replace question, answered "yes". The second names the link and the path
  // the report went to instead.
  ASSERT_EQ(boxes.size(), 2u);  // the question, then where the report went
  EXPECT_NE(boxes[1].text.find(report), std::string::npos) << boxes[1].text;
  EXPECT_NE(boxes[1].text.find(next), std::string::npos) << boxes[1].text;
}

}  // namespace
}  // namespace kadon
