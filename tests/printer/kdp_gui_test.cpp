// The print window driven by `kdcheck gui` (first line `program kdp`), as a
// person chooses steps: what is printed is exactly the steps chosen, whatever
// digits their titles begin with.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/printer/pdftools.h"
#include "tests/printer/printtest.h"

namespace kadon::kdp {
namespace {

constexpr int kSteps = 12;

// Steps 1..12 of the hand-made model, every one titled `title`.
std::vector<test::BlockSpec> TitledSteps(const std::string& title) {
  std::vector<test::BlockSpec> blocks = test::ExcSteps(kSteps);
  for (test::BlockSpec& b : blocks) b.name = title;
  return blocks;
}

struct GuiRun {
  int status = -1;
  std::string out, err;
  std::vector<std::string> pdfs;
};

// Chooses `steps` (1..12) in the list of all steps, adds them, sets one-step
// or overlaid pages and prints to numbered PDF files.
GuiRun PrintChosen(test::PrintJob& job, const std::set<int>& steps, bool overlaid, const std::string& tag) {
  std::string script = "program kdp\n";
  bool first = true;
  for (int s : steps) {
    script += "pick lstAll " + std::to_string(s - 1) + (first ? "\n" : " add\n");
    first = false;
  }
  script += "click cmdAdd\n";
  script += overlaid ? "click optStep_1\n" : "click optStep_0\n";
  script += "click cmdPrintStart\nshow lstSelected\n";
  const std::string dir = job.dir / tag;
  std::filesystem::create_directories(dir);
  kadon::test::WriteBytes(dir + "/t.script", script);
  const std::string command = "KADON_MSGLOG=" + dir + "/messages.log KADON_PRINT_TO_FILE=" + dir +
                              "/job-%d.pdf " + KADON_BIN_DIR + "/kdcheck gui --home " + job.home + " " + dir +
                              "/t.script > " + dir + "/out.txt 2> " + dir + "/err.txt";
  GuiRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = kadon::test::ReadBytes(dir + "/out.txt");
  run.err = kadon::test::ReadBytes(dir + "/err.txt");
  for (int n = 1; std::filesystem::exists(dir + "/job-" + std::to_string(n) + ".pdf"); ++n)
    run.pdfs.push_back(dir + "/job-" + std::to_string(n) + ".pdf");
  return run;
}

// Page 1 at 50 dpi without the head band, whose date and time change from
// run to run (the project and file names above the step head line).
QImage PageBody(const std::string& pdf, const std::string& scratch) {
  QImage image = test::RenderPage(pdf, 50, scratch);
  for (int y = 0; y < image.height() * 14 / 100; ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(255, 255, 255));
  return image;
}

// Titles whose first word is short, has digits or is followed by a comma.
const char* const kTitles[] = {"1차 굴착",         "0.5 m excavation",        ".5 m excavation", "EXC 2",
                               "1 단계 굴착 GL-2.0m", "2 m excavation, strut 1", "3 3 최종 굴착"};

// The title as the page shows it: the name line re-joined from its fields,
// a comma being a field break.
std::string PageTitle(const std::string& title) {
  std::string out;
  for (char c : title)
    if (c != ' ' && c != ',') out.push_back(c);
  return out;
}

TEST(KdpGui, OneStepPagesPrintExactlyTheChosenSteps) {
  if (!test::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const std::set<int> choices[] = {{1}, {2}, {1, 12}, {3, 10, 11}};
  for (const char* title : kTitles) {
    test::PrintJob job(TitledSteps(title));
    int tag = 0;
    for (const std::set<int>& chosen : choices) {
      SCOPED_TRACE(std::string(title) + ", " + std::to_string(chosen.size()) + " steps from " +
                   std::to_string(*chosen.begin()));
      const GuiRun run = PrintChosen(job, chosen, false, "one-" + std::to_string(++tag));
      ASSERT_EQ(run.status, 0) << run.err;
      ASSERT_EQ(run.pdfs.size(), chosen.size()) << run.out;
      size_t i = 0;
      for (int s : chosen) {
        const std::string text = test::PdfTextNoBlanks(run.pdfs[i++], job.dir.path());
        EXPECT_NE(text.find("StepNo." + std::to_string(s) + "<<" + PageTitle(title) + ">>"), std::string::npos)
            << text;
      }
    }
  }
}

// The overlaid page names no step: its curves show which were drawn. The
// same results titled without digits give the page to compare with.
TEST(KdpGui, OverlaidPagesDrawExactlyTheChosenSteps) {
  if (!test::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  test::PrintJob plain(TitledSteps("CUT"));
  const std::set<int> chosen = {2, 5}, other = {2, 6};
  const GuiRun expected = PrintChosen(plain, chosen, true, "expected");
  const GuiRun wrong = PrintChosen(plain, other, true, "other");
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_EQ(expected.pdfs.size(), 1u);
  ASSERT_EQ(wrong.pdfs.size(), 1u);
  const QImage want = PageBody(expected.pdfs[0], plain.dir / "expected");
  ASSERT_FALSE(want.isNull());
  ASSERT_NE(want, PageBody(wrong.pdfs[0], plain.dir / "other"));  // the comparison sees a step
  for (const char* title : kTitles) {
    SCOPED_TRACE(title);
    test::PrintJob job(TitledSteps(title));
    const GuiRun run = PrintChosen(job, chosen, true, "overlaid");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.pdfs.size(), 1u) << run.out;
    EXPECT_EQ(PageBody(run.pdfs[0], job.dir / "overlaid"), want);
  }
}

// The bundled example's titles all begin with a digit: step 2 alone gives
// one page of step 2.
TEST(KdpGui, StruttedExampleStepTwoAlone) {
  if (!test::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  test::PrintJob job;
  const std::string kd2 = std::string(KADON_TEST_DATA) + "/printer/strutted-wall.kd2";
  ASSERT_TRUE(std::filesystem::exists(kd2));
  std::filesystem::copy_file(kd2, job.kd2, std::filesystem::copy_options::overwrite_existing);
  const GuiRun run = PrintChosen(job, {2}, false, "strutted");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.pdfs.size(), 1u) << run.out;
  const std::string text = test::PdfTextNoBlanks(run.pdfs[0], job.dir.path());
  EXPECT_NE(text.find("StepNo.2<<1단버팀보선행하중및2차굴착"), std::string::npos) << text;
  EXPECT_EQ(text.find("StepNo.1<<"), std::string::npos);
}

// The bundled example's three steps titled with blanks among their first
// characters: the chosen items (0 is step 1) print exactly their steps, one
// a page, also past the initial-strut-load block (STEP -2) that is not
// listed.
TEST(KdpGui, StruttedExampleWithBlankTitles) {
  if (!test::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const char* const titles[] = {"1 단계 굴착 GL-2.0m", "2 m excavation, strut 1", "3 3 최종 굴착"};
  const std::string kd2 = kadon::test::ReadBytes(std::string(KADON_TEST_DATA) + "/printer/strutted-wall.kd2");
  std::vector<std::string> lines;
  for (size_t from = 0; from < kd2.size();) {
    const size_t end = kd2.find("\r\n", from);
    lines.push_back(Cp949ToUtf8(kd2.substr(from, end == std::string::npos ? std::string::npos : end - from)));
    from = end == std::string::npos ? kd2.size() : end + 2;
  }
  int renamed = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    for (int step = 1; step <= 3; ++step) {
      if (lines[i] == "STEP   " + std::to_string(step) + " ") {
        lines[i + 1] = titles[step - 1];
        ++renamed;
      }
    }
  }
  ASSERT_EQ(renamed, 3);
  const struct {
    std::set<int> items;  // positions in the list of all steps
    std::vector<int> steps;
  } cases[] = {{{1}, {2}}, {{0, 2}, {1, 3}}, {{0, 1, 2}, {1, 2, 3}}};
  int tag = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps.size()) + " steps");
    test::PrintJob job;
    test::WriteCp949Lines(job.kd2, lines);
    std::set<int> chosen;
    for (int item : c.items) chosen.insert(item + 1);
    const GuiRun run = PrintChosen(job, chosen, false, "blank-" + std::to_string(++tag));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.pdfs.size(), c.steps.size()) << run.out;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const int step = c.steps[i];
      const std::string text = test::PdfTextNoBlanks(run.pdfs[i], job.dir.path());
      EXPECT_NE(text.find("StepNo." + std::to_string(step) + "<<" + PageTitle(titles[step - 1]) + ">>"),
                std::string::npos)
          << text;
      for (int other = 1; other <= 3; ++other) {
        if (other == step) continue;
        EXPECT_EQ(text.find("StepNo." + std::to_string(other) + "<<"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace kadon::kdp
