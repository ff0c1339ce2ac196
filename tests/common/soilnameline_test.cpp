// Which line of a soil table is a soil's name and which its values, the
// parse alone, over tables written from parts: every form of the line that
// stands where a soil's values stand (its row in every spelling, or the
// next soil's name line when the values are left for later, with nothing,
// a note or an empty line in their place) with every form of the lines
// after it (the next soil's name and row, and the soil after that in every
// form too). Each table's soils must be read as written: each soil's name line
// and its values line, or none. A few kinds of table cannot be told from
// another table of the same lines; the sweep names each such kind with the
// reading it takes. A table of a kind named must be read so, and any other
// table as written: a kind named too wide fails as a fault would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/modelparse.h"

namespace kadon {
namespace {

// A soil's name, as written after its number.
struct NameForm {
  const char* text;
  bool firstIsWord;  // its first word is no number and holds a letter
  int numbers;       // its later words that begin with a number
  bool wordLater;    // a word after its first holds a letter and begins with no number
  bool wordBetween;  // such a word stands after a later word that begins with a number and before another
};

const NameForm kNames[] = {
    {"모래", true, 0, false, false},
    {"dense sand", true, 0, true, false},
    {"2층 풍화토", true, 0, true, false},
    {"풍화토 N 30", true, 1, true, false},
    {"풍화토 (N 30/50)", true, 1, true, false},
    {"CL 2", true, 1, false, false},
    {"풍화암 N 50 10", true, 2, true, false},
    {"weathered rock N 50 10", true, 2, true, false},
    {"풍화암 N 50 10 20", true, 3, true, false},
    {"풍화토 4.0 ~ 15.0 m, N 30/30", true, 3, true, true},
    {"실트질 모래 N 10~20 (BH-1 2.0 - 6.0 m)", true, 3, true, true},
    {"연약 점토 (soft clay) 2.0 - 8.5 m, N 2", true, 3, true, true},
    {"풍화토 N 30 10 5 2", true, 4, true, false},
    // Three numbers and no word: a unit glued to a depth, signs between.
    {"풍화토 6.0 ~ 11.0m 30/30", true, 3, false, false},
    {"풍화토 6.0 11.0 30", true, 3, false, false},
    // A name that begins with a depth, a year or a sign.
    {"11.0 - 17.0 m 풍화토", false, 1, true, false},
    {"2019 매립토", false, 0, true, false},
    {"#2 풍화토", false, 0, true, false},
};

struct Units {
  const char* name;
  const char* unitLine;  // nullptr: none (metric)
  const char* sub;       // submerged unit weight
  const char* ks;        // subgrade reaction
  const char* unit;      // the unit of a weight, as written after it
  std::vector<const char*> weights;
};

const Units kUnits[] = {
    {"metric", nullptr, "1.0", "2000", "t/m3", {"2", "2.0", "1.8"}},
    {"SI", "UNIT S", "9", "20000", "kN/m3", {"18", "19.0", "17.5"}},
};

// A soil's values row: {w} the unit weight, {s} the submerged one, {k} the
// subgrade reaction, {u} the weight's unit.
struct RowForm {
  const char* pattern;
  bool wordSecond;   // its second field is a word: no number, with a letter
  bool letters;      // a field after its first holds a letter
  int numbers;       // its fields after the second that begin with a number
  bool glued;        // its first field is no number as a whole ("2t/m3")
  bool wordLater;    // a field after its second holds a letter and begins with no number
  bool wordBetween;  // such a field stands after one that begins with a number and before another
};

const RowForm kRows[] = {
    {"{w}  {s}  0  30  {k}  0  30  {k}", false, false, 6, false, false, false},
    {"{w}  {s}  0  30  {k}", false, false, 3, false, false, false},
    {"{w}  -  -  30  {k}", false, false, 2, false, false, false},
    {"{w}  -  0  30  {k}  -  -  -", false, false, 3, false, false, false},
    {"{w}  ?  ?  30  {k}", false, false, 2, false, false, false},
    {"{w}  /  *  30  {k}  ...", false, false, 2, false, false, false},
    {"{w}  n/a  0  30  {k}  0  30  {k}", true, true, 6, false, false, false},
    {"{w}  n/a  n/a  30  {k}", true, true, 2, false, true, false},
    {"{w}  n/a  n/a  30  {k}  0  30  {k}", true, true, 5, false, true, false},
    {"{w}  미정  0  30  {k}", true, true, 3, false, false, false},
    {"{w}  {s}  n/a  30  {k}  n/a  30  {k}", false, true, 4, false, true, true},
    // A word in a value's place between numbers, after a word second.
    {"{w}  n/a  0  n/a  {k}", true, true, 2, false, true, true},
    {"{w}  n/a  0  n/a  {k}  0  30  {k}", true, true, 5, false, true, true},
    {"{w}  {u}  {s}  0  28  {k}", true, true, 4, false, false, false},
    {"{w}{u}  {s}{u}  0kPa  28°  {k}{u}", false, true, 3, true, false, false},
    // Units glued to their numbers after a word second are no words.
    {"{w}  n/a  0kPa  30°  {k}kPa", true, true, 3, false, false, false},
    {"{w}  {s}  0  30  {k}  0  30  {k}   loose sand BH-1", false, true, 6, false, true, false},
    {"{w}  {s}  0", false, false, 1, false, false, false},
};

// How a soil's values are given: a row, or left for later with the lines
// `filler` in their place (nothing, a note, an empty line or both).
struct Values {
  const RowForm* row = nullptr;
  std::vector<const char*> filler;
  bool LeftForLater() const { return row == nullptr; }
};

const char* const kNote = "* values to follow after the lab tests";

std::vector<Values> ValueForms() {
  std::vector<Values> v;
  for (const RowForm& r : kRows) v.push_back({&r, {}});
  for (const std::vector<const char*>& filler :
       std::vector<std::vector<const char*>>{{kNote}, {}, {""}, {kNote, ""}, {"", kNote}}) {
    v.push_back({nullptr, filler});
  }
  return v;
}

struct Soil {
  int number;
  const NameForm* name;
  Values values;
};

// A table as written, and the lines each soil was written with.
struct Written {
  std::vector<std::string> lines;
  std::vector<int> nameAt;
  std::vector<int> valuesAt;  // -1: left for later
};

std::string Replaced(std::string text, const std::string& key, const std::string& by) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + by.size())) {
    text.replace(at, key.size(), by);
  }
  return text;
}

