// Child process of the program-folder test: prints the program folder, after
// moving to the folder its one argument names, if any.
#include <unistd.h>

#include <cstdio>

#include "platform/core/files.h"

int main(int argc, char** argv) {
  if (argc > 1 && chdir(argv[1]) != 0) return 2;
  std::fputs(kadon::ProgramFolder().c_str(), stdout);
  return 0;
}
