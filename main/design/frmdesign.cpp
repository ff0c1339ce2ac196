// The member-design window.
#include "main/design/frmdesign.h"
#include "main/model/datlines.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "main/design/designform.h"
#include "main/design/designhelp.h"
#include "main/design/designderive.h"
#include "main/editor/Clpboard.h"
#include "main/editor/tablerowlist.h"
#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/model/designdata.h"
#include "main/model/memberident.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "main/shell/fieldbehaviour.h"
#include "main/shell/keycodes.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {
using namespace designform;

namespace {

QPointer<frmDesign> theWindow;

// ---------------------------------------------------------------------------
// The entry boxes of the pages

// One entry box of a page and everything the window does with it: where it
// stands (its frame, above or below the member combos of the frame that has
// them, on a new row `newRow` twips down or beside the box before), its
// caption, width and help text, the value of the page's record it holds (a
// number or a text), the default an empty box takes when a member kind is
// chosen, and the Enter chain it belongs to. A page's boxes are one table:
// a new field is one row of it.
template <typename Record>
struct EntryBox {
  QLineEdit* frmDesign::*box = nullptr;
  const char* name = "";
  // None for a box placed by hand (the D-wall panel, the anchor's free
  // length and set).
  QGroupBox* frmDesign::*frame = nullptr;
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
const EntryBox<StrutRec> kStrutBoxes[] = {
    {.box = &frmDesign::txtDStrutDepth, .name = "txtDStrutDepth", .frame = &frmDesign::fraDStrutInput,
     .caption = "구간심도", .help = " 같은 부재규격을 갖는 Strut 군의 최하단 설치심도 (m)",
     .number = &StrutRec::depth, .listColumn = 1},
    {.box = &frmDesign::txtDStrutUsed, .name = "txtDStrutUsed", .frame = &frmDesign::fraDStrutInput,
     .belowCombos = true, .newRow = 375, .caption = "고재감소율", .help = kUsedHelp,
     .number = &StrutRec::usedReduction, .fallback = "1"},
    {.box = &frmDesign::txtDStrutSf, .name = "txtDStrutSf", .frame = &frmDesign::fraDStrutStraight,
     .caption = "할증율", .width = 700, .help = kSteelFactorHelp, .number = &StrutRec::increaseFactor,
     .fallback = "1.5", .chain = 1},
    {.box = &frmDesign::txtDStrutw, .name = "txtDStrutw", .frame = &frmDesign::fraDStrutStraight,
     .newRow = 330, .caption = "자중및적재하중(t/m)", .width = 700,
     .help = " Strut 자중 및 적재하중 (t), Default = 0.5", .number = &StrutRec::selfWeightLoad,
     .fallback = "0.5", .chain = 1},
    {.box = &frmDesign::txtDStrutLength1, .name = "txtDStrutLength1", .frame = &frmDesign::fraDStrutLop,
     .caption = "강축", .width = 700, .help = " 강축방향계산을 위한 Postpile 지지간격 (m)",
     .number = &StrutRec::spanStrong, .chain = 1},
    {.box = &frmDesign::txtDStrutLength2, .name = "txtDStrutLength2", .frame = &frmDesign::fraDStrutLop,
     .caption = "약축", .width = 700, .help = " 약축방향계산을 위한 지지간격 (m), L 형강, Channel 등",
     .number = &StrutRec::spanWeak, .chain = 1},
    {.box = &frmDesign::txtDStrutCsSpace, .name = "txtDStrutCsSpace",
     .frame = &frmDesign::fraDStrutCorner, .caption = "설치간격", .width = 700,
     .help = " 사보강재 설치 간격 (m)", .number = &StrutRec::cornerSpacing, .chain = 1},
    {.box = &frmDesign::txtDStrutCsAngle, .name = "txtDStrutCsAngle",
     .frame = &frmDesign::fraDStrutCorner, .newRow = 330, .caption = "설치각도", .width = 700,
     .help = " 사보강재 설치 각도 (˚)", .number = &StrutRec::cornerAngle, .chain = 1},
    // Both boxes on the frame's one row: a second row lay below the frame.
    {.box = &frmDesign::txtDStrutCsLength1, .name = "txtDStrutCsLength1",
     .frame = &frmDesign::fraDStrutCsLop, .caption = "강축", .width = 540,
     .help = " 사보강재의 강축방향계산을 위한 Postpile 지지간격 (m)", .number = &StrutRec::cornerSpanStrong,
     .chain = 1},
    {.box = &frmDesign::txtDStrutCsLength2, .name = "txtDStrutCsLength2",
     .frame = &frmDesign::fraDStrutCsLop, .caption = "약축", .width = 540,
     .help = " 사보강재의 약축방향계산을 위한 지지간격 (m), L 형강, Channel 등",
     .number = &StrutRec::cornerSpanWeak, .chain = 1},
    {.box = &frmDesign::txtDStrutawBolt, .name = "txtDStrutawBolt", .frame = &frmDesign::fraDStrutBolt,
     .caption = "응력", .width = 800, .help = " 볼트의 응력 (kg/㎠), Default = 900",
     .number = &StrutRec::boltStress, .fallback = "900", .chain = 1},
    {.box = &frmDesign::txtDStrutaBolt, .name = "txtDStrutaBolt", .frame = &frmDesign::fraDStrutBolt,
     .newRow = 360, .caption = "단면적", .width = 800, .help = " 볼트의 단면적 (㎠), Default = 3.801",
     .number = &StrutRec::boltArea, .fallback = "3.801", .chain = 1},
    {.box = &frmDesign::txtDStrutMinBolt, .name = "txtDStrutMinBolt", .frame = &frmDesign::fraDStrutBolt,
     .newRow = 360, .caption = "최소갯수", .width = 700, .help = " 최소 볼트의 개수",
     .number = &StrutRec::minBolts, .chain = 1},
};

using WaleRec = DesignWaleRecord;
const EntryBox<WaleRec> kWaleBoxes[] = {
    {.box = &frmDesign::txtDWaleDepth, .name = "txtDWaleDepth", .frame = &frmDesign::fraDWaleInput,
     .caption = "구간심도", .help = " 같은 부재규격을 갖는 Wale 군의 최하단 설치심도 (m)",
     .number = &WaleRec::depth, .listColumn = 1, .chain = 1},
    {.box = &frmDesign::txtDWaleUsed, .name = "txtDWaleUsed", .frame = &frmDesign::fraDWaleInput,
     .belowCombos = true, .newRow = 375, .caption = "고재감소율", .help = kUsedHelp,
     .number = &WaleRec::usedReduction, .fallback = "1"},
    {.box = &frmDesign::txtDWaleSf, .name = "txtDWaleSf", .frame = &frmDesign::fraDWaleOpt,
     .caption = "할증율", .help = kSteelFactorHelp, .number = &WaleRec::increaseFactor, .fallback = "1.5",
     .chain = 1},
    {.box = &frmDesign::txtDWaleLength, .name = "txtDWaleLength", .frame = &frmDesign::fraDWaleOpt,
     .newRow = 370, .caption = "분담Span(m)", .help = " 분담 Span 간격 (m)", .number = &WaleRec::tributarySpan,
     .chain = 1},
};

using TimberRec = DesignTimberRecord;
const EntryBox<TimberRec> kTimberBoxes[] = {
    {.box = &frmDesign::txtDTimTopDepth, .name = "txtDTimTopDepth", .frame = &frmDesign::fraDTimInput,
     .caption = "상단심도", .help = " H-Pile이 설치되는 구간의 상단 심도 (m)", .number = &TimberRec::topDepth,
     .listColumn = 1, .chain = 1},
    {.box = &frmDesign::txtDTimDepth, .name = "txtDTimDepth", .frame = &frmDesign::fraDTimInput,
     .caption = "하단심도", .help = " H-Pile이 설치되는 구간의 하단 심도 (m)", .number = &TimberRec::bottomDepth,
     .listColumn = 2, .chain = 1},
    {.box = &frmDesign::txtDTimSiga, .name = "txtDTimSiga", .frame = &frmDesign::fraDTimInput,
     .newRow = 375, .caption = "허용휨응력(kg/㎠)", .help = " 목재의 허용휨응력 (σa, kg/㎠), Default = 135",
     .number = &TimberRec::allowBending, .fallback = "135", .chain = 1},
    {.box = &frmDesign::txtDTimTawa, .name = "txtDTimTawa", .frame = &frmDesign::fraDTimInput,
     .caption = "허용전단응력(kg/㎠)", .help = " 목재의 허용전단응력 (τa, kg/㎠), Default = 10.5",
     .number = &TimberRec::allowShear, .fallback = "10.5", .chain = 1},
    {.box = &frmDesign::txtDTimHweb, .name = "txtDTimHweb", .frame = &frmDesign::Frame1,
     .caption = "H-Pile의 Flange 폭(m)", .help = " H-Pile의 Flange 폭 (m)", .number = &TimberRec::flangeWidth,
     .fallback = "0.3", .chain = 1},
    {.box = &frmDesign::txtDTimPreRed, .name = "txtDTimPreRed", .frame = &frmDesign::Frame1,
     .newRow = 375, .caption = "Arching효과에 의한 토압감소율(10-15%)",
     .help = " Arching 효과를 고려한 토압의 갑소 (10 - 15 %), Default = 15",
     .number = &TimberRec::pressureReduction, .fallback = "15", .chain = 1},
};

using AnchorRec = DesignAnchorRecord;
const EntryBox<AnchorRec> kAnchorBoxes[] = {
    {.box = &frmDesign::txtDAncDepth, .name = "txtDAncDepth", .frame = &frmDesign::fraDAncInput,
     .caption = "구간심도",
     .help = " 각 단의 Anchor의 설치 심도 (m)\n"
             "   (참고) Anchor는 같은 부재규격이라도 각 단별로 모두 입력한다.",
     .number = &AnchorRec::depth, .listColumn = 1},
    {.box = &frmDesign::txtDAncMinFree, .name = "txtDAncMinFree", .frame = &frmDesign::fraDAncOpt,
     .caption = "최소자유장", .width = 600, .help = " 자유장의 최소한계치를 입력 (m), Default = 4.0",
     .number = &AnchorRec::minFreeLength, .fallback = "4", .chain = 1},
    {.box = &frmDesign::txtDAncMinAnchor, .name = "txtDAncMinAnchor", .frame = &frmDesign::fraDAncOpt,
     .caption = "최소정착장", .width = 600, .help = " 정착장의 최소한계치를 입력 (m), Default = 4.0",
     .number = &AnchorRec::minAnchorLength, .fallback = "4", .chain = 1},
    {.box = &frmDesign::txtDAncdia, .name = "txtDAncdia", .frame = &frmDesign::fraDAncOpt, .newRow = 360,
     .caption = "천공직경", .width = 600, .help = " 앵커의 천공직경 (mm)", .number = &AnchorRec::drillDiameter,
     .chain = 1},
    {.box = &frmDesign::txtDAncMinAxial, .name = "txtDAncMinAxial", .frame = &frmDesign::fraDAncOpt,
     .caption = "최소축력", .width = 600, .help = " E/A 1개당 축력의 최소한계치 (t/ea), Default = 33",
     .number = &AnchorRec::minAxialForce, .fallback = "33", .chain = 1},
    {.box = &frmDesign::txtDAncSf, .name = "txtDAncSf", .frame = &frmDesign::fraDAncOpt, .newRow = 360,
     .caption = "안전율", .width = 600, .help = " E/A의 정착장 계산을 위한 안전율, Default = 1.5",
     .number = &AnchorRec::safetyFactor, .fallback = "1.5", .chain = 1},
    {.box = &frmDesign::txtDAncFreeMargin, .name = "txtDAncFreeMargin",
     .help = " 여유장 입력 (m)\n   자유장 결정방법 중 첫번째(자유장+여유장) 경우만 입력한다.",
     .number = &AnchorRec::freeMargin, .chain = 2},
    {.box = &frmDesign::txtDAncSet, .name = "txtDAncSet",
     .help = " Pre-Stress 감소중 정착장치에 의한 감소응력에서 Set량 (ΔL, cm)\n   Δσp = Ep x (ΔL / L)",
     .number = &AnchorRec::setLoss, .fallback = "0.5", .chain = 2},
};

using SegmentRec = DesignWallSegmentRecord;
const EntryBox<SegmentRec> kSegmentBoxes[] = {
    {.box = &frmDesign::txtDVwTopDepth, .name = "txtDVwTopDepth", .frame = &frmDesign::fraDVwInput,
     .caption = "상단심도", .help = " 같은 부재와 규격을 갖는 수직벽의 상단 심도 (m)",
     .number = &SegmentRec::topDepth, .listColumn = 1},
    {.box = &frmDesign::txtDVwDepth, .name = "txtDVwDepth", .frame = &frmDesign::fraDVwInput,
     .caption = "하단심도", .help = " 같은 부재와 규격을 갖는 수직벽의 하단 심도 (m)",
     .number = &SegmentRec::bottomDepth, .listColumn = 2},
};

// The option panels of the wall families; the used-member reduction below
// the member combos serves every family but the D-wall.
using HPileRec = HPileOptionRecord;
const EntryBox<HPileRec> kHPileBoxes[] = {
    {.box = &frmDesign::txtDHpSf, .name = "txtDHpSf", .frame = &frmDesign::fraDHpOpt, .caption = "할증율",
     .help = kSteelFactorHelp, .number = &HPileRec::increaseFactor, .fallback = "1.5", .chain = 1},
    {.box = &frmDesign::txtDHpLop, .name = "txtDHpLop", .frame = &frmDesign::fraDHpOpt,
     .caption = "비지지장", .help = " 비지지장 길이 (m)", .number = &HPileRec::unsupportedLength,
     .fallback = "0", .chain = 1},
};

using SheetPileRec = SheetPileOptionRecord;
const EntryBox<SheetPileRec> kSheetPileBoxes[] = {
    {.box = &frmDesign::txtDSpSf, .name = "txtDSpSf", .frame = &frmDesign::fraDSpOpt, .caption = "할증율",
     .width = 600, .help = kSteelFactorHelp, .number = &SheetPileRec::increaseFactor, .fallback = "1.5",
     .chain = 1},
    {.box = &frmDesign::txtDSpaStress, .name = "txtDSpaStress", .frame = &frmDesign::fraDSpOpt,
     .caption = "허용압축응력", .width = 600,
     .help = " 설계 기준에 따른 부재의 허용압축응력 (kg/㎠), Default = 1800",
     .number = &SheetPileRec::allowCompression, .fallback = "1800", .chain = 1},
    {.box = &frmDesign::txtDSpaShear, .name = "txtDSpaShear", .frame = &frmDesign::fraDSpOpt,
     .caption = "허용전단응력", .width = 600,
     .help = " 설계 기준에 따른 부재의 허용전단응력 (kg/㎠), Default = 1000", .number = &SheetPileRec::allowShear,
     .fallback = "1000", .chain = 1},
    {.box = &frmDesign::txtDSpstrRed, .name = "txtDSpstrRed", .frame = &frmDesign::fraDSpOpt,
     .newRow = 375, .caption = "휨응력감소율", .width = 600,
     .help = " 휨응력에 대한 응력 감소율 , Default = 1.0\n"
             "   허용압축응력 = 할증율 x 허용응력(설계기준) x 응력감소율 ",
     .number = &SheetPileRec::bendingReduction, .fallback = "1", .chain = 1},
    {.box = &frmDesign::txtDSpshRed, .name = "txtDSpshRed", .frame = &frmDesign::fraDSpOpt,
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
const EntryBox<CipRec> kCipBoxes[] = {
    {.box = &frmDesign::txtDCIPSf, .name = "txtDCIPSf", .frame = &frmDesign::fraDCIPOpt,
     .caption = "할증율", .width = 500, .help = " 허용 응력에 대한 할증율, Default = 1.5",
     .number = &CipRec::increaseFactor, .fallback = "1.5", .chain = 1},
    {.box = &frmDesign::txtDCIPSick, .name = "txtDCIPSick", .frame = &frmDesign::fraDCIPOpt,
     .caption = "콘크리트강도", .width = 600, .help = " 콘크리트의 설계기준 강도 (σck, kg/㎠), Default = 180",
     .number = &CipRec::concreteStrength, .fallback = "180", .chain = 1},
    {.box = &frmDesign::txtDCIPSisa, .name = "txtDCIPSisa", .frame = &frmDesign::fraDCIPOpt,
     .caption = "철근허용인장응력", .width = 600,
     .help = " 철근의 허용휨 인장응력 (σsa, kg/㎠), Default = 1500", .number = &CipRec::rebarAllowTension,
     .fallback = "1500", .chain = 1},
    {.box = &frmDesign::txtDCIPCDia, .name = "txtDCIPCDia", .frame = &frmDesign::fraDCIPOpt,
     .caption = "철근재원", .width = 600,
     .help = " CIP에 들어가는 철근재원 , Default = D19\n   표기 예 : D19 or 19", .text = &CipRec::rebarSpec,
     .fallback = "D19", .chain = 1},
    {.box = &frmDesign::txtDCIPMinD, .name = "txtDCIPMinD", .frame = &frmDesign::fraDCIPOpt,
     .newRow = 330, .caption = "최소철근개수", .width = 500, .help = " 최소 철근 개수 (EA), Default = 4",
     .number = &CipRec::minRebarCount, .fallback = "4", .chain = 1},
    {.box = &frmDesign::txtDCIPshDia, .name = "txtDCIPshDia", .frame = &frmDesign::fraDCIPOpt,
     .caption = "전단철근재원", .width = 600,
     .help = " CIP에 들어가는 전단철근재원 , Default = D19\n   표기 예 : D19 or 19" KADON_SHEAR_REBAR_NOTE,
     .text = &CipRec::shearRebarSpec, .fallback = "D19", .chain = 1},
    {.box = &frmDesign::txtDCIPshSpace, .name = "txtDCIPshSpace", .frame = &frmDesign::fraDCIPOpt,
     .caption = "전단철근간격", .width = 600, .help = " 전단철근의 간격 (m)" KADON_SHEAR_REBAR_NOTE,
     .number = &CipRec::shearRebarSpacing, .fallback = "0", .chain = 1},
};
#undef KADON_SHEAR_REBAR_NOTE

using ScwRec = ScwOptionRecord;
const EntryBox<ScwRec> kScwBoxes[] = {
    {.box = &frmDesign::txtDSCWSf, .name = "txtDSCWSf", .frame = &frmDesign::fraDSCWOpt,
     .caption = "할증율", .width = 600, .help = " 일축압축강도에 곱해지는 할증율, Default = 3.0",
     .number = &ScwRec::increaseFactor, .fallback = "3", .chain = 1},
    {.box = &frmDesign::txtDSCWDia, .name = "txtDSCWDia", .frame = &frmDesign::fraDSCWOpt,
     .caption = "SCW직경", .width = 600, .help = " SCW의 직경 (mm), Default = 550", .number = &ScwRec::diameter,
     .fallback = "550", .chain = 1},
    {.box = &frmDesign::txtDSCWHpSf, .name = "txtDSCWHpSf", .frame = &frmDesign::fraDSCWOpt,
     .caption = "HP할증율", .width = 600, .help = " H-Pile 강재의 가시설 할증율, Default = 1.5",
     .number = &ScwRec::hpIncreaseFactor, .fallback = "1.5", .chain = 1},
    {.box = &frmDesign::txtDSCWHpLop, .name = "txtDSCWHpLop", .frame = &frmDesign::fraDSCWOpt,
     .caption = "HP비지지장", .width = 600, .help = " H-Pile 강재의 비지지장 길이 (m)",
     .number = &ScwRec::hpUnsupportedLength, .fallback = "0", .chain = 1},
};

// Placed by hand, each under its label, whose caption follows the design
// method, as do three of the help texts (designhelp).
using DWallRec = DWallOptionRecord;
const EntryBox<DWallRec> kDWallBoxes[] = {
    {.box = &frmDesign::txtDDwStSf, .name = "txtDDwStSf", .number = &DWallRec::temporaryFactor,
     .fallback = "1.25", .chain = 1},
    {.box = &frmDesign::txtDDwLtSf, .name = "txtDDwLtSf", .number = &DWallRec::permanentFactor, .fallback = "1",
     .chain = 1},
    {.box = &frmDesign::txtDDwSick, .name = "txtDDwSick",
     .help = " 콘크리트의 설계기준 강도 (σck, kg/㎠), Default = 280", .number = &DWallRec::concreteStrength,
     .fallback = "280", .chain = 1},
    {.box = &frmDesign::txtDDwSisa, .name = "txtDDwSisa", .number = &DWallRec::rebarStrength,
     .fallback = "1800", .chain = 1},
};

// A wall family's option table with its panel's boxes.
template <typename F>
void WithFamilyBoxes(const std::string& family, F f) {
  if (family == "HP") f(HPileOption, kHPileBoxes);
  else if (family == "SP") f(SheetPileOption, kSheetPileBoxes);
  else if (family == "CI") f(CipOption, kCipBoxes);
  else if (family == "SC") f(ScwOption, kScwBoxes);
  else if (family == "DW") f(DWallOption, kDWallBoxes);
}

// Every page's table in one call of `f`, in the order of the Enter chains.
template <typename F>
void ForEveryTable(F f) {
  f(kSegmentBoxes);
  f(kHPileBoxes);
  f(kSheetPileBoxes);
  f(kCipBoxes);
  f(kScwBoxes);
  f(kDWallBoxes);
  f(kStrutBoxes);
  f(kWaleBoxes);
  f(kTimberBoxes);
  f(kAnchorBoxes);
}

// The boxes of a frame that the table places, above the member combos or
// below them.
void PlaceBoxes(frmDesign& w, Flow& f, const auto& boxes, QGroupBox* frmDesign::*frame,
                bool belowCombos = false) {
  for (const auto& b : boxes) {
    if (b.frame != frame || b.belowCombos != belowCombos) continue;
    if (b.newRow > 0) f.NewRow(b.newRow);
    w.*b.box = f.Box(b.name, b.caption, b.width);
  }
}

std::vector<QLineEdit*> BoxesOf(const frmDesign& w, const auto& boxes) {
  std::vector<QLineEdit*> out;
  for (const auto& b : boxes) out.push_back(w.*b.box);
  return out;
}

// The key boxes (shown from the list) or the value boxes of a table.
enum class Part { Keys, Values };

void ClearBoxes(const frmDesign& w, const auto& boxes, Part part) {
  for (const auto& b : boxes) {
    if ((b.listColumn > 0) == (part == Part::Keys)) (w.*b.box)->clear();
  }
}

void ShowKeys(const frmDesign& w, const auto& boxes, QTableWidget* list, int r) {
  for (const auto& b : boxes) {
    if (b.listColumn > 0) (w.*b.box)->setText(CellText(list, r, b.listColumn));
  }
}

template <typename Record, size_t N>
void ShowValues(const frmDesign& w, const EntryBox<Record> (&boxes)[N], const Record& record) {
  for (const EntryBox<Record>& b : boxes) {
    if (b.listColumn > 0) continue;
    if (b.number) (w.*b.box)->setText(Num(record.*b.number));
    if (b.text) (w.*b.box)->setText(Q(record.*b.text));
  }
}

// The boxes into the record, keys and values.
template <typename Record, size_t N>
void ReadBoxes(const frmDesign& w, const EntryBox<Record> (&boxes)[N], Record& record) {
  for (const EntryBox<Record>& b : boxes) {
    if (b.number) record.*b.number = Read(w.*b.box);
    if (b.text) record.*b.text = (w.*b.box)->text().toStdString();
  }
}

// The values a box holds, as a deleted record leaves them: numbers 0, texts
// "0".
template <typename Record, size_t N>
void ResetValues(const EntryBox<Record> (&boxes)[N], Record& record) {
  for (const EntryBox<Record>& b : boxes) {
    if (b.number) record.*b.number = 0;
    if (b.text) record.*b.text = '0';
  }
}

// The defaults into the empty boxes; a text box also over "0", the text of
// a reset record.
void FillDefaults(const frmDesign& w, const auto& boxes) {
  for (const auto& b : boxes) {
    if (!b.fallback) continue;
    QLineEdit* box = w.*b.box;
    if (box->text().isEmpty()) box->setText(QString::fromUtf8(b.fallback));
    if (b.text && box->text() == "0") box->setText(QString::fromUtf8(b.fallback));
  }
}


// The controls that the Tab key visits under a container, in reading order:
// rows top to bottom, left to right within a row, a frame read as a whole
// where it stands, and the pages of a tab control one after the other. The
// widgets are placed in absolute positions, so the creation order is no guide.
void CollectReadingOrder(QWidget* container, std::vector<QWidget*>& out) {
  std::vector<QWidget*> children;
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !w->isWindow()) children.push_back(w);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](QWidget* a, QWidget* b) { return a->geometry().top() < b->geometry().top(); });
  // Boxes and combos of one row differ by a pixel or two; a row is a band.
  constexpr int kRowBand = 8;
  for (size_t first = 0; first < children.size();) {
    size_t end = first + 1;
    const int top = children[first]->geometry().top();
    while (end < children.size() && children[end]->geometry().top() - top < kRowBand) ++end;
    std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(first),
                     children.begin() + static_cast<std::ptrdiff_t>(end),
                     [](QWidget* a, QWidget* b) { return a->geometry().left() < b->geometry().left(); });
    first = end;
  }
  for (QWidget* w : children) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      out.push_back(tabs);
      for (int i = 0; i < tabs->count(); ++i) CollectReadingOrder(tabs->widget(i), out);
    } else if ((w->focusPolicy() & Qt::TabFocus) != 0) {
      out.push_back(w);
    } else {
      CollectReadingOrder(w, out);
    }
  }
}

}  // namespace


