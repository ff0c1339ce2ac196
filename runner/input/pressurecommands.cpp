#include "runner/input/pressurecommands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "runner/input/prepare.h"
#include "runner/input/recordchecks.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

float WallBottom(const RunModel& m) {
  const int n = m.Counts.NodeCount;
  if (n < 1 || static_cast<std::size_t>(n) >= m.WallNodes.size()) return 0;
  return m.WallNodes[static_cast<std::size_t>(n)].Depth;
}

bool WritesNotes(const RunContext& ctx) { return ctx.OutputOption >= 1; }

template <typename Support>
void RestartSupports(std::vector<Support>& table, int count) {
  const int last = std::min(count, static_cast<int>(table.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    Support& s = table[static_cast<std::size_t>(i)];
    if (s.State == 0) continue;
    s.Dini = 0;
    s.Pdisp = 0;
    s.Ptotal = (1 - s.Loss) * s.Pini;
  }
}

// The values of an earth table's line (in InputLine, its pairs from field
// `start`) that no pair takes: the last of an odd count, and those beyond
// the pairs that end at field 20. Told under the line.
void TellValuesLeftOver(RunContext& ctx, int start) {
  SplitFields(kMaxFields);
  int last = start - 1;
  while (last < kMaxFields && !FieldText[static_cast<std::size_t>(last + 1)].empty()) ++last;
  // The reader's last pair begins at field 19 or 18, by the parity of start.
  const int lastPaired = std::min(start + (19 - start) / 2 * 2 + 1, start + (last - start + 1) / 2 * 2 - 1);
  if (last <= lastPaired) return;
  std::string values;
  for (int i = lastPaired + 1; i <= last; ++i) {
    values += (values.empty() ? "" : " ") + FieldText[static_cast<std::size_t>(i)];
  }
  const bool one = last == lastPaired + 1;
  ReportMessage(ctx, 1, "WARNING : VALUE LEFT OVER IN EARTH PRESSURE " + StepLinePlace(ctx) + " (THE VALUE" +
                            (one ? " " : "S ") + values + (one ? " MAKES" : " MAKE") +
                            " NO PAIR OF DEPTH AND PRESSURE, WHICH A LINE HOLDS UP TO ITS 20TH FIELD; " +
                            (one ? "IT IS" : "THEY ARE") + " SKIPPED)");
}

}  // namespace

void RestartPlasticHistory(RunModel& m) {
  RestartSupports(m.StrutSupports, m.Counts.StrutCount);
  RestartSupports(m.AnchorSupports, m.Counts.AnchorCount);
  for (auto& a : m.ActiveSideNodes) a.PlasticDisp = 0;
  for (auto& p : m.PassiveSideNodes) p.PlasticDisp = 0;
  for (auto& w : m.WallNodes) w.RefDisp = 0;
  m.Earth.Count = 0;
}

