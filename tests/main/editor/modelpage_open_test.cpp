// The model page: opening, the member library selectors, the display of
// rows and the tab changes.
#include "platform/core/gccwarnings.h"
#include "tests/main/editor/pagetest.h"

#include <QTabBar>

namespace kadon {
namespace {

using test::PageTest;

// Decodes a UTF-8 literal into a QString, so that the Korean texts in this file compare equal to
// what the page shows.
QString U(const char* s) { return QString::fromUtf8(s); }

TEST_F(PageTest, OpeningAnEmptyModel) {
  Tab(3);  // the opening turns back to the project tab
  Open("empty.dat");
  EXPECT_TRUE(page->isVisible());
  // The fixture counts the page's hides; opening a model hides it exactly once before showing it
  // again.
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(page->SSTab1->currentIndex(), 0);
  // On the project tab only modify (cmdModelCopy) is enabled; add and delete need a list tab, as
  // TabChanges shows when it returns to tab 0.
  EXPECT_TRUE(page->cmdModelCopy->isEnabled());
  EXPECT_FALSE(page->cmdModelAdd->isEnabled());
  EXPECT_FALSE(page->cmdModelDelete->isEnabled());
  EXPECT_EQ(page->lstSoil->count(), 0);
  // All six tables must be empty; the object name is streamed so that a failure names the table.
  for (QTableWidget* list : {page->ViewDepth, page->ViewVwall, page->ViewSt, page->ViewAnch,
                             page->ViewSlab, page->ViewWall}) {
    EXPECT_EQ(list->rowCount(), 0) << list->objectName().toStdString();
  }
  // No division line: 0. Output level 4: item 0.
  EXPECT_EQ(page->txtDivision->text(), QStringLiteral("0"));
  EXPECT_EQ(page->cmbOutput->currentIndex(), 0);
  // The project name keeps the one blank that follows each of its words.
  EXPECT_EQ(page->txtProj->text(), QStringLiteral("Empty "));
  EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(PageTest, OutputLevelBelowZeroSelectsNothing) {
  Open("negative_output.dat");
  // A level below zero matches no item, so nothing is selected even though the four items are all
  // present.
  EXPECT_EQ(page->cmbOutput->currentIndex(), -1);
  EXPECT_EQ(page->cmbOutput->count(), 4);
  EXPECT_EQ(page->cmbOutput->itemText(3), U("3 : 2항 + 탄소성 해석 반복과정"));
}

TEST_F(PageTest, AFileThatCannotBeRead) {
  // mnuModel_Click opens RecentFiles[1], so pointing it at a file that does not exist makes the
  // read fail.
  RecentFiles[1] = dir / "missing.dat";
  page->mnuModel_Click();
  // Settle runs the queued events before the message boxes are counted.
  Settle();
  ASSERT_EQ(log.Boxes().size(), 1u);
  // The message holds a literal backslash-r backslash-n pair, not a line break, followed by the
  // path and the system's error text.
  EXPECT_EQ(log.Boxes()[0].text, "파일 error\\r\\n" + (dir / "missing.dat") + ": No such file or directory");
  // After the failed read the page still shows, with every control at its default.
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->txtProj->text(), QString());
  EXPECT_EQ(page->txtDivision->text(), QStringLiteral("0"));
  EXPECT_TRUE(page->optSolution[0]->isChecked());
  EXPECT_TRUE(page->optEcho[0]->isChecked());
  EXPECT_EQ(page->cmbOutput->currentIndex(), 0);
  EXPECT_EQ(page->txtPointsPlus->text(), QStringLiteral("PLUS  "));
  EXPECT_EQ(page->txtPointsMinus->text(), QStringLiteral("MINUS  "));
  EXPECT_EQ(page->lstSoil->count(), 0);
}

struct ColumnCase {
  const char* header;
  int twips;
};

TEST_F(PageTest, ListsShowTheRecords) {
  Open("page.dat");
  // Each soil takes two lines, its number and name and then its eight values, so two soils give
  // four lines.
  ASSERT_EQ(page->lstSoil->count(), 4);
  EXPECT_EQ(page->lstSoil->item(0)->text(), U(" 3        silty sand"));
  // The values line shows the numbers as the file wrote them, so 0.9 stays ".9".
  EXPECT_EQ(page->lstSoil->item(1)->text(),
            U("      1.8        .9        0        30        2000        0        30        2000"));
  EXPECT_EQ(page->lstSoil->item(2)->text(), U(" 4        clay"));
  EXPECT_TRUE(page->optSolution[1]->isChecked());
  EXPECT_EQ(page->cmbOutput->currentIndex(), 2);
  // The points box shows the stored list after a "PLUS" prefix and two blanks.
  EXPECT_EQ(page->txtPointsPlus->text(), QStringLiteral("PLUS  5 10 "));
  EXPECT_EQ(page->txtPointsMinus->text(), QStringLiteral("MINUS  7.5 "));
  EXPECT_EQ(page->txtDivision->text(), QStringLiteral("0.5"));

  // 0.9 is ".9" in the soil list and "0.9" in a list view.
  const QStringList depthRow0 = {"1", "2.5", "3", "3"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(page->ViewDepth, 0, c), depthRow0[c]);
  const QStringList wallRow0 = {"1", "15", "0.02", "0.0002", "2.1E+07", "1.8", "0.3", "1.8", "32.64"};
  // The column index is streamed so that a failure names the cell.
  for (int c = 0; c < 9; ++c) EXPECT_EQ(Cell(page->ViewVwall, 0, c), wallRow0[c]) << c;
  EXPECT_EQ(Cell(page->ViewSlab, 1, 2), QStringLiteral("0.3"));
  EXPECT_EQ(Cell(page->ViewAnch, 0, 2), QStringLiteral("0.000691"));
  EXPECT_EQ(page->ViewSt->rowCount(), 2);
  EXPECT_EQ(page->ViewWall->rowCount(), 1);

  const std::vector<std::pair<QTableWidget*, std::vector<ColumnCase>>> lists = {
      {page->ViewDepth,
       {{"토층번호", 900}, {"바닥까지의심도", 1450}, {"배면측토질번호", 1450}, {"굴착측토질번호", 1450}}},
      {page->ViewVwall,
       {{"번호", 740}, {"깊이", 740}, {"단면적", 1400}, {"단면2차모멘트", 1450}, {"탄성계수", 1000},
        {"설치간격", 1000}, {"수동토압", 1000}, {"주동토압", 1000}, {"항복모멘트", 1200}}},
      {page->ViewSt,
       {{"번호", 600}, {"깊이", 600}, {"단면적", 1000}, {"길이", 800}, {"설치간격", 1000},
        {"초기인장력", 1200}, {"손실율", 1000}, {"초기변위", 1000}, {"Raker각도", 1100}}},
      {page->ViewAnch,
       {{"번호", 600}, {"깊이", 600}, {"단면적", 1200}, {"설치각도", 1000}, {"길이", 730},
        {"설치간격", 1000}, {"초기인장력", 1200}, {"손실율", 1000}, {"초기변위", 1000}}},
      {page->ViewSlab,
       {{"SLAB번호", 1500}, {"설치깊이", 1500}, {"SLAB두께", 1680}, {"길이", 1500},
        {"SLAB설치시의변위", 2000}}},
      {page->ViewWall,
       {{"벽체번호", 1000}, {"벽체상단까지의깊이", 2000}, {"벽체하단까지의깊이", 2000},
        {"벽체두께", 1200}, {"벽체소성저항모멘트", 2000}}},
  };
  for (const auto& [list, columns] : lists) {
    // An ASSERT stops the loop below from indexing past the expected columns when the counts
    // differ.
    ASSERT_EQ(list->columnCount(), static_cast<int>(columns.size()));
    for (int c = 0; c < list->columnCount(); ++c) {
      EXPECT_EQ(list->horizontalHeaderItem(c)->text(), U(columns[c].header));
      // At 15 twips a pixel, 900 gives 60, 1450 gives 96.67, rounded to 97, and 740 gives 49.33,
      // rounded to 49.
      EXPECT_EQ(list->columnWidth(c), qRound(columns[c].twips / 15.0)) << columns[c].header;
    }
  }
}

TEST_F(PageTest, WallRowsShowTheirMembers) {
  Open("page.dat");
  // Before a member tab is shown, choosing in the selectors does nothing.
  page->cmbVwallKinds->setCurrentIndex(2);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test emits
  // it by hand.
  emit page->cmbVwallKinds->activated(2);
  EXPECT_EQ(page->cmbVwallSize->count(), 0);
  // The selectors stay inert until a member tab has been shown.
  EXPECT_FALSE(page->MemberCombosActive);
  EXPECT_EQ(page->cmbVwallKinds->count(), 11);  // "사용자" and ten kinds

  // Tab 3 is the wall tab; it shows the last wall row.
  Tab(3);
  // The last row, a diaphragm wall matched on its area with half the I.
  EXPECT_EQ(page->cmbVwallKinds->currentIndex(), 10);
  EXPECT_EQ(page->cmbVwallSize->currentText(), QStringLiteral("DW-D600"));
  EXPECT_EQ(Box("txtVwallNo")->text(), QStringLiteral("2"));
  EXPECT_EQ(Box("txtI")->text(), QStringLiteral("0.021335"));
  EXPECT_EQ(Box("txtVwallArea")->text(), QStringLiteral("0.6"));
  EXPECT_TRUE(page->txtVwallIrat->isVisible());
  EXPECT_TRUE(page->lblVwallIrat->isVisible());
  EXPECT_EQ(page->txtVwallIrat->text(), QStringLiteral("50"));

  ClickRow(page->ViewVwall, 0);
  EXPECT_EQ(page->cmbVwallKinds->currentText(), QStringLiteral("HPILE"));
  EXPECT_EQ(page->cmbVwallSize->currentText(), QStringLiteral("H-2"));
  EXPECT_EQ(Box("txtI")->text(), QStringLiteral("0.0002"));
  EXPECT_EQ(Box("txtMyield")->text(), QStringLiteral("32.64"));
  // The H-pile row is not the tenth kind, so the efficiency box is hidden.
  EXPECT_FALSE(page->txtVwallIrat->isVisible());

  // "사용자" empties and disables the sizes and keeps the boxes.
  page->cmbVwallKinds->setCurrentIndex(0);
  emit page->cmbVwallKinds->activated(0);
  EXPECT_EQ(page->cmbVwallSize->count(), 0);
  EXPECT_FALSE(page->cmbVwallSize->isEnabled());
  // "사용자" leaves the boxes with the H row's own area, 0.02.
  EXPECT_EQ(Box("txtVwallArea")->text(), QStringLiteral("0.02"));
  // The tenth kind shows the efficiency box, any other hides it.
  page->cmbVwallKinds->setCurrentIndex(10);
  emit page->cmbVwallKinds->activated(10);
  EXPECT_TRUE(page->txtVwallIrat->isVisible());
  EXPECT_TRUE(page->cmbVwallSize->isEnabled());
  EXPECT_EQ(page->cmbVwallSize->currentIndex(), 0);
  EXPECT_EQ(Box("txtVwallArea")->text(), QStringLiteral("0.6"));
  EXPECT_EQ(Box("txtI")->text(), QStringLiteral("0.04267"));
  page->cmbVwallKinds->setCurrentIndex(2);
  emit page->cmbVwallKinds->activated(2);
  EXPECT_FALSE(page->txtVwallIrat->isVisible());
  EXPECT_EQ(Box("txtI")->text(), QStringLiteral("0.0003"));
}

TEST_F(PageTest, StrutRowShowsTheLibraryArea) {
  Open("page.dat");
  Tab(4);
  // The table keeps the row's own area, 0.020005, while the selector matches it to H-S2 and the
  // box shows the library's 0.02.
  EXPECT_EQ(Cell(page->ViewSt, 1, 2), QStringLiteral("0.020005"));
  EXPECT_EQ(page->cmbStSize->currentText(), QStringLiteral("H-S2"));
  EXPECT_EQ(Box("txtStArea")->text(), QStringLiteral("0.02"));
  EXPECT_EQ(Box("txtStRakerAngle")->text(), QStringLiteral("30"));
  Tab(5);
  EXPECT_EQ(page->cmbAnchSize->currentText(), QStringLiteral("P-1"));
}

TEST_F(PageTest, FiftyWallKindsAreListed) {
  ClearMemberLibrary();
  // Kinds are indexed from 1, so together with "사용자" the combo reaches kMaxWallKinds + 1 items, 51
  // here.
  for (int k = 1; k <= kMaxWallKinds; ++k) {
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    MemberLibrary.WallKinds[k].KindName = "K" + std::to_string(k);
    KADON_GCC12_RESTRICT_ON
  }
  // FillKindCombos is called directly, since no model is opened in this test.
  page->FillKindCombos();
  ASSERT_EQ(page->cmbVwallKinds->count(), 51);
  EXPECT_EQ(page->cmbVwallKinds->itemText(0), U("사용자"));
  EXPECT_EQ(page->cmbVwallKinds->itemText(50), QStringLiteral("K50"));
  // Refilling the combo leaves no item current.
  EXPECT_EQ(page->cmbVwallKinds->currentIndex(), -1);
}

TEST_F(PageTest, SoilClicks) {
  Open("page.dat");
  Tab(1);
  // Clicking the values line selects both lines of soil 3 and fills its boxes.
  ClickSoilLine(1);
  EXPECT_EQ(Box("txtSoilno")->text(), QStringLiteral("3"));
  EXPECT_EQ(page->txtSoilName->text(), QStringLiteral("silty sand "));
  EXPECT_EQ(page->soilValues[0]->text(), QStringLiteral("1.8"));
  EXPECT_EQ(page->soilValues[1]->text(), QStringLiteral("0.9"));
  EXPECT_EQ(page->soilValues[7]->text(), QStringLiteral("2000"));
  EXPECT_EQ(SelectedSoilLines(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(page->txtSoilName->hasFocus());
  EXPECT_TRUE(Box("txtSoilno")->isVisible());
  // The selected soil clicked again: none selected, the boxes filled.
  ClickSoilLine(0);
  EXPECT_TRUE(SelectedSoilLines().empty());
  EXPECT_EQ(page->txtSoilName->text(), QStringLiteral("silty sand "));
}

TEST_F(PageTest, TabChanges) {
  Open("page.dat");
  // A list tab with rows: the last row selected, shown, the list focused.
  Enter(Box("txtProj"));
  Tab(2);
  EXPECT_EQ(page->ViewDepth->selectedRanges().size(), 1);
  // Row 1 is the last of the two profile rows.
  EXPECT_EQ(page->ViewDepth->selectedRanges()[0].topRow(), 1);
  EXPECT_TRUE(page->ViewDepth->hasFocus());
  EXPECT_EQ(Help(), QString());
  EXPECT_EQ(Box("txtDepth")->text(), QStringLiteral("12"));
  EXPECT_EQ(Box("txtDepthNo")->text(), QStringLiteral("2"));
  EXPECT_TRUE(page->cmdModelCopy->isEnabled());
  EXPECT_TRUE(page->cmdModelAdd->isEnabled());
  EXPECT_TRUE(page->cmdModelDelete->isEnabled());
  // Another row selected, then back: the last row again.
  ClickRow(page->ViewDepth, 0);
  EXPECT_EQ(Box("txtDepth")->text(), QStringLiteral("2.5"));
  // On the project tab add and delete are disabled again.
  Tab(0);
  EXPECT_TRUE(page->cmdModelCopy->isEnabled());
  EXPECT_FALSE(page->cmdModelAdd->isEnabled());
  EXPECT_FALSE(page->cmdModelDelete->isEnabled());
  Tab(2);
  // Coming back to the tab selects the last row again, not the row clicked before.
  EXPECT_EQ(Box("txtDepth")->text(), QStringLiteral("12"));
  // The soil tab: the last soil, the focus in its name.
  Tab(1);
  EXPECT_EQ(page->txtSoilName->text(), QStringLiteral("clay "));
  EXPECT_TRUE(page->txtSoilName->hasFocus());
  EXPECT_TRUE(page->cmdModelDelete->isEnabled());
}

TEST_F(PageTest, TabChangesOnAnEmptyModel) {
  Open("page.dat");
  Tab(3);
  Tab(1);
  // Reopening an empty model while the soil tab is shown; the wall boxes still hold the earlier
  // model's values until its tab is shown.
  Open("empty.dat");
  // Boxes left from the earlier opening are emptied by the empty tabs.
  // The user clicks the tab: the focus stays where it was.
  Enter(page->txtModelHelp);
  QTabBar* bar = page->SSTab1->tabBar();
  // A real mouse click on the tab bar, unlike Tab(), leaves the focus where it was.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(3).center());
  Settle();
  EXPECT_EQ(page->SSTab1->currentIndex(), 3);
  EXPECT_TRUE(page->txtModelHelp->hasFocus());
  EXPECT_EQ(Box("txtVWallDepth")->text(), QString());
  EXPECT_EQ(Box("txtI")->text(), QString());
  EXPECT_EQ(Box("txtVwallNo")->text(), QString());
  EXPECT_FALSE(page->txtVwallIrat->isVisible());
  // With no rows, only add stays enabled.
  EXPECT_FALSE(page->cmdModelCopy->isEnabled());
  EXPECT_TRUE(page->cmdModelAdd->isEnabled());
  EXPECT_FALSE(page->cmdModelDelete->isEnabled());
  Tab(1);
  EXPECT_EQ(page->txtSoilName->text(), QString());
  EXPECT_FALSE(page->cmdModelCopy->isEnabled());
  EXPECT_TRUE(page->cmdModelAdd->isEnabled());
}

TEST_F(PageTest, HelpBoxShowsTheLastFieldsHelpAgain) {
  Open("page.dat");
  Enter(page->txtDivision);
  // Entering the help box shows the help of the field entered last, here txtDivision.
  Enter(page->txtModelHelp);
  EXPECT_EQ(Help(), U(" 수직벽의 분할간격, Defalut=0.5m"));
  Tab(2);  // the list takes the focus: its help is empty
  Enter(page->txtModelHelp);
  EXPECT_EQ(Help(), QString());
  Enter(Box("txtActNo"));
  EXPECT_EQ(Help(), U(" 배면측 토질번호"));
  // The tab bar has no help of its own, so it clears the help for the help box as well.
  Enter(page->SSTab1->tabBar());
  EXPECT_EQ(Help(), QString());
  Enter(page->txtModelHelp);
  EXPECT_EQ(Help(), QString());
}

}  // namespace
}  // namespace kadon
