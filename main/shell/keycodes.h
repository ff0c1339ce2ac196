// Key events as the field procedures read them: the platform's virtual key
// code and its shift bits, whatever Qt calls the key.
#ifndef KADON_MAIN_SHELL_KEYCODES_H
#define KADON_MAIN_SHELL_KEYCODES_H

#include <cstdint>

class QKeyEvent;
class QMouseEvent;

namespace kadon {

// Virtual key codes the field procedures compare against.
enum VirtualKey : int16_t {
  kVkBack = 8,
  kVkTab = 9,
  kVkReturn = 13,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPageUp = 33,
  kVkPageDown = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVk0 = 48,
  kVkA = 65,
  kVkC = 67,
  kVkD = 68,
  kVkV = 86,
  kVkNumpad0 = 96,
  kVkF1 = 112,
};

// Shift bits: 1 Shift, 2 Ctrl, 4 Alt.
enum ShiftBit : int16_t { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

struct KeyInput {
  int16_t KeyCode = 0;  // 0: a key without a virtual code of its own
  int16_t Shift = 0;
};

// Letters 65-90 whatever the case, digits 48-57, keypad digits 96-105,
// Return and keypad Enter 13, Tab and Backtab 9, the arrows 37-40, Insert
// 45, Delete 46 and the other editing and function keys; Shift 1, Ctrl 2,
// Alt 4. A shifted digit of the usual layout ("!" for Shift+1) keeps its
// digit's code, as the key itself was a digit key.
KeyInput TranslateKey(const QKeyEvent& event);

// The keys the window of a row list handles itself: Delete, Ctrl+C (copy
// the row) and Ctrl+D (delete it); the list's own handling of them (Ctrl+C
// would copy a cell) is held back.
bool IsRowListKey(const KeyInput& key);

// Mouse buttons as the handlers read them: 1 left, 2 right, 4 middle. The
// button a press or release is about (0 for another one), and the buttons
// held during the event as a sum of those bits.
int16_t MouseButtonCode(const QMouseEvent& event);
int16_t MouseButtonsHeld(const QMouseEvent& event);
// The shift bits of a mouse event, as those of a key.
int16_t MouseShiftBits(const QMouseEvent& event);

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_KEYCODES_H
