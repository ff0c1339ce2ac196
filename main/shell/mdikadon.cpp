/*
 * The main window: it builds the menu bar, the dark workspace and the pages on it (the text page
 * Picture1, the model and step frames, the print-mode frame) and routes the menu commands. StartKd
 * sets the config start values, builds the window and runs MDIForm_Load. It then reads kadon.cfg
 * and feeds the kept recent files through AddRecentFile before showing the current model.
 * RecentFiles[1] is the current model throughout: AddRecentFile changes it and closes pages
 * holding the old file's data, while the open, run, show and save commands read it. Pages with
 * unsaved edits are registered as EditHolders, so switching files, opening the model page or
 * leaving asks about them first, and other programs start only after kadon.cfg has been written
 * naming the current model.
 */
#include "main/shell/mdikadon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <initializer_list>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/runlock.h"
#include "common/textutil.h"
#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "main/shell/clsDragForm.h"
#include "main/shell/clsnavi.h"
#include "main/shell/fieldbehaviour.h"
#include "main/shell/fieldprocs.h"
#include "main/shell/kdstart.h"
#include "main/shell/projectfiles.h"
#include "main/shell/textprint.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/printerrecord.h"
#include "platform/core/process.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/qt/printertarget.h"
#include "platform/qt/qtdrawtarget.h"
#include "platform/qt/qtext.h"

namespace kadon {
namespace {

// All sizes and positions in this window are in twips and go through TwipsToPixels; MDIForm_Load
// gives the window this size and then centres it.
constexpr int kWindowWidth = 12000;  // twips
constexpr int kWindowHeight = 9000;
// The text page and the pages of the other commands, in twips.
constexpr int kPicture1Width = 11400, kPicture1Height = 7650;
constexpr int kPageWidth = 11600, kPageHeight = 7800;
constexpr int kPrintModeWidth = 6600, kPrintModeHeight = 4800;


// Each of the four values is converted on its own, so a child's right edge is TwipsToPixels(left)
// + TwipsToPixels(width), not one rounded sum.
void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

int TwipsWidth(const QWidget* w) { return PixelsToTwips(w->width()); }
int TwipsHeight(const QWidget* w) { return PixelsToTwips(w->height()); }

// A menu command: an action named as the program names it.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  return a;
}

// Both the menu and the action that shows it in the bar carry the name, so a search by object name
// finds either.
QMenu* TopMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* m = bar->addMenu(QString::fromUtf8(caption));
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  return m;
}

}  // namespace

// A function-local static, so the list exists on its first use whatever order statics start in;
// StartKd runs each entry on the new window before MDIForm_Load.
std::vector<std::function<void(mdiKadon&)>>& KdWindowExtensions() {
  static std::vector<std::function<void(mdiKadon&)>> extensions;
  return extensions;
}

mdiKadon::mdiKadon(QWidget* parent) : QMainWindow(parent) {
  setObjectName("mdiKadon");
  // CreateMenus already builds the recent-file items and reads RecentFiles, so the start values
  // must be set before the window is made, as StartKd does.
  CreateMenus();
  CreatePages();
  // Escape anywhere in the window goes to PressCancelButton, which clicks whatever button
  // SetCancelButton chose last.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &mdiKadon::PressCancelButton);
  RegisterOwnPages();
}

mdiKadon::~mdiKadon() = default;

void mdiKadon::RegisterOwnPages() {
  // The step page counts as edited while a step file is open and its text differs from what was
  // last shown; dropping closes it unsaved.
  AddEditHolder({kStepPageName, true,
                 [this] { return !stepPagePath_.empty() && StepText() != stepPageShown_; },
                 [this] { return SaveStepPage(); }, [this] { CloseStepPage(); },
                 [this] { return stepPagePath_; }});
  // The text page counts only while it is shown; dropping hides it, after which this check is
  // false although the document keeps its modified flag.
  AddEditHolder({kTextPageName, true,
                 [this] {
                   return !textPagePath_.empty() && Picture1->isVisible() &&
                          Richtxt->document()->isModified();
                 },
                 [this] { return SaveTextPage(); }, [this] { cmdClose_Click(); },
                 [this] { return textPagePath_; }});
}

// Returns true when the caller may go on. A holder without a check, or with no edits, passes
// without a question; Yes goes on only if the save succeeded, No drops the edits, and Cancel
// stops. The file is named in brackets when the holder gives one.
bool mdiKadon::AskToSaveEditsOfHolder(const EditHolder& h) {
  if (!h.hasEdits || !h.hasEdits()) return true;
  const std::string file = h.file ? h.file() : std::string();
  const MsgAnswer answer = Ui().MessageBox(
      h.name + (file.empty() ? std::string() : " (" + file + ")") + "에 저장하지 않은 수정이 있습니다." +
          CRLF + "저장하겠습니까 ?",
      MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Question, 0}, "KADON Program");
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::Yes) {
    // A save that did not succeed has said why; nothing is dropped.
    return h.save && h.save();
  }
  if (h.drop) h.drop();
  return true;
}

// Holders are asked in their registration order, not in the order of names; a name with no holder
// is passed over, and the first Cancel stops the loop after earlier holders may already have been
// saved or dropped.
bool mdiKadon::AskToSaveEditsOf(std::initializer_list<const char*> names) {
  for (const EditHolder& h : editHolders_) {
    if (std::none_of(names.begin(), names.end(), [&](const char* n) { return h.name == n; })) continue;
    if (!AskToSaveEditsOfHolder(h)) return false;
  }
  return true;
}

// With windowsToo false only holders marked as pages are asked; with true every holder is, as on
// leaving the program.
bool mdiKadon::AskToSaveEdits(bool windowsToo) {
  for (const EditHolder& h : editHolders_) {
    if (!h.isPage && !windowsToo) continue;
    if (!AskToSaveEditsOfHolder(h)) return false;
  }
  return true;
}

