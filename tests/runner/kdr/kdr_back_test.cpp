// Whole runs of the kdr program in run mode 2, the back analysis by the
// optimizer, as the main program starts it (see kdrjob.h): the inputs that
// end the program, the optimizer's error, and the runs refused or warned
// about because a file of the back analysis cannot be written. Each case
// checks the message boxes in the order they came.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/genSub.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;
using kdrtest::ReadBytes;
using kdrtest::ReadLines;

// A cantilever in sand, two excavation steps.
const char* kCantilever = KADON_TEST_DATA "/runner/back/replay-cantilever.dat";

// A restart file that cannot be written, with no older one left behind.
const std::string kNoOlderRestartFile =
    "이전 재시작 파일은 남아 있지 않으므로 다음 계속 실행(CON)은 처음부터 시작합니다.";
const std::string kRestartBox = "재시작 파일을 쓰지 못했습니다. " + kNoOlderRestartFile;
// The record of the model beside it cannot be written (after step 2).
const std::string kRecordBox = "재시작 파일의 모델 기록을 쓰지 못했으므로 단계 2 이후의 재시작점은 없습니다. ";

// The result files of a run, the total summary last.
const char* const kResultFiles[] = {".out", ".kd1", ".kd2", ".kd3", ".tot"};

const char* kReadErrorBox = "역해석 명령파일 또는 계측데이터 파일을 읽는데 에러가 있습니다.";

// The text of every logged message box, in order (CR LF as the log writes
// it: \r\n).
std::vector<std::string> BoxTexts(const KdrJob& job) {
  std::vector<std::string> texts;
  for (const std::string& line : job.MessageLog()) {
    // The run's summary line is no box.
    if (line.rfind("RUN SUMMARY : ", 0) == 0) continue;
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
      fields.push_back(line.substr(from, tab - from));
      from = tab + 1;
    }
    fields.push_back(line.substr(from));
    texts.push_back(fields.size() > 3 ? fields[3] : line);
  }
  return texts;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

// A measurement set on 1 January 2020: three points of the wall's top
// metres.
void WriteMeasurements(const std::string& base) {
  kdrtest::WriteLines(base + ".mea", {"# 2020 1 1", "0 10", "1 8", "2 6", ""});
}

// The model of `lines` as wall.dat, fitted at step 2 to the measurements
// above by the optimizer (run mode 2); the base of its files.
std::string StepTwoBackAnalysisOf(KdrJob& job, const std::vector<std::string>& lines) {
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  const std::string base = StripExtension(model);
  kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "END", ""});
  WriteMeasurements(base);
  job.Config("2", model);
  return base;
}

// A mode-1 run first, so that a .tot and a started viewer exist; then the
// back analysis on the same model. The viewer count is then 1 when the
// back analysis started none.
void RunForwardFirst(KdrJob& job, const std::string& model) {
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  ASSERT_NE(job.ViewerRecord(), "");
  ASSERT_TRUE(std::filesystem::exists(StripExtension(model) + ".tot"));
  job.Config("2", model);
}

