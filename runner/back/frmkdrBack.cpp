#include "runner/back/frmkdrBack.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <array>
#include <cmath>

#include "platform/core/events.h"
#include "platform/core/files.h"
#include "platform/qt/qtdrawtarget.h"
#include "platform/qt/qtext.h"
#include "runner/back/backrun.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {


// Twips, enlarged, to whole pixels (15 twips a pixel).
int Px(double twips) {
  return static_cast<int>(std::lround(twips * frmkdrBack::kEnlargement / 15.0));
}

QFont SuiteFont(const char* name, int points) {
  QFont f(MappedFontFamily(name));
  f.setPointSize(points);
  return f;
}

// The design text's scroll bar. Setting a text empties the document and
// fills it again, and the bar's range follows both times: each change asks
// for a repaint of the bar, whose style fills its tall groove slowly (most
// of a progress repaint), though the bar mostly ends as it was. While a
// text is set the bar only notes its changes; afterwards it asks for a
// repaint when it no longer looks as before.
class TextScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

  void Hold() {
    held_ = true;
    before_ = Look();
  }
  void Release() {
    held_ = false;
    if (Look() != before_) update();
  }

protected:
  void sliderChange(SliderChange change) override {
    if (!held_) QScrollBar::sliderChange(change);
  }

private:
  // What the bar's picture depends on, besides its size and the mouse.
  std::array<int, 7> Look() const {
    return {minimum(), maximum(), pageStep(), value(), sliderPosition(), isSliderDown() ? 1 : 0,
            invertedAppearance() ? 1 : 0};
  }

  bool held_ = false;
  std::array<int, 7> before_{};
};

QPlainTextEdit* TextBox(QWidget* parent, const char* name, bool verticalScroll) {
  auto* t = new QPlainTextEdit(parent);
  if (verticalScroll) t->setVerticalScrollBar(new TextScrollBar(Qt::Vertical));
  t->setObjectName(name);
  t->setReadOnly(true);
  t->setLineWrapMode(QPlainTextEdit::NoWrap);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setVerticalScrollBarPolicy(verticalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The texts line up their fixed-width numbers: a fixed-pitch face
  // (the suite's 굴림체 mapping) stands for 돋움체.
  t->setFont(SuiteFont("굴림체", 9));
  return t;
}

}  // namespace

frmkdrBack::frmkdrBack(int16_t& runCommand, QWidget* parent)
    : QWidget(parent),
      runCommand_(runCommand),
      events_(kBackRepaintInterval),
      unload_([] { EndRunOnRequest(); }) {
  setObjectName("frmkdrBack");
  Load();
}

frmkdrBack::~frmkdrBack() = default;

void frmkdrBack::Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QPushButton* frmkdrBack::Button(const char* name, const char* caption, int16_t code) {
  auto* b = new QPushButton(Q(caption), frmeBack);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setFont(SuiteFont("굴림", 9));
  connect(b, &QPushButton::clicked, this, [this, code] { runCommand_ = code; });
  return b;
}

