// A layout, a spelling or a plain save never changes what kdr analyses:
// every program and every pass of kdr reads the model file through one
// parse. Each case below is a model written two ways that must mean the
// same; kdr (its analysis run, in this process) runs both, and the main
// program's plain saves (the model page's and the design window's exit) of
// the second, alike: the same refusal, the same warnings but for their line
// numbers and the lines told as skipped, the same extremes, graphic result
// and run summary files. The saves must also keep every comment line of the
// second. A line marked in a case is told once, with its line; where the
// case says so, the saves settle it (the saved model is told nothing of it)
// or keep it as written.
#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/modelparse.h"
#include "common/stepkeywords.h"
#include "main/shell/steptext.h"
#include "platform/qt/qtext.h"
#include "tests/main/design/kdrcompare.h"
#include "tests/main/design/pagestest.h"

namespace kadon::test {
namespace {

using Lines = std::vector<std::string>;

// A told skip: a line no pass reads, a value of a line that none takes,
// or the values a soil's lines do not give (taken as 0), said once.
bool IsToldLine(const std::string& line) {
  return line.find("THE LINE IS SKIPPED)") != std::string::npos ||
         line.find("VALUE LEFT OVER IN PROFILE CHANGE") != std::string::npos ||
         line.find("(NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: EVERY VALUE IS TAKEN AS 0)") != std::string::npos;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string WithoutToldLines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!IsToldLine(line)) out += line + "\n";
    start = end + 1;
  }
  return out;
}

// A run's text as the comparison takes it: without the told skips, and
// without the text of the lines the warnings quote (a warning quotes its
// line as written, in the layout and spelling a case changes).
std::string Canonical(const std::string& text) {
  static const std::regex quoted("LINE # : [^(\n]*");
  return std::regex_replace(WithoutToldLines(text), quoted, "LINE # : ");
}

// Equal runs but for the told skips; two refused runs are alike.
bool SameButTold(const KdrOutcome& a, const KdrOutcome& b) {
  if (a.refused || b.refused) return a.refused == b.refused;
  return a.endedWith == b.endedWith && Canonical(a.messages) == Canonical(b.messages) &&
         Canonical(a.kd1) == Canonical(b.kd1) && Canonical(a.kd2) == Canonical(b.kd2) &&
         Canonical(a.kd3) == Canonical(b.kd3);
}

std::string Report(const std::string& what, const std::string& a, const std::string& b, const KdrOutcome& x,
                   const KdrOutcome& y) {
  return what + ":\n--- first\n" + Cp949ToUtf8(a) + "--- second\n" + Cp949ToUtf8(b) + "--- refused " +
         std::to_string(x.refused) + " / " + std::to_string(y.refused) + "\n--- messages\n" + x.messages +
         "--- second's\n" + y.messages +
         FirstDifference(Canonical(x.kd1 + x.kd2 + x.kd3), Canonical(y.kd1 + y.kd2 + y.kd3));
}

// The comment lines of a model: lines no program reads that begin with no
// digit, sign or point (those are rows read into no table), by their text
// without the blanks around it.
std::multiset<std::string> CommentLines(const std::string& bytes) {
  const Lines lines = CrlfLines(bytes);
  const ModelFileParse p = ParseModelLines(lines);
  std::multiset<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (p.Lines[i].Kind != LineKind::Unknown && p.Lines[i].Kind != LineKind::SoilNote) continue;
    const std::string t = TrimBlanks(lines[i], TrimEnds::Both, " \t");
    if (t.empty() || EndsStepSection(t) || std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' ||
        t[0] == '+' || t[0] == '.') {
      continue;
    }
    out.insert(t);
  }
  return out;
}

// The model opened on the step page and saved with no edit (UTF-8 lines).
// Every STEP line of the file must be on the page.
Lines OnTheStepPage(const Lines& lines) {
  QString text;
  for (const std::string& l : lines) text += QString::fromStdString(l) + "\r\n";
  StepFileCut cut;
  if (!CutStepFile(text, cut)) throw std::runtime_error("the step page cannot open the model");
  cut.steps = RenumberSteps(cut.steps);
  const size_t shown = static_cast<size_t>(SplitStepBlocks(cut.steps).Count());
  if (shown != ParseModelLines(lines).StepHeads.size()) {
    throw std::runtime_error("the step page shows " + std::to_string(shown) + " steps of " +
                             std::to_string(ParseModelLines(lines).StepHeads.size()));
  }
  return CrlfLines(S(JoinStepFile(cut)));
}

// The steps of a model typed on the step page of the same model without
// them (its lines from the first STEP line to the end line removed).
Lines TypedOnTheStepPage(const Lines& lines) {
  const ModelFileParse p = ParseModelLines(lines);
  const Lines typed(lines.begin() + p.FirstStepLine(), lines.begin() + p.StepSectionEnd());
  Lines without(lines.begin(), lines.begin() + p.FirstStepLine());
  without.insert(without.end(), lines.begin() + p.StepSectionEnd(), lines.end());
  QString text;
  for (const std::string& l : without) text += QString::fromStdString(l) + "\r\n";
  StepFileCut cut;
  if (!CutStepFile(text, cut)) throw std::runtime_error("the step page cannot open the model");
  if (!cut.steps.isEmpty()) throw std::runtime_error("steps shown in a model without steps");
  for (const std::string& l : typed) cut.steps += QString::fromStdString(l) + "\r\n";
  return CrlfLines(S(JoinStepFile(cut)));
}

class OneReader : public KdPagesTest {
protected:
  void SetUp() override {
    KdPagesTest::SetUp();
    quick_ = QuickFolder(home + "/quick");
    fs::create_directories(quick_ + "/m");
    kdr_ = std::make_unique<KdrRunner>(quick_ + "/kdr");
  }
  void TearDown() override {
    kdr_.reset();
    std::error_code ec;
    fs::remove_all(quick_, ec);
    KdPagesTest::TearDown();
  }

  // The failure text when `second` (and its plain saves) does not run as
  // `first`; empty when it does.
  std::string Compare(const std::string& first, const std::string& second) {
    const KdrOutcome a = kdr_->Run(first);
    const KdrOutcome b = kdr_->Run(second);
    if (!SameButTold(a, b)) return Report("kdr", first, second, a, b);
    for (const auto& [way, save] : {std::pair{"model page", &ModelPageSave}, std::pair{"design exit", &DesignExitSave}}) {
      const std::string saved = save(quick_ + "/m/saved.dat", second);
      const KdrOutcome c = kdr_->Run(saved);
      if (!SameButTold(a, c)) return Report(std::string("saved by the ") + way, first, saved, a, c);
      // A save deletes no line the engineer wrote.
      if (CommentLines(saved) != CommentLines(second)) {
        return std::string("comment lines not kept by the ") + way + " save (" +
               std::to_string(CommentLines(second).size()) + " before, " +
               std::to_string(CommentLines(saved).size()) + " after):\n--- model\n" + Cp949ToUtf8(second) +
               "--- saved\n" + Cp949ToUtf8(saved);
      }
      comments += static_cast<int>(CommentLines(second).size());
    }
    return "";
  }

  std::string quick_;
  std::unique_ptr<KdrRunner> kdr_;
  int comments = 0;  // comment lines the saves kept
};

// An anchored wall of four stages in two clays over sand.
const Lines kAnchored = {
    "PROJECT    앵커 흙막이 four stages, two clays",
    "UNIT M",
    "",
    "SOIL   1   soft clay",
    "           1.7      .7      2       0      1500      3       0      2000",
    "       2   stiff clay",
    "           1.8      .8      5       5      3000      6       5      4000",
    "       3   dense sand",
    "           1.9      1.0     0       35     5000      0       35     6000",
    "",
    "PROFILE   1    4.3       1      1",
    "          2    9         2      2",
    "          3    30        3      3",
    "",
    "VWALL   1    16      .02      .0004      2.1E+07     1.5      .4     .4     0",
    "",
    "STRUT   1    1.5     .01      20     3     10      .1      0     0",
    "        2    5       .01      20     3     0       .1      0     0",
    "",
    "ANCHOR  1    3       .0004    30     8     2.0     20      .1    0",
    "",
    "Division    .5",
    "Solution    0",
    "Output      1",
    "",
    "STEP  1  cut to 2 m",
    "      SURCHARGE 1.3 0",
    "      GWL 3 3",
    "      EXCAVATION 2",
    "",
    "STEP  2  strut 1, cut to 4 m",
    "      CONSTRUCTION STRUT 1",
    "      EXCAVATION 4",
    "",
    "STEP  3  anchor 1, cut to 6.5 m",
    "      CONSTRUCTION ANCHOR 1",
    "      EXCAVATION 6.5",
    "",
    "STEP  4  strut 2, final cut to 8 m",
    "      CONSTRUCTION STRUT 2",
    "      EXCAVATION 8",
    "",
    "END",
};

// The line that begins with `prefix` (both after blanks); a case whose
// line is not there is a fault of the case.
Lines::iterator Find(Lines& l, const std::string& prefix) {
  const std::string p = TrimBlanks(prefix, TrimEnds::Leading, " \t");
  const auto it = std::find_if(l.begin(), l.end(), [&](const std::string& x) {
    return TrimBlanks(x, TrimEnds::Leading, " \t").rfind(p, 0) == 0;
  });
  if (it == l.end()) throw std::runtime_error("no line " + prefix);
  return it;
}
std::function<Lines(Lines)> Replace(std::string prefix, Lines by) {
  return [prefix, by](Lines l) {
    auto it = Find(l, prefix);
    it = l.erase(it);
    l.insert(it, by.begin(), by.end());
    return l;
  };
}
std::function<Lines(Lines)> InsertAfter(std::string prefix, Lines added) {
  return [prefix, added](Lines l) {
    auto it = Find(l, prefix);
    l.insert(it + 1, added.begin(), added.end());
    return l;
  };
}
std::function<Lines(Lines)> Same() {
  return [](Lines l) { return l; };
}

// A soil's values left for later (a note in their place), and the same
// values written as zeros.
const char* const kForLater = "* values to follow after the lab tests";
const char* const kZeros = "           0 0 0 0 0 0 0 0";

// Soil 1's row with its weight written 2 and a word in its second place,
// and the same row written plainly.
const char* const kWordRow = "2       n/a     2       0      1500      3       0      2000";
const char* const kZeroRow = "2       0       2       0      1500      3       0      2000";

// A row written as the models of these cases write their rows.
std::string Row(const std::string& values) { return "           " + values; }

// Where a wall's first two soils stand: the beginnings of soil 1's values
// line, of soil 2's name line and of soil 2's values line.
struct FirstSoilsAt {
  const char* soil1Values;
  const char* soil2Name;
  const char* soil2Values;
};
constexpr FirstSoilsAt kAnchoredSoils = {"           1.7      .7", "       2   stiff clay", "           1.8      .8"};
constexpr FirstSoilsAt kKnSoils = {"           18      10", "       2   풍화토", "           19      10"};

