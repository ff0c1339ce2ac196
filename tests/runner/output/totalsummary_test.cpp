// The total summary: its layout from a hand-made run summary and extremes
// file, the blocks of support columns, the paging, and the refusal of
// missing or cut files.
#include "runner/output/totalsummary.h"
#include "runner/state/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/output/extremes.h"
#include "runner/output/runsummary.h"
#include "tests/runner/output/outputtest.h"

namespace kadon {
namespace {

using testing::Fmt;
using testing::FileLines;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

const std::string kSmall = std::string(KADON_TEST_DATA) + "/output/summary-small/";

// A model folder with model.kd3 and model.kd1 given as text.
struct SummaryCase {
  TempFolder folder;
  std::string Input() const { return folder.File("model.dat"); }
  std::string Tot() const { return folder.File("model.tot"); }
  void Files(const std::string& kd3, const std::string& kd1) {
    WriteBytes(folder.File("model.kd3"), kd3);
    WriteBytes(folder.File("model.kd1"), kd1);
  }
  std::vector<std::string> Lines() const { return FileLines(Tot()); }
};

// A run summary and an extremes file of `records` records; support k of a
// kind has depth k and, in record r, the force k + r / 100 (0 when the kind
// is listed in `zero`). Items separated by single blanks: the reader takes
// them in order whatever the spacing.
struct Generated {
  int steps = 1;
  int records = 1;
  int struts = 0;
  int anchors = 0;
  int slabs = 0;
  bool zeroStruts = false;
  bool endLine = true;

  std::string Kd3() const {
    return Fmt("Generated\r\n %d 10 %d %d %d\r\n", steps, struts, anchors, slabs);
  }
  std::string Kd1() const {
    std::string s;
    for (int r = 1; r <= records; ++r) {
      s += Fmt(" %d 1\r\n 2 1 -3 2 4 3 -5 4\r\n", r);
      auto supports = [&](int n, bool zero) {
        for (int k = 1; k <= n; ++k) {
          s += Fmt(" %d.000 %.3f\r\n", k, zero ? 0.0 : k + r / 100.0);
        }
      };
      supports(struts, zeroStruts);
      supports(anchors, false);
      supports(slabs, false);
    }
    if (endLine) s += "  -1000   0.0\r\n";
    return s;
  }
};

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    if (l.rfind(head, 0) == 0) out.push_back(l);
  }
  return out;
}

// The numbers lines of the support blocks.
std::vector<std::string> NumberLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : Starting(lines, "Step   Exca")) {
    if (l.find("S H E A R") == std::string::npos) out.push_back(l);
  }
  return out;
}

int IndexOf(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i] == line) return i;
  }
  return -1;
}

TEST(TotalSummary, HandMadeFilesGiveTheExactLayout) {
  SummaryCase c;
  c.Files(ReadBytes(kSmall + "model.kd3"), ReadBytes(kSmall + "model.kd1"));
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));

  std::vector<std::string> expected;
  ReadAllLines(kSmall + "expected.tot", expected);
  EXPECT_EQ(c.Lines(), expected);

  // CP949 with CR LF, ending with a form-feed line.
  const std::string bytes = ReadBytes(c.Tot());
  EXPECT_NE(bytes.find("\xbd\xba\xc6\xae\xb7\xb5"), std::string::npos);  // 스트럿
  EXPECT_NE(bytes.find("1/cos\xa5\xe8)\r\n"), std::string::npos);          // θ
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
  std::size_t lf = 0;
  while ((lf = bytes.find('\n', lf + 1)) != std::string::npos) ASSERT_EQ(bytes[lf - 1], '\r');
}

TEST(TotalSummary, SiUnitsInTheHeadingsAndNotes) {
  SummaryCase c;
  c.Files(ReadBytes(kSmall + "model.kd3"), ReadBytes(kSmall + "model.kd1"));
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "S"));
  const auto lines = c.Lines();
  EXPECT_NE(IndexOf(lines, "Step   Exca      ---- S H E A R(kN/m) ----      --- M O M E N T(kNm/m) ---  "), -1);
  EXPECT_EQ(Starting(lines, " Note : unit of force = "),
            (std::vector<std::string>{" Note : unit of force = (kN/ea)", " Note : unit of force = (kN/ea)"}));
}

