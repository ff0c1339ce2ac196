// The caret and the editing calls of the word-processor stand-in.
#include "platform/office/wordproc.h"

#include <QString>
#include <QImage>
#include <QBuffer>
#include <algorithm>

#include "platform/core/files.h"
#include "platform/core/fontnames.h"

namespace kadon::office {
namespace {

// A4 with margins of 2 cm: the text width of a new table.
constexpr double kTextWidthPoints = (21.0 - 4.0) * 72.0 / 2.54;

// Converts the UTF-8 text to UTF-32 so that each char32_t is one whole code point, which TypeText
// then filters and inserts one by one.
std::u32string Decode(const std::string& s) {
  return QString::fromStdString(s).toStdU32String();
}

// Orders positions by block, then cell, then paragraph, then offset, so the result is document
// order. Equal positions give false, so callers that pick "the earlier end" take the second
// argument on a tie.
bool Before(const Position& a, const Position& b) {
  if (a.block != b.block) return a.block < b.block;
  if (a.cell != b.cell) return a.cell < b.cell;
  if (a.para != b.para) return a.para < b.para;
  return a.offset < b.offset;
}

// Puts the cells into reading order by their top-left row, then column. The sort is stable, so
// ties keep their order. Every cell index held in a Position depends on this order, so it must run
// after any cell is added.
void SortCells(Table& t) {
  std::stable_sort(t.cells.begin(), t.cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
}

}  // namespace

// Scans linearly and returns the first cell whose span covers the 1-based (row, col). For example,
// a cell at row 2, col 1 with colSpan 2 also answers for (2, 2). Returns nullptr when no cell
// covers the spot.
const Cell* Table::CellAt(int row, int col) const {
  for (const Cell& c : cells) {
    if (row >= c.row && row < c.row + c.rowSpan && col >= c.col && col < c.col + c.colSpan) return &c;
  }
  return nullptr;
}

// The name as it is stored in the document's font list, mapped through SuiteFontFace.
std::string WrittenFontName(const std::string& name) { return SuiteFontFace(name); }

// ---------------------------------------------------------------------------
// Application and document

Document& DocumentsRef::Add() {
  // Each document is held by a unique_ptr, so the raw pointer kept in active_ stays valid when the
  // vector grows. The new document becomes the active one.
  a_.documents_.push_back(std::make_unique<Document>());
  a_.active_ = a_.documents_.back().get();
  return *a_.active_;
}

Document& Application::ActiveDocument() {
  // Creates a document on first use, so callers always get one.
  if (!active_) return Documents().Add();
  return *active_;
}

// Font index 0 is the default face. One empty paragraph block is added, so the caret always has a
// valid place at block 0.
Document::Document() : selection_(*this) {
  fonts.push_back("NanumGothicCoding");
  Block first;
  blocks.push_back(first);
}

// Interns the name. An existing entry returns its index, otherwise the name is appended. For
// example, asking twice for a new face gives the same index both times.
int Document::FontIndex(const std::string& writtenName) {
  auto it = std::find(fonts.begin(), fonts.end(), writtenName);
  if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
  fonts.push_back(writtenName);
  return static_cast<int>(fonts.size()) - 1;
}

// The range and the last two arguments are ignored; the table is placed at the document's caret.
void TablesRef::Add(RangeRef, int NumRows, int NumColumns, int, int) {
  d_.GetSelection().AddTable(NumRows, NumColumns);
}

// ---------------------------------------------------------------------------
// Positions

Paragraph& Selection::ParaAt(const Position& p) const {
  // A cell of -1 means the block's own paragraph; otherwise para indexes into the cell. The
  // indexes are used unchecked, so the position must be valid. A mutable reference comes out of a
  // const method because doc_ is a reference.
  Block& b = doc_.blocks[static_cast<size_t>(p.block)];
  if (p.cell < 0) return b.paragraph;
  return b.table.cells[static_cast<size_t>(p.cell)].paragraphs[static_cast<size_t>(p.para)];
}

Position Selection::CellStart(int block, int cell) const { return Position{block, cell, 0, 0}; }

// The caret stop after the last item of the cell's last paragraph. For example, paragraphs of 3
// and 5 items give {block, cell, 1, 5}. The cell must hold at least one paragraph.
Position Selection::CellEnd(int block, int cell) const {
  const Cell& c = doc_.blocks[static_cast<size_t>(block)].table.cells[static_cast<size_t>(cell)];
  const int last = static_cast<int>(c.paragraphs.size()) - 1;
  return Position{block, cell, last,
                  static_cast<int>(c.paragraphs[static_cast<size_t>(last)].items.size())};
}

// A table starts at its cell of index 0, which in reading order is row 1, column 1.
Position Selection::BlockStart(int block) const {
  if (doc_.blocks[static_cast<size_t>(block)].isTable) return CellStart(block, 0);
  return Position{block, -1, 0, 0};
}

// A table ends at the end of its last cell in index order, the bottom-right anchor after
// SortCells.
Position Selection::BlockEnd(int block) const {
  const Block& b = doc_.blocks[static_cast<size_t>(block)];
  if (b.isTable) return CellEnd(block, static_cast<int>(b.table.cells.size()) - 1);
  return Position{block, -1, 0, static_cast<int>(b.paragraph.items.size())};
}

// The pointer difference from cells.data() gives the cell's index. The result is -1 when no cell
// covers (row, col).
int Selection::CellIndexAt(int block, int row, int col) const {
  const Table& t = doc_.blocks[static_cast<size_t>(block)].table;
  const Cell* c = t.CellAt(row, col);
  return c ? static_cast<int>(c - t.cells.data()) : -1;
}

// Takes one step forward in document order. An offset equal to items.size() is a caret stop after
// the last item, so leaving a paragraph costs one step of its own. The order of tries is: next
// item, next paragraph of the cell, next cell by index, then the next block's start. It returns
// false, leaving p unchanged, only at the very end of the last block.
bool Selection::RightOne(Position& p) const {
  const int blocks = static_cast<int>(doc_.blocks.size());
  if (p.offset < static_cast<int>(ParaAt(p).items.size())) {
    ++p.offset;
    return true;
  }
  if (p.cell >= 0) {
    const Table& t = doc_.blocks[static_cast<size_t>(p.block)].table;
    if (p.para + 1 < static_cast<int>(t.cells[static_cast<size_t>(p.cell)].paragraphs.size())) {
      p = Position{p.block, p.cell, p.para + 1, 0};
      return true;
    }
    if (p.cell + 1 < static_cast<int>(t.cells.size())) {
      p = CellStart(p.block, p.cell + 1);
      return true;
    }
  }
  if (p.block + 1 < blocks) {
    p = BlockStart(p.block + 1);
    return true;
  }
  return false;
}

// Mirrors RightOne. It steps back to the end of the previous paragraph in the cell, then the
// previous cell's end, then the previous block's end.
bool Selection::LeftOne(Position& p) const {
  if (p.offset > 0) {
    --p.offset;
    return true;
  }
  if (p.cell >= 0) {
    if (p.para > 0) {
      p = Position{p.block, p.cell, p.para - 1,
                   static_cast<int>(ParaAt(Position{p.block, p.cell, p.para - 1, 0}).items.size())};
      return true;
    }
    if (p.cell > 0) {
      p = CellEnd(p.block, p.cell - 1);
      return true;
    }
  }
  if (p.block > 0) {
    p = BlockEnd(p.block - 1);
    return true;
  }
  return false;
}

// No layout exists, so each paragraph counts as one line.
void Selection::LineDown(Position& p) const {
  const int blocks = static_cast<int>(doc_.blocks.size());
  if (p.cell >= 0) {
    const Table& t = doc_.blocks[static_cast<size_t>(p.block)].table;
    const Cell& c = t.cells[static_cast<size_t>(p.cell)];
    // In a cell over several columns the caret's place in its text stands
    // for its place on the screen.
    const int len = static_cast<int>(ParaAt(p).items.size());
    int col = c.col;
    // Maps the caret's share of the text onto the span. For example, a cell at col 2 with colSpan
    // 3, 6 items and offset 4 gives 3*4/6 = 2, so col 4. The min keeps offset == len inside the
    // span.
    if (len > 0) col += std::min(c.colSpan - 1, c.colSpan * p.offset / len);
    const int row = c.row + c.rowSpan;
    // Leaving the table below lands on the next block's start; in the last block the caret stays
    // where it is.
    if (row > t.rows) {
      if (p.block + 1 < blocks) p = BlockStart(p.block + 1);
      return;
    }
    const int k = CellIndexAt(p.block, row, col);
    // No cell covering the spot below leaves the caret unmoved.
    if (k >= 0) p = CellStart(p.block, k);
    return;
  }
  if (p.block + 1 >= blocks) {
    p = BlockEnd(p.block);
    return;
  }
  const Block& next = doc_.blocks[static_cast<size_t>(p.block + 1)];
  if (next.isTable) {
    p = CellStart(p.block + 1, 0);
  } else {
    // The offset carries over, clamped to the length of the paragraph below.
    p = Position{p.block + 1, -1, 0,
                 std::min(p.offset, static_cast<int>(next.paragraph.items.size()))};
  }
}

// Mirrors LineDown, using the same column mapping and the row above the cell's anchor.
void Selection::LineUp(Position& p) const {
  if (p.cell >= 0) {
    const Table& t = doc_.blocks[static_cast<size_t>(p.block)].table;
    const Cell& c = t.cells[static_cast<size_t>(p.cell)];
    const int len = static_cast<int>(ParaAt(p).items.size());
    int col = c.col;
    if (len > 0) col += std::min(c.colSpan - 1, c.colSpan * p.offset / len);
    const int row = c.row - 1;
    if (row < 1) {
      if (p.block > 0) {
        p = BlockEnd(p.block - 1);
        // Offset 0 puts the caret at the start of the previous paragraph, or at the start of the
        // last paragraph of a previous table's last cell.
        p.offset = 0;
      }
      return;
    }
    const int k = CellIndexAt(p.block, row, col);
    if (k >= 0) p = CellStart(p.block, k);
    return;
  }
  if (p.block == 0) {
    p.offset = 0;
    return;
  }
  const Block& prev = doc_.blocks[static_cast<size_t>(p.block - 1)];
  if (prev.isTable) {
    // Entering a table from below lands in the cell covering its last row at column 1, or in cell
    // 0 if no cell covers that spot.
    const int k = CellIndexAt(p.block - 1, prev.table.rows, 1);
    p = CellStart(p.block - 1, k < 0 ? 0 : k);
  } else {
    p = Position{p.block - 1, -1, 0,
                 std::min(p.offset, static_cast<int>(prev.paragraph.items.size()))};
  }
}

void Selection::Collapse(Position p) {
  // Both ends meet at p and cell-block mode ends, so the next move starts from a plain caret.
  anchor_ = active_ = p;
  cellBlock_ = false;
}

void Selection::SelectCellBlock(int block, int r1, int c1, int r2, int c2) {
  // Stores the inclusive, 1-based rectangle. anchor_ and active_ are placed at the cells covering
  // its top-left and bottom-right corners.
  cellBlock_ = true;
  r1_ = r1;
  c1_ = c1;
  r2_ = r2;
  c2_ = c2;
  anchor_ = CellStart(block, CellIndexAt(block, r1, c1));
  active_ = CellStart(block, CellIndexAt(block, r2, c2));
}

// ---------------------------------------------------------------------------
// Moving

void Selection::MoveRight(int Unit, int count, int Extend) {
  // A non-positive count does nothing.
  if (count <= 0) return;
  if (Unit == codes::kUnitLine) {
    MoveDown(codes::kUnitLine, count, Extend);
    return;
  }
  // Extending moves only active_ while anchor_ stays, and the cell block becomes a plain range.
  if (Extend == codes::kExtend) {
    cellBlock_ = false;
    for (int i = 0; i < count; ++i) RightOne(active_);
    return;
  }
  // Without extending, an existing selection first collapses to its right end, and that collapse
  // uses up one of the steps. For example, count 3 gives the collapse plus two steps.
  int left = count;
  if (Extended()) {
    if (cellBlock_) {
      // The right end of a cell block is the cell at its top row and rightmost column. The caret
      // goes just past that cell.
      const int k = CellIndexAt(active_.block, r1_, c2_);
      Position p = CellEnd(active_.block, k < 0 ? 0 : k);
      // The start of the next cell in order, or the paragraph after the table.
      const Table& t = doc_.blocks[static_cast<size_t>(p.block)].table;
      if (k + 1 < static_cast<int>(t.cells.size())) {
        p = CellStart(p.block, k + 1);
      } else if (p.block + 1 < static_cast<int>(doc_.blocks.size())) {
        p = BlockStart(p.block + 1);
      }
      Collapse(p);
    } else {
      Collapse(Before(anchor_, active_) ? active_ : anchor_);
    }
    --left;
  }
  for (int i = 0; i < left; ++i) RightOne(active_);
  // Keeps the selection collapsed after the steps.
  anchor_ = active_;
}

void Selection::MoveLeft(int Unit, int count, int Extend) {
  if (count <= 0) return;
  if (Unit == codes::kUnitLine) {
    MoveUp(codes::kUnitLine, count, Extend);
    return;
  }
  if (Extend == codes::kExtend) {
    cellBlock_ = false;
    for (int i = 0; i < count; ++i) LeftOne(active_);
    return;
  }
  int left = count;
  if (Extended()) {
    if (cellBlock_) {
      // The left end of a cell block is the start of its top-left cell.
      const int k = CellIndexAt(active_.block, r1_, c1_);
      Collapse(CellStart(active_.block, k < 0 ? 0 : k));
    } else {
      // A plain selection collapses to its earlier end, and this again counts as one step.
      Collapse(Before(anchor_, active_) ? anchor_ : active_);
    }
    --left;
  }
  for (int i = 0; i < left; ++i) LeftOne(active_);
  anchor_ = active_;
}

// Unlike MoveRight, collapsing here uses up no step before the line moves.
void Selection::MoveDown(int Unit, int count, int Extend) {
  if (count <= 0) return;
  if (Unit != codes::kUnitLine) {
    MoveRight(Unit, count, Extend);
    return;
  }
  if (Extend == codes::kExtend) {
    cellBlock_ = false;
    for (int i = 0; i < count; ++i) LineDown(active_);
    return;
  }
  if (cellBlock_) {
    // A cell block first collapses to the end of its bottom-right cell.
    const int k = CellIndexAt(active_.block, r2_, c2_);
    Collapse(CellEnd(active_.block, k < 0 ? 0 : k));
  } else if (Extended()) {
    // A plain selection collapses at active_, whichever end that is.
    Collapse(active_);
  }
  for (int i = 0; i < count; ++i) LineDown(active_);
  anchor_ = active_;
}

void Selection::MoveUp(int Unit, int count, int Extend) {
  if (count <= 0) return;
  if (Unit != codes::kUnitLine) {
    MoveLeft(Unit, count, Extend);
    return;
  }
  if (Extend == codes::kExtend) {
    cellBlock_ = false;
    for (int i = 0; i < count; ++i) LineUp(active_);
    return;
  }
  if (cellBlock_) {
    // A cell block first collapses to the start of its top-left cell.
    const int k = CellIndexAt(active_.block, r1_, c1_);
    Collapse(CellStart(active_.block, k < 0 ? 0 : k));
  } else if (Extended()) {
    Collapse(active_);
  }
  for (int i = 0; i < count; ++i) LineUp(active_);
  anchor_ = active_;
}

// Goes to the start of the current paragraph and drops any selection; the unit is ignored.
void Selection::HomeKey(int) {
  Position p = active_;
  p.offset = 0;
  Collapse(p);
}

void Selection::SelectCell() {
  // If the anchor is not in a cell of the same block, it is reset to active_. Outside a table
  // nothing happens.
  if (active_.cell < 0 || anchor_.block != active_.block || anchor_.cell < 0) {
    if (active_.cell < 0) return;
    anchor_ = active_;
  }
  const Table& t = doc_.blocks[static_cast<size_t>(active_.block)].table;
  const Cell& a = t.cells[static_cast<size_t>(anchor_.cell)];
  const Cell& b = t.cells[static_cast<size_t>(active_.cell)];
  // Takes the bounding box of both cells' spans. For example, anchor (1,1) 1x1 and active (2,3)
  // with colSpan 2 give rows 1..2 and columns 1..4.
  const int r1 = std::min(a.row, b.row), c1 = std::min(a.col, b.col);
  const int r2 = std::max(a.row + a.rowSpan, b.row + b.rowSpan) - 1;
  const int c2 = std::max(a.col + a.colSpan, b.col + b.colSpan) - 1;
  SelectCellBlock(active_.block, r1, c1, r2, c2);
}

void Selection::SelectAllCellsOfTable() {
  if (active_.cell < 0) return;
  const Table& t = doc_.blocks[static_cast<size_t>(active_.block)].table;
  // Selects the whole grid, rows 1..rows and columns 1..cols.
  SelectCellBlock(active_.block, 1, 1, t.rows, t.cols);
}

void Selection::GoToCell(int row, int col) {
  // Works only inside the current table. A spot no cell covers leaves the caret where it was.
  if (active_.cell < 0) return;
  const int k = CellIndexAt(active_.block, row, col);
  if (k >= 0) Collapse(CellStart(active_.block, k));
}

// ---------------------------------------------------------------------------
// Typing

void Selection::InsertItem(const Inline& item) {
  // Typing over a selection types at its start and keeps what it held.
  if (Extended()) {
    if (cellBlock_) {
      const int k = CellIndexAt(active_.block, r1_, c1_);
      Collapse(CellStart(active_.block, k < 0 ? 0 : k));
    } else {
      Collapse(Before(anchor_, active_) ? anchor_ : active_);
    }
  }
  // The item goes in at the caret, and the caret ends up after it. For example, "ab" at offset 1
  // becomes "axb" with offset 2.
  Paragraph& p = ParaAt(active_);
  p.items.insert(p.items.begin() + active_.offset, item);
  ++active_.offset;
  anchor_ = active_;
}

void Selection::TypeText(const std::string& Text) {
  for (char32_t c : Decode(Text)) {
    if (c == U'\f') {
      // A listing's page break: the paragraph starts on a new page.
      ParaAt(active_).pageBreakBefore = true;
      continue;
    }
    if (c < 0x20 && c != U'\t') continue;  // XML holds no other control character
    // DEL, U+FFFE, U+FFFF and lone surrogate code units are skipped as well.
    if (c == 0x7F || (c >= 0xFFFE && c <= 0xFFFF) || (c >= 0xD800 && c <= 0xDFFF)) continue;
    // Each kept character takes the current font_ index, and -1 marks it as text rather than a
    // picture.
    InsertItem(Inline{c, font_, -1});
  }
}

void Selection::TypeParagraph() {
  // Collapsing keeps the selected text; the split happens at active_.
  if (Extended()) Collapse(active_);
  Paragraph& p = ParaAt(active_);
  Paragraph tail;
  tail.format = p.format;  // the new paragraph takes the whole format
  tail.font = font_;
  // Items from the caret onward move into the new paragraph. The old paragraph keeps its own font
  // value, while the new one gets font_.
  tail.items.assign(p.items.begin() + active_.offset, p.items.end());
  p.items.erase(p.items.begin() + active_.offset, p.items.end());
  if (active_.cell >= 0) {
    Cell& c = doc_.blocks[static_cast<size_t>(active_.block)].table.cells[static_cast<size_t>(active_.cell)];
    // Inside a cell, the new paragraph stays in the same cell, right after the current one.
    c.paragraphs.insert(c.paragraphs.begin() + active_.para + 1, tail);
    Collapse(Position{active_.block, active_.cell, active_.para + 1, 0});
    return;
  }
  Block b;
  b.paragraph = tail;
  // Outside a table, the new paragraph becomes its own block after the current one. Every later
  // block index goes up by one.
  doc_.blocks.insert(doc_.blocks.begin() + active_.block + 1, b);
  Collapse(Position{active_.block + 1, -1, 0, 0});
}

void Selection::InsertSymbol(const std::string& Font, int CharacterNumber, bool) {
  // τ of the Symbol font (F074) is written as U+03C4 in the current font.
  char32_t c = static_cast<char32_t>(CharacterNumber & 0xFFFF);
  if (Font == "Symbol" && c >= 0xF000 && c <= 0xF0FF) {
    // Other codes in the Symbol private range drop their F000 base, so F041 becomes U+0041. The
    // last argument is ignored.
    c = c == 0xF074 ? U'\u03C4' : c - 0xF000;
  }
  // Results below U+0020 are dropped, for example F01F, which becomes 0x1F.
  if (c < 0x20) return;
  InsertItem(Inline{c, font_, -1});
}

void FontRef::SetName(const std::string& name) {
  // Only characters typed afterwards use the new index; existing text keeps its font.
  s_.font_ = s_.doc_.FontIndex(WrittenFontName(name));
}

bool InlineShapesRef::AddPicture(const std::string& filename, bool, bool) {
  // Read as every file of the suite is: a regular file only, checked.
  std::string raw;
  // If the read fails, false comes back and the document is unchanged.
  if (!ReadWholeFile(filename, raw)) return false;
  const QByteArray bytes(raw.data(), static_cast<qsizetype>(raw.size()));
  QImage image;
  // Bytes that QImage cannot decode also return false with no change.
  if (!image.loadFromData(bytes)) return false;
  Picture pic;
  // The size is the image's pixel size.
  pic.width = image.width();
  pic.height = image.height();
  // A picture office suites read as it is stays so; any other is stored as PNG.
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  image.save(&png, "PNG");
  pic.bytes = png.data().toStdString();
  pic.extension = "png";
  // U+FFFC marks the picture in the text. Its third field is the picture's index in doc_.pictures,
  // here the one just appended.
  s_.doc_.pictures.push_back(pic);
  s_.InsertItem(Inline{U'\uFFFC', s_.font_, static_cast<int>(s_.doc_.pictures.size()) - 1});
  return true;
}

// ---------------------------------------------------------------------------
// Formats and tables

std::vector<Paragraph*> Selection::SelectedParagraphs() const {
  std::vector<Paragraph*> out;
  // In a cell block, every paragraph of each selected cell is included.
  if (cellBlock_) {
    for (Cell* c : SelectedCells()) {
      for (Paragraph& p : c->paragraphs) out.push_back(&p);
    }
    return out;
  }
  // A collapsed selection yields just the caret's paragraph.
  Position from = Before(anchor_, active_) ? anchor_ : active_;
  Position to = Before(anchor_, active_) ? active_ : anchor_;
  // Every paragraph from the one at `from` to the one at `to`.
  Position p = from;
  p.offset = 0;
  while (true) {
    out.push_back(&ParaAt(p));
    if (p.block == to.block && p.cell == to.cell && p.para == to.para) break;
    Position q = p;
    // Stepping right from a paragraph's end lands at the start of the next paragraph, cell or
    // block. A range across a table therefore passes through each cell's paragraphs in index
    // order.
    q.offset = static_cast<int>(ParaAt(q).items.size());
    if (!RightOne(q)) break;
    // Stops if a step did not leave the paragraph, so the walk always ends.
    if (q.block == p.block && q.cell == p.cell && q.para == p.para) break;
    p = q;
  }
  return out;
}

std::vector<Cell*> Selection::SelectedCells() const {
  std::vector<Cell*> out;
  // Outside a table the list is empty; without a cell block it holds only the caret's cell.
  if (active_.cell < 0) return out;
  Table& t = doc_.blocks[static_cast<size_t>(active_.block)].table;
  if (!cellBlock_) {
    out.push_back(&t.cells[static_cast<size_t>(active_.cell)]);
    return out;
  }
  for (Cell& c : t.cells) {
    // Only cells whose top-left anchor lies in the rectangle are taken. A cell spanning into it
    // from outside is left out.
    if (c.row >= r1_ && c.row <= r2_ && c.col >= c1_ && c.col <= c2_) out.push_back(&c);
  }
  return out;
}

void ParagraphFormatRef::Set(ParagraphProperty p, double value) {
  // Sets the value in the format of each selected paragraph.
  for (Paragraph* para : s_.SelectedParagraphs()) para->format[p] = value;
}

void CellsRef::SetVerticalAlignment(int alignment) {
  for (Cell* c : s_.SelectedCells()) c->verticalAlignment = alignment;
}

void RowsRef::SetAllowBreakAcrossPages(bool allow) {
  const Position& a = s_.active_;
  if (a.cell < 0) return;
  Table& t = s_.doc_.blocks[static_cast<size_t>(a.block)].table;
  int r1 = t.cells[static_cast<size_t>(a.cell)].row, r2 = r1;
  if (s_.cellBlock_) {
    r1 = s_.r1_;
    r2 = s_.r2_;
  }
  // keepTogether is indexed by row - 1. Disallowing a break marks each row from r1 to r2, which is
  // the caret's row or the block's rows.
  for (int r = r1; r <= r2; ++r) t.keepTogether[static_cast<size_t>(r - 1)] = !allow;
}

void CellsRef::Split(int NumRows, int NumColumns, bool) {
  Selection& s = s_;
  if (s.active_.cell < 0) return;
  const int block = s.active_.block;
  Table& t = s.doc_.blocks[static_cast<size_t>(block)].table;
  // The target is copied before any change. The new cell gets one empty paragraph with the
  // target's first-paragraph format and font, while its span comes from the copy.
  Cell target = t.cells[static_cast<size_t>(s.active_.cell)];
  const int targetIndex = s.active_.cell;
  Cell second = target;
  second.paragraphs.assign(1, Paragraph{});
  second.paragraphs[0].format = target.paragraphs[0].format;
  second.paragraphs[0].font = target.paragraphs[0].font;

  if (NumRows == 1 && NumColumns == 2) {
    // A cell spanning several columns splits inside its own span, and the grid stays as it is. For
    // example, col 2 with span 3 becomes col 2 span 1 plus col 3 span 2.
    if (target.colSpan >= 2) {
      second.col = target.col + 1;
      second.colSpan = target.colSpan - 1;
      t.cells[static_cast<size_t>(targetIndex)].colSpan = 1;
    } else {
      // Otherwise a grid column is added after col. Cells covering col widen, and cells to its
      // right shift by one.
      const int col = target.col;
      for (Cell& c : t.cells) {
        if (&c == &t.cells[static_cast<size_t>(targetIndex)]) continue;
        if (c.col <= col && col < c.col + c.colSpan) {
          ++c.colSpan;
        } else if (c.col > col) {
          ++c.col;
        }
      }
      second.col = col + 1;
      // The column's width is shared. For example, 240 points becomes two columns of 120.
      const double half = t.columnWidths[static_cast<size_t>(col - 1)] / 2;
      t.columnWidths[static_cast<size_t>(col - 1)] = half;
      t.columnWidths.insert(t.columnWidths.begin() + col, half);
      ++t.cols;
    }
  } else if (NumRows == 2 && NumColumns == 1) {
    // The same as the column case, for rows. A new row gets a false keepTogether entry at index
    // row, that is, for row row + 1.
    if (target.rowSpan >= 2) {
      second.row = target.row + 1;
      second.rowSpan = target.rowSpan - 1;
      t.cells[static_cast<size_t>(targetIndex)].rowSpan = 1;
    } else {
      const int row = target.row;
      for (Cell& c : t.cells) {
        if (&c == &t.cells[static_cast<size_t>(targetIndex)]) continue;
        if (c.row <= row && row < c.row + c.rowSpan) {
          ++c.rowSpan;
        } else if (c.row > row) {
          ++c.row;
        }
      }
      second.row = row + 1;
      t.keepTogether.insert(t.keepTogether.begin() + row, false);
      ++t.rows;
    }
  } else {
    return;  // no other split is made
  }
  t.cells.push_back(second);
  // Sorting shifts indexes, so the target is found again by its row and column rather than by
  // targetIndex.
  SortCells(t);
  const Cell& first = t.cells[static_cast<size_t>(s.CellIndexAt(block, target.row, target.col))];
  s.SelectCellBlock(block, first.row, first.col, second.row + second.rowSpan - 1,
                    second.col + second.colSpan - 1);
  // The block is the two cells; its rectangle's corners are their anchors.
  s.r2_ = second.row;
  s.c2_ = second.col;
  s.r1_ = first.row;
  s.c1_ = first.col;
}

void Selection::AddTable(int rows, int cols) {
  // Non-positive sizes and a caret already inside a table are refused.
  if (rows < 1 || cols < 1 || active_.cell >= 0) return;  // no table inside a table
  if (Extended()) Collapse(active_);
  // A table goes before an empty paragraph, which stays after it; any
  // other paragraph first gets an empty one behind it.
  if (!ParaAt(active_).items.empty()) {
    // Moves to the paragraph's end and splits, so the caret stands on a new empty paragraph.
    Position end = active_;
    end.offset = static_cast<int>(ParaAt(end).items.size());
    Collapse(end);
    TypeParagraph();
  }
  Table t;
  t.rows = rows;
  t.cols = cols;
  // Columns are equal: 17 cm is about 481.9 points, so three columns get about 160.6 each.
  t.columnWidths.assign(static_cast<size_t>(cols), kTextWidthPoints / cols);
  t.keepTogether.assign(static_cast<size_t>(rows), false);
  // here is read only before blocks.insert, which may reallocate and leave it dangling.
  const Paragraph& here = ParaAt(active_);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      Cell cell;
      cell.row = r;
      cell.col = c;
      cell.paragraphs[0].font = font_;
      // Each cell's first paragraph copies the caret paragraph's format and takes the current
      // font.
      cell.paragraphs[0].format = here.format;
      t.cells.push_back(cell);
    }
  }
  Block b;
  b.isTable = true;
  b.table = std::move(t);
  const int at = active_.block;
  // Inserting at the caret's index pushes the empty paragraph to index at + 1, after the table.
  // The caret then goes into cell 0, which is row 1, column 1.
  doc_.blocks.insert(doc_.blocks.begin() + at, std::move(b));
  Collapse(CellStart(at, 0));
}

}  // namespace kadon::office
