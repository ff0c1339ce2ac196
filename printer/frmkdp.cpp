/*
 * A Qt window that moves steps of the global step table into a sorted selection list, takes
 * margins, scale, page range, orientation and colour, and prints the chosen steps or previews them
 * on screen. One window holds two views: a fixed-size settings view built by BuildControls and
 * Load, and a maximized preview view with a toolbar and two scrolled picture frames, entered by
 * Preview and left by toolbar button 6. The list handlers keep each StepTable entry's Selected
 * flag in step with lstSelected. PrintStart and Preview set the globals PrintRange,
 * PageOrientation and PrintingToPrinter before any drawing reads them, and close SharedInput
 * afterwards; Unload stores the settings and sets the exit status.
 */
#include "printer/frmkdp.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QScrollBar>
#include <QToolButton>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/printerrecord.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/printertarget.h"
#include "platform/qt/qtext.h"
#include "printer/pages.h"
#include "printer/printconfig.h"
#include "printer/printerport.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"

namespace kadon::kdp {

namespace {


// Sizes are kept in twips at 15 per pixel: the 8650 by 7000 twip window becomes 577 by 467 pixels
// after rounding.
constexpr double kTwipsPerPixel = 15;
constexpr int kWindowWidthTwips = 8650;
constexpr int kWindowHeightTwips = 7000;

// Pads the step number to two digits, so step 3 titled A reads "03 A". lstSelected sorts by text,
// and the padding keeps steps 1 to 99 in numeric order there.
std::string ListItemText(const StepEntry& e) {
  std::string number = std::to_string(e.StepNumber);
  if (number.size() < 2) number = "0" + number;
  return number + " " + e.Title;
}

// The entry of the step table a list item was made from, kept in the
// item's data: the item's text cannot give it back, as a leading number
// read from "01 1차 굴착" joins the title's digits (11).
constexpr int kEntryRole = Qt::UserRole;

// The item holds its text and its 1-based entry; the list it is added to owns it.
QListWidgetItem* EntryItem(int entry) {
  auto* item = new QListWidgetItem(Q(ListItemText(StepTable[static_cast<size_t>(entry)])));
  item->setData(kEntryRole, entry);
  return item;
}

// The entry of a list item (0 when it holds none in range).
int EntryOf(const QListWidgetItem* item) {
  bool ok = false;
  const int k = item->data(kEntryRole).toInt(&ok);
  // Callers skip entry 0, so an item with no number or an out-of-range entry sets no flag.
  return ok && k >= 1 && k <= StepTableCount ? k : 0;
}

}  // namespace

// Two 16 by 11 arrow buttons stacked in a 22 pixel column. Up calls step(1) and down calls
// step(-1); the caller's lambda scales that to its own increment.
UpDown::UpDown(QWidget* parent, std::function<void(int)> step) : QWidget(parent) {
  Up = new QToolButton(this);
  Down = new QToolButton(this);
  Up->setArrowType(Qt::UpArrow);
  Down->setArrowType(Qt::DownArrow);
  Up->setGeometry(0, 0, 16, 11);
  Down->setGeometry(0, 11, 16, 11);
  QObject::connect(Up, &QToolButton::clicked, this, [step] { step(1); });
  QObject::connect(Down, &QToolButton::clicked, this, [step] { step(-1); });
}

// Load must follow BuildControls, as it fills the controls made there from PrintSettings and the
// step table.
frmKdp::frmKdp(QWidget* parent) : QMainWindow(parent) {
  configPath_ = ConfigFilePath();
  BuildControls();
  Load();
}

frmKdp::~frmKdp() = default;

// Mouse tracking makes moves arrive with no button held. A list widget gets its mouse events on
// its viewport, so the viewport is registered with the same text.
void frmKdp::AddHelp(QWidget* w, const char* text) {
  help_[w] = text;
  w->setMouseTracking(true);
  w->installEventFilter(this);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    help_[list->viewport()] = text;
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
  }
}

