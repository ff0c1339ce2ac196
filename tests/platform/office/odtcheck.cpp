// Reading an OpenDocument text package back.
#include "tests/platform/office/odtcheck.h"

#include <zip.h>

#include <QImage>
#include <QString>
#include <QXmlStreamReader>

namespace kadon::test {
namespace {

// Holds one style's properties flattened by local attribute name, so the fo: or style: prefix is
// dropped; when two property elements of one style carry the same name, the later one wins.
struct StyleInfo {
  std::map<std::string, std::string> attributes;  // "text-align" -> "center"
};

std::string S(QStringView v) { return v.toString().toStdString(); }

// Reads every automatic style's properties, keyed by style name.
std::map<std::string, StyleInfo> ReadStyles(const std::string& xml) {
  std::map<std::string, StyleInfo> styles;
  QXmlStreamReader r(QByteArray::fromStdString(xml));
  std::string current;
  while (!r.atEnd()) {
    r.readNext();
    // A style:style start names the current style and its end clears it; only style-prefixed
    // children in between contribute attributes, and the style:style element's own attributes are
    // never stored.
    if (r.isStartElement() && r.name() == u"style" && r.prefix() == u"style") {
      current = S(r.attributes().value("style:name"));
    } else if (r.isStartElement() && !current.empty() && r.prefix() == u"style") {
      for (const QXmlStreamAttribute& a : r.attributes()) {
        styles[current].attributes[S(a.name())] = S(a.value());
      }
    } else if (r.isEndElement() && r.name() == u"style" && r.prefix() == u"style") {
      current.clear();
    }
  }
  return styles;
}

class BodyReader {
public:
  // Styles come from content.xml alone, so a style name defined only in styles.xml gives empty
  // attributes in Attr, which every caller treats as not set.
  BodyReader(const OdtPackage& p, bool formats) : p_(p), formats_(formats) {
    styles_ = ReadStyles(p.entries.at("content.xml"));
  }
  std::vector<std::string> Run();

private:
  std::string Attr(const std::string& style, const char* name) const {
    auto s = styles_.find(style);
    if (s == styles_.end()) return "";
    auto a = s->second.attributes.find(name);
    return a == s->second.attributes.end() ? "" : a->second;
  }
  // Reads a text:p; the reader stands on its start.
  std::string Paragraph(QXmlStreamReader& r, std::string* format);
  void Table(QXmlStreamReader& r, std::vector<std::string>& out);

  const OdtPackage& p_;
  bool formats_;
  std::map<std::string, StyleInfo> styles_;
};

// Depth starts at 1 for the text:p already read, so the reader returns standing on the paragraph's
// own end element; character data inside spans or links is taken in document order.
std::string BodyReader::Paragraph(QXmlStreamReader& r, std::string* format) {
  const std::string style = S(r.attributes().value("text:style-name"));
  std::string text;
  std::vector<std::string> fonts;
  int depth = 1;
  while (depth > 0 && !r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      ++depth;
      if (r.name() == u"s") {
        const QStringView c = r.attributes().value("text:c");
        // A bare text:s adds one blank and text:c="3" adds three; a value that is not a number
        // converts to 0 and adds none.
        text += std::string(c.isEmpty() ? 1 : static_cast<size_t>(c.toInt()), ' ');
      } else if (r.name() == u"tab") {
        text += "\\t";
      } else if (r.name() == u"span") {
        const std::string span = S(r.attributes().value("text:style-name"));
        // Each distinct Western/Asian/complex triple is kept once, in order of first appearance; a
        // missing attribute leaves its slot empty, as in "A//".
        const std::string f = Attr(span, "font-name") + "/" + Attr(span, "font-name-asian") + "/" +
                              Attr(span, "font-name-complex");
        if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
      } else if (r.name() == u"image") {
        // The href is looked up as a package entry name; a missing entry or undecodable data
        // leaves a null image, which is printed as {IMG 0×0}.
        const std::string href = S(r.attributes().value("xlink:href"));
        auto it = p_.entries.find(href);
        QImage image;
        if (it != p_.entries.end()) image.loadFromData(QByteArray::fromStdString(it->second));
        text += "{IMG " + std::to_string(image.width()) + "×" + std::to_string(image.height()) + "}";
      }
    } else if (r.isEndElement()) {
      --depth;
    } else if (r.isCharacters()) {
      text += S(r.text());
    }
  }
  std::string line;
  if (Attr(style, "break-before") == "page") line += "{PB}";
  line += "[" + text + "]";
  if (format) {
    std::string f;
    // Appends " label=value" for each attribute the paragraph style sets, in the fixed order
    // below; unset attributes are left out.
    auto add = [&](const char* label, const char* attr) {
      const std::string v = Attr(style, attr);
      if (!v.empty()) f += std::string(" ") + label + "=" + v;
    };
    add("align", "text-align");
    add("lh", "line-height");
    add("ml", "margin-left");
    add("mr", "margin-right");
    add("ti", "text-indent");
    add("mt", "margin-top");
    add("mb", "margin-bottom");
    add("widows", "widows");
    std::string all;
    for (const std::string& font : fonts) all += (all.empty() ? "" : ",") + font;
    if (fonts.empty()) {
      all = Attr(style, "font-name") + "/" + Attr(style, "font-name-asian") + "/" +
            Attr(style, "font-name-complex");
    }
    f += " fonts=" + all;
    *format = f;
  }
  return line;
}

// Depth starts at 1 for table:table, rises only on a row start and falls on every end element seen
// here; cell contents are consumed by the inner loop, and columns and covered cells are skipped
// whole, so their ends never reach this loop.
void BodyReader::Table(QXmlStreamReader& r, std::vector<std::string>& out) {
  std::vector<std::string> rows;
  int columns = 0;
  int depth = 1;
  std::string row;
  while (depth > 0 && !r.atEnd()) {
    r.readNext();
    if (r.isEndElement()) {
      --depth;
      if (r.name() == u"table-row") rows.push_back(row);
      continue;
    }
    if (!r.isStartElement()) continue;
    if (r.name() == u"table-column") {
      const QStringView rep = r.attributes().value("table:number-columns-repeated");
      // The column count comes from column declarations, not cells: one plain column and one
      // repeated 5 times give 6.
      columns += rep.isEmpty() ? 1 : rep.toInt();
      r.skipCurrentElement();
    } else if (r.name() == u"table-row") {
      ++depth;
      row = "R";
      const std::string style = S(r.attributes().value("table:style-name"));
      if (formats_ && Attr(style, "keep-together") == "always") row = "R keep";
    } else if (r.name() == u"covered-table-cell") {
      row += " ~";
      r.skipCurrentElement();
    } else if (r.name() == u"table-cell") {
      const std::string style = S(r.attributes().value("table:style-name"));
      const QStringView rs = r.attributes().value("table:number-rows-spanned");
      const QStringView cs = r.attributes().value("table:number-columns-spanned");
      std::string text;
      std::string align;
      bool first = true;
      while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"table-cell") break;
        if (r.isStartElement() && r.name() == u"p") {
          std::string pf;
          std::string p = Paragraph(r, &pf);
          // Keeps only the text between the first "[" and the closing "]", so "{PB}[a]" becomes
          // "a" and a page-break marker inside a cell is dropped.
          p = p.substr(p.find('[') + 1);
          p.pop_back();
          text += (first ? "" : "\\n") + p;
          if (first) {
            const size_t a = pf.find("align=");
            // Only the first paragraph sets the cell's alignment. From " align=center lh=…" the
            // value up to the next blank is "center"; the " fonts=" field always follows, so that
            // blank exists. No align field gives "start".
            align = a == std::string::npos ? "start" : pf.substr(a + 6, pf.find(' ', a) - a - 6);
          }
          first = false;
        }
      }
      row += " [" + text + "]";
      if (!rs.isEmpty() && rs.toInt() > 1) row += "^" + S(rs);
      if (!cs.isEmpty() && cs.toInt() > 1) row += ">" + S(cs);
      if (formats_) {
        const std::string v = Attr(style, "vertical-align");
        row += "{" + align + "," + (v.empty() ? "top" : v) + "}";
      }
    }
  }
  out.push_back("T " + std::to_string(rows.size()) + "×" + std::to_string(columns));
  out.insert(out.end(), rows.begin(), rows.end());
}

