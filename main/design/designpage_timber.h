// The timber lagging page of the design window: the lagging between two
// depths with its allowed stresses, the H-pile flange and the arching
// reduction. The page owns its list and entry boxes; the window runs the
// row commands over it and asks it to show a row or read its entries.
//
// The class stands in a header of its own, apart from its page file
// (frmdesign_timber.cpp): the page's table of entry boxes (designboxes.h) names
// its members, and the page file reads that table.
#ifndef KADON_MAIN_DESIGN_DESIGNPAGE_TIMBER_H
#define KADON_MAIN_DESIGN_DESIGNPAGE_TIMBER_H

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace kadon {

class frmDesign;
struct DesignPage;
struct DesignTimberRecord;

class DesignTimberPage : public QWidget {
  Q_OBJECT

public:
  // Built later by Build, once the page stands in the window's tabs.
  explicit DesignTimberPage(frmDesign& window);

  void Build();
  // The page as the row commands see it.
  void Describe(DesignPage& timber);
  // The selected row into the entry boxes; none selected clears them.
  void ShowRow();
  // The entry boxes into a record, keys and values.
  void ReadEntries(DesignTimberRecord& t) const;

  // The controls, named as the design names them (objectName the same).
  QTableWidget* ViewDTimber = nullptr;
  QGroupBox* fraDTimInput = nullptr;
  QLineEdit* txtDTimTopDepth = nullptr;
  QLineEdit* txtDTimDepth = nullptr;
  QLineEdit* txtDTimSiga = nullptr;
  QLineEdit* txtDTimTawa = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* txtDTimHweb = nullptr;
  QLineEdit* txtDTimPreRed = nullptr;

private:
  frmDesign& window_;
};

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNPAGE_TIMBER_H
