// Cases that need an unprivileged user: a read-only file or folder stops
// every user but the superuser. Run as the superuser (as CI does), such a
// case runs its body in a child process that has dropped to the user
// "nobody"; run as anyone else, the child keeps the test's own user.
#ifndef KADON_TESTS_SUPPORT_ASUSER_H
#define KADON_TESTS_SUPPORT_ASUSER_H

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kadon::test {

struct UserIds {
  uid_t uid = 0;
  gid_t gid = 0;
};

// The user the case runs as; false when the test runs as the superuser on
// a machine without "nobody" (the case then cannot run).
inline bool UnprivilegedUser(UserIds& ids) {
  if (geteuid() != 0) {
    ids = {geteuid(), getegid()};
    return true;
  }
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid == 0) return false;
  ids = {nobody->pw_uid, nobody->pw_gid};
  return true;
}

// In a child: takes on `ids` for good (no supplementary groups). False
// when the system refuses.
inline bool BecomeUser(const UserIds& ids) {
  if (geteuid() != 0) return geteuid() == ids.uid;
  return setgroups(0, nullptr) == 0 && setgid(ids.gid) == 0 && setuid(ids.uid) == 0 &&
         geteuid() == ids.uid;
}

// Gives `root` and everything below it to `ids` (the superuser's files
// would be out of the unprivileged user's reach).
inline void GiveTree(const std::string& root, const UserIds& ids) {
  if (geteuid() != 0) return;
  if (lchown(root.c_str(), ids.uid, ids.gid) != 0) return;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    if (lchown(e.path().c_str(), ids.uid, ids.gid) != 0) return;
  }
}

// Exit status of a child that could not become the user.
inline constexpr int kCannotBecomeUser = 97;

// Runs `body` in a child process as `ids`; its exit status is body's
// result (kCannotBecomeUser when the child could not drop its rights), -1
// when the child did not end normally.
inline int RunAsUser(const UserIds& ids, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!BecomeUser(ids)) _exit(kCannotBecomeUser);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kadon::test

#endif  // KADON_TESTS_SUPPORT_ASUSER_H