// Only paragraphs and tables inside office:text are dumped; a table's own paragraphs are consumed
// by Table, so they never show up as separate P lines.
std::vector<std::string> BodyReader::Run() {
  std::vector<std::string> out;
  QXmlStreamReader r(QByteArray::fromStdString(p_.entries.at("content.xml")));
  bool inText = false;
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) {
      if (r.isEndElement() && r.name() == u"text" && r.prefix() == u"office") inText = false;
      continue;
    }
    if (r.name() == u"text" && r.prefix() == u"office") {
      inText = true;
    } else if (inText && r.name() == u"p") {
      std::string f;
      // Without formats a null pointer is passed and f stays empty, which leaves the line as it
      // is.
      std::string line = "P " + Paragraph(r, formats_ ? &f : nullptr);
      out.push_back(line + f);
    } else if (inText && r.name() == u"table") {
      Table(r, out);
    }
  }
  if (r.hasError()) out.push_back("ERROR " + r.errorString().toStdString());
  return out;
}

}  // namespace

// Entries are appended to the given package rather than replacing it: names and stored grow, and a
// repeated name overwrites its data in entries.
bool ReadOdtPackage(const std::string& path, OdtPackage& package, std::string* error) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) {
    if (error) *error = "not a zip package: " + path;
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    // An entry whose stat fails is left out entirely; one that cannot be opened is still listed,
    // with its data as st.size zero bytes.
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    std::string data(static_cast<size_t>(st.size), '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (f) {
      zip_fread(f, data.data(), st.size);
      zip_fclose(f);
    }
    package.names.push_back(st.name);
    package.stored.push_back(st.comp_method == ZIP_CM_STORE);
    package.entries[st.name] = data;
  }
  zip_discard(z);
  if (!package.entries.count("content.xml")) {
    if (error) *error = "no content.xml in " + path;
    return false;
  }
  return true;
}

std::vector<std::string> DumpOdtBody(const OdtPackage& package, bool formats) {
  return BodyReader(package, formats).Run();
}

bool XmlPartsParse(const OdtPackage& package, std::string* error) {
  for (const auto& [name, data] : package.entries) {
    // Only names ending in ".xml" are parsed, so mimetype and pictures are skipped; entries are
    // checked in name order, and the first error stops the check.
    if (name.size() < 4 || name.substr(name.size() - 4) != ".xml") continue;
    QXmlStreamReader r(QByteArray::fromStdString(data));
    while (!r.atEnd()) r.readNext();
    if (r.hasError()) {
      if (error) *error = name + ": " + r.errorString().toStdString();
      return false;
    }
  }
  return true;
}

}  // namespace kadon::test
