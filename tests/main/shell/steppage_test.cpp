// The step page of the main window: opening, saving and the editing
// commands driven through the slots and key events.
#include <QAction>
#include <QClipboard>

#include "common/genSub.h"
#include "main/model/config.h"
#include "platform/core/textfile.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

// Fixture: each test gets a models folder under the test home, and the configuration's ninth
// record names wall1.dat as the current file, so the window started by Open() works on that model.
class StepPageTest : public KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    m = home + "/models";
    MakeFolder(m);
    model = m + "/wall1.dat";
    // The configuration must exist before Start() reads it; ASSERT stops the test here rather than
    // letting it run against a missing or stale configuration.
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                    {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                     "확대   1      1", model}));
  }
  // Writes raw bytes, so each test controls the CR LF endings and the byte encoding of the model
  // exactly.
  void Model(const std::string& bytes) { WriteBytes(model, bytes); }
  // Callers write the model first: the Step menu reads the file when it is clicked, and the
  // returned window shows the step page on what was written.
  mdiKadon& Open() {
    mdiKadon& w = Start();
    w.mnuStep_Click();
    return w;
  }
  // Puts the cursor at the start of the first line holding `text`.
  void CursorAt(mdiKadon& w, const QString& text) {
    // The text must be present; indexOf gives -1 otherwise. The cast narrows qsizetype to the int
    // that SetStepCursor takes.
    w.SetStepCursor(static_cast<int>(w.StepText().indexOf(text)));
  }
  // m is the models folder, model the wall1.dat path inside it.
  std::string m, model;
};

// Three steps between a head (PROJECT, SOIL) and a tail that starts at DESIGN, with CR LF endings
// as the file uses.
const char* kThreeSteps =
    "PROJECT WALL\r\nSOIL 1\r\nSTEP 1 EXC1\r\nEXCAVATION 2.0\r\nSTEP 2 STRUT1\r\n"
    "CONSTRUCTION STRUT 1\r\nSTEP 3 EXC2\r\nEXCAVATION 4.0\r\nDESIGN\r\nWALL 1\r\nEND\r\n";

TEST_F(StepPageTest, OpeningAndSavingUneditedChangesOnlyTheStepLines) {
  Model(kThreeSteps);
  mdiKadon& w = Open();
  EXPECT_TRUE(w.frmeStep->isVisible());
  EXPECT_FALSE(w.Picture1->isVisible());
  // The command list holds 28 entries, with SLIP last at index 27.
  EXPECT_EQ(w.cmbWork->count(), 28);
  EXPECT_EQ(w.cmbWork->itemText(27).toStdString(), "SLIP");
  EXPECT_TRUE(w.txtStepHelp->toPlainText().startsWith(QString::fromUtf8("Step 데이터 수정\n")));
  EXPECT_TRUE(w.txtStepHelp->toPlainText().endsWith(QString::fromUtf8("삭제한다.")));
  // Saving without edits rewrites only the STEP lines, each renumbered and given a trailing blank;
  // the head, the body lines and the tail keep their bytes, and the page closes.
  w.cmdStepSave_Click();
  EXPECT_FALSE(w.frmeStep->isVisible());
  EXPECT_EQ(ReadBytes(model),
            "PROJECT WALL\r\nSOIL 1\r\nSTEP 1 EXC1 \r\nEXCAVATION 2.0\r\nSTEP 2 STRUT1 \r\n"
            "CONSTRUCTION STRUT 1\r\nSTEP 3 EXC2 \r\nEXCAVATION 4.0\r\nDESIGN\r\nWALL 1\r\nEND\r\n");
  // Opening twice keeps 28 commands.
  w.mnuStep_Click();
  // Opening the page again must not append the 28 commands a second time.
  EXPECT_EQ(w.cmbWork->count(), 28);
}

TEST_F(StepPageTest, NumbersCaseAndTitlesHoldingKeywords) {
  // The title holds STEP and DESIGN but does not start with them, so it stays in the head; the
  // lower-case step lines are upper-cased and the numbers 5, 5, 9 become 1, 2, 3.
  Model("EXTENDED STEPWISE DESIGN\r\nstep 5 first\r\nexcavation 1\r\nSTEP 5 STEPWISE\r\n"
        "STEP 9 LAST\r\nEND\r\n");
  mdiKadon& w = Open();
  EXPECT_EQ(w.StepText().toStdString(),
            "STEP 1 FIRST \r\nEXCAVATION 1\r\nSTEP 2 STEPWISE \r\nSTEP 3 LAST \r\n");
  w.cmdStepSave_Click();
  EXPECT_EQ(ReadBytes(model),
            "EXTENDED STEPWISE DESIGN\r\nSTEP 1 FIRST \r\nEXCAVATION 1\r\nSTEP 2 STEPWISE \r\n"
            "STEP 3 LAST \r\nEND\r\n");
}

