// kd, the main program: no command line; kadon.cfg of the program folder
// names the current model.
#include <QApplication>

#include "main/design/design_plugin.h"
#include "main/editor/modelpage_plugin.h"
#include "main/shell/mdikadon.h"
#include "platform/qt/qtplatform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform("kd");
  kadon::InstallModelPage();
  kadon::InstallDesignCommands();
  kadon::StartKd();
  return app.exec();
}
