// The building blocks every page of the design window shares: geometry in
// twips, label-and-box pairs flowed into a frame, lists and their columns,
// the member library's kinds and sizes as the combos show them, the moves
// of a record table under the row commands, and one page as the row
// commands see it.
#ifndef KADON_MAIN_DESIGN_DESIGNFORM_H
#define KADON_MAIN_DESIGN_DESIGNFORM_H

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QStringList>
#include <QTableWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "main/editor/tablerowlist.h"
#include "main/model/designdata.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {

class frmDesign;

namespace designform {

// The window's geometry is given in twips, 15 to a logical pixel.
inline int Px(double twips) { return qRound(twips / 15.0); }
inline QRect Tw(double left, double top, double width, double height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

inline const QColor kRestColour(255, 255, 192);
inline const char* const kUserDefined = "사용자";

inline QString Num(float v) { return Q(CStr(v)); }
inline QString Num(int16_t v) { return QString::number(v); }
inline float Read(const QLineEdit* box) { return LeadingNumberSingle(box->text().toStdString()); }

inline void SetBase(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, colour);
  w->setPalette(p);
}

// Lays label-and-box pairs into a frame from left to right, row by row.
class Flow {
public:
  Flow(QWidget* frame, double frameWidth, double left = 150, double top = 300)
      : frame_(frame), left_(left), x_(left), y_(top), right_(frameWidth - 100) {}

  QLineEdit* Box(const char* name, const char* caption, double boxWidth = 900,
                 const char* labelName = nullptr) {
    QLabel* label = Label(caption, labelName ? labelName : LabelName(name).c_str(), boxWidth);
    auto* box = new QLineEdit(frame_);
    box->setObjectName(name);
    SetBase(box, kRestColour);
    box->setGeometry(Tw(x_, y_, boxWidth, 285));
    x_ += boxWidth + 180;
    (void)label;
    return box;
  }
  QComboBox* Combo(const char* name, const char* caption, double width = 1800) {
    Label(caption, LabelName(name).c_str(), width);
    auto* combo = new QComboBox(frame_);
    combo->setObjectName(name);
    combo->setEditable(false);
    SetBase(combo, kRestColour);
    combo->setGeometry(Tw(x_, y_ - 15, width, 315));
    x_ += width + 180;
    return combo;
  }
  QLabel* LastLabel() const { return last_; }
  void NewRow(double height = 375) {
    x_ = left_;
    y_ += height;
  }
  void Skip(double width) { x_ += width; }

private:
  static std::string LabelName(const char* name) {
    std::string n(name);
    if (n.rfind("txt", 0) == 0 || n.rfind("cmb", 0) == 0) n = n.substr(3);
    return "lbl" + n;
  }
  QLabel* Label(const char* caption, const char* name, double following) {
    // A byte of the caption is 90 twips, unless the font is wider (Latin
    // capitals): the caption must show whole.
    const QString text = QString::fromUtf8(caption);
    const double measured = (frame_->fontMetrics().horizontalAdvance(text) + 4) * 15.0;
    const double width = std::max(ByteLength(caption) * 90.0 + 90, measured);
    if (x_ + width + following > right_ && x_ > left_) NewRow();
    auto* label = new QLabel(text, frame_);
    label->setObjectName(name);
    label->setGeometry(Tw(x_, y_, width, 285));
    x_ += width;
    last_ = label;
    return label;
  }

  QWidget* frame_;
  double left_, x_, y_, right_;
  QLabel* last_ = nullptr;
};

inline QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, double l, double t,
                 double w, double h) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  frame->setObjectName(name);
  frame->setGeometry(Tw(l, t, w, h));
  return frame;
}

inline QTableWidget* List(QWidget* page, const char* name, double l, double t) {
  // The list stands in a frame of its own, as on the other pages.
  QGroupBox* frame = Frame(page, (std::string("fra") + name).c_str(), "", l, t, 8250, 1450);
  auto* list = new QTableWidget(frame);
  list->setObjectName(name);
  list->setGeometry(Tw(60, 60, 8130, 1330));
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSortingEnabled(false);
  list->setShowGrid(true);
  // Rows are chosen whole; Tab leaves the list for the page's boxes.
  list->setTabKeyNavigation(false);
  list->verticalHeader()->setVisible(false);
  list->horizontalHeader()->setHighlightSections(false);
  // Rows and header as tight as the list font allows, so that the short
  // list shows at least four rows of the page's records.
  const int line = list->fontMetrics().height();
  list->verticalHeader()->setMinimumSectionSize(line + 2);
  list->verticalHeader()->setDefaultSectionSize(line + 2);
  list->horizontalHeader()->setFixedHeight(line + 6);
  return list;
}

