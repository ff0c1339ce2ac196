// The event throttle on an injected clock: which ticks hand the windows
// their events, and what a flush shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/events.h"

namespace kadon {
namespace {

// Counts the event processings and fixes the event clock for one test.
class EventsOnAClock : public ::testing::Test {
protected:
  void SetUp() override {
    SetEventHooks([this] { processedAt.push_back(now); }, [] {});
    SetEventClock([this] { return now; });
  }
  void TearDown() override {
    SetEventHooks({}, {});
    SetEventClock({});
  }
  double now = 1000;
  std::vector<double> processedAt;
};

TEST_F(EventsOnAClock, TicksAreHandedOnAtMostEveryInterval) {
  struct Case {
    const char* what;
    std::vector<double> ticks;     // clock times of the ticks
    std::vector<double> processed;  // those that processed the events
  };
  const Case cases[] = {
      {"the first tick at once, then none within the interval", {0, 0.02, 0.099}, {0}},
      {"exactly the interval later", {0, 0.05, 0.1, 0.15, 0.2}, {0, 0.1, 0.2}},
      {"the interval counts from the last processing, not the last tick",
       {0, 0.09, 0.18, 0.27}, {0, 0.18}},
      {"slow ticks: every one", {0, 0.5, 1.0}, {0, 0.5, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    processedAt.clear();
    EventThrottle throttle(0.1);
    for (double t : c.ticks) {
      now = 1000 + t;
      throttle.Tick();
    }
    std::vector<double> want;
    for (double t : c.processed) want.push_back(1000 + t);
    EXPECT_EQ(processedAt, want);
  }
}

TEST_F(EventsOnAClock, FlushShowsWhatASkippedTickLeftAndOnlyThat) {
  EventThrottle throttle(0.1);
  throttle.Flush();
  EXPECT_TRUE(processedAt.empty()) << "nothing ticked, nothing to show";
  throttle.Tick();
  throttle.Flush();
  EXPECT_EQ(processedAt.size(), 1u) << "the tick was shown";
  now += 0.01;
  throttle.Tick();  // skipped
  throttle.Flush();
  EXPECT_EQ(processedAt.size(), 2u);
  throttle.Flush();
  EXPECT_EQ(processedAt.size(), 2u);
  // The flush counts as a processing: the next tick waits its interval.
  now += 0.05;
  throttle.Tick();
  EXPECT_EQ(processedAt.size(), 2u);
  now += 0.06;
  throttle.Tick();
  EXPECT_EQ(processedAt.size(), 3u);
}

TEST_F(EventsOnAClock, ADeferredStartWaitsTheIntervalOrTheFlush) {
  EventThrottle throttle(0.1);
  throttle.Defer();
  EXPECT_FALSE(throttle.Due());
  now += 0.05;
  throttle.Tick();
  EXPECT_TRUE(processedAt.empty()) << "within the interval of the deferral";
  throttle.Flush();
  EXPECT_EQ(processedAt, std::vector<double>{1000.05}) << "the flush shows it";

  // Deferred with no tick at all, the flush still shows it once; a tick
  // the interval after the deferral processes at once.
  processedAt.clear();
  EventThrottle quiet(0.1);
  quiet.Defer();
  quiet.Flush();
  quiet.Flush();
  EXPECT_EQ(processedAt.size(), 1u);
  EventThrottle later(0.1);
  later.Defer();
  now += 0.1;
  EXPECT_TRUE(later.Due());
  later.Tick();
  EXPECT_EQ(processedAt.size(), 2u);
}

}  // namespace
}  // namespace kadon
