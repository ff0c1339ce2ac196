// The result files an earlier run of a model left, set aside while a new
// run goes on, so that a run refused or failed at any point leaves the
// earlier results as they were, on a full disk too.
//
// A file is set aside by renaming it to a hidden name beside it
// (".<name>.<ext>.kept", in the folder of the file a link names), which
// needs no room on the disk and reads nothing; the run then makes its files
// anew, and putting back is renaming again. A trace the run appends to
// stays in place and is cut back to its length. Only a file whose folder
// refuses the rename (one that takes no new file) is read whole and held.
#ifndef KADON_RUNNER_STATE_EARLIERRESULTS_H
#define KADON_RUNNER_STATE_EARLIERRESULTS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/runlock.h"

namespace kadon {

// The hidden name beside `path` ("<folder>/.<name>.kept") under which an
// earlier result waits while a run goes on.
std::string KeptResultPath(const std::string& path);

// Removes what a run of `base` (the model's path without its extension)
// killed part way left in its folder: the temporary files of its rewrites
// (".<name>.tot.XXXXXX" and those of the restart and snapshot files). Only
// the run that holds the model's lock calls it: no other program writes
// these names.
void ClearStaleRunFiles(const std::string& base);

// The first-run copies a back analysis that starts anew writes beside the
// model (of the listing, the extremes, graphic result and run summary files
// and the trace), and the copy of the listing's set-up pages.
inline constexpr const char* kFirstRunFiles[] = {".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp"};

// The restart file of a back analysis and its record of the model: one
// pair, the record first. A run that puts its earlier results back puts the
// earlier pair back too.
inline constexpr const char* kRestartPairFiles[] = {".savstate", ".sav"};

// The earlier results (the first-run copies among them) that the last run
// of `base` left set aside, as its lock file's `note` tells: a run that
// ended without its end (a kill, a power cut) had them put back in the
// place of what it wrote, or, where it had finished its results, removed;
// a run that could not remove them at its end left them older than the
// results in their places: removed, never put back. The run that holds the
// model's lock calls it before it touches any other file, so that whatever
// it does next (a refusal too) finds the earlier results in their places.
// A restart pair that run was replacing when it ended (see CommitPair) is
// put back first, so that the pair in place is always one pair. The one
// line that tells what was done (with what could not be done, the system's
// reason and where the file waits), or "" when nothing was set aside.
std::string RecoverInterruptedRun(const std::string& base, RunNote note);

class EarlierResults {
public:
  // Sets aside the listing, the trace, the extremes, graphic result and run
  // summary files and the total summary of `base`. Only a regular file the
  // user may write is set aside; anything else (a device, a folder, a file
  // the user protected) is left to the run as it stands. `traceAppends`:
  // the run appends to the trace as it stands.
  explicit EarlierResults(const std::string& base, bool traceAppends = false);
  ~EarlierResults();
  EarlierResults(const EarlierResults&) = delete;
  EarlierResults& operator=(const EarlierResults&) = delete;

  // Sets aside the files `base` + each of `extensions` as well, as the
  // constructor does, once the run is about to write them (the first-run
  // copies of a back analysis). Where there was none, the run's file is
  // removed by every put back: it tells nothing of a run that did not end.
  void SetAsideToo(const std::string& base, const char* const* extensions, size_t count);
  // Keeps the files `base` + each of `extensions` as they are, in their
  // places, under the hidden kept name as well (a second name of the same
  // file, or a copy where the file system has none), once the run is about
  // to replace them by renames of its own (the restart pair): every put
  // back puts them back, and where there was none the run's file goes. A
  // file that is a link is kept as the file it names; anything but a
  // regular file is left to the run. "" when kept, otherwise the file that
  // cannot be kept (errno set, nothing kept): the run must then leave them
  // as they are.
  std::string KeepInPlace(const std::string& base, const char* const* extensions, size_t count);

  // Every file as it was, the run's file in its place going; where there
  // was none and `removeNew` is set, the run's file is removed. One box
  // names every file that cannot be put back, with the system's reason and
  // where the earlier file waits. Once: afterwards nothing is kept.
  // False when a file could not be put back.
  bool PutBack(bool removeNew = true);
  // The run finished: the set-aside files go. A file that cannot be
  // removed is named in one box with the system's reason, and the action
  // given to OnLeftBehind runs (it notes for the next run that the file is
  // older than the results in its place). False then.
  bool Discard();
  void OnLeftBehind(std::function<void()> action) { leftBehind_ = std::move(action); }
  // Whether an earlier result is kept (set aside, held or appended to); a
  // restart pair kept in place is no result.
  bool KeepsAny() const;

  // The results the program's run start keeps, while it keeps them; null
  // otherwise.
  static EarlierResults* Current();
  // Makes these the program's (see Current) until they go: ending the
  // program at once then puts them back after a failure (a status other
  // than 0) and lets them go after the user's end of the run.
  void MakeCurrent();

private:
  enum class How { None, Renamed, Appended, Held, Linked };
  struct Kept {
    std::string Path;      // as the run names it
    std::string Resolved;  // the file a link names
    How Way = How::None;
    std::string Aside;     // Renamed, Linked: the hidden name
    std::uintmax_t Size = 0;  // Appended: the length it had
    std::string Bytes;     // Held: the whole file
    bool RemoveNew = false;  // None: the run's file goes at every put back
  };
  Kept SetAsideOne(const std::string& path, bool appends);
  std::vector<Kept> files_;
  std::function<void()> leftBehind_;
};

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_EARLIERRESULTS_H
