// Qt key events as the platform's key codes and shift bits.
#include "main/shell/keycodes.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace kadon {
namespace {

// One row of the table: the Qt key and modifiers of a key press, and the key code and shift bits
// TranslateKey must give; name labels a failing row.
struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  int16_t keyCode;
  int16_t shift;
};

TEST(TranslateKey, Table) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  // Shift bits add up as Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3 and all three give 7. A
  // keypad digit gives 96 to 105, not 48 to 57. Key_Exclam gives 49 only with Shift; without Shift
  // it gives 0.
  const KeyCase cases[] = {
      {"A", Qt::Key_A, none, 65, 0},
      {"z (Qt reports the key)", Qt::Key_Z, none, 90, 0},
      {"Shift+A", Qt::Key_A, Qt::ShiftModifier, 65, 1},
      {"0", Qt::Key_0, none, 48, 0},
      {"9", Qt::Key_9, none, 57, 0},
      {"keypad 0", Qt::Key_0, Qt::KeypadModifier, 96, 0},
      {"keypad 9", Qt::Key_9, Qt::KeypadModifier, 105, 0},
      {"Shift+1 as the layout reports it", Qt::Key_Exclam, Qt::ShiftModifier, 49, 1},
      {"! without Shift is no digit key", Qt::Key_Exclam, none, 0, 0},
      {"Return", Qt::Key_Return, none, 13, 0},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
      {"Up", Qt::Key_Up, none, 38, 0},
      {"Down", Qt::Key_Down, none, 40, 0},
      {"Left", Qt::Key_Left, none, 37, 0},
      {"Tab", Qt::Key_Tab, none, 9, 0},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 9, 1},
      {"Delete", Qt::Key_Delete, none, 46, 0},
      {"Insert", Qt::Key_Insert, none, 45, 0},
      {"Backspace", Qt::Key_Backspace, none, 8, 0},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 86, 2},
      {"Alt+5", Qt::Key_5, Qt::AltModifier, 53, 4},
      {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 67, 3},
      {"Ctrl+Alt+Shift+Down", Qt::Key_Down,
       Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 40, 7},
  };
  // Each row becomes a key press with no text; both fields are checked, with the row's name
  // streamed so a failure names it.
  for (const KeyCase& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
    const KeyInput in = TranslateKey(e);
    EXPECT_EQ(in.KeyCode, c.keyCode) << c.name;
    EXPECT_EQ(in.Shift, c.shift) << c.name;
  }
}

}  // namespace
}  // namespace kadon
