// Duplicating the selected row of a table list in place: the copy goes
// directly below the row, in the list and in the table, the rows and
// records behind it move down one place and the table's count rises by one.
// Each table has a maximum for the copy (below its capacity for several
// tables); at the maximum the copy is refused with a warning titled "오류"
// and nothing changes.
//
//   copy            table              maximum  refusal
//   CopyDepthRow    ProfileData        20       토층을 더 추가할 수 없습니다.
//   CopyVwallRow    VWallData           5       수직벽을 ...
//   CopyStRow       StrutData          30       스트러트를 ...
//   CopyAnchRow     AnchorData         20       앵커를 ...
//   CopySlabRow     SlabData           20       슬래브를 ...
//   CopyWallRow     WallData           20       벽체를 ...
//   CopyDVwallRow   DesignWallSegment   5       수직벽을 ...  (and 3 per family)
//   CopyDStrutRow   DesignStrut         5       스트러트를 ...
//   CopyDWaleRow    DesignWale          5       띠장을 ...
//   CopyDTimberRow  DesignTimber        5       토류판을 ...
//   CopyDAnchorRow  DesignAnchor       20       앵커를 ...
//
// `row` is the position of the copied row, from 1.
#ifndef KADON_MAIN_EDITOR_CLPBOARD_H
#define KADON_MAIN_EDITOR_CLPBOARD_H

#include <cstdint>
#include <string>

#include "main/editor/rowlist.h"

namespace kadon {

// Inserts a copy of row `row` below it, numbered one higher, raises `count`
// and numbers the rows behind the copy by their positions. The slab and
// inner-wall lists keep their descending direction for the next depth sort.
void DuplicateRow(RowList& list, int16_t row, int16_t& count);

// The model page's copies. After a copy the records carry the numbers of
// their positions, 1 to the count, as the list shows them.
void CopyDepthRow(RowList& list, int16_t row);
void CopyVwallRow(RowList& list, int16_t row);
void CopyStRow(RowList& list, int16_t row);
void CopyAnchRow(RowList& list, int16_t row);
void CopySlabRow(RowList& list, int16_t row);
void CopyWallRow(RowList& list, int16_t row);

// The design window's copies. The wall-segment copy also duplicates the
// segment's option record; its family is told by the first two letters of
// the kind name in column 3 ("HP", "SP", "CI", "SC", "DW"). It refuses,
// changing nothing, when the family already holds 3 records or holds no
// record for the row.
void CopyDVwallRow(RowList& list, int16_t row);
void CopyDStrutRow(RowList& list, int16_t row);
void CopyDWaleRow(RowList& list, int16_t row);
void CopyDTimberRow(RowList& list, int16_t row);
void CopyDAnchorRow(RowList& list, int16_t row);

// The option record of the segment in row `row` is duplicated for row + 1;
// the records of every family behind the row follow their segments down.
// Without a record for the row: the box "오류" and nothing changes.
void CopyHpOption(int16_t row);
void CopySpOption(int16_t row);
void CopyCipOption(int16_t row);
void CopyScwOption(int16_t row);
void CopyDwOption(int16_t row);

// The wall family of a kind name as the design lists show it: "HP", "SP",
// "CI", "SC", "DW", or "" for none.
std::string WallFamilyOfKind(const std::string& kindName);

}  // namespace kadon

#endif  // KADON_MAIN_EDITOR_CLPBOARD_H
