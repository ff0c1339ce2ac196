// The model page built into kd's main window: opened from the menu, left
// with Esc, closed by a change of the current file, saved through the
// window's writer, its fields sharing the window's help and navigator.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

#include "main/editor/frmeModel.h"
#include "main/editor/modelpage_plugin.h"
#include "tests/main/shell/kdtest.h"

namespace kadon {
namespace {

const std::string kData = std::string(KADON_TEST_DATA) + "/editor/";

// Fixture that runs the whole main window with the model page installed, and starts each test with
// a copy of page.dat registered as the current file.
class ModelPageWindow : public test::KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    // The page is installed before Start and is then looked up among the window's children rather
    // than built here; if it is missing, the assertion stops the test.
    InstallModelPage();
    Start();
    page = window->findChild<frmeModel*>();
    ASSERT_NE(page, nullptr);
    path = dir / "model.dat";
    std::filesystem::copy_file(kData + "page.dat", path);
    // Registering the copy as a recent file makes it the file that the menu opens the page on.
    window->AddRecentFile(QString::fromStdString(path));
  }
  void Settle() { QCoreApplication::processEvents(); }

  frmeModel* page = nullptr;
  std::string path;
};

TEST_F(ModelPageWindow, OpensFromTheMenuAndLeavesWithEsc) {
  const std::string before = test::ReadBytes(path);
  // Opening from the menu shows the page in place of Picture1 and makes the page's cancel button
  // the window's cancel button.
  window->mnuModel->trigger();
  Settle();
  EXPECT_TRUE(window->frmeModel->isVisible());
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(window->Picture1->isVisible());
  EXPECT_EQ(window->CancelButton(), page->cmdModelCancel);
  EXPECT_EQ(page->OpenedFile(), path);
  EXPECT_EQ(page->txtProj->text(), QStringLiteral("Page test "));
  // The fields use the window's help.
  page->txtDivision->setFocus();
  Settle();
  EXPECT_EQ(window->CurrentHelpText(), QString::fromUtf8(" 수직벽의 분할간격, Defalut=0.5m"));
  // Esc in a field leaves the page, and the byte comparison shows that leaving writes nothing.
  QTest::keyClick(page->txtDivision, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(window->frmeModel->isVisible());
  EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(ModelPageWindow, AnotherCurrentFileClosesThePage) {
  const std::string before = test::ReadBytes(path);
  window->mnuModel->trigger();
  Settle();
  // Deletes a row on the third tab, so the page holds an unsaved change when another file becomes
  // current.
  page->SSTab1->setCurrentIndex(2);
  page->cmdModelDelete->click();
  const std::string other = dir / "other.dat";
  std::filesystem::copy_file(kData + "minimal.dat", other);
  // Registering another file is enough to close the page, with no event processing needed; the
  // opened file is cleared and the pending delete is dropped unwritten.
  window->AddRecentFile(QString::fromStdString(other));
  EXPECT_FALSE(window->frmeModel->isVisible());
  EXPECT_EQ(page->OpenedFile(), std::string());
  EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(ModelPageWindow, SavesThroughTheWindow) {
  const std::string before = test::ReadBytes(path);
  window->mnuModel->trigger();
  Settle();
  page->SSTab1->setCurrentIndex(2);
  page->cmdModelDelete->click();
  // Saving closes the page and keeps the old bytes in a backup whose name replaces the
  // four-character ending, so model.dat gives model.bak.
  page->cmdModelSave->click();
  EXPECT_FALSE(window->frmeModel->isVisible());
  EXPECT_EQ(test::ReadBytes(path.substr(0, path.size() - 4) + ".bak"), before);
  // After the delete and save, the deleted row's text is gone while the PROFILE line is still
  // written.
  EXPECT_EQ(test::ReadBytes(path).find("          2    12"), std::string::npos);
  EXPECT_NE(test::ReadBytes(path).find("PROFILE   1    2.5 "), std::string::npos);
  // The lists' pop-up is the window's.
  EXPECT_EQ(page->mnuMPopup, window->mnuMPopup);
  EXPECT_EQ(window->mnuMPopup->actions().size(), 2);
}

}  // namespace
}  // namespace kadon
