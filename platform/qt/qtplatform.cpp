/*
 * Connects the platform-neutral UI and event services to Qt. InitQtPlatform records the program
 * name, installs QtUiService as the UI service, and sets two event hooks: one drains pending Qt
 * events, the other waits briefly for new ones. Both hooks check on each call whether a Qt
 * application exists, so they work before one is created. QtUiService turns each request into a
 * modal Qt dialog and maps the result back to the core's answers, with an empty optional meaning
 * the user cancelled. File filters are translated from the core's pipe-separated form to Qt's.
 */
#include "platform/qt/qtplatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QTimer>

#include "platform/core/events.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {
namespace {


// "Data (*.dat)|*.dat|All (*.*)|*.*" -> "Data (*.dat);;All (*.*)"
QString QtFilter(const std::string& filter) {
  // Elements are taken in label|pattern pairs, and an unpaired trailing element is dropped. An
  // empty filter yields an empty string, which the Qt dialogs take as no filter.
  QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    // Qt separates patterns with spaces, so "Text|*.txt;*.log" becomes "Text (*.txt *.log)". A
    // label that already holds '(' is used as it is.
    if (!label.contains('(')) label += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    out << label;
  }
  return out.join(";;");
}

class QtUiService : public UiService {
public:
  MsgAnswer MessageBox(const std::string& text, MsgStyle style,
                       const std::string& title) override {
    QMessageBox box;
    box.setText(Q(text));
    box.setWindowTitle(Q(title.empty() ? ProgramName() : title));
    switch (style.icon) {
      case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
      case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
      // The core's exclamation icon is shown as Qt's warning icon.
      case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MsgIcon::None: break;
    }
    struct B { QMessageBox::StandardButton q; MsgAnswer a; };
    std::vector<B> buttons;
    switch (style.buttons) {
      case MsgButtons::Ok: buttons = {{QMessageBox::Ok, MsgAnswer::Ok}}; break;
      case MsgButtons::OkCancel:
        buttons = {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
        break;
      case MsgButtons::YesNo:
        buttons = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
        break;
      case MsgButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No},
                   {QMessageBox::Cancel, MsgAnswer::Cancel}};
        break;
      case MsgButtons::RetryCancel:
        buttons = {{QMessageBox::Retry, MsgAnswer::Retry},
                   {QMessageBox::Cancel, MsgAnswer::Cancel}};
        break;
      case MsgButtons::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Retry, MsgAnswer::Retry},
                   {QMessageBox::Ignore, MsgAnswer::Ignore}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons) all |= b.q;
    box.setStandardButtons(all);
    // An out-of-range default index falls back to the first button in the list.
    size_t def = style.defaultButton >= 0 && static_cast<size_t>(style.defaultButton) < buttons.size()
                     ? static_cast<size_t>(style.defaultButton) : 0;
    box.setDefaultButton(buttons[def].q);
    int r = box.exec();
    for (const B& b : buttons)
      if (r == b.q) return b.a;
    // Closed with Escape or the window button: the box's cancel, else default.
    for (const B& b : buttons)
      if (b.a == MsgAnswer::Cancel || b.a == MsgAnswer::No) return b.a;
    return buttons[def].a;
  }

  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    bool ok = false;
    QString text = QInputDialog::getText(nullptr, Q(title), Q(prompt), QLineEdit::Normal,
                                         Q(defaultText), &ok);
    // An accepted empty entry returns "", which callers can tell apart from a cancel (nullopt).
    if (!ok) return std::nullopt;
    return S(text);
  }

  std::optional<std::string> OpenFileDialog(const FileDialogRequest& r) override {
    QString path = QFileDialog::getOpenFileName(nullptr, Q(r.title), Q(r.initialFolder),
                                                QtFilter(r.filter));
    // Qt returns an empty path when the dialog is cancelled.
    if (path.isEmpty()) return std::nullopt;
    return S(path);
  }

  std::optional<std::string> SaveFileDialog(const FileDialogRequest& r) override {
    QString start = Q(r.initialFolder);
    // The folder and the file name are joined with '/'; with no folder, the name alone is the
    // starting point.
    if (!r.initialName.empty()) start = start.isEmpty() ? Q(r.initialName) : start + "/" + Q(r.initialName);
    QString path = QFileDialog::getSaveFileName(nullptr, Q(r.title), start, QtFilter(r.filter));
    if (path.isEmpty()) return std::nullopt;
    return S(path);
  }

  bool PrinterDialog(const std::string& title) override {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(Q(title));
    // Reports only whether the dialog was accepted; the QPrinter it configured is local to this
    // call.
    return dialog.exec() == QDialog::Accepted;
  }

  std::optional<std::string> ChoosePrinter(const std::string& title,
                                           const std::string& current) override {
    QPrinter printer;
    // Preselects the current printer. Print-to-file is turned off so that the dialog returns a
    // real printer.
    printer.setPrinterName(Q(current));
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(Q(title));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString name = printer.printerName();
    // An accepted dialog that leaves the name empty keeps the current printer.
    return name.isEmpty() ? current : S(name);
  }

  void About(const std::string& text, const std::string& title) override {
    QMessageBox::about(nullptr, Q(title), Q(text));
  }

  void Beep() override { QApplication::beep(); }

  void SetWaitCursor(bool on) override {
    // Qt stacks override cursors, so each call with true needs a matching call with false.
    if (on)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
  }
};

}  // namespace

void InitQtPlatform(const std::string& programName) {
  SetProgramName(programName);
  InstallUiService(std::make_unique<QtUiService>());
  SetEventHooks(
      [] {
        // Drains pending events, and does nothing when no Qt application exists yet.
        if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
      },
      [] {
        if (QCoreApplication::instance() == nullptr) {
          // Without a Qt application there is no queue to wait on, so a short sleep keeps polling
          // callers from spinning.
          QThread::msleep(20);
          return;
        }
        // Blocks until an event arrives; the timer bounds the wait so that
        // callers polling a flag never hang on a quiet queue.
        QEventLoop loop;
        // Ends the wait after 50 ms at most.
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.processEvents(QEventLoop::WaitForMoreEvents);
      });
}

}  // namespace kadon
