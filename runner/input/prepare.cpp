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

}  // namespace

bool PrepareInputFile(RunContext& ctx) {
  const std::string& path = ctx.InputFilePath;
  // The bytes the run files' opening read; an editor's byte-order mark is
  // no text of the model, and is kept on the file as the editor left it.
  const std::string original = ctx.InputBytes;
  const std::string_view mark = std::string_view(original).substr(0, ByteOrderMarkLength(original));
  const std::string_view body = std::string_view(original).substr(mark.size());
  ctx.Input.Close();
  if (const std::string utf8 = Utf8ModelWarning(path, std::string(body), !mark.empty()); !utf8.empty()) {
    ReportMessage(ctx, 1, utf8);
    ShowMessage(utf8, MsgIcon::Exclamation);
  }
  const std::vector<std::string> lines = SplitRawLines(body);

  // The echo switch counts only before the first end line.
  bool noEcho = false;
  bool hasEndLine = false;
  for (const std::string& line : lines) {
    const std::string key = KeywordOf(line);
    if (key == "NO-" || key == "NO ") noEcho = true;
    if (key == "END") {
      hasEndLine = true;
      break;
    }
  }

  // Copy, renumbering the STEP lines of the (first) step section. Lines are
  // kept as raw bytes so that everything outside the renumbered STEP lines
  // passes through unchanged, whatever its encoding.
  std::vector<std::string> rewritten;
  rewritten.reserve(lines.size() + 1);
  std::vector<std::string> stepLines(1);  // entry 0 unused
  bool sectionSeen = false;
  bool inSection = false;
  int stepNumber = 0;
  int fileLine = 0;
  for (const std::string& raw : lines) {
    ++fileLine;
    const std::string key = KeywordOf(raw);
    if (!sectionSeen && key == "STE") {
      sectionSeen = inSection = true;
      ctx.StepLinesFileLine = fileLine;
    }
    if (inSection && (key == "DEG" || key == "END")) {
      inSection = false;
      stepLines.push_back("END");
    }
    std::string line = raw;
    if (inSection) {
      if (key == "STE") {
        ++stepNumber;
        InputLine = Cp949ToUtf8(raw);
        SplitFields(20);
        if (FieldSingle[2] != static_cast<float>(stepNumber)) {
          line = Utf8ToCp949("STEP  " + FmtN(stepNumber, 3, 0) + "  " + RestOfFields(3, 20));
        }
      }
      stepLines.push_back(TrimBlanks(Cp949ToUtf8(line)));
    }
    rewritten.push_back(std::move(line));
  }
  if (!sectionSeen) {
    return RefuseRun(ctx, "STEP DATA : THE INPUT FILE HAS NO STEP LINE");
  }
  // A section that runs to the end of the file ends there, as at an end
  // line. A model without its end line may have been cut (a full disk, a
  // copy broken off): the run says so once, and the file is not made to
  // look whole.
  if (inSection) stepLines.push_back("END");
  const bool mayBeCut = !hasEndLine || inSection;
  if (mayBeCut) {
    const std::string text = "INPUT FILE : " + path + " HAS NO END LINE; THE FILE MAY BE CUT";
    ReportMessage(ctx, 1, text);
    ShowMessage(text, MsgIcon::Exclamation);
  }
  ctx.StepLines = std::move(stepLines);
  ctx.Counts.StepCount = stepNumber;

  std::string bytes(mark);
  bytes.reserve(original.size() + 64);
  for (const std::string& line : rewritten) {
    bytes += line;
    bytes += "\r\n";
  }
  // A file that may be cut is left exactly as it is.
  if (!mayBeCut && bytes != original) {
    AtomicTextFile file;
    bool ok = file.Begin(path);
    if (ok) {
      file.Writer().WriteRaw(bytes);
      ok = file.Commit();
    }
    if (!ok) {
      // One box: the file and the system's reason (a read-only folder, a
      // full disk). The file's format is not at fault.
      const int error = file.ErrorCode() != 0 ? file.ErrorCode() : EIO;
      file.Abandon();
      ReportMessage(ctx, 2, "INPUT FILE : CANNOT REWRITE " + path + " (" + std::strerror(error) + ")");
      ShowCopyFailure(path, error);
      CloseRunFiles(ctx);
      ctx.Refused = true;
      return false;
    }
  }

  ctx.InputBytes = std::move(bytes);
  if (!noEcho) WriteInputEcho(ctx, rewritten);
  ReopenInput(ctx);
  return true;
}

std::string LineForMessage(const std::string& line) {
  constexpr size_t kShown = 100;
  if (line.size() <= kShown) return line;
  // Cut at a character's start, never inside a Hangul syllable.
  size_t end = 0;
  while (end < line.size()) {
    const size_t next = end + Utf8CharLength(static_cast<unsigned char>(line[end]));
    if (next > kShown) break;
    end = next;
  }
  return line.substr(0, end) + " ...";
}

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
