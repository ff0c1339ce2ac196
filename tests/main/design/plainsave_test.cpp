// A save with no edit must not change what kdr analyses. Every model of
// examples/ and tests/data, and seeded variants of their step sections
// (step commands in every spelling the keyword table allows, empty lines,
// model records and unknown lines inside steps, lines after the design
// block and after the end line, comments), is saved as the model page saves
// it and as the design window's exit saves it; kdr (its analysis run, in
// this process) runs the saved file and the original alike: the same
// refusal, the same warnings but for their line numbers, the same extremes,
// graphic result and run summary files.
//
// The saves of the generated variants take the pages' own steps on the
// model data (read, the pages' preparation, the writer); that these are the
// windows' saves is checked on every unmutated model through the windows
// themselves.
#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "main/design/designderive.h"
#include "main/design/frmdesign.h"
#include "main/editor/frmeModel.h"
#include "main/model/datfile.h"
#include "main/model/designdata.h"
#include "main/model/memberident.h"
#include "main/model/modeldata.h"
#include "platform/core/clock.h"
#include "platform/core/textfile.h"
#include "runner/run/runanalysis.h"
#include "runner/state/listing.h"
#include "tests/main/design/kdrcompare.h"
#include "tests/main/design/pagestest.h"
#include "tests/main/model/modeltest.h"
#include "tests/main/shell/kdtest.h"
#include "tests/support/testutil.h"