// Every page is a child of the workspace Picture2 and gets only its size here; MDIForm_Load,
// MDIForm_Resize and the commands that show a page move it into place.
void mdiKadon::CreatePages() {
  Picture2 = new QWidget(this);
  Picture2->setObjectName("Picture2");
  Picture2->setAutoFillBackground(true);
  QPalette workspace = Picture2->palette();
  // The workspace takes the palette's dark colour as its background; the pages take the window
  // colour back further down.
  workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
  Picture2->setPalette(workspace);
  setCentralWidget(Picture2);

  Image2 = new QLabel(Picture2);
  Image2->setObjectName("Image2");
  // Scaled contents let MDIForm_Resize stretch the image over the whole workspace width.
  Image2->setScaledContents(true);

  frmeModel = new QGroupBox(Picture2);
  frmeModel->setObjectName("frmeModel");
  frmeModel->resize(TwipsToPixels(kPageWidth), TwipsToPixels(kPageHeight));
  frmeModel->setAutoFillBackground(true);

  frmeStep = new QGroupBox(QString::fromUtf8("STEP데이터"), Picture2);
  frmeStep->setObjectName("frmeStep");
  frmeStep->resize(TwipsToPixels(kPageWidth), TwipsToPixels(kPageHeight));
  frmeStep->setAutoFillBackground(true);
  CreateStepPage();

  Picture1 = new QFrame(Picture2);
  Picture1->setObjectName("Picture1");
  Picture1->setAutoFillBackground(true);
  Picture1->resize(TwipsToPixels(kPicture1Width), TwipsToPixels(kPicture1Height));

  lblFileName = new QLabel(Picture1);
  lblFileName->setObjectName("lblFileName");
  PlaceTwips(lblFileName, 120, 60, 11160, 300);

  Richtxt = new QPlainTextEdit(Picture1);
  Richtxt->setObjectName("Richtxt");
  // Without wrapping, each line of the file stays one line on the page, so columns of numbers stay
  // aligned.
  Richtxt->setLineWrapMode(QPlainTextEdit::NoWrap);
  Richtxt->setFont(QFont(MappedFontFamily("굴림체"), 10));
  PlaceTwips(Richtxt, 120, 420, 11160, 6600);

  struct Button {
    QPushButton** slot;
    const char* name;
    const char* caption;
    int left, width;
  };
  // Each entry writes its new button through slot into the member; all sit on one row, 7140 twips
  // down and 390 high.
  const Button buttons[] = {
      {&cmdPrintMode, "cmdPrintMode", "인쇄모드설정(&M)...", 120, 2100},
      {&cmdPrint, "cmdPrint", "인쇄(&P)", 2340, 1500},
      {&cmdSave, "cmdSave", "저장(&S)", 3960, 1500},
      {&cmdSaveAs, "cmdSaveAs", "다른이름으로저장(&D)", 5580, 2400},
      {&cmdClose, "cmdClose", "닫기(&E)", 8100, 1500},
  };
  for (const Button& b : buttons) {
    *b.slot = new QPushButton(QString::fromUtf8(b.caption), Picture1);
    (*b.slot)->setObjectName(b.name);
    PlaceTwips(*b.slot, b.left, 7140, b.width, 390);
  }
  connect(cmdPrintMode, &QPushButton::clicked, this, &mdiKadon::cmdPrintMode_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &mdiKadon::cmdPrint_Click);
  connect(cmdSave, &QPushButton::clicked, this, &mdiKadon::cmdSave_Click);
  connect(cmdSaveAs, &QPushButton::clicked, this, &mdiKadon::cmdSaveAs_Click);
  connect(cmdClose, &QPushButton::clicked, this, &mdiKadon::cmdClose_Click);

  frmePrintMode = new QGroupBox(Picture2);
  frmePrintMode->setObjectName("frmePrintMode");
  frmePrintMode->resize(TwipsToPixels(kPrintModeWidth), TwipsToPixels(kPrintModeHeight));
  frmePrintMode->setAutoFillBackground(true);
  CreatePrintModeFrame();

  // The pages stand on the workspace's dark grey but are not part of it:
  // they take the window colour back, or their captions (the disabled ones
  // greyed) would be grey on dark grey.
  const QColor window = QApplication::palette().color(QPalette::Window);
  for (QWidget* page : {static_cast<QWidget*>(frmeModel), static_cast<QWidget*>(frmeStep),
                        static_cast<QWidget*>(Picture1), static_cast<QWidget*>(frmePrintMode)}) {
    QPalette own = page->palette();
    own.setColor(QPalette::Window, window);
    page->setPalette(own);
  }
}

void mdiKadon::CreatePrintModeFrame() {
  // Labels are 300 twips high and combos 330; groups take their height from the caller.
  auto label = [](QWidget* parent, const char* name, const char* caption, int l, int t, int w) {
    auto* lbl = new QLabel(QString::fromUtf8(caption), parent);
    lbl->setObjectName(name);
    PlaceTwips(lbl, l, t, w, 300);
    return lbl;
  };
  auto group = [](QWidget* parent, const char* name, const char* caption, int l, int t, int w,
                  int h) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(name);
    PlaceTwips(g, l, t, w, h);
    return g;
  };
  auto combo = [](QWidget* parent, const char* name, int l, int t, int w) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    PlaceTwips(c, l, t, w, 330);
    return c;
  };
  // The two radio buttons share Frame1 as parent, which makes them exclusive under Qt's
  // auto-exclusive rule for sibling radio buttons.
  Frame1 = group(frmePrintMode, "Frame1", "인쇄모드", 120, 240, 6360, 1000);
  optFast = new QRadioButton(QString::fromUtf8("빠른 인쇄 ‥‥‥‥‥ [ DOS 인쇄 ]"), Frame1);
  optFast->setObjectName("optFast");
  PlaceTwips(optFast, 240, 300, 5800, 300);
  optUser = new QRadioButton(QString::fromUtf8("사용자 인쇄 ‥‥‥‥ [ WINDOWS 인쇄 ]"), Frame1);
  optUser->setObjectName("optUser");
  PlaceTwips(optUser, 240, 620, 5800, 300);

  frmeFast = group(frmePrintMode, "frmeFast", "", 120, 1320, 6360, 700);
  lblLmr = label(frmeFast, "lblLmr", "왼쪽 마진은?", 240, 300, 1500);
  txtLmr = new QLineEdit(frmeFast);
  txtLmr->setObjectName("txtLmr");
  PlaceTwips(txtLmr, 1800, 260, 900, 330);

  frmeUser = group(frmePrintMode, "frmeUser", "", 120, 2100, 6360, 1900);
  lblFont = label(frmeUser, "lblFont", "글꼴 :", 240, 300, 900);
  cmbFont = combo(frmeUser, "cmbFont", 1100, 260, 1800);
  lblFontStyle = label(frmeUser, "lblFontStyle", "글꼴유형 :", 3000, 300, 1200);
  cmbFontStyle = combo(frmeUser, "cmbFontStyle", 4200, 260, 1900);
  lblSize = label(frmeUser, "lblSize", "크기 :", 240, 800, 900);
  cmbSize = combo(frmeUser, "cmbSize", 1100, 760, 900);
  frmeEffect = group(frmeUser, "frmeEffect", "효과", 3000, 700, 3200, 1000);
  chk1 = new QCheckBox(QString::fromUtf8("취소선"), frmeEffect);
  chk1->setObjectName("chk1");
  PlaceTwips(chk1, 200, 400, 1300, 300);
  chk2 = new QCheckBox(QString::fromUtf8("밑줄"), frmeEffect);
  chk2->setObjectName("chk2");
  PlaceTwips(chk2, 1600, 400, 1300, 300);

  cmdModeSave = new QPushButton(QString::fromUtf8("확인(&O)"), frmePrintMode);
  cmdModeSave->setObjectName("cmdModeSave");
  PlaceTwips(cmdModeSave, 3000, 4200, 1600, 400);
  cmdModeCancel = new QPushButton(QString::fromUtf8("취소(&Z)"), frmePrintMode);
  cmdModeCancel->setObjectName("cmdModeCancel");
  PlaceTwips(cmdModeCancel, 4800, 4200, 1600, 400);

  // clicked fires only for a user's click, not for setChecked, which is why MDIForm_Load calls
  // optUser_Click itself.
  connect(optFast, &QRadioButton::clicked, this, &mdiKadon::optFast_Click);
  connect(optUser, &QRadioButton::clicked, this, &mdiKadon::optUser_Click);
  connect(cmdModeSave, &QPushButton::clicked, this, &mdiKadon::cmdModeSave_Click);
  connect(cmdModeCancel, &QPushButton::clicked, this, &mdiKadon::cmdModeCancel_Click);
}

