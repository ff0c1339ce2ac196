/*
 * One QObject is installed as the event filter of every registered widget. It looks the watched
 * object up in three places in turn: text boxes, help-only controls keyed by the widget that
 * really takes the focus, and the single help box. Only focus-in, focus-out and key-press events
 * are handled, and the filter always returns false, so each widget still gets every event itself.
 * Table entries drop out through the destroyed signal, and the help box is held by a QPointer.
 */
#include "main/shell/fieldbehaviour.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>

#include "main/shell/clsnavi.h"
#include "main/shell/fieldprocs.h"
#include "main/shell/keycodes.h"

namespace kadon {

void FieldBehaviour::SetBackColour(QWidget* control, const QColor& colour) {
  if (control == nullptr) return;
  QPalette p = control->palette();
  // The Base role is the background of text-entry widgets, so only the field area changes colour.
  p.setColor(QPalette::Base, colour);
  control->setPalette(p);
}

FieldBehaviour::FieldBehaviour(FieldProcedures& procs, clsnavi& navi, QObject* parent)
    : QObject(parent), procs_(procs), navi_(navi) {}

void FieldBehaviour::AddTextBox(QWidget* box, QWidget* prev, QWidget* next,
                                std::function<void()> onFocusIn) {
  if (box == nullptr) return;
  // Inserting the same box twice replaces its earlier chain and callback.
  boxes_.insert(box, TextBox{prev, next, std::move(onFocusIn)});
  box->installEventFilter(this);
  connect(box, &QObject::destroyed, this, [this](QObject* o) { boxes_.remove(o); });
}

void FieldBehaviour::AddHelpOnly(QWidget* control, QWidget* focusSource) {
  if (control == nullptr) return;
  QWidget* source = focusSource != nullptr ? focusSource : control;
  // Keyed by the focus source, so focus on a tab bar still shows the tab widget's help, which
  // ShowFieldHelp finds by the control's object name.
  helpOnly_.insert(source, control);
  source->installEventFilter(this);
  connect(source, &QObject::destroyed, this, [this](QObject* o) { helpOnly_.remove(o); });
}

void FieldBehaviour::AddHelpBox(QWidget* helpBox) {
  if (helpBox == nullptr) return;
  helpBox_ = helpBox;
  helpBox->installEventFilter(this);
}

bool FieldBehaviour::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress) {
    return false;
  }
  if (auto it = boxes_.constFind(watched); it != boxes_.constEnd()) {
    auto* box = static_cast<QWidget*>(watched);
    const TextBox entry = *it;  // the handlers may change the table
    if (type == QEvent::FocusIn) TextBoxFocusIn(box, entry);
    else if (type == QEvent::FocusOut) TextBoxFocusOut(box);
    else TextBoxKeyDown(box, entry, event);
    // Returning false lets the box handle the key itself after OverwriteOnKey has emptied the
    // selection, so the typed character replaces it.
    return false;
  }
  if (auto it = helpOnly_.constFind(watched); it != helpOnly_.constEnd()) {
    if (type == QEvent::FocusIn) procs_.ShowFieldHelp(it->data());
    else if (type == QEvent::FocusOut) procs_.ClearFieldHelp();
    return false;
  }
  if (watched == helpBox_.data()) {
    if (type == QEvent::FocusIn) {
      // Shows the remembered text, without looking the help box up.
      procs_.ShowFieldHelp(nullptr);
    } else if (type == QEvent::FocusOut) {
      procs_.ClearFieldHelp();
    }
  }
  return false;
}

void FieldBehaviour::TextBoxFocusIn(QWidget* box, const TextBox& entry) {
  SetBackColour(box, FocusColour());
  // A mouse press that focused the box places the caret after this event;
  // selecting once that press is done keeps the whole value selected.
  FieldProcedures::SelectAllText(box);
  // The guard turns null if the box is destroyed before the zero-delay call runs, and the focus
  // check skips a box that has already lost the focus.
  QPointer<QWidget> guard(box);
  QTimer::singleShot(0, this, [guard] {
    if (guard && guard->hasFocus()) FieldProcedures::SelectAllText(guard.data());
  });
  procs_.ShowFieldHelp(box);
  // Runs last, after the colour, the selection and the help text are already set.
  if (entry.onFocusIn) entry.onFocusIn();
}

void FieldBehaviour::TextBoxFocusOut(QWidget* box) {
  SetBackColour(box, RestColour());
  procs_.ClearFieldHelp();
}

void FieldBehaviour::TextBoxKeyDown(QWidget* box, const TextBox& entry, QEvent* event) {
  const KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
  // Up, Down and Enter fall outside the overwrite ranges, so a navigation key never clears a
  // selection before the focus moves.
  FieldProcedures::OverwriteOnKey(box, key.KeyCode, key.Shift);
  navi_.NonDBKeyCheck1(key.KeyCode, key.Shift, entry.prev.data(), entry.next.data());
}

}  // namespace kadon
