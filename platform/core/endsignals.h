// The signals with which the session asks a program to end (a logout or
// shut-down: SIGTERM; a closed terminal: SIGHUP; Ctrl+C: SIGINT), and the
// one a file-size limit sends (SIGXFSZ).
//
// A program that must leave its files whole catches the first three: the
// handler only notes the signal, and the program's own action runs at the
// next safe point, where the program waits for or hands out window events
// (the same points at which the user's end button acts). SIGXFSZ is
// ignored, so that a write beyond the limit fails (EFBIG) as on a full disk
// and the program reports it as such a write.
#ifndef KADON_PLATFORM_ENDSIGNALS_H
#define KADON_PLATFORM_ENDSIGNALS_H

#include <functional>
#include <string>

namespace kadon {

// Catches SIGTERM, SIGHUP and SIGINT for `action`, given the signal's
// number; it should end the program. A signal the program was started with
// ignored (as nohup starts it) stays ignored. Ignores SIGXFSZ.
void CatchEndSignals(std::function<void(int signal)> action);

// Runs the action once when one of the signals has been noted since it was
// caught; does nothing otherwise. The event pump calls it (events.h).
void ActOnEndSignal();

// Gives the signals their dispositions of before CatchEndSignals; one noted
// and not acted on is raised again, to act as it would have.
void ReleaseEndSignals();

// In a child between fork and exec: the dispositions the program started
// with, so that a program this one starts does not inherit SIGXFSZ
// ignored. Async-signal-safe.
void RestoreEndSignalsInChild();

// "SIGTERM" and so on for the four signals; the number otherwise.
std::string EndSignalName(int signal);

}  // namespace kadon

#endif  // KADON_PLATFORM_ENDSIGNALS_H
