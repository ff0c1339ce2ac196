// The entry boxes of the design window's pages, one table a page (and one
// a wall family's option panel), and the walks the pages make over them.
#ifndef KADON_MAIN_DESIGN_DESIGNBOXES_H
#define KADON_MAIN_DESIGN_DESIGNBOXES_H

#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <string>
#include <vector>

#include "main/design/designform.h"
#include "main/design/designhelp.h"
#include "main/design/frmdesign.h"
#include "main/design/designpage_anchor.h"
#include "main/design/designpage_strut.h"
#include "main/design/designpage_timber.h"
#include "main/design/designpage_wall.h"
#include "main/design/designpage_wale.h"

namespace kadon {
namespace designform {

// One entry box of a page and everything the window does with it: where it
// stands (its frame, above or below the member combos of the frame that has
// them, on a new row `newRow` twips down or beside the box before), its
// caption, width and help text, the value of the page's record it holds (a
// number or a text), the default an empty box takes when a member kind is
// chosen, and the Enter chain it belongs to. A page's boxes are one table:
// a new field is one row of it. The boxes are members of `Owner`: the
// window, or the page class that owns them.
template <typename Record, typename Owner>
struct EntryBox {
  QLineEdit* Owner::*box = nullptr;
  const char* name = "";
  // None for a box placed by hand (the D-wall panel, the anchor's free
  // length and set).
  QGroupBox* Owner::*frame = nullptr;
  bool belowCombos = false;
  double newRow = 0;
  const char* caption = "";
  double width = 900;
  // Lines joined by '\n'; none where the help follows a choice elsewhere.
  const char* help = nullptr;
  float Record::*number = nullptr;
  std::string Record::*text = nullptr;
  // A key box (a depth) shows this column of the list's row rather than
  // the record; 0 for a value box.
  int listColumn = 0;
  const char* fallback = nullptr;
  // Boxes of one chain number lead one to the next with Enter, in table
  // order, the last to the modify button; 0 for none.
  int chain = 0;
};

using StrutRec = DesignStrutRecord;
inline const EntryBox<StrutRec, DesignStrutPage> kStrutBoxes[] = {
    {.box = &DesignStrutPage::txtDStrutDepth, .name = "txtDStrutDepth", .frame = &DesignStrutPage::fraDStrutInput,
     .caption = "구간심도", .help = " 같은 부재규격을 갖는 Strut 군의 최하단 설치심도 (m)",
     .number = &StrutRec::depth, .listColumn = 1},
    {.box = &DesignStrutPage::txtDStrutUsed, .name = "txtDStrutUsed", .frame = &DesignStrutPage::fraDStrutInput,
     .belowCombos = true, .newRow = 375, .caption = "고재감소율", .help = kUsedHelp,
     .number = &StrutRec::usedReduction, .fallback = "1"},
    {.box = &DesignStrutPage::txtDStrutSf, .name = "txtDStrutSf", .frame = &DesignStrutPage::fraDStrutStraight,
     .caption = "할증율", .width = 700, .help = kSteelFactorHelp, .number = &StrutRec::increaseFactor,
     .fallback = "1.5", .chain = 1},
    {.box = &DesignStrutPage::txtDStrutw, .name = "txtDStrutw", .frame = &DesignStrutPage::fraDStrutStraight,
     .newRow = 330, .caption = "자중및적재하중(t/m)", .width = 700,
     .help = " Strut 자중 및 적재하중 (t), Default = 0.5", .number = &StrutRec::selfWeightLoad,
     .fallback = "0.5", .chain = 1},
    {.box = &DesignStrutPage::txtDStrutLength1, .name = "txtDStrutLength1", .frame = &DesignStrutPage::fraDStrutLop,
     .caption = "강축", .width = 700, .help = " 강축방향계산을 위한 Postpile 지지간격 (m)",
     .number = &StrutRec::spanStrong, .chain = 1},
    {.box = &DesignStrutPage::txtDStrutLength2, .name = "txtDStrutLength2", .frame = &DesignStrutPage::fraDStrutLop,
     .caption = "약축", .width = 700, .help = " 약축방향계산을 위한 지지간격 (m), L 형강, Channel 등",
     .number = &StrutRec::spanWeak, .chain = 1},
    {.box = &DesignStrutPage::txtDStrutCsSpace, .name = "txtDStrutCsSpace",
     .frame = &DesignStrutPage::fraDStrutCorner, .caption = "설치간격", .width = 700,
     .help = " 사보강재 설치 간격 (m)", .number = &StrutRec::cornerSpacing, .chain = 1},
    {.box = &DesignStrutPage::txtDStrutCsAngle, .name = "txtDStrutCsAngle",
     .frame = &DesignStrutPage::fraDStrutCorner, .newRow = 330, .caption = "설치각도", .width = 700,
     .help = " 사보강재 설치 각도 (˚)", .number = &StrutRec::cornerAngle, .chain = 1},
    // Both boxes on the frame's one row: a second row lay below the frame.
    {.box = &DesignStrutPage::txtDStrutCsLength1, .name = "txtDStrutCsLength1",
     .frame = &DesignStrutPage::fraDStrutCsLop, .caption = "강축", .width = 540,
     .help = " 사보강재의 강축방향계산을 위한 Postpile 지지간격 (m)", .number = &StrutRec::cornerSpanStrong,
     .chain = 1},
    {.box = &DesignStrutPage::txtDStrutCsLength2, .name = "txtDStrutCsLength2",
     .frame = &DesignStrutPage::fraDStrutCsLop, .caption = "약축", .width = 540,
     .help = " 사보강재의 약축방향계산을 위한 지지간격 (m), L 형강, Channel 등",
     .number = &StrutRec::cornerSpanWeak, .chain = 1},
    {.box = &DesignStrutPage::txtDStrutawBolt, .name = "txtDStrutawBolt", .frame = &DesignStrutPage::fraDStrutBolt,
     .caption = "응력", .width = 800, .help = " 볼트의 응력 (kg/㎠), Default = 900",
     .number = &StrutRec::boltStress, .fallback = "900", .chain = 1},
    {.box = &DesignStrutPage::txtDStrutaBolt, .name = "txtDStrutaBolt", .frame = &DesignStrutPage::fraDStrutBolt,
     .newRow = 360, .caption = "단면적", .width = 800, .help = " 볼트의 단면적 (㎠), Default = 3.801",
     .number = &StrutRec::boltArea, .fallback = "3.801", .chain = 1},
    {.box = &DesignStrutPage::txtDStrutMinBolt, .name = "txtDStrutMinBolt", .frame = &DesignStrutPage::fraDStrutBolt,
     .newRow = 360, .caption = "최소갯수", .width = 700, .help = " 최소 볼트의 개수",
     .number = &StrutRec::minBolts, .chain = 1},
};

using WaleRec = DesignWaleRecord;
inline const EntryBox<WaleRec, DesignWalePage> kWaleBoxes[] = {
    {.box = &DesignWalePage::txtDWaleDepth, .name = "txtDWaleDepth", .frame = &DesignWalePage::fraDWaleInput,
     .caption = "구간심도", .help = " 같은 부재규격을 갖는 Wale 군의 최하단 설치심도 (m)",
     .number = &WaleRec::depth, .listColumn = 1, .chain = 1},
    {.box = &DesignWalePage::txtDWaleUsed, .name = "txtDWaleUsed", .frame = &DesignWalePage::fraDWaleInput,
     .belowCombos = true, .newRow = 375, .caption = "고재감소율", .help = kUsedHelp,
     .number = &WaleRec::usedReduction, .fallback = "1"},
    {.box = &DesignWalePage::txtDWaleSf, .name = "txtDWaleSf", .frame = &DesignWalePage::fraDWaleOpt,
     .caption = "할증율", .help = kSteelFactorHelp, .number = &WaleRec::increaseFactor, .fallback = "1.5",
     .chain = 1},
    {.box = &DesignWalePage::txtDWaleLength, .name = "txtDWaleLength", .frame = &DesignWalePage::fraDWaleOpt,
     .newRow = 370, .caption = "분담Span(m)", .help = " 분담 Span 간격 (m)", .number = &WaleRec::tributarySpan,
     .chain = 1},
};

using TimberRec = DesignTimberRecord;
inline const EntryBox<TimberRec, DesignTimberPage> kTimberBoxes[] = {
    {.box = &DesignTimberPage::txtDTimTopDepth, .name = "txtDTimTopDepth", .frame = &DesignTimberPage::fraDTimInput,
     .caption = "상단심도", .help = " H-Pile이 설치되는 구간의 상단 심도 (m)", .number = &TimberRec::topDepth,
     .listColumn = 1, .chain = 1},
    {.box = &DesignTimberPage::txtDTimDepth, .name = "txtDTimDepth", .frame = &DesignTimberPage::fraDTimInput,
     .caption = "하단심도", .help = " H-Pile이 설치되는 구간의 하단 심도 (m)", .number = &TimberRec::bottomDepth,
     .listColumn = 2, .chain = 1},
    {.box = &DesignTimberPage::txtDTimSiga, .name = "txtDTimSiga", .frame = &DesignTimberPage::fraDTimInput,
     .newRow = 375, .caption = "허용휨응력(kg/㎠)", .help = " 목재의 허용휨응력 (σa, kg/㎠), Default = 135",
     .number = &TimberRec::allowBending, .fallback = "135", .chain = 1},
    {.box = &DesignTimberPage::txtDTimTawa, .name = "txtDTimTawa", .frame = &DesignTimberPage::fraDTimInput,
     .caption = "허용전단응력(kg/㎠)", .help = " 목재의 허용전단응력 (τa, kg/㎠), Default = 10.5",
     .number = &TimberRec::allowShear, .fallback = "10.5", .chain = 1},
    {.box = &DesignTimberPage::txtDTimHweb, .name = "txtDTimHweb", .frame = &DesignTimberPage::Frame1,
     .caption = "H-Pile의 Flange 폭(m)", .help = " H-Pile의 Flange 폭 (m)", .number = &TimberRec::flangeWidth,
     .fallback = "0.3", .chain = 1},
    {.box = &DesignTimberPage::txtDTimPreRed, .name = "txtDTimPreRed", .frame = &DesignTimberPage::Frame1,
     .newRow = 375, .caption = "Arching효과에 의한 토압감소율(10-15%)",
     .help = " Arching 효과를 고려한 토압의 갑소 (10 - 15 %), Default = 15",
     .number = &TimberRec::pressureReduction, .fallback = "15", .chain = 1},
};

using AnchorRec = DesignAnchorRecord;
inline const EntryBox<AnchorRec, DesignAnchorPage> kAnchorBoxes[] = {
    {.box = &DesignAnchorPage::txtDAncDepth, .name = "txtDAncDepth", .frame = &DesignAnchorPage::fraDAncInput,
     .caption = "구간심도",
     .help = " 각 단의 Anchor의 설치 심도 (m)\n"
             "   (참고) Anchor는 같은 부재규격이라도 각 단별로 모두 입력한다.",
     .number = &AnchorRec::depth, .listColumn = 1},
    {.box = &DesignAnchorPage::txtDAncMinFree, .name = "txtDAncMinFree", .frame = &DesignAnchorPage::fraDAncOpt,
     .caption = "최소자유장", .width = 600, .help = " 자유장의 최소한계치를 입력 (m), Default = 4.0",
     .number = &AnchorRec::minFreeLength, .fallback = "4", .chain = 1},
    {.box = &DesignAnchorPage::txtDAncMinAnchor, .name = "txtDAncMinAnchor", .frame = &DesignAnchorPage::fraDAncOpt,
     .caption = "최소정착장", .width = 600, .help = " 정착장의 최소한계치를 입력 (m), Default = 4.0",
     .number = &AnchorRec::minAnchorLength, .fallback = "4", .chain = 1},
    {.box = &DesignAnchorPage::txtDAncdia, .name = "txtDAncdia", .frame = &DesignAnchorPage::fraDAncOpt, .newRow = 360,
     .caption = "천공직경", .width = 600, .help = " 앵커의 천공직경 (mm)", .number = &AnchorRec::drillDiameter,
     .chain = 1},
    {.box = &DesignAnchorPage::txtDAncMinAxial, .name = "txtDAncMinAxial", .frame = &DesignAnchorPage::fraDAncOpt,
     .caption = "최소축력", .width = 600, .help = " E/A 1개당 축력의 최소한계치 (t/ea), Default = 33",
     .number = &AnchorRec::minAxialForce, .fallback = "33", .chain = 1},
    {.box = &DesignAnchorPage::txtDAncSf, .name = "txtDAncSf", .frame = &DesignAnchorPage::fraDAncOpt, .newRow = 360,
     .caption = "안전율", .width = 600, .help = " E/A의 정착장 계산을 위한 안전율, Default = 1.5",
     .number = &AnchorRec::safetyFactor, .fallback = "1.5", .chain = 1},
    {.box = &DesignAnchorPage::txtDAncFreeMargin, .name = "txtDAncFreeMargin",
     .help = " 여유장 입력 (m)\n   자유장 결정방법 중 첫번째(자유장+여유장) 경우만 입력한다.",
     .number = &AnchorRec::freeMargin, .chain = 2},
    {.box = &DesignAnchorPage::txtDAncSet, .name = "txtDAncSet",
     .help = " Pre-Stress 감소중 정착장치에 의한 감소응력에서 Set량 (ΔL, cm)\n   Δσp = Ep x (ΔL / L)",
     .number = &AnchorRec::setLoss, .fallback = "0.5", .chain = 2},
};

using SegmentRec = DesignWallSegmentRecord;
inline const EntryBox<SegmentRec, DesignWallPage> kSegmentBoxes[] = {
    {.box = &DesignWallPage::txtDVwTopDepth, .name = "txtDVwTopDepth", .frame = &DesignWallPage::fraDVwInput,
     .caption = "상단심도", .help = " 같은 부재와 규격을 갖는 수직벽의 상단 심도 (m)",
     .number = &SegmentRec::topDepth, .listColumn = 1},
    {.box = &DesignWallPage::txtDVwDepth, .name = "txtDVwDepth", .frame = &DesignWallPage::fraDVwInput,
     .caption = "하단심도", .help = " 같은 부재와 규격을 갖는 수직벽의 하단 심도 (m)",
     .number = &SegmentRec::bottomDepth, .listColumn = 2},
};

// The option panels of the wall families; the used-member reduction below
// the member combos serves every family but the D-wall.
using HPileRec = HPileOptionRecord;
inline const EntryBox<HPileRec, DesignWallPage> kHPileBoxes[] = {
    {.box = &DesignWallPage::txtDHpSf, .name = "txtDHpSf", .frame = &DesignWallPage::fraDHpOpt, .caption = "할증율",
     .help = kSteelFactorHelp, .number = &HPileRec::increaseFactor, .fallback = "1.5", .chain = 1},
    {.box = &DesignWallPage::txtDHpLop, .name = "txtDHpLop", .frame = &DesignWallPage::fraDHpOpt,
     .caption = "비지지장", .help = " 비지지장 길이 (m)", .number = &HPileRec::unsupportedLength,
     .fallback = "0", .chain = 1},
};

using SheetPileRec = SheetPileOptionRecord;
inline const EntryBox<SheetPileRec, DesignWallPage> kSheetPileBoxes[] = {
    {.box = &DesignWallPage::txtDSpSf, .name = "txtDSpSf", .frame = &DesignWallPage::fraDSpOpt, .caption = "할증율",
     .width = 600, .help = kSteelFactorHelp, .number = &SheetPileRec::increaseFactor, .fallback = "1.5",
     .chain = 1},
    {.box = &DesignWallPage::txtDSpaStress, .name = "txtDSpaStress", .frame = &DesignWallPage::fraDSpOpt,
     .caption = "허용압축응력", .width = 600,
     .help = " 설계 기준에 따른 부재의 허용압축응력 (kg/㎠), Default = 1800",
     .number = &SheetPileRec::allowCompression, .fallback = "1800", .chain = 1},
    {.box = &DesignWallPage::txtDSpaShear, .name = "txtDSpaShear", .frame = &DesignWallPage::fraDSpOpt,
     .caption = "허용전단응력", .width = 600,
     .help = " 설계 기준에 따른 부재의 허용전단응력 (kg/㎠), Default = 1000", .number = &SheetPileRec::allowShear,
     .fallback = "1000", .chain = 1},
    {.box = &DesignWallPage::txtDSpstrRed, .name = "txtDSpstrRed", .frame = &DesignWallPage::fraDSpOpt,
     .newRow = 375, .caption = "휨응력감소율", .width = 600,
     .help = " 휨응력에 대한 응력 감소율 , Default = 1.0\n"
             "   허용압축응력 = 할증율 x 허용응력(설계기준) x 응력감소율 ",
     .number = &SheetPileRec::bendingReduction, .fallback = "1", .chain = 1},
    {.box = &DesignWallPage::txtDSpshRed, .name = "txtDSpshRed", .frame = &DesignWallPage::fraDSpOpt,
     .caption = "전단응력감소율", .width = 600,
     .help = " 전단응력에 대한 응력 감소율 , Default = 1.0\n"
             "   허용전단응력 = 할증율 x 허용응력(설계기준) x 응력감소율 ",
     .number = &SheetPileRec::shearReduction, .fallback = "1", .chain = 1},
};

// Only when shear rebars are wanted: without them no shear check is made.
#define KADON_SHEAR_REBAR_NOTE                  \
  "\n   (참고) 전단철근이 필요한 경우에만 입력" \
  "\n          입력하지 않으면 전단철근에 대한 검토는 수행되지 않는다."
using CipRec = CipOptionRecord;
inline const EntryBox<CipRec, DesignWallPage> kCipBoxes[] = {
    {.box = &DesignWallPage::txtDCIPSf, .name = "txtDCIPSf", .frame = &DesignWallPage::fraDCIPOpt,
     .caption = "할증율", .width = 500, .help = " 허용 응력에 대한 할증율, Default = 1.5",
     .number = &CipRec::increaseFactor, .fallback = "1.5", .chain = 1},
    {.box = &DesignWallPage::txtDCIPSick, .name = "txtDCIPSick", .frame = &DesignWallPage::fraDCIPOpt,
     .caption = "콘크리트강도", .width = 600, .help = " 콘크리트의 설계기준 강도 (σck, kg/㎠), Default = 180",
     .number = &CipRec::concreteStrength, .fallback = "180", .chain = 1},
    {.box = &DesignWallPage::txtDCIPSisa, .name = "txtDCIPSisa", .frame = &DesignWallPage::fraDCIPOpt,
     .caption = "철근허용인장응력", .width = 600,
     .help = " 철근의 허용휨 인장응력 (σsa, kg/㎠), Default = 1500", .number = &CipRec::rebarAllowTension,
     .fallback = "1500", .chain = 1},
    {.box = &DesignWallPage::txtDCIPCDia, .name = "txtDCIPCDia", .frame = &DesignWallPage::fraDCIPOpt,
     .caption = "철근재원", .width = 600,
     .help = " CIP에 들어가는 철근재원 , Default = D19\n   표기 예 : D19 or 19", .text = &CipRec::rebarSpec,
     .fallback = "D19", .chain = 1},
    {.box = &DesignWallPage::txtDCIPMinD, .name = "txtDCIPMinD", .frame = &DesignWallPage::fraDCIPOpt,
     .newRow = 330, .caption = "최소철근개수", .width = 500, .help = " 최소 철근 개수 (EA), Default = 4",
     .number = &CipRec::minRebarCount, .fallback = "4", .chain = 1},
    {.box = &DesignWallPage::txtDCIPshDia, .name = "txtDCIPshDia", .frame = &DesignWallPage::fraDCIPOpt,
     .caption = "전단철근재원", .width = 600,
     .help = " CIP에 들어가는 전단철근재원 , Default = D19\n   표기 예 : D19 or 19" KADON_SHEAR_REBAR_NOTE,
     .text = &CipRec::shearRebarSpec, .fallback = "D19", .chain = 1},
    {.box = &DesignWallPage::txtDCIPshSpace, .name = "txtDCIPshSpace", .frame = &DesignWallPage::fraDCIPOpt,
     .caption = "전단철근간격", .width = 600, .help = " 전단철근의 간격 (m)" KADON_SHEAR_REBAR_NOTE,
     .number = &CipRec::shearRebarSpacing, .fallback = "0", .chain = 1},
};
#undef KADON_SHEAR_REBAR_NOTE

using ScwRec = ScwOptionRecord;
inline const EntryBox<ScwRec, DesignWallPage> kScwBoxes[] = {
    {.box = &DesignWallPage::txtDSCWSf, .name = "txtDSCWSf", .frame = &DesignWallPage::fraDSCWOpt,
     .caption = "할증율", .width = 600, .help = " 일축압축강도에 곱해지는 할증율, Default = 3.0",
     .number = &ScwRec::increaseFactor, .fallback = "3", .chain = 1},
    {.box = &DesignWallPage::txtDSCWDia, .name = "txtDSCWDia", .frame = &DesignWallPage::fraDSCWOpt,
     .caption = "SCW직경", .width = 600, .help = " SCW의 직경 (mm), Default = 550", .number = &ScwRec::diameter,
     .fallback = "550", .chain = 1},
    {.box = &DesignWallPage::txtDSCWHpSf, .name = "txtDSCWHpSf", .frame = &DesignWallPage::fraDSCWOpt,
     .caption = "HP할증율", .width = 600, .help = " H-Pile 강재의 가시설 할증율, Default = 1.5",
     .number = &ScwRec::hpIncreaseFactor, .fallback = "1.5", .chain = 1},
    {.box = &DesignWallPage::txtDSCWHpLop, .name = "txtDSCWHpLop", .frame = &DesignWallPage::fraDSCWOpt,
     .caption = "HP비지지장", .width = 600, .help = " H-Pile 강재의 비지지장 길이 (m)",
     .number = &ScwRec::hpUnsupportedLength, .fallback = "0", .chain = 1},
};

// Placed by hand, each under its label, whose caption follows the design
// method, as do three of the help texts (designhelp).
using DWallRec = DWallOptionRecord;
inline const EntryBox<DWallRec, DesignWallPage> kDWallBoxes[] = {
    {.box = &DesignWallPage::txtDDwStSf, .name = "txtDDwStSf", .number = &DWallRec::temporaryFactor,
     .fallback = "1.25", .chain = 1},
    {.box = &DesignWallPage::txtDDwLtSf, .name = "txtDDwLtSf", .number = &DWallRec::permanentFactor, .fallback = "1",
     .chain = 1},
    {.box = &DesignWallPage::txtDDwSick, .name = "txtDDwSick",
     .help = " 콘크리트의 설계기준 강도 (σck, kg/㎠), Default = 280", .number = &DWallRec::concreteStrength,
     .fallback = "280", .chain = 1},
    {.box = &DesignWallPage::txtDDwSisa, .name = "txtDDwSisa", .number = &DWallRec::rebarStrength,
     .fallback = "1800", .chain = 1},
};

// A wall family's option table with its panel's boxes.
template <typename F>
inline void WithFamilyBoxes(const std::string& family, F f) {
  if (family == "HP") f(HPileOption, kHPileBoxes);
  else if (family == "SP") f(SheetPileOption, kSheetPileBoxes);
  else if (family == "CI") f(CipOption, kCipBoxes);
  else if (family == "SC") f(ScwOption, kScwBoxes);
  else if (family == "DW") f(DWallOption, kDWallBoxes);
}

// Every page's table in one call of `f`, in the order of the Enter chains.
// `f` gets the owner of the table's boxes with the table.
template <typename F>
inline void ForEveryTable(frmDesign& w, F f) {
  f(*w.wallPage, kSegmentBoxes);
  f(*w.wallPage, kHPileBoxes);
  f(*w.wallPage, kSheetPileBoxes);
  f(*w.wallPage, kCipBoxes);
  f(*w.wallPage, kScwBoxes);
  f(*w.wallPage, kDWallBoxes);
  f(*w.strutPage, kStrutBoxes);
  f(*w.walePage, kWaleBoxes);
  f(*w.timberPage, kTimberBoxes);
  f(*w.anchorPage, kAnchorBoxes);
}

// The boxes of a frame that the table places, above the member combos or
// below them.
template <typename Owner>
inline void PlaceBoxes(Owner& w, Flow& f, const auto& boxes, QGroupBox* Owner::*frame,
                       bool belowCombos = false) {
  for (const auto& b : boxes) {
    if (b.frame != frame || b.belowCombos != belowCombos) continue;
    if (b.newRow > 0) f.NewRow(b.newRow);
    w.*b.box = f.Box(b.name, b.caption, b.width);
  }
}

inline std::vector<QLineEdit*> BoxesOf(const auto& w, const auto& boxes) {
  std::vector<QLineEdit*> out;
  for (const auto& b : boxes) out.push_back(w.*b.box);
  return out;
}

// The key boxes (shown from the list) or the value boxes of a table.
enum class Part { Keys, Values };

inline void ClearBoxes(const auto& w, const auto& boxes, Part part) {
  for (const auto& b : boxes) {
    if ((b.listColumn > 0) == (part == Part::Keys)) (w.*b.box)->clear();
  }
}

inline void ShowKeys(const auto& w, const auto& boxes, QTableWidget* list, int r) {
  for (const auto& b : boxes) {
    if (b.listColumn > 0) (w.*b.box)->setText(CellText(list, r, b.listColumn));
  }
}

template <typename Owner, typename Record, size_t N>
inline void ShowValues(const Owner& w, const EntryBox<Record, Owner> (&boxes)[N], const Record& record) {
  for (const EntryBox<Record, Owner>& b : boxes) {
    if (b.listColumn > 0) continue;
    if (b.number) (w.*b.box)->setText(Num(record.*b.number));
    if (b.text) (w.*b.box)->setText(Q(record.*b.text));
  }
}

// The boxes into the record, keys and values.
template <typename Owner, typename Record, size_t N>
inline void ReadBoxes(const Owner& w, const EntryBox<Record, Owner> (&boxes)[N], Record& record) {
  for (const EntryBox<Record, Owner>& b : boxes) {
    if (b.number) record.*b.number = Read(w.*b.box);
    if (b.text) record.*b.text = (w.*b.box)->text().toStdString();
  }
}

// The values a box holds, as a deleted record leaves them: numbers 0, texts
// "0".
template <typename Owner, typename Record, size_t N>
inline void ResetValues(const EntryBox<Record, Owner> (&boxes)[N], Record& record) {
  for (const EntryBox<Record, Owner>& b : boxes) {
    if (b.number) record.*b.number = 0;
    if (b.text) record.*b.text = '0';
  }
}

// The defaults into the empty boxes; a text box also over "0", the text of
// a reset record.
inline void FillDefaults(const auto& w, const auto& boxes) {
  for (const auto& b : boxes) {
    if (!b.fallback) continue;
    QLineEdit* box = w.*b.box;
    if (box->text().isEmpty()) box->setText(QString::fromUtf8(b.fallback));
    if (b.text && box->text() == "0") box->setText(QString::fromUtf8(b.fallback));
  }
}

}  // namespace designform
}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNBOXES_H
