// The wale page of the design window: the wales, each of one member kind
// and size down to its lowest depth, with their fixity and span.
#include "main/design/designpage_wale.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "main/design/designboxes.h"
#include "main/design/frmdesign.h"
#include "main/editor/Clpboard.h"
#include "main/model/designdata.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"

namespace kadon {
using namespace designform;

// Keeps the owning window for MemberKindChosen and SetButtons.
DesignWalePage::DesignWalePage(frmDesign& window) : window_(window) {}

// kWaleBoxes is placed in two steps inside the input frame, before and after the row of kind and
// size combos (the second call passes true), and again in the option frame.
void DesignWalePage::Build() {
  ViewDWale = List(this, "ViewDWale", 525, 435);
  fraDWaleInput = Frame(this, "fraDWaleInput", "부재사항", 525, 2010, 8250, 1740);
  {
    Flow f(fraDWaleInput, 8250);
    PlaceBoxes(*this, f, kWaleBoxes, &DesignWalePage::fraDWaleInput);
    f.NewRow();
    cmbDWaleFrame = f.Combo("cmbDWaleFrame", "부재종류", 2000);
    cmbDWaleSize = f.Combo("cmbDWaleSize", "부재규격", 3300);
    PlaceBoxes(*this, f, kWaleBoxes, &DesignWalePage::fraDWaleInput, true);
  }
  fraDWaleFixity = Frame(this, "fraDWaleFixity", "", 555, 3810, 3405, 1095);
  optDWaleHalfFix = Option(fraDWaleFixity, "optDWaleHalfFix", "단일보고려", 200, 250, 2000);
  optDWaleFix = Option(fraDWaleFixity, "optDWaleFix", "연속보고려", 200, 620, 2000);
  // The two fixity options share one exclusive group, so checking one unchecks the other.
  auto* group = new QButtonGroup(fraDWaleFixity);
  group->addButton(optDWaleHalfFix);
  group->addButton(optDWaleFix);
  fraDWaleOpt = Frame(this, "fraDWaleOpt", "", 4140, 3810, 4635, 1095);
  {
    Flow f(fraDWaleOpt, 4635, 150, 250);
    PlaceBoxes(*this, f, kWaleBoxes, &DesignWalePage::fraDWaleOpt);
  }
}

void DesignWalePage::Describe(DesignPage& wale) {
  BindTable(wale, DesignWale, RecordCounts.designWales, kDesignWaleCapacity);
  wale.list = ViewDWale;
  wale.columns = MemberColumns();
  wale.depthBox = txtDWaleDepth;
  wale.noDepth = "삽입할 수 없습니다.";
  wale.full = "띠장을 더 추가할 수 없습니다.";
  wale.clearedWhenEmpty = BoxesOf(*this, kWaleBoxes);
  wale.orderingDepth = [](int k) { return DesignWale[static_cast<size_t>(k)].depth; };
  // Resets the record but carries its usedReduction over the reset.
  wale.clearAfterLast = [](int k) {
    const float used = DesignWale[static_cast<size_t>(k)].usedReduction;
    DesignWale[static_cast<size_t>(k)] = {};
    DesignWale[static_cast<size_t>(k)].usedReduction = used;
  };
  wale.setNumber = [](int k, int16_t number) { DesignWale[static_cast<size_t>(k)].waleNo = number; };
  wale.store = [this](int k) { ReadEntries(DesignWale[static_cast<size_t>(k)]); };
  // A store is refused while the span length box reads 0; focus goes to that box and nothing is
  // written.
  wale.canStore = [this](int) {
    if (Read(txtDWaleLength) == 0) {
      Refuse("분담 Span 간격을 입력하세요.", "수정오류");
      txtDWaleLength->setFocus();
      return false;
    }
    return true;
  };
  // The kind and size names are looked up with the same 2 that MemberKindChosen and LibrarySize
  // use on this page.
  wale.recordCells = [](int k) {
    const DesignWaleRecord& w = DesignWale[static_cast<size_t>(k)];
    return QStringList{QString::number(k), Num(w.depth), KindName(2, w.kindIndex),
                       SizeName(2, w.kindIndex, w.sizeIndex)};
  };
  wale.entryCells = [this] {
    return QStringList{txtDWaleDepth->text(), cmbDWaleFrame->currentText(), cmbDWaleSize->currentText()};
  };
  wale.copy = CopyDWaleRow;
  wale.show = [this] { ShowRow(); };
}

// Refills the size combo for the chosen kind through the window; the "DWA" tag is passed as it
// stands.
void DesignWalePage::cmbDWaleFrame_Click() {
  window_.MemberKindChosen(cmbDWaleFrame, cmbDWaleSize, 2, "DWA");
}

// The order matters: the kind is set first, and its click handler refills the size combo before a
// size entry is chosen, otherwise the size would index the old list.
void DesignWalePage::ShowRow() {
  const int r = frmDesign::SelectedRow(ViewDWale);
  if (r == 0) {
    ClearBoxes(*this, kWaleBoxes, Part::Keys);
    frmDesign::SetEntry(cmbDWaleFrame, 1);
    cmbDWaleFrame_Click();
    frmDesign::SetEntry(cmbDWaleSize, 1);
    ClearBoxes(*this, kWaleBoxes, Part::Values);
    optDWaleHalfFix->setChecked(true);
    // An empty selection leaves the half-fixed option checked and switches the buttons off.
    window_.SetButtons(false);
    return;
  }
  const DesignWaleRecord& w = DesignWale[static_cast<size_t>(r)];
  ShowKeys(*this, kWaleBoxes, ViewDWale, r);
  frmDesign::SetEntry(cmbDWaleFrame, w.kindIndex);
  cmbDWaleFrame_Click();
  frmDesign::SetEntry(cmbDWaleSize, w.sizeIndex);
  ShowValues(*this, kWaleBoxes, w);
  // Fixity 1 is the single-beam option; any other value shows the continuous one.
  if (w.fixity == 1) {
    optDWaleHalfFix->setChecked(true);
  } else {
    optDWaleFix->setChecked(true);
  }
  window_.SetButtons(true);
}

void DesignWalePage::ReadEntries(DesignWaleRecord& w) const {
  w.kindIndex = static_cast<int16_t>(Entry(cmbDWaleFrame));
  w.sizeIndex = static_cast<int16_t>(Entry(cmbDWaleSize));
  ReadBoxes(*this, kWaleBoxes, w);
  // Written as 1 or 2, the same coding that ShowRow reads back.
  w.fixity = static_cast<int16_t>(optDWaleHalfFix->isChecked() ? 1 : 2);
  // No library kind chosen ("사용자"): a wale that has a size keeps it,
  // name and section values (a size the library does not hold).
  if (KeepsOwnSize(w.kindIndex, w.sizeName)) {
    // The stored name and section values stay as they were, and only the size index is zeroed.
    w.sizeIndex = 0;
    return;
  }
  // A library size overwrites the name and the three section properties with the library's values.
  w.sizeName = EntryText(cmbDWaleSize);
  const MemberLibrarySize& lib = LibrarySize(2, w.kindIndex, w.sizeIndex);
  w.sectionModulus = lib.Properties[kPropSectionModulus];
  w.area = lib.Properties[kPropArea];
  w.inertia = lib.Properties[kPropInertia];
}

}  // namespace kadon
