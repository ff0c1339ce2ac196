// The common field behaviour and the navigator on a small form: three
// boxes in a chain, a combo, a list and a help box, in an active window.
#include "main/shell/fieldbehaviour.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "main/shell/clsnavi.h"
#include "main/shell/fieldprocs.h"
#include "tests/main/shell/qtapp.h"

namespace kadon {
namespace {

// Turns UTF-8 literals into QStrings, so expected help texts compare directly with the table's
// entries and the help box's text.
QString Help(const char* text) { return QString::fromUtf8(text); }

class FieldForm : public ::testing::Test {
protected:
  void SetUp() override {
    test::QtApp();
    // boxB's help spans two lines joined by "\r\n". The list has an empty text, so focusing it
    // leaves nothing to show.
    procs = std::make_unique<FieldProcedures>(HelpTable{
        {QStringLiteral("boxA"), Help(" 첫째")},
        {QStringLiteral("boxB"), Help(" 둘째\r\n   둘째 줄")},
        {QStringLiteral("boxC"), Help(" 셋째")},
        {QStringLiteral("combo"), Help(" 콤보")},
        {QStringLiteral("list"), QString()},
    });
    form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    for (QLineEdit** box : {&a, &b, &c}) {
      *box = new QLineEdit(QStringLiteral("12.5"), form.get());
      layout->addWidget(*box);
      // Every box starts at the rest colour, so a box that is left later must come back to the
      // same state.
      FieldBehaviour::SetBackColour(*box, FieldBehaviour::RestColour());
    }
    a->setObjectName(QStringLiteral("boxA"));
    b->setObjectName(QStringLiteral("boxB"));
    c->setObjectName(QStringLiteral("boxC"));
    combo = new QComboBox(form.get());
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    list = new QListWidget(form.get());
    list->setObjectName(QStringLiteral("list"));
    list->addItem(QStringLiteral("line"));
    help = new QPlainTextEdit(form.get());
    help->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(list),
                       static_cast<QWidget*>(help)}) {
      layout->addWidget(w);
    }
    procs->SetHelpBox(help);
    behaviour = std::make_unique<FieldBehaviour>(*procs, navi);
    // The arguments are the box, then the box Up goes to, then the box Down goes to. a points back
    // to itself and c forward to itself, so the chain's ends stay put (see ChainEndsStay).
    behaviour->AddTextBox(a, a, b);
    behaviour->AddTextBox(b, a, c);
    behaviour->AddTextBox(c, b, c);
    behaviour->AddHelpOnly(combo);
    behaviour->AddHelpOnly(list);
    behaviour->AddHelpBox(help);
    // The window must be active before any focus test runs. The assert stops the test if it never
    // becomes active, rather than letting the focus checks fail one by one.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Runs queued events before a check. The tests call it after each click or focus change whose
  // colour, selection or help text they then read.
  void Settle() { QCoreApplication::processEvents(); }
  // Reads the palette's Base role, which is the background the field behaviour colours.
  static QColor Base(QWidget* w) { return w->palette().color(QPalette::Base); }

