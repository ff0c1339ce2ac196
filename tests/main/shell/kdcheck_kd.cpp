// kdcheck subcommands of the main program kd: its start-up, and the script
// driver that runs its windows headless.
#include <QAction>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "common/kadoncfg.h"
#include "main/design/design_plugin.h"
#include "main/editor/modelpage_plugin.h"
#include "main/model/config.h"
#include "main/shell/kdstart.h"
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

// kadon.cfg of a program folder made to name MODEL as the current model, as
// kd leaves it when the user opens MODEL: the file read as kd's start-up
// reads it (a first run writes the default file and the data folder), the
// recent files put in their order of use, MODEL put on top, and the file
// rewritten, with the run mode of a first run (0) until kd starts. The
// paths go into the file in CP949, whatever characters they hold.
int CfgOpen(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: kdcheck cfg-open DIR MODEL\n");
    return 2;
  }
  const std::string folder = FolderFromStartFolder(args[0]);
  const std::string& model = args[1];
  if (model.empty() || model.front() != '/' || !RecentFileExists(model)) {
    std::fprintf(stderr, "cfg-open: %s is not the full path of a model file\n", model.c_str());
    return 2;
  }
  const int k = ReadConfigAtStart(folder);
  for (int j = 1; j <= k - 1; ++j) PutOnTopOfRecentFiles(RecentFiles[j]);
  PutOnTopOfRecentFiles(model);
  const std::string path = ConfigFilePath(folder);
  if (!SaveConfig(path)) {
    std::fprintf(stderr, "cfg-open: cannot rewrite %s\n", path.c_str());
    return 1;
  }
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines)) return 1;
  for (const std::string& line : lines) PrintBracketed(line);
  return 0;
}

// The script's first line that is neither blank nor a comment, when it
// names the program to drive ("program kdp"); empty for kd.
std::string ScriptProgram(std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string first, name, more;
    if (!(words >> first) || first[0] == '#') continue;
    if (first != "program") return "";
    words >> name;
    if (words >> more) return "?";
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    return name.empty() ? "?" : name;
  }
  return "";
}

int Gui(const std::vector<std::string>& args) {
  std::string home, script;
  if (args.size() == 3 && args[0] == "--home") {
    home = args[1];
    script = args[2];
  } else if (args.size() == 1) {
    script = args[0];
  } else {
    std::fprintf(stderr, "usage: kdcheck gui [--home DIR] SCRIPT\n");
    return 2;
  }
  std::vector<std::string> lines;
  if (!ReadAllLines(script, lines)) {
    std::fprintf(stderr, "gui: cannot read %s\n", script.c_str());
    return 1;
  }
  std::string program = ScriptProgram(lines);
  GuiProgram other;
  if (!program.empty() && program != "kd") {
    other = FindGuiProgram(program);
    if (!other) {
      std::fprintf(stderr, "gui: no program %s (kd, kdp or kdv)\n", program.c_str());
      return 2;
    }
  }
  // Without --home the program folder is KADON_HOME when set, else a fresh
  // one, so that a script never writes kadon.cfg into the folder of the
  // build's own programs.
  std::error_code ec;
  std::filesystem::path scratch;
  if (const char* env = std::getenv("KADON_HOME"); home.empty() && env != nullptr && *env != '\0') home = env;
  if (home.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kdcheck-gui-XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "gui: cannot make a program folder\n");
      return 1;
    }
    scratch = pattern;
    home = pattern;
  } else if (!std::filesystem::is_directory(home, ec)) {
    std::fprintf(stderr, "gui: %s is not a folder\n", home.c_str());
    return 2;
  }
  setenv("KADON_HOME", home.c_str(), 1);
  int status = 0;
  if (other) {
    setenv("KADON_UNATTENDED", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    status = other(lines);
  } else {
    auto app = StartQt();
    InstallModelPage();
    InstallDesignCommands();
    std::unique_ptr<mdiKadon> window(StartKd());
    GuiDriver driver(*window, std::cout);
    status = driver.RunScript(lines);
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  return status;
}

KdcheckCommand kdStart("kd-start", "kd-start DIR",
                       "starts kd on program folder DIR (headless, unattended); prints the "
                       "caption, the File-menu items and the current folder, then ends",
                       KdStart);
KdcheckCommand cfgOpen("cfg-open", "cfg-open DIR MODEL",
                       "makes MODEL (a full path) the current model of program folder DIR as kd's "
                       "File menu does: DIR/kadon.cfg read as kd reads it at its start (written first "
                       "on a first run, with DIR/data), MODEL put on top of its recent files, the file "
                       "rewritten with run mode 0; prints every line of the file in brackets",
                       CfgOpen);
KdcheckCommand gui(
    "gui", "gui [--home DIR] SCRIPT",
    "starts kd, or the program of a first line `program kdp` or `program kdv`, headless and "
    "unattended on program folder DIR (default: KADON_HOME, else a fresh temporary folder), without the "
    "program's own unattended run, and runs the script's lines in order: "
    "model FILE | call OBJECT SLOT [ARG...] | text OBJECT TEXT | pick OBJECT N [add] | row OBJECT N | "
    "click OBJECT [N] | key OBJECT KEY | close OBJECT | show OBJECT | show focus | file FILE | snap OBJECT FILE.png; "
    "show and file print plain lines; a line that cannot be carried out ends with status 1",
    Gui);

}  // namespace
}  // namespace kadon
