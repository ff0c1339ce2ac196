// Printing through the printer target to PDF files: one step's pages as the
// print command draws them (paper position, orientation, text, colour), and
// the print window's command for chosen steps, one a sheet or overlaid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/recordingtarget.h"
#include "platform/core/ui.h"
#include "platform/qt/printertarget.h"
#include "platform/qt/qtplatform.h"
#include "printer/frmkdp.h"
#include "printer/pages.h"
#include "printer/resultreader.h"
#include "printer/startup.h"
#include "tests/printer/pagelog.h"
#include "tests/printer/pdftools.h"
#include "tests/printer/printtest.h"
#include "tests/support/pinnedapp.h"

namespace kadon::kdp {
namespace {

QApplication& App() {
  return kadon::test::PinnedScreenApp("kdp_print_test");
}

class PrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    if (!test::HaveTool("pdftoppm") || !test::HaveTool("pdftotext") || !test::HaveTool("pdfinfo"))
      GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) not installed";
  }
  void TearDown() override {
    window.reset();
    for (const char* v : {"KADON_HOME", "KADON_MSGLOG", "KADON_ANSWERS", "KADON_PRINT_TO_FILE"}) unsetenv(v);
    ResetUiServiceForTesting();
  }

  // A job of `blocks`, loaded as kdp starts; PDFs go to a folder of their own.
  void Start(const std::vector<test::BlockSpec>& blocks, const std::string& title = "TEST WALL") {
    test::ResetProgram();
    job = std::make_unique<test::PrintJob>(blocks);
    job->WriteKd2(blocks, title);
    pdfDir = job->dir / "pdf";
    std::filesystem::create_directories(pdfDir);
    setenv("KADON_HOME", job->home.c_str(), 1);
    setenv("KADON_MSGLOG", (job->home + "/messages.log").c_str(), 1);
    setenv("KADON_PRINT_TO_FILE", (pdfDir + "/job-%d.pdf").c_str(), 1);
    ResetUiServiceForTesting();
    ASSERT_EQ(StartPrintProgram(job->Cfg()), StartOutcome::ShowWindow);
  }
  void OpenWindow() {
    window = std::make_unique<frmKdp>();
    window->SetConfigPath(job->Cfg());
    window->SetUnloadAction([] {});
    window->show();
  }
  // Adds the steps one click each, in the order given.
  void Choose(const std::vector<int>& steps) {
    for (int s : steps) {
      window->lstAll->clearSelection();
      window->lstAll->item(s - 1)->setSelected(true);
      QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    }
  }
  // The PDFs printed, in the order of their numbers.
  std::vector<std::string> Pdfs() const {
    std::vector<std::pair<int, std::string>> numbered;
    for (const auto& e : std::filesystem::directory_iterator(pdfDir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("job-", 0) == 0) numbered.emplace_back(std::atoi(name.c_str() + 4), e.path().string());
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> files;
    for (auto& [n, f] : numbered) files.push_back(f);
    return files;
  }
  // "landscape" or "portrait" of a one-page A4 PDF, else what pdfinfo says.
  std::string Sheet(const std::string& pdf) const {
    const std::string info = test::RunTool({"pdfinfo", pdf}, job->dir.path());
    if (info.find("Pages:           1\n") == std::string::npos || info.find("(A4)") == std::string::npos)
      return info;
    const size_t at = info.find("Page size:");
    double w = 0, h = 0;
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
    return w > h ? "landscape" : "portrait";
  }
  std::string Text(const std::string& pdf) const {
    const std::string t = test::PdfTextNoBlanks(pdf, job->dir.path());
    if (std::getenv("KDP_DEBUG")) std::fprintf(stderr, "TEXT %s\n", t.c_str());
    return t;
  }
  std::vector<std::string> Messages() const { return test::LogLines(job->home + "/messages.log"); }

  // One step's page(s) on the printer target, as the print command draws
  // them with these margins and scales.
  void PrintStep(int step, int orientation, bool colour, double left = 8, double top = 8, double width = 1,
                 double height = 1) {
    StepTable[static_cast<size_t>(step)].Selected = -1;
    PrintRange = 1;
    PageOrientation = static_cast<int16_t>(orientation);
    PrintingToPrinter = true;
    PrinterTarget printer;
    clsplot1 plot;
    plot.pinitialize(left - 8, top - 8, width, height, 1, &printer);
    plot.GetPrinterMode1(colour);
    ResultSet r;
    OpenResultSet(r);
    PrintSelectedSteps(r, plot);
    SharedInput.Close();
    StepTable[static_cast<size_t>(step)].Selected = 0;
  }

  std::unique_ptr<test::PrintJob> job;
  std::unique_ptr<frmKdp> window;
  std::string pdfDir;
};

