/*
 * Fills the layer and support tables before a back analysis, marks where supports are built, and
 * prints the tables. Each routine writes through At(), so a step or row index outside the table
 * lands in a spare record instead of in the table. InitParamTables and InitLayerDefaults fill
 * every column 1..n + 1 from the model's layers and supports. ClampRecordedCoefficients sets the
 * current Ka and Kp back to the recorded values. MarkSupportInstallSteps reads the step section
 * through the shared input cursor, so it moves the RunContext's position.
 */
#include "runner/back/paramtables.h"

#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "runner/back/seekstep.h"
#include "runner/input/prepare.h"
#include "runner/state/runutil.h"

namespace kadon {

BackCounts BackCountsOf(const RunModel& model) {
  BackCounts c;
  c.Steps = model.Counts.StepCount;
  c.Profiles = model.Counts.ProfileCount;
  c.Struts = model.Counts.StrutCount;
  c.Anchors = model.Counts.AnchorCount;
  c.Slabs = model.Counts.SlabCount;
  return c;
}

namespace {

// Returns null for an index outside the vector. A layer or support without a record then keeps
// depth 0 instead of reading past the end.
template <typename T>
const T* Entry(const std::vector<T>& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(i)]
                                                       : nullptr;
}

// " 12 " or "-3 ": the print form of a number with its trailing blank.
std::string FreeNumber(int value) { return Str(value) + " "; }

}  // namespace

void InitParamTables(const RunModel& model, LayerParamTable& layers, SupportParamTable& supports) {
  const BackCounts counts = BackCountsOf(model);
  // last is n + 1, so the current column gets the same depths and penalties as every step column.
  const int last = counts.Current();
  for (int L = 1; L <= counts.Profiles; ++L) {
    const ProfileLayer* layer = Entry(model.ProfileLayers, L);
    for (int k = 1; k <= last; ++k) {
      // Only profile rows 1..P are filled here. The fill row P + 1 gets its range from
      // InitLayerDefaults.
      layers.At(k, L).dt = layer ? layer->Top : 0;
      layers.At(k, L).db = layer ? layer->Bottom : 0;
    }
  }
  for (int i = 1; i <= counts.Supports(); ++i) {
    float depth = 0;
    if (i <= counts.Struts) {
      if (const auto* s = Entry(model.StrutSupports, i)) depth = s->Depth;
    } else if (i <= counts.Struts + counts.Anchors) {
      if (const auto* a = Entry(model.AnchorSupports, i - counts.Struts)) depth = a->Depth;
    } else if (const auto* b = Entry(model.SlabSupports, i - counts.Struts - counts.Anchors)) {
      depth = b->Depth;
    }
    for (int k = 1; k <= last; ++k) {
      supports.At(k, i).Penalty = 10;
      supports.At(k, i).Depth = depth;
    }
  }
}

void InitLayerDefaults(const BackCounts& counts, LayerParamTable& layers) {
  const int last = counts.Current();
  for (int k = 1; k <= last; ++k) {
    for (int L = 1; L <= counts.Profiles + 1; ++L) {
      LayerParam& r = layers.At(k, L);
      r.KaOrg = 0.3f;
      r.KaMax = 0.5f;
      r.KpOrg = 3.0f;
      r.Penalty = 1;
    }
    // The fill row's top 100 lies below its bottom -100, so its depth range is empty.
    layers.At(k, counts.Profiles + 1).dt = 100;
    layers.At(k, counts.Profiles + 1).db = -100;
  }
}

void ClampRecordedCoefficients(const BackCounts& counts, LayerParamTable& layers) {
  const int last = counts.Current();
  for (int k = 1; k <= last; ++k) {
    for (int L = 1; L <= counts.Profiles + 1; ++L) {
      LayerParam& r = layers.At(k, L);
      // Only KaOrg below 0.05 and KpOrg above 20 are changed. Example: KaOrg 0.02 becomes 0.05,
      // and KpOrg 3 stays 3.
      if (r.KaOrg < 0.05f) r.KaOrg = 0.05f;
      if (r.KpOrg > 20) r.KpOrg = 20;
      // Ka and Kp restart from the clamped recorded values in every column, the current one
      // included.
      r.Ka = r.KaOrg;
      r.Kp = r.KpOrg;
    }
  }
}

