// A lock this program holds on a file (the system's flock): one holder at a
// time. The system lets it go when the program ends, however it ends (also
// after a kill), so a lock is never left behind; the file itself stays.
#ifndef KADON_PLATFORM_FILELOCK_H
#define KADON_PLATFORM_FILELOCK_H

#include <string>

namespace kadon {

class FileLock {
public:
  enum class Outcome {
    Held,         // this program holds the lock now
    Busy,         // another program holds it
    Unavailable,  // the file cannot be opened or locked (errno set)
  };
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks `path`, made empty first when `create` and it is not there. The
  // descriptor is closed when a program is started, so that a program this
  // one starts never holds the lock. A lock file this lock made (`create`)
  // is removed as the lock is let go, also when the program ends at once,
  // so that no file is left behind; whoever takes a lock makes sure that
  // its file is still the one the name leads to.
  Outcome Take(const std::string& path, bool create);
  void Release();
  // The lock file this lock made stays when the lock goes: what its holder
  // wrote in it is for the next holder to read.
  void KeepFile();
  bool IsHeld() const { return fd_ >= 0; }

private:
  int fd_ = -1;
  std::string path_;
  bool removes_ = false;
};

// Whether another program holds the lock on `path` now; false when the
// file is not there or cannot be locked. Leaves nothing: it holds a shared
// lock for an instant, which a Take at that instant waits out.
bool FileLockIsBusy(const std::string& path);

}  // namespace kadon

#endif  // KADON_PLATFORM_FILELOCK_H
