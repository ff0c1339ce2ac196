// Loading the member library file.
#include "main/model/memberlib.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/genSub.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

MemberLibraryTables MemberLibrary;

void ClearMemberLibrary() { MemberLibrary = MemberLibraryTables{}; }

namespace {

enum class LoadResult { Loaded, Missing, HeldOpen, Damaged };

// One section of the file: its table and how a size line fills a size.
struct SectionTable {
  MemberLibraryKind* kinds = nullptr;  // entries 0..limit
  int limit = 0;
  enum class Kind { Wall, Strut, Wale, Anchor } kind = Kind::Wall;
};

bool SectionByName(const std::string& name, SectionTable& table) {
  if (name == "VWALL") {
    table = {MemberLibrary.WallKinds.data(), kMaxWallKinds, SectionTable::Kind::Wall};
  } else if (name == "STRUT") {
    table = {MemberLibrary.StrutKinds.data(), kMaxStrutKinds, SectionTable::Kind::Strut};
  } else if (name == "WALE") {
    table = {MemberLibrary.WaleKinds.data(), kMaxWaleKinds, SectionTable::Kind::Wale};
  } else if (name == "ANCHOR") {
    table = {MemberLibrary.AnchorKinds.data(), kMaxAnchorKinds, SectionTable::Kind::Anchor};
  } else {
    return false;
  }
  return true;
}

// The fields of a size line. The divisions are done in double and rounded
// once to single, so that "119.8" gives the single nearest to 0.01198.
MemberLibrarySize SizeFromFields(const Fields& line, SectionTable::Kind kind) {
  MemberLibrarySize size;
  size.SizeName = line.Text(1);
  auto& p = size.Properties;
  switch (kind) {
    case SectionTable::Kind::Wall:
      p[1] = ToSingle(line.Double(2) / 1e4);
      p[2] = ToSingle(line.Double(3) / 1e8);
      p[3] = ToSingle(line.Double(4) / 1e6);
      p[4] = ToSingle(line.Double(5));
      break;
    case SectionTable::Kind::Strut:
      p[1] = ToSingle(line.Double(2) / 1e4);
      p[2] = ToSingle(line.Double(3) / 1e8);
      p[3] = ToSingle(line.Double(4) / 1e6);
      p[5] = ToSingle(line.Double(5));
      p[6] = ToSingle(line.Double(6));
      break;
    case SectionTable::Kind::Wale:
      p[1] = ToSingle(line.Double(2) / 1e4);
      p[2] = ToSingle(line.Double(3) / 1e8);
      p[3] = ToSingle(line.Double(4) / 1e6);
      break;
    case SectionTable::Kind::Anchor:
      p[1] = ToSingle(line.Double(2) / 1e6);
      p[7] = ToSingle(line.Double(3));
      p[8] = ToSingle(line.Double(4));
      break;
  }
  return size;
}

// Reads the file into MemberLibrary, keeping whatever it read before a
// damaged line.
// The system's error of the last ReadLibraryFile that could not open or
// read the file; 0 when the file was read to its end.
int LibraryReadError = 0;

LoadResult ReadLibraryFile(const std::string& path) {
  LibraryReadError = 0;
  switch (FileStatus(path)) {
    case 2: return LoadResult::Missing;
    case 3: return LoadResult::HeldOpen;
    default: break;
  }
  TextReader reader;
  if (!reader.Open(path)) {
    LibraryReadError = errno != 0 ? errno : EIO;
    return LoadResult::Damaged;
  }

  bool haveSection = false;
  SectionTable section;
  int kind = 0;  // kinds of the current section, counted from 1
  int size = 0;  // sizes of the current kind, counted from 1
  std::string line;
  while (reader.ReadLine(line)) {
    const std::string trimmed = TrimBlanks(line, TrimEnds::Both, " \t");
    char first = trimmed.empty() ? '\0' : trimmed.front();
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    switch (first) {
      case '\0':
      case '*':
      case 'E':
        break;
      case '#': {
        SectionTable named;
        if (SectionByName(Upper(TrimBlanks(trimmed.substr(1), TrimEnds::Both, " \t")), named)) {
          section = named;
          haveSection = true;
        }
        kind = 0;
        size = 0;
        break;
      }
      case 'B':
        ++kind;
        size = 0;
        if (haveSection) {
          if (kind > section.limit) return LoadResult::Damaged;
          section.kinds[kind].KindName = Fields(line, 2).Text(2);
          section.kinds[kind].SizeCount = 0;
        }
        break;
      default:
        // Sizes before a section's first begin line would land in kind 0,
        // which the editors reserve for the user-defined entry.
        if (!haveSection || kind == 0) break;
        ++size;
        if (size > kMaxSizesPerKind) return LoadResult::Damaged;
        section.kinds[kind].Sizes[size] = SizeFromFields(Fields(line, 6), section.kind);
        section.kinds[kind].SizeCount = static_cast<int16_t>(size);
        break;
    }
  }
  // A read error ended the lines early: what was read is no whole library.
  if (reader.ErrorCode() != 0) {
    LibraryReadError = reader.ErrorCode();
    return LoadResult::Damaged;
  }
  return LoadResult::Loaded;
}

void ShowError(const std::string& text) { ShowMessage(text, MsgIcon::Critical); }

}  // namespace

void LoadMemberLibrary() { LoadMemberLibrary(InProgramFolder(names::kMemberLibraryFile)); }

void LoadMemberLibrary(const std::string& path) {
  LoadResult result = ReadLibraryFile(path);
  if (result == LoadResult::Missing) {
    ShowMessage(path + " 파일이 없습니다. 기본값으로 새로 파일을 만듭니다. ", MsgIcon::Exclamation);
    Ui().SetWaitCursor(true);
    int16_t written = WriteDefaultMemberLibrary(path);
    Ui().SetWaitCursor(false);
    if (written != 1) {
      ShowError(path + "파일이 잘못작성되었거나 없습니다");
      return;
    }
    result = ReadLibraryFile(path);
    // A file that vanished again right after it was written is not worth a
    // second attempt.
    if (result == LoadResult::Missing) {
      ShowError(path + "파일이 잘못작성되었거나 없습니다");
      return;
    }
  }
  if (result == LoadResult::HeldOpen) {
    ShowError(path + "파일이 잘못작성되었거나 이미열려있습니다");
  } else if (result == LoadResult::Damaged && LibraryReadError != 0) {
    // Not the content: the system would not give the file.
    ShowError(path + " 파일을 읽을 수 없습니다 (" + std::strerror(LibraryReadError) + ")");
  } else if (result == LoadResult::Damaged) {
    ShowError(path + "파일이 잘못작성되었거나 손상되었습니다");
  }
}

int16_t WriteDefaultMemberLibrary() {
  return WriteDefaultMemberLibrary(InProgramFolder(names::kMemberLibraryFile));
}

int16_t WriteDefaultMemberLibrary(const std::string& path) {
  return WriteAllLinesAtomic(path, DefaultMemberLibraryLines()) ? 1 : 0;
}

}  // namespace kadon
