/*
 * Runs script lines against live Qt windows as a user would act on them. RunLine splits a line
 * into blank-separated words. It handles `model`, `file` and `show focus` itself; for other
 * commands it looks the object up by name with Find and then sends QTest key or mouse clicks,
 * calls widget methods directly, or calls a slot by name through Invoke. After each carried-out
 * line it processes pending events, calls the optional afterLine_ hook, and processes events
 * again. RunScript stops at the first failing line. Other programs register themselves in a static
 * name map that FindGuiProgram reads.
 */
#include "tests/main/shell/guidriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVariant>
#include <iostream>
#include <map>
#include <sstream>

#include "main/shell/mdikadon.h"
#include "platform/core/textfile.h"

namespace kadon {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Three rounds of event processing, so events posted while earlier ones are handled, such as
// queued signals or focus changes, are also delivered before the next step.
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Words of a line: the first `count` words, then the rest of the line
// (blanks kept) as the last entry.
std::vector<std::string> Words(const std::string& line, size_t count) {
  std::vector<std::string> words;
  size_t pos = 0;
  // Example: Words("text box  hi", 2) takes "text" and "box" and leaves pos on the blank after
  // "box". The rest starts one character later, so the entry is " hi", with the second blank kept.
  while (words.size() < count) {
    size_t start = line.find_first_not_of(' ', pos);
    if (start == std::string::npos) return words;
    size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // A line that ends straight after a word returns with no rest entry; "text box " returns an
    // empty rest entry.
    if (end == std::string::npos) return words;
    pos = end;
  }
  if (pos + 1 <= line.size()) words.push_back(line.substr(pos + 1));
  return words;
}

std::vector<std::string> AllWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Succeeds only when the whole text is a number: "3x" fails on the length check, and non-numbers
// or out-of-range values fail through the exception.
bool ToInt(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Calls a slot by name with texts converted to its parameter types.
bool Invoke(QObject* object, const std::string& slot, const std::vector<std::string>& args,
            std::string& error) {
  const QMetaObject* meta = object->metaObject();
  // Scans every method of the class, inherited ones included. The first method whose name and
  // argument count both match is used, even if its argument conversion then fails.
  for (int i = 0; i < meta->methodCount(); ++i) {
    QMetaMethod method = meta->method(i);
    if (method.name() != QByteArray::fromStdString(slot)) continue;
    if (method.parameterCount() != static_cast<int>(args.size())) continue;
    // QMetaMethod::invoke takes at most ten arguments, so a longer call falls through to the "no
    // handler" error.
    if (args.size() > 10) break;
    std::vector<QVariant> values;
    for (size_t a = 0; a < args.size(); ++a) {
      // Each argument starts as a QString and is converted to the parameter's type. For example,
      // "5" converts to int, while "abc" fails and names the type in the error.
      QVariant v(Q(args[a]));
      QMetaType type = method.parameterMetaType(static_cast<int>(a));
      if (!v.convert(type)) {
        error = "argument '" + args[a] + "' does not fit " + std::string(type.name());
        return false;
      }
      values.push_back(v);
    }
    // Unfilled slots stay default-constructed and are not passed. The arguments point into
    // `values`, which must therefore outlive the invoke call.
    QGenericArgument g[10];
    for (size_t a = 0; a < values.size(); ++a) {
      g[a] = QGenericArgument(values[a].metaType().name(), values[a].constData());
    }
    if (!method.invoke(object, Qt::DirectConnection, g[0], g[1], g[2], g[3], g[4], g[5], g[6],
                       g[7], g[8], g[9])) {
      error = "cannot call " + slot;
      return false;
    }
    return true;
  }
  error = "no handler " + slot + " with " + std::to_string(args.size()) + " arguments";
  return false;
}

// Gives the widget the focus as a click into it would.
void Focus(QWidget* w) {
  // A widget that already has the focus gets no second activation or focus events.
  if (w->hasFocus()) return;
  w->activateWindow();
  w->setFocus(Qt::MouseFocusReason);
  // Lets focus-in handlers run before any keys or clicks arrive.
  Settle();
}

bool Key(QWidget* w, const std::string& keyName, std::string& error) {
  Focus(w);
  // A single character, such as "x", is typed as that character.
  if (keyName.size() == 1) {
    QTest::keyClick(w, keyName[0]);
    return true;
  }
  // Other names go through QKeySequence text: "Ctrl+C" gives key C with the Ctrl modifier. Only
  // the first combination of the sequence is pressed.
  QKeySequence seq = QKeySequence::fromString(Q(keyName));
  if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) {
    error = "unknown key " + keyName;
    return false;
  }
  QKeyCombination k = seq[0];
  QTest::keyClick(w, k.key(), k.keyboardModifiers());
  return true;
}

std::string TextOf(QObject* o) {
  // The order matters: specific classes come before the QWidget fallback, which gives the window
  // title. A QAction is not a widget, so it gets its own case.
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text().toStdString();
  if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->toPlainText().toStdString();
  if (auto* e = qobject_cast<QTextEdit*>(o)) return e->toPlainText().toStdString();
  if (auto* e = qobject_cast<QComboBox*>(o)) return e->currentText().toStdString();
  if (auto* e = qobject_cast<QLabel*>(o)) return e->text().toStdString();
  if (auto* e = qobject_cast<QAbstractButton*>(o)) return e->text().toStdString();
  if (auto* e = qobject_cast<QAction*>(o)) return e->text().toStdString();
  if (auto* e = qobject_cast<QWidget*>(o)) return e->windowTitle().toStdString();
  return "";
}

// Keeps line breaks from splitting one object's `show` output over several lines.
std::string Escaped(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out.push_back(c);
  }
  return out;
}

}  // namespace

