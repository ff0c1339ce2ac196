/*
 * Links the back analysis to an external optimizer library. SetDesignVariables averages a group's
 * layer and support parameters into the current step, picks which Ka values and support creeps
 * become design variables, and fills the optimizer's argument block. CallMinlo then passes that
 * block to the library entry, writes the returned X back into the tables and records it as the
 * previous point; it is called again until the search is marked finished. The trace functions
 * print the iteration history and the variable bounds. MinloLibrary loads the library the first
 * time it is needed and caches the entry for the whole process.
 */
#include "runner/back/minlobridge.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "common/numtext.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/engine/iterate.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

// RunCommand value that finishes the group's search even while the optimizer still reports a
// nonzero INFO.
constexpr int kRunCommandNextGroup = 2;

// Tables are 1-based with element 0 unused, so an index of 0, a negative index or one past the end
// gives null.
template <typename T>
const T* Entry(const std::vector<T>& table, int i) {
  return i >= 1 && i < static_cast<int>(table.size()) ? &table[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

// Writes into step Current() the mean over steps start..end of six layer fields for each of the
// Profiles+1 layers, and of Creep and Penalty for each support. Each term is divided by n before
// it is added, so steps 3..4 with Ka 0.3 and 0.4 give 0.15 + 0.2 = 0.35.
void AverageGroupValues(const BackCounts& counts, LayerParamTable& layers,
                        SupportParamTable& supports, int start, int end) {
  const int current = counts.Current();
  const float n = static_cast<float>(end - start + 1);
  // When end is below start, n is not positive and the tables are left untouched.
  if (!(n >= 1)) return;
  for (int L = 1; L <= counts.Profiles + 1; ++L) {
    for (float LayerParam::*field : {&LayerParam::KaOrg, &LayerParam::KaMax, &LayerParam::Ka,
                                     &LayerParam::KpOrg, &LayerParam::Kp, &LayerParam::Penalty}) {
      float sum = layers.At(start, L).*field / n;
      for (int s = start + 1; s <= end; ++s) sum = sum + layers.At(s, L).*field / n;
      layers.At(current, L).*field = sum;
    }
  }
  for (int i = 1; i <= counts.Supports(); ++i) {
    for (float SupportParam::*field : {&SupportParam::Creep, &SupportParam::Penalty}) {
      float sum = supports.At(start, i).*field / n;
      for (int s = start + 1; s <= end; ++s) sum = sum + supports.At(s, i).*field / n;
      supports.At(current, i).*field = sum;
    }
  }
}

// Every call overwrites the current step's averaged values and Live flags and the design-variable
// slots of args. `choice`, when given, receives the influence depth data and the candidate count
// even when the group is refused.
DesignOutcome SetDesignVariables(RunContext& ctx, LayerParamTable& layers,
                                 SupportParamTable& supports, const BackGroupTable& groups, int g,
                                 float creepBound, MinloArgs& args, DesignChoice* choice) {
  DesignChoice found;
  const BackCounts counts = BackCountsOf(ctx);
  const int current = counts.Current();
  // A group number outside 1..kBackGroupCapacity reads a default-constructed group.
  const BackGroup group = g >= 1 && g <= kBackGroupCapacity ? groups[static_cast<size_t>(g)]
                                                           : BackGroup{};
  const int start = static_cast<int>(group.Start);
  const int end = static_cast<int>(group.End);
  AverageGroupValues(counts, layers, supports, start, end);
  // Layer Live flags are cleared first, so only the depth test below can set them.
  for (int k = 1; k <= counts.Profiles + 1; ++k) layers.At(current, k).Live = 0;

  // The influence depth below the group's deepest excavation.
  const int nodes = std::min<int>(ctx.Counts.NodeCount, static_cast<int>(ctx.WallNodes.size()) - 1);
  // When no wall node reaches ExBot, the last node is used. `nodes` is capped because WallNodes is
  // 1-based and may be shorter than NodeCount.
  found.Node = nodes;
  for (int i = 1; i <= nodes; ++i) {
    if (ctx.WallNodes[static_cast<size_t>(i)].Depth >= group.ExBot) {
      found.Node = i;
      break;
    }
  }
  if (const ActiveSideNode* a = Entry(ctx.ActiveSideNodes, found.Node)) found.Ks = a->SpringInit;
  if (const WallSection* w = Entry(ctx.WallSections, 1)) {
    found.E = w->Modulus;
    found.I = w->Inertia;
  }
  // Beta is (Ks / (E I))^(1/4) and D = 3 / beta. For example, Ks / (E I) = 1/16 gives beta 0.5 and
  // D 6.
  found.Beta = std::pow(static_cast<double>(found.Ks) / (static_cast<double>(found.E) * found.I),
                        0.25);
  // A wall or soil without stiffness gives no beta: the least depth then.
  found.D = std::isfinite(found.Beta) && found.Beta > 0 ? static_cast<float>(3 / found.Beta) : 3;
  // D never falls below 3: beta 2 would give 1.5, which is raised to 3.
  if (found.D < 3) found.D = 3;

  // A layer becomes live when its top lies no deeper than ExBot + D in any step of the group. If
  // its bottom is also more than 3 above ExTop, the averaged Penalty is replaced by 4.
  const float reach = group.ExBot + found.D;
  for (int s = start; s <= end; ++s) {
    for (int k = 1; k <= counts.Profiles + 1; ++k) {
      const LayerParam& at = layers.At(s, k);
      if (at.dt > reach) continue;
      layers.At(current, k).Live = 1;
      if (at.db < group.ExTop - 3) layers.At(current, k).Penalty = 4;
    }
  }
  // Per support, Live is 2 if any step of the group has 2, otherwise 1 if any has 1, otherwise 0.
  // The second loop runs last, so 2 wins.
  for (int i = 1; i <= counts.Supports(); ++i) {
    float live = 0;
    for (int s = start; s <= end; ++s) {
      if (supports.At(s, i).Live == 1) live = 1;
    }
    for (int s = start; s <= end; ++s) {
      if (supports.At(s, i).Live == 2) live = 2;
    }
    supports.At(current, i).Live = live;
  }

  // Only Live == 1 counts as a candidate. Supports with Live 2 are kept live but never become
  // variables.
  int candidates = 0;
  for (int k = 1; k <= counts.Profiles + 1; ++k) candidates += layers.At(current, k).Live == 1;
  for (int i = 1; i <= counts.Supports(); ++i) candidates += supports.At(current, i).Live == 1;
  found.Candidates = candidates;
  if (choice != nullptr) *choice = found;

  if (candidates > kMaxDesignVariables) {
    const std::string text = "Back analysis group " + std::to_string(g) + ": " +
                             std::to_string(candidates) +
                             " design variables, at most 50 can be fitted; the group is not "
                             "fitted";
    ShowMessage(text);
    ReportMessage(ctx, 1, text);
    args.NDV = 0;
    return DesignOutcome::Refused;
  }

  // Variables are numbered from 1, layers first and then supports. Layer k gets code 1000 + 10k +
  // 1 (k = 3 gives 1031), bounded by 0.01 and KaMax. Support i gets 2000 + i, with X = 10 × creep
  // and bounds ±10 × creepBound.
  int v = 0;
  for (int k = 1; k <= counts.Profiles + 1; ++k) {
    const LayerParam& at = layers.At(current, k);
    if (at.Live != 1) continue;
    ++v;
    args.VariableCode[static_cast<size_t>(v)] = 1000 + 10 * k + 1;
    args.X[static_cast<size_t>(v)] = at.Ka;
    args.XL[static_cast<size_t>(v)] = 0.01f;
    args.XU[static_cast<size_t>(v)] = at.KaMax;
  }
  for (int i = 1; i <= counts.Supports(); ++i) {
    const SupportParam& at = supports.At(current, i);
    if (at.Live != 1) continue;
    ++v;
    args.VariableCode[static_cast<size_t>(v)] = 2000 + i;
    args.X[static_cast<size_t>(v)] = 10 * at.Creep;
    args.XL[static_cast<size_t>(v)] = -10 * creepBound;
    args.XU[static_cast<size_t>(v)] = 10 * creepBound;
  }
  // These fixed optimizer settings and work-array sizes are written on every call, which resets
  // any value left from an earlier group.
  args.NDV = v;
  args.METHOD = 2;
  args.IPRINT = 0;
  args.NCON = 0;
  args.MINMAX = -1;
  args.NRWK = 5000;
  args.NRIWK = 250;
  args.RPRM[3] = 0.01f;
  args.RPRM[4] = 0.001f;
  return DesignOutcome::Set;
}

// Inverse of SetDesignVariables' packing. Kp follows the new Ka as KaOrg·KpOrg / Ka, clamped to at
// most 5·KpOrg and then to at least 1. For example, KaOrg 0.3, KpOrg 3 and Ka 0.45 give Kp 2.
void VariablesToTables(const MinloArgs& args, const BackCounts& counts, LayerParamTable& layers,
                       SupportParamTable& supports) {
  const int current = counts.Current();
  // The count is capped at the size of the argument arrays.
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  for (int i = 1; i <= ndv; ++i) {
    const int32_t code = args.VariableCode[static_cast<size_t>(i)];
    const float x = args.X[static_cast<size_t>(i)];
    if (IsLayerCode(code)) {
      LayerParam& at = layers.At(current, LayerOfCode(code));
      at.Ka = x;
      float kp = at.KaOrg * at.KpOrg / x;
      if (kp > 5 * at.KpOrg) kp = 5 * at.KpOrg;
      if (kp < 1) kp = 1;
      at.Kp = kp;
    } else {
      supports.At(current, SupportOfCode(code)).Creep = x / 10;
    }
  }
}

void KeepPreviousX(MinloArgs& args) {
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  for (int i = 1; i <= ndv; ++i) args.PreviousX[static_cast<size_t>(i)] = args.X[static_cast<size_t>(i)];
}

namespace {

// The value a trace shows of a variable: the creep in mm, or 100 Ka.
float TraceValue(float x) { return x / 10.0f * 1000.0f; }

}  // namespace

// On the first call, writes two header rows: the variable kinds (Ka, or the support kind
// right-aligned in 10 columns) and their numbers. Every call then adds a row with the call count,
// the iteration, the objective and each X shown as 100·X. Ka 0.35 shows as 35, and a creep X of
// 0.02 (0.002 m) shows as 2 mm.
void TraceIterationHistory(TextWriter& trace, const MinloArgs& args, const BackCounts& counts,
                           int iteration, int calls, int on) {
  if (on < 1) return;
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  if (calls == 1) {
    std::string kinds = "icall Iter    Object ";
    std::string numbers = "   No   No   Function";
    for (int i = 1; i <= ndv; ++i) {
      const int32_t code = args.VariableCode[static_cast<size_t>(i)];
      int number = 0;
      if (IsLayerCode(code)) {
        kinds += "     Ka";
        number = LayerOfCode(code);
      } else {
        const int s = SupportOfCode(code);
        const std::string kind = SupportKind(counts, s);
        kinds += "   " + std::string(10 - kind.size(), ' ') + kind;
        number = SupportNumberInKind(counts, s);
      }
      numbers += FmtN(number, 7, 0) + "   ";
    }
    trace.WriteLine("");
    trace.WriteLine(kinds);
    trace.WriteLine(numbers);
  }
  std::string line = FmtN(calls, 5, 0) + FmtN(iteration, 5, 0) + FmtN(args.OBJ, 7, 3);
  for (int i = 1; i <= ndv; ++i) line += FmtN(TraceValue(args.X[static_cast<size_t>(i)]), 5, 4);
  trace.WriteLine(line);
}

// Writes the bounds table: a row for each Ka variable, then the support rows under their own
// heading only when at least one support variable exists.
void TraceDesignVariables(TextWriter& trace, const MinloArgs& args, const BackCounts& counts,
                          int iteration, int calls, int level) {
  if (level < 1) return;
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  trace.WriteLine("");
  trace.WriteLine("Iteration = " + FmtN(iteration, 5, 0) + "Tatal calls = " + FmtN(calls, 5, 0) +
                  "Function = " + FmtN(args.OBJ, 10, 4));
  trace.WriteLine("");
  trace.WriteLine("Design Variables");
  trace.WriteLine("Soil Data");
  trace.WriteLine("Prof   Type         XL           X          XU");
  bool creep = false;
  for (int i = 1; i <= ndv; ++i) {
    const int32_t code = args.VariableCode[static_cast<size_t>(i)];
    if (!IsLayerCode(code)) {
      creep = true;
      continue;
    }
    trace.WriteLine(FmtN(LayerOfCode(code), 3, 0) + "    " + "  Ka " +
                    FmtN(args.XL[static_cast<size_t>(i)], 8, 3) +
                    FmtN(args.X[static_cast<size_t>(i)], 8, 3) +
                    FmtN(args.XU[static_cast<size_t>(i)], 8, 3));
  }
  if (!creep) return;
  trace.WriteLine("");
  trace.WriteLine("Support Data (Creep mm)");
  trace.WriteLine("Support     No        XL          X           XU");
  for (int i = 1; i <= ndv; ++i) {
    const int32_t code = args.VariableCode[static_cast<size_t>(i)];
    if (IsLayerCode(code)) continue;
    const int s = SupportOfCode(code);
    std::string kind = SupportKind(counts, s);
    kind += std::string(8 - kind.size(), ' ');
    trace.WriteLine(kind + FmtN(SupportNumberInKind(counts, s), 5, 0) +
                    FmtN(TraceValue(args.XL[static_cast<size_t>(i)]), 8, 3) +
                    FmtN(TraceValue(args.X[static_cast<size_t>(i)]), 8, 3) +
                    FmtN(TraceValue(args.XU[static_cast<size_t>(i)]), 8, 3));
  }
}

// The library file is looked up in the program's own folder.
std::string MinloLibrary::Path() { return InProgramFolder("libminlo.so"); }

// An entry already bound to this object returns at once. Otherwise the process-wide map keyed by
// path is tried before the library is loaded.
bool MinloLibrary::Bind(std::string& error) {
  if (entry_ != nullptr) return true;
  const std::string path = Path();
  // A library once loaded stays for the rest of the process, so that a
  // process running one back analysis after another loads it once.
  static std::map<std::string, MinloEntry> loaded;
  if (const auto hit = loaded.find(path); hit != loaded.end()) {
    entry_ = hit->second;
    return true;
  }
  // RTLD_NOW resolves every symbol here, so a broken library fails at load rather than at the
  // call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = "Cannot load the optimizer library " + path + ": " + (reason ? reason : "unknown");
    return false;
  }
  // If the entry symbol is missing, the handle is closed and nothing is cached, so a later Bind
  // tries the load again.
  entry_ = reinterpret_cast<MinloEntry>(dlsym(handle, kMinloEntryName));
  if (entry_ == nullptr) {
    const char* reason = dlerror();
    error = "Cannot load the optimizer library " + path + ": " +
            (reason ? reason : "no entry MINLO");
    dlclose(handle);
    return false;
  }
  loaded.emplace(path, entry_);
  return true;
}

// Each call counts one call and replaces a non-finite objective with kObjectiveCap before the
// optimizer sees it. A failure to bind shows the reason, lists it and ends the program.
void CallMinlo(RunContext& ctx, MinloArgs& args, MinloLibrary& library, LayerParamTable& layers,
               SupportParamTable& supports, GroupSearch& search) {
  const BackCounts counts = BackCountsOf(ctx);
  ++search.Calls;
  if (!std::isfinite(args.OBJ)) args.OBJ = kObjectiveCap;
  TraceIterationHistory(ctx.Trace, args, counts, search.Iteration, search.Calls, 1);

  std::string error;
  if (!library.Bind(error)) {
    ShowMessage(error);
    ReportMessage(ctx, 2, error);
    EndProgramAtOnce(1);
  }
  // Every argument is passed by address, and each array starts at element 1 to match the tables'
  // 1-based layout.
  library.Entry()(&args.INFO, &args.METHOD, &args.IPRINT, &args.NDV, &args.NCON, &args.X[1],
                  &args.XL[1], &args.XU[1], &args.OBJ, &args.MINMAX, &args.G[1], &args.RPRM[1],
                  &args.IPRM[1], &args.WK[1], &args.NRWK, &args.IWK[1], &args.NRIWK);
  // The returned X goes into the tables straight away, so the current step holds the point the
  // optimizer asked for.
  VariablesToTables(args, counts, layers, supports);
  KeepPreviousX(args);

  // A positive IPRM[18] is mapped to an error text and sets search.Error. The call then continues
  // as usual.
  if (args.IPRM[18] > 0) {
    search.Error = 1;
    const int code = args.IPRM[18];
    const char* text = code == 1   ? "Error : Small dimension of WK and IWK"
                       : code == 2 ? "Error : XL(i)>XU(i)"
                       : code == 5 ? "Error : Vialated constraints has a zero gradient"
                                   : "Error : NCOLA is too small";
    ShowMessage(text);
  }
  // A positive IPRM[19] counts one more iteration.
  if (args.IPRM[19] > 0) ++search.Iteration;
  // While INFO is nonzero, the call returns with Finished unchanged, unless the next-group command
  // has been given.
  if (args.INFO != 0 && RunCommand() != kRunCommandNextGroup) return;
  TraceIterationHistory(ctx.Trace, args, counts, search.Iteration, search.Calls, 1);
  // The command is reset, so a next-group request ends only this group's search.
  RunCommand() = 0;
  search.Finished = true;
}

}  // namespace kadon
