// Set-up of the design window tests: a scratch program folder with the
// default member library, a model file written from lines, the current
// file, the unattended message log and one application object.
#ifndef KADON_TESTS_MAIN_DESIGN_DESIGNTEST_H
#define KADON_TESTS_MAIN_DESIGN_DESIGNTEST_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "main/design/frmdesign.h"
#include "main/model/config.h"
#include "main/model/designdata.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "tests/main/model/modeltest.h"

namespace kadon::test {

// A profile of two layers that every design model starts from.
inline const std::vector<std::string> kProfile = {"PROFILE 1 3 1 1", "  2 10 1 1", ""};

// The lines of `a` followed by those of `b`.
inline std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The texts of one column of a list view, top to bottom.
inline std::vector<std::string> Column(QTableWidget* list, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < list->rowCount(); ++r) out.push_back(list->item(r, col)->text().toStdString());
  return out;
}

// The CR LF lines of a file that begin with `prefix`.
inline std::vector<std::string> LinesStarting(const std::string& path, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : CrlfLines(ReadBytes(path))) {
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "design_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

class DesignWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureApplication();
    WriteDefaultMemberLibrary(dir_ / "kadon.mtl");
    ClearMemberLibrary();
    LoadMemberLibrary(dir_ / "kadon.mtl");
    RecordCounts = {};
    DeleteDesignData();
  }
  void TearDown() override {
    if (frmDesign* w = frmDesign::Instance()) delete w;
  }

  // Writes a model of CR LF lines and makes it the current file.
  std::string Model(const std::vector<std::string>& lines, const std::string& name = "m.dat") {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    const std::string path = dir_ / name;
    // A new model in the place of the one a window was left open on: that
    // window goes unsaved, as a change of the current file takes it.
    if (frmDesign* open = frmDesign::Instance(); open != nullptr && open->OpenedFile() == path) {
      open->CloseWithoutSaving();
    }
    WriteBytes(path, text);
    RecentFiles[1] = path;
    return path;
  }
  frmDesign* Open() { return frmDesign::OpenFromMenu(nullptr); }

  // The design block of a file, from "DESIGN" to the end.
  static std::vector<std::string> Block(const std::string& path) {
    std::vector<std::string> lines = CrlfLines(ReadBytes(path));
    auto it = std::find(lines.begin(), lines.end(), "DESIGN");
    return std::vector<std::string>(it, lines.end());
  }

  ScratchDir dir_;
  MessageLog log_;
};

}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_DESIGN_DESIGNTEST_H
