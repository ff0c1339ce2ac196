// Printing a text file of the text page in its two modes: fast printing,
// which hands a raw copy (with a left margin, and a .dat in pages of 57
// lines) to the system's raw print command, and page printing, which draws
// the lines through the plotting class on the printer, 62 lines a page.
#ifndef KADON_MAIN_SHELL_TEXTPRINT_H
#define KADON_MAIN_SHELL_TEXTPRINT_H

#include <string>
#include <vector>

namespace kadon {

class DrawTarget;

// The lines of a CR LF text (a final line end makes no extra line).
std::vector<std::string> TextLines(const std::string& crlfText);

// The raw copy of fast printing for a file of `kind` (an upper-cased
// extension): for "DAT", pages of four empty lines and 57 lines, each
// page closed by a form-feed line; otherwise every line with `margin`
// blanks before it.
std::vector<std::string> FastPrintLines(const std::vector<std::string>& lines,
                                        const std::string& kind, int margin);

// The choices of page printing, as the print-mode frame holds them.
struct PagePrintSettings {
  std::string font = "굴림체";
  int styleIndex = 0;  // 0 plain, 1 italic, 2 bold, 3 bold italic
  int size = 10;       // points
  bool strikethrough = false;
  bool underline = false;
};

// The left edge of the lines on the page, in mm, for a text size.
double PageLeftEdge(int size);

// Prints the lines of a file of `kind` on the printer target: a total
// summary ("TOT") from its "K A D O N" title line, an output listing
// ("OUT") with a new page at each banner and at the input echo, form-feed
// lines (with the two lines after them) dropped, 62 lines a page.
void PrintTextPages(const std::vector<std::string>& lines, const std::string& kind,
                    const PagePrintSettings& settings, DrawTarget* printer);

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_TEXTPRINT_H
