#include "runner/input/modelreader.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/modelparse.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "runner/input/keydepths.h"
#include "runner/input/prepare.h"
#include "runner/input/recordchecks.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

constexpr float kNoBound = std::numeric_limits<float>::infinity();

bool NextGroupLine(RunContext& ctx) {
  // The parse has said which lines the group holds: its reader is given
  // those and no more.
  if (!ReadInputLine(ctx)) return false;
  InputLine = NormalisedStepLine(InputLine);
  return true;
}

namespace {

// A soil name is a text of exactly 30 characters.
std::string Fixed30(const std::string& text) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < 30; ++chars) {
    const size_t len = Utf8CharLength(static_cast<unsigned char>(text[i]));
    out.append(text, i, len);
    i += len;
  }
  return out + std::string(30 - chars, ' ');
}

void CompleteAndCheckSoils(RunContext& ctx) {
  std::vector<SoilProp>& soils = ctx.SoilProps;
  const int count = static_cast<int>(soils.size()) - 1;
  for (int i = 1; i <= count; ++i) {
    SoilProp& s = soils[static_cast<size_t>(i)];
    if (s.CBot == 0) s.CBot = s.CTop;
    if (s.PhiBot == 0) s.PhiBot = s.PhiTop;
    if (s.KsBot == 0) s.KsBot = s.KsTop;
    // A negative bottom cohesion asks for the top values of the soil below.
    if (s.CBot < 0 && i < count) {
      const SoilProp& below = soils[static_cast<size_t>(i + 1)];
      s.CBot = below.CTop;
      s.PhiBot = below.PhiTop;
      s.KsBot = below.KsTop;
    }
  }
  const float u = UnitFactor(ctx);
  RangeNote note;
  for (int i = 1; i <= count; ++i) {
    const SoilProp& s = soils[static_cast<size_t>(i)];
    const std::string soil = "SOIL " + std::to_string(i);
    note.Check(soil, "UNIT WEIGHT", s.rt, 0.5f * u, 3 * u);
    note.Check(soil, "SUBMERGED UNIT WEIGHT", s.rsub, 0.1f * u, 2 * u);
    note.Check(soil, "COHESION(TOP)", s.CTop, 0, 50 * u);
    note.Check(soil, "COHESION(BOTTOM)", s.CBot, 0, 50 * u);
    note.Check(soil, "FRICTION ANGLE(TOP)", s.PhiTop, 0, 70);
    note.Check(soil, "FRICTION ANGLE(BOTTOM)", s.PhiBot, 0, 70);
    note.Check(soil, "SUBGRADE REACTION(TOP)", s.KsTop, 10 * u, 500000 * u);
    note.Check(soil, "SUBGRADE REACTION(BOTTOM)", s.KsBot, 10 * u, 500000 * u);
  }
  if (note.Any()) ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER IN SOIL DATA" + note.Text());
}

// The profile as a whole, once the model section is read: a layer's top is
// the bottom of the layer numbered before it, in whatever order and groups
// the rows were given. Then the profile is checked, once.
void FinishProfile(RunContext& ctx) {
  std::vector<ProfileLayer>& layers = ctx.ProfileLayers;
  const int count = static_cast<int>(layers.size()) - 1;
  for (int i = 1; i <= count; ++i) {
    layers[static_cast<size_t>(i)].Top = i == 1 ? 0 : layers[static_cast<size_t>(i - 1)].Bottom;
  }
  const int soils = ctx.Counts.SoilCount;
  int bad = 0;
  std::string first;
  const auto note = [&bad, &first](const std::string& what) {
    if (bad++ == 0) first = what;
  };
  for (int i = 1; i <= count; ++i) {
    const ProfileLayer& p = layers[static_cast<size_t>(i)];
    const std::string layer = "LAYER " + std::to_string(i);
    if (p.Top > p.Bottom) {
      note(layer + " ENDS AT " + ValueText(p.Bottom) + " M, ABOVE ITS TOP AT " + ValueText(p.Top) +
           " M (THE BOTTOM OF LAYER " + std::to_string(i - 1) + ")");
    }
    for (const int soil : {p.ActiveSoil, p.PassiveSoil}) {
      if (soil > soils) {
        note(layer + " HAS SOIL " + std::to_string(soil) + " (THE MODEL HAS " + std::to_string(soils) + ")");
        break;
      }
    }
  }
  if (bad == 0) return;
  ReportMessage(ctx, 1, "WARNING : PROFILE MODEL DATA (" + first +
                            (bad > 1 ? "; AND " + std::to_string(bad - 1) + " MORE" : "") + ")");
}