TEST(KdrBack, InputsThatCannotBeReadEndTheProgram) {
  struct Case {
    const char* what;
    std::vector<std::string> back;  // empty: no file
    bool mea;
    bool backBytesWithoutLastLineBreak;
    const char* readerBox;  // the reader's message, after the path
  };
  const Case cases[] = {
      {"missing .mea", {"RES", "STE 2 2020 1 1", "CAL", "END", ""}, false, false,
       ".mea을 읽을 수가 없습니다.\\r\\n확인후 다시 실행하십시오"},
      // The block of step 2 runs to the end of the file: the file ends
      // inside it.
      {"CAL at the end of the .back", {"RES", "STE 2 2020 1 1", "CAL"}, true, true,
       ".back을 읽을 수가 없습니다.\\r\\n확인후 다시 실행하십시오"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job;
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(kCantilever, "wall.dat");
    const std::string base = StripExtension(model);
    RunForwardFirst(job, model);
    std::filesystem::remove(job.InHome("messages.log"));
    std::vector<std::string> earlier;
    for (const char* ext : kResultFiles) earlier.push_back(ReadBytes(base + ext));
    if (c.backBytesWithoutLastLineBreak) {
      std::string bytes;
      for (const std::string& l : c.back) bytes += l + "\r\n";
      bytes.resize(bytes.size() - 2);
      std::ofstream(base + ".back", std::ios::binary) << bytes;
    } else {
      kdrtest::WriteLines(base + ".back", c.back);
    }
    if (c.mea) WriteMeasurements(base);

    EXPECT_EQ(job.Run(), 1);
    const std::string reader = std::string(c.mea ? "역해석 명령파일 " : "계측치 파일 ") + base +
                               c.readerBox;
    EXPECT_EQ(BoxTexts(job), (std::vector<std::string>{reader, kReadErrorBox}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a viewer would have noted itself
    EXPECT_EQ(job.ViewerStarts(), 1);
    // The earlier run's results are all there, byte for byte.
    for (size_t i = 0; i < std::size(kResultFiles); ++i) {
      EXPECT_EQ(ReadBytes(base + kResultFiles[i]), earlier[i]) << kResultFiles[i];
    }
    EXPECT_NE(earlier[0].find("TOTAL SOLUTION TIME"), std::string::npos);
    EXPECT_NE(earlier[4], "");
  }
}

// A pipe in place of the command file or the measurement file would block
// an ordinary open: the program ends within seconds with the file's box,
// as for a file that cannot be read.
TEST(KdrBack, APipeInPlaceOfAnInputEndsTheProgram) {
  struct Case {
    const char* extension;
    const char* reader;
  };
  for (const Case& c : {Case{".back", "역해석 명령파일 "}, Case{".mea", "계측치 파일 "}}) {
    SCOPED_TRACE(c.extension);
    KdrJob job;
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(kCantilever, "wall.dat");
    const std::string base = StripExtension(model);
    kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "END", ""});
    WriteMeasurements(base);
    std::filesystem::remove(base + c.extension);
    ASSERT_EQ(mkfifo((base + c.extension).c_str(), 0644), 0);
    job.Config("2", model);
    EXPECT_EQ(job.Run(30), 1);
    EXPECT_EQ(BoxTexts(job),
              (std::vector<std::string>{std::string(c.reader) + base + c.extension +
                                            "을 읽을 수가 없습니다.\\r\\n확인후 다시 실행하십시오",
                                        kReadErrorBox}));
  }
}

// At-rest coefficient 1 - sin 85 deg = 0.0038: the group's Ka variable has
// its upper bound (the recorded at-rest value) below its lower bound 0.01.
TEST(KdrBack, OptimizerErrorIsShownAndTheRunFinishes) {
  KdrJob job;
  job.WithOptimizer();
  std::vector<std::string> lines = ReadLines(kCantilever);
  for (std::string& l : lines) {
    if (l.find("1.8      1       0       30") != std::string::npos) {
      l = "           1.8      1       0       85     3000        0         85     3000";
    }
  }
  const std::string base = StepTwoBackAnalysisOf(job, lines);

  ASSERT_EQ(job.Run(), 0);
  // The soil's range warning of the model reading counts in the summary.
  EXPECT_EQ(BoxTexts(job),
            (std::vector<std::string>{"Error : XL(i)>XU(i)",
                                      "역 해석 수행중에 에러가 발생하였습니다.\\r\\n역해석 그룹 =  1Step =   2",
                                      "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\nWARNING : RANGE OF "
                                      "PARAMETER IN SOIL DATA : SOIL 1 FRICTION ANGLE(TOP) = 85 (0 TO 70) "
                                      "AND 1 MORE\\r\\n\\r\\nSee the listing " +
                                          base + ".out"}));
  EXPECT_NE(job.ViewerRecord(), "");
  EXPECT_TRUE(std::filesystem::exists(base + ".tot"));
  // One report per step of the group, then the final run of both steps
  // and the end block.
  const std::vector<std::string> listing = ReadLines(base + ".out");
  std::vector<std::string> seen;
  for (const std::string& l : listing) {
    if (l.rfind("Back Analysis Group =   1", 0) == 0) seen.push_back("report");
    if (l.rfind("Step No.   ", 0) == 0) seen.push_back(l.substr(0, 12));
    if (l.find("TOTAL SOLUTION TIME") != std::string::npos) seen.push_back("end");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"report", "Step No.   1", "report", "Step No.   2",
                                            "Step No.   1", "Step No.   2", "end"}));
}