inline QRadioButton* Option(QWidget* parent, const char* name, const char* caption, double l, double t,
                     double w) {
  auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(Tw(l, t, w, 285));
  return b;
}

struct Column {
  const char* caption;
  int width;  // twips
};

// The columns of the strut, wale and anchor lists.
inline const std::vector<Column>& MemberColumns() {
  static const std::vector<Column> columns = {
      {"구간번호", 1000}, {"구간심도", 1400}, {"부재종류", 2000}, {"부재규격", 3300}};
  return columns;
}

// Empties a list and gives it its columns again, as every opening does.
inline void SetColumns(QTableWidget* list, const std::vector<Column>& columns) {
  list->clear();
  list->setRowCount(0);
  list->setColumnCount(static_cast<int>(columns.size()));
  int c = 0;
  for (const Column& col : columns) {
    list->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(col.caption)));
    list->setColumnWidth(c, Px(col.width));
    ++c;
  }
}

inline void AddRow(QTableWidget* list, const QStringList& texts) {
  const int row = list->rowCount();
  list->insertRow(row);
  for (int c = 0; c < texts.size(); ++c) list->setItem(row, c, new QTableWidgetItem(texts[c]));
}

inline QString CellText(QTableWidget* list, int row, int column) {
  QTableWidgetItem* item = list->item(row - 1, column);
  return item ? item->text() : QString();
}

// The library table of a kind combo: 0 walls, 1 struts, 2 wales, 3 anchors.
inline const MemberLibraryKind* LibraryKind(int table, int kind) {
  switch (table) {
    case 0:
      return kind >= 1 && kind <= kMaxWallKinds ? &MemberLibrary.WallKinds[static_cast<size_t>(kind)]
                                                : nullptr;
    case 1:
      return kind >= 1 && kind <= kMaxStrutKinds
                 ? &MemberLibrary.StrutKinds[static_cast<size_t>(kind)]
                 : nullptr;
    case 2:
      return kind >= 1 && kind <= kMaxWaleKinds ? &MemberLibrary.WaleKinds[static_cast<size_t>(kind)]
                                                : nullptr;
    default:
      return kind >= 1 && kind <= kMaxAnchorKinds
                 ? &MemberLibrary.AnchorKinds[static_cast<size_t>(kind)]
                 : nullptr;
  }
}

inline int KindCount(int table) {
  switch (table) {
    case 0: return kMaxWallKinds;
    case 1: return kMaxStrutKinds;
    case 2: return kMaxWaleKinds;
    default: return kMaxAnchorKinds;
  }
}

inline QString KindName(int table, int kind) {
  const MemberLibraryKind* k = LibraryKind(table, kind);
  return k ? Q(k->KindName) : QString::fromUtf8(kUserDefined);
}

inline QString SizeName(int table, int kind, int size) {
  const MemberLibraryKind* k = LibraryKind(table, kind);
  if (!k || size < 1 || size > kMaxSizesPerKind) return QString::fromUtf8(kUserDefined);
  return Q(k->Sizes[static_cast<size_t>(size)].SizeName);
}

inline void FillIfEmpty(QLineEdit* box, const char* text) {
  if (box->text().isEmpty()) box->setText(QString::fromUtf8(text));
}

// ---------------------------------------------------------------------------
// The record tables under the row commands

// The number text of a depth as read in double precision (up to 15 digits).
inline QString DoubleText(const QString& text) { return Q(CStr(LeadingNumber(text.toStdString()))); }

inline int Entry(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentIndex(); }
inline std::string EntryText(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
}

inline const MemberLibrarySize& LibrarySize(int table, int kind, int size) {
  static const MemberLibrarySize kNone{};
  const MemberLibraryKind* k = LibraryKind(table, kind);
  if (!k || size < 0 || size > kMaxSizesPerKind) return kNone;
  return k->Sizes[static_cast<size_t>(size)];
}

// With no library kind chosen ("사용자"), a strut, wale or anchor record
// that has a size name keeps its size, name and section values: a size the
// library does not hold has no library values to take. A new record has
// none and takes the entries as before.
inline bool KeepsOwnSize(int kindIndex, const std::string& sizeName) {
  return kindIndex == 0 && !sizeName.empty();
}

