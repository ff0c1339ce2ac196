// The design report, block by block.
#include "main/report/designreport.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/genSub.h"
#include "common/textutil.h"
#include "platform/core/events.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/office/wordproc.h"

namespace kadon {
namespace {

using office::Application;
using office::Selection;
using namespace office::codes;

// Run compares each line, with its blanks trimmed, against these titles; a match hands the line to
// the block that types its table, so each string must equal the file's heading text exactly once
// blanks are removed.
const char* const kMixTitle = "결정되어야 하며, 토질별 배합비의 개략치는 다음과 같다.";
const char* const kAnchorTitle = "**************   앵   커   설   계   **************";
const char* const kLength8 = "[8] 앵커 소요장 집계";
const char* const kLength6 = "[6] 앵커 소요장 집계";
const char* const kSectionTitle = "**************    대   표   단   면    **************";
const char* const kSoilTitle = "[1] 굴착지반의 지층조건";
const char* const kAnchorDataTitle = "[2] 앵커 설계 Data";

// Title tests remove blanks only, not tabs.
class Report {
public:
  // lines_ keeps a reference to the caller's vector, so the lines must outlive the Report;
  // RunDesignReport keeps them in scope through the whole run and save.
  Report(const std::vector<std::string>& lines, std::string picture)
      : lines_(lines), picture_(std::move(picture)) {}
  // Types the whole report into a new document.
  void Run();
  // Valid only after Run has set doc_; before that doc_ is null.
  office::Document& Document() { return *doc_; }

private:
  // The next line into current_; false, with the end noted, at the end of
  // the file (current_ is then left as it was).
  bool Read();
  std::string Trimmed() const { return TrimBlanks(current_); }
  // Centres the text of the selected cells both across and up and down; callers first extend the
  // selection over the whole table.
  void Centre();
  // Rows of a table into the row buffer; the count n.
  int ReadRows(int fieldsRead, int fieldsKept);
  void MixRatioBlock();
  void AnchorDesignBlock();
  void AnchorLengthBlock();
  void RepresentativeBlock();
  void FormattedBlock();
  void FormatSelection();
  void SoilLayerTable(int n);
  void SevenColumnTable(int n, bool lengthTable);