// Shows the text registered for the widget under the mouse in the status panel, and always passes
// the event on.
bool frmKdp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto it = help_.find(watched);
    auto* w = qobject_cast<QWidget*>(watched);
    if (it != help_.end() && w != nullptr) {
      // A move that a control passes on to its frame keeps the control's
      // text.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      // Walks from the deepest child under the pointer up to w. A registered widget on that path
      // owns the text, so w's own text is not shown: a move that reaches Frame3 while over
      // optPrint[0] leaves the option's text.
      for (QWidget* c = w->childAt(at); c != nullptr && c != w; c = c->parentWidget())
        if (help_.count(c) != 0) return QMainWindow::eventFilter(watched, event);
      SBarPanel->setText(Q(it->second));
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

std::string frmKdp::StatusText() const { return S(SBarPanel->text()); }

void frmKdp::BuildControls() {
  setObjectName("frmKdp");
  setWindowTitle(Q("Kadon Graphic File 인쇄"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  frmeList = new QFrame(central);
  frmeList->setObjectName("frmeList");
  frmeList->setGeometry(0, 0, 577, 440);

  const QFont listFont(QStringLiteral("NanumGothicCoding"), 9);
  Label1 = new QLabel(Q("선택 가능한 목록"), frmeList);
  Label1->setGeometry(10, 6, 180, 18);
  lstAll = new QListWidget(frmeList);
  lstAll->setObjectName("lstAll");
  lstAll->setGeometry(10, 26, 200, 195);
  lstAll->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstAll->setFont(listFont);
  Label2 = new QLabel(Q("선택된 목록"), frmeList);
  Label2->setGeometry(367, 6, 180, 18);
  lstSelected = new QListWidget(frmeList);
  lstSelected->setObjectName("lstSelected");
  lstSelected->setGeometry(367, 26, 200, 195);
  lstSelected->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstSelected->setSortingEnabled(true);
  lstSelected->setFont(listFont);

  auto button = [](const char* text, QWidget* parent, int x, int y, int w, int h) {
    auto* b = new QPushButton(Q(text), parent);
    b->setGeometry(x, y, w, h);
    return b;
  };
  cmdAdd = button("Add", frmeList, 232, 45, 112, 28);
  cmdAddAll = button("AddAll", frmeList, 232, 85, 112, 28);
  cmdDelete = button("Delete", frmeList, 232, 125, 112, 28);
  cmdDeleteAll = button("DeleteAll", frmeList, 232, 165, 112, 28);

  frmePaper = new QGroupBox(Q("인쇄..."), frmeList);
  frmePaper->setGeometry(10, 228, 557, 165);
  auto group = [](const char* title, QWidget* parent, int x, int y, int w, int h) {
    auto* g = new QGroupBox(Q(title), parent);
    g->setGeometry(x, y, w, h);
    return g;
  };
  auto label = [](const char* text, QWidget* parent, int x, int y) {
    auto* l = new QLabel(Q(text), parent);
    l->setGeometry(x, y, 36, 22);
    return l;
  };
  auto box = [](QWidget* parent, int x, int y) {
    auto* t = new QLineEdit(parent);
    t->setGeometry(x, y, 60, 22);
    return t;
  };
  Frame5 = group("여백", frmePaper, 8, 20, 135, 70);
  Label3 = label("왼쪽", Frame5, 8, 18);
  txtLeft = box(Frame5, 46, 18);
  // Margins step by 0.5 and scales by 0.1 per arrow click.
  UpDownL = new UpDown(Frame5, [this](int d) { Step(txtLeft, 0.5 * d); });
  UpDownL->setGeometry(108, 18, 16, 22);
  Label4 = label("위쪽", Frame5, 8, 43);
  txtTop = box(Frame5, 46, 43);
  UpDownT = new UpDown(Frame5, [this](int d) { Step(txtTop, 0.5 * d); });
  UpDownT->setGeometry(108, 43, 16, 22);

  Frame4 = group("확대/축소 비율", frmePaper, 150, 20, 135, 70);
  Label5 = label("너비", Frame4, 8, 18);
  txtWidth = box(Frame4, 46, 18);
  UpDownW = new UpDown(Frame4, [this](int d) { Step(txtWidth, 0.1 * d); });
  UpDownW->setGeometry(108, 18, 16, 22);
  Label6 = label("높이", Frame4, 8, 43);
  txtHeight = box(Frame4, 46, 43);
  UpDownH = new UpDown(Frame4, [this](int d) { Step(txtHeight, 0.1 * d); });
  UpDownH->setGeometry(108, 43, 16, 22);

  auto option = [](const char* text, QWidget* parent, int x, int y, int w) {
    auto* o = new QRadioButton(Q(text), parent);
    o->setGeometry(x, y, w, 20);
    return o;
  };
  Frame1 = group("범위", frmePaper, 292, 20, 257, 70);
  optStep[0] = option("Single Step on 1 Page", Frame1, 10, 20, 230);
  optStep[1] = option("Multiple Steps on 1 Page", Frame1, 10, 42, 230);
  Frame3 = group("용지방향", frmePaper, 8, 94, 135, 64);
  optPrint[0] = option("Landscape", Frame3, 10, 18, 115);
  optPrint[1] = option("Portrait", Frame3, 10, 38, 115);
  Frame2 = group("모드", frmePaper, 150, 94, 135, 64);
  optColor[0] = option("흑백", Frame2, 10, 18, 115);
  optColor[1] = option("칼라", Frame2, 10, 38, 115);
  Frame6 = group("", frmePaper, 292, 94, 257, 64);
  chkFile = new QCheckBox(Q("파일로 인쇄"), Frame6);
  chkFile->setGeometry(10, 24, 110, 22);
  cmdPrinter = button("프린터 설정...", Frame6, 125, 20, 120, 28);

  cmdPreview = button("미리보기/BMP저장", frmeList, 10, 402, 150, 30);
  cmdPrintStart = button("인쇄시작", frmeList, 300, 402, 125, 30);
  cmdExit = button("종료", frmeList, 442, 402, 125, 30);

  BuildPreview(central, listFont);

  // The controls answer to their names, as scripts and tests find them.
  const std::pair<QObject*, const char*> names[] = {
      {cmdAdd, "cmdAdd"}, {cmdAddAll, "cmdAddAll"}, {cmdDelete, "cmdDelete"}, {cmdDeleteAll, "cmdDeleteAll"},
      {txtLeft, "txtLeft"}, {txtTop, "txtTop"}, {txtWidth, "txtWidth"}, {txtHeight, "txtHeight"},
      {optStep[0], "optStep_0"}, {optStep[1], "optStep_1"}, {optPrint[0], "optPrint_0"},
      {optPrint[1], "optPrint_1"}, {optColor[0], "optColor_0"}, {optColor[1], "optColor_1"},
      {chkFile, "chkFile"}, {cmdPrinter, "cmdPrinter"}, {cmdPreview, "cmdPreview"},
      {cmdPrintStart, "cmdPrintStart"}, {cmdExit, "cmdExit"}, {Combo1, "Combo1"}, {Combo2, "Combo2"},
      {frmePreview, "frmePreview"}, {pctShow1, "pctShow1"}, {pctShow2, "pctShow2"}};
  for (const auto& [object, name] : names) object->setObjectName(name);

  SBarPanel = new QLabel(statusBar());
  statusBar()->addWidget(SBarPanel, 1);
  statusBar()->setSizeGripEnabled(false);

  AddHelp(lstAll, "선택할 수 있는 Step 리스트");
  AddHelp(lstSelected, "선택된 Step 리스트");
  AddHelp(cmdAdd, "선택 가능한 목록에서 선택된 Step들이 선택된 목록으로 추가됨");
  AddHelp(cmdAddAll, "선택 가능한 목록의 모든 Step들이 선택된 목록으로 추가됨");
  AddHelp(cmdDelete, "선택된 목록에서 선택한 Step들이 삭제됨");
  AddHelp(cmdDeleteAll, "선택된 목록의 모든 Step들이 삭제됨");
  AddHelp(txtLeft, "왼쪽여백");
  AddHelp(txtTop, "위쪽여백");
  AddHelp(txtWidth, "너비 축소및 확대(%)");
  AddHelp(txtHeight, "높이 축소및 확대(%)");
  AddHelp(Frame1, "한 Page에 한 Step만 인쇄 할것인지 여러 Step을 인쇄 할것인지 선택");
  AddHelp(optStep[0], "한 Page에 한 Step 인쇄");
  AddHelp(optStep[1], "한 Page에 여러 Step 인쇄");
  AddHelp(Frame3, "인쇄 방향을 가로로 할것인지 세로로 할것인지 선택");
  AddHelp(optPrint[0], "가로로 인쇄");
  AddHelp(optPrint[1], "세로로 인쇄");
  // An empty text clears the panel when the pointer moves over this frame or the bare background;
  // the preview parts set a blank.
  AddHelp(Frame2, "");
  AddHelp(optColor[0], "흑백으로 인쇄");
  AddHelp(optColor[1], "칼라로 인쇄");
  AddHelp(chkFile, "그래프가 ??.prn 파일로 저장됩니다");
  AddHelp(cmdPrinter, "출력할 프린터를 선택");
  AddHelp(cmdPreview, "선택된 Step(들)을 화면으로 미리보기");
  AddHelp(cmdPrintStart, "선택된 Step(들)을 범위와 용지방향에 맞추어 프린터로 출력");
  AddHelp(cmdExit, "출력을 종료하고 Main Program으로 복귀");
  AddHelp(frmePreview, " ");
  AddHelp(pctShow1, " ");
  AddHelp(pctShow2, " ");
  AddHelp(central, "");

  // Each list button runs its change and then recomputes which list buttons are enabled.
  connect(cmdAdd, &QPushButton::clicked, this, [this] {
    AddSelectedSteps();
    UpdateListButtons();
  });
  connect(cmdAddAll, &QPushButton::clicked, this, [this] {
    AddAllSteps();
    UpdateListButtons();
  });
  connect(cmdDelete, &QPushButton::clicked, this, [this] {
    RemoveSelectedSteps();
    UpdateListButtons();
  });
  connect(cmdDeleteAll, &QPushButton::clicked, this, [this] {
    RemoveAllSteps();
    UpdateListButtons();
  });
  connect(cmdPrinter, &QPushButton::clicked, this, &frmKdp::ChoosePrinter);
  connect(cmdPreview, &QPushButton::clicked, this, &frmKdp::Preview);
  connect(cmdPrintStart, &QPushButton::clicked, this, &frmKdp::PrintStart);
  connect(cmdExit, &QPushButton::clicked, this, &frmKdp::Exit);
  // clicked comes only from the user, not from setChecked, so SyncPortBox changing the tick starts
  // no port switch.
  connect(chkFile, &QCheckBox::clicked, this, &frmKdp::PortBoxClicked);
}

void frmKdp::Load() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect geometry = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
  // Scales are the screen size over 9600 by 7200 twips (640 by 480 pixels): a 1280 by 960 screen
  // gives 2 and 2, and the fallback geometry gives 1.
  ScreenScaleX = static_cast<float>(geometry.width() * kTwipsPerPixel / 9600.0);
  ScreenScaleY = static_cast<float>(geometry.height() * kTwipsPerPixel / 7200.0);
  CentreSettingsWindow(true);
  frmeList->move(0, 0);
  // The combo boxes sit at 4800 and 8200 twips, scaled to the screen; at scale 2, Combo1 lands at
  // 640 pixels.
  Combo1->move(static_cast<int>(4800 * ScreenScaleX / kTwipsPerPixel), 2);
  Combo2->move(static_cast<int>(8200 * ScreenScaleX / kTwipsPerPixel), 2);

  optStep[0]->setChecked(true);
  optPrint[0]->setChecked(true);
  optColor[0]->setChecked(true);
  txtLeft->setText(Q(CStr(PrintSettings.LeftMargin)));
  txtTop->setText(Q(CStr(PrintSettings.TopMargin)));
  txtWidth->setText(Q(CStr(PrintSettings.WidthScale)));
  txtHeight->setText(Q(CStr(PrintSettings.HeightScale)));
  PrintingToPrinter = false;

  {
    // Signals are blocked while the lists refill. The all-steps list shows entry i in row i-1,
    // which the add handlers rely on.
    const QSignalBlocker a(lstAll), b(lstSelected);
    lstAll->clear();
    lstSelected->clear();
    for (int i = 1; i <= StepTableCount; ++i) lstAll->addItem(EntryItem(i));
    if (StepTableCount > 0) lstAll->item(0)->setSelected(true);
  }
  {
    const QSignalBlocker c(Combo2);
    Combo2->clear();
    for (const char* zoom : {"150%", "125%", "100%", "75%", "50%", "25%", "전체화면"}) Combo2->addItem(Q(zoom));
    // Index 6, the last entry, is the fit-to-frame zoom that Preview and ChooseStep return to.
    Combo2->setCurrentIndex(Combo2->count() - 1);
  }
  const bool any = StepTableCount > 0;
  // Enabled only when the table has steps, before UpdateListButtons sets them from the selected
  // count.
  for (QPushButton* b : {cmdAdd, cmdAddAll, cmdDelete, cmdDeleteAll}) b->setEnabled(any);
  frmePreview->hide();
  frmeList->show();
  Toolbar1->hide();
  SyncPortBox();
  UpdateListButtons();
}

// Fixes the settings view at 577 by 467 pixels and centres it. With topRule, a top gap of 100
// twips or less becomes 0: on a 640 by 480 screen the gap is (7200-7000)/2 = 100 twips, so the
// window sits at the top.
void frmKdp::CentreSettingsWindow(bool topRule) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect geometry = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
  setFixedSize(static_cast<int>(kWindowWidthTwips / kTwipsPerPixel + 0.5),
               static_cast<int>(kWindowHeightTwips / kTwipsPerPixel + 0.5));
  const double leftTwips = (geometry.width() * kTwipsPerPixel - kWindowWidthTwips) / 2;
  double topTwips = (geometry.height() * kTwipsPerPixel - kWindowHeightTwips) / 2;
  if (topRule && topTwips <= 100) topTwips = 0;
  move(geometry.x() + static_cast<int>(leftTwips / kTwipsPerPixel),
       geometry.y() + static_cast<int>(topTwips / kTwipsPerPixel));
}

std::string frmKdp::PrinterName() const {
  return CurrentPrinterName(S(QPrinterInfo::defaultPrinterName()));
}

std::string frmKdp::CurrentPort() const { return PrinterPort(PrinterName()); }

// Ticked when the printer's port, upper-cased, equals kFilePort; signals are blocked so this never
// starts PortBoxClicked.
void frmKdp::SyncPortBox() {
  const QSignalBlocker block(chkFile);
  chkFile->setChecked(Upper(CurrentPort()) == kFilePort);
}

// With some steps selected, all four buttons work; with none, only the add buttons; with all of
// them, only the delete buttons, and the all-steps list loses its selection.
void frmKdp::UpdateListButtons() {
  const int n = StepTableCount;
  const int s = lstSelected->count();
  if (s > 0 && s < n) {
    for (QPushButton* b : {cmdAdd, cmdAddAll, cmdDelete, cmdDeleteAll}) b->setEnabled(true);
  } else if (s == 0) {
    cmdAdd->setEnabled(true);
    cmdAddAll->setEnabled(true);
    cmdDelete->setEnabled(false);
    cmdDeleteAll->setEnabled(false);
  } else if (s == n && n > 0) {
    cmdAdd->setEnabled(false);
    cmdAddAll->setEnabled(false);
    cmdDelete->setEnabled(true);
    cmdDeleteAll->setEnabled(true);
    const QSignalBlocker block(lstAll);
    lstAll->clearSelection();
  }
}

// Row i-1 of lstAll is entry i. Each selected row whose entry is not yet chosen (Selected 0) is
// added and unselected.
void frmKdp::AddSelectedSteps() {
  const QSignalBlocker a(lstAll), b(lstSelected);
  const int n = StepTableCount;
  for (int i = 1; i <= n && i <= lstAll->count(); ++i) {
    QListWidgetItem* item = lstAll->item(i - 1);
    if (!item->isSelected()) continue;
    if (StepTable[static_cast<size_t>(i)].Selected == 0) lstSelected->addItem(EntryItem(i));
    item->setSelected(false);
  }
  // The flags are rebuilt from lstSelected's items, so they match the list whatever they held
  // before.
  for (int i = 1; i <= n; ++i) StepTable[static_cast<size_t>(i)].Selected = kStepNotChosen;
  for (int j = 0; j < lstSelected->count(); ++j) {
    if (const int k = EntryOf(lstSelected->item(j)); k != 0) StepTable[static_cast<size_t>(k)].Selected = kStepChosen;
    lstSelected->item(j)->setSelected(false);
  }
  if (lstSelected->count() > 0) lstSelected->item(0)->setSelected(true);
  if (n == 0 || lstAll->count() == 0) return;
  // Selects the first lstAll row whose text differs from the lstSelected row at the same place,
  // else the last row. With 01, 02, 03 on the left and 01, 03 chosen, 02 is selected next.
  for (int j = 0; j < n && j < lstAll->count(); ++j) {
    const QString other = j < lstSelected->count() ? lstSelected->item(j)->text() : QString();
    if (lstAll->item(j)->text() != other) {
      lstAll->item(j)->setSelected(true);
      return;
    }
  }
  lstAll->item(lstAll->count() - 1)->setSelected(true);
}

void frmKdp::AddAllSteps() {
  const QSignalBlocker a(lstAll), b(lstSelected);
  lstSelected->clear();
  for (int i = 1; i <= StepTableCount && i <= lstAll->count(); ++i) {
    lstSelected->addItem(EntryItem(i));
    StepTable[static_cast<size_t>(i)].Selected = kStepChosen;
    lstAll->item(i - 1)->setSelected(false);
  }
  for (int j = 0; j < lstSelected->count(); ++j) lstSelected->item(j)->setSelected(false);
  if (lstSelected->count() > 0) lstSelected->item(0)->setSelected(true);
}

// r becomes the last row of the first run of selected items. After removal the row now at r is
// selected, or row 0 when fewer rows are left: from A B C D E with B removed, row 1 is C.
void frmKdp::RemoveSelectedSteps() {
  const QSignalBlocker a(lstAll), b(lstSelected);
  int r = 0;
  for (int j = 0; j < lstSelected->count(); ++j) {
    if (!lstSelected->item(j)->isSelected()) continue;
    while (j + 1 < lstSelected->count() && lstSelected->item(j + 1)->isSelected()) ++j;
    r = j;
    break;
  }
  // Removal runs from the end so the lower rows' indices stay valid; takeItem gives up ownership,
  // hence the delete.
  for (int j = lstSelected->count() - 1; j >= 0; --j)
    if (lstSelected->item(j)->isSelected()) delete lstSelected->takeItem(j);
  for (int i = 1; i <= StepTableCount; ++i) StepTable[static_cast<size_t>(i)].Selected = kStepNotChosen;
  for (int j = 0; j < lstSelected->count(); ++j)
    if (const int k = EntryOf(lstSelected->item(j)); k != 0) StepTable[static_cast<size_t>(k)].Selected = kStepChosen;
  lstSelected->clearSelection();
  if (lstSelected->count() > r) lstSelected->item(r)->setSelected(true);
  else if (lstSelected->count() > 0) lstSelected->item(0)->setSelected(true);
}

void frmKdp::RemoveAllSteps() {
  const QSignalBlocker a(lstAll), b(lstSelected);
  lstSelected->clear();
  for (int i = 1; i <= StepTableCount; ++i) StepTable[static_cast<size_t>(i)].Selected = kStepNotChosen;
  lstAll->clearSelection();
  if (lstAll->count() > 0) lstAll->item(0)->setSelected(true);
}

// The increment works on the leading number of the box's text, and only the new number is written
// back.
void frmKdp::Step(QLineEdit* box, double delta) {
  const double value = LeadingNumber(S(box->text())) + delta;
  box->setText(Q(CStr(value)));
}

// Up to three tries; each counts only if re-reading the printer's port shows the wanted one. The
// last read decides the result.
bool frmKdp::SwitchPort(const std::string& wanted) {
  const std::string printer = PrinterName();
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (SetPrinterPort(printer, PrinterPort(printer), wanted) && PrinterPort(printer) == wanted) return true;
  }
  return PrinterPort(printer) == wanted;
}

