// The strut page of the design window: the strut groups, each of one member
// kind and size down to its lowest depth, with the spans, the corner braces
// and the bolts of the group.
#include "main/design/designpage_strut.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "main/design/designboxes.h"
#include "main/design/frmdesign.h"
#include "main/editor/Clpboard.h"
#include "main/model/memberlib.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"

namespace kadon {
using namespace designform;

DesignStrutPage::DesignStrutPage(frmDesign& window) : window_(window) {}

// The member frame holds its table boxes on both sides of the kind and size row. The straight and
// corner frames each hold a frame of support spans, and the bolts have a frame of their own.
void DesignStrutPage::Build() {
  ViewDStrut = List(this, "ViewDStrut", 500, 450);
  fraDStrutInput = Frame(this, "fraDStrutInput", "부재사항", 495, 2010, 8250, 1650);
  {
    Flow f(fraDStrutInput, 8250);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutInput);
    f.NewRow();
    cmbDStrutFrame = f.Combo("cmbDStrutFrame", "부재종류", 2000);
    cmbDStrutSize = f.Combo("cmbDStrutSize", "부재규격", 3300);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutInput, true);
  }
  fraDStrutStraight = Frame(this, "fraDStrutStraight", "직선Strut", 495, 3795, 3540, 1515);
  {
    Flow f(fraDStrutStraight, 3540, 120, 270);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutStraight);
  }
  // A child of the straight frame, so its position is measured inside that frame.
  fraDStrutLop = Frame(fraDStrutStraight, "fraDStrutLop", "지지간격", 100, 930, 3340, 520);
  {
    Flow f(fraDStrutLop, 3340, 100, 200);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutLop);
  }
  fraDStrutCorner = Frame(this, "fraDStrutCorner", "Corner Strut", 4155, 3795, 2655, 1515);
  {
    Flow f(fraDStrutCorner, 2655, 120, 270);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutCorner);
  }
  fraDStrutCsLop = Frame(fraDStrutCorner, "fraDStrutCsLop", "지지간격", 100, 930, 2455, 520);
  {
    Flow f(fraDStrutCsLop, 2455, 80, 200);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutCsLop);
  }
  fraDStrutBolt = Frame(this, "fraDStrutBolt", "Bolt", 6915, 3795, 1830, 1515);
  {
    Flow f(fraDStrutBolt, 1830, 100, 270);
    PlaceBoxes(*this, f, kStrutBoxes, &DesignStrutPage::fraDStrutBolt);
  }
}

void DesignStrutPage::Describe(DesignPage& strut) {
  BindTable(strut, DesignStrut, RecordCounts.designStruts, kDesignStrutCapacity);
  strut.list = ViewDStrut;
  strut.columns = MemberColumns();
  strut.depthBox = txtDStrutDepth;
  strut.noDepth = "삽입할 수 없습니다.";
  strut.full = "스트러트를 더 추가할 수 없습니다.";
  strut.clearedWhenEmpty = BoxesOf(*this, kStrutBoxes);
  strut.orderingDepth = [](int k) { return DesignStrut[static_cast<size_t>(k)].depth; };
  // The raker angle comes from the model's struts, the used-member
  // reduction stays for the next group.
  strut.clearAfterLast = [](int k) {
    // Worked example: a record with raker angle 30 and reduction 0.9 is reset to its defaults
    // except that it keeps 30 and 0.9.
    DesignStrutRecord& s = DesignStrut[static_cast<size_t>(k)];
    const float raker = s.rakerAngle, used = s.usedReduction;
    s = {};
    s.rakerAngle = raker;
    s.usedReduction = used;
  };
  strut.setNumber = [](int k, int16_t number) { DesignStrut[static_cast<size_t>(k)].groupNo = number; };
  strut.store = [this](int k) { ReadEntries(DesignStrut[static_cast<size_t>(k)]); };
  // Refuses a store while either support span box reads 0. The strong axis is checked first, so
  // only one message shows.
  strut.canStore = [this](int) {
    if (Read(txtDStrutLength1) == 0) {
      Refuse("강축(지지간격)을 입력하세요.", "수정오류");
      return false;
    }
    if (Read(txtDStrutLength2) == 0) {
      Refuse("약축(지지간격)을 입력하세요.", "수정오류");
      return false;
    }
    return true;
  };
  // The list cells are the record number, the depth, and the kind and size names from member table
  // 1.
  strut.recordCells = [](int k) {
    const DesignStrutRecord& s = DesignStrut[static_cast<size_t>(k)];
    return QStringList{QString::number(k), Num(s.depth), KindName(1, s.kindIndex),
                       SizeName(1, s.kindIndex, s.sizeIndex)};
  };
  strut.entryCells = [this] {
    return QStringList{txtDStrutDepth->text(), cmbDStrutFrame->currentText(), cmbDStrutSize->currentText()};
  };
  strut.copy = CopyDStrutRow;
  strut.show = [this] { ShowRow(); };
}

// Refills the size list of the chosen kind and the strut defaults (code DST) through the window.
void DesignStrutPage::cmbDStrutFrame_Click() {
  window_.MemberKindChosen(cmbDStrutFrame, cmbDStrutSize, 1, "DST");
}

void DesignStrutPage::ShowRow() {
  const int r = frmDesign::SelectedRow(ViewDStrut);
  // No row: first kind and size with their defaults, emptied boxes, and SetButtons(false).
  if (r == 0) {
    ClearBoxes(*this, kStrutBoxes, Part::Keys);
    frmDesign::SetEntry(cmbDStrutFrame, 1);
    cmbDStrutFrame_Click();
    frmDesign::SetEntry(cmbDStrutSize, 1);
    ClearBoxes(*this, kStrutBoxes, Part::Values);
    window_.SetButtons(false);
    return;
  }
  const DesignStrutRecord& s = DesignStrut[static_cast<size_t>(r)];
  ShowKeys(*this, kStrutBoxes, ViewDStrut, r);
  // The kind handler refills the sizes, so the stored size index is chosen only after it.
  frmDesign::SetEntry(cmbDStrutFrame, s.kindIndex);
  cmbDStrutFrame_Click();
  frmDesign::SetEntry(cmbDStrutSize, s.sizeIndex);
  ShowValues(*this, kStrutBoxes, s);
  window_.SetButtons(true);
}

// Reads the page's entries into one record for the store lambda.
void DesignStrutPage::ReadEntries(DesignStrutRecord& s) const {
  s.kindIndex = static_cast<int16_t>(Entry(cmbDStrutFrame));
  s.sizeIndex = static_cast<int16_t>(Entry(cmbDStrutSize));
  // The boxes are read first, so for a library size the section values taken below replace
  // anything the boxes gave those fields.
  ReadBoxes(*this, kStrutBoxes, s);
  // No library kind chosen ("사용자"): a strut that has a size keeps it,
  // name and section values (a size the library does not hold).
  if (KeepsOwnSize(s.kindIndex, s.sizeName)) {
    // Own-size case: the size name and section values the record held are left as they are.
    s.sizeIndex = 0;
    return;
  }
  s.sizeName = EntryText(cmbDStrutSize);
  const MemberLibrarySize& lib = LibrarySize(1, s.kindIndex, s.sizeIndex);
  s.inertia = lib.Properties[kPropInertia];
  s.sectionModulus = lib.Properties[kPropSectionModulus];
  s.radiusX = lib.Properties[kPropRadiusX];
  s.radiusY = lib.Properties[kPropRadiusY];
}

}  // namespace kadon