// Every line of the model section that no record reads and that was
// written as one: a strut or a soil the engineer wrote would be missing from
// the analysis without a word. A row after the line that ended its table (a
// comment, a row numbered 0, an empty line) or after a record of no rows,
// and a line whose keyword is cut too short to be one.
void TellUnreadLines(RunContext& ctx) {
  const ModelFileParse& p = ctx.InputParse;
  for (int i = 0; i < p.FirstStepLine(); ++i) {
    const ParsedLine& line = p.Lines[static_cast<size_t>(i)];
    const auto place = [&ctx, i] { return ModelLinePlace(ctx, i + 1); };
    if (line.Kind == LineKind::StrayRow) {
      const ParsedRecord* above = line.Record >= 0 ? &p.Records[static_cast<size_t>(line.Record)] : nullptr;
      const std::string keyword = above != nullptr ? above->Row->keyword : "";
      std::string why;
      if (above == nullptr) {
        why = "NO TABLE IS OPEN: NO RECORD STANDS ABOVE IT";
      } else if ((above->Row->roles & kModelTableRole) != 0) {
        why = "A COMMENT, A ROW NUMBERED 0 OR AN EMPTY LINE ENDED THE " + keyword + " TABLE ABOVE IT";
      } else {
        why = "NO TABLE IS OPEN: THE RECORD ABOVE IT IS " + keyword;
      }
      ReportMessage(ctx, 1, "WARNING : ROW OUTSIDE ITS TABLE " + place() + " (" + why + "; THE LINE IS SKIPPED)");
      continue;
    }
    if (line.Kind != LineKind::Unknown) continue;
    const std::vector<const KeywordRow*> cut = KeywordsCutShort(line.Text);
    if (cut.empty()) continue;
    // PRO 1 4 1 1 is no PROFILE row: its layer would be missing.
    std::string keys;
    for (const KeywordRow* row : cut) {
      keys += std::string(keys.empty() ? "" : ", ") + row->keyword + " BY " + TrimBlanks(row->key);
    }
    ReportMessage(ctx, 1, "WARNING : KEYWORD TOO SHORT " + place() + " (A RECORD IS KNOWN BY THE FIRST LETTERS OF " +
                              "ITS KEYWORD: " + keys + "; THE LINE IS SKIPPED)");
  }
}

// A POINT MINUS depth where no record or level puts a node removes
// nothing: the node the division places there stays, and the engineer who
// asked for it to go is told.
void TellIdleRemovals(RunContext& ctx, int line) {
  const auto it = ctx.Depths.Removals.find(line);
  if (it == ctx.Depths.Removals.end() || it->second.Idle.empty()) return;
  const DepthLists::PointRemovals& r = it->second;
  std::string depths;
  for (size_t k = 0; k < r.Idle.size(); ++k) {
    const char* between = k == 0 ? "" : k + 1 == r.Idle.size() ? " AND " : ", ";
    depths += between + ValueText(static_cast<float>(r.Idle[k])) + " M";
  }
  const bool all = static_cast<int>(r.Idle.size()) == r.Given;
  ReportMessage(ctx, 1, "WARNING : POINT MINUS REMOVES NO NODE " + ModelLinePlace(ctx) +
                            " (NO RECORD OR LEVEL PUTS A NODE AT " + depths +
                            ": A NODE THE DIVISION PLACES THERE STAYS; " +
                            (all ? "THE LINE IS SKIPPED)" : "THE OTHER DEPTHS ARE REMOVED)"));
}

