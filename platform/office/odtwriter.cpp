// The document as OpenDocument text: content.xml, styles.xml and the
// manifest written here, packed with libzip ("mimetype" first and stored,
// as the format asks), through a temporary file renamed over the target.
// Declared in platform/office/wordproc.h.
#include <zip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/gccwarnings.h"
#include "platform/office/wordproc.h"
#include "platform/qt/qtext.h"

namespace kadon::office {
namespace {

const char* const kMime = "application/vnd.oasis.opendocument.text";

QString Pt(double points) { return QString::number(points, 'f', 3) + "pt"; }

void Namespaces(QXmlStreamWriter& x) {
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:office:1.0", "office");
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:style:1.0", "style");
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:text:1.0", "text");
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:table:1.0", "table");
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0", "draw");
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0", "fo");
  x.writeNamespace("http://www.w3.org/1999/xlink", "xlink");
  // Declared on the root element of each part. Every element and attribute below uses one of these
  // prefixes through the QString constants that follow.
  x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0", "svg");
}

// These must equal the URIs bound above letter for letter; QXmlStreamWriter would otherwise make
// up a new prefix for an unknown namespace.
const QString kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const QString kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const QString kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const QString kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const QString kDraw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
const QString kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const QString kXlink = "http://www.w3.org/1999/xlink";
const QString kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

void FontAttributes(QXmlStreamWriter& x, const std::string& font) {
  // The same face serves Latin, Asian and complex scripts. Its name refers to a font-face declared
  // from Document::fonts.
  x.writeAttribute(kStyle, "font-name", Q(font));
  x.writeAttribute(kStyle, "font-name-asian", Q(font));
  x.writeAttribute(kStyle, "font-name-complex", Q(font));
}

// The paragraph properties with an OpenDocument form; the rest have none.
void ParagraphProperties(QXmlStreamWriter& x, const Paragraph& p) {
  x.writeStartElement(kStyle, "paragraph-properties");
  using P = ParagraphProperty;
  // Only the properties present in p.format are written; an absent one inherits from the Standard
  // parent style.
  auto has = [&p](P k) { return p.format.count(k) != 0; };
  auto val = [&p](P k) { return p.format.at(k); };
  if (has(P::LeftIndent)) x.writeAttribute(kFo, "margin-left", Pt(val(P::LeftIndent)));
  if (has(P::RightIndent)) x.writeAttribute(kFo, "margin-right", Pt(val(P::RightIndent)));
  if (has(P::FirstLineIndent)) x.writeAttribute(kFo, "text-indent", Pt(val(P::FirstLineIndent)));
  if (has(P::SpaceBefore)) x.writeAttribute(kFo, "margin-top", Pt(val(P::SpaceBefore)));
  if (has(P::SpaceAfter)) x.writeAttribute(kFo, "margin-bottom", Pt(val(P::SpaceAfter)));
  if (has(P::LineSpacingRule)) {
    const int rule = static_cast<int>(val(P::LineSpacingRule));
    // Rule 4 writes a fixed height in points, taken from LineSpacing or 12 when that is absent.
    // Rule 0 writes "100%", and any other rule writes no line-height.
    if (rule == 4) {
      x.writeAttribute(kFo, "line-height", Pt(has(P::LineSpacing) ? val(P::LineSpacing) : 12));
    } else if (rule == 0) {
      x.writeAttribute(kFo, "line-height", "100%");
    }
  }
  if (has(P::Alignment)) {
    const int a = static_cast<int>(val(P::Alignment));
    // 1 is center, 2 end and 3 justify; 0 and any other value are start.
    const char* align = a == 1 ? "center" : a == 2 ? "end" : a == 3 ? "justify" : "start";
    x.writeAttribute(kFo, "text-align", align);
  }
  // The paragraph's own page-break flag wins over a PageBreakBefore entry in the format.
  if (p.pageBreakBefore) {
    x.writeAttribute(kFo, "break-before", "page");
  } else if (has(P::PageBreakBefore)) {
    x.writeAttribute(kFo, "break-before", val(P::PageBreakBefore) != 0 ? "page" : "auto");
  }
  // Only an explicit 0 turns widow and orphan control off; a nonzero value writes nothing.
  if (has(P::WidowControl) && val(P::WidowControl) == 0) {
    x.writeAttribute(kFo, "widows", "0");
    x.writeAttribute(kFo, "orphans", "0");
  }
  if (has(P::KeepWithNext)) {
    x.writeAttribute(kFo, "keep-with-next", val(P::KeepWithNext) != 0 ? "always" : "auto");
  }
  if (has(P::KeepTogether)) {
    x.writeAttribute(kFo, "keep-together", val(P::KeepTogether) != 0 ? "always" : "auto");
  }
  if (has(P::NoLineNumber)) {
    // The value is inverted: a nonzero NoLineNumber writes number-lines="false".
    x.writeAttribute(kText, "number-lines", val(P::NoLineNumber) != 0 ? "false" : "true");
  }
  if (has(P::DisableLineHeightGrid)) {
    x.writeAttribute(kStyle, "snap-to-layout-grid",
                     val(P::DisableLineHeightGrid) != 0 ? "false" : "true");
  }
  if (has(P::FarEastLineBreakControl)) {
    x.writeAttribute(kStyle, "line-break",
                     val(P::FarEastLineBreakControl) != 0 ? "strict" : "normal");
  }
  if (has(P::HangingPunctuation)) {
    x.writeAttribute(kStyle, "punctuation-wrap",
                     val(P::HangingPunctuation) != 0 ? "hanging" : "simple");
  }
  if (has(P::AddSpaceBetweenFarEastAndAlpha)) {
    x.writeAttribute(kStyle, "text-autospace",
                     val(P::AddSpaceBetweenFarEastAndAlpha) != 0 ? "ideograph-alpha" : "none");
  }
  // Writes "auto" whatever the stored value is.
  if (has(P::BaseLineAlignment)) x.writeAttribute(kStyle, "vertical-align", "auto");
  x.writeEndElement();
}

// The style key of a paragraph: what its style element would say.
std::string ParagraphKey(const Paragraph& p) {
  // Paragraphs with equal keys share one automatic style. Values go through std::to_string, so
  // 12.0 appears as "12.000000". For example font 2 with a page break and one entry gives
  // "2B|<k>=12.000000". The fonts of the inline items are not part of the key; the spans carry
  // them.
  std::string key = std::to_string(p.font) + (p.pageBreakBefore ? "B" : "-");
  for (const auto& [k, v] : p.format) {
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    key += "|" + std::to_string(static_cast<int>(k)) + "=" + std::to_string(v);
    KADON_GCC12_RESTRICT_ON
  }
  return key;
}

// Works in two passes over the document. CollectStyles numbers every distinct paragraph key before
// anything is written, so the automatic styles can come ahead of the body. WriteParagraph then
// looks up the same key again.
class ContentWriter {
public:
  explicit ContentWriter(const Document& d) : d_(d) {}
  QByteArray Content();

private:
  void CollectStyles();
  void Collect(const Paragraph& p);
  void WriteParagraph(QXmlStreamWriter& x, const Paragraph& p);
  void WriteTable(QXmlStreamWriter& x, const Table& t, int number);