// Ticking remembers the current port and switches to the file port. Unticking returns to that
// remembered port, or to the default printer port when none is pending. A failed switch shows how
// to change the port by hand, drops the pending restore and re-syncs the tick with the real port.
void frmKdp::PortBoxClicked(bool ticked) {
  std::string wanted;
  if (ticked) {
    savedPort_ = CurrentPort();
    restorePending_ = true;
    wanted = kFilePort;
  } else {
    wanted = restorePending_ ? savedPort_ : kDefaultPrinterPort;
    restorePending_ = false;
  }
  if (!SwitchPort(wanted)) {
    ShowMessage(std::string("인쇄를 할 수 없습니다") + CRLF + "프린터 설정 부분에서 옵션을 직접 바꾸신 후 인쇄를 하십시오");
    restorePending_ = false;
    SyncPortBox();
  }
}

// A cancelled dialog changes nothing.
void frmKdp::ChoosePrinter() {
  const std::optional<std::string> chosen = Ui().ChoosePrinter("프린터 설정", PrinterName());
  if (!chosen) return;
  SetCurrentPrinterName(*chosen);
  SyncPortBox();
}

// Range 1 prints each selected step on its own page; range 2 puts several on one page, portrait or
// overlaid in landscape. Exceptions leave SharedInput open for the caller to close.
void frmKdp::GraphToPrinter(clsplot1& plot) {
  ResultSet r;
  OpenResultSet(r);
  if (PrintRange == 1) PrintSelectedSteps(r, plot);
  else if (PageOrientation == kPortrait) PrintStepsPortrait(r, plot);
  else PrintStepsOverlaid(r, plot);
  SharedInput.Close();
}