// The first pass takes a POINT line's depths from its fields up to the
// 20th and no further: a depth written after them would get no node, or
// keep its node, without a word. They are named as written, fields counted
// as the pass counts them (blanks, tabs and commas part them).
void TellDepthsLeftOver(RunContext& ctx, LineWord word) {
  std::string left = WordsFrom(InputLine, kPointLastField + 1);
  if (left.empty()) return;
  left.pop_back();  // the blank after the last field
  const bool one = left.find(' ') == std::string::npos;
  const bool all = Fields(InputLine, kPointFirstField).Text(kPointFirstField) == "ALL";
  const int depths = kPointLastField - kPointFirstField + 1;
  const std::string holds =
      all ? "ALL AND " + std::to_string(depths - 1) + " DEPTHS" : std::to_string(depths) + " DEPTHS";
  ReportMessage(ctx, 1, std::string("WARNING : DEPTH LEFT OVER IN POINT ") +
                            (word == LineWord::Minus ? "MINUS" : "PLUS") + ", " + ModelLinePlace(ctx) +
                            " (A POINT LINE HOLDS " + holds + ", UP TO ITS " + std::to_string(kPointLastField) +
                            "TH FIELD; THE DEPTH" + (one ? " " : "S ") + TextForMessage(left) +
                            (one ? " IS" : " ARE") + " SKIPPED)");
}

}  // namespace

