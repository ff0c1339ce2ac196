// What a back analysis knows about every soil layer and every support,
// step by step: the layer table (depth range, recorded and current active
// and passive coefficients, design-variable mark, penalty weight) and the
// support table (depth, creep, extra force, state mark, penalty weight).
//
// Both are fixed tables of 60 steps, zero when the program starts. With n
// construction steps, column n + 1 holds the current values that the
// re-runs of a group apply and that the search changes. Layer row P + 1
// (P profile layers) is the fill row; supports are numbered struts first,
// then anchors, then slabs.
//
// Every access goes through At(), which checks the indices: a bad index
// reads and writes a spare record and never touches memory outside the
// table (the drivers refuse models that do not fit before any of this runs).
#ifndef KADON_RUNNER_BACK_PARAMTABLES_H
#define KADON_RUNNER_BACK_PARAMTABLES_H

#include <array>
#include <cstddef>

#include "platform/core/textfile.h"
#include "runner/state/runcontext.h"

namespace kadon {

inline constexpr int kBackStepColumns = 60;  // 59 steps and the current column
inline constexpr int kBackLayerRows = 30;    // 29 profile layers and the fill row
inline constexpr int kBackSupports = 30;     // struts, anchors and slabs together

struct LayerParam {
  float dt = 0;       // top depth, m
  float db = 0;       // bottom depth, m
  float KaOrg = 0;    // active coefficient recorded by the initial run
  float KaMax = 0;    // upper bound of the active coefficient
  float Ka = 0;       // current active coefficient
  float KpOrg = 0;    // passive coefficient recorded by the initial run
  float Kp = 0;       // current passive coefficient
  float Live = 0;     // 1: Ka is a design variable of the current group
  float Penalty = 0;  // weight of the bound-move penalties
  bool operator==(const LayerParam&) const = default;
};

struct SupportParam {
  float Depth = 0;    // m
  float Creep = 0;    // creep displacement, m
  float dP = 0;       // additional force
  float Live = 0;     // state at the step; in the current column 1 for a
                      // creep design variable
  float Penalty = 0;  // weight of the creep bound-move penalty
  bool operator==(const SupportParam&) const = default;
};

// One field of a record by name: the order of each list is the order of
// the record's fields in the restart file, and the names are those of the
// traces and the harness.
struct LayerField {
  const char* Name;
  float LayerParam::*Member;
};
struct SupportField {
  const char* Name;
  float SupportParam::*Member;
};
inline constexpr std::array<LayerField, 9> kLayerFields{{
    {"dt", &LayerParam::dt},
    {"db", &LayerParam::db},
    {"KaOrg", &LayerParam::KaOrg},
    {"KaMax", &LayerParam::KaMax},
    {"Ka", &LayerParam::Ka},
    {"KpOrg", &LayerParam::KpOrg},
    {"Kp", &LayerParam::Kp},
    {"Live", &LayerParam::Live},
    {"Penalty", &LayerParam::Penalty},
}};
inline constexpr std::array<SupportField, 5> kSupportFields{{
    {"Depth", &SupportParam::Depth},
    {"Creep", &SupportParam::Creep},
    {"dP", &SupportParam::dP},
    {"Live", &SupportParam::Live},
    {"Penalty", &SupportParam::Penalty},
}};

// A fixed table of records indexed by step 1..Steps and row 1..Rows.
template <typename Record, int Rows>
class ParamTable {
public:
  static constexpr int kSteps = kBackStepColumns;
  static constexpr int kRows = Rows;

  static bool InRange(int step, int row) {
    return step >= 1 && step <= kSteps && row >= 1 && row <= kRows;
  }
  Record& At(int step, int row) {
    if (!InRange(step, row)) {
      spare_ = Record{};
      return spare_;
    }
    return cells_[Index(step, row)];
  }
  const Record& At(int step, int row) const {
    if (!InRange(step, row)) return empty_;
    return cells_[Index(step, row)];
  }
  void Clear() { cells_.fill(Record{}); }
  bool operator==(const ParamTable& o) const { return cells_ == o.cells_; }

private:
  // Row-major as the restart file stores them: row 1 with steps 1..60,
  // then row 2, and so on.
  static std::size_t Index(int step, int row) {
    return static_cast<std::size_t>(row - 1) * kSteps + static_cast<std::size_t>(step - 1);
  }
  std::array<Record, static_cast<std::size_t>(kBackStepColumns) * Rows> cells_{};
  Record spare_{};
  static inline const Record empty_{};
};

using LayerParamTable = ParamTable<LayerParam, kBackLayerRows>;
using SupportParamTable = ParamTable<SupportParam, kBackSupports>;

// The counts the procedures need, from the run's counts.
struct BackCounts {
  int Steps = 0;     // n
  int Profiles = 0;  // P
  int Struts = 0;
  int Anchors = 0;
  int Slabs = 0;
  int Supports() const { return Struts + Anchors + Slabs; }
  int Current() const { return Steps + 1; }  // the current-values column
};
BackCounts BackCountsOf(const RunModel& model);

// Depth ranges of the profile layers and the depths and penalty 10 of the
// supports in every column 1..n + 1.
void InitParamTables(const RunModel& model, LayerParamTable& layers, SupportParamTable& supports);
// The default coefficients 0.3 (KaOrg), 0.5 (KaMax), 3.0 (KpOrg) and
// penalty 1 of every layer row 1..P + 1 in every column 1..n + 1, and the
// empty depth range 100..-100 of the fill row.
void InitLayerDefaults(const BackCounts& counts, LayerParamTable& layers);
// KaOrg raised to 0.05 and KpOrg lowered to 20, then Ka and Kp set to them.
void ClampRecordedCoefficients(const BackCounts& counts, LayerParamTable& layers);
// Live 2 at the step whose CONSTRUCT command builds the strut, anchor or
// slab. Reads the step section from the first STEP line (moves the cursor).
void MarkSupportInstallSteps(RunContext& ctx, SupportParamTable& supports);
// The tables of steps first..last (n + 1 shows as the current values) and
// the objective value, into `trace`, when `level` is 1 or more.
void TraceParamTables(TextWriter& trace, const BackCounts& counts, const LayerParamTable& layers,
                      const SupportParamTable& supports, int first, int last, float objective,
                      int level);

// "Strut", "Anchor" or "Slab" for support i, and its number within its kind.
const char* SupportKind(const BackCounts& counts, int i);
int SupportNumberInKind(const BackCounts& counts, int i);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_PARAMTABLES_H