std::string RowText(const RowForm& r, const Units& u, const char* weight) {
  std::string t = Replaced(r.pattern, "{w}", weight);
  t = Replaced(t, "{s}", u.sub);
  t = Replaced(t, "{k}", u.ks);
  return Replaced(t, "{u}", u.unit);
}

// The soil number a unit weight would be, were its row a name line: its
// value when it is a whole number of 1 or more; else 0.
int WeightAsNumber(const char* weight) {
  const double v = std::strtod(weight, nullptr);
  return v >= 1 && v == std::floor(v) ? static_cast<int>(v) : 0;
}

// The table ends with an empty line before the next record, or with the
// next record's keyword line right after its last line.
Written Write(const Units& u, const char* weight, const std::vector<Soil>& soils, bool emptyLineAfter) {
  Written w;
  w.lines.push_back("PROJECT    지층 이름과 값 (soil names and values)");
  if (u.unitLine != nullptr) w.lines.emplace_back(u.unitLine);
  for (size_t i = 0; i < soils.size(); ++i) {
    const Soil& s = soils[i];
    w.nameAt.push_back(static_cast<int>(w.lines.size()));
    w.lines.push_back((i == 0 ? "SOIL   " : "       ") + std::to_string(s.number) + "   " + s.name->text);
    if (s.values.LeftForLater()) {
      w.valuesAt.push_back(-1);
      for (const char* line : s.values.filler) w.lines.emplace_back(line);
    } else {
      w.valuesAt.push_back(static_cast<int>(w.lines.size()));
      w.lines.push_back("           " + RowText(*s.values.row, u, weight));
    }
  }
  if (emptyLineAfter) w.lines.emplace_back("");
  w.lines.emplace_back("PROFILE   1   4   1   1");
  return w;
}

