// The model page's tabs as its commands see them: one description per tab
// of a model table (soils to inner walls) with its record table (count,
// capacity, the refusal when full), the list that shows it (columns, order
// of the rows), the entry boxes, the cells of a record and the storing of
// a list row into its record, the row copy, the member selectors and the
// step lines that name its records. The soil tab has a list of two lines a
// soil and no row list; the project tab (0) is no table.
#ifndef KADON_MAIN_EDITOR_MODELPAGES_H
#define KADON_MAIN_EDITOR_MODELPAGES_H

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/editor/rowlist.h"
#include "main/model/modeldata.h"
#include "main/model/stepreferences.h"

class QTableWidget;

namespace kadon {

// The tabs of the model page with a row list, and the one whose rows carry
// a section efficiency besides their members.
inline constexpr int kFirstRowTab = 2;
inline constexpr int kLastRowTab = 7;
inline constexpr int kProfileTab = 2;
inline constexpr int kVWallTab = 3;

struct ModelColumn {
  const char* header;
  int twips;
};

struct ModelBox {
  const char* name;
  const char* label;
};

// A record's member: kind and size in the member library (0 none).
struct MemberChoice {
  int16_t kind = 0;
  int16_t size = 0;
};

struct ModelPage {
  int16_t RecordCountTable::*count = nullptr;
  int capacity = 0;
  // The refusal of an insert into a full table.
  const char* full = "";

  // The row list, its columns (0 the number) and the entry boxes of
  // columns 1..n; none on the soil tab.
  const char* list = nullptr;
  std::vector<ModelColumn> columns;
  ModelBox number{};
  std::vector<ModelBox> values;
  // Rows stand in the text order of their depth (column 1), the deepest
  // first on the slab and inner-wall tabs.
  bool descending = false;
  // The library of the member selectors after the depth box: 0 walls,
  // 1 struts, 2 anchors; -1 for a tab without them.
  int memberFamily = -1;
  // The last entry box leads to the modify button rather than staying.
  bool chainEndsAtModify = false;
  // The table whose rows step lines (and, for soils, PROFILE rows) name
  // by number (none for the wall sections).
  std::optional<SupportTable> stepTable;

  // The number record k has: as the file gave it until a store numbers
  // the records by their places.
  int (*recordNumber)(int k) = nullptr;
  // Record k's list row, its number first.
  std::vector<QString> (*cells)(int k) = nullptr;
  // List row k into record k, numbered k.
  void (*store)(const QTableWidget& list, int k) = nullptr;
  // Record k's member; on tabs with member selectors.
  MemberChoice (*member)(int k) = nullptr;
  void (*copy)(RowList& rows, int16_t row) = nullptr;
};

// The description of a tab, 0 to 7; the project tab's is empty.
const ModelPage& ModelPageOf(int tab);
// The record count of a page's table.
inline int16_t& CountOf(const ModelPage& page) { return RecordCounts.*page.count; }

// The list-cell and box form of a single ("0.9") and of a whole number.
QString CellText(float value);
QString IntText(int value);

// The second line of a soil in the soil list: its eight values (unit
// weights, then cohesion, friction and subgrade modulus at the top and at
// the bottom), each in Str's form without its sign slot (".9", "-.5").
std::string SoilValuesLine(const std::array<float, 8>& values);

}  // namespace kadon

#endif  // KADON_MAIN_EDITOR_MODELPAGES_H