// Peck envelopes given by step commands follow the fit in part: the start
// of the run says how, once, naming the commands; the run goes on, and the
// run summary counts the warning.
TEST(KdrBack, UnfittedPressureModelIsToldAtTheStart) {
  KdrJob job;
  job.WithOptimizer();
  std::vector<std::string> lines = ReadLines(kCantilever);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("STEP  1", 0) == 0) lines.insert(lines.begin() + i + 1, "      peck1 0.2 0.25 0.25");
    if (lines[i].rfind("STEP  2", 0) == 0) {
      lines.insert(lines.begin() + i + 1, "      PECK2 0.65 0.25 0.25");
      lines.insert(lines.begin() + i + 2, "      PECK1 0.2 0.25 0.25");
      break;
    }
  }
  const std::string base = StepTwoBackAnalysisOf(job, lines);

  ASSERT_EQ(job.Run(), 0);
  const std::string text =
      "BACK ANALYSIS: THE STEPS USE PECK1, PECK2: A PECK OR PECK2 ENVELOPE SCALES WITH THE FITTED Ka; "
      "A PECK1 ENVELOPE DOES NOT FOLLOW THE FIT";
  EXPECT_EQ(BoxTexts(job), (std::vector<std::string>{text, "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\n" +
                                                               text + "\\r\\n\\r\\nSee the listing " + base +
                                                               ".out"}));
  EXPECT_TRUE(Contains(ReadLines(base + ".out"), " ***** WARNING IN " + text));
}

// A plain Peck envelope scales with the fit, an earth-pressure table in its
// surcharge term only: the start of the run says so for both.
TEST(KdrBack, PeckAndTableAreToldWhatTheFitDoesToThem) {
  KdrJob job;
  job.WithOptimizer();
  std::vector<std::string> lines = ReadLines(kCantilever);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("STEP  1", 0) == 0) lines.insert(lines.begin() + i + 1, "      EARTH PRESSURE 0 0 5 2 20 4");
    if (lines[i].rfind("STEP  2", 0) == 0) {
      lines.insert(lines.begin() + i + 1, "      PECK 0.65 0.25 0.25");
      break;
    }
  }
  const std::string base = StepTwoBackAnalysisOf(job, lines);

  ASSERT_EQ(job.Run(), 0);
  const std::string text =
      "BACK ANALYSIS: THE STEPS USE EARTH, PECK: A PECK OR PECK2 ENVELOPE SCALES WITH THE FITTED Ka; "
      "AN EARTH-PRESSURE TABLE FOLLOWS THE FIT IN ITS SURCHARGE TERM ONLY";
  const std::vector<std::string> boxes = BoxTexts(job);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], text);
  EXPECT_TRUE(Contains(ReadLines(base + ".out"), " ***** WARNING IN " + text));
}

// The model is beyond the tables, or a file of the back analysis cannot be
// written (a folder stands in its place).
// The back analysis repeats the steps at every evaluation: the design
// block that kd writes after the last step is passed over each time
// without a warning.
TEST(KdrBack, TheDesignBlockIsWarnedAtNoEvaluation) {
  const std::vector<std::string> ss1 = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/ss1.DAT");
  const auto design = std::find(ss1.begin(), ss1.end(), "DESIGN");
  const auto end = std::find(design, ss1.end(), "END");
  ASSERT_NE(end, ss1.end());
  std::vector<std::string> lines = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_EQ(lines.back(), "END");
  lines.insert(lines.end() - 1, design, end);
  KdrJob job;
  job.WithOptimizer();
  const std::string base = StepTwoBackAnalysisOf(job, lines);
  ASSERT_EQ(job.Run(), 0);
  const std::vector<std::string> listing = ReadLines(base + ".out");
  EXPECT_TRUE(Contains(listing, "TOTAL SOLUTION TIME"));
  EXPECT_FALSE(Contains(listing, "UNKNOWN STEP COMMAND"));
  EXPECT_FALSE(Contains(listing, "WARNING IN WARNING"));
}

