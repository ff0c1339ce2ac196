#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/core/process.h"
#include "platform/core/textfile.h"

namespace kadon {

std::string ProgramFolder() {
  if (const char* home = std::getenv("KADON_HOME"); home != nullptr && *home != '\0') {
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return CurrentFolder();
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.find_last_of('/');
  if (slash == std::string::npos) return CurrentFolder();
  return slash == 0 ? "/" : exe.substr(0, slash);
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

bool CopyFile(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st{};
  // Only a regular file is copied: a device or a pipe as the source (a
  // result file linked to /dev/zero, say) would be read for ever and fill
  // the disk.
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : errno;
    close(in);
    errno = e;
    return false;
  }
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
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  int e = errno;
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  errno = e;
  return ok;
}

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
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

bool PrintRaw(const std::string& path) {
  std::vector<std::string> argv;
  if (const char* cmd = std::getenv("KADON_RAW_PRINT"); cmd != nullptr && *cmd != '\0') {
    std::istringstream words(cmd);
    for (std::string w; words >> w;) argv.push_back(w);
  }
  if (argv.empty()) argv = {"lp", "-o", "raw"};
  argv.push_back(path);
  return RunAndWait(argv) == 0;
}

// ---------------------------------------------------------------- registry

namespace {

struct Registry {
  std::vector<TextWriter*> writers;
  std::vector<AtomicTextFile*> rewrites;
  std::function<void(int)> endHook;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // never destroyed: used at exit
  return *registry;
}

}  // namespace

namespace openfiles {

void Register(TextWriter* writer) {
  auto& w = TheRegistry().writers;
  if (std::find(w.begin(), w.end(), writer) == w.end()) w.push_back(writer);
}

void Unregister(TextWriter* writer) {
  auto& w = TheRegistry().writers;
  w.erase(std::remove(w.begin(), w.end(), writer), w.end());
}

void RegisterRewrite(AtomicTextFile* rewrite) {
  auto& r = TheRegistry().rewrites;
  if (std::find(r.begin(), r.end(), rewrite) == r.end()) r.push_back(rewrite);
}

void UnregisterRewrite(AtomicTextFile* rewrite) {
  auto& r = TheRegistry().rewrites;
  r.erase(std::remove(r.begin(), r.end(), rewrite), r.end());
}

bool IsOpenForWriting(const std::string& path) {
  struct stat target{};
  if (stat(path.c_str(), &target) != 0) return false;
  for (TextWriter* w : TheRegistry().writers) {
    struct stat st{};
    if (!w->IsOpen() || stat(w->Path().c_str(), &st) != 0) continue;
    if (st.st_dev == target.st_dev && st.st_ino == target.st_ino) return true;
  }
  return false;
}

}  // namespace openfiles

void SetEndProgramHookForTesting(std::function<void(int)> hook) {
  TheRegistry().endHook = std::move(hook);
}

void EndProgramAtOnce(int status) {
  Registry& reg = TheRegistry();
  // Unfinished rewrites first: their targets must stay as they were.
  std::vector<AtomicTextFile*> rewrites = reg.rewrites;
  for (AtomicTextFile* r : rewrites) r->Abandon();
  std::vector<TextWriter*> writers = reg.writers;
  for (TextWriter* w : writers) w->EmergencyClose();
  reg.writers.clear();
  std::fflush(nullptr);
  if (reg.endHook) reg.endHook(status);
  _exit(status);
}

}  // namespace kadon
