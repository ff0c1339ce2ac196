#include "common/modelparse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/numtext.h"
#include "common/textutil.h"

namespace kadon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of a normalised line (its first field), as the
// readers take a record number: rounded to the nearest whole number.
long LeadingNumber(const std::string& t) {
  const double v = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return std::lround(v);
}

// A field that holds a letter: a Latin letter or any character beyond
// ASCII (a Hangul syllable, in CP949 or UTF-8 alike). A field of signs
// alone ("-", "?", "/", "...") holds none: it is a value not given.
bool HoldsLetter(std::string_view f) {
  return std::any_of(f.begin(), f.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
  });
}

// How many of a line's fields, from the third on, begin with a number
// ("30", "50/10)", "9kN/m3"; not "-", "(4" or "N").
long NumbersAfterSecond(const std::vector<std::string_view>& f) {
  if (f.size() < 3) return 0;
  return std::count_if(f.begin() + 2, f.end(), [](std::string_view x) { return BeginsWithNumber(x); });
}

// The soil number a line's first field gives: a whole number of 1 or more
// written as a number ("2", "2.0"); 0 for any other field ("1.9",
// "1.9t/m3", "-2", "A").
long SoilNumberOf(const std::vector<std::string_view>& f) {
  if (f.empty() || !IsNumberText(f[0])) return 0;
  const double v = ::kadon::LeadingNumber(f[0]);
  if (!(v >= 1 && v <= 1e9) || v != std::floor(v)) return 0;
  return static_cast<long>(v);
}

// Whether a line's second field is a word: no number, and a letter in it.
// Where a soil's values stand, only such a line may be a soil's name line
// (a field of signs alone is a value not given, as anywhere in a row).
bool WordSecond(const std::vector<std::string_view>& f) {
  return f.size() >= 2 && !IsNumberText(f[1]) && HoldsLetter(f[1]);
}

// Whether a field after a line's second is a word: it holds a letter and
// begins with no number ("m,", "N", "qu", "(BH-1"; not "9kN/m3", "50/10",
// "-"). A boring log's name holds one among its depths and N values; a row
// of values after a word second holds numbers, signs and units glued to
// their numbers.
bool WordAfterSecond(const std::vector<std::string_view>& f) {
  return f.size() > 2 &&
         std::any_of(f.begin() + 2, f.end(), [](std::string_view x) { return HoldsLetter(x) && !BeginsWithNumber(x); });
}

// Whether a word stands between two numbers among a line's fields after
// its second: a field that holds a letter and begins with no number, after
// a field that begins with a number and before another ("m," in "6.0 to
// 11.0 m, N 30", "TCR" in "17.0m~ TCR 80% RQD 40"). A boring log's name
// holds one between its depths and its N value. A row of values mostly
// holds a word only in a value's place before its numbers ("n/a n/a 30
// 2000") or as a note after them ("(BH-1)"), and a unit glued to its number
// is no word ("0kPa", "30°"); but a word in a value's place between two
// numbers ("0 n/a 2000") or a note that holds a number ("(BH-1, 2019)")
// stands between two, so the test tells a name from such a row only as far
// as its caller says (IsSoilNameLine).
bool WordBetweenNumbers(const std::vector<std::string_view>& f) {
  bool numberBefore = false;
  bool wordAfterNumber = false;
  for (size_t k = 2; k < f.size(); ++k) {
    if (BeginsWithNumber(f[k])) {
      if (wordAfterNumber) return true;
      numberBefore = true;
    } else if (numberBefore && HoldsLetter(f[k])) {
      wordAfterNumber = true;
    }
  }
  return false;
}

// Whether a field after a line's first holds a letter.
bool LetterAfterFirst(const std::vector<std::string_view>& f) {
  return std::any_of(f.begin() + (f.empty() ? 0 : 1), f.end(), HoldsLetter);
}

// A line that can only be a soil's values: it begins with a number, and
// either its first field is no soil number or no later field holds a
// letter ("1.9 - - 28 4000", "1.9t/m3 1 2 28 4000", "17 - 20 0 6000").
bool CanOnlyBeValues(const std::vector<std::string_view>& f) {
  return !f.empty() && BeginsWithNumber(f[0]) && (SoilNumberOf(f) == 0 || !LetterAfterFirst(f));
}

