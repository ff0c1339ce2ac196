// The File menu and the commands that start the other programs.
#include <QAction>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/genSub.h"
#include "common/runlock.h"
#include "main/model/config.h"
#include "main/shell/projectfiles.h"
#include "platform/core/textfile.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

class FileMenuTest : public KdTest {
protected:
  void SetUp() override {
    KdTest::SetUp();
    m = home + "/models";
    MakeFolder(m);
    current = m + "/wall1.dat";
    WriteCrLf(current, {"WALL1", "END"});
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                    {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                     "확대   1      1", current}));
  }
  std::vector<std::string> Config() {
    std::vector<std::string> lines;
    ReadAllLines(home + "/kadon.cfg", lines);
    return lines;
  }
  // Marks the configuration file so that a rewrite shows.
  void MarkConfig() {
    std::vector<std::string> c = Config();
    c[1] = "marked";
    WriteAllLinesAtomic(home + "/kadon.cfg", c);
  }
  bool ConfigRewritten() { return Config()[1] == "M.exe"; }
  int ExitItem(const mdiKadon& w) { return w.FileItemCount() - 1; }
  std::string m, current;
};

TEST_F(FileMenuTest, NewFile) {
  mdiKadon& w = Start();
  // Not a data file: the message and the dialog again.
  ClearLog();
  Answers(m + "/x.txt,ok,cancel");
  w.mnuFileItem_Click(0);
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, "open");
  EXPECT_EQ(log[0].text, "새 파일");
  EXPECT_EQ(log[0].style, "Data Files (*.dat)|*.dat|All Files (*.*)|*.*");
  EXPECT_EQ(log[1].text, "확장자가 'dat'인 파일을 선택 하십시오");
  EXPECT_EQ(log[1].style, "ok");
  EXPECT_EQ(log[2].kind, "open");
  EXPECT_EQ(RecentFiles[1], current);

  // A missing file is created empty and becomes current.
  const std::string fresh = m + "/new.dat";
  Answers(fresh);
  w.mnuFileItem_Click(0);
  EXPECT_TRUE(FileExists(fresh));
  EXPECT_EQ(ReadBytes(fresh), "");
  EXPECT_EQ(w.FileItem(4)->text().toStdString(), "&1 " + fresh);
  EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + fresh);
  EXPECT_EQ(Config()[8], fresh);

  // An existing file: cancel, no (dialog again, then cancelled), yes.
  MarkConfig();
  ClearLog();
  Answers(current + ",cancel");
  w.mnuFileItem_Click(0);
  EXPECT_EQ(ReadBytes(current), "WALL1\r\nEND\r\n");
  EXPECT_FALSE(ConfigRewritten());
  log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].text, "파일 " + current + " 이 이미 있습니다.\\r\\n새로 만들겠습니까 ? ");
  EXPECT_EQ(log[1].style, "exclamation yesnocancel");
  ClearLog();
  Answers(current + ",no,cancel");
  w.mnuFileItem_Click(0);
  EXPECT_EQ(Log().size(), 3u);
  EXPECT_EQ(ReadBytes(current), "WALL1\r\nEND\r\n");
  Answers(current + ",yes");
  w.mnuFileItem_Click(0);
  EXPECT_EQ(ReadBytes(current), "");
  EXPECT_EQ(RecentFiles[1], current);
  EXPECT_TRUE(ConfigRewritten());
}

TEST_F(FileMenuTest, OpenFile) {
  mdiKadon& w = Start();
  // The current file: the box, shown, still on top, configuration rewritten.
  MarkConfig();
  ClearLog();
  Answers(current);
  w.mnuFileItem_Click(2);
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "열기");
  EXPECT_EQ(log[1].text, "파일이 이미 열려 있습니다.");
  EXPECT_EQ(log[1].style, "information ok");
  EXPECT_EQ(RecentFiles[1], current);
  EXPECT_TRUE(ConfigRewritten());

  // A text file: shown first, then the message; cancelled, nothing changes.
  const std::string notes = m + "/notes.txt";
  WriteCrLf(notes, {"some notes"});
  const std::string before = ReadBytes(home + "/kadon.cfg");
  ClearLog();
  Answers(notes + ",ok,cancel");
  w.mnuFileItem_Click(2);
  EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + notes);
  EXPECT_EQ(w.RichText(), "some notes\r\n");
  log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].text, "확장자가 'dat'인 파일을 선택 하십시오");
  EXPECT_EQ(RecentFiles[1], current);
  EXPECT_EQ(ReadBytes(home + "/kadon.cfg"), before);

  // A name that does not exist: FileEdit's report, then the question.
  const std::string typed = m + "/typo.dat";
  ClearLog();
  Answers(typed + ",ok,ok,cancel");
  w.mnuFileItem_Click(2);
  log = Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[1].kind, "beep");
  EXPECT_EQ(log[2].text, "파일(" + typed + ")이 없거나 파일 형식이 잘못되었습니다");
  EXPECT_EQ(log[3].text, "파일 " + typed + " 이 없습니다.\\r\\n새로 선택하십시오 ");
  EXPECT_EQ(log[3].style, "exclamation okcancel");
  EXPECT_EQ(log[4].kind, "open");  // OK: the dialog again
  EXPECT_FALSE(FileExists(typed));

  // Another existing model becomes current.
  const std::string other = m + "/other.dat";
  WriteCrLf(other, {"OTHER"});
  Answers(other);
  w.mnuFileItem_Click(2);
  EXPECT_EQ(RecentFiles[1], other);
  EXPECT_EQ(w.FileItem(5)->data().toString().toStdString(), current);
}

