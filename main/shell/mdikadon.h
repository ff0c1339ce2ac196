// mdiKadon, the main window of kd: the menu bar that reaches every command
// of the main program, and the pages (model page, step page, text page,
// print-mode frame) inside one picture box that fills the window.
//
// Every control's objectName is its name in the program (a control array's
// members are name + "_" + index); every handler is a public slot of its
// own name, so that tests and the script driver of kdcheck run a command as
// the event would.
//
// Pages built in other libraries plug in through SetCommand: until a page
// is plugged in, its menu item says that it is not available yet.
#ifndef KADON_MAIN_SHELL_MDIKADON_H
#define KADON_MAIN_SHELL_MDIKADON_H

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/runmode.h"
#include "main/shell/clsDragForm.h"
#include "main/shell/clsnavi.h"
#include "main/model/config.h"
#include "main/model/filestamp.h"
#include "main/shell/fieldprocs.h"

namespace kadon {

class DrawTarget;
class clsDragForm;
class clsnavi;
class FieldBehaviour;
class FieldProcedures;

// Twips to logical pixels and back (15 twips a pixel).
inline int TwipsToPixels(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }
inline int PixelsToTwips(int pixels) { return pixels * 15; }

// The pages and windows that may hold edits, as the questions name them.
inline constexpr const char* kModelPageName = "Model 데이터 수정 화면";
inline constexpr const char* kStepPageName = "Step 데이터 수정 화면";
inline constexpr const char* kTextPageName = "문서 화면";
inline constexpr const char* kDesignWindowName = "Design 입력 창";

class mdiKadon : public QMainWindow {
  Q_OBJECT

public:
  explicit mdiKadon(QWidget* parent = nullptr);
  ~mdiKadon() override;

  // Plugs in a command of another library under its menu item's name
  // ("mnuModel", "mnuEditDesign", "mnuDesignOutputWord"...).
  void SetCommand(const QString& item, std::function<void()> command);

  // The button that Esc presses while it is visible and enabled.
  void SetCancelButton(QPushButton* button) { cancelButton_ = button; }
  QPushButton* CancelButton() const { return cancelButton_; }

  // Runs `action` when the current model file changes to another file (the
  // pages drop what they hold of the old one).
  void OnCurrentFileChange(std::function<void()> action) {
    fileChangeActions_.push_back(std::move(action));
  }

  // A window outside the main window that holds a file's tables while it
  // is open (the design window): before a page reads the file into the
  // tables or rewrites it, `release` is asked to let go of `path`; it
  // returns false when the page's command is to be cancelled. One owner at
  // a time, so that no page resets the tables under another or undoes its
  // save.
  void SetTablesOwner(std::function<bool(const std::string& path)> release) {
    tablesOwner_ = std::move(release);
  }
  // A page or window that may hold edits not yet written to its file: the
  // program's end, and the opening of the design window, ask to save them.
  struct EditHolder {
    std::string name;                  // as the question names it
    bool isPage = true;                // a page of the main window
    std::function<bool()> hasEdits;
    std::function<bool()> save;        // true when written
    std::function<void()> drop;        // closes it unsaved
    std::function<std::string()> file; // the file its edits belong to
  };
  void AddEditHolder(EditHolder holder) { editHolders_.push_back(std::move(holder)); }
  // For each holder (the pages only unless `windowsToo`) with edits: "yes"
  // saves them (a failed save stops), "no" drops them, "cancel" stops.
  // True when the command may go on.
  bool AskToSaveEdits(bool windowsToo);
  // The same for the named holders only: the pages that a command is about
  // to hide, read anew or replace.
  bool AskToSaveEditsOf(std::initializer_list<const char*> names);
  // The question of one holder with edits; false when the command stops.
  bool AskToSaveEditsOfHolder(const EditHolder& holder);

  // Before another model becomes current: every page's edits are saved or
  // dropped at the user's word, and the holder of the current file's tables
  // lets go of it (false: the change is cancelled).
  bool MayLeaveCurrentModel(const std::string& next) {
    if (next == RecentFiles[1]) return true;
    return AskToSaveEdits(false) && ReleaseTables(RecentFiles[1]);
  }

  // True when the page may go on with `path` (no owner, or it let go).
  bool ReleaseTables(const std::string& path) const {
    return !tablesOwner_ || tablesOwner_(path);
  }

  // The File-menu item of an index (nullptr beyond the last).
  QAction* FileItem(int index) const;
  int FileItemCount() const { return static_cast<int>(fileItems_.size()); }

  // Writes the model to `path`, the file the model page was opened on (the
  // writer backs it up first); false when the write failed, which the
  // writer has reported.
  bool SaveToDat(const std::string& path);

  // The field procedures of the window's entry fields, with the model
  // page's help texts; CurrentHelpText() is the remembered help text.
  FieldProcedures Fields{ModelHelpTable()};
  const QString& CurrentHelpText() const { return Fields.CurrentHelpText(); }
  // The field navigator shared by every entry field of the window.
  clsnavi Navigator;

