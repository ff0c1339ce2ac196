/*
 * Keeps one vector of entries, each holding a guarded widget pointer, the button and shift
 * combination that drags it, its place at registration and the grab point of the current drag.
 * RegObject fills a free entry or appends one, and UnRegObject frees an entry without shrinking
 * the vector, so the numbers of other entries never change. The mouse handlers find the entry by
 * pointer. MouseDownEvent sets the grab point, MouseMoveEvent moves the widget so that point stays
 * under the cursor, and MouseUpEvent ends the drag.
 */
#include "main/shell/clsDragForm.h"

#include <cmath>

namespace kadon {

int32_t clsDragForm::RegObjectAuto(const std::vector<QWidget*>& hWndObject, int16_t Button,
                                   int16_t Shift) {
  for (QWidget* w : hWndObject) RegObject(w, Button, Shift);
  return 0;
}

void clsDragForm::UnRegObjectAuto(const std::vector<QWidget*>& hWndObject) {
  for (QWidget* w : hWndObject) UnRegObject(w);
}

int32_t clsDragForm::RegObject(QWidget* hWndObject, int16_t Button, int16_t Shift) {
  if (hWndObject == nullptr) return -1;
  // An empty vector first gets one free entry, so the first registration takes it and returns 1.
  if (entries_.empty()) entries_.emplace_back();
  Entry* slot = nullptr;
  // Searching from the end reuses the highest-numbered free entry. A QPointer also goes null when
  // its widget is destroyed, so entries of destroyed widgets are reused as well.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->control.isNull()) {
      slot = &*it;
      break;
    }
  }
  if (slot == nullptr) {
    entries_.emplace_back();
    slot = &entries_.back();
  }
  slot->control = hWndObject;
  slot->button = Button;
  slot->shift = Shift;
  slot->left = static_cast<float>(hWndObject->x());
  slot->top = static_cast<float>(hWndObject->y());
  // The result is the entry count, not the slot taken: with three entries and the second freed, a
  // registration fills the second and still returns 3.
  return static_cast<int32_t>(entries_.size());
}

int32_t clsDragForm::UnRegObject(QWidget* hWndObject) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // A null argument matches nothing, not even a freed entry, so it falls through to the count +
    // 1 result.
    if (hWndObject != nullptr && e.control.data() == hWndObject) {
      e.control = nullptr;
      e.grabX = e.grabY = 0;
      e.button = e.shift = 0;
      e.dragging = false;
      return static_cast<int32_t>(i + 1);
    }
  }
  return static_cast<int32_t>(entries_.size() + 1);
}

clsDragForm::Entry* clsDragForm::Find(QWidget* control) {
  if (control == nullptr) return nullptr;
  for (Entry& e : entries_) {
    if (e.control.data() == control) return &e;
  }
  return nullptr;
}

void clsDragForm::MouseMoveEvent(QWidget* hWndObject, int16_t Button, int16_t Shift, float X,
                                 float Y) {
  Entry* e = Find(hWndObject);
  if (e == nullptr) return;
  if (Button == e->button && Shift == e->shift) {
    if (!e->dragging) {
      e->grabX = X;
      e->grabY = Y;
      e->dragging = true;
    }
    // With the widget at x 100, grabbed at X 10 and the mouse now at X 25, left is 115, and the
    // grab point sits under the cursor again.
    const float left = static_cast<float>(hWndObject->x()) + X - e->grabX;
    const float top = static_cast<float>(hWndObject->y()) + Y - e->grabY;
    hWndObject->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
  }
  // Checked apart from the match above, so a buttonless move ends a drag whatever shift state it
  // carries.
  if (Button == 0) e->dragging = false;
}

void clsDragForm::MouseDownEvent(QWidget* hWndObject, int16_t Button, int16_t Shift, float X,
                                 float Y) {
  Entry* e = Find(hWndObject);
  if (e == nullptr) return;
  // A press with any other button or shift clears a drag that is still running.
  e->dragging = Button == e->button && Shift == e->shift;
  e->grabX = X;
  e->grabY = Y;
}

void clsDragForm::MouseUpEvent(QWidget* hWndObject) {
  if (Entry* e = Find(hWndObject)) e->dragging = false;
}

void clsDragForm::RestoreObj(QWidget* hWndObject) {
  Entry* e = Find(hWndObject);
  if (e == nullptr) return;
  hWndObject->move(static_cast<int>(std::lround(e->left)), static_cast<int>(std::lround(e->top)));
}

}  // namespace kadon
