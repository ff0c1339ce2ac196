// The strut page of the design window: the strut groups, each of one member
// kind and size down to its lowest depth, with the spans, the corner braces
// and the bolts of the group. The page owns its list, member combos and
// entry boxes and answers its kind combo; the window runs the row commands
// over it.
//
// The class stands in a header of its own, apart from its page file
// (frmdesign_strut.cpp): the page's table of entry boxes (designboxes.h) names
// its members, and the page file reads that table.
#ifndef KADON_MAIN_DESIGN_DESIGNPAGE_STRUT_H
#define KADON_MAIN_DESIGN_DESIGNPAGE_STRUT_H

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace kadon {

class frmDesign;
struct DesignPage;
struct DesignStrutRecord;

class DesignStrutPage : public QWidget {
  Q_OBJECT

public:
  // Built later by Build, once the page stands in the window's tabs.
  explicit DesignStrutPage(frmDesign& window);

  void Build();
  // The page as the row commands see it.
  void Describe(DesignPage& strut);
  // The selected row into the combos and entry boxes; none selected shows
  // the first kind and size with empty boxes.
  void ShowRow();
  // The combos and boxes into a record, with the chosen size's section
  // from the member library.
  void ReadEntries(DesignStrutRecord& s) const;

public slots:
  void cmbDStrutFrame_Click();

public:
  // The controls, named as the design names them (objectName the same).
  QTableWidget* ViewDStrut = nullptr;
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

private:
  frmDesign& window_;
};

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNPAGE_STRUT_H
