// The model page's row commands, the storing of the lists into the model
// tables in depth order, and saving.
// Declared in main/editor/frmeModel.h.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cctype>
#include <limits>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "main/editor/Clpboard.h"
#include "main/editor/frmeModel.h"
#include "main/editor/modelpages.h"
#include "main/editor/tablerowlist.h"
#include "main/model/memberident.h"
#include "main/model/modeldata.h"
#include "main/model/stepreferences.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {
namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// A field that is a number: a digit first, or a sign or point followed by
// a digit.
bool IsNumberField(const std::string& f) {
  if (f.empty()) return false;
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (digit(f[0])) return true;
  if (f[0] == '+' || f[0] == '-') {
    if (f.size() > 1 && digit(f[1])) return true;
    return f.size() > 2 && f[1] == '.' && digit(f[2]);
  }
  return f[0] == '.' && f.size() > 1 && digit(f[1]);
}

// The output points of "PLUS 5 10" or "5 10": the depths (or ALL), each
// followed by one blank, all of them as the file's reader keeps them; the
// leading word is dropped when there is one.
std::string OutputPoints(const QString& text) {
  const Fields words(S(text), kMaxFields);
  std::string first = words.Text(1);
  std::string upper = first;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool value = IsNumberField(first) || upper == "ALL";
  return words.Rest(value ? 1 : 2);
}


}  // namespace

void frmeModel::RefuseInsert(int tab) {
  Ui().MessageBox(ModelPageOf(tab >= 1 ? tab : kLastRowTab).full,
                  MsgStyle{MsgButtons::Ok, MsgIcon::Exclamation, 0}, "오류");
}

std::vector<std::string> frmeModel::SoilLinesFromBoxes() const {
  // Each value box gives exactly one field, so that an empty box or one
  // holding a blank or a comma cannot shift the later values.
  std::string first = FmtN(S(txtSoilno->text()), 2, 0) + Spaces(8) + S(txtSoilName->text());
  std::array<float, 8> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = LeadingNumberSingle(S(soilValues[i]->text()));
  return {first, SoilValuesLine(values)};
}

// ------------------------------------------------------------------ insert

void frmeModel::cmdModelAdd_Click() {
  const int tab = CurrentTab();
  if (tab == 0) return;
  int16_t& count = CountOfTab(tab);
  if (count >= CapacityOfTab(tab)) {
    RefuseInsert(tab);
    return;
  }
  const bool seeded = tab == 1 && ProfileIsTheSoilsSeed();
  ++count;
  if (tab == 1) {
    // The soils keep their numbers, and the new one takes a number no
    // other soil holds: PROFILE rows and step lines name soils by number,
    // in whatever order the file numbered them.
    const int number = UnusedSoilNumber();
    for (const std::string& line : SoilLinesFromBoxes()) lstSoil->addItem(U(line));
    lstSoil->item(lstSoil->count() - 2)->setData(kSoilNumberRole, number);
    StoreSoilListToModel();
    KeepSeededProfile(seeded);
    const QSignalBlocker block(lstSoil);
    lstSoil->clearSelection();
    if (lstSoil->count() > 0) lstSoil->item(lstSoil->count() - 1)->setSelected(true);
    ResetEmptyTab();
    return;
  }
  RowTab& rt = rowTabs_[tab];
  QTableWidget* list = rt.list;
  const int oldCount = count - 1;
  MarkRowNumbers(tab);
  {
    const QSignalBlocker block(list);
    const int r = list->rowCount();
    list->insertRow(r);
    list->setItem(r, 0, new QTableWidgetItem(QString::number(count)));
    for (size_t i = 0; i < rt.values.size(); ++i) {
      list->setItem(r, static_cast<int>(i) + 1, new QTableWidgetItem(rt.values[i]->text()));
    }
  }
  SortByDepth(list);
  const RowRenumbering renumbering = RenumberingOfMarkedRows(tab, oldCount);
  StoreListsToModel();
  FollowStepReferences(tab, renumbering);
  SelectLastRow(list);
  list->setFocus(Qt::OtherFocusReason);
  ShowSelectedRow(list);
  ResetEmptyTab();
}

