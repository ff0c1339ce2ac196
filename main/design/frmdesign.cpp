// The member-design window: opening, leaving and the save questions, the
// frame of tabs and buttons, and the row commands over the page shown.
#include "main/design/frmdesign.h"
#include "main/model/datlines.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "main/design/designform.h"
#include "main/design/designhelp.h"
#include "main/design/designderive.h"
#include "main/editor/Clpboard.h"
#include "main/editor/tablerowlist.h"
#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/model/designdata.h"
#include "main/model/memberident.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "main/shell/fieldbehaviour.h"
#include "main/shell/keycodes.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {
using namespace designform;

namespace {

QPointer<frmDesign> theWindow;

// The controls that the Tab key visits under a container, in reading order:
// rows top to bottom, left to right within a row, a frame read as a whole
// where it stands, and the pages of a tab control one after the other. The
// widgets are placed in absolute positions, so the creation order is no guide.
void CollectReadingOrder(QWidget* container, std::vector<QWidget*>& out) {
  std::vector<QWidget*> children;
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !w->isWindow()) children.push_back(w);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](QWidget* a, QWidget* b) { return a->geometry().top() < b->geometry().top(); });
  // Boxes and combos of one row differ by a pixel or two; a row is a band.
  constexpr int kRowBand = 8;
  for (size_t first = 0; first < children.size();) {
    size_t end = first + 1;
    const int top = children[first]->geometry().top();
    while (end < children.size() && children[end]->geometry().top() - top < kRowBand) ++end;
    std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(first),
                     children.begin() + static_cast<std::ptrdiff_t>(end),
                     [](QWidget* a, QWidget* b) { return a->geometry().left() < b->geometry().left(); });
    first = end;
  }
  for (QWidget* w : children) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      out.push_back(tabs);
      for (int i = 0; i < tabs->count(); ++i) CollectReadingOrder(tabs->widget(i), out);
    } else if ((w->focusPolicy() & Qt::TabFocus) != 0) {
      out.push_back(w);
    } else {
      CollectReadingOrder(w, out);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading, opening and leaving

frmDesign* frmDesign::Instance() { return theWindow.data(); }

frmDesign* frmDesign::OpenFromMenu(QWidget* mainWindow) {
  if (theWindow && theWindow->isVisible()) {
    // Re-choosing the menu keeps what was entered since the opening.
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow.data();
  }
  if (!theWindow) theWindow = new frmDesign(mainWindow);  // the load places it
  theWindow->Rebuild();
  theWindow->show();
  return theWindow.data();
}

frmDesign::frmDesign(QWidget* mainWindow)
    : QWidget(nullptr), Fields(DesignHelpTable()), mainWindow_(mainWindow) {
  setObjectName("frmDesign");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
  setWindowTitle(QString::fromUtf8("Design 입력"));
  setFixedSize(Px(9465), Px(7530));
  BuildForm();
  DescribePages();
  ConnectHandlers();
  ConnectFieldBehaviour();
  // Placement at the load: centred on the main window's 12000 × 9000 twips.
  if (mainWindow_) {
    const QPoint corner = mainWindow_->pos();
    move(corner.x() + qRound((12000 - 9465) / 2.0 / 15.0), corner.y() + Px((9000 - 7530) / 2.0));
  }
}

frmDesign::~frmDesign() = default;

void frmDesign::closeEvent(QCloseEvent* event) {
  // The title bar's close writes nothing and unloads the window.
  event->accept();
}

void frmDesign::CloseWithoutSaving() { close(); }

void frmDesign::Rebuild() {
  openedFile_ = RecentFiles[1];
  kadon::DeleteDesignData();
  DeleteModelData();
  DeleteStepData();
  openedStamp_ = StampOf(openedFile_);
  ReadFromDat(openedFile_);
  IdentifyWallMembers();
  if (DesignSectionFlags.designBlock != 0) DSearchiType();
  AcceptModelDat();
  DefaultData();
  DesignAddCombo();
  FillLists();
  anchorPage->cmbDAncSoilNo->clear();
  tabFirst = true;
  tabDesign->setCurrentIndex(0);
  tabFirst = false;
  DSelectedView(wallPage->ViewDVwall);
  linesAtOpen_ = DatFileLines();
}

bool frmDesign::HasUnsavedEdits() const {
  return isVisible() && DatFileLines() != linesAtOpen_;
}

bool frmDesign::AskToLeave() {
  if (!isVisible()) return true;
  // A window that holds nothing of its own lets go without a word, and
  // writes nothing (not the design data it derived on opening).
  if (!HasUnsavedEdits()) {
    CloseWithoutSaving();
    return true;
  }
  // As at the program's end: "yes" writes and leaves, "no" leaves without
  // writing, "cancel" keeps the window and its entries.
  const MsgAnswer answer = Ui().MessageBox(
      "Design 입력 창이 열려 있습니다 (" + openedFile_ + ")." + CRLF +
          "저장하지 않은 수정이 있습니다. Design 데이터를 저장하고 창을 나가겠습니까 ?",
      MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Question, 0}, "KADON Program");
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) {
    CloseWithoutSaving();
    return true;
  }
  cmdDesignSave_Click(1);
  return !isVisible();
}

