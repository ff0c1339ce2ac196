// The step page of the main window: the construction steps of the current
// model edited as text, with the line and step commands, the pop-up menu
// and the two floating frames.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "main/model/config.h"
#include "main/shell/clsDragForm.h"
#include "main/shell/clsnavi.h"
#include "main/shell/fieldbehaviour.h"
#include "main/shell/fieldprocs.h"
#include "main/shell/keycodes.h"
#include "main/shell/mdikadon.h"
#include "main/shell/steptext.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/qt/qtdrawtarget.h"

namespace kadon {
namespace {

// Page layouts are given in twips, and each value is converted to pixels on its own.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Each entry is one line of the help box; mnuStep_Click joins them with "\n", and an empty entry
// gives a blank line.
const char* const kStepHelp[] = {
    "Step 데이터 수정",
    "  마우스 오른쪽 버튼을 클릭하거나 단축기를 이용하시면 편리하게 데이터를 수정할 수 있습니다.",
    "",
    "  1. 다른 Step으로복사... (Ctrl+Shift+C)",
    "     커서 위치가 있는 Step 전체를 복사하여 다른 Step에 붙여넣을 수 있다.",
    "  2. 현재 Step삭제 (Ctrl+Shift+D)",
    "     커서 위치가 있는 Step 전체를 삭제한다.",
    "  3. 한줄복사 (Alt+C)",
    "     커서가 위치한 한 줄을 다음 줄로 복사한다.",
    "  4. 한줄추가... (Alt+A)",
    "     커서가 위치한 줄에 해당하는 명령어를 추가할 수 있는 창이 뜬다.",
    "  5. 한줄삭제 (Alt+D)",
    "     커서가 위치한 한 줄을 삭제한다.",
};

// The text boxes of the floating frames.
void StyleFrameField(QWidget* w) {
  // The floating frames' fields share this font and the resting back colour, which eventFilter
  // swaps for the focus colour on txtOneStep.
  w->setFont(QFont(MappedFontFamily("굴림체"), 9.75));
  FieldBehaviour::SetBackColour(w, FieldBehaviour::RestColour());
}

// Widget text (one "\n" a line break) and CR LF text positions.
int ToModelPosition(const QString& widgetText, int widgetPosition) {
  // Each "\n" before the cursor stands for the two characters "\r\n" in the model text: in
  // "ab\ncd", position 4 (after "c") becomes 5, after "c" in "ab\r\ncd".
  int lineBreaks = static_cast<int>(QStringView(widgetText).left(widgetPosition).count(u'\n'));
  return widgetPosition + lineBreaks;
}

int ToWidgetPosition(const QString& model, int modelPosition) {
  modelPosition = std::clamp(modelPosition, 0, static_cast<int>(model.size()));
  // Position 5 in "ab\r\ncd" has one "\r\n" before it and gives 4; position 3, between CR and LF,
  // has none and gives 3, just after the break in "ab\ncd".
  int lineBreaks = static_cast<int>(QStringView(model).left(modelPosition).count(u"\r\n"));
  // A position between CR and LF counts as after the line break.
  if (modelPosition > 0 && modelPosition < model.size() && model[modelPosition - 1] == u'\r' &&
      model[modelPosition] == u'\n') {
    return modelPosition - lineBreaks;
  }
  return modelPosition - lineBreaks;
}

}  // namespace

void mdiKadon::CreateStepPage() {
  Frame11 = new QGroupBox(frmeStep);
  Frame11->setObjectName("Frame11");
  Place(Frame11, 120, 300, 11360, 7380);

  // No wrapping keeps one widget line to one file line, which the line commands count by "\r\n";
  // Qt's own context menu is off, so a right click opens mnuSPopup instead.
  txtStep = new QPlainTextEdit(Frame11);
  txtStep->setObjectName("txtStep");
  txtStep->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtStep->setFont(QFont(MappedFontFamily("굴림체"), 10));
  txtStep->setContextMenuPolicy(Qt::NoContextMenu);
  Place(txtStep, 120, 240, 6600, 7020);
  // The filter on the box takes the step shortcuts; the one on its viewport sees the mouse, which
  // the viewport and not the box receives.
  txtStep->installEventFilter(this);
  txtStep->viewport()->installEventFilter(this);

  Frame27 = new QGroupBox(QString::fromUtf8("도움말"), Frame11);
  Frame27->setObjectName("Frame27");
  Place(Frame27, 6840, 180, 4400, 6100);
  txtStepHelp = new QPlainTextEdit(Frame27);
  txtStepHelp->setObjectName("txtStepHelp");
  txtStepHelp->setReadOnly(true);
  txtStepHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place(txtStepHelp, 120, 300, 4160, 5680);

  // These hidden boxes keep the file's text before and after the steps from opening to saving;
  // SaveStepPage joins them around the edited steps.
  txtTest1 = new QPlainTextEdit(Frame11);
  txtTest1->setObjectName("txtTest1");
  txtTest1->hide();
  txtTest2 = new QPlainTextEdit(Frame11);
  txtTest2->setObjectName("txtTest2");
  txtTest2->hide();

  Frame13_1 = new QGroupBox(Frame11);
  Frame13_1->setObjectName("Frame13_1");
  Place(Frame13_1, 6840, 6400, 4400, 860);
  cmdStepSave = new QPushButton(QString::fromUtf8("확인(&S)"), Frame13_1);
  cmdStepSave->setObjectName("cmdStepSave");
  Place(cmdStepSave, 240, 240, 1900, 450);
  cmdStepCancel = new QPushButton(QString::fromUtf8("취소(&Z)"), Frame13_1);
  cmdStepCancel->setObjectName("cmdStepCancel");
  Place(cmdStepCancel, 2280, 240, 1900, 450);
  connect(cmdStepSave, &QPushButton::clicked, this, &mdiKadon::cmdStepSave_Click);
  connect(cmdStepCancel, &QPushButton::clicked, this, &mdiKadon::cmdStepCancel_Click);

  auto label = [](QWidget* parent, const char* caption, int l, int t, int w) {
    auto* lbl = new QLabel(QString::fromUtf8(caption), parent);
    Place(lbl, l, t, w, 300);
  };
  auto line = [](QWidget* parent, const char* name, int l, int t, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    Place(e, l, t, w, 330);
    StyleFrameField(e);
    return e;
  };
  auto button = [](QWidget* parent, const char* name, const char* caption, int l, int t) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    Place(b, l, t, 1200, 400);
    return b;
  };