// ------------------------------------------------------------------ modify

void frmeModel::cmdModelCopy_Click() {
  const int tab = CurrentTab();
  if (tab == 0) {
    ProjectData.name = S(txtProj->text());
    float division = LeadingNumberSingle(S(txtDivision->text()));
    if (division == 0) division = 0.5f;
    ProjectData.division = division;
    ProjectData.solution = optSolution[0]->isChecked() ? 0 : 1;
    ProjectData.noEcho = optEcho[1]->isChecked() ? -1 : 0;
    const std::string item = S(cmbOutput->currentText().trimmed());
    ProjectData.output = CInt(LeadingNumber(item.substr(0, item.empty() ? 0 : 1)));
    ProjectData.pointsPlus = OutputPoints(txtPointsPlus->text());
    ProjectData.pointsMinus = OutputPoints(txtPointsMinus->text());
    return;
  }
  if (tab == 1) {
    const int i = lstSoil->currentRow();
    if (lstSoil->count() == 0 || i < 0 || i >= lstSoil->count()) return;
    const int first = (i % 2 == 1) ? i - 1 : i;
    const bool seeded = ProfileIsTheSoilsSeed();
    const std::vector<std::string> lines = SoilLinesFromBoxes();
    {
      const QSignalBlocker block(lstSoil);
      lstSoil->item(first)->setText(U(lines[0]));
      if (first + 1 < lstSoil->count()) lstSoil->item(first + 1)->setText(U(lines[1]));
      else lstSoil->addItem(U(lines[1]));
    }
    StoreSoilListToModel();
    KeepSeededProfile(seeded);
    const QSignalBlocker block(lstSoil);
    lstSoil->clearSelection();
    if (lstSoil->count() > 0) lstSoil->item(lstSoil->count() - 1)->setSelected(true);
    return;
  }
  RowTab& rt = rowTabs_[tab];
  QTableWidget* list = rt.list;
  const int r = SelectedRow(list);
  if (r == 0) return;
  const int oldCount = CountOfTab(tab);
  MarkRowNumbers(tab);
  {
    const QSignalBlocker block(list);
    for (size_t i = 0; i < rt.values.size(); ++i) {
      list->setItem(r - 1, static_cast<int>(i) + 1, new QTableWidgetItem(rt.values[i]->text()));
    }
  }
  SortByDepth(list);
  const RowRenumbering renumbering = RenumberingOfMarkedRows(tab, oldCount);
  StoreListsToModel();
  FollowStepReferences(tab, renumbering);
  SelectLastRow(list);
  list->setFocus(Qt::OtherFocusReason);
  ShowSelectedRow(list);
}

// ------------------------------------------------------------------ delete

