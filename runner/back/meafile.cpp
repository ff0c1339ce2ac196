#include "runner/back/meafile.h"

#include <algorithm>

#include "common/dates.h"
#include "common/genSub.h"
#include "common/meapoint.h"
#include "common/measetheader.h"
#include "common/numtext.h"
#include "platform/core/ui.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// The measurement file, read once, and the state of its reading for the
// steps' windows.
struct MeaReader {
  RunContext& ctx;
  MeasuredDisplacementTable& disp;
  MeasuredLoadTable& loads;
  float outputOption;
  MeaSets file;

  bool Tracing() const { return outputOption >= 1; }
  void Trace(const std::string& line) {
    if (Tracing()) ctx.Trace.WriteLine(line);
  }

  bool ReadMeaSet(int step, const MeaSet& set);
  bool ReadLoadLine(int step, int number, int support, const char* label);
  // The line being read.
  const MeaLine* line = nullptr;
  bool ReadPointLine(int step, int& points);
  void FoldSet(int step);
  void WarnUnmatchedDepths(int step, int sets, const BackStep& b);
  // Points of the current step's sets that found no room in its row.
  int dropped = 0;
  void WarnUnreadLine();
  void TellUnreadLines();
  void WarnCutLastLine();
  // The lines of the set being read that are not read, told when it ends.
  struct UnreadLine {
    long Line;
    std::string Text;
    size_t PointsBefore;  // readings of the set before it
  };
  std::vector<UnreadLine> unread;
  // Whether each reading of the set was a displacement written alone.
  std::vector<bool> setAlone;
  void WarnUnreadLoadLine();
  void TellDatesOtherwiseWritten();

  // Why the file cannot be read, when the reader knows more than that.
  std::string reason;

  // The readings of the set being read, in the file's order: depth (m)
  // and the displacement as measured (mm).
  std::vector<MeaPointLine> setReadings;
};

constexpr const char* kAtStrut = " at Strut = ";
constexpr const char* kAtAnchor = " at Anchor = ";

std::string PrintForm(float v) { return PrintZone().Num(v).str(); }
std::string PrintForm(int v) { return PrintZone().Num(v).str(); }

// A strut or anchor force of a set: the running mean over the sets of the
// step that gave this support a value. `number` is the strut's or the
// anchor's own number and `support` the support number it makes (struts
// first, then anchors). A number the model has no strut or anchor of, and
// a force that is not above 0 (no support pushes back, and a load of 0
// stands for none measured), are not read: one warning naming the line.
bool MeaReader::ReadLoadLine(int step, int number, int support, const char* label) {
  const bool strut = label == kAtStrut;
  const int count = strut ? ctx.Counts.StrutCount : ctx.Counts.AnchorCount;
  const std::string kind = strut ? "STRUT" : "ANCHOR";
  const std::string where = "BACK ANALYSIS: LINE " + std::to_string(line->Number) + " OF " + MeaFilePath(ctx) +
                            " IS NOT READ: \"" + line->Text + "\"; ";
  if (number < 1 || number > count) {
    ReportMessage(ctx, 1, where + "THE MODEL HAS " +
                              (count == 0 ? "NO " + kind
                                          : std::to_string(count) + " " + kind + (count == 1 ? "" : "S") +
                                                ", NUMBERED 1 TO " + std::to_string(count)));
    return true;
  }
  const Fields f(line->Key, 3);
  const float force = f.Single(3);
  if (!(force > 0)) {
    ReportMessage(ctx, 1, where + "A MEASURED LOAD IS A FORCE ABOVE 0");
    return true;
  }
  if (support < 1 || support > kBackMaxSupports) return false;
  MeasuredLoad& m = loads[static_cast<size_t>(step)][static_cast<size_t>(support)];
  if (m.count >= 32767) return false;
  const int16_t b = static_cast<int16_t>(m.count + 1);
  // 200 t, or as many kN.
  if (force > 200 * UnitFactor(ctx)) {
    ctx.Listing.WriteLine("Measured Load =" + FmtN(force, 5, 3) + "  is too big at step " +
                          PrintForm(step) + label + PrintForm(f.Single(2)));
  }
  m.load = (static_cast<float>(b - 1) * m.load + force) / static_cast<float>(b);
  m.count = b;
  return true;
}