// A row that may be taken for a soil's name line: its weight a whole number
// written as one, a word in its second place.
bool RowMayBeName(const RowForm& r, const char* weight) {
  return !r.glued && r.wordSecond && WeightAsNumber(weight) > 0;
}
// A soil whose values row can only be values: its first field is no whole
// number, or no field after it holds a letter.
bool HasRowOfValuesOnly(const Soil& s, const char* weight) {
  const RowForm* r = s.values.row;
  return r != nullptr && (r->glued || WeightAsNumber(weight) == 0 || !r->letters);
}

// The kinds of table that read otherwise than written. Each has a twin
// written otherwise whose lines a reader cannot tell from its own by the
// line where a soil's values stand and the two table lines after it (two
// lines that may each be a soil's name, a row whose weight is a soil's
// number), and the parse takes the twin's reading. A kind is found where
// the values of soil `s` stand, before soils `t` and `u` when the table has
// them, and gives the reading taken there: the line read as the soil's
// values, or none (-1), the row then opening a soil of its own.
struct Reading {
  const char* kind = nullptr;
  int values = -1;
};

Reading AmbiguousReading(const Written& w, const char* weight, const std::vector<Soil>& soils, size_t at) {
  const Soil& s = soils[at];
  const Soil* t = at + 1 < soils.size() ? &soils[at + 1] : nullptr;
  const Soil* u = at + 2 < soils.size() ? &soils[at + 2] : nullptr;
  if (s.values.LeftForLater()) {
    if (t == nullptr) return {};
    const int name = w.nameAt[at + 1];
    const bool inOrder = t->number == s.number + 1;
    const int numbers = t->name->numbers;
    if (!t->name->firstIsWord) {
      return {"after a soil left for later, a name whose second field is no word: values", name};
    }
    if (numbers == 0) return {};
    const RowForm* r = t->values.row;
    if (r == nullptr) {
      if (!inOrder) {
        return {"soils out of order: after a soil left for later, a name with a word second holding numbers, its "
                "values left for later too: values",
                name};
      }
      if (u == nullptr) {
        if (numbers >= 3 && !t->name->wordBetween) {
          return {"soils in order: after a soil left for later, a name with a word second and three numbers or more "
                  "without a word between two of them, its values left for later too, as the table's last line: "
                  "values",
                  name};
        }
        return {};
      }
      if (numbers >= 3 && !t->name->wordLater && !(u->name->numbers > numbers && !HasRowOfValuesOnly(*u, weight))) {
        return {"soils in order: after a soil left for later, a name with a word second, three numbers or more and no "
                "word after its second field, its values left for later too, before the next soil's name holding no "
                "more numbers or followed by a row of values only: values",
                name};
      }
      return {};
    }
    if (HasRowOfValuesOnly(*t, weight)) return {};
    const bool weightIsItsNumber = WeightAsNumber(weight) == t->number;
    const bool rowHoldsMore = r->numbers > numbers;
    if (!inOrder && (!rowHoldsMore || (!weightIsItsNumber && r->wordSecond))) {
      return {"soils out of order: after a soil left for later, a name with a word second holding numbers before its "
              "own row, a whole number first with a letter after it, the row holding no more numbers after its "
              "second field than the name, or a word second and its weight another soil's number: values",
              name};
    }
    if (inOrder && !rowHoldsMore && (weightIsItsNumber || (numbers >= 3 && !t->name->wordLater))) {
      return {"soils in order: after a soil left for later, a name with a word second holding numbers before its own "
              "row, a whole number first with a letter after it and no more numbers after its second field than the "
              "name, the row's weight the soil's number or the name of three numbers or more and no word after its "
              "second field: the name is values",
              name};
    }
    return {};
  }
  const RowForm& r = *s.values.row;
  if (!RowMayBeName(r, weight)) return {};
  const int k = WeightAsNumber(weight);
  const bool nextInOrder = k == s.number + 1;
  if (t == nullptr) {
    if (nextInOrder && (r.numbers < 3 || r.wordBetween)) {
      return {"a row with a word second and fewer than three numbers after it or a word between two of them, its "
              "weight the next soil's number, as the table's last line: a name",
              -1};
    }
    return {};
  }
  if (nextInOrder && t->number != k && (r.numbers < 3 || r.wordLater)) {
    return {"a row with a word second and fewer than three numbers or a word after it, its weight the next soil's "
            "number, before another soil's name: a name",
            -1};
  }
  if ((nextInOrder || t->number == k || !t->name->firstIsWord) && t->name->numbers > r.numbers &&
      !HasRowOfValuesOnly(*t, weight)) {
    return {"a row with a word second, its weight the next soil's number or the number of the name after it (or that "
            "name no word second), before that name holding more numbers without a row of values only after it: a name",
            -1};
  }
  return {};
}

