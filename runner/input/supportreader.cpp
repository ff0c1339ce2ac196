// The readers of the STRUT, ANCHOR, SLAB and WALL groups of the model
// section.
// Declared in runner/input/modelreader.h.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "runner/state/listing.h"
#include "runner/input/modelreader.h"
#include "runner/input/recordchecks.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// The first node at or below the depth (within 0.01 mm); 0 when the depth
// lies below the last node.
int16_t NodeAtDepth(const RunContext& ctx, float depth) {
  // Node 0 is never tried, so 0 is free as the "not found" result. The 0.00001 tolerance lets a
  // node whose depth rounding left just short of the written depth still count, so a support at
  // 3.0 lands on a node stored as 2.999999.
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    if (static_cast<double>(ctx.WallNodes[static_cast<size_t>(i)].Depth) >=
        static_cast<double>(depth) - 0.00001) {
      return static_cast<int16_t>(i);
    }
  }
  return 0;
}

// A loss written as 1 or more is a percentage.
float LossFraction(float written) { return 1 > written ? written : written / 100; }

// The record number of a group line and its table entry, the table grown
// (and the count raised) should the number exceed what the first pass
// counted.
template <typename T>
T& Entry(std::vector<T>& table, int& count, int n) {
  // Raising the count here lets a later loop over 1..count reach this record even when the first
  // pass counted fewer.
  if (n > count) count = n;
  // Size n + 1 makes index n valid; the tables are used from index 1, so entry 0 stays unused.
  if (static_cast<int>(table.size()) <= n) table.resize(static_cast<size_t>(n) + 1);
  return table[static_cast<size_t>(n)];
}

// The reader returns what RefuseRun gives, so a support below the bottom node ends its group at
// that record and no range warning is written for the group.
bool RefuseBelowWall(RunContext& ctx, const char* what, int n, float depth) {
  const float last = ctx.WallNodes[static_cast<size_t>(ctx.Counts.NodeCount)].Depth;
  return RefuseRun(ctx, std::string(what) + " DATA : " + what + " " + std::to_string(n) + " AT " +
                            FmtN(depth, 1, 2) + " M LIES BELOW THE WALL BOTTOM AT " +
                            FmtN(last, 1, 2) + " M");
}

// The fixed value is scaled by UnitFactor(ctx), so every strut and anchor spring computed below
// scales with the unit setting.
float SteelModulus(const RunContext& ctx) { return 21000000 * UnitFactor(ctx); }

// A pre-load below zero pulls the wall towards the excavation; the value is
// kept as written.
void CheckPreload(RunContext& ctx, const std::string& record, float preload) {
  // Written as !(preload < 0), so zero, a positive value and NaN all pass without a warning.
  if (!(preload < 0)) return;
  ReportMessage(ctx, 1, "WARNING : NEGATIVE PRE-LOAD IN " + record + ", " + ModelLinePlace(ctx) + " (TAKEN AS " +
                            TrimBlanks(Str(preload)) + ": THE SUPPORT PULLS THE WALL TOWARDS THE EXCAVATION)");
}

// Without an area a support has no spring: it holds only its pre-load,
// whatever the wall does.
void CheckArea(RunContext& ctx, const std::string& record, float area) {
  // Only an area of exactly zero warns; any other value, negative ones included, is left to the
  // range check at the end of the group.
  if (area != 0) return;
  ReportMessage(ctx, 1, "WARNING : ZERO AREA IN " + record + ", " + ModelLinePlace(ctx) +
                            " (TAKEN AS 0: NO STIFFNESS, THE SUPPORT ACTS ONLY BY ITS PRE-LOAD)");
}

}  // namespace