TEST_F(FileMenuTest, RecentItems) {
  const std::string other = m + "/other.dat", gone = m + "/gone.dat";
  WriteCrLf(other, {"OTHER"});
  WriteCrLf(gone, {"GONE"});
  ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                  {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                   "확대   1      1", current, other, gone}));
  mdiKadon& w = Start();
  // current other gone -> (k = 3) other current gone -> current other gone
  ASSERT_EQ(w.FileItem(4)->data().toString().toStdString(), current);

  MarkConfig();
  ClearLog();
  w.mnuFileItem_Click(4);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].text, "파일이 이미 열려 있습니다.");
  EXPECT_FALSE(ConfigRewritten());

  w.mnuFileItem_Click(5);
  EXPECT_EQ(RecentFiles[1], other);
  EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + other);
  EXPECT_TRUE(ConfigRewritten());

  // gone.dat deleted: cancel, then no (asked again) and yes.
  DeleteFile(gone);
  ClearLog();
  Answers("cancel");
  w.mnuFileItem_Click(6);
  EXPECT_FALSE(FileExists(gone));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].text, "파일 " + gone + " 이 없습니다.\\r\\n새로 만들겠습니까 ? ");
  ClearLog();
  Answers("no,yes");
  w.mnuFileItem_Click(6);
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_TRUE(FileExists(gone));
  EXPECT_EQ(RecentFiles[1], gone);

  // A folder in place of a recent file: nothing happens.
  DeleteFile(other);
  MakeFolder(other);
  ClearLog();
  const std::string before = ReadBytes(home + "/kadon.cfg");
  int item = -1;
  for (int i = 4; i < w.FileItemCount(); ++i) {
    if (w.FileItem(i)->data().toString().toStdString() == other) item = i;
  }
  ASSERT_GT(item, 0);
  w.mnuFileItem_Click(item);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(RecentFiles[1], gone);
  EXPECT_EQ(ReadBytes(home + "/kadon.cfg"), before);
}

// A recent model whose folder has vanished, opened anyway ("yes"): every box
// names the file or folder, and the caption and the file-name label name
// the same file, whose text the page no longer pretends to show.
TEST_F(FileMenuTest, AVanishedModelIsNamedAndCaptionAndLabelAgree) {
  const std::string folder = home + "/site 2", gone = folder + "/1차 굴착.dat";
  MakeFolder(folder);
  WriteCrLf(gone, {"GONE"});
  ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                  {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                   "확대   1      1", current, gone}));
  mdiKadon& w = Start();
  ASSERT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + current);
  DeleteFile(gone);
  std::filesystem::remove(folder);
  ClearLog();
  Answers("yes");
  w.mnuFileItem_Click(5);
  const std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].text, "파일 " + gone + " 이 없습니다.\\r\\n새로 만들겠습니까 ? ");
  EXPECT_EQ(log[1].text, "Error  2  " + gone + ": No such file or directory");
  EXPECT_EQ(log[2].text, "Error  2  " + folder + ": No such file or directory");
  EXPECT_EQ(log[3].kind, "beep");
  EXPECT_EQ(log[4].text, "파일(" + gone + ")이 없거나 파일 형식이 잘못되었습니다");
  EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + gone);
  EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + gone);
  EXPECT_FALSE(w.Picture1->isVisible());
}