namespace kadon::test {
namespace {

// ---------------------------------------------------------------------------
// Variants of a model's step section

// Every spelling of every step command the table knows, with a few
// changes of case and indent.
std::vector<std::string> Spellings(const KeywordRow& row) {
  std::vector<std::string> out;
  std::string all = row.spellings;
  size_t start = 0;
  for (;;) {
    const size_t bar = all.find('|', start);
    out.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Arguments that leave a command harmless or typical for the model.
std::string ArgumentsOf(StepCommand c) {
  switch (c) {
    case StepCommand::ProfileChange: return " 1 1 1";
    case StepCommand::Bottom: return " FREE";
    case StepCommand::Excavation: return " 1.5";
    case StepCommand::Arching: return " 0 0";
    case StepCommand::Fill: return " 0 0 0 0";
    case StepCommand::Void: return " 0";
    case StepCommand::Construction: return " STRUT 1";
    case StepCommand::Slip: return " 1 0";
    case StepCommand::Remove: return " STRUT 1";
    case StepCommand::Surcharge: return " 1.5 0";
    case StepCommand::Load: return " 0";
    case StepCommand::Slope: return " 0";
    case StepCommand::Pressure: return " 0";
    case StepCommand::Output: return " 1";
    case StepCommand::Rankine: return "";
    case StepCommand::Peck: return "";
    case StepCommand::EarthPressure: return " 0 0 5 3";
    case StepCommand::WaterPressure: return " 0";
    case StepCommand::Gwl: return " 3 5";
    case StepCommand::Iteration: return " 12 0.01 1";
    case StepCommand::MinimumActive: return " 0.3";
    case StepCommand::Gap: return " 0.2";
    case StepCommand::Egap: return " 500";
    case StepCommand::InsertionCheck: return "";
    case StepCommand::GroundSettlement: return "";
    case StepCommand::None: return "";
  }
  return "";
}

class Mutator {
public:
  explicit Mutator(unsigned seed) : rng_(seed) {
    for (const KeywordRow& row : KeywordTable()) {
      if ((row.roles & kStepCommandRole) == 0) continue;
      for (const std::string& s : Spellings(row)) commands_.push_back({s, row.command});
    }
  }

  // One variant of `lines` (UTF-8, no line ends); empty when the model has
  // no step section.
  std::vector<std::string> Variant(std::vector<std::string> lines) {
    size_t first = 0;
    while (first < lines.size() && KeywordOf(lines[first]) != "STE") ++first;
    if (first == lines.size()) return {};
    const int changes = 1 + Pick(4);
    for (int k = 0; k < changes; ++k) Change(lines, first);
    return lines;
  }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  template <typename T>
  const T& OneOf(const std::vector<T>& v) {
    return v[static_cast<size_t>(Pick(static_cast<int>(v.size())))];
  }

  // The end of the step section (the first end line after `first`), the
  // design line inside it (or the end).
  static size_t SectionEnd(const std::vector<std::string>& lines, size_t first) {
    size_t end = first + 1;
    while (end < lines.size() && !EndsStepSection(lines[end])) ++end;
    return end;
  }
  static size_t DesignLine(const std::vector<std::string>& lines, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
      if (OpensDesignBlock(lines[i])) return i;
    }
    return end;
  }

  std::string Indent() {
    static const std::vector<std::string> indents = {"", "      ", "  ", "\t", "   \t"};
    return OneOf(indents);
  }

  std::string Respelt(const std::string& spelling) {
    std::string s = spelling;
    switch (Pick(3)) {
      case 0: break;
      case 1: for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c))); break;
      default: if (s.size() > 1) s[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[1])));
    }
    return s;
  }

  std::string CommandLine() {
    const auto& [spelling, command] = OneOf(commands_);
    return Indent() + Respelt(spelling) + ArgumentsOf(command);
  }

  // An existing step command written in another spelling of its keyword.
  void Respell(std::vector<std::string>& lines, size_t first, size_t design) {
    std::vector<size_t> at;
    for (size_t i = first; i < design; ++i) {
      if (StepCommandOf(lines[i]) != StepCommand::None) at.push_back(i);
    }
    if (at.empty()) return;
    std::string& line = lines[OneOf(at)];
    const StepCommand c = StepCommandOf(line);
    std::vector<std::string> spellings;
    for (const auto& [s, command] : commands_) {
      if (command == c) spellings.push_back(s);
    }
    // The words after the keyword (a two-word keyword's second word only
    // when the command is spelt with it).
    const std::string t = TrimBlanks(line, TrimEnds::Both, " \t");
    size_t rest = t.find_first_of(" \t,");
    std::string tail = rest == std::string::npos ? "" : t.substr(rest);
    const std::string u = Upper(tail);
    for (const char* second : {" CHANGE", " ACTIVE", " CHECK", " SETTLEMENT", " PRESSURE"}) {
      if (u.rfind(second, 0) == 0) tail = tail.substr(std::string(second).size());
    }
    // A CONSTRUCTION or REMOVE line's own words stay as they are.
    line = Indent() + Respelt(OneOf(spellings)) + tail;
  }

  void Change(std::vector<std::string>& lines, size_t first) {
    const size_t end = SectionEnd(lines, first);
    const size_t design = DesignLine(lines, first, end);
    // A place inside the steps (after the first STEP line, before DESIGN).
    const auto inStep = [&] { return first + 1 + static_cast<size_t>(Pick(static_cast<int>(design - first))); };
    static const std::vector<std::string> records = {
        "SOLUTION 1", "OUTPUT 2", "Output 0", "DIVISION 0.25", "NO-ECHO", "POINT PLUS 3.3",
        "SOIL 9 Extra", "UNIT M", "STRUT 7 2.5 .01 20 3 0 0 0 0", "PROFILE 1 2 1 1", "PROJECT other"};
    static const std::vector<std::string> unknown = {
        "' checked by hand", "# note", "Notes: checked 2026-12-01", ",,,", "* 설계 검토 완료", "hello world",
        "TIMBER 0 4", "STSIZE MY-1 .0002 .001 13 7"};
    static const std::vector<std::string> afterEnd = {
        "Notes: checked 2026-12-01", "STEP 4 extra", "      EXCAVATION 9", "DIVISION 3", "", "SOLUTION 1",
        "PROFILE 1 2 1 1", "END"};
    switch (Pick(9)) {
      case 0:
      case 1:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(inStep()), CommandLine());
        break;
      case 2:
        Respell(lines, first, design);
        break;
      case 3:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(inStep()), Pick(2) ? "" : "   ");
        break;
      case 4:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(inStep()), Indent() + OneOf(records));
        break;
      case 5:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(inStep()), Indent() + OneOf(unknown));
        break;
      case 6: {
        // After DESIGN (a block of its own when the model has none).
        std::vector<std::string> added;
        if (design == end) added = {"DESIGN", ""};
        added.push_back(Pick(3) ? CommandLine() : Indent() + OneOf(unknown));
        if (Pick(4) == 0) added.push_back("");
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), added.begin(), added.end());
        break;
      }
      case 7: {
        // After the end line (one is added when the file has none).
        if (end == lines.size()) lines.push_back("END");
        const size_t at = end + 1 + static_cast<size_t>(Pick(static_cast<int>(lines.size() - end)));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), OneOf(afterEnd));
        break;
      }
      default: {
        // A copy of one of the model's own step lines elsewhere in the steps.
        const size_t from = inStep();
        if (from < lines.size() && !EndsStepLine(lines[from]) && !OpensDesignBlock(lines[from])) {
          const std::string copy = lines[from];
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(inStep()), copy);
        }
      }
    }
  }

  std::mt19937 rng_;
  std::vector<std::pair<std::string, StepCommand>> commands_;
};

