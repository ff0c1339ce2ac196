// Size search and derivation of the design data.
#include "main/design/designderive.h"

#include <cstdint>

#include "common/textutil.h"
#include "main/model/designdata.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "platform/core/ui.h"

namespace kadon {
namespace {

// The size `size` of kind `kind` of a library table, or an empty size for
// an index outside the table (kind 0 and size 0 are never filled).
template <size_t N>
const MemberLibrarySize& SizeOf(const std::array<MemberLibraryKind, N>& table, int kind,
                                int size) {
  // kNone is a default-built size, so an index outside the table yields its default name and
  // properties instead of a read past the table. The kind must be below N and the size at most
  // kMaxSizesPerKind.
  static const MemberLibrarySize kNone{};
  if (kind < 0 || kind >= static_cast<int>(N) || size < 0 || size > kMaxSizesPerKind) return kNone;
  return table[static_cast<size_t>(kind)].Sizes[static_cast<size_t>(size)];
}

// The first kind 1..kinds, and within it the first size before the first
// for which `ends` holds, that `match` accepts.
template <size_t N, typename Ends, typename Match, typename KindFilter = bool (*)(int)>
void Search(const std::array<MemberLibraryKind, N>& table, int kinds, int16_t& kindIndex,
            int16_t& sizeIndex, Ends ends, Match match,
            KindFilter kindAllowed = [](int) { return true; }) {
  // Both indices are set to 0 first, so a search that matches nothing leaves 0 and 0, the value
  // for no library size.
  kindIndex = 0;
  sizeIndex = 0;
  // Kinds start at 1 and stop at the smaller of `kinds` and the table's end. For example, kinds 10
  // with N 8 scans kinds 1 to 7.
  for (int k = 1; k <= kinds && k < static_cast<int>(N); ++k) {
    if (!kindAllowed(k)) continue;
    for (int s = 1; s <= kMaxSizesPerKind; ++s) {
      const MemberLibrarySize& size = table[static_cast<size_t>(k)].Sizes[static_cast<size_t>(s)];
      // This break only leaves the size loop, so the next allowed kind is still scanned. A
      // matching size placed after the first ending size is never reached.
      if (ends(size)) break;
      if (match(size)) {
        kindIndex = static_cast<int16_t>(k);
        sizeIndex = static_cast<int16_t>(s);
        return;
      }
    }
  }
}

// A zero area marks where a kind's filled sizes end for the wall, strut and anchor searches.
bool AreaZero(const MemberLibrarySize& s) { return s.Properties[kPropArea] == 0; }

void Full(const char* text) { ShowMessage(text, MsgIcon::Exclamation, "오류"); }

// The option table of a wall family, cleared and counted for a new segment.
// Returns false (after its box) when the family already has three.
bool AddOptionRecord(const std::string& family, int16_t row) {
  // c refers to the global RecordCounts, so the count the lambda raises is the stored count
  // itself.
  RecordCountTable& c = RecordCounts;
  // The generic lambda serves all five option table types. The count is raised before indexing, so
  // records run from 1 and the count equals the last used index: with count 2 the new record is 3.
  auto add = [row](auto& table, int16_t& count, const char* fullText) {
    if (count >= kWallOptionCapacity) {
      Full(fullText);
      return false;
    }
    ++count;
    auto& r = table[static_cast<size_t>(count)];
    // The new record is cleared so that nothing of a record from an earlier derivation survives
    // into it.
    r = {};
    r.segmentNo = row;
    return true;
  };
  if (family == "HP") return add(HPileOption, c.hpileOptions, "H-Pile을 더 추가할 수 없습니다.");
  if (family == "SP") {
    return add(SheetPileOption, c.sheetPileOptions, "Sheet Pile을 더 추가할 수 없습니다.");
  }
  if (family == "CI") return add(CipOption, c.cipOptions, "CIP를 더 추가할 수 없습니다.");
  if (family == "SC") return add(ScwOption, c.scwOptions, "SCW를 더 추가할 수 없습니다.");
  if (family == "DW") {
    if (!add(DWallOption, c.dwallOptions, "DWALL을 더 추가할 수 없습니다.")) return false;
    // The defaults of a derived D-wall are those of allowable-stress design.
    DWallOptionRecord& r = DWallOption[static_cast<size_t>(c.dwallOptions)];
    r.designMethod = 1;
    r.permanentCheck = 0;
    r.permanentStep = 0;
  }
  return true;  // a kind of no family has no record
}

// Consecutive rows with the same kind and size form one segment. Its top is the depth of the row
// before the run and its bottom the depth of the run's last row. Rows (1,2,5), (1,2,8), (1,3,12)
// give segment 1 from 0 to 8 and segment 2 from 8 to 12.
void DeriveWallSegments() {
  int16_t prevKind = 0, prevSize = 0;
  float prevDepth = 0;
  int n = 0;
  for (int i = 1; i <= RecordCounts.vwalls && i <= kVWallCapacity; ++i) {
    const VWallRecord& row = VWallData[static_cast<size_t>(i)];
    // A leading row of kind 0 and size 0 equals the starting previous values, and with no segment
    // yet it adds nothing.
    if (row.kindIndex != prevKind || row.sizeIndex != prevSize) {
      if (n >= kDesignWallCapacity) break;
      const std::string family = SegmentKindFamily(row.kindIndex);
      // The option record is added first, with segmentNo n+1, the number the new segment is about
      // to get. If the family's option table is full, the walk stops before the segment exists. A
      // kind with no family gets a segment without an option record.
      if (!AddOptionRecord(family, static_cast<int16_t>(n + 1))) break;
      ++n;
      DesignWallSegmentRecord& s = DesignWallSegment[static_cast<size_t>(n)];
      s = {};
      // With indices outside the wall table, the name and section values come out as the defaults
      // of an empty size.
      const MemberLibrarySize& size = SizeOf(MemberLibrary.WallKinds, row.kindIndex, row.sizeIndex);
      s.segmentNo = static_cast<int16_t>(n);
      s.readFamily = BlockFamilyOfKindFamily(family);
      s.topDepth = prevDepth;
      s.bottomDepth = row.depth;
      s.kindIndex = row.kindIndex;
      s.sizeIndex = row.sizeIndex;
      s.sizeName = size.SizeName;
      s.area = size.Properties[kPropArea];
      s.inertia = size.Properties[kPropInertia];
      s.webArea = size.Properties[kPropWebArea];
      s.sectionModulus = size.Properties[kPropSectionModulus];
      // The count is updated with each new segment, so it stays right when a later row stops the
      // walk.
      RecordCounts.designWalls = static_cast<int16_t>(n);
    } else if (n > 0) {
      // A row that continues the run moves the current segment's bottom down to its depth.
      DesignWallSegment[static_cast<size_t>(n)].bottomDepth = row.depth;
    }
    prevKind = row.kindIndex;
    prevSize = row.sizeIndex;
    // prevDepth follows every row, so the next segment's top is the depth of the row just before
    // its run.
    prevDepth = row.depth;
  }
}

// Struts are grouped in runs of one kind and size, as wall rows are. A group's depth ends as that
// of the run's last strut.
void DeriveStrutGroups() {
  int16_t prevKind = 0, prevSize = 0;
  int n = 0;
  for (int i = 1; i <= RecordCounts.struts && i <= kStrutCapacity; ++i) {
    const StrutRecord& row = StrutData[static_cast<size_t>(i)];
    if (row.kindIndex != prevKind || row.sizeIndex != prevSize) {
      // A full group table shows its box once and stops the walk, keeping the groups made so far.
      if (n >= kDesignStrutCapacity) {
        Full("스트러트를 더 추가할 수 없습니다.");
        break;
      }
      ++n;
      DesignStrutRecord& g = DesignStrut[static_cast<size_t>(n)];
      g = {};
      const MemberLibrarySize& size =
          SizeOf(MemberLibrary.StrutKinds, row.kindIndex, row.sizeIndex);
      g.groupNo = static_cast<int16_t>(n);
      g.depth = row.depth;
      g.kindIndex = row.kindIndex;
      g.sizeIndex = row.sizeIndex;
      g.sizeName = size.SizeName;
      g.inertia = size.Properties[kPropInertia];
      g.sectionModulus = size.Properties[kPropSectionModulus];
      g.radiusX = size.Properties[kPropRadiusX];
      g.radiusY = size.Properties[kPropRadiusY];
      RecordCounts.designStruts = static_cast<int16_t>(n);
    } else if (n > 0) {
      DesignStrut[static_cast<size_t>(n)].depth = row.depth;
    }
    prevKind = row.kindIndex;
    prevSize = row.sizeIndex;
  }
}

// One wale is made per design strut group, copying its depth, size name and section values. It
// reads DesignStrut, so strut groups must already be derived or read when this runs.
void DeriveWales() {
  const int groups = RecordCounts.designStruts;
  int n = 0;
  for (int i = 1; i <= groups; ++i) {
    if (n >= kDesignWaleCapacity) {
      Full("띠장을 더 추가할 수 없습니다.");
      break;
    }
    const DesignStrutRecord& g = DesignStrut[static_cast<size_t>(i)];
    // n is raised before indexing, so wales run from 1 like the other tables.
    DesignWaleRecord& w = DesignWale[static_cast<size_t>(++n)];
    w = {};
    w.waleNo = static_cast<int16_t>(n);
    w.depth = g.depth;
    w.sizeName = g.sizeName;
    w.inertia = g.inertia;
    w.sectionModulus = g.sectionModulus;
    // A strut kind without a wale kind of its index has no wale member.
    const bool waleKind = g.kindIndex >= 1 && g.kindIndex <= kMaxWaleKinds &&
                          !MemberLibrary.WaleKinds[static_cast<size_t>(g.kindIndex)].KindName.empty();
    // w was cleared, so without a wale kind its kindIndex, sizeIndex and area stay 0.
    if (waleKind) {
      w.kindIndex = g.kindIndex;
      w.sizeIndex = g.sizeIndex;
      w.area = SizeOf(MemberLibrary.WaleKinds, g.kindIndex, g.sizeIndex).Properties[kPropArea];
    }
  }
  // The wale count is kept only when the last strut group has a kind. With 3 groups and group 3 of
  // kind 0, the records are written but designWales becomes 0.
  const bool lastHasKind = groups > 0 && DesignStrut[static_cast<size_t>(groups)].kindIndex != 0;
  RecordCounts.designWales = static_cast<int16_t>(lastHasKind ? n : 0);
}

// One design anchor is made per model anchor. Here i and n advance together, so anchorNo equals
// the record's own index.
void DeriveAnchors() {
  int n = 0;
  for (int i = 1; i <= RecordCounts.anchors && i <= kAnchorCapacity; ++i) {
    if (n >= kDesignAnchorCapacity) {
      Full("앵커를 더 추가할 수 없습니다.");
      break;
    }
    const AnchorRecord& row = AnchorData[static_cast<size_t>(i)];
    DesignAnchorRecord& a = DesignAnchor[static_cast<size_t>(++n)];
    a = {};
    const MemberLibrarySize& size = SizeOf(MemberLibrary.AnchorKinds, row.kindIndex, row.sizeIndex);
    a.anchorNo = static_cast<int16_t>(i);
    a.depth = row.depth;
    a.kindIndex = row.kindIndex;
    a.sizeIndex = row.sizeIndex;
    a.sizeName = size.SizeName;
    // The area is taken from the model row. The strengths come from the library size.
    a.area = row.area;
    a.tensileStrength = size.Properties[kPropTensileStrength];
    a.yieldStrength = size.Properties[kPropYieldStrength];
  }
  const int anchors = RecordCounts.anchors;
  // As with wales, the count survives only when the last model anchor has a kind. The capacity
  // check keeps that index inside AnchorData.
  const bool lastHasKind =
      anchors > 0 && anchors <= kAnchorCapacity && AnchorData[static_cast<size_t>(anchors)].kindIndex != 0;
  RecordCounts.designAnchors = static_cast<int16_t>(lastHasKind ? n : 0);
}

}  // namespace

// Each search is keyed on the record's size name. Walls stop at the first segment with bottom 0,
// and struts and anchors at depth 0. Wales have no depth stop and are searched only when the wale
// or timber flag is set.
void SearchDesignMembers() {
  for (int i = 1; i <= RecordCounts.designWalls && i <= kDesignWallCapacity; ++i) {
    DesignWallSegmentRecord& s = DesignWallSegment[static_cast<size_t>(i)];
    if (s.bottomDepth == 0) break;
    // The size is looked for among the kinds of the segment's own family
    // only: a soil-cement wall naming its H-beam is no H-pile segment.
    const std::string family = SegmentFamily(s);
    // CIP and D-wall sizes match by name alone. Every other wall also needs an exactly equal
    // section modulus, so an H-pile whose Z differs from the library's by any amount finds no
    // size.
    const bool byName = family == "CI" || family == "DW" || s.sizeName.rfind("CI", 0) == 0 ||
                        s.sizeName.rfind("DW", 0) == 0;
    Search(MemberLibrary.WallKinds, kMaxWallKinds, s.kindIndex, s.sizeIndex, AreaZero,
           [&s, byName](const MemberLibrarySize& size) {
             return size.SizeName == s.sizeName &&
                    (byName || size.Properties[kPropSectionModulus] == s.sectionModulus);
           },
           [&family](int kind) { return family.empty() || SegmentKindFamily(kind) == family; });
  }
  for (int i = 1; i <= RecordCounts.designStruts && i <= kDesignStrutCapacity; ++i) {
    DesignStrutRecord& g = DesignStrut[static_cast<size_t>(i)];
    if (g.depth == 0) break;
    // Both sides are upper-cased, so names that differ only in letter case still match.
    const std::string name = Upper(g.sizeName);
    Search(MemberLibrary.StrutKinds, kMaxStrutKinds, g.kindIndex, g.sizeIndex, AreaZero,
           [&name](const MemberLibrarySize& size) { return Upper(size.SizeName) == name; });
  }
  if (DesignSectionFlags.waleOrTimberDesign != 0) {
    for (int i = 1; i <= RecordCounts.designWales && i <= kDesignWaleCapacity; ++i) {
      DesignWaleRecord& w = DesignWale[static_cast<size_t>(i)];
      const std::string name = Upper(w.sizeName);
      Search(MemberLibrary.WaleKinds, kMaxWaleKinds, w.kindIndex, w.sizeIndex,
             [](const MemberLibrarySize& s) { return s.Properties[kPropSectionModulus] == 0; },
             [&name](const MemberLibrarySize& size) { return Upper(size.SizeName) == name; });
    }
  }
  for (int i = 1; i <= RecordCounts.designAnchors && i <= kDesignAnchorCapacity; ++i) {
    DesignAnchorRecord& a = DesignAnchor[static_cast<size_t>(i)];
    if (a.depth == 0) break;
    const std::string name = Upper(a.sizeName);
    Search(MemberLibrary.AnchorKinds, kMaxAnchorKinds, a.kindIndex, a.sizeIndex, AreaZero,
           [&name](const MemberLibrarySize& size) { return Upper(size.SizeName) == name; });
  }
}

// Each family is derived only when its flag is clear. Struts come before wales because DeriveWales
// copies the strut groups.
void DeriveDesignFromModel() {
  if (DesignSectionFlags.wallDesign == 0) DeriveWallSegments();
  if (DesignSectionFlags.strutDesign == 0) DeriveStrutGroups();
  if (DesignSectionFlags.waleOrTimberDesign == 0) DeriveWales();
  if (DesignSectionFlags.anchorDesign == 0) DeriveAnchors();
}

std::string SegmentKindFamily(int kindIndex) {
  // Kind 0 (user-defined) and kinds past the wall table have no family.
  if (kindIndex < 1 || kindIndex > kMaxWallKinds) return "";
  return KindFamilyOf(MemberLibrary.WallKinds[static_cast<size_t>(kindIndex)].KindName);
}

int OptionRecordOf(const std::string& family, int row) {
  // The first record whose segmentNo equals the row wins, scanning at most to capacity. No match,
  // or an unknown family, gives 0.
  auto find = [row](const auto& table, int count) {
    for (int k = 1; k <= count && k <= kWallOptionCapacity; ++k) {
      if (table[static_cast<size_t>(k)].segmentNo == row) return k;
    }
    return 0;
  };
  const RecordCountTable& c = RecordCounts;
  if (family == "HP") return find(HPileOption, c.hpileOptions);
  if (family == "SP") return find(SheetPileOption, c.sheetPileOptions);
  if (family == "CI") return find(CipOption, c.cipOptions);
  if (family == "SC") return find(ScwOption, c.scwOptions);
  if (family == "DW") return find(DWallOption, c.dwallOptions);
  return 0;
}

}  // namespace kadon
