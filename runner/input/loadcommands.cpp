/*
 * Reads the LOAD, LOAD2, SLOPE and PRESSURE records into the first entry of LoadList, SlopeList or
 * PressureList, with range warnings and a listing note, and later turns that entry into stress
 * added at the wall nodes. Each Read function only fills and checks its record;
 * ConvertLoadToSurcharge, ConvertSlopeToSurcharge and AddOtherPressure read the record back and
 * add into Surcharge or Other of the passive or active side nodes. Every addition uses +=, so each
 * call piles onto what earlier calls added. Node tables are indexed from 1 to Counts.NodeCount.
 */
#include "runner/input/loadcommands.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/degree.h"
#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/gccwarnings.h"
#include "runner/input/recordchecks.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

constexpr double kPi = 3.141592654;

// The listing notes are written only at output level 1 or higher.
bool Listed(const RunContext& ctx) { return ctx.OutputOption >= 1; }

// The note's "before" and "total" come from the last node (index n) only; other nodes may hold
// different surcharges. Example: before 2.0 and s 1.5 list a total of 3.5.
template <typename SideNode>
void AddToSide(RunContext& ctx, std::vector<SideNode>& side, float s, const char* where) {
  const int n = ctx.Counts.NodeCount;
  if (Listed(ctx)) {
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    const std::string u = " " + ForceUnitLabel(ctx) + "/m2)";
    KADON_GCC12_RESTRICT_ON
    const float before = side[static_cast<size_t>(n)].Surcharge;
    const float total = before + s;
    ctx.Listing.WriteLine(">> SURCHARGE LOAD OF " + F(s, 3, 1) + u + " IS ADDED TO " + F(before, 3, 1) + u +
                          ", TOTAL OF " + F(total, 3, 1) + u);
    ctx.Listing.WriteLine(where);
    ctx.Listing.WriteLine("");
  }
  for (int i = 1; i <= n; ++i) side[static_cast<size_t>(i)].Surcharge += s;
}

// Fields 2 to 6 are depth, X1, P1, X2 and P2. Range checks only warn: every value is stored as
// read.
void ReadLoadOfKind(RunContext& ctx, float wallBottom, int16_t kind) {
  SplitFields(6);
  LoadRecord& l = ctx.LoadList[1];
  l.PlaneDepth = static_cast<float>(RoundTenth(FieldSingle[2]));
  l.X1 = FieldSingle[3];
  l.P1 = FieldSingle[4];
  l.X2 = FieldSingle[5];
  l.P2 = FieldSingle[6];
  l.LoadKind = kind;
  const float u = UnitFactor(ctx);
  StepRange range;
  range.Check("PLANE DEPTH", l.PlaneDepth, 0, wallBottom);
  range.Check("X1", l.X1, -1000, 1000);
  // The intensity bounds scale with UnitFactor, so they follow the model's unit system.
  range.Check("P1", l.P1, -100 * u, 100 * u);
  range.Check("X2", l.X2, -1000, 1000);
  range.Check("P2", l.P2, -100 * u, 100 * u);
  // The conversion takes the ends in either order.
  if (l.X1 > l.X2) range.Note("X1 = " + ValueText(l.X1) + " IS BEYOND X2 = " + ValueText(l.X2), "AS THE STRIP FROM X2 TO X1");
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN LOAD DATA");
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine(kind == 1 ? ">> FOLLOWING LOAD IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED"
                          : ">> FOLLOWING LOAD(2) IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED");
  out.WriteLine("");
  out.WriteLine("  LOADING PLANE DEPTH = " + F(l.PlaneDepth, 3, 2));
  out.WriteLine("  AT   X = " + F(l.X1, 4, 1) + "   P = " + F(l.P1, 3, 2));
  out.WriteLine("  AT   X = " + F(l.X2, 4, 1) + "   P = " + F(l.P2, 3, 2));
  out.WriteLine("");
}

}  // namespace

// Each strip j is a line load Q = delta * q, with q interpolated linearly from p1 to p2 at the
// strip's far edge x. r2 squared gives R^4. Example: z 1, x1 0, x2 0.1, delta 0.1, n 1, p1 = p2 =
// 10 gives x 0.1, r2 1.01, Q 1, sigma = 2 / (pi * 1.0201) = 0.624. With n of 0 the sum is 0.
double StripLoadStress(double z, double x1, double x2, double p1, double p2, double delta, int n) {
  double sigma = 0;
  for (int j = 1; j <= n; ++j) {
    const double x = x1 + delta * j;  // the far edge of strip j
    const double r2 = z * z + x * x;
    const double q = p1 + (p2 - p1) * delta * j / (x2 - x1);
    sigma += 2 * (delta * q) * z * z * z / (kPi * r2 * r2);
  }
  return sigma;
}

