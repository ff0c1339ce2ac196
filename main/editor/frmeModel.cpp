// The model page: building, opening, display of rows, member library
// choice, tab changes and the fields' behaviour. The row commands, storing
// and saving are in frmeModel_rows.cpp.
#include "main/editor/frmeModel.h"
#include "main/model/datlines.h"
#include "main/model/filestamp.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/genSub.h"
#include "common/numtext.h"
#include "main/editor/modelpages.h"
#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/model/memberident.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "main/shell/clsnavi.h"
#include "main/shell/fieldbehaviour.h"
#include "main/shell/fieldprocs.h"
#include "main/shell/keycodes.h"
#include "platform/qt/qtdrawtarget.h"
#include "platform/qt/qtext.h"

namespace kadon {
namespace {

// Every caption and library name goes through these two helpers, which read their argument as
// UTF-8, so the Korean text shows correctly in the widgets.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// The eight captions in widget order: index 0 is the project tab, index 1 the soil tab, and
// indices 2 to 7 are the row tabs whose tables become ViewDepth through ViewWall further down.
const char* const kTabCaptions[8] = {"프로젝트(1)", "지반물성치(2)", "토층깊이(3)", "수직벽(4)",
                                     "스트러트(5)", "앵커(6)",       "슬래브(7)",   "벽체(8)"};

// Combo index i stands for output value i: FillProjectTab selects index ProjectData.output for
// values 0 to 3.
const char* const kOutputItems[4] = {
    "0 : 각 단계별 토압, 변위, 전단력, 모멘트만 출력",
    "1 : 0항 + Model Data + 각 Step별 입력된 내용",
    "2 : 1항 + 주동 및 수동측 한계 토압과 실제토압 및 탄소성 상태 여부",
    "3 : 2항 + 탄소성 해석 반복과정"};

const QColor kIratColour(255, 192, 192);

// How many characters the output points to add may be typed in.
constexpr int kPointsPlusTyped = 80;

// The efficiency box's result: plain decimal text of at most 5 decimals,
// without trailing zeros.
QString PlainDecimal(double value) {
  // Formats with exactly five decimals, then trims. For 12.3, "12.30000" becomes "12.3"; for 5.0,
  // "5.00000" becomes "5." and then "5".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", value);
  std::string t = buf;
  if (t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  // A small negative value that rounds to zero, such as -0.000001, becomes "-0.00000", then "-0"
  // after trimming; this line turns it into "0".
  if (t == "-0") t = "0";
  return U(t);
}

}  // namespace

// The tabs are created empty first because each Build step fetches its page with
// SSTab1->widget(i). WireFieldBehaviour runs last because it chains boxes that the Build steps
// create. The page starts hidden until a file is opened.
frmeModel::frmeModel(FieldProcedures& fields, clsnavi& navi, QWidget* parent)
    : QWidget(parent), fields_(fields), navi_(navi) {
  setObjectName(QStringLiteral("frmeModel"));
  // By default a store writes the model through DSaveToDat to the given path.
  saveToDat_ = [](const std::string& path) { return DSaveToDat(path); };
  auto* layout = new QVBoxLayout(this);
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  for (const char* caption : kTabCaptions) {
    auto* page = new QWidget(SSTab1);
    SSTab1->addTab(page, U(caption));
  }
  layout->addWidget(SSTab1, 1);
  BuildProjectTab();
  BuildSoilTab();
  BuildRowTabs();
  BuildButtons();
  WireFieldBehaviour();
  // The index is ignored: SSTab1_Click reads the current tab itself.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { SSTab1_Click(); });
  // Esc presses the cancel button while the page is shown.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // With this context the shortcut fires only while focus is inside the page.
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, [this] { cmdModelCancel->click(); });
  // The shortcut is kept so that SetEscapeShortcutEnabled can turn it on and off later.
  escape_ = esc;
  hide();
}

void frmeModel::SetEscapeShortcutEnabled(bool enabled) {
  // Relies on the constructor having stored the QShortcut in escape_.
  static_cast<QShortcut*>(escape_)->setEnabled(enabled);
}

void frmeModel::UsePopupMenu(QMenu* menu) {
  // A null menu, or the menu already in use, leaves everything unchanged.
  if (menu == nullptr || menu == mnuMPopup) return;
  menu->setTitle(U("팝업"));
  // The items outlive the page's own menu.
  mnuMCopy->setParent(this);
  mnuMDelete->setParent(this);
  menu->addAction(mnuMCopy);
  menu->addAction(mnuMDelete);
  // From here on, mnuMPopup refers to the menu that was passed in.
  mnuMPopup->deleteLater();
  mnuMPopup = menu;
}

// frame_ is optional; when it is set, it is shown or hidden together with the page.
void frmeModel::ShowPage(bool shown) {
  if (frame_) frame_->setVisible(shown);
  setVisible(shown);
}

// Clearing openedFile_ makes HasUnsavedEdits false and makes CurrentFileChanged ignore later paths
// until another file is opened.
void frmeModel::CloseUnsaved() {
  ShowPage(false);
  openedFile_.clear();
}

frmeModel::~frmeModel() = default;

// An editable box with the rest background that FieldBehaviour uses for boxes that have no focus.
QLineEdit* frmeModel::MakeBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  FieldBehaviour::SetBackColour(box, FieldBehaviour::RestColour());
  return box;
}

// A read-only, disabled box that cannot take focus and is painted in the button colour; only the
// row and soil display code fills it.
QLineEdit* frmeModel::MakeNumberBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  box->setReadOnly(true);
  box->setEnabled(false);
  box->setFocusPolicy(Qt::NoFocus);
  FieldBehaviour::SetBackColour(box, box->palette().color(QPalette::Button));
  return box;
}

// Looks up a descendant line edit by object name and returns null when there is none.
QLineEdit* frmeModel::Box(const char* name) const {
  return findChild<QLineEdit*>(QLatin1String(name));
}

namespace {

// Label and box side by side in cell (row, col) of a grid of pairs.
void Place(QGridLayout* grid, int index, int perRow, const char* label, QWidget* control) {
  // Pairs fill a grid perRow wide, and each pair takes two columns. For example, with perRow 3,
  // index 4 gives row 1, the label in column 2 and the control in column 3.
  const int row = index / perRow;
  const int col = (index % perRow) * 2;
  // The label gets the control's parent, so it lives and dies with the page.
  auto* l = new QLabel(U(label), control->parentWidget());
  grid->addWidget(l, row, col);
  grid->addWidget(control, row, col + 1);
}

// A non-editable combo whose base and button colours are set to the boxes' rest colour.
QComboBox* MakeCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setEditable(false);
  QPalette p = combo->palette();
  p.setColor(QPalette::Base, FieldBehaviour::RestColour());
  p.setColor(QPalette::Button, FieldBehaviour::RestColour());
  combo->setPalette(p);
  return combo;
}

}  // namespace

