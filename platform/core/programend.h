// What the program settles as it ends at once (EndProgramAtOnce,
// textfile.h), after its files are closed and before it exits: the
// analysis runner puts an earlier run's results back, or lets them go.
#ifndef KADON_PLATFORM_PROGRAMEND_H
#define KADON_PLATFORM_PROGRAMEND_H

#include <functional>

namespace kadon {

// Sets the action of `owner` (an empty function removes it), given the exit
// status. Each runs once, the one set last first: a lock taken before the
// files it guards is let go after them.
void SetEndProgramAction(const void* owner, std::function<void(int status)> action);

}  // namespace kadon

#endif  // KADON_PLATFORM_PROGRAMEND_H
