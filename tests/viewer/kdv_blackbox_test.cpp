// The kdv program from its start to its end, unattended: which steps it
// shows (one snapshot each), the one-step file it leaves, and the messages
// and exit status of its start-up failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QImage>
#include <array>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/viewer/kdvjob.h"

namespace kadon {
namespace {

using test::KdvJob;
using test::kT1WithoutSupportsKd3;
using test::ReadBytes;
using test::ReplaceOnce;
using test::T1BlockBody;
using test::T1ModelPart;
using test::T1WithoutSupports;
using test::ViewerFixture;
using test::WriteBytes;

std::string StepsFile(std::initializer_list<const char*> heads) {
  std::string kd2 = T1ModelPart();
  for (const char* head : heads) kd2 += std::string(head) + "\r\n" + T1BlockBody();
  return kd2 + "STEP   -1000\r\n";
}

std::vector<std::string> Snapshots(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "kdv-pctPlot-%04d.png", k);
    names.push_back(name);
  }
  return names;
}

TEST(Kdv, ShowsTheOneStepOfT1) {
  KdvJob job;
  const std::string cfg = ReadBytes(job.Home() + "/kadon.cfg");
  ASSERT_EQ(job.Run(), 0);
  EXPECT_EQ(job.SnapshotNames(), Snapshots(1));
  const std::string kd2 = ViewerFixture("t1.kd2");
  const size_t after = kd2.find("STEP   1 ") + 4;
  EXPECT_EQ(ReadBytes(job.InModel("t1.kdx2")),
            "STEP" + kd2.substr(after, kd2.find("STEP   -1000") - after) + "\r\n");
  EXPECT_TRUE(job.Messages().empty());
  EXPECT_EQ(ReadBytes(job.Home() + "/kadon.cfg"), cfg);
}

TEST(Kdv, ShowsEveryBlockInFileOrder) {
  {  // 3 steps and 2 struts: the bound 5 is cut to the 3 blocks.
    KdvJob job;
    WriteBytes(job.InModel("t1.kd2"), StepsFile({"STEP   1 ", "STEP   2 ", "STEP   3 "}));
    WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n 3   5   2   1   0 \r\n");
    ASSERT_EQ(job.Run(), 0);
    EXPECT_EQ(job.SnapshotNames(), Snapshots(3));
    EXPECT_TRUE(ReadBytes(job.InModel("t1.kdx2")).starts_with("STEP   3 \r\n"));
  }
  {  // A step with initial strut loads.
    KdvJob job;
    WriteBytes(job.InModel("t1.kd2"), StepsFile({"STEP   1 ", "STEP  -2 ", "STEP   2 "}));
    WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n 2   5   1   1   0 \r\n");
    ASSERT_EQ(job.Run(), 0);
    EXPECT_EQ(job.SnapshotNames(), Snapshots(3));
    EXPECT_TRUE(ReadBytes(job.InModel("t1.kdx2")).starts_with("STEP   2 \r\n"));
  }
  {  // A run summary line of one field: the bound is that field. It counts
     // fewer steps than the file holds: a box, and status 1.
    KdvJob job;
    WriteBytes(job.InModel("t1.kd2"), StepsFile({"STEP   1 ", "STEP   2 ", "STEP   3 "}));
    WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n2\r\n");
    ASSERT_EQ(job.Run(), 1);
    EXPECT_EQ(job.SnapshotNames(), Snapshots(2));
    EXPECT_EQ(job.Messages().size(), 1u);
  }
}

