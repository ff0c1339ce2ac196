#include "main/shell/steptext.h"

#include <algorithm>
#include <limits>

#include "common/genSub.h"
#include "common/modelparse.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "platform/qt/qtext.h"

namespace kadon {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines with their line breaks, so that joining them gives the text again.
std::vector<QString> LinesWithBreaks(const QString& text) {
  std::vector<QString> lines;
  int start = 0;
  while (start < text.size()) {
    int end = text.indexOf(kCrLf, start);
    if (end < 0) {
      lines.push_back(text.mid(start));
      break;
    }
    lines.push_back(text.mid(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

QString Bare(const QString& line) {
  return line.endsWith(kCrLf) ? line.left(line.size() - 2) : line;
}

QString Join(const std::vector<QString>& lines, size_t from, size_t to) {
  QString out;
  for (size_t i = from; i < to && i < lines.size(); ++i) out += lines[i];
  return out;
}

// Fields start..n of a line, each followed by one blank.
QString RestOf(const QString& line, int start, int n) {
  return QString::fromStdString(Fields(Bare(line).toStdString(), n).Rest(start));
}

int FirstLineBreak(const QString& block) { return block.indexOf(kCrLf); }

QString FirstLine(const QString& block) {
  int end = FirstLineBreak(block);
  return end < 0 ? block : block.left(end);
}

}  // namespace

QString UpperAscii(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  }
  return out;
}

// The step page cuts the file where kd's reader and kdr cut it: the lines
// are recognised by the table of keywords both read.
bool IsStepLine(const QString& line) { return IsStepHeadLine(S(Bare(line))); }

bool IsEndLine(const QString& line) {
  const std::string text = S(Bare(line));
  return EndsStepSection(text) || OpensDesignBlock(text);
}

bool CutStepFile(const QString& text, StepFileCut& cut) {
  cut = StepFileCut{};
  if (text.isEmpty()) return true;
  std::vector<QString> lines = LinesWithBreaks(text);
  // The file's one parse says where the steps are, as for every reader of
  // the file: from the first STEP line to the first design block or the
  // end line.
  std::vector<std::string> bare;
  bare.reserve(lines.size());
  for (const QString& line : lines) bare.push_back(S(Bare(line)));
  const ModelFileParse parse = ParseModelLines(bare);
  auto kind = [&](size_t i) { return parse.Lines[i].Kind; };
  size_t first = 0;
  size_t end = 0;
  if (parse.HasSteps()) {
    // Every step is shown, up to the end line: a design block between two
    // steps (or one with step commands after it) is a part of the step it
    // stands in and stays there. Only a block that closes the steps, with
    // nothing of a step after it, is left to the tail, where the writer
    // puts the design block.
    first = static_cast<size_t>(parse.FirstStepLine());
    end = static_cast<size_t>(parse.StepSectionEnd());
    if (end == lines.size()) return false;  // steps without an end line
    size_t closing = end;
    while (closing > first && (kind(closing - 1) == LineKind::Design || kind(closing - 1) == LineKind::Blank)) {
      --closing;
    }
    for (size_t i = closing; i < end; ++i) {
      if (kind(i) == LineKind::Design) {
        end = i;
        break;
      }
    }
  } else {
    // No steps yet: they go after the model's last record, before the
    // design block or the end line that follows it (an END among the
    // records ends nothing, and steps put before it would leave the
    // records after it out of the model's section).
    for (size_t i = 0; i < lines.size(); ++i) {
      if (kind(i) == LineKind::Record || kind(i) == LineKind::RecordRow) first = i + 1;
    }
    while (first < lines.size() && !IsEndLine(lines[first])) ++first;
    if (first == lines.size()) return false;  // no end line at all
    end = first;
  }
  cut.head = Join(lines, 0, first);
  cut.steps = Join(lines, first, end);
  cut.tail = Join(lines, end, lines.size());
  return true;
}

QString WithFinalLineBreak(const QString& text) {
  if (text.isEmpty() || text.endsWith(kCrLf)) return text;
  return text + kCrLf;
}

QString JoinStepFile(const StepFileCut& cut) {
  QString text = cut.head + WithFinalLineBreak(cut.steps) + cut.tail;
  // Steps typed into a file without an end line (a new, empty file) get
  // the writer's closing empty line and END: without them the step page
  // could not cut the file again.
  if (!cut.steps.isEmpty()) {
    bool ended = false;
    for (const QString& line : LinesWithBreaks(cut.tail)) ended = ended || IsEndLine(line);
    if (!ended) text = WithFinalLineBreak(text) + kCrLf + QStringLiteral("END") + kCrLf;
  }
  return text;
}

StepTextBlocks SplitStepBlocks(const QString& stepText) {
  StepTextBlocks b;
  std::vector<QString> lines = LinesWithBreaks(WithFinalLineBreak(stepText));
  // The step lines are upper-cased; a design block's lines stay as written
  // (a member's size name is the design program's text, letter case and
  // all).
  std::vector<std::string> bare;
  bare.reserve(lines.size());
  for (const QString& line : lines) bare.push_back(S(Bare(line)));
  const ModelFileParse parse = ParseModelLines(bare);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (parse.Lines[i].Kind != LineKind::Design) lines[i] = UpperAscii(lines[i]);
  }
  int position = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsStepLine(lines[i])) {
      b.blocks.push_back(lines[i]);
      b.startLine.push_back(static_cast<int>(i) + 1);
      b.startPosition.push_back(position);
    } else if (b.blocks.empty()) {
      b.block0 += lines[i];
    } else {
      b.blocks.back() += lines[i];
    }
    position += static_cast<int>(lines[i].size());
  }
  return b;
}

