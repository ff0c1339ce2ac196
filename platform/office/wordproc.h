// A stand-in for the word processor that the design report drives through
// its automation object model: a document of paragraphs and tables, the
// members and constants the report calls under their automation names,
// and a save of the document as OpenDocument text (.odt).
//
// The caret follows the word processor's behaviour as far as the report
// relies on it:
//   - cells are ordered by their anchor (grid row, then column); moving by
//     characters walks the text, a paragraph mark counts one, and crossing
//     from one cell to the next or previous one counts one;
//   - Left and Right without Extend first collapse a block or extended
//     selection, which counts as one unit (Left to the start of its top-left
//     cell or of the text, Right to the start of the cell after the
//     rightmost cell of its top row, or to the end of the text); Up and Down
//     collapse a block to its bottom-right end or top-left start, then move;
//   - Down and Up in a table go to the grid row below the cell's last row
//     (above its first) at the caret's grid column, to the start of that
//     cell; in a cell spanning columns that column follows the caret's
//     place in the text; from the last (first) row they leave the table;
//     outside tables a line is a paragraph;
//   - Split 1×2 (2×1) un-merges a cell spanning columns (rows), or inserts a
//     grid column (row) after the cell and widens every other cell over it;
//     the resulting cells are then selected as a block;
//   - Tables.Add at an empty paragraph puts the table before it.
// Constants are passed as the automation model's numbers (named in `codes`
// below): Unit 1 a character, 5 a line; Extend 1; Alignment 1 centred,
// 3 justified; VerticalAlignment 1 centred; LineSpacingRule 0 single,
// 4 exactly.
//
// Application-wide settings (Options, Kind, AutoFormat, Visible, ShowMe,
// Activate, scrolling) are accepted and change nothing: no office
// suite's settings are ever touched.
#ifndef KADON_PLATFORM_OFFICE_WORDPROC_H
#define KADON_PLATFORM_OFFICE_WORDPROC_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kadon::office {

// The automation model's numbers for the arguments that take codes, named
// as the report passes them.
namespace codes {
inline constexpr int kUnitCharacter = 1;          // Unit: a character
inline constexpr int kUnitLine = 5;               // Unit: a line
inline constexpr int kExtend = 1;                 // Extend: the selection grows
inline constexpr int kAlignCentre = 1;            // Alignment: centred
inline constexpr int kAlignJustify = 3;           // Alignment: justified
inline constexpr int kCellCentre = 1;             // VerticalAlignment: centred
inline constexpr int kLineSpacingSingle = 0;      // LineSpacingRule: single
inline constexpr int kLineSpacingExactly = 4;     // LineSpacingRule: exactly LineSpacing
inline constexpr int kBaseLineAlignAuto = 4;      // BaseLineAlignment: automatic
inline constexpr int kTableBehaviourWord9 = 1;    // Tables.Add: bordered cells
inline constexpr int kAutoFitFixed = 0;           // Tables.Add: fixed column widths
inline constexpr int kKeyboardEnglish = 1033;     // Keyboard: US English input
inline constexpr int kKeyboardKorean = 1042;      // Keyboard: Korean input
}  // namespace codes

// The paragraph-format properties the report sets, by their automation
// names. Those with an OpenDocument form are written; the others are kept.
enum class ParagraphProperty {
  LeftIndent, RightIndent, SpaceBefore, SpaceBeforeAuto, SpaceAfter, SpaceAfterAuto,
  LineSpacingRule, LineSpacing, Alignment, WidowControl, KeepWithNext, KeepTogether,
  PageBreakBefore, NoLineNumber, Hyphenation, FirstLineIndent, OutlineLevel,
  CharacterUnitLeftIndent, CharacterUnitRightIndent, CharacterUnitFirstLineIndent,
  LineUnitBefore, LineUnitAfter, AutoAdjustRightIndent, DisableLineHeightGrid,
  FarEastLineBreakControl, WordWrap, HangingPunctuation, HalfWidthPunctuationOnTopOfLine,
  AddSpaceBetweenFarEastAndAlpha, AddSpaceBetweenFarEastAndDigit, BaseLineAlignment
};

// ---------------------------------------------------------------------------
// The document model

struct Picture {
  std::string bytes;      // the file as stored in the package
  std::string extension;  // "png" or "bmp"
  int width = 0;          // pixels
  int height = 0;
};

// One character of a paragraph (a picture counts as one).
struct Inline {
  char32_t ch = 0;
  int font = 0;      // index into Document fonts
  int picture = -1;  // index into Document pictures, or -1 for a character
};

struct Paragraph {
  std::vector<Inline> items;
  std::map<ParagraphProperty, double> format;  // the properties set
  bool pageBreakBefore = false;                // a form feed was typed into it
  int font = 0;                                // the font in force when it began
};