// A further record of a table group: a line that begins with a record
// number of 1 or more. Any other line ends the group, an empty one
// included.
bool ContinuesGroup(const std::string& t) { return !t.empty() && IsDigit(t[0]) && LeadingNumber(t) >= 1; }

bool IsTable(ModelRecord r) {
  switch (r) {
    case ModelRecord::Soil:
    case ModelRecord::Profile:
    case ModelRecord::VWall:
    case ModelRecord::Strut:
    case ModelRecord::Anchor:
    case ModelRecord::Slab:
    case ModelRecord::InnerWall: return true;
    default: return false;
  }
}

// The second word of a normalised line.
std::string SecondWord(const std::string& t) {
  const size_t a = t.find_first_of(" \t,");
  if (a == std::string::npos) return "";
  const size_t b = t.find_first_not_of(" \t,", a);
  if (b == std::string::npos) return "";
  return t.substr(b, t.find_first_of(" \t,", b) - b);
}

// The model-section row of a line, or nullptr. A profile change written
// outside a step is no record.
const KeywordRow* ModelRowOf(const std::string& t) {
  const KeywordRow* row = KeywordOfNormalised(t, kModelRoles);
  if (row != nullptr && row->record == ModelRecord::Profile && IsProfileChange(t)) return nullptr;
  return row;
}

class Parser {
public:
  explicit Parser(const std::vector<std::string>& lines) {
    p_.Lines.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) p_.Lines[i].Text = NormalisedStepLine(lines[i]);
  }

  ModelFileParse Run() {
    for (size_t i = 0; i < p_.Lines.size(); ++i) {
      ParsedLine& line = p_.Lines[i];
      line.Step = step_;
      if (ended_) {
        line.Kind = LineKind::Tail;
        // The steps may end with DEG and the file with END after it.
        if (line.Text.starts_with("END")) p_.HasEndLine = true;
      } else if (step_ == 0) {
        ModelLine(static_cast<int>(i), line);
      } else {
        StepLine(static_cast<int>(i), line);
      }
    }
    return std::move(p_);
  }

