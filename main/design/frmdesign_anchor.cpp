// The anchor page of the design window: the anchors, one row a level, each
// of one member kind and size, with the friction box of the soil layers
// (one value a layer, shared by every anchor) and the free-length choice.
#include "main/design/designpage_anchor.h"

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

DesignAnchorPage::DesignAnchorPage(frmDesign& window) : window_(window) {}

// Builds the controls in flow order: the list, the member frame (its table boxes, then the kind
// and size combos on a row of their own), the soil-layer frame, the options frame, the free-length
// frame and the set-loss box.
void DesignAnchorPage::Build() {
  ViewDAnchor = List(this, "ViewDAnchor", 510, 405);
  fraDAncInput = Frame(this, "fraDAncInput", "부재사항", 495, 2010, 8250, 1320);
  {
    Flow f(fraDAncInput, 8250);
    PlaceBoxes(*this, f, kAnchorBoxes, &DesignAnchorPage::fraDAncInput);
    f.NewRow();
    cmbDAncFrame = f.Combo("cmbDAncFrame", "부재종류", 2000);
    cmbDAncSize = f.Combo("cmbDAncSize", "부재규격", 3300);
  }
  Frame29 = Frame(this, "Frame29", "지층사항", 495, 3450, 1845, 1515);
  {
    Flow f(Frame29, 1845, 120, 300);
    cmbDAncSoilNo = f.Combo("cmbDAncSoilNo", "지층번호", 700);
    f.NewRow(420);
    txtDAnctau = f.Box("txtDAnctau", "마찰저항", 700);
  }
  fraDAncOpt = Frame(this, "fraDAncOpt", "", 2505, 3450, 3645, 1515);
  {
    Flow f(fraDAncOpt, 3645, 120, 220);
    PlaceBoxes(*this, f, kAnchorBoxes, &DesignAnchorPage::fraDAncOpt);
  }
  fraDAncLop = Frame(this, "fraDAncLop", "자유장 결정방법", 6315, 3450, 2430, 1125);
  optDAncNoSf = Option(fraDAncLop, "optDAncNoSf", "주동영역 +", 120, 300, 1300);
  txtDAncFreeMargin = new QLineEdit(fraDAncLop);
  txtDAncFreeMargin->setObjectName("txtDAncFreeMargin");
  SetBase(txtDAncFreeMargin, kRestColour);
  txtDAncFreeMargin->setGeometry(Tw(1480, 300, 700, 285));
  optDAncSf = Option(fraDAncLop, "optDAncSf", "주동영역 + 0.3H", 120, 700, 2000);
  // The group makes the two free-length options exclusive. The margin box between them is enabled
  // only while the first is checked.
  auto* group = new QButtonGroup(fraDAncLop);
  group->addButton(optDAncNoSf);
  group->addButton(optDAncSf);
  lblDAncSet = new QLabel(QString::fromUtf8("P.S감소 Set량"), this);
  lblDAncSet->setObjectName("lblDAncSet");
  lblDAncSet->setGeometry(Tw(6495, 4755, 1300, 270));
  txtDAncSet = new QLineEdit(this);
  txtDAncSet->setObjectName("txtDAncSet");
  SetBase(txtDAncSet, kRestColour);
  txtDAncSet->setGeometry(Tw(7800, 4680, 675, 270));
}

