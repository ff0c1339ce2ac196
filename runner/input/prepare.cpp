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

void WriteInputEcho(RunContext& ctx, const std::vector<std::string>& lines, const ModelFileParse& parse) {
  TextWriter& out = ctx.Listing;
  std::string rule(40, '-');
  rule[0] = ' ';
  out.WriteLine(rule);
  out.WriteLine("  E C H O   O F   I N P U T   D A T A ");
  out.WriteLine(std::string(41, '-'));
  int count = 3;
  // The model section's END ends nothing: the echo goes on to the steps'
  // end line or after it.
  const size_t from = static_cast<size_t>(parse.StepSectionEnd());
  for (size_t i = 0; i < lines.size(); ++i) {
    PageBreak(ctx, count);
    out.WriteRaw(lines[i]);  // the file's own bytes, exactly as on disk
    out.WriteLine("");
    ++count;
    // The echo ends at the line that is END and nothing else (a trailing
    // blank included).
    if (i >= from && parse.Lines[i].Text == "END" && lines[i].back() != ' ') break;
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

// The file's lines with its STEP lines renumbered 1, 2, 3 ... by position
// (raw bytes: everything else passes through unchanged, whatever its
// encoding), and their UTF-8 text.
struct RenumberedLines {
  std::vector<std::string> Raw;
  std::vector<std::string> Text;
};

RenumberedLines RenumberSteps(std::vector<std::string> raw, const ModelFileParse& parse) {
  RenumberedLines r;
  r.Text.reserve(raw.size());
  for (const std::string& line : raw) r.Text.push_back(Cp949ToUtf8(line));
  int step = 0;
  for (const int head : parse.StepHeads) {
    ++step;
    const size_t i = static_cast<size_t>(head);
    InputLine = r.Text[i];
    SplitFields(20);
    if (FieldSingle[2] != static_cast<float>(step)) {
      r.Text[i] = "STEP  " + FmtN(step, 3, 0) + "  " + RestOfFields(3, 20);
      raw[i] = Utf8ToCp949(r.Text[i]);
    }
  }
  r.Raw = std::move(raw);
  return r;
}

// The step section as the run keeps it: from the first STEP line up to the
// end line, each line trimmed as it is read, then "END".
void KeepStepLines(RunContext& ctx) {
  const ModelFileParse& parse = ctx.InputParse;
  ctx.StepLines.assign(1, std::string());
  ctx.StepLineKinds.assign(1, LineKind::Blank);
  for (int i = parse.FirstStepLine(); i < parse.StepSectionEnd(); ++i) {
    const std::string& line = ctx.InputLines[static_cast<size_t>(i)];
    ctx.StepLines.push_back(TrimBlanks(TrimBlanks(line, TrimEnds::Leading, " \t")));
    ctx.StepLineKinds.push_back(parse.Lines[static_cast<size_t>(i)].Kind);
  }
  ctx.StepLines.emplace_back("END");
  ctx.StepLineKinds.push_back(LineKind::End);
  ctx.StepLinesFileLine = parse.FirstStepLine() + 1;
  ctx.Counts.StepCount = static_cast<int>(parse.StepHeads.size());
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
  const std::vector<std::string> raw = ModelLines(ctx, mark, body);
  // Keywords are ASCII: the raw lines parse as their text does.
  ModelFileParse parse = ParseModelLines(raw);
  if (!parse.HasSteps()) {
    return RefuseRun(ctx, "STEP DATA : THE INPUT FILE HAS NO STEP LINE");
  }
  // A section that runs to the end of the file ends there, as at an end
  // line. A model whose steps have no end line may have been cut (a full
  // disk, a copy broken off): the run says so once, and the file is not
  // made to look whole. Steps that end with DEG are whole: the file gains
  // its END line.
  const bool mayBeCut = parse.SectionEnd < 0;
  if (mayBeCut) {
    const std::string text = "INPUT FILE : " + ctx.InputFilePath + " HAS NO END LINE; THE FILE MAY BE CUT";
    ReportMessage(ctx, 1, text);
    ShowMessage(text, MsgIcon::Exclamation);
  }
  RenumberedLines lines = RenumberSteps(raw, parse);
  if (!mayBeCut && !parse.HasEndLine) {
    lines.Raw.emplace_back("END");
    lines.Text.emplace_back("END");
    parse.Lines.push_back(ParsedLine{"END", LineKind::Tail, -1, parse.Lines.back().Step});
    parse.HasEndLine = true;
  }

  std::string bytes = JoinLines(mark, lines.Raw, original.size());
  // A file that may be cut is left exactly as it is.
  if (!mayBeCut && bytes != original && !RewriteInputFile(ctx, bytes)) return false;

  ctx.InputBytes = std::move(bytes);
  if (!parse.NoEcho) WriteInputEcho(ctx, lines.Raw, parse);
  ctx.InputLines = std::move(lines.Text);
  ctx.InputParse = std::move(parse);
  KeepStepLines(ctx);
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

LineKind KindOfStepLine(const RunContext& ctx) {
  const int k = ctx.StepCursor - 1;
  return k >= 1 && k < static_cast<int>(ctx.StepLineKinds.size()) ? ctx.StepLineKinds[static_cast<size_t>(k)]
                                                                    : LineKind::End;
}

const ParsedRecord* RecordOfStepLine(const RunContext& ctx) {
  // StepLines[k] is the file's line StepLinesFileLine + k - 1, counted from 1.
  const int k = ctx.StepCursor - 1;
  const int i = ctx.StepLinesFileLine + k - 2;
  const ModelFileParse& p = ctx.InputParse;
  if (k < 1 || i < 0 || i >= static_cast<int>(p.Lines.size())) return nullptr;
  const int r = p.Lines[static_cast<size_t>(i)].Record;
  return r >= 0 && r < static_cast<int>(p.Records.size()) ? &p.Records[static_cast<size_t>(r)] : nullptr;
}

StepCommand CommandOfStepLine(const RunContext& ctx) {
  if (KindOfStepLine(ctx) != LineKind::Command) return StepCommand::None;
  return StepCommandOf(ctx.StepLines[static_cast<size_t>(ctx.StepCursor - 1)]);
}

bool ReadInputLine(RunContext& ctx) {
  if (ctx.InputCursor >= ctx.InputLimit || ctx.InputCursor >= static_cast<int>(ctx.InputLines.size())) {
    InputLine.clear();
    return false;
  }
  InputLine = ctx.InputLines[static_cast<size_t>(ctx.InputCursor++)];
  return true;
}

int InputLineNumber(const RunContext& ctx) { return ctx.InputCursor; }

void ReadInputLines(RunContext& ctx, int first, int count) {
  ctx.InputCursor = first;
  ctx.InputLimit = first + count;
}

bool ReopenInput(RunContext& ctx) {
  ReadInputLines(ctx, 0, static_cast<int>(ctx.InputLines.size()));
  return true;
}

}  // namespace kadon
