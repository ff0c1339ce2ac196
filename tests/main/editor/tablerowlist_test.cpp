// A list view as a row list: the row copy on a real table widget.
#include "main/editor/tablerowlist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include "main/editor/Clpboard.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

// Creates one QApplication for the whole test process and never deletes it; argc and argv are
// static because QApplication keeps referring to them for its lifetime.
QApplication& App() {
  static int argc = 1;
  static char name[] = "tablerowlist_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

TEST(TableRowList, DuplicatesARowOfAListView) {
  App();
  QTableWidget table(0, 5);
  table.setObjectName(QStringLiteral("ViewSlab"));
  table.setProperty("sortDescending", true);
  TableRowList list(table);
  // The rows are numbered from 1, so the table ends with three rows; column 1 holds 10 - k, which
  // gives 9, 8 and 7.
  for (int k = 1; k <= 3; ++k) {
    list.InsertRow(k);
    list.SetCell(k, 0, std::to_string(k));
    list.SetCell(k, 1, std::to_string(10 - k));
  }
  list.SetCell(2, 4, "1.50");
  // Rows 4 and 0 lie outside the three rows, and both read as empty text.
  EXPECT_EQ(list.Cell(4, 0), "");
  EXPECT_EQ(list.Cell(0, 0), "");
  // The slab count matches the three rows, so the copy can be seen to raise it to 4.
  RecordCounts.slabs = 3;
  CopySlabRow(list, 2);
  ASSERT_EQ(table.rowCount(), 4);
  const char* numbers[] = {"1", "2", "3", "4"};
  // The copy of row 2 repeats its depth (8) and its "1.50", while the first column is renumbered 1
  // to 4.
  const char* depths[] = {"9", "8", "8", "7"};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(table.item(r, 0)->text().toStdString(), numbers[r]);
    EXPECT_EQ(table.item(r, 1)->text().toStdString(), depths[r]);
  }
  EXPECT_EQ(table.item(2, 4)->text(), QStringLiteral("1.50"));
  EXPECT_TRUE(list.SortDescending());
  EXPECT_EQ(RecordCounts.slabs, 4);
}

}  // namespace
}  // namespace kadon