// --- One step's pages. ---

TEST_F(PrintTest, LandscapeAndPortraitSheets) {
  Start({test::Step(1, "CUT TO 3M")});
  PrintStep(1, 2, false);
  std::vector<std::string> pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(Sheet(pdfs[0]), "landscape");
  const std::string text = Text(pdfs[0]);
  for (const char* s : {"K A D O N", "Project : TEST WALL", "Input Data File = t1.dat",
                        "Step No.  1    << CUT TO 3M >>", "Displacement (mm)", "Pressure (kN/㎡)",
                        "Shear  (kN/m)", "Moment (kNm/m)"})
    EXPECT_NE(text.find(test::NoBlanks(s)), std::string::npos) << s;

  PrintStep(1, 1, false);
  pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 3u);
  EXPECT_EQ(Sheet(pdfs[1]), "portrait");
  EXPECT_EQ(Sheet(pdfs[2]), "portrait");
  const std::string page1 = Text(pdfs[1]), page2 = Text(pdfs[2]);
  EXPECT_NE(page1.find("Pressure(kN/㎡)"), std::string::npos);
  EXPECT_NE(page1.find("Displacement(mm)"), std::string::npos);
  // The path as far as it fits before the step line; the file's name always.
  EXPECT_NE(page1.find("InputDataFile="), std::string::npos);
  EXPECT_NE(page1.find("/model/t1.dat"), std::string::npos);
  EXPECT_NE(page2.find("Shear(kN/m)"), std::string::npos);
  EXPECT_NE(page2.find("Moment(kNm/m)"), std::string::npos);
}

// A word of pdftotext -bbox: its box in points and its text.
struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

std::vector<PdfWord> PageWords(const std::string& pdf, const std::string& scratch) {
  const std::string html = test::RunTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"}, scratch);
  std::vector<PdfWord> words;
  for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    PdfWord w;
    if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.xMin,
                    &w.yMin, &w.xMax, &w.yMax) != 4)
      continue;
    const size_t open = html.find('>', at) + 1;
    w.text = html.substr(open, html.find("</word>", open) - open);
    words.push_back(w);
  }
  return words;
}

// A model in a folder whose path is 60 characters long: the portrait head
// cuts the path so that it ends before "Step No." and the step number.
TEST_F(PrintTest, PortraitHeadKeepsTheStepNumberWhole) {
  Start(test::ExcSteps(12));
  std::string folder = job->dir / "site";
  folder += std::string(60 - folder.size(), 'x');
  ASSERT_EQ(folder.size(), 60u);
  std::filesystem::create_directories(folder);
  std::filesystem::rename(job->dat, folder + "/t1.dat");
  std::filesystem::rename(job->kd2, folder + "/t1.kd2");
  job->dat = folder + "/t1.dat";
  job->kd2 = folder + "/t1.kd2";
  job->Config();
  ResetUiServiceForTesting();
  ASSERT_EQ(StartPrintProgram(job->Cfg()), StartOutcome::ShowWindow);
  PrintStep(12, 1, false);
  const std::vector<std::string> pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 2u);
  // The extractor gives each text item as one word, its blanks as control
  // characters.
  const auto visible = [](const std::string& t) {
    std::string out;
    for (char c : t)
      if (static_cast<unsigned char>(c) > ' ') out.push_back(c);
    return out;
  };
  const std::vector<PdfWord> words = PageWords(pdfs[0], job->dir.path());
  const auto find = [&](const std::string& start) {
    return std::find_if(words.begin(), words.end(),
                        [&](const PdfWord& w) { return visible(w.text).rfind(start, 0) == 0; });
  };
  const auto step = find("StepNo.12&lt;&lt;EXC12");  // the extractor escapes "<"
  const auto file = find("InputDataFile=");
  ASSERT_NE(step, words.end());
  ASSERT_NE(file, words.end());
  EXPECT_LT(std::fabs(file->yMax - step->yMax), 1);  // one row
  EXPECT_LE(file->xMax, step->xMin) << visible(file->text);
  EXPECT_TRUE(visible(file->text).ends_with("/t1.dat")) << visible(file->text);
  EXPECT_EQ(Text(pdfs[0]).find(test::NoBlanks(job->dat)), std::string::npos);  // not whole
}