void frmeModel::DeleteSelectedSoils() {
  // Every soil with a selected line goes, both its lines; the count
  // follows the soils removed.
  std::vector<int> soils;
  for (int i = 0; i < lstSoil->count(); i += 2) {
    const bool selected = lstSoil->item(i)->isSelected() ||
                          (i + 1 < lstSoil->count() && lstSoil->item(i + 1)->isSelected());
    if (selected) soils.push_back(i);
  }
  if (soils.empty()) return;
  // The soils left are numbered 1, 2, 3 ... in the order of the numbers
  // they had, not by their places in the list: without a PROFILE group a
  // soil's number is its layer, and the layers must keep their order
  // whatever order the file wrote the soils in. PROFILE rows and step
  // lines name soils by number, each soil by the one it had. A deleted
  // soil that is still named cannot be renumbered away; "yes" then keeps
  // the soil until those lines change.
  const int oldSoils = std::min<int>(RecordCounts.soils, kSoilCapacity);
  std::vector<int> numbers(1);
  std::vector<bool> deleted(1);
  for (int k = 1; k <= oldSoils; ++k) {
    numbers.push_back(SoilNumberAt(k));
    deleted.push_back(std::find(soils.begin(), soils.end(), 2 * (k - 1)) != soils.end());
  }
  const RowRenumbering renumbering = RowsLeftInTheirNumbersOrder(numbers, deleted);
  const std::vector<StepReference> changed = ChangedStepReferences(SupportTable::Soil, renumbering);
  const bool follow = AskToFollow(SupportTable::Soil, changed);
  if (follow && NamesDeletedRow(changed)) {
    Ui().MessageBox("삭제하는 토질을 쓰는 PROFILE 행이나 Step 데이터 줄이 있어 토질을 삭제하지 "
                    "않았습니다. 그 줄을 먼저 고치십시오.",
                    MsgStyle{MsgButtons::Ok, MsgIcon::Exclamation, 0}, "오류");
    return;
  }
  // Without a PROFILE group each soil is its own layer, numbered as the
  // soil: the layers the step lines name move with the soils.
  const bool seeded = ProfileIsTheSoilsSeed();
  const std::vector<StepReference> changedLayers =
      seeded ? ChangedStepReferences(SupportTable::Profile, renumbering) : std::vector<StepReference>{};
  const bool followLayers = AskToFollow(SupportTable::Profile, changedLayers);
  RecordCounts.soils = static_cast<int16_t>(std::max(0, RecordCounts.soils - static_cast<int>(soils.size())));
  {
    const QSignalBlocker block(lstSoil);
    for (auto it = soils.rbegin(); it != soils.rend(); ++it) {
      if (*it + 1 < lstSoil->count()) delete lstSoil->takeItem(*it + 1);
      delete lstSoil->takeItem(*it);
    }
    // The soils left stand in the list in the order they stood.
    std::vector<int> numbersLeft;
    for (size_t k = 1; k < deleted.size(); ++k) {
      if (!deleted[k]) numbersLeft.push_back(renumbering.numberAfter[k]);
    }
    for (int i = 0; i < lstSoil->count(); i += 2) {
      const size_t j = static_cast<size_t>(i / 2);
      lstSoil->item(i)->setData(kSoilNumberRole, j < numbersLeft.size() ? numbersLeft[j] : i / 2 + 1);
    }
  }
  StoreSoilListToModel();
  if (follow) {
    RenumberStepReferences(changed);
    FillListView(kProfileTab);
  }
  if (followLayers) RenumberStepReferences(changedLayers);
  KeepSeededProfile(seeded);
  ResetEmptyTab();
  if (lstSoil->count() > 0) {
    const QSignalBlocker block(lstSoil);
    const int last = lstSoil->count() - 1;
    lstSoil->setCurrentRow(last, QItemSelectionModel::NoUpdate);
    lstSoil->item(last)->setSelected(true);
  }
}

void frmeModel::cmdModelDelete_Click() {
  const int tab = CurrentTab();
  if (tab == 0) return;
  if (tab == 1) {
    DeleteSelectedSoils();
    return;
  }
  RowTab& rt = rowTabs_[tab];
  QTableWidget* list = rt.list;
  const int r = SelectedRow(list);
  if (r == 0) return;
  int16_t& count = CountOfTab(tab);
  const int oldCount = count;
  MarkRowNumbers(tab);
  count = static_cast<int16_t>(std::max(0, count - 1));
  if (tab == kVWallTab && count == 0) SetEfficiencyBoxShown(false);
  {
    const QSignalBlocker block(list);
    list->removeRow(r - 1);
  }
  list->viewport()->update();
  const RowRenumbering renumbering = RenumberingOfMarkedRows(tab, oldCount);
  StoreListsToModel();
  FollowStepReferences(tab, renumbering);
  ResetEmptyTab();
  if (list->rowCount() > 0) {
    SelectLastRow(list);
    list->setFocus(Qt::OtherFocusReason);
    ShowSelectedRow(list);
  }
}

