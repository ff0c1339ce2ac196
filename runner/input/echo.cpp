#include "runner/input/echo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

// The echo's writer: its own line count (advanced by fixed amounts, not by
// the lines written) decides the page breaks. A line may be built from
// pieces; it is ended before a page break so that the form feed stands on a
// line of its own.
class EchoWriter {
public:
  explicit EchoWriter(RunContext& ctx) : ctx_(ctx) {}

  void Line(const std::string& text = "") { ctx_.Listing.WriteLine(text); }
  void Add(int n) { count_ += n; }
  void Break() {
    if (count_ >= 60 && !pending_.empty()) EndLine();
    PageBreak(ctx_, count_);
  }
  // A line preceded by a break and followed by count +1.
  void CountedLine(const std::string& text = "") {
    Break();
    Line(text);
    Add(1);
  }
  void Piece(const std::string& text) { pending_ += text; }
  void EndLine() {
    Line(pending_);
    pending_.clear();
  }

private:
  RunContext& ctx_;
  int count_ = 1;
  std::string pending_;
};

std::string PointEntry(int k, float depth) { return "   (" + F(k, 3, 0) + ") " + F(depth, 3, 2); }

// The unit system, after the form feed that opens the echo.
void EchoUnit(EchoWriter& e, const RunContext& ctx) {
  e.Line("\f");
  e.Add(3);
  e.Line();
  e.Line(std::string(">> Unit = ") + (ctx.UnitSystem == "M" ? "     Metric <<" : "     SI <<"));
  e.Line();
  e.Add(6);
  e.Line();
}

// The soil properties, top and bottom of each soil.
void EchoSoils(EchoWriter& e, const RunContext& ctx, const std::string& u) {
  const ModelCounts& n = ctx.Counts;
  e.Line(">> SOIL PROPERTY DATA <<");
  e.Line(" Soil      rt     rsub       C       Phi        Ks");
  e.Line("  No.   " + u + "/m3) " + u + "/m3)  " + u + "/m2)    (deg)    " + u + "/m3)");
  e.Add(4);

  for (int k = 1; k <= n.SoilCount; ++k) {
    const SoilProp& s = ctx.SoilProps[static_cast<size_t>(k)];
    e.Break();
    e.Line();
    e.Line(F(k, 4, 0) + std::string(18, ' ') + s.Name);
    e.Line(" Top :   " + F(s.rt, 2, 2) + F(s.rsub, 6, 2) + F(s.CTop, 6, 2) + F(s.PhiTop, 7, 1) +
           F(s.KsTop, 10, 1));
    e.Line(" Bot :   " + F(s.rt, 2, 2) + F(s.rsub, 6, 2) + F(s.CBot, 6, 2) + F(s.PhiBot, 7, 1) +
           F(s.KsBot, 10, 1));
    e.Add(4);
  }
}

// The profile layers and the soils on either side.
void EchoProfile(EchoWriter& e, const RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  e.Line();
  e.Line(">> PROFILE OF SOIL STRATA <<");
  e.Line(" Profile      Top     Bottom     Active     Passive");
  e.Line("     no.     Depth     Depth    Soil no.    Soil no.");
  e.Add(4);
  for (int k = 1; k <= n.ProfileCount; ++k) {
    const ProfileLayer& p = ctx.ProfileLayers[static_cast<size_t>(k)];
    e.Break();
    e.Line(F(k, 7, 0) + F(p.Top, 8, 2) + F(p.Bottom, 7, 2) + F(p.ActiveSoil, 11, 0) +
           F(p.PassiveSoil, 12, 0));
    e.Add(1);
  }
  e.Break();
}