void mdiKadon::CreateMenus() {
  QMenuBar* bar = menuBar();

  // fileItems_ holds the File menu's actions in menu order, so the index given to
  // mnuFileItem_Click is the item's position there.
  mnuFile = TopMenu(bar, "mnuFile", "파일");
  const char* fixed[] = {"새 파일", "-", "열기", "-"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = mnuFile->addAction(QString::fromUtf8(fixed[i]));
    a->setObjectName(QString("mnuFileItem_%1").arg(i));
    // Items 1 and 3 are separators; 0 and 2 are New and Open.
    a->setSeparator(i % 2 == 1);
    connect(a, &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
    fileItems_.push_back(a);
  }
  RebuildFileMenu();

  mnuKadon = TopMenu(bar, "mnuKadon", "정해석");
  mnuModel = Item(mnuKadon, "mnuModel", "Model 데이터 수정");
  mnuStep = Item(mnuKadon, "mnuStep", "Step 데이터 수정");
  mnuMtl = Item(mnuKadon, "mnuMtl", "MTL 파일 수정");
  mnuEditor = Item(mnuKadon, "mnuEditor", "Editor 수정");
  mnuKadon->addSeparator();
  mnuCalKadon = Item(mnuKadon, "mnuCalKadon", "정해석 실행");

  mnuBackKadon = TopMenu(bar, "mnuBackKadon", "역해석");
  mnuMea = Item(mnuBackKadon, "mnuMea", "계측 데이터 수정");
  mnuBack = Item(mnuBackKadon, "mnuBack", "역해석 데이터 수정");
  mnuBackKadon->addSeparator();
  mnuEXBack = Item(mnuBackKadon, "mnuEXBack", "수학적 해석");
  mnuEXGA = Item(mnuBackKadon, "mnuEXGA", "유전적 해석");

  mnuDesign = TopMenu(bar, "mnuDesign", "부재설계");
  mnuEditDesign = Item(mnuDesign, "mnuEditDesign", "Design 데이터 수정");
  mnuDesign->addSeparator();
  mnuCalDesign = Item(mnuDesign, "mnuCalDesign", "Design 실행");

  mnuShowPrint = TopMenu(bar, "mnuShowPrint", "보기및인쇄");
  mnuGraphicShow = Item(mnuShowPrint, "mnuGraphicShow", "그래픽파일 보기");
  mnuGraphicPrint = Item(mnuShowPrint, "mnuGraphicPrint", "그래픽파일 인쇄");
  mnuShowPrint->addSeparator();
  mnuInput = Item(mnuShowPrint, "mnuInput", "Kadon Input File");
  mnuOutput = Item(mnuShowPrint, "mnuOutput", "          Output File");
  mnuTotal = Item(mnuShowPrint, "mnuTotal", "          Total File");
  mnuShowPrint->addSeparator();
  mnuDesignOutput = mnuShowPrint->addMenu(QString::fromUtf8("Design Output File"));
  mnuDesignOutput->setObjectName("mnuDesignOutput");
  mnuDesignOutput->menuAction()->setObjectName("mnuDesignOutput");
  mnuDesignOutputText = Item(mnuDesignOutput, "mnuDesignOutputText", "Text 형식");
  mnuDesignOutputWord = Item(mnuDesignOutput, "mnuDesignOutputWord", "Ms Word 형식");
  // The Design output submenu stays disabled until mnuCalDesign_Click has started the design
  // program.
  mnuDesignOutput->setEnabled(false);
  mnuDesignOutput->menuAction()->setEnabled(false);

  mnuOption = TopMenu(bar, "mnuOption", "옵션");
  mnuPrintMode = Item(mnuOption, "mnuPrintMode", "인쇄모드설정");
  mnuPrinterSelect = Item(mnuOption, "mnuPrinterSelect", "Printer 설정");
  mnuEditorSelect = Item(mnuOption, "mnuEditorSelect", "Editor Program 설정");
  // Hidden, so mnuEditorSelect_Click is reached only through the action itself.
  mnuEditorSelect->setVisible(false);

  mnuHelpMe = TopMenu(bar, "mnuHelpMe", "도움말");
  const char* help[] = {"Kadon 도움말 항목", "-", "Kadon 정보..."};
  for (int i = 0; i < 3; ++i) {
    QAction* a = mnuHelpMe->addAction(QString::fromUtf8(help[i]));
    a->setObjectName(QString("mnuHelp_%1").arg(i));
    a->setSeparator(i == 1);
    connect(a, &QAction::triggered, this, [this, i] { mnuHelp_Click(i); });
  }

  // The pop-up menus of the step page and the model lists: not in the bar.
  mnuSPopup = new QMenu(QString::fromUtf8("memu"), this);
  mnuSPopup->setObjectName("mnuSPopup");
  mnuMPopup = new QMenu(this);
  mnuMPopup->setObjectName("mnuMPopup");

  connect(mnuModel, &QAction::triggered, this, &mdiKadon::mnuModel_Click);
  connect(mnuStep, &QAction::triggered, this, &mdiKadon::mnuStep_Click);
  connect(mnuMtl, &QAction::triggered, this, &mdiKadon::mnuMtl_Click);
  connect(mnuEditor, &QAction::triggered, this, &mdiKadon::mnuEditor_Click);
  connect(mnuCalKadon, &QAction::triggered, this, &mdiKadon::mnuCalKadon_Click);
  // The back-analysis menu connects its opening, not an item, to a handler with an empty body.
  connect(mnuBackKadon, &QMenu::aboutToShow, this, &mdiKadon::mnuBackKadon_Click);
  connect(mnuMea, &QAction::triggered, this, &mdiKadon::mnuMea_Click);
  connect(mnuBack, &QAction::triggered, this, &mdiKadon::mnuBack_Click);
  connect(mnuEXBack, &QAction::triggered, this, &mdiKadon::mnuEXBack_Click);
  connect(mnuEXGA, &QAction::triggered, this, &mdiKadon::mnuEXGA_Click);
  connect(mnuEditDesign, &QAction::triggered, this, &mdiKadon::mnuEditDesign_Click);
  connect(mnuCalDesign, &QAction::triggered, this, &mdiKadon::mnuCalDesign_Click);
  connect(mnuGraphicShow, &QAction::triggered, this, &mdiKadon::mnuGraphicShow_Click);
  connect(mnuGraphicPrint, &QAction::triggered, this, &mdiKadon::mnuGraphicPrint_Click);
  connect(mnuInput, &QAction::triggered, this, &mdiKadon::mnuInput_Click);
  connect(mnuOutput, &QAction::triggered, this, &mdiKadon::mnuOutput_Click);
  connect(mnuTotal, &QAction::triggered, this, &mdiKadon::mnuTotal_Click);
  connect(mnuDesignOutputText, &QAction::triggered, this, &mdiKadon::mnuDesignOutputText_Click);
  connect(mnuDesignOutputWord, &QAction::triggered, this, &mdiKadon::mnuDesignOutputWord_Click);
  connect(mnuPrintMode, &QAction::triggered, this, &mdiKadon::mnuPrintMode_Click);
  connect(mnuPrinterSelect, &QAction::triggered, this, &mdiKadon::mnuPrinterSelect_Click);
  connect(mnuEditorSelect, &QAction::triggered, this, &mdiKadon::mnuEditorSelect_Click);
}

// Null for an index outside 0..FileItemCount()-1, so a caller must check before use.
QAction* mdiKadon::FileItem(int index) const {
  if (index < 0 || index >= FileItemCount()) return nullptr;
  return fileItems_[static_cast<size_t>(index)];
}

// With n recent files FileMenuCaptions gives 8 + n captions, indexes 0..7+n: with n = 3 the recent
// files are items 4 to 6 and items 7 to 10 follow them.
void mdiKadon::RebuildFileMenu() {
  // Items 0..3 stay; the recent files and the closing items are made anew.
  while (fileItems_.size() > 4) {
    QAction* old = fileItems_.back();
    fileItems_.pop_back();
    mnuFile->removeAction(old);
    old->deleteLater();  // it may be the item whose click is running
  }
  std::vector<std::string> captions = FileMenuCaptions();
  for (size_t i = 4; i < captions.size(); ++i) {
    const int index = static_cast<int>(i);
    QAction* a = new QAction(Q(captions[i]), mnuFile);
    a->setObjectName(QString("mnuFileItem_%1").arg(index));
    a->setSeparator(captions[i] == "-");
    // recent is the slot an item shows, item 4 showing slot 1; the test index < size - 4 keeps the
    // items after the recent files out: with n = 3 the size is 11 and only indexes 4 to 6 pass,
    // taking RecentFiles[1..3].
    int recent = index - 3;
    if (recent >= 1 && recent <= kMaxRecentFiles && !a->isSeparator() &&
        index < static_cast<int>(captions.size()) - 4) {
      // A click reads the path from this data, not from RecentFiles.
      a->setData(Q(RecentFiles[recent]));
    }
    connect(a, &QAction::triggered, this, [this, index] { mnuFileItem_Click(index); });
    mnuFile->addAction(a);
    fileItems_.push_back(a);
  }
}

// A later call for the same item replaces the earlier command.
void mdiKadon::SetCommand(const QString& item, std::function<void()> command) {
  commands_[item] = std::move(command);
}

// An empty function counts as none: the user then gets an information message naming the caption.
void mdiKadon::RunPluggedCommand(const QString& item, const QString& caption) {
  auto it = commands_.find(item);
  if (it != commands_.end() && *it) {
    (*it)();
    return;
  }
  ShowMessage(S(caption) + ": 이 기능은 아직 준비되지 않았습니다.", MsgIcon::Information,
              "KADON Program");
}

bool mdiKadon::SaveToDat(const std::string& path) { return DSaveToDat(path); }

// Escape does nothing while that button is hidden or disabled, so a page that is not shown is not
// closed again.
void mdiKadon::PressCancelButton() {
  if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) {
    cancelButton_->click();
  }
}

