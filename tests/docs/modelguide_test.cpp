// The engineer's guide to the model file (docs/model-file.md) shows the
// bundled example examples/strutted-wall.dat line by line, each line
// followed by notes that name its columns with their values and units. An
// engineer copies from it, so its copy must be the file, and every number a
// note quotes must be the number in that column of the file: neither may
// change without the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "platform/core/textfile.h"
#include "tests/support/guidefigures.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

const std::string kGuide = KADON_SOURCE_DIR "/docs/model-file.md";
const std::string kExample = KADON_SOURCE_DIR "/examples/strutted-wall.dat";
const std::string kNoteMark = "\xC2\xBB";  // », which begins a note line of the guide's copy

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string TrimLeft(const std::string& s) {
  const size_t at = s.find_first_not_of(" \t");
  return at == std::string::npos ? "" : s.substr(at);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The example file as an engineer sees it: UTF-8, without line ends and
// trailing blanks, without the empty lines after its end line.
std::vector<std::string> ExampleLines() {
  std::vector<std::string> lines = SplitLines(Cp949ToUtf8(test::ReadBytes(kExample)));
  for (std::string& l : lines) l = TrimRight(l);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> GuideLines() { return SplitLines(test::ReadBytes(kGuide)); }

// One line of the file as the guide copies it, with the notes below it
// joined into one text.
struct CopiedLine {
  std::string Text;
  std::string Note;
};

// The code block under the heading of the annotated example.
std::vector<CopiedLine> GuideCopy() {
  const std::vector<std::string> guide = GuideLines();
  std::vector<CopiedLine> copy;
  size_t i = 0;
  while (i < guide.size() && guide[i] != "## The bundled example, annotated") ++i;
  while (i < guide.size() && guide[i].rfind("```", 0) != 0) ++i;
  for (++i; i < guide.size() && guide[i].rfind("```", 0) != 0; ++i) {
    const std::string text = TrimRight(guide[i]);
    const std::string left = TrimLeft(text);
    if (left.rfind(kNoteMark, 0) == 0) {
      if (copy.empty()) continue;  // a note with no line above it: the copy test says so
      std::string& note = copy.back().Note;
      if (!note.empty()) note += ' ';
      note += TrimLeft(left.substr(kNoteMark.size()));
    } else {
      copy.push_back({text, ""});
    }
  }
  while (!copy.empty() && copy.back().Text.empty()) copy.pop_back();
  return copy;
}

// A column of a record that its note must name: the note holds `label` as a
// word of its own, then the column's value, then `unit` (when not empty).
// Fields count from 1 after the keyword (on the keyword line) or from the
// record number (on the lines after it).
struct Column {
  const char* Label;
  int Field;
  const char* Unit;
};

struct RecordNotes {
  const char* Kind;
  bool EveryColumn;  // the record has exactly these columns, all of them named
  std::vector<Column> Columns;
};

const std::vector<RecordNotes>& NoteRules() {
  static const std::vector<RecordNotes> rules = {
      {"SOIL name", false, {{"soil", 1, ""}}},
      {"SOIL values", true,
       {{"γt", 1, "t/m3"}, {"γsub", 2, "t/m3"}, {"c", 3, "t/m2"}, {"φ", 4, "°"}, {"ks", 5, "t/m3"},
        {"c", 6, "t/m2"}, {"φ", 7, "°"}, {"ks", 8, "t/m3"}}},
      {"PROFILE", true, {{"layer", 1, ""}, {"down to", 2, "m"}, {"soil", 3, ""}, {"soil", 4, ""}}},
      {"VWALL", true,
       {{"section", 1, ""}, {"down to", 2, "m"}, {"A", 3, "m2"}, {"I", 4, "m4"}, {"E", 5, "t/m2"},
        {"every", 6, "m"}, {"passive width", 7, "m"}, {"active width", 8, "m"},
        {"yield moment", 9, "t·m per pile"}}},
      {"STRUT", true,
       {{"strut", 1, ""}, {"at", 2, "m"}, {"A", 3, "m2"}, {"L", 4, "m"}, {"every", 5, "m"},
        {"pre-load", 6, "t per strut"}, {"loss", 7, ""}, {"installation displacement", 8, "mm"},
        {"raker angle", 9, ""}}},
      {"DIVISION", true, {{"every", 1, "m"}}},
      {"SOLUTION", true, {{"solution", 1, ""}}},
      {"OUTPUT", true, {{"level", 1, ""}}},
      {"STEP", false, {{"step", 1, ""}}},
      {"EXCAVATION", true, {{"to", 1, "m"}}},
      {"CONSTRUCTION", false, {{"strut", 2, ""}}},
  };
  return rules;
}

// The kind of each line of the file and its record fields, read by the
// file's own rules: a keyword line starts a group, a line beginning with a
// digit continues it, and a soil takes a name line and a values line.
struct Record {
  std::string Kind;
  std::vector<std::string> Fields;
};

std::vector<Record> Records(const std::vector<std::string>& lines) {
  std::vector<Record> records;
  std::string group;
  bool soilValuesNext = false;
  for (const std::string& line : lines) {
    std::vector<std::string> f = Fields(line);
    Record r;
    if (f.empty()) {
      group.clear();
    } else if (std::isdigit(static_cast<unsigned char>(f[0][0]))) {
      r.Fields = f;
      r.Kind = group;
      if (group == "SOIL") {
        r.Kind = soilValuesNext ? "SOIL values" : "SOIL name";
        soilValuesNext = !soilValuesNext;
      }
    } else {
      group = Upper(f[0]);
      if (group.rfind("POINT", 0) == 0) group = "POINT";
      r.Kind = group;
      r.Fields.assign(f.begin() + 1, f.end());
      if (group == "SOIL") {
        r.Kind = "SOIL name";
        soilValuesNext = true;
      }
    }
    records.push_back(r);
  }
  return records;
}

bool IsWordStart(const std::string& text, size_t at) {
  if (at == 0) return true;
  const char before = text[at - 1];
  return before == ' ' || before == '(' || before == ',' || before == ';' || before == ':';
}

// Finds `label` in `note` from `from` on, as a word followed by blanks and
// a number; gives the number and what follows it, and moves `from` past it.
bool FindLabelled(const std::string& note, const std::string& label, size_t& from, double& value,
                  std::string& after) {
  for (size_t at = note.find(label, from); at != std::string::npos; at = note.find(label, at + 1)) {
    if (!IsWordStart(note, at)) continue;
    size_t p = at + label.size();
    if (p >= note.size() || note[p] != ' ') continue;
    while (p < note.size() && note[p] == ' ') ++p;
    const char* start = note.c_str() + p;
    if (!(std::isdigit(static_cast<unsigned char>(*start)) || *start == '.' || *start == '-')) continue;
    char* end = nullptr;
    value = std::strtod(start, &end);
    if (end == start) continue;
    p += static_cast<size_t>(end - start);
    from = p;
    while (p < note.size() && note[p] == ' ') ++p;
    after = note.substr(p);
    return true;
  }
  return false;
}

bool SameNumber(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

TEST(ModelGuide, TheAnnotatedExampleIsTheBundledFile) {
  const std::vector<std::string> file = ExampleLines();
  const std::vector<CopiedLine> copy = GuideCopy();
  ASSERT_GT(file.size(), 20u) << kExample;
  ASSERT_FALSE(copy.empty()) << "no annotated example found in " << kGuide;
  EXPECT_EQ(copy.size(), file.size()) << "the guide's copy and the file differ in their number of lines";
  for (size_t i = 0; i < std::min(copy.size(), file.size()); ++i) {
    EXPECT_EQ(copy[i].Text, file[i]) << "line " << i + 1 << " of the example";
  }
}

TEST(ModelGuide, EveryNumberANoteQuotesIsTheFilesColumn) {
  const std::vector<std::string> file = ExampleLines();
  const std::vector<CopiedLine> copy = GuideCopy();
  ASSERT_EQ(copy.size(), file.size());
  const std::vector<Record> records = Records(file);
  int checked = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    const auto rule = std::find_if(NoteRules().begin(), NoteRules().end(),
                                   [&](const RecordNotes& n) { return r.Kind == n.Kind; });
    if (rule == NoteRules().end()) continue;
    const std::string where = "line " + std::to_string(i + 1) + " (" + file[i] + ")";
    const std::string& note = copy[i].Note;
    EXPECT_FALSE(note.empty()) << where << " has no note";
    if (rule->EveryColumn) {
      EXPECT_EQ(r.Fields.size(), rule->Columns.size()) << where << ": a column the notes do not name";
    }
    size_t from = 0;
    for (const Column& c : rule->Columns) {
      ASSERT_LE(static_cast<size_t>(c.Field), r.Fields.size()) << where;
      const double inFile = std::strtod(r.Fields[static_cast<size_t>(c.Field - 1)].c_str(), nullptr);
      double quoted = 0;
      std::string after;
      if (!FindLabelled(note, c.Label, from, quoted, after)) {
        ADD_FAILURE() << where << ": the note does not give \"" << c.Label << "\" with a number: " << note;
        break;
      }
      EXPECT_TRUE(SameNumber(quoted, inFile))
          << where << ": the note gives " << c.Label << " " << quoted << ", the file " << inFile;
      EXPECT_EQ(after.rfind(c.Unit, 0), 0u)
          << where << ": " << c.Label << " is not in " << c.Unit << ": " << after;
      ++checked;
    }
  }
  EXPECT_GE(checked, 50);  // every record of the example, not a few
}

// Numbers a note works out from the file: the yield moment per metre of
// wall and the width of the pit that the settlement table takes.
TEST(ModelGuide, NotesThatWorkFromTheFileAgreeWithIt) {
  const std::vector<std::string> file = ExampleLines();
  const std::vector<CopiedLine> copy = GuideCopy();
  ASSERT_EQ(copy.size(), file.size());
  const std::vector<Record> records = Records(file);
  double longestStrut = 0;
  bool settlementSeen = false;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.Kind == "STRUT") longestStrut = std::max(longestStrut, std::strtod(r.Fields[3].c_str(), nullptr));
    if (r.Kind == "VWALL") {
      const double perMetre = std::strtod(r.Fields[8].c_str(), nullptr) / std::strtod(r.Fields[5].c_str(), nullptr);
      const std::string& note = copy[i].Note;
      const size_t at = note.find(" t·m per metre of wall");
      ASSERT_NE(at, std::string::npos) << note;
      const size_t start = note.rfind('(', at) + 1;
      EXPECT_NEAR(std::strtod(note.c_str() + start, nullptr), perMetre, 0.005) << note;
    }
    if (r.Kind == "GROUND") {
      settlementSeen = true;
      size_t from = 0;
      double b = 0;
      std::string after;
      ASSERT_TRUE(FindLabelled(copy[i].Note, "B =", from, b, after)) << copy[i].Note;
      EXPECT_TRUE(SameNumber(b, 2 * longestStrut)) << "B = " << b << ", twice the longest strut " << longestStrut;
      EXPECT_EQ(after.rfind("m", 0), 0u) << after;
    }
  }
  EXPECT_TRUE(settlementSeen);
}