TEST_F(StepPageTest, FilesWithoutStepsAndUnendedLines) {
  const std::string noSteps = "PROJECT\r\nSOIL 1\r\nEND\r\n";
  Model(noSteps);
  mdiKadon& w = Open();
  // A file without STEP lines opens on an empty page, and saving that empty page writes the same
  // bytes back.
  EXPECT_TRUE(w.StepText().isEmpty());
  w.cmdStepSave_Click();
  EXPECT_EQ(ReadBytes(model), noSteps);
  w.mnuStep_Click();
  // The last line has no CR LF; the save ends it so that END still starts a line of its own.
  w.SetStepText("STEP 1 NEW\r\nEXCAVATION 3", 0);  // the last line without Enter
  w.cmdStepSave_Click();
  EXPECT_EQ(ReadBytes(model), "PROJECT\r\nSOIL 1\r\nSTEP 1 NEW\r\nEXCAVATION 3\r\nEND\r\n");

  // Steps but no end line: the beep, the message, the page stays closed.
  Model("PROJECT\r\nSTEP 1 A\r\nEXC 1\r\n");
  // ClearLog drops earlier entries, so the indexes below count from this open.
  ClearLog();
  w.mnuStep_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, "beep");
  EXPECT_EQ(log[1].text, "파일(" + model + ")이 없거나 파일 형식이 잘못되었습니다");
  EXPECT_FALSE(w.frmeStep->isVisible());

  // An empty file cuts into an empty head, steps and tail, so the page opens instead of reporting
  // a bad format.
  Model("");
  w.mnuStep_Click();
  EXPECT_TRUE(w.frmeStep->isVisible());
  EXPECT_TRUE(w.StepText().isEmpty());
  // Steps typed into the empty file get the closing empty line and END, so
  // the page opens the file again with the same steps.
  w.SetStepText("STEP 1 1차 굴착\r\nEXCAVATION 3", 0);
  w.cmdStepSave_Click();
  // The STEP line gains its trailing blank, and an empty line and END follow the steps; the reopen
  // below reads these bytes back as the same Hangul.
  EXPECT_EQ(ReadBytes(model), "STEP 1 1\xC2\xF7 \xB1\xBC\xC2\xF8\r\nEXCAVATION 3\r\n\r\nEND\r\n");
  ClearLog();
  w.mnuStep_Click();
  // The reopen logs nothing: the END written by the save makes the file valid again.
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(w.frmeStep->isVisible());
  EXPECT_EQ(w.StepText(), QString::fromUtf8("STEP 1 1차 굴착 \r\nEXCAVATION 3\r\n\r\n"));
}

TEST_F(StepPageTest, ClipboardSurvivesOpeningAndAnotherFileClosesThePage) {
  Model(kThreeSteps);
  QGuiApplication::clipboard()->setText("kept");
  mdiKadon& w = Open();
  // Opening the step page leaves the system clipboard as it was.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept");
  const std::string other = m + "/other.dat";
  WriteBytes(other, kThreeSteps);
  // Switching to another file closes the page and forgets its path, so the save below has no
  // target and writes neither file.
  w.AddRecentFile(QString::fromStdString(other));
  EXPECT_FALSE(w.frmeStep->isVisible());
  EXPECT_TRUE(w.StepPagePath().empty());
  w.cmdStepSave_Click();  // nothing to save any more
  EXPECT_EQ(ReadBytes(model), kThreeSteps);
  EXPECT_EQ(ReadBytes(other), kThreeSteps);
}

TEST_F(StepPageTest, AFailedSaveKeepsTheFileAndThePage) {
  Model(kThreeSteps);
  mdiKadon& w = Open();
  ClearLog();
  // The next atomic commit fails: the save must log one message naming the model, leave the old
  // bytes, and keep the page open for another try.
  AtomicTextFile::FailNextCommitForTesting();
  w.cmdStepSave_Click();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_NE(Log()[0].text.find(model), std::string::npos);
  EXPECT_EQ(ReadBytes(model), kThreeSteps);
  EXPECT_TRUE(w.frmeStep->isVisible());
}

