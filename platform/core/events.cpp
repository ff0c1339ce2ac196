#include "platform/core/events.h"

#include <chrono>
#include <thread>

namespace kadon {
namespace {
std::function<void()> g_processPending;
std::function<void()> g_waitForEvents;
}  // namespace

void ProcessPendingEvents() {
  if (g_processPending) g_processPending();
}

void WaitForEvents() {
  if (g_waitForEvents) {
    g_waitForEvents();
    return;
  }
  // No event loop: nothing can change the state waited on except time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void SetEventHooks(std::function<void()> processPending, std::function<void()> waitForEvents) {
  g_processPending = std::move(processPending);
  g_waitForEvents = std::move(waitForEvents);
}

}  // namespace kadon
