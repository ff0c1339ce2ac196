#include "platform/core/files.h"
#include "platform/core/filelock.h"
#include "platform/core/programend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace kadon {

namespace {

std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// "/a/./b//c/../d" as "/a/b/d"; used only where the result is checked to
// name the same folder (a ".." after a symbolic link may not).
std::string WithoutDots(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

// The path the program was started by, made absolute: argv[0] when it names
// a path, else the first executable of that name on PATH, as the shell
// found it; "" when neither leads to the running executable (a caller may
// pass any argv[0]).
std::string StartedPath(const std::string& startFolder) {
  std::string argv0;
  if (const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC); fd >= 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
      const char* end = static_cast<const char*>(std::memchr(buf, '\0', static_cast<size_t>(n)));
      argv0.append(buf, end != nullptr ? static_cast<size_t>(end - buf) : static_cast<size_t>(n));
      if (end != nullptr) break;
    }
    close(fd);
  }
  if (argv0.empty()) return "";
  auto absolute = [&startFolder](const std::string& path) {
    return path.front() == '/' ? path : (startFolder == "/" ? "" : startFolder) + "/" + path;
  };
  std::string found;
  if (argv0.find('/') != std::string::npos) {
    found = absolute(argv0);
  } else if (const char* path = std::getenv("PATH"); path != nullptr) {
    std::istringstream entries(path);
    for (std::string entry; std::getline(entries, entry, ':');) {
      const std::string candidate = absolute((entry.empty() ? "." : entry) + "/" + argv0);
      struct stat st{};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
        found = candidate;
        break;
      }
    }
  }
  return !found.empty() && SameFile(found, "/proc/self/exe") ? found : "";
}

// The current folder the program was started in, taken once, before any
// change of folder.
const std::string& StartFolder() {
  static const std::string folder = CurrentFolder();
  return folder;
}

// `path` made absolute from `from`, its dots taken out where that names the
// same file (a ".." after a link leads elsewhere than the text says).
std::string AbsoluteFrom(const std::string& from, const std::string& path) {
  const std::string raw = path.front() == '/' ? path : (from == "/" ? "" : from) + "/" + path;
  const std::string tidy = WithoutDots(raw);
  return SameFile(tidy, raw) ? tidy : raw;
}

// The folder of the executable as it was started. A program folder may hold
// symbolic links to the programs of a build: a program started through one
// belongs to the link's folder, where its kadon.cfg and its fellow programs
// are, not to the folder of the file the link names. Taken once, while the
// current folder is still the one the program was started in.
const std::string& StartedFolder() {
  static const std::string folder = [] {
    const std::string& here = StartFolder();
    if (const std::string started = StartedPath(here); !started.empty()) {
      return AbsoluteFrom(here, FolderPart(started));
    }
    // The executable itself, every link resolved.
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return here;
    const std::string exe = FolderPart(std::string(buf, static_cast<size_t>(n)));
    return exe.empty() ? here : exe;
  }();
  return folder;
}

// Before main, so that no change of the current folder comes first.
[[maybe_unused]] const bool startedFolderTaken = !StartedFolder().empty();

}  // namespace

std::string ProgramFolder() {
  // A relative program folder is one from the folder the program was
  // started in: the program moves to a model's folder, and the programs it
  // starts run there.
  if (const std::string home = PathVariable("KADON_HOME"); !home.empty()) return FolderFromStartFolder(home);
  return StartedFolder();
}

bool IsPathVariable(std::string_view name) {
  static constexpr std::string_view kPathVariables[] = {"KADON_HOME", "KADON_MSGLOG", "KADON_PRINT_TO_FILE",
                                                        "KADON_SNAPSHOT_DIR"};
  return std::find(std::begin(kPathVariables), std::end(kPathVariables), name) != std::end(kPathVariables);
}

std::string PathVariable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? "" : FromStartFolder(value);
}

std::string FromStartFolder(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return AbsoluteFrom(StartFolder(), path);
}

