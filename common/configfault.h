// What is wrong with kadon.cfg when a program cannot start from it. kdr,
// kdv and kdp keep the box text "Error In Configuration File, Kadon.cfg"
// and add the file and the fault on a second line, so that the user learns
// which file to mend and how.
#ifndef KADON_COMMON_CONFIGFAULT_H
#define KADON_COMMON_CONFIGFAULT_H

#include <string>

namespace kadon {

inline constexpr const char* kConfigErrorText = "Error In Configuration File, Kadon.cfg";

// "Error In Configuration File, Kadon.cfg", CR LF, "<path>: <fault>".
std::string ConfigErrorText(const std::string& path, const std::string& fault);

// Why the configuration file at `path` gives no lines 1 to 9: the program
// folder or the file missing (the system's reason), or fewer than 9 lines.
// Empty when the file has them.
std::string ConfigFileFault(const std::string& path);

// When line 9 of the configuration file at `configPath` was saved as
// UTF-8 and its UTF-8 reading names a file that exists: a text that says
// so, with the command that converts the file; empty otherwise.
std::string Utf8Line9Hint(const std::string& configPath);

// Why the file named on line 9 (`dataFile`, as read from CP949) cannot be
// read: the system's reason; when the line was saved as UTF-8 and its UTF-8
// reading names a file that exists, that is said, with the command that
// converts the configuration file.
std::string DataFileFault(const std::string& configPath, const std::string& dataFile);

// The warning for a model file at `path` whose contents `bytes` were saved
// as UTF-8 (the suite reads CP949): empty unless they are UTF-8 with
// multi-byte characters that CP949 cannot read.
std::string Utf8ModelWarning(const std::string& path, const std::string& bytes);

}  // namespace kadon

#endif  // KADON_COMMON_CONFIGFAULT_H
