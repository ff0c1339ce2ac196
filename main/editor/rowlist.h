// A list of rows of texts as the row procedures of the editors see it:
// rows counted from 1, column 0 the row number, columns 1.. the values.
// The windows' list views provide it; tests use the plain TextRowList.
#ifndef KADON_MAIN_EDITOR_ROWLIST_H
#define KADON_MAIN_EDITOR_ROWLIST_H

#include <string>
#include <vector>

namespace kadon {

class RowList {
public:
  virtual ~RowList() = default;
  // The list's control name ("ViewSlab", "ViewDVwall", ...).
  virtual std::string Name() const = 0;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  // Texts are UTF-8; a cell outside the list reads empty.
  virtual std::string Cell(int row, int column) const = 0;
  virtual void SetCell(int row, int column, const std::string& text) = 0;
  // Inserts an empty row that becomes row `row` (1 to RowCount() + 1).
  virtual void InsertRow(int row) = 0;
  // The direction of the list's next depth sort.
  virtual void SetSortDescending(bool descending) = 0;
  virtual bool SortDescending() const = 0;
};

// Rows of texts in memory.
class TextRowList : public RowList {
public:
  TextRowList(std::string name, int columns) : name_(std::move(name)), columns_(columns) {}
  std::string Name() const override { return name_; }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  int ColumnCount() const override { return columns_; }
  std::string Cell(int row, int column) const override {
    if (row < 1 || row > RowCount() || column < 0 || column >= columns_) return {};
    return rows_[row - 1][column];
  }
  void SetCell(int row, int column, const std::string& text) override {
    if (row < 1 || row > RowCount() || column < 0 || column >= columns_) return;
    rows_[row - 1][column] = text;
  }
  void InsertRow(int row) override {
    if (row < 1 || row > RowCount() + 1) return;
    rows_.insert(rows_.begin() + (row - 1), std::vector<std::string>(columns_));
  }
  void SetSortDescending(bool descending) override { descending_ = descending; }
  bool SortDescending() const override { return descending_; }

  // Appends a row of cells (missing cells empty, extra cells dropped).
  void AddRow(std::vector<std::string> cells) {
    cells.resize(columns_);
    rows_.push_back(std::move(cells));
  }
  const std::vector<std::string>& Row(int row) const { return rows_[row - 1]; }

private:
  std::string name_;
  int columns_;
  bool descending_ = false;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace kadon

#endif  // KADON_MAIN_EDITOR_ROWLIST_H
