// The design window's entry boxes: colours, select-all and typing over,
// the focus chains that end on the modify button, and the field help.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "main/shell/fieldbehaviour.h"
#include "tests/main/design/designtest.h"

namespace kadon {
namespace {

using test::DesignWindowTest;

// One segment of each wall family, one strut group, wale, timber segment
// and anchor.
const std::vector<std::string> kAll = {
    "PROFILE 1 3 1 1", "  2 10 1 1", "", "DESIGN", "",
    "HPILE 0 2", "HPSIZE H-300x300x10x15 .00136", "HPOPTION 1.5 0 1", "",
    "SHEET 2 4", "SPSIZE SPIII-400x125x13.0 .00134 81.25", "SPOPTION 1.5 1800 1000 1 1 1", "",
    "CIP 4 6", "CISIZE CIP-D400", "CIOPTION 1.5 180 1500 D19 4 D19 0 1", "",
    "SCW 6 8", "SCSIZE SCW-H-200x200x8x12 .000472", "SCOPTION 3 550 1.5 0 1", "",
    "D-WALL 8 10", "DWSIZE DW-D600", "DWMETHOD 1", "DWOPTION 1.25 1 280 1800", "",
    "DSTRUT 5", "STSIZE H-300x300x10x15 .000204 .00136 13.1 7.51", "STOPTION 1.5 .5 3 2 1", "",
    "DWALE 5", "WASIZE H-300x300x10x15 .01198 .000204 .00136", "WAOPTION 1.5 2 3 1", "",
    "TIMBER 0 5", "TIOPTION 135 10.5 .3 15", "",
    "DANCHOR 4", "ANSIZE Strand-3xD12.7 .0002961 190 160", "ANTAU  1  5  2  6",
    "ANOPTION 4 4 120 33 1.5 1 1 .5", "", "END"};

// Colours, selection and help all follow real keyboard focus, so these tests work on a shown,
// active window.
class Fields : public DesignWindowTest {
protected:
  // setFocus on a widget in an inactive window delivers no focus events. The test therefore waits
  // until the window is active before any Focus call.
  frmDesign* OpenShown() {
    frmDesign* w = Open();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }
  static void Focus(QWidget* box) {
    // processEvents lets the focus-in and focus-out handlers run before the test reads colours or
    // help text.
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  // The Base palette role is the entry box's background, which is what the focus colouring
  // changes.
  static QColor Base(QWidget* w) { return w->palette().color(QPalette::Base); }
};

TEST_F(Fields, EntryBoxColoursSelectionTypingAndHelp) {
  Model(kAll);
  frmDesign* w = OpenShown();
  // kAll puts HPILE first, so the H-pile panel is the one shown on opening.
  Focus(w->wallPage->txtDHpSf);
  EXPECT_EQ(Base(w->wallPage->txtDHpSf), FieldBehaviour::FocusColour());
  // Taking focus selects the whole text, which is why the single key press below replaces "1.5"
  // with "2".
  EXPECT_EQ(w->wallPage->txtDHpSf->selectedText(), "1.5");
  EXPECT_EQ(w->txtDesignHelp->toPlainText(), QString::fromUtf8(" 강재의 가설시 할증율, Default = 1.5"));
  QTest::keyClick(w->wallPage->txtDHpSf, Qt::Key_2);
  EXPECT_EQ(w->wallPage->txtDHpSf->text(), "2");
  Focus(w->wallPage->txtDHpLop);
  // Leaving the box returns it to the rest colour.
  EXPECT_EQ(Base(w->wallPage->txtDHpSf), FieldBehaviour::RestColour());
  // Ctrl+C changes nothing.
  QTest::keyClick(w->wallPage->txtDHpLop, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(w->wallPage->txtDHpLop->text(), "0");
  // Up stays, Enter goes on to the modify button.
  QTest::keyClick(w->wallPage->txtDHpLop, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), w->wallPage->txtDHpLop);
  QTest::keyClick(w->wallPage->txtDHpLop, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->cmdDesignAdjust);
  // Moving on to the button empties the help box.
  EXPECT_EQ(w->txtDesignHelp->toPlainText(), "");
  // The help box shows the last field's help again.
  Focus(w->txtDesignHelp);
  // Focusing the help box brings back the help of the last entry box, txtDHpLop, not of the
  // button.
  EXPECT_EQ(w->txtDesignHelp->toPlainText(), QString::fromUtf8(" 비지지장 길이 (m)"));
  // A "none" box neither colours nor moves.
  Focus(w->wallPage->txtDVwDepth);
  // txtDVwDepth is not coloured and ignores Enter, and it clears the help box instead of showing a
  // text.
  EXPECT_EQ(Base(w->wallPage->txtDVwDepth), FieldBehaviour::RestColour());
  QTest::keyClick(w->wallPage->txtDVwDepth, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->wallPage->txtDVwDepth);
  EXPECT_EQ(w->txtDesignHelp->toPlainText(), "");
}

TEST_F(Fields, EveryChainEndsOnTheModifyButton) {
  Model(kAll);
  frmDesign* w = OpenShown();
  // A chain holds the tab index, the wall row that makes its panel visible, and the boxes in the
  // order Enter visits them.
  struct Chain {
    int tab;
    int row;  // wall row that shows the chain's panel
    std::vector<const char*> boxes;
  };
  // Wall rows 0 to 4 follow kAll's order: H-pile, sheet, CIP, SCW, D-wall. The anchor page holds
  // two separate chains.
  const std::vector<Chain> chains = {
      {0, 0, {"txtDHpSf", "txtDHpLop"}},
      {0, 1, {"txtDSpSf", "txtDSpaStress", "txtDSpaShear", "txtDSpstrRed", "txtDSpshRed"}},
      {0, 2, {"txtDCIPSf", "txtDCIPSick", "txtDCIPSisa", "txtDCIPCDia", "txtDCIPMinD",
              "txtDCIPshDia", "txtDCIPshSpace"}},
      {0, 3, {"txtDSCWSf", "txtDSCWDia", "txtDSCWHpSf", "txtDSCWHpLop"}},
      {0, 4, {"txtDDwStSf", "txtDDwLtSf", "txtDDwSick", "txtDDwSisa"}},
      {1, 0, {"txtDStrutSf", "txtDStrutw", "txtDStrutLength1", "txtDStrutLength2",
              "txtDStrutCsSpace", "txtDStrutCsAngle", "txtDStrutCsLength1", "txtDStrutCsLength2",
              "txtDStrutawBolt", "txtDStrutaBolt", "txtDStrutMinBolt"}},
      {2, 0, {"txtDWaleDepth", "txtDWaleSf", "txtDWaleLength"}},
      {3, 0, {"txtDTimTopDepth", "txtDTimDepth", "txtDTimSiga", "txtDTimTawa", "txtDTimHweb",
              "txtDTimPreRed"}},
      {4, 0, {"txtDAncMinFree", "txtDAncMinAnchor", "txtDAncdia", "txtDAncMinAxial", "txtDAncSf"}},
      {4, 0, {"txtDAncFreeMargin", "txtDAncSet"}},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.boxes[0]);
    w->tabDesign->setCurrentIndex(c.tab);
    // On the wall tab, selecting a row and calling ViewDVwall_ItemClick decides which family
    // panel, and so which chain, is visible.
    if (c.tab == 0) {
      w->wallPage->ViewDVwall->selectRow(c.row);
      w->wallPage->ViewDVwall_ItemClick();
    }
    QApplication::processEvents();
    Focus(w->findChild<QWidget*>(c.boxes[0]));
    // k runs one step past the last index. Each Enter must land on boxes[k], and the final Enter,
    // with k equal to the size, must land on cmdDesignAdjust. For the two-box H-pile chain, k=1
    // expects txtDHpLop and k=2 expects the button.
    for (size_t k = 1; k <= c.boxes.size(); ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QWidget* expected =
          k < c.boxes.size() ? w->findChild<QWidget*>(c.boxes[k]) : w->cmdDesignAdjust;
      // The assertion stops at the first wrong stop, since every later key would go to the wrong
      // widget.
      ASSERT_EQ(QApplication::focusWidget(), expected) << k;
    }
  }
  // The anchor depth leads to the friction box, which keeps the focus.
  Focus(w->anchorPage->txtDAncDepth);
  QTest::keyClick(w->anchorPage->txtDAncDepth, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->anchorPage->txtDAnctau);
  // The friction box keeps the focus for Return, Down and Up alike.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
    QTest::keyClick(w->anchorPage->txtDAnctau, key);
    EXPECT_EQ(QApplication::focusWidget(), w->anchorPage->txtDAnctau);
  }
}

// Values are typed down the whole strut chain, Enter on the modify button applies them to the row,
// and the save writes them out.
TEST_F(Fields, EnterDownTheStrutChainModifiesTheRow) {
  const std::string path = Model({"PROFILE 1 3 1 1", "", "STRUT 1 5 .01198 20 3 0 0 0 0", "", "END"});
  frmDesign* w = OpenShown();
  w->tabDesign->setCurrentIndex(1);
  Focus(w->strutPage->txtDStrutSf);
  // There are eleven values, one for each box of the strut chain in Enter order.
  const char* typed[] = {"1.6", "0.7", "3", "2", "4", "45", "5", "2.5", "950", "4.5", "6"};
  for (const char* t : typed) {
    // Each box selects its text when it takes focus, so the typed value replaces what the box
    // held.
    QTest::keyClicks(QApplication::focusWidget(), t);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  ASSERT_EQ(QApplication::focusWidget(), w->cmdDesignAdjust);
  QTest::keyClick(w->cmdDesignAdjust, Qt::Key_Return);
  w->cmdDesignSave_Click(1);
  std::vector<std::string> lines;
  for (const std::string& l : test::CrlfLines(test::ReadBytes(path))) {
    if (l.rfind("STOPTION", 0) == 0 || l.rfind("STCORNER", 0) == 0) lines.push_back(l);
  }
  // The first four values go to STOPTION, and the fifth field, 1, is not one of the typed values.
  // The other seven go to STCORNER. 0.7 is written as ".7".
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "STOPTION     1.6      .7      3      2      1 ",
                       "STCORNER     4      45      5      2.5      950      4.5      6 "}));
}

