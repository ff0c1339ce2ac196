// Reading the recording target's log of a step screen back in page
// millimetres (page scale 1, page offset 0: 56.7 twips a millimetre).
#ifndef KADON_TESTS_SCREEN_SCREENLOG_H
#define KADON_TESTS_SCREEN_SCREENLOG_H

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/recordingtarget.h"

namespace kadon::screentest {

struct Seg {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // page mm
  Colour colour = 0;
  int width = 0;
  std::string kind;  // "Line" or "Box"
};

struct Text {
  std::string text;
  double x = 0, y = 0;  // page mm of the text's top left
  Colour fore = 0;
};

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// "Line x1 y1 x2 y2 color C | fore F width W mode M" and the same for Box.
inline std::vector<Seg> Segments(const RecordingTarget& rec) {
  std::vector<Seg> out;
  for (const std::string& l : rec.Log()) {
    const std::vector<std::string> w = Words(l);
    if (w.size() < 12 || (w[0] != "Line" && w[0] != "Box")) continue;
    Seg s;
    s.kind = w[0];
    s.x1 = std::stod(w[1]) / 56.7;
    s.y1 = std::stod(w[2]) / 56.7;
    s.x2 = std::stod(w[3]) / 56.7;
    s.y2 = std::stod(w[4]) / 56.7;
    s.colour = static_cast<Colour>(std::stoul(w[6]));
    s.width = std::stoi(w[11]);
    out.push_back(s);
  }
  return out;
}

// "Print "text" at x y size P | fore F ..."
inline std::vector<Text> Texts(const RecordingTarget& rec) {
  std::vector<Text> out;
  for (const std::string& l : rec.Log()) {
    if (l.rfind("Print \"", 0) != 0) continue;
    const size_t end = l.find("\" at ");
    Text t;
    t.text = l.substr(7, end - 7);
    const std::vector<std::string> w = Words(l.substr(end + 5));
    t.x = std::stod(w[0]) / 56.7;
    t.y = std::stod(w[1]) / 56.7;
    t.fore = static_cast<Colour>(std::stoul(w[6]));
    out.push_back(t);
  }
  return out;
}

// Twips are logged to 0.01; a millimetre is 56.7 twips.
inline bool Near(double a, double b, double tol = 0.002) { return std::fabs(a - b) <= tol; }

inline bool Same(const Seg& s, double x1, double y1, double x2, double y2, double tol = 0.002) {
  return Near(s.x1, x1, tol) && Near(s.y1, y1, tol) && Near(s.x2, x2, tol) && Near(s.y2, y2, tol);
}

}  // namespace kadon::screentest

#endif  // KADON_TESTS_SCREEN_SCREENLOG_H
