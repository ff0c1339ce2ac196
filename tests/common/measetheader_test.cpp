// The one reader of a measurement file: what each line is, which set it
// belongs to, and which sets a window holds.
#include "common/measetheader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The kind of a line as it stands in a file, leading and trailing blanks
// and tabs included, read by the one reader of the file: saved as CP949,
// or, when it begins with a byte-order mark, as UTF-8.
MeaLineKind KindInFile(const std::string& line) {
  test::ScratchDir dir;
  const bool utf8 = line.starts_with(kByteOrderMark);
  test::WriteBytes(dir / "m.mea", (utf8 ? line : Utf8ToCp949(line)) + "\r\n");
  const MeaSets sets = ReadMeaSets(dir / "m.mea");
  EXPECT_TRUE(sets.Read);
  if (!sets.Sets.empty()) return sets.Sets[0].Header.Kind;
  return sets.Before.empty() ? MeaLineKind::Empty : sets.Before[0].Kind;
}

TEST(MeaLines, EveryLineHasOneKind) {
  using K = MeaLineKind;
  struct Case {
    const char* line;
    K kind;
  };
  const Case cases[] = {
      // A whole date: a header, whatever follows the day, wherever the
      // line begins.
      {"# 2020 1 4", K::SetHeader},
      {"#3 2005 3 12 after rain", K::SetHeader},
      {"# 2020 1 4 10:30", K::SetHeader},
      {"\t# 2020 1 4", K::SetHeader},
      {" \t #A 2020 1 4\t", K::SetHeader},
      {"# 2020. 1. 4.", K::SetHeader},
      {"# 20 1 4", K::SetHeader},
      // Each field read by its leading number: units without digits after
      // them, also in a file saved as UTF-8.
      {"# 2020년 1월 4일", K::SetHeader},
      {"#3 2020년 1월 4일 오전 10:30", K::SetHeader},
      // A date written another way: a date cut short, compact, joined, in
      // Korean units, or any of them followed by a time.
      {"# 2020 1", K::NoHeader},
      {"# 2020", K::NoHeader},
      {"#2020 1 4", K::NoHeader},  // "#2020" is the label: the day is missing
      {"# 20200104", K::NoHeader},
      {"# 20200104 10:30", K::NoHeader},
      {"# 2020 1 10:30", K::NoHeader},
      {"# 2020 1 10:30 pm", K::NoHeader},
      {"\t# 2020-1-4", K::NoHeader},
      {"# 2020-01-04 10:30", K::NoHeader},
      {"# 2020/1/4 B", K::NoHeader},
      {"# 2020.1.4", K::NoHeader},
      {"# 2020.01", K::NoHeader},
      {"# 2020년 1월", K::NoHeader},
      {"\xEF\xBB\xBF# 2020년 1월", K::NoHeader},
      {"# 2020년1월4일 10:30", K::NoHeader},
      {"#2020-1-4", K::NoHeader},
      {"#20200104 10:30", K::NoHeader},
      {"#2020.01 4", K::NoHeader},
      // Comments, also those that begin with a number: the set goes on.
      {"#", K::Comment},
      {"#A", K::Comment},
      {"#3", K::Comment},
      {"#A7", K::Comment},
      {"#2020", K::Comment},
      {"#2020-1-4x", K::Comment},
      {"#1 probe", K::Comment},
      {"# probe turned at 1 m", K::Comment},
      {"# 2nd probe", K::Comment},
      {"# 10 m casing extension", K::Comment},
      {"# 2020 casing replaced", K::Comment},
      {"# 1.5 m casing joint", K::Comment},
      {"# 3) read again", K::Comment},
      {"# 2차 계측", K::Comment},
      {"# 10:30 pump stopped", K::Comment},
      {"# 2020-1 2020-2 2020-3 pumping", K::Comment},
      // Loads and lines that only look like them.
      {"S 1 20", K::Load},
      {"strut,1,34", K::Load},
      {"anchor 1 15", K::Load},
      {"A 2 -5", K::Load},
      {"Anchor head 38", K::NoLoad},
      {"S1 120", K::NoLoad},
      {"STRUTS 1 5", K::NoLoad},
      // Readings and the rest.
      {"2 10", K::Reading},
      {"\t5", K::Reading},
      {"0 -3", K::Reading},
      {"-3", K::Other},
      {".5 3", K::Other},
      {"Depth  mm", K::Other},
      {"", K::Empty},
      {" \t ", K::Empty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindInFile(c.line), c.kind) << '"' << c.line << '"';
  }
}