// ---------------------------------------------------------------------------
// Loading, opening and leaving

frmDesign* frmDesign::Instance() { return theWindow.data(); }

frmDesign* frmDesign::OpenFromMenu(QWidget* mainWindow) {
  if (theWindow && theWindow->isVisible()) {
    // Re-choosing the menu keeps what was entered since the opening.
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow.data();
  }
  if (!theWindow) theWindow = new frmDesign(mainWindow);  // the load places it
  theWindow->Rebuild();
  theWindow->show();
  return theWindow.data();
}

frmDesign::frmDesign(QWidget* mainWindow)
    : QWidget(nullptr), Fields(DesignHelpTable()), mainWindow_(mainWindow) {
  setObjectName("frmDesign");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
  setWindowTitle(QString::fromUtf8("Design 입력"));
  setFixedSize(Px(9465), Px(7530));
  BuildForm();
  DescribePages();
  ConnectHandlers();
  ConnectFieldBehaviour();
  // Placement at the load: centred on the main window's 12000 × 9000 twips.
  if (mainWindow_) {
    const QPoint corner = mainWindow_->pos();
    move(corner.x() + qRound((12000 - 9465) / 2.0 / 15.0), corner.y() + Px((9000 - 7530) / 2.0));
  }
}

frmDesign::~frmDesign() = default;

