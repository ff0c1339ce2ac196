// The member library: the default file, its values against the published
// product tables, and the loader's grammar and failures.
#include "main/model/memberlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "tests/main/model/modeltest.h"

namespace kadon {
namespace {

using test::MessageLog;
using test::ScratchDir;

// Folder of the hand-made library files, taken from the KADON_TEST_DATA build definition.
const std::string kData = std::string(KADON_TEST_DATA) + "/model/";

// H-pile size names in the order the default file lists them. The SCW kind reuses them with a
// prefix, and the strut and wale kinds reuse them reordered.
const std::vector<std::string> kHpileNames = {
    "H-100x100x6x8",    "H-125x125x6.5x9",  "H-150x150x7x10",  "H-175x175x7.5x11",
    "H-200x200x8x12",   "H-208x202x10x16",  "H-200x204x12x12", "H-248x249x8x13",
    "H-250x250x9x14",   "H-244x252x11x11",  "H-250x255x14x14", "H-298x299x9x14",
    "H-300x300x10x15",  "H-294x302x12x12",  "H-300x305x15x15", "H-344x348x10x16",
    "H-350x350x12x19",  "H-338x351x13x13",  "H-344x354x16x16", "H-350x357x19x19",
    "H-394x398x11x18",  "H-400x400x13x21",  "H-406x403x16x24", "H-414x405x18x28",
    "H-428x407x20x35",  "H-458x417x30x50",  "H-498x432x45x70", "H-388x402x15x15",
    "H-394x405x18x18",  "H-400x408x21x21",  "H-148x100x6x9",   "H-194x150x6x9",
    "H-244x175x7x11",   "H-294x200x8x12",   "H-298x201x9x14",  "H-336x249x8x12",
    "H-340x250x9x14",   "H-386x299x9x14",   "H-390x300x10x16", "H-434x299x10x15",
    "H-440x300x11x18",  "H-482x300x11x15",  "H-488x300x11x18", "H-582x300x12x17",
    "H-588x300x12x20",  "H-594x302x14x23",  "H-692x300x13x20", "H-700x300x13x24",
    "H-708x302x15x28",  "H-792x300x14x22",  "H-800x300x14x26", "H-808x302x16x30",
    "H-890x299x15x23",  "H-900x300x16x28",  "H-912x302x18x34"};

// Single sheet-pile names; the box kinds below are built from these by dropping members.
const std::vector<std::string> kSingleSheetNames = {
    "SPII-400x100x10.5", "SPIII-400x125x13.0",  "SPIIIA-400x150x13.0", "SPIV-400x170x15.5",
    "SPVL-500x200x24.3", "SPIIW-600x130x10.3", "SPIIIW-600x180x13.4", "SPIVW-600x210x18.0"};

// Takes the list by value, so the caller's copy is left unchanged. std::erase removes every equal
// element, and a name that is absent leaves the list as it was.
std::vector<std::string> Without(std::vector<std::string> names, const std::string& drop) {
  std::erase(names, drop);
  return names;
}

std::vector<std::string> Prefixed(const std::vector<std::string>& names, const std::string& p) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(p + n);
  return out;
}

// Puts the three single sizes and their doubled "2H-" forms first, then every other H-pile name in
// kHpileNames order. Each name appears once: 6 + 52 = 58 sizes.
std::vector<std::string> StrutNames() {
  std::vector<std::string> names = {"H-250x250x9x14",   "H-300x300x10x15",   "H-300x305x15x15",
                                    "2H-250x250x9x14",  "2H-300x300x10x15",  "2H-300x305x15x15"};
  for (const auto& n : kHpileNames) {
    if (n != "H-250x250x9x14" && n != "H-300x300x10x15" && n != "H-300x305x15x15") {
      names.push_back(n);
    }
  }
  return names;
}

struct ExpectedKind {
  std::string name;
  std::vector<std::string> sizes;
};

// Reads slots 1 to SizeCount; slot 0 is never part of the list.
std::vector<std::string> SizeNames(const MemberLibraryKind& kind) {
  std::vector<std::string> names;
  for (int i = 1; i <= kind.SizeCount; ++i) names.push_back(kind.Sizes[i].SizeName);
  return names;
}

// Expected kind k is compared with table[k + 1], because slot 0 is the user-defined entry and must
// stay empty with no sizes. The slot just after the last expected kind is checked to be empty only
// when the table has room for it.
template <size_t N>
void ExpectKinds(const std::array<MemberLibraryKind, N>& table,
                 const std::vector<ExpectedKind>& expected, const char* section) {
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(std::string(section) + " kind " + std::to_string(k + 1));
    EXPECT_EQ(table[k + 1].KindName, expected[k].name);
    EXPECT_EQ(SizeNames(table[k + 1]), expected[k].sizes);
  }
  if (expected.size() + 1 < N) {
    EXPECT_EQ(table[expected.size() + 1].KindName, "") << section;
  }
  EXPECT_EQ(table[0].KindName, "") << section;
  EXPECT_EQ(table[0].SizeCount, 0) << section;
}