  const std::vector<std::string>& lines_;
  // Index of the next line Read hands out; it only grows, so once past the end every later Read
  // fails.
  size_t next_ = 0;
  std::string current_;  // the line read last
  // Once set it stays set; Run and every block test it after each step that reads, so no block
  // goes on past the end of the file.
  bool ended_ = false;  // the file ended inside a block
  std::string picture_;
  // Keeps the unreadable-picture message to one per report, however many section blocks the file
  // holds.
  bool pictureRefused_ = false;
  Application app_;
  office::Document* doc_ = nullptr;
  Selection* sel_ = nullptr;
  // Shared by every table of the run and never cleared.
  std::array<std::array<std::string, 10>, 21> rows_{};
};

// Each call moves one line forward; the line that ends a block is left in current_ for Run or the
// next block to test.
bool Report::Read() {
  if (next_ >= lines_.size()) {
    ended_ = true;
    return false;
  }
  current_ = lines_[next_++];
  return true;
}

void Report::Centre() {
  sel_->SelectCell();
  sel_->ParagraphFormat().SetAlignment(kAlignCentre);
  sel_->Cells().SetVerticalAlignment(kCellCentre);
}

// Starts with the line already in current_ and reads on, filling rows_ from row 1; it stops after
// 20 rows, at a line whose first field reads as 0 (that line stays in current_), or at the end of
// the file. Example: three data lines and then a line whose first field is 0 give n = 3.
int Report::ReadRows(int fieldsRead, int fieldsKept) {
  int n = 0;
  // At the end of the file nothing is read, and the caller builds a table with its header row only
  // (n = 0).
  if (ended_) return 0;
  for (int r = 1; r <= 20; ++r) {
    const Fields row(current_, fieldsRead);
    if (row.Single(1) == 0) break;
    for (int k = 1; k <= fieldsKept; ++k) rows_[static_cast<size_t>(r)][static_cast<size_t>(k)] = row.Text(k);
    n = r;
    // A row read just before the end of the file still counts, and current_ keeps that last row.
    if (!Read()) break;
  }
  return n;
}

void Report::Run() {
  // The document is added, made active and shown, and pending events are handled before the
  // selection and font are taken from it.
  doc_ = &app_.Documents().Add();
  doc_->Activate();
  app_.SetVisible(true);
  app_.ShowMe();
  ProcessPendingEvents();
  sel_ = &app_.GetSelection();
  sel_->Font().SetName("굴림체");
  // The report turns the word processor's typing auto-format off; the
  // document service accepts these settings and changes nothing, so no
  // office suite's settings are touched.
  for (const char* option :
       {"AutoFormatAsYouTypeApplyHeadings", "AutoFormatAsYouTypeApplyBorders",
        "AutoFormatAsYouTypeApplyBulletedLists", "AutoFormatAsYouTypeApplyNumberedLists",
        "AutoFormatAsYouTypeApplyTables", "AutoFormatAsYouTypeReplaceQuotes",
        "AutoFormatAsYouTypeReplaceSymbols", "AutoFormatAsYouTypeReplaceOrdinals",
        "AutoFormatAsYouTypeReplaceFractions", "AutoFormatAsYouTypeReplacePlainTextEmphasis",
        "AutoFormatAsYouTypeReplaceHyperlinks", "AutoFormatAsYouTypeFormatListItemBeginning",
        "AutoFormatAsYouTypeDefineStyles", "AutoFormatAsYouTypeApplyFirstIndents",
        "AutoFormatAsYouTypeApplyDates", "AutoFormatAsYouTypeMatchParentheses",
        "AutoFormatAsYouTypeInsertOvers"}) {
    app_.GetApplication().Options().Set(option, true);
  }
  app_.GetApplication().Options().Set("AutoFormatAsYouTypeDeleteAutoSpaces", false);
  for (const char* option :
       {"AutoFormatApplyHeadings", "AutoFormatApplyLists", "AutoFormatApplyBulletedLists",
        "AutoFormatApplyOtherParas", "AutoFormatReplaceQuotes", "AutoFormatReplaceSymbols",
        "AutoFormatReplaceOrdinals", "AutoFormatReplaceFractions",
        "AutoFormatReplacePlainTextEmphasis", "AutoFormatReplaceHyperlinks",
        "AutoFormatPreserveStyles", "AutoFormatPlainTextWordMail", "AutoFormatApplyFirstIndents",
        "AutoFormatMatchParentheses"}) {
    app_.GetApplication().Options().Set(option, true);
  }
  sel_->GetDocument().SetKind(0);
  sel_->Range().AutoFormat();

  // A block uses up its lines and leaves current_ at the line after it, so the later title tests
  // and the plain-line step all see that line; a mix-ratio block can therefore be followed at once
  // by any other block's title.
  while (!ended_ && Read()) {
    if (Trimmed() == kMixTitle) MixRatioBlock();
    if (ended_) break;
    // In this branch the length, section and formatted-block tests are skipped for the line the
    // anchor block hands back.
    if (Trimmed() == kAnchorTitle) {
      // The line this block hands back goes straight to the plain-line step.
      AnchorDesignBlock();
      if (ended_) break;
    } else {
      if (Trimmed() == kLength8 || Trimmed() == kLength6) AnchorLengthBlock();
      if (ended_) break;
      if (Trimmed() == kSectionTitle) RepresentativeBlock();
      if (ended_) break;
      if (Trimmed() == "<!") FormattedBlock();
      if (ended_) break;
    }
    // The closing marker of a formatted block is never typed; any other line, including one a
    // block handed back, becomes a paragraph of its own.
    if (current_ != "!>") {
      sel_->TypeText(current_);
      sel_->TypeParagraph();
    }
  }
}

// Unlike ReadRows, the rows here end at a line whose second field is empty, and all five fields
// are kept; up to 20 rows are read.
void Report::MixRatioBlock() {
  sel_->TypeText(current_);
  sel_->TypeParagraph();
  sel_->TypeParagraph();
  // The four lines after the title are passed over without being typed.
  for (int i = 0; i < 4 && Read(); ++i) {
  }
  int n = 0;
  if (!ended_) {
    for (int r = 1; r <= 20; ++r) {
      const Fields row(current_, 5);
      if (row.Text(2).empty()) break;
      for (int c = 1; c <= 5; ++c) rows_[static_cast<size_t>(r)][static_cast<size_t>(c)] = row.Text(c);
      n = r;
      if (!Read()) break;
    }
  }
  // One header row plus n data rows; with n = 0 the table is only the header.
  app_.ActiveDocument().Tables().Add(sel_->Range(), n + 1, 5, kTableBehaviourWord9, kAutoFitFixed);
  // Extends from the first cell n rows down and 4 cells right, over the whole table, so that it
  // can be centred.
  sel_->MoveDown(kUnitLine, n, kExtend);
  sel_->MoveRight(kUnitCharacter, 4, kExtend);
  Centre();
  // Collapses the selection back to the first cell before the headings are typed.
  sel_->MoveLeft(kUnitCharacter, 1);
  const char* const heads[] = {"토 질", "시멘트 (kg)", "Bentonite (kg)", "물 (ℓ)",
                               "현장 Core 시험에의한 일축압축강도 (kg/㎠)"};
  for (int c = 0; c < 5; ++c) {
    sel_->TypeText(heads[c]);
    if (c < 4) sel_->MoveRight(kUnitCharacter, 1);
  }
  sel_->MoveLeft(kUnitCharacter, 61);
  sel_->MoveDown(kUnitLine, 1);
  // Each row is typed left to right; the next row is reached by going down one line and 4 cells
  // left.
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= 5; ++c) {
      sel_->TypeText(rows_[static_cast<size_t>(r)][static_cast<size_t>(c)]);
      if (c < 5) sel_->MoveRight(kUnitCharacter, 1);
    }
    if (r < n) {
      sel_->MoveDown(kUnitLine, 1);
      sel_->MoveLeft(kUnitCharacter, 4);
    }
  }
  // Leaves the table, so the next text goes below it.
  sel_->MoveDown(kUnitLine, 1);
}