// Whether a table reads as written, or else as a kind named (counted in
// `kinds`); otherwise the table and its reading, for the failure.
struct Outcome {
  const char* kind = nullptr;
  std::string fault;
};

Outcome ReadingOf(const Units& u, const char* weight, const std::vector<Soil>& soils, bool emptyLineAfter) {
  const Written w = Write(u, weight, soils, emptyLineAfter);
  const ModelFileParse p = ParseModelLines(w.lines);
  std::vector<ParsedSoil> read;
  for (const ParsedRecord& r : p.Records) {
    if (r.Model() == ModelRecord::Soil) read = SoilsOfRecord(p, r);
  }
  // The first soil of a kind named, and the reading the kind takes there;
  // every soil before it is read as written.
  size_t at = 0;
  Reading taken;
  while (at < soils.size() && (taken = AmbiguousReading(w, weight, soils, at)).kind == nullptr) ++at;
  size_t k = 0;
  while (k < at && k < read.size() && read[k].Name == w.nameAt[k] && read[k].Values == w.valuesAt[k]) ++k;
  if (k == at) {
    if (at == soils.size() && read.size() == soils.size()) return {};
    if (at < soils.size() && at < read.size() && read[at].Name == w.nameAt[at] && read[at].Values == taken.values &&
        (taken.values >= 0 || (at + 1 < read.size() && read[at + 1].Name == w.valuesAt[at]))) {
      return {taken.kind, ""};
    }
  }
  std::ostringstream table;
  table << "soil " << k + 1 << " of\n";
  for (const std::string& l : w.lines) table << l << '\n';
  table << "read (name line:values line)";
  for (const ParsedSoil& r : read) table << ' ' << r.Name << ':' << r.Values;
  table << ", written";
  for (size_t j = 0; j < soils.size(); ++j) table << ' ' << w.nameAt[j] << ':' << w.valuesAt[j];
  if (taken.kind != nullptr) table << "\nkind of soil " << at + 1 << ": " << taken.kind;
  return {nullptr, table.str()};
}

// The soils of a sweep's tables: the first soil's name and each of its
// value forms, then the second soil in every name and every value form,
// then each list of soils after it.
struct Sweep {
  std::vector<Values> firsts;
  std::vector<std::vector<Soil>> follows;
  std::vector<bool> emptyLinesAfter;
};

