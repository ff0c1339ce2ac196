// The field procedures on their own: typing over a selection, select-all,
// and the help table with its lookup.
#include "main/shell/fieldprocs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <map>

#include "tests/main/shell/qtapp.h"

namespace kadon {
namespace {

struct OverwriteCase {
  const char* name;
  int16_t keyCode;
  int16_t shift;
  // Shift values follow the case names: 1 is Shift, 2 is Ctrl, 3 is Ctrl+Shift and 4 is Alt.
  bool clears;
};

TEST(OverwriteOnKey, ClearsTheSelectionOnlyForTypedCharactersAndPaste) {
  test::QtApp();
  // Each range is bracketed by its neighbours: letters 65–90, digits 48–57 and keypad 96–105,
  // against 64, 91, 95 and 106. Shift alone still clears. Ctrl clears only with V and only as the
  // sole modifier: Ctrl+Shift+V and Ctrl+A keep the text.
  const OverwriteCase cases[] = {
      {"letter A", 65, 0, true},
      {"letter Z with Shift", 90, 1, true},
      {"digit 0", 48, 0, true},
      {"digit 9 with Shift", 57, 1, true},
      {"keypad 0", 96, 0, true},
      {"keypad 9", 105, 0, true},
      {"Ctrl+V", 86, 2, true},
      {"Ctrl+Shift+V", 86, 3, false},
      {"Ctrl+A", 65, 2, false},
      {"Alt+5", 53, 4, false},
      {"Delete", 46, 0, false},
      {"Backspace", 8, 0, false},
      {"Up", 38, 0, false},
      {"Down", 40, 0, false},
      {"Left", 37, 0, false},
      {"Right", 39, 0, false},
      {"minus sign", 189, 0, false},
      {"point", 190, 0, false},
      {"one below A", 64, 0, false},
      {"one above Z", 91, 0, false},
      {"one below keypad 0", 95, 0, false},
      {"one above keypad 9", 106, 0, false},
  };
  for (const OverwriteCase& c : cases) {
    // A fresh, fully selected box per case, so one case's clearing cannot hide the next case's
    // result.
    QLineEdit box(QStringLiteral("12.5"));
    box.selectAll();
    FieldProcedures::OverwriteOnKey(&box, c.keyCode, c.shift);
    // Only the selection is removed; the key itself is never inserted, so a clearing case leaves
    // an empty box.
    EXPECT_EQ(box.text(), c.clears ? QString() : QStringLiteral("12.5")) << c.name;
  }
}

TEST(OverwriteOnKey, KeepsTheTextOutsideAPartialSelection) {
  test::QtApp();
  QLineEdit box(QStringLiteral("12.5"));
  // Selecting 2 characters from index 1 of "12.5" takes "2.", which leaves "15". The second call,
  // with nothing selected, changes nothing.
  box.setSelection(1, 2);
  FieldProcedures::OverwriteOnKey(&box, 55, 0);
  EXPECT_EQ(box.text(), QStringLiteral("15"));
  box.deselect();
  FieldProcedures::OverwriteOnKey(&box, 55, 0);
  EXPECT_EQ(box.text(), QStringLiteral("15"));
}

TEST(SelectAllText, ActsOnlyOnAVisibleBox) {
  test::QtApp();
  QWidget form;
  auto* shown = new QLineEdit(QStringLiteral("12.5"), &form);
  auto* hidden = new QLineEdit(QStringLiteral("7.25"), &form);
  // Only the form is shown, so the hidden box is the one SelectAllText must skip.
  hidden->hide();
  form.show();
  FieldProcedures::SelectAllText(shown);
  FieldProcedures::SelectAllText(hidden);
  EXPECT_EQ(shown->selectedText(), QStringLiteral("12.5"));
  EXPECT_FALSE(hidden->hasSelectedText());
}

// The table written out line by line; "\r\n" joins the lines.
std::map<QString, QString> ExpectedModelHelp() {
  // Each shared tail begins with "\r\n" and three blanks, so when appended to a first line it
  // becomes continuation lines. The size combos append the library tail after a line that already
  // ends in "\r\n", which leaves an empty line between them.
  const char* bottom =
      "\r\n   생략되거나 0이면 상단값으로 대입됨"
      "\r\n   값이 -1 이면 그 하부 토층 상단의 토질에 대한 값으로 대입됨";
  const char* library = "\r\n   (참고) MTL파일(kadon.mtl) 수정에서 부재 규격을 수정, 추가 할 수 있다.";
  const char* automatic = "\r\n   부재규격을 선택하면 자동으로 입력됨";
  const char* installation = "\r\n   생략되거나 0이 입력시에는 설치직전 단계에서의 계산된 변위로 대치됨";
  auto s = [](const std::string& text) { return QString::fromStdString(text); };
  std::map<QString, QString> m;
  // Empty entries belong to the tab control, the soil list and the table views, whose focus
  // empties the help (see ShowFieldHelp below).
  m["SSTab1"] = "";
  m["txtProj"] = s(" 프로젝트명 (100자 까지)");
  m["txtDivision"] = s(" 수직벽의 분할간격, Defalut=0.5m");
  m["cmbOutput"] = s(" 해당 항별로 출력함");
  m["txtPointsPlus"] = s(" 뒤에 나오는 깊이(들)를 출력점에 추가함\r\n"
                         "   PLUS ALL | 깊이1 [깊이2] [깊이3] ...\r\n"
                         "     ALL : 생성된 모든점에 대하여 출력함");
  m["txtPointsMinus"] = s(" 뒤에 나오는 깊이(들)를 출력점에서 삭제함\r\n"
                          "   MINUS 깊이1 [깊이2] [깊이3] ...");
  m["lstSoil"] = "";
  m["txtSoilName"] = s(" 토질의 명칭 (30자 이내)");
  m["txtGammat"] = s(" 토질의 습윤단위중량 (t/㎥)");
  m["txtGammasub"] = s(" 토질의 수중단위중량 (t/㎥)");
  m["txtCtop"] = s(" 토질 상단의 전단강도 (t/㎡)");
  m["txtPhiTop"] = s(" 토질 상단의 내부마찰각 (˚)");
  m["txtKsTop"] = s(" 토질 상단의 횡방향 지반반력계수 (t/㎡), 100 이상");
  m["txtCbot"] = s(std::string(" 토질 하단의 전단강도 (t/㎡)") + bottom);
  m["txtPhiBot"] = s(std::string(" 토질 하단의 내부마찰각 (˚)") + bottom);
  m["txtKsBot"] = s(std::string(" 토질 하단의 횡방향 지반반력계수 (t/㎡), 100 이상") + bottom);
  m["ViewDepth"] = "";
  m["txtDepth"] = s(" 토층의 심도 (m)");
  m["txtActNo"] = s(" 배면측 토질번호");
  m["txtPassNo"] = s(" 굴착측 토질번호");
  m["ViewVwall"] = "";
  m["txtVWallDepth"] = s(" 수직벽의 하단까지의 깊이 (m)");
  m["cmbVwallKinds"] = s(" 수직벽의 부재종류\r\n   해당 부재에 따라 부재 규격이 달라진다.");
  m["cmbVwallSize"] = s(std::string(" 수직벽의 부재규격\r\n"
                                    "   해당 부재규격에 따라 단면적과 단면2차모멘트가 결정된다.\r\n") +
                        library);
  m["txtVwallArea"] = s(std::string(" 수직벽의 1개의 단면적 (㎡)") + automatic);
  m["txtI"] = s(std::string(" 수직벽의 1개의 단면 2차 모멘트 (m⁴)") + automatic);
  m["txtE"] = s(" 수직벽 재료의 탄성계수 (㎡)");
  m["txtVwallSpace"] = s(" 수직벽의 설치간격 (m), 생략시 1.0 m로 대치");
  m["txtPwidth"] = s(" 굴착선 이하부분에서 수직벽 1개당 수동토압 작용폭 (m)\r\n"
                     "   Flange 폭의 1 - 3 배, 지하출 설계 기준 참고");
  m["txtAwidth"] = s(" 굴착선 이하부분에서 수직벽 1개당 주동토압 작용폭 (m)");
  m["txtMyield"] = s(" 수직벽 1개의 항복 모멘트 (t.m)\r\n"
                     "   항복모멘트 = σy x Z (σy : 항복강도, Z : 단면계수)");
  m["txtVwallIrat"] = s(" Dwall에서 단면2차모멘트에 적용시킬 효율 (%)\r\n"
                        "   입력후 Return키나 Tab키를 누르면 단면2차모멘트에 이 효율이 적용된다.");
  m["ViewSt"] = "";
  m["txtStDepth"] = s(" Strut의 설치 깊이 (m)");
  m["cmbStKinds"] = s(" Strut의 부재종류\r\n   해당 부재에 따라 부재 규격이 달라진다.");
  m["cmbStSize"] = s(std::string(" Strut의 부재규격\r\n"
                                 "   해당 부재규격에 따라 단면적이 결정된다.\r\n") +
                     library);
  m["txtStArea"] = s(std::string(" Strut의 1개당 단면적 (㎡)") + automatic);
  m["txtStLen"] = s(" 수평변위가 0인점 까지의 길이 (m), 0이면 10m로 대치");
  m["txtStrutSpace"] = s(" Strut의 수평방향 설치 간격 (m), 0이면 1.0m로 대치");
  m["txtStPini"] = s(" Strut 1개당 초기응력 (t), 토류벽을 지반쪽으로 밀때 +");
  m["txtStLoss"] = s(" 초기응력의 손실율 (%)");
  m["txtStDini"] = s(" Strut 설치시의 변위 (mm), 굴착측으로의 변위일때 +");
  m["txtStRakerAngle"] = s(" Raker설치시 설치각도\r\n   Strut일 경우 0으로 입력하여 Raker와 구분함");
  m["ViewAnch"] = "";
  m["txtAnchDepth"] = s(" 앵커 설치 깊이 (m)");
  m["cmbAnchkinds"] = s(" 앵커의 부재종류\r\n   해당 부재에 따라 부재 규격이 달라진다.");
  m["cmbAnchSize"] = s(std::string(" 앵커의 부재규격\r\n"
                                   "   해당 부재규격에 따라 단면적이 결정된다.\r\n") +
                       library);
  m["txtAnchArea"] = s(std::string(" 앵커의 1개소당 총 강선단면적 (㎡)") + automatic);
  m["txtAnchAngle"] = s(" 앵커의 설치각도 (˚)");
  m["txtAnchLen"] = s(" 앵커의 자유장 (m), 0이면 10m로 대치");
  m["txtAnchSpace"] = s(" 앵커의 수평간격 (m), 0이면 1m로 대치");
  m["txtAnchPini"] = s(" 앵커의 초기인장력 (t), 인장력일때 +");
  m["txtAnchLoss"] = s(" 앵커의 초기인장력의 손실율 (%)");
  m["txtAnchDini"] = s(std::string(" 앵커의 설치시 변위 (mm), 굴착측으로의 변위일때 +") + installation);
  m["ViewSlab"] = "";
  m["txtSlabDepth"] = s(" 슬래브 설치 깊이 (m)");
  m["txtSlabThick"] = s(" 슬래브 두께 (m)");
  m["txtSlabLen"] = s(" 지지점에서부터 변위 0인 지점가지의 거리 (m), 0이면 10m로 대치");
  m["txtSlabD"] = s(std::string(" 슬래브 설치시의 변위 (mm), 굴착측으로의 변위일때 +") + installation);
  m["ViewWall"] = "";
  m["txtWallDtop"] = s(" 벽체 상단까지의 깊이 (m)");
  m["txtWallDbot"] = s(" 벽체 하단까지의 깊이 (m)");
  m["txtWallThick"] = s(" 벽체의 두께 (m)");
  m["txtWallMyield"] = s(" 벽체의 소성저항모멘트 (t.m)\r\n"
                         "   소성저항모멘트 = σy x Z (σy : 항복강도, Z : 단면계수)\r\n"
                         "   벽체의 소성저항모멘트 값이 입력될 경우 수직벽의 값도 이 값으로 대체된다.");
  return m;
}

TEST(ModelHelpTable, EveryEntryAsWrittenOut) {
  const std::map<QString, QString> expected = ExpectedModelHelp();
  const HelpTable& table = ModelHelpTable();
  std::map<QString, QString> actual;
  // Copying into a map would silently drop duplicates, so emplace's flag catches any name listed
  // twice. The size check that follows catches extra or missing names.
  for (const auto& [name, text] : table) {
    EXPECT_TRUE(actual.emplace(name, text).second) << "twice: " << name.toStdString();
  }
  EXPECT_EQ(actual.size(), expected.size());
  for (const auto& [name, text] : expected) {
    auto it = actual.find(name);
    ASSERT_NE(it, actual.end()) << name.toStdString();
    EXPECT_EQ(it->second.toStdString(), text.toStdString()) << name.toStdString();
  }
  // The tab control is compared first.
  EXPECT_EQ(table.front().first, QStringLiteral("SSTab1"));
}

TEST(ModelHelpTable, LineShapes) {
  for (const auto& [name, text] : ModelHelpTable()) {
    if (text.isEmpty()) continue;
    // The lines are checked for shape: none ends in a newline, and the first line starts with
    // exactly one blank.
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n'))) << name.toStdString();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[0].startsWith(QLatin1Char(' ')) && !lines[0].startsWith(QStringLiteral("  ")))
        << name.toStdString();
    for (int i = 1; i < lines.size(); ++i) {
      if (lines[i].isEmpty()) continue;
      // The index of the first non-blank character is the count of leading blanks. Continuation
      // lines need three, or five for the "ALL :" line of txtPointsPlus. Empty lines are skipped
      // before this.
      const int blanks = static_cast<int>(lines[i].indexOf(QRegularExpression(QStringLiteral("[^ ]"))));
      const int want = lines[i].contains(QStringLiteral("ALL :")) ? 5 : 3;
      EXPECT_EQ(blanks, want) << name.toStdString() << " line " << i;
    }
  }
  for (const char* combo : {"cmbVwallSize", "cmbStSize", "cmbAnchSize"}) {
    for (const auto& [name, text] : ModelHelpTable()) {
      if (name != QLatin1String(combo)) continue;
      const QStringList lines = text.split(QStringLiteral("\r\n"));
      // For cmbVwallSize: first line, second line, the empty third from the doubled "\r\n", and
      // the library line make four.
      ASSERT_EQ(lines.size(), 4) << combo;
      EXPECT_TRUE(lines[2].isEmpty()) << combo;
    }
  }
}

TEST(ShowFieldHelp, RemembersTheTextAndEmptiesItForTabsAndLists) {
  test::QtApp();
  // Uses the full model table, so the names below are looked up exactly as the real form would
  // look them up.
  FieldProcedures procs(ModelHelpTable());
  QPlainTextEdit help;
  procs.SetHelpBox(&help);
  QLineEdit proj;
  proj.setObjectName(QStringLiteral("txtProj"));
  QLineEdit stranger;
  // This name is not a key in the table.
  stranger.setObjectName(QStringLiteral("txtLineCount"));
  const QString projText = QStringLiteral(" 프로젝트명 (100자 까지)");

  procs.ShowFieldHelp(&proj);
  EXPECT_EQ(procs.CurrentHelpText(), projText);
  EXPECT_EQ(help.toPlainText(), projText);

  // Clearing empties only the box. The remembered text stays, so CurrentHelpText still reports
  // proj's help.
  procs.ClearFieldHelp();
  EXPECT_EQ(help.toPlainText(), QString());
  EXPECT_EQ(procs.CurrentHelpText(), projText);

  // A control not in the table shows the remembered text again.
  procs.ShowFieldHelp(&stranger);
  EXPECT_EQ(help.toPlainText(), projText);
  EXPECT_EQ(procs.CurrentHelpText(), projText);

  QTabWidget tab;
  tab.setObjectName(QStringLiteral("SSTab1"));
  QListWidget soils;
  soils.setObjectName(QStringLiteral("lstSoil"));
  std::vector<std::unique_ptr<QTableWidget>> views;
  // The views are owned through unique_ptr, so the raw pointers collected here stay valid while
  // the vector grows.
  std::vector<QWidget*> emptyOnes = {&tab, &soils};
  for (const char* name :
       {"ViewDepth", "ViewVwall", "ViewSt", "ViewAnch", "ViewSlab", "ViewWall"}) {
    views.push_back(std::make_unique<QTableWidget>());
    views.back()->setObjectName(QLatin1String(name));
    emptyOnes.push_back(views.back().get());
  }
  for (QWidget* w : emptyOnes) {
    // proj is shown first each round. An empty result then proves that a table entry with empty
    // text wipes both the box and the remembered text, unlike an unknown name, which brings the
    // remembered text back.
    procs.ShowFieldHelp(&proj);
    procs.ShowFieldHelp(w);
    EXPECT_EQ(procs.CurrentHelpText(), QString()) << w->objectName().toStdString();
    EXPECT_EQ(help.toPlainText(), QString()) << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace kadon