TEST(RunProducts, KeptAndDeletedNames) {
  struct Case {
    const char* name;
    bool product, kept;
  } cases[] = {
      {"wall1.kd1", true, true},   {"wall1.kd3", true, true},    {"wall1.KD2", true, true},
      {"wall1.kdx2", true, false}, {"wall1.out", true, true},    {"wall1.tot", true, true},
      {"wall1.plt", true, true},   {"wall1.dbg", true, false},   {"wall1.stepsav", true, false},
      {"Wall1.out", true, false},  {"wall1.dat", false, false},  {"wall1.bak", false, false},
      {"wall1.back", false, false}, {"wall1.mea", false, false}, {"OTHER.OUT", true, false},
      {"other.fkd2", true, false}, {"kd", false, false},         {"wall1.kd", true, false},
      // A run's lock is no product of it; a set-aside earlier result is
      // the run's own (hidden, "kept").
      {".wall1.kdr-lock", false, false}, {".other.kdr-lock", false, false},
      {".wall1.out.kept", false, false}, {"wall1.kdr-lock", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRunProduct(c.name), c.product) << c.name;
    EXPECT_EQ(IsKeptRunProduct(c.name, "wall1"), c.kept) << c.name;
  }
}

TEST_F(FileMenuTest, UnusedFileDeleteKeepsTheCurrentModelsResults) {
  const char* kinds[] = {"kd1", "kd2", "kd3", "kdx2", "out", "tot", "plt", "dbg", "fout",
                         "fdbg", "fkd1", "fkd2", "fkd3", "sav", "stepsav"};
  for (const std::string base : {"my wall&1", "wall1"}) {
    SCOPED_TRACE(base);
    const std::string model = m + "/" + base + ".dat";
    WriteCrLf(model, {"END"});
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg",
                                    {"Notepad.exe", "M.exe", "", "", "", "1", "인쇄   0      0",
                                     "확대   1      1", model}));
    for (const char* k : kinds) {
      WriteBytes(m + "/" + base + "." + k, "x");
      WriteBytes(m + "/other." + k, "x");
    }
    WriteBytes(m + "/OTHER.OUT", "x");
    for (const char* k : {"bak", "back", "mea"}) WriteBytes(m + "/" + base + "." + k, "x");
    WriteBytes(m + "/other.dat", "x");
    WriteBytes(m + "/notes.txt", "x");
    MakeFolder(m + "/sub.out");
    mdiKadon& w = Start();
    MarkConfig();
    w.mnuFileItem_Click(w.FileItemCount() - 3);  // "UnUsed File Delete"
    ASSERT_EQ(w.FileItem(w.FileItemCount() - 3)->text().toStdString(), "UnUsed File Delete");
    for (const char* k : kinds) {
      const std::string kind = k;
      const bool kept = kind == "kd1" || kind == "kd2" || kind == "kd3" || kind == "out" ||
                        kind == "tot" || kind == "plt";
      EXPECT_EQ(FileExists(m + "/" + base + "." + kind), kept) << kind;
      EXPECT_FALSE(FileExists(m + "/other." + kind)) << kind;
    }
    EXPECT_FALSE(FileExists(m + "/OTHER.OUT"));
    for (const char* k : {"bak", "back", "mea", "dat"}) EXPECT_TRUE(FileExists(m + "/" + base + "." + k));
    EXPECT_TRUE(FileExists(m + "/other.dat"));
    EXPECT_TRUE(FileExists(m + "/notes.txt"));
    EXPECT_TRUE(IsFolder(m + "/sub.out"));
    EXPECT_FALSE(FileExists(home + "/unused.bat"));
    EXPECT_TRUE(ConfigRewritten());
    window.reset();
  }
}

