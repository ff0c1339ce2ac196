// The wale page of the design window: the wales, each of one member kind
// and size down to its lowest depth, with their fixity and span. The page
// owns its list, member combos and entry boxes and answers its kind combo;
// the window runs the row commands over it.
//
// The class stands in a header of its own, apart from its page file
// (frmdesign_wale.cpp): the page's table of entry boxes (designboxes.h) names
// its members, and the page file reads that table.
#ifndef KADON_MAIN_DESIGN_DESIGNPAGE_WALE_H
#define KADON_MAIN_DESIGN_DESIGNPAGE_WALE_H

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace kadon {

class frmDesign;
struct DesignPage;
struct DesignWaleRecord;

class DesignWalePage : public QWidget {
  Q_OBJECT

public:
  // Built later by Build, once the page stands in the window's tabs.
  explicit DesignWalePage(frmDesign& window);

  void Build();
  // The page as the row commands see it.
  void Describe(DesignPage& wale);
  // The selected row into the combos and entry boxes; none selected shows
  // the first kind and size with empty boxes.
  void ShowRow();
  // The combos, boxes and fixity into a record, with the chosen size's
  // section from the member library.
  void ReadEntries(DesignWaleRecord& w) const;

public slots:
  void cmbDWaleFrame_Click();

public:
  // The controls, named as the design names them (objectName the same).
  QTableWidget* ViewDWale = nullptr;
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

private:
  frmDesign& window_;
};

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNPAGE_WALE_H