// A long project title and a long file name are cut before the next label
// of the head: Date and Time stay readable, landscape and portrait.
TEST_F(PrintTest, LongTitlesAndFileNamesStopBeforeTheNextLabel) {
  const std::string title = "PROJECT " + std::string(70, 'W') + " 흙막이 끝";
  Start(test::ExcSteps(2), title);
  const std::string name = std::string(40, 'n') + "-site";
  std::filesystem::rename(job->dat, job->model + "/" + name + ".dat");
  std::filesystem::rename(job->kd2, job->model + "/" + name + ".kd2");
  job->dat = job->model + "/" + name + ".dat";
  job->kd2 = job->model + "/" + name + ".kd2";
  job->Config();
  ResetUiServiceForTesting();
  ASSERT_EQ(StartPrintProgram(job->Cfg()), StartOutcome::ShowWindow);
  const auto visible = [](const std::string& t) {
    std::string out;
    for (char c : t)
      if (static_cast<unsigned char>(c) > ' ') out.push_back(c);
    return out;
  };
  for (int orientation : {1, 2}) {
    SCOPED_TRACE(orientation == 1 ? "portrait" : "landscape");
    PrintStep(1, orientation, false);
    const std::vector<PdfWord> words = PageWords(Pdfs().back(), job->dir.path());
    const auto find = [&](const std::string& start) {
      return std::find_if(words.begin(), words.end(),
                          [&](const PdfWord& w) { return visible(w.text).rfind(start, 0) == 0; });
    };
    const auto project = find("Project:");
    const auto date = find("Date:");
    const auto time = find("Time:");
    ASSERT_NE(project, words.end());
    ASSERT_NE(date, words.end());
    ASSERT_NE(time, words.end());
    EXPECT_TRUE(visible(project->text).ends_with("...")) << visible(project->text);
    if (orientation == 2) {
      const auto file = find("InputDataFile=");
      ASSERT_NE(file, words.end());
      EXPECT_LE(project->xMax, file->xMin) << visible(project->text);
      EXPECT_LE(file->xMax, date->xMin) << visible(file->text);
      EXPECT_TRUE(visible(file->text).ends_with("...")) << visible(file->text);
    } else {
      EXPECT_LE(project->xMax, time->xMin) << visible(project->text);
    }
  }
}

// The first dark pixel from (x, y) onwards, going right or down; -1 when none.
int FirstDark(const QImage& image, int x, int y, bool right) {
  while (x < image.width() && y < image.height()) {
    if (test::Dark(image.pixel(x, y))) return right ? x : y;
    right ? ++x : ++y;
  }
  return -1;
}

TEST_F(PrintTest, TableCornerOnThePaper) {
  Start({test::Step(1, "CUT TO 3M")});
  struct Case {
    double left, top, width, height;
  } cases[] = {{8, 8, 1, 1}, {20, 25, 0.9, 0.8}};
  for (const Case& c : cases) {
    PrintStep(1, 2, false, c.left, c.top, c.width, c.height);
    // At 254 dpi a pixel is 0.1 mm. A page point x lands at
    // width * x + left - 8 mm from the paper's edge.
    const QImage page = test::RenderPage(Pdfs().back(), 254, job->dir.path());
    ASSERT_FALSE(page.isNull());
    auto px = [&](double mmX) { return static_cast<int>((c.width * mmX + c.left - 8) * 10); };
    auto py = [&](double mmY) { return static_cast<int>((c.height * mmY + c.top - 8) * 10); };
    const double tableLeft = (c.width * 30 + c.left - 8) * 10;
    const double tableTop = (c.height * 35 + c.top - 8) * 10;
    EXPECT_NEAR(FirstDark(page, 0, py(120), true), tableLeft, 5) << c.left;
    EXPECT_NEAR(FirstDark(page, px(100), py(30), false), tableTop, 5) << c.left;
  }
}

TEST_F(PrintTest, MonochromeAndColour) {
  Start({test::Step(1, "CUT TO 3M")});
  PrintStep(1, 2, false);
  const test::HueCounts grey = test::CountHues(test::RenderPage(Pdfs().back(), 100, job->dir.path()));
  EXPECT_EQ(grey.coloured, 0);
  PrintStep(1, 2, true);
  const test::HueCounts colour = test::CountHues(test::RenderPage(Pdfs().back(), 100, job->dir.path()));
  EXPECT_GT(colour.red, 50);
  EXPECT_GT(colour.magenta, 20);
  EXPECT_GT(colour.blue, 20);
}

// --- The print window's command. ---

