#include "common/runlock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/genSub.h"

namespace kadon {

std::string RunLockPath(const std::string& inputPath) {
  const std::string base = StripExtension(inputPath);
  const size_t sep = base.find_last_of("/\\");
  const std::string folder = sep == std::string::npos ? std::string() : base.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? base : base.substr(sep + 1);
  return folder + "." + name + ".kdr-lock";
}

FileLock::Outcome TakeRunLock(const std::string& inputPath, FileLock& lock) {
  const FileLock::Outcome outcome = lock.Take(RunLockPath(inputPath), true);
  if (outcome != FileLock::Outcome::Unavailable) return outcome;
  // A folder that takes no new file: the model itself holds the lock (no
  // program can replace it there, so its identity stays for the run).
  if (errno != EACCES && errno != EROFS && errno != EPERM) return outcome;
  if (RunIsGoingOn(inputPath)) return FileLock::Outcome::Busy;
  return lock.Take(inputPath, false);
}

bool RunIsGoingOn(const std::string& inputPath) {
  return FileLockIsBusy(RunLockPath(inputPath)) || FileLockIsBusy(inputPath);
}

namespace {
constexpr char kFinishedNote[] = "finished\n";
constexpr char kLeftBehindNote[] = "left behind\n";
}  // namespace

void NoteRun(const std::string& inputPath, RunNote note) {
  const char* text = note == RunNote::Finished ? kFinishedNote : note == RunNote::LeftBehind ? kLeftBehindNote : "";
  // Only a lock file there already (the one this run holds) is written.
  const int fd = open(RunLockPath(inputPath).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  const size_t n = std::strlen(text);
  const ssize_t written = write(fd, text, n);
  (void)written;  // without the note the next run puts the earlier results back: the safe side
  close(fd);
}

RunNote LastRunNote(const std::string& inputPath) {
  const int fd = open(RunLockPath(inputPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return RunNote::None;
  char buf[16] = {};
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  const std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  if (text == kFinishedNote) return RunNote::Finished;
  if (text == kLeftBehindNote) return RunNote::LeftBehind;
  return RunNote::None;
}

void ClearRunFinished(const std::string& inputPath) {
  const int fd = open(RunLockPath(inputPath).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) close(fd);
}

std::string RunGoingOnText(const std::string& inputPath) {
  return inputPath + "\r\n이 모델의 해석이 진행 중입니다. 그 해석이 끝난 뒤에 다시 실행하십시오." +
         "\r\n(A run of this model is going on; run it again when it has ended.)";
}

}  // namespace kadon