// Five steps of one EXCAVATION line each, between the head line P and END.
QString FiveSteps() {
  QString t = "P\r\n";
  for (int i = 1; i <= 5; ++i) {
    t += "STEP " + QString::number(i) + " S" + QString::number(i) + "\r\nEXCAVATION " +
         QString::number(i) + "\r\n";
  }
  return t + "END\r\n";
}

TEST_F(StepPageTest, KeysDeleteAStepAndCopyOrDeleteALine) {
  Model(FiveSteps().toStdString());
  mdiKadon& w = Open();
  CursorAt(w, "EXCAVATION 3");
  // Ctrl+Shift+D deletes the step holding the cursor (step 3); the later steps are renumbered, and
  // the clipboard gets the deleted step up to its last CR, without the final LF.
  QTest::keyClick(w.txtStep, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.StepText().toStdString(),
            "STEP 1 S1 \r\nEXCAVATION 1\r\nSTEP 2 S2 \r\nEXCAVATION 2\r\nSTEP 3 S4 \r\n"
            "EXCAVATION 4\r\nSTEP 4 S5 \r\nEXCAVATION 5\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "STEP 3 S3 \r\nEXCAVATION 3\r");

  CursorAt(w, "EXCAVATION 2");
  // Alt+C duplicates the cursor's line just below it.
  QTest::keyClick(w.txtStep, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(w.StepText().contains("EXCAVATION 2\r\nEXCAVATION 2\r\nSTEP 3 S4"));
  // Each Alt+D removes the cursor's line; two presses remove the original EXCAVATION 2 and its
  // copy.
  QTest::keyClick(w.txtStep, Qt::Key_D, Qt::AltModifier);
  QTest::keyClick(w.txtStep, Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(w.StepText().contains("STEP 2 S2 \r\nSTEP 3 S4"));
  const QString before = w.StepText();
  // Position 2 lies inside the first line, where Alt+D and Alt+C do nothing, so the text is
  // unchanged.
  w.SetStepCursor(2);  // the first line
  QTest::keyClick(w.txtStep, Qt::Key_D, Qt::AltModifier);
  QTest::keyClick(w.txtStep, Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(w.StepText(), before);
}

TEST_F(StepPageTest, AddALine) {
  Model("P\r\nSTEP 1 A\r\nEXCAVATION 1\r\nSTEP 2 B\r\nCONSTRUCTION STRUT 1\r\nSTEP 3 C\r\n"
        "PECK1 0.2\r\nREMOVE\r\nARCHING 1\r\nEND\r\n");
  mdiKadon& w = Open();
  // The line under the cursor, the step number it falls in, the command the list should show, and
  // the line's text as the frame shows it.
  struct Case {
    const char* line;
    const char* stepNo;
    const char* command;
    const char* work;
  } cases[] = {
      {"PECK1 0.2", "3", "PECK1", "PECK1 0.2 "},
      {"CONSTRUCTION STRUT 1", "2", "CONSTRUCTION STRUT", "CONSTRUCTION STRUT 1 "},
      {"REMOVE", "3", "REMOVE", "REMOVE "},
      {"ARCHING 1", "3", "OUTPUT", "ARCHING 1 "},
  };
  for (const Case& c : cases) {
    // Hiding the frame first lets each visibility check prove that this Alt+A opened it.
    w.frmeLineEdit->hide();
    CursorAt(w, c.line);
    QTest::keyClick(w.txtStep, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(w.frmeLineEdit->isVisible()) << c.line;
    EXPECT_EQ(w.txtLineStepNo->text().toStdString(), c.stepNo);
    EXPECT_EQ(w.cmbWork->currentText().toStdString(), c.command);
    EXPECT_EQ(w.txtLineStepWork->text().toStdString(), c.work);
  }
  // On a STEP line: the warning.
  w.frmeLineEdit->hide();
  ClearLog();
  CursorAt(w, "STEP 2");
  // On a STEP line Alt+A refuses: the second log entry points to the copy menu, and the frame
  // stays hidden.
  QTest::keyClick(w.txtStep, Qt::Key_A, Qt::AltModifier);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[1].text, "STEP을 추가 하려면 [다른 Step으로복사] 메뉴를 선택하십시오.");
  EXPECT_FALSE(w.frmeLineEdit->isVisible());

  // Step 7 does not exist; step 3 gets the line last.
  CursorAt(w, "PECK1");
  w.mnuOneAdd_Click();
  w.txtLineStepNo->setText("7");
  w.txtLineStepWork->setText("GWL 5");
  ClearLog();
  // There are only three steps, so step 7 is refused with a beep and a message; the frame stays
  // open and focus returns to the step number so it can be corrected.
  w.cmdOneLineOk_Click();
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].kind, "beep");
  EXPECT_EQ(Log()[1].text, "추가 하려는 작업에 해당하는 STEP이 없습니다.\\r\\n\\r\\n     STEP번호를 바로 선택하십시오.");
  EXPECT_TRUE(w.frmeLineEdit->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), w.txtLineStepNo);
  w.txtLineStepNo->setText("3");
  // With step 3 the line goes after that step's last line, which here is the last line of the
  // text.
  w.cmdOneLineOk_Click();
  EXPECT_FALSE(w.frmeLineEdit->isVisible());
  EXPECT_TRUE(w.StepText().endsWith("ARCHING 1\r\nGWL 5\r\n"));
}

TEST_F(StepPageTest, CopyAStep) {
  Model("P\r\nSTEP 1 A\r\nX1\r\nSTEP 2 B\r\nX2\r\nSTEP 3 C\r\nX3\r\nSTEP 4 D\r\nX4\r\nEND\r\n");
  mdiKadon& w = Open();
  CursorAt(w, "X2");
  // Ctrl+Shift+C on a line of step 2 fills the copy frame with that step's number, its name with a
  // trailing blank, and its body joined by LF, not CR LF.
  QTest::keyClick(w.txtStep, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(w.frmeStepEdit->isVisible());
  EXPECT_EQ(w.txtOneStepNo->text().toStdString(), "2");
  EXPECT_EQ(w.txtOneStepName->text().toStdString(), "B ");
  EXPECT_EQ(w.txtOneStep->toPlainText().toStdString(), "X2\n");
  w.txtOneStep->setPlainText("X2\nLAST");  // the last line without Enter
  // Number 2 inserts the copy as step 2 and moves the old step 2 and later ones up by one; the
  // unended LAST is closed with CR LF.
  w.cmdOneStepOk_Click();
  EXPECT_FALSE(w.frmeStepEdit->isVisible());
  EXPECT_EQ(w.StepText().toStdString(),
            "STEP 1 A \r\nX1\r\nSTEP 2 B \r\nX2\r\nLAST\r\nSTEP 3 B \r\nX2\r\nSTEP 4 C \r\nX3\r\n"
            "STEP 5 D \r\nX4\r\n");
}

TEST_F(StepPageTest, PopupMenuStates) {
  Model(kThreeSteps);
  mdiKadon& w = Open();
  QGuiApplication::clipboard()->clear();
  // A button-2 mouse-up opens the popup: Copy and Cut follow whether text is selected, and Paste
  // follows whether the clipboard holds text.
  w.txtStep_MouseUp(2, 0, 10, 10);
  EXPECT_FALSE(w.mnuCopy->isEnabled());
  EXPECT_FALSE(w.mnuCut->isEnabled());
  EXPECT_FALSE(w.mnuPaste->isEnabled());
  // Hides the popup so the next mouse-up opens it afresh with new states.
  w.mnuSPopup->hide();
  w.txtStep->selectAll();
  QGuiApplication::clipboard()->setText("x");
  w.txtStep_MouseUp(2, 0, 10, 10);
  EXPECT_TRUE(w.mnuCopy->isEnabled());
  EXPECT_TRUE(w.mnuCut->isEnabled());
  EXPECT_TRUE(w.mnuPaste->isEnabled());
  w.mnuSPopup->hide();

  // Copy, cut and paste through the clipboard.
  w.txtStep->setFocus();
  CursorAt(w, "EXCAVATION 2.0");
  QTextCursor cursor = w.txtStep->textCursor();
  // Selects from the line start to the line end, leaving out the line break.
  cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
  w.txtStep->setTextCursor(cursor);
  // Cut moves the selection onto the clipboard, and Paste puts it back at the cursor.
  w.mnuCut_Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "EXCAVATION 2.0");
  EXPECT_FALSE(w.StepText().contains("EXCAVATION 2.0"));
  w.mnuPaste_Click();
  EXPECT_TRUE(w.StepText().contains("EXCAVATION 2.0"));
}

TEST_F(StepPageTest, CopyFrameFieldsAndDragging) {
  Model(kThreeSteps);
  mdiKadon& w = Open();
  w.mnuStepCopy_Click();
  // Lets the focus events arrive before the colours are checked.
  QApplication::processEvents();
  w.txtOneStepNo->setFocus();
  QApplication::processEvents();
  // The focused field's base turns to (128, 255, 255), and a field that loses focus goes back to
  // (255, 255, 192); Enter moves focus from number to name to body.
  EXPECT_EQ(w.txtOneStepNo->palette().color(QPalette::Base), QColor(128, 255, 255));
  QTest::keyClick(w.txtOneStepNo, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w.txtOneStepName);
  QTest::keyClick(w.txtOneStepName, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w.txtOneStep);
  EXPECT_EQ(w.txtOneStep->palette().color(QPalette::Base), QColor(128, 255, 255));
  EXPECT_FALSE(w.txtOneStep->textCursor().hasSelection());
  EXPECT_EQ(w.txtOneStepNo->palette().color(QPalette::Base), QColor(255, 255, 192));

  w.mnuOneAdd_Click();
  const QPoint start = w.frmeLineEdit->pos();
  // With button 1 the first call records the grab point and the next moves the frame by the
  // difference: (30, 25) - (10, 10) = (20, 15). A call with button 0 ends the drag.
  w.frmeLineEdit_MouseMove(1, 0, 10, 10);
  w.frmeLineEdit_MouseMove(1, 0, 30, 25);
  EXPECT_EQ(w.frmeLineEdit->pos(), start + QPoint(20, 15));
  w.frmeLineEdit_MouseMove(0, 0, 0, 0);
  const QPoint moved = w.frmeLineEdit->pos();
  // A move with shift 1, then one with button 2, must leave the frame where it is.
  w.frmeLineEdit_MouseMove(1, 1, 10, 10);
  w.frmeLineEdit_MouseMove(2, 0, 40, 40);
  EXPECT_EQ(w.frmeLineEdit->pos(), moved);
}

// The frames dragged with real press, move and release events, at points
// of the frame's title band that no child covers: each drag carries the
// frame by the mouse's way and ends at the release; a click and a move
// without a button leave it where it is.
TEST_F(StepPageTest, FramesFollowRealDragsAndStopAtTheRelease) {
  Model(kThreeSteps);
  mdiKadon& w = Open();
  w.mnuOneAdd_Click();
  w.mnuStepCopy_Click();
  QApplication::processEvents();
  // Both frames are dragged through the same steps.
  for (QWidget* frame : {static_cast<QWidget*>(w.frmeLineEdit), static_cast<QWidget*>(w.frmeStepEdit)}) {
    SCOPED_TRACE(frame->objectName().toStdString());
    frame->show();
    frame->raise();
    QApplication::processEvents();
    const QPoint start = frame->pos();
    auto drag = [frame](QPoint from, QPoint by) {
      QTest::mousePress(frame, Qt::LeftButton, {}, from);
      QTest::mouseMove(frame, from + by);
      // The frame has moved under the mouse: the release is where the
      // grab point now is.
      QTest::mouseRelease(frame, Qt::LeftButton, {}, from);
      QApplication::processEvents();
    };
    // Two drags add up: (20, 15) and then (10, 5) give (30, 20).
    drag(QPoint(100, 5), QPoint(20, 15));
    EXPECT_EQ(frame->pos(), start + QPoint(20, 15));
    drag(QPoint(200, 6), QPoint(10, 5));
    EXPECT_EQ(frame->pos(), start + QPoint(30, 20));
    // A click without motion, and a move with no button held, leave the frame at (30, 20).
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseMove(frame, QPoint(60, 8));
    QApplication::processEvents();
    EXPECT_EQ(frame->pos(), start + QPoint(30, 20));
    // Another button does not drag.
    QTest::mousePress(frame, Qt::RightButton, {}, QPoint(100, 5));
    QTest::mouseMove(frame, QPoint(140, 30));
    QTest::mouseRelease(frame, Qt::RightButton, {}, QPoint(140, 30));
    EXPECT_EQ(frame->pos(), start + QPoint(30, 20));
  }
}

}  // namespace
}  // namespace kadon::test
