#include "main/model/stepreferences.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

using Fields = std::vector<std::string_view>;

// The word of a CONSTRUCTION or REMOVE line that names `table`.
LineWord KindWord(SupportTable table) {
  switch (table) {
    case SupportTable::Strut: return LineWord::Strut;
    case SupportTable::Anchor: return LineWord::Anchor;
    case SupportTable::Slab: return LineWord::Slab;
    default: return LineWord::Wall;
  }
}

std::string FieldOf(const Fields& f, size_t k) { return k < f.size() ? std::string(f[k]) : std::string(); }

// The runner reads at most six fields of a PROFILE CHANGE line.
constexpr size_t kProfileFields = 6;

// PROFILE [CHANGE] n [bottom] retained [excavation]: the field of the
// layer number, and those of the soils. Four numbers put the layer's
// bottom depth between n and the soils (by the runner's own rule); with
// three the excavation side's soil may be left out (it is then the
// retained side's). A word that is not CHANGE names nothing (the runner
// refuses the line).
void ProfileChangeFields(const std::string& line, int& layer, std::vector<int>& soils) {
  const Fields f = LineFields(line, kProfileFields);
  const LineWords words = WordsOfLine(line);
  layer = -1;
  soils.clear();
  if (words.Word == LineWord::Unknown) return;
  const int base = words.Values - 1;
  layer = base;
  soils = ProfileChangeHasDepth(line) ? std::vector<int>{base + 2, base + 3} : std::vector<int>{base + 1, base + 2};
  soils.erase(std::remove_if(soils.begin(), soils.end(),
                             [&](int k) { return static_cast<size_t>(k) >= f.size(); }),
              soils.end());
  if (static_cast<size_t>(layer) >= f.size()) layer = -1;
}

StepCommand CommandOf(const std::string& line) { return StepCommandOf(line); }


}  // namespace

std::vector<int> ReferencedFields(const std::string& line, SupportTable table) {
  const StepCommand command = CommandOf(line);
  using C = StepCommand;
  std::vector<int> fields;
  switch (table) {
    case SupportTable::Profile:
      if (command == C::ProfileChange) {
        int layer = -1;
        std::vector<int> soils;
        ProfileChangeFields(line, layer, soils);
        if (layer >= 0) fields.push_back(layer);
      } else if (command == C::Void) {
        fields.push_back(1);
      }
      break;
    case SupportTable::Soil:
      if (command == C::ProfileChange) {
        int layer = -1;
        ProfileChangeFields(line, layer, fields);
      } else if (command == C::Fill) {
        fields = {2, 4};
      }
      break;
    default:
      if (command == C::Construction || command == C::Remove) {
        if (WordsOfLine(line).Word == KindWord(table)) fields.push_back(2);
      } else if (command == C::Slip && table == SupportTable::Anchor) {
        fields.push_back(1);
      }
      break;
  }
  // Only a field that is there and names a row.
  fields.erase(std::remove_if(fields.begin(), fields.end(),
                              [&](int k) { return NumberInField(line, k, table) < 1; }),
               fields.end());
  return fields;
}

int NumberInField(const std::string& line, int field, SupportTable table) {
  if (field < 0) return 0;
  const Fields f = LineFields(line, static_cast<size_t>(field) + 1);
  if (static_cast<size_t>(field) >= f.size()) return 0;
  const double value = LeadingNumber(FieldOf(f, static_cast<size_t>(field)));
  // FILL's soils are cut to whole numbers; every other number is rounded.
  const double n = table == SupportTable::Soil && CommandOf(line) == StepCommand::Fill ? Int(value) : CInt(value);
  return n >= 1 ? static_cast<int>(n) : 0;
}

std::string WithNumberInField(const std::string& line, int field, int number) {
  if (field < 0) return line;
  const Fields f = LineFields(line, static_cast<size_t>(field) + 1);
  if (static_cast<size_t>(field) >= f.size()) return line;
  std::string out = line;
  const std::string_view at = f[static_cast<size_t>(field)];
  out.replace(static_cast<size_t>(at.data() - line.data()), at.size(), std::to_string(number));
  return out;
}

int ReferencedNumber(const std::string& line, SupportTable table) {
  const std::vector<int> fields = ReferencedFields(line, table);
  return fields.empty() ? 0 : NumberInField(line, fields.front(), table);
}

std::string WithReferencedNumber(const std::string& line, int number) {
  return WithNumberInField(line, 2, number);
}

void RowRenumbering::Add(int number, int after, int place) {
  numberBefore.push_back(number);
  numberAfter.push_back(after);
  placeAfter.push_back(place < 0 ? after : place);
}

