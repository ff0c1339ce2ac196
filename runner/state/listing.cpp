#include "runner/state/listing.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/gccwarnings.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

bool OpenRunFiles(RunContext& ctx, const std::string& inputPath) {
  ctx.InputFilePath = inputPath;
  if (!ctx.Input.Open(inputPath)) {
    return RefuseRun(ctx, "INPUT FILE : CANNOT OPEN " + inputPath + SystemReason(errno));
  }
  const std::string base = StripExtension(inputPath);
  if (!ctx.Listing.Open(base + ".out")) {
    return RefuseRun(ctx, "OUTPUT FILE : CANNOT CREATE " + base + ".out" + SystemReason(errno));
  }
  const TextWriter::Mode traceMode =
      ctx.TraceKeepsEarlierRuns ? TextWriter::Mode::Append : TextWriter::Mode::Create;
  if (!ctx.Trace.Open(base + ".dbg", traceMode)) {
    return RefuseRun(ctx, "TRACE FILE : CANNOT CREATE " + base + ".dbg" + SystemReason(errno));
  }
  // The model is read here, once and whole; the listing is open, so a
  // refusal is written there too.
  ctx.Input.Close();
  if (!ReadWholeFile(inputPath, ctx.InputBytes)) {
    const int error = errno != 0 ? errno : EIO;
    return RefuseRun(ctx, "INPUT FILE : CANNOT READ " + inputPath + " (" + std::strerror(error) + ")");
  }
  ctx.Input.OpenBytes(ctx.InputBytes);
  ctx.Input.SkipByteOrderMark();
  return true;
}

void CloseRunFiles(RunContext& ctx) {
  ctx.Input.Close();
  if (ctx.Listing.IsOpen()) ctx.Listing.Close();
  if (ctx.Trace.IsOpen()) ctx.Trace.Close();
}

long DisplayWidth(std::string_view utf8) {
  long width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t len = Utf8CharLength(lead);
    width += (len == 1 && lead >= 32 && lead <= 126) ? 1 : 2;
    i += len;
  }
  return width;
}

namespace {

void WriteTitlePage(TextWriter& out) {
  for (int i = 0; i < 8; ++i) out.WriteLine("");
  out.WriteLine("                      K   A   D   O   N  ");
  for (int i = 0; i < 5; ++i) out.WriteLine("");
  out.WriteLine("  Any fatal results due to unfavorable data are user's responsibility. Checking");
  out.WriteLine("  of input data as well as the results are recommended.");
  out.WriteLine("");
  out.WriteLine("  This  program  may be  changed  without  prior  notice  for improvement.");
  out.WriteLine("\f");
  for (int i = 0; i < 3; ++i) out.WriteLine("");
}

}  // namespace

void PageHeader(RunContext& ctx, HeaderKind kind, double step, const std::string& stepName,
                const std::string& project) {
  TextWriter& out = ctx.Listing;
  if (!out.IsOpen() || kind == HeaderKind::Nothing) return;
  if (kind == HeaderKind::TitlePage) {
    WriteTitlePage(out);
    return;
  }
  if (kind == HeaderKind::Running) out.WriteLine("\f");
  for (int i = 0; i < 6; ++i) out.WriteLine("");
  out.WriteLine("K A D O N ");
  // "Date : " and "Time :  " both start in column 60 unless a long name
  // pushes them right; nothing is cut.
  // The file's own name, in its own case: "ss1.DAT" is not "ss1.dat" on a
  // file system that tells them apart.
  const std::string& path = ctx.InputFilePath;
  const size_t sep = path.find_last_of("/\\");
  const std::string fileName = sep == std::string::npos ? path : path.substr(sep + 1);
  out.WriteLine("Input Data File = " + fileName + Spaces(41 - DisplayWidth(fileName)) +
                "Date : " + DateText());
  out.WriteLine("Project : " + project + Spaces(49 - DisplayWidth(project)) + "Time :  " +
                TimeText());
  out.WriteLine(std::string(80, '-'));
  out.WriteLine("Step No. " + FmtN(step, 3, 0) + "   << " + stepName + " >>");
}

void PageBreak(RunContext& ctx, int& count) {
  if (count < 60) return;
  ctx.Listing.WriteLine("\f");
  for (int i = 0; i < 3; ++i) ctx.Listing.WriteLine("");
  count = 3;
}

void NoteRunWarning(RunContext& ctx, const std::string& text) {
  // The same warning in two steps is two warnings; the back analysis
  // repeats the steps thousands of times, and a warning of a step is one
  // however often the step is repeated.
  const int step = static_cast<int>(std::lround(ctx.Counts.CurrentStep));
  const std::string entry =
      step > 0 && text.find("STEP ") == std::string::npos ? "STEP " + std::to_string(step) + " : " + text : text;
  ctx.Warnings.Add(entry);
}