TEST(TotalSummary, SupportTablesOnlyForKindsThatCarriedAForce) {
  struct Case {
    const char* name;
    Generated g;
    std::vector<std::string> headings;
  } cases[] = {
      {"no supports", {.steps = 2, .records = 3}, {}},
      {"struts all zero", {.steps = 2, .records = 3, .struts = 3, .anchors = 1, .zeroStruts = true},
       {">> Anchor Force <<"}},
      {"every kind", {.steps = 2, .records = 3, .struts = 1, .anchors = 1, .slabs = 2},
       {">> Strut Force <<", ">> Anchor Force <<", ">> Slab Force <<"}},
  };
  for (const auto& k : cases) {
    SummaryCase c;
    c.Files(k.g.Kd3(), k.g.Kd1());
    ASSERT_TRUE(WriteTotalSummary(c.Input(), "M")) << k.name;
    EXPECT_EQ(Starting(c.Lines(), ">> "),
              [&] {
                std::vector<std::string> h{">> Min and Max of Pile Force <<"};
                h.insert(h.end(), k.headings.begin(), k.headings.end());
                return h;
              }())
        << k.name;
  }
}

TEST(TotalSummary, ForceFlagComparesTheSingleWithTheLimit) {
  // 0.001 read back as a single is slightly above 0.001: the slab counts;
  // 0.0009 does not.
  for (const auto& [force, table] : {std::pair{"0.001", true}, std::pair{"0.0009", false}}) {
    SummaryCase c;
    c.Files("T\r\n 1 3 0 0 1\r\n",
            std::string(" 1 2\r\n 1 1 -1 2 1 1 -1 2\r\n 1.000 ") + force + "\r\n  -1000   0.0\r\n");
    ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
    EXPECT_EQ(IndexOf(c.Lines(), ">> Slab Force <<") != -1, table) << force;
  }
}

TEST(TotalSummary, BlocksOfEightColumnsAndFormFeedsBetweenStrutBlocks) {
  struct Case {
    int struts;
    int records;
    std::vector<std::string> numberLines;
    bool formFeedAfterFirstBlock;
  } cases[] = {
      {9, 11,
       {"Step   Exca     1      2      3      4      5      6      7      8", "Step   Exca     9"},
       true},
      {9, 10,
       {"Step   Exca     1      2      3      4      5      6      7      8", "Step   Exca     9"},
       false},
      {9, 21,
       {"Step   Exca     1      2      3      4      5      6      7      8", "Step   Exca     9"},
       false},
      {8, 11, {"Step   Exca     1      2      3      4      5      6      7      8"}, false},
  };
  for (const auto& k : cases) {
    SummaryCase c;
    Generated g{.steps = 11, .records = k.records, .struts = k.struts};
    c.Files(g.Kd3(), g.Kd1());
    ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
    const auto lines = c.Lines();
    EXPECT_EQ(NumberLines(lines), k.numberLines) << k.struts << " " << k.records;
    // The strut rows of the first block: the last one is record `records`.
    const int table = IndexOf(lines, ">> Strut Force <<");
    const std::string lastRow = Fmt("%3d%8.1f", k.records, 1.0);
    int last = -1;
    for (int i = table; i < static_cast<int>(lines.size()); ++i) {
      if (lines[i].rfind(lastRow, 0) == 0) {
        last = i;
        break;
      }
    }
    ASSERT_GT(last, table);
    EXPECT_EQ(lines[last + 1], k.formFeedAfterFirstBlock ? "\f" : "") << k.struts << " " << k.records;
  }
}

TEST(TotalSummary, NoFormFeedBetweenAnchorOrSlabBlocks) {
  SummaryCase c;
  Generated g{.steps = 11, .records = 11, .anchors = 9, .slabs = 9};
  c.Files(g.Kd3(), g.Kd1());
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
  const auto lines = c.Lines();
  for (const char* title : {"                   ------ A N C H O R  N o.  a n d  D E P T H  --------",
                            "                   --------   S L A B   N o.  a n d  D E P T H  --------"}) {
    const int first = IndexOf(lines, title);
    const int second = IndexOf(lines, title, first + 1);
    ASSERT_GT(second, first) << title;
    // Block 1's last row (record 11), then only the empty line above the title.
    EXPECT_EQ(lines[second - 2].substr(0, 11), " 11     1.0") << title;
    EXPECT_EQ(lines[second - 1], "") << title;
  }
}

