#include "runner/input/runstart.h"

#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "runner/input/assign.h"
#include "runner/input/echo.h"
#include "runner/input/keydepths.h"
#include "runner/state/listing.h"
#include "runner/input/modelreader.h"
#include "runner/input/prepare.h"

namespace kadon {

namespace {

template <typename T>
void Zeroed(std::vector<T>& table, int last) {
  table.assign(static_cast<size_t>(last < 1 ? 1 : last) + 1, T{});
}

}  // namespace

void RaiseModelCounts(RunContext& ctx) {
  ModelCounts& n = ctx.Counts;
  bool raised = false;
  if (n.SoilCount == 0) {
    n.SoilCount = 1;
    raised = true;
  }
  if (n.ProfileCount == 0) n.ProfileCount = n.SoilCount;
  if (n.SectionCount == 0) {
    n.SectionCount = 1;
    raised = true;
  }
  if (raised) ReportMessage(ctx, 1, "SOIL, VWALL OR PROFILE DATA");
}

void SizeRunTables(RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  ctx.SoilProps.assign(static_cast<size_t>(n.SoilCount) + 1, SoilProp{});  // soil 0 is empty
  Zeroed(ctx.ProfileLayers, n.ProfileCount);
  Zeroed(ctx.WallSections, n.SectionCount);
  Zeroed(ctx.StrutSupports, n.StrutCount);
  Zeroed(ctx.AnchorSupports, n.AnchorCount);
  Zeroed(ctx.SlabSupports, n.SlabCount);
  Zeroed(ctx.InnerWalls, n.InnerWallCount);
  Zeroed(ctx.WallNodes, n.NodeCount);
  Zeroed(ctx.ActiveSideNodes, n.NodeCount);
  Zeroed(ctx.PassiveSideNodes, n.NodeCount);
  Zeroed(ctx.ElementResults, n.NodeCount);
  Zeroed(ctx.LoadList, 1);
  Zeroed(ctx.SlopeList, 1);
  Zeroed(ctx.PressureList, 1);
}

void SetRunDefaults(RunContext& ctx) {
  ctx.Iteration = IterationSettings{};  // 10 iterations, tolerance 0.01, relaxation 1
  ctx.OutputOption = 0;
  ctx.Excavation = ExcavationState{};
  ctx.FillTop = -1;
  ctx.ArchingActiveRatio = 0;
  ctx.ArchingResidualRatio = 0;
  ctx.PreviousArchingActiveRatio = 0;
  ctx.PreviousArchingResidualRatio = 0;
  // Every run starts with the Rankine model: a = 1, b = 0, no wall friction.
  ctx.Pressure = PressureModel{};
  ctx.Pressure.PaFactor = 1;
  ctx.Pressure.InForce = 1;
  ctx.BottomCondition = 0;
  ctx.MinActiveFactor = 0;
  ctx.WallSideSurcharge = 0;
  ctx.ExcavationSideSurcharge = 0;
  ctx.ShearAveragingFlag = 0;
}

void SetSpringDefaults(RunContext& ctx) {
  const float u = UnitFactor(ctx);
  if (ctx.MinSoilSpring == 0) ctx.MinSoilSpring = 10 * u;
  if (ctx.RefillModulus == 0) ctx.RefillModulus = 1000 * u;
  if (ctx.RefillGap == 0) ctx.RefillGap = 0.05f;
}

namespace {

// The passes over the input file read it line by line; a read error ends
// their lines as the file's end would, so it is asked for after each pass:
// a model read in part is no model.
bool InputReadWhole(RunContext& ctx) {
  const int error = ctx.Input.ErrorCode();
  if (error == 0) return true;
  return RefuseRun(ctx, "INPUT FILE : CANNOT READ " + ctx.InputFilePath + " (" + std::strerror(error) + ")");
}

}  // namespace

bool StartAnalysisRun(RunContext& ctx, const std::string& inputPath, RunStage until) {
  if (!OpenRunFiles(ctx, inputPath)) return false;
  PageHeader(ctx, HeaderKind::TitlePage, 0, "", "");
  ctx.DivisionInterval = 0.1;
  if (!PrepareInputFile(ctx)) return false;
  if (until == RunStage::Prepared) return true;

  if (!CollectKeyDepths(ctx) || !BuildNodeList(ctx)) return false;
  if (!InputReadWhole(ctx)) return false;
  if (ctx.Hooks.ShowInputTitle) ctx.Hooks.ShowInputTitle(ctx);
  RaiseModelCounts(ctx);
  if (until == RunStage::NodesBuilt) return true;

  if (!ReopenInput(ctx)) return RefuseRun(ctx, "INPUT FILE : CANNOT OPEN " + inputPath + SystemReason(errno));
  SizeRunTables(ctx);
  SetRunDefaults(ctx);
  if (ctx.Hooks.WaitWhilePaused) ctx.Hooks.WaitWhilePaused(ctx);
  SetNodeDepths(ctx);
  if (!ReadModel(ctx) || !InputReadWhole(ctx)) return false;
  SetSpringDefaults(ctx);
  if (until == RunStage::ModelRead) return true;

  AssignWallSections(ctx);
  AssignProfilesToNodes(ctx);
  if (!AssignSoilsToNodes(ctx)) return false;
  ExtendLowestSoil(ctx);
  if (ctx.OutputOption >= 1) EchoModelData(ctx);
  if (ctx.Hooks.WriteGraphicHeader) ctx.Hooks.WriteGraphicHeader(ctx);
  // The depth lists have served their purpose: the nodes carry the depths
  // and output flags now.
  ctx.Depths = DepthLists{};
  NextStepLine(ctx, InputLine, 1);
  return true;
}

}  // namespace kadon
