// The keywords of the analysis input file as both the main program and the
// runner recognise them: which lines are step commands, which are model
// records, which end a step and which open the design block. The runner
// carries out what this table calls a step command; the main program keeps
// such a line in its step, and its step page lists the commands it offers
// from here. A new step command is one row here (and its handler in the
// runner).
//
// A line is recognised by one rule wherever it stands and whoever reads it:
// every blank and tab before its first word removed, blanks at its end
// removed, upper-cased; its first three letters are its key (PROJECT and
// PROFILE by their first four).
#ifndef KADON_COMMON_STEPKEYWORDS_H
#define KADON_COMMON_STEPKEYWORDS_H

#include <string>
#include <string_view>
#include <vector>

namespace kadon {

// What the runner does with a step command.
enum class StepCommand {
  None,
  ProfileChange,
  Bottom,
  Excavation,
  Arching,
  Fill,
  Void,
  Construction,
  Slip,
  Remove,
  Surcharge,
  Load,
  Slope,
  Pressure,
  Output,
  Rankine,
  Peck,
  EarthPressure,
  WaterPressure,
  Gwl,
  Iteration,
  MinimumActive,
  Gap,
  Egap,
  InsertionCheck,
  GroundSettlement,
};

// What a model-section keyword introduces, for the readers of the model
// section (the runner's model reader and first pass, the main program's
// reader).
enum class ModelRecord {
  None,
  Project,
  Profile,
  Soil,
  VWall,
  Strut,
  Anchor,
  Slab,
  InnerWall,
  Division,
  Solution,
  Point,
  NoEcho,
  Unit,
  Output,
  Excavation,
  Fill,
  EarthTable,
  Minimum,
  Gap,
  Egap,
};

// The roles of a keyword; a keyword may have several.
enum KeywordRole : unsigned {
  kStepCommandRole = 1u << 0,  // carried out inside a step
  kModelTableRole = 1u << 1,   // a table of the model section (rows follow)
  kModelSettingRole = 1u << 2, // a single line of the model section the main program models
  kRunnerModelRole = 1u << 3,  // a model-section line only the runner reads (kept as text)
  kEndsStepRole = 1u << 4,     // the next step or the end of the step section
  kEndsSectionRole = 1u << 5,  // the end of the step section
  kDesignRole = 1u << 6,       // opens the design block
};
// Every role of a keyword of the model section.
constexpr unsigned kModelRoles = kModelTableRole | kModelSettingRole | kRunnerModelRole;

struct KeywordRow {
  const char* keyword;    // as the main program writes it
  const char* key;        // the letters it is recognised by (upper case)
  unsigned roles;         // KeywordRole bits
  StepCommand command;    // for a step command
  // Every spelling a user may write, '|'-separated; the runner takes any
  // word that begins with the key.
  const char* spellings;
  // For a keyword of the model section (table, setting or runner line).
  ModelRecord record = ModelRecord::None;
};

// Every row, in the order the runner tries them (the first match counts).
const std::vector<KeywordRow>& KeywordTable();

// The row of a model record that the main program writes (for NO-ECHO, of
// its two spellings the first), or nullptr.
const KeywordRow* RowOfRecord(ModelRecord record);

// The line as every reader takes it: blanks and tabs before its first word
// and blanks after its last removed, upper-cased.
std::string NormalisedStepLine(std::string_view line);

// The step command a line (normalised or not) is, or None.
StepCommand StepCommandOf(std::string_view line);
// The same by a normalised line's key (its first three characters).
StepCommand StepCommandOfKey(std::string_view key);
// Whether the line ends a step: the next STEP, or the end of the section
// (END, DEG).
bool EndsStepLine(std::string_view line);
// Whether the line ends the step section (END, DEG).
bool EndsStepSection(std::string_view line);
// Whether the line is a STEP line.
bool IsStepHeadLine(std::string_view line);
// Whether the line opens the design block (DESIGN).
bool OpensDesignBlock(std::string_view line);
// The row whose key the line begins with and that has one of `roles`, or
// nullptr. Four-letter keys are tried before three-letter ones.
const KeywordRow* KeywordOfLine(std::string_view line, unsigned roles);
// The same for a line already normalised (NormalisedStepLine).
const KeywordRow* KeywordOfNormalised(std::string_view normalised, unsigned roles);

// The words after a keyword that select what its line means. Each rule
// stands here once, and every reader takes it from here: the runner's
// passes and commands, the main program's reader and its step references.
//   POINT           PLUS or MINUS, by the first three letters of the second
//                   word (POINT PLU 3, Point Min 4.5); the depths follow it.
//   PROFILE         (a profile change) CHANGE: a second word that begins with
//                   C (C, CH, CHA, CHANGE); the numbers follow it.
//   CONSTRUCTION,   STRUT, ANCHOR, SLAB or WALL, by the first three letters
//   REMOVE          of the second word; the record number follows it.
//   MINIMUM         (a step's MINIMUM ACTIVE) ACTIVE, by the first three
//                   letters; the factor follows it, or stands second without it.
//   EARTH           any field that is no number (PRESSURE, TABLE, (t/m2),
//                   -): its values follow it, or begin second without it
//                   (EarthPairField says where).
//   WATER           PRESSURE, by the first three letters; the values follow
//                   it, or begin second without it.
//   BOTTOM          FREE, HINGED or FIXED, by the first two letters.
//   UNIT            SI when the second word begins with S; any other, metric.
//   PECK            PECK1 and PECK2 by the first five letters; PECK followed
//                   by its values is the plain diagram; PECK alone, or another
//                   spelling (PEC, PECKX), is Unknown and changes no diagram.
//   LOAD            LOAD2 by the first five letters; any other spelling, LOAD.
// A word that stands where a rule looks for one but is none of its words
// (POINT PLS, PROFILE X 1 2, CONSTRUCTION PILE 1, MINIMUM ACIVE .3) is
// `Unknown`: the runner refuses or tells its line, the main program keeps the
// line as written. Fields are separated as everywhere (blanks, commas, tabs);
// a word is a field that begins with a letter (or any character beyond ASCII),
// but for the earth table's own rule (EarthPairField).
enum class LineWord {
  None,     // the line's keyword has no such word, or a number stands in its place
  Unknown,  // a word that the keyword's rule does not know
  Plus,
  Minus,
  Change,
  Strut,
  Anchor,
  Slab,
  Wall,
  Active,
  Pressure,  // WATER's PRESSURE; EARTH's word, whatever it is
  Free,
  Hinged,
  Fixed,
  Si,
  Metric,
  Variant1,  // PECK1
  Variant2,  // PECK2, LOAD2
};

struct LineWords {
  LineWord Word = LineWord::None;
  // The field (counted from 1, the keyword's first word being field 1) of
  // the line's first value, after the word that selects its meaning.
  int Values = 2;
};

// The first `n` fields of a line, split as every reader of the model file
// splits (NextField of genSub), each a view into `line`.
std::vector<std::string_view> LineFields(std::string_view line, size_t n);

// What the words of a line (normalised or not) select, by the rule of its
// keyword above. A line whose keyword has no rule gives None, values from
// field 2.
LineWords WordsOfLine(std::string_view line);

// Whether a profile change (PROFILE [CHANGE] n [depth] sa [sp], normalised
// or not) is written in its depth form, the layer's bottom depth between n
// and the soils: its fourth number is a number as a whole (IsNumberText)
// other than 0. A note after the soils that begins with a digit ("1차",
// "2m", "3rd") is no fourth number: taken for one, it would shift the soils.
bool ProfileChangeHasDepth(std::string_view line);

// Whether a field is a word: it begins with a letter or a character beyond
// ASCII (a number begins with a digit, a sign or a point).
bool IsWordField(std::string_view field);

// Whether a line (normalised or not) is a row of an earth table, when it
// follows the table's EARTH line or a row: its first field begins with a
// number (a digit, or a sign or a point before one). A note there (* ...,
// ' ..., # ..., -- ...) is none: it ends the table.
bool IsEarthTableRow(std::string_view line);

// The field (from 1) of the first depth on a line of an earth table, its
// EARTH line or a row after it, by the table's own rule. On the EARTH line:
// 3 when the second field is no number as a whole (EARTH PRESSURE, EARTH
// (t/m2), EARTH -, EARTH 2ND), else 2 (EARTH d1 p1 ...). On a row: 3 when
// its second field begins with a character after "A", else 1.
int EarthPairField(std::string_view line);

// The keywords of the model section that a line's first word begins but is
// too short to be (PRO for PROFILE and PROJECT, which take four letters; ST
// for STRUT), when the line is written like a record: a number follows that
// word. None for any other line. No reader takes such a line for a record.
std::vector<const KeywordRow*> KeywordsCutShort(std::string_view line);

// The model table a kind word of CONSTRUCTION or REMOVE names (STRUT,
// ANCHOR, SLAB, WALL), or nullptr for any other word.
const KeywordRow* SupportTableOf(LineWord kind);

// The step commands the main program's step page lists, in the list's
// order: a step command's row, with the kind (CONSTRUCTION STRUT) or the
// variant (PECK1) its entry names; LineWord::None for the command itself.
struct StepPageEntry {
  const KeywordRow* Row;
  LineWord Word;
  std::string Text;  // as the list shows it
};
const std::vector<StepPageEntry>& StepPageEntries();
// The entry (counted from 0) the list shows for a step line: the entry of
// its command and word; the command's own entry for a word the list has no
// entry of (BOTTOM FREE, LOAD2, REMOVE WALL), but for PECK, whose variant is
// its keyword as written (PECK alone is PECK's entry, PECK2 or PECKX none);
// 0, the first entry, for a line whose command the list does not hold.
int StepPageEntryOf(std::string_view line);

}  // namespace kadon

#endif  // KADON_COMMON_STEPKEYWORDS_H
