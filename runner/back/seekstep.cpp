#include "runner/back/seekstep.h"

#include <string>

#include "common/genSub.h"
#include "common/stepkeywords.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

bool SeekInputStep(RunContext& ctx, int step) {
  NextStepLine(ctx, InputLine, 1);
  if (step < 1) return true;
  // The closing END entry bounds the search: the step lines always end
  // with it, and a cursor past the table reads empty lines.
  const int last = static_cast<int>(ctx.StepLines.size());
  for (;;) {
    InputLine = NormalisedStepLine(InputLine);
    SplitFields(2);
    const LineKind kind = KindOfStepLine(ctx);
    if (kind == LineKind::StepHead && FieldSingle[2] == static_cast<float>(step)) return true;
    if (kind == LineKind::End || ctx.StepCursor >= last) {
      ReportMessage(ctx, 1, "STEP " + std::to_string(step) + " NOT FOUND IN THE STEP LINES");
      return false;
    }
    NextStepLine(ctx, InputLine, 0);
  }
}

}  // namespace kadon
