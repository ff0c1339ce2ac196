// kdcheck plot: runs a script of plotting-class calls on the recording
// target and prints its log.
#include <cstdio>

#include "common/recordingtarget.h"
#include "tests/kdcheck/kdcheck.h"
#include "tests/plot/plotscript.h"

namespace kadon {
namespace {

// Flushes after every line so the log and any error written to stderr come out in the order they
// happened.
void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Returns 2 when the script cannot be read, 1 when running it fails, and 0 after the summary has
// been printed.
int RunRecorded(const std::string& path) {
  std::vector<PlotScriptLine> lines;
  std::string error;
  if (!ReadPlotScript(path, lines, error)) {
    std::fprintf(stderr, "kdcheck plot: %s\n", error.c_str());
    return 2;
  }
  // One recording target serves every kind of target the script asks for, and each log line it
  // makes goes straight to stdout.
  RecordingTarget rec;
  rec.SetSink(PrintLine);
  clsplot1 plot;
  // Each request for a target kind makes the same recording target pose as that kind and hands it
  // back, so all kinds share one log.
  auto resolver = [&rec](int kind) -> DrawTarget* {
    rec.PoseAs(kind);
    return &rec;
  };
  if (!RunPlotScript(plot, lines, resolver, PrintLine, nullptr, error)) {
    std::fprintf(stderr, "kdcheck plot: %s\n", error.c_str());
    return 1;
  }
  // Printed only after a run without error; the help text lists its contents as the current point,
  // Curxs, Curys and pKind.
  PrintPlotSummary(plot, PrintLine);
  return 0;
}

// Exactly one argument, the script path, is accepted; anything else prints the usage line and
// returns 2.
int PlotCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kdcheck plot SCRIPT\n");
    return 2;
  }
  return RunRecorded(args[0]);
}

// The help text for the command, describing the script syntax, the log line formats and the fixed
// metrics of the recording target.
const char* kOutput =
    "runs the plotting-class calls of SCRIPT (one a line: member name, numbers,\n"
    "      \"texts\", [tables]; # comments) on the recording target and prints its log;\n"
    "      properties and cx/cy print \"name(arg) = value\"; at the end the current\n"
    "      point, Curxs, Curys and pKind. Log lines (twips to 0.01, angles in radians\n"
    "      to 6 decimals, colours decimal; <pen> = fore C width W mode M in force):\n"
    "        <Property> <value>   ForeColor BackColor FillStyle FillColor DrawMode\n"
    "                             DrawWidth ScaleMode FontName FontSize FontBold\n"
    "                             FontItalic FontStrikethru FontUnderline\n"
    "                             Orientation CurrentX CurrentY\n"
    "        Line|Box|FilledBox x1 y1 x2 y2 color C | <pen>\n"
    "        Circle x y radius R color C fillstyle S fillcolor F | <pen>\n"
    "        Arc x y radius R from A1 to A2 color C | <pen>\n"
    "        Print \"text\" at x y size P | <pen>      EmptyLine  EndDoc  NewPage  Cls\n"
    "        LoadPicture \"path\" size W H (0.01 mm) | LoadPicture \"path\" failed\n"
    "        PaintPicture at x y [size w h] | <pen>\n"
    "        FloodFill pixel px py border B fillstyle S fillcolor F | <pen>\n"
    "        TextOut pixel px py \"text\" height H weight W escapement E charset C\n"
    "                face F | <pen>\n"
    "      The target has 15 twips a pixel, 96 pixels an inch, one colour plane,\n"
    "      TextHeight = 20 x size and TextWidth = 10 x size x CP949 bytes (twips);\n"
    "      a picture file is a text file whose first line is \"picture W H\".";

// A namespace-scope object built at static initialisation, pairing the command name, usage, help
// text and handler.
KdcheckCommand plotCommand("plot", "plot SCRIPT", kOutput, PlotCommand);

}  // namespace
}  // namespace kadon