// Step counts that differ, either way, are no one run's results: a graphic
// result file cut at a block boundary (a run killed, a full disk) holds
// fewer steps than its run summary counts; one beside a run summary of
// another run holds more. One box names both files and the counts; the
// steps the file holds are still shown, and the viewer ends with status 1.
TEST(Kdv, StepCountsThatDifferFromTheSummaryAreTold) {
  struct Case {
    const char* name;
    std::vector<const char*> heads;  // the file's blocks
    bool cut;                        // the file ends after its second block
    const char* kd3;                 // line 2 of the run summary
    int shown;
    std::string message;  // "{kd2}" and "{kd3}" stand for the files
  };
  const Case cases[] = {
      {"cut: 2 of 4", {"STEP   1 ", "STEP   2 ", "STEP   3 ", "STEP   4 "}, true, " 4   5   0   1   0 ", 2,
       "{kd2}: the file holds 2 of the 4 steps that {kd3} counts; the file may be cut"},
      {"summary of 3, file of 4", {"STEP   1 ", "STEP   2 ", "STEP   3 ", "STEP   4 "}, false,
       " 3   5   0   1   0 ", 3, "{kd2}: the file holds 4 steps, more than the 3 that {kd3} counts"},
      // The struts' room in the bound shows every block: the count still
      // differs.
      {"summary of 3 with 2 struts, file of 4", {"STEP   1 ", "STEP   2 ", "STEP   3 ", "STEP   4 "}, false,
       " 3   5   2   1   0 ", 4, "{kd2}: the file holds 4 steps, more than the 3 that {kd3} counts"},
      {"summary of 1, file of 2 and a pass", {"STEP   1 ", "STEP  -2 ", "STEP   2 "}, false, " 1   5   1   1   0 ",
       2, "{kd2}: the file holds 2 steps, more than the 1 that {kd3} counts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KdvJob job;
    std::string kd2 = T1ModelPart();
    for (const char* head : c.heads) kd2 += std::string(head) + "\r\n" + T1BlockBody();
    if (c.cut) {
      kd2 = kd2.substr(0, kd2.find(c.heads[2]));
    } else {
      kd2 += "STEP   -1000\r\n";
    }
    WriteBytes(job.InModel("t1.kd2"), kd2);
    WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n" + std::string(c.kd3) + "\r\n");
    EXPECT_EQ(job.Run(), 1);
    EXPECT_EQ(job.SnapshotNames(), Snapshots(c.shown));
    std::string expected = c.message;
    expected.replace(expected.find("{kd2}"), 5, job.InModel("t1.kd2"));
    expected.replace(expected.find("{kd3}"), 5, job.InModel("t1.kd3"));
    const auto messages = job.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(expected), std::string::npos) << messages[0];
  }
}

// The counts of a whole run agree: no box, status 0 (the steps above with
// their pass blocks, as a run writes them).
TEST(Kdv, AWholeRunIsShownWithoutABox) {
  KdvJob job;
  WriteBytes(job.InModel("t1.kd2"), StepsFile({"STEP   1 ", "STEP  -2 ", "STEP   2 "}));
  WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n 2   5   1   1   0 \r\n");
  EXPECT_EQ(job.Run(), 0);
  EXPECT_TRUE(job.Messages().empty());
}

TEST(Kdv, CommaInTheEditorLineShiftsNothing) {
  KdvJob job;
  job.Config(9, "", "gedit,--new-window");
  ASSERT_EQ(job.Run(), 0);
  EXPECT_EQ(job.SnapshotNames(), Snapshots(1));
  EXPECT_TRUE(job.Messages().empty());
}

TEST(Kdv, StepWordInTextsShowsEveryBlock) {
  const std::pair<const char*, const char*> changes[] = {
      {"TEST WALL\r\n 10", "STEP 1 OF THE WALL\r\n 10"},
      {"CUT TO 3M", "STEP-1 EXCAVATION"},
      {"CUT TO 3M", "step 1"},
      {"CUT TO 3M", "STEP 2"},
      {".005\r\n\r\n", ".005\r\nERROR AT STEP 3\r\n"},
  };
  for (const auto& [from, to] : changes) {
    KdvJob job;
    const std::string plain = StepsFile({"STEP   1 ", "STEP   2 "});
    const size_t second = plain.find("STEP   2 ");
    WriteBytes(job.InModel("t1.kd2"),
               ReplaceOnce(plain.substr(0, second), from, to) + plain.substr(second));
    WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n 2   5   1   1   0 \r\n");
    EXPECT_EQ(job.Run(), 0) << to;
    EXPECT_EQ(job.SnapshotNames(), Snapshots(2)) << to;
  }
}

// A kadon.cfg edited by hand in a UTF-8 editor: line 9 names a model in a
// Hangul folder that exists, but the suite reads the line as CP949. The box
// says so and how to convert the file.
TEST(Kdv, ALine9SavedAsUtf8IsNamed) {
  KdvJob job;
  const std::string folder = job.Home() + "/../1차 현장";
  std::filesystem::create_directories(folder);
  for (const char* ext : {"dat", "kd2", "kd3"}) {
    std::filesystem::copy_file(job.InModel(std::string("t1.") + ext), folder + "/t1." + ext);
  }
  const std::string cfg = job.Home() + "/kadon.cfg";
  WriteBytes(cfg, "gedit\r\nM.exe\r\n\r\n\r\n\r\n1\r\nx\r\ny\r\n" + folder + "/t1.dat\r\n");
  ASSERT_EQ(job.Run(), 1);
  const auto messages = job.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Error In Configuration File, Kadon.cfg\\r\\n" + cfg + ": line 9 names "))
      << messages[0];
  EXPECT_TRUE(messages[0].ends_with(": No such file or directory\\r\\nline 9 was saved as UTF-8; as UTF-8 it names " +
                                    folder + "/t1.dat, which exists. The suite reads CP949: iconv -f UTF-8 -t CP949 " +
                                    cfg))
      << messages[0];
}

