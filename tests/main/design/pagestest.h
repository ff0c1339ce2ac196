// kd's main window with the model page and the design commands installed,
// as the program has them, on a scratch program folder with a model folder
// "m"; the design window, when a test left one open, goes with the test.
#ifndef KADON_TESTS_MAIN_DESIGN_PAGESTEST_H
#define KADON_TESTS_MAIN_DESIGN_PAGESTEST_H

#include "main/design/design_plugin.h"
#include "main/design/frmdesign.h"
#include "main/editor/modelpage_plugin.h"
#include "platform/core/files.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {

class KdPagesTest : public KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    InstallModelPage();
    InstallDesignCommands();
    MakeFolder(home + "/m");
  }
  void TearDown() override {
    if (frmDesign* w = frmDesign::Instance()) delete w;
    KdTest::TearDown();
  }
};

}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_DESIGN_PAGESTEST_H