void NoteNotConverged(RunContext& ctx, float step) {
  const int n = static_cast<int>(std::lround(step));
  if (std::find(ctx.NotConvergedSteps.begin(), ctx.NotConvergedSteps.end(), n) == ctx.NotConvergedSteps.end())
    ctx.NotConvergedSteps.push_back(n);
}

std::string RunSummaryLine(size_t warnings, const std::vector<int>& notConverged) {
  std::string line = "RUN SUMMARY : " + std::to_string(warnings) + " WARNING(S), NOT CONVERGED :";
  if (notConverged.empty()) return line + " NONE";
  KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
  for (int step : notConverged) line += " " + std::to_string(step);
  KADON_GCC12_RESTRICT_ON
  return line;
}

void ReportMessage(RunContext& ctx, int kind, const std::string& text) {
  if (kind == 0) return;
  if (kind == 1) NoteRunWarning(ctx, text);
  if (ctx.RepeatsSteps && kind != 2) return;
  if (ctx.Listing.IsOpen()) {
    // A text that names its own kind ("WARNING : ...") is not given the
    // word a second time.
    const auto own = [&text](const char* word) { return text.rfind(word, 0) == 0; };
    if (kind == 1) ctx.Listing.WriteLine((own("WARNING") ? " ***** " : " ***** WARNING IN ") + text);
    if (kind == 2) ctx.Listing.WriteLine((own("ERROR") ? " ***** " : " ***** ERROR IN ") + text);
  }
  const size_t before = ctx.MessageText.size();
  ctx.MessageText += CRLF;
  ctx.MessageText += text;
  if (ctx.Hooks.MessageAppended) {
    ctx.Hooks.MessageAppended(ctx.MessageText.substr(before));
  } else if (ctx.Hooks.MessageTextChanged) {
    ctx.Hooks.MessageTextChanged(ctx.MessageText);
  }
}

namespace {

std::string Compact(float value) { return TrimBlanks(Str(value)); }

}  // namespace

void RangeNote::Check(const std::string& record, const char* field, float value, float low, float high) {
  if (!(value < low || value > high)) return;
  if (count_++ == 0)
    first_ = record + " " + field + " = " + Compact(value) + " (" + Compact(low) + " TO " + Compact(high) + ")";
}

std::string RangeNote::Text() const {
  if (count_ == 0) return "";
  return " : " + first_ + (count_ > 1 ? " AND " + std::to_string(count_ - 1) + " MORE" : "");
}

bool RefuseRun(RunContext& ctx, const std::string& text) {
  ReportMessage(ctx, 2, text);
  ShowMessage(text, MsgIcon::Critical);
  CloseRunFiles(ctx);
  ctx.Refused = true;
  return false;
}

std::string SystemReason(int error) { return error == 0 ? "" : std::string(" (") + std::strerror(error) + ")"; }

std::string FailedWriteText(const std::string& path, int error) {
  return "RUN FILE : CANNOT WRITE " + path + " (" + std::strerror(error) + ")";
}

bool RunFilesWritten(RunContext& ctx, std::initializer_list<const TextWriter*> others) {
  const TextWriter* failed = nullptr;
  for (const TextWriter* w : {&ctx.Listing, &ctx.Trace}) {
    if (failed == nullptr && w->ErrorCode() != 0) failed = w;
  }
  for (const TextWriter* w : others) {
    if (failed == nullptr && w->ErrorCode() != 0) failed = w;
  }
  if (failed == nullptr) return true;
  return RefuseRun(ctx, FailedWriteText(failed->Path(), failed->ErrorCode()));
}

void RemoveStaleSummary(const std::string& inputPath) {
  if (inputPath.empty()) return;
  const std::string tot = StripExtension(inputPath) + ".tot";
  // A summary the user may not write was protected: it stays (the run's
  // summary will not replace it either, and says so). Through a link the
  // file it names goes, and the link stays for the next summary.
  if (!MayRewrite(tot)) return;
  const std::string target = RewriteTargetOf(tot);
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec))) {
    std::filesystem::remove(target, ec);
  }
}

namespace {

std::string& RunningInput() {
  static std::string path;
  return path;
}

}  // namespace

void SetRunningInput(const std::string& inputPath) { RunningInput() = inputPath; }

void EndRunOnRequest() {
  RemoveStaleSummary(RunningInput());
  EndProgramAtOnce(0);
}

void EndRunAtOnce(RunContext& ctx) {
  CloseRunFiles(ctx);
  RemoveStaleSummary(ctx.InputFilePath);
  EndProgramAtOnce(1);
}

}  // namespace kadon
