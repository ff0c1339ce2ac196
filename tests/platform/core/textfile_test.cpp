#include "platform/core/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/core/files.h"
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
    while (r.ReadLine(line)) {
      got.push_back(line);
      atEnd.push_back(r.AtEnd());
    }
    EXPECT_EQ(got, c.lines) << c.name;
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
