// The draggable-frame registry: entry numbers and the drag itself, in the
// container's pixels.
#include "main/shell/clsDragForm.h"

#include <gtest/gtest.h>

#include "tests/main/shell/qtapp.h"

namespace kadon {
namespace {

class DragTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::QtApp();
    container = std::make_unique<QWidget>();
    for (QWidget** w : {&a, &b, &c, &d}) {
      *w = new QWidget(container.get());
      (*w)->setGeometry(100, 50, 40, 30);
    }
  }
  std::unique_ptr<QWidget> container;
  QWidget* a = nullptr;
  QWidget* b = nullptr;
  QWidget* c = nullptr;
  QWidget* d = nullptr;
  clsDragForm drag;
};

TEST_F(DragTest, EntryNumbers) {
  EXPECT_EQ(drag.UnRegObject(a), 1);  // a fresh registry
  EXPECT_EQ(drag.RegObject(a, 1, 0), 1);
  EXPECT_EQ(drag.RegObject(b, 1, 0), 2);
  EXPECT_EQ(drag.RegObject(c, 1, 0), 3);
  EXPECT_EQ(drag.UnRegObject(b), 2);
  EXPECT_EQ(drag.RegObject(d, 1, 0), 3);  // takes entry 2, returns the count
  EXPECT_EQ(drag.UnRegObject(d), 2);
  EXPECT_EQ(drag.UnRegObject(b), 4);  // not registered: count + 1
  EXPECT_EQ(drag.RegObject(nullptr, 1, 0), -1);
  EXPECT_EQ(drag.EntryCount(), 3);
}

TEST_F(DragTest, HighestFreeEntryIsTakenFirst) {
  drag.RegObject(a, 1, 0);
  drag.RegObject(b, 1, 0);
  drag.RegObject(c, 1, 0);
  drag.UnRegObject(a);
  drag.UnRegObject(b);
  EXPECT_EQ(drag.RegObject(d, 1, 0), 3);
  // d sits in entry 2, so unregistering it says 2; a's entry 1 is still free.
  EXPECT_EQ(drag.UnRegObject(d), 2);
  EXPECT_EQ(drag.EntryCount(), 3);
}

TEST_F(DragTest, DragFollowsTheMouseWithTheRegisteredButtonOnly) {
  drag.RegObject(a, 1, 0);
  // The press at (10, 5) grabs; the mouse then travels by (+15, +7).
  drag.MouseMoveEvent(a, 1, 0, 10, 5);
  EXPECT_EQ(a->pos(), QPoint(100, 50));
  drag.MouseMoveEvent(a, 1, 0, 25, 12);
  EXPECT_EQ(a->pos(), QPoint(115, 57));
  // Measured from the moved corner the mouse is back over the grab point.
  drag.MouseMoveEvent(a, 1, 0, 10, 5);
  EXPECT_EQ(a->pos(), QPoint(115, 57));
  struct Other {
    const char* name;
    int16_t button;
    int16_t shift;
  };
  for (const Other& o : {Other{"Shift", 1, 1}, Other{"Ctrl", 1, 2}, Other{"right button", 2, 0}}) {
    drag.MouseMoveEvent(a, o.button, o.shift, 40, 40);
    EXPECT_EQ(a->pos(), QPoint(115, 57)) << o.name;
  }
  // The drag did not end: the grab point is still (10, 5).
  drag.MouseMoveEvent(a, 1, 0, 12, 5);
  EXPECT_EQ(a->pos(), QPoint(117, 57));
  // No button ends it; the next press grabs afresh, without a jump.
  drag.MouseMoveEvent(a, 0, 0, 30, 20);
  EXPECT_EQ(a->pos(), QPoint(117, 57));
  drag.MouseMoveEvent(a, 1, 0, 30, 20);
  EXPECT_EQ(a->pos(), QPoint(117, 57));
  drag.MouseMoveEvent(a, 1, 0, 20, 25);
  EXPECT_EQ(a->pos(), QPoint(107, 62));
  drag.RestoreObj(a);
  EXPECT_EQ(a->pos(), QPoint(100, 50));
}

TEST_F(DragTest, ShiftedRegistrationAndUnregisteredControls) {
  drag.RegObject(b, 2, 2);  // right button with Ctrl
  drag.MouseMoveEvent(b, 1, 0, 5, 5);
  drag.MouseMoveEvent(b, 1, 0, 9, 9);
  EXPECT_EQ(b->pos(), QPoint(100, 50));
  drag.MouseMoveEvent(b, 2, 2, 5, 5);
  drag.MouseMoveEvent(b, 2, 2, 9, 8);
  EXPECT_EQ(b->pos(), QPoint(104, 53));
  // A control never registered is left alone.
  drag.MouseMoveEvent(c, 1, 0, 5, 5);
  drag.MouseMoveEvent(c, 1, 0, 50, 50);
  drag.RestoreObj(c);
  EXPECT_EQ(c->pos(), QPoint(100, 50));
}

TEST_F(DragTest, SameControlTwiceActsOnTheFirstEntry) {
  a->move(10, 10);
  EXPECT_EQ(drag.RegObject(a, 1, 0), 1);
  a->move(20, 20);
  EXPECT_EQ(drag.RegObject(a, 2, 0), 2);
  // The first entry drags with the left button.
  drag.MouseMoveEvent(a, 2, 0, 0, 0);
  drag.MouseMoveEvent(a, 2, 0, 5, 5);
  EXPECT_EQ(a->pos(), QPoint(20, 20));
  drag.MouseMoveEvent(a, 1, 0, 0, 0);
  drag.MouseMoveEvent(a, 1, 0, 5, 5);
  EXPECT_EQ(a->pos(), QPoint(25, 25));
  drag.RestoreObj(a);
  EXPECT_EQ(a->pos(), QPoint(10, 10));
  EXPECT_EQ(drag.UnRegObject(a), 1);
  EXPECT_EQ(drag.UnRegObject(a), 2);
}

TEST_F(DragTest, AutoRegistersTheWholeCollection) {
  EXPECT_EQ(drag.RegObjectAuto({a, b, c}, 1, 0), 0);
  EXPECT_EQ(drag.EntryCount(), 3);
  drag.MouseMoveEvent(c, 1, 0, 0, 0);
  drag.MouseMoveEvent(c, 1, 0, 3, 4);
  EXPECT_EQ(c->pos(), QPoint(103, 54));
  drag.UnRegObjectAuto({a, b, c});
  EXPECT_EQ(drag.UnRegObject(a), 4);
  // A destroyed control reads as a free entry.
  drag.RegObject(d, 1, 0);
  delete d;
  d = nullptr;
  EXPECT_EQ(drag.RegObject(a, 1, 0), 3);
}

}  // namespace
}  // namespace kadon
