/*
 * Tells the encoding of raw bytes and the system's reason a file cannot be opened. IsUtf8Text
 * decodes each multi-byte sequence by hand; IsValidCp949 lets iconv convert the bytes and only
 * watches for failure. IsUtf8NotCp949 combines the two checks. ReadRawBytes and OpenFailureReason
 * hand over to the suite's file functions.
 */
#include "platform/core/filecheck.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/files.h"

namespace kadon {

bool IsUtf8Text(std::string_view bytes) {
  bool multibyte = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    // ASCII bytes are valid but do not count as multi-byte.
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      min = 0x80;
      code = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      min = 0x800;
      code = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      min = 0x10000;
      code = c & 0x07u;
    } else {
      // A continuation byte, or 0xF8 and above, cannot start a sequence.
      return false;
    }
    // A sequence cut off by the end of the bytes fails.
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3Fu);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    multibyte = true;
    i += length;
  }
  // Empty or all-ASCII input gives false.
  return multibyte;
}

bool IsValidCp949(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return true;  // cannot tell: no warning
  // Copied because iconv needs a writable input pointer.
  std::string in(bytes);
  char* src = in.data();
  size_t left = in.size();
  char buffer[4096];
  bool valid = true;
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    // E2BIG only means the buffer is full, so the loop drains it and goes on; EILSEQ or a sequence
    // left incomplete at the end marks the bytes invalid.
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) && errno != E2BIG) {
      valid = false;
      break;
    }
  }
  iconv_close(cd);
  return valid;
}

bool IsUtf8NotCp949(std::string_view bytes) {
  return IsUtf8Text(bytes) && !IsValidCp949(bytes);
}

bool ReadRawBytes(const std::string& path, std::string& bytes) {
  return ReadWholeFile(path, bytes);
}

std::string OpenFailureReason(const std::string& path) {
  // The suite's own open: a pipe or a folder in place of the file is a
  // reason too, and asking must never block on it.
  const int fd = OpenForReading(path);
  if (fd >= 0) {
    close(fd);
    return "";
  }
  // If errno is left at 0, the open failure is reported as a missing file.
  return std::strerror(errno != 0 ? errno : ENOENT);
}

}  // namespace kadon