TEST(TotalSummary, AtMostTwentyBlocksOf161Struts) {
  SummaryCase c;
  Generated g{.steps = 1, .records = 1, .struts = 161};
  c.Files(g.Kd3(), g.Kd1());
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
  const auto numbers = NumberLines(c.Lines());
  ASSERT_EQ(numbers.size(), 20u);
  EXPECT_EQ(numbers.back(),
            "Step   Exca   153    154    155    156    157    158    159    160");
  const auto depths = Starting(c.Lines(), " No   Depth");
  ASSERT_EQ(depths.size(), 21u);  // the pile table's column line and 20 blocks
  EXPECT_EQ(depths.back(), " No   Depth  153.0  154.0  155.0  156.0  157.0  158.0  159.0  160.0");
}

// Forty records, nine struts, one anchor, one slab: where the pages break.
// Counting by hand (the counter starts at 13 after the pile headings and
// pages when it has reached 60):
// - pile table: 13 + 40 rows = 53, notes 55, no break;
// - strut table: 57 after its heading; block 1's depth line brings 61, so
//   the break falls while that line is open: the form feed ends it, three
//   empty lines, then the line end gives one more empty line; rows from 5;
// - strut block 2 starts at 45, its rows at 51: break before row 10;
// - anchor block: rows from 43: break before row 18;
// - slab block: rows from 36: break before row 25.
TEST(TotalSummary, PagesBreakWhereTheCounterReachesSixty) {
  SummaryCase c;
  Generated g{.steps = 20, .records = 40, .struts = 9, .anchors = 1, .slabs = 1};
  c.Files(g.Kd3(), g.Kd1());
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
  const auto lines = c.Lines();

  std::vector<int> formFeeds;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].find('\f') != std::string::npos) formFeeds.push_back(i);
  }
  ASSERT_EQ(formFeeds.size(), 5u);

  // The open depth line of strut block 1.
  const int open = formFeeds[0];
  EXPECT_EQ(lines[open], " No   Depth    1.0    2.0    3.0    4.0    5.0    6.0    7.0    8.0\f");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(lines[open + i], "") << i;
  EXPECT_EQ(lines[open + 6].substr(0, 11), "  1     1.0");

  // Each later break: a lone form feed, three empty lines, then the row.
  // Strut 9 carries 9.10 in record 10; the anchor 1.18 in record 18 and the
  // slab 1.25 in record 25, which rounds away from zero to 1.3.
  const std::string expectedRows[] = {" 10     1.0    9.1", " 18     1.0    1.2",
                                      " 25     1.0    1.3"};
  for (int b = 0; b < 3; ++b) {
    const int ff = formFeeds[1 + b];
    EXPECT_EQ(lines[ff], "\f");
    EXPECT_EQ(lines[ff + 1] + lines[ff + 2] + lines[ff + 3], "");
    EXPECT_EQ(lines[ff + 4], expectedRows[b]) << b;
  }
  EXPECT_EQ(formFeeds[4], static_cast<int>(lines.size()) - 1);
}

TEST(TotalSummary, InitialPassRowsAndTitleWithComma) {
  // The small fixture has a pass (-2) before step 2 and the title
  // " Deep cut, stage A"; its counts still come from line 2.
  RunSummary s;
  ASSERT_TRUE(ReadRunSummary(kSmall + "model.kd3", s));
  EXPECT_EQ(s.ProjectTitle, "Deep cut");
  EXPECT_EQ(s.StepCount, 2);
  EXPECT_EQ(s.NodeCount, 11);
  EXPECT_EQ(s.StrutCount, 2);
  EXPECT_EQ(s.AnchorCount, 1);
  EXPECT_EQ(s.SlabCount, 1);

  std::vector<ExtremesRecord> records;
  ASSERT_TRUE(ReadExtremes(kSmall + "model.kd1", 4, 2, 1, 1, records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].Step, -2);
  EXPECT_EQ(records[2].Extremes[7], 0.5f);  // written ".5"
  EXPECT_EQ(records[2].Anchors[0].Force, 40.25f);
}

