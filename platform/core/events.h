// The event pump behind a hook, so that Qt-free code (the engine's
// iteration, the back-analysis loops) can let the windows breathe.
#ifndef KADON_PLATFORM_EVENTS_H
#define KADON_PLATFORM_EVENTS_H

#include <functional>

namespace kadon {

// Handles the window events waiting in the queue and returns; does nothing
// when no Qt application runs.
void ProcessPendingEvents();
// Blocks until at least one event arrives (or a short time-out passes),
// without spinning the CPU; used by the pause loops.
void WaitForEvents();

// The Qt layer installs these at program start.
void SetEventHooks(std::function<void()> processPending, std::function<void()> waitForEvents);

}  // namespace kadon

#endif  // KADON_PLATFORM_EVENTS_H
