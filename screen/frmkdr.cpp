#include "screen/frmkdr.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QKeyEvent>
#include <QTextEdit>
#include <cmath>

#include "platform/core/files.h"
#include "platform/qt/qtext.h"
#include "platform/core/textfile.h"

namespace kadon {

namespace {


// Twips at a scale to whole pixels (15 twips a pixel).
int Px(double twips, double scale) { return static_cast<int>(std::lround(twips * scale / 15.0)); }

void RedText(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, Qt::red);
  w->setPalette(p);
}

QPlainTextEdit* MultiLine(QWidget* parent, const char* name, bool scrollBars) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(name);
  t->setReadOnly(true);
  t->setLineWrapMode(scrollBars ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  const Qt::ScrollBarPolicy policy = scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  t->setHorizontalScrollBarPolicy(policy);
  t->setVerticalScrollBarPolicy(policy);
  return t;
}

QLineEdit* SingleLine(QWidget* parent, const char* name) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setReadOnly(true);
  return t;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(Q(text), parent);
  l->setObjectName(name);
  l->setAutoFillBackground(false);
  return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// The window

frmkdr::frmkdr(int16_t& runCommand, QWidget* parent)
    : QWidget(parent), runCommand_(runCommand), unload_([] { EndProgramAtOnce(0); }) {
  setObjectName("frmkdr");
  Load();
}

frmkdr::~frmkdr() = default;

void frmkdr::Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left, hScale_), Px(top, vScale_), Px(width, hScale_), Px(height, vScale_));
}

QPushButton* frmkdr::Button(QWidget* parent, const char* name, const char* caption,
                            int16_t code) {
  auto* b = new QPushButton(Q(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, code] { runCommand_ = code; });
  return b;
}

void frmkdr::Load() {
  setWindowTitle(Q("Kadon Graphic 보기"));
  setWindowState(windowState() | Qt::WindowMaximized);

  // The scales come from the screen, not from the window.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen != nullptr ? screen->geometry().size() : QSize(640, 480);
  hScale_ = size.width() * 15.0 / 9600.0;
  vScale_ = size.height() * 15.0 / 7200.0;
  setGeometry(Px(165, hScale_), Px(450, vScale_), Px(11115, hScale_), Px(7785, vScale_));
  // The twip sizes scale with the whole screen and come out larger than
  // it (1482 x 1107 on 1280 x 1024); without a window manager to maximise
  // it the buttons would lie off the screen. The first size is at most the
  // screen's available area, placed inside it.
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    QRect g = geometry();
    g.setSize(g.size().boundedTo(area.size()));
    g.moveLeft(std::clamp(g.left(), area.left(), area.left() + area.width() - g.width()));
    g.moveTop(std::clamp(g.top(), area.top(), area.top() + area.height() - g.height()));
    setGeometry(g);
  }

  // The left panel and its controls (places relative to the panel).
  frme1 = new QFrame(this);
  frme1->setObjectName("frme1");
  frme1->setFrameShape(QFrame::NoFrame);
  Place(frme1, 90, 45, 3945, 6750);

  Image1 = new QLabel(frme1);
  Image1->setObjectName("Image1");
  Image1->setFrameShape(QFrame::Box);
  Image1->setScaledContents(true);
  Place(Image1, 0, 0, 3840, 1500);

  struct LabelSpec {
    QLabel** label;
    const char* name;
    const char* text;
    int left, top;
  };
  const LabelSpec labels[] = {
      {&Label1, "Label1", "* File Name", 0, 1590}, {&Label2, "Label2", "* Project", 0, 2280},
      {&Label3, "Label3", "* Step No", 0, 3090},   {&Label4, "Label4", "* Iteration No", 0, 3915},
      {&Label5, "Label5", "* maximum Error", 0, 4215}, {&Label6, "Label6", "* message", 0, 4485},
  };
  for (const LabelSpec& l : labels) {
    *l.label = Caption(frme1, l.name, l.text);
    (*l.label)->move(Px(l.left, hScale_), Px(l.top, vScale_));
    (*l.label)->adjustSize();
  }

  txtFile = MultiLine(frme1, "txtFile", false);
  Place(txtFile, 0, 1800, 3870, 420);
  txtproj = MultiLine(frme1, "txtproj", false);
  Place(txtproj, 0, 2520, 3870, 435);
  txtStepNo = SingleLine(frme1, "txtStepNo");
  Place(txtStepNo, 585, 3015, 495, 300);
  txtStepName = MultiLine(frme1, "txtStepName", false);
  Place(txtStepName, 0, 3360, 3870, 435);
  txtIter = SingleLine(frme1, "txtIter");
  Place(txtIter, 1515, 3840, 615, 300);
  RedText(txtIter);
  txtError = SingleLine(frme1, "txtError");
  Place(txtError, 1515, 4170, 855, 300);
  RedText(txtError);
  txtMsg = MultiLine(frme1, "txtMsg", true);
  Place(txtMsg, 0, 4710, 3870, 810);
  RedText(txtMsg);

  cmdStop = Button(frme1, "cmdStop", "중단(&Z)", 3);
  Place(cmdStop, 0, 5595, 1920, 345);
  cmdConti = Button(frme1, "cmdConti", "계속(&C)", 4);
  Place(cmdConti, 1965, 5595, 1920, 345);
  cmdFirst = Button(frme1, "cmdFirst", "<<처음", 1);
  Place(cmdFirst, 0, 5970, 930, 345);
  cmdPrev = Button(frme1, "cmdPrev", "< 이전", 9);
  Place(cmdPrev, 990, 5970, 930, 345);
  cmdNext = Button(frme1, "cmdNext", "다음 >", 2);
  Place(cmdNext, 1965, 5970, 930, 345);
  cmdLast = Button(frme1, "cmdLast", "마지막>>", 10);
  Place(cmdLast, 2955, 5970, 930, 345);
  cmdEnd = Button(frme1, "cmdEnd", "종료(&X)", 5);
  Place(cmdEnd, 0, 6345, 3885, 345);

  Richtxt = new QTextEdit(this);
  Richtxt->setObjectName("Richtxt");
  Place(Richtxt, 1320, 6960, 960, 570);
  Richtxt->hide();

  // The picture, black, drawn from memory.
  pctPlot = new PictureBox("pctPlot", Px(5500, hScale_), Px(6934, vScale_), this);
  pctPlot->setObjectName("pctPlot");
  Place(pctPlot, 4050, 15, 5500, 6934);
  pctPlot->Target().SetBackColor(0);

  frme1->hide();

  // The step screen's plotting object: a screen target with page scales
  // equal to the screen scales, cleared, colours allowed (the platform
  // reports one colour plane, which keeps colours on).
  plot_.pinitialize(0, 0, hScale_, vScale_, 2, &pctPlot->Target());
  plot_.Clear();
  plot_.GetPrinterMode(true);

  runCommand_ = 1;
}