// Gives the row commands the anchor table, its count and capacity, and the lambdas by which they
// open, clear, number, store, show and copy records.
void DesignAnchorPage::Describe(DesignPage& anchor) {
  BindTable(anchor, DesignAnchor, RecordCounts.designAnchors, kDesignAnchorCapacity);
  anchor.list = ViewDAnchor;
  anchor.columns = MemberColumns();
  anchor.depthBox = txtDAncDepth;
  anchor.noDepth = "구간심도를 입력하세요.";
  anchor.full = "앵커를 더 추가할 수 없습니다.";
  // The friction of a new anchor's other layers: those of the anchor that
  // stood at its place, or of the anchor above an appended one.
  anchor.open = [](int at, int count) {
    // Worked example: with count 4, n is 3. A record opened at 2 takes record 2's friction; one
    // appended at 4 takes record 3's. With count 1 nothing is copied and every layer starts at
    // zero.
    const int n = count - 1;
    std::array<float, kFrictionLayers + 1> friction{};
    if (n > 0) friction = DesignAnchor[static_cast<size_t>(at <= n ? at : n)].friction;
    // The friction is read before OpenRecord, so it is the one that stood at the place. It is then
    // written over the opened record.
    OpenRecord(DesignAnchor, at, count);
    DesignAnchor[static_cast<size_t>(at)].friction = friction;
  };
  anchor.orderingDepth = [](int k) { return DesignAnchor[static_cast<size_t>(k)].depth; };
  anchor.clearAfterLast = [](int k) { DesignAnchor[static_cast<size_t>(k)] = {}; };
  anchor.setNumber = [](int k, int16_t number) { DesignAnchor[static_cast<size_t>(k)].anchorNo = number; };
  anchor.store = [this](int k) { ReadEntries(DesignAnchor[static_cast<size_t>(k)]); };
  // The list cells are the record number, its depth, and the kind and size names looked up in
  // member table 3 by the stored indices.
  anchor.recordCells = [](int k) {
    const DesignAnchorRecord& a = DesignAnchor[static_cast<size_t>(k)];
    return QStringList{QString::number(k), Num(a.depth), KindName(3, a.kindIndex),
                       SizeName(3, a.kindIndex, a.sizeIndex)};
  };
  anchor.entryCells = [this] {
    return QStringList{txtDAncDepth->text(), cmbDAncFrame->currentText(), cmbDAncSize->currentText()};
  };
  anchor.copy = CopyDAnchorRow;
  anchor.show = [this] { ShowRow(); };
}

void DesignAnchorPage::cmbDAncFrame_Click() {
  window_.MemberKindChosen(cmbDAncFrame, cmbDAncSize, 3, "DAN");
}

void DesignAnchorPage::cmbDAncSoilNo_Click() {
  // The layer is the position of the chosen entry: entry k is profile row k,
  // the pairing of the ANTAU line.
  const int layer = cmbDAncSoilNo->currentIndex() + 1;
  if (layer < 1 || layer > kFrictionLayers) return;
  // SelectedRow gives 0 for an empty list, so record 1 is read then.
  const int record = ViewDAnchor->rowCount() == 0 ? 1 : frmDesign::SelectedRow(ViewDAnchor);
  if (record < 1 || record > kDesignAnchorCapacity) return;
  // Shows this anchor's value for the layer, then spreads it at once to every anchor through
  // txtDAnctau_Change, so the shown value is the one all anchors hold.
  txtDAnctau->setText(Num(DesignAnchor[static_cast<size_t>(record)].friction[static_cast<size_t>(layer)]));
  txtDAnctau_Change();
}

// Keeps every anchor's friction for the chosen layer equal to the box. With no anchors or no layer
// chosen nothing is written.
void DesignAnchorPage::txtDAnctau_Change() {
  const int n = ViewDAnchor->rowCount();
  const int layer = cmbDAncSoilNo->currentIndex() + 1;
  if (n == 0 || layer < 1 || layer > kFrictionLayers) return;
  // A layer's friction is one value shared by every anchor.
  const float value = Read(txtDAnctau);
  // Records are numbered from 1, so the loop runs over rows 1 to the row count, bounded by the
  // table capacity.
  for (int i = 1; i <= n && i <= kDesignAnchorCapacity; ++i) {
    DesignAnchor[static_cast<size_t>(i)].friction[static_cast<size_t>(layer)] = value;
  }
}

// Both option handlers read the first option, so either one, fired or called, leaves the margin
// box enabled only while that option is checked.
void DesignAnchorPage::optDAncNoSf_Click() { txtDAncFreeMargin->setEnabled(optDAncNoSf->isChecked()); }

void DesignAnchorPage::optDAncSf_Click() { txtDAncFreeMargin->setEnabled(optDAncNoSf->isChecked()); }

