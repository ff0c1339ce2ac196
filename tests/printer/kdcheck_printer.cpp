// kdcheck subcommands of the print program: its step table, the opening
// sequence's counts and maxima, the printer record's port, and one step's
// page(s) drawn as the print command draws them.
#include <QApplication>
#include <QPrinterInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/genSub.h"
#include "common/recordingtarget.h"
#include "platform/core/printerrecord.h"
#include "platform/qt/printertarget.h"
#include "printer/pages.h"
#include "printer/printconfig.h"
#include "printer/printerport.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

// Sets QT_QPA_PLATFORM to offscreen only when the caller has not set it, so an explicit platform
// is kept. Qt keeps references to argc and argv for the application's lifetime, which is why they
// are static. The caller must hold the returned pointer for as long as Qt is used.
std::unique_ptr<QApplication> StartQt() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "kdcheck";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

std::string Fmt(float v) { return CStr(v); }

// Exit codes: 2 for a wrong argument count, 1 when the table cannot be built (the reason is
// written to stderr), 0 after printing.
int StepsCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kdcheck kdp-steps KD2\n");
    return 2;
  }
  std::string failure;
  if (!kdp::BuildStepTable(args[0], failure)) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  // The step table is indexed from 1 to StepTableCount, so entry 0 is never printed.
  for (int i = 1; i <= kdp::StepTableCount; ++i) {
    const kdp::StepEntry& e = kdp::StepTable[static_cast<size_t>(i)];
    std::printf("%d %d [%s]\n", e.Ordinal, e.StepNumber, e.Title.c_str());
  }
  return 0;
}

int MaximaCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kdcheck kdp-maxima KD2\n");
    return 2;
  }
  // OpenResultSet takes no path, so the data file is named on the shared PrintSettings before the
  // call.
  kdp::PrintSettings.DataFilePath = args[0];
  kdp::ResultSet r;
  try {
    kdp::OpenResultSet(r);
  } catch (const kdp::ResultFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  kdp::SharedInput.Close();
  // Counts come first, then the four maxima, each formatted by CStr through Fmt.
  std::printf("counts %d %d %d %d %d %d\n", r.ProfileCount, r.NodeCount, r.StrutCount, r.AnchorCount,
              r.SlabCount, r.WallCount);
  std::printf("pressure %s\ndisplacement %s\nshear %s\nmoment %s\n", Fmt(r.MaxPressure).c_str(),
              Fmt(r.MaxDisplacement).c_str(), Fmt(r.MaxShear).c_str(), Fmt(r.MaxMoment).c_str());
  return 0;
}

int PortCommand(const std::vector<std::string>& args) {
  auto app = StartQt();
  // Qt is started before QPrinterInfo is asked for the default printer, and CurrentPrinterName
  // resolves that name.
  const std::string printer = CurrentPrinterName(QPrinterInfo::defaultPrinterName().toStdString());
  if (args.size() == 2 && args[0] == "--set") {
    // The port currently stored is passed along with the new one. If SetPrinterPort returns false,
    // the command ends with 1 and prints nothing.
    if (!kdp::SetPrinterPort(printer, PrinterPort(printer), args[1])) return 1;
  } else if (!args.empty()) {
    std::fprintf(stderr, "usage: kdcheck printer-port [--set PORT]\n");
    return 2;
  }
  // The port is read again after any --set, so the line shows what the record now holds.
  std::printf("%s [%s]\n", printer.c_str(), PrinterPort(printer).c_str());
  return 0;
}

int PageCommand(const std::vector<std::string>& args) {
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: kdcheck kdp-page DAT STEP landscape|portrait [--colour] [--margins L T] "
                         "[--scales W H] [--log]\n");
    return 2;
  }
  // The default margins of 8 turn into an offset of 0 at pinitialize, which is passed left - 8 and
  // top - 8. For example, --margins 12 10 gives an offset of 4, 2.
  double left = 8, top = 8, width = 1, height = 1;
  bool colour = false, log = false;
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--colour") colour = true;
    else if (args[i] == "--log") log = true;
    else if (args[i] == "--margins" && i + 2 < args.size()) {
      left = LeadingNumber(args[i + 1]);
      top = LeadingNumber(args[i + 2]);
      i += 2;
    } else if (args[i] == "--scales" && i + 2 < args.size()) {
      width = LeadingNumber(args[i + 1]);
      height = LeadingNumber(args[i + 2]);
      i += 2;
    } else {
      std::fprintf(stderr, "kdcheck kdp-page: unknown option %s\n", args[i].c_str());
      return 2;
    }
  }
  auto app = StartQt();
  kdp::PrintSettings.DataFilePath = args[0];
  if (!kdp::ReadUnitSystem(args[0])) {
    std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
    return 1;
  }
  ReadProfileVoid(args[0], kdp::PrintProfileVoid);
  std::string failure;
  if (!kdp::BuildStepTable(kdp::GraphicResultPath(), failure)) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  // The step is parsed as a leading number and must lie between 1 and StepTableCount.
  const int step = CInt(LeadingNumber(args[1]));
  if (step < 1 || step > kdp::StepTableCount) {
    std::fprintf(stderr, "no step %d in %s\n", step, kdp::GraphicResultPath().c_str());
    return 1;
  }
  // This code marks only the chosen entry as selected (-1). Any other value besides "portrait",
  // including "landscape", gives orientation 2.
  kdp::StepTable[static_cast<size_t>(step)].Selected = -1;
  kdp::PrintRange = 1;
  kdp::PageOrientation = args[2] == "portrait" ? 1 : 2;
  kdp::PrintingToPrinter = true;

  // The recorder is always built. Without --log, the drawing target becomes a PrinterTarget
  // instead, and the recorder then goes unused.
  RecordingTarget recorder(1);
  recorder.SetSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
  std::unique_ptr<PrinterTarget> printer;
  DrawTarget* target = &recorder;
  if (!log) {
    printer = std::make_unique<PrinterTarget>();
    target = printer.get();
  }
  clsplot1 plot;
  plot.pinitialize(left - 8, top - 8, width, height, 1, target);
  // GetPrinterMode1 is called after pinitialize has bound the plot to its target.
  plot.GetPrinterMode1(colour);
  try {
    kdp::ResultSet r;
    kdp::OpenResultSet(r);
    kdp::PrintSelectedSteps(r, plot);
  } catch (const kdp::ResultFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  // The shared input is closed before EndPlot finishes the plot.
  kdp::SharedInput.Close();
  plot.EndPlot();
  // The printed file is reported only when drawing went to a PrinterTarget that names a file.
  if (printer && !printer->LastFile().empty()) std::printf("printed %s\n", printer->LastFile().c_str());
  return 0;
}

// Each command is a namespace-scope KdcheckCommand holding its name, usage line, description and
// handler.
KdcheckCommand steps("kdp-steps", "kdp-steps KD2",
                     "every step table entry of the print program: ordinal, step number, [title]", StepsCommand);
KdcheckCommand maxima("kdp-maxima", "kdp-maxima KD2",
                      "the counts and the four maxima of the print program's opening sequence (KD2 or its "
                      "data file)",
                      MaximaCommand);
KdcheckCommand port("printer-port", "printer-port [--set PORT]",
                    "the current printer's name and [port] in the suite's printer record", PortCommand);
KdcheckCommand page("kdp-page",
                    "kdp-page DAT STEP landscape|portrait [--colour] [--margins L T] [--scales W H] [--log]",
                    "draws one step's page(s) as kdp prints them (PDFs through KADON_PRINT_TO_FILE), or "
                    "with --log the recording target's log",
                    PageCommand);

}  // namespace
}  // namespace kadon