struct FailureCase {
  const char* name;
  void (*damage)(KdvJob& job);
  const char* message;  // the logged text; "{base}" stands for the result base, "{cfg}" for
                        // the configuration file and "{model}" for the model folder
};

class KdvStartFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(KdvStartFailure, OneMessageAndStatus1) {
  const FailureCase& c = GetParam();
  KdvJob job;
  c.damage(job);
  ASSERT_EQ(job.Run(30), 1);  // ends by itself: nothing waits on a pipe
  std::string expected = c.message;
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{base}", job.Base()},
                                    {"{cfg}", job.Home() + "/kadon.cfg"},
                                    {"{model}", job.InModel("")}}) {
    for (size_t at = expected.find(key); at != std::string::npos; at = expected.find(key, at + value.size()))
      expected.replace(at, key.size(), value);
  }
  const auto messages = job.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // A damaged block is named inside a longer text; the others are exact.
  if (expected.starts_with("Error In")) {
    EXPECT_EQ(messages[0], expected);
  } else {
    EXPECT_NE(messages[0].find(expected), std::string::npos) << messages[0];
  }
  EXPECT_TRUE(job.SnapshotNames().empty());
  EXPECT_FALSE(std::filesystem::exists(job.InModel("t1.kdx2")));
}

// The configuration errors name the file and what is wrong with it.
#define KDV_CONFIG_ERROR "Error In Configuration File, Kadon.cfg\\r\\n{cfg}: "
// The run summary's error names the file and why it gives no step.
#define KDV_SUMMARY_ERROR "Error In {base}.kd3  "

// A step number of a million digits is quoted as a quoted line is: its
// first 100 characters and " ...".
const std::string kHugeHeadCut = "t1.kd2: step block 1 (STEP   " + std::string(93, '1') + " ...) is cut short";

const FailureCase kFailureCases[] = {
    {"NoConfig", [](KdvJob& j) { std::filesystem::remove(j.Home() + "/kadon.cfg"); },
     KDV_CONFIG_ERROR "No such file or directory"},
    {"EightLines", [](KdvJob& j) { j.Config(8); },
     KDV_CONFIG_ERROR "has 8 lines; 9 are needed (line 9 names the model)"},
    {"EmptyLine9",
     [](KdvJob& j) {
       WriteBytes(j.Home() + "/kadon.cfg",
                  "gedit\r\nM.exe\r\n\r\n\r\n\r\n1\r\nx\r\ny\r\n\r\n/a.dat\r\n");
     },
     KDV_CONFIG_ERROR "line 9 (the model) is empty"},
    {"MissingDataFile", [](KdvJob& j) { j.Config(9, j.InModel("none.dat")); },
     KDV_CONFIG_ERROR "line 9 names {model}none.dat: No such file or directory"},
    {"NoRunSummary", [](KdvJob& j) { std::filesystem::remove(j.InModel("t1.kd3")); },
     KDV_SUMMARY_ERROR "(No such file or directory)"},
    {"RunSummaryIsAFolder",
     [](KdvJob& j) {
       std::filesystem::remove(j.InModel("t1.kd3"));
       std::filesystem::create_directory(j.InModel("t1.kd3"));
     },
     KDV_SUMMARY_ERROR "(Is a directory)"},
    {"NoStepsNoStruts",
     [](KdvJob& j) { WriteBytes(j.InModel("t1.kd3"), "TEST WALL\r\n0 5 0 0 0\r\n"); },
     KDV_SUMMARY_ERROR "(no step to show: line 2 gives no step count)"},
    // The run summary counts a step that the graphic result file does not
    // hold: the graphic result file was cut, and it is the one named.
    {"NoStepBlock",
     [](KdvJob& j) { WriteBytes(j.InModel("t1.kd2"), T1ModelPart() + "STEP   -1000\r\n"); },
     "{base}.kd2: the file holds 0 of the 1 steps that {base}.kd3 counts; the file may be cut. Run the analysis "
     "again."},
    {"BlockCutShort",
     [](KdvJob& j) {
       const std::string kd2 = ViewerFixture("t1.kd2");
       WriteBytes(j.InModel("t1.kd2"), kd2.substr(0, kd2.find(" 4   .001   4")));
     },
     "t1.kd2: step block 1 (STEP   1) is cut short"},
    // A node line of the model section written twice, in a wall without
    // supports: no later table of the model section takes the line pushed
    // out of the node lines.
    {"ModelNodeLineWrittenTwice",
     [](KdvJob& j) {
       WriteBytes(j.InModel("t1.kd2"),
                  ReplaceOnce(T1WithoutSupports(), " 2   2.5   1 \r\n", " 2   2.5   1 \r\n 2   2.5   1 \r\n"));
       WriteBytes(j.InModel("t1.kd3"), kT1WithoutSupportsKd3);
     },
     "{base}.kd2: line 8, the model section's node line 3 of 5, names record 2, which an earlier line named: the "
     "table is short of a line"},
    {"HugeStepNumberCutShort",
     [](KdvJob& j) {
       WriteBytes(j.InModel("t1.kd2"), T1ModelPart() + "STEP   " + std::string(1000000, '1') + "\r\nCUT\r\n");
     },
     kHugeHeadCut.c_str()},
    // Only a regular file is read: a folder or a pipe (which would block
    // the open or the read) in place of the result file is refused.
    {"ResultFileIsAFolder",
     [](KdvJob& j) {
       std::filesystem::remove(j.InModel("t1.kd2"));
       std::filesystem::create_directory(j.InModel("t1.kd2"));
     },
     "{base}.kd2: the file cannot be read (Is a directory)"},
    {"ResultFileIsAPipe",
     [](KdvJob& j) {
       std::filesystem::remove(j.InModel("t1.kd2"));
       ASSERT_EQ(mkfifo(j.InModel("t1.kd2").c_str(), 0644), 0);
     },
     "{base}.kd2: the file cannot be read (Invalid argument)"},
    {"ConfigIsAPipe",
     [](KdvJob& j) {
       std::filesystem::remove(j.Home() + "/kadon.cfg");
       ASSERT_EQ(mkfifo((j.Home() + "/kadon.cfg").c_str(), 0644), 0);
     },
     KDV_CONFIG_ERROR "Invalid argument"},
};