void frmeModel::BuildProjectTab() {
  QWidget* page = SSTab1->widget(0);
  auto* grid = new QGridLayout(page);
  txtProj = MakeBox(page, "txtProj");
  txtDivision = MakeBox(page, "txtDivision");
  // Before any file is read, the division box shows 0.5 and accepts at most 20 characters.
  txtDivision->setMaxLength(20);
  txtDivision->setText(QStringLiteral("0.5"));
  grid->addWidget(new QLabel(U("Project명"), page), 0, 0);
  grid->addWidget(txtProj, 0, 1, 1, 3);
  grid->addWidget(new QLabel(U("분할간격"), page), 1, 0);
  grid->addWidget(txtDivision, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("(m)"), page), 1, 2);

  auto* solution = new QGroupBox(U("해석방법"), page);
  auto* solutionLayout = new QVBoxLayout(solution);
  // The button groups make each pair exclusive. The ids 0 and 1 match the indices FillProjectTab
  // uses for solution 1 and for noEcho -1.
  auto* solutionGroup = new QButtonGroup(solution);
  const char* solutionCaptions[2] = {"0 : 소성변위 불고려", "1 : 소성변위 고려"};
  for (int i = 0; i < 2; ++i) {
    optSolution[i] = new QRadioButton(U(solutionCaptions[i]), solution);
    optSolution[i]->setObjectName(QStringLiteral("optSolution_%1").arg(i));
    solutionGroup->addButton(optSolution[i], i);
    solutionLayout->addWidget(optSolution[i]);
  }
  auto* echo = new QGroupBox(U("입력데이터출력"), page);
  auto* echoLayout = new QVBoxLayout(echo);
  auto* echoGroup = new QButtonGroup(echo);
  const char* echoCaptions[2] = {"출력함", "출력안함 (NO-ECHO)"};
  for (int i = 0; i < 2; ++i) {
    optEcho[i] = new QRadioButton(U(echoCaptions[i]), echo);
    optEcho[i]->setObjectName(QStringLiteral("optEcho_%1").arg(i));
    echoGroup->addButton(optEcho[i], i);
    echoLayout->addWidget(optEcho[i]);
  }
  // These defaults hold until a file sets the choices.
  optSolution[0]->setChecked(true);
  optEcho[0]->setChecked(true);
  grid->addWidget(solution, 2, 0, 1, 2);
  grid->addWidget(echo, 2, 2, 1, 2);

  cmbOutput = MakeCombo(page, "cmbOutput");
  {
    // Signals are blocked while the items are added, and index -1 then leaves no choice shown
    // until FillProjectTab sets one.
    const QSignalBlocker block(cmbOutput);
    for (const char* item : kOutputItems) cmbOutput->addItem(U(item));
    cmbOutput->setCurrentIndex(-1);
  }
  grid->addWidget(new QLabel(U("출력내용선택"), page), 3, 0);
  grid->addWidget(cmbOutput, 3, 1, 1, 3);
  txtPointsPlus = MakeBox(page, "txtPointsPlus");
  // This limit only applies to typing: FillProjectTab raises it when the file's list is longer.
  txtPointsPlus->setMaxLength(kPointsPlusTyped);
  txtPointsPlus->setText(QStringLiteral("PLUS"));
  txtPointsMinus = MakeBox(page, "txtPointsMinus");
  txtPointsMinus->setText(QStringLiteral("MINUS"));
  grid->addWidget(new QLabel(U("출력점추가"), page), 4, 0);
  grid->addWidget(txtPointsPlus, 4, 1, 1, 3);
  grid->addWidget(new QLabel(U("출력점삭제"), page), 5, 0);
  grid->addWidget(txtPointsMinus, 5, 1, 1, 3);
  // The stretch row keeps the fields at the top of the page.
  grid->setRowStretch(6, 1);

  // The number box never takes focus, so the chain starts at the name box and follows the visual
  // order.
  QWidget::setTabOrder(txtProj, txtDivision);
  QWidget::setTabOrder(txtDivision, optSolution[0]);
  QWidget::setTabOrder(optSolution[0], optSolution[1]);
  QWidget::setTabOrder(optSolution[1], optEcho[0]);
  QWidget::setTabOrder(optEcho[0], optEcho[1]);
  QWidget::setTabOrder(optEcho[1], cmbOutput);
  QWidget::setTabOrder(cmbOutput, txtPointsPlus);
  QWidget::setTabOrder(txtPointsPlus, txtPointsMinus);
}

void frmeModel::BuildSoilTab() {
  QWidget* page = SSTab1->widget(1);
  auto* layout = new QVBoxLayout(page);
  // The headers and the list share one fixed font, so AlignSoilHeaders can measure caption
  // positions with the list's own metrics.
  QFont fixed(MappedFontFamily("굴림체"));
  fixed.setPointSizeF(9);
  lblSoilHeader1 = new QLabel(page);
  lblSoilHeader2 = new QLabel(page);
  lblSoilHeader1->setObjectName(QStringLiteral("lblSoilHeader1"));
  lblSoilHeader2->setObjectName(QStringLiteral("lblSoilHeader2"));
  lblSoilHeader1->setFont(fixed);
  lblSoilHeader2->setFont(fixed);
  layout->addWidget(lblSoilHeader1);
  layout->addWidget(lblSoilHeader2);
  lstSoil = new QListWidget(page);
  lstSoil->setObjectName(QStringLiteral("lstSoil"));
  // Each soil takes two list lines. Multi-selection lets lstSoil_Click select or deselect both
  // lines of the pair together.
  lstSoil->setSelectionMode(QAbstractItemView::MultiSelection);
  lstSoil->setFont(fixed);
  layout->addWidget(lstSoil, 1);
  // The captions start where the list draws its text: past its frame and
  // the item's text margin.
  const int indent = lstSoil->frameWidth() +
                     lstSoil->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstSoil) + 1;
  // The indent is the list's frame width, plus its focus-frame margin, plus one pixel.
  lblSoilHeader1->setContentsMargins(indent, 0, 0, 0);
  lblSoilHeader2->setContentsMargins(indent, 0, 0, 0);
  // At build time the list is empty, so the headers are laid out over the placeholder lines in
  // AlignSoilHeaders.
  AlignSoilHeaders();
  auto* grid = new QGridLayout();
  layout->addLayout(grid);
  txtSoilno = MakeNumberBox(page, "txtSoilno");
  txtSoilName = MakeBox(page, "txtSoilName");
  // The number and the name take indices 0 and 1 in a two-wide grid. The eight values follow from
  // index 2, two to a row.
  Place(grid, 0, 2, "번호", txtSoilno);
  Place(grid, 1, 2, "토질명칭", txtSoilName);
  // This order matches soilValues, the eight fields that SoilValuesLine writes, and the captions
  // in AlignSoilHeaders.
  const ModelBox values[8] = {{"txtGammat", "습윤단위\n중량(γt)"}, {"txtGammasub", "수중단위\n중량(γsub)"},
                              {"txtCtop", "상단의C"},               {"txtPhiTop", "상단의Φ"},
                              {"txtKsTop", "상단의ks"},             {"txtCbot", "하단의C"},
                              {"txtPhiBot", "하단의Φ"},             {"txtKsBot", "하단의ks"}};
  for (int i = 0; i < 8; ++i) {
    soilValues[i] = MakeBox(page, values[i].name);
    Place(grid, 2 + i, 2, values[i].label, soilValues[i]);
  }
  // Tab order runs from the name box through the eight values.
  QWidget* previous = txtSoilName;
  for (QLineEdit* box : soilValues) {
    QWidget::setTabOrder(previous, box);
    previous = box;
  }
  // A click shows the soil. A keyboard move shows it through currentRowChanged. During a mouse
  // press soilMouseDown_ holds that signal back, so a click shows the soil only once.
  connect(lstSoil, &QListWidget::itemClicked, this, [this] { lstSoil_Click(); });
  connect(lstSoil, &QListWidget::currentRowChanged, this, [this](int) {
    // A mouse press moves the current line before it toggles the line's
    // selection; its click, once released, shows the soil.
    if (!soilMouseDown_) lstSoil_Click();
  });
  // The viewport filter is what sets and clears soilMouseDown_.
  lstSoil->viewport()->installEventFilter(this);
}

