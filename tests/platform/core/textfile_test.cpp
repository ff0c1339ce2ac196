#include "platform/core/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/core/files.h"
#include "tests/support/asuser.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

TEST(Cp949Text, WritesHangulAndMarksWhatCp949CannotHold) {
  ScratchDir dir;
  struct Case { std::string text; std::string bytes; } cases[] = {
      {"토질 1", "\xC5\xE4\xC1\xFA\x20\x31\r\n"},
      {"aąb", "a?b\r\n"},
      {"", "\r\n"},
  };
  for (const auto& c : cases) {
    TextWriter w;
    ASSERT_TRUE(w.Open(dir / "out.txt"));
    w.WriteLine(c.text);
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(ReadBytes(dir / "out.txt"), c.bytes) << c.text;
  }
}

TEST(Cp949Text, ByteLengthCountsHangulTwice) {
  EXPECT_EQ(Cp949Length("토질12"), 6);
  EXPECT_EQ(Cp949Length("abc"), 3);
  EXPECT_EQ(Cp949Length(std::string("ab\0cd", 5)), 2);
  EXPECT_EQ(Cp949ToUtf8("\xC5\xE4\xC1\xFA"), "토질");
  // A lone lead byte at the end, and a byte CP949 does not use.
  EXPECT_EQ(Cp949ToUtf8("a\xC5"), "a?");
  EXPECT_EQ(Cp949ToUtf8("a\xFF" "b"), "a?b");
  // A lead byte whose Hangul character was cut off keeps the separator or
  // digit after it, so the fields of the line stay apart.
  EXPECT_EQ(Cp949ToUtf8("\xC9 12.5"), "? 12.5");
  EXPECT_EQ(Cp949ToUtf8("\x81,4"), "?,4");
  EXPECT_EQ(Cp949ToUtf8("\xB0" "7\xC5\xE4"), "?7토");
}

// A text shown and saved as a whole keeps the bytes CP949 cannot decode: a
// lone lead byte before a blank, a 0x80 and a 0xFF in the middle of a line,
// and a lead byte at the very end.
TEST(WholeText, UndecodableBytesSurviveALoadAndSave) {
  ScratchDir dir;
  const std::string bytes =
      "\xC5\xE4\xC1\xFA \x81 x\x80y\xFFz\r\n\x0C\r\nlast \xB0";
  WriteBytes(dir / "in.txt", bytes);
  std::string text;
  ASSERT_TRUE(ReadWholeText(dir / "in.txt", text));
  EXPECT_EQ(text.substr(0, 7), "토질 ");  // Hangul decoded, 3 bytes each in UTF-8
  EXPECT_NE(text.find("\r\n\x0C\r\n"), std::string::npos);  // a form-feed line stays
  ASSERT_TRUE(WriteWholeTextAtomic(dir / "out.txt", text));
  EXPECT_EQ(ReadBytes(dir / "out.txt"), bytes);
  // An edit elsewhere leaves the kept bytes as they were.
  ASSERT_TRUE(WriteWholeTextAtomic(dir / "edited.txt", "new\r\n" + text));
  EXPECT_EQ(ReadBytes(dir / "edited.txt"), "new\r\n" + bytes);
}

TEST(WholeText, EveryLineEndBecomesCrLf) {
  ScratchDir dir;
  WriteBytes(dir / "mixed.txt", "a\nb\rc\r\nd");
  std::string text;
  ASSERT_TRUE(ReadWholeText(dir / "mixed.txt", text));
  EXPECT_EQ(text, "a\r\nb\r\nc\r\nd");
  EXPECT_FALSE(ReadWholeText(dir / "missing.txt", text));
  EXPECT_FALSE(ReadWholeText(dir.path(), text));
}