// ------------------------------------------------------------ start-up

void mdiKadon::AddRecentFile(const QString& pathArg) {
  const std::string path = S(pathArg);
  if (path.empty()) return;
  // Slot 1 is still the old current file here; PutOnTopOfRecentFiles below moves path there, so
  // the pages must be closed first. Choosing the current file again only rebuilds the menu and the
  // caption.
  if (path != RecentFiles[1]) {
    // The pages hold the old file's data; they are closed unsaved.
    frmeModel->hide();
    CloseStepPage();
    // Each registered file-change action runs before the switch, as the pages above.
    for (const auto& action : fileChangeActions_) action();
    // So is a text page that shows the old model itself: the label then
    // names the new model, as the caption does, even when its text cannot
    // be shown.
    if (Picture1->isVisible() && textPagePath_ == RecentFiles[1]) {
      Picture1->hide();
      lblFileName->setText(Q("* 파일명: " + path));
    }
  }
  PutOnTopOfRecentFiles(path);
  RebuildFileMenu();
  // The caption follows slot 1, which is path even when a step of PutOnTopOfRecentFiles failed, as
  // it goes on after each error.
  setWindowTitle(Q("KADON - " + RecentFiles[1]));
}

void mdiKadon::MDIForm_Load() {
  fastMargin_ = 10;
  resize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  // The window is centred on the primary screen; without one it stays where Qt put it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  const int windowWidth = PixelsToTwips(width());
  const int windowHeight = PixelsToTwips(height());
  for (QWidget* frame : {static_cast<QWidget*>(frmeModel), static_cast<QWidget*>(frmeStep)}) {
    // The model and step frames sit 400 twips above the middle, never above the top: a 9000-twip
    // window and a 7800-twip frame give (9000 - 7800) / 2 - 400 = 200.
    int top = (windowHeight - TwipsHeight(frame)) / 2 - 400;
    if (top < 0) top = 0;
    int left = (windowWidth - TwipsWidth(frame)) / 2;
    frame->move(TwipsToPixels(left), TwipsToPixels(top));
  }
  auto fill = [](QComboBox* combo, std::initializer_list<const char*> items, int selected) {
    // The blocker keeps clear, addItem and setCurrentIndex from emitting change signals while the
    // list is filled.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(selected);
  };
  // The starting choices are the second font, the plain style and size "10" at index 3.
  fill(cmbFont, {"굴림", "굴림체", "궁서", "궁서체", "돋움", "돋움체", "바탕", "바탕체"}, 1);
  fill(cmbFontStyle, {"보통", "기울임꼴", "굵게", "굵게기울임꼴"}, 0);
  fill(cmbSize, {"7", "8", "9", "10", "11", "12"}, 3);
  optUser->setChecked(true);
  // setChecked does not emit clicked, so the enabled states are set by calling the handler
  // directly.
  optUser_Click();
  stepEditDrag_->RegObject(frmeStepEdit, 1, 0);
  lineEditDrag_->RegObject(frmeLineEdit, 1, 0);
  Picture1->setFrameShape(QFrame::NoFrame);
  // Every page starts hidden; the FileEdit at the end of StartKd shows the text page.
  Picture1->hide();
  frmePrintMode->hide();
  frmeStep->hide();
  frmeModel->hide();
  LoadMemberLibrary();
}

// The image fills the width and the height less 600 twips, 0 below that; only the text page is
// re-centred, 300 twips above the middle, and the frames keep their places.
void mdiKadon::MDIForm_Resize() {
  const int windowWidth = PixelsToTwips(width());
  const int windowHeight = PixelsToTwips(height());
  const int imageHeight = windowHeight >= 600 ? windowHeight - 600 : 0;
  PlaceTwips(Image2, 0, 0, windowWidth, imageHeight);
  const int top = (TwipsHeight(Picture2) - TwipsHeight(Picture1)) / 2 - 300;
  const int left = (TwipsWidth(Picture2) - TwipsWidth(Picture1)) / 2;
  Picture1->move(TwipsToPixels(left), TwipsToPixels(top));
}

