// What a file holds and why it cannot be opened, for messages that must
// say more than "error": the encoding of its bytes (a model saved as UTF-8,
// the usual encoding on Linux, reads with the right numbers but with every
// Hangul text garbled) and the system's reason for a failed open.
#ifndef KADON_PLATFORM_CORE_FILECHECK_H
#define KADON_PLATFORM_CORE_FILECHECK_H

#include <string>
#include <string_view>

namespace kadon {

// True when `bytes` are valid UTF-8 holding at least one multi-byte
// character: text saved as UTF-8, not plain ASCII. Text in CP949 rarely
// passes: its Hangul lead bytes are mostly no UTF-8 lead bytes, and a
// whole file's every pair would have to pass.
bool IsUtf8Text(std::string_view bytes);

// True when every byte sequence of `bytes` is a character of CP949.
bool IsValidCp949(std::string_view bytes);

// True when `bytes` are valid UTF-8 holding at least one multi-byte
// character and are not valid CP949: a file the suite would garble.
bool IsUtf8NotCp949(std::string_view bytes);

// The whole raw contents of the file at `path`; false when it cannot be
// read.
bool ReadRawBytes(const std::string& path, std::string& bytes);

// The system's reason for the last failed file operation on `path`: "No
// such file or directory", "Permission denied", ... ("" when the file can
// be opened for reading).
std::string OpenFailureReason(const std::string& path);

}  // namespace kadon

#endif  // KADON_PLATFORM_CORE_FILECHECK_H
