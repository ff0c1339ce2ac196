// The help texts of the model page's fields, in the order they are compared.
// Declared in main/shell/fieldprocs.h.
#include "main/shell/fieldprocs.h"

#include <initializer_list>

namespace kadon {

// Puts CR LF between lines and none after the last: {"a", "b"} gives "a\r\nb", and an empty list
// gives an empty string. An "" element gives two CR LFs in a row, a blank line in the box.
QString HelpLines(std::initializer_list<const char*> lines) {
  QString text;
  bool first = true;
  for (const char* line : lines) {
    if (!first) text += QStringLiteral("\r\n");
    text += QString::fromUtf8(line);
    first = false;
  }
  return text;
}

namespace {

QString Lines(std::initializer_list<const char*> lines) { return HelpLines(lines); }

// These lines are shared by several fields, so one edit reaches every field that uses them. The
// first two follow the first line of each of the three bottom-of-soil fields.
const char* const kBottomOmitted = "   생략되거나 0이면 상단값으로 대입됨";
const char* const kBottomFromBelow = "   값이 -1 이면 그 하부 토층 상단의 토질에 대한 값으로 대입됨";
// The three size combos show this line after a blank line.
const char* const kLibrary = "   (참고) MTL파일(kadon.mtl) 수정에서 부재 규격을 수정, 추가 할 수 있다.";
const char* const kAutomatic = "   부재규격을 선택하면 자동으로 입력됨";
const char* const kKindLine = "   해당 부재에 따라 부재 규격이 달라진다.";
const char* const kInstallation = "   생략되거나 0이 입력시에는 설치직전 단계에서의 계산된 변위로 대치됨";

// Order matters: ShowFieldHelp takes the first row whose name matches, and SetHelpText replaces
// the first.
HelpTable BuildModelHelpTable() {
  HelpTable t;
  auto add = [&t](const char* name, QString text) {
    // Object names are converted as Latin-1, while the help texts are decoded from UTF-8 by
    // HelpLines.
    t.emplace_back(QString::fromLatin1(name), std::move(text));
  };
  // The tab control: focusing it empties the help.
  add("SSTab1", QString());
  // Project.
  add("txtProj", Lines({" 프로젝트명 (100자 까지)"}));
  add("txtDivision", Lines({" 수직벽의 분할간격, Defalut=0.5m"}));
  add("cmbOutput", Lines({" 해당 항별로 출력함"}));
  // Each further element becomes its own line in the box, and its leading spaces indent it under
  // the first.
  add("txtPointsPlus", Lines({" 뒤에 나오는 깊이(들)를 출력점에 추가함",
                              "   PLUS ALL | 깊이1 [깊이2] [깊이3] ...",
                              "     ALL : 생성된 모든점에 대하여 출력함"}));
  add("txtPointsMinus",
      Lines({" 뒤에 나오는 깊이(들)를 출력점에서 삭제함", "   MINUS 깊이1 [깊이2] [깊이3] ..."}));
  // Soils.
  add("lstSoil", QString());
  add("txtSoilName", Lines({" 토질의 명칭 (30자 이내)"}));
  add("txtGammat", Lines({" 토질의 습윤단위중량 (t/㎥)"}));
  add("txtGammasub", Lines({" 토질의 수중단위중량 (t/㎥)"}));
  add("txtCtop", Lines({" 토질 상단의 전단강도 (t/㎡)"}));
  add("txtPhiTop", Lines({" 토질 상단의 내부마찰각 (˚)"}));
  add("txtKsTop", Lines({" 토질 상단의 횡방향 지반반력계수 (t/㎡), 100 이상"}));
  // The three bottom fields share the same two extra lines, so their help differs only in the
  // first line.
  add("txtCbot", Lines({" 토질 하단의 전단강도 (t/㎡)", kBottomOmitted, kBottomFromBelow}));
  add("txtPhiBot", Lines({" 토질 하단의 내부마찰각 (˚)", kBottomOmitted, kBottomFromBelow}));
  add("txtKsBot", Lines({" 토질 하단의 횡방향 지반반력계수 (t/㎡), 100 이상", kBottomOmitted,
                         kBottomFromBelow}));
  // Soil profile.
  add("ViewDepth", QString());
  add("txtDepth", Lines({" 토층의 심도 (m)"}));
  add("txtActNo", Lines({" 배면측 토질번호"}));
  add("txtPassNo", Lines({" 굴착측 토질번호"}));
  // Vertical wall.
  add("ViewVwall", QString());
  add("txtVWallDepth", Lines({" 수직벽의 하단까지의 깊이 (m)"}));
  add("cmbVwallKinds", Lines({" 수직벽의 부재종류", kKindLine}));
  // The empty element puts a blank line before the library note.
  add("cmbVwallSize",
      Lines({" 수직벽의 부재규격", "   해당 부재규격에 따라 단면적과 단면2차모멘트가 결정된다.",
             "", kLibrary}));
  add("txtVwallArea", Lines({" 수직벽의 1개의 단면적 (㎡)", kAutomatic}));
  add("txtI", Lines({" 수직벽의 1개의 단면 2차 모멘트 (m⁴)", kAutomatic}));
  add("txtE", Lines({" 수직벽 재료의 탄성계수 (㎡)"}));
  add("txtVwallSpace", Lines({" 수직벽의 설치간격 (m), 생략시 1.0 m로 대치"}));
  add("txtPwidth", Lines({" 굴착선 이하부분에서 수직벽 1개당 수동토압 작용폭 (m)",
                          "   Flange 폭의 1 - 3 배, 지하출 설계 기준 참고"}));
  add("txtAwidth", Lines({" 굴착선 이하부분에서 수직벽 1개당 주동토압 작용폭 (m)"}));
  add("txtMyield", Lines({" 수직벽 1개의 항복 모멘트 (t.m)",
                          "   항복모멘트 = σy x Z (σy : 항복강도, Z : 단면계수)"}));
  add("txtVwallIrat",
      Lines({" Dwall에서 단면2차모멘트에 적용시킬 효율 (%)",
             "   입력후 Return키나 Tab키를 누르면 단면2차모멘트에 이 효율이 적용된다."}));
  // Struts.
  add("ViewSt", QString());
  add("txtStDepth", Lines({" Strut의 설치 깊이 (m)"}));
  add("cmbStKinds", Lines({" Strut의 부재종류", kKindLine}));
  add("cmbStSize", Lines({" Strut의 부재규격", "   해당 부재규격에 따라 단면적이 결정된다.", "",
                          kLibrary}));
  add("txtStArea", Lines({" Strut의 1개당 단면적 (㎡)", kAutomatic}));
  add("txtStLen", Lines({" 수평변위가 0인점 까지의 길이 (m), 0이면 10m로 대치"}));
  add("txtStrutSpace", Lines({" Strut의 수평방향 설치 간격 (m), 0이면 1.0m로 대치"}));
  add("txtStPini", Lines({" Strut 1개당 초기응력 (t), 토류벽을 지반쪽으로 밀때 +"}));
  add("txtStLoss", Lines({" 초기응력의 손실율 (%)"}));
  add("txtStDini", Lines({" Strut 설치시의 변위 (mm), 굴착측으로의 변위일때 +"}));
  add("txtStRakerAngle",
      Lines({" Raker설치시 설치각도", "   Strut일 경우 0으로 입력하여 Raker와 구분함"}));
  // Anchors.
  add("ViewAnch", QString());
  add("txtAnchDepth", Lines({" 앵커 설치 깊이 (m)"}));
  add("cmbAnchkinds", Lines({" 앵커의 부재종류", kKindLine}));
  add("cmbAnchSize", Lines({" 앵커의 부재규격", "   해당 부재규격에 따라 단면적이 결정된다.", "",
                            kLibrary}));
  add("txtAnchArea", Lines({" 앵커의 1개소당 총 강선단면적 (㎡)", kAutomatic}));
  add("txtAnchAngle", Lines({" 앵커의 설치각도 (˚)"}));
  add("txtAnchLen", Lines({" 앵커의 자유장 (m), 0이면 10m로 대치"}));
  add("txtAnchSpace", Lines({" 앵커의 수평간격 (m), 0이면 1m로 대치"}));
  add("txtAnchPini", Lines({" 앵커의 초기인장력 (t), 인장력일때 +"}));
  add("txtAnchLoss", Lines({" 앵커의 초기인장력의 손실율 (%)"}));
  add("txtAnchDini",
      Lines({" 앵커의 설치시 변위 (mm), 굴착측으로의 변위일때 +", kInstallation}));
  // Slabs.
  add("ViewSlab", QString());
  add("txtSlabDepth", Lines({" 슬래브 설치 깊이 (m)"}));
  add("txtSlabThick", Lines({" 슬래브 두께 (m)"}));
  add("txtSlabLen", Lines({" 지지점에서부터 변위 0인 지점가지의 거리 (m), 0이면 10m로 대치"}));
  add("txtSlabD", Lines({" 슬래브 설치시의 변위 (mm), 굴착측으로의 변위일때 +", kInstallation}));
  // Inner walls.
  add("ViewWall", QString());
  add("txtWallDtop", Lines({" 벽체 상단까지의 깊이 (m)"}));
  add("txtWallDbot", Lines({" 벽체 하단까지의 깊이 (m)"}));
  add("txtWallThick", Lines({" 벽체의 두께 (m)"}));
  add("txtWallMyield",
      Lines({" 벽체의 소성저항모멘트 (t.m)",
             "   소성저항모멘트 = σy x Z (σy : 항복강도, Z : 단면계수)",
             "   벽체의 소성저항모멘트 값이 입력될 경우 수직벽의 값도 이 값으로 대체된다."}));
  return t;
}

}  // namespace

const HelpTable& ModelHelpTable() {
  // A function-local static is built on the first call only, and C++11 makes that first
  // initialisation thread-safe. A FieldProcedures built from it takes its own copy, because the
  // constructor takes the table by value, so SetHelpText never changes this shared table.
  static const HelpTable table = BuildModelHelpTable();
  return table;
}

}  // namespace kadon