// Only this constructor sets kd_; with the QWidget constructor it stays null and `model` fails.
GuiDriver::GuiDriver(mdiKadon& window, std::ostream& out) : window_(window), kd_(&window), out_(out) {}

std::map<std::string, GuiProgram>& GuiPrograms() {
  // A function-local static is constructed on first use, so registrations made by static objects
  // in other sources find it ready whatever the initialization order.
  static std::map<std::string, GuiProgram> programs;
  return programs;
}

GuiProgramRegistration::GuiProgramRegistration(const std::string& name, GuiProgram program) {
  // A second registration under the same name replaces the first.
  GuiPrograms()[name] = std::move(program);
}

GuiProgram FindGuiProgram(const std::string& name) {
  auto it = GuiPrograms().find(name);
  // Returns an empty std::function for an unknown name, which callers can test.
  return it == GuiPrograms().end() ? GuiProgram() : it->second;
}

QObject* GuiDriver::Find(const std::string& name) const {
  const QString n = Q(name);
  // The search order is the main window, its descendants, then each top-level widget and its
  // descendants. The first match wins when names repeat.
  if (window_.objectName() == n) return &window_;
  if (QObject* o = window_.findChild<QObject*>(n)) return o;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == n) return top;
    if (QObject* o = top->findChild<QObject*>(n)) return o;
  }
  return nullptr;
}

void GuiDriver::Show(QObject* o) {
  out_ << o->objectName().toStdString() << ": [" << Escaped(TextOf(o)) << "]";
  // The bools print as 1 or 0 because the stream has no boolalpha.
  if (auto* b = qobject_cast<QAbstractButton*>(o)) out_ << " checked=" << b->isChecked();
  if (auto* a = qobject_cast<QAction*>(o)) {
    out_ << " checked=" << a->isChecked() << " enabled=" << a->isEnabled()
         << " visible=" << a->isVisible();
  }
  if (auto* w = qobject_cast<QWidget*>(o)) {
    QRect g = w->geometry();
    // Each geometry value is printed multiplied by 15; x=10, y=20, width=100, height=30 prints as
    // 150,300,1500,450.
    out_ << " enabled=" << w->isEnabled() << " visible=" << w->isVisible() << " geometry="
         << g.x() * 15 << "," << g.y() * 15 << "," << g.width() * 15 << "," << g.height() * 15;
  }
  out_ << "\n";
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    for (int i = 0; i < c->count(); ++i) {
      out_ << "  entry " << i << ": [" << c->itemText(i).toStdString() << "]\n";
    }
  }
  if (auto* v = qobject_cast<QAbstractItemView*>(o); v && v->model()) {
    QAbstractItemModel* m = v->model();
    // Only the model's top-level rows are printed, every column's display text in brackets; the
    // children of tree items are not listed.
    for (int r = 0; r < m->rowCount(); ++r) {
      out_ << "  row " << r << ":";
      for (int col = 0; col < m->columnCount(); ++col) {
        out_ << " [" << m->index(r, col).data().toString().toStdString() << "]";
      }
      out_ << "\n";
    }
  }
}

