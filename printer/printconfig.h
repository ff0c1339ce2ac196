// The print program's side of the configuration file kadon.cfg: what the
// start-up reads (lines 1 to 9 and the further names) and the rewrite of
// lines 7 and 8 when the print window closes.
#ifndef KADON_PRINTER_PRINTCONFIG_H
#define KADON_PRINTER_PRINTCONFIG_H

#include <string>

namespace kadon::kdp {

// Reads the configuration file at `path` into PrintSettings: lines 1 to 6
// whole, the margins from fields 2 and 3 of line 7, the scales from line 8
// (a field that is not a number reads 0), the data file path from line 9
// taken whole, then the further names up to an empty line or the end.
// False for a missing or short file or a sixth further name.
bool ReadPrintConfig(const std::string& path);
// The same, with what is wrong in `fault` when false.
bool ReadPrintConfig(const std::string& path, std::string& fault);

// Sets UnitSystem from the data file's unit line (ReadModelUnitSystem,
// common/modelfile.h). False, with UnitSystem unchanged, when the file
// cannot be read.
bool ReadUnitSystem(const std::string& dataFile);

// Rewrites lines 7 and 8 of the configuration file at `path` from
// PrintSettings ("인쇄  " Str(left) five blanks Str(top); "확대  " Str(width)
// five blanks Str(height)) and keeps every other line as the file now
// reads, through a temporary file and a rename. A file that cannot be read,
// has fewer than 8 lines or cannot be written gives the box "CFG파일 에러"
// with a second line naming the file and the reason, and is left as it
// was; false then.
bool SavePrintConfig(const std::string& path);

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PRINTCONFIG_H