// A zero surcharge is skipped entirely, so it writes no note.
void AddSurcharge(RunContext& ctx, float wallSide, float excavationSide) {
  if (excavationSide != 0) AddToSide(ctx, ctx.PassiveSideNodes, excavationSide, "   AT EXCAVATION SIDE");
  if (wallSide != 0) AddToSide(ctx, ctx.ActiveSideNodes, wallSide, "   AT WALL SIDE");
}

void ReadLoad(RunContext& ctx, float wallBottom) { ReadLoadOfKind(ctx, wallBottom, 1); }
void ReadLoad2(RunContext& ctx, float wallBottom) { ReadLoadOfKind(ctx, wallBottom, 2); }

void ConvertLoadToSurcharge(RunContext& ctx) {
  const LoadRecord& l = ctx.LoadList[1];
  double x1 = l.X1, x2 = l.X2, p1 = l.P1, p2 = l.P2;
  // A load at negative distances stands on the excavation side.
  const bool excavationSide = x1 < 0 || x2 < 0;
  if (excavationSide) {
    x1 = -x1;
    x2 = -x2;
  }
  // The intensities swap with the ends, so p1 stays at the nearer end.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(p1, p2);
  }
  const double delta = 0.1;
  // The strip count is the width in 0.1 m strips, rounded. Example: x1 2 and x2 5 give 30 strips.
  // A zero-width load adds nothing.
  const int strips = static_cast<int>(std::floor((x2 - x1) / delta + 0.5));
  if (strips <= 0) return;
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    const double z = static_cast<double>(ctx.WallNodes[static_cast<size_t>(i)].Depth) - l.PlaneDepth;
    // Nodes at or above the loading plane get nothing; the negated test also skips a NaN depth.
    if (!(z > 0)) continue;
    // LoadKind 2 (LOAD2) doubles the stress.
    const double sigma = l.LoadKind * StripLoadStress(z, x1, x2, p1, p2, delta, strips);
    float& surcharge = excavationSide ? ctx.PassiveSideNodes[static_cast<size_t>(i)].Surcharge
                                      : ctx.ActiveSideNodes[static_cast<size_t>(i)].Surcharge;
    surcharge = static_cast<float>(surcharge + sigma);
  }
}

// SlopeAngle still holds the previous SLOPE's angle, so each record adds only the change.
// PlaneDepth is not read here: the listing shows what the record already holds.
void ReadSlope(RunContext& ctx) {
  LoadRecord& s = ctx.SlopeList[1];
  const int16_t previous = s.SlopeAngle;
  SplitFields(3);
  s.SlopeAngle = CInt(FieldSingle[2]);
  // A length that is not positive becomes 100.
  const float length = FieldSingle[3] > 0 ? FieldSingle[3] : 100.0f;
  s.X1 = 0;
  s.P1 = 0;
  s.X2 = length;
  // The unit weight of the soil behind the wall at the top: layer 1's, or
  // the fill's where layer 1 has none.
  auto weightOf = [&](int soil) {
    return soil >= 1 && soil < static_cast<int>(ctx.SoilProps.size()) ? ctx.SoilProps[static_cast<size_t>(soil)].rt
                                                                        : 0.0f;
  };
  const int layerSoil = ctx.ProfileLayers.size() > 1 ? ctx.ProfileLayers[1].ActiveSoil : 0;
  const float gamma = layerSoil != 0 ? weightOf(layerSoil) : weightOf(ctx.WallNodes[1].ActiveSoil);
  // P2 is the unit weight times the change in ground height at distance length. Example: gamma 18,
  // length 100, slope 0 to 45 degrees gives 18 * 100 * 1 = 1800.
  s.P2 = static_cast<float>(gamma * length *
                            (std::tan(s.SlopeAngle * kDegree) - std::tan(previous * kDegree)));
  s.LoadKind = 2;
  StepRange range;
  range.Check("ANGLE", s.SlopeAngle, -70, 70);
  range.Report(ctx, "WARNING : RANGE OF SLOPE DATA");
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> FOLLOWING SLOPE IS CONVERTED TO SURCHARGE LOAD ");
  out.WriteLine("");
  out.WriteLine("  SLOPE CHANGES " + F(previous, 3, 1) + " -> " + F(s.SlopeAngle, 3, 1));
  out.WriteLine("  LOADING PLANE DEPTH = " + F(s.PlaneDepth, 3, 2));
  out.WriteLine("  AT   X = " + F(s.X1, 4, 1) + "   P = " + F(s.P1, 4, 2));
  out.WriteLine("  AT   X = " + F(s.X2, 4, 1) + "   P = " + F(s.P2, 4, 2));
  out.WriteLine("");
}