  frmeLineEdit = new QGroupBox(QString::fromUtf8("1줄 추가"), frmeStep);
  frmeLineEdit->setObjectName("frmeLineEdit");
  frmeLineEdit->setAutoFillBackground(true);
  // The white palette is copied from the frame and reused for frmeStepEdit, so both floating
  // frames paint white over the page.
  QPalette white = frmeLineEdit->palette();
  white.setColor(QPalette::Window, Qt::white);
  frmeLineEdit->setPalette(white);
  Place(frmeLineEdit, 1500, 1500, 6000, 2200);
  label(frmeLineEdit, "Step번호", 240, 360, 1200);
  txtLineStepNo = line(frmeLineEdit, "txtLineStepNo", 1500, 320, 900);
  label(frmeLineEdit, "작업선택", 240, 780, 1200);
  cmbWork = new QComboBox(frmeLineEdit);
  cmbWork->setObjectName("cmbWork");
  Place(cmbWork, 1500, 740, 4200, 330);
  StyleFrameField(cmbWork);
  txtLineStepWork = line(frmeLineEdit, "txtLineStepWork", 240, 1180, 5460);
  cmdOneLineOk = button(frmeLineEdit, "cmdOneLineOk", "확인", 3200, 1650);
  cmdOneLineCancel = button(frmeLineEdit, "cmdOneLineCancel", "취소", 4500, 1650);
  // The frame stays hidden until mnuOneAdd_Click shows it; its event filter lets the frame be
  // dragged.
  frmeLineEdit->hide();
  frmeLineEdit->installEventFilter(this);
  // activated fires only on a choice by the user, so mnuOneAdd_Click's own setting of the index
  // does not run cmbWork_Click through this connection.
  connect(cmbWork, &QComboBox::activated, this, [this](int) { cmbWork_Click(); });
  connect(cmdOneLineOk, &QPushButton::clicked, this, &mdiKadon::cmdOneLineOk_Click);
  connect(cmdOneLineCancel, &QPushButton::clicked, this, &mdiKadon::cmdOneLineCancel_Click);