bool GuiDriver::RunLine(const std::string& rawLine, std::string& error) {
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  size_t first = line.find_first_not_of(' ');
  // Blank and comment lines succeed without settling events or calling the hook.
  if (first == std::string::npos || line[first] == '#') return true;
  std::vector<std::string> w = AllWords(line);
  const std::string& command = w[0];

  // These commands come first because their second word is not an object name.
  if (command == "model" && w.size() >= 2) {
    if (kd_ == nullptr) {
      error = "model needs kd's main window";
      return false;
    }
    // The whole rest of the line is the file name, so it may contain blanks.
    kd_->AddRecentFile(Q(Words(line, 1).back()));
  } else if (command == "file" && w.size() >= 2) {
    std::vector<std::string> lines;
    if (!ReadAllLines(Words(line, 1).back(), lines)) {
      error = "cannot read " + Words(line, 1).back();
      return false;
    }
    for (const auto& l : lines) out_ << "[" << l << "]\n";
  } else if (command == "show" && w.size() == 2 && w[1] == "focus") {
    QWidget* f = QApplication::focusWidget();
    out_ << "focus: " << (f ? f->objectName().toStdString() : std::string()) << "\n";
  } else {
    if (w.size() < 2) {
      error = "incomplete line";
      return false;
    }
    QObject* o = Find(w[1]);
    if (o == nullptr) {
      error = "no object " + w[1];
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(o);
    if (command == "call" && w.size() >= 3) {
      // The words after the slot name become the arguments, so a single argument cannot contain
      // blanks.
      if (!Invoke(o, w[2], std::vector<std::string>(w.begin() + 3, w.end()), error)) return false;
    } else if (command == "show") {
      Show(o);
    } else if (command == "text" && widget) {
      std::vector<std::string> parts = Words(line, 2);
      // Missing text means clear the box: the whole text is selected and Delete removes it.
      std::string text = parts.size() > 2 ? parts[2] : "";
      Focus(widget);
      // Selecting everything first makes the typing replace the content rather than insert into
      // it.
      if (auto* e = qobject_cast<QLineEdit*>(widget)) e->selectAll();
      else if (auto* e = qobject_cast<QPlainTextEdit*>(widget)) e->selectAll();
      else if (auto* e = qobject_cast<QTextEdit*>(widget)) e->selectAll();
      else if (auto* e = qobject_cast<QComboBox*>(widget); e && e->lineEdit()) e->lineEdit()->selectAll();
      if (text.empty()) QTest::keyClick(widget, Qt::Key_Delete);
      else QTest::keyClicks(widget, Q(text));
    } else if (command == "pick" && w.size() >= 3 && qobject_cast<QComboBox*>(o) == nullptr) {
      if (!Pick(o, w, error)) return false;
    } else if (command == "snap" && w.size() >= 3) {
      if (!Snap(o, Words(line, 2).back(), error)) return false;
    } else if (command == "pick" && w.size() >= 3) {
      auto* combo = qobject_cast<QComboBox*>(o);
      int n = 0;
      if (!combo || !ToInt(w[2], n) || n < 0 || n >= combo->count()) {
        error = "cannot pick entry " + w[2];
        return false;
      }
      Focus(combo);
      combo->setCurrentIndex(n);
      // setCurrentIndex does not emit activated, which Qt raises only for user choices. Emitting
      // it lets handlers connected to it run, even when entry n was already current.
      emit combo->activated(n);
    } else if (command == "row" && w.size() >= 3) {
      auto* view = qobject_cast<QAbstractItemView*>(o);
      int n = 0;
      if (!view || !view->model() || !ToInt(w[2], n) || n < 0 || n >= view->model()->rowCount()) {
        error = "no row " + w[2];
        return false;
      }
      QModelIndex index = view->model()->index(n, 0);
      view->scrollTo(index);
      QRect r = view->visualRect(index);
      // scrollTo makes the row visible; visualRect is in viewport coordinates, so the click goes
      // to the viewport at the centre of the row's first cell.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    } else if (command == "click") {
      // -1 means no tab number was given, so a tab widget or tab bar without N falls through to
      // the button and action cases.
      int n = -1;
      if (w.size() >= 3 && !ToInt(w[2], n)) {
        error = "bad tab number " + w[2];
        return false;
      }
      if (auto* tabs = qobject_cast<QTabWidget*>(o); tabs && n >= 0) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(n).center());
      } else if (auto* bar = qobject_cast<QTabBar*>(o); bar && n >= 0) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(n).center());
      } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        // click() runs the pressed, released and clicked sequence and toggles checkable buttons,
        // as a mouse press would.
        b->click();
      } else if (auto* a = qobject_cast<QAction*>(o)) {
        a->trigger();
      } else {
        error = w[1] + " cannot be clicked";
        return false;
      }
    } else if (command == "key" && widget && w.size() >= 3) {
      if (!Key(widget, w[2], error)) return false;
    } else if (command == "close" && widget) {
      // close() sends a close event, so the widget's close handling runs as it would for the
      // title-bar button.
      widget->close();
    } else {
      error = "cannot carry out";
      return false;
    }
  }
  // Settling before the hook lets it see the line's effects; settling after it delivers the events
  // it caused before the next line runs.
  Settle();
  if (afterLine_ && !afterLine_(error)) return false;
  Settle();
  return true;
}