  clsnavi navi;
  std::unique_ptr<FieldProcedures> procs;
  std::unique_ptr<QWidget> form;
  std::unique_ptr<FieldBehaviour> behaviour;
  QLineEdit* a = nullptr;
  QLineEdit* b = nullptr;
  QLineEdit* c = nullptr;
  QComboBox* combo = nullptr;
  QListWidget* list = nullptr;
  QPlainTextEdit* help = nullptr;
};

TEST_F(FieldForm, MouseEntryTypingAndDown) {
  // Entering b by mouse does three things together: it colours b, selects all its text and shows
  // its help.
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  Settle();
  ASSERT_TRUE(b->hasFocus());
  EXPECT_EQ(Base(b), QColor(128, 255, 255));
  EXPECT_EQ(b->selectedText(), QStringLiteral("12.5"));
  EXPECT_EQ(procs->CurrentHelpText(), Help(" 둘째\r\n   둘째 줄"));
  // The help box shows the text as two lines.
  EXPECT_EQ(help->toPlainText(), Help(" 둘째\n   둘째 줄"));

  // The whole text is selected, so typing 7 replaces "12.5" entirely instead of inserting into it.
  QTest::keyClick(b, Qt::Key_7);
  EXPECT_EQ(b->text(), QStringLiteral("7"));

  // Down follows b's chain link to c. b goes back to the rest colour and c takes the entry colour
  // and the selection.
  QTest::keyClick(b, Qt::Key_Down);
  Settle();
  EXPECT_TRUE(c->hasFocus());
  EXPECT_EQ(Base(b), QColor(255, 255, 192));
  EXPECT_EQ(Base(c), QColor(128, 255, 255));
  EXPECT_EQ(c->selectedText(), QStringLiteral("12.5"));
  EXPECT_EQ(procs->CurrentHelpText(), Help(" 셋째"));

  // Leaving for the help box: the help is emptied, then shown again.
  QTest::mouseClick(help->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  Settle();
  EXPECT_TRUE(help->hasFocus());
  EXPECT_EQ(Base(c), QColor(255, 255, 192));
  // After the click the help box shows c's text again, because the remembered text outlives the
  // moment it was emptied.
  EXPECT_EQ(help->toPlainText(), Help(" 셋째"));
  // And leaving the help box empties it.
  a->setFocus(Qt::TabFocusReason);
  Settle();
  EXPECT_EQ(help->toPlainText(), Help(" 첫째"));
  list->setFocus(Qt::TabFocusReason);
  // The list's table entry is empty, so focusing it blanks the box. No Settle is needed; this
  // happens at once.
  EXPECT_EQ(help->toPlainText(), QString());
}

TEST_F(FieldForm, TabEntryAndLeavingEmptiesTheHelpBox) {
  a->setFocus(Qt::OtherFocusReason);
  Settle();
  // Tab moves focus through Qt's own focus chain (layout order a, b, c), yet it still selects all
  // and colours like a mouse entry.
  QTest::keyClick(a, Qt::Key_Tab);
  Settle();
  ASSERT_TRUE(b->hasFocus());
  EXPECT_EQ(b->selectedText(), QStringLiteral("12.5"));
  EXPECT_EQ(Base(b), QColor(128, 255, 255));
  EXPECT_EQ(Base(a), QColor(255, 255, 192));
  QTest::keyClick(b, Qt::Key_Up);
  Settle();
  EXPECT_TRUE(a->hasFocus());
  // The box left behind by Up is at rest and its help replaced.
  EXPECT_EQ(Base(b), QColor(255, 255, 192));
  EXPECT_EQ(help->toPlainText(), Help(" 첫째"));
}

TEST_F(FieldForm, CombosAndListsShowHelpWithoutColour) {
  // Combos and lists are added only for help, so their palettes are captured first and must come
  // back unchanged.
  const QColor comboBase = Base(combo);
  const QColor listBase = Base(list);
  a->setFocus(Qt::OtherFocusReason);
  combo->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(help->toPlainText(), Help(" 콤보"));
  EXPECT_EQ(Base(combo), comboBase);
  list->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(help->toPlainText(), QString());
  EXPECT_EQ(procs->CurrentHelpText(), QString());
  EXPECT_EQ(Base(list), listBase);
}

TEST_F(FieldForm, ChainEndsStay) {
  a->setFocus(Qt::OtherFocusReason);
  Settle();
  QTest::keyClick(a, Qt::Key_Up);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(Base(a), QColor(128, 255, 255));
  c->setFocus(Qt::OtherFocusReason);
  Settle();
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_TRUE(c->hasFocus());
  // Return acts like Down (see NavigatorKeys), so at the chain's last box it also stays.
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_TRUE(c->hasFocus());
  EXPECT_EQ(Base(c), QColor(128, 255, 255));
}

struct NaviCase {
  const char* name;
  int16_t keyCode;
  int16_t shift;
  // Each case starts from b, so 'b' means the key moves nothing.
  char lands;  // 'a' previous, 'b' stays, 'c' next
};

TEST_F(FieldForm, NavigatorKeys) {
  const NaviCase cases[] = {
      {"Down", 40, 0, 'c'},       {"Enter", 13, 0, 'c'},      {"Ctrl+Down", 40, 2, 'c'},
      {"Shift+Enter", 13, 1, 'c'}, {"Up", 38, 0, 'a'},         {"Shift+Up", 38, 1, 'a'},
      {"Left", 37, 0, 'b'},       {"Right", 39, 0, 'b'},      {"Home", 36, 0, 'b'},
      {"End", 35, 0, 'b'},        {"Tab", 9, 0, 'b'},         {"Page Down", 34, 0, 'b'},
      {"Insert", 45, 0, 'b'},
  };
  for (const NaviCase& k : cases) {
    b->setFocus(Qt::OtherFocusReason);
    // a and c are passed as the previous and next targets. The shift values follow the case names:
    // 1 is Shift and 2 is Ctrl.
    navi.NonDBKeyCheck1(k.keyCode, k.shift, a, c);
    QWidget* want = k.lands == 'a' ? a : k.lands == 'c' ? static_cast<QWidget*>(c) : b;
    EXPECT_EQ(QApplication::focusWidget(), want) << k.name;
  }
  // Keypad Enter through the box's own key event.
  b->setFocus(Qt::OtherFocusReason);
  // Keypad Enter reaches the navigator through the box's own key event rather than a direct call,
  // and still moves focus to c.
  QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(c->hasFocus());
  // A target that cannot take the focus leaves it in place.
  c->setEnabled(false);
  b->setFocus(Qt::OtherFocusReason);
  // A disabled next box refuses the focus, and a null target is ignored; either way focus stays in
  // b.
  navi.NonDBKeyCheck1(40, 0, a, c);
  EXPECT_TRUE(b->hasFocus());
  navi.NonDBKeyCheck1(40, 0, a, nullptr);
  EXPECT_TRUE(b->hasFocus());
}

TEST_F(FieldForm, AFocusInHookRunsAfterTheCommonSteps) {
  QString seen;
  // c is registered a second time, now with a hook. By the time the hook reads the help box it
  // already shows c's text, which proves the common steps ran first.
  behaviour->AddTextBox(c, b, c, [&] { seen = help->toPlainText(); });
  c->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(seen, Help(" 셋째"));
}

}  // namespace
}  // namespace kadon