// Each row tab gets its table, number box, value boxes and, for member tabs, the kind and size
// selectors, all taken from its ModelPage spec.
void frmeModel::BuildRowTabs() {
  for (int tab = kFirstRowTab; tab <= kLastRowTab; ++tab) {
    const ModelPage& spec = ModelPageOf(tab);
    QWidget* page = SSTab1->widget(tab);
    auto* layout = new QVBoxLayout(page);
    RowTab& rt = rowTabs_[tab];
    rt.list = new QTableWidget(page);
    rt.list->setObjectName(QLatin1String(spec.list));
    rt.list->setColumnCount(static_cast<int>(spec.columns.size()));
    QStringList headers;
    for (const ModelColumn& c : spec.columns) headers << U(c.header);
    rt.list->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < static_cast<int>(spec.columns.size()); ++c) {
      // Widths are stored in twips; at 15 twips per pixel, 1500 twips give 100 pixels.
      rt.list->setColumnWidth(c, qRound(spec.columns[c].twips / 15.0));
    }
    // Rows are selected whole, one at a time, and are never edited in place; changes go through
    // the boxes below. Sorting stays off here.
    rt.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    rt.list->setSelectionMode(QAbstractItemView::SingleSelection);
    rt.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rt.list->setShowGrid(true);
    rt.list->verticalHeader()->hide();
    rt.list->setSortingEnabled(false);
    // The descending direction is kept on the table as a property; FillListView sets it again on
    // every fill.
    rt.list->setProperty("sortDescending", spec.descending);
    layout->addWidget(rt.list, 1);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);
    rt.numberBox = MakeNumberBox(page, spec.number.name);
    int index = 0;
    Place(grid, index++, 3, spec.number.label, rt.numberBox);
    for (size_t i = 0; i < spec.values.size(); ++i) {
      QLineEdit* box = MakeBox(page, spec.values[i].name);
      rt.values.push_back(box);
      Place(grid, index++, 3, spec.values[i].label, box);
      // memberFamily 0, 1 or 2 picks the wall, strut or anchor selector names. The selectors are
      // placed right after the first value box.
      if (i == 0 && spec.memberFamily >= 0) {
        // The member selectors stand after the depth box.
        static const char* const kindNames[] = {"cmbVwallKinds", "cmbStKinds", "cmbAnchkinds"};
        static const char* const sizeNames[] = {"cmbVwallSize", "cmbStSize", "cmbAnchSize"};
        rt.kinds = MakeCombo(page, kindNames[spec.memberFamily]);
        rt.sizes = MakeCombo(page, sizeNames[spec.memberFamily]);
        Place(grid, index++, 3, "부재종류", rt.kinds);
        Place(grid, index++, 3, "부재규격", rt.sizes);
      }
    }
    // Only the wall tab has the efficiency box. It starts hidden and disabled until a wall row
    // needs it. The filter lets Return and Tab compute the inertia from it.
    if (tab == kVWallTab) {
      txtVwallIrat = new QLineEdit(page);
      txtVwallIrat->setObjectName(QStringLiteral("txtVwallIrat"));
      FieldBehaviour::SetBackColour(txtVwallIrat, kIratColour);
      lblVwallIrat = new QLabel(U("단면효율"), page);
      lblVwallIrat->setObjectName(QStringLiteral("lblVwallIrat"));
      // Placed in the next free cell, using the same arithmetic as Place.
      grid->addWidget(lblVwallIrat, index / 3, (index % 3) * 2);
      grid->addWidget(txtVwallIrat, index / 3, (index % 3) * 2 + 1);
      txtVwallIrat->hide();
      txtVwallIrat->setEnabled(false);
      lblVwallIrat->hide();
      txtVwallIrat->installEventFilter(this);
    }
    // Tab order: the depth box, the selectors, the other boxes in chain
    // order, on the wall tab the efficiency box last.
    std::vector<QWidget*> order;
    // Every row tab is expected to have at least one value box.
    order.push_back(rt.values[0]);
    if (rt.kinds != nullptr) {
      order.push_back(rt.kinds);
      order.push_back(rt.sizes);
    }
    for (size_t i = 1; i < rt.values.size(); ++i) order.push_back(rt.values[i]);
    if (tab == kVWallTab) order.push_back(txtVwallIrat);
    // Links each widget to the next one in the order list.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    QTableWidget* list = rt.list;
    // A mouse click shows the row through itemClicked. A current-cell change shows it only when
    // the table has focus and the row really changed, which covers keyboard moves without showing
    // the row twice.
    connect(list, &QTableWidget::itemClicked, this, [this, list] { ShowSelectedRow(list); });
    connect(list, &QTableWidget::currentCellChanged, this, [this, list](int row, int, int prev, int) {
      // A row chosen with the keyboard shows as a clicked one does.
      if (row != prev && list->hasFocus()) ShowSelectedRow(list);
    });
    // The table's filter handles the page's row keys; the viewport's filter opens the popup on
    // mouse release.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  // Tabs 2 to 7 hold depth, wall, strut, anchor, slab and wall rows; these names alias the tables
  // built above.
  ViewDepth = rowTabs_[2].list;
  ViewVwall = rowTabs_[3].list;
  ViewSt = rowTabs_[4].list;
  ViewAnch = rowTabs_[5].list;
  ViewSlab = rowTabs_[6].list;
  ViewWall = rowTabs_[7].list;
  cmbVwallKinds = rowTabs_[3].kinds;
  cmbVwallSize = rowTabs_[3].sizes;
  cmbStKinds = rowTabs_[4].kinds;
  cmbStSize = rowTabs_[4].sizes;
  cmbAnchkinds = rowTabs_[5].kinds;
  cmbAnchSize = rowTabs_[5].sizes;
  // Family i belongs to tab 3 + i; KindChosen and SizeChosen use the same mapping through
  // static_cast<int>(family).
  const Family families[3] = {Family::Wall, Family::Strut, Family::Anchor};
  for (int i = 0; i < 3; ++i) {
    const Family f = families[i];
    // activated fires only on a user's choice, so the programmatic index changes in
    // ShowSelectedRow do not reach these handlers.
    connect(rowTabs_[3 + i].kinds, &QComboBox::activated, this, [this, f](int) { KindChosen(f); });
    connect(rowTabs_[3 + i].sizes, &QComboBox::activated, this, [this, f](int) { SizeChosen(f); });
  }
}

