#include "viewer/measurements.h"

#include <algorithm>

#include "common/genSub.h"
#include "common/meapoint.h"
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

// The day number of a date text of three fields (year, month, day).
int64_t DateOf(const std::string& date) {
  const Fields f(date, 3);
  return DaySerial(CInt(f.Single(1)), CInt(f.Single(2)), CInt(f.Single(3)));
}

// Reads the set whose "#" line was just handled into row `step`, as its
// c-th set. Leaves the next "#" line, or the file's last line, in `line`.
// A read error shows the measurement file's message and closes the file.
void LoadMeasurementSet(LineFile& file, const std::string& messageFile, int step, int c,
                        std::string& line, Measurements& m) {
  std::vector<MeasuredPoint>& row = m.MeasuredDisplacements[static_cast<size_t>(step)];
  // The set's readings (depth, mm) in the file's order; folded into the row
  // top down when the set ends, as the runner reads them.
  std::vector<MeaPointLine> readings;
  auto fold = [&] { FoldMeasuredSet(readings, row); };
  try {
    int k = 0;
    line = file.Next();
    while (!file.AtEnd()) {
      line = NormaliseTab(line);
      const char first = line.empty() ? '\0' : line.front();
      // A "#" line without a whole date is a comment: the set goes on.
      if (IsMeaSetHeader(line)) break;
      if (first >= '0' && first <= '9') {
        const Fields point(line, 3);
        ++k;
        if (k > kMeasuredPoints) throw ReadError{};
        readings.push_back(ReadMeaPointLine(point, k == 1 ? nullptr : &readings.back().Depth));
      }
      line = file.Next();
    }
    fold();
  } catch (const ReadError&) {
    // The readings before the failure stay in the row.
    fold();
    ShowReadError(messageFile);
    file.Close();
  }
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
  LineFile file;
  try {
    file.Open(path);
    std::string line = file.Next();
    if (!line.empty() && line.front() == '\t') line = TrimBlanks(std::string_view(line).substr(1));
    for (int step = 1; step <= kLastMeasuredRow && step <= m.LastMeasuredStep; ++step) {
      BackStepRow& row = m.BackStepTable[static_cast<size_t>(step)];
      int c = 0;
      if (row.Date1.empty()) continue;
      const int64_t d1 = DateOf(row.Date1);
      const int64_t d2 = std::max(d1, DateOf(row.Date2));
      bool found = false;
      while (!file.AtEnd()) {
        line = Normalise(line);
        if (!IsMeaSetHeader(line)) {
          line = file.Next();
          continue;
        }
        const Fields f(line, 4);
        const int64_t date = DaySerial(CInt(f.Single(2)), CInt(f.Single(3)), CInt(f.Single(4)));
        if (date < d1) {
          line = file.Next();
          continue;
        }
        if (date > d2) break;
        ++c;
        found = true;
        LoadMeasurementSet(file, messageFile, step, c, line, m);
      }
      if (!found) {
        // The next step scans the file from its start again.
        row.CalcFlag = 0;
        file.Close();
        file.Open(path);
        line = file.Next();
      }
    }
  } catch (const ReadError&) {
    ShowReadError(messageFile);
  }
  file.Close();
}

}  // namespace kadon