void frmKdp::PrintStart() {
  {
    WaitCursor wait;
    // These globals must be set before drawing, as the page code reads them.
    PrintRange = optStep[0]->isChecked() ? 1 : 2;
    PageOrientation = optPrint[0]->isChecked() ? kLandscape : kPortrait;
    PrintingToPrinter = true;
    // The printer target is made once and kept, so Unload can read its count of failed documents.
    if (!printerTarget_) printerTarget_ = std::make_unique<PrinterTarget>();
    // Each margin passes its box value less 8: a left margin of 10 becomes 2.
    printerPlot_.pinitialize(LeadingNumber(S(txtLeft->text())) - 8, LeadingNumber(S(txtTop->text())) - 8,
                             LeadingNumber(S(txtWidth->text())), LeadingNumber(S(txtHeight->text())), 1,
                             printerTarget_.get());
    printerPlot_.GetPrinterMode1(optColor[1]->isChecked());
    printerTarget_->ForgetToldFailure();
    printRefused_ = false;
    try {
      GraphToPrinter(printerPlot_);
    } catch (const ResultFileError& e) {
      printRefused_ = true;
      // Documents ended before stay; the open one is closed.
      printerTarget_->EndDoc();
      SharedInput.Close();
      ShowMessage(e.what(), MsgIcon::Exclamation);
    }
    // A file port chosen with the check box is switched back after the print, even after a failed
    // one; restorePending_ is cleared either way.
    if (restorePending_ && CurrentPort() != savedPort_) {
      if (SwitchPort(savedPort_)) ShowMessage("성공적으로 프린터 포트가 복원되었습니다");
    }
    restorePending_ = false;
    SyncPortBox();
  }
}

