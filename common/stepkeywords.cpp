/*
 * Keeps one static keyword table and classifies lines of the analysis input against it. Each
 * lookup first normalises the line, then scans the rows in table order, keeping only rows whose
 * role bits meet the caller's mask, and returns the first row whose key the line begins with.
 * WordsOfLine and EarthPairField then read the second field to find the word that selects what the
 * line means and where its values start. The step page list is built once from the same rows, and
 * its entries point into the static table.
 */
#include "common/stepkeywords.h"

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"

namespace kadon {

namespace {

constexpr unsigned kStep = kStepCommandRole;
constexpr unsigned kTable = kModelTableRole;
constexpr unsigned kSetting = kModelSettingRole;
constexpr unsigned kRunner = kRunnerModelRole;

}  // namespace

// The table is a function-local static built on first call, so the row pointers every lookup
// returns stay valid for the whole program. Order is part of the rule: with the table mask,
// "PROFILE 3" meets the PROF row first; with the step mask that row is skipped and the PRO row
// makes it a profile change.
const std::vector<KeywordRow>& KeywordTable() {
  using C = StepCommand;
  using R = ModelRecord;
  // PROJECT and PROFILE (four letters) come before the PRO of a step's
  // profile change: in the model section they are records, in a step every
  // PRO line is a profile change.
  static const std::vector<KeywordRow> rows = {
      {"PROJECT", "PROJ", kSetting, C::None, "PROJECT", R::Project},
      {"PROFILE", "PROF", kTable, C::None, "PROFILE", R::Profile},
      {"PROFILE CHANGE", "PRO", kStep, C::ProfileChange, "PROFILE CHANGE|PROFILE|PRO"},
      {"BOTTOM", "BOT", kStep, C::Bottom, "BOTTOM|BOT"},
      {"EXCAVATION", "EXC", kStep | kRunner, C::Excavation, "EXCAVATION|EXC", R::Excavation},
      {"ARCHING", "ARC", kStep, C::Arching, "ARCHING|ARC"},
      {"FILL", "FIL", kStep | kRunner, C::Fill, "FILL|FIL", R::Fill},
      {"VOID", "VOI", kStep, C::Void, "VOID|VOI"},
      {"CONSTRUCTION", "CON", kStep, C::Construction, "CONSTRUCTION|CON"},
      {"SLIP", "SLI", kStep, C::Slip, "SLIP|SLI"},
      {"REMOVE", "REM", kStep, C::Remove, "REMOVE|REM"},
      {"SURCHARGE", "SUR", kStep, C::Surcharge, "SURCHARGE|SUR"},
      {"LOAD", "LOA", kStep, C::Load, "LOAD|LOAD2|LOA"},
      {"SLOPE", "SLO", kStep, C::Slope, "SLOPE|SLO"},
      {"PRESSURE", "PRE", kStep, C::Pressure, "PRESSURE|PRE"},
      {"OUTPUT", "OUT", kStep | kSetting, C::Output, "OUTPUT|OUT", R::Output},
      {"RANKINE", "RAN", kStep, C::Rankine, "RANKINE|RAN"},
      {"COULOMB", "COU", kStep, C::Rankine, "COULOMB|COU"},
      {"PECK", "PEC", kStep, C::Peck, "PECK|PECK1|PECK2|PEC"},
      {"EARTH PRESSURE", "EAR", kStep | kRunner, C::EarthPressure, "EARTH PRESSURE|EARTH|EAR", R::EarthTable},
      {"WATER PRESSURE", "WAT", kStep, C::WaterPressure, "WATER PRESSURE|WATER|WAT"},
      {"GWL", "GWL", kStep, C::Gwl, "GWL"},
      {"ITERATION", "ITE", kStep, C::Iteration, "ITERATION|ITE"},
      {"MINIMUM ACTIVE", "MIN", kStep | kRunner, C::MinimumActive, "MINIMUM ACTIVE|MINIMUM|MIN", R::Minimum},
      {"GAP", "GAP", kStep | kRunner, C::Gap, "GAP", R::Gap},
      {"EGAP", "EGA", kStep | kRunner, C::Egap, "EGAP|EGA", R::Egap},
      {"INSERTION CHECK", "INS", kStep, C::InsertionCheck, "INSERTION CHECK|INSERTION|INS"},
      {"DEPTH", "DEP", kStep, C::InsertionCheck, "DEPTH|DEP"},
      {"GROUND SETTLEMENT", "GRO", kStep, C::GroundSettlement, "GROUND SETTLEMENT|GROUND|GRO"},
      {"SOIL", "SOI", kTable, C::None, "SOIL", R::Soil},
      {"VWALL", "VWA", kTable, C::None, "VWALL", R::VWall},
      {"STRUT", "STR", kTable, C::None, "STRUT", R::Strut},
      {"ANCHOR", "ANC", kTable, C::None, "ANCHOR", R::Anchor},
      {"SLAB", "SLA", kTable, C::None, "SLAB", R::Slab},
      {"WALL", "WAL", kTable, C::None, "WALL", R::InnerWall},
      {"DIVISION", "DIV", kSetting, C::None, "DIVISION", R::Division},
      {"SOLUTION", "SOL", kSetting, C::None, "SOLUTION", R::Solution},
      {"POINT", "POI", kSetting, C::None, "POINT PLUS|POINT MINUS", R::Point},
      {"NO-ECHO", "NO-", kSetting, C::None, "NO-ECHO", R::NoEcho},
      {"NO ECHO", "NO ", kSetting, C::None, "NO ECHO", R::NoEcho},
      {"UNIT", "UNI", kRunner, C::None, "UNIT", R::Unit},
      {"STEP", "STE", kEndsStepRole, C::None, "STEP"},
      {"END", "END", kEndsStepRole | kEndsSectionRole, C::None, "END"},
      {"DEG", "DEG", kEndsStepRole | kEndsSectionRole, C::None, "DEG"},
      {"DESIGN", "DES", kDesignRole, C::None, "DESIGN"},
  };
  return rows;
}

const KeywordRow* RowOfRecord(ModelRecord record) {
  // Without this guard, None would match the first record-less row (PROFILE CHANGE). For NoEcho,
  // the NO-ECHO row is returned because it comes first.
  if (record == ModelRecord::None) return nullptr;
  for (const KeywordRow& row : KeywordTable()) {
    if (row.record == record) return &row;
  }
  return nullptr;
}

std::string NormalisedStepLine(std::string_view line) {
  // The inner call strips leading blanks and tabs; the outer call uses its own defaults before the
  // result is upper-cased.
  return Upper(TrimBlanks(TrimBlanks(line, TrimEnds::Leading, " \t")));
}

const KeywordRow* KeywordOfNormalised(std::string_view normalised, unsigned roles) {
  for (const KeywordRow& row : KeywordTable()) {
    // Only the key prefix is compared, so "STE 2" counts as a STEP line just as "STEP 2" does;
    // whatever follows the key is ignored.
    if ((row.roles & roles) != 0 && normalised.starts_with(row.key)) return &row;
  }
  return nullptr;
}

const KeywordRow* KeywordOfLine(std::string_view line, unsigned roles) {
  return KeywordOfNormalised(NormalisedStepLine(line), roles);
}

StepCommand StepCommandOfKey(std::string_view key) {
  for (const KeywordRow& row : KeywordTable()) {
    // This is a three-character equality, so the four-letter keys PROJ and PROF never match here,
    // and a key shorter than three characters matches no row.
    if ((row.roles & kStepCommandRole) != 0 && key.substr(0, 3) == row.key) return row.command;
  }
  return StepCommand::None;
}

StepCommand StepCommandOf(std::string_view line) {
  // The view points into a temporary string, which lives until the end of this full expression, so
  // it is used only inside the call.
  return StepCommandOfKey(std::string_view(NormalisedStepLine(line)).substr(0, 3));
}

bool EndsStepLine(std::string_view line) { return KeywordOfLine(line, kEndsStepRole) != nullptr; }

bool EndsStepSection(std::string_view line) { return KeywordOfLine(line, kEndsSectionRole) != nullptr; }

bool IsStepHeadLine(std::string_view line) {
  const KeywordRow* row = KeywordOfLine(line, kEndsStepRole);
  // STEP, END and DEG all end a step; only END and DEG also carry the section-ending bit, so
  // excluding that bit leaves just STEP.
  return row != nullptr && (row->roles & kEndsSectionRole) == 0;
}

bool OpensDesignBlock(std::string_view line) { return KeywordOfLine(line, kDesignRole) != nullptr; }

namespace {

struct WordRule {
  const char* letters;  // what the word begins with
  LineWord word;
};

// The word of `field` by `rules`: Unknown for a word none of them names,
// None for a number (or nothing) in its place.
LineWord WordBy(std::string_view field, std::initializer_list<WordRule> rules) {
  // An empty or numeric field gives None, not Unknown. Each caller then decides whether a missing
  // word is allowed: POINT turns None into Unknown, MINIMUM keeps it.
  if (!IsWordField(field)) return LineWord::None;
  for (const WordRule& r : rules) {
    if (field.starts_with(r.letters)) return r.word;
  }
  return LineWord::Unknown;
}

}  // namespace

bool ProfileChangeHasDepth(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  // The fourth number's field, from 0: after n and three more fields, past
  // the word CHANGE when it is written.
  const size_t fourth = static_cast<size_t>(WordsOfLine(t).Values - 1) + 3;
  const std::vector<std::string_view> f = LineFields(t, fourth + 1);
  // Read in single precision, as the runner reads every step value.
  return fourth < f.size() && IsNumberText(f[fourth]) && LeadingNumberSingle(f[fourth]) != 0;
}

bool IsWordField(std::string_view field) {
  if (field.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(field[0]);
  // Only the first byte is tested; any byte from 0x80 up counts as a letter, so a UTF-8 word such
  // as a Korean note is a word.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

std::vector<std::string_view> LineFields(std::string_view line, size_t n) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  std::string_view field;
  while (fields.size() < n && NextField(line, i, field)) fields.push_back(field);
  return fields;
}

LineWords WordsOfLine(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  // Only the keyword and the second field are ever needed, so no more are split.
  const std::vector<std::string_view> f = LineFields(t, 2);
  const std::string_view second = f.size() > 1 ? f[1] : std::string_view();
  using W = LineWord;
  LineWords w;
  // A word that selects the meaning takes a field; the values follow it.
  const auto selected = [&w](W word, bool takesField) {
    w.Word = word;
    if (takesField) w.Values = 3;
    return w;
  };
  const std::string_view key = std::string_view(t).substr(0, 3);
  if (key == "POI") {
    const W word = WordBy(second, {{"PLU", W::Plus}, {"MIN", W::Minus}});
    // The depths follow the word; without one the line names no list.
    return selected(word == W::None ? W::Unknown : word, true);
  }
  // Model-section PROFILE lines also pass this test; "PROFILE 3" has a numeric second field and
  // yields None with values from field 2.
  if (key == "PRO" && !t.starts_with("PROJ")) {
    const W word = WordBy(second, {{"C", W::Change}});
    return selected(word, word != W::None);
  }
  if (key == "CON" || key == "REM") {
    const W word = WordBy(second, {{"STR", W::Strut}, {"ANC", W::Anchor}, {"SLA", W::Slab}, {"WAL", W::Wall}});
    return selected(word == W::None ? W::Unknown : word, true);
  }
  if (key == "MIN") {
    const W word = WordBy(second, {{"ACT", W::Active}});
    return selected(word, word != W::None);
  }
  if (key == "EAR") {
    // Any word before the pairs is the table's: they follow it.
    const bool word = EarthPairField(t) == 3;
    return selected(word ? W::Pressure : W::None, word);
  }
  if (key == "WAT") {
    const W word = WordBy(second, {{"PRE", W::Pressure}});
    return selected(word, word != W::None);
  }
  if (key == "BOT") {
    const W word = WordBy(second, {{"FR", W::Free}, {"HI", W::Hinged}, {"FI", W::Fixed}});
    return selected(word == W::None ? W::Unknown : word, true);
  }
  // Any second field that does not begin with S, including an empty one, gives Metric.
  if (key == "UNI") return selected(second.starts_with("S") ? W::Si : W::Metric, true);
  if (key == "PEC") {
    if (t.starts_with("PECK1")) return selected(W::Variant1, false);
    if (t.starts_with("PECK2")) return selected(W::Variant2, false);
    // PECK and its values; PECK alone or another spelling names no diagram.
    const bool plain = t.size() > 4 && t.starts_with("PECK") && IsFieldSeparator(t[4]);
    return selected(plain ? W::None : W::Unknown, false);
  }
  if (key == "LOA" && t.starts_with("LOAD2")) return selected(W::Variant2, false);
  return w;
}

bool IsEarthTableRow(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  const std::vector<std::string_view> f = LineFields(t, 1);
  // Only the first field decides; a note line whose first field is a word ends the table.
  return !f.empty() && BeginsWithNumber(f[0]);
}

int EarthPairField(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  const std::vector<std::string_view> f = LineFields(t, 2);
  const std::string_view second = f.size() > 1 ? f[1] : std::string_view();
  // The row test runs first, so an EARTH line (first field a word) falls through to the number
  // test. On a row, "1.5 B 2" gives 3, while "1.5 2.0" gives 1 because digits sort below 'A'; an
  // 'A' itself also gives 1.
  if (IsEarthTableRow(t)) return !second.empty() && static_cast<unsigned char>(second[0]) > 'A' ? 3 : 1;
  // A unit or a label stands where no number does: the pairs follow it.
  return !second.empty() && !IsNumberText(second) ? 3 : 2;
}

namespace {

// Only the first character is checked, so "2ND" passes here although IsNumberText would reject it.
bool IsNumberField(std::string_view field) {
  return !field.empty() && ((field[0] >= '0' && field[0] <= '9') || field[0] == '-' || field[0] == '+' ||
                            field[0] == '.');
}

// The row of a keyword as the main program writes it.
const KeywordRow* RowOfKeyword(std::string_view keyword) {
  for (const KeywordRow& row : KeywordTable()) {
    // This is an exact match on the full written keyword, not the key; StepPageEntries depends on
    // it to find its rows.
    if (keyword == row.keyword) return &row;
  }
  return nullptr;
}

}  // namespace

std::vector<const KeywordRow*> KeywordsCutShort(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  const std::vector<std::string_view> f = LineFields(t, 2);
  std::vector<const KeywordRow*> rows;
  // A note may begin with a word of one letter; a record's keyword is cut
  // to no fewer than two.
  if (f.size() < 2 || f[0].size() < 2 || !IsWordField(f[0]) || !IsNumberField(f[1])) return rows;
  for (const KeywordRow& row : KeywordTable()) {
    const std::string_view key = row.key;
    if ((row.roles & kModelRoles) != 0 && f[0].size() < key.size() && key.starts_with(f[0])) rows.push_back(&row);
  }
  return rows;
}

const KeywordRow* SupportTableOf(LineWord kind) {
  ModelRecord record = ModelRecord::None;
  switch (kind) {
    case LineWord::Strut: record = ModelRecord::Strut; break;
    case LineWord::Anchor: record = ModelRecord::Anchor; break;
    case LineWord::Slab: record = ModelRecord::Slab; break;
    case LineWord::Wall: record = ModelRecord::InnerWall; break;
    default: return nullptr;
  }
  for (const KeywordRow& row : KeywordTable()) {
    // The table role is required because only table rows carry these records; WALL maps to the
    // InnerWall record.
    if ((row.roles & kModelTableRole) != 0 && row.record == record) return &row;
  }
  return nullptr;
}

const std::vector<StepPageEntry>& StepPageEntries() {
  using W = LineWord;
  struct Listed {
    const char* keyword;
    W word = W::None;
    const char* text = nullptr;  // a variant's own spelling
  };
  // The immediately invoked lambda runs once. Each entry's Text starts as its keyword; a kind
  // entry then gets the table keyword appended ("CONSTRUCTION STRUT"), and a variant takes its own
  // spelling ("PECK1").
  static const std::vector<StepPageEntry> entries = [] {
    static const Listed listed[] = {
        {"OUTPUT"},         {"BOTTOM"},         {"RANKINE"},
        {"PECK"},           {"PECK", W::Variant1, "PECK1"},
        {"EARTH PRESSURE"}, {"SLOPE"},          {"PROFILE CHANGE"},
        {"GWL"},            {"WATER PRESSURE"}, {"SURCHARGE"},
        {"LOAD"},           {"PRESSURE"},       {"MINIMUM ACTIVE"},
        {"EXCAVATION"},     {"CONSTRUCTION"},   {"CONSTRUCTION", W::Strut},
        {"CONSTRUCTION", W::Anchor},            {"CONSTRUCTION", W::Slab},
        {"CONSTRUCTION", W::Wall},              {"REMOVE"},
        {"REMOVE", W::Strut},                   {"REMOVE", W::Anchor},
        {"REMOVE", W::Slab},                    {"ITERATION"},
        {"INSERTION CHECK"},                    {"GROUND SETTLEMENT"},
        {"SLIP"}};
    std::vector<StepPageEntry> out;
    for (const Listed& l : listed) {
      StepPageEntry e{RowOfKeyword(l.keyword), l.word, l.keyword};
      if (l.text != nullptr) {
        e.Text = l.text;
      } else if (const KeywordRow* table = SupportTableOf(l.word)) {
        e.Text += std::string(" ") + table->keyword;
      }
      out.push_back(e);
    }
    return out;
  }();
  return entries;
}

int StepPageEntryOf(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  const KeywordRow* row = KeywordOfNormalised(t, kStepCommandRole);
  if (row == nullptr) return 0;
  const LineWord word = WordsOfLine(t).Word;
  const std::vector<StepPageEntry>& entries = StepPageEntries();
  int own = 0;
  // Example: "BOTTOM FREE" has no Free entry, so own ends at BOTTOM's entry, index 1. "CON STR 2"
  // returns the CONSTRUCTION STRUT entry directly. A command not listed, such as ARCHING, leaves
  // own at 0.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Row != row) continue;
    if (entries[i].Word == word) return static_cast<int>(i);
    if (entries[i].Word == LineWord::None) own = static_cast<int>(i);
  }
  // PECK's variant is its keyword as written: only PECK itself is PECK's
  // entry.
  if (row->command == StepCommand::Peck && LineFields(t, 1).front() != row->keyword) return 0;
  return own;
}

}  // namespace kadon
