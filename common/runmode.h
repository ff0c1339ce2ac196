// The run modes of kadon.cfg's line 6: what the main program asks of the
// analysis runner when it starts it, and what the runner reads there.
#ifndef KADON_COMMON_RUNMODE_H
#define KADON_COMMON_RUNMODE_H

namespace kadon {

enum class RunMode {
  Analysis,        // 0 or 1
  BackOptimizer,   // 2
  BackGenetic,     // 3
  NoRun,           // any other number
  ConfigError,     // empty or not a number
};

// The line-6 text the main program writes for a mode it asks for; the
// modes it never asks for have none.
constexpr const char* RunModeText(RunMode mode) {
  switch (mode) {
    case RunMode::Analysis: return "1";
    case RunMode::BackOptimizer: return "2";
    case RunMode::BackGenetic: return "3";
    default: return "";
  }
}

}  // namespace kadon

#endif  // KADON_COMMON_RUNMODE_H