// The clean-up never touches a run going on (stood in by its held lock):
// the lock stays, no file of that model goes, whether it is the current
// model or another, and one box names the models passed over. The files of
// the models that do not run go as before.
TEST_F(FileMenuTest, UnusedFileDeletePassesOverTheModelsThatRun) {
  struct Case {
    const char* what;
    std::vector<std::string> running;  // models whose run lock is held
  };
  const Case cases[] = {
      {"no run", {}},
      {"a run of another model", {"other 2"}},
      {"a run of the current model", {"wall1"}},
      {"runs of both", {"wall1", "other 2"}},
  };
  const char* kinds[] = {"kd1", "kdx2", "out", "dbg", "fout", "fdbg", "sav", "stepsav"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string model : {"wall1", "other 2", "third"}) {
      for (const char* k : kinds) WriteBytes(m + "/" + model + "." + k, "x");
      WriteBytes(m + "/." + model + ".out.kept", "earlier");
    }
    std::vector<std::unique_ptr<FileLock>> locks;
    for (const std::string& model : c.running) {
      locks.push_back(std::make_unique<FileLock>());
      ASSERT_EQ(TakeRunLock(m + "/" + model + ".dat", *locks.back()), FileLock::Outcome::Held);
    }
    mdiKadon& w = Start();
    ClearLog();
    w.mnuFileItem_Click(w.FileItemCount() - 3);  // "UnUsed File Delete"
    for (const std::string model : {"wall1", "other 2", "third"}) {
      const bool running = std::find(c.running.begin(), c.running.end(), model) != c.running.end();
      for (const char* k : kinds) {
        const std::string kind = k;
        const bool kept = running || (model == "wall1" && (kind == "kd1" || kind == "out"));
        EXPECT_EQ(FileExists(m + "/" + model + "." + kind), kept) << model << "." << kind;
      }
      EXPECT_TRUE(FileExists(m + "/." + model + ".out.kept")) << model;
      EXPECT_EQ(FileExists(RunLockPath(m + "/" + model + ".dat")), running) << model;
      EXPECT_EQ(RunIsGoingOn(m + "/" + model + ".dat"), running) << model;
    }
    const std::vector<LoggedBox> log = Log();
    if (c.running.empty()) {
      EXPECT_TRUE(log.empty());
    } else {
      ASSERT_EQ(log.size(), 1u);
      std::vector<std::string> sorted = c.running;
      std::sort(sorted.begin(), sorted.end());
      std::string want = PassedOverRunsText(sorted);
      for (size_t p = want.find("\r\n"); p != std::string::npos; p = want.find("\r\n", p + 4)) {
        want.replace(p, 2, "\\r\\n");
      }
      EXPECT_EQ(log[0].text, want);
      for (const std::string& model : c.running) {
        EXPECT_NE(log[0].text.find("\\r\\n" + model + "\\r\\n"), std::string::npos) << model;
      }
    }
    locks.clear();
    window.reset();
  }
}

