#include "common/stepkeywords.h"

#include "common/textutil.h"

namespace kadon {

namespace {

constexpr unsigned kStep = kStepCommandRole;
constexpr unsigned kTable = kModelTableRole;
constexpr unsigned kSetting = kModelSettingRole;
constexpr unsigned kRunner = kRunnerModelRole;

}  // namespace

const std::vector<KeywordRow>& KeywordTable() {
  using C = StepCommand;
  // PROJECT and PROFILE (four letters) come before the PRO of a step's
  // profile change: in the model section they are records, in a step every
  // PRO line is a profile change.
  static const std::vector<KeywordRow> rows = {
      {"PROJECT", "PROJ", kSetting, C::None, "PROJECT"},
      {"PROFILE", "PROF", kTable, C::None, "PROFILE"},
      {"PROFILE CHANGE", "PRO", kStep, C::ProfileChange, "PROFILE CHANGE|PROFILE|PRO"},
      {"BOTTOM", "BOT", kStep, C::Bottom, "BOTTOM|BOT"},
      {"EXCAVATION", "EXC", kStep | kRunner, C::Excavation, "EXCAVATION|EXC"},
      {"ARCHING", "ARC", kStep, C::Arching, "ARCHING|ARC"},
      {"FILL", "FIL", kStep | kRunner, C::Fill, "FILL|FIL"},
      {"VOID", "VOI", kStep, C::Void, "VOID|VOI"},
      {"CONSTRUCTION", "CON", kStep, C::Construction, "CONSTRUCTION|CON"},
      {"SLIP", "SLI", kStep, C::Slip, "SLIP|SLI"},
      {"REMOVE", "REM", kStep, C::Remove, "REMOVE|REM"},
      {"SURCHARGE", "SUR", kStep, C::Surcharge, "SURCHARGE|SUR"},
      {"LOAD", "LOA", kStep, C::Load, "LOAD|LOAD2|LOA"},
      {"SLOPE", "SLO", kStep, C::Slope, "SLOPE|SLO"},
      {"PRESSURE", "PRE", kStep, C::Pressure, "PRESSURE|PRE"},
      {"OUTPUT", "OUT", kStep | kSetting, C::Output, "OUTPUT|OUT"},
      {"RANKINE", "RAN", kStep, C::Rankine, "RANKINE|RAN"},
      {"COULOMB", "COU", kStep, C::Rankine, "COULOMB|COU"},
      {"PECK", "PEC", kStep, C::Peck, "PECK|PECK1|PECK2|PEC"},
      {"EARTH PRESSURE", "EAR", kStep | kRunner, C::EarthPressure, "EARTH PRESSURE|EARTH|EAR"},
      {"WATER PRESSURE", "WAT", kStep, C::WaterPressure, "WATER PRESSURE|WATER|WAT"},
      {"GWL", "GWL", kStep, C::Gwl, "GWL"},
      {"ITERATION", "ITE", kStep, C::Iteration, "ITERATION|ITE"},
      {"MINIMUM ACTIVE", "MIN", kStep | kRunner, C::MinimumActive, "MINIMUM ACTIVE|MINIMUM|MIN"},
      {"GAP", "GAP", kStep | kRunner, C::Gap, "GAP"},
      {"EGAP", "EGA", kStep | kRunner, C::Egap, "EGAP|EGA"},
      {"INSERTION CHECK", "INS", kStep, C::InsertionCheck, "INSERTION CHECK|INSERTION|INS"},
      {"DEPTH", "DEP", kStep, C::InsertionCheck, "DEPTH|DEP"},
      {"GROUND SETTLEMENT", "GRO", kStep, C::GroundSettlement, "GROUND SETTLEMENT|GROUND|GRO"},
      {"SOIL", "SOI", kTable, C::None, "SOIL"},
      {"VWALL", "VWA", kTable, C::None, "VWALL"},
      {"STRUT", "STR", kTable, C::None, "STRUT"},
      {"ANCHOR", "ANC", kTable, C::None, "ANCHOR"},
      {"SLAB", "SLA", kTable, C::None, "SLAB"},
      {"WALL", "WAL", kTable, C::None, "WALL"},
      {"DIVISION", "DIV", kSetting, C::None, "DIVISION"},
      {"SOLUTION", "SOL", kSetting, C::None, "SOLUTION"},
      {"POINT", "POI", kSetting, C::None, "POINT PLUS|POINT MINUS"},
      {"NO-ECHO", "NO-", kSetting, C::None, "NO-ECHO"},
      {"UNIT", "UNI", kRunner, C::None, "UNIT"},
      {"STEP", "STE", kEndsStepRole, C::None, "STEP"},
      {"END", "END", kEndsStepRole | kEndsSectionRole, C::None, "END"},
      {"DEG", "DEG", kEndsStepRole | kEndsSectionRole, C::None, "DEG"},
      {"DESIGN", "DES", kDesignRole, C::None, "DESIGN"},
  };
  return rows;
}

std::string NormalisedStepLine(std::string_view line) {
  std::string s = Upper(TrimBlanks(line));
  if (!s.empty() && s[0] == '\t') s = TrimBlanks(std::string_view(s).substr(1));
  return s;
}

const KeywordRow* KeywordOfNormalised(std::string_view normalised, unsigned roles) {
  for (const KeywordRow& row : KeywordTable()) {
    if ((row.roles & roles) != 0 && normalised.starts_with(row.key)) return &row;
  }
  return nullptr;
}

const KeywordRow* KeywordOfLine(std::string_view line, unsigned roles) {
  return KeywordOfNormalised(NormalisedStepLine(line), roles);
}

StepCommand StepCommandOfKey(std::string_view key) {
  for (const KeywordRow& row : KeywordTable()) {
    if ((row.roles & kStepCommandRole) != 0 && key.substr(0, 3) == row.key) return row.command;
  }
  return StepCommand::None;
}

StepCommand StepCommandOf(std::string_view line) {
  return StepCommandOfKey(std::string_view(NormalisedStepLine(line)).substr(0, 3));
}

bool EndsStepLine(std::string_view line) { return KeywordOfLine(line, kEndsStepRole) != nullptr; }

bool EndsStepSection(std::string_view line) { return KeywordOfLine(line, kEndsSectionRole) != nullptr; }

bool IsStepHeadLine(std::string_view line) {
  const KeywordRow* row = KeywordOfLine(line, kEndsStepRole);
  return row != nullptr && (row->roles & kEndsSectionRole) == 0;
}

bool OpensDesignBlock(std::string_view line) { return KeywordOfLine(line, kDesignRole) != nullptr; }

}  // namespace kadon