// A displacement point of the set being read: its depth and the
// displacement as measured, kept until the set ends.
bool MeaReader::ReadPointLine(int step, int& points) {
  ++points;
  if (points > kBackMaxPoints) {
    reason = "LINE " + std::to_string(line->Number) + ": A SET HOLDS AT MOST " +
             std::to_string(kBackMaxPoints) + " READINGS (STEP " + std::to_string(step) + ")";
    return false;
  }
  const float depth = line->Point.Depth;
  const float measured = line->Point.Reading;
  if (measured > 1000) {
    ctx.Listing.WriteLine("Measured displacement " + FmtN(measured, 5, 3) +
                          "  is too big at step " + PrintForm(step) + " at depth = " +
                          PrintForm(depth));
  }
  setReadings.push_back(line->Point);
  setAlone.push_back(line->Alone);
  return true;
}

// The set's readings into the step's points, matched by depth: each point
// the running mean of -mm / 1000 over the sets of the step that read its
// depth. The lines of the set that were not read are told first.
void MeaReader::FoldSet(int step) {
  TellUnreadLines();
  setAlone.clear();
  FoldMeasuredSet(setReadings, disp[static_cast<size_t>(step)], &dropped);
  setReadings.clear();
}

// The sets of one window that did not read the same depths: each depth is
// the mean of the sets that read it, which the engineer is told once for
// the window, with the depths that only some sets read.
void MeaReader::WarnUnmatchedDepths(int step, int sets, const BackStep& b) {
  if (sets < 2 && dropped == 0) return;
  const std::vector<MeasuredPoint>& row = disp[static_cast<size_t>(step)];
  std::string depths;
  int some = 0;
  for (int j = 1; j <= kBackMaxPoints && row[static_cast<size_t>(j)].Read; ++j) {
    const MeasuredPoint& p = row[static_cast<size_t>(j)];
    if (p.Sets >= sets) continue;
    if (++some <= 12) depths += (depths.empty() ? "" : ", ") + TrimBlanks(PrintForm(p.Depth));
  }
  if (some > 12) depths += " AND " + std::to_string(some - 12) + " MORE";
  if (some == 0 && dropped == 0) return;
  std::string text = "BACK ANALYSIS: THE " + std::to_string(sets) + " SETS OF " + MeaFilePath(ctx) +
                     " DATED FROM " + TrimBlanks(b.date1) + " TO " + TrimBlanks(b.date2) + ", THE WINDOW OF STEP " +
                     std::to_string(step);
  if (some > 0) {
    text += ", DO NOT READ THE SAME DEPTHS: " + depths + " m " + (some == 1 ? "IS" : "ARE") +
            " READ BY SOME OF THEM ONLY; EACH DEPTH IS THE MEAN OF THE SETS THAT READ IT";
  }
  if (dropped > 0) {
    text += (some > 0 ? "; " : ": ") + std::string("TOGETHER THEY READ MORE THAN ") + std::to_string(kBackMaxPoints) +
            " DEPTHS, THE DEEPEST " + std::to_string(dropped) + " ARE NOT READ";
  }
  ReportMessage(ctx, 1, text);
}

// A line of a set that begins with S or A and is no load form ("ANCHOR
// HEAD 38", "S1 120"): nothing of it is used, and the engineer is told
// which line.
void MeaReader::WarnUnreadLoadLine() {
  ReportMessage(ctx, 1,
                "BACK ANALYSIS: LINE " + std::to_string(line->Number) + " OF " + MeaFilePath(ctx) +
                    " IS NOT READ: \"" + line->Text +
                    "\"; A LOAD IS S (OR STRUT) OR A (OR ANCHOR), THE SUPPORT'S NUMBER AND THE FORCE");
}

