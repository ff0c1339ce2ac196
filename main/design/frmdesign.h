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
// tabs and buttons and runs the row commands over the page shown; each page
// builds its controls, describes its rows and answers its own controls in a
// file of its own (frmdesign_wall.cpp with the wall families' option panels,
// frmdesign_strut.cpp, frmdesign_wale.cpp, frmdesign_timber.cpp,
// frmdesign_anchor.cpp), over its table of entry boxes (designboxes.h).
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

struct DesignWallSegmentRecord;
struct DesignStrutRecord;
struct DesignWaleRecord;
struct DesignTimberRecord;
struct DesignAnchorRecord;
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

  void tabDesign_Click();
  void cmbDVwFrame_Click();
  void cmbDStrutFrame_Click();
  void cmbDWaleFrame_Click();
  void cmbDAncFrame_Click();
  void cmbDVwSize_Click();
  void cmbDAncSoilNo_Click();
  void chk09_Click();
  void optAllow_Click();
  void optStrength_Click();
  void optDAncNoSf_Click();
  void optDAncSf_Click();
  void txtDAnctau_Change();
  void ViewDVwall_ItemClick();
  void ViewDStrut_ItemClick();
  void ViewDWale_ItemClick();
  void ViewDTimber_ItemClick();
  void ViewDAnchor_ItemClick();

  // Row commands of the shown page.
  void cmdDesignInsert_Click();
  void cmdDesignAdjust_Click();
  void cmdDesignDelete_Click();
  void mnuDCopy_Click();
  void mnuDDelete_Click();
  void AddVwNumber(const QString& VwName, int slot);
  void ClearRecordAfterLast(QTableWidget* list, int optionIndex);
  // A key (original key code and shift bits) or a released mouse button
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
  void BuildWallPage(QWidget* page);
  void BuildStrutPage(QWidget* page);
  void BuildWalePage(QWidget* page);
  void BuildTimberPage(QWidget* page);
  void BuildAnchorPage(QWidget* page);
  void ConnectHandlers();
  void ConnectFieldBehaviour();

  // The five pages' descriptions, in tab order, over the built controls.
  void DescribePages();
  void DescribeWallPage(DesignPage& wall);
  void DescribeStrutPage(DesignPage& strut);
  void DescribeWalePage(DesignPage& wale);
  void DescribeTimberPage(DesignPage& timber);
  void DescribeAnchorPage(DesignPage& anchor);
  // The page of a tab; a tab out of range is the last page.
  const DesignPage& PageOfTab(int tab) const;
  // The page whose list has the name of `list` (any letter case), or none.
  const DesignPage* PageOfList(const QTableWidget* list) const;
  // The wall page's option records, one per segment of a wall family
  // (HP, SP, CI, SC, DW), kept in segment order beside the segments: what
  // the row commands do to them besides the segments themselves.
  void SetNeighbourDepths(QTableWidget* list, int p, int count);
  void InsertFamilyRecord(const std::string& family, int p);
  std::string EntryFamily(int r) const;
  bool FamilyHasRoom(int r);
  void FollowFamilyChange(int r, const std::string& before);
  int RemoveFamilyRecord(const std::string& family, int s);
  void ClearFamilyRecord(int optionIndex);

  // The opening steps after the load: read, derive, fill, show page 0.
  void Rebuild();
  void FillLists();
  // The selected row (from 1) of a list with rows; with none selected the
  // first row is selected and counts. 0 for an empty list.
  int SelectedRow(QTableWidget* list);
  void ShowWallPanel(const std::string& family, bool withUsedReduction);
  void FillSizeCombo(QComboBox* sizes, int kindTable, int kind);
  // A strut, wale or anchor kind chosen: its sizes, the first of them and the
  // defaults of its entry boxes; no kind leaves the size list disabled.
  void MemberKindChosen(QComboBox* kinds, QComboBox* sizes, int kindTable, const char* defaults);
  void SetEntry(QComboBox* combo, int entry);
  void ShowWallRow();
  void ShowStrutRow();
  void ShowWaleRow();
  void ShowTimberRow();
  void ShowAnchorRow();
  bool FillLayerCombo();
  void SetButtons(bool rowShown);
  int CurrentRowNumber(QTableWidget* list);
  void WriteOptionPanel(const std::string& family, int slot);
  // A page's entry boxes into its record, for an inserted row and a
  // modified one alike (numbering and the list row stay with the caller).
  void ReadSegmentEntries(DesignWallSegmentRecord& s);
  void ReadStrutEntries(DesignStrutRecord& s);
  void ReadWaleEntries(DesignWaleRecord& w);
  void ReadTimberEntries(DesignTimberRecord& t);
  void ReadAnchorEntries(DesignAnchorRecord& a);