// The stub programs note their argument count and working folder.
class LaunchTest : public FileMenuTest {
protected:
  void SetUp() override {
    FileMenuTest::SetUp();
    for (const char* p : {"kdr", "kdv", "kdp", "kdd"}) Stub(p);
  }
  void Stub(const std::string& name) {
    const std::string path = home + "/" + name;
    WriteBytes(path, "#!/bin/sh\necho \"$# $(pwd)\" > \"$(dirname \"$0\")/" + name + ".started\"\n");
    chmod(path.c_str(), 0755);
  }
  // The stub's note, waited for (it runs detached).
  std::string Started(const std::string& name) {
    const std::string note = home + "/" + name + ".started";
    for (int i = 0; i < 800; ++i) {  // up to 20 s on a busy machine
      std::string text = ReadBytes(note);
      if (!text.empty() && text.back() == '\n') {
        DeleteFile(note);
        return text;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return "";
  }
};

TEST_F(LaunchTest, EachCommandStartsItsProgram) {
  struct Case {
    void (mdiKadon::*command)();
    const char* program;
    const char* runMode;  // line 6 afterwards
    bool inModelFolder;
    bool enablesResults, enablesDesignOutput;
  } cases[] = {
      {&mdiKadon::mnuCalKadon_Click, "kdr", "1", true, true, false},
      {&mdiKadon::mnuEXBack_Click, "kdr", "2", true, false, false},
      {&mdiKadon::mnuEXGA_Click, "kdr", "3", true, false, false},
      {&mdiKadon::mnuCalDesign_Click, "kdd", "3", true, true, true},
      {&mdiKadon::mnuGraphicShow_Click, "kdv", "3", false, false, false},
      {&mdiKadon::mnuGraphicPrint_Click, "kdp", "3", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    mdiKadon& w = Start();
    ConfigRecord.RunMode = "3";  // as left by the last back analysis
    QAction* results[] = {w.mnuGraphicShow, w.mnuGraphicPrint, w.mnuOutput, w.mnuTotal};
    for (QAction* a : results) a->setEnabled(false);
    w.mnuCalDesign->setEnabled(false);
    (w.*c.command)();
    EXPECT_EQ(Config()[5], c.runMode);
    EXPECT_EQ(Started(c.program), "0 " + (c.inModelFolder ? m : home) + "\n");
    EXPECT_EQ(CurrentFolder(), m);
    for (QAction* a : results) EXPECT_EQ(a->isEnabled(), c.enablesResults);
    EXPECT_EQ(w.mnuCalDesign->isEnabled(), c.enablesResults && !c.enablesDesignOutput);
    EXPECT_EQ(w.mnuDesignOutput->menuAction()->isEnabled(), c.enablesDesignOutput);
    window.reset();
  }
}

// kd that could not read its configuration file at the start never writes
// it: a run, a view or a print would then start on the model the old file
// names. Each command is refused with a box that says why, and no program
// starts.
TEST_F(LaunchTest, NoProgramStartsWhenKdCouldNotWriteItsConfiguration) {
  const struct {
    void (mdiKadon::*command)();
    const char* program;
  } cases[] = {
      {&mdiKadon::mnuCalKadon_Click, "kdr"},    {&mdiKadon::mnuEXBack_Click, "kdr"},
      {&mdiKadon::mnuEXGA_Click, "kdr"},        {&mdiKadon::mnuCalDesign_Click, "kdd"},
      {&mdiKadon::mnuGraphicShow_Click, "kdv"}, {&mdiKadon::mnuGraphicPrint_Click, "kdp"},
  };
  mdiKadon& w = Start();
  const std::vector<std::string> before = Config();
  HoldConfigWrites();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    w.mnuGraphicShow->setEnabled(false);
    ClearLog();
    (w.*c.command)();
    const std::vector<LoggedBox> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find(home + "/kadon.cfg"), std::string::npos) << log[0].text;
    EXPECT_NE(log[0].text.find(std::string(c.program) + "은(는)"), std::string::npos) << log[0].text;
    EXPECT_NE(log[0].text.find(RecentFiles[1]), std::string::npos) << log[0].text;
    EXPECT_FALSE(w.mnuGraphicShow->isEnabled());
  }
  HoldConfigWrites(false);
  EXPECT_EQ(Config(), before);
  // A started stub writes its note at once.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (const char* p : {"kdr", "kdv", "kdp", "kdd"}) EXPECT_FALSE(FileExists(home + "/" + p + ".started")) << p;
}

// A run of the current model going on (it holds the model's run lock): the
// three run commands say so in a box and start nothing; kadon.cfg and the
// result menus stay as they were. Once that run has ended, the command
// starts the runner.
TEST_F(LaunchTest, ARunOfTheModelGoingOnIsToldAndNoSecondStarts) {
  void (mdiKadon::*commands[])() = {&mdiKadon::mnuCalKadon_Click, &mdiKadon::mnuEXBack_Click,
                                    &mdiKadon::mnuEXGA_Click};
  auto lock = std::make_unique<FileLock>();
  ASSERT_EQ(TakeRunLock(current, *lock), FileLock::Outcome::Held);
  for (auto command : commands) {
    mdiKadon& w = Start();
    ConfigRecord.RunMode = "3";
    const std::vector<std::string> cfg = Config();
    w.mnuGraphicShow->setEnabled(false);
    ClearLog();
    (w.*command)();
    const std::vector<LoggedBox> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, current + "\\r\\n이 모델의 해석이 진행 중입니다. 그 해석이 끝난 뒤에 다시 실행하십시오."
                                     "\\r\\n(A run of this model is going on; run it again when it has ended.)");
    EXPECT_EQ(Config(), cfg);
    EXPECT_FALSE(w.mnuGraphicShow->isEnabled());
    window.reset();
  }
  EXPECT_FALSE(std::filesystem::exists(home + "/kdr.started"));
  lock.reset();
  mdiKadon& w = Start();
  w.mnuCalKadon_Click();
  EXPECT_EQ(Started("kdr"), "0 " + m + "\n");
  EXPECT_TRUE(w.mnuGraphicShow->isEnabled());
}

TEST_F(LaunchTest, AMissingProgramIsReportedAndTheMenusStillOpen) {
  DeleteFile(home + "/kdd");
  mdiKadon& w = Start();
  ClearLog();
  w.mnuCalDesign_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 1u);
  const std::string head = "Shell Program 실행에러\\r\\n" + home + "/kdd Err = ";
  EXPECT_EQ(log[0].text.substr(0, head.size()), head);
  EXPECT_TRUE(w.mnuDesignOutput->menuAction()->isEnabled());
}

TEST_F(FileMenuTest, ExitRewritesTheConfigurationAndEnds) {
  // The script makes another model current (which rewrites nothing), then
  // exits: the rewrite on exit names it first. Item 9 is the exit item of
  // two recent files.
  const std::string other = m + "/other.dat";
  WriteBytes(dir / "exit.script",
             "model " + other + "\ncall mdiKadon mnuFileItem_Click 9\nshow mdiKadon\n");
  const std::string command = std::string(KADON_BIN_DIR) + "/kdcheck gui " +
                              (dir / "exit.script") + " > " + (dir / "out.txt") + " 2> " +
                              (dir / "err.txt");
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(dir / "err.txt");
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "");
  std::vector<std::string> cfg = Config();
  ASSERT_EQ(cfg.size(), 10u);
  EXPECT_EQ(cfg[8], other);
  EXPECT_EQ(cfg[9], current);
}

}  // namespace
}  // namespace kadon::test
