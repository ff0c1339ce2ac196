#include "platform/core/events.h"

#include <chrono>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/endsignals.h"

namespace kadon {
namespace {
std::function<void()> g_processPending;
std::function<void()> g_waitForEvents;
std::function<double()> g_eventClock;

double EventClock() { return g_eventClock ? g_eventClock() : SteadySeconds(); }
}  // namespace

// Every point at which a program hands out or waits for events is one at
// which it may end (the end button acts there too): a noted end signal is
// acted on there.
void ProcessPendingEvents() {
  ActOnEndSignal();
  if (g_processPending) g_processPending();
  ActOnEndSignal();
}

void WaitForEvents() {
  ActOnEndSignal();
  if (g_waitForEvents) {
    g_waitForEvents();
  } else {
    // No event loop: nothing can change the state waited on except time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ActOnEndSignal();
}

void SetEventHooks(std::function<void()> processPending, std::function<void()> waitForEvents) {
  g_processPending = std::move(processPending);
  g_waitForEvents = std::move(waitForEvents);
}

void SetEventClock(std::function<double()> clock) { g_eventClock = std::move(clock); }

void EventThrottle::Process(double now) {
  started_ = true;
  pending_ = false;
  last_ = now;
  ProcessPendingEvents();
}

void EventThrottle::Tick() {
  ActOnEndSignal();
  const double now = EventClock();
  if (!started_ || now - last_ >= interval_) {
    Process(now);
  } else {
    pending_ = true;
  }
}

bool EventThrottle::Due() const { return !started_ || EventClock() - last_ >= interval_; }

void EventThrottle::Defer() {
  started_ = true;
  pending_ = true;
  last_ = EventClock();
}

void EventThrottle::Flush() {
  if (pending_) Process(EventClock());
}

}  // namespace kadon