TEST(TextReaderTest, AcceptsEveryLineEndAndFlagsTheLastLine) {
  ScratchDir dir;
  struct Case { const char* name; std::string bytes; std::vector<std::string> lines; } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"no final end", "a\r\nb", {"a", "b"}},
      {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"form feed line", "a\r\n\f\r\nb", {"a", "\f", "b"}},
      {"hangul", "\xC5\xE4\xC1\xFA\r\n", {"토질"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "in.txt", c.bytes);
    TextReader r;
    ASSERT_TRUE(r.Open(dir / "in.txt"));
    std::vector<std::string> got;
    std::vector<bool> atEnd;
    std::string line;
    if (r.AtEnd()) atEnd.push_back(true);
    bool lastEnded = true;
    while (r.ReadLine(line)) {
      got.push_back(line);
      atEnd.push_back(r.AtEnd());
      lastEnded = r.LineEnded();
    }
    EXPECT_EQ(got, c.lines) << c.name;
    // Only a last line cut short has no line end.
    const bool cut = !c.bytes.empty() && c.bytes.back() != '\n' && c.bytes.back() != '\r';
    EXPECT_EQ(lastEnded, !cut) << c.name;
    // The end flag is set exactly after the last line (or at once when empty).
    ASSERT_FALSE(atEnd.empty()) << c.name;
    for (size_t i = 0; i + 1 < atEnd.size(); ++i) EXPECT_FALSE(atEnd[i]) << c.name;
    EXPECT_TRUE(atEnd.back()) << c.name;
  }
}

TEST(TextReaderTest, ByteOrderMarkIsPassedOverOnlyAtTheStart) {
  ScratchDir dir;
  struct Case { const char* name; std::string bytes; bool mark; std::vector<std::string> lines; } cases[] = {
      {"mark", "\xEF\xBB\xBFRES\r\nEND\r\n", true, {"RES", "END"}},
      {"no mark", "RES\r\nEND\r\n", false, {"RES", "END"}},
      {"mark alone", "\xEF\xBB\xBF", true, {}},
      {"two bytes of a mark", "\xEF\xBB", false, {"\xEF\xBB"}},
      {"short file", "A", false, {"A"}},
      {"Hangul first", "\xC5\xE4\xC1\xFA\r\n", false, {"토질"}},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "in.txt", c.bytes);
    TextReader r;
    ASSERT_TRUE(r.Open(dir / "in.txt"));
    EXPECT_EQ(r.SkipByteOrderMark(), c.mark) << c.name;
    std::vector<std::string> got;
    std::string line;
    while (r.ReadLine(line)) got.push_back(line);
    // Two bytes of a mark are text (their CP949 decoding is not the point).
    EXPECT_EQ(got.size(), c.lines.size()) << c.name;
    if (std::string(c.name) != "two bytes of a mark") {
      EXPECT_EQ(got, c.lines) << c.name;
    }
    EXPECT_FALSE(r.SkipByteOrderMark()) << c.name;  // only before the first line
  }
}

TEST(TextReaderTest, MissingFileAndFolderAreNotOpened) {
  ScratchDir dir;
  TextReader r;
  EXPECT_FALSE(r.Open(dir / "missing.txt"));
  EXPECT_FALSE(r.Open(dir.path()));
}