void Report::AnchorDesignBlock() {
  sel_->TypeText(current_);
  sel_->TypeParagraph();
  sel_->TypeParagraph();
  // Two lines after the title are passed over; the second Read runs only if the first one
  // succeeded.
  if (Read()) Read();
  // Without the soil title, the current line is taken as the first soil row.
  if (!ended_ && Trimmed() == kSoilTitle) {
    sel_->TypeText(current_);
    sel_->TypeParagraph();
    sel_->TypeParagraph();
    for (int i = 0; i < 4 && Read(); ++i) {
    }
  }
  // 15 fields are split from each line but only the first 9 are kept; the table uses them in 8
  // cells.
  SoilLayerTable(ReadRows(15, 9));
  if (ended_ || !Read()) return;  // the line that ended the rows is dropped
  // Without the data title, current_ goes back to Run, which types it as a plain line.
  if (Trimmed() != kAnchorDataTitle) return;
  sel_->TypeText(current_);
  sel_->TypeParagraph();
  sel_->TypeParagraph();
  for (int i = 0; i < 4 && Read(); ++i) {
  }
  SevenColumnTable(ReadRows(7, 7), false);
}

// Same layout as the anchor data table, with the length headings instead.
void Report::AnchorLengthBlock() {
  sel_->TypeText(current_);
  sel_->TypeParagraph();
  sel_->TypeParagraph();
  for (int i = 0; i < 4 && Read(); ++i) {
  }
  SevenColumnTable(ReadRows(7, 7), true);
}

