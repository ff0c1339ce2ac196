// The model page of the main program: the model edited one table per tab
// of `SSTab1` (project, soils, soil profile, vertical wall, struts,
// anchors, slabs, inner walls), each table as a list with a row of entry
// boxes under it, the row buttons and the help box.
//
// While the page is open the lists are the working copy of the model
// tables: every row command changes the list and writes it back into its
// table at once; the file is written only by "확인(&S)". Each opening reads
// the current analysis input file again.
//
// The page lives inside the main window, which hands it the window's field
// procedures and navigator, hides its other pages on opening and writes the
// model on saving.
#ifndef KADON_MAIN_EDITOR_FRMEMODEL_H
#define KADON_MAIN_EDITOR_FRMEMODEL_H

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/model/filestamp.h"
#include "main/model/stepreferences.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kadon {

class FieldBehaviour;
class FieldProcedures;
class clsnavi;

class frmeModel : public QWidget {
  Q_OBJECT
public:
  frmeModel(FieldProcedures& fields, clsnavi& navi, QWidget* parent = nullptr);
  ~frmeModel() override;

  // Set by the main window: hides its text page, print-mode frame and step
  // page when the model page opens.
  void SetHideOtherPages(std::function<void()> hide) { hideOtherPages_ = std::move(hide); }
  // Set by the main window: writes the model to the file the page was
  // opened on; false when the write failed. Default: the model writer.
  void SetSaveToDat(std::function<bool(const std::string&)> save) { saveToDat_ = std::move(save); }

  // Hosted in a frame of the main window: the page shows and hides that
  // frame with itself, Esc is left to the window's cancel button, and the
  // lists' pop-up is the window's menu.
  void SetFrame(QWidget* frame) { frame_ = frame; }
  void SetEscapeShortcutEnabled(bool enabled);
  void UsePopupMenu(QMenu* menu);
  // The current file changed: the page closes without saving.
  void CloseUnsaved();

public slots:
  // Opens the page on the current analysis input file (RecentFiles(1)).
  void mnuModel_Click();

public:
  // The file the page was opened on; empty when it is not open.
  const std::string& OpenedFile() const { return openedFile_; }
  // True while the page is open with a change of the model not saved.
  bool HasUnsavedEdits() const;
  // The current file changed: the page, open on another file, closes.
  void CurrentFileChanged(const std::string& path);

  // Member library choice.
  void FillKindCombos();
  // Rows shown in the entry boxes.
  void ShowSelectedRow(QTableWidget* list);
  void lstSoil_Click();
  void ResetEmptyTab();
  // The tab change.
  void SSTab1_Click();

public slots:
  // Row commands.
  void cmdModelAdd_Click();
  void cmdModelCopy_Click();
  void cmdModelDelete_Click();
  void mnuMCopy_Click();
  void mnuMDelete_Click();

public:
  void ShortCut(QTableWidget* list, int16_t KeyCode, int16_t Shift);
  void DPopup(QTableWidget* list, int16_t Button, const QPoint& globalPos);
  // Storing the lists into the model.
  // The role of a soil's values line that holds the ninth value of its row
  // in the layer form, which the line does not show.
  static constexpr int kNinthValueRole = Qt::UserRole + 1;
  // The role of a soil's name line that holds the soil's number: as the
  // file gave it, kept through a modify; PROFILE rows and step lines name
  // the soil by it.
  static constexpr int kSoilNumberRole = Qt::UserRole + 2;
  void StoreListsToModel();
  void StoreSoilListToModel();
  void PadDepthText();
  void RestoreDepthText();

public slots:
  // Leaving.
  void cmdModelSave_Click();
  void cmdModelCancel_Click();

public:
  bool MemberCombosActive = false;

  // The controls, by the names the users and the tests know them.
  QTabWidget* SSTab1 = nullptr;
  QLineEdit* txtProj = nullptr;
  QLineEdit* txtDivision = nullptr;
  std::array<QRadioButton*, 2> optSolution{};
  std::array<QRadioButton*, 2> optEcho{};
  QComboBox* cmbOutput = nullptr;
  QLineEdit* txtPointsPlus = nullptr;
  QLineEdit* txtPointsMinus = nullptr;

  QListWidget* lstSoil = nullptr;
  // The captions over the soil list's two lines of a soil.
  QLabel* lblSoilHeader1 = nullptr;
  QLabel* lblSoilHeader2 = nullptr;
  QLineEdit* txtSoilno = nullptr;
  QLineEdit* txtSoilName = nullptr;
  // txtGammat, txtGammasub, txtCtop, txtPhiTop, txtKsTop, txtCbot,
  // txtPhiBot, txtKsBot: the order of the soil list's second line.
  std::array<QLineEdit*, 8> soilValues{};