  frmeStepEdit = new QGroupBox(QString::fromUtf8("다른 Step으로복사"), frmeStep);
  frmeStepEdit->setObjectName("frmeStepEdit");
  frmeStepEdit->setAutoFillBackground(true);
  frmeStepEdit->setPalette(white);
  Place(frmeStepEdit, 1200, 900, 6400, 4800);
  label(frmeStepEdit, "Step번호", 240, 360, 1200);
  txtOneStepNo = line(frmeStepEdit, "txtOneStepNo", 1500, 320, 900);
  label(frmeStepEdit, "Step이름", 240, 780, 1200);
  txtOneStepName = line(frmeStepEdit, "txtOneStepName", 1500, 740, 4600);
  txtOneStep = new QPlainTextEdit(frmeStepEdit);
  txtOneStep->setObjectName("txtOneStep");
  txtOneStep->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place(txtOneStep, 240, 1160, 5860, 2900);
  StyleFrameField(txtOneStep);
  // The filter gives txtOneStep the focus colour and field help that the two entry lines get from
  // stepFields_.
  txtOneStep->installEventFilter(this);
  cmdOneStepOk = button(frmeStepEdit, "cmdOneStepOk", "확인", 3600, 4200);
  cmdOneStepCancel = button(frmeStepEdit, "cmdOneStepCancel", "취소", 4900, 4200);
  frmeStepEdit->hide();
  frmeStepEdit->installEventFilter(this);
  connect(cmdOneStepOk, &QPushButton::clicked, this, &mdiKadon::cmdOneStepOk_Click);
  connect(cmdOneStepCancel, &QPushButton::clicked, this, &mdiKadon::cmdOneStepCancel_Click);

  // The copy frame's fields behave as entry fields do everywhere; they
  // have no help box of their own.
  stepFieldProcs_ = std::make_unique<FieldProcedures>();
  stepNavi_ = std::make_unique<clsnavi>();
  stepFields_ = new FieldBehaviour(*stepFieldProcs_, *stepNavi_, this);
  stepFields_->AddTextBox(txtOneStepNo, txtOneStepNo, txtOneStepName);
  stepFields_->AddTextBox(txtOneStepName, txtOneStepNo, txtOneStep);

