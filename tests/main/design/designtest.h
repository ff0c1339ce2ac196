// Set-up of the design window tests: a scratch program folder with the
// default member library, a model file written from lines, the current
// file, the unattended message log and one application object.
#ifndef KADON_TESTS_MAIN_DESIGN_DESIGNTEST_H
#define KADON_TESTS_MAIN_DESIGN_DESIGNTEST_H

#include <gtest/gtest.h>

#include <QApplication>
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
