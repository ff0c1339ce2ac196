// kd's start-up: the first run, the recent files restored from kadon.cfg,
// AddRecentFile and the window's frame, menus and unload.
#include <QAction>
#include <QScreen>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "main/model/config.h"
#include "main/model/datfile.h"
#include "main/shell/kdstart.h"
#include "platform/core/gccwarnings.h"
#include "platform/core/textfile.h"
#include "platform/core/files.h"
#include "tests/main/shell/kdtest.h"

namespace kadon::test {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  ReadAllLines(path, lines);
  return lines;
}

std::vector<std::string> FileMenu(const mdiKadon& w) {
  std::vector<std::string> captions;
  for (int i = 0; i < w.FileItemCount(); ++i) {
    QAction* a = w.FileItem(i);
    EXPECT_EQ(a->objectName().toStdString(), "mnuFileItem_" + std::to_string(i));
    captions.push_back(a->text().toStdString());
  }
  return captions;
}

// The menu a list of recent files must give, written out by hand.
std::vector<std::string> MenuOf(const std::vector<std::string>& recent) {
  std::vector<std::string> m{"새 파일", "-", "열기", "-"};
  for (size_t i = 0; i < recent.size(); ++i) m.push_back("&" + std::to_string(i + 1) + " " + recent[i]);
  m.insert(m.end(), {"-", "UnUsed File Delete", "-", "종료"});
  return m;
}

class StartTest : public KdTest {
protected:
  // kadon.cfg with the eight fixed lines and the given recent-file lines.
  void WriteConfig(const std::vector<std::string>& recent, size_t fixedLines = 8) {
    std::vector<std::string> lines{"Notepad.exe", "M.exe", "r3", "r4", "r5", "1",
                                   "인쇄   0     0", "확대   1     1"};
    lines.resize(fixedLines);
    lines.insert(lines.end(), recent.begin(), recent.end());
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg", lines));
  }
  std::string Model(const std::string& name, bool create = true) {
    std::string folder = home + "/models";
    MakeFolder(folder);
    std::string path = folder + "/" + name;
    if (create) WriteBytes(path, "");
    return path;
  }
};

TEST_F(StartTest, FirstRunWritesTheDefaultFilesAndShowsTheDefaultModel) {
  mdiKadon& w = Start();
  const std::string model = home + "/data/ss1.DAT";
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 1u);  // the library warning only
  EXPECT_NE(log[0].text.find("kadon.mtl"), std::string::npos);
  EXPECT_TRUE(FileExists(home + "/kadon.mtl"));

  std::vector<std::string> cfg = Lines(home + "/kadon.cfg");
  ASSERT_EQ(cfg.size(), 9u);
  EXPECT_EQ(cfg[0], "Notepad.exe");
  EXPECT_EQ(cfg[1], "M.exe");
  EXPECT_EQ(cfg[5], "1");
  EXPECT_EQ(cfg[6], "인쇄   0      0");
  EXPECT_EQ(cfg[7], "확대   1      1");
  EXPECT_EQ(cfg[8], model);
  EXPECT_EQ(ReadBytes(model), "");
  EXPECT_TRUE(FileExists(model));

  EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + model);
  EXPECT_TRUE(w.Picture1->isVisible());
  EXPECT_TRUE(w.Richtxt->toPlainText().isEmpty());
  EXPECT_EQ(w.lblFileName->text().toStdString(), "* 파일명: " + model);
  EXPECT_EQ(FileMenu(w), MenuOf({model}));
  EXPECT_EQ(CurrentFolder(), home + "/data");
}

TEST_F(StartTest, FiveRecentFilesComeBackInTheirOrderOfUse) {
  std::vector<std::string> p;
  for (const char* n : {"Wall1.DAT", "b.dat", "C.Dat", "d.dat", "e.DAT"}) p.push_back(Model(n));
  WriteConfig(p);
  mdiKadon& w = Start();
  std::vector<std::string> expected{p[0], p[2], p[1], p[3], p[4]};  // a c b d e
  EXPECT_EQ(FileMenu(w), MenuOf(expected));
  std::vector<std::string> cfg = Lines(home + "/kadon.cfg");
  ASSERT_EQ(cfg.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(cfg.begin() + 8, cfg.end()), expected);
  EXPECT_EQ(cfg[2], "r3");  // reserved lines kept
  EXPECT_EQ(CurrentFolder(), home + "/models");
  EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + p[0]);
}