TEST_F(PrintTest, ChosenStepsTable) {
  struct Case {
    const char* what;
    std::vector<int> chosen;
    bool single, landscape;
    std::vector<std::pair<std::string, std::string>> pdfs;  // sheet, a text on it
  } cases[] = {
      {"5, 2 single landscape", {5, 2}, true, true,
       {{"landscape", "StepNo.2<<EXC2>>"}, {"landscape", "StepNo.5<<EXC5>>"}}},
      {"5, 2 single portrait", {5, 2}, true, false,
       {{"portrait", "Pressure"}, {"portrait", "Shear"}, {"portrait", "Pressure"}, {"portrait", "Shear"}}},
      {"3, 1, 2 overlaid landscape", {3, 1, 2}, false, true,
       {{"landscape", "StepNo.99<<ResultsofeachStep>>"}}},
      {"1, 2, 3 overlaid portrait", {1, 2, 3}, false, false,
       {{"portrait", "Displacement(mm)"}, {"portrait", "Moment(kNm/m)"}}},
      {"2 overlaid landscape", {2}, false, true, {{"landscape", "StepNo.99"}}},
  };
  for (const Case& c : cases) {
    Start(test::ExcSteps(6));
    OpenWindow();
    Choose(c.chosen);
    window->optStep[c.single ? 0 : 1]->setChecked(true);
    window->optPrint[c.landscape ? 0 : 1]->setChecked(true);
    QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
    const std::vector<std::string> pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), c.pdfs.size()) << c.what;
    for (size_t i = 0; i < pdfs.size(); ++i) {
      EXPECT_EQ(Sheet(pdfs[i]), c.pdfs[i].first) << c.what << " " << i;
      EXPECT_NE(Text(pdfs[i]).find(c.pdfs[i].second), std::string::npos) << c.what << " " << i;
    }
    EXPECT_TRUE(Messages().empty()) << c.what;
    window.reset();
  }
}

// A block is printed for a chosen step only when it is that step's: the
// same step number and the whole title. A chosen step without its block
// is named in one box per print command; none is dropped in silence.
TEST_F(PrintTest, NameCheck) {
  // Step 2 renamed by a new run after kdp listed it: passed over and told.
  Start(test::ExcSteps(6));
  OpenWindow();
  Choose({1, 2, 3});
  std::vector<test::BlockSpec> renamed = test::ExcSteps(6);
  renamed[1].name = "DIG 2";
  job->WriteKd2(renamed);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  std::vector<std::string> pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 2u);
  EXPECT_NE(Text(pdfs[0]).find("<<EXC1>>"), std::string::npos);
  EXPECT_NE(Text(pdfs[1]).find("<<EXC3>>"), std::string::npos);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(job->kd2), std::string::npos) << Messages()[0];
  EXPECT_NE(Messages()[0].find("\\r\\nStep 2 EXC 2\t"), std::string::npos) << Messages()[0];
  window.reset();

  // The same first word, the title changed further on; and the same title
  // under another step number: neither is the listed step.
  struct Case {
    const char* what;
    std::string name;
    int number;
  } const cases[] = {{"title changed after its first word", "EXC 2 TO 4M", 2}, {"step renumbered", "EXC 2", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(test::ExcSteps(3));
    OpenWindow();
    Choose({2});
    std::vector<test::BlockSpec> changed = test::ExcSteps(3);
    changed[1].name = c.name;
    changed[1].head = "STEP   " + std::to_string(c.number);
    job->WriteKd2(changed);
    QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
    EXPECT_TRUE(Pdfs().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Step 2 EXC 2"), std::string::npos) << Messages()[0];
    window.reset();
  }

  // None passes: an overlaid page produces nothing, and one box names both;
  // the portrait page reads the file twice and tells it once.
  for (bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    Start(test::ExcSteps(3));
    OpenWindow();
    Choose({1, 2});
    std::vector<test::BlockSpec> other = test::ExcSteps(3);
    for (auto& b : other) b.name = "DIG";
    job->WriteKd2(other);
    window->optStep[1]->setChecked(true);
    window->optPrint[portrait ? 1 : 0]->setChecked(true);
    QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
    if (!portrait) {
      EXPECT_TRUE(Pdfs().empty());
    }
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("\\r\\nStep 1 EXC 1\\r\\nStep 2 EXC 2\t"), std::string::npos) << Messages()[0];
    window.reset();
  }

  // A short first word: "굴착 1단계" against the field "굴착".
  Start({test::Step(1, "굴착 1단계"), test::Step(2, "굴착 2단계")});
  OpenWindow();
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(Pdfs().size(), 2u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PrintTest, StepWordsInTitleAndNamesKeepTheBlocks) {
  std::vector<test::BlockSpec> blocks = test::ExcSteps(2);
  blocks[0].name = "STEP-1 EXCAVATION";
  blocks[1].name = "STEP 2";
  Start(blocks, "STEEL SHEET PILE WALL");
  OpenWindow();
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  const std::vector<std::string> pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 2u);
  // Each sheet its own title and its own strut force (10.5 and 20.5).
  EXPECT_NE(Text(pdfs[0]).find("<<STEP-1EXCAVATION>>"), std::string::npos);
  EXPECT_NE(Text(pdfs[0]).find("10.5"), std::string::npos);
  EXPECT_NE(Text(pdfs[1]).find("<<STEP2>>"), std::string::npos);
  EXPECT_NE(Text(pdfs[1]).find("20.5"), std::string::npos);
  EXPECT_EQ(Text(pdfs[1]).find("10.5"), std::string::npos);
}