inline int16_t* FamilyCount(const std::string& family) {
  RecordCountTable& c = RecordCounts;
  if (family == "HP") return &c.hpileOptions;
  if (family == "SP") return &c.sheetPileOptions;
  if (family == "CI") return &c.cipOptions;
  if (family == "SC") return &c.scwOptions;
  if (family == "DW") return &c.dwallOptions;
  return nullptr;
}

inline const char* FamilyFull(const std::string& family) {
  if (family == "HP") return "H-Pile을 더 추가할 수 없습니다.";
  if (family == "SP") return "Sheet Pile을 더 추가할 수 없습니다.";
  if (family == "CI") return "CIP를 더 추가할 수 없습니다.";
  if (family == "SC") return "SCW를 더 추가할 수 없습니다.";
  return "DWALL을 더 추가할 수 없습니다.";
}

// Works on one family's option table through its records' common fields.
template <typename F>
inline void ForFamily(const std::string& family, F f) {
  if (family == "HP") f(HPileOption);
  else if (family == "SP") f(SheetPileOption);
  else if (family == "CI") f(CipOption);
  else if (family == "SC") f(ScwOption);
  else if (family == "DW") f(DWallOption);
}

inline const char* const kFamilies[] = {"HP", "SP", "CI", "SC", "DW"};

inline void Refuse(const char* text, const char* title) {
  ShowMessage(text, MsgIcon::Exclamation, title);
}

template <typename Table>
inline void OpenRecord(Table& table, int at, int count) {
  for (int k = count; k > at; --k) table[static_cast<size_t>(k)] = table[static_cast<size_t>(k - 1)];
  table[static_cast<size_t>(at)] = {};  // no value of a neighbour survives
}

template <typename Table>
inline void CloseRecord(Table& table, int at, int n) {
  for (int k = at; k < n; ++k) table[static_cast<size_t>(k)] = table[static_cast<size_t>(k + 1)];
}

}  // namespace designform

// One page of the window as the row commands see it: its record table with
// count and capacity, the list that shows the table, the entry boxes that
// fill a record and the cells of a record's row. Insert, modify, delete,
// copy, store and count are each one walk over a page; what belongs to the
// wall page's families (their option records) is added where `families` is
// set.
struct DesignPage {
  QTableWidget* list = nullptr;
  int16_t* count = nullptr;
  int capacity = 0;
  std::vector<designform::Column> columns;
  // The box whose depth orders an inserted record among the others.
  QLineEdit* depthBox = nullptr;
  // The refusal of an insert into an empty page whose depth box is empty.
  const char* noDepth = "";
  // The refusal of an insert into a full table.
  const char* full = "";
  // The boxes an empty page clears when it is shown.
  std::vector<QLineEdit*> clearedWhenEmpty;
  // True on the wall page: its segments carry the option records of their
  // wall family.
  bool families = false;
  // True where an inserted row shows the record as stored rather than the
  // entries as typed (timber lagging: its cells are numbers).
  bool newRowShowsRecord = false;

  // The record table, records from 1.
  std::function<float(int k)> orderingDepth;
  // Records at..count-1 move down one; record `at` starts afresh.
  std::function<void(int at, int count)> open;
  // Records at+1..n move up one.
  std::function<void(int at, int n)> close;
  // The record behind the last one after a delete.
  std::function<void(int k)> clearAfterLast;
  std::function<void(int k, int16_t number)> setNumber;
  // The entry boxes into record k.
  std::function<void(int k)> store;
  // The entries checked before a modify stores them into record r; false
  // after a refusal.
  std::function<bool(int r)> canStore;
  // A record's list row, its number first.
  std::function<QStringList(int k)> recordCells;
  // The list row of the entries as typed, without the number.
  std::function<QStringList()> entryCells;
  void (*copy)(RowList&, int16_t) = nullptr;
  // The selected row into the entry boxes.
  std::function<void()> show;
};

namespace designform {

// The page operations that are the same on every record table.
template <typename Table>
inline void BindTable(DesignPage& page, Table& table, int16_t& count, int capacity) {
  page.count = &count;
  page.capacity = capacity;
  page.open = [&table](int at, int n) { OpenRecord(table, at, n); };
  page.close = [&table](int at, int n) { CloseRecord(table, at, n); };
}

}  // namespace designform
}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNFORM_H
