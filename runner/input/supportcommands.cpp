#include "runner/input/supportcommands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

bool Listed(const RunContext& ctx) { return ctx.OutputOption >= 1; }

// The first node whose depth is not less than `depth`; 0 when none is.
int FirstNodeAtOrBelow(const RunContext& ctx, float depth) {
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    if (!(ctx.WallNodes[static_cast<size_t>(i)].Depth < depth)) return i;
  }
  return 0;
}

// A record number as written: rounded half to even. The warning mark is set
// when the written number lies outside 0..count or the rounded one names no
// record; a record never read from the model (no node) names none either.
struct RecordNumber {
  int n = 0;
  bool valid = false;
  bool mark = false;
};
RecordNumber Number(float written, int count) {
  RecordNumber r;
  r.n = CInt(written);
  r.valid = r.n >= 1 && r.n <= count;
  r.mark = written < 0 || written > count || !r.valid;
  return r;
}

void ConstructStrut(RunContext& ctx, int n) {
  StrutSupport& s = ctx.StrutSupports[static_cast<size_t>(n)];
  const WallNode& node = ctx.WallNodes[static_cast<size_t>(s.Node)];
  s.State = 1;
  // A pre-load without an installation displacement: the run loop's
  // initial-strut-load pass finds the displacement it causes.
  if (s.Pini != 0 && s.Dini == 0) {
    s.State = 2;
    ctx.InitialStrutLoadFlag = 1;
  }
  if (s.Dini == 0) s.Dini = node.Disp;
  if (s.Length == 0) s.Length = 10;
  if (s.Space == 0) s.Space = 1;
  s.Pdisp = s.Spring * s.Dini;
  s.Ptotal = (1 - s.Loss) * s.Pini + s.Pdisp;
  if (!Listed(ctx)) return;
  const std::string u = ForceUnitLabel(ctx);
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> STRUT DATA <<");
  out.WriteLine("                                               *1      *2  ");
  out.WriteLine("Strut  Depth     Area  Length  Space   Pini   Dini    Pdisp   Ptotal  Spring");
  out.WriteLine("  No    (m)      (m2)    (m)    (m)  " + u + "/m)   (mm)   " + u + "/m)  " + u + "/m2)  " +
                u + "/m)");
  out.WriteLine("");
  const float preload = s.Space * s.Pini;
  const float diniMm = 1000 * s.Dini;
  const float pdisp = s.Space * s.Pdisp;
  out.WriteLine(F(n, 4, 0) + F(s.Depth, 4, 2) + F(s.Area, 4, 6) + F(s.Length, 4, 1) + F(s.Space, 5, 1) +
                F(preload, 6, 1) + F(diniMm, 5, 1) + F(pdisp, 7, 1) + F(s.Ptotal, 6, 2) + F(s.Spring, 8, 0));
  const float area = s.Area / s.Space;
  out.WriteLine("            (" + F(area, 2, 6) + "              " + F(s.Pini, 5, 1) + F(s.Pdisp, 14, 1));
  out.WriteLine("");
  out.WriteLine("Note 1) Dini is ininitial displacement of strut location in last step");
  out.WriteLine("     2) Pdisp is equivalent initial displacement load and calculated");
  out.WriteLine("        as Pdisp=Dini * A * E / L");
  out.WriteLine("     3) Ptotal is sum of Pini and Pdisp as Ptotal = Pini + Pdisp");
  out.WriteLine("        and will be loaded as initial load ");
  out.WriteLine("");
}

