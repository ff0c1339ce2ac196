#include "runner/run/runmain.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/runlock.h"
#include "platform/core/endsignals.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/output/totalsummary.h"
#include "runner/run/runanalysis.h"
#include "runner/state/earlierresults.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

// A whole number text as BASIC compares a text with a number: blanks
// around it, a sign, digits with at most one point, an optional exponent.
bool IsNumberText(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [&](size_t k) { return text[k] == ' ' || text[k] == '\t'; };
  while (i < n && blank(i)) ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++expDigits;
    if (expDigits == 0) return false;
    i = j;
  }
  while (i < n && blank(i)) ++i;
  return i == n;
}

// A back analysis without its driver (the default until a program names
// one; kdr names both): going on to the summary and the viewer would
// present an earlier run's results as this run's, so the program says so
// and ends with status 1, touching no file.
RunOutcome NoBackAnalysis(RunWindow&, const std::string&) {
  ShowMessage(kNoBackAnalysisText, MsgIcon::Critical, "Kadon");
  EndProgramAtOnce(1);
}

}  // namespace

bool ReadRunnerConfig(const std::string& path, RunnerConfig& config) {
  std::vector<std::string> lines;
  if (!ReadConfigLines(path, lines, kConfigStartLines)) return false;
  if (lines.size() < static_cast<size_t>(kConfigStartLines)) return false;
  InputLine = lines[LineIndex(kRunModeLine)];
  SplitFields(2);
  config.RunModeText = FieldText[1];
  config.InputFilePath = lines[LineIndex(kDataFileLine)];
  return true;
}

RunMode RunModeOf(const std::string& firstWord) {
  if (!IsNumberText(firstWord)) return RunMode::ConfigError;
  const double v = LeadingNumber(firstWord);
  if (v == 0 || v == 1) return RunMode::Analysis;
  if (v == 2) return RunMode::BackOptimizer;
  if (v == 3) return RunMode::BackGenetic;
  return RunMode::NoRun;
}

RunnerProcedures DefaultRunnerProcedures(
    std::function<std::unique_ptr<RunWindow>()> loadWindow) {
  RunnerProcedures p;
  p.LoadWindow = std::move(loadWindow);
  p.RunAnalysis = [](RunWindow& window, const std::string& inputPath) {
    return RunAnalysis(window, inputPath);
  };
  p.RunBackOptimizer = NoBackAnalysis;
  p.RunBackGenetic = NoBackAnalysis;
  p.WriteTotalSummary = [](const std::string& inputPath, const std::string& unitSystem) {
    return WriteTotalSummary(inputPath, unitSystem);
  };
  p.StartViewer = [] { RunProgram(InProgramFolder(names::kViewer), {}, CurrentFolder()); };
  return p;
}

