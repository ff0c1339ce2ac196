/*
 * Copies a selected row of the model and design lists: each copy inserts a duplicate of the list
 * row just below it, raises the record count and shifts the table records behind it down one
 * place, so the new record repeats its source. Model tables are then renumbered by position, and
 * design tables keep their numbers. Design wall segments are renumbered by position, and their
 * family's option record is copied along with them, while the segment numbers in the other family
 * tables move down. Everything works on the shared RecordCounts and the global record tables.
 * DuplicateRow must run before a table shift, since it raises the count that the shift reads.
 */
#include "main/editor/Clpboard.h"

#include <array>
#include <cctype>

#include "common/numtext.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"
#include "platform/core/ui.h"

namespace kadon {
namespace {

// An OK box with an exclamation icon under a fixed caption; the callers return right after it
// without changing anything.
void Refuse(const char* text) {
  Ui().MessageBox(text, MsgStyle{MsgButtons::Ok, MsgIcon::Exclamation, 0}, "오류");
}

// The option-record box that has no title or icon of its own.
void OptionRecordMissing() { Ui().MessageBox("오류", MsgStyle{MsgButtons::Ok, MsgIcon::None, 0}); }

// The plain number text of a row number ("7", no blanks).
std::string NumberText(double value) { return CStr(ToSingle(value)); }

// Moves records row+1 .. count-1 down one place so that record row + 1
// becomes a copy of record row (count already raised).
template <typename Table>
void ShiftRecordsDown(Table& table, int row, int count) {
  // Example: count raised to 4, row 2: table[4]=table[3], then table[3]=table[2], so records 2 and
  // 3 are equal.
  for (int c = count; c >= row + 1; --c) table[c] = table[c - 1];
}

template <typename Table>
void NumberByPosition(Table& table, int count) {
  // Record k gets number k, for k from 1 to count.
  for (int k = 1; k <= count; ++k) table[k].number = static_cast<int16_t>(k);
}

template <typename Table>
void CopyModelRow(RowList& list, int16_t row, Table& table, int16_t& count, int maximum,
                  const char* refusal) {
  // The capacity is checked before the row, so a full table shows the refusal even for an
  // out-of-range row.
  if (count >= maximum) {
    Refuse(refusal);
    return;
  }
  // An out-of-range row does nothing, and no message is shown.
  if (row < 1 || row > count || row > list.RowCount()) return;
  DuplicateRow(list, row, count);
  ShiftRecordsDown(table, row, count);
  // The saved file numbers the records as they stand, and the analysis
  // indexes its tables by those numbers: each record takes its position.
  NumberByPosition(table, count);
}

// Works like CopyModelRow without the renumbering: the copy keeps its source's number field.
template <typename Table>
void CopyDesignRow(RowList& list, int16_t row, Table& table, int16_t& count, int maximum,
                   const char* refusal) {
  if (count >= maximum) {
    Refuse(refusal);
    return;
  }
  if (row < 1 || row > count || row > list.RowCount()) return;
  DuplicateRow(list, row, count);
  ShiftRecordsDown(table, row, count);
}

enum class Family { None, HPile, SheetPile, Cip, Scw, DWall };

// Any kind name whose first two letters are none of the five codes gives None.
Family FamilyOf(const std::string& kindName) {
  const std::string f = WallFamilyOfKind(kindName);
  if (f == "HP") return Family::HPile;
  if (f == "SP") return Family::SheetPile;
  if (f == "CI") return Family::Cip;
  if (f == "SC") return Family::Scw;
  if (f == "DW") return Family::DWall;
  return Family::None;
}

// Returns a reference so that callers can compare or raise the count; None falls through to the
// D-wall count.
int16_t& FamilyCount(Family f) {
  switch (f) {
    case Family::HPile: return RecordCounts.hpileOptions;
    case Family::SheetPile: return RecordCounts.sheetPileOptions;
    case Family::Cip: return RecordCounts.cipOptions;
    case Family::Scw: return RecordCounts.scwOptions;
    default: return RecordCounts.dwallOptions;
  }
}

const char* FamilyRefusal(Family f) {
  switch (f) {
    case Family::HPile: return "H-Pile을 더 추가할 수 없습니다.";
    case Family::SheetPile: return "Sheet Pile을 더 추가할 수 없습니다.";
    case Family::Cip: return "CIP를 더 추가할 수 없습니다.";
    case Family::Scw: return "SCW를 더 추가할 수 없습니다.";
    default: return "DWALL을 더 추가할 수 없습니다.";
  }
}

// Position of the first record of a family table holding segment `row`,
// 0 when none does.
template <typename Table>
int FindOption(const Table& table, int count, int row) {
  // The search stops at count or the table's size, whichever comes first, and returns the first
  // match only.
  for (int j = 1; j <= count && j < static_cast<int>(table.size()); ++j) {
    if (table[j].segmentNo == row) return j;
  }
  return 0;
}

int FindOption(Family f, int row) {
  switch (f) {
    case Family::HPile: return FindOption(HPileOption, RecordCounts.hpileOptions, row);
    case Family::SheetPile: return FindOption(SheetPileOption, RecordCounts.sheetPileOptions, row);
    case Family::Cip: return FindOption(CipOption, RecordCounts.cipOptions, row);
    case Family::Scw: return FindOption(ScwOption, RecordCounts.scwOptions, row);
    case Family::DWall: return FindOption(DWallOption, RecordCounts.dwallOptions, row);
    default: return 0;
  }
}

template <typename Table>
void RaiseSegmentsBehind(Table& table, int count, int row) {
  // Only segments strictly behind row are raised; the record of row itself keeps its number.
  for (int i = 1; i <= count && i < static_cast<int>(table.size()); ++i) {
    if (table[i].segmentNo > row) ++table[i].segmentNo;
  }
}

template <typename Table>
void CopyOption(Family family, Table& table, int16_t& count, int16_t row) {
  // A missing record and a full table show the same box, and nothing moves.
  const int j = FindOption(table, count, row);
  if (j == 0 || count >= kWallOptionCapacity) {
    OptionRecordMissing();
    return;
  }
  // Example: segments 1,3,4 and row 3 give j=2; after the loop they are 1,3,4,5, with the copy at
  // 3 holding segment 4.
  for (int i = count; i >= j; --i) {
    table[i + 1] = table[i];
    ++table[i + 1].segmentNo;
  }
  ++count;
  // The segments of the other families behind the row moved down too.
  if (family != Family::HPile) RaiseSegmentsBehind(HPileOption, RecordCounts.hpileOptions, row);
  if (family != Family::SheetPile)
    RaiseSegmentsBehind(SheetPileOption, RecordCounts.sheetPileOptions, row);
  if (family != Family::Cip) RaiseSegmentsBehind(CipOption, RecordCounts.cipOptions, row);
  if (family != Family::Scw) RaiseSegmentsBehind(ScwOption, RecordCounts.scwOptions, row);
  if (family != Family::DWall) RaiseSegmentsBehind(DWallOption, RecordCounts.dwallOptions, row);
}

}  // namespace

// Skips leading blanks and upper-cases the next two characters; "  cip" gives "CI", and a name
// with fewer than two characters after its blanks gives an empty string.
std::string WallFamilyOfKind(const std::string& kindName) {
  size_t start = kindName.find_first_not_of(' ');
  if (start == std::string::npos || kindName.size() < start + 2) return {};
  std::string two = kindName.substr(start, 2);
  for (char& ch : two) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const char* f : {"HP", "SP", "CI", "SC", "DW"}) {
    if (two == f) return two;
  }
  return {};
}