// The wedge rises from 0 at X1 to P2 at X2. Past X2 the load stays uniform at P2 for 100 m, in 200
// strips of 0.5 m. All of it goes to the active side.
void ConvertSlopeToSurcharge(RunContext& ctx) {
  const LoadRecord& s = ctx.SlopeList[1];
  const double delta = 0.5;
  const int triangle = static_cast<int>(std::floor((static_cast<double>(s.X2) - s.X1) / delta + 0.5));
  const int uniform = static_cast<int>(std::floor(100 / delta + 0.5));
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    const double z = static_cast<double>(ctx.WallNodes[static_cast<size_t>(i)].Depth) - s.PlaneDepth;
    if (!(z > 0)) continue;
    float& surcharge = ctx.ActiveSideNodes[static_cast<size_t>(i)].Surcharge;
    const double wedge = StripLoadStress(z, s.X1, s.X2, s.P1, s.P2, delta, triangle);
    surcharge = static_cast<float>(surcharge + wedge);
    const double beyond = StripLoadStress(z, s.X2, s.X2 + 100.0, s.P2, s.P2, delta, uniform);
    surcharge = static_cast<float>(surcharge + beyond);
  }
}

void ReadPressure(RunContext& ctx, float wallBottom) {
  SplitFields(5);
  PressureRecord& p = ctx.PressureList[1];
  p.Y1 = static_cast<float>(RoundTenth(FieldSingle[2]));
  p.P1 = FieldSingle[3];
  p.Y2 = static_cast<float>(RoundTenth(FieldSingle[4]));
  p.P2 = FieldSingle[5];
  // Given is 1 when either intensity is nonzero.
  p.Given = (p.P1 != 0 || p.P2 != 0) ? 1 : 0;
  StepRange range;
  range.Check("Y1", p.Y1, 0, wallBottom);
  range.Check("Y2", p.Y2, 0, wallBottom);
  if (p.Y1 > p.Y2) range.Note("Y1 = " + ValueText(p.Y1) + " IS BELOW Y2 = " + ValueText(p.Y2), "AS THE PRESSURE FROM Y2 TO Y1");
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN PRESSURE DATA");
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine(">> FOLLOWING PRESSURE IS ADDEDED TO OTHER PRESSURE");
  out.WriteLine("");
  out.WriteLine("  AT   Y = " + F(p.Y1, 4, 1) + "   P = " + F(p.P1, 3, 2));
  out.WriteLine("  AT   Y = " + F(p.Y2, 4, 1) + "   P = " + F(p.P2, 3, 2));
  out.WriteLine("");
}

void AddOtherPressure(RunContext& ctx) {
  const PressureRecord& p = ctx.PressureList[1];
  float y1 = p.Y1, y2 = p.Y2, p1 = p.P1, p2 = p.P2;
  // Either intensity being negative puts the pressure on the passive side, and both are negated.
  const bool excavationSide = p1 < 0 || p2 < 0;
  if (excavationSide) {
    p1 = -p1;
    p2 = -p2;
  }
  if (y2 < y1) {
    std::swap(y1, y2);
    std::swap(p1, p2);
  }
  float dy = y2 - y1;
  // A zero span is replaced by a tiny one so the division stays finite; only nodes at that depth
  // could still qualify.
  if (dy == 0) dy = 0.000001f;
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    const float d = ctx.WallNodes[static_cast<size_t>(i)].Depth - y1;
    // The loop stops at the first node deeper than Y2, so it relies on nodes ordered by increasing
    // depth.
    if (d > dy) break;
    // A node exactly at Y1 gets nothing; a node at Y2 gets p2.
    if (!(d > 0)) continue;
    float& other = excavationSide ? ctx.PassiveSideNodes[static_cast<size_t>(i)].Other
                                  : ctx.ActiveSideNodes[static_cast<size_t>(i)].Other;
    // Linear interpolation. Example: y1 2, y2 6, p1 10, p2 30, node at depth 4 gives d 2 and adds
    // 10 + 20 * 2 / 4 = 20.
    other += p1 + (p2 - p1) * d / dy;
  }
}

}  // namespace kadon