// A wall (by default the anchored one) with the line `soil1` in place of
// soil 1's values (kForLater, kZeros or a Row), soil 2 named `name`, and
// the line `soil2` in place of soil 2's values when one is given.
std::function<Lines(Lines)> FirstTwoSoils(std::string soil1, std::string name, std::string soil2 = "",
                                          const FirstSoilsAt& at = kAnchoredSoils) {
  return [soil1, name, soil2, at](Lines l) {
    l = Replace(at.soil1Values, {soil1})(l);
    l = Replace(at.soil2Name, {"       2   " + name})(l);
    return soil2.empty() ? l : Replace(at.soil2Values, {soil2})(l);
  };
}

// A wall with the group that begins with `keyword` (its lines down to the
// empty line after them) written as `group`.
std::function<Lines(Lines)> Group(std::string keyword, Lines group) {
  return [keyword, group](Lines l) {
    auto first = Find(l, keyword);
    first = l.erase(first, std::find(first, l.end(), std::string()));
    l.insert(first, group.begin(), group.end());
    return l;
  };
}

// The anchored wall's soil table: soil 1 as the wall writes it, then the
// lines `rest`.
std::function<Lines(Lines)> SoilsAfterTheFirst(const Lines& rest) {
  Lines table = {"SOIL   1   soft clay", "           1.7      .7      2       0      1500      3       0      2000"};
  table.insert(table.end(), rest.begin(), rest.end());
  return Group("SOIL", table);
}

// Soil 2's and soil 4's rows of the SI boring log below.
const std::string kKnSoil2Row = "           19      10      0       30     30000      0      30     30000";
const char* const kKnRockRow = "           21      12      30      35      80000      30      35      80000";

// An SI boring log's four soils, each named by its depths and N value (soils
// 3 and 4 by default), and a profile that lays them one under another;
// soils 2, 3 and 4 have the lines `soil2`, `soil3` and `soil4` in place of
// their values (none, when empty).
std::function<Lines(Lines)> KnBoringLog(const std::string& soil2, const std::string& soil3,
                                        const std::string& name3 = "풍화토 6.0 ~ 11.0 m, N 30/30",
                                        const std::string& name4 = "풍화암 11.0 ~ 17.0 m, N 50/10",
                                        const std::string& soil4 = kKnRockRow) {
  Lines soils = {"SOIL   1   매립토 0.0 ~ 2.0 m",
                 "           18      9      0      25      10000      0      25      10000",
                 "       2   실트질 모래 2.0 ~ 6.0 m, N 8/30"};
  if (!soil2.empty()) soils.push_back(soil2);
  soils.push_back("       3   " + name3);
  if (!soil3.empty()) soils.push_back(soil3);
  soils.push_back("       4   " + name4);
  if (!soil4.empty()) soils.push_back(soil4);
  const Lines profile = {"PROFILE   1    2         1      1", "          2    6         2      2",
                         "          3    11        3      3", "          4    17        4      4"};
  return [soils, profile](Lines l) { return Group("PROFILE", profile)(Group("SOIL", soils)(l)); };
}

// A model of the source tree (a path from its root), its lines.
Lines ModelOfTheTree(const std::string& path) {
  return CrlfLines(Cp949ToUtf8(ReadBytes(std::string(KADON_SOURCE_DIR) + "/" + path)));
}

// The SI wall of the engine's tests (two soils, two struts), in place of
// the anchored wall a case is given.
const Lines& KnWall() {
  static const Lines lines = ModelOfTheTree("tests/data/engine/strutted-wall-kn.dat");
  return lines;
}
std::function<Lines(Lines)> OnKnWall(std::function<Lines(Lines)> edit) {
  return [edit](Lines) { return edit(KnWall()); };
}
// The bundled example (sand over weathered soil, two struts) and the
// bundled cantilever (one sand), in place of the anchored wall.
std::function<Lines(Lines)> OnExample(std::function<Lines(Lines)> edit) {
  return [edit](Lines) { return edit(ModelOfTheTree("examples/strutted-wall.dat")); };
}
std::function<Lines(Lines)> OnCantilever(std::function<Lines(Lines)> edit) {
  return [edit](Lines) { return edit(ModelOfTheTree("examples/cantilever.dat")); };
}
// The bundled example's two soils written as `soils`.
std::function<Lines(Lines)> ExampleSoils(Lines soils) { return OnExample(Group("SOIL", std::move(soils))); }
// The SI wall with its first two soils as FirstTwoSoils writes them.
std::function<Lines(Lines)> KnFirstTwoSoils(std::string soil1, std::string name, std::string soil2 = "") {
  return OnKnWall(FirstTwoSoils(std::move(soil1), std::move(name), std::move(soil2), kKnSoils));
}
// The SI wall with soils 1, 3 and 2 in that order: soil 3's values
// `third` (kForLater or kZeros), soil 2 named with a number and its row
// `row`. A third layer of soil 2 sizes the profile for soil 3, which no
// layer takes.
std::function<Lines(Lines)> SoilsOneThreeTwo(std::string third, std::string row) {
  return [third, row](Lines l) {
    l = Replace("       2   풍화토", {"       3   풍화암", third, "       2   연약 점토 N 4"})(l);
    l = Replace("           19      10", {Row(row)})(l);
    return InsertAfter("          2    15", {"          3    20        2      2"})(l);
  };
}