struct Cell {
  int row = 1, col = 1;  // anchor in the grid, from 1
  int rowSpan = 1, colSpan = 1;
  int verticalAlignment = 0;  // 0 top, 1 centred
  std::vector<Paragraph> paragraphs{Paragraph{}};
};

struct Table {
  int rows = 0, cols = 0;
  std::vector<double> columnWidths;  // points, per grid column
  std::vector<bool> keepTogether;    // per grid row (index from 0)
  std::vector<Cell> cells;           // in cell order (anchor row, then column)
  const Cell* CellAt(int row, int col) const;  // the cell covering a grid place
};

struct Block {
  bool isTable = false;
  Paragraph paragraph;
  Table table;
};

// Where the caret stands: a top-level paragraph (cell -1) or a paragraph of
// a cell of the table at `block`.
struct Position {
  int block = 0;
  int cell = -1;
  int para = 0;
  int offset = 0;
  bool operator==(const Position&) const = default;
};

class Document;

// ---------------------------------------------------------------------------
// The automation facade

class Selection;

class FontRef {
public:
  explicit FontRef(Selection& s) : s_(s) {}
  // The font of everything typed afterwards; 굴림체 and the other Korean
  // font names of the suite are written as their Nanum faces.
  void SetName(const std::string& name);

private:
  Selection& s_;
};

class ParagraphFormatRef {
public:
  explicit ParagraphFormatRef(Selection& s) : s_(s) {}
  void Set(ParagraphProperty p, double value);
#define KADON_PARAGRAPH_SETTER(Name) \
  void Set##Name(double v) { Set(ParagraphProperty::Name, v); }
  KADON_PARAGRAPH_SETTER(LeftIndent)
  KADON_PARAGRAPH_SETTER(RightIndent)
  KADON_PARAGRAPH_SETTER(SpaceBefore)
  KADON_PARAGRAPH_SETTER(SpaceBeforeAuto)
  KADON_PARAGRAPH_SETTER(SpaceAfter)
  KADON_PARAGRAPH_SETTER(SpaceAfterAuto)
  KADON_PARAGRAPH_SETTER(LineSpacingRule)
  KADON_PARAGRAPH_SETTER(LineSpacing)
  KADON_PARAGRAPH_SETTER(Alignment)
  KADON_PARAGRAPH_SETTER(WidowControl)
  KADON_PARAGRAPH_SETTER(KeepWithNext)
  KADON_PARAGRAPH_SETTER(KeepTogether)
  KADON_PARAGRAPH_SETTER(PageBreakBefore)
  KADON_PARAGRAPH_SETTER(NoLineNumber)
  KADON_PARAGRAPH_SETTER(Hyphenation)
  KADON_PARAGRAPH_SETTER(FirstLineIndent)
  KADON_PARAGRAPH_SETTER(OutlineLevel)
  KADON_PARAGRAPH_SETTER(CharacterUnitLeftIndent)
  KADON_PARAGRAPH_SETTER(CharacterUnitRightIndent)
  KADON_PARAGRAPH_SETTER(CharacterUnitFirstLineIndent)
  KADON_PARAGRAPH_SETTER(LineUnitBefore)
  KADON_PARAGRAPH_SETTER(LineUnitAfter)
  KADON_PARAGRAPH_SETTER(AutoAdjustRightIndent)
  KADON_PARAGRAPH_SETTER(DisableLineHeightGrid)
  KADON_PARAGRAPH_SETTER(FarEastLineBreakControl)
  KADON_PARAGRAPH_SETTER(WordWrap)
  KADON_PARAGRAPH_SETTER(HangingPunctuation)
  KADON_PARAGRAPH_SETTER(HalfWidthPunctuationOnTopOfLine)
  KADON_PARAGRAPH_SETTER(AddSpaceBetweenFarEastAndAlpha)
  KADON_PARAGRAPH_SETTER(AddSpaceBetweenFarEastAndDigit)
  KADON_PARAGRAPH_SETTER(BaseLineAlignment)
#undef KADON_PARAGRAPH_SETTER

private:
  Selection& s_;
};

class CellsRef {
public:
  explicit CellsRef(Selection& s) : s_(s) {}
  void SetVerticalAlignment(int alignment);
  void Split(int NumRows, int NumColumns, bool MergeBeforeSplit);

private:
  Selection& s_;
};

class RowsRef {
public:
  explicit RowsRef(Selection& s) : s_(s) {}
  void SetAllowBreakAcrossPages(bool allow);

private:
  Selection& s_;
};

class InlineShapesRef {
public:
  explicit InlineShapesRef(Selection& s) : s_(s) {}
  // False, with nothing inserted, when the picture cannot be read.
  bool AddPicture(const std::string& filename, bool LinkToFile, bool SaveWithDocument);

private:
  Selection& s_;
};

class RangeRef {
public:
  void AutoFormat() {}
};

class Selection {
public:
  explicit Selection(Document& doc) : doc_(doc) {}

