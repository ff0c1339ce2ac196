// The help texts of the design window's controls outside its pages' box
// tables (which carry their boxes' own), as the help box shows them: a
// first line after one blank, continuation lines after three (or ten).
#include "main/design/designhelp.h"

namespace kadon {
namespace {

QString Lines(std::initializer_list<const char*> lines) { return HelpLines(lines); }

const char* const kKindSecond = "   해당 부재에 따라 부재 규격이 달라진다.";
const char* const kSizeSecond = "   모델 데이터와 같은 규격을 선택하여야 한다.";
const char* const kSizeThird =
    "   (참고) MTL파일(kadon.mtl) 수정에서 부재 규격을 수정, 추가 할 수 있다.";

}  // namespace

// The wording of the three D-wall boxes depends on the design method. Allowable stress gives the
// surcharge rate and allowable tensile strength with a default of 1800. Otherwise the text names
// load factors and tensile strength with a default of 4000.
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
  // Any other box has no method-dependent text and gets an empty string.
  return QString();
}

// Controls that show no help, such as the tab and the list views, still get entries with empty
// text. The three D-wall boxes are entered with their allowable-stress wording.
HelpTable DesignHelpTable() {
  HelpTable t;
  auto add = [&t](const char* name, QString text) {
    t.emplace_back(QString::fromLatin1(name), std::move(text));
  };
  add("tabDesign", QString());
  add("ViewDVwall", QString());
  add("txtDVwallUsed", Lines({kUsedHelp}));
  add("cmbDVwFrame", Lines({" 수직벽의 부재종류", kKindSecond}));
  add("cmbDVwSize", Lines({" 수직벽의 부재규격", kSizeSecond, kSizeThird}));
  add("txtDDwStSf", DWallHelpText("txtDDwStSf", true));
  add("txtDDwLtSf", DWallHelpText("txtDDwLtSf", true));
  add("txtDDwSisa", DWallHelpText("txtDDwSisa", true));
  add("ViewDStrut", QString());
  add("cmbDStrutFrame", Lines({" Strut의 부재종류", kKindSecond}));
  add("cmbDStrutSize", Lines({" Strut의 부재규격", kSizeSecond, kSizeThird}));
  add("ViewDWale", QString());
  add("cmbDWaleFrame", Lines({" Wale의 부재종류", kKindSecond}));
  add("cmbDWaleSize", Lines({" Wale의 부재규격", kSizeSecond, kSizeThird}));
  add("ViewDTimber", QString());
  add("ViewDAnchor", QString());
  add("cmbDAncFrame", Lines({" Anchor의 부재종류", kKindSecond}));
  add("cmbDAncSize", Lines({" Anchor의 부재규격", kSizeSecond, kSizeThird}));
  add("cmbDAncSoilNo", Lines({" 토층 번호", "   모델 데이터(지반물성치)에서 값을 자동으로 받아들인다."}));
  // The empty string gives a blank line between the instruction and the note.
  add("txtDAnctau", Lines({" 정착장 계산시 지반의 마찰 저항", "   각 토층에 따라 값을 입력한다.", "",
                           "   (참고) 앵커 단에 관계없이 한번만 입력하면 모든 앵커에 대하여 같이 "
                           "적용된다."}));
  return t;
}

// Both anchor free-length options share one text. Every other option gets the wale moment text,
// whose first line reads "fixed beam" only for optDWaleFix and "semi-fixed" otherwise.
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
