// Scripts of plotting-class calls for the developer harness: one member call
// a line, its name and positional arguments separated by blanks. Texts are
// in double quotes ("" inside a text is one quote), tables in square
// brackets ([1 2 3]), True and False are -1 and 0, and # starts a comment.
#ifndef KADON_TESTS_COMMON_PLOTSCRIPT_H
#define KADON_TESTS_COMMON_PLOTSCRIPT_H

#include <functional>
#include <string>
#include <vector>

#include "common/plotcalls.h"

namespace kadon {

struct PlotScriptLine {
  int lineNumber = 0;
  std::string name;
  std::vector<PlotArg> args;
};

// Splits one script line. False with `error` set for a malformed line; an
// empty or comment-only line gives true with an empty name.
bool ParsePlotScriptLine(const std::string& text, PlotScriptLine& out, std::string& error);

// Reads a whole script (UTF-8). False with `error` ("line N: ...") on the
// first malformed line or when the file cannot be read.
bool ReadPlotScript(const std::string& path, std::vector<PlotScriptLine>& lines,
                    std::string& error);

// A number as the harness prints it: at most 6 decimals, trailing zeros
// dropped.
std::string PlotValueText(double v);

// Runs the lines on `plot`, printing each value a property or map gives
// ("cx(10) = 567") through `print`. `extra` may handle a line first (the
// harness's own commands) and returns true when it did. Returns false, with
// `error` set, at the first refused call.
bool RunPlotScript(clsplot1& plot, const std::vector<PlotScriptLine>& lines,
                   const PlotTargetResolver& resolver,
                   const std::function<void(const std::string&)>& print,
                   const std::function<bool(const PlotScriptLine&)>& extra, std::string& error);

// The closing report: the current point, Curxs, Curys and pKind.
void PrintPlotSummary(const clsplot1& plot, const std::function<void(const std::string&)>& print);

}  // namespace kadon

#endif  // KADON_TESTS_COMMON_PLOTSCRIPT_H
