// The header of a set in a measurement file (.mea), the one rule by which
// the runner's back analysis and the viewer both find the file's sets: a
// line the one takes for a header and the other for a comment would show
// measurements the back analysis never compared.
#ifndef KADON_COMMON_MEASETHEADER_H
#define KADON_COMMON_MEASETHEADER_H

#include <string>

namespace kadon {

// Whether a line of a measurement file (trimmed and upper-cased) is the
// header of a set: "#" (which may carry a label, as in "#3") followed by a
// whole date, year, month and day as three number fields, the year
// beginning with a digit; text may follow the day ("# 2020 3 15 after
// rain"). Any other "#" line is a comment, also one that begins with a
// number ("# 2nd probe", "# 10 m casing extension", "# 2020 casing
// replaced"): passed over, inside a set too, which goes on after it.
bool IsMeaSetHeader(const std::string& line);

// Whether a "#" line that is no set header reads as a date written another
// way: its first field after the "#" a number or a date joined by "-", "/"
// or "." ("# 2020-3-15", "# 2020.03.15"), and every field of the line a
// number ("# 2020 3", the day left out). The engineer meant a set there,
// and the readings after it are read with the set before it.
bool IsMeaDateOtherwiseWritten(const std::string& line);

}  // namespace kadon

#endif  // KADON_COMMON_MEASETHEADER_H
