// Child process of the program-folder test: prints the program folder, after
// moving to the folder its first argument names, if any; with a second
// argument it then starts the program "kd" of its program folder in that
// folder, as kd starts kdr in a model's folder, and that program prints its
// own program folder after it. Each of the suite's other path variables
// that is set is printed after the folder as the program reads it, and a
// message log, when one is named, gets one box of each program.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/files.h"
#include "platform/core/process.h"
#include "platform/core/ui.h"

int main(int argc, char** argv) {
  if (argc > 1 && chdir(argv[1]) != 0) return 2;
  std::string printed = kadon::ProgramFolder();
  for (const char* name : {"KADON_MSGLOG", "KADON_PRINT_TO_FILE", "KADON_SNAPSHOT_DIR"}) {
    if (const std::string value = kadon::PathVariable(name); !value.empty()) printed += " " + std::string(name) + "=" + value;
  }
  std::fputs(printed.c_str(), stdout);
  if (!kadon::PathVariable("KADON_MSGLOG").empty()) kadon::ShowMessage("the program folder is " + kadon::ProgramFolder());
  if (argc > 2) {
    // Nothing buffered may be written twice by the started program.
    std::fflush(stdout);
    if (!kadon::StartDetached(kadon::InProgramFolder("kd"), {}, argv[2]).ok) return 3;
  }
  return 0;
}