class PlainSave : public KdPagesTest {
public:
  static void Settle() { QCoreApplication::processEvents(); }
};

// The windows' own saves of every model, and of one variant of each, give
// the bytes the pages' steps give: what the generated cases below run.
TEST_F(PlainSave, TheWindowsSaveWhatThePagesStepsSave) {
  mdiKadon& w = Start();
  Mutator mutate(977);
  std::vector<std::pair<std::string, std::string>> models;  // name, bytes
  for (const std::string& model : ModelFiles()) {
    models.emplace_back(model, ReadBytes(model));
    const std::vector<std::string> variant = mutate.Variant(CrlfLines(Cp949ToUtf8(models.back().second)));
    if (!variant.empty()) models.emplace_back(model + " (a variant)", Bytes(variant));
  }
  int n = 0;
  for (const auto& [model, original] : models) {
    SCOPED_TRACE(model);
    const std::string byPage = ModelPageSave(home + "/m/steps.dat", original);
    const std::string byExit = DesignExitSave(home + "/m/steps.dat", original);
    const std::string path = home + "/m/window" + std::to_string(++n) + ".dat";
    WriteBytes(path, original);
    w.AddRecentFile(QString::fromStdString(path));
    Settle();
    w.mnuModel_Click();
    frmeModel* page = w.findChild<frmeModel*>();
    ASSERT_NE(page, nullptr);
    page->cmdModelSave_Click();
    Settle();
    EXPECT_EQ(ReadBytes(path), byPage);
    if (page->isVisible()) page->cmdModelCancel_Click();
    WriteBytes(path, original);
    w.AddRecentFile(QString::fromStdString(path));
    Settle();
    w.mnuEditDesign_Click();
    frmDesign* d = frmDesign::Instance();
    ASSERT_NE(d, nullptr);
    d->cmdDesignSave_Click(1);
    Settle();
    EXPECT_EQ(ReadBytes(path), byExit);
    if (d->isVisible()) d->CloseWithoutSaving();
    Settle();
  }
}

TEST_F(PlainSave, KdrCannotTellASavedModelFromItsOriginal) {
  const std::string quick = QuickFolder(home + "/quick");
  struct Remove {
    std::string path;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } remove{quick};
  KdrRunner kdr(quick + "/kdr");
  fs::create_directories(quick + "/m");
  const std::string path = quick + "/m/saved.dat";
  Mutator mutate(20261213);
  int models = 0;
  int analysed = 0;
  constexpr int kVariantsPerModel = 45;
  for (const std::string& model : ModelFiles()) {
    const std::vector<std::string> lines = CrlfLines(Cp949ToUtf8(ReadBytes(model)));
    for (int v = 0; v <= kVariantsPerModel; ++v) {
      std::string original;
      if (v == 0) {
        original = ReadBytes(model);
      } else {
        const std::vector<std::string> variant = mutate.Variant(lines);
        if (variant.empty()) break;
        original = Bytes(variant);
      }
      ++models;
      const KdrOutcome before = kdr.Run(original);
      if (!before.refused) ++analysed;
      for (const auto& [way, save] : {std::pair{"model page", &ModelPageSave}, std::pair{"design exit", &DesignExitSave}}) {
        const std::string saved = save(path, original);
        const KdrOutcome& after = kdr.Run(saved);
        if (after.Same(before)) continue;
        ADD_FAILURE() << model << ", variant " << v << ", " << way << ":\n--- original\n"
                      << Cp949ToUtf8(original) << "--- saved\n" << Cp949ToUtf8(saved)
                      << "--- refused " << before.refused << " / " << after.refused << ", ended "
                      << before.endedWith << " / " << after.endedWith << "\n--- messages\n"
                      << before.messages << "--- after\n" << after.messages
                      << "--- kd1 " << (before.kd1 == after.kd1) << " kd2 " << (before.kd2 == after.kd2)
                      << " kd3 " << (before.kd3 == after.kd3) << "\n"
                      << FirstDifference(before.kd1 + before.kd2 + before.kd3, after.kd1 + after.kd2 + after.kd3);
        return;
      }
    }
  }
  EXPECT_GE(models, 2000);
  // Most of them are analysed, not refused alike.
  EXPECT_GE(analysed, models / 2);
  std::printf("%d models, %d analysed, %d kdr runs\n", models, analysed, kdr.runs);
  RecordProperty("models", models);
  RecordProperty("kdr_runs", kdr.runs);
}

