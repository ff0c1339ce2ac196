/*
 * Tests the UI service in unattended mode, where no person is asked. Each box or dialog writes one
 * tab-separated line to the message log: program name, kind, style, text and answer. Answers come
 * from KADON_ANSWERS, a comma list used in order across every kind of dialog. Once the list runs
 * out, each dialog takes its default answer. The fixture sets the variables, and the tests reset
 * the service after each change of them.
 */
#include "platform/core/ui.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/files.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ScratchDir;

// The scratch folder lives as long as the test, so the log it names stays writable through it.
class UnattendedUi : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("KADON_UNATTENDED", "1", 1);
    setenv("KADON_MSGLOG", (dir_ / "msg.log").c_str(), 1);
    SetProgramName("kdtest");
  }
  // KADON_UNATTENDED is left set, so every later test in this fixture also runs unattended.
  void TearDown() override {
    unsetenv("KADON_ANSWERS");
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  void Answers(const char* answers) {
    setenv("KADON_ANSWERS", answers, 1);
    ResetUiServiceForTesting();
  }
  std::string Log() { return ReadBytes(dir_ / "msg.log"); }
  ScratchDir dir_;
};

TEST_F(UnattendedUi, LogsOneEscapedLinePerBoxWithItsAnswer) {
  Answers("");
  // CR, LF, tab and backslash are written as \r, \n, \t and \\, so each box stays one log line of
  // five fields. A beep logs its style, text and answer fields empty.
  MsgAnswer a = Ui().MessageBox("첫 줄\r\n둘\tc:\\x", MsgStyle{MsgButtons::Ok, MsgIcon::Exclamation});
  EXPECT_EQ(a, MsgAnswer::Ok);
  // With no answers, the 1 in MsgStyle picks the default by position: for YesNoCancel it gives
  // "no", as the log shows.
  Ui().MessageBox("Save?", MsgStyle{MsgButtons::YesNoCancel, MsgIcon::Question, 1});
  Ui().Beep();
  EXPECT_EQ(Log(),
            "kdtest\tmsgbox\texclamation ok\t첫 줄\\r\\n둘\\tc:\\\\x\tok\n"
            "kdtest\tmsgbox\tquestion yesnocancel\tSave?\tno\n"
            "kdtest\tbeep\t\t\t\n");
}

TEST_F(UnattendedUi, AnswersAreUsedInOrderThenDefaultsApply) {
  // Answers are not matched to kinds: "no" goes to the box, "model.dat" to the open dialog,
  // "typed" to the input box and "cancel" to the printer dialog.
  Answers("no,model.dat,typed,cancel");
  MsgStyle yesNo{MsgButtons::YesNo, MsgIcon::Question, 0};
  EXPECT_EQ(Ui().MessageBox("q1", yesNo), MsgAnswer::No);
  EXPECT_EQ(Ui().OpenFileDialog({"Open", "Data (*.dat)|*.dat", "", ""}),
            std::optional<std::string>("model.dat"));
  EXPECT_EQ(Ui().InputBox("name?", "", "dflt"), std::optional<std::string>("typed"));
  EXPECT_FALSE(Ui().PrinterDialog("Print"));
  // The list has run out: defaults.
  EXPECT_EQ(Ui().MessageBox("q2", yesNo), MsgAnswer::Yes);
  EXPECT_EQ(Ui().InputBox("name?", "", "dflt"), std::optional<std::string>("dflt"));
  // Once the list is used up, a file dialog gives nullopt and logs cancel. The save line has an
  // empty filter field, the input box returns its default and the printer dialog gives true.
  EXPECT_EQ(Ui().SaveFileDialog({"Save", "", "", ""}), std::nullopt);
  EXPECT_TRUE(Ui().PrinterDialog("Print"));
  EXPECT_EQ(Log(),
            "kdtest\tmsgbox\tquestion yesno\tq1\tno\n"
            "kdtest\topen\tData (*.dat)|*.dat\tOpen\tmodel.dat\n"
            "kdtest\tinput\tokcancel\tname?\ttyped\n"
            "kdtest\tprinter\tokcancel\tPrint\tcancel\n"
            "kdtest\tmsgbox\tquestion yesno\tq2\tyes\n"
            "kdtest\tinput\tokcancel\tname?\tdflt\n"
            "kdtest\tsave\t\tSave\tcancel\n"
            "kdtest\tprinter\tokcancel\tPrint\tok\n");
}