bool ReadStrutGroup(RunContext& ctx) {
  const float e = SteelModulus(ctx);
  int largest = 0;
  RecordLines given("STRUT");
  // The first line of a group carries the group keyword, so its record number is in field 2; each
  // later line starts with the number in field 1, and every other field index follows from f.
  for (bool first = true;; first = false) {
    SplitFields(9);
    const int f = first ? 2 : 1;
    const int n = CInt(FieldSingle[f]);
    // A blank or zero number ends the group without reading the line's other fields.
    if (n < 1) break;
    const std::string record = "STRUT " + std::to_string(n);
    CheckDecimalComma(ctx, record, f, 9);
    given.Note(ctx, n);
    CheckPreload(ctx, record, FieldSingle[f + 5]);
    CheckArea(ctx, record, FieldSingle[f + 2]);
    // The checks above read the same FieldSingle fields, and the line is split again before its
    // values are taken.
    SplitFields(9);
    const float depth = static_cast<float>(RoundTenth(FieldSingle[f + 1]));
    const float area = FieldSingle[f + 2];
    float length = FieldSingle[f + 3];
    float space = FieldSingle[f + 4];
    const float preload = FieldSingle[f + 5];
    const float loss = FieldSingle[f + 6];
    const float dini = FieldSingle[f + 7];  // mm
    // The range check below covers entries 1..largest, the highest number met in this group, not
    // the whole table.
    largest = std::max(largest, n);
    StrutSupport& s = Entry(ctx.StrutSupports, ctx.Counts.StrutCount, n);
    s.Depth = depth;
    s.Area = area;
    // The defaults are set before the spring is computed, so a blank length or spacing never
    // divides by zero; with area 0.01, length 0 and space 0, the spring is e * 0.01 / (1 * 10).
    if (length == 0) length = 10;
    if (space == 0) space = 1;
    s.Length = length;
    s.Space = space;
    s.Loss = LossFraction(loss);
    // Written in mm and stored in the opposite sign, in metres: 5 mm gives -0.005.
    s.Dini = -dini / 1000;
    s.Spring = e * s.Area / (s.Space * s.Length);
    // The pre-load per unit width: 200 over a spacing of 2 gives 100.
    s.Pini = preload / s.Space;
    s.Node = NodeAtDepth(ctx, depth);
    if (s.Node == 0) return RefuseBelowWall(ctx, "STRUT", n, depth);
    if (!NextGroupLine(ctx)) break;
  }
  // Range problems from every record are gathered into one warning, written only if at least one
  // value falls outside its bounds.
  RangeNote note;
  for (int i = 1; i <= largest; ++i) {
    const StrutSupport& s = ctx.StrutSupports[static_cast<size_t>(i)];
    const std::string strut = "STRUT " + std::to_string(i);
    note.Check(strut, "DEPTH", s.Depth, 0, 1000);
    note.Check(strut, "AREA", s.Area, 0, 1);
    note.Check(strut, "LENGTH", s.Length, 0, 100);
    note.Check(strut, "SPACE", s.Space, 0, 100);
  }
  if (note.Any()) ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER IN STRUT DATA" + note.Text());
  return true;
}

bool ReadAnchorGroup(RunContext& ctx) {
  const float e = SteelModulus(ctx);
  int largest = 0;
  RecordLines given("ANCHOR");
  for (bool first = true;; first = false) {
    SplitFields(10);
    const int f = first ? 2 : 1;
    const int n = CInt(FieldSingle[f]);
    if (n < 1) break;
    const std::string record = "ANCHOR " + std::to_string(n);
    // The decimal-comma check covers 9 fields, while the line is split into 10.
    CheckDecimalComma(ctx, record, f, 9);
    given.Note(ctx, n);
    CheckPreload(ctx, record, FieldSingle[f + 6]);
    CheckArea(ctx, record, FieldSingle[f + 2]);
    SplitFields(10);
    const float depth = static_cast<float>(RoundTenth(FieldSingle[f + 1]));
    const float area = FieldSingle[f + 2];
    const float angle = FieldSingle[f + 3];
    float length = FieldSingle[f + 4];
    float space = FieldSingle[f + 5];
    const float tension = FieldSingle[f + 6];
    const float loss = FieldSingle[f + 7];
    const float dini = FieldSingle[f + 8];  // mm
    largest = std::max(largest, n);
    AnchorSupport& a = Entry(ctx.AnchorSupports, ctx.Counts.AnchorCount, n);
    if (length == 0) length = 10;
    if (space == 0) space = 1;
    a.Depth = depth;
    a.Area = area;
    a.Length = length;
    a.Angle = angle;
    a.Space = space;
    a.Loss = LossFraction(loss);
    a.Dini = -dini / 1000;
    // Spring and pre-load act horizontally.
    const double c = std::cos(static_cast<double>(angle) * 3.141592654 / 180);
    a.Spring = static_cast<float>(c * e * a.Area / (a.Space * a.Length));
    a.Pini = static_cast<float>(c * tension / a.Space);
    a.Node = NodeAtDepth(ctx, depth);
    if (a.Node == 0) return RefuseBelowWall(ctx, "ANCHOR", n, depth);
    if (!NextGroupLine(ctx)) break;
  }
  const float lastNode = ctx.WallNodes[static_cast<size_t>(ctx.Counts.NodeCount)].Depth;
  RangeNote note;
  for (int i = 1; i <= largest; ++i) {
    const AnchorSupport& a = ctx.AnchorSupports[static_cast<size_t>(i)];
    const std::string anchor = "ANCHOR " + std::to_string(i);
    // The depth bound for anchors is the bottom node's depth, not the fixed 1000 used for struts
    // and slabs.
    note.Check(anchor, "DEPTH", a.Depth, 0, lastNode);
    note.Check(anchor, "AREA", a.Area, 0, 1);
    note.Check(anchor, "LENGTH", a.Length, 0, 100);
    note.Check(anchor, "ANGLE", a.Angle, -70, 70);
    note.Check(anchor, "SPACE", a.Space, 0, 100);
  }
  if (note.Any()) ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER IN ANCHOR DATA" + note.Text());
  return true;
}