RowRenumbering RowsLeftInTheirNumbersOrder(const std::vector<int>& numbers, const std::vector<bool>& deleted) {
  const size_t rows = numbers.empty() ? 0 : numbers.size() - 1;
  std::vector<size_t> left;
  for (size_t k = 1; k <= rows; ++k) {
    if (k >= deleted.size() || !deleted[k]) left.push_back(k);
  }
  std::stable_sort(left.begin(), left.end(), [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
  std::vector<int> after(rows + 1, 0);
  for (size_t i = 0; i < left.size(); ++i) after[left[i]] = static_cast<int>(i) + 1;
  RowRenumbering renumbering;
  for (size_t k = 1, place = 0; k <= rows; ++k) {
    const bool left = after[k] > 0;
    if (left) ++place;
    renumbering.Add(numbers[k], after[k], left ? static_cast<int>(place) : 0);
  }
  return renumbering;
}

int RowRenumbering::NewNumberOf(int old) const {
  // No line names a row 0 or below (a PROFILE row's 0 is a void).
  if (old < 1) return -1;
  for (size_t k = 1; k < numberBefore.size() && k < numberAfter.size(); ++k) {
    if (numberBefore[k] == old) return numberAfter[k];
  }
  return -1;
}

int RowRenumbering::NewPlaceOf(int place) const {
  if (place < 1 || place > RowsBefore() || static_cast<size_t>(place) >= placeAfter.size()) return -1;
  return placeAfter[static_cast<size_t>(place)];
}

std::vector<StepReference> ChangedStepReferences(SupportTable table, const RowRenumbering& rows) {
  std::vector<StepReference> found;
  auto newOf = [&](int old, int& now) {
    now = rows.NewNumberOf(old);
    return now >= 0 && now != old;
  };
  // The layers the soils seed are no rows of the file: they follow their
  // soils without a word (the page seeds them again).
  if (table == SupportTable::Soil && !ProfileIsTheSoilsSeed()) {
    const int rows = std::min<int>(RecordCounts.profiles, kProfileCapacity);
    for (int k = 1; k <= rows; ++k) {
      const ProfileRecord& p = ProfileData[static_cast<size_t>(k)];
      const int sides[2] = {p.retainedSoil, p.excavationSoil};
      for (int side = 0; side < 2; ++side) {
        int now = 0;
        if (!newOf(sides[side], now)) continue;
        StepReference r;
        r.profileRow = k;
        r.field = side;
        r.oldNumber = sides[side];
        r.newNumber = now;
        r.text = "PROFILE " + std::to_string(p.number) + " " + TrimBlanks(Str(p.bottomDepth)) + " " +
                 std::to_string(p.retainedSoil) + " " + std::to_string(p.excavationSoil);
        found.push_back(r);
      }
    }
  }
  auto walk = [&](const std::string& text, StepReference where) {
    for (int field : ReferencedFields(text, table)) {
      int now = 0;
      const int old = NumberInField(text, field, table);
      if (!newOf(old, now)) continue;
      StepReference r = where;
      r.field = field;
      r.oldNumber = old;
      r.newNumber = now;
      r.text = text;
      found.push_back(r);
    }
  };
  const int steps = std::min<int>(RecordCounts.steps, kStepCapacity);
  for (int s = 1; s <= steps; ++s) {
    const StepRecord& step = StepData[static_cast<size_t>(s)];
    for (int j = 1; j <= step.lineCount; ++j) {
      StepReference where;
      where.step = s;
      where.line = j;
      where.stepNumber = step.number;
      walk(step.CommandLine(j), where);
    }
  }
  int keptStep = 0;
  for (size_t i = 0; i < KeptStepLines.size(); ++i) {
    const std::string& text = KeptStepLines[i];
    const std::string trimmed = TrimBlanks(text, TrimEnds::Both, " \t");
    if (IsStepHeadLine(trimmed)) {
      const Fields f = LineFields(trimmed, 2);
      keptStep = CInt(LeadingNumber(FieldOf(f, 1)));
      continue;
    }
    StepReference where;
    where.kept = static_cast<int>(i);
    where.stepNumber = keptStep;
    walk(text, where);
  }
  if (table == SupportTable::Profile) {
    // The ANTAU line gives layer k the k-th value: a value follows its
    // layer as the step lines do. Only the layers the line carries.
    const int anchors = std::min<int>(RecordCounts.designAnchors, kDesignAnchorCapacity);
    const int layers = std::min<int>(rows.RowsBefore(), kFrictionLayers);
    for (int a = 1; a <= anchors; ++a) {
      const DesignAnchorRecord& anchor = DesignAnchor[static_cast<size_t>(a)];
      std::string line = "ANTAU";
      for (int k = 1; k <= layers; ++k) {
        line += "  " + std::to_string(k) + "  " + TrimBlanks(Str(anchor.friction[static_cast<size_t>(k)]));
      }
      for (int k = 1; k <= layers; ++k) {
        const int now = rows.NewPlaceOf(k);
        if (anchor.friction[static_cast<size_t>(k)] == 0 || now < 0 || now == k) continue;
        StepReference r;
        r.designAnchor = a;
        r.oldNumber = k;
        r.newNumber = now;
        r.text = line;
        found.push_back(r);
      }
    }
  }
  return found;
}

namespace {

bool RemovesLine(const StepReference& r) {
  return r.newNumber < 1 && r.profileRow == 0 && r.designAnchor == 0;
}

bool SameLine(const StepReference& a, const StepReference& b) {
  return a.step == b.step && a.line == b.line && a.kept == b.kept && a.profileRow == b.profileRow;
}

// The friction values of the listed design anchors moved to their layers'
// new places, all from the values as they were.
void MoveAnchorFriction(const std::vector<StepReference>& references) {
  std::map<int, std::array<float, kFrictionLayers + 1>> before;
  auto old = [&](int a) -> const std::array<float, kFrictionLayers + 1>& {
    return before.try_emplace(a, DesignAnchor[static_cast<size_t>(a)].friction).first->second;
  };
  auto valid = [](const StepReference& r, int number) {
    return r.designAnchor >= 1 && r.designAnchor <= kDesignAnchorCapacity && number >= 1 &&
           number <= kFrictionLayers;
  };
  for (const StepReference& r : references) {
    if (!valid(r, r.oldNumber)) continue;
    old(r.designAnchor);
    DesignAnchor[static_cast<size_t>(r.designAnchor)].friction[static_cast<size_t>(r.oldNumber)] = 0;
  }
  for (const StepReference& r : references) {
    if (!valid(r, r.oldNumber) || !valid(r, r.newNumber)) continue;
    DesignAnchor[static_cast<size_t>(r.designAnchor)].friction[static_cast<size_t>(r.newNumber)] =
        old(r.designAnchor)[static_cast<size_t>(r.oldNumber)];
  }
}

}  // namespace

void RenumberStepReferences(const std::vector<StepReference>& references) {
  MoveAnchorFriction(references);
  for (const StepReference& r : references) {
    if (r.newNumber < 1 || r.designAnchor > 0) continue;
    if (r.profileRow > 0) {
      ProfileRecord& p = ProfileData[static_cast<size_t>(r.profileRow)];
      (r.field == 0 ? p.retainedSoil : p.excavationSoil) = static_cast<int16_t>(r.newNumber);
    } else if (r.kept >= 0) {
      if (static_cast<size_t>(r.kept) < KeptStepLines.size()) {
        std::string& text = KeptStepLines[static_cast<size_t>(r.kept)];
        text = WithNumberInField(text, r.field, r.newNumber);
      }
    } else {
      StepRecord& step = StepData[static_cast<size_t>(r.step)];
      step.SetCommandLine(r.line, WithNumberInField(step.CommandLine(r.line), r.field, r.newNumber));
    }
  }
  // A line of a deleted support or layer would name whichever row took its
  // number: it goes. Soil numbers are never removed (the caller refuses).
  // From the last, so that earlier line numbers hold; each line once.
  std::vector<StepReference> gone;
  for (const StepReference& r : references) {
    if (!RemovesLine(r)) continue;
    if (std::none_of(gone.begin(), gone.end(), [&](const StepReference& g) { return SameLine(g, r); })) {
      gone.push_back(r);
    }
  }
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    if (it->kept >= 0) {
      if (static_cast<size_t>(it->kept) < KeptStepLines.size()) {
        KeptStepLines.erase(KeptStepLines.begin() + it->kept);
      }
      continue;
    }
    StepRecord& step = StepData[static_cast<size_t>(it->step)];
    if (it->line < 1 || it->line > step.lineCount ||
        static_cast<size_t>(it->line) >= step.commandLines.size()) {
      continue;
    }
    step.commandLines.erase(step.commandLines.begin() + it->line);
    --step.lineCount;
  }
}

bool NamesDeletedRow(const std::vector<StepReference>& references) {
  return std::any_of(references.begin(), references.end(),
                     [](const StepReference& r) { return r.newNumber < 1; });
}

}  // namespace kadon
