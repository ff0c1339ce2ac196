// The text page: FileEdit, the view commands and the commands of the help
// and options menus.
#include <QAction>

#include "common/genSub.h"
#include "main/model/config.h"
#include "platform/core/textfile.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

// Fixture: a work folder holding wall1.dat, whose first line is Hangul in the file's byte
// encoding, and a configuration naming it as the current file, so Start() shows it.
class TextPageTest : public KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    models = home + "/work";
    MakeFolder(models);
    model = models + "/wall1.dat";
    // WriteCrLf ends each line with CR LF.
    WriteCrLf(model, {"\xC8\xEB\xB8\xB7\xC0\xCC \xB0\xF8\xBB\xE7", "END"});  // "흙막이 공사"
    // Lines 1-8 of a configuration file, then the model as the current file.
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                    {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                     "확대   1      1", model}));
  }
  std::string models, model;
};

TEST_F(TextPageTest, TheCurrentModelIsShownWithItsHangul) {
  mdiKadon& w = Start();
  // The page decodes the bytes to Hangul; the widget holds LF lines, while RichText gives the same
  // text back with CR LF.
  EXPECT_EQ(w.Richtxt->toPlainText().toStdString(), "흙막이 공사\nEND\n");
  EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + model);
  EXPECT_EQ(w.RichText(), "흙막이 공사\r\nEND\r\n");
}

TEST_F(TextPageTest, AMissingFileBeepsAndLeavesThePageAsItWas) {
  mdiKadon& w = Start();
  WriteCrLf(models + "/wall1.tot", {"", "   K A D O N total"});
  // Shows the total listing first, so there is a page state to compare against.
  w.mnuTotal_Click();
  const QString text = w.Richtxt->toPlainText();
  const QString label = w.lblFileName->text();
  const QPoint place = w.Picture1->pos();
  ClearLog();
  // wall1.out was never written: a beep and an OK box name it, and the text, the label, the
  // position and the visibility all stay those of the total listing.
  w.mnuOutput_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, "beep");
  EXPECT_EQ(log[1].kind, "msgbox");
  EXPECT_EQ(log[1].style, "ok");
  EXPECT_EQ(log[1].text, "파일(" + models + "/wall1.out)이 없거나 파일 형식이 잘못되었습니다");
  EXPECT_EQ(w.Richtxt->toPlainText(), text);
  EXPECT_EQ(w.lblFileName->text(), label);
  EXPECT_EQ(w.Picture1->pos(), place);
  EXPECT_TRUE(w.Picture1->isVisible());
  EXPECT_EQ(label.toStdString(), "* 파일명: " + models + "/wall1.tot");
}

TEST_F(TextPageTest, EachViewCommandShowsItsFile) {
  mdiKadon& w = Start();
  struct Case {
    void (mdiKadon::*command)();
    std::string path;
  } cases[] = {
      {&mdiKadon::mnuInput_Click, model},
      {&mdiKadon::mnuEditor_Click, model},
      {&mdiKadon::mnuOutput_Click, models + "/wall1.out"},
      {&mdiKadon::mnuTotal_Click, models + "/wall1.tot"},
      {&mdiKadon::mnuBack_Click, models + "/wall1.back"},
      {&mdiKadon::mnuMea_Click, models + "/wall1.mea"},
      {&mdiKadon::mnuDesignOutputText_Click, models + "/wall1.dsn"},
      {&mdiKadon::mnuMtl_Click, home + "/kadon.mtl"},
  };
  for (const Case& c : cases) {
    // Each derived file gets one line naming its own path, so the shown text proves which file was
    // read; the model and the library file already exist.
    if (c.path != home + "/kadon.mtl" && c.path != model) WriteCrLf(c.path, {"shown: " + c.path});
    // Closing first lets the visibility check prove that this command reopened the page.
    w.cmdClose_Click();
    (w.*c.command)();
    EXPECT_TRUE(w.Picture1->isVisible()) << c.path;
    EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + c.path);
    if (c.path != home + "/kadon.mtl" && c.path != model) {
      EXPECT_EQ(w.RichText(), "shown: " + c.path + "\r\n");
    }
  }
  EXPECT_FALSE(w.Richtxt->toPlainText().isEmpty());  // the library file
}