bool ReadSoilGroup(RunContext& ctx) {
  std::vector<SoilProp>& soils = ctx.SoilProps;
  std::vector<ProfileLayer>& layers = ctx.ProfileLayers;
  const ModelFileParse& parse = ctx.InputParse;
  // The group's keyword line is the line read last.
  const ParsedLine& keywordLine = parse.Lines[static_cast<size_t>(InputLineNumber(ctx) - 1)];
  if (keywordLine.Record < 0) return true;
  const ParsedRecord& r = parse.Records[static_cast<size_t>(keywordLine.Record)];
  RecordLines given("SOIL");
  for (const ParsedSoil& soil : SoilsOfRecord(parse, r)) {
    ReadInputLines(ctx, soil.Name, 1);
    ReadInputLine(ctx);
    InputLine = NormalisedStepLine(InputLine);
    SplitFields(10);
    const int f = soil.Name == r.First ? 2 : 1;
    const int n = CInt(FieldSingle[f]);
    if (n <= 0) break;
    given.Note(ctx, n);
    SplitFields(10);
    if (n >= static_cast<int>(soils.size())) {
      return RefuseRun(ctx, "SOIL DATA : SOIL " + std::to_string(n) + " LIES BEYOND THE SOIL TABLE");
    }
    SoilProp& s = soils[static_cast<size_t>(n)];
    s.Name = Fixed30(RestOfFields(f + 1, 10));
    ctx.NoSoilLines = false;
    const std::string soilName = "SOIL " + std::to_string(n);
    const std::string namePlace = ModelLinePlace(ctx);

    // A note where the values stand is passed over, told with the line the
    // values are read from: the row of numbers after it, if any.
    const std::string valuesFrom =
        soil.Values >= 0 ? "THEY ARE READ FROM LINE " + std::to_string(soil.Values + 1) : "NONE FOLLOWS";
    for (const int note : soil.Notes) {
      ReadInputLines(ctx, note, 1);
      ReadInputLine(ctx);
      ReportMessage(ctx, 1, "WARNING : LINE BETWEEN THE NAME AND THE VALUES OF " + soilName + ", " +
                                ModelLinePlace(ctx) + " (A SOIL'S VALUES ARE THE ROW OF NUMBERS AFTER ITS NAME LINE: " +
                                valuesFrom + "; THE LINE IS SKIPPED)");
    }
    InputLine.clear();
    if (soil.Values >= 0) {
      ReadInputLines(ctx, soil.Values, 1);
      ReadInputLine(ctx);
    } else {
      ReportMessage(ctx, 1, "WARNING : " + soilName + " HAS NO VALUES, " + namePlace +
                                " (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: EVERY VALUE IS TAKEN AS 0)");
    }
    InputLine = Upper(TrimBlanks(InputLine, TrimEnds::Leading, " \t"));
    CheckDecimalComma(ctx, "SOIL " + std::to_string(n), 1, 9);
    SplitFields(9);
    float v[10];
    for (int i = 1; i <= 9; ++i) v[i] = FieldSingle[static_cast<size_t>(i)];
    // The fifth value tells the forms apart: a subgrade reaction above 91
    // (property form) or a friction angle (layer form, a layer bottom first).
    const float* p = v + 1;  // p[0] is rt
    double bottom = 0;
    const bool layerForm = SoilRowInLayerForm(v[5]);
    if (layerForm) {
      bottom = RoundTenth(v[1]);
      p = v + 2;
    }
    float rt = p[0];
    float rsub = p[1];
    if (rsub > rt) SwapValues(rt, rsub);
    s.rt = rt;
    s.rsub = rsub;
    s.CTop = p[2];
    s.PhiTop = p[3];
    s.KsTop = p[4];
    s.CBot = p[5];
    s.PhiBot = p[6];
    s.KsBot = p[7];
    if (layerForm) {
      if (n >= static_cast<int>(layers.size())) {
        const std::string beyond = "BEYOND THE " + std::to_string(layers.size() - 1) + " LAYERS OF THE PROFILE";
        // A soil without values reads as zeros, the layer form's: its
        // missing row is the cause to name.
        if (soil.Values < 0) {
          return RefuseRun(ctx, "SOIL DATA : " + soilName + " HAS NO VALUES, " + namePlace +
                                    " (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: WITH EVERY VALUE 0 IT WOULD DEFINE "
                                    "PROFILE LAYER " + std::to_string(n) + ", " + beyond + ")");
        }
        return RefuseRun(ctx, "SOIL DATA : " + soilName + " DEFINES A PROFILE LAYER " + beyond);
      }
      ProfileLayer& layer = layers[static_cast<size_t>(n)];
      ctx.NoProfileLayers = false;
      layer.Bottom = static_cast<float>(bottom);
      layer.ActiveSoil = static_cast<int16_t>(n);
      layer.PassiveSoil = static_cast<int16_t>(n);
    }
  }
  return true;
}

bool ReadProfileGroup(RunContext& ctx) {
  std::vector<ProfileLayer>& layers = ctx.ProfileLayers;
  RecordLines given("PROFILE");
  for (bool first = true;; first = false) {
    SplitFields(5);
    const int f = first ? 2 : 1;
    if (const int n = CInt(FieldSingle[f]); n > 0) {
      CheckDecimalComma(ctx, "PROFILE " + std::to_string(n), f, 4);
      given.Note(ctx, n);
      SplitFields(5);
    }
    const int n = CInt(FieldSingle[f]);
    double depth = RoundTenth(FieldSingle[f + 1]);
    int16_t active = CInt(FieldSingle[f + 2]);
    int16_t passive = CInt(FieldSingle[f + 3]);
    if (n <= 0) break;
    if (depth < 0) depth = -depth;
    if (active == 0) {
      // A layer without soil on the retained side is a void: nothing on
      // either side, the excavation already down to its bottom (the
      // deepest void's, whatever order the rows come in).
      passive = 0;
      ctx.Excavation.ExcavationDepth = std::max(ctx.Excavation.ExcavationDepth, static_cast<float>(depth));
      ctx.VoidFlag = -1;
    } else if (passive == 0) {
      passive = active;
    }
    if (n >= static_cast<int>(layers.size())) {
      return RefuseRun(ctx, "PROFILE DATA : LAYER " + std::to_string(n) + " LIES BEYOND THE PROFILE TABLE");
    }
    ProfileLayer& layer = layers[static_cast<size_t>(n)];
    ctx.NoProfileLayers = false;
    layer.Bottom = static_cast<float>(depth);
    layer.ActiveSoil = active;
    layer.PassiveSoil = passive;
    if (!NextGroupLine(ctx)) break;
  }
  return true;
}