// The back analysis runs the model's steps in its first run, at every
// evaluation and in its final run: a Point Plus line past its 18th depth is
// still told once in the listing, and once in the run summary and its box,
// as by an analysis run.
TEST(KdrBack, DepthsLeftOverOnAPointLineAreToldOnce) {
  std::vector<std::string> lines = ReadLines(kCantilever);
  const auto output = std::find(lines.begin(), lines.end(), "Output      0");
  ASSERT_NE(output, lines.end());
  const std::string points =
      "Point Plus  0.3 0.8 1.3 1.8 2.3 2.8 3.3 3.8 4.3 4.8 5.3 5.8 6.3 6.8 7.3 7.8 8.3 8.8 9.3 9.8";
  lines.insert(output + 1, points);
  KdrJob job;
  job.WithOptimizer();
  const std::string base = StepTwoBackAnalysisOf(job, lines);
  ASSERT_EQ(job.Run(), 0);
  const std::string text = "WARNING : DEPTH LEFT OVER IN POINT PLUS, LINE 14 : POINT PLUS  0.3 0.8 1.3 1.8 2.3 2.8 3.3 "
                           "3.8 4.3 4.8 5.3 5.8 6.3 6.8 7.3 7.8 8.3 8.8 9.3 9.8 (A POINT LINE HOLDS 18 DEPTHS, UP TO "
                           "ITS 20TH FIELD; THE DEPTHS 9.3 9.8 ARE SKIPPED)";
  const std::vector<std::string> listing = ReadLines(base + ".out");
  EXPECT_TRUE(Contains(listing, "Back Analysis Group =   1"));
  EXPECT_EQ(std::count(listing.begin(), listing.end(), " ***** " + text), 1);
  EXPECT_EQ(BoxTexts(job), (std::vector<std::string>{"RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\n" + text +
                                                     "\\r\\n\\r\\nSee the listing " + base + ".out"}));
}