// Every record and step command the example uses has its row in the guide's
// tables, and the yield moment is given per member, as the analysis takes it.
TEST(ModelGuide, TheTablesExplainWhatTheExampleUses) {
  const std::vector<std::string> guide = GuideLines();
  auto row = [&](const std::string& start) -> std::string {
    for (const std::string& l : guide) {
      if (l.rfind("| `" + start, 0) == 0) return l;
    }
    return "";
  };
  for (const char* record : {"PROJECT", "SOIL", "PROFILE", "VWALL", "STRUT", "Division", "Solution", "Output"}) {
    EXPECT_FALSE(row(record).empty()) << record;
  }
  for (const char* command : {"EXCAVATION", "CONSTRUCTION STRUT", "GROUND SETTLEMENT", "INSERTION CHECK"}) {
    EXPECT_FALSE(row(command).empty()) << command;
  }
  EXPECT_NE(row("VWALL").find("t·m per member"), std::string::npos) << row("VWALL");
}

// Every command the runner reads, model record or step command, has its
// row in the guide's tables: every row of the table of keywords that kd
// and kdr share. A step command that shares its row with another of the
// same effect (COULOMB with RANKINE) is named in that row.
TEST(ModelGuide, EveryCommandTheRunnerReadsHasItsRow) {
  const std::vector<std::string> guide = GuideLines();
  const auto rowOf = [&](const std::string& head, bool anyCase) -> std::string {
    const std::string start = "| `" + head;
    for (const std::string& l : guide) {
      if (l.size() < start.size()) continue;
      const std::string begin = l.substr(0, start.size());
      if (begin == start || (anyCase && Upper(begin) == Upper(start))) return l;
    }
    return "";
  };
  const std::vector<KeywordRow>& table = KeywordTable();
  for (const KeywordRow& k : table) {
    const bool step = (k.roles & kStepCommandRole) != 0;
    const bool model = (k.roles & (kModelTableRole | kModelSettingRole | kRunnerModelRole)) != 0;
    if (!step && !model) continue;  // STEP, END, DEG and DESIGN frame the sections
    SCOPED_TRACE(k.keyword);
    if (!rowOf(k.keyword, !step).empty()) continue;
    // Named in the row of another keyword of the same command.
    bool named = false;
    for (const KeywordRow& other : table) {
      if (&other == &k || !step || other.command != k.command) continue;
      named = named || rowOf(other.keyword, false).find(std::string("`") + k.keyword + "`") != std::string::npos;
    }
    EXPECT_TRUE(named) << "no row names " << k.keyword;
  }
  // Every full spelling a user may write stands in the guide.
  for (const KeywordRow& k : table) {
    if ((k.roles & kStepCommandRole) == 0) continue;
    std::string spellings = k.spellings;
    for (size_t at = 0; at <= spellings.size();) {
      const size_t bar = std::min(spellings.find('|', at), spellings.size());
      const std::string word = spellings.substr(at, bar - at);
      at = bar + 1;
      if (word.size() <= 3) continue;  // the key itself
      const bool found = std::any_of(guide.begin(), guide.end(), [&](const std::string& l) {
        return l.find("`" + word) != std::string::npos;
      });
      EXPECT_TRUE(found) << word;
    }
  }
  // COULOMB and the Peck variants stand in the rows of RANKINE and PECK.
  const auto row = [&](const std::string& head) {
    const auto at = std::find_if(guide.begin(), guide.end(),
                                 [&](const std::string& l) { return l.rfind("| `" + head, 0) == 0; });
    return at == guide.end() ? std::string() : *at;
  };
  EXPECT_NE(row("RANKINE").find("`COULOMB`"), std::string::npos);
  EXPECT_NE(row("PECK").find("`PECK1`, `PECK2`"), std::string::npos);
  // What a coefficient of 0 gives in each Peck variant.
  EXPECT_NE(row("PECK").find("**c 0** means 0.65 for `PECK` and `PECK2`; for `PECK1` it stays 0"), std::string::npos);
  // What he 0 gives at the first GWL.
  EXPECT_NE(row("GWL").find("At the first `GWL` of a model, he 0"), std::string::npos);
}