// Builds n + 1 rows of 6 columns. It then splits the third and fourth header cells into two rows
// and splits their lower halves in two for the C and Phi headings, and it splits the same two
// cells of each data row in two. Each data row therefore takes 8 typed values.
void Report::SoilLayerTable(int n) {
  Selection& s = *sel_;
  app_.ActiveDocument().Tables().Add(s.Range(), n + 1, 6, kTableBehaviourWord9, kAutoFitFixed);
  s.MoveRight(kUnitCharacter, 2);
  s.Cells().Split(2, 1, false);
  s.MoveRight(kUnitCharacter, 1);
  s.Cells().Split(2, 1, false);
  s.MoveLeft(kUnitCharacter, 1);
  s.MoveDown(kUnitLine, 1);
  s.MoveLeft(kUnitCharacter, 1);
  s.Cells().Split(1, 2, false);
  s.MoveRight(kUnitCharacter, 1);
  s.Cells().Split(1, 2, false);
  if (n >= 1) {
    s.MoveLeft(kUnitCharacter, 1);
    s.MoveDown(kUnitLine, 1);
    s.MoveLeft(kUnitCharacter, 1);
    // Rows 1..n-1 are split and then stepped down from; the last row is split after the loop
    // without a move down, so the cursor stays inside the table.
    for (int i = 1; i <= n - 1; ++i) {
      s.Cells().Split(1, 2, false);
      s.MoveRight(kUnitCharacter, 1);
      s.Cells().Split(1, 2, false);
      s.MoveDown(kUnitLine, 1);
      s.MoveLeft(kUnitCharacter, 1);
    }
    s.Cells().Split(1, 2, false);
    s.MoveRight(kUnitCharacter, 1);
    s.Cells().Split(1, 2, false);
    // Goes back to the first cell and up n rows, then extends over the table so that it can all be
    // centred.
    s.MoveLeft(kUnitCharacter, 5);
    s.MoveUp(kUnitLine, n);
    s.MoveDown(kUnitLine, n, kExtend);
    s.MoveRight(kUnitCharacter, 7, kExtend);
    Centre();
    s.MoveLeft(kUnitCharacter, 1);
  } else {
    // Without data rows the moves above have no rows to walk: the two
    // header rows are centred and entered directly.
    s.SelectAllCellsOfTable();
    s.ParagraphFormat().SetAlignment(kAlignCentre);
    s.Cells().SetVerticalAlignment(kCellCentre);
    s.GoToCell(1, 1);
  }
  s.TypeText("지층번호");
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("심도");
  s.TypeParagraph();
  s.TypeText("(m)");
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("토층상부");
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("토층하부");
  s.MoveRight(kUnitCharacter, 1);
  // A symbol from the Symbol font goes into the fifth header cell.
  s.InsertSymbol("Symbol", -3980, true);
  app_.ActiveWindow().ActivePane().SetVerticalPercentScrolled(0);
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("지층명");
  s.MoveLeft(kUnitCharacter, 7);
  s.MoveDown(kUnitLine, 1);
  s.MoveLeft(kUnitCharacter, 3);
  s.TypeText("C");
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("Phi");
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("C");
  s.MoveRight(kUnitCharacter, 1);
  s.TypeText("Phi");
  if (n >= 1) {
    s.MoveDown(kUnitLine, 1);
    s.MoveLeft(kUnitCharacter, 5);
  }
  // Each data row fills 8 cells left to right; the next row is reached by going down one line and
  // 7 cells left.
  for (int r = 1; r <= n; ++r) {
    const auto& row = rows_[static_cast<size_t>(r)];
    for (int c = 1; c <= 8; ++c) {
      std::string text = row[static_cast<size_t>(c)];
      // A non-empty ninth field is joined to the eighth with a blank, so both show in the last
      // cell; "A" and "B" give "A B".
      if (c == 8 && !row[9].empty()) text += " " + row[9];
      s.TypeText(text);
      if (c < 8) s.MoveRight(kUnitCharacter, 1);
    }
    if (r < n) {
      s.MoveDown(kUnitLine, 1);
      s.MoveLeft(kUnitCharacter, 7);
    }
  }
  s.MoveDown(kUnitLine, 1);
  // Puts a paragraph between the table and the text that follows.
  s.TypeParagraph();
}

// n + 1 rows by 7 columns; lengthTable picks the heading set, and for the length table it keeps
// the selection's rows from breaking across pages.
void Report::SevenColumnTable(int n, bool lengthTable) {
  Selection& s = *sel_;
  app_.ActiveDocument().Tables().Add(s.Range(), n + 1, 7, kTableBehaviourWord9, kAutoFitFixed);
  if (lengthTable) s.Rows().SetAllowBreakAcrossPages(false);
  s.MoveDown(kUnitLine, n, kExtend);
  s.MoveRight(kUnitCharacter, 6, kExtend);
  Centre();
  s.MoveLeft(kUnitCharacter, 1);
  static const char* const kData[] = {"앵커심도", "심도 (m)", "간격 (m)", "자유장 (m)", "각도 (˚)",
                                      "초기인장력 (t/ea)", "축력 (t/ea)"};
  static const char* const kLength[] = {"앵커      번호", "Strand    갯수", "자유장     (m)",
                                        "정착장     (m)", "총앵커길이 (m)", "계산상 J.F. (t)",
                                        "시험앵커 J.F. (t)"};
  for (int c = 0; c < 7; ++c) {
    s.TypeText(lengthTable ? kLength[c] : kData[c]);
    if (c < 6) s.MoveRight(kUnitCharacter, 1);
  }
  // How far the cursor moves back depends on which heading set was typed.
  s.MoveLeft(kUnitCharacter, lengthTable ? 75 : 52);
  s.MoveDown(kUnitLine, 1);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= 7; ++c) {
      s.TypeText(rows_[static_cast<size_t>(r)][static_cast<size_t>(c)]);
      if (c < 7) s.MoveRight(kUnitCharacter, 1);
    }
    if (r < n) {
      s.MoveDown(kUnitLine, 1);
      s.MoveLeft(kUnitCharacter, 6);
    }
  }
  s.MoveDown(kUnitLine, 1);
}