void frmDesign::closeEvent(QCloseEvent* event) {
  // The title bar's close writes nothing and unloads the window.
  event->accept();
}

void frmDesign::CloseWithoutSaving() { close(); }

void frmDesign::Rebuild() {
  openedFile_ = RecentFiles[1];
  kadon::DeleteDesignData();
  DeleteModelData();
  DeleteStepData();
  openedStamp_ = StampOf(openedFile_);
  ReadFromDat(openedFile_);
  IdentifyWallMembers();
  if (DesignSectionFlags.designBlock != 0) DSearchiType();
  AcceptModelDat();
  DefaultData();
  DesignAddCombo();
  FillLists();
  cmbDAncSoilNo->clear();
  tabFirst = true;
  tabDesign->setCurrentIndex(0);
  tabFirst = false;
  DSelectedView(ViewDVwall);
  linesAtOpen_ = DatFileLines();
}

bool frmDesign::HasUnsavedEdits() const {
  return isVisible() && DatFileLines() != linesAtOpen_;
}

bool frmDesign::AskToLeave() {
  if (!isVisible()) return true;
  // A window that holds nothing of its own lets go without a word, and
  // writes nothing (not the design data it derived on opening).
  if (!HasUnsavedEdits()) {
    CloseWithoutSaving();
    return true;
  }
  // As at the program's end: "yes" writes and leaves, "no" leaves without
  // writing, "cancel" keeps the window and its entries.
  const MsgAnswer answer = Ui().MessageBox(
      "Design 입력 창이 열려 있습니다 (" + openedFile_ + ")." + CRLF +
          "저장하지 않은 수정이 있습니다. Design 데이터를 저장하고 창을 나가겠습니까 ?",
      MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Question, 0}, "KADON Program");
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) {
    CloseWithoutSaving();
    return true;
  }
  cmdDesignSave_Click(1);
  return !isVisible();
}

