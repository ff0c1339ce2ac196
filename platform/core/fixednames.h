// The suite's fixed file and program names, in one place so that no module
// spells one twice. Header-only: the optimizer library uses it without
// linking anything.
#ifndef KADON_PLATFORM_FIXEDNAMES_H
#define KADON_PLATFORM_FIXEDNAMES_H

namespace kadon::names {

// Programs of the suite, in the program folder (no ".exe").
inline constexpr const char* kMainProgram = "kd";
inline constexpr const char* kRunner = "kdr";
inline constexpr const char* kViewer = "kdv";
inline constexpr const char* kPrinter = "kdp";
inline constexpr const char* kDesignProgram = "kdd";
inline constexpr const char* kOptimizerLibrary = "libminlo.so";

// Files of the program folder.
inline constexpr const char* kConfigFile = "kadon.cfg";
inline constexpr const char* kMemberLibraryFile = "kadon.mtl";
inline constexpr const char* kDataFolder = "data";
inline constexpr const char* kDefaultModel = "data/ss1.DAT";

// The suite's own printer settings, in the program folder: the current
// printer and, per printer, its record with the port ("FILE:" prints to a
// file). The system's printer settings are never changed.
inline constexpr const char* kPrinterSettingsFile = "kadon-printers.cfg";

// The optimizer's trace file, in the current folder (the model's folder,
// where the runner runs): each model's back analysis keeps its optimizer
// trace beside its own results, and no fixed drive path is needed.
inline constexpr const char* kOptimizerTrace = "minlo.txt";

// The runner's scratch copy of the analysis input file, in the current folder.
inline constexpr const char* kRunnerScratchCopy = "temp.dat";

}  // namespace kadon::names

#endif  // KADON_PLATFORM_FIXEDNAMES_H