// Types the section title and then, when FileStatus reports 1 for the picture path, inserts the
// picture under it. It reads one more line for Run to test and type.
void Report::RepresentativeBlock() {
  sel_->TypeText(current_);
  sel_->TypeParagraph();
  // A picture that is there but cannot be decoded is left out, as a
  // missing one is; the engineer is told once which file it was.
  if (FileStatus(picture_) == 1 && !sel_->InlineShapes().AddPicture(picture_, false, true) &&
      !pictureRefused_) {
    pictureRefused_ = true;
    ShowMessage("그림 파일(" + picture_ + ")을 읽을 수 없어 보고서에 넣지 않았습니다.",
                MsgIcon::Exclamation);
  }
  Read();
}

// Sets zero indents and zero space before and after, exact 11-point line spacing and justified
// alignment, with the widow, keep and page-break settings turned off.
void Report::FormatSelection() {
  office::ParagraphFormatRef f = sel_->ParagraphFormat();
  f.SetLeftIndent(app_.CentimetersToPoints(0));
  f.SetRightIndent(app_.CentimetersToPoints(0));
  f.SetSpaceBefore(0);
  f.SetSpaceBeforeAuto(0);
  f.SetSpaceAfter(0);
  f.SetSpaceAfterAuto(0);
  f.SetLineSpacingRule(kLineSpacingExactly);
  f.SetLineSpacing(11);
  f.SetAlignment(kAlignJustify);
  f.SetWidowControl(0);
  f.SetKeepWithNext(0);
  f.SetKeepTogether(0);
  f.SetPageBreakBefore(0);
  f.SetNoLineNumber(0);
  f.SetHyphenation(1);
  f.SetFirstLineIndent(app_.CentimetersToPoints(0));
  f.SetOutlineLevel(10);
  f.SetCharacterUnitLeftIndent(0);
  f.SetCharacterUnitRightIndent(0);
  f.SetCharacterUnitFirstLineIndent(0);
  f.SetLineUnitBefore(0);
  f.SetLineUnitAfter(0);
  f.SetAutoAdjustRightIndent(1);
  f.SetDisableLineHeightGrid(0);
  f.SetFarEastLineBreakControl(1);
  f.SetWordWrap(0);
  f.SetHangingPunctuation(1);
  f.SetHalfWidthPunctuationOnTopOfLine(0);
  f.SetAddSpaceBetweenFarEastAndAlpha(0);
  f.SetAddSpaceBetweenFarEastAndDigit(0);
  f.SetBaseLineAlignment(kBaseLineAlignAuto);
}

// After the opening marker, it types up to three lines, the second one with the English keyboard
// and the Korean one restored after it. With all three typed it formats them as one block; if the
// file ends sooner, it formats only the lines that were typed.
void Report::FormattedBlock() {
  Selection& s = *sel_;
  int typed = 0;
  if (Read()) {
    s.TypeText(current_);
    s.TypeParagraph();
    ++typed;
    if (Read()) {
      app_.GetApplication().Keyboard(kKeyboardEnglish);
      s.TypeText(current_);
      s.TypeParagraph();
      app_.GetApplication().Keyboard(kKeyboardKorean);
      ++typed;
      if (Read()) {
        s.TypeText(current_);
        ++typed;
      }
    }
  }
  if (typed == 3) {
    // The third line was typed without a paragraph mark, so the cursor is still on it; going up
    // two lines and to the line's start reaches the first line, and extending three lines covers
    // all three.
    s.MoveUp(kUnitLine, 2);
    s.HomeKey(kUnitLine);
    s.MoveDown(kUnitLine, 3, kExtend);
    FormatSelection();
    app_.ActiveWindow().ActivePane().SmallScroll(12);
    s.MoveRight(kUnitCharacter, 1);
    s.TypeParagraph();
    s.ParagraphFormat().SetLineSpacingRule(kLineSpacingSingle);
    // The line read here, normally the closing marker, goes to Run, which does not type it.
    Read();
    return;
  }
  // The file ended inside the block: the lines typed so far are formatted.
  if (typed > 0) {
    // Same selection as above, sized to the 1 or 2 lines that were typed.
    s.MoveUp(kUnitLine, typed);
    s.HomeKey(kUnitLine);
    s.MoveDown(kUnitLine, typed, kExtend);
    FormatSelection();
    s.MoveRight(kUnitCharacter, 1);
  }
}

}  // namespace