bool ReadSlabGroup(RunContext& ctx) {
  RecordLines given("SLAB");
  for (bool first = true;; first = false) {
    SplitFields(7);
    const int f = first ? 2 : 1;
    const int n = CInt(FieldSingle[f]);
    if (n < 1) break;
    CheckDecimalComma(ctx, "SLAB " + std::to_string(n), f, 5);
    given.Note(ctx, n);
    SplitFields(7);
    const float depth = static_cast<float>(RoundTenth(FieldSingle[f + 1]));
    const float thickness = FieldSingle[f + 2];
    float length = FieldSingle[f + 3];
    // The thickness gets no default; only a blank length becomes 10.
    if (length == 0) length = 10;
    SlabSupport& s = Entry(ctx.SlabSupports, ctx.Counts.SlabCount, n);
    s.Depth = depth;
    s.Thickness = thickness;
    s.Length = length;
    s.Node = NodeAtDepth(ctx, depth);
    if (s.Node == 0) return RefuseBelowWall(ctx, "SLAB", n, depth);
    if (!NextGroupLine(ctx)) break;
  }
  RangeNote note;
  // The loop runs to the count, not to the highest number in this group, so entries counted but
  // not written here are checked too.
  for (int i = 1; i <= ctx.Counts.SlabCount; ++i) {
    note.Check("SLAB " + std::to_string(i), "DEPTH", ctx.SlabSupports[static_cast<size_t>(i)].Depth, 0, 1000);
  }
  if (note.Any()) ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER IN SLAB DATA" + note.Text());
  return true;
}

bool ReadInnerWallGroup(RunContext& ctx) {
  RecordLines given("WALL");
  for (bool first = true;; first = false) {
    SplitFields(8);
    const int f = first ? 2 : 1;
    const int n = CInt(FieldSingle[f]);
    if (n < 1) break;
    CheckDecimalComma(ctx, "WALL " + std::to_string(n), f, 5);
    given.Note(ctx, n);
    SplitFields(8);
    float top = static_cast<float>(RoundTenth(FieldSingle[f + 1]));
    float bottom = static_cast<float>(RoundTenth(FieldSingle[f + 2]));
    // Signs are dropped and the pair is ordered so that Top < Bottom: a top of -8 and a bottom of
    // 3 become 3 and 8. Equal values stay as they are.
    if (top < 0) top = -top;
    if (bottom < 0) bottom = -bottom;
    if (!(top < bottom)) SwapValues(top, bottom);
    // An inner wall gets no node here and is not refused below the wall bottom.
    InnerWall& w = Entry(ctx.InnerWalls, ctx.Counts.InnerWallCount, n);
    w.Top = top;
    w.Bottom = bottom;
    if (!NextGroupLine(ctx)) break;
  }
  RangeNote note;
  for (int i = 1; i <= ctx.Counts.InnerWallCount; ++i) {
    const InnerWall& w = ctx.InnerWalls[static_cast<size_t>(i)];
    note.Check("WALL " + std::to_string(i), "TOP", w.Top, 0, 1000);
    note.Check("WALL " + std::to_string(i), "BOTTOM", w.Bottom, 0, 1000);
  }
  if (note.Any()) ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER IN WALL DATA" + note.Text());
  return true;
}

}  // namespace kadon