// Every "#" line of the file that reads as a date written another way
// ("# 2020-3-15", "# 2020 3", "# 20200315 10:30") is no set header: the
// engineer meant a set there, and its readings, which belong to no date,
// are compared by no step. Each is told once, wherever it stands (before
// the first set too, or among sets no window holds), before the windows
// are read.
void MeaReader::TellDatesOtherwiseWritten() {
  for (const MeaSet& set : file.Sets) {
    if (set.Dated) continue;
    ReportMessage(ctx, 1,
                  "BACK ANALYSIS: LINE " + std::to_string(set.Header.Number) + " OF " + MeaFilePath(ctx) +
                      " IS NO SET HEADER: \"" + set.Header.Text +
                      "\"; A SET BEGINS WITH # AND ITS DATE AS THREE NUMBERS, YEAR MONTH DAY (# 2020 3 15), "
                      "WHICH A TIME MAY FOLLOW: THE READINGS AFTER IT, UP TO THE NEXT SET, ARE NOT READ");
  }
}

// A line of a set that is neither a reading, a load nor a "#" line (a
// negative depth, a number without its leading digit such as ".5 1.2", a
// word), told when the set ends: a displacement written alone takes its
// depth from the reading before it, so the ones after a line not read
// stand 0.5 m higher than the engineer counted, and the warning says where.
void MeaReader::WarnUnreadLine() {
  unread.push_back({line->Number, line->Text, setReadings.size()});
}

void MeaReader::TellUnreadLines() {
  for (const UnreadLine& u : unread) {
    std::string moved;
    size_t last = u.PointsBefore;
    while (last < setReadings.size() && setAlone[last]) ++last;
    if (last > u.PointsBefore) {
      const size_t n = last - u.PointsBefore;
      moved = "; THE " + std::to_string(n) + (n == 1 ? " DISPLACEMENT" : " DISPLACEMENTS") +
              " WRITTEN ALONE AFTER IT " + (n == 1 ? "IS" : "ARE") + " READ AT " +
              TrimBlanks(PrintForm(setReadings[u.PointsBefore].Depth)) +
              (n == 1 ? "" : " TO " + TrimBlanks(PrintForm(setReadings[last - 1].Depth))) +
              " m, EACH 0.5 m BELOW THE READING BEFORE IT: THIS LINE TAKES NO DEPTH";
    }
    ReportMessage(ctx, 1,
                  "BACK ANALYSIS: LINE " + std::to_string(u.Line) + " OF " + MeaFilePath(ctx) + " IS NOT READ: \"" +
                      u.Text +
                      "\"; A READING IS A DEPTH IN m FROM THE WALL TOP AND A DISPLACEMENT IN mm, "
                      "OR A DISPLACEMENT ALONE" +
                      moved);
  }
  unread.clear();
}

// The file's last line has no line end: it may have been cut short, in
// the middle of its number; what it holds is read as it stands.
void MeaReader::WarnCutLastLine() {
  ReportMessage(ctx, 1,
                "BACK ANALYSIS: LINE " + std::to_string(line->Number) + " OF " + MeaFilePath(ctx) +
                    ", ITS LAST, HAS NO LINE END; THE FILE MAY BE CUT: \"" + line->Text + "\" IS READ AS IT STANDS");
}

// The lines of one set into the step's tables. The file's last line is
// read like any other, whether or not a line end follows it.
bool MeaReader::ReadMeaSet(int step, const MeaSet& set) {
  int points = 0;
  setReadings.clear();
  for (const MeaLine& l : set.Lines) {
    line = &l;
    switch (l.Kind) {
      case MeaLineKind::Load: {
        const int n = CInt(Fields(l.Key, 2).Single(2));
        const bool strut = l.Key.front() == 'S';
        if (!ReadLoadLine(step, n, strut ? n : ctx.Counts.StrutCount + n, strut ? kAtStrut : kAtAnchor)) {
          return false;
        }
        break;
      }
      case MeaLineKind::NoLoad:
        WarnUnreadLoadLine();
        break;
      case MeaLineKind::Reading:
        if (!ReadPointLine(step, points)) return false;
        break;
      case MeaLineKind::Other:
        WarnUnreadLine();
        break;
      case MeaLineKind::Empty:
      case MeaLineKind::Comment:  // the set goes on after it
      case MeaLineKind::SetHeader:
      case MeaLineKind::NoHeader:
        break;
    }
    const bool data = l.Kind == MeaLineKind::Load || l.Kind == MeaLineKind::NoLoad || l.Kind == MeaLineKind::Reading;
    if (l.Number == file.LineCount && !file.LastLineEnded && data) WarnCutLastLine();
  }
  FoldSet(step);
  return true;
}

