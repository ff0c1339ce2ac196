#include "runner/back/backfile.h"

#include <cmath>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// Trimmed and upper-cased; at the top level also one leading TAB removed
// and trimmed again.
std::string PrepareLine(std::string_view line, bool topLevel) {
  std::string s = Upper(TrimBlanks(line));
  if (topLevel && !s.empty() && s.front() == '\t') s = TrimBlanks(std::string_view(s).substr(1));
  return s;
}

std::string KeywordOfPrepared(const std::string& s) { return s.substr(0, 3); }

void ShowBackFileError(const RunContext& ctx, int16_t& backReadError) {
  ShowMessage(BackFileErrorText(ctx));
  backReadError = 1;
}

// The first pass, over the command file. False when the file cannot be
// read. `lastNotRead` is the file's last line when it is not interpreted
// and holds a command (no END line came before it).
bool ReadCommands(RunContext& ctx, BackStepTable& steps, BackSettings& settings, std::string& lastNotRead) {
  TextReader file;
  if (!file.Open(BackFilePath(ctx))) return false;
  file.SkipByteOrderMark();
  // An empty file has no first line to read.
  if (!file.ReadLine(InputLine)) return false;
  int step = 0;
  for (;;) {
    // The last line is not interpreted; a read error is no end of the file.
    if (file.AtEnd()) {
      const std::string last = PrepareLine(InputLine, true);
      if (!last.empty() && KeywordOfPrepared(last) != "END") lastNotRead = TrimBlanks(InputLine);
      return file.ErrorCode() == 0;
    }
    InputLine = PrepareLine(InputLine, true);
    const std::string key = KeywordOfPrepared(InputLine);
    if (key == "END") return true;
    if (key == "CON") {
      settings.RestartFlag = 0;
      settings.ContinueAsked = true;
    } else if (key == "RES") {
      settings.RestartFlag = -1;
    } else if (key == "LFA") {
      SplitFields(2);
      settings.LFA = FieldSingle[2];
    } else if (key == "CRE") {
      SplitFields(2);
      settings.CreepBound = FieldSingle[2] / 1000.0f;
    } else if (key == "STE") {
      SplitFields(8);
      const double number = CIntValue(FieldDouble[2]);
      ctx.Counts.CurrentStep = static_cast<float>(number);
      if (number < 1 || number > kBackMaxSteps) return false;
      step = static_cast<int>(number);
      BackStep& s = steps[static_cast<size_t>(step)];
      s.date1 = RestOfFields(3, 5);
      s.date2 = RestOfFields(6, 8);
      if (s.date2.empty()) s.date2 = s.date1;
      // The block, up to the next STE or END line, which the loop then
      // reads as an ordinary line.
      for (;;) {
        if (!file.ReadLine(InputLine)) return false;  // the block runs past the end
        InputLine = PrepareLine(InputLine, false);
        const std::string inner = KeywordOfPrepared(InputLine);
        if (inner == "STE" || inner == "END") break;
        if (inner == "CAL") s.Flag = 1;
        if (inner == "SAV") s.Flag = s.Flag + 10;
      }
      continue;
    }
    if (!file.ReadLine(InputLine)) return file.ErrorCode() == 0;
  }
}

// The second pass, over the step section: the excavation depth after each
// step's commands.
void ReadStepDepths(RunContext& ctx, BackStepTable& steps) {
  std::string line;
  NextStepLine(ctx, line, 1);
  float depth = 0;
  // The step section ends with its END line; the cursor bound only guards
  // a table without one.
  const int lastLine = static_cast<int>(ctx.StepLines.size());
  for (int guard = 0; guard <= lastLine; ++guard) {
    InputLine = NormalisedStepLine(line);
    SplitFields(5);
    const LineKind kind = KindOfStepLine(ctx);
    const StepCommand command = CommandOfStepLine(ctx);
    if (kind == LineKind::End) return;
    if (command == StepCommand::Excavation) {
      depth = static_cast<float>(std::fabs(RoundTenth(FieldSingle[2])));
    } else if (command == StepCommand::Fill) {
      if (FieldSingle[5] != 0) depth = FieldSingle[4];
    } else if (command == StepCommand::Void) {
      const int n = CInt(FieldDouble[2]);
      // Layer 0, and a layer the model does not have, leave the depth.
      if (n >= 1 && n <= ctx.Counts.ProfileCount &&
          n < static_cast<int>(ctx.ProfileLayers.size())) {
        depth = ctx.ProfileLayers[static_cast<size_t>(n)].Bottom;
      }
    } else if (kind == LineKind::StepHead) {
      ctx.Counts.CurrentStep = FieldSingle[2];
    }
    NextStepLine(ctx, line, 0);
    const double current = ctx.Counts.CurrentStep;
    if (current >= 1 && current <= kBackMaxSteps && current == std::floor(current)) {
      steps[static_cast<size_t>(current)].ExDepth = depth;
    }
  }
}

void WriteStatusTable(RunContext& ctx, const BackStepTable& steps) {
  TextWriter& t = ctx.Trace;
  t.WriteLine("");
  t.WriteLine("Back Analysis Status");
  t.WriteLine(" Step    ExDepth        date1          date2   Back Analysis");
  const int last = std::min(ctx.Counts.StepCount, kBackMaxSteps);
  for (int s = 1; s <= last; ++s) {
    const BackStep& b = steps[static_cast<size_t>(s)];
    t.WriteLine(FmtN(s, 4, 0) + FmtN(b.ExDepth, 10, 1) + FitToWidth(b.date1, 15, 1) +
                FitToWidth(b.date2, 15, 1) + "      " + FmtN(b.Flag, 5, 0));
  }
}

}  // namespace

std::string BackFilePath(const RunContext& ctx) { return StripExtension(ctx.InputFilePath) + ".back"; }

std::string BackFileErrorText(const RunContext& ctx) {
  return std::string("역해석 명령파일 ") + StripExtension(ctx.InputFilePath) + ".back" +
         "을 읽을 수가 없습니다." + CRLF + "확인후 다시 실행하십시오";
}

void ReadBackFile(RunContext& ctx, BackStepTable& steps, BackSettings& settings,
                  int16_t& backReadError, float outputOption) {
  settings = BackSettings{};
  std::string lastNotRead;
  if (!ReadCommands(ctx, steps, settings, lastNotRead)) {
    ShowBackFileError(ctx, backReadError);
    return;
  }
  // The file ends without its END line, on a command that is never read: a
  // file cut short (a step block lost with it) or one saved without END.
  if (!lastNotRead.empty()) {
    // A warning of the file, not of a step.
    const float step = ctx.Counts.CurrentStep;
    ctx.Counts.CurrentStep = 0;
    ReportMessage(ctx, 1,
                  "BACK ANALYSIS: " + BackFilePath(ctx) + " HAS NO END LINE; THE FILE MAY BE CUT: ITS LAST LINE \"" +
                      lastNotRead + "\" IS NOT READ");
    ctx.Counts.CurrentStep = step;
  }
  ReadStepDepths(ctx, steps);
  if (outputOption >= 1) WriteStatusTable(ctx, steps);
}

}  // namespace kadon
