#include "platform/core/textfile.h"
#include "platform/core/programend.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/files.h"

namespace kadon {
namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// One converter per direction and thread; iconv_open is far too slow to
// call per line.
class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; at an input sequence it cannot convert it writes "?" and
  // skips `skip(rest)` bytes.
  template <typename Skip>
  std::string Run(std::string_view in, Skip skip) {
    return RunWith(in, [&](std::string_view rest, std::string& replacement) {
      replacement = '?';
      return skip(rest);
    });
  }

  // Converts `in`; at an input sequence it cannot convert, `fallback(rest,
  // replacement)` gives the text to write instead and the bytes to skip.
  template <typename Fallback>
  std::string RunWith(std::string_view in, Fallback fallback) {
    std::string out;
    std::string replacement;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      // No converter on this system: keep ASCII, replace the rest.
      size_t i = 0;
      while (i < in.size()) {
        if (static_cast<unsigned char>(in[i]) < 0x80) {
          out.push_back(in[i++]);
          continue;
        }
        size_t n = fallback(in.substr(i), replacement);
        out += replacement;
        i += n > 0 ? n : 1;
      }
      return out;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    auto grow = [&](size_t need) {
      while (dstLeft < need) {
        size_t used = static_cast<size_t>(dst - out.data());
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
    };
    while (srcLeft > 0) {
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      if (r != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        grow(dstLeft + 16);
        continue;
      }
      // EILSEQ or EINVAL: an unconvertible or cut sequence.
      size_t n = fallback(std::string_view(src, srcLeft), replacement);
      if (n == 0) n = 1;
      if (n > srcLeft) n = srcLeft;
      grow(replacement.size());
      std::memcpy(dst, replacement.data(), replacement.size());
      dst += replacement.size();
      dstLeft -= replacement.size();
      src += n;
      srcLeft -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
  }

private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence starting at s[0] (1 for a stray byte).
size_t Utf8SequenceLength(std::string_view s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (n > s.size()) return s.size();
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

// A CP949 lead byte takes the next byte with it only when that byte can be
// a trail byte (A-Z, a-z, 0x81-0xFE). A lead byte left alone by a name cut
// in the middle of a Hangul character must not swallow the blank, comma or
// digit after it: that would join two fields and lose a number.
size_t Cp949SequenceLength(std::string_view s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c < 0x81 || c > 0xFE || s.size() < 2) return 1;
  unsigned char t = static_cast<unsigned char>(s[1]);
  bool trail = (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE);
  return trail ? 2 : 1;
}

// Length of the well-formed UTF-8 character at s[0] (RFC 3629: no
// overlong form, no surrogate, nothing above U+10FFFF), 0 when there is
// none.
size_t WellFormedUtf8Length(std::string_view s) {
  const auto at = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = at(0);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < n; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// The text with every sequence that is not UTF-8 made "?", a byte at a
// time.
std::string WellFormedUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = WellFormedUtf8Length(text.substr(i));
    if (n == 0) {
      out.push_back('?');
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

Converter& ToCp949() {
  thread_local Converter c("CP949", "UTF-8");
  return c;
}
Converter& FromCp949() {
  thread_local Converter c("UTF-8", "CP949");
  return c;
}

}  // namespace

std::string Utf8ToCp949(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return ToCp949().Run(utf8, Utf8SequenceLength);
}

std::string Cp949ToUtf8(std::string_view cp949) {
  if (IsAscii(cp949)) return std::string(cp949);
  return FromCp949().Run(cp949, Cp949SequenceLength);
}

long Cp949Length(std::string_view utf8) {
  size_t nul = utf8.find('\0');
  if (nul != std::string_view::npos) utf8 = utf8.substr(0, nul);
  if (IsAscii(utf8)) return static_cast<long>(utf8.size());
  return static_cast<long>(Utf8ToCp949(utf8).size());
}

std::string CutToCp949Width(std::string_view utf8, size_t bytes) {
  size_t used = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t n = Utf8SequenceLength(utf8.substr(i));
    const size_t width = n == 1 ? 1 : 2;
    if (used + width > bytes) break;
    used += width;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

// A byte that is not part of a CP949 character is carried as one character
// of a private-use block, U+F780 + (byte - 0x80), so that a text shown and
// saved again keeps bytes it could not decode. Bytes below 0x80 are always
// ASCII, so 128 code points cover every such byte.
namespace {
constexpr unsigned kKeptByteBase = 0xF700;  // + byte (0x80..0xFF)

void AppendKeptByte(std::string& out, unsigned char byte) {
  unsigned cp = kKeptByteBase + byte;
  out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// The byte carried by the UTF-8 sequence at s[0], or -1 when it is not one.
int KeptByteAt(std::string_view s) {
  if (s.size() < 3 || static_cast<unsigned char>(s[0]) != 0xEF) return -1;
  unsigned c1 = static_cast<unsigned char>(s[1]), c2 = static_cast<unsigned char>(s[2]);
  if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return -1;
  unsigned cp = 0xF000 | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
  if (cp < kKeptByteBase + 0x80 || cp > kKeptByteBase + 0xFF) return -1;
  return static_cast<int>(cp - kKeptByteBase);
}
}  // namespace

std::string Cp949ToUtf8KeepingBytes(std::string_view cp949) {
  if (IsAscii(cp949)) return std::string(cp949);
  return FromCp949().RunWith(cp949, [](std::string_view rest, std::string& replacement) {
    replacement.clear();
    AppendKeptByte(replacement, static_cast<unsigned char>(rest[0]));
    return size_t{1};
  });
}

std::string Utf8ToCp949KeepingBytes(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  // The kept bytes are cut out before conversion: the converter must never
  // see them, whatever it would make of a private-use character.
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    int byte = KeptByteAt(utf8.substr(i));
    if (byte < 0) continue;
    out += Utf8ToCp949(utf8.substr(start, i - start));
    out.push_back(static_cast<char>(byte));
    i += 2;
    start = i + 1;
  }
  out += Utf8ToCp949(utf8.substr(start));
  return out;
}

bool ReadWholeText(const std::string& path, std::string& utf8) {
  utf8.clear();
  std::string raw;
  if (!ReadWholeFile(path, raw)) return false;
  // Every line end becomes CR LF.
  std::string normal;
  normal.reserve(raw.size() + raw.size() / 32);
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      normal += "\r\n";
    } else if (c == '\n') {
      normal += "\r\n";
    } else {
      normal.push_back(c);
    }
  }
  utf8 = Cp949ToUtf8KeepingBytes(normal);
  return true;
}

bool WriteWholeTextAtomic(const std::string& path, std::string_view utf8) {
  AtomicTextFile file;
  if (file.Begin(path)) {
    file.Writer().WriteRaw(Utf8ToCp949KeepingBytes(utf8));
    if (file.Commit()) return true;
  }
  errno = file.ErrorCode() != 0 ? file.ErrorCode() : EIO;
  return false;
}

// ---------------------------------------------------------------- reader

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path) {
  Close();
  utf8_ = false;
  lineNumber_ = 0;
  error_ = 0;
  begin_ = end_ = 0;
  fd_ = OpenForReading(path);
  if (fd_ < 0) return false;
  buffer_.resize(65536);
  return true;
}

void TextReader::OpenBytes(std::string bytes) {
  Close();
  utf8_ = false;
  lineNumber_ = 0;
  error_ = 0;
  buffer_.assign(bytes.begin(), bytes.end());
  begin_ = 0;
  end_ = buffer_.size();
  inMemory_ = true;
}

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  inMemory_ = false;
  begin_ = end_ = 0;
}

int TextReader::Peek() {
  if (begin_ < end_) return static_cast<unsigned char>(buffer_[begin_]);
  if (fd_ < 0 || error_ != 0) return -1;
  const long n = ReadSome(fd_, buffer_.data(), buffer_.size());
  if (n < 0) {
    error_ = errno != 0 ? errno : EIO;
    return -1;
  }
  begin_ = 0;
  end_ = static_cast<size_t>(n);
  return n == 0 ? -1 : static_cast<unsigned char>(buffer_[0]);
}

bool TextReader::ReadRawLine(std::string& raw) {
  raw.clear();
  if (Peek() < 0) return false;
  lineEnded_ = false;
  for (;;) {
    if (begin_ == end_ && Peek() < 0) break;
    // The rest of the line within the buffer in one piece.
    const char* from = buffer_.data() + begin_;
    const char* to = buffer_.data() + end_;
    const char* stop = from;
    while (stop < to && *stop != '\n' && *stop != '\r') ++stop;
    raw.append(from, static_cast<size_t>(stop - from));
    begin_ += static_cast<size_t>(stop - from);
    if (stop == to) continue;
    const char c = *stop;
    ++begin_;
    if (c == '\r' && Peek() == '\n') ++begin_;
    lineEnded_ = true;
    break;
  }
  return true;
}

bool TextReader::ReadLine(std::string& line) {
  std::string raw;
  if (!ReadRawLine(raw)) {
    line.clear();
    return false;
  }
  ++lineNumber_;
  line = utf8_ ? WellFormedUtf8(raw) : Cp949ToUtf8(raw);
  return true;
}

bool TextReader::AtEnd() { return Peek() < 0; }

bool TextReader::SkipByteOrderMark() {
  if (inMemory_) {
    if (lineNumber_ != 0 || begin_ != 0 || end_ < 3) return false;
    const unsigned char* head = reinterpret_cast<const unsigned char*>(buffer_.data());
    if (head[0] != 0xEF || head[1] != 0xBB || head[2] != 0xBF) return false;
    begin_ = 3;
    return true;
  }
  if (fd_ < 0 || lineNumber_ != 0 || Peek() < 0) return false;
  // Only at the very start: the buffer holds the file from its first byte
  // and none of it has been taken.
  const off_t at = lseek(fd_, 0, SEEK_CUR);
  if (begin_ != 0 || at < 0 || static_cast<size_t>(at) != end_) return false;
  const unsigned char* head = reinterpret_cast<const unsigned char*>(buffer_.data());
  if (end_ < 3 || head[0] != 0xEF || head[1] != 0xBB || head[2] != 0xBF) return false;
  begin_ = 3;
  return true;
}

bool ReadAllLines(const std::string& path, std::vector<std::string>& lines,
                  bool skipByteOrderMark) {
  lines.clear();
  TextReader reader;
  if (!reader.Open(path)) return false;
  if (skipByteOrderMark) reader.SkipByteOrderMark();
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  if (reader.ErrorCode() != 0) {
    lines.clear();
    errno = reader.ErrorCode();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- writer

TextWriter::~TextWriter() { Close(); }

bool TextWriter::Open(const std::string& path, Mode mode) {
  Close();
  // Non-blocking, so that a pipe with no reader in place of the file fails
  // at once (ENXIO) instead of hanging the program; the writes then block
  // as usual.
  int fd;
  do {
    fd = open(path.c_str(),
              O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                  (mode == Mode::Append ? O_APPEND : O_TRUNC),
              0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  if (const int flags = fcntl(fd, F_GETFL); flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file_ = fdopen(fd, mode == Mode::Append ? "ab" : "wb");
  if (file_ == nullptr) {
    const int e = errno;
    close(fd);
    errno = e;
    return false;
  }
  path_ = path;
  good_ = true;
  error_ = 0;
  openfiles::Register(this);
  return true;
}

void TextWriter::NoteFailure() {
  good_ = false;
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

void TextWriter::Write(std::string_view utf8) { WriteRaw(Utf8ToCp949(utf8)); }

void TextWriter::WriteLine(std::string_view utf8) {
  std::string bytes = Utf8ToCp949(utf8);
  bytes += "\r\n";
  WriteRaw(bytes);
}

void TextWriter::WriteRaw(std::string_view bytes) {
  if (file_ == nullptr) {
    good_ = false;
    return;
  }
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) NoteFailure();
}

bool TextWriter::Flush() {
  if (file_ == nullptr) return false;
  if (std::fflush(file_) != 0) NoteFailure();
  return good_;
}

bool TextWriter::Close() {
  if (file_ == nullptr) return good_;
  openfiles::Unregister(this);
  if (std::fflush(file_) != 0) NoteFailure();
  if (std::fclose(file_) != 0) NoteFailure();
  file_ = nullptr;
  return good_;
}

void TextWriter::EmergencyClose() {
  if (file_ == nullptr) return;
  std::fflush(file_);
  std::fclose(file_);
  file_ = nullptr;
}

// ---------------------------------------------------------------- atomic

namespace {
// The prepares still to pass before one fails as a full disk would; -1:
// none fails.
int g_failAfterPrepares = -1;
// The step of a rewrite that fails, and the rewrites still to pass it.
int g_failStep = -1;
int g_failStepPassing = 0;
std::function<bool(PairStep)> g_pairStepHook;
std::function<bool(const std::string&)> g_pairRemovalHook;

// Whether this rewrite's `step` is the one a test makes fail; errno is set
// as the system would.
bool StepFails(AtomicTextFile::Step step, int error) {
  if (g_failStep != static_cast<int>(step)) return false;
  if (g_failStepPassing-- > 0) return false;
  g_failStep = -1;
  errno = error;
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
}  // namespace

void AtomicTextFile::FailNextCommitForTesting(int passing) { g_failAfterPrepares = passing; }

void AtomicTextFile::FailStepForTesting(Step step, int passing) {
  g_failStep = static_cast<int>(step);
  g_failStepPassing = passing;
}

AtomicTextFile::~AtomicTextFile() { Abandon(); }

bool AtomicTextFile::Begin(const std::string& targetPath) {
  Abandon();
  error_ = 0;
  target_ = targetPath;
  // A link stays a link: the file it names is rewritten, in its own folder.
  resolved_ = RewriteTargetOf(targetPath);
  if (!MayRewrite(resolved_)) {
    error_ = errno != 0 ? errno : EACCES;
    return false;
  }
  size_t slash = resolved_.find_last_of('/');
  std::string name = slash == std::string::npos ? resolved_ : resolved_.substr(slash + 1);
  std::string tmpl = FolderOf(resolved_) + "/." + name + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // Keep the target's permissions; a new file gets the usual ones.
  struct stat st{};
  mode_t mode = 0644;
  if (stat(resolved_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
    // The owner and group stay where the system lets them (a shared
    // model's group, say); where it does not, the file is the writer's.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
  }
  fchmod(fd, mode);
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    error_ = errno;
    close(fd);
    unlink(buf.data());
    return false;
  }
  temp_ = buf.data();
  writer_.file_ = f;
  writer_.path_ = temp_;
  writer_.good_ = true;
  writer_.error_ = 0;
  openfiles::Register(&writer_);
  openfiles::RegisterRewrite(this);
  return true;
}

bool AtomicTextFile::Prepare() {
  if (temp_.empty()) {
    if (error_ == 0) error_ = EINVAL;
    return false;
  }
  if (prepared_) return true;
  // The first failure's reason, where the writer does not hold it.
  int error = 0;
  if (StepFails(Step::Write, ENOSPC)) writer_.NoteFailure();
  bool ok = writer_.good_;
  if (ok) {
    ok = writer_.Flush();
    if (ok && StepFails(Step::Flush, EIO)) {
      writer_.NoteFailure();
      ok = false;
    }
  }
  if (ok && (StepFails(Step::Sync, EIO) || fsync(fileno(writer_.file_)) != 0)) {
    ok = false;
    error = errno;
  }
  if (!writer_.Close()) ok = false;
  if (ok && StepFails(Step::Close, EIO)) {
    ok = false;
    error = EIO;
  }
  if (ok && g_failAfterPrepares >= 0 && g_failAfterPrepares-- == 0) {
    ok = false;
    error = ENOSPC;
  }
  if (!ok) {
    if (error != 0) errno = error;
    Fail();
    return false;
  }
  prepared_ = true;
  return true;
}

bool AtomicTextFile::Commit() {
  if (!Prepare()) return false;
  if (StepFails(Step::Rename, EIO) || std::rename(temp_.c_str(), resolved_.c_str()) != 0) {
    Fail();
    return false;
  }
  openfiles::UnregisterRewrite(this);
  temp_.clear();
  prepared_ = false;
  return true;
}

void AtomicTextFile::Fail() {
  // The writer's own first failure names the reason better than whatever
  // the later calls left in errno.
  error_ = writer_.ErrorCode() != 0 ? writer_.ErrorCode() : errno != 0 ? errno : EIO;
  if (!prepared_) writer_.EmergencyClose();
  openfiles::Unregister(&writer_);
  unlink(temp_.c_str());
  openfiles::UnregisterRewrite(this);
  temp_.clear();
  prepared_ = false;
}

void AtomicTextFile::Abandon() {
  prepared_ = false;
  if (temp_.empty()) return;
  writer_.EmergencyClose();
  openfiles::Unregister(&writer_);
  unlink(temp_.c_str());
  openfiles::UnregisterRewrite(this);
  temp_.clear();
}

// ---------------------------------------------------------------- pairs

std::string PairKeptPath(const std::string& target, bool existed) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "." + name + (existed ? ".earlier" : ".none");
}

void SetPairStepHookForTesting(std::function<bool(PairStep)> hook) { g_pairStepHook = std::move(hook); }

void SetPairRemovalHookForTesting(std::function<bool(const std::string& path)> hook) {
  g_pairRemovalHook = std::move(hook);
}

namespace {

bool PairStepPasses(PairStep step) {
  if (!g_pairStepHook) return true;
  errno = 0;
  if (g_pairStepHook(step)) return true;
  if (errno == 0) errno = EIO;
  return false;
}

bool IsRegular(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

// Removes a file of the pair or a kept name; true when it is gone (or was
// not there), false (errno set) when it is still there.
bool RemovePairFile(const std::string& path) {
  if (g_pairRemovalHook) {
    errno = 0;
    if (!g_pairRemovalHook(path)) {
      if (errno == 0) errno = EIO;
      return false;
    }
  }
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A kept name tells how to put the earlier file back: ".earlier" is that
// file, ".none" says there was none and only counts where no ".earlier"
// stands. So every step below removes the ".none" before a ".earlier" is
// made, put back or let go: a removal that fails part way leaves names
// that still tell the earlier file truly, never a ".none" alone beside a
// file that was there.

// Keeps the file `target` as it is under its kept name, or marks that
// there is none. Nothing else may stand in its place: a rename could not
// replace a folder, and a device is no file of the pair.
bool KeepEarlier(const std::string& target) {
  const std::string earlier = PairKeptPath(target, true), none = PairKeptPath(target, false);
  if (IsRegular(target)) return RemovePairFile(none) && KeepAlsoAs(target, earlier);
  if (Exists(target)) {
    errno = IsFolder(target) ? EISDIR : EINVAL;
    return false;
  }
  if (!RemovePairFile(earlier)) return false;
  const int fd = open(none.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (close(fd) != 0) {
    const int e = errno;
    RemovePairFile(none);
    errno = e;
    return false;
  }
  return true;
}

// The earlier file back in its place (the one there going), or, where there
// was none, the file there removed, before the mark that says so. Its kept
// name goes with it.
bool PutBackEarlier(const std::string& target) {
  const std::string earlier = PairKeptPath(target, true), none = PairKeptPath(target, false);
  if (IsRegular(earlier)) return RemovePairFile(none) && RenameFile(earlier, target);
  if (!Exists(none)) return true;
  if (IsRegular(target) && !RemovePairFile(target)) return false;
  return RemovePairFile(none);
}

// The kept name of `target` let go; false (errno set) when it is still
// there. A failed removal of a name that is not there leaves nothing to put
// back, so what counts is what stays.
bool ForgetEarlier(const std::string& target) {
  const std::string earlier = PairKeptPath(target, true), none = PairKeptPath(target, false);
  if (RemovePairFile(none) && RemovePairFile(earlier)) return true;
  const int error = errno;
  if (!Exists(none) && !Exists(earlier)) return true;
  errno = error;
  return false;
}

bool KeptAny(const std::string& target) {
  return Exists(PairKeptPath(target, true)) || Exists(PairKeptPath(target, false));
}

}  // namespace

int RecoverPair(const std::string& first, const std::string& second) {
  if (!KeptAny(second)) {
    // Either the renames have not begun or both have succeeded: the pair in
    // place is whole.
    ForgetEarlier(first);
    return 0;
  }
  // The first file goes back before the second's kept name: while that
  // name is there, a later try knows the pair is not whole yet.
  if (!PutBackEarlier(first)) return -1;
  if (!PutBackEarlier(second)) return -1;
  return 1;
}

AtomicTextFile* CommitPair(AtomicTextFile& first, AtomicTextFile& second) {
  auto failAt = [](AtomicTextFile& file) {
    file.error_ = errno != 0 ? errno : EIO;
    return &file;
  };
  if (!first.Prepare()) return &first;
  if (!second.Prepare()) return &second;
  const std::string a = first.resolved_, b = second.resolved_;
  // What an earlier program left part way is settled first, so that the
  // pair kept now is the one in place.
  if (RecoverPair(a, b) < 0) return failAt(second);
  if (!PairStepPasses(PairStep::KeepFirst) || !KeepEarlier(a)) {
    AtomicTextFile* failed = failAt(first);
    ForgetEarlier(a);
    return failed;
  }
  if (!PairStepPasses(PairStep::KeepSecond) || !KeepEarlier(b)) {
    AtomicTextFile* failed = failAt(second);
    ForgetEarlier(b);
    ForgetEarlier(a);
    return failed;
  }
  if (!PairStepPasses(PairStep::PlaceFirst) || !first.Commit()) {
    AtomicTextFile* failed = first.error_ != 0 ? &first : failAt(first);
    // Nothing was replaced: the kept names go, the second's first.
    ForgetEarlier(b);
    ForgetEarlier(a);
    return failed;
  }
  if (!PairStepPasses(PairStep::PlaceSecond) || !second.Commit()) {
    const int error = second.error_ != 0 ? second.error_ : errno != 0 ? errno : EIO;
    // The first file's earlier text goes back; only then does the second's
    // kept name go, which tells a later program the pair is whole again.
    // Where the first cannot be put back, both kept names stay for the
    // next program of this model to put back.
    if (PutBackEarlier(a)) ForgetEarlier(b);
    errno = error;
    return failAt(second);
  }
  // Both renames have succeeded. Letting go of the second file's kept name
  // tells a later program that the pair in place is whole; while that name
  // stays, it puts the earlier pair back, whose first file must then still
  // be kept. So a kept name that cannot go fails the pair as a failed
  // rename does: the earlier pair goes back now, or, where that fails too,
  // both kept names stay for the next program of this model to put back
  // before it reads the pair.
  if (!PairStepPasses(PairStep::ForgetSecond) || !ForgetEarlier(b)) {
    const int error = errno != 0 ? errno : EIO;
    if (PutBackEarlier(a)) PutBackEarlier(b);
    errno = error;
    return failAt(second);
  }
  // The pair is whole: a first file's kept name that stays is let go by
  // the next program (RecoverPair) and tells it nothing else.
  if (!PairStepPasses(PairStep::ForgetFirst)) return nullptr;
  ForgetEarlier(a);
  return nullptr;
}

bool WriteAllLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  AtomicTextFile file;
  if (file.Begin(path)) {
    for (const auto& line : lines) file.Writer().WriteLine(line);
    if (file.Commit()) return true;
  }
  errno = file.ErrorCode() != 0 ? file.ErrorCode() : EIO;
  return false;
}

// ---------------------------------------------------------------- registry

namespace {

struct Registry {
  std::vector<TextWriter*> writers;
  std::vector<AtomicTextFile*> rewrites;
  std::function<void(int)> endHook;
  std::vector<std::pair<const void*, std::function<void(int)>>> endActions;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // never destroyed: used at exit
  return *registry;
}

}  // namespace

namespace openfiles {

void Register(TextWriter* writer) {
  auto& w = TheRegistry().writers;
  if (std::find(w.begin(), w.end(), writer) == w.end()) w.push_back(writer);
}

void Unregister(TextWriter* writer) {
  auto& w = TheRegistry().writers;
  w.erase(std::remove(w.begin(), w.end(), writer), w.end());
}

void RegisterRewrite(AtomicTextFile* rewrite) {
  auto& r = TheRegistry().rewrites;
  if (std::find(r.begin(), r.end(), rewrite) == r.end()) r.push_back(rewrite);
}

void UnregisterRewrite(AtomicTextFile* rewrite) {
  auto& r = TheRegistry().rewrites;
  r.erase(std::remove(r.begin(), r.end(), rewrite), r.end());
}

bool IsOpenForWriting(const std::string& path) {
  struct stat target{};
  if (stat(path.c_str(), &target) != 0) return false;
  for (TextWriter* w : TheRegistry().writers) {
    struct stat st{};
    if (!w->IsOpen() || stat(w->Path().c_str(), &st) != 0) continue;
    if (st.st_dev == target.st_dev && st.st_ino == target.st_ino) return true;
  }
  return false;
}

}  // namespace openfiles

void SetEndProgramAction(const void* owner, std::function<void(int)> action) {
  auto& actions = TheRegistry().endActions;
  std::erase_if(actions, [owner](const auto& a) { return a.first == owner; });
  if (action) actions.emplace_back(owner, std::move(action));
}

void SetEndProgramHookForTesting(std::function<void(int)> hook) {
  TheRegistry().endHook = std::move(hook);
}

void EndProgramAtOnce(int status) {
  Registry& reg = TheRegistry();
  // Unfinished rewrites first: their targets must stay as they were.
  std::vector<AtomicTextFile*> rewrites = reg.rewrites;
  for (AtomicTextFile* r : rewrites) r->Abandon();
  std::vector<TextWriter*> writers = reg.writers;
  for (TextWriter* w : writers) w->EmergencyClose();
  reg.writers.clear();
  std::fflush(nullptr);
  // Once each, the last set first: an action that ends the program again
  // must not run twice.
  while (!reg.endActions.empty()) {
    std::function<void(int)> action = std::move(reg.endActions.back().second);
    reg.endActions.pop_back();
    action(status);
    std::fflush(nullptr);
  }
  if (reg.endHook) reg.endHook(status);
  _exit(status);
}

}  // namespace kadon
