// A QTableWidget seen as a RowList: the editors' list views. The direction
// of the next depth sort is kept on the widget itself (its property
// "sortDescending"), since the widget's own sorting is never used.
#ifndef KADON_MAIN_EDITOR_TABLEROWLIST_H
#define KADON_MAIN_EDITOR_TABLEROWLIST_H

#include "main/editor/rowlist.h"

class QTableWidget;

namespace kadon {

class TableRowList : public RowList {
public:
  explicit TableRowList(QTableWidget& table) : table_(table) {}
  std::string Name() const override;
  int RowCount() const override;
  int ColumnCount() const override;
  std::string Cell(int row, int column) const override;
  void SetCell(int row, int column, const std::string& text) override;
  void InsertRow(int row) override;
  void SetSortDescending(bool descending) override;
  bool SortDescending() const override;

private:
  QTableWidget& table_;
};

}  // namespace kadon

#endif  // KADON_MAIN_EDITOR_TABLEROWLIST_H