void frmkdr::closeEvent(QCloseEvent* event) {
  event->accept();
  if (unload_) unload_();
}

void frmkdr::keyPressEvent(QKeyEvent* event) {
  // Esc presses the end button, wherever the focus is.
  if (event->key() == Qt::Key_Escape) {
    cmdEnd->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmkdr::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void frmkdr::DisableNavigation() {
  for (QPushButton* b : {cmdFirst, cmdNext, cmdPrev, cmdLast}) b->setEnabled(false);
}

void frmkdr::ShowRun() {
  showMaximized();
  frme1->show();
}

void frmkdr::HideRun() { hide(); }

void frmkdr::SetFileText(const std::string& text) { txtFile->setPlainText(Q(text)); }
void frmkdr::SetProjectText(const std::string& text) { txtproj->setPlainText(Q(text)); }
void frmkdr::SetStepNoText(const std::string& text) { txtStepNo->setText(Q(text)); }
void frmkdr::SetStepNameText(const std::string& text) { txtStepName->setPlainText(Q(text)); }

void frmkdr::SetIterationTexts(const std::string& iteration, const std::string& error) {
  txtIter->setText(Q(iteration));
  txtError->setText(Q(error));
}

void frmkdr::SetMessageText(const std::string& wholeText) {
  // The box only shows the run's text; its CR LF line breaks become the
  // widget's own.
  QString shown = Q(wholeText);
  shown.replace("\r\n", "\n");
  txtMsg->setPlainText(shown);
  txtMsg->moveCursor(QTextCursor::End);
}

void frmkdr::AppendMessageText(const std::string& addition) {
  // Only the new text is laid out: a run that tells thousands of lines
  // would otherwise lay the whole box out again for each.
  QString added = Q(addition);
  added.replace("\r\n", "\n");
  QTextCursor end(txtMsg->document());
  end.movePosition(QTextCursor::End);
  end.insertText(added);
  txtMsg->moveCursor(QTextCursor::End);
}

void frmkdr::DrawingFinished() {
  pctPlot->Target().DrawingFinished();
  pctPlot->update();
}

}  // namespace kadon