  // The pop-up menu of the step text.
  auto item = [this](const char* name, const char* caption) {
    // Items go into mnuSPopup, which must already exist, in the order they appear.
    QAction* a = mnuSPopup->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    return a;
  };
  // The key names in the captions are only text: eventFilter takes the step shortcuts, and no
  // action here has a shortcut of its own.
  mnuStepCopy = item("mnuStepCopy", "다른 Step으로복사... (Ctrl+Shift+C)");
  mnuStepDel = item("mnuStepDel", "현재 Step삭제          (Ctrl+Shift+D)");
  mnuSPopup->addSeparator()->setObjectName("mnuCaptipn1");
  mnuOneCopy = item("mnuOneCopy", "한줄복사                 (Alt+C)");
  mnuOneAdd = item("mnuOneAdd", "한줄추가...              (Alt+A)");
  mnuOneDel = item("mnuOneDel", "한줄삭제                 (Alt+D)");
  mnuSPopup->addSeparator()->setObjectName("mnuCaptipn2");
  mnuCopy = item("mnuCopy", "복사                       (Ctrl+C)");
  mnuCut = item("mnuCut", "잘라내기                 (Ctrl+X)");
  mnuPaste = item("mnuPaste", "붙이기                    (Ctrl+V)");
  connect(mnuStepCopy, &QAction::triggered, this, &mdiKadon::mnuStepCopy_Click);
  connect(mnuStepDel, &QAction::triggered, this, &mdiKadon::mnuStepDel_Click);
  connect(mnuOneCopy, &QAction::triggered, this, &mdiKadon::mnuOneCopy_Click);
  connect(mnuOneAdd, &QAction::triggered, this, &mdiKadon::mnuOneAdd_Click);
  connect(mnuOneDel, &QAction::triggered, this, &mdiKadon::mnuOneDel_Click);
  connect(mnuCopy, &QAction::triggered, this, &mdiKadon::mnuCopy_Click);
  connect(mnuCut, &QAction::triggered, this, &mdiKadon::mnuCut_Click);
  connect(mnuPaste, &QAction::triggered, this, &mdiKadon::mnuPaste_Click);

  // Each frame has its own drag helper, so a drag of one frame keeps its state apart from the
  // other's.
  stepEditDrag_ = std::make_unique<clsDragForm>();
  lineEditDrag_ = std::make_unique<clsDragForm>();
}