TEST(KdrBack, FilesAndLimitsOfTheBackAnalysis) {
  std::vector<std::string> sixty = {
      "SOIL   1   Sand",
      "           1.8      1       0       30     3000        0         30     3000", "",
      "PROFILE   1    20        1      1", "",
      "VWALL   1    10      .01198           .000204        2.1E+07     1      1      1     0", ""};
  for (int s = 1; s <= 60; ++s) {
    sixty.push_back("STEP " + std::to_string(s));
    sixty.push_back("  EXCAVATION " + std::to_string(0.1 * s));
  }
  sixty.push_back("END");
  // The cantilever with a note in step 1, which the step reader skips: the
  // back analysis runs the step at every evaluation of its group.
  std::vector<std::string> noted = ReadLines(kCantilever);
  const auto dig = std::find(noted.begin(), noted.end(), "      EXCAVATION 3");
  ASSERT_NE(dig, noted.end());
  noted.insert(dig, "      * 현장 메모: 1단계 굴착 전 계측");
  const std::string note = "WARNING : UNKNOWN STEP COMMAND IN STEP 1, LINE 17 : * 현장 메모: 1단계 굴착 전 계측 "
                           "(THE LINE IS SKIPPED)";
  struct Case {
    const char* what;
    std::vector<std::string> model;  // empty: the cantilever
    const char* folder;              // made a folder beside the model
    int status;
    std::function<std::vector<std::string>(const std::string& base)> boxes;
    std::function<std::string(const std::string& base)> listingLine;  // once in the listing
  };
  const Case cases[] = {
      {"60 steps", sixty, nullptr, 1,
       [](const std::string&) {
         return std::vector<std::string>{
             "BACK ANALYSIS: AT MOST 59 STEPS, 29 PROFILE LAYERS AND 30 SUPPORTS (THIS MODEL: 60, 1, 0)"};
       },
       [](const std::string&) {
         return std::string(" ***** ERROR IN BACK ANALYSIS: AT MOST 59 STEPS, 29 PROFILE LAYERS AND 30 "
                            "SUPPORTS (THIS MODEL: 60, 1, 0)");
       }},
      {"snapshot file", {}, ".stepsav", 1,
       [](const std::string& base) {
         return std::vector<std::string>{"SNAPSHOT FILE " + base + ".stepsav CANNOT BE WRITTEN"};
       },
       [](const std::string& base) {
         return " ***** ERROR IN SNAPSHOT FILE " + base + ".stepsav CANNOT BE WRITTEN";
       }},
      // A folder in place of the restart file is no older restart file.
      {"restart file", {}, ".sav", 0,
       [](const std::string& base) {
         return std::vector<std::string>{base + ".sav (Is a directory)\\r\\n" + kRestartBox,
                                         "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\nRESTART FILE " + base +
                                             ".sav CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2\\r\\n\\r\\n"
                                             "See the listing " +
                                             base + ".out"};
       },
       [](const std::string& base) {
         return " ***** WARNING IN RESTART FILE " + base +
                ".sav CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2";
       }},
      // The record beside the restart file cannot be written: the box names
      // the record, and no restart file is left that no record names.
      {"record of the model", {}, ".savstate", 0,
       [](const std::string& base) {
         return std::vector<std::string>{
             base + ".savstate (Is a directory)\\r\\n" + kRecordBox + kNoOlderRestartFile,
             "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\nRESTART FILE " + base +
                 ".sav : ITS RECORD OF THE MODEL " + base +
                 ".savstate CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2\\r\\n\\r\\nSee the listing " + base +
                 ".out"};
       },
       [](const std::string& base) {
         return " ***** WARNING IN RESTART FILE " + base + ".sav : ITS RECORD OF THE MODEL " + base +
                ".savstate CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2";
       }},
      // A step's warning is told by the final run alone, as in an analysis
      // run, however often the group's evaluations repeat the step.
      {"a note in step 1", noted, nullptr, 0,
       [&note](const std::string& base) {
         return std::vector<std::string>{"RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\n" + note +
                                         "\\r\\n\\r\\nSee the listing " + base + ".out"};
       },
       [&note](const std::string&) { return " ***** " + note; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job;
    job.WithOptimizer();
    const std::string model = c.model.empty() ? job.ModelFromFile(kCantilever, "wall.dat")
                                              : job.ModelFromLines(c.model, "wall.dat");
    const std::string base = StripExtension(model);
    kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
    WriteMeasurements(base);
    if (c.folder != nullptr) std::filesystem::create_directory(base + c.folder);
    job.Config("2", model);

    EXPECT_EQ(job.Run(), c.status);
    EXPECT_EQ(BoxTexts(job), c.boxes(base));
    const std::vector<std::string> listing = ReadLines(base + ".out");
    EXPECT_EQ(std::count_if(listing.begin(), listing.end(),
                            [&](const std::string& l) { return l.find(c.listingLine(base)) != std::string::npos; }),
              1);
    const bool completed = c.status == 0;
    EXPECT_EQ(Contains(listing, "TOTAL SOLUTION TIME"), completed);
    EXPECT_EQ(std::filesystem::exists(base + ".tot"), completed);
    EXPECT_EQ(job.ViewerRecord(completed ? 10 : 0.5) != "", completed);
    if (c.folder != nullptr) {
      EXPECT_TRUE(std::filesystem::is_directory(base + c.folder));
    }
  }
}

// A folder in place of the restart file is no restart file: a continued
// run (CON) starts anew, as without one, and finishes; the folder stays.
// The engineer who asked to continue is told in a box, and the warning is
// counted in the run summary.
TEST(KdrBack, ARestartFileThatIsAFolderStartsAnew) {
  KdrJob job;
  job.WithOptimizer();
  const std::string model = job.ModelFromFile(kCantilever, "wall.dat");
  const std::string base = StripExtension(model);
  kdrtest::WriteLines(base + ".back", {"CON", "STE 2 2020 1 1", "CAL", "END", ""});
  WriteMeasurements(base);
  std::filesystem::create_directory(base + ".sav");
  job.Config("2", model);

  EXPECT_EQ(job.Run(), 0);
  const std::string refused = "RESTART FILE " + base + ".sav : IT CANNOT BE READ, BACK ANALYSIS STARTS ANEW";
  const std::vector<std::string> boxes = BoxTexts(job);
  ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], refused);
  // The warning of the restart file belongs to no step.
  EXPECT_EQ(boxes[1].rfind("RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\n" + refused, 0), 0u) << boxes[1];
  EXPECT_TRUE(std::filesystem::exists(base + ".temp"));  // the initial run of a fresh start
  EXPECT_TRUE(Contains(ReadLines(base + ".out"), "TOTAL SOLUTION TIME"));
  EXPECT_TRUE(std::filesystem::is_directory(base + ".sav"));
  EXPECT_NE(job.ViewerRecord(), "");
}