INSTANTIATE_TEST_SUITE_P(Cases, KdvStartFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged table of a step block is told naming the graphic result file
// and the block (the one-step file is only the viewer's copy of it), and
// the viewer ends with status 1: a strut line whose number no strut has,
// and a node table short of a line, whose next lines moved up. Node lines
// in another order, each node once, are a whole table.
TEST(Kdv, ADamagedTableIsToldNamingTheResultFile) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int status;
    const char* told;  // part of the one box; "" none
  } const cases[] = {
      {"a strut number no strut has", "   1    25.500\r\n", "   7    25.500\r\n", 1,
       "t1.kd2: step block 1 (STEP   1): line 25, strut line 1 of 1, has the record number 7, expected 0 to 1"},
      {"a node line dropped", " 3   .004   2 \r\n", "", 1,
       "t1.kd2: step block 1 (STEP   1): line 20, node line 5 of 5, names record 1, which an earlier line named: the "
       "table is short of a line"},
      {"node lines in another order", " 2   .002   1 \r\n 3   .004   2 \r\n", " 3   .004   2 \r\n 2   .002   1 \r\n", 0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdvJob job;
    WriteBytes(job.InModel("t1.kd2"), ReplaceOnce(ViewerFixture("t1.kd2"), c.from, c.to));
    WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n 1   5   1   1   0 \r\n");
    EXPECT_EQ(job.Run(30), c.status);
    const auto messages = job.Messages();
    if (*c.told == '\0') {
      EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find(job.Base() + ".kd2: step block 1 (STEP   1): "), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.told), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("kdx2"), std::string::npos) << messages[0];
  }
}

// White pixels of the displacement panel (upper right), away from the
// caption box in the middle.
int WhitePixelsOfDisplacementPanel(const std::string& png) {
  const QImage image(QString::fromStdString(png));
  int n = 0;
  for (int y = image.height() / 10; y < image.height() * 45 / 100; ++y) {
    for (int x = image.width() * 55 / 100; x < image.width() * 98 / 100; ++x) {
      if (image.pixel(x, y) == qRgb(255, 255, 255)) ++n;
    }
  }
  return n;
}