void ConstructAnchor(RunContext& ctx, int n) {
  AnchorSupport& a = ctx.AnchorSupports[static_cast<size_t>(n)];
  const WallNode& node = ctx.WallNodes[static_cast<size_t>(a.Node)];
  a.State = 1;
  if (a.Dini == 0) a.Dini = node.Disp;
  const double c = std::cos(a.Angle * 3.141592654 / 180);
  if (a.Length == 0) a.Length = 10;
  if (a.Space == 0) a.Space = 1;
  a.Pdisp = a.Spring * a.Dini;
  a.Ptotal = (1 - a.Loss) * a.Pini + a.Pdisp;
  if (!Listed(ctx)) return;
  const std::string u = ForceUnitLabel(ctx);
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> ANCHOR DATA <<");
  out.WriteLine("                                                            *1       *2  ");
  out.WriteLine("Anchor  Depth      Area    Angle   Length  Space    Pini   Dini    Pdisp  Spring");
  out.WriteLine("  No     (m)       (m2)    (deg)      (m)    (m)  " + u + "/m)   (mm)   " + u + "/m)  " + u + "/m)");
  out.WriteLine("");
  const float preload = a.Space * a.Pini;
  const float diniMm = 1000 * a.Dini;
  const float pdisp = a.Space * a.Pdisp;
  out.WriteLine(F(n, 4, 0) + F(a.Depth, 6, 2) + F(a.Area, 4, 7) + F(a.Angle, 5, 1) + F(a.Length, 6, 1) +
                F(a.Space, 5, 1) + F(preload / c, 7, 1) + F(diniMm, 5, 1) + F(pdisp / c, 6, 1) + F(a.Spring, 8, 0));
  out.WriteLine("              ( " + F(c * a.Area / a.Space, 1, 7) + "                   " + F(a.Pini, 10, 1) +
                F(a.Pdisp, 13, 1) + ")");
  out.WriteLine("Note 1) Dini is ininitial displacement of anchor location in last step");
  out.WriteLine("     2) Pdisp is eqivalent initial displacement load and calculated as");
  out.WriteLine("        Pdisp=Dini * A * E * COS(ang) / L");
  out.WriteLine("     3) Ptotal is sum of Pini and Pdisp as Ptotal = Pini * COS(ang) + Pdisp");
  out.WriteLine("        and will be loaded as initial load ");
  out.WriteLine("");
}

void ConstructSlab(RunContext& ctx, int n) {
  SlabSupport& l = ctx.SlabSupports[static_cast<size_t>(n)];
  WallNode& node = ctx.WallNodes[static_cast<size_t>(l.Node)];
  l.Installed = 1;
  node.SlabFlag = 1;
  node.RefDisp = node.Disp;
  // A refilled gap acts as a spring of modulus / gap over the node's length
  // of wall; a gap not above 5 cm is taken as closed, and the slab's own
  // axial stiffness acts (E = 2100000 t/m2).
  if (ctx.RefillGap > 0.05f) {
    node.SlabSpring = ctx.RefillModulus / ctx.RefillGap * node.TribLength;
  } else {
    node.SlabSpring = UnitFactor(ctx) * 2100000 * l.Thickness / l.Length;
  }
  node.SlabPreload = node.SlabSpring * node.RefDisp;
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> SLAB DATA <<");
  out.WriteLine("                                  *1       *2 ");
  out.WriteLine("SLAB   Depth  Thkness  Length    Dini    Pdisp   Spring");
  // The thickness is a length, as the model gives it and the echo heads it;
  // the forces follow the model's unit.
  const std::string u = ForceUnitLabel(ctx);
  out.WriteLine("  No    (m)      (m)     (m)     (mm)   " + u + "/m)  " + u + "/m)");
  const float refDispMm = 1000 * node.RefDisp;
  out.WriteLine(F(n, 4, 0) + F(l.Depth, 5, 2) + F(l.Thickness, 5, 3) + F(l.Length, 6, 1) + F(refDispMm, 5, 2) +
                F(node.SlabPreload, 6, 2) + F(node.SlabSpring, 8, 0));
  out.WriteLine("");
  out.WriteLine("Note 1) Dini is ininitial displacement of anchor location in last step");
  out.WriteLine("     2) Pdisp is eqivalent initial displacement load and calculated as");
  out.WriteLine("        Pdisp=Dini * A * E / L  and will be loaded as initial load ");
  out.WriteLine("");
}