TEST(TotalSummary, MissingOrCutFilesLeaveTheOldSummary) {
  const Generated good{.steps = 2, .records = 4, .struts = 1};
  Generated noEnd = good;
  noEnd.endLine = false;
  Generated shortNoEnd = good;
  shortNoEnd.records = 3;
  shortNoEnd.endLine = false;
  const std::string full = good.Kd1();
  const std::string cut = full.substr(0, full.find(" 2 1\r\n") + 12);  // inside record 2

  struct Case {
    const char* name;
    const char* kd3;  // nullptr: missing
    std::string kd3Text;
    const char* kd1;
    std::string kd1Text;
    const char* blamed;
  } cases[] = {
      {"kd3 missing", nullptr, "", "x", full, "model.kd3"},
      {"kd3 empty", "x", "", "x", full, "model.kd3"},
      {"kd3 title only", "x", "Title\r\n", "x", full, "model.kd3"},
      {"kd3 counts short", "x", "Title\r\n 2 10 1\r\n", "x", full, "model.kd3"},
      {"kd1 missing", "x", good.Kd3(), nullptr, "", "model.kd1"},
      {"kd1 empty", "x", good.Kd3(), "x", "", "model.kd1"},
      {"kd1 cut inside a record", "x", good.Kd3(), "x", cut, "model.kd1"},
      {"kd1 short without end line", "x", good.Kd3(), "x", shortNoEnd.Kd1(), "model.kd1"},
  };
  for (const auto& k : cases) {
    SummaryCase c;
    testing::MessageLog log(c.folder);
    if (k.kd3 != nullptr) WriteBytes(c.folder.File("model.kd3"), k.kd3Text);
    if (k.kd1 != nullptr) WriteBytes(c.folder.File("model.kd1"), k.kd1Text);
    WriteBytes(c.Tot(), "old summary\r\n");
    EXPECT_FALSE(WriteTotalSummary(c.Input(), "M")) << k.name;
    EXPECT_EQ(ReadBytes(c.Tot()), "old summary\r\n") << k.name;
    EXPECT_NE(log.Text().find("Cannot build the total summary: " + c.folder.File(k.blamed) +
                              " is missing or incomplete"),
              std::string::npos)
        << k.name << ": " << log.Text();
    // Nothing else left in the folder but the inputs, the old summary and the log.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(c.folder.Path())) ++files;
    EXPECT_EQ(files, 2 + (k.kd3 != nullptr) + (k.kd1 != nullptr)) << k.name;
  }

  // Exactly 2 x steps records without the end line are complete.
  SummaryCase c;
  c.Files(noEnd.Kd3(), noEnd.Kd1());
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
  EXPECT_EQ(Starting(c.Lines(), "  4    1.00").size(), 1u);
}

// The summary goes through the suite's rewrite: a summary that is a link
// stays a link and the file it names gets the new summary; nothing but the
// summary is left in either folder.
TEST(TotalSummary, ALinkedSummaryStaysALink) {
  const Generated good{.steps = 2, .records = 4, .struts = 1};
  SummaryCase c;
  c.Files(good.Kd3(), good.Kd1());
  std::filesystem::create_directory(c.folder.File("kept"));
  const std::string target = c.folder.File("kept/summary.tot");
  WriteBytes(target, "an earlier summary\r\n");
  std::filesystem::create_symlink(target, c.Tot());
  ASSERT_TRUE(WriteTotalSummary(c.Input(), "M"));
  EXPECT_TRUE(std::filesystem::is_symlink(c.Tot()));
  EXPECT_EQ(Starting(FileLines(target), "  4    1.00").size(), 1u);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(c.folder.File("kept"))) ++files;
  EXPECT_EQ(files, 1);

  // When a run starts, the file the link names goes; the link stays for
  // the run's own summary.
  RemoveStaleSummary(c.Input());
  EXPECT_TRUE(std::filesystem::is_symlink(c.Tot()));
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace kadon
