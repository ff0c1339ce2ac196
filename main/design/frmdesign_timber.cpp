// The timber lagging page of the design window: the lagging between two
// depths with its allowed stresses, the H-pile flange and the arching
// reduction.
#include "main/design/designpage_timber.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>

#include "main/design/designboxes.h"
#include "main/design/frmdesign.h"
#include "main/editor/Clpboard.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"

namespace kadon {
using namespace designform;

// Keeps the owning window so that ShowRow can switch its buttons on.
DesignTimberPage::DesignTimberPage(frmDesign& window) : window_(window) {}

// The same kTimberBoxes table is placed twice, once in each frame; each call is given that frame's
// member, and the list sits above both frames.
void DesignTimberPage::Build() {
  ViewDTimber = List(this, "ViewDTimber", 465, 510);
  fraDTimInput = Frame(this, "fraDTimInput", "부재사항", 465, 2070, 8250, 1215);
  {
    Flow f(fraDTimInput, 8250);
    PlaceBoxes(*this, f, kTimberBoxes, &DesignTimberPage::fraDTimInput);
  }
  Frame1 = Frame(this, "Frame1", "", 465, 3345, 8250, 1125);
  {
    Flow f(Frame1, 8250);
    PlaceBoxes(*this, f, kTimberBoxes, &DesignTimberPage::Frame1);
  }
}

// Fills the shared page description with callbacks that reach DesignTimber through the row index
// k, starting at 1.
void DesignTimberPage::Describe(DesignPage& timber) {
  BindTable(timber, DesignTimber, RecordCounts.designTimbers, kDesignTimberCapacity);
  timber.list = ViewDTimber;
  timber.columns = {{"구간번호", 800},     {"상단심도", 900},     {"하단심도", 900}, {"허용휨응력", 1250},
                    {"허용전단응력", 1350}, {"H-Flange", 1200}, {"토압감소율", 1300}};
  timber.depthBox = txtDTimDepth;
  timber.noDepth = "삽입할 수 없습니다.";
  timber.full = "토류판을 더 추가할 수 없습니다.";
  timber.newRowShowsRecord = true;
  // Rows are kept in order of the bottom depth, so an insert finds its place by the depth box's
  // value.
  timber.orderingDepth = [](int k) { return DesignTimber[static_cast<size_t>(k)].bottomDepth; };
  // The whole record is reset, unlike the wale page, which keeps usedReduction.
  timber.clearAfterLast = [](int k) { DesignTimber[static_cast<size_t>(k)] = {}; };
  timber.setNumber = [](int k, int16_t number) { DesignTimber[static_cast<size_t>(k)].segmentNo = number; };
  timber.store = [this](int k) { ReadEntries(DesignTimber[static_cast<size_t>(k)]); };
  // Seven cells, matching the seven columns: the row index first, then the six stored values.
  timber.recordCells = [](int k) {
    const DesignTimberRecord& t = DesignTimber[static_cast<size_t>(k)];
    return QStringList{QString::number(k), Num(t.topDepth),   Num(t.bottomDepth),
                       Num(t.allowBending), Num(t.allowShear), Num(t.flangeWidth),
                       Num(t.pressureReduction)};
  };
  // Six entry texts with no row number, one fewer than recordCells gives.
  timber.entryCells = [this] {
    return QStringList{txtDTimTopDepth->text(), txtDTimDepth->text(), txtDTimSiga->text(),
                       txtDTimTawa->text(),     txtDTimHweb->text(),  txtDTimPreRed->text()};
  };
  timber.copy = CopyDTimberRow;
  timber.show = [this] { ShowRow(); };
}

// A selected row of 0 clears both the key and the value boxes and returns before SetButtons.
void DesignTimberPage::ShowRow() {
  const int r = frmDesign::SelectedRow(ViewDTimber);
  if (r == 0) {
    ClearBoxes(*this, kTimberBoxes, Part::Keys);
    ClearBoxes(*this, kTimberBoxes, Part::Values);
    return;  // the buttons keep their state
  }
  ShowKeys(*this, kTimberBoxes, ViewDTimber, r);
  // Row r of the list shows the record at the same index r.
  ShowValues(*this, kTimberBoxes, DesignTimber[static_cast<size_t>(r)]);
  window_.SetButtons(true);
}

// Every field comes from the boxes; this page has no combos to read.
void DesignTimberPage::ReadEntries(DesignTimberRecord& t) const { ReadBoxes(*this, kTimberBoxes, t); }

}  // namespace kadon