// The model path without its extension, with "-design.odt" added.
std::string DesignReportPath(const std::string& modelPath) {
  return StripExtension(modelPath) + "-design.odt";
}

// Tries <base>-design.odt first, then -2, -3 and so on, counting a path as taken if a file or a
// folder stands there. With a-design.odt and a-design-2.odt present, it returns a-design-3.odt.
std::string NextFreeReportPath(const std::string& modelPath) {
  const std::string base = StripExtension(modelPath) + "-design";
  auto taken = [](const std::string& path) { return FileExists(path) || IsFolder(path); };
  if (!taken(base + ".odt")) return base + ".odt";
  for (int n = 2;; ++n) {
    const std::string path = base + "-" + std::to_string(n) + ".odt";
    if (!taken(path)) return path;
  }
}

namespace {

// Where the report goes: its own name, unless an earlier report stands
// there and the engineer keeps it; then the next free name. An earlier
// report may hold the engineer's edits, so it is never replaced unasked;
// the default answer keeps it.
std::string ReportTarget(const std::string& modelPath) {
  const std::string out = DesignReportPath(modelPath);
  // A folder of the report's name is passed over to the next free name.
  if (IsFolder(out)) return NextFreeReportPath(modelPath);
  // With nothing at the report's own name, that name is used without a question.
  if (!FileExists(out)) return out;
  const std::string next = NextFreeReportPath(modelPath);
  // A report its user may not write is never replaced (the rename would
  // put a new file in the place its owner protected).
  if (!MayRewrite(out)) {
    ShowMessage("파일 " + out + " 을(를) 바꿀 수 없습니다 (" + std::strerror(errno) + ")." + CRLF +
                    next + " 으로 저장합니다.",
                MsgIcon::Exclamation, "KADON Program");
    return next;
  }
  const MsgAnswer answer = Ui().MessageBox(
      "파일 " + out + " 이(가) 이미있습니다." + CRLF + "덧 씌워서 저장하시겠습니까 ? " + CRLF +
          "(아니오: " + next + " 으로 저장합니다)",
      MsgStyle{MsgButtons::YesNo, MsgIcon::Exclamation, 1}, "KADON Program");
  // Only an answer of Yes overwrites; any other answer saves under the next free name.
  return answer == MsgAnswer::Yes ? out : next;
}

}  // namespace

// Reads <base>.dsn, types the whole report with <base>.bmp as the section picture, then picks the
// target and saves. It returns the saved path, or an empty string when the .dsn file cannot be
// read or no save succeeds.
std::string RunDesignReport(const std::string& modelPath) {
  const std::string base = StripExtension(modelPath);
  const std::string dsn = base + ".dsn";
  std::vector<std::string> lines;
  if (!ReadAllLines(dsn, lines)) {
    ShowMessage("파일(" + dsn + ")을 읽을 수 없습니다.", MsgIcon::Exclamation);
    return "";
  }
  Report report(lines, base + ".bmp");
  report.Run();
  // The target is chosen only after the report is typed, so any question about an existing report
  // comes after the document is built.
  std::string out = ReportTarget(modelPath);
  std::string reason;
  if (!report.Document().SaveAs(out, &reason)) {
    // A report that cannot be written where it stands (a link to a file in
    // a folder the user may not write, where no temporary file can be made)
    // goes under the next free name beside the model, and the user is told.
    const std::string next = NextFreeReportPath(modelPath);
    // When the failed name already was the next free one, no second attempt is made.
    if (next == out) {
      ShowMessage("보고서 파일(" + out + ")을 저장하지 못했습니다: " + reason, MsgIcon::Critical);
      return "";
    }
    ShowMessage("보고서 파일(" + out + ")을 저장하지 못했습니다: " + reason + CRLF + next +
                    " 으로 저장합니다.",
                MsgIcon::Exclamation, "KADON Program");
    out = next;
    if (!report.Document().SaveAs(out, &reason)) {
      ShowMessage("보고서 파일(" + out + ")을 저장하지 못했습니다: " + reason, MsgIcon::Critical);
      return "";
    }
  }
  // Opens the saved report with the desktop's default handler unless the run is unattended.
  if (!IsUnattended()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(out)));
  return out;
}

}  // namespace kadon