// A read that fails part way (injected by the test hook at byte N) is no
// end of the file: every reader says so, with the system's reason, and
// none hands on the lines before the failure as the whole file.
TEST(TextReaderTest, AReadErrorIsNoEndOfTheFile) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 1; i <= 4000; ++i) bytes += "STEP " + std::to_string(i) + " 1차 굴착\r\n";
  bytes = Utf8ToCp949(bytes);
  WriteBytes(dir / "in.dat", bytes);
  ASSERT_GT(bytes.size(), 65536u + 400u);  // more than one buffer of the reader
  for (long after : {0L, 1L, 400L, 65536L, 65536L + 400L, static_cast<long>(bytes.size()) - 1}) {
    SCOPED_TRACE(after);
    FailReadsForTesting(dir / "in.dat", after);
    TextReader r;
    ASSERT_TRUE(r.Open(dir / "in.dat"));
    std::string line;
    long lines = 0;
    while (r.ReadLine(line)) ++lines;
    EXPECT_LE(lines, 4000);  // the last case fails at the final line end
    EXPECT_EQ(r.ErrorCode(), EIO);
    EXPECT_TRUE(r.AtEnd());
    std::vector<std::string> all{"stale"};
    errno = 0;
    EXPECT_FALSE(ReadAllLines(dir / "in.dat", all));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(all.empty());
    std::string text = "stale";
    EXPECT_FALSE(ReadWholeText(dir / "in.dat", text));
    EXPECT_EQ(errno, EIO);
    EXPECT_FALSE(ReadWholeFile(dir / "in.dat", text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(CopyFile(dir / "in.dat", dir / "copy.dat"));
    EXPECT_EQ(errno, EIO);
    WriteBytes(dir / "in.bak", "older\r\n");
    EXPECT_FALSE(CopyFileWhole(dir / "in.dat", dir / "in.bak"));
    EXPECT_EQ(ReadBytes(dir / "in.bak"), "older\r\n");
  }
  // Without the failure the same file reads whole.
  FailReadsForTesting("", 0);
  std::vector<std::string> all;
  ASSERT_TRUE(ReadAllLines(dir / "in.dat", all));
  EXPECT_EQ(all.size(), 4000u);
  EXPECT_EQ(all.back(), "STEP 4000 1차 굴착");
  EXPECT_TRUE(CopyFileWhole(dir / "in.dat", dir / "in.bak"));
  EXPECT_TRUE(ReadBytes(dir / "in.bak") == bytes);
  std::string whole = "stale";
  ASSERT_TRUE(ReadWholeFile(dir / "in.dat", whole));
  EXPECT_TRUE(whole == bytes);
}

// A result file of megabytes is read whole into one buffer of its size,
// byte for byte, whatever the string held before; an empty file gives no
// bytes.
TEST(TextReaderTest, AFileOfMegabytesIsReadWholeAsItStands) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; bytes.size() < (9u << 20); ++i) {
    bytes.append(" ").append(std::to_string(i)).append("   ").append(std::to_string(i * 0.001));
    bytes.append("   \xB1\xBC\xC2\xF8\r\n");
  }
  WriteBytes(dir / "big.kd2", bytes);
  std::string read(100, 'x');
  ASSERT_TRUE(ReadWholeFile(dir / "big.kd2", read));
  EXPECT_EQ(read.size(), bytes.size());
  EXPECT_TRUE(read == bytes);
  WriteBytes(dir / "empty.kd2", "");
  ASSERT_TRUE(ReadWholeFile(dir / "empty.kd2", read));
  EXPECT_TRUE(read.empty());
}

// A pipe (with or without a writer), a device or a folder in place of a
// file: every reader refuses it at once with the reason, instead of
// blocking on the open or reading for ever.
TEST(TextReaderTest, OnlyRegularFilesAreRead) {
  ScratchDir dir;
  const std::string fifo = dir / "kadon.cfg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  WriteBytes(dir / "old.bak", "older\r\n");
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {{fifo, EINVAL}, {"/dev/zero", EINVAL}, {dir.path(), EISDIR}};
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TextReader r;
    errno = 0;
    EXPECT_FALSE(r.Open(c.path));
    EXPECT_EQ(errno, c.error);
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadAllLines(c.path, lines));
    EXPECT_EQ(errno, c.error);
    std::string text;
    EXPECT_FALSE(ReadWholeText(c.path, text));
    EXPECT_FALSE(ReadWholeFile(c.path, text));
    EXPECT_EQ(errno, c.error);
    EXPECT_FALSE(CopyFile(c.path, dir / "copy"));
    EXPECT_FALSE(CopyFileWhole(c.path, dir / "old.bak"));
    EXPECT_EQ(ReadBytes(dir / "old.bak"), "older\r\n");
  }
  // A writer's open of a pipe that nobody reads fails at once, too.
  TextWriter w;
  errno = 0;
  EXPECT_FALSE(w.Open(fifo));
  EXPECT_EQ(errno, ENXIO);
  // A writer on the pipe changes nothing.
  const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "x\r\n", 3), 3);
  TextReader r;
  EXPECT_FALSE(r.Open(fifo));
  close(writer);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A device that takes no byte: the writes are buffered, so the failure