void DuplicateRow(RowList& list, int16_t row, int16_t& count) {
  if (row < 1 || row > list.RowCount()) return;
  list.InsertRow(row + 1);
  // The copy's number is its source's leading number plus one: copying row 2, numbered "2", gives
  // "3".
  list.SetCell(row + 1, 0, NumberText(LeadingNumber(list.Cell(row, 0)) + 1));
  ++count;
  // The rows are numbered in order, so the sort by the number column that
  // would follow here leaves them where they are; the number texts are
  // the plain numbers either way.
  for (int k = 1; k <= list.RowCount(); ++k) {
    // Every number cell is rewritten as its plain number text.
    list.SetCell(k, 0, NumberText(LeadingNumber(list.Cell(k, 0))));
  }
  const std::string name = list.Name();
  // Only the lists named ViewSlab and ViewWall get the descending sort flag.
  if (name == "ViewSlab" || name == "ViewWall") list.SetSortDescending(true);
  // Column 0 already holds the new number, so copying starts at column 1.
  for (int col = 1; col < list.ColumnCount(); ++col) {
    list.SetCell(row + 1, col, list.Cell(row, col));
  }
  // Rows after the copy are numbered by position: copying row 2 of 3 makes the old row 3 into row
  // 4, numbered "4".
  for (int k = row + 2; k <= count && k <= list.RowCount(); ++k) {
    list.SetCell(k, 0, NumberText(k));
  }
}