// A continued run that finds no restart file starts anew, and says so in
// its listing and one box (a counted warning), when the command file asks
// to continue (CON) or a record of the model stands without its restart
// file. A first run, whose command file asks neither, is not told.
TEST(KdrBack, AContinuedRunWithoutItsRestartFileSaysItStartsAnew) {
  struct Case {
    const char* what;
    const char* first;  // the command file's first line, "" none
    bool record;        // a record of the model beside the model
    bool told;
  };
  const Case cases[] = {
      {"CON, no pair", "CON", false, true},
      {"CONTINUE, a record alone", "CONTINUE", true, true},
      {"neither, a record alone", "", true, true},
      {"neither, no pair", "", false, false},
      {"RES, a record alone", "RES", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job;
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(kCantilever, "지하 벽.dat");
    const std::string base = StripExtension(model);
    std::vector<std::string> back = {"STE 2 2020 1 1", "CAL", "END", ""};
    if (*c.first != '\0') back.insert(back.begin(), c.first);
    kdrtest::WriteLines(base + ".back", back);
    WriteMeasurements(base);
    if (c.record) kdrtest::WriteLines(base + ".savstate", {"a record whose restart file is gone"});
    job.Config("2", model);

    EXPECT_EQ(job.Run(), 0);
    const std::string told = "RESTART FILE " + base + ".sav : IT DOES NOT EXIST, BACK ANALYSIS STARTS ANEW";
    const std::vector<std::string> boxes = BoxTexts(job);
    EXPECT_TRUE(std::filesystem::exists(base + ".temp"));  // the initial run of a fresh start
    EXPECT_EQ(Contains(ReadLines(base + ".out"), " ***** WARNING IN " + told), c.told);
    if (c.told) {
      ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
      EXPECT_EQ(boxes[0], told);
      EXPECT_EQ(boxes[1].rfind("RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\n" + told, 0), 0u) << boxes[1];
    } else {
      EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    }
  }
}

// The cantilever as wall.dat fitted at step 2 by the optimizer, with a
// restart point after it (SAV): the base of its files, "" when the run
// failed or wrote no restart file.
std::string FittedWithARestartPoint(KdrJob& job) {
  job.WithOptimizer();
  const std::string model = job.ModelFromFile(kCantilever, "wall.dat");
  const std::string base = StripExtension(model);
  kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
  WriteMeasurements(base);
  job.Config("2", model);
  return job.Run() == 0 && std::filesystem::is_regular_file(base + ".sav") ? base : "";
}

// A restart file that cannot be written because the user made the older
// one read-only (which stops only an unprivileged user): the user's restart
// point is never removed. A box names the file and the reason and says the
// older file stays; the listing says the same; the file keeps its bytes and
// its mode.
TEST(KdrBack, AProtectedRestartFileIsKept) {
  KdrJob job;
  if (!job.AsUnprivilegedUser()) GTEST_SKIP() << "no unprivileged user on this machine";
  const std::string base = FittedWithARestartPoint(job);
  ASSERT_NE(base, "") << testing::PrintToString(BoxTexts(job));
  ASSERT_EQ(chmod((base + ".sav").c_str(), 0444), 0);
  const std::string kept = ReadBytes(base + ".sav");
  std::filesystem::remove(job.InHome("messages.log"));

  EXPECT_EQ(job.Run(), 0);
  const std::vector<std::string> boxes = BoxTexts(job);
  ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], base + ".sav (Permission denied)\\r\\n재시작 파일을 쓰지 못했습니다. "
                      "이전 재시작 파일은 보호되어 그대로 남아 있습니다. 다음 계속 실행(CON)은 "
                      "그 파일의 이전 재시작점에서 시작합니다.");
  // The warning counts in the run summary.
  EXPECT_EQ(boxes[1].rfind("RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\nRESTART FILE " + base +
                               ".sav CANNOT BE WRITTEN",
                           0),
            0u)
      << boxes[1];
  EXPECT_TRUE(Contains(ReadLines(base + ".out"),
                       " ***** WARNING IN RESTART FILE " + base +
                           ".sav CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2; THE OLDER RESTART FILE "
                           "IS KEPT AS IT WAS"));
  ASSERT_TRUE(std::filesystem::is_regular_file(base + ".sav"));
  EXPECT_EQ(ReadBytes(base + ".sav"), kept);
  EXPECT_EQ(std::filesystem::status(base + ".sav").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
  EXPECT_FALSE(std::filesystem::exists(base + ".sav.old"));
}

