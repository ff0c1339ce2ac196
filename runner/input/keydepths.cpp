#include "runner/input/keydepths.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

bool SameSingle(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

class FirstPass {
public:
  explicit FirstPass(RunContext& ctx) : ctx_(ctx), p_(ctx.InputParse), d_(ctx.Depths), n_(ctx.Counts) {}

  // False when a list overflowed (the run is then refused by the caller).
  // The records are the parse's: a model record written inside a step, a
  // design block and the text after the end line add nothing.
  bool Run() {
    for (size_t i = 0; i < p_.Lines.size() && overflow_.empty(); ++i) CheckNumbers(static_cast<int>(i));
    using M = ModelRecord;
    for (const ParsedRecord& r : p_.Records) {
      if (!overflow_.empty()) break;
      if (r.Told) continue;
      Line(r.First);
      if (r.InStep()) {
        const StepCommand c = r.Command();
        if (c == StepCommand::Excavation) {
          Excavation();
        } else if (c == StepCommand::Fill) {
          Fill();
        } else if (c == StepCommand::EarthPressure) {
          EarthScan(r);
        }
        continue;
      }
      switch (r.Model()) {
        case M::Soil: SoilScan(r); break;
        case M::Profile: ProfileScan(r); break;
        case M::VWall:
          AddKeyAndOutput(0);
          AddKeyAndOutput(0.5);
          SectionScan(r);
          break;
        case M::Strut:
        case M::Anchor:
        case M::Slab:
        case M::InnerWall: SupportScan(r); break;
        case M::EarthTable: EarthScan(r); break;
        case M::Point: Points(r.First); break;
        case M::Division:
          SplitFields(2);
          ctx_.DivisionInterval = RoundTenth(FieldSingle[2]);
          break;
        case M::Excavation: Excavation(); break;
        case M::Fill: Fill(); break;
        default: break;
      }
    }
    return overflow_.empty();
  }

  // Nodes below the deepest excavation, every 0.5 m, at most ten.
  void PointsBelowExcavation() {
    for (int i = 1; i <= 10; ++i) {
      const double p = d_.DeepestExcavation + 0.5 * i;
      if (p >= d_.WallBottom) break;
      AddKeyAndOutput(p);
    }
  }

  // The midpoint between neighbouring supports gets a node unless a key
  // depth lies within 0.3 m of it, and an output point unless one does.
  void SupportMidpoints() {
    SortDepths(d_.SupportDepths, d_.SupportDepthCount);
    for (int j = 1; j < d_.SupportDepthCount; ++j) {
      const double m = std::floor(10 * ((d_.SupportDepths[j] + d_.SupportDepths[j + 1]) / 2) + 0.5) / 10;
      if (!AnyWithin(d_.KeyDepths, d_.KeyDepthCount, m)) {
        AddKeyAndOutput(m);
      } else if (!AnyWithin(d_.OutputPoints, d_.OutputPointCount, m)) {
        Add(d_.OutputPoints, d_.OutputPointCount, m, "OUTPUT POINTS");
      }
    }
  }

  // Which depths of the POINT MINUS lines remove nothing: no key depth and
  // no output point (when the output points are cancelled at all) lies
  // there. The node the division alone places there stays.
  void NoteIdleRemovals() {
    const auto anyAt = [](const std::vector<double>& list, int count, double depth) {
      for (int i = 1; i <= count; ++i) {
        if (list[static_cast<size_t>(i)] > 0 && SameSingle(list[static_cast<size_t>(i)], depth)) return true;
      }
      return false;
    };
    for (const auto& [line, depth] : removals_) {
      DepthLists::PointRemovals& r = d_.Removals[line];
      ++r.Given;
      const bool key = anyAt(d_.KeyDepths, d_.KeyDepthCount, depth);
      const bool output = !d_.AllPoints && anyAt(d_.OutputPoints, d_.OutputPointCount, depth);
      if (!key && !output) r.Idle.push_back(depth);
    }
  }

  const std::string& Overflow() const { return overflow_; }

private:
  // The entries one record added to the lists.
  struct RecordDepths {
    int firstKey = 0, lastKey = -1;
    int firstOutput = 0, lastOutput = -1;
    int support = 0;  // its entry in SupportDepths; 0 when it adds none
  };

  // Line i of the file, normalised, in InputLine.
  void Line(int i) { InputLine = p_.Lines[static_cast<size_t>(i)].Text; }

  // Every value of the model and of the steps is held in single precision:
  // a number beyond its range would be cut to its largest value and carry
  // on as if given. This first pass sees every line a pass reads, so it
  // refuses such a number, naming the line. Free text is passed over: the
  // project title, the step lines (their number is renumbered anyway) with
  // their names, the soil names; so is every line no pass reads.
  void CheckNumbers(int i) {
    const ParsedLine& line = p_.Lines[static_cast<size_t>(i)];
    int last = kMaxFields;
    switch (line.Kind) {
      case LineKind::Record:
      case LineKind::RecordRow: {
        const ParsedRecord& r = p_.Records[static_cast<size_t>(line.Record)];
        if (r.Model() == ModelRecord::Project) return;
        // A soil's name lines: its number, then the name.
        if (line.SoilName) last = i == r.First ? 2 : 1;
        break;
      }
      case LineKind::Command:
      case LineKind::CommandRow: break;
      default: return;
    }
    InputLine = line.Text;
    SplitFields(last);
    for (int k = 1; k <= last && !FieldText[static_cast<size_t>(k)].empty(); ++k) {
      if (std::fabs(FieldDouble[static_cast<size_t>(k)]) > std::numeric_limits<float>::max()) {
        overflow_ = "INPUT DATA : LINE " + std::to_string(i + 1) + ", THE NUMBER " +
                    TextForMessage(FieldText[static_cast<size_t>(k)]) +
                    " LIES BEYOND THE RANGE OF A SINGLE-PRECISION VALUE (3.4E+38)";
        return;
      }
    }
  }

  void Excavation() {
    SplitFields(2);
    // The excavation reader makes a depth positive (EXCAVATION -2 is dug
    // to 2 m); here too, or -2 would remove the nodes at 2 m as a POINT
    // MINUS does.
    const double d = std::fabs(RoundTenth(FieldSingle[2]));
    d_.DeepestExcavation = std::max(d_.DeepestExcavation, d);
    AddLevel(d);
  }

  void Fill() {
    SplitFields(5);
    const float wallSideSoil = FieldSingle[3];
    const float excavationSideSoil = FieldSingle[5];
    // Fill tops are made positive by the fill reader as well.
    const double wallSideTop = std::fabs(RoundTenth(FieldSingle[2]));
    const double excavationSideTop = std::fabs(RoundTenth(FieldSingle[4]));
    if (wallSideSoil != 0) AddLevel(wallSideTop);
    if (excavationSideSoil != 0) AddLevel(excavationSideTop);
  }

  void Add(std::vector<double>& list, int& count, double value, const char* what) {
    if (count >= DepthLists::kCapacity) {
      if (overflow_.empty()) {
        overflow_ = std::string("NODE DATA : MORE THAN 1000 ") + what +
                    " ARE NEEDED; THE MODEL CANNOT BE DIVIDED";
      }
      return;
    }
    list[static_cast<size_t>(++count)] = value;
  }
  void AddKey(double v) { Add(d_.KeyDepths, d_.KeyDepthCount, v, "KEY DEPTHS"); }
  void AddKeyAndOutput(double v) {
    AddKey(v);
    Add(d_.OutputPoints, d_.OutputPointCount, v, "OUTPUT POINTS");
  }
  // An excavation or fill level: a node at it and 0.2 m above, 0.2 and
  // 0.4 m below; an output point at it.
  void AddLevel(double d) {
    AddKeyAndOutput(d);
    AddKey(d - 0.2);
    AddKey(d + 0.2);
    AddKey(d + 0.4);
  }

  static bool AnyWithin(const std::vector<double>& list, int count, double m) {
    for (int i = 1; i <= count; ++i) {
      if (std::fabs(list[static_cast<size_t>(i)] - m) < 0.3) return true;
    }
    return false;
  }

  void Points(int line) {
    const LineWords words = WordsOfLine(InputLine);
    // A POINT line without PLUS or MINUS names no list: the model reader
    // tells it, and it adds no depth.
    if (words.Word != LineWord::Plus && words.Word != LineWord::Minus) return;
    SplitFields(kPointLastField);
    if (FieldText[kPointFirstField] == "ALL") d_.AllPoints = true;
    const bool minus = words.Word == LineWord::Minus;
    for (int i = kPointFirstField; i <= kPointLastField; ++i) {
      double d = RoundTenth(FieldSingle[i]);
      if (minus) d = -d;
      if (d == 0) continue;
      AddKeyAndOutput(d);
      if (d < 0) removals_.push_back({line, -d});
    }
  }

  // Each scan reads the lines of its record: the keyword line (fields
  // shifted by one) and the rows the parse gave it.
  void SoilScan(const ParsedRecord& r) {
    // Two lines a soil: its number and name, then its properties.
    for (const ParsedSoil& soil : SoilsOfRecord(p_, r)) {
      if (!overflow_.empty()) break;
      Line(soil.Name);
      SplitFields(2);
      const int n = CInt(FieldSingle[soil.Name == r.First ? 2 : 1]);
      n_.SoilCount = std::max<int>(n_.SoilCount, n);
      if (soil.Values < 0) continue;  // a soil line without its property line
      Line(soil.Values);
      SplitFields(6);
      if (FieldSingle[5] < 91) {  // layer form
        RecordDepths& added = StartRecord(ModelRecord::Soil, n);
        AddKeyAndOutput(RoundTenth(FieldSingle[1]));
        EndRecord(added);
      }
    }
  }

  void ProfileScan(const ParsedRecord& r) {
    for (int k = 0; k < r.Count && overflow_.empty(); ++k) {
      Line(r.First + k);
      const int f = k == 0 ? 2 : 1;
      SplitFields(f + 1);
      const int n = CInt(FieldSingle[f]);
      n_.ProfileCount = std::max<int>(n_.ProfileCount, n);
      RecordDepths& added = StartRecord(ModelRecord::Profile, n);
      AddKeyAndOutput(RoundTenth(FieldSingle[f + 1]));
      EndRecord(added);
    }
  }

  void SectionScan(const ParsedRecord& r) {
    for (int k = 0; k < r.Count && overflow_.empty(); ++k) {
      Line(r.First + k);
      const int f = k == 0 ? 2 : 1;
      SplitFields(f + 1);
      const int n = CInt(FieldSingle[f]);
      n_.SectionCount = std::max<int>(n_.SectionCount, n);
      const double depth = RoundTenth(FieldSingle[f + 1]);
      // The wall reaches down to its deepest section: of a section given
      // twice, the later one.
      sectionDepths_[n] = depth;
      d_.WallBottom = 0;
      for (const auto& [number, bottom] : sectionDepths_) d_.WallBottom = std::max(d_.WallBottom, bottom);
      RecordDepths& added = StartRecord(ModelRecord::VWall, n);
      AddKeyAndOutput(depth);
      EndRecord(added);
    }
  }

  void SupportScan(const ParsedRecord& r) {
    const ModelRecord m = r.Model();
    int& count = m == ModelRecord::Strut    ? n_.StrutCount
                 : m == ModelRecord::Anchor ? n_.AnchorCount
                 : m == ModelRecord::Slab   ? n_.SlabCount
                                            : n_.InnerWallCount;
    for (int k = 0; k < r.Count && overflow_.empty(); ++k) {
      Line(r.First + k);
      const int f = k == 0 ? 2 : 1;
      SplitFields(4);
      const int n = CInt(FieldSingle[f]);
      count = std::max<int>(count, n);
      RecordDepths& added = StartRecord(m, n);
      if (m == ModelRecord::InnerWall) {
        const double top = RoundTenth(FieldSingle[f + 1]);
        const double bottom = RoundTenth(FieldSingle[f + 2]);
        AddKeyAndOutput(top);
        AddKeyAndOutput(bottom);
      } else {
        const double d = RoundTenth(FieldSingle[f + 1]);
        AddKeyAndOutput(d);
        AddKey(d + 0.2);
        Add(d_.SupportDepths, d_.SupportDepthCount, d, "SUPPORT DEPTHS");
        added.support = d_.SupportDepthCount;
      }
      EndRecord(added);
    }
  }

  // A record number given again replaces the earlier record (the model
  // reader keeps the later one): the earlier one's depths go with it. The
  // entries the record adds from here on are noted, up to EndRecord.
  RecordDepths& StartRecord(ModelRecord key, int n) {
    // A line without a record number replaces nothing.
    if (n < 1) {
      unnumbered_ = RecordDepths{};
      return unnumbered_;
    }
    ForgetRecord(key, n);
    RecordDepths& added = records_[{key, n}];
    added.firstKey = d_.KeyDepthCount + 1;
    added.firstOutput = d_.OutputPointCount + 1;
    return added;
  }
  void EndRecord(RecordDepths& added) {
    added.lastKey = d_.KeyDepthCount;
    added.lastOutput = d_.OutputPointCount;
  }

  // Takes back the depths that record n of a table added: its key
  // depths and output points become 0, which mark nothing, and its support
  // depth leaves the list of supports.
  void ForgetRecord(ModelRecord key, int n) {
    const auto it = records_.find({key, n});
    if (it == records_.end()) return;
    const RecordDepths r = it->second;
    records_.erase(it);
    for (int i = r.firstKey; i <= r.lastKey; ++i) d_.KeyDepths[static_cast<size_t>(i)] = 0;
    for (int i = r.firstOutput; i <= r.lastOutput; ++i) d_.OutputPoints[static_cast<size_t>(i)] = 0;
    if (r.support < 1) return;
    for (int i = r.support; i < d_.SupportDepthCount; ++i) {
      d_.SupportDepths[static_cast<size_t>(i)] = d_.SupportDepths[static_cast<size_t>(i + 1)];
    }
    --d_.SupportDepthCount;
    for (auto& [record, depths] : records_) {
      if (depths.support > r.support) --depths.support;
    }
  }

  // Pairs of depth and pressure; a word or two before them (EARTH
  // PRESSURE) on the keyword line; the rows the parse gave the table. Each
  // line's pairs begin where the table's reader takes them.
  void EarthScan(const ParsedRecord& r) {
    int pairs = 0;
    for (int k = 0; k < r.Count; ++k) {
      Line(r.First + k);
      SplitFields(20);
      const int start = EarthPairField(InputLine);
      for (int i = start; i <= 19; i += 2) {
        if (FieldSingle[i] > 0 && FieldSingle[i + 1] > 0) {
          AddKey(FieldSingle[i]);
          ++pairs;
        }
      }
    }
    n_.EarthPointCount = std::max(n_.EarthPointCount, pairs + 1);
  }

  RunContext& ctx_;
  const ModelFileParse& p_;
  std::map<std::pair<ModelRecord, int>, RecordDepths> records_;
  std::map<int, double> sectionDepths_;  // the depth of each wall section by number
  RecordDepths unnumbered_;
  std::vector<std::pair<int, double>> removals_;  // (line, depth) of each POINT MINUS depth
  DepthLists& d_;
  ModelCounts& n_;
  std::string overflow_;
};

}  // namespace