// The per-step trace of the points read: rows of ten depths and values.
void TraceStepPoints(MeaReader& r, int step) {
  r.Trace("");
  r.Trace("Measured and Calculated Displacement");
  r.Trace("");
  const std::vector<MeasuredPoint>& row = r.disp[static_cast<size_t>(step)];
  std::string depths = "Depth       ";
  std::string values = "measured    ";
  int inRow = 0;
  for (int j = 1; j <= kBackMaxPoints; ++j) {
    const MeasuredPoint& p = row[static_cast<size_t>(j)];
    if (j > 1 && p.Depth == 0 && !p.Read) break;
    depths += FmtN(p.Depth, 4, 3);
    values += FmtN(1000.0f * p.Value, 4, 3);
    if (++inRow == 10) {
      r.Trace(depths);
      r.Trace(values);
      r.Trace("");
      depths = "Depth       ";
      values = "measured    ";
      inRow = 0;
    }
  }
  if (inRow > 0) {
    r.Trace(depths);
    r.Trace(values);
  }
}

// The two trace tables of the whole file.
void TraceTables(MeaReader& r) {
  TextWriter& t = r.ctx.Trace;
  const int stepCount = std::min(r.ctx.Counts.StepCount, kBackMaxSteps);
  t.WriteLine("");
  t.WriteLine("Measured Displacement Data");
  t.WriteLine("");
  for (int s = 1; s <= stepCount; ++s) {
    t.WriteLine("Step = " + FmtN(s, 5, 0));
    const std::vector<MeasuredPoint>& row = r.disp[static_cast<size_t>(s)];
    bool stopped = false;
    for (int line = 0; line < 10 && !stopped; ++line) {
      for (int c = 1; c <= 5; ++c) {
        const int j = 5 * line + c;
        const MeasuredPoint& next = row[static_cast<size_t>(j == 1 ? 2 : j)];
        if (next.Depth == 0 && !next.Read) {
          stopped = true;
          break;
        }
        t.Write(FmtN(j, 7, 0) + FmtN(row[static_cast<size_t>(j)].Depth, 3, 1) +
                FmtN(1000.0f * row[static_cast<size_t>(j)].Value, 4, 1));
      }
      t.WriteLine("");
    }
  }
  const int ns = r.ctx.Counts.StrutCount;
  const int na = r.ctx.Counts.AnchorCount;
  const int supports = std::min(ns + na + r.ctx.Counts.SlabCount, kBackMaxSupports);
  t.WriteLine("");
  t.WriteLine("Measured Load Data");
  t.WriteLine("");
  for (int s = 1; s <= stepCount; ++s) {
    t.WriteLine("Step = " + FmtN(s, 5, 0));
    for (int m = 1; m <= supports; ++m) {
      const float load = r.loads[static_cast<size_t>(s)][static_cast<size_t>(m)].load;
      if (load == 0) continue;
      std::string label;
      int number = m;
      if (m <= ns) {
        label = "               Strut  ";
      } else if (m <= ns + na) {
        label = "               Anchor ";
        number = m - ns;
      } else {
        label = "               Slab   ";
        number = m - ns - na;
      }
      t.WriteLine(label + FmtN(number, 5, 0) + FmtN(load, 7, 2));
    }
  }
}