bool ReadSectionGroup(RunContext& ctx) {
  std::vector<WallSection>& sections = ctx.WallSections;
  RecordLines given("VWALL");
  for (bool first = true;; first = false) {
    SplitFields(11);
    const int f = first ? 2 : 1;
    if (const int n = CInt(FieldSingle[f]); n >= 1) {
      const std::string record = "VWALL " + std::to_string(n);
      CheckDecimalComma(ctx, record, f, 9);
      given.Note(ctx, n);
      // Without a moment of inertia or a modulus the wall does not bend:
      // the solution fails or shows nothing of the wall.
      if (FieldSingle[f + 3] == 0 || FieldSingle[f + 4] == 0) {
        ReportMessage(ctx, 1, "WARNING : ZERO STIFFNESS IN " + record + ", " + ModelLinePlace(ctx) +
                                  " (INERTIA OR MODULUS TAKEN AS 0: THE WALL HAS NO BENDING STIFFNESS)");
      }
      SplitFields(11);
    }
    const int n = CInt(FieldSingle[f]);
    double depth = RoundTenth(FieldSingle[f + 1]);
    const float area = FieldSingle[f + 2];
    const float inertia = FieldSingle[f + 3];
    const float modulus = FieldSingle[f + 4];
    float space = FieldSingle[f + 5];
    float passiveWidth = FieldSingle[f + 6];
    const float activeWidth = FieldSingle[f + 7];
    const float yield = FieldSingle[f + 8];
    if (n < 1) break;
    if (n > ctx.Counts.SectionCount) ctx.Counts.SectionCount = n;
    if (static_cast<int>(sections.size()) <= n) sections.resize(static_cast<size_t>(n) + 1);
    if (depth < 0) depth = -depth;
    WallSection& w = sections[static_cast<size_t>(n)];
    w.Depth = static_cast<float>(depth);
    w.Area = area;
    w.Inertia = inertia;
    w.Modulus = modulus;
    if (!(space > 0)) space = 1;
    if (passiveWidth > space) passiveWidth = space;
    w.Space = space;
    w.pRatio = passiveWidth / space;
    w.aRatio = activeWidth / space;
    if (w.aRatio == 0) w.aRatio = w.pRatio;
    if (!(w.pRatio > 0 && w.pRatio <= 1)) w.pRatio = 1;
    if (!(w.aRatio > 0 && w.aRatio <= 1)) w.aRatio = 1;
    w.Myield = yield;
    if (!NextGroupLine(ctx)) break;
  }
  const float u = UnitFactor(ctx);
  RangeNote note;
  for (int i = 1; i <= ctx.Counts.SectionCount; ++i) {
    const WallSection& w = sections[static_cast<size_t>(i)];
    const std::string section = "VWALL " + std::to_string(i);
    note.Check(section, "DEPTH", w.Depth, 0, 1000);
    note.Check(section, "INERTIA", w.Inertia, 0, 10);
    note.Check(section, "MODULUS", w.Modulus, 0, 300000000 * u);
    note.Check(section, "SPACE", w.Space, 0, 10);
  }
  if (note.Any()) ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER IN VWALL DATA" + note.Text());
  return true;
}