void frmeModel::mnuMDelete_Click() { cmdModelDelete_Click(); }

void frmeModel::mnuMCopy_Click() {
  const int tab = CurrentTab();
  if (tab < kFirstRowTab || tab > kLastRowTab) return;
  QTableWidget* list = rowTabs_[tab].list;
  const int r = SelectedRow(list);
  if (r == 0) return;
  const int oldCount = CountOfTab(tab);
  const ModelPage& page = ModelPageOf(tab);
  std::vector<int> numbersBefore(1);
  for (int k = 1; k <= std::min(oldCount, page.capacity); ++k) numbersBefore.push_back(page.recordNumber(k));
  {
    TableRowList rows(*list);
    const QSignalBlocker block(list);
    page.copy(rows, static_cast<int16_t>(r));
  }
  if (CountOfTab(tab) == oldCount) return;  // refused
  // The copy is number r + 1: the records behind it move down one, and
  // every record is numbered by its place.
  RowRenumbering renumbering;
  for (int k = 1; k <= oldCount; ++k) {
    renumbering.Add(numbersBefore[static_cast<size_t>(k)], k <= r ? k : k + 1);
  }
  FollowStepReferences(tab, renumbering);
}

void frmeModel::ShortCut(QTableWidget* list, int16_t KeyCode, int16_t Shift) {
  if (list == nullptr || list->rowCount() == 0) return;
  if (KeyCode == 46) {
    cmdModelDelete_Click();
  } else if (KeyCode == 67 && Shift == 2) {
    mnuMCopy_Click();
  } else if (KeyCode == 68 && Shift == 2) {
    mnuMDelete_Click();
  }
}

void frmeModel::DPopup(QTableWidget* list, int16_t Button, const QPoint& globalPos) {
  if (list == nullptr || Button != 2 || list->rowCount() == 0) return;
  mnuMPopup->popup(globalPos);
}

// -------------------------------------------------------- step references

namespace {

// The table a row tab's step lines name; false for tabs no step line names.
bool StepTableOfTab(int tab, SupportTable& table) {
  const std::optional<SupportTable>& named = ModelPageOf(tab).stepTable;
  if (!named) return false;
  table = *named;
  return true;
}

const char* StepWord(SupportTable table) {
  switch (table) {
    case SupportTable::Strut: return "스트러트";
    case SupportTable::Anchor: return "앵커";
    case SupportTable::Slab: return "슬래브";
    case SupportTable::Profile: return "토층";
    case SupportTable::Soil: return "토질";
    default: return "벽체";
  }
}

// Where a listed number stands: its step, or its PROFILE row.
std::string PlaceOf(const StepReference& r) {
  if (r.profileRow > 0) return "  PROFILE 행 " + std::to_string(r.profileRow);
  if (r.designAnchor > 0) return "  설계 앵커 " + std::to_string(r.designAnchor);
  return "  STEP " + std::to_string(r.stepNumber);
}

}  // namespace

void frmeModel::MarkRowNumbers(int tab) {
  SupportTable table;
  if (tab < kFirstRowTab || tab > kLastRowTab || !StepTableOfTab(tab, table)) return;
  QTableWidget* list = rowTabs_[tab].list;
  const QSignalBlocker block(list);
  for (int r = 0; r < list->rowCount(); ++r) {
    list->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
  }
}

