#include "viewer/measurements.h"

#include <algorithm>

#include "common/genSub.h"
#include "common/meapoint.h"
#include "common/measetheader.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

namespace {

// Any read error: the file cannot be opened, a read past its end, a read
// from a file closed after an earlier error, or a row outside the table.
struct ReadError {};

// The file being read, whose every failure is a ReadError.
class LineFile {
 public:
  void Open(const std::string& path) {
    if (!reader_.Open(path)) throw ReadError{};
    reader_.SkipByteOrderMark();
  }
  void Close() { reader_.Close(); }
  std::string Next() {
    std::string line;
    if (!reader_.IsOpen() || !reader_.ReadLine(line)) throw ReadError{};
    return line;
  }
  bool AtEnd() {
    if (!reader_.IsOpen()) throw ReadError{};
    // A read error is no end of the file.
    if (reader_.AtEnd() && reader_.ErrorCode() != 0) throw ReadError{};
    return reader_.AtEnd();
  }

 private:
  TextReader reader_;
};

std::string Normalise(const std::string& line) { return Upper(TrimBlanks(line)); }

// Normalise, then one TAB at the start dropped and the blanks trimmed again.
std::string NormaliseTab(const std::string& line) {
  std::string text = Normalise(line);
  if (!text.empty() && text.front() == '\t') text = TrimBlanks(std::string_view(text).substr(1));
  return text;
}

std::string Key(const std::string& line) { return line.substr(0, 3); }

void ShowReadError(const std::string& file) {
  ShowMessage(file + "을 읽을 수가 없습니다." + CRLF + "확인후 다시 실행하십시오");
}

// The day number of a date text of three fields (year, month, day), by
// the rule of the sets' own dates.
int64_t DateOf(const std::string& date) {
  const Fields f(date, 3);
  return MeaDayNumber(f.Single(1), f.Single(2), f.Single(3));
}

// The readings of one set into row `step`, top down, matched by depth with
// the sets of the window before it, as the runner reads them. False when
// the set holds more readings than a row (those before stay).
bool LoadMeasurementSet(const MeaSet& set, int step, Measurements& m) {
  std::vector<MeasuredPoint>& row = m.MeasuredDisplacements[static_cast<size_t>(step)];
  std::vector<MeaPointLine> readings;
  bool fits = true;
  for (const MeaLine& l : set.Lines) {
    if (l.Kind != MeaLineKind::Reading) continue;
    if (static_cast<int>(readings.size()) == kMeasuredPoints) {
      fits = false;
      break;
    }
    readings.push_back(l.Point);
  }
  FoldMeasuredSet(readings, row);
  return fits;
}

}  // namespace

Measurements::Measurements()
    : MeasuredDisplacements(kLastMeasuredRow + 1, std::vector<MeasuredPoint>(kMeasuredPoints + 1)) {
}

void LoadBackCommands(const std::string& resultBase, Measurements& m) {
  const std::string path = resultBase + ".back";
  if (FileStatus(path) == 2) return;
  LineFile file;
  try {
    file.Open(path);
    std::string line = file.Next();
    while (!file.AtEnd()) {
      line = NormaliseTab(line);
      const std::string key = Key(line);
      if (key == "STE") {
        const Fields f(line, 8);
        m.LastMeasuredStep = f.Single(2);
        const int step = CInt(f.Single(2));
        if (step < 0 || step > kLastMeasuredRow) throw ReadError{};
        BackStepRow& row = m.BackStepTable[static_cast<size_t>(step)];
        row.Date1 = f.Rest(3, 5);
        row.Date2 = f.Rest(6, 8);
        if (row.Date2.empty()) row.Date2 = row.Date1;
        // The step's block: its lines up to the next step or the end. It
        // reads on without testing for the file's end.
        while (true) {
          line = Normalise(file.Next());
          const std::string blockKey = Key(line);
          if (blockKey == "STE" || blockKey == "END") break;
          if (blockKey == "CAL") row.CalcFlag = 1;
          if (blockKey == "SAV") row.CalcFlag += 10;
        }
      } else if (key == "END") {
        break;
      } else {
        line = file.Next();
      }
    }
  } catch (const ReadError&) {
    ShowReadError("역해석 명령파일 " + path);
  }
  file.Close();
}

void LoadMeasurements(const std::string& resultBase, Measurements& m) {
  const std::string path = resultBase + ".mea";
  if (FileStatus(path) == 2) return;
  const std::string messageFile = "계측치 파일 " + path;
  const MeaSets file = ReadMeaSets(path);
  if (!file.Read || file.LineCount == 0) {
    ShowReadError(messageFile);
    return;
  }
  size_t cursor = 0;
  for (int step = 1; step <= kLastMeasuredRow && step <= m.LastMeasuredStep; ++step) {
    BackStepRow& row = m.BackStepTable[static_cast<size_t>(step)];
    if (row.Date1.empty()) continue;
    const int64_t d1 = DateOf(row.Date1);
    const int64_t d2 = std::max(d1, DateOf(row.Date2));
    const std::vector<const MeaSet*> sets = SetsOfWindow(file, cursor, d1, d2);
    if (sets.empty()) row.CalcFlag = 0;
    for (const MeaSet* set : sets) {
      if (!LoadMeasurementSet(*set, step, m)) {
        // Told for the set, and again for the file, which is read no further.
        ShowReadError(messageFile);
        ShowReadError(messageFile);
        return;
      }
    }
  }
}

}  // namespace kadon