void frmDesign::cmdDesignSave_Click(int index) {
  if (index != 1) return;
  // A hidden window has let go of the file: its tables may be older than
  // the file now, and writing them would undo another page's save.
  if (!isVisible()) return;
  // The whole file is written from what the window read: a save of another
  // page since would be undone unless the user says so.
  if (!MayReplaceSince(openedFile_, openedStamp_)) return;
  Ui().SetWaitCursor(true);
  PrepareStrutsForSave();
  // A failed write has told its reason; the window stays so nothing is lost.
  // A segment of no family leaves the file's design block as it was: the
  // window then stays with its entries.
  const bool designWritten = FirstSegmentWithoutBlock() == 0;
  const bool written = DSaveToDat(openedFile_);
  // The window that stays now holds what it wrote: its next save is no
  // replacement of another page's.
  if (written) openedStamp_ = StampOf(openedFile_);
  if (written && designWritten) hide();
  Ui().SetWaitCursor(false);
}

void frmDesign::DSearchiType() { SearchDesignMembers(); }

void frmDesign::AcceptModelDat() { DeriveDesignFromModel(); }

void frmDesign::DefaultData() {
  kadon::DefaultData();
  for (int k = 1; k <= RecordCounts.cipOptions && k <= kWallOptionCapacity; ++k) {
    wallPage->txtDCIPshSpace->setText(Num(CipOption[static_cast<size_t>(k)].shearRebarSpacing));
  }
}

void frmDesign::FillLists() {
  for (const DesignPage& page : pages_) {
    SetColumns(page.list, page.columns);
    for (int i = 1; i <= *page.count && i <= page.capacity; ++i) AddRow(page.list, page.recordCells(i));
  }
}

// ---------------------------------------------------------------------------
// Member kinds and sizes

void frmDesign::SetEntry(QComboBox* combo, int entry) {
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(entry >= 0 && entry < combo->count() ? entry : -1);
}

void frmDesign::FillSizeCombo(QComboBox* sizes, int kindTable, int kind) {
  const QSignalBlocker block(sizes);
  sizes->clear();
  sizes->addItem(QString::fromUtf8(kUserDefined));
  if (const MemberLibraryKind* k = LibraryKind(kindTable, kind)) {
    for (int s = 1; s <= kMaxSizesPerKind && s <= k->SizeCount; ++s) {
      const std::string& name = k->Sizes[static_cast<size_t>(s)].SizeName;
      if (name.empty()) break;
      sizes->addItem(Q(name));
    }
  }
}