RowRenumbering frmeModel::RenumberingOfMarkedRows(int tab, int oldCount) const {
  RowRenumbering renumbering;
  SupportTable table;
  if (tab < kFirstRowTab || tab > kLastRowTab || !StepTableOfTab(tab, table)) return renumbering;
  const ModelPage& page = ModelPageOf(tab);
  const int rows = std::clamp(oldCount, 0, page.capacity);
  std::vector<int> placeAfter(static_cast<size_t>(rows) + 1, 0);
  const QTableWidget* list = rowTabs_[tab].list;
  for (int r = 0; r < list->rowCount(); ++r) {
    const QTableWidgetItem* item = list->item(r, 0);
    const int old = item != nullptr ? item->text().toInt() : 0;
    if (old >= 1 && old <= rows && placeAfter[static_cast<size_t>(old)] == 0) {
      placeAfter[static_cast<size_t>(old)] = r + 1;
    }
  }
  // The records are still as they were: record k stood in row k.
  for (int k = 1; k <= rows; ++k) renumbering.Add(page.recordNumber(k), placeAfter[static_cast<size_t>(k)]);
  return renumbering;
}

void frmeModel::FollowStepReferences(int tab, const RowRenumbering& renumbering) {
  SupportTable table;
  if (!StepTableOfTab(tab, table)) return;
  const std::vector<StepReference> changed = ChangedStepReferences(table, renumbering);
  if (!AskToFollow(table, changed)) return;
  RenumberStepReferences(changed);
  if (table == SupportTable::Soil) FillListView(kProfileTab);
}

bool frmeModel::AskToFollow(SupportTable table, const std::vector<StepReference>& changed) {
  if (changed.empty()) return false;
  const std::string word = StepWord(table);
  const bool soil = table == SupportTable::Soil;
  const bool support = table != SupportTable::Soil && table != SupportTable::Profile;
  // Design anchors' friction lines are listed with the step lines.
  const bool designLines = std::any_of(changed.begin(), changed.end(),
                                       [](const StepReference& r) { return r.designAnchor > 0; });
  std::string text = word + " 번호가 바뀌었습니다. 다음 " +
                     (soil || designLines ? "줄이" : "Step 데이터 줄이") + " 옛 번호를 씁니다:" + CRLF;
  // One entry a line: a line naming two rows (a PROFILE row's two soils,
  // PROFILE CHANGE's layer and soils) lists its numbers together.
  auto sameLine = [](const StepReference& a, const StepReference& b) {
    return a.step == b.step && a.line == b.line && a.kept == b.kept && a.profileRow == b.profileRow &&
           a.designAnchor == b.designAnchor;
  };
  auto change = [&](const StepReference& r, bool named) {
    const std::string old = named ? word + " " + std::to_string(r.oldNumber) + " → " : std::string();
    if (r.designAnchor > 0) {
      return word + " " + std::to_string(r.oldNumber) + "의 값을 " +
             (r.newNumber > 0 ? word + " " + std::to_string(r.newNumber) + "로" : std::string("지웁니다"));
    }
    if (r.newNumber > 0) return old + word + " " + std::to_string(r.newNumber);
    if (soil) return "삭제된 " + word + " " + std::to_string(r.oldNumber) + "을 씁니다";
    return "삭제된 " + word + ": 줄을 지웁니다";
  };
  for (size_t i = 0; i < changed.size(); ++i) {
    const StepReference& r = changed[i];
    if (i > 0 && sameLine(changed[i - 1], r)) continue;
    size_t end = i + 1;
    while (end < changed.size() && sameLine(changed[end], r)) ++end;
    text += PlaceOf(r) + " : " + TrimBlanks(r.text, TrimEnds::Both, " \t") + "  →  ";
    const bool several = end - i > 1 && r.designAnchor == 0;
    std::vector<std::string> parts;
    for (size_t k = i; k < end; ++k) {
      std::string part = change(changed[k], several);
      if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(std::move(part));
    }
    for (size_t k = 0; k < parts.size(); ++k) text += (k > 0 ? ", " : "") + parts[k];
    text += CRLF;
  }
  const bool deletedSoilNamed = soil && NamesDeletedRow(changed);
  if (deletedSoilNamed) {
    text += "삭제하는 토질을 쓰는 줄이 있습니다: 그 줄을 먼저 고쳐야 번호를 고칠 수 있습니다." +
            std::string(CRLF);
  }
  if (support) {
    text += "Step 데이터를 고쳐 각 Step이 같은 " + word + "를 설치하고 제거하게 하겠습니까 ?";
  } else {
    text += "번호를 고쳐 각 줄이 같은 " + word + "을 가리키게 하겠습니까 ?";
  }
  const MsgAnswer answer = Ui().MessageBox(
      text, MsgStyle{MsgButtons::YesNo, MsgIcon::Question, 0}, "KADON Program");
  return answer == MsgAnswer::Yes;
}

