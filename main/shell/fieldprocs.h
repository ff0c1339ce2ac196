// The field procedures of a window with entry fields: the help text of the
// focused field, select-all on entry and typing over a selected value.
// The main window and the design window each hold one set, with their own
// help table and help box.
#ifndef KADON_MAIN_SHELL_FIELDPROCS_H
#define KADON_MAIN_SHELL_FIELDPROCS_H

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

namespace kadon {

// Controls by object name and their help texts, in the order they are
// compared. A text of several lines is joined by CR LF. The tab control and
// the lists are in the table with the empty text.
using HelpTable = std::vector<std::pair<QString, QString>>;

// The model page's help table.
const HelpTable& ModelHelpTable();

// A help text of several lines, joined with CR LF as the help box shows them.
QString HelpLines(std::initializer_list<const char*> lines);

class FieldProcedures {
public:
  explicit FieldProcedures(HelpTable table = {});

  // The box that ShowFieldHelp and ClearFieldHelp write into (the model
  // page hands over `txtModelHelp`). A QPlainTextEdit, QTextEdit, QLineEdit
  // or QLabel; none writes nowhere.
  void SetHelpBox(QWidget* helpBox) { helpBox_ = helpBox; }

  // The control's help text becomes the remembered text and shows in the
  // help box; a control not in the table keeps the remembered text and
  // shows it again.
  void ShowFieldHelp(QWidget* control);
  // Empties the help box; the remembered text stays.
  void ClearFieldHelp();
  const QString& CurrentHelpText() const { return currentHelpText_; }
  // Replaces the help text of a control in the table (a text that follows
  // a choice elsewhere in the window); a control not in the table is added.
  void SetHelpText(const QString& control, const QString& text);

  // Selects the whole text of a visible text box; a hidden one is left
  // alone.
  static void SelectAllText(QWidget* control);
  // A letter or digit (main keyboard or keypad) without a modifier or with
  // Shift alone, or Ctrl+V, empties the box's selected text so that the
  // character or the paste that follows replaces it. The key itself is
  // left for the box.
  static void OverwriteOnKey(QWidget* box, int16_t KeyCode, int16_t Shift);

private:
  void WriteHelpBox(const QString& text);

  HelpTable table_;
  QPointer<QWidget> helpBox_;
  QString currentHelpText_;
};

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_FIELDPROCS_H