void mdiKadon::MDIForm_Unload(int /*cancel*/) {
  // Edits not yet saved are not thrown away without a question; "cancel"
  // keeps the program open.
  if (!AskToSaveEdits(true)) return;
  // kadon.cfg is written only after every holder was saved or dropped.
  SaveConfig();
  EndProgramAtOnce(0);
}

void mdiKadon::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  MDIForm_Resize();
}

void mdiKadon::closeEvent(QCloseEvent* event) {
  // The unload ends the program; when it returns the user kept it open.
  event->ignore();
  MDIForm_Unload(0);
}

mdiKadon* StartKd() {
  const std::string folder = ProgramFolder();
  // The start values come before the window, whose constructor builds the File menu from
  // RecentFiles and whose caption names slot 1.
  SetConfigStartValues(folder);
  auto* window = new mdiKadon;
  for (const auto& extension : KdWindowExtensions()) extension(*window);
  window->setWindowTitle(Q("KADON - " + RecentFiles[1]));
  window->MDIForm_Load();

  const int k = ReadConfigAtStart(folder);
  // Each AddRecentFile moves its path to slot 1, and the loop reads slot j as it stands after the
  // earlier calls; the exchange ReadConfigAtStart made is what lets this leave the list in its
  // order of use.
  for (int j = 1; j <= k - 1; ++j) window->AddRecentFile(Q(RecentFiles[j]));
  // The run mode is reset to analysis and written with the recent files before the window shows.
  ConfigRecord.RunMode = RunModeText(RunMode::Analysis);
  SaveConfig();
  window->show();
  // The model and step data are cleared and read from the current model's dat file before the text
  // page shows it.
  DeleteModelData();
  DeleteStepData();
  ReadFromDat();
  window->FileEdit(Q(RecentFiles[1]));
  return window;
}

// ------------------------------------------------------------ text page

std::string mdiKadon::RichText() const {
  // Each paragraph separator, line separator and "\n" becomes CRLF, the line ending the files are
  // written with; every other character is converted to UTF-8 one at a time.
  QString raw = Richtxt->document()->toRawText();
  std::string text;
  // The 64 extra bytes only leave room for the CR added to each line.
  text.reserve(static_cast<size_t>(raw.size()) + 64);
  for (QChar c : raw) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n') {
      text += "\r\n";
    } else {
      text += QString(c).toStdString();
    }
  }
  return text;
}

void mdiKadon::SetRichText(const std::string& crlfText) {
  // CRLF becomes LF for the editor, the reverse of RichText.
  QString shown = Q(crlfText);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Richtxt->setPlainText(shown);
  // A replaced text is an edit until the page has saved it or read it anew.
  Richtxt->document()->setModified(true);
}

// Returns false, with the page left as it was, when the user cancels, the tables are not released,
// or the file cannot be read.
bool mdiKadon::FileEdit(const QString& pathArg) {
  const std::string path = S(pathArg);
  // The page's own edits are not replaced without a question.
  if (!AskToSaveEditsOf({kTextPageName})) return false;
  // The page's text is saved back whole: it must not be older than what
  // the holder of the file's tables writes when it leaves.
  if (!ReleaseTables(path)) return false;
  // From here Escape closes the text page.
  SetCancelButton(cmdClose);
  std::string text;
  // The stamp is taken before the read, so any write after it leaves the file newer than the
  // stamp, and the check in SaveTextPage sees it.
  const FileStamp read = StampOf(path);
  if (!ReadWholeText(path, text)) {
    Ui().Beep();
    ShowMessage("파일(" + path + ")이 없거나 파일 형식이 잘못되었습니다");
    return false;
  }
  Richtxt->setVisible(true);
  SetRichText(text);
  const int top = (TwipsHeight(Picture2) - TwipsHeight(Picture1)) / 2 - 300;
  const int left = (TwipsWidth(Picture2) - TwipsWidth(Picture1)) / 2;
  Picture1->move(TwipsToPixels(left), TwipsToPixels(top));
  Picture1->setVisible(true);
  Picture1->raise();
  lblFileName->setText(Q("* 파일명: " + path));
  textPagePath_ = path;
  textPageStamp_ = read;
  // Clears the flag SetRichText set: a file just read holds no edits.
  Richtxt->document()->setModified(false);
  return true;
}

// The derived file is the current model's path after StripExtension, with the given extension
// added.
void mdiKadon::ShowDerivedFile(const std::string& extension) {
  FileEdit(Q(StripExtension(RecentFiles[1]) + extension));
}

// Input and Editor both show the model file itself on the text page.
void mdiKadon::mnuInput_Click() { FileEdit(Q(RecentFiles[1])); }
void mdiKadon::mnuEditor_Click() { FileEdit(Q(RecentFiles[1])); }
void mdiKadon::mnuOutput_Click() { ShowDerivedFile(".out"); }
void mdiKadon::mnuTotal_Click() { ShowDerivedFile(".tot"); }
void mdiKadon::mnuBack_Click() { ShowDerivedFile(".back"); }
void mdiKadon::mnuMea_Click() { ShowDerivedFile(".mea"); }
void mdiKadon::mnuDesignOutputText_Click() { ShowDerivedFile(".dsn"); }
// The member library is read from the program folder, not from beside the model.
void mdiKadon::mnuMtl_Click() { FileEdit(Q(InProgramFolder(names::kMemberLibraryFile))); }

void mdiKadon::mnuEditorSelect_Click() {
  FileDialogRequest request;
  request.title = "Editor Program 설정";
  request.filter = "EXE files (*.exe)|*.exe|All Files (*.*)|*.*";
  request.initialName = ConfigRecord.EditorProgram;
  std::string chosen;
  for (;;) {
    std::optional<std::string> name = Ui().OpenFileDialog(request);
    if (!name) return;  // cancelled: the earlier program stays
    chosen = *name;
    request.initialName = chosen;
    // The dialog reopens with the last choice: status 1 takes it, 2 asks whether to choose again,
    // any other value reopens the dialog without a word; Cancel to the question ends the loop with
    // that name.
    const int status = FileStatus(chosen);
    if (status == 1) break;
    if (status != 2) continue;
    MsgAnswer answer =
        Ui().MessageBox("파일 " + chosen + " 이 없습니다." + CRLF + "다시 설정하십시오",
                        MsgStyle{MsgButtons::OkCancel, MsgIcon::Exclamation, 0});
    if (answer == MsgAnswer::Cancel) break;
  }
  ConfigRecord.EditorProgram = chosen;
  // The chosen program is shown in the menu caption from now on.
  mnuEditorSelect->setText(Q("Editor Program 설정(" + chosen + ")"));
}

