/*
 * Moves the focus between caller-named controls on Up, Down and Enter, through a helper that skips
 * any target unable to take it.
 */
#include "main/shell/clsnavi.h"

#include <QWidget>

#include "main/shell/keycodes.h"

namespace kadon {
namespace {

void GiveFocus(QWidget* target) {
  if (target == nullptr || !target->isVisible() || !target->isEnabled() ||
      target->focusPolicy() == Qt::NoFocus) {
    return;
  }
  if (target->hasFocus()) return;
  target->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void clsnavi::NonDBKeyCheck1(int16_t KeyCode, int16_t Shift, QWidget* Prev, QWidget* Nex) {
  // Shift is never read, so Shift+Enter also moves forward.
  if (KeyCode == kVkDown || KeyCode == kVkReturn) {
    GiveFocus(Nex);
  } else if (KeyCode == kVkUp) {
    GiveFocus(Prev);
  }
}

}  // namespace kadon