// The vertical wall sections, as written and per metre, and their notes.
void EchoWallSections(EchoWriter& e, const RunContext& ctx, const std::string& u) {
  const ModelCounts& n = ctx.Counts;
  e.Line();
  e.Line(">> VERTICAL WALL DATA <<");
  e.Line(std::string(62, ' ') + "*1      *2       *3  ");
  e.Line("Vwall  Depth      Area            i             E    Space  pRatio  aRatio   Myield");
  e.Line("  No    (m)     " + std::string("  (m2)          (m4)        ") + u +
         "/m2)   (m)                  " + u + "-m/ea)");
  e.Line();
  e.Add(6);
  for (int k = 1; k <= n.SectionCount; ++k) {
    const WallSection& w = ctx.WallSections[static_cast<size_t>(k)];
    e.Break();
    e.Line(F(k, 4, 0) + F(w.Depth, 6, 1) + F(w.Area, 3, 9) + F(w.Inertia, 3, 9) +
           F(w.Modulus, 11, 1) + F(w.Space, 4, 2) + F(w.pRatio, 4, 3) + F(w.aRatio, 4, 3) +
           F(w.Myield, 5, 2));
    const float area = w.Area / w.Space;
    const float inertia = w.Inertia / w.Space;
    const float modulus = w.Modulus / w.Space;
    e.Line("            ( " + F(area, 1, 9) + F(inertia, 3, 9) + F(modulus, 11, 1) +
           " )             (divided by space)");
    e.Add(2);
  }
  e.Break();
  e.Line();
  e.Line("Note 1) pRatio is effective earth acting width of wall at Passive side ");
  e.Line("        to unit width ( k*B/1m ) for vertical wall below excavation line");
  e.Line("     2) aRatio is effective earth acting width of wall at Active side ");
  e.Line("        to unit width ( k*B/1m ) for vertical wall below excavation line");
  e.Line("     3) If Myield is not 0.0, elasto-plastic check is done and if actual wall ");
  e.Line("        moment exeeds Myield, beam inertia is changed as plastic hinge to ");
  e.Line("        carry only Myield");
  e.Add(6);
}

// The struts, when the model has any.
void EchoStruts(EchoWriter& e, const RunContext& ctx, const std::string& u) {
  const ModelCounts& n = ctx.Counts;
  if (n.StrutCount >= 1) {
    e.CountedLine();
    e.CountedLine(">> STRUT DATA <<");
    e.CountedLine(std::string(52, ' ') + "*1  ");
    e.CountedLine("Strut   Depth      Area   Length   Space    Pini   Dini   Spring   Loss");
    e.CountedLine("  No     (m)       (m2)     (m)     (m)   " + u + "/m)   (mm)   " + u + "/m)     % ");
    for (int k = 1; k <= n.StrutCount; ++k) {
      const StrutSupport& s = ctx.StrutSupports[static_cast<size_t>(k)];
      e.CountedLine();
      // Per strut: the pre-load of one strut, the installation displacement
      // in mm with its stored sign.
      const float preload = s.Pini * s.Space;
      const float diniMm = s.Dini * 1000;
      e.CountedLine(F(k, 4, 0) + F(s.Depth, 6, 2) + F(s.Area, 4, 6) + F(s.Length, 5, 1) +
                    F(s.Space, 6, 1) + F(preload, 7, 1) + F(diniMm, 5, 1));
      // Per metre of wall, and the loss in percent.
      const float area = s.Area / s.Space;
      const float lossPercent = s.Loss * 100;
      e.CountedLine("              ( " + F(area, 1, 6) + F(s.Pini, 22, 1) + F(s.Spring, 16, 0) +
                    F(lossPercent, 4, 1) + " )");
    }
    e.CountedLine("Note 1) Dini is ininitial displacement of strut ");
    e.CountedLine();
    e.Break();
  }
}

