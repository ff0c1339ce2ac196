// The model page's tab descriptions.
#include "main/editor/modelpages.h"

#include <QTableWidget>
#include <algorithm>
#include <array>

#include "common/genSub.h"
#include "common/numtext.h"
#include "main/editor/Clpboard.h"

namespace kadon {

// Cell form of a single, as CStr writes it.
QString CellText(float value) { return QString::fromStdString(CStr(value)); }

// Starts with six spaces and puts eight spaces between values, so eight values give 6 + 7×8 = 62
// spaces plus the value texts. If Str gives " .9", the single leading space is dropped, leaving
// ".9"; "-.5" has no leading space and is kept as it is.
std::string SoilValuesLine(const std::array<float, 8>& values) {
  std::string line = Spaces(6);
  for (size_t i = 0; i < values.size(); ++i) {
    // The separator goes only between values, never after the last one.
    if (i > 0) line += Spaces(8);
    std::string t = Str(values[i]);
    // The empty check keeps t[0] from reading an empty string; at most one leading space is
    // removed.
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    line += t;
  }
  return line;
}
QString IntText(int value) { return QString::number(value); }

namespace {

// The single of a list cell (row from 1); 0 for a missing cell.
float Single(const QTableWidget& list, int row, int column) {
  // The list is zero-based, so row 1 is item 0.
  const QTableWidgetItem* item = list.item(row - 1, column);
  return item != nullptr ? LeadingNumberSingle(item->text().toStdString()) : 0.0f;
}

// The whole number of a list cell (row from 1), as CInt of its number.
int16_t Whole(const QTableWidget& list, int row, int column) {
  const QTableWidgetItem* item = list.item(row - 1, column);
  // A missing cell is parsed as an empty string rather than returning a fixed value, so its result
  // is whatever CInt(LeadingNumber("")) gives.
  return CInt(LeadingNumber(item != nullptr ? item->text().toStdString() : std::string()));
}

// Works for any record type with kindIndex and sizeIndex fields.
template <typename Record>
MemberChoice MemberOf(const Record& r) {
  return {r.kindIndex, r.sizeIndex};
}

std::array<ModelPage, 8> Describe() {
  // Index 0, the project tab, stays value-initialized. Every member is empty or null, so callers
  // must check the function pointers and list before use.
  std::array<ModelPage, 8> pages{};

  // The soil tab sets no list, columns, boxes, cells, store, copy or member, so those stay empty
  // or nullptr.
  ModelPage& soil = pages[1];
  soil.count = &RecordCountTable::soils;
  soil.capacity = kSoilCapacity;
  soil.full = "토질을 더 추가할 수 없습니다.";
  soil.recordNumber = [](int k) { return static_cast<int>(SoilData[k].number); };
  soil.stepTable = SupportTable::Soil;

  ModelPage& profile = pages[2];
  profile.count = &RecordCountTable::profiles;
  profile.capacity = kProfileCapacity;
  profile.full = "토층을 더 추가할 수 없습니다.";
  profile.list = "ViewDepth";
  // Each column pairs a header with a width in twips; column 0 is always the record number, so
  // there is one more column than entry boxes.
  profile.columns = {{"토층번호", 900},
                     {"바닥까지의심도", 1450},
                     {"배면측토질번호", 1450},
                     {"굴착측토질번호", 1450}};
  profile.number = {"txtDepthNo", "토층번호"};
  // Boxes follow columns 1..n in order; box i fills column i+1.
  profile.values = {{"txtDepth", "바닥까지의심도"},
                    {"txtActNo", "배면측토질번호"},
                    {"txtPassNo", "굴착측토질번호"}};
  profile.recordNumber = [](int k) { return static_cast<int>(ProfileData[k].number); };
  profile.cells = [](int k) {
    const ProfileRecord& r = ProfileData[k];
    return std::vector<QString>{IntText(r.number), CellText(r.bottomDepth), IntText(r.retainedSoil),
                                IntText(r.excavationSoil)};
  };
  // Reads list row k (one-based) into record k. Column 0 is ignored and the number is overwritten
  // with k, so storing renumbers records by their places.
  profile.store = [](const QTableWidget& list, int k) {
    ProfileRecord& p = ProfileData[k];
    p.number = static_cast<int16_t>(k);
    p.bottomDepth = Single(list, k, 1);
    // Soil numbers are whole numbers, so they go through Whole rather than Single.
    p.retainedSoil = Whole(list, k, 2);
    p.excavationSoil = Whole(list, k, 3);
  };
  profile.copy = CopyDepthRow;
  // Step lines name profile rows by number through this table.
  profile.stepTable = SupportTable::Profile;

  ModelPage& vwall = pages[3];
  vwall.count = &RecordCountTable::vwalls;
  vwall.capacity = kVWallCapacity;
  vwall.full = "수직벽을 더 추가할 수 없습니다.";
  vwall.list = "ViewVwall";
  vwall.columns = {{"번호", 740},           {"깊이", 740},      {"단면적", 1400},
                   {"단면2차모멘트", 1450}, {"탄성계수", 1000}, {"설치간격", 1000},
                   {"수동토압", 1000},      {"주동토압", 1000}, {"항복모멘트", 1200}};
  vwall.number = {"txtVwallNo", "번호"};
  vwall.values = {{"txtVWallDepth", "깊이"},         {"txtVwallArea", "단면적"},
                  {"txtI", "단면2차모멘트"},         {"txtE", "탄성계수"},
                  {"txtVwallSpace", "수평설치간격"}, {"txtPwidth", "수동토압작용폭"},
                  {"txtAwidth", "주동토압작용폭"},   {"txtMyield", "항복모멘트"}};
  // Family 0 is the wall library. No stepTable is set here, so it stays empty for the wall
  // sections.
  vwall.memberFamily = 0;
  vwall.recordNumber = [](int k) { return static_cast<int>(VWallData[k].number); };
  vwall.cells = [](int k) {
    const VWallRecord& r = VWallData[k];
    // Nine cells in column order, matching the nine columns above.
    return std::vector<QString>{
        IntText(r.number),        CellText(r.depth),       CellText(r.area),
        CellText(r.inertia),      CellText(r.modulus),     CellText(r.spacing),
        CellText(r.passiveWidth), CellText(r.activeWidth), CellText(r.yieldMoment)};
  };
  vwall.store = [](const QTableWidget& list, int k) {
    VWallRecord& w = VWallData[k];
    w.number = static_cast<int16_t>(k);
    w.depth = Single(list, k, 1);
    w.area = Single(list, k, 2);
    w.inertia = Single(list, k, 3);
    w.modulus = Single(list, k, 4);
    w.spacing = Single(list, k, 5);
    w.passiveWidth = Single(list, k, 6);
    w.activeWidth = Single(list, k, 7);
    // Column 8 is the ninth and last column.
    w.yieldMoment = Single(list, k, 8);
  };
  // Only tabs with a memberFamily of 0 or above set member.
  vwall.member = [](int k) { return MemberOf(VWallData[k]); };
  vwall.copy = CopyVwallRow;

  ModelPage& strut = pages[4];
  strut.count = &RecordCountTable::struts;
  strut.capacity = kStrutCapacity;
  strut.full = "스트러트를 더 추가할 수 없습니다.";
  strut.list = "ViewSt";
  strut.columns = {{"번호", 600},    {"깊이", 600},      {"단면적", 1000},
                   {"길이", 800},    {"설치간격", 1000}, {"초기인장력", 1200},
                   {"손실율", 1000}, {"초기변위", 1000}, {"Raker각도", 1100}};
  strut.number = {"txtStNo", "번호"};
  strut.values = {{"txtStDepth", "깊이"},      {"txtStArea", "단면적"},
                  {"txtStLen", "길이"},        {"txtStrutSpace", "설치간격"},
                  {"txtStPini", "초기인장력"}, {"txtStLoss", "손실율(%)"},
                  {"txtStDini", "초기변위"},   {"txtStRakerAngle", "Raker각도"}};
  strut.memberFamily = 1;
  // Only the strut tab sets this, so only here does the last entry box lead to the modify button.
  strut.chainEndsAtModify = true;
  strut.stepTable = SupportTable::Strut;
  strut.recordNumber = [](int k) { return static_cast<int>(StrutData[k].number); };
  strut.cells = [](int k) {
    const StrutRecord& r = StrutData[k];
    return std::vector<QString>{IntText(r.number),     CellText(r.depth),
                                CellText(r.area),      CellText(r.length),
                                CellText(r.spacing),   CellText(r.initialForce),
                                CellText(r.loss),      CellText(r.initialDisplacement),
                                CellText(r.rakerAngle)};
  };
  strut.store = [](const QTableWidget& list, int k) {
    StrutRecord& s = StrutData[k];
    s.number = static_cast<int16_t>(k);
    s.depth = Single(list, k, 1);
    s.area = Single(list, k, 2);
    s.length = Single(list, k, 3);
    s.spacing = Single(list, k, 4);
    s.initialForce = Single(list, k, 5);
    s.loss = Single(list, k, 6);
    s.initialDisplacement = Single(list, k, 7);
    s.rakerAngle = Single(list, k, 8);
  };
  strut.member = [](int k) { return MemberOf(StrutData[k]); };
  strut.copy = CopyStRow;

  ModelPage& anchor = pages[5];
  anchor.count = &RecordCountTable::anchors;
  anchor.capacity = kAnchorCapacity;
  anchor.full = "앵커를 더 추가할 수 없습니다.";
  anchor.list = "ViewAnch";
  anchor.columns = {{"번호", 600},        {"깊이", 600},    {"단면적", 1200},
                    {"설치각도", 1000},   {"길이", 730},    {"설치간격", 1000},
                    {"초기인장력", 1200}, {"손실율", 1000}, {"초기변위", 1000}};
  anchor.number = {"txtAnchNo", "번호"};
  anchor.values = {{"txtAnchDepth", "깊이"},     {"txtAnchArea", "단면적"},
                   {"txtAnchAngle", "설치각도"}, {"txtAnchLen", "길이"},
                   {"txtAnchSpace", "설치간격"}, {"txtAnchPini", "초기인장력"},
                   {"txtAnchLoss", "손실율(%)"}, {"txtAnchDini", "초기변위"}};
  // Family 2 is the anchor library; the member selectors follow the depth box.
  anchor.memberFamily = 2;
  anchor.stepTable = SupportTable::Anchor;
  anchor.recordNumber = [](int k) { return static_cast<int>(AnchorData[k].number); };
  anchor.cells = [](int k) {
    const AnchorRecord& r = AnchorData[k];
    return std::vector<QString>{
        IntText(r.number),          CellText(r.depth),      CellText(r.area),
        CellText(r.angle),          CellText(r.freeLength), CellText(r.spacing),
        CellText(r.initialTension), CellText(r.loss),       CellText(r.initialDisplacement)};
  };
  anchor.store = [](const QTableWidget& list, int k) {
    AnchorRecord& a = AnchorData[k];
    a.number = static_cast<int16_t>(k);
    a.depth = Single(list, k, 1);
    a.area = Single(list, k, 2);
    a.angle = Single(list, k, 3);
    // Column 4 is headed as length, and its value is kept as the free length.
    a.freeLength = Single(list, k, 4);
    a.spacing = Single(list, k, 5);
    a.initialTension = Single(list, k, 6);
    a.loss = Single(list, k, 7);
    a.initialDisplacement = Single(list, k, 8);
  };
  anchor.member = [](int k) { return MemberOf(AnchorData[k]); };
  anchor.copy = CopyAnchRow;

  ModelPage& slab = pages[6];
  slab.count = &RecordCountTable::slabs;
  slab.capacity = kSlabCapacity;
  slab.full = "슬래브를 더 추가할 수 없습니다.";
  slab.list = "ViewSlab";
  slab.columns = {{"SLAB번호", 1500},
                  {"설치깊이", 1500},
                  {"SLAB두께", 1680},
                  {"길이", 1500},
                  {"SLAB설치시의변위", 2000}};
  slab.number = {"txtSlabNo", "SLAB번호"};
  slab.values = {{"txtSlabDepth", "설치깊이"},
                 {"txtSlabThick", "SLAB두께"},
                 {"txtSlabLen", "길이"},
                 {"txtSlabD", "SLAB 설치시의 변위"}};
  // Rows are ordered deepest first by the text of column 1, as on the inner-wall tab.
  slab.descending = true;
  slab.stepTable = SupportTable::Slab;
  slab.recordNumber = [](int k) { return static_cast<int>(SlabData[k].number); };
  slab.cells = [](int k) {
    const SlabRecord& r = SlabData[k];
    return std::vector<QString>{IntText(r.number), CellText(r.depth), CellText(r.thickness),
                                CellText(r.length), CellText(r.displacement)};
  };
  slab.store = [](const QTableWidget& list, int k) {
    SlabRecord& s = SlabData[k];
    s.number = static_cast<int16_t>(k);
    s.depth = Single(list, k, 1);
    s.thickness = Single(list, k, 2);
    s.length = Single(list, k, 3);
    s.displacement = Single(list, k, 4);
  };
  // Slabs have no member selectors: memberFamily stays -1 and member stays nullptr.
  slab.copy = CopySlabRow;

  ModelPage& wall = pages[7];
  wall.count = &RecordCountTable::innerWalls;
  wall.capacity = kInnerWallCapacity;
  wall.full = "벽체를 더 추가할 수 없습니다.";
  wall.list = "ViewWall";
  wall.columns = {{"벽체번호", 1000},
                  {"벽체상단까지의깊이", 2000},
                  {"벽체하단까지의깊이", 2000},
                  {"벽체두께", 1200},
                  {"벽체소성저항모멘트", 2000}};
  wall.number = {"txtWallNo", "벽체번호"};
  wall.values = {{"txtWallDtop", "벽체상단까지의깊이"},
                 {"txtWallDbot", "벽체하단까지의깊이"},
                 {"txtWallThick", "벽체두께"},
                 {"txtWallMyield", "벽체소성저항모멘트"}};
  // Inner walls are also listed deepest first.
  wall.descending = true;
  wall.stepTable = SupportTable::InnerWall;
  wall.recordNumber = [](int k) { return static_cast<int>(WallData[k].number); };
  wall.cells = [](int k) {
    const InnerWallRecord& r = WallData[k];
    return std::vector<QString>{IntText(r.number), CellText(r.topDepth), CellText(r.bottomDepth),
                                CellText(r.thickness), CellText(r.plasticMoment)};
  };
  wall.store = [](const QTableWidget& list, int k) {
    InnerWallRecord& w = WallData[k];
    w.number = static_cast<int16_t>(k);
    w.topDepth = Single(list, k, 1);
    w.bottomDepth = Single(list, k, 2);
    w.thickness = Single(list, k, 3);
    // Column 4 holds the plastic moment, the last of the five columns.
    w.plasticMoment = Single(list, k, 4);
  };
  wall.copy = CopyWallRow;
  return pages;
}

}  // namespace

// The table is built once, on the first call, and reused after that. The tab is clamped to 0..7,
// so tab 9 returns the inner-wall page (7) and -1 returns the empty project page (0).
const ModelPage& ModelPageOf(int tab) {
  static const std::array<ModelPage, 8> pages = Describe();
  return pages[static_cast<size_t>(std::clamp(tab, 0, 7))];
}

}  // namespace kadon