void frmeModel::BuildButtons() {
  auto* row = new QHBoxLayout();
  // Relies on layout() being the QVBoxLayout the constructor created; the buttons go below the
  // tabs.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  auto make = [this, row](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(U(caption), this);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
  };
  make(cmdModelCopy, "cmdModelCopy", "수정(&C)");
  make(cmdModelAdd, "cmdModelAdd", "삽입(&I)");
  make(cmdModelDelete, "cmdModelDelete", "삭제(&D)");
  make(cmdModelSave, "cmdModelSave", "확인(&S)");
  make(cmdModelCancel, "cmdModelCancel", "취소(&Z)");
  connect(cmdModelCopy, &QPushButton::clicked, this, [this] { cmdModelCopy_Click(); });
  connect(cmdModelAdd, &QPushButton::clicked, this, [this] { cmdModelAdd_Click(); });
  connect(cmdModelDelete, &QPushButton::clicked, this, [this] { cmdModelDelete_Click(); });
  connect(cmdModelSave, &QPushButton::clicked, this, [this] { cmdModelSave_Click(); });
  connect(cmdModelCancel, &QPushButton::clicked, this, [this] { cmdModelCancel_Click(); });
  // Enter on the focused modify button presses it: the strut chain ends
  // there.
  cmdModelCopy->installEventFilter(this);

  // The help label and box are added under the buttons. WireFieldBehaviour registers the box as
  // the fields' help target.
  auto* helpLabel = new QLabel(U("도움말"), this);
  static_cast<QVBoxLayout*>(layout())->addWidget(helpLabel);
  txtModelHelp = new QPlainTextEdit(this);
  txtModelHelp->setObjectName(QStringLiteral("txtModelHelp"));
  txtModelHelp->setReadOnly(true);
  txtModelHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont helpFont(MappedFontFamily("굴림"));
  helpFont.setPointSizeF(9.75);
  txtModelHelp->setFont(helpFont);
  QPalette p = txtModelHelp->palette();
  p.setColor(QPalette::Base, Qt::white);
  txtModelHelp->setPalette(p);
  // The height is capped so the help box does not take space from the tabs.
  txtModelHelp->setMaximumHeight(80);
  static_cast<QVBoxLayout*>(layout())->addWidget(txtModelHelp);

  // The page's own popup menu, which UsePopupMenu may replace with a shared one.
  mnuMPopup = new QMenu(U("팝업"), this);
  mnuMPopup->setObjectName(QStringLiteral("mnuMPopup"));
  mnuMCopy = mnuMPopup->addAction(U("한줄복사  (Ctrl+C)"));
  mnuMCopy->setObjectName(QStringLiteral("mnuMCopy"));
  mnuMDelete = mnuMPopup->addAction(U("한줄삭제  (Ctrl+D)"));
  mnuMDelete->setObjectName(QStringLiteral("mnuMDelete"));
  connect(mnuMCopy, &QAction::triggered, this, [this] { mnuMCopy_Click(); });
  connect(mnuMDelete, &QAction::triggered, this, [this] { mnuMDelete_Click(); });
}

void frmeModel::WireFieldBehaviour() {
  // The help box is handed over before the FieldBehaviour object is created from the same field
  // procedures.
  fields_.SetHelpBox(txtModelHelp);
  behaviour_ = std::make_unique<FieldBehaviour>(fields_, navi_, this);
  // Each chain in order; the first box is its own previous, the last its
  // own next, except the strut chain, which ends at the modify button.
  auto chain = [this](const std::vector<QLineEdit*>& boxes, QWidget* end,
                      std::function<void()> firstHook) {
    // For boxes a, b, c with no end widget: a's previous is a and its next is b; b links a and c;
    // c's previous is b and its next is c. An end widget replaces c's next, and only the first box
    // receives firstHook.
    for (size_t i = 0; i < boxes.size(); ++i) {
      QWidget* prev = i == 0 ? boxes[i] : boxes[i - 1];
      QWidget* next = i + 1 < boxes.size() ? boxes[i + 1] : (end != nullptr ? end : boxes[i]);
      behaviour_->AddTextBox(boxes[i], prev, next, i == 0 ? firstHook : std::function<void()>());
    }
  };
  // The project chain has no hook.
  chain({txtProj, txtDivision, txtPointsPlus, txtPointsMinus}, nullptr, {});
  std::vector<QLineEdit*> soil = {txtSoilName};
  soil.insert(soil.end(), soilValues.begin(), soilValues.end());
  chain(soil, nullptr, {});
  // On each row tab, entering the first box hides the number box. The chain ends at the modify
  // button where the spec says so.
  for (int tab = kFirstRowTab; tab <= kLastRowTab; ++tab) {
    QLineEdit* number = rowTabs_[tab].numberBox;
    chain(rowTabs_[tab].values, ModelPageOf(tab).chainEndsAtModify ? cmdModelCopy : nullptr,
          [number] { number->hide(); });
  }
  // These widgets only show help; they take part in no box chain.
  behaviour_->AddHelpOnly(SSTab1, SSTab1->tabBar());
  behaviour_->AddHelpOnly(cmbOutput);
  behaviour_->AddHelpOnly(lstSoil);
  for (int tab = kFirstRowTab; tab <= kLastRowTab; ++tab) {
    behaviour_->AddHelpOnly(rowTabs_[tab].list);
    if (rowTabs_[tab].kinds != nullptr) {
      behaviour_->AddHelpOnly(rowTabs_[tab].kinds);
      behaviour_->AddHelpOnly(rowTabs_[tab].sizes);
    }
  }
  behaviour_->AddHelpBox(txtModelHelp);
}