void RunnerMain(const RunnerProcedures& p) {
  // The session's end (a logout, a closed terminal, Ctrl+C) ends the run as
  // a refusal does, at the next point where the run hands out events: the
  // earlier results set aside are put back, status 1. A file-size limit
  // fails the write that passes it, which the run reports.
  CatchEndSignals([](int signal) {
    ReportStatusLine("RUN ENDED BY " + EndSignalName(signal) + " : THE RUN DID NOT FINISH");
    EndProgramAtOnce(1);
  });
  RunnerConfig config;
  const std::string configPath = ConfigFilePath();
  const bool read = ReadRunnerConfig(configPath, config);
  const RunMode mode = read ? RunModeOf(config.RunModeText) : RunMode::ConfigError;
  if (mode == RunMode::ConfigError) {
    ShowMessage(ConfigErrorText(configPath, RunnerConfigFault(configPath, config, read)));
    EndProgramAtOnce(1);
  }

  // A line 9 saved as UTF-8 names a model that cannot be opened as read,
  // while its UTF-8 reading exists: that is a fault of the configuration
  // file, which the box names with the command that mends it.
  if (mode != RunMode::NoRun && FileStatus(config.InputFilePath) == 2 && !Utf8Line9Hint(configPath).empty()) {
    ShowMessage(ConfigErrorText(configPath, DataFileFault(configPath, config.InputFilePath)));
    EndProgramAtOnce(1);
  }

  // One run of a model at a time: a second run would set aside, empty and
  // put back the files of the run going on. The lock is the program's to
  // its end (the system lets it go then, after a kill too), and it is taken
  // before any file of the model's is touched; a run refused here touches
  // nothing.
  FileLock runLock;
  const FileLock::Outcome locked = TakeRunLock(config.InputFilePath, runLock);
  if (locked == FileLock::Outcome::Busy) {
    ShowMessage(RunGoingOnText(config.InputFilePath), MsgIcon::Critical, "Kadon");
    EndProgramAtOnce(1);
  }
  // No run of the model goes on now: earlier results that a run killed part
  // way left set aside are put back in its partial files' places (or go,
  // where it had finished), before anything else, so that this run sets
  // aside and, refused, puts back the results as they were before that run.
  if (locked == FileLock::Outcome::Held) {
    const std::string recovered =
        RecoverInterruptedRun(StripExtension(config.InputFilePath), LastRunNote(config.InputFilePath));
    ClearRunFinished(config.InputFilePath);
    if (!recovered.empty()) ReportStatusLine(recovered);
  }

  std::unique_ptr<RunWindow> window = p.LoadWindow();
  window->SetCaption("Kadon 실행");
  window->DisableNavigation();

  // A run mode that starts no run never reads the model: the summary's
  // force unit stays the default metric one.
  RunOutcome outcome{false, "M"};
  // A mode that starts a run empties the earlier run's result files: from
  // here on, the user's end of the run also takes away the earlier summary.
  // The summary goes at once, so that a run killed before its end leaves no
  // summary of another run beside its results; a run refused once its
  // files are open puts every earlier result back as it was.
  const bool starts = mode == RunMode::Analysis || mode == RunMode::BackOptimizer ||
                      mode == RunMode::BackGenetic;
  std::optional<EarlierResults> earlier;
  if (starts) {
    // The temporary files of the rewrites of a run of this model killed
    // part way are no one's any more.
    ClearStaleRunFiles(StripExtension(config.InputFilePath));
    earlier.emplace(StripExtension(config.InputFilePath), mode == RunMode::BackGenetic);
    earlier->MakeCurrent();
    // A set-aside file this run cannot remove at its end is older than the
    // run's results: the lock file stays and says so, so that the next run
    // removes it rather than take it for a killed run's and put it back.
    earlier->OnLeftBehind([&config, &runLock, locked] {
      if (locked != FileLock::Outcome::Held) return;
      NoteRun(config.InputFilePath, RunNote::LeftBehind);
      runLock.KeepFile();
    });
    SetRunningInput(config.InputFilePath);
    RemoveStaleSummary(config.InputFilePath);
  }
  switch (mode) {
    case RunMode::Analysis: outcome = p.RunAnalysis(*window, config.InputFilePath); break;
    case RunMode::BackOptimizer:
      outcome = p.RunBackOptimizer(*window, config.InputFilePath);
      break;
    case RunMode::BackGenetic: outcome = p.RunBackGenetic(*window, config.InputFilePath); break;
    default: break;  // no run: the summary of the files an earlier run left
  }
  if (outcome.Refused) {
    if (earlier) {
      // What the refused run wrote where there was nothing stays: its
      // listing says why it was refused.
      earlier->PutBack(false);
    } else {
      RemoveStaleSummary(config.InputFilePath);
    }
    EndProgramAtOnce(1);
  }

  // The summary is part of the run's results: one that cannot be written
  // ends the run as a refusal, the earlier results (their summary with them)
  // put back whole, and what this run wrote where there was nothing taken
  // away, so that no file of this run stands beside them. A run with no
  // earlier results keeps its own, without a summary.
  const bool summarised =
      !p.WriteTotalSummary || p.WriteTotalSummary(config.InputFilePath, outcome.UnitSystem);
  if (!summarised && mode != RunMode::NoRun) {
    if (earlier && earlier->KeepsAny()) {
      earlier->PutBack(true);
      ReportStatusLine("RUN FILE : THE TOTAL SUMMARY COULD NOT BE WRITTEN; THE EARLIER RESULTS ARE PUT BACK");
    } else {
      if (earlier) earlier->Discard();
      RemoveStaleSummary(config.InputFilePath);
    }
    EndProgramAtOnce(1);
  }
  // A signal noted since the run's last event point still ends it unfinished.
  ActOnEndSignal();
  if (earlier) {
    if (locked == FileLock::Outcome::Held) MarkRunFinished(config.InputFilePath);
    // An earlier result that stays set aside fails the run's end: its box
    // names the file.
    if (!earlier->Discard()) {
      earlier.reset();
      EndProgramAtOnce(1);
    }
  }
  earlier.reset();
  // The results are whole: from here the session's end acts as it would.
  ReleaseEndSignals();
  if (mode != RunMode::NoRun) ReportRunSummary(outcome, *window, config.InputFilePath);
  if (p.StartViewer) p.StartViewer();
  EndProgramAtOnce(0);
}

std::string RunnerConfigFault(const std::string& path, const RunnerConfig& config, bool read) {
  if (!read) {
    const std::string fault = ConfigFileFault(path);
    return fault.empty() ? "cannot be read" : fault;
  }
  const std::string modes = "1 analysis, 2 back analysis by the optimizer, 3 by the genetic algorithm";
  if (config.RunModeText.empty()) return "line 6 is empty; it holds the run mode: " + modes;
  return "line 6 (\"" + config.RunModeText + "\") is not a run mode: " + modes;
}

void ReportRunSummary(const RunOutcome& outcome, RunWindow& window, const std::string& inputPath) {
  const std::string line = RunSummaryLine(outcome.Warnings.size(), outcome.NotConvergedSteps);
  ReportStatusLine(line);
  window.SetMessageText(outcome.MessageText + CRLF + line);
  if (outcome.Warnings.empty() && outcome.NotConvergedSteps.empty()) return;
  std::string text = line;
  const std::string crlf = CRLF;
  for (const std::string& w : outcome.Warnings) text += crlf + w;
  for (int step : outcome.NotConvergedSteps)
    text += crlf + "Calculation not converged in Step " + std::to_string(step) + ": the result is not reliable";
  text += crlf + crlf + "See the listing " + StripExtension(inputPath) + ".out";
  ShowMessage(text, MsgIcon::Exclamation, "Kadon");
}

}  // namespace kadon
