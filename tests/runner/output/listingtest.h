// A run context whose listing is a file in a temporary model folder, for
// the tests of the listing tables.
#ifndef KADON_TESTS_RUNNER_OUTPUT_LISTINGTEST_H
#define KADON_TESTS_RUNNER_OUTPUT_LISTINGTEST_H

#include <string>
#include <vector>

#include "runner/state/runcontext.h"
#include "tests/runner/output/outputtest.h"

namespace kadon::testing {

class ListingRun {
public:
  ListingRun() {
    ctx.InputFilePath = folder.File("model.dat");
    ctx.Listing.Open(folder.File("model.out"));
  }
  // The listing so far, closed, as UTF-8 lines.
  std::vector<std::string> Lines() {
    ctx.Listing.Close();
    return FileLines(folder.File("model.out"));
  }
  std::string Bytes() {
    ctx.Listing.Close();
    return ReadBytes(folder.File("model.out"));
  }
  // Sizes the node tables for `nodes` nodes and the support tables for the
  // given counts (entry 0 unused).
  void Size(int nodes, int struts = 0, int anchors = 0, int slabs = 0) {
    ctx.Counts.NodeCount = nodes;
    ctx.Counts.StrutCount = struts;
    ctx.Counts.AnchorCount = anchors;
    ctx.Counts.SlabCount = slabs;
    ctx.WallNodes.assign(nodes + 1, {});
    ctx.ActiveSideNodes.assign(nodes + 1, {});
    ctx.PassiveSideNodes.assign(nodes + 1, {});
    ctx.ElementResults.assign(nodes + 1, {});
    ctx.StrutSupports.assign(struts + 1, {});
    ctx.AnchorSupports.assign(anchors + 1, {});
    ctx.SlabSupports.assign(slabs + 1, {});
  }

  TempFolder folder;  // first: the clock is fixed before anything is written
  RunContext ctx;
};

// The running header of a step as the listing writes it for model.dat,
// the fixed clock and the given project.
inline std::vector<std::string> RunningHeader(const std::string& stepNo, const std::string& stepName,
                                              const std::string& project) {
  return {"\f", "", "", "", "", "", "", "K A D O N ",
          "Input Data File = model.dat" + std::string(32, ' ') + "Date : 03-05-2024",
          "Project : " + project + std::string(49 - project.size(), ' ') + "Time :  14:07:09",
          std::string(80, '-'), "Step No. " + stepNo + "   << " + stepName + " >>"};
}

// Concatenated pieces: a row written as its columns.
inline std::string Cols(std::initializer_list<const char*> pieces) {
  std::string s;
  for (const char* p : pieces) s += p;
  return s;
}

inline void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_OUTPUT_LISTINGTEST_H
