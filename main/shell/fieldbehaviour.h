// One event filter that gives a window's fields their common behaviour:
//
//   text box   focus in:  focus colour, select-all (deferred), help text
//              focus out: rest colour, help box emptied
//              key down:  OverwriteOnKey, then the navigator with the
//                         box's previous and next control
//   combo, list, tab control: help on focus in, emptied on focus out
//   help box   focus in:  the remembered help text; focus out: emptied
//
// The page supplies the chain (previous and next control of each box); the
// filter calls the field procedures directly, never through signals.
#ifndef KADON_MAIN_SHELL_FIELDBEHAVIOUR_H
#define KADON_MAIN_SHELL_FIELDBEHAVIOUR_H

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kadon {

class FieldProcedures;
class clsnavi;

class FieldBehaviour : public QObject {
  Q_OBJECT
public:
  // Colours of a text box with and without the focus.
  static QColor FocusColour() { return QColor(128, 255, 255); }
  static QColor RestColour() { return QColor(255, 255, 192); }
  // Sets the Base colour of a control's palette.
  static void SetBackColour(QWidget* control, const QColor& colour);

  FieldBehaviour(FieldProcedures& procs, clsnavi& navi, QObject* parent = nullptr);

  // A text box with its previous and next control (the box itself where
  // the chain stops). `onFocusIn` runs after the common focus-in steps.
  void AddTextBox(QWidget* box, QWidget* prev, QWidget* next,
                  std::function<void()> onFocusIn = {});
  // A combo, list or tab control: help only, no colour. `focusSource` is
  // the widget that really takes the focus when that is not the control
  // itself (the tab bar of a tab widget).
  void AddHelpOnly(QWidget* control, QWidget* focusSource = nullptr);
  // The help box: shows the remembered text on focus in.
  void AddHelpBox(QWidget* helpBox);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TextBox {
    QPointer<QWidget> prev;
    QPointer<QWidget> next;
    std::function<void()> onFocusIn;
  };
  void TextBoxFocusIn(QWidget* box, const TextBox& entry);
  void TextBoxFocusOut(QWidget* box);
  void TextBoxKeyDown(QWidget* box, const TextBox& entry, QEvent* event);

  FieldProcedures& procs_;
  clsnavi& navi_;
  QHash<QObject*, TextBox> boxes_;
  QHash<QObject*, QPointer<QWidget>> helpOnly_;  // focus source -> control
  QPointer<QWidget> helpBox_;
};

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_FIELDBEHAVIOUR_H
