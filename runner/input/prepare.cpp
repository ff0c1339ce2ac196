#include "runner/input/prepare.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/modelfile.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// Lines of the file as their raw bytes (CP949), without their line ends.
// CR LF, LF and CR all end a line; a final line end makes no extra line.
std::vector<std::string> SplitRawLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;  // a line has begun since the last line end
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      pending = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(line);
  return lines;
}

bool IsEndLine(std::string_view raw) { return Upper(TrimBlanks(raw, TrimEnds::Leading)) == "END"; }

void WriteInputEcho(RunContext& ctx, const std::vector<std::string>& lines) {
  TextWriter& out = ctx.Listing;
  std::string rule(40, '-');
  rule[0] = ' ';
  out.WriteLine(rule);
  out.WriteLine("  E C H O   O F   I N P U T   D A T A ");
  out.WriteLine(std::string(41, '-'));
  int count = 3;
  for (const std::string& line : lines) {
    PageBreak(ctx, count);
    out.WriteRaw(line);  // the file's own bytes, exactly as on disk
    out.WriteLine("");
    ++count;
    if (IsEndLine(line)) break;
  }
}

// The model's lines as raw bytes, past an editor's byte-order mark (no
// text of the model, and kept on the file as the editor left it). A model
// saved as UTF-8 is warned about.
std::vector<std::string> ModelLines(RunContext& ctx, std::string_view mark, std::string_view body) {
  if (const std::string utf8 = Utf8ModelWarning(ctx.InputFilePath, std::string(body), !mark.empty());
      !utf8.empty()) {
    ReportMessage(ctx, 1, utf8);
    ShowMessage(utf8, MsgIcon::Exclamation);
  }
  return SplitRawLines(body);
}

// What the lines before the first end line say: the echo switch counts only
// there.
struct FileEnding {
  bool NoEcho = false;
  bool HasEndLine = false;
};

FileEnding ScanToEndLine(const std::vector<std::string>& lines) {
  FileEnding e;
  for (const std::string& line : lines) {
    const std::string key = KeywordOf(line);
    if (key == "NO-" || key == "NO ") e.NoEcho = true;
    if (key == "END") {
      e.HasEndLine = true;
      break;
    }
  }
  return e;
}

// The file's lines with the STEP lines of its (first) step section
// renumbered, and that section as the run keeps it.
struct RenumberedSteps {
  std::vector<std::string> Rewritten;
  std::vector<std::string> StepLines = std::vector<std::string>(1);  // entry 0 unused
  bool SectionSeen = false;
  bool SectionOpen = false;  // the section runs to the end of the file
  int StepCount = 0;
  int SectionFileLine = 0;   // the file line of the section's first line
};

// Lines are kept as raw bytes so that everything outside the renumbered
// STEP lines passes through unchanged, whatever its encoding.
RenumberedSteps RenumberSteps(const std::vector<std::string>& lines) {
  RenumberedSteps r;
  r.Rewritten.reserve(lines.size() + 1);
  int fileLine = 0;
  for (const std::string& raw : lines) {
    ++fileLine;
    const std::string key = KeywordOf(raw);
    if (!r.SectionSeen && key == "STE") {
      r.SectionSeen = r.SectionOpen = true;
      r.SectionFileLine = fileLine;
    }
    if (r.SectionOpen && (key == "DEG" || key == "END")) {
      r.SectionOpen = false;
      r.StepLines.push_back("END");
    }
    std::string line = raw;
    if (r.SectionOpen) {
      if (key == "STE") {
        ++r.StepCount;
        InputLine = Cp949ToUtf8(raw);
        SplitFields(20);
        if (FieldSingle[2] != static_cast<float>(r.StepCount)) {
          line = Utf8ToCp949("STEP  " + FmtN(r.StepCount, 3, 0) + "  " + RestOfFields(3, 20));
        }
      }
      r.StepLines.push_back(TrimBlanks(Cp949ToUtf8(line)));
    }
    r.Rewritten.push_back(std::move(line));
  }
  return r;
}