// Every table of a sweep in one unit system and one weight, every
// numbering; the kinds named and the tables read otherwise than written
// and not named are told.
void RunSweep(const Units& u, const char* weight, const Sweep& sweep) {
  const std::vector<Values> values = ValueForms();
  const std::vector<std::vector<int>> numberings = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {17, 18, 19}};
  static const NameForm plain = {"모래", true, 0, false, false};
  std::map<std::string, int> kinds;  // kind: tables
  int tables = 0;
  int unnamed = 0;
  for (const std::vector<int>& numbers : numberings) {
    for (const Values& first : sweep.firsts) {
      for (const NameForm& name : kNames) {
        for (const Values& second : values) {
          for (const std::vector<Soil>& after : sweep.follows) {
            std::vector<Soil> soils = {{numbers[0], &plain, first}, {numbers[1], &name, second}};
            for (Soil s : after) {
              s.number = numbers[2];
              soils.push_back(s);
            }
            for (const bool emptyLineAfter : sweep.emptyLinesAfter) {
              ++tables;
              const Outcome o = ReadingOf(u, weight, soils, emptyLineAfter);
              if (o.kind != nullptr) ++kinds[o.kind];
              if (!o.fault.empty() && ++unnamed <= 20) ADD_FAILURE() << o.fault;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(unnamed, 0);
  std::printf("%s, weight %s: %d tables; read otherwise, of a kind named:\n", u.name, weight, tables);
  for (const auto& [kind, n] : kinds) std::printf("%6d  %s\n", n, kind.c_str());
}

// A sweep's share: one unit system and one weight.
class SoilNameLine : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
  const Units& Unit() const { return kUnits[std::get<0>(GetParam())]; }
  const char* Weight() const { return Unit().weights[static_cast<size_t>(std::get<1>(GetParam()))]; }
};

// Every form of the first soil's values before every form of the second
// soil, with a third soil after them in a few forms or none, the table
// ended by an empty line or by the next record right after it.
TEST_P(SoilNameLine, EveryTableWrittenFromPartsReadsAsWritten) {
  Sweep sweep;
  sweep.firsts = ValueForms();
  // The soil after the second: none, or one of these names with its row
  // or left for later (a note in place of its values).
  static const NameForm third[] = {{"풍화암", true, 0, false, false},
                                   {"풍화토 N 30 10", true, 2, true, false},
                                   {"풍화암 11.0 ~ 17.0 m, N 50/10", true, 3, true, true},
                                   {"풍화암 N 50 10 20 5", true, 4, true, false}};
  const Values plainRow = {&kRows[0], {}};
  const Values forLater = {nullptr, {kNote}};
  sweep.follows = {{}};
  for (const NameForm& name : third) {
    for (const Values& v : {plainRow, forLater}) sweep.follows.push_back({{0, &name, v}});
  }
  sweep.emptyLinesAfter = {true, false};
  RunSweep(Unit(), Weight(), sweep);
}

// The second and third soils in every form each, after a first soil whose
// values cannot be taken for a name (its plain row) or are left for later
// (a note or nothing in their place): every line after the second soil's
// takes every form too.
TEST_P(SoilNameLine, EverySecondSoilBeforeEveryThirdReadsAsWritten) {
  Sweep sweep;
  sweep.firsts = {{&kRows[0], {}}, {nullptr, {kNote}}, {nullptr, {}}};
  sweep.follows = {{}};
  for (const NameForm& name : kNames) {
    for (const Values& v : ValueForms()) sweep.follows.push_back({{0, &name, v}});
  }
  sweep.emptyLinesAfter = {false};
  RunSweep(Unit(), Weight(), sweep);
}

INSTANTIATE_TEST_SUITE_P(UnitsAndWeights, SoilNameLine,
                         ::testing::Combine(::testing::Range(0, 2), ::testing::Range(0, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return std::string(kUnits[std::get<0>(info.param)].name) + "_weight" +
                                  std::to_string(std::get<1>(info.param) + 1);
                         });

}  // namespace
}  // namespace kadon
