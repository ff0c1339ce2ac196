// The wall page of the design window: the wall segments, each of one member
// kind and size between two depths, and beside them the option records of
// their wall family (H-pile, sheet pile, CIP, SCW, D-wall), one a segment in
// segment order, shown in the family's option panel below the entries. The
// page owns its list, combos, boxes and panels and answers them; the window
// runs the row commands over it, and the page does to the option records
// what a row command does to a segment.
//
// The class stands in a header of its own, apart from its page file
// (frmdesign_wall.cpp): the page's tables of entry boxes (designboxes.h)
// name its members, and the page file reads those tables.
#ifndef KADON_MAIN_DESIGN_DESIGNPAGE_WALL_H
#define KADON_MAIN_DESIGN_DESIGNPAGE_WALL_H

#include <QString>
#include <QWidget>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace kadon {

class frmDesign;
struct DesignPage;
struct DesignWallSegmentRecord;

class DesignWallPage : public QWidget {
  Q_OBJECT

public:
  // Built later by Build, once the page stands in the window's tabs.
  explicit DesignWallPage(frmDesign& window);

  void Build();
  // The page as the row commands see it.
  void Describe(DesignPage& wall);
  // The selected row into the combos, boxes and its family's panel; none
  // selected shows the first kind with the H-pile panel empty.
  void ShowRow();
  // The boxes and combos into a segment, with the chosen size's section
  // from the member library.
  void ReadEntries(DesignWallSegmentRecord& s) const;
  // The option panel of a family shown, the others hidden; with
  // `withUsedReduction` the used-member reduction follows the family.
  void ShowWallPanel(const std::string& family, bool withUsedReduction);

  // The option records, one per segment of a wall family (HP, SP, CI, SC,
  // DW), kept in segment order beside the segments: what the row commands
  // do to them besides the segments themselves.
  void AddVwNumber(const QString& VwName, int slot);
  void SetNeighbourDepths(QTableWidget* list, int p, int count);
  void InsertFamilyRecord(const std::string& family, int p);
  std::string EntryFamily(int r) const;
  bool FamilyHasRoom(int r);
  void FollowFamilyChange(int r, const std::string& before);
  int RemoveFamilyRecord(const std::string& family, int s);
  // The option record of `family` a delete left behind its last one.
  void ClearFamilyRecord(const std::string& family, int optionIndex);

public slots:
  void cmbDVwFrame_Click();
  void cmbDVwSize_Click();
  void chk09_Click();
  void optAllow_Click();
  void optStrength_Click();
  void ViewDVwall_ItemClick();

public:
  // The controls, named as the design names them (objectName the same).
  QTableWidget* ViewDVwall = nullptr;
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

private:
  void WriteOptionPanel(const std::string& family, int slot);

  frmDesign& window_;
};

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNPAGE_WALL_H
