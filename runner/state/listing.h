// The run files of the runner and the page structure and messages of its
// output listing.
//
// The listing (<base>.out) and the trace (<base>.dbg) stay open for the
// whole run; every reader and the engine append lines to them. A page
// starts with a line holding only a form feed; writers keep their own line
// counts and call PageBreak before each line.
#ifndef KADON_RUNNER_STATE_LISTING_H
#define KADON_RUNNER_STATE_LISTING_H

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/modelfile.h"
#include "runner/state/runcontext.h"

namespace kadon {

// Opens the input file, creates the listing and the trace file beside it,
// named StripExtension(input) + ".out" and ".dbg", then reads the input
// file whole into the run's input stream (a read error refuses the run,
// with the file and the reason). The trace continues an existing file when
// the context's TraceKeepsEarlierRuns is set. The writers register themselves as open
// run files, so that ending the program at once flushes and closes them.
// False (run refused, with a message) when a file cannot be opened.
bool OpenRunFiles(RunContext& ctx, const std::string& inputPath);
// Flushes and closes the input stream, the listing and the trace.
void CloseRunFiles(RunContext& ctx);

// What PageHeader writes.
enum class HeaderKind {
  TitlePage,          // the title page, once per run before anything else
  Running,            // form feed, then the running header of a step
  RunningNoFormFeed,  // the running header without the form feed
  Nothing,
};

// The title page or a running header showing `step` and `stepName`. The
// kind is apart from the step number, so any step number (99, 100, -100)
// gets an ordinary running header.
void PageHeader(RunContext& ctx, HeaderKind kind, double step, const std::string& stepName,
                const std::string& project);

// Starts a new page (form-feed line and three empty lines) when `count` is
// 60 or more and sets it to 3.
void PageBreak(RunContext& ctx, int& count);

// kind 0: nothing. kind 1: the listing line " ***** WARNING IN " + text;
// kind 2: " ***** ERROR IN " + text; any other kind no listing line. Every
// kind but 0 appends CR LF and the text to the run's message text and hands
// the window only what was appended (RunHooks::MessageAppended). A warning
// is counted once per step (NoteRunWarning), by one look-up. While the
// context's RepeatsSteps is set only an error is told; a warning is counted
// all the same.
void ReportMessage(RunContext& ctx, int kind, const std::string& text);

// The values a range check of a group found outside their bounds, for the
// group's one warning line: " : SOIL 2 PHI(TOP) = 75 (0 TO 70)", with
// " AND 2 MORE" when further values are outside too.
class RangeNote {
public:
  // Notes `value` of `record` ("SOIL 2") when it lies outside low..high.
  void Check(const std::string& record, const char* field, float value, float low, float high);
  bool Any() const { return count_ > 0; }
  std::string Text() const;

private:
  std::string first_;
  int count_ = 0;
};

// Counts a warning for the run's summary (ReportMessage of kind 1 does it
// too), with the step being read when the text names none; a warning
// already counted for the step is not counted again.
void NoteRunWarning(RunContext& ctx, const std::string& text);
// Records that `step` did not converge; the pass before a pre-loaded strut
// keeps its negative number, as the listing names it.
void NoteNotConverged(RunContext& ctx, float step);

// The run's summary line: "RUN SUMMARY : <W> WARNING(S), NOT CONVERGED : "
// then "NONE" or the step numbers separated by single blanks.
std::string RunSummaryLine(size_t warnings, const std::vector<int>& notConverged);

// The force unit label of the run's model (common/modelfile.h).
inline std::string ForceUnitLabel(const RunModel& model) { return ForceUnitLabel(model.UnitSystem); }
// The unit after a force per metre of wall that a listing line names in
// words: `metric` (" ton", " t") in metric units, " kN/m" in SI; the units
// are told apart as ForceUnitLabel tells them.
inline std::string ForcePerMetreWord(const RunModel& model, const char* metric) {
  return ForceUnitLabel(model) == ForceUnitLabel("M") ? metric : " kN/m";
}

// Refuses the run: an error line in the listing and the message text, the
// same text in a message box, the run files flushed and closed, and
// ctx.Refused set. Returns false so that a reader can `return RefuseRun(...)`.
bool RefuseRun(RunContext& ctx, const std::string& text);

// True while every write, flush and close of the listing, the trace and
// `others` has succeeded since each was opened. Otherwise refuses the run
// (RefuseRun) naming the first file that failed and the system's reason:
// a run whose files are cut short must not look finished. Writers keep
// their first failure, so one call after a step and one after the files
// are closed see every failed write.
bool RunFilesWritten(RunContext& ctx, std::initializer_list<const TextWriter*> others = {});
// "RUN FILE : CANNOT WRITE <path> (<reason>)", the reason the system's text
// of the error code.
std::string FailedWriteText(const std::string& path, int error);
// " (Permission denied)": the system's text of `error` for a box that
// names a file; empty for 0.
std::string SystemReason(int error);

// Ends a run that failed (a bad pivot of the matrix solution): closes the
// run files as they stand, removes the total summary an earlier run left
// beside them, and exits with status 1, without the total summary or the
// viewer.
[[noreturn]] void EndRunAtOnce(RunContext& ctx);

// Removes <base>.tot of the input file: a run that does not finish must not
// leave an earlier run's total summary beside its own partial results. A
// summary that is not there is no fault; one the user may not write is
// kept, and through a link the file it names is removed, not the link.
void RemoveStaleSummary(const std::string& inputPath);

// The input file of the run this process has started (empty: none). Set
// once the run mode is known to start a run, so that the user's end of the
// run can find the total summary to remove.
void SetRunningInput(const std::string& inputPath);
// Ends the program at the user's request (the end button or closing the
// run window): the run does not finish, so the total summary an earlier
// run left beside the run's emptied or partial result files is removed,
// then the program ends with status 0, the run files flushed and closed.
[[noreturn]] void EndRunOnRequest();

// Display width of a text on a listing page: 1 for a character with code 32
// to 126, 2 for any other character.
long DisplayWidth(std::string_view utf8);

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_LISTING_H