// shows at the flush; the writer keeps the first error code past Close, and
// a new Open starts clean.
TEST(TextWriterTest, KeepsTheFirstFailureUntilTheNextOpen) {
  ScratchDir dir;
  TextWriter w;
  ASSERT_TRUE(w.Open("/dev/full"));
  w.WriteLine("a line the device cannot take");
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(w.ErrorCode(), ENOSPC);
  EXPECT_EQ(w.Path(), "/dev/full");
  ASSERT_TRUE(w.Open(dir / "ok.txt"));
  EXPECT_EQ(w.ErrorCode(), 0);
  w.WriteLine("fine");
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(w.ErrorCode(), 0);
  // Writing to a writer never opened is no system failure.
  TextWriter idle;
  idle.WriteLine("nowhere");
  EXPECT_EQ(idle.ErrorCode(), 0);
}

TEST(AtomicRewrite, CommitReplacesTargetAndLeavesNoTemporary) {
  ScratchDir dir;
  WriteBytes(dir / "f.txt", "old\r\n");
  ASSERT_TRUE(WriteAllLinesAtomic(dir / "f.txt", {"new", "lines"}));
  EXPECT_EQ(ReadBytes(dir / "f.txt"), "new\r\nlines\r\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"f.txt"});
}

TEST(AtomicRewrite, FailuresKeepTheOldFileAndLeaveNoTemporary) {
  ScratchDir dir;
  WriteBytes(dir / "f.txt", "old\r\n");
  // An injected write failure (full disk) at commit.
  {
    AtomicTextFile f;
    ASSERT_TRUE(f.Begin(dir / "f.txt"));
    f.Writer().WriteLine("new");
    AtomicTextFile::FailNextCommitForTesting();
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(f.ErrorCode(), ENOSPC);
  }
  EXPECT_EQ(ReadBytes(dir / "f.txt"), "old\r\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"f.txt"});

  // A target that is a folder cannot be replaced by a file.
  ASSERT_TRUE(MakeFolder(dir / "sub"));
  EXPECT_FALSE(WriteAllLinesAtomic(dir / "sub", {"x"}));
  EXPECT_TRUE(IsFolder(dir / "sub"));

  // An abandoned rewrite (never committed) leaves the target as it was.
  {
    AtomicTextFile f;
    ASSERT_TRUE(f.Begin(dir / "f.txt"));
    f.Writer().WriteLine("half");
  }
  EXPECT_EQ(ReadBytes(dir / "f.txt"), "old\r\n");
  std::vector<std::string> entries = dir.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"f.txt", "sub"}));

  // A folder that does not exist: Begin fails at once.
  AtomicTextFile g;
  EXPECT_FALSE(g.Begin(dir / "nowhere/f.txt"));
}

}  // namespace
}  // namespace kadon