// Selects every step, prints them with the current options and closes the window, which runs
// Unload.
void frmKdp::RunUnattendedUser() {
  AddAllSteps();
  UpdateListButtons();
  PrintStart();
  Exit();
}

void frmKdp::Exit() { close(); }

// Runs once, as Exit and closeEvent can both reach it. The box texts are read as numbers into
// PrintSettings and saved. The exit status is 1 when the printer target reports any failed
// document, else 0. An installed unload_ hook replaces the application exit.
void frmKdp::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  PrintSettings.LeftMargin = LeadingNumberSingle(S(txtLeft->text()));
  PrintSettings.TopMargin = LeadingNumberSingle(S(txtTop->text()));
  PrintSettings.WidthScale = LeadingNumberSingle(S(txtWidth->text()));
  PrintSettings.HeightScale = LeadingNumberSingle(S(txtHeight->text()));
  SavePrintConfig(configPath_);
  // A print file that could not be written whole is a failed print: the
  // program's status says so (the box has named the file).
  const int status = printerTarget_ && printerTarget_->FailedDocuments() > 0 ? 1 : 0;
  if (unload_) unload_();
  else QApplication::exit(status);
}

void frmKdp::closeEvent(QCloseEvent* event) {
  Unload();
  event->accept();
}

// ---------------------------------------------------------------------------
// The preview view

