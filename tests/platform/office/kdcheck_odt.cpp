// kdcheck odt-dump: an OpenDocument text file read back.
#include <cstdio>

#include "tests/kdcheck/kdcheck.h"
#include "tests/platform/office/odtcheck.h"

namespace kadon {
namespace {

// The lambda's return value is the command's result: 2 when no FILE is given, 1 when the package
// cannot be read (with the reader's message on stderr), and 0 once every body line has been
// printed.
KdcheckCommand odtDump(
    "odt-dump", "odt-dump FILE [--format]",
    "one line per body element: \"P [text]\" (TAB as \\t, a picture as {IMG w×h}, a page "
    "break before it as a leading {PB}); \"T rows×cols\" then one \"R\" line per grid row, "
    "each cell \"[text]\" with its paragraphs joined by \\n, ^n a row span, >n a column span, "
    "~ a covered place; --format adds each paragraph's alignment, line height, indents and "
    "fonts (Western/Asian/complex), each cell's {horizontal,vertical} alignment and \"keep\" "
    "on a row kept together",
    [](const std::vector<std::string>& args) {
      if (args.empty()) return 2;
      test::OdtPackage p;
      std::string error;
      if (!test::ReadOdtPackage(args[0], p, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      // Only an exact second argument "--format" turns the format details on; any other extra
      // argument is ignored and the plain dump is printed.
      const bool formats = args.size() > 1 && args[1] == "--format";
      for (const std::string& line : test::DumpOdtBody(p, formats)) {
        std::printf("%s\n", line.c_str());
      }
      return 0;
    });

}  // namespace
}  // namespace kadon