// Appends one entry per profile record, showing its number. The caller must clear the combo first.
// The blocker keeps the additions from firing the layer handler.
bool DesignAnchorPage::FillLayerCombo() {
  const QSignalBlocker block(cmbDAncSoilNo);
  for (int i = 1; i <= RecordCounts.profiles && i <= kProfileCapacity; ++i) {
    cmbDAncSoilNo->addItem(Num(ProfileData[static_cast<size_t>(i)].number));
  }
  if (cmbDAncSoilNo->count() == 0) {
    ShowMessage("토층 데이타가 없습니다.", MsgIcon::Exclamation, "오류");
    return false;
  }
  return true;
}

void DesignAnchorPage::ShowRow() {
  {
    // Emptied with signals blocked on both paths, since FillLayerCombo only appends.
    const QSignalBlocker block(cmbDAncSoilNo);
    cmbDAncSoilNo->clear();
  }
  const int r = frmDesign::SelectedRow(ViewDAnchor);
  // No row to show: first kind and size with their defaults, layer entry 0, the first free-length
  // option, and SetButtons(false).
  if (r == 0) {
    ClearBoxes(*this, kAnchorBoxes, Part::Keys);
    frmDesign::SetEntry(cmbDAncFrame, 1);
    // The kind handler refills the size list, so the size is chosen only after it.
    cmbDAncFrame_Click();
    frmDesign::SetEntry(cmbDAncSize, 1);
    if (!FillLayerCombo()) return;
    frmDesign::SetEntry(cmbDAncSoilNo, 0);
    cmbDAncSoilNo_Click();
    ClearBoxes(*this, kAnchorBoxes, Part::Values);
    optDAncNoSf->setChecked(true);
    optDAncNoSf_Click();
    window_.SetButtons(false);
    return;
  }
  if (!FillLayerCombo()) return;
  frmDesign::SetEntry(cmbDAncSoilNo, 0);
  cmbDAncSoilNo_Click();
  const DesignAnchorRecord& a = DesignAnchor[static_cast<size_t>(r)];
  ShowKeys(*this, kAnchorBoxes, ViewDAnchor, r);
  frmDesign::SetEntry(cmbDAncFrame, a.kindIndex);
  cmbDAncFrame_Click();
  frmDesign::SetEntry(cmbDAncSize, a.sizeIndex);
  // Layer 1 is shown because entry 0 was chosen above. The change handler copies that value to
  // every anchor.
  txtDAnctau->setText(Num(a.friction[1]));
  txtDAnctau_Change();
  ShowValues(*this, kAnchorBoxes, a);
  // Method 2 shows the 0.3H option. Any other stored value, a cleared record's included, shows the
  // first option.
  if (a.freeLengthMethod == 2) {
    optDAncSf->setChecked(true);
    optDAncSf_Click();
  } else {
    optDAncNoSf->setChecked(true);
    optDAncNoSf_Click();
  }
  window_.SetButtons(true);
}

// The friction entry goes into the chosen soil layer's place only; the
// other layers keep what the record held.
void DesignAnchorPage::ReadEntries(DesignAnchorRecord& a) const {
  a.kindIndex = static_cast<int16_t>(Entry(cmbDAncFrame));
  a.sizeIndex = static_cast<int16_t>(Entry(cmbDAncSize));
  // No library kind chosen ("사용자"): an anchor that has a size keeps it,
  // name and section values (a tendon the library does not hold).
  if (KeepsOwnSize(a.kindIndex, a.sizeName)) {
    a.sizeIndex = 0;
  } else {
    a.sizeName = EntryText(cmbDAncSize);
    const MemberLibrarySize& lib = LibrarySize(3, a.kindIndex, a.sizeIndex);
    a.area = lib.Properties[kPropArea];
    a.tensileStrength = lib.Properties[kPropTensileStrength];
    a.yieldStrength = lib.Properties[kPropYieldStrength];
  }
  // With no layer entry chosen, currentIndex is -1 and layer is 0, so no friction is stored.
  const int layer = cmbDAncSoilNo->currentIndex() + 1;
  if (layer >= 1 && layer <= kFrictionLayers) a.friction[static_cast<size_t>(layer)] = Read(txtDAnctau);
  ReadBoxes(*this, kAnchorBoxes, a);
  // Stores 1 for the first option and 2 otherwise, the pair ShowRow reads back.
  a.freeLengthMethod = static_cast<int16_t>(optDAncNoSf->isChecked() ? 1 : 2);
}

}  // namespace kadon
