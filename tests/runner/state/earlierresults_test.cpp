// The earlier results of a model, set aside while a run goes on: put back
// byte for byte after a failure, let go after a finished run, and the
// leftovers of a killed run cleared.
#include "runner/state/earlierresults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "tests/runner/run/runtest.h"

namespace kadon {
namespace {

using kdrtest::Folder;
using kdrtest::ReadBytes;

const std::vector<std::string> kResults = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The files are set aside by renaming (the run finds none of them and makes
// its own), and a refusal puts each back over what the run made; a file the
// run made where there was none stays or goes as asked.
TEST(EarlierResults, SetAsideAndPutBackByRenaming) {
  for (const bool removeNew : {false, true}) {
    SCOPED_TRACE(removeNew ? "run's new files removed" : "run's new files kept");
    Folder f;
    const std::string base = f / "벽체 1";
    for (const std::string& ext : kResults) {
      if (ext != ".dbg") Write(base + ext, "earlier " + ext + "\r\n지하 2층\r\n");
    }
    {
      EarlierResults kept(base);
      for (const std::string& ext : kResults) EXPECT_FALSE(std::filesystem::exists(base + ext)) << ext;
      for (const std::string& ext : kResults) Write(base + ext, "the run's " + ext);
      EXPECT_TRUE(kept.PutBack(removeNew));
      // Once: a second call changes nothing.
      Write(base + ".out", "later");
      EXPECT_TRUE(kept.PutBack(removeNew));
    }
    for (const std::string& ext : kResults) {
      if (ext == ".dbg") {
        EXPECT_EQ(std::filesystem::exists(base + ext), !removeNew);
      } else if (ext == ".out") {
        EXPECT_EQ(ReadBytes(base + ext), "later");
      } else {
        EXPECT_EQ(ReadBytes(base + ext), "earlier " + ext + "\r\n지하 2층\r\n") << ext;
      }
    }
    // Nothing hidden is left beside them.
    for (const std::string& name : Names(f.Path())) EXPECT_NE(name[0], '.') << name;
  }
}

// A finished run lets the earlier files go; its own stay.
TEST(EarlierResults, DiscardLetsTheEarlierFilesGo) {
  Folder f;
  const std::string base = f / "wall";
  for (const std::string& ext : kResults) Write(base + ext, "earlier");
  EarlierResults kept(base);
  for (const std::string& ext : kResults) Write(base + ext, "new");
  kept.Discard();
  for (const std::string& ext : kResults) EXPECT_EQ(ReadBytes(base + ext), "new");
  std::vector<std::string> want;
  for (const std::string& ext : kResults) want.push_back("wall" + ext);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Names(f.Path()), want);
}

// A trace the run appends to stays in place and is cut back to its length;
// a link stays a link, the file it names set aside in its own folder; a
// file the user protected is left to the run.
TEST(EarlierResults, AppendedTraceLinksAndProtectedFiles) {
  Folder f;
  const std::string base = f / "wall";
  std::filesystem::create_directory(f / "elsewhere");
  Write(base + ".dbg", "earlier trace\r\n");
  Write(f / "elsewhere/kd2", "earlier kd2\r\n");
  std::filesystem::create_symlink(f / "elsewhere/kd2", base + ".kd2");
  Write(base + ".tot", "protected summary");
  std::filesystem::permissions(base + ".tot", std::filesystem::perms::owner_read);
  const bool rootWrites = MayRewrite(base + ".tot");  // the superuser may write anything
  {
    EarlierResults kept(base, true);
    EXPECT_EQ(ReadBytes(base + ".dbg"), "earlier trace\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(base + ".kd2"));
    EXPECT_FALSE(std::filesystem::exists(f / "elsewhere/kd2"));
    EXPECT_TRUE(std::filesystem::exists(f / "elsewhere/.kd2.kept"));
    if (!rootWrites) {
      EXPECT_EQ(ReadBytes(base + ".tot"), "protected summary");
    }
    {
      TextWriter trace;
      ASSERT_TRUE(trace.Open(base + ".dbg", TextWriter::Mode::Append));
      trace.WriteLine("the run's iterations");
      ASSERT_TRUE(trace.Close());
    }
    Write(base + ".kd2", "the run's kd2");  // through the link
    EXPECT_TRUE(kept.PutBack(false));
  }
  EXPECT_EQ(ReadBytes(base + ".dbg"), "earlier trace\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(base + ".kd2"));
  EXPECT_EQ(ReadBytes(base + ".kd2"), "earlier kd2\r\n");
  EXPECT_EQ(ReadBytes(base + ".tot"), "protected summary");
}

// A file that cannot be put back is named in one box with the system's
// reason and where the earlier file waits; the others are put back.
TEST(EarlierResults, AFileThatCannotBePutBackIsNamed) {
  Folder f;
  const std::string base = f / "wall";
  for (const std::string& ext : kResults) Write(base + ext, "earlier " + ext);
  EarlierResults kept(base);
  // Something took the set-aside listing away: it cannot come back.
  std::filesystem::remove(KeptResultPath(base + ".out"));
  std::filesystem::create_directory(base + ".kd1");  // a folder in the way
  std::filesystem::create_directory(base + ".kd1/x");
  EXPECT_FALSE(kept.PutBack());
  const std::vector<std::string> log = f.MessageLog();
  ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
  EXPECT_NE(log[0].find("RUN FILE : THE EARLIER RESULTS CANNOT ALL BE PUT BACK\\r\\n" + base +
                        ".out (No such file or directory); the earlier file is kept as " +
                        KeptResultPath(base + ".out")),
            std::string::npos)
      << log[0];
  EXPECT_NE(log[0].find(base + ".kd1 ("), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("the earlier file is kept as " + KeptResultPath(base + ".kd1")), std::string::npos);
  EXPECT_EQ(ReadBytes(KeptResultPath(base + ".kd1")), "earlier .kd1");
  for (const char* ext : {".dbg", ".kd2", ".kd3", ".tot"}) EXPECT_EQ(ReadBytes(base + ext), "earlier " + std::string(ext));
}

// Ending the program at once settles the current results: put back after a
// failure, let go after the user's end of the run.
TEST(EarlierResults, EndingTheProgramSettlesThem) {
  struct Ended {
    int status;
  };
  for (const int status : {1, 0}) {
    SCOPED_TRACE(status);
    Folder f;
    const std::string base = f / "wall";
    Write(base + ".kd2", "earlier");
    {
      EarlierResults kept(base);
      kept.MakeCurrent();
      Write(base + ".kd2", "the run's");
      SetEndProgramHookForTesting([](int s) { throw Ended{s}; });
      try {
        EndProgramAtOnce(status);
      } catch (const Ended& e) {
        EXPECT_EQ(e.status, status);
      }
      SetEndProgramHookForTesting({});
    }
    EXPECT_EQ(EarlierResults::Current(), nullptr);
    EXPECT_EQ(ReadBytes(base + ".kd2"), status != 0 ? "earlier" : "the run's");
    EXPECT_FALSE(std::filesystem::exists(KeptResultPath(base + ".kd2")));
  }
}

// The temporary files of the rewrites of a killed run of the model are
// cleared. Its set-aside results (put back by RecoverInterruptedRun),
// another model's files, the model's own temporary file (the main
// program's save) and the lock stay.
TEST(EarlierResults, StaleFilesOfAKilledRunAreCleared) {
  Folder f;
  const std::string base = f / "wall";
  const std::vector<std::string> stale = {".wall.tot.AbC123", ".wall.sav.x1Y2z3", ".wall.savstate.k9K9k9",
                                          ".wall.stepsav.QQQQQQ"};
  const std::vector<std::string> kept = {".wall.dat.AbC123", ".wall.kdr-lock",  ".other.tot.AbC123",
                                         ".wall.tot.AbC12",  ".wall.tot.AbC1234", "wall.tot",
                                         ".wall.kd2.kept.x", ".wall.out.kept",   ".wall.tot.kept"};
  for (const std::string& name : stale) Write(f / name, "x");
  for (const std::string& name : kept) Write(f / name, "x");
  ClearStaleRunFiles(base);
  std::vector<std::string> want = kept;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Names(f.Path()), want);
}

// The earlier results a killed run left set aside: put back in the places
// of its partial files, or, where it had finished its results, removed;
// one line names the model and the files; nothing set aside, no line.
// Another model's set-aside files and a result the killed run made where
// there was none stay.
TEST(EarlierResults, AKilledRunsSetAsideResultsArePutBackOrRemoved) {
  struct Case {
    const char* what;
    std::vector<std::string> setAside;  // extensions with a ".wall<ext>.kept"
    RunNote note;
    const char* line;  // "" none
  };
  const Case cases[] = {
      {"the whole set, killed part way", {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"}, RunNote::None,
       "ENDED WITHOUT ITS END; THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK (.out, .dbg, .kd1, .kd2, .kd3, .tot)"},
      {"a part of the set, killed part way", {".out", ".kd2"}, RunNote::None,
       "ENDED WITHOUT ITS END; THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK (.out, .kd2)"},
      {"a back analysis with its first-run copies, killed part way", {".out", ".kd2", ".fout", ".fkd2", ".temp"},
       RunNote::None,
       "ENDED WITHOUT ITS END; THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK (.out, .kd2, .fout, .fkd2, .temp)"},
      {"killed after it finished", {".out", ".kd2"}, RunNote::Finished,
       "ENDED WITHOUT ITS END; IT HAD FINISHED ITS RESULTS, THE EARLIER RESULTS IT HAD SET ASIDE ARE REMOVED (.out, "
       ".kd2)"},
      {"finished, the set-aside files left behind", {".out", ".fkd1"}, RunNote::LeftBehind,
       "COULD NOT REMOVE THE EARLIER RESULTS IT HAD SET ASIDE; OLDER THAN THE RESULTS IN THEIR PLACE, THEY ARE "
       "REMOVED, NOT PUT BACK (.out, .fkd1)"},
      {"nothing set aside", {}, RunNote::None, ""},
  };
  const std::vector<std::string> all = {".out",  ".dbg",  ".kd1",  ".kd2",  ".kd3",  ".tot",
                                        ".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    const std::string base = f / "지하 벽";
    for (const std::string& ext : all) Write(base + ext, "killed run's " + ext);
    for (const std::string& ext : c.setAside) Write(f / (".지하 벽" + ext + ".kept"), "earlier " + ext);
    Write(f / ".other.out.kept", "another model's");
    const std::string line = RecoverInterruptedRun(base, c.note);
    if (*c.line == '\0') {
      EXPECT_EQ(line, "");
    } else {
      EXPECT_EQ(line, "RUN FILE : A RUN OF " + base + " " + c.line);
    }
    for (const std::string& ext : all) {
      const bool aside = std::find(c.setAside.begin(), c.setAside.end(), ext) != c.setAside.end();
      EXPECT_EQ(ReadBytes(base + ext), aside && c.note == RunNote::None ? "earlier " + ext : "killed run's " + ext)
          << ext;
    }
    std::vector<std::string> want = {".other.out.kept"};
    for (const std::string& ext : all) want.push_back("지하 벽" + ext);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Names(f.Path()), want);
  }
}

// The first-run copies of a back analysis are set aside once the run is
// about to write them, and put back with the other results; a copy the run
// wrote where there was none goes at every put back, as it tells nothing
// of a run that did not end. A finished run lets them go.
TEST(EarlierResults, FirstRunCopiesAreSetAsideWhenTheRunWritesThem) {
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "put back");
    Folder f;
    const std::string base = f / "벽체 1";
    const std::vector<std::string> before = {".fout", ".fkd2", ".temp"};
    Write(base + ".out", "earlier .out");
    for (const std::string& ext : before) Write(base + ext, "earlier " + ext);
    {
      EarlierResults kept(base);
      EXPECT_EQ(ReadBytes(base + ".fout"), "earlier .fout");  // not the run's yet
      kept.SetAsideToo(base, kFirstRunFiles, std::size(kFirstRunFiles));
      for (const char* ext : kFirstRunFiles) {
        EXPECT_FALSE(std::filesystem::exists(base + ext)) << ext;
        Write(base + ext, std::string("the run's ") + ext);
      }
      Write(base + ".out", "the run's .out");
      if (finished) {
        EXPECT_TRUE(kept.Discard());
      } else {
        EXPECT_TRUE(kept.PutBack(false));
      }
    }
    for (const char* ext : kFirstRunFiles) {
      const bool was = std::find(before.begin(), before.end(), ext) != before.end();
      if (finished) {
        EXPECT_EQ(ReadBytes(base + ext), std::string("the run's ") + ext);
      } else if (was) {
        EXPECT_EQ(ReadBytes(base + ext), "earlier " + std::string(ext));
      } else {
        EXPECT_FALSE(std::filesystem::exists(base + ext)) << ext;
      }
    }
    EXPECT_EQ(ReadBytes(base + ".out"), finished ? "the run's .out" : "earlier .out");
    for (const std::string& name : Names(f.Path())) EXPECT_NE(name[0], '.') << name;
  }
}

// The restart pair the run found is kept in its place (a second name of the
// same file) when the run is about to replace it by renames: a continued
// run killed before then still finds it where it was. Every end that puts
// the earlier results back puts that pair back too, whole; where there was
// none, the run's pair goes. A finished run keeps its own pair. A killed
// run's kept pair is put back by the next run, or removed when the killed
// run had finished; where there was none, the killed run's pair stays, as
// its first-run copies do. A kept pair is no earlier result for KeepsAny.
TEST(EarlierResults, TheRestartPairIsPutBackWithTheResults) {
  enum class End { PutBack, Discard, KilledPartWay, KilledFinished };
  struct Case {
    const char* what;
    bool earlierPair;
    End end;
    bool runsPair;  // the pair afterwards is the run's; otherwise the earlier one (or none)
    bool replaced = true;  // the run replaced the pair before its end
  };
  const Case cases[] = {
      {"refused before it replaced the pair", true, End::PutBack, false, false},
      {"killed before it replaced the pair", true, End::KilledPartWay, false, false},
      {"refused", true, End::PutBack, false},
      {"finished", true, End::Discard, true},
      {"killed part way", true, End::KilledPartWay, false},
      {"killed after it finished", true, End::KilledFinished, true},
      {"refused, no earlier pair", false, End::PutBack, false},
      {"finished, no earlier pair", false, End::Discard, true},
      {"killed part way, no earlier pair", false, End::KilledPartWay, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    const std::string base = f / "흙막이 벽";
    if (c.earlierPair) {
      Write(base + ".sav", "earlier .sav");
      Write(base + ".savstate", "earlier .savstate");
    }
    {
      EarlierResults kept(base);
      ASSERT_EQ(kept.KeepInPlace(base, kRestartPairFiles, std::size(kRestartPairFiles)), "");
      EXPECT_FALSE(kept.KeepsAny());
      // Kept in place: a continued run finds the pair as it was.
      EXPECT_EQ(ReadBytes(base + ".sav"), c.earlierPair ? "earlier .sav" : "");
      EXPECT_EQ(ReadBytes(base + ".savstate"), c.earlierPair ? "earlier .savstate" : "");
      // The run replaces the pair by renames, as it writes it.
      for (const char* ext : kRestartPairFiles) {
        if (!c.replaced) break;
        Write(f / "new", std::string("the run's ") + ext);
        ASSERT_TRUE(RenameFile(f / "new", base + ext));
      }
      if (c.end == End::PutBack) {
        EXPECT_TRUE(kept.PutBack(false));
      } else if (c.end == End::Discard) {
        EXPECT_TRUE(kept.Discard());
      }
    }
    if (c.end == End::KilledPartWay) RecoverInterruptedRun(base, RunNote::None);
    if (c.end == End::KilledFinished) RecoverInterruptedRun(base, RunNote::Finished);
    for (const char* ext : kRestartPairFiles) {
      const std::string want = c.runsPair ? std::string("the run's ") + ext
                               : c.earlierPair ? std::string("earlier ") + ext
                                               : "";
      EXPECT_EQ(ReadBytes(base + ext), want) << ext;
      EXPECT_EQ(std::filesystem::exists(base + ext), !want.empty()) << ext;
    }
    for (const std::string& name : Names(f.Path())) EXPECT_NE(name[0], '.') << name;
  }
}

// A set-aside file a finished run cannot remove (a folder took its place)
// fails the end: one box names it with the system's reason, the action
// given for it runs once, and the run's files stay.
TEST(EarlierResults, ASetAsideFileThatCannotBeRemovedIsNamed) {
  Folder f;
  const std::string base = f / "wall";
  for (const std::string& ext : kResults) Write(base + ext, "earlier " + ext);
  EarlierResults kept(base);
  int leftBehind = 0;
  kept.OnLeftBehind([&leftBehind] { ++leftBehind; });
  for (const std::string& ext : kResults) Write(base + ext, "the run's " + ext);
  const std::string aside = KeptResultPath(base + ".kd3");
  std::filesystem::remove(aside);
  std::filesystem::create_directories(aside + "/x");
  EXPECT_FALSE(kept.Discard());
  EXPECT_EQ(leftBehind, 1);
  const std::vector<std::string> log = f.MessageLog();
  ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
  EXPECT_NE(log[0].find("RUN FILE : THE EARLIER RESULTS SET ASIDE CANNOT ALL BE REMOVED; THE RUN'S RESULTS ARE WHOLE, "
                        "AND THE NEXT RUN OF THE MODEL REMOVES THESE FILES, OLDER THAN THEM, AND DOES NOT PUT THEM "
                        "BACK\\r\\n" +
                        aside + " (Is a directory)"),
            std::string::npos)
      << log[0];
  for (const std::string& ext : kResults) EXPECT_EQ(ReadBytes(base + ext), "the run's " + ext);
  for (const std::string& ext : kResults) {
    if (ext != ".kd3") {
      EXPECT_FALSE(std::filesystem::exists(KeptResultPath(base + ext))) << ext;
    }
  }
  // Once: nothing is kept afterwards.
  EXPECT_TRUE(kept.Discard());
  EXPECT_EQ(leftBehind, 1);
}

}  // namespace
}  // namespace kadon
