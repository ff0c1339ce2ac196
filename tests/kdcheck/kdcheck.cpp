// kdcheck: runs one piece of the suite from the command line, always
// unattended, so that a developer can see exactly what it does.
#include "tests/kdcheck/kdcheck.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/core/ui.h"

namespace kadon {
namespace {

// One registered subcommand. PrintHelp shows its usage and output texts, and main calls its
// handler with the arguments that follow the subcommand name.
struct Entry {
  std::string usage;
  std::string output;
  KdcheckHandler handler;
};

// The map is a function-local static, so KdcheckCommand objects defined in other source files find
// it already constructed, whatever order static initialisation takes.
std::map<std::string, Entry>& Registry() {
  static std::map<std::string, Entry> registry;
  return registry;
}

void PrintHelp() {
  std::printf("kdcheck: developer harness of the suite (always unattended).\n");
  std::printf("Text results are printed in [brackets] so that blanks can be seen.\n\n");
  // std::map iterates in key order, so help lists the subcommands alphabetically by name.
  for (const auto& [name, entry] : Registry()) {
    std::printf("  %s\n      %s\n", entry.usage.c_str(), entry.output.c_str());
  }
}

}  // namespace

KdcheckCommand::KdcheckCommand(std::string name, std::string usage, std::string output,
                               KdcheckHandler handler) {
  // Registering a second command under the same name replaces the first.
  Registry()[std::move(name)] = Entry{std::move(usage), std::move(output), std::move(handler)};
}

void PrintBracketed(const std::string& text) { std::printf("[%s]\n", text.c_str()); }

}  // namespace kadon

int main(int argc, char** argv) {
  // The variable is set with overwrite before any handler runs, so every subcommand sees it.
  setenv("KADON_UNATTENDED", "1", 1);
  kadon::SetProgramName("kdcheck");
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    kadon::PrintHelp();
    // No argument at all is a usage error and exits 2. An explicit --help or -h exits 0.
    return argc < 2 ? 2 : 0;
  }
  auto it = kadon::Registry().find(argv[1]);
  if (it == kadon::Registry().end()) {
    std::fprintf(stderr, "kdcheck: unknown subcommand '%s' (see kdcheck --help)\n", argv[1]);
    return 2;
  }
  // The handler gets only the arguments after the name, and its return value becomes the process
  // exit status.
  std::vector<std::string> args(argv + 2, argv + argc);
  return it->second.handler(args);
}
