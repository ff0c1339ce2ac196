// The field navigator: Up, Down and Enter walk through a page's fields in
// the order the caller names. It knows nothing of the pages.
#ifndef KADON_MAIN_SHELL_CLSNAVI_H
#define KADON_MAIN_SHELL_CLSNAVI_H

#include <cstdint>

class QWidget;

namespace kadon {

class clsnavi {
public:
  // Down (40) or Enter (13): the focus goes to `Nex`; Up (38): to `Prev`;
  // any other key moves nothing, and the modifiers play no part. A control
  // that cannot take the focus (hidden, disabled, none) leaves the focus
  // where it is.
  void NonDBKeyCheck1(int16_t KeyCode, int16_t Shift, QWidget* Prev, QWidget* Nex);
};

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_CLSNAVI_H
