// The help texts of the design window's fields, as the help box shows them:
// a first line after one blank, continuation lines after three (or ten).
#include "main/design/designhelp.h"

namespace kadon {
namespace {

QString Lines(std::initializer_list<const char*> lines) { return HelpLines(lines); }

const char* const kKindSecond = "   해당 부재에 따라 부재 규격이 달라진다.";
const char* const kSizeSecond = "   모델 데이터와 같은 규격을 선택하여야 한다.";
const char* const kSizeThird =
    "   (참고) MTL파일(kadon.mtl) 수정에서 부재 규격을 수정, 추가 할 수 있다.";
const char* const kSteelFactor = " 강재의 가설시 할증율, Default = 1.5";
const char* const kUsed = " 고재감소율, Default = 1";

}  // namespace

QString DWallHelpText(const QString& box, bool allowableStress) {
  if (box == QLatin1String("txtDDwStSf")) {
    return QString::fromUtf8(allowableStress ? " 가시설의 할증율" : " 가시설의 하중계수");
  }
  if (box == QLatin1String("txtDDwLtSf")) {
    return QString::fromUtf8(allowableStress ? " 영구시의 할증율" : " 영구시의 하중계수");
  }
  if (box == QLatin1String("txtDDwSisa")) {
    return QString::fromUtf8(allowableStress
                                 ? " 철근의 허용인장강도 (σsa, kg/㎠), Default = 1800"
                                 : " 철근의 인장강도 (σsa, kg/㎠), Default = 4000");
  }
  return QString();
}

HelpTable DesignHelpTable() {
  HelpTable t;
  auto add = [&t](const char* name, QString text) {
    t.emplace_back(QString::fromLatin1(name), std::move(text));
  };
  add("tabDesign", QString());
  add("ViewDVwall", QString());
  add("txtDVwTopDepth", Lines({" 같은 부재와 규격을 갖는 수직벽의 상단 심도 (m)"}));
  add("txtDVwDepth", Lines({" 같은 부재와 규격을 갖는 수직벽의 하단 심도 (m)"}));
  add("txtDVwallUsed", Lines({kUsed}));
  add("cmbDVwFrame", Lines({" 수직벽의 부재종류", kKindSecond}));
  add("cmbDVwSize", Lines({" 수직벽의 부재규격", kSizeSecond, kSizeThird}));
  add("txtDHpSf", Lines({kSteelFactor}));
  add("txtDHpLop", Lines({" 비지지장 길이 (m)"}));
  add("txtDSpSf", Lines({kSteelFactor}));
  add("txtDSpaStress", Lines({" 설계 기준에 따른 부재의 허용압축응력 (kg/㎠), Default = 1800"}));
  add("txtDSpaShear", Lines({" 설계 기준에 따른 부재의 허용전단응력 (kg/㎠), Default = 1000"}));
  add("txtDSpstrRed", Lines({" 휨응력에 대한 응력 감소율 , Default = 1.0",
                             "   허용압축응력 = 할증율 x 허용응력(설계기준) x 응력감소율 "}));
  add("txtDSpshRed", Lines({" 전단응력에 대한 응력 감소율 , Default = 1.0",
                            "   허용전단응력 = 할증율 x 허용응력(설계기준) x 응력감소율 "}));
  add("txtDCIPSf", Lines({" 허용 응력에 대한 할증율, Default = 1.5"}));
  add("txtDCIPSick", Lines({" 콘크리트의 설계기준 강도 (σck, kg/㎠), Default = 180"}));
  add("txtDCIPSisa", Lines({" 철근의 허용휨 인장응력 (σsa, kg/㎠), Default = 1500"}));
  add("txtDCIPCDia", Lines({" CIP에 들어가는 철근재원 , Default = D19", "   표기 예 : D19 or 19"}));
  add("txtDCIPMinD", Lines({" 최소 철근 개수 (EA), Default = 4"}));
  add("txtDCIPshDia", Lines({" CIP에 들어가는 전단철근재원 , Default = D19", "   표기 예 : D19 or 19",
                             "   (참고) 전단철근이 필요한 경우에만 입력",
                             "          입력하지 않으면 전단철근에 대한 검토는 수행되지 않는다."}));
  add("txtDCIPshSpace", Lines({" 전단철근의 간격 (m)", "   (참고) 전단철근이 필요한 경우에만 입력",
                               "          입력하지 않으면 전단철근에 대한 검토는 수행되지 않는다."}));
  add("txtDSCWSf", Lines({" 일축압축강도에 곱해지는 할증율, Default = 3.0"}));
  add("txtDSCWDia", Lines({" SCW의 직경 (mm), Default = 550"}));
  add("txtDSCWHpSf", Lines({" H-Pile 강재의 가시설 할증율, Default = 1.5"}));
  add("txtDSCWHpLop", Lines({" H-Pile 강재의 비지지장 길이 (m)"}));
  add("txtDDwStSf", DWallHelpText("txtDDwStSf", true));
  add("txtDDwLtSf", DWallHelpText("txtDDwLtSf", true));
  add("txtDDwSick", Lines({" 콘크리트의 설계기준 강도 (σck, kg/㎠), Default = 280"}));
  add("txtDDwSisa", DWallHelpText("txtDDwSisa", true));
  add("ViewDStrut", QString());
  add("txtDStrutDepth", Lines({" 같은 부재규격을 갖는 Strut 군의 최하단 설치심도 (m)"}));
  add("txtDStrutUsed", Lines({kUsed}));
  add("cmbDStrutFrame", Lines({" Strut의 부재종류", kKindSecond}));
  add("cmbDStrutSize", Lines({" Strut의 부재규격", kSizeSecond, kSizeThird}));
  add("txtDStrutSf", Lines({kSteelFactor}));
  add("txtDStrutw", Lines({" Strut 자중 및 적재하중 (t), Default = 0.5"}));
  add("txtDStrutLength1", Lines({" 강축방향계산을 위한 Postpile 지지간격 (m)"}));
  add("txtDStrutLength2", Lines({" 약축방향계산을 위한 지지간격 (m), L 형강, Channel 등"}));
  add("txtDStrutCsSpace", Lines({" 사보강재 설치 간격 (m)"}));
  add("txtDStrutCsAngle", Lines({" 사보강재 설치 각도 (˚)"}));
  add("txtDStrutCsLength1", Lines({" 사보강재의 강축방향계산을 위한 Postpile 지지간격 (m)"}));
  add("txtDStrutCsLength2", Lines({" 사보강재의 약축방향계산을 위한 지지간격 (m), L 형강, Channel 등"}));
  add("txtDStrutawBolt", Lines({" 볼트의 응력 (kg/㎠), Default = 900"}));
  add("txtDStrutaBolt", Lines({" 볼트의 단면적 (㎠), Default = 3.801"}));
  add("txtDStrutMinBolt", Lines({" 최소 볼트의 개수"}));
  add("ViewDWale", QString());
  add("txtDWaleDepth", Lines({" 같은 부재규격을 갖는 Wale 군의 최하단 설치심도 (m)"}));
  add("txtDWaleUsed", Lines({kUsed}));
  add("cmbDWaleFrame", Lines({" Wale의 부재종류", kKindSecond}));
  add("cmbDWaleSize", Lines({" Wale의 부재규격", kSizeSecond, kSizeThird}));
  add("txtDWaleSf", Lines({kSteelFactor}));
  add("txtDWaleLength", Lines({" 분담 Span 간격 (m)"}));
  add("ViewDTimber", QString());
  add("txtDTimTopDepth", Lines({" H-Pile이 설치되는 구간의 상단 심도 (m)"}));
  add("txtDTimDepth", Lines({" H-Pile이 설치되는 구간의 하단 심도 (m)"}));
  add("txtDTimSiga", Lines({" 목재의 허용휨응력 (σa, kg/㎠), Default = 135"}));
  add("txtDTimTawa", Lines({" 목재의 허용전단응력 (τa, kg/㎠), Default = 10.5"}));
  add("txtDTimHweb", Lines({" H-Pile의 Flange 폭 (m)"}));
  add("txtDTimPreRed", Lines({" Arching 효과를 고려한 토압의 갑소 (10 - 15 %), Default = 15"}));
  add("ViewDAnchor", QString());
  add("txtDAncDepth", Lines({" 각 단의 Anchor의 설치 심도 (m)",
                             "   (참고) Anchor는 같은 부재규격이라도 각 단별로 모두 입력한다."}));
  add("cmbDAncFrame", Lines({" Anchor의 부재종류", kKindSecond}));
  add("cmbDAncSize", Lines({" Anchor의 부재규격", kSizeSecond, kSizeThird}));
  add("cmbDAncSoilNo", Lines({" 토층 번호", "   모델 데이터(지반물성치)에서 값을 자동으로 받아들인다."}));
  add("txtDAnctau", Lines({" 정착장 계산시 지반의 마찰 저항", "   각 토층에 따라 값을 입력한다.", "",
                           "   (참고) 앵커 단에 관계없이 한번만 입력하면 모든 앵커에 대하여 같이 "
                           "적용된다."}));
  add("txtDAncMinFree", Lines({" 자유장의 최소한계치를 입력 (m), Default = 4.0"}));
  add("txtDAncMinAnchor", Lines({" 정착장의 최소한계치를 입력 (m), Default = 4.0"}));
  add("txtDAncdia", Lines({" 앵커의 천공직경 (mm)"}));
  add("txtDAncMinAxial", Lines({" E/A 1개당 축력의 최소한계치 (t/ea), Default = 33"}));
  add("txtDAncSf", Lines({" E/A의 정착장 계산을 위한 안전율, Default = 1.5"}));
  add("txtDAncFreeMargin", Lines({" 여유장 입력 (m)",
                                  "   자유장 결정방법 중 첫번째(자유장+여유장) 경우만 입력한다."}));
  add("txtDAncSet", Lines({" Pre-Stress 감소중 정착장치에 의한 감소응력에서 Set량 (ΔL, cm)",
                           "   Δσp = Ep x (ΔL / L)"}));
  return t;
}

QString OptionHelpText(const QString& option) {
  if (option == QLatin1String("optDAncNoSf") || option == QLatin1String("optDAncSf")) {
    return Lines({" 자유장 결정방법", "   주동영역 + (여유장) : 주동영역만 고려하고 여유장을 두는 경우",
                  "   주동영역 + 0.3H     : 주동영역에 안전율을 고려한 경우"});
  }
  const char* first = option == QLatin1String("optDWaleFix") ? " 모멘트 계산시 고정보로 고려"
                                                              : " 모멘트 계산시 반고정보로 고려";
  return Lines({first, "   단일보의 경우 : Mmax = (W x l^2) / 8, Smax = (W x l) / 2",
                "   연속보의 경우 : Mmax = (W x l^2) / 10, Smax = (6 x W x l) / 10"});
}

}  // namespace kadon
