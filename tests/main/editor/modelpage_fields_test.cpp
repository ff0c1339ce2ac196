// The model page's entry boxes: colours, help, chains, the efficiency box,
// and leaving the page.
#include "tests/main/editor/pagetest.h"

#include <QSignalSpy>

namespace kadon {
namespace {

using test::PageTest;

QString U(const char* s) { return QString::fromUtf8(s); }

// Clicking a box enters it: its base turns to the entered colour, its whole text is selected, and
// the help box shows that box's help; Tab then leaves it for the next box, which takes the entered
// colour while the left one returns to the left colour.
TEST_F(PageTest, EnteringAndLeavingABox) {
  Open("page.dat");
  Tab(3);
  QLineEdit* area = Box("txtVwallArea");
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  Settle();
  ASSERT_TRUE(area->hasFocus());
  EXPECT_EQ(Base(area), QColor(128, 255, 255));
  EXPECT_EQ(area->selectedText(), area->text());
  EXPECT_FALSE(area->text().isEmpty());
  EXPECT_EQ(Help(), U(" 수직벽의 1개의 단면적 (㎡)\n   부재규격을 선택하면 자동으로 입력됨"));
  QTest::keyClick(area, Qt::Key_Tab);
  Settle();
  QLineEdit* inertia = Box("txtI");
  EXPECT_TRUE(inertia->hasFocus());
  EXPECT_EQ(Base(area), QColor(255, 255, 192));
  EXPECT_EQ(Base(inertia), QColor(128, 255, 255));
  EXPECT_EQ(inertia->selectedText(), inertia->text());
  // A digit typed into a freshly entered value replaces it.
  inertia->setText(QStringLiteral("1.5"));
  // Entering another widget and then coming back makes the box freshly entered, with all of "1.5"
  // selected, so the digit typed next replaces it rather than being appended.
  Enter(page->txtModelHelp);
  Enter(inertia);
  QTest::keyClick(inertia, Qt::Key_2);
  EXPECT_EQ(inertia->text(), QStringLiteral("2"));
  // Leaving empties the help box.
  Enter(page->ViewVwall);
  EXPECT_EQ(Base(inertia), QColor(255, 255, 192));
  EXPECT_EQ(Help(), QString());
}

// Each chain as the boxes are met with Enter; the last one stays.
struct ChainCase {
  int tab;
  std::vector<const char*> boxes;
};

// For each tab, Up on the first box keeps the focus there. Return and Down each move to the next
// box, and Up moves back. On the last box, Down and Return keep the focus.
TEST_F(PageTest, FocusChains) {
  Open("page.dat");
  const ChainCase chains[] = {
      {0, {"txtProj", "txtDivision", "txtPointsPlus", "txtPointsMinus"}},
      {1,
       {"txtSoilName", "txtGammat", "txtGammasub", "txtCtop", "txtPhiTop", "txtKsTop", "txtCbot",
        "txtPhiBot", "txtKsBot"}},
      {2, {"txtDepth", "txtActNo", "txtPassNo"}},
      {3,
       {"txtVWallDepth", "txtVwallArea", "txtI", "txtE", "txtVwallSpace", "txtPwidth", "txtAwidth",
        "txtMyield"}},
      {5,
       {"txtAnchDepth", "txtAnchArea", "txtAnchAngle", "txtAnchLen", "txtAnchSpace",
        "txtAnchPini", "txtAnchLoss", "txtAnchDini"}},
      {6, {"txtSlabDepth", "txtSlabThick", "txtSlabLen", "txtSlabD"}},
      {7, {"txtWallDtop", "txtWallDbot", "txtWallThick", "txtWallMyield"}},
  };
  for (const ChainCase& c : chains) {
    Tab(c.tab);
    QLineEdit* first = Box(c.boxes.front());
    Enter(first);
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus()) << c.boxes.front();
    for (size_t i = 1; i < c.boxes.size(); ++i) {
      // Odd steps use Return and even steps use Down, so both keys are checked along one chain:
      // the first box to the second takes Return, the second to the third takes Down.
      QTest::keyClick(QApplication::focusWidget(), i % 2 == 1 ? Qt::Key_Return : Qt::Key_Down);
      EXPECT_EQ(QApplication::focusWidget(), Box(c.boxes[i])) << c.boxes[i];
    }
    QLineEdit* last = Box(c.boxes.back());
    QTest::keyClick(last, Qt::Key_Down);
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_TRUE(last->hasFocus()) << c.boxes.back();
    for (size_t i = c.boxes.size() - 1; i > 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
      EXPECT_EQ(QApplication::focusWidget(), Box(c.boxes[i - 1])) << c.boxes[i - 1];
    }
  }
}

// On the strut tab, Return on the last box moves the focus to the modify button without clicking
// it. Return on the button then clicks it once.
TEST_F(PageTest, StrutChainEndsAtTheModifyButton) {
  Open("page.dat");
  Tab(4);
  const char* chain[] = {"txtStDepth", "txtStArea",  "txtStLen",  "txtStrutSpace",
                         "txtStPini",  "txtStLoss",  "txtStDini", "txtStRakerAngle"};
  Enter(Box(chain[0]));
  for (int i = 1; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Box(chain[i])) << chain[i];
  }
  QTest::keyClick(Box("txtStRakerAngle"), Qt::Key_Up);
  EXPECT_TRUE(Box("txtStDini")->hasFocus());
  Enter(Box("txtStRakerAngle"));
  QSignalSpy clicked(page->cmdModelCopy, &QPushButton::clicked);
  QTest::keyClick(Box("txtStRakerAngle"), Qt::Key_Return);
  EXPECT_TRUE(page->cmdModelCopy->hasFocus());
  EXPECT_EQ(clicked.count(), 0);
  QTest::keyClick(page->cmdModelCopy, Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  // With the button disabled, the last box keeps the focus.
  page->cmdModelCopy->setEnabled(false);
  Enter(Box("txtStRakerAngle"));
  QTest::keyClick(Box("txtStRakerAngle"), Qt::Key_Down);
  EXPECT_TRUE(Box("txtStRakerAngle")->hasFocus());
}

// Entering the first anchor box hides the row-number box, and choosing a row shows it again with
// that row's number. The soil tab's first box leaves its row number shown.
TEST_F(PageTest, FirstBoxHidesTheRowNumber) {
  Open("page.dat");
  Tab(5);
  EXPECT_TRUE(Box("txtAnchNo")->isVisible());
  Enter(Box("txtAnchDepth"));
  EXPECT_FALSE(Box("txtAnchNo")->isVisible());
  ClickRow(page->ViewAnch, 0);
  EXPECT_TRUE(Box("txtAnchNo")->isVisible());
  EXPECT_EQ(Box("txtAnchNo")->text(), QStringLiteral("1"));
  Tab(1);
  ClickSoilLine(0);
  Enter(page->txtSoilName);
  EXPECT_TRUE(Box("txtSoilno")->isVisible());
}

TEST_F(PageTest, TypingElsewhereLeavesTheProjectName) {
  Open("page.dat");
  Enter(page->txtProj);
  Tab(3);
  Enter(Box("txtPwidth"));
  QTest::keyClicks(Box("txtPwidth"), QStringLiteral("42"));
  EXPECT_EQ(Box("txtPwidth")->text(), QStringLiteral("42"));
  // The project box keeps its loaded text, trailing blank included, while digits go only to the
  // box that was entered.
  EXPECT_EQ(page->txtProj->text(), QStringLiteral("Page test "));
}

TEST_F(PageTest, OptionButtonsShowNoHelp) {
  Open("page.dat");
  Enter(page->txtDivision);
  EXPECT_FALSE(Help().isEmpty());
  // An option button shows no help, while the combo box shows its own help yet keeps the left
  // colour when entered.
  Enter(page->optEcho[1]);
  EXPECT_EQ(Help(), QString());
  Enter(page->cmbOutput);
  EXPECT_EQ(Help(), U(" 해당 항별로 출력함"));
  EXPECT_EQ(Base(page->cmbOutput), QColor(255, 255, 192));
}

struct EfficiencyCase {
  const char* typed;
  Qt::Key key;
  const char* inertia;  // txtI afterwards
};

TEST_F(PageTest, EfficiencyBoxSetsTheSecondMomentOfArea) {
  Open("page.dat");
  Tab(3);  // the diaphragm-wall row (DW-D600, I = 0.04267) is selected
  ASSERT_TRUE(page->txtVwallIrat->isVisible());
  QLineEdit* irat = page->txtVwallIrat;
  QLineEdit* inertia = Box("txtI");
  const QColor iratColour = Base(irat);
  EXPECT_EQ(iratColour, QColor(255, 192, 192));
  Enter(Box("txtE"));
  Enter(irat);
  EXPECT_EQ(Base(irat), iratColour);
  EXPECT_EQ(Help(), QString());
  // The size selector shows another size: the recorded one is used.
  page->cmbVwallSize->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, so the signal is raised by hand to run the page's
  // handler for a selector showing a size other than the recorded one.
  emit page->cmbVwallSize->activated(1);
  const EfficiencyCase cases[] = {
      {"80", Qt::Key_Return, "0.03414"}, {"100", Qt::Key_Return, "0.04267"},
      {"75.5", Qt::Key_Enter, "0.03222"}, {"abc", Qt::Key_Return, "0"},
      {"80", Qt::Key_Tab, "0.03414"},    {"100", Qt::Key_Down, "unchanged"},
      {"100", Qt::Key_5, "unchanged"},
  };
  for (const EfficiencyCase& c : cases) {
    // The "unchanged" text shows whether a key wrote txtI at all.
    inertia->setText(QStringLiteral("unchanged"));
    irat->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(irat, c.key);
    EXPECT_EQ(inertia->text(), QString::fromUtf8(c.inertia)) << c.typed;
    EXPECT_TRUE(irat->hasFocus()) << c.typed;
  }
  Enter(page->ViewVwall);
  EXPECT_EQ(Base(irat), iratColour);
}

TEST_F(PageTest, LeavingWritesNothing) {
  const std::string path = Open("page.dat");
  const std::string before = test::ReadBytes(path);
  Tab(2);
  Enter(Box("txtDepth"));
  QTest::keyClick(Box("txtDepth"), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(test::ReadBytes(path), before);
  // The path with its four-character ".dat" removed and ".bak" added, so "page.dat" is checked as
  // "page.bak".
  EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 4) + ".bak"));

  Open("page.dat");
  page->cmdModelCancel->click();
  EXPECT_FALSE(page->isVisible());

  // The current file changes to another: the page closes.
  Open("page.dat");
  // Announcing the page's own file keeps the page open. Any other file closes it, clears the
  // opened file and leaves the data file's bytes as they were.
  page->CurrentFileChanged(path);
  EXPECT_TRUE(page->isVisible());
  page->CurrentFileChanged(dir / "other.dat");
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(page->OpenedFile(), std::string());
  EXPECT_EQ(test::ReadBytes(path), before);
}

}  // namespace
}  // namespace kadon
