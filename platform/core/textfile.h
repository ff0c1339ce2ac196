// Text files of the suite: CP949 with CR LF on disk, UTF-8 in memory.
//
// The suite reads and writes every one of its files so (models, listings,
// result files, kadon.cfg), and reads so the files its users prepare for it
// with other tools. Conversion happens here and nowhere else.
#ifndef KADON_PLATFORM_TEXTFILE_H
#define KADON_PLATFORM_TEXTFILE_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kadon {

// UTF-8 -> CP949. A character CP949 cannot hold becomes "?".
std::string Utf8ToCp949(std::string_view utf8);
// CP949 -> UTF-8. A byte sequence that is not CP949 becomes "?".
std::string Cp949ToUtf8(std::string_view cp949);
// Length of the text in CP949 bytes (a Hangul syllable counts 2), up to the
// first NUL. Display widths of the listings count these bytes.
long Cp949Length(std::string_view utf8);

// The longest start of the text that takes at most `bytes` CP949 bytes (a
// character other than ASCII counts 2), never cutting a character. Linear in
// the part kept: a text read from a file for a box of known width is cut
// where it is read, so that an absurdly long one cannot stall its display.
std::string CutToCp949Width(std::string_view utf8, size_t bytes);

// The same conversions for a text that is shown and saved again as a
// whole: a byte that is not part of a CP949 character is kept as a
// private-use character (U+F780..U+F7FF) and written back as that byte, so
// a load and save without edits gives the file byte for byte.
std::string Cp949ToUtf8KeepingBytes(std::string_view cp949);
std::string Utf8ToCp949KeepingBytes(std::string_view utf8);

// Reads a whole text file into UTF-8 with every line end (CR LF, LF or CR)
// made CR LF, keeping undecodable bytes as above. False (errno set) when it
// cannot be read.
bool ReadWholeText(const std::string& path, std::string& utf8);
// Writes a whole UTF-8 text (line ends as they stand) as CP949 through a
// temporary file renamed over `path`; false (errno set) on failure, the old
// file intact.
bool WriteWholeTextAtomic(const std::string& path, std::string_view utf8);