  const Document& d_;
  std::map<std::string, int> paragraphStyles_;  // key -> number
  // The first paragraph seen for each key, in numbering order, so the sample at index i has style
  // number i+1. These are pointers into d_, which must outlive the writer.
  std::vector<const Paragraph*> paragraphSamples_;
  // Counts frames across the whole content, so each frame gets its own draw:name. A picture placed
  // twice gives two frames that share one href.
  int pictureCount_ = 0;
};

void ContentWriter::Collect(const Paragraph& p) {
  const std::string key = ParagraphKey(p);
  if (paragraphStyles_.count(key)) return;
  // Numbers follow first appearance: the first key is P1, the next new key P2, and a repeated key
  // adds nothing.
  const int n = static_cast<int>(paragraphStyles_.size()) + 1;
  paragraphStyles_[key] = n;
  paragraphSamples_.push_back(&p);
}

void ContentWriter::CollectStyles() {
  // Covers the paragraphs at the top level and those inside every table cell, because both kinds
  // are written with WriteParagraph.
  for (const Block& b : d_.blocks) {
    if (!b.isTable) {
      Collect(b.paragraph);
      continue;
    }
    for (const Cell& c : b.table.cells) {
      for (const Paragraph& p : c.paragraphs) Collect(p);
    }
  }
}

void ContentWriter::WriteParagraph(QXmlStreamWriter& x, const Paragraph& p) {
  x.writeStartElement(kText, "p");
  // at() finds the key only because Content ran CollectStyles first; a paragraph that was not
  // collected would throw here.
  x.writeAttribute(kText, "style-name", QString("P%1").arg(paragraphStyles_.at(ParagraphKey(p))));
  const std::vector<Inline>& items = p.items;
  size_t i = 0;
  while (i < items.size()) {
    // One span per run of one font.
    const int font = items[i].font;
    x.writeStartElement(kText, "span");
    x.writeAttribute(kText, "style-name", QString("T%1").arg(font + 1));
    QString text;
    // Plain text gathered so far is written before any element, so text, tabs, spaces and frames
    // keep their order.
    auto flush = [&]() {
      if (!text.isEmpty()) x.writeCharacters(text);
      text.clear();
    };
    while (i < items.size() && items[i].font == font) {
      const Inline& it = items[i];
      if (it.picture >= 0) {
        flush();
        // it.picture indexes Document::pictures. The href uses the same number and extension as
        // the entry that SaveAs packs as Pictures/picture<i+1>.<ext>.
        const Picture& pic = d_.pictures[static_cast<size_t>(it.picture)];
        ++pictureCount_;
        x.writeStartElement(kDraw, "frame");
        x.writeAttribute(kDraw, "name", QString("Picture%1").arg(pictureCount_));
        x.writeAttribute(kText, "anchor-type", "as-char");
        // Sized from its pixels at 96 dpi.
        x.writeAttribute(kSvg, "width", Pt(pic.width * 72.0 / 96.0));
        x.writeAttribute(kSvg, "height", Pt(pic.height * 72.0 / 96.0));
        x.writeAttribute(kDraw, "z-index", "0");
        x.writeStartElement(kDraw, "image");
        x.writeAttribute(kXlink, "href",
                         QString("Pictures/picture%1.%2").arg(it.picture + 1).arg(Q(pic.extension)));
        x.writeAttribute(kXlink, "type", "simple");
        x.writeAttribute(kXlink, "show", "embed");
        x.writeAttribute(kXlink, "actuate", "onLoad");
        x.writeEndElement();
        x.writeEndElement();
        ++i;
        continue;
      }
      if (it.ch == U'\t') {
        flush();
        x.writeEmptyElement(kText, "tab");
        ++i;
        continue;
      }
      if (it.ch == U' ') {
        size_t j = i;
        // Measures the run of spaces of this font, stopping at a picture, a tab, another font or
        // the end.
        while (j < items.size() && items[j].ch == U' ' && items[j].picture < 0 &&
               items[j].font == font) {
          ++j;
        }
        const size_t run = j - i;
        // A single blank between two other characters is kept by every
        // reader; any other blank is written as a counted space.
        const bool inner = run == 1 && i > 0 && j < items.size() && items[j].ch != U'\t';
        if (inner) {
          text += ' ';
        } else {
          flush();
          x.writeEmptyElement(kText, "s");
          x.writeAttribute(kText, "c", QString::number(run));
        }
        i = j;
        continue;
      }
      // One code point, converted from UCS-4 so that characters outside the BMP become a surrogate
      // pair.
      text += QString::fromUcs4(&it.ch, 1);
      ++i;
    }
    flush();
    x.writeEndElement();
  }
  // A paragraph without items is written as an empty text:p with no span.
  x.writeEndElement();
}

void ContentWriter::WriteTable(QXmlStreamWriter& x, const Table& t, int number) {
  const QString name = QString("Table%1").arg(number);
  x.writeStartElement(kTable, "table");
  x.writeAttribute(kTable, "name", name);
  x.writeAttribute(kTable, "style-name", name);
  // Column and row places count from 1. The column style names Table<n>.C<c> match the styles that
  // Content writes for the same table number.
  for (int c = 1; c <= t.cols; ++c) {
    x.writeEmptyElement(kTable, "table-column");
    x.writeAttribute(kTable, "style-name", QString("%1.C%2").arg(name).arg(c));
  }
  for (int r = 1; r <= t.rows; ++r) {
    x.writeStartElement(kTable, "table-row");
    // keepTogether is read at row-1 for every row from 1 to rows.
    if (t.keepTogether[static_cast<size_t>(r - 1)]) {
      x.writeAttribute(kTable, "style-name", name + ".Keep");
    }
    for (int c = 1; c <= t.cols; ++c) {
      const Cell* cell = t.CellAt(r, c);
      // CellAt gives the cell covering a place. Any place that is not that cell's own top-left
      // corner, or that no cell covers, becomes covered-table-cell, so every row holds exactly
      // cols entries. A cell at (1,1) with colSpan 2 writes a table-cell at (1,1) and a covered
      // cell at (1,2).
      if (!cell || cell->row != r || cell->col != c) {
        x.writeEmptyElement(kTable, "covered-table-cell");
        continue;
      }
      x.writeStartElement(kTable, "table-cell");
      x.writeAttribute(kTable, "style-name",
                       name + (cell->verticalAlignment == 1 ? ".Middle" : ".Top"));
      x.writeAttribute(kOffice, "value-type", "string");
      if (cell->colSpan > 1) {
        x.writeAttribute(kTable, "number-columns-spanned", QString::number(cell->colSpan));
      }
      if (cell->rowSpan > 1) {
        x.writeAttribute(kTable, "number-rows-spanned", QString::number(cell->rowSpan));
      }
      for (const Paragraph& p : cell->paragraphs) WriteParagraph(x, p);
      x.writeEndElement();
    }
    x.writeEndElement();
  }
  x.writeEndElement();
}

QByteArray ContentWriter::Content() {
  // Must come first: it fills the style numbers that the automatic styles and WriteParagraph look
  // up.
  CollectStyles();
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.writeStartDocument();
  x.writeStartElement(kOffice, "document-content");
  Namespaces(x);
  x.writeAttribute(kOffice, "version", "1.2");

  x.writeStartElement(kOffice, "font-face-decls");
  for (const std::string& f : d_.fonts) {
    x.writeEmptyElement(kStyle, "font-face");
    x.writeAttribute(kStyle, "name", Q(f));
    x.writeAttribute(kSvg, "font-family", "'" + Q(f) + "'");
  }
  x.writeEndElement();

  x.writeStartElement(kOffice, "automatic-styles");
  for (size_t i = 0; i < paragraphSamples_.size(); ++i) {
    const Paragraph& p = *paragraphSamples_[i];
    x.writeStartElement(kStyle, "style");
    x.writeAttribute(kStyle, "name", QString("P%1").arg(paragraphStyles_.at(ParagraphKey(p))));
    x.writeAttribute(kStyle, "family", "paragraph");
    x.writeAttribute(kStyle, "parent-style-name", "Standard");
    ParagraphProperties(x, p);
    x.writeEmptyElement(kStyle, "text-properties");
    // p.font indexes Document::fonts, as it does for the T styles.
    FontAttributes(x, d_.fonts[static_cast<size_t>(p.font)]);
    x.writeEndElement();
  }
  // One text style per font, numbered f+1 to match the T<font+1> spans.
  for (size_t f = 0; f < d_.fonts.size(); ++f) {
    x.writeStartElement(kStyle, "style");
    x.writeAttribute(kStyle, "name", QString("T%1").arg(f + 1));
    x.writeAttribute(kStyle, "family", "text");
    x.writeEmptyElement(kStyle, "text-properties");
    FontAttributes(x, d_.fonts[f]);
    x.writeEndElement();
  }
  int tableNumber = 0;
  for (const Block& b : d_.blocks) {
    if (!b.isTable) continue;
    const QString name = QString("Table%1").arg(++tableNumber);
    double width = 0;
    // The table width is the sum of its column widths: columns of 100 and 50 give "150.000pt".
    for (double w : b.table.columnWidths) width += w;
    x.writeStartElement(kStyle, "style");
    x.writeAttribute(kStyle, "name", name);
    x.writeAttribute(kStyle, "family", "table");
    x.writeEmptyElement(kStyle, "table-properties");
    x.writeAttribute(kStyle, "width", Pt(width));
    x.writeAttribute(kTable, "align", "left");
    x.writeEndElement();
    for (int c = 1; c <= b.table.cols; ++c) {
      x.writeStartElement(kStyle, "style");
      x.writeAttribute(kStyle, "name", QString("%1.C%2").arg(name).arg(c));
      x.writeAttribute(kStyle, "family", "table-column");
      x.writeEmptyElement(kStyle, "table-column-properties");
      x.writeAttribute(kStyle, "column-width", Pt(b.table.columnWidths[static_cast<size_t>(c - 1)]));
      x.writeEndElement();
    }
    // Keep, Top and Middle are written for every table, whether or not any row or cell uses them.
    x.writeStartElement(kStyle, "style");
    x.writeAttribute(kStyle, "name", name + ".Keep");
    x.writeAttribute(kStyle, "family", "table-row");
    x.writeEmptyElement(kStyle, "table-row-properties");
    x.writeAttribute(kFo, "keep-together", "always");
    x.writeEndElement();
    for (const char* v : {"Top", "Middle"}) {
      x.writeStartElement(kStyle, "style");
      x.writeAttribute(kStyle, "name", name + "." + v);
      x.writeAttribute(kStyle, "family", "table-cell");
      x.writeEmptyElement(kStyle, "table-cell-properties");
      x.writeAttribute(kStyle, "vertical-align", std::string(v) == "Top" ? "top" : "middle");
      x.writeAttribute(kFo, "border", "0.5pt solid #000000");
      x.writeAttribute(kFo, "padding", "1.4pt");
      x.writeEndElement();
    }
  }
  x.writeEndElement();  // automatic-styles

  x.writeStartElement(kOffice, "body");
  x.writeStartElement(kOffice, "text");
  // Reset so the body numbers its tables from 1 again, giving each the same Table<n> name as its
  // styles above.
  tableNumber = 0;
  for (const Block& b : d_.blocks) {
    if (b.isTable) {
      WriteTable(x, b.table, ++tableNumber);
    } else {
      WriteParagraph(x, b.paragraph);
    }
  }
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return out;
}

// styles.xml: a 10pt default paragraph style in the first font, the Standard style that every P
// style names as parent, and a portrait A4 Standard master page with 2cm margins.
QByteArray Styles(const Document& d) {
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.writeStartDocument();
  x.writeStartElement(kOffice, "document-styles");
  Namespaces(x);
  x.writeAttribute(kOffice, "version", "1.2");
  x.writeStartElement(kOffice, "font-face-decls");
  for (const std::string& f : d.fonts) {
    x.writeEmptyElement(kStyle, "font-face");
    x.writeAttribute(kStyle, "name", Q(f));
    x.writeAttribute(kSvg, "font-family", "'" + Q(f) + "'");
  }
  x.writeEndElement();
  x.writeStartElement(kOffice, "styles");
  x.writeStartElement(kStyle, "default-style");
  x.writeAttribute(kStyle, "family", "paragraph");
  x.writeEmptyElement(kStyle, "text-properties");
  // Reads fonts[0], so the document needs at least one font.
  FontAttributes(x, d.fonts[0]);
  x.writeAttribute(kFo, "font-size", "10pt");
  x.writeAttribute(kStyle, "font-size-asian", "10pt");
  x.writeAttribute(kStyle, "font-size-complex", "10pt");
  x.writeEndElement();
  x.writeStartElement(kStyle, "style");
  x.writeAttribute(kStyle, "name", "Standard");
  x.writeAttribute(kStyle, "family", "paragraph");
  x.writeEndElement();
  x.writeEndElement();  // styles
  x.writeStartElement(kOffice, "automatic-styles");
  x.writeStartElement(kStyle, "page-layout");
  x.writeAttribute(kStyle, "name", "A4");
  x.writeEmptyElement(kStyle, "page-layout-properties");
  x.writeAttribute(kFo, "page-width", "21cm");
  x.writeAttribute(kFo, "page-height", "29.7cm");
  x.writeAttribute(kStyle, "print-orientation", "portrait");
  for (const char* m : {"margin-top", "margin-bottom", "margin-left", "margin-right"}) {
    x.writeAttribute(kFo, m, "2cm");
  }
  x.writeEndElement();
  x.writeEndElement();
  x.writeStartElement(kOffice, "master-styles");
  x.writeEmptyElement(kStyle, "master-page");
  x.writeAttribute(kStyle, "name", "Standard");
  x.writeAttribute(kStyle, "page-layout-name", "A4");
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return out;
}

// The root entry "/" carries the document's media type, then comes one entry per part. The
// manifest does not list itself.
QByteArray Manifest(const std::vector<std::pair<std::string, std::string>>& entries) {
  const QString ns = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.writeStartDocument();
  x.writeNamespace(ns, "manifest");
  x.writeStartElement(ns, "manifest");
  x.writeAttribute(ns, "version", "1.2");
  x.writeEmptyElement(ns, "file-entry");
  x.writeAttribute(ns, "full-path", "/");
  x.writeAttribute(ns, "version", "1.2");
  x.writeAttribute(ns, "media-type", kMime);
  for (const auto& [path, type] : entries) {
    x.writeEmptyElement(ns, "file-entry");
    x.writeAttribute(ns, "full-path", Q(path));
    x.writeAttribute(ns, "media-type", Q(type));
  }
  x.writeEndElement();
  x.writeEndDocument();
  return out;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // The folder keeps its trailing slash, so a file name can be appended directly.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Returns false, so a caller can return its result; a null error pointer gets no text.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool Document::SaveAs(const std::string& path, std::string* error) const {
  // Every part in memory first: nothing touches the disk until it is whole.
  std::vector<std::pair<std::string, QByteArray>> parts;
  std::vector<std::pair<std::string, std::string>> manifest;
  parts.emplace_back("content.xml", ContentWriter(*this).Content());
  manifest.emplace_back("content.xml", "text/xml");
  parts.emplace_back("styles.xml", Styles(*this));
  manifest.emplace_back("styles.xml", "text/xml");
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string name = "Pictures/picture" + std::to_string(i + 1) + "." + pictures[i].extension;
    parts.emplace_back(name, QByteArray::fromStdString(pictures[i].bytes));
    // The extension "png" gives image/png; any other extension is listed as image/bmp.
    manifest.emplace_back(name, pictures[i].extension == "png" ? "image/png" : "image/bmp");
  }
  const QByteArray manifestXml = Manifest(manifest);

