// The poppler tools on printed PDFs: page count and size, text, and pages
// rendered to pictures. Run with an argument vector; a test skips when the
// tools are not installed.
#ifndef KADON_TESTS_PRINTER_PDFTOOLS_H
#define KADON_TESTS_PRINTER_PDFTOOLS_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <string>
#include <vector>

#include "tests/support/testutil.h"

extern char** environ;

namespace kadon::kdp::test {

// Runs argv[0] (looked up in PATH) and returns its standard output; empty
// when it cannot be run.
inline std::string RunTool(const std::vector<std::string>& args, const std::string& scratch) {
  const std::string out = scratch + "/tool.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return "";
  int status = 0;
  waitpid(pid, &status, 0);
  return kadon::test::ReadBytes(out);
}

inline bool HaveTool(const char* name) {
  const char* path = std::getenv("PATH");
  std::string p = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    const size_t end = p.find(':', start);
    const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The text of a PDF with every blank, line break and control character
// removed: the extractor gives the blank glyphs of the PDF writer's fonts
// as control characters, and places its own breaks between text items.
inline std::string PdfTextNoBlanks(const std::string& pdf, const std::string& scratch) {
  std::string text = RunTool({"pdftotext", pdf, "-"}, scratch), out;
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') out.push_back(c);
  return out;
}

inline std::string NoBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

// Page 1 rendered at `dpi`.
inline QImage RenderPage(const std::string& pdf, int dpi, const std::string& scratch) {
  const std::string prefix = scratch + "/render";
  RunTool({"pdftoppm", "-r", std::to_string(dpi), "-png", "-f", "1", "-l", "1", "-singlefile", pdf, prefix},
          scratch);
  return QImage(QString::fromStdString(prefix + ".png"));
}

inline bool Dark(QRgb p) { return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128; }

struct HueCounts {
  long red = 0, magenta = 0, blue = 0, coloured = 0;
};

inline HueCounts CountHues(const QImage& image) {
  HueCounts h;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int r = qRed(p), g = qGreen(p), b = qBlue(p);
      if (std::max({r, g, b}) - std::min({r, g, b}) > 10) ++h.coloured;
      if (r - std::max(g, b) > 60) ++h.red;
      if (r - g > 60 && b - g > 60) ++h.magenta;
      if (b - std::max(r, g) > 60) ++h.blue;
    }
  }
  return h;
}

}  // namespace kadon::kdp::test

#endif  // KADON_TESTS_PRINTER_PDFTOOLS_H