void ReadRankine(RunContext& ctx) {
  PressureModel& pm = ctx.Pressure;
  SplitFields(4);
  pm.PaFactor = FieldSingle[2];
  pm.PoFactor = FieldSingle[3];
  pm.WallFriction = FieldSingle[4];
  if (pm.WallFriction > 1) pm.WallFriction /= 100;  // a percentage
  if (pm.PaFactor == 0 && pm.PoFactor == 0) pm.PaFactor = 1;

  pm.InForce = 1;
  ctx.Peck.PeckType = 0;
  RestartPlasticHistory(ctx);

  StepRange range;
  range.Check("PA FACTOR", pm.PaFactor, -1, 3);
  range.Check("PO FACTOR", pm.PoFactor, -1, 3);
  if (pm.WallFriction < 0) range.Note("WALL FRICTION = " + ValueText(pm.WallFriction) + " (0 OR MORE)");
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN RANKINE DATA");

  if (!WritesNotes(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine(">> RANKINE-COULOMB EARTH PRESSURE IS USED UNTILL IT IS CHANGED TO PECK'S");
  out.WriteLine("  MINIMUM PRESSURE WILL BE ( " + FmtN(pm.PaFactor, 2, 1) + " * Pa + " +
                FmtN(pm.PoFactor, 2, 1) + " * Po )");
  out.WriteLine("  FRICTION BETWEEN SOIL - WALL IS  " + FmtN(100 * pm.WallFriction, 3, 1) +
                " % OF PHI OF EACH LAYER");
  out.WriteLine("");
}

void ReadPeck(RunContext& ctx) {
  PeckSettings& pk = ctx.Peck;
  SplitFields(6);

  // The diagram by the keyword's spelling (WordsOfLine); PECK alone keeps
  // the diagram and its coefficient.
  const LineWord variant = WordsOfLine(InputLine).Word;
  if (variant == LineWord::None) {
    pk.PeckType = 1;
    pk.PeckCoefficient = FieldSingle[2];
  } else if (variant == LineWord::Variant1) {
    pk.PeckType = 2;
    pk.Peck1Coefficient = FieldSingle[2];
  } else if (variant == LineWord::Variant2) {
    pk.PeckType = 3;
    pk.PeckCoefficient = FieldSingle[2];
  }

  pk.UpperFraction = FieldSingle[3];
  pk.LowerFraction = FieldSingle[4];
  pk.Rth = FieldSingle[5];
  if (!(pk.PeckCoefficient > 0)) pk.PeckCoefficient = 0.65f;
  pk.DepthBelow = FieldText[6].empty() ? 0.5f : FieldSingle[6];

  ctx.Pressure.InForce = 0;
  RestartPlasticHistory(ctx);

  const float rthLimit = 3 * WallBottom(ctx) * UnitFactor(ctx);
  StepRange range;
  if (pk.PeckCoefficient < 0) range.Note("COEFFICIENT = " + ValueText(pk.PeckCoefficient) + " (0 OR MORE)");
  range.Check("UPPER FRACTION", pk.UpperFraction, 0, 1);
  range.Check("LOWER FRACTION", pk.LowerFraction, 0, 1);
  range.Check("RTH", pk.Rth, 0, rthLimit);
  range.Check("DEPTH BELOW", pk.DepthBelow, 0, 5);
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN PECK DATA");
  // PECK and PECK2 take 0.65 for a coefficient of 0; PECK1 keeps its 0, and
  // its diagram then presses nothing on the wall.
  if (pk.PeckType == 2 && !(pk.Peck1Coefficient > 0)) {
    ReportMessage(ctx, 1, "WARNING : PECK1 WITHOUT A COEFFICIENT " + StepLinePlace(ctx) + " (COEFFICIENT = " +
                              ValueText(pk.Peck1Coefficient) +
                              ", TAKEN AS WRITTEN: THE DIAGRAM GIVES NO EARTH PRESSURE; PECK AND PECK2 TAKE 0.65 FOR 0, "
                              "PECK1 DOES NOT)");
  }

  if (!WritesNotes(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine("");
  out.WriteLine(">> PECK EARTH PRESSURE IS USED UNTILL IT IS CHANGED TO RANKINE'S");
  // The coefficient of the diagram in use: PECK1's height has no Ka.
  if (pk.PeckType == 2) {
    out.WriteLine("  MINIMUM PRESSURE WILL BE ( " + FmtN(pk.Peck1Coefficient, 2, 2) + " * rth )");
  } else {
    out.WriteLine("  MINIMUM PRESSURE WILL BE ( " + FmtN(pk.PeckCoefficient, 2, 2) + " * Ka * rth )");
  }
  out.WriteLine("  UPPER TRIANGULATION LENGTH IS ( " + FmtN(pk.UpperFraction, 2, 2) +
                " * EXCAVATION DEPTH )");
  out.WriteLine("  LOWER TRIANGULATION LENGTH IS ( " + FmtN(pk.LowerFraction, 2, 2) +
                " * EXCAVATION DEPTH )");
  out.WriteLine("  DEPTH BELOW EXCAVATION IS  ( " + FmtN(pk.DepthBelow, 3, 2) + " )");
  out.WriteLine("  EFFECTIVE VERTICAL PRESSURE rth IS ( " + FmtN(pk.Rth, 4, 2) + " )");
  out.WriteLine("                   ( IF 0.0 IT WILL BE EFFECTIVE VERTICAL PRESSURE AT EXCA. DEPTH)");
  out.WriteLine("");
}

bool ReadEarthTable(RunContext& ctx) {
  ctx.Pressure.InForce = 0;
  ctx.Peck.PeckType = 0;

  EarthTable& table = ctx.Earth;
  // The first pass made room for the largest table of the file; a table
  // whose continuation lines begin with pairs that are not positive can
  // still hold more.
  const int capacity = std::max(ctx.Counts.EarthPointCount, 1);
  if (table.Points.size() < static_cast<std::size_t>(capacity) + 1) {
    table.Points.resize(static_cast<std::size_t>(capacity) + 1);
  }
  table.Count = 0;
  // Each line's slips are told under that line.
  StepRange range;
  const auto check = [&range, &table] {
    const EarthPoint& p = table.Points[static_cast<std::size_t>(table.Count)];
    if (p.Depth < 0) range.Note("DEPTH = " + ValueText(p.Depth) + " IS NEGATIVE");
    if (p.Pressure < 0) {
      range.Note("PRESSURE = " + ValueText(p.Pressure) + " AT " + ValueText(p.Depth) + " M IS NEGATIVE");
    }
    if (table.Count >= 2) {
      const EarthPoint& q = table.Points[static_cast<std::size_t>(table.Count - 1)];
      if (p.Depth < q.Depth) {
        range.Note("DEPTH = " + ValueText(p.Depth) + " IS ABOVE THE POINT BEFORE IT AT " + ValueText(q.Depth));
      }
    }
  };

  // EARTH [PRESSURE] d1 p1 ...; a row is pairs only. Any field after EARTH
  // that is no number (a word, a unit) stands before the pairs.
  for (;;) {
    const int start = EarthPairField(InputLine);
    // "2,5" is the values 2 and 5; a value without its pressure, or beyond
    // the pairs a line holds, is read into no pair.
    if (!CheckStepDecimalComma(ctx)) TellValuesLeftOver(ctx, start);
    SplitFields(20);
    for (int i = start; i <= 19; i += 2) {
      const float depth = static_cast<float>(RoundTenth(FieldSingle[i]));
      const float pressure = FieldSingle[i + 1];
      // The first pair of a line is kept even when it is zero, so that a
      // table can start at the surface with no pressure.
      if (i != start && !(depth > 0 && pressure > 0)) {
        if (depth < 0 || pressure < 0) {
          range.Note("PAIR " + ValueText(depth) + " M, " + ValueText(pressure) + " IS NEGATIVE", "OUT OF THE TABLE");
        }
        continue;
      }
      if (table.Count >= capacity) {
        return RefuseRun(ctx, "EARTH PRESSURE DATA " + StepLinePlace(ctx) + " : THE TABLE HOLDS MORE THAN " +
                                  std::to_string(capacity) + " POINTS");
      }
      ++table.Count;
      table.Points[static_cast<std::size_t>(table.Count)] = EarthPoint{depth, pressure};
      check();
    }
    range.Report(ctx, "WARNING : RANGE OF PARAMETER IN EARTH PRESSURE DATA");
    range = StepRange();
    NextStepLine(ctx, InputLine, 0);
    if (!IsEarthTableRow(InputLine)) return true;
  }
}

void ReadWaterPressure(RunContext& ctx) {
  WaterTable& wt = ctx.WaterDiagram;
  const LineWords words = WordsOfLine(InputLine);
  if (words.Word == LineWord::Unknown) {
    ReportMessage(ctx, 1, "WARNING : UNKNOWN WORD IN WATER PRESSURE (WATER [PRESSURE] y1 w1 ...) " +
                              StepLinePlace(ctx) + " (THE LINE IS SKIPPED)");
    return;
  }
  SplitFields(8);
  float f[8] = {};
  // WATER PRESSURE y1 ... has its values one field later than WATER y1 ...
  const int shift = words.Values - 2;
  for (int k = 2; k <= 7; ++k) f[k] = FieldSingle[static_cast<std::size_t>(k + shift)];
  for (int k = 2; k <= 6; k += 2) f[k] = static_cast<float>(std::fabs(RoundTenth(f[k])));

  wt.Y1 = f[2];
  wt.W1 = f[3];
  wt.Y2 = f[4];
  wt.W2 = f[5];
  wt.Y3 = f[6];
  wt.W3 = f[7];
  if (wt.W1 != 0 || wt.W2 != 0 || wt.W3 != 0) wt.Given = 1;
  // Equal depths would leave a segment of no length.
  if (wt.Y2 == wt.Y1) wt.Y2 += 0.1f;
  if (wt.Y3 == wt.Y2) wt.Y3 += 0.1f;

  const float bottom = WallBottom(ctx);
  StepRange range;
  if (wt.Y1 > wt.Y2) range.Note("Y1 = " + ValueText(wt.Y1) + " IS BELOW Y2 = " + ValueText(wt.Y2));
  if (wt.Y2 > wt.Y3) range.Note("Y2 = " + ValueText(wt.Y2) + " IS BELOW Y3 = " + ValueText(wt.Y3));
  range.Check("Y1", wt.Y1, 0, bottom);
  range.Check("Y2", wt.Y2, 0, bottom);
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN WATER PRESSURE DATA");

  if (!WritesNotes(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> WATER PRESSURE IS CHANGED AS FOLLOWING");
  out.WriteLine("");
  const float points[3][2] = {{wt.Y1, wt.W1}, {wt.Y2, wt.W2}, {wt.Y3, wt.W3}};
  for (const auto& p : points) {
    out.WriteLine("  AT   Y = " + FmtN(p[0], 4, 1) + "  WP = " + FmtN(p[1], 3, 2));
  }
  out.WriteLine("");
}

void ReadGwl(RunContext& ctx) {
  GroundWater& gw = ctx.Gwl;
  ctx.WaterLevelChanged = 1;
  SplitFields(4);
  float wallSide = static_cast<float>(RoundTenth(FieldSingle[2]));
  const float excavationSide = static_cast<float>(RoundTenth(FieldSingle[3]));
  // A stored 0 means that no level was given: a level at the surface is
  // kept just below it.
  if (wallSide == 0) wallSide = 0.01f;

  ctx.PreviousWallSideLevel = gw.WallSideLevel;
  ctx.PreviousExcavationSideLevel = gw.ExcavationSideLevel;
  gw.WallSideLevel = wallSide;
  if (excavationSide != 0) gw.ExcavationSideLevel = excavationSide * kGivenLevelMark;

  const float u = UnitFactor(ctx);
  if (FieldSingle[4] > 0) {
    gw.WaterUnitWeight = FieldSingle[4];
  } else if (gw.WaterUnitWeight == 0) {
    gw.WaterUnitWeight = 1 * u;
  }

  const float bottom = WallBottom(ctx);
  StepRange range;
  range.Check("ACTIVE SIDE LEVEL", gw.WallSideLevel, 0, bottom);
  if (gw.ExcavationSideLevel / kGivenLevelMark > bottom) {
    range.Note("PASSIVE SIDE LEVEL = " + ValueText(gw.ExcavationSideLevel / kGivenLevelMark) +
               " IS BELOW THE WALL BOTTOM AT " + ValueText(bottom));
  }
  range.Check("WATER UNIT WEIGHT", gw.WaterUnitWeight, 0, 3 * u);
  range.Report(ctx, "WARNING : RANGE OF PARAMETER IN GWL DATA");
}

}  // namespace kadon
