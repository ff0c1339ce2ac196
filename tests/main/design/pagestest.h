// kd's main window with the model page and the design commands installed,
// as the program has them, on a scratch program folder with a model folder
// "m"; the design window, when a test left one open, goes with the test.
#ifndef KADON_TESTS_MAIN_DESIGN_PAGESTEST_H
#define KADON_TESTS_MAIN_DESIGN_PAGESTEST_H

#include <QLineEdit>
#include <QTabWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "main/design/design_plugin.h"
#include "main/design/frmdesign.h"
#include "main/editor/modelpage_plugin.h"
#include "platform/core/files.h"
#include "tests/main/shell/kdtest.h"
#include "tests/runner/kdr/kdrjob.h"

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

// The design window opened on the current model, with one timber row
// (0 to 4.5 m) entered and not saved; null when it did not open.
inline frmDesign* OpenDesignWithTimberRow(mdiKadon& w) {
  w.mnuEditDesign_Click();
  frmDesign* d = frmDesign::Instance();
  if (d == nullptr) return nullptr;
  d->tabDesign->setCurrentIndex(3);
  d->timberPage->txtDTimTopDepth->setText(QStringLiteral("0"));
  d->timberPage->txtDTimDepth->setText(QStringLiteral("4.5"));
  d->cmdDesignInsert_Click();
  return d;
}

// The lines of kdr's listing (run mode 1) of a copy of `model`, after a run
// that ends with status 0. The kdr job's folder takes over the message log
// while it lives; the test's own log is restored after.
inline std::vector<std::string> KdrListingOf(const std::string& model) {
  const char* log = getenv("KADON_MSGLOG");
  const std::string kept = log != nullptr ? log : "";
  struct Restore {
    std::string path;
    ~Restore() {
      setenv("KADON_MSGLOG", path.c_str(), 1);
      ResetUiServiceForTesting();
    }
  } restore{kept};
  kdrtest::KdrJob job;
  const std::string copy = job.ModelFromFile(model, "wall.dat");
  job.Config("1", copy);
  EXPECT_EQ(job.Run(), 0);
  return kdrtest::ReadLines(StripExtension(copy) + ".out");
}

}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_DESIGN_PAGESTEST_H
