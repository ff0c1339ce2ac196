// Starting another program: detached, with an argument vector and a working
// folder, never through a shell; and handing a file to the print command.
#ifndef KADON_PLATFORM_PROCESS_H
#define KADON_PLATFORM_PROCESS_H

#include <string>
#include <vector>

namespace kadon {

struct StartResult {
  bool ok = false;
  int error = 0;            // errno of the failure
  std::string description;  // the system's text for it
};

// Starts `program` (a path) with `args` in `workingFolder` (the current
// folder when empty) and returns at once. The program outlives its starter
// and leaves no zombie behind. A program that cannot be executed (missing,
// not executable, bad folder) is reported in the result.
StartResult StartDetached(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder);

// Runs a command (argument vector, no shell) and waits for it; its exit
// status, or -1 when it cannot be started.
int RunAndWait(const std::vector<std::string>& argv);

// Hands a text file unchanged to the system print command, as an argument
// vector: "lp -o raw FILE" unless KADON_RAW_PRINT names another command
// (its words split at blanks, FILE appended). Returns false when the
// command cannot be started or fails.
bool PrintRaw(const std::string& path);

}  // namespace kadon

#endif  // KADON_PLATFORM_PROCESS_H
