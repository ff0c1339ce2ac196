// Which row a line names, through the model page's row commands, whatever
// order the file numbers its rows in. PROFILE rows and step lines name
// soils, and step lines name profile layers, struts, anchors, slabs and
// inner walls, by the number the file gave the row; the analysis reads
// every table by those numbers. The tables are built from parts: the rows
// in every order of the file, numbered 1, 2, 3 ... in order (the control),
// out of order and with gaps, each through every command and saved; each
// line of the saved file must name the row it named before, known by what
// the row is (a soil's name, a row's depth), not by its number.
#include "tests/main/editor/pagetest.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

#include "main/model/datfile.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {
namespace {

// The answers of the boxes to come (empty: each box's default).
void Answer(const char* answers) {
  if (answers[0] == '\0') unsetenv("KADON_ANSWERS");
  else setenv("KADON_ANSWERS", answers, 1);
  ResetUiServiceForTesting();
}

// The page opened on a file, a command carried out and saved.
class PageNumbers : public test::PageTest {
protected:
  // Carries out `command` with each question answered `answer` ("yes"
  // unless told), saves, and reads the saved file back with kd's reader
  // (which saves it again unchanged); the number of boxes the command
  // showed.
  template <typename Command>
  size_t SavedAfter(const std::string& path, Command command, const char* answer = "yes") {
    const size_t before = log.Boxes().size();
    Answer(answer);
    command();
    Answer("");
    const size_t asked = log.Boxes().size() - before;
    page->cmdModelSave->click();
    EXPECT_FALSE(page->isVisible());
    DeleteModelData();
    DeleteStepData();
    EXPECT_TRUE(ReadFromDat(path));
    // A save of the saved model writes it again as it is.
    const std::string again = path + ".again";
    EXPECT_TRUE(DSaveToDat(again));
    EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(path));
    return asked;
  }
};

QString U(const std::string& s) { return QString::fromStdString(s); }

// The blank-, tab- and comma-separated words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::string spaced = line;
  std::replace_if(spaced.begin(), spaced.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
  std::istringstream in(spaced);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The ways a file numbers the rows it writes, by their places in the file.
struct Numbering {
  const char* name;
  std::array<int, 3> numbers;
};
constexpr Numbering kNumberings[] = {
    {"in order", {1, 2, 3}},      {"two before one", {2, 1, 3}}, {"backwards", {3, 2, 1}},
    {"with gaps", {1, 3, 5}},     {"gaps, out of order", {5, 1, 3}},
};
bool InOrder(const Numbering& n) { return n.numbers == std::array<int, 3>{1, 2, 3}; }

// The orders in which a file writes three rows (0, 1, 2: as the parts list
// them).
std::vector<std::array<int, 3>> EveryOrder() {
  std::array<int, 3> order{0, 1, 2};
  std::vector<std::array<int, 3>> orders;
  do orders.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));
  return orders;
}

// ------------------------------------------------------------------ soils

struct Soil {
  const char* name;  // as kd keeps it
  const char* values;
  const char* layerValues;  // in the layer form: its layer's bottom first
};
// Sand and weathered soil make the profile; the clay is a lens met in one
// borehole, which no line names.
constexpr Soil kSand{"모래 (SP) GL 0.0 ~ 4.0 m N = 8 ~ 12 ", "1.8  1  0  30  2000  0  30  2000",
                     "4  1.8  1  0  30  2000  0  30  2000"};
constexpr Soil kWeathered{"풍화토 (WS) GL 4.0 ~ 15.0 m N 30/10 ", "1.9  1  2  28  4000  2  28  4000",
                          "15  1.9  1  2  28  4000  2  28  4000"};
constexpr Soil kLens{"점토 렌즈 (BH-2) ", "1.7  .7  3  0  1500  3  0  1500", "17  1.7  .7  3  0  1500  3  0  1500"};
constexpr Soil kSoils[] = {kSand, kWeathered, kLens};
constexpr const char* kAdded = "경암 (hard rock) GL 15.0 m ~ ";