TEST_F(OneReader, EveryLayoutAndSpellingMeansOneThing) {
  const struct Case {
    const char* name;
    std::function<Lines(Lines)> written;    // the model as a user wrote it
    std::function<Lines(Lines)> reference;  // the same model written plainly
    bool refused;
    const char* told = nullptr;  // what kdr tells of the written model, once
    bool settled = false;        // the plain saves write what kdr read: their model is told nothing of it
    const char* kept = nullptr;  // a line the plain saves keep as written
    const char* untold = nullptr;  // what kdr does not tell of the written model
  } cases[] = {
      {"a tab before the first STEP", Replace("STEP  1", {"\tSTEP  1  cut to 2 m"}), Same(), false},
      {"a tab before the last STEP", Replace("STEP  4", {"\tSTEP  4  strut 2, final cut to 8 m"}), Same(), false},
      {"blanks and a tab before END", Replace("END", {"  \tEND"}), Same(), false},
      {"the SOIL table in three groups",
       Replace("       2   stiff clay", {"", "SOIL   2   stiff clay"}),
       Same(), false},
      {"the STRUT table in two groups", Replace("        2    5", {"", "STRUT   2    5       .01      20     3     0       .1      0     0"}),
       Same(), false},
      {"the PROFILE table in two groups", Replace("          2    9", {"", "PROFILE   2    9         2      2"}),
       Same(), false},
      {"UNIT S after the supports", [](Lines l) {
         l = Replace("UNIT M", {})(l);
         return InsertAfter("ANCHOR  1", {"UNIT S"})(l);
       }, Replace("UNIT M", {"UNIT S"}), false},
      {"DIVISION inside a step", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      DIVISION 2"}), Same(), false},
      {"POINT MINUS inside a step", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      Point Minus 3"}), Same(),
       false},
      {"a PROFILE line inside a step is a profile change",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROF 5 1 1"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 5 1 1"}), true},
      {"PROFILE CHANGE spelt PROFILE CHANGE", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 2 2"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PRO 1 2 2"}), false},
      {"PROFILE CHANGE spelt PROFILE", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE 1 2 2"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PRO 1 2 2"}), false},
      {"PROFILE CHANGE spelt PROF", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      prof 1 2 2"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PRO 1 2 2"}), false},
      {"a step command after a design block between steps",
       [](Lines l) {
         l = Replace("      CONSTRUCTION STRUT 1", {})(l);
         return InsertAfter("      EXCAVATION 2", {"DESIGN", "", "DSTRUT     1.5", "STSIZE    H-300x300x10x15     .000204",
                                                   "      CONSTRUCTION STRUT 1"})(l);
       },
       [](Lines l) {
         l = Replace("      CONSTRUCTION STRUT 1", {})(l);
         return InsertAfter("      EXCAVATION 2", {"      CONSTRUCTION STRUT 1"})(l);
       },
       false},
      {"Division and Point Plus after the final design block",
       InsertAfter("      EXCAVATION 8", {"DESIGN", "", "DSTRUT     1.5", "Division 2", "Point Plus 3.3"}), Same(), false},
      {"Division 0 is refused, saved or not", Replace("Division", {"Division    0"}), Replace("Division", {"Division 0"}),
       true},
      {"an END line in the model section", InsertAfter("VWALL", {"", "END"}), Same(), false},
      {"a line after DEG", InsertAfter("      EXCAVATION 8", {"DEG", "Division 2", "      EXCAVATION 12"}), Same(),
       false},
      {"comment lines in the model section and in the steps",
       [](Lines l) {
         l.insert(l.begin(), "* 흙막이 검토, section A-A (2024)");
         l = InsertAfter("UNIT M", {"' 지반조사 BH-3에서"})(l);
         l = Replace("       2   stiff clay", {"# stiff clay below 4.3 m", "SOIL   2   stiff clay"})(l);
         l = InsertAfter("        2    5", {"  버팀보 끝"})(l);
         l = InsertAfter("Division", {"// division kept at half a metre"})(l);
         return InsertAfter("STEP  2", {"  * strut first, then the cut"})(l);
       },
       Same(), false},
      {"rows numbered 0 inside tables",
       [](Lines l) {
         l = Replace("        2    5", {"        0    0       0        0     0     0       0       0     0",
                                      "STRUT   2    5       .01      20     3     0       .1      0     0"})(l);
         return InsertAfter("          3    30", {"          0    0         0      0"})(l);
       },
       Same(), false},
      {"a comment between two strut rows leaves strut 2 in no table",
       InsertAfter("STRUT   1", {"* strut 2 below"}),
       [](Lines l) {
         l = Replace("        2    5", {})(l);
         return InsertAfter("Output", {"* strut 2 below", "        2    5       .01      20     3     0       .1      0     0"})(l);
       },
       false},
      {"DEG as the end line", Replace("END", {"DEG"}), Same(), false},
      {"DEG as the end line, text after it", Replace("END", {"deg", "  the model ends here", "Division 2"}), Same(),
       false},
      {"an END line in the model section, steps typed on the step page",
       [](Lines l) { return TypedOnTheStepPage(InsertAfter("VWALL", {"", "END"})(l)); }, Same(), false},
      {"a design block between two steps on the step page",
       [](Lines l) {
         return OnTheStepPage(InsertAfter("      EXCAVATION 2", {"DESIGN", "", "DSTRUT     1.5",
                                                               "STSIZE    H-300x300x10x15     .000204", ""})(l));
       },
       [](Lines l) { return OnTheStepPage(l); }, false},
      {"a design block with a step command after it, on the step page",
       [](Lines l) {
         l = Replace("      CONSTRUCTION STRUT 1", {})(l);
         return OnTheStepPage(InsertAfter("      EXCAVATION 2", {"DESIGN", "", "DSTRUT     1.5",
                                                               "      CONSTRUCTION STRUT 1"})(l));
       },
       [](Lines l) {
         l = Replace("      CONSTRUCTION STRUT 1", {})(l);
         return OnTheStepPage(InsertAfter("      EXCAVATION 2", {"      CONSTRUCTION STRUT 1"})(l));
       },
       false},
      // The words after the keyword: by the letters the rule counts.
      {"Point Min is Point Minus", InsertAfter("Division", {"Point Min 4.3"}),
       InsertAfter("Division", {"Point Minus 4.3"}), false},
      {"POINT PLU is Point Plus", InsertAfter("Division", {"  POINT  PLU 3.3 7.7"}),
       InsertAfter("Division", {"Point Plus 3.3 7.7"}), false},
      {"a second Point Plus line, kept as written by the plain saves",
       InsertAfter("Division", {"Point Plus 3.3", "Point Plus 7.7 9.3"}),
       InsertAfter("Division", {"Point Plus 3.3 7.7 9.3"}), false, nullptr, false, "Point Plus 7.7 9.3"},
      {"a POINT line without PLUS or MINUS is told and skipped", InsertAfter("Division", {"POINT PLS 4.3"}), Same(),
       false, "UNKNOWN POINT LIST (PLUS OR MINUS) LINE # : POINT PLS 4.3 (THE LINE IS SKIPPED)"},
      {"PROFILE CH in a step", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CH 2 1 1"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 2 1 1"}), false},
      {"PRO C in a step", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      pro c 2 3.5 1 3"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 2 1 3"}), false},
      {"PROFILE with another word is refused", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE X 2 1 1"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 9 1 1"}), true,
       "THE WORD AFTER PROFILE IS NOT CHANGE"},
      {"CON STRU and REM ANC", [](Lines l) {
         l = Replace("      CONSTRUCTION STRUT 1", {"      con,stru 1"})(l);
         return InsertAfter("      CONSTRUCTION STRUT 2", {"\tREM ANC 1"})(l);
       }, InsertAfter("      CONSTRUCTION STRUT 2", {"      REMOVE ANCHOR 1"}), false},
      {"MINIMUM ACT and WATER PRES",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      MINIMUM ACT .3", "      WATER PRES 3 0 12 6"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      MINIMUM ACTIVE .3", "      WATER PRESSURE 3 0 12 6"}),
       false},
      {"EARTH PRES and its rows",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRES 0 0 5 3", "      8 4"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 0 5 3", "      8 4"}), false},
      {"MINIMUM with another word is told and skipped",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      MINIMUM ACIVE .3"}), Same(), false,
       "UNKNOWN WORD IN MINIMUM ACTIVE (ACTIVE OR THE FACTOR) IN STEP 3, LINE # : MINIMUM ACIVE .3 (THE LINE IS "
       "SKIPPED)"},
      // A table's rows in any order, within a group and across groups.
      {"PROFILE rows shuffled in one group", [](Lines l) {
         l = Replace("          3    30", {})(l);
         return Replace("PROFILE   1", {"PROFILE   3    30        3      3", "          1    4.3       1      1"})(l);
       }, Same(), false},
      {"PROFILE rows shuffled across groups", [](Lines l) {
         l = Replace("          3    30", {})(l);
         l = Replace("PROFILE   1", {"PROFILE   2    9         2      2"})(l);
         return Replace("          2    9",
                        {"", "PROFILE   3    30        3      3", "          1    4.3    1   1"})(l);
       }, Same(), false},
      {"STRUT rows and SOIL records shuffled", [](Lines l) {
         l = Replace("STRUT   1", {"STRUT   2    5       .01      20     3     0       .1      0     0"})(l);
         l = Replace("        2    5", {"        1    1.5     .01      20     3     10      .1      0     0"})(l);
         // Soil 3 first: its two lines taken out, and written before soil 1.
         l = Replace("       3   dense sand", {})(l);
         l = Replace("           1.9      1.0", {})(l);
         return Replace("SOIL   1", {"SOIL   3   dense sand",
                                     "           1.9      1.0     0       35     5000      0       35     6000",
                                     "       1   soft clay"})(l);
       }, Same(), false},
      // A row after the line that ended its table is read by no table: told.
      {"a comment between two STRUT rows", InsertAfter("STRUT   1", {"' the second strut, H-300"}),
       Replace("        2    5", {}), false, "ROW OUTSIDE ITS TABLE LINE # : 2    5"},
      {"a row numbered 0 between two STRUT rows",
       InsertAfter("STRUT   1", {"        0    3       .01      20     3     0       .1      0     0"}),
       Replace("        2    5", {"        0    3       .01      20     3     0       .1      0     0"}), false,
       "(A COMMENT, A ROW NUMBERED 0 OR AN EMPTY LINE ENDED THE STRUT TABLE ABOVE IT; THE LINE IS SKIPPED)"},
      // An empty line ends a table as a comment does; a save keeps it there.
      {"an empty line between two STRUT rows", InsertAfter("STRUT   1", {""}), Replace("        2    5", {}), false,
       "ROW OUTSIDE ITS TABLE LINE # : 2    5"},
      // Every line read into nothing is told once.
      {"PRO for a PROFILE row is told and read by no table",
       [](Lines l) {
         l = Replace("PROFILE   1", {"PRO   1    4.3       1      1", "", "PROFILE   2    9         2      2"})(l);
         return Replace("          2    9", {})(l);
       },
       [](Lines l) {
         l = Replace("PROFILE   1", {"PROFILE   2    9         2      2"})(l);
         return Replace("          2    9", {})(l);
       },
       false, "KEYWORD TOO SHORT LINE # : PRO "},
      {"a row after a SOIL line written in a step is told",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      SOIL 3 sand", "      12 1 2 3"}), Same(), false,
       "ROW OF A MODEL RECORD IN STEP 3, LINE # : 12 1 2 3 (THE SOIL LINE ABOVE IT"},
      {"a row after Output is told", InsertAfter("Output", {"12 1 2 3"}), Same(), false,
       "ROW OUTSIDE ITS TABLE LINE # : 12 1 2 3 (NO TABLE IS OPEN: THE RECORD ABOVE IT IS OUTPUT;"},
      {"a decimal comma on an EARTH PRESSURE row is told under it",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 1", "      3 2,5", "      7 4"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0,1", "      3 2", "      7 4"}), false,
       "IN STEP 3, LINE # : 3 2,5 (THE COMMA SEPARATES TWO VALUES"},
      {"a value left over on an EARTH PRESSURE row is told under it",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 1", "      3 2 5", "      7 4"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 1 5", "      3 2", "      7 4"}), false,
       "VALUE LEFT OVER IN EARTH PRESSURE IN STEP 3, LINE # : 3 2 5 (THE VALUE 5 MAKES NO PAIR"},
      {"EARTH takes any word before its pairs",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH TABLE 0 1 3 2.5", "      7 4"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 1 3 2.5", "      7 4"}), false},
      {"Point Minus at a node the division alone places is told",
       InsertAfter("Division", {"Point Minus 1"}), Same(), false,
       "POINT MINUS REMOVES NO NODE LINE # : POINT MINUS 1 (NO RECORD OR LEVEL PUTS A NODE AT 1 M"},
      // A note or an empty line where a soil's values stand: told, and the
      // values are the next row of numbers; a save puts the note after them.
      {"a note after soil 1's name line", InsertAfter("SOIL   1   soft clay", {"* note on soil 1"}), Same(), false,
       "LINE BETWEEN THE NAME AND THE VALUES OF SOIL 1, LINE # : * note on soil 1 (A SOIL'S VALUES ARE THE ROW OF "
       "NUMBERS AFTER ITS NAME LINE: THEY ARE READ FROM LINE #; THE LINE IS SKIPPED)",
       true},
      {"an empty line and a note after soil 2's name line",
       InsertAfter("       2   stiff clay", {"", "' 풍화토, BH-1과 BH-3"}), Same(), false,
       "LINE BETWEEN THE NAME AND THE VALUES OF SOIL 2, LINE # : ' 풍화토, BH-1과 BH-3 (", true},
      {"an empty line after soil 1's name line", InsertAfter("SOIL   1   soft clay", {""}), Same(), false,
       "LINE BETWEEN THE NAME AND THE VALUES OF SOIL 1, LINE # :  (", true},
      // An empty line after the last soil, its values left for later, ends
      // the table: it stands between no name and values.
      {"an empty line after the last soil left for later", Replace("           1.9      1.0", {}),
       Replace("           1.9      1.0", {kZeros}), false,
       "SOIL 3 HAS NO VALUES, LINE # : 3   DENSE SAND (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE", true, nullptr,
       "LINE BETWEEN THE NAME AND THE VALUES"},
      {"a note and an empty line after the last soil left for later",
       Replace("           1.9      1.0", {kForLater}), Replace("           1.9      1.0", {kZeros}), false,
       "LINE BETWEEN THE NAME AND THE VALUES OF SOIL 3, LINE # : * values to follow", false, nullptr,
       "LINE BETWEEN THE NAME AND THE VALUES OF SOIL 3, LINE # :  ("},
      // A soil's values left for later, a note in their place: the next
      // soil's name line is no row of values. Soil 1 has none (zeros), and
      // soil 2 keeps its name and values; a save writes soil 1's zeros.
      {"soil 1's values left for later",
       Replace("           1.7      .7", {"* values to follow after the lab tests"}),
       Replace("           1.7      .7", {"           0 0 0 0 0 0 0 0"}), false,
       "SOIL 1 HAS NO VALUES, LINE # : SOIL   1   SOFT CLAY (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: EVERY VALUE "
       "IS TAKEN AS 0)",
       true},
      // A name that begins with a digit ("2층") is a name: after a soil left
      // for later, soil 2's name line opens soil 2, whose values follow it.
      {"soil 2's name begins with a digit, after soil 1's values left for later",
       FirstTwoSoils(kForLater, "2층 풍화토"), FirstTwoSoils(kZeros, "2층 풍화토"), false,
       "SOIL 1 HAS NO VALUES, LINE # : SOIL   1   SOFT CLAY (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: EVERY VALUE "
       "IS TAKEN AS 0)",
       true},
      // A row of values is one whatever its second place holds, and with a
      // note after it: a word read as a value is 0, as a plain 0 is; neither
      // line is the next soil's name line.
      {"a word among soil 1's values",
       Replace("           1.7      .7", {"           2       n/a     2       0      1500      3       0      2000"}),
       Replace("           1.7      .7", {"           2       0       2       0      1500      3       0      2000"}), false},
      {"a note after soil 2's values, the first a whole number",
       Replace("           1.8      .8", {"           2      .8      5       5      3000      6       5      4000   stiff clay BH-1"}),
       Replace("           1.8      .8", {"           2      .8      5       5      3000      6       5      4000"}), false},
      // A row cut short is a row: its second place holds a number. As the
      // table's last row its first value is the next soil's number.
      {"a row cut short, its first value whole", Replace("           1.7      .7", {"           2      .7      2"}),
       Replace("           1.7      .7", {"           2      .7      2      0      0      0      0      0"}), false},
      {"the last row cut short, its first value the next soil's number",
       Replace("           1.9      1.0", {"           4      1.0      0"}),
       Replace("           1.9      1.0", {"           4      1.0      0      0      0      0      0      0"}), false},
      // Two soils in a row left for later: the second's name holds two
      // numbers, and the third soil's name line follows its note.
      {"soils 1 and 2 left for later, soil 2's name holding two numbers",
       FirstTwoSoils(kForLater, "풍화암 N 50 10", "* BH-2 samples lost"),
       FirstTwoSoils(kZeros, "풍화암 N 50 10", kZeros), false,
       "SOIL 2 HAS NO VALUES, LINE # : 2   풍화암 N 50 10 (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: EVERY VALUE IS "
       "TAKEN AS 0)",
       true},
      // A row with a word in its second place stays a row before the next
      // soil's name holding numbers, metric and SI: its weight is no soil's
      // number there, since that soil's own name line follows it.
      {"a word second in soil 1's row before soil 2's name with a depth and N values",
       FirstTwoSoils(Row(kWordRow), "풍화토 4.0 ~ 15.0 m, N 30/30"), FirstTwoSoils(Row(kZeroRow), "풍화토 4.0 ~ 15.0 m, N 30/30"),
       false},
      {"a word second in soil 1's row before soil 2's name of three numbers",
       FirstTwoSoils(Row(kWordRow), "풍화암 N 50 10 20"), FirstTwoSoils(Row(kZeroRow), "풍화암 N 50 10 20"), false},
      {"a word second in soil 1's row before soil 2's name beginning with a digit",
       FirstTwoSoils(Row(kWordRow), "2층 풍화토 N 30 10 5"), FirstTwoSoils(Row(kZeroRow), "2층 풍화토 N 30 10 5"), false},
      {"the top values only, words for two, before soil 2's name of three numbers and its values",
       FirstTwoSoils(Row("2       n/a     n/a     0      1500"), "풍화토 N 50 10 15"),
       FirstTwoSoils(Row("2       0       0       0      1500"), "풍화토 N 50 10 15"), false},
      {"SI: a word second in soil 1's row before soil 2's name with a depth and N",
       KnFirstTwoSoils(Row("18      n/a     0       30     20000      0         30     20000"),
                       "연약 점토 (soft clay) 2.0 - 8.5 m, N 2"),
       KnFirstTwoSoils(Row("18      0       0       30     20000      0         30     20000"),
                       "연약 점토 (soft clay) 2.0 - 8.5 m, N 2"),
       false},
      {"SI: a unit after soil 1's weight before soil 2's name with a boring",
       KnFirstTwoSoils(Row("18  kN/m3  10   0   30   20000"), "실트질 모래 N 10~20 (BH-1 2.0 - 6.0 m)"),
       KnFirstTwoSoils(Row("18  0      10   0   30   20000"), "실트질 모래 N 10~20 (BH-1 2.0 - 6.0 m)"), false},
      {"SI: a word second in soil 1's row of weight 19 before soil 2's name after its depths",
       KnFirstTwoSoils(Row("19   n/a   5   30   20000   5   30   20000"), "11.0 - 17.0 m 풍화토"),
       KnFirstTwoSoils(Row("19   0     5   30   20000   5   30   20000"), "11.0 - 17.0 m 풍화토"), false},
      // After a soil left for later, the next soil's name holding numbers
      // keeps its own row, whatever stands for its values not given: top
      // values only, so that the row holds no more numbers than the name.
      {"soil 1 left for later, soil 2's name holding N values, its row with signs",
       FirstTwoSoils(kForLater, "풍화토 (N 30/50)", Row("1.8      -       -       5      3000")),
       FirstTwoSoils(kZeros, "풍화토 (N 30/50)", Row("1.8      0       0       5      3000")), false,
       "SOIL 1 HAS NO VALUES, LINE # : ", true},
      {"soil 1 left for later, soil 2's name holding one number, its row with words",
       FirstTwoSoils(kForLater, "풍화토 N 30", Row("1.8      n/a     n/a     5      3000")),
       FirstTwoSoils(kZeros, "풍화토 N 30", Row("1.8      0       0       5      3000")), false,
       "SOIL 1 HAS NO VALUES, LINE # : ", true},
      {"soil 1 left for later, soil 2's name holding two numbers, its row with a unit glued to its weight",
       FirstTwoSoils(kForLater, "풍화토 N 30 10", Row("1.8t/m3  .8      5       5      3000      6       5      4000")),
       FirstTwoSoils(kZeros, "풍화토 N 30 10", Row("1.8      .8      5       5      3000      6       5      4000")),
       false, "SOIL 1 HAS NO VALUES, LINE # : ", true},
      {"SI: soil 1 left for later, soil 2's name holding one number, its row with signs",
       KnFirstTwoSoils(kForLater, "풍화토 N 30", Row("19      -       -       28     40000")),
       KnFirstTwoSoils(kZeros, "풍화토 N 30", Row("19      0       0       28     40000")),
       false, "SOIL 1 HAS NO VALUES, LINE # : ", true},
      // Names written as a boring log writes them, a depth range and an N
      // value (three numbers or more, and words among them): two soils in a
      // row left for later, with nothing or a note in place of their values,
      // and a name before its own row with a note or a unit after its values.
      {"SI: a boring log's soils 2 and 3 left for later, named by depth and N value",
       OnKnWall(KnBoringLog("", "")), OnKnWall(KnBoringLog(kZeros, kZeros)), false,
       "SOIL 3 HAS NO VALUES, LINE # : 3   풍화토 6.0 ~ 11.0 M, N 30/30 (NO ROW OF NUMBERS", true},
      {"SI: a boring log's soils 2 and 3 left for later, a note in place of their values",
       OnKnWall(KnBoringLog(kForLater, kForLater)), OnKnWall(KnBoringLog(kZeros, kZeros)), false,
       "SOIL 2 HAS NO VALUES, LINE # : 2   실트질 모래 2.0 ~ 6.0 M, N 8/30 (NO ROW OF NUMBERS", true},
      {"SI: soils 2 and 3 left for later, soil 3 named with three N values before a name with depths and qu",
       OnKnWall(KnBoringLog("", "", "모래 N 30 40 50", "개량토 JSP 2.0 - 8.0 m, qu 10")),
       OnKnWall(KnBoringLog(kZeros, kZeros, "모래 N 30 40 50", "개량토 JSP 2.0 - 8.0 m, qu 10")), false,
       "SOIL 3 HAS NO VALUES, LINE # : ", true},
      {"SI: soils 2 and 3 left for later, soil 3's name holding four numbers",
       OnKnWall(KnBoringLog(kForLater, "", "풍화토 N 30 10 5 2")),
       OnKnWall(KnBoringLog(kZeros, kZeros, "풍화토 N 30 10 5 2")), false, "SOIL 3 HAS NO VALUES, LINE # : ", true},
      {"soils 1 and 2 left for later, named by depth and N value",
       Group("SOIL", {"SOIL   1   모래", "       2   풍화토 4.0 ~ 15.0 m, N 30/30", "       3   풍화암 15.0 - 22.0 m, N 50/10",
                      "           1.9      1.0     0       35     5000      0       35     6000"}),
       Group("SOIL", {"SOIL   1   모래", kZeros, "       2   풍화토 4.0 ~ 15.0 m, N 30/30", kZeros,
                      "       3   풍화암 15.0 - 22.0 m, N 50/10",
                      "           1.9      1.0     0       35     5000      0       35     6000"}),
       false, "SOIL 1 HAS NO VALUES, LINE # : SOIL   1   모래 (NO ROW OF NUMBERS", true},
      {"soils 2 and 3 left for later, named with three N values",
       SoilsAfterTheFirst({"       2   풍화암 N 50 10 20", "       3   연암 N 50 5 10", "       4   경암",
                           "           2.5      1.5     10      40     20000"}),
       SoilsAfterTheFirst({"       2   풍화암 N 50 10 20", kZeros, "       3   연암 N 50 5 10", kZeros, "       4   경암",
                           "           2.5      1.5     10      40     20000"}),
       false, "SOIL 2 HAS NO VALUES, LINE # : 2   풍화암 N 50 10 20 (NO ROW OF NUMBERS", true},
      {"soil 2 left for later, soil 3's name with a depth and N value, its row with a note",
       SoilsAfterTheFirst({"       2   stiff clay", "       3   풍화암 15.0 - 22.0 m, N 50/10",
                           "           2.0      1.1     3       33     6000   * BH-3"}),
       SoilsAfterTheFirst({"       2   stiff clay", kZeros, "       3   풍화암 15.0 - 22.0 m, N 50/10",
                           "           2.0      1.1     3       33     6000"}),
       false, "SOIL 2 HAS NO VALUES, LINE # : 2   STIFF CLAY (NO ROW OF NUMBERS", true},
      {"SI: soil 2 left for later, soil 3's name of three N values, its row with a boring",
       OnKnWall(KnBoringLog(kForLater, "           19      10      0       34     40000   (BH-2)")),
       OnKnWall(KnBoringLog(kZeros, "           19      10      0       34     40000")), false,
       "SOIL 2 HAS NO VALUES, LINE # : ", true},
      {"SI: soil 2 left for later, soil 3's name holding four numbers, its row with a unit apart",
       OnKnWall(KnBoringLog("", "           19  kN/m3  10   0   34   40000", "풍화토 N 30 10 5 2")),
       OnKnWall(KnBoringLog(kZeros, "           19  0      10   0   34   40000", "풍화토 N 30 10 5 2")), false,
       "SOIL 2 HAS NO VALUES, LINE # : ", true},
      {"SI: soil 2 left for later, soil 3's name with a depth and N value, its row with units glued",
       OnKnWall(KnBoringLog("", "           19  10kN/m3  0kPa  34°  40000kPa")),
       OnKnWall(KnBoringLog(kZeros, "           19  10       0     34   40000")), false,
       "SOIL 2 HAS NO VALUES, LINE # : ", true},
      {"SI: soil 2 left for later, soil 3's name with a depth and N value, its row with words",
       OnKnWall(KnBoringLog("", "           20      n/a     n/a     32     40000")),
       OnKnWall(KnBoringLog(kZeros, "           20      0       0       32     40000")), false,
       "SOIL 2 HAS NO VALUES, LINE # : ", true},
      // A boring log's deepest layers left for later: the last name holds
      // three numbers or more with a word between two of them (its depth
      // range and N value), so that it is the last soil's name.
      {"SI: a boring log's soils 3 and 4 left for later, the last named with a depth range and an N value",
       OnKnWall(KnBoringLog(kKnSoil2Row, "",
                            "Weathered soil 6.0 to 11.0 m, N 30 to 50", "Weathered rock 11.0 to 17.0 m, N 50/10", "")),
       OnKnWall(KnBoringLog(kKnSoil2Row, kZeros,
                            "Weathered soil 6.0 to 11.0 m, N 30 to 50", "Weathered rock 11.0 to 17.0 m, N 50/10",
                            kZeros)),
       false, "SOIL 4 HAS NO VALUES, LINE # : 4   WEATHERED ROCK 11.0 TO 17.0 M, N 50/10 (NO ROW OF NUMBERS", true},
      {"SI: a boring log's soils 3 and 4 left for later, the last named with its core recovery",
       OnKnWall(KnBoringLog(kKnSoil2Row, kForLater,
                            "풍화토 6.0 ~ 11.0 m, N 30/30", "연암 17.0m~ TCR 80% RQD 40", "")),
       OnKnWall(KnBoringLog(kKnSoil2Row, kZeros,
                            "풍화토 6.0 ~ 11.0 m, N 30/30", "연암 17.0m~ TCR 80% RQD 40", kZeros)),
       false, "SOIL 4 HAS NO VALUES, LINE # : 4   연암 17.0M~ TCR 80% RQD 40 (NO ROW OF NUMBERS", true},
      {"the bundled example's two soils left for later, named with depths and N values",
       ExampleSoils({"SOIL   1   모래 0 - 4 m  N 10", "       2   풍화토 4 - 15 m  N 30 ~ 50"}),
       ExampleSoils({"SOIL   1   모래 0 - 4 m  N 10", kZeros, "       2   풍화토 4 - 15 m  N 30 ~ 50", kZeros}), false,
       "SOIL 2 HAS NO VALUES, LINE # : 2   풍화토 4 - 15 M  N 30 ~ 50 (NO ROW OF NUMBERS", true},
      // A one-soil table's row with a word second, its weight 2: a word in a
      // value's place before its numbers, or a note after them, keeps it a
      // row.
      {"the one soil's row with words before its numbers",
       OnCantilever(Replace("           1.8      1", {Row("2       n/a     n/a     30     2000      0      30     2000")})),
       OnCantilever(Replace("           1.8      1", {Row("2       0       0       30     2000      0      30     2000")})),
       false},
      {"the one soil's row with a boring after its values",
       OnCantilever(Replace("           1.8      1",
                            {Row("2       n/a     0       30     2000      0      30     2000   (BH-1)")})),
       OnCantilever(Replace("           1.8      1", {Row("2       0       0       30     2000      0      30     2000")})),
       false},
      // Rows in the layer form, a layer bottom first and nine values: the
      // plain saves write the ninth back, and run as the file.
      {"the bundled example's rows in the layer form",
       ExampleSoils({"SOIL   1   모래", Row("4.0      1.8     1       0      30     2000      0      30     6000"),
                     "       2   풍화토", Row("15.0     1.9     1       2      28     4000      2      28     9000")}),
       ExampleSoils({"SOIL   1   모래", Row("4.0      1.8     1       0      30     2000      0      30     6000"),
                     "       2   풍화토", Row("15.0     1.9     1       2      28     4000      2      28     9000")}),
       false},
      {"the bundled example's sand with units written apart",
       OnExample(Replace("           1.8      1", {Row("1.8 t/m3 1 t/m3 0 t/m2 30 deg 2000 t/m3")})),
       OnExample(Replace("           1.8      1", {Row("1.8 t/m3 1 t/m3 0 t/m2 30 deg 2000 t/m3")})), false},
      // A row with a word second is no name of the soil its weight numbers
      // before another soil's name, which holds more numbers.
      {"SI: a word second in soil 1's row before soil 2's name with a depth and N, left for later",
       KnFirstTwoSoils(Row("18      n/a     n/a     28     20000"), "연약 점토 (soft clay) 2.0 - 8.5 m, N 2", kForLater),
       KnFirstTwoSoils(Row("18      0       0       28     20000"), "연약 점토 (soft clay) 2.0 - 8.5 m, N 2", kZeros),
       false, "SOIL 2 HAS NO VALUES, LINE # : 2   연약 점토 (SOFT CLAY) 2.0 - 8.5 M, N 2 (NO ROW OF NUMBERS", true},
      // Soils numbered out of order: soil 3, left for later, before soil 2's
      // name holding a number and its row, which can only be values or holds
      // a number second and a note after its values.
      {"SI: soils 1, 3 left for later and 2, its name holding a number",
       OnKnWall(SoilsOneThreeTwo(kForLater, "19      10      20      28     40000      20        28     40000")),
       OnKnWall(SoilsOneThreeTwo(kZeros, "19      10      20      28     40000      20        28     40000")), false,
       "SOIL 3 HAS NO VALUES, LINE # : ", true},
      {"SI: soils 1, 3 left for later and 2, its row with a boring after it",
       OnKnWall(SoilsOneThreeTwo(kForLater, "19      10      20      28     40000      20        28     40000   (BH-2)")),
       OnKnWall(SoilsOneThreeTwo(kZeros, "19      10      20      28     40000      20        28     40000")), false,
       "SOIL 3 HAS NO VALUES, LINE # : ", true},
      {"SI: soils 1, 3 left for later and 2, its row with signs",
       OnKnWall(SoilsOneThreeTwo(kForLater, "17      -       20      0      6000")),
       OnKnWall(SoilsOneThreeTwo(kZeros, "17      0       20      0      6000")), false,
       "SOIL 3 HAS NO VALUES, LINE # : ", true},
      // A record given again in a later table replaces the earlier one: told,
      // and the saves write the later one once, where the earlier stood.
      {"SOIL 2 given again after the profile",
       InsertAfter("          3    30", {"", "SOIL   2   stiff clay",
                                        "           1.8      .8      4       5      3000      6       5      4000"}),
       Replace("           1.8      .8      5", {"           1.8      .8      4       5      3000      6       5      4000"}),
       false, "SOIL 2 GIVEN TWICE, LINE # : 2   stiff clay (THE RECORD OF LINE # REPLACES IT; THE LINE IS SKIPPED)",
       true},
      {"STRUT 2 given again after the anchors",
       InsertAfter("ANCHOR  1", {"", "STRUT   2    4.5     .01      20     3     20      .1      0     0"}),
       Replace("        2    5", {"        2    4.5     .01      20     3     20      .1      0     0"}), false,
       "STRUT 2 GIVEN TWICE, LINE # : 2    5       .01      20     3     0       .1      0     0 (THE RECORD OF", true},
      {"VWALL 1 given again after the struts",
       InsertAfter("        2    5", {"", "VWALL   1    17      .02      .0004      2.1E+07     1.5      .4     .4     0"}),
       Replace("VWALL   1", {"VWALL   1    17      .02      .0004      2.1E+07     1.5      .4     .4     0"}), false,
       "VWALL 1 GIVEN TWICE, LINE # : VWALL   1    16 ", true},
      {"ANCHOR 1 given again after Output",
       InsertAfter("Output", {"", "ANCHOR  1    3.5     .0004    30     8     2.0     25      .1    0"}),
       Replace("ANCHOR  1", {"ANCHOR  1    3.5     .0004    30     8     2.0     25      .1    0"}), false,
       "ANCHOR 1 GIVEN TWICE, LINE # : ANCHOR  1    3 ", true},
      // A note that begins "No " is the echo switch, as NO-ECHO is; the
      // saves keep it as written.
      {"a note that begins No", InsertAfter("UNIT M", {"No groundwater was met in BH-1"}),
       InsertAfter("UNIT M", {"NO-ECHO"}), false, nullptr, false, "No groundwater was met in BH-1"},
      // End lines.
      // Soil 0 and negative soils are no soils of the model.
      {"soil 0 in a profile change", InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 0 2"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 4 2"}), true,
       "PROFILE DATA IN STEP 3, LINE # : PROFILE CHANGE 1 0 2 : SOIL 0 IS NOT A SOIL OF THE MODEL (1 TO 3)"},
      {"a negative soil in a profile change",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 -1 1"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 4 2"}), true,
       "SOIL -1 IS NOT A SOIL OF THE MODEL (1 TO 3)"},
      {"a soil number of a profile change is read rounded, as the others",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 2 0.4"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 2 2"}), false},
      {"a word for a soil of a profile change is refused",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 2 x"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      PROFILE CHANGE 1 4 2"}), true,
       "PROFILE DATA IN STEP 3, LINE # : PROFILE CHANGE 1 2 x : X IS NOT A NUMBER"},
      // A slip of an earth table's row is told under that row.
      {"a negative EARTH PRESSURE pair on a continuation line",
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 0 5 3", "      8 4 10 -2"}),
       InsertAfter("      CONSTRUCTION ANCHOR 1", {"      EARTH PRESSURE 0 0 5 3 8 4 10 -2"}), false,
       "IN STEP 3, LINE # : 8 4 10 -2 (PAIR 10 M, -2 IS NEGATIVE, TAKEN OUT OF THE TABLE)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string written = Bytes(c.written(kAnchored));
    const std::string reference = Bytes(c.reference(kAnchored));
    EXPECT_EQ(kdr_->Run(reference).refused, c.refused);
    EXPECT_EQ(Compare(reference, written), "");
    if (c.told != nullptr) {
      EXPECT_EQ(Occurrences(kdr_->Run(written).messages, c.told), 1u) << kdr_->Run(written).messages;
    }
    if (c.untold != nullptr) {
      EXPECT_EQ(Occurrences(kdr_->Run(written).messages, c.untold), 0u) << kdr_->Run(written).messages;
    }
    if (!c.settled && c.kept == nullptr) continue;
    for (const auto save : {&ModelPageSave, &DesignExitSave}) {
      const std::string saved = save(quick_ + "/m/saved.dat", written);
      if (c.settled) {
        EXPECT_EQ(Occurrences(kdr_->Run(saved).messages, c.told), 0u) << Cp949ToUtf8(saved);
      }
      if (c.kept != nullptr) {
        const Lines lines = CrlfLines(Cp949ToUtf8(saved));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.kept), lines.end()) << Cp949ToUtf8(saved);
      }
    }
  }
  // The words decide: a minus point is no plus point.
  EXPECT_NE(Compare(Bytes(InsertAfter("Division", {"Point Minus 4.3"})(kAnchored)),
                    Bytes(InsertAfter("Division", {"Point Plus 4.3"})(kAnchored))),
            "");
}