// The model has no strut, so the strut page has no row. Enter on its last box keeps the focus
// there and the file is left byte for byte unchanged.
TEST_F(Fields, EnterOnAnEmptyPageStaysWhereItIs) {
  const std::string path = Model({"PROFILE 1 3 1 1", "", "END"});
  const std::string before = test::ReadBytes(path);
  frmDesign* w = OpenShown();
  w->tabDesign->setCurrentIndex(1);
  Focus(w->strutPage->txtDStrutMinBolt);
  QTest::keyClick(w->strutPage->txtDStrutMinBolt, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->strutPage->txtDStrutMinBolt);
  EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(Fields, HelpTableAndTheDWallMethods) {
  Model(kAll);
  frmDesign* w = OpenShown();
  // Before any field has been focused, the remembered help text is empty.
  EXPECT_EQ(w->CurrentHelpText(), "");
  struct Row {
    const char* control;
    const char* text;
  };
  // The table, with the allowable-stress texts of the three D-wall boxes.
  const Row rows[] = {
#include "tests/main/design/helprows.inc"
  };
  // ShowFieldHelp sets the remembered text for the named control. The table's D-wall rows carry
  // the allowable-stress method's texts.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.control);
    w->ShowFieldHelp(w->findChild<QWidget*>(r.control));
    EXPECT_EQ(w->CurrentHelpText(), QString::fromUtf8(r.text));
  }
  // The other method's texts when the boxes receive the focus.
  w->wallPage->ViewDVwall->selectRow(4);
  w->wallPage->ViewDVwall_ItemClick();
  // The strength method is checked without its click handler. The boxes then show that method's
  // texts when they receive the focus.
  w->wallPage->optStrength->setChecked(true);
  Focus(w->wallPage->txtDDwSisa);
  EXPECT_EQ(w->CurrentHelpText(), QString::fromUtf8(" 철근의 인장강도 (σsa, kg/㎠), Default = 4000"));
  Focus(w->wallPage->txtDDwStSf);
  EXPECT_EQ(w->CurrentHelpText(), QString::fromUtf8(" 가시설의 하중계수"));
  // The tab control and a list empty the remembered text.
  Focus(w->wallPage->ViewDVwall);
  EXPECT_EQ(w->CurrentHelpText(), "");
}

