/*
 * Gives each wall, strut and anchor row of the model tables the kind and size indexes of a
 * matching member library size. It finds them by comparing the row's area, and for walls its
 * second moment of area, with each library size in turn. ApplyWallEfficiency reads those indexes
 * back through LibraryWallInertia, so it gives an efficiency only to rows that IdentifyWallMembers
 * has matched. Both need the library loaded first.
 */
#include "main/model/memberident.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "main/model/memberlib.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

// Strictly within `fraction` of the smaller value, on the single values.
bool Matches(float a, float b, double fraction) {
  const double da = a;
  const double db = b;
  // The test is strict and relative to the smaller value: with a = 100, b = 100.5 and fraction
  // 0.01, the gap 0.5 is under 1.0 and matches; two zeros never match.
  return std::fabs(da - db) < fraction * std::min(da, db);
}

bool BeginsDW(const std::string& name) { return name.rfind("DW", 0) == 0; }

// The first library size of `kinds` (1..kindCount) that `accept` takes.
template <typename Kinds, typename Accept>
void FindMember(const Kinds& kinds, int kindCount, Accept accept, int16_t& kindIndex,
                int16_t& sizeIndex) {
  // Reset first so that a row with no match ends at 0 and 0, the user-defined entry, rather than
  // keeping indexes from an earlier call.
  kindIndex = 0;
  sizeIndex = 0;
  for (int k = 1; k <= kindCount; ++k) {
    for (int s = 1; s <= kMaxSizesPerKind; ++s) {
      const MemberLibrarySize& size = kinds[k].Sizes[s];
      // A zero area ends a kind's sizes, so any later size of that kind is not searched.
      if (size.Properties[kPropArea] == 0) break;
      if (accept(size)) {
        kindIndex = static_cast<int16_t>(k);
        sizeIndex = static_cast<int16_t>(s);
        return;
      }
    }
  }
}

}  // namespace

void IdentifyWallMembers() {
  const int walls = std::min<int>(RecordCounts.vwalls, kVWallCapacity);
  for (int r = 1; r <= walls; ++r) {
    VWallRecord& row = VWallData[r];
    // Rows after the first one of depth 0 are not searched and keep the indexes they had.
    if (row.depth == 0) break;
    FindMember(
        MemberLibrary.WallKinds, kMaxWallKinds,
        [&row](const MemberLibrarySize& s) {
          if (!Matches(row.area, s.Properties[kPropArea], 0.01)) return false;
          return BeginsDW(s.SizeName) || Matches(row.inertia, s.Properties[kPropInertia], 0.01);
        },
        row.kindIndex, row.sizeIndex);
  }
  const int struts = std::min<int>(RecordCounts.struts, kStrutCapacity);
  for (int r = 1; r <= struts; ++r) {
    StrutRecord& row = StrutData[r];
    if (row.depth == 0) break;
    FindMember(
        MemberLibrary.StrutKinds, kMaxStrutKinds,
        [&row](const MemberLibrarySize& s) { return Matches(row.area, s.Properties[kPropArea], 0.001); },
        row.kindIndex, row.sizeIndex);
  }
  const int anchors = std::min<int>(RecordCounts.anchors, kAnchorCapacity);
  for (int r = 1; r <= anchors; ++r) {
    AnchorRecord& row = AnchorData[r];
    if (row.depth == 0) break;
    FindMember(
        MemberLibrary.AnchorKinds, kMaxAnchorKinds,
        [&row](const MemberLibrarySize& s) { return Matches(row.area, s.Properties[kPropArea], 0.001); },
        row.kindIndex, row.sizeIndex);
  }
}

float LibraryWallInertia(int kind, int size) {
  if (kind < 1 || kind > kMaxWallKinds || size < 1 || size > kMaxSizesPerKind) return 0;
  return MemberLibrary.WallKinds[kind].Sizes[size].Properties[kPropInertia];
}

void ApplyWallEfficiency() {
  const int walls = std::min<int>(RecordCounts.vwalls, kVWallCapacity);
  for (int r = 1; r <= walls; ++r) {
    VWallRecord& row = VWallData[r];
    const float libraryI = LibraryWallInertia(row.kindIndex, row.sizeIndex);
    if (libraryI != 0 && row.efficiency == 0) {
      row.efficiency = static_cast<float>(static_cast<double>(row.inertia) / libraryI * 100.0);
    }
  }
}

}  // namespace kadon