// The default library is written once per test program.
class DefaultLibrary : public ::testing::Test {
protected:
  // The library path is in a fresh scratch folder, so the loader finds no file, writes the default
  // and loads it. The MessageLog must exist before that load to catch its box. The tables are
  // copied into library_ because other fixtures clear the global library between tests.
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    path_ = *dir_ / "kadon.mtl";
    MessageLog log;
    ClearMemberLibrary();
    LoadMemberLibrary(path_);
    boxes_ = log.Boxes();
    library_ = MemberLibrary;
    ReadAllLines(path_, lines_);
  }
  // Deleting the ScratchDir removes the folder and the file written into it.
  static void TearDownTestSuite() { delete dir_; }

  // The size line of `name` in the section opened by `section`, split into
  // words.
  static std::vector<std::string> Words(const std::string& section, const std::string& kind,
                                        const std::string& name) {
    // A line starting with "# " sets inSection to whether it equals the wanted section. A "Begin "
    // line counts only inside that section, so a kind name shared by several sections is found in
    // the right one.
    bool inSection = false, inKind = false;
    for (const std::string& line : lines_) {
      if (line.rfind("# ", 0) == 0) inSection = line == section;
      if (line.rfind("Begin ", 0) == 0) inKind = inSection && line == "Begin " + kind;
      // Each line goes through the global InputLine/SplitFields splitter. Fields are read from 1
      // up to the first empty one, so words[0] is the size name and the values follow.
      InputLine = line;
      SplitFields(10);
      if (inKind && FieldText[1] == name) {
        std::vector<std::string> words;
        for (int k = 1; !FieldText[k].empty(); ++k) words.push_back(FieldText[k]);
        return words;
      }
    }
    ADD_FAILURE() << name << " not found in " << section << " " << kind;
    return {};
  }

  // On a miss the test is marked failed and a static empty size is returned, so callers can keep
  // reading its properties without a dangling reference.
  static const MemberLibrarySize& Size(const MemberLibraryKind& kind, const std::string& name) {
    for (int i = 1; i <= kind.SizeCount; ++i) {
      if (kind.Sizes[i].SizeName == name) return kind.Sizes[i];
    }
    ADD_FAILURE() << name << " not in " << kind.KindName;
    static MemberLibrarySize none;
    return none;
  }

  // State shared by every test of the suite, filled once by SetUpTestSuite.
  static ScratchDir* dir_;
  static std::string path_;
  static std::vector<MessageLog::Box> boxes_;
  static MemberLibraryTables library_;
  static std::vector<std::string> lines_;
};

ScratchDir* DefaultLibrary::dir_ = nullptr;
std::string DefaultLibrary::path_;
std::vector<MessageLog::Box> DefaultLibrary::boxes_;
MemberLibraryTables DefaultLibrary::library_;
std::vector<std::string> DefaultLibrary::lines_;