void SortDepths(std::vector<double>& list, int count) {
  for (int i = 2; i <= count; ++i) {
    const double v = list[static_cast<size_t>(i)];
    int j = i - 1;
    while (j >= 1 && list[static_cast<size_t>(j)] > v) {
      list[static_cast<size_t>(j + 1)] = list[static_cast<size_t>(j)];
      --j;
    }
    list[static_cast<size_t>(j + 1)] = v;
  }
}

bool CollectKeyDepths(RunContext& ctx) {
  DepthLists& d = ctx.Depths;
  d = DepthLists{};
  d.KeyDepths.assign(DepthLists::kCapacity + 1, 0.0);
  d.SupportDepths.assign(DepthLists::kCapacity + 1, 0.0);
  d.OutputPoints.assign(DepthLists::kCapacity + 1, 0.0);
  ctx.UnitSystem.assign(1, ctx.InputParse.UnitSystem);

  FirstPass pass(ctx);
  bool ok = pass.Run();
  if (ok) pass.PointsBelowExcavation();
  if (ok && pass.Overflow().empty()) pass.SupportMidpoints();
  if (ok && pass.Overflow().empty()) pass.NoteIdleRemovals();
  if (!pass.Overflow().empty()) return RefuseRun(ctx, pass.Overflow());
  if (!(ctx.DivisionInterval > 0)) {
    return RefuseRun(ctx, "DIVISION DATA : THE DIVISION INTERVAL MUST BE AT LEAST 0.05 M");
  }
  if (!ReopenInput(ctx)) return RefuseRun(ctx, "INPUT FILE : CANNOT OPEN " + ctx.InputFilePath + SystemReason(errno));

  SortDepths(d.KeyDepths, d.KeyDepthCount);
  SortDepths(d.OutputPoints, d.OutputPointCount);

  // The key depths, filtered, become the input of the node list: the top of
  // the wall first; a negative depth (POINT MINUS) removes every later equal
  // positive one; of depths within 1 mm only the last is kept.
  std::vector<double>& keys = d.KeyDepths;
  std::vector<double> filtered = {0.0, 0.0};  // entry 0 unused; entry 1 the top
  for (int j = 1; j <= d.KeyDepthCount; ++j) {
    const double k = keys[static_cast<size_t>(j)];
    if (k < 0) {
      for (int i = j + 1; i <= d.KeyDepthCount; ++i) {
        if (SameSingle(keys[static_cast<size_t>(i)], -k)) keys[static_cast<size_t>(i)] = 0;
      }
    } else if (k > 0) {
      const double next = j < d.KeyDepthCount ? keys[static_cast<size_t>(j + 1)] : 0.0;
      if (std::fabs(k - next) > 0.001) filtered.push_back(k);
    }
  }
  d.SupportDepths = std::move(filtered);
  d.SupportDepthCount = static_cast<int>(d.SupportDepths.size()) - 1;
  ctx.Counts.NodeCount = d.SupportDepthCount;

  // Removed output points cancel the equal later ones, unless every node is
  // an output point anyway.
  if (!d.AllPoints) {
    std::vector<double>& out = d.OutputPoints;
    for (int j = 1; j <= d.OutputPointCount; ++j) {
      const double o = out[static_cast<size_t>(j)];
      if (o >= 0) continue;
      for (int i = j + 1; i <= d.OutputPointCount; ++i) {
        if (SameSingle(out[static_cast<size_t>(i)], -o)) out[static_cast<size_t>(i)] = 0;
      }
      out[static_cast<size_t>(j)] = 0;
    }
  }
  return true;
}

