// The step commands that change the ground: EXCAVATION, FILL, VOID, PROFILE
// CHANGE and ARCHING.
// Declared in runner/input/stepreader.h.
#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"
#include "runner/input/prepare.h"
#include "runner/input/recordchecks.h"
#include "runner/input/stepreader.h"

namespace kadon {

namespace {

// A depth rounded to 0.1 m and made positive.
float PositiveDepth(float written) {
  const double d = RoundTenth(written);
  return static_cast<float>(d < 0 ? -d : d);
}

bool Listed(const RunContext& ctx) { return ctx.OutputOption >= 1; }

// Whether a field's text begins with a number (a sign, then a digit or a
// point and a digit).
bool HasLeadingNumber(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

void ExcavationCommand(RunContext& ctx, float wallBottom) {
  ExcavationState& x = ctx.Excavation;
  x.EarlierExcavationDepth = x.PreviousExcavationDepth;
  x.PreviousExcavationDepth = x.ExcavationDepth;
  x.ExcavatedFlag = 1;
  SplitFields(4);
  x.ExcavationDepth = PositiveDepth(FieldSingle[2]);
  // One warning a line: the slip in the line itself says more than the
  // range it leads to, and it names what the depth taken means beside the
  // earlier level and the wall.
  std::string where;
  if (x.ExcavationDepth < x.PreviousExcavationDepth) {
    where = "ABOVE THE EARLIER LEVEL AT " + FmtN(x.PreviousExcavationDepth, 1, 2) + " M";
  } else if (x.ExcavationDepth > wallBottom) {
    where = "BELOW THE WALL BOTTOM AT " + FmtN(wallBottom, 1, 2) + " M";
  }
  if (!HasLeadingNumber(FieldText[2])) {
    ReportMessage(ctx, 1, "WARNING : EXCAVATION WITHOUT A DEPTH " + StepLinePlace(ctx) + " (TAKEN AS 0 M" +
                              (where.empty() ? "" : ", " + where) + ")");
  } else if (FieldSingle[2] < 0) {
    ReportMessage(ctx, 1, "WARNING : NEGATIVE EXCAVATION DEPTH " + StepLinePlace(ctx) + " (TAKEN AS " +
                              TrimBlanks(FmtN(x.ExcavationDepth, 2, 1)) + " M" + (where.empty() ? "" : ", " + where) +
                              ")");
  } else if (!where.empty()) {
    StepRange range;
    range.Note("DEPTH = " + FmtN(x.ExcavationDepth, 1, 2) + " M IS " + where);
    range.Report(ctx, "WARNING : RANGE OF PARAMETER EXCAVATION DATA");
  }
  if (Listed(ctx)) {
    ctx.Listing.WriteLine(">> EXCAVATION DATA <<");
    ctx.Listing.WriteLine("");
    ctx.Listing.WriteLine(FmtN(x.PreviousExcavationDepth, 5, 2) + " m to" +
                          FmtN(x.ExcavationDepth, 5, 2) + " m is excavated");
  }
}

void FillCommand(RunContext& ctx) {
  SplitFields(5);
  const float wallSideTop = FieldSingle[2];
  float wallSideSoil = FieldSingle[3];
  const float excavationSideTop = FieldSingle[4];
  float excavationSideSoil = FieldSingle[5];
  ctx.FillFlag = 1;
  StepRange range;
  const float layer1Bottom = ctx.ProfileLayers.size() > 1 ? ctx.ProfileLayers[1].Bottom : 0;
  ExcavationState& x = ctx.Excavation;

  // A depth is taken as positive, as EXCAVATION takes it.
  const auto negativeTop = [&range](const char* side, float written) {
    if (written < 0) {
      range.Note(std::string(side) + " TOP = " + ValueText(written) + " M IS NEGATIVE",
                 "AS " + TrimBlanks(FmtN(PositiveDepth(written), 2, 1)) + " M");
    }
  };
  if (wallSideSoil != 0) {
    negativeTop("ACTIVE SIDE", wallSideTop);
    // there is no void to fill
    if (ctx.VoidFlag == 0) range.Note("THE ACTIVE SIDE HAS NO VOID TO FILL", "AS FILLED ALL THE SAME");
    const float top = PositiveDepth(wallSideTop);
    if (wallSideSoil < 0) range.Note("ACTIVE SIDE SOIL = " + ValueText(wallSideSoil));
    wallSideSoil = static_cast<float>(Int(wallSideSoil));
    // The fill reaches down to the earlier fill, the first one to the
    // bottom of the first layer.
    const float bottom = ctx.FillTop < 0 ? layer1Bottom : ctx.FillTop;
    ctx.FillTop = top;
    for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
      WallNode& node = ctx.WallNodes[static_cast<size_t>(i)];
      if (top <= node.Depth && node.Depth < bottom) node.ActiveSoil = ToInt16(wallSideSoil);
    }
  }

  if (excavationSideSoil != 0) {
    negativeTop("PASSIVE SIDE", excavationSideTop);
    const float top = PositiveDepth(excavationSideTop);
    if (excavationSideSoil < 0) range.Note("PASSIVE SIDE SOIL = " + ValueText(excavationSideSoil));
    excavationSideSoil = static_cast<float>(Int(excavationSideSoil));
    if (top > x.ExcavationDepth) {
      range.Note("PASSIVE SIDE TOP = " + FmtN(top, 1, 2) + " M IS BELOW THE EXCAVATION LEVEL AT " +
                 FmtN(x.ExcavationDepth, 1, 2) + " M");
    }
    // The excavation level rises to the top of the fill.
    x.EarlierExcavationDepth = x.PreviousExcavationDepth;
    x.PreviousExcavationDepth = x.ExcavationDepth;
    x.ExcavationDepth = top;
    for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
      WallNode& node = ctx.WallNodes[static_cast<size_t>(i)];
      if (x.ExcavationDepth <= node.Depth && node.Depth < x.PreviousExcavationDepth) {
        node.PassiveSoil = ToInt16(excavationSideSoil);
        node.SpringArea = node.ActiveWidth * node.TribLength;
      }
    }
  }