// The missing file must raise exactly one box, with an exclamation style. The default file is then
// checked at the byte level: CR LF line ends including the last line, Korean headers encoded to
// CP949, and a byte sequence that must not appear.
TEST_F(DefaultLibrary, MissingFileIsAnnouncedWrittenAndLoaded) {
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, path_ + " 파일이 없습니다. 기본값으로 새로 파일을 만듭니다. ");
  EXPECT_NE(boxes_[0].style.find("excl"), std::string::npos) << boxes_[0].style;

  // 353 lines of CP949, each ended by CR LF.
  std::string bytes = test::ReadBytes(path_);
  EXPECT_EQ(test::CrlfLines(bytes).size(), 353u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_NE(bytes.find(Utf8ToCp949("****  부재종류")), std::string::npos);
  EXPECT_NE(bytes.find(Utf8ToCp949("Begin SPU(합성1매건너)")), std::string::npos);
  EXPECT_EQ(bytes.find("\xEB\xB6\x80"), std::string::npos) << "UTF-8 bytes on disk";
  // lines_ comes back comparable with the UTF-8 literals used in the tests below, so reading
  // converts the text back.
  EXPECT_EQ(lines_.size(), 353u);
}

// Ten wall kinds in file order. The two-piece and all-box kinds are the single list without
// SPIIW-600x130x10.3; strut and wale share the 58 names of StrutNames.
TEST_F(DefaultLibrary, KindsAndSizesInLibraryOrder) {
  ExpectKinds(library_.WallKinds,
              {{"HPILE", kHpileNames},
               {"SPU(Single)", kSingleSheetNames},
               {"SPU(1매건너Box)", {"SPVL-500x200x24.3", "SPIIIW-600x180x13.4", "SPIVW-600x210x18.0"}},
               {"SPU(2매건너Box)", Without(kSingleSheetNames, "SPIIW-600x130x10.3")},
               {"SPU(ALLBox)", Without(kSingleSheetNames, "SPIIW-600x130x10.3")},
               {"SPU(합성1매건너)",
                {"SPIIIA-400x150x13.0-H-250x250x9x14", "SPIIIA-400x150x13.0-H-300x300x10x15",
                 "SPIV-400x170x15.5-H-250x250x9x14", "SPIV-400x170x15.5-H-300x300x10x15",
                 "SPVL-500x200x24.3-H-250x250x9x14", "SPVL-500x200x24.3-H-300x300x10x15",
                 "SPIIIW-600x180x13.4-H-250x250x9x14", "SPIIIW-600x180x13.4-H-300x300x10x15"}},
               {"SPU(합성3매건너)",
                {"SPIIIA-400x150x13.0-H-250x250x9x14", "SPIIIA-400x150x13.0-H-300x300x10x15",
                 "SPIV-400x170x15.5-H-250x250x9x14", "SPIV-400x170x15.5-H-300x300x10x15",
                 "SPVL-500x200x24.3-H-350x350x12x19", "SPIIIW-600x180x13.4-H-300x300x10x15",
                 "SPIIIW-600x180x13.4-H-350x350x12x19"}},
               {"CIP", {"CIP-D300", "CIP-D350", "CIP-D400"}},
               {"SCW", Prefixed(kHpileNames, "SCW-")},
               {"DWALL", {"DW-D600", "DW-D800", "DW-D1200"}}},
              "VWALL");
  ExpectKinds(library_.StrutKinds, {{"HBEAM", StrutNames()}}, "STRUT");
  ExpectKinds(library_.WaleKinds, {{"HBEAM", StrutNames()}}, "WALE");
  ExpectKinds(library_.AnchorKinds,
              {{"Strand",
                {"Strand-3xD12.7", "Strand-4xD12.7", "Strand-5xD12.7", "Strand-7xD8.1",
                 "Strand-7xD9.5", "Strand-7xD11.1", "Strand-7xD12.7", "Strand-7xD15.2",
                 "Strand-12xD12.7", "Strand-19xD12.7", "Strand-2xD17.8", "Strand-3xD17.8",
                 "Strand-4xD17.8"}},
               {"Tie",
                {"F50T-7xD8.1", "F70T-7xD9.5", "F100T-7xD11.1", "F130T-7xD12.7", "F170T-7xD15.2",
                 "F200T-19xD9.5", "F270T-19xD11.1", "F360T-19xD12.7"}}},
              "ANCHOR");
}

