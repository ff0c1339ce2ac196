// kdv, the graphic result viewer: no command line; kadon.cfg in the
// program folder names the analysis input file whose results it shows.
#include <QApplication>
#include <memory>

#include "platform/qt/qtplatform.h"
#include "viewer/kdv/viewwindow.h"
#include "viewer/kdvmain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform("kdv");
  kadon::ViewerMain([](int16_t& runCommand) -> std::unique_ptr<kadon::StepView> {
    return std::make_unique<kadon::ViewWindow>(runCommand);
  });
}
