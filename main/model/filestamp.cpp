/*
 * Detects whether a file changed between a page's read and its save, by comparing stamps made of
 * the file's existence, length and an FNV-1a digest. NoteOwnWrite records the stamp after each of
 * kd's own writes in a process-wide map keyed by the path string. MayReplaceSince compares the
 * current stamp with the one taken at read, and uses that map to word its question to the user.
 */
#include "main/model/filestamp.h"

#include <map>

#include "common/genSub.h"
#include "platform/core/files.h"
#include "platform/core/ui.h"

namespace kadon {
namespace {

// 64-bit FNV-1a: a digest of the contents, the same on every run.
uint64_t Digest(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The stamp of each file as kd's own last write of it left it.
std::map<std::string, FileStamp>& OwnWrites() {
  // A function-local static, so it is built on first use; the key is the path exactly as passed,
  // so two spellings of one file are stored as separate entries.
  static std::map<std::string, FileStamp> writes;
  return writes;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  std::string bytes;
  // On failure the stamp stays default, with exists false and size and digest 0, so two missing
  // files compare equal.
  if (path.empty() || IsFolder(path) || !ReadWholeFile(path, bytes)) return s;
  s.exists = true;
  s.size = static_cast<int64_t>(bytes.size());
  s.digest = Digest(bytes);
  return s;
}

void NoteOwnWrite(const std::string& path) { OwnWrites()[path] = StampOf(path); }

bool MayReplaceSince(const std::string& path, const FileStamp& read) {
  const FileStamp now = StampOf(path);
  if (now == read) return true;
  std::string what;
  if (!now.exists) {
    what = "이 파일은 이 창이 읽은 뒤에 지워졌습니다 (또는 읽을 수 없습니다).";
  } else if (auto own = OwnWrites().find(path); own != OwnWrites().end() && own->second == now) {
    what = "이 파일은 이 창이 읽은 뒤에 다른 창에서 저장되었습니다.";
  } else {
    what = "이 파일은 이 창이 읽은 뒤에 다른 프로그램에서 바뀌었습니다.";
  }
  const std::string question =
      now.exists ? "그 내용을 이 창의 내용으로 바꾸겠습니까 ?" : "이 창의 내용으로 다시 저장하겠습니까 ?";
  const MsgAnswer answer = Ui().MessageBox(
      path + CRLF + what + CRLF + question,
      MsgStyle{MsgButtons::YesNo, MsgIcon::Exclamation, 1}, "KADON Program");
  return answer == MsgAnswer::Yes;
}

}  // namespace kadon