void frmDesign::cmdDesignSave_Click(int index) {
  if (index != 1) return;
  // A hidden window has let go of the file: its tables may be older than
  // the file now, and writing them would undo another page's save.
  if (!isVisible()) return;
  // The whole file is written from what the window read: a save of another
  // page since would be undone unless the user says so.
  if (!MayReplaceSince(openedFile_, openedStamp_)) return;
  Ui().SetWaitCursor(true);
  PrepareStrutsForSave();
  // A failed write has told its reason; the window stays so nothing is lost.
  // A segment of no family leaves the file's design block as it was: the
  // window then stays with its entries.
  const bool designWritten = FirstSegmentWithoutBlock() == 0;
  const bool written = DSaveToDat(openedFile_);
  // The window that stays now holds what it wrote: its next save is no
  // replacement of another page's.
  if (written) openedStamp_ = StampOf(openedFile_);
  if (written && designWritten) hide();
  Ui().SetWaitCursor(false);
}

void frmDesign::DSearchiType() { SearchDesignMembers(); }

void frmDesign::AcceptModelDat() { DeriveDesignFromModel(); }

void frmDesign::DefaultData() {
  kadon::DefaultData();
  for (int k = 1; k <= RecordCounts.cipOptions && k <= kWallOptionCapacity; ++k) {
    txtDCIPshSpace->setText(Num(CipOption[static_cast<size_t>(k)].shearRebarSpacing));
  }
}