namespace kadon {
namespace {

// A rewrite through a symbolic link rewrites the file the link names, in
// that file's folder: the link stays a link (relative or absolute, a chain
// of links, a link whose file is not there yet).
TEST(AtomicRewrite, ALinkStaysALinkAndItsFileGetsTheText) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "models");
  WriteBytes(dir / "models/wall.dat", "old\r\n");
  std::filesystem::create_symlink("models/wall.dat", dir / "relative.dat");
  std::filesystem::create_symlink(dir / "relative.dat", dir / "chain.dat");
  std::filesystem::create_symlink(dir / "models/new.dat", dir / "dangling.dat");
  struct Case {
    const char* link;
    const char* file;
  };
  const Case cases[] = {{"relative.dat", "models/wall.dat"},
                        {"chain.dat", "models/wall.dat"},
                        {"dangling.dat", "models/new.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_TRUE(WriteAllLinesAtomic(dir / c.link, {std::string("via ") + c.link}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link));
    EXPECT_EQ(ReadBytes(dir / c.file), std::string("via ") + c.link + "\r\n");
  }
  EXPECT_EQ(RewriteTargetOf(dir / "chain.dat"), dir / "models/wall.dat");
  // No temporary file is left in either folder.
  std::vector<std::string> top = dir.Entries();
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"chain.dat", "dangling.dat", "models", "relative.dat"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "models"),
                          std::filesystem::directory_iterator()),
            2);
  // A whole copy onto a link fills the linked file too.
  WriteBytes(dir / "source.dat", "copied\r\n");
  ASSERT_TRUE(CopyFileWhole(dir / "source.dat", dir / "relative.dat"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "relative.dat"));
  EXPECT_EQ(ReadBytes(dir / "models/wall.dat"), "copied\r\n");
}

// A rewrite keeps the file's permissions and, where the system lets the
// writer keep them (the superuser rewriting another user's model), its
// owner and group.
TEST(AtomicRewrite, PermissionsAndOwnerStay) {
  ScratchDir dir;
  const std::string path = dir / "model.dat";
  WriteBytes(path, "old\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  test::UserIds other;
  const bool chowned = geteuid() == 0 && test::UnprivilegedUser(other) &&
                       chown(path.c_str(), other.uid, other.gid) == 0;
  struct stat before{};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WriteAllLinesAtomic(path, {"new"}));
  struct stat after{};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (!chowned) GTEST_SKIP() << "the owner is checked only when the test may give the file away";
}

// A file its user may not write (mode 0444) in a folder they may write is
// not replaced by a rewrite or a whole copy: nothing is written, the reason
// is EACCES. Run as an unprivileged user (the superuser writes anything).
TEST(AtomicRewrite, AReadOnlyFileIsNotReplaced) {
  test::UserIds user;
  if (!test::UnprivilegedUser(user)) GTEST_SKIP() << "no unprivileged user on this machine";
  ScratchDir dir;
  WriteBytes(dir / "model.dat", "read-only model\r\n");
  WriteBytes(dir / "model.bak", "read-only backup\r\n");
  WriteBytes(dir / "source.dat", "new\r\n");
  ASSERT_EQ(chmod((dir / "model.dat").c_str(), 0444), 0);
  ASSERT_EQ(chmod((dir / "model.bak").c_str(), 0444), 0);
  std::filesystem::create_symlink(dir / "model.dat", dir / "link.dat");
  test::GiveTree(dir.path(), user);
  const int status = test::RunAsUser(user, [&] {
    int failures = 0;
    for (const char* name : {"model.dat", "link.dat"}) {
      AtomicTextFile f;
      if (f.Begin(dir / name) || f.ErrorCode() != EACCES) ++failures;
      if (WriteAllLinesAtomic(dir / name, {"replaced"})) ++failures;
    }
    errno = 0;
    if (CopyFileWhole(dir / "source.dat", dir / "model.bak") || errno != EACCES) ++failures;
    // A file the user may write is rewritten as before.
    if (!WriteAllLinesAtomic(dir / "source.dat", {"rewritten"})) ++failures;
    return failures;
  });
  if (status == test::kCannotBecomeUser) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(dir / "model.dat"), "read-only model\r\n");
  EXPECT_EQ(ReadBytes(dir / "model.bak"), "read-only backup\r\n");
  EXPECT_EQ(ReadBytes(dir / "source.dat"), "rewritten\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat"));
  EXPECT_EQ(dir.Entries().size(), 4u);
}

}  // namespace
}  // namespace kadon
