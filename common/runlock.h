// One run of a model at a time. The analysis runner holds a lock on the
// model's run from before it touches a result file to its end, on a hidden
// lock file beside the model, there while the run goes on, named from the
// results' base (two spellings of one model that share their result files
// share the lock). In a folder that takes no new file the model file
// itself is locked. The main program
// asks the same lock before it starts a run.
#ifndef KADON_COMMON_RUNLOCK_H
#define KADON_COMMON_RUNLOCK_H

#include <string>

#include "platform/core/filelock.h"

namespace kadon {

// "<folder>/.<name>.kdr-lock" for the input file "<folder>/<name>.<ext>".
std::string RunLockPath(const std::string& inputPath);

// Takes the lock of the run of `inputPath`: Held, or Busy when another run
// of the model holds it. A lock that cannot be had at all (neither the lock
// file nor the model can be opened) is Unavailable: the run goes on
// without one, as the model and its results will tell what is wrong.
FileLock::Outcome TakeRunLock(const std::string& inputPath, FileLock& lock);

// Whether a run of `inputPath` is going on now.
bool RunIsGoingOn(const std::string& inputPath);

// The run that holds the lock of `inputPath` notes in the lock file that its
// results are whole, just before it lets the earlier results it set aside
// go: a run killed after that point left its own results complete. A run
// that holds no lock file notes nothing.
void MarkRunFinished(const std::string& inputPath);
// Whether the last holder of the lock of `inputPath`, which ended without
// its end (a kill, a power cut: its lock file stayed), had noted that; the
// next holder asks before anything else, then clears the note.
bool RunWasFinished(const std::string& inputPath);
void ClearRunFinished(const std::string& inputPath);

// The box of a run asked for while another run of the model goes on.
std::string RunGoingOnText(const std::string& inputPath);

}  // namespace kadon

#endif  // KADON_COMMON_RUNLOCK_H
