/*
 * Installs a handler for the three end signals that only records them, keeps each earlier
 * disposition so it can be put back, and ignores SIGXFSZ. The handler stores the signal number in
 * g_noted, and ActOnEndSignal later runs the stored action at most once. CatchEndSignals must come
 * first, because release and the child restore do nothing until it has installed.
 */
#include "platform/core/endsignals.h"

#include <csignal>
#include <utility>

namespace kadon {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t g_noted = 0;
bool g_installed = false;
std::function<void(int)> g_action;
// Index i holds the disposition kCaught[i] had before it was installed.
struct sigaction g_before[3]{};
struct sigaction g_xfszBefore{};

// Only notes the signal: everything else waits for a safe point.
extern "C" void NoteEndSignal(int signal) { g_noted = signal; }

}  // namespace

void CatchEndSignals(std::function<void(int)> action) {
  g_action = std::move(action);
  // A second call only replaces the action; the handlers stay as they were.
  if (g_installed) return;
  g_installed = true;
  g_noted = 0;
  for (size_t i = 0; i < 3; ++i) {
    sigaction(kCaught[i], nullptr, &g_before[i]);
    // A signal started as ignored keeps SIG_IGN and is never noted.
    if (g_before[i].sa_handler == SIG_IGN) continue;
    struct sigaction a{};
    a.sa_handler = NoteEndSignal;
    sigemptyset(&a.sa_mask);
    // Most interrupted system calls resume instead of failing with EINTR.
    a.sa_flags = SA_RESTART;
    sigaction(kCaught[i], &a, nullptr);
  }
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_xfszBefore);
}

void ActOnEndSignal() {
  if (g_noted == 0 || !g_action) return;
  const int signal = g_noted;
  // Once: the action may pass another safe point as it ends the program.
  std::function<void(int)> action = std::move(g_action);
  // Emptied explicitly, because a moved-from function is left unspecified; later calls then return
  // early.
  g_action = {};
  action(signal);
}

void ReleaseEndSignals() {
  if (!g_installed) return;
  g_installed = false;
  g_action = {};
  for (size_t i = 0; i < 3; ++i) sigaction(kCaught[i], &g_before[i], nullptr);
  sigaction(SIGXFSZ, &g_xfszBefore, nullptr);
  const int noted = g_noted;
  g_noted = 0;
  // The handlers are restored before this point, so the earlier disposition acts on the raised
  // signal.
  if (noted != 0) std::raise(noted);
}

void RestoreEndSignalsInChild() {
  if (!g_installed) return;
  for (size_t i = 0; i < 3; ++i) sigaction(kCaught[i], &g_before[i], nullptr);
  sigaction(SIGXFSZ, &g_xfszBefore, nullptr);
}

std::string EndSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGXFSZ: return "SIGXFSZ";
    default: return std::to_string(signal);
  }
}

}  // namespace kadon
