// The built-in default member library, written as kadon.mtl when the
// program folder has none.
// Declared in main/model/memberlib.h.
//
// The section properties are worked out here from the dimensions and the
// published product tables named beside each group, then printed as those
// tables print them. Units of the file: cm, cm², cm⁴, cm³ (anchor areas in
// mm², strengths in kg/mm²).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "main/model/memberlib.h"

namespace kadon {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Number text of the tables.

// `sig` significant digits in plain decimal form, trailing zeros kept
// (21.90, 20400, 7.50), as the product tables print them.
std::string SigText(double v, int sig) {
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, v);
  std::string s(buf);
  size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits;
  bool negative = false;
  for (size_t i = 0; i < e; ++i) {
    if (s[i] == '-') negative = true;
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  }
  std::string out;
  if (exponent >= sig - 1) {
    out = digits + std::string(static_cast<size_t>(exponent - (sig - 1)), '0');
  } else if (exponent >= 0) {
    out = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
          digits.substr(static_cast<size_t>(exponent) + 1);
  } else {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return negative ? "-" + out : out;
}

std::string FixedText(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

int DecimalsOf(const std::string& text) {
  size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

// Twice a printed value, keeping its decimals (119.8 -> 239.6, 7.51 -> 15.02).
std::string TwiceText(const std::string& text) {
  return FixedText(2 * std::strtod(text.c_str(), nullptr), DecimalsOf(text));
}

// A size line: four blanks, the name padded to `nameWidth` (or followed by
// one blank when it is longer), then each value right-aligned in its width
// with at least `lead` blanks before it, so that columns never run together.
struct Column {
  std::string text;
  int width;
  int lead = 1;
};

std::string SizeLine(const std::string& name, int nameWidth, const std::vector<Column>& values) {
  std::string line = "    " + name;
  if (static_cast<int>(name.size()) < nameWidth) {
    line.append(static_cast<size_t>(nameWidth) - name.size(), ' ');
  } else {
    line += ' ';
  }
  for (const Column& c : values) {
    int pad = std::max(c.width - static_cast<int>(c.text.size()), c.lead);
    line.append(static_cast<size_t>(pad), ' ');
    line += c.text;
  }
  return line;
}

// ---------------------------------------------------------------------------
// Rolled H shapes.
//
// KS D 3502 (hot-rolled steel sections; the same sizes and fillet radii as
// JIS G 3192 in its long-standing editions). Each size is named
// H-<depth>x<width>x<web>x<flange> in mm; r is the root fillet radius of
// the table. With the four fillets as spandrels (square r² less a quarter
// circle):
//   A  = 2 B tf + (H - 2 tf) tw + (4 - π) r²
//   Ix = [B H³ - (B - tw)(H - 2 tf)³] / 12 + 4 [Is + a (H/2 - tf - c)²]
//   Iy = [2 tf B³ + (H - 2 tf) tw³] / 12   + 4 [Is + a (tw/2 + c)²]
//   a = (1 - π/4) r², c = r (10 - 3π) / (12 - 3π) (spandrel centroid from
//   its straight edges), Is its own second moment about its centroid.
//   Zx = Ix / (H/2), ix = √(Ix/A), iy = √(Iy/A).
// Printed as the table prints: A to four significant digits, Ix, Zx, ix and
// iy to three, each from the unrounded A and Ix.
struct HSize {
  const char* name;
  double r;  // root fillet radius, mm
};

// In the order of the library (wide-flange series, then the medium and
// narrow-flange series).
constexpr HSize kHSizes[] = {
    {"H-100x100x6x8", 10},     {"H-125x125x6.5x9", 10},   {"H-150x150x7x10", 11},
    {"H-175x175x7.5x11", 12},  {"H-200x200x8x12", 13},    {"H-208x202x10x16", 13},
    {"H-200x204x12x12", 13},   {"H-248x249x8x13", 16},    {"H-250x250x9x14", 16},
    {"H-244x252x11x11", 16},   {"H-250x255x14x14", 16},   {"H-298x299x9x14", 18},
    {"H-300x300x10x15", 18},   {"H-294x302x12x12", 18},   {"H-300x305x15x15", 18},
    {"H-344x348x10x16", 20},   {"H-350x350x12x19", 20},   {"H-338x351x13x13", 20},
    {"H-344x354x16x16", 20},   {"H-350x357x19x19", 20},   {"H-394x398x11x18", 22},
    {"H-400x400x13x21", 22},   {"H-406x403x16x24", 22},   {"H-414x405x18x28", 22},
    {"H-428x407x20x35", 22},   {"H-458x417x30x50", 22},   {"H-498x432x45x70", 22},
    {"H-388x402x15x15", 22},   {"H-394x405x18x18", 22},   {"H-400x408x21x21", 22},
    {"H-148x100x6x9", 11},     {"H-194x150x6x9", 13},     {"H-244x175x7x11", 16},
    {"H-294x200x8x12", 18},    {"H-298x201x9x14", 18},    {"H-336x249x8x12", 20},
    {"H-340x250x9x14", 20},    {"H-386x299x9x14", 22},    {"H-390x300x10x16", 22},
    {"H-434x299x10x15", 24},   {"H-440x300x11x18", 24},   {"H-482x300x11x15", 26},
    {"H-488x300x11x18", 26},   {"H-582x300x12x17", 28},   {"H-588x300x12x20", 28},
    {"H-594x302x14x23", 28},   {"H-692x300x13x20", 28},   {"H-700x300x13x24", 28},
    {"H-708x302x15x28", 28},   {"H-792x300x14x22", 28},   {"H-800x300x14x26", 28},
    {"H-808x302x16x30", 28},   {"H-890x299x15x23", 28},   {"H-900x300x16x28", 28},
    {"H-912x302x18x34", 28},
};

// The single H sizes that the strut and wale lists put first, each followed
// (after all three) by its doubled 2H form.
constexpr const char* kLeadingStrutSizes[] = {"H-250x250x9x14", "H-300x300x10x15",
                                              "H-300x305x15x15"};

struct HDimensions {
  double H = 0, B = 0, tw = 0, tf = 0;  // mm
};

HDimensions ParseHName(std::string_view name) {
  // "H-300x300x10x15": skip to the first digit, then four numbers.
  HDimensions d;
  std::string s(name.substr(name.find('-') + 1));
  double* out[] = {&d.H, &d.B, &d.tw, &d.tf};
  const char* p = s.c_str();
  for (double* v : out) {
    char* end = nullptr;
    *v = std::strtod(p, &end);
    p = (*end == 'x') ? end + 1 : end;
  }
  return d;
}

// Unrounded properties of an H shape, cm units.
struct HProperties {
  double A = 0, Ix = 0, Iy = 0, Zx = 0, ix = 0, iy = 0;
  double H = 0, tw = 0, tf = 0;  // cm, for the composite walls
};

HProperties ComputeH(const HSize& size) {
  HDimensions d = ParseHName(size.name);
  double r = size.r;
  double a = (1 - kPi / 4) * r * r;
  double c = r * (10 - 3 * kPi) / (12 - 3 * kPi);
  // The spandrel's second moment about an edge is the square's (r⁴/3)
  // less the quarter circle's; shifted to its own centroid.
  double quarterArea = kPi * r * r / 4;
  double quarterCentroid = r - 4 * r / (3 * kPi);  // from the same edge
  double quarterOwn = kPi * r * r * r * r / 16 - quarterArea * std::pow(4 * r / (3 * kPi), 2);
  double spandrelEdge = r * r * r * r / 3 - (quarterOwn + quarterArea * quarterCentroid * quarterCentroid);
  double spandrelOwn = spandrelEdge - a * c * c;

  double web = d.H - 2 * d.tf;
  double A = 2 * d.B * d.tf + web * d.tw + (4 - kPi) * r * r;
  double dx = d.H / 2 - d.tf - c;
  double Ix = (d.B * std::pow(d.H, 3) - (d.B - d.tw) * std::pow(web, 3)) / 12 +
              4 * (spandrelOwn + a * dx * dx);
  double dy = d.tw / 2 + c;
  double Iy = (2 * d.tf * std::pow(d.B, 3) + web * std::pow(d.tw, 3)) / 12 +
              4 * (spandrelOwn + a * dy * dy);

  HProperties p;
  p.A = A / 1e2;
  p.Ix = Ix / 1e4;
  p.Iy = Iy / 1e4;
  p.Zx = p.Ix / (d.H / 20);
  p.ix = std::sqrt(p.Ix / p.A);
  p.iy = std::sqrt(p.Iy / p.A);
  p.H = d.H / 10;
  p.tw = d.tw / 10;
  p.tf = d.tf / 10;
  return p;
}

// The printed values of an H size, as in the product table.
struct HTexts {
  std::string A, I, Z, ix, iy;
};

HTexts PrintedH(const HSize& size) {
  HProperties p = ComputeH(size);
  return {SigText(p.A, 4), SigText(p.Ix, 3), SigText(p.Zx, 3), SigText(p.ix, 3),
          SigText(p.iy, 3)};
}

const HSize& FindH(std::string_view name) {
  for (const HSize& s : kHSizes) {
    if (name == s.name) return s;
  }
  std::abort();  // the tables below only name sizes of kHSizes
}

// ---------------------------------------------------------------------------
// U-type steel sheet piles.
//
// KS F 4604 / JIS A 5523 hot-rolled U sheet piles: A, I and Z per metre of
// wall as the tables give them (the interlocks lying on the wall's centre
// line). Aw, the web area per metre, is the web thickness times the pile
// height times the webs per metre (two per pile, 1000 / width piles).
struct SheetPile {
  const char* name;  // SP<type>-<width>x<height>x<thickness>, mm
  double width, height, thickness;
  const char* A;  // cm²/m
  const char* I;  // cm⁴/m
  const char* Z;  // cm³/m
};

constexpr SheetPile kSheetPiles[] = {
    {"SPII-400x100x10.5", 400, 100, 10.5, "153.0", "8740", "874"},
    {"SPIII-400x125x13.0", 400, 125, 13.0, "191.0", "16800", "1340"},
    {"SPIIIA-400x150x13.0", 400, 150, 13.0, "186.0", "22800", "1520"},
    {"SPIV-400x170x15.5", 400, 170, 15.5, "242.5", "38600", "2270"},
    {"SPVL-500x200x24.3", 500, 200, 24.3, "267.6", "63000", "3150"},
    {"SPIIW-600x130x10.3", 600, 130, 10.3, "131.2", "13000", "1000"},
    {"SPIIIW-600x180x13.4", 600, 180, 13.4, "173.2", "32400", "1800"},
    {"SPIVW-600x210x18.0", 600, 210, 18.0, "225.5", "56700", "2700"},
};

const SheetPile& FindSheetPile(std::string_view name) {
  for (const SheetPile& s : kSheetPiles) {
    if (name == s.name) return s;
  }
  std::abort();
}

double SheetPileWebArea(const SheetPile& s) {
  double websPerMetre = 2 * 1000 / s.width;
  return (s.thickness / 10) * (s.height / 10) * websPerMetre;
}

std::string SheetPileLine(const std::string& name, int nameWidth, const std::string& A,
                          const std::string& I, const std::string& Z, const std::string& Aw) {
  return SizeLine(name, nameWidth, {{A, 5, 0}, {I, 8}, {Z, 7}, {Aw, 8}});
}

// Box arrangements. A box pile is a wall pile closed by a second pile
// turned the other way, interlock to interlock; the added pile lies as far
// from the wall's centre line as its partner, so it adds the same A, I and
// Aw per pile and leaves the extreme fibres where they were. Boxing every
// (n+1)-th pile ("n매건너", n piles skipped between boxes) therefore gives
// the plain wall's values times 1 + 1/(n+1); boxing all of them, times 2.
// Printed as the sheet-pile tables print (A and Aw four significant
// digits, I and Z three).
std::string BoxLine(const SheetPile& s, double factor) {
  return SheetPileLine(s.name, 23, SigText(factor * std::strtod(s.A, nullptr), 4),
                       SigText(factor * std::strtod(s.I, nullptr), 3),
                       SigText(factor * std::strtod(s.Z, nullptr), 3),
                       SigText(factor * SheetPileWebArea(s), 4));
}

// Composite walls: an H shape (above) welded by its flange to the outer
// face of a sheet pile's pan, its web square to the wall, at every
// (n+1)-th pile ("합성n매건너"), so one H for every (n+1) pile widths s.
// Full composite action, per metre of wall, cm units, y from the wall's
// centre line towards the H:
//   d   = h + H/2                     (h the pile height, H the H depth)
//   A   = A_w + A_H / s               (A_w, I_w, Aw_w: the plain wall's)
//   yc  = (A_H / s) d / A
//   I   = I_w + A_w yc² + [I_H + A_H (d - yc)²] / s
//   Z   = I / max(h + H - yc, h + yc)
//   Aw  = Aw_w + tw (H - 2 tf) / s     (the H's clear web)
std::string CompositeLine(const std::string& name, int pilesPerH) {
  size_t split = name.find("-H-");
  const SheetPile& s = FindSheetPile(std::string_view(name).substr(0, split));
  HProperties h = ComputeH(FindH(std::string_view(name).substr(split + 1)));
  double spacing = pilesPerH * s.width / 1000;  // m
  double wallA = std::strtod(s.A, nullptr);
  double wallI = std::strtod(s.I, nullptr);
  double pileHeight = s.height / 10;  // cm
  double hA = h.A / spacing;
  double d = pileHeight + h.H / 2;
  double A = wallA + hA;
  double yc = hA * d / A;
  double I = wallI + wallA * yc * yc + (h.Ix + h.A * (d - yc) * (d - yc)) / spacing;
  double extreme = std::max(pileHeight + h.H - yc, pileHeight + yc);
  double Aw = SheetPileWebArea(s) + h.tw * (h.H - 2 * h.tf) / spacing;
  return SheetPileLine(name, 36, SigText(A, 4), SigText(I, 3), SigText(I / extreme, 3),
                       SigText(Aw, 4));
}

// ---------------------------------------------------------------------------
// Prestressing strands (anchors).
//
// KS D 7002 / JIS G 3536 seven-wire strands (SWPC7B) and nineteen-wire
// strands (SWPC19), nominal area of one strand by its diameter in mm:
// 9.5 -> 54.84, 11.1 -> 74.19, 12.7 -> 98.71, 15.2 -> 138.7, 17.8 -> 208.4
// mm². The 8.1 mm strand is not in those tables; its area is taken from the
// 9.5 mm strand in proportion to the square of the diameters:
// 54.84 (8.1/9.5)² = 39.87 mm². A size "<n>xD<d>" holds n strands:
// A = n × area, to 0.1 mm², half up. Every size has σpu 190 and σpy 160
// kg/mm².
//
// Areas are counted in whole hundredths of mm² so that a half (5 × 98.71 =
// 493.55) rounds up as the tables do, not by its binary neighbour.
long StrandAreaHundredths(double diameter) {
  struct Nominal {
    double diameter;
    long hundredths;
  };
  static constexpr Nominal kNominal[] = {
      {9.5, 5484}, {11.1, 7419}, {12.7, 9871}, {15.2, 13870}, {17.8, 20840}};
  for (const Nominal& n : kNominal) {
    if (std::fabs(n.diameter - diameter) < 1e-9) return n.hundredths;
  }
  return std::lround(5484 * (diameter / 9.5) * (diameter / 9.5));
}

std::string TendonArea(std::string_view name) {
  // "...-<n>xD<d>"
  std::string s(name.substr(name.rfind('-') + 1));
  long count = std::atol(s.c_str());
  double diameter = std::strtod(s.c_str() + s.find('D') + 1, nullptr);
  long tenths = (count * StrandAreaHundredths(diameter) + 5) / 10;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// ---------------------------------------------------------------------------
// The file.

void AddKind(std::vector<std::string>& lines, const std::string& kind, const std::string& heading,
             const std::vector<std::string>& sizes) {
  lines.push_back("****  부재종류");
  lines.push_back("Begin " + kind);
  lines.push_back(heading);
  lines.insert(lines.end(), sizes.begin(), sizes.end());
  lines.push_back("End " + kind);
}

const char* const kHeadingAIZ = "**    부재규격          A       I      Z";
const char* const kHeadingSheet = "**    부재규격          A       I      Z      Aw";
const char* const kHeadingAI = "**    부재규격          A       I";
const char* const kHeadingStrut = "**    부재규격          A       I      Z      ix      iy";
const char* const kHeadingAnchor = "**    부재규격          A     σpu     σpy";

// The strut and wale order: the three leading sizes, their 2H forms, then
// every other H size in table order.
std::vector<std::string> StrutOrder() {
  std::vector<std::string> names;
  for (const char* n : kLeadingStrutSizes) names.push_back(n);
  for (const char* n : kLeadingStrutSizes) names.push_back(std::string("2") + n);
  for (const HSize& s : kHSizes) {
    bool leading = false;
    for (const char* n : kLeadingStrutSizes) leading = leading || std::string_view(n) == s.name;
    if (!leading) names.push_back(s.name);
  }
  return names;
}

// A strut size's printed values; a 2H size is twice its single H, every
// value doubled as printed.
HTexts PrintedStrut(const std::string& name) {
  if (name[0] != '2') return PrintedH(FindH(name));
  HTexts single = PrintedH(FindH(std::string_view(name).substr(1)));
  return {TwiceText(single.A), TwiceText(single.I), TwiceText(single.Z), TwiceText(single.ix),
          TwiceText(single.iy)};
}

std::vector<std::string> BuildDefaultLibrary() {
  std::vector<std::string> lines;
  std::vector<std::string> sizes;

  lines.push_back("# VWall");

  for (const HSize& s : kHSizes) {
    HTexts t = PrintedH(s);
    sizes.push_back(SizeLine(s.name, 18, {{t.A, 5, 0}, {t.I, 9}, {t.Z, 6}}));
  }
  AddKind(lines, "HPILE", kHeadingAIZ, sizes);

  sizes.clear();
  for (const SheetPile& s : kSheetPiles) {
    sizes.push_back(SheetPileLine(s.name, 23, s.A, s.I, s.Z, SigText(SheetPileWebArea(s), 4)));
  }
  AddKind(lines, "SPU(Single)", kHeadingSheet, sizes);

  const char* const kBoxEveryOther[] = {"SPVL-500x200x24.3", "SPIIIW-600x180x13.4",
                                        "SPIVW-600x210x18.0"};
  sizes.clear();
  for (const char* n : kBoxEveryOther) sizes.push_back(BoxLine(FindSheetPile(n), 1 + 1.0 / 2));
  AddKind(lines, "SPU(1매건너Box)", kHeadingSheet, sizes);

  sizes.clear();
  for (const SheetPile& s : kSheetPiles) {
    if (std::string_view(s.name) != "SPIIW-600x130x10.3") sizes.push_back(BoxLine(s, 1 + 1.0 / 3));
  }
  AddKind(lines, "SPU(2매건너Box)", kHeadingSheet, sizes);

  sizes.clear();
  for (const SheetPile& s : kSheetPiles) {
    if (std::string_view(s.name) != "SPIIW-600x130x10.3") sizes.push_back(BoxLine(s, 2));
  }
  AddKind(lines, "SPU(ALLBox)", kHeadingSheet, sizes);

  const char* const kCompositeEveryOther[] = {
      "SPIIIA-400x150x13.0-H-250x250x9x14", "SPIIIA-400x150x13.0-H-300x300x10x15",
      "SPIV-400x170x15.5-H-250x250x9x14",   "SPIV-400x170x15.5-H-300x300x10x15",
      "SPVL-500x200x24.3-H-250x250x9x14",   "SPVL-500x200x24.3-H-300x300x10x15",
      "SPIIIW-600x180x13.4-H-250x250x9x14", "SPIIIW-600x180x13.4-H-300x300x10x15"};
  sizes.clear();
  for (const char* n : kCompositeEveryOther) sizes.push_back(CompositeLine(n, 2));
  AddKind(lines, "SPU(합성1매건너)", kHeadingSheet, sizes);

  const char* const kCompositeEveryFourth[] = {
      "SPIIIA-400x150x13.0-H-250x250x9x14", "SPIIIA-400x150x13.0-H-300x300x10x15",
      "SPIV-400x170x15.5-H-250x250x9x14",   "SPIV-400x170x15.5-H-300x300x10x15",
      "SPVL-500x200x24.3-H-350x350x12x19",  "SPIIIW-600x180x13.4-H-300x300x10x15",
      "SPIIIW-600x180x13.4-H-350x350x12x19"};
  sizes.clear();
  for (const char* n : kCompositeEveryFourth) sizes.push_back(CompositeLine(n, 4));
  AddKind(lines, "SPU(합성3매건너)", kHeadingSheet, sizes);

  // Cast-in-place piles, a solid circle of diameter d cm:
  // A = π d² / 4 (to 0.1 cm²), I = π d⁴ / 64 (to 1 cm⁴).
  sizes.clear();
  for (int mm : {300, 350, 400}) {
    double d = mm / 10.0;
    std::string name = "CIP-D" + std::to_string(mm);
    sizes.push_back(SizeLine(name, 15, {}) + FixedText(kPi * d * d / 4, 1) + "   " +
                    FixedText(kPi * d * d * d * d / 64, 0) + "   ");
  }
  AddKind(lines, "CIP", kHeadingAI, sizes);

  // Soil-cement walls carry the H shape set in each column: the HPILE
  // values under the name SCW-<H size>.
  sizes.clear();
  for (const HSize& s : kHSizes) {
    HTexts t = PrintedH(s);
    sizes.push_back(SizeLine(std::string("SCW-") + s.name, 22, {{t.A, 5, 0}, {t.I, 9}, {t.Z, 6}}));
  }
  AddKind(lines, "SCW", kHeadingAIZ, sizes);

  // Diaphragm walls, a solid rectangle 1 m wide and t thick, per metre:
  // A = 100 t cm², I = 100 t³ / 12 cm⁴ (to 1 cm⁴).
  sizes.clear();
  for (int mm : {600, 800, 1200}) {
    double t = mm / 10.0;
    std::string name = "DW-D" + std::to_string(mm);
    sizes.push_back(SizeLine(name, 13, {}) + FixedText(100 * t, 0) + "    " +
                    FixedText(100 * t * t * t / 12, 0) + " ");
  }
  AddKind(lines, "DWALL", kHeadingAI, sizes);

  // Struts: the H shapes above with their radii of gyration.
  lines.push_back("# Strut");
  sizes.clear();
  for (const std::string& n : StrutOrder()) {
    HTexts t = PrintedStrut(n);
    sizes.push_back(SizeLine(n, 17, {{t.A, 5, 0}, {t.I, 6}, {t.Z, 5}, {t.ix, 6, 2}, {t.iy, 6, 2}}));
  }
  AddKind(lines, "HBEAM", kHeadingStrut, sizes);

  // Wales: the strut sizes with A, I and Z.
  lines.push_back("# Wale");
  sizes.clear();
  for (const std::string& n : StrutOrder()) {
    HTexts t = PrintedStrut(n);
    sizes.push_back(SizeLine(n, 17, {{t.A, 5, 0}, {t.I, 6}, {t.Z, 5}}));
  }
  AddKind(lines, "HBEAM", kHeadingAIZ, sizes);

  lines.push_back("# Anchor");
  const char* const kStrands[] = {
      "Strand-3xD12.7", "Strand-4xD12.7", "Strand-5xD12.7", "Strand-7xD8.1",  "Strand-7xD9.5",
      "Strand-7xD11.1", "Strand-7xD12.7", "Strand-7xD15.2", "Strand-12xD12.7", "Strand-19xD12.7",
      "Strand-2xD17.8", "Strand-3xD17.8", "Strand-4xD17.8"};
  sizes.clear();
  for (const char* n : kStrands) {
    sizes.push_back(SizeLine(n, 17, {{TendonArea(n), 5, 0}, {"190", 9}, {"160", 8}}));
  }
  AddKind(lines, "Strand", kHeadingAnchor, sizes);

  // Ties: tendons of n strands, named by their capacity in t.
  const char* const kTies[] = {"F50T-7xD8.1",    "F70T-7xD9.5",     "F100T-7xD11.1",
                               "F130T-7xD12.7",  "F170T-7xD15.2",   "F200T-19xD9.5",
                               "F270T-19xD11.1", "F360T-19xD12.7"};
  sizes.clear();
  for (const char* n : kTies) {
    sizes.push_back(SizeLine(n, 19, {{TendonArea(n), 5, 0}, {"190", 9}, {"160", 8}}));
  }
  AddKind(lines, "Tie", kHeadingAnchor, sizes);

  return lines;
}

}  // namespace

const std::vector<std::string>& DefaultMemberLibraryLines() {
  static const std::vector<std::string> lines = BuildDefaultLibrary();
  return lines;
}

}  // namespace kadon