void mdiKadon::mnuHelp_Click(int Index) {
  // Index 1 is the separator and does nothing.
  if (Index == 0) {
    ShowMessage("도움말은 지금 준비중입니다!", MsgIcon::Information);
  } else if (Index == 2) {
    Ui().About("KADON Program Ver w5.73\n흙막이 벽체의 단계별 굴착 탄소성 해석", "KADON");
  }
}

// Hiding leaves the document's modified flag as it was; the text page then reports no edits, since
// its check needs the page shown.
void mdiKadon::cmdClose_Click() {
  Picture1->hide();
  Richtxt->hide();
}

// ------------------------------------------------------------ later commands

// ------------------------------------------------------------ File menu

namespace {

constexpr const char* kDataFilter = "Data Files (*.dat)|*.dat|All Files (*.*)|*.*";

bool IsDataFile(const std::string& name) {
  // Only the last three characters are compared, upper-cased: "a.Dat" gives "DAT" and passes, and
  // a name shorter than three characters never does.
  if (name.size() < 3) return false;
  std::string last = name.substr(name.size() - 3);
  for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return last == "DAT";
}

// FileStatus, with a folder (which opens for reading here) as neither a
// file nor a missing one.
int ModelFileStatus(const std::string& path) {
  if (IsFolder(path)) return 0;
  return FileStatus(path);
}

}  // namespace

void mdiKadon::mnuFileItem_Click(int Index) {
  // With n = 2: 0 is New, 2 is Open, 4 and 5 are the recent files, 7 (5 + n) removes unused run
  // products and 9 ends the program; indexes 1, 3, 6 and 8 do nothing here.
  const int last = FileItemCount() - 1;  // 7 + n
  const int n = last - 7;
  FileDialogRequest request;
  request.filter = kDataFilter;
  // Every dialog of the menu opens in the current model's folder.
  request.initialFolder = DirectoryOf(RecentFiles[1]);

  if (Index == 0) {
    request.title = "새 파일";
    std::string name;
    // The dialog reopens for a name without the dat ending, for a folder, or after No to
    // replacing; Cancel to the dialog or the question, or a refused leave, ends the command.
    for (;;) {
      std::optional<std::string> chosen = Ui().OpenFileDialog(request);
      if (!chosen) return;
      name = *chosen;
      if (!IsDataFile(name)) {
        ShowMessage("확장자가 'dat'인 파일을 선택 하십시오");
        continue;
      }
      // The design window's entries are the current model's: written or kept.
      if (!MayLeaveCurrentModel(name)) return;
      const int status = ModelFileStatus(name);
      if (status == 2) break;
      if (status != 1) continue;
      MsgAnswer answer = Ui().MessageBox(
          "파일 " + name + " 이 이미 있습니다." + CRLF + "새로 만들겠습니까 ? ",
          MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Exclamation, 0});
      if (answer == MsgAnswer::Cancel) return;
      if (answer == MsgAnswer::No) continue;
      if (!DeleteFile(name)) return;  // a file that cannot go ends the command
      break;
    }
    // A missing or deleted file is created empty by AddRecentFile, through PutOnTopOfRecentFiles,
    // so FileEdit finds it.
    AddRecentFile(Q(name));
    FileEdit(Q(name));
    SaveConfig();
  } else if (Index == 2) {
    request.title = "열기";
    for (;;) {
      std::optional<std::string> chosen = Ui().OpenFileDialog(request);
      if (!chosen) return;
      const std::string name = *chosen;
      // Choosing the current file again only informs the user; the command goes on and shows it
      // anyway.
      if (name == RecentFiles[1]) {
        ShowMessage("파일이 이미 열려 있습니다.", MsgIcon::Information, "KADON Program");
      }
      // The chosen file replaces the text page: "cancel" to the page's own
      // edits keeps the page and ends the command.
      if (!AskToSaveEditsOf({kTextPageName})) return;
      // Any chosen file is shown on the text page before the extension test, so a file without the
      // dat ending is shown but never becomes the model.
      FileEdit(Q(name));
      if (!IsDataFile(name)) {
        ShowMessage("확장자가 'dat'인 파일을 선택 하십시오");
        continue;
      }
      const int status = ModelFileStatus(name);
      // A missing file asks: OK reopens the dialog, Cancel ends the command.
      if (status == 2) {
        MsgAnswer answer =
            Ui().MessageBox("파일 " + name + " 이 없습니다." + CRLF + "새로 선택하십시오 ",
                            MsgStyle{MsgButtons::OkCancel, MsgIcon::Exclamation, 0});
        if (answer == MsgAnswer::Cancel) return;
        continue;
      }
      // A folder, or any other status, reopens the dialog.
      if (status != 1) continue;
      if (!MayLeaveCurrentModel(name)) return;
      AddRecentFile(Q(name));
      FileEdit(Q(name));
      SaveConfig();
      return;
    }
  } else if (Index >= 4 && Index <= 3 + n) {
    // The path comes from the item's data, set by RebuildFileMenu.
    const std::string path = S(FileItem(Index)->data().toString());
    for (;;) {
      // The current file is only shown again on the text page, not switched to.
      if (path == RecentFiles[1]) {
        ShowMessage("파일이 이미 열려 있습니다.", MsgIcon::Information, "KADON Program");
        FileEdit(Q(path));
        return;
      }
      const int status = ModelFileStatus(path);
      // On Yes a missing file goes on to AddRecentFile, which creates it empty.
      if (status == 2) {
        MsgAnswer answer =
            Ui().MessageBox("파일 " + path + " 이 없습니다." + CRLF + "새로 만들겠습니까 ? ",
                            MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Exclamation, 0});
        if (answer == MsgAnswer::Cancel) return;
        if (answer == MsgAnswer::No) continue;
      } else if (status != 1) {
        return;  // a folder or an unusable name: nothing to open
      }
      if (!MayLeaveCurrentModel(path)) return;
      AddRecentFile(Q(path));
      FileEdit(Q(path));
      SaveConfig();
      return;
    }
  } else if (Index == 5 + n) {
    const std::string& current = RecentFiles[1];
    // The folder is the current model's, or the current folder when FolderToMakeCurrent gives "":
    // "C:\w\a.dat" gives "C:\w". The base is the file name after its last "/" or "\", passed
    // through StripExtension.
    std::string folder = FolderToMakeCurrent(current);
    if (folder.empty()) folder = CurrentFolder();
    const size_t sep = current.find_last_of("/\\");
    const std::string base =
        StripExtension(sep == std::string::npos ? current : current.substr(sep + 1));
    std::vector<std::string> passedOver;
    DeleteUnusedRunProducts(folder, base, &passedOver);
    // Runs that were passed over are listed for the user.
    if (!passedOver.empty()) ShowMessage(PassedOverRunsText(passedOver), MsgIcon::Information, "KADON Program");
    SaveConfig();
  } else if (Index == last) {
    // The unload returns when the user cancels a save question, and the program stays open.
    MDIForm_Unload(0);
  }
}

// ------------------------------------------------------------ other programs