void frmDesign::DesignAddCombo() {
  comboReady = false;
  struct Pair {
    QComboBox* kinds;
    QComboBox* sizes;
    int table;
    int kindIndex;
    int sizeIndex;
  };
  const RecordCountTable& c = RecordCounts;
  const Pair pairs[] = {
      {wallPage->cmbDVwFrame, wallPage->cmbDVwSize, 0, c.designWalls > 0 ? DesignWallSegment[1].kindIndex : 0,
       c.designWalls > 0 ? DesignWallSegment[1].sizeIndex : 0},
      {strutPage->cmbDStrutFrame, strutPage->cmbDStrutSize, 1, c.designStruts > 0 ? DesignStrut[1].kindIndex : 0,
       c.designStruts > 0 ? DesignStrut[1].sizeIndex : 0},
      {walePage->cmbDWaleFrame, walePage->cmbDWaleSize, 2, c.designWales > 0 ? DesignWale[1].kindIndex : 0,
       c.designWales > 0 ? DesignWale[1].sizeIndex : 0},
      {anchorPage->cmbDAncFrame, anchorPage->cmbDAncSize, 3, c.designAnchors > 0 ? DesignAnchor[1].kindIndex : 0,
       c.designAnchors > 0 ? DesignAnchor[1].sizeIndex : 0}};
  for (const Pair& p : pairs) {
    {
      const QSignalBlocker block(p.kinds);
      p.kinds->clear();
      p.kinds->addItem(QString::fromUtf8(kUserDefined));
      for (int k = 1; k <= KindCount(p.table); ++k) {
        const std::string& name = LibraryKind(p.table, k)->KindName;
        if (name.empty()) break;
        p.kinds->addItem(Q(name));
      }
    }
    SetEntry(p.kinds, p.kindIndex);
    // The kind's Click runs here and does nothing: the combos are not armed.
    FillSizeCombo(p.sizes, p.table, p.kinds->currentIndex());
    SetEntry(p.sizes, p.sizeIndex);
  }
  wallPage->cmbDVwFrame_Click();
  strutPage->cmbDStrutFrame_Click();
  walePage->cmbDWaleFrame_Click();
  anchorPage->cmbDAncFrame_Click();
}

void frmDesign::MemberKindChosen(QComboBox* kinds, QComboBox* sizes, int kindTable,
                                 const char* defaults) {
  if (!comboReady) return;
  const int kind = kinds->currentIndex();
  if (kind <= 0) {
    sizes->setEnabled(false);
    return;
  }
  sizes->setEnabled(true);
  FillSizeCombo(sizes, kindTable, kind);
  SetEntry(sizes, 1);
  DefaultDataTxt(defaults);
}

// ---------------------------------------------------------------------------
// Pages and rows

const DesignPage& frmDesign::PageOfTab(int tab) const {
  return pages_[static_cast<size_t>(tab >= 0 && tab < 4 ? tab : 4)];
}

const DesignPage* frmDesign::PageOfList(const QTableWidget* list) const {
  const QString name = list->objectName().toUpper();
  for (const DesignPage& page : pages_) {
    if (page.list->objectName().toUpper() == name) return &page;
  }
  return nullptr;
}

int frmDesign::SelectedRow(QTableWidget* list) {
  if (list->rowCount() == 0) return 0;
  const QList<QTableWidgetItem*> selected = list->selectedItems();
  if (!selected.isEmpty()) return selected.first()->row() + 1;
  list->selectRow(0);
  return 1;
}

void frmDesign::tabDesign_Click() {
  if (tabFirst) return;
  QTableWidget* list = PageOfTab(tabDesign->currentIndex()).list;
  if (list->rowCount() > 0) list->selectRow(0);
  DSelectedView(list);
  list->setFocus();
  ResetEmptyTab();
}

void frmDesign::ResetEmptyTab() {
  const int tab = tabDesign->currentIndex();
  if (tab < 0 || tab > 4 || *PageOfTab(tab).count > 0) return;
  cmdDesignAdjust->setEnabled(false);
  cmdDesignInsert->setEnabled(true);
  cmdDesignDelete->setEnabled(false);
  for (QLineEdit* box : PageOfTab(tab).clearedWhenEmpty) box->clear();
}


