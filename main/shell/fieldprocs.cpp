/*
 * Holds a table of help texts by control name, the help text shown last and a guarded pointer to
 * the help box. ShowFieldHelp looks up a control's object name, remembers the text it finds and
 * writes it through WriteHelpBox, which picks the setter by widget type. ClearFieldHelp writes an
 * empty text but keeps the remembered one. The static helpers work on the text widget types
 * directly and need no instance.
 */
#include "main/shell/fieldprocs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "main/shell/keycodes.h"

namespace kadon {

FieldProcedures::FieldProcedures(HelpTable table) : table_(std::move(table)) {}

void FieldProcedures::ShowFieldHelp(QWidget* control) {
  if (control != nullptr) {
    const QString name = control->objectName();
    for (const auto& [key, text] : table_) {
      // A control without an object name never matches any row, and the first matching row wins.
      if (!name.isEmpty() && key == name) {
        currentHelpText_ = text;
        break;
      }
    }
  }
  // Runs even when nothing matched or the control is null, so the remembered text is shown again.
  WriteHelpBox(currentHelpText_);
}

void FieldProcedures::SetHelpText(const QString& control, const QString& text) {
  for (auto& [key, old] : table_) {
    if (key == control) {
      old = text;
      return;
    }
  }
  // An added row goes at the end, so it is compared after every row already in the table.
  table_.emplace_back(control, text);
}

void FieldProcedures::ClearFieldHelp() { WriteHelpBox(QString()); }

void FieldProcedures::WriteHelpBox(const QString& text) {
  QWidget* box = helpBox_.data();
  if (box == nullptr) return;
  // A multi-line box shows the CR LF joins as line breaks.
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
    p->setPlainText(lines);
  } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
    t->setPlainText(lines);
  } else if (auto* l = qobject_cast<QLineEdit*>(box)) {
    // Single-line boxes and labels get the text with its CR LF joins unchanged.
    l->setText(text);
  } else if (auto* b = qobject_cast<QLabel*>(box)) {
    b->setText(text);
  }
}

void FieldProcedures::SelectAllText(QWidget* control) {
  if (control == nullptr || control->isHidden()) return;
  if (auto* l = qobject_cast<QLineEdit*>(control)) {
    l->selectAll();
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
    p->selectAll();
  } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
    t->selectAll();
  }
}

void FieldProcedures::OverwriteOnKey(QWidget* box, int16_t KeyCode, int16_t Shift) {
  // These are the virtual-key ranges of A-Z, the main-row digits and the keypad digits.
  const bool letter = KeyCode >= 65 && KeyCode <= 90;
  const bool digit = KeyCode >= 48 && KeyCode <= 57;
  const bool keypad = KeyCode >= 96 && KeyCode <= 105;
  if (!letter && !digit && !keypad) return;
  // Ctrl+C (67) is a letter but neither typed nor a paste, so the selection stays.
  const bool typed = Shift == 0 || Shift == kShiftMask;
  const bool paste = Shift == kCtrlMask && KeyCode == kVkV;
  if (!typed && !paste) return;
  if (auto* l = qobject_cast<QLineEdit*>(box)) {
    // Inserting an empty string replaces the selection, and the check leaves the caret untouched
    // when nothing is selected.
    if (l->hasSelectedText()) l->insert(QString());
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
    // The copied cursor still edits the shared document, so the selection is removed from the box.
    p->textCursor().removeSelectedText();
  } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
    t->textCursor().removeSelectedText();
  }
}

}  // namespace kadon