namespace {

void EnableAll(std::initializer_list<QAction*> items) {
  for (QAction* a : items) a->setEnabled(true);
}

// The programs take the current model (and the run mode) from the
// configuration file: one that kd did not write now would start them on
// another model. True when the file names the current model.
bool ConfigWrittenForProgram(const std::string& program) {
  // Held writes mean kd could not read kadon.cfg at its start and does not overwrite it; the
  // program is then refused with a message saying so.
  if (ConfigWritesHeld()) {
    ShowMessage(ConfigFilePath() + CRLF + "kd가 시작할 때 이 설정 파일을 읽지 못해, 파일을 덮어쓰지 않도록 " +
                    "설정 파일에 쓰지 않고 있습니다." + CRLF + program +
                    "은(는) 설정 파일에서 모델을 읽으므로 지금의 모델(" + RecentFiles[1] +
                    ") 대신 다른 모델로 시작할 수 있어 시작하지 않았습니다." + CRLF +
                    "설정 파일을 확인하고 kd를 다시 시작하십시오.",
                MsgIcon::Critical);
    return false;
  }
  if (!SaveConfig()) {
    // SaveConfig has said why the file was not written.
    ShowMessage(program + "을(를) 시작하지 않았습니다: 설정 파일에 지금의 모델(" + RecentFiles[1] +
                    ")을 쓰지 못했습니다.",
                MsgIcon::Critical);
    return false;
  }
  return true;
}

}  // namespace

bool mdiKadon::StartRunner(RunMode mode) {
  // A run of the model going on holds its lock; a second run would be
  // refused by the runner all the same, and the user is told here first.
  if (RunIsGoingOn(RecentFiles[1])) {
    ShowMessage(RunGoingOnText(RecentFiles[1]), MsgIcon::Exclamation);
    return false;
  }
  // The mode is set in ConfigRecord before the write, so the runner reads this mode.
  ConfigRecord.RunMode = RunModeText(mode);
  if (!ConfigWrittenForProgram(names::kRunner)) return false;
  // The runner starts in the current folder with no arguments.
  RunProgram(InProgramFolder(names::kRunner), {}, CurrentFolder());
  return true;
}

void mdiKadon::mnuCalKadon_Click() {
  if (!StartRunner(RunMode::Analysis)) return;
  // The output and graphic commands are enabled once the runner has been started.
  EnableAll({mnuGraphicShow, mnuGraphicPrint, mnuOutput, mnuTotal, mnuCalDesign});
}

void mdiKadon::mnuEXBack_Click() { StartRunner(RunMode::BackOptimizer); }
void mdiKadon::mnuEXGA_Click() { StartRunner(RunMode::BackGenetic); }

void mdiKadon::mnuCalDesign_Click() {
  if (!ConfigWrittenForProgram(names::kDesignProgram)) return;
  RunProgram(InProgramFolder(names::kDesignProgram), {}, CurrentFolder());
  // After the design program starts, its output submenu is enabled along with the output and
  // graphic commands.
  EnableAll({mnuGraphicShow, mnuGraphicPrint, mnuOutput, mnuTotal});
  mnuDesignOutput->setEnabled(true);
  mnuDesignOutput->menuAction()->setEnabled(true);
}

void mdiKadon::mnuGraphicShow_Click() {
  // The viewer runs in the program folder; kd's own folder stays.
  if (!ConfigWrittenForProgram(names::kViewer)) return;
  RunProgram(InProgramFolder(names::kViewer), {}, ProgramFolder());
}

void mdiKadon::mnuGraphicPrint_Click() {
  if (!ConfigWrittenForProgram(names::kPrinter)) return;
  RunProgram(InProgramFolder(names::kPrinter), {}, ProgramFolder());
}

// The back-analysis menu's opening is connected here, but the handler does nothing.
void mdiKadon::mnuBackKadon_Click() {}
// ------------------------------------------------------------ text page saving

bool mdiKadon::WriteShownText(const std::string& path) {
  // errno is read right after the write, before other calls can change it; NoteOwnWrite runs only
  // on success, and the wait cursor is reset before any message shows.
  Ui().SetWaitCursor(true);
  const bool ok = WriteWholeTextAtomic(path, RichText());
  const int error = errno;
  if (ok) NoteOwnWrite(path);
  Ui().SetWaitCursor(false);
  if (!ok) {
    ShowMessage("파일(" + path + ")을 저장하지 못했습니다 (" + std::strerror(error) +
                    "). 원래 파일은 그대로 있습니다.",
                MsgIcon::Critical);
  }
  return ok;
}

void mdiKadon::cmdSave_Click() { SaveTextPage(); }

bool mdiKadon::SaveTextPage() {
  // Returns false when no file is shown or any step refuses; each refusing step has already told
  // the user.
  if (textPagePath_.empty()) return false;
  if (!ReleaseTables(textPagePath_)) return false;
  // The text is written back whole: a save of another page since the text
  // was read would be undone.
  if (!MayReplaceSince(textPagePath_, textPageStamp_)) return false;
  if (!WriteShownText(textPagePath_)) return false;
  // The stamp is renewed after the write, so the next save compares against this one.
  textPageStamp_ = StampOf(textPagePath_);
  Richtxt->document()->setModified(false);
  return true;
}

void mdiKadon::cmdSaveAs_Click() {
  // The extension comes from the label, which names the shown file: for "...\a.out" it is "out",
  // and the filter becomes "OUT Files (*.out)|*.out|All Files (*.*)|*.*".
  const std::string ext = FileExtension(S(lblFileName->text()));
  FileDialogRequest request;
  request.title = "다른 이름으로 저장";
  request.filter = Upper(ext) + " Files (*." + ext + ")|*." + ext + "|All Files (*.*)|*.*";
  request.initialFolder = DirectoryOf(RecentFiles[1]);
  // The suggested name is the current model's base name with the shown file's extension.
  request.initialName = BaseName(RecentFiles[1]) + "." + ext;
  std::string target;
  for (;;) {
    std::optional<std::string> chosen = Ui().SaveFileDialog(request);
    if (!chosen) return;
    target = *chosen;
    // Extensions compare without regard to case; a different one reopens the dialog.
    if (Upper(FileExtension(target)) != Upper(ext)) {
      ShowMessage("확장자가 ." + ext + "인 파일을 선택 하십시오");
      continue;
    }
    // A folder counts as 0 and reopens the dialog; a missing file is written at once; an existing
    // one asks, and No reopens the dialog.
    const int status = IsFolder(target) ? 0 : FileStatus(target);
    if (status == 2) break;
    if (status != 1) continue;
    MsgAnswer answer = Ui().MessageBox(
        "파일 " + target + " 이(가) 이미있습니다." + CRLF + "덧 씌워서 저장하시겠습니까 ? ",
        MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Exclamation, 0});
    if (answer == MsgAnswer::Cancel) return;
    if (answer == MsgAnswer::Yes) break;
  }
  if (!ReleaseTables(target)) return;
  // The stamp check applies only when saving over the page's own file; another target has no stamp
  // to compare.
  if (target == textPagePath_ && !MayReplaceSince(target, textPageStamp_)) return;
  if (!WriteShownText(target)) return;
  std::string text;
  textPageStamp_ = StampOf(target);
  // The page is read back from the written file and then marked unmodified, so it shows exactly
  // what the file holds.
  if (ReadWholeText(target, text)) SetRichText(text);
  textPagePath_ = target;
  Richtxt->document()->setModified(false);
  // The label now holds the bare path without FileEdit's prefix; FileExtension still finds the
  // extension there.
  lblFileName->setText(Q(target));
  // A dat file saved under a new name becomes the current model when leaving the old one is
  // allowed.
  if (Upper(ext) == "DAT" && MayLeaveCurrentModel(target)) {
    AddRecentFile(Q(target));
    SaveConfig();
  }
}