// Each model copy passes its table's limit (20, 5, 30, 20, 20, 20) and refusal text; a copy is
// refused once the count reaches that limit.
void CopyDepthRow(RowList& list, int16_t row) {
  CopyModelRow(list, row, ProfileData, RecordCounts.profiles, 20, "토층을 더 추가할 수 없습니다.");
}
void CopyVwallRow(RowList& list, int16_t row) {
  CopyModelRow(list, row, VWallData, RecordCounts.vwalls, 5, "수직벽을 더 추가할 수 없습니다.");
}
void CopyStRow(RowList& list, int16_t row) {
  CopyModelRow(list, row, StrutData, RecordCounts.struts, 30, "스트러트를 더 추가할 수 없습니다.");
}
void CopyAnchRow(RowList& list, int16_t row) {
  CopyModelRow(list, row, AnchorData, RecordCounts.anchors, 20, "앵커를 더 추가할 수 없습니다.");
}
void CopySlabRow(RowList& list, int16_t row) {
  CopyModelRow(list, row, SlabData, RecordCounts.slabs, 20, "슬래브를 더 추가할 수 없습니다.");
}
void CopyWallRow(RowList& list, int16_t row) {
  CopyModelRow(list, row, WallData, RecordCounts.innerWalls, 20, "벽체를 더 추가할 수 없습니다.");
}

void CopyDVwallRow(RowList& list, int16_t row) {
  int16_t& count = RecordCounts.designWalls;
  if (count >= 5) {
    Refuse("수직벽을 더 추가할 수 없습니다.");
    return;
  }
  if (row < 1 || row > count || row > list.RowCount()) return;
  // Column 3 of the wall list holds the kind name, which decides the family.
  const Family family = FamilyOf(list.Cell(row, 3));
  if (family != Family::None) {
    // Both checks come before DuplicateRow, so a refusal leaves the list, the segments and the
    // option tables unchanged.
    if (FamilyCount(family) >= kWallOptionCapacity) {
      Refuse(FamilyRefusal(family));
      return;
    }
    // A segment without its option record would leave the family out of
    // step with its segments: refuse before anything moves.
    if (FindOption(family, row) == 0) {
      OptionRecordMissing();
      return;
    }
  }
  DuplicateRow(list, row, count);
  // Segments behind the copy move down and each takes its position as segmentNo, so the copy at
  // row+1 gets row+1.
  for (int c = count; c >= row + 1; --c) {
    DesignWallSegment[c] = DesignWallSegment[c - 1];
    DesignWallSegment[c].segmentNo = static_cast<int16_t>(c);
  }
  // A family copy also raises the other families' segments behind row, so each case shifts all
  // five tables' numbers once.
  switch (family) {
    case Family::HPile: CopyHpOption(row); break;
    case Family::SheetPile: CopySpOption(row); break;
    case Family::Cip: CopyCipOption(row); break;
    case Family::Scw: CopyScwOption(row); break;
    case Family::DWall: CopyDwOption(row); break;
    case Family::None:
      // No record of its own to copy, but the segments behind the row
      // moved down one place, and their option records follow them.
      RaiseSegmentsBehind(HPileOption, RecordCounts.hpileOptions, row);
      RaiseSegmentsBehind(SheetPileOption, RecordCounts.sheetPileOptions, row);
      RaiseSegmentsBehind(CipOption, RecordCounts.cipOptions, row);
      RaiseSegmentsBehind(ScwOption, RecordCounts.scwOptions, row);
      RaiseSegmentsBehind(DWallOption, RecordCounts.dwallOptions, row);
      break;
  }
}

// Design copies are limited to 5 rows, or 20 for anchors.
void CopyDStrutRow(RowList& list, int16_t row) {
  CopyDesignRow(list, row, DesignStrut, RecordCounts.designStruts, 5,
                "스트러트를 더 추가할 수 없습니다.");
}
void CopyDWaleRow(RowList& list, int16_t row) {
  CopyDesignRow(list, row, DesignWale, RecordCounts.designWales, 5, "띠장을 더 추가할 수 없습니다.");
}
void CopyDTimberRow(RowList& list, int16_t row) {
  CopyDesignRow(list, row, DesignTimber, RecordCounts.designTimbers, 5,
                "토류판을 더 추가할 수 없습니다.");
}
void CopyDAnchorRow(RowList& list, int16_t row) {
  CopyDesignRow(list, row, DesignAnchor, RecordCounts.designAnchors, 20,
                "앵커를 더 추가할 수 없습니다.");
}

// Each wrapper ties a family to its own option table and count.
void CopyHpOption(int16_t row) {
  CopyOption(Family::HPile, HPileOption, RecordCounts.hpileOptions, row);
}
void CopySpOption(int16_t row) {
  CopyOption(Family::SheetPile, SheetPileOption, RecordCounts.sheetPileOptions, row);
}
void CopyCipOption(int16_t row) { CopyOption(Family::Cip, CipOption, RecordCounts.cipOptions, row); }
void CopyScwOption(int16_t row) { CopyOption(Family::Scw, ScwOption, RecordCounts.scwOptions, row); }
void CopyDwOption(int16_t row) {
  CopyOption(Family::DWall, DWallOption, RecordCounts.dwallOptions, row);
}

}  // namespace kadon