void ConstructInnerWall(RunContext& ctx, int n) {
  InnerWall& w = ctx.InnerWalls[static_cast<size_t>(n)];
  w.Installed = 1;
  if (w.Top > w.Bottom) SwapValues(w.Top, w.Bottom);
  if (Listed(ctx)) {
    TextWriter& out = ctx.Listing;
    out.WriteLine(">> WALL DATA <<");
    out.WriteLine("                                 ");
    out.WriteLine("WALL    Dtop    Dbot   ");
    out.WriteLine("  No    (m)      (m)   ");
    out.WriteLine(F(n, 4, 0) + F(w.Top, 5, 2) + F(w.Bottom, 6, 1));
    out.WriteLine("");
  }
  // The refill holds the nodes from the wall's top to its bottom; a node
  // already held by a slab keeps the slab's reference displacement.
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    WallNode& node = ctx.WallNodes[static_cast<size_t>(i)];
    if (node.Depth > w.Bottom) break;
    if (node.Depth >= w.Top) {
      node.SlabFlag = 1;
      if (node.RefDisp == 0) node.RefDisp = node.Disp;
    }
  }
  if (Listed(ctx)) {
    ctx.Listing.WriteLine("");
    ctx.Listing.WriteLine("");
  }
  ctx.RebuildStiffness = 1;
  ctx.ShearAveragingFlag = 1;
}

void RemovedHeading(RunContext& ctx, const char* title, const char* columns) {
  TextWriter& out = ctx.Listing;
  out.WriteLine(title);
  out.WriteLine("                *1 ");
  out.WriteLine(columns);
  out.WriteLine("  No    (m)     " + ForceUnitLabel(ctx) + "/m)");
}

void RemoveStrut(RunContext& ctx, int n) {
  StrutSupport& s = ctx.StrutSupports[static_cast<size_t>(n)];
  s.State = 3;
  const int k = FirstNodeAtOrBelow(ctx, s.Depth);
  if (k >= 1) s.Dini = ctx.WallNodes[static_cast<size_t>(k)].Disp;
  s.Pdisp = 0;
  const float plast = s.Space * s.Force;
  if (!Listed(ctx)) return;
  RemovedHeading(ctx, ">> REMOVED STRUT DATA <<", "Strut  Depth    Plast");
  ctx.Listing.WriteLine(F(n, 4, 0) + F(s.Depth, 5, 2) + F(plast, 7, 1));
  ctx.Listing.WriteLine("Note 1) Plast is axial force of strut in last step ");
  ctx.Listing.WriteLine("");
}

void RemoveAnchor(RunContext& ctx, int n) {
  AnchorSupport& a = ctx.AnchorSupports[static_cast<size_t>(n)];
  a.State = 3;
  const int k = FirstNodeAtOrBelow(ctx, a.Depth);
  if (k >= 1) a.Dini = ctx.WallNodes[static_cast<size_t>(k)].Disp;
  a.Pdisp = 0;
  const double plast = AnchorAxialForce(a.Space * a.Force, a.Angle);
  if (!Listed(ctx)) return;
  RemovedHeading(ctx, ">> REMOVED ANCHOR DATA <<", "Anchor Depth    Plast");
  ctx.Listing.WriteLine(F(n, 4, 0) + F(a.Depth, 5, 2) + F(plast, 7, 1));
  ctx.Listing.WriteLine("Note 1) Plast is axial force of anchor in last step");
  ctx.Listing.WriteLine("");
}

void RemoveSlab(RunContext& ctx, int n) {
  SlabSupport& l = ctx.SlabSupports[static_cast<size_t>(n)];
  l.Installed = 3;
  const int k = FirstNodeAtOrBelow(ctx, l.Depth);
  if (k >= 1) {
    WallNode& node = ctx.WallNodes[static_cast<size_t>(k)];
    node.SlabFlag = 3;
    node.RefDisp = node.Disp;
  }
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> REMOVED SLAB  DATA <<");
  out.WriteLine("                *1 ");
  out.WriteLine("Slab   Depth   ");
  out.WriteLine("  No    (m)    ");
  out.WriteLine(F(n, 4, 0) + F(l.Depth, 5, 2));
  out.WriteLine("");
}

