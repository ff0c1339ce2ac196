// The result files of whole kdr runs as the main program starts them: one
// run of a model at a time, the earlier results back after every refusal,
// the total summary written beside the model whatever the temporary folder,
// and what a killed run left cleared.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/genSub.h"
#include "common/runlock.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;
using kdrtest::ReadBytes;
using kdrtest::ReadLines;

const std::vector<std::string> kResults = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};

std::string Base(const std::string& model) { return StripExtension(model); }

std::vector<std::string> Example(const char* name) {
  return ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/" + name);
}

bool Logged(const KdrJob& job, const std::string& text) {
  for (const std::string& line : job.MessageLog()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Every file of the model's folder: its bytes and its modification time.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> FolderState(const KdrJob& job) {
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> state;
  for (const auto& e : std::filesystem::directory_iterator(job.ModelFolder())) {
    state[e.path().filename().string()] = {ReadBytes(e.path().string()), e.last_write_time()};
  }
  return state;
}

// A result file without the lines that tell the clock.
std::string WithoutClock(const std::string& path) {
  std::string out;
  for (const std::string& line : ReadLines(path)) {
    if (line.find("Date : ") != std::string::npos || line.find("Time :  ") != std::string::npos ||
        line.find("TOTAL SOLUTION TIME") != std::string::npos) {
      continue;
    }
    out += line + "\n";
  }
  return out;
}

// A run asked for while another run of the model holds its lock is refused
// with a box saying so, in every run mode, and touches nothing: every file
// of the folder keeps its bytes and its time. Once the lock is gone, the
// model runs.
TEST(KdrFiles, ARunOfAModelWhoseRunIsGoingOnIsRefusedAndTouchesNothing) {
  KdrJob job("내 모델");
  const std::string model = job.ModelFromLines(Example("strutted-wall.dat"), "wall 1.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  ASSERT_FALSE(RunIsGoingOn(model));
  ASSERT_NE(job.ViewerRecord(), "");  // the viewer runs detached
  std::filesystem::remove(job.InHome("kdv.record"));
  std::filesystem::remove(job.InHome("messages.log"));
  {
    FileLock lock;
    ASSERT_EQ(TakeRunLock(model, lock), FileLock::Outcome::Held);
    EXPECT_TRUE(RunIsGoingOn(model));
    const auto before = FolderState(job);
    for (const char* mode : {"1", "2", "3", "9"}) {
      SCOPED_TRACE(mode);
      job.Config(mode, model);
      std::filesystem::remove(job.InHome("messages.log"));
      EXPECT_EQ(job.Run(), 1);
      const std::vector<std::string> log = job.MessageLog();
      ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
      EXPECT_NE(log[0].find(model + "\\r\\n이 모델의 해석이 진행 중입니다."), std::string::npos) << log[0];
      EXPECT_EQ(FolderState(job), before);
      EXPECT_EQ(job.ViewerRecord(0.2), "");
    }
  }
  // The lock's file goes with the lock.
  EXPECT_FALSE(RunIsGoingOn(model));
  EXPECT_FALSE(std::filesystem::exists(RunLockPath(model)));
  job.Config("1", model);
  EXPECT_EQ(job.Run(), 0);
  EXPECT_FALSE(std::filesystem::exists(RunLockPath(model)));
}

// Two runs of one model started together, as two clicks in the main program
// start them: an analysis, then a back analysis started by mistake (no
// command or measurement file) while the first still runs. The second is refused by the first's lock,
// without a file of its own; the first's results equal those of the same
// analysis run alone.
TEST(KdrFiles, TwoRunsStartedTogetherLeaveTheFirstRunsResults) {
  KdrJob job;
  // The richer bundled model, its every step screen saved: a run long
  // enough that the second surely starts while the first goes on.
  const std::string model = job.ModelFromFile(std::string(KADON_SOURCE_DIR) + "/examples/ss1.DAT", "wall.dat");
  job.SnapshotsTo(job.InHome("snapshots"));
  std::filesystem::create_directory(job.InHome("snapshots"));
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  std::map<std::string, std::string> alone;
  for (const std::string& ext : kResults) alone[ext] = WithoutClock(Base(model) + ext);
  std::filesystem::remove(job.InHome("messages.log"));

  // An earlier set of another wall's results, which the first run replaces.
  const std::string bytes = ReadBytes(model);
  job.ModelFromLines(Example("strutted-wall.dat"), "wall.dat");
  ASSERT_EQ(job.Run(), 0);
  std::ofstream(model, std::ios::binary | std::ios::trunc) << bytes;
  std::filesystem::remove(job.InHome("messages.log"));

  const pid_t first = job.Start();
  ASSERT_GT(first, 0);
  // The first run holds the lock once it has read kadon.cfg: the second
  // then reads its own run mode.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!RunIsGoingOn(model) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(RunIsGoingOn(model)) << "the first run never held its lock";
  // Held still while the second starts, so that a loaded machine, slow to
  // start the second, cannot let the first end before the second meets
  // its lock; the lock stays held meanwhile.
  ASSERT_EQ(kill(first, SIGSTOP), 0);
  job.Config("2", model);
  const int second = KdrJob::Wait(job.Start());
  ASSERT_EQ(kill(first, SIGCONT), 0);
  const int firstStatus = KdrJob::Wait(first);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(firstStatus, 0);
  EXPECT_TRUE(Logged(job, "이 모델의 해석이 진행 중입니다.")) << testing::PrintToString(job.MessageLog());
  for (const std::string& ext : kResults) EXPECT_EQ(WithoutClock(Base(model) + ext), alone[ext]) << ext;
  for (const std::string& name : job.ModelFiles()) {
    EXPECT_NE(name[0], '.') << name;
  }
}

// A temporary folder that does not exist is no concern of the total
// summary: its scratch file lies beside the model. The run ends with
// status 0, its summary written, nothing hidden left.
TEST(KdrFiles, ATemporaryFolderThatDoesNotExistIsNoConcern) {
  KdrJob job;
  const std::string model = job.ModelFromLines(Example("strutted-wall.dat"), "wall.dat");
  job.SetEnv("TMPDIR", job.InHome("no such folder"));
  job.Config("1", model);
  EXPECT_EQ(job.Run(), 0) << testing::PrintToString(job.MessageLog());
  const std::vector<std::string> tot = ReadLines(Base(model) + ".tot");
  ASSERT_FALSE(tot.empty());
  EXPECT_TRUE(std::find(tot.begin(), tot.end(), ">> Strut Force <<") != tot.end());
  for (const std::string& name : job.ModelFiles()) {
    EXPECT_NE(name[0], '.') << name;
  }
  EXPECT_NE(job.ViewerRecord(), "");
}

// Every refusal puts the earlier results back byte for byte: the engine's
// refusals of a wall without stiffness or a strut of negative stiffness (a
// strut of zero area is no refusal: it acts with its initial load alone),
// and a full disk (every
// write past a few kilobytes of a file fails, as on a full disk). The box
// names the cause; no hidden file is left, no viewer starts.
TEST(KdrFiles, RefusalsPutTheEarlierResultsBack) {
  struct Case {
    const char* what;
    const char* record;  // the line of the example to change (its first word and number)
    const char* from;
    const char* to;
    long fileSizeLimit;
    const char* box;
  };
  const Case cases[] = {
      {"negative wall modulus", "VWALL   1", "2.1E+07", "-2.1E+07", 0, "Zero or Negative Diagonal"},
      {"zero wall modulus", "VWALL   1", "2.1E+07", "0", 0, "Zero or Negative Diagonal"},
      {"negative strut area", "STRUT   1", ".01198", "-.01198", 0, "STRUT 1"},
      {"full disk", nullptr, nullptr, nullptr, 4096, "(File too large)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job;
    const std::string model = job.ModelFromLines(Example("strutted-wall.dat"), "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    std::map<std::string, std::string> earlier;
    for (const std::string& ext : kResults) earlier[ext] = ReadBytes(Base(model) + ext);
    ASSERT_GT(earlier[".kd2"].size(), 4096u);
    ASSERT_NE(job.ViewerRecord(), "");  // the viewer runs detached
    std::filesystem::remove(job.InHome("kdv.record"));
    std::filesystem::remove(job.InHome("messages.log"));

    if (c.record != nullptr) {
      std::vector<std::string> lines = Example("strutted-wall.dat");
      bool changed = false;
      for (std::string& line : lines) {
        if (line.rfind(c.record, 0) != 0) continue;
        line.replace(line.find(c.from), std::string(c.from).size(), c.to);
        changed = true;
      }
      ASSERT_TRUE(changed);
      job.ModelFromLines(lines, "wall.dat");
    }
    job.LimitFileSize(c.fileSizeLimit);
    EXPECT_EQ(job.Run(), 1);
    EXPECT_TRUE(Logged(job, c.box)) << testing::PrintToString(job.MessageLog());
    EXPECT_FALSE(Logged(job, "CANNOT ALL BE PUT BACK")) << testing::PrintToString(job.MessageLog());
    for (const std::string& ext : kResults) EXPECT_EQ(ReadBytes(Base(model) + ext), earlier[ext]) << ext;
    for (const std::string& name : job.ModelFiles()) {
      EXPECT_NE(name[0], '.') << name;
    }
    EXPECT_EQ(job.ViewerRecord(0.2), "");
  }
}

// What a killed run left is cleared by the next run of the model: the
// set-aside results and the temporary files of its rewrites. The main
// program's temporary file of the model itself stays.
TEST(KdrFiles, TheNextRunClearsWhatAKilledRunLeft) {
  KdrJob job;
  const std::string model = job.ModelFromLines(Example("strutted-wall.dat"), "wall.dat");
  for (const char* name : {".wall.tot.Ab12Cd", ".wall.out.kept", ".wall.tot.kept", ".wall.dat.Ab12Cd"}) {
    std::ofstream(job.InModel(name)) << "left by a kill";
  }
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  std::vector<std::string> hidden;
  for (const std::string& name : job.ModelFiles()) {
    if (name[0] == '.') hidden.push_back(name);
  }
  EXPECT_EQ(hidden, (std::vector<std::string>{".wall.dat.Ab12Cd"}));
}

// A run killed part way (SIGKILL, a power cut) leaves the earlier results
// set aside under hidden names and its own partial files in their places.
// The next run of the model, once it holds the lock and before anything
// else, puts the earlier set back (or, where the killed run had finished
// its results, or had finished but could not remove the set, removes it)
// and says so in one line; what it does next,
// refused or not, starts from there. A run refused because another run of
// the model goes on (a held lock) leaves the set as it found it.
TEST(KdrFiles, TheNextRunPutsBackWhatAKilledRunSetAside) {
  struct Case {
    const char* what;
    // What the killed run noted in its lock file: its results whole, or a
    // set-aside file it could not remove at its end.
    RunNote killedRunNoted;
    bool nextRefused;        // the next run refuses the model (a wall without stiffness)
    bool lockHeld;           // another run of the model goes on
    int status;
    const char* line;        // part of the one line told; "" none
    const char* resultsOf;   // whose results lie in place at the end: "earlier", "killed", "next"
  };
  const Case cases[] = {
      {"killed part way, next refused", RunNote::None, true, false, 1,
       "THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK", "earlier"},
      {"killed part way, next runs", RunNote::None, false, false, 0, "THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK",
       "next"},
      {"killed after finishing, next refused", RunNote::Finished, true, false, 1,
       "IT HAD FINISHED ITS RESULTS, THE EARLIER RESULTS IT HAD SET ASIDE ARE REMOVED", "killed"},
      // The run before finished, but could not remove what it had set aside:
      // older than its results, that is never put back over them.
      {"finished, its set-aside files left behind, next refused", RunNote::LeftBehind, true, false, 1,
       "COULD NOT REMOVE THE EARLIER RESULTS IT HAD SET ASIDE; OLDER THAN THE RESULTS IN THEIR PLACE, THEY ARE "
       "REMOVED, NOT PUT BACK",
       "killed"},
      {"a run going on", RunNote::None, false, true, 1, "", "killed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job("내 모델");
    std::vector<std::string> lines = Example("strutted-wall.dat");
    if (c.nextRefused) {
      for (std::string& line : lines) {
        const size_t at = line.rfind("VWALL   1", 0) == 0 ? line.find("2.1E+07") : std::string::npos;
        if (at != std::string::npos) line = line.substr(0, at) + "0" + line.substr(at + 7);
      }
    }
    const std::string model = job.ModelFromLines(lines, "wall 1.dat");
    for (const std::string& ext : kResults) {
      std::ofstream(job.InModel(".wall 1" + ext + ".kept"), std::ios::binary) << "earlier " << ext << "\r\n";
      std::ofstream(Base(model) + ext, std::ios::binary) << "killed run's " << ext << "\r\n";
    }
    if (c.killedRunNoted != RunNote::None) {
      // The run before: it held the lock and noted what it left; a kill
      // leaves its lock file, and so does a set-aside file left behind.
      const pid_t killed = fork();
      if (killed == 0) {
        FileLock lock;
        if (TakeRunLock(model, lock) != FileLock::Outcome::Held) _exit(2);
        NoteRun(model, c.killedRunNoted);
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(killed, &status, 0), killed);
      ASSERT_EQ(WEXITSTATUS(status), 0);
      ASSERT_TRUE(std::filesystem::exists(RunLockPath(model)));
      ASSERT_FALSE(RunIsGoingOn(model));
    }
    FileLock going;
    if (c.lockHeld) {
      ASSERT_EQ(TakeRunLock(model, going), FileLock::Outcome::Held);
    }
    const auto before = FolderState(job);
    job.Config("1", model);
    EXPECT_EQ(job.Run(), c.status);
    const std::vector<std::string> log = job.MessageLog();
    size_t told = 0;
    for (const std::string& line : log) {
      if (line.find("RUN FILE : A RUN OF ") == std::string::npos) continue;
      ++told;
      EXPECT_NE(line.find(c.line), std::string::npos) << line;
      EXPECT_NE(line.find(Base(model)), std::string::npos) << line;
    }
    EXPECT_EQ(told, *c.line == '\0' ? 0u : 1u) << testing::PrintToString(log);
    if (c.lockHeld) {
      EXPECT_EQ(FolderState(job), before);
      continue;
    }
    for (const std::string& ext : kResults) {
      const std::string now = ReadBytes(Base(model) + ext);
      const std::string of = c.resultsOf;
      if (of == "next") {
        EXPECT_EQ(now.find("earlier"), std::string::npos) << ext;
        EXPECT_EQ(now.find("killed"), std::string::npos) << ext;
        if (ext == ".out") {
          EXPECT_GT(now.size(), 1000u);
        }
      } else {
        EXPECT_EQ(now, of + (of == "killed" ? " run's " : " ") + ext + "\r\n") << ext;
      }
    }
    for (const std::string& name : job.ModelFiles()) EXPECT_NE(name[0], '.') << name;
    EXPECT_FALSE(RunIsGoingOn(model));
  }
}

}  // namespace
}  // namespace kadon