// ------------------------------------------------------------ printing

void mdiKadon::cmdPrint_Click() {
  // The shown text, edits included, goes through a private copy.
  const std::string copy = MakeTempFile("", "kd-print");
  if (copy.empty() || !WriteWholeTextAtomic(copy, RichText())) {
    ShowMessage("인쇄할 임시 파일을 만들지 못했습니다.", MsgIcon::Critical);
    if (!copy.empty()) DeleteFile(copy);
    return;
  }
  PrintTextFile(Q(copy));
  // The temporary copy is deleted once it has been printed.
  DeleteFile(copy);
}

DrawTarget* mdiKadon::PrintTarget() {
  // A set override always wins; otherwise one PrinterTarget is made on first use and kept for
  // later prints.
  if (printerOverride_ != nullptr) return printerOverride_;
  if (!printer_) printer_ = std::make_unique<kadon::PrinterTarget>();
  return printer_.get();
}

void mdiKadon::PrintTextFile(const QString& pathArg) {
  const std::string path = S(pathArg);
  // The kind comes from the label, not from path, since path is the temporary copy made by
  // cmdPrint_Click.
  const std::string kind = Upper(FileExtension(S(lblFileName->text())));
  std::string text;
  // A file that cannot be read gets the message asking for a run first.
  if (!ReadWholeText(path, text)) {
    ShowMessage("먼저 실행을 하십시오");
    return;
  }
  const std::vector<std::string> lines = TextLines(text);

  // Page printing draws the lines with the combo settings; size "10" becomes the number 10.
  if (!optFast->isChecked()) {
    PagePrintSettings settings;
    settings.font = S(cmbFont->currentText());
    settings.styleIndex = cmbFontStyle->currentIndex();
    settings.size = cmbSize->currentText().toInt();
    settings.strikethrough = chk1->isChecked();
    settings.underline = chk2->isChecked();
    PrintTextPages(lines, kind, settings, PrintTarget());
    return;
  }

  Ui().SetWaitCursor(true);
  std::string toPrint = path;
  std::string copy;
  // Fast printing writes the lines through FastPrintLines to a copy for a dat file or a margin
  // above 0, otherwise sends the file as it is; with the default margin of 10 a copy is always
  // made.
  if (kind == "DAT" || fastMargin_ > 0) {
    copy = MakeTempFile("", "kd-fastprint");
    std::string joined;
    for (const std::string& line : FastPrintLines(lines, kind, fastMargin_)) joined += line + CRLF;
    if (copy.empty() || !WriteWholeTextAtomic(copy, joined)) {
      Ui().SetWaitCursor(false);
      ShowMessage("인쇄할 임시 파일을 만들지 못했습니다.", MsgIcon::Critical);
      if (!copy.empty()) DeleteFile(copy);
      return;
    }
    toPrint = copy;
  }
  const bool printed = PrintRaw(toPrint);
  // The copy is deleted whether printing worked or not.
  if (!copy.empty()) DeleteFile(copy);
  Ui().SetWaitCursor(false);
  if (!printed) {
    ShowMessage("인쇄 명령으로 파일을 보내지 못했습니다.", MsgIcon::Critical);
  }
}

// ------------------------------------------------------------ print-mode frame

void mdiKadon::cmdPrintMode_Click() { mnuPrintMode_Click(); }

void mdiKadon::mnuPrintMode_Click() {
  // Escape now cancels the frame; the margin box shows the margin in use, not whatever was typed
  // last.
  SetCancelButton(cmdModeCancel);
  const int left = (PixelsToTwips(width()) - TwipsWidth(frmePrintMode)) / 2;
  const int top = (PixelsToTwips(height()) - TwipsHeight(frmePrintMode)) / 2 - 300;
  frmePrintMode->move(TwipsToPixels(left), TwipsToPixels(top));
  txtLmr->setText(Q(CStr(static_cast<int>(fastMargin_))));
  frmePrintMode->show();
  frmePrintMode->raise();
}

void mdiKadon::optFast_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{frmeFast, lblLmr, txtLmr}) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{frmeUser, lblFont, lblFontStyle, lblSize,
                                                    cmbFont, cmbFontStyle, cmbSize, frmeEffect,
                                                    chk1, chk2}) {
    w->setEnabled(false);
  }
}

void mdiKadon::optUser_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{frmeFast, lblLmr, txtLmr}) w->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{frmeUser, lblFont, lblFontStyle, lblSize,
                                                    cmbFont, cmbFontStyle, cmbSize, frmeEffect,
                                                    chk1, chk2}) {
    w->setEnabled(true);
  }
}

void mdiKadon::cmdModeSave_Click() {
  // Only fast mode takes the typed margin, through LeadingNumber and CInt; the page-print settings
  // are read from the combos at print time and need no storing.
  if (optFast->isChecked()) fastMargin_ = CInt(LeadingNumber(S(txtLmr->text())));
  frmePrintMode->hide();
}

// The margin stays as it was, and the box is refilled when the frame next opens.
void mdiKadon::cmdModeCancel_Click() { frmePrintMode->hide(); }

void mdiKadon::mnuPrinterSelect_Click() {
  // The chosen printer becomes the suite's current printer (its own record,
  // which kdp shares), so every later page print goes to it; the system's
  // default printer is left alone, and kd sends no keystroke afterwards.
  const std::optional<std::string> chosen = Ui().ChoosePrinter(
      "Printer 설정", CurrentPrinterName(S(QPrinterInfo::defaultPrinterName())));
  if (!chosen) return;
  if (!SetCurrentPrinterName(*chosen)) {
    ShowMessage("프린터 설정을 저장하지 못했습니다: " + PrinterRecordPath(), MsgIcon::Critical);
  }
}

void mdiKadon::mnuModel_Click() {
  // The model page hides the text and step pages and reads the whole file
  // anew: their edits and its own are saved or dropped at the user's word.
  if (!AskToSaveEditsOf({kTextPageName, kStepPageName, kModelPageName})) return;
  // The model page reads the whole file into the tables.
  if (!ReleaseTables(RecentFiles[1])) return;
  // The model page is a plugged command; without one the user is told it is not ready.
  RunPluggedCommand("mnuModel", "Model 데이터 수정");
}
void mdiKadon::mnuEditDesign_Click() {
  RunPluggedCommand("mnuEditDesign", "Design 데이터 수정");
}
void mdiKadon::mnuDesignOutputWord_Click() {
  RunPluggedCommand("mnuDesignOutputWord", "Ms Word 형식");
}

}  // namespace kadon
