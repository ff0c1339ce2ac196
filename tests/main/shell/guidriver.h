// The scripted GUI driver of kd: runs the lines of a script against the
// windows of the running program, as a person would use them, and prints
// what `show` and `file` lines ask for. Used by `kdcheck gui` and by tests.
//
//   model FILE                 make FILE the current analysis input file
//   call OBJECT SLOT [ARG...]  run a handler as its event would
//   text OBJECT TEXT           select the box's whole text and type TEXT
//   pick OBJECT N              choose combo entry N (from 0)
//   row OBJECT N               click list row N (from 0)
//   click OBJECT [N]           press a button, option or check box; tab N
//   key OBJECT KEY             press KEY (Return, Down, Shift+Delete, Ctrl+C, x)
//   close OBJECT               the title-bar close
//   show OBJECT | show focus   print the control's state
//   file FILE                  print the file's lines in brackets
//
// Blank lines and lines starting with "#" are passed over.
#ifndef KADON_TESTS_SHELL_GUIDRIVER_H
#define KADON_TESTS_SHELL_GUIDRIVER_H

#include <QObject>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kadon {

class mdiKadon;

class GuiDriver {
public:
  GuiDriver(mdiKadon& window, std::ostream& out) : window_(window), out_(out) {}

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
  mdiKadon& window_;
  std::ostream& out_;
};

}  // namespace kadon

#endif  // KADON_TESTS_SHELL_GUIDRIVER_H
