// The developer harness's command registry. A subcommand is registered by a
// static object in its own source file:
//
//   static kadon::KdcheckCommand cmd("fmtn", "fmtn NUMBER NINT NDEC ...",
//       "prints [text]", [](const std::vector<std::string>& args) { ...; return 0; });
//
// Text results are printed in [brackets] so that blanks can be seen.
#ifndef KADON_TESTS_KDCHECK_H
#define KADON_TESTS_KDCHECK_H

#include <functional>
#include <string>
#include <vector>

namespace kadon {

using KdcheckHandler = std::function<int(const std::vector<std::string>& args)>;

struct KdcheckCommand {
  KdcheckCommand(std::string name, std::string usage, std::string output,
                 KdcheckHandler handler);
};

// "[text]" on its own line.
void PrintBracketed(const std::string& text);

}  // namespace kadon

#endif  // KADON_TESTS_KDCHECK_H