bool mdiKadon::eventFilter(QObject* watched, QEvent* event) {
  // ShortcutOverride is accepted as well as KeyPress, so no window shortcut takes the key first;
  // the command runs only on KeyPress, so a press acts once.
  if (watched == txtStep &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
    // These are the same five Shift and KeyCode pairs that txtStep_KeyDown dispatches; a pair
    // added there must be added here too, or it never reaches it.
    const bool ours = ((key.Shift == 3 && (key.KeyCode == 67 || key.KeyCode == 68)) ||
                       (key.Shift == 4 && (key.KeyCode == 67 || key.KeyCode == 65 ||
                                           key.KeyCode == 68)));
    if (ours) {
      event->accept();
      if (event->type() == QEvent::KeyPress) txtStep_KeyDown(key.KeyCode, key.Shift);
      return true;
    }
    return false;
  }
  // Returns false after opening the menu, so the viewport still gets the release.
  if (watched == txtStep->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      txtStep_MouseUp(2, 0, static_cast<float>(mouse->position().x()),
                      static_cast<float>(mouse->position().y()));
    }
    return false;
  }
  // Focus events are only observed: the code goes on to the base filter, so txtOneStep still gets
  // its focus in and out.
  if (watched == txtOneStep && event->type() == QEvent::FocusIn) {
    FieldBehaviour::SetBackColour(txtOneStep, FieldBehaviour::FocusColour());
    stepFieldProcs_->ShowFieldHelp(txtOneStep);
  } else if (watched == txtOneStep && event->type() == QEvent::FocusOut) {
    FieldBehaviour::SetBackColour(txtOneStep, FieldBehaviour::RestColour());
    stepFieldProcs_->ClearFieldHelp();
  }
  if ((watched == frmeStepEdit || watched == frmeLineEdit) &&
      (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = MouseButtonsHeld(*mouse);
    const int shift = MouseShiftBits(*mouse);
    const float x = static_cast<float>(mouse->position().x());
    const float y = static_cast<float>(mouse->position().y());
    auto* frame = static_cast<QWidget*>(watched);
    clsDragForm& drag = watched == frmeStepEdit ? *stepEditDrag_ : *lineEditDrag_;
    if (event->type() == QEvent::MouseButtonPress) {
      // The pressed button alone: buttons() of a press holds it as well.
      drag.MouseDownEvent(frame, MouseButtonCode(*mouse), static_cast<int16_t>(shift), x, y);
      // Press and release are consumed here; a move runs the drag and still goes on to the base
      // filter.
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      drag.MouseUpEvent(frame);
      return true;
    }
    if (watched == frmeStepEdit) frmeStepEdit_MouseMove(button, shift, x, y);
    else frmeLineEdit_MouseMove(button, shift, x, y);
  }
  return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------ text and cursor

QString mdiKadon::StepText() const {
  // The widget keeps "\n" line ends, while the step text functions split on "\r\n" and StepCursor
  // counts positions in that form.
  QString text = txtStep->toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

int mdiKadon::StepCursor() const {
  return ToModelPosition(txtStep->toPlainText(), txtStep->textCursor().position());
}

void mdiKadon::SetStepCursor(int position) {
  QTextCursor cursor = txtStep->textCursor();
  // The position is converted against the CR LF form of the widget's text, then clamped to the
  // widget's length in case it lies past the end.
  const int widgetPosition = ToWidgetPosition(StepText(), position);
  cursor.setPosition(std::clamp(widgetPosition, 0, static_cast<int>(txtStep->toPlainText().size())));
  txtStep->setTextCursor(cursor);
}

void mdiKadon::SetStepText(const QString& crlfText, int position) {
  QString shown = crlfText;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // setPlainText replaces the whole document and its selection; only the cursor is set again, to
  // the same model position, which after an edit above it falls on other text.
  txtStep->setPlainText(shown);
  SetStepCursor(position);
}

// ------------------------------------------------------------ opening and saving

void mdiKadon::CloseStepPage() {
  frmeStep->hide();
  frmeLineEdit->hide();
  frmeStepEdit->hide();
  // With the path cleared, SaveStepPage refuses to write until mnuStep_Click opens the page again.
  stepPagePath_.clear();
  txtTest1->clear();
  txtTest2->clear();
  txtStep->clear();
}

void mdiKadon::mnuStep_Click() {
  // The step page hides the text and model pages and reads the steps anew:
  // their edits and its own are saved or dropped at the user's word.
  if (!AskToSaveEditsOf({kTextPageName, kModelPageName, kStepPageName})) return;
  // The page's save rewrites the file: whoever holds its tables lets go
  // first, or a later write of theirs would undo this one.
  if (!ReleaseTables(RecentFiles[1])) return;
  SetCancelButton(cmdStepCancel);
  Picture1->hide();
  frmePrintMode->hide();
  frmeStep->hide();
  frmeModel->hide();
  // RecentFiles[1] is the file the page reads and, through stepPagePath_, later writes.
  const std::string path = RecentFiles[1];
  std::string text;
  StepFileCut cut;
  // The stamp is taken before the read and kept in stepPageStamp_; SaveStepPage hands it to
  // MayReplaceSince before writing.
  const FileStamp read = StampOf(path);
  // This fails on an unreadable file and on one CutStepFile rejects, such as steps with no end
  // line; frmeStep, hidden above, then stays hidden.
  if (!ReadWholeText(path, text) || !CutStepFile(QString::fromStdString(text), cut)) {
    Ui().Beep();
    ShowMessage("파일(" + path + ")이 없거나 파일 형식이 잘못되었습니다");
    return;
  }
  stepPagePath_ = path;
  txtTest1->setPlainText(cut.head);
  txtTest2->setPlainText(cut.tail);
  // The steps are renumbered 1, 2, 3 on opening, so the shown text can differ from the file;
  // stepPageShown_ is taken afterwards from the widget and holds the renumbered text.
  SetStepText(cut.steps.isEmpty() ? QString() : RenumberSteps(cut.steps), 0);
  stepPageStamp_ = read;
  stepPageShown_ = StepText();
  // The command list is filled on the first opening only; later openings keep it.
  if (cmbWork->count() == 0) {
    const QSignalBlocker quiet(cmbWork);
    for (const char* command : StepCommands()) cmbWork->addItem(QString::fromUtf8(command));
    cmbWork->setCurrentIndex(0);
  }
  QString help;
  for (size_t i = 0; i < std::size(kStepHelp); ++i) {
    if (i > 0) help += "\n";
    help += QString::fromUtf8(kStepHelp[i]);
  }
  txtStepHelp->setPlainText(help);
  frmeStep->show();
  frmeStep->raise();
  txtStep->setFocus();
  SetStepCursor(0);
}

void mdiKadon::cmdStepSave_Click() { SaveStepPage(); }

bool mdiKadon::SaveStepPage() {
  // The order matters: an open page, then released tables, then the stamp check, and only then the
  // write. A failure at any step returns false and leaves the page open with its edits.
  if (stepPagePath_.empty()) return false;
  if (!ReleaseTables(stepPagePath_)) return false;
  // The text before and after the steps is the file as the page read it: a
  // save of another page since would be undone.
  if (!MayReplaceSince(stepPagePath_, stepPageStamp_)) return false;
  StepFileCut cut;
  cut.head = txtTest1->toPlainText();
  cut.tail = txtTest2->toPlainText();
  cut.steps = StepText();
  // The head and tail boxes hold "\n" line ends: the file's are CR LF.
  cut.head.replace(u'\n', QStringLiteral("\r\n"));
  cut.tail.replace(u'\n', QStringLiteral("\r\n"));
  // JoinStepFile adds a final line break to the steps and, when the tail holds no end line, an
  // empty line and END.
  const QString file = JoinStepFile(cut);
  if (!WriteWholeTextAtomic(stepPagePath_, file.toStdString())) {
    // errno is read right after the failed write, before any other call can change it.
    ShowMessage("파일(" + stepPagePath_ + ")을 저장하지 못했습니다 (" + std::strerror(errno) +
                    "). 원래 파일은 그대로 있습니다.",
                MsgIcon::Critical);
    return false;
  }
  // NoteOwnWrite comes before CloseStepPage, which clears stepPagePath_.
  NoteOwnWrite(stepPagePath_);
  CloseStepPage();
  return true;
}

void mdiKadon::cmdStepCancel_Click() { CloseStepPage(); }

// ------------------------------------------------------------ keys and pop-up

void mdiKadon::txtStep_KeyDown(int KeyCode, int Shift) {
  // Shift 3 with 67 or 68, and Shift 4 with 67, 65 or 68, arrive as eventFilter passes them; any
  // other pair does nothing.
  if (Shift == 3 && KeyCode == 67) mnuStepCopy_Click();
  else if (Shift == 3 && KeyCode == 68) mnuStepDel_Click();
  else if (Shift == 4 && KeyCode == 67) mnuOneCopy_Click();
  else if (Shift == 4 && KeyCode == 65) mnuOneAdd_Click();
  else if (Shift == 4 && KeyCode == 68) mnuOneDel_Click();
}

void mdiKadon::txtStep_MouseUp(int Button, int /*Shift*/, float /*X*/, float /*Y*/) {
  // Only button 2 counts; the position arguments are unused, and the menu opens at the screen
  // cursor instead.
  if (Button != 2) return;
  const bool selection = txtStep->textCursor().hasSelection();
  // Copy and cut are enabled only with a selection in txtStep, and paste only when the clipboard
  // holds text; the actions themselves work on whichever widget has focus.
  mnuCopy->setEnabled(selection);
  mnuCut->setEnabled(selection);
  mnuPaste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  mnuSPopup->popup(QCursor::pos());
}

// ------------------------------------------------------------ line commands

void mdiKadon::mnuOneCopy_Click() {
  const int position = StepCursor();
  const QString text = StepText();
  // Line index 0 is the first line of the step text, which the line commands leave alone; CopyLine
  // and DeleteLine also return it unchanged.
  if (LineIndexAt(text, position) == 0) return;
  // The copy goes after the cursor's line, so the unchanged position keeps the cursor on the
  // original.
  SetStepText(CopyLine(text, position), position);
}

void mdiKadon::mnuOneDel_Click() {
  const int position = StepCursor();
  const QString text = StepText();
  if (LineIndexAt(text, position) == 0) return;
  // The unchanged position now falls on the text that moved up into the deleted line's place.
  SetStepText(DeleteLine(text, position), position);
}

void mdiKadon::mnuOneAdd_Click() {
  const QString text = StepText();
  StepTextBlocks blocks = SplitStepBlocks(text);
  // With no STEP line there is no step to add to, and nothing happens.
  if (blocks.Count() == 0) return;
  const int lineIndex = LineIndexAt(text, StepCursor());
  const int k = StepAtLine(blocks, lineIndex + 1);
  txtLineStepNo->setText(StepNumberText(blocks.blocks[static_cast<size_t>(k - 1)]));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  const QString line = lineIndex < lines.size() ? lines[lineIndex] : QString();
  // A STEP heading cannot take a line of its own; new steps come through the copy frame instead.
  if (IsStepLine(line)) {
    Ui().Beep();
    ShowMessage("STEP을 추가 하려면 [다른 Step으로복사] 메뉴를 선택하십시오.",
                MsgIcon::Exclamation);
    return;
  }
  {
    // The blocker keeps the index change quiet; cmbWork_Click is then called directly while the
    // frame is still hidden, so it only sets the text and moves no focus.
    const QSignalBlocker quiet(cmbWork);
    cmbWork->setCurrentIndex(WorkIndexForLine(line));
  }
  cmbWork_Click();
  // This replaces the command text cmbWork_Click just wrote with the fields of the cursor's line.
  txtLineStepWork->setText(LineFieldsText(line));
  frmeLineEdit->show();
  frmeLineEdit->raise();
}

void mdiKadon::cmbWork_Click() {
  // The trailing blank leaves the entry ready for the command's fields; focus and select-all
  // happen only when the frame is shown, since a hidden widget cannot take focus.
  txtLineStepWork->setText(cmbWork->currentText() + " ");
  if (txtLineStepWork->isVisible()) {
    txtLineStepWork->setFocus();
    FieldProcedures::SelectAllText(txtLineStepWork);
  }
}

void mdiKadon::cmdOneLineOk_Click() {
  const int position = StepCursor();
  QString result;
  // TypedNumber reads the leading digits of the step number. AddLineToStep appends the upper-cased
  // line to the last step with that number and renumbers, and it fails when no step has that
  // number.
  if (!AddLineToStep(StepText(), TypedNumber(txtLineStepNo->text()), txtLineStepWork->text(),
                     result)) {
    Ui().Beep();
    ShowMessage(std::string("추가 하려는 작업에 해당하는 STEP이 없습니다.") + CRLF + CRLF +
                    "     STEP번호를 바로 선택하십시오.",
                MsgIcon::Exclamation);
    txtLineStepNo->setFocus();
    return;
  }
  SetStepText(result, position);
  frmeLineEdit->hide();
}

void mdiKadon::cmdOneLineCancel_Click() { frmeLineEdit->hide(); }

// ------------------------------------------------------------ step commands

void mdiKadon::mnuStepCopy_Click() {
  const QString text = StepText();
  StepTextBlocks blocks = SplitStepBlocks(text);
  if (blocks.Count() == 0) return;
  // The step under the cursor is found as in mnuOneAdd_Click.
  const int k = StepAtLine(blocks, LineIndexAt(text, StepCursor()) + 1);
  const QString& block = blocks.blocks[static_cast<size_t>(k - 1)];
  const int lineEnd = block.indexOf(QStringLiteral("\r\n"));
  const QString stepLine = lineEnd < 0 ? block : block.left(lineEnd);
  // The heading's fields from the third on, after STEP and the number, are the step name;
  // RebuildStepText keeps the same fields when it renumbers.
  const QString name = QString::fromStdString(kadon::Fields(stepLine.toStdString(), 15).Rest(3));
  txtOneStepNo->setText(StepNumberText(block));
  txtOneStepName->setText(name);
  // These are the lines below the heading, in the widget's "\n" form; a step with only a heading
  // line gives an empty box.
  txtOneStep->setPlainText(lineEnd < 0 ? QString() : block.mid(lineEnd + 2).replace(
                                                          QStringLiteral("\r\n"), QStringLiteral("\n")));
  frmeStepEdit->show();
  frmeStepEdit->raise();
}

void mdiKadon::cmdOneStepOk_Click() {
  const int position = StepCursor();
  QString lines = txtOneStep->toPlainText();
  lines.replace(u'\n', QStringLiteral("\r\n"));
  // InsertStepCopy places the copy by the typed number and renumbers: with steps 1, 2, 3, typing 2
  // puts the copy before the old step 2, which becomes 3, and typing 5 puts it last as step 4.
  SetStepText(InsertStepCopy(StepText(), txtOneStepNo->text(), txtOneStepName->text(), lines),
              position);
  txtStep->setFocus();
  frmeStepEdit->hide();
}

void mdiKadon::cmdOneStepCancel_Click() { frmeStepEdit->hide(); }

void mdiKadon::mnuStepDel_Click() {
  const QString text = StepText();
  if (SplitStepBlocks(text).Count() == 0) return;
  const int position = StepCursor();
  QString cut;
  // DeleteStep removes the whole step under the cursor, renumbers the rest and returns the removed
  // text in cut.
  const QString rest = DeleteStep(text, position, cut);
  // The removed step replaces whatever the clipboard held, so mnuPaste_Click can insert it
  // elsewhere.
  QGuiApplication::clipboard()->setText(cut);
  SetStepText(rest, position);
}

// ------------------------------------------------------------ clipboard

void mdiKadon::mnuCopy_Click() {
  QWidget* focus = QApplication::focusWidget();
  if (auto* e = qobject_cast<QPlainTextEdit*>(focus)) {
    // A QTextCursor selection marks line breaks with U+2029; they become "\n", so the clipboard
    // holds ordinary lines.
    QGuiApplication::clipboard()->setText(e->textCursor().selectedText().replace(
        QChar::ParagraphSeparator, u'\n'));
  } else if (auto* l = qobject_cast<QLineEdit*>(focus)) {
    QGuiApplication::clipboard()->setText(l->selectedText());
  }
}

void mdiKadon::mnuCut_Click() {
  // Copy runs first, while the selection still exists; removing it first would leave nothing to
  // copy.
  mnuCopy_Click();
  QWidget* focus = QApplication::focusWidget();
  if (auto* e = qobject_cast<QPlainTextEdit*>(focus)) {
    e->textCursor().removeSelectedText();
  } else if (auto* l = qobject_cast<QLineEdit*>(focus)) {
    l->del();
  }
}

void mdiKadon::mnuPaste_Click() {
  QWidget* focus = QApplication::focusWidget();
  const QString text = QGuiApplication::clipboard()->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(focus)) {
    // insertPlainText replaces any selection in the box with the clipboard text.
    e->insertPlainText(text);
  } else if (auto* l = qobject_cast<QLineEdit*>(focus)) {
    l->insert(text);
  }
}

// ------------------------------------------------------------ dragging

void mdiKadon::frmeStepEdit_MouseMove(int Button, int Shift, float X, float Y) {
  // Moves arrive here from eventFilter, which hands press and release to the same helper, so all
  // three stay paired per frame.
  stepEditDrag_->MouseMoveEvent(frmeStepEdit, static_cast<int16_t>(Button),
                                static_cast<int16_t>(Shift), X, Y);
}

void mdiKadon::frmeLineEdit_MouseMove(int Button, int Shift, float X, float Y) {
  lineEditDrag_->MouseMoveEvent(frmeLineEdit, static_cast<int16_t>(Button),
                                static_cast<int16_t>(Shift), X, Y);
}

}  // namespace kadon