// The four stages are four in every result file, however the STEP lines
// are indented: the run summary counts them all.
TEST_F(OneReader, EveryStageIsAnalysedAndCounted) {
  Lines l = kAnchored;
  for (std::string& line : l) {
    if (line.rfind("STEP", 0) == 0) line = "\t" + line;
  }
  const KdrOutcome& o = kdr_->Run(Bytes(l));
  ASSERT_FALSE(o.refused) << o.messages;
  const Lines kd3 = CrlfLines(o.kd3);
  ASSERT_GE(kd3.size(), 2u);
  // The summary's second line: the step count first (the stages and the
  // initial strut-load pass of strut 1's pre-load).
  InputLine = kd3[1];
  SplitFields(5);
  EXPECT_GE(FieldSingle[1], 4.0f) << kd3[1];
  EXPECT_EQ(o.kd3, kdr_->Run(Bytes(kAnchored)).kd3);
  EXPECT_EQ(o.kd2, kdr_->Run(Bytes(kAnchored)).kd2);
}

// ---------------------------------------------------------------------------
// Generated models: every model of the source tree, changed in ways that
// must not change its meaning: layout, spelling and groups (Change), and
// the lines kd keeps as they stand and the end lines (KeptChange): comment
// lines and rows numbered 0 inside and after tables, comments between
// records and in steps, DEG as the end line, END in the model section, and
// design blocks between steps, opened and saved on the step page.