// The anchors, when the model has any.
void EchoAnchors(EchoWriter& e, const RunContext& ctx, const std::string& u) {
  const ModelCounts& n = ctx.Counts;
  if (n.AnchorCount >= 1) {
    e.CountedLine();
    e.CountedLine(">> ANCHOR DATA <<");
    e.CountedLine(std::string(60, ' ') + "*1");
    e.CountedLine("Anchor  Depth      Area     Angle  Length  Space    Pini   Dini   Spring    Loss");
    e.CountedLine("  No     (m)       (m2)     (deg)    (m)    (m)   " + u + "/m)   (mm)   " + u +
                  "/m)      %");
    for (int k = 1; k <= n.AnchorCount; ++k) {
      const AnchorSupport& a = ctx.AnchorSupports[static_cast<size_t>(k)];
      const double c = std::cos(a.Angle * 3.141592654 / 180);
      e.CountedLine();
      // Per anchor along its axis: Pini is stored horizontal and per metre.
      const float spacePini = a.Space * a.Pini;
      const float diniMm = a.Dini * 1000;
      e.CountedLine(F(k, 4, 0) + F(a.Depth, 6, 2) + F(a.Area, 4, 7) + F(a.Angle, 5, 1) +
                    F(a.Length, 6, 1) + F(a.Space, 5, 1) + F(spacePini / c, 7, 1) + F(diniMm, 5, 1));
      const float lossPercent = a.Loss * 100;
      e.CountedLine("              ( " + F(a.Area * c / a.Space, 1, 7) + std::string(19, ' ') +
                    F(a.Pini, 10, 1) + F(a.Spring, 15, 1) + F(lossPercent, 5, 1) + " )");
      e.Break();
    }
    e.CountedLine("Note 1) Dini is ininitial displacement of anchor ");
    e.CountedLine();
  }
}

// One note per node that two or more struts or anchors share: while they
// act together their springs add up at that node.
void EchoSharedSupportNodes(EchoWriter& e, const RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  std::vector<std::vector<std::string>> atNode(static_cast<size_t>(std::max(n.NodeCount, 0)) + 1);
  auto add = [&](int node, const std::string& name) {
    if (node >= 1 && node <= n.NodeCount) atNode[static_cast<size_t>(node)].push_back(name);
  };
  for (int k = 1; k <= n.StrutCount; ++k) {
    add(ctx.StrutSupports[static_cast<size_t>(k)].Node, "Strut " + std::to_string(k));
  }
  for (int k = 1; k <= n.AnchorCount; ++k) {
    add(ctx.AnchorSupports[static_cast<size_t>(k)].Node, "Anchor " + std::to_string(k));
  }
  bool any = false;
  for (int i = 1; i <= n.NodeCount; ++i) {
    const std::vector<std::string>& names = atNode[static_cast<size_t>(i)];
    if (names.size() < 2) continue;
    std::string list = names.front();
    for (size_t j = 1; j < names.size(); ++j) list += (j + 1 == names.size() ? " and " : ", ") + names[j];
    const float depth = ctx.WallNodes[static_cast<size_t>(i)].Depth;
    e.CountedLine("Note) " + list + " share node " + std::to_string(i) + " (" + FmtN(depth, 1, 2) +
                  " m): acting together, their springs add");
    any = true;
  }
  if (any) e.CountedLine();
}

// The slabs, when the model has any.
void EchoSlabs(EchoWriter& e, const RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  if (n.SlabCount >= 1) {
    e.CountedLine();
    e.CountedLine(">> SLAB DATA <<");
    e.CountedLine("SLAB     Depth    Thkness    Length   ");
    e.CountedLine("  No      (m)       (m)        (m)    ");
    e.CountedLine();
    for (int k = 1; k <= n.SlabCount; ++k) {
      const SlabSupport& s = ctx.SlabSupports[static_cast<size_t>(k)];
      e.CountedLine(F(k, 4, 0) + F(s.Depth, 7, 2) + F(s.Thickness, 7, 3) + F(s.Length, 7, 1));
    }
    e.CountedLine();
  }
}