bool ReadModel(RunContext& ctx) {
  ctx.NoSoilLines = true;
  ctx.NoProfileLayers = true;
  ctx.RecordGivenLines.clear();
  // The unit system holds for the whole model wherever its line stands:
  // every value that depends on it is read after it is known.
  ctx.UnitSystem.assign(1, ctx.InputParse.UnitSystem);
  // The soils are completed and checked once all of them are read: a soil
  // takes values of the next one, and soils may come in several groups.
  bool soilsRead = false;
  for (const ParsedRecord& r : ctx.InputParse.Records) {
    // The records stand in file order: the model section's come first.
    if (r.InStep()) break;
    ReadInputLines(ctx, r.First, r.Count);
    ReadInputLine(ctx);
    InputLine = NormalisedStepLine(InputLine);
    bool ok = true;
    using M = ModelRecord;
    const M m = r.Model();
    if (m == M::Gap || m == M::Egap || m == M::Output || m == M::Minimum || m == M::Solution || m == M::Division) {
      SplitFields(2);
      CheckDecimalComma(ctx, FieldText[1], 2, 1);
    }
    if (m == M::Point) {
      const LineWord word = WordsOfLine(InputLine).Word;
      if (word != LineWord::Plus && word != LineWord::Minus) {
        // POINT PLS 3 names neither list: no depth is added or removed.
        ReportMessage(ctx, 1, "WARNING : UNKNOWN POINT LIST (PLUS OR MINUS) " + ModelLinePlace(ctx) +
                                  " (THE LINE IS SKIPPED)");
        continue;
      }
      CheckPointCommas(ctx);
      TellDepthsLeftOver(ctx, word);
      if (word == LineWord::Minus) TellIdleRemovals(ctx, r.First);
    }
    if (m == M::Project) {
      ctx.ProjectTitle = RestOfFields(2, 20);
    } else if (m == M::Profile) {
      ok = ReadProfileGroup(ctx);
    } else if (m == M::Solution) {
      SplitFields(2);
      ctx.SolutionOption = FieldSingle[2];
    } else if (m == M::Soil) {
      ok = ReadSoilGroup(ctx);
      soilsRead = true;
    } else if (m == M::VWall) {
      ok = ReadSectionGroup(ctx);
    } else if (m == M::Strut) {
      ok = ReadStrutGroup(ctx);
    } else if (m == M::Anchor) {
      ok = ReadAnchorGroup(ctx);
    } else if (m == M::Slab) {
      ok = ReadSlabGroup(ctx);
    } else if (m == M::InnerWall) {
      ok = ReadInnerWallGroup(ctx);
    } else if (m == M::Gap) {
      SplitFields(2);
      ctx.RefillGap = FieldSingle[2];
      CheckModelValue(ctx, "GAP", "GAP", ctx.RefillGap, 0, kNoBound);
    } else if (m == M::Egap) {
      SplitFields(2);
      ctx.RefillModulus = FieldSingle[2];
      CheckModelValue(ctx, "EGAP", "MODULUS", ctx.RefillModulus, 0, kNoBound);
    } else if (m == M::Output) {
      SplitFields(2);
      ctx.OutputOption = FieldSingle[2];
      CheckModelValue(ctx, "OUTPUT", "LEVEL", ctx.OutputOption, 0, 4);
    } else if (m == M::Minimum) {
      SplitFields(2);
      ctx.MinSoilSpring = FieldSingle[2];
    }
    if (!ok) return false;
  }
  TellUnreadLines(ctx);
  ReopenInput(ctx);
  if (soilsRead) CompleteAndCheckSoils(ctx);
  if (!ctx.NoProfileLayers) FinishProfile(ctx);
  // The first step line is left for the step loop.
  const ModelFileParse& p = ctx.InputParse;
  InputLine = p.HasSteps() ? NormalisedStepLine(ctx.InputLines[static_cast<size_t>(p.FirstStepLine())]) : "";
  return true;
}

}  // namespace kadon
