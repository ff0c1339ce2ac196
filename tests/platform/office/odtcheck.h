// A small reader of OpenDocument text packages for the tests and kdcheck:
// the package's entries, and its body read back one line per element.
//
//   P [text]         a paragraph; TAB as \t, a picture as {IMG w×h}, a page
//                    break before it as a leading {PB}
//   T rows×cols      a table, then one line per grid row:
//   R [a] [b]^2 ~    a cell's paragraphs joined by \n, ^n a row span, >n a
//                    column span, ~ a covered place
// With formats, a paragraph also shows its alignment, line height, indents,
// spacing and fonts (Western/Asian/complex), a cell its alignments, and a
// row "keep" when it is kept together.
#ifndef KADON_TESTS_PLATFORM_OFFICE_ODTCHECK_H
#define KADON_TESTS_PLATFORM_OFFICE_ODTCHECK_H

#include <map>
#include <string>
#include <vector>

namespace kadon::test {

struct OdtPackage {
  std::vector<std::string> names;  // in package order
  std::vector<bool> stored;        // per entry: stored without compression
  std::map<std::string, std::string> entries;
};

// False, with `error`, when the file is no readable zip package.
bool ReadOdtPackage(const std::string& path, OdtPackage& package, std::string* error);

// The body, one line per element; an XML error gives one "ERROR ..." line.
std::vector<std::string> DumpOdtBody(const OdtPackage& package, bool formats);

// True when every XML entry parses.
bool XmlPartsParse(const OdtPackage& package, std::string* error);

}  // namespace kadon::test

#endif  // KADON_TESTS_PLATFORM_OFFICE_ODTCHECK_H
