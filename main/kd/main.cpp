// kd, the main program: no command line; kadon.cfg of the program folder
// names the current model.
#include <QApplication>
#include <QTimer>

#include "main/design/design_plugin.h"
#include "main/editor/modelpage_plugin.h"
#include "main/shell/mdikadon.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform("kd");
  kadon::InstallModelPage();
  kadon::InstallDesignCommands();
  kadon::mdiKadon* window = kadon::StartKd();
  if (kadon::IsUnattended()) {
    // Nobody is there to choose a command: the unattended user sees the
    // window come up on the current model and leaves by "종료", which
    // rewrites kadon.cfg.
    QTimer::singleShot(0, window, [window] { window->MDIForm_Unload(0); });
  }
  return app.exec();
}