// ----------------------------------------------------------------- storing

void frmeModel::PadDepthText() {
  const int tab = CurrentTab();
  if (tab < kFirstRowTab || tab > kLastRowTab) return;
  QTableWidget* list = rowTabs_[tab].list;
  const int n = std::min<int>(CountOfTab(tab), list->rowCount());
  const QSignalBlocker block(list);
  for (int r = 0; r < n; ++r) {
    QTableWidgetItem* item = list->item(r, 1);
    if (item == nullptr) continue;
    const QString t = item->text();
    const int point = static_cast<int>(t.indexOf(QLatin1Char('.'))) + 1;  // from 1, 0 for none
    QString padded = t;
    if (point == 0 && t.size() == 1) padded = QStringLiteral("00") + t + QStringLiteral(".0");
    else if (point == 0 && t.size() == 2) padded = QStringLiteral("0") + t + QStringLiteral(".0");
    else if (point == 2) padded = QStringLiteral("00") + t;
    else if (point == 3) padded = QStringLiteral("0") + t;
    item->setText(padded);
  }
}

void frmeModel::RestoreDepthText() {
  const int tab = CurrentTab();
  if (tab < kFirstRowTab || tab > kLastRowTab) return;
  QTableWidget* list = rowTabs_[tab].list;
  const int n = std::min<int>(CountOfTab(tab), list->rowCount());
  const QSignalBlocker block(list);
  for (int r = 0; r < n; ++r) {
    QTableWidgetItem* item = list->item(r, 1);
    if (item == nullptr) continue;
    item->setText(U(CStr(LeadingNumberSingle(S(item->text())))));
  }
}

void frmeModel::SortByDepth(QTableWidget* list) {
  PadDepthText();
  // Our own stable text sort of the rows, never the widget's: rows of
  // equal depth text keep their order.
  const int rows = list->rowCount();
  const int columns = list->columnCount();
  std::vector<std::vector<QString>> texts(rows, std::vector<QString>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTableWidgetItem* item = list->item(r, c);
      texts[r][c] = item != nullptr ? item->text() : QString();
    }
  }
  const bool descending = list->property("sortDescending").toBool();
  std::stable_sort(texts.begin(), texts.end(),
                   [descending](const std::vector<QString>& a, const std::vector<QString>& b) {
                     const int cmp = QString::compare(a[1], b[1], Qt::CaseInsensitive);
                     return descending ? cmp > 0 : cmp < 0;
                   });
  {
    const QSignalBlocker block(list);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) list->setItem(r, c, new QTableWidgetItem(texts[r][c]));
    }
  }
  RestoreDepthText();
}