  FontRef Font() { return FontRef(*this); }
  class Document& GetDocument() { return doc_; }
  RangeRef Range() { return {}; }
  ParagraphFormatRef ParagraphFormat() { return ParagraphFormatRef(*this); }
  CellsRef Cells() { return CellsRef(*this); }
  RowsRef Rows() { return RowsRef(*this); }
  InlineShapesRef InlineShapes() { return InlineShapesRef(*this); }

  void TypeText(const std::string& Text);
  void TypeParagraph();
  void MoveLeft(int Unit, int count, int Extend = 0);
  void MoveRight(int Unit, int count, int Extend = 0);
  void MoveUp(int Unit, int count, int Extend = 0);
  void MoveDown(int Unit, int count, int Extend = 0);
  void HomeKey(int Unit);
  void SelectCell();
  void InsertSymbol(const std::string& Font, int CharacterNumber, bool Unicode);

  // Beyond the automation model, for a table its own steps cannot reach:
  // select every cell of the caret's table, and put the caret at the start
  // of the cell covering a grid place (from 1).
  void SelectAllCellsOfTable();
  void GoToCell(int row, int col);

  // Where the caret stands (the active end of the selection).
  const Position& Active() const { return active_; }

private:
  friend class FontRef;
  friend class ParagraphFormatRef;
  friend class CellsRef;
  friend class RowsRef;
  friend class InlineShapesRef;
  friend class TablesRef;
  friend class kadon::office::Document;

  class Document& doc_;
  Position anchor_;
  Position active_;
  bool cellBlock_ = false;  // a rectangle of cells is selected
  int r1_ = 0, c1_ = 0, r2_ = 0, c2_ = 0;
  int font_ = 0;

  bool Extended() const { return cellBlock_ || !(anchor_ == active_); }
  void Collapse(Position p);
  bool RightOne(Position& p) const;
  bool LeftOne(Position& p) const;
  void LineDown(Position& p) const;
  void LineUp(Position& p) const;
  Paragraph& ParaAt(const Position& p) const;
  std::vector<Paragraph*> SelectedParagraphs() const;
  std::vector<Cell*> SelectedCells() const;
  Position CellStart(int block, int cell) const;
  Position CellEnd(int block, int cell) const;
  Position BlockStart(int block) const;
  Position BlockEnd(int block) const;
  int CellIndexAt(int block, int row, int col) const;
  void InsertItem(const Inline& item);
  void AddTable(int rows, int cols);
  void SelectCellBlock(int block, int r1, int c1, int r2, int c2);
};

class TablesRef {
public:
  explicit TablesRef(Document& d) : d_(d) {}
  void Add(RangeRef Range, int NumRows, int NumColumns, int DefaultTableBehavior,
           int AutoFitBehavior);

private:
  Document& d_;
};

class Document {
public:
  Document();
  void Activate() {}
  void SetKind(int /*kind*/) {}
  TablesRef Tables() { return TablesRef(*this); }
  Selection& GetSelection() { return selection_; }

  // Writes the document as OpenDocument text at `path`, through a temporary
  // file in the same folder renamed over it. On failure the old file is
  // intact, no temporary file remains, and `error` says why.
  bool SaveAs(const std::string& path, std::string* error = nullptr) const;

  // The model, for the writer and the tests.
  std::vector<Block> blocks;
  std::vector<std::string> fonts;  // written font names; index 0 the default
  std::vector<Picture> pictures;

  int FontIndex(const std::string& writtenName);

private:
  Selection selection_;
};

class OptionsRef {
public:
  void Set(const std::string& /*name*/, bool /*value*/) {}
};

class PaneRef {
public:
  void SmallScroll(int /*Down*/) {}
  void SetVerticalPercentScrolled(int /*percent*/) {}
};

class WindowRef {
public:
  PaneRef ActivePane() { return {}; }
};

class Application;

class DocumentsRef {
public:
  explicit DocumentsRef(Application& a) : a_(a) {}
  Document& Add();

private:
  Application& a_;
};

class Application {
public:
  DocumentsRef Documents() { return DocumentsRef(*this); }
  Application& GetApplication() { return *this; }
  void SetVisible(bool /*visible*/) {}
  void ShowMe() {}
  Selection& GetSelection() { return ActiveDocument().GetSelection(); }
  Document& ActiveDocument();
  WindowRef ActiveWindow() { return {}; }
  OptionsRef Options() { return {}; }
  // The keyboard language for the text typed next; not kept.
  void Keyboard(int /*language*/) {}
  double CentimetersToPoints(double cm) const { return cm * 72.0 / 2.54; }

private:
  friend class DocumentsRef;
  std::vector<std::unique_ptr<Document>> documents_;
  Document* active_ = nullptr;
};

// The written name of a font: the suite's Korean font names as their Nanum
// faces, any other name as given.
std::string WrittenFontName(const std::string& name);

}  // namespace kadon::office

#endif  // KADON_PLATFORM_OFFICE_WORDPROC_H
