// kdcheck plot: runs a script of plotting-class calls on the recording
// target and prints its log.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/recordingtarget.h"
#include "platform/qt/printertarget.h"
#include "platform/qt/qtdrawtarget.h"
#include "tests/kdcheck/kdcheck.h"
#include "tests/common/plotscript.h"

namespace kadon {
namespace {

// Flushes after every line so each log line reaches stdout at once, in step with the script's
// progress.
void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Exit status is 2 when the script cannot be read, 1 when running it fails, and 0 otherwise.
int RunRecorded(const std::string& path) {
  std::vector<PlotScriptLine> lines;
  std::string error;
  if (!ReadPlotScript(path, lines, error)) {
    std::fprintf(stderr, "kdcheck plot: %s\n", error.c_str());
    return 2;
  }
  RecordingTarget rec;
  // Every draw call the recording target records is printed as it happens.
  rec.SetSink(PrintLine);
  clsplot1 plot;
  // Every target kind the script asks for maps to the one recording target, which first poses as
  // that kind so its log shows which kind was drawn on.
  auto resolver = [&rec](int kind) -> DrawTarget* {
    rec.PoseAs(kind);
    return &rec;
  };
  // No handler for extra lines is given, so a DrawingFinished line is left to RunPlotScript here.
  if (!RunPlotScript(plot, lines, resolver, PrintLine, nullptr, error)) {
    std::fprintf(stderr, "kdcheck plot: %s\n", error.c_str());
    return 1;
  }
  PrintPlotSummary(plot, PrintLine);
  return 0;
}

// The Qt targets need an application object; the harness runs headless
// unless told otherwise.
std::unique_ptr<QApplication> StartQt() {
  // Only a platform not already chosen by the environment is replaced by offscreen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps references to argc and argv for its whole lifetime, so they are static
  // rather than locals of this function.
  static int argc = 1;
  static char name[] = "kdcheck";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

// Draws the script on a white picture of the given size (saved as PNG) or
// through the printer target to PDF files. "DrawingFinished" lines end a
// drawing of the picture (its snapshot when KADON_SNAPSHOT_DIR is set).
int RunOnQt(const std::string& png, const std::string& size, const std::string& pdfPattern,
            const std::string& name, const std::string& path) {
  std::vector<PlotScriptLine> lines;
  std::string error;
  if (!ReadPlotScript(path, lines, error)) {
    std::fprintf(stderr, "kdcheck plot: %s\n", error.c_str());
    return 2;
  }
  int width = 800, height = 600;
  // The size must give both numbers: "1024x768" gives 1024 by 768. An empty size keeps the 800x600
  // default.
  if (!size.empty() && std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "kdcheck plot: size %s is not WxH\n", size.c_str());
    return 2;
  }
  // The PDF file pattern is passed on through the environment and is set before the printer target
  // is created.
  if (!pdfPattern.empty()) setenv("KADON_PRINT_TO_FILE", pdfPattern.c_str(), 1);
  // The application is created before the targets and, as the earlier local, is destroyed after
  // them.
  auto app = StartQt();
  ImageTarget picture(width, height, name);
  auto printer = pdfPattern.empty() ? nullptr : std::make_unique<PrinterTarget>();
  clsplot1 plot;
  // With only one of --png and --pdf every kind draws there; with both the
  // printer takes kind 1 and the picture the others.
  auto resolver = [&](int kind) -> DrawTarget* {
    // Suppose both --png and --pdf are given: kind 1 goes to the printer and kind 2 to the
    // picture. With only --pdf, png is empty, so every kind goes to the printer. With only --png
    // there is no printer, so every kind goes to the picture.
    if (printer && (kind == 1 || png.empty())) return printer.get();
    return &picture;
  };
  // Returns true only for DrawingFinished lines, which it handles itself, and false for all
  // others.
  auto extra = [&](const PlotScriptLine& line) {
    if (line.name != "DrawingFinished") return false;
    const std::string file = picture.DrawingFinished();
    // An empty name means no snapshot file was written, so nothing is logged.
    if (!file.empty()) PrintLine("snapshot " + file);
    return true;
  };
  const bool ok = RunPlotScript(plot, lines, resolver, PrintLine, extra, error);
  // The printer document is ended even when the script failed, before that failure is reported.
  if (printer) printer->EndDoc();
  if (!ok) {
    std::fprintf(stderr, "kdcheck plot: %s\n", error.c_str());
    return 1;
  }
  if (!png.empty()) {
    // The PNG is saved only after the whole script ran without error.
    if (!picture.Image().save(QString::fromStdString(png), "PNG")) {
      std::fprintf(stderr, "kdcheck plot: cannot write %s\n", png.c_str());
      return 1;
    }
    PrintLine("picture " + png);
  }
  PrintPlotSummary(plot, PrintLine);
  return 0;
}

int PlotCommand(const std::vector<std::string>& args) {
  std::string png, size, pdf, name = "demo", script;
  for (size_t i = 0; i < args.size(); ++i) {
    // --png consumes the next two arguments, the file and the size. Without both, the flag itself
    // falls through and is taken as the script.
    if (args[i] == "--png" && i + 2 < args.size()) {
      png = args[++i];
      size = args[++i];
    } else if (args[i] == "--pdf" && i + 1 < args.size()) {
      pdf = args[++i];
    } else if (args[i] == "--name" && i + 1 < args.size()) {
      name = args[++i];
    } else if (script.empty()) {
      script = args[i];
    } else {
      // A second bare argument clears the script, so the usage message is printed.
      script.clear();
      break;
    }
  }
  if (script.empty()) {
    std::fprintf(stderr,
                 "usage: kdcheck plot [--png OUT.png WxH] [--pdf PATTERN] [--name NAME] SCRIPT\n");
    return 2;
  }
  // Without --png or --pdf the script runs on the recording target and no Qt application is
  // started.
  if (png.empty() && pdf.empty()) return RunRecorded(script);
  return RunOnQt(png, size, pdf, name, script);
}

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
    "      a picture file is a text file whose first line is \"picture W H\".\n"
    "      --png draws instead on a white picture of W x H pixels (15 twips a pixel)\n"
    "      and saves it; --pdf draws through the printer target to PDF files named\n"
    "      by PATTERN with %d, as KADON_PRINT_TO_FILE (with both, kind 1 goes to the\n"
    "      printer and the other kinds to the picture). The picture is\n"
    "      named NAME (default demo); a script line DrawingFinished ends a drawing of\n"
    "      it, saved as kdcheck-NAME-nnnn.png in KADON_SNAPSHOT_DIR when that is set.";

KdcheckCommand plotCommand("plot", "plot [--png OUT.png WxH] [--pdf PATTERN] [--name NAME] SCRIPT",
                           kOutput, PlotCommand);

}  // namespace
}  // namespace kadon