TEST_F(UnattendedUi, ThePrinterChoiceHandsBackTheChosenPrinter) {
  // For ChoosePrinter, a word other than ok, cancel or no is taken as a printer name. "ok" keeps
  // the current printer "Old", while "cancel" and "no" both give nullopt and log as cancel.
  Answers("Laser 2,ok,cancel,no");
  EXPECT_EQ(Ui().ChoosePrinter("P", "Old"), std::optional<std::string>("Laser 2"));
  EXPECT_EQ(Ui().ChoosePrinter("P", "Old"), std::optional<std::string>("Old"));
  EXPECT_EQ(Ui().ChoosePrinter("P", "Old"), std::nullopt);
  EXPECT_EQ(Ui().ChoosePrinter("P", "Old"), std::nullopt);
  // The list has run out: OK on the printer already chosen.
  EXPECT_EQ(Ui().ChoosePrinter("P", "Old"), std::optional<std::string>("Old"));
  EXPECT_EQ(Log(),
            "kdtest\tprinter\tokcancel\tP\tLaser 2\n"
            "kdtest\tprinter\tokcancel\tP\tok\n"
            "kdtest\tprinter\tokcancel\tP\tcancel\n"
            "kdtest\tprinter\tokcancel\tP\tcancel\n"
            "kdtest\tprinter\tokcancel\tP\tok\n");
}

// Where a box's line and a status line go, by what KADON_MSGLOG names: the
// log when it can be written, else standard error, so that no box is
// answered unseen. A status line is on standard error in every case, and
// in the log as well when the log takes it.
TEST_F(UnattendedUi, EveryLineIsSeenWhereverTheMessageLogPoints) {
  ASSERT_TRUE(MakeFolder(dir_ / "a folder"));
  const struct Case {
    const char* what;
    std::string log;  // KADON_MSGLOG; empty: unset
    bool written;     // the log takes the lines
  } cases[] = {
      {"a log that can be written", dir_ / "메시지 log.txt", true},
      {"no log", "", false},
      {"a log in a folder that does not exist", dir_ / "no such folder/msg.log", false},
      {"a log that names a folder", dir_ / "a folder", false},
      // It opens, but no line can be written to it: the fault shows only
      // when the buffered line is written out as the log is closed.
      {"a log that opens but cannot be written", "/dev/full", false},
  };
  // MsgStyle{} logs only the button word "ok" as its style, with no icon word.
  const std::string box = "kdtest\tmsgbox\tok\t저장할 수 없습니다\tok\n";
  const std::string status = "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.log.empty()) {
      unsetenv("KADON_MSGLOG");
    } else {
      setenv("KADON_MSGLOG", c.log.c_str(), 1);
    }
    // The service is reset after each change of KADON_MSGLOG, before the box is shown.
    ResetUiServiceForTesting();
    ::testing::internal::CaptureStderr();
    Ui().MessageBox("저장할 수 없습니다", MsgStyle{});
    ReportStatusLine("RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE");
    const std::string onStandardError = ::testing::internal::GetCapturedStderr();
    // When the log does not take the lines, the box line goes to standard error ahead of the
    // status line; the status line is there in every case.
    EXPECT_EQ(onStandardError, (c.written ? "" : box) + status);
    if (c.written) {
      EXPECT_EQ(ReadBytes(c.log), box + status);
    }
  }
}

// Unattended, the box is answered from the answer list and the installed service is never called.
// Refusing fails the test if it is asked, and MsgStyle{} with no answers gives Ok.
TEST_F(UnattendedUi, AnInstalledServiceIsBypassedWhenUnattended) {
  struct Refusing : UiService {
    MsgAnswer MessageBox(const std::string&, MsgStyle, const std::string&) override {
      ADD_FAILURE() << "asked a person";
      return MsgAnswer::Cancel;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override { return std::nullopt; }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return {}; }
    bool PrinterDialog(const std::string&) override { return false; }
    void About(const std::string&, const std::string&) override {}
    void Beep() override {}
    void SetWaitCursor(bool) override {}
  };
  Answers("");
  InstallUiService(std::make_unique<Refusing>());
  EXPECT_EQ(Ui().MessageBox("x", MsgStyle{}), MsgAnswer::Ok);
  InstallUiService(nullptr);
}

}  // namespace
}  // namespace kadon