void frmDesign::FillLists() {
  for (const DesignPage& page : pages_) {
    SetColumns(page.list, page.columns);
    for (int i = 1; i <= *page.count && i <= page.capacity; ++i) AddRow(page.list, page.recordCells(i));
  }
}

// ---------------------------------------------------------------------------
// Member kinds and sizes

void frmDesign::SetEntry(QComboBox* combo, int entry) {
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(entry >= 0 && entry < combo->count() ? entry : -1);
}

void frmDesign::FillSizeCombo(QComboBox* sizes, int kindTable, int kind) {
  const QSignalBlocker block(sizes);
  sizes->clear();
  sizes->addItem(QString::fromUtf8(kUserDefined));
  if (const MemberLibraryKind* k = LibraryKind(kindTable, kind)) {
    for (int s = 1; s <= kMaxSizesPerKind && s <= k->SizeCount; ++s) {
      const std::string& name = k->Sizes[static_cast<size_t>(s)].SizeName;
      if (name.empty()) break;
      sizes->addItem(Q(name));
    }
  }
}

void frmDesign::DesignAddCombo() {
  comboReady = false;
  struct Pair {
    QComboBox* kinds;
    QComboBox* sizes;
    int table;
    int kindIndex;
    int sizeIndex;
  };
  const RecordCountTable& c = RecordCounts;
  const Pair pairs[] = {
      {cmbDVwFrame, cmbDVwSize, 0, c.designWalls > 0 ? DesignWallSegment[1].kindIndex : 0,
       c.designWalls > 0 ? DesignWallSegment[1].sizeIndex : 0},
      {cmbDStrutFrame, cmbDStrutSize, 1, c.designStruts > 0 ? DesignStrut[1].kindIndex : 0,
       c.designStruts > 0 ? DesignStrut[1].sizeIndex : 0},
      {cmbDWaleFrame, cmbDWaleSize, 2, c.designWales > 0 ? DesignWale[1].kindIndex : 0,
       c.designWales > 0 ? DesignWale[1].sizeIndex : 0},
      {cmbDAncFrame, cmbDAncSize, 3, c.designAnchors > 0 ? DesignAnchor[1].kindIndex : 0,
       c.designAnchors > 0 ? DesignAnchor[1].sizeIndex : 0}};
  for (const Pair& p : pairs) {
    {
      const QSignalBlocker block(p.kinds);
      p.kinds->clear();
      p.kinds->addItem(QString::fromUtf8(kUserDefined));
      for (int k = 1; k <= KindCount(p.table); ++k) {
        const std::string& name = LibraryKind(p.table, k)->KindName;
        if (name.empty()) break;
        p.kinds->addItem(Q(name));
      }
    }
    SetEntry(p.kinds, p.kindIndex);
    // The kind's Click runs here and does nothing: the combos are not armed.
    FillSizeCombo(p.sizes, p.table, p.kinds->currentIndex());
    SetEntry(p.sizes, p.sizeIndex);
  }
  cmbDVwFrame_Click();
  cmbDStrutFrame_Click();
  cmbDWaleFrame_Click();
  cmbDAncFrame_Click();
}

void frmDesign::MemberKindChosen(QComboBox* kinds, QComboBox* sizes, int kindTable,
                                 const char* defaults) {
  if (!comboReady) return;
  const int kind = kinds->currentIndex();
  if (kind <= 0) {
    sizes->setEnabled(false);
    return;
  }
  sizes->setEnabled(true);
  FillSizeCombo(sizes, kindTable, kind);
  SetEntry(sizes, 1);
  DefaultDataTxt(defaults);
}