private:
  // Opens a record on line i.
  void Open(int i, const KeywordRow* row, bool told) {
    ParsedRecord r;
    r.Row = row;
    r.First = i;
    r.Step = step_;
    r.Told = told;
    p_.Records.push_back(r);
    open_ = static_cast<int>(p_.Records.size()) - 1;
    p_.Lines[static_cast<size_t>(i)].Record = open_;
    soilProperty_ = row->record == ModelRecord::Soil;
    if (soilProperty_) soilNumber_ = LeadingNumber(SecondWord(p_.Lines[static_cast<size_t>(i)].Text));
    // A table's keyword line holds its first record; without one (no
    // number, or one below 1) the group ends on that very line.
    if (IsTable(row->record) && LeadingNumber(SecondWord(p_.Lines[static_cast<size_t>(i)].Text)) < 1) Close();
    p_.Lines[static_cast<size_t>(i)].SoilName = soilProperty_;
  }
  void AddRow(int i) {
    ++p_.Records[static_cast<size_t>(open_)].Count;
    p_.Lines[static_cast<size_t>(i)].Record = open_;
  }
  void Close() {
    open_ = -1;
    soilProperty_ = false;
  }
  const ParsedRecord* OpenRecord() const {
    return open_ >= 0 ? &p_.Records[static_cast<size_t>(open_)] : nullptr;
  }

  const std::string& Text(int i) const { return p_.Lines[static_cast<size_t>(i)].Text; }
  std::vector<std::string_view> Fields(int i) const { return LineFields(Text(i), Text(i).size()); }

  // A line that ends a soil where its values stand: a model record, a STEP
  // or end line, a design block. Any other line there that begins with no
  // number is a note (SoilNote).
  static bool EndsSoil(const std::string& t) {
    return ModelRowOf(t) != nullptr || KeywordOfNormalised(t, kEndsStepRole | kDesignRole) != nullptr;
  }

  // The next line of the open soil table after line i that begins with a
  // number, past the notes; -1 when a line that ends the soil or the end of
  // the file comes first. Inside a step no note is passed over: there a
  // line that begins with no number ends the record.
  int NextTableLine(int i) const {
    const bool told = OpenRecord()->Told;
    for (int j = i + 1; j < static_cast<int>(p_.Lines.size()); ++j) {
      const std::string& t = Text(j);
      if (BeginsWithNumber(t)) return j;
      if (told || EndsSoil(t)) return -1;
    }
    return -1;
  }

  // Where the values of soil N (the open soil) stand, whether line i is
  // soil K's name line rather than soil N's values row. A name line is
  // followed by its soil's values, a values row by the next soil's name, so
  // the line is told by the number it carries, by the table's next line
  // (past the notes) and by the one after that: never by more, so that a
  // table is read in time linear in its length. Its first field is a whole
  // number K of 1 or more, and its second is a word (WordSecond); then it
  // is soil K's name line when
  //   - none of its later fields begins with a number ("2 풍화토",
  //     "2 2층 풍화토"); or
  //   - the next line can only be values, which follow it ("2 풍화토 (N 30/50)"
  //     before "1.9 - - 28 4000", "2 연약 점토 N 4" before "17 - 20 0 6000");
  //     or
  //   - no line of the table follows it, K is N + 1, and fewer than three
  //     of its later fields begin with a number or a word stands between
  //     two of them (the last soil, its values left for later too: "2 풍화암
  //     N 50 10", "4 풍화암 11.0 ~ 17.0 m, N 50/10"). This has a cost: the
  //     last soil's row with γt written as the next soil's number, a word
  //     second and a word between two of its numbers reads as that soil's
  //     name. A one-soil metric table whose row is "2 n/a 0 n/a 2000 0 30
  //     2000", or "2.0 n/a 0 30 2000 0 30 2000 (BH-1, 2019)" (a note that
  //     holds a number), has soil 2 with no values after soil 1 with none:
  //     the run tells both (SOIL 1 HAS NO VALUES) and takes every value of
  //     both as 0; or
  //   - the next line holds more numbers after its second field than this
  //     one, no line that can only be values follows it, and that line
  //     carries K as well, or K is N + 1, or its second field is no word:
  //     of two lines that may each be soil K's name, the one its values
  //     follow is, else the one with fewer numbers ("2 CL 2" before
  //     "2.0 n/a 0 30 2000 0 30 2000"). Out of order, a next line with a
  //     word second that carries another number than K is rather that
  //     soil's name ("18 n/a n/a 28 20000" before "2 연약 점토 (soft clay)
  //     2.0 - 8.5 m, N 2"), and one with a number second is rather a row
  //     with a note after it ("3 CL 2" after soil 1 before
  //     "18 9 0 30 20000 0 30 20000 (BH-1)"); or
  //   - K is N + 1, the next line carries another number than K, and this
  //     line holds fewer than three numbers after its second field or a word
  //     among them: soil K + 1's name after soil K's, both left for later
  //     ("2 풍화암 N 50 10" before "3 연암 N 50 5", "3 풍화토 6.0 ~ 11.0 m,
  //     N 30/30" before "4 풍화암 11.0 ~ 17.0 m, N 50/10"). A row whose
  //     fields after a word second are numbers, signs and glued units holds
  //     no such word.
  // Every other line is soil N's values row: "2 - - 30 2000" wherever it
  // stands; "2 n/a n/a 30 2000 0 30 2000" and "2 n/a 0 30 2000 0 30 2000
  // (BH-1)" as the table's last line; "2 n/a 0 30 2000 0 30 2000" before "2 풍화토 4.0 ~ 15.0 m, N 30/30"
  // or before "3 모래"; "2 n/a n/a 30 2000" before "2 풍화토 N 50 10 15" and
  // its values; "18 n/a 0 30 20000 0 30 20000" before "2 연약 점토 N 2", which
  // is no name of soil 18's.
  bool IsSoilNameLine(int i) const {
    const std::vector<std::string_view> f = Fields(i);
    const long k = SoilNumberOf(f);
    if (k < 1 || !WordSecond(f)) return false;
    const long numbers = NumbersAfterSecond(f);
    if (numbers == 0) return true;
    const int next = NextTableLine(i);
    const bool inOrder = k == soilNumber_ + 1;
    if (next < 0) return inOrder && (numbers < 3 || WordBetweenNumbers(f));
    const std::vector<std::string_view> g = Fields(next);
    if (CanOnlyBeValues(g)) return true;
    const long nextNumber = SoilNumberOf(g);
    const int after = NextTableLine(next);
    const bool fewerNumbers = (inOrder || nextNumber == k || !WordSecond(g)) &&
                              (after < 0 || !CanOnlyBeValues(Fields(after))) && NumbersAfterSecond(g) > numbers;
    return fewerNumbers || (inOrder && nextNumber != k && (numbers < 3 || WordAfterSecond(f)));
  }

  // Whether line i continues the open record (model records, in the model
  // section or told inside a step).
  bool ContinuesRecord(int i) {
    const std::string& t = Text(i);
    const ParsedRecord* r = OpenRecord();
    if (r == nullptr) return false;
    const ModelRecord m = r->Row->record;
    if (soilProperty_) {
      // A soil's second line holds its properties, whatever it begins with;
      // inside a step, a line that is a keyword's is not taken for one.
      soilProperty_ = false;
      const unsigned never = r->Told ? kEndsStepRole | kStepCommandRole | kModelRoles | kDesignRole : kEndsStepRole;
      if (KeywordOfNormalised(t, never) != nullptr) return false;
      // The next soil's name line where the values stand: this soil has
      // none, and the line opens the next soil, whose values follow it.
      soilProperty_ = IsSoilNameLine(i);
      if (soilProperty_) soilNumber_ = LeadingNumber(t);
      return true;
    }
    if (IsTable(m) && ContinuesGroup(t)) {
      soilProperty_ = m == ModelRecord::Soil;
      if (soilProperty_) soilNumber_ = LeadingNumber(t);
      return true;
    }
    return m == ModelRecord::EarthTable && IsEarthTableRow(t);
  }

  void StartStep(int i, ParsedLine& line) {
    ++step_;
    line.Step = step_;
    line.Kind = LineKind::StepHead;
    p_.StepHeads.push_back(i);
    design_ = false;
    Close();
  }

  // Line i as a further line (`kind`) of the open record when `continues`;
  // else the record is closed and an empty line is taken as one. True when
  // that settles the line.
  bool RowOrBlank(int i, ParsedLine& line, bool continues, LineKind kind) {
    if (continues) {
      line.Kind = kind;
      AddRow(i);
      return true;
    }
    Close();
    if (!line.Text.empty()) return false;
    line.Kind = design_ ? LineKind::Design : LineKind::Blank;
    return true;
  }

  // Where a soil's values stand, a line that is no row of numbers and no
  // keyword (a comment, an empty line) is a note: the values are the next
  // row of numbers, so that no note is read as values nor the values as the
  // next soil's name. A keyword there ends the soil, which has no values.
  bool SoilNote(int i, ParsedLine& line) {
    const std::string& t = line.Text;
    // A row of numbers: its first field is a number ("1.8", "-2", ".5").
    if (!soilProperty_ || BeginsWithNumber(t)) return false;
    if (EndsSoil(t)) {
      Close();
      return false;
    }
    // An empty line that no row of numbers follows before the soil ends
    // ends the table, as an empty line ends any table: the soil's values
    // are left for later, and the line stands between no name and values.
    if (t.empty() && i >= notesUntil_) {
      const int next = NextTableLine(i);
      if (next < 0) {
        Close();
        return false;
      }
      // The lines up to that row are notes too: no need to look again.
      notesUntil_ = next;
    }
    line.Kind = LineKind::SoilNote;
    AddRow(i);
    return true;
  }

  void ModelLine(int i, ParsedLine& line) {
    const std::string& t = line.Text;
    if (SoilNote(i, line)) return;
    if (RowOrBlank(i, line, ContinuesRecord(i), LineKind::RecordRow)) {
      // A row that opens the next soil of the group.
      line.SoilName = soilProperty_;
      return;
    }
    if (const KeywordRow* end = KeywordOfNormalised(t, kEndsStepRole);
        end != nullptr && (end->roles & kEndsSectionRole) == 0) {
      StartStep(i, line);
      return;
    }
    // A model record ends a design block written before the steps: the
    // design program's lines never begin like one.
    const KeywordRow* row = ModelRowOf(t);
    if (row == nullptr) {
      if (KeywordOfNormalised(t, kDesignRole) != nullptr) design_ = true;
      // An end line before the steps ends nothing: the steps follow it.
      line.Kind = design_ ? LineKind::Design : LineKind::Unknown;
      // A line written as a table's row that no record takes (after the
      // line that ended its table, or after a record of no rows): read by
      // nothing, which the runner tells and the main program keeps.
      if (!design_ && ContinuesGroup(t)) {
        line.Kind = LineKind::StrayRow;
        line.Record = last_;
      }
      return;
    }
    design_ = false;
    line.Kind = LineKind::Record;
    Open(i, row, false);
    last_ = static_cast<int>(p_.Records.size()) - 1;
    if (row->record == ModelRecord::NoEcho) p_.NoEcho = true;
    if (row->record == ModelRecord::Unit && WordsOfLine(t).Word == LineWord::Si) p_.UnitSystem = 'S';
  }

  void StepLine(int i, ParsedLine& line) {
    const std::string& t = line.Text;
    const ParsedRecord* open = OpenRecord();
    const bool toldRow = open != nullptr && open->Told && ContinuesRecord(i);
    const bool tableRow = open != nullptr && !open->Told && open->Command() == StepCommand::EarthPressure &&
                          IsEarthTableRow(t);
    if (RowOrBlank(i, line, toldRow || tableRow, toldRow ? LineKind::ModelRowInStep : LineKind::CommandRow)) return;
    if (const KeywordRow* end = KeywordOfNormalised(t, kEndsStepRole)) {
      if ((end->roles & kEndsSectionRole) != 0) {
        line.Kind = LineKind::End;
        p_.SectionEnd = i;
        ended_ = true;
        p_.HasEndLine = t.starts_with("END");
      } else {
        StartStep(i, line);
      }
      return;
    }
    // A step command is one wherever it stands in its step, after a design
    // block too.
    if (const KeywordRow* command = KeywordOfNormalised(t, kStepCommandRole)) {
      line.Kind = LineKind::Command;
      Open(i, command, false);
      return;
    }
    // A model record is one inside a design block too: the design
    // program's lines never begin like one.
    if (const KeywordRow* row = ModelRowOf(t)) {
      line.Kind = LineKind::ModelInStep;
      Open(i, row, true);
      return;
    }
    if (KeywordOfNormalised(t, kDesignRole) != nullptr) design_ = true;
    line.Kind = design_ ? LineKind::Design : LineKind::Unknown;
  }

  ModelFileParse p_;
  int step_ = 0;
  int open_ = -1;
  bool soilProperty_ = false;  // the next line is the open soil's property line
  long soilNumber_ = 0;        // the open soil's number
  bool design_ = false;        // inside a design block
  bool ended_ = false;
  int last_ = -1;  // the model section's last record
  int notesUntil_ = 0;  // a row of numbers that the notes before it precede
};

}  // namespace

std::vector<ParsedSoil> SoilsOfRecord(const ModelFileParse& p, const ParsedRecord& r) {
  std::vector<ParsedSoil> soils;
  for (int i = r.First; i < r.First + r.Count; ++i) {
    const ParsedLine& line = p.Lines[static_cast<size_t>(i)];
    if (line.SoilName) {
      soils.push_back(ParsedSoil{i, -1, {}});
    } else if (soils.empty()) {
      continue;
    } else if (line.Kind == LineKind::SoilNote) {
      soils.back().Notes.push_back(i);
    } else {
      soils.back().Values = i;
    }
  }
  return soils;
}

bool IsProfileChange(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  const KeywordRow* row = KeywordOfNormalised(t, kModelTableRole);
  return row != nullptr && row->record == ModelRecord::Profile && WordsOfLine(t).Word == LineWord::Change;
}

ModelFileParse ParseModelLines(const std::vector<std::string>& lines) { return Parser(lines).Run(); }

char UnitSystemOfLines(const std::vector<std::string>& lines) { return ParseModelLines(lines).UnitSystem; }

}  // namespace kadon