void MarkSupportInstallSteps(RunContext& ctx, SupportParamTable& supports) {
  const BackCounts counts = BackCountsOf(ctx);
  SeekInputStep(ctx, 1);
  // step stays 0 until the first step head is read. A CONSTRUCT met before it writes At(0, …),
  // which goes into the spare record and is lost.
  int step = 0;
  const int lines = static_cast<int>(ctx.StepLines.size());
  for (;;) {
    InputLine = NormalisedStepLine(InputLine);
    SplitFields(4);
    const LineKind kind = KindOfStepLine(ctx);
    if (kind == LineKind::End) break;
    if (CommandOfStepLine(ctx) == StepCommand::Construction) {
      // This inner kind holds the construct's word (strut, anchor or slab) and hides the LineKind
      // above for the rest of this block.
      const LineWord kind = WordsOfLine(InputLine).Word;
      const int number = CInt(FieldSingle[3]);
      int support = 0;
      // Maps a number within its kind to the combined numbering. Example: with 3 struts, anchor 2
      // becomes support 5. A number out of range leaves support at 0, and nothing is marked.
      if (kind == LineWord::Strut && number >= 1 && number <= counts.Struts) {
        support = number;
      } else if (kind == LineWord::Anchor && number >= 1 && number <= counts.Anchors) {
        support = counts.Struts + number;
      } else if (kind == LineWord::Slab && number >= 1 && number <= counts.Slabs) {
        support = counts.Struts + counts.Anchors + number;
      }
      if (support > 0) supports.At(step, support).Live = 2;
    } else if (kind == LineKind::StepHead) {
      // The step number comes from the second field of the STEP line, so the marks that follow go
      // into that step's column.
      step = CInt(FieldSingle[2]);
    }
    // The closing END entry always ends the section; the cursor check only
    // guards a table without one.
    if (ctx.StepCursor >= lines) break;
    NextStepLine(ctx, InputLine, 0);
  }
}

// Any index outside the strut and anchor ranges, including 0 or a negative one, is reported as a
// slab.
const char* SupportKind(const BackCounts& counts, int i) {
  if (i >= 1 && i <= counts.Struts) return "Strut";
  if (i > counts.Struts && i <= counts.Struts + counts.Anchors) return "Anchor";
  return "Slab";
}

int SupportNumberInKind(const BackCounts& counts, int i) {
  if (i >= 1 && i <= counts.Struts) return i;
  if (i > counts.Struts && i <= counts.Struts + counts.Anchors) return i - counts.Struts;
  return i - counts.Struts - counts.Anchors;
}

void TraceParamTables(TextWriter& trace, const BackCounts& counts, const LayerParamTable& layers,
                      const SupportParamTable& supports, int first, int last, float objective,
                      int level) {
  if (level < 1) return;
  const int current = counts.Current();
  auto stepLine = [&](int k) {
    // The current column is labelled with the step `first`, which names the step whose
    // back-analysis values it holds.
    if (k == current) return "Step = Current Back Analysis Value in Step = " + FreeNumber(first);
    return "Step = " + FreeNumber(k);
  };
  trace.WriteLine("");
  trace.WriteLine("Ka and Kp of each stratum");
  trace.WriteLine("");
  trace.WriteLine("Soil   dt     db      Original  Design      Original   Design     Live  Penalty");
  trace.WriteLine(" No                     KaOrg     Ka          KpOrg       Kp                          ");
  for (int k = first; k <= last; ++k) {
    trace.WriteLine(stepLine(k));
    for (int L = 1; L <= counts.Profiles + 1; ++L) {
      const LayerParam& r = layers.At(k, L);
      trace.WriteLine(FmtN(L, 2, 0) + FmtN(r.dt, 5, 1) + FmtN(r.db, 5, 1) + FmtN(r.KaOrg, 10, 2) +
                      FmtN(r.Ka, 6, 2) + FmtN(r.KpOrg, 10, 2) + FmtN(r.Kp, 6, 2) +
                      FmtN(r.Live, 10, 0) + FmtN(r.Penalty, 5, 1));
    }
    trace.WriteLine("");
  }
  trace.WriteLine("Creep Dp and Penalty value of Supports");
  trace.WriteLine("Support  Depth  Creep     dP    Live Penelty");
  trace.WriteLine(" No          m     mm     ton");
  for (int k = first; k <= last; ++k) {
    trace.WriteLine(stepLine(k));
    for (int i = 1; i <= counts.Supports(); ++i) {
      const SupportParam& r = supports.At(k, i);
      // Creep is stored in m and printed times 1000, so the column reads in mm.
      trace.WriteLine(FmtN(i, 2, 0) + FmtN(r.Depth, 10, 1) + FmtN(1000 * r.Creep, 5, 1) +
                      FmtN(r.dP, 5, 2) + FmtN(r.Live, 7, 0) + FmtN(r.Penalty, 5, 1) + "      " +
                      SupportKind(counts, i));
    }
    trace.WriteLine("");
  }
  trace.WriteLine("Object Function = " + FmtN(objective, 7, 3));
}

}  // namespace kadon
