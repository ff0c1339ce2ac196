/*
 * Maps the editors' rows, counted from 1, onto the widget's rows, counted from 0, with column
 * numbers passed through unchanged. A cell without an item reads empty, and the sort direction is
 * a dynamic property on the widget.
 */
#include "main/editor/tablerowlist.h"

#include <QTableWidget>
#include <QVariant>

namespace kadon {

std::string TableRowList::Name() const { return table_.objectName().toStdString(); }

int TableRowList::RowCount() const { return table_.rowCount(); }

int TableRowList::ColumnCount() const { return table_.columnCount(); }

std::string TableRowList::Cell(int row, int column) const {
  // Row 1 is widget row 0; an empty cell or one outside the table has no item.
  const QTableWidgetItem* item = table_.item(row - 1, column);
  return item != nullptr ? item->text().toStdString() : std::string();
}

void TableRowList::SetCell(int row, int column, const std::string& text) {
  if (row < 1 || row > table_.rowCount() || column < 0 || column >= table_.columnCount()) return;
  const QString t = QString::fromStdString(text);
  // An existing item is edited in place; otherwise the table takes the new item.
  if (QTableWidgetItem* item = table_.item(row - 1, column)) {
    item->setText(t);
  } else {
    table_.setItem(row - 1, column, new QTableWidgetItem(t));
  }
}

void TableRowList::InsertRow(int row) {
  if (row < 1 || row > table_.rowCount() + 1) return;
  table_.insertRow(row - 1);
  for (int c = 0; c < table_.columnCount(); ++c) {
    // Every cell of the new row gets an empty item.
    table_.setItem(row - 1, c, new QTableWidgetItem(QString()));
  }
}

void TableRowList::SetSortDescending(bool descending) {
  table_.setProperty("sortDescending", descending);
}

// A widget never given the property reads false, meaning ascending.
bool TableRowList::SortDescending() const { return table_.property("sortDescending").toBool(); }

}  // namespace kadon