// 3 when the bytes begin with a UTF-8 byte-order mark (an editor's mark,
// never text of the file), 0 otherwise.
inline size_t ByteOrderMarkLength(std::string_view bytes) {
  return bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// Reads a text file line by line. Accepts CR LF, LF or CR line ends; a
// final line end does not make an extra empty line; a form-feed line is an
// ordinary line. Only a regular file is opened. A read error ends the lines
// as the end of the file would, but is kept: a reader that has run out of
// lines asks ErrorCode() whether the file really ended.
class TextReader {
public:
  TextReader() = default;
  explicit TextReader(const std::string& path) { Open(path); }
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // False (with errno set) when the file cannot be opened.
  bool Open(const std::string& path);
  // Reads the lines of a file's bytes read whole beforehand, exactly as
  // Open would read them from the file: a program that passes over one file
  // several times reads it once, so that neither a read error nor a save
  // that lands between two passes can go unseen.
  void OpenBytes(std::string bytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0 || inMemory_; }

  // The next line in UTF-8 without its line end; false at the end of the
  // file (no line read).
  bool ReadLine(std::string& line);
  // True once the line just read was the last one of the file (or the file
  // is empty): the "at the end of the file" test of the suite's readers.
  bool AtEnd();
  // Before the first line: passes over a UTF-8 byte-order mark at the start
  // of the file (an editor's mark, never text of the file), which would
  // otherwise decode into the first line. True when there was one.
  bool SkipByteOrderMark();
  // From here on the lines are taken as UTF-8, not CP949: for a file whose
  // byte-order mark says it was saved so. A byte sequence that is not
  // UTF-8 becomes "?", as one that is not CP949 does otherwise.
  void TakeLinesAsUtf8() { utf8_ = true; }
  // Number of lines read so far (1 after the first line).
  long LineNumber() const { return lineNumber_; }
  // Whether the line just read ended with a line end; the last line of a
  // file cut short has none.
  bool LineEnded() const { return lineEnded_; }
  // The system's error code (errno) of a read that failed since Open, 0
  // while none has: after it no more lines are read.
  int ErrorCode() const { return error_; }

private:
  bool ReadRawLine(std::string& raw);
  // The next byte without taking it, or -1 at the end (or a read error).
  int Peek();
  int fd_ = -1;
  bool inMemory_ = false;  // the buffer holds the whole file (OpenBytes)
  bool utf8_ = false;      // the lines are UTF-8 (TakeLinesAsUtf8)
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  int error_ = 0;
  long lineNumber_ = 0;
  bool lineEnded_ = true;
};

// Reads a whole file as UTF-8 lines, past a UTF-8 byte-order mark when
// `skipByteOrderMark`. False (errno set) when it cannot be opened or a read
// fails: the lines read so far are no whole file.
bool ReadAllLines(const std::string& path, std::vector<std::string>& lines,
                  bool skipByteOrderMark = false);

// Writes a text file: each line (or piece of a line) is converted to CP949;
// WriteLine ends it with CR LF. While open, the writer is registered as a
// file this program holds open for writing, and "end the program at once"
// flushes and closes it.
class TextWriter {
public:
  enum class Mode { Create, Append };

  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // False (with errno set) when the file cannot be opened.
  bool Open(const std::string& path, Mode mode = Mode::Create);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

  void Write(std::string_view utf8);      // a piece of a line
  void WriteLine(std::string_view utf8);  // a piece and the line end
  void WriteRaw(std::string_view bytes);  // bytes as they are (already CP949)
  // True while no write has failed since Open.
  bool Good() const { return good_; }
  // The system's error code (errno) of the first write, flush or close of
  // the open file that failed since Open, 0 while none has. It stays after
  // Close, so that a caller can check a whole file's writes once, at a step
  // or at its close, instead of after every line.
  int ErrorCode() const { return error_; }
  bool Flush();
  // Closes the file; false when any write, the flush or the close failed.
  bool Close();

  // Used by the registry when the program ends at once.
  void EmergencyClose();

private:
  friend class AtomicTextFile;
  std::FILE* file_ = nullptr;
  std::string path_;
  bool good_ = true;
  int error_ = 0;
  void NoteFailure();
};

// Rewrites a file in place through a temporary file in the same folder,
// renamed over the target on Commit. Until then, and if anything fails, the
// target keeps its old contents; an abandoned rewrite leaves no temporary
// file behind.
//
//   AtomicTextFile f;
//   if (!f.Begin(path)) report(...);
//   f.Writer().WriteLine("...");
//   if (!f.Commit()) report(...);
class AtomicTextFile {
public:
  AtomicTextFile() = default;
  ~AtomicTextFile();  // abandons an uncommitted rewrite
  AtomicTextFile(const AtomicTextFile&) = delete;
  AtomicTextFile& operator=(const AtomicTextFile&) = delete;

  // Follows a symbolic link `targetPath` to the file it names, and refuses
  // (EACCES) a file the user may not write, which a rename would replace.
  bool Begin(const std::string& targetPath);
  TextWriter& Writer() { return writer_; }
  // Flushes, syncs and closes the temporary file, which then holds the
  // whole new text (a full disk fails here), without putting it in place:
  // two files that must change together are both prepared before either is
  // committed. False on any failure, the temporary gone.
  bool Prepare();
  // Prepares (when not done yet) and renames over the target. False on any
  // failure, in which case the target is unchanged and the temporary gone.
  bool Commit();
  void Abandon();
  const std::string& Target() const { return target_; }
  // errno-style code of the first failure (0 when none).
  int ErrorCode() const { return error_; }

  // Test hook: makes the next Commit (or Prepare) fail as a full disk
  // would, after `passing` others have passed.
  static void FailNextCommitForTesting(int passing = 0);
  // Test hook: makes one step of a rewrite fail, after `passing` rewrites
  // have passed that step: a write (the disk full), the flush, the sync or
  // the close of the temporary file (a failing device), or the rename that
  // puts it in place.
  enum class Step { Write, Flush, Sync, Close, Rename };
  static void FailStepForTesting(Step step, int passing = 0);

private:
  friend AtomicTextFile* CommitPair(AtomicTextFile& first, AtomicTextFile& second);
  TextWriter writer_;
  std::string target_;
  std::string resolved_;  // the file the rename replaces
  std::string temp_;
  int error_ = 0;
  bool prepared_ = false;
  void Fail();
};

// Puts two prepared rewrites in place as one pair: a reader finds either
// both earlier files or both new ones, never one of each. Two renames are
// not one, so the earlier files are first kept under a second name beside
// them (".<name>.earlier", the same file under another name, or an empty
// ".<name>.none" where there was none), the second file's last, and let go
// once both renames have succeeded, the second file's first. A failure at
// any step (letting go of the second file's kept name included, which is
// what tells that the new pair is whole) puts the earlier files back, the
// temporaries gone; a program killed part way, or a put back that fails,
// leaves the kept names, and RecoverPair puts the earlier pair back from
// them. Null when both are in place, otherwise the rewrite whose step
// failed (its ErrorCode tells why).
AtomicTextFile* CommitPair(AtomicTextFile& first, AtomicTextFile& second);
// The name beside `target` under which CommitPair keeps the earlier file
// (`existed`), or marks that there was none.
std::string PairKeptPath(const std::string& target, bool existed);
// After a program that was replacing the pair `first`, `second` (the files
// the renames replace) ended part way: while the second file's kept name
// is there, the renames may have happened and the earlier pair is put back;
// otherwise the pair in place is whole and the first file's kept name goes.
// 1 when the earlier pair was put back, 0 when there was nothing to put
// back, -1 (errno set) when it could not be put back whole: the kept names
// stay for the next try.
int RecoverPair(const std::string& first, const std::string& second);
// Test hook: called before each step of CommitPair; a hook that returns
// false fails the step (with the errno it set) and may also end the
// process, as a kill would, to leave the step's files behind. An empty
// function removes it.
enum class PairStep { KeepFirst, KeepSecond, PlaceFirst, PlaceSecond, ForgetSecond, ForgetFirst };
void SetPairStepHookForTesting(std::function<bool(PairStep)> hook);
// Test hook: called before each removal of a file of the pair or of a
// kept name, with its path; a hook that returns false fails the removal
// (with the errno it set). An empty function removes it.
void SetPairRemovalHookForTesting(std::function<bool(const std::string& path)> hook);

// Writes whole lines atomically; false (errno set) on failure, the old file
// intact.
bool WriteAllLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

// The registry of files this program holds open for writing, keyed by file
// identity so that two spellings of one path match, and of the unfinished
// rewrites: ending the program at once settles them all.
namespace openfiles {
void Register(TextWriter* writer);
void Unregister(TextWriter* writer);
bool IsOpenForWriting(const std::string& path);
void RegisterRewrite(AtomicTextFile* rewrite);
void UnregisterRewrite(AtomicTextFile* rewrite);
}  // namespace openfiles

// "End the program at once": flushes and closes every registered writer,
// abandons unfinished atomic rewrites (their targets stay intact), then
// exits with `status`. Written output is never lost.
[[noreturn]] void EndProgramAtOnce(int status = 0);

// Tests replace the exit: the hook runs after the files are closed and
// should throw (to unwind back into the test); if it returns, the process
// still exits. An empty function removes the hook.
void SetEndProgramHookForTesting(std::function<void(int status)> hook);

}  // namespace kadon

#endif  // KADON_PLATFORM_TEXTFILE_H