// Releases every node the wall's construction held: from the first node at
// or below its top to the last node not below its bottom.
void RemoveInnerWall(RunContext& ctx, int n) {
  InnerWall& w = ctx.InnerWalls[static_cast<size_t>(n)];
  float top = w.Top;
  float bottom = w.Bottom;
  if (top > bottom) SwapValues(top, bottom);
  w.Installed = 3;
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    WallNode& node = ctx.WallNodes[static_cast<size_t>(i)];
    if (node.Depth > bottom) break;
    if (node.Depth >= top) {
      node.SlabFlag = 3;
      node.RefDisp = node.Disp;
    }
  }
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine(">> REMOVED WALL  DATA <<");
  out.WriteLine("                *1 ");
  out.WriteLine("Wall   DTop      DBot   ");
  out.WriteLine("  No    (m)       (m)");
  out.WriteLine(F(n, 4, 0) + F(top, 5, 2) + F(bottom, 5, 2));
  out.WriteLine("");
}

// Which table a CONSTRUCTION or REMOVE line's kind (its word, by the one
// rule of WordsOfLine) names, and its count; false for any other word.
bool KindCount(const RunContext& ctx, LineWord kind, int& count) {
  switch (kind) {
    case LineWord::Strut: count = ctx.Counts.StrutCount; return true;
    case LineWord::Anchor: count = ctx.Counts.AnchorCount; return true;
    case LineWord::Slab: count = ctx.Counts.SlabCount; return true;
    case LineWord::Wall: count = ctx.Counts.InnerWallCount; return true;
    default: return false;
  }
}

// The support as a message names it.
std::string SupportName(LineWord kind) {
  switch (kind) {
    case LineWord::Strut: return "STRUT";
    case LineWord::Anchor: return "ANCHOR";
    case LineWord::Slab: return "SLAB";
    default: return "INNER WALL";
  }
}

// "THE MODEL HAS 3 STRUTS": what a number out of range is measured against.
std::string SupportCountText(LineWord kind, int count) {
  return "THE MODEL HAS " + std::to_string(count) + " " + SupportName(kind) + (count == 1 ? "" : "S");
}

// A strut, anchor or slab that the model never defined has no node.
bool HasNode(const RunContext& ctx, LineWord kind, int n) {
  if (kind == LineWord::Strut) return ctx.StrutSupports[static_cast<size_t>(n)].Node >= 1;
  if (kind == LineWord::Anchor) return ctx.AnchorSupports[static_cast<size_t>(n)].Node >= 1;
  if (kind == LineWord::Slab) return ctx.SlabSupports[static_cast<size_t>(n)].Node >= 1;
  return true;
}

// What stands in the way of removing support n at this step: empty when it
// is in place (a strut waiting for its pre-load pass counts as in place).
std::string NotInPlace(const RunContext& ctx, LineWord kind, int n) {
  const size_t i = static_cast<size_t>(n);
  int state = 1;
  std::string name;
  if (kind == LineWord::Strut) {
    state = ctx.StrutSupports[i].State == 2 ? 1 : ctx.StrutSupports[i].State;
    name = "STRUT ";
  } else if (kind == LineWord::Anchor) {
    state = ctx.AnchorSupports[i].State;
    name = "ANCHOR ";
  } else if (kind == LineWord::Slab) {
    state = ctx.SlabSupports[i].Installed;
    name = "SLAB ";
  } else if (kind == LineWord::Wall) {
    state = ctx.InnerWalls[i].Installed;
    name = "WALL ";
  }
  if (state == 1) return "";
  name += std::to_string(n);
  return state == 3 ? name + " IS ALREADY REMOVED" : name + " IS NOT BUILT YET";
}

}  // namespace