void frmkdrBack::Load() {
  setWindowTitle(Q("Kadon 역해석 과정 보기"));
  setFont(SuiteFont("바탕체", 9));
  Place(this, 165, 450, 15240, 10590);
  setWindowState(windowState() | Qt::WindowMaximized);

  frmeBack = new QFrame(this);
  frmeBack->setObjectName("frmeBack");
  frmeBack->setFrameShape(QFrame::Box);
  frmeBack->setFont(SuiteFont("굴림", 9));
  Place(frmeBack, 20, 20, 11505, 8250);

  txtProj = TextBox(frmeBack, "txtProj", false);
  Place(txtProj, 120, 195, 4455, 750);
  txtBack = TextBox(frmeBack, "txtBack", false);
  Place(txtBack, 120, 915, 1725, 4785);
  txtDesign = TextBox(frmeBack, "txtDesign", true);
  Place(txtDesign, 1785, 915, 2820, 4800);

  pctDisp = new PictureBox("pctDisp", Px(6765), Px(5520), frmeBack);
  pctDisp->setObjectName("pctDisp");
  Place(pctDisp, 4650, 195, 6765, 5520);
  pctObj = new PictureBox("pctObj", Px(11265), Px(2100), frmeBack);
  pctObj->setObjectName("pctObj");
  Place(pctObj, 150, 5685, 11265, 2100);
  for (PictureBox* p : {pctDisp, pctObj}) {
    p->Target().SetBackColor(kWhite);
    p->Target().SetFontName("굴림");
  }

  cmdEach = Button("cmdEach", "매번그리기", 6);
  Place(cmdEach, 2265, 7845, 1050, 315);
  cmdInterval = Button("cmdInterval", "건너띄기", 7);
  Place(cmdInterval, 3390, 7845, 1050, 315);
  cmdRedraw = Button("cmdRedraw", "다시그리기", 8);
  Place(cmdRedraw, 4530, 7845, 1050, 315);
  cmdStop = Button("cmdStop", "일시중단", 3);
  Place(cmdStop, 6480, 7845, 1050, 315);
  cmdConti = Button("cmdConti", "계속", 4);
  Place(cmdConti, 7605, 7845, 1050, 315);
  cmdNext = Button("cmdNext", "다음역해석", 2);
  Place(cmdNext, 8730, 7845, 1050, 315);
  cmdEnd = Button("cmdEnd", "종료", 5);
  Place(cmdEnd, 9855, 7845, 1050, 315);

  dispPlot_.pinitialize(0, 0, kEnlargement, kEnlargement, 2, &pctDisp->Target());
  objPlot_.pinitialize(0, 0, kEnlargement, kEnlargement, 2, &pctObj->Target());
  for (clsplot1* plot : {&dispPlot_, &objPlot_}) {
    plot->Clear();
    plot->GetPrinterMode(true);
  }

  progress_.Disp = &dispPlot_;
  progress_.Obj = &objPlot_;
  progress_.SetText = [this](const BackStatus& texts, int which) { ShowText(texts, which); };
  progress_.Yield = [this] { events_.Tick(); };
  progress_.Flush = [this] { events_.Flush(); };
  progress_.RepaintDue = [this] { return events_.Due(); };
  progress_.DrawingFinished = [this](const std::string& picture) {
    PictureBox* box = picture == "pctObj" ? pctObj : pctDisp;
    box->DrawingFinished();
    box->update();
  };
  progress_.SetVisible = [this](bool visible) {
    if (visible) {
      showMaximized();
      // The window appears at once, as it stands before the search: its
      // first paint, the dearest of all, comes before the evaluations and
      // not amid them. The search's drawings then wait the throttle's
      // interval, so that a short group's search is painted once more, at
      // its end, with its last picture.
      ProcessPendingEvents();
      events_.Defer();
    } else {
      hide();
    }
  };

  runCommand_ = 1;
}

void frmkdrBack::ShowText(const BackStatus& texts, int which) {
  QPlainTextEdit* box = which == 1 ? txtProj : which == 2 ? txtBack : txtDesign;
  const std::string& text = which == 1 ? texts.Project : which == 2 ? texts.Progress : texts.Design;
  // The same text again would only be laid out afresh: it is left as it
  // stands while the box shows it from its top with nothing selected, as
  // setting it would leave it.
  std::string& last = shownText_[static_cast<size_t>(which - 1)];
  const QTextCursor cursor = box->textCursor();
  if (text == last && box->verticalScrollBar()->value() == 0 &&
      box->horizontalScrollBar()->value() == 0 && cursor.position() == 0 &&
      !cursor.hasSelection()) {
    return;
  }
  last = text;
  // Each CR LF is one line break in the widget.
  QString shown = Q(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* bar = dynamic_cast<TextScrollBar*>(box->verticalScrollBar());
  if (bar != nullptr) bar->Hold();
  box->setPlainText(shown);
  if (bar != nullptr) bar->Release();
}

void frmkdrBack::closeEvent(QCloseEvent* event) {
  event->accept();
  if (unload_) unload_();
}

}  // namespace kadon
