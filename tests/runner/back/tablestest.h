// Helpers of the back-analysis tests: hand-built run contexts, the lines a
// writer left in a scratch file.
#ifndef KADON_TESTS_RUNNER_BACK_TABLESTEST_H
#define KADON_TESTS_RUNNER_BACK_TABLESTEST_H

#include <functional>
#include <string>
#include <vector>

#include "common/modelparse.h"
#include "platform/core/textfile.h"
#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"
#include "tests/support/testutil.h"

namespace kadon::test {

// The lines that `write` puts into a fresh trace file (UTF-8, no line ends).
inline std::vector<std::string> TraceLines(const std::function<void(TextWriter&)>& write) {
  ScratchDir dir;
  const std::string path = dir / "trace.dbg";
  {
    TextWriter w;
    w.Open(path);
    write(w);
    w.Close();
  }
  std::vector<std::string> lines;
  ReadAllLines(path, lines);
  return lines;
}

// A model with the given counts and step lines (entry 0 unused; "END" is
// appended), its tables sized, for the procedures that read only counts,
// depths and step lines.
inline void ShapeModel(RunModel& m, int steps, int profiles, int struts, int anchors, int slabs,
                       const std::vector<std::string>& stepLines = {}) {
  m.Counts.StepCount = steps;
  m.Counts.ProfileCount = profiles;
  m.Counts.StrutCount = struts;
  m.Counts.AnchorCount = anchors;
  m.Counts.SlabCount = slabs;
  m.ProfileLayers.assign(static_cast<size_t>(profiles) + 1, {});
  m.StrutSupports.assign(static_cast<size_t>(struts) + 1, {});
  m.AnchorSupports.assign(static_cast<size_t>(anchors) + 1, {});
  m.SlabSupports.assign(static_cast<size_t>(slabs) + 1, {});
  // The step lines as a run keeps them, with what the file's parse says
  // each is.
  const ModelFileParse parse = ParseModelLines(stepLines);
  m.StepLines.assign(1, "");
  m.StepLineKinds.assign(1, LineKind::Blank);
  for (size_t i = 0; i < stepLines.size(); ++i) {
    m.StepLines.push_back(stepLines[i]);
    m.StepLineKinds.push_back(parse.Lines[i].Kind);
  }
  m.StepLines.push_back("END");
  m.StepLineKinds.push_back(LineKind::End);
  m.StepCursor = 1;
}

}  // namespace kadon::test

#endif  // KADON_TESTS_RUNNER_BACK_TABLESTEST_H