void ConstructionCommand(RunContext& ctx, std::vector<BuiltSupport>* built) {
  SplitFields(3);
  const LineWord kind = WordsOfLine(InputLine).Word;
  int count = 0;
  if (!KindCount(ctx, kind, count)) {
    ReportMessage(ctx, 1, "WARNING : UNKNOWN KIND OF CONSTRUCTION (STRUT, ANCHOR, SLAB OR WALL) " +
                              StepLinePlace(ctx) + " (THE LINE IS SKIPPED)");
    return;
  }
  RecordNumber r = Number(FieldSingle[3], count);
  if (r.valid && !HasNode(ctx, kind, r.n)) {
    r.valid = false;
    r.mark = true;
  }
  if (r.valid) {
    if (built != nullptr) {
      std::string name = SupportName(kind) + " " + std::to_string(r.n);
      float depth = 0;
      if (kind == LineWord::Strut) depth = ctx.StrutSupports[static_cast<size_t>(r.n)].Depth;
      if (kind == LineWord::Anchor) depth = ctx.AnchorSupports[static_cast<size_t>(r.n)].Depth;
      if (kind == LineWord::Slab) depth = ctx.SlabSupports[static_cast<size_t>(r.n)].Depth;
      if (kind == LineWord::Wall) {
        // An inner wall is cast in the pit, up from the dug ground it
        // stands on: its bottom (the lower of its two depths) must have
        // been dug to.
        const InnerWall& w = ctx.InnerWalls[static_cast<size_t>(r.n)];
        depth = std::max(w.Top, w.Bottom);
        name += " BOTTOM";
      }
      built->push_back(BuiltSupport{name, depth, StepLinePlace(ctx)});
    }
    if (kind == LineWord::Strut) ConstructStrut(ctx, r.n);
    if (kind == LineWord::Anchor) ConstructAnchor(ctx, r.n);
    if (kind == LineWord::Slab) ConstructSlab(ctx, r.n);
    if (kind == LineWord::Wall) ConstructInnerWall(ctx, r.n);
  }
  if (r.mark) {
    ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER CONSTRUCTION DATA " + StepLinePlace(ctx) + " (" +
                              SupportCountText(kind, count) + ")");
  }
}

void CheckBuiltSupports(RunContext& ctx, const std::vector<BuiltSupport>& built, float deepestLevel) {
  // The deepest level the step digs to: a support built before the step's
  // own excavation (the usual order of a step's lines) is in dug ground by
  // the end of the step, and one built at the bottom stays right when the
  // same step fills the pit above it.
  const float stepLevel = std::max(deepestLevel, ctx.Excavation.ExcavationDepth);
  for (const BuiltSupport& b : built) {
    const float level = b.afterFill ? b.levelWhenBuilt : stepLevel;
    if (!(b.depth > level + 0.001f)) continue;
    ReportMessage(ctx, 1, "WARNING : SUPPORT BELOW THE EXCAVATION LEVEL " + b.place + " (" + b.name + " AT " +
                              FmtN(b.depth, 1, 2) + " M, " +
                              (b.afterFill ? "THE STEP IS FILLED TO " : "THE STEP EXCAVATES TO ") +
                              FmtN(level, 1, 2) + " M; BUILT AS WRITTEN)");
  }
}

void RemoveCommand(RunContext& ctx) {
  SplitFields(3);
  const LineWord kind = WordsOfLine(InputLine).Word;
  int count = 0;
  if (!KindCount(ctx, kind, count)) {
    ReportMessage(ctx, 1, "WARNING : UNKNOWN KIND OF REMOVE (STRUT, ANCHOR, SLAB OR WALL) " + StepLinePlace(ctx) +
                              " (THE LINE IS SKIPPED)");
    return;
  }
  const RecordNumber r = Number(FieldSingle[3], count);
  if (r.valid && HasNode(ctx, kind, r.n)) {
    // Removed all the same, as before: the warning tells the slip.
    if (const std::string why = NotInPlace(ctx, kind, r.n); !why.empty())
      ReportMessage(ctx, 1, "WARNING : REMOVE OF A SUPPORT NOT IN PLACE " + StepLinePlace(ctx) + " (" + why + ")");
  }
  if (r.valid) {
    if (kind == LineWord::Strut) RemoveStrut(ctx, r.n);
    if (kind == LineWord::Anchor) RemoveAnchor(ctx, r.n);
    if (kind == LineWord::Slab) RemoveSlab(ctx, r.n);
    if (kind == LineWord::Wall) RemoveInnerWall(ctx, r.n);
  }
  if (r.mark) {
    ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER REMOVE DATA " + StepLinePlace(ctx) + " (" +
                              SupportCountText(kind, count) + ")");
  }
  if (Listed(ctx)) {
    ctx.Listing.WriteLine("");
    ctx.Listing.WriteLine("");
  }
}