// A kadon.cfg that is there but fails to read at kd's start (a flaky
// network share) is not the user's file: one box names it and the reason,
// and kd writes nothing over it while it runs (not at its start, not when
// it starts a program, not when it ends).
TEST_F(StartTest, AConfigurationFileThatCannotBeReadIsNeverRewritten) {
  std::vector<std::string> p;
  for (const char* n : {"Wall1.DAT", "b.dat"}) p.push_back(Model(n));
  WriteConfig(p);
  const std::string cfg = home + "/kadon.cfg";
  const std::string before = ReadBytes(cfg);
  FailReadsForTesting(cfg, 20);
  Start();
  FailReadsForTesting("", 0);
  // The member library's first-run warning aside, one box: the file's.
  auto configBoxes = [this] {
    std::vector<std::string> texts;
    for (const LoggedBox& b : Log()) {
      if (b.text.find("kadon.mtl") == std::string::npos) texts.push_back(b.text);
    }
    return texts;
  };
  EXPECT_EQ(configBoxes(), std::vector<std::string>{"CFG파일 에러\\r\\n" + cfg + " (Input/output error)"});
  EXPECT_EQ(ReadBytes(cfg), before);
  EXPECT_FALSE(SaveConfig());
  window.reset();
  EXPECT_EQ(ReadBytes(cfg), before);
  EXPECT_EQ(configBoxes().size(), 1u);
}

TEST_F(StartTest, OneToFourRecentFilesKeepTheirOrder) {
  for (size_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    std::vector<std::string> p;
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    for (size_t i = 0; i < n; ++i) p.push_back(Model("m" + std::to_string(i) + ".dat"));
    KADON_GCC12_RESTRICT_ON
    WriteConfig(p);
    mdiKadon& w = Start();
    EXPECT_EQ(FileMenu(w), MenuOf(p));
    window.reset();
  }
}

// Recent-file lines naming missing files: the list keeps every existing
// file once, without gaps, and the current file is one of them.
TEST_F(StartTest, MissingRecentFilesLeaveNoGaps) {
  struct Case {
    std::vector<int> present;  // which of a..e exist (1) or not (0)
    int lines;
    std::vector<int> expected;  // indexes into a..e, or -1 for the default model
  } cases[] = {
      {{1, 0, 1}, 3, {0, 2}},
      {{0, 1}, 2, {1}},
      {{0, 0, 0}, 3, {-1}},
      // Four kept (k = 4): slots 1 and 3 exchanged, a c d e -> d c a e; the
      // calls on d, c and a then give a c d e.
      {{1, 0, 1, 1, 1}, 5, {0, 2, 3, 4}},
      {{0, 1, 1, 1, 1}, 5, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names, lines;
    for (int i = 0; i < c.lines; ++i) {
      std::string name = std::string(1, static_cast<char>('a' + i)) + ".dat";
      std::string path = Model(name, c.present[static_cast<size_t>(i)] == 1);
      if (c.present[static_cast<size_t>(i)] == 0) DeleteFile(path);
      names.push_back(path);
      lines.push_back(path);
    }
    WriteConfig(lines);
    mdiKadon& w = Start();
    std::vector<std::string> expected;
    for (int e : c.expected) expected.push_back(e < 0 ? home + "/data/ss1.DAT" : names[static_cast<size_t>(e)]);
    EXPECT_EQ(FileMenu(w), MenuOf(expected));
    EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + expected[0]);
    EXPECT_TRUE(FileExists(expected[0]));
    window.reset();
  }
}

