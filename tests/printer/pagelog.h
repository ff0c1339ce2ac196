// The recording target's log of a page, read back as lines and texts in
// page millimetres (the surface set up with pinitialize(0, 0, 1, 1, 1), so
// that a millimetre is 56.7 twips), for checks against positions worked out
// by hand.
#ifndef KADON_TESTS_PRINTER_PAGELOG_H
#define KADON_TESTS_PRINTER_PAGELOG_H

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/clsplot1.h"
#include "common/recordingtarget.h"

namespace kadon::kdp::test {

struct LoggedLine {
  double x1, y1, x2, y2;  // mm
  unsigned colour;
  int width;
};

struct LoggedText {
  std::string text;
  double x, y;  // mm; y of the baseline point (the top + 0.8 text heights)
  double size;
  unsigned colour;
};

struct PageLog {
  std::vector<LoggedLine> lines;
  std::vector<LoggedText> texts;
  std::vector<std::string> raw;

  explicit PageLog(const std::vector<std::string>& log) : raw(log) {
    for (const std::string& l : log) {
      std::istringstream in(l);
      std::string word;
      in >> word;
      if (word == "Line") {
        LoggedLine a{};
        std::string colourWord, bar, fore, widthWord;
        unsigned c = 0, f = 0;
        in >> a.x1 >> a.y1 >> a.x2 >> a.y2 >> colourWord >> c >> bar >> fore >> f >> widthWord >> a.width;
        a.x1 /= kTwipsPerMm;
        a.y1 /= kTwipsPerMm;
        a.x2 /= kTwipsPerMm;
        a.y2 /= kTwipsPerMm;
        a.colour = c;
        lines.push_back(a);
      } else if (word == "Print") {
        const size_t q1 = l.find('"');
        const size_t q2 = l.rfind('"');
        LoggedText t{};
        t.text = l.substr(q1 + 1, q2 - q1 - 1);
        std::istringstream rest(l.substr(q2 + 1));
        std::string at, sizeWord, bar, fore;
        rest >> at >> t.x >> t.y >> sizeWord >> t.size >> bar >> fore >> t.colour;
        t.x /= kTwipsPerMm;
        t.y = (t.y + 0.8 * 20 * t.size) / kTwipsPerMm;
        texts.push_back(t);
      }
    }
  }

  const LoggedText* Text(const std::string& s) const {
    for (const LoggedText& t : texts)
      if (t.text == s) return &t;
    return nullptr;
  }
  // The text `s` standing at y (mm).
  const LoggedText* Text(const std::string& s, double y) const {
    for (const LoggedText& t : texts)
      if (t.text == s && std::fabs(t.y - y) < 0.01) return &t;
    return nullptr;
  }
  int CountTexts(const std::string& s) const {
    int n = 0;
    for (const LoggedText& t : texts) n += t.text == s;
    return n;
  }
  // Lines from (x1, y1) to (x2, y2) within 0.01 mm.
  int CountLines(double x1, double y1, double x2, double y2) const {
    int n = 0;
    for (const LoggedLine& a : lines)
      n += std::fabs(a.x1 - x1) < 0.01 && std::fabs(a.y1 - y1) < 0.01 && std::fabs(a.x2 - x2) < 0.01 &&
           std::fabs(a.y2 - y2) < 0.01;
    return n;
  }
  const LoggedLine* Find(double x1, double y1, double x2, double y2) const {
    for (const LoggedLine& a : lines)
      if (std::fabs(a.x1 - x1) < 0.01 && std::fabs(a.y1 - y1) < 0.01 && std::fabs(a.x2 - x2) < 0.01 &&
          std::fabs(a.y2 - y2) < 0.01)
        return &a;
    return nullptr;
  }
};

}  // namespace kadon::kdp::test

#endif  // KADON_TESTS_PRINTER_PAGELOG_H
