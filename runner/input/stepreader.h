// The step reader: one construction step's commands, read from the step
// lines and carried out in their order before the step is analysed.
#ifndef KADON_RUNNER_INPUT_STEPREADER_H
#define KADON_RUNNER_INPUT_STEPREADER_H

#include "runner/state/runcontext.h"

namespace kadon {

// Clears the six flags that hold for one step only: InitialStrutLoadFlag,
// ExcavatedFlag, FillFlag, WaterLevelChanged, GroundSettlementFlag and
// WallDepthCheckFlag. The run loop calls it before each ReadStep.
void ClearStepFlags(RunModel& model);

// Reads one step, with its STEP line in InputLine: takes CurrentStep and
// StepName, writes the step's running header at output level 1 or more,
// then reads, echoes and carries out the step's lines until the next STEP,
// END or DEG line, which it leaves in InputLine. False when a command
// refused the run.
bool ReadStep(RunContext& ctx);

// OUTPUT n: the output level from this line on, with its listing note.
void OutputCommand(RunContext& ctx);

// The ground commands (the command line in InputLine).
// EXCAVATION d: the excavation level, the previous one and the earlier one.
void ExcavationCommand(RunContext& ctx, float wallBottom);
// FILL a sa p sp: soil put back on the retained side from a down to the
// earlier fill (or layer 1's bottom), and on the excavation side from p down
// to the excavation level, which rises to p.
void FillCommand(RunContext& ctx);
// VOID n: no soil on either side of layers 1..n; the excavation reaches the
// bottom of layer n. False (run refused) when layer n does not exist.
bool VoidCommand(RunContext& ctx);
// PROFILE [CHANGE] n [depth] sa sp: the soils of layer n. False (run
// refused) when layer n does not exist.
bool ProfileChangeCommand(RunContext& ctx);
// ARCHING ra rr: the arching ratios (above 1: percentages).
void ArchingCommand(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_STEPREADER_H