TEST_F(StartTest, ShortConfigurationFiles) {
  // Eight lines: no recent file, the default model becomes current.
  WriteConfig({});
  mdiKadon& w = Start();
  EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + home + "/data/ss1.DAT");
  EXPECT_EQ(Lines(home + "/kadon.cfg")[2], "r3");
  window.reset();
  // Fewer than eight lines: the lines there are kept (the user's editor,
  // reserved lines and offsets), the missing ones take the default, and
  // one box names the file and says so.
  struct Case {
    size_t lines;
    const char* box;
  };
  const Case cases[] = {
      {7, "설정 파일에 7줄만 있어 8-8번째 줄을 기본값으로 채웠습니다."},
      {3, "설정 파일에 3줄만 있어 4-8번째 줄을 기본값으로 채웠습니다."},
      {0, "설정 파일에 0줄만 있어 1-8번째 줄을 기본값으로 채웠습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::vector<std::string> lines{"vim", "M.exe", "r3", "r4", "r5", "1", "인쇄   5     -3"};
    lines.resize(c.lines);
    ASSERT_TRUE(WriteAllLinesAtomic(home + "/kadon.cfg", lines));
    const size_t before = Log().size();
    mdiKadon& w = Start();
    EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + home + "/data/ss1.DAT");
    std::vector<std::string> cfg = Lines(home + "/kadon.cfg");
    ASSERT_EQ(cfg.size(), 9u);
    const std::vector<std::string> defaults{"Notepad.exe", "M.exe", "", "", "", "1",
                                            "인쇄   0      0", "확대   1      1"};
    for (size_t i = 0; i < 8; ++i) {
      if (i == 5) continue;  // the run mode, set by every start
      EXPECT_EQ(cfg[i], i < c.lines ? lines[i] : defaults[i]) << "line " << i + 1;
    }
    EXPECT_EQ(cfg[8], home + "/data/ss1.DAT");
    std::vector<LoggedBox> log = Log();
    std::vector<std::string> texts;
    for (size_t i = before; i < log.size(); ++i) {
      if (log[i].text.find("kadon.mtl") == std::string::npos) texts.push_back(log[i].text);
    }
    EXPECT_EQ(texts, std::vector<std::string>{home + "/kadon.cfg\\r\\n" + c.box});
    window.reset();
  }
}

