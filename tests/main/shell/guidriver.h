// The scripted GUI driver of kd: runs the lines of a script against the
// windows of the running program, as a person would use them, and prints
// what `show` and `file` lines ask for. Used by `kdcheck gui` and by tests.
//
//   model FILE                 make FILE the current analysis input file (kd)
//   call OBJECT SLOT [ARG...]  run a handler as its event would
//   text OBJECT TEXT           select the box's whole text and type TEXT
//   pick OBJECT N              choose combo entry N (from 0); in a list,
//                              select item N (from 0) alone
//   pick OBJECT N add          in a multi-select list, add item N to the
//                              selection
//   row OBJECT N               click list row N (from 0)
//   click OBJECT [N]           press a button, option or check box; tab N
//   key OBJECT KEY             press KEY (Return, Down, Shift+Delete, Ctrl+C, x)
//   close OBJECT               the title-bar close
//   show OBJECT | show focus   print the control's state
//   file FILE                  print the file's lines in brackets
//   snap OBJECT FILE.png       save the widget's picture as PNG
//
// Blank lines and lines starting with "#" are passed over.
#ifndef KADON_TESTS_SHELL_GUIDRIVER_H
#define KADON_TESTS_SHELL_GUIDRIVER_H

#include <QObject>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kadon {

class mdiKadon;

class GuiDriver {
public:
  GuiDriver(mdiKadon& window, std::ostream& out);
  // Drives another program's main window; `model` is then not available.
  GuiDriver(QWidget& window, std::ostream& out) : window_(window), out_(out) {}

  // Runs after every line that was carried out, as the program's own loop
  // would act on what the line did (the viewer's button commands); false,
  // with `error` set, ends the script as a failed line.
  void SetAfterLine(std::function<bool(std::string& error)> hook) { afterLine_ = std::move(hook); }

  // Runs one script line; false (with `error` set) when it cannot be
  // carried out.
  bool RunLine(const std::string& line, std::string& error);
  // Runs the script's lines in order; 0, or 1 at the first line that
  // cannot be carried out (named in the message on standard error).
  int RunScript(const std::vector<std::string>& lines);

  // The object of a name: the main window, a top-level window or any
  // object inside one.
  QObject* Find(const std::string& name) const;

private:
  void Show(QObject* object);
  bool Pick(QObject* object, const std::vector<std::string>& words, std::string& error);
  bool Snap(QObject* object, const std::string& file, std::string& error);
  QWidget& window_;
  mdiKadon* kd_ = nullptr;
  std::ostream& out_;
  std::function<bool(std::string&)> afterLine_;
};

// A program other than kd that `kdcheck gui` can start: its window is
// built (headless, unattended, without its own unattended user) and the
// script's lines run against it; the status of the script is returned.
using GuiProgram = std::function<int(const std::vector<std::string>& lines)>;

// Makes `program` known to FindGuiProgram; used by static objects of the
// kdcheck sources of each program.
struct GuiProgramRegistration {
  GuiProgramRegistration(const std::string& name, GuiProgram program);
};

// The program registered under `name`; empty when none is.
GuiProgram FindGuiProgram(const std::string& name);

}  // namespace kadon

#endif  // KADON_TESTS_SHELL_GUIDRIVER_H