// Each line must be present exactly, including the trailing spaces that end the CIP and DW lines.
TEST_F(DefaultLibrary, FixedLinesAppearVerbatim) {
  const std::vector<std::string> expected = {
      "# VWall", "# Strut", "# Wale", "# Anchor", "****  부재종류",
      "**    부재규격          A       I      Z",
      "    H-300x300x10x15   119.8    20400  1360",
      "    SPIII-400x125x13.0     191.0   16800   1340   81.25",
      "    CIP-D400       1256.6   125664   ",
      "    DW-D600      6000    1800000 ",
      "    H-300x300x10x15  119.8 20400 1360  13.1  7.51",
      "    2H-300x300x10x15 239.6 40800 2720  26.2  15.02",
      "    Strand-7xD12.7   691.0      190     160",
      "    F100T-7xD11.1      519.3      190     160",
      "Begin HPILE", "End HPILE", "Begin Tie", "End Tie"};
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(lines_.begin(), lines_.end(), line), lines_.end()) << "[" << line << "]";
  }
  EXPECT_EQ(lines_[0], "# VWall");
  EXPECT_EQ(lines_[1], "****  부재종류");
}

TEST_F(DefaultLibrary, LoadedValuesAreConvertedToMetres) {
  const MemberLibrarySize& h = Size(library_.WallKinds[1], "H-300x300x10x15");
  EXPECT_EQ(h.Properties[1], 0.01198f);
  EXPECT_EQ(h.Properties[2], 0.000204f);
  EXPECT_EQ(h.Properties[3], 0.00136f);
  EXPECT_EQ(h.Properties[4], 0.0f);

  // An anchor's area scales by 1e-6 (691.0 → 0.000691). Its two further values land in slots 7 and
  // 8 unchanged, so slot 2 stays 0.
  const MemberLibrarySize& strand = Size(library_.AnchorKinds[1], "Strand-7xD12.7");
  EXPECT_EQ(strand.Properties[1], 0.000691f);
  EXPECT_EQ(strand.Properties[7], 190.0f);
  EXPECT_EQ(strand.Properties[8], 160.0f);
  EXPECT_EQ(strand.Properties[2], 0.0f);

  // A diaphragm wall line of 6000 and 1800000 becomes 0.6 m² and 0.018 m⁴ by the same factors.
  const MemberLibrarySize& dw = Size(library_.WallKinds[10], "DW-D600");
  EXPECT_EQ(dw.Properties[1], 0.6f);
  EXPECT_EQ(dw.Properties[2], 0.018f);

  const MemberLibrarySize& sp = Size(library_.WallKinds[2], "SPIII-400x125x13.0");
  EXPECT_EQ(sp.Properties[4], 81.25f);  // Aw stays in cm²

  const MemberLibrarySize& strut = Size(library_.StrutKinds[1], "H-300x300x10x15");
  EXPECT_EQ(strut.Properties[5], 13.1f);  // ix, iy stay in cm
  EXPECT_EQ(strut.Properties[6], 7.51f);
}

// Values of the published tables (KS D 3502 H shapes, KS F 4604 U sheet
// piles per metre of wall, KS D 7002 strands) and hand-worked formulas.
struct PublishedSize {
  const char* section;
  const char* kind;
  const char* name;
  // The numbers as printed on the size line, before any unit conversion.
  std::vector<double> values;  // as the size line holds them
};

