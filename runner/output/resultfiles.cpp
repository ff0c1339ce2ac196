/*
 * Writes the graphic result file. WriteGraphicHeader runs once with the model's layout,
 * WriteGraphicStep after each analysed step with that step's state, and WriteGraphicEnd last. Most
 * lines are built in one PrintZone, which ZoneLine writes and clears so the same zone carries line
 * after line. WriteGraphicStep is the only writer here that changes the model: it raises small
 * forces of built supports in their records.
 */
#include "runner/output/resultfiles.h"

#include <cmath>

#include "common/numtext.h"

namespace kadon {

namespace {

// Clearing after each write is what lets one zone build the next line from nothing.
void ZoneLine(TextWriter& out, PrintZone& z) {
  out.WriteLine(z.str());
  z.clear();
}

// Number, two blanks, then " 0" for a support not in place or its force.
std::string SupportLine(int i, bool shown, double force) {
  return FmtN(i, 4, 0) + "  " + (shown ? FmtN(force, 6, 3) : std::string(" 0"));
}

}  // namespace

void WriteGraphicHeader(TextWriter& kd2, const RunModel& model) {
  const ModelCounts& c = model.Counts;
  kd2.WriteLine(model.ProjectTitle);
  PrintZone z;
  // With no nodes the bottom depth written is 0 rather than a read of node 0.
  z.Num(c.NodeCount >= 1 ? model.WallNodes[c.NodeCount].Depth : 0.0f);
  ZoneLine(kd2, z);
  // The six counts run together, 4 wide each, so they can only be split by width. E.g. 3 layers
  // and 12 nodes start "   3  12".
  kd2.WriteLine(FmtN(c.ProfileCount, 4, 0) + FmtN(c.NodeCount, 4, 0) + FmtN(c.StrutCount, 4, 0) +
                FmtN(c.AnchorCount, 4, 0) + FmtN(c.SlabCount, 4, 0) +
                FmtN(c.InnerWallCount, 4, 0));
  for (int i = 1; i <= c.ProfileCount; ++i) {
    z.Num(i).Comma().Num(model.ProfileLayers[i].Top);
    ZoneLine(kd2, z);
  }
  for (int i = 1; i <= c.NodeCount; ++i) {
    const WallNode& n = model.WallNodes[i];
    z.Num(i).Comma().Num(n.Depth).Comma().Num(n.OutputFlag);
    ZoneLine(kd2, z);
  }
  for (int i = 1; i <= c.StrutCount; ++i) {
    z.Num(i).Comma().Num(model.StrutSupports[i].Depth);
    ZoneLine(kd2, z);
  }
  for (int i = 1; i <= c.AnchorCount; ++i) {
    const AnchorSupport& a = model.AnchorSupports[i];
    z.Num(i).Comma().Num(a.Depth).Comma().Num(a.Angle);
    ZoneLine(kd2, z);
  }
  for (int i = 1; i <= c.SlabCount; ++i) {
    z.Num(i).Comma().Num(model.SlabSupports[i].Depth);
    ZoneLine(kd2, z);
  }
  for (int i = 1; i <= c.InnerWallCount; ++i) {
    const InnerWall& w = model.InnerWalls[i];
    z.Num(i).Comma().Num(w.Top).Comma().Num(w.Bottom);
    ZoneLine(kd2, z);
  }
}

void WriteGraphicStep(TextWriter& kd2, RunModel& model, const GraphicStepHead& head,
                      int iterationCount, float largestChange, const std::string& messageText) {
  const ModelCounts& c = model.Counts;
  PrintZone z;
  z.Text("STEP").Semicolon().Text("  ").Semicolon().Num(head.StepNumber);
  ZoneLine(kd2, z);
  kd2.WriteLine(head.StepName);
  z.Num(head.ExcavationDepth).Comma().Num(head.WallSideWaterLevel).Comma();
  z.Num(head.ExcavationSideWaterLevel).Comma().Num(head.WaterPressureStart).Comma();
  z.Num(head.FillLevel);
  ZoneLine(kd2, z);

  for (int i = 1; i <= c.NodeCount; ++i) {
    z.Num(i).Comma().Num(model.WallNodes[i].Disp).Comma().Num(model.ActiveSideNodes[i].FinalPressure);
    ZoneLine(kd2, z);
  }
  // Elements lie between consecutive nodes, so there is one fewer than nodes; with one node or
  // none this loop writes nothing.
  for (int i = 1; i <= c.NodeCount - 1; ++i) {
    const ElementResult& e = model.ElementResults[i];
    z.Text(FmtN(i, 4, 0)).Semicolon().Text("  ").Semicolon().Num(e.ShearTop).Comma();
    z.Num(e.ShearBottom).Comma().Num(e.MomentTop).Comma().Num(e.MomentBottom);
    ZoneLine(kd2, z);
  }

  // A built support's force of 0.1 or less is raised to 0.1 in its record
  // before it is written; the listing and the extremes file, written
  // earlier in the step, keep the value before.
  for (int i = 1; i <= c.StrutCount; ++i) {
    StrutSupport& s = model.StrutSupports[i];
    // States 0 and 3 both count as not built; such a strut gets " 0" and its record is left as it
    // was.
    const bool built = s.State != 0 && s.State != 3;
    if (built && s.Force <= 0.1f) s.Force = 0.1f;
    kd2.WriteLine(SupportLine(i, built, s.Space * s.Force));
  }
  for (int i = 1; i <= c.AnchorCount; ++i) {
    AnchorSupport& a = model.AnchorSupports[i];
    const bool built = a.State != 0 && a.State != 3;
    if (built && a.Force <= 0.1f) a.Force = 0.1f;
    // The force per metre is spacing times stored force; e.g. spacing 2 and a floored 0.1 give
    // 0.2, which AnchorAxialForce then turns along the anchor's angle.
    const float perMetre = a.Space * a.Force;
    kd2.WriteLine(SupportLine(i, built, AnchorAxialForce(perMetre, a.Angle)));
  }
  for (int i = 1; i <= c.SlabCount; ++i) {
    SlabSupport& s = model.SlabSupports[i];
    const bool built = s.Installed != 0;
    if (built && s.Force <= 0.1f) s.Force = 0.1f;
    kd2.WriteLine(SupportLine(i, built, s.Force));
  }
  for (int i = 1; i <= c.InnerWallCount; ++i) {
    const InnerWall& w = model.InnerWalls[i];
    // An inner wall has no force here: its installed value itself is written, and " 0" when that
    // is 0.
    kd2.WriteLine(SupportLine(i, w.Installed != 0, w.Installed));
  }

  // A largest change of exactly 0 is written as " 0", like an unbuilt support; any other value
  // goes out 6 wide with 3 decimals.
  kd2.WriteLine(FmtN(iterationCount, 4, 0) + "  " +
                (largestChange == 0 ? std::string(" 0") : FmtN(largestChange, 6, 3)));
  // Every message entered the text as a line break and the message, so an
  // empty text gives one empty line and otherwise an empty line comes first.
  kd2.WriteLine(messageText);
}

void WriteGraphicEnd(TextWriter& kd2) { kd2.WriteLine("STEP   -1000"); }

}  // namespace kadon