void SlipCommand(RunContext& ctx) {
  SplitFields(3);
  const int n = CInt(FieldSingle[2]);
  const float slip = FieldSingle[3];  // mm, towards the excavation
  if (n < 1 || n > ctx.Counts.AnchorCount || ctx.AnchorSupports[static_cast<size_t>(n)].Node < 1) {
    ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER SLIP DATA " + StepLinePlace(ctx) + " (ANCHOR " +
                              std::to_string(n) + " DOES NOT EXIST; THE SLIP HAS NO EFFECT)");
    return;
  }
  AnchorSupport& a = ctx.AnchorSupports[static_cast<size_t>(n)];
  // The slip of an anchor not in place would change the displacement its
  // later construction starts from; it has no effect, and no slip is
  // listed.
  if (a.State != 1) {
    ReportMessage(ctx, 1, "WARNING : SLIP OF AN ANCHOR NOT IN PLACE " + StepLinePlace(ctx) + " (ANCHOR " +
                              std::to_string(n) + (a.State == 3 ? " IS ALREADY REMOVED" : " IS NOT BUILT YET") +
                              "; THE SLIP HAS NO EFFECT)");
    return;
  }
  const float before = a.Dini;
  a.Dini = before - slip / 1000;
  a.Pdisp = a.Spring * a.Dini;
  a.Ptotal = (1 - a.Loss) * a.Pini + a.Pdisp;
  const double c = std::cos(a.Angle * 3.141592654 / 180);
  if (!Listed(ctx)) return;
  const std::string u = ForceUnitLabel(ctx);
  TextWriter& out = ctx.Listing;
  const float beforeMm = 1000 * before;
  const float afterMm = 1000 * a.Dini;
  out.WriteLine(">> ANCHOR SLIP DATA, ANCHOR NO. = " + F(n, 3, 0) + " <<");
  out.WriteLine("");
  out.WriteLine("Displacement before slip =  " + F(beforeMm, 5, 3) + " mm");
  out.WriteLine("Slip distance            =  " + F(-slip, 5, 3) + " mm");
  out.WriteLine("Displacement after  slip =  " + F(afterMm, 5, 3) + " mm");
  out.WriteLine("                                                            *1     *2  ");
  out.WriteLine("Anchor  Depth      Area    Angle   Length  Space    Pini   Dini   Pdisp  Spring");
  out.WriteLine("  No     (m)       (m2)    (deg)      (m)    (m)   " + u + "/m)   (mm)   " + u + "/m)  " + u + "/m)");
  out.WriteLine("");
  out.WriteLine(F(n, 4, 0) + F(a.Depth, 6, 2) + F(a.Area, 4, 7) + F(a.Angle, 5, 1) + F(a.Length, 6, 1) +
                F(a.Space, 5, 1));
  const float preload = a.Space * a.Pini;
  const float pdisp = a.Space * a.Pdisp;
  out.WriteLine(F(preload / c, 7, 1) + F(afterMm, 3, 1) + F(pdisp / c, 5, 1) + F(a.Spring, 7, 1));
  out.WriteLine("              ( " + F(c * a.Area / a.Space, 1, 7));
  out.WriteLine(F(a.Pini, 11, 1) + F(a.Pdisp, 13, 1) + ")");
  out.WriteLine("Note 1) Dini is ininitial displacement plus slip distance");
  out.WriteLine("     2) Pdisp is eqivalent initial displacement load and calculated as");
  out.WriteLine("        Pdisp=Dini * A * E * COS(ang) / L");
  out.WriteLine("     3) Ptotal is sum of Pini and Pdisp as Ptotal = Pini * COS(ang) + Pdisp");
  out.WriteLine("        and will be loaded as initial load ");
  out.WriteLine("");
}

}  // namespace kadon
