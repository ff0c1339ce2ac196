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

// What the run that holds the lock of `inputPath` notes in the lock file
// for the run after it. A run killed part way has noted nothing: its lock
// file stays, and the earlier results it set aside are put back.
enum class RunNote {
  None,
  // Its results are whole: written just before it lets the earlier results
  // it set aside go. A run killed after that point left its own results
  // complete.
  Finished,
  // Its run ended, but an earlier result it had set aside could not be
  // removed; the lock file stays, so that the next run removes that file
  // (older than the results in its place) rather than put it back.
  LeftBehind,
};
// Notes `note` in the lock file. A run that holds no lock file notes
// nothing.
void NoteRun(const std::string& inputPath, RunNote note);
inline void MarkRunFinished(const std::string& inputPath) { NoteRun(inputPath, RunNote::Finished); }
// What the last holder of the lock of `inputPath` noted, when its lock file
// stayed (a kill, a power cut, or a result it left behind); the next holder
// asks before anything else, then clears the note.
RunNote LastRunNote(const std::string& inputPath);
void ClearRunFinished(const std::string& inputPath);

// The box of a run asked for while another run of the model goes on.
std::string RunGoingOnText(const std::string& inputPath);

}  // namespace kadon

#endif  // KADON_COMMON_RUNLOCK_H