void frmeModel::StoreListsToModel() {
  const int tab = CurrentTab();
  if (tab < kFirstRowTab || tab > kLastRowTab) return;
  const ModelPage& page = ModelPageOf(tab);
  RowTab& rt = rowTabs_[tab];
  QTableWidget* list = rt.list;
  const int n = std::min({static_cast<int>(CountOfTab(tab)), CapacityOfTab(tab), list->rowCount()});
  for (int k = 1; k <= n; ++k) page.store(*list, k);
  if (page.memberFamily >= 0) {
    IdentifyWallMembers();
    if (tab == kVWallTab) {
      // Each record keeps its own efficiency: its I against its member's.
      for (int k = 1; k <= n; ++k) {
        VWallRecord& w = VWallData[k];
        const float libraryI = LibraryWallInertia(w.kindIndex, w.sizeIndex);
        w.efficiency = libraryI != 0
                           ? static_cast<float>(static_cast<double>(w.inertia) / libraryI * 100.0)
                           : 0.0f;
      }
    }
    // The selectors follow each stored row in turn.
    const auto family = static_cast<Family>(page.memberFamily);
    for (int k = 1; k <= n; ++k) {
      const MemberChoice member = page.member(k);
      {
        const QSignalBlocker block(rt.kinds);
        rt.kinds->setCurrentIndex(member.kind < rt.kinds->count() ? member.kind : -1);
      }
      KindChosen(family);
      {
        const QSignalBlocker block(rt.sizes);
        rt.sizes->setCurrentIndex(member.size - 1 < rt.sizes->count() ? member.size - 1 : -1);
      }
      if (rt.sizes->currentIndex() >= 0) SizeChosen(family);
    }
  }
  const QSignalBlocker block(list);
  for (int k = 1; k <= list->rowCount(); ++k) {
    QTableWidgetItem* item = list->item(k - 1, 0);
    if (item == nullptr) list->setItem(k - 1, 0, new QTableWidgetItem(QString::number(k)));
    else item->setText(QString::number(k));
  }
}

void frmeModel::StoreSoilListToModel() {
  const int c = std::min<int>(RecordCounts.soils, kSoilCapacity);
  const int pairs = (lstSoil->count() + 1) / 2;
  for (int j = 1; j <= c && j <= pairs; ++j) {
    SoilRecord& s = SoilData[j];
    s.number = static_cast<int16_t>(SoilNumberAt(j));
    s.name = SoilNameOfLine(S(lstSoil->item(2 * j - 2)->text()), 1);
    const int second = 2 * j - 1;
    ReadSoilPropertyLine(second < lstSoil->count() ? S(lstSoil->item(second)->text()) : std::string(), s);
    const QVariant ninth = second < lstSoil->count() ? lstSoil->item(second)->data(kNinthValueRole) : QVariant();
    s.ninthValue.reset();
    if (ninth.isValid()) s.ninthValue = ninth.toFloat();
  }
  // A record the list has no lines for is numbered by its place.
  for (int j = pairs + 1; j <= c; ++j) SoilData[j].number = static_cast<int16_t>(j);
  FillSoilList();
}

void frmeModel::KeepSeededProfile(bool seeded) {
  if (!seeded) return;
  SeedProfileFromSoils();
  FillListView(kProfileTab);
}

int frmeModel::SoilNumberAt(int j) const {
  const int first = 2 * j - 2;
  const QVariant number =
      first >= 0 && first < lstSoil->count() ? lstSoil->item(first)->data(kSoilNumberRole) : QVariant();
  return number.isValid() ? number.toInt() : j;
}

int frmeModel::UnusedSoilNumber() const {
  std::vector<int> held;
  for (int j = 1; 2 * j - 2 < lstSoil->count(); ++j) held.push_back(SoilNumberAt(j));
  const int largest = held.empty() ? 0 : *std::max_element(held.begin(), held.end());
  if (largest < std::numeric_limits<int16_t>::max()) return std::max(largest, 0) + 1;
  // The next number would not fit the file's field: the least one free.
  int n = 1;
  while (std::find(held.begin(), held.end(), n) != held.end()) ++n;
  return n;
}

// ------------------------------------------------------------------ saving

void frmeModel::cmdModelSave_Click() {
  // The whole file is written from what the page read: a save of another
  // page since would be undone unless the user says so.
  if (openedFile_.empty() || !MayReplaceSince(openedFile_, openedStamp_)) return;
  Ui().SetWaitCursor(true);
  // The page saves only to the file it was opened on; a failed write keeps
  // the page open with its edits (the writer has said why).
  const bool saved = saveToDat_ && saveToDat_(openedFile_);
  if (saved) ShowPage(false);
  Ui().SetWaitCursor(false);
}

}  // namespace kadon
