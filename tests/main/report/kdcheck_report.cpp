// kdcheck design-report: the report of a model's design output file.
#include <cstdio>

#include "main/report/designreport.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

KdcheckCommand designReport(
    "design-report", "design-report MODEL.dat",
    "writes the report of MODEL's design output file (MODEL.dsn, picture MODEL.bmp) as "
    "MODEL-design.odt and prints [path]; status 1 after the box that says why not",
    [](const std::vector<std::string>& args) {
      if (args.empty()) return 2;
      const std::string out = RunDesignReport(args[0]);
      if (out.empty()) return 1;
      PrintBracketed(out);
      return 0;
    });

}  // namespace
}  // namespace kadon