class Transformer {
public:
  explicit Transformer(unsigned seed) : rng_(seed) {
    for (const KeywordRow& row : KeywordTable()) {
      if ((row.roles & kStepCommandRole) == 0) continue;
      std::string all = row.spellings;
      for (size_t start = 0;;) {
        const size_t bar = all.find('|', start);
        spellings_.push_back({all.substr(start, bar == std::string::npos ? std::string::npos : bar - start), row.command});
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
  }

  // One variant of `lines`, with what was done; empty lines when the model
  // has no steps.
  Lines Variant(Lines lines, std::string& done) {
    if (!ParseModelLines(lines).HasSteps()) return {};
    onStepPage_ = false;
    const int changes = 1 + Pick(4);
    for (int k = 0; k < changes; ++k) done += Change(lines) + "; ";
    const int kept = Pick(3);
    for (int k = 0; k < kept; ++k) done += KeptChange(lines) + "; ";
    return lines;
  }
  // Whether the variant (and the original it is compared with) is to go
  // through the step page.
  bool OnStepPage() const { return onStepPage_; }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  static std::vector<int> LinesOf(const ModelFileParse& p, std::initializer_list<LineKind> kinds) {
    std::vector<int> at;
    for (size_t i = 0; i < p.Lines.size(); ++i) {
      if (std::find(kinds.begin(), kinds.end(), p.Lines[i].Kind) != kinds.end()) at.push_back(static_cast<int>(i));
    }
    return at;
  }

  std::string Indent() {
    static const Lines indents = {"", "      ", "  ", "\t", "   \t", "\t\t", " \t  "};
    return indents[static_cast<size_t>(Pick(static_cast<int>(indents.size())))];
  }

  std::string Change(Lines& lines) {
    const ModelFileParse p = ParseModelLines(lines);
    switch (Pick(10)) {
      case 8: return ShortSecondWord(lines, p);
      case 9: return ShuffledRows(lines, p);
      case 0: {
        // Blanks and tabs before a keyword.
        const std::vector<int> at =
            LinesOf(p, {LineKind::Record, LineKind::StepHead, LineKind::Command, LineKind::End});
        if (at.empty()) return "none";
        std::string& l = lines[static_cast<size_t>(at[static_cast<size_t>(Pick(static_cast<int>(at.size())))])];
        l = Indent() + TrimBlanks(l, TrimEnds::Leading, " \t");
        return "indent";
      }
      case 1: {
        // Blanks or a tab between two numbers.
        const std::vector<int> at = LinesOf(p, {LineKind::RecordRow, LineKind::Command});
        if (at.empty()) return "none";
        std::string& l = lines[static_cast<size_t>(at[static_cast<size_t>(Pick(static_cast<int>(at.size())))])];
        for (size_t i = 1; i + 1 < l.size(); ++i) {
          if (l[i] == ' ' && std::isdigit(static_cast<unsigned char>(l[i - 1])) &&
              (std::isdigit(static_cast<unsigned char>(l[i + 1])) || l[i + 1] == '.' || l[i + 1] == '-')) {
            l.insert(i, Pick(2) ? "\t" : "   ");
            return "between fields";
          }
        }
        return "none";
      }
      case 2: {
        // The keyword's case, and the short spellings of a step command.
        const std::vector<int> at = LinesOf(p, {LineKind::Record, LineKind::Command});
        if (at.empty()) return "none";
        const int i = at[static_cast<size_t>(Pick(static_cast<int>(at.size())))];
        std::string& l = lines[static_cast<size_t>(i)];
        const ParsedRecord& r = p.Records[static_cast<size_t>(p.Lines[static_cast<size_t>(i)].Record)];
        std::string t = TrimBlanks(l, TrimEnds::Leading, " \t");
        if (r.InStep()) {
          // The words of the keyword as written, then another spelling.
          const std::string full = r.Row->keyword;
          std::string rest = t.substr(std::min(t.find_first_of(" \t,") == std::string::npos ? t.size() : t.find_first_of(" \t,"), t.size()));
          const std::string u = Upper(TrimBlanks(rest, TrimEnds::Leading, " \t"));
          const size_t space = full.find(' ');
          if (space != std::string::npos && u.rfind(full.substr(space + 1), 0) == 0) {
            rest = TrimBlanks(rest, TrimEnds::Leading, " \t").substr(full.size() - space - 1);
          }
          std::vector<std::string> options;
          for (const auto& [s, c] : spellings_) {
            if (c == r.Command() && std::string(r.Row->key) == KeyOf(s)) options.push_back(s);
          }
          // LOAD2 and PECK1, PECK2 are other loads and diagrams, not spellings.
          if (options.empty() || r.Command() == StepCommand::Load || r.Command() == StepCommand::Peck) return "none";
          t = options[static_cast<size_t>(Pick(static_cast<int>(options.size())))] + (rest.empty() || rest[0] == ' ' || rest[0] == '\t' ? rest : " " + rest);
        }
        const size_t word = t.find_first_of(" \t");
        for (size_t k = 0; k < (word == std::string::npos ? t.size() : word); ++k) {
          if (Pick(2)) t[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[k])));
        }
        l = Indent() + t;
        return "spelling";
      }
      case 3: {
        // A table split into two groups before one of its records.
        std::vector<int> splits;
        for (const ParsedRecord& r : p.Records) {
          if (r.InStep() || r.Count < 2) continue;
          const ModelRecord m = r.Model();
          if (m == ModelRecord::Soil) {
            for (int k = 2; k < r.Count; k += 2) splits.push_back(r.First + k);
          } else if (m == ModelRecord::Profile || m == ModelRecord::VWall || m == ModelRecord::Strut ||
                     m == ModelRecord::Anchor || m == ModelRecord::Slab || m == ModelRecord::InnerWall) {
            for (int k = 1; k < r.Count; ++k) splits.push_back(r.First + k);
          }
        }
        if (splits.empty()) return "none";
        const int i = splits[static_cast<size_t>(Pick(static_cast<int>(splits.size())))];
        const ParsedRecord& r = p.Records[static_cast<size_t>(p.Lines[static_cast<size_t>(i)].Record)];
        std::string& l = lines[static_cast<size_t>(i)];
        l = Indent() + r.Row->keyword + " " + TrimBlanks(l, TrimEnds::Leading, " \t");
        lines.insert(lines.begin() + i, Pick(2) ? "" : " \t");
        return "split group";
      }
      case 4: {
        // The unit line moved to another place of the model section.
        const std::vector<int> records = LinesOf(p, {LineKind::Record});
        for (const int u : records) {
          const ParsedRecord& r = p.Records[static_cast<size_t>(p.Lines[static_cast<size_t>(u)].Record)];
          if (r.Model() != ModelRecord::Unit) continue;
          const std::string unit = lines[static_cast<size_t>(u)];
          const int to = records[static_cast<size_t>(Pick(static_cast<int>(records.size())))];
          lines.erase(lines.begin() + u);
          lines.insert(lines.begin() + (to > u ? to - 1 : to), Indent() + TrimBlanks(unit, TrimEnds::Leading, " \t"));
          return "unit moved";
        }
        return "none";
      }
      case 5: {
        // A design block inside a step, step commands after it.
        if (!LinesOf(p, {LineKind::Design}).empty()) return "none";
        const std::vector<int> at = LinesOf(p, {LineKind::Command});
        if (at.empty()) return "none";
        const int i = at[static_cast<size_t>(Pick(static_cast<int>(at.size())))];
        const Lines block = {"DESIGN", "", "DSTRUT     1.5", "STSIZE    H-300x300x10x15     .000204      .00136      13.1      7.51", ""};
        lines.insert(lines.begin() + i, block.begin(), block.end());
        return "design block";
      }
      case 6: {
        // A model record inside a step (a PROFILE line there is a profile
        // change, a step command).
        static const Lines records = {"DIVISION 2", "Point Minus 4.5", "Point Plus 3.3", "UNIT S",
                                      "SOIL 9 Extra", "STRUT 7 2.5 .01 20 3 0 0 0 0", "NO-ECHO", "Solution 1",
                                      "VWALL 1 3 .01 .0001 2E7 1 1 1 0", "division 0"};
        const std::vector<int> heads = LinesOf(p, {LineKind::StepHead});
        const int h = heads[static_cast<size_t>(Pick(static_cast<int>(heads.size())))];
        const std::string added = records[static_cast<size_t>(Pick(static_cast<int>(records.size())))];
        lines.insert(lines.begin() + h + 1, Indent() + added);
        return "record in a step: " + added;
      }
      default: {
        // An empty line inside the model section between records.
        const std::vector<int> at = LinesOf(p, {LineKind::Record});
        if (at.empty()) return "none";
        lines.insert(lines.begin() + at[static_cast<size_t>(Pick(static_cast<int>(at.size())))], "");
        return "empty line";
      }
    }
  }