// The cases measured on the bundled models: each saved by both windows'
// steps runs as its original, and the saved file shows why.
TEST_F(PlainSave, MeasuredCasesKeepTheirRun) {
  using Lines = std::vector<std::string>;
  const std::string examples = std::string(KADON_SOURCE_DIR) + "/examples/";
  const auto beforeEnd = [](Lines added) {
    return [added](Lines l) {
      size_t end = l.size();
      while (end > 0 && TrimBlanks(l[end - 1]) != "END") --end;
      l.insert(l.begin() + static_cast<std::ptrdiff_t>(end > 0 ? end - 1 : 0), added.begin(), added.end());
      return l;
    };
  };
  const auto afterLine = [](std::string at, Lines added) {
    return [at, added](Lines l) {
      const auto it = std::find_if(l.begin(), l.end(), [&](const std::string& x) { return x.rfind(at, 0) == 0; });
      l.insert(it == l.end() ? it : it + 1, added.begin(), added.end());
      return l;
    };
  };
  const struct {
    const char* name;
    std::string model;
    std::function<Lines(Lines)> edit;
    Lines kept;     // lines the saved file has, in this order
    Lines dropped;  // lines it has not
    bool refused;
  } cases[] = {
      {"a stage parked after END", examples + "strutted-wall.dat",
       [](Lines l) {
         l.insert(l.end(), {"Notes: checked 2026-12-01", "STEP 4 extra", "      EXCAVATION 9"});
         return l;
       },
       {"END", "Notes: checked 2026-12-01", "STEP 4 extra", "      EXCAVATION 9"}, {}, false},
      {"PROFILE after DESIGN", examples + "ss1.DAT", beforeEnd({"PROFILE 3 2 2"}), {"DESIGN", "PROFILE 3 2 2", "END"},
       {}, false},
      {"PRO after DESIGN", examples + "ss1.DAT", beforeEnd({"PRO 3 2 2"}), {"DESIGN", "PRO 3 2 2", "END"}, {},
       false},
      {"SOLUTION inside a step", examples + "strutted-wall.dat", afterLine("STEP  2", {"      SOLUTION 1"}),
       {"Solution    0 ", "STEP  2", "      SOLUTION 1"}, {"Solution    1 "}, false},
      {"OUTPUT after an empty line inside a step", examples + "strutted-wall.dat",
       afterLine("STEP  2", {"      EXCAVATION 1", "", "OUTPUT 2"}),
       {"Output      1 ", "STEP  2", "      EXCAVATION 1", "", "      OUTPUT 2"}, {"Output      2 "}, false},
      {"no PROFILE group", std::string(KADON_TEST_DATA) + "/kdr/noprofile.dat", [](Lines l) { return l; }, {"STEP  1"},
       {"PROFILE   1    1.8       1      1 "}, true},
  };
  const std::string quick = QuickFolder(home + "/quick");
  KdrRunner kdr(quick + "/kdr");
  fs::create_directories(quick + "/m");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = Bytes(c.edit(CrlfLines(Cp949ToUtf8(ReadBytes(c.model)))));
    const KdrOutcome before = kdr.Run(original);
    EXPECT_EQ(before.refused, c.refused);
    for (auto save : {&ModelPageSave, &DesignExitSave}) {
      const std::string saved = save(quick + "/m/saved.dat", original);
      EXPECT_TRUE(kdr.Run(saved).Same(before)) << Cp949ToUtf8(saved);
      // Each kept line in order; a line that starts with STEP matches its prefix.
      const Lines lines = CrlfLines(Cp949ToUtf8(saved));
      auto at = lines.begin();
      for (const std::string& k : c.kept) {
        at = std::find_if(at, lines.end(), [&](const std::string& l) {
          return l == k || (k.rfind("STEP", 0) == 0 && l.rfind(k, 0) == 0);
        });
        ASSERT_NE(at, lines.end()) << k << "\n" << Cp949ToUtf8(saved);
        ++at;
      }
      for (const std::string& d : c.dropped) {
        EXPECT_EQ(std::find(lines.begin(), lines.end(), d), lines.end()) << d;
      }
    }
  }
  std::error_code ec;
  fs::remove_all(quick, ec);
}

}  // namespace
}  // namespace kadon::test