TEST_F(PrintTest, ColourOnEverySheet) {
  Start(test::ExcSteps(2));
  OpenWindow();
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  window->optColor[1]->setChecked(true);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  const std::vector<std::string> pdfs = Pdfs();
  ASSERT_EQ(pdfs.size(), 2u);
  for (const std::string& pdf : pdfs) EXPECT_GT(test::CountHues(test::RenderPage(pdf, 100, job->dir.path())).red, 50) << pdf;
}

TEST_F(PrintTest, BlockCutShortStopsBeforeAnyPage) {
  Start(test::ExcSteps(6));
  OpenWindow();
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  std::vector<test::BlockSpec> cut = test::ExcSteps(6);
  cut[3].elements.resize(1);
  cut[3].supports.clear();
  cut[3].iteration = "";
  cut[3].message.clear();
  std::vector<std::string> lines = test::Kd2Lines(cut);
  lines.erase(std::find(lines.begin() + 12, lines.end(), std::string()));
  test::WriteCp949Lines(job->kd2, lines);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_TRUE(Pdfs().empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(job->kd2), std::string::npos);
  EXPECT_NE(Messages()[0].find("block 4"), std::string::npos);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(WaitCursorDepth(), 0);

  job->WriteKd2(test::ExcSteps(6));
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(Pdfs().size(), 6u);
}

// --- Overlaid pages on the recording target. ---

TEST_F(PrintTest, OverlaidContent) {
  Start(test::ExcSteps(6));
  for (int k : {1, 2, 3}) StepTable[static_cast<size_t>(k)].Selected = -1;
  PrintRange = 2;
  PrintingToPrinter = true;
  RecordingTarget rec(1);
  clsplot1 plot;
  plot.pinitialize(0, 0, 1, 1, 1, &rec);
  ResultSet r;

  PageOrientation = 2;
  OpenResultSet(r);
  PrintStepsOverlaid(r, plot);
  SharedInput.Close();
  test::PageLog log(rec.Log());
  // Three pressure curves from the zero line at depth 0.
  EXPECT_EQ(log.CountLines(95, 55, 95, 55), 3);
  // The axis values once (seven per diagram), no value column, no force.
  int small = 0;
  for (const auto& t : log.texts) small += t.size == 6 && t.y < 50;
  EXPECT_EQ(small, 28);
  EXPECT_EQ(log.CountTexts("  10.5"), 0);
  EXPECT_EQ(log.CountTexts("   4.00"), 0);
  // Three excavation levels (1, 2 and 3 m of 10) on each panel.
  for (double x : {95.0, 150.0, 205.0, 260.0})
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(log.CountLines(x, 55 + 14.5 * k, x - 20, 55 + 14.5 * k), 1) << x << " " << k;

  rec.ClearLog();
  PageOrientation = 1;
  OpenResultSet(r);
  PrintStepsPortrait(r, plot);
  const std::vector<std::string>& all = rec.Log();
  const auto end = std::find(all.begin(), all.end(), "EndDoc");
  // Page 1 is what comes before the first drawing's document ends (the
  // surface's first Clear ends nothing drawn yet).
  std::vector<std::string> page1;
  bool drawn = false;
  for (const std::string& l : all) {
    if (l == "EndDoc" && drawn) break;
    if (l.rfind("Line", 0) == 0) drawn = true;
    page1.push_back(l);
  }
  (void)end;
  test::PageLog p1(page1);
  EXPECT_EQ(p1.CountLines(95, 95, 95, 95), 3);    // pressure
  EXPECT_EQ(p1.CountLines(170, 95, 170, 95), 3);  // displacement
  EXPECT_EQ(p1.CountLines(95, 95 + 18.5 * 8, 125, 95 + 18.5 * 8), 0);  // no water line
  EXPECT_EQ(p1.CountLines(95, 95, 125, 95), 1);                        // layer 1 only, no fill line
}

}  // namespace
}  // namespace kadon::kdp