void frmDesign::SetButtons(bool rowShown) {
  cmdDesignAdjust->setEnabled(rowShown);
  cmdDesignDelete->setEnabled(rowShown);
}

void frmDesign::DSelectedView(QTableWidget* lstview) {
  if (!lstview) return;
  const DesignPage* page = PageOfList(lstview);
  if (!page) return;
  comboReady = true;
  page->show();
}

// ---------------------------------------------------------------------------
// The form

void frmDesign::BuildForm() {
  QGroupBox* outer = Frame(this, "fraDesignOuter", "", 0, 0, 9435, 7470);
  tabDesign = new QTabWidget(outer);
  tabDesign->setObjectName("tabDesign");
  tabDesign->setGeometry(Tw(75, 180, 9255, 5790));
  const char* const captions[] = {"수직벽(1)", "스트러트(2)", "띠장(3)", "토류판(4)", "앵커(5)"};
  wallPage = new DesignWallPage(*this);
  strutPage = new DesignStrutPage(*this);
  walePage = new DesignWalePage(*this);
  timberPage = new DesignTimberPage(*this);
  anchorPage = new DesignAnchorPage(*this);
  QWidget* const pages[] = {wallPage, strutPage, walePage, timberPage, anchorPage};
  for (int i = 0; i < 5; ++i) {
    pages[i]->setObjectName(QString("tabDesignPage%1").arg(i));
    tabDesign->addTab(pages[i], QString::fromUtf8(captions[i]));
  }
  wallPage->Build();
  strutPage->Build();
  walePage->Build();
  timberPage->Build();
  anchorPage->Build();

  QGroupBox* bottom = Frame(outer, "fraDesignBottom", "", 75, 5970, 9255, 1470);
  auto button = [bottom](const char* name, const char* caption, double left, double width) {
    auto* b = new QPushButton(QString::fromUtf8(caption), bottom);
    b->setObjectName(name);
    b->setGeometry(Tw(left, 195, width, 345));
    return b;
  };
  cmdDesignAdjust = button("cmdDesignAdjust", "수정(&C)", 780, 1170);
  cmdDesignInsert = button("cmdDesignInsert", "삽입(&I)", 2205, 1170);
  cmdDesignDelete = button("cmdDesignDelete", "삭제(&D)", 3600, 1170);
  cmdDesignSave = button("cmdDesignSave_1", "나가기(&S)", 7440, 1365);
  // The caption stands upright beside the help box, a syllable a line: a
  // word-wrapped label keeps a Hangul word whole and showed only its first.
  lblHelp = new QLabel(QStringLiteral("도\n움\n말"), bottom);
  lblHelp->setObjectName("lblHelp");
  lblHelp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblHelp->setGeometry(Tw(465, 630, 285, 720));
  txtDesignHelp = new QPlainTextEdit(bottom);
  txtDesignHelp->setObjectName("txtDesignHelp");
  txtDesignHelp->setReadOnly(true);
  txtDesignHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetBase(txtDesignHelp, Qt::white);
  txtDesignHelp->setGeometry(Tw(780, 630, 8040, 720));

  mnuDPopup = new QMenu(QString::fromUtf8("팝업"), this);
  mnuDPopup->setObjectName("mnuDPopup");
  mnuDCopy = mnuDPopup->addAction(QString::fromUtf8("한줄복사"));
  mnuDCopy->setObjectName("mnuDCopy");
  mnuDCopy->setShortcut(QKeySequence("Ctrl+C"));
  mnuDDelete = mnuDPopup->addAction(QString::fromUtf8("한줄삭제"));
  mnuDDelete->setObjectName("mnuDDelete");
  mnuDDelete->setShortcut(QKeySequence("Ctrl+D"));

  std::vector<QWidget*> order;
  CollectReadingOrder(this, order);
  for (size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

void frmDesign::ConnectHandlers() {
  connect(cmdDesignSave, &QPushButton::clicked, this, [this] { cmdDesignSave_Click(1); });
  connect(tabDesign, &QTabWidget::currentChanged, this, &frmDesign::tabDesign_Click);
  connect(wallPage->cmbDVwFrame, &QComboBox::activated, wallPage, &DesignWallPage::cmbDVwFrame_Click);
  connect(strutPage->cmbDStrutFrame, &QComboBox::activated, strutPage, &DesignStrutPage::cmbDStrutFrame_Click);
  connect(walePage->cmbDWaleFrame, &QComboBox::activated, walePage, &DesignWalePage::cmbDWaleFrame_Click);
  connect(anchorPage->cmbDAncFrame, &QComboBox::activated, anchorPage, &DesignAnchorPage::cmbDAncFrame_Click);
  connect(wallPage->cmbDVwSize, &QComboBox::activated, wallPage, &DesignWallPage::cmbDVwSize_Click);
  connect(anchorPage->cmbDAncSoilNo, &QComboBox::activated, anchorPage, &DesignAnchorPage::cmbDAncSoilNo_Click);
  connect(wallPage->chk09, &QCheckBox::clicked, wallPage, &DesignWallPage::chk09_Click);
  connect(wallPage->optAllow, &QRadioButton::clicked, wallPage, &DesignWallPage::optAllow_Click);
  connect(wallPage->optStrength, &QRadioButton::clicked, wallPage, &DesignWallPage::optStrength_Click);
  connect(anchorPage->optDAncNoSf, &QRadioButton::clicked, anchorPage, &DesignAnchorPage::optDAncNoSf_Click);
  connect(anchorPage->optDAncSf, &QRadioButton::clicked, anchorPage, &DesignAnchorPage::optDAncSf_Click);
  // Typing changes every anchor at once; the program's own changes call
  // the handler where they set the box.
  connect(anchorPage->txtDAnctau, &QLineEdit::textEdited, anchorPage, &DesignAnchorPage::txtDAnctau_Change);
  connect(cmdDesignInsert, &QPushButton::clicked, this, &frmDesign::cmdDesignInsert_Click);
  connect(cmdDesignAdjust, &QPushButton::clicked, this, &frmDesign::cmdDesignAdjust_Click);
  connect(cmdDesignDelete, &QPushButton::clicked, this, &frmDesign::cmdDesignDelete_Click);
  connect(mnuDCopy, &QAction::triggered, this, &frmDesign::mnuDCopy_Click);
  connect(mnuDDelete, &QAction::triggered, this, &frmDesign::mnuDDelete_Click);
  for (QTableWidget* list : {wallPage->ViewDVwall, strutPage->ViewDStrut, walePage->ViewDWale, timberPage->ViewDTimber, anchorPage->ViewDAnchor}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  connect(wallPage->ViewDVwall, &QTableWidget::cellClicked, wallPage, &DesignWallPage::ViewDVwall_ItemClick);
  connect(strutPage->ViewDStrut, &QTableWidget::cellClicked, this, [this] { DSelectedView(strutPage->ViewDStrut); });
  connect(walePage->ViewDWale, &QTableWidget::cellClicked, this, [this] { DSelectedView(walePage->ViewDWale); });
  connect(timberPage->ViewDTimber, &QTableWidget::cellClicked, this,
          [this] { DSelectedView(timberPage->ViewDTimber); });
  connect(anchorPage->ViewDAnchor, &QTableWidget::cellClicked, this, [this] { DSelectedView(anchorPage->ViewDAnchor); });
}

// ---------------------------------------------------------------------------
// Row commands

void frmDesign::DescribePages() {
  pages_.assign(5, DesignPage{});
  wallPage->Describe(pages_[0]);
  strutPage->Describe(pages_[1]);
  walePage->Describe(pages_[2]);
  timberPage->Describe(pages_[3]);
  anchorPage->Describe(pages_[4]);
}

int frmDesign::CurrentRowNumber(QTableWidget* list) {
  const int row = SelectedRow(list);
  if (row == 0 || list == wallPage->ViewDVwall) return row;
  // The other pages take the number in the first column.
  const int shown = static_cast<int>(LeadingNumber(CellText(list, row, 0).toStdString()));
  return shown >= 1 && shown <= list->rowCount() ? shown : row;
}

void frmDesign::cmdDesignInsert_Click() {
  const int tab = tabDesign->currentIndex();
  if (tab < 0 || tab > 4) return;
  const DesignPage& page = PageOfTab(tab);
  QTableWidget* list = page.list;
  const int n = *page.count;
  int p = 0;
  if (n <= 0) {
    if (page.depthBox->text().isEmpty()) {
      Refuse(page.noDepth, "입력오류");
      return;
    }
    p = 1;
  } else {
    const float d = Read(page.depthBox);
    p = n + 1;
    for (int k = 1; k <= n; ++k) {
      if (d < page.orderingDepth(k)) {
        p = k;
        break;
      }
      if (d == page.orderingDepth(k)) {
        Refuse("삽입할 수 없습니다.", "입력오류");
        return;
      }
    }
  }
  if (n >= page.capacity) {
    Refuse(page.full, "오류");
    return;
  }
  const std::string family = page.families ? KindFamilyOf(S(wallPage->cmbDVwFrame->currentText().trimmed())) : "";
  const int16_t* familyCount = FamilyCount(family);
  if (familyCount && *familyCount >= kWallOptionCapacity) {
    Refuse(FamilyFull(family), "오류");
    return;
  }

  const int count = n + 1;
  *page.count = static_cast<int16_t>(count);
  page.open(p, count);
  // The list row goes at the record's place.
  list->insertRow(p - 1);
  if (page.families) wallPage->SetNeighbourDepths(list, p, count);
  page.setNumber(p, static_cast<int16_t>(p));
  page.store(p);
  const QStringList cells = page.newRowShowsRecord ? page.recordCells(p) : QStringList{""} + page.entryCells();
  if (page.families) wallPage->InsertFamilyRecord(family, p);
  for (int col = 0; col < cells.size(); ++col) list->setItem(p - 1, col, new QTableWidgetItem(cells[col]));
  // Plain numbers in the depth column and rows numbered from the top.
  for (int r = 0; r < list->rowCount(); ++r) {
    if (QTableWidgetItem* item = list->item(r, 1)) item->setText(DoubleText(item->text()));
    if (QTableWidgetItem* item = list->item(r, 0)) {
      item->setText(QString::number(r + 1));
    } else {
      list->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    }
  }
  list->clearSelection();
  list->selectRow(p - 1);
  DSelectedView(list);
  list->setFocus();
}

void frmDesign::cmdDesignAdjust_Click() {
  const DesignPage& page = PageOfTab(tabDesign->currentIndex());
  QTableWidget* list = page.list;
  if (list->rowCount() == 0) {
    Refuse("수정할 사항이 없습니다.", "수정오류");
    return;
  }
  const int r = CurrentRowNumber(list);
  const std::string family = page.families ? SegmentFamily(DesignWallSegment[static_cast<size_t>(r)]) : "";
  if (page.canStore && !page.canStore(r)) return;
  page.store(r);
  QStringList cells = page.entryCells();
  // A segment of no library kind keeps its size: the list shows it.
  if (page.families && Entry(wallPage->cmbDVwFrame) == 0 && cells.size() >= 4) {
    cells[3] = Q(DesignWallSegment[static_cast<size_t>(r)].sizeName);
  }
  for (int col = 0; col < cells.size(); ++col) {
    if (QTableWidgetItem* item = list->item(r - 1, col + 1)) {
      item->setText(cells[col]);
    } else {
      list->setItem(r - 1, col + 1, new QTableWidgetItem(cells[col]));
    }
  }
  list->viewport()->update();
  if (page.families) wallPage->FollowFamilyChange(r, family);
}

void frmDesign::cmdDesignDelete_Click() {
  const DesignPage& page = PageOfTab(tabDesign->currentIndex());
  QTableWidget* list = page.list;
  const int n = list->rowCount();
  if (n == 0) return;
  const int s = SelectedRow(list);
  const std::string family = page.families ? SegmentFamily(DesignWallSegment[static_cast<size_t>(s)]) : "";
  // Rows and records behind the deleted one move up.
  for (int k = s; k < n; ++k) {
    for (int col = 1; col < list->columnCount(); ++col) {
      if (QTableWidgetItem* item = list->item(k - 1, col)) item->setText(CellText(list, k + 1, col));
    }
  }
  page.close(s, n);
  const int removedFrom = page.families ? wallPage->RemoveFamilyRecord(family, s) : 0;
  --*page.count;
  list->removeRow(n - 1);
  list->clearSelection();
  if (s <= n - 1) {
    list->selectRow(s - 1);
  } else if (list->rowCount() > 0) {
    list->selectRow(s - 2);
  }
  // The old family's removed position belongs to the family of row s.
  deletedFamily_ = family;
  ClearRecordAfterLast(list, removedFrom);
  DSelectedView(list);
}

void frmDesign::ClearRecordAfterLast(QTableWidget* list, int optionIndex) {
  const DesignPage* page = PageOfList(list);
  const int m = list->rowCount() + 1;
  if (!page || m > page->capacity) return;
  page->clearAfterLast(m);
  if (page->families) wallPage->ClearFamilyRecord(deletedFamily_, optionIndex);
}

void frmDesign::mnuDDelete_Click() { cmdDesignDelete_Click(); }

void frmDesign::mnuDCopy_Click() {
  const DesignPage& page = PageOfTab(tabDesign->currentIndex());
  if (page.list->rowCount() == 0) return;
  const int16_t row = static_cast<int16_t>(SelectedRow(page.list));
  TableRowList rows(*page.list);
  page.copy(rows, row);
}

void frmDesign::ShortCut(QTableWidget* lstview, int KeyCode, int Shift) {
  if (!lstview || lstview->rowCount() == 0) return;
  if (KeyCode == kVkDelete) {
    cmdDesignDelete_Click();
  } else if (KeyCode == kVkC && Shift == kCtrlMask) {
    mnuDCopy_Click();
  } else if (KeyCode == kVkD && Shift == kCtrlMask) {
    mnuDDelete_Click();
  }
}

void frmDesign::DPopup(QTableWidget* lstview, int Button, const QPoint& globalPos) {
  if (!lstview || Button != 2 || lstview->rowCount() == 0) return;
  mnuDPopup->popup(globalPos);
}

bool frmDesign::eventFilter(QObject* watched, QEvent* event) {
  for (QRadioButton* option : {anchorPage->optDAncNoSf, anchorPage->optDAncSf, walePage->optDWaleFix, walePage->optDWaleHalfFix}) {
    if (watched != option) continue;
    // Written straight into the help box: the remembered text stays.
    if (event->type() == QEvent::FocusIn) {
      txtDesignHelp->setPlainText(OptionHelpText(option->objectName()));
    } else if (event->type() == QEvent::FocusOut) {
      txtDesignHelp->clear();
    }
    return false;
  }
  if (watched == cmdDesignAdjust && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on the modify button applies the row, as at the end of a chain.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdDesignAdjust->isEnabled()) {
      cmdDesignAdjust->click();
      return true;
    }
    return false;
  }
  for (QTableWidget* list : {wallPage->ViewDVwall, strutPage->ViewDStrut, walePage->ViewDWale, timberPage->ViewDTimber, anchorPage->ViewDAnchor}) {
    if (watched == list && event->type() == QEvent::KeyPress) {
      const KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
      const bool ours = IsRowListKey(key);
      ShortCut(list, key.KeyCode, key.Shift);
      list->viewport()->update();
      // The list's own Ctrl+C would copy a cell: the window's keys stop here.
      return ours;
    }
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      DPopup(list, MouseButtonCode(*me), me->globalPosition().toPoint());
      list->viewport()->update();
      return false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kadon