// Each line belongs to the set whose header it follows; a date written
// another way begins a set of its own, which is undated. Readings written
// alone go down by 0.5 m from the set's reading before, never from a
// reading of another set.
TEST(MeaLines, EachLineBelongsToTheSetItFollows) {
  const MeaSets f = MeaSetsOfLines(
      {"Inclinometer I-3", "1 99", "# 2020 1 2", "4", "5", "# 2020 1", "7", "2 8", "9", "#B 2020 1 4", "6", "# note", "7"},
      false);
  ASSERT_TRUE(f.Read);
  EXPECT_EQ(f.LineCount, 13);
  EXPECT_FALSE(f.LastLineEnded);
  ASSERT_EQ(f.Before.size(), 2u);
  ASSERT_EQ(f.Sets.size(), 3u);
  struct Want {
    bool dated;
    long header;
    std::vector<std::pair<float, float>> readings;  // depth, mm
  };
  const Want want[] = {
      {true, 3, {{0, 4}, {0.5f, 5}}},
      {false, 6, {{0, 7}, {2, 8}, {2.5f, 9}}},
      {true, 10, {{0, 6}, {0.5f, 7}}},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const MeaSet& s = f.Sets[i];
    EXPECT_EQ(s.Dated, want[i].dated);
    EXPECT_EQ(s.Header.Number, want[i].header);
    std::vector<std::pair<float, float>> got;
    for (const MeaLine& l : s.Lines) {
      if (l.Kind == MeaLineKind::Reading) got.emplace_back(l.Point.Depth, l.Point.Reading);
    }
    EXPECT_EQ(got, want[i].readings);
  }
  EXPECT_EQ(f.Sets[0].DayNumber, MeaDayNumber(2020, 1, 2));
  EXPECT_EQ(f.Sets[2].DayNumber, f.Sets[0].DayNumber + 2);
  EXPECT_EQ(f.Sets[2].Lines.back().Number, 13);
}

// The scan of a window in a file in date order: undated sets and sets
// before the window are passed over, the scan stops at the first set after
// it and the next window begins there; a window that finds nothing sends
// the next one back to the first set.
TEST(MeaLines, TheSetsOfAWindow) {
  const MeaSets f = MeaSetsOfLines({"# 2020 1 1", "# 2020 1", "# 2020 1 2", "# 2020 1 3", "# 2020-1-3", "# 2020 1 5"});
  auto days = [](const std::vector<const MeaSet*>& sets) {
    std::vector<int> d;
    for (const MeaSet* s : sets) d.push_back(static_cast<int>(s->Day));
    return d;
  };
  const int64_t jan = MeaDayNumber(2020, 1, 0);
  size_t cursor = 0;
  EXPECT_EQ(days(SetsOfWindow(f, cursor, jan + 2, jan + 3)), (std::vector<int>{2, 3}));
  EXPECT_EQ(cursor, 5u);
  EXPECT_EQ(days(SetsOfWindow(f, cursor, jan + 5, jan + 5)), (std::vector<int>{5}));
  EXPECT_EQ(cursor, 6u);
  EXPECT_EQ(days(SetsOfWindow(f, cursor, jan + 7, jan + 9)), (std::vector<int>{}));
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(days(SetsOfWindow(f, cursor, jan + 1, jan + 1)), (std::vector<int>{1}));
  EXPECT_EQ(cursor, 2u);
}

}  // namespace
}  // namespace kadon