// A pipe in place of the member library, the configuration file or the
// current model would block an ordinary open for ever: kd starts within
// seconds and names the file in its box. The configuration file is then
// not replaced, and the model page refuses to save over the model.
TEST_F(StartTest, APipeInPlaceOfAFileIsRefusedAtOnce) {
  struct Case {
    const char* what;
    std::string (*file)(const std::string& home);
    std::string (*box)(const std::string& path);
  };
  const Case cases[] = {
      {"member library", [](const std::string& h) { return h + "/kadon.mtl"; },
       [](const std::string& p) { return p + " 파일을 읽을 수 없습니다 (Invalid argument)"; }},
      {"configuration file", [](const std::string& h) { return h + "/kadon.cfg"; },
       [](const std::string& p) { return "CFG파일 에러\\r\\n" + p + " (Invalid argument)"; }},
      {"model", [](const std::string& h) { return h + "/models/pipe.dat"; },
       [](const std::string& p) { return "파일(" + p + ")이 없거나 파일 형식이 잘못되었습니다"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(home + "/kadon.mtl");
    const std::string model = Model("wall.dat");
    WriteConfig({model});
    const std::string path = c.file(home);
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    if (std::string(c.what) == "model") WriteConfig({path, model});
    ClearLog();
    const auto start = std::chrono::steady_clock::now();
    Start();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    std::vector<std::string> texts;
    for (const LoggedBox& b : Log()) texts.push_back(b.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.box(path)), texts.end())
        << testing::PrintToString(texts);
    struct stat st{};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (std::string(c.what) == "model") {
      EXPECT_EQ(UnreadModelFile(), path);
      EXPECT_FALSE(DSaveToDat(path));
    }
    window.reset();
    std::filesystem::remove(path);
  }
}

TEST_F(StartTest, AddRecentFileReordersTheListAndMovesTheFolder) {
  std::vector<std::string> p;
  for (const char* n : {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"}) p.push_back(Model(n));
  const std::string f = Model("f.dat");
  const std::string upper = Model("A.dat");
  struct Case {
    std::string path;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {p[0], p[1], p[2], p[3], p[4]}},
      {f, {f, p[0], p[1], p[2], p[3]}},            // a sixth drops slot 5
      {p[2], {p[2], p[0], p[1], p[3], p[4]}},      // moves up, no duplicate
      {upper, {upper, p[0], p[1], p[2], p[3]}},    // other case: another file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteConfig({p[0], p[1], p[2], p[3], p[4]});
    SetCurrentFolder("/");
    mdiKadon& w = Start();
    ASSERT_EQ(FileMenu(w), MenuOf({p[0], p[2], p[1], p[3], p[4]}));
    w.AddRecentFile(QString::fromStdString(p[1]));  // back to a b c d e
    w.AddRecentFile(QString::fromStdString(p[0]));
    SetCurrentFolder("/");
    w.AddRecentFile(QString::fromStdString(c.path));
    EXPECT_EQ(FileMenu(w), MenuOf(c.expected));
    EXPECT_EQ(w.FileItemCount(), 8 + static_cast<int>(c.expected.size()));
    EXPECT_EQ(w.windowTitle().toStdString(), "KADON - " + c.expected[0]);
    EXPECT_EQ(CurrentFolder(), c.path.empty() ? std::string("/") : home + "/models");
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(w.FileItem(4 + static_cast<int>(i))->data().toString().toStdString(),
                c.expected[i]);
    }
    window.reset();
  }
}

TEST_F(StartTest, AddRecentFileCreatesAMissingFileAndReportsWhatFails) {
  mdiKadon& w = Start();
  const std::string fresh = home + "/new.dat";
  w.AddRecentFile(QString::fromStdString(fresh));
  EXPECT_TRUE(FileExists(fresh));
  EXPECT_EQ(CurrentFolder(), home);

  ClearLog();
  const std::string lost = home + "/nowhere/x.dat";
  w.AddRecentFile(QString::fromStdString(lost));
  std::vector<LoggedBox> log = Log();
  // Each box names what it could not create or enter.
  const std::string reason = ": " + std::string(std::strerror(ENOENT));
  ASSERT_EQ(log.size(), 2u);  // creating the file, changing the folder
  EXPECT_EQ(log[0].text, "Error  2  " + lost + reason);
  EXPECT_EQ(log[1].text, "Error  2  " + home + "/nowhere" + reason);
  EXPECT_EQ(FileMenu(w), MenuOf({lost, fresh, home + "/data/ss1.DAT"}));
  EXPECT_EQ(CurrentFolder(), home);
}

TEST_F(StartTest, AnAmpersandInAPathShowsOnce) {
  mdiKadon& w = Start();
  const std::string path = home + "/R&D.dat";
  w.AddRecentFile(QString::fromStdString(path));
  EXPECT_EQ(w.FileItem(4)->text().toStdString(), "&1 " + home + "/R&&D.dat");
  EXPECT_EQ(w.FileItem(4)->data().toString().toStdString(), path);
}

TEST_F(StartTest, AnotherCurrentFileClosesThePages) {
  mdiKadon& w = Start();
  int dropped = 0;
  w.OnCurrentFileChange([&] { ++dropped; });
  w.frmeModel->show();
  w.frmeStep->show();
  w.AddRecentFile(QString::fromStdString(RecentFiles[1]));
  EXPECT_TRUE(w.frmeModel->isVisible());
  EXPECT_TRUE(w.frmeStep->isVisible());
  EXPECT_EQ(dropped, 0);
  w.AddRecentFile(QString::fromStdString(home + "/other.dat"));
  EXPECT_FALSE(w.frmeModel->isVisible());
  EXPECT_FALSE(w.frmeStep->isVisible());
  EXPECT_EQ(dropped, 1);
}

TEST(FolderRule, SeparatorsOfBothKinds) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\x.dat", "C:\\"},       {"/x.dat", "/"},         {"x.dat", ""},
      {"/w/m/x.dat", "/w/m"},      {"C:\\w\\x.dat", "C:\\w"}, {"/w\\x.dat", "/w"},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderToMakeCurrent(c.path), c.folder) << c.path;
}