// Both sides parse the same decimal digits, so EXPECT_DOUBLE_EQ checks the printed rounding
// exactly. For example, 5 × 98.71 = 493.55 must be written as 493.6. For sheet-pile Aw, SPIV is
// 1.55 × 17 × 2 × 2.5 = 131.75, written as 131.8, and SPII is 1.05 × 10 × 2 × 2.5 = 52.50.
TEST_F(DefaultLibrary, ValuesMatchPublishedTables) {
  const PublishedSize cases[] = {
      // Wide-flange H shapes: A, Ix, Zx.
      {"# VWall", "HPILE", "H-100x100x6x8", {21.90, 383, 76.5}},
      {"# VWall", "HPILE", "H-150x150x7x10", {40.14, 1640, 219}},
      {"# VWall", "HPILE", "H-200x200x8x12", {63.53, 4720, 472}},
      {"# VWall", "HPILE", "H-250x250x9x14", {92.18, 10800, 867}},
      {"# VWall", "HPILE", "H-350x350x12x19", {173.9, 40300, 2300}},
      {"# VWall", "HPILE", "H-400x400x13x21", {218.7, 66600, 3330}},
      {"# VWall", "HPILE", "H-498x432x45x70", {770.1, 298000, 12000}},
      // Medium and narrow flanges.
      {"# VWall", "HPILE", "H-194x150x6x9", {39.01, 2690, 277}},
      {"# VWall", "HPILE", "H-390x300x10x16", {136.0, 38700, 1980}},
      {"# VWall", "HPILE", "H-588x300x12x20", {192.5, 118000, 4020}},
      {"# VWall", "HPILE", "H-900x300x16x28", {309.8, 411000, 9140}},
      // Struts add ix and iy.
      {"# Strut", "HBEAM", "H-200x200x8x12", {63.53, 4720, 472, 8.62, 5.02}},
      {"# Strut", "HBEAM", "H-400x400x13x21", {218.7, 66600, 3330, 17.5, 10.1}},
      {"# Strut", "HBEAM", "H-700x300x13x24", {235.5, 201000, 5760, 29.3, 6.78}},
      // Sheet piles per metre; Aw = web thickness x height x 2 webs x 2.5 piles.
      {"# VWall", "SPU(Single)", "SPIV-400x170x15.5", {242.5, 38600, 2270, 131.8}},
      {"# VWall", "SPU(Single)", "SPII-400x100x10.5", {153.0, 8740, 874, 52.50}},
      // Cast-in-place pile: π d²/4 = 706.86, π d⁴/64 = 39760.8 (d = 30 cm).
      {"# VWall", "CIP", "CIP-D300", {706.9, 39761}},
      // Diaphragm wall 0.8 m: 100 x 80 = 8000 cm², 100 x 80³ / 12 = 4266667 cm⁴.
      {"# VWall", "DWALL", "DW-D800", {8000, 4266667}},
      // Strands: n x nominal area (15.2 mm 138.7 mm², 17.8 mm 208.4 mm²).
      {"# Anchor", "Strand", "Strand-7xD15.2", {970.9, 190, 160}},
      {"# Anchor", "Strand", "Strand-2xD17.8", {416.8, 190, 160}},
      // 5 x 98.71 = 493.55, a half: up.
      {"# Anchor", "Strand", "Strand-5xD12.7", {493.6, 190, 160}},
      // Ties: 19 x 98.71 = 1875.49; 19 x 54.84 = 1041.96.
      {"# Anchor", "Tie", "F360T-19xD12.7", {1875.5, 190, 160}},
      {"# Anchor", "Tie", "F200T-19xD9.5", {1042.0, 190, 160}},
  };
  for (const PublishedSize& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words = Words(c.section, c.kind, c.name);
    // Words returns the name plus its values, hence one word more than values.
    ASSERT_EQ(words.size(), c.values.size() + 1);
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_DOUBLE_EQ(std::strtod(words[i + 1].c_str(), nullptr), c.values[i]) << "value " << i + 1;
    }
  }
}

TEST_F(DefaultLibrary, CopiesEqualTheirSources) {
  const MemberLibraryKind& hpile = library_.WallKinds[1];
  const MemberLibraryKind& scw = library_.WallKinds[9];
  const MemberLibraryKind& strut = library_.StrutKinds[1];
  const MemberLibraryKind& wale = library_.WaleKinds[1];
  for (const std::string& name : kHpileNames) {
    SCOPED_TRACE(name);
    const auto& h = Size(hpile, name).Properties;
    EXPECT_EQ(Size(scw, "SCW-" + name).Properties, h);
    const auto& s = Size(strut, name).Properties;
    for (int p : {1, 2, 3}) EXPECT_EQ(s[p], h[p]) << p;
  }
  for (const std::string& name : StrutNames()) {
    SCOPED_TRACE(name);
    const auto& s = Size(strut, name).Properties;
    const auto& w = Size(wale, name).Properties;
    for (int p : {1, 2, 3}) EXPECT_EQ(w[p], s[p]) << p;
    for (int p : {4, 5, 6, 7, 8}) EXPECT_EQ(w[p], 0.0f) << p;
    // A name starting with '2' is a doubled strut. Dropping that character gives the single size,
    // and A, I, Z, ix and iy must be twice its values, for example 13.1 → 26.2 and 7.51 → 15.02.
    // EXPECT_FLOAT_EQ allows the rounding left by unit conversion.
    if (name[0] == '2') {
      const auto& single = Size(strut, name.substr(1)).Properties;
      for (int p : {1, 2, 3, 5, 6}) EXPECT_FLOAT_EQ(s[p], 2 * single[p]) << p;
    }
  }
}

