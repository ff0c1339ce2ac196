#include "runner/back/gabridge.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/numtext.h"
#include "runner/back/backstatus.h"
#include "runner/back/objective.h"
#include "runner/engine/iterate.h"

namespace kadon {

namespace {

constexpr int kRunCommandNextGroup = 2;

int VariableCount(const MinloArgs& args) {
  return std::clamp<int>(args.NDV, 0, kMaxDesignVariables);
}

// Writes individual `k` of gx into X and the tables.
void HandOut(GaArrays& ga, int k, MinloArgs& args, const BackCounts& counts,
             LayerParamTable& layers, SupportParamTable& supports) {
  const int ndv = VariableCount(args);
  for (int i = 1; i <= ndv; ++i) {
    args.X[static_cast<size_t>(i)] = static_cast<float>(ga.gx(k, i));
  }
  VariablesToTables(args, counts, layers, supports);
}

}  // namespace

std::string GaTraceLine(int evalCount, float obj, const MinloArgs& args) {
  std::string line = FmtN(evalCount, 3, 0) + FmtN(obj, 4, 3);
  const int ndv = VariableCount(args);
  for (int i = 1; i <= ndv; ++i) line += FmtN(args.X[static_cast<size_t>(i)], 4, 3);
  return line;
}

void InitGa(GaArrays& ga, GaSearch& search, const MinloArgs& args, TextWriter* trace) {
  search.Method = kGaMethod;
  search.Npop = kGaPopulation;
  if (search.Npop % 2 != 0) ++search.Npop;
  const int ndv = VariableCount(args);
  ga.gx.Resize(search.Npop, ndv);
  ga.Fit.assign(static_cast<size_t>(search.Npop) + 1, 0.0);
  ga.tLeng.assign(static_cast<size_t>(ndv) + 1, 0);
  for (int i = 1; i <= ndv; ++i) ga.tLeng[static_cast<size_t>(i)] = kGaBitLength;
  if (!ga.Ga) ga.Ga = std::make_unique<clsGA>();
  if (trace != nullptr) {
    ga.Ga->SetLineSink([trace](const std::string& line) { trace->WriteLine(line); });
  }
  int error = 0;
  ga.Ga->Initialize(search.Method, -1, ndv, search.Npop, 1, 0, 0, 2, kGaGenerations, 0.1, 0.001,
                    1.8, 10, std::span<const float>(args.XL.data(), static_cast<size_t>(ndv) + 1),
                    std::span<const float>(args.XU.data(), static_cast<size_t>(ndv) + 1),
                    std::span<const int>(ga.tLeng), error);
}

void GaStep(TextWriter& trace, const BackCounts& counts, GaArrays& ga, GaSearch& search,
            MinloArgs& args, LayerParamTable& layers, SupportParamTable& supports) {
  const int ndv = VariableCount(args);
  if (!ga.Ga) ga.Ga = std::make_unique<clsGA>();

  // A request for the next group made after the previous group had ended
  // (in its report run, or in the one run of a group not searched) was
  // meant for that group, not for this one.
  if (search.Info == 0 && RunCommand() == kRunCommandNextGroup) RunCommand() = 0;

  // The next group, asked for while a population's best was analysed.
  if (search.Info == 2 && RunCommand() == kRunCommandNextGroup) {
    RunCommand() = 0;
    search.Finished = true;
    return;
  }

  // The start of the group, or a population fully evaluated: the class
  // rates it and draws the next. At the start individual 1 is the
  // current design.
  if (search.Info == 0 || search.Info == 2) {
    for (int i = 1; i <= ndv; ++i) ga.gx(1, i) = args.X[static_cast<size_t>(i)];
    ga.Ga->GA(search.Info, search.Method, search.Generation, ga.gx, ga.Fit, search.Error);
    ga.Pointer = 0;
    if (search.Info == 0) {
      RunCommand() = 0;
      search.Finished = true;
    }
    search.Info = 1;
  }

  // The objective of the individual analysed since the call before.
  if (ga.Pointer > 0) {
    if (!std::isfinite(args.OBJ)) args.OBJ = kObjectiveCap;
    if (static_cast<size_t>(ga.Pointer) < ga.Fit.size()) {
      ga.Fit[static_cast<size_t>(ga.Pointer)] = args.OBJ;
    }
    if (args.OBJ < kGaGoodEnough) {
      search.Info = 0;
      search.Finished = true;
      RunCommand() = 0;
      return;
    }
    trace.WriteLine(GaTraceLine(search.EvalCount, args.OBJ, args));
  }

  ++ga.Pointer;
  if (ga.Pointer <= search.Npop) {
    ++search.EvalCount;
    HandOut(ga, ga.Pointer, args, counts, layers, supports);
    return;
  }

  // The whole population is rated: its best (the first of equal ones) is
  // analysed once more.
  double least = 0, average = 0, greatest = 0;
  int best = 1;
  FitnessStats(ga.Fit, least, average, greatest, best, search.Npop);
  HandOut(ga, best, args, counts, layers, supports);
  search.Info = 2;
  // A population that scored the cap throughout found no design whose
  // steps converge; the generations to come could only wander.
  if (least >= kObjectiveCap) {
    search.Info = 1;
    search.Finished = true;
    RunCommand() = 0;
  }
}

}  // namespace kadon
