#include "runner/input/runstart.h"

#include "runner/input/listing.h"
#include "runner/input/prepare.h"

namespace kadon {

bool StartAnalysisRun(RunContext& ctx, const std::string& inputPath, RunStage until) {
  if (!OpenRunFiles(ctx, inputPath)) return false;
  PageHeader(ctx, HeaderKind::TitlePage, 0, "", "");
  if (!PrepareInputFile(ctx)) return false;
  if (until == RunStage::Prepared) return true;
  return true;
}

}  // namespace kadon