// ---------------------------------------------------------------------------
// The loader on hand-made files.

class LoaderTest : public ::testing::Test {
protected:
  // The ScratchDir and the MessageLog are built with the fixture, so every box a test raises is
  // captured in a fresh folder.
  void SetUp() override { ClearMemberLibrary(); }
  void TearDown() override { ClearMemberLibrary(); }
  ScratchDir dir_;
  MessageLog log_;
};

TEST_F(LoaderTest, SectionsCommentsAndEndLikeLines) {
  // No box at all means every line of the grammar file was accepted.
  LoadMemberLibrary(kData + "mtl_grammar.mtl");
  EXPECT_TRUE(log_.Boxes().empty());

  // Lines before the first section line are ignored.
  EXPECT_EQ(MemberLibrary.WallKinds[1].KindName, "");
  // A size before a section's first begin line goes nowhere (kind 0 stays
  // the user-defined entry).
  EXPECT_EQ(MemberLibrary.WaleKinds[0].KindName, "");
  EXPECT_EQ(MemberLibrary.WaleKinds[0].SizeCount, 0);
  EXPECT_EQ(MemberLibrary.WaleKinds[0].Sizes[1].SizeName, "");
  // "#WALE" after "# Strut" selects the wale section again (W2, W3 are not
  // strut kinds); "# Other" keeps it and numbers from 1 again, so W4
  // replaces kind 1, whose count is that of W4's own size.
  EXPECT_EQ(MemberLibrary.WaleKinds[1].KindName, "W4");
  EXPECT_EQ(SizeNames(MemberLibrary.WaleKinds[1]), (std::vector<std::string>{"H-5"}));
  EXPECT_EQ(MemberLibrary.WaleKinds[2].KindName, "W3");
  EXPECT_EQ(SizeNames(MemberLibrary.WaleKinds[2]), (std::vector<std::string>{"H-4"}));
  EXPECT_EQ(MemberLibrary.WaleKinds[3].KindName, "");
  // Sizes named EH-... or eh-... are end lines; comments and empty lines
  // are skipped.
  EXPECT_EQ(MemberLibrary.StrutKinds[1].KindName, "S1");
  EXPECT_EQ(SizeNames(MemberLibrary.StrutKinds[1]), (std::vector<std::string>{"H-10"}));
  EXPECT_EQ(MemberLibrary.StrutKinds[1].Sizes[1].Properties[1], 0.01f);
  EXPECT_EQ(MemberLibrary.StrutKinds[2].KindName, "");
}

struct OverflowCase {
  const char* name;
  std::string header;   // section line
  int kinds;            // begin lines
  int sizesInLastKind;  // size lines after the last begin line
  int keptKinds;        // kinds expected with their names
  int keptSizes;        // sizes expected in the last kept kind
};

// Lets gtest print the case name instead of raw bytes when a case fails.
void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class LoaderOverflow : public LoaderTest, public ::testing::WithParamInterface<OverflowCase> {};