  // The changes of the lines kd keeps as they stand, and of the end lines.
  std::string KeptChange(Lines& lines) {
    switch (Pick(5)) {
      case 0: return CommentInTable(lines);
      case 1: return CommentBetweenRecords(lines);
      case 2: return DegAsTheEndLine(lines);
      case 3: return EndInTheModelSection(lines);
      default: return DesignBlockBetweenSteps(lines);
    }
  }

  // A comment line that begins with a keyword's letters by no chance (and
  // with no character an earth table's row may begin with).
  std::string Remark() {
    static const Lines remarks = {"메모: 지반조사 BH-3", "검토 2024.03, section A-A", "참고  흙막이 설계",
                                  "주석\t버팀보 위치 확인"};
    return Indent() + remarks[static_cast<size_t>(Pick(static_cast<int>(remarks.size())))];
  }

  // A comment line or a row numbered 0 inside a table of the model section
  // (the rows after it start a group of their own with the keyword, as they
  // must to stay rows), or after the table's last row.
  std::string CommentInTable(Lines& lines) {
    const ModelFileParse p = ParseModelLines(lines);
    std::vector<std::pair<int, const ParsedRecord*>> at;  // before a record's line; nullptr: after the table
    for (const ParsedRecord& r : p.Records) {
      if (r.InStep()) continue;
      const ModelRecord m = r.Model();
      if (m == ModelRecord::Soil) {
        for (int k = 2; k < r.Count; k += 2) at.push_back({r.First + k, &r});
      } else if (m == ModelRecord::Profile || m == ModelRecord::VWall || m == ModelRecord::Strut ||
                 m == ModelRecord::Anchor || m == ModelRecord::Slab || m == ModelRecord::InnerWall) {
        for (int k = 1; k < r.Count; ++k) at.push_back({r.First + k, &r});
      } else {
        continue;
      }
      at.push_back({r.First + r.Count, nullptr});
    }
    if (at.empty()) return "none";
    const auto [i, r] = at[static_cast<size_t>(Pick(static_cast<int>(at.size())))];
    static const Lines inside = {"* 버팀보 2단", "# stiff clay below", "' checked", "// moved up",
                                 "      0    0    0    0", "0"};
    const std::string added = Pick(3) == 0 ? Remark() : inside[static_cast<size_t>(Pick(static_cast<int>(inside.size())))];
    if (r != nullptr) {
      std::string& l = lines[static_cast<size_t>(i)];
      l = Indent() + r->Row->keyword + " " + TrimBlanks(l, TrimEnds::Leading, " \t");
    }
    lines.insert(lines.begin() + i, added);
    return std::string(r != nullptr ? "inside a table: " : "after a table: ") + added;
  }