// The name of the soil numbered `number`.
std::string SoilNamed(int number) {
  for (int k = 1; k <= RecordCounts.soils; ++k) {
    if (SoilData[k].number == number) return SoilData[k].name;
  }
  return "soil " + std::to_string(number) + " (none)";
}

// What the model's lines name, each soil by its name (by its number when
// `asWritten`): the PROFILE rows' two sides (none where the file has no
// PROFILE group and each soil is its own layer), then the soils of each
// step's PROFILE CHANGE and FILL lines.
std::vector<std::string> NamedSoils(bool asWritten = false) {
  const auto named = [&](int number) { return asWritten ? std::to_string(number) : SoilNamed(number); };
  std::vector<std::string> out;
  for (int k = 1; k <= (ProfileIsTheSoilsSeed() ? 0 : RecordCounts.profiles); ++k) {
    out.push_back("PROFILE " + std::to_string(k) + ": " + named(ProfileData[k].retainedSoil) + "| " +
                  named(ProfileData[k].excavationSoil));
  }
  for (int s = 1; s <= RecordCounts.steps; ++s) {
    for (int j = 1; j <= StepData[s].lineCount; ++j) {
      const std::vector<std::string> w = Words(StepData[s].CommandLine(j));
      if (w.size() >= 5 && w[0] == "PROFILE") {  // PROFILE CHANGE layer retained excavation
        out.push_back("STEP " + std::to_string(s) + " PROFILE CHANGE " + w[2] + ": " + named(std::stoi(w[3])) +
                      "| " + named(std::stoi(w[4])));
      } else if (w.size() >= 5 && w[0] == "FILL") {  // FILL top soil top soil
        out.push_back("STEP " + std::to_string(s) + " FILL: " + named(std::stoi(w[2])) + "| " +
                      named(std::stoi(w[4])));
      }
    }
  }
  return out;
}

// Each profile layer by its number, as the analysis takes the layers in
// the order of their numbers: its bottom and its two sides' soils by
// name. Without a PROFILE group these are the layers the soils seed, each
// numbered as its soil.
std::map<int, std::string> Layers() {
  std::map<int, std::string> layers;
  for (int k = 1; k <= RecordCounts.profiles; ++k) {
    const ProfileRecord& p = ProfileData[k];
    std::ostringstream text;
    text << "bottom " << p.bottomDepth << ": " << SoilNamed(p.retainedSoil) << "| " << SoilNamed(p.excavationSoil);
    EXPECT_TRUE(layers.emplace(p.number, text.str()).second) << "two layers numbered " << p.number;
  }
  return layers;
}

