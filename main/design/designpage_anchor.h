// The anchor page of the design window: the anchors, one row a level, each
// of one member kind and size, with the friction box of the soil layers
// (one value a layer, shared by every anchor) and the free-length choice.
// The page owns its list, combos, boxes and options and answers them; the
// window runs the row commands over it.
//
// The class stands in a header of its own, apart from its page file
// (frmdesign_anchor.cpp): the page's table of entry boxes (designboxes.h) names
// its members, and the page file reads that table.
#ifndef KADON_MAIN_DESIGN_DESIGNPAGE_ANCHOR_H
#define KADON_MAIN_DESIGN_DESIGNPAGE_ANCHOR_H

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace kadon {

class frmDesign;
struct DesignPage;
struct DesignAnchorRecord;

class DesignAnchorPage : public QWidget {
  Q_OBJECT

public:
  // Built later by Build, once the page stands in the window's tabs.
  explicit DesignAnchorPage(frmDesign& window);

  void Build();
  // The page as the row commands see it.
  void Describe(DesignPage& anchor);
  // The selected row into the combos, boxes and options; none selected
  // shows the first kind and size with empty boxes.
  void ShowRow();
  // The combos, boxes and options into a record, with the chosen size's
  // section from the member library.
  void ReadEntries(DesignAnchorRecord& a) const;

public slots:
  void cmbDAncFrame_Click();
  void cmbDAncSoilNo_Click();
  void optDAncNoSf_Click();
  void optDAncSf_Click();
  void txtDAnctau_Change();

public:
  // The controls, named as the design names them (objectName the same).
  QTableWidget* ViewDAnchor = nullptr;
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
  // The profile's layer numbers into the layer combo; false, after saying
  // so, when the model has no layers.
  bool FillLayerCombo();

  frmDesign& window_;
};

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNPAGE_ANCHOR_H