std::string FolderFromStartFolder(const std::string& path) {
  std::string folder = FromStartFolder(path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string InProgramFolder(const std::string& name) {
  std::string folder = ProgramFolder();
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string CurrentFolder() {
  std::vector<char> buf(4096);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool SetCurrentFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

// ---------------------------------------------------------------- reading

namespace {

// The read failure a test asked for: the file's identity and the byte at
// which its reads begin to fail.
struct ReadFailure {
  bool on = false;
  dev_t dev = 0;
  ino_t ino = 0;
  long after = 0;
};
ReadFailure g_readFailure;

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void FailReadsForTesting(const std::string& path, long afterBytes) {
  g_readFailure = ReadFailure{};
  struct stat st{};
  if (path.empty() || stat(path.c_str(), &st) != 0) return;
  g_readFailure = ReadFailure{true, st.st_dev, st.st_ino, afterBytes};
}

int OpenForReading(const std::string& path) {
  int fd;
  do {
    // Non-blocking: a pipe with no writer (or a device) in place of a file
    // must not hang the open; only a regular file is read on.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : errno;
    close(fd);
    errno = e;
    return -1;
  }
  // Reads of a regular file never block; the flag goes so that nothing
  // downstream meets EAGAIN.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

long ReadSome(int fd, char* buffer, unsigned long size) {
  if (g_readFailure.on) {
    struct stat st{};
    if (fstat(fd, &st) == 0 && st.st_dev == g_readFailure.dev && st.st_ino == g_readFailure.ino) {
      const off_t at = lseek(fd, 0, SEEK_CUR);
      if (at >= g_readFailure.after) {
        errno = EIO;
        return -1;
      }
      size = std::min<unsigned long>(size, static_cast<unsigned long>(g_readFailure.after - at));
    }
  }
  for (;;) {
    const ssize_t n = read(fd, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

namespace {

// Memory of megabytes that is yet to be touched: the system may back it
// with large pages, so that filling it takes a few page faults instead of
// thousands (a tenth of a large result file's reading went to them).
void AskForLargePages(char* data, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  if (size < 2 * kLarge) return;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + size) & ~(kLarge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = OpenForReading(path);
  if (fd < 0) return false;
  // A regular file's size is known: its bytes are read straight into one
  // buffer of that size (a result file runs to megabytes), not copied in
  // through a small one. A file that grows meanwhile is read on to its end.
  struct stat st{};
  long n = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.reserve(static_cast<size_t>(st.st_size));
    AskForLargePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size() && (n = ReadSome(fd, bytes.data() + got, bytes.size() - got)) > 0) {
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  char buf[65536];
  if (n >= 0) {
    while ((n = ReadSome(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
  }
  const int e = errno;
  close(fd);
  if (n < 0) {
    bytes.clear();
    errno = e != 0 ? e : EIO;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- rewriting

std::string RewriteTargetOf(const std::string& path) {
  std::string p = path;
  // As many links as the system itself follows; a loop ends at the last one.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st{};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(p.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return p;
    const std::string link(buf.data(), static_cast<size_t>(n));
    p = link[0] == '/' ? link : FolderOfPath(p) + "/" + link;
  }
  return p;
}

bool MayRewrite(const std::string& path) {
  const std::string target = RewriteTargetOf(path);
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return errno == ENOENT;
}

namespace {
bool g_failNextWholeCopy = false;
}  // namespace

void FailNextWholeCopyForTesting() { g_failNextWholeCopy = true; }

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t w = write(fd, data + done, size - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

// Copies what is left of `in` to `out`; false (errno set) on a read or a
// write error: a read error is never taken for the end of the source.
bool CopyBytes(int in, int out) {
  char buf[65536];
  for (;;) {
    const long n = ReadSome(in, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0 || !WriteAll(out, buf, static_cast<size_t>(n))) return false;
  }
}

}  // namespace

bool CopyFile(const std::string& from, const std::string& to) {
  int in = OpenForReading(from);
  if (in < 0) return false;
  struct stat st{};
  fstat(in, &st);
  // A copy onto the file itself (the same name, or another name of it)
  // would truncate the source before reading it: there is nothing to do.
  if (struct stat target{}; stat(to.c_str(), &target) == 0 && target.st_dev == st.st_dev &&
                            target.st_ino == st.st_ino) {
    close(in);
    return true;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    int e = errno;
    close(in);
    errno = e;
    return false;
  }
  bool ok = CopyBytes(in, out);
  int e = errno;
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  errno = e;
  return ok;
}

bool CopyFileWhole(const std::string& from, const std::string& to) {
  int in = OpenForReading(from);
  if (in < 0) return false;
  struct stat st{};
  fstat(in, &st);
  const std::string target = RewriteTargetOf(to);
  if (struct stat old{}; stat(target.c_str(), &old) == 0) {
    if (old.st_dev == st.st_dev && old.st_ino == st.st_ino) {
      close(in);
      return true;
    }
    if (S_ISDIR(old.st_mode)) {
      close(in);
      errno = EISDIR;
      return false;
    }
  }
  if (!MayRewrite(target)) {
    const int e = errno;
    close(in);
    errno = e;
    return false;
  }
  const size_t slash = target.find_last_of('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmpl = FolderOfPath(target) + "/." + name + ".XXXXXX";
  std::vector<char> temp(tmpl.begin(), tmpl.end());
  temp.push_back('\0');
  const int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    const int e = errno;
    close(in);
    errno = e;
    return false;
  }
  fchmod(out, st.st_mode & 0777);
  bool ok = CopyBytes(in, out);
  int e = errno;
  close(in);
  if (ok && fsync(out) != 0) {
    ok = false;
    e = errno;
  }
  if (close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && g_failNextWholeCopy) {
    g_failNextWholeCopy = false;
    ok = false;
    e = ENOSPC;
  }
  if (ok && rename(temp.data(), target.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) unlink(temp.data());
  errno = e;
  return ok;
}

bool KeepAlsoAs(const std::string& from, const std::string& to) {
  struct stat st{};
  if (lstat(from.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (unlink(to.c_str()) != 0 && errno != ENOENT) return false;
  if (link(from.c_str(), to.c_str()) == 0) return true;
  // A file system without hard links (FAT, some network shares) takes a
  // copy instead; any other failure is the folder's.
  if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK &&
      errno != ENOSYS) {
    return false;
  }
  return CopyFileWhole(from, to);
}

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  // Two names of one file (a file kept under a second name that nothing
  // replaced meanwhile): the system's rename leaves both, so `from` goes
  // here, as a rename would take it away.
  struct stat a{}, b{};
  if (lstat(from.c_str(), &a) == 0 && lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
      S_ISREG(a.st_mode)) {
    return unlink(from.c_str()) == 0;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  return errno == EEXIST && IsFolder(path);
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string MakeTempFile(const std::string& folder, const std::string& prefix) {
  std::string dir = folder;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  std::string tmpl = dir + "/" + prefix + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) return "";
  close(fd);
  return buf.data();
}

namespace {

// flock(LOCK_EX | LOCK_NB) of fd. Whoever looks whether the lock is held
// (FileLockIsBusy) holds it for an instant: a lock found taken is tried
// again for a while (50 times in 0.1 s) before it counts as another
// program's, which holds it for its whole run. 0, or -1 with errno set.
int LockExclusive(int fd) {
  for (int tries = 1;; ++tries) {
    int result;
    do {
      result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno != EWOULDBLOCK || tries == 50) return result;
    const timespec pause{0, 2'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

FileLock::Outcome FileLock::Take(const std::string& path, bool create) {
  Release();
  const int flags = (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // A holder that ends removes the file: a lock taken on the file it had
  // open is on a file no name leads to any more, and is taken again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return Outcome::Unavailable;
    if (LockExclusive(fd) != 0) {
      const int e = errno;
      close(fd);
      errno = e;
      return e == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
    }
    struct stat held{}, named{};
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      removes_ = create;
      if (removes_) SetEndProgramAction(this, [this](int) { Release(); });
      return Outcome::Held;
    }
    close(fd);
  }
  errno = EAGAIN;
  return Outcome::Unavailable;
}

void FileLock::KeepFile() {
  if (!removes_) return;
  removes_ = false;
  SetEndProgramAction(this, {});
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // The file goes while the lock is still held: no one can take a lock on
  // it after that and think it the model's.
  if (removes_) {
    unlink(path_.c_str());
    SetEndProgramAction(this, {});
  }
  close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
  removes_ = false;
}

bool FileLockIsBusy(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  int result;
  do {
    result = flock(fd, LOCK_SH | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  const bool busy = result != 0 && errno == EWOULDBLOCK;
  close(fd);
  return busy;
}

}  // namespace kadon
