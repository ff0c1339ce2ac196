// The member-design window "Design 입력": the design data of the current
// analysis input file on five pages (wall segments with the options of
// their wall family, strut groups, wales, timber lagging, anchors), each a
// list of records above the entry controls of its page.
//
// Opening rebuilds everything from the file; the exit button writes the
// whole file back for the outside design program. The window belongs to
// the file it was opened on: it never writes another.
//
// The window (frmdesign.cpp) opens, leaves and saves, builds the frame of
// tabs and buttons and runs the row commands over the page shown. Each page
// is a widget of its own class that owns its controls, builds them,
// describes its rows and answers its own controls (DesignWallPage with the
// wall families' option panels, DesignStrutPage, DesignWalePage,
// DesignTimberPage, DesignAnchorPage: declared in designpage_*.h, built in
// frmdesign_wall.cpp, frmdesign_strut.cpp, ...), over its table of entry
// boxes (designboxes.h).
//
// Handlers carry the names of the controls and events they answer
// (`cmbDVwFrame_Click`); where a value set by the program would have fired
// a handler, the code calls that handler itself, so every handler runs
// exactly where the design says.
#ifndef KADON_MAIN_DESIGN_FRMDESIGN_H
#define KADON_MAIN_DESIGN_FRMDESIGN_H

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "main/design/designpage_anchor.h"
#include "main/design/designpage_strut.h"
#include "main/design/designpage_timber.h"
#include "main/design/designpage_wall.h"
#include "main/design/designpage_wale.h"
#include "main/model/filestamp.h"
#include "main/shell/clsnavi.h"
#include "main/shell/fieldprocs.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kadon {

// One page of the window as the row commands see it (designform.h).
struct DesignPage;

class frmDesign : public QWidget {
  Q_OBJECT

public:
  // The window of this run, or nullptr before its first opening and after
  // it was closed by its title bar.
  static frmDesign* Instance();
  // The work of the main window's menu item "Design 데이터 수정" after it
  // has hidden its own pages: a shown window is raised as it stands;
  // otherwise the window is loaded (and placed beside `mainWindow`) when
  // needed, rebuilt from the current analysis input file and shown.
  static frmDesign* OpenFromMenu(QWidget* mainWindow);

  ~frmDesign() override;

  // The file the window was opened on; its exit writes only there.
  const std::string& OpenedFile() const { return openedFile_; }

  // Window-level flags and texts that several handlers share.
  bool comboReady = false;
  bool tabFirst = false;
  // The help text ShowFieldHelp chose last; empty when the window loads.
  const QString& CurrentHelpText() const { return Fields.CurrentHelpText(); }
  // The field procedures of the window's entry fields, with the design
  // help table and the help box, and the field navigator of its chains.
  FieldProcedures Fields;
  clsnavi Navigator;

public slots:
  // Exit "나가기(&S)" (element 1): writes the file and hides the window; a
  // failed write keeps it open. A hidden window writes nothing: it has let
  // go of the file, which other pages may have saved since.
  void cmdDesignSave_Click(int index);
  // The current analysis input file changed: the window closes without
  // writing, as the main window's pages do.
  void CloseWithoutSaving();
  // Another page of the main window wants the file the window holds: asks
  // whether to leave the window; "yes" leaves it as the exit does (writing
  // the file). True when the window has let go of the file, false when the
  // other command is to be cancelled (the answer "no", or a failed write).
  bool AskToLeave();
  // True while the window is open with design data not saved.
  bool HasUnsavedEdits() const;

  // What the pages ask of the window.
  // The selected row (from 1) of a list with rows; with none selected the
  // first row is selected and counts. 0 for an empty list.
  static int SelectedRow(QTableWidget* list);
  // The modify and delete buttons follow whether a row is shown.
  void SetButtons(bool rowShown);
  // A strut, wale or anchor kind chosen: its sizes, the first of them and the
  // defaults of its entry boxes; no kind leaves the size list disabled.
  void MemberKindChosen(QComboBox* kinds, QComboBox* sizes, int kindTable, const char* defaults);
  // An entry of a combo chosen without firing its handlers; out of range
  // chooses none.
  static void SetEntry(QComboBox* combo, int entry);
  // The sizes of a kind of a member table into a size combo.
  static void FillSizeCombo(QComboBox* sizes, int kindTable, int kind);

  void tabDesign_Click();

  // Row commands of the shown page.
  void cmdDesignInsert_Click();
  void cmdDesignAdjust_Click();
  void cmdDesignDelete_Click();
  void mnuDCopy_Click();
  void mnuDDelete_Click();
  void ClearRecordAfterLast(QTableWidget* list, int optionIndex);
  // A key (its virtual key code and shift bits, keycodes.h) or a released mouse button
  // (1 left, 2 right, 4 middle) on one of the lists.
  void ShortCut(QTableWidget* lstview, int KeyCode, int Shift);
  void DPopup(QTableWidget* lstview, int Button, const QPoint& globalPos);

  void DSelectedView(QTableWidget* lstview);
  // The field procedures as the window's own.
  void SelectAllText(QWidget* control) { FieldProcedures::SelectAllText(control); }
  void OverwriteOnKey(QWidget* box, int KeyCode, int Shift) {
    FieldProcedures::OverwriteOnKey(box, static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
  }
  void ShowFieldHelp(QWidget* control) { Fields.ShowFieldHelp(control); }
  void ClearFieldHelp() { Fields.ClearFieldHelp(); }
  void DesignAddCombo();
  void DefaultDataTxt(const QString& code);
  void DSearchiType();
  void AcceptModelDat();
  void ResetEmptyTab();
  void DefaultData();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit frmDesign(QWidget* mainWindow);
  void BuildForm();
  void ConnectHandlers();
  void ConnectFieldBehaviour();

  // The five pages' descriptions, in tab order, over the built controls.
  void DescribePages();
  // The page of a tab; a tab out of range is the last page.
  const DesignPage& PageOfTab(int tab) const;
  // The page whose list has the name of `list` (any letter case), or none.
  const DesignPage* PageOfList(const QTableWidget* list) const;

  // The opening steps after the load: read, derive, fill, show page 0.
  void Rebuild();
  void FillLists();
  int CurrentRowNumber(QTableWidget* list);

public:
  // The controls, named as the design names them (objectName the same).
  QTabWidget* tabDesign = nullptr;
  QPushButton* cmdDesignAdjust = nullptr;
  QPushButton* cmdDesignInsert = nullptr;
  QPushButton* cmdDesignDelete = nullptr;
  QPushButton* cmdDesignSave = nullptr;  // element 1, objectName "cmdDesignSave_1"
  QLabel* lblHelp = nullptr;
  QPlainTextEdit* txtDesignHelp = nullptr;
  QMenu* mnuDPopup = nullptr;
  QAction* mnuDCopy = nullptr;
  QAction* mnuDDelete = nullptr;

  // The pages that own their controls.
  DesignWallPage* wallPage = nullptr;
  DesignStrutPage* strutPage = nullptr;
  DesignWalePage* walePage = nullptr;
  DesignTimberPage* timberPage = nullptr;
  DesignAnchorPage* anchorPage = nullptr;


private:
  std::vector<DesignPage> pages_;
  QPointer<QWidget> mainWindow_;
  std::string deletedFamily_;  // the family a delete took an option record from
  std::string openedFile_;
  FileStamp openedStamp_;                 // the file as the window read it
  std::vector<std::string> linesAtOpen_;  // the model as the window read it
};

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_FRMDESIGN_H