TEST(Kdv, MeasuredDisplacementsOverTheDisplacementPanel) {
  KdvJob plain;
  ASSERT_EQ(plain.Run(), 0);
  KdvJob measured;
  WriteBytes(measured.InModel("t1.back"), "STEP 1 2024 3 10 2024 3 12\r\nCAL\r\nEND\r\n");
  WriteBytes(measured.InModel("t1.mea"),
             "#1 2024 3 10\r\n0 -1\r\n5 -3\r\n10 -1\r\n"
             "#2 2024 3 11\r\n0 -1\r\n5 -3\r\n10 -1\r\n\r\n");
  ASSERT_EQ(measured.Run(), 0);
  EXPECT_TRUE(measured.Messages().empty());
  EXPECT_EQ(WhitePixelsOfDisplacementPanel(plain.Snapshots() + "/kdv-pctPlot-0001.png"), 0);
  EXPECT_GT(WhitePixelsOfDisplacementPanel(measured.Snapshots() + "/kdv-pctPlot-0001.png"), 20);
}

TEST(Kdv, DamagedCommandFileStillShowsTheSteps) {
  KdvJob job;
  WriteBytes(job.InModel("t1.back"), "STEP 1 2024 3 10\r\nCAL\r\n");
  ASSERT_EQ(job.Run(), 0);
  const auto messages = job.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "역해석 명령파일 " + job.Base() +
                             ".back을 읽을 수가 없습니다.\\r\\n확인후 다시 실행하십시오");
  EXPECT_EQ(job.SnapshotNames(), Snapshots(1));
}

// The viewer's window driven by `kdcheck gui` (first line `program kdv`) on
// a 1280 x 1024 screen: its first size lies within the screen, so that its
// buttons can be pressed; they step through the blocks.
TEST(KdvGui, TheWindowFitsTheScreenAndItsButtonsStep) {
  KdvJob job;
  WriteBytes(job.InModel("t1.kd2"), StepsFile({"STEP   1 ", "STEP   2 ", "STEP   3 "}));
  WriteBytes(job.InModel("t1.kd3"), "TEST WALL\r\n 3   5   0   1   0 \r\n");
  const std::string script = job.Home() + "/../t.script", out = job.Home() + "/../out.txt";
  const std::string png = job.Home() + "/../plot.png";
  WriteBytes(script,
             "program kdv\nshow frmkdr\nshow frme1\nshow cmdEnd\nshow txtStepNo\nclick cmdNext\nshow txtStepNo\n"
             "click cmdLast\nshow txtStepNo\nclick cmdPrev\nshow txtStepNo\nsnap pctPlot " + png + "\nclick cmdEnd\n");
  const std::string command = "env -u KADON_HOME KADON_MSGLOG=" + job.Home() + "/../gui.log" +
                              " QT_QPA_PLATFORM=offscreen:configfile=" + std::string(KADON_TEST_DATA) +
                              "/kdr/screen-1280x1024.json " + KADON_BIN_DIR + "/kdcheck gui --home " + job.Home() +
                              " " + script + " > " + out + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string shown = ReadBytes(out);
  ASSERT_EQ(WEXITSTATUS(status), 0) << shown;
  // Geometries are printed in twips (15 a pixel).
  auto geometry = [&shown](const std::string& name) {
    const std::regex pattern(name + ": .* geometry=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+)");
    std::smatch m;
    std::array<int, 4> g{-1, -1, -1, -1};
    if (std::regex_search(shown, m, pattern))
      for (int i = 0; i < 4; ++i) g[static_cast<size_t>(i)] = std::stoi(m[i + 1]) / 15;
    return g;
  };
  const auto window = geometry("frmkdr"), panel = geometry("frme1"), end = geometry("cmdEnd");
  ASSERT_GE(window[2], 1) << shown;
  EXPECT_GE(window[0], 0);
  EXPECT_GE(window[1], 0);
  EXPECT_LE(window[0] + window[2], 1280) << shown;
  EXPECT_LE(window[1] + window[3], 1024) << shown;
  EXPECT_LE(panel[1] + end[1] + end[3], window[3]) << "the end button lies inside the window";
  std::vector<std::string> steps;
  for (size_t at = shown.find("txtStepNo: ["); at != std::string::npos; at = shown.find("txtStepNo: [", at + 1))
    steps.push_back(shown.substr(at + 12, shown.find(']', at) - at - 12));
  ASSERT_EQ(steps.size(), 4u) << shown;
  for (size_t i = 0; i < steps.size(); ++i) steps[i].erase(0, steps[i].find_first_not_of(' '));
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "2"}));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

}  // namespace
}  // namespace kadon
