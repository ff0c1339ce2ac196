#include "platform/core/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/core/endsignals.h"
#include "platform/core/files.h"

namespace kadon {
namespace {

std::vector<char*> ArgvOf(const std::string& program, const std::vector<std::string>& args,
                          std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

// The environment a started program is given: this program's, with each
// relative path variable of the suite (the program folder, the message log,
// ...) made the path it names here, since the program started runs in
// another folder.
std::vector<char*> EnvironmentOf(std::vector<std::string>& storage) {
  storage.clear();
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const size_t equals = entry.find('=');
    const std::string_view name = entry.substr(0, equals);
    if (equals != std::string_view::npos && IsPathVariable(name)) {
      storage.push_back(std::string(name) + "=" + PathVariable(name));
    } else {
      storage.emplace_back(entry);
    }
  }
  std::vector<char*> envp;
  for (auto& s : storage) envp.push_back(s.data());
  envp.push_back(nullptr);
  return envp;
}

// Writes all of buf to fd, ignoring interruptions.
void WriteAll(int fd, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

StartResult StartDetached(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder) {
  StartResult result;
  // A relative program path names the program from the caller's folder, not
  // from the folder the program is started in (a relative KADON_HOME). The
  // program is given that path as its argv[0] too: it finds its own folder
  // by it.
  std::string programPath = program;
  if (!workingFolder.empty() && !program.empty() && program.front() != '/') {
    const std::string here = CurrentFolder();
    programPath = (here == "/" ? "/" : here + "/") + program;
  }
  std::vector<std::string> storage;
  std::vector<char*> argv = ArgvOf(programPath, args, storage);
  std::vector<std::string> environmentStorage;
  std::vector<char*> envp = EnvironmentOf(environmentStorage);

  // The grandchild reports a failed chdir or exec through a close-on-exec
  // pipe: an empty read means the exec went through.
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) {
    result.error = errno;
    result.description = std::strerror(result.error);
    return result;
  }
  pid_t child = fork();
  if (child < 0) {
    result.error = errno;
    result.description = std::strerror(result.error);
    close(pipefd[0]);
    close(pipefd[1]);
    return result;
  }
  if (child == 0) {
    // Intermediate child: start a new session and fork again, so that the
    // program is re-parented and never becomes our zombie.
    close(pipefd[0]);
    setsid();
    pid_t grandchild = fork();
    if (grandchild < 0) {
      int e = errno;
      WriteAll(pipefd[1], &e, sizeof e);
      _exit(1);
    }
    if (grandchild > 0) _exit(0);
    RestoreEndSignalsInChild();
    if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) {
      int e = errno;
      WriteAll(pipefd[1], &e, sizeof e);
      _exit(127);
    }
    execve(programPath.c_str(), argv.data(), envp.data());
    int e = errno;
    WriteAll(pipefd[1], &e, sizeof e);
    _exit(127);
  }
  close(pipefd[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = read(pipefd[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(pipefd[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    result.error = err;
    result.description = std::strerror(err);
    return result;
  }
  result.ok = true;
  return result;
}

int RunAndWait(const std::vector<std::string>& argvIn) {
  if (argvIn.empty()) return -1;
  std::vector<std::string> storage(argvIn.begin() + 1, argvIn.end());
  std::vector<std::string> keep;
  std::vector<char*> argv = ArgvOf(argvIn[0], storage, keep);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    RestoreEndSignalsInChild();
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status)) return -1;
  int code = WEXITSTATUS(status);
  return code == 127 ? -1 : code;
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

}  // namespace kadon