public:
  // The controls, named as the design names them (objectName the same).
  QTabWidget* tabDesign = nullptr;
  QTableWidget* ViewDVwall = nullptr;
  QTableWidget* ViewDStrut = nullptr;
  QTableWidget* ViewDWale = nullptr;
  QTableWidget* ViewDTimber = nullptr;
  QTableWidget* ViewDAnchor = nullptr;
  QPushButton* cmdDesignAdjust = nullptr;
  QPushButton* cmdDesignInsert = nullptr;
  QPushButton* cmdDesignDelete = nullptr;
  QPushButton* cmdDesignSave = nullptr;  // element 1, objectName "cmdDesignSave_1"
  QLabel* lblHelp = nullptr;
  QPlainTextEdit* txtDesignHelp = nullptr;
  QMenu* mnuDPopup = nullptr;
  QAction* mnuDCopy = nullptr;
  QAction* mnuDDelete = nullptr;

  // Wall page.
  QGroupBox* fraDVwInput = nullptr;
  QLineEdit* txtDVwTopDepth = nullptr;
  QLineEdit* txtDVwDepth = nullptr;
  QComboBox* cmbDVwFrame = nullptr;
  QComboBox* cmbDVwSize = nullptr;
  QLabel* lblDVwallUsed = nullptr;
  QLineEdit* txtDVwallUsed = nullptr;
  QGroupBox* fraDHpOpt = nullptr;
  QLineEdit* txtDHpSf = nullptr;
  QLineEdit* txtDHpLop = nullptr;
  QGroupBox* fraDSpOpt = nullptr;
  QLineEdit* txtDSpSf = nullptr;
  QLineEdit* txtDSpaStress = nullptr;
  QLineEdit* txtDSpaShear = nullptr;
  QLineEdit* txtDSpstrRed = nullptr;
  QLineEdit* txtDSpshRed = nullptr;
  QGroupBox* fraDCIPOpt = nullptr;
  QLineEdit* txtDCIPSf = nullptr;
  QLineEdit* txtDCIPSick = nullptr;
  QLineEdit* txtDCIPSisa = nullptr;
  QLineEdit* txtDCIPCDia = nullptr;
  QLineEdit* txtDCIPMinD = nullptr;
  QLineEdit* txtDCIPshDia = nullptr;
  QLineEdit* txtDCIPshSpace = nullptr;
  QGroupBox* fraDSCWOpt = nullptr;
  QLineEdit* txtDSCWSf = nullptr;
  QLineEdit* txtDSCWDia = nullptr;
  QLineEdit* txtDSCWHpSf = nullptr;
  QLineEdit* txtDSCWHpLop = nullptr;
  QGroupBox* fraDDwOpt = nullptr;
  QRadioButton* optAllow = nullptr;
  QRadioButton* optStrength = nullptr;
  QLabel* lblDDwStSf = nullptr;
  QLabel* lblDDwLtSf = nullptr;
  QLabel* lblDDwSick = nullptr;
  QLabel* lblDDwSisa = nullptr;
  QLineEdit* txtDDwStSf = nullptr;
  QLineEdit* txtDDwLtSf = nullptr;
  QLineEdit* txtDDwSick = nullptr;
  QLineEdit* txtDDwSisa = nullptr;
  QCheckBox* chk09 = nullptr;
  QLabel* lbl09 = nullptr;
  QLineEdit* txt09 = nullptr;

  // Strut page.
  QGroupBox* fraDStrutInput = nullptr;
  QLineEdit* txtDStrutDepth = nullptr;
  QComboBox* cmbDStrutFrame = nullptr;
  QComboBox* cmbDStrutSize = nullptr;
  QLineEdit* txtDStrutUsed = nullptr;
  QGroupBox* fraDStrutStraight = nullptr;
  QLineEdit* txtDStrutSf = nullptr;
  QLineEdit* txtDStrutw = nullptr;
  QGroupBox* fraDStrutLop = nullptr;
  QLineEdit* txtDStrutLength1 = nullptr;
  QLineEdit* txtDStrutLength2 = nullptr;
  QGroupBox* fraDStrutCorner = nullptr;
  QLineEdit* txtDStrutCsSpace = nullptr;
  QLineEdit* txtDStrutCsAngle = nullptr;
  QGroupBox* fraDStrutCsLop = nullptr;
  QLineEdit* txtDStrutCsLength1 = nullptr;
  QLineEdit* txtDStrutCsLength2 = nullptr;
  QGroupBox* fraDStrutBolt = nullptr;
  QLineEdit* txtDStrutawBolt = nullptr;
  QLineEdit* txtDStrutaBolt = nullptr;
  QLineEdit* txtDStrutMinBolt = nullptr;

  // Wale page.
  QGroupBox* fraDWaleInput = nullptr;
  QLineEdit* txtDWaleDepth = nullptr;
  QComboBox* cmbDWaleFrame = nullptr;
  QComboBox* cmbDWaleSize = nullptr;
  QLineEdit* txtDWaleUsed = nullptr;
  QGroupBox* fraDWaleFixity = nullptr;
  QRadioButton* optDWaleHalfFix = nullptr;
  QRadioButton* optDWaleFix = nullptr;
  QGroupBox* fraDWaleOpt = nullptr;
  QLineEdit* txtDWaleSf = nullptr;
  QLineEdit* txtDWaleLength = nullptr;

  // Timber page.
  QGroupBox* fraDTimInput = nullptr;
  QLineEdit* txtDTimTopDepth = nullptr;
  QLineEdit* txtDTimDepth = nullptr;
  QLineEdit* txtDTimSiga = nullptr;
  QLineEdit* txtDTimTawa = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtDTimHweb = nullptr;
  QLineEdit* txtDTimPreRed = nullptr;

  // Anchor page.
  QGroupBox* fraDAncInput = nullptr;
  QLineEdit* txtDAncDepth = nullptr;
  QComboBox* cmbDAncFrame = nullptr;
  QComboBox* cmbDAncSize = nullptr;
  QGroupBox* Frame29 = nullptr;
  QComboBox* cmbDAncSoilNo = nullptr;
  QLineEdit* txtDAnctau = nullptr;
  QGroupBox* fraDAncOpt = nullptr;
  QLineEdit* txtDAncMinFree = nullptr;
  QLineEdit* txtDAncMinAnchor = nullptr;
  QLineEdit* txtDAncdia = nullptr;
  QLineEdit* txtDAncMinAxial = nullptr;
  QLineEdit* txtDAncSf = nullptr;
  QGroupBox* fraDAncLop = nullptr;
  QRadioButton* optDAncNoSf = nullptr;
  QRadioButton* optDAncSf = nullptr;
  QLineEdit* txtDAncFreeMargin = nullptr;
  QLabel* lblDAncSet = nullptr;
  QLineEdit* txtDAncSet = nullptr;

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
