/*
 * Turns Qt key and mouse events into the numbers the field procedures compare: a virtual key code
 * with shift bits for a key, and button bits for a mouse event. TranslateKey maps the letter,
 * digit and function-key ranges by their offset from the first key of each range. It maps a fixed
 * set of editing keys case by case, and otherwise turns a shifted digit symbol back into its
 * digit; anything else keeps KeyCode 0. ShiftBits and ButtonBits are shared, so keys and mouse
 * events read modifiers alike, and IsRowListKey tests a key already translated.
 */
#include "main/shell/keycodes.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kadon {
namespace {

// Only Shift, Ctrl and Alt count; Meta and the keypad flag add nothing, so Ctrl+Shift gives 1 | 2
// = 3.
int16_t ShiftBits(Qt::KeyboardModifiers m) {
  int16_t bits = 0;
  if (m & Qt::ShiftModifier) bits |= kShiftMask;
  if (m & Qt::ControlModifier) bits |= kCtrlMask;
  if (m & Qt::AltModifier) bits |= kAltMask;
  return bits;
}

int16_t ButtonBits(Qt::MouseButtons b) {
  int16_t bits = 0;
  if (b & Qt::LeftButton) bits |= 1;
  if (b & Qt::RightButton) bits |= 2;
  if (b & Qt::MiddleButton) bits |= 4;
  return bits;
}

// The symbols on the digit keys of the usual layout, 0 to 9: with Shift
// held Qt reports the symbol, the field procedures want the digit key.
int ShiftedDigit(int key) {
  // Index d holds the symbol that Shift+d gives, so the index found is the digit itself:
  // Key_Exclam at index 1 gives 1.
  static const int symbols[10] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,
                                  Qt::Key_NumberSign, Qt::Key_Dollar,     Qt::Key_Percent,
                                  Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                  Qt::Key_ParenLeft};
  for (int d = 0; d < 10; ++d) {
    if (symbols[d] == key) return d;
  }
  return -1;
}

}  // namespace

KeyInput TranslateKey(const QKeyEvent& event) {
  KeyInput in;
  in.Shift = ShiftBits(event.modifiers());
  const int key = event.key();
  // The keypad flag matters only for digits: keypad 3 gives 96 + 3 = 99, the top-row 3 gives 48 +
  // 3 = 51.
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Qt reports letters as Key_A..Key_Z whatever the case, so "c" and "C" both give 65 + 2 = 67.
    in.KeyCode = static_cast<int16_t>(kVkA + (key - Qt::Key_A));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    in.KeyCode = static_cast<int16_t>((keypad ? kVkNumpad0 : kVk0) + (key - Qt::Key_0));
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    in.KeyCode = static_cast<int16_t>(kVkF1 + (key - Qt::Key_F1));
  } else {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter: in.KeyCode = kVkReturn; break;
      case Qt::Key_Tab:
      case Qt::Key_Backtab: in.KeyCode = kVkTab; break;
      case Qt::Key_Backspace: in.KeyCode = kVkBack; break;
      case Qt::Key_Escape: in.KeyCode = kVkEscape; break;
      case Qt::Key_Space: in.KeyCode = kVkSpace; break;
      case Qt::Key_PageUp: in.KeyCode = kVkPageUp; break;
      case Qt::Key_PageDown: in.KeyCode = kVkPageDown; break;
      case Qt::Key_End: in.KeyCode = kVkEnd; break;
      case Qt::Key_Home: in.KeyCode = kVkHome; break;
      case Qt::Key_Left: in.KeyCode = kVkLeft; break;
      case Qt::Key_Up: in.KeyCode = kVkUp; break;
      case Qt::Key_Right: in.KeyCode = kVkRight; break;
      case Qt::Key_Down: in.KeyCode = kVkDown; break;
      case Qt::Key_Insert: in.KeyCode = kVkInsert; break;
      case Qt::Key_Delete: in.KeyCode = kVkDelete; break;
      case Qt::Key_Shift: in.KeyCode = 16; break;
      case Qt::Key_Control: in.KeyCode = 17; break;
      case Qt::Key_Alt: in.KeyCode = 18; break;
      default:
        // Only with Shift held: Shift+1 reports Key_Exclam, which becomes 48 + 1 = 49, while an
        // unshifted symbol keeps code 0.
        if ((event.modifiers() & Qt::ShiftModifier) != 0) {
          const int d = ShiftedDigit(key);
          if (d >= 0) in.KeyCode = static_cast<int16_t>(kVk0 + d);
        }
        break;
    }
  }
  return in;
}

int16_t MouseButtonCode(const QMouseEvent& event) { return ButtonBits(event.button()); }
int16_t MouseButtonsHeld(const QMouseEvent& event) { return ButtonBits(event.buttons()); }
int16_t MouseShiftBits(const QMouseEvent& event) { return ShiftBits(event.modifiers()); }

bool IsRowListKey(const KeyInput& key) {
  // Shift must be Ctrl alone, so Ctrl+Shift+C is not taken; Delete counts with any shift bits.
  return key.KeyCode == kVkDelete || ((key.KeyCode == kVkC || key.KeyCode == kVkD) && key.Shift == kCtrlMask);
}

}  // namespace kadon
