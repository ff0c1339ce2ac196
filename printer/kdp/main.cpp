// kdp: prints the graphic results of chosen steps of the current model.
#include <QApplication>
#include <QTimer>

#include "common/kadoncfg.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"
#include "printer/frmkdp.h"
#include "printer/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform(kadon::names::kPrinter);
  const std::string config = kadon::ConfigFilePath();
  switch (kadon::kdp::StartPrintProgram(config)) {
    case kadon::kdp::StartOutcome::Failed:
      return 1;
    case kadon::kdp::StartOutcome::Silent:
      return 0;
    case kadon::kdp::StartOutcome::ShowWindow:
      break;
  }
  kadon::kdp::frmKdp window;
  window.SetConfigPath(config);
  window.show();
  if (kadon::IsUnattended()) {
    // Nobody is there to press the buttons: the unattended user prints
    // every step as loaded and leaves.
    QTimer::singleShot(0, &window, [&window] { window.RunUnattendedUser(); });
  }
  const int status = app.exec();
  // A print refused by a damaged graphic result file is no success, nor a
  // print of results that are not one whole run's.
  return status == 0 && (window.PrintRefused() || kadon::kdp::StartToldResultFault()) ? 1 : status;
}