TEST_F(Fields, OptionButtonsWriteTheirOwnHelp) {
  Model(kAll);
  frmDesign* w = OpenShown();
  w->tabDesign->setCurrentIndex(4);
  // The safety-factor box is focused first so that its help is remembered. The option button then
  // writes its own text into the help box, but CurrentHelpText keeps the safety factor's, and
  // focusing the help box shows that text again.
  Focus(w->anchorPage->txtDAncSf);
  Focus(w->anchorPage->optDAncSf);
  EXPECT_EQ(w->txtDesignHelp->toPlainText(),
            QString::fromUtf8(" 자유장 결정방법\n   주동영역 + (여유장) : 주동영역만 고려하고 여유장을 "
                              "두는 경우\n   주동영역 + 0.3H     : 주동영역에 안전율을 고려한 경우"));
  EXPECT_EQ(w->CurrentHelpText(), QString::fromUtf8(" E/A의 정착장 계산을 위한 안전율, Default = 1.5"));
  Focus(w->txtDesignHelp);
  EXPECT_EQ(w->txtDesignHelp->toPlainText(),
            QString::fromUtf8(" E/A의 정착장 계산을 위한 안전율, Default = 1.5"));
}

// The Tab key visits a page in reading order, top to bottom and left to
// right, frame by frame, then the buttons and the help box.
TEST_F(Fields, TabVisitsEachPageInReadingOrder) {
  Model(kAll);
  frmDesign* w = OpenShown();
  // Every page's Tab order ends with these five widgets.
  const std::vector<const char*> tail = {"cmdDesignAdjust", "cmdDesignInsert", "cmdDesignDelete",
                                         "cmdDesignSave_1", "txtDesignHelp"};
  struct Case {
    int page;
    std::vector<const char*> order;  // from the list to the last box of the page
  } cases[] = {
      {0, {"ViewDVwall", "txtDVwTopDepth", "txtDVwDepth", "cmbDVwFrame", "cmbDVwSize", "txtDVwallUsed", "txtDHpSf",
           "txtDHpLop"}},
      {1, {"ViewDStrut", "txtDStrutDepth", "cmbDStrutFrame", "cmbDStrutSize", "txtDStrutUsed",
           "txtDStrutSf", "txtDStrutw", "txtDStrutLength1", "txtDStrutLength2", "txtDStrutCsSpace",
           "txtDStrutCsAngle", "txtDStrutCsLength1", "txtDStrutCsLength2", "txtDStrutawBolt",
           "txtDStrutaBolt", "txtDStrutMinBolt"}},
      {3, {"ViewDTimber", "txtDTimTopDepth", "txtDTimDepth", "txtDTimSiga", "txtDTimTawa", "txtDTimHweb",
           "txtDTimPreRed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    w->tabDesign->setCurrentIndex(c.page);
    // tabDesign_Click is called after setCurrentIndex so that the page's controls are set up
    // before tabbing starts.
    w->tabDesign_Click();
    std::vector<std::string> expected;
    for (const char* name : c.order) expected.push_back(name);
    for (const char* name : tail) expected.push_back(name);
    Focus(w->findChild<QWidget*>(c.order.front()));
    std::vector<std::string> visited = {QApplication::focusWidget()->objectName().toStdString()};
    // Tab is pressed just enough times to match the expected length, so a wrong or extra stop
    // shows up as a mismatch rather than an endless loop.
    while (visited.size() < expected.size()) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(visited, expected);
  }
}

// The member and layer combos show their help while focused but keep the
// rest colour throughout.
TEST_F(Fields, CombosKeepTheirColour) {
  Model(kAll);
  frmDesign* w = OpenShown();
  // A fixed rest colour is compared before the combo is focused, while it is focused and after it
  // has lost the focus.
  const QColor rest(255, 255, 192);
  struct Case {
    int page;
    QComboBox* combo;
  } cases[] = {{0, w->wallPage->cmbDVwFrame},    {0, w->wallPage->cmbDVwSize},    {1, w->strutPage->cmbDStrutFrame},
               {1, w->strutPage->cmbDStrutSize},  {2, w->walePage->cmbDWaleFrame}, {2, w->walePage->cmbDWaleSize},
               {4, w->anchorPage->cmbDAncFrame},   {4, w->anchorPage->cmbDAncSize},   {4, w->anchorPage->cmbDAncSoilNo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo->objectName().toStdString());
    w->tabDesign->setCurrentIndex(c.page);
    w->tabDesign_Click();
    EXPECT_EQ(Base(c.combo), rest);
    Focus(c.combo);
    ASSERT_EQ(QApplication::focusWidget(), c.combo);
    EXPECT_EQ(Base(c.combo), rest);
    EXPECT_FALSE(w->txtDesignHelp->toPlainText().isEmpty());
    // Moving the focus to the tab control leaves the combo without focus for the last check.
    Focus(w->tabDesign);
    EXPECT_EQ(Base(c.combo), rest);
  }
}

}  // namespace
}  // namespace kadon