  range.Report(ctx, "WARNING : RANGE OF PARAMETER FILL DATA");
  if (Listed(ctx)) {
    TextWriter& out = ctx.Listing;
    out.WriteLine(">> FILL DATA <<");
    if (wallSideSoil != 0) {
      out.WriteLine("");
      out.WriteLine("Active Side  : " + FmtN(wallSideTop, 5, 2) + " m to" + FmtN(layer1Bottom, 5, 2) +
                    " m is filled");
    }
    if (excavationSideSoil != 0) {
      out.WriteLine("");
      out.WriteLine("Passive Side : " + FmtN(x.ExcavationDepth, 5, 2) + " m to" +
                    FmtN(x.PreviousExcavationDepth, 5, 2) + " m is filled");
    }
  }
}

bool VoidCommand(RunContext& ctx) {
  SplitFields(3);
  const int n = CInt(FieldSingle[2]);
  const int count = static_cast<int>(ctx.ProfileLayers.size()) - 1;
  if (n < 1 || n > count) {
    return RefuseRun(ctx, "VOID DATA " + StepLinePlace(ctx) + " : LAYER " + std::to_string(n) +
                              " IS NOT A LAYER OF THE PROFILE (1 TO " + std::to_string(count) + ")");
  }
  for (int i = 1; i <= n; ++i) {
    ctx.ProfileLayers[static_cast<size_t>(i)].ActiveSoil = 0;
    ctx.ProfileLayers[static_cast<size_t>(i)].PassiveSoil = 0;
  }
  ctx.Excavation.ExcavationDepth = ctx.ProfileLayers[static_cast<size_t>(n)].Bottom;
  ctx.VoidFlag = -1;
  return true;
}

namespace {

// A profile change reads a layer and its soils, with the layer's bottom
// depth between them when four numbers are given (the form of a PROFILE row
// of the model). A value after the soils is read by nothing: it is told
// under the line, with what the change did. `lastRead` is the field of the
// excavation side's soil; the fields of InputLine are split anew here.
void TellProfileValuesLeftOver(RunContext& ctx, int lastRead, int layer, int active, int passive) {
  SplitFields(kMaxFields);
  std::string after;
  int count = 0;
  for (int i = lastRead + 1; i <= kMaxFields && !FieldText[static_cast<size_t>(i)].empty(); ++i, ++count) {
    after += (after.empty() ? "" : " ") + FieldText[static_cast<size_t>(i)];
  }
  if (count == 0) return;
  ReportMessage(ctx, 1, "WARNING : VALUE LEFT OVER IN PROFILE CHANGE " + StepLinePlace(ctx) +
                            " (A PROFILE CHANGE READS A LAYER AND ITS SOILS: LAYER " + std::to_string(layer) +
                            " TAKES SOIL " + std::to_string(active) + " BEHIND THE WALL AND " +
                            std::to_string(passive) + " IN FRONT; " + (count == 1 ? "THE VALUE " : "THE VALUES ") +
                            after + (count == 1 ? " IS" : " ARE") + " SKIPPED)");
}

}  // namespace

bool ProfileChangeCommand(RunContext& ctx) {
  const LineWords words = WordsOfLine(InputLine);
  if (words.Word == LineWord::Unknown) {
    return RefuseRun(ctx, "PROFILE DATA " + StepLinePlace(ctx) +
                              " : THE WORD AFTER PROFILE IS NOT CHANGE (PROFILE [CHANGE] n sa [sp])");
  }
  SplitFields(6);
  float v[7];
  std::string text[7];
  for (int i = 1; i <= 6; ++i) {
    v[i] = FieldSingle[static_cast<size_t>(i)];
    text[i] = FieldText[static_cast<size_t>(i)];
  }
  // PROFILE CHANGE n ...: the word CHANGE (C, CH, CHA ...) takes no place.
  if (words.Word == LineWord::Change) {
    for (int i = 2; i <= 5; ++i) {
      v[i] = v[i + 1];
      text[i] = text[i + 1];
    }
  }
  // A word where a number is read would be taken as 0: as soil 0, or as
  // the excavation side's "the same soil" (PROFILE CHANGE 1 2 X).
  for (int i = 2; i <= 4; ++i) {
    if (IsWordField(text[i])) {
      return RefuseRun(ctx, "PROFILE DATA " + StepLinePlace(ctx) + " : " + text[i] +
                                " IS NOT A NUMBER (PROFILE [CHANGE] n [depth] sa [sp])");
    }
  }
  // Four numbers: the layer's bottom depth stands between n and the soils,
  // as in a PROFILE row of the model. The layer keeps its own bottom, so
  // the depth is not read; a fourth number of 0, or a note after the soils
  // that begins with a digit, is no depth form.
  const bool withDepth = ProfileChangeHasDepth(InputLine);
  if (withDepth) {
    v[3] = v[4];
    v[4] = v[5];
  }
  // The numbers of a layer and its soils are whole: each is read rounded,
  // and an excavation-side soil that reads 0 is the retained side's.
  if (CInt(v[4]) == 0) v[4] = v[3];
  const int n = CInt(v[2]);
  const int active = CInt(v[3]);
  const int passive = CInt(v[4]);
  const int count = static_cast<int>(ctx.ProfileLayers.size()) - 1;
  if (n < 1 || n > count) {
    return RefuseRun(ctx, "PROFILE DATA " + StepLinePlace(ctx) + " : LAYER " + std::to_string(n) +
                              " IS NOT A LAYER OF THE PROFILE (1 TO " + std::to_string(count) + ")");
  }
  // A soil the model lacks would leave the layer without its properties;
  // soil 0 (or below) is no soil either, not a "keep the soil".
  for (const int soil : {active, passive}) {
    if (soil < 1 || soil > ctx.Counts.SoilCount) {
      return RefuseRun(ctx, "PROFILE DATA " + StepLinePlace(ctx) + " : SOIL " + std::to_string(soil) +
                                " IS NOT A SOIL OF THE MODEL (1 TO " + std::to_string(ctx.Counts.SoilCount) + ")");
    }
  }
  TellProfileValuesLeftOver(ctx, (words.Word == LineWord::Change ? 1 : 0) + (withDepth ? 5 : 4), n, active, passive);
  ProfileLayer& layer = ctx.ProfileLayers[static_cast<size_t>(n)];
  layer.ActiveSoil = static_cast<int16_t>(active);
  layer.PassiveSoil = static_cast<int16_t>(passive);
  if (Listed(ctx)) {
    ctx.Listing.WriteLine(">> PROFILE OF SOIL STRATUM IS CHANGED ");
    // The numbers as taken: 2.5 is layer or soil 2, not the 3 that
    // rounding the written value for print would show.
    ctx.Listing.WriteLine(" PROFILE NO.= " + FmtN(n, 3, 0) + ", ACTIVE SIDE SOIL NO = " + FmtN(active, 3, 0) +
                          " PASSIVE SIDE SOIL NO.= " + FmtN(passive, 3, 0));
    ctx.Listing.WriteLine("");
  }
  return true;
}

void ArchingCommand(RunContext& ctx) {
  ctx.PreviousArchingActiveRatio = ctx.ArchingActiveRatio;
  ctx.PreviousArchingResidualRatio = ctx.ArchingResidualRatio;
  SplitFields(3);
  auto ratio = [](float v) { return v > 1 ? v / 100 : v; };
  ctx.ArchingActiveRatio = ratio(FieldSingle[2]);
  ctx.ArchingResidualRatio = ratio(FieldSingle[3]);
  // Shares of a pressure and of a weight: a fraction from 0 to 1, or a
  // percentage up to 100.
  StepRange range;
  range.Check("ACTIVE REDUCTION", ctx.ArchingActiveRatio, 0, 1);
  range.Check("RESIDUAL WEIGHT", ctx.ArchingResidualRatio, 0, 1);
  range.Report(ctx, "WARNING : RANGE OF PARAMETER ARCHING DATA");
  if (!Listed(ctx)) return;
  TextWriter& out = ctx.Listing;
  out.WriteLine(">> ARCHING EFFECT <<");
  out.WriteLine("");
  if (ctx.ArchingActiveRatio == 0 && ctx.ArchingResidualRatio == 0) return;
  const std::string active = FmtN(100 * ctx.ArchingActiveRatio, 3, 1);
  const std::string residual = FmtN(100 * ctx.ArchingResidualRatio, 3, 1);
  out.WriteLine("");
  out.WriteLine("   " + active + " % of Active Earth Press. is reduced ");
  out.WriteLine("         between lowest support to excavation bottom by the Arching effect");
  out.WriteLine("");
  out.WriteLine("   " + residual + " % of Excavated weight is assumed to be residual in the");
  out.WriteLine("        underlain soil and thus Passive Earth pressure is Increased ");
  out.WriteLine("");
  out.WriteLine("         최 하단 지보공에서 굴착면 사이의 주동 토압은 아치작용으로 인하여");
  out.WriteLine("   " + active + " % 가 감소하는 것으로 가정함 ");
  out.WriteLine("");
  out.WriteLine("        굴착되는 토사중량의 " + residual + " % 에 해당하는 잔류응력이 ");
  out.WriteLine("        하부 지반내에 잔류하는 것으로 가정하며, 따라서 수동토압이 증가됨");
}

}  // namespace kadon