TEST_F(StartTest, TheWindowItsMenusAndItsBackground) {
  mdiKadon& w = Start();
  EXPECT_EQ(w.size(), QSize(800, 600));
  EXPECT_EQ(w.pos(), QPoint((1280 - 800) / 2, (1024 - 600) / 2));
  struct MenuItem {
    const char* name;
    const char* caption;
  } items[] = {
      {"mnuFile", "파일"}, {"mnuKadon", "정해석"}, {"mnuModel", "Model 데이터 수정"},
      {"mnuStep", "Step 데이터 수정"}, {"mnuMtl", "MTL 파일 수정"}, {"mnuEditor", "Editor 수정"},
      {"mnuCalKadon", "정해석 실행"}, {"mnuBackKadon", "역해석"}, {"mnuMea", "계측 데이터 수정"},
      {"mnuBack", "역해석 데이터 수정"}, {"mnuEXBack", "수학적 해석"}, {"mnuEXGA", "유전적 해석"},
      {"mnuDesign", "부재설계"}, {"mnuEditDesign", "Design 데이터 수정"},
      {"mnuCalDesign", "Design 실행"}, {"mnuShowPrint", "보기및인쇄"},
      {"mnuGraphicShow", "그래픽파일 보기"}, {"mnuGraphicPrint", "그래픽파일 인쇄"},
      {"mnuInput", "Kadon Input File"}, {"mnuOutput", "          Output File"},
      {"mnuTotal", "          Total File"}, {"mnuDesignOutput", "Design Output File"},
      {"mnuDesignOutputText", "Text 형식"}, {"mnuDesignOutputWord", "Ms Word 형식"},
      {"mnuOption", "옵션"}, {"mnuPrintMode", "인쇄모드설정"}, {"mnuPrinterSelect", "Printer 설정"},
      {"mnuEditorSelect", "Editor Program 설정"}, {"mnuHelpMe", "도움말"},
      {"mnuHelp_0", "Kadon 도움말 항목"}, {"mnuHelp_1", "-"}, {"mnuHelp_2", "Kadon 정보..."},
  };
  for (const MenuItem& item : items) {
    QAction* a = w.findChild<QAction*>(item.name);
    ASSERT_NE(a, nullptr) << item.name;
    if (std::string(item.caption) != "-") {
      EXPECT_EQ(a->text().toStdString(), item.caption);
    }
  }
  EXPECT_FALSE(w.findChild<QAction*>("mnuDesignOutput")->isEnabled());
  EXPECT_FALSE(w.mnuEditorSelect->isVisible());
  EXPECT_TRUE(w.mnuGraphicShow->isEnabled());
  EXPECT_EQ(w.Image2->height(), TwipsToPixels(600 * 15 - 600));
  w.resize(800, 30);  // 450 twips: below 600
  QApplication::processEvents();
  EXPECT_EQ(w.Image2->height(), 0);
}

TEST_F(StartTest, PagesNotBuiltYetSaySo) {
  mdiKadon& w = Start();
  ClearLog();
  w.mnuModel_Click();
  std::vector<LoggedBox> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("아직 준비되지 않았습니다"), std::string::npos);
  int opened = 0;
  w.SetCommand("mnuModel", [&] { ++opened; });
  w.mnuModel->trigger();
  EXPECT_EQ(opened, 1);
}

// Unloading rewrites the configuration file and ends the process with 0: a
// script of the driver in a child process.
TEST_F(StartTest, UnloadRewritesTheConfigurationAndEnds) {
  const std::string a = Model("a.dat"), b = Model("b.dat");
  WriteConfig({a, b});
  std::vector<std::string> cfg = Lines(home + "/kadon.cfg");
  cfg[5] = "3";
  WriteAllLinesAtomic(home + "/kadon.cfg", cfg);
  WriteBytes(dir / "unload.script", "call mdiKadon MDIForm_Unload 0\nshow mdiKadon\n");
  const std::string command = std::string(KADON_BIN_DIR) + "/kdcheck gui " + (dir / "unload.script") +
                              " > " + (dir / "out.txt") + " 2> " + (dir / "err.txt");
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(dir / "err.txt");
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "");  // nothing after the unload ran
  cfg = Lines(home + "/kadon.cfg");
  ASSERT_EQ(cfg.size(), 10u);
  EXPECT_EQ(cfg[5], "1");
  EXPECT_EQ(cfg[8], a);
  EXPECT_EQ(cfg[9], b);
}

}  // namespace
}  // namespace kadon::test