// The record of the model beside the restart file cannot be written (the
// user made the earlier one read-only, which stops only an unprivileged
// user): the earlier restart pair stays in its place as it was, and the
// box names the record and says a continued run resumes from the earlier
// restart point, which it then does: no refusal, no group fitted again.
TEST(KdrBack, TheEarlierRestartPointIsKeptWhenItsRecordCannotBeWritten) {
  KdrJob job;
  if (!job.AsUnprivilegedUser()) GTEST_SKIP() << "no unprivileged user on this machine";
  const std::string base = FittedWithARestartPoint(job);
  ASSERT_NE(base, "") << testing::PrintToString(BoxTexts(job));
  const std::string earlierSav = ReadBytes(base + ".sav");
  const std::string earlierRecord = ReadBytes(base + ".savstate");
  ASSERT_EQ(chmod((base + ".savstate").c_str(), 0444), 0);
  // Other readings: another fit, another restart file.
  kdrtest::WriteLines(base + ".mea", {"# 2020 1 1", "0 14", "1 11", "2 8", ""});
  std::filesystem::remove(job.InHome("messages.log"));

  EXPECT_EQ(job.Run(), 0);
  const std::vector<std::string> boxes = BoxTexts(job);
  ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], base + ".savstate (Permission denied)\\r\\n" + kRecordBox +
                          "이전 재시작 파일과 그 모델 기록은 그대로 남아 있습니다. 다음 계속 실행(CON)은 "
                          "그 파일의 이전 재시작점에서 시작합니다.");
  EXPECT_TRUE(Contains(ReadLines(base + ".out"), " ***** WARNING IN RESTART FILE " + base +
                                                     ".sav : ITS RECORD OF THE MODEL " + base +
                                                     ".savstate CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2; "
                                                     "THE OLDER RESTART FILE IS KEPT AS IT WAS"));
  EXPECT_EQ(ReadBytes(base + ".sav"), earlierSav);
  EXPECT_EQ(ReadBytes(base + ".savstate"), earlierRecord);
  EXPECT_FALSE(std::filesystem::exists(base + ".sav.old"));

  // The earlier pair is continued after its last group.
  kdrtest::WriteLines(base + ".back", {"CON", "STE 2 2020 1 1", "CAL", "END", ""});
  std::filesystem::remove(job.InHome("messages.log"));
  EXPECT_EQ(job.Run(), 0) << testing::PrintToString(BoxTexts(job));
  EXPECT_FALSE(Contains(ReadLines(base + ".out"), "RESTART FILE"));
  EXPECT_FALSE(Contains(job.MessageLog(), "RESTART FILE")) << testing::PrintToString(BoxTexts(job));
}

// A restart file that is a link into a folder that takes no new file (the
// rewrite cannot put its temporary file there, nor keep the earlier file
// beside it), or to a file its user made read-only: the user's link and the
// file it names are kept as they were, and the box and the listing say so.
TEST(KdrBack, ARestartFileLinkIsKept) {
  for (const bool folderRefuses : {true, false}) {
    SCOPED_TRACE(folderRefuses ? "read-only folder" : "writable folder");
    KdrJob job;
    if (!job.AsUnprivilegedUser()) GTEST_SKIP() << "no unprivileged user on this machine";
    const std::string base = FittedWithARestartPoint(job);
    ASSERT_NE(base, "") << testing::PrintToString(BoxTexts(job));
    const std::string kept = job.InModel("kept");
    std::filesystem::create_directory(kept);
    std::filesystem::rename(base + ".sav", kept + "/wall.sav");
    std::filesystem::create_symlink(kept + "/wall.sav", base + ".sav");
    const std::string bytes = ReadBytes(kept + "/wall.sav");
    if (folderRefuses) {
      ASSERT_EQ(chmod(kept.c_str(), 0555), 0);
    } else {
      // The rewrite fails for its own reason: the file it names is read-only.
      ASSERT_EQ(chmod((kept + "/wall.sav").c_str(), 0444), 0);
    }
    std::filesystem::remove(job.InHome("messages.log"));

    const int status = job.Run();
    chmod(kept.c_str(), 0755);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> boxes = BoxTexts(job);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(base + ".sav"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(base + ".sav.old")));
    const std::vector<std::string> listing = ReadLines(base + ".out");
    const std::string warning = " ***** WARNING IN RESTART FILE " + base +
                                ".sav CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP 2; THE OLDER RESTART FILE ";
    if (folderRefuses) {
      EXPECT_EQ(boxes[0], base + ".sav (Permission denied)\\r\\n재시작 파일을 쓰지 못했습니다. "
                          "이전 재시작 파일은 보호되어 그대로 남아 있습니다. 다음 계속 실행(CON)은 "
                          "그 파일의 이전 재시작점에서 시작합니다.");
      EXPECT_TRUE(Contains(listing, warning + "IS KEPT AS IT WAS"));
      EXPECT_EQ(ReadBytes(kept + "/wall.sav"), bytes);
    } else {
      // A file its user may not write is protected: kept as well.
      EXPECT_TRUE(Contains(listing, warning + "IS KEPT AS IT WAS"));
      EXPECT_EQ(ReadBytes(kept + "/wall.sav"), bytes);
    }
  }
}

