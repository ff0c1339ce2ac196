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

// The monotonic seconds the event throttles read; tests set their own
// clock (empty: the steady clock).
void SetEventClock(std::function<double()> clock);

// Hands the windows their pending events (and so their repaints) at most
// once per interval of the event clock, for a loop that would otherwise do
// it many times a second: the windows stay responsive and what was drawn
// in between shows at the next processing. Flush shows a state that a
// skipped tick left unshown.
class EventThrottle {
public:
  explicit EventThrottle(double intervalSeconds) : interval_(intervalSeconds) {}
  // Processes the pending events when the interval has passed since they
  // were last processed here (always at the first tick); otherwise notes
  // that something is left to show.
  void Tick();
  // Processes them now when a tick was skipped since the last processing.
  void Flush();
  // True when the next Tick would process the events: a drawing made now
  // would be shown at once.
  bool Due() const;
  // Starts the interval now without processing, with a processing left
  // for Flush: for a window just shown and painted, whose next drawings
  // come quickly one after another. What they leave shows at the next due
  // tick or flush.
  void Defer();

private:
  void Process(double now);
  double interval_;
  double last_ = 0;
  bool started_ = false;
  bool pending_ = false;
};

}  // namespace kadon

#endif  // KADON_PLATFORM_EVENTS_H