// Each kind gets one size line with four values, except the last kind, which gets sizesInLastKind
// lines. The trailing "# Anchor" section with kind AFTER shows whether reading stopped at the
// overflow. Worked cases: 51 wall kinds keep 50, 4 wale kinds keep 3, and 61 sizes keep 60.
TEST_P(LoaderOverflow, StopsWithDamagedMessageKeepingWhatWasRead) {
  const OverflowCase& c = GetParam();
  std::string text = c.header + "\r\n";
  for (int k = 1; k <= c.kinds; ++k) {
    text += "Begin K" + std::to_string(k) + "\r\n";
    int sizes = k == c.kinds ? c.sizesInLastKind : 1;
    for (int s = 1; s <= sizes; ++s) text += "    S" + std::to_string(s) + " 1 2 3 4\r\n";
  }
  text += "# Anchor\r\nBegin AFTER\r\n";
  const std::string path = dir_ / "kadon.mtl";
  test::WriteBytes(path, text);
  LoadMemberLibrary(path);

  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, path + "파일이 잘못작성되었거나 손상되었습니다");
  // Both parameter sets use either the wall or the wale table, so the header picks which one to
  // check.
  const MemberLibraryKind* table = c.header == "# VWall" ? MemberLibrary.WallKinds.data()
                                                         : MemberLibrary.WaleKinds.data();
  EXPECT_EQ(table[c.keptKinds].KindName, "K" + std::to_string(c.keptKinds));
  EXPECT_EQ(table[c.keptKinds].SizeCount, c.keptSizes);
  EXPECT_EQ(MemberLibrary.AnchorKinds[1].KindName, "") << "reading went on after the error";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LoaderOverflow,
    ::testing::Values(OverflowCase{"Wall51", "# VWall", 51, 1, 50, 1},
                      OverflowCase{"Wale4", "# Wale", 4, 1, 3, 1},
                      OverflowCase{"Size61", "# VWall", 2, 61, 2, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// 60 sizes, the limit one below the Size61 overflow case, load with no box.
TEST_F(LoaderTest, SixtySizesAreNoError) {
  std::string text = "# Wale\r\nBegin K1\r\n";
  for (int s = 1; s <= 60; ++s) text += "    S" + std::to_string(s) + " 1\r\n";
  const std::string path = dir_ / "kadon.mtl";
  test::WriteBytes(path, text);
  LoadMemberLibrary(path);
  EXPECT_TRUE(log_.Boxes().empty());
  EXPECT_EQ(MemberLibrary.WaleKinds[1].SizeCount, 60);
  EXPECT_EQ(MemberLibrary.WaleKinds[1].Sizes[60].SizeName, "S60");
}

// The writer keeps the file open with one line written while the loader reads it. It is closed
// only afterwards, and nothing is loaded.
TEST_F(LoaderTest, FileHeldOpenForWriting) {
  const std::string path = dir_ / "kadon.mtl";
  TextWriter writer;
  ASSERT_TRUE(writer.Open(path));
  writer.WriteLine("# VWall");
  LoadMemberLibrary(path);
  writer.Close();
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, path + "파일이 잘못작성되었거나 이미열려있습니다");
  EXPECT_EQ(MemberLibrary.WallKinds[1].KindName, "");
}

// A library the system will not give (here a folder in its place) is not
// said to be badly written: the box names the file and the reason.
TEST_F(LoaderTest, FileThatCannotBeReadNamesTheReason) {
  const std::string path = dir_ / "kadon.mtl";
  // A folder with the library's name makes the read fail; the system's reason is quoted in the
  // box, and the folder is left in place rather than replaced by a default file.
  std::filesystem::create_directory(path);
  LoadMemberLibrary(path);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, path + " 파일을 읽을 수 없습니다 (Is a directory)");
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(LoaderTest, DefaultThatCannotBeWritten) {
  // Since the parent folder does not exist, the missing-file box is followed by a second box when
  // writing the default fails, and the tables stay empty.
  const std::string path = dir_ / "no-such-folder/kadon.mtl";
  LoadMemberLibrary(path);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, path + " 파일이 없습니다. 기본값으로 새로 파일을 만듭니다. ");
  EXPECT_EQ(boxes[1].text, path + "파일이 잘못작성되었거나 없습니다");
  EXPECT_EQ(MemberLibrary.WallKinds[1].KindName, "");
}

TEST_F(LoaderTest, FailedDefaultWriteKeepsTheOldFile) {
  const std::string path = dir_ / "kadon.mtl";
  test::WriteBytes(path, "old\r\n");
  // Only the next commit fails. The first write returns 0 and leaves the old bytes in place; the
  // second returns 1 and writes the full 353-line default.
  AtomicTextFile::FailNextCommitForTesting();
  EXPECT_EQ(WriteDefaultMemberLibrary(path), 0);
  EXPECT_EQ(test::ReadBytes(path), "old\r\n");
  EXPECT_EQ(WriteDefaultMemberLibrary(path), 1);
  EXPECT_EQ(test::CrlfLines(test::ReadBytes(path)).size(), 353u);
}

}  // namespace
}  // namespace kadon
