#include "runner/input/stepreader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "platform/core/textfile.h"
#include "runner/input/assign.h"
#include "runner/input/loadcommands.h"
#include "runner/input/prepare.h"
#include "runner/input/pressurecommands.h"
#include "runner/input/recordchecks.h"
#include "runner/input/supportcommands.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

void ClearStepFlags(RunModel& model) {
  model.InitialStrutLoadFlag = 0;
  model.Excavation.ExcavatedFlag = 0;
  model.FillFlag = 0;
  model.WaterLevelChanged = 0;
  model.GroundSettlementFlag = 0;
  model.WallDepthCheckFlag = 0;
}

void OutputCommand(RunContext& ctx) {
  SplitFields(2);
  ctx.OutputOption = FieldSingle[2];
  StepRange range;
  range.Check("LEVEL", ctx.OutputOption, 0, 4);
  range.Report(ctx, "WARNING : RANGE OF PARAMETER OUTPUT DATA");
  if (!(ctx.OutputOption >= 1)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine(">> OUTPUT OPTION IS SET AS FOLLOWING UNTILL IT IS NOT CHANGED");
  out.WriteLine("");
  out.WriteLine("  CURRENT OUPPUT OPTION = " + FmtN(ctx.OutputOption, 3, 0));
  out.WriteLine("   0  :  Resultant Press., disp., rotation, shear and moment");
  out.WriteLine("   1  :  0 + Step Input Data");
  out.WriteLine("   2  :  1 + Earth Press. at active and passive side");
  out.WriteLine("   3  :  2 + Earth Press. calculation at each iteration");
  out.WriteLine("");
}

namespace {

void IterationCommand(RunContext& ctx) {
  SplitFields(4);
  IterationSettings& it = ctx.Iteration;
  it.MaxIterations = FieldSingle[2];
  it.Tolerance = FieldSingle[3];
  it.Relaxation = FieldSingle[4] == 0 ? 1.0f : FieldSingle[4];
  if (it.Relaxation > 1) it.Relaxation /= 100;  // a percentage
  StepRange range;
  if (it.MaxIterations > 20 || it.MaxIterations <= 0) {
    range.Note("MAXIMUM ITERATIONS = " + ValueText(it.MaxIterations) + " (ABOVE 0 TO 20)", "AS 20");
    it.MaxIterations = 20;
  }
  if (it.Tolerance < 0) {
    range.Note("TOLERANCE = " + ValueText(it.Tolerance) + " (0 OR MORE)", "AS 0.01");
    it.Tolerance = 0.01f;
  }
  if (it.Relaxation < 0.05f) {
    range.Note("RELAXATION = " + ValueText(it.Relaxation) + " (0.05 OR MORE)", "AS 1");
    it.Relaxation = 1.0f;
  }
  range.Report(ctx, "WARNING : RANGE OF PARAMETER ITERATION DATA");
}

void BottomCommand(RunContext& ctx) {
  const LineWord word = WordsOfLine(InputLine).Word;
  if (word == LineWord::Free) {
    ctx.BottomCondition = 0;
  } else if (word == LineWord::Hinged) {
    ctx.BottomCondition = 1;
  } else if (word == LineWord::Fixed) {
    ctx.BottomCondition = 2;
  } else {
    // Another word changes nothing: the toe keeps the support it had.
    static const char* const kNames[] = {"FREE", "HINGED", "FIXED"};
    const int kept = ctx.BottomCondition >= 0 && ctx.BottomCondition <= 2 ? ctx.BottomCondition : 0;
    ReportMessage(ctx, 1, "WARNING : UNKNOWN BOTTOM CONDITION (FREE, HINGED OR FIXED) " + StepLinePlace(ctx) +
                              " (THE TOE STAYS " + kNames[kept] + ")");
  }
}

void MinimumActiveCommand(RunContext& ctx) {
  const LineWords words = WordsOfLine(InputLine);
  if (words.Word == LineWord::Unknown) {
    // MINIMUM ACIVE .3 would read a factor of 0 from the word.
    ReportMessage(ctx, 1, "WARNING : UNKNOWN WORD IN MINIMUM ACTIVE (ACTIVE OR THE FACTOR) " + StepLinePlace(ctx) +
                              " (THE LINE IS SKIPPED)");
    return;
  }
  SplitFields(3);
  ctx.MinActiveFactor = FieldSingle[static_cast<size_t>(words.Values)];
  if (ctx.MinActiveFactor < -10 || ctx.MinActiveFactor > 10) {
    const std::string text = "RANGE OF PARAMETER IN MINIMUM ACTIVE DATA " + StepLinePlace(ctx) + " (FACTOR = " +
                             ValueText(ctx.MinActiveFactor) + " (-10 TO 10), TAKEN AS WRITTEN)";
    if (!ctx.RepeatsSteps) ctx.Listing.WriteLine(" ***** WARNING IN  " + text);
    // The run's summary box carries it as every other warning.
    NoteRunWarning(ctx, "WARNING : " + text);
  }
}

void SurchargeCommand(RunContext& ctx) {
  SplitFields(3);
  ctx.WallSideSurcharge = FieldSingle[2];
  ctx.ExcavationSideSurcharge = FieldSingle[3];
  // The range is in t/m2, ten times larger in kN/m2 as every other load's.
  const float high = 100 * UnitFactor(ctx);
  StepRange range;
  range.Check("ACTIVE SIDE", ctx.WallSideSurcharge, 0, high);
  range.Check("PASSIVE SIDE", ctx.ExcavationSideSurcharge, 0, high);
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN SURCHARGE LOAD DATA");
  if (ctx.WallSideSurcharge != 0 || ctx.ExcavationSideSurcharge != 0) {
    AddSurcharge(ctx, ctx.WallSideSurcharge, ctx.ExcavationSideSurcharge);
  }
}

// The slab and refill springs divide by the gap: a step may change it, but
// not to nothing.
void GapCommand(RunContext& ctx) {
  SplitFields(2);
  const float gap = FieldSingle[2];
  if (!(gap > 0)) {
    ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER GAP DATA " + StepLinePlace(ctx) + " (GAP = " +
                              ValueText(gap) + " (ABOVE 0), TAKEN AS " + ValueText(ctx.RefillGap) +
                              " M, THE GAP IN FORCE)");
    return;
  }
  ctx.RefillGap = gap;
}

// A refill modulus below 0 would pull the wall into the refill.
void RefillModulusCommand(RunContext& ctx) {
  SplitFields(2);
  ctx.RefillModulus = FieldSingle[2];
  StepRange range;
  if (ctx.RefillModulus < 0) range.Note("MODULUS = " + ValueText(ctx.RefillModulus) + " (0 OR MORE)");
  range.Report(ctx, "WARNING : RANGE OF PARAMETER EGAP DATA");
}

// As every reader takes a line (NormalisedStepLine).
void NormaliseStepLine() { InputLine = NormalisedStepLine(InputLine); }

// The step's number and name from its STEP line (in InputLine), and its
// page header.
void StartStep(RunContext& ctx) {
  SplitFields(10);
  ctx.Counts.CurrentStep = FieldSingle[2];
  ctx.StepName = CutToCp949Width(RestOfFields(3, 10), kStepNameWidth);
  if (ctx.OutputOption >= 1) {
    PageHeader(ctx, HeaderKind::Running, ctx.Counts.CurrentStep, ctx.StepName, ctx.ProjectTitle);
  }
}

// The commands that change the ground and the supports. Nothing when the
// key is none of them; otherwise whether the command succeeded.
std::optional<bool> GroundCommand(RunContext& ctx, StepCommand key, float wallBottom,
                                  std::vector<BuiltSupport>& built) {
  using C = StepCommand;
  if (key == C::ProfileChange) return ProfileChangeCommand(ctx) && AssignSoilsToNodes(ctx);
  if (key == C::Bottom) {
    BottomCommand(ctx);
  } else if (key == C::Excavation) {
    ExcavationCommand(ctx, wallBottom);
  } else if (key == C::Arching) {
    ArchingCommand(ctx);
  } else if (key == C::Fill) {
    FillCommand(ctx);
    return AssignSoilsToNodes(ctx);
  } else if (key == C::Void) {
    return VoidCommand(ctx) && AssignSoilsToNodes(ctx);
  } else if (key == C::Construction) {
    ConstructionCommand(ctx, &built);
  } else if (key == C::Slip) {
    SlipCommand(ctx);
  } else if (key == C::Remove) {
    RemoveCommand(ctx);
  } else {
    return std::nullopt;
  }
  return true;
}

// The commands that load the wall: surcharges, loads, pressures and water.
// Nothing when the key is none of them; otherwise whether the command
// succeeded. `readNext` false: the command left the next line in InputLine.
std::optional<bool> LoadCommand(RunContext& ctx, StepCommand key, float wallBottom,
                                bool& readNext) {
  using C = StepCommand;
  if (key == C::Surcharge) {
    SurchargeCommand(ctx);
  } else if (key == C::Load) {
    if (WordsOfLine(InputLine).Word == LineWord::Variant2) {
      ReadLoad2(ctx, wallBottom);
    } else {
      ReadLoad(ctx, wallBottom);
    }
    if (ctx.LoadList[1].LoadKind != 0) ConvertLoadToSurcharge(ctx);
  } else if (key == C::Slope) {
    ReadSlope(ctx);
    ConvertSlopeToSurcharge(ctx);
  } else if (key == C::Pressure) {
    ReadPressure(ctx, wallBottom);
    if (ctx.PressureList[1].Given != 0) AddOtherPressure(ctx);
  } else if (key == C::Rankine) {
    ReadRankine(ctx);
    return AssignSoilsToNodes(ctx);
  } else if (key == C::Peck) {
    ReadPeck(ctx);
  } else if (key == C::EarthPressure) {
    ctx.Pressure.InForce = 0;
    ctx.Peck.PeckType = 0;
    // The table reader leaves the line after the table, which is taken
    // next without reading a new one.
    readNext = false;
    return ReadEarthTable(ctx);
  } else if (key == C::WaterPressure) {
    ReadWaterPressure(ctx);
  } else if (key == C::Gwl) {
    ReadGwl(ctx);
  } else {
    return std::nullopt;
  }
  return true;
}

// The commands that set how the step is analysed and listed. False when
// the key is none of them.
bool SettingCommand(RunContext& ctx, StepCommand key) {
  using C = StepCommand;
  if (key == C::Output) {
    OutputCommand(ctx);
  } else if (key == C::Iteration) {
    IterationCommand(ctx);
  } else if (key == C::MinimumActive) {
    MinimumActiveCommand(ctx);
  } else if (key == C::Gap) {
    GapCommand(ctx);
  } else if (key == C::Egap) {
    RefillModulusCommand(ctx);
  } else if (key == C::InsertionCheck) {
    ctx.WallDepthCheckFlag = 1;
  } else if (key == C::GroundSettlement) {
    ctx.GroundSettlementFlag = 1;
  } else {
    return false;
  }
  return true;
}

// Carries out the command in InputLine. False: the run is refused.
bool CarryOutStepCommand(RunContext& ctx, StepCommand key, float wallBottom,
                         std::vector<BuiltSupport>& built, bool& readNext) {
  if (const std::optional<bool> ok = GroundCommand(ctx, key, wallBottom, built)) return *ok;
  if (const std::optional<bool> ok = LoadCommand(ctx, key, wallBottom, readNext)) return *ok;
  SettingCommand(ctx, key);
  return true;
}

}  // namespace

bool ReadStep(RunContext& ctx) {
  StartStep(ctx);
  const float wallBottom = ctx.WallNodes[static_cast<size_t>(ctx.Counts.NodeCount)].Depth;
  bool readNext = true;
  std::vector<BuiltSupport> built;
  float deepestLevel = ctx.Excavation.ExcavationDepth;
  bool filled = false;  // a FILL of this step has been carried out
  for (;;) {
    if (readNext) {
      // The table ends with its END entry; past it there is nothing to read.
      if (ctx.StepCursor >= static_cast<int>(ctx.StepLines.size())) {
        InputLine = "END";
        CheckBuiltSupports(ctx, built, deepestLevel);
        return true;
      }
      NextStepLine(ctx, InputLine, 0);
    }
    readNext = true;
    const LineKind kind = KindOfStepLine(ctx);
    NormaliseStepLine();
    if (kind != LineKind::StepHead && ctx.OutputOption >= 1) ctx.Listing.WriteLine(InputLine);
    if (kind == LineKind::StepHead || kind == LineKind::End) {
      CheckBuiltSupports(ctx, built, deepestLevel);
      return true;
    }
    // The design program's lines and empty lines are passed over; a step
    // command after a design block is one of its step as any other.
    if (kind == LineKind::Design || kind == LineKind::Blank) continue;
    if (kind == LineKind::ModelRowInStep) {
      // The row of a model record written in the step, which was told: the
      // values the engineer wrote there reach nothing either. (An empty line
      // holds none: a SOIL line takes the line after it as its values.)
      if (InputLine.empty()) continue;
      const ParsedRecord* r = RecordOfStepLine(ctx);
      const std::string record = r != nullptr ? r->Row->keyword : "MODEL";
      ReportMessage(ctx, 1, "WARNING : ROW OF A MODEL RECORD " + StepLinePlace(ctx) + " (THE " + record +
                                " LINE ABOVE IT IS READ BY NO PASS INSIDE A STEP; THE LINE IS SKIPPED)");
      continue;
    }
    if (kind != LineKind::Command) {
      // A misspelt command, or a model record written inside a step (which
      // no pass reads), would leave the wall analysed for another
      // construction sequence without a word.
      ReportMessage(ctx, 1, "WARNING : UNKNOWN STEP COMMAND " + StepLinePlace(ctx) + " (THE LINE IS SKIPPED)");
      continue;
    }
    const StepCommand key = StepCommandOfKey(std::string_view(InputLine).substr(0, 3));
    // An earth table tells each of its lines' slips under that line.
    if (key != StepCommand::EarthPressure) CheckStepDecimalComma(ctx);
    const size_t builtBefore = built.size();
    if (!CarryOutStepCommand(ctx, key, wallBottom, built, readNext)) return false;
    // The commands are carried out in the order written: a support built
    // after a fill stands on the filled ground.
    for (size_t b = builtBefore; b < built.size(); ++b) {
      built[b].afterFill = filled;
      built[b].levelWhenBuilt = ctx.Excavation.ExcavationDepth;
    }
    if (key == StepCommand::Fill) filled = true;
    deepestLevel = std::max(deepestLevel, ctx.Excavation.ExcavationDepth);
  }
}

}  // namespace kadon