  // The platform's atomic rewrite: a link is followed (it stays a link and
  // the file it names gets the report), and a file its user may not write
  // is never replaced by the rename.
  const std::string target = RewriteTargetOf(path);
  // A failure that left errno at 0 is reported as EIO, so its message still gives a reason.
  auto reason = [](int e) { return std::string(" (") + std::strerror(e != 0 ? e : EIO) + ")"; };
  if (!MayRewrite(target)) return Fail(error, target + reason(errno));
  // The temporary file lies in the target's folder, so the rename stays within one file system,
  // where it replaces the target in a single step.
  std::string tmpl = FolderOf(target) + ".kadon-odt-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return Fail(error, "no temporary file beside " + target + reason(errno));
  // Keep the target's permissions; a new report gets the usual ones (the
  // temporary file is created for its owner alone).
  struct stat st{};
  mode_t mode = 0644;
  // Only the permission bits of a regular target are copied; a new target, or a path that is not a
  // regular file, gets 0644.
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  fchmod(fd, mode);
  // The descriptor is closed because libzip opens the temporary file again by its name.
  close(fd);
  const std::string temp(name.data());

  int err = 0;
  // ZIP_TRUNCATE empties the file that mkstemp created and builds the archive in it.
  zip_t* z = zip_open(temp.c_str(), ZIP_TRUNCATE, &err);
  if (!z) {
    zip_error_t why;
    // The libzip error code is turned into text through a zip_error_t, which must be finished
    // after use.
    zip_error_init_with_code(&why, err);
    const std::string text = zip_error_strerror(&why);
    zip_error_fini(&why);
    std::remove(temp.c_str());
    return Fail(error, temp + " (" + text + ")");
  }
  // The buffers must outlive zip_close, which does the writing.
  std::vector<QByteArray> keep;
  // The mimetype text sits at index 0, the parts at i+1 in the order of parts, and the manifest
  // last; add() reads from these buffers by index.
  keep.push_back(QByteArray(kMime));
  for (const auto& p : parts) keep.push_back(p.second);
  keep.push_back(manifestXml);
  auto add = [&](const std::string& entry, const QByteArray& data, bool stored) {
    zip_source_t* src = zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    if (!src) return false;
    const zip_int64_t idx = zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
    // When zip_file_add fails the source still belongs to the caller and is freed here; once
    // added, the archive owns it.
    if (idx < 0) {
      zip_source_free(src);
      return false;
    }
    return zip_set_file_compression(z, static_cast<zip_uint64_t>(idx),
                                    stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
  };
  // The mimetype entry is added first and stored, then the manifest and then the parts, all
  // compressed with deflate. The && stops at the first entry that fails.
  bool ok = add("mimetype", keep[0], true) && add("META-INF/manifest.xml", keep.back(), false);
  for (size_t i = 0; ok && i < parts.size(); ++i) ok = add(parts[i].first, keep[i + 1], false);
  if (!ok) {
    // Drops the archive without writing anything, then the temporary file goes; the target is
    // untouched.
    zip_discard(z);
    std::remove(temp.c_str());
    return Fail(error, "cannot pack " + path);
  }
  // zip_close writes the whole archive. On failure the handle is still valid, so its error text is
  // read before zip_discard frees it.
  if (zip_close(z) != 0) {
    const std::string text = zip_strerror(z);
    zip_discard(z);
    std::remove(temp.c_str());
    return Fail(error, target + " (" + text + ")");
  }
  // Only now is the target replaced. If the rename fails, the temporary file is removed and the
  // old target stays as it was.
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    std::remove(temp.c_str());
    return Fail(error, target + reason(e));
  }
  return true;
}

}  // namespace kadon::office
