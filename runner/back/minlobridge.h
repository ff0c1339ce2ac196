// How a back-analysis group is searched with the optimizer library: the
// design variables of the group (the active coefficients of the layers in
// the zone of influence of the group's excavation, the creep of the
// supports that act during the group without being built in it), the
// arguments of MINLO, its reverse-communication calls one at a time, and
// the mapping of every new design back into the current column of the
// parameter tables, from which the re-run of the group's steps takes its
// values.
//
// A design variable's code names what it stands for: 1000 + 10 k + 1 the
// Ka of layer row k (codes 1..1999), 2000 + s the creep of support s
// (struts, then anchors, then slabs). Layer variables come first.
//
//   code      X                 XL                 XU
//   layer k   Ka (current)      0.01               KaMax (current)
//   support s 10 Creep (m)      -10 CreepBound     10 CreepBound
#ifndef KADON_RUNNER_BACK_MINLOBRIDGE_H
#define KADON_RUNNER_BACK_MINLOBRIDGE_H

#include <array>
#include <cstdint>
#include <string>

#include "optimizer/minlo.h"
#include "platform/core/textfile.h"
#include "runner/back/groups.h"
#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

inline constexpr int kMaxDesignVariables = 50;

// The seventeen arguments of MINLO, held for the whole run. Arrays are
// used from index 1 (entry 0 stays unused); MINLO gets the address of
// entry 1.
struct MinloArgs {
  int32_t INFO = 0;
  int32_t METHOD = 0;
  int32_t IPRINT = 0;
  int32_t NDV = 0;
  int32_t NCON = 0;
  int32_t MINMAX = 0;
  int32_t NRWK = 0;
  int32_t NRIWK = 0;
  float OBJ = 0;
  std::array<float, kMaxDesignVariables + 1> X{};
  std::array<float, kMaxDesignVariables + 1> XL{};
  std::array<float, kMaxDesignVariables + 1> XU{};
  std::array<float, kMaxDesignVariables + 1> G{};
  std::array<float, 5000 + 1> WK{};
  std::array<int32_t, 250 + 1> IWK{};
  std::array<float, 20 + 1> RPRM{};
  std::array<int32_t, 20 + 1> IPRM{};
  // With them: the code of each design variable and the design of the
  // call before.
  std::array<int32_t, kMaxDesignVariables + 1> VariableCode{};
  std::array<float, kMaxDesignVariables + 1> PreviousX{};
};

inline bool IsLayerCode(int32_t code) { return code >= 1 && code <= 1999; }
inline int LayerOfCode(int32_t code) { return (code - 1000) / 10; }
inline int SupportOfCode(int32_t code) { return code - 2000; }

// What SetDesignVariables found, for the harness and the tests.
struct DesignChoice {
  int Node = 0;       // the first node at or below ExBot (the last node when none)
  float Ks = 0;       // the retained side's subgrade reaction there
  float E = 0;        // modulus of wall section 1
  float I = 0;        // second moment of area of wall section 1
  double Beta = 0;    // (ks / (E I))^(1/4)
  float D = 0;        // influence depth, at least 3 m
  int Candidates = 0; // variables found (more than 50: the group is refused)
};

enum class DesignOutcome { Set, Refused };

// Chooses the design variables of group g and sets the fixed settings of
// MINLO. A group with more than 50 variables is refused: one box and one
// listing warning, NDV 0 and nothing written into X, XL, XU or the codes
// (the Live marks stay); the driver then runs the group's steps once
// without a search.
DesignOutcome SetDesignVariables(RunContext& ctx, LayerParamTable& layers,
                                 SupportParamTable& supports, const BackGroupTable& groups, int g,
                                 float creepBound, MinloArgs& args, DesignChoice* choice = nullptr);

// The current column of layer rows 1..P + 1 (KaOrg, KaMax, Ka, KpOrg, Kp,
// Penalty) and supports (Creep, Penalty) becomes the mean over the steps
// start..end, summed step by step in single precision.
void AverageGroupValues(const BackCounts& counts, LayerParamTable& layers,
                        SupportParamTable& supports, int start, int end);

// Writes X(1..NDV) into the current column: Ka = X and Kp = KaOrg KpOrg /
// Ka, at most 5 KpOrg and then at least 1, for a layer; Creep = X / 10 for
// a support.
void VariablesToTables(const MinloArgs& args, const BackCounts& counts, LayerParamTable& layers,
                       SupportParamTable& supports);

// Copies entries 1..NDV of X into the previous design.
void KeepPreviousX(MinloArgs& args);

// One line of the iteration history (with the two header lines before the
// first call of a group); nothing when `on` is below 1.
void TraceIterationHistory(TextWriter& trace, const MinloArgs& args, const BackCounts& counts,
                           int iteration, int calls, int on);
// The design-variable block, when `level` is 1 or more.
void TraceDesignVariables(TextWriter& trace, const MinloArgs& args, const BackCounts& counts,
                          int iteration, int calls, int level);

// The optimizer library, bound by file and entry name at its first use.
class MinloLibrary {
public:
  MinloLibrary() = default;
  MinloLibrary(const MinloLibrary&) = delete;
  MinloLibrary& operator=(const MinloLibrary&) = delete;

  // libminlo.so of the program folder, loaded at its first binding in the
  // process. False with the system's reason.
  bool Bind(std::string& error);
  MinloEntry Entry() const { return entry_; }
  // The library's path in the program folder.
  static std::string Path();

private:
  MinloEntry entry_ = nullptr;
};

// The state of one group's search, kept by the driver.
struct GroupSearch {
  bool Finished = false;
  int Iteration = 1;
  int Calls = 0;
  int Error = 0;
};

// One reverse-communication call of MINLO (see the file comment): the call
// is counted and traced, MINLO moves the design, the design goes into the
// tables, an error of MINLO shows its box and sets the error flag, and the
// group ends when MINLO has finished or the user asked for the next group
// (RunCommand 2), which is then reset to 0. An objective that is not a
// finite number is handed over as 10,000,000. When the library cannot be
// bound the run ends at once with status 1 after a box and a listing line.
void CallMinlo(RunContext& ctx, MinloArgs& args, MinloLibrary& library, LayerParamTable& layers,
               SupportParamTable& supports, GroupSearch& search);

// The largest objective a group keeps; a design that cannot be scored gets it.
inline constexpr float kObjectiveCap = 10000000.0f;

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_MINLOBRIDGE_H
