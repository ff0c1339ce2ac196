/*
 * Splits CR LF text into lines and builds the two print forms. For fast printing it makes a raw
 * line list: either every line padded with the margin, or, for "DAT", pages that open with four
 * empty lines and close with a form feed. For page printing it skips to the "K A D O N" title for
 * "TOT" and drops each form feed with its two following lines. It then draws each line at a fixed
 * x and a y that steps down the page, moving to a new page and setting the font up again when y
 * runs out or an "OUT" banner line comes.
 */
#include "main/shell/textprint.h"

#include "common/clsplot1.h"
#include "common/genSub.h"
#include "common/textutil.h"

namespace kadon {
namespace {

constexpr int kDatPageLines = 57;
constexpr double kFirstLineY = 30;  // mm from the top
// Lines fall at y = 30, 34, ..., 274 mm; the next, 278, passes this limit, so a page holds 62
// lines.
constexpr double kLastLineY = 275;
constexpr double kLineStep = 4;

// rfind from position 0 can match only at the start, so this is a prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A text that ends in CR LF ends the loop here, so it adds no empty last line.
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> FastPrintLines(const std::vector<std::string>& lines,
                                        const std::string& kind, int margin) {
  const std::string pad = Spaces(margin);
  std::vector<std::string> out;
  if (kind != "DAT") {
    for (const std::string& line : lines) out.push_back(pad + line);
    return out;
  }
  const std::string formFeed(1, '\f');
  out.insert(out.end(), 4, "");
  int onPage = 0;
  for (const std::string& line : lines) {
    out.push_back(pad + line);
    if (++onPage == kDatPageLines) {
      out.push_back(formFeed);
      out.insert(out.end(), 4, "");
      onPage = 0;
    }
  }
  // With exactly 57 lines this gives a form feed, four empty lines and another form feed.
  out.push_back(formFeed);
  return out;
}

// Sizes not listed, the default 10 among them, start at 30 mm.
double PageLeftEdge(int size) {
  switch (size) {
    case 7: return 36;
    case 8: return 34;
    case 9: return 32;
    case 11: return 28;
    case 12: return 25;
    default: return 30;
  }
}

void PrintTextPages(const std::vector<std::string>& lines, const std::string& kind,
                    const PagePrintSettings& settings, DrawTarget* printer) {
  size_t i = 0;
  if (kind == "TOT") {
    while (i < lines.size() && !StartsWith(TrimBlanks(lines[i]), "K A D O N")) ++i;
    if (i == lines.size()) return;  // no title line: nothing to print
  }
  clsplot1 plot;
  // A page skip starts the page afresh, so the font and styles are set again each time; style
  // index 3 sets both styles 1 and 2.
  auto setUpPage = [&] {
    plot.pinitialize(0, 0, 1, 1, 1, printer);
    plot.pwindow(0, 0, 1, 1, 0, 0, 1, 1, 0);
    plot.ChangeFont(settings.font);
    plot.ChangeFontStyle(0, "");
    if (settings.styleIndex == 1 || settings.styleIndex == 3) plot.ChangeFontStyle(2, "t");
    if (settings.styleIndex == 2 || settings.styleIndex == 3) plot.ChangeFontStyle(1, "t");
    if (settings.strikethrough) plot.ChangeFontStyle(3, "t");
    if (settings.underline) plot.ChangeFontStyle(4, "t");
  };
  setUpPage();
  const double x = PageLeftEdge(settings.size);
  double y = kFirstLineY;
  const std::string hyphens(39, '-');
  for (; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (TrimBlanks(line) == "\f") {
      // The form feed and the two lines after it are the page head of the
      // file itself; the line after them takes its place.
      if (i + 3 >= lines.size()) break;
      i += 3;
      line = lines[i];
    }
    const std::string trimmed = TrimBlanks(line);
    // A 39-hyphen line or a title line starts a new page before it is drawn.
    if (kind == "OUT" && (trimmed == hyphens || StartsWith(trimmed, "K A D O N"))) {
      plot.SkipPage();
      setUpPage();
      y = kFirstLineY;
    }
    if (y > kLastLineY) {
      plot.SkipPage();
      setUpPage();
      y = kFirstLineY;
    }
    plot.ptext(line, x, y, settings.size);
    y += kLineStep;
  }
  plot.ChangeFontStyle(0, "");
  plot.EndPlot();
}

}  // namespace kadon
