// The wall page of the design window: the wall segments, each of one member
// kind and size between two depths, and beside them the option records of
// their wall family (H-pile, sheet pile, CIP, SCW, D-wall), one a segment in
// segment order, shown in the family's option panel below the entries.
#include "main/design/designpage_wall.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "main/design/designboxes.h"
#include "main/design/designderive.h"
#include "main/design/frmdesign.h"
#include "main/editor/Clpboard.h"
#include "main/model/designdata.h"
#include "main/model/memberident.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"

namespace kadon {
using namespace designform;

DesignWallPage::DesignWallPage(frmDesign& window) : window_(window) {}

void DesignWallPage::Build() {
  ViewDVwall = List(this, "ViewDVwall", 500, 375);
  fraDVwInput = Frame(this, "fraDVwInput", "심도별 부재사항", 495, 1875, 8235, 1590);
  {
    Flow f(fraDVwInput, 8235);
    PlaceBoxes(*this, f, kSegmentBoxes, &DesignWallPage::fraDVwInput);
    f.NewRow();
    cmbDVwFrame = f.Combo("cmbDVwFrame", "부재종류", 2000);
    cmbDVwSize = f.Combo("cmbDVwSize", "부재규격", 3300);
    f.NewRow();
    txtDVwallUsed = f.Box("txtDVwallUsed", "고재감소율", 900, "lblDVwallUsed");
    lblDVwallUsed = f.LastLabel();
  }
  fraDHpOpt = Frame(this, "fraDHpOpt", "H-PILE", 495, 3950, 8235, 930);
  {
    Flow f(fraDHpOpt, 8235);
    PlaceBoxes(*this, f, kHPileBoxes, &DesignWallPage::fraDHpOpt);
  }
  // Two rows of fields: the frame is as tall as the DWall panel's rows allow.
  fraDSpOpt = Frame(this, "fraDSpOpt", "SHEET PILE", 495, 3950, 8235, 1040);
  {
    Flow f(fraDSpOpt, 8235);
    PlaceBoxes(*this, f, kSheetPileBoxes, &DesignWallPage::fraDSpOpt);
  }
  fraDCIPOpt = Frame(this, "fraDCIPOpt", "CIP", 495, 3950, 8235, 930);
  {
    Flow f(fraDCIPOpt, 8235, 100, 240);
    PlaceBoxes(*this, f, kCipBoxes, &DesignWallPage::fraDCIPOpt);
  }
  fraDSCWOpt = Frame(this, "fraDSCWOpt", "SCW", 495, 3950, 8235, 930);
  {
    Flow f(fraDSCWOpt, 8235);
    PlaceBoxes(*this, f, kScwBoxes, &DesignWallPage::fraDSCWOpt);
  }
  // Its last row ends at 1735 twips: the frame ends above the page's edge.
  fraDDwOpt = Frame(this, "fraDDwOpt", "DWall", 495, 3525, 8235, 1800);
  {
    auto* method = new QLabel(QString::fromUtf8("설계방법"), fraDDwOpt);
    method->setObjectName("lblDDwMethod");
    method->setGeometry(Tw(150, 300, 900, 285));
    optAllow = Option(fraDDwOpt, "optAllow", "허용응력설계법", 1100, 300, 1900);
    optStrength = Option(fraDDwOpt, "optStrength", "강도설계법", 3100, 300, 1600);
    auto* group = new QButtonGroup(fraDDwOpt);
    group->addButton(optAllow);
    group->addButton(optStrength);
    struct Pair {
      QLabel** label;
      QLineEdit** box;
      const char* labelName;
      const char* boxName;
      const char* caption;
    };
    const Pair pairs[] = {{&lblDDwStSf, &txtDDwStSf, "lblDDwStSf", "txtDDwStSf", "가시설할증율"},
                          {&lblDDwLtSf, &txtDDwLtSf, "lblDDwLtSf", "txtDDwLtSf", "영구시할증율"},
                          {&lblDDwSick, &txtDDwSick, "lblDDwSick", "txtDDwSick", "콘크리트강도"},
                          {&lblDDwSisa, &txtDDwSisa, "lblDDwSisa", "txtDDwSisa", "철근허용인장강도"}};
    double left = 150;
    for (const Pair& p : pairs) {
      // Each box stands under its label.
      *p.label = new QLabel(QString::fromUtf8(p.caption), fraDDwOpt);
      (*p.label)->setObjectName(p.labelName);
      (*p.label)->setGeometry(Tw(left, 700, 1800, 285));
      *p.box = new QLineEdit(fraDDwOpt);
      (*p.box)->setObjectName(p.boxName);
      SetBase(*p.box, kRestColour);
      (*p.box)->setGeometry(Tw(left, 1000, 1200, 285));
      left += 1950;
    }
    chk09 = new QCheckBox(QString::fromUtf8("영구시 계산"), fraDDwOpt);
    chk09->setObjectName("chk09");
    chk09->setGeometry(Tw(150, 1450, 1500, 285));
    lbl09 = new QLabel(QString::fromUtf8("영구시 Step번호"), fraDDwOpt);
    lbl09->setObjectName("lbl09");
    lbl09->setGeometry(Tw(1800, 1450, 1500, 285));
    txt09 = new QLineEdit(fraDDwOpt);
    txt09->setObjectName("txt09");
    SetBase(txt09, kRestColour);
    txt09->setGeometry(Tw(3350, 1450, 800, 285));
    lbl09->setEnabled(false);
    txt09->setEnabled(false);
  }
  // At the load: the allowable-stress method, and only the H-pile panel.
  optAllow->setChecked(true);
  fraDSpOpt->hide();
  fraDCIPOpt->hide();
  fraDSCWOpt->hide();
  fraDDwOpt->hide();
}

void DesignWallPage::Describe(DesignPage& wall) {
  BindTable(wall, DesignWallSegment, RecordCounts.designWalls, kDesignWallCapacity);
  wall.list = ViewDVwall;
  // Each list's columns fit beside its vertical scroll bar: no row needs a
  // horizontal one.
  wall.columns = {{"구간번호", 900}, {"상단심도", 900}, {"하단심도", 900}, {"부재종류", 2000},
                  {"부재규격", 3000}};
  wall.depthBox = txtDVwDepth;
  wall.noDepth = "삽입할 수 없습니다.";
  wall.full = "수직벽을 더 추가할 수 없습니다.";
  wall.clearedWhenEmpty = BoxesOf(*this, kSegmentBoxes);
  wall.clearedWhenEmpty.push_back(txtDVwallUsed);
  wall.families = true;
  // Segment numbers follow the rows.
  wall.open = [](int at, int count) {
    OpenRecord(DesignWallSegment, at, count);
    for (int k = at + 1; k <= count; ++k) DesignWallSegment[static_cast<size_t>(k)].segmentNo = static_cast<int16_t>(k);
  };
  wall.close = [](int at, int n) {
    CloseRecord(DesignWallSegment, at, n);
    for (int k = at; k < n; ++k) DesignWallSegment[static_cast<size_t>(k)].segmentNo = static_cast<int16_t>(k);
  };
  wall.orderingDepth = [](int k) { return DesignWallSegment[static_cast<size_t>(k)].bottomDepth; };
  wall.clearAfterLast = [](int k) {
    DesignWallSegmentRecord& s = DesignWallSegment[static_cast<size_t>(k)];
    const float area = s.area, inertia = s.inertia;
    s = {};
    s.area = area;
    s.inertia = inertia;
  };
  wall.setNumber = [](int k, int16_t number) { DesignWallSegment[static_cast<size_t>(k)].segmentNo = number; };
  wall.store = [this](int k) { ReadEntries(DesignWallSegment[static_cast<size_t>(k)]); };
  wall.canStore = [this](int r) { return FamilyHasRoom(r); };
  wall.recordCells = [](int k) {
    const DesignWallSegmentRecord& s = DesignWallSegment[static_cast<size_t>(k)];
    return QStringList{QString::number(k), Num(s.topDepth), Num(s.bottomDepth), KindName(0, s.kindIndex),
                       Q(s.sizeName)};
  };
  wall.entryCells = [this] {
    return QStringList{txtDVwTopDepth->text(), txtDVwDepth->text(), cmbDVwFrame->currentText(),
                       cmbDVwSize->currentText()};
  };
  wall.copy = CopyDVwallRow;
  wall.show = [this] { ShowRow(); };
}

void DesignWallPage::ShowWallPanel(const std::string& family, bool withUsedReduction) {
  static const char* const kFamilies[] = {"HP", "SP", "CI", "SC", "DW"};
  QGroupBox* panels[] = {fraDHpOpt, fraDSpOpt, fraDCIPOpt, fraDSCWOpt, fraDDwOpt};
  for (int i = 0; i < 5; ++i) panels[i]->setVisible(family == kFamilies[i]);
  if (family == "DW") {
    fraDDwOpt->move(Px(495), Px(3525));
  } else {
    for (int i = 0; i < 4; ++i) {
      if (family == kFamilies[i]) panels[i]->move(Px(495), Px(3950));
    }
  }
  if (withUsedReduction) {
    lblDVwallUsed->setVisible(family != "DW");
    txtDVwallUsed->setVisible(family != "DW");
  }
}

void DesignWallPage::cmbDVwFrame_Click() {
  if (!window_.comboReady) return;
  const int kind = cmbDVwFrame->currentIndex();
  if (kind <= 0) {
    cmbDVwSize->clear();
    cmbDVwSize->setEnabled(false);
    return;
  }
  cmbDVwSize->setEnabled(true);
  frmDesign::FillSizeCombo(cmbDVwSize, 0, kind);
  frmDesign::SetEntry(cmbDVwSize, 1);
  const std::string family = KindFamilyOf(cmbDVwFrame->currentText().toStdString());
  if (!family.empty()) ShowWallPanel(family, true);
  window_.DefaultDataTxt("DVW");
}

void DesignWallPage::ViewDVwall_ItemClick() { window_.DSelectedView(ViewDVwall); }

void DesignWallPage::cmbDVwSize_Click() {
  // The size is taken over by the insert and the modify, not here.
}

void DesignWallPage::chk09_Click() {
  const bool on = chk09->isChecked();
  lbl09->setEnabled(on);
  txt09->setEnabled(on);
  if (on) {
    const int steps = RecordCounts.steps;
    const int16_t last = steps >= 1 && steps <= kStepCapacity ? StepData[static_cast<size_t>(steps)].number : 0;
    txt09->setText(Num(last));
  }
}

void DesignWallPage::optAllow_Click() {
  lblDDwStSf->setText(QString::fromUtf8("가시설할증율"));
  lblDDwLtSf->setText(QString::fromUtf8("영구시할증율"));
  lblDDwSick->setText(QString::fromUtf8("콘크리트강도"));
  lblDDwSisa->setText(QString::fromUtf8("철근허용인장강도"));
  txtDDwStSf->setText("1.25");
  txtDDwLtSf->setText("1.0");
  txtDDwSick->setText("280");
  txtDDwSisa->setText("1800");
}

void DesignWallPage::optStrength_Click() {
  lblDDwStSf->setText(QString::fromUtf8("가시설하중계수"));
  lblDDwLtSf->setText(QString::fromUtf8("영구시하중계수"));
  lblDDwSick->setText(QString::fromUtf8("콘크리트강도"));
  lblDDwSisa->setText(QString::fromUtf8("철근인장강도"));
  txtDDwStSf->setText("1.4");
  txtDDwLtSf->setText("1.8");
  txtDDwSick->setText("280");
  txtDDwSisa->setText("4000");
}

void DesignWallPage::ShowRow() {
  const int r = frmDesign::SelectedRow(ViewDVwall);
  if (r == 0) {
    ClearBoxes(*this, kSegmentBoxes, Part::Keys);
    frmDesign::SetEntry(cmbDVwFrame, 1);
    cmbDVwFrame_Click();
    ShowWallPanel("HP", false);
    ClearBoxes(*this, kHPileBoxes, Part::Values);
    window_.SetButtons(false);
    return;
  }
  const DesignWallSegmentRecord& s = DesignWallSegment[static_cast<size_t>(r)];
  ShowKeys(*this, kSegmentBoxes, ViewDVwall, r);
  frmDesign::SetEntry(cmbDVwFrame, s.kindIndex);
  cmbDVwFrame_Click();
  frmDesign::SetEntry(cmbDVwSize, s.sizeIndex);
  window_.SetButtons(true);

  // A segment of no library kind (its size is not in the library) shows
  // the options of its own family.
  std::string family = KindFamilyOf(cmbDVwFrame->currentText().toStdString());
  if (family.empty()) family = SegmentFamily(s);
  if (family.empty()) return;
  ShowWallPanel(family, true);
  const int k = OptionRecordOf(family, r);
  if (k == 0) return;  // the panel keeps what it holds
  const size_t o = static_cast<size_t>(k);
  if (family == "DW") {
    // The method's handler writes its own defaults: the record's values
    // follow it.
    const DWallOptionRecord& p = DWallOption[o];
    if (p.designMethod == 1) {
      optAllow->setChecked(true);
      optAllow_Click();
    } else {
      optStrength->setChecked(true);
      optStrength_Click();
    }
    if (p.permanentCheck == -1) {
      chk09->setChecked(true);
      chk09_Click();
      txt09->setText(Num(p.permanentStep));
    } else {
      chk09->setChecked(false);
      chk09_Click();
      txt09->clear();
    }
  }
  WithFamilyBoxes(family, [&](const auto& table, const auto& boxes) {
    ShowValues(*this, boxes, table[o]);
    if constexpr (requires { table[o].usedReduction; }) txtDVwallUsed->setText(Num(table[o].usedReduction));
  });
}

void DesignWallPage::WriteOptionPanel(const std::string& family, int slot) {
  if (slot < 1 || slot > kWallOptionCapacity) return;
  const size_t j = static_cast<size_t>(slot);
  WithFamilyBoxes(family, [&](auto& table, const auto& boxes) {
    ReadBoxes(*this, boxes, table[j]);
    if constexpr (requires { table[j].usedReduction; }) table[j].usedReduction = Read(txtDVwallUsed);
  });
  if (family == "DW") {
    DWallOptionRecord& o = DWallOption[j];
    o.designMethod = static_cast<int16_t>(optAllow->isChecked() ? 1 : 2);
    if (chk09->isChecked()) {
      o.permanentCheck = -1;
      o.permanentStep = CInt(LeadingNumber(txt09->text().toStdString()));
    } else {
      o.permanentCheck = 0;
      o.permanentStep = 0;
    }
  }
}

void DesignWallPage::AddVwNumber(const QString& VwName, int slot) {
  const std::string family = VwName.left(2).toUpper().toStdString();
  const int16_t* count = FamilyCount(family);
  if (!count) return;
  ForFamily(family, [&](auto& table) {
    for (int k = slot + 1; k <= *count + 1 && k <= kWallOptionCapacity; ++k) {
      ++table[static_cast<size_t>(k)].segmentNo;
    }
  });
}

// The neighbours of a new segment take its depths: the one below its top,
// the one above its bottom.
void DesignWallPage::SetNeighbourDepths(QTableWidget* list, int p, int count) {
  const size_t i = static_cast<size_t>(p);
  if (p == 1 && count > 1) {
    DesignWallSegment[2].topDepth = Read(txtDVwDepth);
    if (auto* item = list->item(1, 1)) item->setText(DoubleText(txtDVwDepth->text()));
  } else if (p > 1 && p < count) {
    DesignWallSegment[i - 1].bottomDepth = Read(txtDVwTopDepth);
    DesignWallSegment[i + 1].topDepth = Read(txtDVwDepth);
    if (auto* item = list->item(p - 2, 2)) item->setText(DoubleText(txtDVwTopDepth->text()));
    if (auto* item = list->item(p, 1)) item->setText(DoubleText(txtDVwDepth->text()));
  }
}

// A new segment p: its family gets an option record at the segment's place
// from the entry panel, and the segments behind it, of every family, move
// down one number.
void DesignWallPage::InsertFamilyRecord(const std::string& family, int p) {
  int16_t* familyCount = FamilyCount(family);
  if (familyCount) {
    int j = *familyCount + 1;
    ForFamily(family, [&](auto& table) {
      for (int k = 1; k <= *familyCount; ++k) {
        if (table[static_cast<size_t>(k)].segmentNo >= p) {
          j = k;
          break;
        }
      }
      for (int k = *familyCount; k >= j; --k) table[static_cast<size_t>(k + 1)] = table[static_cast<size_t>(k)];
    });
    AddVwNumber(Q(family), j);
    for (const char* other : kFamilies) {
      if (family == other) continue;
      const int16_t* oc = FamilyCount(other);
      ForFamily(other, [&](auto& table) {
        for (int k = 1; k <= *oc; ++k) {
          if (table[static_cast<size_t>(k)].segmentNo >= p) ++table[static_cast<size_t>(k)].segmentNo;
        }
      });
    }
    ForFamily(family, [&](auto& table) {
      table[static_cast<size_t>(j)] = {};
      table[static_cast<size_t>(j)].segmentNo = static_cast<int16_t>(p);
    });
    WriteOptionPanel(family, j);
    ++*familyCount;
  } else {
    // A segment of no family: the others behind it follow its row.
    for (const char* other : kFamilies) {
      const int16_t* oc = FamilyCount(other);
      ForFamily(other, [&](auto& table) {
        for (int k = 1; k <= *oc; ++k) {
          if (table[static_cast<size_t>(k)].segmentNo >= p) ++table[static_cast<size_t>(k)].segmentNo;
        }
      });
    }
  }
}

void DesignWallPage::ReadEntries(DesignWallSegmentRecord& s) const {
  ReadBoxes(*this, kSegmentBoxes, s);
  s.kindIndex = static_cast<int16_t>(Entry(cmbDVwFrame));
  s.sizeIndex = static_cast<int16_t>(Entry(cmbDVwSize));
  // No library kind chosen ("사용자"): the segment keeps its own size, name
  // and values (a size the library does not hold), and its family.
  if (s.kindIndex == 0) {
    s.sizeIndex = 0;
    return;
  }
  if (const std::string family = SegmentKindFamily(s.kindIndex); !family.empty()) {
    s.readFamily = BlockFamilyOfKindFamily(family);
  }
  s.sizeName = EntryText(cmbDVwSize);
  const MemberLibrarySize& lib = LibrarySize(0, s.kindIndex, s.sizeIndex);
  s.area = lib.Properties[kPropArea];
  s.inertia = lib.Properties[kPropInertia];
  s.sectionModulus = lib.Properties[kPropSectionModulus];
  s.webArea = lib.Properties[kPropWebArea];
}

// The family the entries give segment r: the chosen library kind's, or,
// with no library kind ("사용자"), the segment's own.
std::string DesignWallPage::EntryFamily(int r) const {
  const std::string family = KindFamilyOf(S(cmbDVwFrame->currentText().trimmed()));
  if (!family.empty() || Entry(cmbDVwFrame) != 0 || r < 1 || r > kDesignWallCapacity) return family;
  return SegmentFamily(DesignWallSegment[static_cast<size_t>(r)]);
}

// A segment changing family needs room in the new family's option table.
bool DesignWallPage::FamilyHasRoom(int r) {
  const std::string f0 = SegmentFamily(DesignWallSegment[static_cast<size_t>(r)]);
  const std::string f1 = EntryFamily(r);
  const int16_t* c1 = FamilyCount(f1);
  if (f1 != f0 && c1 && *c1 >= kWallOptionCapacity) {
    Refuse(FamilyFull(f1), "오류");
    return false;
  }
  return true;
}

// Segment r modified, of family `before` until now: the option panel goes
// into its family's record.
void DesignWallPage::FollowFamilyChange(int r, const std::string& before) {
  const std::string& f0 = before;
  const std::string f1 = EntryFamily(r);
  int16_t* c1 = FamilyCount(f1);
  if (f1 == f0) {
    if (const int k = OptionRecordOf(f1, r)) WriteOptionPanel(f1, k);
    return;
  }
  // A change of family: the old family's record of the row goes, and the
  // new family gets one at its row's place.
  if (int16_t* c0 = FamilyCount(f0)) {
    if (const int k = OptionRecordOf(f0, r)) {
      ForFamily(f0, [&](auto& table) {
        for (int m = k; m < *c0; ++m) table[static_cast<size_t>(m)] = table[static_cast<size_t>(m + 1)];
      });
      --*c0;
    }
  }
  if (c1) {
    int j = *c1 + 1;
    ForFamily(f1, [&](auto& table) {
      for (int m = 1; m <= *c1; ++m) {
        if (table[static_cast<size_t>(m)].segmentNo > r) {
          j = m;
          break;
        }
      }
      for (int m = *c1; m >= j; --m) table[static_cast<size_t>(m + 1)] = table[static_cast<size_t>(m)];
      table[static_cast<size_t>(j)] = {};
      table[static_cast<size_t>(j)].segmentNo = static_cast<int16_t>(r);
    });
    ++*c1;
    WriteOptionPanel(f1, j);
  }
}

// Segment s deleted: its option record goes, and the segments behind it, of
// every family, move up one number. The position the family's last record
// left, or 0 when the segment had none.
int DesignWallPage::RemoveFamilyRecord(const std::string& family, int s) {
  int removedFrom = 0;
  if (int16_t* count = FamilyCount(family)) {
    if (const int j = OptionRecordOf(family, s)) {
      ForFamily(family, [&](auto& table) {
        for (int m = j; m < *count; ++m) table[static_cast<size_t>(m)] = table[static_cast<size_t>(m + 1)];
      });
      removedFrom = *count;
      --*count;
    }
  }
  for (const char* f : kFamilies) {
    const int16_t* count = FamilyCount(f);
    ForFamily(f, [&](auto& table) {
      for (int m = 1; m <= *count; ++m) {
        if (table[static_cast<size_t>(m)].segmentNo > s) --table[static_cast<size_t>(m)].segmentNo;
      }
    });
  }
  return removedFrom;
}

// The option record a delete left behind its family's last one.
void DesignWallPage::ClearFamilyRecord(const std::string& family, int optionIndex) {
  if (optionIndex < 1 || optionIndex > kWallOptionCapacity) return;
  const size_t j = static_cast<size_t>(optionIndex);
  WithFamilyBoxes(family, [j](auto& table, const auto& boxes) { ResetValues(boxes, table[j]); });
}

}  // namespace kadon
