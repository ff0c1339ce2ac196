// What every program reads of a model file (the analysis input file) beyond
// its own records: the unit system of its unit line, and the warning for a
// file saved as UTF-8.
#ifndef KADON_COMMON_MODELFILE_H
#define KADON_COMMON_MODELFILE_H

#include <string>
#include <string_view>

namespace kadon {

// The unit system of the model file at `path`: "S" when a unit line of its
// model section says so (UnitSystemOfLines; an editor's byte-order mark
// before the first line is passed over), else "M". False,
// with `unitSystem` unchanged, when the file cannot be opened or read.
bool ReadModelUnitSystem(const std::string& path, std::string& unitSystem);

// " (t" in metric units, "(kN" in SI: both three characters, so headings
// keep their columns.
std::string ForceUnitLabel(std::string_view unitSystem);

// The warning for a model file at `path` whose contents `bytes` were saved
// as UTF-8 (the suite reads CP949): empty unless they are UTF-8 with
// multi-byte characters that CP949 cannot read. Its conversion command
// passes over a byte-order mark when the file begins with one (`bytes`
// then are the bytes after it).
std::string Utf8ModelWarning(const std::string& path, const std::string& bytes, bool byteOrderMark = false);

}  // namespace kadon

#endif  // KADON_COMMON_MODELFILE_H
