// Calls of the plotting class by name: for the developer harness and the
// plotting tests, which hold a member's name and its positional arguments as
// data (a line of a plotting script). Not linked by the programs.
#ifndef KADON_COMMON_PLOTCALLS_H
#define KADON_COMMON_PLOTCALLS_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/clsplot1.h"

namespace kadon {

// One positional argument: a number, a text or a table. Tables are given
// from their first element; the call puts them at element 1.
struct PlotArg {
  enum class Kind { Number, Text, Table };
  Kind kind = Kind::Number;
  double number = 0;
  std::string text;
  std::vector<double> table;

  static PlotArg Num(double v) { return PlotArg{Kind::Number, v, {}, {}}; }
  static PlotArg Str(std::string s) { return PlotArg{Kind::Text, 0, std::move(s), {}}; }
  static PlotArg List(std::vector<double> v) { return PlotArg{Kind::Table, 0, {}, std::move(v)}; }
};

struct PlotCallResult {
  bool ok = false;
  std::string error;            // why the call was refused
  std::optional<double> value;  // the result of a property or map
};

// Gives the target for pinitialize's output kind (1 printer, 2 screen, or
// any other kind the caller passes).
using PlotTargetResolver = std::function<DrawTarget*(int kind)>;

// Calls the public member `name` (case-insensitive) with positional
// arguments. Booleans are numbers (non-zero is true); pinitialize takes five
// numbers and gets its target from `resolver`; PaintPicture takes a picture
// file name, loaded by the bound target. A wrong name or argument list is
// refused with a message and nothing is called.
PlotCallResult CallPlotMember(clsplot1& plot, std::string_view name,
                              const std::vector<PlotArg>& args, const PlotTargetResolver& resolver);

// The names of every public member that CallPlotMember serves, with their
// argument lists, one line each ("pline x1 y1 x2 y2 Thick [test]").
std::vector<std::string> PlotMemberSignatures();

}  // namespace kadon

#endif  // KADON_COMMON_PLOTCALLS_H
