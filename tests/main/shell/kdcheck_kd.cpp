// kdcheck subcommands of the main program kd: its start-up, and the script
// driver that runs its windows headless.
#include <QAction>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "main/design/design_plugin.h"
#include "main/editor/modelpage_plugin.h"
#include "main/shell/mdikadon.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/qt/qtplatform.h"
#include "tests/kdcheck/kdcheck.h"
#include "tests/main/shell/guidriver.h"

namespace kadon {
namespace {

std::unique_ptr<QApplication> StartQt() {
  setenv("KADON_UNATTENDED", "1", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "kd";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  InitQtPlatform("kd");
  return app;
}

int KdStart(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kdcheck kd-start DIR\n");
    return 2;
  }
  setenv("KADON_HOME", args[0].c_str(), 1);
  auto app = StartQt();
  InstallModelPage();
  InstallDesignCommands();
  std::unique_ptr<mdiKadon> window(StartKd());
  std::printf("caption: ");
  PrintBracketed(window->windowTitle().toStdString());
  for (int i = 0; i < window->FileItemCount(); ++i) {
    std::printf("mnuFileItem_%d: ", i);
    PrintBracketed(window->FileItem(i)->text().toStdString());
  }
  std::printf("current folder: ");
  PrintBracketed(CurrentFolder());
  std::fflush(stdout);
  return 0;
}

int Gui(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kdcheck gui SCRIPT\n");
    return 2;
  }
  std::vector<std::string> lines;
  if (!ReadAllLines(args[0], lines)) {
    std::fprintf(stderr, "gui: cannot read %s\n", args[0].c_str());
    return 1;
  }
  auto app = StartQt();
  InstallModelPage();
  InstallDesignCommands();
  std::unique_ptr<mdiKadon> window(StartKd());
  GuiDriver driver(*window, std::cout);
  return driver.RunScript(lines);
}

KdcheckCommand kdStart("kd-start", "kd-start DIR",
                       "starts kd on program folder DIR (headless, unattended); prints the "
                       "caption, the File-menu items and the current folder, then ends",
                       KdStart);
KdcheckCommand gui(
    "gui", "gui SCRIPT",
    "starts kd (headless, unattended) and runs the script's lines in order: "
    "model FILE | call OBJECT SLOT [ARG...] | text OBJECT TEXT | pick OBJECT N | row OBJECT N | "
    "click OBJECT [N] | key OBJECT KEY | close OBJECT | show OBJECT | show focus | file FILE; "
    "show and file print plain lines; a line that cannot be carried out ends with status 1",
    Gui);

}  // namespace
}  // namespace kadon