  // A comment line between two records of the model section, or after a
  // STEP line.
  std::string CommentBetweenRecords(Lines& lines) {
    const ModelFileParse p = ParseModelLines(lines);
    std::vector<int> at = LinesOf(p, {LineKind::Record});
    for (const int h : p.StepHeads) at.push_back(h + 1);
    const int i = at[static_cast<size_t>(Pick(static_cast<int>(at.size())))];
    const std::string added = Remark();
    lines.insert(lines.begin() + i, added);
    return "comment: " + added;
  }

  // DEG instead of the END that ends the steps.
  std::string DegAsTheEndLine(Lines& lines) {
    const ModelFileParse p = ParseModelLines(lines);
    if (p.SectionEnd < 0 || !p.Lines[static_cast<size_t>(p.SectionEnd)].Text.starts_with("END")) return "none";
    lines[static_cast<size_t>(p.SectionEnd)] = Indent() + (Pick(2) ? "DEG" : "deg");
    return "DEG";
  }

  // An END line in the model section, before one of its records.
  std::string EndInTheModelSection(Lines& lines) {
    const ModelFileParse p = ParseModelLines(lines);
    const std::vector<int> at = LinesOf(p, {LineKind::Record});
    if (at.empty()) return "none";
    const int i = at[static_cast<size_t>(Pick(static_cast<int>(at.size())))];
    lines.insert(lines.begin() + i, Indent() + "END");
    return "END in the model section";
  }

  // A design block between two steps; the model is then opened and saved
  // on the step page (and so is the original it is compared with).
  std::string DesignBlockBetweenSteps(Lines& lines) {
    const ModelFileParse p = ParseModelLines(lines);
    if (p.StepHeads.size() < 2 || p.SectionEnd < 0) return "none";
    const int h = p.StepHeads[static_cast<size_t>(1 + Pick(static_cast<int>(p.StepHeads.size()) - 1))];
    const Lines block = {"DESIGN", "", "DSTRUT     2.5", "STSIZE    H-300x300x10x15     .000204      .00136      13.1      7.51", ""};
    lines.insert(lines.begin() + h, block.begin(), block.end());
    onStepPage_ = true;
    return "design block between steps, on the step page";
  }

  // The word after the keyword written short (as few letters as its rule
  // counts, or more) and in any case; a profile change, an earth or water
  // table and a step's MINIMUM without their word gain one.
  std::string ShortSecondWord(Lines& lines, const ModelFileParse& p) {
    struct Spelt {
      LineWord word;
      const char* full;
      size_t letters;
    };
    static const Spelt words[] = {
        {LineWord::Plus, "PLUS", 3},       {LineWord::Minus, "MINUS", 3},      {LineWord::Change, "CHANGE", 1},
        {LineWord::Strut, "STRUT", 3},     {LineWord::Anchor, "ANCHOR", 3},    {LineWord::Slab, "SLAB", 3},
        {LineWord::Wall, "WALL", 3},       {LineWord::Active, "ACTIVE", 3},    {LineWord::Pressure, "PRESSURE", 3},
        {LineWord::Free, "FREE", 2},       {LineWord::Hinged, "HINGED", 2},    {LineWord::Fixed, "FIXED", 2},
    };
    std::vector<std::pair<int, const Spelt*>> at;
    for (size_t i = 0; i < p.Lines.size(); ++i) {
      const ParsedLine& line = p.Lines[i];
      if (line.Kind != LineKind::Record && line.Kind != LineKind::Command) continue;
      const ParsedRecord& r = p.Records[static_cast<size_t>(line.Record)];
      LineWord word = WordsOfLine(line.Text).Word;
      const StepCommand c = r.InStep() ? r.Command() : StepCommand::None;
      // A word a line may gain without changing its meaning.
      if (word == LineWord::None && c == StepCommand::ProfileChange) word = LineWord::Change;
      if (word == LineWord::None && (c == StepCommand::EarthPressure || c == StepCommand::WaterPressure)) {
        word = LineWord::Pressure;
      }
      if (word == LineWord::None && c == StepCommand::MinimumActive) word = LineWord::Active;
      for (const Spelt& s : words) {
        if (s.word == word) at.emplace_back(static_cast<int>(i), &s);
      }
    }
    if (at.empty()) return "none";
    const auto& [i, spelt] = at[static_cast<size_t>(Pick(static_cast<int>(at.size())))];
    std::string& l = lines[static_cast<size_t>(i)];
    const std::string full = spelt->full;
    const int extra = Pick(static_cast<int>(full.size() - spelt->letters) + 1);
    std::string w = full.substr(0, spelt->letters + static_cast<size_t>(extra));
    for (char& ch : w) {
      if (Pick(2)) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The first field, then the second in place of the word, or before the
    // values when the line had none.
    const size_t lead = l.find_first_not_of(" \t");
    const size_t firstEnd = l.find_first_of(" \t,", lead);
    if (firstEnd == std::string::npos) return "none";
    const size_t second = l.find_first_not_of(" \t,", firstEnd);
    const bool had = second != std::string::npos && IsWordField(l.substr(second, 1));
    if (had) {
      const size_t secondEnd = std::min(l.size(), l.find_first_of(" \t,", second));
      l.replace(second, secondEnd - second, w);
    } else {
      l.insert(firstEnd, " " + w);
    }
    return "second word " + w;
  }

  // A table's records in another order, in one group or in two.
  std::string ShuffledRows(Lines& lines, const ModelFileParse& p) {
    std::vector<const ParsedRecord*> tables;
    for (const ParsedRecord& r : p.Records) {
      if (r.InStep()) break;
      const ModelRecord m = r.Model();
      const bool table = m == ModelRecord::Soil || m == ModelRecord::Profile || m == ModelRecord::VWall ||
                         m == ModelRecord::Strut || m == ModelRecord::Anchor || m == ModelRecord::Slab ||
                         m == ModelRecord::InnerWall;
      const int per = m == ModelRecord::Soil ? 2 : 1;
      if (table && r.Count >= 2 * per && r.Count % per == 0) tables.push_back(&r);
    }
    if (tables.empty()) return "none";
    const ParsedRecord& r = *tables[static_cast<size_t>(Pick(static_cast<int>(tables.size())))];
    const int per = r.Model() == ModelRecord::Soil ? 2 : 1;
    // Each record: its lines, the keyword taken off the first.
    std::vector<Lines> records;
    std::vector<long> numbers;
    for (int k = 0; k < r.Count; k += per) {
      Lines record;
      for (int j = 0; j < per; ++j) {
        std::string t = TrimBlanks(lines[static_cast<size_t>(r.First + k + j)], TrimEnds::Both, " \t");
        if (k == 0 && j == 0) {
          t = TrimBlanks(t.substr(std::min(t.size(), t.find_first_of(" \t,"))), TrimEnds::Leading, " \t,");
        }
        record.push_back(t);
      }
      // A record given twice is replaced by the later one: its order means something.
      const long n = std::lround(std::strtod(record[0].c_str(), nullptr));
      if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) return "none";
      numbers.push_back(n);
      records.push_back(record);
    }
    std::shuffle(records.begin(), records.end(), rng_);
    const size_t split = Pick(2) ? static_cast<size_t>(1 + Pick(static_cast<int>(records.size()) - 1)) : 0;
    Lines out;
    const std::string keyword = r.Row->keyword;
    for (size_t k = 0; k < records.size(); ++k) {
      if (k == split && k > 0) out.push_back("");
      for (size_t j = 0; j < records[k].size(); ++j) {
        const bool head = j == 0 && (k == 0 || k == split);
        out.push_back((head ? Indent() + keyword + " " : std::string(10, ' ')) + records[k][j]);
      }
    }
    lines.erase(lines.begin() + r.First, lines.begin() + r.First + r.Count);
    lines.insert(lines.begin() + r.First, out.begin(), out.end());
    return split > 0 ? "rows shuffled across groups" : "rows shuffled";
  }

  static std::string KeyOf(const std::string& spelling) {
    const KeywordRow* row = KeywordOfNormalised(Upper(spelling), kStepCommandRole);
    return row != nullptr ? row->key : "";
  }

  std::mt19937 rng_;
  std::vector<std::pair<std::string, StepCommand>> spellings_;
  bool onStepPage_ = false;
};

TEST_F(OneReader, GeneratedModelsKeepTheirMeaning) {
  Transformer transform(20261214);
  int models = 0;
  int analysed = 0;
  constexpr int kVariantsPerModel = 50;
  for (const std::string& model : ModelFiles()) {
    const std::string original = ReadBytes(model);
    const Lines lines = CrlfLines(Cp949ToUtf8(original));
    for (int v = 0; v < kVariantsPerModel; ++v) {
      std::string done;
      Lines variant = transform.Variant(lines, done);
      if (variant.empty()) break;
      ++models;
      std::string first = original;
      if (transform.OnStepPage()) {
        // The page writes the steps in upper case: the original goes through it too.
        first = Bytes(OnTheStepPage(lines));
        variant = OnTheStepPage(variant);
      }
      if (!kdr_->Run(first).refused) ++analysed;
      const std::string failure = Compare(first, Bytes(variant));
      if (!failure.empty()) {
        ADD_FAILURE() << model << ", variant " << v << " (" << done << ")\n" << failure;
        return;
      }
    }
  }
  EXPECT_GE(models, 2000);
  EXPECT_GE(analysed, models / 2);
  // The saves kept comment lines of hundreds of models, not of a few.
  EXPECT_GE(comments, 1000);
  std::printf("%d models, %d analysed, %d kdr runs, %d comment lines kept\n", models, analysed, kdr_->runs,
              comments);
  RecordProperty("models", models);
}


