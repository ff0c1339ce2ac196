// Child process of the program-folder test: prints the program folder, after
// moving to the folder its first argument names, if any; with a second
// argument it then starts the program "kd" of its program folder in that
// folder, as kd starts kdr in a model's folder, and that program prints its
// own program folder after it.
#include <unistd.h>

#include <cstdio>

#include "platform/core/files.h"
#include "platform/core/process.h"

int main(int argc, char** argv) {
  if (argc > 1 && chdir(argv[1]) != 0) return 2;
  std::fputs(kadon::ProgramFolder().c_str(), stdout);
  if (argc > 2) {
    // Nothing buffered may be written twice by the started program.
    std::fflush(stdout);
    if (!kadon::StartDetached(kadon::InProgramFolder("kd"), {}, argv[2]).ok) return 3;
  }
  return 0;
}