// The inner walls, when the model has any.
void EchoInnerWalls(EchoWriter& e, const RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  if (n.InnerWallCount >= 1) {
    e.CountedLine();
    e.CountedLine(">> WALL DATA <<");
    e.CountedLine(std::string(57, ' ') + "*1");
    e.CountedLine(" Wall    Dtop     Dbot");
    e.CountedLine("  No     (m)      (m) ");
    e.CountedLine();
    for (int k = 1; k <= n.InnerWallCount; ++k) {
      const InnerWall& w = ctx.InnerWalls[static_cast<size_t>(k)];
      e.CountedLine(F(k, 4, 0) + F(w.Top, 7, 1) + F(w.Bottom, 7, 1));
    }
    e.CountedLine();
    e.Break();
  }
}

// The single values: the smallest soil spring and the refill behind an inner wall.
void EchoSingleValues(EchoWriter& e, const RunContext& ctx) {
  e.Add(3);
  e.Line();
  e.Line(">> Minimum Soil Spring Constant  = " + F(ctx.MinSoilSpring, 4, 2));
  e.Line();
  e.Add(4);
  e.Line();
  e.Line(">> Elastic Modulus of Refill Soil  = " + F(ctx.RefillModulus, 6, 2));
  e.Line(">> Gap of Refill Soil  = " + F(ctx.RefillGap, 3, 3));
  e.Line();
  e.Break();
}

// How the nodes were generated and the depth of every node, five to a line.
void EchoDivisionPoints(EchoWriter& e, const RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  auto lineThenBreak = [&](const std::string& text) {
    e.Line(text);
    e.Add(1);
    e.Break();
  };
  lineThenBreak("");
  lineThenBreak(">> VERTICAL POINTS ARE GENERATED AT SPECIFIC POINTS AS SOIL BOUNDARY,");
  lineThenBreak("   STRUT,ANCHOR AND SLAB LOCATION,LOADING LOCATION ETC.");
  lineThenBreak("");
  lineThenBreak("   ADITIONAL POINTS ARE GENERATED IN " + F(ctx.DivisionInterval, 3, 2) + " m INTERVAL");
  lineThenBreak("");
  lineThenBreak(">> VERTICAL DIVISION POINTS <<");

  // Five entries to a line; the line before the first entry is empty.
  for (int j = 1; j <= n.NodeCount; ++j) {
    if (j % 5 == 1) {
      e.Break();
      e.EndLine();
      e.Add(1);
    }
    e.Break();
    e.Piece(PointEntry(j, ctx.WallNodes[static_cast<size_t>(j)].Depth));
  }
  e.Break();
  e.EndLine();
  e.Add(1);
  e.Break();
  e.Line();
  e.Add(1);
  e.Break();
  e.Line(">> PRINT OUT POINTS <<");
  e.Add(1);
  e.Break();
}

// The nodes whose results are printed, five to a line.
void EchoPrintPoints(EchoWriter& e, const RunContext& ctx) {
  const ModelCounts& n = ctx.Counts;
  int k = 0;
  for (int j = 1; j <= n.NodeCount; ++j) {
    const WallNode& node = ctx.WallNodes[static_cast<size_t>(j)];
    if (node.OutputFlag != 1) continue;
    ++k;
    if (k % 5 == 1) {
      e.Break();
      e.EndLine();
      e.Add(1);
    }
    e.Piece(PointEntry(k, node.Depth));
  }
  e.EndLine();
}

}  // namespace

// The blocks in the order of the listing; the writer's line count runs on
// from one block to the next.
void EchoModelData(RunContext& ctx) {
  EchoWriter e(ctx);
  const std::string u = ForceUnitLabel(ctx);
  EchoUnit(e, ctx);
  EchoSoils(e, ctx, u);
  EchoProfile(e, ctx);
  EchoWallSections(e, ctx, u);
  EchoStruts(e, ctx, u);
  EchoAnchors(e, ctx, u);
  EchoSharedSupportNodes(e, ctx);
  EchoSlabs(e, ctx);
  EchoInnerWalls(e, ctx);
  EchoSingleValues(e, ctx);
  EchoDivisionPoints(e, ctx);
  EchoPrintPoints(e, ctx);
}

}  // namespace kadon