// A list item chosen as a click on it (alone) or a Ctrl+click (added) would
// choose it.
bool GuiDriver::Pick(QObject* o, const std::vector<std::string>& w, std::string& error) {
  auto* view = qobject_cast<QAbstractItemView*>(o);
  int n = 0;
  // Only an exact fourth word "add" is accepted; any other fourth word, or a fifth word, is
  // rejected.
  const bool add = w.size() == 4 && w[3] == "add";
  if (view == nullptr || view->model() == nullptr || !ToInt(w[2], n) || n < 0 ||
      n >= view->model()->rowCount() || (w.size() == 4 && !add) || w.size() > 4) {
    error = "cannot pick item " + w[2];
    return false;
  }
  // Adding requires a selection mode that keeps several items selected.
  if (add && view->selectionMode() != QAbstractItemView::ExtendedSelection &&
      view->selectionMode() != QAbstractItemView::MultiSelection) {
    error = w[1] + " takes one item only";
    return false;
  }
  const QModelIndex index = view->model()->index(n, 0);
  view->scrollTo(index);
  const QRect r = view->visualRect(index);
  Focus(view);
  // A plain click selects the item alone; Ctrl adds it to the existing selection.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier, r.center());
  if (!view->selectionModel()->isSelected(index)) {
    // A Ctrl+click on a chosen item takes it out: "add" keeps it in.
    view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  return true;
}

bool GuiDriver::Snap(QObject* o, const std::string& file, std::string& error) {
  auto* widget = qobject_cast<QWidget*>(o);
  if (widget == nullptr) {
    error = o->objectName().toStdString() + " is not a widget";
    return false;
  }
  // grab() paints the widget and its children into a pixmap; saving fails for an unwritable path.
  if (!widget->grab().save(Q(file), "PNG")) {
    error = "cannot save " + file;
    return false;
  }
  return true;
}

int GuiDriver::RunScript(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    if (!RunLine(lines[i], error)) {
      // Flushing standard output first keeps the printed results ahead of the error message when
      // both streams share one log.
      std::cout.flush();
      // Line numbers in the message count from 1, and lines after the failing one are not run.
      std::cerr << "gui: line " << i + 1 << " (" << lines[i] << "): " << error << "\n";
      return 1;
    }
  }
  std::cout.flush();
  return 0;
}

}  // namespace kadon
