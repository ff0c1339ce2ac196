// kdcheck run-maxima: the largest results of each step of a finished run,
// as scripts/run-example shows them.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/kdcheck/kdcheck.h"
#include "tests/viewer/stepmaxima.h"
#include "viewer/viewerstart.h"

namespace kadon {
namespace {

// Registers run-maxima: exactly one argument, the model, or usage and status 2; status 1 when its
// unit system or its step maxima cannot be read; otherwise each line StepMaximaTable gives is
// printed and the status is 0.
const KdcheckCommand runMaxima(
    "run-maxima", "run-maxima MODEL",
    "per construction step of the finished run of MODEL: the largest wall displacement, bending "
    "moment and support force of each kind, with their depths, read from MODEL's .kd1, .kd2 and "
    ".kd3; status 1 when they are missing, damaged or of different runs",
    [](const std::vector<std::string>& a) {
      if (a.size() != 1) {
        std::fprintf(stderr, "usage: kdcheck run-maxima MODEL\n");
        return 2;
      }
      // The unit system is read first because the table is laid out for it; a model whose unit
      // system cannot be read stops here, before ReadStepMaxima is tried.
      std::string unitSystem;
      if (!ReadUnitSystem(a[0], unitSystem)) {
        std::fprintf(stderr, "kdcheck: cannot read %s\n", a[0].c_str());
        return 1;
      }
      std::vector<StepMaxima> steps;
      std::string failure;
      if (!ReadStepMaxima(a[0], steps, failure)) {
        std::fprintf(stderr, "kdcheck: %s\n", failure.c_str());
        return 1;
      }
      // The lines arrive already laid out, so each one is printed as it stands with a line end
      // added.
      for (const std::string& line : StepMaximaTable(steps, unitSystem)) {
        std::printf("%s\n", line.c_str());
      }
      return 0;
    });

}  // namespace
}  // namespace kadon