void frmDesign::DefaultDataTxt(const QString& code) {
  if (code == "DVW") {
    // Letter case counts here: a kind "hp..." gets no defaults.
    const std::string letters = cmbDVwFrame->currentText().left(2).toStdString();
    bool family = false;
    for (const char* f : {"HP", "SP", "CI", "SC", "DW"}) family = family || letters == f;
    if (!family) return;
    WithFamilyBoxes(letters, [this](auto&, const auto& boxes) { FillDefaults(*this, boxes); });
    FillIfEmpty(txtDVwallUsed, "1");
  } else if (code == "DST") {
    FillDefaults(*this, kStrutBoxes);
  } else if (code == "DWA") {
    FillDefaults(*this, kWaleBoxes);
    // After a change of the wale kind the simple beam is always chosen.
    if (!optDWaleHalfFix->isChecked()) optDWaleHalfFix->setChecked(true);
  } else if (code == "TIM") {
    FillDefaults(*this, kTimberBoxes);
  } else if (code == "DAN") {
    FillDefaults(*this, kAnchorBoxes);
  }
}

// ---------------------------------------------------------------------------
// Pages and rows

const DesignPage& frmDesign::PageOfTab(int tab) const {
  return pages_[static_cast<size_t>(tab >= 0 && tab < 4 ? tab : 4)];
}

const DesignPage* frmDesign::PageOfList(const QTableWidget* list) const {
  const QString name = list->objectName().toUpper();
  for (const DesignPage& page : pages_) {
    if (page.list->objectName().toUpper() == name) return &page;
  }
  return nullptr;
}

int frmDesign::SelectedRow(QTableWidget* list) {
  if (list->rowCount() == 0) return 0;
  const QList<QTableWidgetItem*> selected = list->selectedItems();
  if (!selected.isEmpty()) return selected.first()->row() + 1;
  list->selectRow(0);
  return 1;
}

void frmDesign::tabDesign_Click() {
  if (tabFirst) return;
  QTableWidget* list = PageOfTab(tabDesign->currentIndex()).list;
  if (list->rowCount() > 0) list->selectRow(0);
  DSelectedView(list);
  list->setFocus();
  ResetEmptyTab();
}

void frmDesign::ResetEmptyTab() {
  const int tab = tabDesign->currentIndex();
  if (tab < 0 || tab > 4 || *PageOfTab(tab).count > 0) return;
  cmdDesignAdjust->setEnabled(false);
  cmdDesignInsert->setEnabled(true);
  cmdDesignDelete->setEnabled(false);
  for (QLineEdit* box : PageOfTab(tab).clearedWhenEmpty) box->clear();
}

void frmDesign::ViewDVwall_ItemClick() { DSelectedView(ViewDVwall); }
void frmDesign::ViewDStrut_ItemClick() { DSelectedView(ViewDStrut); }
void frmDesign::ViewDWale_ItemClick() { DSelectedView(ViewDWale); }
void frmDesign::ViewDTimber_ItemClick() { DSelectedView(ViewDTimber); }
void frmDesign::ViewDAnchor_ItemClick() { DSelectedView(ViewDAnchor); }

void frmDesign::SetButtons(bool rowShown) {
  cmdDesignAdjust->setEnabled(rowShown);
  cmdDesignDelete->setEnabled(rowShown);
}

void frmDesign::DSelectedView(QTableWidget* lstview) {
  if (!lstview) return;
  const DesignPage* page = PageOfList(lstview);
  if (!page) return;
  comboReady = true;
  (this->*page->show)();
}

// ---------------------------------------------------------------------------
// The form