QString RebuildStepText(const StepTextBlocks& blocks) {
  QString out;
  for (int i = 0; i < blocks.Count(); ++i) {
    std::vector<QString> lines = LinesWithBreaks(blocks.blocks[static_cast<size_t>(i)]);
    out += "STEP " + QString::number(i + 1) + " " + RestOf(lines[0], 3, 10) + kCrLf;
    for (size_t j = 1; j < lines.size(); ++j) out += WithFinalLineBreak(lines[j]);
  }
  return out;
}

QString RenumberSteps(const QString& stepText) {
  return RebuildStepText(SplitStepBlocks(stepText));
}

int LineIndexAt(const QString& text, int position) {
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  return static_cast<int>(QStringView(text).left(position).count(kCrLf));
}

int StepAtLine(const StepTextBlocks& blocks, int lineNumber) {
  int k = 1;
  for (int i = 0; i < blocks.Count(); ++i) {
    if (blocks.startLine[static_cast<size_t>(i)] <= lineNumber) k = i + 1;
  }
  return k;
}

QString StepNumberText(const QString& block) {
  return QString::fromStdString(Fields(FirstLine(block).toStdString(), 15).Text(2));
}

int TypedNumber(const QString& text) {
  return CInt(LeadingNumber(text.toStdString()));
}

QString CopyLine(const QString& text, int position) {
  const int c = LineIndexAt(text, position);
  if (c == 0) return text;
  const QString ended = WithFinalLineBreak(text);
  std::vector<QString> lines = LinesWithBreaks(ended);
  // The cursor may stand after the last line break: on the empty last line.
  if (static_cast<size_t>(c) >= lines.size()) return ended + kCrLf;
  QString out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (static_cast<int>(i) == c) out += lines[i];
  }
  return out;
}

QString DeleteLine(const QString& text, int position) {
  const int c = LineIndexAt(text, position);
  if (c == 0) return text;
  std::vector<QString> lines = LinesWithBreaks(text);
  if (static_cast<size_t>(c) >= lines.size()) return text;  // the empty last line
  lines.erase(lines.begin() + c);
  return Join(lines, 0, lines.size());
}

QString DeleteStep(const QString& text, int position, QString& clipboard) {
  const QString ended = WithFinalLineBreak(text);
  StepTextBlocks b = SplitStepBlocks(ended);
  if (b.Count() == 0) return text;
  const int k = StepAtLine(b, LineIndexAt(ended, position) + 1);
  const QString& block = b.blocks[static_cast<size_t>(k - 1)];
  const int start = b.startPosition[static_cast<size_t>(k - 1)];
  clipboard = ended.mid(start, block.size() - 1);
  QString rest = ended;
  rest.remove(start, block.size());
  return RenumberSteps(rest);
}

QString InsertStepCopy(const QString& text, const QString& number, const QString& name,
                       const QString& commandLines) {
  StepTextBlocks b = SplitStepBlocks(text);
  const int n = TypedNumber(number);
  int k = 0;  // the block the copy goes before (from 1); 0: first
  int highest = std::numeric_limits<int>::min();
  for (int i = b.Count(); i >= 1; --i) {
    const int stepNumber = TypedNumber(StepNumberText(b.blocks[static_cast<size_t>(i - 1)]));
    highest = std::max(highest, stepNumber);
    if (k == 0 && stepNumber <= n) k = i;
  }
  const QString copy = "STEP " + number + " " + name + kCrLf + WithFinalLineBreak(commandLines);
  StepTextBlocks out;
  out.blocks = b.blocks;
  size_t at = 0;
  if (b.Count() > 0 && n > highest) {
    at = b.blocks.size();
  } else if (k > 0) {
    at = static_cast<size_t>(k - 1);
  }
  out.blocks.insert(out.blocks.begin() + static_cast<long>(at), UpperAscii(copy));
  // The rebuild splits again, so a copy whose lines hold STEP lines of
  // their own comes out as the blocks it reads as.
  QString joined;
  for (const QString& block : out.blocks) joined += block;
  return RenumberSteps(joined);
}

bool AddLineToStep(const QString& text, int number, const QString& line, QString& result) {
  StepTextBlocks b = SplitStepBlocks(text);
  for (int i = b.Count(); i >= 1; --i) {
    QString& block = b.blocks[static_cast<size_t>(i - 1)];
    if (TypedNumber(StepNumberText(block)) != number) continue;
    block = WithFinalLineBreak(block) + UpperAscii(line) + kCrLf;
    QString joined;
    for (const QString& each : b.blocks) joined += each;
    result = RenumberSteps(joined);
    return true;
  }
  return false;
}

const std::vector<const char*>& StepCommands() {
  // The list holds the entries of the shared table of keywords, in its order.
  static const std::vector<const char*> commands = [] {
    std::vector<const char*> texts;
    for (const StepPageEntry& e : StepPageEntries()) texts.push_back(e.Text.c_str());
    return texts;
  }();
  return commands;
}

int WorkIndexForLine(const QString& line) { return StepPageEntryOf(S(Bare(line))); }

QString LineFieldsText(const QString& line) { return RestOf(line, 1, 10); }

}  // namespace kadon