// What a save keeps of a note: a line of its own beginning with "*",
// before a table's keyword line or after its last row, is kept; text after
// a record's values on its line, read by no part of the analysis, is not:
// the save writes the values alone. Either way the analysis is the same.
TEST_F(OneReader, ASaveKeepsANoteOnlyOnALineOfItsOwn) {
  const Lines written = [] {
    Lines l = Replace("STRUT   1", {"* 버팀보 H-300 x 2, 3 m 간격",
                                    "STRUT   1    1.5     .01      20     3     10      .1      0     0   H-300 x 2"})(kAnchored);
    l = Replace("           1.7      .7", {"           1.7      .7      2       0      1500      3       0      2000   loose "
                                          "sand BH-1"})(l);
    return InsertAfter("           1.9      1.0", {"* loose sand BH-1 below 9 m"})(l);
  }();
  EXPECT_EQ(Compare(Bytes(kAnchored), Bytes(written)), "");
  for (const auto save : {&ModelPageSave, &DesignExitSave}) {
    const std::string saved = Cp949ToUtf8(save(quick_ + "/m/saved.dat", Bytes(written)));
    EXPECT_EQ(Occurrences(saved, "H-300 x 2"), 1u) << saved;
    EXPECT_EQ(Occurrences(saved, "loose sand BH-1"), 1u) << saved;
    const Lines lines = CrlfLines(saved);
    for (const char* note : {"* 버팀보 H-300 x 2, 3 m 간격", "* loose sand BH-1 below 9 m"}) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), note), lines.end()) << saved;
    }
  }
}

// A soil's name as its name line gives it: the words after its number (and
// after SOIL on a table's first line), one blank between them.
std::string NameWords(const std::string& line) {
  const std::vector<std::string_view> f = LineFields(line, line.size());
  const size_t first = !f.empty() && Upper(std::string(f[0])).rfind("SOI", 0) == 0 ? 2 : 1;
  std::string words;
  for (size_t i = first; i < f.size(); ++i) words += (words.empty() ? "" : " ") + std::string(f[i]);
  return words;
}

// The names of every soil of a model's soil tables.
std::multiset<std::string> SoilNames(const Lines& lines) {
  const ModelFileParse p = ParseModelLines(lines);
  std::multiset<std::string> names;
  for (const ParsedRecord& r : p.Records) {
    if (r.InStep() || r.Model() != ModelRecord::Soil) continue;
    for (const ParsedSoil& soil : SoilsOfRecord(p, r)) names.insert(NameWords(lines[static_cast<size_t>(soil.Name)]));
  }
  return names;
}

// Every soil of every model of the tree, its lines written on both sides of
// the name-line rule of the model parse (which the parse's own test sweeps
// over tables written from parts). Here each written form must read, in kdr
// and in both saves, as the plain form beside it:
//   - a row with signs for its second and third values, top values only and
//     all eight, as the row with 0 there; with words for them, all eight
//     wherever the row stands and the top values only where the next soil's
//     name line follows it, its name as written or beginning with a digit
//     (as the table's last row the count of numbers cannot tell it from a
//     name whose values are left for later);
//   - a row with a word in its second place (eight values, or only three
//     numbers after the word) as the row with 0 there;
//   - a row with a note after its values as the row without it;
//   - a soil's values left for later (a note in their place), the next
//     soil's name beginning with a digit or holding two numbers, or three
//     numbers with its values row after it, plain or with a sign in its
//     second place, or two numbers with its own values left for later too
//     as the table's last soil, as those soils with every value 0 and the
//     same names; told once; kd's save keeps the next soil's name.
// Each row's first value is made a whole number, so that every row could be
// taken for a name line.
TEST_F(OneReader, EverySoilsLinesReadOnBothSidesOfTheNameLineRule) {
  int cases = 0;
  int leftForLater = 0;
  for (const std::string& model : ModelFiles()) {
    const Lines lines = CrlfLines(Cp949ToUtf8(ReadBytes(model)));
    const ModelFileParse p = ParseModelLines(lines);
    for (const ParsedRecord& r : p.Records) {
      if (r.InStep() || r.Model() != ModelRecord::Soil) continue;
      const std::vector<ParsedSoil> soils = SoilsOfRecord(p, r);
      for (size_t k = 0; k < soils.size(); ++k) {
        const ParsedSoil& soil = soils[k];
        if (soil.Values < 0) continue;
        const size_t at = static_cast<size_t>(soil.Values);
        const auto indentOf = [&](size_t line) {
          return lines[line].substr(0, lines[line].find_first_not_of(" \t"));
        };
        const auto valuesOf = [&](size_t line) {
          std::vector<std::string> v;
          for (std::string_view f : LineFields(lines[line], lines[line].size())) v.emplace_back(f);
          return v;
        };
        std::vector<std::string> values = valuesOf(at);
        if (values.size() < 5) continue;
        values[0] = std::to_string(std::max(1L, std::lround(std::strtod(values[0].c_str(), nullptr))));
        // The row of `v`'s first `count` values, its second and third
        // written `second` and `third` where given.
        const auto rowAt = [&](size_t line, std::vector<std::string> v, size_t count, const char* second,
                               const char* third = nullptr) {
          v.resize(count);
          if (second != nullptr) v[1] = second;
          if (third != nullptr) v[2] = third;
          std::string text = indentOf(line);
          for (const std::string& x : v) text += x + "     ";
          return text;
        };
        const auto row = [&](std::vector<std::string> v, size_t count, const char* second,
                             const char* third = nullptr) { return rowAt(at, std::move(v), count, second, third); };
        const auto with = [&](size_t line, const std::string& text) {
          Lines l = lines;
          l[line] = text;
          return l;
        };
        const auto check = [&](const std::string& what, const Lines& plain, const Lines& written) {
          ++cases;
          EXPECT_EQ(Compare(Bytes(plain), Bytes(written)), "") << model << ", soil " << k + 1 << ": " << what;
        };
        const size_t all = std::min<size_t>(values.size(), 9);
        const bool nameFollows = k + 1 < soils.size();
        for (const size_t count : {size_t{5}, all}) {
          check("signs for two values, " + std::to_string(count) + " values",
                with(at, row(values, count, "0", "0")), with(at, row(values, count, "-", "-")));
          if (count == all || nameFollows) {
            check("words for two values, " + std::to_string(count) + " values",
                  with(at, row(values, count, "0", "0")), with(at, row(values, count, "n/a", "n/a")));
          }
        }
        check("a word in the second place", with(at, row(values, all, "0")), with(at, row(values, all, "n/a")));
        check("a word and three numbers", with(at, row(values, 5, "0")), with(at, row(values, 5, "kN/m3")));
        check("a note after the values", with(at, row(values, all, nullptr)),
              with(at, row(values, all, nullptr) + "  loose sand BH-1"));
        {
          // The row in the layer form, a layer bottom before its values
          // (the ninth the bottom subgrade reaction): the saves run as the
          // file.
          std::vector<std::string> layer = {"20"};
          layer.insert(layer.end(), values.begin(), values.begin() + static_cast<long>(std::min<size_t>(values.size(), 8)));
          const Lines inLayerForm = with(at, row(layer, layer.size(), nullptr));
          check("the row in the layer form", inLayerForm, inLayerForm);
        }
        if (!nameFollows) continue;
        // The soil's number as its name line gives it (after SOIL on the
        // record's first line).
        const size_t nameAt = static_cast<size_t>(soil.Name);
        const std::vector<std::string_view> nameFields = LineFields(p.Lines[nameAt].Text, 2);
        const std::string number(nameFields[static_cast<int>(nameAt) == r.First ? 1 : 0]);
        const size_t next = static_cast<size_t>(soils[k + 1].Name);
        const std::string nextNumber(LineFields(lines[next], 1)[0]);
        const std::string nextName = lines[next].substr(lines[next].find(nextNumber) + nextNumber.size());
        // The next soil's values row, when it has one of five values or
        // more: the name of three numbers is known by it.
        const int nextValuesAt = soils[k + 1].Values;
        const bool nextHasRow = nextValuesAt >= 0 && valuesOf(static_cast<size_t>(nextValuesAt)).size() >= 5;
        struct Form {
          const char* name;
          const char* nextSecond;  // the next soil's values row with this in its second place (nullptr: as written)
          bool nextLeftForLater = false;  // the next soil, the table's last, left for later too
        };
        std::vector<Form> forms = {{"   2층 ", nullptr}, {"   풍화암 N 50 10 ", nullptr}};
        if (nextHasRow) {
          forms.push_back({"   풍화암 N 50 10 20 ", nullptr});
          forms.push_back({"   풍화암 N 50 10 20 ", "-"});
          if (k + 2 == soils.size()) forms.push_back({"   풍화암 N 50 10 ", nullptr, true});
        }
        const auto renamedAs = [&](const char* name) {
          return lines[next].substr(0, lines[next].find(nextNumber)) + nextNumber + name +
                 TrimBlanks(nextName, TrimEnds::Both, " \t");
        };
        {
          // A name's digit is no number of a values row.
          Lines plain = with(at, row(values, 5, "0", "0"));
          Lines written = with(at, row(values, 5, "n/a", "n/a"));
          plain[next] = written[next] = renamedAs("   2층 ");
          check("words for two values, 5 values, before a name beginning with a digit", plain, written);
        }
        for (const Form& form : forms) {
          const std::string renamed = renamedAs(form.name);
          Lines plain = with(at, indentOf(at) + "0 0 0 0 0 0 0 0");
          plain[next] = renamed;
          Lines written = with(at, "* values to follow after the lab tests");
          written[next] = renamed;
          std::string what = std::string("values left for later, the next name") + form.name;
          if (form.nextSecond != nullptr) {
            const size_t v = static_cast<size_t>(nextValuesAt);
            const std::vector<std::string> nextValues = valuesOf(v);
            plain[v] = rowAt(v, nextValues, nextValues.size(), "0");
            written[v] = rowAt(v, nextValues, nextValues.size(), form.nextSecond);
            what += std::string("and its values row with ") + form.nextSecond + " second";
          }
          if (form.nextLeftForLater) {
            const size_t v = static_cast<size_t>(nextValuesAt);
            plain[v] = indentOf(v) + "0 0 0 0 0 0 0 0";
            written[v] = "* BH-2 samples lost";
            what += ", its own values left for later as the table's last soil";
          }
          check(what, plain, written);
          // The save writes the name as the engineer wrote it.
          const std::string saved = Cp949ToUtf8(ModelPageSave(quick_ + "/m/saved.dat", Bytes(written)));
          EXPECT_EQ(SoilNames(CrlfLines(saved)).count(NameWords(renamed)), 1u)
              << model << ", soil " << k + 2 << ": " << what << "\n" << saved;
          const KdrOutcome run = kdr_->Run(Bytes(written));
          if (!run.refused) {
            ++leftForLater;
            EXPECT_EQ(Occurrences(run.messages, "SOIL " + number + " HAS NO VALUES"), 1u)
                << model << ", soil " << number << "\n" << run.messages;
          }
        }
      }
    }
  }
  // Soils of many models, not of a few.
  EXPECT_GE(cases, 600);
  EXPECT_GE(leftForLater, 80);
  std::printf("%d cases, %d runs with a soil left for later\n", cases, leftForLater);
}

}  // namespace
}  // namespace kadon::test