void frmDesign::BuildForm() {
  QGroupBox* outer = Frame(this, "fraDesignOuter", "", 0, 0, 9435, 7470);
  tabDesign = new QTabWidget(outer);
  tabDesign->setObjectName("tabDesign");
  tabDesign->setGeometry(Tw(75, 180, 9255, 5790));
  const char* const captions[] = {"수직벽(1)", "스트러트(2)", "띠장(3)", "토류판(4)", "앵커(5)"};
  QWidget* pages[5];
  for (int i = 0; i < 5; ++i) {
    pages[i] = new QWidget;
    pages[i]->setObjectName(QString("tabDesignPage%1").arg(i));
    tabDesign->addTab(pages[i], QString::fromUtf8(captions[i]));
  }
  BuildWallPage(pages[0]);
  BuildStrutPage(pages[1]);
  BuildWalePage(pages[2]);
  BuildTimberPage(pages[3]);
  BuildAnchorPage(pages[4]);

  QGroupBox* bottom = Frame(outer, "fraDesignBottom", "", 75, 5970, 9255, 1470);
  auto button = [bottom](const char* name, const char* caption, double left, double width) {
    auto* b = new QPushButton(QString::fromUtf8(caption), bottom);
    b->setObjectName(name);
    b->setGeometry(Tw(left, 195, width, 345));
    return b;
  };
  cmdDesignAdjust = button("cmdDesignAdjust", "수정(&C)", 780, 1170);
  cmdDesignInsert = button("cmdDesignInsert", "삽입(&I)", 2205, 1170);
  cmdDesignDelete = button("cmdDesignDelete", "삭제(&D)", 3600, 1170);
  cmdDesignSave = button("cmdDesignSave_1", "나가기(&S)", 7440, 1365);
  // The caption stands upright beside the help box, a syllable a line: a
  // word-wrapped label keeps a Hangul word whole and showed only its first.
  lblHelp = new QLabel(QStringLiteral("도\n움\n말"), bottom);
  lblHelp->setObjectName("lblHelp");
  lblHelp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblHelp->setGeometry(Tw(465, 630, 285, 720));
  txtDesignHelp = new QPlainTextEdit(bottom);
  txtDesignHelp->setObjectName("txtDesignHelp");
  txtDesignHelp->setReadOnly(true);
  txtDesignHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetBase(txtDesignHelp, Qt::white);
  txtDesignHelp->setGeometry(Tw(780, 630, 8040, 720));

  mnuDPopup = new QMenu(QString::fromUtf8("팝업"), this);
  mnuDPopup->setObjectName("mnuDPopup");
  mnuDCopy = mnuDPopup->addAction(QString::fromUtf8("한줄복사"));
  mnuDCopy->setObjectName("mnuDCopy");
  mnuDCopy->setShortcut(QKeySequence("Ctrl+C"));
  mnuDDelete = mnuDPopup->addAction(QString::fromUtf8("한줄삭제"));
  mnuDDelete->setObjectName("mnuDDelete");
  mnuDDelete->setShortcut(QKeySequence("Ctrl+D"));

  std::vector<QWidget*> order;
  CollectReadingOrder(this, order);
  for (size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

void frmDesign::ConnectHandlers() {
  connect(cmdDesignSave, &QPushButton::clicked, this, [this] { cmdDesignSave_Click(1); });
  connect(tabDesign, &QTabWidget::currentChanged, this, &frmDesign::tabDesign_Click);
  connect(cmbDVwFrame, &QComboBox::activated, this, &frmDesign::cmbDVwFrame_Click);
  connect(cmbDStrutFrame, &QComboBox::activated, this, &frmDesign::cmbDStrutFrame_Click);
  connect(cmbDWaleFrame, &QComboBox::activated, this, &frmDesign::cmbDWaleFrame_Click);
  connect(cmbDAncFrame, &QComboBox::activated, this, &frmDesign::cmbDAncFrame_Click);
  connect(cmbDVwSize, &QComboBox::activated, this, &frmDesign::cmbDVwSize_Click);
  connect(cmbDAncSoilNo, &QComboBox::activated, this, &frmDesign::cmbDAncSoilNo_Click);
  connect(chk09, &QCheckBox::clicked, this, &frmDesign::chk09_Click);
  connect(optAllow, &QRadioButton::clicked, this, &frmDesign::optAllow_Click);
  connect(optStrength, &QRadioButton::clicked, this, &frmDesign::optStrength_Click);
  connect(optDAncNoSf, &QRadioButton::clicked, this, &frmDesign::optDAncNoSf_Click);
  connect(optDAncSf, &QRadioButton::clicked, this, &frmDesign::optDAncSf_Click);
  // Typing changes every anchor at once; the program's own changes call
  // the handler where they set the box.
  connect(txtDAnctau, &QLineEdit::textEdited, this, &frmDesign::txtDAnctau_Change);
  connect(cmdDesignInsert, &QPushButton::clicked, this, &frmDesign::cmdDesignInsert_Click);
  connect(cmdDesignAdjust, &QPushButton::clicked, this, &frmDesign::cmdDesignAdjust_Click);
  connect(cmdDesignDelete, &QPushButton::clicked, this, &frmDesign::cmdDesignDelete_Click);
  connect(mnuDCopy, &QAction::triggered, this, &frmDesign::mnuDCopy_Click);
  connect(mnuDDelete, &QAction::triggered, this, &frmDesign::mnuDDelete_Click);
  for (QTableWidget* list : {ViewDVwall, ViewDStrut, ViewDWale, ViewDTimber, ViewDAnchor}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  connect(ViewDVwall, &QTableWidget::cellClicked, this, &frmDesign::ViewDVwall_ItemClick);
  connect(ViewDStrut, &QTableWidget::cellClicked, this, &frmDesign::ViewDStrut_ItemClick);
  connect(ViewDWale, &QTableWidget::cellClicked, this, &frmDesign::ViewDWale_ItemClick);
  connect(ViewDTimber, &QTableWidget::cellClicked, this, &frmDesign::ViewDTimber_ItemClick);
  connect(ViewDAnchor, &QTableWidget::cellClicked, this, &frmDesign::ViewDAnchor_ItemClick);
}

// ---------------------------------------------------------------------------
// Row commands

void frmDesign::DescribePages() {
  pages_.assign(5, DesignPage{});
  DescribeWallPage(pages_[0]);
  DescribeStrutPage(pages_[1]);
  DescribeWalePage(pages_[2]);
  DescribeTimberPage(pages_[3]);
  DescribeAnchorPage(pages_[4]);
}

int frmDesign::CurrentRowNumber(QTableWidget* list) {
  const int row = SelectedRow(list);
  if (row == 0 || list == ViewDVwall) return row;
  // The other pages take the number in the first column.
  const int shown = static_cast<int>(LeadingNumber(CellText(list, row, 0).toStdString()));
  return shown >= 1 && shown <= list->rowCount() ? shown : row;
}

void frmDesign::cmdDesignInsert_Click() {
  const int tab = tabDesign->currentIndex();
  if (tab < 0 || tab > 4) return;
  const DesignPage& page = PageOfTab(tab);
  QTableWidget* list = page.list;
  const int n = *page.count;
  int p = 0;
  if (n <= 0) {
    if (page.depthBox->text().isEmpty()) {
      Refuse(page.noDepth, "입력오류");
      return;
    }
    p = 1;
  } else {
    const float d = Read(page.depthBox);
    p = n + 1;
    for (int k = 1; k <= n; ++k) {
      if (d < page.orderingDepth(k)) {
        p = k;
        break;
      }
      if (d == page.orderingDepth(k)) {
        Refuse("삽입할 수 없습니다.", "입력오류");
        return;
      }
    }
  }
  if (n >= page.capacity) {
    Refuse(page.full, "오류");
    return;
  }
  const std::string family = page.families ? KindFamilyOf(S(cmbDVwFrame->currentText().trimmed())) : "";
  const int16_t* familyCount = FamilyCount(family);
  if (familyCount && *familyCount >= kWallOptionCapacity) {
    Refuse(FamilyFull(family), "오류");
    return;
  }

  const int count = n + 1;
  *page.count = static_cast<int16_t>(count);
  page.open(p, count);
  // The list row goes at the record's place.
  list->insertRow(p - 1);
  if (page.families) SetNeighbourDepths(list, p, count);
  page.setNumber(p, static_cast<int16_t>(p));
  page.store(p);
  const QStringList cells = page.newRowShowsRecord ? page.recordCells(p) : QStringList{""} + page.entryCells();
  if (page.families) InsertFamilyRecord(family, p);
  for (int col = 0; col < cells.size(); ++col) list->setItem(p - 1, col, new QTableWidgetItem(cells[col]));
  // Plain numbers in the depth column and rows numbered from the top.
  for (int r = 0; r < list->rowCount(); ++r) {
    if (QTableWidgetItem* item = list->item(r, 1)) item->setText(DoubleText(item->text()));
    if (QTableWidgetItem* item = list->item(r, 0)) {
      item->setText(QString::number(r + 1));
    } else {
      list->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    }
  }
  list->clearSelection();
  list->selectRow(p - 1);
  DSelectedView(list);
  list->setFocus();
}

void frmDesign::cmdDesignAdjust_Click() {
  const DesignPage& page = PageOfTab(tabDesign->currentIndex());
  QTableWidget* list = page.list;
  if (list->rowCount() == 0) {
    Refuse("수정할 사항이 없습니다.", "수정오류");
    return;
  }
  const int r = CurrentRowNumber(list);
  const std::string family = page.families ? SegmentFamily(DesignWallSegment[static_cast<size_t>(r)]) : "";
  if (page.canStore && !page.canStore(r)) return;
  page.store(r);
  QStringList cells = page.entryCells();
  // A segment of no library kind keeps its size: the list shows it.
  if (page.families && Entry(cmbDVwFrame) == 0 && cells.size() >= 4) {
    cells[3] = Q(DesignWallSegment[static_cast<size_t>(r)].sizeName);
  }
  for (int col = 0; col < cells.size(); ++col) {
    if (QTableWidgetItem* item = list->item(r - 1, col + 1)) {
      item->setText(cells[col]);
    } else {
      list->setItem(r - 1, col + 1, new QTableWidgetItem(cells[col]));
    }
  }
  list->viewport()->update();
  if (page.families) FollowFamilyChange(r, family);
}

void frmDesign::cmdDesignDelete_Click() {
  const DesignPage& page = PageOfTab(tabDesign->currentIndex());
  QTableWidget* list = page.list;
  const int n = list->rowCount();
  if (n == 0) return;
  const int s = SelectedRow(list);
  const std::string family = page.families ? SegmentFamily(DesignWallSegment[static_cast<size_t>(s)]) : "";
  // Rows and records behind the deleted one move up.
  for (int k = s; k < n; ++k) {
    for (int col = 1; col < list->columnCount(); ++col) {
      if (QTableWidgetItem* item = list->item(k - 1, col)) item->setText(CellText(list, k + 1, col));
    }
  }
  page.close(s, n);
  const int removedFrom = page.families ? RemoveFamilyRecord(family, s) : 0;
  --*page.count;
  list->removeRow(n - 1);
  list->clearSelection();
  if (s <= n - 1) {
    list->selectRow(s - 1);
  } else if (list->rowCount() > 0) {
    list->selectRow(s - 2);
  }
  // The old family's removed position belongs to the family of row s.
  deletedFamily_ = family;
  ClearRecordAfterLast(list, removedFrom);
  DSelectedView(list);
}

void frmDesign::ClearRecordAfterLast(QTableWidget* list, int optionIndex) {
  const DesignPage* page = PageOfList(list);
  const int m = list->rowCount() + 1;
  if (!page || m > page->capacity) return;
  page->clearAfterLast(m);
  if (page->families) ClearFamilyRecord(optionIndex);
}

void frmDesign::mnuDDelete_Click() { cmdDesignDelete_Click(); }

void frmDesign::mnuDCopy_Click() {
  const DesignPage& page = PageOfTab(tabDesign->currentIndex());
  if (page.list->rowCount() == 0) return;
  const int16_t row = static_cast<int16_t>(SelectedRow(page.list));
  TableRowList rows(*page.list);
  page.copy(rows, row);
}

void frmDesign::ShortCut(QTableWidget* lstview, int KeyCode, int Shift) {
  if (!lstview || lstview->rowCount() == 0) return;
  if (KeyCode == kVkDelete) {
    cmdDesignDelete_Click();
  } else if (KeyCode == kVkC && Shift == kCtrlMask) {
    mnuDCopy_Click();
  } else if (KeyCode == kVkD && Shift == kCtrlMask) {
    mnuDDelete_Click();
  }
}

void frmDesign::DPopup(QTableWidget* lstview, int Button, const QPoint& globalPos) {
  if (!lstview || Button != 2 || lstview->rowCount() == 0) return;
  mnuDPopup->popup(globalPos);
}

void frmDesign::ConnectFieldBehaviour() {
  Fields.SetHelpBox(txtDesignHelp);
  auto* behaviour = new FieldBehaviour(Fields, Navigator, this);
  // The help texts of the tables' boxes, and each chain, its last box
  // leading to the modify button; Up stays.
  std::vector<std::vector<QWidget*>> chains;
  ForEveryTable([&](const auto& boxes) {
    int last = 0;
    for (const auto& b : boxes) {
      if (b.help) {
        Fields.SetHelpText(QString::fromLatin1(b.name),
                           QString::fromUtf8(b.help).replace('\n', QStringLiteral("\r\n")));
      }
      last = std::max(last, b.chain);
    }
    for (int c = 1; c <= last; ++c) {
      chains.emplace_back();
      for (const auto& b : boxes) {
        if (b.chain == c) chains.back().push_back(this->*b.box);
      }
    }
  });
  for (const auto& chain : chains) {
    for (size_t k = 0; k < chain.size(); ++k) {
      QWidget* next = k + 1 < chain.size() ? chain[k + 1] : cmdDesignAdjust;
      behaviour->AddTextBox(chain[k], chain[k], next);
    }
  }
  behaviour->AddTextBox(txtDAncDepth, txtDAncDepth, txtDAnctau);
  // The friction box only types over; it has no chain.
  behaviour->AddTextBox(txtDAnctau, txtDAnctau, txtDAnctau);
  for (QWidget* combo : {static_cast<QWidget*>(cmbDVwFrame), static_cast<QWidget*>(cmbDVwSize),
                         static_cast<QWidget*>(cmbDStrutFrame), static_cast<QWidget*>(cmbDStrutSize),
                         static_cast<QWidget*>(cmbDWaleFrame), static_cast<QWidget*>(cmbDWaleSize),
                         static_cast<QWidget*>(cmbDAncFrame), static_cast<QWidget*>(cmbDAncSize),
                         static_cast<QWidget*>(cmbDAncSoilNo)}) {
    behaviour->AddHelpOnly(combo);
  }
  for (QTableWidget* list : {ViewDVwall, ViewDStrut, ViewDWale, ViewDTimber, ViewDAnchor}) {
    behaviour->AddHelpOnly(list);
  }
  behaviour->AddHelpOnly(tabDesign, tabDesign->tabBar());
  behaviour->AddHelpBox(txtDesignHelp);
  for (QRadioButton* option : {optDAncNoSf, optDAncSf, optDWaleFix, optDWaleHalfFix}) {
    option->installEventFilter(this);
  }
  cmdDesignAdjust->installEventFilter(this);
  // The three D-wall boxes explain the design method chosen when they get
  // the focus.
  auto methodHelp = [this] {
    const bool allow = optAllow->isChecked();
    for (const char* box : {"txtDDwStSf", "txtDDwLtSf", "txtDDwSisa"}) {
      Fields.SetHelpText(QString::fromLatin1(box), DWallHelpText(QString::fromLatin1(box), allow));
    }
  };
  connect(optAllow, &QRadioButton::toggled, this, methodHelp);
  methodHelp();
}

bool frmDesign::eventFilter(QObject* watched, QEvent* event) {
  for (QRadioButton* option : {optDAncNoSf, optDAncSf, optDWaleFix, optDWaleHalfFix}) {
    if (watched != option) continue;
    // Written straight into the help box: the remembered text stays.
    if (event->type() == QEvent::FocusIn) {
      txtDesignHelp->setPlainText(OptionHelpText(option->objectName()));
    } else if (event->type() == QEvent::FocusOut) {
      txtDesignHelp->clear();
    }
    return false;
  }
  if (watched == cmdDesignAdjust && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on the modify button applies the row, as at the end of a chain.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdDesignAdjust->isEnabled()) {
      cmdDesignAdjust->click();
      return true;
    }
    return false;
  }
  for (QTableWidget* list : {ViewDVwall, ViewDStrut, ViewDWale, ViewDTimber, ViewDAnchor}) {
    if (watched == list && event->type() == QEvent::KeyPress) {
      const KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
      const bool ours = IsRowListKey(key);
      ShortCut(list, key.KeyCode, key.Shift);
      list->viewport()->update();
      // The list's own Ctrl+C would copy a cell: the window's keys stop here.
      return ours;
    }
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      DPopup(list, MouseButtonCode(*me), me->globalPosition().toPoint());
      list->viewport()->update();
      return false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kadon
