// A displacement point line of a measurement file (.mea), which the back
// analysis of the runner and the viewer both read.
#ifndef KADON_COMMON_MEAPOINT_H
#define KADON_COMMON_MEAPOINT_H

#include "common/genSub.h"

namespace kadon {

struct MeaPointLine {
  float Depth = 0;    // m
  float Reading = 0;  // mm
};

// The point line just split into the field tables: "depth reading", or the
// reading alone, half a metre below the set's reading before it, whose
// depth `before` points to (none for the set's first, at the top).
inline MeaPointLine ReadMeaPointLine(const float* before) {
  MeaPointLine p;
  if (!FieldText[2].empty()) {
    p.Depth = FieldSingle[1];
    p.Reading = FieldSingle[2];
  } else {
    p.Reading = FieldSingle[1];
    p.Depth = before == nullptr ? 0.0f : *before + 0.5f;
  }
  return p;
}

// A point's displacement, m with the sign of the wall's, after the reading
// of set `sets` joins the mean of the sets before (a set without the point
// counts as 0).
inline float MeanWithSet(float mean, float readingMm, int sets) {
  const float c = static_cast<float>(sets);
  return ((c - 1) * mean - readingMm / 1000.0f) / c;
}

}  // namespace kadon

#endif  // KADON_COMMON_MEAPOINT_H