// The steps' windows, the sets inside them and the carried loads. False
// when the file cannot be read; `twice` when the failure came from inside
// a set, which reports it itself before the file reader does.
bool ReadWindows(MeaReader& r, BackStepTable& steps, bool& twice) {
  r.file = ReadMeaSets(MeaFilePath(r.ctx));
  // A read that fails part way is no end of the file: the later sets are
  // missing, and the file cannot be read.
  if (!r.file.Read) return false;
  if (r.file.LineCount == 0) {
    r.reason = "THE FILE IS EMPTY: IT HOLDS NO SET";
    return false;
  }
  r.TellDatesOtherwiseWritten();
  size_t cursor = 0;
  for (int s = 1; s <= r.ctx.Counts.StepCount; ++s) {
    if (s > kBackMaxSteps) return false;
    int sets = 0;
    BackStep& b = steps[static_cast<size_t>(s)];
    if (!b.date1.empty()) {
      const long d1 = CalendarDayOfText(b.date1);
      const long d2 = std::max(d1, CalendarDayOfText(b.date2));
      r.Trace("");
      r.Trace("Step = " + FmtN(s, 3, 0) + "  " + b.date1 + "  " + b.date2);
      for (const MeaSet* set : SetsOfWindow(r.file, cursor, d1, d2)) {
        r.Trace("Measuerd Date = " + FmtN(set->Year, 6, 0) + FmtN(set->Month, 4, 0) + FmtN(set->Day, 4, 0));
        ++sets;
        if (!r.ReadMeaSet(s, *set)) {
          // The readings before the failure stay in the table.
          r.FoldSet(s);
          twice = true;
          return false;
        }
      }
      r.WarnUnmatchedDepths(s, sets, b);
      r.dropped = 0;
      if (sets == 0) b.Flag = 0;
    }
    TraceStepPoints(r, s);
  }

  // Loads carried forward to the steps that have none.
  const int supports =
      r.ctx.Counts.StrutCount + r.ctx.Counts.AnchorCount + r.ctx.Counts.SlabCount;
  for (int i = 1; i <= supports; ++i) {
    if (i > kBackMaxSupports) return false;
    float carried = r.loads[1][static_cast<size_t>(i)].load;
    for (int k = 1; k <= r.ctx.Counts.StepCount; ++k) {
      float& load = r.loads[static_cast<size_t>(k)][static_cast<size_t>(i)].load;
      if (load == 0) {
        load = carried;
      } else {
        carried = load;
      }
    }
  }
  return true;
}

}  // namespace

MeasuredDisplacementTable EmptyMeasuredDisplacements() {
  return MeasuredDisplacementTable(kBackMaxSteps + 1,
                                   std::vector<MeasuredPoint>(kBackMaxPoints + 1));
}

std::string MeaFilePath(const RunContext& ctx) { return StripExtension(ctx.InputFilePath) + ".mea"; }

std::string MeaFileErrorText(const RunContext& ctx) {
  return std::string("계측치 파일 ") + StripExtension(ctx.InputFilePath) + ".mea" +
         "을 읽을 수가 없습니다." + CRLF + "확인후 다시 실행하십시오";
}

long CalendarDay(long year, long month, long day) {
  return static_cast<long>(DaySerial(year, month, day));
}

long CalendarDayOfText(const std::string& dateText) {
  // The rule of the sets' own dates.
  const Fields date(dateText, 3);
  return static_cast<long>(MeaDayNumber(date.Single(1), date.Single(2), date.Single(3)));
}

void ReadMeaFile(RunContext& ctx, BackStepTable& steps, MeasuredDisplacementTable& displacements,
                 MeasuredLoadTable& loads, int16_t& backReadError, float outputOption, bool* toldWhy) {
  if (displacements.size() < kBackMaxSteps + 1) {
    displacements.resize(kBackMaxSteps + 1);
  }
  for (auto& row : displacements) {
    if (row.size() < kBackMaxPoints + 1) row.resize(kBackMaxPoints + 1);
  }
  MeaReader r{ctx, displacements, loads, outputOption, {}, {}, {}, {}, {}, {}, {}};
  bool twice = false;
  if (!ReadWindows(r, steps, twice)) {
    if (!r.reason.empty()) {
      // What is wrong is known: said once, in the box and the listing.
      ReportMessage(ctx, 2, "BACK ANALYSIS: " + MeaFilePath(ctx) + " CANNOT BE READ: " + r.reason);
      ShowMessage(MeaFileErrorText(ctx) + CRLF + r.reason);
      backReadError = 1;
      if (toldWhy != nullptr) *toldWhy = true;
      return;
    }
    ShowMessage(MeaFileErrorText(ctx));
    if (twice) ShowMessage(MeaFileErrorText(ctx));
    backReadError = 1;
    return;
  }
  if (r.Tracing()) TraceTables(r);
}

}  // namespace kadon