namespace {

// The toolbar is 420 twips (28 pixels) high and each scroll bar 300 twips (20 pixels) thick.
constexpr int kToolbarHeightTwips = 420;
constexpr int kBarTwips = 300;

int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace

void frmKdp::BuildPreview(QWidget* central, const QFont& listFont) {
  Toolbar1 = new QWidget(central);
  Toolbar1->setObjectName("Toolbar1");
  const char* tips[] = {"", "처음", "이전", "다음", "마지막", "", "상위메뉴", "그림으로저장(.bmp)", "", "종료"};
  const char* texts[] = {"", "|<", "<", ">", ">|", "", "^", "BMP", "", "X"};
  int x = 2;
  // Buttons 1 to 9 fill ToolButtons from index 1; 5 and 8 are disabled 8 pixel spacers, and each
  // button hands its index to ToolbarButton.
  for (int i = 1; i <= 9; ++i) {
    auto* b = new QToolButton(Toolbar1);
    b->setAutoRaise(true);
    b->setText(Q(texts[i]));
    b->setToolTip(Q(tips[i]));
    const bool spacer = i == 5 || i == 8;
    b->setGeometry(x, 2, spacer ? 8 : 32, Px(kToolbarHeightTwips) - 4);
    if (spacer) b->setEnabled(false);
    x += spacer ? 8 : 34;
    ToolButtons[static_cast<size_t>(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { ToolbarButton(i); });
  }
  Combo1 = new QComboBox(Toolbar1);
  Combo2 = new QComboBox(Toolbar1);
  Combo1->setFont(listFont);
  Combo2->setFont(listFont);
  Combo1->resize(Px(3400), Px(kToolbarHeightTwips) - 4);
  Combo2->resize(Px(1335), Px(kToolbarHeightTwips) - 4);
  // activated fires only on a user's choice, so setting the index in code redraws nothing.
  connect(Combo1, &QComboBox::activated, this, [this](int) { ChooseStep(); });
  connect(Combo2, &QComboBox::activated, this, [this](int) { Zoom(); });

  frmePreview = new QFrame(central);
  frmePreview->setFrameShape(QFrame::NoFrame);
  frmeShow1 = new QFrame(frmePreview);
  frmeShow2 = new QFrame(frmePreview);
  pctShow1 = new PictureBox("pctShow1", 10, 10, frmeShow1);
  pctShow2 = new PictureBox("pctShow2", 10, 10, frmeShow2);
  HScr1 = new QScrollBar(Qt::Horizontal, frmePreview);
  VScr1 = new QScrollBar(Qt::Vertical, frmePreview);
  HScr2 = new QScrollBar(Qt::Horizontal, frmePreview);
  VScr2 = new QScrollBar(Qt::Vertical, frmePreview);
  // A bar's value slides its picture inside the frame; every bar also
  // follows a thumb drag in progress.
  connect(HScr1, &QScrollBar::valueChanged, this, [this](int v) { pctShow1->move(-v, pctShow1->y()); });
  connect(VScr1, &QScrollBar::valueChanged, this, [this](int v) { pctShow1->move(pctShow1->x(), -v); });
  connect(HScr2, &QScrollBar::valueChanged, this, [this](int v) { pctShow2->move(-v, pctShow2->y()); });
  connect(VScr2, &QScrollBar::valueChanged, this, [this](int v) { pctShow2->move(pctShow2->x(), -v); });
}

// The zoom at which a picture just fills its frame; SizePicture scales the picture by zoom over
// this.
double frmKdp::FitFactor() const { return PageOrientation == kLandscape ? 0.48 : 0.35; }

// Reads the number before the %, so "125%" gives 1.25; an entry that reads as 0 gives the fit
// zoom.
double frmKdp::ZoomFactor() const {
  std::string text = S(Combo2->currentText());
  const size_t percent = text.find('%');
  if (percent != std::string::npos && percent >= 2) text = text.substr(0, percent);
  const double z = LeadingNumber(text) * 0.01;
  return z == 0 ? FitFactor() : z;
}

void frmKdp::LayOutPreview() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect geometry = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
  const double toolbar = kToolbarHeightTwips;
  const double sbar = statusBar()->sizeHint().height() * kTwipsPerPixel;
  const double width = geometry.width() * kTwipsPerPixel;
  // The preview height is the screen less the toolbar and two status-bar heights, in twips.
  const double height = geometry.height() * kTwipsPerPixel - toolbar - 2 * sbar;
  Toolbar1->setGeometry(0, 0, geometry.width(), Px(toolbar));
  frmePreview->setGeometry(0, Px(toolbar), Px(width), Px(height));
  const double h1 = height - kBarTwips;
  double w1 = 0, left = 0;
  // Frames keep an A4 aspect. Landscape centres one frame 297/210 as wide as it is high; portrait
  // sets two frames, each 210/297 as wide, side by side, each with a bar below it and one at its
  // right.
  if (PageOrientation == kLandscape) {
    w1 = h1 * 297 / 210;
    left = (width - w1 - kBarTwips) / 2;
  } else {
    w1 = h1 * 210 / 297;
    left = (width - 2 * w1 - 2 * kBarTwips) / 2;
  }
  const double top = (height - h1 - kBarTwips) / 2;
  auto place = [&](QFrame* frame, PictureBox* picture, QScrollBar* h, QScrollBar* v, double frameLeft) {
    frame->setGeometry(Px(frameLeft), Px(top), Px(w1), Px(h1));
    picture->setGeometry(0, 0, Px(w1), Px(h1));
    h->setGeometry(Px(frameLeft), Px(top + h1), Px(w1), Px(kBarTwips));
    v->setGeometry(Px(frameLeft + w1), Px(top), Px(kBarTwips), Px(h1));
    // Bars start at 0 with signals blocked so the pictures do not move; SizePicture sets their
    // real ranges.
    for (QScrollBar* bar : {h, v}) {
      const QSignalBlocker block(bar);
      bar->setRange(0, 10000);
      bar->setPageStep(kBarTwips);
      bar->setSingleStep(200);
      bar->setValue(0);
    }
  };
  place(frmeShow1, pctShow1, HScr1, VScr1, left);
  place(frmeShow2, pctShow2, HScr2, VScr2, left + w1 + kBarTwips);
}

// Landscape at scale 1 starts the surface at (-3, -2.3); other scales give 1.5 and 1.15 times the
// scale, so (3, 2.3) at scale 2. Portrait uses |2.5(s-1)| - 2.5, which is -2.5 at scale 1 and 0 at
// scale 2. The scales carry the zoom, and the drawing goes to pctShow1.
void frmKdp::InitPreviewSurface(double zoom) {
  double x = 0, y = 0;
  if (PageOrientation == kLandscape) {
    if (ScreenScaleX == 1) {
      x = -3;
      y = -2.3;
    } else {
      x = 0.5 * 3 * ScreenScaleX;
      y = 0.5 * 2.3 * ScreenScaleY;
    }
  } else {
    x = std::fabs(2.5 * (ScreenScaleX - 1)) - 2.5;
    y = std::fabs(3.5 * (ScreenScaleY - 1)) - 3.5;
  }
  PreviewSurface.pinitialize(x, y, ScreenScaleX * zoom, ScreenScaleY * zoom, 2, &pctShow1->Target());
}

// The picture grows by zoom over FitFactor, and each bar's range is the overflow past the frame. A
// 500 pixel frame shown at twice the fit zoom gives a 1000 pixel picture, range 0 to 500, page
// step 100 and single step 50. A bar with no overflow is hidden.
void frmKdp::SizePicture(QFrame* frame, PictureBox* picture, QScrollBar* h, QScrollBar* v, double zoom) {
  const double factor = zoom / FitFactor();
  picture->resize(static_cast<int>(std::lround(frame->width() * factor)),
                  static_cast<int>(std::lround(frame->height() * factor)));
  picture->move(0, 0);
  const int maxima[2] = {picture->width() - frame->width(), picture->height() - frame->height()};
  QScrollBar* bars[2] = {h, v};
  for (int i = 0; i < 2; ++i) {
    const QSignalBlocker block(bars[i]);
    const int m = std::max(maxima[i], 0);
    bars[i]->setRange(0, m);
    bars[i]->setValue(0);
    if (m >= 5) bars[i]->setPageStep(static_cast<int>(std::lround(m / 5.0)));
    if (m >= 10) bars[i]->setSingleStep(static_cast<int>(std::lround(m / 10.0)));
    bars[i]->setVisible(maxima[i] > 0);
  }
}

void frmKdp::PreviewStep(ResultSet& r, clsplot1& plot) {
  // The item's leading number names its step table entry; the block is
  // found as the print command finds it, by the entry's place in the file,
  // and must be that entry's step.
  const int n = CInt(Fields(S(Combo1->currentText()), 1).Double(1));
  // k is the first table entry with that step number; if there is none, the error names the combo
  // text.
  int k = 0;
  for (int i = 1; i <= StepTableCount && k == 0; ++i)
    if (StepTable[static_cast<size_t>(i)].StepNumber == n) k = i;
  if (k == 0) throw ResultFileError(MissedStepsText({}) + CRLF + S(Combo1->currentText()));
  const StepEntry& entry = StepTable[static_cast<size_t>(k)];
  std::string line;
  double number = 0;
  int counter = 0;
  bool found = false;
  // Each head line before the graphic end marker counts one block and is followed by a name line.
  // The block whose count equals the entry's ordinal must match the entry, or the search stops and
  // reports it missed.
  while (!found && SharedInput.ReadLine(line)) {
    if (!IsResultHeadLine(line, number)) continue;
    if (number == kGraphicEndStep) break;
    ++counter;
    std::string name;
    if (!SharedInput.ReadLine(name)) break;  // the name line is never a head line
    if (counter == entry.Ordinal) {
      if (!StepBlockMatches(number, name, entry)) break;
      found = true;
    }
  }
  if (!found) throw ResultFileError(MissedStepsText({k}));
  ReadStepBlock(r, "step " + std::to_string(n));
  // The surface is cleared only after the block is read, so a failed read leaves the last picture.
  plot.Clear();
  if (PageOrientation == kLandscape) DrawLandscapePage(r, plot, k);
  else DrawPortraitPages(r, plot, k);
}

void frmKdp::GraphToScreen(clsplot1& plot) {
  // When the drawing code calls it, this sets up pctShow2 as the second page's surface at the
  // current zoom, with the portrait offsets; DrawPreview drops it afterwards.
  PreviewSecondPage = [this](clsplot1& surface) {
    const double z = ZoomFactor();
    surface.pinitialize(std::fabs(2.5 * (ScreenScaleX - 1)) - 2.5, std::fabs(3.5 * (ScreenScaleY - 1)) - 3.5,
                        ScreenScaleX * z, ScreenScaleY * z, 2, &pctShow2->Target());
    SizePicture(frmeShow2, pctShow2, HScr2, VScr2, z);
    surface.Clear();
  };
  ResultSet r;
  OpenResultSet(r);
  if (PrintRange == 1) PreviewStep(r, plot);
  else if (PageOrientation == kPortrait) PrintStepsPortrait(r, plot);
  else PrintStepsOverlaid(r, plot);
  SharedInput.Close();
}

// The callback is dropped on both paths; an error leaves the pictures without DrawingFinished.
void frmKdp::DrawPreview() {
  try {
    GraphToScreen(PreviewSurface);
  } catch (const ResultFileError& e) {
    SharedInput.Close();
    PreviewSecondPage = nullptr;
    ShowMessage(e.what(), MsgIcon::Exclamation);
    return;
  }
  PreviewSecondPage = nullptr;
  pctShow1->DrawingFinished();
  // The second picture is finished only for portrait, the one layout that shows it.
  if (PageOrientation == kPortrait) pctShow2->DrawingFinished();
}

void frmKdp::Preview() {
  // Needs at least one selected step; otherwise it beeps and shows a message.
  if (lstSelected->count() == 0) {
    Ui().Beep();
    ShowMessage("Step을 먼저 선택하십시오");
    return;
  }
  WaitCursor wait;
  PrintingToPrinter = false;
  PrintRange = optStep[0]->isChecked() ? 1 : 2;
  PageOrientation = optPrint[0]->isChecked() ? kLandscape : kPortrait;
  {
    const QSignalBlocker block(Combo2);
    // Each preview starts at the fit zoom.
    Combo2->setCurrentIndex(6);
  }
  // For one step per page, Combo1 lists the selected steps in lstSelected's order and navigation
  // starts at the first; for several steps per page, step navigation is off.
  if (PrintRange == 1) {
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    for (int i = 0; i < lstSelected->count(); ++i) Combo1->addItem(lstSelected->item(i)->text());
    Combo1->setCurrentIndex(0);
    ToolButtons[1]->setEnabled(false);
    ToolButtons[2]->setEnabled(false);
    const bool more = lstSelected->count() > 1;
    ToolButtons[3]->setEnabled(more);
    ToolButtons[4]->setEnabled(more);
    Combo1->setEnabled(true);
  } else {
    for (int i = 1; i <= 4; ++i) ToolButtons[static_cast<size_t>(i)]->setEnabled(false);
    Combo1->setEnabled(false);
  }
  frmeList->hide();
  // Lifts the fixed size from CentreSettingsWindow before maximizing and covering the whole
  // screen.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  showMaximized();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) setGeometry(screen->geometry());
  LayOutPreview();
  frmeShow2->setVisible(PageOrientation == kPortrait);
  // Bars stay hidden at the fit zoom; Zoom shows those that overflow.
  for (QScrollBar* bar : {HScr1, VScr1, HScr2, VScr2}) bar->hide();
  Toolbar1->show();
  frmePreview->show();
  InitPreviewSurface(FitFactor());
  PreviewSurface.GetPrinterMode1(optColor[1]->isChecked());
  DrawPreview();
}

// Called after Combo1 changes. Resets to fit zoom and enables first, previous, next and last, then
// turns off those that lead past an end; with one item all four are off.
void frmKdp::ChooseStep() {
  WaitCursor wait;
  {
    const QSignalBlocker block(Combo2);
    Combo2->setCurrentIndex(6);
  }
  for (int i = 1; i <= 4; ++i) ToolButtons[static_cast<size_t>(i)]->setEnabled(true);
  const int at = Combo1->currentIndex();
  const int count = Combo1->count();
  if (at == 0) {
    ToolButtons[1]->setEnabled(false);
    ToolButtons[2]->setEnabled(false);
    if (count == 1) {
      ToolButtons[3]->setEnabled(false);
      ToolButtons[4]->setEnabled(false);
    }
  } else if (at == count - 1) {
    ToolButtons[3]->setEnabled(false);
    ToolButtons[4]->setEnabled(false);
  }
  LayOutPreview();
  for (QScrollBar* bar : {HScr1, VScr1, HScr2, VScr2}) bar->hide();
  InitPreviewSurface(FitFactor());
  DrawPreview();
}

// Only the first picture is resized here; the second is sized by the callback during DrawPreview.
void frmKdp::Zoom() {
  WaitCursor wait;
  const double z = ZoomFactor();
  InitPreviewSurface(z);
  SizePicture(frmeShow1, pctShow1, HScr1, VScr1, z);
  DrawPreview();
}

void frmKdp::ToolbarButton(int index) {
  const int count = Combo1->count();
  // Clamps the target row, so previous at row 0 stays at 0, and redraws through ChooseStep, as an
  // index set in code raises no activated.
  auto select = [&](int entry) {
    if (count == 0) return;
    {
      const QSignalBlocker block(Combo1);
      Combo1->setCurrentIndex(std::clamp(entry, 0, count - 1));
    }
    ChooseStep();
  };
  switch (index) {
    case 1:
      select(0);
      break;
    case 2:
      select(Combo1->currentIndex() - 1);
      break;
    case 3:
      select(Combo1->currentIndex() + 1);
      break;
    case 4:
      select(count - 1);
      break;
    // Back to the settings view, re-centred without the top rule.
    case 6:
      frmePreview->hide();
      Toolbar1->hide();
      frmeList->show();
      showNormal();
      CentreSettingsWindow(false);
      break;
    case 7:
      SavePreviewBitmap();
      break;
    case 9:
      Exit();
      break;
    default:
      break;
  }
}

namespace {

// Writes `image` as a BMP file at `path` through a temporary file in the
// same folder, renamed over the target: a failed write leaves the old file.
bool SaveBitmap(const QImage& image, const std::string& path) {
  // Encoding happens before the file is opened, so a failed encode creates nothing.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) return false;
  AtomicTextFile file;
  if (!file.Begin(path)) return false;
  file.Writer().WriteRaw(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  return file.Commit();
}

bool AskOverwrite(const std::string& path) {
  const std::string text = "파일 " + path + " 이 이미 있습니다." + CRLF + "덮어쓰시겠습니까?";
  // Only Yes overwrites; No and Cancel both send the caller back to the file dialog.
  return Ui().MessageBox(text, MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Exclamation, 0}) == MsgAnswer::Yes;
}

}  // namespace

void frmKdp::SavePreviewBitmap() {
  FileDialogRequest request;
  request.title = "그림으로 저장하기";
  request.filter = "그림 Files (*.bmp)|*.bmp";
  request.initialFolder = DirectoryOf(PrintSettings.DataFilePath);
  request.initialName = "*.bmp";
  const bool second = frmeShow2->isVisible();
  std::string p, p2;
  // Loops until a usable name: cancel or an empty name ends it, FileStatus 1 asks to overwrite, 2
  // goes on, and any other status reopens the dialog.
  for (;;) {
    const std::optional<std::string> chosen = Ui().SaveFileDialog(request);
    if (!chosen || chosen->empty()) return;
    p = *chosen;
    const int status = FileStatus(p);
    if (status == 1) {
      if (!AskOverwrite(p)) continue;
    } else if (status != 2) {
      continue;
    }
    if (second) {
      // When the portrait second picture is shown, its file takes "(2)" before the extension and
      // is asked about too.
      p2 = StripExtension(p) + "(2)." + FileExtension(p);
      if (FileStatus(p2) == 1 && !AskOverwrite(p2)) continue;
    }
    break;
  }
  // A failed first save stops before the second.
  if (!SaveBitmap(pctShow1->Target().Image(), p)) {
    ShowMessage("그림을 저장할 수 없습니다: " + p, MsgIcon::Exclamation);
    return;
  }
  if (second) {
    if (!SaveBitmap(pctShow2->Target().Image(), p2)) {
      ShowMessage("그림을 저장할 수 없습니다: " + p2, MsgIcon::Exclamation);
      return;
    }
    SBarPanel->setText(Q("오른쪽 그림은 " + p2 + "으로 저장됩니다"));
  }
}

}  // namespace kadon::kdp
