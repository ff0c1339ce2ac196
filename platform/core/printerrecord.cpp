/*
 * Loads the suite's printer record file afresh on every call: ReadBytes takes its raw bytes, Parse
 * splits them into the current-printer line and the NUL-ended records, and FindRecord matches a
 * printer's CP949 name. Changes are made to that parsed copy, then rebuilt with CR LF endings by
 * Serialise and written whole through AtomicTextFile. Names arrive as UTF-8 and are converted to
 * CP949 before any compare or store, and back again on the way out.
 */
#include "platform/core/printerrecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"

namespace kadon {

namespace {

using Bytes = std::vector<unsigned char>;

// Records stay as the bytes read, so a record written back unchanged keeps every byte it had.
struct RecordFile {
  std::string current;      // CP949
  std::vector<Bytes> records;  // each "name NUL port NUL"
};

// `opened` is set only once a regular file is open, so a caller can tell an open failure from a
// read failure. With `create`, a missing file is made empty and reads as zero bytes; a folder
// cannot be opened read-write and fails at the open.
bool ReadBytes(const std::string& path, bool create, Bytes& bytes, bool& opened) {
  opened = false;
  // Only a regular file is read, and the open never blocks (a pipe in its
  // place would hang the program).
  const int fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644)
                        : OpenForReading(path);
  if (fd < 0) return false;
  // A regular-file check made on the open descriptor, so a device or pipe reached with `create` is
  // refused here with EINVAL while `opened` stays false.
  if (struct stat st{}; fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  opened = true;
  bytes.clear();
  unsigned char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

// The fields of a record line; false when it is not "field NUL field NUL".
bool SplitRecord(const Bytes& line, std::string& name, std::string& port) {
  std::vector<std::string> fields;
  std::string field;
  for (unsigned char c : line) {
    if (c == 0) {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(static_cast<char>(c));
    }
  }
  // "HP\0FILE:\0" gives HP and FILE:; "HP\0FILE:" leaves a trailing field and fails, as do three
  // fields. "\0\0" passes with two empty fields.
  if (!field.empty() || fields.size() != 2) return false;
  name = fields[0];
  port = fields[1];
  return true;
}

// CR, LF and CR LF each end one line, so "A\r\nB\0P\0\n" gives the lines "A" and "B\0P\0". Blank
// lines after the first are dropped, and one bad record fails the whole file.
bool Parse(const Bytes& bytes, RecordFile& file) {
  file = RecordFile{};
  std::vector<Bytes> lines;
  Bytes line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  // An empty file parses as no current printer and no records.
  if (lines.empty()) return true;
  file.current.assign(lines[0].begin(), lines[0].end());
  if (file.current.find('\0') != std::string::npos) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::string name, port;
    if (!SplitRecord(lines[i], name, port)) return false;
    file.records.push_back(lines[i]);
  }
  return true;
}

// The first line is always written, even when empty, so a file holding only records still keeps
// record lines from line two on.
Bytes Serialise(const RecordFile& file) {
  Bytes out(file.current.begin(), file.current.end());
  out.push_back('\r');
  out.push_back('\n');
  for (const Bytes& record : file.records) {
    out.insert(out.end(), record.begin(), record.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

bool WriteFile(const std::string& path, const RecordFile& file) {
  const Bytes bytes = Serialise(file);
  AtomicTextFile out;
  if (!out.Begin(path)) return false;
  out.Writer().WriteRaw(std::string(bytes.begin(), bytes.end()));
  return out.Commit();
}

// A missing file fails here, and the callers fall back to their defaults.
bool Load(RecordFile& file) {
  Bytes bytes;
  bool opened = false;
  return ReadBytes(PrinterRecordPath(), false, bytes, opened) && Parse(bytes, file);
}

// The index of the record of `printer` (CP949 name), or -1.
int FindRecord(const RecordFile& file, const std::string& printer) {
  for (size_t i = 0; i < file.records.size(); ++i) {
    std::string name, port;
    if (SplitRecord(file.records[i], name, port) && name == printer) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string PrinterRecordPath() { return InProgramFolder(names::kPrinterSettingsFile); }

std::string CurrentPrinterName(const std::string& systemDefault) {
  RecordFile file;
  if (Load(file) && !file.current.empty()) return Cp949ToUtf8(file.current);
  return systemDefault.empty() ? kFallbackPrinterName : systemDefault;
}

std::string PrinterPort(const std::string& printer) {
  RecordFile file;
  if (!Load(file)) return kDefaultPrinterPort;
  const int at = FindRecord(file, Utf8ToCp949(printer));
  if (at < 0) return kDefaultPrinterPort;
  std::string name, port;
  // The result can be ignored: FindRecord matches only records that split.
  SplitRecord(file.records[static_cast<size_t>(at)], name, port);
  return Cp949ToUtf8(port);
}

bool SetCurrentPrinterName(const std::string& printer) {
  RecordFile file;
  Bytes bytes;
  bool opened = false;
  // A missing or unreadable file starts afresh; the choice is what counts.
  if (!ReadBytes(PrinterRecordPath(), false, bytes, opened) || !Parse(bytes, file)) file = RecordFile{};
  file.current = Utf8ToCp949(printer);
  return WriteFile(PrinterRecordPath(), file);
}

PrinterRecordStatus ReadPrinterRecordBlock(const std::string& printer, Bytes& block) {
  Bytes bytes;
  bool opened = false;
  // With `create`, a missing file is made empty here, so a first switch reads as success.
  if (!ReadBytes(PrinterRecordPath(), true, bytes, opened)) {
    return opened ? PrinterRecordStatus::ReadFailed : PrinterRecordStatus::OpenFailed;
  }
  RecordFile file;
  if (!Parse(bytes, file)) return PrinterRecordStatus::ReadFailed;
  const std::string name = Utf8ToCp949(printer);
  const int at = FindRecord(file, name);
  // A missing record is built from the default port and is not written to the file.
  if (at >= 0) {
    block = file.records[static_cast<size_t>(at)];
  } else {
    block.assign(name.begin(), name.end());
    block.push_back(0);
    const std::string port = kDefaultPrinterPort;
    block.insert(block.end(), port.begin(), port.end());
    block.push_back(0);
  }
  return PrinterRecordStatus::Ok;
}

PrinterRecordStatus WritePrinterRecordBlock(const std::string& printer, const Bytes& block) {
  Bytes bytes;
  bool opened = false;
  RecordFile file;
  // A missing file leaves `opened` false and zero bytes, which parse as an empty file, so the
  // write makes a new file: an empty first line, then the block.
  if (!ReadBytes(PrinterRecordPath(), false, bytes, opened) && opened)
    return PrinterRecordStatus::ReadFailed;
  if (!Parse(bytes, file)) return PrinterRecordStatus::ReadFailed;
  std::string name, port;
  // Only the block's shape is checked; the record replaced is chosen by `printer`.
  if (!SplitRecord(block, name, port)) return PrinterRecordStatus::ReadFailed;
  const int at = FindRecord(file, Utf8ToCp949(printer));
  if (at >= 0) file.records[static_cast<size_t>(at)] = block;
  else file.records.push_back(block);
  return WriteFile(PrinterRecordPath(), file) ? PrinterRecordStatus::Ok
                                              : PrinterRecordStatus::WriteFailed;
}

}  // namespace kadon