// A second view replaces the text once the page's own edits are dropped
// at the user's word ("no"); "cancel" keeps the page with them.
TEST_F(TextPageTest, ASecondViewReplacesTheTextEditsIncluded) {
  mdiKadon& w = Start();
  w.Richtxt->setFocus();
  QTest::keyClicks(w.Richtxt, "typed ");
  EXPECT_TRUE(w.Richtxt->toPlainText().contains("typed"));
  // Answers queues the reply to the next dialog: "cancel" keeps the typed text.
  Answers("cancel");
  w.mnuInput_Click();
  EXPECT_TRUE(w.Richtxt->toPlainText().contains("typed"));
  Answers("no");
  // "no" drops the edits and reloads the model.
  w.mnuInput_Click();
  EXPECT_EQ(w.RichText(), "흙막이 공사\r\nEND\r\n");
  int asked = 0;
  for (const LoggedBox& b : Log()) asked += b.text.find("문서 화면") != std::string::npos ? 1 : 0;
  // Each of the two view attempts asked exactly once.
  EXPECT_EQ(asked, 2);
}

TEST_F(TextPageTest, EscapeClosesTheShownPage) {
  mdiKadon& w = Start();
  ASSERT_TRUE(w.Picture1->isVisible());
  // Escape in the text closes the page and hides the text widget.
  QTest::keyClick(w.Richtxt, Qt::Key_Escape);
  EXPECT_FALSE(w.Picture1->isVisible());
  EXPECT_TRUE(w.Richtxt->isHidden());
  // Esc with the page closed does nothing more.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.Picture1->isVisible());
  w.mnuInput_Click();
  EXPECT_TRUE(w.Picture1->isVisible());
  EXPECT_TRUE(w.Richtxt->isVisible());
}

TEST_F(TextPageTest, AListingKeepsItsFormFeeds) {
  mdiKadon& w = Start();
  // The form feed lines survive as characters both in RichText and in the widget.
  WriteCrLf(models + "/wall1.out", {"\x0C", "", "  K A D O N", "\x0C", "page 2"});
  w.mnuOutput_Click();
  EXPECT_EQ(w.RichText(), "\x0C\r\n\r\n  K A D O N\r\n\x0C\r\npage 2\r\n");
  EXPECT_EQ(w.Richtxt->toPlainText().count(QChar(12)), 2);
}

TEST_F(TextPageTest, TheEditorProgramChoice) {
  mdiKadon& w = Start();
  const std::string editor = home + "/myedit";
  WriteBytes(editor, "");
  Answers(editor);
  w.mnuEditorSelect_Click();
  EXPECT_EQ(w.mnuEditorSelect->text().toStdString(), "Editor Program 설정(" + editor + ")");
  // SaveConfig writes the chosen program as the first configuration record.
  SaveConfig();
  std::vector<std::string> cfg;
  ReadAllLines(home + "/kadon.cfg", cfg);
  EXPECT_EQ(cfg[0], editor);

  // A missing name, then Cancel on the warning: the name is kept.
  ClearLog();
  const std::string missing = home + "/noedit";
  // The first answer is the missing path from the file dialog, the second cancels the warning; the
  // name is stored all the same.
  Answers(missing + ",cancel");
  w.mnuEditorSelect_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, "open");
  EXPECT_EQ(log[1].text, "파일 " + missing + " 이 없습니다.\\r\\n다시 설정하십시오");
  EXPECT_EQ(log[1].style, "exclamation okcancel");
  EXPECT_EQ(ConfigRecord.EditorProgram, missing);

  // A cancelled dialog changes nothing.
  Answers("cancel");
  w.mnuEditorSelect_Click();
  EXPECT_EQ(ConfigRecord.EditorProgram, missing);
  EXPECT_EQ(w.mnuEditorSelect->text().toStdString(), "Editor Program 설정(" + missing + ")");
}

TEST_F(TextPageTest, HelpAndAbout) {
  mdiKadon& w = Start();
  ClearLog();
  // Index 0 shows an information box, and index 2 the about box holding the version text.
  w.mnuHelp_Click(0);
  w.mnuHelp_Click(2);
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "도움말은 지금 준비중입니다!");
  EXPECT_EQ(log[0].style, "information ok");
  EXPECT_EQ(log[1].kind, "about");
  EXPECT_NE(log[1].text.find("KADON Program Ver w5.73"), std::string::npos);
}
}  // namespace
}  // namespace kadon::test