// Every step command with values that the runner reads has its own row,
// headed by the command with its fields in the order of the line; the
// runs of tests/runner/kdr (TheGuidesStepCommandsReadTheirFieldsAsTheGuideSays)
// check each against the listing's note of the command.
TEST(ModelGuide, EveryStepCommandNamesItsFields) {
  const std::vector<std::string> guide = GuideLines();
  for (const char* head :
       {"EXCAVATION d", "SURCHARGE w e", "GWL hw he [γw]", "FILL a sa p sp", "PROFILE CHANGE n sa sp",
        "RANKINE a b δ", "LOAD d x1 p1 x2 p2", "LOAD2 d x1 p1 x2 p2", "SLOPE a [l]", "PRESSURE y1 p1 y2 p2",
        "WATER PRESSURE y1 w1 y2 w2 y3 w3", "PECK c u l r [d]", "EARTH PRESSURE d1 p1 d2 p2 ...",
        "ITERATION max tol relax", "OUTPUT level", "SLIP n s", "ARCHING ra rr", "VOID n", "MINIMUM ACTIVE p",
        "GAP g", "EGAP e"}) {
    const std::string start = std::string("| `") + head + "`";
    const bool found = std::any_of(guide.begin(), guide.end(),
                                   [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    EXPECT_TRUE(found) << head;
  }
  // The length a slope takes when it is left out, and how high that is.
  const auto slope = std::find_if(guide.begin(), guide.end(),
                                  [](const std::string& l) { return l.rfind("| `SLOPE a [l]`", 0) == 0; });
  ASSERT_NE(slope, guide.end());
  EXPECT_NE(slope->find("100 when left out"), std::string::npos);
  EXPECT_NE(slope->find("36 m high (100 × tan 20°)"), std::string::npos);
  EXPECT_NEAR(100 * std::tan(20 * 3.14159265358979 / 180), 36.4, 0.05);
}

// The figure check the guide's tests use finds a figure only whole, so that
// a changed digit, sign or decimal fails the test that quotes it.
TEST(ModelGuide, AFigureIsFoundOnlyWhole) {
  const std::string text = "the top moves −16.30 mm, 0.500 for a trench, Mp/Ma = 1.42, 63,000 t/m2 and 3 / 1.5.";
  const struct {
    const char* figure;
    bool found;
  } cases[] = {
      {"−16.30 mm", true},    {"16.30 mm", false}, {"6.30 mm", false},   {"−16.3 mm", false},
      {"−16.30 m", false},    {"0.500 for", true}, {"0.5", false},       {"500 for", false},
      {"Mp/Ma = 1.42", true}, {"Mp/Ma = 1.4", false}, {"000 t/m2", false}, {"63,000 t/m", false},
      {"3 / 1.5", true},      {"3 / 1", false},    {"moves", true},      {"move", false},
  };
  for (const auto& c : cases) EXPECT_EQ(test::QuotesFigure(text, c.figure), c.found) << c.figure;
  // The figures made from values as the guide writes them.
  EXPECT_EQ(test::GuideFigure(-16.3, 2, "mm"), "−16.30 mm");
  EXPECT_EQ(test::GuideFigure(1.42, 2, "mm", true), "+1.42 mm");
  EXPECT_EQ(test::GuideFigure(-0.001, 2), "0.00");
  EXPECT_EQ(test::GuideFigure(0.35, 0, "% below"), "0 % below");
}

// Every table of the README and the guide renders whole: a table is a run
// of lines that begin with "|", the second its delimiter row, and a row
// standing after text instead of after another row (a paragraph slipped in
// between two rows) would render as words of that text, not as a row.
// Fenced code is passed over; indented code never begins with "|".
TEST(ModelGuide, EveryTableOfTheDocsIsWhole) {
  for (const std::string& path : {kGuide, std::string(KADON_SOURCE_DIR "/README.md")}) {
    SCOPED_TRACE(path);
    const std::vector<std::string> lines = SplitLines(test::ReadBytes(path));
    bool fenced = false;
    int tables = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (TrimLeft(line).rfind("```", 0) == 0) fenced = !fenced;
      if (fenced || line.rfind("|", 0) != 0) continue;
      const bool opens = i == 0 || lines[i - 1].rfind("|", 0) != 0;
      if (!opens) continue;
      ++tables;
      EXPECT_TRUE(i == 0 || TrimRight(lines[i - 1]).empty() || lines[i - 1].rfind("#", 0) == 0)
          << "line " << i + 1 << " follows text, not a row: " << line;
      const std::string delimiter = i + 1 < lines.size() ? lines[i + 1] : "";
      EXPECT_TRUE(delimiter.rfind("|-", 0) == 0 || delimiter.rfind("| -", 0) == 0 || delimiter.rfind("|:", 0) == 0)
          << "the table of line " << i + 1 << " has no delimiter row: " << delimiter;
    }
    EXPECT_GE(tables, 1);
  }
}

}  // namespace
}  // namespace kadon