// The bundled example's profile and steps over three soils written in the
// order `order` and numbered `numbering`; without a profile, the soils in
// the layer form are the layers, and no step line names a layer.
std::vector<std::string> SoilModel(const std::array<int, 3>& order, const Numbering& numbering, bool profile) {
  std::array<int, 3> number{};  // of each soil of kSoils
  std::vector<std::string> lines = {"PROJECT    흙막이 예제 - 토질 번호", ""};
  for (int place = 0; place < 3; ++place) {
    const Soil& soil = kSoils[order[static_cast<size_t>(place)]];
    const int n = numbering.numbers[static_cast<size_t>(place)];
    number[static_cast<size_t>(order[static_cast<size_t>(place)])] = n;
    lines.push_back(std::string(place == 0 ? "SOIL   " : "       ") + std::to_string(n) + "   " + soil.name);
    lines.push_back(std::string("           ") + (profile ? soil.values : soil.layerValues));
  }
  const std::string sand = std::to_string(number[0]);
  const std::string weathered = std::to_string(number[1]);
  lines.push_back("");
  if (profile) {
    lines.push_back("PROFILE   1    4         " + sand + "      " + sand);
    lines.push_back("          2    15        " + weathered + "      " + weathered);
    lines.push_back("");
  }
  const std::vector<std::string> rest = {
      "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64",
      "",
      "STRUT   1    1.5     .01198           20             3       30      0       0       0",
      "",
      "STEP  1  1차 굴착 GL-2.0m",
      "      EXCAVATION 2",
      "",
      "STEP  2  되메움",
      "      FILL 0 " + sand + " 1 " + weathered,
      "",
      "STEP  3  토층 변경",
      "      CONSTRUCTION STRUT 1",
      profile ? "      PROFILE CHANGE 2 " + weathered + " " + sand : "      EXCAVATION 7",
      "",
      "END"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

enum class SoilCommand { Modify, Insert, DeleteLens, DeleteLensAnsweredNo, DeleteNamed, DeleteLensThenProfile };

struct SoilCase {
  const char* name;
  SoilCommand command;
  int place;  // of the soil acted on, from 1 (Modify)
};

// Every soil table through every command of the soil tab, saved and read
// back by kd's reader: each PROFILE row and step line names the soil it
// named, and each layer keeps its bottom and its soils in the order of the
// layers' numbers. Modify and insert keep every soil's number, and ask
// nothing; a delete numbers the soils left 1, 2, 3 ... in the order of the
// numbers they had and, where a number changes, asks whether the lines
// follow, so that a table in order behaves as it always did. A delete of a
// soil still named is refused on "yes".
TEST_F(PageNumbers, EveryLineNamesItsSoilThroughEverySoilCommand) {
  const SoilCase commands[] = {
      {"modify soil 1", SoilCommand::Modify, 1},
      {"modify soil 2", SoilCommand::Modify, 2},
      {"modify soil 3", SoilCommand::Modify, 3},
      {"insert", SoilCommand::Insert, 0},
      {"delete the lens", SoilCommand::DeleteLens, 0},
      {"delete the lens, answered no", SoilCommand::DeleteLensAnsweredNo, 0},
      {"delete a named soil", SoilCommand::DeleteNamed, 0},
      {"delete the lens, then modify a profile row", SoilCommand::DeleteLensThenProfile, 0},
  };
  int n = 0;
  for (const bool profile : {true, false}) {
    for (const std::array<int, 3>& order : EveryOrder()) {
      for (const Numbering& numbering : kNumberings) {
        for (const SoilCase& command : commands) {
          // Without a PROFILE group a profile row modified makes a profile.
          if (!profile && command.command == SoilCommand::DeleteLensThenProfile) continue;
          const std::string trace = std::string(profile ? "" : "no PROFILE group, ") + numbering.name + ", written " +
                                    kSoils[order[0]].name + "/ " + kSoils[order[1]].name + "/ " +
                                    kSoils[order[2]].name + ": " + command.name;
          SCOPED_TRACE(trace);
          const std::string path =
              OpenLines("soils " + std::to_string(++n) + ".dat", SoilModel(order, numbering, profile));
          const std::vector<std::string> before = NamedSoils();
          const std::vector<std::string> writtenBefore = NamedSoils(true);
          const std::map<int, std::string> layersBefore = Layers();
          ASSERT_EQ(layersBefore.size(), profile ? 2u : 3u);
          std::vector<int> numbersBefore;
          for (int k = 1; k <= RecordCounts.soils; ++k) numbersBefore.push_back(SoilData[k].number);
          ASSERT_EQ(before.size(), profile ? 4u : 1u);
          ASSERT_EQ(ProfileIsTheSoilsSeed(), !profile);
          for (const std::string& named : before) ASSERT_EQ(named.find("(none)"), std::string::npos) << named;
          ASSERT_EQ(RecordCounts.soils, 3);
          const int lens = static_cast<int>(std::find(order.begin(), order.end(), 2) - order.begin());
          const int weathered = static_cast<int>(std::find(order.begin(), order.end(), 1) - order.begin());
          Tab(1);
          const size_t asked = SavedAfter(path, [&] {
            switch (command.command) {
              case SoilCommand::Modify:
                // φ at the top retyped as it stands.
                ClickSoilLine(2 * (command.place - 1));
                page->soilValues[3]->setText(page->soilValues[3]->text());
                page->cmdModelCopy->click();
                break;
              case SoilCommand::Insert:
                page->txtSoilName->setText(U(kAdded));
                page->cmdModelAdd->click();
                break;
              case SoilCommand::DeleteLens:
              case SoilCommand::DeleteLensAnsweredNo:
              case SoilCommand::DeleteLensThenProfile:
                page->lstSoil->clearSelection();
                page->lstSoil->item(2 * lens)->setSelected(true);
                page->cmdModelDelete->click();
                if (command.command == SoilCommand::DeleteLensThenProfile) {
                  Tab(2);
                  ClickRow(page->ViewDepth, 0);
                  page->cmdModelCopy->click();
                }
                break;
              case SoilCommand::DeleteNamed:
                page->lstSoil->clearSelection();
                page->lstSoil->item(2 * weathered)->setSelected(true);
                page->cmdModelDelete->click();
                break;
            }
          }, command.command == SoilCommand::DeleteLensAnsweredNo ? "no" : "yes");
          // The number each soil left has after a delete of the lens: the
          // soils numbered 1, 2 in the order of the numbers they had.
          std::map<int, int> numberLeft;
          for (int place = 0; place < 3; ++place) {
            if (place == lens) continue;
            const int had = numbering.numbers[static_cast<size_t>(place)];
            int after = 1;
            for (int other = 0; other < 3; ++other) {
              if (other != lens && numbering.numbers[static_cast<size_t>(other)] < had) ++after;
            }
            numberLeft[had] = after;
          }
          bool renumbered = false;
          for (const auto& [had, after] : numberLeft) renumbered = renumbered || had != after;
          const bool deletesLens = command.command == SoilCommand::DeleteLens ||
                                   command.command == SoilCommand::DeleteLensAnsweredNo ||
                                   command.command == SoilCommand::DeleteLensThenProfile;
          if (command.command == SoilCommand::DeleteLensAnsweredNo && renumbered) {
            // No leaves every line as written.
            EXPECT_EQ(NamedSoils(true), writtenBefore);
          } else {
            EXPECT_EQ(NamedSoils(), before);
          }
          // Each layer by its number: a PROFILE group's rows stay as they
          // are (on "no" naming by number, which the lines' check holds);
          // the layers the soils seed go with their soils, the lens's with
          // it, an added soil's comes last.
          std::map<int, std::string> layersExpected = layersBefore;
          if (!profile && deletesLens) {
            layersExpected.clear();
            for (const auto& [number, layer] : layersBefore) {
              if (numberLeft.count(number) != 0) layersExpected[numberLeft.at(number)] = layer;
            }
          }
          std::map<int, std::string> layersAfter = Layers();
          if (!profile && command.command == SoilCommand::Insert) {
            ASSERT_FALSE(layersAfter.empty());
            const auto added = std::prev(layersAfter.end());
            EXPECT_EQ(added->first, *std::max_element(numbersBefore.begin(), numbersBefore.end()) + 1);
            EXPECT_NE(added->second.find(kAdded), std::string::npos) << added->second;
            layersAfter.erase(added);
          }
          if (!(profile && command.command == SoilCommand::DeleteLensAnsweredNo && renumbered)) {
            EXPECT_EQ(layersAfter, layersExpected);
          }
          // Each soil stays its own layer, which no save writes.
          EXPECT_EQ(ProfileIsTheSoilsSeed(), !profile);
          if (!profile) {
            EXPECT_EQ(test::ReadBytes(path).find("\r\nPROFILE"), std::string::npos);
          }
          std::vector<std::string> names;
          std::set<int> numbers;
          for (int k = 1; k <= RecordCounts.soils; ++k) {
            names.push_back(SoilData[k].name);
            numbers.insert(SoilData[k].number);
            EXPECT_GE(SoilData[k].number, 1);
          }
          EXPECT_EQ(numbers.size(), names.size()) << "two soils share a number";
          std::vector<std::string> expected;
          for (int place = 0; place < 3; ++place) expected.push_back(kSoils[order[static_cast<size_t>(place)]].name);
          std::vector<int> numbersAfter;
          for (int k = 1; k <= RecordCounts.soils; ++k) numbersAfter.push_back(SoilData[k].number);
          switch (command.command) {
            case SoilCommand::Modify:
              EXPECT_EQ(asked, 0u);
              EXPECT_EQ(numbersAfter, numbersBefore);
              break;
            case SoilCommand::Insert:
              expected.push_back(kAdded);
              EXPECT_EQ(asked, 0u);
              EXPECT_EQ(std::vector<int>(numbersAfter.begin(), numbersAfter.end() - 1), numbersBefore);
              break;
            case SoilCommand::DeleteLens:
            case SoilCommand::DeleteLensAnsweredNo:
            case SoilCommand::DeleteLensThenProfile: {
              expected.erase(expected.begin() + lens);
              std::vector<int> numbersExpected;
              for (int place = 0; place < 3; ++place) {
                if (place == lens) continue;
                numbersExpected.push_back(numberLeft.at(numbering.numbers[static_cast<size_t>(place)]));
              }
              EXPECT_EQ(numbersAfter, numbersExpected);
              // Asked only when a named soil's number changes: in a table in
              // order, only when the lens stood before one; never when the
              // lens had the largest number, wherever it stood.
              EXPECT_EQ(asked, renumbered ? 1u : 0u);
              break;
            }
            case SoilCommand::DeleteNamed:
              // Refused: every soil stays as it was.
              EXPECT_EQ(numbersAfter, numbersBefore);
              EXPECT_GE(asked, 2u);
              break;
          }
          EXPECT_EQ(names, expected);
        }
      }
    }
  }
}

// ------------------------------------------------------------- row tabs

struct RowTable {
  const char* name;
  int tab;
  QTableWidget* frmeModel::*list;
  const char* depthBox;
  const char* keyword;
  // Row k's values after its number, its depth (or top) first.
  std::array<const char*, 3> rows;
  std::array<const char*, 3> depths;  // column 1 of each row, as the list shows it
  // The step lines that name row `n`.
  std::vector<std::string> (*lines)(int n);
  // Record k's number and depth in kd's tables.
  int (*number)(int k);
  float (*depth)(int k);
  int16_t RecordCountTable::*count;
  const char* insertedDepth;  // column 1 of the row inserted
};

const RowTable kRowTables[] = {
    {"profile", 2, &frmeModel::ViewDepth, "txtDepth", "PROFILE", {"4  1  1", "10  2  2", "15  2  1"}, {"4", "10", "15"},
     [](int n) { return std::vector<std::string>{"PROFILE CHANGE " + std::to_string(n) + " 1 2",
                                                 "VOID " + std::to_string(n)}; },
     [](int k) { return static_cast<int>(ProfileData[k].number); }, [](int k) { return ProfileData[k].bottomDepth; },
     &RecordCountTable::profiles, "7"},
    {"struts", 4, &frmeModel::ViewSt, "txtStDepth", "STRUT", {"1.5  .01198  20  3  30  0  0  0", "4.5  .01198  20  3  0  0  0  0",
                            "7  .01198  20  3  0  0  0  0"}, {"1.5", "4.5", "7"},
     [](int n) { return std::vector<std::string>{"CONSTRUCTION STRUT " + std::to_string(n),
                                                 "REMOVE STRUT " + std::to_string(n)}; },
     [](int k) { return static_cast<int>(StrutData[k].number); }, [](int k) { return StrutData[k].depth; },
     &RecordCountTable::struts, "3"},
    {"anchors", 5, &frmeModel::ViewAnch, "txtAnchDepth", "ANCHOR", {"2  .000691  30  10  2  40  10  0", "5  .000691  30  10  2  40  10  0",
                              "8  .000691  30  10  2  40  10  0"}, {"2", "5", "8"},
     [](int n) { return std::vector<std::string>{"CONSTRUCTION ANCHOR " + std::to_string(n),
                                                 "SLIP " + std::to_string(n) + " 5"}; },
     [](int k) { return static_cast<int>(AnchorData[k].number); }, [](int k) { return AnchorData[k].depth; },
     &RecordCountTable::anchors, "6.5"},
    {"slabs", 6, &frmeModel::ViewSlab, "txtSlabDepth", "SLAB", {"3  .25  20  0", "6  .3  20  0", "9  .3  20  0"}, {"3", "6", "9"},
     [](int n) { return std::vector<std::string>{"CONSTRUCTION SLAB " + std::to_string(n),
                                                 "REMOVE SLAB " + std::to_string(n)}; },
     [](int k) { return static_cast<int>(SlabData[k].number); }, [](int k) { return SlabData[k].depth; },
     &RecordCountTable::slabs, "4.5"},
    {"inner walls", 7, &frmeModel::ViewWall, "txtWallDtop", "WALL", {"2  4  .6  120", "5  7  .6  120", "8  10  .6  120"}, {"2", "5", "8"},
     [](int n) { return std::vector<std::string>{"CONSTRUCTION WALL " + std::to_string(n),
                                                 "REMOVE WALL " + std::to_string(n)}; },
     [](int k) { return static_cast<int>(WallData[k].number); }, [](int k) { return WallData[k].topDepth; },
     &RecordCountTable::innerWalls, "6"},
};

// Each step line that names a row of the table, with the depth of the row
// it names ("none" for a number no row has).
std::vector<std::string> NamedRows(const RowTable& t) {
  std::map<int, float> depths;
  for (int k = 1; k <= RecordCounts.*t.count; ++k) depths[t.number(k)] = t.depth(k);
  std::vector<std::string> out;
  for (int s = 1; s <= RecordCounts.steps; ++s) {
    for (int j = 1; j <= StepData[s].lineCount; ++j) {
      const std::string line = StepData[s].CommandLine(j);
      const std::vector<std::string> w = Words(line);
      // The number stands third (CONSTRUCTION STRUT n, PROFILE CHANGE n) or
      // second (VOID n, SLIP n d).
      const size_t at = w.size() >= 3 && (w[0] == "CONSTRUCTION" || w[0] == "REMOVE" || w[0] == "PROFILE") ? 2
                        : w.size() >= 2 && (w[0] == "VOID" || w[0] == "SLIP")                            ? 1
                                                                                                        : 0;
      if (at == 0) continue;
      const auto it = depths.find(std::stoi(w[at]));
      const std::string command = at == 2 ? w[0] + " " + w[1] : w[0];
      out.push_back("STEP " + std::to_string(s) + " " + command + " at " +
                    (it != depths.end() ? std::to_string(it->second) : std::string("none")));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The bundled example's soils and wall with the table's three rows written
// in the order `order` and numbered `numbering`, a step for each row that
// names it, and a step that digs.
std::vector<std::string> RowModel(const RowTable& t, const std::array<int, 3>& order, const Numbering& numbering) {
  std::vector<std::string> lines = {"PROJECT    흙막이 예제 - 행 번호", "",
                                    "SOIL   1   모래",
                                    "           1.8      1       0       30     2000        0         30     2000",
                                    "       2   풍화토",
                                    "           1.9      1       2       28     4000        2         28     4000",
                                    ""};
  if (t.tab != 2) {
    lines.push_back("PROFILE   1    4         1      1");
    lines.push_back("          2    15        2      2");
    lines.push_back("");
  }
  lines.push_back("VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64");
  lines.push_back("");
  const std::string blanks(std::string(t.keyword).size(), ' ');
  for (int place = 0; place < 3; ++place) {
    lines.push_back((place == 0 ? std::string(t.keyword) : blanks) + "   " +
                    std::to_string(numbering.numbers[static_cast<size_t>(place)]) + "   " +
                    t.rows[static_cast<size_t>(order[static_cast<size_t>(place)])]);
  }
  lines.push_back("");
  lines.push_back("STEP  1  1차 굴착");
  lines.push_back("      EXCAVATION 2");
  lines.push_back("");
  for (int row = 0; row < 3; ++row) {
    const int place = static_cast<int>(std::find(order.begin(), order.end(), row) - order.begin());
    lines.push_back("STEP  " + std::to_string(row + 2) + "  " + t.name + " " + std::to_string(row + 1));
    for (const std::string& l : t.lines(numbering.numbers[static_cast<size_t>(place)])) lines.push_back("      " + l);
    lines.push_back("");
  }
  lines.push_back("END");
  return lines;
}

enum class RowCommand { Modify, Insert, Delete, Duplicate };

struct RowCase {
  const char* name;
  RowCommand command;
  int row;  // of the list acted on, from 0
};

// Every row tab whose rows step lines name, its table written in every
// order and numbered in order, out of order and with gaps, through modify,
// insert, delete and duplicate, each answered "yes": each step line of the
// saved file names the row (known by its depth) it named before, and the
// lines of a deleted row go. A table in order asks only where a row moves.
TEST_F(PageNumbers, EveryStepLineNamesItsRowThroughEveryRowCommand) {
  const RowCase commands[] = {
      {"modify the first row", RowCommand::Modify, 0}, {"modify the last row", RowCommand::Modify, 2},
      {"insert", RowCommand::Insert, 0},               {"delete the middle row", RowCommand::Delete, 1},
      {"duplicate the first row", RowCommand::Duplicate, 0},
  };
  int n = 0;
  for (const RowTable& t : kRowTables) {
    for (const std::array<int, 3>& order : EveryOrder()) {
      // Three orders of the file are enough for every table but one.
      if (t.tab != 4 && order != std::array<int, 3>{0, 1, 2} && order != std::array<int, 3>{2, 1, 0} &&
          order != std::array<int, 3>{1, 0, 2}) {
        continue;
      }
      for (const Numbering& numbering : kNumberings) {
        for (const RowCase& command : commands) {
          SCOPED_TRACE(std::string(t.name) + ", written " + t.depths[order[0]] + " " + t.depths[order[1]] + " " +
                       t.depths[order[2]] + ", " + numbering.name + ": " + command.name);
          const std::string path = OpenLines("rows " + std::to_string(++n) + ".dat", RowModel(t, order, numbering));
          ASSERT_EQ(RecordCounts.*t.count, 3);
          const std::vector<std::string> before = NamedRows(t);
          ASSERT_EQ(before.size(), 6u);
          for (const std::string& named : before) ASSERT_EQ(named.find("none"), std::string::npos) << named;
          QTableWidget* list = page->*t.list;
          Tab(t.tab);
          const std::string acted = Cell(list, command.row, 1).toStdString();
          const size_t asked = SavedAfter(path, [&] {
            switch (command.command) {
              case RowCommand::Modify:
                ClickRow(list, command.row);
                page->cmdModelCopy->click();
                break;
              case RowCommand::Insert:
                // A row like the first, at another depth.
                ClickRow(list, 0);
                Box(t.depthBox)->setText(U(t.insertedDepth));
                page->cmdModelAdd->click();
                break;
              case RowCommand::Delete:
                ClickRow(list, command.row);
                page->cmdModelDelete->click();
                break;
              case RowCommand::Duplicate:
                ClickRow(list, command.row);
                page->mnuMCopy->trigger();
                break;
            }
          });
          std::vector<std::string> expected = before;
          if (command.command == RowCommand::Delete) {
            // The deleted row's lines go with it.
            const std::string gone = " at " + std::to_string(std::stof(acted));
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [&](const std::string& e) {
                                            return e.size() >= gone.size() &&
                                                   e.compare(e.size() - gone.size(), gone.size(), gone) == 0;
                                          }),
                           expected.end());
          }
          EXPECT_EQ(NamedRows(t), expected);
          // The rows are numbered by their places.
          for (int k = 1; k <= RecordCounts.*t.count; ++k) EXPECT_EQ(t.number(k), k);
          if (InOrder(numbering) && command.command == RowCommand::Modify) {
            // Rows written in depth order keep their places: nothing to ask.
            const bool sorted = t.tab == 6 || t.tab == 7 ? order == std::array<int, 3>{2, 1, 0}
                                                         : order == std::array<int, 3>{0, 1, 2};
            if (sorted) {
              EXPECT_EQ(asked, 0u);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kadon
