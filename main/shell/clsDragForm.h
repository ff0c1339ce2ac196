// A registry of controls that the user moves inside their container by
// dragging them with a given mouse button and shift state (the floating
// frames of the step page). Entries are numbered from 1; a freed entry is
// taken again by the next registration, the highest free one first.
#ifndef KADON_MAIN_SHELL_CLSDRAGFORM_H
#define KADON_MAIN_SHELL_CLSDRAGFORM_H

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace kadon {

class clsDragForm {
public:
  // RegObject for every control of the collection; always 0.
  int32_t RegObjectAuto(const std::vector<QWidget*>& hWndObject, int16_t Button, int16_t Shift);
  // UnRegObject for every control of the collection.
  void UnRegObjectAuto(const std::vector<QWidget*>& hWndObject);
  // Registers the control with the button (1 left, 2 right, 4 middle) and
  // shift bits (1 Shift, 2 Ctrl, 4 Alt) that drag it, and its current
  // place. Returns the number of entries, or -1 for no control.
  int32_t RegObject(QWidget* hWndObject, int16_t Button, int16_t Shift);
  // Frees the control's first entry and returns its number; the number of
  // entries + 1 when the control is not registered.
  int32_t UnRegObject(QWidget* hWndObject);
  // A mouse move over the control, (X, Y) measured from its own corner:
  // with the registered button and shift the control follows the mouse,
  // the grab point staying under it; a move without a button ends the drag.
  void MouseMoveEvent(QWidget* hWndObject, int16_t Button, int16_t Shift, float X, float Y);
  // A press over the control: with the registered button and shift the
  // drag starts with (X, Y) as its grab point, so that the first move
  // already carries the control; a release ends the drag. A window system
  // sends no move without a button to a control it does not track, so the
  // release is what ends a drag there; a click moves nothing.
  void MouseDownEvent(QWidget* hWndObject, int16_t Button, int16_t Shift, float X, float Y);
  void MouseUpEvent(QWidget* hWndObject);
  // Puts the control back at its registered place.
  void RestoreObj(QWidget* hWndObject);

  int EntryCount() const { return static_cast<int>(entries_.size()); }

private:
  struct Entry {
    QPointer<QWidget> control;  // none marks a free entry
    float grabX = 0;
    float grabY = 0;
    int16_t button = 0;
    int16_t shift = 0;
    bool dragging = false;
    float left = 0;
    float top = 0;
  };
  Entry* Find(QWidget* control);

  std::vector<Entry> entries_;
};

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_CLSDRAGFORM_H