std::string JoinLines(std::string_view mark, const std::vector<std::string>& lines, size_t sizeHint) {
  std::string bytes(mark);
  bytes.reserve(sizeHint + 64);
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// Puts the renumbered bytes in place of the file. False when the file
// cannot be rewritten: the run is refused and the file stays as it was.
bool RewriteInputFile(RunContext& ctx, const std::string& bytes) {
  const std::string& path = ctx.InputFilePath;
  AtomicTextFile file;
  bool ok = file.Begin(path);
  if (ok) {
    file.Writer().WriteRaw(bytes);
    ok = file.Commit();
  }
  if (ok) return true;
  // One box: the file and the system's reason (a read-only folder, a full
  // disk). The file's format is not at fault.
  const int error = file.ErrorCode() != 0 ? file.ErrorCode() : EIO;
  file.Abandon();
  ReportMessage(ctx, 2, "INPUT FILE : CANNOT REWRITE " + path + " (" + std::strerror(error) + ")");
  ShowCopyFailure(path, error);
  CloseRunFiles(ctx);
  ctx.Refused = true;
  return false;
}

}  // namespace

bool PrepareInputFile(RunContext& ctx) {
  // The bytes the run files' opening read.
  const std::string original = ctx.InputBytes;
  const std::string_view mark = std::string_view(original).substr(0, ByteOrderMarkLength(original));
  ctx.Input.Close();
  const std::string_view body = std::string_view(original).substr(mark.size());
  const std::vector<std::string> lines = ModelLines(ctx, mark, body);
  const FileEnding ending = ScanToEndLine(lines);
  RenumberedSteps steps = RenumberSteps(lines);
  if (!steps.SectionSeen) {
    return RefuseRun(ctx, "STEP DATA : THE INPUT FILE HAS NO STEP LINE");
  }
  ctx.StepLinesFileLine = steps.SectionFileLine;
  // A section that runs to the end of the file ends there, as at an end
  // line. A model without its end line may have been cut (a full disk, a
  // copy broken off): the run says so once, and the file is not made to
  // look whole.
  if (steps.SectionOpen) steps.StepLines.push_back("END");
  const bool mayBeCut = !ending.HasEndLine || steps.SectionOpen;
  if (mayBeCut) {
    const std::string text = "INPUT FILE : " + ctx.InputFilePath + " HAS NO END LINE; THE FILE MAY BE CUT";
    ReportMessage(ctx, 1, text);
    ShowMessage(text, MsgIcon::Exclamation);
  }
  ctx.StepLines = std::move(steps.StepLines);
  ctx.Counts.StepCount = steps.StepCount;

  std::string bytes = JoinLines(mark, steps.Rewritten, original.size());
  // A file that may be cut is left exactly as it is.
  if (!mayBeCut && bytes != original && !RewriteInputFile(ctx, bytes)) return false;

  ctx.InputBytes = std::move(bytes);
  if (!ending.NoEcho) WriteInputEcho(ctx, steps.Rewritten);
  ReopenInput(ctx);
  return true;
}

std::string LineForMessage(const std::string& line) { return TextForMessage(line); }

std::string StepLinePlace(const RunContext& ctx) {
  const int k = ctx.StepCursor - 1;
  const std::string step = "IN STEP " + TrimBlanks(Str(ctx.Counts.CurrentStep));
  // A command read outside the step lines has no line to name.
  if (k < 1 || k >= static_cast<int>(ctx.StepLines.size())) return step;
  return step + ", LINE " + std::to_string(ctx.StepLinesFileLine + k - 1) + " : " +
         LineForMessage(ctx.StepLines[static_cast<size_t>(k)]);
}

void NextStepLine(RunContext& ctx, std::string& line, double start) {
  if (start > 0) ctx.StepCursor = CInt(start);
  const int k = ctx.StepCursor;
  line = (k >= 1 && k < static_cast<int>(ctx.StepLines.size())) ? ctx.StepLines[static_cast<size_t>(k)]
                                                                 : std::string();
  ++ctx.StepCursor;
}

bool ReadInputLine(RunContext& ctx) {
  if (!ctx.Input.IsOpen() || !ctx.Input.ReadLine(InputLine)) {
    InputLine.clear();
    return false;
  }
  return true;
}

bool ReopenInput(RunContext& ctx) {
  ctx.Input.OpenBytes(ctx.InputBytes);
  ctx.Input.SkipByteOrderMark();
  return true;
}

}  // namespace kadon