bool BuildNodeList(RunContext& ctx) {
  DepthLists& d = ctx.Depths;
  const std::vector<double>& f = d.SupportDepths;
  const double interval = ctx.DivisionInterval;
  std::vector<double> nodes = {0.0};  // entry 0 unused
  auto place = [&](double depth) {
    nodes.push_back(depth);
    return static_cast<int>(nodes.size()) - 1 <= kMaxNodes;
  };
  const char* tooMany =
      "NODE DATA : MORE THAN 999 NODES ARE NEEDED; USE A LARGER DIVISION INTERVAL OR A SHORTER WALL";
  double c = d.SupportDepthCount >= 1 ? f[1] : 0.0;
  place(c);
  for (int i = 2; i <= d.SupportDepthCount; ++i) {
    const double fi = f[static_cast<size_t>(i)];
    if (fi > d.WallBottom) break;
    // Between two key depths the nodes follow at the interval from the
    // upper one, each cut to the centimetre; the last gap stays below
    // 1.5 intervals.
    while (fi - c > 1.4999999 * interval) {
      c = c + interval;
      c = std::floor(100 * (c + 0.0001)) / 100;
      if (!place(c)) return RefuseRun(ctx, tooMany);
    }
    c = fi;
    if (!place(c)) return RefuseRun(ctx, tooMany);
  }
  ctx.Counts.NodeCount = static_cast<int>(nodes.size()) - 1;
  if (ctx.Counts.NodeCount < 2) {
    return RefuseRun(ctx, "NODE DATA : THE WALL HAS FEWER THAN 2 NODES; CHECK THE VWALL DATA");
  }
  d.KeyDepths = std::move(nodes);
  d.KeyDepthCount = ctx.Counts.NodeCount;
  return true;
}

void SetNodeDepths(RunContext& ctx) {
  for (int i = 1; i <= ctx.Counts.NodeCount && i < static_cast<int>(ctx.WallNodes.size()); ++i) {
    ctx.WallNodes[static_cast<size_t>(i)].Depth =
        static_cast<float>(ctx.Depths.KeyDepths[static_cast<size_t>(i)]);
  }
}

}  // namespace kadon
