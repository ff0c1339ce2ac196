// Library members of the model rows.
#include "main/model/memberident.h"

#include <cmath>
#include <cstdint>

#include "main/model/memberlib.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

bool Close(float a, float b, float fraction) {
  float smaller = a < b ? a : b;
  return std::fabs(a - b) < fraction * smaller;
}

// Searches kinds 1..kinds of `table` for the first size matching `match`;
// sizes of a kind end at the first of area 0.
template <size_t N, typename Match>
void Identify(const std::array<MemberLibraryKind, N>& table, int kinds, int16_t& kindIndex,
              int16_t& sizeIndex, Match match) {
  kindIndex = 0;
  sizeIndex = 0;
  for (int k = 1; k <= kinds && k < static_cast<int>(N); ++k) {
    const MemberLibraryKind& kind = table[static_cast<size_t>(k)];
    for (int s = 1; s <= kMaxSizesPerKind; ++s) {
      const MemberLibrarySize& size = kind.Sizes[static_cast<size_t>(s)];
      if (size.Properties[1] == 0) break;
      if (match(size)) {
        kindIndex = static_cast<int16_t>(k);
        sizeIndex = static_cast<int16_t>(s);
        return;
      }
    }
  }
}

}  // namespace

void IdentifyWallMembers() {
  for (int i = 1; i <= RecordCounts.vwalls && i <= kVWallCapacity; ++i) {
    VWallRecord& r = VWallData[static_cast<size_t>(i)];
    if (r.depth == 0) break;
    Identify(MemberLibrary.WallKinds, kMaxWallKinds, r.kindIndex, r.sizeIndex,
             [&r](const MemberLibrarySize& size) {
               if (!Close(r.area, size.Properties[1], 0.01f)) return false;
               // A diaphragm wall's I is reduced by its efficiency: area alone.
               if (size.SizeName.rfind("DW", 0) == 0) return true;
               return Close(r.inertia, size.Properties[2], 0.01f);
             });
  }
  for (int i = 1; i <= RecordCounts.struts && i <= kStrutCapacity; ++i) {
    StrutRecord& r = StrutData[static_cast<size_t>(i)];
    if (r.depth == 0) break;
    Identify(MemberLibrary.StrutKinds, kMaxStrutKinds, r.kindIndex, r.sizeIndex,
             [&r](const MemberLibrarySize& size) {
               return Close(r.area, size.Properties[1], 0.001f);
             });
  }
  for (int i = 1; i <= RecordCounts.anchors && i <= kAnchorCapacity; ++i) {
    AnchorRecord& r = AnchorData[static_cast<size_t>(i)];
    if (r.depth == 0) break;
    Identify(MemberLibrary.AnchorKinds, kMaxAnchorKinds, r.kindIndex, r.sizeIndex,
             [&r](const MemberLibrarySize& size) {
               return Close(r.area, size.Properties[1], 0.001f);
             });
  }
}

}  // namespace kadon
