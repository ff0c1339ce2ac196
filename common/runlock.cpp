#include "common/runlock.h"

#include <cerrno>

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

std::string RunGoingOnText(const std::string& inputPath) {
  return inputPath + "\r\n이 모델의 해석이 진행 중입니다. 그 해석이 끝난 뒤에 다시 실행하십시오." +
         "\r\n(A run of this model is going on; run it again when it has ended.)";
}

}  // namespace kadon