  // The text page's text as CR LF text, and its replacement.
  std::string RichText() const;
  void SetRichText(const std::string& crlfText);

  // The left margin of fast printing, in blanks.
  int16_t FastPrintMargin() const { return fastMargin_; }
  // The target of page printing (the printer unless a test sets another;
  // the window does not own a target set here).
  void SetPrinterTargetForTesting(DrawTarget* target) { printerOverride_ = target; }

  // Pages and controls (names as in the program).
  QWidget* Picture2 = nullptr;
  QLabel* Image2 = nullptr;
  QGroupBox* frmeModel = nullptr;
  QGroupBox* frmeStep = nullptr;
  QGroupBox* frmePrintMode = nullptr;
  QFrame* Picture1 = nullptr;
  QPlainTextEdit* Richtxt = nullptr;
  QLabel* lblFileName = nullptr;
  QPushButton* cmdPrintMode = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdSaveAs = nullptr;
  QPushButton* cmdClose = nullptr;

  // The step page.
  QGroupBox* Frame11 = nullptr;
  QPlainTextEdit* txtStep = nullptr;
  QGroupBox* Frame27 = nullptr;
  QPlainTextEdit* txtStepHelp = nullptr;
  QPlainTextEdit* txtTest1 = nullptr;
  QPlainTextEdit* txtTest2 = nullptr;
  QGroupBox* Frame13_1 = nullptr;
  QPushButton* cmdStepSave = nullptr;
  QPushButton* cmdStepCancel = nullptr;
  QGroupBox* frmeLineEdit = nullptr;
  QLineEdit* txtLineStepNo = nullptr;
  QComboBox* cmbWork = nullptr;
  QLineEdit* txtLineStepWork = nullptr;
  QPushButton* cmdOneLineOk = nullptr;
  QPushButton* cmdOneLineCancel = nullptr;
  QGroupBox* frmeStepEdit = nullptr;
  QLineEdit* txtOneStepNo = nullptr;
  QLineEdit* txtOneStepName = nullptr;
  QPlainTextEdit* txtOneStep = nullptr;
  QPushButton* cmdOneStepOk = nullptr;
  QPushButton* cmdOneStepCancel = nullptr;
  QAction* mnuStepCopy = nullptr;
  QAction* mnuStepDel = nullptr;
  QAction* mnuOneCopy = nullptr;
  QAction* mnuOneAdd = nullptr;
  QAction* mnuOneDel = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuCut = nullptr;
  QAction* mnuPaste = nullptr;

  // The step text as CR LF text, and its replacement (cursor at `position`,
  // a CR LF text position).
  QString StepText() const;
  void SetStepText(const QString& crlfText, int position);
  int StepCursor() const;
  void SetStepCursor(int position);
  // The file the step page was opened on ("" while closed).
  const std::string& StepPagePath() const { return stepPagePath_; }

  // The print-mode frame.
  QGroupBox* Frame1 = nullptr;
  QRadioButton* optFast = nullptr;
  QRadioButton* optUser = nullptr;
  QGroupBox* frmeFast = nullptr;
  QLabel* lblLmr = nullptr;
  QLineEdit* txtLmr = nullptr;
  QGroupBox* frmeUser = nullptr;
  QLabel* lblFont = nullptr;
  QComboBox* cmbFont = nullptr;
  QLabel* lblFontStyle = nullptr;
  QComboBox* cmbFontStyle = nullptr;
  QLabel* lblSize = nullptr;
  QComboBox* cmbSize = nullptr;
  QGroupBox* frmeEffect = nullptr;
  QCheckBox* chk1 = nullptr;
  QCheckBox* chk2 = nullptr;
  QPushButton* cmdModeSave = nullptr;
  QPushButton* cmdModeCancel = nullptr;

  QMenu* mnuFile = nullptr;
  QMenu* mnuKadon = nullptr;
  QMenu* mnuBackKadon = nullptr;
  QMenu* mnuDesign = nullptr;
  QMenu* mnuShowPrint = nullptr;
  QMenu* mnuDesignOutput = nullptr;
  QMenu* mnuOption = nullptr;
  QMenu* mnuHelpMe = nullptr;
  QMenu* mnuSPopup = nullptr;
  QMenu* mnuMPopup = nullptr;
  QAction* mnuModel = nullptr;
  QAction* mnuStep = nullptr;
  QAction* mnuMtl = nullptr;
  QAction* mnuEditor = nullptr;
  QAction* mnuCalKadon = nullptr;
  QAction* mnuMea = nullptr;
  QAction* mnuBack = nullptr;
  QAction* mnuEXBack = nullptr;
  QAction* mnuEXGA = nullptr;
  QAction* mnuEditDesign = nullptr;
  QAction* mnuCalDesign = nullptr;
  QAction* mnuGraphicShow = nullptr;
  QAction* mnuGraphicPrint = nullptr;
  QAction* mnuInput = nullptr;
  QAction* mnuOutput = nullptr;
  QAction* mnuTotal = nullptr;
  QAction* mnuDesignOutputText = nullptr;
  QAction* mnuDesignOutputWord = nullptr;
  QAction* mnuPrintMode = nullptr;
  QAction* mnuPrinterSelect = nullptr;
  QAction* mnuEditorSelect = nullptr;

public slots:
  // Start-up and recent files.
  void AddRecentFile(const QString& path);
  void MDIForm_Load();
  void MDIForm_Resize();
  void MDIForm_Unload(int cancel = 0);