// A run file of the back analysis whose writes all fail (linked to
// /dev/full): the run ends with status 1 and a box naming the file and the
// system's reason; no total summary, no viewer. The listing and the graphic
// result file are written from the set-up on, so their failure shows when
// the first pass closes them, before the copies of the first run.
// The copy of the listing's set-up pages (<model>.temp) that cannot be
// written (a folder in its way) is a counted warning, told in a box, and
// the listing still begins with its title page and input echo, the back
// analysis after them: the same listing as with the copy.
TEST(KdrBack, TheListingsHeadStaysWhenItsCopyCannotBeWritten) {
  std::vector<std::string> listings;
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "copy blocked" : "copy written");
    KdrJob job;
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(kCantilever, "wall.dat");
    const std::string base = StripExtension(model);
    kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "END", ""});
    WriteMeasurements(base);
    if (blocked) std::filesystem::create_directory(base + ".temp");
    job.Config("2", model);
    EXPECT_EQ(job.Run(), 0);
    std::vector<std::string> listing = ReadLines(base + ".out");
    ASSERT_GT(listing.size(), 20u);
    EXPECT_EQ(listing[8], "                      K   A   D   O   N  ");
    const std::string warning = " ***** WARNING IN LISTING: THE COPY OF ITS TITLE PAGE AND INPUT ECHO " + base +
                                ".temp CANNOT BE WRITTEN (Is a directory)";
    EXPECT_EQ(Contains(listing, warning), blocked);
    const std::vector<std::string> boxes = BoxTexts(job);
    if (blocked) {
      ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
      EXPECT_EQ(boxes[0], "파일 복사에 실패했습니다\\r\\n" + base + ".out -> " + base + ".temp (Is a directory)");
      EXPECT_EQ(boxes[1].rfind("RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\nLISTING: THE COPY", 0), 0u)
          << boxes[1];
    } else {
      EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    }
    // Apart from the warning line and the clock, one listing.
    std::string text;
    for (const std::string& line : listing) {
      if (line.find("Date : ") != std::string::npos || line.find("Time :  ") != std::string::npos ||
          line.find("TOTAL SOLUTION TIME") != std::string::npos || line == warning) {
        continue;
      }
      text += line + "\n";
    }
    listings.push_back(text);
  }
  EXPECT_EQ(listings[0], listings[1]);
}

TEST(KdrBack, AFailedWriteOfARunFileEndsTheBackAnalysis) {
  for (const char* extension : {".out", ".kd2"}) {
    SCOPED_TRACE(extension);
    KdrJob job;
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(kCantilever, "wall.dat");
    const std::string base = StripExtension(model);
    kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "END", ""});
    WriteMeasurements(base);
    std::filesystem::create_symlink("/dev/full", base + extension);
    job.Config("2", model);

    EXPECT_EQ(job.Run(), 1);
    EXPECT_EQ(BoxTexts(job), (std::vector<std::string>{"RUN FILE : CANNOT WRITE " + base + extension +
                                                       " (No space left on device)"}));
    EXPECT_FALSE(std::filesystem::exists(base + ".tot"));
    EXPECT_EQ(job.ViewerRecord(0.5), "");
  }
}

}  // namespace
}  // namespace kadon