// The checks run in order, and only the first matching watched object is handled. Returning true
// consumes the event.
bool frmeModel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Return computes the inertia and then goes on to the box. Tab computes it and is consumed, so
  // focus stays put.
  if (watched == txtVwallIrat && type == QEvent::KeyPress) {
    const KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
    if (key.KeyCode == kVkReturn || key.KeyCode == kVkTab) {
      ComputeEfficiencyInertia();
      // Tab stays in the box: the efficiency is applied, not left.
      return key.KeyCode == kVkTab;
    }
    return false;
  }
  // Return on the focused modify button clicks it and is consumed. Other keys go through.
  if (watched == cmdModelCopy && type == QEvent::KeyPress) {
    const KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
    if (key.KeyCode == kVkReturn) {
      cmdModelCopy->click();
      return true;
    }
    return false;
  }
  // This branch only records whether a mouse button is down over the soil list; it never consumes
  // the event.
  if (lstSoil != nullptr && watched == lstSoil->viewport()) {
    if (type == QEvent::MouseButtonPress) soilMouseDown_ = true;
    if (type == QEvent::MouseButtonRelease) soilMouseDown_ = false;
    return false;
  }
  // A key on a row table goes to ShortCut for every key, but only the keys IsRowListKey recognises
  // are consumed. Others, such as the arrows, still move the selection.
  for (int tab = kFirstRowTab; tab <= kLastRowTab; ++tab) {
    QTableWidget* list = rowTabs_[tab].list;
    if (watched == list && type == QEvent::KeyPress) {
      const KeyInput key = TranslateKey(*static_cast<QKeyEvent*>(event));
      const bool ours = IsRowListKey(key);
      ShortCut(list, key.KeyCode, key.Shift);
      list->viewport()->update();
      // The list's own Ctrl+C would copy the cell: the page's keys are
      // consumed.
      return ours;
    }
    // Each mouse release over the table is passed to DPopup with its button code and screen
    // position. The release itself is not consumed.
    if (watched == list->viewport() && type == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      DPopup(list, MouseButtonCode(*me), me->globalPosition().toPoint());
      list->viewport()->update();
      return false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ----------------------------------------------------------------- opening

void frmeModel::mnuModel_Click() {
  // Old model and step data are cleared before the file is read.
  DeleteModelData();
  DeleteStepData();
  // The file opened is RecentFiles[1]. Its stamp and name are kept for later comparison.
  openedFile_ = RecentFiles[1];
  openedStamp_ = StampOf(openedFile_);
  ReadFromDat(openedFile_);
  IdentifyWallMembers();
  // Wall members are identified first, then the wall efficiency is applied, and the kind combos
  // are filled before any row is shown.
  ApplyWallEfficiency();
  FillKindCombos();
  if (hideOtherPages_) hideOtherPages_();
  ShowPage(false);
  FillProjectTab();
  FillSoilList();
  FillListViews();
  // The page is hidden while the tabs are filled and shown only once everything holds the new
  // file's data.
  ShowPage(true);
  // A real change of tab runs the tab change; the buttons set after it
  // make the result the same either way.
  SSTab1->setCurrentIndex(0);
  // These settings equal what SSTab1_Click gives for tab 0, so the result is the same whether or
  // not the index actually changed.
  cmdModelCopy->setEnabled(true);
  cmdModelAdd->setEnabled(false);
  cmdModelDelete->setEnabled(false);
  // The snapshot is taken after everything has been read and shown; HasUnsavedEdits compares
  // against it.
  linesAtOpen_ = DatFileLines();
}

// True only when a file is open, the page is visible and the model's DAT lines differ from the
// snapshot taken at opening. After a cancel, the hidden page reports none.
bool frmeModel::HasUnsavedEdits() const {
  return !openedFile_.empty() && isVisible() && DatFileLines() != linesAtOpen_;
}

// Nothing happens when no file is open or the same file is reported. Any other path closes the
// page without saving.
void frmeModel::CurrentFileChanged(const std::string& path) {
  if (openedFile_.empty() || path == openedFile_) return;
  CloseUnsaved();
}

void frmeModel::FillProjectTab() {
  txtProj->setText(U(ProjectData.name));
  txtDivision->setText(CellText(ProjectData.division));
  // Solution 1 picks the second button and anything else the first. noEcho -1 picks the second
  // echo button.
  optSolution[ProjectData.solution == 1 ? 1 : 0]->setChecked(true);
  optEcho[ProjectData.noEcho == -1 ? 1 : 0]->setChecked(true);
  const QSignalBlocker block(cmbOutput);
  // A negative output shows no choice. A value above 3 shows item 0. For example, output 5 selects
  // the first item.
  if (ProjectData.output < 0) cmbOutput->setCurrentIndex(-1);
  else if (ProjectData.output > 3) cmbOutput->setCurrentIndex(0);
  else cmbOutput->setCurrentIndex(ProjectData.output);
  // The box's limit is for typing: a list the file holds is shown whole,
  // however long, since a 수정 stores back what the box shows.
  const QString plus = U("PLUS  " + ProjectData.pointsPlus);
  // For a 100-character list, the text is 106 characters, so the limit becomes 106. The default
  // limit of 80 still applies to shorter lists.
  txtPointsPlus->setMaxLength(std::max(kPointsPlusTyped, static_cast<int>(plus.size())));
  txtPointsPlus->setText(plus);
  txtPointsMinus->setText(U("MINUS  " + ProjectData.pointsMinus));
}

void frmeModel::FillSoilList() {
  const QSignalBlocker block(lstSoil);
  lstSoil->clear();
  const int count = std::min<int>(RecordCounts.soils, kSoilCapacity);
  for (int k = 1; k <= count; ++k) {
    const SoilRecord& s = SoilData[k];
    std::string name = s.name;
    const size_t first = name.find_first_not_of(' ');
    // The name is trimmed at both ends; a name made only of blanks becomes empty.
    name = first == std::string::npos ? std::string() : name.substr(first);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The first line is the number, right-aligned in 2 characters, then 8 blanks, then the name.
    // AlignSoilHeaders places the name caption at index 10 to match.
    auto* nameLine = new QListWidgetItem(U(FmtN(static_cast<int>(s.number), 2, 0) + Spaces(8) + name));
    // The soil's number is also kept as item data under kSoilNumberRole.
    nameLine->setData(kSoilNumberRole, static_cast<int>(s.number));
    lstSoil->addItem(nameLine);
    auto* values = new QListWidgetItem(U(SoilValuesLine({s.unitWeight, s.submergedWeight, s.cohesionTop,
                                                         s.frictionTop, s.subgradeTop, s.cohesionBottom,
                                                         s.frictionBottom, s.subgradeBottom})));
    // The ninth value of a row in the layer form travels with its line,
    // through a modify of the eight and a delete of another soil alike.
    if (s.ninthValue) values->setData(kNinthValueRole, *s.ninthValue);
    lstSoil->addItem(values);
  }
  AlignSoilHeaders();
}

namespace {

// The caption line whose captions start at the pixel where characters
// `at[i].first` of `line` start, drawn in the same font; a caption that
// cannot reach its place follows the previous one after a blank.
QString CaptionsOver(const QFontMetrics& fm, const QString& line,
                     const std::vector<std::pair<int, const char*>>& at) {
  // For each caption, blanks are added until the text's pixel width reaches the width of line's
  // first index characters. For index 10, the caption starts where the eleventh character of the
  // line is drawn.
  QString out;
  for (const auto& [index, caption] : at) {
    const int target = fm.horizontalAdvance(line.left(index));
    while (fm.horizontalAdvance(out) < target) out += u' ';
    // When the previous caption already runs past the target, one blank still separates them.
    if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
    out += QString::fromUtf8(caption);
  }
  return out;
}

// Where each value of a soil's second line starts.
std::vector<int> FieldStarts(const QString& line) {
  // A start is any non-blank character at index 0 or after a blank. For example, "  12  3.5" gives
  // starts 2 and 6.
  std::vector<int> starts;
  for (int i = 0; i < line.size(); ++i) {
    if (line[i] != u' ' && (i == 0 || line[i - 1] == u' ')) starts.push_back(i);
  }
  return starts;
}

}  // namespace

// The header captions are positioned from the list's first two lines, measured in the list's font.
void frmeModel::AlignSoilHeaders() {
  // The list puts eight blanks between values of any length: the captions
  // follow the first soil's lines (an all-zero soil's while there is none).
  QString first = QString(2, u' ') + QString(8, u' ');
  // With no soil listed, the placeholders are 10 blanks and eight zeros: 6 blanks and "0", then 8
  // blanks before each further "0". The zeros start at indices 6, 15, 24 and so on, 9 apart.
  QString second = U(Spaces(6) + "0");
  for (int i = 1; i < 8; ++i) second += U(Spaces(8) + "0");
  // Only a full soil pair replaces the placeholders; the first soil's lines are used.
  if (lstSoil->count() >= 2) {
    first = lstSoil->item(0)->text();
    second = lstSoil->item(1)->text();
  }
  const QFontMetrics fm(lstSoil->font());
  // Index 10 is where FillSoilList starts the name: the 2-character number plus 8 blanks.
  lblSoilHeader1->setText(CaptionsOver(fm, first, {{0, "번호"}, {10, "토질명칭"}}));
  static const char* const kCaptions[8] = {"γt",      "γsub",    "상단의C", "상단의Φ",
                                           "상단의ks", "하단의C", "하단의Φ", "하단의ks"};
  const std::vector<int> starts = FieldStarts(second);
  std::vector<std::pair<int, const char*>> at;
  for (size_t i = 0; i < 8; ++i) {
    // Captions for missing values go at the end of the line, and CaptionsOver sets each one a
    // blank after the previous caption.
    at.emplace_back(i < starts.size() ? starts[i] : static_cast<int>(second.size()), kCaptions[i]);
  }
  lblSoilHeader2->setText(CaptionsOver(fm, second, at));
}

void frmeModel::FillListViews() {
  for (int tab = kFirstRowTab; tab <= kLastRowTab; ++tab) FillListView(tab);
}

// Rebuilds one tab's table from its model records.
void frmeModel::FillListView(int tab) {
  const ModelPage& page = ModelPageOf(tab);
  QTableWidget* list = rowTabs_[tab].list;
  // Signals stay blocked while the table is cleared and refilled, so no row display runs halfway
  // through.
  const QSignalBlocker block(list);
  list->clearContents();
  list->setRowCount(0);
  list->setSortingEnabled(false);
  list->setProperty("sortDescending", page.descending);
  std::vector<std::vector<QString>> rows;
  // Records 1 to min(count, capacity) are shown; record k becomes table row k-1, with the cells
  // the spec's cells function gives.
  for (int k = 1; k <= std::min<int>(CountOf(page), page.capacity); ++k) rows.push_back(page.cells(k));
  list->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      list->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
  }
}

// ------------------------------------------------------- member library

void frmeModel::FillKindCombos() {
  // The handlers stay idle while the combos are refilled. ShowSelectedRow turns them on again when
  // a member tab's row is shown.
  MemberCombosActive = false;
  struct Pair {
    QComboBox* combo;
    const MemberLibraryKind* kinds;
    int capacity;
  };
  const Pair pairs[3] = {{cmbVwallKinds, MemberLibrary.WallKinds.data(), kMaxWallKinds},
                         {cmbStKinds, MemberLibrary.StrutKinds.data(), kMaxStrutKinds},
                         {cmbAnchkinds, MemberLibrary.AnchorKinds.data(), kMaxAnchorKinds}};
  // Item 0 is the user choice, so combo index k is library kind k. Filling stops at the capacity
  // or at the first kind with an empty name.
  for (const Pair& p : pairs) {
    const QSignalBlocker block(p.combo);
    p.combo->clear();
    p.combo->addItem(U("사용자"));
    for (int k = 1; k <= p.capacity && !p.kinds[k].KindName.empty(); ++k) {
      p.combo->addItem(U(p.kinds[k].KindName));
    }
    // With no current item, no kind is shown until a row is displayed.
    p.combo->setCurrentIndex(-1);
  }
}

namespace {

// Family 0 gives the wall kinds and 1 the strut kinds. Any other value gives the anchor kinds.
// capacity is set to the matching maximum.
const MemberLibraryKind* KindsOf(int family, int& capacity) {
  switch (family) {
    case 0: capacity = kMaxWallKinds; return MemberLibrary.WallKinds.data();
    case 1: capacity = kMaxStrutKinds; return MemberLibrary.StrutKinds.data();
    default: capacity = kMaxAnchorKinds; return MemberLibrary.AnchorKinds.data();
  }
}

}  // namespace

// Shows or hides the efficiency box and its label together; the box is enabled only while it is
// shown.
void frmeModel::SetEfficiencyBoxShown(bool shown) {
  txtVwallIrat->setVisible(shown);
  txtVwallIrat->setEnabled(shown);
  lblVwallIrat->setVisible(shown);
}

void frmeModel::KindChosen(Family family) {
  // While the combos are inactive, a choice changes nothing.
  if (!MemberCombosActive) return;
  const int f = static_cast<int>(family);
  RowTab& rt = rowTabs_[3 + f];
  const int k = rt.kinds->currentIndex();
  // Index 0, the user choice, or no choice, empties and disables the size combo and leaves the
  // value boxes as they are.
  if (k <= 0) {
    const QSignalBlocker block(rt.sizes);
    rt.sizes->clear();
    rt.sizes->setEnabled(false);
    return;
  }
  rt.sizes->setEnabled(true);
  // Choosing a wall kind shows the efficiency box only at combo index 10.
  if (family == Family::Wall) SetEfficiencyBoxShown(k == 10);
  int capacity = 0;
  const MemberLibraryKind* kinds = KindsOf(f, capacity);
  {
    const QSignalBlocker block(rt.sizes);
    rt.sizes->clear();
    // A kind past the capacity leaves the size combo empty, and then no size values are applied.
    if (k <= capacity) {
      const MemberLibraryKind& kind = kinds[k];
      for (int s = 1; s <= std::min<int>(kind.SizeCount, kMaxSizesPerKind); ++s) {
        rt.sizes->addItem(U(kind.Sizes[s].SizeName));
      }
    }
    rt.sizes->setCurrentIndex(rt.sizes->count() > 0 ? 0 : -1);
  }
  // Applies the first size's values straight away.
  if (rt.sizes->count() > 0) SizeChosen(family);
}

void frmeModel::SizeChosen(Family family) {
  if (!MemberCombosActive) return;
  const int f = static_cast<int>(family);
  RowTab& rt = rowTabs_[3 + f];
  const int k = rt.kinds->currentIndex();
  // Combo index 0 is library size 1.
  const int s = rt.sizes->currentIndex() + 1;
  int capacity = 0;
  const MemberLibraryKind* kinds = KindsOf(f, capacity);
  float area = 0;
  float inertia = 0;
  // Out-of-range indices give area and inertia 0.
  if (k >= 1 && k <= capacity && s >= 1 && s <= kMaxSizesPerKind) {
    area = kinds[k].Sizes[s].Properties[kPropArea];
    inertia = kinds[k].Sizes[s].Properties[kPropInertia];
  }
  // Overwrites the area box. On the wall tab the inertia box is overwritten too, and the
  // efficiency box is cleared, since the inertia no longer comes from it.
  rt.values[1]->setText(CellText(area));  // the area box
  if (family == Family::Wall) {
    rt.values[2]->setText(CellText(inertia));  // txtI
    txtVwallIrat->clear();
  }
}

// Builds the wall inertia from the efficiency box and the library inertia of the selected row's
// stored kind and size, not of the combos.
void frmeModel::ComputeEfficiencyInertia() {
  // Nothing happens when no wall row is selected or the row is past the capacity.
  const int r = SelectedRow(ViewVwall);
  if (r < 1 || r > kVWallCapacity) return;
  const VWallRecord& row = VWallData[r];
  // Only the number at the start of the box's text counts.
  const double e = LeadingNumber(S(txtVwallIrat->text()));
  const double inertia = LibraryWallInertia(row.kindIndex, row.sizeIndex);
  // The efficiency is a percentage. For e = 80 and a library inertia of 12345.6, v = 9876.48.
  const double v = e * inertia / 100;
  // Rounds half up to 5 decimals. For example, 1.234567 becomes 1.23457; PlainDecimal then drops
  // trailing zeros.
  const double t = std::floor(100000 * v + 0.5) / 100000;
  rowTabs_[3].values[2]->setText(PlainDecimal(t));
}

// ------------------------------------------------------------ row display

int frmeModel::SelectedRow(QTableWidget* list) {
  const QList<QTableWidgetSelectionRange> ranges = list->selectedRanges();
  if (ranges.isEmpty()) return 0;
  return ranges.first().topRow() + 1;
}

void frmeModel::ShowSelectedRow(QTableWidget* list) {
  if (list == nullptr) return;
  // The tab is found by matching the table's object name against each spec's list name, ignoring
  // case. An unknown table is ignored.
  const QString name = list->objectName().toUpper();
  int tab = 0;
  for (int t = kFirstRowTab; t <= kLastRowTab; ++t) {
    if (name == QString::fromLatin1(ModelPageOf(t).list).toUpper()) tab = t;
  }
  if (tab == 0) return;
  const ModelPage& page = ModelPageOf(tab);
  RowTab& rt = rowTabs_[tab];
  const bool hasRows = list->rowCount() > 0;
  const int r = SelectedRow(list);
  // Showing a member row turns the combo handlers on for the rest of the session, until the next
  // FillKindCombos.
  if (page.memberFamily >= 0) MemberCombosActive = true;
  // An empty table clears the number and value boxes; on the wall tab it also clears and hides the
  // efficiency box.
  if (!hasRows) {
    rt.numberBox->clear();
    for (QLineEdit* box : rt.values) box->clear();
    if (tab == kVWallTab) {
      txtVwallIrat->clear();
      SetEfficiencyBoxShown(false);
    }
    return;
  }
  // Rows but none selected: nothing to show.
  if (r == 0) return;
  // Column 0 is the number, and value box i takes column i+1. A missing cell reads as empty.
  auto cell = [list, r](int c) {
    const QTableWidgetItem* item = list->item(r - 1, c);
    return item != nullptr ? item->text() : QString();
  };
  rt.numberBox->setText(cell(0));
  rt.numberBox->show();
  for (size_t i = 0; i < rt.values.size(); ++i) {
    // The inertia box is filled after the selectors, because SizeChosen would overwrite it.
    if (tab == kVWallTab && i == 2) continue;  // txtI comes after the selectors
    rt.values[i]->setText(cell(static_cast<int>(i) + 1));
  }
  // The row's kind and size come from the model record. Rows past the capacity get a default
  // choice.
  if (page.memberFamily >= 0) {
    const MemberChoice member = r <= page.capacity ? page.member(r) : MemberChoice{};
    const int16_t kind = member.kind;
    const int16_t size = member.size;
    const auto family = static_cast<Family>(page.memberFamily);
    {
      const QSignalBlocker block(rt.kinds);
      // A kind index beyond the combo's items shows no choice, and KindChosen then leaves the
      // sizes empty.
      rt.kinds->setCurrentIndex(kind < rt.kinds->count() ? kind : -1);
    }
    // Fills the size combo for the kind; for a library kind it also applies the first size.
    KindChosen(family);
    {
      const QSignalBlocker block(rt.sizes);
      // A stored size of 0, or one beyond the list, shows no size, so the area from the table
      // stays in the box.
      rt.sizes->setCurrentIndex(size - 1 < rt.sizes->count() ? size - 1 : -1);
    }
    // Only a library size puts its values into the boxes: a user-defined
    // row keeps its own area.
    if (rt.sizes->currentIndex() >= 0) SizeChosen(family);
  }
  // The table's inertia, from column 3, replaces whatever SizeChosen put in the box.
  if (tab == kVWallTab) {
    rt.values[2]->setText(cell(3));
    // On this tab, a kind whose text starts with "DW" shows the efficiency box with the row's
    // stored efficiency, overriding the choice KindChosen made.
    if (rt.kinds->currentText().startsWith(QLatin1String("DW"))) {
      SetEfficiencyBoxShown(true);
      txtVwallIrat->setText(CellText(VWallData[r].efficiency));
      return;
    }
    // Any other kind hides the box.
    SetEfficiencyBoxShown(false);
  }
}

void frmeModel::SelectSoilPair(int first, bool selected) {
  const QSignalBlocker block(lstSoil);
  for (int i = 0; i < lstSoil->count(); ++i) {
    const bool inPair = i == first || i == first + 1;
    lstSoil->item(i)->setSelected(inPair ? selected : false);
  }
}

void frmeModel::lstSoil_Click() {
  const int i = lstSoil->currentRow();
  if (i < 0 || i >= lstSoil->count()) return;
  const int first = (i % 2 == 1) ? i - 1 : i;
  // MultiSelection has already toggled the clicked line; the whole pair follows that state.
  const bool clickedSelected = lstSoil->item(i)->isSelected();
  const std::string soil = S(lstSoil->item(first)->text());
  txtSoilno->setText(CellText(Fields(soil, 1).Single(1)));
  txtSoilName->setText(U(SoilNameOfLine(soil, 1)));
  // The values line is split into 9 fields, and the first 8 are shown. A missing values line
  // leaves the boxes blank.
  const Fields values(first + 1 < lstSoil->count() ? S(lstSoil->item(first + 1)->text()) : std::string(), 9);
  for (int v = 0; v < 8; ++v) soilValues[v]->setText(CellText(values.Single(v + 1)));
  SelectSoilPair(first, clickedSelected);
  lstSoil->viewport()->update();
  // Focus goes to the name box, since the number box cannot take focus.
  txtSoilName->setFocus(Qt::OtherFocusReason);
  txtSoilno->show();
}

int frmeModel::CurrentTab() const { return SSTab1->currentIndex(); }

// Sets the buttons for the current tab. On an empty tab it also clears the boxes.
void frmeModel::ResetEmptyTab() {
  const int tab = CurrentTab();
  // On the project tab only the modify button is usable.
  if (tab == 0) {
    cmdModelCopy->setEnabled(true);
    cmdModelAdd->setEnabled(false);
    cmdModelDelete->setEnabled(false);
    return;
  }
  // Tabs outside 1 to 7 keep the buttons as they are.
  if (tab < 1 || tab > 7) return;
  // With records, modify, insert and delete are all enabled.
  if (CountOfTab(tab) > 0) {
    cmdModelCopy->setEnabled(true);
    cmdModelAdd->setEnabled(true);
    cmdModelDelete->setEnabled(true);
    return;
  }
  // With no record, only insert stays enabled, and the tab's boxes are emptied.
  cmdModelCopy->setEnabled(false);
  cmdModelDelete->setEnabled(false);
  cmdModelAdd->setEnabled(true);
  if (tab == 1) {
    txtSoilName->clear();
    for (QLineEdit* box : soilValues) box->clear();
    return;
  }
  rowTabs_[tab].numberBox->clear();
  for (QLineEdit* box : rowTabs_[tab].values) box->clear();
}

// Returns the count itself as a reference, so callers can change it. Tab 0 or below falls back to
// the last row tab.
int16_t& frmeModel::CountOfTab(int tab) { return CountOf(ModelPageOf(tab >= 1 ? tab : kLastRowTab)); }

// Uses the same fallback as CountOfTab.
int frmeModel::CapacityOfTab(int tab) const { return ModelPageOf(tab >= 1 ? tab : kLastRowTab).capacity; }

void frmeModel::SelectLastRow(QTableWidget* list) {
  const int n = list->rowCount();
  if (n == 0) return;
  // With signals blocked, selecting the row does not trigger the display through
  // currentCellChanged; the caller shows the row itself.
  const QSignalBlocker block(list);
  list->clearSelection();
  // NoUpdate moves the current cell without touching the selection; selectRow then selects the
  // last row alone.
  list->setCurrentCell(n - 1, 0, QItemSelectionModel::NoUpdate);
  list->selectRow(n - 1);
}

// Runs on every tab change and on mnuModel_Click's switch to tab 0.
void frmeModel::SSTab1_Click() {
  const int tab = CurrentTab();
  // The buttons are set broadly first, and ResetEmptyTab then narrows them from the tab's record
  // count.
  cmdModelCopy->setEnabled(true);
  cmdModelAdd->setEnabled(tab != 0);
  cmdModelDelete->setEnabled(tab != 0);
  if (tab == 0) {
    ResetEmptyTab();
    return;
  }
  // On the soil tab with at least one full soil, the last soil is shown.
  if (tab == 1) {
    if (lstSoil->count() > 1) {
      const int last = lstSoil->count() - 1;
      {
        const QSignalBlocker block(lstSoil);
        // The last line is the last soil's values line, so lstSoil_Click takes the soil starting
        // one line earlier.
        lstSoil->setCurrentRow(last, QItemSelectionModel::NoUpdate);
      }
      // lstSoil_Click sets the pair's selection from this line's current state.
      lstSoil_Click();
      const QSignalBlocker block(lstSoil);
      // Afterwards the last line is marked selected, whatever lstSoil_Click left.
      lstSoil->item(last)->setSelected(true);
      lstSoil->viewport()->update();
    }
    ResetEmptyTab();
    return;
  }
  // On a row tab the last row is selected and the table takes focus.
  QTableWidget* list = rowTabs_[tab].list;
  if (list->rowCount() > 0) {
    // The selection is made without signals, so the row is shown on the next line instead.
    SelectLastRow(list);
    list->viewport()->update();
    list->setFocus(Qt::OtherFocusReason);
  }
  // Shows the selected row, or clears the boxes when the table is empty.
  ShowSelectedRow(list);
  ResetEmptyTab();
}

// Cancel only hides the page. openedFile_ is kept, and HasUnsavedEdits reports nothing while the
// page is hidden.
void frmeModel::cmdModelCancel_Click() { ShowPage(false); }

}  // namespace kadon