  // Text page viewing. False when the page was left as it was (its edits
  // kept at the user's word, or the file could not be shown).
  bool FileEdit(const QString& path);
  void mnuInput_Click();
  void mnuEditor_Click();
  void mnuOutput_Click();
  void mnuTotal_Click();
  void mnuBack_Click();
  void mnuMea_Click();
  void mnuDesignOutputText_Click();
  void mnuMtl_Click();
  void mnuEditorSelect_Click();
  void mnuHelp_Click(int Index);
  void cmdClose_Click();

  // File menu.
  void mnuFileItem_Click(int Index);

  // Commands that start the other programs.
  void mnuCalKadon_Click();
  void mnuEXBack_Click();
  void mnuEXGA_Click();
  void mnuCalDesign_Click();
  void mnuGraphicShow_Click();
  void mnuGraphicPrint_Click();
  void mnuBackKadon_Click();

  // Text page saving and printing.
  void cmdSave_Click();
  void cmdSaveAs_Click();
  void cmdPrint_Click();
  void cmdPrintMode_Click();
  void mnuPrintMode_Click();
  void mnuPrinterSelect_Click();
  void cmdModeSave_Click();
  void cmdModeCancel_Click();
  void optFast_Click();
  void optUser_Click();
  void PrintTextFile(const QString& path);

  // Step page and its editing commands.
  void mnuStep_Click();
  void cmdStepSave_Click();
  void cmdStepCancel_Click();
  void txtStep_KeyDown(int KeyCode, int Shift);
  void txtStep_MouseUp(int Button, int Shift, float X, float Y);
  void mnuStepCopy_Click();
  void mnuStepDel_Click();
  void mnuOneCopy_Click();
  void mnuOneAdd_Click();
  void mnuOneDel_Click();
  void mnuCopy_Click();
  void mnuCut_Click();
  void mnuPaste_Click();
  void cmbWork_Click();
  void cmdOneLineOk_Click();
  void cmdOneLineCancel_Click();
  void cmdOneStepOk_Click();
  void cmdOneStepCancel_Click();
  void frmeStepEdit_MouseMove(int Button, int Shift, float X, float Y);
  void frmeLineEdit_MouseMove(int Button, int Shift, float X, float Y);

  // Pages of other libraries, plugged in with SetCommand.
  void mnuModel_Click();
  void mnuEditDesign_Click();
  void mnuDesignOutputWord_Click();

  // Esc: presses the cancel button.
  void PressCancelButton();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void CreatePages();
  void CreateMenus();
  void RebuildFileMenu();
  void RunPluggedCommand(const QString& item, const QString& caption);
  void ShowDerivedFile(const std::string& extension);
  // False when a run of the current model is going on (the user is told).
  bool StartRunner(RunMode mode);
  void CreatePrintModeFrame();
  void CreateStepPage();
  void CloseStepPage();
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool WriteShownText(const std::string& path);
  bool SaveTextPage();
  bool SaveStepPage();
  void RegisterOwnPages();
  DrawTarget* PrintTarget();

  std::vector<QAction*> fileItems_;
  QMap<QString, std::function<void()>> commands_;
  std::vector<std::function<void()>> fileChangeActions_;
  std::function<bool(const std::string&)> tablesOwner_;
  QPointer<QPushButton> cancelButton_;
  std::string textPagePath_;
  // The files as the text page and the step page read them, and the step
  // text as shown first: their edits, and another page's save since.
  FileStamp textPageStamp_;
  FileStamp stepPageStamp_;
  QString stepPageShown_;
  std::vector<EditHolder> editHolders_;
  int16_t fastMargin_ = 10;
  DrawTarget* printerOverride_ = nullptr;
  std::unique_ptr<DrawTarget> printer_;
  std::string stepPagePath_;
  std::unique_ptr<clsDragForm> stepEditDrag_;
  std::unique_ptr<clsDragForm> lineEditDrag_;
  std::unique_ptr<FieldProcedures> stepFieldProcs_;
  std::unique_ptr<clsnavi> stepNavi_;
  FieldBehaviour* stepFields_ = nullptr;
};

// The window's plug-ins: functions that other libraries of kd add (before
// StartKd) to build their pages into the window before it loads.
std::vector<std::function<void(mdiKadon&)>>& KdWindowExtensions();

// The start-up of kd: makes the window, applies the extensions, and runs
// the start-up (defaults, configuration file, recent files, the current
// model read and shown in the text page). Returns the shown window without
// entering the event loop. Needs a QApplication.
mdiKadon* StartKd();

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_MDIKADON_H