  QTableWidget* ViewDepth = nullptr;
  QTableWidget* ViewVwall = nullptr;
  QTableWidget* ViewSt = nullptr;
  QTableWidget* ViewAnch = nullptr;
  QTableWidget* ViewSlab = nullptr;
  QTableWidget* ViewWall = nullptr;
  QComboBox* cmbVwallKinds = nullptr;
  QComboBox* cmbVwallSize = nullptr;
  QComboBox* cmbStKinds = nullptr;
  QComboBox* cmbStSize = nullptr;
  QComboBox* cmbAnchkinds = nullptr;
  QComboBox* cmbAnchSize = nullptr;
  QLineEdit* txtVwallIrat = nullptr;
  QLabel* lblVwallIrat = nullptr;

  QPushButton* cmdModelCopy = nullptr;
  QPushButton* cmdModelAdd = nullptr;
  QPushButton* cmdModelDelete = nullptr;
  QPushButton* cmdModelSave = nullptr;
  QPushButton* cmdModelCancel = nullptr;
  QPlainTextEdit* txtModelHelp = nullptr;

  QMenu* mnuMPopup = nullptr;
  QAction* mnuMCopy = nullptr;
  QAction* mnuMDelete = nullptr;

  // Any entry box of the page by its name ("txtDepth", "txtSoilno", ...).
  QLineEdit* Box(const char* name) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A tab with a list view: its list, row-number box, value boxes in
  // column order and, on the wall, strut and anchor tabs, its selectors.
  struct RowTab {
    QTableWidget* list = nullptr;
    QLineEdit* numberBox = nullptr;
    std::vector<QLineEdit*> values;
    QComboBox* kinds = nullptr;
    QComboBox* sizes = nullptr;
  };
  // In the order of a page's member library (ModelPage::memberFamily).
  enum class Family { Wall, Strut, Anchor };

  void ShowPage(bool shown);
  void BuildProjectTab();
  void BuildSoilTab();
  void BuildRowTabs();
  void BuildButtons();
  void WireFieldBehaviour();
  QLineEdit* MakeBox(QWidget* parent, const char* name);
  QLineEdit* MakeNumberBox(QWidget* parent, const char* name);

  void FillProjectTab();
  void FillSoilList();
  void AlignSoilHeaders();
  void FillListViews();
  void FillListView(int tab);

  void KindChosen(Family family);
  void SizeChosen(Family family);
  void ComputeEfficiencyInertia();
  void SetEfficiencyBoxShown(bool shown);
  void SelectSoilPair(int first, bool selected);

  int CurrentTab() const;
  int16_t& CountOfTab(int tab);
  int CapacityOfTab(int tab) const;
  static int SelectedRow(QTableWidget* list);  // from 1; 0 when none
  void SelectLastRow(QTableWidget* list);
  void SortByDepth(QTableWidget* list);
  std::vector<std::string> SoilLinesFromBoxes() const;
  void RefuseInsert(int tab);
  // Step lines name struts, anchors, slabs, inner walls, profile layers and
  // soils by number (PROFILE rows name soils too): the number each record
  // has, as the file gave it, which is its place only in a table numbered
  // 1, 2, 3 ... in order. A row command marks each row of the tab's list
  // with its place before the command (column 0, which the store
  // rewrites); RenumberingOfMarkedRows pairs the number each record had
  // with the place it takes, and FollowStepReferences offers to renumber
  // the lines whose record's number changed.
  void MarkRowNumbers(int tab);
  RowRenumbering RenumberingOfMarkedRows(int tab, int oldCount) const;
  void FollowStepReferences(int tab, const RowRenumbering& renumbering);
  // The soil tab's delete: every soil with a selected line.
  void DeleteSelectedSoils();
  // The number of soil j of the list (from 1), and a number no soil of
  // the list holds.
  int SoilNumberAt(int j) const;
  int UnusedSoilNumber() const;
  // A model without a PROFILE group has a layer for each soil (as the
  // analysis takes a row in the layer form), which no save writes: after a
  // soil command that found the profile so (`seeded`), the layers are the
  // soils' again.
  void KeepSeededProfile(bool seeded);
  // The yes/no box that lists the changed numbers; true for "yes".
  bool AskToFollow(SupportTable table, const std::vector<StepReference>& changed);

  FieldProcedures& fields_;
  clsnavi& navi_;
  std::unique_ptr<FieldBehaviour> behaviour_;
  std::function<void()> hideOtherPages_;
  std::function<bool(const std::string&)> saveToDat_;
  std::string openedFile_;
  FileStamp openedStamp_;                 // the file as the page read it
  std::vector<std::string> linesAtOpen_;  // the model as the page showed it first
  std::array<RowTab, 8> rowTabs_{};  // tabs 2 to 7
  bool soilMouseDown_ = false;
  QPointer<QWidget> frame_;
  QObject* escape_ = nullptr;
};

}  // namespace kadon

#endif  // KADON_MAIN_EDITOR_FRMEMODEL_H
